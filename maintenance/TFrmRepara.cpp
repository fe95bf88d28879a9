#include "maintenance/TFrmRepara.h"

#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "maintenance/core/TRepara.h"
#include "platform/fichero/Ficheros.h"
#include "services/TContaServicios.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QVBoxLayout>

std::function<void(const QString&)>& TFrmRepara::AbreFichero()
{
    static std::function<void(const QString&)> b = [](const QString& c) {
        // The desktop's own viewer, never a command line built from a path.
        QDesktopServices::openUrl(QUrl::fromLocalFile(c));
    };
    return b;
}

TFrmRepara::TFrmRepara(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    nHelpId = 5040;
    CreateForm();
}

void TFrmRepara::CreateForm()
{
    setWindowTitle(QStringLiteral("Verificación y reparación de datos"));
    auto* l = new QVBoxLayout(this);
    l->setSpacing(8);
    oChkRegenera = new TVlmCheckBox(this);
    oChkRegenera->setText(QStringLiteral("Forzar regeneración de saldos"));
    l->addWidget(oChkRegenera);
    for (const QString& c : TRepara::Pasos()) {
        // An indicator, not a button: it takes no clicks nor focus, but keeps
        // its colours (a disabled button would grey them out).
        auto* b = new TVlmButton(c, this);
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(24, 24));
        b->setMinimumHeight(34);
        aPasos << b;
        m_aEstados << Espera;
        l->addWidget(b);
    }
    auto* oFila = new QHBoxLayout;
    oBtnErrores = new TVlmButton(QStringLiteral("Errores"), this);
    oBtnErrores->setIcon(vlmIcono(QStringLiteral("info"), QColor(0xb0, 0x30, 0x30)));
    oBtnErrores->hide();
    oBtnMain = new TVlmButton(QStringLiteral("Iniciar"), this);
    oBtnMain->setIcon(vlmIcono(QStringLiteral("gears"), QColor(0x1c, 0x2f, 0x5a)));
    oBtnMain->setDefault(true);
    oFila->addWidget(oBtnErrores);
    oFila->addStretch();
    oFila->addWidget(oBtnMain);
    l->addSpacing(6);
    l->addLayout(oFila);
    for (int i = 0; i < aPasos.size(); ++i)
        muestra(i, Espera);
    connect(oBtnMain, &QPushButton::clicked, this, &TFrmRepara::BtnMainClick);
    connect(oBtnErrores, &QPushButton::clicked, this, &TFrmRepara::BtnErroresClick);
    setMinimumWidth(440);
}

void TFrmRepara::muestra(int nPaso, TEstado n)
{
    m_aEstados[nPaso] = n;
    static const struct {
        const char* cIcono;
        QRgb nColor;
    } aAspecto[] = {{"gears", 0x9a9a9a}, {"gears", 0x2060c0}, {"check", 0x208040}, {"cancel", 0xc03030}};
    aPasos[nPaso]->setIcon(vlmIcono(QString::fromLatin1(aAspecto[n].cIcono), QColor(aAspecto[n].nColor)));
}

void TFrmRepara::BtnMainClick()
{
    if (m_lTerminado) {
        accept();
        return;
    }
    if (lWorking || !OSRV || !OSRV->GetDSEmpresa())
        return;
    lWorking = true;
    oChkRegenera->hide();
    oBtnMain->setEnabled(false);
    TRepara oRepara(*OSRV->GetDSEmpresa(), OSRV->Periodo());
    oRepara.lForzar = oChkRegenera->isChecked();
    for (int i = 0; i < aPasos.size(); ++i) {
        muestra(i, EnCurso);
        QCoreApplication::processEvents();
        if (OnPaso)
            OnPaso(i);
        bool lOk = false;
        try {
            lOk = oRepara.Paso(i);
        } catch (const vsql::SqlError& e) {
            oRepara.cErrorLog += e.message() + QStringLiteral("\r\n");
        }
        muestra(i, lOk ? Correcto : Fallido);
        QCoreApplication::processEvents();
    }
    cErrorLog = oRepara.cErrorLog;
    oBtnErrores->setVisible(!cErrorLog.isEmpty());
    oBtnMain->setText(QStringLiteral("Salir"));
    oBtnMain->setIcon(vlmIcono(QStringLiteral("door"), QColor(0x1c, 0x2f, 0x5a)));
    oBtnMain->setEnabled(true);
    m_lTerminado = true;
    lWorking = false;
}

void TFrmRepara::BtnErroresClick()
{
    if (!OSRV)
        return;
    const QString cFichero = OSRV->cDataDir() + QStringLiteral("Repara.log");
    if (!ficheros::EscribeEntero(cFichero, cErrorLog.toUtf8()))
        return;
    AbreFichero()(cFichero);
}

void TFrmRepara::closeEvent(QCloseEvent* e)
{
    if (lWorking) {
        e->ignore();
        return;
    }
    TForm::closeEvent(e);
}

void TFrmRepara::reject()
{
    if (!lWorking)
        TForm::reject();
}
