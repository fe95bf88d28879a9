#include "platform/error/VelmarError.h"
#include "platform/fichero/Ficheros.h"
#include "platform/ui/VlmMsg.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSalir = QStringLiteral("&Salir");
const QString kReintentar = QStringLiteral("&Reintentar");
const QString kIgnorar = QStringLiteral("&Ignorar");

struct TErrorSettings {
    TErrorWindow bWindow;
    std::function<QString()> bRoot;
    QString cVersion;
    QString cBuild;
    std::function<void(int)> bExit;
    int nExitCode = 0;
    bool lNetErr = false;
    QString cLastLog;
};

TErrorSettings& settings()
{
    static TErrorSettings o;
    return o;
}

void endProgram(int nCode)
{
    if (settings().bExit) {
        settings().bExit(nCode);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(nCode);
}

QString label(const QString& cLabel, const QString& cValue)
{
    return cLabel.rightJustified(16) + QStringLiteral(": ") + cValue;
}

QString centred(const QString& cText, QChar cFill)
{
    const int nPad = qMax(0, 79 - static_cast<int>(cText.size()));
    const int nLeft = nPad / 2;
    return QString(nLeft, cFill) + cText + QString(nPad - nLeft, cFill);
}

QString nilObjectNote(const TError& e)
{
    if (e.cSubSystem == QLatin1String("BASE") && e.nSubCode == 1004 && e.aArgs
        && (e.aArgs->isEmpty() || !e.aArgs->first().isValid() || e.aArgs->first().isNull()))
        return QStringLiteral("   *** El objeto es NIL o no existe ***");
    return {};
}

// The levels the log and the message describe: the MV_BREAK trace when the
// cargo holds one, else the stack caught with the error, nLevel levels out.
QList<TTraceLevel> levelsOf(const TError& e, int nLevel)
{
    if (e.hasBreakTrace())
        return e.breakTrace();
    return e.aStack.mid(qMax(0, nLevel));
}

QString freeMemory()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> aLines = f.readAll().split('\n');
        for (const QByteArray& b : aLines)
            if (b.startsWith("MemAvailable:"))
                return QString::fromLatin1(b.mid(13)).simplified();
    }
    return QStringLiteral("0");
}

QString osUserName()
{
    QString c = qEnvironmentVariable("USER");
    if (c.isEmpty())
        c = qEnvironmentVariable("LOGNAME");
    return c;
}

QString rootFolder()
{
    QString cRoot = settings().bRoot ? settings().bRoot() : QString();
    if (cRoot.isEmpty())
        cRoot = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (!cRoot.endsWith(QLatin1Char('/')))
        cRoot += QLatin1Char('/');
    return cRoot;
}

} // namespace

QString velmarErrorMessage(const TError& e, int nLevel)
{
    const QList<TTraceLevel> aLevels = levelsOf(e, nLevel);
    const TTraceLevel oWhere = aLevels.isEmpty() ? TTraceLevel{QStringLiteral("???"), 0} : aLevels.first();
    QString c = oWhere.cRoutine + QLatin1Char('(') + QString::number(oWhere.nLine) + QStringLiteral(") ") + kCrLf;
    c += ERRORMESSAGE(e) + kCrLf;
    c += QStringLiteral("Argumentos: (") + errorArgumentList(e) + QLatin1Char(')');
    if (e.nOsCode != 0)
        c += kCrLf + QStringLiteral("(DOS Error ") + QString::number(e.nOsCode) + QLatin1Char(')');
    return c;
}

QString errorLogText(const TError& e, int nLevel)
{
    const QDateTime dNow = QDateTime::currentDateTime();
    QStringList a;
    a << centred(QStringLiteral(" Registro de errores "), QLatin1Char('*')) << QString();
    a << label(QStringLiteral("Exe"), QCoreApplication::instance()
                                          ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                          : QString());
    a << label(QStringLiteral("Version"),
               settings().cVersion.isEmpty() ? QCoreApplication::applicationVersion() : settings().cVersion);
    if (!settings().cBuild.isEmpty())
        a << label(QStringLiteral("Build"), settings().cBuild);
    a << label(QStringLiteral("User name"), osUserName());
    a << label(QStringLiteral("Computer name"), QSysInfo::machineHostName());
    a << label(QStringLiteral("Fecha"), dNow.date().toString(QStringLiteral("dd-MM-yyyy")));
    a << label(QStringLiteral("Hora"), dNow.time().toString(QStringLiteral("hh:mm:ss")));
    a << label(QStringLiteral("Memoria libre"), freeMemory());
    a << label(QStringLiteral("Area actual"), QStringLiteral("0")) << QString();

    a << centred(QStringLiteral(" Información del compilador "), QLatin1Char('-')) << QString();
    a << label(QStringLiteral("Framework"), QStringLiteral("Qt ") + QString::fromLatin1(qVersion()));
#ifdef __GLIBCXX__
    a << label(QStringLiteral("Runtime"), QStringLiteral("libstdc++ ") + QString::number(__GLIBCXX__));
#else
    a << label(QStringLiteral("Runtime"), QStringLiteral("C++ ") + QString::number(__cplusplus));
#endif
#ifdef __VERSION__
    a << label(QStringLiteral("Compilador"), QStringLiteral("GCC ") + QString::fromLatin1(__VERSION__));
#else
    a << label(QStringLiteral("Compilador"), QString());
#endif
    a << label(QStringLiteral("Sistema"), QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType()
                                               + QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')'));
    a << QString();

    a << centred(QStringLiteral(" Información detallada del error "), QLatin1Char('-')) << QString();
    a << label(QStringLiteral("Subsistema"), e.cSubSystem);
    a << label(QStringLiteral("Código de error"), e.nSubCode ? QString::number(*e.nSubCode) : QString());
    a << label(QStringLiteral("Estado"), e.lCanDefault ? QStringLiteral(".T.") : QStringLiteral(".F."));
    a << label(QStringLiteral("Descripción"), e.cDescription + nilObjectNote(e));
    a << label(QStringLiteral("Operación"), e.cOperation);
    a << label(QStringLiteral("Argumentos"), errorArgumentList(e));
    a << label(QStringLiteral("Fichero"), e.cFileName);
    a << label(QStringLiteral("Código error SO"), QString::number(e.nOsCode));
    a << QString() << QStringLiteral("Pila de llamadas:");
    for (const TTraceLevel& o : levelsOf(e, nLevel)) {
        if (o.cRoutine.isEmpty())
            break;
        a << QStringLiteral("  ") + o.cRoutine + QStringLiteral(" (") + QString::number(o.nLine) + QLatin1Char(')');
    }
    a << QString();
    // The program keeps no dBase work areas open, so no work-area section follows.
    return a.join(kCrLf) + kCrLf;
}

QString errorLogPath()
{
    return rootFolder() + QStringLiteral("Error.log");
}

bool LOGERROR(const TError& oError, int nLevel)
{
    settings().nExitCode = 1;
    const QString cText = errorLogText(oError, nLevel);
    settings().cLastLog = cText;
    ficheros::EscribeEntero(errorLogPath(), cText.toUtf8());
    return false;
}

QString lastErrorLogText()
{
    return settings().cLastLog;
}

int SHOWERROR(const QString& cMessage, const QStringList& aOptions)
{
    const QStringList aShown = aOptions.isEmpty() ? QStringList{kSalir} : aOptions;
    int n = 0;
    if (settings().bWindow) {
        n = settings().bWindow(cMessage, aShown, settings().cLastLog);
    } else {
        QList<int> aResults;
        for (int i = 1; i <= aShown.size(); ++i)
            aResults << i;
        n = VLMMSGBOX(cMessage, QStringLiteral("Error"), aShown, aResults, 1, QStringLiteral("error"));
    }
    return (n >= 1 && n <= aShown.size()) ? n : 1;
}

TErrorVerdict VELMARERROR(const TError& e, int nLevel, bool lShow)
{
    if (e.nGenCode == EG_ZERODIV)
        return TErrorVerdict::Zero;
    if ((e.nGenCode == EG_OPEN && e.nOsCode == 32 && e.lCanDefault) || (e.nGenCode == EG_APPENDLOCK && e.lCanDefault)) {
        settings().lNetErr = true;
        return TErrorVerdict::Default;
    }
    try {
        const QString cMessage = velmarErrorMessage(e, nLevel);
        QStringList aOptions{kSalir};
        if (e.lCanRetry)
            aOptions << kReintentar;
        if (e.lCanDefault)
            aOptions << kIgnorar;
        LOGERROR(e, nLevel);
        if (lShow) {
            const QString cChosen = aOptions.value(SHOWERROR(cMessage, aOptions) - 1);
            if (cChosen == kReintentar)
                return TErrorVerdict::Retry;
            if (cChosen == kIgnorar)
                return TErrorVerdict::Default;
        }
    } catch (...) {
        // An error while reporting an error: say so and stop, logging nothing more.
        const TError oInner = TError::fromCurrentException();
        const QList<TTraceLevel> aTrace = oInner.aStack;
        VLMMSGINFO(QStringLiteral("%1 en módulo ERRORSYS, línea: %2")
                       .arg(ERRORMESSAGE(oInner))
                       .arg(aTrace.isEmpty() ? __LINE__ : aTrace.first().nLine),
                   QStringLiteral("Error"));
        endProgram(1);
        return TErrorVerdict::Default;
    }
    throw TErrorBreak(e, true);
}

void setErrorWindow(TErrorWindow bWindow)
{
    settings().bWindow = std::move(bWindow);
}

void setErrorLogRootProvider(std::function<QString()> bRoot)
{
    settings().bRoot = std::move(bRoot);
}

void setErrorLogProgramInfo(const QString& cVersion, const QString& cBuild)
{
    settings().cVersion = cVersion;
    settings().cBuild = cBuild;
}

void setErrorExit(std::function<void(int)> bExit)
{
    settings().bExit = std::move(bExit);
}

int errorExitCode()
{
    return settings().nExitCode;
}

void resetErrorExitCode()
{
    settings().nExitCode = 0;
}

bool netErr()
{
    return settings().lNetErr;
}

void setNetErr(bool l)
{
    settings().lNetErr = l;
}

bool velmarTopLevel(std::exception_ptr p)
{
    if (!p)
        return true;
    TError e;
    try {
        std::rethrow_exception(p);
    } catch (const TErrorBreak& b) {
        if (b.handled()) {
            // Already logged and shown; the user chose to leave.
            endProgram(errorExitCode() ? errorExitCode() : 1);
            return false;
        }
        e = b.error();
    } catch (...) {
        e = TError::fromCurrentException();
    }
    try {
        VELMARERROR(e);
        return true;
    } catch (...) {
        endProgram(errorExitCode() ? errorExitCode() : 1);
        return false;
    }
}

void installVelmarErrorHandler()
{
    std::set_terminate([] {
        if (std::exception_ptr p = std::current_exception())
            velmarTopLevel(p);
        std::fflush(nullptr);
        std::_Exit(errorExitCode() ? errorExitCode() : 1);
    });
}
