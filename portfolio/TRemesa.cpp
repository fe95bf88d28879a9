/*
 * Runs a bill remittance through its life: it loads the Remesas row and the bank, lists the
 * journal lines assigned to it in an in-memory table, and moves the remittance from created to
 * sent, settled and expired. Every state step goes through paso, which opens a transaction, runs
 * the step body and restores the members if anything fails. Inside a step, cambiaEstados changes
 * each bill's state through TEfecto, asientoBanco posts the bank's own entry, and ActualizaEstado
 * stores the new date and entry on the Remesas row. The ESTADO column of the table marks which
 * bills stay (1); Grabar, Enviar and the expiry steps act on it. Transfer remittances fill a
 * TBancoExport from the same table, both to check them before sending and to write the file.
 */
#include "portfolio/TRemesa.h"
#include "invoices/TFacturaContable.h"
#include "journal/TAsientoContable.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/ui/VlmMsg.h"
#include "portfolio/CarteraComun.h"
#include "portfolio/TBancoExport.h"
#include "portfolio/TEfecto.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace {

// Keeps only the first ten characters, so a stored timestamp gives its date part; text not in ISO
// yyyy-MM-dd form, or a null value, gives an invalid date.
QDate fecha(const QVariant& u)
{
    return QDate::fromString(u.toString().left(10), Qt::ISODate);
}

// An invalid date is written as SQL NULL, which is how CargaRemesa later reads a step as not
// reached.
QVariant fechaSql(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// A zero entry number is stored as NULL, for example when a step posted no entry.
QVariant numSql(qint64 n)
{
    return n != 0 ? QVariant(n) : QVariant();
}

// setRows fills these columns by position, so their order must match the SELECT in GetEfectos
// column for column (27 in both). ESTADO is not a table column: it is loaded as 1 and marks the
// bills that stay in the remittance.
QList<vsql::MemField> estructuraEfectos()
{
    return {{"ID", 'N', 12, 0},          {"CUENTA", 'C', 10, 0},      {"Nombre", 'C', 60, 0},
            {"TerBcoIban", 'C', 4, 0},   {"TerSwift", 'C', 11, 0},    {"TerBcoCod", 'C', 4, 0},
            {"TerBcoSuc", 'C', 4, 0},    {"TerBcoDC", 'C', 2, 0},     {"TerBcoCta", 'C', 10, 0},
            {"TerNombre", 'C', 70, 0},   {"TerDirec", 'C', 50, 0},    {"TerPoblac", 'C', 40, 0},
            {"TerCodPostal", 'C', 10, 0},{"TerProvin", 'C', 40, 0},   {"TerCif", 'C', 20, 0},
            {"FECHA", 'D', 8, 0},        {"ASIENTO", 'N', 12, 0},     {"TIPO", 'C', 1, 0},
            {"CONCEPTO", 'C', 60, 0},    {"IMPORTE", 'N', 14, 2},     {"FPAGOID", 'N', 4, 0},
            {"FECVENCIM", 'D', 8, 0},    {"FECPAGO", 'D', 8, 0},      {"ESTADOID", 'N', 2, 0},
            {"RETENIDO", 'L', 1, 0},     {"TERCEROID", 'N', 12, 0},   {"ESTADO", 'N', 1, 0}};
}

// Gives an empty text when there is no services object or no configuration record.
QString config(const char* c)
{
    return OSRV && OSRV->oRSConfig() ? OSRV->oRSConfig()->text(QString::fromLatin1(c)) : QString();
}

} // namespace

// aEstados holds the labels that Estado picks by index; the third and fourth are the settled label
// for each bill type.
TRemesa::TRemesa(qint64 nId)
{
    aEstados = {QStringLiteral("Creada"), QStringLiteral("Enviada"), QStringLiteral("Cobrada"), QStringLiteral("Pagada"),
                QStringLiteral("Vencida")};
    if (OSRV && OSRV->EstaConectado())
        aOpers = OSRV->ArrayTipoRemesas(false);
    cCtaServBco = config("CtaSerBcoSim");
    cCtaIntDto = config("CtaIntDtoEfe");
    cCtaDeudDto = config("CtaDeuEfeDes");
    nIvaSopBco = config("TipIvaBco").toInt();
    // A zero id leaves an empty remittance, with today's date and no bank.
    if (nId != 0)
        SetRemesaID(nId);
    else
        Init();
}

TRemesa::~TRemesa() = default;

// Drops the cached bill table and the bank record, so the next GetEfectos builds the table again.
void TRemesa::Init()
{
    m_oEfectos.reset();
    m_oRecBco.reset();
    m_nRemesaID = 0;
    nEstado = 0;
    nOperacion = 0;
    nBancoID = 0;
    dFecha = QDate::currentDate();
    dFecEnviada = dFecCobrada = dFecVencida = QDate();
    nAsiEnviada = nAsiCobrada = nAsiVencida = 0;
    cObserv.clear();
    cError.clear();
}

void TRemesa::SetRemesaID(qint64 nId)
{
    CargaRemesa(nId);
}

void TRemesa::CargaRemesa(qint64 nId)
{
    // Init runs first, so a failed load leaves an empty remittance whose only trace is cError.
    Init();
    TMyDataSource* oDs = cartera::Conexion();
    vsql::Dataset oQ;
    try {
        if (oDs)
            oQ = oDs->query(QStringLiteral("SELECT * FROM Remesas WHERE RemesaID = ?"), {nId});
    } catch (const vsql::SqlError& e) {
        cError = e.message();
        return;
    }
    if (oQ.rowCount() == 0) {
        cError = QStringLiteral("Remesa: ") + QString::number(nId) + QStringLiteral(" no encontrada");
        return;
    }
    m_nRemesaID = nId;
    nOperacion = oQ.value(0, QStringLiteral("Operacion")).toInt();
    dFecha = fecha(oQ.value(0, QStringLiteral("Fecha")));
    nBancoID = oQ.value(0, QStringLiteral("BancoID")).toInt();
    cObserv = oQ.value(0, QStringLiteral("Observ")).toString();
    dFecEnviada = fecha(oQ.value(0, QStringLiteral("FecEnviada")));
    dFecCobrada = fecha(oQ.value(0, QStringLiteral("FecCobrada")));
    dFecVencida = fecha(oQ.value(0, QStringLiteral("FecVencida")));
    nAsiEnviada = oQ.value(0, QStringLiteral("AsiEnviada")).toLongLong();
    nAsiCobrada = oQ.value(0, QStringLiteral("AsiCobrada")).toLongLong();
    nAsiVencida = oQ.value(0, QStringLiteral("AsiVencida")).toLongLong();
    // The state comes from the latest step date set: for example, FecEnviada and FecCobrada set
    // with FecVencida NULL gives 3. A remittance with no step dates is 1, created.
    nEstado = dFecVencida.isValid() ? 4 : dFecCobrada.isValid() ? 3 : dFecEnviada.isValid() ? 2 : 1;
    // A missing bank still leaves the remittance loaded; only cError reports it, and CuentaBanco
    // and bancoCuenta then give empty text.
    m_oRecBco = OSRV->GetBancoInfo(nBancoID);
    if (!m_oRecBco)
        cError = QStringLiteral("No se encontró el banco ") + QString::number(nBancoID);
}

std::shared_ptr<vsql::MemDataset> TRemesa::GetEfectos(bool lRefresh)
{
    // The cached table is returned as it is, including any ESTADO marks the caller has set on it;
    // lRefresh reloads it from the database and drops those marks.
    if (m_oEfectos && !lRefresh)
        return m_oEfectos;
    auto o = std::make_shared<vsql::MemDataset>(estructuraEfectos());
    TMyDataSource* oDs = cartera::Conexion();
    if (oDs && m_nRemesaID != 0) {
        try {
            // Every assigned bill is listed: a line typed without third party
            // finds its beneficiary by its account, and is never left
            // assigned but invisible to the steps.
            const QList<QVariantList> aFilas = oDs->queryArray(
                QStringLiteral(
                    "SELECT A.ID, A.Cuenta, C.Nombre, T.BcoIban, T.Swift, T.BcoCod, T.BcoSuc, T.BcoDC, T.BcoCta, T.Nombre, "
                    "T.Direccion, T.Poblacion, T.CodPostal, T.Provincia, T.Cif, A.Fecha, A.Asiento, A.Tipo, A.Concepto, "
                    "A.Importe, A.FPagoID, A.FecVencim, A.FecPago, A.EstadoID, A.Retenido, A.TerceroID, 1 "
                    "FROM Apuntes A LEFT JOIN Cuentas C ON C.Codigo = A.Cuenta "
                    "LEFT JOIN Terceros T ON T.Codigo = COALESCE(NULLIF(A.TerceroID, 0), "
                    "(SELECT T2.Codigo FROM Terceros T2 WHERE T2.CuentaCliente = A.Cuenta OR T2.CuentaProveedor = A.Cuenta "
                    "ORDER BY T2.Codigo LIMIT 1)) "
                    "WHERE A.RemesaID = ? ORDER BY A.ID"),
                {m_nRemesaID});
            // A query error leaves the table empty, with the message in cError, and the empty
            // table is still cached.
            o->setRows(aFilas);
        } catch (const vsql::SqlError& e) {
            cError = e.message();
        }
    }
    // A remittance that has expired shows its unpaid bills as returned.
    if (nEstado == 4)
        for (int i = 0; i < o->rowCount(); ++i)
            if (o->value(i, QStringLiteral("ESTADOID")).toInt() != 7)
                o->setValue(i, QStringLiteral("ESTADO"), 2);
    // The cache is replaced even when the load failed, so later calls see the same empty table
    // until a refresh.
    m_oEfectos = o;
    return m_oEfectos;
}

QString TRemesa::Estado(int n, bool lConFecha) const
{
    // A negative n means the remittance's own state.
    if (n < 0)
        n = nEstado;
    QString c;
    QDate d;
    switch (n) {
    case 1: c = aEstados.value(0); d = dFecha; break;
    case 2: c = aEstados.value(1); d = dFecEnviada; break;
    // For state 3 the label depends on the bill type: type 1 gets the third label, any other type
    // the fourth.
    case 3: c = nTipo() == 1 ? aEstados.value(2) : aEstados.value(3); d = dFecCobrada; break;
    case 4: c = aEstados.value(4); d = dFecVencida; break;
    // Any state outside 1 to 4 gives an empty text, with or without the date.
    default: return QString();
    }
    // An invalid step date gives an empty date text, leaving just the parentheses.
    if (lConFecha)
        c += QStringLiteral(" (") + d.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(')');
    return c;
}

QString TRemesa::Historia() const
{
    QStringList a;
    // One line per state reached, each with its date: a remittance in state 3 lists the created,
    // sent and settled lines.
    for (int i = 1; i <= nEstado; ++i)
        a << Estado(i);
    return a.join(cartera::kCrLf);
}

QString TRemesa::Operacion(int n) const
{
    if (n < 0)
        n = nOperacion;
    // Operations are numbered from 1: n = 2 gives the second entry of aOpers. Zero or any number
    // past the list gives an empty text.
    return n >= 1 && n <= aOpers.size() ? aOpers.at(n - 1) : QString();
}

QString TRemesa::CuentaBanco() const
{
    if (!m_oRecBco)
        return QString();
    // The four parts of the bank's account number joined by single spaces.
    return QStringList{m_oRecBco->value(QStringLiteral("CodBanco")).toString(), m_oRecBco->value(QStringLiteral("CodSuc")).toString(),
                       m_oRecBco->value(QStringLiteral("CodDC")).toString(), m_oRecBco->value(QStringLiteral("CodCuenta")).toString()}
        .join(QLatin1Char(' '));
}

QString TRemesa::bancoCuenta() const
{
    return m_oRecBco ? m_oRecBco->value(QStringLiteral("CtaConta")).toString() : QString();
}

// The body runs inside a transaction on the shared connection and returns false to cancel; on
// success the bill table is reloaded so it shows the new states.
bool TRemesa::paso(const std::function<bool(TMyDataSource&)>& bCuerpo)
{
    // A remittance not loaded, or no connection, fails before any transaction is opened.
    cError.clear();
    TMyDataSource* oDs = cartera::Conexion();
    if (!oDs || m_nRemesaID == 0) {
        cError = QStringLiteral("Remesa: ") + numero() + QStringLiteral(" no encontrada");
        return false;
    }
    // A failed step leaves the remittance as it was, members included.
    const int nEst = nEstado;
    // Only the state, the step dates and the step entries are saved here; these are the members
    // ActualizaEstado changes.
    const QDate d1 = dFecEnviada, d2 = dFecCobrada, d3 = dFecVencida;
    const qint64 a1 = nAsiEnviada, a2 = nAsiCobrada, a3 = nAsiVencida;
    auto restaura = [&] {
        nEstado = nEst;
        dFecEnviada = d1; dFecCobrada = d2; dFecVencida = d3;
        nAsiEnviada = a1; nAsiCobrada = a2; nAsiVencida = a3;
    };
    try {
        oDs->Begin();
        if (!bCuerpo(*oDs)) {
            // A body that fails without its own message takes the connection's last error.
            if (cError.isEmpty())
                cError = cartera::UltimoError();
            oDs->Rollback();
            restaura();
            return false;
        }
        oDs->Commit();
    } catch (const vsql::SqlError& e) {
        cError = e.message();
        oDs->Rollback();
        restaura();
        return false;
    }
    // Runs after the commit, so it reloads the committed bills and their new ESTADOID values.
    GetEfectos(true);
    return true;
}

void TRemesa::ActualizaEstado(TMyDataSource& oDs, int n, const QDate& d, qint64 nAsiento)
{
    // Row n - 2 holds the columns for state n: n = 3 writes FecCobrada and AsiCobrada. Any other n
    // does nothing.
    static const char* aCols[][2] = {{"FecEnviada", "AsiEnviada"}, {"FecCobrada", "AsiCobrada"}, {"FecVencida", "AsiVencida"}};
    if (n < 2 || n > 4)
        return;
    oDs.run(QStringLiteral("UPDATE Remesas SET %1 = ?, %2 = ? WHERE RemesaID = ?")
                .arg(QLatin1String(aCols[n - 2][0]), QLatin1String(aCols[n - 2][1])),
            {fechaSql(d), numSql(nAsiento), m_nRemesaID});
    // The members change only after the UPDATE has run; if it throws, paso rolls back and restores
    // them.
    nEstado = n;
    if (n == 2) { dFecEnviada = d; nAsiEnviada = nAsiento; }
    if (n == 3) { dFecCobrada = d; nAsiCobrada = nAsiento; }
    if (n == 4) { dFecVencida = d; nAsiVencida = nAsiento; }
}

bool TRemesa::Grabar()
{
    // Only a created remittance can be edited; in any later state this returns true without
    // writing.
    if (nEstado != 1)
        return true;
    if (!paso([&](TMyDataSource& oDs) {
            oDs.run(QStringLiteral("UPDATE Remesas SET Observ = ?, Fecha = ?, BancoID = ? WHERE RemesaID = ?"),
                    {cObserv.isEmpty() ? QVariant() : QVariant(cObserv), fechaSql(dFecha), nBancoID, m_nRemesaID});
            const auto o = GetEfectos();
            // Bills the caller has unmarked (ESTADO not 1) leave the remittance here, so its
            // membership is decided on saving.
            for (int i = 0; i < o->rowCount(); ++i)
                if (o->value(i, QStringLiteral("ESTADO")).toInt() != 1)
                    oDs.run(QStringLiteral("UPDATE Apuntes SET RemesaID = NULL WHERE ID = ?"), {o->value(i, QStringLiteral("ID"))});
            return true;
        }))
        return false;
    // Loaded again after the commit because BancoID may have changed.
    m_oRecBco = OSRV->GetBancoInfo(nBancoID);
    return true;
}

bool TRemesa::Suprimir()
{
    if (!paso([&](TMyDataSource& oDs) {
            // The bills are released before the row is deleted, so no journal line keeps the id of
            // a deleted remittance.
            oDs.run(QStringLiteral("UPDATE Apuntes SET RemesaID = NULL WHERE RemesaID = ?"), {m_nRemesaID});
            oDs.run(QStringLiteral("DELETE FROM Remesas WHERE RemesaID = ?"), {m_nRemesaID});
            return true;
        }))
        return false;
    // Init runs only after the commit; on failure the remittance stays loaded.
    Init();
    return true;
}

bool TRemesa::Validar()
{
    cError.clear();
    const auto o = GetEfectos();
    // A created remittance needs at least one bill still marked to stay.
    if (nEstado == 1) {
        bool lHay = false;
        for (int i = 0; i < o->rowCount() && !lHay; ++i)
            lHay = o->value(i, QStringLiteral("ESTADO")).toInt() == 1;
        if (!lHay) {
            cError = QStringLiteral("Debe tener al menos un efecto en la remesa. Imposible continuar");
            return false;
        }
    } else if (nEstado == 3 && nOperacion != 5) {
        const QDate dHoy = QDate::currentDate();
        for (int i = 0; i < o->rowCount(); ++i)
            if (o->value(i, QStringLiteral("FECVENCIM")).toDate() >= dHoy) {
                cError = QStringLiteral("Existen efectos que aún no han vencido. Imposible continuar");
                return false;
            }
    }
    return true;
}

// Changes the state of every bill in list order; bNuevo gives the new state
// of a row (0: the bill leaves the remittance). The first failure stops.
bool TRemesa::cambiaEstados(const QDate& d, const std::function<int(int)>& bNuevo, qint64* pDevueltos)
{
    const auto o = GetEfectos();
    TMyDataSource* oDs = cartera::Conexion();
    for (int i = 0; i < o->rowCount(); ++i) {
        const qint64 nId = o->value(i, QStringLiteral("ID")).toLongLong();
        // Reading the old state from ESTADOID means the table must match the database; paso
        // reloads it after each step.
        const int nNuevo = bNuevo(i);
        // A new state of 0 detaches the line without touching its state or posting anything.
        if (nNuevo == 0) {
            oDs->run(QStringLiteral("UPDATE Apuntes SET RemesaID = NULL WHERE ID = ?"), {nId});
            continue;
        }
        TEfecto oEf(nId);
        // Runs inside the transaction paso has opened, so the first bill that fails undoes the
        // changes to the bills before it. The bank goes with state 7 only.
        if (!oEf.cError.isEmpty() || !oEf.NuevoEstado(nNuevo, o->value(i, QStringLiteral("ESTADOID")).toInt(), d,
                                                     nNuevo == 7 ? QVariant(nBancoID) : QVariant(), false)) {
            cError = oEf.cError;
            return false;
        }
        // Only bills moved to state 6 are added to the total, in cents, so the bank entry of
        // VencerGestionDto matches them exactly.
        if (nNuevo == 6 && pDevueltos)
            *pDevueltos += Importes::Centimos(o->value(i, QStringLiteral("IMPORTE")).toDouble());
    }
    return true;
}

bool TRemesa::asientoBanco(const QDate& d, const QString& cTexto, const QList<std::pair<QString, qint64>>& aDebe,
                           const QList<std::pair<QString, qint64>>& aHaber, qint64& nAsiento)
{
    nAsiento = 0;
    TAsientoContable oAsi;
    oAsi.cDiario = config("DiarioEfeComCob");
    oAsi.dFecha = d;
    // Amounts arrive in cents and zero lines are left out, so a step with no fees posts no line
    // for them.
    for (const auto& p : aDebe)
        if (p.second != 0)
            oAsi.AddApunte(p.first, cTexto, QStringLiteral("D"), Importes::DeCentimos(p.second));
    for (const auto& p : aHaber)
        if (p.second != 0)
            oAsi.AddApunte(p.first, cTexto, QStringLiteral("H"), Importes::DeCentimos(p.second));
    // With every amount zero no entry is posted and nAsiento stays 0, so ActualizaEstado stores
    // NULL for the step.
    if (oAsi.NumLineas() == 0)
        return true;
    // Posted inside the transaction paso has opened.
    if (!oAsi.GrabaAsiento(false)) {
        cError = oAsi.cError;
        return false;
    }
    nAsiento = oAsi.nAsiento;
    return true;
}

bool TRemesa::Enviar(const QDate& dFec)
{
    // A transfer remittance is sent only with every transfer its file can carry.
    if (!CompruebaTransfer())
        return false;
    const QDate d = dFec.isValid() ? dFec : QDate::currentDate();
    // Operation 2 sends its bills to state 5 and every other operation to state 4. Bills not
    // marked to stay leave the remittance here.
    const int nDestino = nOperacion == 2 ? 5 : 4;
    return paso([&](TMyDataSource& oDs) {
        const auto o = GetEfectos();
        if (!cambiaEstados(d, [&](int i) { return o->value(i, QStringLiteral("ESTADO")).toInt() == 1 ? nDestino : 0; }))
            return false;
        // Sending posts no remittance entry of its own, so AsiEnviada is stored as NULL.
        ActualizaEstado(oDs, 2, d, 0);
        return true;
    });
}

bool TRemesa::CobrarGestionCobro(const QDate& dFec, double nGastos, const QString& cFactura)
{
    const QDate d = dFec.isValid() ? dFec : QDate::currentDate();
    return paso([&](TMyDataSource& oDs) {
        qint64 nAsi = 0;
        const qint64 nCent = Importes::Centimos(nGastos);
        // Three cases: no fees posts nothing; fees without an invoice number post services against
        // the bank; fees with an invoice number record a received invoice from the bank's third
        // party.
        if (nCent != 0 && cFactura.isEmpty()) {
            if (!asientoBanco(d, QStringLiteral("Servicios bancarios por remesa ") + numero(), {{cCtaServBco, nCent}},
                              {{bancoCuenta(), nCent}}, nAsi))
                return false;
        } else if (nCent != 0) {
            const QVariant uTercero = m_oRecBco ? m_oRecBco->value(QStringLiteral("Tercero")) : QVariant();
            const TContaServicios::TRegistro oTer = OSRV->GetTerceroInfo(uTercero);
            if (!oTer) {
                cError = QStringLiteral("Error en búsqueda de tercero ") + uTercero.toString();
                return false;
            }
            const TContaServicios::TRegistro oIva = OSRV->GetIvaInfo(nIvaSopBco);
            if (!oIva) {
                cError = QStringLiteral("Error en búsqueda de Tipo de IVA ") + QString::number(nIvaSopBco);
                return false;
            }
            // VAT at the bank's configured rate, rounded: fees of 10.00 at a 21 rate give 2.10,
            // and nContado becomes 12.10.
            const double nIva = Importes::Redondea(nGastos * oIva->value(QStringLiteral("Iva")).toDouble() / 100);
            TFacturaContable f;
            f.cTipo = QStringLiteral("S");
            f.dFecha = d;
            f.cDocum = cFactura;
            f.nSujeto = oTer->value(QStringLiteral("Codigo")).toLongLong();
            f.cCtaSujeto = oTer->value(QStringLiteral("CuentaProveedor")).toString();
            f.cConcepto = QStringLiteral("S/ FRA Nº ") + cFactura;
            f.nFPagoID = 1;
            f.cTrasCta1 = cCtaServBco;
            f.nTrasImp1 = nGastos;
            f.nCodIva1 = nIvaSopBco;
            f.nBase1 = nGastos;
            f.nIva1 = nIva;
            // The paid amount is added in cents so the base and the VAT sum without a floating
            // error.
            f.nContado = Importes::DeCentimos(nCent + Importes::Centimos(nIva));
            // The bank charged its own account: the invoice is settled there,
            // not left open on the bank's supplier account.
            f.lPagoDirect = true;
            f.cPagoDirect = bancoCuenta();
            QString cMsg;
            if (!f.ValidaFactura(cMsg)) {
                cError = cMsg;
                return false;
            }
            if (!f.GrabarFactura(false)) {
                cError = f.cError;
                return false;
            }
            // The invoice's entry becomes the settlement entry of the remittance.
            nAsi = f.nAsiento;
        }
        ActualizaEstado(oDs, 3, d, nAsi);
        return true;
    });
}

bool TRemesa::CobrarGestionDto(const QDate& dFec, double nNominal, double nIntereses, double nGastos)
{
    const QDate d = dFec.isValid() ? dFec : QDate::currentDate();
    return paso([&](TMyDataSource& oDs) {
        const qint64 nNom = Importes::Centimos(nNominal), nInt = Importes::Centimos(nIntereses),
                     nGas = Importes::Centimos(nGastos);
        qint64 nAsi = 0;
        // The bank receives the nominal amount less interest and fees: nominal 1000.00, interest
        // 12.50 and fees 3.00 give debits of 984.50, 12.50 and 3.00 against a 1000.00 credit to
        // the discounted-bills debt account, so the entry balances.
        if (!asientoBanco(d, QStringLiteral("Descuento remesa ") + numero(),
                          {{bancoCuenta(), nNom - nInt - nGas}, {cCtaIntDto, nInt}, {cCtaServBco, nGas}}, {{cCtaDeudDto, nNom}},
                          nAsi))
            return false;
        ActualizaEstado(oDs, 3, d, nAsi);
        return true;
    });
}

bool TRemesa::Pagar(const QDate& dFec, double nGastos, const QString& cTexto)
{
    const QDate d = dFec.isValid() ? dFec : QDate::currentDate();
    return paso([&](TMyDataSource& oDs) {
        const qint64 nCent = Importes::Centimos(nGastos);
        qint64 nAsi = 0;
        // cTexto starts the concept of the entry; with zero fees no entry is posted.
        if (!asientoBanco(d, cTexto + QStringLiteral(" remesa ") + numero(), {{cCtaServBco, nCent}}, {{bancoCuenta(), nCent}},
                          nAsi))
            return false;
        ActualizaEstado(oDs, 3, d, nAsi);
        return true;
    });
}

bool TRemesa::VencerGestionCobro(const QDate& dFec)
{
    const QDate d = dFec.isValid() ? dFec : QDate::currentDate();
    return paso([&](TMyDataSource& oDs) {
        const auto o = GetEfectos();
        // Bills still marked to stay go to state 7 and all others to state 6; the bill states
        // carry the accounting, so the remittance itself posts no entry.
        if (!cambiaEstados(d, [&](int i) { return o->value(i, QStringLiteral("ESTADO")).toInt() == 1 ? 7 : 6; }))
            return false;
        ActualizaEstado(oDs, 4, d, 0);
        return true;
    });
}

bool TRemesa::VencerGestionDto(const QDate& dFec, double nGastos)
{
    const QDate d = dFec.isValid() ? dFec : QDate::currentDate();
    return paso([&](TMyDataSource& oDs) {
        const auto o = GetEfectos();
        qint64 nDevueltos = 0;
        // Here nDevueltos collects the amount of the bills going to state 6.
        if (!cambiaEstados(d, [&](int i) { return o->value(i, QStringLiteral("ESTADO")).toInt() == 1 ? 7 : 6; }, &nDevueltos))
            return false;
        const qint64 nGas = Importes::Centimos(nGastos);
        qint64 nAsi = 0;
        // The bank takes back the returned bills plus fees: returned 200.00 and fees 4.00 debit
        // 200.00 to the debt account and 4.00 to services, against 204.00 credited to the bank.
        // With nothing returned and no fees no entry is posted.
        if (!asientoBanco(d, QStringLiteral("Descuento remesa ") + numero(), {{cCtaDeudDto, nDevueltos}, {cCtaServBco, nGas}},
                          {{bancoCuenta(), nDevueltos + nGas}}, nAsi))
            return false;
        ActualizaEstado(oDs, 4, d, nAsi);
        return true;
    });
}

bool TRemesa::VencerPagos(const QDate& dFec)
{
    const QDate d = dFec.isValid() ? dFec : QDate::currentDate();
    return paso([&](TMyDataSource& oDs) {
        // A payment remittance has no returned bills: every bill goes to state 7.
        if (!cambiaEstados(d, [](int) { return 7; }))
            return false;
        ActualizaEstado(oDs, 4, d, 0);
        return true;
    });
}

void TRemesa::ExportGestionCobro()
{
    VLMMSGINFO(QStringLiteral("Desarrollo a medida. Consulte con su distribuidor"));
}

bool TRemesa::CompruebaTransfer()
{
    // Only operation 5 is checked; every other operation passes.
    if (nOperacion != 5)
        return true;
    TBancoExport oExp;
    // The check uses only the bills marked to stay, which are the ones Enviar will keep.
    llenaTransfer(oExp, QDate(), true);
    const QStringList a = oExp.Comprueba();
    oExp.End();
    if (a.isEmpty())
        return true;
    // Every problem found is listed, one per line, under a single heading.
    cError = QStringLiteral("La remesa no puede enviarse hasta corregir lo siguiente:\r\n\r\n") + a.join(QStringLiteral("\r\n"));
    return false;
}

bool TRemesa::ExportTransfer(const QString& cFichero, const QDate& dFec, bool lDetalle)
{
    cError.clear();
    TBancoExport oExp;
    // The file carries every bill in the table, whatever its ESTADO mark, since by then the bills
    // left out have been detached.
    llenaTransfer(oExp, dFec, false);
    const bool lOk = oExp.Norma34(cFichero, lDetalle);
    if (!lOk)
        cError = oExp.cError;
    oExp.End();
    return lOk;
}

// The company comes from the services object and the ordering account from the bank record; with
// no bank loaded those fields stay as TBancoExport leaves them.
void TRemesa::llenaTransfer(TBancoExport& oExp, const QDate& dFec, bool lSoloQuedan)
{
    oExp.cCif = OSRV->Nif();
    oExp.cNombre = OSRV->Empresa();
    oExp.cDomicilio = OSRV->Domicilio();
    oExp.cPoblacion = OSRV->Poblacion();
    oExp.cPostal = OSRV->CPostal();
    oExp.cProvincia = OSRV->Provincia();
    if (m_oRecBco) {
        oExp.cIban = m_oRecBco->value(QStringLiteral("CodIban")).toString();
        oExp.cBanco = m_oRecBco->value(QStringLiteral("CodBanco")).toString();
        oExp.cOficina = m_oRecBco->value(QStringLiteral("CodSuc")).toString();
        oExp.cDC = m_oRecBco->value(QStringLiteral("CodDC")).toString();
        oExp.cCuenta = m_oRecBco->value(QStringLiteral("CodCuenta")).toString();
        oExp.cSufijo = m_oRecBco->value(QStringLiteral("SufRem")).toString();
    }
    oExp.cReferencia = numero();
    oExp.dFecGen = dFecha;
    // The issue date defaults to today when none is given.
    oExp.dFecEmi = dFec.isValid() ? dFec : QDate::currentDate();
    const auto o = GetEfectos();
    for (int i = 0; i < o->rowCount(); ++i) {
        auto v = [&](const char* c) { return o->value(i, QString::fromLatin1(c)); };
        // Before sending, the bills marked to leave are no transfer.
        if (lSoloQuedan && v("ESTADO").toInt() != 1)
            continue;
        // Each bill becomes one item, carrying the beneficiary's bank details and address from the
        // third party the query found.
        TBancoExportItem& it = oExp.AddItem();
        it.nImporte = v("IMPORTE").toDouble();
        it.cIban = v("TerBcoIban").toString();
        it.cBic = v("TerSwift").toString();
        it.cBanco = v("TerBcoCod").toString();
        it.cOficina = v("TerBcoSuc").toString();
        it.cDC = v("TerBcoDC").toString();
        it.cCuenta = v("TerBcoCta").toString();
        it.cNombre = v("TerNombre").toString();
        it.cDomicilio = v("TerDirec").toString();
        it.cPoblacion = v("TerPoblac").toString();
        it.cPostal = v("TerCodPostal").toString();
        it.cProvincia = v("TerProvin").toString();
        it.cCif = v("TerCif").toString();
        it.cConcepto = v("CONCEPTO").toString();
        // The bill as the user sees it in the remittance: whom it pays, its
        // due date, amount, account and concept (no internal line number).
        it.cEfecto = QStringLiteral("a ") + v("TerNombre").toString().trimmed() + QStringLiteral(" (vencimiento ")
                     + v("FECVENCIM").toDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(", ")
                     + Importes::Formato(v("IMPORTE").toDouble()) + QStringLiteral(", ") + v("CUENTA").toString()
                     + QStringLiteral(", ") + v("CONCEPTO").toString().trimmed() + QLatin1Char(')');
    }
}

// Without a services object the message is not shown.
void TRemesa::ShowError(const QString& cTitulo) const
{
    if (OSRV)
        OSRV->ShowError(cTitulo, cError);
}
