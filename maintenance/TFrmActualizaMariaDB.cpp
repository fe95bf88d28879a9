#include "maintenance/TFrmActualizaMariaDB.h"

#include "components/TVlmControls.h"
#include "services/TContaServicios.h"
#include "shell/TFrmActualiza.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmMainLink.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kExito = QStringLiteral(
    "<b>¡Enhorabuena!</b> El proceso de actualización se ha realizado con éxito y su base de datos se ha actualizado "
    "a la nueva versión de Tabulon.<br><br>Gracias por confiar en Tabulon.");
const QString kFallo = QStringLiteral(
    "<b>¡Error en la actualización!</b>.  El proceso de actualización no se ha realizado con éxito y su base de datos "
    "no se ha actualizado correctamente a la nueva versión.<br><br>Consulte con su distribuidor.");

}  // namespace

TFrmActualizaMariaDB::TFrmActualizaMariaDB(const QString& cError, QWidget* oParent) : TForm(oParent), oAct(*OSRV)
{
    oAct.cError = cError;
    lCentered = true;
    CreateForm();
    oAct.OnProgreso = [this](int nPos, int nMax, const QString& c) {
        oProgreso->setMaximum(nMax);
        oProgreso->setValue(nPos);
        oLblEstado->setText(c);
        QCoreApplication::processEvents();
    };
    oAct.bCerrarPaginas = [] {
        auto* oMain = FrmMain() ? qobject_cast<TFrmMain*>(FrmMain()->widget()) : nullptr;
        return !oMain || oMain->CloseTabs();
    };
}

void TFrmActualizaMariaDB::CreateForm()
{
    setWindowTitle(QStringLiteral("Actualización de Tabulon"));
    resize(560, 250);
    auto* oMain = new QVBoxLayout(this);
    m_oPages = new QStackedWidget(this);
    oMain->addWidget(m_oPages, 1);
    m_oPages->addWidget(TFrmActualiza::PaginaNota(
        QStringLiteral("Nota importante"),
        QStringLiteral("Esta versión de Tabulon trae una nueva versión de la base de datos. La base de datos debe "
                       "actualizarse a la nueva versión antes de poder utilizarla.<br><br>"
                       "Si aborta el proceso, deberá volver a la versión anterior de Tabulon para seguir trabajando.")));
    auto* p2 = new QWidget;
    auto* l2 = new QVBoxLayout(p2);
    l2->addWidget(TFrmActualiza::GrupoEstado(p2, oLblEstado, oProgreso));
    l2->addStretch();
    m_oPages->addWidget(p2);
    m_oPages->addWidget(TFrmActualiza::PaginaNota(QStringLiteral("Informe del proceso"), kExito, &oLblFinal));

    oMain->addLayout(TFrmActualiza::Botones(this, oBtnLeft, oBtnRight));
    connect(oBtnLeft, &QPushButton::clicked, this, &TFrmActualizaMariaDB::BtnLeftClick);
    connect(oBtnRight, &QPushButton::clicked, this, &TFrmActualizaMariaDB::BtnRightClick);
    oBtnRight->setDefault(true);
    irA(1);
}

int TFrmActualizaMariaDB::nPagina() const
{
    return m_oPages->currentIndex() + 1;
}

void TFrmActualizaMariaDB::irA(int n)
{
    m_oPages->setCurrentIndex(n - 1);
}

void TFrmActualizaMariaDB::Actualizar()
{
    oBtnLeft->setEnabled(false);
    oBtnRight->setEnabled(false);
    const bool lOk = oAct.Actualizar();
    oBtnRight->setEnabled(true);
    oBtnLeft->hide();
    if (lOk)
        nResultado = 1;
    else {
        oLblFinal->setText(kFallo);
        // What failed, in the status line the user is looking at.
        oLblEstado->setText(oAct.cError);
    }
}

void TFrmActualizaMariaDB::BtnRightClick()
{
    switch (nPagina()) {
    case 1:
        irA(2);
        oBtnLeft->setText(QStringLiteral("Anterior"));
        Actualizar();
        break;
    case 2:
        irA(3);
        oBtnRight->setText(QStringLiteral("Finalizar"));
        oBtnLeft->setEnabled(false);
        break;
    default:
        done(nResultado == 1 ? 1 : 2);
        break;
    }
}

void TFrmActualizaMariaDB::BtnLeftClick()
{
    switch (nPagina()) {
    case 1:
        nResultado = 2;
        done(2);
        break;
    case 2:
        irA(1);
        break;
    default:
        irA(2);
        oBtnRight->setText(QStringLiteral("Siguiente"));
        break;
    }
}

void TFrmActualizaMariaDB::closeEvent(QCloseEvent* e)
{
    if (oAct.lWorking) {
        e->ignore();
        return;
    }
    TForm::closeEvent(e);
}

void TFrmActualizaMariaDB::reject()
{
    if (!oAct.lWorking)
        done(nResultado == 1 ? 1 : 2);
}

bool ACTUALIZAMARIADB(QString& cMsg, QWidget* oParent)
{
    TFrmActualizaMariaDB f(cMsg, oParent);
    if (f.exec() == 1 && f.nResultado == 1)
        return true;
    cMsg = f.oAct.cError;
    return false;
}
