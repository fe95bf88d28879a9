// The tax data of the books: VAT books and summaries, the data of the 190,
// 340, 347 and 349 returns, the return models' fields and history, the log
// of altered entries and the SII registers.
//
// Amounts are summed in whole cents (in SQL as ROUND(x * 100), whose sum
// of whole numbers is exact) so that a total compared with a threshold is
// the total the user adds up on paper: 3,005.06 is never 3,005.0600000001.
// Year and period filters are date ranges on Fecha, which the (Tipo, Fecha)
// index of Facturas serves; queries over both books name both kinds so
// that the index is still used.
#include "services/Importes.h"
#include "services/Periodos.h"
#include "services/TContaDatasets.h"
#include "services/TContaServicios.h"
#include "services/TSqlBuild.h"
#include "services/TSqliteContaServicios.h"
#include "platform/sql/SqlDatabase.h"
#include <QHash>
#include <algorithm>
#include <cmath>

using ContaDatasets::Lectura;

namespace {

using Importes::Centimos;
using Importes::Redondea;

// Turns a sum kept in whole cents back into euros through Importes::DeCentimos. The totals built
// in cents in this file pass through here before they are stored in a dataset field.
double Euros(qint64 nCentimos)
{
    return Importes::DeCentimos(nCentimos);
}

// Fills oDs (structure set) from the statement, each field from the result
// column of its name. Amount fields are rounded to their decimals, as the
// sums of REAL columns carry binary noise. bFila may complete a row or
// leave it out (false).
void Llena(vsql::MemDataset& oDs, vsql::Statement& st, const std::function<bool(QVariantList&)>& bFila = {})
{
    const int nCampos = oDs.columnCount();
    // Looks up the result column of each dataset field by name once, before any row is read. A
    // value of -1 marks a field the statement does not return.
    QList<int> aCol;
    for (int i = 0; i < nCampos; ++i)
        aCol << st.columnIndex(oDs.columnName(i));
    while (st.next()) {
        QVariantList aFila;
        aFila.reserve(nCampos);
        for (int i = 0; i < nCampos; ++i) {
            const vsql::MemField& f = oDs.field(i);
            // A field with no result column gets the conversion of an empty QVariant. This lets a
            // dataset declare fields that the query never selects.
            QVariant u = vsql::MemDataset::convert(f, aCol.at(i) >= 0 ? st.value(aCol.at(i)) : QVariant());
            // Only amount fields with decimals are rounded. Whole-number fields (nDec 0) and the
            // other types are stored as converted. A sum that arrives as 0.30000000000000004 is
            // stored as 0.30.
            if (f.cType == 'N' && f.nDec > 0)
                u = Redondea(u.toDouble(), f.nDec);
            aFila << u;
        }
        // The callback sees the finished row before it is appended and may change it in place. An
        // empty std::function keeps every row.
        if (!bFila || bFila(aFila))
            oDs.appendRow(aFila);
    }
}

// A structure from a table of the schema: INTEGER columns as whole
// numbers, REAL as amounts, the rest as text; aFechas are dates.
QList<vsql::MemField> EstructuraTabla(TMyDataSource& oCon, const QString& cTabla, const QStringList& aFechas = {})
{
    QList<vsql::MemField> aCampos;
    vsql::Statement st = oCon.prepare(QStringLiteral("PRAGMA table_info(") + oCon.CheckedTable(cTabla) + QLatin1Char(')'), {});
    while (st.next()) {
        const QString cNombre = st.value(1).toString();
        const QString cTipo = st.value(2).toString().toUpper();
        // The date list is checked first, so a date column declared as INTEGER or TEXT still
        // becomes 'D'. Types are matched by substring: INTEGER and BIGINT both contain INT. An
        // empty declared type, TEXT or NUMERIC falls through to the 250-character text field.
        // Every field name is upper-cased.
        if (aFechas.contains(cNombre, Qt::CaseInsensitive))
            aCampos << vsql::MemField{cNombre.toUpper(), 'D', 8, 0};
        else if (cTipo.contains(QLatin1String("INT")))
            aCampos << vsql::MemField{cNombre.toUpper(), 'N', 10, 0};
        else if (cTipo.contains(QLatin1String("REAL")))
            aCampos << vsql::MemField{cNombre.toUpper(), 'N', 15, 2};
        else
            aCampos << vsql::MemField{cNombre.toUpper(), 'C', 250, 0};
    }
    return aCampos;
}

// The range of a period, or a report and an invalid range.
TRangoFechas RangoValido(TContaServicios& oSrv, int nAnio, const QString& cPeriodo)
{
    // The error is shown here, so callers only test isValid() and return null without a message of
    // their own.
    const TRangoFechas r = RangoPeriodo(nAnio, cPeriodo);
    if (!r.isValid())
        oSrv.ShowError(QString(), QStringLiteral("Periodo no válido: %1-%2").arg(nAnio).arg(cPeriodo));
    return r;
}

// A third party bound of the VAT books: empty is no bound, else a code.
bool LimiteTercero(TContaServicios& oSrv, const QString& cTercero, QVariant& uLimite)
{
    // Blanks around the code are ignored. "  42 " binds 42. "" or "   " leaves uLimite invalid and
    // returns true. "4a" shows an error and returns false. Callers add the bound to the query only
    // when uLimite.isValid().
    const QString c = cTercero.trimmed();
    uLimite = QVariant();
    if (c.isEmpty())
        return true;
    bool lOk = false;
    const qlonglong n = c.toLongLong(&lOk);
    if (!lOk) {
        oSrv.ShowError(QString(), QStringLiteral("Código de tercero no válido: %1").arg(c));
        return false;
    }
    uLimite = n;
    return true;
}

QString TipoLibro(int nTipo)
{
    // 1 selects book "S". Any other value, 0 and 2 included, selects "R".
    return nTipo == 1 ? QStringLiteral("S") : QStringLiteral("R");
}

// The three VAT types of an invoice.
const char* const kJoinsTipos =
    " LEFT JOIN TiposIva T1 ON T1.Codigo = F.CodIva1"
    " LEFT JOIN TiposIva T2 ON T2.Codigo = F.CodIva2"
    " LEFT JOIN TiposIva T3 ON T3.Codigo = F.CodIva3";

// The same expression for VAT lines 1, 2 and 3 ("@" is the line), added.
QString PorLinea(const QString& cPlantilla, const QString& cUne = QStringLiteral(" + "))
{
    // Each copy replaces every "@" with the line number, so "F.Base@" gives "(F.Base1 + F.Base2 +
    // F.Base3)". With " UNION ALL " as the joiner, the parentheses wrap three SELECTs into one
    // subquery.
    QStringList a;
    for (int n = 1; n <= 3; ++n)
        a << QString(cPlantilla).replace(QLatin1Char('@'), QString::number(n));
    return QLatin1Char('(') + a.join(cUne) + QLatin1Char(')');
}

// A credit note of the period (F) whose rectified invoice, of the same
// party and book, is dated before the period's first day (the third "?"
// after the period's two): it rectifies an earlier return.
const char* const kAbonoDeOtroPeriodo =
    "( F.AbonaDoc <> '' AND EXISTS ( SELECT 1 FROM Facturas AS FO WHERE FO.Tipo = F.Tipo AND FO.Sujeto = F.Sujeto"
    " AND FO.NumDoc = F.AbonaDoc AND FO.Fecha < ? ) )";

} // namespace

// ---------------------------------------------------------------- withholdings

std::shared_ptr<vsql::MemDataset> TContaServicios::Aeat190Detalle(const QDate& dDesde, const QDate& dHasta)
{
    // Returns the kind-1 withholdings dated in [dDesde, dHasta]. There is one row per party, key,
    // subkey and year of accrual, and the result is null when the read fails.
    auto oDs = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {"CIF", 'C', 15, 0}, {"NOMBRE", 'C', 60, 0}, {"CODPOSTAL", 'C', 5, 0}, {"CLAVE", 'C', 2, 0},
        {"SUBCLAVE", 'C', 2, 0}, {"BASE", 'N', 15, 2}, {"CUOTA", 'N', 15, 2}, {"SUJETO", 'N', 10, 0},
        {"PROVINCIA", 'C', 30, 0}, {"DEVENGO", 'N', 4, 0}});
    // The rate is compared as ROUND(PorIrpf * 100) = 700 so that a stored value such as 6.9999999
    // still matches. Placeholders bind in text order: dDesde first, as the FO.Fecha bound inside
    // Devengo, then the BETWEEN pair. Devengo is 0 for positive bases and for refunds whose
    // rectified invoice is not found before dDesde. Grouping by Devengo keeps refunds of different
    // years in separate rows.
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        // A professional's withholdings at the reduced rate of those who
        // start their activity go under subkey 03 of key G. A negative
        // withholding of an invoice that rectifies one of an earlier year
        // is a refund of that year, kept apart with its year of accrual.
        vsql::Statement st = oCon.prepare(
            QStringLiteral("SELECT T.Cif, T.Nombre, T.CodPostal, T.ClaveIrpf AS Clave,"
                           " CASE WHEN UPPER( TRIM( T.ClaveIrpf ) ) = 'G' AND ROUND( R.PorIrpf * 100 ) = 700 THEN '03'"
                           " ELSE T.SubClaveIrpf END AS SubClave,"
                           " SUM( R.BaseIrpf ) AS Base, SUM( R.CuotaIrpf ) AS Cuota, R.Sujeto, T.Provincia,"
                           " CASE WHEN R.BaseIrpf < 0 THEN COALESCE( ( SELECT CAST( strftime( '%Y', MIN( FO.Fecha ) ) AS INTEGER )"
                           "   FROM Facturas AS F INNER JOIN Facturas AS FO ON FO.Tipo = F.Tipo AND FO.Sujeto = F.Sujeto"
                           "   AND FO.NumDoc = F.AbonaDoc WHERE F.Asiento = R.Asiento AND F.AbonaDoc <> '' AND FO.Fecha < ? ), 0 )"
                           " ELSE 0 END AS Devengo"
                           " FROM Retenciones AS R INNER JOIN Terceros T ON T.Codigo = R.Sujeto"
                           " WHERE R.Tipo = 1 AND R.Fecha BETWEEN ? AND ?"
                           " GROUP BY R.Sujeto, Clave, SubClave, Devengo ORDER BY R.Sujeto, Clave, SubClave, Devengo"),
            {dDesde, dDesde, dHasta});
        // Base and Cuota are sums of REAL columns; Llena rounds them to two decimals.
        Llena(*oDs, st);
    });
    // A failed read returns null rather than a partly filled dataset. Most readers below follow
    // the same pattern.
    return lOk ? oDs : nullptr;
}

// Totals of the kind-1 withholdings in the range. The inner query gives one row per party, so
// Personas counts distinct parties: ten withholdings of three parties give 3. Base and Cuota add
// up the per-party sums.
std::shared_ptr<vsql::MemDataset> TContaServicios::Aeat190Total(const QDate& dDesde, const QDate& dHasta)
{
    auto oDs = std::make_shared<vsql::MemDataset>(
        QList<vsql::MemField>{{"PERSONAS", 'N', 10, 0}, {"BASE", 'N', 15, 2}, {"CUOTA", 'N', 15, 2}});
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        vsql::Statement st = oCon.prepare(
            QStringLiteral("SELECT Count( p ) AS Personas, Sum( b ) AS Base, Sum( c ) AS Cuota FROM"
                           " ( SELECT Count( Sujeto ) AS p, Sum( BaseIRPF ) AS b, Sum( CuotaIRPF ) AS c FROM Retenciones"
                           " WHERE Tipo = 1 AND Fecha BETWEEN ? AND ? GROUP BY Sujeto ) AS Aeat190"),
            {dDesde, dHasta});
        Llena(*oDs, st);
    });
    return lOk ? oDs : nullptr;
}

// Covers every kind of withholding in the range, since there is no filter on R.Tipo. The query
// also groups by T.Codigo, which it does not select. This gives one row per party for each kind,
// key and subkey, so a key's total is the sum of several rows.
std::shared_ptr<vsql::MemDataset> TContaServicios::ResumenRetenAeat(const QDate& dDesde, const QDate& dHasta)
{
    auto oDs = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {"TIPO", 'N', 1, 0}, {"CLAVE", 'C', 2, 0}, {"SUBCLAVE", 'C', 2, 0}, {"BASE", 'N', 15, 2}, {"CUOTA", 'N', 15, 2}});
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        vsql::Statement st = oCon.prepare(
            QStringLiteral("SELECT R.Tipo, T.ClaveIrpf AS Clave, T.SubClaveIrpf AS SubClave, SUM( R.BaseIrpf ) AS Base,"
                           " SUM( R.CuotaIrpf ) AS Cuota FROM Retenciones AS R INNER JOIN Terceros AS T ON R.Sujeto = T.Codigo"
                           " WHERE R.Fecha BETWEEN ? AND ? GROUP BY R.Tipo, T.ClaveIrpf, T.SubClaveIrpf, T.Codigo"),
            {dDesde, dHasta});
        Llena(*oDs, st);
    });
    return lOk ? oDs : nullptr;
}

// ---------------------------------------------------------------- 340, 347, 349

std::shared_ptr<vsql::MemDataset> TContaServicios::Aeat340(int nAnio, int nMes)
{
    // Reads both books for one calendar month. An invalid year or month shows the error and
    // returns null before any query runs.
    const TRangoFechas r = RangoMes(nAnio, nMes);
    if (!r.isValid()) {
        ShowError(QString(), QStringLiteral("Periodo no válido: %1-%2").arg(nAnio).arg(nMes));
        return nullptr;
    }
    // An invoice is included only when the type of its first VAT line is marked IncluirEn340; an
    // invoice whose first type is missing is left out. ESIGIC and ESBI also come from that first
    // type alone. ESBI is 1 for book S when that type's ClaveHacienda, read as an integer, is 1, 3
    // or 5. CCIMPORTE is 0 for a non-cash invoice.
    auto oDs = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {"TIPO", 'C', 1, 0},         {"FECHA", 'D', 8, 0},         {"FECHAOP", 'D', 8, 0},       {"NUMDOC", 'C', 15, 0},
        {"ABONADOC", 'C', 15, 0},    {"BASE1", 'N', 15, 2},        {"BASE2", 'N', 15, 2},        {"BASE3", 'N', 15, 2},
        {"IVA1", 'N', 15, 2},        {"IVA2", 'N', 15, 2},         {"IVA3", 'N', 15, 2},         {"REC1", 'N', 15, 2},
        {"REC2", 'N', 15, 2},        {"REC3", 'N', 15, 2},         {"CODIVA1", 'N', 10, 0},      {"CODIVA2", 'N', 10, 0},
        {"CODIVA3", 'N', 10, 0},     {"TIQINI", 'C', 20, 0},       {"TIQFIN", 'C', 20, 0},       {"CLAVEOP", 'C', 2, 0},
        {"ESIGIC", 'L', 1, 0},       {"PORIVA1", 'N', 5, 2},       {"PORREC1", 'N', 5, 2},       {"PORIVA2", 'N', 5, 2},
        {"PORREC2", 'N', 5, 2},      {"PORIVA3", 'N', 5, 2},       {"PORREC3", 'N', 5, 2},       {"NOMBRE", 'C', 60, 0},
        {"CIF", 'C', 15, 0},         {"CIFPAIS", 'C', 2, 0},       {"CIFTIPO", 'N', 2, 0},       {"ESBI", 'N', 1, 0},
        {"NUMREG", 'N', 10, 0},      {"CRITERIOCAJA", 'L', 1, 0},  {"FECPAGO", 'D', 8, 0},       {"FPAGOID", 'N', 10, 0},
        {"CCIMPORTE", 'N', 15, 2},   {"CUENTABANCARIA", 'C', 34, 0}, {"CHEQUEBANCARIO", 'C', 30, 0},
        {"FPAGOHACIENDA", 'C', 2, 0}});
    // The LEFT JOIN with CriterioCaja repeats an invoice once per payment. GROUP BY Asiento,
    // FecPago, FPagoID folds those copies into one row per payment date and method; an invoice
    // with no payments forms one group with null payment fields. HAVING keeps every non-cash
    // invoice and only the cash-basis groups paid within the month. The month's bounds are bound
    // twice, first for WHERE and then for HAVING.
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        // A cash-basis invoice gives one record per payment date and method
        // within the month, with what was paid; any other invoice one.
        vsql::Statement st = oCon.prepare(
            QStringLiteral(
                "SELECT F.Tipo, F.Fecha, F.FechaOP, F.Numdoc, F.AbonaDoc, F.Base1, F.Base2, F.Base3, F.Iva1, F.Iva2, F.Iva3,"
                " F.Rec1, F.Rec2, F.Rec3, F.CodIva1, F.CodIva2, F.CodIva3, COALESCE( F.TiqIni, 0 ) AS TiqIni,"
                " COALESCE( F.TiqFin, 0 ) AS TiqFin, COALESCE( F.ClaveOp, '' ) AS ClaveOp, T1.EsIgic AS EsIgic,"
                " T1.Iva AS PorIva1, T1.Recargo AS PorRec1, T2.Iva AS PorIva2, T2.Recargo AS PorRec2, T3.Iva AS PorIva3,"
                " T3.Recargo AS PorRec3, T.Nombre, T.Cif, T.CifPais, T.CifTipo,"
                " CASE WHEN F.Tipo = 'S' AND CAST( T1.ClaveHacienda AS INTEGER ) IN ( 1, 3, 5 ) THEN 1 ELSE 0 END AS Esbi,"
                " 0 AS NumReg, F.CriterioCaja, CC.FecPago AS FecPago, CC.FPagoID AS FPagoID,"
                " COALESCE( SUM( ROUND( ( CC.BasePago + CC.IvaPago ) * 100 ) ), 0 ) / 100.0 AS CCImporte,"
                " CC.CuentaBancaria AS CuentaBancaria, CC.ChequeBancario AS ChequeBancario, FP.ClaveHacienda AS FPagoHacienda"
                " FROM Facturas AS F LEFT JOIN CriterioCaja AS CC ON F.Asiento = CC.AsientoFac"
                " LEFT JOIN FormasDePago AS FP ON CC.FPagoID = FP.FPagoID LEFT JOIN Terceros T ON F.Sujeto = T.Codigo")
                + QLatin1String(kJoinsTipos)
                + QStringLiteral(" WHERE F.Tipo IN ( 'R', 'S' ) AND F.Fecha >= ? AND F.Fecha <= ? AND T1.IncluirEn340 = 1"
                                 " GROUP BY F.Asiento, CC.FecPago, CC.FPagoID"
                                 " HAVING F.CriterioCaja = 0 OR ( CC.FecPago >= ? AND CC.FecPago <= ? ) ORDER BY F.Asiento, CC.FecPago, CC.FPagoID"),
            {r.dDesde, r.dHasta, r.dDesde, r.dHasta});
        // Four books, each numbered from 1: issued VAT, issued IGIC,
        // received VAT, received IGIC.
        qint64 aContador[4] = {0, 0, 0, 0};
        // Gets the indices of the fields the callback reads and writes once, outside the row loop.
        const int nTipo = oDs->fieldIndex("TIPO"), nIgic = oDs->fieldIndex("ESIGIC"), nReg = oDs->fieldIndex("NUMREG");
        Llena(*oDs, st, [&](QVariantList& aFila) {
            // The book index is 0 for R and 2 for S, plus 1 when the first type is IGIC. An S row
            // with IGIC therefore goes to counter 3, which is the fourth book.
            const int nLibro = (aFila.at(nTipo).toString() == QLatin1String("R") ? 0 : 2) + (aFila.at(nIgic).toBool() ? 1 : 0);
            // Rows arrive ordered by entry, so register numbers follow entry order within each
            // book. A cash-basis invoice paid on two dates in the month takes two consecutive
            // numbers.
            aFila[nReg] = ++aContador[nLibro];
            return true;
        });
    });
    return lOk ? oDs : nullptr;
}

std::shared_ptr<vsql::MemDataset> TContaServicios::Aeat347(int nAnio)
{
    // Period "A" asks RangoPeriodo for the range the whole return covers. An invalid range has
    // already been reported here.
    const TRangoFechas r = RangoValido(*this, nAnio, QStringLiteral("A"));
    if (!r.isValid())
        return nullptr;
    // The amount fields arrive from SQL in cents; the row callback below turns them into euros.
    auto oDs = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {"TIPO", 'C', 1, 0},        {"SUJETO", 'N', 10, 0},      {"NOMBRE", 'C', 60, 0},      {"CIF", 'C', 15, 0},
        {"PROVINCIA", 'C', 30, 0},  {"CODPOSTAL", 'C', 5, 0},    {"CIFPAIS", 'C', 2, 0},      {"TOTAL347", 'N', 15, 2},
        {"TOTAL347_1", 'N', 15, 2}, {"TOTAL347_2", 'N', 15, 2},  {"TOTAL347_3", 'N', 15, 2},  {"TOTAL347_4", 'N', 15, 2},
        {"TOTALCRITCAJA", 'N', 15, 2}, {"CRITCAJA_1", 'N', 15, 2}, {"CRITCAJA_2", 'N', 15, 2}, {"CRITCAJA_3", 'N', 15, 2},
        {"CRITCAJA_4", 'N', 15, 2},  {"COBRADOCAJA", 'N', 15, 2}});
    // Base + VAT + surcharge of each line whose type counts in the 347, in cents.
    const QString cLineas = PorLinea(
        QStringLiteral("CASE WHEN T@.IncluirEn347 = 1 THEN ROUND( ( F.Base@ + F.Iva@ + F.Rec@ ) * 100 ) ELSE 0 END"));
    // The two cash subqueries correlate only on Tipo and Sujeto. Their value is therefore the same
    // for every row of a group and can stand beside the SUMs. Example: an invoice of the year
    // before totals 1,000.00, with 400.00 paid in that year and 300.00 this year. The first
    // subquery adds 300.00 and the second adds 1,000.00 − 700.00 = 300.00. MAX(0, …) keeps an
    // overpaid invoice at 0. The remainder counts all three lines, whatever IncluirEn347 says.
    const QString cSql =
        QStringLiteral("SELECT F.Tipo, F.Sujeto, T.Nombre, T.Cif, T.Provincia, T.CodPostal, T.CifPais,"
                       " SUM( %1 ) AS Total347,"
                       " SUM( CASE WHEN Month( F.Fecha ) < 4 THEN %1 ELSE 0 END ) AS Total347_1,"
                       " SUM( CASE WHEN Month( F.Fecha ) BETWEEN 4 AND 6 THEN %1 ELSE 0 END ) AS Total347_2,"
                       " SUM( CASE WHEN Month( F.Fecha ) BETWEEN 7 AND 9 THEN %1 ELSE 0 END ) AS Total347_3,"
                       " SUM( CASE WHEN Month( F.Fecha ) > 9 THEN %1 ELSE 0 END ) AS Total347_4,"
                       " SUM( CASE WHEN F.CriterioCaja = 1 THEN %1 ELSE 0 END ) AS TotalCritCaja,"
                       " SUM( CASE WHEN F.CriterioCaja = 1 AND Month( F.Fecha ) < 4 THEN %1 ELSE 0 END ) AS CritCaja_1,"
                       " SUM( CASE WHEN F.CriterioCaja = 1 AND Month( F.Fecha ) BETWEEN 4 AND 6 THEN %1 ELSE 0 END ) AS CritCaja_2,"
                       " SUM( CASE WHEN F.CriterioCaja = 1 AND Month( F.Fecha ) BETWEEN 7 AND 9 THEN %1 ELSE 0 END ) AS CritCaja_3,"
                       " SUM( CASE WHEN F.CriterioCaja = 1 AND Month( F.Fecha ) > 9 THEN %1 ELSE 0 END ) AS CritCaja_4,"
                       // Accrued in the year under the cash-basis regime: what
                       // was collected or paid in it, and what the invoices of
                       // the year before still owe on 31 December. An invoice
                       // older than that accrued whole on 31 December of the
                       // year after its own: a later payment of it (or the
                       // remainder the closing records) is no new accrual.
                       " ( SELECT COALESCE( SUM( ROUND( ( CC.BasePago + CC.IvaPago ) * 100 ) ), 0 ) FROM CriterioCaja AS CC"
                       "   INNER JOIN Facturas AS FC ON FC.Asiento = CC.AsientoFac"
                       "   WHERE FC.Tipo = F.Tipo AND FC.Sujeto = F.Sujeto AND FC.CriterioCaja = 1 AND CC.FecPago BETWEEN ? AND ?"
                       "   AND FC.Fecha >= ? )"
                       " + ( SELECT COALESCE( SUM( MAX( 0, ROUND( ( FA.Base1 + FA.Iva1 + FA.Rec1 + FA.Base2 + FA.Iva2 + FA.Rec2"
                       "   + FA.Base3 + FA.Iva3 + FA.Rec3 ) * 100 ) - ( SELECT COALESCE( SUM( ROUND( ( CP.BasePago + CP.IvaPago ) * 100 ) ), 0 )"
                       "   FROM CriterioCaja AS CP WHERE CP.AsientoFac = FA.Asiento AND CP.FecPago <= ? ) ) ), 0 ) FROM Facturas AS FA"
                       "   WHERE FA.Tipo = F.Tipo AND FA.Sujeto = F.Sujeto AND FA.CriterioCaja = 1 AND FA.Fecha BETWEEN ? AND ? )"
                       " AS CobradoCaja"
                       " FROM Facturas AS F LEFT JOIN Terceros T ON F.Sujeto = T.Codigo")
            .arg(cLineas)
        + QLatin1String(kJoinsTipos)
        + QStringLiteral(" WHERE F.Tipo IN ( 'R', 'S' ) AND F.Fecha BETWEEN ? AND ?"
                         " GROUP BY F.Tipo, F.Sujeto ORDER BY F.Tipo, T.Nombre");
    // Placeholders bind in text order. The first cash subquery takes the year's range and the
    // first day of the year before. The remainder takes the year's last day for the payments
    // already made, then the previous year's range for its invoices. The outer WHERE takes the
    // year itself.
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        vsql::Statement st = oCon.prepare(cSql, {r.dDesde, r.dHasta, r.dDesde.addYears(-1), r.dHasta, r.dDesde.addYears(-1),
                                                 r.dHasta.addYears(-1), r.dDesde, r.dHasta});
        // Indices of the eleven amount fields. TOTAL347 comes first, and the threshold test reads
        // it through aImportes.first().
        QList<int> aImportes;
        for (const char* c : {"TOTAL347", "TOTAL347_1", "TOTAL347_2", "TOTAL347_3", "TOTAL347_4", "TOTALCRITCAJA", "CRITCAJA_1",
                              "CRITCAJA_2", "CRITCAJA_3", "CRITCAJA_4", "COBRADOCAJA"})
            aImportes << oDs->fieldIndex(c);
        // Only third parties whose year is strictly above 3,005.06.
        Llena(*oDs, st, [&](QVariantList& aFila) {
            // A SUM of ROUND values arrives as a REAL count of cents. llround makes it whole
            // before the conversion, so 300507.0000001 becomes exactly 3,005.07.
            for (int i : aImportes)
                aFila[i] = Euros(std::llround(aFila.at(i).toDouble()));
            // The comparison is made in cents: 300506 (3,005.06) is dropped and 300507 is kept. A
            // party whose year totals zero or less is dropped too.
            return Centimos(aFila.at(aImportes.first()).toDouble()) > 300506;
        });
    });
    return lOk ? oDs : nullptr;
}

namespace {

// The intra-community lines of the invoices of a range (tax key 4; on
// received invoices also 5), one row per line with its operation key and
// its base in cents. The key follows from the line's VAT type: one marked
// not subject (services, located where the business customer is) gives a
// supply of services "S" when issued and an acquisition of services "I"
// when received; any other a delivery of goods "E" or an acquisition of
// goods "A". lAbonos: only the credit notes of the
// range that rectify an invoice dated before it; otherwise all but those.
// Three "?" per line: from, to, from.
QString Lineas349(bool lAbonos)
{
    return PorLinea(QStringLiteral(
                 "SELECT F.Tipo AS Tipo, F.Sujeto AS Sujeto, F.Asiento AS Asiento, F.AbonaDoc AS AbonaDoc,"
                 " CASE WHEN TRIM( COALESCE( T@.SiiRepCuotaCeroTipo, '' ) ) = '1' THEN ( CASE WHEN F.Tipo = 'S' THEN 'I' ELSE 'S' END )"
                 " WHEN F.Tipo = 'S' THEN 'A' ELSE 'E' END AS Clave,"
                 " ROUND( F.Base@ * 100 ) AS Base FROM Facturas AS F INNER JOIN TiposIva AS T@ ON T@.Codigo = F.CodIva@"
                 " WHERE F.Tipo IN ( 'R', 'S' ) AND F.Fecha >= ? AND F.Fecha <= ?"
                 " AND ( CAST( T@.ClaveHacienda AS INTEGER ) = 4 OR ( F.Tipo = 'S' AND CAST( T@.ClaveHacienda AS INTEGER ) = 5 ) )"
                 " AND ")
                        + (lAbonos ? QString() : QStringLiteral("NOT ")) + QLatin1String(kAbonoDeOtroPeriodo),
                    QStringLiteral(" UNION ALL "))
           + QStringLiteral(" AS L");
}

QVariantList Rango349(const TRangoFechas& r)
{
    // Builds nine values, three for each of Lineas349's SELECTs: the range's two bounds, then its
    // first day again for the credit-note test.
    QVariantList a;
    for (int n = 0; n < 3; ++n)
        a << r.dDesde << r.dHasta << r.dDesde;
    return a;
}

} // namespace

// Lists the intra-community operations of a period, net of the credit notes that rectify invoices
// of the same period. There is one row per book, party and key. Credit notes that rectify an
// earlier period are excluded here and listed by Aeat349Abonos.
std::shared_ptr<vsql::MemDataset> TContaServicios::Aeat349(int nAnio, const QString& cPeriodo)
{
    const TRangoFechas r = RangoValido(*this, nAnio, cPeriodo);
    if (!r.isValid())
        return nullptr;
    auto oDs = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {"TIPO", 'C', 1, 0}, {"SUJETO", 'N', 10, 0}, {"NOMBRE", 'C', 60, 0}, {"CIF", 'C', 15, 0},
        {"CIFPAIS", 'C', 2, 0}, {"ASIENTO", 'N', 10, 0}, {"BASE", 'N', 15, 2}, {"CLAVE", 'C', 1, 0}});
    // One row per party and operation key, as the return declares them.
    const QString cSql = QStringLiteral("SELECT L.Tipo, L.Sujeto, T.Nombre, T.Cif, T.CifPais, MIN( L.Asiento ) AS Asiento, L.Clave,"
                                        " SUM( L.Base ) AS Base FROM ")
                         + Lineas349(false)
                         + QStringLiteral(" LEFT JOIN Terceros T ON L.Sujeto = T.Codigo GROUP BY L.Tipo, L.Sujeto, L.Clave"
                                          " ORDER BY L.Tipo, L.Sujeto, L.Clave");
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        // The query has no other placeholders, so the nine values of Rango349 are the whole
        // argument list.
        vsql::Statement st = oCon.prepare(cSql, Rango349(r));
        const int nBase = oDs->fieldIndex("BASE");
        Llena(*oDs, st, [&](QVariantList& aFila) {
            // The summed cents are rounded to a whole number before the conversion. Only a
            // positive net base is kept, so a party whose credit notes cancel (net 0) or exceed
            // its invoices is left out.
            const qint64 nCent = std::llround(aFila.at(nBase).toDouble());
            aFila[nBase] = Euros(nCent);
            return nCent > 0;
        });
    });
    return lOk ? oDs : nullptr;
}

// Lists the credit notes of the period that rectify invoices dated before it. There is one row per
// credit note (entry) and key, with the rectified invoice's earliest date as FECHAORIGEN.
std::shared_ptr<vsql::MemDataset> TContaServicios::Aeat349Abonos(int nAnio, const QString& cPeriodo)
{
    const TRangoFechas r = RangoValido(*this, nAnio, cPeriodo);
    if (!r.isValid())
        return nullptr;
    auto oDs = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {"TIPO", 'C', 1, 0}, {"SUJETO", 'N', 10, 0}, {"NOMBRE", 'C', 60, 0}, {"CIF", 'C', 15, 0},
        {"CIFPAIS", 'C', 2, 0}, {"ASIENTO", 'N', 10, 0}, {"FECHAORIGEN", 'D', 8, 0}, {"BASE", 'N', 15, 2},
        {"CLAVE", 'C', 1, 0}});
    // Grouping by L.Asiento is enough to fix Tipo and Sujeto, because the lines of one entry share
    // them. MIN picks the earliest matching invoice when one number appears on several earlier
    // dates.
    const QString cSql =
        QStringLiteral("SELECT L.Tipo, L.Sujeto, T.Nombre, T.Cif, T.CifPais, L.Asiento, L.Clave,"
                       " ( SELECT MIN( FO.Fecha ) FROM Facturas AS FO WHERE FO.Tipo = L.Tipo AND FO.Sujeto = L.Sujeto"
                       "   AND FO.NumDoc = L.AbonaDoc AND FO.Fecha < ? ) AS FechaOrigen, SUM( L.Base ) AS Base FROM ")
        + Lineas349(true)
        + QStringLiteral(" LEFT JOIN Terceros T ON L.Sujeto = T.Codigo GROUP BY L.Asiento, L.Clave"
                         " ORDER BY L.Tipo, L.Sujeto, L.Asiento, L.Clave");
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        // The FechaOrigen subquery's "?" comes first in the text, so dDesde is placed in front of
        // the nine values of Rango349.
        vsql::Statement st = oCon.prepare(cSql, QVariantList{r.dDesde} + Rango349(r));
        const int nBase = oDs->fieldIndex("BASE");
        Llena(*oDs, st, [&](QVariantList& aFila) {
            const qint64 nCent = std::llround(aFila.at(nBase).toDouble());
            aFila[nBase] = Euros(nCent);
            // Any non-zero total is kept, negative ones included, because these rows are
            // rectifications. A credit note whose lines net to 0 is dropped.
            return nCent != 0;
        });
    });
    return lOk ? oDs : nullptr;
}

// ---------------------------------------------------------------- log of altered entries

std::shared_ptr<vsql::MemDataset> TContaServicios::AeatLog(int nAnio, const QString& cPeriodo)
{
    // Returns the log of altered entries for a period. The purge runs before the read, and a
    // failed purge returns null without reading.
    const TRangoFechas r = RangoValido(*this, nAnio, cPeriodo);
    if (!r.isValid())
        return nullptr;
    // EnTransaccion is told whether the company connection is missing or already inside a
    // transaction.
    TMyDataSource* pCon = GetDSEmpresa();
    // An entry is rewritten whole: its lines are deleted and inserted again.
    // A deleted line that exists again unchanged was not altered.
    const bool lPurga = EnTransaccion(QString(), !(pCon && pCon->inTransaction()), [](TMyDataSource& oCon) {
        // Importe is compared for exact equality. A line rewritten with the same date, account,
        // type and amount cancels its 'B' record. A line whose amount changed by one cent keeps
        // its record.
        oCon.run(QStringLiteral(
            "DELETE FROM AeatLog WHERE Operacion = 'B' AND EXISTS( SELECT * FROM Apuntes WHERE AeatLog.Asiento = Apuntes.Asiento"
            " AND AeatLog.FechaAsiento = Apuntes.Fecha AND AeatLog.Cuenta = Apuntes.Cuenta AND AeatLog.Tipo = Apuntes.Tipo"
            " AND AeatLog.Importe = Apuntes.Importe )"));
    });
    if (!lPurga)
        return nullptr;
    auto oDs = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {"OPERACION", 'C', 1, 0}, {"FECHA", 'C', 19, 0}, {"FECHAASIENTO", 'D', 8, 0}, {"ASIENTO", 'N', 10, 0},
        {"CUENTA", 'C', 10, 0}, {"TIPO", 'C', 1, 0}, {"IMPORTE", 'N', 15, 2}, {"INFO", 'C', 100, 0}});
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        // SELECT * is matched to the fields by name, so log columns outside the structure are
        // ignored. The rowid breaks ties within a date, keeping the records of one day in
        // insertion order.
        vsql::Statement st = oCon.prepare(QStringLiteral("SELECT * FROM AeatLog AS A WHERE A.FechaAsiento >= ? AND A.FechaAsiento <= ?"
                                                         " ORDER BY A.FechaAsiento, A.rowid"),
                                          {r.dDesde, r.dHasta});
        Llena(*oDs, st);
    });
    return lOk ? oDs : nullptr;
}

// ---------------------------------------------------------------- VAT summaries

std::shared_ptr<vsql::MemDataset> TContaServicios::ResumenIva(const QDate& dDesde, const QDate& dHasta, int nOrden,
                                                              bool lCriterioCaja)
{
    // Builds per-VAT-type totals over the range for both books together. Types with no movement
    // keep their zeros.
    auto oDs = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {"CODIGO", 'N', 10, 0},  {"TIPO", 'N', 10, 0},         {"CLAVE", 'N', 10, 0},  {"CLAVEHACIENDA", 'N', 10, 0},
        {"NOMBRE", 'C', 40, 0},  {"IVA", 'N', 5, 2},           {"RECARGO", 'N', 5, 2}, {"DEDUCIBLE", 'L', 1, 0},
        {"INCLUIREN347", 'L', 1, 0}, {"BASE", 'N', 15, 2},     {"CUOTAIVA", 'N', 15, 2}, {"CUOTAREC", 'N', 15, 2},
        {"AUTOREP", 'L', 1, 0}});
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        // Every type has its row, figures or not.
        vsql::Statement stTipos = oCon.prepare(
            QStringLiteral("SELECT Codigo, Tipo, Clave, CAST( ClaveHacienda AS INTEGER ) AS ClaveHacienda, Nombre, Iva, Recargo,"
                           " Deducible, IncluirEn347, 0 as Base, 0 as CuotaIva, 0 as CuotaRec, AutoRep FROM TiposIva")
                + (nOrden == 1 ? QStringLiteral(" ORDER BY Tipo, Deducible, Clave, Codigo")
                               : QStringLiteral(" ORDER BY Tipo, Deducible, CAST( ClaveHacienda AS INTEGER ), Codigo")),
            {});
        // After this call the dataset holds one zeroed row per type, in the chosen order. nOrden 1
        // sorts by Clave; any other value sorts by ClaveHacienda.
        Llena(*oDs, stTipos);
        // Maps each type code to its row. If two types shared a code, the later row would take
        // both types' amounts.
        QHash<qint64, int> hFila;
        const int nCodigo = oDs->fieldIndex("CODIGO");
        for (int i = 0; i < oDs->recordCount(); ++i)
            hFila.insert(oDs->record(i).at(nCodigo).toLongLong(), i);
        // Three cent accumulators per dataset row, kept parallel to the rows by index.
        QList<qint64> aBase(oDs->recordCount(), 0), aIva(oDs->recordCount(), 0), aRec(oDs->recordCount(), 0);
        auto suma = [&](qint64 nTipo, double nBase, double nIva, double nRec) {
            const auto it = hFila.constFind(nTipo);
            // Code 0 marks an unused invoice line. A code with no TiposIva row is ignored too.
            if (nTipo == 0 || it == hFila.constEnd())
                return;
            // Each amount is rounded to cents before it is added. The summary therefore equals the
            // sum of the rounded invoice amounts: 0.104 and 0.104 add up to 0.20, not 0.21.
            aBase[*it] += Centimos(nBase);
            aIva[*it] += Centimos(nIva);
            aRec[*it] += Centimos(nRec);
        };

        // With lCriterioCaja, cash-basis invoices are left out of this pass and counted by their
        // payments below. Without it they count by invoice date like any other invoice.
        vsql::Statement stFac = oCon.prepare(
            QStringLiteral("SELECT F.CodIva1, F.CodIva2, F.CodIva3, F.Base1, F.Iva1, F.Rec1, F.Base2, F.Iva2, F.Rec2,"
                           " F.Base3, F.Iva3, F.Rec3 FROM Facturas AS F WHERE F.Tipo IN ( 'R', 'S' ) AND F.Fecha BETWEEN ? AND ?")
                + (lCriterioCaja ? QStringLiteral(" AND F.CriterioCaja = 0") : QString()),
            {dDesde, dHasta});
        // Columns 0–2 hold the codes. Line n's base, VAT and surcharge are at 3+3n, 4+3n and 5+3n,
        // so the second line (n = 1) reads columns 6, 7 and 8: Base2, Iva2 and Rec2.
        while (stFac.next())
            for (int n = 0; n < 3; ++n)
                suma(stFac.value(n).toLongLong(), stFac.value(3 + 3 * n).toDouble(), stFac.value(4 + 3 * n).toDouble(),
                     stFac.value(5 + 3 * n).toDouble());
        if (lCriterioCaja) {
            // Cash-basis invoices count by what was paid in the range.
            vsql::Statement stPag = oCon.prepare(
                QStringLiteral("SELECT CodIvaID, Sum( BasePago ), Sum( IvaPago ) FROM CriterioCaja"
                               " WHERE FecPago BETWEEN ? AND ? GROUP BY CodIvaID"),
                {dDesde, dHasta});
            // Payments carry no surcharge, so 0.0 stands in for it. Each payment sum is added by
            // SQL and rounded to cents once.
            while (stPag.next())
                suma(stPag.value(0).toLongLong(), stPag.value(1).toDouble(), stPag.value(2).toDouble(), 0.0);
        }
        const int nBase = oDs->fieldIndex("BASE"), nIva = oDs->fieldIndex("CUOTAIVA"), nRec = oDs->fieldIndex("CUOTAREC");
        // The cent totals are written back as euros only after all invoices and payments have been
        // read.
        for (int i = 0; i < oDs->recordCount(); ++i) {
            oDs->setRecordValue(i, nBase, Euros(aBase.at(i)));
            oDs->setRecordValue(i, nIva, Euros(aIva.at(i)));
            oDs->setRecordValue(i, nRec, Euros(aRec.at(i)));
        }
    });
    return lOk ? oDs : nullptr;
}

// Summarises both books by tax key, rate and flags, built in memory from invoice lines and then
// cash-basis payments. No dataset is created until every read has succeeded.
std::shared_ptr<vsql::MemDataset> TContaServicios::ResumenIvaAeat(const QDate& dDesde, const QDate& dHasta)
{
    // One summary row. The book, key, rate and three flags form its identity; nBase and nCuota
    // accumulate.
    struct TAcumulado {
        QString cTipo;
        qint64 nClave;
        qint64 nPorcen;  // hundredths of a point
        bool lRecargo, lDeduc, lAutoRep;
        qint64 nBase = 0, nCuota = 0;  // cents
    };
    QList<TAcumulado> aAcum;
    // An unused line (no type, so no key) counts nothing. Self-charged VAT
    // is reported as base x rate whatever quota the invoice kept; a
    // surcharge counts only when there is one.
    auto acumula = [&](const QString& cTipo, const QVariant& uClave, double nPorcen, double nBase, double nCuota,
                       bool lDeduc, bool lRecargo, bool lAutoRep) {
        if (uClave.isNull())
            return;
        const qint64 nClave = uClave.toLongLong();
        // The rate is rounded to two decimals and kept in hundredths. 21 and 20.999999 both land
        // on the row with 2100.
        const double nPor = Redondea(nPorcen, 2);
        const qint64 nPorCent = Centimos(nPor);
        TAcumulado* p = nullptr;
        // A linear search over the rows built so far. There is one row per distinct combination
        // that has been met.
        for (TAcumulado& a : aAcum)
            if (a.cTipo == cTipo && a.nClave == nClave && a.nPorcen == nPorCent && a.lRecargo == lRecargo
                && a.lDeduc == lDeduc && a.lAutoRep == lAutoRep) {
                p = &a;
                break;
            }
        if (!p) {
            aAcum.append(TAcumulado{cTipo, nClave, nPorCent, lRecargo, lDeduc, lAutoRep});
            // p points into aAcum only for this call; a later append may move the elements.
            p = &aAcum.last();
        }
        if (!lRecargo && lAutoRep)
            nCuota = Redondea(nBase * nPor / 100.0, 2);
        if (lRecargo && Centimos(nCuota) == 0)
            return;
        // The base is added on every call that gets this far. A surcharge row therefore also
        // receives the line's base, but only when its surcharge is non-zero.
        p->nBase += Centimos(nBase);
        p->nCuota += Centimos(nCuota);
    };
    // Rows keep the order they are first met in: the invoices as the
    // (Tipo, Fecha) index gives them, issued before received, then the
    // cash-basis payments.
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        QStringList aCols;
        for (int n = 1; n <= 3; ++n)
            aCols << QStringLiteral("T%1.ClaveHacienda AS Clave%1, T%1.Iva AS TipoIva%1, T%1.Recargo AS TipoRec%1,"
                                    " T%1.Deducible AS Ded%1, T%1.AutoRep AS Aut%1")
                         .arg(n);
        // Reads only non-cash invoices; cash-basis ones count through their payments below.
        vsql::Statement stFac = oCon.prepare(
            QStringLiteral("SELECT F.Tipo, F.Base1, F.Base2, F.Base3, F.Iva1, F.Iva2, F.Iva3, F.Rec1, F.Rec2, F.Rec3, ")
                + aCols.join(QStringLiteral(", ")) + QStringLiteral(" FROM Facturas AS F") + QLatin1String(kJoinsTipos)
                + QStringLiteral(" WHERE F.Tipo IN ( 'R', 'S' ) AND F.CriterioCaja = 0 AND F.Fecha BETWEEN ? AND ?"),
            {dDesde, dHasta});
        while (stFac.next()) {
            const QString cTipo = stFac.value(0).toString();
            for (int n = 0; n < 3; ++n) {
                // For n = 1 the key is at 15, the VAT rate at 16, the surcharge rate at 17,
                // deductible at 18 and self-charge at 19. The base is at 2, the VAT at 5 and the
                // surcharge at 8.
                const int c = 10 + 5 * n;
                const QVariant uClave = stFac.value(c);
                const bool lDed = stFac.value(c + 3).toInt() != 0, lAut = stFac.value(c + 4).toInt() != 0;
                const double nBase = stFac.value(1 + n).toDouble();
                // Each line is passed twice: once with the VAT rate and quota, and once as a
                // surcharge row with the surcharge rate and amount.
                acumula(cTipo, uClave, stFac.value(c + 1).toDouble(), nBase, stFac.value(4 + n).toDouble(), lDed, false, lAut);
                acumula(cTipo, uClave, stFac.value(c + 2).toDouble(), nBase, stFac.value(7 + n).toDouble(), lDed, true, lAut);
            }
        }
        // The book comes from the type's Tipo: 1 gives 'S' and anything else 'R'. A payment whose
        // code has no type gets a null key and counts nothing.
        vsql::Statement stPag = oCon.prepare(
            QStringLiteral("SELECT CASE WHEN T.Tipo = 1 THEN 'S' ELSE 'R' END AS Tipo, C.BasePago AS Base, C.IvaPago AS Iva,"
                           " T.ClaveHacienda AS Clave, T.Iva AS TipoIva, T.Recargo AS TipoRec, T.Deducible AS Ded,"
                           " T.AutoRep as Aut FROM CriterioCaja AS C LEFT JOIN TiposIva AS T ON T.Codigo = C.CodIvaID"
                           " WHERE C.FecPago BETWEEN ? AND ?"),
            {dDesde, dHasta});
        // Payments add only VAT rows, never surcharge rows.
        while (stPag.next())
            acumula(stPag.value(0).toString(), stPag.value(3), stPag.value(4).toDouble(), stPag.value(1).toDouble(),
                    stPag.value(2).toDouble(), stPag.value(6).toInt() != 0, false, stPag.value(7).toInt() != 0);
    });
    if (!lOk)
        return nullptr;
    auto oDs = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {"TIPO", 'C', 1, 0}, {"CLAVE", 'N', 2, 0}, {"PORCEN", 'N', 5, 2}, {"BASE", 'N', 15, 2}, {"CUOTA", 'N', 15, 2},
        {"RECARGO", 'L', 1, 0}, {"DEDUC", 'L', 1, 0}, {"AUTOREP", 'L', 1, 0}});
    oDs->reserve(static_cast<int>(aAcum.size()));
    for (const TAcumulado& a : aAcum)
        oDs->appendRow({a.cTipo, a.nClave, Euros(a.nPorcen), Euros(a.nBase), Euros(a.nCuota), a.lRecargo, a.lDeduc,
                        a.lAutoRep});
    return oDs;
}

// ---------------------------------------------------------------- VAT books

std::shared_ptr<vsql::Dataset> TContaServicios::InformeIva(int nTipo, const QDate& dDesde, const QDate& dHasta,
                                                           const QString& cTerDesde, const QString& cTerHasta,
                                                           int nClaveDesde, int nClaveHasta, int nClaveHacDesde,
                                                           int nClaveHacHasta, int nOrden, bool lSoloFechas)
{
    // Returns the lines of one VAT book, one row per used line, with optional party, key and
    // tax-key filters. A malformed party code returns null before any query.
    QVariant uTerDesde, uTerHasta;
    if (!LimiteTercero(*this, cTerDesde, uTerDesde) || !LimiteTercero(*this, cTerHasta, uTerHasta))
        return nullptr;
    // One query per VAT line; UNION ALL keeps two identical lines of one
    // invoice, which are two lines of the book all the same.
    QString cPlantilla = QStringLiteral(
        "SELECT F.Fecha, F.Sujeto, F.Numdoc, F.Concepto, F.CriterioCaja as CritCaja, F.Asiento, @ as Linea,"
        " F.CodIva@ as CodIva, F.Base@ as Base, F.Iva@ as Iva, F.Rec@ as Rec, T.Nombre as Ternom, T.Cif as TerCif,"
        " I.Clave, I.ClaveHacienda, I.Iva as IvaPor, I.Recargo as IvaRec, I.Nombre as IvaNom, I.AutoRep,"
        " T.CifPais as TerPais, I.Online as IvaOnLine"
        " FROM Facturas as F LEFT JOIN Terceros T ON F.Sujeto = T.Codigo LEFT JOIN TiposIva as I ON F.CodIva@ = I.Codigo"
        " WHERE F.Tipo = ? AND F.CodIva@ > 0 AND ");
    // Arguments are appended in the same order as the condition text. A new condition must add its
    // text and its values together.
    QVariantList aArgs{TipoLibro(nTipo)};
    // With lSoloFechas false, an invoice dated outside the range is also listed when any of its
    // cash-basis payments falls inside it.
    if (lSoloFechas) {
        cPlantilla += QStringLiteral("F.Fecha >= ? AND F.Fecha <= ?");
        aArgs << dDesde << dHasta;
    } else {
        cPlantilla += QStringLiteral("( ( F.Fecha >= ? AND F.Fecha <= ? ) OR F.Asiento IN"
                                     " ( SELECT DISTINCT AsientoFac FROM CriterioCaja WHERE FecPago >= ? AND FecPago <= ? ) )");
        aArgs << dDesde << dHasta << dDesde << dHasta;
    }
    if (uTerDesde.isValid()) {
        cPlantilla += QStringLiteral(" AND F.Sujeto >= ?");
        aArgs << uTerDesde;
    }
    if (uTerHasta.isValid()) {
        cPlantilla += QStringLiteral(" AND F.Sujeto <= ?");
        aArgs << uTerHasta;
    }
    // 0 and 9 mean no bound, so only a narrower range adds the filter. Once added, the filter also
    // drops lines whose type is missing, because a null Clave fails BETWEEN.
    if (nClaveDesde > 0 || nClaveHasta < 9) {
        cPlantilla += QStringLiteral(" AND (I.Clave BETWEEN ? AND ?)");
        aArgs << nClaveDesde << nClaveHasta;
    }
    if (nClaveHacDesde > 0 || nClaveHacHasta < 9) {
        cPlantilla += QStringLiteral(" AND (CAST( I.ClaveHacienda AS INTEGER ) BETWEEN ? AND ?)");
        aArgs << nClaveHacDesde << nClaveHacHasta;
    }
    QStringList aPartes;
    QVariantList aTodos;
    // Each of the three SELECTs repeats the same placeholders, so the argument list is appended
    // three times.
    for (int n = 1; n <= 3; ++n) {
        aPartes << QString(cPlantilla).replace(QLatin1Char('@'), QString::number(n));
        aTodos << aArgs;
    }
    // nOrden 1–4 picks the first sort key; any other value sorts by date. Fecha, Asiento and Linea
    // follow as tie-breakers, so one invoice's lines stay together in line order.
    static const char* const aOrden[] = {" ORDER BY Fecha", " ORDER BY Sujeto", " ORDER BY Clave", " ORDER BY ClaveHacienda"};
    const QString cSql = QStringLiteral("SELECT * FROM (") + aPartes.join(QStringLiteral(" UNION ALL "))
                         + QStringLiteral(") AS Informe") + QLatin1String(aOrden[(nOrden >= 1 && nOrden <= 4) ? nOrden - 1 : 0])
                         + QStringLiteral(", Fecha, Asiento, Linea");
    std::shared_ptr<vsql::Dataset> oDs;
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) { oDs = std::make_shared<vsql::Dataset>(oCon.query(cSql, aTodos)); });
    return lOk ? oDs : nullptr;
}

// Returns one row per invoice of the book, with its three VAT lines side by side. A malformed
// party code returns null before any query.
std::shared_ptr<vsql::MemDataset> TContaServicios::ListadoIva(int nTipo, const QDate& dDesde, const QDate& dHasta,
                                                              const QString& cTerDesde, const QString& cTerHasta, int nOrden,
                                                              bool lCriterioCaja)
{
    QVariant uTerDesde, uTerHasta;
    if (!LimiteTercero(*this, cTerDesde, uTerDesde) || !LimiteTercero(*this, cTerHasta, uTerHasta))
        return nullptr;
    QString cSql = QStringLiteral(
        "SELECT F.Asiento, F.Fecha, F.Numdoc, F.Abonadoc, F.Sujeto, F.CtaSujeto, F.Concepto, F.CodIva1, F.Base1, F.Iva1,"
        " F.Rec1, F.CodIva2, F.Base2, F.Iva2, F.Rec2, F.CodIva3, F.Base3, F.Iva3, F.Rec3, F.Criteriocaja AS CritCaja,"
        " T.Nombre as Ternom, T.Cif as Tercif, T.Cifpais as Terpais"
        " FROM Facturas as F LEFT JOIN Terceros as T ON F.Sujeto = T.Codigo WHERE F.Tipo = ?");
    QVariantList aArgs{TipoLibro(nTipo)};
    if (lCriterioCaja) {
        // The invoices of the range and the cash-basis ones paid in it.
        cSql += QStringLiteral(" AND ((F.Fecha >= ? AND F.Fecha <= ?) OR (F.Asiento IN"
                               " (SELECT DISTINCT AsientoFac FROM CriterioCaja WHERE FecPago >= ? AND FecPago <= ? )))");
        aArgs << dDesde << dHasta << dDesde << dHasta;
    } else {
        cSql += QStringLiteral(" AND (F.Fecha >= ? AND F.Fecha <= ?)");
        aArgs << dDesde << dHasta;
    }
    if (uTerDesde.isValid()) {
        cSql += QStringLiteral(" AND F.Sujeto >= ?");
        aArgs << uTerDesde;
    }
    if (uTerHasta.isValid()) {
        cSql += QStringLiteral(" AND F.Sujeto <= ?");
        aArgs << uTerHasta;
    }
    // nOrden 2 sorts by party, 3 by RowId (the table's row order) and any other value by date. No
    // tie-breaker is added.
    cSql += nOrden == 2 ? QStringLiteral(" ORDER BY F.Sujeto") : nOrden == 3 ? QStringLiteral(" ORDER BY F.RowId")
                                                                            : QStringLiteral(" ORDER BY F.Fecha");
    auto oDs = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {"ASIENTO", 'N', 10, 0}, {"FECHA", 'D', 8, 0},    {"NUMDOC", 'C', 15, 0},  {"ABONADOC", 'C', 15, 0},
        {"SUJETO", 'N', 10, 0},  {"CTASUJETO", 'C', 10, 0}, {"CONCEPTO", 'C', 60, 0}, {"CODIVA1", 'N', 10, 0},
        {"BASE1", 'N', 13, 2},   {"IVA1", 'N', 13, 2},    {"REC1", 'N', 13, 2},    {"CODIVA2", 'N', 10, 0},
        {"BASE2", 'N', 13, 2},   {"IVA2", 'N', 13, 2},    {"REC2", 'N', 13, 2},    {"CODIVA3", 'N', 10, 0},
        {"BASE3", 'N', 13, 2},   {"IVA3", 'N', 13, 2},    {"REC3", 'N', 13, 2},    {"CRITCAJA", 'L', 1, 0},
        {"TERNOM", 'C', 60, 0},  {"TERCIF", 'C', 10, 0},  {"TERPAIS", 'C', 2, 0}});
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        vsql::Statement st = oCon.prepare(cSql, aArgs);
        Llena(*oDs, st);
    });
    return lOk ? oDs : nullptr;
}

// ---------------------------------------------------------------- return models

QString TContaServicios::TextoVersionModelo(double nVersion)
{
    // Formats the version as text with two decimals. UpdCamposModeloAeat stores this text, while
    // the reads compare round(CAST(Version AS REAL), 2), so "1.10" and a stored 1.1 match.
    return Importes::Texto(nVersion, 2);
}

// Loads a model's fields into oDs and, when pCab is given, its header. Returns false when the read
// fails or the model has no fields, even if a header row exists.
bool TContaServicios::DatasetModeloAeat(vsql::MemDataset& oDs, int nModelo, double nVersion, TModeloAeatCab* pCab)
{
    const double nVer = Importes::Redondea(nVersion, 2);
    return Lectura(*this, [&](TMyDataSource& oCon) {
               // The structure comes from the table's own columns, so a column added to
               // ModelosCampos appears here with no change to this method.
               QList<vsql::MemField> aCampos = EstructuraTabla(oCon, QStringLiteral("ModelosCampos"));
               // The box's value and the editor's control live beside the fields.
               aCampos << vsql::MemField{"VALOR", 'C', 250, 0} << vsql::MemField{"OCONTROL", 'N', 10, 0};
               oDs.setStructure(aCampos);
               // The NULL Valor and oControl columns give the two extra fields a result column to
               // fill from; both start null.
               vsql::Statement st = oCon.prepare(
                   QStringLiteral("SELECT *, NULL as Valor, NULL as oControl FROM ModelosCampos WHERE Modelo = ?"
                                  " AND round( CAST( Version AS REAL ), 2 ) = ? ORDER BY Pagina, Orden"),
                   {nModelo, nVer});
               Llena(oDs, st);
               if (pCab) {
                   const QVariantList aCab = oCon.queryRow(
                       QStringLiteral("SELECT Nombre, Version, OrigenDatos, PreCalc, PostCalc, Exportable FROM Modelos"
                                      " WHERE Modelo = ? AND round( CAST( Version AS REAL ), 2 ) = ?"),
                       {nModelo, nVer});
                   // The header is copied only when all six columns are present and none is null;
                   // otherwise pCab is left as the caller passed it. Version (index 1) is read but
                   // not copied.
                   const bool lCompleta =
                       aCab.size() == 6 && std::all_of(aCab.cbegin(), aCab.cend(), [](const QVariant& u) { return !u.isNull(); });
                   if (lCompleta) {
                       pCab->cNombre = aCab.at(0).toString();
                       pCab->nOrigenDatos = aCab.at(2).toInt();
                       pCab->cPreCalc = aCab.at(3).toString();
                       pCab->cPostCalc = aCab.at(4).toString();
                       pCab->lExportable = aCab.at(5).toInt() != 0;
                   }
               }
           })
           && oDs.recordCount() > 0;
}

// Replaces the fields of one model and version with the rows of pDs. A null pDs only deletes them.
// Returns false when there is no open connection or an SqlError occurs.
bool TContaServicios::UpdCamposModeloAeat(const vsql::AbstractDataset* pDs, int nModelo, double nVersion)
{
    const double nVer = Importes::Redondea(nVersion, 2);
    const QString cVersion = TextoVersionModelo(nVer);
    TMyDataSource* pCon = GetDSEmpresa();
    if (!pCon || !pCon->isOpen())
        return false;
    TMyDataSource& oCon = *pCon;
    // Deleting the fields and writing them back is one change: a failure
    // half-way must not leave the model without its fields. Inside a
    // caller's transaction the caller rolls back.
    const bool lPropia = !oCon.inTransaction();
    try {
        if (lPropia)
            oCon.Begin();
        oCon.run(QStringLiteral("DELETE FROM ModelosCampos WHERE Modelo = ? AND round( CAST( Version AS REAL ), 2 ) = ?"),
                 {nModelo, nVer});
        if (pDs) {
            // The dataset's fields that are columns of the table, named as
            // the schema names them; the rest (VALOR, OCONTROL) stay out.
            const QStringList aTabla = oCon.columnsOf(QStringLiteral("ModelosCampos"));
            static const QStringList aFijas{QStringLiteral("Modelo"), QStringLiteral("Version"), QStringLiteral("Pagina"),
                                            QStringLiteral("Orden")};
            QStringList aNombres = aFijas;
            QList<int> aOrigen;
            for (const QString& cCol : aTabla) {
                if (aFijas.contains(cCol, Qt::CaseInsensitive))
                    continue;
                const int n = pDs->columnIndex(cCol);
                if (n >= 0) {
                    aNombres << cCol;
                    aOrigen << n;
                }
            }
            QStringList aCitados, aMarcas;
            for (const QString& c : aNombres) {
                aCitados << QLatin1Char('"') + c + QLatin1Char('"');
                aMarcas << QStringLiteral("?");
            }
            const QString cInsert = QStringLiteral("INSERT INTO ModelosCampos (") + aCitados.join(QStringLiteral(", "))
                                    + QStringLiteral(") VALUES (") + aMarcas.join(QStringLiteral(", ")) + QLatin1Char(')');
            // Without a Pagina column, every row goes to page 1.
            const int nPagina = pDs->columnIndex(QStringLiteral("Pagina"));
            QVariant uPaginaAnt;
            int nOrden = 0;
            for (int r = 0; r < pDs->rowCount(); ++r) {
                const QVariant uPagina = nPagina >= 0 ? pDs->value(r, nPagina) : QVariant(1);
                // The order restarts at 1 on every change of page.
                nOrden = (r > 0 && uPagina.toLongLong() == uPaginaAnt.toLongLong()) ? nOrden + 1 : 1;
                uPaginaAnt = uPagina;
                // The values follow aNombres: the four fixed columns first, then the copied
                // columns in aOrigen order.
                QVariantList aValores{nModelo, cVersion, uPagina.toLongLong(), nOrden};
                for (int n : aOrigen)
                    aValores << pDs->value(r, n);
                oCon.run(cInsert, aValores);
            }
        }
        if (lPropia)
            oCon.Commit();
        return true;
    } catch (const vsql::SqlError&) {
        if (lPropia)
            oCon.Rollback();
        return false;
    }
}

// Reads the stored box values of a model for one exercise and period. A passed dataset is reused
// and given the three-field structure; a null one is replaced by a new dataset.
std::shared_ptr<vsql::MemDataset> TContaServicios::DatasetModelosHistorico(int nModelo, int nEjercicio, const QString& cPeriodo,
                                                                           std::shared_ptr<vsql::MemDataset> oDs)
{
    if (!oDs)
        oDs = std::make_shared<vsql::MemDataset>();
    oDs->setStructure({{"CASILLA", 'C', 10, 0}, {"TIPO", 'N', 2, 0}, {"VALOR", 'C', 250, 0}});
    const bool lOk = Lectura(*this, [&](TMyDataSource& oCon) {
        vsql::Statement st = oCon.prepare(QStringLiteral("SELECT Casilla, Tipo, Valor FROM ModelosHistorico"
                                                         " WHERE Modelo = ? AND Ejercicio = ? AND Periodo = ? ORDER BY Casilla"),
                                          {nModelo, nEjercicio, cPeriodo});
        Llena(*oDs, st);
    });
    return lOk ? oDs : nullptr;
}

// Replaces the stored history of one model, exercise and period with the rows of oCampos, all
// within one EnTransaccion call.
bool TContaServicios::GuardaDatosModelo(const vsql::AbstractDataset& oCampos, int nModelo, int nEjercicio,
                                        const QString& cPeriodo)
{
    const int nCasilla = oCampos.columnIndex(QStringLiteral("Casilla"));
    const int nTipo = oCampos.columnIndex(QStringLiteral("Tipo"));
    const int nValor = oCampos.columnIndex(QStringLiteral("Valor"));
    TMyDataSource* pCon = GetDSEmpresa();
    return EnTransaccion(QStringLiteral("Guardar datos modelo Aeat"), !(pCon && pCon->inTransaction()), [&](TMyDataSource& oCon) {
        // The column check throws inside the body before the DELETE runs, so missing columns never
        // clear the stored history.
        if (nCasilla < 0 || nTipo < 0 || nValor < 0)
            throw vsql::SqlError(QStringLiteral("Faltan las columnas Casilla, Tipo o Valor en los datos del modelo"));
        oCon.run(QStringLiteral("DELETE FROM ModelosHistorico WHERE Modelo = ? AND Ejercicio = ? AND Periodo = ?"),
                 {nModelo, nEjercicio, cPeriodo});
        for (int r = 0; r < oCampos.rowCount(); ++r) {
            const QString cCasilla = oCampos.value(r, nCasilla).toString().trimmed();
            if (cCasilla.toDouble() <= 0)
                continue;
            const int nTipoCampo = oCampos.value(r, nTipo).toInt();
            const QVariant uValor = oCampos.value(r, nValor);
            QString cValor;
            if (nTipoCampo == 1) {
                cValor = uValor.toString();
            } else if (nTipoCampo == 2) {
                // The number as it is, without blanks: 12 is "12".
                const double n = uValor.toString().trimmed().toDouble();
                // Example: 12 becomes "12.0000000000", then "12." and finally "12". 0.5 gives
                // "0.5". Negative zero ends as "-0" and becomes "0". Text that is not a number
                // converts to 0.
                cValor = QString::number(n, 'f', 10);
                while (cValor.endsWith(QLatin1Char('0')))
                    cValor.chop(1);
                if (cValor.endsWith(QLatin1Char('.')))
                    cValor.chop(1);
                if (cValor == QLatin1String("-0"))
                    cValor = QStringLiteral("0");
            } else {
                // Amounts with exactly two decimals: 1234.5 is "1234.50".
                cValor = Importes::Texto(uValor.toString().trimmed().toDouble(), 2);
            }
            oCon.run(QStringLiteral("INSERT INTO ModelosHistorico (Modelo, Ejercicio, Periodo, Casilla, Tipo, Valor)"
                                    " VALUES (?, ?, ?, ?, ?, ?)"),
                     {nModelo, nEjercicio, cPeriodo, cCasilla, nTipoCampo, cValor});
        }
    });
}

// ---------------------------------------------------------------- SII registers

bool TContaServicios::DatasetSII(vsql::MemDataset& oDs, int nTipo, const QDate& dDesde, const QDate& dHasta)
{
    // Loads one book's invoices in the range for the SII, with party data, the rates of all three
    // lines and the keys of the first line. nTipo 1 reads book "R"; any other value reads "S".
    // Returns the result of the read even when no rows match.
    return Lectura(*this, [&](TMyDataSource& oCon) {
        QList<vsql::MemField> aCampos = EstructuraTabla(
            oCon, QStringLiteral("Facturas"),
            {QStringLiteral("Fecha"), QStringLiteral("FechaOp"), QStringLiteral("FechaSii"), QStringLiteral("Vto1"),
             QStringLiteral("Vto2"), QStringLiteral("Vto3")});
        // The extra fields follow the table's own columns and take the names the query gives them.
        aCampos << vsql::MemField{"BASE", 'N', 15, 2} << vsql::MemField{"IVA", 'N', 15, 2} << vsql::MemField{"TOTAL", 'N', 15, 2}
                << vsql::MemField{"NOMBRE", 'C', 60, 0} << vsql::MemField{"PERSONAFISICA", 'L', 1, 0}
                << vsql::MemField{"CIF", 'C', 15, 0} << vsql::MemField{"CIFTIPO", 'N', 2, 0} << vsql::MemField{"CIFPAIS", 'C', 2, 0}
                << vsql::MemField{"DIRECCION", 'C', 60, 0} << vsql::MemField{"POBLACION", 'C', 40, 0}
                << vsql::MemField{"PROVINCIA", 'C', 30, 0} << vsql::MemField{"CODPOSTAL", 'C', 5, 0}
                << vsql::MemField{"PAIS", 'C', 30, 0} << vsql::MemField{"CAMBIADO", 'N', 1, 0}
                << vsql::MemField{"SIIARRENCLAVEREGIMEN", 'C', 2, 0} << vsql::MemField{"SIIARRENSITUAINM", 'C', 2, 0}
                << vsql::MemField{"SIIARRENREFCATASTRO", 'C', 25, 0} << vsql::MemField{"TIPOIVA1", 'N', 5, 2}
                << vsql::MemField{"TIPOREC1", 'N', 5, 2} << vsql::MemField{"TIPOIVA2", 'N', 5, 2}
                << vsql::MemField{"TIPOREC2", 'N', 5, 2} << vsql::MemField{"TIPOIVA3", 'N', 5, 2}
                << vsql::MemField{"TIPOREC3", 'N', 5, 2} << vsql::MemField{"CLAVEHACIENDA", 'C', 2, 0}
                << vsql::MemField{"DEDUCIBLE", 'L', 1, 0} << vsql::MemField{"AUTOREP", 'L', 1, 0}
                << vsql::MemField{"SIIREPCUOTACEROTIPO", 'C', 2, 0} << vsql::MemField{"SIIREPCUOTACEROCLAVE", 'C', 2, 0}
                << vsql::MemField{"SIIREPCUOTACEROEXPORT", 'C', 2, 0} << vsql::MemField{"FECHAABONO", 'D', 8, 0}
                << vsql::MemField{"IMPORTEABONO", 'N', 15, 2} << vsql::MemField{"MENSAJE", 'M', 254, 0};
        oDs.setStructure(aCampos);
        // Base, Iva and Total add the three lines, and Iva includes the surcharges. Cambiado
        // starts at 0, which ActualizaSII treats as unchanged. FechaAbono starts as today's local
        // date.
        vsql::Statement st = oCon.prepare(
            QStringLiteral(
                "SELECT F.*, Base1 + Base2 + Base3 as Base, Iva1 + Iva2 + Iva3 + Rec1 + Rec2 + Rec3 as Iva,"
                " Base1 + Base2 + Base3 + Iva1 + Iva2 + Iva3 + Rec1 + Rec2 + Rec3 as Total, T.Nombre, T.PersonaFisica, T.Cif,"
                " T.CifTipo, T.CifPais, T.Direccion, T.Poblacion, T.Provincia, T.CodPostal, T.Pais, 0 AS Cambiado,"
                " T.SiiArrenClaveRegimen, T.SiiArrenSituaInm, T.SiiArrenRefCatastro, T1.Iva AS TipoIva1, T1.Recargo AS TipoRec1,"
                " T2.Iva AS TipoIva2, T2.Recargo AS TipoRec2, T3.Iva AS TipoIva3, T3.Recargo AS TipoRec3, T1.ClaveHacienda,"
                " T1.Deducible, T1.AutoRep, T1.SiiRepCuotaCeroTipo, T1.SiiRepCuotaCeroClave, T1.SiiRepCuotaCeroExport,"
                " Date( 'now', 'localtime' ) AS FechaAbono, 0 AS ImporteAbono, '' AS Mensaje"
                " FROM Facturas as F LEFT JOIN Terceros as T ON F.Sujeto = T.Codigo")
                + QLatin1String(kJoinsTipos)
                + QStringLiteral(" WHERE F.Tipo = ? AND ( F.Fecha BETWEEN ? AND ? ) ORDER BY F.Fecha"),
            {nTipo == 1 ? QStringLiteral("R") : QStringLiteral("S"), dDesde, dHasta});
        Llena(oDs, st);
    });
}

// Writes the AEAT state and result of every marked row back to Facturas, matched by entry, then
// clears the marks.
bool TContaServicios::ActualizaSII(vsql::MemDataset& oDs)
{
    const int nCambiado = oDs.fieldIndex(QStringLiteral("CAMBIADO"));
    const int nAeat = oDs.fieldIndex(QStringLiteral("AEAT"));
    const int nResult = oDs.fieldIndex(QStringLiteral("AEATRESULT"));
    const int nAsiento = oDs.fieldIndex(QStringLiteral("ASIENTO"));
    const int nFechaSii = oDs.fieldIndex(QStringLiteral("FECHASII"));
    // FECHASII is optional. Without any of the other four fields the method returns false and
    // writes nothing.
    if (nCambiado < 0 || nAeat < 0 || nResult < 0 || nAsiento < 0)
        return false;
    QList<int> aCambiados;
    for (int i = 0; i < oDs.recordCount(); ++i)
        if (oDs.record(i).at(nCambiado).toDouble() != 0)
            aCambiados << i;
    // When nothing is marked, the method returns true without touching the connection.
    if (aCambiados.isEmpty())
        return true;
    TMyDataSource* pCon = GetDSEmpresa();
    if (!pCon || !pCon->isOpen())
        return false;
    // Opens its own transaction only when none is open. Otherwise these updates join the caller's
    // transaction.
    const bool lPropia = !pCon->inTransaction();
    try {
        if (lPropia)
            pCon->Begin();
        for (int i : aCambiados) {
            const QVariantList& a = oDs.record(i);
            // An accepted sending carries its date (FECHASII, when the row holds
            // one): the next selection starts there.
            const QDate dSii = nFechaSii >= 0 ? a.at(nFechaSii).toDate() : QDate();
            if (dSii.isValid())
                pCon->run(QStringLiteral("UPDATE Facturas SET Aeat = ?, AeatResult = ?, FechaSii = ? WHERE Asiento = ?"),
                          {a.at(nAeat), a.at(nResult), dSii, a.at(nAsiento)});
            else
                pCon->run(QStringLiteral("UPDATE Facturas SET Aeat = ?, AeatResult = ? WHERE Asiento = ?"),
                          {a.at(nAeat), a.at(nResult), a.at(nAsiento)});
        }
        if (lPropia)
            pCon->Commit();
    } catch (const vsql::SqlError&) {
        if (lPropia)
            pCon->Rollback();
        // The marks stay: the states were not written and a retry must write them.
        return false;
    }
    // The marks are cleared only after every update has run without an SqlError.
    for (int i : aCambiados)
        oDs.setRecordValue(i, nCambiado, 0);
    return true;
}

// Returns the latest FechaSii over all invoices, as a date.
QDate TContaServicios::LastSII()
{
    QDate d;
    Lectura(*this, [&](TMyDataSource& oCon) {
        // Only the first ten characters are parsed, so a stored timestamp keeps its date part. A
        // null value, another format or a failed read leaves an invalid QDate.
        d = QDate::fromString(oCon.scalar(QStringLiteral("SELECT Max(FechaSii) FROM Facturas")).toString().left(10),
                              QStringLiteral("yyyy-MM-dd"));
    });
    return d;
}

// ---------------------------------------------------------------- master database

vsql::Dataset TSqliteContaServicios::DatasetAeatIva(const QString& cOrigen, const QString& cTipo)
{
    // The keys live in the master database; without its connection one is
    // opened for this query only.
    std::unique_ptr<TMyDataSource> oPropia;
    // Reads the operation keys of one origin, for all types or for one type.
    TMyDataSource* pCon = oDSGeneral();
    if (!pCon || !pCon->isOpen()) {
        QString cError;
        // oPropia owns the fallback connection and destroys it when the method returns.
        oPropia = NuevoDataSource(cDataDir() + QStringLiteral("General.db"), &cError);
        if (!oPropia) {
            ShowError(QString(), cError);
            return vsql::Dataset();
        }
        pCon = oPropia.get();
    }
    try {
        // With an empty cTipo, every type of the origin is returned, with an extra empty Valor
        // column. With a type given, the rows carry no Valor.
        if (cTipo.isEmpty())
            return pCon->query(QStringLiteral("SELECT *, '' AS Valor FROM FacturasClaveOperacion WHERE Origen = ? ORDER BY Clave"),
                               {cOrigen});
        return pCon->query(QStringLiteral("SELECT * FROM FacturasClaveOperacion WHERE Origen = ? AND Tipo = ? ORDER BY Clave"),
                           {cOrigen, cTipo});
    } catch (const vsql::SqlError& e) {
        // Any SqlError is shown and yields an empty Dataset, the same result as a connection that
        // could not be opened.
        ShowError(QString(), e.message());
        return vsql::Dataset();
    }
}
