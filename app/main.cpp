#include "journal/editor/TFldAsiento.h"
#include "journal/pages/TFldApuntes.h"
#include "masters/RegistraMaestros.h"
#include "masters/empresas/TFldEmpresas.h"
#include "masters/terceros/TFldTerceros.h"
#include "muestra/TEmpresaPrueba.h"
#include "shell/StartUp.h"
#include "shell/DialogosComunes.h"
#include "shell/TPageRegistry.h"

int main(int argc, char** argv)
{
    // Pages of the later subsystems, opened by key from the main window.
    RegistraPaginasDiario();
    RegistraPaginasApuntes();
    RegistraPaginasEmpresas();
    RegistraPaginasTerceros();
    RegistraPaginasMaestros();
    RegistraDialogosComunes();
    TPageRegistry::RegisterAction(QStringLiteral("PrimeraEjecucion"),
                                  [](QWidget*) { TEmpresaPrueba::OfrecePrimeraEjecucion(); });
    return MAIN(argc, argv);
}
