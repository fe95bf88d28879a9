// The listings' result sets: the journal book, the ledgers of a range of
// accounts, the portfolio of bills, the payment methods and the assets.
#include "services/TContaServicios.h"
#include "services/CursorOcupado.h"
#include "services/TContaDatasets.h"
#include "services/TSqlBuild.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/PagedDataset.h"

using namespace ContaDatasets;

namespace {

// Both journal listings share this text. Its three placeholders take the start date, the end date
// and the journal, in that order, and each caller appends its own ordering. Docum comes out as 0
// and is filled in row by row afterwards.
const QString kSelectDiario = QStringLiteral(
    "SELECT ifnull( A.Asiento, 0 ) AS Asiento, A.Diario AS Diario, A.Fecha AS Fecha, A.Cuenta AS Cuenta, A.Concepto AS Concepto, A.tipo AS Tipo, "
    "A.Importe AS Importe, 0 as Docum, C.Nombre as NomCta, A.Color AS Color, A.ID AS ID "
    "FROM Apuntes as A LEFT JOIN Cuentas AS C ON A.Cuenta = C.Codigo "
    "WHERE A.Fecha >= ? AND A.Fecha <= ? AND A.Diario = ?");

} // namespace

std::shared_ptr<vsql::MemDataset> TContaServicios::ListadoDiario(const QDate& dDesde, const QDate& dHasta, const QString& cDiario)
{
    // The dataset takes its columns from EstructuraListadoDiario. A failed read returns nullptr
    // rather than the rows read so far.
    auto oDs = std::make_shared<vsql::MemDataset>(EstructuraListadoDiario());
    const TCursorOcupado oCursor;
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        // Lines of one entry keep the order they were written in (by id),
        // as the paged form below reads them too.
        vsql::Statement st = oCon.prepare(kSelectDiario + QStringLiteral(" ORDER BY A.Fecha, ifnull( A.Asiento, 0 ), A.ID"),
                                          {dDesde, dHasta, cDiario.isEmpty() ? QStringLiteral("1") : cDiario});
        // There is one numbering per listing. siguiente is given each row's date and entry number
        // in the order the query returns them, and its answer becomes that row's Docum.
        TNumeraDocumentos oDocum;
        // The field positions are looked up once, by upper-case name, so the per-row callback only
        // indexes.
        const int nFecha = oDs->fieldIndex("FECHA"), nAsiento = oDs->fieldIndex("ASIENTO"), nDocum = oDs->fieldIndex("DOCUM");
        LlenaDesde(*oDs, st, [&](QVariantList& r) { r[nDocum] = oDocum.siguiente(r.at(nFecha), r.at(nAsiento)); });
    });
    return lOk ? oDs : nullptr;
}

std::shared_ptr<vsql::PagedDataset> TContaServicios::ListadoDiarioPaginado(const QDate& dDesde, const QDate& dHasta,
                                                                           const QString& cDiario, int nPagina)
{
    // Without an open company the error is shown and nothing is queried.
    if (!GetDSEmpresa()) {
        ShowError(QString(), QStringLiteral("No hay ninguna empresa abierta"));
        return nullptr;
    }
    vsql::PagedDataset::Query oQuery;
    oQuery.cSelect = kSelectDiario;
    // Invalid dates widen to FechaMin and FechaMax, and an empty journal means journal "1", the
    // same default ListadoDiario uses.
    oQuery.aParams = {SqlBindValue(dDesde.isValid() ? dDesde : FechaMin()), SqlBindValue(dHasta.isValid() ? dHasta : FechaMax()),
                      cDiario.isEmpty() ? QStringLiteral("1") : cDiario};
    // The page key must never be NULL: a line without an entry number
    // counts as entry 0, in the listing above as here.
    oQuery.aKeyExprs = {QStringLiteral("A.Fecha"), QStringLiteral("ifnull( A.Asiento, 0 )"), QStringLiteral("A.ID")};
    // Each key expression is matched by position with the result column that carries its value.
    // kSelectDiario names these columns Fecha, Asiento and ID.
    oQuery.aKeyColumns = {QStringLiteral("Fecha"), QStringLiteral("Asiento"), QStringLiteral("ID")};
    oQuery.nPage = nPagina;
    oQuery.nFromParam = 0;   // "A.Fecha >= ?"
    // The numbering carries from page to page: pages are read in order.
    auto oDocum = std::make_shared<TNumeraDocumentos>();
    // When called, the first lambda looks up the database through OSRV and gives nullptr if OSRV
    // is null. In the row callback, 7, 2 and 0 are the positions of Docum, Fecha and Asiento in
    // kSelectDiario (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Docum, ...). The
    // shared oDocum lives as long as the callback that holds it.
    auto oDs = std::make_shared<vsql::PagedDataset>(
        [] { return OSRV ? static_cast<vsql::Database*>(OSRV->GetDSEmpresa()) : nullptr; }, oQuery,
        [oDocum](QVariantList& r, const QStringList&) { r[7] = oDocum->siguiente(r.at(2), r.at(0)); });
    // A dataset that failed to set up reports it through lastError; the text is shown and nullptr
    // is returned.
    if (!oDs->lastError().isEmpty()) {
        ShowError(QString(), oDs->lastError());
        return nullptr;
    }
    return oDs;
}

std::shared_ptr<vsql::Dataset> TContaServicios::ListadoExtracto(const QString& cCtaDesde, const QString& cCtaHasta,
                                                                const QDate& dDesde, const QDate& dHasta)
{
    std::shared_ptr<vsql::Dataset> oDs;
    const TCursorOcupado oCursor;
    Lectura(*this, [&](TMyDataSource& oCon) {
        QString cSql = QStringLiteral(
            "SELECT Cuenta, COALESCE( C.Nombre, 'Cuenta no definida' ) AS Nombre, Fecha, Diario, Asiento, Concepto, A.Tipo AS Tipo, Importe, COLOR, Punteo "
            "FROM Apuntes AS A LEFT JOIN Cuentas AS C ON A.Cuenta = C.Codigo WHERE A.FECHA BETWEEN ? AND ?");
        // Missing dates default to the whole year Periodo(): for year N, from 1 January to 31
        // December of N.
        QVariantList aArgs{dDesde.isValid() ? dDesde : QDate(Periodo(), 1, 1), dHasta.isValid() ? dHasta : QDate(Periodo(), 12, 31)};
        // Bounds are trimmed, and a blank one leaves that side open. Each added placeholder gets
        // its value appended right away, which keeps aArgs in placeholder order.
        if (!cCtaDesde.trimmed().isEmpty()) {
            cSql += QStringLiteral(" AND A.Cuenta >= ?");
            aArgs << cCtaDesde.trimmed();
        }
        if (!cCtaHasta.trimmed().isEmpty()) {
            cSql += QStringLiteral(" AND A.Cuenta <= ?");
            aArgs << cCtaHasta.trimmed();
        }
        // Sorting by account first keeps each account's lines together, in date and entry order.
        cSql += QStringLiteral(" ORDER BY A.Cuenta, A.Fecha, A.Asiento");
        oDs = std::make_shared<vsql::Dataset>(oCon.query(cSql, aArgs));
    });
    return oDs;
}

std::shared_ptr<vsql::Dataset> TContaServicios::ListadoCartera(int nTipo, int nOrden, const QDate& dVtoDesde, const QDate& dVtoHasta,
                                                               const QDate& dDesde, const QDate& dHasta, const QList<int>& aTiposEfecto,
                                                               const QList<int>& aEstados, bool lSoloRetenidos, bool lIncluirPagados,
                                                               int nAgrupar)
{
    std::shared_ptr<vsql::Dataset> oDs;
    const TCursorOcupado oCursor;
    Lectura(*this, [&](TMyDataSource& oCon) {
        // The INNER JOIN on EstadoEfectos drops lines whose EstadoID matches no state. The LEFT
        // JOINs keep lines that have no account, payment method or type of bill, with NULL names.
        QString cSql = QStringLiteral(
            "SELECT A.Cuenta AS Cuenta, COALESCE( C.Nombre, 'Cuenta no definida' ) AS Nombre, A.Fecha AS Fecha, A.Diario AS Diario, A.Asiento AS Asiento, "
            "A.Concepto AS Concepto, A.Tipo AS Tipo, A.Importe AS Importe, A.FPagoID AS FPagoID, A.FecVencim AS FecVencim, "
            "A.FecPago AS FecPago, A.Retenido AS Retenido, FP.Nombre AS FormPago, TE.Nombre AS TipoEfecto, EF.Nombre AS EstadoEfecto "
            "FROM Apuntes AS A LEFT JOIN Cuentas AS C ON A.Cuenta = C.Codigo "
            "LEFT JOIN FormasDePago AS FP ON A.FPagoID = FP.FPagoID "
            "LEFT JOIN TipoEfectos AS TE ON FP.TipoEfectoID = TE.TipoEfectoID "
            "INNER JOIN EstadoEfectos AS EF ON A.EstadoID = EF.EstadoEfectoID WHERE ( A.Fecha BETWEEN ? AND ? )");
        // The posting dates are bound as given, with no default for invalid ones.
        QVariantList aArgs{dDesde, dHasta};
        // The due-date filter applies only when both bounds are valid; a single bound is ignored.
        if (dVtoDesde.isValid() && dVtoHasta.isValid()) {
            cSql += QStringLiteral(" AND (A.FecVencim BETWEEN ? AND ?)");
            aArgs << dVtoDesde << dVtoHasta;
        }
        // The financial groups widen the receivables or payables inside
        // one condition, so that the date and state filters still hold.
        switch (nTipo) {
        case 1: cSql += QStringLiteral(" AND ( Substr( A.Cuenta, 1, 4 ) IN ( '4300','4400') )"); break;
        case 2: cSql += QStringLiteral(" AND ( Substr( A.Cuenta, 1, 4 ) IN ( '4000','4100') )"); break;
        case 3:
            cSql += QStringLiteral(" AND ( Substr( A.Cuenta, 1, 4 ) IN ( '4300','4400') OR Substr( A.Cuenta, 1, 2 ) IN ( '53','54' ) )");
            break;
        case 4:
            cSql += QStringLiteral(" AND ( Substr( A.Cuenta, 1, 4 ) IN ( '4000','4100') OR Substr( A.Cuenta, 1, 2 ) IN ( '50','51','52' ) )");
            break;
        // Any other nTipo puts no limit on the accounts. For example, 0 lists every line that
        // passes the remaining filters.
        default: break;
        }
        // By default, paid bills (those that have a FecPago) are left out.
        if (!lIncluirPagados)
            cSql += QStringLiteral(" AND A.FecPago IS NULL");
        if (lSoloRetenidos)
            cSql += QStringLiteral(" AND A.Retenido <> 0");
        if (!aEstados.isEmpty()) {
            // The whole list goes into aArgs as one QVariant holding a QVariantList, bound against
            // the single placeholder.
            cSql += QStringLiteral(" AND A.EstadoID IN( ? )");
            QVariantList a;
            for (int n : aEstados)
                a << n;
            aArgs << QVariant(a);
        }
        if (!aTiposEfecto.isEmpty()) {
            cSql += QStringLiteral(" AND TE.TipoEfectoID IN( ? )");
            QVariantList a;
            for (int n : aTiposEfecto)
                a << n;
            aArgs << QVariant(a);
        }
        // nOrden 1 sorts by posting date and any other value by due date. nAgrupar 2 puts the
        // account before that date, 3 puts the payment method before it, and any other value sorts
        // by the date alone. For example, nOrden 2 with nAgrupar 3 gives ORDER BY A.FPagoID,
        // A.FecVencim.
        const QString cFecha = nOrden == 1 ? QStringLiteral("A.Fecha") : QStringLiteral("A.FecVencim");
        if (nAgrupar == 2)
            cSql += QStringLiteral(" ORDER BY A.Cuenta, ") + cFecha;
        else if (nAgrupar == 3)
            cSql += QStringLiteral(" ORDER BY A.FPagoID, ") + cFecha;
        else
            cSql += QStringLiteral(" ORDER BY ") + cFecha;
        oDs = std::make_shared<vsql::Dataset>(oCon.query(cSql, aArgs));
    });
    return oDs;
}

std::shared_ptr<vsql::Dataset> TContaServicios::ListadoFormasDePago()
{
    std::shared_ptr<vsql::Dataset> oDs;
    const TCursorOcupado oCursor;
    Lectura(*this, [&](TMyDataSource& oCon) {
        // The INNER JOIN leaves out payment methods whose TipoEfectoID has no row in TipoEfectos.
        oDs = std::make_shared<vsql::Dataset>(oCon.query(QStringLiteral(
            "SELECT FP. *, TE.Nombre AS TipoEfecto FROM FormasDePago AS FP "
            "INNER JOIN TipoEfectos AS TE ON FP.TipoEfectoID = TE.TipoEfectoID ORDER BY FP.FPagoID")));
    });
    return oDs;
}

std::shared_ptr<vsql::Dataset> TContaServicios::ListadoActivos()
{
    std::shared_ptr<vsql::Dataset> oDs;
    const TCursorOcupado oCursor;
    Lectura(*this, [&](TMyDataSource& oCon) {
        // Amortizado adds only the rows whose Asiento is not 0. An asset with no rows at all still
        // appears, because its single NULL-joined row counts as 0. HAVING FechaBaja ISNULL keeps
        // only the assets that have no FechaBaja.
        oDs = std::make_shared<vsql::Dataset>(oCon.query(QStringLiteral(
            "SELECT A.Id AS Id, A.Nombre AS Nombre, A.FechaCompra AS FechaCompra, A.ValorCompra AS ValorCompra, A.ValorResidual AS ValorResidual, "
            "SUM( CASE WHEN AA.Asiento <> 0 THEN AA.Importe ELSE 0 END ) AS Amortizado, A.Tipo AS Tipo, AT.Nombre AS DesTipo "
            "FROM Activos AS A LEFT JOIN ActivosApuntes AS AA ON A.ID = AA.Activo "
            "INNER JOIN ActivosTipo AS AT ON A.Tipo = AT.ActivoID "
            "GROUP BY A.ID HAVING FechaBaja ISNULL ORDER BY A.Tipo, A.Id")));
    });
    return oDs;
}
