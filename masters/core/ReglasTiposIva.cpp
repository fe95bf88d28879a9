/*
 * Turns the VAT-type dialog's state into the set of controls to enable, and checks its values on
 * accept. The accept step writes back the fields a rate makes meaningless. Acepta changes the
 * TDatos it is given before it may refuse, so the caller sees the cleared fields even when a
 * message comes back.
 */
#include "masters/core/ReglasTiposIva.h"

#include "services/Importes.h"
#include "services/TContaServicios.h"

namespace ReglasTiposIva {

TControles SetAutoRep(const TEstado& o)
{
    TControles c;
    // Rates are compared through Importes::EsCero; any non-zero rate enables the surcharge group
    // for both kinds.
    const bool lConCuota = !Importes::EsCero(o.nIva);
    c.lRecargo = lConCuota;
    // For a received type, self-charge is offered only when the type is deductible, stays ticked
    // only if it is also deductible, and its account follows the tick. For an issued type, the
    // zero-quota group is live at rate 0 and key 5 shows the on-line memo.
    if (o.nTipo == 1) {
        c.lSoportado = true;
        c.lAutoRep = o.lDeducible;
        c.lAutoRepMarcado = o.lDeducible && o.lAutoRep;
        c.lCuentaAuto = c.lAutoRepMarcado;
    } else {
        c.lCuotaCero = !lConCuota;
        c.lOnLine = o.nClaveHacienda == 5;
        c.lAutoRepMarcado = o.lAutoRep;
    }
    return c;
}

QList<QPair<QString, int>> ClavesHacienda(int nTipo)
{
    QList<QPair<QString, int>> a;
    if (!OSRV)
        return a;
    // Each key is paired with its first character read as a number; a key that does not start with
    // a digit gets 0.
    for (const QString& c : OSRV->ArrayIvaClavesHacienda(nTipo == 1 ? QStringLiteral("S") : QStringLiteral("R")))
        a << qMakePair(c, c.left(1).toInt());
    return a;
}

TAviso Acepta(TDatos& o)
{
    auto cuentaMala = [](const QString& c) { return c.trimmed().isEmpty() || !OSRV || !OSRV->ExisteCuenta(c.trimmed()); };
    if (Importes::EsCero(o.nIva)) {
        o.nRecargo = 0;
        o.cCuentaRec.clear();
        if (o.nTipo == 2) {
            if (o.nCuotaCeroTipo <= 0)
                return {QStringLiteral("Debe seleccionar el tipo para cuota cero"), QStringLiteral("SIIREPCUOTACEROTIPO")};
            if (o.cSiiClave.trimmed().isEmpty())
                return {QStringLiteral("Debe seleccionar el la clave de SII para cuota cero"),
                        QStringLiteral("SIIREPCUOTACEROCLAVE")};
        }
    } else {
        o.nCuotaCeroTipo = 0;
        o.cSiiClave.clear();
        // A non-deductible received type with a blank VAT account passes; every other case needs
        // an existing account.
        const bool lSinCuenta = o.nTipo == 1 && !o.lDeducible && o.cCuentaIva.trimmed().isEmpty();
        if (!lSinCuenta && cuentaMala(o.cCuentaIva))
            return {QStringLiteral("Cuenta contable inválida"), QStringLiteral("CUENTAIVA")};
    }
    // This is tested after the branch, so at rate 0 the surcharge has just been set to 0 and this
    // test cannot refuse.
    if (!Importes::EsCero(o.nRecargo) && cuentaMala(o.cCuentaRec))
        return {QStringLiteral("Cuenta contable inválida"), QStringLiteral("CUENTAREC")};
    return {};
}

TAviso CompruebaCodigo(int nCodigo)
{
    // The code must be 1 to 99 and unused: 0 and negatives get the first message, 100 gets the
    // second.
    if (nCodigo <= 0)
        return {QStringLiteral("El código ha se ser un número mayor de 0"), QStringLiteral("CODIGO")};
    if (nCodigo > 99)
        return {QStringLiteral("El código ha de ser un número de 1 a 99"), QStringLiteral("CODIGO")};
    if (OSRV && OSRV->ExisteTipoIva(nCodigo))
        return {QStringLiteral("Ya existe un tipo de IVA con ese código"), QStringLiteral("CODIGO")};
    return {};
}

QString MotivoNoBorrar(int nCodigo)
{
    if (OSRV && OSRV->HayFacturasConTipoIva(nCodigo))
        return QStringLiteral("Existen facturas utilizando ese tipo de iva, imposible borrarlo.");
    return {};
}

}  // namespace ReglasTiposIva
