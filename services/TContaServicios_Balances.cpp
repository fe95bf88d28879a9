// Trial balances from the monthly balances table Saldos (never from the
// journal lines), and the account searches of the ledger and the assisted
// reconciliation.
#include "services/TContaServicios.h"
#include "services/TContaDatasets.h"
#include "platform/sql/SqlDatabase.h"
#include <QMap>

using namespace ContaDatasets;

namespace {

// Builds trial balances by summing the monthly Saldos table in whole cents, naming rows from
// Cuentas or, once grouped, from CtasAgrup; it also finds the neighbouring account with journal
// lines and the unmatched lines of open accounts that fit an amount. Each balance sums into a QMap
// keyed by account or group code, which balanceDesde turns into a MemDataset already ordered by
// code. BalSumas and BalMovPeriodo pass account-level rows through agrupa, which cuts each code to
// the requested number of digits. Every read runs inside Lectura, and when it reports false the
// balance methods return null.
const QString kAgrupacionNoDefinida = QStringLiteral("Cuenta de agrupación no definida");

// Running totals of one account or group, kept in cents so repeated additions stay exact; nSdoAnt
// holds the year-before balance as debit minus credit.
struct TSumas {
    QString cNombre;
    qint64 nDebe = 0;
    qint64 nHaber = 0;
    qint64 nSdoAnt = 0;
};

// The Saldos filters shared by the year and the year before. Every value
// is bound: the account bounds come from what the user typed.
QString filtrosSaldos(bool lSinRegCierre, const QString& cCtaDesde, const QString& cCtaHasta, QVariantList& aArgs,
                      bool lConCierre = true)
{
    QString cSql;
    // The regularisation and closing journals ('R', 'C') are both left out when lSinRegCierre is
    // set, so lConCierre only matters when it is not.
    if (lSinRegCierre)
        cSql += QStringLiteral(" AND S.Diario <> 'R' AND S.Diario <> 'C'");
    else if (!lConCierre)
        cSql += QStringLiteral(" AND S.Diario <> 'C'");
    // Bounds are trimmed and pushed onto aArgs in placeholder order, so the caller must already
    // have pushed the values of every earlier placeholder; an empty bound leaves that side open.
    if (!cCtaDesde.trimmed().isEmpty()) {
        cSql += QStringLiteral(" AND S.Cuenta >= ?");
        aArgs << cCtaDesde.trimmed();
    }
    if (!cCtaHasta.trimmed().isEmpty()) {
        cSql += QStringLiteral(" AND S.Cuenta <= ?");
        aArgs << cCtaHasta.trimmed();
    }
    return cSql;
}

// Turns totals in cents into rows of code, name, debit, credit and previous balance in euros; QMap
// iterates by key, so rows come out ordered by code.
std::shared_ptr<vsql::MemDataset> balanceDesde(const QMap<QString, TSumas>& hFilas)
{
    auto oDs = std::make_shared<vsql::MemDataset>(EstructuraBalance());
    oDs->reserve(static_cast<int>(hFilas.size()));
    for (auto it = hFilas.cbegin(); it != hFilas.cend(); ++it)
        oDs->appendRow({it.key(), it->cNombre, Euros(it->nDebe), Euros(it->nHaber), Euros(it->nSdoAnt)});
    return oDs;
}

// Adds the rows of a trial balance into their grouping accounts of nNivel
// digits, named after CtasAgrup. At the account level (10 digits) each row is
// its own group and keeps the account's name: grouping accounts never have
// ten digits, so looking them up would name every account "not defined".
bool agrupa(TMyDataSource& oDs, const vsql::MemDataset& oBal, int nNivel, QMap<QString, TSumas>& hGrupos)
{
    const bool lCuentas = nNivel >= 10;
    QHash<QString, QString> hNombres;
    if (!lCuentas) {
        // Only grouping accounts whose code has exactly nNivel characters can name a group.
        vsql::Statement st = oDs.prepare(QStringLiteral("SELECT Codigo, Nombre FROM CtasAgrup WHERE Length( Codigo ) = ?"), {nNivel});
        while (st.next())
            hNombres.insert(st.value(0).toString(), st.value(1).toString());
    }
    for (int i = 0; i < oBal.rowCount(); ++i) {
        // With nNivel 4, account 4300000001 adds into group 4300.
        const QString cGrupo = oBal.value(i, 0).toString().left(nNivel);
        auto it = hGrupos.find(cGrupo);
        if (it == hGrupos.end()) {
            it = hGrupos.insert(cGrupo, TSumas());
            // The name is set once, when the group first appears; a code missing from CtasAgrup
            // gets kAgrupacionNoDefinida.
            it->cNombre = lCuentas ? oBal.value(i, 1).toString() : hNombres.value(cGrupo, kAgrupacionNoDefinida);
        }
        // The dataset holds euros, so each amount goes back to cents before adding, keeping the
        // group totals exact.
        it->nDebe += Centimos(oBal.value(i, 2).toDouble());
        it->nHaber += Centimos(oBal.value(i, 3).toDouble());
        it->nSdoAnt += Centimos(oBal.value(i, 4).toDouble());
    }
    return true;
}

} // namespace

std::shared_ptr<vsql::MemDataset> TContaServicios::BalComprobacion(int nAnio, int nMes, bool lSdoAnt, bool lSinRegCierre,
                                                                   const QString& cCtaDesde, const QString& cCtaHasta,
                                                                   bool lConCierre)
{
    // A year of zero or less means the company's current period.
    if (nAnio <= 0)
        nAnio = Periodo();
    std::shared_ptr<vsql::MemDataset> oResult;
    const bool lOk = Lectura(*this, [&](TMyDataSource& oDs) {
        // Sums in whole cents: Saldos keeps each month to the cent, so the
        // year's sum is exact however many rows it adds.
        // Each account's months are added first and the account's name is
        // looked up once per account, not once per month and journal.
        QVariantList aArgs{nAnio, nMes};
        QString cSql = QStringLiteral(
            "SELECT S.Cuenta, COALESCE( C.Nombre, 'Cuenta no definida' ), S.Debe, S.Haber FROM ( "
            "SELECT S.Cuenta, Sum( CAST( round( S.Debe * 100 ) AS INTEGER ) ) AS Debe, "
            "Sum( CAST( round( S.Haber * 100 ) AS INTEGER ) ) AS Haber "
            "FROM Saldos AS S WHERE S.Periodo = ? AND S.Mes <= ?");
        if (!lSdoAnt)
            cSql += QStringLiteral(" AND ( S.Debe <> 0 OR S.Haber <> 0 )");
        // The filter placeholders come after Periodo and Mes, matching the order already in aArgs.
        cSql += filtrosSaldos(lSinRegCierre, cCtaDesde, cCtaHasta, aArgs, lConCierre);
        // An account code with no row in Cuentas still appears, named 'Cuenta no definida' by the
        // COALESCE.
        cSql += QStringLiteral("\r\nGROUP BY S.Cuenta ) AS S LEFT JOIN Cuentas AS C ON S.Cuenta = C.Codigo ORDER BY S.Cuenta");

        QMap<QString, TSumas> hFilas;
        vsql::Statement st = oDs.prepare(cSql, aArgs);
        while (st.next()) {
            TSumas& o = hFilas[st.value(0).toString()];
            o.cNombre = st.value(1).toString();
            o.nDebe = st.value(2).toLongLong();
            o.nHaber = st.value(3).toLongLong();
        }
        if (lSdoAnt) {
            // The year before up to the same month, with the same filters;
            // accounts that only have that balance join the list.
            QVariantList aArgsAnt{nAnio - 1, nMes};
            QString cSqlAnt = QStringLiteral(
                "SELECT S.Cuenta, COALESCE( C.Nombre, 'Cuenta no definida' ), S.Saldo FROM ( "
                "SELECT S.Cuenta, Sum( CAST( round( S.Debe * 100 ) AS INTEGER ) - CAST( round( S.Haber * 100 ) AS INTEGER ) ) AS Saldo "
                "FROM Saldos AS S WHERE S.Periodo = ? AND S.Mes <= ?");
            cSqlAnt += filtrosSaldos(lSinRegCierre, cCtaDesde, cCtaHasta, aArgsAnt, lConCierre);
            cSqlAnt += QStringLiteral("\r\nGROUP BY S.Cuenta ) AS S LEFT JOIN Cuentas AS C ON S.Cuenta = C.Codigo");
            vsql::Statement stAnt = oDs.prepare(cSqlAnt, aArgsAnt);
            while (stAnt.next()) {
                // An account that already had current-year rows only gains nSdoAnt; one seen only
                // last year is created with zero debit and credit.
                TSumas& o = hFilas[stAnt.value(0).toString()];
                o.cNombre = stAnt.value(1).toString();
                o.nSdoAnt = stAnt.value(2).toLongLong();
            }
            // The zero-movement filter is off when lSdoAnt is set, so accounts whose sums and
            // previous balance are all zero are dropped here instead.
            for (auto it = hFilas.begin(); it != hFilas.end();) {
                if (it->nDebe == 0 && it->nHaber == 0 && it->nSdoAnt == 0)
                    it = hFilas.erase(it);
                else
                    ++it;
            }
        }
        oResult = balanceDesde(hFilas);
    });
    return lOk ? oResult : nullptr;
}

std::shared_ptr<vsql::MemDataset> TContaServicios::BalSumas(int nAnio, int nMes, bool lSdoAnt, bool lSinRegCierre,
                                                            const QString& cCtaDesde, const QString& cCtaHasta, int nNivel)
{
    const std::shared_ptr<vsql::MemDataset> oBal = BalComprobacion(nAnio, nMes, lSdoAnt, lSinRegCierre, cCtaDesde, cCtaHasta);
    if (!oBal)
        return nullptr;
    // A level below 1 falls back to four-digit groups.
    if (nNivel < 1)
        nNivel = 4;
    std::shared_ptr<vsql::MemDataset> oResult;
    // A second read is needed because agrupa looks up group names in CtasAgrup.
    const bool lOk = Lectura(*this, [&](TMyDataSource& oDs) {
        QMap<QString, TSumas> hGrupos;
        agrupa(oDs, *oBal, nNivel, hGrupos);
        oResult = balanceDesde(hGrupos);
    });
    return lOk ? oResult : nullptr;
}

std::shared_ptr<vsql::MemDataset> TContaServicios::BalMovPeriodo(int nAnio, int nMesDesde, int nMesHasta, bool lSinRegCierre,
                                                                 int nNivel)
{
    // Same defaults as the other balances: the current period for a year of zero or less, and four
    // digits for a level below 1.
    if (nAnio <= 0)
        nAnio = Periodo();
    if (nNivel < 1)
        nNivel = 4;
    std::shared_ptr<vsql::MemDataset> oResult;
    const bool lOk = Lectura(*this, [&](TMyDataSource& oDs) {
        // The opening entry is never a movement of the period.
        QString cSql = QStringLiteral(
            "SELECT S.Cuenta, COALESCE( C.Nombre, 'Cuenta no definida' ), S.Debe, S.Haber FROM ( "
            "SELECT S.Cuenta, SUM( CAST( round( S.Debe * 100 ) AS INTEGER ) ) AS Debe, "
            "SUM( CAST( round( S.Haber * 100 ) AS INTEGER ) ) AS Haber FROM Saldos AS S "
            "WHERE S.Periodo = ? AND ( S.Mes BETWEEN ? AND ? ) AND S.Diario <> 'A'");
        if (lSinRegCierre)
            cSql += QStringLiteral(" AND S.Diario <> 'R' AND S.Diario <> 'C'");
        cSql += QStringLiteral("\r\nGROUP BY S.Cuenta ) AS S LEFT JOIN Cuentas AS C ON S.Cuenta = C.Codigo ORDER BY S.Cuenta");
        // Account rows are staged with a previous balance of 0.0 so agrupa can group them like a
        // trial balance; at level 10 or more each account stays its own row.
        vsql::MemDataset oCuentas(EstructuraBalance());
        // The month range is inclusive: 3 to 5 adds March, April and May.
        vsql::Statement st = oDs.prepare(cSql, {nAnio, nMesDesde, nMesHasta});
        while (st.next())
            oCuentas.appendRow({st.value(0), st.value(1), Euros(st.value(2).toLongLong()), Euros(st.value(3).toLongLong()), 0.0});
        QMap<QString, TSumas> hGrupos;
        agrupa(oDs, oCuentas, nNivel, hGrupos);
        oResult = balanceDesde(hGrupos);
    });
    return lOk ? oResult : nullptr;
}

QStringList TContaServicios::BuscaCuentaConSaldo(const QString& cCuenta, int nDireccion, const QDate& dDesde, const QDate& dHasta)
{
    // An invalid bound defaults to the first or last day of the company year.
    const QDate dIni = dDesde.isValid() ? dDesde : QDate(Periodo(), 1, 1);
    const QDate dFin = dHasta.isValid() ? dHasta : QDate(Periodo(), 12, 31);
    // A positive direction gives the smallest account above cCuenta, any other value the largest
    // below it, among accounts with lines in the date range.
    const QString cSql = nDireccion > 0
        ? QStringLiteral("SELECT Cuenta, C.Nombre FROM Apuntes AS A LEFT JOIN Cuentas AS C ON A.Cuenta = C.Codigo "
                         "WHERE A.Cuenta > ? AND ( A.Fecha BETWEEN ? AND ? ) ORDER BY A.Cuenta LIMIT 1")
        : QStringLiteral("SELECT Cuenta, C.Nombre FROM Apuntes AS A LEFT JOIN Cuentas AS C ON A.Cuenta = C.Codigo "
                         "WHERE A.Cuenta < ? AND ( A.Fecha BETWEEN ? AND ? ) ORDER BY A.Cuenta DESC LIMIT 1");
    QStringList aFila;
    Lectura(*this, [&](TMyDataSource& oDs) {
        // With no such account aFila stays empty; otherwise it holds the code and the name, which
        // is empty when the account is missing from Cuentas.
        const QVariantList aRow = oDs.queryRow(cSql, {cCuenta, dIni, dFin});
        if (!aRow.isEmpty())
            aFila = QStringList{aRow.value(0).toString(), aRow.value(1).toString()};
    });
    return aFila;
}

QList<QPair<qint64, QString>> TContaServicios::BuscaCuentaParaPunteo(const QString& cPrefijo, double nImporte,
                                                                     const QString& cTipo, const QDate& dHasta)
{
    QList<QPair<qint64, QString>> aResult;
    Lectura(*this, [&](TMyDataSource& oDs) {
        // Amounts compared at the cent, as the books round them.
        QString cSql = QStringLiteral("SELECT Id, Cuenta FROM Apuntes WHERE Cuenta LIKE ?% AND round( Importe, 2 ) = ? AND Punteo = 0");
        // The amount goes to cents and back so the bound value has two decimals, like the rounded
        // stored amount.
        QVariantList aArgs{cPrefijo.trimmed(), Euros(Centimos(nImporte))};
        if (!cTipo.trimmed().isEmpty()) {
            cSql += QStringLiteral(" AND Tipo = ?");
            aArgs << cTipo.trimmed().toUpper();
        }
        if (dHasta.isValid()) {
            cSql += QStringLiteral(" AND Fecha <= ?");
            aArgs << dHasta;
        }
        cSql += QStringLiteral(" ORDER BY Fecha DESC");
        QList<QPair<qint64, QString>> aLineas;
        vsql::Statement st = oDs.prepare(cSql, aArgs);
        while (st.next())
            aLineas << qMakePair(st.value(0).toLongLong(), st.value(1).toString());

        // Only accounts still open in the company year: a settled account
        // has nothing left to match.
        QHash<QString, bool> hAbierta;
        // Prepared once with a placeholder account and the company year; the account is bound per
        // lookup.
        vsql::Statement stSaldo = oDs.prepare(QStringLiteral(
            "SELECT Sum( CAST( round( Debe * 100 ) AS INTEGER ) - CAST( round( Haber * 100 ) AS INTEGER ) ) "
            "FROM Saldos WHERE Cuenta = ? AND Periodo = ? AND Mes <= 12"), {QString(), Periodo()});
        // hAbierta caches each account's answer, so the balance query runs once per distinct
        // account rather than once per line, and the newest-first order is kept.
        for (const auto& oLinea : std::as_const(aLineas)) {
            auto it = hAbierta.find(oLinea.second);
            if (it == hAbierta.end()) {
                stSaldo.reset();
                stSaldo.bind(1, oLinea.second);
                stSaldo.next();
                // An account counts as open when debit minus credit through month 12 is not zero;
                // no Saldos rows give a null sum, read as zero, so the account counts as closed.
                it = hAbierta.insert(oLinea.second, stSaldo.value(0).toLongLong() != 0);
            }
            if (*it)
                aResult << oLinea;
        }
    });
    return aResult;
}
