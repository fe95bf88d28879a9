#include "maintenance/core/TRepara.h"

#include "services/Importes.h"
#include "services/TMyDataSource.h"

#include <QHash>
#include <QSet>

namespace {

// Account, journal and month of a Saldos row or of a group of the journal.
QString clave(const QString& cCuenta, const QString& cDiario, int nMes)
{
    return cCuenta + QLatin1Char('\x1f') + cDiario + QLatin1Char('\x1f') + QString::number(nMes);
}

QString partes(const QString& cCuenta, const QString& cDiario, int nPeriodo, int nMes)
{
    return cCuenta + QStringLiteral(", diario: ") + cDiario + QStringLiteral(", periodo: ") + QString::number(nPeriodo)
           + QStringLiteral(", mes: ") + QString::number(nMes);
}

struct TFilaSaldo {
    QString cCuenta, cDiario;
    int nMes = 0;
    double nDebe = 0, nHaber = 0;
    int nFilas = 0;
    bool lVista = false;
};

}  // namespace

QString TRepara::desde() const
{
    return QStringLiteral("%1-01-01").arg(m_nPeriodo, 4, 10, QLatin1Char('0'));
}

QString TRepara::hasta() const
{
    return QStringLiteral("%1-12-31").arg(m_nPeriodo, 4, 10, QLatin1Char('0'));
}

QStringList TRepara::Pasos()
{
    return {QStringLiteral("Control de apuntes contables huerfanos"), QStringLiteral("Control de diarios incompletos"),
            QStringLiteral("Control de saldos en cuentas de agrupación"),
            QStringLiteral("Control de existencia de terceros"),
            QStringLiteral("Indexación y compactación de la base de datos")};
}

bool TRepara::Paso(int nPaso)
{
    switch (nPaso) {
    case 0: return CuentasHuerfanas();
    case 1: return DiariosIncompletos();
    case 2: return ControlSaldos();
    case 3: return ControlTerceros();
    case 4: return Reindex();
    default: return false;
    }
}

bool TRepara::CuentasHuerfanas()
{
    bool lOk = true;
    vsql::Statement st = m_oDs.prepare(
        QStringLiteral("SELECT A.CUENTA, C.NOMBRE AS NOMBRE FROM Apuntes AS A LEFT OUTER JOIN Cuentas AS C "
                       "ON A.CUENTA = C.CODIGO WHERE A.FECHA BETWEEN ? AND ? AND C.CODIGO IS NULL"),
        {desde(), hasta()});
    while (st.next()) {
        log(QStringLiteral("No se encontró la cuenta auxiliar ") + st.value(0).toString());
        lOk = false;
    }
    return lOk;
}

bool TRepara::DiariosIncompletos()
{
    bool lOk = true;
    vsql::Statement st = m_oDs.prepare(
        QStringLiteral("SELECT Asiento, Fecha, Diario, SUM( CASE WHEN Tipo = 'D'  THEN Importe ELSE -Importe END ) "
                       "as Importe FROM Apuntes WHERE Fecha BETWEEN ? AND ? GROUP BY Asiento ORDER BY Asiento"),
        {desde(), hasta()});
    while (st.next()) {
        if (Importes::EsCero(st.columnDouble(3)))
            continue;
        const QString cFecha = QDate::fromString(st.value(1).toString().left(10), QStringLiteral("yyyy-MM-dd"))
                                   .toString(QStringLiteral("dd-MM-yyyy"));
        log(QStringLiteral("Diario incompleto en fecha ") + cFecha + QStringLiteral(", diario: ")
            + st.value(2).toString() + QStringLiteral(", asiento: ") + st.value(0).toString());
        lOk = false;
    }
    return lOk;
}

QList<TTotalSaldo> TRepara::TotalesDiario()
{
    // The date parts come from the text, as the triggers that keep Saldos
    // take them: both sides group the same lines the same way.
    QList<TTotalSaldo> a;
    vsql::Statement st = m_oDs.prepare(
        QStringLiteral("SELECT Cuenta, Diario, CAST(substr(Fecha, 1, 4) AS INTEGER) AS Periodo, "
                       "CAST(substr(Fecha, 6, 2) AS INTEGER) AS Mes, "
                       "SUM( CASE WHEN Tipo = 'D' THEN Importe ELSE 0 END ) AS Debe, "
                       "SUM( CASE WHEN Tipo = 'D' THEN 0 ELSE Importe END ) AS Haber FROM Apuntes "
                       "WHERE Fecha BETWEEN ? AND ? GROUP BY Cuenta, Diario, Periodo, Mes ORDER BY Cuenta"),
        {desde(), hasta()});
    while (st.next()) {
        TTotalSaldo o;
        o.cCuenta = st.value(0).toString();
        o.cDiario = st.value(1).toString();
        o.nPeriodo = static_cast<int>(st.columnInt64(2));
        o.nMes = static_cast<int>(st.columnInt64(3));
        o.nDebe = Importes::Redondea(st.columnDouble(4));
        o.nHaber = Importes::Redondea(st.columnDouble(5));
        a << o;
    }
    return a;
}

bool TRepara::ControlSaldos()
{
    const QList<TTotalSaldo> aTotales = TotalesDiario();
    // The stored rows of the year, read once: a lookup per group would cost
    // a query per account and month on big books.
    QHash<QString, TFilaSaldo> hSaldos;
    {
        vsql::Statement st = m_oDs.prepare(
            QStringLiteral("SELECT Cuenta, Diario, Mes, Debe, Haber FROM Saldos WHERE Periodo = ?"), {m_nPeriodo});
        while (st.next()) {
            const QString cCuenta = st.value(0).toString(), cDiario = st.value(1).toString();
            const int nMes = static_cast<int>(st.columnInt64(2));
            TFilaSaldo& o = hSaldos[clave(cCuenta, cDiario, nMes)];
            o.cCuenta = cCuenta;
            o.cDiario = cDiario;
            o.nMes = nMes;
            o.nDebe = st.columnDouble(3);
            o.nHaber = st.columnDouble(4);
            ++o.nFilas;
        }
    }
    bool lFallo = false;
    for (const TTotalSaldo& t : aTotales) {
        const auto it = hSaldos.find(clave(t.cCuenta, t.cDiario, t.nMes));
        const QString cPartes = partes(t.cCuenta, t.cDiario, t.nPeriodo, t.nMes);
        if (it == hSaldos.end()) {
            log(QStringLiteral("No se encontró saldo para cuenta ") + cPartes);
            lFallo = true;
            continue;
        }
        it->lVista = true;
        if (it->nFilas > 1) {
            log(QStringLiteral("Demasiadas entradas en saldo para cuenta ") + cPartes);
            lFallo = true;
            continue;
        }
        const auto compara = [&](const char* cLado, double nReal, double nSaldo) {
            if (Importes::Iguales(nReal, nSaldo))
                return;
            log(QStringLiteral("Error en saldo %1 cuenta ").arg(QLatin1String(cLado)) + cPartes
                + QStringLiteral(", real: ") + Importes::Formato(nReal) + QStringLiteral(" saldo: ")
                + Importes::Formato(Importes::Redondea(nSaldo)));
            lFallo = true;
        };
        compara("debe", t.nDebe, it->nDebe);
        compara("haber", t.nHaber, it->nHaber);
    }
    // A row of a month without lines would otherwise pass unseen and put a
    // wrong balance into every listing.
    for (const TFilaSaldo& o : std::as_const(hSaldos)) {
        if (o.lVista)
            continue;
        log(QStringLiteral("Saldo sin apuntes para cuenta ") + partes(o.cCuenta, o.cDiario, m_nPeriodo, o.nMes));
        lFallo = true;
    }
    if (lFallo || lForzar) {
        if (RegeneraSaldos(aTotales, m_nPeriodo))
            log(QStringLiteral("Se han regenerado completamente los saldos de todas las cuentas con éxito."));
        else
            log(QStringLiteral("Se intento regenerar los saldos de las cuentas pero no fue posible. "));
    }
    return !lFallo;
}

bool TRepara::RegeneraSaldos(const QList<TTotalSaldo>& aTotales, int nPeriodo)
{
    try {
        vsql::Transaction oTrans(m_oDs);
        m_oDs.run(QStringLiteral("DELETE FROM Saldos WHERE Periodo = ?"), {nPeriodo});
        vsql::Statement st = m_oDs.prepare(QStringLiteral(
            "INSERT INTO Saldos( Cuenta, Periodo, Mes, Diario, Debe, Haber ) VALUES ( ?, ?, ?, ?, ?, ? )"));
        for (const TTotalSaldo& t : aTotales) {
            if (t.nPeriodo != nPeriodo)
                continue;
            st.reset();
            st.bind(1, t.cCuenta).bind(2, t.nPeriodo).bind(3, t.nMes).bind(4, t.cDiario).bind(5, t.nDebe).bind(6, t.nHaber);
            st.run();
        }
        oTrans.commit();
        return true;
    } catch (const vsql::SqlError& e) {
        m_oDs.RecordError(e.message(), QStringLiteral("INSERT INTO Saldos"), e.code());
        return false;
    }
}

bool TRepara::ControlTerceros()
{
    bool lOk = true;
    vsql::Statement st = m_oDs.prepare(
        QStringLiteral("SELECT f.Sujeto AS Sujeto, t.Nombre AS Nombre FROM Facturas f LEFT OUTER JOIN Terceros t "
                       "ON f.sujeto = t.codigo WHERE f.Fecha BETWEEN ? AND ? AND t.codigo IS NULL"),
        {desde(), hasta()});
    while (st.next()) {
        log(QStringLiteral("No se encontró la cuenta de tercero ") + st.value(0).toString());
        lOk = false;
    }
    return lOk;
}

bool TRepara::Reindex()
{
    // VACUUM cannot run inside a transaction; it would fail half-way through
    // somebody else's work, so it is not even tried then.
    if (m_oDs.inTransaction())
        return false;
    return m_oDs.tryRun(QStringLiteral("VACUUM"));
}
