#include "banks/core/TBancosImportador.h"

#include "invoices/TFacturaContable.h"
#include "journal/TAsientoContable.h"
#include "platform/error/VlmError.h"
#include "platform/script/ScriptClass.h"
#include "platform/ui/VlmMsg.h"
#include "scripting/ScriptHost.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"

#include <QElapsedTimer>

using namespace bancos;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitulo = QStringLiteral("Importación de apuntes bancarios");

vscript::HostClassPtr registroClass()
{
    using namespace vscript;
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TREGISTROBANCARIO"));
        using Self = HostObjectOf<std::shared_ptr<const TMovBanco>>;
        k->unknown([](Runtime&, HostObject& o, const QString& name, Args&, Value& r) -> bool {
            const TMovBanco& m = *static_cast<Self&>(o).value;
            const QString n = name.toUpper();
            auto fecha = [](const QDate& d) { return d.isValid() ? Value(d) : Value::emptyDate(); };
            if (n == QLatin1String("ENTIDAD")) r = m.cEntidad;
            else if (n == QLatin1String("OFICINA")) r = m.cOficina;
            else if (n == QLatin1String("CUENTA")) r = m.cCuenta;
            else if (n == QLatin1String("FECHAOP")) r = fecha(m.dFechaOp);
            else if (n == QLatin1String("FECHAVAL")) r = fecha(m.dFechaVal);
            else if (n == QLatin1String("CPTOCOMUN")) r = m.cCptoComun;
            else if (n == QLatin1String("CPTOPROPIO")) r = m.cCptoPropio;
            else if (n == QLatin1String("ENTSAL")) r = m.cEntSal;
            else if (n == QLatin1String("IMPORTE")) r = Value::number(Importes::DeCentimos(m.nImporte), 2);
            else if (n == QLatin1String("SDOINICIAL")) r = Value::number(Importes::DeCentimos(m.nSdoInicial), 2);
            else if (n == QLatin1String("DOCUM")) r = Value(m.nDocum);
            else if (n == QLatin1String("REFER1")) r = Value(m.nRefer1);
            else if (n == QLatin1String("REFER1TXT")) r = m.cRefer1;
            else if (n == QLatin1String("REFER2")) r = m.cRefer2;
            else if (n == QLatin1String("CONCEPTO1")) r = m.cConcepto1;
            else if (n == QLatin1String("CONCEPTO2")) r = m.cConcepto2;
            else if (n == QLatin1String("DIARIO")) r = m.cDiario;
            else if (n == QLatin1String("CTACONTABCO")) r = m.cCtaContaBco;
            else return false;
            return true;
        });
        return HostClassPtr(k);
    }();
    return c;
}

} // namespace

std::shared_ptr<vsql::MemDataset> TDocBanco::Lineas(QString* pMsg) const
{
    if (oAsiento)
        return oAsiento->GetDataset();
    if (oFactura) {
        try {
            return oFactura->oDataset();
        } catch (const TErrorBreak& e) {
            if (pMsg)
                *pMsg = e.error().cDescription;
        }
    }
    return nullptr;
}

TBancosImportador::TBancosImportador() : oDs(EstructuraRegistro())
{
    PreparaScript(m_oScript);
}

TBancosImportador::~TBancosImportador()
{
    m_oScript.End();
}

void TBancosImportador::pon(int nRow, int nCampo, const QVariant& v) { oDs.setValue(nRow, nCampo, v); }

void TBancosImportador::Carga(const QList<QVariantList>& aFilas, const QString& cDiarioCarga, const QString& cCuentaBanco)
{
    Vacia();
    oDs.setRows(aFilas);
    cDiario = cDiarioCarga;
    cCuenta = cCuentaBanco;
    m_lCargado = true;
}

void TBancosImportador::Vacia()
{
    m_hDocs.clear();
    oDs.clear();
    nActual = 0;
    m_lCargado = false;
    m_nRegla = -1;
}

int TBancosImportador::Estado(int nRow) const { return int(oDs.value(nRow, ESTADO).toLongLong()); }
QString TBancosImportador::Auto(int nRow) const { return oDs.value(nRow, AUTO).toString(); }
QString TBancosImportador::MsgError(int nRow) const { return oDs.value(nRow, MSGERROR).toString(); }

TDocBanco TBancosImportador::Documento(int nRow) const
{
    if (nRow < 0 || nRow >= oDs.rowCount())
        return {};
    return m_hDocs.value(oDs.value(nRow, OBJ).toLongLong());
}

void TBancosImportador::liberaDocumento(int nRow)
{
    const qint64 h = oDs.value(nRow, OBJ).toLongLong();
    if (h)
        m_hDocs.remove(h);
    pon(nRow, OBJ, 0);
}

void TBancosImportador::SetDocumento(int nRow, const TDocBanco& oDoc)
{
    liberaDocumento(nRow);
    if (oDoc.Vacio())
        return;
    const qint64 h = m_nSigDoc++;
    m_hDocs.insert(h, oDoc);
    pon(nRow, OBJ, h);
}

namespace bancos {

std::shared_ptr<TAsientoContable> AsientoDirecto(const TReglaBanco& r, const TMovBanco& m, const QString& cDiario,
                                                 const QString& cCuentaBanco)
{
    auto a = std::make_shared<TAsientoContable>();
    a->Init();
    a->cDiario = cDiario;
    a->dFecha = m.dFechaOp;
    const double nImp = Importes::DeCentimos(m.nImporte);
    if (m.cEntSal == QLatin1String("E")) {
        a->AddApunte(cCuentaBanco, BCOCOMBINA(r.cDescripDebe, m), QStringLiteral("D"), nImp);
        a->AddApunte(r.cContraHaber, BCOCOMBINA(r.cDescripHaber, m), QStringLiteral("H"), nImp);
    } else {
        a->AddApunte(r.cContraDebe, BCOCOMBINA(r.cDescripDebe, m), QStringLiteral("D"), nImp);
        a->AddApunte(cCuentaBanco, BCOCOMBINA(r.cDescripHaber, m), QStringLiteral("H"), nImp);
    }
    return a;
}

TDocBanco EjecutaScript(TScript& oScript, const QString& cScript, const TMovBanco& m, bool lAsistido, QString& cMsg)
{
    // The rule's script runs bounded by the engine's limits and sees the
    // books only through the services view.
    TDocBanco d;
    cMsg.clear();
    oScript.Reset();
    if (!oScript.Compile(cScript)) {
        cMsg = oScript.cError.trimmed() + QStringLiteral(" en línea: ") + QString::number(oScript.nLine) + kCrLf;
    } else {
        vscript::Value v;
        try {
            v = oScript.Run(QStringLiteral("ScriptBancos"), {TBancosImportador::RegistroScript(m), vscript::Value(lAsistido)});
        } catch (const TScriptStop&) {
            oScript.cError = QStringLiteral("Proceso abortado");
        }
        if (oScript.IsError()) {
            cMsg = oScript.cError + kCrLf;
        } else {
            d.oAsiento = ScrAsientoDe(v);
            if (!d.oAsiento)
                d.oFactura = ScrFacturaDe(v);
            if (d.Vacio())
                cMsg = QStringLiteral("Salida del Script sin creación del apunte") + kCrLf;
        }
    }
    oScript.End();
    return d;
}

void PreparaScript(TScript& oScript)
{
    oScript.SetDefaults();
    oScript.AddRule(QStringLiteral("#xtranslate LogError( <cText> [, <lZap> ] ) => Scr_AddCustomError( <cText>, <lZap> )"));
}

} // namespace bancos

double TBancosImportador::ImporteFirmado(const TMovBanco& m)
{
    const double n = Importes::DeCentimos(m.nImporte);
    return m.cEntSal == QLatin1String("S") ? -n : n;
}

bool TBancosImportador::FiltroAuto()
{
    m_nRegla = -1;
    if (nActual < 0 || nActual >= oDs.rowCount())
        return false;
    m_nRegla = bancos::FiltroAuto(Movimiento(nActual), m_aReglas);
    return m_nRegla >= 0;
}

const TReglaBanco* TBancosImportador::ReglaActual() const
{
    return m_nRegla >= 0 && m_nRegla < m_aReglas.size() ? &m_aReglas.at(m_nRegla) : nullptr;
}

bool TBancosImportador::buscaUno(int nRow)
{
    if (Estado(nRow) == CORRECTO)
        return false;
    liberaDocumento(nRow);
    const int nGuarda = nActual;
    nActual = nRow;
    if (FiltroAuto()) {
        pon(nRow, AUTO, m_aReglas.at(m_nRegla).cAlias);
        bool lError = false;
        const TDocBanco d = RunAuto(m_aReglas.at(m_nRegla), false, lError);
        if (!d.Vacio()) {
            SetDocumento(nRow, d);
            pon(nRow, ESTADO, CORRECTO);
        } else {
            pon(nRow, ESTADO, REQUIERE_CORRECCION);
        }
    } else {
        pon(nRow, AUTO, QString());
        pon(nRow, MSGERROR, QString());
        pon(nRow, ESTADO, SIN_ASIGNACION);
    }
    nActual = nGuarda;
    return true;
}

void TBancosImportador::BuscaAuto(bool lSoloActual)
{
    if (!m_lCargado)
        return;
    m_aReglas = LeeReglas();
    if (lSoloActual) {
        if (nActual >= 0 && nActual < oDs.rowCount())
            buscaUno(nActual);
        return;
    }
    const int n = oDs.rowCount();
    QElapsedTimer t;
    t.start();
    if (bProgreso)
        bProgreso(0, n);
    for (int i = 0; i < n; ++i) {
        buscaUno(i);
        // The window is given time by the clock, not after every movement.
        if (bProgreso && t.elapsed() >= 100) {
            bProgreso(i + 1, n);
            t.restart();
        }
    }
    if (bProgreso)
        bProgreso(n, n);
}

TDocBanco TBancosImportador::RunAuto(const TReglaBanco& r, bool lAsistido, bool& lError)
{
    lError = false;
    TDocBanco d;
    if (nActual < 0 || nActual >= oDs.rowCount()) {
        lError = true;
        return d;
    }
    const TMovBanco m = Movimiento(nActual);
    QString cMsg;
    ScrSetConta();
    if (r.nTipo == 1) {
        d.oAsiento = AsientoDirecto(r, m, cDiario, cCuenta);
    } else {
        d = EjecutaScript(m_oScript, r.cScript, m, lAsistido, cMsg);
        lError = d.Vacio();
    }
    if (!lError && !d.Vacio()) {
        QString cVal;
        bool lOk = true;
        if (d.oAsiento) {
            lOk = d.oAsiento->ValidaAsiento(&cVal);
            if (lOk)
                d.oAsiento->ActualizaCuentas();
        } else {
            lOk = d.oFactura->ValidaFactura(cVal);
        }
        if (!lOk) {
            lError = true;
            cMsg = cVal.endsWith(kCrLf) ? cVal : cVal + kCrLf;
        }
    }
    if (!lError) {
        QString cVal;
        if (ValidaApunte(d, ImporteFirmado(m), cVal)) {
            lError = true;
            cMsg = cVal + kCrLf;
        }
    }
    ScrUnsetConta();
    pon(nActual, MSGERROR, cMsg);
    if (lError || d.Vacio()) {
        lError = true;
        return {};
    }
    return d;
}

bool TBancosImportador::ValidaApunte(const TDocBanco& oDoc, double nImporte, QString& cMsg) const
{
    cMsg.clear();
    QString cRazon;
    const auto l = oDoc.Lineas(&cRazon);
    if (!l) {
        cMsg = cRazon.isEmpty() ? QStringLiteral("No se encontró ningún apunte sobre el banco") : cRazon;
        return true;
    }
    bool lHay = false;
    qint64 nSuma = 0;
    const int nCta = l->fieldIndex(QStringLiteral("CUENTA"));
    const int nTipo = l->fieldIndex(QStringLiteral("TIPO"));
    const int nImp = l->fieldIndex(QStringLiteral("IMPORTE"));
    for (int i = 0; i < l->rowCount(); ++i) {
        if (l->value(i, nCta).toString() != cCuenta)
            continue;
        lHay = true;
        const qint64 n = Importes::Centimos(l->value(i, nImp).toDouble());
        nSuma += l->value(i, nTipo).toString() == QLatin1String("D") ? n : -n;
    }
    if (!lHay)
        cMsg = QStringLiteral("No se encontró ningún apunte sobre el banco");
    else if (nSuma != Importes::Centimos(nImporte))
        cMsg = QStringLiteral("El importe del apunte sobre el banco no coincide con el del registro a importar");
    return !cMsg.isEmpty();
}

void TBancosImportador::BorrarAuto(bool lBuscar)
{
    if (nActual < 0 || nActual >= oDs.rowCount())
        return;
    liberaDocumento(nActual);
    pon(nActual, AUTO, QString());
    pon(nActual, ESTADO, SIN_ASIGNACION);
    pon(nActual, MSGERROR, QString());
    if (lBuscar)
        BuscaAuto(true);
}

void TBancosImportador::BorrarAutoTodos()
{
    const int nGuarda = nActual;
    for (int i = 0; i < oDs.rowCount(); ++i) {
        nActual = i;
        BorrarAuto(false);
    }
    nActual = nGuarda;
    if (bProgreso)
        bProgreso(0, oDs.rowCount());
}

void TBancosImportador::BtnResuelve()
{
    if (oDs.rowCount() == 0 || nActual < 0 || nActual >= oDs.rowCount())
        return;
    const QString cAlias = Auto(nActual);
    bool lManual = true;
    if (!cAlias.isEmpty() && Estado(nActual) != CORRECTO) {
        lManual = false;
        const auto oReg = OSRV ? OSRV->BancosAutoInfo(cAlias) : std::nullopt;
        TDocBanco d;
        bool lError = true;
        if (oReg)
            d = RunAuto(TReglaBanco::DeRegistro(*oReg), true, lError);
        liberaDocumento(nActual);
        if (!lError && !d.Vacio()) {
            SetDocumento(nActual, d);
            pon(nActual, ESTADO, CORRECTO);
        } else {
            pon(nActual, ESTADO, REQUIERE_CORRECCION);
            if (VLMMSGYESNO(QStringLiteral("No se ha podido resolver el apunte. ¿Desea hacerlo manualmente?"), kTitulo)) {
                BorrarAuto(false);
                lManual = true;
            }
        }
    }
    if (!lManual || !bManual)
        return;
    const TDocBanco oNuevo = bManual(*this, Documento(nActual));
    if (oNuevo.Vacio())
        return;
    SetDocumento(nActual, oNuevo);
    QString cMsg;
    const bool lMal = ValidaApunte(oNuevo, ImporteFirmado(Movimiento(nActual)), cMsg);
    pon(nActual, MSGERROR, lMal ? cMsg + kCrLf : QString());
    pon(nActual, ESTADO, lMal ? REQUIERE_CORRECCION : CORRECTO);
}

bool TBancosImportador::BtnImporta()
{
    if (oDs.rowCount() == 0)
        return false;
    bool lHecho = false;
    if (Estado(0) != CORRECTO) {
        VLMMSGSTOP(QStringLiteral("Registro incorrecto. No se puede importar."), kTitulo);
    } else {
        const TDocBanco d = Documento(0);
        if (d.Vacio()) {
            VLMMSGSTOP(QStringLiteral("Apunte inválido. Importación cancelada"), kTitulo);
        } else {
            const bool lOk = d.oAsiento ? d.oAsiento->GrabaAsiento(true) : d.oFactura->GrabarFactura(true);
            if (lOk) {
                liberaDocumento(0);
                oDs.deleteRow(0);
                if (nActual > 0)
                    --nActual;
                lHecho = true;
            } else {
                VLMMSGSTOP(QStringLiteral("Error en grabación de apunte. Importación cancelada"), kTitulo);
            }
        }
    }
    nSaldo = SaldoBanco();
    return lHecho;
}

void TBancosImportador::QuitaActual()
{
    if (nActual < 0 || nActual >= oDs.rowCount())
        return;
    liberaDocumento(nActual);
    oDs.deleteRow(nActual);
    if (nActual >= oDs.rowCount())
        nActual = std::max(0, oDs.rowCount() - 1);
}

double TBancosImportador::SaldoBanco() const
{
    if (!OSRV || cCuenta.isEmpty())
        return 0;
    QString cCodigo = cCuenta, cNombre;
    double nDebe = 0, nHaber = 0;
    if (!OSRV->GetCuentaInfo(cCodigo, cNombre, nDebe, nHaber))
        return 0;
    return Importes::Redondea(nDebe - nHaber);
}

vscript::Value TBancosImportador::RegistroScript(const TMovBanco& m)
{
    return vscript::Value(vscript::makeHostObject(registroClass(), std::make_shared<const TMovBanco>(m)));
}

std::optional<TMovBanco> TBancosImportador::MovDeScript(const vscript::Value& v)
{
    using Self = vscript::HostObjectOf<std::shared_ptr<const TMovBanco>>;
    auto* o = dynamic_cast<vscript::HostObject*>(v.deref().isObject() ? v.deref().object() : nullptr);
    if (!o || o->hostClass() != registroClass())
        return std::nullopt;
    return *static_cast<Self&>(*o).value;
}
