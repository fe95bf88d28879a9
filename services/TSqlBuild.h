#pragma once
// The books' SQL is written with "?" placeholders filled argument by argument
// in order of appearance. Every value is bound to the statement, never
// spliced into its text, so no value can change what a statement does.
//
// Forms understood, besides the plain "?":
// - "LIKE ?%", "LIKE %?" and "LIKE %?%": the "%" next to the placeholder
//   becomes part of the bound pattern; the value's own "%", "_" and "\" are
//   escaped (ESCAPE '\') so that they match only themselves;
// - a "?" inside a quoted literal ('?', '%?%', 'A-?') is filled like any
//   other, as text: '?' with 12 gives the text '12';
// - a list argument fills "IN (?)" with one bound value per element (an
//   empty list gives NULL, which matches nothing).
// Values: a date binds as "yyyy-MM-dd" text (an empty date as NULL), a
// timestamp as "yyyy-MM-dd HH:mm:ss", a logical as 1 or 0, an invalid value
// as NULL; a missing argument is NULL.

#include <QString>
#include <QVariant>

struct TBoundSql {
    QString cSql;
    QVariantList aParams;
};

TBoundSql SqlBuild(const QString& cSql, const QVariantList& aArgs);

// The value as it is bound (dates as text, logicals as 1/0, empty dates as NULL).
QVariant SqlBindValue(const QVariant& u);
// The value as text, for a placeholder inside a quoted literal.
QString SqlTextValue(const QVariant& u);
// "%", "_" and "\" escaped for a LIKE pattern with ESCAPE '\'.
QString SqlLikeEscape(const QString& c);
