// Company lifecycle of the file edition: opening and closing with the
// version check and the login, creating, copying and deleting company files,
// the defaults for new companies, and the transfer packages.

#include "services/TSqliteContaServicios.h"
#include "platform/fichero/Ficheros.h"

#include "platform/ui/VlmMsg.h"
#include "platform/zip/VlmZip.h"
#include "services/CarpetaTemporal.h"
#include "services/CursorOcupado.h"
#include "services/DbKey.h"
#include "services/TClaveUsuario.h"
#include "services/TEmpresaUi.h"
#include "services/TemplateDb.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kApertura = QStringLiteral("Apertura de empresa");
// Company files, copies and packages hold the books: only their owner reads them.
using ficheros::kSoloPropietario;
// Free space a received package must leave on the disk of the data folder.
constexpr qint64 kMargenLibre = qint64(256) << 20;

// A file name that stays inside the folder it is given for.
bool nombreSimple(const QString& c)
{
    return VlmZip::IsPlainName(c);
}

// The master and the template are never company files.
bool esFicheroReservado(const QString& cBase)
{
    const QString c = cBase.toUpper();
    return c == QStringLiteral("GENERAL") || c == QStringLiteral("DEFECTO");
}

// Copies every table, index, trigger and view of oSource into a new file
// cDest keyed with cKey (empty: no key). The database's own export keeps
// the file format; the backup API cannot move between keyed and unkeyed.
bool exporta(vsql::Database& oSource, const QString& cDest, const QString& cKey, QString* pError)
{
    QFile::remove(cDest);
    {
        // Connections are opened without the right to create files, and an
        // attached file inherits that: the empty file is made beforehand.
        QFile oNew(cDest);
        if (!oNew.open(QIODevice::WriteOnly)) {
            if (pError)
                *pError = oNew.errorString();
            return false;
        }
        oNew.setPermissions(kSoloPropietario);
    }
    try {
        oSource.run(QStringLiteral("ATTACH DATABASE ? AS destino KEY ?"), {cDest, cKey.isEmpty() ? QString(QLatin1String("")) : cKey});
        try {
            if (!cKey.isEmpty()) {
                // The cipher parameters every file of the program is written with.
                oSource.execScript(QStringLiteral("PRAGMA destino.cipher_page_size = 4096;"
                                                  "PRAGMA destino.kdf_iter = 64000;"
                                                  "PRAGMA destino.cipher_use_hmac = ON;"));
            }
            oSource.scalar(QStringLiteral("SELECT sqlcipher_export('destino')"));
        } catch (...) {
            oSource.tryRun(QStringLiteral("DETACH DATABASE destino"));
            throw;
        }
        oSource.run(QStringLiteral("DETACH DATABASE destino"));
    } catch (const vsql::SqlError& e) {
        QFile::remove(cDest);
        if (pError)
            *pError = e.message();
        return false;
    }
    // The result must open as the program will open it.
    vsql::Database oCheck;
    if (!oCheck.open(cDest, cKey) || !oCheck.tableExists(QStringLiteral("Config"))) {
        oCheck.close();
        QFile::remove(cDest);
        if (pError)
            *pError = oCheck.lastError();
        return false;
    }
    return true;
}

// The company a file holds, as a question or a report names it: its name
// and file, and the date of its last entry.
struct TDescripcion {
    QString cNombre;      // "«Name» (fichero X.db)", "sin nombre (fichero X.db)"
    QString cUltimo;      // "dd-mm-yyyy", empty without entries
    QString cIlegible;    // why the file could not be read, empty when it could
};

TDescripcion describe(const QString& cFichero, const QString& cKey)
{
    TDescripcion o;
    QString cEmpresa;
    vsql::Database oDb;
    if (!oDb.open(cFichero, cKey, vsql::Database::ReadOnly)) {
        o.cIlegible = oDb.lastError();
    } else {
        try {
            cEmpresa = oDb.scalar(QStringLiteral("SELECT Nombre FROM Config LIMIT 1")).toString().trimmed();
            const QString cFecha = oDb.scalar(QStringLiteral("SELECT max(Fecha) FROM Apuntes")).toString();
            const QDate d = QDate::fromString(cFecha.left(10), QStringLiteral("yyyy-MM-dd"));
            if (d.isValid())
                o.cUltimo = d.toString(QStringLiteral("dd-MM-yyyy"));
        } catch (const vsql::SqlError& e) {
            o.cIlegible = e.message();
        }
    }
    const QString cFile = QFileInfo(cFichero).fileName();
    o.cNombre = (cEmpresa.isEmpty() ? QStringLiteral("sin nombre") : QStringLiteral("«") + cEmpresa + QStringLiteral("»"))
                + QStringLiteral(" (fichero ") + cFile + QLatin1Char(')');
    return o;
}

// The settings key under which a reception notes the safety copy it left.
QString claveCopiaRecibida(const QString& cNombre)
{
    return QStringLiteral("Recepcion/") + cNombre.toLower();
}

// What tells one safety copy from another without reading it.
QString sello(const QString& cFichero)
{
    const QFileInfo o(cFichero);
    return QString::number(o.size()) + QLatin1Char(';') + QString::number(o.lastModified().toMSecsSinceEpoch());
}

} // namespace

// ---------------------------------------------------------------- open and close

bool TSqliteContaServicios::AbrirEmpresa(const QString& cFichero, bool lShow)
{
    VLM_TRACE;
    CerrarEmpresa(lShow);
    TContaServicios::AbrirEmpresa(cFichero, lShow);  // the pickers reload their lists
    if (cFichero.trimmed().isEmpty())
        return false;
    if (!AbrirConexionEmpresa(cFichero))
        return false;
    // Nothing is written to the file before its version and the user are
    // accepted: a file of another version, or a user without the password,
    // leaves it exactly as it was.
    if (m_oRSConfig->HasRow() && m_oRSConfig->value(QStringLiteral("Version")).toInt() != DbVersion()) {
        CerrarConexionEmpresa();
        ShowError(kApertura, QStringLiteral("Esta versión de Tabulon es incompatible con la base datos de empresa."));
        return false;
    }
    if (!Login()) {
        CerrarConexionEmpresa();
        return false;
    }
    // A file that cannot be written is found now, not at the first save:
    // the company opens for reading only and every write is refused with
    // the read-only message.
    const bool lSoloLectura = !AdmiteEscritura(Fichero());
    if (lSoloLectura) {
        SetUserRights(lUserAdmin(), true, lUserNoExport());
        ShowWarning(QStringLiteral("No se puede escribir en el fichero de la empresa o en su carpeta:\r\n")
                    + QDir::cleanPath(QFileInfo(Fichero()).absoluteFilePath())
                    + QStringLiteral("\r\n\r\nLa empresa se abre en modo de sólo lectura: puede consultarla, "
                                     "pero no grabar cambios."));
    }
    try {
        nUltAsiento = m_oDSEmpresa
                          ->scalar(QStringLiteral("SELECT Asiento FROM Apuntes WHERE Username = ? ORDER BY Asiento DESC LIMIT 1"),
                                   {cUserName})
                          .toLongLong();
    } catch (const vsql::SqlError& e) {
        // The connection's error goes with it: keep the engine's text first.
        const QString cPath = Fichero();
        CerrarConexionEmpresa();
        ShowError(kApertura, MotivoConexion(cPath, e.message()));
        return false;
    }
    if (!lSoloLectura && m_oRSConfig->HasRow()
        && (m_oRSConfig->text(QStringLiteral("FecRangoIni")).isEmpty()
            || m_oRSConfig->text(QStringLiteral("FecRangoFin")).isEmpty())) {
        const int nAnio = Periodo() > 0 ? Periodo() : QDate::currentDate().year();
        if (!EnTransaccion(kApertura, true, [&](TMyDataSource&) {
                m_oRSConfig->setValue(QStringLiteral("FecRangoIni"), QDate(nAnio, 1, 1));
                m_oRSConfig->setValue(QStringLiteral("FecRangoFin"), QDate(nAnio, 12, 31));
            })) {
            CerrarConexionEmpresa();
            return false;
        }
        m_oRSConfig->Load();
    }
    if (lShow)
        MostrarEmpresaActiva();
    return true;
}

void TContaServicios::MostrarEmpresaActiva()
{
    if (!hayConfig())
        return;
    const QString cTitulo = QStringLiteral("Tabulon Local - ") + QFileInfo(Fichero()).fileName() + QStringLiteral(" (")
        + QStringLiteral("%1").arg(Periodo(), 4, 10, QLatin1Char('0')) + QLatin1Char(')');
    auto fecha = [&](const char* c) {
        return QDate::fromString(configText(c).left(10), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd-MM-yyyy"));
    };
    EmpresaUi().MostrarEmpresa(cTitulo, fecha("FecRangoIni") + kCrLf + fecha("FecRangoFin"));
}

// ---------------------------------------------------------------- login

bool TSqliteContaServicios::Login()
{
    if (!m_oDSEmpresa)
        return false;
    qint64 nUsuarios = 0;
    try {
        nUsuarios = m_oDSEmpresa->scalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios")).toLongLong();
    } catch (const vsql::SqlError&) {
        ShowError(kApertura);
        return false;
    }
    if (nUsuarios == 0) {
        SetUserRights(true, false, false);
        return true;
    }
    const QString cPassword = cLoginPassword();
    SetLogin(OsUserName(), cPassword);
    if (CheckLogin(cLoginName(), cPassword))
        return true;
    return EmpresaUi().Login(Empresa(), cLoginName(),
                             [this](const QString& cNombre, const QString& cClave) { return CheckLogin(cNombre, cClave); });
}

bool TSqliteContaServicios::CheckLogin(const QString& cNombre, const QString& cPassword)
{
    if (!m_oDSEmpresa)
        return false;
    QList<QVariantList> aRows;
    try {
        aRows = m_oDSEmpresa->queryArray(
            QStringLiteral("SELECT Codigo, Nombre, Clave, EsAdmin, SoloLectura, Exportacion FROM Usuarios WHERE Nombre = ?"),
            {cNombre});
    } catch (const vsql::SqlError&) {
        return false;
    }
    for (const QVariantList& r : aRows) {
        // The column compares without case; names are exact, so "ana" never
        // logs in as "Ana".
        if (r.value(1).toString() != cNombre)
            continue;
        bool lAntigua = false;
        const QString cGuardada = r.value(2).toString();
        const bool lOk = ClaveUsuario::Comprueba(cGuardada, cNombre, cPassword, &lAntigua);
        if (!lOk)
            continue;
        if (lAntigua) {
            // The old unsalted digest gives way to the salted one now that the
            // password is known; a failure here leaves the old one working.
            const bool lMostrar = lShowErrors;
            lShowErrors = false;
            EnTransaccion(QStringLiteral("Usuarios"), !m_oDSEmpresa->inTransaction(), [&](TMyDataSource& oDs) {
                oDs.run(QStringLiteral("UPDATE Usuarios SET Clave = ? WHERE Codigo = ?"),
                        {ClaveUsuario::Cifra(cPassword), r.value(0)});
            });
            lShowErrors = lMostrar;
        }
        SetLogin(cNombre, cPassword);
        SetUserRights(r.value(3).toInt() != 0, r.value(4).toInt() != 0, r.value(5).toInt() != 0);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- create, delete, copy

bool TSqliteContaServicios::CrearEmpresa(QString* pPath)
{
    VLM_TRACE;
    const QString cGeneral = cDataDir() + QStringLiteral("General.db");
    if (!oDSGeneral()) {
        VLMMSGSTOP(QStringLiteral("No se encontró el fichero ") + cGeneral + QStringLiteral(". Imposible continuar"));
        return false;
    }
    const QString cPath = (pPath && !pPath->isEmpty()) ? *pPath : cDataDir() + QStringLiteral("_temp_.dat");
    if (QFileInfo::exists(cPath))
        QFile::remove(cPath);
    DesConectar();
    const bool lCopia = QFile::copy(cGeneral, cPath) && QFile::setPermissions(cPath, kSoloPropietario);
    Conectar();
    if (!lCopia) {
        VLMMSGSTOP(QStringLiteral("Error en creación de empresa, imposible continuar"));
        return false;
    }
    if (!AbrirEmpresa(cPath, false)) {
        QFile::remove(cPath);
        return false;
    }
    const QString cTitulo = QStringLiteral("Creación de empresa");
    bool lOk = EnTransaccion(cTitulo, true, [&](TMyDataSource& oDs) {
        for (const QString& cTabla : TemplateDb::masterOnlyTables())
            oDs.run(QStringLiteral("DROP TABLE \"") + cTabla + QLatin1Char('"'));
    });
    // VACUUM cannot run inside a transaction: it follows the commit.
    if (lOk)
        lOk = EnTransaccion(cTitulo, false, [&](TMyDataSource& oDs) { oDs.run(QStringLiteral("VACUUM")); });
    if (lOk)
        lOk = EnTransaccion(cTitulo, true, [&](TMyDataSource& oDs) {
            oDs.run(QStringLiteral("INSERT INTO Config (Nombre, Version, TipPyG, TipBalSit) VALUES ('', ?, 3, 3)"),
                    {DbVersion()});
        });
    CerrarEmpresa(false);
    if (!lOk) {
        QFile::remove(cPath);
        return false;
    }
    if (pPath)
        *pPath = cPath;
    return true;
}

bool TSqliteContaServicios::DestruirEmpresa(const QString& cFichero)
{
    const QString cNombre = cFichero.isEmpty() ? QStringLiteral("_temp_.dat") : cFichero;
    // Only a company file of the data folder can be deleted this way.
    if (!nombreSimple(cNombre) || esFicheroReservado(QFileInfo(cNombre).completeBaseName()))
        return false;
    const QString cPath = cDataDir() + cNombre;
    if (EstaConectado() && QFileInfo(Fichero()) == QFileInfo(cPath))
        CerrarEmpresa(true);
    QFile::remove(cPath);
    return !QFileInfo::exists(cPath);
}

bool TSqliteContaServicios::CopiarEmpresa(const QString& cFichero, const QString& cDestino)
{
    if (!nombreSimple(cFichero) || cDestino.isEmpty())
        return false;
    const QString cOrigen = cDataDir() + cFichero;
    // A company is a ".db" file: a name typed without it ("Copia Cierre")
    // gets it, so the copy is listed with the others and opens.
    const QFileInfo oDestino(cDestino.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) ? cDestino
                                                                                           : cDestino + QStringLiteral(".db"));
    if (!QFileInfo::exists(cOrigen) || oDestino.absoluteFilePath() == QFileInfo(cOrigen).absoluteFilePath())
        return false;
    // The open company is closed so that the copy holds everything written,
    // and opened again whatever the copy's fate.
    const QString cAbierta = EstaConectado() ? Fichero() : QString();
    const bool lEsLaAbierta = !cAbierta.isEmpty() && QFileInfo(cAbierta) == QFileInfo(cOrigen);
    if (lEsLaAbierta)
        CerrarEmpresa(false);
    bool lOk;
    {
        // A file already there is never replaced: copying onto another
        // company's books would lose them.
        const TCursorOcupado oCursor;
        lOk = !oDestino.exists() && QFile::copy(cOrigen, oDestino.absoluteFilePath())
              && QFile::setPermissions(oDestino.absoluteFilePath(), kSoloPropietario);
    }
    if (lEsLaAbierta)
        AbrirEmpresa(cAbierta, false);
    return lOk;
}

// ---------------------------------------------------------------- defaults for new companies

bool TSqliteContaServicios::EstablecerDefecto(const vsql::Dataset& oDs)
{
    QString cTabla;
    for (int i = 0; i < oDs.columnCount() && cTabla.isEmpty(); ++i)
        cTabla = oDs.columnTable(i);
    if (cTabla.isEmpty())
        return false;
    const QString cGeneral = cDataDir() + QStringLiteral("General.db");
    std::unique_ptr<TMyDataSource> oMaster = NuevoDataSource(cGeneral);
    if (!oMaster)
        return false;
    try {
        // Table and columns come from the dataset: each must exist in the master.
        const QString cQuoted = oMaster->CheckedTable(cTabla);
        const QStringList aColsMaster = oMaster->columnsOf(cTabla);
        QStringList aCols, aMarks;
        for (int i = 0; i < oDs.columnCount(); ++i) {
            const QString c = oDs.columnName(i);
            if (!aColsMaster.contains(c, Qt::CaseInsensitive))
                throw vsql::SqlError(QStringLiteral("No existe la columna ") + c);
            aCols << QLatin1Char('"') + c + QLatin1Char('"');
            aMarks << QStringLiteral("?");
        }
        vsql::Transaction oTx(*oMaster);
        oMaster->vsql::Database::run(QStringLiteral("DELETE FROM ") + cQuoted);
        const QString cInsert = QStringLiteral("INSERT INTO ") + cQuoted + QStringLiteral(" (") + aCols.join(QLatin1Char(','))
            + QStringLiteral(") VALUES (") + aMarks.join(QLatin1Char(',')) + QLatin1Char(')');
        vsql::Statement st = oMaster->vsql::Database::prepare(cInsert);
        for (int r = 0; r < oDs.rowCount(); ++r) {
            st.reset();
            st.clearBindings();
            st.bindAll(oDs.row(r));
            st.run();
        }
        oTx.commit();
    } catch (const vsql::SqlError&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- choosing a company

QList<TEmpresaFichero> TSqliteContaServicios::ListaEmpresas() const
{
    QList<TEmpresaFichero> a;
    const QFileInfoList aInfo = QDir(cDataDir()).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& o : aInfo) {
        if (o.suffix().compare(QStringLiteral("db"), Qt::CaseInsensitive) != 0)
            continue;
        const QString cUp = o.fileName().toUpper();
        if (cUp.startsWith(QStringLiteral("GENERAL")) || cUp == QStringLiteral("DEFECTO.DB"))
            continue;
        a << TEmpresaFichero{o.fileName(), o.lastModified(), o.size()};
    }
    return a;
}

bool TSqliteContaServicios::SeleccionarEmpresa()
{
    CerrarEmpresa(true);
    const QList<TEmpresaFichero> a = ListaEmpresas();
    if (a.isEmpty()) {
        VLMMSGINFO(QStringLiteral("Debe crear primero una empresa"));
        return false;
    }
    const QString cElegida = EmpresaUi().ElegirEmpresa(a);
    if (cElegida.isEmpty())
        return false;
    return AbrirEmpresa(cElegida);
}

bool TSqliteContaServicios::LoadEmpresas(vsql::Dataset& oDs)
{
    QList<QVariantList> aRows;
    for (const TEmpresaFichero& o : ListaEmpresas())
        aRows << QVariantList{o.cNombre.left(200), o.cFecha().left(20)};
    oDs = vsql::Dataset({QStringLiteral("NOMBRE"), QStringLiteral("FECHA")}, {QString(), QString()}, aRows);
    return true;
}

// ---------------------------------------------------------------- transfer packages

QString TSqliteContaServicios::EnvioEmpresa()
{
    VLM_TRACE;
    if (!EstaConectado())
        return QString();
    const QString cPath = Fichero();
    const QFileInfo oInfo(cPath);
    const QString cCopia = oInfo.absolutePath() + QLatin1Char('/') + oInfo.completeBaseName() + QStringLiteral(".dbe");
    CerrarEmpresa(true);
    std::unique_ptr<TMyDataSource> oSource = NuevoDataSource(cPath);
    if (!oSource) {
        VLMMSGINFO(QStringLiteral("No se pudo copiar el fichero de datos de la empresa, proceso abortado."));
        AbrirEmpresa(cPath);
        return QString();
    }
    QString cErr;
    std::optional<TCursorOcupado> oCursor(std::in_place);
    bool lOk = exporta(*oSource, cCopia, QString(), &cErr);
    oSource.reset();
    // The package travels by mail: the FTP password stays here (the
    // receiver types its own).
    if (lOk) {
        vsql::Database oCopia;
        // Zeroed where it was, not only unlinked from the row.
        lOk = oCopia.open(cCopia, QString()) && oCopia.tryRun(QStringLiteral("PRAGMA secure_delete = ON"))
              && oCopia.tryRun(QStringLiteral("UPDATE Config SET FTPPassword = ''"));
        oCopia.close();
        if (!lOk)
            QFile::remove(cCopia);
    }
    oCursor.reset();
    if (!lOk) {
        VLMMSGINFO(QStringLiteral("Error al conectar con ") + cCopia);
        AbrirEmpresa(cPath);
        return QString();
    }
    AbrirEmpresa(cPath);
    return cCopia;
}

QString TSqliteContaServicios::EnvioEmpresaPaquete(const QString& cCarpeta)
{
    const QString cCopia = EnvioEmpresa();
    if (cCopia.isEmpty())
        return QString();
    const QString cDir = cCarpeta.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : cCarpeta;
    const QString cZip = QDir(cDir).filePath(QFileInfo(cCopia).completeBaseName() + QStringLiteral(".dbz"));
    const bool lOk = VlmZip::Create(cZip, {cCopia}, ClavePaquete::value());
    QFile::remove(cCopia);  // the unkeyed copy never stays behind
    if (!lOk) {
        VLMMSGALERT(QStringLiteral("Error en generación de archivo ZIP ") + cZip + QStringLiteral(", proceso abortado"));
        return QString();
    }
    VLMMSGINFO(QStringLiteral("Se ha copiado el archivo de empresa compactado en su escritorio. Realice el envío de forma "
                              "manual con su cliente de correo electrónico preferido."));
    return cZip;
}

qint64 TSqliteContaServicios::LimitePaquete() const
{
    bool lOk = false;
    const qint64 nMB = QSettings(cIniFile(), QSettings::IniFormat).value(QStringLiteral("Envio/LimiteMB")).toLongLong(&lOk);
    if (lOk && nMB > 0)
        return nMB * 1024 * 1024;
    // Room for the largest company of the folder to grow many times over.
    qint64 nMayor = 0;
    for (const QFileInfo& o : QDir(cDataDir()).entryInfoList({QStringLiteral("*.db")}, QDir::Files))
        nMayor = std::max(nMayor, o.size());
    return std::max(qint64(4) << 30, nMayor * 8);
}

bool TSqliteContaServicios::RecepcionEmpresa(const QString& cPaquete)
{
    VLM_TRACE;
    std::optional<TCursorOcupado> oCursor(std::in_place);
    const QString cAnterior = EstaConectado() ? Fichero() : QString();
    CerrarEmpresa(true);
    auto termina = [&](const QString& cMsg) {
        oCursor.reset();
        if (!cMsg.isEmpty())
            VLMMSGINFO(cMsg);
        if (!cAnterior.isEmpty())
            AbrirEmpresa(cAnterior);
        return false;
    };
    const QDir oData(cDataDir());
    const QString cNoDescomprime =
        QStringLiteral("No ha sido posible descomprimir el fichero ") + cPaquete + QStringLiteral(". Proceso abortado.");
    const QString cNoCorrecto = QStringLiteral("No ha sido posible descomprimir correctamente el fichero ") + cPaquete
        + QStringLiteral(". Proceso abortado.");

    // Only a company copy may come out of a package: one ".dbe" with a plain
    // name that is neither the master nor the template, and nothing else.
    // Anything more, or any entry naming a folder, refuses the whole package
    // unread.
    QStringList aNames;
    if (!VlmZip::Entries(cPaquete, aNames))
        return termina(cNoDescomprime);
    const bool lUnaCopia = aNames.size() == 1 && aNames.first().endsWith(QStringLiteral(".dbe"), Qt::CaseInsensitive)
        && !esFicheroReservado(QFileInfo(aNames.first()).completeBaseName());
    if (!lUnaCopia)
        return termina(cNoCorrecto);

    // Unpacked into a fresh folder of its own beside the companies (so that
    // the final move is a rename on the same disk); nothing of the data
    // folder is touched until the copy has been read whole and keyed.
    // Named after this process: the next reception clears what a killed one left.
    const std::unique_ptr<QTemporaryDir> oCarpeta = CarpetaTemporal::Crea(oData.path(), QStringLiteral("recepcion"));
    QTemporaryDir& oTmp = *oCarpeta;
    if (!oTmp.isValid())
        return termina(cNoDescomprime);
    VlmZip::Limits oLimites;
    oLimites.nMaxEntryBytes = LimitePaquete();
    oLimites.nFreeMarginBytes = kMargenLibre;
    oLimites.lRequirePassword = true;
    QStringList aWritten;
    QString cErr;
    if (!VlmZip::Extract(cPaquete, oTmp.path(), ClavePaquete::value(), {}, &aWritten, &cErr, oLimites))
        return termina(cNoDescomprime + (cErr.isEmpty() ? QString() : kCrLf + cErr));
    if (aWritten.size() != 1 || !QFileInfo::exists(aWritten.first()))
        return termina(cNoCorrecto);

    const QString cDbe = aWritten.first();
    const QString cNombre = QFileInfo(cDbe).completeBaseName();
    const QString cDb = oData.filePath(cNombre + QStringLiteral(".db"));
    const QString cBak = oData.filePath(cNombre + QStringLiteral(".bak"));
    const QString cNuevo = QDir(oTmp.path()).filePath(cNombre + QStringLiteral(".db"));

    // The received copy is keyed in the private folder before anything of
    // the company is touched: a damaged copy ends here with the folder as it was.
    {
        vsql::Database oPlano;
        // The copy must be a company as this program makes it: a table,
        // index, trigger or view of its own (a trigger that empties the
        // journal on every change of the settings) would run inside the
        // books from the first save on.
        if (oPlano.open(cDbe, QString()) && oPlano.tableExists(QStringLiteral("Config"))) {
            QString cDetalle;
            bool lVersion = false;
            int nVersion = 0;
            try {
                nVersion = oPlano.scalar(QStringLiteral("SELECT Version FROM Config LIMIT 1")).toInt(&lVersion);
            } catch (const vsql::SqlError& e) {
                cDetalle = e.message();
            }
            if (!lVersion || !TemplateDb::EsEsquemaDeEmpresa(oPlano, nVersion, &cDetalle)) {
                oPlano.close();
                return termina(QStringLiteral("El paquete contiene una estructura que no es la de Tabulon") + kCrLf
                               + QStringLiteral("(") + (cDetalle.isEmpty() ? QStringLiteral("versión desconocida") : cDetalle)
                               + QStringLiteral(")"));
            }
        }
        const bool lOk = oPlano.isOpen() && oPlano.tableExists(QStringLiteral("Config"))
            && exporta(oPlano, cNuevo, DbKey::value(), &cErr);
        const QString cMotor = cErr.isEmpty() ? oPlano.lastError() : cErr;
        oPlano.close();
        if (!lOk) {
            QString cMotivo = vsql::Database::diagnose(cDbe, QString(), &cErr);
            if (cMotivo.isEmpty())
                cMotivo = QStringLiteral("El fichero no es una base de datos de empresa de Tabulon.");
            return termina(QStringLiteral("Error al conectar con ") + QFileInfo(cDbe).fileName() + kCrLf + cMotivo
                           + (cErr.isEmpty() && cMotor.isEmpty() ? QString()
                                                                 : kCrLf + QStringLiteral("Detalle: ") + (cErr.isEmpty() ? cMotor : cErr)));
        }
    }
    QFile::setPermissions(cNuevo, kSoloPropietario);
    const TDescripcion oRecibida = describe(cNuevo, DbKey::value());

    // Another company's books are never replaced unasked: the user is told
    // whose they are and how far they go, whichever company is open.
    const bool lSustituye = QFileInfo::exists(cDb);
    if (lSustituye) {
        const TDescripcion oActual = describe(cDb, DbKey::value());
        QString cPregunta = QStringLiteral("La empresa recibida sustituirá a la empresa ") + oActual.cNombre;
        if (!oActual.cIlegible.isEmpty())
            cPregunta += QStringLiteral(", que no se puede leer (") + oActual.cIlegible + QStringLiteral(").");
        else if (oActual.cUltimo.isEmpty())
            cPregunta += QStringLiteral(", que no tiene asientos.");
        else
            cPregunta += QStringLiteral(", cuyo último asiento es del ") + oActual.cUltimo + QLatin1Char('.');
        cPregunta += kCrLf + QStringLiteral("Su fichero actual se conservará como ") + QFileInfo(cBak).fileName()
                     + QStringLiteral(" hasta la siguiente recepción.") + kCrLf + kCrLf + QStringLiteral("¿Desea sustituirla?");
        oCursor.reset();
        if (!VLMMSGYESNO(cPregunta, QStringLiteral("Recepción de empresa"), 2))
            return termina(QString());
        oCursor.emplace();
    }

    // The safety copy an earlier reception left goes now; one left by
    // anything else (a restore, the deletion of all movements) is the only
    // copy of those books and is kept beside, under the date it was made.
    // With no company to replace, a ".bak" there is left as it is.
    QSettings oIni(cIniFile(), QSettings::IniFormat);
    if (lSustituye && QFileInfo::exists(cBak)) {
        if (oIni.value(claveCopiaRecibida(cNombre)).toString() == sello(cBak)) {
            QFile::remove(cBak);
        } else {
            const QString cAparte = oData.filePath(
                cNombre + QLatin1Char('-')
                + QFileInfo(cBak).lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".bak"));
            if (QFileInfo::exists(cAparte) || !QFile::rename(cBak, cAparte))
                return termina(QStringLiteral("No se pudo apartar la copia de seguridad anterior ") + QFileInfo(cBak).fileName()
                               + QStringLiteral(". Proceso abortado."));
        }
    }
    if (lSustituye && !QFile::rename(cDb, cBak))
        return termina(QStringLiteral("No se pudo realizar copia de seguridad del fichero de empresa. Proceso abortado."));
    if (lSustituye)
        QFile::setPermissions(cBak, kSoloPropietario);
    if (!QFile::rename(cNuevo, cDb)) {
        if (lSustituye)
            QFile::rename(cBak, cDb);
        return termina(QStringLiteral("Error al renombrar fichero en restauración. Proceso abortado."));
    }
    if (lSustituye) {
        oIni.setValue(claveCopiaRecibida(cNombre), sello(cBak));
        oIni.sync();
    }
    oCursor.reset();
    if (!cAnterior.isEmpty())
        AbrirEmpresa(cAnterior);
    VLMMSGINFO(QStringLiteral("Recepción de empresa realizada con éxito.") + kCrLf + QStringLiteral("Empresa recibida: ")
               + oRecibida.cNombre + QLatin1Char('.')
               + (lSustituye ? kCrLf + QStringLiteral("La empresa anterior se conserva en ") + QFileInfo(cBak).fileName()
                                   + QLatin1Char('.')
                             : QString()));
    return true;
}
