#include "journal/editor/TFldAsiento.h"
#include "journal/pages/TFldApuntes.h"
#include "masters/RegistraMaestros.h"
#include "masters/empresas/TFldEmpresas.h"
#include "masters/terceros/TFldTerceros.h"
#include "muestra/TEmpresaPrueba.h"
#include "portfolio/Cartera.h"
#include "shell/StartUp.h"
#include "shell/TPageRegistry.h"

int main(int argc, char** argv)
{
    // Pages of the later subsystems, opened by key from the main window.
    RegistraPaginasDiario();
    RegistraPaginasApuntes();
    RegistraPaginasEmpresas();
    RegistraPaginasTerceros();
    RegistraPaginasMaestros();
    TPageRegistry::RegisterAction(QStringLiteral("PrimeraEjecucion"),
                                  [](QWidget*) { TEmpresaPrueba::OfrecePrimeraEjecucion(); });
    // The bill merge the services object offers.
    RegistraCartera();
    return MAIN(argc, argv);
}
