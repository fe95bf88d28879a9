#pragma once
// What the asset windows read and write through the services object: the
// types, an asset's schedule as rows, and the deletion of a posted quota.

#include "assets/core/Amortizacion.h"

#include <QList>
#include <optional>

namespace vsql {
class MemDataset;
}

namespace ActivosDatos {

// Every asset type, by code; empty when there is no company (or the read
// failed, which has been reported).
QList<Amortizacion::TTipo> CargaTipos();
std::optional<Amortizacion::TTipo> BuscaTipo(const QList<Amortizacion::TTipo>& aTipos, int nActivoID);
// "005: Mobiliario": the code with three digits, ": " and the name.
QString TextoTipo(const Amortizacion::TTipo& o);

// One row of the schedule as the dialog edits it.
struct TFila {
    qint64 nAsiento = 0;  // 0 while not posted
    Amortizacion::TCuota oCuota;
    qint64 nId = 0;       // ActivosApuntes.ID, 0 for a row not stored yet
    bool lPosteada() const { return nAsiento != 0; }
};
QList<TFila> CargaDetalle(qint64 nActivo);
// The rows in the shape ActualizaActivosDetalle stores.
void LlenaDetalle(vsql::MemDataset& oDs, const QList<TFila>& aFilas);
// New unposted rows of a computed schedule.
QList<TFila> Filas(const QList<Amortizacion::TCuota>& aCuotas);
QList<Amortizacion::TCuota> Cuotas(const QList<TFila>& aFilas);

// Totals of the dialog, in cents: the posted quotas, and every quota.
qint64 PosteadoCentimos(const QList<TFila>& aFilas);
qint64 TotalCentimos(const QList<TFila>& aFilas);

// Deletes a posted quota of the year: its entry and its row, in one
// transaction. False with the dialog's message in cMotivo.
bool BorraCuotaPosteada(qint64 nAsiento, qint64 nFila, QString& cMotivo);

}  // namespace ActivosDatos
