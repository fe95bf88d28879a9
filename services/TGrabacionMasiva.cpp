#include "services/TGrabacionMasiva.h"
#include "services/Importes.h"
#include "services/TMyDataSource.h"
#include "services/TContaServicios.h"
#include "platform/sql/SqlDatabase.h"
#include <sqlcipher/sqlite3.h>
#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

TGrabacionMasiva* g_pActual = nullptr;

// The page cache while the batch runs: the indexes the lines go into
// (above all the ledger's wide one) stay in memory instead of being read,
// decrypted, encrypted and written again for every few lines. At least
// 256 MiB; for a bigger batch the file as it is plus what its lines will
// add (a journal line takes about 225 bytes with its indexes, so 320 leaves
// room for longer texts), up to 1 GiB.
constexpr qint64 kCacheMinima = 256LL << 20;
constexpr qint64 kCacheMaxima = 1024LL << 20;
constexpr qint64 kBytesPorLinea = 320;

qint64 cacheLote(TMyDataSource& oDs, qint64 nLineasPrevistas)
{
    const qint64 nFichero = oDs.scalar(QStringLiteral("PRAGMA page_count")).toLongLong() *
                            oDs.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    return std::clamp(nFichero + nLineasPrevistas * kBytesPorLinea, kCacheMinima, kCacheMaxima);
}

const QString kDisparador = QStringLiteral("TR_Apuntes_Insert");
// The connection's own note of the years the batch touched, and its triggers.
const QString kTocados = QStringLiteral("LotePeriodosTocados");
const char* const kNotaTocados[] = {
    "CREATE TEMP TABLE IF NOT EXISTS LotePeriodosTocados (Periodo INTEGER PRIMARY KEY)",
    "DELETE FROM temp.LotePeriodosTocados",
    "CREATE TEMP TRIGGER LotePeriodosTocados_I AFTER INSERT ON main.Apuntes BEGIN "
    "INSERT OR IGNORE INTO LotePeriodosTocados VALUES (CAST(substr(NEW.Fecha, 1, 4) AS INTEGER)); END",
    "CREATE TEMP TRIGGER LotePeriodosTocados_D AFTER DELETE ON main.Apuntes BEGIN "
    "INSERT OR IGNORE INTO LotePeriodosTocados VALUES (CAST(substr(OLD.Fecha, 1, 4) AS INTEGER)); END",
    "CREATE TEMP TRIGGER LotePeriodosTocados_U AFTER UPDATE OF Cuenta, Fecha, Diario, Tipo, Importe ON main.Apuntes BEGIN "
    "INSERT OR IGNORE INTO LotePeriodosTocados VALUES (CAST(substr(OLD.Fecha, 1, 4) AS INTEGER)); "
    "INSERT OR IGNORE INTO LotePeriodosTocados VALUES (CAST(substr(NEW.Fecha, 1, 4) AS INTEGER)); END"};
const char* const kQuitaTocados[] = {"DROP TRIGGER IF EXISTS temp.LotePeriodosTocados_I",
                                     "DROP TRIGGER IF EXISTS temp.LotePeriodosTocados_D",
                                     "DROP TRIGGER IF EXISTS temp.LotePeriodosTocados_U",
                                     "DROP TABLE IF EXISTS temp.LotePeriodosTocados"};

// A database error as the user reads it: another program writing the
// company is said in Spanish, the engine's own text is kept otherwise.
QString textoError(const vsql::SqlError& e)
{
    const int n = e.code() & 0xFF;
    if (n == SQLITE_BUSY || n == SQLITE_LOCKED)
        return TContaServicios::TextoErrorBaseDatos(n);
    return e.message();
}

} // namespace

TGrabacionMasiva* TGrabacionMasiva::Actual(const TMyDataSource* oDs)
{
    if (!g_pActual || !g_pActual->lActiva || (oDs && oDs != &g_pActual->m_oDs))
        return nullptr;
    return g_pActual;
}

TGrabacionMasiva::TGrabacionMasiva(TMyDataSource& oDs, qint64 nLineasPrevistas, Saldos nSaldos) : m_oDs(oDs)
{
    if (g_pActual) {
        cError = QStringLiteral("Ya hay otra grabación masiva en curso");
        return;
    }
    if (!oDs.IsConnected()) {
        cError = QStringLiteral("No hay ninguna empresa abierta");
        return;
    }
    if (oDs.inTransaction()) {
        cError = QStringLiteral("La grabación masiva no puede empezar dentro de otra transacción");
        return;
    }
    m_dHoy = QDate::currentDate();
    m_lRegenera = nSaldos == Saldos::Regenera || (nSaldos == Saldos::Automatico && nLineasPrevistas >= kLineasSinDisparador);
    try {
        m_nCacheAnterior = oDs.scalar(QStringLiteral("PRAGMA cache_size")).toInt();
        // A negative size is in KiB.
        oDs.run(QStringLiteral("PRAGMA cache_size = %1").arg(-(cacheLote(oDs, nLineasPrevistas) >> 10)));
        // The write lock now, waiting for another program's write within the
        // busy timeout, rather than at the first line with work already done.
        oDs.run(QStringLiteral("BEGIN IMMEDIATE"));
        lActiva = true;
        g_pActual = this;
        for (const char* c : kNotaTocados)
            oDs.run(QString::fromLatin1(c));
        if (m_lRegenera) {
            m_cDisparador = oDs.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                                       {kDisparador})
                                .toString();
            if (!m_cDisparador.isEmpty())
                oDs.run(QStringLiteral("DROP TRIGGER ") + kDisparador);
        }
    } catch (const vsql::SqlError& e) {
        cError = textoError(e);
        deshaz();
    }
}

TGrabacionMasiva::~TGrabacionMasiva()
{
    deshaz();
}

void TGrabacionMasiva::deshaz()
{
    m_hSentencias.clear();
    if (lActiva)
        m_oDs.Rollback();
    lActiva = false;
    if (g_pActual == this)
        g_pActual = nullptr;
    if (m_nCacheAnterior != 0)
        m_oDs.tryRun(QStringLiteral("PRAGMA cache_size = %1").arg(m_nCacheAnterior));
    m_nCacheAnterior = 0;
}

void TGrabacionMasiva::EmpiezaUnidad()
{
    m_lEnUnidad = true;
    ++m_nUnidades;
    m_hContadoresUnidad = m_hContadores;
    m_nCambiosUnidad = sqlite3_total_changes(m_oDs.handle());
}

void TGrabacionMasiva::TerminaUnidad(bool lOk)
{
    if (!m_lEnUnidad)
        return;
    m_lEnUnidad = false;
    if (lOk) {
        ++m_nUnidadesBien;
        return;
    }
    if (sqlite3_total_changes(m_oDs.handle()) == m_nCambiosUnidad) {
        // Refused before writing: only the numbers it took go back.
        m_hContadores = m_hContadoresUnidad;
        return;
    }
    m_lRoto = true;
    if (cError.isEmpty())
        cError = QStringLiteral("Una grabación falló a medias; no se guarda nada");
}

void TGrabacionMasiva::Rompe(const QString& cMotivo)
{
    m_lRoto = true;
    if (cError.isEmpty())
        cError = cMotivo;
}

qint64 TGrabacionMasiva::SiguienteAsiento(const QString& cColumna, int nPaso, qint64 nLimite)
{
    auto it = m_hContadores.find(cColumna);
    if (it == m_hContadores.end()) {
        // The column is one of the services' own counters, never outside text.
        const QVariant u = m_oDs.scalar(QStringLiteral("SELECT ifnull(%1, 0) FROM Config LIMIT 1").arg(cColumna));
        if (!u.isValid())
            throw vsql::SqlError(QStringLiteral("La empresa no tiene fila de configuración"));
        it = m_hContadores.insert(cColumna, u.toLongLong());
    }
    // Past the last number the counter may reach nothing is handed out,
    // and the counter stays where it was.
    if (nPaso > 0 ? *it + nPaso > nLimite : *it + nPaso < nLimite)
        return 0;
    *it += nPaso;
    return *it;
}

bool TGrabacionMasiva::ExisteCuenta(const QString& cCodigo)
{
    if (!m_lCuentasLeidas) {
        vsql::Statement st = m_oDs.prepare(QStringLiteral("SELECT Codigo FROM Cuentas"));
        while (st.next())
            m_aCuentas.insert(st.value(0).toString());
        m_lCuentasLeidas = true;
    }
    return m_aCuentas.contains(cCodigo);
}

void TGrabacionMasiva::CuentaCreada(const QString& cCodigo)
{
    if (m_lCuentasLeidas)
        m_aCuentas.insert(cCodigo);
}

vsql::Statement& TGrabacionMasiva::Sentencia(const QString& cSql)
{
    auto it = m_hSentencias.find(cSql);
    if (it == m_hSentencias.end())
        it = m_hSentencias.insert(cSql, std::make_shared<vsql::Statement>(m_oDs.prepare(cSql)));
    return **it;
}

namespace {

// One group of Saldos: account, month and journal, with its sums in cents.
struct TGrupo {
    QVariant uCuenta;
    qint64 nMes = 0;
    QVariant uDiario;
    qint64 nDebe = 0, nHaber = 0;
    bool lDebe = false, lHaber = false;
};
using TGrupos = std::unordered_map<std::string, TGrupo>;

// The key of a group: the texts of account and journal (a NULL apart from
// any text) and the month, as bytes.
void claveTexto(std::string& cClave, const vsql::Statement& st, int nCol)
{
    int nLen = 0;
    const char* p = st.columnKind(nCol) == vsql::Statement::KindNull ? nullptr : st.columnUtf8(nCol, &nLen);
    cClave.push_back(p ? 'T' : 'N');
    cClave.append(reinterpret_cast<const char*>(&nLen), sizeof nLen);
    cClave.append(p ? p : "", size_t(nLen));
}

void claveMes(std::string& cClave, qint64 nMes)
{
    cClave.append(reinterpret_cast<const char*>(&nMes), sizeof nMes);
}

// The lines of one year added up, each in whole cents as the trigger keeps
// them, rather than with GROUP BY: the database would first sort every
// line of the year, and a year has few accounts, months and journals.
// NULLs behave as the database's own sum: a text NULL is a group of its
// own, and a sum with no amount at all is NULL.
TGrupos sumaPeriodo(TMyDataSource& oDs, int nPeriodo)
{
    TGrupos hGrupos;
    vsql::Statement st = oDs.prepare(
        QStringLiteral("SELECT Cuenta, CAST(substr(Fecha, 6, 2) AS INTEGER), Diario, "
                       "CASE WHEN Tipo = 'D' THEN CAST(round(Importe * 100) AS INTEGER) ELSE 0 END, "
                       "CASE WHEN Tipo = 'D' THEN 0 ELSE CAST(round(Importe * 100) AS INTEGER) END "
                       "FROM Apuntes WHERE Fecha >= ? AND Fecha < ?"),
        {QString::number(nPeriodo), QString::number(nPeriodo + 1)});
    std::string cClave;
    while (st.next()) {
        cClave.clear();
        claveTexto(cClave, st, 0);
        claveTexto(cClave, st, 2);
        const qint64 nMes = st.columnInt64(1);
        claveMes(cClave, nMes);
        auto it = hGrupos.find(cClave);
        if (it == hGrupos.end()) {
            TGrupo g;
            g.uCuenta = st.value(0);
            g.nMes = nMes;
            g.uDiario = st.value(2);
            it = hGrupos.emplace(cClave, std::move(g)).first;
        }
        TGrupo& g = it->second;
        if (st.columnKind(3) != vsql::Statement::KindNull) {
            g.nDebe += st.columnInt64(3);
            g.lDebe = true;
        }
        if (st.columnKind(4) != vsql::Statement::KindNull) {
            g.nHaber += st.columnInt64(4);
            g.lHaber = true;
        }
    }
    return hGrupos;
}

} // namespace

void TGrabacionMasiva::RegeneraSaldosPeriodo(TMyDataSource& oDs, int nPeriodo)
{
    const TGrupos hGrupos = sumaPeriodo(oDs, nPeriodo);
    oDs.run(QStringLiteral("DELETE FROM Saldos WHERE Periodo = ?"), {nPeriodo});
    vsql::Statement st = oDs.prepare(
        QStringLiteral("INSERT INTO Saldos (Cuenta, Periodo, Mes, Diario, Debe, Haber) VALUES (?, ?, ?, ?, ?, ?)"), {});
    for (const auto& [cClave, g] : hGrupos) {
        st.bind(1, g.uCuenta);
        st.bindInt64(2, nPeriodo);
        st.bindInt64(3, g.nMes);
        st.bind(4, g.uDiario);
        if (g.lDebe)
            st.bindDouble(5, Importes::DeCentimos(g.nDebe));
        else
            st.bindNull(5);
        if (g.lHaber)
            st.bindDouble(6, Importes::DeCentimos(g.nHaber));
        else
            st.bindNull(6);
        st.run();
        st.reset();
    }
}

bool TGrabacionMasiva::SaldosCuadran(TMyDataSource& oDs, int nPeriodo, QString* pCuenta)
{
    TGrupos hGrupos = sumaPeriodo(oDs, nPeriodo);
    auto difiere = [&](const QVariant& uCuenta) {
        if (pCuenta)
            *pCuenta = uCuenta.toString();
        return false;
    };
    vsql::Statement st = oDs.prepare(
        QStringLiteral("SELECT Cuenta, Mes, Diario, CAST(round(ifnull(Debe, 0) * 100) AS INTEGER), "
                       "CAST(round(ifnull(Haber, 0) * 100) AS INTEGER) FROM Saldos WHERE Periodo = ?"),
        {nPeriodo});
    std::string cClave;
    while (st.next()) {
        cClave.clear();
        claveTexto(cClave, st, 0);
        claveTexto(cClave, st, 2);
        claveMes(cClave, st.columnInt64(1));
        const qint64 nDebe = st.columnInt64(3), nHaber = st.columnInt64(4);
        auto it = hGrupos.find(cClave);
        if (it == hGrupos.end()) {
            if (nDebe != 0 || nHaber != 0)
                return difiere(st.value(0));
            continue;
        }
        if (it->second.nDebe != nDebe || it->second.nHaber != nHaber)
            return difiere(st.value(0));
        hGrupos.erase(it);
    }
    for (const auto& [cClave, g] : hGrupos)
        if (g.nDebe != 0 || g.nHaber != 0)
            return difiere(g.uCuenta);
    return true;
}

QList<int> TGrabacionMasiva::PeriodosTocados()
{
    QList<int> aPeriodos;
    vsql::Statement st = m_oDs.prepare(QStringLiteral("SELECT Periodo FROM temp.") + kTocados + QStringLiteral(" ORDER BY 1"));
    while (st.next())
        aPeriodos << st.value(0).toInt();
    return aPeriodos;
}

bool TGrabacionMasiva::Confirma()
{
    if (!lActiva)
        return false;
    try {
        if (m_lRoto)
            throw vsql::SqlError(cError);
        // Every save refused: nothing of the batch is in the books, which
        // is no success to report.
        if (m_nUnidades > 0 && m_nUnidadesBien == 0)
            throw vsql::SqlError(QStringLiteral("No se pudo grabar ninguna de las %1 operaciones del lote; no se ha guardado nada")
                                     .arg(m_nUnidades));
        m_hSentencias.clear();
        for (auto it = m_hContadores.cbegin(); it != m_hContadores.cend(); ++it)
            m_oDs.run(QStringLiteral("UPDATE Config SET %1 = ?").arg(it.key()), {it.value()});
        const QList<int> aPeriodos = PeriodosTocados();
        for (const char* c : kQuitaTocados)
            m_oDs.run(QString::fromLatin1(c));
        if (m_lRegenera) {
            // Added up again: each year is by construction the sum of its lines.
            for (int n : aPeriodos)
                RegeneraSaldosPeriodo(m_oDs, n);
            if (!m_cDisparador.isEmpty())
                m_oDs.run(m_cDisparador);
        } else {
            // Kept by the triggers: proved before anything is kept.
            for (int n : aPeriodos) {
                QString cCuenta;
                if (!SaldosCuadran(m_oDs, n, &cCuenta))
                    throw vsql::SqlError(QStringLiteral("Los saldos del ejercicio %1 no coinciden con sus apuntes (cuenta %2); "
                                                        "no se ha guardado nada. La verificación y reparación de datos "
                                                        "los regenera")
                                             .arg(n)
                                             .arg(cCuenta));
            }
        }
        m_oDs.Commit();
        lActiva = false;
    } catch (const vsql::SqlError& e) {
        cError = textoError(e);
    }
    deshaz();
    return cError.isEmpty();
}
