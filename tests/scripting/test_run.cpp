// Running scripts: the structures, calls and variables, errors and TRY
// blocks, limits, the step callback, classes and the saved compiled form.

#include "ScrTestUtil.h"

#include "platform/script/Module.h"
#include "platform/ui/VlmMsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>
#include <ctime>

using namespace vscript;

TEST(ScriptRun, StructuresGiveTheirResults)
{
    TScrFixture f;
    struct TCase
    {
        QStringList aLines;
        QString cResult;
    };
    const QList<TCase> aCases = {
        // IF / ELSEIF / ELSE; an empty true branch does not test the ELSEIF.
        {{"FUNCTION Main()", "  c := ''", "  FOR n := 1 TO 3", "    IF n == 1", "      c += 'a'", "    ELSEIF n == 2",
          "      c += 'b'", "    ELSE", "      c += 'c'", "    ENDIF", "  NEXT", "  IF .T.", "  ELSEIF Probe()", "  ENDIF",
          "RETURN c", "FUNCTION Probe()", "  c += 'X'", "RETURN .T."},
         "abc"},
        // DO CASE with OTHERWISE.
        {{"FUNCTION Main()", "  c := ''", "  FOR n := 1 TO 4", "    DO CASE", "    CASE n < 2", "      c += '1'",
          "    CASE n < 4", "      c += '2'", "    OTHERWISE", "      c += '3'", "    ENDCASE", "  NEXT", "RETURN c"},
         "1223"},
        // DO WHILE with LOOP and EXIT; EXIT inside an IF leaves the loop even
        // with a FOR after it in the same loop.
        {{"FUNCTION Main()", "  n := 0", "  c := ''", "  DO WHILE .T.", "    n++", "    IF n % 2 == 0", "      LOOP",
          "    ENDIF", "    IF n > 6", "      EXIT", "    ENDIF", "    FOR k := 1 TO 1", "      c += Str(n, 1)", "    NEXT",
          "  ENDDO", "RETURN c"},
         "135"},
        // FOR with a negative STEP; the end is evaluated at each test.
        {{"FUNCTION Main()", "  c := ''", "  nFin := 1", "  FOR i := 9 TO nFin STEP -3", "    c += Str(i, 1)", "  NEXT",
          "  FOR i := 1 TO nFin", "    nFin := 3", "    c += Str(i, 1)", "  NEXT", "RETURN c"},
         "963123"},
        // FOR EACH over an empty list, one element, a text; the position.
        {{"FUNCTION Main()", "  c := ''", "  FOR EACH x IN {}", "    c += 'E'", "  NEXT", "  FOR EACH x IN {'u'}",
          "    c += x", "  NEXT", "  FOR EACH x IN 'abc'", "    c += x + Str(SB_EnumIndex(), 1)", "  NEXT", "RETURN c"},
         "ua1b2c3"},
        // EXIT from a FOR EACH drops its position: the outer loop's shows again.
        {{"FUNCTION Main()", "  c := ''", "  FOR EACH x IN {10, 20}", "    FOR EACH y IN {1, 2, 3}", "      IF y == 2",
          "        EXIT", "      ENDIF", "    NEXT", "    c += Str(SB_EnumIndex(), 1)", "  NEXT", "RETURN c"},
         "12"},
        // WITH OBJECT and the colon shorthand, nested.
        {{"FUNCTION Main()", "  o := ErrorNew()", "  p := ErrorNew()", "  WITH OBJECT o", "    :Description := 'uno'",
          "    WITH OBJECT p", "      :Description := 'dos'", "    END", "    :Operation := :Description + '!'", "  END WITH",
          "RETURN o:Operation + p:Description"},
         "uno!dos"},
        // Division by zero yields 0.
        {{"FUNCTION Main()", "  n := 10 / 0", "RETURN Str(n + 1, 1)"}, "1"},
        // The runtime's own FOR EACH position reads the engine's (never inside a text).
        {{"FUNCTION Main()", "  c := 'hb_enumindex() '", "  FOR EACH x IN 'ab'", "    c += x + Str(HB_EnumIndex(), 1)",
          "  NEXT", "RETURN c"},
         "hb_enumindex() a1b2"},
        // The error handler called by a script: a division by zero yields 0,
        // an unknown function runs the script function of that name.
        {{"FUNCTION Main()", "  o := ErrorNew()", "  o:GenCode := 5", "  c := Str(ScrErrorSys(o), 1)", "  o:GenCode := 12",
          "  o:Operation := 'DOBLE'", "  o:Args := {21}", "RETURN c + Str(ScrErrorSys(o), 2)", "FUNCTION Doble(n)", "RETURN n * 2"},
         "042"},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(s(c.aLines.join(u'|')));
        const Value v = f.run(c.aLines, QStringLiteral("Main"));
        EXPECT_EQ(s(f.oScript.cError), "");
        EXPECT_EQ(s(v.toString()), s(c.cResult));
    }
}

TEST(ScriptRun, ParametersLocalsStaticsAndPublics)
{
    TScrFixture f;
    ASSERT_TRUE(f.compile({"PUBLIC nTotal := 100",
                           "FUNCTION Main( a, b := 7 )",
                           "  LOCAL x := 1, y, z := {1}",
                           "  STATIC nVeces := 0",
                           "  nVeces++",
                           "  Aadd( z, 2 )",
                           "  nTotal += 1",
                           "RETURN { PCount(), a, b, y, Len( z ), nVeces, Sub( a ) }",
                           "FUNCTION Sub( p )",
                           "RETURN x + p"}))   // x: the caller's local, visible by name
        << s(f.oScript.cError);
    Value v = f.oScript.Run(QStringLiteral("Main"), {Value(5), Value(6)});
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    auto at = [&](int i) { return v.array()->items[size_t(i)]; };
    EXPECT_EQ(at(0).toInt(), 2);
    EXPECT_EQ(at(2).toInt(), 6);
    EXPECT_TRUE(at(3).isNil());           // no initialiser after one with an initialiser
    EXPECT_EQ(at(4).toInt(), 2);          // a fresh list each call
    EXPECT_EQ(at(5).toInt(), 1);
    EXPECT_EQ(at(6).toInt(), 6);
    // Second call: one argument; the parameter not passed takes its default,
    // the static keeps counting, the public keeps its value between runs.
    v = f.oScript.Run(QStringLiteral("Main"), {Value(1)});
    EXPECT_EQ(at(0).toInt(), 1);
    EXPECT_EQ(at(2).toInt(), 7);
    EXPECT_EQ(at(5).toInt(), 2);
    EXPECT_EQ(at(4).toInt(), 2);
    EXPECT_EQ(Runtime::instance().variable(QStringLiteral("nTotal")).toInt(), 102);
    EXPECT_FALSE(Runtime::instance().hasVariable(QStringLiteral("x")));   // the call's variables are gone

    // A parameter not passed in a second call is NIL even when the first passed it.
    ASSERT_TRUE(f.compile({"FUNCTION Main( a )", "RETURN a"}));
    EXPECT_EQ(f.oScript.Run(QStringLiteral("Main"), {Value(3)}).toInt(), 3);
    EXPECT_TRUE(f.oScript.Run(QStringLiteral("Main")).isNil());

    // Reset releases the publics.
    f.oScript.Reset();
    EXPECT_FALSE(Runtime::instance().hasVariable(QStringLiteral("nTotal")));
}

TEST(ScriptRun, RunTimeErrorsAreReportedByLineInTheOneLineForm)
{
    TScrFixture f;
    TScopedRecordingPresenter oRec;
    // An unknown function is reported on the calling statement; the error of
    // the innermost function is the one reported, and the callers stop.
    const Value v = f.run({"FUNCTION Main()", "  x := Uno()", "  cFin := 'no'", "RETURN 'fin'", "FUNCTION Uno()",
                           "  y := 1", "  y := NoExiste( 1, 2 )", "RETURN 5"},
                          QStringLiteral("Main"));
    EXPECT_TRUE(v.isNil());
    EXPECT_EQ(s(f.oScript.cError), "Error BASE/1001  Función no definida: NOEXISTE");
    EXPECT_EQ(f.oScript.nLine, 7);
    EXPECT_EQ(s(f.oScript.cLine), "y := NoExiste( 1, 2 )");
    EXPECT_FALSE(Runtime::instance().hasVariable(QStringLiteral("cFin")));
    ASSERT_TRUE(f.oScript.oError);
    EXPECT_EQ(f.oScript.oError->genCode, vscript::EG_NOFUNC);

    EXPECT_TRUE(f.oScript.MsgError());
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(s(oRec->aShown[0].cTitle), "Error en el proceso");
    EXPECT_EQ(s(oRec->aShown[0].cText),
              "Error BASE/1001  Función no definida: NOEXISTE en la línea 7:\r\n\r\ny := NoExiste( 1, 2 )");

    // A function without RETURN runs past its end.
    f.run({"FUNCTION Main()", "  x := 1"}, QStringLiteral("Main"));
    EXPECT_EQ(s(f.oScript.cError), "Error TSCRIPT/1  La función termina sin RETURN: MAIN");
    EXPECT_EQ(f.oScript.nLine, 2);

    // The run-time error text in its other forms.
    ErrorPtr e = ErrorObject::make(21, QStringLiteral("DBFCDX"), 1001, QStringLiteral("Open error"), QStringLiteral("USE"));
    e->osCode = 32;
    e->fileName = QStringLiteral("C:\\datos\\x.dbf");
    EXPECT_EQ(s(SCR_GETERROR(e)), "(Error del sistema 32) DBFCDX/1001  Open error: C:\\datos\\x.dbf");
    e->osCode = 0;
    e->severity = 1;
    e->subSystem.clear();
    e->subCode = 0;
    e->fileName.clear();
    EXPECT_EQ(s(SCR_GETERROR(e)), "Aviso \?\?\?/\?\?\?  Open error: USE");
}

TEST(ScriptRun, FunctionNotFoundOnScript)
{
    TScrFixture f;
    // A rule script made only of comments compiles to nothing.
    ASSERT_TRUE(f.compile({"// Regla de ejemplo: escriba aquí su función ScriptBancos", "/*", "FUNCTION ScriptBancos( oReg )",
                           "*/", "* fin"}))
        << s(f.oScript.cError);
    EXPECT_TRUE(f.oScript.Run(QStringLiteral("ScriptBancos"), {Value(1), Value(false)}).isNil());
    EXPECT_EQ(s(f.oScript.cError), "Función no encontrada en el proceso");
    ASSERT_TRUE(f.oScript.oError);
    EXPECT_EQ(f.oScript.oError->genCode, 12);
    EXPECT_EQ(s(f.oScript.oError->subSystem), "TSCRIPT");
    EXPECT_EQ(s(f.oScript.oError->operation), "SCRIPTBANCOS(...)");
    // No name and no functions at all.
    f.oScript.Reset();
    f.oScript.Run();
    EXPECT_EQ(s(f.oScript.cError), "Función no encontrada en el proceso");
    EXPECT_EQ(s(f.oScript.oError->operation), "Ninguna función(...)");
}

TEST(ScriptRun, TryBlocksNestAndCatchErrorsOfCalledFunctions)
{
    TScrFixture f;
    const Value v = f.run({"FUNCTION Main()",
                           "  c := ''",
                           "  TRY",
                           "    c += 'a'",
                           "    TRY",
                           "      c += 'b'",
                           "      TRY",
                           "        x := 'p' + Falla( 1 )",   // error in a called function
                           "        c += 'no'",
                           "      CATCH e3",
                           "        c += '3' + e3:Operation",
                           "      END",
                           "      y := NoHay()",             // after the inner END: the middle TRY catches
                           "      c += 'no'",
                           "    CATCH e2",
                           "      c += '2' + e2:Operation",
                           "      z := Len( 5, 6 ) + nada + 1",   // inside a CATCH: the outer TRY catches
                           "    END",
                           "    c += 'no'",
                           "  CATCH e1",
                           "    c += '1'",
                           "  END",
                           "  TRY",
                           "    c += '-ok'",                  // a body without error skips its CATCH
                           "  CATCH",
                           "    c += 'no'",
                           "  END",
                           "RETURN c",
                           "FUNCTION Falla( n )",
                           "  c += 'f'",
                           "  w := n + 'x'",
                           "  c += 'no'",
                           "RETURN n"},
                          QStringLiteral("Main"));
    EXPECT_EQ(s(f.oScript.cError), "");
    EXPECT_EQ(s(v.toString()), "abf3+2NOHAY1-ok");

    // Within the function that fails, the failing operation yields a text and
    // its statement finishes.
    const Value w = f.run({"FUNCTION Main()", "  TRY", "    x := 'antes ' + NoHay()", "  CATCH oErr", "  END",
                           "RETURN x + '|' + oErr:Description"},
                          QStringLiteral("Main"));
    EXPECT_EQ(s(w.toString()), "antes mvScript: error de ejecución dentro de un bloque TRY-END|Función no definida");
}

TEST(ScriptRun, EndlessLoopStopsAtTheLimitAndDeepRecursionAtTheDepth)
{
    TScrFixture f;
    const TScriptLimits oSaved = TScript::Limits();
    TScript::Limits().nMaxOperations = 20000;
    const Value v = f.run({"FUNCTION Main()", "  n := 0", "  DO WHILE .T.", "    n++", "  ENDDO", "RETURN n"},
                          QStringLiteral("Main"));
    EXPECT_TRUE(v.isNil());
    EXPECT_EQ(s(f.oScript.cError), "Error BASE/1100  Límite de operaciones superado (20000): el proceso se detiene");
    EXPECT_EQ(f.oScript.nLine, 4);
    TScript::Limits() = oSaved;

    TScript::Limits().nMaxDepth = 50;
    f.run({"FUNCTION Main( n )", "RETURN Main( n + 1 )"}, QStringLiteral("Main"), {Value(0)});
    EXPECT_EQ(s(f.oScript.cError), "Error BASE/1101  Demasiadas llamadas anidadas (más de 50)");
    TScript::Limits() = oSaved;
    EXPECT_FALSE(TScript::IsRunning());
    // The limits are settings of the program-wide settings file.
    const QString cIni = f.oDir.filePath(QStringLiteral("Tabulon.ini"));
    QFile fl(cIni);
    ASSERT_TRUE(fl.open(QIODevice::WriteOnly));
    fl.write("[Procesos]\r\nMaxOperaciones=123456\r\nMaxLlamadas=77\r\nMaxMemoriaMB=300\r\n");
    fl.close();
    TScript::LoadLimits(cIni);
    EXPECT_EQ(TScript::Limits().nMaxOperations, 123456);
    EXPECT_EQ(TScript::Limits().nMaxDepth, 77);
    EXPECT_EQ(TScript::Limits().nMaxMemoryMB, 300);
    EXPECT_EQ(TScript::Limits().nEventsEvery, oSaved.nEventsEvery);
    TScript::Limits() = oSaved;
    // A recursion well inside the limit works.
    EXPECT_EQ(f.run({"FUNCTION Fact( n )", "  IF n <= 1", "    RETURN 1", "  ENDIF", "RETURN n * Fact( n - 1 )"},
                    QStringLiteral("Fact"), {Value(10)}).toInt(), 3628800);
}

// Scripts written to bring the program down end with a script error each,
// quickly, and give back the memory they took.
TEST(ScriptRun, HostileScriptsEndWithAnErrorAndGiveTheirMemoryBack)
{
    TScrFixture f;
    const TScriptLimits oSaved = TScript::Limits();
    EXPECT_EQ(TScriptLimits().nMaxMemoryMB, 1024);   // the default of the setting
    TScript::Limits().nMaxOperations = 2000000;
    TScript::Limits().nMaxDepth = 200;
    TScript::Limits().nMaxMemoryMB = 256;            // the same mechanism, lighter on the machine
    struct Case {
        const char* cName;
        QStringList aLines;
        const char* cError;
    };
    const QList<Case> aCases = {
        {"clone of an array that holds itself",
         {"FUNCTION Main()", "  a := {1}", "  AAdd(a, a)", "  b := AClone(a)", "RETURN b"},
         "Estructura que se contiene a sí misma"},
        {"text of a hash that holds itself",
         {"FUNCTION Main()", "  h := {'a' => 1}", "  h['yo'] := h", "RETURN ValueToText(h)"},
         "Estructura que se contiene a sí misma"},
        {"list of an array that holds itself",
         {"FUNCTION Main()", "  a := {1, {2}}", "  AAdd(a[2], a)", "RETURN Array2String(a)"},
         "Estructura que se contiene a sí misma"},
        {"define that names itself", {"#define A A+A", "FUNCTION Main()", "RETURN A"}, "recursivo"},
        {"a thousand strings of 60 MB",
         {"FUNCTION Main()", "  a := {}", "  FOR i := 1 TO 1000", "    AAdd(a, Replicate('x', 30000000))", "  NEXT",
          "RETURN Len(a)"},
         "Límite de memoria superado (256 MB)"},
        {"deep recursion", {"FUNCTION Main( n )", "RETURN Main( n + 1 )"}, "Demasiadas llamadas anidadas"},
        {"endless loop", {"FUNCTION Main()", "  DO WHILE .T.", "  ENDDO", "RETURN 1"}, "Límite de operaciones"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.cName);
        const qint64 nBefore = Runtime::heapInUse();
        // Processor time of this thread: on a machine busy with other builds
        // the wall clock says more about them than about the script.
        const auto cpuMs = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
        };
        const qint64 nCpu = cpuMs();
        const Value v = f.run(c.aLines, QStringLiteral("Main"), {Value(0)});
        EXPECT_LT(cpuMs() - nCpu, 10000);
        EXPECT_TRUE(v.isNil());
        EXPECT_TRUE(f.oScript.cError.contains(QString::fromUtf8(c.cError))) << s(f.oScript.cError);
        EXPECT_FALSE(TScript::IsRunning());
        f.oScript.Reset();
        EXPECT_LT(Runtime::heapInUse() - nBefore, 16 * 1024 * 1024);
    }
    TScript::Limits() = oSaved;
    // The program is alive and runs the next script as ever.
    EXPECT_EQ(f.run({"FUNCTION Main()", "  a := {1, {2}}", "RETURN Len(AClone(a)[2])"}, QStringLiteral("Main")).toInt(), 1);
}

// Script file functions reach only the user's home, the data root and the
// script folder; "..", links and other folders are refused with an error.
TEST(ScriptRun, FileFunctionsStayInTheirFolders)
{
    TScrFixture f;
    const QString cFuera = f.oDir.filePath(QStringLiteral("fuera.txt"));   // a temporary folder: not one of them
    QFile::link(f.oDir.path(), QDir::homePath() + QStringLiteral("/.tabulon-test-enlace"));
    const QString cEnlace = QDir::homePath() + QStringLiteral("/.tabulon-test-enlace/fuera.txt");
    for (const QString& c : {cFuera, QDir::homePath() + QStringLiteral("/../") + cFuera.mid(1), cEnlace}) {
        SCOPED_TRACE(c.toStdString());
        for (const char* cLlamada : {"MemoWrit(cF, 'x')", "FileSize(cF)", "ScriptEngine():SavePCode(cF)"}) {
            f.run({"FUNCTION Main( cF )", QStringLiteral("RETURN %1").arg(QLatin1String(cLlamada))}, QStringLiteral("Main"),
                  {Value(c)});
            EXPECT_TRUE(f.oScript.cError.contains(QStringLiteral("Ruta no permitida para un proceso"))) << s(f.oScript.cError);
        }
        EXPECT_FALSE(QFileInfo::exists(cFuera));
    }
    QFile::remove(QDir::homePath() + QStringLiteral("/.tabulon-test-enlace"));
    // Inside the home folder the functions work as ever.
    EXPECT_TRUE(f.run({"FUNCTION Main( cF )", "RETURN LisDir(cF)"}, QStringLiteral("Main"), {Value(QDir::homePath())}).toBool());
    EXPECT_EQ(s(f.oScript.cError), "");
}

TEST(ScriptRun, StepCallbackAndStop)
{
    TScrFixture f;
    ASSERT_TRUE(f.compile({"FUNCTION Main( p )", "  LOCAL nLoc := 2", "  STATIC nSta := 3", "  n := Sub()",
                           "  nLoc := 9", "RETURN n", "FUNCTION Sub()", "  x := 1", "RETURN 4"}));
    QStringList aSeen;
    QList<TScrVarInfo> aVars;
    f.oScript.bRun = [&](TScrLin& l, int nLine) {
        aSeen << QStringLiteral("%1:%2").arg(l.oFunction->cName).arg(nLine);
        if (l.cLine == QLatin1String("nLoc := 9"))
            aVars = l.oFunction->GetVars();
        return l.oFunction->cName != QLatin1String("SUB");   // Stop inside SUB: it returns NIL
    };
    const Value v = f.oScript.Run(QStringLiteral("Main"), {Value(1)});
    EXPECT_TRUE(v.isNil());
    EXPECT_EQ(s(f.oScript.cError), "");
    EXPECT_EQ(s(aSeen.join(u',')), "MAIN:2,MAIN:3,MAIN:4,SUB:8,MAIN:5,MAIN:6");
    ASSERT_EQ(aVars.size(), 3);
    EXPECT_EQ(s(aVars[0].cKind + aVars[0].cName), "ParamP");
    EXPECT_EQ(s(aVars[1].cKind + aVars[1].cName), "StaticNSTA");
    EXPECT_EQ(aVars[1].uValue.toInt(), 3);
    EXPECT_EQ(s(aVars[2].cKind + aVars[2].cName), "LOCALNLOC");
    EXPECT_EQ(aVars[2].uValue.toInt(), 2);

    // A stop abandons the whole run, at any depth, with cError empty.
    f.oScript.bRun = [&](TScrLin& l, int) {
        if (l.oFunction->cName == QLatin1String("SUB"))
            throw TScriptStop();
        return true;
    };
    EXPECT_THROW(f.oScript.Run(QStringLiteral("Main"), {Value(1)}), TScriptStop);
    EXPECT_EQ(s(f.oScript.cError), "");
    EXPECT_FALSE(TScript::IsRunning());
    EXPECT_FALSE(Runtime::instance().hasVariable(QStringLiteral("nLoc")));
    f.oScript.bRun = nullptr;
}

TEST(ScriptRun, ScriptClasses)
{
    TScrFixture f;
    SCRRESETCLASSES();
    // The built-in rules start at the first FUNCTION line: a class comes after one.
    const Value v = f.run({"FUNCTION Main()",
                           "  o := Empleado()",
                           "  o:cNombre := 'Ana'",
                           "  p := Persona()",
                           "  Aadd( p:aHijos, 1 )",
                           "RETURN o:Saluda( 'Luis' ) + '|' + o:Grita() + '|' + Str( Len( o:aHijos ), 1 ) + p:cNombre",
                           "CLASS Persona",
                           "  DATA cNombre INIT 'nadie'",
                           "  DATA aHijos INIT {}",
                           "  METHOD Saluda( cQuien )",
                           "  METHOD Grita() INLINE Upper( ::cNombre ) + '!'",
                           "ENDCLASS",
                           "METHOD Saluda( cQuien ) CLASS Persona",
                           "RETURN 'Hola ' + cQuien + ', soy ' + ::cNombre",
                           "CLASS Empleado FROM Persona",
                           "  DATA nSueldo INIT 1000",
                           "  METHOD Saluda( cQuien )",
                           "ENDCLASS",
                           "METHOD Saluda( cQuien ) CLASS Empleado",
                           "RETURN Super:Saluda( cQuien ) + ' (' + Str( Self:nSueldo, 4 ) + ')'"},
                          QStringLiteral("Main"));
    EXPECT_EQ(s(f.oScript.cError), "");
    EXPECT_EQ(s(v.toString()), "Hola Luis, soy Ana (1000)|ANA!|0nadie");
    SCRRESETCLASSES();
    EXPECT_FALSE(Runtime::instance().findClass(QStringLiteral("PERSONA")));
}

TEST(ScriptRun, SavedCompiledFormRunsTheSame)
{
    TScrFixture f;
    ASSERT_TRUE(f.compile({"PUBLIC nBase := 10", "FUNCTION Main( n )", "  LOCAL t := 0", "  FOR i := 1 TO n STEP 2",
                           "    IF i == 3", "      LOOP", "    ELSEIF i > 7", "      EXIT", "    ENDIF", "    t += i",
                           "  NEXT", "  DO WHILE t > 100", "    t -= 100", "  ENDDO", "RETURN t + Doble( nBase )",
                           "STATIC FUNCTION Doble( x )", "RETURN x * 2"}));
    const Value v1 = f.oScript.Run(QStringLiteral("Main"), {Value(10)});
    const QString cPCode = f.oScript.SavePCode();
    EXPECT_TRUE(cPCode.startsWith(QStringLiteral("PUBLIC nBase := 10\r\nFUNCTION MAIN") + QChar(1) + QStringLiteral("n\r\n")))
        << s(cPCode);
    EXPECT_TRUE(cPCode.contains(QStringLiteral(" 10") + QChar(1) + QStringLiteral("i := 1 TO n STEP 2\r\n")));

    TScript o2;
    const QString cSrc = o2.LoadPCode(cPCode);
    EXPECT_FALSE(cSrc.isEmpty()) << s(o2.cError);
    EXPECT_TRUE(o2.IsFunction(QStringLiteral("Doble"), true));
    EXPECT_FALSE(o2.IsFunction(QStringLiteral("Doble")));
    const Value v2 = o2.Run(QStringLiteral("Main"), {Value(10)});
    EXPECT_EQ(v1.toInt(), 1 + 5 + 7 + 20);
    EXPECT_EQ(v2.toInt(), v1.toInt()) << s(o2.cError);

    // TRY cannot be saved and read back: the load says so and resets.
    TScopedRecordingPresenter oRec;
    ASSERT_TRUE(f.compile({"FUNCTION Main()", "  TRY", "  END", "RETURN 1"}));
    EXPECT_EQ(s(o2.LoadPCode(f.oScript.SavePCode())), "");
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown[0].cText.startsWith(QStringLiteral("Sentencia no admitida en el código compilado: TRY"))) << s(oRec->aShown[0].cText);
    EXPECT_TRUE(TScript::aFunctions().isEmpty());
}

TEST(ScriptRun, CompiledModuleLoadsRunsAndUnloads)
{
    TScrFixture f;
    const QString cPrg = f.oDir.filePath(QStringLiteral("proc.prg"));
    const QString cQcm = f.oDir.filePath(QStringLiteral("proc.qcm"));
    QFile fl(cPrg);
    ASSERT_TRUE(fl.open(QIODevice::WriteOnly));
    fl.write("FUNCTION ProcMain()\r\n  nModulo := Ayuda( 20 )\r\nRETURN NIL\r\nFUNCTION Ayuda( n )\r\nRETURN n + 1\r\n");
    fl.close();
    QString cErr;
    ASSERT_TRUE(qcmCompileFile(cPrg, cQcm, f.oDir.path(), cErr)) << s(cErr);
    Runtime& rt = Runtime::instance();
    rt.createPublic(QStringLiteral("nModulo"), Value(0));
    EXPECT_EQ(qcmLoadAndRun(cQcm, rt, f.oScript, &cErr), QcmResult::Ran) << s(cErr);
    EXPECT_EQ(rt.variable(QStringLiteral("nModulo")).toInt(), 21);
    EXPECT_FALSE(rt.hasScriptFunction(QStringLiteral("AYUDA")));
    rt.releasePublic(QStringLiteral("nModulo"));
}

TEST(ScriptRun, PendingEventsAreHandledWhileAScriptRunsAndASecondRunWaits)
{
    TScrFixture f;
    Runtime& rt = Runtime::instance();
    rt.createPublic(QStringLiteral("lEvento"), false);
    TScript oOtro;
    QString cOtro;
    // A window event queued before the run: it arrives while the loop runs,
    // and a run it tries to start is refused.
    QMetaObject::invokeMethod(qApp, [&] {
        rt.createPublic(QStringLiteral("lEvento"), true);
        oOtro.Run(QStringLiteral("Main"));
        cOtro = oOtro.cError;
    }, Qt::QueuedConnection);
    const Value v = f.run({"FUNCTION Main()", "  n := 0", "  DO WHILE .NOT. lEvento .AND. n < 5000000", "    n++", "  ENDDO",
                           "RETURN n"},
                          QStringLiteral("Main"));
    EXPECT_EQ(s(f.oScript.cError), "");
    EXPECT_LT(v.toInt(), 5000000);
    EXPECT_EQ(s(cOtro), "Ya hay un proceso en ejecución");
    rt.releasePublic(QStringLiteral("lEvento"));
}

TEST(ScriptRun, BankRuleLogErrorKeepsItsTextAndLine)
{
    TScrFixture f;
    f.oScript.AddRule(QStringLiteral("#xtranslate LogError( <cText> [, <lZap> ] ) => Scr_AddCustomError( <cText>, <lZap> )"));
    int nSeen = 0;
    f.oScript.bCompile = [&](const QString& cLine, int) {
        ++nSeen;
        return cLine;
    };
    // The text logged before calling another function survives the call;
    // the run ends normally and the line is the last statement run.
    const Value v = f.run({"FUNCTION ScriptBancos( oRegistro, lAsistido )",
                           "  IF oRegistro > 100",
                           "    LogError( 'Importe ' )",
                           "    LogError( 'excesivo', .F. )",
                           "    Nada()",
                           "  ENDIF",
                           "RETURN NIL",
                           "FUNCTION Nada()",
                           "RETURN 1"},
                          QStringLiteral("ScriptBancos"), {Value(500), Value(false)});
    EXPECT_TRUE(v.isNil());
    EXPECT_EQ(s(f.oScript.cError), "Importe excesivo");
    EXPECT_EQ(f.oScript.nLine, 7);
    EXPECT_FALSE(f.oScript.oError);
    EXPECT_EQ(nSeen, 9);
    // SCRIPTENGINE() is the running engine.
    EXPECT_EQ(s(f.run({"FUNCTION Main()", "  SCRIPTENGINE():AddError( 'desde el script' )", "RETURN NIL"}, QString()).toString()), "");
    EXPECT_EQ(s(f.oScript.cError), "desde el script");
}

TEST(ScriptRun, LeavingBlocksByLoopAndExitDropsTheirRunState)
{
    TScrFixture f;
    f.run({"PUBLIC cTraza := ''",
           "FUNCTION Main()",
           "  o := ErrorNew()",
           "  o:Description := 'o'",
           "  FOR i := 1 TO 3",
           "    WITH OBJECT o",
           "      TRY",
           "        IF i == 2",
           "          LOOP",
           "        ENDIF",
           "        cTraza += :Description + Str( i, 1 )",
           "        IF i == 3",
           "          EXIT",
           "        ENDIF",
           "      CATCH",
           "        cTraza += 'X'",
           "      END",
           "    END",
           "  NEXT",
           "  cTraza += Str( Len( oScrFun:aWithObj ), 1 ) + Str( SB_EnumIndex(), 1 )",
           "  x := NoHay()",   // no TRY of the loop is still armed
           "RETURN x"},
          QStringLiteral("Main"));
    EXPECT_EQ(s(Runtime::instance().variable(QStringLiteral("cTraza")).toString()), "o1o300");
    EXPECT_EQ(s(f.oScript.cError), "Error BASE/1001  Función no definida: NOHAY");
    EXPECT_EQ(f.oScript.nLine, 21);
}

TEST(ScriptRun, StaticFunctionsBelongToTheirEngine)
{
    TScrFixture f;
    ASSERT_TRUE(f.compile({"FUNCTION Main()", "RETURN Propia()", "STATIC FUNCTION Propia()", "RETURN 'A'"}));
    TScript oOtro;
    oOtro.Compile(QStringLiteral("FUNCTION Otra()\r\nRETURN Propia()\r\n"));   // no Reset: adds to the shared table
    EXPECT_EQ(s(f.oScript.Run(QStringLiteral("Main")).toString()), "A");
    EXPECT_TRUE(oOtro.Run(QStringLiteral("Otra")).isNil());
    EXPECT_EQ(s(oOtro.cError), "Error BASE/1001  Función no definida: PROPIA");
    EXPECT_TRUE(oOtro.IsFunction(QStringLiteral("main")));   // the public table is shared
    EXPECT_TRUE(oOtro.DelFunction(QStringLiteral("Main")));
    EXPECT_FALSE(f.oScript.IsFunction(QStringLiteral("Main")));
}
