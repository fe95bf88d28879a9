/*
 * Tests whether any account of groups 6 or 7 still has a year balance, comparing debit with credit
 * in whole cents.
 */
#include "statements/core/Ejercicio.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"

bool ResultadosSinRegularizar(int nAnio)
{
    if (!OSRV)
        return false;
    const auto oBal = OSRV->BalComprobacion(nAnio, 12, false, false, QStringLiteral("6"), QStringLiteral("7999999999"));
    if (!oBal)
        return false;
    for (int i = 0; i < oBal->rowCount(); ++i)
        if (Importes::Centimos(oBal->value(i, QStringLiteral("DEBE")).toDouble())
            != Importes::Centimos(oBal->value(i, QStringLiteral("HABER")).toDouble()))
            return true;
    return false;
}
