// Cash-basis VAT records: every payment of a cash-basis invoice is kept in
// CriterioCaja, one row per VAT line, split into the base and the quota it
// pays. The VAT books and returns declare the VAT of such invoices from
// these rows, so a payment's rows must add up to the amount paid, and paying
// a whole invoice must declare exactly its bases and quotas: the split is
// done in whole cents and the last line takes what the rounding left.
//
// These writers say nothing to the user: the invoice, the journal entry, the
// bills and the year-end closing call them inside their own saves and
// report in their own words.
#include "services/TContaServicios.h"
#include "services/Importes.h"
#include "services/LeeRegistro.h"

#include <QVariant>

namespace {

const QString kInsertCriterioCaja = QStringLiteral(
    "INSERT INTO CriterioCaja( AsientoFac, AsientoPag, CodIvaID, FPagoID, CuentaBancaria, ChequeBancario, FecPago, "
    "BasePago, IvaPago ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )");

// Runs bCuerpo as one write on the company connection, quietly: in its own
// transaction with lTrans, otherwise under a savepoint of the caller's
// transaction, so that a failure half-way leaves none of its rows behind
// while the caller's own work stays for the caller to keep or roll back.
template <class F>
bool escribeCallado(TMyDataSource* oDs, bool lTrans, F&& bCuerpo, bool* pError = nullptr)
{
    if (pError)
        *pError = false;
    if (!oDs || !oDs->IsConnected()) {
        if (pError)
            *pError = true;
        return false;
    }
    const QString cPunto = QStringLiteral("criterio_caja");
    bool lAbierta = false;
    try {
        oDs->run(lTrans ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + cPunto);
        lAbierta = true;
        bCuerpo(*oDs);
        oDs->run(lTrans ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + cPunto);
        return true;
    } catch (...) {
        if (lAbierta) {
            if (lTrans) {
                oDs->Rollback();
            } else {
                oDs->tryRun(QStringLiteral("ROLLBACK TO ") + cPunto);
                oDs->tryRun(QStringLiteral("RELEASE ") + cPunto);
            }
        }
        if (pError)
            *pError = true;
        return false;
    }
}

// One VAT line of a payment.
struct TLineaPago {
    qint64 nCodIva = 0;
    qint64 nBase = 0;   // cents
    qint64 nCuota = 0;  // cents
};

QVariant fechaONulo(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

bool TContaServicios::NuevoCriterioCaja(qint64 nAsientoFac, const QDate& dFecPago, double nImporte, qint64 nAsientoPag,
                                        const QString& cCuentaBancaria, bool lTrans, bool* pError)
{
    VLM_TRACE;
    if (pError)
        *pError = false;
    const qint64 nPagado = Importes::Centimos(nImporte);
    if (nPagado <= 0 || !dFecPago.isValid() || dFecPago.year() < Periodo())
        return false;

    TMyDataSource* oDs = m_oDSEmpresa.get();
    if (!oDs || !oDs->IsConnected()) {
        if (pError)
            *pError = true;
        return false;
    }
    QList<TLineaPago> aLineas;
    QString cCuenta = cCuentaBancaria;
    QVariant uFPago;
    // Reading and splitting write nothing; a refusal ends here quietly.
    try {
        const QVariantList aFac = oDs->queryRow(
            QStringLiteral("SELECT CriterioCaja, FPagoID, CodIva1, CodIva2, CodIva3, Base1, Base2, Base3, "
                           "Iva1, Iva2, Iva3 FROM Facturas WHERE Asiento = ?"),
            {nAsientoFac});
        if (aFac.isEmpty() || !aFac.value(0).isValid() || aFac.value(0).toInt() == 0)
            return false;
        qint64 aBase[3], aIva[3], aCod[3];
        for (int i = 0; i < 3; ++i) {
            aCod[i] = aFac.value(2 + i).toLongLong();
            aBase[i] = Importes::Centimos(aFac.value(5 + i).toDouble());
            aIva[i] = Importes::Centimos(aFac.value(8 + i).toDouble());
        }
        if (aBase[0] <= 0 || aBase[1] < 0 || aBase[2] < 0)
            return false;
        uFPago = aFac.value(1);

        if (cCuenta.isEmpty() && nAsientoPag != 0)
            cCuenta = oDs->scalar(QStringLiteral(
                                      "SELECT Concat( B.CODIBAN, B.CODBANCO, B.CODSUC, B.CODDC, B.CODCUENTA ) AS CCC "
                                      "FROM Apuntes AS A INNER JOIN Remesas AS R ON A.REMESAID = R.REMESAID "
                                      "INNER JOIN Bancos AS B ON B.CODIGO = R.BANCOID WHERE A.ASIENTO = ? LIMIT 1"),
                                  {nAsientoPag})
                          .toString();

        // The lines that take part: a VAT type that exists and something to pay.
        QList<int> aTomadas;
        qint64 nTotal = 0;
        for (int i = 0; i < 3; ++i) {
            const qint64 nLinea = aBase[i] + aIva[i];
            if (nLinea == 0 || aCod[i] == 0)
                continue;
            if (!oDs->scalar(QStringLiteral("SELECT 1 FROM TiposIva WHERE Codigo = ? LIMIT 1"), {aCod[i]}).isValid())
                continue;
            aTomadas << i;
            nTotal += nLinea;
        }
        if (aTomadas.isEmpty() || nTotal <= 0)
            return false;

        // Each line pays its part of the amount and the last one what is
        // left, so the rows add up to the amount to the cent. Within a line
        // the quota keeps the invoice's own ratio of VAT to base, so a line
        // paid in full declares exactly its base and its VAT.
        qint64 nRepartido = 0;
        for (int k = 0; k < aTomadas.size(); ++k) {
            const int i = aTomadas.at(k);
            const qint64 nLinea = aBase[i] + aIva[i];
            const qint64 nPago = (k == aTomadas.size() - 1)
                ? nPagado - nRepartido
                : Importes::Centimos(Importes::DeCentimos(nPagado) * static_cast<double>(nLinea) / nTotal);
            nRepartido += nPago;
            const qint64 nCuota =
                Importes::Centimos(Importes::DeCentimos(nPago) * static_cast<double>(aIva[i]) / nLinea);
            aLineas << TLineaPago{aCod[i], nPago - nCuota, nCuota};
        }
    } catch (const vsql::SqlError&) {
        if (pError)
            *pError = true;
        return false;
    }

    return escribeCallado(
        oDs, lTrans,
        [&](TMyDataSource& ds) {
            vsql::Statement st = ds.prepare(kInsertCriterioCaja, {});
            for (const TLineaPago& l : aLineas) {
                st.bind(1, nAsientoFac);
                st.bind(2, nAsientoPag);
                st.bind(3, l.nCodIva);
                st.bind(4, uFPago);
                st.bind(5, cCuenta);
                st.bind(6, QString());
                st.bind(7, dFecPago.toString(QStringLiteral("yyyy-MM-dd")));
                st.bind(8, Importes::DeCentimos(l.nBase));
                st.bind(9, Importes::DeCentimos(l.nCuota));
                try {
                    st.run();
                    st.reset();
                } catch (const vsql::SqlError& e) {
                    ds.RecordError(e.message(), kInsertCriterioCaja, e.code());
                    throw;
                }
            }
        },
        pError);
}

bool TContaServicios::BorraCriterioCaja(qint64 nAsiento, bool lComoFactura)
{
    VLM_TRACE;
    if (nAsiento == 0)
        return false;
    return escribeCallado(m_oDSEmpresa.get(), true, [&](TMyDataSource& ds) {
        ds.run(lComoFactura ? QStringLiteral("DELETE FROM CriterioCaja WHERE AsientoFac = ?")
                            : QStringLiteral("DELETE FROM CriterioCaja WHERE AsientoPag = ?"),
               {nAsiento});
    });
}

bool TContaServicios::VencidasCriterioCaja(int nAnio, bool lTrans)
{
    VLM_TRACE;
    if (nAnio == 0)
        nAnio = Periodo();
    const QDate dFecha(nAnio, 12, 31);
    return escribeCallado(m_oDSEmpresa.get(), lTrans, [&](TMyDataSource& ds) {
        const QList<QVariantList> aFacturas = ds.queryArray(
            QStringLiteral("SELECT F.Asiento, F.Base1, F.Base2, F.Base3, F.Iva1, F.Iva2, F.Iva3, F.Rec1, F.Rec2, F.Rec3, "
                           "COALESCE( SUM( CC.BASEPAGO ), 0 ) + COALESCE( SUM( CC.IVAPAGO ), 0 ) AS PAGADO "
                           "FROM Facturas AS F LEFT JOIN CriterioCaja AS CC ON F.ASIENTO = CC.ASIENTOFAC "
                           "WHERE F.CriterioCaja AND Year( F.Fecha ) = ? GROUP BY F.ASIENTO"),
            {nAnio - 2});
        for (const QVariantList& a : aFacturas) {
            qint64 nTotal = 0;
            for (int i = 1; i <= 9; ++i)
                nTotal += Importes::Centimos(a.value(i).toDouble());
            const qint64 nPagado = Importes::Centimos(a.value(10).toDouble());
            if (nTotal - 100 >= nPagado)
                continue;
            bool lFallo = false;
            // A remainder of 0 or less is refused there and writes nothing.
            NuevoCriterioCaja(a.value(0).toLongLong(), dFecha, Importes::DeCentimos(nTotal - nPagado), -1, QString(),
                              false, &lFallo);
            if (lFallo)
                throw vsql::SqlError(QStringLiteral("No se pudo registrar el pago pendiente de la factura con asiento nº ")
                                     + a.value(0).toString());
        }
    });
}

bool TContaServicios::ExisteCriterioCajaEnFactura(qint64 nAsientoFac)
{
    TMyDataSource* oDs = m_oDSEmpresa.get();
    if (!oDs || !oDs->IsConnected())
        return false;
    try {
        return oDs->scalar(QStringLiteral("SELECT 1 FROM CriterioCaja WHERE AsientoFac = ? LIMIT 1"), {nAsientoFac})
            .isValid();
    } catch (const vsql::SqlError&) {
        ShowError();
        return false;
    }
}

bool TContaServicios::ExisteCriterioCajaEnFecha(const QDate& dDesde, const QDate& dHasta)
{
    TMyDataSource* oDs = m_oDSEmpresa.get();
    if (!oDs || !oDs->IsConnected())
        return false;
    try {
        if (oDs->scalar(QStringLiteral("SELECT 1 FROM Facturas WHERE CriterioCaja = 1 AND Fecha BETWEEN ? AND ? LIMIT 1"),
                        {fechaONulo(dDesde), fechaONulo(dHasta)})
                .isValid())
            return true;
        return oDs->scalar(QStringLiteral("SELECT 1 FROM CriterioCaja WHERE FecPago BETWEEN ? AND ? LIMIT 1"),
                           {fechaONulo(dDesde), fechaONulo(dHasta)})
            .isValid();
    } catch (const vsql::SqlError&) {
        ShowError();
        return false;
    }
}

QPair<double, double> TContaServicios::CriterioCajaSumasEntreFechas(const QDate& dDesde, const QDate& dHasta,
                                                                   const QString& cTipo, double* pBase, double* pCuota)
{
    QPair<double, double> r(0.0, 0.0);
    TMyDataSource* oDs = m_oDSEmpresa.get();
    if (oDs && oDs->IsConnected()) {
        try {
            const QVariantList a = oDs->queryRow(
                QStringLiteral("SELECT Sum( CC.BasePago ) AS Base, Sum( CC.IvaPago ) AS Cuota FROM CriterioCaja AS CC "
                               "LEFT JOIN TiposIva AS I ON CC.CodIvaID = I.Codigo "
                               "WHERE I.Tipo = ? AND CC.FecPago BETWEEN ? AND ?"),
                {cTipo.trimmed().toUpper() == QLatin1String("R") ? 2 : 1, fechaONulo(dDesde), fechaONulo(dHasta)});
            r.first = Importes::Redondea(a.value(0).toDouble());
            r.second = Importes::Redondea(a.value(1).toDouble());
        } catch (const vsql::SqlError&) {
            ShowError();
        }
    }
    if (pBase)
        *pBase = r.first;
    if (pCuota)
        *pCuota = r.second;
    return r;
}

bool TContaServicios::CriterioCajaEnFactura(qint64 nAsientoFac)
{
    TMyDataSource* oDs = m_oDSEmpresa.get();
    if (!oDs || !oDs->IsConnected())
        return false;
    try {
        return oDs->scalar(QStringLiteral("SELECT CriterioCaja FROM Facturas WHERE Asiento = ? LIMIT 1"), {nAsientoFac})
                   .toInt()
            != 0;
    } catch (const vsql::SqlError&) {
        ShowError();
        return false;
    }
}

TContaServicios::TRegistro TContaServicios::GetCriterioCajaInfo(qint64 nClave, int nModo)
{
    const QString cColumna = nModo == 2 ? QStringLiteral("AsientoFac")
        : nModo == 3                    ? QStringLiteral("AsientoPag")
                                        : QStringLiteral("CriterioCajaID");
    return LeeRegistro(*this, m_oDSEmpresa.get(),
                       QStringLiteral("SELECT * FROM CriterioCaja WHERE %1 = ? ORDER BY CriterioCajaID LIMIT 1").arg(cColumna),
                       {nClave});
}

bool TContaServicios::DatasetCriterioCaja(std::shared_ptr<vsql::MemDataset>& oDs, qint64 nAsientoFac, bool lGrabar)
{
    VLM_TRACE;
    TMyDataSource* oCon = m_oDSEmpresa.get();
    if (!lGrabar) {
        if (!oCon || !oCon->IsConnected())
            return false;
        // A fixed structure, so the dialog can add rows to an empty list.
        static const QList<vsql::MemField> s_aCampos = {
            {QStringLiteral("CriterioCajaID"), 'N', 10, 0}, {QStringLiteral("AsientoFac"), 'N', 10, 0},
            {QStringLiteral("AsientoPag"), 'N', 10, 0},     {QStringLiteral("CodIvaID"), 'N', 10, 0},
            {QStringLiteral("FPagoID"), 'N', 10, 0},        {QStringLiteral("CuentaBancaria"), 'C', 34, 0},
            {QStringLiteral("ChequeBancario"), 'C', 30, 0}, {QStringLiteral("FecPago"), 'D', 10, 0},
            {QStringLiteral("BasePago"), 'N', 13, 2},       {QStringLiteral("IvaPago"), 'N', 13, 2},
            {QStringLiteral("IvaDes"), 'C', 60, 0},         {QStringLiteral("FpaDes"), 'C', 60, 0}};
        try {
            // Left joins: a payment whose VAT type or payment method was
            // removed since is still read (with an empty description), so the
            // save, which rewrites the invoice's rows, never loses it.
            const vsql::Dataset oRs = oCon->query(
                QStringLiteral("SELECT CC. *, TI.Nombre AS IvaDes, FP.Nombre AS FpaDes FROM CriterioCaja AS CC "
                               "LEFT JOIN TiposIva AS TI ON CC.CodIvaID = TI.Codigo "
                               "LEFT JOIN FormasDePago AS FP ON CC.FPagoID = FP.FPagoID "
                               "WHERE CC.AsientoFac = ? ORDER BY CC.CriterioCajaID"),
                {nAsientoFac});
            auto oMem = std::make_shared<vsql::MemDataset>(s_aCampos);
            oMem->reserve(oRs.rowCount());
            for (int r = 0; r < oRs.rowCount(); ++r) {
                QVariantList aFila;
                for (const vsql::MemField& f : s_aCampos)
                    aFila << oRs.value(r, f.cName);
                oMem->appendRow(aFila);
            }
            oDs = oMem;
            return true;
        } catch (const vsql::SqlError&) {
            return false;
        }
    }

    if (!oDs)
        return false;
    const vsql::MemDataset& oFilas = *oDs;
    const int nPag = oFilas.fieldIndex(QStringLiteral("AsientoPag")), nIva = oFilas.fieldIndex(QStringLiteral("CodIvaID")),
              nFPago = oFilas.fieldIndex(QStringLiteral("FPagoID")),
              nCuenta = oFilas.fieldIndex(QStringLiteral("CuentaBancaria")),
              nCheque = oFilas.fieldIndex(QStringLiteral("ChequeBancario")),
              nFecha = oFilas.fieldIndex(QStringLiteral("FecPago")), nBase = oFilas.fieldIndex(QStringLiteral("BasePago")),
              nCuota = oFilas.fieldIndex(QStringLiteral("IvaPago"));
    const auto campo = [](const QVariantList& a, int n) { return n < 0 ? QVariant() : a.value(n); };
    return escribeCallado(oCon, true, [&](TMyDataSource& ds) {
        ds.run(QStringLiteral("DELETE FROM CriterioCaja WHERE AsientoFac = ?"), {nAsientoFac});
        vsql::Statement st = ds.prepare(kInsertCriterioCaja, {});
        for (int r = 0; r < oFilas.recordCount(); ++r) {
            const QVariantList& a = oFilas.record(r);
            const QVariant uFecha = campo(a, nFecha);
            QVariant uFechaTexto;
            if (uFecha.typeId() == QMetaType::QDate)
                uFechaTexto = uFecha.toDate().isValid() ? QVariant(uFecha.toDate().toString(QStringLiteral("yyyy-MM-dd")))
                                                        : QVariant();
            else if (!uFecha.toString().isEmpty())
                uFechaTexto = uFecha.toString().left(10);
            st.bind(1, nAsientoFac);
            st.bind(2, campo(a, nPag).toLongLong());
            st.bind(3, campo(a, nIva));
            st.bind(4, campo(a, nFPago));
            st.bind(5, campo(a, nCuenta).toString());
            st.bind(6, campo(a, nCheque).toString());
            st.bind(7, uFechaTexto);
            st.bind(8, Importes::Redondea(campo(a, nBase).toDouble()));
            st.bind(9, Importes::Redondea(campo(a, nCuota).toDouble()));
            st.run();
            st.reset();
        }
    });
}
