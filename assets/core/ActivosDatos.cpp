/*
 * Reads asset types and an asset's schedule from the services object OSRV into plain structures,
 * and converts between computed quotas and editable rows. The rows then go back through
 * LlenaDetalle for storing. Totals are summed in cents, and a posted quota is deleted together
 * with its entry. The readers return an empty list when OSRV is missing, and CargaTipos also does
 * so without an active company or a dataset.
 */
#include "assets/core/ActivosDatos.h"

#include "platform/sql/MemDataset.h"
#include "services/Importes.h"
#include "services/TContaDatasets.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace ActivosDatos {

using Amortizacion::TCuota;
using Amortizacion::TTipo;

QList<TTipo> CargaTipos()
{
    QList<TTipo> a;
    if (!OSRV || !OSRV->HayEmpresaActiva())
        return a;
    const std::shared_ptr<vsql::Dataset> oDs = OSRV->DatasetActivosTipo();
    if (!oDs)
        return a;
    for (int i = 0; i < oDs->rowCount(); ++i) {
        auto v = [&](const char* c) { return oDs->value(i, QString::fromLatin1(c)); };
        TTipo o;
        o.nActivoID = v("ActivoID").toInt();
        o.cNombre = v("Nombre").toString();
        // Familia is read as text, so it is trimmed before conversion: " 2 " gives 2. Text that is
        // not a number gives 0.
        o.nFamilia = v("Familia").toString().trimmed().toInt();
        o.nCoefMax = v("CoefMax").toDouble();
        o.nPerMax = v("PerMax").toDouble();
        o.cCuentaDot = v("CuentaDot").toString();
        o.cCuentaAcum = v("CuentaAcum").toString();
        a << o;
    }
    return a;
}

// Linear search that returns the first type with that code, so a duplicate code resolves to its
// earliest row. Returns nullopt when there is no match.
std::optional<TTipo> BuscaTipo(const QList<TTipo>& aTipos, int nActivoID)
{
    for (const TTipo& o : aTipos)
        if (o.nActivoID == nActivoID)
            return o;
    return std::nullopt;
}

QString TextoTipo(const TTipo& o)
{
    // Pads the code to width 3 with zeros: code 5 gives "005: name". A code above 999 keeps all
    // its digits.
    return QStringLiteral("%1: %2").arg(o.nActivoID, 3, 10, QLatin1Char('0')).arg(o.cNombre);
}

QList<TFila> CargaDetalle(qint64 nActivo)
{
    QList<TFila> a;
    if (!OSRV)
        return a;
    vsql::MemDataset oDs;
    OSRV->DatasetActivosDetalle(oDs, nActivo);
    for (int i = 0; i < oDs.rowCount(); ++i) {
        TFila f;
        f.nAsiento = oDs.value(i, QStringLiteral("ASIENTO")).toLongLong();
        // The amount is rounded with Importes::Redondea as it is loaded. The braces follow
        // TCuota's order: period, amount, days.
        f.oCuota = {oDs.value(i, QStringLiteral("PERIODO")).toInt(),
                    Importes::Redondea(oDs.value(i, QStringLiteral("IMPORTE")).toDouble()),
                    oDs.value(i, QStringLiteral("DIAS")).toInt()};
        f.nId = oDs.value(i, QStringLiteral("ID")).toLongLong();
        a << f;
    }
    return a;
}

void LlenaDetalle(vsql::MemDataset& oDs, const QList<TFila>& aFilas)
{
    oDs.setStructure(ContaDatasets::EstructuraActivosDetalle());
    for (const TFila& f : aFilas)
        oDs.appendRow({f.nAsiento, f.oCuota.nPeriodo, f.oCuota.nImporte, f.oCuota.nDias, f.nId});
}

QList<TFila> Filas(const QList<TCuota>& aCuotas)
{
    QList<TFila> a;
    for (const TCuota& c : aCuotas)
        a << TFila{0, c, 0};
    return a;
}

QList<TCuota> Cuotas(const QList<TFila>& aFilas)
{
    QList<TCuota> a;
    for (const TFila& f : aFilas)
        a << f.oCuota;
    return a;
}

qint64 PosteadoCentimos(const QList<TFila>& aFilas)
{
    qint64 n = 0;
    for (const TFila& f : aFilas)
        if (f.lPosteada())
            n += Importes::Centimos(f.oCuota.nImporte);
    return n;
}

qint64 TotalCentimos(const QList<TFila>& aFilas)
{
    qint64 n = 0;
    for (const TFila& f : aFilas)
        n += Importes::Centimos(f.oCuota.nImporte);
    return n;
}

bool BorraCuotaPosteada(qint64 nAsiento, qint64 nFila, QString& cMotivo)
{
    TMyDataSource* oDs = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!oDs)
        return false;
    try {
        // Both deletions run inside one transaction. A failure or exception in either step rolls
        // back, so an entry is never removed without its row, nor a row without its entry.
        oDs->Begin();
        if (!OSRV->BorraAsiento(nAsiento, false)) {
            oDs->Rollback();
            cMotivo = QStringLiteral("No se pudo borrar el asiento contable");
            return false;
        }
        if (!OSRV->BorraActivoApunte(nFila, false)) {
            oDs->Rollback();
            cMotivo = QStringLiteral("No se pudo borrar la cuota seleccionada");
            return false;
        }
        oDs->Commit();
    } catch (const std::exception&) {
        // An exception takes the same path as a failed row deletion: rollback, the row message,
        // and false.
        oDs->Rollback();
        cMotivo = QStringLiteral("No se pudo borrar la cuota seleccionada");
        return false;
    }
    return true;
}

}  // namespace ActivosDatos
