// Compilation of scripts: the messages a user reads, with their line, and
// the shape of the compiled statements.

#include "ScrTestUtil.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vscript;

namespace {

// Checks that the compiler rejects faulty scripts with the exact message and line a user reads,
// and that compiled statements carry the right jump targets. Bad sources are written as one string
// with '|' between lines. lines() splits them, and each case is compiled on the same fixture and
// checked for text and line. Other tests cover expression errors, #include lookup, one-sign
// assignment, the built-in rules added by a FUNCTION line in capitals, and how a repeated function
// name is handled.
struct TBadScript
{
    const char* cSource;   // lines separated by '|'
    // Exact text expected in cError, compared with std::string equality, so spacing matters.
    const char* cError;
    // Line the error is reported on, counting from 1 with the FUNCTION line included.
    int nLine;
};

// Each '|' starts a new line, so "a|b" gives two lines and a trailing '|' gives an empty last
// line.
QStringList lines(const char* c) { return QString::fromUtf8(c).split(u'|'); }

}  // namespace

TEST(ScriptCompile, FaultyScriptsReportTheMessageAndLine)
{
    // A misplaced keyword is reported on its own line. An unclosed structure is reported on the
    // script's last line, so the three-line IF case reports 3 and the four-line DO WHILE case
    // reports 4.
    const TBadScript aCases[] = {
        {"FUNCTION Main()|  SWITCH x|RETURN NIL", "SWITCH no está admitido", 2},
        {"FUNCTION Main()|  GLOBAL x|RETURN NIL", "Las variables GLOBAL no están admitidas", 2},
        {"FUNCTION Main()|  x := 1|  STATIC y := 2|RETURN x", "Declaración STATIC después de una sentencia ejecutable", 3},
        {"FUNCTION Main()|  x := 1|  LOCAL y|RETURN x", "Declaración LOCAL después de una sentencia ejecutable", 3},
        {"x := 1|FUNCTION Main()|RETURN x", "Sentencia fuera de un procedimiento o función", 1},
        {"FUNCTION Main|RETURN 1", "Falta el paréntesis de apertura en la sentencia FUNCTION", 1},
        {"FUNCTION Main() x|RETURN 1", "Falta el paréntesis de cierre en la sentencia FUNCTION", 1},
        {"FUNCTION Len( a )|RETURN 1", "El nombre de función LEN coincide con una función interna", 1},
        {"FUNCTION Main()|FUNCTION Otra()|RETURN 1", "Función sin nombre o sin cuerpo", 2},
        {"FUNCTION Main()|  DO WHILE .T.|  x := 1|RETURN NIL", "Estructuras DOWHILE-ENDDO sin cerrar", 4},
        {"FUNCTION Main()|  FOR i := 1 TO 3|RETURN NIL", "Estructuras FOR-NEXT sin cerrar", 3},
        {"FUNCTION Main()|  DO CASE|  CASE .T.|RETURN NIL", "Estructuras DOCASE-ENDCASE sin cerrar", 4},
        {"FUNCTION Main()|  IF .T.|RETURN NIL", "Estructuras IF-ENDIF sin cerrar", 3},
        {"FUNCTION Main()|  ELSE|RETURN NIL", "ELSE sin IF que le corresponda", 2},
        {"FUNCTION Main()|  IF .T.|  ELSE|  ELSE|  ENDIF|RETURN NIL", "ELSE ya declarado en la sentencia IF-ENDIF", 4},
        {"FUNCTION Main()|  IF .T.|  ELSE|  ELSEIF .F.|  ENDIF|RETURN NIL", "ELSE ya declarado en la sentencia IF-ENDIF", 4},
        {"FUNCTION Main()|  IF .T.|  DO WHILE .F.|  ENDIF|RETURN NIL", "Estructuras sin cerrar dentro de IF-ENDIF", 4},
        {"FUNCTION Main()|  IF .T.|  FOR i := 1 TO 2|  ENDIF|RETURN NIL", "Estructuras sin cerrar dentro de IF-ENDIF", 4},
        {"FUNCTION Main()|  ENDIF|RETURN NIL", "END sin estructura que cerrar", 2},
        {"FUNCTION Main()|  DO WHILE .F.|  ENDIF|RETURN NIL", "ENDIF sin IF que le corresponda", 3},
        {"FUNCTION Main()|  CASE .T.|RETURN NIL", "CASE sin DO CASE que le corresponda", 2},
        {"FUNCTION Main()|  OTHERWISE|RETURN NIL", "OTHERWISE sin DO CASE que le corresponda", 2},
        {"FUNCTION Main()|  DO CASE|  OTHERWISE|  OTHERWISE|  ENDCASE|RETURN NIL",
         "OTHERWISE ya declarado en la sentencia DOCASE-ENDCASE", 4},
        {"FUNCTION Main()|  DO CASE|  CASE .T.|  IF .T.|  ENDCASE|RETURN NIL",
         "Estructuras sin cerrar dentro de DOCASE-ENDCASE", 5},
        {"FUNCTION Main()|  IF .T.|  ENDCASE|RETURN NIL", "ENDCASE sin DO CASE que le corresponda", 3},
        {"FUNCTION Main()|  DO WHILE .T.|  FOR i := 1 TO 2|  ENDDO|RETURN NIL", "END DO sin DO WHILE que le corresponda", 4},
        {"FUNCTION Main()|  NEXT|RETURN NIL", "NEXT sin FOR que le corresponda", 2},
        {"FUNCTION Main()|  FOR i := 1 TO 2|  IF .T.|  NEXT|RETURN NIL", "NEXT sin FOR que le corresponda", 4},
        {"FUNCTION Main()|  LOOP|RETURN NIL", "LOOP fuera de un DO WHILE o un FOR", 2},
        {"FUNCTION Main()|  END|RETURN NIL", "END sin estructura que cerrar", 2},
        {"FUNCTION Main()|  CATCH oErr|RETURN NIL", "CATCH sin TRY que le corresponda", 2},
        {"FUNCTION Main()|  IF .T.|  END TRY|  ENDIF|RETURN NIL", "END sin TRY que le corresponda", 3},
        {"FUNCTION Main()|  TRY|  IF .T.|  CATCH|  END|  ENDIF|RETURN NIL", "Estructuras sin cerrar dentro de TRY-END", 4},
        {"FUNCTION Main()|  FOR i TO 10|  NEXT|RETURN NIL", "Error de sintaxis en la sentencia FOR", 2},
        {"FUNCTION Main()|  FOR i := 1 10|  NEXT|RETURN NIL", "Error de sintaxis en la sentencia FOR", 2},
        {"FUNCTION Main()|  FOR EACH x a|  NEXT|RETURN NIL", "Error de sintaxis en la sentencia FOR (falta la cláusula IN)", 2},
        {"FUNCTION Main()|  FOR EACH IN a|  NEXT|RETURN NIL", "Error de sintaxis en la sentencia FOR (falta la variable)", 2},
        {"FUNCTION Main()|  FOR EACH x IN|  NEXT|RETURN NIL", "Error de sintaxis en la sentencia FOR (falta el contenedor)", 2},
        {"FUNCTION Main()|  x := Max( 1, 2|RETURN NIL", "Paréntesis sin cerrar", 2},
        {"FUNCTION Main()|  x := {1, 2]]|RETURN NIL", "Paréntesis sin cerrar", 2},
        {"FUNCTION Main()|  FINALLY|RETURN NIL", "FINALLY no está admitido", 2},
    };
    TScrFixture f;
    // One fixture serves every case, so each compile also checks that a new result replaces the
    // last case's error and line.
    for (const TBadScript& c : aCases) {
        SCOPED_TRACE(c.cSource);
        EXPECT_FALSE(f.compile(lines(c.cSource)));
        EXPECT_EQ(s(f.oScript.cError), std::string(c.cError));
        EXPECT_EQ(f.oScript.nLine, c.nLine);
    }
}

TEST(ScriptCompile, ExpressionErrorsAndIncludes)
{
    TScrFixture f;
    // An operand that does not compile: the expression compiler's text in the one-line form.
    EXPECT_FALSE(f.compile({"FUNCTION Main()", "  x := 1 +* 2", "RETURN x"}));
    EXPECT_TRUE(f.oScript.cError.startsWith(QStringLiteral("Error BASE/1449  Error de sintaxis"))) << s(f.oScript.cError);
    EXPECT_EQ(f.oScript.nLine, 2);
    // cLine holds the failing statement without its leading spaces.
    EXPECT_EQ(s(f.oScript.cLine), "x := 1 +* 2");

    // A STEP that cannot be evaluated when compiling.
    EXPECT_FALSE(f.compile({"FUNCTION Main()", "  FOR i := 1 TO 5 STEP nNoExiste", "  NEXT", "RETURN NIL"}));
    // The STEP value is evaluated while compiling, so an unknown variable fails there, and its
    // name appears in capitals.
    EXPECT_TRUE(f.oScript.cError.contains(QStringLiteral("NNOEXISTE"))) << s(f.oScript.cError);

    // #include only from the include folders.
    EXPECT_FALSE(f.compile({"#include \"noesta.ch\"", "FUNCTION Main()", "RETURN 1"}));
    EXPECT_EQ(s(f.oScript.cError), "No se puede abrir el fichero #include: 'noesta.ch'");
    QFile fl(f.oDir.filePath(QStringLiteral("consts.ch")));
    ASSERT_TRUE(fl.open(QIODevice::WriteOnly));
    fl.write("#define IVA_GENERAL 21\r\n");
    fl.close();
    // consts.ch is written into the fixture's folder, where the fixture's include lookup finds it,
    // so Main returns 21 * 2 = 42.
    EXPECT_EQ(f.run({"#include \"consts.ch\"", "FUNCTION Main()", "RETURN IVA_GENERAL * 2"}).toInt(), 42)
        << s(f.oScript.cError);

    // Without preprocessing a directive cannot be compiled.
    TScript o;
    // Reset alone does not call SetDefaults, so preprocessing stays off, unlike in
    // CallersDefaultsUseTheScriptFolder.
    o.Reset();
    EXPECT_FALSE(o.Compile(QStringLiteral("#define X 1\r\nFUNCTION Main()\r\nRETURN 1\r\n")));
    EXPECT_EQ(s(o.cError), "El preprocesador debe estar activado para compilar esta línea: #define X 1");
    // A wrong include folder.
    TScript o2;
    // With preprocessing on, a missing include folder makes compilation fail even though the
    // source has no directive.
    o2.lPreprocess = true;
    o2.cIncludePath = f.oDir.filePath(QStringLiteral("nada"));
    EXPECT_FALSE(o2.Compile(QStringLiteral("FUNCTION Main()\r\nRETURN 1\r\n")));
    EXPECT_EQ(s(o2.cError), s(QStringLiteral("No se encuentra la carpeta de inclusión %1").arg(f.oDir.filePath(QStringLiteral("nada")))));
}

TEST(ScriptCompile, JumpsOfTheStructures)
{
    TScrFixture f;
    ASSERT_TRUE(f.compile({"FUNCTION Main( n )",       // -
                           "  IF n == 1",              // 1
                           "    x := 'a'",             // 2
                           "  ELSEIF n == 2",          // 3
                           "    x := 'b'",             // 4
                           "  ELSE",                   // 5
                           "    x := 'c'",             // 6
                           "  ENDIF",                  // 7
                           "  DO WHILE .T.",           // 8
                           "    EXIT",                 // 9
                           "  ENDDO",                  // 10
                           "RETURN x"}))               // 11
        << s(f.oScript.cError);
    // The function is looked up as "main" although it was defined as Main, so the lookup ignores
    // case.
    TScrFunPtr fn = f.oScript.GetFunction(QStringLiteral("main"));
    ASSERT_TRUE(fn);
    // aLines does not hold the FUNCTION line, so statement 1 is the IF and sits at index 0.
    auto l = [&](int n) -> const TScrLin& { return *fn->aLines[size_t(n - 1)]; };
    EXPECT_EQ(l(1).nStatement, SCR_IF);
    // IF jumps to statement 3, the ELSEIF, which tests its own condition.
    EXPECT_EQ(l(1).nJump, 3);
    EXPECT_EQ(l(3).nStatement, SCR_ELSEIF);
    // A false ELSEIF jumps to statement 6, the ELSE branch body. nJumpEnd 8 is the statement after
    // ENDIF, where a finished true branch goes.
    EXPECT_EQ(l(3).nJump, 6);
    EXPECT_EQ(l(3).nJumpEnd, 8);
    EXPECT_EQ(l(5).nJump, 8);
    EXPECT_EQ(l(7).nStatement, SCR_ENDIF);
    // DO WHILE and EXIT both jump to 11, the statement after ENDDO, and ENDDO jumps back to 8 to
    // test the condition again.
    EXPECT_EQ(l(8).nJump, 11);
    EXPECT_EQ(l(9).nJump, 11);
    EXPECT_EQ(l(10).nJump, 8);
    EXPECT_EQ(l(11).nLine, 12);
    // Token 22 reads "CATCH" padded with two spaces. Index 23 gives an empty string.
    EXPECT_EQ(s(GETSCRTOKEN(22)), "CATCH  ");
    EXPECT_EQ(s(GETSCRTOKEN(23)), "");
}

TEST(ScriptCompile, AssignmentWithOneEqualsSignAndBuiltinRulesFromTheFirstFunction)
{
    TScrFixture f;
    // name = value assigns; name == value compares and is dropped.
    EXPECT_EQ(f.run({"FUNCTION Main()", "  x = 5", "  x == 7", "  a := {1, 2}", "  a[2] = 9", "RETURN x * 10 + a[2]"}).toInt(), 59)
        << s(f.oScript.cError);

    // Without a FUNCTION line (capitals, first column) the built-in rules
    // are not added: pcount() is then an unknown function.
    EXPECT_TRUE(f.run({"function Main( a )", "RETURN pcount()"}, QString(), {Value(1)}).isNil());
    // With the lowercase function line, pcount is an unknown function, so the run returns NIL and
    // sets this error.
    EXPECT_EQ(s(f.oScript.cError), "Error BASE/1001  Función no definida: PCOUNT");
    // With FUNCTION in capitals, pcount reports the one argument passed.
    EXPECT_EQ(f.run({"FUNCTION Main( a )", "RETURN pcount()"}, QString(), {Value(1)}).toInt(), 1);

    // A later definition of a name replaces the earlier one.
    EXPECT_EQ(f.run({"FUNCTION Dato()", "RETURN 1", "FUNCTION Dato()", "RETURN 2", "FUNCTION Main()", "RETURN Dato()"},
                    QStringLiteral("Main")).toInt(), 2);
    // Dato is defined twice and Main once, yet only two functions remain, so the later Dato
    // replaced the earlier one.
    EXPECT_EQ(TScript::aFunctions().size(), 2);
}
