#include "import/core/TImportContaPlus.h"
#include "import/core/ContaPlusCuenta.h"
#include "platform/ui/VlmMsg.h"
#include "platform/error/VlmError.h"
#include "services/CursorOcupado.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "services/TGrabacionMasiva.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QStringList& columnasDiario()
{
    static const QStringList a = {"ASIEN",    "FECHA",  "SUBCTA",    "CONTRA", "CONCEPTO", "FACTURA",  "IVA",
                                  "RECEQUIV", "DOCUMENTO", "ESTADO", "EURODEBE", "EUROHABER", "BASEEURO", "PTADEBE"};
    return a;
}

const QStringList& columnasSubcta()
{
    static const QStringList a = {"COD", "TITULO", "NIF", "DOMICILIO", "POBLACION", "PROVINCIA", "CODPOSTAL"};
    return a;
}

// A file of the folder whose name is that one in any case (the other
// product's files come from systems where case does not count).
QString enCarpeta(const QDir& oDir, const QString& cNombre)
{
    for (const QString& c : oDir.entryList(QDir::Files))
        if (c.compare(cNombre, Qt::CaseInsensitive) == 0)
            return oDir.filePath(c);
    return QString();
}

QString porcentaje(double n)
{
    return QString::number(Importes::Redondea(n), 'f', 2);
}

} // namespace

TImportContaPlus::~TImportContaPlus()
{
    oDiario.Cierra();
    oMayor.Cierra();
}

void TImportContaPlus::AddError(const QString& cMsg, int nTipo)
{
    aErrors << cMsg;
    if (nTipo == kError)
        ++nErrors;
    else if (nTipo == kAviso)
        ++nWarnings;
}

void TImportContaPlus::DelErrors()
{
    aErrors.clear();
    nErrors = 0;
    nWarnings = 0;
}

void TImportContaPlus::codificacion()
{
    const auto e = lOemToAnsi ? TDbfTabla::Codificacion::Cp850 : TDbfTabla::Codificacion::Cp1252;
    oDiario.SetCodificacion(e);
    oMayor.SetCodificacion(e);
}

bool TImportContaPlus::Create(const QString& cFichero)
{
    DelErrors();
    End();
    cFicDiario = cFichero;
    // The sub-account table: "Subcta" with the journal's extension, then
    // "XSubcta", then the journal's own name with "diario" made "subcta".
    const QFileInfo oInfo(cFichero);
    const QDir oDir = oInfo.absoluteDir();
    const QString cExt = oInfo.suffix().isEmpty() ? QString() : QStringLiteral(".") + oInfo.suffix();
    cFicMayor = enCarpeta(oDir, QStringLiteral("Subcta") + cExt);
    if (cFicMayor.isEmpty())
        cFicMayor = enCarpeta(oDir, QStringLiteral("XSubcta") + cExt);
    if (cFicMayor.isEmpty())
        cFicMayor = enCarpeta(oDir, oInfo.fileName().toLower().replace(QStringLiteral("diario"), QStringLiteral("subcta")));
    if (cFicMayor.isEmpty()) {
        const QString cMsg = QStringLiteral("No se encontró el fichero 'Subcta.dbf' o 'xSubCta.dbf', que debe de "
                                            "encontrarse en el mismo directorio.");
        AddError(cMsg);
        VLMMSGSTOP(cMsg);
        return false;
    }
    return OpenFiles();
}

bool TImportContaPlus::OpenFiles()
{
    const TCursorOcupado oCursor;
    codificacion();
    auto falta = [&](const TDbfTabla& oTabla, const QString& cFichero, const QStringList& aColumnas) {
        for (const QString& c : aColumnas)
            if (oTabla.IndiceCampo(c) < 0) {
                AddError(QStringLiteral("Fichero ") + cFichero + QStringLiteral(" inválido. Falta el campo ") + c);
                return true;
            }
        return false;
    };
    if (!oDiario.Abre(cFicDiario, true))
        AddError(oDiario.cError);
    else if (!oMayor.Abre(cFicMayor))
        AddError(oMayor.cError);
    else if (!falta(oDiario, cFicDiario, columnasDiario()) && !falta(oMayor, cFicMayor, columnasSubcta())) {
        m_fAsien = oDiario.IndiceCampo("ASIEN");
        m_fFecha = oDiario.IndiceCampo("FECHA");
        m_fSubcta = oDiario.IndiceCampo("SUBCTA");
        m_fContra = oDiario.IndiceCampo("CONTRA");
        m_fConcepto = oDiario.IndiceCampo("CONCEPTO");
        m_fFactura = oDiario.IndiceCampo("FACTURA");
        m_fIva = oDiario.IndiceCampo("IVA");
        m_fRecEquiv = oDiario.IndiceCampo("RECEQUIV");
        m_fDocumento = oDiario.IndiceCampo("DOCUMENTO");
        m_fEstado = oDiario.IndiceCampo("ESTADO");
        m_fDebe = oDiario.IndiceCampo("EURODEBE");
        m_fHaber = oDiario.IndiceCampo("EUROHABER");
        m_fBase = oDiario.IndiceCampo("BASEEURO");
        m_fPta = oDiario.IndiceCampo("PTADEBE");
        const bool lOk = VlmGuard([&] {
            // The journal's order: entry number, then text, as the other
            // product's own temporary index kept it; deleted lines out.
            struct TClave {
                qint64 nAsien;
                QByteArray aConcepto;
                int nRec;
            };
            QList<TClave> aClaves;
            aClaves.reserve(oDiario.NumRegistros());
            m_lFalloEstado = false;
            for (int n = 0; n < oDiario.NumRegistros(); ++n) {
                if (oDiario.Borrado(n))
                    continue;
                const int nEstado = int(oDiario.Centimos(n, m_fPta) / 100);
                if (nEstado != kTraspasado && nEstado != kPorTraspasar && !EscribeEstado(n, kPorTraspasar))
                    return;
                aClaves.append({oDiario.Centimos(n, m_fAsien) / 100, oDiario.Bruto(n, m_fConcepto), n});
            }
            std::stable_sort(aClaves.begin(), aClaves.end(), [](const TClave& a, const TClave& b) {
                return a.nAsien != b.nAsien ? a.nAsien < b.nAsien : a.aConcepto < b.aConcepto;
            });
            m_aOrden.clear();
            m_aOrden.reserve(aClaves.size());
            for (const TClave& o : aClaves)
                m_aOrden.append(o.nRec);
            m_nPos = 0;
            m_hSubcta.clear();
            const int nCod = oMayor.IndiceCampo("COD");
            for (int n = 0; n < oMayor.NumRegistros(); ++n)
                if (!oMayor.Borrado(n)) {
                    const QString c = oMayor.Texto(n, nCod).trimmed();
                    if (!m_hSubcta.contains(c))
                        m_hSubcta.insert(c, n);
                }
        }, [&](const TError& e) { AddError(ERRORMESSAGE(e)); });
        Q_UNUSED(lOk);
    }
    if (!aErrors.isEmpty()) {
        VLMMSGSTOP(aErrors.join(QStringLiteral("\r\n")));
        oDiario.Cierra();
        oMayor.Cierra();
        return false;
    }
    oApunte = std::make_unique<TApunteContaPlus>(this);
    LoadConversionIva();
    aIvaSop = OSRV->ArrayTiposIva(QStringLiteral("S"));
    aIvaRep = OSRV->ArrayTiposIva(QStringLiteral("R"));
    m_lAbierto = true;
    return true;
}

void TImportContaPlus::End()
{
    DelErrors();
    if (m_lAbierto)
        SaveConversionIva();
    m_lAbierto = false;
    oDiario.Cierra();
    oMayor.Cierra();
    oApunte.reset();
}

// ---------------------------------------------------------------- conversion table

QString TImportContaPlus::ConversionATexto(const QList<TIvaConv>& aFilas)
{
    QStringList a;
    for (const TIvaConv& o : aFilas)
        a << QString::number(o.Codigo) + QLatin1Char(',') + porcentaje(o.Iva).rightJustified(5) + QLatin1Char(',') +
                 porcentaje(o.Rec).rightJustified(5) + QLatin1Char(',') + (o.Intra ? QLatin1Char('1') : QLatin1Char('0')) +
                 QLatin1Char(',') + o.Cuenta;
    return a.join(QLatin1Char(';'));
}

QList<TImportContaPlus::TIvaConv> TImportContaPlus::ConversionDeTexto(const QString& cTexto)
{
    QList<TIvaConv> aFilas;
    for (const QString& cFila : cTexto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList a = cFila.split(QLatin1Char(','));
        if (a.size() != 5)
            continue;
        TIvaConv o;
        o.Cuenta = a[4].trimmed();
        if (!o.Cuenta.startsWith(QLatin1String("477")) && !o.Cuenta.startsWith(QLatin1String("472")))
            continue;
        o.Codigo = a[0].trimmed().toInt();
        o.Iva = Importes::Redondea(a[1].trimmed().toDouble());
        o.Rec = Importes::Redondea(a[2].trimmed().toDouble());
        o.Intra = a[3].trimmed() == QLatin1String("1");
        aFilas << o;
    }
    return aFilas;
}

void TImportContaPlus::LoadConversionIva()
{
    oIvaConv = ConversionDeTexto(OSRV->ContaPlus().value(QStringLiteral("Conversion")).toString());
}

void TImportContaPlus::SaveConversionIva()
{
    OSRV->ContaPlus().insert(QStringLiteral("Conversion"), ConversionATexto(oIvaConv));
    OSRV->ContaPlus(true);
}

bool TImportContaPlus::TablaIvaCompleta() const
{
    return std::all_of(oIvaConv.cbegin(), oIvaConv.cend(), [](const TIvaConv& o) { return o.Codigo != 0; });
}

const QVariantList* TImportContaPlus::TipoIva(bool lRepercutido, int nCodigo) const
{
    for (const QVariantList& a : lRepercutido ? aIvaRep : aIvaSop)
        if (!a.isEmpty() && a[0].toInt() == nCodigo)
            return &a;
    return nullptr;
}

bool TImportContaPlus::Autorepercutido(int nCodigo)
{
    auto it = m_hAutoRep.find(nCodigo);
    if (it == m_hAutoRep.end()) {
        const auto oIva = OSRV->GetIvaInfo(nCodigo);
        it = m_hAutoRep.insert(nCodigo, oIva && oIva->value(QStringLiteral("AutoRep")).toBool());
    }
    return *it;
}

bool TImportContaPlus::CheckIva(double& nIva, double& nRec, const QString& cCuenta, bool lIntra, int& nCodigo)
{
    const bool lRep = cCuenta.startsWith(QLatin1String("477"));
    const QString cTipo = lRep ? QStringLiteral("Repercutido") : QStringLiteral("Soportado");
    const double nIva2 = Importes::Redondea(nIva), nRec2 = Importes::Redondea(nRec);
    auto it = std::find_if(oIvaConv.begin(), oIvaConv.end(), [&](const TIvaConv& o) {
        return o.Cuenta == cCuenta && o.Intra == lIntra && Importes::Redondea(o.Iva) == nIva2 &&
               Importes::Redondea(o.Rec) == nRec2;
    });
    if (it != oIvaConv.end() && it->Codigo != 0) {
        nCodigo = it->Codigo;
        if (const QVariantList* pTipo = TipoIva(lRep, nCodigo)) {
            nIva = pTipo->value(2).toDouble();
            nRec = pTipo->value(3).toDouble();
        }
        return true;
    }
    if (it == oIvaConv.end()) {
        TIvaConv o;
        o.Iva = nIva2;
        o.Rec = nRec2;
        o.Intra = lIntra;
        o.Cuenta = cCuenta;
        oIvaConv.append(o);
        it = oIvaConv.end() - 1;
    }
    if (!it->ErrVis) {
        it->ErrVis = true;
        const QString cMsg = QStringLiteral("Debe establecer el código de Iva ") + cTipo +
                             QStringLiteral(" para la conversión de ") + QStringLiteral("Iva: ") + porcentaje(nIva2) +
                             QStringLiteral(", Rec: ") + porcentaje(nRec2) + QStringLiteral(", Cuenta: ") + cCuenta +
                             (lIntra ? QStringLiteral(", Intracomunitario") : QString());
        if (oApunte)
            oApunte->AddError(cMsg, kAviso);
        else
            AddError(cMsg, kAviso);
    }
    return false;
}

// ---------------------------------------------------------------- the journal

TLineaContaPlus TImportContaPlus::LeeLinea(int nRecno) const
{
    TLineaContaPlus o;
    o.nRecno = nRecno;
    o.nAsien = oDiario.Centimos(nRecno, m_fAsien) / 100;
    o.dFecha = oDiario.Fecha(nRecno, m_fFecha);
    o.cSubcta = oDiario.Texto(nRecno, m_fSubcta).trimmed();
    o.cConcepto = oDiario.Texto(nRecno, m_fConcepto);
    o.nIva = oDiario.Numero(nRecno, m_fIva);
    o.nRecEquiv = oDiario.Numero(nRecno, m_fRecEquiv);
    o.cDocumento = oDiario.Texto(nRecno, m_fDocumento);
    o.nDebe = oDiario.Centimos(nRecno, m_fDebe);
    o.nHaber = oDiario.Centimos(nRecno, m_fHaber);
    o.nBase = oDiario.Centimos(nRecno, m_fBase);
    o.nEstado = int(oDiario.Centimos(nRecno, m_fPta) / 100);
    return o;
}

bool TImportContaPlus::EscribeEstado(int nRecno, int nEstado)
{
    if (oDiario.EscribeNumero(nRecno, m_fPta, nEstado))
        return true;
    if (!m_lFalloEstado)
        AddError(QStringLiteral("No se pudo guardar el estado de traspaso en ") + cFicDiario + QStringLiteral(": ") +
                 oDiario.cError + QStringLiteral(". Proceso interrumpido."));
    m_lFalloEstado = true;
    return false;
}

QString TImportContaPlus::CampoSubcta(int nReg, const char* cCampo) const
{
    return nReg < 0 ? QString() : oMayor.Texto(nReg, oMayor.IndiceCampo(QLatin1String(cCampo))).trimmed();
}

QString TImportContaPlus::Convierte(const QString& cCodigo, QString* pError)
{
    auto it = m_hConvertidas.constFind(cCodigo);
    if (it != m_hConvertidas.constEnd() && !it->isEmpty())
        return *it;
    const QString c =
        ContaPlusTransformaCuenta(cCodigo, [this](const QString& g) { return m_aGrupos.contains(g); }, pError);
    m_hConvertidas.insert(cCodigo, c);
    return c;
}

void TImportContaPlus::CuentaCreada(const QString& cCuenta, const QString& cNombre)
{
    m_hCuentas.insert(cCuenta, cNombre);
    m_hChequeos.clear();
}

const QStringList& TImportContaPlus::ChequeoCuenta(const QString& cCodigo, const std::function<QStringList()>& bChequea)
{
    auto it = m_hChequeos.find(cCodigo);
    if (it == m_hChequeos.end())
        it = m_hChequeos.insert(cCodigo, bChequea());
    return *it;
}

void TImportContaPlus::leeMaestros()
{
    m_hCuentas.clear();
    m_aGrupos.clear();
    m_hChequeos.clear();
    m_hConvertidas.clear();
    m_hAutoRep.clear();
    TMyDataSource* oDs = OSRV->GetDSEmpresa();
    if (!oDs)
        return;
    VlmGuard([&] {
        for (const QVariantList& a : oDs->queryArray(QStringLiteral("SELECT Codigo, Nombre FROM Cuentas")))
            m_hCuentas.insert(a.value(0).toString(), a.value(1).toString());
        for (const QVariantList& a : oDs->queryArray(QStringLiteral("SELECT Codigo FROM CtasAgrup")))
            m_aGrupos.insert(a.value(0).toString());
    }, [](const TError&) {});
}

QString TImportContaPlus::ficheroClave() const
{
    return QFileInfo(cFicDiario).fileName().toLower();
}

QString TImportContaPlus::Huella(int nRecno) const
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int c = 0; c < oDiario.Campos().size(); ++c)
        if (c != m_fPta) {
            const QByteArray a = oDiario.Bruto(nRecno, c);
            const qint32 n = qint32(a.size());
            h.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
            h.addData(a);
        }
    return QString::fromLatin1(h.result().toHex());
}

void TImportContaPlus::leeImportados()
{
    m_aImportados.clear();
    TMyDataSource* oDs = OSRV->GetDSEmpresa();
    if (!oDs)
        return;
    VlmGuard([&] {
        vsql::Statement st = oDs->prepare(QStringLiteral("SELECT Registro, Huella FROM ContaPlusImportados WHERE Fichero = ?"),
                                          {ficheroClave()});
        while (st.next())
            m_aImportados.insert(st.value(0).toString() + QLatin1Char(':') + st.value(1).toString());
    }, [](const TError&) {});
}

bool TImportContaPlus::YaImportado(const QList<QPair<int, int>>& aRecnos) const
{
    if (aRecnos.isEmpty() || m_aImportados.isEmpty())
        return false;
    for (const auto& p : aRecnos)
        if (!m_aImportados.contains(QString::number(p.first) + QLatin1Char(':') + Huella(p.first)))
            return false;
    return true;
}

void TImportContaPlus::AnotaImportado(const QList<QPair<int, int>>& aRecnos, qint64 nAsiento)
{
    TMyDataSource* oDs = OSRV->GetDSEmpresa();
    if (!oDs)
        throw vsql::SqlError(QStringLiteral("No hay ninguna empresa abierta"));
    const QString cSql = QStringLiteral(
        "INSERT OR IGNORE INTO ContaPlusImportados (Fichero, Registro, Huella, Asiento) VALUES (?, ?, ?, ?)");
    for (const auto& p : aRecnos) {
        const QVariantList aArgs = {ficheroClave(), p.first, Huella(p.first), nAsiento};
        if (TGrabacionMasiva* oLote = TGrabacionMasiva::Actual(oDs)) {
            vsql::Statement& st = oLote->Sentencia(cSql);
            st.bindAll(aArgs);
            st.run();
            st.reset();
        } else {
            oDs->run(cSql, aArgs);
        }
    }
}

void TImportContaPlus::progreso(int nPos, int nMax)
{
    if (OnProgress)
        OnProgress(this, nPos, nMax);
}

bool TImportContaPlus::LoadApunte()
{
    if (!oApunte || FinDiario() || m_lFalloEstado)
        return false;
    oApunte->Load();
    return !m_lFalloEstado;
}

bool TImportContaPlus::recorre(const std::function<bool()>& bCadaApunte)
{
    if (!m_lAbierto)
        return false;
    codificacion();
    leeMaestros();
    leeImportados();
    nPeriodo = OSRV->Periodo();
    m_lFalloEstado = false;
    const int nGuardada = m_nPos;
    const int nTotal = NumOrden();
    const int nPaso = qMax(1, nTotal / 100);
    int nSiguiente = nPaso;
    m_nPos = 0;
    progreso(0, 0);
    bool lOk = true;
    while (!FinDiario()) {
        if (!LoadApunte() || !bCadaApunte()) {
            lOk = false;
            break;
        }
        if (m_nPos >= nSiguiente && m_nPos < nTotal) {
            progreso(m_nPos, nTotal);
            nSiguiente = m_nPos + nPaso;
        }
    }
    progreso(nTotal, nTotal);
    m_nPos = nGuardada;
    return lOk;
}

bool TImportContaPlus::CheckValid()
{
    DelErrors();
    nApuntes = nExport = 0;
    cProceso = QStringLiteral("Check de integridad del fichero Diario");
    for (TIvaConv& o : oIvaConv)
        o.ErrVis = false;
    const bool lOk = recorre([&] {
        if (!oApunte->lInvalido && (oApunte->nEstado == kPorTraspasar || oApunte->nEstado == kErrorTraspaso))
            ++nApuntes;
        return true;
    });
    nExport = nApuntes;
    cProceso.clear();
    lFullCheck = lOk;
    return lOk;
}

bool TImportContaPlus::Importar()
{
    DelErrors();
    nImport = 0;
    cProceso = QStringLiteral("Importación de apuntes");
    for (TIvaConv& o : oIvaConv)
        o.ErrVis = false;
    m_aTraspasados.clear();
    // A journal that cannot take the states is found out before anything
    // is posted.
    if (!m_lAbierto || (NumOrden() > 0 && !EscribeEstado(m_aOrden.first(), int(oDiario.Centimos(m_aOrden.first(), m_fPta) / 100)))) {
        cProceso.clear();
        return false;
    }
    // The whole import is one transaction: stopped half-way, the books are
    // as they were and the journal still says every entry waits.
    TGrabacionMasiva oLote(*OSRV->GetDSEmpresa(), NumOrden());
    if (!oLote.lActiva) {
        AddError(oLote.cError);
        cProceso.clear();
        return false;
    }
    bool lOk = recorre([&] {
        if (oApunte->lInvalido || (oApunte->nEstado != kPorTraspasar && oApunte->nEstado != kErrorTraspaso))
            return true;
        return oApunte->Importar();
    });
    if (lOk && !m_aTraspasados.isEmpty() && !EscribeEstado(m_aTraspasados.first(), kPorTraspasar))
        lOk = false;
    if (lOk && !oLote.Confirma()) {
        AddError(QStringLiteral("No se pudo completar la importación: ") + oLote.cError);
        lOk = false;
    }
    if (!lOk) {
        nImport = 0;
        m_aTraspasados.clear();
    }
    if (lOk && bPaso)
        bPaso(QStringLiteral("confirmado"));
    // Committed: now the journal says so, line by line. A stop anywhere in
    // here is mended by the next run from the company's own record.
    for (int nRecno : std::as_const(m_aTraspasados)) {
        if (!EscribeEstado(nRecno, kTraspasado)) {
            lOk = false;
            break;
        }
        if (bPaso)
            bPaso(QStringLiteral("marcado"));
    }
    m_aTraspasados.clear();
    cProceso.clear();
    return lOk && nErrors == 0;
}

void TImportContaPlus::Traspasado(const QList<QPair<int, int>>& aRecnos)
{
    for (const auto& p : aRecnos)
        m_aTraspasados.append(p.first);
}

QString TImportContaPlus::Descartados()
{
    // The listing's pass checks every entry again; its messages are not
    // the user's last check and do not replace them.
    const QStringList aAntes = aErrors;
    const int nErrAntes = nErrors, nAviAntes = nWarnings;
    cProceso = QStringLiteral("Recopilación de apuntes descartados");
    QString cTexto;
    recorre([&] {
        if (oApunte->nEstado == kDescartado)
            cTexto += oApunte->ToString() + QStringLiteral("\r\n");
        return true;
    });
    cProceso.clear();
    aErrors = aAntes;
    nErrors = nErrAntes;
    nWarnings = nAviAntes;
    return cTexto;
}

bool TImportContaPlus::LimpiaEstado()
{
    if (!m_lAbierto)
        return false;
    m_lFalloEstado = false;
    // Starting over is the user's express wish: the company forgets which
    // lines of this journal it holds, as the journal forgets its marks.
    if (TMyDataSource* oDs = OSRV->GetDSEmpresa())
        if (!oDs->tryRun(QStringLiteral("DELETE FROM ContaPlusImportados WHERE Fichero = ?"), {ficheroClave()})) {
            AddError(QStringLiteral("No se pudo reiniciar el estado de traspaso: ") + oDs->lastError());
            return false;
        }
    for (int n = 0; n < oDiario.NumRegistros(); ++n)
        if (!oDiario.Borrado(n) && oDiario.Centimos(n, m_fPta) != 0 && !EscribeEstado(n, kPorTraspasar))
            return false;
    lFullCheck = false;
    return true;
}
