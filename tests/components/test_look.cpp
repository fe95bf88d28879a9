// The sample form under each built-in theme and a message box, rendered to
// images. The test checks the painted colours; with VLM_SHOTS_DIR set it
// also writes the images there so anyone can look at them.

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QTimer>
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/TVlmMsgBox.h"
#include "components/TVlmNavigator.h"
#include "components/TVlmThemeManager.h"
#include "components/VlmLook.h"
#include "platform/sql/Dataset.h"

namespace {

// Builds one form with most kinds of control, filled with sample values, so that each theme can be
// rendered and sampled from the same layout. The layouts parent every widget to oForm, so the raw
// pointers here own nothing. oData is shared by the grid and oCursor, so the grid and the
// navigator work over the same four rows.
struct TSampleForm {
    QWidget oForm;
    TVlmTabsFolder* pFolder = nullptr;
    TVlmButton* pOk = nullptr;
    TVlmBrowse* pGrid = nullptr;
    std::shared_ptr<vsql::Dataset> oData;
    TVlmDatasetCursor oCursor;

    TSampleForm()
    {
        oForm.resize(760, 520);
        oForm.setWindowTitle("Tabulon Local");
        // Zero margins let the menu bar and the tab folder reach the edges of the form.
        auto* pMain = new QVBoxLayout(&oForm);
        pMain->setContentsMargins(0, 0, 0, 0);
        auto* pMenu = new TVlmMenu(&oForm);
        pMenu->addMenu("&Archivo");
        pMenu->addMenu("&Asientos");
        pMenu->addMenu("&Facturas");
        pMenu->addMenu("A&yuda");
        pMain->addWidget(pMenu);
        pFolder = new TVlmTabsFolder(&oForm);
        pMain->addWidget(pFolder, 1);
        // Only the first page gets controls; the second page stays empty and only adds a tab.
        TVlmTabsFolderPage* pPage = pFolder->addPage("Terceros");
        pFolder->addPage("Diario");
        auto* g = new QGridLayout(pPage);
        // The 14-pixel margins leave a strip along each page edge that no control covers, which
        // the theme test relies on when it samples the page colour.
        g->setContentsMargins(14, 14, 14, 14);
        g->setHorizontalSpacing(10);
        g->setVerticalSpacing(8);
        g->addWidget(new TVlmLabel("Código:"), 0, 0);
        auto* pCode = new TVlmEdit;
        pCode->setText("4300000001");
        g->addWidget(pCode, 0, 1);
        g->addWidget(new TVlmLabel("Nombre:"), 1, 0);
        auto* pName = new TVlmEdit;
        pName->setText("Distribuciones Levante, S.L.");
        g->addWidget(pName, 1, 1, 1, 3);
        g->addWidget(new TVlmLabel("Provincia:"), 2, 0);
        auto* pCbo = new TVlmComboBox;
        pCbo->addItems({"Valencia", "Alicante", "Castellón"});
        g->addWidget(pCbo, 2, 1);
        g->addWidget(new TVlmLabel("Fecha alta:"), 2, 2);
        g->addWidget(new TVlmDateEdit, 2, 3);
        g->addWidget(new TVlmLabel("Saldo:"), 3, 0);
        auto* pSaldo = new TVlmNoEdit;
        pSaldo->setPicture("@E 999,999,999.99");
        pSaldo->setValue(15234.5);
        g->addWidget(pSaldo, 3, 1);
        // This edit is disabled, so the image also shows an edit in its disabled state.
        auto* pDis = new TVlmEdit;
        pDis->setText("Bloqueado");
        pDis->setEnabled(false);
        g->addWidget(pDis, 3, 2, 1, 2);

        auto* pBox = new TVlmGroupBox("Opciones");
        auto* pBoxLay = new QVBoxLayout(pBox);
        auto* pCheck = new TVlmCheckBox("Aplicar recargo de equivalencia");
        pCheck->setChecked(true);
        pBoxLay->addWidget(pCheck);
        pBoxLay->addWidget(new TVlmRadio("Criterio de caja"));
        auto* pSw = new TVlmSwitch("Enviar al SII");
        pSw->setChecked(true);
        pBoxLay->addWidget(pSw);
        auto* pBar = new TVlmProgressBar;
        pBar->setValue(60);
        pBoxLay->addWidget(pBar);
        g->addWidget(pBox, 4, 0, 1, 2);

        auto* pList = new TVlmListBox;
        pList->addItems({"Diario general", "Mayor de cuentas", "Balance de sumas y saldos", "Libro de IVA"});
        pList->setCurrentRow(1);
        g->addWidget(pList, 4, 2, 1, 2);

        pGrid = new TVlmDbBrowse;
        oData = std::make_shared<vsql::Dataset>(
            QStringList{"Cuenta", "Nombre", "Saldo"}, QStringList{"", "", ""},
            QList<QVariantList>{{"4300000001", "Distribuciones Levante, S.L.", "15.234,50"},
                                {"4300000002", "Hermanos García, C.B.", "2.310,00"},
                                {"4000000001", "Papelería Central", "-845,20"},
                                {"5720000001", "Banco de Valencia", "48.120,77"}});
        // pGrid is declared as a TVlmBrowse, so it must be cast back to TVlmDbBrowse to reach
        // setDataset. The cast is sound because the object was created as a TVlmDbBrowse two lines
        // above.
        static_cast<TVlmDbBrowse*>(pGrid)->setDataset(oData);
        pGrid->setColumnWidth(0, 110);
        pGrid->setColumnWidth(1, 260);
        // Selecting row 1 leaves row 0 unselected. The theme test samples row 0 and expects the
        // plain list colour, not a selection colour.
        pGrid->selectRow(1);
        g->addWidget(pGrid, 5, 0, 1, 4);
        // Row 5 (the grid) gets three parts of the spare height for every two that row 4 (the
        // group box and the list) gets; the other rows keep their size hint.
        g->setRowStretch(5, 3);
        g->setRowStretch(4, 2);

        auto* pBottom = new QHBoxLayout;
        auto* pNav = new TVlmNavigator;
        pNav->setFixedHeight(38);
        // The cursor uses the same dataset as the grid and is linked to the grid, so a move on the
        // navigator and a click in the grid stay in step.
        oCursor.setDataset(oData);
        oCursor.linkGrid(pGrid);
        pNav->SetDataSet(&oCursor);
        pBottom->addWidget(pNav);
        pBottom->addStretch(1);
        pOk = new TVlmButton("&Aceptar");
        pOk->setFixedWidth(100);
        auto* pCancel = new TVlmButton("&Cancelar");
        pCancel->setFixedWidth(100);
        pBottom->addWidget(pOk);
        pBottom->addWidget(pCancel);
        g->addLayout(pBottom, 6, 0, 1, 4);
        // Created after every child is in place. It is parented to the form, so the form deletes
        // it.
        new TVlmComponent(&oForm);
    }
};

// Writes the image only when VLM_SHOTS_DIR is set and not empty; mkpath creates any missing
// directories. Neither return value is checked, so a failed write does not change the test result.
void save(const QPixmap& px, const QString& cName)
{
    const QString cDir = qEnvironmentVariable("VLM_SHOTS_DIR");
    if (!cDir.isEmpty()) {
        QDir().mkpath(cDir);
        px.save(QDir(cDir).filePath(cName));
    }
}

// Each test starts and ends with vlmThemeManagerEnd, so a theme chosen in one test does not reach
// the next. vlmApplyProgramLook runs after the reset, so the program look is in place before any
// widget is built.
struct LookTest : ::testing::Test {
    void SetUp() override
    {
        vlmThemeManagerEnd();
        vlmApplyProgramLook();
    }
    void TearDown() override { vlmThemeManagerEnd(); }
};

} // namespace

TEST_F(LookTest, SampleFormUnderEachTheme)
{
    // The theme is selected before the form is built. processEvents lets the shown form finish its
    // pending layout and painting before the grab. The form is destroyed at the end of each pass.
    for (const char* cTheme : {"Defecto", "NegroAzul", "VerdeLum", "Bosque"}) {
        VLMTHEMEMANAGER(cTheme);
        TSampleForm o;
        o.oForm.show();
        QApplication::processEvents();
        const QImage img = o.oForm.grab().toImage();
        save(QPixmap::fromImage(img), QString("tema-%1.png").arg(cTheme));
        const TVlmThemeHash& h = VLMTHEMEMANAGER()->GetTheme();
        // The page is painted in the container colour, the button in its own.
        QWidget* pPage = o.pFolder->currentWidget();
        // Every pixel comes from one grab of the whole form, so each sample point is mapped into
        // form coordinates. This point sits 3 pixels in from the page's top-right corner, inside
        // the 14-pixel margin where no control lies.
        const QPoint pPagePt = pPage->mapTo(&o.oForm, QPoint(pPage->width() - 3, 3));
        // vlmColorFromQColor turns the sampled QColor into the same integer form as the theme
        // hash, so the comparison is exact. get returns a pointer that is dereferenced with no
        // check, so every theme in the list must define the keys used here.
        EXPECT_EQ(vlmColorFromQColor(img.pixelColor(pPagePt)), *h.get("nClrConPane")) << cTheme;
        // 8 pixels in from the button's left edge, at half its height.
        const QPoint pBtnPt = o.pOk->mapTo(&o.oForm, QPoint(8, o.pOk->height() / 2));
        EXPECT_EQ(vlmColorFromQColor(img.pixelColor(pBtnPt)), *h.get("nClrBtnPane")) << cTheme;
        // Grid rows in the list pane colour.
        const QPoint pRow = o.pGrid->viewport()->mapTo(&o.oForm, QPoint(o.pGrid->viewport()->width() - 3, 3));
        // The viewport does not include the header, so y = 3 falls in row 0, which selectRow(1)
        // left unselected.
        EXPECT_EQ(vlmColorFromQColor(img.pixelColor(pRow)), *h.get("nClrLstPane")) << cTheme;
    }
}

TEST_F(LookTest, MessageBoxOnTheTheme)
{
    // Builds three boxes straight from TVlmMsgRequest, each under a different theme: a yes/no
    // question, an alert and an input.
    VLMTHEMEMANAGER("NegroAzul");
    TVlmMsgRequest oReq;
    oReq.nKind = TVlmMsgRequest::YesNo;
    oReq.cText = "¿Desea borrar el asiento 1.245 del diario?\r\nEsta operación no se puede deshacer.";
    oReq.cTitle = "Borrar asiento";
    oReq.aButtons = {"Sí", "No"};
    // aResults pairs with aButtons by position: "Sí" answers VLM_SI and "No" answers VLM_NO.
    oReq.aResults = {VLM_SI, VLM_NO};
    oReq.nDefault = 2;
    oReq.cImage = "Help";
    TVlmMsgBox oBox(oReq);
    oBox.show();
    QApplication::processEvents();
    const QImage img = oBox.grab().toImage();
    save(QPixmap::fromImage(img), "mensaje-NegroAzul.png");
    // The text area shows the form colour; the bar tints it with the container colour.
    const QColor cForm = img.pixelColor(oBox.width() - 3, 0);
    const QColor cBar = img.pixelColor(3, oBox.height() - 3);
    EXPECT_EQ(vlmColorFromQColor(cForm), 0x280000);
    // The bar only has to differ from the form colour; its exact tint is not checked.
    EXPECT_NE(cBar, cForm);
    // "Help" with a capital letter still gives a picture, in line with the case-insensitive icon
    // lookup tested with the message box.
    EXPECT_FALSE(oBox.picture()->pixmap().isNull());

    VLMTHEMEMANAGER("Defecto");
    TVlmMsgRequest oInfo;
    oInfo.nKind = TVlmMsgRequest::Alert;
    oInfo.cText = "La fecha del asiento está fuera del ejercicio abierto (01-01-2025 a 31-12-2025).";
    oInfo.aButtons = {"Cerrar"};
    oInfo.aResults = {VLM_CERRAR};
    oInfo.cImage = "warning";
    oInfo.cTitle = "Grabar asiento contable";
    TVlmMsgBox oAlert(oInfo);
    oAlert.show();
    QApplication::processEvents();
    save(oAlert.grab(), "mensaje-Defecto.png");
    // 500 is the wider of the two widths vlmMsgBoxWidth returns: 400 for text up to 350 pixels,
    // 500 above.
    EXPECT_EQ(oAlert.width(), 500);

    VLMTHEMEMANAGER("VerdeLum");
    TVlmMsgRequest oIn;
    oIn.nKind = TVlmMsgRequest::Input;
    oIn.cText = "Nombre de la nueva regla de contabilización:";
    oIn.cTitle = "Copiar regla";
    oIn.aButtons = {"Aceptar"};
    oIn.aResults = {VLM_ACEPTAR};
    oIn.cImage = "help";
    oIn.cValue = "COMISIONES";
    TVlmMsgBox oInput(oIn);
    oInput.show();
    QApplication::processEvents();
    save(oInput.grab(), "mensaje-VerdeLum.png");
    // Text, then the edit, then the bar, top to bottom without overlap.
    EXPECT_LE(oInput.label()->geometry().bottom(), oInput.edit()->geometry().top());
    EXPECT_LE(oInput.edit()->geometry().bottom(), oInput.bar()->geometry().top());
    // 400 by 120 is the narrow width and the base height that the message box tests also expect
    // for a short text.
    EXPECT_EQ(oInput.size(), QSize(400, 120));
}

TEST_F(LookTest, LessCommonControlsOnADarkTheme)
{
    // Each pass builds a new form under the selected theme, with the same layout both times.
    for (const char* cTheme : {"Bosque", "Defecto"}) {
        VLMTHEMEMANAGER(cTheme);
        QWidget oForm;
        oForm.resize(760, 420);
        auto* g = new QGridLayout(&oForm);
        auto* pShift = new TVlmShiftPanel;
        pShift->setTitle("Opciones del listado");
        auto* pShiftLay = new QVBoxLayout(pShift);
        auto* pOpts = new TVlmOptionList;
        for (const char* c : {"Balance de situación", "Pérdidas y ganancias", "Sumas y saldos"})
            pOpts->addOption(c);
        pOpts->SetAutoSize(true);
        pShiftLay->addWidget(pOpts);
        auto* pRadio = new TVlmRadioMenu;
        pRadio->setItems({"Previsualización", "Impresora directo", "Exportar a Excel"});
        pRadio->setValue(1);
        pShiftLay->addWidget(pRadio);
        pShiftLay->addStretch(1);
        // The shift panel spans rows 0 to 2 of column 0; the other controls fill columns 1 and 2
        // and the bottom row.
        g->addWidget(pShift, 0, 0, 3, 1);

        auto* pTabs = new TVlmTabs;
        pTabs->addTab("1T");
        pTabs->addTab("2T");
        pTabs->addTab("3T");
        pTabs->addTab("4T");
        g->addWidget(pTabs, 0, 1);
        auto* pLink = new TVlmHyperlink("Ver el asiento 1.245");
        g->addWidget(pLink, 0, 2);
        auto* pEx = new TVlmLabelEx("Documento: <b>Tabulon: Balance</b>");
        pEx->setTransparent(false);
        pEx->setMinimumHeight(40);
        g->addWidget(pEx, 1, 1);
        auto* pUpDown = new TVlmUpDown;
        pUpDown->setRange(1990, 2100);
        pUpDown->setValue(2025);
        g->addWidget(pUpDown, 1, 2);
        auto* pMemo = new TVlmMemo;
        pMemo->setPlainText("Notas del asiento:\nPago parcial de la factura 2025/118.");
        g->addWidget(pMemo, 2, 1);
        auto* pCal = new TVlmCalendar;
        pCal->setSelectedDate(QDate(2025, 3, 5));
        g->addWidget(pCal, 2, 2);
        auto* pCards = new TVlmCardBox;
        // Each card gets pCards as its parent through the constructor; no pointer to it is kept.
        for (const char* c : {"Empresa 1", "Empresa 2", "Empresa 3"})
            new TVlmCardItem(c, pCards);
        pCards->setMinimumHeight(60);
        g->addWidget(pCards, 3, 0);
        auto* pTrack = new TVlmTrackBar;
        pTrack->setValue(40);
        g->addWidget(pTrack, 3, 1);
        auto* pCircle = new TVlmProgressCircle;
        pCircle->setValue(72);
        pCircle->setFixedSize(56, 56);
        g->addWidget(pCircle, 3, 2);
        // Parented to the form like the one in TSampleForm, so it is deleted with oForm at the end
        // of each pass.
        new TVlmComponent(&oForm);
        oForm.show();
        QApplication::processEvents();
        const QImage img = oForm.grab().toImage();
        save(QPixmap::fromImage(img), QString("controles-%1.png").arg(cTheme));
        // The panel's title strip starts in its title colour.
        const QPoint pt = pShift->mapTo(&oForm, QPoint(1, 3));
        EXPECT_EQ(vlmColorFromQColor(img.pixelColor(pt)), *VLMTHEMEMANAGER()->GetTheme().get("nClrTitleStart"));
        // Rendering must leave the radio menu's value and item count as they were set.
        EXPECT_EQ(pRadio->Value(), 1);
        EXPECT_EQ(pRadio->items().size(), 3);
    }
}

TEST(FontMapping, TheOriginalNamesBecomeInstalledFontsOfTheSameClass)
{
    // Each row gives a requested family, the family that QFontInfo should resolve after mapping,
    // and whether that family should be fixed pitch. Point size 11 and bold must pass through
    // unchanged.
    const struct {
        const char* cNombre;
        const char* cInstalada;
        bool lFija;
    } aCasos[] = {
        {"Arial", "DejaVu Sans", false},
        {"Arial Narrow", "DejaVu Sans", false},
        {"Courier New", "DejaVu Sans Mono", true},
        {"Times New Roman", "DejaVu Serif", false},
    };
    for (const auto& c : aCasos) {
        const QFont f = vlmMapFont(QFont(QString::fromLatin1(c.cNombre), 11, QFont::Bold));
        // QFontInfo reports the family actually matched on this system, so the test depends on the
        // expected families being installed.
        const QFontInfo oInfo(f);
        EXPECT_EQ(oInfo.family(), QString::fromLatin1(c.cInstalada)) << c.cNombre;
        EXPECT_EQ(oInfo.fixedPitch(), c.lFija) << c.cNombre;
        EXPECT_EQ(f.pointSize(), 11) << c.cNombre;
        EXPECT_TRUE(f.bold()) << c.cNombre;
    }
    // The narrow one is narrower than the plain one; an unknown name stays.
    const QString cTexto = QStringLiteral("Saldo deudor 1.234,56");
    // "Arial Narrow" and "Arial" both map to the same family, yet the narrow one must measure less
    // for the same text. The mapped fonts must therefore differ in something besides the family.
    EXPECT_LT(QFontMetricsF(vlmMapFont(QFont(QStringLiteral("Arial Narrow"), 11))).horizontalAdvance(cTexto),
              QFontMetricsF(vlmMapFont(QFont(QStringLiteral("Arial"), 11))).horizontalAdvance(cTexto));
    // A family that is not in the table comes back unchanged.
    EXPECT_EQ(vlmMapFont(QFont(QStringLiteral("DejaVu Serif"), 9)).family(), QStringLiteral("DejaVu Serif"));
}
