/*
 * Tests the in-memory dataset, the paged query dataset and the Qt model that shows either one.
 * MemDataset keeps a list of fields, each with a name, a type letter, a length and decimals. It
 * converts every stored value to its field's type, and sorts, filters, loads from a query result
 * and fills rows through a loader callback in growing blocks. PagedDataset runs a query in pages
 * ordered by its key expressions, asking a callback for the connection each time it reads.
 * DatasetModel takes either dataset, reports its loaded rows and forwards fetchMore to it.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QDate>
#include "platform/sql/MemDataset.h"
#include "platform/sql/PagedDataset.h"
#include "platform/sql/DatasetModel.h"
#include "platform/sql/SqlDatabase.h"

using namespace vsql;

namespace {

// Five fields given as name, type letter, length and decimals: a date, a text, a number with two
// decimals, a whole number and a logical.
QList<MemField> lineFields()
{
    return {{"FECHA", 'D', 8, 0}, {"CUENTA", 'C', 10, 0}, {"IMPORTE", 'N', 13, 2},
            {"ASIENTO", 'N', 10, 0}, {"PUNTEO", 'L', 1, 0}};
}

} // namespace

// A number with 0 decimals becomes qlonglong, rounding half away from zero (2.5 to 3, -2.5 to -3).
// With decimals it becomes a double. Missing input gives the type's empty value. A date keeps only
// the date part of its text, and unreadable text gives an invalid date. Logicals accept ".T." and
// "F".
TEST(MemDataset, ValuesTakeTheirFieldType)
{
    struct Case {
        MemField oField;
        QVariant uIn;
        QVariant uOut;
    };
    const QList<Case> aCases = {
        {{"C", 'C', 10, 0}, QVariant(), QString()},
        {{"C", 'C', 10, 0}, 42, QStringLiteral("42")},
        {{"C", 'C', 10, 0}, QDate(2024, 3, 1), QStringLiteral("2024-03-01")},
        {{"N", 'N', 13, 2}, QVariant(), 0.0},
        {{"N", 'N', 13, 2}, qlonglong(7), 7.0},
        {{"N", 'N', 13, 2}, QStringLiteral(" 12.5 "), 12.5},
        {{"N", 'N', 10, 0}, QVariant(), qlonglong(0)},
        {{"N", 'N', 10, 0}, 2.5, qlonglong(3)},
        {{"N", 'N', 10, 0}, -2.5, qlonglong(-3)},
        {{"N", 'N', 10, 0}, QStringLiteral("15"), qlonglong(15)},
        {{"D", 'D', 8, 0}, QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {{"D", 'D', 8, 0}, QStringLiteral("2024-02-29 10:11:12"), QDate(2024, 2, 29)},
        {{"D", 'D', 8, 0}, QString(), QDate()},
        {{"D", 'D', 8, 0}, QVariant(), QDate()},
        {{"D", 'D', 8, 0}, QStringLiteral("basura"), QDate()},
        {{"L", 'L', 1, 0}, qlonglong(1), true},
        {{"L", 'L', 1, 0}, qlonglong(0), false},
        {{"L", 'L', 1, 0}, QVariant(), false},
        {{"L", 'L', 1, 0}, QStringLiteral(".T."), true},
        {{"L", 'L', 1, 0}, QStringLiteral("F"), false},
    };
    for (const Case& c : aCases) {
        const QVariant u = MemDataset::convert(c.oField, c.uIn);
        // The type id is checked first because QVariant's == treats qlonglong 7 and double 7.0 as
        // equal.
        EXPECT_EQ(u.typeId(), c.uOut.typeId()) << c.oField.cType << " " << c.uIn.toString().toStdString();
        EXPECT_EQ(u, c.uOut) << c.oField.cType << " " << c.uIn.toString().toStdString();
    }
}

TEST(MemDataset, AppendEditDeleteByNameAndPosition)
{
    MemDataset ds(lineFields());
    EXPECT_EQ(ds.columnCount(), 5);
    // appendRow returns the new row's index. Field names are matched without case.
    EXPECT_EQ(ds.appendRow({"2024-01-02", "5720000001", 10.5, 1, 0}), 0);
    EXPECT_EQ(ds.appendRow({"2024-01-01", "4300000001"}), 1);   // the rest take empty values
    EXPECT_EQ(ds.rowCount(), 2);
    EXPECT_EQ(ds.value(1, "importe"), QVariant(0.0));
    EXPECT_EQ(ds.value(1, "Punteo"), QVariant(false));
    EXPECT_EQ(ds.value(0, "FECHA"), QVariant(QDate(2024, 1, 2)));

    // setValue converts the text "99.99" to the field's double. It returns false for an unknown
    // field or a row out of range.
    EXPECT_TRUE(ds.setValue(1, "IMPORTE", "99.99"));
    EXPECT_EQ(ds.value(1, "IMPORTE"), QVariant(99.99));
    EXPECT_FALSE(ds.setValue(1, "NOEXISTE", 1));
    EXPECT_FALSE(ds.setValue(5, "IMPORTE", 1));

    // Inserting at 0 shifts the others down. After deleting it, row 0 is the first appended row
    // again.
    ds.insertRecord(0, {"2023-12-31", "1000000000"});
    EXPECT_EQ(ds.value(0, "CUENTA").toString(), QStringLiteral("1000000000"));
    EXPECT_TRUE(ds.deleteRow(0));
    EXPECT_FALSE(ds.deleteRow(7));
    EXPECT_EQ(ds.rowCount(), 2);
    EXPECT_EQ(ds.value(0, "CUENTA").toString(), QStringLiteral("5720000001"));

    // clear removes the rows but keeps the structure.
    ds.clear();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_EQ(ds.columnCount(), 5);
}

TEST(MemDataset, SortIsStableByKeysWithEmptyFirstAndTextWithoutCase)
{
    MemDataset ds({{"NOMBRE", 'C', 20, 0}, {"FECHA", 'D', 8, 0}, {"N", 'N', 10, 0}});
    ds.setRows({{"beta", "2024-01-02", 1}, {"Alfa", "2024-01-03", 2}, {"alfa", QVariant(), 3},
                {"BETA", "2024-01-01", 4}, {"alfa", "2024-01-03", 5}});
    // The flag in each pair is true for descending, so this sorts by name ascending and date
    // descending, comparing text without case. The alfa rows 2, 5 and 3 come first: 2 and 5 share
    // a date and keep their order, and 3's empty date goes last. The beta rows follow, 1 (02
    // January) then 4 (01 January).
    ds.sort({{"nombre", false}, {"FECHA", true}});
    QList<qlonglong> aOrder;
    for (int i = 0; i < ds.rowCount(); ++i)
        aOrder << ds.value(i, "N").toLongLong();
    // "Alfa" and "alfa" tie on the name; by date descending 2 and 5 tie
    // again and keep their order; the empty date sorts below any date.
    EXPECT_EQ(aOrder, (QList<qlonglong>{2, 5, 3, 1, 4}));

    ds.sort({{"N", true}});
    EXPECT_EQ(ds.value(0, "N").toLongLong(), 5);
    // Sorting ascending puts the empty date first.
    ds.sort({{"FECHA", false}});
    EXPECT_FALSE(ds.value(0, "FECHA").toDate().isValid());
}

// rowCount counts the visible rows and recordCount counts every record. Odd i gives account 43, so
// rows 1, 3 and 5 pass and visible row 1 has ASIENTO 3.
TEST(MemDataset, FilterHidesRowsButKeepsAnEditedRowUntilApplied)
{
    MemDataset ds(lineFields());
    for (int i = 1; i <= 6; ++i)
        ds.appendRow({QDate(2024, 1, i), i % 2 ? "4300000001" : "4000000001", i * 10.0, i, 0});
    const int nCta = ds.fieldIndex("CUENTA");
    ds.setFilter([nCta](const QVariantList& r) { return r.at(nCta).toString().startsWith(QLatin1String("43")); });
    ASSERT_EQ(ds.rowCount(), 3);
    EXPECT_EQ(ds.recordCount(), 6);
    EXPECT_EQ(ds.value(1, "ASIENTO").toLongLong(), 3);

    // Appending: a passing row shows, a hidden one reports -1.
    EXPECT_EQ(ds.appendRow({QDate(2024, 1, 7), "4300000002", 1.0, 7, 0}), 3);
    EXPECT_EQ(ds.appendRow({QDate(2024, 1, 8), "4000000002", 1.0, 8, 0}), -1);

    // The row being edited stays until the filter is applied again.
    ds.setValue(0, "CUENTA", "4000000009");
    EXPECT_EQ(ds.rowCount(), 4);
    ds.refilter();
    EXPECT_EQ(ds.rowCount(), 3);
    EXPECT_EQ(ds.value(0, "ASIENTO").toLongLong(), 3);

    // Deleting a visible row removes the right record.
    EXPECT_TRUE(ds.deleteRow(0));
    EXPECT_EQ(ds.recordCount(), 7);
    EXPECT_EQ(ds.value(0, "ASIENTO").toLongLong(), 5);

    ds.clearFilter();
    EXPECT_EQ(ds.rowCount(), 7);
}

// loadFrom builds the fields from the result. INTEGER gives N with 0 decimals, REAL gives N with
// 2, and TEXT gives C with the longest value's length ("Dos largo" is 9). A column of only NULLs
// gives C, and its values read as empty strings.
TEST(MemDataset, TakesAQueryStructureAndRows)
{
    QTemporaryDir oDir;
    Database oDb;
    ASSERT_TRUE(oDb.open(oDir.filePath("m.db"), QString(), Database::Create));
    oDb.execScript("CREATE TABLE T (Codigo INTEGER, Nombre TEXT, Importe REAL, Nada TEXT);"
                   "INSERT INTO T VALUES (1, 'Uno', 10.25, NULL), (2, 'Dos largo', 3, NULL);");
    MemDataset ds;
    ds.loadFrom(oDb.query("SELECT * FROM T ORDER BY Codigo"));
    ASSERT_EQ(ds.columnCount(), 4);
    EXPECT_EQ(ds.field(0).cType, 'N');
    EXPECT_EQ(ds.field(0).nDec, 0);
    EXPECT_EQ(ds.field(1).cType, 'C');
    EXPECT_EQ(ds.field(1).nLen, 9);
    EXPECT_EQ(ds.field(2).cType, 'N');
    EXPECT_EQ(ds.field(2).nDec, 2);
    EXPECT_EQ(ds.field(3).cType, 'C');
    EXPECT_EQ(ds.value(1, "Importe"), QVariant(3.0));
    EXPECT_EQ(ds.value(1, "Nada"), QVariant(QString()));
}

// A book held by its keys: the loader fills a record's "Valor" with ten
// times its key and counts what it was asked for.
struct Perezoso {
    // Clave holds the key, while Valor and Texto are filled only by the loader.
    MemDataset ds{{{"Clave", 'N', 10, 0}, {"Valor", 'N', 10, 0}, {"Texto", 'C', 10, 0}}};
    // Each loader call appends the list of records it was asked for, so tests can count calls and
    // block sizes.
    QList<QList<int>> aLlamadas;
    explicit Perezoso(int nRegistros)
    {
        // Only the key column is written here, so rows stay unread until the loader fills them.
        ds.appendEmpty(nRegistros);
        for (int r = 0; r < nRegistros; ++r)
            ds.setRecordValue(r, 0, r + 1);
        ds.setLoader(
            [this](MemDataset& o, const QList<int>& aRegistros) {
                // The loader sets Valor to the key times ten and Texto to "T" followed by the key.
                aLlamadas << aRegistros;
                for (int r : aRegistros) {
                    const qlonglong k = o.recordValue(r, 0).toLongLong();
                    o.setRecordValue(r, 1, k * 10);
                    o.setRecordValue(r, 2, QStringLiteral("T%1").arg(k));
                }
            },
            0);
    }
};

TEST(MemDataset, RowsReadOnDemandByGrowingBlocks)
{
    Perezoso p(1000);
    EXPECT_EQ(p.ds.rowCount(), 1000);
    // The keys read without loading anything.
    EXPECT_EQ(p.ds.value(999, 0).toInt(), 1000);
    EXPECT_TRUE(p.aLlamadas.isEmpty());
    // One value: a block around it, a little before and mostly after.
    EXPECT_EQ(p.ds.value(500, 1).toInt(), 5010);
    ASSERT_EQ(p.aLlamadas.size(), 1);
    EXPECT_EQ(p.aLlamadas[0].size(), 128);
    EXPECT_EQ(p.aLlamadas[0].first(), 468);
    EXPECT_TRUE(p.ds.isRead(595));
    EXPECT_FALSE(p.ds.isRead(596));
    EXPECT_EQ(p.ds.value(520, 2).toString(), QStringLiteral("T521"));
    EXPECT_EQ(p.aLlamadas.size(), 1);
    // A block at the end takes what is unread before it; the next is twice as long.
    EXPECT_EQ(p.ds.value(999, 1).toInt(), 10000);
    ASSERT_EQ(p.aLlamadas.size(), 2);
    EXPECT_EQ(p.aLlamadas[1].size(), 256);
    EXPECT_EQ(p.aLlamadas[1].last(), 999);
    // A reader going through every row: a few calls, every value right.
    for (int r = 0; r < 1000; ++r)
        ASSERT_EQ(p.ds.value(r, 1).toInt(), (r + 1) * 10) << r;
    EXPECT_LE(p.aLlamadas.size(), 5);
    int nTotal = 0;
    for (const QList<int>& a : std::as_const(p.aLlamadas))
        nTotal += a.size();
    // Every record is loaded exactly once across all calls.
    EXPECT_EQ(nTotal, 1000);
}

TEST(MemDataset, RowsReadOnDemandKeepTheirPlaceThroughEdits)
{
    // Sorting and filtering read every row first.
    {
        Perezoso p(300);
        // Sorting loads every record in a single call. Descending by Valor, the key 300 comes
        // first and the lowest Valor, 10, comes last.
        p.ds.sort({{"Valor", true}});
        EXPECT_EQ(p.aLlamadas.size(), 1);
        EXPECT_EQ(p.ds.value(0, 0).toInt(), 300);
        EXPECT_EQ(p.ds.value(299, 1).toInt(), 10);
    }
    {
        Perezoso p(300);
        // Keys 10, 20 and so on up to 300 have a Valor divisible by 100, giving 30 rows, and the
        // last Texto is T300.
        p.ds.setFilter([](const QVariantList& r) { return r.at(1).toInt() % 100 == 0; });
        EXPECT_EQ(p.aLlamadas.size(), 1);
        EXPECT_EQ(p.ds.rowCount(), 30);
        EXPECT_EQ(p.ds.value(29, 2).toString(), QStringLiteral("T300"));
    }
    // A deleted unread record takes its flag with it; a written one is read
    // first, so the loader does not undo the write; an added one comes read.
    Perezoso p(300);
    // Removing record 10 drops key 11, so record 200 now holds key 202 and its Valor reads 2020.
    p.ds.deleteRecord(10);
    p.ds.setRecordValue(200, 2, QStringLiteral("editado"));
    const int nLlamadas = static_cast<int>(p.aLlamadas.size());
    EXPECT_EQ(p.ds.recordValue(200, 2).toString(), QStringLiteral("editado"));
    EXPECT_EQ(p.ds.recordValue(200, 1).toInt(), 2020);
    // The appended record is already marked read, so the loader never overwrites its Valor of 1.
    p.ds.appendRow({7777, 1, "nuevo"});
    EXPECT_TRUE(p.ds.isRead(299));
    EXPECT_EQ(p.ds.recordValue(299, 1).toInt(), 1);
    EXPECT_EQ(p.ds.recordValue(10, 1).toInt(), 120);
    EXPECT_EQ(p.ds.recordValue(9, 1).toInt(), 100);
    // Each remaining key still matches its Valor, which shows the read flags moved with their
    // records.
    for (int r = 0; r < 299; ++r)
        ASSERT_EQ(p.ds.recordValue(r, 0).toInt() * 10, p.ds.recordValue(r, 1).toInt()) << r;
    EXPECT_GT(p.aLlamadas.size(), nLlamadas);
    EXPECT_EQ(p.ds.recordValue(200, 2).toString(), QStringLiteral("editado"));
    // A new structure drops the loader.
    p.ds.setStructure({{"X", 'C', 1, 0}});
    p.ds.appendEmpty(3);
    EXPECT_EQ(p.ds.rowCount(), 3);
    EXPECT_EQ(p.ds.value(2, 0).toString(), QString());
}

namespace {

// Each test gets a new database file with 1000 lines. The date moves up every 40 rows and Asiento
// falls every 3 rows, so within a day the ID order is not the key order. Rows where i % 11 == 0 go
// to journal "2" (91 rows), leaving 909 in journal "1".
struct PagedTest : ::testing::Test {
    QTemporaryDir oDir;
    Database oDb;
    void SetUp() override
    {
        ASSERT_TRUE(oDb.open(oDir.filePath("p.db"), QString(), Database::Create));
        oDb.execScript("CREATE TABLE L (ID INTEGER PRIMARY KEY AUTOINCREMENT, Fecha TEXT, Asiento INTEGER, Diario TEXT, Importe REAL);"
                       "CREATE INDEX IX_L ON L (Fecha, Diario);");
        Transaction oTx(oDb);
        Statement st = oDb.prepare("INSERT INTO L (Fecha, Asiento, Diario, Importe) VALUES (?, ?, ?, ?)");
        // Several lines per entry and several entries per day, entries not in
        // id order within a day, and a second journal mixed in.
        for (int i = 0; i < 1000; ++i) {
            st.bindAll({QDate(2024, 1, 1).addDays(i / 40), 5000 - (i / 3), (i % 11 == 0) ? "2" : "1", (i % 97) + 0.01});
            st.run();
            st.reset();
        }
        oTx.commit();
    }
    // lFrom: the query's own lower date bound moves up page by page,
    // instead of a second bound added by the dataset.
    PagedDataset::Query journal(int nPage, bool lFrom = false)
    {
        PagedDataset::Query q;
        q.cSelect = lFrom ? "SELECT ID, Fecha, Asiento, Importe, 0 AS Orden FROM L WHERE Diario = ? AND Fecha >= ? AND Fecha <= ?"
                          : "SELECT ID, Fecha, Asiento, Importe, 0 AS Orden FROM L WHERE Diario = ? AND Fecha BETWEEN ? AND ?";
        // nFromParam gives the index of the parameter that holds the lower date bound, or -1 in
        // the BETWEEN form. aKeyExprs order the query, and aKeyColumns name the matching result
        // columns.
        q.nFromParam = lFrom ? 1 : -1;
        q.aParams = {"1", "2024-01-01", "2024-12-31"};
        q.aKeyExprs = {"Fecha", "Asiento", "ID"};
        q.aKeyColumns = {"FECHA", "ASIENTO", "ID"};
        q.nPage = nPage;
        return q;
    }
};

} // namespace

TEST_F(PagedTest, PagesGiveEveryRowOnceInTheFullQueryOrder)
{
    const Dataset oFull = oDb.query("SELECT ID FROM L WHERE Diario = '1' ORDER BY Fecha, Asiento, ID");
    // Page sizes from a single row up to more rows than the result holds, each tried with both
    // query forms.
    for (int nPage : {1, 7, 40, 5000}) {
        for (bool lFrom : {false, true}) {
            int nHook = 0;
            // The hook stamps Orden with a counter for each row in fetch order, so any skipped or
            // repeated row breaks the sequence from 1 to n.
            PagedDataset ds([this] { return &oDb; }, journal(nPage, lFrom), [&nHook](QVariantList& r, const QStringList& aCols) {
                r[aCols.indexOf("Orden")] = ++nHook;
            });
            // Before fetchAll only the first page is loaded.
            EXPECT_EQ(ds.rowCount(), std::min(nPage, oFull.rowCount()));
            ds.fetchAll();
            ASSERT_EQ(ds.rowCount(), oFull.rowCount()) << nPage << " " << lFrom;
            EXPECT_FALSE(ds.canFetchMore());
            EXPECT_TRUE(ds.lastError().isEmpty());
            for (int i = 0; i < ds.rowCount(); ++i) {
                ASSERT_EQ(ds.value(i, "ID"), oFull.value(i, 0)) << "page " << nPage << " " << lFrom << " row " << i;
                ASSERT_EQ(ds.value(i, "Orden").toInt(), i + 1);
            }
        }
    }
}

TEST_F(PagedTest, HoldsNoStatementBetweenPagesAndStopsWhenTheConnectionGoes)
{
    Database* pDb = &oDb;
    PagedDataset ds([&pDb] { return pDb; }, journal(10));
    ASSERT_EQ(ds.rowCount(), 10);
    // A write committed between pages: nothing is left open to block it.
    {
        Transaction oTx(oDb);
        oDb.run("INSERT INTO L (Fecha, Asiento, Diario, Importe) VALUES ('2024-12-31', 1, '1', 1)");
        oTx.commit();
    }
    EXPECT_FALSE(oDb.inTransaction());
    ds.fetchMore();
    EXPECT_EQ(ds.rowCount(), 20);
    // Once the callback returns no connection, fetchMore adds nothing and canFetchMore turns
    // false.
    pDb = nullptr;
    ds.fetchMore();
    EXPECT_EQ(ds.rowCount(), 20);
    EXPECT_FALSE(ds.canFetchMore());
}

TEST_F(PagedTest, GridModelReadsMoreAsTheViewAsks)
{
    auto ds = std::make_shared<PagedDataset>([this] { return &oDb; }, journal(50));
    DatasetModel oModel;
    oModel.setDataset(ds);
    EXPECT_EQ(oModel.rowCount(), 50);
    ASSERT_TRUE(oModel.canFetchMore(QModelIndex()));
    // The model emits rowsInserted for each newly fetched range, here rows 50 to 99.
    QList<QPair<int, int>> aInserted;
    QObject::connect(&oModel, &QAbstractItemModel::rowsInserted,
                     [&aInserted](const QModelIndex&, int nFirst, int nLast) { aInserted << qMakePair(nFirst, nLast); });
    oModel.fetchMore(QModelIndex());
    EXPECT_EQ(oModel.rowCount(), 100);
    EXPECT_EQ(aInserted, (QList<QPair<int, int>>{{50, 99}}));

    auto mem = std::make_shared<MemDataset>(lineFields());
    mem->appendRow({"2024-01-01", "4300000001", 1.5, 1, 1});
    // A MemDataset has no more to fetch, and column 2 is IMPORTE.
    oModel.setDataset(mem);
    EXPECT_FALSE(oModel.canFetchMore(QModelIndex()));
    EXPECT_EQ(oModel.data(oModel.index(0, 2)), QVariant(1.5));
}
