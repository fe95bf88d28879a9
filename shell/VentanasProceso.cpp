#include "shell/VentanasProceso.h"

TVentanasProceso& VentanasProceso()
{
    static TVentanasProceso o;
    return o;
}
