// The withholding register's logic and the texts of the VAT books: the
// page's rows and their write-back, the checks of a row typed by hand, the
// book's data with its codes bound, and the rates and key texts.
#include <gtest/gtest.h>

#include "invoices/libros/LibrosIva.h"
#include "invoices/libros/Retenciones.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"

namespace {

// There are three parties: 1 and 2 have key G with subkeys 01 and 02, and 3 has key Z. The six
// records are these: 10, 11 and 13 are type 1 in January, February and May; 12 is type 2; 14 names
// party 9, which does not exist; 15 belongs to the key-Z party.
class RetencionesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        db().run("INSERT INTO Terceros (Codigo, Nombre, Cif, Proveedor, ClaveIrpf, SubClaveIrpf) VALUES "
                 "(1, 'ASESORES REUNIDOS SL', 'B11111111', 1, 'G', '01'), (2, 'ANA PEREZ', '11111111H', 1, 'G', '02'),"
                 " (3, 'CLIENTE TRES', 'B33333333', 1, 'Z', '')");
        db().run("INSERT INTO Retenciones (Asiento, Tipo, Fecha, Sujeto, BaseIrpf, PorIrpf, CuotaIrpf) VALUES "
                 "(10, 1, '2024-01-15', 1, 1000, 15, 150), (11, 1, '2024-02-20', 2, 500, 7, 35),"
                 " (12, 2, '2024-02-21', 1, 800, 15, 120), (13, 1, '2024-05-02', 1, 300, 15, 45),"
                 " (14, 1, '2024-03-01', 9, 100, 15, 15), (15, 1, '2024-03-02', 3, 200, 15, 30)");
    }
    TMyDataSource& db() { return oCo.db(); }
    // Lists the Asiento column of every row in the dataset's own order. Comparing these lists
    // checks both which rows are present and their order.
    QStringList asientos(const vsql::AbstractDataset& d)
    {
        QStringList a;
        for (int i = 0; i < d.rowCount(); ++i)
            a << d.value(i, QStringLiteral("Asiento")).toString();
        return a;
    }
    TTestCompany oCo;
};

TEST_F(RetencionesTest, LaPaginaLeeUnTipoEntreFechasYSinTerceroNoMuestraLaFila)
{
    TRetencionesDataset d;
    d.SetDataSource(&db());
    d.nTipo = 1;
    d.dDesde = QDate(2024, 1, 1);
    d.dHasta = QDate(2024, 3, 31);
    // The page filters by type and date range but not by key, so entry 15 (key Z) appears
    // alongside 10 and 11.
    d.Open();
    // 14's third party does not exist; 12 is "a Cobrar"; 13 is in May.
    EXPECT_EQ(asientos(d), (QStringList{"10", "11", "15"}));
    // Nombre and ClaveIrpf come from the party row joined to each record.
    EXPECT_EQ(d.value(1, QStringLiteral("Nombre")).toString(), QStringLiteral("ANA PEREZ"));
    EXPECT_EQ(d.value(0, QStringLiteral("ClaveIrpf")).toString(), QStringLiteral("G"));
}

TEST_F(RetencionesTest, EditarYAnadirEscribenSoloLasColumnasDelRegistro)
{
    TRetencionesDataset d;
    d.SetDataSource(&db());
    d.dDesde = QDate(2024, 1, 1);
    d.dHasta = QDate(2024, 12, 31);
    d.Open();
    // Opened on the whole year with no type set, row 1 is entry 11, as the check below on Asiento
    // 11 shows.
    d.GoTo(1);
    ASSERT_TRUE(d.Edit());
    d.FieldPut(QStringLiteral("BASEIRPF"), 600.0);
    d.FieldPut(QStringLiteral("CUOTAIRPF"), 42.0);
    // NOMBRE belongs to the joined party, not the record, so Update must leave Terceros untouched.
    d.FieldPut(QStringLiteral("NOMBRE"), QStringLiteral("no es del registro"));
    d.Update();
    // The amounts are stored as reals, so the concatenation reads "600.0/42.0".
    EXPECT_EQ(db().scalar("SELECT BaseIrpf || '/' || CuotaIrpf FROM Retenciones WHERE Asiento = 11").toString(),
              QStringLiteral("600.0/42.0"));
    EXPECT_EQ(db().scalar("SELECT Nombre FROM Terceros WHERE Codigo = 2").toString(), QStringLiteral("ANA PEREZ"));
    d.Append();
    for (const auto& [c, v] : QList<QPair<QString, QVariant>>{{"ASIENTO", -1}, {"TIPO", 1}, {"FECHA", QDate(2024, 4, 1)},
                                                              {"SUJETO", 2}, {"BASEIRPF", 100.0}, {"PORIRPF", 15.0},
                                                              {"CUOTAIRPF", 15.0}})
        d.FieldPut(c, v);
    d.Update();
    EXPECT_EQ(db().scalar("SELECT Fecha || '/' || Sujeto FROM Retenciones WHERE Asiento = -1").toString(),
              QStringLiteral("2024-04-01/2"));
    // After Update the appended row is the current one and keeps the entry number -1 it was given.
    EXPECT_EQ(d.value(d.nRecNo(), QStringLiteral("Asiento")).toLongLong(), -1);
}

// Comprueba reports only the first failing check, in this order: date, party, base, percentage,
// quota. It names the field that failed. Each case fills in the field the previous case lacked so
// the next check surfaces, and a fully valid row gives an empty message and field.
TEST(RetencionesReglas, ComprobacionesEnOrdenYCuota)
{
    const QDate d(2024, 3, 1);
    struct Caso {
        QDate dFecha;
        qint64 nSujeto;
        double nBase, nPor, nCuota;
        const char* cMensaje;
        const char* cCampo;
    };
    const QList<Caso> aCasos = {
        {QDate(), 0, 0, 0, 0, "Fecha inválida", "FECHA"},     {d, 0, 0, 0, 0, "Sujeto inválido", "SUJETO"},
        {d, 1, 0, 0, 0, "Importe inválido", "BASEIRPF"},     {d, 1, 100, 0, 0, "Porcentaje inválido", "PORIRPF"},
        {d, 1, 100, 15, 0, "Cuota inválida", "CUOTAIRPF"},   {d, 1, 100, 15, 15, "", ""}};
    for (const Caso& c : aCasos) {
        const auto a = Retenciones::Comprueba(c.dFecha, c.nSujeto, c.nBase, c.nPor, c.nCuota);
        EXPECT_EQ(a.cMensaje, QString::fromUtf8(c.cMensaje));
        EXPECT_EQ(a.cCampo, QString::fromLatin1(c.cCampo));
    }
    // Cuota returns base × percentage / 100 rounded to the cent with halves going up. 333.33 × 15
    // / 100 = 49.9995 becomes 50.00, and 1234.5 × 7 / 100 = 86.415 becomes 86.42.
    EXPECT_DOUBLE_EQ(Retenciones::Cuota(333.33, 15), 50.0);   // 49.9995
    EXPECT_DOUBLE_EQ(Retenciones::Cuota(1234.5, 7), 86.42);   // 86.415
    const QStringList aClaves = Retenciones::Claves();
    EXPECT_EQ(aClaves.size(), 25);
    // The first key carries a trailing space and is compared as it stands.
    EXPECT_EQ(aClaves.first(), QStringLiteral("A "));
    EXPECT_FALSE(aClaves.contains(QStringLiteral("V")));
    EXPECT_EQ(aClaves.last(), QStringLiteral("Z"));
}

TEST_F(RetencionesTest, ElLibroLigaLosCodigosYRechazaLoQueNoEsNumero)
{
    TScopedRecordingPresenter oRec;
    Retenciones::TOpciones o;
    o.dDesde = QDate(2024, 1, 1);
    o.dHasta = QDate(2024, 12, 31);
    o.cTerIni = QStringLiteral("1 OR 1=1");
    // A party bound that is not a number stops Datos before any query. It returns nullptr and
    // shows one message.
    EXPECT_EQ(Retenciones::Datos(o), nullptr);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.first().cText, QStringLiteral("Código de tercero inválido"));

    // Key "Z" is out by default; the rows come by key, subkey, party, date.
    o.cTerIni.clear();
    auto d = Retenciones::Datos(o);
    ASSERT_NE(d, nullptr);
    // Entry 12 (type 2), 14 (no party) and 15 (key Z) are absent. Both G/01 rows of party 1 (10 in
    // January, 13 in May) come before 11, which is G/02.
    EXPECT_EQ(asientos(*d), (QStringList{"10", "13", "11"}));
    o.cTerIni = QStringLiteral("2");
    // The padded " 2 " is read as 2, so the range 2..2 keeps only entry 11.
    o.cTerFin = QStringLiteral(" 2 ");
    d = Retenciones::Datos(o);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(asientos(*d), (QStringList{"11"}));
    o.cTerIni.clear();
    o.cTerFin.clear();
    // With the key range reaching Z, entry 15 appears and sorts last, because Z comes after G.
    o.cClaveFin = QStringLiteral("Z");
    d = Retenciones::Datos(o);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(asientos(*d).last(), QStringLiteral("15"));
    EXPECT_EQ(Retenciones::Subtitulo(o), QStringLiteral("( Fechas: 01-01-2024 --  31-12-2024  #  Claves: A  -- Z  #  Sujetos: "
                                                        "Primero -- Último )"));
    // Still only the one message from the rejected code: none of the valid calls showed anything.
    EXPECT_EQ(oRec->aShown.size(), 1);
}

TEST_F(RetencionesTest, TasasDeLosTiposDeIvaYTextosDelResumen)
{
    const LibrosIva::TTiposIva t;
    // With the last argument true, code 21 adds its surcharge after " + ". Code 0 and the unknown
    // code 999 both give an empty text.
    EXPECT_EQ(t.Texto(21, true, QStringLiteral("ES"), true), QStringLiteral("21,00 + 5,20"));
    EXPECT_EQ(t.Texto(21, true, QStringLiteral("ES"), false), QStringLiteral("21,00"));
    EXPECT_EQ(t.Texto(0, true, QStringLiteral("ES"), false), QString());
    EXPECT_EQ(t.Texto(999, false, QStringLiteral("ES"), false), QString());
    // Key 5 sold to another country: the country's own rates when the type
    // lists it, else the type's.
    EXPECT_EQ(t.Texto(32, true, QStringLiteral("FR"), false), QStringLiteral("20,00"));
    EXPECT_EQ(t.Texto(32, true, QStringLiteral("US"), false), QStringLiteral("21,00"));
    EXPECT_EQ(t.Texto(32, false, QStringLiteral("FR"), false), QStringLiteral("21,00"));
    // A type without a surcharge never shows one.
    EXPECT_EQ(t.Texto(32, true, QStringLiteral("US"), true), QStringLiteral("21,00"));

    // Whole rates are right-aligned to two characters (" 4", " 0"). Fractional rates use a comma
    // and drop trailing zeros (5.2 becomes "5,2").
    const QList<QPair<double, QString>> aTasas = {{21, "21"}, {4, " 4"}, {0, " 0"}, {5.2, "5,2"}, {1.75, "1,75"}, {0.5, "0,5"}};
    for (const auto& [n, c] : aTasas)
        EXPECT_EQ(LibrosIva::TasaResumen(n), c) << n;
    EXPECT_EQ(LibrosIva::TextoTipoResumen(21, 2, 0, 21, 5.2, true), QStringLiteral("Cod: 21, Iva %: 21, Rec %: 5,2, 347: Sí"));
    // The entry with 5 as its third argument shows both rates as "variable", even though 21 is
    // passed as its VAT rate.
    EXPECT_EQ(LibrosIva::TextoTipoResumen(32, 2, 5, 21, 0, false),
              QStringLiteral("Cod: 32, Iva %: variable, Rec %: variable, 347: No"));
    const QStringList aClaves = OSRV->ArrayIvaClavesHacienda(QStringLiteral("S"));
    ASSERT_FALSE(aClaves.isEmpty());
    EXPECT_EQ(LibrosIva::TextoClaveHacienda(aClaves, 0), aClaves.first());
    // An index past the list's end gives the index followed by "No definida" instead of failing.
    EXPECT_EQ(LibrosIva::TextoClaveHacienda(aClaves, 99), QStringLiteral("99: No definida"));

    TOpcionesInformeIva o;
    o.dDesde = QDate(2024, 1, 1);
    o.dHasta = QDate(2024, 3, 31);
    // The default type names the range "Proveedores". Type 2 names it "Clientes", and the key
    // range is added only once its bounds are set.
    EXPECT_EQ(LibrosIva::Subtitulo(o), QStringLiteral("Fechas: 01-01-2024 -- 31-03-2024  #  Proveedores: Primero -- Último"));
    o.nClaveIni = 1;
    o.nClaveFin = 3;
    o.nTipo = 2;
    o.cTerIni = QStringLiteral("7");
    EXPECT_EQ(LibrosIva::Subtitulo(o),
              QStringLiteral("Fechas: 01-01-2024 -- 31-03-2024  #  Clientes: 7 -- Último # Clave Interna: 1 -- 3"));
}

} // namespace

// ---------------------------------------------------------------- rows of invoices

#include "tests/invoices/FacturaFixture.h"

namespace {

class RetencionFactura : public fac::FacturaTest {};

// A withholding row that belongs to an invoice can be edited through the register page without
// touching the invoice. Saving the invoice again writes its own figures back over that row.
TEST_F(RetencionFactura, EditarLaFilaDeUnaFacturaNoCambiaLaFacturaYGrabarlaLaReescribe)
{
    TFacturaContable f;
    recibida(f);
    f.nRetBase = 100;
    f.nRetPor = 15;
    f.nRetCuota = 15;
    f.nPago1 = 106;
    QString cMsg;
    ASSERT_TRUE(f.ValidaFactura(cMsg)) << cMsg.toStdString();
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
    TMyDataSource& db = oCo.db();
    // Lists the entry's lines as account:amount in ID order. The lines must read the same before
    // and after the page's edit.
    auto apuntes = [&] {
        return db.scalar("SELECT group_concat(Cuenta || ':' || printf('%.2f', Importe), ' ') FROM "
                         "(SELECT * FROM Apuntes WHERE Asiento = ? ORDER BY ID)", {f.nAsiento}).toString();
    };
    const QString cAntes = apuntes();
    const QString cFactura = db.scalar("SELECT Base1 || '/' || Iva1 FROM Facturas WHERE Asiento = ?", {f.nAsiento}).toString();

    TRetencionesDataset d;
    d.SetDataSource(&db);
    d.dDesde = QDate(2024, 1, 1);
    d.dHasta = QDate(2024, 12, 31);
    d.Open();
    ASSERT_EQ(d.rowCount(), 1);
    ASSERT_TRUE(d.Edit());
    d.FieldPut(QStringLiteral("BASEIRPF"), 200.0);
    d.FieldPut(QStringLiteral("CUOTAIRPF"), 30.0);
    d.Update();
    // The register edit moved neither the entry's lines nor the invoice's base and VAT.
    EXPECT_EQ(apuntes(), cAntes);
    EXPECT_EQ(db.scalar("SELECT Base1 || '/' || Iva1 FROM Facturas WHERE Asiento = ?", {f.nAsiento}).toString(), cFactura);

    TFacturaContable g(f.nAsiento);
    ASSERT_FALSE(g.lError);
    g.nRetBase = 100;
    g.nRetCuota = 15;
    ASSERT_TRUE(g.GrabarFactura()) << g.cError.toStdString();
    // Re-saving the invoice with 100/15 replaced the page's 200/30 in the register.
    EXPECT_EQ(db.scalar("SELECT printf('%.2f/%.2f', BaseIrpf, CuotaIrpf) FROM Retenciones WHERE Asiento = ?", {f.nAsiento})
                  .toString(),
              QStringLiteral("100.00/15.00"));
}

} // namespace
