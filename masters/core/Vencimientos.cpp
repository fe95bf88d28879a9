#include "masters/core/Vencimientos.h"

#include "services/Importes.h"

#include <algorithm>

TPlazosPago TPlazosPago::DeRegistro(const TCiHash& o)
{
    TPlazosPago p;
    p.nVencimientos = o.value(QStringLiteral("Vencimientos")).toInt();
    p.nDesplazamiento = o.value(QStringLiteral("Desplazamiento")).toInt();
    p.nIntervalo = o.value(QStringLiteral("Intervalo")).toInt();
    p.nEntrada = o.value(QStringLiteral("Entrada")).toDouble();
    return p;
}

TVencimientos CalculaVencimientos(const TPlazosPago& p, double nTotal, const QDate& dBase)
{
    using namespace Importes;
    TVencimientos v;
    const qint64 nTotalCts = Centimos(nTotal);
    v.nContado = DeCentimos(nTotalCts);
    if (nTotalCts == 0)
        return v;
    // A credit note falls due as its invoice would, with the amounts of
    // the other sign: the same cents, the same dates.
    if (nTotalCts < 0) {
        v = CalculaVencimientos(p, DeCentimos(-nTotalCts), dBase);
        v.nContado = DeCentimos(-Centimos(v.nContado));
        for (double& n : v.aImportes)
            n = DeCentimos(-Centimos(n));
        return v;
    }
    const qint64 nContado = Centimos(nTotal * p.nEntrada / 100.0);
    const qint64 nResto = nTotalCts - nContado;
    v.nContado = DeCentimos(nContado);
    if (p.nVencimientos <= 0 || nResto <= 0)
        return v;
    // More instalments than slots share the rest among the three slots:
    // dropping the fourth one would lose a part of the amount.
    const int n = std::min(p.nVencimientos, kMaxVencimientos);
    // Each quota goes up to the next cent once a fraction of 0,0001 is left,
    // and the last slot takes the (zero or negative) difference.
    const qint64 nCuota = Centimos(DeCentimos(nResto) / n + 0.0049);
    const qint64 nDif = nResto - nCuota * n;
    QDate d = dBase.addDays(p.nDesplazamiento);
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            d = d.addDays(p.nIntervalo);
        v.aImportes[i] = DeCentimos(nCuota + (i == n - 1 ? nDif : 0));
        v.aFechas[i] = d;
    }
    return v;
}

TVencimientos CalculaVencimientos(const TContaServicios::TRegistro& oFPago, double nTotal, const QDate& dBase)
{
    if (!oFPago) {
        TVencimientos v;
        v.nContado = Importes::Redondea(nTotal);
        return v;
    }
    return CalculaVencimientos(TPlazosPago::DeRegistro(*oFPago), nTotal, dBase);
}
