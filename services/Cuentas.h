#pragma once
// Account codes: ten digits under a three-digit grouping account. Users type
// short forms ("43.5", "430012") that are expanded here, and a new account
// takes its nature from its group.

#include <QList>
#include <QPair>
#include <QString>

// The expanded code of what the user typed:
// - with a "." and a number before it: the part before the dot, zeros, and
//   the part after the dot, ten characters in all ("43.5" -> "4300000005",
//   "43." -> "4300000000");
// - shorter than 4 characters: unchanged (a search, not a code);
// - a number of 4 to 9 characters: its first 4 characters, zeros, and the
//   rest ("430012" -> "4300000012");
// - anything else (ten digits, a name) trimmed and unchanged.
QString FORMATCUENTA(const QString& cCuenta);

// Nature of a new account from its first two digits: "H" (credit) for the
// groups of equity, liabilities, suppliers and creditors, public bodies'
// credit, short-term debts and income; "D" (debit) for the rest.
QString GETTIPO(const QString& cCuenta);

// Whether a text is a well-formed account code: exactly ten ASCII digits.
bool EsCodigoCuenta(const QString& cCuenta);

// The grouping accounts that bill operations post to, with their labels (the
// label also names a portfolio account made on the fly), in their fixed order.
const QList<QPair<QString, QString>>& TEFECTOOPERCUENTAS();
