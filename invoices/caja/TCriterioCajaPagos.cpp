/*
 * Loads one invoice's cash-basis payment rows through OSRV into an in-memory dataset, together
 * with the VAT types of the invoice's kind and the payment methods. Callers can then read, add,
 * change and delete rows and write them back. Carga must run first: it sets the invoice entry,
 * fills m_oDs and builds the lists that PagoNuevo, CuotaDe and escribe look up by code. Anade,
 * Cambia and Suprime only set m_lModificado, and Graba sends the dataset back only while that flag
 * is set.
 */
#include "invoices/caja/TCriterioCajaPagos.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"

bool TCriterioCajaPagos::Carga(qint64 nAsientoFac, const QString& cIvaTipo)
{
    m_nAsientoFac = nAsientoFac;
    // Only "R" counts as repercutido after trimming and upper-casing, so " r " gives "R" while "x"
    // or an empty kind gives "S".
    m_cIvaTipo = cIvaTipo.trimmed().toUpper() == QLatin1String("R") ? QStringLiteral("R") : QStringLiteral("S");
    // The flag and both lists are reset before the read, so a failed load leaves empty lists and
    // no pending change.
    m_lModificado = false;
    m_aTipos.clear();
    m_aFormas.clear();
    if (!OSRV || !OSRV->DatasetCriterioCaja(m_oDs, nAsientoFac))
        return false;
    // Each row gives code, name, VAT rate and surcharge rate at positions 0 to 3; a missing
    // position reads as 0 or empty.
    for (const QVariantList& a : OSRV->ArrayTiposIva(m_cIvaTipo)) {
        TTipo t;
        t.nCodigo = a.value(0).toLongLong();
        t.cNombre = a.value(1).toString();
        t.nIva = a.value(2).toDouble();
        t.nRec = a.value(3).toDouble();
        t.cTexto = QStringLiteral("%1: %2 ( Iva %: %3- Rec %: %4)")
                       .arg(t.nCodigo)
                       .arg(t.cNombre, Importes::Formato(t.nIva), Importes::Formato(t.nRec));
        m_aTipos << t;
    }
    // Items "code: name": the code is kept, so methods numbered with gaps
    // still point at the right one.
    for (const QString& c : OSRV->ArrayFormasDePago()) {
        TForma f;
        // Without a colon n is -1 and left(-1) returns the whole text. "12: Contado" gives code 12
        // and name "Contado", while "Contado" gives code 0 and the whole text as its name.
        const int n = c.indexOf(QLatin1Char(':'));
        f.nCodigo = c.left(n).trimmed().toLongLong();
        f.cNombre = n < 0 ? c : c.mid(n + 1).trimmed();
        f.cTexto = c;
        m_aFormas << f;
    }
    return true;
}

int TCriterioCajaPagos::nPagos() const
{
    // No rows when nothing has been loaded.
    return m_oDs ? m_oDs->rowCount() : 0;
}

TCriterioCajaPagos::TPago TCriterioCajaPagos::Pago(int nFila) const
{
    TPago p;
    // A row out of range gives a default payment: zeros, an invalid date and empty texts.
    if (!m_oDs || nFila < 0 || nFila >= m_oDs->rowCount())
        return p;
    const vsql::MemDataset& d = *m_oDs;
    p.nAsientoFac = d.value(nFila, "AsientoFac").toLongLong();
    p.nAsientoPag = d.value(nFila, "AsientoPag").toLongLong();
    const QVariant uFecha = d.value(nFila, "FecPago");
    // The column may arrive as a date or as text; from text only the first 10 characters are
    // parsed as an ISO date, so a time part is dropped.
    p.dFecha = uFecha.typeId() == QMetaType::QDate ? uFecha.toDate()
                                                   : QDate::fromString(uFecha.toString().left(10), Qt::ISODate);
    p.nCodIva = d.value(nFila, "CodIvaID").toLongLong();
    p.nFPago = d.value(nFila, "FPagoID").toLongLong();
    p.nBase = d.value(nFila, "BasePago").toDouble();
    p.nIva = d.value(nFila, "IvaPago").toDouble();
    p.cCuenta = d.value(nFila, "CuentaBancaria").toString();
    p.cCheque = d.value(nFila, "ChequeBancario").toString();
    p.cIvaDes = d.value(nFila, "IvaDes").toString();
    p.cFpaDes = d.value(nFila, "FpaDes").toString();
    return p;
}

TCriterioCajaPagos::TPago TCriterioCajaPagos::PagoNuevo(const QDate& dHoy) const
{
    TPago p;
    p.nAsientoFac = m_nAsientoFac;
    p.dFecha = dHoy;
    // With an empty list the code stays 0.
    if (!m_aTipos.isEmpty())
        p.nCodIva = m_aTipos.first().nCodigo;
    if (!m_aFormas.isEmpty())
        p.nFPago = m_aFormas.first().nCodigo;
    return p;
}

int TCriterioCajaPagos::PosTipo(qint64 nCodigo) const
{
    // Linear search that returns the first match, so with duplicate codes the earlier item wins.
    for (int i = 0; i < m_aTipos.size(); ++i)
        if (m_aTipos.at(i).nCodigo == nCodigo)
            return i;
    return -1;
}

int TCriterioCajaPagos::PosForma(qint64 nCodigo) const
{
    for (int i = 0; i < m_aFormas.size(); ++i)
        if (m_aFormas.at(i).nCodigo == nCodigo)
            return i;
    return -1;
}

double TCriterioCajaPagos::Cuota(double nBase, double nPorcentaje)
{
    // One rounding of the product: rounding the rate first would turn
    // IGIC 9,5 % into 10 %.
    return Importes::Redondea(nBase * nPorcentaje / 100.0);
}

double TCriterioCajaPagos::CuotaDe(double nBase, qint64 nCodIva) const
{
    const int n = PosTipo(nCodIva);
    // An unknown code gives 0 rather than an error.
    return n < 0 ? 0.0 : Cuota(nBase, m_aTipos.at(n).nIva);
}

void TCriterioCajaPagos::escribe(int nFila, const TPago& p)
{
    // The caller must already have checked that m_oDs exists and nFila is in range. Anade and
    // Cambia do this before calling.
    vsql::MemDataset& d = *m_oDs;
    const int nTipo = PosTipo(p.nCodIva), nForma = PosForma(p.nFPago);
    // The row always takes the loaded invoice's entry, not the one carried in the payment.
    d.setValue(nFila, "AsientoFac", m_nAsientoFac);
    d.setValue(nFila, "AsientoPag", p.nAsientoPag);
    d.setValue(nFila, "FecPago", p.dFecha);
    d.setValue(nFila, "CodIvaID", p.nCodIva);
    d.setValue(nFila, "FPagoID", p.nFPago);
    d.setValue(nFila, "BasePago", Importes::Redondea(p.nBase));
    d.setValue(nFila, "IvaPago", Importes::Redondea(p.nIva));
    d.setValue(nFila, "CuentaBancaria", p.cCuenta.trimmed());
    d.setValue(nFila, "ChequeBancario", p.cCheque.trimmed());
    // A type or method no longer listed keeps the description it had.
    d.setValue(nFila, "IvaDes", nTipo < 0 ? p.cIvaDes : m_aTipos.at(nTipo).cNombre);
    d.setValue(nFila, "FpaDes", nForma < 0 ? p.cFpaDes : m_aFormas.at(nForma).cNombre);
}

void TCriterioCajaPagos::Anade(const TPago& oPago)
{
    if (!m_oDs)
        return;
    const int n = m_oDs->appendRow({0, m_nAsientoFac});
    // escribe overwrites every column of the new row, so the values given to appendRow only seed
    // it.
    escribe(n, oPago);
    m_lModificado = true;
}

bool TCriterioCajaPagos::Cambia(int nFila, const TPago& oPago)
{
    if (!m_oDs || nFila < 0 || nFila >= m_oDs->rowCount())
        return false;
    escribe(nFila, oPago);
    m_lModificado = true;
    return true;
}

bool TCriterioCajaPagos::Suprime(int nFila)
{
    if (!m_oDs || nFila < 0 || nFila >= m_oDs->rowCount())
        return false;
    m_oDs->deleteRow(nFila);
    m_lModificado = true;
    return true;
}

bool TCriterioCajaPagos::Graba()
{
    // Nothing changed, so this counts as success without calling the service.
    if (!m_lModificado)
        return true;
    // This is the same call that Carga makes, with a third argument of true. On failure the flag
    // stays set, so a later Graba tries again.
    if (!OSRV || !OSRV->DatasetCriterioCaja(m_oDs, m_nAsientoFac, true))
        return false;
    m_lModificado = false;
    return true;
}
