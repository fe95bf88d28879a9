#pragma once
// Date ranges of the tax returns' periods. A period is written as the
// returns and their history name it:
//   "01" .. "12"  a month (two characters, the second a digit),
//   "1T" .. "4T"  a quarter (the second character "T"),
//   anything else ("A", "0A", "")  the whole year.
// The VAT summaries, the 349, the log of altered entries and the return
// engines all take their dates from here, so that February of a leap year
// or the last day of a quarter is worked out in one place.

#include <QDate>
#include <QString>

struct TRangoFechas {
    QDate dDesde;
    QDate dHasta;
    bool isValid() const { return dDesde.isValid() && dHasta.isValid(); }
};

// The first and last day of the period of that year. Invalid (both dates
// empty) for a year outside 1..9999, a month outside 01..12 or a quarter
// outside 1T..4T.
TRangoFechas RangoPeriodo(int nAnio, const QString& cPeriodo);

// The first and last day of a month; invalid outside 1..12.
TRangoFechas RangoMes(int nAnio, int nMes);
