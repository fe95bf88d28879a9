#include "components/VlmDates.h"
#include <QRegularExpression>
#include <QStringList>

QDate SUMDIAS(const QDate& dDate, int nDays)
{
    if (!dDate.isValid())
        return dDate;
    const int nMonths = nDays / 30;  // truncates toward zero, as the integer part does
    const int nRest = nDays - nMonths * 30;
    // Whole months from the month's first day, so that any number of years
    // wraps correctly; then the day, held to the target month's length.
    const QDate dFirst = QDate(dDate.year(), dDate.month(), 1).addMonths(nMonths);
    const int nDay = std::min(dDate.day(), dFirst.daysInMonth());
    return QDate(dFirst.year(), dFirst.month(), nDay).addDays(nRest);
}

QString SUMMIN(const QString& cTime, int nMinutes, bool lRound)
{
    const QStringList a = cTime.split(QLatin1Char(':'));
    const int nH = a.value(0).trimmed().toInt();
    int nM = a.value(1).trimmed().toInt();
    const int nS = a.value(2).trimmed().toInt();
    // Full carries: within an hour's move this is the single carry of the
    // classic routine, beyond it the time still comes out right.
    int nTotal = (nH * 60 + nM + nMinutes) % (24 * 60);
    if (nTotal < 0)
        nTotal += 24 * 60;
    const int nHour = nTotal / 60;
    nM = nTotal % 60;
    if (lRound && nMinutes != 0) {
        const int nStep = std::abs(nMinutes);
        nM -= nM % nStep;
    }
    QString c = QStringLiteral("%1:%2").arg(nHour, 2, 10, QLatin1Char('0')).arg(nM, 2, 10, QLatin1Char('0'));
    if (cTime.size() > 5)
        c += QStringLiteral(":%1").arg(nS, 2, 10, QLatin1Char('0'));
    return c;
}

int TIMETOSEC(const QString& cTime)
{
    const QStringList a = cTime.split(QLatin1Char(':'));
    return a.value(0).toInt() * 3600 + a.value(1).toInt() * 60 + a.value(2).toInt();
}

QString SECTOTIME(qint64 nSeconds)
{
    const qint64 h = nSeconds / 3600, m = (nSeconds % 3600) / 60, s = nSeconds % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

QString DTOL(const QDate& dDate)
{
    static const char* const aMonths[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                          "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    if (!dDate.isValid())
        return QString();
    QString cYear = QString::number(dDate.year());
    for (int i = static_cast<int>(cYear.size()) - 3; i > 0 && cYear.at(i - 1).isDigit(); i -= 3)
        cYear.insert(i, QLatin1Char('.'));
    return QStringLiteral("%1 de %2 de %3").arg(dDate.day()).arg(QLatin1String(aMonths[dDate.month() - 1]), cYear);
}

QDate CTODEX(const QString& cDate, const QString& cFormat)
{
    // The order of day, month and year in the format decides which group of
    // digits is which.
    QString cOrder;
    for (const QChar c : cFormat.toLower())
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !cOrder.contains(c))
            cOrder += c;
    if (cOrder.size() != 3)
        return QDate();
    static const QRegularExpression oDigits(QStringLiteral("\\d+"));
    QStringList aGroups;
    for (auto it = oDigits.globalMatch(cDate); it.hasNext();)
        aGroups << it.next().captured();
    if (aGroups.size() < 3)
        return QDate();
    int d = 0, m = 0, y = 0;
    for (int i = 0; i < 3; ++i) {
        const int n = aGroups.at(i).toInt();
        if (cOrder.at(i) == QLatin1Char('d'))
            d = n;
        else if (cOrder.at(i) == QLatin1Char('m'))
            m = n;
        else {
            y = n;
            if (aGroups.at(i).size() <= 2)
                y += y >= 60 ? 1900 : 2000;
        }
    }
    return QDate(y, m, d);  // invalid numbers give a null date
}
