// The balance sheet and profit-and-loss pages and their dialogs, driven as
// a user drives them.
#include "tests/support/Espera.h"
#include "tests/statements/PaginasFixture.h"

#include "components/TVlmControls.h"
#include "components/TVlmThemeManager.h"
#include "shell/TReport.h"
#include "shell/TPageRegistry.h"
#include "statements/Estados.h"
#include "statements/TFldEstados.h"
#include "tests/masters/ModalHelper.h"

#include <QTest>

using namespace est;


namespace {

// Each test starts from books where capital puts 1,000.00 in the bank and a sale adds 250.50, with
// a six-row balance layout whose rows land in this order: A.1 (0), A (1), P.I (2), P.II (3), P
// (4), DIF (5). Traced: A.1 holds 572 at 1,250.50, P.I holds 1,000.00, P.II takes the
// unregularised 250.50, so DIF = P − A = 0.
struct PaginasEstadosTest : PaginasTest {
    void SetUp() override
    {
        PaginasTest::SetUp();
        cuentas({{"5720000001", "Banco"}});
        cuentas({{"1000000000", "Capital"}, {"7000000000", "Ventas"}}, QStringLiteral("H"));
        asiento("1", {2024, 1, 1}, {"5720000001 D 1000", "1000000000 H 1000"});
        asiento("1", {2024, 5, 1}, {"5720000001 D 250.50", "7000000000 H 250.50"});
        disena(TTipoEstado::BalSit, {{"A.1", 0, "572+"},
                                     {"A", 1, "A.1", false, "TOTAL ACTIVO"},
                                     {"P.I", 0, "100", false, "PATRIMONIO NETO"},
                                     {"P.II", 0, "129", true},
                                     {"P", 1, "P.I+P.II", false, "TOTAL PATRIMONIO NETO Y PASIVO"},
                                     {"DIF", 2, "P+-A"}});
    }
    // Both helpers read straight from the browse's model, so they see the text and roles as the
    // grid shows them, not the underlying amounts.
    static QString celda(TFldEstado* p, int r, int c) { return p->oBrowse->model()->index(r, c).data().toString(); }
    static QVariant rol(TFldEstado* p, int r, int c, int nRol) { return p->oBrowse->model()->index(r, c).data(nRol); }
};

} // namespace

TEST_F(PaginasEstadosTest, CalculaPintaYLosTotalesSiguenAUnImporteTecleado)
{
    auto* p = abre<TFldEstado>(QStringLiteral("BalSit"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->cCaption(), QStringLiteral("Balance de situación"));
    EXPECT_EQ(p->oBrowse->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Importe 2024"));
    EXPECT_EQ(p->oBrowse->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Importe 2023"));
    EXPECT_EQ(p->oCbMes->count(), 13);
    EXPECT_EQ(p->oCbMes->currentText(), QStringLiteral("diciembre"));
    // Calculating uses the default month the combo shows (December, one of its 13 entries) and the
    // year in the spin box.
    QTest::mouseClick(p->oBtnCalcular, Qt::LeftButton);
    EXPECT_TRUE(p->lCalculado());
    EXPECT_EQ(celda(p, 0, 0), QStringLiteral("   1) Fila A.1"));
    EXPECT_EQ(celda(p, 0, 1), QStringLiteral("1.250,50"));
    EXPECT_EQ(celda(p, 2, 1), QStringLiteral("1.000,00"));
    // The year's running result sits in the result row: the sheet squares.
    EXPECT_EQ(celda(p, 3, 1), QStringLiteral("250,50"));
    EXPECT_EQ(celda(p, 5, 1), QStringLiteral("0,00"));
    // The total row is bold on teal, the difference row is red even when it is zero, and a plain
    // leaf has no background role at all.
    EXPECT_TRUE(rol(p, 1, 0, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(rol(p, 1, 0, Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 128));
    EXPECT_EQ(rol(p, 5, 0, Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(rol(p, 0, 0, Qt::BackgroundRole).isValid());
    // Selecting a row shows that row's account list in the label below the grid.
    p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(0, 1));
    EXPECT_EQ(p->oLbCuentas->text(), QStringLiteral("572+"));

    // A typed leaf: its total follows once the edit is saved.
    ASSERT_TRUE(p->oBrowse->model()->setData(p->oBrowse->model()->index(0, 1), QStringLiteral("2000,25")));
    ESPERA_IGUAL(celda(p, 1, 1), QStringLiteral("2.000,25"), 20000);
    // With A.1 typed as 2,000.25, DIF becomes 1,250.50 − 2,000.25 = −749.75; no recalculation is
    // run, so the typed value is what the totals use.
    EXPECT_EQ(celda(p, 5, 1), QStringLiteral("-749,75"));
    // A total cannot be edited; changing the year asks for a new calculation.
    EXPECT_FALSE(p->oBrowse->model()->flags(p->oBrowse->model()->index(1, 1)) & Qt::ItemIsEditable);
    // The year change alone, with no click on Calcular, drops the calculated state and relabels
    // the first amount column.
    p->oSpAnio->setValue(2023);
    EXPECT_FALSE(p->lCalculado());
    EXPECT_EQ(p->oBrowse->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Importe 2023"));
    p->Close();
}

TEST_F(PaginasEstadosTest, ConfiguracionDeFilaEIntegridad)
{
    auto* p = abre<TFldEstado>(QStringLiteral("BalSit"));
    p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(0, 0));
    TModalHelper h;
    QString cTitulo;
    // Each Paso queues a handler for the next modal dialog; the handler must close it, otherwise
    // EditRecordConfig would not return.
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmBalConfig*>(w);
        cTitulo = f->windowTitle();
        f->oMemCuentas->setPlainText(QStringLiteral("  572+, 570 "));
        f->oEdNota->setText(QStringLiteral("7"));
        QTest::mouseClick(f->oBtnOk, Qt::LeftButton);
    });
    p->EditRecordConfig();
    EXPECT_EQ(h.nPasosHechos(), 1);
    EXPECT_EQ(cTitulo, QStringLiteral("Configuración: Fila A.1"));
    // The dialog stores the account list trimmed of its outer spaces, in the BalancePyme row whose
    // Id matches the selected grid row.
    EXPECT_EQ(db().scalar("SELECT Cuentas || '|' || Nota FROM BalancePyme WHERE Id = 'A.1'").toString(),
              QStringLiteral("572+, 570|7"));
    EXPECT_EQ(p->oLbCuentas->text(), QStringLiteral("572+, 570"));

    // A total's accounts cannot be changed.
    p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(1, 0));
    bool lHabilitado = true;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmBalConfig*>(w);
        lHabilitado = f->oMemCuentas->isEnabled();
        QTest::mouseClick(f->oBtnCancel, Qt::LeftButton);
    });
    p->EditRecordConfig();
    EXPECT_FALSE(lHabilitado);

    // After the edit only 572+ lacks a matching 572- line elsewhere; the unsigned 570 draws no
    // complaint.
    p->CheckIntegridad();
    ASSERT_FALSE(oRec->aShown.isEmpty());
    EXPECT_EQ(oRec->aShown.last().cTitle, QStringLiteral("Check de integridad"));
    EXPECT_EQ(oRec->aShown.last().cText,
              QStringLiteral("No se encontró reflejo para saldo contrario de la cuenta 572+\r\n"));
    // Any dialog that appeared with no queued step is counted here, so an extra confirmation would
    // fail the test.
    EXPECT_EQ(h.nInesperados(), 0) << h.aInesperados().join("|").toStdString();
    p->Close();
}

TEST_F(PaginasEstadosTest, ImprimirCalculaAntesYSinTraspasoElResultadoEnCursoVaEnSuFila)
{
    auto* p = abre<TFldEstado>(QStringLiteral("BalSit"));
    ASSERT_FALSE(p->lCalculado());
    TModalHelper h;
    QString cTitulo;
    QStringList aLineas;
    int nPaginas = 0;
    // The handler unchecks the transfer option and replaces the output with a callback that
    // captures the report's lines and page count instead of showing them.
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmEstadoImprimir*>(w);
        cTitulo = f->windowTitle();
        f->oChkTraspaso->setChecked(false);
        f->bSalida = [&](TReport& oRep) {
            nPaginas = oRep.nPages();
            for (const TReport::TLinea& l : oRep.aLineas())
                aLineas << l.aTextos.value(0).trimmed() + '|' + l.aTextos.value(2).trimmed() + (l.lSalto ? "|salto" : "");
        };
        QTest::mouseClick(f->oBtnOk, Qt::LeftButton);
    });
    // Report triggers a calculation first, since the page had not been calculated when it was
    // opened.
    p->Report(2);
    EXPECT_TRUE(p->lCalculado());
    EXPECT_EQ(cTitulo, QStringLiteral("Previsualización de Balance de situación"));
    // The sale not yet regularised is the result row's: the sheet squares
    // and no result line is printed.
    EXPECT_EQ(aLineas, QStringList({"1) Fila A.1|1.250,50", "TOTAL ACTIVO|1.250,50", "I) PATRIMONIO NETO|1.000,00|salto",
                                    "II) Fila P.II|250,50", "TOTAL PATRIMONIO NETO Y PASIVO|1.250,50"}));
    EXPECT_EQ(nPaginas, 2);
    EXPECT_EQ(h.nInesperados(), 0) << h.aInesperados().join("|").toStdString();
    p->Close();
}
