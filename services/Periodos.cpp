#include "services/Periodos.h"

TRangoFechas RangoMes(int nAnio, int nMes)
{
    if (nAnio < 1 || nAnio > 9999 || nMes < 1 || nMes > 12)
        return {};
    const QDate dDesde(nAnio, nMes, 1);
    return {dDesde, QDate(nAnio, nMes, dDesde.daysInMonth())};
}

TRangoFechas RangoPeriodo(int nAnio, const QString& cPeriodo)
{
    if (nAnio < 1 || nAnio > 9999)
        return {};
    const QString c = cPeriodo.trimmed().toUpper();
    if (c.size() >= 2 && c.at(1).isDigit()) {
        bool lOk = false;
        const int nMes = c.left(2).toInt(&lOk);
        return lOk ? RangoMes(nAnio, nMes) : TRangoFechas{};
    }
    if (c.size() >= 2 && c.at(1) == QLatin1Char('T')) {
        const int nTrim = c.at(0).digitValue();
        if (nTrim < 1 || nTrim > 4)
            return {};
        return {RangoMes(nAnio, 3 * nTrim - 2).dDesde, RangoMes(nAnio, 3 * nTrim).dHasta};
    }
    return {QDate(nAnio, 1, 1), QDate(nAnio, 12, 31)};
}
