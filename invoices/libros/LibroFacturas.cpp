/*
 * Keeps the rows of one invoice book in a shared in-memory dataset, plus two running sums in cents
 * of the BASE and CUOTAS of every row the book holds. SetData fills the rows and both sums from
 * the services for cTipo and the dates. After that, PostAdd, PostEdit and PostDelete keep the sums
 * in step as single rows change, so the book's totals never need the rows read again.
 * CalculaTotales turns either those sums, or the sum over a chosen set of rows, into the public
 * totals.
 */
#include "invoices/libros/LibroFacturas.h"

#include "journal/ledger/TVistaExtracto.h"
#include "services/Importes.h"
#include "services/TConfigRow.h"
#include "services/TContaDatasets.h"
#include "services/TContaServicios.h"

#include <QDebug>

TVistaFacturas::TVistaFacturas() : oDs(std::make_shared<vsql::MemDataset>())
{
}

void TVistaFacturas::Inicia(int nAnio)
{
    SetRangoFechas(nAnio, 0);
}

void TVistaFacturas::SetRangoFechas(int nAnio, int nEnlace)
{
    std::tie(dDesde, dHasta) = TVistaExtracto::RangoPeriodo(nAnio, nEnlace);
    SetData();
}

void TVistaFacturas::SetData()
{
    // Zeroed first, so that without services the totals become 0 rather than those of the previous
    // range.
    m_nBaseTodas = m_nCuotasTodas = 0;
    if (OSRV)
        ContaDatasets::DatasetFacturasPorDemanda(*OSRV, *oDs, cTipo, dDesde, dHasta, m_nBaseTodas, m_nCuotasTodas);
    CalculaTotales();
}

void TVistaFacturas::CalculaTotales(const QList<int>& aFilas)
{
    // A selection as large as the book is answered from the kept sums, without reading any row's
    // amounts.
    if (aFilas.size() == nFilas()) {
        CalculaTotales();
        return;
    }
    const int nBase = oDs->fieldIndex(QStringLiteral("BASE"));
    const int nCuotas = oDs->fieldIndex(QStringLiteral("CUOTAS"));
    qint64 nB = 0, nC = 0;
    // If either field is missing both totals end at 0; rows outside the dataset are skipped.
    if (nBase >= 0 && nCuotas >= 0)
        for (int r : aFilas)
            if (r >= 0 && r < oDs->rowCount()) {
                // Amounts are added as whole cents and turned back once, so e.g. ten rows of 0,10
                // give exactly 1,00.
                nB += Importes::Centimos(oDs->value(r, nBase).toDouble());
                nC += Importes::Centimos(oDs->value(r, nCuotas).toDouble());
            }
    nTotalBase = Importes::DeCentimos(nB);
    nTotalCuota = Importes::DeCentimos(nC);
}

void TVistaFacturas::CalculaTotales()
{
    nTotalBase = Importes::DeCentimos(m_nBaseTodas);
    nTotalCuota = Importes::DeCentimos(m_nCuotasTodas);
}

void TVistaFacturas::sumaFila(const QVariantList& aFila, int nSigno)
{
    // A missing field gives index -1, and QList::value(-1) a null variant, so that amount counts
    // as 0.
    m_nBaseTodas += nSigno * Importes::Centimos(aFila.value(oDs->fieldIndex(QStringLiteral("BASE"))).toDouble());
    m_nCuotasTodas += nSigno * Importes::Centimos(aFila.value(oDs->fieldIndex(QStringLiteral("CUOTAS"))).toDouble());
}

double TVistaFacturas::nTotal() const
{
    return Importes::DeCentimos(Importes::Centimos(nTotalBase) + Importes::Centimos(nTotalCuota));
}

qint64 TVistaFacturas::nAsiento(int nFila) const
{
    // 0 for a row outside the dataset.
    return nFila >= 0 && nFila < oDs->rowCount() ? oDs->value(nFila, QStringLiteral("ASIENTO")).toLongLong() : 0;
}

int TVistaFacturas::FilaDe(qint64 n) const
{
    const int nCol = oDs->fieldIndex(QStringLiteral("ASIENTO"));
    // Linear scan; with no ASIENTO field the loop does not run and the answer is -1.
    for (int r = 0; nCol >= 0 && r < oDs->rowCount(); ++r)
        if (oDs->value(r, nCol).toLongLong() == n)
            return r;
    return -1;
}

bool TVistaFacturas::leeUna(qint64 n, QVariantList& aFila) const
{
    vsql::MemDataset o;
    if (!OSRV || !OSRV->DatasetFactura(o, n))
        return false;
    aFila.clear();
    // By name: the one-row read may lack fields of the book (its colour).
    for (const vsql::MemField& f : oDs->fields()) {
        const int c = o.fieldIndex(f.cName);
        // Copied in the book's field order, so indexes match appendRow and setValue; fields the
        // read lacks stay null.
        aFila << (c >= 0 ? o.value(0, c) : QVariant());
    }
    return true;
}

int TVistaFacturas::PostAdd(qint64 n)
{
    QVariantList a;
    if (!leeUna(n, a)) {
        qDebug().noquote() << QStringLiteral("Asiento %1 no encontrado en post alta").arg(n);
        return -1;
    }
    // Counted in the book's totals even when the grid's filter hides it.
    sumaFila(a, 1);
    const int r = oDs->appendRow(a);
    CalculaTotales();
    return r;
}

int TVistaFacturas::PostEdit(qint64 n, int nFila)
{
    QVariantList a;
    if (nFila < 0 || nFila >= oDs->rowCount() || !leeUna(n, a)) {
        qDebug().noquote() << QStringLiteral("Asiento %1 no encontrado en post edición").arg(n);
        return -1;
    }
    // The old amounts must come off before the row is overwritten, or they would be lost and the
    // sums would drift.
    sumaFila(oDs->record(oDs->recordOf(nFila)), -1);
    for (int c = 0; c < a.size(); ++c)
        oDs->setValue(nFila, c, a[c]);
    sumaFila(oDs->record(oDs->recordOf(nFila)), 1);
    CalculaTotales();
    return nFila;
}

bool TVistaFacturas::PostDelete(qint64 n, int nFila)
{
    // nFila is used only when it still holds that entry; otherwise the entry's row is searched,
    // e.g. after a sort moved it.
    const int r = nAsiento(nFila) == n && nFila >= 0 ? nFila : FilaDe(n);
    if (r < 0)
        return false;
    // Taken off the sums while the row still exists.
    sumaFila(oDs->record(oDs->recordOf(r)), -1);
    oDs->deleteRow(r);
    CalculaTotales();
    return true;
}

bool TVistaFacturas::Borra(int nFila)
{
    const qint64 n = nAsiento(nFila);
    // The services delete first; the row leaves the grid only when that succeeded.
    if (nFila < 0 || nFila >= nFilas() || !OSRV || !OSRV->BorraAsiento(n))
        return false;
    return PostDelete(n, nFila);
}

int TVistaFacturas::nColor(int nFila)
{
    const int nCol = oDs->fieldIndex(QStringLiteral("COLOR"));
    if (nFila < 0 || nFila >= nFilas() || nCol < 0)
        return 0;
    int n = oDs->value(nFila, nCol).toInt();
    // A negative COLOR marks a colour not yet looked up; writing the answer back makes the lookup
    // happen once per row (0 without services).
    if (n < 0) {
        n = OSRV ? OSRV->RecuperaColor(nAsiento(nFila)) : 0;
        oDs->setValue(nFila, nCol, n);
    }
    return n;
}

void TVistaFacturas::MarcaNota(int nFila, bool lNota, int nColor)
{
    if (nFila < 0 || nFila >= nFilas())
        return;
    oDs->setValue(nFila, QStringLiteral("CLIP"), lNota ? 1 : 0);
    // nColor of 0 or less keeps the row's colour.
    if (nColor > 0)
        oDs->setValue(nFila, QStringLiteral("COLOR"), nColor);
}

QString TVistaFacturas::cDiario() const
{
    if (!OSRV || !OSRV->oRSConfig())
        return {};
    // "R" (issued) takes DiarioFacEmi; any other type takes DiarioFacRec.
    return OSRV->oRSConfig()->text(cTipo == QLatin1String("R") ? QStringLiteral("DiarioFacEmi") : QStringLiteral("DiarioFacRec"));
}

QString TVistaFacturas::cFichero390()
{
    // Without services only the relative part is returned.
    return (OSRV ? OSRV->cRootDir() : QString()) + QStringLiteral("Procesos/Informes/Resumen390.prg");
}
