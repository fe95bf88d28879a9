#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/TVlmPrinter.h"
#include "components/TVlmThemeManager.h"
#include "platform/sql/Dataset.h"
#include "platform/sql/DatasetModel.h"
#include "platform/ui/VlmMsg.h"

namespace {

struct ControlsTest : ::testing::Test {
    void SetUp() override { vlmThemeManagerEnd(); }
    void TearDown() override { vlmThemeManagerEnd(); }
};

} // namespace

TEST_F(ControlsTest, NoEditShowsItsValueThroughThePicture)
{
    TVlmNoEdit o;
    EXPECT_EQ(o.height(), 32);
    o.setValue(QVariant());
    EXPECT_EQ(o.text(), "");
    o.setValue(1234.5);
    EXPECT_EQ(o.text(), "1234.5");
    o.setPicture("@E 999,999.99");  // re-formats the value already shown
    EXPECT_EQ(o.text(), "1.234,50");
    o.setPicture("9999");
    EXPECT_EQ(o.text(), "1235");
    o.setValue(QDate(2025, 3, 5));
    EXPECT_EQ(o.text(), "05-03-2025");
    o.setValue(QVariant());
    EXPECT_EQ(o.text(), "");
}

TEST_F(ControlsTest, EditsTakeFocusAndDisabledColours)
{
    VLMTHEMEMANAGER("NegroAzul");
    QWidget oForm;
    new TVlmComponent(&oForm);
    auto* pEdit = new TVlmEdit(&oForm);
    auto* pOther = new TVlmEdit(&oForm);
    oForm.show();
    QApplication::setActiveWindow(&oForm);
    pOther->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pEdit->palette().color(QPalette::Base), vlmQColor(0x301622));
    EXPECT_EQ(pEdit->palette().color(QPalette::Text), vlmQColor(0xFFFFFF));
    EXPECT_EQ(pEdit->palette().color(QPalette::Disabled, QPalette::Text), vlmQColor(0x9A8A8A));
    pEdit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(pEdit->hasFocus());
    EXPECT_EQ(pEdit->palette().color(QPalette::Base), vlmQColor(0xFFDFDF));
    EXPECT_EQ(pEdit->palette().color(QPalette::Text), vlmQColor(0x000000));
    pOther->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pEdit->palette().color(QPalette::Base), vlmQColor(0x301622));
}

TEST_F(ControlsTest, ThemeSwitchRepaintsEveryKindOfControl)
{
    VLMTHEMEMANAGER("VerdeLum");
    QWidget oForm;
    auto* pBtn = new TVlmButton("Aceptar", &oForm);
    auto* pList = new TVlmListBox(&oForm);
    auto* pBrw = new TVlmBrowse(&oForm);
    auto* pCbo = new TVlmComboBox(&oForm);
    auto* pMenu = new TVlmPopupMenu(&oForm);
    auto* pCheck = new TVlmCheckBox("Activa", &oForm);
    auto* pBar = new TVlmMenu(&oForm);
    TVlmPopupMenu* pFile = pBar->addMenu("&Archivo");
    TVlmPopupMenu* pRecent = pFile->addMenu("&Recientes");
    new TVlmComponent(&oForm);
    VLMTHEMEMANAGER("Bosque");
    EXPECT_EQ(pBtn->color("nClrPane"), TVlmColor(0x522736));
    EXPECT_EQ(pList->palette().color(QPalette::Base), vlmQColor(0x281E24));
    EXPECT_EQ(pList->palette().color(QPalette::Highlight), vlmQColor(0xDECBDB));
    EXPECT_EQ(pBrw->color("nClrHeaderPane"), TVlmColor(0x474723));
    EXPECT_EQ(pCbo->view()->palette().color(QPalette::Base), vlmQColor(0x281E24));
    EXPECT_EQ(pMenu->palette().color(QPalette::Window), vlmQColor(0x281E24));
    EXPECT_EQ(pBar->palette().color(QPalette::Window), vlmQColor(0x281E24));
    EXPECT_EQ(pFile->palette().color(QPalette::Highlight), vlmQColor(0x3A3A24));  // hot pane
    EXPECT_EQ(pRecent->palette().color(QPalette::WindowText), vlmQColor(0xFFFFFF));
    EXPECT_EQ(pCheck->palette().color(QPalette::WindowText), vlmQColor(0xFFFFFF));
    EXPECT_EQ(pCheck->color("nClrColorization"), TVlmColor(0x515128));
}

TEST_F(ControlsTest, OptionListAutoSizesToItsItems)
{
    TVlmOptionList o;
    for (const char* c : {"Diario", "Mayor", "Balance", "Facturas"})
        o.addOption(c);
    EXPECT_TRUE(o.SetAutoSize(true));
    EXPECT_EQ(o.height(), 4 * 20);
    o.addOption("Cartera");
    EXPECT_EQ(o.height(), 5 * 20);
}

TEST_F(ControlsTest, DbBrowseShowsADataset)
{
    TVlmDbBrowse o;
    o.setDataset(std::make_shared<vsql::Dataset>(QStringList{"Cuenta"}, QStringList{"Cuentas"},
                                                 QList<QVariantList>{{"4300000001"}, {"5720000001"}}));
    EXPECT_EQ(o.model()->rowCount(), 2);
    EXPECT_EQ(o.model()->data(o.model()->index(1, 0)).toString(), "5720000001");
}

TEST_F(ControlsTest, NoPrinterAlertGoesThroughThePresenter)
{
    TScopedRecordingPresenter oRec;
    EXPECT_FALSE(vlmCheckPrinters({}));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].nKind, TVlmMsgRequest::Alert);
    EXPECT_EQ(oRec->aShown[0].cText, "No tiene ninguna impresora instalada en su PC. Es necesario la existencia "
                                     "de al menos una impresora, incluso para la previsualización.");
    EXPECT_TRUE(vlmCheckPrinters({"Oficina"}));
    EXPECT_EQ(oRec->aShown.size(), 1);

    EXPECT_EQ(vlmPrinterIndex("oficina", {"Casa", "Oficina"}), 1);
    EXPECT_EQ(vlmPrinterIndex("Borrada", {"Casa", "Oficina"}), 0);
    EXPECT_EQ(vlmPrinterIndex("Casa", {}), -1);
    // The printer object works without any printer installed.
    TPrinter oPrn;
    oPrn.cJobTitle = "Tabulon: Diario";
    ASSERT_NE(oPrn.printer(), nullptr);
}

TEST_F(ControlsTest, PrintingFormFollowsTheJobAndFreesItsParent)
{
    QWidget oMain;
    TVlmPrintJob oJob("Tabulon: Mayor");
    TPrinter oPrn;
    QDialog* f = oPrn.PrintingForm(&oMain, &oJob, false);
    EXPECT_FALSE(oMain.isEnabled());
    EXPECT_EQ(f->size(), QSize(550, 220));
    auto* pPage = f->findChild<TVlmLabelEx*>("PaginaActual");
    ASSERT_NE(pPage, nullptr);
    oJob.setPages(1234);
    EXPECT_EQ(pPage->text(), "Página actual: <b>1.234</b>");
    EXPECT_EQ(f->findChild<TVlmLabelEx*>("Documento")->text(), "Documento: <b>Tabulon: Mayor</b>");
    QPushButton* pStop = nullptr;
    for (auto* b : f->findChildren<TVlmButton*>())
        if (b->text() == "Parar impresión")
            pStop = b;
    ASSERT_NE(pStop, nullptr);
    pStop->click();
    EXPECT_TRUE(oJob.lCancel);
    f->done(0);
    EXPECT_TRUE(oMain.isEnabled());
    delete f;

    QDialog* x = oPrn.PrintingForm(nullptr, &oJob, true);  // spreadsheet export: no page count
    EXPECT_EQ(x->findChild<TVlmLabelEx*>("PaginaActual"), nullptr);
    delete x;

    // A job name is text, never markup: it shows exactly as written.
    TVlmPrintJob oMarcado("Mayor <i>A&B</i>");
    QDialog* m = oPrn.PrintingForm(nullptr, &oMarcado, true);
    EXPECT_EQ(m->findChild<TVlmLabelEx*>("Documento")->text(), "Documento: <b>Mayor &lt;i&gt;A&amp;B&lt;/i&gt;</b>");
    delete m;
    EXPECT_EQ(vlmThousands(1234567), "1.234.567");
    EXPECT_EQ(vlmThousands(999), "999");
}

// A click into a date field, wherever it lands, and the date typed at once
// is taken: the click starts the typing at the day, as Tab does.
TEST_F(ControlsTest, DateTypedRightAfterAClickIsTaken)
{
    QWidget oVentana;
    auto* oOtro = new QLineEdit(&oVentana);
    auto* d = new TVlmDateEdit(&oVentana);
    d->move(0, 40);
    d->resize(160, 30);
    d->setDate(QDate(2026, 1, 1));
    oVentana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&oVentana));
    QApplication::setActiveWindow(&oVentana);
    QLineEdit* e = d->findChild<QLineEdit*>();
    ASSERT_NE(e, nullptr);
    for (const int nX : {3, e->width() / 2, e->width() - 4}) {
        oOtro->setFocus();
        ASSERT_FALSE(d->hasFocus());
        QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(nX, e->height() / 2));
        ASSERT_TRUE(d->hasFocus()) << nX;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15062026"));
        EXPECT_EQ(d->date(), QDate(2026, 6, 15)) << "clic en x=" << nX << ": " << d->text().toStdString();
        d->setDate(QDate(2026, 1, 1));
    }
}
