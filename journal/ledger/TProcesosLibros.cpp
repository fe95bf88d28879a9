/*
 * Checks and runs the reassignment of an account's lines to another account, and reads or stores
 * the company's working date range, all through the global services object OSRV. Valida tells the
 * user about the first problem it finds and returns the field to go back to; Ejecuta is meant to
 * run only after Valida returns Ninguno.
 */
#include "journal/ledger/TProcesosLibros.h"

#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace {
// Removes only trailing whitespace, so leading spaces still count: "43 " equals "43", but " 43"
// does not.
QString sinBlancosFinales(const QString& c)
{
    QString r = c;
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    return r;
}
} // namespace

TReasignacion::Campo TReasignacion::Valida() const
{
    if (cOrigen.trimmed().isEmpty()) {
        VLMMSGSTOP(QStringLiteral("Debe indicar la cuenta origen"));
        return Origen;
    }
    if (cDestino.trimmed().isEmpty()) {
        VLMMSGSTOP(QStringLiteral("Debe indicar la cuenta destino"));
        return Destino;
    }
    if (sinBlancosFinales(cOrigen) == sinBlancosFinales(cDestino)) {
        VLMMSGSTOP(QStringLiteral("La cuenta origen y destino no pueden ser la misma"));
        return Destino;
    }
    return Ninguno;
}

bool TReasignacion::Ejecuta(QString& cInfo) const
{
    // Cleared first, so a failed run leaves no message behind.
    cInfo.clear();
    if (!OSRV || !OSRV->ReasignaCuenta(cOrigen, cDestino, dDesde, dHasta, lBorrar, lTerceros, nLado, nFacturas))
        return false;
    cInfo = QStringLiteral("Proceso de reasignación realizado con éxito.");
    // When lBorrar is set, a non-empty error message from the services is read as the origin still
    // having lines; the run itself still counts as a success.
    if (lBorrar && !OSRV->cErrorMsg.isEmpty())
        cInfo += QStringLiteral(" No obstante, no se pudo borrar la cuenta por tener aún movimientos.");
    return true;
}

std::pair<QDate, QDate> RangoTrabajo()
{
    if (!OSRV)
        return {};
    return {OSRV->FechaMin(), OSRV->FechaMax()};
}

bool GuardaRangoTrabajo(const QDate& dIni, const QDate& dFin)
{
    // An invalid date returns false before anything is written.
    if (!OSRV || !dIni.isValid() || !dFin.isValid())
        return false;
    // Both dates or neither.
    const bool lOk = OSRV->EnTransaccion(QStringLiteral("Rango de trabajo"), true, [&](TMyDataSource&) {
        OSRV->FechaMin(dIni);
        OSRV->FechaMax(dFin);
    });
    // The main window's range display is refreshed only after the transaction has committed.
    if (lOk)
        OSRV->MostrarEmpresaActiva();
    return lOk;
}
