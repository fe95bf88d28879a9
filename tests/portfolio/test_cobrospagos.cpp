// The portfolio page and its dialogs: totals, colours and state lists as
// tables, the bulk creation, splitting and merging of bills on a small
// company, and the listing read back from its PDF and spreadsheet.
#include "CarteraFixture.h"
#include "components/TVlmControls.h"
#include "platform/sql/MemDataset.h"
#include "portfolio/Cartera.h"
#include "portfolio/CarteraDesdoblar.h"
#include "portfolio/CarteraListado.h"
#include "portfolio/CarteraPagina.h"
#include "portfolio/TEfecto.h"
#include "portfolio/dialogs/TFldCobrosPagos.h"
#include "portfolio/dialogs/TFrmCarteraEdit.h"
#include "portfolio/dialogs/TFrmCarteraFusion.h"
#include "portfolio/dialogs/TFrmCarteraNewEstado.h"
#include "portfolio/dialogs/TFrmCarteraPrint.h"
#include "portfolio/dialogs/TFrmDesdoblarVto.h"
#include "portfolio/dialogs/TFrmEfectosAsignar.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TFrmMainLink.h"
#include "shell/TReport.h"
#include "tests/support/MainSoloLectura.h"
#include "tests/support/PaginaPrueba.h"

#include <QDoubleSpinBox>
#include <QListWidget>
#include <QProcess>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// googletest looks for a PrintTo overload when it prints a value in a failure message; this one
// prints a QString as quoted text instead of raw bytes.
inline void PrintTo(const QString& c, std::ostream* os)
{
    *os << '"' << c.toStdString() << '"';
}

using namespace cart;

namespace {

// A fixed "today", passed as the reference date to CalculaTotales and ColorVencimiento, so "due in
// 5 days" and "overdue" in the cases below do not depend on the day the tests run.
const QDate kHoy(2024, 6, 10);

// Rows as the page holds them: amount, due date, payment date, reconciled.
vsql::MemDataset filas(const QList<QVariantList>& a)
{
    // Dates are held as 10-character text (yyyy-MM-dd), the same form the rows below use. IMPORTE
    // keeps two decimals. ID is filled in by the loop, so callers give only the other four
    // columns.
    vsql::MemDataset o({{"ID", 'N', 10, 0}, {"IMPORTE", 'N', 13, 2}, {"FECVENCIM", 'C', 10, 0}, {"FECPAGO", 'C', 10, 0},
                        {"PUNTEO", 'N', 1, 0}});
    int n = 0;
    // The row is taken by value, so prepending the ID does not change the caller's list; IDs start
    // at 1 and follow the order given.
    for (QVariantList r : a) {
        r.prepend(++n);
        o.appendRow(r);
    }
    return o;
}

// Each option sums a different subset of the six rows. Option 1 takes the four rows with neither
// payment date nor reconciled mark: 100 + 200.10 + 300 + 7 = 607.10. Option 2 keeps those due
// within 30 days, overdue included: 100 + 200.10. Option 3 keeps only the overdue 200.10. Option 4
// keeps the paid 50.25. Option 5 takes all six rows, 667.35. The undated 7.0 counts in option 1
// but in neither date window.
TEST(CarteraPagina, TotalesPorOpcion)
{
    const vsql::MemDataset o = filas({
        {100.0, "2024-06-15", QVariant(), 0},     // pending, due in 5 days
        {200.10, "2024-06-01", QVariant(), 0},    // pending, overdue
        {300.0, "2024-09-01", QVariant(), 0},     // pending, due later
        {50.25, "2024-05-01", "2024-05-03", 1},   // paid
        {7.0, QVariant(), QVariant(), 0},         // no due date (no payment method)
        {10.0, "2024-06-01", QVariant(), 1},      // reconciled without date: not pending
    });
    const QList<int> aTodas{0, 1, 2, 3, 4, 5};
    struct Caso {
        int nOpcion;
        double nTotal;
        const char* cCuenta;
    };
    for (const Caso& c : {Caso{1, 607.10, "(4/6)"}, Caso{2, 300.10, "(2/6)"}, Caso{3, 200.10, "(1/6)"},
                          Caso{4, 50.25, "(1/6)"}, Caso{5, 667.35, "(6/6)"}}) {
        const CarteraPagina::TTotales t = CarteraPagina::CalculaTotales(o, aTodas, c.nOpcion, kHoy);
        EXPECT_TRUE(Importes::Iguales(t.nTotal, c.nTotal)) << c.nOpcion << ' ' << t.nTotal;
        EXPECT_EQ(t.Cuenta(), QString::fromLatin1(c.cCuenta)) << c.nOpcion;
    }
    // Only the listed row indexes are summed, and the count's denominator is the list's size, not
    // the dataset's: rows 0 and 3 give 100 + 50.25 = 150.25 as "(2/2)".
    const CarteraPagina::TTotales t = CarteraPagina::CalculaTotales(o, {0, 3}, 5, kHoy);
    EXPECT_EQ(t.Cuenta(), QStringLiteral("(2/2)"));
    EXPECT_TRUE(Importes::Iguales(t.nTotal, 150.25));
    // The label list is zero-based while options start at 1, so at(1) is option 2's 30-day label.
    // The argument picks the wording: 2 gives the payables text, 1 the receivables text
    // ("Cobrado").
    EXPECT_EQ(CarteraPagina::OpcionesTotales(2).at(1), QStringLiteral("A pagar en próximos 30 días"));
    EXPECT_EQ(CarteraPagina::OpcionesTotales(1).at(3), QStringLiteral("Cobrado"));
}

// Each case is checked in both variants: the last argument false gives the first expected value,
// true the second. An unpaid bill due in 10 days and an overdue unpaid one get different colours.
// A bill paid today is coloured by its payment, not by its past due date. A bill due in 40 days,
// or one with no due date, gets -1 in both variants.
TEST(CarteraPagina, ColoresDeVencimiento)
{
    struct Caso {
        QDate dVto, dPago;
        qint64 nClaro, nOscuro;
    };
    for (const Caso& c : {Caso{kHoy.addDays(10), {}, 16777184, 8388608}, Caso{kHoy.addDays(-1), {}, 12695295, 128},
                          Caso{kHoy.addDays(-1), kHoy, 16777215, 0}, Caso{kHoy.addDays(40), {}, -1, -1},
                          Caso{{}, {}, -1, -1}}) {
        EXPECT_EQ(CarteraPagina::ColorVencimiento(c.dVto, c.dPago, kHoy, false), c.nClaro) << c.dVto.toString().toStdString();
        EXPECT_EQ(CarteraPagina::ColorVencimiento(c.dVto, c.dPago, kHoy, true), c.nOscuro) << c.dVto.toString().toStdString();
    }
    EXPECT_EQ(CarteraPagina::ColorTextoVencimiento(true), 16777215);
    const QStringList a{QStringLiteral("Sin asignar"), QStringLiteral("Por gestionar")};
    // The second argument indexes the state names. A null third argument yields "No procede"
    // whatever the index. An index past the list's end yields an empty string rather than an
    // error.
    EXPECT_EQ(CarteraPagina::NombreEstado(a, 1, 7), QStringLiteral("Por gestionar"));
    EXPECT_EQ(CarteraPagina::NombreEstado(a, 1, QVariant()), QStringLiteral("No procede"));
    EXPECT_EQ(CarteraPagina::NombreEstado(a, 5, 7), QString());
    // A bill in a remittance says which: no new remittance can take it.
    EXPECT_EQ(CarteraPagina::NombreEstado(a, 0, 3, 2), QStringLiteral("Sin asignar (remesa 2)"));
    EXPECT_EQ(CarteraPagina::NombreEstado(a, 0, 3, QVariant()), QStringLiteral("Sin asignar"));
}

// Each case maps (type, current state, is a bill, is drawn) to the states that may follow. From
// state 0, a drawn bill is offered 2 and a plain one 1. Something that is not a bill gets only 7
// and 8. Type 2 lacks 8 in both of its cases. Type 0, and current state 7, get an empty list.
TEST(CarteraPagina, EstadosPosibles)
{
    struct Caso {
        int nTipo, nOld;
        bool lEfecto, lGirado;
        QList<int> aEstados;
    };
    for (const Caso& c : {Caso{1, 0, true, true, {2, 7, 8}}, Caso{1, 0, true, false, {1, 7, 8}}, Caso{2, 4, true, false, {7}},
                          Caso{1, 0, false, false, {7, 8}}, Caso{1, 2, true, true, {3, 7, 8}}, Caso{1, 5, true, false, {6, 7, 8}},
                          Caso{2, 0, true, false, {1, 7}}, Caso{1, 7, true, false, {}}, Caso{0, 0, true, false, {}}})
        EXPECT_EQ(CarteraPagina::EstadosPosibles(c.nTipo, c.nOld, c.lEfecto, c.lGirado), c.aEstados)
            << c.nTipo << ' ' << c.nOld << ' ' << c.lEfecto << c.lGirado;
}

// The third argument is added to each marked index to form its ID. Marks at 0 and 2 with offset 1
// give {1, 3}; a mark at 1 with offset 0 gives {1}. The text joins the marked names with ", ".
TEST(CarteraListado, FiltrosYTitulos)
{
    const QStringList a{QStringLiteral("Efectivo"), QStringLiteral("Recibo"), QStringLiteral("Letra")};
    EXPECT_EQ(CarteraListado::Filtro(a, {true, false, true}, 1).cTexto, QStringLiteral("Efectivo, Letra"));
    EXPECT_EQ(CarteraListado::Filtro(a, {true, false, true}, 1).aIds, (QList<int>{1, 3}));
    EXPECT_EQ(CarteraListado::Filtro(a, {false, true, false}, 0).aIds, (QList<int>{1}));
    for (const QList<bool>& m : {QList<bool>{true, true, true}, QList<bool>{false, false, false}}) {
        EXPECT_EQ(CarteraListado::Filtro(a, m, 1).cTexto, QStringLiteral("todos"));
        EXPECT_TRUE(CarteraListado::Filtro(a, m, 1).aIds.isEmpty());
    }
    // Options for a receivables listing with financial items, no type marked, no due-date filter,
    // a whole-year invoice range and held-back bills only. CodigoTipo folds nTipo and lFinancieras
    // into the single code 3.
    TOpcionesCartera o;
    o.nTipo = 1;
    o.lFinancieras = true;
    o.aTiposNombres = a;
    o.aTiposMarcados = {false, false, false};
    o.lFiltrarVto = false;
    o.dDesde = QDate(2024, 1, 1);
    o.dHasta = QDate(2024, 12, 31);
    o.lSoloRetenidos = true;
    EXPECT_EQ(CarteraListado::CodigoTipo(o), 3);
    const QStringList t = CarteraListado::Titulos(o);
    ASSERT_EQ(t.size(), 6);
    EXPECT_EQ(t.at(0), QString());
    EXPECT_EQ(t.at(1), QStringLiteral("*** CARTERA DE EFECTOS A COBRAR ***"));
    EXPECT_EQ(t.at(3), QStringLiteral("Vencimiento: cualquiera # Fecha factura: 01-01-2024--31-12-2024 (sólo retenidos)"));
    EXPECT_EQ(t.at(4), QStringLiteral("EFECTOS: todos"));
    // With the payables side, a due-date filter and paid bills included, the headline switches
    // wording, the due range replaces "cualquiera", and both qualifiers are joined in one suffix.
    o.nTipo = 2;
    o.lPagados = true;
    o.lFiltrarVto = true;
    o.dVtoDesde = QDate(2024, 1, 1);
    o.dVtoHasta = QDate(2024, 3, 31);
    EXPECT_EQ(CarteraListado::Titulos(o).at(1), QStringLiteral("*** CARTERA DE EFECTOS A PAGAR ***"));
    EXPECT_TRUE(CarteraListado::Titulos(o).at(3).startsWith(QStringLiteral("Vencimiento: 01-01-2024--31-03-2024 #")));
    EXPECT_TRUE(CarteraListado::Titulos(o).at(3).endsWith(QStringLiteral(" (sólo retenidos e incluidos pagados)")));
}

// Fixture for the tests below that write to the company's database: it adds portfolio setup to
// CarteraTest and helpers to create and read back bills.
class CobrosPagos : public CarteraTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the company database exists before it is changed.
        CarteraTest::SetUp();
        // A user with rights, and the bank's VAT type that collections through the bank need.
        OSRV->SetUserRights(false, false, false);
        RegistraCartera();
        // The settings record is cached, so it is reloaded after the UPDATE; without the Load the
        // page would still see the old value.
        db().run("UPDATE Config SET TipIvaBco = 1");
        OSRV->oRSConfig()->Load();
    }
    // A returned bill (state 6) of the customer.
    qint64 devuelto(double n)
    {
        // Creates the customer's bill and moves it through states 1, 4 and 6, each call naming the
        // state it leaves and a later date than the last. FusionDesdeElDialogo needs two such
        // bills.
        const qint64 nId = efecto(kCliente, n, QDate(2024, 3, 1), QDate(2024, 4, 1), 7, 15);
        TEfecto oEf(nId);
        EXPECT_TRUE(oEf.NuevoEstado(1, 0, QDate(2024, 4, 2)));
        EXPECT_TRUE(oEf.NuevoEstado(4, 1, QDate(2024, 5, 1)));
        EXPECT_TRUE(oEf.NuevoEstado(6, 4, QDate(2024, 5, 20)));
        return nId;
    }
    int estado(qint64 nId) { return int(cuenta("SELECT EstadoID FROM Apuntes WHERE ID = ?", {nId})); }
    // Builds the split origin from the page's own receivables dataset, the same row form the page
    // passes on, by scanning it for the ID. A missing row records a failure and returns a default
    // origin.
    TVtoOrigen origen(qint64 nId)
    {
        vsql::MemDataset o;
        OSRV->DatasetCartera(o, 1);
        for (int r = 0; r < o.rowCount(); ++r)
            if (o.value(r, QStringLiteral("ID")).toLongLong() == nId)
                return TVtoOrigen::DeFila(o, r);
        ADD_FAILURE() << "no row " << nId;
        return {};
    }
    QList<QVariantList> nuevas(qint64 nAsiento)
    {
        // Columns come back in this order, and the split test reads them by position: 0 concept, 1
        // side, 2 amount, 3 due date, 4 method, 5 reconciled, 6 payment date.
        return db().queryArray("SELECT Concepto, Tipo, Importe, FecVencim, FPagoID, Punteo, FecPago FROM Apuntes WHERE "
                               "Asiento = ? ORDER BY ID",
                               {nAsiento});
    }
};

// Drawn bill -> Por aceptar with 4316 debited; plain commercial bill ->
// Por gestionar; held back, non-commercial or already assigned: left alone.
TEST_F(CobrosPagos, CreacionDeEfectosEnBloque)
{
    // Four receivables bills with methods 12, 7, 7 and 2. Only the first two are expected to be
    // assigned: the third is held back just below, and the fourth's method is not taken.
    const qint64 nGirado = efecto(kCliente, 120, QDate(2024, 3, 1), QDate(2024, 4, 1), 12, 15);
    const qint64 nRecibo = efecto(kCliente, 80, QDate(2024, 3, 2), QDate(2024, 4, 2), 7, 15);
    const qint64 nRetenido = efecto(kCliente, 50, QDate(2024, 3, 3), QDate(2024, 4, 3), 7, 15);
    const qint64 nTransf = efecto(kCliente, 40, QDate(2024, 3, 4), QDate(2024, 4, 4), 2, 15);
    db().run("UPDATE Apuntes SET Retenido = 1 WHERE ID = ?", {nRetenido});
    QList<int> aAvance;
    const CarteraPagina::TAsignacion o = CarteraPagina::AsignaEfectos(
        1, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2024, 5, 5),
        [&](int n, int) { aAvance << n; });
    EXPECT_EQ(o.nAsignados, 2);
    EXPECT_FALSE(o.lError);
    EXPECT_EQ(o.Mensaje(), QStringLiteral("Asignación realiza con éxito. Se han asignado un total de 2 efectos."));
    EXPECT_EQ(aAvance, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(estado(nGirado), 2);
    EXPECT_EQ(estado(nRecibo), 1);
    EXPECT_EQ(estado(nRetenido), 0);
    EXPECT_EQ(estado(nTransf), 0);
    // The drawn bill's state row records the entry it generated; that entry must debit a 4316
    // account and credit the customer by the bill's 120.
    const qint64 nAsi = cuenta("SELECT AsientoGen FROM Efectos WHERE ApunteID = ?", {nGirado});
    const QList<Linea> a = lineas(nAsi);
    ASSERT_EQ(a.size(), 2);
    EXPECT_TRUE(a.at(0).cCuenta.startsWith(QLatin1String("4316")) && a.at(0).cTipo == QLatin1String("D")) << a.at(0);
    EXPECT_EQ(a.at(1), (Linea{kCliente, QStringLiteral("H"), 120}));
    saldosCuadran();
    // Nothing left: the closing message of an empty run.
    const CarteraPagina::TAsignacion o2 =
        CarteraPagina::AsignaEfectos(1, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31), kHoy);
    EXPECT_EQ(o2.Mensaje(), QStringLiteral("No se pudo asignar ningún efecto."));
    // Mensaje depends only on the count and the error flag, so it is checked here on a hand-built
    // value for the case with errors.
    EXPECT_EQ((CarteraPagina::TAsignacion{3, true}).Mensaje(),
              QStringLiteral("Se han asignado un total de 3 efectos. Pero se han producido errores en el proceso."));
}

// A click on the window's background runs nothing; "&Aceptar" runs it once.
TEST_F(CobrosPagos, CreacionSoloConElBoton)
{
    const qint64 nRecibo = efecto(kCliente, 80, QDate(2024, 3, 2), QDate(2024, 4, 2), 7, 15);
    TPagina<TFldCobrosPagos> oPag;
    TFrmEfectosAsignar oFrm(oPag.p);
    oFrm.oDtOpIni->setDate(QDate(2024, 1, 1));
    oFrm.oDtOpFin->setDate(QDate(2024, 12, 31));
    oFrm.oDtVtoIni->setDate(QDate(2024, 1, 1));
    oFrm.oDtVtoFin->setDate(QDate(2024, 12, 31));
    // A zero-delay timer fires only after ShowModal has started its event loop, so these clicks
    // reach the dialog while it is shown. The first, on the background, must leave the bill at
    // state 0 and the dialog open.
    QTimer::singleShot(0, &oFrm, [&] {
        QTest::mouseClick(&oFrm, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(estado(nRecibo), 0);
        EXPECT_TRUE(oFrm.isVisible());
        QTest::mouseClick(oFrm.oBtnOk, Qt::LeftButton);
    });
    // ShowModal returns 1 only after the OK click has run the assignment, which then shows its
    // message once.
    EXPECT_EQ(oFrm.ShowModal(), 1);
    EXPECT_EQ(estado(nRecibo), 1);
    ASSERT_FALSE(oMsgs->aShown.isEmpty());
    EXPECT_EQ(oMsgs->aShown.last().cText, QStringLiteral("Asignación realiza con éxito. Se han asignado un total de 1 efectos."));
}

// The page lists a line without payment method as "No procede", totals
// follow the selection, "Aceptar el efecto" moves 4316 to 4310 and holding
// back toggles the flag.
TEST_F(CobrosPagos, PaginaFilasTotalesYAcciones)
{
    // A bill with method 0 and no due date. It is listed only once the due-date filter is switched
    // off, and its state column reads "No procede".
    const qint64 nSinForma = efecto(kCliente, 30, QDate(2024, 2, 1), QDate(), 0, 15);
    const qint64 nGirado = efecto(kCliente, 120, QDate(2024, 3, 1), QDate(2024, 4, 1), 12, 15);
    efecto(kCliente, 70, QDate(2024, 3, 5), QDate(2024, 5, 1), 7, 15);
    // Set to state 2 before the page opens, so its row loads as "Por aceptar" and can be accepted
    // below.
    TEfecto(nGirado).NuevoEstado(2, 0, QDate(2024, 3, 10));
    TPagina<TFldCobrosPagos> oPag;
    TFldCobrosPagos* p = oPag.p;
    EXPECT_EQ(p->cCaption(), QStringLiteral("Cartera"));
    EXPECT_EQ(p->nHelpId, 2040);
    p->oChkFecVencim->setChecked(false);  // the line without due date too
    ASSERT_EQ(p->oRSBrw->rowCount(), 3);
    QAbstractItemModel* m = p->oBrowse->model();
    EXPECT_EQ(m->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Estado"));
    EXPECT_EQ(m->index(0, 6).data().toString(), QStringLiteral("No procede"));
    EXPECT_EQ(m->index(1, 6).data().toString(), QStringLiteral("Por aceptar"));
    // Amounts show with a comma and two decimals, dates as dd-MM-yyyy. Columns 6, 9 and 1 are
    // state, amount and due date. The first total is 30 + 120 + 70 = 220.
    EXPECT_EQ(m->index(1, 9).data().toString(), QStringLiteral("120,00"));
    EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("01-04-2024"));
    EXPECT_EQ(p->oLblCuenta->text(), QStringLiteral("(3/3)"));
    EXPECT_TRUE(Importes::Iguales(p->oEdTotal->Value().toDouble(), 220));
    // The filter row's end recomputes the totals over the rows it leaves.
    p->SetFilterBar(true);
    // Filtering the amount column to "120" leaves one row, and the totals follow the filtered
    // rows.
    p->FiltraColumna(9, QStringLiteral("120"));
    EXPECT_EQ(p->oLblCuenta->text(), QStringLiteral("(1/1)"));
    EXPECT_TRUE(Importes::Iguales(p->oEdTotal->Value().toDouble(), 120));
    p->QuitaFiltros();
    p->SetFilterBar(false);
    EXPECT_EQ(p->oLblCuenta->text(), QStringLiteral("(3/3)"));
    // With one row selected the totals still cover every row; only a selection of two or more rows
    // narrows them. Rows 0 and 2 give 30 + 70 = 100.
    p->oBrowse->selectRow(0);
    EXPECT_EQ(p->oLblCuenta->text(), QStringLiteral("(3/3)"));  // one row selected: all rows count
    p->oBrowse->selectionModel()->select(m->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(p->oLblCuenta->text(), QStringLiteral("(2/2)"));
    EXPECT_TRUE(Importes::Iguales(p->oEdTotal->Value().toDouble(), 100));
    // Combo index 4 is option 5, so the index is one less than the option number given to
    // CalculaTotales.
    p->oCboTotales->setCurrentIndex(4);
    EXPECT_EQ(p->oCboTotales->currentText(), QStringLiteral("Importe total"));

    // The drawn bill in state 2 can be accepted but not collected directly. The queued "yes"
    // answers Aceptar's confirmation; without it the state would not change.
    p->oBrowse->setCurrentIndex(m->index(1, 0));
    EXPECT_TRUE(p->lItemAceptar);
    EXPECT_FALSE(p->lItemDirecto);
    oMsgs->answer(VLM_SI);
    p->Aceptar();
    EXPECT_EQ(oMsgs->aShown.last().cText,
              QStringLiteral("Este proceso cambiar el estado del efecto a Aceptado.\r\n\r\n¿Desea continuar?"));
    EXPECT_EQ(estado(nGirado), 3) << oMsgs->aShown.last().cTitle.toStdString() << oMsgs->aShown.last().cText.toStdString();
    EXPECT_EQ(m->index(1, 6).data().toString(), QStringLiteral("Aceptado"));
    EXPECT_FALSE(p->lItemAceptar);
    // The acceptance entry is found by its new state 3. It reverses the assignment: debit 4310,
    // credit 4316.
    const qint64 nAsi = cuenta("SELECT AsientoGen FROM Efectos WHERE ApunteID = ? AND NewEstadoID = 3", {nGirado});
    const QList<Linea> a = lineas(nAsi);
    ASSERT_EQ(a.size(), 2);
    EXPECT_TRUE(a.at(0).cCuenta.startsWith(QLatin1String("4310")) && a.at(0).cTipo == QLatin1String("D")) << a.at(0);
    EXPECT_TRUE(a.at(1).cCuenta.startsWith(QLatin1String("4316")) && a.at(1).cTipo == QLatin1String("H")) << a.at(1);

    p->oBrowse->setCurrentIndex(m->index(0, 0));
    // Retener acts on the current row and updates both the database and the page's dataset, so the
    // page needs no reload to show the flag.
    p->Retener();
    EXPECT_EQ(cuenta("SELECT Retenido FROM Apuntes WHERE ID = ?", {nSinForma}), 1);
    EXPECT_EQ(p->oRSBrw->value(0, QStringLiteral("RETENIDO")).toInt(), 1);

    // Quick reconciliation of two rows, then cleared with an empty date.
    p->oBrowse->selectAll();
    QDate dRespuesta(2024, 6, 1);
    // This hook replaces the date prompt. dRespuesta is captured by reference, so the second
    // EstadoConciliado call below sees the cleared date.
    p->bPideFechaPago = [&](QWidget*, QDate& d) {
        d = dRespuesta;
        return true;
    };
    p->EstadoConciliado();
    // All three selected rows get the payment date and the reconciled mark in one call.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE FecPago = '2024-06-01' AND Punteo = 1 AND Cuenta = ?", {kCliente}), 3);
    dRespuesta = QDate();
    // An empty date from the prompt clears both payment date and reconciled mark on every selected
    // row instead of setting them.
    p->EstadoConciliado();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE (FecPago IS NOT NULL OR Punteo <> 0) AND Cuenta = ?", {kCliente}), 0);
    EXPECT_EQ(p->oRSBrw->value(0, QStringLiteral("PUNTEO")).toInt(), 0);
}

// A read-only user changes nothing from the page.
// As it opens: a December sale's bill due in January is listed; a company
// lacking the portfolio's settings is told what and where, once.
TEST_F(CobrosPagos, AlAbrirSeVenLosVencimientosDeEneroYElAvisoUnaVez)
{
    // The bill is invoiced in December 2024 but due in January 2025. The page's due range must end
    // at 31-12-2025 for it to be listed.
    const qint64 nEnero = efecto(kCliente, 80, QDate(2024, 12, 20), QDate(2025, 1, 19), 7, 15);
    {
        // The recording presenter captures the messages shown while it lives; with the VAT setting
        // in place, opening the page must show none.
        TScopedRecordingPresenter oRec;
        TPagina<TFldCobrosPagos> oPag;
        EXPECT_EQ(oPag->oDtVtoFin->date(), QDate(2025, 12, 31));
        ASSERT_EQ(oPag->oRSBrw->rowCount(), 1);
        EXPECT_EQ(oPag->oRSBrw->value(0, QStringLiteral("ID")).toLongLong(), nEnero);
        EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
    }
    // Clearing the setting and reloading the cached record makes the next opening warn.
    db().run("UPDATE Config SET TipIvaBco = 0");
    OSRV->oRSConfig()->Load();
    // Each page is destroyed before the next one opens. The second opening still shows nothing, so
    // the once-only warning is not tied to one page instance.
    for (int i = 0; i < 2; ++i) {
        TScopedRecordingPresenter oRec;
        TPagina<TFldCobrosPagos> oPag;
        if (i == 0) {
            ASSERT_EQ(oRec->aShown.size(), 1);
            EXPECT_EQ(oRec->aShown[0].cText,
                      QStringLiteral("No está definido el tipo de IVA soportado para operaciones bancarias\r\n\r\n"
                                     "Se indican en los datos de la empresa (Fichero › Empresas, Modificar), "
                                     "pestañas «Cuentas» y «Cartera»."));
        } else {
            EXPECT_TRUE(oRec->aShown.isEmpty());  // the second opening says nothing
        }
    }
}

TEST_F(CobrosPagos, SoloLecturaNoCambiaNada)
{
    // The read-only main window is declared before the page, so it is destroyed after it.
    TMainSoloLectura oMain;
    efecto(kCliente, 120, QDate(2024, 3, 1), QDate(2024, 4, 1), 12, 15);
    TPagina<TFldCobrosPagos> oPag;
    // Installed after the page is built, so the six actions below run under the read-only main
    // window. It is reset before the test ends so no pointer to the local object is left behind.
    SetFrmMain(&oMain);
    oPag->oBrowse->setCurrentIndex(oPag->oBrowse->model()->index(0, 0));
    const QString cAntes = foto();
    const int nMsgs = oMsgs->aShown.size();
    // Every action, including those that would ask for confirmation or a date, must only show one
    // message each (six in all) and leave the data snapshot unchanged.
    for (auto b : {&TFldCobrosPagos::Retener, &TFldCobrosPagos::Aceptar, &TFldCobrosPagos::Desdoblar,
                   &TFldCobrosPagos::AsignarEstado, &TFldCobrosPagos::Fusion, &TFldCobrosPagos::EstadoConciliado})
        (oPag.p->*b)();
    SetFrmMain(nullptr);
    EXPECT_EQ(foto(), cAntes);
    EXPECT_EQ(oMsgs->aShown.size(), nMsgs + 6);
}

// Editing: a bill in state 4 keeps its due and payment dates; the new-state
// list follows the bill; a state saved from the dialog stays.
TEST_F(CobrosPagos, EdicionYNuevoEstado)
{
    const qint64 nId = efecto(kCliente, 90, QDate(2024, 3, 1), QDate(2024, 4, 1), 7, 15);
    TEfecto oEf(nId);
    ASSERT_TRUE(oEf.NuevoEstado(1, 0, QDate(2024, 3, 5)));
    ASSERT_TRUE(oEf.NuevoEstado(4, 1, QDate(2024, 3, 6)));
    TPagina<TFldCobrosPagos> oPag;
    ASSERT_EQ(oPag->oRSBrw->rowCount(), 1);
    // The page's row is stale: the dialog must take the bill's own state.
    oPag->oRSBrw->setValue(0, QStringLiteral("ESTADOID"), 0);
    TFrmCarteraEdit oFrm(oPag.p, 0);
    QStringList aLista;
    // This hook replaces showing the new-state dialog. It records the offered states, picks index
    // 1 with a date, and returns 1 as if accepted; the bank combo must be enabled for that choice.
    oFrm.bPideEstado = [&](TFrmCarteraNewEstado& o) {
        for (int i = 0; i < o.oCboEstados->count(); ++i)
            aLista << o.oCboEstados->itemText(i);
        o.oDtFecha->setDate(QDate(2024, 4, 2));
        o.oCboEstados->setCurrentIndex(1);  // Cobrado/Pagado
        EXPECT_TRUE(o.oCboBancos->isEnabled());
        return 1;
    };
    QTimer::singleShot(0, &oFrm, [&] {
        EXPECT_EQ(oFrm.windowTitle(), QStringLiteral("Edición de efectos"));
        // State 4's name and the two disabled date fields show the bill's own state was loaded.
        // The history lists states 1 and 4, and one more row after the new state.
        EXPECT_EQ(oFrm.oEdEstado->Value().toString(), QStringLiteral("Gestión de cobro/pago"));
        EXPECT_FALSE(oFrm.oDtVencim->isEnabled());
        EXPECT_FALSE(oFrm.oDtPago->isEnabled());
        EXPECT_EQ(oFrm.oBrwEstados->rowCount(), 2);
        QTest::mouseClick(oFrm.oBtnNewEstado, Qt::LeftButton);
        EXPECT_EQ(oFrm.oEdEstado->Value().toString(), QStringLiteral("Cobrado/Pagado"));
        EXPECT_EQ(oFrm.oBrwEstados->rowCount(), 3);
        oFrm.oMemo->setPlainText(QStringLiteral("Cobrado en ventanilla"));
        QTest::mouseClick(oFrm.oBtnCancel, Qt::LeftButton);
    });
    // Cancel makes Edit return false. Yet the new state 7 and its payment date from the hook were
    // already written, and the page's row was updated from the stale 0 to 7. Only the memo text is
    // dropped.
    EXPECT_FALSE(oFrm.Edit());
    EXPECT_EQ(aLista, (QStringList{QStringLiteral("Devuelto"), QStringLiteral("Cobrado/Pagado"), QStringLiteral("Incobrable")}));
    // Cancelled, the state stays (it was saved at once); the note does not.
    EXPECT_EQ(estado(nId), 7);
    EXPECT_EQ(db().scalar("SELECT FecPago FROM Apuntes WHERE ID = ?", {nId}).toString(), QStringLiteral("2024-04-02"));
    EXPECT_EQ(oPag->oRSBrw->value(0, QStringLiteral("ESTADOID")).toInt(), 7);
    EXPECT_TRUE(OSRV->RecuperaNota(cuenta("SELECT Asiento FROM Apuntes WHERE ID = ?", {nId})).value("Nota").toString().isEmpty());

    // The new-state dialog refuses state 7 without a bank.
    db().run("DELETE FROM Bancos");
    // Type 2 from state 4 offers a single state, 7; with no bank left, OK shows the bank message
    // and keeps the dialog open, and Cancel returns 2.
    TFrmCarteraNewEstado oNuevo;
    oNuevo.nTipo = 2;
    oNuevo.lEsEfecto = true;
    oNuevo.SetOldEstado(4);
    EXPECT_EQ(oNuevo.oCboEstados->count(), 1);
    EXPECT_EQ(oNuevo.NewEstado(), 7);
    QTimer::singleShot(0, &oNuevo, [&] {
        QTest::mouseClick(oNuevo.oBtnOk, Qt::LeftButton);
        EXPECT_TRUE(oNuevo.isVisible());
        QTest::mouseClick(oNuevo.oBtnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(oNuevo.ShowModal(), 2);
    EXPECT_EQ(oMsgs->aShown.last().cText, QStringLiteral("Debe asignar el banco para esta operación"));
}

// The edit dialog's own changes wait for "&Aceptar" and are saved in one go.
TEST_F(CobrosPagos, EdicionGrabaRetencionFechasYNota)
{
    const qint64 nId = efecto(kCliente, 90, QDate(2024, 3, 1), QDate(2024, 4, 1), 7, 15);
    TPagina<TFldCobrosPagos> oPag;
    TFrmCarteraEdit oFrm(oPag.p, 0);
    // A bill in state 0 keeps both date fields editable. The due date, held-back flag and note are
    // changed here, and none is checked until OK.
    QTimer::singleShot(0, &oFrm, [&] {
        EXPECT_TRUE(oFrm.oDtVencim->isEnabled());
        EXPECT_TRUE(oFrm.oDtPago->isEnabled());
        oFrm.oDtVencim->setDate(QDate(2024, 4, 15));
        oFrm.oChkRetenido->setChecked(true);
        oFrm.oMemo->setPlainText(QStringLiteral("Llamar antes del vencimiento"));
        QTest::mouseClick(oFrm.oBtnOk, Qt::LeftButton);
    });
    // Edit returns true after OK. The due date, the flag (also in the page's dataset) and the note
    // attached to the bill's entry are all saved.
    EXPECT_TRUE(oFrm.Edit());
    EXPECT_EQ(db().scalar("SELECT FecVencim FROM Apuntes WHERE ID = ?", {nId}).toString(), QStringLiteral("2024-04-15"));
    EXPECT_EQ(cuenta("SELECT Retenido FROM Apuntes WHERE ID = ?", {nId}), 1);
    EXPECT_EQ(oPag->oRSBrw->value(0, QStringLiteral("RETENIDO")).toInt(), 1);
    EXPECT_EQ(OSRV->RecuperaNota(cuenta("SELECT Asiento FROM Apuntes WHERE ID = ?", {nId})).value("Nota").toString(),
              QStringLiteral("Llamar antes del vencimiento"));
}

// 100 in three equal monthly instalments from 15-01; the entry cancels the
// item on the other side, reconciled, and the item gets its payment date.
TEST_F(CobrosPagos, DesdoblarEnImportesIdenticos)
{
    const qint64 nId = efecto(kCliente, 100, QDate(2024, 1, 10), QDate(2024, 2, 10), 7, 15);
    const TVtoOrigen o = origen(nId);
    // 100 / 3 rounds to 33.33 twice; the leftover 0.01 goes to the last instalment, giving 33.34.
    // The fourth argument true with 1 gives monthly dates from 15-01. Each instalment keeps the
    // bill's method 7.
    const QList<TNuevoVto> a = CarteraDesdoblar::PorImportesIdenticos(o, 3, QDate(2024, 1, 15), true, 1);
    EXPECT_EQ(a, (QList<TNuevoVto>{{1, QDate(2024, 1, 15), 33.33, 7}, {2, QDate(2024, 2, 15), 33.33, 7},
                                   {3, QDate(2024, 3, 15), 33.34, 7}}));
    // "Días" 45 from 31-01: a month later, held to February's end, plus 15 days.
    EXPECT_EQ(CarteraDesdoblar::PorImportesIdenticos(o, 2, QDate(2024, 1, 31), false, 45).at(1).dVto, QDate(2024, 3, 15));
    // Graba writes one new entry, found as the highest entry number. Its first line is a credit
    // that cancels the bill, reconciled with the split date; three debit lines follow, numbered in
    // their concept.
    ASSERT_TRUE(CarteraDesdoblar::Graba(o, QDate(2024, 1, 15), a));
    const qint64 nAsi = cuenta("SELECT MAX(Asiento) FROM Apuntes");
    const QList<QVariantList> l = nuevas(nAsi);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].value(0).toString(), QStringLiteral("Desdoblamiento del asiento: ") + QString::number(o.nAsiento));
    EXPECT_EQ(l[0].value(1).toString(), QStringLiteral("H"));
    EXPECT_EQ(l[0].value(5).toInt(), 1);
    EXPECT_EQ(l[0].value(6).toString(), QStringLiteral("2024-01-15"));
    EXPECT_EQ(l[3].value(0).toString(), QStringLiteral("Fra. 1 (Vto.3)"));
    EXPECT_EQ(l[3].value(1).toString(), QStringLiteral("D"));
    EXPECT_DOUBLE_EQ(l[3].value(2).toDouble(), 33.34);
    EXPECT_EQ(l[3].value(3).toString(), QStringLiteral("2024-03-15"));
    // The bill itself gets the split date as payment date and the reconciled mark, so it no longer
    // counts as pending.
    EXPECT_EQ(db().scalar("SELECT FecPago FROM Apuntes WHERE ID = ?", {nId}).toString(), QStringLiteral("2024-01-15"));
    EXPECT_EQ(cuenta("SELECT Punteo FROM Apuntes WHERE ID = ?", {nId}), 1);
    saldosCuadran();
}

// A failure at the item's reconciled mark leaves no entry behind; a bill
// already in a portfolio state is refused before anything is written.
TEST_F(CobrosPagos, DesdoblarFallosNoDejanNada)
{
    const qint64 nId = efecto(kCliente, 100, QDate(2024, 1, 10), QDate(2024, 2, 10), 7, 15);
    const TVtoOrigen o = origen(nId);
    // The trigger aborts any update of the bill's reconciled mark. Graba fails at that step, and
    // an unchanged snapshot shows the entry written before it was rolled back too.
    db().run(QStringLiteral("CREATE TRIGGER FallaPunteo BEFORE UPDATE OF Punteo ON Apuntes WHEN NEW.ID = %1 "
                            "BEGIN SELECT RAISE(ABORT, 'punteo bloqueado'); END")
                 .arg(nId));
    const QString cAntes = foto();
    EXPECT_FALSE(CarteraDesdoblar::Graba(o, QDate(2024, 1, 15), CarteraDesdoblar::PorImportesIdenticos(o, 2, QDate(2024, 1, 15), true, 1)));
    EXPECT_EQ(foto(), cAntes);
    db().run("DROP TRIGGER FallaPunteo");

    ASSERT_TRUE(TEfecto(nId).NuevoEstado(1, 0, QDate(2024, 1, 12)));
    const QString cAntes2 = foto();
    // Once the bill has a portfolio state, Graba is refused with a message and writes nothing. The
    // instalments are still those computed from the earlier origin.
    EXPECT_FALSE(CarteraDesdoblar::Graba(origen(nId), QDate(2024, 1, 15), CarteraDesdoblar::PorImportesIdenticos(o, 2, QDate(2024, 1, 15), true, 1)));
    EXPECT_EQ(foto(), cAntes2);
    ASSERT_FALSE(oMsgs->aShown.isEmpty());
    EXPECT_TRUE(oMsgs->aShown.last().cText.startsWith(QStringLiteral("No se puede desdoblar un efecto que ya tiene estados")));
}

// The split dialog: the manual tab accepts only when the rows add up; the
// payment-method tab splits by the method's terms.
TEST_F(CobrosPagos, DialogoDesdoblar)
{
    const qint64 nId = efecto(kCliente, 100, QDate(2024, 1, 10), QDate(2024, 2, 10), 7, 15);
    TFrmDesdoblarVto oFrm;
    oFrm.SetOrigen(origen(nId));
    // The dialog starts with the bill's amount and OK disabled until a method is chosen.
    EXPECT_EQ(oFrm.oEdImporte->Value().toDouble(), 100.0);
    EXPECT_FALSE(oFrm.oBtnOk->isEnabled());
    oFrm.BtnAddClick();
    oFrm.BtnAddClick();
    // Amounts go in column 1. With 60 + 30 the difference is 10 and the manual OK stays disabled;
    // changing 30 to 40 makes the difference 0 and enables it.
    oFrm.oBrwVtos->item(0, 1)->setData(Qt::EditRole, 60.0);
    oFrm.oBrwVtos->item(1, 1)->setData(Qt::EditRole, 30.0);
    EXPECT_FALSE(oFrm.oBtnManOk->isEnabled());
    EXPECT_DOUBLE_EQ(oFrm.oEdDiferencia->Value().toDouble(), 10.0);
    oFrm.oBrwVtos->item(1, 1)->setData(Qt::EditRole, 40.0);
    EXPECT_TRUE(oFrm.oBtnManOk->isEnabled());
    EXPECT_DOUBLE_EQ(oFrm.oEdDiferencia->Value().toDouble(), 0.0);
    // The table's delegate formats amounts with a comma and two decimals and dates as dd-MM-yyyy.
    auto* oDelegado = static_cast<QStyledItemDelegate*>(oFrm.oBrwVtos->itemDelegate());
    EXPECT_EQ(oDelegado->displayText(oFrm.oBrwVtos->model()->index(0, 1).data(), QLocale()), QStringLiteral("60,00"));
    EXPECT_EQ(oDelegado->displayText(QDate(2024, 2, 1), QLocale()), QStringLiteral("01-02-2024"));

    // The method is picked by the start of its text. With it, the first instalment falls on
    // 09-02-2024, 30 days after the 10-01-2024 invoice, and the instalments still add up to 100.
    oFrm.oCboFpago->setCurrentIndex(oFrm.oCboFpago->findText(QStringLiteral("10: "), Qt::MatchStartsWith));
    EXPECT_TRUE(oFrm.oBtnOk->isEnabled());
    const QList<TNuevoVto> a = oFrm.VtosFormaPago();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a.at(0).dVto, QDate(2024, 2, 9));
    EXPECT_DOUBLE_EQ(a.at(0).nImporte + a.at(1).nImporte, 100.0);
    // The manual tab's button is clicked, so the two manual rows are written. They are the
    // customer's two remaining unpaid lines, since the split bill itself gets a payment date.
    QTimer::singleShot(0, &oFrm, [&] { QTest::mouseClick(oFrm.oBtnManOk, Qt::LeftButton); });
    EXPECT_EQ(oFrm.ShowModal(), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Cuenta = ? AND FecPago IS NULL", {kCliente}), 2);
}

// Merging 300 + 200 with income 20 under a method of two instalments at 30
// days: 260 due 01-07 and 260 due 31-07; the bills end renegotiated.
TEST_F(CobrosPagos, FusionDesdeElDialogo)
{
    // Fusion takes returned bills, hence the helper that drives each bill to state 6.
    const qint64 n1 = devuelto(300), n2 = devuelto(200);
    TFrmCarteraFusion oFrm;
    oFrm.oDtFecha->setDate(QDate(2024, 6, 1));
    oFrm.SetTercero(15, kCliente, QStringLiteral("Ferretería Ruiz"));
    ASSERT_EQ(oFrm.oBrwEfectos->rowCount(), 2);
    EXPECT_FALSE(oFrm.oBtnOk->isEnabled());  // no method yet
    oFrm.oCboFpago->setCurrentIndex(oFrm.oCboFpago->findText(QStringLiteral("10: "), Qt::MatchStartsWith));
    oFrm.oEdIngresos->setValue(20);
    // The total is the bills plus income: 300 + 200 + 20 = 520, split 260 and 260. The dates are
    // 30 days after 01-06 (01-07) and 30 days after that (31-07).
    EXPECT_DOUBLE_EQ(oFrm.oEdTotal->Value().toDouble(), 520.0);
    EXPECT_EQ(oFrm.oVtos.aFechas[0]->date(), QDate(2024, 7, 1));
    EXPECT_EQ(oFrm.oVtos.aFechas[1]->date(), QDate(2024, 7, 31));
    EXPECT_DOUBLE_EQ(oFrm.oVtos.aImportes[0]->value(), 260.0);
    EXPECT_DOUBLE_EQ(oFrm.oVtos.aImportes[1]->value(), 260.0);
    EXPECT_TRUE(oFrm.oBtnOk->isEnabled());
    // Leaving every bill out disables "&Aceptar".
    for (int r : {0, 1}) {
        // BtnEstadoClick toggles whether the current row is merged; two passes over both rows
        // exclude them and then bring them back.
        oFrm.oBrwEfectos->setCurrentCell(r, 0);
        oFrm.BtnEstadoClick();
    }
    EXPECT_FALSE(oFrm.oBtnOk->isEnabled());
    for (int r : {0, 1}) {
        oFrm.oBrwEfectos->setCurrentCell(r, 0);
        oFrm.BtnEstadoClick();
    }
    // A changed instalment that no longer adds up is refused.
    oFrm.oVtos.aImportes[1]->setValue(250);
    EXPECT_FALSE(oFrm.BtnOkClick());
    EXPECT_EQ(oMsgs->aShown.last().cText, QStringLiteral("No coinciden los importes por vencimientos y contado con el total de "
                                                         "efectos fusionados más sus gastos."));
    oFrm.oVtos.aImportes[1]->setValue(260);
    QTimer::singleShot(0, &oFrm, [&] { QTest::mouseClick(oFrm.oBtnOk, Qt::LeftButton); });
    // After the correction the merge succeeds. Both bills end in state 9, and two new 260 debits
    // are booked on the customer.
    EXPECT_TRUE(oFrm.Edit()) << OSRV->cErrorMsg.toStdString();
    EXPECT_EQ(estado(n1), 9);
    EXPECT_EQ(estado(n2), 9);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Cuenta = ? AND Concepto = 'Fusion de efectos comerciales' AND "
                     "Tipo = 'D' AND Importe = 260",
                     {kCliente}),
              2);
    saldosCuadran();
}

// Waits up to 60 seconds and returns whatever reached standard output. A program that does not
// start yields an empty string, so the contains checks that follow fail rather than crash.
QString ejecuta(const QString& cProg, const QStringList& aArgs)
{
    QProcess p;
    p.start(cProg, aArgs);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The listing grouped by account over two customers, read back from its
// PDF and its spreadsheet; "Página inicial" 5 numbers the first page 5.
TEST_F(CobrosPagos, ListadoPorCuentaPdfYExcel)
{
    // OR IGNORE keeps the insert harmless when the account already exists.
    db().run("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4300000016', 'Almacenes Soto', 'D')");
    efecto(kCliente, 100, QDate(2024, 3, 1), QDate(2024, 4, 1), 7, 15);
    efecto(QStringLiteral("4300000016"), 40.5, QDate(2024, 3, 2), QDate(2024, 4, 2), 7);
    efecto(kCliente, 60, QDate(2024, 3, 3), QDate(2024, 4, 3), 12, 15);
    // A payables bill that the receivables listing must leave out: its 999,00 is checked absent
    // from the PDF.
    efecto(kProveedor, 999, QDate(2024, 3, 3), QDate(2024, 4, 3), 3, 3);
    TFrmCarteraPrint oFrm;
    EXPECT_EQ(oFrm.oDtFacIni->date(), QDate(2024, 1, 1));
    // Link 1 sets the due range to 01-01 through 31-03. Unchecking the filter then disables the
    // date fields, so the titles read "cualquiera".
    oFrm.oEnlacesVto->Pulsa(1);
    EXPECT_EQ(oFrm.oDtVtoIni->date(), QDate(2024, 1, 1));
    EXPECT_EQ(oFrm.oDtVtoFin->date(), QDate(2024, 3, 31));
    oFrm.oChkFiltrar->setChecked(false);
    EXPECT_FALSE(oFrm.oDtVtoIni->isEnabled());
    // The window title follows the output chosen: 3 is spreadsheet export, 1 preview.
    oFrm.SetOutput(3);
    EXPECT_EQ(oFrm.windowTitle(), QStringLiteral("Exporación a Excel de Informes de Cartera"));
    oFrm.SetOutput(1);
    EXPECT_EQ(oFrm.windowTitle(), QStringLiteral("Previsualizacion de Informes de Cartera"));
    oFrm.oSpPagina->setValue(5);
    // One group footer per customer account, in account order. The three receivables bills add up
    // to 100 + 40.5 + 60 = 200,50, the figure looked for in the PDF.
    std::unique_ptr<TReport> oRep = oFrm.Informe();
    QStringList aPies;
    for (const TReport::TLinea& l : oRep->aLineas())
        if (l.nTipo == TReport::TLinea::PieGrupo)
            aPies << l.cEtiqueta;
    EXPECT_EQ(aPies, (QStringList{QStringLiteral("Cuenta 4300000015: Ferretería Ruiz"), QStringLiteral("Cuenta 4300000016: Almacenes Soto")}));
    QTemporaryDir oTmp;
    const QString cPdf = oTmp.filePath(QStringLiteral("cartera.pdf"));
    ASSERT_TRUE(oRep->GenPDF(cPdf));
    // The first line's page number is 5 because of the starting page set above.
    EXPECT_EQ(oRep->aLineas().first().nPagina, 5);
    // pdftotext with -layout keeps each printed line on one text line, so whole titles can be
    // matched.
    const QString cTexto = ejecuta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
    EXPECT_TRUE(cTexto.contains(QStringLiteral("*** CARTERA DE EFECTOS A COBRAR ***"))) << cTexto.toStdString();
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Vencimiento: cualquiera # Fecha factura: 01-01-2024--31-12-2024")));
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Cuenta 4300000016: Almacenes Soto")));
    EXPECT_TRUE(cTexto.contains(QStringLiteral("200,50")));
    EXPECT_FALSE(cTexto.contains(QStringLiteral("999,00")));

    // Grouping by method within account, then written to the given spreadsheet file on OK. The
    // helper script prints cells tab-separated, hence the leading tab in each match.
    oFrm.oRadSubForma->setChecked(true);
    const QString cXlsx = oTmp.filePath(QStringLiteral("cartera.xlsx"));
    oFrm.cFicheroExcel = cXlsx;
    oFrm.SetOutput(3);
    QTimer::singleShot(0, &oFrm, [&] { QTest::mouseClick(oFrm.oBtnOk, Qt::LeftButton); });
    oFrm.ShowModal();
    const QString cCeldas = ejecuta(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral(TABULON_SOURCE_DIR "/tests/shell/fixtures/xlsx_cells.py"), cXlsx});
    EXPECT_TRUE(cCeldas.contains(QStringLiteral("\tEmpresa de Prueba (2024)"))) << cCeldas.toStdString();
    EXPECT_TRUE(cCeldas.contains(QStringLiteral("\tForma: Recibo 30 días"))) << cCeldas.toStdString();
    EXPECT_TRUE(cCeldas.contains(QStringLiteral("\tForma: Letra 30 días")));
}

}  // namespace
