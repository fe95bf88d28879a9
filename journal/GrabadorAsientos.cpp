#include "journal/GrabadorAsientos.h"

#include "journal/TAsientoContable.h"
#include "services/TContaServicios.h"

namespace {

qint64 grabaAsiento(const QString& cDiario, const QDate& dFecha, const QList<TContaServicios::TLineaAsiento>& aLineas,
                    QString& cMotivo)
{
    TAsientoContable oAsi;
    oAsi.cDiario = cDiario;
    oAsi.dFecha = dFecha;
    for (const TContaServicios::TLineaAsiento& o : aLineas)
        oAsi.AddApunte(o.cCuenta, o.cTexto, o.cTipo, o.nImporte);
    // The writer that called reports once, under its own title: the entry's
    // own report stays silent and its reason goes back with the refusal.
    const bool lMostrar = OSRV->lShowErrors;
    OSRV->lShowErrors = false;
    const bool lOk = oAsi.GrabaAsiento(false);
    OSRV->lShowErrors = lMostrar;
    if (!lOk) {
        cMotivo = oAsi.cError;
        return 0;
    }
    return oAsi.nAsiento;
}

}  // namespace

void RegistraGrabadorAsientos()
{
    TContaServicios::bGrabaAsiento = &grabaAsiento;
}
