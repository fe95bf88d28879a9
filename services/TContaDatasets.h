#pragma once
// Shapes of the memory datasets that the balances, listings and page
// datasets of the services object build, and the helpers they share.
// Pages and listings may use the shapes to build compatible datasets.

#include "platform/sql/MemDataset.h"
#include "services/Importes.h"
#include <QDate>
#include <functional>

class TContaServicios;
class TMyDataSource;

namespace vsql {
class Statement;
}

namespace ContaDatasets {

// CUENTA, NOMBRE, DEBE, HABER, SDOANT: trial balance, sums and balances, movements.
QList<vsql::MemField> EstructuraBalance();
// Journal and session pages: ID ... NOTA.
QList<vsql::MemField> EstructuraDiario();
// Journal listing: ASIENTO ... COLOR.
QList<vsql::MemField> EstructuraListadoDiario();
// Account ledger with running balance: FECHA ... NOTA.
QList<vsql::MemField> EstructuraExtracto();
QList<vsql::MemField> EstructuraCuentas();
QList<vsql::MemField> EstructuraFacturas();
// The rows of DatasetFacturas for a page over a big book: only the entry
// numbers are read at once (the index on type and date gives them), every
// other field when a reader first asks for its row, and the entry colour is
// left at -1 (RecuperaColor reads it for the rows drawn). nBase and nCuotas
// are the totals of the whole book in cents, each invoice first rounded to
// the cent as its row shows it.
bool DatasetFacturasPorDemanda(TContaServicios& oSrv, vsql::MemDataset& oDs, const QString& cTipo, const QDate& dDesde,
                               const QDate& dHasta, qint64& nBase, qint64& nCuotas);
QList<vsql::MemField> EstructuraConciliacion();
// Portfolio page: Id ... EstadoEfecto, dates as the journal keeps them (text).
QList<vsql::MemField> EstructuraCartera();
QList<vsql::MemField> EstructuraBalSituacion();
QList<vsql::MemField> EstructuraPyG();
QList<vsql::MemField> EstructuraAnalitica();
QList<vsql::MemField> EstructuraActivosDetalle();

// Amounts are added in whole cents, so that a sum of any length is exact;
// halves go away from zero, through the program's one rounding.
using Importes::Centimos;
inline double Euros(qint64 nCentimos) { return Importes::DeCentimos(nCentimos); }

// A hook called for every row read, in order, to fill computed fields.
using RowHook = std::function<void(QVariantList& aRecord)>;

// Fills oDs (its structure already set) with the statement's rows: each
// field takes the result column of the same name (case-insensitive), a
// field without one takes its empty value.
void LlenaDesde(vsql::MemDataset& oDs, vsql::Statement& oStmt, const RowHook& bHook = {});

// Runs a read on the company connection; a database failure (or no
// company open) is reported by the services object and gives false.
bool Lectura(TContaServicios& oSrv, const std::function<void(TMyDataSource&)>& bCuerpo);

// Document numbers of the journal: 1 for the first entry of each day,
// growing by one at each new entry number (rows ordered by date and entry).
class TNumeraDocumentos {
public:
    void reset() { m_lPrimero = true; }
    qint64 siguiente(const QVariant& uFecha, const QVariant& uAsiento);
private:
    bool m_lPrimero = true;
    QVariant m_uFecha;
    QVariant m_uAsiento;
    qint64 m_nDocum = 0;
};

} // namespace ContaDatasets
