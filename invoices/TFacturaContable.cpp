/*
 * Holds one invoice with up to three bases with their VAT types and quotas, three transfer
 * accounts, a cash amount, three due payments and a withholding. CargaFactura reads it from
 * Facturas with its Retenciones row. ValidaFactura lists every problem at once. CalculaIva fills
 * the quotas. GrabarFactura builds the balanced entry lines before taking a number, then writes
 * the Facturas row, any cash-basis record, the journal entry and the Retenciones row in one
 * guarded block. Any lanza in that block rolls everything back. GrabarAsiento and GrabarRetencion
 * rewrite one part of a saved invoice, and the AEAT extra values travel as a JSON object.
 */
#include "invoices/TFacturaContable.h"
#include "platform/error/VlmError.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTituloGrabar = QStringLiteral("Grabación de factura");
const QString kTituloCarga = QStringLiteral("Carga de factura");

// Stops the save (or the line preview) with a reason of our own.
[[noreturn]] void lanza(const QString& cDescripcion)
{
    // Thrown as TErrorBreak. The error callback of the VlmGuard around the save receives it, rolls
    // back and shows cDescription.
    TError e;
    e.nGenCode = EG_CPP;
    e.cSubSystem = QStringLiteral("Tabulon");
    e.cDescription = cDescripcion;
    throw TErrorBreak(std::move(e));
}

QDate fecha(const QVariant& u)
{
    // Only the first ten characters are read, so "2026-03-04 12:00:00" reads as 4 March. Empty or
    // other text gives an invalid QDate.
    return QDate::fromString(u.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QVariant fechaONulo(const QDate& d)
{
    // An invalid date is stored as NULL rather than as an empty string.
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
}

qint64 cent(double n)
{
    return Importes::Centimos(n);
}

// Message ordinals for slots 0 to 2. The feminine forms go with bases and accounts, and the
// masculine ones with due dates.
const QString kOrdinal[3] = {QStringLiteral("1ª"), QStringLiteral("2ª"), QStringLiteral("3ª")};
const QString kOrdinalM[3] = {QStringLiteral("1º"), QStringLiteral("2º"), QStringLiteral("3º")};

} // namespace

// Both dates start as today. A non-zero number loads that invoice, reporting failure silently or
// by dialog depending on lSilencioso.
TFacturaContable::TFacturaContable(qint64 nAsientoCarga, bool lSilencioso)
{
    dFecha = QDate::currentDate();
    dFechaOp = dFecha;
    if (nAsientoCarga != 0)
        CargaFactura(nAsientoCarga, lSilencioso);
}

void TFacturaContable::Init()
{
    // Every member back to its default, then the company's scheme.
    TMyDataSource* oDsGuardado = oDS;
    *this = TFacturaContable();
    oDS = oDsGuardado;
    lCriterCaja = OSRV && OSRV->CriterioCaja();
}

TMyDataSource* TFacturaContable::oDataSource() const
{
    // An object bound to a data source uses it. Otherwise it falls back to the open company's.
    if (oDS)
        return oDS;
    return OSRV ? OSRV->GetDSEmpresa() : nullptr;
}

void TFacturaContable::ShowError(const QString& cTitulo, const QString& cMensaje)
{
    cError = cMensaje;
    lError = true;
    if (OSRV)
        OSRV->ShowError(cTitulo, cMensaje);
}

bool TFacturaContable::EsFacturaZero() const
{
    // Compared in cents, so bases of 100.00 and -100.00 together also make a zero invoice.
    return cent(nBase1) + cent(nBase2) + cent(nBase3) == 0;
}

qint64 TFacturaContable::TotalCentimos() const
{
    // Each amount is converted to cents before adding, so the total is exact whatever the doubles
    // hold.
    return cent(nBase1) + cent(nBase2) + cent(nBase3) + cent(nIva1) + cent(nIva2) + cent(nIva3) + cent(nRec1)
        + cent(nRec2) + cent(nRec3);
}

// ---------------------------------------------------------------- loading

bool TFacturaContable::CargaFactura(qint64 nNumero, bool lSilencioso)
{
    // A failure is kept in cError, or also shown when not silent, and the method returns false. A
    // SqlError ends the same way.
    VLM_TRACE;
    TMyDataSource* ds = oDataSource();
    const auto falla = [&](const QString& cMensaje) {
        if (lSilencioso) {
            cError = cMensaje;
            lError = true;
        } else {
            ShowError(kTituloCarga, cMensaje);
        }
        return false;
    };
    if (!ds || !ds->IsConnected())
        return falla(QStringLiteral("No hay ninguna empresa abierta"));
    try {
        // Any bill in Efectos for this entry makes the invoice read-only.
        const qint64 nEfectos =
            ds->scalar(QStringLiteral("SELECT Count( * ) FROM Efectos WHERE Asiento = ?"), {nNumero}).toLongLong();
        // LEFT OUTER JOIN keeps an invoice without a Retenciones row. Its IRPF columns come back
        // NULL.
        const vsql::Dataset oRs = ds->query(QStringLiteral("   SELECT F.*, R.BaseIRPF, R.PorIRPF, R.CuotaIRPF\r\n"
                                                           "   FROM Facturas AS F\r\n"
                                                           "   LEFT OUTER JOIN Retenciones AS R ON F.Asiento = R.Asiento\r\n"
                                                           "   WHERE F.Asiento = ?\r\n"),
                                            {nNumero});
        if (oRs.rowCount() == 0)
            return falla(QStringLiteral("Factura con asiento nº ") + QString::number(nNumero)
                         + QStringLiteral(" no econtrada"));
        QStringList aTags;
        const int nTags = oRs.value(0, QStringLiteral("Etiquetas")).toInt();
        // The ApuntesEtiquetas query runs only when the stored count is positive. aTags is kept
        // even when it holds fewer tags than that count.
        if (nTags > 0)
            for (const QVariantList& a :
                 ds->queryArray(QStringLiteral("SELECT Etiqueta FROM ApuntesEtiquetas WHERE Asiento = ?"), {nNumero}))
                aTags << a.value(0).toString();

        const auto v = [&](const char* cCol) { return oRs.value(0, QString::fromLatin1(cCol)); };
        TCiHash hExtra;
        // Text that is not a JSON object leaves an empty hash, which still replaces the previous
        // hAeatExtra.
        const QJsonDocument oDoc = QJsonDocument::fromJson(v("AeatExtra").toString().toUtf8());
        if (oDoc.isObject())
            hExtra = TCiHash::fromJson(oDoc.object());
        hAeatExtra = hExtra;

        nAsiento = v("Asiento").toLongLong();
        cTipo = v("Tipo").toString();
        dFecha = fecha(v("Fecha"));
        dFechaOp = fecha(v("FechaOp"));
        cDocum = v("NumDoc").toString();
        cAbono = v("AbonaDoc").toString();
        nSujeto = v("Sujeto").toLongLong();
        nEtiquet = nTags;
        cCtaSujeto = v("CtaSujeto").toString();
        cConcepto = v("Concepto").toString();
        nCodIva1 = v("CodIva1").toInt();
        nCodIva2 = v("CodIva2").toInt();
        nCodIva3 = v("CodIva3").toInt();
        nBase1 = v("Base1").toDouble();
        nBase2 = v("Base2").toDouble();
        nBase3 = v("Base3").toDouble();
        nIva1 = v("Iva1").toDouble();
        nIva2 = v("Iva2").toDouble();
        nIva3 = v("Iva3").toDouble();
        nRec1 = v("Rec1").toDouble();
        nRec2 = v("Rec2").toDouble();
        nRec3 = v("Rec3").toDouble();
        cTrasCta1 = v("TrasCta1").toString();
        cTrasCta2 = v("TrasCta2").toString();
        cTrasCta3 = v("TrasCta3").toString();
        nTrasImp1 = v("TrasImp1").toDouble();
        nTrasImp2 = v("TrasImp2").toDouble();
        nTrasImp3 = v("TrasImp3").toDouble();
        nFPagoID = v("FPagoID").toInt();
        dVto1 = fecha(v("Vto1"));
        dVto2 = fecha(v("Vto2"));
        dVto3 = fecha(v("Vto3"));
        nContado = v("Contado").toDouble();
        nPago1 = v("Pago1").toDouble();
        nPago2 = v("Pago2").toDouble();
        nPago3 = v("Pago3").toDouble();
        lPagoDirect = v("PagoDirect").toInt() != 0;
        cPagoDirect = v("CtaDirect").toString();
        nTiqIni = v("TiqIni").toLongLong();
        nTiqFin = v("TiqFin").toLongLong();
        cClaveFac = v("ClaveFac").toString();
        cClaveReg = v("ClaveReg").toString();
        lCriterCaja = v("CriterioCaja").toInt() != 0;
        // A withholding row exists when any of its three columns is non-NULL, which only the join
        // can produce.
        lRetencion = !v("CuotaIRPF").isNull() || !v("BaseIRPF").isNull() || !v("PorIRPF").isNull();
        nRetBase = v("BaseIRPF").toDouble();
        nRetPor = v("PorIRPF").toDouble();
        nRetCuota = v("CuotaIRPF").toDouble();
        // A negative number is an invoice without entry, and stays one.
        lSinAsiento = nAsiento < 0;
        lReadOnly = nEfectos > 0;
        lPagoCCaja = false;
        aEtiquet = aTags;
        return true;
    } catch (const vsql::SqlError& e) {
        return falla(e.message());
    }
}

// ---------------------------------------------------------------- validation

bool TFacturaContable::ValidaFactura(QString& cMsg)
{
    VLM_TRACE;
    QString c;
    // Problems are gathered, each ending in CRLF, instead of stopping at the first. The result is
    // true only when none was found.
    const auto falla = [&](const QString& cTexto) { c += cTexto + kCrLf; };
    TContaServicios* o = OSRV;

    if (cTipo != QLatin1String("S") && cTipo != QLatin1String("R"))
        falla(QStringLiteral("Tipo de factura (S/R) no definido"));
    if (cDocum.isEmpty())
        falla(QStringLiteral("Número de documento inexistente"));
    if (nSujeto == 0)
        falla(QStringLiteral("Código del sujeto pasivo inexistente"));
    if (cCtaSujeto.isEmpty())
        falla(QStringLiteral("Cuenta contable del sujeto pasivo inexistente"));
    else if (!o || !o->ExisteCuenta(cCtaSujeto))
        falla(QStringLiteral("Cuenta contable del sujeto pasivo ") + cCtaSujeto + QStringLiteral(" no encontrada"));
    if (lPagoDirect) {
        if (cPagoDirect.isEmpty())
            falla(QStringLiteral("Cuenta contable de pago directo inexistente"));
        else if (!o || !o->ExisteCuenta(cPagoDirect))
            falla(QStringLiteral("Cuenta contable de pago directo ") + cPagoDirect + QStringLiteral(" no encontrada"));
    }
    if (!dFecha.isValid())
        falla(QStringLiteral("Fecha de expedición de factura no asignada"));
    else if (o && dFecha.year() < o->Periodo())
        falla(QStringLiteral("La fecha ha de ser igual o mayor que la de la empresa"));
    if (nFPagoID == 0)
        falla(QStringLiteral("Debe establecer el código de forma de pago"));
    else if (!o || !o->GetFormaDePagoInfo(nFPagoID))
        falla(QStringLiteral("Forma de pago ") + QString::number(nFPagoID) + QStringLiteral("no econtrada"));
    if (EsFacturaZero())
        falla(QStringLiteral("Debe establecer la base imponible de la factura"));

    const double aBase[3] = {nBase1, nBase2, nBase3};
    const int aCod[3] = {nCodIva1, nCodIva2, nCodIva3};
    // A zero base slot is skipped. A non-zero one needs an existing VAT type.
    for (int i = 0; i < 3; ++i) {
        if (cent(aBase[i]) == 0)
            continue;
        if (aCod[i] == 0)
            falla(QStringLiteral("Debe establecer el código de tipo de Iva para la base imponible ") + kOrdinal[i]);
        else if (!o || !o->ExisteTipoIva(aCod[i]))
            falla(QStringLiteral("No se encontró el tipo de Iva ") + QString::number(aCod[i]));
    }

    const double aTras[3] = {nTrasImp1, nTrasImp2, nTrasImp3};
    const QString aTrasCta[3] = {cTrasCta1, cTrasCta2, cTrasCta3};
    const qint64 nTraspasos = cent(nTrasImp1) + cent(nTrasImp2) + cent(nTrasImp3);
    if (nTraspasos == 0)
        falla(QStringLiteral("Ningún importe asignado a cuentas contables de traspaso"));
    for (int i = 0; i < 3; ++i) {
        if (cent(aTras[i]) == 0)
            continue;
        if (aTrasCta[i].isEmpty())
            falla(QStringLiteral("Cuenta contable de traspaso ") + kOrdinal[i] + QStringLiteral(" no asignada"));
        else if (!o || !o->ExisteCuenta(aTrasCta[i]))
            falla(QStringLiteral("Cuenta contable de traspaso ") + kOrdinal[i] + QLatin1Char(' ') + aTrasCta[i]
                  + QStringLiteral(" no encontrada"));
    }

    const double aPago[3] = {nPago1, nPago2, nPago3};
    const QDate aVto[3] = {dVto1, dVto2, dVto3};
    for (int i = 0; i < 3; ++i)
        if (cent(aPago[i]) != 0 && !aVto[i].isValid())
            falla(QStringLiteral("Debe indicar la fecha para el vencimiento ") + kOrdinalM[i]);

    // A withholding with both percentage and base set but no quota is refused. A quota alone
    // passes.
    if (cent(nRetPor) != 0 && cent(nRetBase) != 0 && cent(nRetCuota) == 0)
        falla(QStringLiteral("Cuota de retención inválida"));

    const qint64 nBases = cent(nBase1) + cent(nBase2) + cent(nBase3);
    // The payment total is compared only when bases and transfers agree. Example: bases 300.00
    // with a quota of 63.00 make a total of 363.00. With a withholding of 45.00, cash and payments
    // must add to 318.00.
    if (nTraspasos != nBases)
        falla(QStringLiteral("No coincide la suma de traspasos con la suma de bases imponibles"));
    else if (cent(nContado) + cent(nPago1) + cent(nPago2) + cent(nPago3) + cent(nRetCuota) != TotalCentimos())
        falla(QStringLiteral("No coincide la suma de pagos con el total de la factura"));

    if (lReadOnly)
        falla(QStringLiteral("Factura de sólo lectura por tener efectos en cartera asociados"));
    // The invoice's own number is passed once it has one, so re-saving it is not a duplicate of
    // itself.
    if (o && o->ExisteFacturaConMismoNumero(nSujeto, cDocum, nAsiento != 0 ? QVariant(nAsiento) : QVariant()))
        falla(QStringLiteral("Ya existe una factura de ese sujeto con el mismo número de documento"));

    cMsg = c;
    return c.isEmpty();
}

// ---------------------------------------------------------------- quotas

void TFacturaContable::CalculaIva(bool lSujetoaIva, bool lSujetoaRec, const QString& cPais)
{
    // Every quota is zeroed first, so a cleared type, an AutoRep type or lSujetoaIva false leaves
    // zero. The percentages come from GetExCuotaIva for cPais. The surcharge is kept only with
    // lSujetoaRec. Example: a base of 100.00 at 21 % gives 21.00.
    const int aCod[3] = {nCodIva1, nCodIva2, nCodIva3};
    const double aBase[3] = {nBase1, nBase2, nBase3};
    double* aIva[3] = {&nIva1, &nIva2, &nIva3};
    double* aRec[3] = {&nRec1, &nRec2, &nRec3};
    for (int i = 0; i < 3; ++i) {
        *aIva[i] = 0;
        *aRec[i] = 0;
        if (aCod[i] == 0 || !lSujetoaIva || !OSRV)
            continue;
        const TContaServicios::TRegistro oTipo = OSRV->GetIvaInfo(aCod[i]);
        if (!oTipo || oTipo->value(QStringLiteral("AutoRep")).toInt() != 0)
            continue;
        double nPorRec = 0;
        const double nPorIva = OSRV->GetExCuotaIva(*oTipo, cPais, &nPorRec);
        const double nBase = Importes::Redondea(aBase[i]);
        *aIva[i] = Importes::Redondea(nBase * nPorIva / 100.0);
        if (lSujetoaRec)
            *aRec[i] = Importes::Redondea(nBase * nPorRec / 100.0);
    }
}

// ---------------------------------------------------------------- entry lines

QString TFacturaContable::ladoFactura() const
{
    // An issued invoice ("R") posts bases and quotas on the credit side (H). Anything else posts
    // on the debit side (D). ladoContrario is the opposite side and takes the third party's lines.
    return cTipo == QLatin1String("R") ? QStringLiteral("H") : QStringLiteral("D");
}

QString TFacturaContable::ladoContrario() const
{
    return cTipo == QLatin1String("R") ? QStringLiteral("D") : QStringLiteral("H");
}

void TFacturaContable::linea(QList<TApunteFila>& aRS, const QString& cCuenta, const QString& cLado,
                             double nImporte) const
{
    // Every line takes the invoice's concept, and the amount is rounded as it is added.
    TApunteFila f;
    f.cCuenta = cCuenta;
    f.cConcepto = cConcepto;
    f.cTipo = cLado;
    f.nImporte = Importes::Redondea(nImporte);
    aRS << f;
}

// The first transfer is always posted, even at zero, once it has an account. The second and third
// are posted only with a non-zero amount. It returns false, adding nothing, when a needed account
// is empty.
bool TFacturaContable::GrabarBases(QList<TApunteFila>& aRS)
{
    // Every base needs an account to be posted on; without one the entry
    // could not hold the invoice.
    if (cTrasCta1.isEmpty() || (cTrasCta2.isEmpty() && cent(nTrasImp2) != 0)
        || (cTrasCta3.isEmpty() && cent(nTrasImp3) != 0))
        return false;
    linea(aRS, cTrasCta1, ladoFactura(), nTrasImp1);
    if (!cTrasCta2.isEmpty() && cent(nTrasImp2) != 0)
        linea(aRS, cTrasCta2, ladoFactura(), nTrasImp2);
    if (!cTrasCta3.isEmpty() && cent(nTrasImp3) != 0)
        linea(aRS, cTrasCta3, ladoFactura(), nTrasImp3);
    return true;
}

void TFacturaContable::GrabarPagos(QList<TApunteFila>& aRS)
{
    // A zero invoice still gets this third-party line so the entry is not empty. With direct
    // payment, two more lines move the cash from the third party to the payment account. Its own
    // cPagoDirect is used, or CtaDirecto from the settings when that is empty.
    if (cent(nContado) != 0 || EsFacturaZero()) {
        linea(aRS, cCtaSujeto, ladoContrario(), nContado);
        TApunteFila& f = aRS.last();
        f.nFPagoID = nFPagoID;
        f.nTerceroID = nSujeto;
        f.dFecVencim = dFecha;
        if (lPagoDirect) {
            f.dFecPago = dFecha;
            f.lPunteo = true;
            QString cCuenta = cPagoDirect;
            if (cCuenta.isEmpty() && OSRV && OSRV->oRSConfig())
                cCuenta = OSRV->oRSConfig()->text(QStringLiteral("CtaDirecto"));
            linea(aRS, cCuenta, ladoContrario(), nContado);
            linea(aRS, cCtaSujeto, ladoFactura(), nContado);
        }
    }
    const double aPago[3] = {nPago1, nPago2, nPago3};
    const QDate aVto[3] = {dVto1, dVto2, dVto3};
    // Each non-zero payment becomes a third-party line with its own due date and payment method,
    // to be collected later.
    for (int i = 0; i < 3; ++i) {
        if (cent(aPago[i]) == 0)
            continue;
        linea(aRS, cCtaSujeto, ladoContrario(), aPago[i]);
        TApunteFila& f = aRS.last();
        f.nFPagoID = nFPagoID;
        f.nTerceroID = nSujeto;
        f.dFecVencim = aVto[i];
    }
}

// For each VAT slot with a known type, the quota goes on the invoice side. It goes to the type's
// CuentaIva when deductible, or onto cTrasCta1 as part of the cost when not. The surcharge goes to
// CuentaRec, or onto cTrasCta1 likewise.
void TFacturaContable::GrabarIvas(QList<TApunteFila>& aRS)
{
    if (!OSRV)
        return;
    const int aCod[3] = {nCodIva1, nCodIva2, nCodIva3};
    const double aBase[3] = {nBase1, nBase2, nBase3};
    const double aIva[3] = {nIva1, nIva2, nIva3};
    const double aRec[3] = {nRec1, nRec2, nRec3};
    const bool lZero = EsFacturaZero();
    for (int i = 0; i < 3; ++i) {
        if (aCod[i] == 0)
            continue;
        const TContaServicios::TRegistro oTipo = OSRV->GetIvaInfo(aCod[i]);
        if (!oTipo)
            continue;
        const bool lDeducible = oTipo->value(QStringLiteral("Deducible")).toInt() != 0;
        const bool lAuto = oTipo->value(QStringLiteral("Tipo")).toInt() == 1
            && oTipo->value(QStringLiteral("AutoRep")).toInt() != 0 && lDeducible;
        // On a zero invoice the first slot is posted even at zero quota, so the entry still shows
        // its VAT line.
        const bool lSiempre = i == 0 && lZero;
        double nCuota = aIva[i];
        // The quota is recomputed from the base and the type's Iva, ignoring nIva. Example: a base
        // of 1000.00 at 21 % gives 210.00 credited on CuentaIvaAuto and 210.00 on the invoice
        // side, so the pair balances.
        if (lAuto) {
            // Reverse charge: the company charges itself the VAT it deducts.
            nCuota = Importes::Redondea(Importes::Redondea(aBase[i])
                                        * oTipo->value(QStringLiteral("Iva")).toDouble() / 100.0);
            if (cent(nCuota) != 0 || lSiempre)
                linea(aRS, oTipo->value(QStringLiteral("CuentaIvaAuto")).toString(), QStringLiteral("H"), nCuota);
        }
        if (cent(nCuota) != 0 || lSiempre)
            linea(aRS, lDeducible ? oTipo->value(QStringLiteral("CuentaIva")).toString() : cTrasCta1, ladoFactura(),
                  nCuota);
        if (cent(aRec[i]) != 0)
            linea(aRS, lDeducible ? oTipo->value(QStringLiteral("CuentaRec")).toString() : cTrasCta1, ladoFactura(),
                  aRec[i]);
    }
}

void TFacturaContable::GrabarRetApu(QList<TApunteFila>& aRS)
{
    // A received invoice credits CtaRetenRec with the quota, and an issued one debits CtaRetenEmi.
    // This balances the payments, which were reduced by the same quota. With no settings the
    // account is empty and CheckCuentas stops the save.
    if (cent(nRetCuota) == 0)
        return;
    const bool lRecibida = cTipo != QLatin1String("R");
    QString cCuenta;
    if (OSRV && OSRV->oRSConfig())
        cCuenta = OSRV->oRSConfig()->text(lRecibida ? QStringLiteral("CtaRetenRec") : QStringLiteral("CtaRetenEmi"));
    linea(aRS, cCuenta, lRecibida ? QStringLiteral("H") : QStringLiteral("D"), nRetCuota);
}

void TFacturaContable::CheckCuentas(const QList<TApunteFila>& aRS)
{
    // Stops at the first line with a blank or unknown account.
    for (const TApunteFila& f : aRS) {
        if (f.cCuenta.trimmed().isEmpty())
            lanza(QStringLiteral("Cuenta contable en blanco"));
        if (!OSRV || !OSRV->ExisteCuenta(f.cCuenta))
            lanza(QStringLiteral("No existe la cuenta ") + f.cCuenta);
    }
}

QList<TApunteFila> TFacturaContable::construyeApuntes()
{
    QList<TApunteFila> aRS;
    if (!GrabarBases(aRS)) {
        // Picks which transfer caused the failure for the message. With the first account set and
        // the second empty but with an amount, i is 1 and the text says "2ª".
        const int i = cTrasCta1.isEmpty() ? 0 : (cTrasCta2.isEmpty() && cent(nTrasImp2) != 0) ? 1 : 2;
        lanza(QStringLiteral("Cuenta contable de traspaso ") + kOrdinal[i]
              + QStringLiteral(" no asignada: no se ha podido crear el apunte contable de la factura"));
    }
    GrabarPagos(aRS);
    GrabarIvas(aRS);
    GrabarRetApu(aRS);
    CheckCuentas(aRS);
    // Whatever the amounts typed, the books never take an entry whose
    // debit and credit differ.
    qint64 nDebe = 0, nHaber = 0;
    // Each line is summed in cents on its side, D or H.
    for (const TApunteFila& f : aRS)
        (f.cTipo == QLatin1String("D") ? nDebe : nHaber) += cent(f.nImporte);
    if (nDebe != nHaber)
        lanza(QStringLiteral("El asiento de la factura no cuadra: Debe ") + Importes::Formato(Importes::DeCentimos(nDebe))
              + QStringLiteral(", Haber ") + Importes::Formato(Importes::DeCentimos(nHaber))
              + QStringLiteral(". Revise bases, cuotas, retención y pagos."));
    return aRS;
}

std::shared_ptr<vsql::MemDataset> TFacturaContable::oDataset()
{
    QList<TApunteFila> aRS;
    // Builds the same lines for display. It ignores GrabarBases' result and does not check the
    // balance, so an unbalanced invoice still previews.
    GrabarBases(aRS);
    GrabarPagos(aRS);
    GrabarIvas(aRS);
    GrabarRetApu(aRS);
    auto oSet = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {QStringLiteral("CUENTA"), 'C', 10, 0},
        {QStringLiteral("DESCRIP"), 'C', 60, 0},
        {QStringLiteral("TIPO"), 'C', 1, 0},
        {QStringLiteral("IMPORTE"), 'N', 13, 2},
        {QStringLiteral("FPAGOID"), 'N', 10, 0},
        {QStringLiteral("FECVENCIM"), 'D', 8, 0},
        {QStringLiteral("FECPAGO"), 'D', 8, 0},
        {QStringLiteral("PUNTEO"), 'L', 1, 0},
        {QStringLiteral("TERCEROID"), 'N', 10, 0}});
    for (const TApunteFila& f : aRS)
        oSet->appendRow({f.cCuenta, f.cConcepto, f.cTipo, f.nImporte, f.nFPagoID, f.dFecVencim, f.dFecPago, f.lPunteo,
                         f.nTerceroID});
    // oRS is kept before CheckCuentas, so the rows stay available even when a missing account then
    // throws.
    oRS = oSet;
    CheckCuentas(aRS);
    return oSet;
}

// ---------------------------------------------------------------- saving

void TFacturaContable::escribeFila(TMyDataSource& oDs)
{
    // Column names are the program's own; every value is bound.
    const QList<QPair<const char*, QVariant>> aCampos = {
        {"Tipo", cTipo},
        {"Fecha", fechaONulo(dFecha)},
        {"FechaOp", fechaONulo(dFechaOp)},
        {"NumDoc", cDocum},
        {"AbonaDoc", cAbono},
        {"Sujeto", nSujeto},
        {"Etiquetas", static_cast<int>(aEtiquet.size())},
        {"CtaSujeto", cCtaSujeto},
        {"Concepto", cConcepto},
        {"CodIva1", nCodIva1},
        {"CodIva2", nCodIva2},
        {"CodIva3", nCodIva3},
        {"Base1", Importes::Redondea(nBase1)},
        {"Base2", Importes::Redondea(nBase2)},
        {"Base3", Importes::Redondea(nBase3)},
        {"Iva1", Importes::Redondea(nIva1)},
        {"Iva2", Importes::Redondea(nIva2)},
        {"Iva3", Importes::Redondea(nIva3)},
        {"Rec1", Importes::Redondea(nRec1)},
        {"Rec2", Importes::Redondea(nRec2)},
        {"Rec3", Importes::Redondea(nRec3)},
        {"TrasCta1", cTrasCta1},
        {"TrasCta2", cTrasCta2},
        {"TrasCta3", cTrasCta3},
        {"TrasImp1", Importes::Redondea(nTrasImp1)},
        {"TrasImp2", Importes::Redondea(nTrasImp2)},
        {"TrasImp3", Importes::Redondea(nTrasImp3)},
        {"FPagoID", nFPagoID},
        {"Vto1", fechaONulo(dVto1)},
        {"Vto2", fechaONulo(dVto2)},
        {"Vto3", fechaONulo(dVto3)},
        {"Contado", Importes::Redondea(nContado)},
        {"Pago1", Importes::Redondea(nPago1)},
        {"Pago2", Importes::Redondea(nPago2)},
        {"Pago3", Importes::Redondea(nPago3)},
        {"PagoDirect", lPagoDirect ? 1 : 0},
        {"CtaDirect", cPagoDirect},
        {"TiqIni", nTiqIni},
        {"TiqFin", nTiqFin},
        {"ClaveFac", cClaveFac},
        {"ClaveReg", cClaveReg},
        {"CriterioCaja", lCriterCaja ? 1 : 0},
        {"AeatExtra", hAeatExtra.isEmpty()
                          ? QString()
                          : QString::fromUtf8(QJsonDocument(hAeatExtra.toJson()).toJson(QJsonDocument::Compact))}};

    // The row is updated when this number is already in Facturas and inserted otherwise. Both
    // paths bind the same column list.
    const bool lExiste =
        oDs.scalar(QStringLiteral("SELECT 1 FROM Facturas WHERE Asiento = ? LIMIT 1"), {nAsiento}).isValid();
    QStringList aNombres;
    QVariantList aValores;
    for (const auto& p : aCampos) {
        aNombres << QString::fromLatin1(p.first);
        aValores << p.second;
    }
    if (lExiste) {
        aValores << nAsiento;
        // Joining with " = ?, " and adding a final " = ?" gives "Tipo = ?, ..., AeatExtra = ?".
        // nAsiento was appended last, so it binds the WHERE.
        oDs.run(QStringLiteral("UPDATE Facturas SET ") + aNombres.join(QStringLiteral(" = ?, "))
                    + QStringLiteral(" = ? WHERE Asiento = ?"),
                aValores);
    } else {
        // The number goes first in the values to match the "Asiento" column placed first in the
        // statement.
        aValores.prepend(nAsiento);
        oDs.run(QStringLiteral("INSERT INTO Facturas (Asiento, ") + aNombres.join(QStringLiteral(", "))
                    + QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(aNombres.size())
                    + QStringLiteral(")"),
                aValores);
        // A number given from outside (an invoice brought from another
        // company) keeps the counters past it, so no later invoice is given
        // the same number.
        if (nAsiento < 0)
            oDs.run(QStringLiteral("UPDATE Config SET AsientoIDNeg = ? WHERE ifnull(AsientoIDNeg, 0) > ?"),
                    {nAsiento, nAsiento});
        else
            oDs.run(QStringLiteral("UPDATE Config SET AsientoID = ? WHERE ifnull(AsientoID, 0) < ?"), {nAsiento, nAsiento});
    }
}

void TFacturaContable::grabarAsiento(TMyDataSource& oDs, QList<TApunteFila>& aRS)
{
    // The header marks the entry as an invoice's. It carries the withholding flag and the
    // cash-basis flag set during this save, and takes its journal from the settings by invoice
    // type.
    TApuntesCabecera oCab;
    oCab.nAsiento = nAsiento;
    oCab.dFecha = dFecha;
    oCab.lIva = true;
    oCab.lRetencion = cent(nRetCuota) != 0;
    oCab.lCriterioCaja = lPagoCCaja;
    oCab.cUserName = OSRV ? OSRV->cUserName : QString();
    if (OSRV && OSRV->oRSConfig())
        oCab.cDiario = OSRV->oRSConfig()->text(cTipo == QLatin1String("R") ? QStringLiteral("DiarioFacEmi")
                                                                           : QStringLiteral("DiarioFacRec"));
    TApuntesWriter oWriter(oDs);
    if (lSinAsiento) {
        // No lines, but the tags are the invoice's and are kept all the same.
        QList<TApunteFila> aNinguna;
        oWriter.Escribe(oCab, aEtiquet, aNinguna, !lAlta);
        return;
    }
    // On an existing entry, EmparejaAnteriores receives the number and the new rows first. Escribe
    // is told by !lAlta that the entry is not new.
    if (!lAlta)
        TApuntesWriter::EmparejaAnteriores(oDs, nAsiento, aRS);
    oWriter.Escribe(oCab, aEtiquet, aRS, !lAlta);
}

void TFacturaContable::grabarRetencion(TMyDataSource& oDs)
{
    // The row follows the quota: it exists exactly while the quota is not
    // zero, whatever this object believed about it.
    if (cent(nRetCuota) == 0) {
        oDs.run(QStringLiteral("DELETE FROM Retenciones WHERE Asiento = ?"), {nAsiento});
        lRetencion = false;
        return;
    }
    // An issued invoice stores withholding type 2 and a received one type 1.
    const int nTipoRet = cTipo == QLatin1String("R") ? 2 : 1;
    const bool lExiste =
        oDs.scalar(QStringLiteral("SELECT 1 FROM Retenciones WHERE Asiento = ? LIMIT 1"), {nAsiento}).isValid();
    if (lExiste)
        oDs.run(QStringLiteral("   UPDATE Retenciones SET\r\n"
                               "   Tipo = ?, Fecha = ?, Sujeto = ?, BaseIrpf = ?, PorIrpf = ?, CuotaIrpf = ?\r\n"
                               "   WHERE Asiento = ?\r\n"),
                {nTipoRet, fechaONulo(dFecha), nSujeto, Importes::Redondea(nRetBase), Importes::Redondea(nRetPor),
                 Importes::Redondea(nRetCuota), nAsiento});
    else
        oDs.run(QStringLiteral("   INSERT INTO\r\n"
                               "   Retenciones( Asiento, Tipo, Fecha, Sujeto, BaseIrpf, PorIrpf, CuotaIrpf )\r\n"
                               "   VALUES ( ?, ?, ?, ?, ?, ?, ? )\r\n"),
                {nAsiento, nTipoRet, fechaONulo(dFecha), nSujeto, Importes::Redondea(nRetBase),
                 Importes::Redondea(nRetPor), Importes::Redondea(nRetCuota)});
    lRetencion = true;
}

bool TFacturaContable::GrabarFactura(bool lTrans)
{
    VLM_TRACE;
    // The previous error is cleared, so lError and cError describe only this save.
    lError = false;
    cError.clear();
    if (lReadOnly) {
        ShowError(kTituloGrabar, QStringLiteral("Factura de sólo lectura por tener efectos en cartera asociados u "
                                                "operaciones de criterio de caja imputadas."));
        return false;
    }
    TMyDataSource* ds = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!ds || !ds->IsConnected()) {
        ShowError(kTituloGrabar, QStringLiteral("No hay ninguna empresa abierta"));
        return false;
    }
    if (!dFechaOp.isValid())
        dFechaOp = dFecha;
    // A saved invoice keeps its kind: a negative number never gets lines,
    // a positive one always has them.
    if (nAsiento != 0)
        lSinAsiento = nAsiento < 0;

    // The lines are built and checked before a number is taken, so an
    // invoice that cannot be posted changes nothing at all.
    QList<TApunteFila> aRS;
    // The journal setting and the entry lines are checked for any invoice that has lines. A
    // missing account or an unbalanced entry stops here, before a number or a transaction.
    if (!lSinAsiento) {
        const QString cDiario = OSRV->oRSConfig()
            ? OSRV->oRSConfig()->text(cTipo == QLatin1String("R") ? QStringLiteral("DiarioFacEmi")
                                                                  : QStringLiteral("DiarioFacRec"))
            : QString();
        if (cDiario.trimmed().isEmpty()) {
            ShowError(kTituloGrabar, cTipo == QLatin1String("R")
                                         ? QStringLiteral("No se ha establecido el diario de facturas emitidas")
                                         : QStringLiteral("No se ha establecido el diario de facturas recibidas"));
            return false;
        }
        const bool lConstruido = VlmGuard([&] { aRS = construyeApuntes(); },
                                          [&](const TError& e) { ShowError(kTituloGrabar, e.cDescription); });
        if (!lConstruido)
            return false;
    }

    // lAlta tells grabarAsiento whether to write a fresh entry or replace the existing one.
    const bool lNueva = nAsiento == 0;
    const bool lRetencionAntes = lRetencion;
    if (lNueva) {
        lAlta = true;
        lRetencion = false;
        // With its own transaction the counter is committed first: a number
        // taken by a save that fails later is never given out again.
        const qint64 n = lSinAsiento ? OSRV->GetSiguienteAsientoNeg(true, lTrans) : OSRV->GetSiguienteAsiento(true, lTrans);
        if (n == 0) {
            // The counter has told the user already.
            lError = true;
            cError = OSRV->cErrorMsg;
            // The withholding flag is put back, because the save never started.
            lRetencion = lRetencionAntes;
            return false;
        }
        nAsiento = n;
    } else {
        lAlta = false;
    }

    bool lBegun = false;
    // Everything from here to the commit is one unit. A lanza or a database error runs the second
    // callback, which rolls back when a transaction was begun.
    const bool lOk = VlmGuard(
        [&] {
            if (lTrans) {
                ds->Begin();
                lBegun = true;
            }
            // An entry of the journal that is not an invoice's is never
            // overwritten by one.
            if (!lNueva && nAsiento > 0
                && ds->scalar(QStringLiteral("SELECT 1 FROM Apuntes WHERE Asiento = ? AND Iva = 0 LIMIT 1"), {nAsiento})
                       .isValid())
                lanza(QStringLiteral("El asiento nº ") + QString::number(nAsiento)
                      + QStringLiteral(" es un asiento contable sin factura y no puede sustituirse por una factura"));
            escribeFila(*ds);

            lPagoCCaja = false;
            // Only a cash-basis invoice paid directly gets a collection or payment record, and
            // only once per invoice. The bank code is the five bank fields joined, or empty when
            // cPagoDirect is not a known bank.
            if (lCriterCaja && lPagoDirect && !OSRV->ExisteCriterioCajaEnFactura(nAsiento)) {
                QString cBanco;
                if (const TContaServicios::TRegistro oBanco = OSRV->GetBancoInfoPorCuenta(cPagoDirect))
                    for (const char* c : {"CODIBAN", "CODBANCO", "CODSUC", "CODDC", "CODCUENTA"})
                        cBanco += oBanco->value(QString::fromLatin1(c)).toString();
                bool lFallo = false;
                lPagoCCaja = OSRV->NuevoCriterioCaja(nAsiento, dFecha, nContado, nAsiento, cBanco, false, &lFallo);
                if (lFallo)
                    lanza(QStringLiteral("No se pudo registrar el cobro o pago por criterio de caja de la factura"));
            }

            grabarAsiento(*ds, aRS);
            // This runs after the entry, so the Retenciones row matches the quota that was just
            // posted.
            grabarRetencion(*ds);
            if (lTrans)
                ds->Commit();
        },
        [&](const TError& e) {
            // A new invoice that failed gives up its number, so the next save takes another one.
            if (lNueva)
                nAsiento = 0;
            lRetencion = lRetencionAntes;
            lPagoCCaja = false;
            if (lBegun)
                ds->Rollback();
            ShowError(kTituloGrabar, e.cDescription);
            // The data source's errors are cleared, so the next operation starts clean.
            ds->ClearErrors();
        });
    return lOk;
}

// Shared frame for rewriting one part of an already saved invoice. It needs an open company, a
// number, a writable invoice and its Facturas row. It always runs fn in its own transaction,
// rolled back on any error.
bool TFacturaContable::grabaParte(const QString& cTitulo, const std::function<void(TMyDataSource&)>& fn)
{
    lError = false;
    cError.clear();
    TMyDataSource* ds = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!ds || !ds->IsConnected()) {
        ShowError(cTitulo, QStringLiteral("No hay ninguna empresa abierta"));
        return false;
    }
    if (nAsiento == 0) {
        ShowError(cTitulo, QStringLiteral("La factura no está grabada"));
        return false;
    }
    if (lReadOnly) {
        ShowError(cTitulo, QStringLiteral("Factura de sólo lectura por tener efectos en cartera asociados u "
                                          "operaciones de criterio de caja imputadas."));
        return false;
    }
    bool lBegun = false;
    return VlmGuard(
        [&] {
            if (!ds->scalar(QStringLiteral("SELECT 1 FROM Facturas WHERE Asiento = ?"), {nAsiento}).isValid())
                lanza(QStringLiteral("Factura con asiento nº ") + QString::number(nAsiento) + QStringLiteral(" no econtrada"));
            ds->Begin();
            lBegun = true;
            fn(*ds);
            ds->Commit();
        },
        [&](const TError& e) {
            if (lBegun)
                ds->Rollback();
            ShowError(cTitulo, e.cDescription);
            ds->ClearErrors();
        });
}

bool TFacturaContable::GrabarAsiento()
{
    VLM_TRACE;
    return grabaParte(QStringLiteral("Grabar asiento de la factura"), [this](TMyDataSource& oDs) {
        // The kind follows the stored number: a negative number writes the header and tags with no
        // lines.
        lSinAsiento = nAsiento < 0;
        QList<TApunteFila> aRS;
        if (!lSinAsiento)
            aRS = construyeApuntes();
        const bool lAltaAntes = lAlta;
        // Forced to false so the existing entry is replaced, not added again, and then put back.
        lAlta = false;
        grabarAsiento(oDs, aRS);
        lAlta = lAltaAntes;
    });
}

bool TFacturaContable::GrabarRetencion()
{
    VLM_TRACE;
    const bool lAntes = lRetencion;
    const bool lOk = grabaParte(QStringLiteral("Grabar retención de la factura"), [this](TMyDataSource& oDs) { grabarRetencion(oDs); });
    // grabarRetencion sets lRetencion before the commit, so a failed commit would leave it wrong.
    // The prior value is restored.
    if (!lOk)
        lRetencion = lAntes;
    return lOk;
}

bool TFacturaContable::GrabaEtiquetas(bool lTrans)
{
    VLM_TRACE;
    TMyDataSource* ds = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!ds || !ds->IsConnected()) {
        ShowError(QStringLiteral("Grabar etiquetas del asiento contable"), QStringLiteral("No hay ninguna empresa abierta"));
        return false;
    }
    bool lBegun = false;
    return VlmGuard(
        [&] {
            if (lTrans) {
                ds->Begin();
                lBegun = true;
            }
            // The tags and the count in Facturas are written together, so CargaFactura's count
            // matches the tags stored.
            TApuntesWriter(*ds).EscribeEtiquetas(nAsiento, aEtiquet);
            ds->run(QStringLiteral("UPDATE Facturas SET Etiquetas = ? WHERE Asiento = ?"),
                    {static_cast<int>(aEtiquet.size()), nAsiento});
            if (lTrans)
                ds->Commit();
        },
        [&](const TError& e) {
            if (lBegun)
                ds->Rollback();
            lError = true;
            cError = e.cDescription;
            // Unlike ShowError above, only the title is passed here. The description is kept in
            // cError.
            OSRV->ShowError(QStringLiteral("Grabar etiquetas del asiento contable"));
        });
}

// ---------------------------------------------------------------- extra values

std::shared_ptr<vsql::MemDataset> TFacturaContable::LoadAeatExtra()
{
    // With no services the list is an empty dataset with no columns.
    auto oLista = std::make_shared<vsql::MemDataset>();
    if (!OSRV)
        return oLista;
    const vsql::Dataset oClaves = OSRV->DatasetAeatIva(QStringLiteral("EX"));
    QList<vsql::MemField> aCampos;
    int nValor = -1;
    for (int c = 0; c < oClaves.columnCount(); ++c) {
        if (oClaves.columnName(c).compare(QLatin1String("Valor"), Qt::CaseInsensitive) == 0)
            nValor = c;
        // Every column of the AEAT keys is copied as 60-character text. A Valor column is added
        // when the keys have none.
        aCampos << vsql::MemField{oClaves.columnName(c), 'C', 60, 0};
    }
    if (nValor < 0) {
        nValor = static_cast<int>(aCampos.size());
        aCampos << vsql::MemField{QStringLiteral("Valor"), 'C', 60, 0};
    }
    oLista->setStructure(aCampos);
    const int nTag = oClaves.columnIndex(QStringLiteral("Tag"));
    for (int r = 0; r < oClaves.rowCount(); ++r) {
        QVariantList aFila;
        for (int c = 0; c < oClaves.columnCount(); ++c)
            aFila << oClaves.value(r, c);
        while (aFila.size() < aCampos.size())
            aFila << QString();
        const QString cTag = nTag >= 0 ? oClaves.value(r, nTag).toString() : QString();
        // Valor always comes from hAeatExtra, looked up by the row's Tag. A key without a stored
        // value shows empty.
        aFila[nValor] = hAeatExtra.contains(cTag) ? hAeatExtra.value(cTag).toString() : QString();
        oLista->appendRow(aFila);
    }
    return oLista;
}

void TFacturaContable::SaveAeatExtra(const vsql::AbstractDataset& oLista)
{
    // The whole hash is replaced. A list without Tag or Valor columns therefore empties it.
    TCiHash h;
    const int nTag = oLista.columnIndex(QStringLiteral("Tag"));
    const int nValor = oLista.columnIndex(QStringLiteral("Valor"));
    if (nTag >= 0 && nValor >= 0)
        for (int r = 0; r < oLista.rowCount(); ++r)
            h.insert(oLista.value(r, nTag).toString(), oLista.value(r, nValor).toString());
    hAeatExtra = h;
}

QVariant TFacturaContable::AeatExtra(const QString& cClave, const std::optional<QVariant>& uValor)
{
    // Only keys already present can be read or changed. An unknown key returns a null QVariant and
    // adds nothing. The old value is returned even when a new one is set.
    if (!hAeatExtra.contains(cClave))
        return QVariant();
    const QVariant uActual = hAeatExtra.value(cClave);
    if (uValor)
        hAeatExtra.insert(cClave, *uValor);
    return uActual;
}
