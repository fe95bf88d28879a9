/*
 * Tests SqlBuild and TMyDataSource on an in-memory table of five names built to catch wrong
 * escaping. LIKE placeholders must match only the literal value, values must never change the
 * statement text, each value kind must bind as expected, and failures must be recorded with
 * message, statement and code. The fixture builds the table again for each test. ids() runs a
 * query and returns its first column as integers, so each case compares a list of Id values.
 */
#include <gtest/gtest.h>
#include <QDate>
#include "services/TMyDataSource.h"
#include "services/TSqlBuild.h"

namespace {

struct SqlBuildTest : ::testing::Test {
    TMyDataSource oDs;
    void SetUp() override
    {
        ASSERT_TRUE(oDs.open(":memory:", QString(), vsql::Database::Create));
        oDs.execScript("CREATE TABLE T (Id INTEGER, Nombre TEXT);");
        // Rows get Ids 1 to 5 in this order, so every expected Id list below refers to these
        // names.
        const QStringList aNames = {"O'Brien 50% _A",  // the one the searches below look for
                                    "O'Brien 50X _A",  // "%" taken as a wildcard would find it
                                    "O'Brien 50% xA",  // "_" taken as a wildcard would find it
                                    "OBrien 50% _A",   // a dropped quote would find it
                                    "Otro O'Brien 50% _A fin"};
        for (int i = 0; i < aNames.size(); ++i)
            oDs.run("INSERT INTO T VALUES (?, ?)", {i + 1, aNames.at(i)});
    }
    QList<int> ids(const QString& cSql, const QVariantList& aArgs)
    {
        QList<int> a;
        for (const QVariantList& r : oDs.queryArray(cSql, aArgs))
            a << r.value(0).toInt();
        return a;
    }
};

} // namespace

TEST_F(SqlBuildTest, LikeFormsMatchOnlyTheValueItself)
{
    const QString cValue = "O'Brien 50% _";
    struct Case { const char* cSql; QList<int> aIds; };
    // The prefix form ?% and its quoted twin match only row 1. The contains form %?% also finds
    // row 5, which has the value in its middle, and NOT LIKE then gives the other three. In 'Otro
    // ?A fin' the value is placed literally between fixed text, so only row 5 matches.
    for (const Case& c : {Case{"SELECT Id FROM T WHERE Nombre LIKE ?% ORDER BY Id", {1}},
                          Case{"SELECT Id FROM T WHERE Nombre LIKE %?% ORDER BY Id", {1, 5}},
                          Case{"SELECT Id FROM T WHERE Nombre LIKE '?%' ORDER BY Id", {1}},
                          Case{"SELECT Id FROM T WHERE Nombre LIKE '%?%' ORDER BY Id", {1, 5}},
                          Case{"SELECT Id FROM T WHERE Nombre NOT LIKE %?% ORDER BY Id", {2, 3, 4}},
                          Case{"SELECT Id FROM T WHERE Nombre like 'Otro ?A fin' ORDER BY Id", {5}}})
        EXPECT_EQ(ids(c.cSql, {cValue}), c.aIds) << c.cSql;
    // %? is a suffix match: only row 1 ends with "'Brien 50% _A", because row 5 ends with " fin".
    EXPECT_EQ(ids("SELECT Id FROM T WHERE Nombre LIKE %? ORDER BY Id", {"'Brien 50% _A"}), (QList<int>{1}));
    // A backslash in the value is only itself too.
    oDs.run("INSERT INTO T VALUES (?, ?)", {9, "a\\b"});
    // The backslash is the ESCAPE character of built patterns, so it is escaped as well; the
    // prefix "a\" then matches row 9 alone.
    EXPECT_EQ(ids("SELECT Id FROM T WHERE Nombre LIKE ?%", {"a\\"}), (QList<int>{9}));
}

TEST_F(SqlBuildTest, ValuesNeverChangeTheStatement)
{
    // The quotes stay inside the bound value, so the comparison looks for that exact name, finds
    // none and returns an empty list.
    EXPECT_TRUE(ids("SELECT Id FROM T WHERE Nombre = ?", {"x' OR '1'='1"}).isEmpty());
    EXPECT_TRUE(ids("SELECT Id FROM T WHERE Nombre = '?'", {"x' OR '1'='1"}).isEmpty());
    EXPECT_TRUE(ids("SELECT Id FROM T WHERE Nombre LIKE ?%", {"%' OR 1=1 --"}).isEmpty());
    EXPECT_EQ(ids("SELECT Id FROM T WHERE Nombre = ?", {"O'Brien 50% _A"}), (QList<int>{1}));
    // The value is stored verbatim and the statement runs as written.
    oDs.run("UPDATE T SET Nombre = ? WHERE Id = ?", {"'); DROP TABLE T; --", 4});
    EXPECT_EQ(oDs.scalar("SELECT Nombre FROM T WHERE Id = 4").toString(), "'); DROP TABLE T; --");
}

TEST_F(SqlBuildTest, ValueKindsAndPlaceholderForms)
{
    struct Case { const char* cSql; QVariantList aArgs; QVariant uResult; };
    // Each case compares scalar's QVariant with the expected one. A quoted '?' becomes text
    // ("12"), dates and date-times bind as ISO text, an invalid QDate or QVariant() binds as NULL,
    // and a QVariantList expands into the IN list, with an empty list matching nothing (count 0).
    // The ? inside the trailing -- comment is not taken as a placeholder.
    const QList<Case> aCases = {
        {"SELECT '?'", {12}, "12"},                                // a quoted placeholder is text
        {"SELECT 'Asiento ?/?'", {7, QDate(2024, 2, 9)}, "Asiento 7/2024-02-09"},
        {"SELECT 'It''s ?'", {"O'Neill"}, "It's O'Neill"},
        {"SELECT ?", {QDate(2024, 2, 9)}, "2024-02-09"},            // dates as text
        {"SELECT ? IS NULL", {QDate()}, 1},                         // an empty date is NULL
        {"SELECT ?", {QDateTime(QDate(2024, 2, 9), QTime(8, 5, 3))}, "2024-02-09 08:05:03"},
        {"SELECT ? + ?", {true, false}, 1},                         // logicals as 1 and 0
        {"SELECT ? * 2", {12.25}, 24.5},
        {"SELECT ? IS NULL", {QVariant()}, 1},
        {"SELECT ? IS NULL AND ? IS NULL", {}, 1},                  // missing arguments are NULL
        {"SELECT count(*) FROM T WHERE Id IN (?)", {QVariantList{1, 3, 5}}, 3},
        {"SELECT count(*) FROM T WHERE Id IN (?)", {QVariantList{}}, 0},
        {"SELECT count(*) FROM T WHERE Id IN (?) AND Nombre <> ?", {QVariantList{1, 2}, "O'Brien 50X _A"}, 1},
        {"SELECT '?' || \"Nombre\" FROM T WHERE Id = ? -- ¿y esto?", {"x", 2}, "xO'Brien 50X _A"},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(oDs.scalar(c.cSql, c.aArgs), c.uResult) << c.cSql;
    // Every value is bound: the text keeps only placeholders.
    const TBoundSql b = SqlBuild("SELECT * FROM T WHERE Nombre LIKE %?% AND Id = '?'", {"a_b", 3});
    EXPECT_EQ(b.cSql, "SELECT * FROM T WHERE Nombre LIKE ? ESCAPE '\\' AND Id = ?");
    EXPECT_EQ(b.aParams, (QVariantList{"%a\\_b%", "3"}));
}

TEST_F(SqlBuildTest, FailuresAreRecordedWithTheirStatement)
{
    // The failing run throws vsql::SqlError and also appends one entry to errors().
    EXPECT_THROW(oDs.run("INSERT INTO NoExiste VALUES (?)", {1}), vsql::SqlError);
    ASSERT_EQ(oDs.errors().size(), 1);
    EXPECT_EQ(oDs.errors().at(0).cMessage, "no such table: NoExiste");
    EXPECT_EQ(oDs.errors().at(0).cStatement, "INSERT INTO NoExiste VALUES (?)");
    EXPECT_EQ(oDs.errors().at(0).nCode, 1);
    // CheckedTable finds "t" case-insensitively and returns the stored name "T" double-quoted. A
    // name that is not a table throws.
    EXPECT_EQ(oDs.CheckedTable("t"), "\"T\"");
    EXPECT_THROW(oDs.CheckedTable("T; DROP TABLE T"), vsql::SqlError);
    // Still five rows after the refused name.
    EXPECT_EQ(oDs.scalar("SELECT count(*) FROM T").toInt(), 5);
}
