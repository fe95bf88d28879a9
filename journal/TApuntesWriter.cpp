#include "journal/TApuntesWriter.h"
#include "platform/sql/SqlDatabase.h"
#include "services/Importes.h"
#include "services/TMyDataSource.h"
#include "services/TGrabacionMasiva.h"
#include <QHash>

namespace {

const QString kInsertApunte = QStringLiteral(
    "INSERT INTO Apuntes(ASIENTO, DIARIO, FECHA, CUENTA, CONCEPTO, TIPO, IMPORTE, IVA, RETENCION, PUNTEO, "
    "ETIQUETAS, USERNAME, FPAGOID, FECVENCIM, FECPAGO, CRITERIOCAJA, TERCEROID, ESTADOID, REMESAID, RETENIDO, "
    "NOTA, COLOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

const QString kInsertEtiqueta = QStringLiteral("INSERT INTO ApuntesEtiquetas(ASIENTO, ETIQUETA) VALUES (?, ?)");

// Bill fields of a stored line, carried to the line that replaces it.
struct TCamposEfecto {
    QVariant uEstadoID;
    QVariant uRemesaID;
    QVariant uRetenido;
};

// Runs a prepared statement, recording a failure on the connection (the
// error report reads the last one) before it travels on to the caller.
void ejecuta(TMyDataSource& oDs, vsql::Statement& st, const QString& cSql)
{
    try {
        st.run();
        st.reset();
    } catch (const vsql::SqlError& e) {
        oDs.RecordError(e.message(), cSql, e.code());
        throw;
    }
}

void insertaEtiquetas(TMyDataSource& oDs, qint64 nAsiento, const QStringList& aEtiquet)
{
    if (aEtiquet.isEmpty())
        return;
    vsql::Statement st = oDs.prepare(kInsertEtiqueta, {});
    for (const QString& cEtiqueta : aEtiquet) {
        st.bind(1, nAsiento);
        st.bind(2, cEtiqueta);
        ejecuta(oDs, st, kInsertEtiqueta);
    }
}

} // namespace

void TApuntesWriter::Escribe(const TApuntesCabecera& oCab, const QStringList& aEtiquet, QList<TApunteFila>& aFilas,
                             bool lReescribir)
{
    QVariant uColor;
    QVariant uNota = 0;
    QHash<qint64, TCamposEfecto> hEfectos;
    if (lReescribir) {
        const QList<QVariantList> aViejas = m_oDs.queryArray(
            QStringLiteral("SELECT ID, ESTADOID, REMESAID, RETENIDO, COLOR, NOTA FROM Apuntes WHERE Asiento = ? ORDER BY ID"),
            {oCab.nAsiento});
        for (const QVariantList& a : aViejas) {
            hEfectos.insert(a.value(0).toLongLong(), TCamposEfecto{a.value(1), a.value(2), a.value(3)});
            // Colour and note belong to the whole entry; the first line that has them speaks for it.
            if (uColor.isNull() && !a.value(4).isNull())
                uColor = a.value(4);
            if (a.value(5).toInt() != 0)
                uNota = 1;
        }
        m_oDs.run(QStringLiteral("DELETE FROM Apuntes WHERE Asiento = ?"), {oCab.nAsiento});
        m_oDs.run(QStringLiteral("DELETE FROM ApuntesEtiquetas WHERE Asiento = ?"), {oCab.nAsiento});
    }

    insertaEtiquetas(m_oDs, oCab.nAsiento, aEtiquet);

    if (aFilas.isEmpty())
        return;
    // A batch keeps the insert prepared for all its entries.
    vsql::Statement stPropia;
    TGrabacionMasiva* oLote = TGrabacionMasiva::Actual(&m_oDs);
    if (!oLote)
        stPropia = m_oDs.prepare(kInsertApunte, {});
    vsql::Statement& st = oLote ? oLote->Sentencia(kInsertApunte) : stPropia;
    // The values shared by every line are bound once; the lines' own are
    // bound by type (a batch writes millions of them).
    auto numeroONulo = [&st](int nIndex, qint64 n) {
        if (n)
            st.bindInt64(nIndex, n);
        else
            st.bindNull(nIndex);
    };
    st.bindInt64(1, oCab.nAsiento);
    st.bindText(2, oCab.cDiario);
    st.bindDate(3, oCab.dFecha);
    st.bindInt64(8, oCab.lIva ? 1 : 0);
    st.bindInt64(9, oCab.lRetencion ? 1 : 0);
    st.bindInt64(11, aEtiquet.size());
    st.bindText(12, oCab.cUserName);
    st.bindInt64(16, oCab.lCriterioCaja ? 1 : 0);
    st.bind(21, uNota);
    st.bind(22, uColor);
    for (TApunteFila& f : aFilas) {
        st.bindText(4, f.cCuenta);
        st.bindText(5, f.cConcepto);
        st.bindText(6, f.cTipo);
        st.bindDouble(7, Importes::Redondea(f.nImporte));
        st.bindInt64(10, f.lPunteo ? 1 : 0);
        numeroONulo(13, f.nFPagoID);
        st.bindDate(14, f.dFecVencim);
        st.bindDate(15, f.dFecPago);
        numeroONulo(17, f.nTerceroID);
        const auto it = f.nIdAnterior ? hEfectos.constFind(f.nIdAnterior) : hEfectos.constEnd();
        if (it != hEfectos.constEnd()) {
            st.bind(18, it->uEstadoID);
            st.bind(19, it->uRemesaID);
            st.bind(20, it->uRetenido);
        } else {
            st.bindInt64(18, 0);
            st.bindNull(19);
            st.bindInt64(20, 0);
        }
        ejecuta(m_oDs, st, kInsertApunte);
        f.nId = m_oDs.lastInsertId();
        f.nIdAnterior = f.nId;
        // A line's number is a field of 10 digits wherever the books go:
        // past its last one the entry is refused whole, as any failing line.
        if (f.nId > 9999999999LL) {
            const QString cAgotado = QStringLiteral("No quedan números de línea de asiento: el último que admite la empresa "
                                                    "es el 9.999.999.999.");
            m_oDs.RecordError(cAgotado, kInsertApunte, 0);
            throw vsql::SqlError(cAgotado);
        }
    }
}

void TApuntesWriter::EscribeEtiquetas(qint64 nAsiento, const QStringList& aEtiquet)
{
    m_oDs.run(QStringLiteral("DELETE FROM ApuntesEtiquetas WHERE Asiento = ?"), {nAsiento});
    insertaEtiquetas(m_oDs, nAsiento, aEtiquet);
    m_oDs.run(QStringLiteral("UPDATE Apuntes SET Etiquetas = ? WHERE Asiento = ?"),
              {static_cast<int>(aEtiquet.size()), nAsiento});
}

void TApuntesWriter::EmparejaAnteriores(TMyDataSource& oDs, qint64 nAsiento, QList<TApunteFila>& aFilas)
{
    struct TVieja {
        qint64 nId;
        QString cCuenta;
        QString cTipo;
        qint64 nCentimos;
        QString cVencim;
        bool lUsada = false;
    };
    QList<TVieja> aViejas;
    for (const QVariantList& a : oDs.queryArray(
             QStringLiteral("SELECT ID, CUENTA, TIPO, IMPORTE, FECVENCIM FROM Apuntes WHERE Asiento = ? ORDER BY ID"),
             {nAsiento}))
        aViejas.append(TVieja{a.value(0).toLongLong(), a.value(1).toString(), a.value(2).toString(),
                              Importes::Centimos(a.value(3).toDouble()), a.value(4).toString().left(10)});
    for (TApunteFila& f : aFilas) {
        if (f.nIdAnterior)
            continue;
        const qint64 nCent = Importes::Centimos(f.nImporte);
        const QString cVencim = f.dFecVencim.isValid() ? f.dFecVencim.toString(QStringLiteral("yyyy-MM-dd")) : QString();
        for (TVieja& v : aViejas) {
            if (!v.lUsada && v.cCuenta == f.cCuenta && v.cTipo == f.cTipo && v.nCentimos == nCent && v.cVencim == cVencim) {
                v.lUsada = true;
                f.nIdAnterior = v.nId;
                break;
            }
        }
    }
}
