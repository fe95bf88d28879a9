// The spreadsheet reader: .xlsx parts written by hand (every cell kind, both
// date systems, the refusals) and a sheet written by openpyxl and xlwt.
#include "platform/xlsx/VlmXlsx.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QFile>
#include <malloc.h>
#include <sys/stat.h>

namespace {

// Folder of Python helper scripts, built from the TABULON_SOURCE_DIR macro fixed at build time.
const QString kFixtures = QStringLiteral(TABULON_SOURCE_DIR "/tests/platform/xlsx/fixtures/");

// Runs a script under /usr/bin/python3 and writes aEntrada to its standard input, then closes it
// so the script sees end of input. It is true only when the script starts within 30 s, finishes
// within 60 s, exits normally and returns 0.
bool python(const QStringList& aArgs, const QByteArray& aEntrada = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), aArgs);
    if (!p.waitForStarted(30000))
        return false;
    p.write(aEntrada);
    p.closeWriteChannel();
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The smallest package parts: an empty content-types part and a root relationship that points to
// xl/workbook.xml.
const char* kTipos = R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
const char* kRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

// Builds the workbook part with sheets "Datos" (rId1) and "Otra" (rId2); l1904 adds workbookPr
// date1904="1", which switches the date system.
QString libro(bool l1904)
{
    return QStringLiteral(
               R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
               R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">%1)"
               R"(<sheets><sheet name="Datos" sheetId="1" r:id="rId1"/><sheet name="Otra" sheetId="2" r:id="rId2"/></sheets></workbook>)")
        .arg(l1904 ? QStringLiteral(R"(<workbookPr date1904="1"/>)") : QString());
}

// rId1's target is relative to xl/ and rId2's is absolute from the package root, so the reader
// must resolve both forms.
const char* kLibroRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";

// The second shared string has two runs plus an rPh block.
const char* kCadenas =
    R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2">)"
    R"(<si><t>CODIGO</t></si><si><r><t>Año </t></r><r><t>Ñandú</t></r><rPh><t>ふりがな</t></rPh></si></sst>)";

// Styles: 0 General, 1 built-in date (14), 2 a custom date and time, 3 a
// custom number with a quoted "d" (no date), 4 a currency with a colour.
const char* kEstilos =
    R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="3"><numFmt numFmtId="164" formatCode="dd/mm/yyyy\ hh:mm"/><numFmt numFmtId="165" formatCode="0.00&quot; d&quot;"/>)"
    R"(<numFmt numFmtId="166" formatCode="#,##0.00\ [$€-C0A];[Red]\-#,##0.00\ [$€-C0A]"/></numFmts>)"
    R"(<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs></styleSheet>)";

// Wraps rows in a worksheet's sheetData.
QString hoja(const QString& cFilas)
{
    return QStringLiteral(R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)") +
           cFilas + QStringLiteral("</sheetData></worksheet>");
}

// The rows begin at 2 and the cells at column B, so the sheet's first row and first column are
// both 2, not 1.
const QString kFilas = QStringLiteral(
    R"(<row r="2"><c r="B2" t="s"><v>0</v></c><c r="C2" t="s"><v>1</v></c><c r="D2" t="inlineStr"><is><t>en línea</t></is></c></row>)"
    R"(<row r="3"><c r="B3"><v>-1250.5</v></c><c r="C3" s="1"><v>45366</v></c><c r="D3" s="2"><v>45366.5</v></c>)"
    R"(<c r="E3" s="3"><v>7</v></c><c r="F3" s="4"><v>3</v></c></row>)"
    R"(<row r="4"><c r="B4" t="b"><v>1</v></c><c r="C4" t="e"><v>#N/A</v></c><c r="D4" t="str"><f>A1&amp;"x"</f><v>hola</v></c>)"
    R"(<c r="E4"><f>SUM(B3:B3)</f><v>-1250.5</v></c><c r="F4" s="1"/><c t="inlineStr"><is><t>sin ref</t></is></c></row>)");

class XlsxTest : public ::testing::Test {
protected:
    // The parts of a two-sheet workbook, with what each test changes.
    QString escribe(const QHash<QString, QString>& hCambios = {}, bool l1904 = false)
    {
        // Maps each part name to its content in a JSON object, and zip_partes.py packs them into
        // an archive. An entry in hCambios replaces a part of the same name or adds a new one.
        QJsonObject o;
        o.insert("[Content_Types].xml", kTipos);
        o.insert("_rels/.rels", kRels);
        o.insert("xl/workbook.xml", libro(l1904));
        o.insert("xl/_rels/workbook.xml.rels", kLibroRels);
        o.insert("xl/sharedStrings.xml", kCadenas);
        o.insert("xl/styles.xml", kEstilos);
        o.insert("xl/worksheets/sheet1.xml", hoja(kFilas));
        o.insert("xl/worksheets/sheet2.xml", hoja(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"));
        for (auto it = hCambios.constBegin(); it != hCambios.constEnd(); ++it)
            o.insert(it.key(), it.value());
        // The counter gives every call a new file name within one test.
        const QString c = oDir.filePath(QStringLiteral("libro%1.xlsx").arg(++nLibros));
        // EXPECT is used rather than ASSERT because this helper returns a value; the path is
        // returned even if packing failed.
        EXPECT_TRUE(python({kFixtures + "zip_partes.py", c}, QJsonDocument(o).toJson()));
        return c;
    }
    QTemporaryDir oDir;
    int nLibros = 0;
};

} // namespace

TEST_F(XlsxTest, EveryKindOfCell)
{
    VlmXlsx::TLibro o;
    QString cError;
    ASSERT_TRUE(VlmXlsx::Lee(escribe(), o, &cError)) << cError.toStdString();
    ASSERT_EQ(o.aHojas.size(), 2);
    // Hoja finds sheets ignoring case: "datos" finds "Datos".
    const VlmXlsx::THoja* h = o.Hoja(QStringLiteral("datos"));
    ASSERT_NE(h, nullptr);
    // Valor takes a row and then a column, both counted from 1.
    EXPECT_EQ(o.Hoja("Otra")->Valor(1, 1), QVariant(1.0));
    struct { const char* cRef; QVariant u; } aCasos[] = {
        {"B2", QStringLiteral("CODIGO")},
        {"C2", QStringLiteral("Año Ñandú")},         // runs joined, the phonetic run left out
        {"D2", QStringLiteral("en línea")},
        {"B3", -1250.5},
        {"C3", QDate(2024, 3, 15)},                    // built-in date format
        {"D3", QDateTime(QDate(2024, 3, 15), QTime(12, 0))},
        {"E3", 7.0},                                    // a quoted "d" is no date
        {"F3", 3.0},                                    // a colour in brackets is no date
        {"B4", true},
        {"C4", QStringLiteral("#N/A")},
        {"D4", QStringLiteral("hola")},                // a formula's cached text
        {"E4", -1250.5},                                // and its cached number
        {"F4", QVariant()},                             // a styled cell without value
        {"G4", QStringLiteral("sin ref")},             // no reference: the next column
    };
    for (const auto& c : aCasos) {
        int f = 0, col = 0;
        // Referencia turns a reference such as "B2" into a row and a column.
        ASSERT_TRUE(VlmXlsx::Referencia(QString::fromLatin1(c.cRef), f, col));
        EXPECT_EQ(h->Valor(f, col), c.u) << c.cRef;
    }
    // Formato gives the format code of a cell's style; F3 (row 3, column 6) uses style 4, the
    // currency with a colour.
    EXPECT_EQ(h->Formato(3, 6), QStringLiteral("#,##0.00\\ [$€-C0A];[Red]\\-#,##0.00\\ [$€-C0A]"));
    EXPECT_EQ(h->nPrimeraFila, 2);
    EXPECT_EQ(h->nPrimeraColumna, 2);
    EXPECT_EQ(h->nUltimaFila, 4);
    // The last column is 7 (G), reached only through the cell that has no reference.
    EXPECT_EQ(h->nUltimaColumna, 7);
}

TEST_F(XlsxTest, DateSystem1904)
{
    VlmXlsx::TLibro o;
    ASSERT_TRUE(VlmXlsx::Lee(escribe({}, true), o));
    EXPECT_TRUE(o.l1904);
    // In the 1904 system serial 45366 lands 1462 days later than in the 1900 system: 2024-03-15
    // plus 1462 days is 2028-03-16.
    EXPECT_EQ(o.aHojas.first().Valor(3, 3), QVariant(QDate(2028, 3, 16)));
    // The 1900 system's phantom 29 February.
    EXPECT_EQ(VlmXlsx::DeSerie(59, false).date(), QDate(1900, 2, 28));
    EXPECT_EQ(VlmXlsx::DeSerie(61, false).date(), QDate(1900, 3, 1));
    // ASerie goes the other way: noon adds half a day to the serial.
    EXPECT_EQ(VlmXlsx::ASerie(QDateTime(QDate(2024, 3, 15), QTime(12, 0))), 45366.5);
}

TEST_F(XlsxTest, RefusesWhatItCannotTrust)
{
    // A DTD with nested entities must be refused outright instead of being expanded.
    const QString cDtd = QStringLiteral(
        R"(<?xml version="1.0"?><!DOCTYPE lol [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&b;</t></si></sst>)");
    struct { QHash<QString, QString> h; const char* cMotivo; } aCasos[] = {
        {{{"xl/sharedStrings.xml", cDtd}}, "DTD"},
        {{{"xl/worksheets/sheet1.xml", hoja(R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)")}}, "cadena que no existe"},
        {{{"xl/worksheets/sheet1.xml", hoja(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")}}, "no válida"},
        {{{"xl/worksheets/sheet1.xml", hoja(R"(<row r="1048577"><c><v>1</v></c></row>)")}}, "fuera de los límites"},
        {{{"xl/worksheets/sheet1.xml", hoja(R"(<row r="1"><c r="A1"><v>1,5</v></c></row>)")}}, "número válido"},
        {{{"xl/worksheets/sheet1.xml", QStringLiteral("<worksheet><sheetData>")}}, "XML válido"},
    };
    for (const auto& c : aCasos) {
        VlmXlsx::TLibro o;
        QString cError;
        EXPECT_FALSE(VlmXlsx::Lee(escribe(c.h), o, &cError)) << c.cMotivo;
        // Each refusal names its cause in cError, and the test matches a fragment of it.
        EXPECT_TRUE(cError.contains(QString::fromUtf8(c.cMotivo))) << cError.toStdString();
    }
    // A part that unpacks beyond the bound, whatever the archive declares.
    VlmXlsx::TLimites oLim;
    // With a 512-byte bound, the unpacked sheet1 part alone exceeds it.
    oLim.nMaxParte = 512;
    VlmXlsx::TLibro o;
    QString cError;
    EXPECT_FALSE(VlmXlsx::Lee(escribe(), o, &cError, oLim));
    EXPECT_TRUE(cError.contains(QStringLiteral("demasiado grande"))) << cError.toStdString();
    // LeeXlsx reads from bytes in memory; a zip signature followed by plain text is refused.
    EXPECT_FALSE(VlmXlsx::LeeXlsx(QByteArray("PK\x03\x04 no es un zip"), o, &cError));
}

TEST_F(XlsxTest, SameSheetFromOpenpyxlAndXlwt)
{
    const QString cX = oDir.filePath("b.xlsx"), cV = oDir.filePath("b.xls");
    // balance.py is run once for each target name, producing the .xlsx and the .xls.
    ASSERT_TRUE(python({kFixtures + "balance.py", cX}));
    ASSERT_TRUE(python({kFixtures + "balance.py", cV}));
    VlmXlsx::TLibro oX, oV;
    QString cError;
    ASSERT_TRUE(VlmXlsx::Lee(cX, oX, &cError)) << cError.toStdString();
    // Lee reads the older .xls format as well as .xlsx.
    ASSERT_TRUE(VlmXlsx::Lee(cV, oV, &cError)) << cError.toStdString();
    const VlmXlsx::THoja& a = oX.aHojas.first();
    const VlmXlsx::THoja& b = oV.aHojas.first();
    EXPECT_EQ(a.cNombre, QStringLiteral("Balance"));
    EXPECT_EQ(b.cNombre, QStringLiteral("Balance"));
    ASSERT_EQ(a.nUltimaFila, b.nUltimaFila);
    // Every cell in columns 1 to 8 of every row must hold the same value in both files.
    for (int f = 1; f <= a.nUltimaFila; ++f)
        for (int c = 1; c <= 8; ++c)
            EXPECT_EQ(a.Valor(f, c), b.Valor(f, c)) << f << "," << c;
    EXPECT_EQ(a.Valor(4, 3), QVariant(QStringLiteral("CLIENTE ÑANDÚ S.L.")));
}

TEST(Xlsx, ColumnsAndReferences)
{
    // Letters count from 1 with no zero digit, so 27 is "AA"; 16384 is "XFD", the last column.
    struct { int n; const char* c; } aCasos[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {16384, "XFD"}};
    for (const auto& c : aCasos) {
        EXPECT_EQ(VlmXlsx::LetrasColumna(c.n), QString::fromLatin1(c.c));
        EXPECT_EQ(VlmXlsx::NumeroColumna(QString::fromLatin1(c.c)), c.n);
    }
    int f = 0, col = 0;
    // '$' anchors are skipped.
    EXPECT_TRUE(VlmXlsx::Referencia(QStringLiteral("$AB$12"), f, col));
    EXPECT_EQ(f, 12);
    EXPECT_EQ(col, 28);
    // These are refused: a column past XFD, row 0, no letters, no digits, letters after digits,
    // four letters and an over-large row.
    for (const char* c : {"XFE1", "A0", "12", "A", "A1B", "AAAA1", "A99999999"})
        EXPECT_FALSE(VlmXlsx::Referencia(QString::fromLatin1(c), f, col)) << c;
}

// One value in column A and one in the last column (XFD) of each of 300
// rows: a few KB of file. The cells are kept as the values they are, not
// as the 16,384 columns each row spans (300 such rows took some 150 MB).
TEST_F(XlsxTest, UnValorEnLaUltimaColumnaNoOcupaLaFilaEntera)
{
    QString cFilas;
    for (int f = 1; f <= 300; ++f)
        cFilas += QStringLiteral(R"(<row r="%1"><c r="A%1"><v>%1</v></c><c r="XFD%1"><v>%2</v></c></row>)").arg(f).arg(f * 2);
    const QString cFichero = escribe({{QStringLiteral("xl/worksheets/sheet1.xml"), hoja(cFilas)}});
    // uordblks from glibc's mallinfo2 is the heap space currently in use.
    const size_t nAntes = mallinfo2().uordblks;
    VlmXlsx::TLibro o;
    QString cError;
    ASSERT_TRUE(VlmXlsx::Lee(cFichero, o, &cError)) << cError.toStdString();
    const size_t nDespues = mallinfo2().uordblks;
    // Growth must stay under 8 MB; if use fell, the difference is taken as zero so the unsigned
    // subtraction cannot wrap.
    EXPECT_LT(nDespues > nAntes ? nDespues - nAntes : 0, size_t(8) << 20);
    const VlmXlsx::THoja* h = o.Hoja(QStringLiteral("Datos"));
    ASSERT_NE(h, nullptr);
    // 600 cells, two per row times 300 rows; columns B to XFE are not stored.
    EXPECT_EQ(h->hCeldas.size(), 600);
    EXPECT_EQ(h->nUltimaFila, 300);
    EXPECT_EQ(h->nUltimaColumna, VlmXlsx::kMaxColumnas);
    EXPECT_EQ(h->Valor(300, VlmXlsx::kMaxColumnas), QVariant(600.0));
    EXPECT_EQ(h->Valor(150, 1), QVariant(150.0));
    // A column between the two values reads as an empty QVariant.
    EXPECT_EQ(h->Valor(150, 2), QVariant());
}

// A pipe (or any file that is not a regular one) named as a workbook is
// refused at once instead of blocking the open for ever.
TEST_F(XlsxTest, UnaTuberiaNoSeAbre)
{
    const QString cTuberia = oDir.filePath(QStringLiteral("tuberia.xlsx"));
    // A named pipe as the workbook path; opening it for reading would block until a writer
    // appeared.
    ASSERT_EQ(::mkfifo(QFile::encodeName(cTuberia).constData(), 0600), 0);
    VlmXlsx::TLibro o;
    QString cError;
    EXPECT_FALSE(VlmXlsx::Lee(cTuberia, o, &cError));
    EXPECT_TRUE(cError.contains(QStringLiteral("no es un fichero de datos"))) << cError.toStdString();
    // A folder as the path is refused as well.
    EXPECT_FALSE(VlmXlsx::Lee(oDir.path(), o, &cError));
}
