#include "masters/Buscadores.h"
#include "masters/TSelectores.h"
#include "services/TContaServicios.h"

namespace {
TSelectorCuenta& selectorCuenta()
{
    static TSelectorCuenta b;
    return b;
}
TSelectorTercero& selectorTercero()
{
    static TSelectorTercero b;
    return b;
}
} // namespace

TSelectorCuenta SetSelectorCuenta(TSelectorCuenta bSelector)
{
    TSelectorCuenta bAnterior = std::move(selectorCuenta());
    selectorCuenta() = std::move(bSelector);
    return bAnterior;
}

TSelectorTercero SetSelectorTercero(TSelectorTercero bSelector)
{
    TSelectorTercero bAnterior = std::move(selectorTercero());
    selectorTercero() = std::move(bSelector);
    return bAnterior;
}

bool BUSCACUENTA(QString& cCodigo, QString& cNombre, double& nSaldo, bool lForce, int nRango)
{
    TPeticionCuenta oPeticion;
    if (ResuelveCuenta(cCodigo, cNombre, nSaldo, lForce, nRango, oPeticion))
        return true;
    QString cCod, cNom;
    if (selectorCuenta() && selectorCuenta()(oPeticion, cCod, cNom)) {
        cCodigo = cCod;
        cNombre = cNom;
        nSaldo = (cCod.isEmpty() || !OSRV) ? 0 : OSRV->GetSaldoCuenta(cCod);
        return true;
    }
    cCodigo.clear();
    cNombre.clear();
    nSaldo = 0;
    return false;
}

bool BUSCACUENTA(QString& cCodigo, bool lForce, int nRango)
{
    QString cNombre;
    double nSaldo = 0;
    return BUSCACUENTA(cCodigo, cNombre, nSaldo, lForce, nRango);
}

std::optional<TCiHash> BUSCATERCERO(const QVariant& xClave, bool lForce, int nModo)
{
    TPeticionTercero oPeticion;
    if (auto r = ResuelveTercero(xClave, lForce, nModo, oPeticion))
        return r;
    std::optional<TCiHash> oResult;
    if (selectorTercero())
        oResult = selectorTercero()(oPeticion);
    if (!oResult && lForce && oPeticion.oEncontrado)
        return oPeticion.oEncontrado;
    return oResult;
}
