#pragma once
// The "Script" tab ("Procesos de usuario"): a process editor above the
// script console, the run, syntax-check and step buttons, the recent files,
// printing and pinning the process to the user-process menu. Any number of
// these pages may be open; one process runs at a time in the whole program.

#include "scripting/ProcesosUsuario.h"
#include "shell/TFormFolder.h"
#include "shell/TFrmMainLink.h"

#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TFrmDebug;
class TReport;
class TVlmButton;

class TFldScript : public TFormFolder {
    Q_OBJECT
public:
    explicit TFldScript(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    ~TFldScript() override;

    static constexpr int HelpId = 4040;
    static inline const QString kFiltro =
        QStringLiteral("Archivos de procesos ( *.prg)|*.prg|Cualquier archivo (*.*) |*.*");

    void CreateForm() override;
    void SetOptionLists() override;
    void SetData() override;

    bool CargaScript(bool lAsk = true, const QString& cFile = QString());
    // True when the file was written.
    bool GuardaScript(bool lAsk = true);
    void BorraScript();
    void RunScript(bool lStep = false);
    void TestScript();
    bool DebugScript(TScrLin& oLine, int nLine);
    void LoadMru(bool lExpand = false);
    void OpenFileFolder();
    // nMode 1 prints, 2 previews modally; nSource 1 the process, 2 the console.
    void Report(int nMode, int nSource);
    // The listing Report prints: one column as wide as the text's rows.
    std::unique_ptr<TReport> Informe(int nSource);
    void InsertMenuItem();
    void BorrarConsola();

    bool lNeedSave() const { return m_lNeedSave; }
    // A process typed and not saved is asked about before the page closes,
    // as any editor's typed work; "Sí" saves it to its file (or asks for one).
    bool HayCambiosSinGuardar() const override { return m_lNeedSave; }
    bool GuardaCambios() override { return GuardaScript(false); }
    bool lWorking() const { return oRun.lWorking; }
    // The recent-files item of the left bar: its sub-list.
    QList<TOpcion> aMruOpciones() const;

    TEjecucionProceso oRun;
    QPointer<TFrmDebug> oFrmDebug;
    TMruScript oMruFiles;
    QString cPrgFile;
    QString cPrgDir;

    QLabel* oLblProceso = nullptr;
    QLabel* oLblCursor = nullptr;
    TVlmButton* oBtnRun = nullptr;
    TVlmButton* oBtnTest = nullptr;
    TVlmButton* oBtnStep = nullptr;
    QToolButton* oBtnSave = nullptr;
    QPlainTextEdit* oEditor = nullptr;
    QPlainTextEdit* oConsola = nullptr;

    // The file dialogs (tests answer them): lSave, folder and filter in; the
    // chosen path out, empty when cancelled.
    std::function<QString(bool lSave, const QString& cDir, const QString& cFilter)> bFichero;
    // The window opened by "Abrir más usados ..." (tests pick the entry).
    std::function<void(const QList<TOpcion>& aOpciones)> bMenuMru;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setNeedSave(bool lNeed);
    void setWorking(bool lWorking);
    void actualizaCursor();
    void vaALinea(int nLine);
    void muestraFichero();
    QString pideFichero(bool lSave);
    void cierraDebug();
    // The beep or the error box of a run or a check; false when it ended well.
    bool muestraError(int nResultado);
    bool m_lNeedSave = false;
    bool m_lCargando = false;
};

// Qt's filter text from the "name|pattern|name|pattern" form.
QString FiltroQt(const QString& cFiltro);
// SCRIPTSETMEMO: the memo that receives the scripts' output from now on.
void SCRIPTSETMEMO(QPlainTextEdit* oMemo);
