#include "platform/sql/Redondeo.h"
#include <cmath>

namespace vsql {

namespace {

double potencia(int nDec)
{
    static const double s_aPot[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
    return (nDec >= 0 && nDec <= 6) ? s_aPot[nDec] : std::pow(10.0, nDec);
}

// The scaled value rounded half away from zero. The tiny relative nudge
// lifts values that sit a hair under a half only because of their binary
// form (100.005 is 100.00499999...): it is far below one cent for any
// amount the books can hold, so genuine values are never moved.
double redondeaEscalado(double y)
{
    const double r = std::round(y * (1.0 + 4e-15));
    return r == 0.0 ? 0.0 : r;
}

} // namespace

double Redondea(double n, int nDec)
{
    if (!std::isfinite(n))
        return 0.0;
    const double p = potencia(nDec);
    const double r = redondeaEscalado(n * p) / p;
    return r == 0.0 ? 0.0 : r;
}

qint64 Centimos(double n)
{
    if (!std::isfinite(n))
        return 0;
    return static_cast<qint64>(redondeaEscalado(n * 100.0));
}

} // namespace vsql
