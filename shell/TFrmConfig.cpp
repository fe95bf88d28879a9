#include "shell/TFrmConfig.h"

#include "components/TVlmControls.h"
#include "components/VlmTheme.h"
#include "shell/BotonesDialogo.h"
#include "components/TVlmPrinter.h"
#include "components/TVlmThemeManager.h"
#include "components/VlmIconos.h"
#include "platform/ui/VlmMsg.h"
#include "shell/TFrmAbout.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

TConfigValores TConfigValores::De(const TFrmMain& o)
{
    return {o.nAutoScale, o.lAutoScale, o.cPrinter, o.lReportPijama, o.m_lAutoRefresh, o.lIntroNav, o.cColorTheme};
}

void TConfigValores::Aplica(TFrmMain& o) const
{
    o.nAutoScale = nAutoScale;
    o.lAutoScale = lAutoScale;
    o.cPrinter = Impresora(cPrinter, vlmPrinterNames());
    o.lReportPijama = lReportPijama;
    o.m_lAutoRefresh = lAutoRefresh;
    o.lIntroNav = lIntroNav;
    o.cColorTheme = cColorTheme;
}

QString TConfigValores::Impresora(const QString& cElegida, const QStringList& aInstaladas)
{
    const int n = vlmPrinterIndex(cElegida, aInstaladas);
    return n >= 0 ? aInstaladas.at(n) : cElegida;
}

TFrmConfig::TFrmConfig(TFrmMain* oMain) : TForm(oMain), m_oMain(oMain)
{
    nHelpId = HelpId;
    lCentered = true;
    setWindowTitle(QStringLiteral("Configuración ") + vlmAppTitle());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    const TConfigValores v = oMain ? TConfigValores::De(*oMain) : TConfigValores{};
    m_oInicial = v;

    auto* oMainLay = new QVBoxLayout(this);
    auto* oTabs = new QTabWidget(this);
    auto* oGeneral = new QWidget(oTabs);
    oTabs->addTab(oGeneral, QStringLiteral("General"));
    auto* vGen = new QVBoxLayout(oGeneral);

    auto* g1 = new TVlmGroupBox(oGeneral);
    g1->setTitle(QStringLiteral("Escalado de formularios y tema de color"));
    auto* l1 = new QGridLayout(g1);
    oTrkEscala = new TVlmTrackBar(g1);
    oTrkEscala->setObjectName(QStringLiteral("TrkEscala"));
    oTrkEscala->setRange(75, 150);
    oTrkEscala->setTickInterval(25);
    oTrkEscala->setTickPosition(QSlider::TicksBelow);
    oLblEscala = new QLabel(g1);
    oLblEscala->setObjectName(QStringLiteral("LblEscala"));
    QFont f = oLblEscala->font();
    f.setPointSizeF(f.pointSizeF() * 2);
    f.setBold(true);
    oLblEscala->setFont(f);
    oLblEscala->setMinimumWidth(oLblEscala->fontMetrics().horizontalAdvance(QStringLiteral("150 %")) + 8);
    oLblEscala->setAlignment(Qt::AlignCenter);
    connect(oTrkEscala, &QSlider::valueChanged, this,
            [this](int n) { oLblEscala->setText(QString::number(n) + QStringLiteral(" %")); });
    oTrkEscala->setValue(std::clamp(v.nAutoScale, 75, 150));
    oLblEscala->setText(QString::number(oTrkEscala->value()) + QStringLiteral(" %"));
    oChkAuto = new TVlmCheckBox(QStringLiteral("Automático"), g1);
    oChkAuto->setObjectName(QStringLiteral("ChkAuto"));
    connect(oChkAuto, &QCheckBox::toggled, this, [this](bool l) { oTrkEscala->setEnabled(!l); });
    oChkAuto->setChecked(v.lAutoScale);
    oTrkEscala->setEnabled(!v.lAutoScale);
    oCboTema = new TVlmComboBox(g1);
    oCboTema->setObjectName(QStringLiteral("CboTema"));
    oCboTema->addItems(VLMTHEMEMANAGER()->GetThemes(true));
    oCboTema->setCurrentIndex(std::max(0, oCboTema->findText(v.cColorTheme.isEmpty() ? VLMTHEMEMANAGER()->cTheme()
                                                                                     : v.cColorTheme,
                                                             Qt::MatchFixedString)));
    oCboTema->setMinimumContentsLength(12);
    connect(oCboTema, &QComboBox::textActivated, this, [](const QString& c) { VLMTHEMEMANAGER()->SetTheme(c); });
    // The chosen theme reaches the dialog's plain widgets (labels, tab page)
    // through the application's palette, which the theme manager paints.
    l1->addWidget(oTrkEscala, 0, 0, 1, 2);
    l1->addWidget(oLblEscala, 0, 2, 2, 1);
    l1->addWidget(oChkAuto, 1, 0, 1, 2);
    auto* lTema = new QLabel(QStringLiteral("Tema de color:"), g1);
    lTema->setBuddy(oCboTema);
    l1->addWidget(lTema, 2, 0);
    l1->addWidget(oCboTema, 2, 1, Qt::AlignLeft);
    l1->setColumnStretch(1, 1);
    vGen->addWidget(g1);

    auto* g2 = new TVlmGroupBox(oGeneral);
    g2->setTitle(QStringLiteral("Impresión"));
    auto* l2 = new QGridLayout(g2);
    oCboImpresora = new TVlmComboBox(g2);
    oCboImpresora->setObjectName(QStringLiteral("CboImpresora"));
    const QStringList aImpresoras = vlmPrinterNames();
    oCboImpresora->addItems(aImpresoras);
    oCboImpresora->setCurrentIndex(vlmPrinterIndex(v.cPrinter, aImpresoras));
    auto* lImp = new QLabel(QStringLiteral("Impresora por defecto:"), g2);
    lImp->setBuddy(oCboImpresora);
    oChkPijama = new TVlmCheckBox(QStringLiteral("Imprimir todos los informes simulando papel pijama"), g2);
    oChkPijama->setObjectName(QStringLiteral("ChkPijama"));
    oChkPijama->setChecked(v.lReportPijama);
    l2->addWidget(lImp, 0, 0);
    l2->addWidget(oCboImpresora, 0, 1);
    l2->addWidget(oChkPijama, 1, 0, 1, 2);
    l2->setColumnStretch(1, 1);
    vGen->addWidget(g2);

    auto* g3 = new TVlmGroupBox(oGeneral);
    g3->setTitle(QStringLiteral("Otras opciones"));
    auto* l3 = new QVBoxLayout(g3);
    oChkRefresco = new TVlmCheckBox(
        QStringLiteral("Actualizar datos de la rejilla automáticamente en cambio de pestaña"), g3);
    oChkRefresco->setObjectName(QStringLiteral("ChkRefresco"));
    oChkRefresco->setChecked(v.lAutoRefresh);
    oChkIntro = new TVlmCheckBox(QStringLiteral("Permitir navegación entre controles pulsando la tecla <Intro>"), g3);
    oChkIntro->setObjectName(QStringLiteral("ChkIntro"));
    oChkIntro->setChecked(v.lIntroNav);
    l3->addWidget(oChkRefresco);
    l3->addWidget(oChkIntro);
    vGen->addWidget(g3);
    vGen->addStretch(1);
    oMainLay->addWidget(oTabs, 1);

    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Aceptar"), QStringLiteral("Cancelar"),
                                             [this] { BtnOkClick(); });
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    auto* oPriv = new TVlmHyperlink(QStringLiteral("Política de privacidad"), this);
    oPriv->setObjectName(QStringLiteral("LnkPrivacidad"));
    oPriv->OnClick = [](TVlmHyperlink*) { QDesktopServices::openUrl(QUrl(PoliticaPrivacidadUrl())); };
    b.oFila->insertWidget(0, oPriv);
    oMainLay->addLayout(b.oFila);
}

TConfigValores TFrmConfig::Valores() const
{
    TConfigValores v;
    v.nAutoScale = oTrkEscala->value();
    v.lAutoScale = oChkAuto->isChecked();
    v.cPrinter = oCboImpresora->currentText();
    v.lReportPijama = oChkPijama->isChecked();
    v.lAutoRefresh = oChkRefresco->isChecked();
    v.lIntroNav = oChkIntro->isChecked();
    v.cColorTheme = oCboTema->currentText();
    return v;
}

void TFrmConfig::BtnOkClick()
{
    const TConfigValores v = Valores();
    if (m_oMain)
        v.Aplica(*m_oMain);
    // Only the scaling waits for the next start: the theme is already on
    // screen and the other options apply at once.
    if (v.lAutoScale != m_oInicial.lAutoScale || (!v.lAutoScale && v.nAutoScale != m_oInicial.nAutoScale))
        VLMMSGINFO(kAviso);
    done(1);
}

void TFrmConfig::Ejecuta(QWidget* oMain)
{
    TFrmConfig oFrm(qobject_cast<TFrmMain*>(oMain));
    oFrm.ShowModal();
}
