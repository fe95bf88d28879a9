#include "journal/editor/TFldAsiento.h"
#include "journal/pages/TFldApuntes.h"
#include "masters/empresas/TFldEmpresas.h"
#include "shell/StartUp.h"

int main(int argc, char** argv)
{
    // Pages of the later subsystems, opened by key from the main window.
    RegistraPaginasDiario();
    RegistraPaginasApuntes();
    RegistraPaginasEmpresas();
    return MAIN(argc, argv);
}
