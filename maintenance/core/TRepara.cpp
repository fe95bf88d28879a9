#include "maintenance/core/TRepara.h"

#include "services/Importes.h"
#include "services/TMyDataSource.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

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
    return {QStringLiteral("Control de apuntes contables huérfanos"), QStringLiteral("Control de diarios incompletos"),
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

bool TRepara::faltantes(const QString& cSql, const QString& cTexto)
{
    bool lOk = true;
    vsql::Statement st = m_oDs.prepare(cSql, {desde(), hasta()});
    while (st.next()) {
        log(cTexto + st.value(0).toString());
        lOk = false;
    }
    return lOk;
}

QString TRepara::sello()
{
    // data_version moves when another connection commits, total_changes()
    // when this one writes.
    return m_oDs.scalar(QStringLiteral("PRAGMA data_version")).toString() + QLatin1Char('/')
           + m_oDs.scalar(QStringLiteral("SELECT total_changes()")).toString();
}

const TRepara::TPasada& TRepara::pasada()
{
    const QString cSello = sello();
    if (!m_oPasada.cSello.isEmpty() && m_oPasada.cSello == cSello)
        return m_oPasada;
    m_oPasada = TPasada();
    // Entries by number; groups of account, journal and month by their key
    // bytes, looked up without making a string per line. Every line is
    // rounded to whole cents as the triggers that keep Saldos round it, and
    // the month comes from the date's text as they take it.
    struct TSuma {
        int nIndice = 0;
        int nLineas = 0;
        qint64 nDebe = 0, nHaber = 0;
    };
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view c) const noexcept { return std::hash<std::string_view>{}(c); }
    };
    std::unordered_map<std::string, TSuma, THash, std::equal_to<>> hSumas;
    hSumas.reserve(65536);
    QList<TTotalSaldo>& aTotales = m_oPasada.aTotales;
    QHash<qint64, TAsiento>& hAsientos = m_oPasada.hAsientos;
    std::string cClave;
    vsql::Statement st = m_oDs.prepare(
        QStringLiteral("SELECT Asiento, Cuenta, Diario, Fecha, Tipo, Importe FROM Apuntes WHERE Fecha BETWEEN ? AND ?"),
        {desde(), hasta()});
    while (st.next()) {
        int nCta = 0, nDia = 0, nFec = 0, nTipo = 0;
        const char* pCta = st.columnUtf8(1, &nCta);
        const char* pDia = st.columnUtf8(2, &nDia);
        const char* pFec = st.columnUtf8(3, &nFec);
        const char* pTipo = st.columnUtf8(4, &nTipo);
        const qint64 n = Importes::Centimos(st.columnDouble(5));
        const bool lDebe = nTipo > 0 && pTipo[0] == 'D';

        const qint64 nAsiento = st.columnInt64(0);
        auto itA = hAsientos.find(nAsiento);
        if (itA == hAsientos.end()) {
            itA = hAsientos.insert(nAsiento, TAsiento());
            itA->cFecha = QString::fromUtf8(pFec, nFec);
            itA->cDiario = QString::fromUtf8(pDia, nDia);
        }
        itA->nCentimos += lDebe ? n : -n;

        const QByteArray aFecha = QByteArray::fromRawData(pFec, nFec);
        const int nMes = aFecha.mid(5, 2).toInt();
        cClave.assign(pCta, static_cast<size_t>(nCta));
        cClave += '\x1f';
        cClave.append(pDia, static_cast<size_t>(nDia));
        cClave += '\x1f';
        cClave += static_cast<char>(nMes);
        auto it = hSumas.find(std::string_view(cClave));
        if (it == hSumas.end()) {
            it = hSumas.emplace(cClave, TSuma{static_cast<int>(aTotales.size())}).first;
            aTotales << TTotalSaldo{QString::fromUtf8(pCta, nCta), QString::fromUtf8(pDia, nDia), aFecha.left(4).toInt(),
                                    nMes, 0, 0};
        }
        ++it->second.nLineas;
        (lDebe ? it->second.nDebe : it->second.nHaber) += n;
    }
    QHash<QString, int> hLineas;
    for (const auto& [c, o] : hSumas) {
        TTotalSaldo& t = aTotales[o.nIndice];
        t.nDebe = Importes::DeCentimos(o.nDebe);
        t.nHaber = Importes::DeCentimos(o.nHaber);
        hLineas[t.cCuenta] += o.nLineas;
    }
    std::sort(aTotales.begin(), aTotales.end(), [](const TTotalSaldo& x, const TTotalSaldo& y) {
        return std::tie(x.cCuenta, x.cDiario, x.nMes) < std::tie(y.cCuenta, y.cDiario, y.nMes);
    });
    for (const TTotalSaldo& t : std::as_const(aTotales))
        if (m_oPasada.aCuentas.isEmpty() || m_oPasada.aCuentas.last().first != t.cCuenta)
            m_oPasada.aCuentas << qMakePair(t.cCuenta, hLineas.value(t.cCuenta));
    m_oPasada.cSello = cSello;
    return m_oPasada;
}

bool TRepara::CuentasHuerfanas()
{
    // Each account the year's lines use is looked up once, with the
    // column's own comparison; a missing one is told once per line.
    bool lOk = true;
    vsql::Statement st = m_oDs.prepare(QStringLiteral("SELECT 1 FROM Cuentas WHERE Codigo = ?"));
    for (const auto& [cCuenta, nLineas] : pasada().aCuentas) {
        st.reset();
        st.bind(1, cCuenta);
        if (st.next())
            continue;
        for (int i = 0; i < nLineas; ++i)
            log(QStringLiteral("No se encontró la cuenta auxiliar ") + cCuenta);
        lOk = false;
    }
    return lOk;
}

bool TRepara::DiariosIncompletos()
{
    const QHash<qint64, TAsiento>& hAsientos = pasada().hAsientos;
    QList<qint64> aDescuadrados;
    for (auto it = hAsientos.cbegin(); it != hAsientos.cend(); ++it)
        if (it->nCentimos != 0)
            aDescuadrados << it.key();
    std::sort(aDescuadrados.begin(), aDescuadrados.end());
    // Books carried over badly can hold a fault per entry: each day is
    // written once, not once per entry.
    QHash<QString, QString> hFechas;
    for (qint64 nAsiento : aDescuadrados) {
        const TAsiento& o = *hAsientos.constFind(nAsiento);
        auto itF = hFechas.constFind(o.cFecha);
        if (itF == hFechas.cend())
            itF = hFechas.insert(o.cFecha, QDate::fromString(o.cFecha.left(10), QStringLiteral("yyyy-MM-dd"))
                                               .toString(QStringLiteral("dd-MM-yyyy")));
        const QString& cFecha = *itF;
        log(QStringLiteral("Diario incompleto en fecha ") + cFecha + QStringLiteral(", diario: ") + o.cDiario
            + QStringLiteral(", asiento: ") + QString::number(nAsiento));
    }
    return aDescuadrados.isEmpty();
}

QList<TTotalSaldo> TRepara::TotalesDiario()
{
    return pasada().aTotales;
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
    return faltantes(QStringLiteral("SELECT f.Sujeto AS Sujeto, t.Nombre AS Nombre FROM Facturas f LEFT OUTER JOIN "
                                    "Terceros t ON f.sujeto = t.codigo WHERE f.Fecha BETWEEN ? AND ? AND t.codigo IS NULL"),
                     QStringLiteral("No se encontró la cuenta de tercero "));
}

bool TRepara::Reindex()
{
    // VACUUM cannot run inside a transaction; it would fail half-way through
    // somebody else's work, so it is not even tried then.
    if (m_oDs.inTransaction())
        return false;
    // The copy VACUUM makes is kept in memory: on big books writing it to a
    // temporary file, encrypted, takes longer than the compaction itself.
    m_oDs.tryRun(QStringLiteral("PRAGMA temp_store = MEMORY"));
    const bool lOk = m_oDs.tryRun(QStringLiteral("VACUUM"));
    m_oDs.tryRun(QStringLiteral("PRAGMA temp_store = DEFAULT"));
    return lOk;
}
