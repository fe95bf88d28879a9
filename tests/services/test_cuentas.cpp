// Account codes typed by users and the nature of a new account.
#include <gtest/gtest.h>
#include "services/Cuentas.h"

TEST(Cuentas, FormatCuentaTable)
{
    // Each pair is a typed code and the code FORMATCUENTA should give. A dot fills with zeros up
    // to ten digits: "43.5" is 43, eight zeros and 5, giving 4300000005. Four to nine digits
    // without a dot keep the first four and pad before the rest: "430012" gives 4300000012. Three
    // digits, text, minus signs and eleven digits are left as typed.
    const std::pair<const char*, const char*> aCases[] = {
        {"43.5", "4300000005"},
        {"4300.12", "4300000012"},
        {"572", "572"},
        {"430012", "4300000012"},
        {"4300000012", "4300000012"},
        {"Banco", "Banco"},
        {"43.", "4300000000"},
        {"572.1", "5720000001"},
        {"  43.5  ", "4300000005"},
        {"4300", "4300000000"},
        {"43001", "4300000001"},
        {"430000001", "4300000001"},
        {"", ""},
        {".", "."},
        {"0.5", "0000000005"},
        {"43000000001", "43000000001"},  // too long: left for the caller to refuse
        {"Caja 57", "Caja 57"},
        {"-43.5", "-43.5"},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(FORMATCUENTA(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
}

TEST(Cuentas, GetTipoTable)
{
    // The expected nature, D or H, for codes from several groups; an empty code gives D.
    const std::pair<const char*, const char*> aCases[] = {
        {"4000000001", "H"}, {"4300000001", "D"}, {"5720000000", "D"}, {"7000000000", "H"}, {"6000000000", "D"},
        {"1000000000", "H"}, {"1800000000", "H"}, {"1900000000", "D"}, {"4100000000", "H"}, {"4650000000", "H"},
        {"4700000000", "H"}, {"4720000000", "H"}, {"4400000000", "D"}, {"5200000000", "H"}, {"5510000000", "D"},
        {"7900000000", "H"}, {"7800000000", "D"}, {"", "D"},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(GETTIPO(c.first), c.second) << c.first;
}

TEST(Cuentas, WellFormedCodes)
{
    // Only exactly ten digits are a code; nine, eleven, a letter O, a trailing space or
    // punctuation are all refused.
    EXPECT_TRUE(EsCodigoCuenta("4300000001"));
    EXPECT_FALSE(EsCodigoCuenta("430000001"));
    EXPECT_FALSE(EsCodigoCuenta("43000000011"));
    EXPECT_FALSE(EsCodigoCuenta("43000O0001"));
    EXPECT_FALSE(EsCodigoCuenta("4300000001 "));
    EXPECT_FALSE(EsCodigoCuenta("'; DROP --"));
}

TEST(Cuentas, PortfolioGroupsInTheirOrder)
{
    const auto& a = TEFECTOOPERCUENTAS();
    // Seventeen groups in a fixed order, checked at the first, seventh, thirteenth and last place.
    ASSERT_EQ(a.size(), 17);
    EXPECT_EQ(a.first(), qMakePair(QString("4310"), QString("Ef. Com. en cartera:")));
    EXPECT_EQ(a.at(6).first, "4360");
    EXPECT_EQ(a.at(12), qMakePair(QString("4460"), QString("Deu. dudoso cobro:")));
    EXPECT_EQ(a.last(), qMakePair(QString("4112"), QString("Ef. Com. gestión pago:")));
}
