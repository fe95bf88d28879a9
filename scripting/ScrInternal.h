#pragma once
// Run states of the script engine shared by its source files. One script
// runs at a time, on the user-interface thread, so these are single states
// of the program.

#include "scripting/TScript.h"

#include <QSet>

#include <vector>

// One call of a script function in progress.
struct TScrFrame
{
    TScrFun* oFun = nullptr;
    int nPCount = 0;
    vscript::ArrayPtr aWith;            // WITH OBJECT targets of this call
    struct TTry
    {
        int nHead;                      // the TRY statement
        int nTarget;                    // where a caught error goes on
        QString cVar;                   // the CATCH variable, empty for none
        size_t nEnum;                   // FOR position depth when armed
        qsizetype nWith;                // WITH depth when armed
    };
    std::vector<TTry> aTry;             // armed TRYs, innermost last
    bool lCaught = false;               // an error of the current statement was caught here
    TTry oCaught{};
    int nPrevPos = 0;                   // the statement run before
    bool lPrevFalse = false;            // ... was a test that failed
    size_t nEnumBase = 0;
    TScrLin* oCurrent = nullptr;
    vscript::Value xResult;            // RETURN's value
};

struct TScrEnum
{
    qint64 nPos = 1;
    vscript::Value uContainer;
};

struct TScrState
{
    TScript* oCurrent = nullptr;        // SCRIPTENGINE()
    std::vector<TScrFrame*> aFrames;    // script calls in progress, innermost last
    std::vector<TScrEnum> aEnum;        // FOR positions (SB_EnumIndex)
    vscript::Value uWith;               // current WITH OBJECT target
    int nRuns = 0;                      // Run() calls in progress
    qint64 nStatements = 0;
    bool lInEvents = false;             // inside processEvents() of a run
    vscript::ClassPtr oClass;           // class being declared
    QSet<QString> aBound;               // names bound in the runtime to the engine
    QSet<TScript*> aEngines;            // live engines
};

TScrState& scrState();

// A process that runs another engine (TScript(), a return model) stays the
// current engine once that one has compiled or run.
struct TScrGuardaActual
{
    TScript* oPrevio = scrState().oCurrent;
    ~TScrGuardaActual() { scrState().oCurrent = oPrevio; }
};
// The engine's error handler while a script function runs (SCRERRORSYS).
vscript::ErrorAction scrErrorSys(vscript::Runtime& rt, const vscript::ErrorPtr& err);

// Names: trimmed, upper case.
inline QString scrName(const QString& c) { return c.trimmed().toUpper(); }

// The runtime the engine runs on (the program-wide one).
inline vscript::Runtime& scrRuntime() { return vscript::Runtime::instance(); }

// True when s begins with the word w followed by blank space.
bool scrWordBlank(const QString& cUpper, const QString& cWord);
// True when s begins with the word w not followed by a name character.
bool scrWord(const QString& cUpper, const QString& cWord);
// Position of cFind (upper case, surrounded by blanks) outside literals; -1.
int scrFindWord(const QString& cText, const QString& cWord);
// Checks the bracket and quote balance of a text ("" when sound).
QString scrBalance(const QString& cText);
