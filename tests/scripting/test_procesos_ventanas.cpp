// The process page, the step debugger, the user-process menu and its
// dialogs offscreen over a temporary company, with the recording presenter.

#include "tests/support/Espera.h"
#include "scripting/ventanas/MenuProcesos.h"
#include "scripting/ventanas/TEditCuenta.h"
#include "scripting/ventanas/TFldScript.h"
#include "scripting/ventanas/TFrmDebug.h"

#include "platform/script/Module.h"
#include "platform/ui/VlmMsg.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TFrmAbout.h"
#include "shell/TFrmMain.h"
#include "shell/TIniFile.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/PaginaPrueba.h"
#include "tests/support/TTestCompany.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// gtest failure messages are streamed as std::string, so each QString shown after a failed check
// goes through this.
std::string s(const QString& c) { return c.toStdString(); }

// Gives an empty string when the path cannot be opened, so a missing file or a folder reads as ""
// instead of stopping the test; used to prove a refused save left a file's bytes as they were.
QString lee(const QString& cFile)
{
    QFile f(cFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// ASSERT_TRUE in a void helper returns only from escribe on failure, not from the test, so a
// caller such as proceso still goes on with the path it built.
void escribe(const QString& cFile, const QString& cText)
{
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cText.toUtf8());
}

// Each test gets its own temporary company, a presenter that records every message box
// (oRec->aShown) and answers questions as told, a helper that drives modal windows, and a
// temporary folder for process files.
struct Procesos : ::testing::Test {
    TTestCompany oCo;
    TScopedRecordingPresenter oRec;
    TModalHelper h;
    QTemporaryDir oDir;
    int nPitidos = 0;
    std::function<void()> bPitidoPrevio;

    // The company must be valid before the processes are registered against it.
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << s(oCo.error());
        RegistraProcesos();
        // SetPitido returns the handler it replaces; keeping it lets TearDown put it back, so
        // beeps are counted only inside this test.
        bPitidoPrevio = SetPitido([this] { ++nPitidos; });
    }
    // Restores the beep handler and clears the process-file dialog override, so a test that
    // replaced either leaves nothing behind; any modal window no Paso step handled fails the test
    // here.
    void TearDown() override
    {
        SetPitido(bPitidoPrevio);
        DialogoFicheroProcesos() = nullptr;
        EXPECT_EQ(h.nInesperados(), 0) << s(h.aInesperados().join(", "));
    }
    // Texts of every recorded message in the order shown, so a test can check the last one or the
    // whole sequence.
    QStringList textos()
    {
        QStringList a;
        for (const auto& m : oRec->aShown)
            a << m.cText;
        return a;
    }
    // Writes the text into the temporary folder and gives back the full path, ready for
    // CargaScript or a menu entry.
    QString proceso(const QString& cName, const QString& cText)
    {
        const QString c = oDir.filePath(cName);
        escribe(c, cText);
        return c;
    }
    // The page's "light" is green when nothing is waiting to be saved, that is when lNeedSave() is
    // false.
    static bool verde(TFldScript* p) { return !p->lNeedSave(); }
};

}  // namespace

TEST_F(Procesos, LoadEditSaveAndAFailedSave)
{
    TPagina<TFldScript> oPag;
    TFldScript* p = oPag.p;
    EXPECT_EQ(p->oLblProceso->text(), "Proceso");
    EXPECT_EQ(p->cPrgDir, OSRV->cScriptDir());
    const QString cFile = proceso("Saldo.prg", "FUNCTION Main()\r\n? 'x'\r\nRETURN NIL\r\n");
    QStringList aPedidos;
    // Stands in for the open/save dialog: both kinds of request get the same file, and the filter
    // asked for must be the page's own.
    p->bFichero = [&](bool lSave, const QString&, const QString& cFilter) {
        aPedidos << (lSave ? "guardar" : "abrir");
        EXPECT_EQ(cFilter, TFldScript::kFiltro);
        return cFile;
    };
    ASSERT_TRUE(p->CargaScript(true));
    EXPECT_EQ(p->oLblProceso->text(), "Saldo.prg");
    // The CR LF lines on disk reach the editor as plain LF lines.
    EXPECT_EQ(p->oEditor->toPlainText(), "FUNCTION Main()\n? 'x'\nRETURN NIL\n");
    EXPECT_TRUE(verde(p));
    EXPECT_EQ(p->oMruFiles.aFiles().first(), QFileInfo(cFile).absoluteFilePath());

    // Tab writes three blanks; any change turns the light red.
    p->oEditor->setFocus();
    // With the cursor after the final newline, the fourth, empty line holds the three blanks, so
    // the cursor shows row 4, column 4 (1-based: three characters then the cursor).
    p->oEditor->moveCursor(QTextCursor::End);
    QTest::keyClick(p->oEditor, Qt::Key_Tab);
    EXPECT_TRUE(p->oEditor->toPlainText().endsWith("\n   "));
    EXPECT_FALSE(verde(p));
    EXPECT_EQ(p->oLblCursor->text(), "Fila: <b>4</b> - Col: <b>4</b>");

    // A folder that is a plain file: told, the light stays red, nothing written.
    const QString cBloqueo = proceso("bloqueo", "no soy una carpeta");
    // The path goes through a plain file as if it were a folder, so Nuevo.prg cannot be created
    // there.
    p->bFichero = [&](bool, const QString&, const QString&) { return cBloqueo + "/Nuevo.prg"; };
    EXPECT_FALSE(p->GuardaScript(true));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown.at(0).cText.startsWith("No se pudo guardar el proceso")) << s(oRec->aShown.at(0).cText);
    EXPECT_FALSE(verde(p));
    EXPECT_EQ(lee(cBloqueo), "no soy una carpeta");
    // A failed save keeps the page on the file it had.
    EXPECT_EQ(p->cPrgFile, QFileInfo(cFile).absoluteFilePath());

    // The save button writes the current file, with CR LF lines.
    p->oBtnSave->click();
    EXPECT_TRUE(verde(p));
    // Lines are written back with CR LF, and the tab's three blanks end the text with no line end
    // after them.
    EXPECT_EQ(lee(cFile), "FUNCTION Main()\r\n? 'x'\r\nRETURN NIL\r\n   ");

    // Loading with changes asks first; "no" keeps everything.
    p->oEditor->insertPlainText("x");
    // The next question is answered "no", so loading must stop and the edited text stay.
    oRec->answer(VLM_NO);
    EXPECT_FALSE(p->CargaScript(false, cFile));
    EXPECT_EQ(textos().last(), "No ha guardado el proceso actual, ¿Desea continuar? ");
}

TEST_F(Procesos, AnUnreadableFileIsNotLoaded)
{
    TPagina<TFldScript> oPag;
    TFldScript* p = oPag.p;
    p->oEditor->setPlainText("lo que había");
    // A folder where a file was expected cannot be read as one.
    const QString cFile = oDir.filePath("carpeta.prg");
    ASSERT_TRUE(QDir().mkpath(cFile));
    // Any question is answered "yes", so the load goes as far as reading the folder and fails
    // there.
    oRec->answer(VLM_SI);
    p->bFichero = [&](bool, const QString&, const QString&) { return cFile; };
    EXPECT_FALSE(p->CargaScript(true));
    EXPECT_EQ(p->oEditor->toPlainText(), "lo que había");
    EXPECT_TRUE(textos().last().startsWith("No se pudo leer el fichero de proceso"));
}

TEST_F(Procesos, DeletingTheCurrentProcess)
{
    TPagina<TFldScript> oPag;
    TFldScript* p = oPag.p;
    // With no current file, deleting only beeps: one beep counted, no question shown.
    p->BorraScript();   // no current file: a beep
    EXPECT_EQ(nPitidos, 1);
    const QString cFile = proceso("Borrar.prg", "? 1");
    ASSERT_TRUE(p->CargaScript(false, cFile));
    // The confirmation is answered "yes", so the file is removed and the page is reset to an
    // empty, unnamed, green process.
    oRec->answer(VLM_SI);
    p->BorraScript();
    EXPECT_EQ(textos().last(), "Desea eliminar el proceso actual");
    EXPECT_FALSE(QFile::exists(cFile));
    EXPECT_TRUE(p->oEditor->toPlainText().isEmpty());
    EXPECT_EQ(p->oLblProceso->text(), "Proceso: ");
    EXPECT_TRUE(p->cPrgFile.isEmpty());
    EXPECT_TRUE(verde(p));
    EXPECT_TRUE(p->oEditor->isEnabled());
}

TEST_F(Procesos, RunWrapsF9SavesFirstAndErrorsGoToTheirLine)
{
    TPagina<TFldScript> oPag;
    TFldScript* p = oPag.p;
    p->oEditor->setPlainText("? 'Hola desde ProcMain'");
    p->RunScript();
    // A bare statement is wrapped as the body of FUNCTION ProcMain(), indented with a tab; the
    // wrapped text counts as a change, so the light turns red.
    EXPECT_TRUE(p->oEditor->toPlainText().startsWith("FUNCTION ProcMain()\n\t? 'Hola"));
    EXPECT_FALSE(verde(p));
    // The output reaches the console asynchronously, so the check waits up to 20000 ms.
    ESPERA_QUE(p->oConsola->toPlainText().contains("Hola desde ProcMain"), 20000);

    // F9 on a changed text without a file asks where to save it, then runs.
    p->oEditor->setPlainText("FUNCTION Main()\n? 'después de guardar'\nRETURN NIL");
    const QString cFile = oDir.filePath("F9.prg");
    bool lPedido = false;
    // lPedido records whether the dialog was asked for a save rather than an open.
    p->bFichero = [&](bool lSave, const QString&, const QString&) {
        lPedido = lSave;
        return cFile;
    };
    p->oEditor->setFocus();
    QTest::keyClick(p->oEditor, Qt::Key_F9);
    EXPECT_TRUE(lPedido);
    EXPECT_TRUE(QFile::exists(cFile));
    EXPECT_TRUE(verde(p));
    ESPERA_QUE(p->oConsola->toPlainText().contains("después de guardar"), 20000);

    // A run-time error: one box, the engine's, with its line and statement;
    // the cursor on that line.
    p->oEditor->setPlainText("FUNCTION Main()\nLOCAL a := 1\n\na := a + 'x'\nRETURN NIL");
    oRec->aShown.clear();
    p->RunScript();
    ASSERT_EQ(oRec->aShown.size(), 1) << s(textos().join(" | "));
    EXPECT_EQ(oRec->aShown.at(0).cTitle, "Error en el proceso");
    EXPECT_TRUE(oRec->aShown.at(0).cText.contains(" en la línea 4:\r\n\r\na := a + 'x'")) << s(oRec->aShown.at(0).cText);
    EXPECT_EQ(p->oEditor->textCursor().blockNumber() + 1, 4);
    // After the error the run button is back to its idle text and the syntax check is usable
    // again.
    EXPECT_EQ(p->oBtnRun->text(), "Ejecu&tar proceso");
    EXPECT_TRUE(p->oBtnTest->isEnabled());

    // The syntax check of a bare text reports what running it would not.
    p->oEditor->setPlainText("? 1");
    oRec->aShown.clear();
    p->TestScript();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown.at(0).cText.startsWith("Sentencia fuera de un procedimiento o función"));
    p->oEditor->setPlainText("FUNCTION Main()\n? 1\nRETURN NIL");
    p->TestScript();
    EXPECT_EQ(oRec->aShown.last().cText, "No se encontraron errores de sintaxis en el Script");
    EXPECT_EQ(oRec->aShown.last().cTitle, "Comprobación de sintaxis del Script");
}

TEST_F(Procesos, StopButtonDuringALongRun)
{
    TPagina<TFldScript> oPag;
    TFldScript* p = oPag.p;
    TPagina<TFldScript> oOtra;
    // 100000 by 100000 iterations, long enough that the run is still going when the timer fires.
    p->oEditor->setPlainText("FUNCTION Main()\n  Bucle()\nRETURN NIL\nFUNCTION Bucle()\n  LOCAL i, j\n"
                             "  FOR i := 1 TO 100000\n    FOR j := 1 TO 100000\n    NEXT\n  NEXT\nRETURN NIL");
    QString cDurante;
    bool lTestActivo = true;
    // A zero-delay timer fires from the event loop that RunScript keeps running, so its body sees
    // the page mid-run.
    QTimer::singleShot(0, p, [&] {
        cDurante = p->oBtnRun->text();
        lTestActivo = p->oBtnTest->isEnabled();
        // Another page's run is refused while this one runs.
        oOtra->oEditor->setPlainText("? 'no'");
        oOtra->RunScript();
        // While running, the run button reads "Parar proceso" and clicking it stops the process.
        p->oBtnRun->click();   // "Parar proceso"
    });
    p->RunScript();
    EXPECT_EQ(cDurante, "Parar proceso");
    EXPECT_FALSE(lTestActivo);
    EXPECT_EQ(nPitidos, 1);
    // The stop is reported once as "Proceso abortado", and no message comes from the other page's
    // refused run.
    EXPECT_EQ(textos(), QStringList({"Proceso abortado"}));
    EXPECT_EQ(p->oBtnRun->text(), "Ejecu&tar proceso");
    EXPECT_TRUE(p->oBtnStep->isEnabled());
}

TEST_F(Procesos, StepDebuggerStopInACalledFunctionGoesOnInTheCaller)
{
    TPagina<TFldScript> oPag;
    TFldScript* p = oPag.p;
    p->oEditor->setPlainText("FUNCTION Main()\n  LOCAL nTotal := 10, cNombre := 'Caja'\n  nTotal := Dentro()\n"
                             "  ? 'vuelta', ValType(nTotal)\nRETURN NIL\nFUNCTION Dentro()\n  ? 'dentro'\nRETURN 5");
    QList<int> aLineas;
    QStringList aVars;
    // Each stop of the debugger: "Stop" inside Dentro, "Siguiente" elsewhere.
    std::function<void(QWidget*)> bPaso = [&](QWidget* w) {
        auto* d = qobject_cast<TFrmDebug*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Ejecución de procesos: Paso a paso");
        const int n = d->oLinea->text().toInt();
        aLineas << n;
        if (n == 4)
            for (int r = 0; r < d->oVars->rowCount(); ++r)
                aVars << d->oVars->item(r, 0)->text() + " " + d->oVars->item(r, 1)->text() + " " + d->oVars->item(r, 2)->text();
        h.Paso(bPaso);
        (n == 7 ? d->oBtnStop : d->oBtnSiguiente)->click();
    };
    h.Paso(bPaso);
    p->RunScript(true);
    // The run goes on after the last debugger window closes, so the checks wait until the page is
    // no longer working.
    ESPERA_QUE(!p->lWorking(), 20000);
    const int n = aLineas.indexOf(7);
    ASSERT_GE(n, 0) << aLineas.size();
    ASSERT_LT(n + 1, aLineas.size());
    EXPECT_EQ(aLineas.at(n + 1), 4);
    EXPECT_TRUE(aVars.contains("LOCAL NTOTAL NIL")) << s(aVars.join(" | "));
    EXPECT_TRUE(aVars.contains("LOCAL CNOMBRE \"Caja\"")) << s(aVars.join(" | "));
    EXPECT_TRUE(p->oConsola->toPlainText().contains("vuelta U"));
    EXPECT_FALSE(p->oConsola->toPlainText().contains("dentro"));
    // The debugger window is gone once the run ends.
    EXPECT_TRUE(p->oFrmDebug.isNull());
}

TEST_F(Procesos, PrintingTheConsoleAndTheProcess)
{
    TPagina<TFldScript> oPag;
    TFldScript* p = oPag.p;
    p->oConsola->setPlainText(QString(120, 'x') + "\ncorta");
    // Informe(2) prints the console: one column, a fixed-pitch font, no footer, margins of 100.
    auto oRep = p->Informe(2);
    EXPECT_EQ(oRep->cJobName(), "Tabulon: Procesos");
    ASSERT_EQ(oRep->aColumns.size(), 1);
    EXPECT_EQ(oRep->aColumns.at(0).nWidth, 150);
    EXPECT_EQ(oRep->oDataFont.family(), "Courier New");
    EXPECT_EQ(oRep->oDataFont.pointSize(), 9);
    EXPECT_TRUE(oRep->oFooter.isEmpty());
    EXPECT_EQ(oRep->nTopMargin, 100);
    EXPECT_EQ(oRep->nBottomMargin, 100);
    const QString cFile = proceso("Imprimir.prg", "? 1");
    ASSERT_TRUE(p->CargaScript(false, cFile));
    // Informe(1) prints the process itself: the file's absolute path, a blank line, then the text.
    oRep = p->Informe(1);
    EXPECT_EQ(oRep->aColumns.at(0).nWidth, 100);
    QStringList aDatos;
    for (const auto& l : oRep->aLineas())
        if (l.nTipo == TReport::TLinea::Datos)
            aDatos << l.aTextos.value(0);
    EXPECT_EQ(aDatos, QStringList({QFileInfo(cFile).absoluteFilePath(), "", "? 1"}));
}

TEST_F(Procesos, PinningTheProcessBesideTwoEntries)
{
    TFrmMain oMain(false);
    TIniFile oIni(OSRV->cUserFile());
    // Entries are stored as name#|#path#|#immediate flag, keyed by their position from 1.
    ASSERT_TRUE(oIni.Set("Atajos Script", "1", "Cierre#|#/p/cierre.prg#|#.T."));
    ASSERT_TRUE(oIni.Set("Atajos Script", "2", "Informe#|#/p/inf.prg#|#.F."));
    InitUserProcs(&oMain);
    auto* p = qobject_cast<TFldScript*>(oMain.OpenFolderPage("Script", false));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->CargaScript(false, proceso("Nuevo.prg", "? 1")));
    // The new entry takes the next key, 3, with the file's base name and the flag off, and the
    // first two entries stay as they were.
    p->InsertMenuItem();
    EXPECT_EQ(textos().last(), "Opción de menú de usuario creada con éxito");
    EXPECT_EQ(oIni.ReadRaw("Atajos Script", "1"), "Cierre#|#/p/cierre.prg#|#.T.");
    EXPECT_EQ(oIni.ReadRaw("Atajos Script", "2"), "Informe#|#/p/inf.prg#|#.F.");
    EXPECT_EQ(oIni.ReadRaw("Atajos Script", "3"), "Nuevo#|#" + p->cPrgFile + "#|#.F.");
    QStringList aMenu;
    for (QAction* a : oMain.oProcMenu->actions())
        aMenu << (a->isSeparator() ? "-" : a->text());
    // The menu lists its edit item and a separator first, then the entries in key order.
    EXPECT_EQ(aMenu, QStringList({"Editar este menú", "-", "Cierre", "Informe", "Nuevo"}));
}

TEST_F(Procesos, AnImmediateRunEntryOpensANewPageRunsAndDisablesTheEditor)
{
    TFrmMain oMain(false);
    const QString cFile = proceso("Inmediato.prg", "? 'ejecutado'");
    // The flag is on, so choosing the entry opens a page and runs the file without asking.
    const QList<TAtajoScript> a{{"Inmediato", cFile, true}};
    SetUserProcs(&oMain, a);
    const int nAntes = oMain.Pages().size();
    oMain.oProcMenu->actions().last()->trigger();
    ASSERT_EQ(oMain.Pages().size(), nAntes + 1);
    auto* p = qobject_cast<TFldScript*>(oMain.Pages().last());
    ASSERT_NE(p, nullptr);
    ESPERA_QUE(p->oConsola->toPlainText().contains("ejecutado"), 20000);
    EXPECT_FALSE(p->oEditor->isEnabled());
    // Any new page again, not this one.
    oMain.oProcMenu->actions().last()->trigger();
    // A second trigger opens yet another page rather than reusing the disabled one.
    EXPECT_EQ(oMain.Pages().size(), nAntes + 2);
}

TEST_F(Procesos, CompiledModulesRunOnlyFromTheirFolders)
{
    const QString cPrg = proceso("Modulo.prg", "FUNCTION ProcMain()\r\n? 'desde el módulo'\r\nRETURN NIL\r\n");
    QDir().mkpath(OSRV->cScriptDir());
    const QString cQcm = QDir(OSRV->cScriptDir()).filePath("Modulo.qcm");
    QString cError;
    // The module is compiled into the script folder, where pinned modules are allowed to run from.
    ASSERT_TRUE(vscript::qcmCompileFile(cPrg, cQcm, OSRV->cScriptDir(), cError)) << s(cError);
    TPagina<TFldScript> oPag;   // its console receives the output
    // A pinned module runs even with the immediate-run flag off.
    BUILDUSEREXEC(nullptr, {{"Módulo", cQcm, false}}, 0)();
    ESPERA_QUE(oPag->oConsola->toPlainText().contains("desde el módulo"), 20000);
    EXPECT_TRUE(oRec->aShown.isEmpty()) << s(textos().join(" | "));

    // The same module elsewhere is refused; a missing one is told.
    const QString cFuera = oDir.filePath("Modulo.qcm");
    ASSERT_TRUE(QFile::copy(cQcm, cFuera));
    // A byte-identical copy outside the script folder is refused with a load error naming the
    // file.
    EXPECT_FALSE(RunQcm(cFuera));
    EXPECT_EQ(textos().last(), "Error en carga de fichero: \r\n\r\n" + cFuera);
    EXPECT_FALSE(RunQcm(oDir.filePath("falta.qcm")));
    EXPECT_EQ(textos().last(), "Fichero inexistente: \r\n\r\n" + oDir.filePath("falta.qcm"));

    // "Procesos Externos" with nothing chosen.
    DialogoFicheroProcesos() = [](const QString& cTitle, const QString&, const QString&) {
        EXPECT_EQ(cTitle, "Seleccione fichero de proceso externo");
        return QString();
    };
    // Closing the dialog is no error: nothing is said.
    const qsizetype nAntes = textos().size();
    ProcExternos(nullptr);
    EXPECT_EQ(textos().size(), nAntes);
}

TEST_F(Procesos, MenuEditorMovesTheSecondOfThreeDownAndSaves)
{
    TIniFile oIni(OSRV->cUserFile());
    const QString cA = proceso("a.prg", "? 1"), cB = proceso("b.prg", "? 2"), cC = proceso("c.qcm", "x");
    // Three entries: A and C without the flag, B with it.
    ASSERT_TRUE(AtajosScript::Guarda(oIni, {{"A", cA, false}, {"B", cB, true}, {"C", cC, false}}));
    TFrmProcMenu oFrm;
    EXPECT_EQ(oFrm.oList->count(), 3);
    // With no row selected, moving and editing are disabled.
    EXPECT_FALSE(oFrm.oBtnSubir->isEnabled());
    EXPECT_FALSE(oFrm.oBtnBajar->isEnabled());
    EXPECT_FALSE(oFrm.oBtnEditar->isEnabled());
    oFrm.oList->setCurrentRow(1);
    EXPECT_TRUE(oFrm.oBtnSubir->isEnabled());
    // B moves from row 1 to row 2, the last, where moving down is no longer possible; saved order
    // becomes A, C, B.
    oFrm.oBtnBajar->click();
    EXPECT_EQ(oFrm.oList->currentRow(), 2);
    EXPECT_FALSE(oFrm.oBtnBajar->isEnabled());

    // "Añadir" opens the entry dialog with "&Aceptar" disabled until a name
    // and an existing file are given.
    h.Paso([&](QWidget* w) {
        auto* d = qobject_cast<TFrmUserProcEdit*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Edición de proceso de usuario");
        EXPECT_FALSE(d->oBtnAceptar->isEnabled());
        d->oArchivo->setText(cA);
        EXPECT_FALSE(d->oBtnAceptar->isEnabled());
        QTest::keyClicks(d->oNombre, "Otra vez A");
        EXPECT_TRUE(d->oBtnAceptar->isEnabled());
        d->oInmediata->setChecked(true);
        d->oBtnAceptar->click();
    });
    oFrm.oBtnAnadir->click();
    EXPECT_EQ(oFrm.oList->count(), 4);
    oFrm.oBtnGuardar->click();
    EXPECT_EQ(oIni.ReadRaw("Atajos Script", "2"), "C#|#" + cC + "#|#.F.");
    EXPECT_EQ(oIni.ReadRaw("Atajos Script", "3"), "B#|#" + cB + "#|#.T.");
    // The added entry goes to the end, key 4, keeping its immediate flag.
    EXPECT_EQ(oIni.ReadRaw("Atajos Script", "4"), "Otra vez A#|#" + cA + "#|#.T.");
    EXPECT_EQ(oFrm.result(), QDialog::Accepted);
}

TEST_F(Procesos, AccountEditResolvesOnLeavingOrEmpties)
{
    // INSERT OR REPLACE guarantees the account exists whatever the company already held.
    oCo.db().run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('5720000001', 'Banco Uno', 'D')");
    QWidget oForm;
    auto* e = new TEditCuenta(&oForm);
    auto* oOtro = new QLineEdit(&oForm);
    oForm.show();
    e->setText("5720000001");
    // Sale is what leaving the field runs: a known code stays, an unknown one empties the field.
    e->Sale();
    EXPECT_EQ(e->text(), "5720000001");
    e->setText("9999999999");
    e->Sale();
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_NE(e->oBtnBuscar, nullptr);
    Q_UNUSED(oOtro);
}

TEST_F(Procesos, PrivateRoutinesPutTheServicesTopicOnTheClipboard)
{
    // The clipboard is cleared first, so its text afterwards can only come from the help button.
    QApplication::clipboard()->clear();
    TFrmRutinasPrivadas oFrm;
    EXPECT_EQ(oFrm.windowTitle(), "Mis rutinas privadas");
    oFrm.show();
    oFrm.oBtnAyuda->click();
    // The help button closes the form; the check waits up to 20000 ms for that before reading the
    // clipboard.
    ESPERA_QUE(!oFrm.isVisible(), 20000);
    const QString c = QApplication::clipboard()->text();
    EXPECT_TRUE(c.contains("title=\"Clase TContaServicios\"")) << s(c.left(300));
    EXPECT_TRUE(c.contains("context=\"6010\""));
    EXPECT_EQ(textos(), QStringList({"Texto enviado al portapapeles"}));
}
