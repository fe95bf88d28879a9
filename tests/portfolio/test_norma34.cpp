// The Norma 34-14 transfer file: the two-transfer remittance against a
// golden file written from the layout's positions, the field rules sliced
// by position, the text conversion, and the refusals that keep a wrong or
// half-written file from reaching the bank.
#include "CarteraFixture.h"
#include "portfolio/TBancoExport.h"
#include "portfolio/TRemesa.h"
#include <QFile>
#include <QTemporaryDir>

using namespace cart;

namespace {

// A record sliced by the layout's positions (from 1, inclusive).
struct Registro {
    // The record without its trailing CR.
    QByteArray r;
    // Positions count from 1 and both ends are included, so at(84, 94) is mid(83, 11), eleven
    // bytes.
    QByteArray at(int nDesde, int nHasta) const { return r.mid(nDesde - 1, nHasta - nDesde + 1); }
};

// Splits on LF and skips the empty piece after the last one. Each record must end in CR and be 600
// bytes without it, so 602 bytes with CRLF.
QList<Registro> registros(const QString& cFichero)
{
    QFile f(cFichero);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray a = f.readAll();
    QList<Registro> aRegs;
    for (QByteArray l : a.split('\n')) {
        if (l.isEmpty())
            continue;
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
        EXPECT_EQ(l.size(), 600);
        aRegs << Registro{l};
    }
    return aRegs;
}

class Norma34 : public CarteraTest {
protected:
    void SetUp() override
    {
        CarteraTest::SetUp();
        // The company data carries accents so that the file's text conversion can be checked.
        db().run("UPDATE Config SET Nombre = 'Compañía Ibérica de Prueba SL', Domicilio = 'Calle de Alcalá 10', "
                 "Poblacion = 'Madrid', CPostal = '28001', Provincia = 'Madrid'");
        OSRV->oRSConfig()->Load();
        db().run("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4000000004', 'Limpiezas Núñez', 'H')");
        // Supplier 4 has an empty postal code, so its town field in the file holds the town alone.
        db().run("INSERT INTO Terceros (Codigo, Nombre, Proveedor, CuentaProveedor, Direccion, Poblacion, CodPostal, Provincia, "
                 "BcoIban, BcoCod, BcoSuc, BcoDC, BcoCta, Swift) VALUES (4, 'Limpiezas Núñez', 1, '4000000004', "
                 "'Avda. de la Estación 3', 'León', '', 'León', 'ES60', '0049', '1500', '05', '1234567892', 'BSCHESMMXXX')");
    }

    // Remittance 7 of kind 5 dated 03-03-2025 with the two transfers.
    TRemesa& remesa()
    {
        // Two bills of 1234.50 and 10.00, both due 3 March 2025, put into remittance 7 of kind 5
        // with bank 1.
        const qint64 a = efecto(kProveedor, 1234.50, QDate(2025, 2, 1), QDate(2025, 3, 3), 3, 3);
        const qint64 b = efecto(QStringLiteral("4000000004"), 10.00, QDate(2025, 2, 2), QDate(2025, 3, 3), 3, 4);
        db().run("UPDATE Apuntes SET Concepto = 'Fra. 2025-118 Papelería' WHERE ID = ?", {a});
        db().run("UPDATE Apuntes SET Concepto = 'Fra. 77 limpieza marzo' WHERE ID = ?", {b});
        db().run("INSERT INTO Remesas (RemesaID, Operacion, Fecha, BancoID) VALUES (7, 5, '2025-03-03', 1)");
        db().run("UPDATE Apuntes SET RemesaID = 7 WHERE ID IN (?, ?)", {a, b});
        // oRem owns the remittance, so the returned reference stays valid until the fixture is
        // destroyed.
        oRem = std::make_unique<TRemesa>(7);
        return *oRem;
    }

    QTemporaryDir oDir;
    std::unique_ptr<TRemesa> oRem;
};

TEST_F(Norma34, RemesaDeDosTransferenciasComoElFicheroPatron)
{
    const QString cFichero = oDir.filePath("Remesa 7.txt");
    // 5 March is the execution date written next to the remittance's own 3 March.
    ASSERT_TRUE(remesa().ExportTransfer(cFichero, QDate(2025, 3, 5), false)) << oRem->cError.toStdString();
    QFile fGen(cFichero), fPatron(QStringLiteral(TABULON_SOURCE_DIR "/tests/portfolio/golden/remesa_dos_transferencias.txt"));
    ASSERT_TRUE(fGen.open(QIODevice::ReadOnly));
    ASSERT_TRUE(fPatron.open(QIODevice::ReadOnly));
    const QByteArray aGen = fGen.readAll(), aPatron = fPatron.readAll();
    // Ten records of 602 bytes each, CRLF included.
    EXPECT_EQ(aGen.size(), 10 * 602);
    const QList<QByteArray> l1 = aGen.split('\n'), l2 = aPatron.split('\n');
    // Comparing line by line names the first record that differs from the golden file.
    ASSERT_EQ(l1.size(), l2.size());
    for (int i = 0; i < l1.size(); ++i)
        EXPECT_EQ(l1.at(i), l2.at(i)) << "registro " << i + 1;

    // The same figures sliced by position.
    const QList<Registro> r = registros(cFichero);
    ASSERT_EQ(r.size(), 10);
    // Amounts are written in cents over 11 digits: 1234.50 becomes 00000123450 and 10.00 becomes
    // 00000001000.
    EXPECT_EQ(r[2].at(84, 94), "00000123450");
    EXPECT_EQ(r[3].at(84, 94), "00000001000");
    EXPECT_EQ(r[4].at(1, 5), "04SCT");
    // The total, 1244.50, over 17 digits, followed by the count of transfers.
    EXPECT_EQ(r[4].at(6, 22), "00000000000124450");
    EXPECT_EQ(r[4].at(23, 30), "00000002");
    // Record counts: 4 in this block and 10 in the file's last record, which is the file's own
    // number of records.
    EXPECT_EQ(r[4].at(31, 40), "0000000004");
    EXPECT_EQ(r[9].at(1, 5), "99ORD");
    EXPECT_EQ(r[9].at(6, 22), "00000000000124450");
    EXPECT_EQ(r[9].at(23, 30), "00000002");
    EXPECT_EQ(r[9].at(31, 40), "0000000010");
    EXPECT_EQ(r[0].at(26, 33), "20250303");
    EXPECT_EQ(r[0].at(34, 41), "20250305");
    // Accents are removed and each field is padded with blanks to its width.
    EXPECT_EQ(r[0].at(78, 147), QByteArray("Compania Iberica de Prueba SL").leftJustified(70, ' '));
    EXPECT_EQ(r[0].at(148, 197), QByteArray("Calle de Alcala 10").leftJustified(50, ' '));
    EXPECT_EQ(r[0].at(198, 247), QByteArray("28001 Madrid").leftJustified(50, ' '));
    // The supplier's empty postal code leaves the town alone, with the accent removed.
    EXPECT_EQ(r[3].at(227, 276), QByteArray("Leon").leftJustified(50, ' '));
}

// One field rule: a change to the defaults, the detail flag, the record index, the positions, and
// the bytes expected there.
struct Caso {
    const char* cNombre;
    std::function<void(TBancoExport&)> bPrepara;
    bool lDetalle;
    int nRegistro;
    int nDesde, nHasta;
    QByteArray cEsperado;
};

// The field rules of the records, one case per rule.
TEST_F(Norma34, ReglasDeLosCampos)
{
    // An empty suffix is written as 001, and detail sets the flag at 77. A town without a postal
    // code stands alone, and the NIF is uppercased with blanks dropped. Long names are cut to 70
    // characters. An accented letter outside the Spanish set goes out as a single byte.
    const QList<Caso> a = {
        {"sufijo vacío en 01", [](TBancoExport& e) { e.cSufijo.clear(); }, false, 0, 23, 25, "001"},
        {"sufijo vacío en 02", [](TBancoExport& e) { e.cSufijo.clear(); }, false, 1, 20, 22, "001"},
        {"detalle", [](TBancoExport&) {}, true, 0, 77, 77, "1"},
        {"sin detalle", [](TBancoExport&) {}, false, 0, 77, 77, "0"},
        {"plaza sin código postal", [](TBancoExport& e) { e.cPostal.clear(); }, false, 0, 198, 247,
         QByteArray("Madrid").leftJustified(50, ' ')},
        {"nif en mayúsculas sin blancos", [](TBancoExport& e) { e.cCif = QStringLiteral("b 1234 5678"); }, false, 0, 14, 22,
         "B12345678"},
        {"nombre largo cortado", [](TBancoExport& e) { e.cNombre = QString(80, QLatin1Char('x')); }, false, 0, 78, 147,
         QByteArray(70, 'x')},
        {"otras letras con tilde se escriben en un byte", [](TBancoExport& e) { e.cProvincia = QStringLiteral("Lleidà"); },
         false, 0, 248, 253, QByteArray("Lleid\xE0", 6)},
        {"país", [](TBancoExport&) {}, false, 0, 288, 289, "ES"},
        {"bic y gastos compartidos", [](TBancoExport&) {}, false, 2, 95, 106, "3CAIXESBBXXX"},
        {"cuenta del beneficiario", [](TBancoExport&) {}, false, 2, 49, 83,
         QByteArray("AES9121000418450200051332").leftJustified(35, ' ')},
        {"referencia", [](TBancoExport&) {}, false, 2, 14, 48, QByteArray("7").leftJustified(35, ' ')},
    };
    for (const Caso& c : a) {
        SCOPED_TRACE(c.cNombre);
        TBancoExport e;
        e.cCif = QStringLiteral("B12345678");
        e.cNombre = QStringLiteral("Compañía Ibérica");
        e.cPostal = QStringLiteral("28001");
        e.cPoblacion = QStringLiteral("Madrid");
        e.cSufijo = QStringLiteral("000");
        e.cIban = QStringLiteral("ES76");
        e.cBanco = QStringLiteral("2100");
        e.cOficina = QStringLiteral("0001");
        e.cDC = QStringLiteral("23");
        e.cCuenta = QStringLiteral("0000000001");
        e.cReferencia = QStringLiteral("7");
        // A single transfer of 10 gives a file of 9 records.
        TBancoExportItem& it = e.AddItem();
        it.nImporte = 10;
        it.cIban = QStringLiteral("ES91");
        it.cBanco = QStringLiteral("2100");
        it.cOficina = QStringLiteral("0418");
        it.cDC = QStringLiteral("45");
        it.cCuenta = QStringLiteral("0200051332");
        it.cBic = QStringLiteral("CAIXESBBXXX");
        // The case's change is applied after the defaults, so it overrides them.
        c.bPrepara(e);
        const QString cFichero = oDir.filePath("caso.txt");
        ASSERT_TRUE(e.Norma34(cFichero, c.lDetalle)) << e.cError.toStdString();
        const QList<Registro> r = registros(cFichero);
        ASSERT_EQ(r.size(), 9);
        EXPECT_EQ(r[c.nRegistro].at(c.nDesde, c.nHasta), c.cEsperado);
    }
}

TEST(CTOB, QuitaSoloLasMarcasEspanolas)
{
    // CTOB strips only the accents of Spanish letters and keeps others such as à and ü. It stops
    // at an embedded NUL, and a null string stays null.
    const QList<QPair<QString, QString>> a = {
        {QStringLiteral("ÁÉÍÓÚÑÇáéíóúñç"), QStringLiteral("AEIOUNCaeiounc")},
        {QStringLiteral("Compañía Ibérica"), QStringLiteral("Compania Iberica")},
        {QStringLiteral("àèüÜ"), QStringLiteral("àèüÜ")},
        {QStringLiteral("Alfa") + QChar(0) + QStringLiteral("Beta"), QStringLiteral("Alfa")},
        {QString(), QString()},
    };
    for (const auto& p : a)
        EXPECT_EQ(CTOB(p.first), p.second) << p.first.toStdString();
}

// Refused before writing, naming the bill; an earlier file stays as it was.
TEST_F(Norma34, RechazosYFicheroAnteriorIntacto)
{
    TRemesa& oR = remesa();
    const QString cFichero = oDir.filePath("Remesa 7.txt");
    {
        // A file already at the target path, which every refusal must leave untouched.
        QFile f(cFichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    auto anterior = [&] {
        QFile f(cFichero);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    db().run("UPDATE Terceros SET BcoIban = '' WHERE Codigo = 4");
    // GetEfectos(true) reloads the bills so the database change is seen.
    oR.GetEfectos(true);
    EXPECT_FALSE(oR.ExportTransfer(cFichero, QDate(2025, 3, 5)));
    // The message names the beneficiary and the bill's concept.
    EXPECT_TRUE(oR.cError.startsWith(QStringLiteral("El beneficiario de la transferencia a "))) << oR.cError.toStdString();
    EXPECT_TRUE(oR.cError.contains(QStringLiteral("Fra. 77 limpieza marzo")));
    EXPECT_EQ(anterior(), "anterior");

    db().run("UPDATE Terceros SET BcoIban = 'ES60' WHERE Codigo = 4");
    // 1000000000 is 100000000000 in cents, 12 digits, one more than the 11-digit amount field
    // holds.
    db().run("UPDATE Apuntes SET Importe = 1000000000 WHERE Concepto = 'Fra. 77 limpieza marzo'");
    oR.GetEfectos(true);
    EXPECT_FALSE(oR.ExportTransfer(cFichero, QDate(2025, 3, 5)));
    EXPECT_TRUE(oR.cError.contains(QStringLiteral("no cabe en el fichero"))) << oR.cError.toStdString();
    EXPECT_EQ(anterior(), "anterior");

    // A folder that cannot be written: false and the creation message.
    const QString cMala = oDir.filePath("no/existe/Remesa 7.txt");
    db().run("UPDATE Apuntes SET Importe = 10 WHERE Concepto = 'Fra. 77 limpieza marzo'");
    oR.GetEfectos(true);
    EXPECT_FALSE(oR.ExportTransfer(cMala, QDate(2025, 3, 5)));
    EXPECT_EQ(oR.cError, QStringLiteral("Error de creación del fichero de exportación ") + cMala);
    EXPECT_FALSE(QFile::exists(cMala));
    // A valid export then replaces the earlier file with the full ten records.
    EXPECT_TRUE(oR.ExportTransfer(cFichero, QDate(2025, 3, 5)));
    EXPECT_EQ(anterior().size(), 10 * 602);
}

} // namespace
