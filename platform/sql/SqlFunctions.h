#pragma once
#include <QString>
struct sqlite3;

namespace vsql {

// Registers on a connection the functions and collation the books' SQL relies
// on: year(), month(), day() of "yyyy-MM-dd" text, concat() skipping NULL,
// upper()/lower() that fold Spanish letters, round() as the program rounds
// (platform/sql/Redondeo.h), and the collations "ESP" and
// NOCASE, which compare ignoring case and accents but keep Ñ after N.
void registerFunctions(sqlite3* pDb);

// The comparison key behind the collations: upper case, accents removed,
// Ñ kept as a letter of its own that sorts between N and O.
QString spanishFoldKey(const QString& cText);
int spanishCompare(const QString& a, const QString& b);

} // namespace vsql
