// Year-end on the services object: the regularisation of the income and
// expense accounts, the closing and opening entries, and their undo. Each
// operation is one transaction on the company connection; the entries are
// built and saved with TAsientoContable inside it, so a failure at any step
// (a refused entry, a trigger, the settings row) leaves the books, the
// counters and the company year exactly as they were.
//
// Amounts are taken from the trial balance in whole cents and written
// rounded: a line is never 0,00 and never negative, so the official journal
// shows each balance brought to zero on the side that does it.
#include "services/CursorOcupado.h"
#include "services/TContaServicios.h"
#include "services/Importes.h"
#include "services/TContaDatasets.h"
#include "journal/TAsientoContable.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/ui/VlmMsg.h"
#include <functional>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One year-end operation: its steps run in one transaction with the inner
// writers silent, and a failure reaches the user once, under the
// operation's title, with the failed step and that writer's own report.
class TOperacion {
public:
    TOperacion(TContaServicios& oSrv, const QString& cTitulo) : m_oSrv(oSrv), m_cTitulo(cTitulo) {}

    bool Ejecuta(const std::function<void(TMyDataSource&)>& bPasos)
    {
        const TCursorOcupado oCursor;
        const bool lMostrar = m_oSrv.lShowErrors;
        m_oSrv.lShowErrors = false;
        const bool lOk = m_oSrv.EnTransaccion(m_cTitulo, true, bPasos);
        m_oSrv.lShowErrors = lMostrar;
        if (lOk)
            return true;
        // The rollback took back what the settings row had cached (the year,
        // the range, the entry counter): read it again from the file.
        if (m_oSrv.oRSConfig()) {
            try {
                m_oSrv.oRSConfig()->Load();
            } catch (const vsql::SqlError&) {
            }
        }
        if (!m_cDetalle.isEmpty())
            m_oSrv.cErrorMsg += kCrLf + kCrLf + m_cDetalle;
        if (lMostrar)
            VLMMSGALERT(m_oSrv.cErrorMsg, m_cTitulo);
        return false;
    }

    // A step that failed ends the operation; what the step's writer
    // reported (silently) goes with it.
    void Paso(bool lOk, const QString& cPaso)
    {
        if (lOk)
            return;
        m_cDetalle = m_oSrv.cErrorMsg.trimmed();
        TError e;
        e.nGenCode = EG_DB;
        e.cSubSystem = QStringLiteral("Tabulon");
        e.cDescription = cPaso;
        throw TErrorBreak(e);
    }

private:
    TContaServicios& m_oSrv;
    QString m_cTitulo;
    QString m_cDetalle;
};

// A refusal before anything is written: reported as the operation's failure.
bool rechaza(TContaServicios& oSrv, const QString& cTitulo, const QString& cMotivo)
{
    oSrv.ShowError(cTitulo, cMotivo);
    return false;
}

// Whether the journal has lines in that year; nullopt when it could not be
// read (the failure has been reported).
std::optional<bool> hayDiarioEnAnio(TContaServicios& oSrv, const QString& cDiario, int nAnio)
{
    bool lHay = false;
    // Saldos keeps a row per account, year, month and journal while that
    // journal has lines there: no need to walk a year of lines.
    if (!ContaDatasets::Lectura(oSrv, [&](TMyDataSource& oDs) {
            lHay = oDs.scalar(QStringLiteral("SELECT 1 FROM Saldos WHERE Periodo = ? AND Diario = ? LIMIT 1"), {nAnio, cDiario})
                       .isValid();
        }))
        return std::nullopt;
    return lHay;
}

QList<qint64> asientosDeDiario(TMyDataSource& oDs, const QString& cDiario, int nAnio)
{
    QList<qint64> a;
    // A date range, not Year( Fecha ), so the (Fecha, Diario) index answers.
    vsql::Statement st = oDs.prepare(
        QStringLiteral("SELECT DISTINCT Asiento FROM Apuntes WHERE Fecha BETWEEN ? AND ? AND Diario = ?"),
        {QDate(nAnio, 1, 1), QDate(nAnio, 12, 31), cDiario});
    while (st.next())
        a << st.value(0).toLongLong();
    return a;
}

// The balance of a trial-balance row, debit minus credit, in cents.
qint64 saldoCentimos(const vsql::MemDataset& oBal, int nFila)
{
    return Importes::Centimos(oBal.value(nFila, QStringLiteral("DEBE")).toDouble())
        - Importes::Centimos(oBal.value(nFila, QStringLiteral("HABER")).toDouble());
}

TAsientoContable::TApunte linea(const QString& cCuenta, const QString& cTexto, bool lDebe, qint64 nCentimos, bool lPunteo)
{
    TAsientoContable::TApunte o;
    o.cCuenta = cCuenta;
    o.cDescrip = cTexto;
    o.cTipo = lDebe ? QStringLiteral("D") : QStringLiteral("H");
    o.nImporte = Importes::DeCentimos(nCentimos < 0 ? -nCentimos : nCentimos);
    o.lPunteo = lPunteo;
    return o;
}

void setAnio(TContaServicios& oSrv, int nAnio)
{
    TConfigRow* oCfg = oSrv.oRSConfig();
    oCfg->setValue(QStringLiteral("Periodo"), nAnio);
    oCfg->setValue(QStringLiteral("FecRangoIni"), QDate(nAnio, 1, 1));
    oCfg->setValue(QStringLiteral("FecRangoFin"), QDate(nAnio, 12, 31));
}

} // namespace

bool TContaServicios::Regulariza(const QDate& dFecha, const QString& cCuenta, const QString& cTexto)
{
    VLM_TRACE;
    const QString cTitulo = QStringLiteral("Regularización contable");
    if (!hayConfig())
        return rechaza(*this, cTitulo, QStringLiteral("No hay ninguna empresa abierta"));
    const int nAnio = Periodo();
    // The balances below leave journal "R" out: a second run would post the
    // year's result a second time.
    const std::optional<bool> lRegularizado = hayDiarioEnAnio(*this, QStringLiteral("R"), nAnio);
    if (!lRegularizado)
        return false;
    if (*lRegularizado)
        return rechaza(*this, cTitulo,
                       QStringLiteral("Ya existe una regularización en el ejercicio activo. Anúlela antes de volver a regularizar."));
    const auto oBal = BalComprobacion(nAnio, 12, false, true, QStringLiteral("6"), QStringLiteral("7999999999"));
    if (!oBal)
        return false;

    TAsientoContable oAsi;
    oAsi.cDiario = QStringLiteral("R");
    oAsi.dFecha = dFecha;
    oAsi.lCheckReten = false;
    qint64 nTotal = 0;
    for (int i = 0; i < oBal->rowCount(); ++i) {
        const qint64 b = saldoCentimos(*oBal, i);
        if (b == 0)
            continue;
        nTotal += b;
        // A debit balance is cancelled by a credit and the other way round,
        // whatever the group: an expense with a credit balance gets a debit.
        oAsi.AddApunte(linea(oBal->value(i, QStringLiteral("CUENTA")).toString(), cTexto, b < 0, b, false));
    }
    if (oAsi.NumLineas() == 0)
        return rechaza(*this, cTitulo, QStringLiteral("Las cuentas de los grupos 6 y 7 no tienen saldo que regularizar."));
    // A loss (debit total) is a debit on the result account, a profit a credit.
    if (nTotal != 0)
        oAsi.AddApunte(linea(cCuenta, cTexto, nTotal > 0, nTotal, false));

    TOperacion oOp(*this, cTitulo);
    return oOp.Ejecuta([&](TMyDataSource&) { oOp.Paso(oAsi.GrabaAsiento(false), QStringLiteral("Grabación de asiento de regularización")); });
}

bool TContaServicios::AnulaRegul()
{
    VLM_TRACE;
    const QString cTitulo = QStringLiteral("Borrado del asiento");
    if (!hayConfig())
        return rechaza(*this, cTitulo, QStringLiteral("No hay ninguna empresa abierta"));
    const int nAnio = Periodo();
    TOperacion oOp(*this, cTitulo);
    return oOp.Ejecuta([&](TMyDataSource& oDs) {
        for (qint64 n : asientosDeDiario(oDs, QStringLiteral("R"), nAnio))
            oOp.Paso(BorraAsiento(n, false), cTitulo);
    });
}

bool TContaServicios::Cierra(const QString& cTextoCierre, const QString& cTextoApertura)
{
    VLM_TRACE;
    const QString cTitulo = QStringLiteral("Cierre contable");
    if (!hayConfig())
        return rechaza(*this, cTitulo, QStringLiteral("No hay ninguna empresa abierta"));
    const int nAnio = Periodo();
    // Every journal counts: the regularisation and an earlier closing too.
    const auto oBal = BalComprobacion(nAnio, 12, false, false);
    if (!oBal)
        return false;

    TAsientoContable oCierre;
    oCierre.cDiario = QStringLiteral("C");
    oCierre.dFecha = QDate(nAnio, 12, 31);
    oCierre.lCheckReten = false;
    TAsientoContable oApertura;
    oApertura.cDiario = QStringLiteral("A");
    oApertura.dFecha = QDate(nAnio + 1, 1, 1);
    oApertura.lCheckReten = false;
    for (int i = 0; i < oBal->rowCount(); ++i) {
        const qint64 b = saldoCentimos(*oBal, i);
        if (b == 0)
            continue;
        const QString cCuenta = oBal->value(i, QStringLiteral("CUENTA")).toString();
        oCierre.AddApunte(linea(cCuenta, cTextoCierre, b < 0, b, true));
        oApertura.AddApunte(linea(cCuenta, cTextoApertura, b > 0, b, true));
    }

    TOperacion oOp(*this, cTitulo);
    return oOp.Ejecuta([&](TMyDataSource&) {
        // Books without a balance close with no entries: an entry without
        // lines would only spend a number.
        if (oCierre.NumLineas() > 0) {
            oOp.Paso(oCierre.GrabaAsiento(false), QStringLiteral("Grabación de asiento de cierre"));
            oOp.Paso(oApertura.GrabaAsiento(false), QStringLiteral("Grabación de asiento de apertura"));
        }
        oOp.Paso(VencidasCriterioCaja(nAnio, false), QStringLiteral("Grabación de vencidas por criterio de caja"));
        setAnio(*this, nAnio + 1);
    });
}

bool TContaServicios::AnulaCierre()
{
    VLM_TRACE;
    const QString cTitulo = QStringLiteral("Anulación cierre");
    if (!hayConfig())
        return rechaza(*this, cTitulo, QStringLiteral("No hay ninguna empresa abierta"));
    const int nAnio = Periodo();
    // Without a closing of the year before there is nothing to undo, and the
    // opening entries of this year are the user's own (a first year's).
    const std::optional<bool> lCerrado = hayDiarioEnAnio(*this, QStringLiteral("C"), nAnio - 1);
    if (!lCerrado)
        return false;
    if (!*lCerrado)
        return rechaza(*this, cTitulo, QStringLiteral("No existe ningún cierre del ejercicio anterior que anular."));
    TOperacion oOp(*this, cTitulo);
    return oOp.Ejecuta([&](TMyDataSource& oDs) {
        QList<qint64> aAsientos = asientosDeDiario(oDs, QStringLiteral("A"), nAnio);
        aAsientos += asientosDeDiario(oDs, QStringLiteral("C"), nAnio - 1);
        for (qint64 n : std::as_const(aAsientos))
            oOp.Paso(BorraAsiento(n, false), QStringLiteral("Borrado del asiento"));
        oDs.run(QStringLiteral("DELETE FROM CriterioCaja WHERE AsientoPag = -1 AND FecPago BETWEEN ? AND ?"),
                {QDate(nAnio - 1, 1, 1), QDate(nAnio - 1, 12, 31)});
        setAnio(*this, nAnio - 1);
    });
}
