#include "portfolio/Cartera.h"
#include "journal/TAsientoContable.h"
#include "platform/sql/SqlDatabase.h"
#include "portfolio/CarteraComun.h"
#include "portfolio/TEfecto.h"
#include "portfolio/TEfectoOper.h"
#include "portfolio/TRemesa.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace {
const QString kTitFusion = QStringLiteral("Fusión de efectos");
const QString kTextoFusion = QStringLiteral("Fusion de efectos comerciales");
} // namespace

void RegistraCartera()
{
    TContaServicios::bCarteraFusion = &CarteraFusion;
}

std::unique_ptr<TEfectoOper> NuevoEfectoOper()
{
    return std::make_unique<TEfectoOper>();
}

std::unique_ptr<TEfecto> CargaEfecto(qint64 nApunte)
{
    return std::make_unique<TEfecto>(nApunte);
}

std::unique_ptr<TRemesa> CargaRemesa(qint64 nRemesaID)
{
    return std::make_unique<TRemesa>(nRemesaID);
}

bool CarteraFusion(qint64 nTercero, const QList<qint64>& aIds, const QDate& dFecha, double nIngresos, double nContado,
                   int nFPagoID, const QList<QDate>& aFechas, const QList<double>& aImportes)
{
    TMyDataSource* oDs = cartera::Conexion();
    if (!oDs) {
        OSRV->ShowError(kTitFusion, QStringLiteral("No hay ninguna empresa abierta"));
        return false;
    }
    const TContaServicios::TRegistro oTer = OSRV->GetTerceroInfo(nTercero);
    const QString cCliente = oTer ? oTer->value(QStringLiteral("CuentaCliente")).toString() : QString();
    // The new bills must carry exactly what the old ones and the income add
    // up to; anything else would leave the customer's balance wrong.
    qint64 nTomados = 0;
    for (qint64 nId : aIds) {
        const QVariantList r = oDs->queryRow(QStringLiteral("SELECT Cuenta, EstadoID, Importe FROM Apuntes WHERE ID = ? "
                                                            "AND FPagoID IS NOT NULL AND Tipo = 'D'"),
                                             {nId});
        const int nEst = r.value(1).toInt();
        if (r.value(0).toString().isEmpty() || r.value(0).toString() != cCliente || (nEst != 6 && nEst != 8)) {
            OSRV->ShowError(kTitFusion, QStringLiteral("El apunte ") + QString::number(nId)
                                            + QStringLiteral(" no es un efecto devuelto o incobrable de la cuenta ")
                                            + cCliente);
            return false;
        }
        nTomados += Importes::Centimos(r.value(2).toDouble());
    }
    qint64 nNuevos = Importes::Centimos(nContado);
    for (int i = 0; i < aImportes.size() && i < 3; ++i)
        nNuevos += Importes::Centimos(aImportes.at(i));
    if (aIds.isEmpty() || nNuevos != nTomados + Importes::Centimos(nIngresos)) {
        OSRV->ShowError(kTitFusion, QStringLiteral("No coinciden los importes por vencimientos y contado con el total de "
                                                   "efectos fusionados más sus gastos."));
        return false;
    }

    try {
        oDs->Begin();
        QString cCuenta, cContra;
        for (qint64 nId : aIds) {
            TEfectoOper oOper;
            oOper.SetTipo(1);
            oOper.SetApunte(nId);
            oOper.dFechaApu = dFecha;
            oOper.dFechaPago = dFecha;
            const QVariant uEst = oDs->scalar(QStringLiteral("SELECT EstadoID FROM Apuntes WHERE Id = ?"), {nId});
            oOper.SetEstadoOld(uEst.isValid() ? uEst.toInt() : 6);
            oOper.SetEstadoNew(9);
            if (cCuenta.isEmpty()) {
                cCuenta = oOper.cApuCuenta;
                cContra = oOper.MezClaCuenta(QStringLiteral("17"), cCuenta);
            }
            if (!oOper.GrabaEfecto(false)) {
                oDs->Rollback();
                OSRV->ShowError(kTitFusion, oOper.cError);
                return false;
            }
        }
        TAsientoContable oAsi;
        oAsi.cDiario = OSRV->oRSConfig()->text(QStringLiteral("DiarioEfeComCob"));
        oAsi.dFecha = dFecha;
        qint64 nDebe = 0;
        auto efecto = [&](double nImporte, const QDate& dVto) {
            TAsientoContable::TApunte a;
            a.cCuenta = cCuenta;
            a.cDescrip = kTextoFusion;
            a.cTipo = QStringLiteral("D");
            a.nImporte = nImporte;
            a.nFPagoID = nFPagoID;
            a.dFecVencim = dVto;
            a.nTerceroID = nTercero;
            oAsi.AddApunte(a);
            nDebe += Importes::Centimos(nImporte);
        };
        if (!Importes::EsCero(nContado))
            efecto(nContado, dFecha);
        for (int i = 0; i < aImportes.size() && i < 3; ++i)
            if (!Importes::EsCero(aImportes.at(i)))
                efecto(aImportes.at(i), aFechas.value(i));
        if (!Importes::EsCero(nIngresos))
            oAsi.AddApunte(OSRV->oRSConfig()->text(QStringLiteral("CtaIngExtDevEfe")), kTextoFusion, QStringLiteral("H"), nIngresos);
        oAsi.AddApunte(cContra, kTextoFusion, QStringLiteral("H"),
                       Importes::DeCentimos(nDebe - Importes::Centimos(nIngresos)));
        if (!oAsi.GrabaAsiento(false)) {
            oDs->Rollback();
            OSRV->ShowError(kTitFusion, oAsi.cError);
            return false;
        }
        oDs->Commit();
        return true;
    } catch (const vsql::SqlError& e) {
        oDs->Rollback();
        OSRV->ShowError(kTitFusion, e.message());
        return false;
    }
}
