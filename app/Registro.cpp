#include "app/Registro.h"
#include "assets/TFldActivosTipo.h"
#include "banks/RegistraBancos.h"
#include "import/TFrmImportContaPlus.h"
#include "invoices/editor/TFldFactura.h"
#include "invoices/ventanas/TFldRetenciones.h"
#include "invoices/ventanas/TFrmCriterioCaja.h"
#include "journal/GrabadorAsientos.h"
#include "journal/editor/TFldAsiento.h"
#include "journal/pages/TFldApuntes.h"
#include "maintenance/RegistraMantenimiento.h"
#include "masters/Buscadores.h"
#include "masters/RegistraMaestros.h"
#include "masters/empresas/TFldEmpresas.h"
#include "masters/terceros/TFldTerceros.h"
#include "muestra/TEmpresaPrueba.h"
#include "portfolio/Cartera.h"
#include "portfolio/dialogs/TFldCobrosPagos.h"
#include "portfolio/dialogs/TFldRemesas.h"
#include "scripting/ventanas/MenuProcesos.h"
#include "shell/StartUp.h"
#include "shell/DialogosComunes.h"
#include "shell/TPageRegistry.h"
#include "statements/Estados.h"
#include "taxes/TFrmAeatInformativas.h"
#include "taxes/TFrmExportSII.h"
#include "taxes/TFrmRunAeatLiquid.h"


void RegistraPrograma()
{
    // Pages of the later subsystems, opened by key from the main window.
    RegistraSelectores();
    RegistraPaginasDiario();
    RegistraPaginasApuntes();
    RegistraPaginasFacturas();
    RegistraPaginasEmpresas();
    RegistraPaginasTerceros();
    RegistraPaginasMaestros();
    RegistraPaginasBancos();
    RegistraMantenimiento();
    RegistraImportacion();
    RegistraDialogosComunes();
    TPageRegistry::RegisterAction(QStringLiteral("PrimeraEjecucion"),
                                  [](QWidget*) { TEmpresaPrueba::OfrecePrimeraEjecucion(); });
    RegistraPaginasEstados();
    // The bill merge the services object offers.
    RegistraCartera();
    RegistraCobrosPagos();
    // The collection and payment page and the bank remittances.
    RegistraCobrosYRemesas();
    // The entry saver of the services object's postings, and the asset pages.
    RegistraGrabadorAsientos();
    RegistraActivos();
    // The cash-basis payments the invoice editor's "Pagos" opens.
    RegistraCriterioCaja();
    // Running the return models from the invoice books and the withholdings.
    RegistraModelosAeat();
    RegistraAeatInformativas();
    // The SII sending window ("Aeat-SII" of the invoice books).
    RegistraExportSII();
    // The withholding register ("&Retenciones", Ctrl+R).
    RegistraRetenciones();
    // The process page, the user-process menu and compiled modules.
    RegistraProcesos();
}
