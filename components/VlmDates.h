#pragma once
// Date and time helpers that user processes can call by name.

#include <QDate>
#include <QString>

// dDate plus nDays counted as whole 30-day months plus the remaining days;
// the day of the month is kept but not beyond the target month's last day.
QDate SUMDIAS(const QDate& dDate, int nDays);
// "hh:mm[:ss]" moved by nMinutes; with lRound the minutes are rounded down
// to a multiple of nMinutes. Seconds are kept when the input had them.
QString SUMMIN(const QString& cTime, int nMinutes, bool lRound = true);
// Seconds of "hh:mm:ss".
int TIMETOSEC(const QString& cTime);
// "hh:mm:ss" of a number of seconds.
QString SECTOTIME(qint64 nSeconds);
// "5 de Marzo de 2.025"; empty for an empty date.
QString DTOL(const QDate& dDate);
// The date read from cDate in the date format cFormat ("dd-mm-yyyy",
// "yyyy/mm/dd", "mm-dd-yy" ...); two-digit years fall in 1960-2059. An
// unreadable text gives an empty (null) date.
QDate CTODEX(const QString& cDate, const QString& cFormat);
