#pragma once
// What the process page and the user-process menu decide, without windows:
// the pinned entries of "Atajos Script", the recent process files, the
// ProcMain wrapping, the run control of a page (one process at a time in the
// whole program, a compile only when the text changed, the stop), the
// program-wide script console, the printed text of a process and the
// folders a compiled module may be run from.

#include "scripting/TScript.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TIniFile;

// ---------------------------------------------------------------- pinned entries

struct TAtajoScript {
    QString cCaption;
    QString cFile;
    bool lRun = false;
    bool operator==(const TAtajoScript&) const = default;
};

namespace AtajosScript {

inline const QString kSeparador = QStringLiteral("#|#");

// The entries in the order the file lists them: empty values and values of
// fewer than two parts are skipped, two parts do not run at once.
QList<TAtajoScript> Lee(const TIniFile& oIni);
// One value: caption #|# path #|# .T./.F.
QString Texto(const TAtajoScript& oAtajo);
// The section written again from scratch, keys "1", "2", ... in list order.
// False when the file could not be written.
bool Guarda(TIniFile& oIni, const QList<TAtajoScript>& aAtajos);
// Pins a process: appended with its name without folder and extension as
// caption, not running at once; the section written again. The new list.
QList<TAtajoScript> Anade(TIniFile& oIni, const QString& cFile, bool* plOk = nullptr);
// A file whose extension is "prg" (any case) opens on a process page; any
// other runs as a compiled module.
bool EsProceso(const QString& cFile);

// The entry dialog accepts a name that is not empty and a file that exists.
bool Valido(const QString& cCaption, const QString& cFile);

}  // namespace AtajosScript

// The list the entry editor works on, with what each button may do.
class TListaAtajos {
public:
    QList<TAtajoScript> aAtajos;
    bool PuedeEditar(int nSel) const { return nSel >= 0 && nSel < aAtajos.size(); }
    bool PuedeSubir(int nSel) const { return PuedeEditar(nSel) && nSel > 0; }
    bool PuedeBajar(int nSel) const { return PuedeEditar(nSel) && nSel < aAtajos.size() - 1; }
    // Exchanges the entry with its neighbour; the entry's new position.
    int Sube(int nSel);
    int Baja(int nSel);
};

// ---------------------------------------------------------------- recent files

// The recent process files: most recent first, at most 10, names compared
// without regard to case. Kept in section "Ficheros Script" as "1", "2", ...
class TMruScript {
public:
    static constexpr int nMax = 10;
    void Carga(const TIniFile& oIni);
    bool Guarda(TIniFile& oIni) const;
    void Anade(const QString& cFile);
    const QStringList& aFiles() const { return m_aFiles; }
    // The item text of entry n (from 0): "&" + n, a blank and the file's name.
    static QString Titulo(int n, const QString& cFile);

private:
    QStringList m_aFiles;
};

// ---------------------------------------------------------------- texts

namespace TextoProceso {

// A text without "FUNCTION " (upper-cased, anywhere, comments included) is
// put inside ProcMain. True when it was wrapped.
bool EnvuelveProcMain(QString& cText);
// The printed text: the file's path and an empty line before the editor's
// text when there is a file.
QString TextoImpresion(const QString& cFile, const QString& cEditor);
// 100 characters a row, or 150 when a line (trailing blanks aside) is longer.
int AnchoLinea(const QString& cText);
// The text's lines wrapped at nWidth (at a blank when the line has one),
// tabs expanded to stops of 5.
QStringList Lineas(const QString& cText, int nWidth);

}  // namespace TextoProceso

// True when a compiled module's real path (links resolved) lies inside the
// process folder or the program's folder.
bool ModuloPermitido(const QString& cFile, const QString& cScriptDir, const QString& cProgramDir);

// ---------------------------------------------------------------- console

// The program-wide target of the scripts' ? and ?? (QOUT, QQOUT, SCROLL).
// Output is gathered and handed over in batches (when a run ends, when the
// program processes its events, or when much has gathered), so a process that
// prints many lines neither slows down nor freezes the window. A target is
// tied to an owner object: once the owner is gone nothing more reaches it.
class TConsolaScript {
public:
    using TAppend = std::function<void(const QString&)>;
    // Sets the target (SCRIPTSETMEMO); a null owner leaves no target.
    static void SetTarget(QObject* oOwner, TAppend bAppend, std::function<void()> bClear);
    static QObject* Owner();
    static void QOut(const QString& cText);   // the text and CR LF
    static void QQOut(const QString& cText);  // the text alone
    static void Scroll();                     // empties the target
    // Hands the gathered text to the target now.
    static void Flush();
    // Routes the runtime's console (and QOUT, QQOUT, SCROLL) here; once.
    static void Instala();
};

// ---------------------------------------------------------------- run control

// The engine of one process page and what a run decides.
class TEjecucionProceso {
public:
    enum Resultado {
        Rechazado,         // another process is running: a beep, nothing else
        ErrorCompilacion,  // MsgError, the cursor to nLinea()
        Abortado,          // "Proceso abortado"
        ErrorEjecucion,    // MsgError once (its line and statement), the cursor to nLinea()
        Terminado
    };
    TEjecucionProceso();
    ~TEjecucionProceso();

    TScript oScript;
    bool lStop = false;     // a stop was asked
    bool lWorking = false;  // a run of this page is going on

    // The step debugger's stop: true runs the statement, false ends the
    // function being stepped with NIL.
    std::function<bool(TScrLin& oLine, int nLine)> bDebug;
    // Called once the text compiled, just before the run starts.
    std::function<void()> bAlEmpezar;

    // Runs the text, wrapped into ProcMain first when it has no function (the
    // caller puts the wrapped text back in its editor: *plWrapped).
    Resultado Ejecuta(QString& cText, bool lStep, bool* plWrapped = nullptr);
    // The syntax check of the text as it stands (no wrapping).
    Resultado Comprueba(const QString& cText);
    // The line of the last error (0 when none).
    int nLinea() const { return oScript.nLine; }

private:
    bool compila(const QString& cText);
    QString m_cCompilado;              // the text of the last good compile
    std::weak_ptr<TScrFun> m_oPrimera; // its first function, while the shared table holds it
};

// ---------------------------------------------------------------- shipped processes

namespace ProcesosDeSerie {

// The program's own processes: "Procesos" beside the program.
QString CarpetaPrograma();
// The shipped processes copied into cDestino (the data root's "Procesos")
// where a file of that name is missing, never over a file already there
// (the user's own or one the user changed). It runs when the data folder
// has not taken this set of shipped processes yet (its first run, and after
// each update of the program that ships another set): the set taken is
// remembered in cIniFile, so a shipped process the user deleted stays
// deleted until the next update. Nothing when both folders are the same.
// The number of files copied.
int Copia(const QString& cOrigen, const QString& cDestino, const QString& cIniFile);
// The same for the services object's folders (the program's processes into
// cScriptDir, remembered in cIniFile).
int CopiaAlDirectorioDeDatos();
// A shipped process by its path under "Procesos" ("Informes/Resumen390.prg"):
// the data root's copy, the one users adapt; the program's when the data
// root has none.
QString Ruta(const QString& cRel);

}  // namespace ProcesosDeSerie
