#include "services/Importes.h"
#include "platform/sql/Redondeo.h"
#include <cmath>
#include <cstdlib>

namespace Importes {

double Redondea(double n, int nDec)
{
    return vsql::Redondea(n, nDec);
}

qint64 Centimos(double n)
{
    return vsql::Centimos(n);
}

double DeCentimos(qint64 nCentimos)
{
    const double r = static_cast<double>(nCentimos) / 100.0;
    return r == 0.0 ? 0.0 : r;
}

bool Iguales(double a, double b)
{
    return Centimos(a) == Centimos(b);
}

bool EsCero(double n)
{
    return Centimos(n) == 0;
}

QString Texto(double n, int nDec)
{
    return QString::number(Redondea(n, nDec), 'f', nDec);
}

QString Formato(double n, int nDec)
{
    const QString c = Texto(n, nDec);
    const bool lNeg = c.startsWith(QLatin1Char('-'));
    const qsizetype nPunto = c.indexOf(QLatin1Char('.'));
    const QString cEntera = c.mid(lNeg ? 1 : 0, (nPunto < 0 ? c.size() : nPunto) - (lNeg ? 1 : 0));
    QString cGrupos;
    for (qsizetype i = 0; i < cEntera.size(); ++i) {
        if (i > 0 && (cEntera.size() - i) % 3 == 0)
            cGrupos += QLatin1Char('.');
        cGrupos += cEntera.at(i);
    }
    QString r = lNeg ? QStringLiteral("-") + cGrupos : cGrupos;
    if (nPunto >= 0)
        r += QLatin1Char(',') + c.mid(nPunto + 1);
    return r;
}

} // namespace Importes
