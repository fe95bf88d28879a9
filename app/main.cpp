#include "app/Registro.h"
#include "shell/StartUp.h"

int main(int argc, char** argv)
{
    RegistraPrograma();
    return MAIN(argc, argv);
}
