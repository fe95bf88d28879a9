#include "masters/Buscadores.h"
#include "statements/Estados.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TPageRegistry.h"
#include "statements/TFldEstados.h"
#include "statements/TFldGraficos.h"
#include "statements/TFldInfAnal.h"
#include "statements/TFrmBalances.h"
#include "statements/TFrmRegul.h"
#include <QApplication>

namespace {

const QString kExito = QStringLiteral("Proceso realizado con éxito");

// A balance dialog over the main window, its year set to the company's.
template <class TDialogo>
void balance(QWidget* oMain)
{
    TDialogo o(oMain);
    o.SetAnio(OSRV->Periodo());
    o.ShowModal();
}

struct TCursorEspera {
    TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void ProcRegul(QWidget* oMain)
{
    TFrmRegul o(oMain);
    o.ShowModal();
}

void ProcAnulRegul(QWidget*)
{
    if (!VLMMSGYESNO(QStringLiteral("¿Desea anular la regularización del ejercicio activo?")))
        return;
    bool lOk = false;
    {
        TCursorEspera oCursor;
        lOk = OSRV->AnulaRegul();
    }
    if (lOk)
        VLMMSGINFO(kExito);
}

void ProcCierre(QWidget* oMain)
{
    TFrmCierre o(oMain);
    o.ShowModal();
}

void ProcAnulaCierre(QWidget*)
{
    // One sentence per paragraph: the box wraps the lines itself.
    if (!VLMMSGYESNO(QStringLiteral("¡Atención! Este proceso implica el borrado del diario de apertura "
                                    "del ejercicio en curso, del diario de cierre del ejercicio anterior "
                                    "y cambiar el ejercicio activo a un año antes. Es muy recomendable "
                                    "que realice una copia de seguridad antes de lanzar este proceso.\r\n"
                                    "\r\n"
                                    "¿Desea continuar?")))
        return;
    bool lOk = false;
    {
        TCursorEspera oCursor;
        lOk = OSRV->AnulaCierre();
    }
    if (lOk) {
        OSRV->MostrarEmpresaActiva();
        VLMMSGINFO(kExito);
    }
}

void RegistraPaginasEstados()
{
    // The account fields of the balance dialogs open the account picker.
    RegistraSelectores();
    RegistraPaginasEstadosContables();
    RegistraPaginaGraficos();
    RegistraPaginaInfAnal();
    TPageRegistry::RegisterAction(QStringLiteral("BalComprobacion"), &balance<TFrmBalComprobacion>);
    TPageRegistry::RegisterAction(QStringLiteral("BalSumas"), &balance<TFrmBalSumas>);
    TPageRegistry::RegisterAction(QStringLiteral("BalMovimientos"), &balance<TFrmBalMovPeriodo>);
    TPageRegistry::RegisterAction(QStringLiteral("Regularizacion"), &ProcRegul);
    TPageRegistry::RegisterAction(QStringLiteral("AnulaRegularizacion"), &ProcAnulRegul);
    TPageRegistry::RegisterAction(QStringLiteral("Cierre"), &ProcCierre);
    TPageRegistry::RegisterAction(QStringLiteral("AnulaCierre"), &ProcAnulaCierre);
}
