// Dates, texts, numbers, lists, files and the row digest.
#include <gtest/gtest.h>
#include "shell/CommonFunctions.h"
#include "tests/support/Mitades.h"
#include "platform/sql/Dataset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
QDate d(int y, int m, int dd) { return QDate(y, m, dd); }
}

TEST(CommonDates, SumMesesTable)
{
    struct TCase {
        QDate dFrom;
        int nMonths;
        QDate dTo;
    };
    const TCase aCases[] = {
        {d(2024, 11, 15), 3, d(2025, 2, 15)},
        {d(2025, 1, 31), 1, d(2025, 2, 28)},
        {d(2025, 3, 15), -3, d(2024, 12, 15)},
        {d(2024, 1, 31), 1, d(2024, 2, 29)},
        {d(2025, 5, 31), 0, d(2025, 5, 31)},
        {d(2025, 12, 31), 12, d(2026, 12, 31)},
        {d(2025, 3, 31), -13, d(2024, 2, 29)},
        {d(2025, 1, 15), -1, d(2024, 12, 15)},
        {d(2025, 8, 31), 25, d(2027, 9, 30)},
        {d(2025, 1, 10), -12, d(2024, 1, 10)},
    };
    for (const TCase& c : aCases)
        EXPECT_EQ(SUMMESES(c.dFrom, c.nMonths), c.dTo) << c.dFrom.toString().toStdString() << " " << c.nMonths;
    EXPECT_FALSE(SUMMESES(QDate(), 3).isValid());
}

TEST(CommonDates, YearAndMonthEnds)
{
    EXPECT_EQ(FORCEYEAR(d(2024, 3, 15), 2026), d(2026, 3, 15));
    EXPECT_EQ(FORCEYEAR(d(2024, 2, 29), 2024), d(2024, 2, 29));
    EXPECT_FALSE(FORCEYEAR(d(2024, 2, 29), 2025).isValid());
    EXPECT_EQ(FORCEYEAR(2030).year(), 2030);
    EXPECT_EQ(FIRSTDAYYEAR(2025), d(2025, 1, 1));
    EXPECT_EQ(FIRSTDAYYEAR(d(2025, 7, 9)), d(2025, 1, 1));
    EXPECT_EQ(LASTDAYYEAR(d(2025, 7, 9)), d(2025, 12, 31));
    EXPECT_EQ(LASTDAYYEAR().year(), QDate::currentDate().year());
    EXPECT_EQ(LASTDAY(d(2024, 2, 10)).toInt(), 29);
    EXPECT_EQ(LASTDAY(d(2025, 2, 10), true).toDate(), d(2025, 2, 28));
    EXPECT_EQ(DTOSSEP(d(2025, 3, 7)), "2025-03-07");
    EXPECT_EQ(DTOSSEP(d(2025, 3, 7), "/"), "2025/03/07");
    EXPECT_EQ(DTOSSEP(QDate()), " - - ");
    EXPECT_EQ(DTOSSEP(QDate(), ""), "   ");
}

TEST(CommonTexts, CapitalizeTable)
{
    const std::pair<const char*, const char*> aCases[] = {
        {"JUAN DE LA CRUZ", "Juan de la Cruz"},
        {"transportes garcia s.l.", "Transportes Garcia s.l."},
        {"ACME  S.A.  MADRID", "Acme  S.A.  Madrid"},
        {"PEREZ..GOMEZ", "Perez Gomez"},
        {"el \"GRAN HOTEL\" sa", "el \"gran hotel\" sa"},
        {"", ""},
        {"  a  ", "  a  "},
        {"Ñandú ÁVILA", "Ñandú Ávila"},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(CAPITALIZE(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
}

TEST(CommonTexts, NumbersAndSearch)
{
    EXPECT_EQ(CNUM(12.345, 15, 2), "12.35");
    EXPECT_EQ(CNUM(1.005, 15, 2), "1.01");
    EXPECT_EQ(CNUM(-2.5), "-3");
    EXPECT_EQ(CNUM(-0.001, 10, 2), "0.00");
    EXPECT_EQ(CNUM(1234567.0), "1234567");
    EXPECT_EQ(JOIN({"a", "b", "c"}), "abc");

    EXPECT_EQ(ATCOUNT("aa", "aaaa"), 3);  // overlapping matches count
    EXPECT_EQ(ATCOUNT("x", "aaaa"), 0);
    EXPECT_EQ(ATCOUNT("", "aaaa"), 0);
    EXPECT_TRUE(ATCOUNT("aa", "aaaa", 3));
    EXPECT_FALSE(ATCOUNT("aa", "aaaa", 4));
    EXPECT_EQ(ATNEXT("aa", "baaaa"), 2);
    EXPECT_EQ(ATNEXT("aa", "baaaa", 2), 3);
    EXPECT_EQ(ATNEXT("aa", "baaaa", 4), 0);

    EXPECT_EQ(TONUMBER(QString("  -12.5kg")), -12.5);
    EXPECT_EQ(TONUMBER(QString("abc")), 0);
    EXPECT_EQ(TONUMBER(true), 1);
    EXPECT_EQ(TONUMBER(false), 0);
    EXPECT_EQ(TONUMBER(7), 7);
    EXPECT_EQ(TONUMBER(QDate(2025, 1, 1)), 0);
    EXPECT_EQ(TONUMBER(QVariant()), 0);

    EXPECT_EQ(SMARTPICT(12, 2), "@E 999,999,999.99");
    EXPECT_EQ(SMARTPICT(), "@E 9,999");
    EXPECT_EQ(SMARTPICT(7, 0, ""), "9,999,999");
    EXPECT_EQ(SMARTPICT(3, 2, "Z"), "@Z .99");
}

TEST(CommonLists, Array2StringAndBack)
{
    EXPECT_EQ(ARRAY2STRING({"x", "y"}, ",", false), "x,y");
    EXPECT_EQ(ARRAY2STRING({"x", "y"}, "\r\n", false), "x\r\ny");
    const QVariantList aValues = {QString("texto"), 12.5, 3, QDate(2025, 2, 1), true, false, QVariant()};
    const QString c = ARRAY2STRING(aValues);
    EXPECT_EQ(c, "~C~texto\r\n~N~12.5\r\n~N~3\r\n~D~2025.02.01\r\n~L~.T.\r\n~L~.F.\r\n~U~NIL");
    const QVariantList aBack = STRING2ARRAY(c);
    ASSERT_EQ(aBack.size(), 7);
    EXPECT_EQ(aBack[0].toString(), "texto");
    EXPECT_EQ(aBack[1].toDouble(), 12.5);
    EXPECT_EQ(aBack[2].toDouble(), 3.0);
    EXPECT_EQ(aBack[3].toDate(), QDate(2025, 2, 1));
    EXPECT_EQ(aBack[4].toBool(), true);
    EXPECT_EQ(aBack[5].toBool(), false);
    EXPECT_EQ(aBack[6].toString(), "NIL");
    EXPECT_EQ(ARRAY2STRING({0.1, 1e20, -2.25}, ";"), "~N~0.1;~N~100000000000000000000;~N~-2.25");
}

TEST(CommonLists, String2ArraySplitting)
{
    const auto texts = [](const QVariantList& a) {
        QStringList o;
        for (const QVariant& u : a)
            o << u.toString();
        return o;
    };
    EXPECT_EQ(texts(STRING2ARRAY("a\r\nb")), QStringList({"a", "b"}));
    EXPECT_TRUE(STRING2ARRAY("").isEmpty());
    EXPECT_EQ(texts(STRING2ARRAY("a,b,", ",")), QStringList({"a", "b", ""}));
    EXPECT_EQ(texts(STRING2ARRAY("a\r\nb\r\n")), QStringList({"a", "b"}));
    EXPECT_EQ(texts(STRING2ARRAY("a\r\n\r\nb")), QStringList({"a", "", "b"}));
    EXPECT_EQ(texts(STRING2ARRAY(",,", ",")), QStringList({"", "", ""}));
    EXPECT_EQ(texts(STRING2ARRAY("solo", "#|#")), QStringList({"solo"}));
    EXPECT_EQ(texts(STRING2ARRAY("a#|#b#|#.T.", "#|#")), QStringList({"a", "b", ".T."}));
    // Untyped pieces are texts, even when they look like numbers.
    EXPECT_EQ(STRING2ARRAY("1,2", ",")[0].typeId(), QMetaType::QString);
}

TEST(CommonLists, ListHelpers)
{
    EXPECT_EQ(AVALUE({"a", "b"}, 3, "z").toString(), "z");
    EXPECT_EQ(AVALUE({"a", "b"}, "b").toString(), "b");
    EXPECT_EQ(AVALUE({"a", "b"}, "c").toString(), "");
    EXPECT_EQ(AVALUE({"a", "b"}, 0, "z").toString(), "z");
    EXPECT_EQ(AVALUE({"a", "b"}, 1).toString(), "a");

    QVariantList a = {1, 2};
    AADDAUTO(a, 2);
    AADDAUTO(a, 3);
    EXPECT_EQ(a, QVariantList({1, 2, 3}));

    EXPECT_EQ(ATOTAL({1, 2.5, "x", true, 4}), 7.5);
    const QVariantList aRows = {QVariantList{"a", 10.25}, QVariantList{"b", 5}, QVariantList{"c"}, "suelto"};
    EXPECT_EQ(ATOTAL(aRows, 2), 15.25);

    const QList<QVariantList> aTable = {{"a", 1}, {"b", 2}, {"c"}};
    const QVariantList aCol = ARRAYCOL(aTable, 2);
    ASSERT_EQ(aCol.size(), 3);
    EXPECT_EQ(aCol[0].toInt(), 1);
    EXPECT_EQ(aCol[1].toInt(), 2);
    EXPECT_FALSE(aCol[2].isValid());

    const QVariantHash h = ARRAY2HASH({1, "dos"}, {"uno", "two"});
    EXPECT_EQ(h.value("uno").toInt(), 1);
    EXPECT_EQ(h.value("two").toString(), "dos");

    EXPECT_FALSE(REPFILTERFILAVACIA({0, 0.004, -0.004, QString("0")}));
    EXPECT_TRUE(REPFILTERFILAVACIA({0, 0.005}));
    EXPECT_TRUE(REPFILTERFILAVACIA({-0.01}));
    EXPECT_FALSE(REPFILTERFILAVACIA({}));
}

TEST(CommonFiles, WriteAndInspect)
{
    QTemporaryDir oDir;
    ASSERT_TRUE(oDir.isValid());
    const QString cFile = oDir.filePath("prueba.txt");
    ASSERT_TRUE(MEMOWRIT(cFile, QString("línea\r\n")));
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("l\xC3\xADnea\r\n"));  // exactly the text, no end-of-file byte
    f.close();
    ASSERT_TRUE(MEMOWRIT(cFile, QString("ab")));  // truncates
    EXPECT_EQ(FILESIZE(cFile).toLongLong(), 2);
    EXPECT_EQ(FILESIZE(oDir.filePath("*.txt")).toLongLong(), 2);
    EXPECT_FALSE(FILESIZE(oDir.filePath("*.pdf")).isValid());
    EXPECT_EQ(FILEDATE(cFile).toDate(), QDate::currentDate());
    EXPECT_EQ(FILETIME(cFile).toString().size(), 8);
    EXPECT_TRUE(FILEATTR(cFile).toString().contains('A'));
    EXPECT_TRUE(LISDIR(oDir.path()));
    EXPECT_TRUE(LISDIR(cFile));
    EXPECT_FALSE(LISDIR(oDir.filePath("nada")));
    EXPECT_FALSE(MEMOWRIT(oDir.filePath("no/existe/x.txt"), QString("x")));
}

TEST(CommonOther, IntegrityDigestFollowsTheNamedFields)
{
    vsql::Dataset oDs({"ID", "IMPORTE", "NOTA"}, {"t", "t", "t"},
                      {{1, 100.5, QVariant()}, {1, 100.5, QString("<NULL>")}, {1, 100.51, QVariant()}});
    const quint32 n0 = DATASETINTEGRITYCHECK(oDs, 0, {"ID", "IMPORTE", "NOTA"});
    EXPECT_EQ(n0, DATASETINTEGRITYCHECK(oDs, 0, {"id", "importe", "nota"}));  // names without case
    EXPECT_NE(n0, DATASETINTEGRITYCHECK(oDs, 2, {"ID", "IMPORTE", "NOTA"}));  // one cent changes it
    EXPECT_NE(n0, DATASETINTEGRITYCHECK(oDs, 0, {"NOTA", "IMPORTE", "ID"}));  // order matters
    // A null and the text "<NULL>" read the same, as the digest's text form says.
    EXPECT_EQ(n0, DATASETINTEGRITYCHECK(oDs, 1, {"ID", "IMPORTE", "NOTA"}));
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);  // the CRC-32 check value
}

TEST(CommonNumbers, CnumTakesEveryHalfAwayFromZero)
{
    for (const TMitad& m : kMitades)
        EXPECT_EQ(CNUM(m.nValor, 15, 2), TextoMitad(m)) << m.cTexto;
}
