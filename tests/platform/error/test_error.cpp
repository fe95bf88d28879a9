/*
 * Checks the error subsystem: the helper SafeDivide, routine names taken from function signatures,
 * the long and short error texts, and what happens to a TError once raised. ErrorTest points the
 * log folder at a temporary directory, records requested exits in aExits instead of ending the
 * process, and clears the window hook and the exit code, undoing its hooks in TearDown. Guarded
 * errors (VlmGuard) reach their recovery function carrying a call trace built from VLM_TRACE marks
 * and leave no log or window. Unguarded ones go through VELMARERROR, which writes Error.log, shows
 * a window through the recording presenter and turns the chosen option into a TErrorVerdict or an
 * exit. A death test checks that an uncaught exception is logged and ends the program with code 1.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>
#include "platform/error/VelmarError.h"
#include "platform/error/VlmError.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/ui/VlmMsg.h"

namespace {

// Ends of the program are recorded instead of taken.
struct TExitCalled {
    int nCode;
};

struct ErrorTest : ::testing::Test {
    QTemporaryDir oRoot;
    QList<int> aExits;
    void SetUp() override
    {
        // Each test starts with a cleared exit code and network flag, so state from an earlier
        // test does not carry over.
        resetErrorExitCode();
        setNetErr(false);
        setErrorWindow({});
        // The provider's result ends in a slash, so Error.log is created directly inside the
        // temporary folder, where logPath looks.
        setErrorLogRootProvider([this] { return oRoot.path() + QLatin1Char('/'); });
        // Exit requests are appended to aExits, so a test can check the code without the process
        // ending.
        setErrorExit([this](int n) { aExits << n; });
    }
    void TearDown() override
    {
        // Empty functions drop the hooks that capture this fixture's members before the fixture is
        // destroyed.
        setErrorLogRootProvider({});
        setErrorExit({});
        setErrorWindow({});
        resetErrorExitCode();
    }
    QString logPath() const { return oRoot.filePath(QStringLiteral("Error.log")); }
    QString readLog() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// A database failure two routines deep, the way the books fail.
void failingInsert()
{
    // VLM_TRACE marks this routine, so the break's trace lists failingInsert below outerWork.
    VLM_TRACE;
    vsql::Database oDb;
    oDb.open(QStringLiteral(":memory:"), QString(), vsql::Database::Create);
    oDb.run(QStringLiteral("CREATE TABLE t (a INTEGER NOT NULL)"));
    // Inserting NULL into a NOT NULL column makes SQLite fail, and the error arrives with the
    // subsystem SQLITE.
    oDb.run(QStringLiteral("INSERT INTO t VALUES (NULL)"));
}

void outerWork()
{
    VLM_TRACE;
    failingInsert();
}

TError argumentError()
{
    // Sets every field that the log and the message show, with one argument of each kind (number,
    // text, logical, null) to check how each is rendered.
    TError e;
    e.nGenCode = EG_OPEN;
    e.cSubSystem = QStringLiteral("BASE");
    e.nSubCode = 2009;
    e.cDescription = QStringLiteral("Error de apertura");
    e.cFileName = QStringLiteral("C:\\datos\\cuentas.dbf");
    e.nOsCode = 2;
    e.aArgs = QVariantList{5, QStringLiteral("abc"), true, QVariant()};
    e.lCanDefault = true;
    return e;
}

} // namespace

TEST(SafeDivide, ZeroDivisorGivesZero)
{
    struct Case { double a, b, r; };
    // Any zero divisor, negative zero included, gives 0 rather than an infinity or NaN.
    for (const Case& c : {Case{10, 4, 2.5}, Case{-7, 2, -3.5}, Case{5, 0, 0}, Case{0, 0, 0}, Case{-3, -0.0, 0}})
        EXPECT_DOUBLE_EQ(SafeDivide(c.a, c.b), c.r) << c.a << "/" << c.b;
}

TEST(ErrorTrace, RoutineNamesFromSignatures)
{
    struct Case { const char* cSig; const char* cName; };
    // Return types, parameters, qualifiers and "static" are removed; a lambda becomes "<lambda>"
    // after its enclosing routine, and the routine's own template arguments are kept.
    for (const Case& c : {Case{"void outerWork()", "outerWork"},
                          Case{"bool TContaServicios::EnTransaccion(const QString&, bool, const std::function<void(TMyDataSource&)>&)",
                               "TContaServicios::EnTransaccion"},
                          Case{"std::function<void()> TFoo::bar(int) const", "TFoo::bar"},
                          Case{"TContaServicios::EnTransaccion(const QString&, bool)::<lambda()>",
                               "TContaServicios::EnTransaccion::<lambda>"},
                          Case{"static QList<int> TBar::baz<QString>(QList<QString>)", "TBar::baz<QString>"}})
        EXPECT_EQ(traceRoutineName(c.cSig), QString::fromLatin1(c.cName)) << c.cSig;
}

TEST(ErrorTexts, MessageAndShortInfo)
{
    struct Case { TError e; const char* cLong; const char* cShort; };
    TError a;
    a.cSubSystem = QStringLiteral("SQLITE");
    a.nSubCode = 19;
    a.cDescription = QStringLiteral("NOT NULL constraint failed: t.a");
    TError b;  // a warning with nothing but a description
    b.nSeverity = ES_WARNING;
    b.cDescription = QStringLiteral("Aviso");
    TError c;  // no such method on a NIL object
    c.cSubSystem = QStringLiteral("BASE");
    c.nSubCode = 1004;
    c.cDescription = QStringLiteral("No exported method");
    c.cOperation = QStringLiteral("GETVALUE");
    c.aArgs = QVariantList{QVariant()};
    TError d = c;  // the same on an object that exists
    d.aArgs = QVariantList{QStringLiteral("x")};
    TError f;  // file name wins over operation; no text description
    f.cSubSystem = QStringLiteral("DBFCDX");
    f.nSubCode = 1001;
    f.cFileName = QStringLiteral("a.dbf");
    f.cOperation = QStringLiteral("OPEN");
    for (const Case& k : {Case{a, "Error SQLITE/19  NOT NULL constraint failed: t.a", "Error SQLITE/19  NOT NULL constraint failed: t.a"},
                          Case{b, "Warning ???" "/???  Aviso", "Aviso ???" "/???  Aviso"},
                          Case{c, "Error BASE/1004  No exported method: GETVALUE   *** El objeto es NIL o no existe ***",
                               "Error BASE/1004  No exported method: GETVALUE"},
                          Case{d, "Error BASE/1004  No exported method: GETVALUE", "Error BASE/1004  No exported method: GETVALUE"},
                          Case{f, "Error DBFCDX/1001: a.dbf", "Error DBFCDX/1001: a.dbf"}}) {
        EXPECT_EQ(ERRORMESSAGE(k.e), QString::fromUtf8(k.cLong));
        EXPECT_EQ(ERRORSHORTINFO(k.e), QString::fromUtf8(k.cShort));
    }
}

TEST_F(ErrorTest, GuardedErrorReachesRecoveryWithTraceAndLogsNothing)
{
    // The recording presenter collects each window that would be shown, so an empty aShown means
    // none was.
    TScopedRecordingPresenter oRec;
    TError oGot;
    int nCalls = 0;
    // VlmGuard returns false once the recovery function has run, and it runs exactly once.
    const bool lOk = VlmGuard([] { outerWork(); }, [&](const TError& e) {
        oGot = e;
        ++nCalls;
    });
    EXPECT_FALSE(lOk);
    EXPECT_EQ(nCalls, 1);
    EXPECT_EQ(oGot.cSubSystem, QStringLiteral("SQLITE"));
    EXPECT_TRUE(oGot.cDescription.contains(QStringLiteral("NOT NULL")));
    ASSERT_TRUE(oGot.hasBreakTrace());
    const QList<TTraceLevel> aTrace = oGot.breakTrace();
    // The trace lists the innermost routine first.
    ASSERT_GE(aTrace.size(), 2);
    EXPECT_EQ(aTrace.at(0).cRoutine, QStringLiteral("failingInsert"));
    EXPECT_EQ(aTrace.at(1).cRoutine, QStringLiteral("outerWork"));
    // A depth of 0 shows the guard removed its own mark after the break.
    EXPECT_EQ(vlmGuardDepth(), 0);
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_TRUE(oRec->aShown.isEmpty());
    EXPECT_TRUE(aExits.isEmpty());
}

TEST_F(ErrorTest, RaisedBreakCarriesTheExactLine)
{
    TError oGot;
    int nLine = 0;
    VlmGuard([&] {
        VLM_TRACE;
        TError e;
        e.cSubSystem = QStringLiteral("BASE");
        e.nSubCode = 1;
        // __LINE__ + 1 is the line of VlmRaise, which the first trace level must carry.
        nLine = __LINE__ + 1;
        VlmRaise(e);
    }, [&](const TError& e) { oGot = e; });
    const QList<TTraceLevel> aTrace = oGot.breakTrace();
    ASSERT_FALSE(aTrace.isEmpty());
    EXPECT_EQ(aTrace.first().nLine, nLine);
    EXPECT_TRUE(aTrace.first().cRoutine.contains(QStringLiteral("<lambda>")));
    // uCargo holds a list whose first entry is a fixed heading string.
    EXPECT_EQ(oGot.uCargo.toList().first().toString(), QStringLiteral("Morven: Error stack trace."));
}

TEST_F(ErrorTest, DivisionByZeroYieldsZeroUnderBothHandlers)
{
    TScopedRecordingPresenter oRec;
    TError e;
    e.nGenCode = EG_ZERODIV;
    e.cSubSystem = QStringLiteral("BASE");
    e.nSubCode = 1340;
    double nInGuard = -1;
    // Under a guard MV_BREAK of a zero division returns 0, and the guard reports success because
    // no recovery runs.
    EXPECT_TRUE(VlmGuard([&] { nInGuard = MV_BREAK(e); }, {}));
    EXPECT_EQ(nInGuard, 0.0);
    // Without a guard, both entry points return Zero without logging or showing anything.
    EXPECT_EQ(VlmRaise(e), TErrorVerdict::Zero);
    EXPECT_EQ(VELMARERROR(e), TErrorVerdict::Zero);
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

TEST_F(ErrorTest, UnguardedErrorLogLayoutAndMessage)
{
    TScopedRecordingPresenter oRec;
    oRec->answer(2);  // "&Ignorar"
    TError e = argumentError();
    int nLine = 0;
    auto raise = [&] {
        VLM_TRACE;
        nLine = __LINE__ + 1;
        return VlmRaise(e);
    };
    // Answer 2 picks &Ignorar, giving Default and no exit, yet errorExitCode is still set to 1.
    EXPECT_EQ(raise(), TErrorVerdict::Default);
    EXPECT_TRUE(aExits.isEmpty());
    EXPECT_EQ(errorExitCode(), 1);

    // The window: where, the one-line message, the arguments and the OS code.
    ASSERT_EQ(oRec->aShown.size(), 1);
    // The window text uses CRLF between its four lines.
    const QStringList aMsg = oRec->aShown.at(0).cText.split(QStringLiteral("\r\n"));
    ASSERT_EQ(aMsg.size(), 4);
    // The first line names where the error happened and ends with its line in parentheses followed
    // by a space.
    EXPECT_TRUE(aMsg.at(0).endsWith(QStringLiteral("(%1) ").arg(nLine))) << aMsg.at(0).toStdString();
    EXPECT_EQ(aMsg.at(1), QStringLiteral("Error BASE/2009  Error de apertura: C:\\datos\\cuentas.dbf"));
    EXPECT_EQ(aMsg.at(2), QStringLiteral("Argumentos: ( [ 1] = Tipo: N Valor: 5 [ 2] = Tipo: C Valor: abc"
                                         " [ 3] = Tipo: L Valor: .T. [ 4] = Tipo: U Valor: NIL)"));
    // nOsCode 2 prints as "(DOS Error 2)".
    EXPECT_EQ(aMsg.at(3), QStringLiteral("(DOS Error 2)"));

    const QString cLog = readLog();
    ASSERT_FALSE(cLog.isEmpty());
    EXPECT_TRUE(cLog.endsWith(QStringLiteral("\r\n")));
    // Removing every CRLF leaves no LF, so no line of the log ends with a bare LF.
    EXPECT_FALSE(QString(cLog).remove(QStringLiteral("\r\n")).contains(QLatin1Char('\n')));
    const QStringList aLines = cLog.split(QStringLiteral("\r\n"));
    // Each ruled heading is 79 characters: 29 + 21 + 29 here, then 25 + 28 + 26 and 23 + 33 + 23
    // for the two section headings below.
    EXPECT_EQ(aLines.at(0), QString(29, '*') + QStringLiteral(" Registro de errores ") + QString(29, '*'));
    EXPECT_EQ(aLines.at(1), QString());
    EXPECT_EQ(aLines.at(2).left(18), QStringLiteral("             Exe: "));
    // Every labelled line has its colon in column 17.
    for (const char* cLabel : {"Version", "User name", "Computer name", "Fecha", "Hora", "Memoria libre", "Area actual",
                               "Subsistema", "Código de error", "Estado", "Descripción", "Operación", "Argumentos",
                               "Fichero", "Código error SO"}) {
        const QString cLab = QString::fromUtf8(cLabel);
        const auto it = std::find_if(aLines.begin(), aLines.end(),
                                     [&](const QString& l) { return l.left(16).trimmed() == cLab && l.mid(16, 2) == ": "; });
        EXPECT_NE(it, aLines.end()) << cLabel;
    }
    EXPECT_TRUE(aLines.contains(QStringLiteral("      Subsistema: BASE")));
    EXPECT_TRUE(aLines.contains(QStringLiteral(" Código de error: 2009")));
    // lCanDefault true is rendered as .T. under Estado.
    EXPECT_TRUE(aLines.contains(QStringLiteral("          Estado: .T.")));
    EXPECT_TRUE(aLines.contains(QStringLiteral("     Descripción: Error de apertura")));
    EXPECT_TRUE(aLines.contains(QStringLiteral("      Argumentos:  [ 1] = Tipo: N Valor: 5 [ 2] = Tipo: C Valor: abc"
                                               " [ 3] = Tipo: L Valor: .T. [ 4] = Tipo: U Valor: NIL")));
    EXPECT_TRUE(aLines.contains(QStringLiteral("         Fichero: C:\\datos\\cuentas.dbf")));
    EXPECT_TRUE(aLines.contains(QStringLiteral(" Código error SO: 2")));
    const int nCompiler = aLines.indexOf(QString(25, '-') + QStringLiteral(" Información del compilador ") + QString(26, '-'));
    const int nDetail = aLines.indexOf(QString(23, '-') + QStringLiteral(" Información detallada del error ") + QString(23, '-'));
    ASSERT_GT(nCompiler, 0);
    ASSERT_GT(nDetail, nCompiler);
    // Each section heading, like the call stack below, follows an empty line.
    EXPECT_EQ(aLines.at(nCompiler - 1), QString());
    EXPECT_EQ(aLines.at(nDetail - 1), QString());
    const int nStack = aLines.indexOf(QStringLiteral("Pila de llamadas:"));
    ASSERT_GT(nStack, nDetail);
    EXPECT_EQ(aLines.at(nStack - 1), QString());
    EXPECT_TRUE(aLines.at(nStack + 1).startsWith(QStringLiteral("  ")));
    // The stack's first entry is the lambda, indented two spaces, ending with the raise line in
    // parentheses.
    EXPECT_TRUE(aLines.at(nStack + 1).endsWith(QStringLiteral(" (%1)").arg(nLine))) << aLines.at(nStack + 1).toStdString();
}

TEST_F(ErrorTest, GuardedErrorPassedOnLogsItsTraceAndSalirEndsWithCodeOne)
{
    TScopedRecordingPresenter oRec;  // answers the first option, "&Salir"
    std::exception_ptr p;
    try {
        // A recovery part that cannot cope passes the break on.
        VlmGuard([] { outerWork(); }, [](const TError& e) { throw TErrorBreak(e); });
    } catch (...) {
        p = std::current_exception();
    }
    ASSERT_TRUE(p);
    // velmarTopLevel takes the passed-on break and returns false, and since the window answers its
    // first option it requests exit 1.
    EXPECT_FALSE(velmarTopLevel(p));
    EXPECT_EQ(aExits, QList<int>{1});
    ASSERT_EQ(oRec->aShown.size(), 1);
    // The window's first line names the innermost routine, and an SQLite break has no arguments,
    // shown as "()".
    EXPECT_TRUE(oRec->aShown.at(0).cText.startsWith(QStringLiteral("failingInsert(")))
        << oRec->aShown.at(0).cText.toStdString();
    EXPECT_TRUE(oRec->aShown.at(0).cText.contains(QStringLiteral("\r\nArgumentos: ()")));
    const QStringList aLines = readLog().split(QStringLiteral("\r\n"));
    const int nStack = aLines.indexOf(QStringLiteral("Pila de llamadas:"));
    ASSERT_GT(nStack, 0);
    // The log lists the stack innermost first, each routine followed by its line in parentheses.
    EXPECT_TRUE(aLines.at(nStack + 1).startsWith(QStringLiteral("  failingInsert (")));
    EXPECT_TRUE(aLines.at(nStack + 2).startsWith(QStringLiteral("  outerWork (")));
    EXPECT_TRUE(aLines.contains(QStringLiteral("      Subsistema: SQLITE")));
}

TEST_F(ErrorTest, LogIsTruncatedEachTime)
{
    TScopedRecordingPresenter oRec;
    TError e = argumentError();
    // 3000 characters make the first log much larger than the second.
    e.cDescription = QString(3000, 'x');
    LOGERROR(e);
    const qint64 nLong = QFileInfo(logPath()).size();
    e.cDescription = QStringLiteral("corto");
    LOGERROR(e);
    const QString cLog = readLog();
    // The second log is smaller, has one header and none of the x's, so each LOGERROR rewrites the
    // file instead of appending to it.
    EXPECT_LT(QFileInfo(logPath()).size(), nLong);
    EXPECT_EQ(cLog.count(QStringLiteral("Registro de errores")), 1);
    EXPECT_FALSE(cLog.contains(QStringLiteral("xxx")));
}

TEST_F(ErrorTest, RetryAndOptionsFollowTheErrorFlags)
{
    TScopedRecordingPresenter oRec;
    TError e;
    e.cSubSystem = QStringLiteral("BASE");
    e.nSubCode = 1;
    e.lCanRetry = true;
    // With only lCanRetry set, the options are &Salir and &Reintentar, so answer 2 means Retry.
    oRec->answer(2);
    EXPECT_EQ(VELMARERROR(e), TErrorVerdict::Retry);
    // The default window is the message box: one button per option.
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cTitle, QStringLiteral("Error"));

    // Not shown: logged and raised again as a break for the nearest guard.
    bool lCaught = false;
    // The third argument false suppresses the window: the error is logged and raised again as a
    // break for the guard, and aShown keeps its single entry.
    VlmGuard([&] { VELMARERROR(e, 0, false); }, [&](const TError& x) { lCaught = x.cSubSystem == QLatin1String("BASE"); });
    EXPECT_TRUE(lCaught);
    EXPECT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(QFile::exists(logPath()));
}

TEST_F(ErrorTest, WindowOptionsAndChosenNumber)
{
    QStringList aSeen;
    // The hook gets the message, the option labels and the full log text, and returns the chosen
    // option counted from 1.
    setErrorWindow([&](const QString&, const QStringList& aOptions, const QString& cLog) {
        aSeen = aOptions;
        EXPECT_TRUE(cLog.contains(QStringLiteral("Registro de errores")));
        // 3 is the third option, &Ignorar, so the verdict is Default.
        return 3;
    });
    TError e;
    e.lCanRetry = true;
    e.lCanDefault = true;
    EXPECT_EQ(VELMARERROR(e), TErrorVerdict::Default);
    EXPECT_EQ(aSeen, (QStringList{QStringLiteral("&Salir"), QStringLiteral("&Reintentar"), QStringLiteral("&Ignorar")}));
}

TEST_F(ErrorTest, ErrorInsideTheHandlerEndsAtOnce)
{
    TScopedRecordingPresenter oRec;
    // A window that throws makes the handler fall back to a message box whose text names the
    // failure, and it requests exit 1.
    setErrorWindow([](const QString&, const QStringList&, const QString&) -> int {
        throw std::runtime_error("ventana rota");
    });
    TError e;
    e.cSubSystem = QStringLiteral("BASE");
    VELMARERROR(e);
    EXPECT_EQ(aExits, QList<int>{1});
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cTitle, QStringLiteral("Error"));
    EXPECT_TRUE(oRec->aShown.at(0).cText.startsWith(QStringLiteral("Error BASE/???  ventana rota en módulo ERRORSYS, línea: ")));
}

TEST_F(ErrorTest, QuietFailedOpenSetsTheNetworkFlag)
{
    TScopedRecordingPresenter oRec;
    TError e;
    e.nGenCode = EG_OPEN;
    // An open failure with OS code 32 and a default allowed is handled quietly: a Default verdict,
    // netErr set, no log and no window.
    e.nOsCode = 32;
    e.lCanDefault = true;
    EXPECT_EQ(VELMARERROR(e), TErrorVerdict::Default);
    EXPECT_TRUE(netErr());
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

TEST_F(ErrorTest, WithoutDataRootTheLogGoesToTheProgramFolder)
{
    // Without a provider the log goes to the application's folder, so the test removes any earlier
    // file there first and again afterwards.
    setErrorLogRootProvider({});
    const QString cPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Error.log"));
    QFile::remove(cPath);
    LOGERROR(argumentError());
    EXPECT_TRUE(QFile::exists(cPath));
    QFile::remove(cPath);
}

namespace {
// An exception that nothing catches: its thread ends in std::terminate.
void throwUnhandled()
{
    // The thread's lambda throws and nothing catches the exception, so std::terminate runs in that
    // thread.
    std::thread([] { throw std::runtime_error("sin capturar"); }).join();
}
} // namespace

TEST(VelmarTerminate, UncaughtExceptionIsLoggedAndEndsWithCodeOne)
{
    // The threadsafe style runs the death statement in a freshly executed copy of the test binary
    // instead of a fork of the current threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test runs again in a child process, so the folder must be
    // one both processes name alike.
    const QString cRoot = QCoreApplication::applicationDirPath() + QStringLiteral("/velmar_terminate/");
    QDir(cRoot).removeRecursively();
    QDir().mkpath(cRoot);
    // The child installs the handler with a window that answers 1 and must end with exit code 1;
    // the parent then reads the log the child left.
    EXPECT_EXIT(
        {
            setErrorLogRootProvider([cRoot] { return cRoot; });
            setErrorWindow([](const QString&, const QStringList&, const QString&) { return 1; });
            installVelmarErrorHandler();
            throwUnhandled();
        },
        ::testing::ExitedWithCode(1), "");
    QFile f(cRoot + QStringLiteral("Error.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The exception's what() text becomes the Descripción field.
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("     Descripción: sin capturar\r\n")));
    f.close();
    QDir(cRoot).removeRecursively();
}
