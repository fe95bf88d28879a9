// What the process page and the user-process menu decide, without windows:
// pinned entries and their settings form, recent files, wrapping into
// ProcMain, the run control (stop, one run at a time, compiling only when
// needed), the console and the printed text.

#include "scripting/ProcesosUsuario.h"

#include "ScrTestUtil.h"
#include "shell/SettingsFiles.h"
#include "shell/TIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Tests, without windows, the logic behind the process page and the user-process menu, writing ini
// files and scripts into temporary folders. Pinned entries are read, appended, reordered and saved
// through TIniFile in the Atajos Script section. Recent files keep their order in TMruScript, and
// TextoProceso wraps, measures and splits text. Each run test has its own TEjecucionProceso, with
// console output routed to a string. Together they check the program-wide rule of one run at a
// time and the shared function table.
QString ini(const QTemporaryDir& d) { return d.filePath(QStringLiteral("usuario.ini")); }

void escribe(const QString& cFile, const QByteArray& a)
{
    QFile f(cFile);
    // A failed ASSERT here only leaves this helper; the calling test goes on and fails later on
    // what it reads.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(a);
}

}  // namespace

// ---------------------------------------------------------------- pinned entries

TEST(AtajosScript, ReadingRules)
{
    QTemporaryDir d;
    escribe(ini(d), "[Atajos Script]\r\n"
                    "5=Cierre#|#/p/cierre.prg#|#.T.\r\n"
                    "1=Solo nombre\r\n"
                    "2=\r\n"
                    "3=Informe#|#/p/inf.prg\r\n"
                    "4=Modulo#|#/p/m.qcm#|#.F.\r\n");
    // So entry 5 leads the list even though its key is the highest.
    const QList<TAtajoScript> a = AtajosScript::Lee(TIniFile(ini(d)));
    // In the file's order; one part and empty values skipped; two parts: not at once.
    const QList<TAtajoScript> aEsperado{{"Cierre", "/p/cierre.prg", true},
                                        {"Informe", "/p/inf.prg", false},
                                        {"Modulo", "/p/m.qcm", false}};
    EXPECT_EQ(a, aEsperado);
}

TEST(AtajosScript, PinningBesideTwoEntriesKeepsThem)
{
    QTemporaryDir d;
    TIniFile oIni(ini(d));
    ASSERT_TRUE(oIni.Set("Atajos Script", "1", "Cierre#|#/p/cierre.prg#|#.T."));
    ASSERT_TRUE(oIni.Set("Atajos Script", "2", "Informe#|#/p/inf.prg#|#.F."));
    bool lOk = false;
    // The new entry's caption is the file name without its folder or extension.
    const QList<TAtajoScript> a = AtajosScript::Anade(oIni, QStringLiteral("/datos/Procesos/Resumen Anual.prg"), &lOk);
    EXPECT_TRUE(lOk);
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(oIni.Keys("Atajos Script"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(oIni.ReadRaw("Atajos Script", "1"), "Cierre#|#/p/cierre.prg#|#.T.");
    EXPECT_EQ(oIni.ReadRaw("Atajos Script", "2"), "Informe#|#/p/inf.prg#|#.F.");
    EXPECT_EQ(oIni.ReadRaw("Atajos Script", "3"), "Resumen Anual#|#/datos/Procesos/Resumen Anual.prg#|#.F.");
}

TEST(AtajosScript, MovingTheSecondOfThreeDownAndSaving)
{
    QTemporaryDir d;
    TIniFile oIni(ini(d));
    TListaAtajos o;
    o.aAtajos = {{"A", "/a.prg", false}, {"B", "/b.prg", true}, {"C", "/c.qcm", false}};
    // Index -1, moving the first entry up and moving the last entry down are all refused.
    EXPECT_FALSE(o.PuedeSubir(-1));
    EXPECT_FALSE(o.PuedeBajar(-1));
    EXPECT_FALSE(o.PuedeSubir(0));
    EXPECT_FALSE(o.PuedeBajar(2));
    // Baja answers with the new index of the moved entry: 1 becomes 2.
    EXPECT_EQ(o.Baja(1), 2);
    ASSERT_TRUE(AtajosScript::Guarda(oIni, o.aAtajos));
    // Guarda numbers keys from 1 in list order, so B, now third, is under key 3 and C is under key
    // 2.
    EXPECT_EQ(oIni.ReadRaw("Atajos Script", "3"), "B#|#/b.prg#|#.T.");
    EXPECT_EQ(oIni.ReadRaw("Atajos Script", "2"), "C#|#/c.qcm#|#.F.");
    EXPECT_EQ(o.Sube(2), 1);
    EXPECT_EQ(o.aAtajos.at(1).cCaption, "B");
}

TEST(AtajosScript, DispatchAndValidation)
{
    // Only the .prg extension, in any letter case, marks a process.
    EXPECT_TRUE(AtajosScript::EsProceso("/p/Cierre.PRG"));
    EXPECT_TRUE(AtajosScript::EsProceso("/p/cierre.prg"));
    EXPECT_FALSE(AtajosScript::EsProceso("/p/cierre.qcm"));
    QTemporaryDir d;
    const QString cFile = d.filePath("x.prg");
    escribe(cFile, "? 1\r\n");
    EXPECT_TRUE(AtajosScript::Valido("Uno", cFile));
    // A blank caption, a missing file or a folder each make an entry invalid.
    EXPECT_FALSE(AtajosScript::Valido("  ", cFile));
    EXPECT_FALSE(AtajosScript::Valido("Uno", d.filePath("no.prg")));
    EXPECT_FALSE(AtajosScript::Valido("Uno", d.path()));
}

// ---------------------------------------------------------------- recent files

TEST(MruScript, MostRecentFirstTenAtMostCaseAside)
{
    TMruScript o;
    // Twelve files are added, so the first two fall off: the list keeps ten, newest first, from
    // f12 down to f3.
    for (int i = 1; i <= 12; ++i)
        o.Anade(QStringLiteral("/p/f%1.prg").arg(i));
    ASSERT_EQ(o.aFiles().size(), 10);
    EXPECT_EQ(o.aFiles().first(), "/p/f12.prg");
    EXPECT_EQ(o.aFiles().last(), "/p/f3.prg");
    // The same path in another letter case replaces the old entry and moves to the front in its
    // new spelling, keeping the count at ten.
    o.Anade("/P/F5.PRG");
    EXPECT_EQ(o.aFiles().size(), 10);
    EXPECT_EQ(o.aFiles().first(), "/P/F5.PRG");
    EXPECT_EQ(o.aFiles().filter("f5", Qt::CaseInsensitive).size(), 1);
    // A menu title is an ampersand and the index, then the file name without its folder.
    EXPECT_EQ(TMruScript::Titulo(0, "/p/Cierre.prg"), "&0 Cierre.prg");

    QTemporaryDir d;
    TIniFile oIni(ini(d));
    ASSERT_TRUE(o.Guarda(oIni));
    TMruScript o2;
    o2.Carga(oIni);
    EXPECT_EQ(o2.aFiles(), o.aFiles());
}

// ---------------------------------------------------------------- texts

TEST(TextoProceso, WrappingIntoProcMain)
{
    struct Caso { QString cText; bool lWrapped; };
    // The word function followed by a blank, in any case and even inside a comment, leaves the
    // text as it is; 'FUNCTIONES' has no blank after the word, so that text is wrapped.
    const QList<Caso> aCasos{
        {"? 1", true},
        {"function Main()\r\n? 1\r\nreturn nil", false},
        {"// una function que no hay\r\n? 1", false},   // in a comment, any case: not wrapped
        {"? 'FUNCTIONES'", true},                        // no blank after the word
    };
    for (const Caso& c : aCasos) {
        QString t = c.cText;
        EXPECT_EQ(TextoProceso::EnvuelveProcMain(t), c.lWrapped) << s(c.cText);
        // A wrapped text is placed between a ProcMain header and RETURN NIL, with its first line
        // indented by a tab.
        EXPECT_EQ(t, c.lWrapped ? "FUNCTION ProcMain()\r\n\t" + c.cText + "\r\nRETURN NIL" : c.cText);
    }
}

TEST(TextoProceso, PrintWidthAndWrapping)
{
    // 100 characters followed by four trailing blanks measure 100, while a longest line of 120
    // gives 150.
    EXPECT_EQ(TextoProceso::AnchoLinea(QString(100, 'x') + "    \r\ncorta"), 100);
    EXPECT_EQ(TextoProceso::AnchoLinea("uno\r\n" + QString(120, 'x')), 150);
    // A file name heads the printed text, followed by a blank line; with no name, the text prints
    // alone.
    EXPECT_EQ(TextoProceso::TextoImpresion("/p/a.prg", "? 1"), "/p/a.prg\r\n\r\n? 1");
    EXPECT_EQ(TextoProceso::TextoImpresion("", "? 1"), "? 1");
    // Tabs to stops of 5, words kept whole, a word longer than a row cut.
    EXPECT_EQ(TextoProceso::Lineas("a\tb", 100), QStringList({"a    b"}));
    // 'uno dos' is 7 characters and fits in 8; adding ' tres' would not.
    EXPECT_EQ(TextoProceso::Lineas("uno dos tres", 8), QStringList({"uno dos", "tres"}));
    // The 10-letter word is cut every 4 characters, and the empty line between is kept.
    EXPECT_EQ(TextoProceso::Lineas("abcdefghij\r\n\r\nx", 4), QStringList({"abcd", "efgh", "ij", "", "x"}));
}

TEST(TextoProceso, ModulesOnlyFromTheProcessOrProgramFolder)
{
    QTemporaryDir oScripts, oPrograma, oFuera;
    const QString cDentro = oScripts.filePath("m.qcm"), cPrograma = oPrograma.filePath("p.qcm"),
                  cFuera = oFuera.filePath("m.qcm"), cEnlace = oScripts.filePath("enlace.qcm");
    for (const QString& c : {cDentro, cPrograma, cFuera})
        escribe(c, "x");
    ASSERT_TRUE(QFile::link(cFuera, cEnlace));
    // The arguments are the module, the process folder and the program folder; a file in either
    // folder passes.
    EXPECT_TRUE(ModuloPermitido(cDentro, oScripts.path(), oPrograma.path()));
    EXPECT_TRUE(ModuloPermitido(cPrograma, oScripts.path(), oPrograma.path()));
    EXPECT_FALSE(ModuloPermitido(cFuera, oScripts.path(), oPrograma.path()));
    // A link in the process folder to a module elsewhere counts where it points.
    EXPECT_FALSE(ModuloPermitido(cEnlace, oScripts.path(), oPrograma.path()));
    EXPECT_FALSE(ModuloPermitido(oScripts.filePath("falta.qcm"), oScripts.path(), oPrograma.path()));
}

// ---------------------------------------------------------------- console and runs

class EjecucionProceso : public ::testing::Test {
protected:
    void SetUp() override
    {
        oDueno = std::make_unique<QObject>();
        // Output is appended to cSalida, and the clear callback empties it, which is what SCROLL()
        // is seen to do below.
        TConsolaScript::SetTarget(oDueno.get(), [this](const QString& c) { cSalida += c; }, [this] { cSalida.clear(); });
    }
    void TearDown() override { TConsolaScript::SetTarget(nullptr, nullptr, nullptr); }
    // The console's owner; once it is destroyed, Owner() gives null, as checked below.
    std::unique_ptr<QObject> oDueno;
    QString cSalida;
    TEjecucionProceso oRun;
};

TEST_F(EjecucionProceso, BareTextRunsWrappedButFailsTheSyntaxCheck)
{
    QString t = "? 'Hola'\r\n?? 'sin salto'";
    // Comprueba checks the text as given, without wrapping, so a bare statement is a compile
    // error.
    EXPECT_EQ(oRun.Comprueba(t), TEjecucionProceso::ErrorCompilacion);
    EXPECT_EQ(oRun.oScript.cError, "Sentencia fuera de un procedimiento o función");
    bool lWrapped = false;
    // Ejecuta wraps the text in place and reports that it did so through the last argument.
    EXPECT_EQ(oRun.Ejecuta(t, false, &lWrapped), TEjecucionProceso::Terminado);
    EXPECT_TRUE(lWrapped);
    EXPECT_TRUE(t.startsWith("FUNCTION ProcMain()"));
    EXPECT_EQ(cSalida, "Hola\r\nsin salto");
}

TEST_F(EjecucionProceso, FunctionOnlyInACommentIsNotWrappedAndFails)
{
    QString t = "// esta Function calcula\r\n? 1";
    // The word in the comment keeps the text unwrapped, so it fails to compile and prints nothing.
    EXPECT_EQ(oRun.Ejecuta(t, false), TEjecucionProceso::ErrorCompilacion);
    EXPECT_EQ(oRun.oScript.cError, "Sentencia fuera de un procedimiento o función");
    EXPECT_TRUE(cSalida.isEmpty());
}

TEST_F(EjecucionProceso, ConsoleScrollAndAClosedWindow)
{
    QString t = TScrFixture::text({"FUNCTION Main()", "? 'uno'", "SCROLL()", "? 'dos', 2", "RETURN NIL"});
    EXPECT_EQ(oRun.Ejecuta(t, false), TEjecucionProceso::Terminado);
    // SCROLL() cleared 'uno', so what remains is the line printed after it.
    EXPECT_TRUE(cSalida.startsWith("dos")) << s(cSalida);
    EXPECT_TRUE(cSalida.endsWith("2\r\n")) << s(cSalida);
    const QString cAntes = cSalida;
    oDueno.reset();   // the window went
    EXPECT_EQ(TConsolaScript::Owner(), nullptr);
    // With no owner, the run still finishes, but its output reaches nobody.
    EXPECT_EQ(oRun.Ejecuta(t, false), TEjecucionProceso::Terminado);
    EXPECT_EQ(cSalida, cAntes);
}

TEST_F(EjecucionProceso, RunTimeErrorCarriesItsLine)
{
    QString t = TScrFixture::text({"FUNCTION Main()", "LOCAL a := 1", "a := a + 'x'", "RETURN NIL"});
    EXPECT_EQ(oRun.Ejecuta(t, false), TEjecucionProceso::ErrorEjecucion);
    EXPECT_FALSE(oRun.oScript.cError.isEmpty());
    // The line is counted from 1 within the text given: the one that adds a string to a number.
    EXPECT_EQ(oRun.nLinea(), 3);
    EXPECT_FALSE(oRun.lWorking);
}

TEST_F(EjecucionProceso, StopInsideANestedLoopOfACalledFunction)
{
    QString t = TScrFixture::text({"FUNCTION Main()", "  Bucle()", "  ? 'no llega'", "RETURN NIL",
                                   "FUNCTION Bucle()", "  LOCAL i, j", "  FOR i := 1 TO 100000",
                                   "    FOR j := 1 TO 100000", "    NEXT", "  NEXT", "RETURN NIL"});
    // The nested loops run 100000 by 100000 times, so only the stop flag ends the run.
    bool lDuranteRun = false;
    // Fires while the engine lets the window system run between statements.
    QTimer::singleShot(0, [&] {
        lDuranteRun = oRun.lWorking && TScript::IsRunning();
        oRun.lStop = true;
    });
    // The stop ends the whole run, not just Bucle: Main never prints its line, and no error text
    // is left.
    EXPECT_EQ(oRun.Ejecuta(t, false), TEjecucionProceso::Abortado);
    EXPECT_TRUE(lDuranteRun);
    EXPECT_TRUE(oRun.oScript.cError.isEmpty());
    EXPECT_FALSE(oRun.lWorking);
    EXPECT_FALSE(TScript::IsRunning());
    EXPECT_FALSE(cSalida.contains("no llega"));
}

TEST_F(EjecucionProceso, OneRunAtATimeInTheWholeProgram)
{
    QString t = TScrFixture::text({"FUNCTION Main()", "  LOCAL i", "  FOR i := 1 TO 10000000", "  NEXT", "RETURN NIL"});
    TEjecucionProceso oOtro;
    TEjecucionProceso::Resultado rOtro = TEjecucionProceso::Terminado, rMismo = TEjecucionProceso::Terminado;
    // Fires during oRun's run: a second runner and oRun itself are both refused, and then oRun is
    // told to stop.
    QTimer::singleShot(0, [&] {
        QString t2 = "? 'otro'";
        rOtro = oOtro.Ejecuta(t2, false);
        rMismo = oRun.Ejecuta(t2, false);
        oRun.lStop = true;
    });
    EXPECT_EQ(oRun.Ejecuta(t, false), TEjecucionProceso::Abortado);
    EXPECT_EQ(rOtro, TEjecucionProceso::Rechazado);
    EXPECT_EQ(rMismo, TEjecucionProceso::Rechazado);
    EXPECT_FALSE(cSalida.contains("otro"));
}

TEST_F(EjecucionProceso, CompilesAgainOnlyWhenTheTextOrTheSharedTableChanged)
{
    QString t = TScrFixture::text({"FUNCTION Main()", "? 'x'", "RETURN NIL"});
    ASSERT_EQ(oRun.Ejecuta(t, false), TEjecucionProceso::Terminado);
    // The identity of the compiled Main; an equal pointer after the second run means it was not
    // compiled again.
    const TScrFunPtr oPrimera = TScript::aFunctions().first().second;
    ASSERT_EQ(oRun.Ejecuta(t, false), TEjecucionProceso::Terminado);
    EXPECT_EQ(TScript::aFunctions().first().second, oPrimera);   // not compiled again
    // Another engine (a bank rule) resets the shared table.
    TScrFixture f;
    // Compiling in another engine replaces the shared table, so the next run must notice this and
    // compile its own text again to print x.
    ASSERT_TRUE(f.compile({"FUNCTION Otra()", "? 'otra'", "RETURN NIL"}));
    cSalida.clear();
    ASSERT_EQ(oRun.Ejecuta(t, false), TEjecucionProceso::Terminado);
    EXPECT_EQ(cSalida, "x\r\n");
    QString t2 = TScrFixture::text({"FUNCTION Main()", "? 'y'", "RETURN NIL"});
    cSalida.clear();
    // A changed text is compiled anew, so it prints y rather than the x of the previous compile.
    ASSERT_EQ(oRun.Ejecuta(t2, false), TEjecucionProceso::Terminado);
    EXPECT_EQ(cSalida, "y\r\n");
}

TEST_F(EjecucionProceso, StepCallbackStopEndsOnlyTheSteppedFunction)
{
    QString t = TScrFixture::text({"FUNCTION Main()", "  LOCAL x", "  x := Dentro()", "  ? 'vuelta', ValType(x)",
                                   "RETURN NIL", "FUNCTION Dentro()", "  ? 'dentro'", "RETURN 5"});
    QList<int> aLineas;
    // Called at each stepped line with that line's number; returning false ends the current
    // function, not the run.
    oRun.bDebug = [&](TScrLin& l, int n) {
        aLineas << n;
        // Function names are compared in upper case.
        return l.oFunction->cName != "DENTRO";   // "Stop" as soon as Dentro is stepped
    };
    EXPECT_EQ(oRun.Ejecuta(t, true), TEjecucionProceso::Terminado);
    // Dentro gave NIL without printing; stepping went on at the caller's next statement.
    EXPECT_EQ(cSalida, "vuelta U\r\n");
    const int n = aLineas.indexOf(7);
    ASSERT_GE(n, 0);
    ASSERT_LT(n + 1, aLineas.size());
    EXPECT_EQ(aLineas.at(n + 1), 4);
}
