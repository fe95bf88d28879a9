// The invoice editor page typed with the keyboard alone, on the offscreen
// platform: a received invoice saved and read back, a transfer left without
// its account, a duplicate document.
#include "tests/support/Espera.h"
#include "FacturaFixture.h"
#include "components/TVlmControls.h"
#include "invoices/editor/TFldFactura.h"
#include "journal/editor/TFldAsiento.h"
#include "journal/pages/TFldApuntes.h"
#include "shell/TFrmMain.h"
#include "shell/TPageRegistry.h"
#include "masters/Buscadores.h"
#include "masters/TFrmSelTercero.h"
#include "tests/masters/ModalHelper.h"
#include <QApplication>
#include <QTest>

using namespace fac;

namespace {

class FacturaVentana : public FacturaTest {
protected:
    void SetUp() override
    {
        FacturaTest::SetUp();
        RegistraSelectores();
        OSRV->SetUserRights(false, false, false);
        db().run("UPDATE Config SET TipIvaRec = 1, TipIvaEmi = 21");
        db().run("UPDATE Terceros SET FPagoID = 3 WHERE Codigo = 1");
        OSRV->oRSConfig()->Load();
        oFolder.resize(1366, 768);
        p = new TFldFactura(&oFolder);
        p->New();
        oFolder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&oFolder));
        QApplication::setActiveWindow(&oFolder);
        p->setProperty("dFecha", QDate(2024, 3, 15));
        ASSERT_TRUE(p->Alta());
        ESPERA_QUE(QApplication::focusWidget() == p->oDatFecha, 10000);
    }

    static QWidget* foco() { return QApplication::focusWidget(); }

    // Tab until the focus is on w (the form's order; at most a full round).
    void tabHasta(QWidget* w)
    {
        for (int i = 0; i < 60 && foco() != w; ++i)
            QTest::keyClick(foco(), Qt::Key_Tab);
        ASSERT_EQ(foco(), w);
    }
    // Types over the field with the focus, then leaves it with Tab.
    void teclea(const QString& c)
    {
        QWidget* f = foco();
        ASSERT_NE(f, nullptr);
        if (auto* e = qobject_cast<QLineEdit*>(f))
            e->selectAll();
        QTest::keyClicks(f, c);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // Date preset; document, supplier by its code, base 100 at the default 21 %.
    void cabecera(const QString& cDoc)
    {
        tabHasta(p->oEdDocum);
        teclea(cDoc);
        tabHasta(p->oEdSujeto);
        teclea(QStringLiteral("1"));
        ESPERA_IGUAL(p->oEdSujNom->Value().toString(), QStringLiteral("PROVEEDOR UNO"), 10000);
        tabHasta(p->oEdBase[0]);
        teclea(QStringLiteral("100"));
        ESPERA_IGUAL(p->oEdTotalFra->Value().toString(), QStringLiteral("121,00"), 10000);
    }
    void acepta()
    {
        QTest::keyClick(foco(), Qt::Key_A, Qt::AltModifier);
    }

    TVlmTabsFolder oFolder;
    TFldFactura* p = nullptr;
};

TEST_F(FacturaVentana, ReceivedInvoiceTypedAndAcceptedPostsItsEntryAndReloads)
{
    TScopedRecordingPresenter oRec;
    TModalHelper oModal;
    const qint64 nPrevisto = p->oEd.nAsientoMostrado;
    cabecera(QStringLiteral("f-100"));
    EXPECT_EQ(p->oEdDocum->text(), QStringLiteral("F-100"));
    EXPECT_EQ(p->oEdConcep->text(), QStringLiteral("S/ Factura Nº F-100 de PROVEEDOR UNO"));
    EXPECT_EQ(p->oEdIva[0]->text(), QStringLiteral("21,00"));
    EXPECT_EQ(p->aLblImportes[2]->text(), QStringLiteral("(21%) Cuota"));
    EXPECT_EQ(p->oEdPago[0]->text(), QStringLiteral("121,00"));
    EXPECT_EQ(p->oDatVto[0]->text(), QStringLiteral("14-04-2024"));
    EXPECT_FALSE(p->oBtnOk->isEnabled());  // no transfer account yet
    tabHasta(p->oEdTrasCta[0]);
    teclea(QStringLiteral("6000000000"));
    ESPERA_IGUAL(p->oEdTrasNom[0]->Value().toString(), QStringLiteral("Compras"), 10000);
    EXPECT_EQ(p->oEdTrasImp[0]->text(), QStringLiteral("100,00"));
    ESPERA_QUE(p->oBtnOk->isEnabled(), 10000);
    acepta();
    ESPERA_IGUAL(cuenta("SELECT count(*) FROM Facturas"), 1, 10000);
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(',').toStdString();
    EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
    EXPECT_EQ(lineas(nPrevisto), (QList<Linea>{{kCompras, "D", 100}, {kProveedor, "H", 121}, {kIvaSop21, "D", 21}}));
    // Ready for the next invoice, on the issue date.
    ESPERA_IGUAL(foco(), static_cast<QWidget*>(p->oDatFecha), 10000);
    EXPECT_TRUE(p->oEdDocum->text().isEmpty());
    EXPECT_EQ(p->oEdTrasCta[0]->text(), kCompras);

    // Edited, it shows what was saved; accepted unchanged, nothing is written.
    auto* q = new TFldFactura(&oFolder);
    q->New();
    ASSERT_TRUE(q->Edit(nPrevisto));
    EXPECT_EQ(q->oEdDocum->text(), QStringLiteral("F-100"));
    EXPECT_EQ(q->oEdBase[0]->text(), QStringLiteral("100,00"));
    EXPECT_EQ(q->oEdTotalFra->Value().toString(), QStringLiteral("121,00"));
    EXPECT_EQ(q->oEdTrasNom[0]->Value().toString(), QStringLiteral("Compras"));
    EXPECT_EQ(q->oDatVto[0]->text(), QStringLiteral("14-04-2024"));
    EXPECT_TRUE(q->oChkIvaNoCalc->isChecked());
    EXPECT_EQ(q->BtnOkClick(), nPrevisto);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), 3);
}

// Tab from the document goes to the party: the rectified-invoice field is
// never crossed on the way, and a number typed there on purpose marks the
// invoice as rectifying where it can be seen.
TEST_F(FacturaVentana, TabFromTheDocumentGoesToThePartyAndRectifyingIsShown)
{
    TScopedRecordingPresenter oRec;
    tabHasta(p->oEdDocum);
    QTest::keyClicks(foco(), QStringLiteral("F-7"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    EXPECT_EQ(foco(), static_cast<QWidget*>(p->oEdSujeto));
    teclea(QStringLiteral("1"));
    ESPERA_IGUAL(p->oEdSujNom->Value().toString(), QStringLiteral("PROVEEDOR UNO"), 10000);
    // A whole round of the focus chain: Tab stops at no point in it.
    int nParadas = 0;
    for (QWidget* w = p->oEdDocum->nextInFocusChain(); w != p->oEdDocum; w = w->nextInFocusChain()) {
        const bool lParada = (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible();
        nParadas += lParada ? 1 : 0;
        EXPECT_FALSE(w == p->oEdAbona && lParada);
    }
    EXPECT_GT(nParadas, 10);
    EXPECT_FALSE(p->oLblRectifica->isVisible());
    EXPECT_TRUE(p->oEdClaveFac->text().isEmpty() || p->oEdClaveFac->text() == QStringLiteral("F1"));

    QTest::mouseClick(p->oEdAbona, Qt::LeftButton);
    ESPERA_IGUAL(foco(), static_cast<QWidget*>(p->oEdAbona), 10000);
    QTest::keyClicks(foco(), QStringLiteral("F-1"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    ESPERA_QUE(p->oLblRectifica->isVisible(), 10000);
    EXPECT_EQ(p->oEdClaveFac->text(), QStringLiteral("R1"));
    EXPECT_EQ(p->oLblRectifica->text(), QStringLiteral("Rectificativa (R1)"));
}

TEST_F(FacturaVentana, TransferAmountWithoutAccountKeepsTheFocusThere)
{
    TScopedRecordingPresenter oRec;
    cabecera(QStringLiteral("F-7"));
    tabHasta(p->oEdTrasCta[0]);
    teclea(QStringLiteral("6000000000"));
    ESPERA_QUE(p->oBtnOk->isEnabled(), 10000);
    tabHasta(p->oEdTrasImp[0]);
    teclea(QStringLiteral("90"));
    tabHasta(p->oEdTrasImp[1]);
    teclea(QStringLiteral("10"));
    ESPERA_IGUAL(p->oEdTrasTotal->Value().toString(), QStringLiteral("100,00"), 10000);
    acepta();
    ESPERA_QUE(!oRec->aShown.isEmpty(), 10000);
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("No ha indicado la cuenta contable para la base imponible"));
    ESPERA_IGUAL(foco(), static_cast<QWidget*>(p->oEdTrasCta[1]), 10000);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Facturas"), 0);
    // The page goes on: the account typed, the invoice is saved.
    teclea(QStringLiteral("6000000000"));
    ESPERA_IGUAL(p->oEdTrasNom[1]->Value().toString(), QStringLiteral("Compras"), 10000);
    acepta();
    ESPERA_IGUAL(cuenta("SELECT count(*) FROM Facturas"), 1, 10000);
}

TEST_F(FacturaVentana, DuplicateDocumentIsRefused)
{
    TScopedRecordingPresenter oRec;
    TFacturaContable f;
    recibida(f);
    ASSERT_TRUE(f.GrabarFactura());
    cabecera(QStringLiteral("F-17"));
    tabHasta(p->oEdTrasCta[0]);
    teclea(QStringLiteral("6000000000"));
    ESPERA_QUE(p->oBtnOk->isEnabled(), 10000);
    acepta();
    ESPERA_QUE(!oRec->aShown.isEmpty(), 10000);
    EXPECT_EQ(oRec->aShown.last().cText,
              QStringLiteral("Ya existe una factura de ese mismo Proveedor con el mismo número de documento"));
    ESPERA_IGUAL(foco(), static_cast<QWidget*>(p->oEdDocum), 10000);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Facturas"), 1);
}

TEST_F(FacturaVentana, PickerOnF4AndAmountsTypedWithTheKeypadPoint)
{
    TScopedRecordingPresenter oRec;
    TModalHelper oModal;
    tabHasta(p->oEdSujeto);
    oModal.Paso([](QWidget* w) {
        auto* f = qobject_cast<TFrmSelTercero*>(w);
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f->oBrowse, Qt::Key_Return);  // the only supplier
    });
    QTest::keyClick(foco(), Qt::Key_F4);
    ESPERA_IGUAL(oModal.nPasosHechos(), 1, 10000);
    ESPERA_IGUAL(p->oEdSujNom->Value().toString(), QStringLiteral("PROVEEDOR UNO"), 10000);
    ESPERA_IGUAL(foco(), static_cast<QWidget*>(p->oEdConcep), 10000);
    EXPECT_EQ(p->oCboFpago->currentText(), QStringLiteral("3: Transferencia 30 d."));
    tabHasta(p->oEdBase[0]);
    // Entering an amount selects it, so what is typed replaces it.
    ESPERA_IGUAL(p->oEdBase[0]->selectedText(), QStringLiteral("0,00"), 10000);
    QTest::keyClicks(foco(), QStringLiteral("1234"));
    QTest::keyClick(foco(), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(foco(), QStringLiteral("5"));
    QTest::keyClick(foco(), Qt::Key_Tab);
    ESPERA_IGUAL(p->oEdBase[0]->text(), QStringLiteral("1.234,50"), 10000);
    EXPECT_EQ(p->oEdIva[0]->text(), QStringLiteral("259,25"));
    EXPECT_EQ(p->oEdTotalFra->Value().toString(), QStringLiteral("1.493,75"));
    EXPECT_EQ(oModal.nInesperados(), 0);

    // With the user's Enter navigation, Enter moves on like Tab: from the
    // document to the party.
    qApp->setProperty("lIntroNav", true);
    tabHasta(p->oEdDocum);
    QTest::keyClick(foco(), Qt::Key_Return);
    ESPERA_IGUAL(foco(), static_cast<QWidget*>(p->oEdSujeto), 10000);
    qApp->setProperty("lIntroNav", QVariant());

    // The deferred recalculation runs after the current event.
    p->oEd.aBase[0] = 200;
    p->ForzarRecalculo();
    EXPECT_EQ(p->oEdTotalFra->Value().toString(), QStringLiteral("1.493,75"));
    p->oEdBase[0]->setText(QStringLiteral("200"));
    ESPERA_IGUAL(p->oEdTotalFra->Value().toString(), QStringLiteral("242,00"), 10000);
}

// The contract the journal pages and EDITASIENTO use: the page by its key,
// Alta by name with the issue date from the "dFecha" property, and an
// invoice's entry opened in the invoice editor.
TEST_F(FacturaVentana, OpenedByKeyFromTheJournalAndFromAnInvoiceEntry)
{
    TScopedRecordingPresenter oRec;
    TFacturaContable f;
    recibida(f);
    ASSERT_TRUE(f.GrabarFactura());
    RegistraPaginasFacturas();
    ASSERT_TRUE(TPageRegistry::HasPage(QStringLiteral("Factura")));
    TFrmMain oMain(false);
    oMain.resize(1366, 768);
    oMain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&oMain));

    auto* pAlta = qobject_cast<TFldFactura*>(oMain.OpenFolderPage(QStringLiteral("Factura"), false));
    ASSERT_NE(pAlta, nullptr);
    pAlta->setProperty("dFecha", QDate(2024, 7, 1));
    ASSERT_TRUE(QMetaObject::invokeMethod(pAlta, "Alta", Qt::DirectConnection));
    EXPECT_EQ(pAlta->oEd.cCaption, QStringLiteral("Nueva factura"));
    EXPECT_EQ(pAlta->oDatFecha->date(), QDate(2024, 7, 1));
    EXPECT_TRUE(pAlta->oRadRecibida->isChecked());
    // "Mostrar diario": the received invoices' journal on the issue date.
    RegistraPaginasApuntes();
    pAlta->VerDiario();
    auto* pDiario = qobject_cast<TFldApuntes*>(oMain.CurrentPage());
    ASSERT_NE(pDiario, nullptr);
    EXPECT_EQ(pDiario->oDiario.cTipo, QStringLiteral("3"));
    EXPECT_EQ(pDiario->oDiario.dDia, QDate(2024, 7, 1));

    ASSERT_TRUE(EDITASIENTO(f.nAsiento));
    auto* pEdit = qobject_cast<TFldFactura*>(oMain.CurrentPage());
    ASSERT_NE(pEdit, nullptr);
    EXPECT_NE(pEdit, pAlta);
    EXPECT_EQ(pEdit->oEd.cCaption, QStringLiteral("Edición de factura"));
    EXPECT_EQ(pEdit->oEdDocum->text(), QStringLiteral("F-17"));
    EXPECT_FALSE(pEdit->oChkNoAsiento->isEnabled());
    EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
}

} // namespace
