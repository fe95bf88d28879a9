/*
 * Computes a balance sheet or a profit-and-loss account inside an in-memory dataset. Cargar fills
 * oDs with the company's active layout. Calcular reads a trial balance through Saldos, fills each
 * leaf row (Calculo <= 0) from its account prefixes through GetSaldos, then CalculaTotales adds
 * rows by identifier, one level after another. Listado builds the printed lines from a copy of the
 * dataset and places the difference held in the last row either into the result row or on a
 * separate loss or gain line. CheckIntegridad checks the leaves' account lists against each other
 * and against the trial balance. SetConfig, SetDefault and Restore write the layout to the company
 * table or copy it to and from the master database.
 */
#include "statements/core/TEstadoContable.h"

#include "platform/sql/MemDataset.h"
#include "platform/sql/SqlDatabase.h"
#include "services/Actualiza.h"
#include "services/DbKey.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "statements/core/TOpcionesBalance.h"

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Highest Calculo level that CalculaTotales visits; a row with a larger Calculo is never
// recomputed as a total.
constexpr int kNiveles = 6;

// Columns the copies to and from the master carry: the layout's own.
const QString kColsBalance = QStringLiteral("Codigo, Id, Calculo, RtdoEjer, Descrip, Cuentas, Nota, CodOficial");
// Same columns as the balance list, without RtdoEjer, which the profit-and-loss layout does not
// carry.
const QString kColsPyG = QStringLiteral("Codigo, Id, Calculo, Descrip, Cuentas, Nota, CodOficial");

// Depth of an identifier, counted as its dots: "A.I.1" gives 2, "A" gives 0.
int puntos(const QString& c)
{
    return static_cast<int>(c.count(QLatin1Char('.')));
}

} // namespace

// The names from NombresMeses with the regularised December appended at the end.
QStringList MesesEstado()
{
    QStringList a = NombresMeses();
    a << QStringLiteral("diciembre (después de regularización)");
    return a;
}

// Each instance starts with its own empty dataset; nothing is in it until Cargar runs.
TEstadoContable::TEstadoContable(TTipoEstado n) : nTipo(n), oDs(std::make_shared<vsql::MemDataset>()) {}

// Every column index is looked up by name on each call, so it always matches the dataset Cargar
// last loaded.
int TEstadoContable::nColCodigo() const { return oDs->fieldIndex(QStringLiteral("CODIGO")); }
int TEstadoContable::nColId() const { return oDs->fieldIndex(QStringLiteral("ID")); }
int TEstadoContable::nColCalculo() const { return oDs->fieldIndex(QStringLiteral("CALCULO")); }
int TEstadoContable::nColDescrip() const { return oDs->fieldIndex(QStringLiteral("DESCRIP")); }
int TEstadoContable::nColCuentas() const { return oDs->fieldIndex(QStringLiteral("CUENTAS")); }
int TEstadoContable::nColAct() const { return oDs->fieldIndex(QStringLiteral("IMPACT")); }
int TEstadoContable::nColAnt() const { return oDs->fieldIndex(QStringLiteral("IMPANT")); }
int TEstadoContable::nColNota() const { return oDs->fieldIndex(QStringLiteral("NOTA")); }
int TEstadoContable::nColRtdo() const { return oDs->fieldIndex(QStringLiteral("RTDOEJER")); }
int TEstadoContable::nColDetAct() const { return oDs->fieldIndex(QStringLiteral("DETACT")); }
int TEstadoContable::nColDetAnt() const { return oDs->fieldIndex(QStringLiteral("DETANT")); }

// Picks the layout table from the type stored in Config, 1 to 3. For example, TipPyG = 2 gives
// "PygAbreviado".
QString TEstadoContable::cTabla() const
{
    static const QStringList aBal{QStringLiteral("BalanceNormal"), QStringLiteral("BalanceAbreviado"),
                                  QStringLiteral("BalancePyme")};
    static const QStringList aPyG{QStringLiteral("PygNormal"), QStringLiteral("PygAbreviado"), QStringLiteral("PygPyme")};
    int n = 3;
    if (OSRV && OSRV->GetDSEmpresa()) {
        // An SQL error is swallowed, so a missing Config still yields a table name.
        try {
            n = OSRV->GetDSEmpresa()
                    ->scalar(lBalance() ? QStringLiteral("SELECT TipBalSit FROM Config") : QStringLiteral("SELECT TipPyG FROM Config"))
                    .toInt();
        } catch (const vsql::SqlError&) {
        }
    }
    // A value out of range, including the 0 that a null or non-numeric scalar converts to, falls
    // back to 3, the last table of each list.
    if (n < 1 || n > 3)
        n = 3;
    return (lBalance() ? aBal : aPyG).at(n - 1);
}

bool TEstadoContable::Cargar()
{
    // Cleared before loading, so freshly loaded amounts count as not calculated until Calcular
    // runs again.
    lCalculado = false;
    if (!OSRV)
        return false;
    return lBalance() ? OSRV->DatasetBalSituacion(*oDs, cTabla()) : OSRV->DatasetPyG(*oDs, cTabla());
}

// Commas split items before parentheses are looked at. For example, "Capital (100), 102+" gives
// "100" and "102+".
QStringList TEstadoContable::Items(const QString& cCuentas)
{
    QStringList a;
    for (QString c : cCuentas.split(QLatin1Char(','))) {
        const int nAbre = c.indexOf(QLatin1Char('('));
        if (nAbre >= 0) {
            const int nCierra = c.indexOf(QLatin1Char(')'), nAbre + 1);
            // An unclosed parenthesis takes the rest of the item.
            c = nCierra < 0 ? c.mid(nAbre + 1) : c.mid(nAbre + 1, nCierra - nAbre - 1);
        }
        c = c.trimmed();
        if (!c.isEmpty())
            a << c;
    }
    return a;
}

// Strips every trailing run of signs and blanks around them: "4300+ " gives "4300", and "+-" gives
// an empty string.
QString TEstadoContable::SinSigno(const QString& cItem)
{
    QString c = cItem.trimmed();
    while (c.endsWith(QLatin1Char('+')) || c.endsWith(QLatin1Char('-')))
        c.chop(1);
    return c.trimmed();
}

QList<TSaldoCuenta> TEstadoContable::Saldos(int nAnio, int nMes, bool* pOk, bool lConRegularizacion)
{
    QList<TSaldoCuenta> a;
    // Regularisation is used only from month 13 on and only when asked for. Otherwise the month is
    // clamped, so 13 without regularisation reads month 12 and 0 reads month 1.
    const bool lRegul = lConRegularizacion && nMes >= kMesRegularizado;
    const auto oBal = OSRV ? OSRV->BalComprobacion(nAnio, lRegul ? 12 : std::clamp(nMes, 1, 12), true, !lRegul, QString(),
                                                   QString(), false)
                           : nullptr;
    // The list is empty both on failure and for an empty balance, so only pOk tells the two apart.
    if (pOk)
        *pOk = static_cast<bool>(oBal);
    if (!oBal)
        return a;
    // Columns are read by position (account, name, debit, credit, previous balance), and amounts
    // become whole cents before any addition.
    a.reserve(oBal->rowCount());
    for (int r = 0; r < oBal->rowCount(); ++r) {
        TSaldoCuenta o;
        o.cCuenta = oBal->value(r, 0).toString();
        o.cNombre = oBal->value(r, 1).toString();
        o.nDebe = Importes::Centimos(oBal->value(r, 2).toDouble());
        o.nHaber = Importes::Centimos(oBal->value(r, 3).toDouble());
        o.nSdoAnt = Importes::Centimos(oBal->value(r, 4).toDouble());
        a << o;
    }
    return a;
}

// Adds to nAct and nAnt without resetting them, so callers start them at zero. Each item must be a
// positive whole-number prefix. On the balance sheet an account adds debit minus credit, filtered
// by the item's trailing sign. On the profit-and-loss account it adds credit minus debit and the
// negated previous balance, ignores signs and writes no detail.
void TEstadoContable::GetSaldos(const QList<TSaldoCuenta>& aSaldos, const QString& cCuentas, qint64& nAct, qint64& nAnt,
                                QString* pDetAct, QString* pDetAnt) const
{
    const auto detalle = [](QString* p, const TSaldoCuenta& o, qint64 n) {
        // Only nonzero amounts get a detail line, one per account.
        if (p && n != 0)
            *p += o.cCuenta + QStringLiteral(" [") + o.cNombre.trimmed() + QStringLiteral("]: ")
                  + Importes::Formato(Importes::DeCentimos(n)) + kCrLf;
    };
    for (const QString& cItem : Items(cCuentas)) {
        const QString cPrefijo = SinSigno(cItem);
        bool lNum = false;
        // Skips items that are not numbers or are zero or negative, such as "A.1" or "0".
        if (cPrefijo.toLongLong(&lNum) <= 0 || !lNum)
            continue;
        // For example, with item "4300-", an account at debit minus credit = -500 counts and one
        // at +200 does not. An unsigned item takes every balance.
        const QChar cSigno = lBalance() && cItem != cPrefijo ? cItem.back() : QChar();
        const auto cuenta = [&](qint64 n) {
            return cSigno.isNull() || (cSigno == QLatin1Char('+') && n > 0) || (cSigno == QLatin1Char('-') && n < 0);
        };
        // Precondition: aSaldos is sorted by cCuenta as strings. The search finds the first
        // account not below the prefix, then walks while accounts start with it. For example, "43"
        // covers "4300001" through "4399999".
        auto it = std::lower_bound(aSaldos.cbegin(), aSaldos.cend(), cPrefijo,
                                   [](const TSaldoCuenta& o, const QString& c) { return o.cCuenta < c; });
        for (; it != aSaldos.cend() && it->cCuenta.startsWith(cPrefijo); ++it) {
            if (lBalance()) {
                const qint64 n = it->nDebe - it->nHaber;
                if (cuenta(n)) {
                    nAct += n;
                    detalle(pDetAct, *it, n);
                }
                if (cuenta(it->nSdoAnt)) {
                    nAnt += it->nSdoAnt;
                    detalle(pDetAnt, *it, it->nSdoAnt);
                }
            } else {
                // Income shows positive and expenses negative: credit 1000 with debit 300 gives
                // +700. nSdoAnt is debit minus credit, hence the minus.
                nAct += it->nHaber - it->nDebe;
                nAnt -= it->nSdoAnt;
            }
        }
    }
}

// The first leaf flagged RtdoEjer; total rows carrying the flag are ignored.
int TEstadoContable::filaResultado() const
{
    for (int r = 0; r < oDs->rowCount(); ++r)
        if (oDs->value(r, nColRtdo()).toBool() && oDs->value(r, nColCalculo()).toInt() <= 0)
            return r;
    return -1;
}

// Uses the same sign as the profit-and-loss leaves: a profit is positive.
QPair<qint64, qint64> TEstadoContable::ResultadoEnCurso(const QList<TSaldoCuenta>& aSaldos)
{
    qint64 nAct = 0, nAnt = 0;
    for (const TSaldoCuenta& o : aSaldos)
        if (o.cCuenta.startsWith(QLatin1Char('6')) || o.cCuenta.startsWith(QLatin1Char('7'))) {
            nAct += o.nHaber - o.nDebe;
            nAnt -= o.nSdoAnt;
        }
    return {nAct, nAnt};
}

// Compares trimmed identifiers exactly; with duplicates the first row wins.
int TEstadoContable::filaDeId(const QString& cId) const
{
    const int nId = nColId();
    for (int r = 0; r < oDs->rowCount(); ++r)
        if (oDs->value(r, nId).toString().trimmed() == cId)
            return r;
    return -1;
}

// The formula is split only on '+', so a subtraction is written as "+-": "A.I+-A.II" adds A.I and
// subtracts A.II. A missing identifier is logged and skipped, and the rest still adds up.
void TEstadoContable::GetTotal(const QString& cCuentas, qint64& nAct, qint64& nAnt)
{
    for (QString cItem : cCuentas.split(QLatin1Char('+'))) {
        cItem = cItem.trimmed();
        if (cItem.isEmpty())
            continue;
        const bool lResta = cItem.startsWith(QLatin1Char('-'));
        if (lResta)
            cItem = cItem.mid(1);
        const int r = filaDeId(cItem);
        if (r < 0) {
            cLog += QStringLiteral("No se encontró la información de la Cuenta: ") + cItem + kCrLf;
            continue;
        }
        // Rows hold euros; the sum runs in whole cents to avoid drift.
        const qint64 a = Importes::Centimos(oDs->value(r, nColAct()).toDouble());
        const qint64 b = Importes::Centimos(oDs->value(r, nColAnt()).toDouble());
        nAct += lResta ? -a : a;
        nAnt += lResta ? -b : b;
    }
}

// Runs level by level, so a level-2 total reads level-1 totals already refreshed. A total pointing
// to a row of its own or a higher level reads whatever that row holds at that moment, because rows
// within a level go in dataset order.
void TEstadoContable::CalculaTotales()
{
    const int nCalc = nColCalculo(), nCtas = nColCuentas();
    for (int nNivel = 1; nNivel <= kNiveles; ++nNivel)
        for (int r = 0; r < oDs->rowCount(); ++r) {
            if (oDs->value(r, nCalc).toInt() != nNivel)
                continue;
            qint64 nAct = 0, nAnt = 0;
            GetTotal(oDs->value(r, nCtas).toString(), nAct, nAnt);
            oDs->setValue(r, nColAct(), Importes::DeCentimos(nAct));
            oDs->setValue(r, nColAnt(), Importes::DeCentimos(nAnt));
        }
}

QList<TSaldoCuenta> TEstadoContable::Calcular(int nAnio, int nMes, bool lSoloTotales, const std::function<void(int)>& bProgreso)
{
    cLog.clear();
    // Set at the start, so the flag is on even when only totals are refreshed.
    lCalculado = true;
    QList<TSaldoCuenta> aSaldos;
    const int nCalc = nColCalculo(), nId = nColId(), nCtas = nColCuentas();
    if (!lSoloTotales) {
        // The profit-and-loss account never reads the regularisation: it is
        // what empties groups 6 and 7, so reading it would show a year of
        // zeros. Only the balance sheet reads it, into account 129.
        aSaldos = Saldos(nAnio, nMes, nullptr, lBalance());
        // Every row is zeroed first, so a row the loop below leaves alone, such as a total above
        // level 6, shows zero instead of an earlier run's amount.
        for (int r = 0; r < oDs->rowCount(); ++r) {
            oDs->setValue(r, nColAct(), 0.0);
            oDs->setValue(r, nColAnt(), 0.0);
            if (lBalance()) {
                oDs->setValue(r, nColDetAct(), QString());
                oDs->setValue(r, nColDetAnt(), QString());
            }
        }
        // Found once: on the profit-and-loss account no row gets the running result.
        const int nFilaResultado = lBalance() ? filaResultado() : -1;
        for (int r = 0; r < oDs->rowCount(); ++r) {
            if (oDs->value(r, nCalc).toInt() <= 0) {
                qint64 nAct = 0, nAnt = 0;
                QString cDetAct, cDetAnt;
                GetSaldos(aSaldos, oDs->value(r, nCtas).toString(), nAct, nAnt, &cDetAct, &cDetAnt);
                // Equity and liabilities are credit balances: shown positive.
                if (lBalance() && oDs->value(r, nId).toString().trimmed().startsWith(QLatin1Char('P'))) {
                    nAct = -nAct;
                    nAnt = -nAnt;
                }
                // Until the regularisation is posted the year's result still
                // sits in groups 6 and 7: the result row carries it beside 129,
                // so the sheet squares in any month, December after
                // regularisation included. Once posted, 6 and 7 are empty and
                // this adds nothing.
                if (lBalance() && r == nFilaResultado) {
                    const auto [nResAct, nResAnt] = ResultadoEnCurso(aSaldos);
                    // A result row on the P side has already been negated to show credits
                    // positive, so it adds the profit. A row on any other side subtracts it. For
                    // example, groups 6 and 7 with credits 1000 above debits give +1000 on a P
                    // row. The detail line shows -nResAct, in the debit-minus-credit terms of the
                    // other detail lines.
                    const qint64 nSigno = oDs->value(r, nId).toString().trimmed().startsWith(QLatin1Char('P')) ? 1 : -1;
                    nAct += nSigno * nResAct;
                    nAnt += nSigno * nResAnt;
                    const auto detalle = [](QString& c, qint64 n) {
                        if (n != 0)
                            c += QStringLiteral("Resultado en curso (grupos 6 y 7): ") + Importes::Formato(Importes::DeCentimos(n)) + kCrLf;
                    };
                    detalle(cDetAct, -nResAct);
                    detalle(cDetAnt, -nResAnt);
                }
                oDs->setValue(r, nColAct(), Importes::DeCentimos(nAct));
                oDs->setValue(r, nColAnt(), Importes::DeCentimos(nAnt));
                if (lBalance()) {
                    oDs->setValue(r, nColDetAct(), cDetAct);
                    oDs->setValue(r, nColDetAnt(), cDetAnt);
                }
            }
            // Called for every row, totals included, with a 1-based count.
            if (bProgreso)
                bProgreso(r + 1);
        }
    }
    // Always runs. With lSoloTotales the totals follow the leaf amounts as they stand, and the
    // returned list stays empty.
    CalculaTotales();
    return aSaldos;
}

QString TEstadoContable::cTituloIntegridad() const
{
    return lBalance() ? QStringLiteral("Check de integridad") : QStringLiteral("Check integridad");
}

QString TEstadoContable::cSinErrores() const
{
    return lBalance() ? QStringLiteral("No se encontró ningún error") : QStringLiteral("No se enontró ningún error");
}

QString TEstadoContable::CheckIntegridad(int nAnio, int nMes)
{
    QString cMsg;
    // Builds pairs of (leaf identifier, trimmed item) and a flat list of unsigned prefixes.
    // Matching against the trial balance is by string prefix, so "4" covers every account of group
    // 4.
    const int nCalc = nColCalculo(), nId = nColId(), nCtas = nColCuentas();
    // Items are compared trimmed: the same account written first in one list
    // and after a comma in another is still the same account.
    QList<QPair<QString, QString>> aPares;
    for (int r = 0; r < oDs->rowCount(); ++r)
        if (oDs->value(r, nCalc).toInt() == 0)
            for (const QString& c : Items(oDs->value(r, nCtas).toString()))
                aPares << qMakePair(oDs->value(r, nId).toString().trimmed(), c);
    QStringList aPrefijos;
    for (const auto& p : std::as_const(aPares))
        if (!SinSigno(p.second).isEmpty())
            aPrefijos << SinSigno(p.second);

    if (lBalance()) {
        // The break gives at most one message per pair, so an item shared by two groups is
        // reported once from each side. Repeats inside one group are not reported.
        for (const auto& p : std::as_const(aPares)) {
            for (const auto& q : std::as_const(aPares))
                if (q.first != p.first && q.second == p.second) {
                    cMsg += QStringLiteral("La cuenta ") + p.second + QStringLiteral(" del grupo ") + p.first
                            + QStringLiteral(" se está usando en el grupo ") + q.first + kCrLf;
                    break;
                }
        }
        for (const auto& p : std::as_const(aPares)) {
            const QString& c = p.second;
            if (!c.endsWith(QLatin1Char('+')) && !c.endsWith(QLatin1Char('-')))
                continue;
            // For example, "4300+" needs "4300-" written exactly somewhere in the layout.
            const QString cReflejo = c.left(c.size() - 1) + (c.endsWith(QLatin1Char('+')) ? QLatin1Char('-') : QLatin1Char('+'));
            const bool lHay = std::any_of(aPares.cbegin(), aPares.cend(), [&](const auto& q) { return q.second == cReflejo; });
            if (!lHay)
                cMsg += QStringLiteral("No se encontró reflejo para saldo contrario de la cuenta ") + c + kCrLf;
        }
        // Default arguments: with nMes 13 this reads the regularised year.
        for (const TSaldoCuenta& o : Saldos(nAnio, nMes)) {
            if (o.cCuenta.startsWith(QLatin1Char('6')) || o.cCuenta.startsWith(QLatin1Char('7')))
                continue;
            const bool lEsta = std::any_of(aPrefijos.cbegin(), aPrefijos.cend(), [&](const QString& c) { return o.cCuenta.startsWith(c); });
            if (!lEsta)
                cMsg += QStringLiteral("No se encontró La cuenta ") + o.cCuenta + QStringLiteral(" en ningún grupo ") + kCrLf;
        }
    } else {
        // Runs a full calculation, which overwrites the amounts, clears cLog and sets lCalculado.
        for (const TSaldoCuenta& o : Calcular(nAnio, nMes)) {
            // Accounts with no debit and no credit this year are skipped, whatever their previous
            // balance.
            if (o.nDebe == 0 && o.nHaber == 0)
                continue;
            if (!o.cCuenta.startsWith(QLatin1Char('6')) && !o.cCuenta.startsWith(QLatin1Char('7')))
                continue;
            const bool lEsta = std::any_of(aPrefijos.cbegin(), aPrefijos.cend(), [&](const QString& c) { return o.cCuenta.startsWith(c); });
            if (!lEsta)
                cMsg += QStringLiteral("Cuenta ") + o.cCuenta + QStringLiteral(" no reflejada.") + kCrLf;
        }
    }
    return cMsg;
}

// The row is addressed in the table by its Codigo. The dataset is updated even when the table
// write then fails. lCalculado resets because the row's amounts no longer match its accounts.
bool TEstadoContable::SetConfig(int nFila, const QString& cCuentas, const QString& cNota)
{
    if (nFila < 0 || nFila >= oDs->rowCount() || !OSRV)
        return false;
    oDs->setValue(nFila, nColCuentas(), cCuentas.trimmed());
    oDs->setValue(nFila, nColNota(), cNota.trimmed());
    lCalculado = false;
    const QVariant uCodigo = oDs->value(nFila, nColCodigo());
    return lBalance() ? OSRV->SetBalSitConfig(uCodigo, cCuentas.trimmed(), cNota.trimmed())
                      : OSRV->SetPyGConfig(uCodigo, cCuentas.trimmed(), cNota.trimmed());
}

// Any SQL error, from the table check or the query, returns false.
bool TEstadoContable::SetDefault()
{
    if (!OSRV || !OSRV->GetDSEmpresa())
        return false;
    try {
        TMyDataSource& oCon = *OSRV->GetDSEmpresa();
        const QString cT = oCon.CheckedTable(cTabla());
        return OSRV->EstablecerDefecto(oCon.query(QStringLiteral("SELECT ") + (lBalance() ? kColsBalance : kColsPyG)
                                                  + QStringLiteral(" FROM ") + cT));
    } catch (const vsql::SqlError&) {
        return false;
    }
}

// On success the rows are reloaded through Cargar, so the dataset shows the restored table.
bool TEstadoContable::Restore(QString* pError)
{
    if (!OSRV || !OSRV->GetDSEmpresa())
        return false;
    TMyDataSource& oCon = *OSRV->GetDSEmpresa();
    QString cT;
    try {
        cT = oCon.CheckedTable(cTabla());
        // Attached outside the transaction: SQLite refuses it inside one.
        AdjuntaCifrada(oCon, OSRV->cDataDir() + QStringLiteral("General.db"), QStringLiteral("General"), DbKey::value());
    } catch (const vsql::SqlError& e) {
        if (pError)
            *pError = e.message();
        return false;
    }
    bool lOk = false;
    try {
        // The delete and the insert share one transaction, committed only after both succeed.
        vsql::Transaction oTx(oCon);
        const QString cCols = lBalance() ? kColsBalance : kColsPyG;
        oCon.run(QStringLiteral("DELETE FROM ") + cT);
        oCon.run(QStringLiteral("INSERT INTO ") + cT + QStringLiteral(" (") + cCols + QStringLiteral(") SELECT ") + cCols
                 + QStringLiteral(" FROM General.") + cT);
        oTx.commit();
        lOk = true;
    } catch (const vsql::SqlError& e) {
        if (pError)
            *pError = e.message();
    }
    // Runs on success and failure alike. tryRun is used so that its own failure does not override
    // the result.
    oCon.tryRun(QStringLiteral("DETACH DATABASE General"));
    if (lOk)
        Cargar();
    return lOk;
}

// For example, "A.I" gives three spaces and "I) "; "A.I.1" gives six spaces and "1. ". A top-level
// row shows its description only on the balance sheet and "id. description" on the profit-and-loss
// account.
QString TEstadoContable::TextoRejilla(int nFila) const
{
    const QString cId = oDs->value(nFila, nColId()).toString().trimmed();
    const QString cDesc = oDs->value(nFila, nColDescrip()).toString().trimmed();
    const int n = puntos(cId);
    if (n == 0)
        return lBalance() ? cDesc : cId + QStringLiteral(". ") + cDesc;
    return QString(3 * n, QLatin1Char(' ')) + cId.section(QLatin1Char('.'), -1) + (n == 1 ? QStringLiteral(") ") : QStringLiteral(". "))
           + cDesc;
}

// On the balance sheet a top-level identifier gets no label, and deeper ones get one indent step
// less than in the grid: "A.I" gives "I) ".
QString TEstadoContable::EtiquetaListado(const QString& cIdSucio) const
{
    const QString cId = cIdSucio.trimmed();
    if (lBalance()) {
        const int n = puntos(cId);
        if (n == 0)
            return QString();
        return QString(3 * (n - 1), QLatin1Char(' ')) + cId.section(QLatin1Char('.'), -1)
               + (n == 1 ? QStringLiteral(") ") : QStringLiteral(". "));
    }
    // For example, "3" gives two spaces and "3. "; "3.a" gives five spaces and "a) ", keeping one
    // character after the dot; "3.a:1" gives eight spaces and "a1) ". Identifiers not starting
    // with a digit give "A) ".
    if (!cId.isEmpty() && cId.at(0).isDigit()) {
        const int nPunto = cId.indexOf(QLatin1Char('.'));
        const int nDosPuntos = cId.indexOf(QLatin1Char(':'));
        QString c(2, QLatin1Char(' '));
        if (nPunto < 0)
            return c + cId + QStringLiteral(". ");
        c += QString(3, QLatin1Char(' '));
        if (nDosPuntos < 0)
            return c + cId.mid(nPunto + 1, 1) + QStringLiteral(") ");
        c += QString(3, QLatin1Char(' '));
        return c + cId.mid(nPunto + 1, nDosPuntos - nPunto - 1) + cId.mid(nDosPuntos + 1) + QStringLiteral(") ");
    }
    return cId + QStringLiteral(") ");
}

// On the profit-and-loss account each row maps to one line, with a rule before each "RESULTADO DEL
// EJERCICIO (" row except the first. The balance sheet works on a copy instead.
QList<TLineaEstado> TEstadoContable::Listado(const TOpcionesListadoEstado& oOpc) const
{
    QList<TLineaEstado> a;
    const int nRows = oDs->rowCount();
    if (nRows == 0)
        return a;
    const int nId = nColId(), nDesc = nColDescrip(), nCalc = nColCalculo();
    const auto importe = [](qint64 n) { return QVariant(Importes::DeCentimos(n)); };

    if (!lBalance()) {
        for (int r = 0; r < nRows; ++r) {
            TLineaEstado l;
            const QString cDesc = oDs->value(r, nDesc).toString().trimmed();
            l.cTexto = EtiquetaListado(oDs->value(r, nId).toString()) + cDesc;
            l.cNota = oDs->value(r, nColNota()).toString().trimmed();
            l.uAct = importe(Importes::Centimos(oDs->value(r, nColAct()).toDouble()));
            if (!oOpc.lSinAnterior)
                l.uAnt = importe(Importes::Centimos(oDs->value(r, nColAnt()).toDouble()));
            l.lTotal = oDs->value(r, nCalc).toInt() > 0;
            l.lRegla = r > 0 && cDesc.toUpper().startsWith(QStringLiteral("RESULTADO DEL EJERCICIO ("));
            a << l;
        }
        return a;
    }

    // The rows are in Codigo order: the last one holds the difference.
    TEstadoContable oCopia(nTipo);
    *oCopia.oDs = *oDs;
    vsql::MemDataset& o = *oCopia.oDs;
    const qint64 nDifAct = Importes::Centimos(o.value(nRows - 1, nColAct()).toDouble());
    // Without the previous-year column, the previous difference is taken as zero, so that side is
    // neither adjusted nor printed.
    const qint64 nDifAnt = oOpc.lSinAnterior ? 0 : Importes::Centimos(o.value(nRows - 1, nColAnt()).toDouble());
    // Subtracts n cents from one amount of the copy.
    const auto resta = [&](int r, int nCol, qint64 n) {
        o.setValue(r, nCol, Importes::DeCentimos(Importes::Centimos(o.value(r, nCol).toDouble()) - n));
    };
    if (oOpc.lTraspaso) {
        // The result joins its row, and every total above it follows, so that
        // both sides print the same total.
        for (int r = 0; r < nRows; ++r)
            if (o.value(r, nColRtdo()).toBool() && o.value(r, nCalc).toInt() <= 0) {
                resta(r, nColAct(), nDifAct);
                resta(r, nColAnt(), nDifAnt);
            }
        oCopia.CalculaTotales();
    } else {
        // A positive difference (a loss) is added to row A, and a negative one (a gain) adds its
        // size to row P. For example, nDifAct = 250 raises A by 250; nDifAct = -300 raises P by
        // 300.
        const int rA = oCopia.filaDeId(QStringLiteral("A")), rP = oCopia.filaDeId(QStringLiteral("P"));
        if (rA >= 0) {
            if (nDifAct > 0)
                resta(rA, nColAct(), -nDifAct);
            if (nDifAnt > 0)
                resta(rA, nColAnt(), -nDifAnt);
        }
        if (rP >= 0) {
            if (nDifAct < 0)
                resta(rP, nColAct(), nDifAct);
            if (nDifAnt < 0)
                resta(rP, nColAnt(), nDifAnt);
        }
    }

    bool lPrimera = true;
    for (int r = 0; r < nRows; ++r) {
        const QString cId = o.value(r, nId).toString().trimmed();
        // The difference row is never printed.
        if (cId == QLatin1String("DIF"))
            continue;
        const QString cDesc = o.value(r, nDesc).toString().trimmed();
        const QString cDescMay = cDesc.toUpper();
        if (!oOpc.lTraspaso) {
            // Only positive amounts fill a cell. For example, a loss this year with a gain the
            // year before prints a PERDIDA line with only the current amount and a GANANCIA line
            // with only the previous one.
            const auto lineaResultado = [&](const QString& cTexto, qint64 nAct, qint64 nAnt) {
                TLineaEstado l;
                l.cTexto = cTexto;
                l.lActivo = cId.startsWith(QLatin1Char('A'));
                if (nAct > 0)
                    l.uAct = importe(nAct);
                if (!oOpc.lSinAnterior && nAnt > 0)
                    l.uAnt = importe(nAnt);
                a << l;
            };
            // Inserted just before the total row of its side.
            if (cDescMay.startsWith(QStringLiteral("TOTAL ACTIVO")) && (nDifAct > 0 || nDifAnt > 0))
                lineaResultado(QStringLiteral("*) PERDIDA"), nDifAct, nDifAnt);
            if (cDescMay.startsWith(QStringLiteral("TOTAL PATRIMONIO")) && (nDifAct < 0 || nDifAnt < 0))
                lineaResultado(QStringLiteral("*) GANANCIA"), -nDifAct, -nDifAnt);
        }
        TLineaEstado l;
        l.cTexto = EtiquetaListado(cId) + cDesc;
        l.cNota = o.value(r, nColNota()).toString().trimmed();
        l.uAct = importe(Importes::Centimos(o.value(r, nColAct()).toDouble()));
        if (!oOpc.lSinAnterior)
            l.uAnt = importe(Importes::Centimos(o.value(r, nColAnt()).toDouble()));
        l.lTotal = o.value(r, nCalc).toInt() > 0;
        l.lActivo = cId.startsWith(QLatin1Char('A'));
        // A page break comes before the PATRIMONIO NETO row. A rule comes before short identifiers
        // (up to three characters), except before the first printed row and the break row.
        l.lSalto = cDescMay.startsWith(QStringLiteral("PATRIMONIO NETO"));
        l.lRegla = !l.lSalto && !lPrimera && cId.size() <= 3;
        lPrimera = false;
        a << l;
    }
    return a;
}
