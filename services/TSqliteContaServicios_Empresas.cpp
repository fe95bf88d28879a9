// Company lifecycle of the file edition: opening and closing with the
// version check and the login, creating, copying and deleting company files,
// the defaults for new companies, and the transfer packages.

#include "services/TSqliteContaServicios.h"

#include "platform/ui/VlmMsg.h"
#include "platform/zip/VlmZip.h"
#include "services/DbKey.h"
#include "services/TClaveUsuario.h"
#include "services/TEmpresaUi.h"
#include "services/TemplateDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QStandardPaths>
#include <optional>

namespace {

// The busy cursor while a long file operation runs (only with a screen).
class TCursorEspera {
public:
    TCursorEspera() : m_lGui(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_lGui)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TCursorEspera()
    {
        if (m_lGui)
            QGuiApplication::restoreOverrideCursor();
    }
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;

private:
    bool m_lGui;
};

const QString kCrLf = QStringLiteral("\r\n");
const QString kApertura = QStringLiteral("Apertura de empresa");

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
    try {
        nUltAsiento = m_oDSEmpresa
                          ->scalar(QStringLiteral("SELECT Asiento FROM Apuntes WHERE Username = ? ORDER BY Asiento DESC LIMIT 1"),
                                   {cUserName})
                          .toLongLong();
    } catch (const vsql::SqlError&) {
        CerrarConexionEmpresa();
        ShowError(kApertura);
        return false;
    }
    if (m_oRSConfig->HasRow()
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
    if (lShow) {
        const QString cTitulo = QStringLiteral("Tabulon Local - ") + QFileInfo(Fichero()).fileName() + QStringLiteral(" (")
            + QStringLiteral("%1").arg(Periodo(), 4, 10, QLatin1Char('0')) + QLatin1Char(')');
        auto fecha = [&](const char* c) {
            return QDate::fromString(configText(c).left(10), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd-MM-yyyy"));
        };
        EmpresaUi().MostrarEmpresa(cTitulo, fecha("FecRangoIni") + kCrLf + fecha("FecRangoFin"));
    }
    return true;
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
        bool lAntigua = false;
        const QString cGuardada = r.value(2).toString();
        bool lOk = ClaveUsuario::Comprueba(cGuardada, cNombre, cPassword, &lAntigua);
        // An old digest was made with the name as it was typed when the user was created.
        if (!lOk && lAntigua && r.value(1).toString() != cNombre)
            lOk = ClaveUsuario::Comprueba(cGuardada, r.value(1).toString(), cPassword);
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
    const bool lCopia = QFile::copy(cGeneral, cPath);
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
    return QFile::copy(cDataDir() + cFichero, cDestino);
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
        VLMMSGINFO(QStringLiteral("Debe de crear primero una empresa"));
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
    std::optional<TCursorEspera> oCursor(std::in_place);
    const bool lOk = exporta(*oSource, cCopia, QString(), &cErr);
    oSource.reset();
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
        VLMMSGINFO(QStringLiteral("Error en generación de archivo ZIP ") + cZip + QStringLiteral(", proceso abortado"));
        return QString();
    }
    VLMMSGINFO(QStringLiteral("Se ha copiado el archivo de empresa compactado en su escritorio. Realice el envío de forma "
                              "manual con su cliente de correo electrónico preferido."));
    return cZip;
}

bool TSqliteContaServicios::RecepcionEmpresa(const QString& cPaquete)
{
    VLM_TRACE;
    std::optional<TCursorEspera> oCursor(std::in_place);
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
    for (const QString& c : oData.entryList({QStringLiteral("*.dbe"), QStringLiteral("*.DBE")}, QDir::Files))
        QFile::remove(oData.filePath(c));

    // Only a company copy may come out of a package: one ".dbe" with a plain
    // name that is neither the master nor the template. Anything else in it,
    // or any entry naming a folder, refuses the whole package unread.
    int nDbe = 0;
    bool lReservado = false;
    auto acepta = [&](const QString& c) {
        if (!c.endsWith(QStringLiteral(".dbe"), Qt::CaseInsensitive))
            return false;
        ++nDbe;
        lReservado = lReservado || esFicheroReservado(QFileInfo(c).completeBaseName());
        return true;
    };
    QStringList aNames;
    const QString cNoDescomprime =
        QStringLiteral("No ha sido posible descomprimir el fichero ") + cPaquete + QStringLiteral(". Proceso abortado.");
    const QString cNoCorrecto = QStringLiteral("No ha sido posible descomprimir correctamente el fichero ") + cPaquete
        + QStringLiteral(". Proceso abortado.");
    if (!VlmZip::Entries(cPaquete, aNames))
        return termina(cNoDescomprime);
    for (const QString& c : aNames)
        acepta(c);
    if (nDbe != 1 || lReservado)
        return termina(cNoCorrecto);
    QStringList aWritten;
    if (!VlmZip::Extract(cPaquete, cDataDir(), ClavePaquete::value(),
                         [](const QString& c) { return c.endsWith(QStringLiteral(".dbe"), Qt::CaseInsensitive); },
                         &aWritten))
        return termina(cNoDescomprime);
    if (aWritten.size() != 1 || !QFileInfo::exists(aWritten.first()))
        return termina(cNoCorrecto);

    const QString cDbe = aWritten.first();
    const QString cBase = oData.filePath(QFileInfo(cDbe).completeBaseName());
    const QString cDb = cBase + QStringLiteral(".db");
    const QString cBak = cBase + QStringLiteral(".bak");
    const QString cNuevo = cBase + QStringLiteral(".db.nuevo");

    // The received copy is keyed beside the company before anything of the
    // company is touched: a damaged copy ends here with the folder as it was.
    {
        vsql::Database oPlano;
        QString cErr;
        const bool lOk = oPlano.open(cDbe, QString()) && oPlano.tableExists(QStringLiteral("Config"))
            && exporta(oPlano, cNuevo, DbKey::value(), &cErr);
        oPlano.close();
        if (!lOk) {
            QFile::remove(cDbe);
            QFile::remove(cNuevo);
            return termina(QStringLiteral("Error al conectar con ") + cDbe);
        }
    }
    QFile::remove(cDbe);
    QFile::remove(cBak);
    if (QFileInfo::exists(cDb) && !QFile::rename(cDb, cBak)) {
        QFile::remove(cNuevo);
        return termina(QStringLiteral("No se pudo realizar copia de seguridad del fichero de empresa. Proceso abortado."));
    }
    if (!QFile::rename(cNuevo, cDb)) {
        QFile::remove(cNuevo);
        if (QFileInfo::exists(cBak))
            QFile::rename(cBak, cDb);
        return termina(QStringLiteral("Error al renombrar fichero en restauración. Proceso abortado."));
    }
    oCursor.reset();
    if (!cAnterior.isEmpty())
        AbrirEmpresa(cAnterior);
    VLMMSGINFO(QStringLiteral("Recepción de empresa realizada con éxito."));
    return true;
}
