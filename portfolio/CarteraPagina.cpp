#include "portfolio/CarteraPagina.h"

#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "portfolio/TEfectoOper.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"

namespace CarteraPagina {

QDate Fecha(const QVariant& u)
{
    if (u.isNull())
        return {};
    if (u.metaType().id() == QMetaType::QDate)
        return u.toDate();
    if (u.metaType().id() == QMetaType::QDateTime)
        return u.toDateTime().date();
    return QDate::fromString(u.toString().left(10), Qt::ISODate);
}

QStringList OpcionesTotales(int nTipo)
{
    if (nTipo == 2)
        return {QStringLiteral("Pendiente de pago"), QStringLiteral("A pagar en próximos 30 días"),
                QStringLiteral("Vencido, pendiente de pago"), QStringLiteral("Pagado"), QStringLiteral("Importe total")};
    return {QStringLiteral("Pendiente de cobro"), QStringLiteral("A cobrar en próximos 30 días"),
            QStringLiteral("Vencido, pendiente de cobro"), QStringLiteral("Cobrado"), QStringLiteral("Importe total")};
}

QString TTotales::Cuenta() const
{
    return QStringLiteral("(") + QString::number(nCoinciden) + QLatin1Char('/') + QString::number(nConsideradas) + QLatin1Char(')');
}

TTotales CalculaTotales(const vsql::AbstractDataset& oDs, const QList<int>& aFilas, int nOpcion, const QDate& dHoy)
{
    TTotales t;
    const int cImp = oDs.columnIndex(QStringLiteral("IMPORTE"));
    const int cVto = oDs.columnIndex(QStringLiteral("FECVENCIM"));
    const int cPago = oDs.columnIndex(QStringLiteral("FECPAGO"));
    const int cPunteo = oDs.columnIndex(QStringLiteral("PUNTEO"));
    qint64 nCent = 0;
    for (int r : aFilas) {
        const QDate dPago = Fecha(oDs.value(r, cPago));
        const QDate dVto = Fecha(oDs.value(r, cVto));
        const bool lPendiente = !oDs.value(r, cPunteo).toBool() && !dPago.isValid();
        bool l = false;
        switch (nOpcion) {
        case 1: l = lPendiente; break;
        case 2: l = lPendiente && dVto.isValid() && dVto < dHoy.addDays(30); break;
        case 3: l = lPendiente && dVto.isValid() && dVto < dHoy; break;
        case 4: l = dPago.isValid(); break;
        default: l = true; break;
        }
        ++t.nConsideradas;
        if (l) {
            ++t.nCoinciden;
            nCent += Importes::Centimos(oDs.value(r, cImp).toDouble());
        }
    }
    t.nTotal = Importes::DeCentimos(nCent);
    return t;
}

qint64 ColorVencimiento(const QDate& dVto, const QDate& dPago, const QDate& dHoy, bool lOscuro)
{
    if (!dVto.isValid())
        return -1;
    if (dPago.isValid())
        return lOscuro ? 0 : 16777215;
    if (dVto < dHoy)
        return lOscuro ? 128 : 12695295;
    if (dVto < dHoy.addDays(30))
        return lOscuro ? 8388608 : 16777184;
    return -1;
}

qint64 ColorTextoVencimiento(bool lOscuro)
{
    return lOscuro ? 16777215 : 0;
}

QString NombreEstado(const QStringList& aEstados, const QVariant& uEstado, const QVariant& uFPago, const QVariant& uRemesa)
{
    if (uFPago.isNull() || uFPago.toInt() == 0)
        return QStringLiteral("No procede");
    bool lOk = false;
    const int n = uEstado.toInt(&lOk);
    if (!lOk || n < 0 || n >= aEstados.size())
        return QString();
    const qint64 nRemesa = uRemesa.toLongLong();
    return nRemesa > 0 ? aEstados.at(n) + QStringLiteral(" (remesa %1)").arg(nRemesa) : aEstados.at(n);
}

QList<int> EstadosPosibles(int nTipo, int nOldEstado, bool lEsEfecto, bool lEfGirado)
{
    if (nOldEstado >= 7 || (nTipo != 1 && nTipo != 2))
        return {};
    QList<int> a;
    if (lEsEfecto) {
        if (nTipo == 1) {
            if (nOldEstado == 0)
                a << (lEfGirado ? 2 : 1);
            else if (nOldEstado == 2)
                a << 3;
            else if (nOldEstado == 4 || nOldEstado == 5)
                a << 6;
        } else if (nOldEstado == 0) {
            a << 1;
        }
    }
    a << 7;
    if (nTipo == 1)
        a << 8;
    return a;
}

QString TAsignacion::Mensaje() const
{
    if (nAsignados > 0 && !lError)
        return QStringLiteral("Asignación realiza con éxito. Se han asignado un total de ") + QString::number(nAsignados)
               + QStringLiteral(" efectos.");
    if (nAsignados > 0)
        return QStringLiteral("Se han asignado un total de ") + QString::number(nAsignados)
               + QStringLiteral(" efectos. Pero se han producido errores en el proceso.");
    return QStringLiteral("No se pudo asignar ningún efecto.");
}

TAsignacion AsignaEfectos(int nTipo, const QDate& dDesde, const QDate& dHasta, const QDate& dVtoDesde,
                          const QDate& dVtoHasta, const QDate& dFechaApu, const std::function<void(int, int)>& bAvance)
{
    TAsignacion o;
    if (!OSRV)
        return o;
    vsql::MemDataset oDs;
    OSRV->DatasetCartera(oDs, nTipo, dDesde, dHasta, dVtoDesde, dVtoHasta, true, 0, 0);
    const int n = oDs.rowCount();
    for (int r = 0; r < n; ++r) {
        if (bAvance)
            bAvance(r + 1, n);
        // Only bills still unassigned: the services' state filter cannot
        // ask for state 0, and an older state would fail the transition.
        if (oDs.value(r, QStringLiteral("ESTADOID")).toInt() != 0 || !oDs.value(r, QStringLiteral("EFECTOCOMERCIAL")).toBool()
            || Fecha(oDs.value(r, QStringLiteral("FECPAGO"))).isValid() || oDs.value(r, QStringLiteral("RETENIDO")).toBool())
            continue;
        TEfectoOper oOper;
        oOper.SetTipo(nTipo);
        oOper.SetApunte(oDs.value(r, QStringLiteral("ID")).toLongLong());
        oOper.dFechaApu = dFechaApu;
        oOper.SetEstadoOld(0);
        oOper.SetEstadoNew(nTipo == 1 && oDs.value(r, QStringLiteral("EFECTOGIRADO")).toBool() ? 2 : 1);
        if (!oOper.IsError() && oOper.GrabaEfecto()) {
            ++o.nAsignados;
            continue;
        }
        o.lError = true;
        VLMMSGALERT(oOper.cError, QStringLiteral("Error en generación de operación de efectos"));
        break;
    }
    return o;
}

} // namespace CarteraPagina
