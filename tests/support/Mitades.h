#pragma once
// The halves every rounding of amounts must take away from zero, to the
// cent, whatever binary form the double has (1.005 is 1.00499999...,
// 2.675 is 2.67499999..., 0.285 is 0.28499999...).

#include <QString>

struct TMitad {
    double nValor;
    const char* cTexto;     // as typed, with a decimal point
    qint64 nCentimos;       // rounded, in cents
};

inline const TMitad kMitades[] = {
    {0.005, "0.005", 1},
    {1.005, "1.005", 101},
    {2.675, "2.675", 268},
    {0.285, "0.285", 29},
    {-0.005, "-0.005", -1},
    {-1.005, "-1.005", -101},
    {1e9 + 0.005, "1000000000.005", 100000000001},
};

// The rounded value as "1234.56" (point, no grouping, minus when negative).
inline QString TextoMitad(const TMitad& m)
{
    const qint64 n = m.nCentimos < 0 ? -m.nCentimos : m.nCentimos;
    return QStringLiteral("%1%2.%3").arg(m.nCentimos < 0 ? QStringLiteral("-") : QString()).arg(n / 100).arg(n % 100, 2, 10, QLatin1Char('0'));
}
