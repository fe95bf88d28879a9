/*
 * Turns a TOpcionesBalance into a ready report. consulta picks the services query for the balance
 * type. ListadoBalance then sets fonts, titles, company header and first page, and adds the
 * account, name, debit, credit and the two balance columns, plus the previous-year balance when it
 * is asked for. Balances are worked in cents from each row's DEBE and HABER. A row filter drops
 * all-zero rows except in movements, and subtotal groups are added by account prefix; the result
 * is null when there is no services object or no dataset.
 */
#include "statements/TListadoBalance.h"
#include "platform/sql/MemDataset.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TReport.h"
#include <QFont>
#include <QHash>
#include <algorithm>

namespace {

// kPicImporte is always used for debit and credit; kPicSinCeros replaces it only in the balance
// columns, and only when lSinCeros is set.
const QString kPicImporte = QStringLiteral("@E 999,999,999.99");
const QString kPicSinCeros = QStringLiteral("@EZ 999,999,999.99");

// Debit minus credit of the row, in cents: the sums are whole cents, so
// the balances and their totals are exact.
qint64 saldo(const TRptRow& r)
{
    // Example: DEBE 150.25 and HABER 200.00 give 15025 - 20000 = -3975, a credit balance of 39.75.
    return Importes::Centimos(r.Field(QStringLiteral("DEBE")).toDouble())
        - Importes::Centimos(r.Field(QStringLiteral("HABER")).toDouble());
}

// A picture marks an amount column, which is right-aligned and totalled; without one the column is
// left-aligned text with no total, as for account and name.
TRptColumn columna(const QString& cTitulo, std::function<QVariant(const TRptRow&)> bData, int nAncho,
                   const QString& cPicture = QString())
{
    TRptColumn c;
    c.aTitles = {cTitulo};
    c.bData = std::move(bData);
    c.nWidth = nAncho;
    c.nAlign = cPicture.isEmpty() ? Qt::AlignLeft : Qt::AlignRight;
    c.cPicture = cPicture;
    c.lTotal = !cPicture.isEmpty();
    return c;
}

std::shared_ptr<vsql::MemDataset> consulta(const TOpcionesBalance& o)
{
    // Any type other than sums and movements, the trial balance included, falls through to
    // BalComprobacion; movements take the month range instead of nMes, and no previous-year flag.
    switch (o.nTipo) {
    case TTipoBalance::Sumas:
        return OSRV->BalSumas(o.nAnio, o.nMes, o.lSdoAnt, o.lAntesRegul, o.cCtaDesde, o.cCtaHasta, o.nGrado);
    case TTipoBalance::Movimientos:
        return OSRV->BalMovPeriodo(o.nAnio, o.nMesDesde, o.nMesHasta, o.lAntesRegul, o.nGrado);
    default:
        return OSRV->BalComprobacion(o.nAnio, o.nMes, o.lSdoAnt, o.lAntesRegul);
    }
}

// A subtotal per the first nDigitos of the account, footed by those digits
// and the grouping account's name (looked up once per group).
TRptGroup grupoCuenta(int nDigitos)
{
    // The name cache is shared with the footer lambda and lives as long as it does, so each group
    // key costs one NombreCuentaAgrupacion call however often its footer prints.
    auto hNombres = std::make_shared<QHash<QString, QString>>();
    TRptGroup g;
    // Example: account 4300001 with nDigitos 3 is grouped under "430".
    g.bGroup = [nDigitos](const TRptRow& r) { return QVariant(r.Field(QStringLiteral("CUENTA")).toString().left(nDigitos)); };
    g.bHeader = [](const QVariant&) { return QString(); };
    g.bFooter = [hNombres](const QVariant& u) {
        const QString c = u.toString();
        auto it = hNombres->find(c);
        if (it == hNombres->end())
            it = hNombres->insert(c, OSRV->NombreCuentaAgrupacion(c));
        return c + QLatin1Char(' ') + *it;
    };
    return g;
}

} // namespace

std::unique_ptr<TReport> ListadoBalance(const TOpcionesBalance& o)
{
    if (!OSRV)
        return nullptr;
    const std::shared_ptr<vsql::MemDataset> oDs = consulta(o);
    if (!oDs)
        return nullptr;
    const bool lComprobacion = o.nTipo == TTipoBalance::Comprobacion;
    const bool lMovimientos = o.nTipo == TTipoBalance::Movimientos;
    // Movements never show the previous-year column, even when the flag is set.
    const bool lSdoAnt = o.lSdoAnt && !lMovimientos;

    auto oRep = std::make_unique<TReport>(o.cNombre());
    oRep->aTitle = o.aTitulos();
    oRep->oDataFont = QFont(QStringLiteral("Arial Narrow"), 10);
    oRep->oTitleFont = QFont(QStringLiteral("Arial Narrow"), 12, QFont::Bold);
    oRep->oHeaderFont = QFont(QStringLiteral("Arial Narrow"), 8);
    oRep->oTotalFont = QFont(QStringLiteral("Arial Narrow"), 10, QFont::Bold);
    // A starting page below 1 prints as page 1.
    oRep->nPage = std::max(1, o.nPagina);
    // The header names the year whose figures are listed.
    const int nAnio = o.nAnio > 0 ? o.nAnio : OSRV->Periodo();
    oRep->nAnio = nAnio;
    oRep->oHeader = {TReport::CabeceraEmpresa(nAnio)};
    oRep->oDataset = oDs;

    const QString cPicSaldo = o.lSinCeros ? kPicSinCeros : kPicImporte;
    const QString cDebe = lMovimientos ? QStringLiteral("Total Debe") : QStringLiteral("Acum. Debe");
    const QString cHaber = lMovimientos ? QStringLiteral("Total Haber") : QStringLiteral("Acum. Haber");
    // Ten characters: the whole account code prints.
    oRep->AddColumn(columna(QStringLiteral("Cuenta"), TReport::Field(QStringLiteral("CUENTA")), 10));
    oRep->AddColumn(columna(QStringLiteral("Nombre de la Cuenta"), TReport::Field(QStringLiteral("NOMBRE")), 40));
    oRep->AddColumn(columna(cDebe, TReport::Field(QStringLiteral("DEBE")), 11, kPicImporte));
    oRep->AddColumn(columna(cHaber, TReport::Field(QStringLiteral("HABER")), 11, kPicImporte));
    oRep->AddColumn(columna(
        QStringLiteral("Sdo. Deudor"),
        [](const TRptRow& r) {
            const qint64 n = saldo(r);
            // Only a positive balance shows here and the credit column shows zero, so each row has
            // at most one non-zero balance.
            return QVariant(Importes::DeCentimos(n > 0 ? n : 0));
        },
        11, cPicSaldo));
    oRep->AddColumn(columna(
        QStringLiteral("Sdo. Acreedor"),
        [](const TRptRow& r) {
            // A credit balance, shown as the positive amount it is.
            const qint64 n = saldo(r);
            return QVariant(Importes::DeCentimos(n < 0 ? -n : 0));
        },
        13, cPicSaldo));  // wide enough for its title
    if (lSdoAnt)
        oRep->AddColumn(columna(
            QStringLiteral("Sdo. Anterior"),
            [](const TRptRow& r) {
                return QVariant(Importes::DeCentimos(Importes::Centimos(r.Field(QStringLiteral("SDOANT")).toDouble())));
            },
            13, cPicSaldo));

    // Rows whose every amount is 0,00 say nothing, except in the movements,
    // which list each group of the period.
    if (!lMovimientos)
        oRep->bFor = [lSdoAnt](const TRptRow& r) {
            return Importes::Centimos(r.Field(QStringLiteral("DEBE")).toDouble()) != 0
                || Importes::Centimos(r.Field(QStringLiteral("HABER")).toDouble()) != 0 || saldo(r) != 0
                || (lSdoAnt && Importes::Centimos(r.Field(QStringLiteral("SDOANT")).toDouble()) != 0);
        };

    // Both levels may be added, level 3 first; the trial balance ignores lSubNivel and nGrado.
    if (lComprobacion) {
        if (o.lSubNivel3)
            oRep->AddGroup(grupoCuenta(3));
        if (o.lSubNivel4)
            oRep->AddGroup(grupoCuenta(4));
    } else if (o.lSubNivel && o.nGrado > 1) {
        TRptGroup g;
        // Grade 3 gives two-digit groups, such as "43" footed "Total grupo 43"; grade 1 never
        // reaches here, so it adds no group.
        const int nDigitos = o.nGrado - 1;
        g.bGroup = [nDigitos](const TRptRow& r) { return QVariant(r.Field(QStringLiteral("CUENTA")).toString().left(nDigitos)); };
        g.bHeader = [](const QVariant&) { return QString(); };
        g.bFooter = [](const QVariant& u) { return QStringLiteral("Total grupo ") + u.toString(); };
        oRep->AddGroup(g);
    }
    return oRep;
}
