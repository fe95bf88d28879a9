/*
 * Implements the script engine: compiling source text into TScrFun functions, storing them,
 * exposing them to the runtime by name and running them. Compile optionally preprocesses the text,
 * then compileText splits it into statements and feeds them to the function being built.
 * AddFunction stores finished functions, and syncBindings registers a trampoline per name that
 * looks the function up in the current engine at each call. Run and the module entry points wrap
 * execution in TRunScope, which applies limits on the outermost run and tracks the current engine
 * in the process-wide scrState. The global function table, publics and limits are statics shared
 * by every TScript, while static functions belong to one engine.
 */
#include "scripting/ScrInternal.h"
#include "scripting/ScriptHost.h"

#include "platform/fichero/Ficheros.h"
#include "platform/script/Preprocessor.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

using namespace vscript;

// Holds process-wide state shared by every engine: the current engine, run depth, live engines,
// bound names, the FOR position stack and the event flag.
TScrState& scrState()
{
    static TScrState s;
    return s;
}

// True when u starts with w followed by whitespace: "IF x" matches IF, while "IF" alone or "IF(x)"
// does not.
bool scrWordBlank(const QString& u, const QString& w)
{
    return u.size() > w.size() && u.startsWith(w) && u[w.size()].isSpace();
}

// True when u starts with w as a whole word: "EXIT" and "EXIT;" match EXIT, while "EXITO" does
// not.
bool scrWord(const QString& u, const QString& w)
{
    if (!u.startsWith(w))
        return false;
    if (u.size() == w.size())
        return true;
    const QChar c = u[w.size()];
    return !(c.isLetterOrNumber() || c == u'_');
}

// Finds cWord, which must be upper case, outside literals as a word with whitespace on both sides,
// and returns its start index or -1. A word at index 0 or at the very end never matches, which is
// why callers pad the text with spaces.
int scrFindWord(const QString& cText, const QString& cWord)
{
    const QString u = cText.toUpper();
    QChar q;
    for (int i = 0; i < u.size(); ++i) {
        const QChar c = u[i];
        if (!q.isNull()) {
            if (c == q)
                q = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            q = c;
            continue;
        }
        if (c.isSpace() && u.mid(i + 1, cWord.size()) == cWord && i + 1 + cWord.size() < u.size()
            && u[i + 1 + cWord.size()].isSpace())
            return i + 1;
    }
    return -1;
}

namespace {

// Splits outside brackets and literals; the error text on imbalance.
QString splitBalanced(const QString& c, const QString& cSep, QStringList* pOut)
{
    QString cur;
    int nDepth = 0;
    bool lNegative = false;
    QChar q;
    for (int i = 0; i < c.size(); ++i) {
        const QChar ch = c[i];
        if (!q.isNull()) {
            cur += ch;
            if (ch == q)
                q = QChar();
            continue;
        }
        if (ch == u'"' || ch == u'\'') {
            q = ch;
            cur += ch;
            continue;
        }
        // One depth counter serves all three bracket kinds, so only the counts must balance; "("
        // may be closed by "]".
        if (ch == u'(' || ch == u'{' || ch == u'[')
            ++nDepth;
        else if (ch == u')' || ch == u'}' || ch == u']') {
            // A closer seen before its opener is remembered even if the totals later balance, so
            // ")(" is reported.
            if (--nDepth < 0)
                lNegative = true;
        }
        // Separators split only at depth 0 and outside literals, so "a(1,2), b" splits at the
        // second comma only.
        if (pOut && nDepth == 0 && !cSep.isEmpty() && QStringView(c).mid(i, cSep.size()) == cSep) {
            *pOut << cur;
            cur.clear();
            i += int(cSep.size()) - 1;
            continue;
        }
        cur += ch;
    }
    if (!q.isNull())
        return QStringLiteral("Literal de texto sin cerrar");
    if (nDepth != 0 || lNegative)
        return QStringLiteral("Paréntesis sin cerrar");
    // The last piece is added only when the text is balanced; with an empty cSep the call only
    // validates.
    if (pOut)
        *pOut << cur;
    return QString();
}

// Set once the limits have been read from the server's INI file, so later outermost runs do not
// read it again.
bool s_lLimitsLoaded = false;

// Names a statement kind for messages. Kinds 1 to 22 index the table at n - 1, so 2 gives
// "RETURN"; any other number gives an empty string.
QString keywordOfKind(int n)
{
    static const char* const a[] = {"",        "RETURN", "ELSEIF", "IF",        "DO WHILE", "END DO", "ELSE",
                                    "EXIT",    "LOOP",   "FOR",    "NEXT",      "DO CASE",  "END CASE", "ENDIF",
                                    "CASE",    "OTHERWISE", "LOCAL", "STATIC", "WITH OBJECT", "TRY", "END TRY",
                                    "CATCH  "};
    return n >= 1 && n <= 22 ? QString::fromLatin1(a[n - 1]) : QString();
}

// The engine as scripts see it (SCRIPTENGINE()).
HostClassPtr engineClass()
{
    // Built once. Each instance holds a weak pointer to the engine's alive cell, so every accessor
    // returns nil or false once the engine is gone.
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TSCRIPT"));
        using Self = HostObjectOf<std::weak_ptr<TScript*>>;
        // The cell is set to nullptr in ~TScript, so a cell that can still be locked may yield no
        // engine.
        auto eng = [](HostObject& o) -> TScript* {
            auto p = static_cast<Self&>(o).value.lock();
            return p ? *p : nullptr;
        };
        k->property(QStringLiteral("CERROR"), [eng](Runtime&, HostObject& o) -> Value {
            TScript* e = eng(o);
            return e ? Value(e->cError) : Value();
        }, [eng](Runtime&, HostObject& o, const Value& v) {
            if (TScript* e = eng(o))
                e->cError = v.toString();
        });
        k->property(QStringLiteral("NLINE"), [eng](Runtime&, HostObject& o) -> Value {
            TScript* e = eng(o);
            return e ? Value(e->nLine) : Value();
        });
        k->property(QStringLiteral("CLINE"), [eng](Runtime&, HostObject& o) -> Value {
            TScript* e = eng(o);
            return e ? Value(e->cLine) : Value();
        });
        k->method(QStringLiteral("ADDERROR"), [eng](Runtime&, HostObject& o, Args& a) -> Value {
            TScript* e = eng(o);
            return e ? Value(e->AddError(a.str(0), a.logical(1, true))) : Value();
        });
        k->method(QStringLiteral("ISERROR"), [eng](Runtime&, HostObject& o, Args&) -> Value {
            TScript* e = eng(o);
            return e && e->IsError();
        });
        k->method(QStringLiteral("GETERROR"), [eng](Runtime&, HostObject& o, Args&) -> Value {
            TScript* e = eng(o);
            return e ? Value(e->GetError()) : Value();
        });
        k->method(QStringLiteral("MSGERROR"), [eng](Runtime&, HostObject& o, Args&) -> Value {
            TScript* e = eng(o);
            return e && e->MsgError();
        });
        k->method(QStringLiteral("ISFUNCTION"), [eng](Runtime&, HostObject& o, Args& a) -> Value {
            TScript* e = eng(o);
            return e && e->IsFunction(a.str(0), a.logical(1));
        });
        k->method(QStringLiteral("SAVEPCODE"), [eng](Runtime& rt, HostObject& o, Args& a) -> Value {
            TScript* e = eng(o);
            // A non-empty file name must pass ScrEscrituraPermitida before anything is saved; an
            // empty name only returns the text.
            if (!a.str(0).isEmpty() && !ScrEscrituraPermitida(rt, QStringLiteral("SAVEPCODE"), a.str(0)))
                return Value();
            return e ? Value(e->SavePCode(ScrFicheroEscritura(a.str(0)))) : Value();
        });
        return HostClassPtr(k);
    }();
    return c;
}

}  // namespace

// ------------------------------------------------------------------ helpers

QString scrBalance(const QString& cText) { return splitBalanced(cText, QString(), nullptr); }

// Splits at top-level cSep. On imbalance it sets oScript->cError, when an engine is given, and
// returns an empty list.
QStringList SCR_LINE2LIST(const QString& cText, TScript* oScript, const QString& cSep)
{
    QStringList out;
    const QString cErr = splitBalanced(cText, cSep, &out);
    if (!cErr.isEmpty()) {
        if (oScript)
            oScript->cError = cErr;
        return {};
    }
    return out;
}

// Formats an error object: severity 2, subsystem BASE, subCode 1066 and description D give "Error
// BASE/1066  D", followed by ": " and the file name or operation when present. A non-zero osCode
// replaces the Error/Aviso word, and a null pointer gives an empty string.
QString SCR_GETERROR(const ErrorPtr& e)
{
    if (!e)
        return QString();
    QString s;
    if (e->osCode)
        s = QStringLiteral("(Error del sistema %1) ").arg(e->osCode);
    else
        s = e->severity > 1 ? QStringLiteral("Error ") : QStringLiteral("Aviso ");
    s += e->subSystem.isEmpty() ? QStringLiteral("???") : e->subSystem;
    s += e->subCode ? QStringLiteral("/%1").arg(e->subCode) : QStringLiteral("/???");
    if (!e->description.isEmpty())
        s += QStringLiteral("  ") + e->description;
    if (!e->fileName.isEmpty())
        s += QStringLiteral(": ") + e->fileName;
    else if (!e->operation.isEmpty())
        s += QStringLiteral(": ") + e->operation;
    return s;
}

namespace {
// Either compiles cExpr into a block (lBlock) or evaluates it at once. On failure it returns false
// with the engine's cError and oError set and out left nil.
bool macEval(const QString& cExpr, TScript* o, bool lBlock, Value& out)
{
    out = Value();
    const QString cBal = scrBalance(cExpr);
    if (!cBal.isEmpty()) {
        if (o)
            o->cError = cBal;
        return false;
    }
    Runtime& rt = scrRuntime();
    ErrorPtr err;
    if (lBlock) {
        const QString t = cExpr.trimmed();
        // Empty text compiles as {||NIL}, so a blank expression still yields a block.
        out = rt.compileBlock(QStringLiteral("{||") + (t.isEmpty() ? QStringLiteral("NIL") : t) + u'}', &err);
        if (out.isNil()) {
            if (o) {
                o->cError = SCR_GETERROR(err);
                o->oError = err;
            }
            return false;
        }
        return true;
    }
    // During immediate evaluation, division by zero yields 0 and any other error makes the
    // evaluation fail.
    ErrorHandlerScope quiet(rt, [](Runtime&, const ErrorPtr& e) {
        return e->genCode == vscript::EG_ZERODIV ? ErrorAction::substitute(0) : ErrorAction::fail();
    });
    try {
        out = rt.eval(cExpr);
        return true;
    } catch (const ScriptError& x) {
        err = x.error();
    } catch (const ScriptBreak&) {
        // A BREAK escaping the expression is reported as a syntax-class error that carries the
        // expression text.
        err = ErrorObject::make(vscript::EG_SYNTAX, QStringLiteral("BASE"), 0, QStringLiteral("BREAK"), cExpr);
    }
    if (o) {
        o->cError = SCR_GETERROR(err);
        o->oError = err;
    }
    return false;
}
}  // namespace

// Returns nil on failure, but nil is also a valid result, so callers check cError instead, as
// GenForCode does.
Value SCR_MACEVAL(const QString& cExpr, TScript* oScript, bool lBlock)
{
    Value v;
    macEval(cExpr, oScript, lBlock, v);
    return v;
}

// Parses a declaration list. For "LOCAL a := 1, b[3], c", a gets init "1", b gets "Array(3)" and c
// gets none. Names are upper-cased, and with lEval each initializer is evaluated now into uInit
// and uValue. Any error empties the result and sets cError.
QList<TScrVar> SCR_VARLIST(const QString& cDecl, TScript* o, bool lEval)
{
    QString d = cDecl.trimmed();
    const QString u = d.toUpper();
    for (const char* k : {"LOCAL", "PUBLIC", "STATIC", "PRIVATE"}) {
        const QString w = QString::fromLatin1(k);
        if (scrWord(u, w)) {
            d = d.mid(w.size()).trimmed();
            break;
        }
    }
    QList<TScrVar> out;
    if (d.isEmpty())
        return out;
    // This call only validates; the split itself is done by SCR_LINE2LIST below.
    QString cErr = splitBalanced(d, QStringLiteral(","), nullptr);
    if (!cErr.isEmpty()) {
        if (o)
            o->cError = cErr;
        return {};
    }
    static const QRegularExpression rxName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString& cItem : SCR_LINE2LIST(d, o, QStringLiteral(","))) {
        const QString s = cItem.trimmed();
        if (s.isEmpty())
            continue;
        TScrVar v;
        QString cName = s;
        int nAssign = s.indexOf(QLatin1String(":="));
        int nLen = 2;
        if (nAssign < 0) {
            nAssign = s.indexOf(u'=');
            nLen = 1;
        }
        if (nAssign >= 0) {
            cName = s.left(nAssign).trimmed();
            v.cInit = s.mid(nAssign + nLen).trimmed();
        }
        const int nBracket = cName.indexOf(u'[');
        // A bracketed size replaces any written initializer, so "m[2,3]" gets Array(2,3).
        if (nBracket > 0 && cName.endsWith(u']')) {
            v.cInit = QStringLiteral("Array(") + cName.mid(nBracket + 1, cName.size() - nBracket - 2) + u')';
            cName = cName.left(nBracket).trimmed();
        }
        // What remains must be a plain identifier; otherwise syntax error 1449 quotes the whole
        // item.
        if (!rxName.match(cName).hasMatch()) {
            ErrorPtr e = ErrorObject::make(vscript::EG_SYNTAX, QStringLiteral("BASE"), 1449,
                                           QStringLiteral("Error de sintaxis"), s);
            if (o) {
                o->cError = SCR_GETERROR(e);
                o->oError = e;
            }
            return {};
        }
        v.cName = cName.toUpper();
        if (lEval && !v.cInit.isEmpty()) {
            Value x;
            if (!macEval(v.cInit, o, false, x))
                return {};
            v.uInit = v.uValue = x;
        }
        out << v;
    }
    return out;
}

QString GETSCRTOKEN(int nKind) { return keywordOfKind(nKind); }

// ------------------------------------------------------------------ TScript

QList<QPair<QString, TScrFunPtr>>& TScript::aFunctions()
{
    static QList<QPair<QString, TScrFunPtr>> a;
    return a;
}

// Publics are likewise shared by every engine.
QList<TScrVar>& TScript::aPublics()
{
    static QList<TScrVar> a;
    return a;
}

// Accumulates public declaration text, without keywords, for SavePCode.
QString& TScript::cPublics()
{
    static QString c;
    return c;
}

TScriptLimits& TScript::Limits()
{
    static TScriptLimits l;
    return l;
}

// Reads the Procesos keys. A missing file leaves the limits unchanged, and only values parsed as
// positive numbers replace the current ones.
void TScript::LoadLimits(const QString& cIniFile)
{
    if (cIniFile.isEmpty() || !QFileInfo::exists(cIniFile))
        return;
    QSettings s(cIniFile, QSettings::IniFormat);
    TScriptLimits& l = Limits();
    bool lOk = false;
    const qint64 nOps = s.value(QStringLiteral("Procesos/MaxOperaciones")).toLongLong(&lOk);
    if (lOk && nOps > 0)
        l.nMaxOperations = nOps;
    const int nDepth = s.value(QStringLiteral("Procesos/MaxLlamadas")).toInt(&lOk);
    if (lOk && nDepth > 0)
        l.nMaxDepth = nDepth;
    const int nEvents = s.value(QStringLiteral("Procesos/EventosCada")).toInt(&lOk);
    if (lOk && nEvents > 0)
        l.nEventsEvery = nEvents;
    const qint64 nMem = s.value(QStringLiteral("Procesos/MaxMemoriaMB")).toLongLong(&lOk);
    if (lOk && nMem > 0)
        l.nMaxMemoryMB = nMem;
}

TScript* TScript::Current() { return scrState().oCurrent; }

// True while any run is in progress, as counted by TRunScope.
bool TScript::IsRunning() { return scrState().nRuns > 0; }

// Each construction registers the engine and program functions in the shared runtime and enrolls
// the engine in aEngines, which syncBindings scans for static functions.
TScript::TScript(const QString& cSource) : cText(cSource), m_pAlive(std::make_shared<TScript*>(this))
{
    Runtime& rt = scrRuntime();
    ScrRegisterEngineFunctions(rt);
    ScrRegisterProgramFunctions(rt);
    scrState().aEngines.insert(this);
}

// Nulls the alive cell first, so host objects and module entry points see a dead engine. It then
// drops this engine's own functions and rebinds, so names only it needed are unregistered.
TScript::~TScript()
{
    *m_pAlive = nullptr;
    TScrState& g = scrState();
    g.aEngines.remove(this);
    if (g.oCurrent == this)
        g.oCurrent = nullptr;
    aStaticFun.clear();
    m_aModule.clear();
    syncBindings();
}

Value TScript::AsValue() { return Value(makeHostObject(engineClass(), std::weak_ptr<TScript*>(m_pAlive))); }

void TScript::syncBindings()
{
    // Script functions are bound in the runtime by name; the binding finds
    // the function in the running engine's tables at each call, so that a
    // STATIC function of one engine is never reached from another.
    TScrState& g = scrState();
    Runtime& rt = scrRuntime();
    QSet<QString> aNeed;
    // The needed names are the global functions plus every live engine's statics. Module functions
    // are reached through compileModule's callables instead.
    for (const auto& p : aFunctions())
        aNeed.insert(p.first);
    for (TScript* e : std::as_const(g.aEngines))
        for (const auto& p : e->aStaticFun)
            aNeed.insert(p.first);
    // Iterates over a copy because names are removed from aBound inside the loop.
    for (const QString& c : QSet<QString>(g.aBound)) {
        if (!aNeed.contains(c)) {
            rt.unregisterScriptFunction(c);
            g.aBound.remove(c);
        }
    }
    for (const QString& c : std::as_const(aNeed)) {
        if (g.aBound.contains(c))
            continue;
        g.aBound.insert(c);
        // The trampoline resolves c through the engine that is current at call time. With no
        // current engine or no such function, it raises substitutable error 1001 with the call's
        // arguments.
        rt.registerScriptFunction(c, [c](Runtime& r, Args& a) -> Value {
            TScript* e = scrState().oCurrent;
            TScrFunPtr f = e ? e->GetFunction(c) : nullptr;
            if (!f) {
                QList<Value> l;
                for (int i = 0; i < a.count(); ++i)
                    l << a.raw()[i];
                ErrorPtr err = ErrorObject::make(vscript::EG_NOFUNC, QStringLiteral("BASE"), 1001,
                                                 QStringLiteral("Función no definida"), c, l, true);
                err->canSubstitute = true;
                return r.raise(err);
            }
            return f->Run(a);
        });
    }
}

// The include path is the server's script folder, created if missing, followed by the INCLUDE
// environment variable, joined with ';'. Clearing m_lIncludeBuilt makes PreProcess rebuild the
// directory list.
void TScript::SetDefaults()
{
    lPreprocess = true;
    QString cPath;
    if (OSRV) {
        cPath = OSRV->cScriptDir();
        QDir().mkpath(cPath);
    }
    const QString cEnv = qEnvironmentVariable("INCLUDE");
    if (!cEnv.trimmed().isEmpty())
        cPath += (cPath.isEmpty() ? QString() : QStringLiteral(";")) + cEnv;
    cIncludePath = cPath;
    m_lIncludeBuilt = false;
}

// Also clears the shared global table, releases runtime publics and forgets any function left open
// by a failed compile.
void TScript::Reset()
{
    aFunctions().clear();
    aStaticFun.clear();
    EndPublics(true);
    cText.clear();
    cError.clear();
    m_oOpen.reset();
    syncBindings();
}

void TScript::RestauraFunciones(const QList<QPair<QString, TScrFunPtr>>& a)
{
    aFunctions() = a;
    syncBindings();
}

// In module mode, functions are only collected, not bound. Otherwise a same-named function is
// removed and the new one appended at the end, so redefining the first global function changes
// which one Run picks for an empty name.
void TScript::AddFunction(const TScrFunPtr& f)
{
    if (m_lModule) {
        for (int i = 0; i < m_aModule.size(); ++i)
            if (m_aModule[i]->cName == f->cName) {
                m_aModule.removeAt(i);
                break;
            }
        m_aModule << f;
        return;
    }
    auto& a = f->lStatic ? aStaticFun : aFunctions();
    for (int i = 0; i < a.size(); ++i)
        if (a[i].first == f->cName) {
            a.removeAt(i);
            break;
        }
    a << qMakePair(f->cName, f);
    syncBindings();
}

// Statics are searched only when lStatic is set; module functions are not consulted.
bool TScript::IsFunction(const QString& cName, bool lStatic) const
{
    const QString c = scrName(cName);
    if (lStatic)
        for (const auto& p : aStaticFun)
            if (p.first == c)
                return true;
    for (const auto& p : aFunctions())
        if (p.first == c)
            return true;
    return false;
}

// Lookup order is this engine's statics, then the shared globals, then module functions, so a
// static hides a global of the same name.
TScrFunPtr TScript::GetFunction(const QString& cName) const
{
    const QString c = scrName(cName);
    for (const auto& p : aStaticFun)
        if (p.first == c)
            return p.second;
    for (const auto& p : aFunctions())
        if (p.first == c)
            return p.second;
    for (const auto& f : m_aModule)
        if (f->cName == c)
            return f;
    return nullptr;
}

bool TScript::DelFunction(const QString& cName, bool lStatic)
{
    const QString c = scrName(cName);
    auto& a = lStatic ? aStaticFun : aFunctions();
    for (int i = 0; i < a.size(); ++i)
        if (a[i].first == c) {
            a.removeAt(i);
            syncBindings();
            return true;
        }
    return false;
}

// Parses and evaluates the declaration now. On failure cError keeps the new message; on success
// the previous cError is restored. A redeclared name takes the new value and, if it already exists
// in the runtime, is created again with that value.
bool TScript::AddPublic(const QString& cDecl)
{
    const QString cSaved = cError;
    cError.clear();
    const QList<TScrVar> aVars = SCR_VARLIST(cDecl, this, true);
    if (!cError.isEmpty())
        return false;
    cError = cSaved;
    auto& aPub = aPublics();
    for (const TScrVar& v : aVars) {
        bool lFound = false;
        for (TScrVar& p : aPub) {
            if (p.cName == v.cName) {
                p.uValue = p.uInit = v.uInit;
                p.cInit = v.cInit;
                if (p.lCreated)
                    scrRuntime().createPublic(p.cName, p.uValue);
                lFound = true;
                break;
            }
        }
        if (!lFound)
            aPub << v;
    }
    // The declaration text is appended without its keyword and with a trailing comma, so "PUBLIC a
    // := 1" adds "a := 1,". SavePCode joins these into one PUBLIC line.
    QString cText2 = cDecl.trimmed();
    const QString u = cText2.toUpper();
    for (const char* k : {"PUBLIC", "STATIC", "LOCAL", "PRIVATE"})
        if (scrWord(u, QString::fromLatin1(k))) {
            cText2 = cText2.mid(int(qstrlen(k))).trimmed();
            break;
        }
    cPublics() += cText2 + u',';
    return true;
}

// Creates each public in the runtime once. lCreated stays set across runs, so later runs keep the
// runtime value.
void TScript::IniPublics()
{
    for (TScrVar& p : aPublics()) {
        if (p.lCreated)
            continue;
        scrRuntime().createPublic(p.cName, p.uValue);
        p.lCreated = true;
    }
}

// Copies each created public's runtime value back into uValue. With lReset the publics are
// released and both shared lists emptied.
void TScript::EndPublics(bool lReset)
{
    Runtime& rt = scrRuntime();
    for (TScrVar& p : aPublics()) {
        if (!p.lCreated)
            continue;
        p.uValue = rt.variable(p.cName);
        if (lReset)
            rt.releasePublic(p.cName);
    }
    if (lReset) {
        aPublics().clear();
        cPublics().clear();
    }
}

// Strips '&' characters from the message, then appends the line number and line text.
QString TScript::GetError() const
{
    if (cError.isEmpty())
        return QString();
    QString s = cError;
    s.remove(u'&');
    return s + QStringLiteral(" en la línea %1:\r\n\r\n").arg(nLine) + cLine;
}

// Like GetError, but shows the message in an alert and adds line details only when nLine is
// positive. Returns false when there is no error.
bool TScript::MsgError() const
{
    if (cError.isEmpty())
        return false;
    QString s = cError;
    s.remove(u'&');
    if (nLine > 0)
        s += QStringLiteral(" en la línea %1:\r\n\r\n").arg(nLine) + cLine;
    VLMMSGALERT(s, QStringLiteral("Error en el proceso"));
    return true;
}

QString TScript::AddError(const QString& cAdd, bool lZap)
{
    if (lZap)
        cError.clear();
    cError += cAdd;
    return cAdd;
}

void TScript::AddRules()
{
    for (const QString& r : vscript::scriptBuiltinRules())
        aUserRules << r;
}

// ------------------------------------------------------------------ preprocessing

QString TScript::PreProcess(const QString& cSource)
{
    // The include directory list is built once per path setting, from cIncludePath, else INCLUDE,
    // else the current directory.
    cError.clear();
    if (!m_lIncludeBuilt) {
        QString cPath = cIncludePath;
        if (cPath.trimmed().isEmpty())
            cPath = qEnvironmentVariable("INCLUDE");
        if (cPath.trimmed().isEmpty())
            cPath = QDir::currentPath();
        QStringList aDirs;
        if (!vscript::scriptIncludeDirs(cPath, aDirs, cError))
            return QString();
        aInclude = aDirs;
        m_lIncludeBuilt = true;
    }
    TScriptPPOptions opt;
    opt.aIncludeDirs = aInclude;
    opt.aUserRules = aUserRules;
    opt.lBuiltinRules = true;
    QString cErr;
    cPPO = vscript::preprocessScript(cSource, opt, cErr);
    // A preprocessor error also clears the output, so both the empty return and cError signal the
    // failure.
    if (!cErr.isEmpty()) {
        cError = cErr;
        oError = ErrorObject::make(vscript::EG_SYNTAX, QStringLiteral("PP"), 0, cErr);
        cPPO.clear();
    }
    return cPPO;
}

// ------------------------------------------------------------------ compilation

bool TScript::Compile() { return Compile(cText); }

bool TScript::Compile(const QString& cSource)
{
    cText = cSource;
    cError.clear();
    // The engine becomes current before compiling, so STATIC and PUBLIC initializers and FOR steps
    // evaluated at compile time resolve functions through it.
    scrState().oCurrent = this;
    QString cCode = cSource;
    if (lPreprocess) {
        cCode = PreProcess(cSource);
        if (!cError.isEmpty())
            return false;
    }
    return compileText(cCode);
}

namespace {
// Cuts a "//" or "&&" comment that stands outside literals.
QString cutTrailingComment(const QString& s)
{
    QChar q;
    // Stops one character short of the end because both markers are two characters long.
    for (int i = 0; i + 1 < s.size(); ++i) {
        const QChar c = s[i];
        if (!q.isNull()) {
            if (c == q)
                q = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            q = c;
            continue;
        }
        if ((c == u'/' && s[i + 1] == u'/') || (c == u'&' && s[i + 1] == u'&'))
            return s.left(i);
    }
    return s;
}
}  // namespace

// Compiles already preprocessed text line by line. It stops at the first error with cError set and
// nLine pointing at the source line.
bool TScript::compileText(const QString& cSource)
{
    cError.clear();
    QString t = cSource;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    QStringList aLines = t.split(u'\n');
    if (!aLines.isEmpty() && aLines.last().isEmpty())
        aLines.removeLast();
    static const QRegularExpression rxFunc(QStringLiteral("^(FUNCTION|PROCEDURE|STATIC\\s+FUNCTION|STATIC\\s+PROCEDURE)\\s"));
    m_oOpen.reset();
    nLine = 0;
    bool lComment = false;
    QString cPending;
    for (int i = 0; i < aLines.size(); ++i) {
        QString s = aLines[i].trimmed();
        nLine = i + 1;
        // Preprocessed lines carry "#n" with the original line number, up to 5 digits, which
        // replaces nLine. A '#' without a positive number is an unprocessed directive and is
        // refused.
        if (s.startsWith(u'#')) {
            int k = 1;
            while (k < s.size() && k <= 5 && s[k].isDigit())
                ++k;
            const int nTag = s.mid(1, k - 1).toInt();
            if (nTag <= 0) {
                cError = QStringLiteral("El preprocesador debe estar activado para compilar esta línea: ") + s;
                return false;
            }
            nLine = nTag;
            s = s.mid(k).trimmed();
        }
        if (lComment) {
            if (s.startsWith(QLatin1String("*/")))
                lComment = false;
            continue;
        }
        const int nOpen = s.indexOf(QLatin1String("/*"));
        if (nOpen >= 0) {
            const int nClose = s.indexOf(QLatin1String("*/"), nOpen + 2);
            if (nClose >= 0)
                s = (s.left(nOpen) + s.mid(nClose + 2)).trimmed();
            else if (nOpen == 0) {
                lComment = true;
                continue;
            }
        }
        if (s.startsWith(u'*') || s.startsWith(QLatin1String("//")))
            continue;
        if (s.toUpper().startsWith(QLatin1String("EXTERN")))
            continue;
        s = cutTrailingComment(s).trimmed();
        // A trailing ';' continues the statement on the next line: pieces are collected in
        // cPending joined by a space, so "x := 1 +;" followed by "2" gives "x := 1 + 2".
        if (s.endsWith(u';')) {
            s.chop(1);
            cPending += s.trimmed() + u' ';
            continue;
        }
        s = cPending + s;
        cPending.clear();
        if (s.trimmed().isEmpty())
            continue;
        // The optional bCompile hook may rewrite the whole line, with its line number, before
        // statements are split; any cError it sets stops compilation.
        if (bCompile) {
            s = bCompile(s, nLine);
            if (!cError.isEmpty())
                return false;
        }
        cLine = s;
        // A ';' inside a line separates statements, but only outside brackets and literals.
        const QStringList aStatements = SCR_LINE2LIST(s, this, QStringLiteral(";"));
        if (!cError.isEmpty())
            return false;
        for (const QString& cSt : aStatements) {
            const QString st = cSt.trimmed();
            if (st.isEmpty())
                continue;
            const QString u = st.toUpper();
            // A FUNCTION or PROCEDURE header stores the function being built and opens a new one.
            // Text containing "->" is not taken as a header.
            if (rxFunc.match(u).hasMatch() && !st.contains(QLatin1String("->"))) {
                if (m_oOpen) {
                    if (!m_oOpen->Close())
                        return false;
                    AddFunction(m_oOpen);
                    m_oOpen.reset();
                }
                auto f = std::make_shared<TScrFun>(this);
                if (!f->New(st))
                    return false;
                m_oOpen = f;
            } else if (scrWordBlank(u, QStringLiteral("STATIC")) && !m_oOpen) {
                if (!AddPublic(st))
                    return false;
            } else if (scrWordBlank(u, QStringLiteral("PUBLIC"))) {
                if (!AddPublic(st))
                    return false;
            } else if (m_oOpen) {
                if (!m_oOpen->AddLine(st))
                    return false;
            } else {
                cError = QStringLiteral("Sentencia fuera de un procedimiento o función");
                return false;
            }
            if (!cError.isEmpty())
                return false;
        }
    }
    // The last function has no following header to close it, so it is closed and stored here.
    if (cError.isEmpty() && m_oOpen) {
        if (!m_oOpen->Close())
            return false;
        AddFunction(m_oOpen);
        m_oOpen.reset();
    }
    return cError.isEmpty();
}

// ------------------------------------------------------------------ running

namespace {
// Marks one run. The outermost run applies the engine limits and restores the runtime's own limits
// afterwards; nested runs only count and switch the current engine.
struct TRunScope
{
    TRunScope(TScript* e) : g(scrState()), oPrevious(g.oCurrent)
    {
        Runtime& rt = scrRuntime();
        if (g.nRuns == 0) {
            if (!s_lLimitsLoaded && OSRV) {
                s_lLimitsLoaded = true;
                TScript::LoadLimits(OSRV->cIniFile());
            }
            oSaved = rt.limits();
            Limits l = oSaved;
            l.maxOperations = TScript::Limits().nMaxOperations;
            // Converts megabytes to bytes, so 256 gives 268435456.
            l.maxMemoryBytes = TScript::Limits().nMaxMemoryMB * 1024 * 1024;
            // The depth limit never drops below the runtime's current value; for example nMaxDepth
            // 100 gives at least 464.
            l.maxDepth = std::max(l.maxDepth, TScript::Limits().nMaxDepth * 4 + 64);
            rt.setLimits(l);
            rt.resetOperations();
            lTop = true;
        }
        ++g.nRuns;
        g.oCurrent = e;
    }
    ~TRunScope()
    {
        --g.nRuns;
        if (lTop) {
            scrRuntime().setLimits(oSaved);
            // After the outermost run the FOR position stack is emptied, and oCurrent stays on the
            // engine that ran.
            g.aEnum.clear();
            // Lists and objects of the run that only point at each other.
            scrRuntime().collectCycles();
        } else if (oPrevious) {
            // Nested runs restore the engine that was current before, when there was one.
            g.oCurrent = oPrevious;
        }
    }
    TScrState& g;
    TScript* oPrevious;
    Limits oSaved;
    bool lTop = false;
};
}  // namespace

// Runs cFunction, or the first global function when the name is blank, with at most 10 arguments.
// Script errors are stored in cError and oError and the result is nil.
Value TScript::Run(const QString& cFunction, const QList<Value>& aArgsIn)
{
    TScrState& g = scrState();
    if (g.lInEvents) {
        // A window event arrived while another process runs: one at a time.
        cError = QStringLiteral("Ya hay un proceso en ejecución");
        return Value();
    }
    g.oCurrent = this;
    cError.clear();
    oError.reset();
    QList<Value> aArgs = aArgsIn.mid(0, 10);
    TScrFunPtr f;
    QString cName;
    if (cFunction.trimmed().isEmpty()) {
        if (!aFunctions().isEmpty())
            f = aFunctions().first().second;
        else
            cName = QStringLiteral("Ninguna función");
    } else {
        cName = scrName(cFunction);
        f = GetFunction(cName);
    }
    if (!f) {
        cError = QStringLiteral("Función no encontrada en el proceso");
        oError = ErrorObject::make(vscript::EG_NOFUNC, QStringLiteral("TSCRIPT"), 0, cError, cName + QStringLiteral("(...)"),
                                   aArgs, true);
        oError->severity = 2;
        return Value();
    }
    TRunScope scope(this);
    IniPublics();
    Value r;
    try {
        r = f->Run(aArgs);
    } catch (const ScriptAbort& x) {
        // An abort without an error object goes on to the caller after the publics are synced; one
        // with an object is recorded like a script error.
        if (!x.error()) {
            EndPublics();
            throw;
        }
        // An error already recorded during the run is kept, so the first error is the one
        // reported.
        if (!oError) {
            oError = x.error();
            cError = SCR_GETERROR(oError);
        }
        r = Value();
    } catch (const TScriptStop&) {
        EndPublics();
        cError.clear();
        throw;
    } catch (const ScriptError& x) {
        if (!oError) {
            oError = x.error();
            cError = SCR_GETERROR(oError);
        }
        r = Value();
    }
    EndPublics();
    return r;
}

// ------------------------------------------------------------------ modules

bool TScript::compileModule(const QString& cTagged, QList<QPair<QString, NativeFunction>>& aOut, QString& cErr)
{
    // m_lModule makes AddFunction collect functions in m_aModule instead of binding them; it is
    // reset whatever the result.
    m_lModule = true;
    m_aModule.clear();
    scrState().oCurrent = this;
    const bool lOk = compileText(cTagged);
    m_lModule = false;
    if (!lOk) {
        cErr = cError + QStringLiteral(" en la línea %1").arg(nLine);
        m_aModule.clear();
        return false;
    }
    // Each function becomes a native callable holding a weak reference to the engine; once the
    // engine is gone, the callable returns nil.
    for (const TScrFunPtr& f : std::as_const(m_aModule)) {
        std::weak_ptr<TScript*> alive = m_pAlive;
        aOut << qMakePair(f->cName, NativeFunction([f, alive](Runtime&, Args& a) -> Value {
            auto p = alive.lock();
            TScript* e = p ? *p : nullptr;
            if (!e)
                return Value();
            TScrState& g = scrState();
            // When this engine is already running, as when one module function calls another, the
            // call stays inside the same run.
            if (g.nRuns > 0 && g.oCurrent == e)
                return f->Run(a);
            // The module's entry: a run of its own, whose error reaches the
            // program's error handling as a run-time error.
            e->cError.clear();
            e->oError.reset();
            QList<Value> l;
            for (int i = 0; i < a.count(); ++i)
                l << a.raw()[i];
            Value r;
            {
                TRunScope scope(e);
                e->IniPublics();
                try {
                    r = f->Run(l);
                } catch (const ScriptAbort& x) {
                    if (!x.error())
                        throw;
                    if (!e->oError) {
                        e->oError = x.error();
                        e->cError = SCR_GETERROR(e->oError);
                    }
                }
                e->EndPublics();
            }
            // An error recorded in the engine is rethrown as ScriptError, using a generic TSCRIPT
            // error object when none was stored.
            if (!e->cError.isEmpty()) {
                ErrorPtr err = e->oError ? e->oError
                                         : ErrorObject::make(0, QStringLiteral("TSCRIPT"), 0, e->cError);
                throw ScriptError(err);
            }
            return r;
        }));
    }
    return true;
}

// ------------------------------------------------------------------ saved compiled form

QString TScript::SavePCode(const QString& cFile) const
{
    // Writes one PUBLIC line with all public declarations, then each global function followed by
    // this engine's statics, each through its GetPCode.
    QString out;
    QString cPub = cPublics();
    if (cPub.endsWith(u','))
        cPub.chop(1);
    if (!cPub.isEmpty())
        out += QStringLiteral("PUBLIC ") + cPub + QStringLiteral("\r\n");
    auto put = [&](const TScrFunPtr& f) { out += f->GetPCode(); };
    for (const auto& p : aFunctions())
        put(p.second);
    for (const auto& p : aStaticFun)
        put(p.second);
    if (!cFile.isEmpty()) {
        // With a file name, the text is also written out as UTF-8.
        ficheros::EscribeEntero(cFile, out.toUtf8());
    }
    return out;
}

// Accepts either a file name (text without newlines that names an existing file, read as UTF-8) or
// the saved text itself. It rebuilds source statements from the lines and compiles them.
QString TScript::LoadPCode(const QString& cFileOrText)
{
    QString cCode = cFileOrText;
    if (!cFileOrText.contains(u'\n') && QFileInfo(cFileOrText).isFile()) {
        QFile fl(cFileOrText);
        if (fl.open(QIODevice::ReadOnly))
            cCode = QString::fromUtf8(fl.readAll());
    }
    const QChar sep(1);
    QString cSrc;
    cError.clear();
    nLine = 0;
    const QStringList aLines = cCode.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    // The loop stops at the first error.
    for (int i = 0; i < aLines.size() && cError.isEmpty(); ++i) {
        const QString& l = aLines[i];
        if (l.trimmed().isEmpty())
            continue;
        if (l.startsWith(QLatin1String("PUBLIC "))) {
            cSrc += l + QStringLiteral("\r\n");
        } else if (l.startsWith(QLatin1String("FUNCTION "))) {
            // Header lines are "FUNCTION " followed by the name, the parameters and an optional
            // STATIC, separated by char 1.
            const QStringList p = l.mid(9).split(sep);
            const bool lStatic = p.size() > 2 && p[2] == QLatin1String("STATIC");
            cSrc += (lStatic ? QStringLiteral("STATIC FUNCTION ") : QStringLiteral("FUNCTION ")) + p.value(0) + u'('
                    + p.value(1) + QStringLiteral(")\r\n");
        } else {
            const int k = l.indexOf(sep);
            // Statement lines start with the kind number before char 1. A line of kind SCR_IF with
            // code ".F.", as New stores DO CASE, is rebuilt as "IF .F.".
            const int nKind = k > 0 ? l.left(k).trimmed().toInt() : 0;
            const QString c = k > 0 ? l.mid(k + 1) : QString();
            QString s;
            switch (nKind) {
            case SCR_EXPR: s = c; break;
            case SCR_RETURN: s = QStringLiteral("RETURN ") + c; break;
            case SCR_ELSEIF: s = QStringLiteral("ELSEIF ") + c; break;
            case SCR_IF: s = QStringLiteral("IF ") + c; break;
            case SCR_DOWHILE: s = QStringLiteral("DO WHILE ") + c; break;
            case SCR_ENDDO: s = QStringLiteral("ENDDO"); break;
            case SCR_ELSE: s = QStringLiteral("ELSE"); break;
            case SCR_EXIT: s = QStringLiteral("EXIT"); break;
            case SCR_LOOP: s = QStringLiteral("LOOP"); break;
            case SCR_FOR:
                // FOR EACH lines are refused, recognised by saved code that starts with EACH.
                if (c.trimmed().toUpper().startsWith(QLatin1String("EACH ")))
                    cError = QStringLiteral("FOR EACH no está admitido en el código compilado");
                s = QStringLiteral("FOR ") + c;
                break;
            case SCR_NEXT: s = QStringLiteral("NEXT"); break;
            case SCR_ENDIF: s = QStringLiteral("ENDIF"); break;
            case SCR_LOCAL: s = QStringLiteral("LOCAL ") + c; break;
            case SCR_STATIC: s = QStringLiteral("STATIC ") + c; break;
            default:
                // Kinds with no case here, such as the TRY kinds, stop the load with the kind's
                // keyword in the message.
                cError = QStringLiteral("Sentencia no admitida en el código compilado: ") + GETSCRTOKEN(nKind);
                nLine = i + 1;
                cLine = l;
                break;
            }
            cSrc += s + QStringLiteral("\r\n");
        }
    }
    if (cError.isEmpty()) {
        const bool lPre = lPreprocess;
        // The rebuilt text is compiled without preprocessing, after Reset empties the shared and
        // static function tables; the preprocess flag is restored afterwards.
        lPreprocess = false;
        Reset();
        Compile(cSrc);
        lPreprocess = lPre;
    }
    // On any error the message is shown, everything is reset again and an empty string is
    // returned.
    if (!cError.isEmpty()) {
        MsgError();
        Reset();
        return QString();
    }
    return cSrc;
}
