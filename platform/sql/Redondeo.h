#pragma once
// The program's one rounding of amounts: halves away from zero, at any
// number of decimals, the way the decimal text reads. It lives here, below
// everything, because the database's own round() on every connection is
// this one too (triggers and views round sums with it); the books reach it
// through services/Importes.h.

#include <QtGlobal>

namespace vsql {

// n rounded to nDec decimals, halves away from zero. A value such as 1.005,
// which a double holds as 1.00499999..., rounds as its text reads (1.01).
// Never gives a negative zero; a value that is not finite gives 0.
double Redondea(double n, int nDec = 2);
// n rounded to the cent, in whole cents (12.345 -> 1235, -0.005 -> -1).
qint64 Centimos(double n);

} // namespace vsql
