#include "services/Actualiza.h"

#include <filesystem>

#include "platform/error/VlmError.h"
#include "platform/ui/VlmMsg.h"
#include "services/DbKey.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "services/TemplateDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A connection set up as every file of the program is opened.
bool conecta(TMyDataSource& oDs, const QString& cPath, const QString& cKey, int nVersion)
{
    oDs.lAbortOnErrors = true;
    oDs.lAllowMessages = false;
    oDs.lDatesAsStrings = true;
    oDs.lDisplayErrors = false;
    oDs.nVersion = nVersion;
    oDs.SetKey(cKey);
    oDs.cFile = cPath;
    return oDs.Connect();
}

// Copies cFrom over cTo without ever leaving cTo missing or half written:
// the copy goes to a side file that takes cTo's place only when complete.
bool copiaSobre(const QString& cFrom, const QString& cTo)
{
    const QString cTmp = cTo + QStringLiteral(".tmp");
    QFile::remove(cTmp);
    if (!QFile::copy(cFrom, cTmp))
        return false;
    if (QFileInfo::exists(cTo) && !QFile::remove(cTo)) {
        QFile::remove(cTmp);
        return false;
    }
    return QFile::rename(cTmp, cTo);
}

} // namespace

QString quoteIdent(const QString& c)
{
    QString q = c;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QStringList ficherosEmpresa(const QString& cDataDir)
{
    QStringList aOut;
    const QStringList aAll = QDir(cDataDir).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& c : aAll) {
        if (!c.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
            continue;
        const QString cUp = c.toUpper();
        if (cUp.startsWith(QStringLiteral("GENERAL")) || cUp.startsWith(QStringLiteral("DEFECTO")))
            continue;
        aOut << c;
    }
    return aOut;
}

void AdjuntaCifrada(vsql::Database& oDb, const QString& cPath, const QString& cAlias, const QString& cKey)
{
    // The alias is a name of ours, never a user's text: letters only.
    for (const QChar c : cAlias)
        if (!c.isLetter())
            throw vsql::SqlError(QStringLiteral("Alias de base de datos no válido: ") + cAlias);
    // An attached file is read with the library's default cipher parameters,
    // so ours are made the defaults for that moment.
    const QVariant nPage = oDb.scalar(QStringLiteral("PRAGMA cipher_default_page_size"));
    const QString cRestaura = QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(nPage.toInt() > 0 ? nPage.toInt() : 1024);
    oDb.run(QStringLiteral("PRAGMA cipher_default_page_size = 4096"));
    try {
        oDb.run(QStringLiteral("ATTACH DATABASE ? AS ") + cAlias + QStringLiteral(" KEY ?"), {cPath, cKey});
    } catch (...) {
        oDb.tryRun(cRestaura);
        throw;
    }
    oDb.tryRun(cRestaura);
}

// ---------------------------------------------------------------- texts

QStringList SQLITESTATEMENTS(const QString& cTexto)
{
    QStringList aOut;
    if (cTexto.isEmpty())
        return aOut;
    static const QRegularExpression reLinea(QStringLiteral("\r?\n"));
    static const QRegularExpression reBegin(QStringLiteral("(^BEGIN\\b)|(\\bBEGIN$)"));
    static const QRegularExpression reEnd(QStringLiteral("^END\\b"));
    int nDepth = 0;
    QString cActual;
    for (const QString& cLinea : cTexto.split(reLinea)) {
        const QString t = cLinea.trimmed().toUpper();
        // A trigger opens with "... BEGIN" at the end of its CREATE line as
        // often as with a "BEGIN" line of its own.
        if (reBegin.match(t).hasMatch())
            ++nDepth;
        else if (reEnd.match(t).hasMatch())
            nDepth = qMax(0, nDepth - 1);
        cActual += cLinea + kCrLf;
        if (nDepth == 0 && (t.endsWith(QLatin1Char(';')) || t.isEmpty())) {
            aOut << cActual;
            cActual.clear();
        }
    }
    aOut << cActual;
    return aOut;
}

QString SQLITEMYERRORMESSAGE(const TError& e)
{
    QString c = e.nSeverity > 1 ? QStringLiteral("Error") : QStringLiteral("Aviso");
    c += QLatin1Char(' ') + (e.cSubSystem.isEmpty() ? QStringLiteral("???") : e.cSubSystem);
    c += e.nSubCode ? QLatin1Char('/') + QString::number(*e.nSubCode) : QStringLiteral("/???");
    if (!e.cDescription.isEmpty())
        c += QStringLiteral("  ") + e.cDescription;
    if (!e.cFileName.isEmpty())
        c += QStringLiteral(": ") + e.cFileName;
    else if (!e.cOperation.isEmpty())
        c += QStringLiteral(": ") + e.cOperation;
    return c;
}

QStringList GETDIRS(const QString& cDir)
{
    QStringList aOut;
    const QDir oDir(cDir);
    const QStringList aSub = oDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& c : aSub) {
        if (c.startsWith(QLatin1Char('.')))
            continue;
        const QString cFull = oDir.filePath(c);
        aOut << cFull;
        aOut << GETDIRS(cFull);
    }
    return aOut;
}

// ---------------------------------------------------------------- template rows

QList<TActualizacion> LeeActualizaciones(TMyDataSource& oDs)
{
    QList<TActualizacion> aRows;
    // Ascending order, whatever order the rows were written in: each
    // version's statements may rely on the ones before it.
    const vsql::Dataset ds =
        oDs.query(QStringLiteral("SELECT Version, Sustituir, SQL FROM Actualizaciones ORDER BY Version"));
    for (int i = 0; i < ds.rowCount(); ++i)
        aRows << TActualizacion{ds.value(i, 0).toInt(), ds.value(i, 1).toString(), ds.value(i, 2).toString()};
    return aRows;
}

bool VersionActualizaciones(const QString& cPath, const QString& cKey, int& nVersion, QString* pError)
{
    nVersion = 0;
    TMyDataSource oDs;
    if (!conecta(oDs, cPath, cKey, TemplateDb::DbVersion)) {
        if (pError)
            *pError = oDs.lastError();
        return false;
    }
    try {
        nVersion = oDs.scalar(QStringLiteral("SELECT MAX(Version) FROM Actualizaciones")).toInt();
    } catch (const vsql::SqlError& e) {
        if (pError)
            *pError = e.message();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- TActualizador

TActualizador::TEntorno TActualizador::DeServicios(TContaServicios& oSrv)
{
    TEntorno o;
    o.cDataDir = oSrv.cDataDir();
    o.cKey = DbKey::value();
    o.nDbVersion = TemplateDb::DbVersion;
    o.bDesconectar = [&oSrv] { oSrv.DesConectar(); };
    o.bConectar = [&oSrv] { oSrv.Conectar(); };
    return o;
}

QString TActualizador::cBakDir() const
{
    return m_o.cDataDir + QStringLiteral("BAK_") + m_o.dHoy.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('/');
}

void TActualizador::estado(const QString& c)
{
    cEstado = c;
    if (OnProgreso)
        OnProgreso();
}

bool TActualizador::PROCESA(const QList<TActualizacion>& aActualizaciones, const TEmpresaAct& oEmpresa, QString& cMsg)
{
    const QString cPath = m_o.cDataDir + oEmpresa.cFichero;
    const QString cBak = cBakDir() + oEmpresa.cFichero;
    if (!QDir().mkpath(cBakDir()) || !copiaSobre(cPath, cBak)) {
        cMsg = QStringLiteral("Error al hacer copia de seguridad de ") + oEmpresa.cFichero;
        return false;
    }
    TMyDataSource oDs;
    if (!conecta(oDs, cPath, m_o.cKey, m_o.nDbVersion)) {
        cMsg = QStringLiteral("Error al conectar con ") + oEmpresa.cFichero;
        return false;
    }
    vsql::Database& oDb = oDs;  // update statements run as written, without placeholders
    int nActual = 0;
    try {
        nActual = oDs.scalar(QStringLiteral("SELECT Version FROM Config")).toInt();
    } catch (const vsql::SqlError&) {
        cMsg = QStringLiteral("Error al abrir tabla de configuración en ") + oEmpresa.cFichero;
        return false;
    }
    int nUltima = nActual;
    try {
        AdjuntaCifrada(oDb, m_o.cDataDir + QStringLiteral("Defecto.db"), QStringLiteral("DEF"), m_o.cKey);
        oDb.run(QStringLiteral("BEGIN"));
    } catch (const vsql::SqlError& e) {
        cMsg = QStringLiteral("Error al conectar con Defecto.db (") + e.message() + QLatin1Char(')');
        oDb.tryRun(QStringLiteral("DETACH DATABASE DEF"));
        return false;
    }
    auto aborta = [&](const QString& cTexto) {
        cMsg = cTexto;
        VLMMSGALERT(cTexto);
        oDs.Rollback();
        oDb.tryRun(QStringLiteral("DETACH DATABASE DEF"));
        oDs.Disconnect();
        return false;
    };
    auto textoError = [] { return SQLITEMYERRORMESSAGE(TError::fromCurrentException()); };

    for (const TActualizacion& oAct : aActualizaciones) {
        if (oAct.nVersion <= nActual)
            continue;
        nUltima = qMax(nUltima, oAct.nVersion);
        for (const QString& cLinea : oAct.cSustituir.split(QRegularExpression(QStringLiteral("\r?\n")))) {
            const QString cTabla = cLinea.trimmed();
            if (cTabla.isEmpty())
                continue;
            try {
                auto textos = [&](const char* cTipo) {
                    QStringList a;
                    const vsql::Dataset ds = oDs.query(
                        QStringLiteral("SELECT sql FROM DEF.sqlite_master WHERE type = ? AND upper(tbl_name) = ?"),
                        {QString::fromLatin1(cTipo), cTabla.toUpper()});
                    for (int i = 0; i < ds.rowCount(); ++i)
                        if (!ds.value(i, 0).toString().trimmed().isEmpty())
                            a << ds.value(i, 0).toString();
                    return a;
                };
                const QStringList aCreate = textos("table");
                if (aCreate.isEmpty())
                    throw vsql::SqlError(QStringLiteral("no existe la tabla en la plantilla"));
                oDb.run(QStringLiteral("DROP TABLE IF EXISTS MAIN.") + quoteIdent(cTabla));
                oDb.execScript(aCreate.first());
                for (const QString& c : textos("index"))
                    oDb.execScript(c);
                for (const QString& c : textos("trigger"))
                    oDb.execScript(c);
                if (oDb.scalar(QStringLiteral("SELECT Count(*) FROM DEF.") + quoteIdent(cTabla)).toLongLong() > 0)
                    oDb.run(QStringLiteral("INSERT INTO MAIN.") + quoteIdent(cTabla) + QStringLiteral(" SELECT * FROM DEF.")
                            + quoteIdent(cTabla));
            } catch (...) {
                return aborta(QStringLiteral("Error al intentar sustituir la tabla ") + cTabla + QStringLiteral(" en empresa ")
                              + cPath + kCrLf + QLatin1Char('(') + textoError() + QLatin1Char(')'));
            }
        }
        for (const QString& cSentencia : SQLITESTATEMENTS(oAct.cSql)) {
            if (cSentencia.trimmed().isEmpty())
                continue;
            try {
                oDb.execScript(cSentencia);
            } catch (const vsql::SqlError& e) {
                // Adding a column a second time does no harm.
                if (e.message().contains(QStringLiteral("duplicate column name"), Qt::CaseInsensitive))
                    continue;
                QString cUna = cSentencia;
                cUna.replace(kCrLf, QStringLiteral(" "));
                return aborta(QStringLiteral("Error al intentar ejecutar la sentencia ") + cUna.trimmed()
                              + QStringLiteral(" en empresa ") + cPath + kCrLf + QLatin1Char('(') + textoError()
                              + QLatin1Char(')'));
            }
        }
    }
    try {
        oDb.run(QStringLiteral("UPDATE Config SET Version = ?"), {nUltima});
        oDb.run(QStringLiteral("COMMIT"));
    } catch (...) {
        return aborta(QStringLiteral("Error al intentar ejecutar la sentencia COMMIT en empresa ") + cPath + kCrLf
                      + QLatin1Char('(') + textoError() + QLatin1Char(')'));
    }
    oDb.tryRun(QStringLiteral("DETACH DATABASE DEF"));
    oDs.Disconnect();
    return true;
}

bool TActualizador::ControlEmpresas()
{
    estado(QStringLiteral("Procesando, espere por favor ..."));
    QList<TEmpresaAct> aRows;
    bool lOk = true;
    for (const QString& cFichero : ficherosEmpresa(m_o.cDataDir)) {
        TMyDataSource oDs;
        if (!conecta(oDs, m_o.cDataDir + cFichero, m_o.cKey, m_o.nDbVersion)) {
            cError = QStringLiteral("Error al conectar con ") + cFichero;
            lOk = false;
            break;
        }
        QVariantList aRow;
        try {
            aRow = oDs.queryRow(QStringLiteral("SELECT Version, Nombre FROM Config"));
        } catch (const vsql::SqlError&) {
        }
        if (aRow.isEmpty()) {
            cError = QStringLiteral("Error al abrir tabla de configuración en ") + cFichero;
            lOk = false;
            break;
        }
        if (aRow.value(0).toInt() < m_o.nDbVersion)
            aRows << TEmpresaAct{cFichero, aRow.value(1).toString(), 1};
    }
    if (lOk)
        aEmpresas = aRows;
    else
        aEmpresas.clear();
    if (!lOk)
        estado(cError + QStringLiteral(". Imposible continuar."));
    else if (aEmpresas.isEmpty())
        estado(QStringLiteral("No es necesario actualizar ninguna empresa. Puede continuar."));
    else
        estado(QStringLiteral("Empresas actualizables. Puede continuar."));
    return lOk;
}

bool TActualizador::plantillaValida(QList<TActualizacion>* aRows)
{
    TMyDataSource oDs;
    if (!conecta(oDs, m_o.cDataDir + QStringLiteral("Defecto.db"), m_o.cKey, m_o.nDbVersion)) {
        cError = QStringLiteral("Error al conectar con Defecto.db");
        return false;
    }
    QList<TActualizacion> a;
    try {
        a = LeeActualizaciones(oDs);
    } catch (const vsql::SqlError&) {
        cError = QStringLiteral("Error al conectar con Defecto.db");
        return false;
    }
    // The newest version is the highest one, whatever row came last.
    int nMax = 0;
    for (const TActualizacion& o : a)
        nMax = qMax(nMax, o.nVersion);
    if (nMax != m_o.nDbVersion) {
        cError = QStringLiteral("No coinciden la versión de BD de Tabulon con la de su actualizador. Imposible continuar.");
        VLMMSGSTOP(cError);
        return false;
    }
    if (aRows)
        *aRows = a;
    return true;
}

void TActualizador::reemplazaGeneral()
{
    const QString cGeneral = m_o.cDataDir + QStringLiteral("General.db");
    const QString cDefecto = m_o.cDataDir + QStringLiteral("Defecto.db");
    // The user's defaults live in the master: without its backup it is not replaced.
    if (QFileInfo::exists(cGeneral)
        && (!QDir().mkpath(cBakDir()) || !copiaSobre(cGeneral, cBakDir() + QStringLiteral("General.db")))) {
        VLMMSGALERT(QStringLiteral("No se pudo realizar copia de respaldo del fichero General.db"));
        return;
    }
    // The template takes the master's place in one step: there is never a
    // moment without a master.
    bool lOk = false;
    for (int i = 0; i < 5 && !lOk; ++i) {
        if (i > 0)
            QThread::msleep(100);
        std::error_code e;
        std::filesystem::rename(QFile::encodeName(cDefecto).toStdString(), QFile::encodeName(cGeneral).toStdString(), e);
        lOk = !e;
    }
    if (!lOk)
        VLMMSGALERT(QStringLiteral("No se pudo renombrar el fichero Default.db como General.db. Hágalo manualmente."));
}

bool TActualizador::ActualizaEmpresas()
{
    estado(QStringLiteral("Procesando ..."));
    cError.clear();
    nEmpresas = 0;
    lWorking = true;
    QList<TActualizacion> aRows;
    if (!plantillaValida(&aRows)) {
        lWorking = false;
        estado(QStringLiteral("Proceso terminado con errores."));
        return false;
    }
    // The companies' files must be free while they are rewritten.
    if (m_o.bDesconectar)
        m_o.bDesconectar();
    bool lTodas = true;
    for (TEmpresaAct& oEmp : aEmpresas) {
        estado(QStringLiteral("Procesando ") + oEmp.cNombre + QStringLiteral(" ..."));
        QString cMsg;
        if (PROCESA(aRows, oEmp, cMsg)) {
            oEmp.nEstado = 2;
            ++nEmpresas;
        } else {
            oEmp.nEstado = 3;
            cError += cMsg + kCrLf;
            lTodas = false;
        }
        if (OnProgreso)
            OnProgreso();
    }
    if (lTodas)
        reemplazaGeneral();
    if (m_o.bConectar)
        m_o.bConectar();
    lWorking = false;
    estado(QStringLiteral("Proceso terminado") + (lTodas ? QStringLiteral(" con éxito.") : QStringLiteral(" con errores.")));
    return lTodas;
}

bool TActualizador::ActualizaGeneral()
{
    // A template that cannot be read, or is of another version, never
    // replaces the master.
    if (!plantillaValida(nullptr))
        return false;
    if (m_o.bDesconectar)
        m_o.bDesconectar();
    reemplazaGeneral();
    if (m_o.bConectar)
        m_o.bConectar();
    return true;
}

// ---------------------------------------------------------------- the check

TAsistenteActualiza& AsistenteActualiza()
{
    static TAsistenteActualiza b;
    return b;
}

bool ACTUALIZA(TContaServicios& oSrv, QString& cMsg)
{
    TAsistenteActualiza& b = AsistenteActualiza();
    if (!b)
        return false;
    return b(oSrv, cMsg);
}

QString ActualizacionInterrumpida()
{
    return QStringLiteral("Proceso interrumpido por el usuario");
}

bool CHECKACTUALIZA(TContaServicios& oSrv, QString& cMsg, bool lForzado)
{
    cMsg = ActualizacionInterrumpida();
    if (oSrv.lUseAppData()) {
        const QString cProg = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        if (!MICROSOFTSTOREINIT(cProg, oSrv.cRootDir(), {}, cMsg))
            return false;
    }
    const QString cDefecto = oSrv.cDataDir() + QStringLiteral("Defecto.db");
    const QString cGeneral = oSrv.cDataDir() + QStringLiteral("General.db");
    const bool lDefecto = QFileInfo::exists(cDefecto);
    const bool lGeneral = QFileInfo::exists(cGeneral);
    if (lDefecto && !lGeneral) {
        oSrv.DesConectar();
        const bool lOk = QFile::copy(cDefecto, cGeneral);
        if (lOk)
            QFile::remove(cDefecto);
        else
            cMsg = QStringLiteral("No se pudo copiar Defecto.db sobre General.db");
        oSrv.Conectar();
        return lOk;
    }
    if (lDefecto && lGeneral && !lForzado) {
        oSrv.DesConectar();
        int nDefecto = 0, nGeneral = 0;
        const bool lLeeDefecto = VersionActualizaciones(cDefecto, DbKey::value(), nDefecto);
        const bool lLeeGeneral = VersionActualizaciones(cGeneral, DbKey::value(), nGeneral);
        if (!lLeeDefecto) {
            // An unreadable template must never take the master's place.
            oSrv.Conectar();
            cMsg = QStringLiteral("Error al conectar con Defecto.db");
            return false;
        }
        if (lLeeGeneral && nDefecto <= nGeneral) {
            const bool lOk = copiaSobre(cDefecto, cGeneral);
            if (lOk)
                QFile::remove(cDefecto);
            else
                cMsg = QStringLiteral("No se pudo copiar Defecto.db sobre General.db");
            oSrv.Conectar();
            VLMMSGINFO(QStringLiteral("Las versiones de las bases de datos no han cambiado. No hace falta ninguna "
                                      "actualización de las mismas."));
            return lOk;
        }
        // An unreadable master goes on to the wizard, which checks the
        // template itself and backs the master up before replacing it.
        oSrv.Conectar();
    }
    if (lDefecto && lGeneral)
        return ACTUALIZA(oSrv, cMsg);
    if (!lGeneral) {
        cMsg = QStringLiteral("No se encontró \\Data\\General.db. Imposible continuar.");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- first run

bool MICROSOFTSTOREINIT(const QString& cProgramDir, const QString& cRootDir, const QStringList& aDirsAntiguos,
                        QString& cMsg)
{
    const QString cRoot = QDir::cleanPath(cRootDir) + QLatin1Char('/');
    const QString cProg = QDir::cleanPath(cProgramDir) + QLatin1Char('/');
    const QString cSource = cProg + QStringLiteral("Data/Defecto.db");
    const QString cDataDir = cRoot + QStringLiteral("Data/");
    const QString cMaster = cDataDir + QStringLiteral("General.db");
    const bool lNuevo = !QFileInfo::exists(cMaster);
    if (lNuevo) {
        for (const QString& cDir : {cRoot, cRoot + QStringLiteral("Data"), cRoot + QStringLiteral("Procesos")}) {
            if (!QDir().mkpath(cDir)) {
                cMsg = QStringLiteral("No se pudo crear directorio de datos: ") + cDir;
                return false;
            }
        }
    }
    if (lNuevo || QFileInfo(cSource).lastModified() > QFileInfo(cMaster).lastModified()) {
        if (!copiaSobre(cSource, cMaster)) {
            cMsg = QStringLiteral("No se pudo copiar el achivo General.db en el directorio de datos");
            return false;
        }
        // The sample company the user may already have worked on is never replaced.
        QFile::copy(cProg + QStringLiteral("Data/Empresa de Prueba.db"), cDataDir + QStringLiteral("Empresa de Prueba.db"));
        const QString cProcesos = cProg + QStringLiteral("Procesos");
        for (const QString& cSub : GETDIRS(cProcesos)) {
            const QString cRel = QDir(cProcesos).relativeFilePath(cSub);
            const QString cDest = cRoot + QStringLiteral("Procesos/") + cRel;
            if (!QDir().mkpath(cDest)) {
                cMsg = QStringLiteral("No se pudo crear directorio: ") + cDest;
                return false;
            }
            for (const QString& cFile : QDir(cSub).entryList(QDir::Files))
                QFile::copy(QDir(cSub).filePath(cFile), QDir(cDest).filePath(cFile));
        }
        for (const QString& cOld : aDirsAntiguos)
            for (const QString& cFile : QDir(cOld).entryList({QStringLiteral("*.db")}, QDir::Files))
                if (!QFileInfo::exists(cDataDir + cFile))
                    QFile::copy(QDir(cOld).filePath(cFile), cDataDir + cFile);
    }
    return true;
}
