// The engine's functions that scripts call by name: the engine itself, the
// custom error of bank rules, the run states (WITH target, argument count,
// FOR EACH positions) and the script classes.

#include "scripting/ScrInternal.h"

using namespace vscript;

Value scrForEachPos(const Value& c, qint64 n);

namespace {

// Splits a declaration into its name and parameter text: "Total( a, b )" gives "Total", with "a,
// b" written to pParams when asked for.
QString stripParams(const QString& c, QString* pParams = nullptr)
{
    const int n = c.indexOf(u'(');
    // With no parenthesis pParams is not written, so the caller's own default stands;
    // SCRINLINECLASS relies on this to fall back to p1.
    if (n < 0)
        return c.trimmed();
    if (pParams) {
        // With no closing parenthesis after the opening one, the parameters run to the end of the
        // text: "Total( a" gives "a".
        const int nClose = c.lastIndexOf(u')');
        *pParams = c.mid(n + 1, (nClose > n ? nClose : c.size()) - n - 1).trimmed();
    }
    return c.left(n).trimmed();
}

// The innermost script call in progress, or nullptr when no script function is running.
TScrFrame* topFrame()
{
    TScrState& g = scrState();
    return g.aFrames.empty() ? nullptr : g.aFrames.back();
}

// The class being declared; a parent not declared yet is declared first by
// calling its class function, so a subclass can be used before its parent.
ClassPtr declareParent(Runtime& rt, const QString& cParent)
{
    if (cParent.isEmpty())
        return nullptr;
    ClassPtr p = rt.findClass(cParent);
    if (p)
        return p;
    TScript* e = scrState().oCurrent;
    if (e && e->GetFunction(cParent)) {
        // Calling the parent's class function runs its own SCRNEWCLASS, which points oClass at the
        // parent; restoring it keeps the DATA and METHOD lines that follow on the subclass.
        ClassPtr oSaved = scrState().oClass;
        rt.call(cParent);
        scrState().oClass = oSaved;
        // Still nullptr when that function declared no class of that name; SCRNEWCLASS then makes
        // the class with no parent.
        p = rt.findClass(cParent);
    }
    return p;
}

}  // namespace

void SCRRESETCLASSES()
{
    // Clearing oClass too makes SCRDATACLASS, SCRMETHODCLASS and SCRINLINECLASS do nothing until
    // the next SCRNEWCLASS.
    scrRuntime().resetClasses();
    scrState().oClass.reset();
}

void ScrRegisterEngineFunctions(Runtime& rt)
{
    // The static flag makes every later call return at once, whatever runtime it is given.
    static bool s_lDone = false;
    if (s_lDone)
        return;
    s_lDone = true;

    rt.registerFunction(QStringLiteral("SCRIPTENGINE"), [](Runtime&, Args&) -> Value {
        TScript* e = scrState().oCurrent;
        return e ? e->AsValue() : Value();
    });
    rt.registerFunction(QStringLiteral("SCR_ADDCUSTOMERROR"), [](Runtime&, Args& a) -> Value {
        TScript* e = scrState().oCurrent;
        const QString c = a.str(0);
        // Without a current engine the text is not recorded, though it is still returned; the flag
        // defaults to true.
        if (e)
            e->AddError(c, a.logical(1, true));
        return c;
    });
    rt.registerFunction(QStringLiteral("SCR_MACEVAL"), [](Runtime&, Args& a) -> Value {
        return SCR_MACEVAL(a.str(0), scrState().oCurrent, a.logical(2));
    });
    rt.registerFunction(QStringLiteral("SCR_GETERROR"), [](Runtime&, Args& a) -> Value {
        return SCR_GETERROR(ErrorObject::fromValue(a[0]));
    });
    rt.registerFunction(QStringLiteral("SCR_LINE2LIST"), [](Runtime&, Args& a) -> Value {
        std::vector<Value> v;
        for (const QString& s : SCR_LINE2LIST(a.str(0), scrState().oCurrent, a.str(2, QStringLiteral(","))))
            v.push_back(s);
        return Value::newArray(std::move(v));
    });
    // The variable entries of a declaration: {name, value, initial value,
    // created, initialiser text} each, as the engine keeps them.
    rt.registerFunction(QStringLiteral("SCR_VARLIST"), [](Runtime&, Args& a) -> Value {
        std::vector<Value> v;
        for (const TScrVar& x : SCR_VARLIST(a.str(0), scrState().oCurrent, a.logical(2, true)))
            v.push_back(Value::newArray({Value(x.cName), x.uValue, x.uInit, Value(x.lCreated), Value(x.cInit)}));
        return Value::newArray(std::move(v));
    });
    // What the preprocessor of the current engine works with: its include
    // folders, the caller's rules and the text it produced last.
    rt.registerFunction(QStringLiteral("SCR_GETPPP"), [](Runtime&, Args&) -> Value {
        Value h = Value::newHash();
        TScript* e = scrState().oCurrent;
        auto lista = [](const QStringList& l) {
            std::vector<Value> v;
            for (const QString& c : l)
                v.push_back(c);
            return Value::newArray(std::move(v));
        };
        // Without a current engine each entry is empty: two empty lists and an empty text.
        h.hash()->set(Value(QStringLiteral("INCLUDE")), lista(e ? e->aInclude : QStringList()));
        h.hash()->set(Value(QStringLiteral("RULES")), lista(e ? e->aUserRules : QStringList()));
        h.hash()->set(Value(QStringLiteral("PPO")), Value(e ? e->cPPO : QString()));
        return h;
    });
    rt.registerFunction(QStringLiteral("GETSCRTOKEN"), [](Runtime&, Args& a) -> Value {
        return GETSCRTOKEN(int(a.integer(0)));
    });
    rt.registerFunction(QStringLiteral("SCRSETWITH"), [](Runtime&, Args& a) -> Value {
        TScrState& g = scrState();
        // Any argument, NIL included, becomes the target; with none this only reads it.
        if (a.count() > 0)
            g.uWith = a[0];
        return g.uWith;
    });
    rt.registerFunction(QStringLiteral("SCR_PCOUNT"), [](Runtime&, Args& a) -> Value {
        TScrFrame* f = topFrame();
        // Outside any script call the count is 0 and nothing is set.
        if (!f)
            return 0;
        // A numeric argument overwrites the count of the innermost call, which is then returned.
        if (a.count() > 0 && a[0].isNumber())
            f->nPCount = int(a.integer(0));
        return f->nPCount;
    });
    // The handler called by a script with an error object: the value that
    // replaces the failed operation, or the error raised again when the
    // handler would end the function.
    rt.registerFunction(QStringLiteral("SCRERRORSYS"), [](Runtime& r, Args& a) -> Value {
        const vscript::ErrorPtr err = vscript::ErrorObject::fromValue(a.count() > 0 ? a[0] : Value());
        // An argument that is not an error object gives NIL, with no handler run.
        if (!err)
            return Value();
        const vscript::ErrorAction o = scrErrorSys(r, err);
        if (o.kind == vscript::ErrorAction::Substitute)
            return o.value;
        // Any other action rethrows the error, unwinding the script function instead of returning.
        throw vscript::ScriptError(err);
    });
    rt.registerFunction(QStringLiteral("SB_ENUMINDEX"), [](Runtime&, Args& a) -> Value {
        TScrState& g = scrState();
        if (a.count() > 0 && a[0].isNumber()) {
            const qint64 n = a.integer(0);
            // 0 opens a FOR level at position 1, -1 closes the innermost one and 1 advances it;
            // other numbers only read. For example, 0 gives 1, then 1 gives 2, then -1 gives the
            // outer level's position, or 0 when none is left.
            if (n == 0)
                g.aEnum.push_back(TScrEnum{1, Value()});
            else if (n == -1 && !g.aEnum.empty())
                g.aEnum.pop_back();
            else if (n == 1 && !g.aEnum.empty())
                ++g.aEnum.back().nPos;
        }
        return g.aEnum.empty() ? Value(0) : Value(g.aEnum.back().nPos);
    });
    rt.registerFunction(QStringLiteral("SCR_FOREACHPOS"), [](Runtime&, Args& a) -> Value {
        return scrForEachPos(a[0], a.integer(1));
    });

    // ---- script classes
    rt.registerFunction(QStringLiteral("SCRNEWCLASS"), [](Runtime& r, Args& a) -> Value {
        const QString cName = scrName(a.str(0));
        ClassPtr c = r.findClass(cName);
        // A class already registered is reused as it is, so running its declaration again adds to
        // it and its parent is not looked up again.
        if (!c) {
            ClassPtr p = declareParent(r, scrName(a.str(1)));
            c = ScriptClass::make(cName, p);
            r.registerClass(c);
        }
        scrState().oClass = c;
        return Value();
    });
    rt.registerFunction(QStringLiteral("SCRDATACLASS"), [](Runtime&, Args& a) -> Value {
        ClassPtr c = scrState().oClass;
        if (!c)
            return Value();
        const QString cName = scrName(a.str(0));
        // A new member takes the value even when it is NIL; a member it already has keeps its
        // initial value unless a non-NIL one is given.
        if (!c->hasMember(cName))
            c->addData(cName, a[1]);
        else if (a.count() > 1 && !a[1].isNil())
            c->addData(cName, a[1]);   // a new initial value for the member it has
        return Value();
    });
    rt.registerFunction(QStringLiteral("SCRMETHODCLASS"), [](Runtime&, Args& a) -> Value {
        ClassPtr c = scrState().oClass;
        if (!c)
            return Value();
        const QString cName = scrName(stripParams(a.str(0)));
        // "Total( x )" in class TVENTA becomes method TOTAL, which calls the function
        // TVENTA_TOTAL.
        const QString cFunc = c->name() + u'_' + cName;
        // Removing first lets a redeclared method replace the old one.
        c->removeMethod(cName);
        c->addMethod(cName, NativeMethod([cFunc](Runtime& r, const ObjectPtr&, Args& args) -> Value {
            // The object is the current Self while the method runs (the
            // runtime pushed it); at most nine arguments reach the function.
            Args a9(args.raw(), std::min(9, args.count()));
            return r.call(cFunc, a9);
        }));
        return Value();
    });
    rt.registerFunction(QStringLiteral("SCRINLINECLASS"), [](Runtime& r, Args& a) -> Value {
        ClassPtr c = scrState().oClass;
        if (!c)
            return Value();
        QString cParams;
        const QString cName = scrName(stripParams(a.str(0), &cParams));
        // An inline method with no parameter list still takes one parameter, named p1.
        if (cParams.isEmpty())
            cParams = QStringLiteral("p1");
        QString cCode = a.str(1);
        // Member access such as "::nTotal" becomes "ScrSelf():nTotal", so the block reads the Self
        // pushed while it runs: "{|p1| ScrSelf():nTotal}".
        cCode.replace(QLatin1String("::"), QLatin1String("ScrSelf():"));
        ErrorPtr err;
        const Value b = r.compileBlock(QStringLiteral("{|") + cParams + QStringLiteral("| ") + cCode + u'}', &err);
        // A block that fails to compile raises the compiler's error, and the class is left without
        // that method.
        if (b.isNil())
            return r.raise(err);
        c->removeMethod(cName);
        c->addMethod(cName, NativeMethod([b](Runtime& rr, const ObjectPtr&, Args& args) -> Value {
            return rr.evalBlock(*b.block(), args);
        }));
        return Value();
    });
    rt.registerFunction(QStringLiteral("SCRENDCLASS"), [](Runtime& r, Args&) -> Value {
        // oClass is not cleared here, so later DATA and METHOD calls still reach this class.
        if (ClassPtr c = scrState().oClass)
            r.registerClass(c);
        return Value();
    });
    rt.registerFunction(QStringLiteral("SCROBJECT"), [](Runtime& r, Args& a) -> Value {
        TScrState& g = scrState();
        // A name selects the class, and it also becomes the class being declared; an unknown name
        // leaves none, and the answer is NIL.
        if (a.count() > 0 && a[0].isString())
            g.oClass = r.findClass(a.str(0));
        return g.oClass ? Value(g.oClass->newInstance()) : Value();
    });
    rt.registerFunction(QStringLiteral("SCRSELF"), [](Runtime& r, Args& a) -> Value {
        if (a.count() > 0) {
            // The method's class is kept, so only the object changes.
            ScriptClass* cls = r.currentMethodClass();
            r.popSelf();
            // The Self of the running method is replaced by the argument, which is also returned.
            r.pushSelf(a[0], cls);
            return a[0];
        }
        return r.self();
    });
    rt.registerFunction(QStringLiteral("SCRRESETCLASSES"), [](Runtime&, Args&) -> Value {
        SCRRESETCLASSES();
        return Value();
    });
}
