// The one rounding of amounts: halves away from zero, comparisons in cents.
#include "services/Importes.h"
#include <gtest/gtest.h>

namespace {

struct TCasoRedondeo {
    double n;
    double nEsperado;
    qint64 nCentimos;
};

class RedondeoImportes : public ::testing::TestWithParam<TCasoRedondeo> {};

TEST_P(RedondeoImportes, MitadesLejosDeCero)
{
    const TCasoRedondeo c = GetParam();
    EXPECT_DOUBLE_EQ(Importes::Redondea(c.n), c.nEsperado) << c.n;
    EXPECT_EQ(Importes::Centimos(c.n), c.nCentimos) << c.n;
}

INSTANTIATE_TEST_SUITE_P(Casos, RedondeoImportes,
                         ::testing::Values(TCasoRedondeo{100.004, 100.00, 10000}, TCasoRedondeo{100.005, 100.01, 10001},
                                           TCasoRedondeo{1.005, 1.01, 101}, TCasoRedondeo{-1.005, -1.01, -101},
                                           TCasoRedondeo{-0.004, 0.0, 0}, TCasoRedondeo{0.125, 0.13, 13},
                                           TCasoRedondeo{2.675, 2.68, 268}, TCasoRedondeo{999999999.995, 1000000000.00, 100000000000},
                                           TCasoRedondeo{0.1 + 0.2, 0.30, 30}));

TEST(Importes, SinCeroNegativo)
{
    EXPECT_FALSE(std::signbit(Importes::Redondea(-0.001)));
    EXPECT_EQ(Importes::Texto(-0.001), QStringLiteral("0.00"));
}

TEST(Importes, ComparacionTrasRedondear)
{
    EXPECT_TRUE(Importes::Iguales(100.004, 100.001));
    EXPECT_FALSE(Importes::Iguales(100.00, 100.01));
    EXPECT_TRUE(Importes::EsCero(0.004));
    EXPECT_FALSE(Importes::EsCero(0.005));
    // A long sum of tenths compared in cents does not drift.
    qint64 nSuma = 0;
    for (int i = 0; i < 1000; ++i)
        nSuma += Importes::Centimos(0.1);
    EXPECT_EQ(nSuma, 10000);
}

TEST(Importes, Textos)
{
    EXPECT_EQ(Importes::Texto(16), QStringLiteral("16.00"));
    EXPECT_EQ(Importes::Texto(15.999), QStringLiteral("16.00"));
    EXPECT_EQ(Importes::Formato(1234567.891), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(Importes::Formato(999999999.99), QStringLiteral("999.999.999,99"));
    EXPECT_EQ(Importes::Formato(-1234.5), QStringLiteral("-1.234,50"));
    EXPECT_EQ(Importes::Formato(0.5), QStringLiteral("0,50"));
    EXPECT_EQ(Importes::Formato(123), QStringLiteral("123,00"));
    EXPECT_EQ(Importes::Formato(15.5), QStringLiteral("15,50"));
}

} // namespace
