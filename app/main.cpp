#include "journal/editor/TFldAsiento.h"
#include "shell/StartUp.h"

int main(int argc, char** argv)
{
    // Pages of the later subsystems, opened by key from the main window.
    RegistraPaginasDiario();
    return MAIN(argc, argv);
}
