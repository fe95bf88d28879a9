// The preferences dialog and the chooser of the bar's buttons over the main window.
#include <gtest/gtest.h>

#include "components/TVlmMsgBox.h"
#include "components/TVlmThemeManager.h"
#include "platform/ui/VlmMsg.h"
#include "shell/TFrmBarButtons.h"
#include "shell/TFrmConfig.h"
#include "shell/TFrmMain.h"
#include "tests/support/Contraste.h"
#include "tests/support/TTestCompany.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {
struct TFinTemaPref {
    ~TFinTemaPref() { vlmThemeManagerEnd(); }
};
}  // namespace

TEST(Preferencias, ScaleIsStoredAndOnlyAScaleChangeShowsTheNotice)
{
    TFinTemaPref oFin;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TFrmMain oMain(false);
    oMain.nAutoScale = 100;
    oMain.lAutoScale = false;
    TScopedRecordingPresenter oRec;
    struct TCaso {
        const char* cQue;
        int nEscala;
        bool lAuto;
        const char* cTema;
        bool lAviso;
    };
    const TCaso aCasos[] = {
        {"escala cambiada", 150, false, nullptr, true},
        {"misma escala, otro tema", 150, false, "VerdeLum", false},
        {"automático marcado", 150, true, nullptr, true},
        {"nada cambiado", 150, true, nullptr, false},
    };
    for (const TCaso& c : aCasos) {
        SCOPED_TRACE(c.cQue);
        const qsizetype nAntes = oRec->aShown.size();
        TFrmConfig oFrm(&oMain);
        EXPECT_TRUE(oFrm.windowTitle().startsWith(QStringLiteral("Configuración ")));
        oFrm.oTrkEscala->setValue(c.nEscala);
        EXPECT_EQ(oFrm.oLblEscala->text(), QString::number(c.nEscala) + QStringLiteral(" %"));
        oFrm.oChkAuto->setChecked(c.lAuto);
        if (c.cTema) {
            oFrm.oCboTema->setCurrentIndex(oFrm.oCboTema->findText(QString::fromUtf8(c.cTema)));
            emit oFrm.oCboTema->textActivated(QString::fromUtf8(c.cTema));
        }
        oFrm.oChkIntro->setChecked(true);
        oFrm.BtnOkClick();
        EXPECT_EQ(oFrm.result(), 1);
        ASSERT_EQ(oRec->aShown.size(), nAntes + (c.lAviso ? 1 : 0));
        if (c.lAviso)
            EXPECT_EQ(oRec->aShown.last().cText, TFrmConfig::kAviso);
        EXPECT_EQ(oMain.nAutoScale, c.nEscala);
        EXPECT_EQ(oMain.lAutoScale, c.lAuto);
    }
    EXPECT_TRUE(oMain.lIntroNav);
    EXPECT_EQ(oMain.cColorTheme, QStringLiteral("VerdeLum"));
    // Ticking "Automático" disables the track bar.
    TFrmConfig oFrm(&oMain);
    oFrm.oChkAuto->setChecked(false);
    oFrm.oChkAuto->setChecked(true);
    EXPECT_FALSE(oFrm.oTrkEscala->isEnabled());
}

TEST(Preferencias, CancelKeepsTheChosenThemeOnScreenButNotStored)
{
    TFinTemaPref oFin;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TFrmMain oMain(false);
    const QString cAntes = oMain.cColorTheme;
    TFrmConfig oFrm(&oMain);
    ASSERT_GE(oFrm.oCboTema->count(), 2);
    const int nOtro = oFrm.oCboTema->currentIndex() == 0 ? 1 : 0;
    const QString cOtro = oFrm.oCboTema->itemText(nOtro);
    oFrm.oCboTema->setCurrentIndex(nOtro);
    emit oFrm.oCboTema->textActivated(cOtro);
    EXPECT_EQ(VLMTHEMEMANAGER()->cTheme().toLower(), cOtro.toLower());
    oFrm.oBtnCancel->click();
    EXPECT_EQ(oFrm.result(), 2);
    EXPECT_EQ(oMain.cColorTheme, cAntes);
    EXPECT_EQ(VLMTHEMEMANAGER()->cTheme().toLower(), cOtro.toLower());
}

TEST(Preferencias, PrinterKeptIsTheChosenOneOrTheFirst)
{
    const QStringList a = {QStringLiteral("HP LaserJet"), QStringLiteral("Canon")};
    EXPECT_EQ(TConfigValores::Impresora(QStringLiteral("canon"), a), QStringLiteral("Canon"));
    EXPECT_EQ(TConfigValores::Impresora(QStringLiteral("Brother"), a), QStringLiteral("HP LaserJet"));
    EXPECT_EQ(TConfigValores::Impresora(QStringLiteral("Brother"), {}), QStringLiteral("Brother"));
}

TEST(Preferencias, BarChooserTicksByMaskAndAppliesOnlyAfterAccept)
{
    TFinTemaPref oFin;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TFrmMain oMain(false);
    QList<TFrmBarButtons::TBoton> aBotones;
    for (QToolButton* b : oMain.aButtons())
        aBotones << TFrmBarButtons::TBoton{b->text(), b->icon()};
    ASSERT_EQ(aBotones.size(), 16);

    TFrmBarButtons oVacia(&oMain, aBotones, QString());
    ASSERT_EQ(oVacia.oLista->count(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(oVacia.oLista->item(i)->checkState(), Qt::Checked);
        EXPECT_FALSE(oVacia.oLista->item(i)->icon().isNull());
        EXPECT_EQ(oVacia.oLista->item(i)->text(), aBotones[i].cCaption);
    }

    TFrmBarButtons oFrm(&oMain, aBotones, QStringLiteral("0110"));
    EXPECT_EQ(oFrm.oLista->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(oFrm.oLista->item(3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(oFrm.oLista->item(4)->checkState(), Qt::Checked);
    oFrm.oLista->item(5)->setCheckState(Qt::Unchecked);
    oFrm.oBtnCancel->click();  // the mask is built on any close
    EXPECT_EQ(oFrm.cButtonsBar, QStringLiteral("0110101111111111"));
}

// The main window (its left panel with a page's lists and its information)
// and this dialog can be read in each theme, at once after choosing it in
// the dialog and as the program starts with it.
TEST(Preferencias, EveryThemeIsReadableAtOnceAndAtStart)
{
    TFinTemaPref oFin;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TFrmMain oMain(false);
    oMain.resize(1200, 800);
    oMain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&oMain));
    oMain.SetOptionList(IFrmMain::Mantenimiento, {{QStringLiteral("&Añadir"), QStringLiteral("add"), [] {}}});
    oMain.SetOptionList(IFrmMain::Otros, {{QStringLiteral("A&yuda"), QStringLiteral("help"), [] {}}});
    oMain.SetInfo(QStringLiteral("<b>Página</b><br>Texto de información"));
    for (const QString& cTema : VLMTHEMEMANAGER()->GetThemes(true)) {
        SCOPED_TRACE(cTema.toStdString());
        {
            TFrmConfig oFrm(&oMain);
            oFrm.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&oFrm));
            oFrm.oCboTema->setCurrentIndex(oFrm.oCboTema->findText(cTema));
            emit oFrm.oCboTema->textActivated(cTema);
            const QStringList aDialogo = contraste::Ilegibles(&oFrm);
            EXPECT_TRUE(aDialogo.isEmpty()) << aDialogo.join('\n').toStdString();
            oFrm.oBtnCancel->click();
        }
        {
            // The information box, as a finished export tells it.
            TVlmMsgRequest oReq;
            oReq.nKind = TVlmMsgRequest::Info;
            oReq.cText = QStringLiteral("Exportación realizada correctamente");
            oReq.cTitle = QStringLiteral("Información");
            TVlmMsgBox oCaja(oReq, &oMain);
            oCaja.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&oCaja));
            const QStringList aCaja = contraste::Ilegibles(&oCaja);
            EXPECT_TRUE(aCaja.isEmpty()) << "caja:\n" << aCaja.join('\n').toStdString();
        }
        const QStringList aMain = contraste::Ilegibles(&oMain);
        EXPECT_TRUE(aMain.isEmpty()) << "al elegirlo:\n" << aMain.join('\n').toStdString();
        // A window made after the theme is set, as at start.
        TFrmMain oOtra(false);
        oOtra.resize(1200, 800);
        oOtra.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&oOtra));
        oOtra.SetOptionList(IFrmMain::Mantenimiento, {{QStringLiteral("&Añadir"), QStringLiteral("add"), [] {}}});
        oOtra.SetInfo(QStringLiteral("<b>Página</b><br>Texto de información"));
        const QStringList aInicio = contraste::Ilegibles(&oOtra);
        EXPECT_TRUE(aInicio.isEmpty()) << "al arrancar:\n" << aInicio.join('\n').toStdString();
    }
}
