/*
 * Tests the script preprocessor in two ways: rules added one at a time to TPreprocessor and
 * applied to single lines, and preprocessScript over a whole text. preprocessScript returns each
 * kept line CRLF-ended and tagged "#" plus a five-digit source line number, or an empty text with
 * cError set on failure. The rule table covers #define, #undef, the #command, #xcommand and
 * #xtranslate patterns with their markers, the engine's built-in class and error syntax, and the
 * standard console commands. The other tests cover bad and circular rules, nested #ifdef, comments
 * and continuations, where the built-in rules start, #include limited to named folders, and reset.
 */
#include <gtest/gtest.h>

#include "platform/script/Preprocessor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vscript;

namespace {

// One table row: a label printed on failure, the rules added first, the input line and the
// expected output line.
struct RuleCase {
    const char* cWhat;
    QStringList aRules;
    QString cLine;
    QString cExpected;
};

// Built once at static initialization and shared by every row that uses the engine's syntax.
const QStringList kBuiltins = scriptBuiltinRules();

void writeFile(const QString& cPath, const QByteArray& aText)
{
    QFile f(cPath);
    // ASSERT inside a void helper only leaves the helper, and the caller goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aText);
}

}  // namespace

TEST(Preprocessor, RulesTranslateLinesAsTheTableSays)
{
    // The optional second argument shows an absent clause leaving an empty argument in the result.
    const QString cLogError = "#xtranslate LogError( <cText> [, <lZap> ] ) => Scr_AddCustomError( <cText>, <lZap> )";
    // Rows worth tracing. In "marker stops at the rule's next keyword", <v> takes "nTotal" only up
    // to ":=", and <"v"> quotes it. In "repeated optional clause", the optional result part
    // repeats once per COL clause. "#command keyword shortened" accepts "list" for LISTADO at four
    // letters but not "LIS" at three, while #xcommand takes only the full word. In "newest rule
    // first", the later Hoy() rule wins. "define leaves member names" keeps oDoc:Total as written.
    const QList<RuleCase> aCases = {
        // the engine's class and error syntax
        {"method of a class", kBuiltins, "METHOD Calc(a) CLASS TFoo", "FUNCTION TFoo_Calc(a)"},
        {"method declaration", kBuiltins, "METHOD Calc( a, b )", "ScrMethodClass( 'Calc( a, b )' )"},
        {"inline method after ::", kBuiltins, "METHOD Total INLINE ::nA + 1",
         "ScrInLineClass( 'Total', 'ScrSelf():nA + 1' )"},
        {"class", kBuiltins, "CLASS TFoo", "FUNCTION TFoo();ScrNewClass( 'TFoo' )"},
        {"class from", kBuiltins, "CLASS TFoo FROM TBase", "FUNCTION TFoo();ScrNewClass( 'TFoo', 'TBase' )"},
        {"data with init", kBuiltins, "DATA nTotal INIT 0", "ScrDataClass( 'nTotal', 0)"},
        {"data without init", kBuiltins, "DATA cNombre", "ScrDataClass( 'cNombre', )"},
        {"end class", kBuiltins, "END CLASS", "ScrEndClass();RETURN ScrObject()"},
        {"catch with variable", kBuiltins, "CATCH oErr", "CATCH_SCR oErr"},
        {"catch alone", kBuiltins, "CATCH", "CATCH_SCR"},
        {"try", kBuiltins, "TRY", "TRY_SCR"},
        {"self and super", kBuiltins, "::nA := Super:New( Self )",
         "ScrSelf():nA := ScrSelf():__Super():New( ScrSelf() )"},
        {"pcount any case", kBuiltins, "n := PCount()", "n := Scr_PCount()"},
        {"end with in lower case", kBuiltins, "end with", "END_WITH"},
        {"text literals untouched", kBuiltins, "? \"Self\", Self", "QOut( \"Self\", ScrSelf() )"},
        {"command only at statement start", kBuiltins, "x := TRY", "x := TRY"},
        {"statements split at ;", kBuiltins, "x := 1; TRY", "x := 1; TRY_SCR"},
        // the bank rules' LogError
        {"LogError without lZap", {cLogError}, "LogError( \"Sin cuenta\" )", "Scr_AddCustomError( \"Sin cuenta\",  )"},
        {"LogError with lZap, inside an expression", {cLogError}, "RETURN LogError( \"Cuenta \" + cCta, .F. ) == \"\"",
         "RETURN Scr_AddCustomError( \"Cuenta \" + cCta, .F. ) == \"\""},
        // standard console commands
        {"? list", {}, "? a, b + 1", "QOut( a, b + 1 )"},
        {"?? alone", {}, "??", "QQOut(  )"},
        // each match and result marker
        {"list marker", {"#command TOTALIZA <a,...> => Suma( <a> )"}, "TOTALIZA 1, x+2, f(3,4)", "Suma( 1, x+2, f(3,4) )"},
        {"restricted marker matches", {"#xcommand SET TRAZA <x:ON,OFF> => SetTraza( <\"x\"> )"}, "set traza off",
         "SetTraza( \"off\" )"},
        {"restricted marker refuses other words", {"#xcommand SET TRAZA <x:ON,OFF> => SetTraza( <\"x\"> )"},
         "SET TRAZA QUIZA", "SET TRAZA QUIZA"},
        {"wild marker and dumb stringify", {"#xcommand NOTA <*t*> => _Nota( #<t> )"}, "NOTA pagar a Juan, ya",
         "_Nota( \"pagar a Juan, ya\" )"},
        {"wild marker matching nothing", {"#xcommand NOTA <*t*> => _Nota( #<t> )"}, "NOTA", "_Nota( \"\" )"},
        {"extended marker, a file name", {"#xcommand ABRIR <(f)> => _Abrir( <(f)> )"}, "ABRIR datos\\caja.txt",
         "_Abrir( \"datos\\caja.txt\" )"},
        {"extended marker, an expression", {"#xcommand ABRIR <(f)> => _Abrir( <(f)> )"}, "ABRIR (cDir + cFich)",
         "_Abrir( (cDir + cFich) )"},
        {"extended marker, a macro", {"#xcommand ABRIR <(f)> => _Abrir( <(f)> )"}, "ABRIR &cFich", "_Abrir( cFich )"},
        {"extended marker, a text", {"#xcommand ABRIR <(f)> => _Abrir( <(f)> )"}, "ABRIR 'a b.txt'",
         "_Abrir( 'a b.txt' )"},
        {"normal stringify of a list", {"#xcommand CAMPOS <a,...> => _Campos( <\"a\"> )"}, "CAMPOS Nombre, Cif",
         "_Campos( \"Nombre\", \"Cif\" )"},
        {"dumb stringify of a list", {"#xcommand TRAZA <a,...> => _Traza( #<a> )"}, "TRAZA a, b", "_Traza( \"a, b\" )"},
        {"stringify picks another quote", {"#xcommand TRAZA <a,...> => _Traza( #<a> )"}, "TRAZA \"x\"",
         "_Traza( '\"x\"' )"},
        {"blockify", {"#xcommand CADA <b,...> => _Cada( <{b}> )"}, "CADA x + 1, Foo()",
         "_Cada( {|| x + 1 }, {|| Foo() } )"},
        {"logify present", {"#xcommand LISTAR <x> [<t: TOTAL>] => _Listar( <x>, <.t.> )"}, "LISTAR aDatos TOTAL",
         "_Listar( aDatos, .T. )"},
        {"logify absent", {"#xcommand LISTAR <x> [<t: TOTAL>] => _Listar( <x>, <.t.> )"}, "LISTAR aDatos",
         "_Listar( aDatos, .F. )"},
        {"optional clauses in any order",
         {"#xcommand INFORME <x> [TITULO <t>] [PIE <p>] => _Informe( <x>, <t>, <p> )"},
         "INFORME oR PIE 'fin' TITULO Upper( cTit )", "_Informe( oR, Upper( cTit ), 'fin' )"},
        {"repeated optional clause", {"#xcommand COLUMNAS [COL <c>] => Cols() [; AddCol( <c> )]"},
         "COLUMNAS COL 1 COL n + 2", "Cols() ; AddCol( 1 ); AddCol( n + 2 )"},
        {"nested optional clauses", {"#xcommand MARCA <x> [CON <a> [Y <b>]] => _Marca( <x>, <a>, <b> )"},
         "MARCA 1 CON 2 Y 3", "_Marca( 1, 2, 3 )"},
        {"escaped bracket in the result", {"#xtranslate PRIMERO( <a> ) => <a>\\[1\\]"}, "x := PRIMERO( aLista )",
         "x := aLista[1]"},
        // keyword abbreviation
        {"#command keyword shortened to four letters", {"#command LISTADO <x> => _Listado( <x> )"}, "list oX",
         "_Listado( oX )"},
        {"#command keyword shortened to three letters", {"#command LISTADO <x> => _Listado( <x> )"}, "LIS oX",
         "LIS oX"},
        {"#xcommand keyword never shortened", {"#xcommand IMPRIMIR <x> => Imp( <x> )"}, "IMPR x", "IMPR x"},
        {"marker stops at the rule's next keyword", {"#xcommand ASIGNA <v> := <e> => _Asigna( <\"v\">, <e> )"},
         "ASIGNA nTotal := nA + nB", "_Asigna( \"nTotal\", nA + nB )"},
        // #define
        {"define a constant", {"#define IVA_GENERAL 21"}, "n := nBase * IVA_GENERAL / 100", "n := nBase * 21 / 100"},
        {"define is case sensitive", {"#define IVA_GENERAL 21"}, "n := iva_general", "n := iva_general"},
        {"define leaves member names", {"#define Total 5"}, "n := oDoc:Total + Total", "n := oDoc:Total + 5"},
        {"define with parameters", {"#define REDONDEA(x,d) Round( x, d )"}, "n := REDONDEA(a*b, 2)",
         "n := Round( a*b, 2 )"},
        {"define with parameters needs its arguments", {"#define REDONDEA(x,d) Round( x, d )"}, "n := REDONDEA(a)",
         "n := REDONDEA(a)"},
        {"define without value", {"#define VACIO"}, "x := 1 VACIO", "x := 1"},
        {"undef", {"#define IVA 21", "#undef IVA"}, "n := IVA", "n := IVA"},
        {"define inside a translation result", {"#define IVA 21", "#xtranslate ConIva(<x>) => <x> * (1 + IVA/100)"},
         "n := ConIva( 100 )", "n := 100 * (1 + 21/100)"},
        {"newest rule first", {"#xtranslate Hoy() => Date()", "#xtranslate Hoy() => DateTime()"}, "d := Hoy()",
         "d := DateTime()"},
        {"untouched line keeps its layout", {"#define X 1"}, "   a  :=   b", "   a  :=   b"},
    };
    // Each row gets a fresh TPreprocessor, so one row's rules never reach the next. The rows with
    // no rules show the standard console commands applying anyway.
    for (const RuleCase& c : aCases) {
        TPreprocessor oPP;
        for (const QString& cRule : c.aRules)
            ASSERT_TRUE(oPP.addRule(cRule)) << c.cWhat << ": " << oPP.error().toStdString();
        QString cOut;
        // processLine succeeds when no rule matches and hands the line back unchanged, as in the
        // "refuses other words" row.
        ASSERT_TRUE(oPP.processLine(c.cLine, cOut)) << c.cWhat << ": " << oPP.error().toStdString();
        EXPECT_EQ(cOut, c.cExpected) << c.cWhat;
    }
}

TEST(Preprocessor, BadRulesAndCircularRulesAreErrors)
{
    struct Bad {
        QString cRule;
        QString cError;
    };
    // addRule refuses each rule with its own message. An #else or #endif with no open #ifdef is
    // refused the same way.
    const QList<Bad> aBad = {
        {"#xcommand FOO <x>", "Falta => en #xcommand"},
        {"#xcommand FOO [ <x> => Foo()", "Corchetes [ ] descompensados en el patrón de búsqueda en #xcommand"},
        {"#define", "Error de sintaxis en #define"},
        {"#define F(a,a) a", "Error de sintaxis en #define F"},
        {"#pragma algo", "Directiva del preprocesador desconocida: #pragma"},
        {"#else", "#else sin #ifdef que le corresponda"},
        {"#endif", "#endif sin #ifdef que le corresponda"},
    };
    for (const Bad& b : aBad) {
        TPreprocessor oPP;
        EXPECT_FALSE(oPP.addRule(b.cRule)) << b.cRule.toStdString();
        EXPECT_EQ(oPP.error(), b.cError);
    }
    TPreprocessor oPP;
    // The result contains the pattern again, so "Bucle" would grow without end. addRule accepts
    // the rule, and processLine reports the cycle when it meets the word.
    ASSERT_TRUE(oPP.addRule("#xtranslate Bucle => Bucle + 1"));
    QString cOut;
    EXPECT_FALSE(oPP.processLine("x := Bucle", cOut));
    EXPECT_TRUE(oPP.error().startsWith("Definición circular"));
}

TEST(Preprocessor, NestedIfdefKeepsOnlyTheActiveBranches)
{
    const QString cText =
        "#define CON_IVA\r\n"
        "#ifdef CON_IVA\r\n"
        "  #ifdef CON_RECARGO\r\n"
        "x := 1\r\n"
        "  #else\r\n"
        "x := 2\r\n"
        "    #ifndef CON_RECARGO\r\n"
        "z := 5\r\n"
        "    #endif\r\n"
        "  #endif\r\n"
        "#else\r\n"
        "  #ifdef CON_IVA\r\n"
        "x := 3\r\n"
        "  #endif\r\n"
        "  #pragma lo que sea\r\n"
        "#endif\r\n"
        "#ifndef CON_RECARGO\r\n"
        "y := 1\r\n"
        "#endif\r\n";
    QString cError;
    const QString cOut = preprocessScript(cText, {}, cError);
    EXPECT_EQ(cError, "");
    // Here every source line gives one tagged line, with directives and skipped lines empty, so
    // the tags match the source lines.
    const QString cExpected =
        "#00001\r\n#00002\r\n#00003\r\n#00004\r\n#00005\r\n#00006x := 2\r\n#00007\r\n#00008z := 5\r\n#00009\r\n"
        "#00010\r\n#00011\r\n#00012\r\n#00013\r\n#00014\r\n#00015\r\n#00016\r\n#00017\r\n#00018y := 1\r\n#00019\r\n";
    EXPECT_EQ(cOut, cExpected);

    // An #ifdef left open at the end empties the result and sets the error.
    EXPECT_EQ(preprocessScript("#ifdef A\r\nx := 1\r\n", {}, cError), "");
    EXPECT_EQ(cError, "#ifdef sin #endif");
    // A second #else in one block is refused.
    EXPECT_EQ(preprocessScript("#ifdef A\r\n#else\r\n#else\r\n#endif\r\n", {}, cError), "");
    EXPECT_EQ(cError, "#else ya declarado en #ifdef-#endif");
}

TEST(Preprocessor, CommentsContinuationsAndTags)
{
    const QString cText =
        "/* cabecera\r\n"
        "   de varias líneas */\r\n"
        "* comentario\r\n"
        "// otro\r\n"
        "FUNCTION Main()   // el principal\r\n"
        "   LOCAL c := \"http://x && y\" && nota\r\n"
        "   n := 1 + ;\r\n"
        "        2\r\n"
        "/* una línea */ x := Self\r\n"
        "\r\n"
        "RETURN n\r\n";
    QString cError;
    const QString cOut = preprocessScript(cText, {}, cError);
    EXPECT_EQ(cError, "");
    EXPECT_EQ(cOut,
              "#00005FUNCTION Main()\r\n"
              "#00006   LOCAL c := \"http://x && y\"\r\n"
              "#00007   n := 1 + 2\r\n"
              "#00009x := ScrSelf()\r\n"
              "#00010\r\n"
              "#00011RETURN n\r\n");

    EXPECT_EQ(preprocessScript("/* a\r\n/* b\r\n*/\r\n", {}, cError), "");
    EXPECT_EQ(cError, "Los comentarios no pueden anidarse");
    EXPECT_EQ(preprocessScript("x := 1\r\n*/\r\n", {}, cError), "");
    EXPECT_EQ(cError, "Fin de comentario sin comienzo de comentario");
}

TEST(Preprocessor, BuiltinRulesStartAtTheFirstCapitalFunctionLine)
{
    QString cError;
    // The built-in rules start at a line beginning with "FUNCTION" in capitals, so Self before it
    // stays and Self after it becomes ScrSelf(). Lines ending in LF alone come out ending in CRLF.
    EXPECT_EQ(preprocessScript("x := Self\nFUNCTION Main()\ny := Self\n", {}, cError),
              "#00001x := Self\r\n#00002FUNCTION Main()\r\n#00003y := ScrSelf()\r\n");
    // A lower-case "function" and an indented "FUNCTION" start nothing, so Self and TRY stay as
    // written.
    EXPECT_EQ(preprocessScript("function Main()\ny := Self\n  FUNCTION Otra()\nTRY\n", {}, cError),
              "#00001function Main()\r\n#00002y := Self\r\n#00003  FUNCTION Otra()\r\n#00004TRY\r\n");
    TScriptPPOptions oOpt;
    oOpt.aUserRules << "#xtranslate LogError( <cText> [, <lZap> ] ) => Scr_AddCustomError( <cText>, <lZap> )";
    // User rules given in the options translate LogError in the script's lines.
    EXPECT_EQ(preprocessScript("FUNCTION ScriptBancos( o, l )\nLogError( 'x', .T. )\n", oOpt, cError),
              "#00001FUNCTION ScriptBancos( o, l )\r\n#00002Scr_AddCustomError( 'x', .T. )\r\n");
}

TEST(Preprocessor, IncludeReadsOnlyFromTheNamedFolders)
{
    QTemporaryDir oTmp;
    ASSERT_TRUE(oTmp.isValid());
    const QString cRoot = oTmp.path();
    ASSERT_TRUE(QDir(cRoot).mkpath("Procesos/sub"));
    const QString cProc = cRoot + "/Procesos";
    // defs.ch holds two rules, a statement and a nested include named relative to cProc.
    writeFile(cProc + "/defs.ch",
              "#define TIPO 21\r\n#xtranslate Doble(<x>) => ((<x>)*2)\r\nx := 99\r\n#include \"sub/mas.ch\"\r\n");
    writeFile(cProc + "/sub/mas.ch", "#define OTRO 7\r\n");
    writeFile(cRoot + "/secreto.ch", "#define CLAVE 1\r\n");
    // A link inside the allowed folder that leads to a file outside it.
    ASSERT_TRUE(QFile::link(cRoot + "/secreto.ch", cProc + "/enlace.ch"));

    TScriptPPOptions oOpt;
    QString cError;
    ASSERT_TRUE(scriptIncludeDirs(" " + cProc + " ;;" + cRoot + "/noexiste", oOpt.aIncludeDirs, cError)) << cError.toStdString();
    EXPECT_EQ(oOpt.aIncludeDirs, QStringList{cProc});

    const QString cOut =
        preprocessScript("#include \"defs.ch\"\r\nFUNCTION Main()\r\nRETURN Doble(TIPO) + OTRO\r\n", oOpt, cError);
    EXPECT_EQ(cError, "");
    // The include line leaves an empty tagged line and the included "x := 99" leaves nothing.
    // Doble(TIPO) becomes ((21)*2), with the define applied inside the rule's result, and OTRO
    // comes from the nested include.
    EXPECT_EQ(cOut, "#00001\r\n#00002FUNCTION Main()\r\n#00003RETURN ((21)*2) + 7\r\n");

    // A way out through "..", an absolute path, a drive path, a link pointing outside and a
    // missing file all get the same message.
    const QStringList aRefused = {"../secreto.ch", "sub/../../secreto.ch", cRoot + "/secreto.ch",
                                  "C:\\secreto.ch", "enlace.ch", "falta.ch"};
    for (const QString& cName : aRefused) {
        EXPECT_EQ(preprocessScript("#include \"" + cName + "\"\r\nFUNCTION Main()\r\n", oOpt, cError), "");
        EXPECT_EQ(cError, "No se puede abrir el fichero #include: '" + cName + "'");
    }

    // A file that includes itself stops at a nesting limit instead of recursing.
    writeFile(cProc + "/bucle.ch", "#include \"bucle.ch\"\r\n");
    EXPECT_EQ(preprocessScript("#include \"bucle.ch\"\r\n", oOpt, cError), "");
    EXPECT_EQ(cError, "Demasiados ficheros #include anidados: 'bucle.ch'");

    // without folders nothing can be included, wherever the file is
    EXPECT_EQ(preprocessScript("#include \"defs.ch\"\r\n", {}, cError), "");
    // With no folders given, defs.ch is refused although it exists.
    EXPECT_EQ(cError, "No se puede abrir el fichero #include: 'defs.ch'");

    QStringList aDirs;
    EXPECT_FALSE(scriptIncludeDirs(cProc + ";" + cRoot + "/noexiste", aDirs, cError));
    EXPECT_EQ(cError, "No se encuentra la carpeta de inclusión " + cRoot + "/noexiste");
}

TEST(Preprocessor, ResetForgetsEverythingButTheStandardCommands)
{
    // An include folder, a define, a user translation and an open #ifdef are all set up before
    // reset.
    TPreprocessor oPP;
    oPP.addIncludeFolder(QDir::tempPath());
    ASSERT_TRUE(oPP.addRule("#define IVA 21"));
    ASSERT_TRUE(oPP.addRule("#xtranslate Hoy() => Date()"));
    ASSERT_TRUE(oPP.addRule("#ifdef OTRO"));
    EXPECT_TRUE(oPP.isDefined("IVA"));
    oPP.reset();
    EXPECT_FALSE(oPP.isDefined("IVA"));
    EXPECT_TRUE(oPP.includeFolders().isEmpty());
    // checkEnd succeeds although #ifdef OTRO was left open before reset.
    EXPECT_TRUE(oPP.checkEnd());
    QString cOut;
    // After reset "?" still becomes QOut, while Hoy() and IVA stay as written.
    ASSERT_TRUE(oPP.processLine("? Hoy(), IVA", cOut));
    EXPECT_EQ(cOut, "QOut( Hoy(), IVA )");
}
