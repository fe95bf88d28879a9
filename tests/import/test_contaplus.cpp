/*
 * Drives the ContaPlus journal importer against a fixture company and checks both the books it
 * writes and the states it leaves in the journal. The fixture's escribe writes a journal table,
 * abre opens an importer on it, and estados reads each line's state: 1 transferred, 0 still
 * waiting, negative discarded or left to retry. The usual order is abre, CheckValid, Importar,
 * End, then reset. Two tests stop an import midway, by throwing from the progress callback or by
 * killing a child run of this binary, and require a rerun to post each line once.
 */
#include "import/core/ContaPlusCuenta.h"
#include "tests/import/ContaPlusFixture.h"
#include "services/TSqliteContaServicios.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <csignal>

using namespace cp;

namespace {

// Stores a VAT conversion table in the company's ContaPlus settings, as the dialog does. Entries
// are split by ';' and hold a tax code, the rate, the surcharge, a 0/1 flag and the VAT account;
// the warning checked in ConversionSinCodigoSeAvisaUnaVezPorPasada quotes the rate, surcharge and
// account of such an entry, and End writes code 0 for a conversion with no code yet.
void conversion(const QString& cTexto)
{
    OSRV->ContaPlus().insert(QStringLiteral("Conversion"), cTexto);
}

int cuentaMensajes(const QStringList& a, const QString& cInicio)
{
    int n = 0;
    for (const QString& c : a)
        n += c.startsWith(cInicio) ? 1 : 0;
    return n;
}

// Thrown from the progress callback: the program stopping half-way.
struct TCorte {};

} // namespace

// Each case pairs a source code with the ten-digit result expected; an empty result means the code
// must be refused. From the table: eight digits "43000012" become "4300000012", seven digits
// "6291005" become "6290001005", twelve digits "430000000012" shrink to "4300000012", "4300" is
// filled on the right, ten digits pass unchanged, and a letter or thirteen digits give an empty
// string.
TEST_F(ContaPlusTest, ConvierteCodigosADiezDigitos)
{
    struct Caso {
        const char* cOrigen;
        const char* cEsperado;
    };
    const QList<Caso> aCasos = {
        {"43000012", "4300000012"},   {"47510003", "4751000003"},   {"6291005", "6290001005"},
        {"430000000012", "4300000012"}, {"4300", "4300000000"},     {"4300A12", ""},
        {"4300123456789", ""},        {"4301234567", "4301234567"},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cOrigen);
        QString cError;
        EXPECT_EQ(CONTAPLUSTRANSFORMCUENTA(QString::fromLatin1(c.cOrigen), &cError), QString::fromLatin1(c.cEsperado));
        // Refusal is signalled twice, by the empty result and by a message naming the code; an
        // accepted code must leave cError empty.
        if (*c.cEsperado == '\0')
            EXPECT_EQ(cError, QStringLiteral("Cuenta ") + QLatin1String(c.cOrigen) +
                                  QStringLiteral(" no convertible a 10 dígitos"));
        else
            EXPECT_TRUE(cError.isEmpty());
    }
}

// Entry by entry: 1 is four lines that balance after two, so it is cut into two entries; 2 is a
// lone all-zero line; 3 has a four-digit code; 4 an eleven-digit one; 5 a single unbalanced line,
// which earns two messages; 6 is dated in another year. Only the two halves of entry 1 pass, so
// nApuntes and nExport are 2, and five failing entries give six errors.
TEST_F(ContaPlusTest, CortaEnAsientosCuadradosYRechazaLosImposibles)
{
    escribe({
        // Balanced half-way: two entries.
        {1, "5720001", "Linea 1", 100, 0}, {1, "5700001", "Linea 2", 0, 100},
        {1, "5720001", "Linea 3", 50, 0},  {1, "5700001", "Linea 4", 0, 50},
        {2, "5720001", "Solo ceros", 0, 0},
        {3, "5720", "Pago", 10, 0},        {3, "5700001", "Pago", 0, 10},
        {4, "57200000001", "Cobro", 20, 0}, {4, "5700001", "Cobro", 0, 20},
        {5, "5720001", "Suelto", 30, 0},
        {6, "5720001", "Otro año", 5, 0, 0, 0, 0, "", QDate(2023, 5, 1)},
        {6, "5700001", "Otro año", 0, 5, 0, 0, 0, "", QDate(2023, 5, 1)},
    });
    auto oImp = abre();
    ASSERT_FALSE(oImp->IsError()) << oImp->aErrors.join("\n").toStdString();
    ASSERT_TRUE(oImp->CheckValid());
    EXPECT_EQ(oImp->nApuntes, 2);
    EXPECT_EQ(oImp->nExport, 2);
    EXPECT_TRUE(oImp->EsValido());
    const QStringList aEsperados = {
        "Debe y Haber cero y sólo tiene un registro en el asiento 2",
        "Cuenta 5720 con menos de 5 dígitos. Imposible traspasar en el asiento 3",
        "Cuenta 57200000001 con más de 10 dígitos. Utilice opción de auto-ajustado en el asiento 4",
        "Debe y Haber no suman lo mismo en el asiento 5",
        "Debe haber al menos dos registros en el asiento 5",
        "El año del apunte no coincide con el de la empresa. Es necesario cambiar la configuración. en el asiento 6",
    };
    EXPECT_EQ(oImp->aErrors, aEsperados);
    EXPECT_EQ(oImp->nErrors, 6);
    // Each line's state in the file: the two halves of entry 1 wait, the rest are discarded.
    oImp->End();
    oImp.reset();
    EXPECT_EQ(estados(), (QList<int>{0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1}));

    // Reducing long codes and allowing any date lets entries 4 and 6 through.
    oImp = abre();
    oImp->lReducirCta = true;
    oImp->lCheckAnyDate = true;
    // With both options, entry 4's code is cut to ten digits and entry 6 passes the check, so four
    // entries wait: the two halves of 1, then 4 and 6.
    ASSERT_TRUE(oImp->CheckValid());
    EXPECT_EQ(oImp->nApuntes, 4);
    // The re-check of the import counts the invalid entries again; entry 6,
    // of another year, is refused by the journal entry itself.
    EXPECT_FALSE(oImp->Importar());
    EXPECT_EQ(oImp->nImport, 3);
    EXPECT_TRUE(oImp->aErrors.contains(QStringLiteral("Fecha inválida: el año ha de ser igual o mayor que el de la empresa en el asiento 6")))
        << oImp->aErrors.join("\n").toStdString();
    EXPECT_EQ(cuenta("SELECT COUNT(DISTINCT Asiento) FROM Apuntes"), 3);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Cuenta = '5720000001'"), 3);
    // Though three lines use it, the account exists once in Cuentas, under the name the check
    // expects.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Cuentas WHERE Codigo = '5720000001' AND Nombre = 'Banco de la Rioja'"), 1);
    oImp->End();
    oImp.reset();
    // Entry 4's lines become 1 with the import; entry 6's become -2, not the -1 of entries
    // discarded at the check, since the journal entry refused them at posting.
    EXPECT_EQ(estados(), (QList<int>{1, 1, 1, 1, -1, -1, -1, 1, 1, -1, -2, -2}));
}

TEST_F(ContaPlusTest, FacturaEmitidaConDosTiposYDosCuentasDeIngreso)
{
    // Two output types: code 21 at 21 % on account 4770002100 and code 23 at 4 % on 4770000400, so
    // each VAT line of the entry finds its code.
    conversion(QStringLiteral("21,21.00, 0.00,0,4770002100;23, 4.00, 0.00,0,4770000400"));
    escribe({
        {10, "4300001", "Factura 1", 225, 0, 0, 0, 0, "F-1"},
        {10, "7000001", "Factura 1", 0, 100, 0, 0, 0, "F-1"},
        {10, "7050001", "Factura 1", 0, 100, 0, 0, 0, "F-1"},
        {10, "4770002100", "Factura 1", 0, 21, 100, 21, 0, "F-1"},
        {10, "4770000400", "Factura 1", 0, 4, 100, 4, 0, "F-1"},
    });
    auto oImp = abre();
    ASSERT_TRUE(oImp->CheckValid());
    EXPECT_EQ(oImp->nApuntes, 1) << oImp->aErrors.join("\n").toStdString();
    EXPECT_TRUE(oImp->TablaIvaCompleta());
    ASSERT_TRUE(oImp->Importar()) << oImp->aErrors.join("\n").toStdString();
    const auto a = db().queryArray("SELECT Tipo, NumDoc, CodIva1, Base1, Iva1, CodIva2, Base2, Iva2, TrasCta1, TrasImp1, "
                                   "TrasCta2, TrasImp2, Contado, FPagoID, Concepto FROM Facturas");
    ASSERT_EQ(a.size(), 1);
    // The customer's 225 debit is 100 + 100 from the two income accounts plus 21 and 4 of VAT:
    // Tipo R, each base and quota in its own slot, each income account in ten digits with its 100,
    // and Contado the full 225 in payment method 1.
    EXPECT_EQ(a[0], (QVariantList{"R", "F-1", 21, 100.0, 21.0, 23, 100.0, 4.0, "7000000001", 100.0, "7050000001", 100.0,
                                  225.0, 1, "Factura 1"}));
    // The customer came from the source's sub-account, with its tax id and address.
    const auto t = db().queryArray("SELECT Nombre, Cif, Cliente, CuentaCliente, Poblacion FROM Terceros WHERE Cif = 'B26000018'");
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0], (QVariantList{"Cliente Ñandú S.L.", "B26000018", 1, "4300000001", "Logroño"}));
}

// The supplier 4000001 is on the debit side, the reverse of a normal received invoice, so every
// amount comes out negative: base -100, quota -21, each expense account -50 and a total of -121.
TEST_F(ContaPlusTest, AbonoRecibidoConBasesNegativas)
{
    conversion(QStringLiteral("1,21.00, 0.00,0,4720002100"));
    escribe({
        {20, "4000001", "Abono A-3", 121, 0, 0, 0, 0, "A-3"},
        {20, "6000001", "Abono A-3", 0, 50, 0, 0, 0, "A-3"},
        {20, "6020001", "Abono A-3", 0, 50, 0, 0, 0, "A-3"},
        {20, "4720002100", "Abono A-3", 0, 21, 100, 21, 0, "A-3"},
    });
    auto oImp = abre();
    ASSERT_TRUE(oImp->CheckValid());
    ASSERT_TRUE(oImp->Importar()) << oImp->aErrors.join("\n").toStdString();
    const auto a = db().queryArray("SELECT Tipo, NumDoc, CodIva1, Base1, Iva1, TrasCta1, TrasImp1, TrasCta2, TrasImp2, "
                                   "Contado FROM Facturas");
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0], (QVariantList{"S", "A-3", 1, -100.0, -21.0, "6000000001", -50.0, "6020000001", -50.0, -121.0}));
}

// Both conversions carry flag 1. The entry posts 21 to 472 and 21 to 477, which cancel, so the
// received invoice keeps only the 472 code 10 with base 100 and no quota, no second type, and a
// total equal to the supplier's 100.
TEST_F(ContaPlusTest, AdquisicionIntracomunitariaEsRecibidaConSuLinea472)
{
    conversion(QStringLiteral("10,21.00, 0.00,1,4720002100;21,21.00, 0.00,1,4770002100"));
    escribe({
        {30, "6000001", "Intra 9", 100, 0, 0, 0, 0, "I-9"},
        {30, "4720002100", "Intra 9", 21, 0, 100, 21, 0, "I-9"},
        {30, "4770002100", "Intra 9", 0, 21, 100, 21, 0, "I-9"},
        {30, "4000002", "Intra 9", 0, 100, 0, 0, 0, "I-9"},
    });
    auto oImp = abre();
    ASSERT_TRUE(oImp->CheckValid());
    ASSERT_TRUE(oImp->Importar()) << oImp->aErrors.join("\n").toStdString();
    const auto a = db().queryArray("SELECT Tipo, CodIva1, Base1, Iva1, CodIva2, Base2, TrasCta1, Contado FROM Facturas");
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0], (QVariantList{"S", 10, 100.0, 0.0, 0, 0.0, "6000000001", 100.0}));
}

// No conversion is set, so invoices 40 and 41 both use a VAT account with no code. The warning
// names only entry 40 and appears once per CheckValid pass; the loop checks twice on one importer
// to show the message and counters start again each pass instead of piling up. A warning is not
// counted as an error and does not lower nApuntes.
TEST_F(ContaPlusTest, ConversionSinCodigoSeAvisaUnaVezPorPasada)
{
    escribe({
        {40, "4300001", "Factura 5", 121, 0, 0, 0, 0, "F-5"},
        {40, "7000001", "Factura 5", 0, 100, 0, 0, 0, "F-5"},
        {40, "4770002100", "Factura 5", 0, 21, 100, 21, 0, "F-5"},
        {41, "4300001", "Factura 6", 242, 0, 0, 0, 0, "F-6"},
        {41, "7000001", "Factura 6", 0, 200, 0, 0, 0, "F-6"},
        {41, "4770002100", "Factura 6", 0, 42, 200, 21, 0, "F-6"},
    });
    const QString cAviso = QStringLiteral("Debe establecer el código de Iva Repercutido para la conversión de Iva: "
                                          "21.00, Rec: 0.00, Cuenta: 4770002100 en el asiento 40");
    auto oImp = abre();
    for (int nPasada = 0; nPasada < 2; ++nPasada) {
        ASSERT_TRUE(oImp->CheckValid());
        EXPECT_EQ(oImp->aErrors, QStringList{cAviso});
        EXPECT_EQ(oImp->nWarnings, 1);
        EXPECT_EQ(oImp->nErrors, 0);
        EXPECT_EQ(oImp->nApuntes, 2);
    }
    EXPECT_FALSE(oImp->TablaIvaCompleta());
    // Importing without the code posts nothing and leaves the entries to retry.
    EXPECT_FALSE(oImp->Importar());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Facturas"), 0);
    oImp->End();
    // End saves the unknown conversion into the settings with code 0, the value the next step
    // replaces by hand.
    EXPECT_EQ(OSRV->ContaPlus().value("Conversion").toString(), QStringLiteral("0,21.00, 0.00,0,4770002100"));
    // Every line is -2: both entries are kept for a later retry instead of being discarded with
    // -1.
    EXPECT_EQ(estados(), (QList<int>{-2, -2, -2, -2, -2, -2}));

    // The code assigned (as the dialog does), the retry posts both.
    conversion(QStringLiteral("21,21.00, 0.00,0,4770002100"));
    oImp = abre();
    ASSERT_TRUE(oImp->CheckValid());
    EXPECT_EQ(oImp->nApuntes, 2);
    ASSERT_TRUE(oImp->Importar()) << oImp->aErrors.join("\n").toStdString();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Facturas"), 2);
}

// Both entries bill the same customer under number F-7; the later entry's invoice is saved as F-7'
// so the pair stays distinct, its base 50 against the first one's 100.
TEST_F(ContaPlusTest, NumeroRepetidoDelMismoClienteLlevaComilla)
{
    conversion(QStringLiteral("21,21.00, 0.00,0,4770002100"));
    escribe({
        {50, "4300001", "Venta", 121, 0, 0, 0, 0, "F-7"},
        {50, "7000001", "Venta", 0, 100, 0, 0, 0, "F-7"},
        {50, "4770002100", "Venta", 0, 21, 100, 21, 0, "F-7"},
        {51, "4300001", "Venta", 60.5, 0, 0, 0, 0, "F-7"},
        {51, "7000001", "Venta", 0, 50, 0, 0, 0, "F-7"},
        {51, "4770002100", "Venta", 0, 10.5, 50, 21, 0, "F-7"},
    });
    auto oImp = abre();
    ASSERT_TRUE(oImp->CheckValid());
    ASSERT_TRUE(oImp->Importar()) << oImp->aErrors.join("\n").toStdString();
    const auto a = db().queryArray("SELECT NumDoc, Base1 FROM Facturas ORDER BY Asiento");
    EXPECT_EQ(a, (QList<QVariantList>{{"F-7", 100.0}, {"F-7'", 50.0}}));
}

TEST_F(ContaPlusTest, TextoEnBlanco)
{
    escribe({{60, "5720001", "", 10, 0}, {60, "5700001", "Cobro", 0, 10}});
    auto oImp = abre();
    ASSERT_TRUE(oImp->CheckValid());
    // One message per blank line, both under entry 60. They do not raise nErrors, yet the entry is
    // held back, so nApuntes is 0.
    EXPECT_EQ(oImp->aErrors, (QStringList{"Descripción en blanco en el asiento 60", "Descripción en blanco en el asiento 60"}));
    EXPECT_EQ(oImp->nErrors, 0);
    EXPECT_EQ(oImp->nApuntes, 0);
    oImp->lCheckBlanco = false;
    // With lCheckBlanco off, a new check passes the entry and the blank description is posted as
    // the text "Concepto en blanco".
    ASSERT_TRUE(oImp->CheckValid());
    ASSERT_TRUE(oImp->Importar());
    const auto a = db().queryArray("SELECT Cuenta, Concepto, Tipo, Importe FROM Apuntes ORDER BY ID");
    EXPECT_EQ(a, (QList<QVariantList>{{"5720000001", "Concepto en blanco", "D", 10.0},
                                      {"5700000001", "Cobro", "H", 10.0}}));
}

TEST_F(ContaPlusTest, CorteAMitadYReanudacionSinDuplicados)
{
    escribe({
        {1, "5720001", "Uno", 10, 0}, {1, "5700001", "Uno", 0, 10},
        {2, "5720001", "Dos", 20, 0}, {2, "5700001", "Dos", 0, 20},
        {3, "5720001", "Tres", 30, 0}, {3, "5700001", "Tres", 0, 30},
    });
    auto oImp = abre();
    ASSERT_TRUE(oImp->CheckValid());
    // Throws once two entries are imported and progress has not reached its end, so the throw
    // leaves Importar mid-run and reaches EXPECT_THROW.
    oImp->OnProgress = [](TImportContaPlus* o, int nPos, int nMax) {
        if (o->nImport == 2 && nMax > 0 && nPos < nMax)
            throw TCorte();
    };
    // The entry counter is read before the import so that its return to this value can be checked
    // after the cut.
    const qint64 nContador = cuenta("SELECT AsientoID FROM Config");
    EXPECT_THROW(oImp->Importar(), TCorte);
    oImp.reset();
    // The import is one transaction: stopped half-way, the books are as
    // they were and every entry still waits in the journal.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Saldos"), 0);
    EXPECT_EQ(cuenta("SELECT AsientoID FROM Config"), nContador);
    EXPECT_EQ(estados(), (QList<int>{0, 0, 0, 0, 0, 0}));

    // A fresh importer sees all three entries waiting and posts them: the debits add to 10 + 20 +
    // 30 = 60, both in the lines and in Saldos for 5720000001.
    oImp = abre();
    ASSERT_TRUE(oImp->CheckValid());
    EXPECT_EQ(oImp->nApuntes, 3);
    ASSERT_TRUE(oImp->Importar());
    EXPECT_EQ(oImp->nImport, 3);
    EXPECT_EQ(cuenta("SELECT COUNT(DISTINCT Asiento) FROM Apuntes"), 3);
    EXPECT_EQ(cuenta("SELECT SUM(Importe) FROM Apuntes WHERE Tipo = 'D'"), 60);
    EXPECT_EQ(cuenta("SELECT SUM(Debe) FROM Saldos WHERE Cuenta = '5720000001'"), 60);

    // Run again: everything is transferred, nothing is posted twice.
    ASSERT_TRUE(oImp->CheckValid());
    EXPECT_EQ(oImp->nApuntes, 0);
    ASSERT_TRUE(oImp->Importar());
    EXPECT_EQ(oImp->nImport, 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes"), 6);
    oImp.reset();
    EXPECT_EQ(estados(), (QList<int>{1, 1, 1, 1, 1, 1}));
    oImp = abre();

    // Cleaning the states starts over: everything waits again.
    ASSERT_TRUE(oImp->LimpiaEstado());
    EXPECT_FALSE(oImp->EsValido());
    ASSERT_TRUE(oImp->CheckValid());
    EXPECT_EQ(oImp->nApuntes, 3);
}

// Entry 3 is discarded for its four-digit code; entry 4 passes. Descartados builds a fixed-width
// listing of the discarded entry only: a header with its number and date, a column ruler, one row
// per line with the code as written in the journal, the amount with a decimal comma, D or H, rates
// and a name, then two blank CRLF lines. It must not add to aErrors.
TEST_F(ContaPlusTest, ListadoDeDescartados)
{
    escribe({{3, "5720", "Pago", 10, 0}, {3, "5700001", "Pago", 0, 10}, {4, "5720001", "Bien", 1, 0},
             {4, "5700001", "Bien", 0, 1}});
    auto oImp = abre();
    ASSERT_TRUE(oImp->CheckValid());
    const QStringList aAntes = oImp->aErrors;
    const QString cEsperado = QStringLiteral(
        "Asiento: 3 de fecha: 15-03-2024\r\n"
        "Cuenta---- -------Importe D/H --Iva --Rec ---- Nombre------------------------ "
        "Concepto-----------------------------------------\r\n"
        "5720                10,00  D   0,00  0,00 CORTA                               Pago\r\n"
        "5700001             10,00  H   0,00  0,00 CAJA                                Pago\r\n"
        "\r\n\r\n");
    EXPECT_EQ(oImp->Descartados(), cEsperado);
    EXPECT_EQ(oImp->aErrors, aAntes);
}

// Ways a journal fails to open: no sub-account table beside it, a table lacking a required field,
// dates or a header that are damaged, and a journal already held by another importer.
TEST_F(ContaPlusTest, FicherosQueNoSirven)
{
    // No sub-account table beside the journal.
    TDbfEscritor oDia = diario();
    fila(oDia, {1, "5720001", "Uno", 10, 0});
    ASSERT_TRUE(oDia.Guarda(cDiario));
    {
        // The failure appears in the constructor: aErrors holds the message and the recording
        // presenter has shown it once.
        TImportContaPlus oImp(cDiario);
        const QString cMsg = QStringLiteral("No se encontró el fichero 'Subcta.dbf' o 'xSubCta.dbf', que debe de "
                                            "encontrarse en el mismo directorio.");
        EXPECT_EQ(oImp.aErrors, QStringList{cMsg});
        ASSERT_EQ(oMsg->aShown.size(), 1);
        EXPECT_EQ(oMsg->aShown[0].cText, cMsg);
    }
    // A journal without its state column.
    TDbfEscritor oSin(0x03, {{"ASIEN", 'N', 6, 0}, {"FECHA", 'D', 8, 0}, {"SUBCTA", 'C', 12, 0}, {"CONTRA", 'C', 12, 0},
                             {"CONCEPTO", 'C', 25, 0}, {"FACTURA", 'N', 8, 0}, {"IVA", 'N', 5, 2},
                             {"RECEQUIV", 'N', 5, 2}, {"DOCUMENTO", 'C', 10, 0}, {"ESTADO", 'C', 1, 0},
                             {"EURODEBE", 'N', 16, 2}, {"EUROHABER", 'N', 16, 2}, {"BASEEURO", 'N', 16, 2}});
    ASSERT_TRUE(oSin.Guarda(oDir.filePath("Diario2.dbf")));
    escribe({{1, "5720001", "Uno", 10, 0}});
    TImportContaPlus oImp(oDir.filePath("Diario2.dbf"));
    EXPECT_EQ(oImp.aErrors, QStringList{QStringLiteral("Fichero ") + oDir.filePath("Diario2.dbf") +
                                        QStringLiteral(" inválido. Falta el campo PTADEBE")});
    EXPECT_FALSE(oImp.CheckValid());
    // Messages of broken journals say what is broken, not that the
    // settings must change: a date the file does not hold as a date, and a
    // header whose field list lacks its end mark.
    escribe({{1, "5720001", "Uno", 10, 0, 0, 0, 0, "", QDate()}, {1, "5700001", "Uno", 0, 10, 0, 0, 0, "", QDate()}});
    {
        auto oFechas = abre();
        ASSERT_FALSE(oFechas->IsError()) << oFechas->aErrors.join("\n").toStdString();
        ASSERT_TRUE(oFechas->CheckValid());
        EXPECT_EQ(oFechas->nApuntes, 0);
        // Both lines carry a null date, yet one message, for record 1 in entry 1, covers the
        // entry, and nothing is left to post.
        EXPECT_EQ(oFechas->aErrors, QStringList{QStringLiteral("La fecha del registro 1 del diario no es una fecha válida: el "
                                                               "fichero está dañado o no es un diario de ContaPlus en el asiento 1")});
    }
    {
        QFile f(cDiario);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray a = f.readAll();
        // Bytes 8 and 9 of a dBase header hold its length, little-endian; the byte just before
        // that length ends the field list and must be 0x0D. Overwriting it with a space breaks the
        // header without changing its size.
        const int nCabecera = uchar(a[8]) | (uchar(a[9]) << 8);
        ASSERT_EQ(a[nCabecera - 1], '\x0D');
        a[nCabecera - 1] = ' ';
        f.seek(0);
        f.write(a);
    }
    {
        TImportContaPlus oSinFin(cDiario);
        EXPECT_TRUE(oSinFin.aErrors.join(QLatin1Char('\n'))
                        .contains(QStringLiteral(" no es una tabla dBase válida: la lista de campos de la cabecera no termina con "
                                                 "su marca de fin (0x0D).")))
            << oSinFin.aErrors.join(QLatin1Char('\n')).toStdString();
        // The broken header must not also produce the year-mismatch message.
        EXPECT_FALSE(oSinFin.aErrors.join(QLatin1Char('\n')).contains(QStringLiteral("El año del apunte")));
    }
    // The journal is written again whole, so the lock check starts from a sound file.
    escribe({{1, "5720001", "Uno", 10, 0}});
    // The journal is locked only while an importer has it open.
    auto oPrimero = abre();
    ASSERT_FALSE(oPrimero->IsError());
    // With oPrimero still open, a second importer gets exactly one error, saying the file is in
    // use.
    TImportContaPlus oSegundo(cDiario);
    ASSERT_EQ(oSegundo.aErrors.size(), 1);
    EXPECT_TRUE(oSegundo.aErrors[0].contains(QStringLiteral("está siendo utilizado por otro programa")));
}

namespace {

// The books as a text to compare whole: the lines, Saldos, the accounts,
// the counter and the lines the company knows it holds.
QString librosEnTexto(TMyDataSource& db)
{
    QString c;
    // Every query has an ORDER BY or returns one row, so the same books always give the same text.
    for (const char* cSql : {"SELECT Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe FROM Apuntes ORDER BY ID",
                             "SELECT Cuenta, Periodo, Mes, Diario, Debe, Haber FROM Saldos ORDER BY 1, 2, 3, 4",
                             "SELECT Codigo, Nombre FROM Cuentas ORDER BY 1", "SELECT AsientoID FROM Config",
                             "SELECT Registro, Huella, Asiento FROM ContaPlusImportados ORDER BY 1"}) {
        for (const QVariantList& r : db.queryArray(QString::fromLatin1(cSql))) {
            for (const QVariant& v : r)
                c += v.toString() + QLatin1Char('|');
            c += QLatin1Char('\n');
        }
    }
    return c;
}

} // namespace

// The child of the test below: imports the journal and dies (SIGKILL, as a
// crash or a power cut) at the step TABULON_CP_PASO names: right after the
// entries are committed, before the journal's marks are written
// ("confirmado"), or after the first mark of a line only ("marcado").
TEST(ContaPlusHijo, ImportaYMuereTrasConfirmar)
{
    // Only MuertaTrasConfirmarYRepetidaNoPasaNadaDosVeces sets this variable; in a normal run of
    // the suite this test skips.
    const QString cRaiz = QString::fromLocal8Bit(qgetenv("TABULON_CP_RAIZ"));
    if (cRaiz.isEmpty())
        GTEST_SKIP() << "sólo como proceso hijo de ContaPlusTest.*";
    TScopedRecordingPresenter oMsg;
    // The child opens the company root passed by the parent through its own services object, and
    // then the same Empresa.db.
    OSRV = new TSqliteContaServicios(QStringList{QStringLiteral("tabulon"), QStringLiteral("/D"), cRaiz});
    ASSERT_TRUE(OSRV->Conectar());
    ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Empresa.db"), false));
    TImportContaPlus oImp(QString::fromLocal8Bit(qgetenv("TABULON_CP_DIARIO")));
    oImp.nFPagoContado = QStringLiteral("1: Contado");
    oImp.nDiario = QStringLiteral("1");
    ASSERT_TRUE(oImp.CheckValid());
    // Static so the capture-less lambda given to bPaso can read it.
    static QString cMuere;
    cMuere = QString::fromLocal8Bit(qgetenv("TABULON_CP_PASO"));
    // bPaso is called with the name of each step; on the chosen one SIGKILL ends the process at
    // once, with no unwinding, destructors or further writes, as a crash would.
    oImp.bPaso = [](const QString& cPaso) {
        if (cPaso == cMuere)
            ::raise(SIGKILL);
    };
    oImp.Importar();
    // Reaching this line means Importar returned without passing the named step; the parent then
    // sees a normal exit and fails on CrashExit.
    FAIL() << "la importación no llegó a " << cMuere.toStdString();
}

// Killed between the commit of the entries and the journal's marks, or
// half-way through the marks (the first line of an entry marked, the others
// not), the import run again posts each line once: the books equal those
// of one clean run, whole, and every line of the journal ends marked.
TEST_F(ContaPlusTest, MuertaTrasConfirmarYRepetidaNoPasaNadaDosVeces)
{
    const QList<L> aLineas = {
        {1, "5720001", "Uno", 10, 0},  {1, "5700001", "Uno", 0, 10},  {2, "5720001", "Dos", 20.5, 0},
        {2, "5700001", "Dos", 0, 20.5}, {3, "6000001", "Tres", 30, 0}, {3, "5720001", "Tres", 0, 30},
    };
    escribe(aLineas);
    // The same journal and company, for the clean run and for each round.
    QTemporaryDir oRef;
    ASSERT_TRUE(QFile::copy(cDiario, oRef.filePath(QStringLiteral("Diario.dbf"))));
    ASSERT_TRUE(QFile::copy(oDir.filePath(QStringLiteral("Subcta.dbf")), oRef.filePath(QStringLiteral("Subcta.dbf"))));
    OSRV->CerrarEmpresa(false);
    // The company is closed before copying; Limpia.db is the company of the clean run, while
    // Inicial.db and Inicial.dbf are restored before each round.
    ASSERT_TRUE(QFile::copy(oCo.companyPath(), oCo.dataDir() + QStringLiteral("Limpia.db")));
    ASSERT_TRUE(QFile::copy(oCo.companyPath(), oRef.filePath(QStringLiteral("Inicial.db"))));
    ASSERT_TRUE(QFile::copy(cDiario, oRef.filePath(QStringLiteral("Inicial.dbf"))));

    ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Limpia.db"), false));
    TImportContaPlus oLimpia(oRef.filePath(QStringLiteral("Diario.dbf")));
    oLimpia.nFPagoContado = QStringLiteral("1: Contado");
    oLimpia.nDiario = QStringLiteral("1");
    ASSERT_TRUE(oLimpia.CheckValid());
    ASSERT_TRUE(oLimpia.Importar());
    EXPECT_EQ(oLimpia.nImport, 3);
    // The clean run's books as text, the reference every round must reproduce.
    const QString cLimpia = librosEnTexto(*OSRV->GetDSEmpresa());

    struct TMuerte {
        const char* cPaso;
        QList<int> aMarcas;  // the journal's states the kill leaves
    };
    // "confirmado" dies before any mark, so all six lines stay 0; "marcado" dies after the first
    // line of entry 1 gets its 1.
    for (const TMuerte& m : {TMuerte{"confirmado", {0, 0, 0, 0, 0, 0}}, TMuerte{"marcado", {1, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(m.cPaso);
        OSRV->CerrarEmpresa(false);
        // Each round starts from the same company and journal; the target is removed first because
        // QFile::copy does not overwrite.
        for (const auto& [cDe, cA] : {std::pair{oRef.filePath(QStringLiteral("Inicial.db")), oCo.companyPath()},
                                      std::pair{oRef.filePath(QStringLiteral("Inicial.dbf")), cDiario}}) {
            QFile::remove(cA);
            ASSERT_TRUE(QFile::copy(cDe, cA));
        }
        QProcess oHijo;
        QProcessEnvironment oEnv = QProcessEnvironment::systemEnvironment();
        oEnv.insert(QStringLiteral("TABULON_CP_RAIZ"), oCo.root());
        oEnv.insert(QStringLiteral("TABULON_CP_DIARIO"), cDiario);
        oEnv.insert(QStringLiteral("TABULON_CP_PASO"), QString::fromLatin1(m.cPaso));
        oEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        oHijo.setProcessEnvironment(oEnv);
        // Runs this same test binary again, filtered to the child test, with the environment
        // naming root, journal and step.
        oHijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ContaPlusHijo.ImportaYMuereTrasConfirmar")});
        ASSERT_TRUE(oHijo.waitForFinished(120000));
        // CrashExit shows the child died by the signal; on a normal exit its output is printed to
        // show why.
        ASSERT_EQ(oHijo.exitStatus(), QProcess::CrashExit) << oHijo.readAllStandardOutput().toStdString();
        ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Empresa.db"), false));
        // Posted, and the journal says at most the first line went.
        EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), 6);
        EXPECT_EQ(estados(), m.aMarcas);

        auto oImp = abre();
        ASSERT_TRUE(oImp->CheckValid());
        EXPECT_EQ(oImp->nApuntes, 0);
        ASSERT_TRUE(oImp->Importar());
        EXPECT_EQ(oImp->nImport, 0);
        oImp.reset();
        EXPECT_EQ(estados(), (QList<int>{1, 1, 1, 1, 1, 1}));
        // Books, counter and imported-lines table equal the clean run's, so the interrupted round
        // plus the rerun added nothing.
        EXPECT_EQ(librosEnTexto(db()).toStdString(), cLimpia.toStdString());
    }
}
