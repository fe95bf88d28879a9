// The datasets behind the pages: journal, session, ledger, accounts, third
// parties, invoice books, reconciliation, statement layouts, analytic
// search, portfolio, remittances and assets.
#include "services/TContaServicios.h"
#include "services/TContaDatasets.h"
#include "services/Pitido.h"
#include "platform/sql/SqlDatabase.h"

using namespace ContaDatasets;

namespace {

// The journal's line columns, shared by the day view. Fecpago is renamed FecPago, and Docum is
// selected as a zero placeholder that DatasetDiario later overwrites with the entry's ordinal
// within the day.
const QString kJournalColumns = QStringLiteral(
    "A.ID AS ID, A.Asiento AS Asiento, A.Diario AS Diario, A.Fecha AS Fecha, A.Cuenta AS Cuenta, A.Concepto AS Concepto, "
    "A.Tipo AS Tipo, A.Importe AS Importe, A.Iva AS Iva, A.Punteo AS Punteo, A.Username AS Username, "
    "A.FecVencim AS FecVencim, A.Fecpago AS FecPago, 0 AS Docum");

// First and last day of a calendar year. These are the default date limits wherever a caller
// passes an invalid QDate and the company's Periodo() stands in as the year.
QDate inicioAnio(int nAnio) { return QDate(nAnio, 1, 1); }
QDate finAnio(int nAnio) { return QDate(nAnio, 12, 31); }

// Converts a list of ids into a QVariantList so the whole list can be bound as the single value of
// the "IN ( ? )" in DatasetPorListaIds. Reserving first avoids regrowing the list for large
// selections.
QVariantList enteros(const QList<qint64>& a)
{
    QVariantList aOut;
    aOut.reserve(a.size());
    for (qint64 n : a)
        aOut << n;
    return aOut;
}

} // namespace

// ---------------------------------------------------------------- journal, session, lines by id

bool TContaServicios::DatasetDiario(vsql::MemDataset& oDs, QDate& dFecha, const QString& cDiario, int nMover)
{
    // An empty journal code falls back to journal "1", both for the date move and for the day's
    // query.
    const QString cTipo = cDiario.isEmpty() ? QStringLiteral("1") : cDiario;
    oDs.setStructure(EstructuraDiario());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        // dFecha is in/out. A positive nMover jumps to the nearest later date that has lines in
        // this journal, and a negative one jumps to the nearest earlier date. With no such date
        // the date is kept, Pitido is called, and the same day is reloaded.
        if (nMover != 0) {
            const QVariant u = nMover > 0
                ? oCon.scalar(QStringLiteral("SELECT Fecha FROM Apuntes WHERE Fecha > ? AND Diario = ? ORDER BY Fecha LIMIT 1"), {dFecha, cTipo})
                : oCon.scalar(QStringLiteral("SELECT Fecha FROM Apuntes WHERE Fecha < ? AND Diario = ? ORDER BY Fecha DESC LIMIT 1"), {dFecha, cTipo});
            // The scalar comes back in the database's own form. It is converted with a date field
            // spec like the dataset's FECHA, so an empty result gives an invalid date rather than
            // a bogus one.
            const QDate dNueva = vsql::MemDataset::convert({"FECHA", 'D', 8, 0}, u).toDate();
            if (dNueva.isValid())
                dFecha = dNueva;
            else
                Pitido();
        }
        vsql::Statement st = oCon.prepare(
            QStringLiteral("SELECT ") + kJournalColumns
                + QStringLiteral(", COALESCE( C.Nombre, 'Cuenta no definida' ) AS NomCta, COALESCE( S.Debe - S.Haber, 0 ) AS SaldoCta, A.EstadoID AS EstadoID, A.COLOR AS Color, "
                                 "A.Etiquetas AS Etiquetas, A.Nota AS Nota "
                                 "FROM Apuntes AS A LEFT JOIN Cuentas AS C ON A.Cuenta = C.Codigo "
                                 "LEFT JOIN Saldos_Act AS S ON A.Cuenta = S.Cuenta WHERE A.Fecha = ? AND A.Diario = ? ORDER BY A.ID"),
            {dFecha, cTipo});
        // DOCUM: the entry's ordinal within the day.
        const int nAsiento = oDs.fieldIndex("ASIENTO"), nDocum = oDs.fieldIndex("DOCUM");
        // The ordinal starts at 0, so the first row always bumps it to 1. Rows arrive ordered by
        // ID, and the count rises whenever the entry number differs from the previous row's. For
        // entries 5, 5, 7, 7, 9, DOCUM reads 1, 1, 2, 2, 3.
        qint64 nDoc = 0;
        QVariant uUltimo;
        LlenaDesde(oDs, st, [&](QVariantList& r) {
            if (nDoc == 0 || r.at(nAsiento) != uUltimo)
                ++nDoc;
            uUltimo = r.at(nAsiento);
            r[nDocum] = nDoc;
        });
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// Loads the lines the current user has posted since nUltAsiento, in entry and id order, into the
// journal structure.
bool TContaServicios::DatasetSesion(vsql::MemDataset& oDs)
{
    oDs.setStructure(EstructuraDiario());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        vsql::Statement st = oCon.prepare(
            QStringLiteral("SELECT Id, Asiento, Diario, Fecha, A.Cuenta AS Cuenta, Concepto, Tipo, Importe, Iva, Punteo, Username, FecVencim, "
                           "FecPago, 0 AS Docum, CSA.Nombre AS NomCta, ( CSA.Debe - CSA.Haber ) AS SaldoCta, EstadoId, COLOR, "
                           "Etiquetas, Nota FROM Apuntes AS A LEFT JOIN Cuentas_Saldos_Act AS CSA ON A.Cuenta = CSA.Cuenta "
                           "WHERE A.Asiento > ? AND A.Username = ? ORDER BY A.ASIENTO, A.ID"),
            {nUltAsiento, cUserName});
        // DOCUM, set at each new entry: back to 1 when the entry's first
        // line has another date or side than the previous entry's first line.
        const int nAsiento = oDs.fieldIndex("ASIENTO"), nFecha = oDs.fieldIndex("FECHA"), nTipo = oDs.fieldIndex("TIPO"),
                  nDocum = oDs.fieldIndex("DOCUM");
        // lPrimero forces the first row to start an entry, whatever the stored previous values
        // are.
        bool lPrimero = true;
        QVariant uAsiento, uFecha, uTipo;
        qint64 nDoc = 0;
        LlenaDesde(oDs, st, [&](QVariantList& r) {
            if (lPrimero || r.at(nAsiento) != uAsiento) {
                // The reset compares against the previous entry's first line. If entry 10 is dated
                // 1 March on side D it gets 1; entry 11 on the same date and side gets 2; entry 12
                // dated 2 March gets 1 again. Lines within one entry all share that entry's
                // number.
                if (lPrimero || r.at(nFecha) != uFecha || r.at(nTipo) != uTipo)
                    nDoc = 1;
                else
                    ++nDoc;
                lPrimero = false;
                uAsiento = r.at(nAsiento);
                uFecha = r.at(nFecha);
                uTipo = r.at(nTipo);
            }
            r[nDocum] = nDoc;
        });
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// Loads the lines whose ids are listed, ordered by date and id, with their account name and
// current balance.
bool TContaServicios::DatasetPorListaIds(vsql::MemDataset& oDs, const QList<qint64>& aIds)
{
    // The structure is set before the empty check, so an empty id list still leaves the caller
    // with a dataset whose fields exist but which has no rows.
    oDs.setStructure({{"ID", 'N', 10, 0},        {"FECHA", 'D', 8, 0},     {"CUENTA", 'C', 10, 0},  {"CONCEPTO", 'C', 60, 0},
                      {"TIPO", 'C', 1, 0},       {"IMPORTE", 'N', 13, 2},  {"FECVENCIM", 'D', 8, 0}, {"NOMCTA", 'C', 60, 0},
                      {"SALDOCTA", 'N', 13, 2},  {"ESTADOID", 'N', 10, 0}, {"COLOR", 'N', 10, 0},   {"ETIQUETAS", 'N', 10, 0},
                      {"NOTA", 'L', 1, 0}});
    if (aIds.isEmpty())
        return false;
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        vsql::Statement st = oCon.prepare(
            QStringLiteral("SELECT Id, Fecha, A.Cuenta AS Cuenta, Concepto, Tipo, Importe, FecVencim, CSA.Nombre AS NomCta, "
                           "( CSA.Debe - CSA.Haber ) AS SaldoCta, EstadoId, COLOR, Etiquetas, Nota "
                           "FROM Apuntes AS A LEFT JOIN Cuentas_Saldos_Act AS CSA ON A.Cuenta = CSA.Cuenta WHERE A.Id IN ( ? )\r\n"
                           "ORDER BY A.Fecha, A.Id"),
            {QVariant(enteros(aIds))});
        LlenaDesde(oDs, st);
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// ---------------------------------------------------------------- account ledger

bool TContaServicios::DatasetExtracto(vsql::MemDataset& oDs, const QString& cCuenta, const QDate& dDesde, const QDate& dHasta)
{
    // Without dates the ledger covers the company year. Only one end may be given, and the other
    // then defaults on its own.
    const QDate dIni = dDesde.isValid() ? dDesde : inicioAnio(Periodo());
    const QDate dFin = dHasta.isValid() ? dHasta : finAnio(Periodo());
    oDs.setStructure(EstructuraExtracto());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        // The opening balance reads the lines, not Saldos: it needs a day,
        // not a month. Summed in cents, so it is exact.
        qint64 nAnterior = 0;
        // The opening balance is computed only when the range does not start on 1 January. For
        // dIni of 15 March it sums the lines from 1 January to 14 March of that year, debits
        // positive and credits negative, in cents. On 1 January the opening balance stays 0.
        if (!(dIni.month() == 1 && dIni.day() == 1)) {
            nAnterior = oCon.scalar(QStringLiteral(
                "SELECT SUM( CASE WHEN Tipo = 'D' THEN CAST( round( Importe * 100 ) AS INTEGER ) "
                "ELSE - CAST( round( Importe * 100 ) AS INTEGER ) END ) FROM Apuntes WHERE Cuenta = ? AND ( Fecha BETWEEN ? AND ? )"),
                {cCuenta, inicioAnio(dIni.year()), dIni.addDays(-1)}).toLongLong();
        }
        // The "Saldo anterior" row always comes first, dated the day before the range, with its
        // balance in both the amount and the balance column. The field order here must match
        // EstructuraExtracto.
        oDs.appendRow({dIni.addDays(-1), "-", 0, QStringLiteral("Saldo anterior ..."), "-", Euros(nAnterior), Euros(nAnterior),
                       false, QVariant(), QVariant(), 0, 0, 0, false, false});
        vsql::Statement st = oCon.prepare(
            QStringLiteral("SELECT Fecha, Diario, Asiento, Concepto, Tipo, Importe, 0 AS Saldo, Punteo, FecVencim, FecPago, Id, COLOR, "
                           "Etiquetas, Iva, Nota FROM Apuntes AS A WHERE A.Cuenta = ? AND A.Fecha >= ? AND A.Fecha <= ? "
                           "ORDER BY A.Fecha, A.Asiento, A.Id"),
            {cCuenta, dIni, dFin});
        // The running balance is carried in cents: a credit line takes its
        // amount away, any other adds it.
        qint64 nSaldo = nAnterior;
        // Column positions are looked up once, before the rows stream in, so the row callback does
        // no name lookups.
        const int nTipo = oDs.fieldIndex("TIPO"), nImporte = oDs.fieldIndex("IMPORTE"), nSaldoCol = oDs.fieldIndex("SALDO");
        LlenaDesde(oDs, st, [&](QVariantList& r) {
            const qint64 n = Centimos(r.at(nImporte).toDouble());
            // Starting from an opening balance of 10000 cents, a D line of 25.50 gives 12550 and a
            // following H line of 5.00 gives 12050. Only "H" subtracts, so any other side value
            // adds.
            nSaldo += r.at(nTipo).toString() == QLatin1String("H") ? -n : n;
            r[nSaldoCol] = Euros(nSaldo);
        });
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// ---------------------------------------------------------------- masters

bool TContaServicios::DatasetCuentas(vsql::MemDataset& oDs)
{
    // Every account, ordered by code, into the accounts structure.
    oDs.setStructure(EstructuraCuentas());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        vsql::Statement st = oCon.prepare(QStringLiteral("SELECT Codigo, Nombre, Tipo FROM Cuentas ORDER BY Codigo"), {});
        LlenaDesde(oDs, st);
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// A convenience overload that always returns a new dataset. When the read fails or the table is
// empty, the dataset has the structure but no rows.
std::shared_ptr<vsql::MemDataset> TContaServicios::DatasetCuentas()
{
    auto oDs = std::make_shared<vsql::MemDataset>();
    DatasetCuentas(*oDs);
    return oDs;
}

// No structure is set here: loadFrom takes the columns from the query, so the dataset mirrors
// whatever columns Terceros has.
bool TContaServicios::DatasetTerceros(vsql::MemDataset& oDs)
{
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        oDs.loadFrom(oCon.query(QStringLiteral("SELECT * FROM Terceros ORDER BY Codigo")));
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// ---------------------------------------------------------------- invoice books

namespace {

// Per invoice, the three bases and the VAT and surcharge quotas are added into totals. CodIvas
// lists the codes joined by commas and skips a second or third code of 0: codes 21, 10, 0 give
// "21,10". Clip is 1 when the entry has a note.
const QString kSelectFacturas = QStringLiteral(
    "SELECT Asiento, Fecha, Sujeto, T.Nombre AS Nombre, NumDoc, Base1 + Base2 + Base3 AS Base, "
    "Iva1 + Iva2 + Iva3 + Rec1 + Rec2 + Rec3 AS Cuotas, "
    "Base1 + Base2 + Base3 + Iva1 + Iva2 + Iva3 + Rec1 + Rec2 + Rec3 AS TotalFac, "
    "CodIva1 || CASE WHEN CODIVA2 > 0 THEN ',' || CodIva2 ELSE '' END || CASE WHEN CodIva3 > 0 THEN ',' || CodIva3 ELSE '' END AS CodIvas, "
    "CtaSujeto, CASE WHEN N.AsientoID IS NULL THEN 0 ELSE 1 END AS Clip");

const QString kFromFacturas = QStringLiteral(
    " FROM Facturas AS F LEFT JOIN Terceros AS T ON F.Sujeto = T.Codigo LEFT JOIN Notas AS N ON F.Asiento = N.AsientoID");

// Sums of two-decimal amounts come back with binary noise; the grid's
// totals add these, so they are kept to the cent.
const char* const kImportesFacturas[] = {"BASE", "CUOTAS", "TOTALFAC"};

// Rewrites each of the three amount columns of every record through cents, so a sum such as 0.1 +
// 0.2 is stored as 0.30.
void redondeaImportes(vsql::MemDataset& oDs)
{
    for (const char* c : kImportesFacturas) {
        const int n = oDs.fieldIndex(QLatin1String(c));
        for (int i = 0; i < oDs.recordCount(); ++i)
            oDs.setRecordValue(i, n, Euros(Centimos(oDs.recordValue(i, n).toDouble())));
    }
}

// The colour of an invoice is that of one line of its entry. kSinColorFacturas puts -1 in the same
// column when the subquery's cost is to be avoided.
const QString kColorFacturas = QStringLiteral(", (SELECT Color FROM Apuntes as A WHERE A.Asiento = F.Asiento LIMIT 1) as Color");
const QString kSinColorFacturas = QStringLiteral(", -1 as Color");
// Book type and an inclusive date range. argsLibro produces its three bound values in this order.
const QString kWhereLibro = QStringLiteral(" WHERE F.Tipo = ? AND ( F.Fecha BETWEEN ? AND ? )");

// The book's type and dates as bound to kWhereLibro; no dates, the company year.
QVariantList argsLibro(TContaServicios& oSrv, const QString& cTipo, const QDate& dDesde, const QDate& dHasta)
{
    // The type is uppercased, so "e" and "E" select the same book.
    return {cTipo.toUpper(), dDesde.isValid() ? dDesde : inicioAnio(oSrv.Periodo()),
            dHasta.isValid() ? dHasta : finAnio(oSrv.Periodo())};
}

// The full book in one read: every column including the entry colour, ordered by date and entry,
// amounts rounded to the cent.
bool leeFacturas(TContaServicios& oSrv, vsql::MemDataset& oDs, const QString& cTipo, const QDate& dDesde, const QDate& dHasta)
{
    // The structure is set before reading, so a failed or empty read still leaves a dataset with
    // the invoice fields.
    oDs.setStructure(EstructuraFacturas());
    bool lHay = false;
    Lectura(oSrv, [&](TMyDataSource& oCon) {
        vsql::Statement st = oCon.prepare(kSelectFacturas + kColorFacturas + kFromFacturas + kWhereLibro
                                              + QStringLiteral(" ORDER BY F.Fecha, F.Asiento"),
                                          argsLibro(oSrv, cTipo, dDesde, dHasta));
        LlenaDesde(oDs, st);
        redondeaImportes(oDs);
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// Fills the records of hRegistros (entry number -> record) from the
// statement's rows, each value as LlenaDesde and redondeaImportes leave it.
void rellenaFacturas(vsql::MemDataset& oDs, vsql::Statement& st, const QHash<qint64, int>& hRegistros)
{
    // Each dataset field is matched to a statement column by name. A field the statement does not
    // select (such as a column absent from the SELECT) maps to -1 and is written as a null
    // QVariant.
    const QList<vsql::MemField>& aFields = oDs.fields();
    QList<int> aMap;
    for (const vsql::MemField& f : aFields)
        aMap << st.columnIndex(f.cName);
    // Flags which positions are BASE, CUOTAS or TOTALFAC, so the row loop rounds only those.
    QList<bool> aImporte(aFields.size(), false);
    for (const char* c : kImportesFacturas)
        aImporte[oDs.fieldIndex(QLatin1String(c))] = true;
    // Each statement row is routed by its entry number to the record that asked for it. Rows of
    // entries not in hRegistros are read and skipped, which is what lets the one-pass read over
    // the whole book work.
    const int nClave = st.columnIndex(QStringLiteral("ASIENTO"));
    while (st.next()) {
        const int r = hRegistros.value(st.columnInt64(nClave), -1);
        if (r < 0)
            continue;
        for (int i = 0; i < aFields.size(); ++i) {
            QVariant u = aMap.at(i) >= 0 ? vsql::MemDataset::convertColumn(aFields.at(i), st, aMap.at(i)) : QVariant();
            if (aImporte.at(i))
                u = Euros(Centimos(u.toDouble()));
            oDs.setRecordValue(r, i, u);
        }
    }
}

// Keys bound at a time in "Asiento IN (…)"; more records than kMaxPorClave
// are read in one pass over the book instead.
constexpr int kClavesPorLectura = 500;
// If the set of requested records is larger than this, one pass over the whole book is used;
// otherwise the keys are sent in batches of kClavesPorLectura.
constexpr int kMaxPorClave = 4000;

} // namespace

// Reads the whole book at once; DatasetFacturasPorDemanda is the lazy form of the same rows.
bool TContaServicios::DatasetFacturas(vsql::MemDataset& oDs, const QString& cTipo, const QDate& dDesde, const QDate& dHasta)
{
    return leeFacturas(*this, oDs, cTipo, dDesde, dHasta);
}

// Builds the book in two stages. Now: one record per invoice holding only ASIENTO, plus the book's
// base and quota totals in cents through nBase and nCuotas. Later: the loader fills the other
// columns of records when they are first asked for.
bool ContaDatasets::DatasetFacturasPorDemanda(TContaServicios& oSrv, vsql::MemDataset& oDs, const QString& cTipo,
                                              const QDate& dDesde, const QDate& dHasta, qint64& nBase, qint64& nCuotas)
{
    oDs.setStructure(EstructuraFacturas());
    // The totals are zeroed first, so an empty book or a failed read reports 0 rather than
    // leftover values.
    nBase = nCuotas = 0;
    const QVariantList aArgs = argsLibro(oSrv, cTipo, dDesde, dHasta);
    const int nAsiento = oDs.fieldIndex(QStringLiteral("ASIENTO"));
    bool lHay = false;
    Lectura(oSrv, [&](TMyDataSource& oCon) {
        // The entry numbers alone come from the index on (Tipo, Fecha).
        vsql::Statement st = oCon.prepare(
            QStringLiteral("SELECT F.Asiento FROM Facturas AS F") + kWhereLibro + QStringLiteral(" ORDER BY F.Fecha, F.Asiento"),
            aArgs);
        // The numbers are collected first because the record count must be known before
        // appendEmpty creates the records.
        std::vector<qint64> aClaves;
        while (st.next())
            aClaves.push_back(st.columnInt64(0));
        // The records are created empty and only their ASIENTO is set, in the statement's date and
        // entry order.
        oDs.appendEmpty(static_cast<int>(aClaves.size()));
        for (int r = 0; r < static_cast<int>(aClaves.size()); ++r)
            oDs.setRecordValue(r, nAsiento, qlonglong(aClaves[r]));
        // An empty book leaves lHay false and skips the totals query; the loader is still
        // installed.
        if (aClaves.empty())
            return;
        // Each invoice to the cent first, as its row shows it (SQL's round
        // is the program's own). Read over the entry numbers from the first
        // to the last of the book, in the table's order: one pass over
        // consecutive pages instead of a jump per invoice from the index.
        const auto [itMin, itMax] = std::minmax_element(aClaves.begin(), aClaves.end());
        // The unary plus on Tipo and Fecha keeps SQLite from choosing those indexes, leaving the
        // Asiento range to drive the scan. The type and date conditions still drop other books'
        // invoices that fall inside the range.
        vsql::Statement stSum = oCon.prepare(
            QStringLiteral("SELECT sum(CAST(round((Base1 + Base2 + Base3) * 100) AS INTEGER)), "
                           "sum(CAST(round((Iva1 + Iva2 + Iva3 + Rec1 + Rec2 + Rec3) * 100) AS INTEGER)) FROM Facturas AS F "
                           "WHERE F.Asiento BETWEEN ? AND ? AND +F.Tipo = ? AND ( +F.Fecha BETWEEN ? AND ? )"),
            {*itMin, *itMax, aArgs[0], aArgs[1], aArgs[2]});
        // Each sum is rounded per invoice before adding, so the totals equal the sum of the rows
        // as shown.
        if (stSum.next()) {
            nBase = stSum.columnInt64(0);
            nCuotas = stSum.columnInt64(1);
        }
        lHay = oDs.rowCount() > 0;
    });
    // The rest of each row when it is first asked for, from the company open
    // then; the entry colour stays -1 (RecuperaColor).
    oDs.setLoader(
        [aArgs, nAsiento](vsql::MemDataset& o, const QList<int>& aRegistros) {
            // Maps each requested record's entry number to its record index for rellenaFacturas. A
            // duplicate entry number would keep only the last record.
            QHash<qint64, int> h;
            h.reserve(aRegistros.size());
            for (int r : aRegistros)
                h.insert(o.recordValue(r, nAsiento).toLongLong(), r);
            if (!OSRV)
                return;
            Lectura(*OSRV, [&](TMyDataSource& oCon) {
                const QString cSelect = kSelectFacturas + kSinColorFacturas + kFromFacturas;
                // With more than 4000 records wanted, the whole book is read once with its type
                // and dates, and rellenaFacturas keeps the wanted rows.
                if (h.size() > kMaxPorClave) {
                    vsql::Statement st = oCon.prepare(cSelect + kWhereLibro, aArgs);
                    rellenaFacturas(o, st, h);
                    return;
                }
                const QList<qint64> aClaves = h.keys();
                // Keys go in batches of at most 500. For 1200 keys that means three statements of
                // 500, 500 and 200 placeholders.
                for (qsizetype i = 0; i < aClaves.size(); i += kClavesPorLectura) {
                    const qsizetype n = std::min<qsizetype>(kClavesPorLectura, aClaves.size() - i);
                    QVariantList aValores;
                    for (qsizetype k = 0; k < n; ++k)
                        aValores << aClaves.at(i + k);
                    // One "?" per key in the batch, matching aValores value for value.
                    QStringList aMarcas(n, QStringLiteral("?"));
                    vsql::Statement st =
                        oCon.prepare(cSelect + QStringLiteral(" WHERE F.Asiento IN (") + aMarcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                                     aValores);
                    rellenaFacturas(o, st, h);
                }
            });
        },
        nAsiento);
    return lHay;
}

// A convenience overload that returns a new dataset. When the read fails, it has the invoice
// structure and no rows.
std::shared_ptr<vsql::MemDataset> TContaServicios::DatasetFacturas(const QString& cTipo, const QDate& dDesde, const QDate& dHasta)
{
    auto oDs = std::make_shared<vsql::MemDataset>();
    DatasetFacturas(*oDs, cTipo, dDesde, dHasta);
    return oDs;
}

// One invoice by its entry number. Neither colour fragment is added to the SELECT, so the
// dataset's colour field is filled only if a selected column matches it.
bool TContaServicios::DatasetFactura(vsql::MemDataset& oDs, qint64 nAsiento)
{
    oDs.setStructure(EstructuraFacturas());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        vsql::Statement st = oCon.prepare(kSelectFacturas + kFromFacturas + QStringLiteral(" WHERE F.Asiento = ?"), {nAsiento});
        LlenaDesde(oDs, st);
        redondeaImportes(oDs);
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// The same single-invoice read, returned in a new dataset.
std::shared_ptr<vsql::MemDataset> TContaServicios::DatasetFactura(qint64 nAsiento)
{
    auto oDs = std::make_shared<vsql::MemDataset>();
    DatasetFactura(*oDs, nAsiento);
    return oDs;
}

// ---------------------------------------------------------------- reconciliation

namespace {

// "A.Cuenta >= '4300' AND A.Cuenta < '4301' OR …": accounts that begin with
// one of these digits (constants of the program, never the user's text).
QString rangosCuenta(const QStringList& aPrefijos)
{
    // One range per prefix: the upper bound bumps the prefix's last character by one. "4300" gives
    // >= '4300' AND < '4301', and "4" gives >= '4' AND < '5'. The prefixes must be non-empty,
    // because the last character is read and overwritten.
    QStringList a;
    for (const QString& c : aPrefijos) {
        QString cHasta = c;
        cHasta.back() = QChar(cHasta.back().unicode() + 1);
        a << QStringLiteral("( A.Cuenta >= '%1' AND A.Cuenta < '%2' )").arg(c, cHasta);
    }
    return a.join(QStringLiteral(" OR "));
}

// The inner join keeps only lines whose account exists in Cuentas_Saldos_Act. Punteo is selected
// as 0 for the work column, and the stored value is selected as Punteo2.
const QString kSelectConc = QStringLiteral(
    "SELECT Id, Fecha, A.Cuenta AS Cuenta, Concepto, Importe, 0 AS Punteo, Importe AS Importe2, CSA.Nombre AS NomCta, "
    "CSA.Debe - CSA.Haber AS SaldoCta, Punteo as Punteo2, FecVencim, Asiento "
    "FROM Apuntes AS A INNER JOIN Cuentas_Saldos_Act AS CSA ON A.Cuenta = CSA.Cuenta WHERE ");

} // namespace

// Lines of group 4 accounts with a given amount and side, newest first. The amount is rounded to
// the cent before binding, so 12.345 is searched as the rounded cent value.
bool TContaServicios::DatasetConcImporte(vsql::MemDataset& oDs, double nImporte, const QString& cTipo, bool lTodos)
{
    oDs.setStructure(EstructuraConciliacion());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        // Amounts compared at the cent, as the books round them.
        QString cSql = kSelectConc + QStringLiteral("round( A.Importe, 2 ) = ?");
        // Without lTodos, only lines whose Punteo is 0 are offered.
        if (!lTodos)
            cSql += QStringLiteral(" AND A.Punteo = 0");
        // A range rather than LIKE '4%', so the ledger's covering index serves the search.
        cSql += QStringLiteral(" AND A.Tipo = ? AND ") + rangosCuenta({QStringLiteral("4")})
            + QStringLiteral(" ORDER BY +A.Fecha DESC");
        vsql::Statement st = oCon.prepare(cSql, {Euros(Centimos(nImporte)), cTipo.toUpper()});
        LlenaDesde(oDs, st);
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// Lines for reconciliation by account. A given account is matched exactly after trimming. With no
// account, side D searches accounts starting 43, and any other side searches those starting 40 or
// 41.
bool TContaServicios::DatasetConcCuenta(vsql::MemDataset& oDs, const QString& cCuenta, const QString& cTipo, bool lTodos)
{
    oDs.setStructure(EstructuraConciliacion());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        QString cSql = kSelectConc;
        QVariantList aArgs;
        if (!cCuenta.trimmed().isEmpty()) {
            cSql += QStringLiteral("A.Cuenta = ?");
            aArgs << cCuenta.trimmed();
        } else if (cTipo.toUpper() == QLatin1String("D")) {
            cSql += QStringLiteral(" A.Cuenta LIKE '43%'");
        } else {
            cSql += QStringLiteral(" ( A.Cuenta LIKE '40%' OR A.Cuenta LIKE '41%' )");
        }
        if (!lTodos)
            cSql += QStringLiteral(" AND A.Punteo = 0");
        cSql += QStringLiteral(" AND A.Tipo = ? ORDER BY A.Fecha DESC");
        // The side is always the last bound value, after the optional account.
        aArgs << cTipo.toUpper();
        vsql::Statement st = oCon.prepare(cSql, aArgs);
        LlenaDesde(oDs, st);
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// ---------------------------------------------------------------- statement layouts

namespace {

// Picks one of the three layout tables from a settings column: 1, 2 or 3 select the first, second
// or third name. Any other value, a missing setting or no settings row select the third, so
// TipBalSit 0 gives "BalancePyme".
QString tablaDeConfig(TConfigRow* pConfig, const char* cColumna, const QStringList& aTablas)
{
    const int n = pConfig ? pConfig->value(QLatin1String(cColumna)).toInt() : 0;
    return aTablas.value(n >= 1 && n <= 3 ? n - 1 : 2);
}

} // namespace

// Loads the balance sheet layout rows, with amount and detail columns set to 0 or empty for the
// caller to compute.
bool TContaServicios::DatasetBalSituacion(vsql::MemDataset& oDs, const QString& cTabla)
{
    oDs.setStructure(EstructuraBalSituacion());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        // An explicit table name wins after trimming; otherwise the company settings choose it.
        const QString cNombre = cTabla.trimmed().isEmpty()
            ? tablaDeConfig(oRSConfig(), "TipBalSit", {"BalanceNormal", "BalanceAbreviado", "BalancePyme"})
            : cTabla.trimmed();
        // A table name is never taken on trust: it must be one of the file.
        const QString cTablaSql = oCon.CheckedTable(cNombre);
        vsql::Statement st = oCon.prepare(
            QStringLiteral("SELECT Codigo, Id, Calculo, Descrip, Cuentas, 0 AS ImpAct, 0 AS ImpAnt, RtdoEjer, Nota, CodOficial, "
                           "'' as DetAct, '' as DetAnt FROM ") + cTablaSql + QStringLiteral(" ORDER BY Codigo"), {});
        LlenaDesde(oDs, st);
        // Row numbers in number order, however the file stores them.
        oDs.sort({{"CODIGO", false}});
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// Loads the profit and loss layout in the same way as the balance sheet, with its own settings
// column and table names.
bool TContaServicios::DatasetPyG(vsql::MemDataset& oDs, const QString& cTabla)
{
    oDs.setStructure(EstructuraPyG());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        const QString cNombre = cTabla.trimmed().isEmpty()
            ? tablaDeConfig(oRSConfig(), "TipPyG", {"PygNormal", "PygAbreviado", "PygPyme"})
            : cTabla.trimmed();
        const QString cTablaSql = oCon.CheckedTable(cNombre);
        vsql::Statement st = oCon.prepare(
            QStringLiteral("SELECT Codigo, Id, Calculo, Descrip, Cuentas, 0 AS ImpAct, 0 AS ImpAnt, Nota, CodOficial FROM ")
                + cTablaSql + QStringLiteral(" ORDER BY Codigo"), {});
        LlenaDesde(oDs, st);
        oDs.sort({{"CODIGO", false}});
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// ---------------------------------------------------------------- analytic search

bool TContaServicios::DatasetAnalitica(vsql::MemDataset& oDs, const QString& cCtaDesde, const QString& cCtaHasta,
                                       const QDate& dDesde, const QDate& dHasta, double nImpDesde, double nImpHasta, int nTipo,
                                       int nDiario, const QStringList& aEtiquetas, const QString& cTexto, int nColor)
{
    // Builds the search one criterion at a time, appending SQL and its bound value together, so
    // aArgs stays in placeholder order.
    oDs.setStructure(EstructuraAnalitica());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        // Every criterion is a bound value: accounts, tags and the text come
        // straight from what the user typed.
        QStringList aEtiq;
        // Blank tags are dropped. With no tags left, neither the tag join nor the tag filter is
        // added.
        for (const QString& c : aEtiquetas)
            if (!c.trimmed().isEmpty())
                aEtiq << c.trimmed();
        QString cSql = QStringLiteral(
            "SELECT Fecha, Diario, A.Asiento AS Asiento, Cuenta, C.Nombre AS Nombre, Concepto, A.Tipo AS Tipo, Importe, Punteo, Color "
            "FROM Apuntes AS A LEFT JOIN Cuentas AS C ON A.Cuenta = C.Codigo");
        if (!aEtiq.isEmpty())
            cSql += QStringLiteral(" LEFT JOIN ApuntesEtiquetas AS AE ON A.asiento = AE.Asiento");
        cSql += QStringLiteral(" WHERE A.Fecha BETWEEN ? AND ?");
        QVariantList aArgs{dDesde.isValid() ? dDesde : inicioAnio(Periodo()), dHasta.isValid() ? dHasta : finAnio(Periodo())};
        if (!aEtiq.isEmpty()) {
            cSql += QStringLiteral(" AND AE.Etiqueta IN ( ? )");
            QVariantList a;
            for (const QString& c : std::as_const(aEtiq))
                a << c;
            aArgs << QVariant(a);
        }
        // Either account end may be empty: a missing lower end becomes "1" and a missing upper end
        // "9999999999".
        if (!cCtaDesde.trimmed().isEmpty() || !cCtaHasta.trimmed().isEmpty()) {
            cSql += QStringLiteral(" AND A.Cuenta BETWEEN ? AND ?");
            aArgs << (cCtaDesde.trimmed().isEmpty() ? QStringLiteral("1") : cCtaDesde.trimmed())
                  << (cCtaHasta.trimmed().isEmpty() ? QStringLiteral("9999999999") : cCtaHasta.trimmed());
        }
        const qint64 nDesde = Centimos(nImpDesde), nHasta = Centimos(nImpHasta);
        // Both amount ends at 0 means no amount filter. An upper end of 0 with a lower end given
        // means no ceiling: 100 to 0 searches 100.00 to 99999999.99.
        if (nDesde != 0 || nHasta != 0) {
            // Compared at the cent, as the amounts were rounded when saved.
            cSql += QStringLiteral(" AND round( A.Importe, 2 ) BETWEEN ? AND ?");
            aArgs << Euros(nDesde) << (nHasta != 0 ? Euros(nHasta) : 99999999.99);
        }
        // nTipo 1 keeps debit lines, 2 keeps credit lines, and any other value keeps both.
        if (nTipo == 1)
            cSql += QStringLiteral(" AND A.Tipo = 'D'");
        else if (nTipo == 2)
            cSql += QStringLiteral(" AND A.Tipo = 'H'");
        static const QStringList aDiarios{"A", "C", "M", "R"};
        // Journals 1 to 9 are bound as their digit, and 10 to 13 map to "A", "C", "M" and "R", so
        // 11 gives "C". Values outside 1 to 13 do not filter.
        if (nDiario >= 1 && nDiario <= 13) {
            cSql += QStringLiteral(" AND A.Diario = ?");
            aArgs << (nDiario <= 9 ? QString::number(nDiario) : aDiarios.at(nDiario - 10));
        }
        if (!cTexto.trimmed().isEmpty()) {
            cSql += QStringLiteral(" AND upper(A.Concepto) LIKE %?%");
            aArgs << cTexto.trimmed().toUpper();
        }
        // Colours 1 to 6 filter; any other value means any colour.
        if (nColor >= 1 && nColor <= 6) {
            cSql += QStringLiteral(" AND A.Color = ?");
            aArgs << nColor;
        }
        // The tag join can return a line once per matching tag, so grouping by line id keeps one
        // row each.
        if (!aEtiq.isEmpty())
            cSql += QStringLiteral(" GROUP BY A.Id");
        cSql += QStringLiteral(" ORDER BY A.Fecha, A.Diario, A.Asiento, A.Id");
        vsql::Statement st = oCon.prepare(cSql, aArgs);
        LlenaDesde(oDs, st);
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

// ---------------------------------------------------------------- portfolio and remittances

namespace {

// The SQL of a query and its bound values in placeholder order, built once and shared by the two
// DatasetCartera overloads and the remittance query.
struct TSqlCartera {
    QString cSql;
    QVariantList aArgs;
};

// Without operation dates, the company year nPeriodo.
TSqlCartera sqlCartera(int nPeriodo, int nTipo, const QDate& dDesde, const QDate& dHasta, const QDate& dVtoDesde,
                       const QDate& dVtoHasta, bool lPendientes, int nTipoEfecto, int nEstado, bool lFinancieras)
{
    // The inner join on EstadoEfectos keeps only lines whose state exists there. Account, payment
    // form and effect type are left joins, so they may come back null.
    TSqlCartera o;
    o.cSql = QStringLiteral(
        "SELECT Id, Cuenta, COALESCE( C.Nombre, 'Cuenta no definida' ) AS Nombre, Fecha, Diario, Asiento, Concepto, A.Tipo AS Tipo, Importe, A.FPagoId AS FPagoId, "
        "FecVencim, FecPago, Punteo, "
        "EstadoId, Retenido, RemesaId, FP.Nombre as FormPago, FP.EfectoComercial as EfectoComercial, FP.EfectoGirado AS EfectoGirado, "
        "TE.Nombre as TipoEfecto, EF.Nombre AS EstadoEfecto FROM Apuntes AS A LEFT JOIN Cuentas AS C ON A.Cuenta = C.Codigo "
        "LEFT JOIN FormasDePago AS FP ON A.FPagoID = FP.FPagoID LEFT JOIN TipoEfectos AS TE ON FP.TipoEfectoID = TE.TipoEfectoID "
        "INNER JOIN EstadoEfectos as EF ON A.EstadoID = EF.EstadoEfectoID WHERE ( +A.Fecha BETWEEN ? AND ? )");
    // Operation dates default independently to the start and end of the company year nPeriodo.
    o.aArgs << (dDesde.isValid() ? dDesde : inicioAnio(nPeriodo)) << (dHasta.isValid() ? dHasta : finAnio(nPeriodo));
    // The due range applies when both ends are given: the page leaves
    // them empty when the user does not filter by due date.
    if (dVtoDesde.isValid() && dVtoHasta.isValid()) {
        o.cSql += QStringLiteral(" AND (A.FecVencim BETWEEN ? AND ?)");
        o.aArgs << dVtoDesde << dVtoHasta;
    }
    // The account groups as ranges of the ledger's index, and the dates kept
    // off the date index: a year's customers are a small part of its lines.
    if (nTipo == 1)
        o.cSql += QStringLiteral(" AND A.Tipo = 'D' AND ( ")
            + rangosCuenta(lFinancieras ? QStringList{"4300", "4400", "53", "54"} : QStringList{"4300", "4400"}) + QStringLiteral(" )");
    else
        o.cSql += QStringLiteral(" AND A.Tipo = 'H' AND ( ")
            + rangosCuenta(lFinancieras ? QStringList{"4000", "4100", "50", "51", "52"} : QStringList{"4000", "4100"})
            + QStringLiteral(" )");
    // A state or effect type of 0 means no filter on that column.
    if (nEstado != 0) {
        o.cSql += QStringLiteral(" AND (A.EstadoId = ?)");
        o.aArgs << nEstado;
    }
    if (nTipoEfecto != 0) {
        o.cSql += QStringLiteral(" AND (FP.TipoEfectoId = ?)");
        o.aArgs << nTipoEfecto;
    }
    // Pending means no payment date yet.
    if (lPendientes)
        o.cSql += QStringLiteral(" AND (A.FecPago IS NULL)");
    o.cSql += QStringLiteral(" ORDER BY +A.Fecha, A.Id");
    return o;
}

// Remittances of one operation within a date range, by date and id.
TSqlCartera sqlRemesa(int nOperacion, const QDate& dDesde, const QDate& dHasta, bool lSoloVivas)
{
    TSqlCartera o;
    o.cSql = QStringLiteral("SELECT * FROM Remesas WHERE Operacion = ? AND ( Fecha BETWEEN ? AND ? )");
    o.aArgs << nOperacion << dDesde << dHasta;
    // With lSoloVivas, a remittance is kept while any of its sent, collected or due dates is still
    // empty.
    if (lSoloVivas)
        o.cSql += QStringLiteral(" AND (FecEnviada IS NULL OR FecCobrada IS NULL OR FecVencida IS NULL)");
    o.cSql += QStringLiteral(" ORDER BY Fecha, RemesaID");
    return o;
}

// The account's lines in state 6 or 8. Estado is a constant 1 in every row, a work field for the
// merge page.
const QString kSqlFusion = QStringLiteral(
    "SELECT Id, Asiento, Fecha, FecVencim, Importe, Concepto, 1 AS Estado FROM Apuntes AS A "
    "WHERE Cuenta = ? AND ( EstadoId = 6 OR EstadoId = 8 ) ORDER BY Fecha, Id");

} // namespace

// The portfolio into the cartera structure; both this and the overload below build the same SQL
// through sqlCartera.
bool TContaServicios::DatasetCartera(vsql::MemDataset& oDs, int nTipo, const QDate& dDesde, const QDate& dHasta,
                                     const QDate& dVtoDesde, const QDate& dVtoHasta, bool lPendientes, int nTipoEfecto,
                                     int nEstado, bool lFinancieras)
{
    const TSqlCartera o =
        sqlCartera(Periodo(), nTipo, dDesde, dHasta, dVtoDesde, dVtoHasta, lPendientes, nTipoEfecto, nEstado, lFinancieras);
    oDs.setStructure(EstructuraCartera());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        // Straight from the statement: a big year's bills are not copied twice.
        vsql::Statement st = oCon.prepare(o.cSql, o.aArgs);
        LlenaDesde(oDs, st);
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}

std::shared_ptr<vsql::Dataset> TContaServicios::DatasetCartera(int nTipo, const QDate& dDesde, const QDate& dHasta,
                                                               const QDate& dVtoDesde, const QDate& dVtoHasta, bool lPendientes,
                                                               int nTipoEfecto, int nEstado, bool lFinancieras)
{
    // The same query returned as a raw Dataset. oDs is assigned only when the query returns, so a
    // failed read yields a null pointer.
    const TSqlCartera o =
        sqlCartera(Periodo(), nTipo, dDesde, dHasta, dVtoDesde, dVtoHasta, lPendientes, nTipoEfecto, nEstado, lFinancieras);
    std::shared_ptr<vsql::Dataset> oDs;
    Lectura(*this, [&](TMyDataSource& oCon) { oDs = std::make_shared<vsql::Dataset>(oCon.query(o.cSql, o.aArgs)); });
    return oDs;
}

// Returns false without touching oDs when the query gave no dataset. Otherwise each row is copied
// in field order into a fixed structure where FECHA and FECVENCIM are character fields.
bool TContaServicios::DatasetCarteraFusion(vsql::MemDataset& oDs, const QString& cCuenta)
{
    const std::shared_ptr<vsql::Dataset> oQuery = DatasetCarteraFusion(cCuenta);
    if (!oQuery)
        return false;
    // The work field Estado is always a number, even with no rows to read it from.
    oDs.setStructure({{"ID", 'N', 10, 0}, {"ASIENTO", 'N', 10, 0}, {"FECHA", 'C', 10, 0}, {"FECVENCIM", 'C', 10, 0},
                      {"IMPORTE", 'N', 13, 2}, {"CONCEPTO", 'C', 60, 0}, {"ESTADO", 'N', 1, 0}});
    for (int i = 0; i < oQuery->rowCount(); ++i)
        oDs.appendRow(oQuery->row(i));
    return oDs.rowCount() > 0;
}

// The raw query; null when the read did not complete.
std::shared_ptr<vsql::Dataset> TContaServicios::DatasetCarteraFusion(const QString& cCuenta)
{
    std::shared_ptr<vsql::Dataset> oDs;
    Lectura(*this, [&](TMyDataSource& oCon) { oDs = std::make_shared<vsql::Dataset>(oCon.query(kSqlFusion, {cCuenta})); });
    return oDs;
}

// Returns false and leaves oDs unchanged when the query gave no dataset. Otherwise oDs takes the
// query's columns and rows.
bool TContaServicios::DatasetRemesa(vsql::MemDataset& oDs, int nOperacion, const QDate& dDesde, const QDate& dHasta,
                                    bool lSoloVivas)
{
    const std::shared_ptr<vsql::Dataset> oQuery = DatasetRemesa(nOperacion, dDesde, dHasta, lSoloVivas);
    if (!oQuery)
        return false;
    oDs.loadFrom(*oQuery);
    return oDs.rowCount() > 0;
}

std::shared_ptr<vsql::Dataset> TContaServicios::DatasetRemesa(int nOperacion, const QDate& dDesde, const QDate& dHasta,
                                                              bool lSoloVivas)
{
    // Dates default to the company year here, not in sqlRemesa, which binds whatever it is given.
    const TSqlCartera o = sqlRemesa(nOperacion, dDesde.isValid() ? dDesde : inicioAnio(Periodo()),
                                    dHasta.isValid() ? dHasta : finAnio(Periodo()), lSoloVivas);
    std::shared_ptr<vsql::Dataset> oDs;
    Lectura(*this, [&](TMyDataSource& oCon) { oDs = std::make_shared<vsql::Dataset>(oCon.query(o.cSql, o.aArgs)); });
    return oDs;
}

// ---------------------------------------------------------------- assets

std::shared_ptr<vsql::Dataset> TContaServicios::DatasetActivosTipo()
{
    // Every asset type ordered by ActivoID, or null when the read did not complete.
    std::shared_ptr<vsql::Dataset> oDs;
    Lectura(*this, [&](TMyDataSource& oCon) {
        oDs = std::make_shared<vsql::Dataset>(oCon.query(QStringLiteral("SELECT * FROM ActivosTipo ORDER BY ActivoID")));
    });
    return oDs;
}

// The entries posted for one asset, by period and id.
bool TContaServicios::DatasetActivosDetalle(vsql::MemDataset& oDs, qint64 nActivo)
{
    oDs.setStructure(EstructuraActivosDetalle());
    bool lHay = false;
    Lectura(*this, [&](TMyDataSource& oCon) {
        vsql::Statement st = oCon.prepare(
            QStringLiteral("SELECT Asiento, Periodo, Importe, Dias, Id FROM ActivosApuntes WHERE Activo = ? ORDER BY Periodo, Id"),
            {nActivo});
        LlenaDesde(oDs, st);
        lHay = oDs.rowCount() > 0;
    });
    return lHay;
}
