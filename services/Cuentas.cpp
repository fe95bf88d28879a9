#include "services/Cuentas.h"

#include <QSet>

namespace {

// The number at the start of a text (blanks, sign, digits, decimals), as a
// user's typing is read: 0 when there is none.
double leadingValue(const QString& c)
{
    int i = 0;
    const int n = int(c.size());
    while (i < n && c.at(i).isSpace())
        ++i;
    const int nStart = i;
    if (i < n && (c.at(i) == QLatin1Char('-') || c.at(i) == QLatin1Char('+')))
        ++i;
    int nDigits = 0;
    while (i < n && c.at(i) >= QLatin1Char('0') && c.at(i) <= QLatin1Char('9')) {
        ++i;
        ++nDigits;
    }
    if (i < n && c.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && c.at(i) >= QLatin1Char('0') && c.at(i) <= QLatin1Char('9')) {
            ++i;
            ++nDigits;
        }
    }
    return nDigits == 0 ? 0.0 : c.mid(nStart, i - nStart).toDouble();
}

QString zeros(qsizetype n)
{
    return n > 0 ? QString(n, QLatin1Char('0')) : QString();
}

} // namespace

QString FORMATCUENTA(const QString& cCuenta)
{
    const QString c = cCuenta.trimmed();
    const qsizetype n = c.size();
    const double nValor = leadingValue(c);
    const qsizetype nDot = c.indexOf(QLatin1Char('.'));
    if (nDot >= 0 && nValor > 0)
        return c.left(nDot) + zeros(11 - n) + c.mid(nDot + 1);
    if (n < 4)
        return c;
    if (nValor > 0 && n < 10)
        return c.left(4) + zeros(10 - n) + c.mid(4);
    return c;
}

QString GETTIPO(const QString& cCuenta)
{
    static const QSet<QString> aAcreedoras = {
        QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"),
        QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("40"),
        QStringLiteral("41"), QStringLiteral("46"), QStringLiteral("47"), QStringLiteral("50"), QStringLiteral("51"),
        QStringLiteral("52"), QStringLiteral("70"), QStringLiteral("71"), QStringLiteral("72"), QStringLiteral("73"),
        QStringLiteral("74"), QStringLiteral("75"), QStringLiteral("76"), QStringLiteral("77"), QStringLiteral("79")};
    return aAcreedoras.contains(cCuenta.trimmed().left(2)) ? QStringLiteral("H") : QStringLiteral("D");
}

bool EsCodigoCuenta(const QString& cCuenta)
{
    if (cCuenta.size() != 10)
        return false;
    for (QChar c : cCuenta)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

const QList<QPair<QString, QString>>& TEFECTOOPERCUENTAS()
{
    static const QList<QPair<QString, QString>> a = {
        {QStringLiteral("4310"), QStringLiteral("Ef. Com. en cartera:")},
        {QStringLiteral("4311"), QStringLiteral("Ef. Com. descontados:")},
        {QStringLiteral("4312"), QStringLiteral("Ef. Com. gestión cobro:")},
        {QStringLiteral("4315"), QStringLiteral("Ef. Com. impagados:")},
        {QStringLiteral("4316"), QStringLiteral("Ef. Com. sin aceptar:")},
        {QStringLiteral("4317"), QStringLiteral("Ef. Com. renegociados:")},
        {QStringLiteral("4360"), QStringLiteral("Clt. dudoso cobro:")},
        {QStringLiteral("4410"), QStringLiteral("Ef. Com. en cartera:")},
        {QStringLiteral("4411"), QStringLiteral("Ef. Com. descontados:")},
        {QStringLiteral("4412"), QStringLiteral("Ef. Com. gestión cobro:")},
        {QStringLiteral("4415"), QStringLiteral("Ef. Com. impagados:")},
        {QStringLiteral("4416"), QStringLiteral("Ef. Com. sin aceptar:")},
        {QStringLiteral("4460"), QStringLiteral("Deu. dudoso cobro:")},
        {QStringLiteral("4010"), QStringLiteral("Ef. Com. a pagar:")},
        {QStringLiteral("4012"), QStringLiteral("Ef. Com. gestión pago:")},
        {QStringLiteral("4110"), QStringLiteral("Ef. Com. a pagar:")},
        {QStringLiteral("4112"), QStringLiteral("Ef. Com. gestión pago:")},
    };
    return a;
}
