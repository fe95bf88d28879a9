#pragma once
// Amounts of the books: two decimals, every rounding half away from zero,
// and amounts compared only after rounding. Sums that must agree to the
// cent (debit against credit, payments against a total) are added in whole
// cents, so no binary fraction drifts into the comparison.
//
// This is the one rounding of amounts in the program: entries, invoices,
// bills and listings all round through here, and the database's round()
// is the same rounding (platform/sql/Redondeo.h).

#include <QString>
#include <QtGlobal>

namespace Importes {

// n rounded to nDec decimals, halves away from zero. A value such as 1.005,
// which a double holds as 1.00499999..., rounds the way its decimal text
// reads (1.01). Never gives a negative zero.
double Redondea(double n, int nDec = 2);

// n rounded to the cent, in whole cents (12.345 -> 1235, -0.005 -> -1).
qint64 Centimos(double n);
// Whole cents back to an amount (1235 -> 12.35).
double DeCentimos(qint64 nCentimos);

// The two amounts are the same once rounded to the cent.
bool Iguales(double a, double b);
// The amount rounds to zero cents.
bool EsCero(double n);

// Two decimals with a decimal point and no grouping: "16.00", "-1234.50".
QString Texto(double n, int nDec = 2);
// As the user reads amounts: "." between thousands, "," before the
// decimals, always nDec decimals ("1.234.567,89", "-0,50").
QString Formato(double n, int nDec = 2);

} // namespace Importes
