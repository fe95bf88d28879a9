#include "services/TContaServicios.h"
#include "platform/error/VelmarError.h"
#include "platform/ui/VlmMsg.h"
#include "services/DbKey.h"
#include "services/TScriptGuard.h"
#include "services/TemplateDb.h"
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

TContaServicios* OSRV = nullptr;
int TContaServicios::nRefrescoSelectores = 0;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// What a user script reads instead of the login texts and the key.
const QString kTextoProtegido = QStringLiteral("********");

QString withSlash(const QString& c)
{
    return c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/');
}

} // namespace

TContaServicios::TContaServicios(const QStringList& aArgs)
{
    const QString cProgramDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    m_cRootDir = CalcRootDir(aArgs, cProgramDir);
    m_cOsUser = OsUserName();
    cUserName = m_cOsUser.toUpper();
    // From now on an unguarded error leaves its log in the data root.
    setErrorLogRootProvider([] { return OSRV ? OSRV->cRootDir() : QString(); });
}

TContaServicios::~TContaServicios()
{
    // The engine class has already ended; this only lets go of what is left.
    m_oRSConfig.reset();
    m_oDSEmpresa.reset();
    m_oDSGeneral.reset();
}

void TContaServicios::End()
{
    if (m_lEnded)
        return;
    m_lEnded = true;
    CerrarEmpresa();
    DesConectar();
}

// ---------------------------------------------------------------- folders

QString TContaServicios::CarpetaPedida(const QStringList& aArgs)
{
    for (int i = 1; i < aArgs.size(); ++i) {
        const QString& cArg = aArgs.at(i);
        if (cArg.left(2).compare(QLatin1String("/D"), Qt::CaseInsensitive) != 0)
            continue;
        QString cDir = cArg.mid(2).trimmed();
        if (cDir.isEmpty() && i + 1 < aArgs.size())
            cDir = aArgs.at(i + 1).trimmed();
        if (!cDir.isEmpty())
            return cDir;
    }
    return QString();
}

QString TContaServicios::CalcRootDir(const QStringList& aArgs, const QString& cProgramDir)
{
    const QString cDir = CarpetaPedida(aArgs);
    if (!cDir.isEmpty() && QFileInfo(cDir).isDir())
        return withSlash(cDir);
    return withSlash(cProgramDir);
}

QString TContaServicios::OsUserName()
{
    QString c = qEnvironmentVariable("USER");
    if (c.isEmpty())
        c = qEnvironmentVariable("LOGNAME");
    if (c.isEmpty())
        c = QDir::home().dirName();
    return c;
}

// ---------------------------------------------------------------- guarded properties

TMyDataSource* TContaServicios::GetDSEmpresa() const
{
    return TScriptContext::active() ? nullptr : m_oDSEmpresa.get();
}

QString TContaServicios::cLoginName() const
{
    return TScriptContext::active() ? kTextoProtegido : m_cLoginName;
}

QString TContaServicios::cLoginPassword() const
{
    return TScriptContext::active() ? kTextoProtegido : m_cLoginPassword;
}

bool TContaServicios::lUserAdmin() const
{
    return TScriptContext::active() ? false : m_lUserAdmin;
}

bool TContaServicios::lUserReadOnly() const
{
    return TScriptContext::active() ? true : m_lUserReadOnly;
}

bool TContaServicios::lUserSuper() const
{
    return TScriptContext::active() ? false : m_lUserSuper;
}

bool TContaServicios::lUserNoExport() const
{
    return TScriptContext::active() ? true : m_lUserNoExport;
}

QString TContaServicios::DbPassword() const
{
    return TScriptContext::active() ? kTextoProtegido : DbKey::value();
}

int TContaServicios::DbVersion() const
{
    return TScriptContext::active() ? 0 : TemplateDb::DbVersion;
}

void TContaServicios::SetLogin(const QString& cName, const QString& cPassword)
{
    m_cLoginName = cName;
    m_cLoginPassword = cPassword;
}

void TContaServicios::SetUserRights(bool lAdmin, bool lReadOnly, bool lNoExport)
{
    m_lUserAdmin = lAdmin;
    m_lUserReadOnly = lReadOnly;
    m_lUserNoExport = lNoExport;
}

// ---------------------------------------------------------------- company settings

bool TContaServicios::hayConfig() const
{
    return m_oDSEmpresa && m_oRSConfig && m_oRSConfig->HasRow();
}

QString TContaServicios::configText(const char* cColumn) const
{
    return hayConfig() ? m_oRSConfig->text(QString::fromLatin1(cColumn)) : QString();
}

int TContaServicios::Periodo() const
{
    return hayConfig() ? m_oRSConfig->value(QStringLiteral("Periodo")).toInt() : 0;
}

QString TContaServicios::Empresa() const
{
    return hayConfig() ? configText("Nombre") : QStringLiteral("Tabulon");
}

QString TContaServicios::RazonSocial() const
{
    return Empresa();
}

QString TContaServicios::Nif() const { return configText("Nif"); }
QString TContaServicios::BancoIban() const { return configText("BancoIban"); }
QString TContaServicios::BancoCod() const { return configText("BancoCod"); }
QString TContaServicios::BancoSuc() const { return configText("BancoSuc"); }
QString TContaServicios::BancoDC() const { return configText("BancoDC"); }
QString TContaServicios::BancoCuenta() const { return configText("BancoCuenta"); }
QString TContaServicios::Domicilio() const { return configText("Domicilio"); }
QString TContaServicios::Poblacion() const { return configText("Poblacion"); }
QString TContaServicios::Provincia() const { return configText("Provincia"); }
QString TContaServicios::CPostal() const { return configText("CPostal"); }
QString TContaServicios::Contacto() const { return configText("Contacto"); }
QString TContaServicios::TfFijo() const { return configText("TfFijo"); }
QString TContaServicios::TfMovil() const { return configText("TfMovil"); }
QString TContaServicios::Email() const { return configText("Email"); }

bool TContaServicios::RegDevIva() const
{
    return hayConfig() && m_oRSConfig->value(QStringLiteral("HPRegDevIva")).toInt() != 0;
}

bool TContaServicios::CriterioCaja() const
{
    return hayConfig() && m_oRSConfig->value(QStringLiteral("CriterioCaja")).toInt() != 0;
}

QString TContaServicios::Fichero() const
{
    return m_oDSEmpresa ? m_oDSEmpresa->path() : QString();
}

// ---------------------------------------------------------------- core operations

bool TContaServicios::EstaConectado() const
{
    return m_oDSEmpresa && m_oDSEmpresa->IsConnected();
}

void TContaServicios::ShowError(const QString& cTitulo, const std::optional<QString>& cMensaje, const TError* pError)
{
    const QString cTit = cTitulo.isEmpty() ? QStringLiteral("Operación con la base de datos") : cTitulo;
    QString c = QStringLiteral("Error en Tabulon: ") + cTit + kCrLf + kCrLf;
    bool lDetalle = false;
    if (cMensaje) {
        c += *cMensaje;
    } else if (m_oDSEmpresa) {
        if (!m_oDSEmpresa->errors().isEmpty()) {
            // Never the statement: it may carry the user's data.
            const TMyDataSource::TDsError& e = m_oDSEmpresa->errors().last();
            c += TextoErrorBaseDatos(e.nCode) + kCrLf + QStringLiteral("Detalle: ") + e.cMessage + QStringLiteral(" [# ")
                + QString::number(e.nCode) + QLatin1Char(']');
            lDetalle = true;
        }
        m_oDSEmpresa->ClearErrors();
    }
    // The error object of a database failure repeats the detail line.
    if (pError && !lDetalle)
        c += kCrLf + kCrLf + ERRORSHORTINFO(*pError);
    cErrorMsg = c;
    if (lShowErrors)
        VLMMSGALERT(c, cTit);
}

namespace {

TContaServicios::TComprobadorEscritura& comprobadorEscritura()
{
    static TContaServicios::TComprobadorEscritura b;
    return b;
}

} // namespace

void TContaServicios::SetComprobadorEscritura(TComprobadorEscritura b)
{
    comprobadorEscritura() = std::move(b);
}

bool TContaServicios::AdmiteEscritura(const QString& cFichero)
{
    if (comprobadorEscritura())
        return comprobadorEscritura()(cFichero);
    const QFileInfo fi(cFichero);
    return fi.isWritable() && QFileInfo(fi.absolutePath()).isWritable();
}

QString TContaServicios::TextoErrorBaseDatos(int nCodigo)
{
    // SQLite's primary result codes (the low byte of an extended one).
    switch (nCodigo & 0xFF) {
    case 3:   // SQLITE_PERM
    case 8:   // SQLITE_READONLY
        return QStringLiteral("La empresa no se puede modificar: su fichero o su carpeta no admiten escritura.");
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
        return QStringLiteral("La base de datos está ocupada por otro proceso. Inténtelo de nuevo en unos momentos.");
    case 10:  // SQLITE_IOERR
        return QStringLiteral("Error de lectura o escritura en el disco.");
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return QStringLiteral("El fichero de la base de datos está dañado o no es una base de datos de Tabulon.");
    case 13:  // SQLITE_FULL
        return QStringLiteral("No queda espacio en el disco.");
    case 14:  // SQLITE_CANTOPEN
        return QStringLiteral("No se pudo abrir el fichero de la base de datos.");
    case 19:  // SQLITE_CONSTRAINT
        return QStringLiteral("Los datos no cumplen una regla de la base de datos (un valor repetido, que falta o que no existe).");
    default:
        return QStringLiteral("La operación con la base de datos no se pudo completar.");
    }
}

void TContaServicios::ShowWarning(const QString& cMensaje)
{
    cWarningMsg = cMensaje;
    if (lShowWarnings)
        VLMMSGALERT(cMensaje);
}

QDate TContaServicios::FechaMin(const QDate& dNueva)
{
    QDate d;
    if (hayConfig()) {
        d = QDate::fromString(configText("FecRangoIni").left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid() && Periodo() > 0)
            d = QDate(Periodo(), 1, 1);
    }
    if (dNueva.isValid() && hayConfig())
        EnTransaccion(QString(), !m_oDSEmpresa->inTransaction(),
                      [&](TMyDataSource&) { m_oRSConfig->setValue(QStringLiteral("FecRangoIni"), dNueva); });
    return d;
}

QDate TContaServicios::FechaMax(const QDate& dNueva)
{
    QDate d;
    if (hayConfig()) {
        d = QDate::fromString(configText("FecRangoFin").left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid() && Periodo() > 0)
            d = QDate(Periodo(), 12, 31);
    }
    if (dNueva.isValid() && hayConfig())
        EnTransaccion(QString(), !m_oDSEmpresa->inTransaction(),
                      [&](TMyDataSource&) { m_oRSConfig->setValue(QStringLiteral("FecRangoFin"), dNueva); });
    return d;
}

bool TContaServicios::FechaEnRango(const QDate& dFecha)
{
    const QDate dMin = FechaMin(), dMax = FechaMax();
    return dFecha.isValid() && dMin.isValid() && dMax.isValid() && dMin <= dFecha && dFecha <= dMax;
}

QString TContaServicios::CuentaGtosCobPag(const QString& cCuenta)
{
    const QString cActual = configText("CtaGtosCobPag");
    if (!cCuenta.isEmpty() && cCuenta != cActual && hayConfig())
        EnTransaccion(QString(), !m_oDSEmpresa->inTransaction(),
                      [&](TMyDataSource&) { m_oRSConfig->setValue(QStringLiteral("CtaGtosCobPag"), cCuenta); });
    return cActual;
}

TCiHash& TContaServicios::ContaPlus(bool lSave)
{
    if (!hContaPlus) {
        TCiHash h;
        const QJsonDocument oDoc = QJsonDocument::fromJson(configText("ContaPlus").toUtf8());
        if (oDoc.isObject())
            h = TCiHash::fromJson(oDoc.object());
        hContaPlus = h;
    }
    TCiHash& h = *hContaPlus;
    const QList<QPair<QString, QVariant>> aDefaults = {
        {QStringLiteral("Dir"), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)},
        {QStringLiteral("Contador"), 0},
        {QStringLiteral("CheckCif"), true},
        {QStringLiteral("CheckDirec"), true},
        {QStringLiteral("CheckBlanco"), true},
        {QStringLiteral("ForcedApu"), false},
        {QStringLiteral("OemToAnsi"), false},
        {QStringLiteral("ReducCtas"), true},
        {QStringLiteral("Diario"), QStringLiteral("1")},
        {QStringLiteral("FPagoCont"), QString(QLatin1String(""))},
        {QStringLiteral("Conversion"), QString(QLatin1String(""))},
        {QStringLiteral("Capitalize"), true}};
    for (const auto& p : aDefaults)
        if (!h.contains(p.first))
            h.insert(p.first, p.second);
    if (lSave && hayConfig()) {
        const QString cJson = QString::fromUtf8(QJsonDocument(h.toJson()).toJson(QJsonDocument::Indented));
        EnTransaccion(QString(), !m_oDSEmpresa->inTransaction(),
                      [&](TMyDataSource&) { m_oRSConfig->setValue(QStringLiteral("ContaPlus"), cJson); });
    }
    return h;
}

QString TContaServicios::ReportHeader(int nPagina, int nAnio) const
{
    const int nYear = nAnio ? nAnio : Periodo();
    return RazonSocial() + QStringLiteral(" (") + QStringLiteral("%1").arg(nYear, 4, 10, QLatin1Char('0'))
        + QStringLiteral(")||Página: ") + QString::number(nPagina);
}

QString TContaServicios::ReportFooter() const
{
    return QStringLiteral("* CIF: ") + Nif() + QStringLiteral(" *");
}

// ---------------------------------------------------------------- writers

bool TContaServicios::EnTransaccion(const QString& cTitulo, bool lTrans,
                                    const std::function<void(TMyDataSource&)>& bCuerpo)
{
    VLM_TRACE;
    TMyDataSource* oDs = m_oDSEmpresa.get();
    if (oDs)
        oDs->ClearErrors();
    // Only a transaction this writer began is rolled back here: a BEGIN
    // refused inside a caller's transaction leaves that one to its caller.
    bool lBegun = false;
    return VlmGuard(
        [&] {
            if (!oDs || !oDs->IsConnected())
                throw vsql::SqlError(QStringLiteral("No hay ninguna empresa abierta"));
            if (lTrans) {
                oDs->Begin();
                lBegun = true;
            }
            bCuerpo(*oDs);
            if (lTrans)
                oDs->Commit();
        },
        [&](const TError& e) {
            if (lBegun && oDs)
                oDs->Rollback();
            ShowError(cTitulo, std::nullopt, &e);
        });
}

// ---------------------------------------------------------------- connections

std::unique_ptr<TMyDataSource> TContaServicios::NuevoDataSource(const QString& cPath, QString* pError) const
{
    auto oDs = std::make_unique<TMyDataSource>();
    oDs->lAbortOnErrors = true;
    oDs->lAllowMessages = false;
    oDs->lDatesAsStrings = true;
    oDs->lDisplayErrors = false;
    oDs->nVersion = TemplateDb::DbVersion;
    oDs->SetKey(DbKey::value());
    oDs->cFile = cPath;
    if (!oDs->Connect()) {
        if (pError)
            *pError = oDs->lastError();
        return nullptr;
    }
    return oDs;
}

QString TContaServicios::MotivoConexion(const QString& cPath, const QString& cMotorTexto)
{
    QString cDetalle;
    QString cMotivo = vsql::Database::diagnose(cPath, DbKey::value(), &cDetalle);
    if (cMotivo.isEmpty()) {
        // It opens and checks whole: a database of another kind, or a
        // company whose tables are not those of this program.
        cMotivo = QStringLiteral("El fichero no es una base de datos de empresa de Tabulon o le faltan tablas.");
        cDetalle = cMotorTexto;
    } else if (cDetalle.isEmpty()) {
        cDetalle = cMotorTexto;
    }
    QString c = QStringLiteral("Error al conectar con ") + cPath + kCrLf + cMotivo;
    if (!cDetalle.isEmpty())
        c += kCrLf + QStringLiteral("Detalle: ") + cDetalle;
    return c;
}

bool TContaServicios::AbrirConexionEmpresa(const QString& cFichero)
{
    VLM_TRACE;
    CerrarConexionEmpresa();
    if (cFichero.trimmed().isEmpty())
        return false;
    const QString cPath = cFichero.contains(QLatin1Char('/')) ? cFichero : cDataDir() + cFichero;
    if (!QFileInfo::exists(cPath)) {
        ShowError(QStringLiteral("Apertura de empresa"), QStringLiteral("No existe empresa: ") + cPath);
        return false;
    }
    QString cMotor;
    std::unique_ptr<TMyDataSource> oDs = NuevoDataSource(cPath, &cMotor);
    auto oConfig = oDs ? std::make_unique<TConfigRow>(*oDs) : nullptr;
    bool lOk = oDs != nullptr;
    if (lOk) {
        try {
            oConfig->Load();
        } catch (const vsql::SqlError& e) {
            lOk = false;  // a keyed file of ours without the company tables, or a damaged one
            cMotor = e.message();
        }
    }
    if (!lOk) {
        oConfig.reset();
        oDs.reset();
        ShowError(QStringLiteral("Apertura de empresa"), MotivoConexion(cPath, cMotor));
        return false;
    }
    m_oDSEmpresa = std::move(oDs);
    m_oRSConfig = std::move(oConfig);
    return true;
}

void TContaServicios::CerrarConexionEmpresa()
{
    m_oRSConfig.reset();
    if (m_oDSEmpresa)
        m_oDSEmpresa->Disconnect();
    m_oDSEmpresa.reset();
    hContaPlus.reset();
    nUltAsiento = 0;
}

// ---------------------------------------------------------------- engine-dependent placeholders

bool TContaServicios::NoSobrecargado(const char* cMetodo) const
{
    VLMMSGALERT(QStringLiteral("TContaServicios:%1(). Este método debería estar sobrecargado").arg(QLatin1String(cMetodo)));
    return false;
}

bool TContaServicios::AbrirEmpresa(const QString&, bool)
{
    ++nRefrescoSelectores;
    return false;
}

bool TContaServicios::CerrarEmpresa(bool) { return NoSobrecargado("CerrarEmpresa"); }
bool TContaServicios::CrearEmpresa(QString*) { return NoSobrecargado("CrearEmpresa"); }
bool TContaServicios::DestruirEmpresa(const QString&) { return NoSobrecargado("DestruirEmpresa"); }
bool TContaServicios::SeleccionarEmpresa() { return NoSobrecargado("SeleccionarEmpresa"); }
bool TContaServicios::HayEmpresaActiva() { return NoSobrecargado("HayEmpresaActiva"); }
bool TContaServicios::EstablecerDefecto(const vsql::Dataset&) { return NoSobrecargado("EstablecerDefecto"); }
bool TContaServicios::RestaurarDefecto() { return NoSobrecargado("RestaurarDefecto"); }
bool TContaServicios::RecepcionEmpresa(const QString&) { return NoSobrecargado("RecepcionEmpresa"); }
bool TContaServicios::LoadEmpresas(vsql::Dataset&) { return NoSobrecargado("LoadEmpresas"); }

QString TContaServicios::EnvioEmpresa()
{
    NoSobrecargado("EnvioEmpresa");
    return QString();
}

QString TContaServicios::EnvioEmpresaPaquete(const QString&)
{
    NoSobrecargado("EnvioEmpresaPaquete");
    return QString();
}

bool TContaServicios::CopiarEmpresa(const QString&, const QString&)
{
    return NoSobrecargado("CopiarEmpresa");
}

vsql::Dataset TContaServicios::DatasetAeatIva(const QString&, const QString&)
{
    NoSobrecargado("DatasetAeatIva");
    return vsql::Dataset();
}
