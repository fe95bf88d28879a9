#pragma once
// The script engine of user processes, bank-rule scripts and return-model
// calculations.
//
// A text is preprocessed (comments, continuation lines, built-in and caller
// rules, "#" + 5-digit line tags), cut into functions (TScrFun) and
// statements (TScrLin), and every statement's operand is compiled once into
// a code block of the runtime. Control structures become jumps over the
// flat list of statements; running a function is a loop over positions with
// a dispatch on the statement's kind.
//
//   TScript oScript;                       // New
//   oScript.lPreprocess = true;
//   oScript.cIncludePath = OSRV->cScriptDir();
//   oScript.Reset();
//   if (!oScript.Compile(cTexto)) { oScript.MsgError(); return; }
//   Value x = oScript.Run("ScriptBancos", {oRegistro, lAsistido});
//   if (oScript.IsError()) ...             // cError, nLine, cLine
//
// Parameters, locals and statics of a running function are variables found
// by name, visible to everything the function calls. The table of public
// script functions and the script publics are shared by every engine; each
// engine keeps its own STATIC functions.
//
// Every run is bounded: an operation limit and a call-depth limit (TScript::
// Limits(), read from the program-wide settings file), and pending window
// events are processed every few statements so the program never freezes.

#include "platform/script/Module.h"
#include "platform/script/ScriptRuntime.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TScript;
class TScrFun;
class TScrLin;
struct TScrFrame;

// A variable entry: publics, parameters, locals and statics.
struct TScrVar
{
    QString cName;            // upper case
    vscript::Value uValue;    // current value (saved between runs or calls)
    vscript::Value uInit;     // initial value
    bool lCreated = false;    // publics: created as a program-wide variable
    QString cInit;            // initialiser text ("Array(n)" for name[n])
    vscript::Value bInit;     // locals: the initialiser compiled once
};

// One row of GetVars(): "Public", "Param", "Static" or "LOCAL", name, value.
struct TScrVarInfo
{
    QString cKind;
    QString cName;
    vscript::Value uValue;
};

// Thrown by a per-statement callback to abandon the whole run (the process
// page's Stop). Run() restores its state and lets it through with cError
// empty; the caller catches it and says "Proceso abortado".
class TScriptStop : public std::exception
{
public:
    const char* what() const noexcept override { return "script stopped"; }
};

// Bounds of every run.
struct TScriptLimits
{
    qint64 nMaxOperations = 1000000000;   // runtime operations per run
    int nMaxDepth = 1000;                  // nested script function calls
    int nEventsEvery = 1000;               // statements between two processEvents()
    qint64 nMaxMemoryMB = 1024;            // heap a run may take above what it found
};

// Statement kinds.
enum TScrKind {
    SCR_EXPR = 1, SCR_RETURN = 2, SCR_ELSEIF = 3, SCR_IF = 4, SCR_DOWHILE = 5, SCR_ENDDO = 6, SCR_ELSE = 7,
    SCR_EXIT = 8, SCR_LOOP = 9, SCR_FOR = 10, SCR_NEXT = 11, SCR_DOCASE = 12, SCR_ENDCASE = 13, SCR_ENDIF = 14,
    SCR_CASE = 15, SCR_OTHERWISE = 16, SCR_LOCAL = 17, SCR_STATIC = 18, SCR_WITH = 19, SCR_TRY = 20,
    SCR_ENDTRY = 21, SCR_CATCH = 22
};

class TScrLin
{
public:
    TScrLin(TScrFun* oFun);
    // Compiles one statement; false with the engine's cError set.
    bool New(const QString& cStatement);
    // Runs the statement; the next position (0 leaves the function).
    int Run(TScrFrame& oFrame);
    QString GetPCode() const;

    TScrFun* oFunction = nullptr;
    TScript* oScript = nullptr;
    QString cLine;             // statement text after rewriting
    QString cCode;             // operand text
    int nLine = 0;             // source line
    int nOrder = 0;            // position in the function, from 1
    int nStatement = SCR_EXPR;
    int nJump = 0;             // jump target; ELSEIF/CASE: next branch
    int nJumpEnd = 0;          // ELSEIF/CASE: the statement after ENDIF
    vscript::Value bLine;      // compiled operand
    // FOR: start, step-and-test and test; FOR EACH: container and assignment.
    vscript::Value bStart, bStep, bTest;
    bool lForEach = false;
    int nPrevTest = 0;         // ELSEIF/CASE: the preceding test of the structure
    int nForHead = 0;          // NEXT: its FOR
    int nTryHead = 0;          // END of TRY, CATCH: their TRY
    QString cCatchVar;         // TRY: the variable named on its CATCH
    // EXIT and LOOP: the run-time state of the blocks they leave.
    QList<int> aLeaveTry;
    int nLeaveWith = 0;
    bool lLeaveFor = false;

private:
    bool GenForCode(const QString& cText);
    bool GenForEachCode(const QString& cText);
    bool block(const QString& cExpr, vscript::Value& bOut);
};

class TScrFun
{
public:
    explicit TScrFun(TScript* oScript);
    ~TScrFun();
    // Parses the header ("FUNCTION Name( params )"); false with cError.
    bool New(const QString& cHeader);
    // Compiles one statement and appends it.
    bool AddLine(const QString& cStatement);
    // Checks the structures and files the function in its table.
    bool Close();
    // Runs the function with these arguments (also for nested calls).
    vscript::Value Run(vscript::Args& aArgs);
    vscript::Value Run(const QList<vscript::Value>& aArgs);
    QList<TScrVarInfo> GetVars() const;
    QString Debug() const;
    QString GetPCode() const;

    TScript* oScript = nullptr;
    QString cName;
    QString cParams;
    bool lStatic = false;
    QList<TScrVar> aParams;
    QList<TScrVar> aLocals;
    QList<TScrVar> aStatics;
    std::vector<std::unique_ptr<TScrLin>> aLines;
    vscript::Value xReturn;
    int nState = 0;
    bool lOnCode = false;

    // Compile-time bookkeeping of the open blocks.
    struct TBlock { int nKind; int nPos; };
    struct TIfInfo { int nWhile, nFor, nCases, nBlocks; bool lElse; };
    struct TFlow { int nHead; QList<int> aBranches; int nElse = 0; };
    struct TTryFlow { int nHead; int nCatch = 0; int nWhile, nFor, nCases, nBlocks; };
    struct TLoopFlow { int nKind; int nHead; int nBlocks; QList<int> aExits; QList<int> aLoops; };
    QList<TBlock> aBlock;
    QList<TIfInfo> aIf;
    QList<TIfInfo> aCase;
    QList<TFlow> aIfFlow;
    QList<TTryFlow> aTryFlow;
    QList<TLoopFlow> aLoopFlow;
    int nWhile = 0;
    int nFor = 0;

    // Run-time frames of the calls in progress (innermost last).
    std::vector<TScrFrame*> aCalls;

private:
    friend class TScrLin;
    vscript::Value Call(TScrFrame& oFrame);
    bool IfBeg(TScrLin& l);
    bool IfElse(TScrLin& l, bool lElseIf);
    bool IfEnd(TScrLin& l, bool lCase);
    bool CaseBeg(TScrLin& l);
    bool CaseCase(TScrLin& l, bool lOtherwise);
    bool WhileBeg(TScrLin& l);
    bool WhileEnd(TScrLin& l);
    bool ForBeg(TScrLin& l);
    bool ForEnd(TScrLin& l);
    bool StExitLoop(TScrLin& l, bool lLoop);
    bool TryBeg(TScrLin& l);
    bool TryCatch(TScrLin& l);
    bool TryEnd(TScrLin& l);
    bool WithBeg(TScrLin& l, const QString& cExpr);
    bool WithEnd(TScrLin& l);
    bool End(TScrLin& l, const QString& cWord);
};
using TScrFunPtr = std::shared_ptr<TScrFun>;

class TScript : public vscript::IModuleCompiler
{
public:
    explicit TScript(const QString& cText = QString());   // New
    ~TScript() override;
    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    // ---- members
    QStringList aUserRules;
    QStringList aInclude;
    std::function<QString(const QString& cLine, int nLine)> bCompile;
    std::function<bool(TScrLin& oLine, int nLine)> bRun;
    QString cText;
    QString cLine;
    QString cError;
    QString cPPO;
    QString cIncludePath;
    int nLine = 0;
    bool lPreprocess = false;
    bool lCheckFunctionExists = true;
    vscript::ErrorPtr oError;
    QList<QPair<QString, TScrFunPtr>> aStaticFun;

    // ---- class-wide tables, shared by every engine
    static QList<QPair<QString, TScrFunPtr>>& aFunctions();
    // The shared table put back as it was (taken with aFunctions()): what a
    // nested engine's Reset emptied under a running process, a return model
    // calculated from it, is the process's again.
    static void RestauraFunciones(const QList<QPair<QString, TScrFunPtr>>& a);
    static QList<TScrVar>& aPublics();
    static QString& cPublics();

    // ---- operations
    // What every caller does first: preprocessing on, the include path the
    // services object's script folder (made when it is missing, so that a
    // fresh data root still compiles) followed by ";" and the INCLUDE
    // environment variable when that is set.
    void SetDefaults();
    void Reset();
    void End() { Reset(); }
    QString PreProcess(const QString& cSource);
    bool Compile();
    bool Compile(const QString& cSource);
    // Runs a function ("" = the first public one) with at most ten arguments.
    vscript::Value Run(const QString& cFunction = QString(), const QList<vscript::Value>& aArgs = {});
    bool IsFunction(const QString& cName, bool lStatic = false) const;
    TScrFunPtr GetFunction(const QString& cName) const;
    bool DelFunction(const QString& cName, bool lStatic = false);
    bool AddPublic(const QString& cDecl);
    void IniPublics();
    void EndPublics(bool lReset = false);
    bool MsgError() const;
    QString GetError() const;
    bool IsError() const { return !cError.isEmpty(); }
    QString AddError(const QString& cAdd, bool lZap = true);
    void AddRule(const QString& cRule) { aUserRules << cRule; }
    void AddRules();
    QString SavePCode(const QString& cFile = QString()) const;
    QString LoadPCode(const QString& cFileOrText);

    // The module loader's compiler: the functions of a tagged text, kept
    // by this engine and out of the shared table.
    bool compileModule(const QString& cTaggedScript, QList<QPair<QString, vscript::NativeFunction>>& aFunctions,
                       QString& cError) override;

    // The engine that last started a compilation or a run (SCRIPTENGINE).
    static TScript* Current();
    // The script object this engine is for scripts (SCRIPTENGINE()).
    vscript::Value AsValue();
    // True while a script of any engine is running.
    static bool IsRunning();
    static TScriptLimits& Limits();
    // Reads the limits from the [Procesos] section of an ini file
    // (MaxOperaciones, MaxLlamadas, EventosCada); missing keys keep their value.
    static void LoadLimits(const QString& cIniFile);

    // Files a compiled function in the STATIC or public table (a later
    // definition replaces an earlier one).
    void AddFunction(const TScrFunPtr& oFun);

private:
    friend class TScrFun;
    friend class TScrLin;
    bool compileText(const QString& cSource);
    static void syncBindings();
    TScrFunPtr m_oOpen;            // function being compiled
    bool m_lModule = false;        // compiling a module: functions go to m_aModule
    QList<TScrFunPtr> m_aModule;
    bool m_lIncludeBuilt = false;
    std::shared_ptr<TScript*> m_pAlive;
};

// ---- module functions (also callable by scripts under the same names)
vscript::Value SCR_MACEVAL(const QString& cExpr, TScript* oScript, bool lBlock = false);
QString SCR_GETERROR(const vscript::ErrorPtr& oError);
// Splits at cSep outside brackets and literals; an unbalanced text sets the
// engine's error ("Paréntesis sin cerrar", "Literal de texto sin cerrar") and
// gives an empty list.
QStringList SCR_LINE2LIST(const QString& cText, TScript* oScript, const QString& cSep = QStringLiteral(","));
QList<TScrVar> SCR_VARLIST(const QString& cDecl, TScript* oScript, bool lEval = true);
QString GETSCRTOKEN(int nKind);

// Registers the engine's functions (SCRIPTENGINE, Scr_*, SB_EnumIndex, the
// class functions, SCRERRORSYS) in the runtime; done once by every TScript.
void ScrRegisterEngineFunctions(vscript::Runtime& rt);
// The current Self of script classes, and the class functions.
void SCRRESETCLASSES();
