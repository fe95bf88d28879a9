/*
 * Exercises the table reader and its in-place numeric writer against files built by the test
 * writer TDbfEscritor, which turns column definitions and rows into a table and, when there are
 * memo columns, a memo file. Each test saves the bytes to a temporary folder, opens them with Abre
 * and reads them back through the typed accessors, where Centimos gives a number in hundredths.
 * Several tests alter chosen bytes of a saved table to check that broken headers, short files, bad
 * memo pointers, locks and pipes are refused with a message in cError. One test runs python3 with
 * the dbf package so that a second reader confirms what EscribeNumero wrote.
 */
#include "platform/dbf/TDbfTabla.h"
#include "tests/support/DbfEscritor.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Cod = TDbfTabla::Codificacion;

QByteArray leeFichero(const QString& c)
{
    QFile f(c);
    // Returns an empty array when the file cannot be opened, so a missing file compares unequal to
    // any non-empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What another dBase reader (python3-dbf) finds in one numeric field.
QString leeConPython(const QString& cPath, int nRegistro, const QString& cCampo)
{
    // The script gets the table path, the record number and the lower-cased field name as
    // arguments, and Python indexing is zero-based like TDbfTabla's own record numbers.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import dbf, sys\n"
                            "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
                            "print(t[int(sys.argv[2])][sys.argv[3]])"),
             cPath, QString::number(nRegistro), cCampo.toLower()});
    // A timeout after 60 s, a crash or a non-zero exit all return "fallo: " followed by the
    // standard error, so the caller's equality check fails and shows the reason.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("fallo: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void escribeFichero(const QString& c, const QByteArray& a)
{
    QFile f(c);
    // An ASSERT inside a void helper only returns from the helper, so the calling test carries on
    // after a failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(a);
}

// The columns of the other product's journal that matter here.
TDbfEscritor diario(quint8 nVersion = 0x03, Cod e = Cod::Cp1252)
{
    // Six columns: a 6-wide number, an 8-byte date, a 25-character text, two 16-wide numbers with
    // 2 decimals and a 1-byte logical; the defaults are version byte 0x03 and CP1252 text.
    return TDbfEscritor(nVersion,
                        {{"ASIEN", 'N', 6, 0}, {"FECHA", 'D', 8, 0}, {"CONCEPTO", 'C', 25, 0},
                         {"EURODEBE", 'N', 16, 2}, {"PTADEBE", 'N', 16, 2}, {"PAGADO", 'L', 1, 0}},
                        e);
}

} // namespace

TEST(TDbfTabla, LeeCamposDeDBaseIII)
{
    QTemporaryDir oDir;
    auto oEsc = diario();
    // 1234567.89 in a 16,2 field reads back as 123456789 hundredths, and ASIEN 1 reads as 100.
    oEsc.Fila({1, QDate(2024, 3, 5), "Compra de material", 1234567.89, 0, true});
    // QVariant() leaves a field blank, and EURODEBE is given as the raw bytes "-0.05", so the
    // reader must parse a sign and a leading zero.
    oEsc.Fila({2, QVariant(), "Venta", QByteArray("-0.05"), QVariant(), false});
    // The trailing true writes the record as deleted; "12.345" has three decimals although the
    // field declares two.
    oEsc.Fila({3, QDate(2024, 12, 31), "Borrada", QByteArray("12.345"), 0, QVariant()}, true);
    ASSERT_TRUE(oEsc.Guarda(oDir.filePath("Diario.dbf")));

    TDbfTabla oDbf;
    ASSERT_TRUE(oDbf.Abre(oDir.filePath("Diario.dbf"))) << oDbf.cError.toStdString();
    ASSERT_EQ(oDbf.NumRegistros(), 3);
    // Field lookup ignores case, so "asien" finds ASIEN, and an unknown name gives -1.
    const int nAsien = oDbf.IndiceCampo("asien"), nFecha = oDbf.IndiceCampo("FECHA"),
              nCon = oDbf.IndiceCampo("CONCEPTO"), nDebe = oDbf.IndiceCampo("EURODEBE"),
              nPta = oDbf.IndiceCampo("PTADEBE"), nPag = oDbf.IndiceCampo("PAGADO");
    EXPECT_EQ(oDbf.IndiceCampo("NOEXISTE"), -1);
    EXPECT_EQ(oDbf.Centimos(0, nAsien), 100);
    EXPECT_EQ(oDbf.Fecha(0, nFecha), QDate(2024, 3, 5));
    EXPECT_EQ(oDbf.Texto(0, nCon), QStringLiteral("Compra de material"));
    EXPECT_EQ(oDbf.Centimos(0, nDebe), 123456789);
    EXPECT_TRUE(oDbf.Logico(0, nPag));
    EXPECT_FALSE(oDbf.Borrado(0));
    // Blank dates and numbers read as empty and zero.
    EXPECT_FALSE(oDbf.Fecha(1, nFecha).isValid());
    bool lOk = false;
    // A blank number reads as 0 with lOk still true, unlike unparsable text, which clears it.
    EXPECT_EQ(oDbf.Centimos(1, nPta, &lOk), 0);
    EXPECT_TRUE(lOk);
    EXPECT_EQ(oDbf.Centimos(1, nDebe), -5);
    EXPECT_FALSE(oDbf.Logico(1, nPag));
    // Beyond two decimals the shared rounding decides.
    EXPECT_EQ(oDbf.Centimos(2, nDebe), 1235);
    EXPECT_TRUE(oDbf.Borrado(2));
    // Valor gives the generic QVariant, here holding the date.
    EXPECT_EQ(oDbf.Valor(0, nFecha).toDate(), QDate(2024, 3, 5));
}

TEST(TDbfTabla, LeeTiposDeVisualFoxPro)
{
    QTemporaryDir oDir;
    // Version byte 0x30 with binary field types: a 4-byte integer, an 8-byte double, an 8-byte
    // currency with four decimals, an 8-byte date-time, a 4-byte memo pointer and an F field.
    TDbfEscritor oEsc(0x30, {{"ENTERO", 'I', 4, 0}, {"DOBLE", 'B', 8, 2}, {"MONEDA", 'Y', 8, 4},
                             {"HORA", 'T', 8, 0}, {"NOTA", 'M', 4, 0}, {"IMPORTE", 'F', 12, 2}});
    const QDateTime t(QDate(2023, 7, 14), QTime(13, 45, 10));
    oEsc.Fila({-42, 1250.5, 99.9912, t, "Memo de Visual FoxPro", QByteArray("   abc")});
    ASSERT_TRUE(oEsc.Guarda(oDir.filePath("t.dbf")));
    TDbfTabla oDbf;
    ASSERT_TRUE(oDbf.Abre(oDir.filePath("t.dbf"))) << oDbf.cError.toStdString();
    // The integer -42 gives -4200 hundredths, the double 1250.5 gives 125050 and the currency
    // 99.9912 gives 9999.
    EXPECT_EQ(oDbf.Centimos(0, 0), -4200);
    EXPECT_EQ(oDbf.Centimos(0, 1), 125050);
    EXPECT_EQ(oDbf.Centimos(0, 2), 9999);
    EXPECT_EQ(oDbf.FechaHora(0, 3), t);
    // Fecha on a date-time field returns its date part.
    EXPECT_EQ(oDbf.Fecha(0, 3), t.date());
    EXPECT_EQ(oDbf.Texto(0, 4), QStringLiteral("Memo de Visual FoxPro"));
    // lOk starts true so the test proves Centimos clears it: "   abc" is not a number and reads as
    // 0.
    bool lOk = true;
    EXPECT_EQ(oDbf.Centimos(0, 5, &lOk), 0);
    EXPECT_FALSE(lOk);
}

TEST(TDbfTabla, MemosDeCadaFormato)
{
    struct Caso {
        quint8 nVersion;
        int nLong;
        const char* cExt;
    };
    // Each case pairs a version byte with the memo field width and the memo file extension the
    // writer produces for it: 10-character pointers with .dbt or .fpt, or a 4-byte pointer with
    // .fpt.
    for (const Caso& c : {Caso{0x83, 10, "dbt"}, Caso{0x8B, 10, "dbt"}, Caso{0xF5, 10, "fpt"}, Caso{0x30, 4, "fpt"}}) {
        SCOPED_TRACE(c.nVersion);
        QTemporaryDir oDir;
        TDbfEscritor oEsc(c.nVersion, {{"COD", 'C', 4, 0}, {"NOTAS", 'M', c.nLong, 0}}, Cod::Cp850);
        // A long memo ending in a non-ASCII letter checks both the length handling and the CP850
        // decoding.
        const QString cLargo = QString(700, QLatin1Char('x')) + QStringLiteral(" año");
        oEsc.Fila({"A", "Primera nota"});
        oEsc.Fila({"B", QVariant()});
        oEsc.Fila({"C", cLargo});
        ASSERT_TRUE(oEsc.Guarda(oDir.filePath("m.dbf")));
        ASSERT_TRUE(QFile::exists(oDir.filePath(QStringLiteral("m.") + c.cExt)));
        TDbfTabla oDbf;
        // Set before Abre, so the reader matches the encoding the writer used.
        oDbf.SetCodificacion(Cod::Cp850);
        ASSERT_TRUE(oDbf.Abre(oDir.filePath("m.dbf"))) << oDbf.cError.toStdString();
        EXPECT_EQ(oDbf.Texto(0, 1), QStringLiteral("Primera nota"));
        // A row written without a memo reads back as a null QString.
        EXPECT_EQ(oDbf.Texto(1, 1), QString());
        EXPECT_EQ(oDbf.Texto(2, 1), cLargo);
    }
}

TEST(TDbfTabla, PunteroDeMemoFueraDelFicheroDaVacio)
{
    QTemporaryDir oDir;
    TDbfEscritor oEsc(0x83, {{"NOTAS", 'M', 10, 0}});
    oEsc.Fila({"Nota"});
    // Tabla() gives the table bytes before Guarda writes the table and memo files, so this copy
    // can be altered and written over the saved table while the memo file stays as written.
    QByteArray a = oEsc.Tabla();
    ASSERT_TRUE(oEsc.Guarda(oDir.filePath("m.dbf")));
    // The file ends with the single record and a 1-byte end mark, and the record is a deletion
    // flag plus the 10-byte pointer, so size - 11 is the pointer's first byte; it now names block
    // 999999, past the end of the memo file.
    a.replace(a.size() - 11, 10, QByteArray("    999999"));
    escribeFichero(oDir.filePath("m.dbf"), a);
    TDbfTabla oDbf;
    ASSERT_TRUE(oDbf.Abre(oDir.filePath("m.dbf"))) << oDbf.cError.toStdString();
    // A pointer past the memo file gives an empty memo, and Abre still succeeds.
    EXPECT_TRUE(oDbf.MemoBruto(0, 0).isEmpty());
}

TEST(TDbfTabla, TextosEnCp850YWindows1252)
{
    QTemporaryDir oDir;
    const QString cTexto = QStringLiteral("ÑÚº año €");
    // The euro sign has no place in CP850: it is written as "?".
    const QByteArray aCp850 = TDbfTabla::Codifica(cTexto, Cod::Cp850);
    EXPECT_EQ(aCp850, QByteArray("\xA5\xE9\xA7 a\xA4o ?"));
    // Decoding keeps the "?", so the round trip loses only the euro sign.
    EXPECT_EQ(TDbfTabla::Decodifica(aCp850, Cod::Cp850), QStringLiteral("ÑÚº año ?"));
    EXPECT_EQ(TDbfTabla::Codifica(cTexto, Cod::Cp1252), QByteArray("\xD1\xDA\xBA a\xF1o \x80"));
    // Writer and reader set to the same encoding must give back the accented letters in either
    // encoding.
    for (Cod e : {Cod::Cp850, Cod::Cp1252}) {
        auto oEsc = diario(0x03, e);
        oEsc.Fila({1, QDate(2024, 1, 1), "ÑÚº", 0, 0, false});
        ASSERT_TRUE(oEsc.Guarda(oDir.filePath("d.dbf")));
        TDbfTabla oDbf;
        oDbf.SetCodificacion(e);
        ASSERT_TRUE(oDbf.Abre(oDir.filePath("d.dbf")));
        EXPECT_EQ(oDbf.Texto(0, 2), QStringLiteral("ÑÚº"));
    }
}

TEST(TDbfTabla, RegistrosMasAllaDelFicheroYFicheroCortado)
{
    QTemporaryDir oDir;
    auto oEsc = diario();
    for (int i = 1; i <= 3; ++i)
        oEsc.Fila({i, QDate(2024, 1, i), "Linea", i, 0, false});
    // The header promises ten records; the file holds three and its end
    // mark: a table cut short is refused, not read as whole.
    ASSERT_TRUE(oEsc.Guarda(oDir.filePath("d.dbf"), 10));
    TDbfTabla oDbf;
    EXPECT_FALSE(oDbf.Abre(oDir.filePath("d.dbf")));
    // This message names only the file, not its folder.
    EXPECT_EQ(oDbf.cError, QStringLiteral("El fichero d.dbf está incompleto: su cabecera declara 10 registros y sólo contiene 3."));
    // After a refused open NumRegistros is 0, so no count from the header survives.
    EXPECT_EQ(oDbf.NumRegistros(), 0);
    // The same three records with a true header: read whole, the end mark
    // is no record.
    ASSERT_TRUE(oEsc.Guarda(oDir.filePath("d.dbf")));
    ASSERT_TRUE(oDbf.Abre(oDir.filePath("d.dbf")));
    EXPECT_EQ(oDbf.NumRegistros(), 3);
    // Field 0 is ASIEN, and record 2 holds 3, read as 300 hundredths.
    EXPECT_EQ(oDbf.Centimos(2, 0), 300);
    // Closing releases the file before it is read, cut and written again.
    oDbf.Cierra();
    // Cut in the middle of the last record: refused too.
    QByteArray a = leeFichero(oDir.filePath("d.dbf"));
    // Removing 20 bytes drops the end mark and 19 bytes of the 73-byte last record, leaving two
    // whole records after the header.
    a.chop(20);
    escribeFichero(oDir.filePath("d.dbf"), a);
    EXPECT_FALSE(oDbf.Abre(oDir.filePath("d.dbf")));
    EXPECT_EQ(oDbf.cError, QStringLiteral("El fichero d.dbf está incompleto: su cabecera declara 3 registros y sólo contiene 2."));
}

TEST(TDbfTabla, CabeceraIncoherenteRechazada)
{
    QTemporaryDir oDir;
    auto oEsc = diario();
    oEsc.Fila({1, QDate(2024, 1, 1), "Linea", 1, 0, false});
    // A valid one-record table kept in memory; each case corrupts a copy of it at a fixed offset.
    const QByteArray aBueno = oEsc.Tabla();
    struct Caso {
        const char* cNombre;
        int nPos;
        QByteArray aBytes;
    };
    // Offsets follow the dBase layout: the 16-bit little-endian header length at 8 and record
    // length at 10, then 32-byte field descriptors from offset 32, each with its type at +11 and
    // its length at +16. A record length of 16 is far below the 73 the fields need, 0x7FFF
    // overruns the file, 33 bytes cannot hold six descriptors, and the second descriptor is FECHA,
    // given 5 bytes.
    const QList<Caso> aCasos = {
        {"longitud de registro", 10, QByteArray("\x10\x00", 2)},
        {"cabecera más larga que el fichero", 8, QByteArray("\xFF\x7F", 2)},
        {"cabecera demasiado corta", 8, QByteArray("\x21\x00", 2)},
        {"tipo de campo desconocido", 32 + 11, QByteArray("Z")},
        {"fecha de longitud imposible", 32 + 32 + 16, QByteArray("\x05")},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        QByteArray a = aBueno;
        a.replace(c.nPos, c.aBytes.size(), c.aBytes);
        escribeFichero(oDir.filePath("d.dbf"), a);
        TDbfTabla oDbf;
        EXPECT_FALSE(oDbf.Abre(oDir.filePath("d.dbf")));
        EXPECT_TRUE(oDbf.cError.contains(QStringLiteral("no es una tabla dBase válida"))) << oDbf.cError.toStdString();
        // A refused open leaves the table closed.
        EXPECT_FALSE(oDbf.EstaAbierta());
    }
    // Forty bytes hold the main header but not the descriptors it promises.
    escribeFichero(oDir.filePath("d.dbf"), aBueno.left(40));
    TDbfTabla oDbf;
    EXPECT_FALSE(oDbf.Abre(oDir.filePath("d.dbf")));
}

TEST(TDbfTabla, EscribeUnNumeroEnSuSitio)
{
    QTemporaryDir oDir;
    auto oEsc = diario();
    for (int i = 1; i <= 3; ++i)
        oEsc.Fila({i, QDate(2024, 1, i), "Linea", i, 0, false});
    const QString cPath = oDir.filePath("d.dbf");
    ASSERT_TRUE(oEsc.Guarda(cPath));
    const QByteArray aAntes = leeFichero(cPath);
    TDbfTabla oDbf;
    // The second argument opens the table for writing.
    ASSERT_TRUE(oDbf.Abre(cPath, true));
    const int nPta = oDbf.IndiceCampo("PTADEBE");
    ASSERT_TRUE(oDbf.EscribeNumero(1, nPta, -2)) << oDbf.cError.toStdString();
    EXPECT_EQ(oDbf.Centimos(1, nPta), -200);
    // Only the field's bytes changed, and they are already in the file.
    const QByteArray aDespues = leeFichero(cPath);
    ASSERT_EQ(aDespues.size(), aAntes.size());
    // Worked offset: the header is 32 + 6 descriptors of 32 + 1 terminator = 225 bytes; each
    // record is a 1-byte deletion flag plus the widths 6+8+25+16+16+1 = 73; record 1's PTADEBE
    // starts after its flag and the first four fields, at 225 + 73 + 56 = 354.
    const int nCab = 32 + 32 * 6 + 1, nReg = 1 + 6 + 8 + 25 + 16 + 16 + 1;
    const int nPos = nCab + nReg + 1 + 6 + 8 + 25 + 16;
    QByteArray aEsperado = aAntes;
    // The value is right-aligned in the 16-byte field with the declared two decimals.
    aEsperado.replace(nPos, 16, QByteArray("           -2.00"));
    EXPECT_EQ(aDespues, aEsperado);
    // Another reader of the format finds the new state, and the line beside it untouched.
    EXPECT_EQ(leeConPython(cPath, 1, "PTADEBE"), "-2.0");
    EXPECT_EQ(leeConPython(cPath, 2, "EURODEBE"), "3.0");
    // A value too wide, or a text field, is refused and nothing is written.
    EXPECT_FALSE(oDbf.EscribeNumero(0, nPta, 1e20));
    EXPECT_FALSE(oDbf.EscribeNumero(0, oDbf.IndiceCampo("CONCEPTO"), 1));
    EXPECT_EQ(leeFichero(cPath), aDespues);
    oDbf.Cierra();
    ASSERT_TRUE(oDbf.Abre(cPath));
    // The value survives a reopen for reading, so the write reached the file.
    EXPECT_EQ(oDbf.Centimos(1, nPta), -200);
    // Opened for reading only, it writes nothing.
    EXPECT_FALSE(oDbf.EscribeNumero(1, nPta, 1));
}

TEST(TDbfTabla, BloqueadoMientrasOtroLoEscribe)
{
    QTemporaryDir oDir;
    auto oEsc = diario();
    oEsc.Fila({1, QDate(2024, 1, 1), "Linea", 1, 0, false});
    const QString cPath = oDir.filePath("d.dbf");
    ASSERT_TRUE(oEsc.Guarda(cPath));
    TDbfTabla oPrimero, oSegundo;
    ASSERT_TRUE(oPrimero.Abre(cPath, true));
    // While one object holds the table open for writing, a second one is refused both for writing
    // and for reading until the first calls Cierra.
    EXPECT_FALSE(oSegundo.Abre(cPath, true));
    // Unlike the message for a short file, this one carries the full path.
    EXPECT_EQ(oSegundo.cError, QStringLiteral("El fichero ") + cPath +
                                   QStringLiteral(" está siendo utilizado por otro programa. Ciérrelo y vuelva a intentarlo."));
    EXPECT_FALSE(oSegundo.Abre(cPath));
    oPrimero.Cierra();
    EXPECT_TRUE(oSegundo.Abre(cPath, true));
}

// A pipe named as a journal is refused at once, not read for ever.
TEST(TDbfTabla, UnaTuberiaNoSeAbre)
{
    QTemporaryDir oDir;
    const QString cTuberia = oDir.filePath("Diario.dbf");
    // mkfifo returns 0 once the named pipe exists at the path Abre will get.
    ASSERT_EQ(::mkfifo(QFile::encodeName(cTuberia).constData(), 0600), 0);
    for (const bool lEscritura : {false, true}) {
        TDbfTabla oDbf;
        // Read-only and writable opens both fail with the same message.
        EXPECT_FALSE(oDbf.Abre(cTuberia, lEscritura));
        EXPECT_EQ(oDbf.cError, QStringLiteral("No se pudo abrir el fichero ") + cTuberia + QStringLiteral(": no es un fichero de datos"));
    }
}
