/*
 * Holds the editing state behind an invoice form, for received invoices (nTipo 1, supplier) and
 * issued ones (nTipo 2, customer). The form has up to three VAT lines, three transfer accounts, a
 * withholding, cash plus three dues and the tax-agency keys. Alta, Edit and DesdeBancos fill the
 * fields from defaults, from a stored TFacturaContable or from a bank movement. The Salida and
 * Cambia handlers react to input and call CalculaImportes, which recomputes VAT, transfer,
 * withholding and dues in that order and then CheckFactura. Graba validates with Comprueba, copies
 * the fields into oFactura, saves, stores the third party's defaults and, for a new invoice,
 * prepares the next with NuevaAlta. CargaListas must have filled the lists before preparaTipo
 * builds the VAT items.
 */
#include "invoices/editor/TFacturaEditor.h"
#include "masters/Buscadores.h"
#include "masters/core/Vencimientos.h"
#include "platform/ui/VlmMsg.h"
#include "services/Cuentas.h"
#include "services/Importes.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"

using namespace Importes;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString config(const char* cCol)
{
    // Reads a text column of the company configuration row. Without services or a row it gives an
    // empty text, which toInt turns into 0.
    return (OSRV && OSRV->oRSConfig()) ? OSRV->oRSConfig()->text(QString::fromLatin1(cCol)) : QString();
}

int periodo()
{
    // The active period from the services, or the current calendar year when there are none.
    return OSRV ? OSRV->Periodo() : QDate::currentDate().year();
}

// The name of an account given by its exact code, or nothing.
QString nombreCuenta(const QString& cCodigo)
{
    if (!OSRV || cCodigo.trimmed().isEmpty())
        return {};
    QString cCod = cCodigo.trimmed(), cNom;
    double d = 0, h = 0;
    // GetCuentaInfo may change cCod, so the name counts only when the account found has exactly
    // the requested code.
    if (OSRV->GetCuentaInfo(cCod, cNom, d, h) && cCod == cCodigo.trimmed())
        return cNom;
    return {};
}

QString numero(double n)
{
    // Up to 15 significant digits with no trailing zeros, so 21 shows as "21" and 5.2 as "5.2".
    return QString::number(n, 'g', 15);
}

qint64 suma(const std::array<double, 3>& a)
{
    // The three amounts are added in whole cents so that totals can be compared exactly, without
    // floating-point drift.
    return Centimos(a[0]) + Centimos(a[1]) + Centimos(a[2]);
}

} // namespace

TFacturaEditor::TFacturaEditor()
{
    // Kept as a callable so that each check reads the user's current read-only state; callers test
    // that it is set before calling it.
    bSoloLectura = [] { return OSRV && OSRV->lUserReadOnly(); };
}

void TFacturaEditor::CargaListas()
{
    if (!OSRV)
        return;
    aIvaSop = OSRV->ArrayTiposIva(QStringLiteral("S"));
    aIvaRep = OSRV->ArrayTiposIva(QStringLiteral("R"));
    aFormasPago = OSRV->ArrayFormasDePago();
    aEtiquetasEmpresa = OSRV->GetEtiquetas();
}

QString TFacturaEditor::TextoIva(int nLinea) const
{
    // Lines run from 1 to 3 and aPosIva holds an index into aItemsIva or -1. value() out of range
    // gives an empty text, so a line without a type reads as "".
    const int n = (nLinea >= 1 && nLinea <= 3) ? aPosIva[nLinea - 1] : -1;
    return aItemsIva.value(n);
}

QString TFacturaEditor::TextoFpago() const
{
    // With no method chosen (nPosFpago -1) the text is empty.
    return aFormasPago.value(nPosFpago);
}

QString TFacturaEditor::cSujetoTitulo() const
{
    return nTipo == 2 ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
}

QString TFacturaEditor::cSujetoMinus() const
{
    return cSujetoTitulo().toLower();
}

int TFacturaEditor::NumeroInicial(const QString& cTexto)
{
    int n = 0, i = 0;
    const QString c = cTexto.trimmed();
    // Reads only the leading digits after trimming, so "12: Contado" gives 12 and "Contado" gives
    // 0.
    while (i < c.size() && c.at(i).isDigit())
        n = n * 10 + c.at(i++).digitValue();
    return n;
}

// ================================================================ kind and rates

void TFacturaEditor::SetSoportado(bool lRecalcula)
{
    preparaTipo(false);
    if (lRecalcula)
        CalculaImportes();
}

void TFacturaEditor::SetRepercutido(bool lRecalcula)
{
    preparaTipo(true);
    if (lRecalcula)
        CalculaImportes();
}

void TFacturaEditor::preparaTipo(bool lEmitida)
{
    // Switching kind resets the third party, the concept, all transfer lines and the VAT items.
    // The concept starts from the current document and is cut to 60 characters.
    nTipo = lEmitida ? 2 : 1;
    cLblSujeto = lEmitida ? QStringLiteral("C&liente:") : QStringLiteral("&Proveedor:");
    LimpiaSujeto();
    cConcep = ((lEmitida ? QStringLiteral("N/ Factura Nº ") : QStringLiteral("S/ Factura Nº ")) + cDocum).left(60);
    for (int i = 0; i < 3; ++i) {
        aTrasCta[i].clear();
        aTrasNom[i].clear();
        aTrasImp[i] = 0;
    }
    aItemsIva.clear();
    for (const QVariantList& r : aIvaTipo()) {
        // Column constants count from 1 while row positions count from 0, hence the "- 1" wherever
        // a column is read.
        const QString cCab = r.value(Codigo - 1).toString() + QStringLiteral(": ") + r.value(Nombre - 1).toString();
        // An issued type with Hacienda key "5" takes its rate from the customer's country in
        // GetExCuotaIva, so no fixed rate is shown for it.
        if (lEmitida && r.value(ClaveHacienda - 1).toString().trimmed() == QLatin1String("5"))
            aItemsIva << cCab + QStringLiteral(" (% variables)");
        else
            aItemsIva << cCab + QStringLiteral(" ( Iva %: ") + numero(r.value(Iva - 1).toDouble())
                             + QStringLiteral("- Rec %: ") + numero(r.value(Recargo - 1).toDouble()) + QLatin1Char(')');
    }
    // Config holds the default type code. A code of 0 or one not in the list keeps the first item,
    // and an empty list gives -1. Items are built in aIvaTipo() order, so an index here also
    // indexes aItemsIva.
    const int nDefecto = config(lEmitida ? "TipIvaEmi" : "TipIvaRec").toInt();
    int nPos = aItemsIva.isEmpty() ? -1 : 0;
    for (int i = 0; i < aIvaTipo().size(); ++i)
        if (aIvaTipo().at(i).value(Codigo - 1).toInt() == nDefecto) {
            nPos = i;
            break;
        }
    aPosIva = {nPos, -1, -1};
}

std::optional<QVariantList> TFacturaEditor::FilaIva(int nLinea) const
{
    const QString c = TextoIva(nLinea);
    if (c.isEmpty())
        return std::nullopt;
    // Goes from the shown text back to the row by its leading code, so the row returned is the one
    // whose code matches.
    const int nCod = NumeroInicial(c);
    for (const QVariantList& r : aIvaTipo())
        if (r.value(Codigo - 1).toInt() == nCod)
            return r;
    return std::nullopt;
}

QVariant TFacturaEditor::GetIvaInfo(int nLinea, int nCol) const
{
    const auto r = FilaIva(nLinea);
    if (!r)
        return {};
    // Column 0 returns the whole row; any other column counts from 1.
    if (nCol == 0)
        return *r;
    return r->value(nCol - 1);
}

QString TFacturaEditor::Cabecera(const QString& cTexto, double nPor)
{
    if (EsCero(nPor))
        return cTexto;
    // A whole percentage is shown without decimals. 21 gives 2100 cents, 2100 % 100 is 0, so the
    // heading is "(21%) Cuota". 9.5 gives 950 % 100 = 50, so it is formatted with one decimal.
    const bool lEntero = Centimos(nPor) % 100 == 0;
    return QLatin1Char('(') + (lEntero ? QString::number(qRound64(nPor)) : Formato(nPor, 1)) + QStringLiteral("%) ")
        + cTexto;
}

double TFacturaEditor::GetExCuotaIva(const QVariantList& aFila, const QString& cPais, double& nRecargo)
{
    const QString cPaisMay = cPais.trimmed().toUpper();
    double nIva = 0;
    nRecargo = 0;
    // Only issued invoices with key "5" outside Spain vary by country. An empty country also
    // passes this test, but the lookup below is skipped and both rates stay 0.
    const bool lVariable = nTipo == 2 && aFila.value(ClaveHacienda - 1).toString().trimmed() == QLatin1String("5")
                           && cPaisMay != QLatin1String("ES");
    if (lVariable) {
        // Without a country there is no line to look for, and nothing to warn about.
        if (!cPaisMay.isEmpty() && OSRV) {
            TCiHash h;
            h.insert(QStringLiteral("Codigo"), aFila.value(Codigo - 1));
            h.insert(QStringLiteral("Tipo"), 2);
            h.insert(QStringLiteral("ClaveHacienda"), aFila.value(ClaveHacienda - 1));
            h.insert(QStringLiteral("OnLine"), aFila.value(OnLine - 1));
            // Cleared first so that a message left by an earlier call is not read as this lookup's
            // failure.
            OSRV->cErrorMsg.clear();
            nIva = OSRV->GetExCuotaIva(h, cPaisMay, &nRecargo);
            if (!OSRV->cErrorMsg.isEmpty()) {
                nIva = nRecargo = 0;
                VLMMSGALERT(QStringLiteral("No se encontró la cuota de Iva para el país: ") + cPaisMay);
            }
        }
    } else {
        nIva = aFila.value(Iva - 1).toDouble();
        nRecargo = aFila.value(Recargo - 1).toDouble();
    }
    // The headings show the rates of the last line computed, since CalculaIva calls this for each
    // line that has a type.
    cLblIva = Cabecera(QStringLiteral("Cuota"), nIva);
    cLblRec = Cabecera(QStringLiteral("Recargo"), nRecargo);
    return nIva;
}

// ================================================================ recalculation

void TFacturaEditor::CalculaImportes(bool lKeep)
{
    // The order is needed: the transfer and withholding use nTotalBase from CalculaIva, and the
    // dues use nTotalFra less nCuotaRet. CheckFactura comes last so it sees the final state.
    CalculaIva(lKeep);
    CalculaTraspaso(lKeep);
    CalculaRetencion(lKeep);
    CalculaVencimientos(lKeep);
    CheckFactura();
}

void TFacturaEditor::CalculaIva(bool lKeep)
{
    // Typed VAT and surcharge are kept when lIvaNoCalc or lKeep is set, but the totals below are
    // always recomputed.
    if (!lIvaNoCalc && !lKeep) {
        for (int i = 0; i < 3; ++i) {
            const auto r = FilaIva(i + 1);
            if (r && lSujetoaIva && r->value(AutoRep - 1).toInt() == 0) {
                double nPorRec = 0;
                const double nPorIva = GetExCuotaIva(*r, cSujPais, nPorRec);
                // The base is rounded before the rate is applied. A base of 100.004 at 21 % gives
                // 100.00 and a VAT of 21.00.
                const double nBase = Redondea(aBase[i]);
                aIva[i] = Redondea(nBase * nPorIva / 100.0);
                aRec[i] = lSujetoaRec ? Redondea(nBase * nPorRec / 100.0) : 0.0;
            } else {
                // A self-charged type's entry adds its VAT; a party not
                // subject to VAT carries none.
                aIva[i] = aRec[i] = 0;
            }
        }
    }
    nTotalBase = DeCentimos(suma(aBase));
    nTotalIva = DeCentimos(suma(aIva));
    nTotalRec = DeCentimos(suma(aRec));
    // The invoice total is base plus VAT plus surcharge, added in cents; the withholding is not
    // taken off here.
    nTotalFra = DeCentimos(suma(aBase) + suma(aIva) + suma(aRec));
}

void TFacturaEditor::CalculaTraspaso(bool lKeep)
{
    // The split is reset only when the lines no longer add up to the base. With a base of 150,
    // lines of 100 and 50 stay, but if the base becomes 160 the split becomes 160, 0, 0.
    if (!lKeep && suma(aTrasImp) != Centimos(nTotalBase)) {
        aTrasImp = {nTotalBase, 0.0, 0.0};
    }
    nTrasTotal = DeCentimos(suma(aTrasImp));
}

void TFacturaEditor::CalculaRetencion(bool lKeep)
{
    // The withholding base follows the total base unless it is kept. A base of 1000 at 15 % gives
    // a quota of 150.00.
    if (!lKeep)
        nBaseRet = nTotalBase;
    nCuotaRet = Redondea(Redondea(nBaseRet) * nPorRet / 100.0);
}

void TFacturaEditor::CalculaVencimientos(bool lKeep)
{
    if (!lVtoNoCalc && !lKeep) {
        // The amount to spread is total less withholding, taken in cents: 121.00 less 15.00 gives
        // 106.00.
        const double nImporte = DeCentimos(Centimos(nTotalFra) - Centimos(nCuotaRet));
        // The method id comes from the shown text; with 0 or no services an empty record is passed
        // to the shared rule.
        const int nId = NumeroInicial(TextoFpago());
        const TContaServicios::TRegistro oFPago =
            (nId != 0 && OSRV) ? OSRV->GetFormaDePagoInfo(nId) : TContaServicios::TRegistro();
        // The shared rule: a method of more than three dues spreads the rest
        // over the three, so cash plus dues is always the amount to pay.
        const TVencimientos v = ::CalculaVencimientos(oFPago, nImporte, dFecha);
        nContado = v.nContado;
        for (int i = 0; i < 3; ++i)
            aPago[i] = v.aImportes[i];
        // Due dates are replaced only when the method changes or the first date is missing, so
        // dates typed for the same method survive changes of amount.
        if (nId != nLastFpagoID || !aVto[0].isValid()) {
            for (int i = 0; i < 3; ++i)
                aVto[i] = v.aFechas[i];
            nLastFpagoID = nId;
        }
    }
    nTotalPagos = DeCentimos(Centimos(nContado) + suma(aPago));
}

QString TFacturaEditor::FaltaParaAceptar() const
{
    // Gives the first unmet requirement as a message, in a fixed order, or an empty text when the
    // invoice can be accepted. It checks the same conditions as CheckFactura.
    const bool lRecibida = nTipo != 2;
    const QString cTercero = lRecibida ? QStringLiteral("proveedor") : QStringLiteral("cliente");
    if (lROnly || (bSoloLectura && bSoloLectura()))
        return QStringLiteral("La factura no puede modificarse");
    if (cDocum.trimmed().isEmpty())
        return QStringLiteral("Falta el documento");
    if (cSujeto.trimmed().isEmpty())
        return QStringLiteral("Falta el ") + cTercero;
    if (cSujCta.trimmed().isEmpty())
        return QStringLiteral("El ") + cTercero + QStringLiteral(" no tiene cuenta contable");
    if (TextoIva(1).isEmpty())
        return QStringLiteral("Falta el tipo de IVA");
    if (aTrasCta[0].trimmed().isEmpty())
        return QStringLiteral("Falta la cuenta contable de la base imponible");
    if (TextoFpago().isEmpty())
        return QStringLiteral("Falta la forma de pago");
    return {};
}

void TFacturaEditor::CheckFactura()
{
    // Same conditions as FaltaParaAceptar, giving only the yes/no state without the message.
    lAceptar = !cSujeto.trimmed().isEmpty() && !TextoIva(1).isEmpty() && !TextoFpago().isEmpty()
               && !aTrasCta[0].trimmed().isEmpty() && !cSujCta.trimmed().isEmpty() && !cDocum.trimmed().isEmpty()
               && !lROnly && !(bSoloLectura && bSoloLectura());
}

void TFacturaEditor::AeatCheck(int nPos)
{
    // Derives the invoice key K and the regime key R from the rectified invoice, tickets, cash
    // basis, the VAT type and the third party's lease data, and adds detail fields to
    // oFactura.hAeatExtra.
    if (nTipo == 0)
        return;
    if (nPos < 0)
        nPos = aPosIva[0] + 1;
    if (nPos <= 0)
        return;
    const QVariantList aFila = aIvaTipo().value(nPos - 1);
    const QString cClaveHac = aFila.value(ClaveHacienda - 1).toString().trimmed();
    const bool lIgic = aFila.value(EsIGIC - 1).toInt() != 0;
    TCiHash& hExtra = oFactura.hAeatExtra;
    QString K, R;

    // A rectified invoice number gives key R1; the dates and amounts below are added only when
    // that invoice was found by BuscaAbono.
    if (!cAbona.trimmed().isEmpty()) {
        K = QStringLiteral("R1");
        if (hAbono) {
            const QDate dAbono = QDate::fromString(hAbono->value(QStringLiteral("Fecha")).toString().left(10),
                                                   QStringLiteral("yyyy-MM-dd"));
            hExtra.insert(QStringLiteral("FechaRectificada"), dAbono.toString(QStringLiteral("dd-MM-yyyy")));
            const double nTotalAbono = hAbono->value(QStringLiteral("Total")).toDouble();
            // Equal totals, to the cent, give type "S". Otherwise the type is "I" and the
            // rectified base, VAT and surcharge are added.
            if (Centimos(nTotalAbono) == Centimos(nTotalFra)) {
                hExtra.insert(QStringLiteral("TipoRectificativa"), QStringLiteral("S"));
            } else {
                hExtra.insert(QStringLiteral("TipoRectificativa"), QStringLiteral("I"));
                hExtra.insert(QStringLiteral("BaseRectificada"), Texto(hAbono->value(QStringLiteral("Base")).toDouble()));
                hExtra.insert(QStringLiteral("CuotaRectificada"), Texto(hAbono->value(QStringLiteral("Iva")).toDouble()));
                hExtra.insert(QStringLiteral("CuotaRecargoRectificada"),
                              Texto(hAbono->value(QStringLiteral("Rec")).toDouble()));
            }
        }
    }
    // Tickets set F2 only when the invoice is not already a rectification.
    if (K.isEmpty() && (nTiqIni != 0 || nTiqFin != 0))
        K = QStringLiteral("F2");
    // R is filled only while it is still empty, so the first rule that matches wins and cash basis
    // (07) comes before all others.
    if (lCriterioCaja)
        R = QStringLiteral("07");
    if (nTipo == 2) {
        // A zero-rate issued type stores its exemption key as NoSujeta when its kind is 1, and as
        // TipoNoExenta otherwise.
        if (EsCero(aFila.value(Iva - 1).toDouble())) {
            if (R.isEmpty() && aFila.value(SiiRepCuotaCeroExport - 1).toInt() != 0)
                R = QStringLiteral("02");
            const QString cClave = aFila.value(SiiRepCuotaCeroClave - 1).toString();
            if (aFila.value(SiiRepCuotaCeroTipo - 1).toInt() == 1)
                hExtra.insert(QStringLiteral("NoSujeta"), cClave);
            else
                hExtra.insert(QStringLiteral("TipoNoExenta"), cClave);
        }
        if (R.isEmpty() && cClaveHac == QLatin1String("2"))
            R = QStringLiteral("03");
        if (R.isEmpty() && cClaveHac == QLatin1String("3"))
            R = QStringLiteral("05");
        if (R.isEmpty() && lIgic)
            R = QStringLiteral("08");
        // Lease data is added only when the third party has a lease regime and the regime key
        // appears in the text "11,12,13".
        if (oSujeto && !oSujeto->value(QStringLiteral("SiiArrenClaveRegimen")).toString().trimmed().isEmpty()
            && !cClaveReg.isEmpty() && QStringLiteral("11,12,13").contains(cClaveReg)) {
            hExtra.insert(QStringLiteral("SituacionInmueble"),
                          QString::number(oSujeto->value(QStringLiteral("SiiArrenSituaInm")).toInt() % 10));
            hExtra.insert(QStringLiteral("ReferenciaCatastral"),
                          oSujeto->value(QStringLiteral("SiiArrenRefCatastro")).toString());
        }
    } else {
        if (R.isEmpty() && cClaveHac == QLatin1String("6"))
            R = QStringLiteral("02");
        if (R.isEmpty() && lIgic)
            R = QStringLiteral("08");
        if (R.isEmpty() && cClaveHac == QLatin1String("4"))
            R = QStringLiteral("09");
    }
    // A key the user set and left non-empty is kept. Otherwise it takes the derived value and is
    // marked as not set by the user, so later calls keep deriving it.
    if (!lClaveFacUsuario || cClaveFac.isEmpty()) {
        cClaveFac = K;
        lClaveFacUsuario = false;
    }
    if (!lClaveRegUsuario || cClaveReg.isEmpty()) {
        cClaveReg = R;
        lClaveRegUsuario = false;
    }
}

// ================================================================ typing and choosing

void TFacturaEditor::LimpiaSujeto()
{
    // Only the party's identity is cleared; lSujetoaIva, lSujetoaRec and nPorRet keep their
    // values.
    oSujeto.reset();
    cSujeto.clear();
    cSujCta.clear();
    cSujNom.clear();
    cSujCif.clear();
    cSujPais.clear();
}

void TFacturaEditor::SetSujeto(const TCiHash& o)
{
    oSujeto = o;
    const auto v = [&](const char* c) { return o.value(QString::fromLatin1(c)); };
    cSujeto = v("Codigo").toString();
    // The party's account depends on the kind. An empty account is alerted below and blocks
    // acceptance.
    cSujCta = v(nTipo == 2 ? "CuentaCliente" : "CuentaProveedor").toString().trimmed();
    cSujNom = v("Nombre").toString();
    cSujCif = v("Cif").toString();
    cSujPais = v("Pais").toString();
    // The party's payment method selects the item with that leading code. A value of 0 or one not
    // in the list keeps the current choice.
    if (const int nFPago = v("FPagoID").toInt(); nFPago != 0)
        for (int i = 0; i < aFormasPago.size(); ++i)
            if (NumeroInicial(aFormasPago.at(i)) == nFPago) {
                nPosFpago = i;
                break;
            }
    const QString cContra = v("CuentaContra").toString().trimmed();
    if (cContra.startsWith(nTipo == 2 ? QLatin1Char('7') : QLatin1Char('6')))
        AsignaTrasCta(1, cContra, nombreCuenta(cContra));
    // A direct account only turns direct payment on; an empty value leaves the current setting.
    if (const QString cDir = v("CuentaDirecto").toString().trimmed(); !cDir.isEmpty()) {
        lDirecto = true;
        cCtaDirecto = cDir;
    }
    cDesCtaDirecto = nombreCuenta(cCtaDirecto);
    // The withholding rate applies only when the flag is on and the rate is positive; otherwise it
    // is 0.
    nPorRet = (v("Irpf").toInt() != 0 && v("PorcentIrpf").toDouble() > 0) ? v("PorcentIrpf").toDouble() : 0.0;
    if (const int nIva = v("IvaDefecto").toInt(); nIva != 0) {
        aPosIva[0] = -1;
        for (int i = 0; i < aIvaTipo().size(); ++i)
            if (aIvaTipo().at(i).value(Codigo - 1).toInt() == nIva) {
                aPosIva[0] = i;
                break;
            }
    }
    lSujetoaIva = v("Iva").toInt() != 0;
    lSujetoaRec = v("Recargo").toInt() != 0;
    if (cSujCta.isEmpty())
        VLMMSGALERT(QStringLiteral("El tercero seleccionado no tiene asignada ninguna cuenta contable como ")
                    + cSujetoMinus());
    // The party's cash-basis flag decides only when the company-wide setting is off or there are
    // no services; ReglaRegimen then brings the regime key into line with it.
    if (!(OSRV && OSRV->CriterioCaja())) {
        lCriterioCaja = v("CriterioCaja").toInt() != 0;
        ReglaRegimen();
    }
}

void TFacturaEditor::SetDocum()
{
    // Prefix, document and " de " plus name, with trailing spaces removed and the result cut to 60
    // characters. Document "A-7 " with no name gives "S/ Factura Nº A-7".
    QString c = (nTipo == 2 ? QStringLiteral("N/ Factura Nº") : QStringLiteral("S/ Factura Nº")) + QLatin1Char(' ');
    auto sinFinal = [](QString s) {
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        return s;
    };
    c += sinFinal(cDocum);
    if (const QString cNom = sinFinal(cSujNom); !cNom.isEmpty())
        c += QStringLiteral(" de ") + cNom;
    cConcep = c.left(60);
}

void TFacturaEditor::ReglaRegimen()
{
    // Keeps key 07 in step with cash basis: it is set only when no key was chosen, and cleared
    // only when it was 07. Any other key is left alone.
    if (lCriterioCaja && cClaveReg.isEmpty())
        cClaveReg = QStringLiteral("07");
    else if (!lCriterioCaja && cClaveReg == QLatin1String("07"))
        cClaveReg.clear();
}

std::optional<QString> TFacturaEditor::CompruebaFecha(const QDate& d) const
{
    const int n = periodo();
    // Valid dates run from 1 January of the active period to 31 December of the year after. An
    // invalid date gives no message.
    if (!d.isValid() || (d >= QDate(n, 1, 1) && d <= QDate(n + 1, 12, 31)))
        return std::nullopt;
    return QStringLiteral("Fecha fuera de rango");
}

void TFacturaEditor::BuscaAbono()
{
    // Reset first, so an empty number or a failed search leaves no earlier invoice behind.
    hAbono.reset();
    if (OSRV && !cAbona.trimmed().isEmpty())
        hAbono = OSRV->GetFacturaAbono(cAbona.trimmed(), cSujeto.toLongLong(), dFecha);
}

void TFacturaEditor::SinAsiento(bool lMarcado)
{
    lSinAsiento = lMarcado;
    // Only new invoices are renumbered; the negative series is used when no journal entry is made.
    if (lAlta && OSRV)
        nAsientoMostrado = lMarcado ? OSRV->GetSiguienteAsientoNeg() : OSRV->GetSiguienteAsiento();
}

void TFacturaEditor::CambiaFpago(int nPos)
{
    nPosFpago = nPos;
    // Choosing a method drops any hand-edited dues, so CalculaImportes spreads them again.
    lVtoNoCalc = false;
    CalculaImportes();
}

void TFacturaEditor::AsignaTrasCta(int nLinea, const QString& cCodigo, const QString& cNombre)
{
    if (nLinea < 1 || nLinea > 3)
        return;
    // Code and name are both needed; an account whose name was not found leaves the line empty.
    const bool lOk = !cCodigo.isEmpty() && !cNombre.isEmpty();
    aTrasCta[nLinea - 1] = lOk ? cCodigo : QString();
    aTrasNom[nLinea - 1] = lOk ? cNombre : QString();
}

bool TFacturaEditor::SalidaSujeto(const QString& cTexto, bool lBoton)
{
    // Searches customers (2) for issued invoices and suppliers (3) otherwise.
    const auto oTer = BUSCATERCERO(cTexto.trimmed(), lBoton, nTipo == 2 ? 2 : 3);
    if (!oTer) {
        // A cancelled button search keeps the current party; typed text with no match clears the
        // party and the withholding.
        if (lBoton)
            return false;
        LimpiaSujeto();
        nPorRet = 0;
        CheckFactura();
        return false;
    }
    SetSujeto(*oTer);
    SetDocum();
    CalculaImportes();
    if (!lBoton)
        AeatCheck();
    return true;
}

void TFacturaEditor::SalidaTrasCta(int nLinea, const QString& cTexto, bool lBoton)
{
    // Empty typed text clears the line, while the button with empty text still opens the picker.
    if (cTexto.trimmed().isEmpty() && !lBoton) {
        AsignaTrasCta(nLinea, QString(), QString());
        CheckFactura();
        return;
    }
    QString cCod = cTexto.trimmed().isEmpty() ? QString() : FORMATCUENTA(cTexto.trimmed()), cNom;
    double nSaldo = 0;
    // The picker's ranges: 4 expenses, 5 income.
    const bool lOk = BUSCACUENTA(cCod, cNom, nSaldo, lBoton, nTipo == 2 ? 5 : 4);
    // A cancelled button pick keeps the line as it was, while a failed typed code clears it.
    if (lOk || !lBoton)
        AsignaTrasCta(nLinea, lOk ? cCod : QString(), lOk ? cNom : QString());
    CheckFactura();
    AeatCheck();
}

void TFacturaEditor::SalidaCtaDirecto(const QString& cTexto, bool lBoton)
{
    QString cCod = cTexto.trimmed().isEmpty() ? QString() : FORMATCUENTA(cTexto.trimmed()), cNom;
    double nSaldo = 0;
    // Empty typed text turns the direct account off without a search.
    if (cCod.isEmpty() && !lBoton) {
        cCtaDirecto.clear();
        cDesCtaDirecto.clear();
        return;
    }
    const bool lOk = BUSCACUENTA(cCod, cNom, nSaldo, lBoton);
    // A cancelled button pick keeps the current direct account.
    if (!lOk && lBoton)
        return;
    cCtaDirecto = lOk ? cCod : QString();
    cDesCtaDirecto = lOk ? cNom : QString();
}

// ================================================================ modes

void TFacturaEditor::Alta(const QString& cTipoFac, const QDate& dPreset)
{
    cCaption = QStringLiteral("Nueva factura");
    dFecha = dPreset;
    if (!dFecha.isValid()) {
        const QDate dHoy = QDate::currentDate();
        // A new invoice is dated today's day and month in the active period.
        dFecha = QDate(periodo(), dHoy.month(), dHoy.day());
        if (!dFecha.isValid())  // 29 February in a common year
            dFecha = QDate(periodo(), dHoy.month(), 28);
    }
    dFecha2 = dFecha;
    nAsientoMostrado = OSRV ? OSRV->GetSiguienteAsiento() : 0;
    cCtaDirecto = config("CtaDirecto").trimmed();
    cDesCtaDirecto = nombreCuenta(cCtaDirecto);
    lAlta = true;
    oFactura.NuevaFactura();
    if (cTipoFac.trimmed().toUpper() == QLatin1String("R"))
        SetRepercutido();
    else
        SetSoportado();
    // Cash basis is read after SetSoportado or SetRepercutido, so the company setting is the one
    // that applies to the new invoice.
    lCriterioCaja = OSRV && OSRV->CriterioCaja();
    lPagosCaja = false;
    ReglaRegimen();
    nTiqIni = nTiqFin = 0;
    lModify = false;
}

bool TFacturaEditor::Edit(qint64 nAsiento)
{
    cCaption = QStringLiteral("Edición de factura");
    lAlta = false;
    // Entry 0 only switches to edit mode, with nothing loaded.
    if (nAsiento == 0)
        return true;
    // A negative entry number marks an invoice saved without a journal entry.
    lSinAsiento = nAsiento < 0;
    nAsientoMostrado = nAsiento;
    if (!oFactura.CargaFactura(nAsiento, true)) {
        VLMMSGALERT(oFactura.cError);
        oFactura.End();
        return false;
    }
    CargaFactura();
    lPagosCaja = oFactura.lCriterCaja;
    cInfo.clear();
    // Invoices dated before the active period open read-only.
    if (dFecha.isValid() && dFecha.year() < periodo()) {
        cInfo = QStringLiteral("No se pueden modificar apuntes de periodos cerrados");
        lROnly = true;
    }
    if (OSRV && nAsiento > 0 && OSRV->AsientoConciliado(nAsiento))
        cInfo = QStringLiteral("La factura ya ha sido <b>conciliada</b>. Si edita la factura, sus movimientos "
                               "contables dejarán de figurar como conciliados y deberá corregirlo manualmente.");
    // Loaded keys count as set by the user, so AeatCheck does not overwrite them.
    lClaveFacUsuario = !cClaveFac.isEmpty();
    lClaveRegUsuario = !cClaveReg.isEmpty();
    CheckFactura();
    lModify = false;
    return true;
}

void TFacturaEditor::DesdeBancos(const TMovimientoBanco& oMov, const TFacturaContable* pFactura)
{
    cCaption = QStringLiteral("Factura");
    lBanco = true;
    // When an invoice is given it is copied and shown as it is, with none of the movement's
    // values.
    if (pFactura) {
        lAlta = false;
        oFactura = *pFactura;
        nAsientoMostrado = oFactura.nAsiento;
        CargaFactura();
        lModify = false;
        return;
    }
    nAsientoMostrado = OSRV ? OSRV->GetSiguienteAsiento() : 0;
    cCtaDirecto = oMov.cCuenta;
    cDesCtaDirecto = nombreCuenta(cCtaDirecto);
    lDirecto = true;
    lAlta = true;
    oFactura.NuevaFactura();
    dFecha = dFecha2 = oMov.dFechaOp;
    // The document is upper-cased and cut to 100 characters.
    cDocum = oMov.cDocumento.trimmed().toUpper().left(100);
    // A movement marked "E" gives an issued invoice, anything else a received one. There is no
    // recalculation here because BaseDesdeBanco recalculates.
    if (oMov.cEntSal == QLatin1String("E"))
        SetRepercutido(false);
    else
        SetSoportado(false);
    lCriterioCaja = OSRV && OSRV->CriterioCaja();
    ReglaRegimen();
    nImporteBanco = Redondea(qAbs(oMov.nImporte));
    BaseDesdeBanco();
    lModify = false;
}

void TFacturaEditor::BaseDesdeBanco()
{
    // Runs only for a new invoice from a bank movement with a non-zero amount.
    if (!lBanco || !lAlta || nImporteBanco == 0)
        return;
    // The movement is what was paid: the base is what, with the VAT and
    // surcharge of the type shown, makes it up (not a rate fixed in the
    // code). The rates are read off a base of 100.
    const qint64 nObjetivo = Centimos(nImporteBanco);
    lIvaNoCalc = false;
    aBase = {100.0, 0.0, 0.0};
    CalculaImportes();
    // At 21 % the base of 100 gives a total of 121, so the factor is 1.21 and a movement of 242.00
    // starts from a base of 200.00.
    const double nFactor = nTotalFra > 0 ? nTotalFra / 100.0 : 1.0;
    const qint64 nInicial = Centimos(nImporteBanco / nFactor);
    qint64 nMejor = nInicial;
    qint64 nDifMejor = -1;
    // Tries up to 3 cents either side, nearest first; on a tie the earlier offset is kept, and the
    // search stops at an exact match.
    for (const qint64 d : {0, -1, 1, -2, 2, -3, 3}) {
        aBase[0] = DeCentimos(nInicial + d);
        CalculaImportes();
        const qint64 nDif = qAbs(Centimos(nTotalFra) - nObjetivo);
        if (nDifMejor < 0 || nDif < nDifMejor) {
            nDifMejor = nDif;
            nMejor = nInicial + d;
        }
        if (nDif == 0)
            break;
    }
    aBase[0] = DeCentimos(nMejor);
    CalculaImportes();
    if (Centimos(nTotalFra) != nObjetivo) {
        // No base gives the amount to the cent: the VAT takes what is left,
        // so that the bank line is the movement's.
        aIva[0] = DeCentimos(Centimos(aIva[0]) + nObjetivo - Centimos(nTotalFra));
        // Keeps the adjusted VAT through later recalculations.
        lIvaNoCalc = true;
        CalculaImportes();
    }
}

void TFacturaEditor::CargaFactura()
{
    const TFacturaContable& f = oFactura;
    // Stored VAT and dues are kept, so the CalculaImportes at the end only refreshes the totals.
    lIvaNoCalc = lVtoNoCalc = true;
    // preparaTipo clears the party, the concept and the transfer lines, so it must run before the
    // stored values are copied in.
    preparaTipo(f.cTipo == QLatin1String("R"));
    dFecha = f.dFecha;
    dFecha2 = f.dFechaOp.isValid() ? f.dFechaOp : f.dFecha;
    cDocum = f.cDocum;
    cSujeto = f.nSujeto != 0 ? QString::number(f.nSujeto) : QString();
    // When the party is not found its name, tax id and country stay empty, and the VAT and
    // surcharge flags keep their previous values.
    if (OSRV && f.nSujeto != 0)
        oSujeto = OSRV->GetTerceroInfo(f.nSujeto);
    if (oSujeto) {
        cSujNom = oSujeto->value(QStringLiteral("Nombre")).toString();
        cSujCif = oSujeto->value(QStringLiteral("Cif")).toString();
        cSujPais = oSujeto->value(QStringLiteral("Pais")).toString();
        lSujetoaIva = oSujeto->value(QStringLiteral("Iva")).toInt() != 0;
        lSujetoaRec = oSujeto->value(QStringLiteral("Recargo")).toInt() != 0;
    }
    cAbona = f.cAbono;
    BuscaAbono();
    cSujCta = f.cCtaSujeto;
    cConcep = f.cConcepto;
    const int aCod[3] = {f.nCodIva1, f.nCodIva2, f.nCodIva3};
    for (int i = 0; i < 3; ++i) {
        aPosIva[i] = -1;
        // A code of 0 leaves the line without a type.
        for (int j = 0; aCod[i] != 0 && j < aIvaTipo().size(); ++j)
            if (aIvaTipo().at(j).value(Codigo - 1).toInt() == aCod[i]) {
                aPosIva[i] = j;
                break;
            }
    }
    aBase = {f.nBase1, f.nBase2, f.nBase3};
    aIva = {f.nIva1, f.nIva2, f.nIva3};
    aRec = {f.nRec1, f.nRec2, f.nRec3};
    nBaseRet = f.nRetBase;
    nPorRet = f.nRetPor;
    nCuotaRet = f.nRetCuota;
    const QString aCta[3] = {f.cTrasCta1, f.cTrasCta2, f.cTrasCta3};
    for (int i = 0; i < 3; ++i) {
        aTrasCta[i] = aCta[i];
        aTrasNom[i] = nombreCuenta(aCta[i]);
    }
    aTrasImp = {f.nTrasImp1, f.nTrasImp2, f.nTrasImp3};
    nPosFpago = -1;
    for (int i = 0; i < aFormasPago.size(); ++i)
        if (NumeroInicial(aFormasPago.at(i)) == f.nFPagoID) {
            nPosFpago = i;
            break;
        }
    // Matching the stored method stops CalculaVencimientos from replacing the stored due dates.
    nLastFpagoID = f.nFPagoID;
    nContado = f.nContado;
    aVto = {f.dVto1, f.dVto2, f.dVto3};
    aPago = {f.nPago1, f.nPago2, f.nPago3};
    lDirecto = f.lPagoDirect;
    cCtaDirecto = f.cPagoDirect;
    cDesCtaDirecto = nombreCuenta(cCtaDirecto);
    nTiqIni = f.nTiqIni;
    nTiqFin = f.nTiqFin;
    cClaveFac = f.cClaveFac;
    cClaveReg = f.cClaveReg;
    lCriterioCaja = f.lCriterCaja;
    lSinAsiento = f.lSinAsiento;
    CalculaImportes();
    aEtiquetas = f.aEtiquet;
}

void TFacturaEditor::limpiaImportes()
{
    aBase = {};
    aIva = {};
    aRec = {};
    aPosIva[1] = aPosIva[2] = -1;
    for (int i = 1; i < 3; ++i) {
        aTrasCta[i].clear();
        aTrasNom[i].clear();
    }
    aTrasImp = {};
    nBaseRet = nCuotaRet = 0;
    nContado = 0;
    aPago = {};
    aVto = {};
    lDirecto = false;
    cCtaDirecto = config("CtaDirecto").trimmed();
    cDesCtaDirecto = nombreCuenta(cCtaDirecto);
    // Turns automatic VAT and dues back on for the next invoice.
    lIvaNoCalc = lVtoNoCalc = false;
}

void TFacturaEditor::NuevaAlta()
{
    // What the next invoice keeps: the kind, VAT type 1, transfer account 1,
    // the withholding rate and the payment method. The invoice object starts
    // afresh, so no rectified date or exemption key of this invoice reaches
    // the next one.
    const int nPos1 = aPosIva[0];
    const QString cTras1 = aTrasCta[0], cNom1 = aTrasNom[0];
    cDocum.clear();
    preparaTipo(nTipo == 2);
    cConcep.clear();
    cAbona.clear();
    hAbono.reset();
    nTiqIni = nTiqFin = 0;
    cClaveFac.clear();
    cClaveReg.clear();
    lClaveFacUsuario = lClaveRegUsuario = false;
    dFecha2 = QDate();
    nLastFpagoID = 0;
    lSujetoaIva = true;
    lSujetoaRec = false;
    lCriterioCaja = OSRV && OSRV->CriterioCaja();
    aEtiquetas.clear();
    aPosIva[0] = nPos1;
    aTrasCta[0] = cTras1;
    aTrasNom[0] = cNom1;
    ReglaRegimen();
    limpiaImportes();
    oFactura.Init();
    CalculaImportes();
    nAsientoMostrado = OSRV ? (lSinAsiento ? OSRV->GetSiguienteAsientoNeg() : OSRV->GetSiguienteAsiento()) : 0;
    lModify = false;
}

// ================================================================ accepting

bool TFacturaEditor::Comprueba()
{
    // Checks run in a fixed order. The first failure shows its message, sets nFoco to the field to
    // focus and returns false; the two questions let the user go on.
    nFoco = SinFoco;
    const auto para = [&](const QString& cMsg, Foco n) {
        VLMMSGINFO(cMsg);
        nFoco = n;
        return false;
    };
    // When editing, the invoice's own entry is excluded from the duplicate searches.
    const QVariant uExcluir = lAlta ? QVariant() : QVariant(nAsientoMostrado);
    const int nPeriodo = periodo();
    // No services counts as out of range, so the later calls to OSRV can rely on it existing.
    if (!OSRV || !OSRV->FechaEnRango(dFecha))
        return para(QStringLiteral("Fecha fuera del rango establecido para la empresa. Ver opción:\r\n\r\n"
                                   "'Fichero->Rango de trabajo'"),
                    FocoFecha);
    if (cDocum.trimmed().isEmpty())
        return para(QStringLiteral("No puede dejar el campo documento en blanco"), FocoDocum);
    if (cSujeto.trimmed().isEmpty())
        return para(QStringLiteral("No puede dejar el campo ") + cSujetoMinus() + QStringLiteral(" en en blanco"),
                    FocoSujeto);
    if (cSujCta.trimmed().isEmpty())
        return para(cSujetoTitulo() + QStringLiteral(" inválido por no tener asignada su cuenta contable"), FocoSujeto);
    if (!OSRV->ExisteCuenta(cSujCta.trimmed()))
        return para(cSujetoTitulo() + QStringLiteral(" inválido por no existir su cuenta contable"), FocoSujeto);
    if (OSRV->ExisteFacturaConMismoNumero(cSujeto.toLongLong(), cDocum.trimmed(), uExcluir))
        return para(QStringLiteral("Ya existe una factura de ese mismo ") + cSujetoTitulo()
                        + QStringLiteral(" con el mismo número de documento"),
                    FocoDocum);
    if (OSRV->ExisteFacturaConMismaFechaImporte(cSujeto.toLongLong(), dFecha, nTotalFra, uExcluir)
        && !VLMMSGYESNO(QStringLiteral("Ya existe una factura con esa misma fecha e importe de ese mismo ")
                        + cSujetoTitulo() + kCrLf + kCrLf + QStringLiteral("¿Desea continuar?"))) {
        nFoco = FocoFecha;
        return false;
    }
    if (!FilaIva(1))
        return para(QStringLiteral("Debe asignar el tipo de IVA"), SinFoco);
    // An empty first base is allowed only when no journal entry is made.
    if (EsCero(aBase[0]) && !lSinAsiento)
        return para(QStringLiteral("Debe indicar el importe de la primera base imponible o marcar la casilla de no "
                                   "crear asiento por tratarse de una factura en blanco sin valor contable"),
                    SinFoco);
    if (!EsCero(aBase[1]) && !FilaIva(2))
        return para(QStringLiteral("Debe indicar el tipo de IVA para la segunda base imponible"), SinFoco);
    if (!EsCero(aBase[2]) && !FilaIva(3))
        return para(QStringLiteral("Debe indicar el tipo de IVA para la tercera base imponible"), SinFoco);
    // The year may differ from the active period by at most one.
    if (qAbs(dFecha.year() - nPeriodo) > 1)
        return para(QStringLiteral("No se permiten facturas fuera del año actual, anterior o posterior al periodo activo"),
                    SinFoco);
    if (dFecha.year() < nPeriodo
        && !VLMMSGYESNO(QStringLiteral("¡Atención! La fecha de la factura es anterior al periodo activo.Deberá rehacer "
                                       "el último cierre para que la factura se tenga en cuenta en el periodo en "
                                       "curso.\r\n\r\n¿Desea continuar?")))
        return false;
    // Cash plus dues must equal total less withholding to the cent; a total of 121.00 with 15.00
    // withheld needs 106.00.
    if (Centimos(nContado) + suma(aPago) != Centimos(nTotalFra) - Centimos(nCuotaRet))
        return para(QStringLiteral("Error en suma de vencimientos más contado, no coincide con el total factura"),
                    FocoVto1);
    if (lDirecto) {
        if (cCtaDirecto.trimmed().isEmpty())
            return para(QStringLiteral("No está definida la cuenta de pagos/cobros directos"), FocoCtaDirecto);
        if (!OSRV->ExisteCuenta(cCtaDirecto.trimmed()))
            return para(QStringLiteral("No se econtró la cuenta de cobros/pagos directos: ") + cCtaDirecto,
                        FocoCtaDirecto);
    }
    const Foco aFocoCta[3] = {FocoTrasCta1, FocoTrasCta2, FocoTrasCta3};
    for (int i = 0; i < 3; ++i)
        if (aTrasCta[i].trimmed().isEmpty() && (i == 0 || !EsCero(aTrasImp[i])))
            return para(QStringLiteral("No ha indicado la cuenta contable para la base imponible"), aFocoCta[i]);
    if (suma(aTrasImp) != Centimos(nTotalBase))
        return para(QStringLiteral("Error en suma de cuentas de traspaso, no coincide con la base imponible"),
                    FocoTrasImp1);
    for (int i = 0; i < 3; ++i)
        if (!aTrasCta[i].trimmed().isEmpty() && !OSRV->ExisteCuenta(aTrasCta[i].trimmed()))
            return para(QStringLiteral("No se encontró la cuenta contable ") + aTrasCta[i], aFocoCta[i]);
    // Existing cash-basis payments require the invoice to stay cash basis. Otherwise the user is
    // warned that those payments are not updated.
    if (!lAlta && OSRV->ExisteCriterioCajaEnFactura(nAsientoMostrado)) {
        if (!lCriterioCaja)
            return para(QStringLiteral("La factura incopora pagos por criterio de caja que deberán borrarse con "
                                       "anterioridad."),
                        SinFoco);
        if (!VLMMSGYESNO(QStringLiteral("¡Atención! La factura tiene pagos por criterio de caja que no se actualizan "
                                        "automáticamente. Debería revisar que los pagos existentes concuerdan con "
                                        "los valores de la factura.\r\n\r\n¿Desea continuar?")))
            return false;
    }
    return true;
}

void TFacturaEditor::CopiaAFactura()
{
    TFacturaContable& f = oFactura;
    f.cTipo = cTipo();
    f.cDocum = cDocum.trimmed();
    f.cAbono = cAbona.trimmed();
    f.dFecha = dFecha;
    f.dFechaOp = dFecha2;
    f.nSujeto = cSujeto.toLongLong();
    f.aEtiquet = aEtiquetas;
    f.cCtaSujeto = cSujCta.trimmed();
    f.cConcepto = cConcep;
    // Pointers let one loop fill the three numbered fields of each kind.
    int* aCod[3] = {&f.nCodIva1, &f.nCodIva2, &f.nCodIva3};
    double* aB[3] = {&f.nBase1, &f.nBase2, &f.nBase3};
    double* aI[3] = {&f.nIva1, &f.nIva2, &f.nIva3};
    double* aR[3] = {&f.nRec1, &f.nRec2, &f.nRec3};
    for (int i = 0; i < 3; ++i) {
        // A line without a VAT type is saved as zeros, even if amounts were typed on it.
        const auto r = FilaIva(i + 1);
        *aCod[i] = r ? r->value(Codigo - 1).toInt() : 0;
        *aB[i] = r ? Redondea(aBase[i]) : 0.0;
        *aI[i] = r ? Redondea(aIva[i]) : 0.0;
        *aR[i] = r ? Redondea(aRec[i]) : 0.0;
    }
    f.cTrasCta1 = aTrasCta[0].trimmed();
    f.cTrasCta2 = aTrasCta[1].trimmed();
    f.cTrasCta3 = aTrasCta[2].trimmed();
    f.nTrasImp1 = Redondea(aTrasImp[0]);
    f.nTrasImp2 = Redondea(aTrasImp[1]);
    f.nTrasImp3 = Redondea(aTrasImp[2]);
    f.nFPagoID = NumeroInicial(TextoFpago());
    f.dVto1 = aVto[0];
    f.dVto2 = aVto[1];
    f.dVto3 = aVto[2];
    f.nContado = Redondea(nContado);
    f.nPago1 = Redondea(aPago[0]);
    f.nPago2 = Redondea(aPago[1]);
    f.nPago3 = Redondea(aPago[2]);
    f.nRetPor = nPorRet;
    f.nRetBase = Redondea(nBaseRet);
    f.nRetCuota = Redondea(nCuotaRet);
    f.lSinAsiento = lSinAsiento;
    f.lPagoDirect = lDirecto;
    f.cPagoDirect = cCtaDirecto.trimmed();
    // A new invoice is saved with entry 0; an edited one keeps its number.
    f.nAsiento = lAlta ? 0 : nAsientoMostrado;
    f.nTiqIni = nTiqIni;
    f.nTiqFin = nTiqFin;
    f.cClaveFac = cClaveFac;
    f.cClaveReg = cClaveReg;
    f.lCriterCaja = lCriterioCaja;
}

TFacturaEditor::Resultado TFacturaEditor::Graba()
{
    nAsientoGrabado = 0;
    if (!Comprueba())
        return Detenido;
    // An unchanged edit writes nothing but still reports its entry.
    if (!lAlta && !lModify) {
        nAsientoGrabado = nAsientoMostrado;
        return lBanco ? Devuelto : SinCambios;
    }
    CopiaAFactura();
    // In bank mode oFactura is filled but GrabarFactura is not called here.
    if (lBanco)
        return Devuelto;
    if (!oFactura.GrabarFactura())
        return Fallido;
    lModify = false;  // what was typed is saved
    const qint64 n = oFactura.nAsiento;
    nAsientoGrabado = n;
    // The third party remembers this invoice's choices for the next one.
    if (OSRV) {
        const qint64 nTer = cSujeto.toLongLong();
        OSRV->SetTerceroCuentaContra(nTer, aTrasCta[0].trimmed());
        OSRV->SetTerceroCuentaDirecto(nTer, lDirecto ? cCtaDirecto.trimmed() : QString());
        OSRV->SetTerceroFPago(nTer, NumeroInicial(TextoFpago()));
        OSRV->SetTerceroIvaDefecto(nTer, GetIvaInfo(1, Codigo).toInt());
    }
    // After a new invoice is saved, the form is prepared for the next one.
    if (lAlta)
        NuevaAlta();
    return Grabado;
}
