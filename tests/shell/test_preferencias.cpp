// The preferences dialog and the chooser of the bar's buttons over the main window.
#include <gtest/gtest.h>

#include "components/TVlmThemeManager.h"
#include "platform/ui/VlmMsg.h"
#include "shell/TFrmBarButtons.h"
#include "shell/TFrmConfig.h"
#include "shell/TFrmMain.h"
#include "tests/support/TTestCompany.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {
struct TFinTemaPref {
    ~TFinTemaPref() { vlmThemeManagerEnd(); }
};
}  // namespace

TEST(Preferencias, ScaleIsStoredAndEveryAcceptShowsTheNotice)
{
    TFinTemaPref oFin;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TFrmMain oMain(false);
    oMain.nAutoScale = 100;
    TScopedRecordingPresenter oRec;
    for (int nVez = 1; nVez <= 2; ++nVez) {
        TFrmConfig oFrm(&oMain);
        EXPECT_TRUE(oFrm.windowTitle().startsWith(QStringLiteral("Configuración ")));
        oFrm.oTrkEscala->setValue(150);
        EXPECT_EQ(oFrm.oLblEscala->text(), QStringLiteral("150 %"));
        oFrm.oChkIntro->setChecked(true);
        oFrm.BtnOkClick();
        EXPECT_EQ(oFrm.result(), 1);
        ASSERT_EQ(oRec->aShown.size(), nVez);
        EXPECT_EQ(oRec->aShown.last().cText, TFrmConfig::kAviso);
    }
    EXPECT_EQ(oMain.nAutoScale, 150);
    EXPECT_TRUE(oMain.lIntroNav);
    // Ticking "Automático" disables the track bar.
    TFrmConfig oFrm(&oMain);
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
