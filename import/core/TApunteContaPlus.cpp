#include "import/core/TImportContaPlus.h"
#include "invoices/TFacturaContable.h"
#include "journal/TAsientoContable.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TGrabacionMasiva.h"
#include "shell/CommonFunctions.h"
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool esTercero(const QString& c)
{
    return c.startsWith(QLatin1String("43")) || c.startsWith(QLatin1String("44")) ||
           c.startsWith(QLatin1String("40")) || c.startsWith(QLatin1String("41"));
}

bool esCliente(const QString& c)
{
    return c.startsWith(QLatin1String("43")) || c.startsWith(QLatin1String("44"));
}

// The services report nothing while a batch posts: their messages are read
// back from cErrorMsg and go to the import's list.
class TSilencio {
public:
    TSilencio() : m_lErr(OSRV->lShowErrors), m_lWarn(OSRV->lShowWarnings)
    {
        OSRV->lShowErrors = false;
        OSRV->lShowWarnings = false;
        OSRV->cErrorMsg.clear();
    }
    ~TSilencio()
    {
        OSRV->lShowErrors = m_lErr;
        OSRV->lShowWarnings = m_lWarn;
    }
private:
    bool m_lErr, m_lWarn;
};

// Outside a batch each save is its own transaction; inside, part of it.
bool propia()
{
    return !TGrabacionMasiva::Actual(OSRV->GetDSEmpresa());
}

// One save, a unit of the import's batch when there is one.
bool guarda(const std::function<bool()>& bGraba)
{
    TGrabacionMasiva* oLote = TGrabacionMasiva::Actual(OSRV->GetDSEmpresa());
    if (oLote)
        oLote->EmpiezaUnidad();
    const bool lOk = bGraba();
    if (oLote)
        oLote->TerminaUnidad(lOk);
    return lOk;
}

QString primeraLinea(const QString& c)
{
    return c.trimmed().section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0).trimmed();
}

// Why a save failed, in one line: the object's own reason, else the
// services' report without its title line.
QString motivo(const QString& cPropio, const QString& cServicios)
{
    if (!primeraLinea(cPropio).isEmpty())
        return primeraLinea(cPropio);
    for (const QString& c : cServicios.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (!c.trimmed().startsWith(QLatin1String("Error en ")))
            return c.trimmed();
    return primeraLinea(cServicios);
}

QString porcentajeComa(double n)
{
    return QString::number(Importes::Redondea(n), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')).rightJustified(5);
}

} // namespace

void TApunteContaPlus::Reset()
{
    aLineas.clear();
    aRecnos.clear();
    nAsiento = 0;
    nDebe = nHaber = 0;
    lInvalido = true;
    lReten = false;
    lMultiFact = false;
    nIvas = 0;
    nCuotaIva = 0;
    nEstado = 0;
}

void TApunteContaPlus::AddError(const QString& cMsg, int nTipo)
{
    if (cMsg.contains(QLatin1String("asiento"), Qt::CaseInsensitive))
        oParent->AddError(cMsg, nTipo);
    else
        oParent->AddError(cMsg + QStringLiteral(" en el asiento ") + QString::number(nAsiento), nTipo);
}

void TApunteContaPlus::Load()
{
    Reset();
    if (oParent->FinDiario())
        return;
    nAsiento = oParent->LeeLinea(oParent->RecnoActual()).nAsien;
    while (!oParent->FinDiario() && !IsComplete()) {
        const TLineaContaPlus o = oParent->LeeLinea(oParent->RecnoActual());
        if (o.nAsien != nAsiento)
            break;
        aLineas.append(o);
        aRecnos.append({o.nRecno, o.nEstado});
        nDebe += o.nDebe;
        nHaber += o.nHaber;
        oParent->Avanza();
    }
    Complete();
}

void TApunteContaPlus::Complete()
{
    nEstado = aRecnos.isEmpty() ? kPorTraspasar : aRecnos.first().second;
    // Posted by an earlier run that never got to mark it, or got to mark
    // only some of its lines (stopped between the commit and the last
    // mark): transferred, whatever the journal says of each line, and every
    // mark is mended from what the company holds.
    if (oParent->YaImportado(aRecnos)) {
        lInvalido = true;
        SetEstado(kTraspasado);
        return;
    }
    if (nEstado == kTraspasado) {
        // Already posted: its other lines can only be waiting.
        lInvalido = true;
        for (const auto& p : aRecnos)
            if (p.second != kTraspasado && p.second != kPorTraspasar && !oParent->EscribeEstado(p.first, kPorTraspasar))
                return;
        return;
    }
    nIvas = 0;
    nCuotaIva = 0;
    for (const TLineaContaPlus& o : aLineas)
        if (o.nBase != 0) {
            ++nIvas;
            nCuotaIva += o.nDebe != 0 ? o.nDebe : -o.nHaber;
        }
    const bool lValido = CheckValid();
    SetEstado(lValido ? kPorTraspasar : kDescartado);
}

bool TApunteContaPlus::SetEstado(int nNuevo)
{
    nEstado = nNuevo;
    for (auto& p : aRecnos) {
        if (p.second == nNuevo)
            continue;
        if (!oParent->EscribeEstado(p.first, nNuevo))
            return false;
        p.second = nNuevo;
    }
    return true;
}

bool TApunteContaPlus::EsLineaRecargo(const TLineaContaPlus& o)
{
    return o.nRecEquiv > 0 &&
           Importes::Centimos(Importes::DeCentimos(o.nBase) * o.nRecEquiv / 100.0) == o.nHaber;
}

bool TApunteContaPlus::HayRecargo() const
{
    return std::any_of(aLineas.cbegin(), aLineas.cend(), [](const TLineaContaPlus& o) { return o.nRecEquiv > 0; });
}

bool TApunteContaPlus::IsFactura() const
{
    return nIvas > 0 && (!oParent->lForceApu || !lMultiFact);
}

QString TApunteContaPlus::StrConv(const QString& cTexto) const
{
    // The codification (OEM or ANSI) was chosen when the tables were read.
    const QString c = cTexto.trimmed();
    return oParent->lCapitalize ? CAPITALIZE(c) : c;
}

bool TApunteContaPlus::CheckValid()
{
    if (IsRechazado()) {
        AddError(QStringLiteral("Debe y Haber cero y sólo tiene un registro"));
        lInvalido = true;
        return false;
    }
    bool lValido = true;
    if (nDebe != nHaber) {
        AddError(QStringLiteral("Debe y Haber no suman lo mismo"));
        lValido = false;
    }
    if (aLineas.size() < 2) {
        AddError(QStringLiteral("Debe haber al menos dos registros"));
        lValido = false;
    }
    const TLineaContaPlus& oPrimera = aLineas.first();
    // A date the file does not hold as a date is the file's fault, not the
    // settings': said as such, whatever the options, for every line.
    bool lFechas = true;
    for (const TLineaContaPlus& o : aLineas)
        if (!o.dFecha.isValid() && lFechas) {
            AddError(QStringLiteral("La fecha del registro %1 del diario no es una fecha válida: el fichero está dañado o no "
                                    "es un diario de ContaPlus")
                         .arg(o.nRecno + 1));
            lValido = lFechas = false;
        }
    if (lFechas && !oParent->lCheckAnyDate) {
        const QDate& d = oPrimera.dFecha;
        if (d.year() != oParent->nPeriodo) {
            AddError(QStringLiteral("El año del apunte no coincide con el de la empresa. Es necesario cambiar la "
                                    "configuración."));
            lValido = false;
        } else if (!OSRV->FechaEnRango(d)) {
            AddError(QStringLiteral("La fecha del apunte no está en el rango que se permite para dicha empresa Es "
                                    "necesario cambiar la configuración."));
            lValido = false;
        }
    }
    bool lVarias = false;
    for (const TLineaContaPlus& o : aLineas) {
        if (oParent->lCheckBlanco && oPrimera.cConcepto.trimmed().isEmpty()) {
            AddError(QStringLiteral("Descripción en blanco"), TImportContaPlus::kMensaje);
            lValido = false;
        }
        if (EsLineaRecargo(o))
            continue;
        if (o.nBase != 0) {
            double nIva = o.nIva, nRec = o.nRecEquiv;
            int nCodigo = 0;
            oParent->CheckIva(nIva, nRec, o.cSubcta, IsIntraCom(), nCodigo);
        }
        if (!CheckCuenta(o.cSubcta))
            lValido = false;
        if (o.cConcepto != oPrimera.cConcepto && o.cDocumento != oPrimera.cDocumento)
            lVarias = true;
    }
    lMultiFact = nIvas > 1 && nCuotaIva != 0 && lVarias;
    if (lMultiFact && !oParent->lForceApu) {
        AddError(QStringLiteral("Hay más de una factura"));
        lValido = false;
    }
    if (IsFactura() && !CheckFactura()) {
        if (oParent->lForceApu)
            AddError(QStringLiteral("Se traspasará como asiento por imposibilidad de pasarlo como factura:"),
                     TImportContaPlus::kAviso);
        else
            lValido = false;
    }
    lInvalido = !lValido;
    return lValido;
}

bool TApunteContaPlus::CheckCuenta(const QString& cCodigoOrigen)
{
    const QString c = cCodigoOrigen.trimmed();
    const QStringList& aMsg = oParent->ChequeoCuenta(c, [&]() -> QStringList {
        const QString cCta = QStringLiteral("Cuenta ") + c;
        if (c.size() < 5)
            return {cCta + QStringLiteral(" con menos de 5 dígitos. Imposible traspasar")};
        if (c.size() > 10 && !oParent->lReducirCta)
            return {cCta + QStringLiteral(" con más de 10 dígitos. Utilice opción de auto-ajustado")};
        QString cError;
        const QString cConv = oParent->Convierte(c, &cError);
        if (cConv.isEmpty())
            return {cError};
        if (oParent->ExisteCuenta(cConv))
            return {};
        const int nReg = oParent->RegistroSubcta(c);
        if (nReg < 0)
            return {cCta + QStringLiteral(" inexistente y no definida en tabla 'Subcta'")};
        if (!oParent->ExisteGrupo(cConv.left(3)))
            return {cCta + QStringLiteral(" sin cuenta de agrupación")};
        const QString cNif = oParent->CampoSubcta(nReg, "NIF").toUpper();
        if (!esTercero(c) || cNif.isEmpty())
            return {};
        if (oParent->lCheckCif) {
            QString cMsg;
            const bool lOk = cNif.at(0).isLetter() ? CHKCIF(cNif, &cMsg, false) : CHKNIF(cNif, &cMsg, false);
            if (!lOk)
                return {cCta + QStringLiteral(": ") + cMsg};
        }
        if (oParent->lCheckDirec) {
            const QList<QPair<const char*, QString>> aCampos = {
                {"DOMICILIO", QStringLiteral("Domicilio en blanco")},
                {"POBLACION", QStringLiteral("Población en blanco")},
                {"PROVINCIA", QStringLiteral("Provincia en blanco")},
                {"CODPOSTAL", QStringLiteral("Código postal en blanco")}};
            for (const auto& p : aCampos)
                if (oParent->CampoSubcta(nReg, p.first).isEmpty())
                    return {cCta + QStringLiteral(": ") + p.second};
        }
        if (oParent->lCheckCif) {
            if (const auto oTer = OSRV->GetTerceroInfoPorCIF(cNif))
                return {QStringLiteral("Tercero con ese mismo CIF [") + cNif + QStringLiteral("]. Cuenta: ") + c +
                        QStringLiteral(", Tercero [") + oTer->value(QStringLiteral("Codigo")).toString() +
                        QStringLiteral("]: ") + oTer->value(QStringLiteral("Nombre")).toString()};
        }
        return {};
    });
    for (const QString& cMsg : aMsg)
        AddError(cMsg);
    return aMsg.isEmpty();
}

QString TApunteContaPlus::TipoFactura(bool* pAbono) const
{
    if (pAbono)
        *pAbono = false;
    for (const TLineaContaPlus& o : aLineas) {
        if (o.nBase == 0)
            continue;
        if (o.cSubcta.startsWith(QLatin1String("477"))) {
            if (pAbono)
                *pAbono = o.EsDebe();
            return QStringLiteral("R");
        }
        if (o.cSubcta.startsWith(QLatin1String("472"))) {
            if (pAbono)
                *pAbono = !o.EsDebe();
            return QStringLiteral("S");
        }
        return QString();
    }
    return QString();
}

bool TApunteContaPlus::CheckFactura()
{
    bool lAbono = false;
    const QString cTipo = TipoFactura(&lAbono);
    if (cTipo.isEmpty()) {
        AddError(QStringLiteral("Apunte de facturas debe utilizar cuentas de IVA que comienzen por 472 o 477"));
        AddError(ToString(), TImportContaPlus::kMensaje);
        return false;
    }
    // The income or expense side: credit for issued invoices, debit for received, reversed for credit notes.
    const bool lLadoDebe = (cTipo == QLatin1String("S")) != lAbono;
    int nBases = 0;
    QStringList aTraspaso;
    QString cParte;
    for (const TLineaContaPlus& o : aLineas) {
        if (o.nBase != 0) {
            ++nBases;
        } else if (o.EsDebe() == lLadoDebe) {
            if (!aTraspaso.contains(o.cSubcta))
                aTraspaso << o.cSubcta;
        } else if (!o.cSubcta.startsWith(QLatin1String("4751"))) {
            if (cParte.isEmpty()) {
                cParte = o.cSubcta;
            } else if (cParte != o.cSubcta) {
                AddError(QStringLiteral("Apunte dentro de la factura irreconocible"));
                AddError(ToString(), TImportContaPlus::kMensaje);
                return false;
            }
        }
    }
    QStringList aMsg;
    if (nBases == 0)
        aMsg << QStringLiteral("No se encontró ningún tipo de IVA en factura");
    else if (nBases > 3)
        aMsg << QStringLiteral("Demasiados tipos de IVA en factura. No puede haber más de tres tipos");
    if (aTraspaso.isEmpty())
        aMsg << QStringLiteral("No se encontró ninguna cuenta de traspaso en factura");
    else if (aTraspaso.size() > 3)
        aMsg << QStringLiteral("Demasiadas cuentas de traspaso en factura. No puede haber más de tres cuentas");
    for (const QString& c : aMsg) {
        AddError(c);
        AddError(ToString(), TImportContaPlus::kMensaje);
    }
    return aMsg.isEmpty();
}

bool TApunteContaPlus::Importar()
{
    const auto importa = [&]() -> bool {
        if (IsFactura()) {
            if (CreaFactura())
                return true;
            if (!oParent->lForceApu)
                return false;
            AddError(QStringLiteral("Traspasado como asiento por imposibilidad de pasarlo como factura:"),
                     TImportContaPlus::kAviso);
            AddError(ToString(), TImportContaPlus::kMensaje);
            return CreaAsiento();
        }
        const bool lOk = CreaAsiento();
        if (lOk && lMultiFact) {
            AddError(QStringLiteral("Traspasado como asiento en vez de como factura"), TImportContaPlus::kAviso);
            AddError(ToString(), TImportContaPlus::kMensaje);
        }
        return lOk;
    };
    TGrabacionMasiva* oLote = TGrabacionMasiva::Actual(OSRV->GetDSEmpresa());
    m_nAsientoCreado = 0;
    bool lOk = importa();
    if (!oLote || !oLote->Roto()) {
        // The lines are known as posted in the same transaction as the
        // entry; failing that, the entry cannot stay alone.
        if (lOk) {
            try {
                oParent->AnotaImportado(aRecnos, m_nAsientoCreado);
            } catch (const vsql::SqlError& e) {
                if (oLote)
                    oLote->Rompe(QStringLiteral("No se pudo anotar el asiento importado: ") + e.message());
                else
                    oParent->AddError(QStringLiteral("No se pudo anotar el asiento importado: ") + e.message());
                lOk = false;
            }
        }
    }
    if (oLote && oLote->Roto()) {
        // Saved half-way: the import stops and keeps nothing.
        oParent->AddError(oLote->cError);
        return false;
    }
    if (lOk) {
        if (oLote) {
            oParent->Traspasado(aRecnos);
            nEstado = kTraspasado;
        } else if (!SetEstado(kTraspasado)) {
            return false;
        }
        ++oParent->nImport;
        return true;
    }
    AddError(ToString(), TImportContaPlus::kMensaje);
    ++oParent->nErrors;
    return SetEstado(kErrorTraspaso);
}

QString TApunteContaPlus::NomCuenta(const QString& cCodigo) const
{
    const int nReg = oParent->RegistroSubcta(cCodigo);
    if (nReg >= 0)
        return oParent->CampoSubcta(nReg, "TITULO");
    const QString cConv = oParent->Convierte(cCodigo);
    if (!cConv.isEmpty() && oParent->ExisteCuenta(cConv))
        return oParent->NombreCuenta(cConv);
    return QStringLiteral("No encontrada");
}

QString TApunteContaPlus::ToString() const
{
    QString c = QStringLiteral("Asiento: ") + QString::number(nAsiento) + QStringLiteral(" de fecha: ") +
                (aLineas.isEmpty() ? QString() : aLineas.first().dFecha.toString(QStringLiteral("dd-MM-yyyy"))) + kCrLf;
    c += QStringLiteral("Cuenta---- -------Importe D/H --Iva --Rec ---- Nombre------------------------ "
                        "Concepto-----------------------------------------\r\n");
    for (const TLineaContaPlus& o : aLineas)
        c += o.cSubcta.leftJustified(10) + QLatin1Char(' ') +
             Importes::Formato(Importes::DeCentimos(o.Importe())).rightJustified(14) + QStringLiteral("  ") +
             (o.EsDebe() ? QLatin1Char('D') : QLatin1Char('H')) + QStringLiteral("  ") + porcentajeComa(o.nIva) +
             QLatin1Char(' ') + porcentajeComa(o.nRecEquiv) + QLatin1Char(' ') +
             NomCuenta(o.cSubcta).left(35).leftJustified(35) + QLatin1Char(' ') + o.cConcepto.trimmed() + kCrLf;
    return c + kCrLf;
}

bool TApunteContaPlus::CreaCuenta(const QString& cCodigo)
{
    QString cError;
    const QString cConv = oParent->Convierte(cCodigo, &cError);
    if (cConv.isEmpty()) {
        AddError(cError);
        return false;
    }
    if (oParent->ExisteCuenta(cConv))
        return true;
    const int nReg = oParent->RegistroSubcta(cCodigo);
    if (nReg < 0) {
        AddError(QStringLiteral("Cuenta ") + cCodigo + QStringLiteral(" inexistente y no definida en tabla 'Subcta'"));
        return false;
    }
    const QString cNombre = StrConv(oParent->CampoSubcta(nReg, "TITULO"));
    {
        const TSilencio oSilencio;
        if (!OSRV->NuevaCuenta(cConv, cNombre, esCliente(cConv) ? QStringLiteral("D") : QStringLiteral("H"), propia())) {
            AddError(QStringLiteral("Error de creación de cuenta: ") + cCodigo);
            return false;
        }
    }
    oParent->CuentaCreada(cConv, cNombre);
    if (!esTercero(cConv))
        return true;
    std::optional<TCiHash> oTer;
    OSRV->NuevoTercero(oTer);
    bool lOk = oTer.has_value();
    if (lOk) {
        const QString cNif = oParent->CampoSubcta(nReg, "NIF").toUpper();
        const bool lCliente = esCliente(cConv);
        oTer->insert(QStringLiteral("Nombre"), cNombre);
        oTer->insert(QStringLiteral("CifTipo"), 1);
        oTer->insert(QStringLiteral("Cif"), cNif);
        oTer->insert(QStringLiteral("CifPais"), QStringLiteral("ES"));
        oTer->insert(QStringLiteral("PersonaFisica"), !cNif.isEmpty() && cNif.at(0).isDigit());
        oTer->insert(QStringLiteral("Iva"), true);
        oTer->insert(QStringLiteral("Recargo"), HayRecargo());
        oTer->insert(QStringLiteral("Cliente"), lCliente);
        oTer->insert(QStringLiteral("Proveedor"), !lCliente);
        oTer->insert(QStringLiteral("Pais"), QStringLiteral("España"));
        oTer->insert(QStringLiteral("Direccion"), StrConv(oParent->CampoSubcta(nReg, "DOMICILIO")));
        oTer->insert(QStringLiteral("Poblacion"), StrConv(oParent->CampoSubcta(nReg, "POBLACION")));
        oTer->insert(QStringLiteral("Provincia"), StrConv(oParent->CampoSubcta(nReg, "PROVINCIA")));
        oTer->insert(QStringLiteral("CodPostal"), oParent->CampoSubcta(nReg, "CODPOSTAL"));
        oTer->insert(lCliente ? QStringLiteral("CuentaCliente") : QStringLiteral("CuentaProveedor"), cConv);
        lOk = OSRV->NuevoTercero(oTer, propia());
    }
    if (!lOk)
        AddError(QStringLiteral("Error de creación de registro de tercero para la cuenta: ") + cCodigo);
    return lOk;
}

bool TApunteContaPlus::CreaAsiento()
{
    if (aLineas.isEmpty())
        return false;
    TAsientoContable oAsi;
    oAsi.Init();
    oAsi.cDiario = oParent->nDiario;
    oAsi.dFecha = aLineas.first().dFecha;
    for (const TLineaContaPlus& o : aLineas) {
        if (o.nDebe == 0 && o.nHaber == 0)
            continue;
        if (!CreaCuenta(o.cSubcta))
            return false;
        const QString cTexto = StrConv(o.cConcepto);
        oAsi.AddApunte(oParent->Convierte(o.cSubcta), cTexto.isEmpty() ? QStringLiteral("Concepto en blanco") : cTexto,
                       o.nDebe != 0 ? QStringLiteral("D") : QStringLiteral("H"),
                       Importes::DeCentimos(o.nDebe != 0 ? o.nDebe : o.nHaber));
    }
    bool lOk = false;
    {
        const TSilencio oSilencio;
        lOk = guarda([&] { return oAsi.GrabaAsiento(propia()); });
    }
    if (lOk)
        m_nAsientoCreado = oAsi.nAsiento;
    if (!lOk)
        AddError(motivo(oAsi.cError, OSRV->cErrorMsg));
    return lOk;
}

bool TApunteContaPlus::CreaFactura()
{
    bool lAbono = false;
    const QString cTipo = TipoFactura(&lAbono);
    if (cTipo.isEmpty())
        return false;
    const bool lEmitida = cTipo == QLatin1String("R");
    const qint64 nSigno = lAbono ? -1 : 1;
    const bool lLadoDebe = !lEmitida != lAbono;
    const TLineaContaPlus& oPrimera = aLineas.first();

    // The document number, or what the text says it is.
    QString cDocum = StrConv(oPrimera.cDocumento);
    if (cDocum.isEmpty()) {
        const QString cTexto = StrConv(oPrimera.cConcepto);
        const auto primeraPalabra = [](const QString& c) { return c.trimmed().section(QLatin1Char(' '), 0, 0); };
        const int nNum = int(cTexto.indexOf(QStringLiteral("Nº"), 0, Qt::CaseInsensitive));
        const int nFra = int(cTexto.indexOf(QStringLiteral("FRA."), 0, Qt::CaseInsensitive));
        if (cTexto.isEmpty()) {
            cDocum = QStringLiteral("??? (Asiento Cta Plus: ") + QString::number(nAsiento) + QLatin1Char(')');
        } else if (nNum >= 0) {
            cDocum = primeraPalabra(cTexto.mid(nNum + 3));
        } else if (nFra >= 0) {
            int i = nFra + 3;
            while (i < cTexto.size() && cTexto.at(i) == QLatin1Char('.'))
                ++i;
            cDocum = primeraPalabra(cTexto.mid(i));
        } else {
            cDocum = cTexto;
        }
    }

    struct TBase {
        qint64 nBase, nCuota;
        double nRec;
        int nCodigo;
    };
    QList<TBase> aBases;
    QList<QPair<QString, qint64>> aTraspaso;
    QString cParte;
    qint64 nParte = 0, nReten = 0;
    for (const TLineaContaPlus& o : aLineas) {
        if (o.nBase != 0) {
            const bool lOtraIntra = IsIntraCom() && o.cSubcta.startsWith(lEmitida ? QLatin1String("472")
                                                                                  : QLatin1String("477"));
            if (lOtraIntra || (lEmitida && EsLineaRecargo(o)))
                continue;
            double nIva = o.nIva, nRec = o.nRecEquiv;
            int nCodigo = 0;
            if (!oParent->CheckIva(nIva, nRec, o.cSubcta, IsIntraCom(), nCodigo))
                return false;
            // The company's types carry the surcharge that goes with their
            // VAT; a line that had none in the source keeps none, or every
            // invoice would come in with a surcharge nobody charged.
            if (o.nRecEquiv <= 0)
                nRec = 0;
            TBase b{qAbs(o.nBase) * nSigno, lEmitida ? o.nHaber - o.nDebe : o.nDebe - o.nHaber, nRec, nCodigo};
            if (!lEmitida && oParent->Autorepercutido(nCodigo)) {
                b.nCuota = 0;
                b.nRec = 0;
            }
            aBases << b;
        } else if (o.cSubcta.startsWith(QLatin1String("475"))) {
            nReten += lEmitida ? o.nDebe - o.nHaber : o.nHaber - o.nDebe;
        } else if (o.EsDebe() == lLadoDebe) {
            auto it = std::find_if(aTraspaso.begin(), aTraspaso.end(),
                                   [&](const QPair<QString, qint64>& p) { return p.first == o.cSubcta; });
            if (it == aTraspaso.end())
                aTraspaso.append({o.cSubcta, o.Importe() * nSigno});
            else
                it->second += o.Importe() * nSigno;
        } else {
            if (!cParte.isEmpty()) {
                AddError(QStringLiteral("No se pudo confeccionar la factura"));
                return false;
            }
            cParte = o.cSubcta;
            nParte = o.Importe() * nSigno;
        }
    }
    QString cMsg;
    if (aBases.isEmpty())
        cMsg = QStringLiteral("No se encontró ningún tipo de IVA en factura");
    else if (aBases.size() > 3)
        cMsg = QStringLiteral("Demasiados tipos de IVA en factura. No puede haber más de tres tipos");
    else if (aTraspaso.isEmpty())
        cMsg = QStringLiteral("No se encontró ninguna cuenta de traspaso en factura");
    else if (aTraspaso.size() > 3)
        cMsg = QStringLiteral("Demasiadas cuentas de traspaso en factura. No puede haber más de tres cuentas");
    if (!cMsg.isEmpty()) {
        AddError(cMsg);
        return false;
    }
    qint64 nSumaTraspaso = 0;
    for (const auto& p : aTraspaso)
        nSumaTraspaso += p.second;
    if (aBases.size() == 1 && aBases.first().nBase != nSumaTraspaso)
        aBases.first().nBase = nSumaTraspaso;

    for (const auto& p : aTraspaso)
        if (!CreaCuenta(p.first))
            return false;
    if (cParte.isEmpty()) {
        AddError(QStringLiteral("No se pudo encontrar el cliente/proveedor en la factura"));
        return false;
    }
    if (!CreaCuenta(cParte))
        return false;
    const auto oTer = OSRV->GetTerceroInfoPorCuenta(oParent->Convierte(cParte));
    if (!oTer) {
        AddError(QStringLiteral("No se pudo encontrar el tercero relacionado con la cuenta: ") + cParte);
        return false;
    }
    const qint64 nSujeto = oTer->value(QStringLiteral("Codigo")).toLongLong();
    while (OSRV->ExisteFacturaConMismoNumero(nSujeto, cDocum))
        cDocum += QLatin1Char('\'');

    TFacturaContable oFac;
    oFac.NuevaFactura();
    oFac.cTipo = cTipo;
    oFac.dFecha = oPrimera.dFecha;
    oFac.cDocum = cDocum;
    oFac.nSujeto = nSujeto;
    oFac.nContado = Importes::DeCentimos(nParte);
    oFac.nFPagoID = int(TONUMBER(oParent->nFPagoContado));
    if (nReten != 0) {
        qint64 nRetBase = 0;
        for (const TBase& b : aBases)
            nRetBase += b.nBase;
        oFac.nRetBase = Importes::DeCentimos(nRetBase);
        oFac.nRetCuota = Importes::DeCentimos(nReten);
        oFac.nRetPor = nRetBase != 0 ? Importes::Redondea(double(nReten) / double(nRetBase) * 100.0) : 0;
    }
    oFac.cCtaSujeto = oTer->value(lEmitida ? QStringLiteral("CuentaCliente") : QStringLiteral("CuentaProveedor")).toString();
    const QString cTexto = StrConv(oPrimera.cConcepto);
    oFac.cConcepto = cTexto.isEmpty() ? cDocum : cTexto;
    int* aCod[3] = {&oFac.nCodIva1, &oFac.nCodIva2, &oFac.nCodIva3};
    double* aBase[3] = {&oFac.nBase1, &oFac.nBase2, &oFac.nBase3};
    double* aIva[3] = {&oFac.nIva1, &oFac.nIva2, &oFac.nIva3};
    double* aRec[3] = {&oFac.nRec1, &oFac.nRec2, &oFac.nRec3};
    for (int i = 0; i < aBases.size(); ++i) {
        const TBase& b = aBases[i];
        *aCod[i] = b.nCodigo;
        *aBase[i] = Importes::DeCentimos(b.nBase);
        *aIva[i] = Importes::DeCentimos(b.nCuota);
        *aRec[i] = Importes::Redondea(Importes::DeCentimos(b.nBase) * b.nRec / 100.0);
    }
    QString* aCta[3] = {&oFac.cTrasCta1, &oFac.cTrasCta2, &oFac.cTrasCta3};
    double* aImp[3] = {&oFac.nTrasImp1, &oFac.nTrasImp2, &oFac.nTrasImp3};
    for (int i = 0; i < aTraspaso.size(); ++i) {
        *aCta[i] = oParent->Convierte(aTraspaso[i].first);
        *aImp[i] = Importes::DeCentimos(aTraspaso[i].second);
    }
    QString cValida;
    if (!oFac.ValidaFactura(cValida)) {
        AddError(primeraLinea(cValida));
        return false;
    }
    bool lOk = false;
    {
        const TSilencio oSilencio;
        lOk = guarda([&] { return oFac.GrabarFactura(propia()); });
    }
    if (lOk)
        m_nAsientoCreado = oFac.nAsiento;
    if (!lOk)
        AddError(motivo(oFac.cError, OSRV->cErrorMsg));
    return lOk;
}
