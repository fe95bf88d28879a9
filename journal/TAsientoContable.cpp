/*
 * Holds one accounting journal entry as an in-memory table of lines plus header values (number,
 * journal, date, flags), and moves it between that table and the company database. CargaAsiento
 * fills the lines and header from Apuntes; callers edit lines through AddApunte, SetApunte or the
 * shared dataset, and Puntea queues earlier lines to be marked reconciled. GrabaAsiento validates
 * through ValidaAsiento, takes a new number when nAsiento is 0, then in one transaction runs
 * GrabarRetencion, GrabarCriterioCaja, the queued reconciliation updates and TApuntesWriter. Each
 * step reports failure through the shared lError and cError members. Inside a TGrabacionMasiva
 * batch, the batch supplies the default date and the account lookups, and saves do not open their
 * own transaction.
 */
#include "journal/TAsientoContable.h"
#include "services/TGrabacionMasiva.h"
#include "journal/TApuntesWriter.h"
#include "platform/error/VlmError.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include <QHash>
#include <QSet>

namespace {

// Separator between the messages that are gathered into one multi-line text for the user.
const QString kCrLf = QStringLiteral("\r\n");
const QString kTituloGrabar = QStringLiteral("Grabar asiento contable");
const QString kTituloEtiquetas = QStringLiteral("Grabar etiquetas del asiento contable");
const QString kConFactura = QStringLiteral("Apunte contable con factura asociada, imposible editarlo directamente");

// Guards every method that reaches the company database through OSRV: true only when OSRV exists
// and its company source is connected.
bool hayEmpresa()
{
    return OSRV && OSRV->GetDSEmpresa() && OSRV->GetDSEmpresa()->IsConnected();
}

// A date column may come back as a QDate or as text; text keeps only its first ten characters, so
// a date followed by a time still parses, and unparsable text gives an invalid QDate that
// ValidaAsiento reports.
QDate fechaDe(const QVariant& u)
{
    if (u.typeId() == QMetaType::QDate)
        return u.toDate();
    return QDate::fromString(u.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// ---------------------------------------------------------------- structure

QList<vsql::MemField> TAsientoContable::EstructuraLineas()
{
    // Each entry gives a name, a type letter, a width and the decimals. A field's position is its
    // column index: valoresDe, the rows built in CargaAsiento and the Campo values passed to
    // campo() all rely on this order, so they must change together.
    return {
        {QStringLiteral("CUENTA"), 'C', 10, 0},    {QStringLiteral("DESCRIP"), 'C', 60, 0},
        {QStringLiteral("TIPO"), 'C', 1, 0},       {QStringLiteral("IMPORTE"), 'N', 13, 2},
        {QStringLiteral("ID"), 'N', 10, 0},        {QStringLiteral("NOMBRE"), 'C', 60, 0},
        {QStringLiteral("SALDO"), 'N', 13, 2},     {QStringLiteral("PUNTEO"), 'L', 1, 0},
        {QStringLiteral("FPAGOID"), 'N', 10, 0},   {QStringLiteral("FECVENCIM"), 'D', 8, 0},
        {QStringLiteral("FECPAGO"), 'D', 8, 0},    {QStringLiteral("TERCEROID"), 'N', 10, 0},
        {QStringLiteral("CONCILID"), 'N', 10, 0},  {QStringLiteral("CTABANCO"), 'C', 24, 0},
    };
}

// The dataset is created here and Init then empties it and sets the header defaults.
TAsientoContable::TAsientoContable() : m_oDataset(std::make_shared<vsql::MemDataset>(EstructuraLineas()))
{
    Init();
}

// A number of 0 leaves an empty new entry; any other number is loaded, and a failed load shows up
// only in lError and cError.
TAsientoContable::TAsientoContable(qint64 nNumero) : TAsientoContable()
{
    if (nNumero != 0)
        CargaAsiento(nNumero);
}

TAsientoContable::~TAsientoContable() = default;
// A move hands over the dataset pointer and leaves it null in the source, which lineas() then
// replaces with an empty dataset on next use.
TAsientoContable::TAsientoContable(TAsientoContable&&) noexcept = default;
TAsientoContable& TAsientoContable::operator=(TAsientoContable&&) noexcept = default;

// Resets to an empty new entry but keeps the same dataset object, so anyone holding it through
// GetDataset sees it emptied rather than orphaned; oDS is left as it is.
TAsientoContable& TAsientoContable::Init()
{
    if (m_oDataset)
        lineas().clear();
    else
        m_oDataset = std::make_shared<vsql::MemDataset>(EstructuraLineas());
    aPunteos.clear();
    aEtiquet.clear();
    // During a batch save the batch's Hoy() gives the default date instead of the system clock.
    const TGrabacionMasiva* oLote = TGrabacionMasiva::Actual();
    dFecha = oLote ? oLote->Hoy() : QDate::currentDate();
    cDiario = QStringLiteral("1");
    cError.clear();
    nAsiento = 0;
    nEtiquet = 0;
    lError = false;
    lRetencion = false;
    lIva = false;
    lReadOnly = false;
    lCheckReten = true;
    return *this;
}

// Deep copy: the clone gets its own dataset with copies of the rows, whereas a move shares the one
// dataset. oDS is not copied, so the clone reads from the company source unless it is given one.
TAsientoContable TAsientoContable::Clone() const
{
    // Built with the default constructor, so Init has already run for anything not copied below.
    TAsientoContable o;
    QList<QVariantList> aFilas;
    for (int i = 0; i < lineas().recordCount(); ++i)
        aFilas << lineas().record(i);
    o.lineas().setRows(aFilas);
    o.aPunteos = aPunteos;
    o.aEtiquet = aEtiquet;
    o.dFecha = dFecha;
    o.cDiario = cDiario;
    o.cError = cError;
    o.nAsiento = nAsiento;
    o.nEtiquet = nEtiquet;
    o.lError = lError;
    o.lRetencion = lRetencion;
    o.lIva = lIva;
    o.lCheckReten = lCheckReten;
    o.lReadOnly = lReadOnly;
    return o;
}

// ---------------------------------------------------------------- lines

vsql::MemDataset& TAsientoContable::lineas() const
{
    // A moved-from object is still a valid empty entry.
    if (!m_oDataset)
        m_oDataset = std::make_shared<vsql::MemDataset>(EstructuraLineas());
    return *m_oDataset;
}

// Calls lineas() first so the pointer returned is never null; the caller shares the dataset, so
// edits made through it are edits to this entry's lines.
std::shared_ptr<vsql::MemDataset> TAsientoContable::GetDataset() const
{
    lineas();
    return m_oDataset;
}

// Adopts the caller's dataset but keeps this entry's lines: the rows are copied out first, the new
// dataset's structure is reset to EstructuraLineas, and the copied rows are written into it. A
// null argument means a fresh dataset, and passing the dataset already held changes nothing.
void TAsientoContable::SetDataset(std::shared_ptr<vsql::MemDataset> oDataset)
{
    if (oDataset == m_oDataset)
        return;
    QList<QVariantList> aFilas;
    for (int i = 0; i < lineas().recordCount(); ++i)
        aFilas << lineas().record(i);
    if (!oDataset)
        oDataset = std::make_shared<vsql::MemDataset>(EstructuraLineas());
    else
        oDataset->setStructure(EstructuraLineas());
    oDataset->setRows(aFilas);
    m_oDataset = std::move(oDataset);
}

int TAsientoContable::NumLineas() const
{
    return lineas().recordCount();
}

// Row and column go to the dataset unchanged; this method does no range check of its own.
QVariant TAsientoContable::campo(int nLinea, Campo nCampo) const
{
    return lineas().recordValue(nLinea, nCampo);
}

// Each cell goes through QVariant's conversion, so an empty cell becomes an empty string, 0, false
// or an invalid date.
TAsientoContable::TApunte TAsientoContable::Apunte(int nLinea) const
{
    TApunte a;
    a.cCuenta = campo(nLinea, CUENTA).toString();
    a.cDescrip = campo(nLinea, DESCRIP).toString();
    a.cTipo = campo(nLinea, TIPO).toString();
    a.nImporte = campo(nLinea, IMPORTE).toDouble();
    a.nId = campo(nLinea, ID).toLongLong();
    a.cNombre = campo(nLinea, NOMBRE).toString();
    a.nSaldo = campo(nLinea, SALDO).toDouble();
    a.lPunteo = campo(nLinea, PUNTEO).toBool();
    a.nFPagoID = campo(nLinea, FPAGOID).toInt();
    a.dFecVencim = campo(nLinea, FECVENCIM).toDate();
    a.dFecPago = campo(nLinea, FECPAGO).toDate();
    a.nTerceroID = campo(nLinea, TERCEROID).toLongLong();
    a.nConcilID = campo(nLinea, CONCILID).toLongLong();
    a.cCtaBanco = campo(nLinea, CTABANCO).toString();
    return a;
}

// Returns copies; changing them leaves the lines untouched until they are written back with
// SetApunte.
QList<TAsientoContable::TApunte> TAsientoContable::aApuntes() const
{
    QList<TApunte> a;
    for (int i = 0; i < NumLineas(); ++i)
        a << Apunte(i);
    return a;
}

namespace {

// Each value already of the kind its field stores, so a new line goes in
// without being converted again.
QVariantList valoresDe(const TAsientoContable::TApunte& a)
{
    // Same order as EstructuraLineas: position i here is column i of the line.
    return {a.cCuenta,  a.cDescrip,  a.cTipo,      a.nImporte,   qlonglong(a.nId),        a.cNombre,               a.nSaldo,
            a.lPunteo,  qlonglong(a.nFPagoID),     a.dFecVencim, a.dFecPago, qlonglong(a.nTerceroID), qlonglong(a.nConcilID), a.cCtaBanco};
}

} // namespace

// Overwrites every column of an existing row, ID, NOMBRE and SALDO included, so a TApunte read
// with Apunte and written back keeps its database id; it never appends a row.
void TAsientoContable::SetApunte(int nLinea, const TApunte& oApunte)
{
    const QVariantList a = valoresDe(oApunte);
    for (int i = 0; i < a.size(); ++i)
        lineas().setRecordValue(nLinea, i, a.at(i));
}

// Returns the new row's index, e.g. 2 when the entry already had two lines.
int TAsientoContable::AddApunte(const TApunte& oApunte)
{
    lineas().appendConverted(valoresDe(oApunte));
    return lineas().recordCount() - 1;
}

// Only account, description, side and amount are given; every other column takes TApunte's own
// defaults.
int TAsientoContable::AddApunte(const QString& cCuenta, const QString& cDescrip, const QString& cTipo, double nImporte)
{
    TApunte a;
    a.cCuenta = cCuenta;
    a.cDescrip = cDescrip;
    a.cTipo = cTipo;
    a.nImporte = nImporte;
    return AddApunte(a);
}

void TAsientoContable::BorraApuntes()
{
    lineas().clear();
}

// Refreshes NOMBRE and SALDO (debit minus credit, rounded with Importes::Redondea) on each line
// whose account is not blank; lines whose account GetCuentaInfo does not find keep their old
// values.
void TAsientoContable::ActualizaCuentas()
{
    if (!hayEmpresa())
        return;
    for (int i = 0; i < NumLineas(); ++i) {
        QString cCodigo = campo(i, CUENTA).toString();
        if (cCodigo.trimmed().isEmpty())
            continue;
        QString cNombre;
        double nDebe = 0, nHaber = 0;
        if (OSRV->GetCuentaInfo(cCodigo, cNombre, nDebe, nHaber)) {
            lineas().setRecordValue(i, NOMBRE, cNombre);
            lineas().setRecordValue(i, SALDO, Importes::Redondea(nDebe - nHaber));
        }
    }
}

// ---------------------------------------------------------------- loading

TMyDataSource* TAsientoContable::oDataSource() const
{
    // An explicitly set oDS takes precedence over the company source; the result can be null,
    // which CargaAsiento checks.
    if (oDS)
        return oDS;
    return OSRV ? OSRV->GetDSEmpresa() : nullptr;
}

// Init runs first, so a failed load leaves an empty entry that still carries the requested number,
// with lError and cError explaining why.
void TAsientoContable::CargaAsiento(qint64 nNumero)
{
    VLM_TRACE;
    Init();
    nAsiento = nNumero;
    TMyDataSource* ds = oDataSource();
    if (!ds || !ds->IsConnected()) {
        lError = true;
        cError = QStringLiteral("No hay ninguna empresa abierta");
        return;
    }
    QList<QVariantList> aFilas;
    qint64 nEfectos = 0;
    try {
        // The name and the current balance of each line's account, as the
        // view Cuentas_Saldos_Act gives them, read for these accounts alone:
        // joining the view would add up every balance of the company first.
        aFilas = ds->queryArray(QStringLiteral("   SELECT A.CUENTA, A.CONCEPTO, A.TIPO, A.IMPORTE, A.ID,\r\n"
                                               "   IFNULL(C.Nombre,'Cuenta sin saldo en el periodo actual') AS NOMCTA,\r\n"
                                               "   CASE WHEN C.Codigo IS NULL THEN NULL ELSE\r\n"
                                               "     (SELECT ifnull(round(sum(S.Debe), 2), 0) - ifnull(round(sum(S.Haber), 2), 0)\r\n"
                                               "      FROM Saldos AS S WHERE S.Cuenta = A.Cuenta) END AS SALDOCTA,\r\n"
                                               "   A.DIARIO, A.FECHA, A.IVA, A.RETENCION,\r\n"
                                               "   A.ETIQUETAS, A.PUNTEO, A.FPAGOID, A.FECVENCIM, A.FECPAGO, A.TERCEROID\r\n"
                                               "   FROM Apuntes AS A\r\n"
                                               "   LEFT JOIN Cuentas AS C ON C.Codigo = A.Cuenta\r\n"
                                               "   WHERE A.ASIENTO = ?\r\n"
                                               "   ORDER BY A.ID"),
                                {nNumero});
        // Portfolio bills that point at this entry; any at all makes the loaded entry read-only at
        // the end.
        nEfectos = ds->scalar(QStringLiteral("SELECT Count(*) FROM Efectos WHERE Asiento = ?"), {nNumero}).toLongLong();
        // Header values come from the first row: column 9 is IVA and column 11 the stored tag
        // count, so tags are read only for an entry that is not an invoice's and says it has some.
        if (!aFilas.isEmpty() && aFilas.first().value(9).toInt() == 0 && aFilas.first().value(11).toInt() > 0) {
            const QList<QVariantList> aEt =
                ds->queryArray(QStringLiteral("SELECT Etiqueta FROM ApuntesEtiquetas WHERE Asiento = ? ORDER BY rowid"), {nNumero});
            for (const QVariantList& e : aEt)
                aEtiquet << e.value(0).toString();
        }
    } catch (const vsql::SqlError& e) {
        // Resets again so tags already read into aEtiquet do not outlive the failed load; only the
        // number and the message remain.
        Init();
        nAsiento = nNumero;
        lError = true;
        cError = e.message();
        return;
    }
    if (aFilas.isEmpty()) {
        lError = true;
        cError = QStringLiteral("No se econtro el asiento");
        return;
    }
    const QVariantList& a0 = aFilas.first();
    // An invoice's entry is refused before any line is stored, so the object stays empty apart
    // from the error.
    if (a0.value(9).toInt() != 0) {
        lError = true;
        cError = kConFactura;
        return;
    }
    QList<QVariantList> aLineas;
    aLineas.reserve(aFilas.size());
    // Select columns 0 to 6 go to CUENTA through SALDO in order and 12 to 16 to PUNTEO through
    // TERCEROID; columns 7 to 11 are header values read from the first row only.
    for (const QVariantList& a : aFilas) {
        // The third party travels with its line so that a rewrite keeps it;
        // the cash-basis fields only drive a save and start empty.
        aLineas << QVariantList{a.value(0), a.value(1), a.value(2),  a.value(3),  a.value(4), a.value(5), a.value(6),
                                a.value(12), a.value(13), a.value(14), a.value(15), a.value(16), 0, QString()};
    }
    lineas().setRows(aLineas);
    cDiario = a0.value(7).toString();
    dFecha = fechaDe(a0.value(8));
    lIva = false;
    lRetencion = a0.value(10).toInt() != 0;
    // The count stored with the entry; GrabaAsiento sets it to aEtiquet's size after a successful
    // save.
    nEtiquet = a0.value(11).toInt();
    lReadOnly = nEfectos > 0;
}

// ---------------------------------------------------------------- validation

bool TAsientoContable::ValidaAsiento(QString* pText)
{
    VLM_TRACE;
    QString c;
    if (cDiario.trimmed().isEmpty())
        c += QStringLiteral("Diario no asignado") + kCrLf;
    if (!dFecha.isValid())
        c += QStringLiteral("Fecha no asignada") + kCrLf;
    if (!dFecha.isValid())
        c += QStringLiteral("Fecha en blanco") + kCrLf;
    else if (dFecha.year() < (OSRV ? OSRV->Periodo() : 0))
        c += QStringLiteral("Fecha inválida: el año ha de ser igual o mayor que el de la empresa") + kCrLf;

    // Which of the lines' accounts exist, asked for many at a time: the
    // database takes at most 999 bound values in one statement, and a
    // closing entry has a line for every account with a balance.
    QSet<QString> hExisten;
    // With no company the set stays empty and every line is reported as an inexistent account.
    if (hayEmpresa() && NumLineas() > 0) {
        QStringList aCuentas;
        for (int i = 0; i < NumLineas(); ++i)
            aCuentas << campo(i, CUENTA).toString();
        // Each account is asked for once; e.g. 1200 lines over 700 distinct accounts make two
        // queries, of 500 and 200 codes.
        aCuentas.removeDuplicates();
        constexpr int kPorConsulta = 500;
        if (TGrabacionMasiva* oLote = TGrabacionMasiva::Actual(OSRV->GetDSEmpresa())) {
            // A batch read the chart once.
            for (const QString& cCuenta : std::as_const(aCuentas))
                if (oLote->ExisteCuenta(cCuenta))
                    hExisten.insert(cCuenta);
            // The batch answered every account from its cached chart, so clearing the list makes
            // the query loop below run zero times.
            aCuentas.clear();
        }
        try {
            for (int n = 0; n < aCuentas.size(); n += kPorConsulta)
                for (const QVariantList& a : OSRV->GetDSEmpresa()->queryArray(
                         QStringLiteral("SELECT Codigo FROM Cuentas WHERE Codigo IN (?)"), {aCuentas.mid(n, kPorConsulta)}))
                    hExisten.insert(a.value(0).toString());
        } catch (const vsql::SqlError&) {
            // The error is shown but validation goes on; accounts the failed query did not confirm
            // are then reported as inexistent.
            OSRV->ShowError();
        }
    }

    // Sums in whole cents: each line rounded to the cent, as it is stored.
    qint64 nDebe = 0, nHaber = 0;
    for (int i = 0; i < NumLineas(); ++i) {
        const QString n = QString::number(i + 1);
        const QString cCuenta = campo(i, CUENTA).toString();
        const QString cTipo = campo(i, TIPO).toString();
        // Integer cents make the balance check exact, e.g. debits of 10.10 and 20.20 against a
        // credit of 30.30 sum to 1010 + 2020 = 3030 on both sides, with no floating-point residue.
        const qint64 nCent = Importes::Centimos(campo(i, IMPORTE).toDouble());
        if (cCuenta.trimmed().isEmpty())
            c += QStringLiteral("Cuenta en blanco en línea ") + n + kCrLf;
        // The lookup uses the untrimmed account text, exactly as the lines hold it.
        if (!hExisten.contains(cCuenta))
            c += QStringLiteral("Cuenta inexistente: ") + cCuenta + QStringLiteral(" en registro ") + n + kCrLf;
        if (campo(i, DESCRIP).toString().trimmed().isEmpty())
            c += QStringLiteral("Descripción en blanco en línea ") + n + kCrLf;
        if (cTipo.trimmed().isEmpty())
            c += QStringLiteral("Tipo (D/H) en blanco en línea ") + n + kCrLf;
        if (nCent == 0)
            c += QStringLiteral("Importe cero en línea ") + n + kCrLf;
        // Only exactly "D" or "H" is summed; any other non-blank side, such as lower-case "d",
        // counts on neither side and raises no message of its own.
        if (cTipo == QLatin1String("D"))
            nDebe += nCent;
        else if (cTipo == QLatin1String("H"))
            nHaber += nCent;
    }
    if (nDebe != nHaber)
        c += QStringLiteral("No coinciden las sumas de Debe y Haber") + kCrLf;
    if (lReadOnly)
        c += QStringLiteral("Asiento de sólo lectura por tener efectos en cartera asociados") + kCrLf;

    cError = c;
    lError = !c.isEmpty();
    if (pText)
        *pText = c;
    return !lError;
}

// ---------------------------------------------------------------- saving

void TAsientoContable::ShowError(const QString& cTitulo, const QString& cTexto)
{
    cError = cTexto;
    lError = true;
    if (OSRV)
        OSRV->ShowError(cTitulo, cTexto);
}

// Each failure path returns false with cError set; on success the lines carry the ids the writer
// gave them.
bool TAsientoContable::GrabaAsiento(bool lTrans)
{
    VLM_TRACE;
    if (!hayEmpresa()) {
        ShowError(kTituloGrabar, QStringLiteral("No hay ninguna empresa abierta"));
        return false;
    }
    // Inside a batch every save is part of its transaction.
    if (TGrabacionMasiva::Actual(OSRV->GetDSEmpresa()))
        lTrans = false;
    const bool lNuevo = nAsiento == 0;
    if (!lNuevo) {
        // The books decide, not the object: an entry whose bills have moved
        // in the portfolio, or that belongs to an invoice, is never rewritten
        // as a plain entry (its lines' ids are what those records point to).
        lReadOnly = OSRV->HayEfectosEnAsiento(nAsiento);
        if (!lIva && OSRV->ExisteFacturaEnAsiento(nAsiento)) {
            ShowError(kTituloGrabar, kConFactura + kCrLf);
            return false;
        }
    }
    // Validation comes before GetSiguienteAsiento, so a rejected new entry never uses up a number.
    if (!ValidaAsiento()) {
        OSRV->ShowError(kTituloGrabar, cError);
        return false;
    }

    if (lNuevo) {
        nAsiento = OSRV->GetSiguienteAsiento(true, lTrans);
        if (nAsiento == 0) {
            // The counter could not move; it has told the user why.
            lError = true;
            cError = OSRV->cErrorMsg;
            return false;
        }
    }

    // The rows are taken before the transaction opens; for a rewrite each carries the id it had in
    // nIdAnterior, while a new entry passes 0.
    QList<TApunteFila> aFilas;
    aFilas.reserve(NumLineas());
    for (int i = 0; i < NumLineas(); ++i) {
        TApunteFila f;
        f.cCuenta = campo(i, CUENTA).toString();
        f.cConcepto = campo(i, DESCRIP).toString();
        f.cTipo = campo(i, TIPO).toString();
        f.nImporte = campo(i, IMPORTE).toDouble();
        f.lPunteo = campo(i, PUNTEO).toBool();
        f.nFPagoID = campo(i, FPAGOID).toInt();
        f.dFecVencim = campo(i, FECVENCIM).toDate();
        f.dFecPago = campo(i, FECPAGO).toDate();
        f.nTerceroID = campo(i, TERCEROID).toLongLong();
        f.nIdAnterior = lNuevo ? 0 : campo(i, ID).toLongLong();
        aFilas << f;
    }

    // Members the side records move, restored when the save is rolled back.
    const bool lRetencionAntes = lRetencion;
    QString cInfo;
    // These members are how GrabarRetencion and GrabarCriterioCaja, run inside the transaction,
    // learn whether the number is new and report a warning back; they must be set first.
    m_lAvisoRetencion = false;
    m_lNumeroNuevo = lNuevo;
    // Order matters: GrabarRetencion sets lRetencion and GrabarCriterioCaja returns the flag, both
    // before the header that records them is filled; the queued reconciliations are marked paid at
    // this entry's date; and the writer then stores header, tags and lines, replacing the old ones
    // when the entry is not new.
    const bool lOk = OSRV->EnTransaccion(kTituloGrabar, lTrans, [&](TMyDataSource& ds) {
        GrabarRetencion(cInfo);
        const bool lCaja = GrabarCriterioCaja();
        for (qint64 nId : std::as_const(aPunteos))
            ds.run(QStringLiteral("UPDATE Apuntes SET Punteo = 1, FECPAGO = ? WHERE ID = ?"), {dFecha, nId});
        TApuntesCabecera oCab;
        oCab.nAsiento = nAsiento;
        oCab.cDiario = cDiario;
        oCab.dFecha = dFecha;
        oCab.lIva = false;
        oCab.lRetencion = lRetencion;
        oCab.lCriterioCaja = lCaja;
        oCab.cUserName = OSRV->cUserName;
        TApuntesWriter(ds).Escribe(oCab, aEtiquet, aFilas, !lNuevo);
    });
    if (!lOk) {
        // The withholding step may have changed lRetencion inside the transaction that was just
        // undone.
        lRetencion = lRetencionAntes;
        lError = true;
        cError = OSRV->cErrorMsg;
        // A number taken inside the caller's transaction goes back with its
        // rollback; keeping it would let the next new entry take it too.
        if (lNuevo && !lTrans)
            nAsiento = 0;
        return false;
    }
    for (int i = 0; i < aFilas.size(); ++i)
        lineas().setRecordValue(i, ID, aFilas.at(i).nId);
    nEtiquet = static_cast<int>(aEtiquet.size());
    lError = false;
    cError.clear();
    // Told once, now that it is saved; batch work that silenced its
    // warnings reads them from cWarningMsg instead.
    if (m_lAvisoRetencion)
        OSRV->ShowWarning(cInfo);
    else if (!cInfo.isEmpty() && OSRV->lShowInfo)
        VLMMSGINFO(cInfo);
    return true;
}

// Writes only the tags of the current nAsiento, with no validation of the entry itself, inside its
// own transaction unless told not to.
bool TAsientoContable::GrabaEtiquetas(bool lTrans)
{
    VLM_TRACE;
    if (!hayEmpresa()) {
        ShowError(kTituloEtiquetas, QStringLiteral("No hay ninguna empresa abierta"));
        return false;
    }
    const bool lOk = OSRV->EnTransaccion(kTituloEtiquetas, lTrans, [&](TMyDataSource& ds) {
        TApuntesWriter(ds).EscribeEtiquetas(nAsiento, aEtiquet);
    });
    if (!lOk) {
        lError = true;
        cError = OSRV->cErrorMsg;
    }
    return lOk;
}

// ---------------------------------------------------------------- withholding

bool TAsientoContable::GrabarRetencion(QString& cInfo)
{
    const int nLineas = NumLineas();
    if (!lCheckReten || nLineas < 3 || nLineas > 5)
        return false;
    TMyDataSource& ds = *OSRV->GetDSEmpresa();
    // Whether the entry has a record is read from the books: an object that
    // was not loaded may still be rewriting an entry that has one. A number
    // the counter has just handed out has none (and were it otherwise, the
    // insert below would fail on the key and the save roll back).
    lRetencion = !m_lNumeroNuevo
        && ds.scalar(QStringLiteral("SELECT 1 FROM Retenciones WHERE Asiento = ? LIMIT 1"), {nAsiento}).isValid();

    const TConfigRow* oCfg = OSRV->oRSConfig();
    const QString cCtaRec = oCfg ? oCfg->text(QStringLiteral("CtaRetenRec")).trimmed() : QString();
    const QString cCtaEmi = oCfg ? oCfg->text(QStringLiteral("CtaRetenEmi")).trimmed() : QString();

    // Index of the first line whose account starts with cPrefijo and not with cExcepto, or -1;
    // e.g. with "4" and "47", "4300001" matches and "4730000" is skipped.
    auto primeraQueEmpieza = [&](const QString& cPrefijo, const QString& cExcepto = QString()) -> int {
        for (int i = 0; i < nLineas; ++i) {
            const QString c = campo(i, CUENTA).toString();
            if (c.startsWith(cPrefijo) && (cExcepto.isEmpty() || !c.startsWith(cExcepto)))
                return i;
        }
        return -1;
    };

    // The first line whose trimmed account equals one of the configured withholding accounts; a
    // blank setting can never match because blank accounts are skipped.
    int nLineaRet = -1;
    for (int i = 0; i < nLineas && nLineaRet < 0; ++i) {
        const QString c = campo(i, CUENTA).toString().trimmed();
        if (!c.isEmpty() && (c == cCtaRec || c == cCtaEmi))
            nLineaRet = i;
    }

    std::optional<TCiHash> oTercero;
    int nTipo = 0;
    double nBase = 0, nPor = 0, nCuota = 0;
    if (nLineaRet >= 0) {
        const QString cCuenta = campo(nLineaRet, CUENTA).toString().trimmed();
        const QString cLado = campo(nLineaRet, TIPO).toString();
        nCuota = Importes::Redondea(campo(nLineaRet, IMPORTE).toDouble());
        QString cGrupoBase;
        // Received withholding on the credit side is type 1, with its base on a line of group 6;
        // issued withholding on the debit side is type 2, with its base on a line of group 7. Any
        // other side leaves nTipo at 0.
        if (cCuenta == cCtaRec && cLado == QLatin1String("H")) {
            nTipo = 1;
            cGrupoBase = QStringLiteral("6");
        } else if (cCuenta == cCtaEmi && cLado == QLatin1String("D")) {
            nTipo = 2;
            cGrupoBase = QStringLiteral("7");
        }
        if (nTipo) {
            const int nLineaBase = primeraQueEmpieza(cGrupoBase);
            if (nLineaBase >= 0)
                nBase = campo(nLineaBase, IMPORTE).toDouble();
            // The party is found through the first line of group 4 that is not in group 47.
            const int nLineaTercero = primeraQueEmpieza(QStringLiteral("4"), QStringLiteral("47"));
            if (nLineaTercero >= 0)
                oTercero = OSRV->GetTerceroInfoPorCuenta(campo(nLineaTercero, CUENTA).toString());
        }
        if (oTercero) {
            const double nPorTercero = Importes::Redondea(oTercero->value(QStringLiteral("PorcentIrpf")).toDouble());
            // With no base line the base is worked back from the quota and the party's percentage,
            // e.g. a quota of 150 at 15% gives 150 * 100 / 15 = 1000.
            if (Importes::EsCero(nBase)) {
                cInfo = QStringLiteral("No se encontró la base de la retención en el apunte.");
                nBase = SafeDivide(nCuota * 100.0, nPorTercero);
            }
            // E.g. a base of 2000 with a quota of 300 gives 300 * 100 / 2000 = 15; a mismatch with
            // the party's percentage replaces any earlier message.
            nPor = Importes::Redondea(SafeDivide(nCuota * 100.0, nBase));
            if (!Importes::Iguales(nPor, nPorTercero))
                cInfo = QStringLiteral("Posible error en base y/o porcentaje de IRPF ya que el porcentaje no coincide "
                                       "con el del tercero. (Real: ")
                    + Importes::Texto(nPor) + QStringLiteral(", Tercero: ") + Importes::Texto(nPorTercero)
                    + QLatin1Char(')');
        } else if (nTipo || lRetencion) {
            // A withholding account on its other side (paying the tax
            // office what was withheld) is no withholding: nothing to say,
            // unless a record it had goes.
            cInfo = QStringLiteral("No se pudo hacer el asiento de retenciones por no encontrarse el tercero en el apunte");
        }
    }

    // The record follows the entry: kept while a party is found, gone otherwise.
    // The base is an amount like any other and is stored to the cent.
    const qint64 nSujeto = oTercero ? oTercero->value(QStringLiteral("Codigo")).toLongLong() : 0;
    nBase = Importes::Redondea(nBase);
    // Four cases: an existing record with no party is deleted, an existing one is updated, a new
    // one is inserted when a party is found, and with neither nothing is written.
    if (lRetencion && !oTercero) {
        ds.run(QStringLiteral("DELETE FROM Retenciones WHERE Asiento = ?"), {nAsiento});
        lRetencion = false;
    } else if (lRetencion) {
        ds.run(QStringLiteral("   UPDATE Retenciones SET\r\n"
                              "   Tipo = ?, Fecha = ?, Sujeto = ?, BaseIrpf = ?, PorIrpf = ?, CuotaIrpf = ?\r\n"
                              "   WHERE Asiento = ?\r\n"),
               {nTipo, dFecha, nSujeto, nBase, nPor, nCuota, nAsiento});
    } else if (oTercero) {
        ds.run(QStringLiteral("   INSERT INTO\r\n"
                              "   Retenciones( Asiento, Tipo, Fecha, Sujeto, BaseIrpf, PorIrpf, CuotaIrpf )\r\n"
                              "   VALUES ( ?, ?, ?, ?, ?, ?, ? )\r\n"),
               {nAsiento, nTipo, dFecha, nSujeto, nBase, nPor, nCuota});
        lRetencion = true;
    }

    // Any message makes GrabaAsiento show a warning after the save instead of a plain notice.
    m_lAvisoRetencion = !cInfo.isEmpty();
    if (oTercero) {
        const QString cResumen =
            QStringLiteral("Se ha realizado de forma automática el siguiente apunte de retenciones:\r\n\r\n(")
            + QString::number(nSujeto) + QStringLiteral(") ") + oTercero->value(QStringLiteral("Nombre")).toString().trimmed()
            + kCrLf + QStringLiteral("Base retención: ") + Importes::Formato(nBase) + kCrLf
            + QStringLiteral("Porcentaje %: ") + Importes::Formato(nPor) + kCrLf + QStringLiteral("Cuota retención: ")
            + Importes::Formato(nCuota);
        // A found inconsistency is appended below the summary of what was recorded, so the user
        // sees both together.
        if (m_lAvisoRetencion)
            cInfo = cResumen + kCrLf + kCrLf
                + QStringLiteral("No obstante, se ha encontrado la siguiente incongruencia que debería revisar:") + kCrLf
                + kCrLf + cInfo;
        else if (OSRV->lShowInfo)
            cInfo = cResumen;
    }
    return oTercero.has_value();
}

// ---------------------------------------------------------------- cash basis

bool TAsientoContable::GrabarCriterioCaja()
{
    if (lIva)
        return false;
    TMyDataSource& ds = *OSRV->GetDSEmpresa();
    // The payment this entry recorded before, if any, is recorded afresh (a
    // number the counter has just handed out has none).
    const TContaServicios::TRegistro oPrevio =
        m_lNumeroNuevo ? TContaServicios::TRegistro() : OSRV->GetCriterioCajaInfo(nAsiento, 3);
    // The earlier payment is removed first, so the payments worked out below replace it rather
    // than adding to it.
    if (oPrevio)
        ds.run(QStringLiteral("DELETE FROM CriterioCaja WHERE AsientoPag = ?"), {nAsiento});
    std::optional<QString> cCtaSujetoPrevio;
    // One payment per invoice: an entry that settles several invoices pays
    // each of them, and a line whose rest is re-opened by the line right
    // after it (same account, other side, no invoice) pays only the
    // difference.
    QList<qint64> aFacturas;
    QHash<qint64, qint64> hPagado;
    QHash<qint64, QString> hBanco;
    const int nLineas = NumLineas();
    for (int i = 0; i < nLineas; ++i) {
        qint64 nFactura = campo(i, CONCILID).toLongLong();
        QString cBanco = campo(i, CTABANCO).toString();
        if (nFactura == 0 && oPrevio) {
            // A line on the account of the invoice it paid before pays it still.
            if (!cCtaSujetoPrevio)
                cCtaSujetoPrevio = ds.scalar(QStringLiteral("SELECT CtaSujeto FROM Facturas WHERE Asiento = ? LIMIT 1"),
                                             {oPrevio->value(QStringLiteral("AsientoFac"))})
                                       .toString();
            if (!cCtaSujetoPrevio->isEmpty() && *cCtaSujetoPrevio == campo(i, CUENTA).toString()) {
                nFactura = oPrevio->value(QStringLiteral("AsientoFac")).toLongLong();
                cBanco = oPrevio->value(QStringLiteral("CuentaBancaria")).toString();
            }
        }
        if (nFactura == 0)
            continue;
        // E.g. a debit of 1000.00 on 4300001 for an invoice followed by a credit of 200.00 on
        // 4300001, with no invoice and the same bank, pays 800.00, and the second line is consumed
        // by ++i.
        qint64 nCent = Importes::Centimos(campo(i, IMPORTE).toDouble());
        if (i + 1 < nLineas && campo(i + 1, CONCILID).toLongLong() == 0 &&
            campo(i + 1, CUENTA).toString() == campo(i, CUENTA).toString() &&
            campo(i + 1, TIPO).toString() != campo(i, TIPO).toString() &&
            campo(i + 1, CTABANCO).toString() == campo(i, CTABANCO).toString()) {
            nCent -= Importes::Centimos(campo(i + 1, IMPORTE).toDouble());
            ++i;
        }
        // aFacturas keeps invoices in the order their first line appears, and that first line's
        // bank account is the one used.
        if (!hPagado.contains(nFactura)) {
            aFacturas << nFactura;
            hBanco.insert(nFactura, cBanco);
        }
        // E.g. two lines of 300.00 and 200.00 for the same invoice become one payment of 500.00.
        hPagado[nFactura] += nCent;
    }
    bool lAlguno = false;
    for (qint64 nFactura : std::as_const(aFacturas)) {
        bool lFalloBase = false;
        const bool lOk = OSRV->NuevoCriterioCaja(nFactura, dFecha, Importes::DeCentimos(hPagado.value(nFactura)), nAsiento,
                                                 hBanco.value(nFactura), false, &lFalloBase);
        // A payment the scheme does not take records nothing; a database
        // failure takes the whole save back.
        if (lFalloBase)
            throw vsql::SqlError(QStringLiteral("No se pudo registrar el pago de la factura %1 por criterio de caja")
                                     .arg(nFactura));
        lAlguno = lAlguno || lOk;
    }
    return lAlguno;
}

// ---------------------------------------------------------------- reconciliation

TAsientoContable::TElegirPunteo TAsientoContable::bElegirPorDefecto;

// Looks for an earlier line to reconcile against this account, amount, side and date limit, queues
// its id in aPunteos for GrabaAsiento to mark paid, and replaces cCuenta with that line's account.
// Returns false, with cMsg set only when there was ambiguity.
bool TAsientoContable::Puntea(QString& cCuenta, double nImporte, const QString& cTipo, const QDate& dHasta, QString& cMsg,
                              bool lAsistido, const TElegirPunteo& bElegirDado)
{
    const TElegirPunteo& bElegir = bElegirDado ? bElegirDado : bElegirPorDefecto;
    if (!hayEmpresa())
        return false;
    const QList<QPair<qint64, QString>> aCand = OSRV->BuscaCuentaParaPunteo(cCuenta, nImporte, cTipo, dHasta);
    // Exactly one candidate is taken without asking.
    if (aCand.size() == 1) {
        cCuenta = aCand.first().second;
        aPunteos << aCand.first().first;
        return true;
    }
    if (aCand.size() > 1 && !lAsistido) {
        cMsg = QStringLiteral("ERROR: Más de un registro disponible. Realice la conciliación de forma asistida.");
        return false;
    }
    // The chooser returns an index into aCand; any value outside it, such as -1, counts as
    // unresolved.
    if (aCand.size() > 1 && bElegir) {
        const int n = bElegir(aCand);
        if (n >= 0 && n < aCand.size()) {
            cCuenta = aCand.at(n).second;
            aPunteos << aCand.at(n).first;
            return true;
        }
        cMsg = QStringLiteral("ERROR: No se resolvió la ambigüedad de la operación.");
        return false;
    }
    // Reached with no candidates, or with several and no chooser; cMsg is left untouched.
    return false;
}
