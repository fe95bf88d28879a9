#include "app/Registro.h"
#include "shell/StartUp.h"
#include <sys/stat.h>

int main(int argc, char** argv)
{
    // Every file the program makes (books exported in clear, rules, settings
    // holding passwords, temporary copies) is its user's only, as the
    // databases are.
    ::umask(077);
    RegistraPrograma();
    return MAIN(argc, argv);
}
