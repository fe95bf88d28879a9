// What a statement engine needs of the runtime: statements as blocks compiled
// once, parameters and locals as privates per call, script functions found
// through the unknown-function error, a TRY answered by the handler, and a
// per-statement tick under the operation limit.

#include "platform/script/ScriptRuntime.h"

#include <gtest/gtest.h>

using namespace vscript;

namespace {

// A toy function: parameter names and statements run in order; the value of
// the last one is the result.
struct MiniFunction
{
    QStringList params;
    QList<Value> statements;
};

class MiniEngine
{
public:
    explicit MiniEngine(Runtime &rt) : m_rt(rt) {}

    void define(const QString &name, const QStringList &params, const QStringList &statements)
    {
        MiniFunction f;
        f.params = params;
        for (const QString &s : statements)
            f.statements.append(m_rt.compileBlock(s));
        m_functions.insert(name.toUpper(), f);
    }

    Value run(const QString &name, Args &args)
    {
        const MiniFunction f = m_functions.value(name.toUpper());
        PrivateScope scope(m_rt);
        m_rt.pushCallFrame(name);
        struct Pop { Runtime &rt; ~Pop() { rt.popCallFrame(); } } pop{m_rt};
        for (int i = 0; i < f.params.size(); ++i)
            m_rt.createPrivate(f.params[i], i < args.count() ? args.raw()[i] : Value());
        Value last;
        int line = 0;
        for (const Value &st : f.statements) {
            m_rt.setCallLine(++line);
            m_rt.tick();
            last = m_rt.evalBlock(st);
        }
        return last;
    }

    // The handler while scripts run: unknown functions are script functions,
    // division by zero gives 0, and with a TRY armed the error is kept and
    // the operation yields the TRY text.
    ErrorAction handle(Runtime &, const ErrorPtr &e)
    {
        if (e->genCode == EG_NOFUNC && m_functions.contains(e->operation)) {
            QList<Value> argv = e->args;
            Args a(argv.data(), int(argv.size()));
            return ErrorAction::substitute(run(e->operation, a));
        }
        if (e->genCode == EG_ZERODIV)
            return ErrorAction::substitute(0);
        if (tryArmed) {
            caught = e;
            tryArmed = false;
            return ErrorAction::substitute(QStringLiteral("mvScript: error de ejecución dentro de un bloque TRY-END"));
        }
        return ErrorAction::fail();
    }

    bool tryArmed = false;
    ErrorPtr caught;

private:
    Runtime &m_rt;
    QHash<QString, MiniFunction> m_functions;
};

} // namespace

TEST(ScriptEngineHooks, ScriptFunctionsCallEachOtherWithDynamicVariables)
{
    Runtime rt;
    MiniEngine eng(rt);
    ErrorHandlerScope h(rt, [&eng](Runtime &r, const ErrorPtr &e) { return eng.handle(r, e); });
    // DOBLE sees nFactor, a private of its caller TOTAL, and fills a
    // variable TOTAL passed by reference.
    eng.define(QStringLiteral("Doble"), {QStringLiteral("n"), QStringLiteral("nSalida")},
               {QStringLiteral("nSalida := n * nFactor"), QStringLiteral("nSalida + 0")});
    eng.define(QStringLiteral("Total"), {QStringLiteral("a")},
               {QStringLiteral("nFactor := 2"), QStringLiteral("nAcum := 0"),
                QStringLiteral("AEval(a, {|x| nAcum += Doble(x, @nUltimo)})"),
                QStringLiteral("nAcum * 100 + nUltimo")});
    Value arr = Value::newArray(std::vector<Value>{Value(1), Value(2), Value(3)});
    EXPECT_EQ(rt.call(QStringLiteral("Total"), {arr}).toInt(), 12 * 100 + 6);
    // Nothing of the calls is left behind.
    EXPECT_FALSE(rt.hasVariable(QStringLiteral("nFactor")));
    EXPECT_FALSE(rt.hasVariable(QStringLiteral("nUltimo")));
    EXPECT_FALSE(rt.hasVariable(QStringLiteral("n")));
    EXPECT_EQ(rt.mark(), 0);
}

TEST(ScriptEngineHooks, TryKeepsTheErrorAndTheStatementFinishes)
{
    Runtime rt;
    MiniEngine eng(rt);
    ErrorHandlerScope h(rt, [&eng](Runtime &r, const ErrorPtr &e) { return eng.handle(r, e); });
    eng.define(QStringLiteral("Main"), {},
               {QStringLiteral("cRes := 'antes ' + NoExiste()"), QStringLiteral("cRes")});
    eng.tryArmed = true;
    EXPECT_EQ(rt.call(QStringLiteral("Main")).toString(), QStringLiteral("antes mvScript: error de ejecución dentro de un bloque TRY-END"));
    ASSERT_TRUE(eng.caught);
    EXPECT_EQ(eng.caught->genCode, EG_NOFUNC);
    EXPECT_EQ(eng.caught->operation, QStringLiteral("NOEXISTE"));
    EXPECT_THROW(rt.call(QStringLiteral("Main")), ScriptError);   // not armed: the error ends the run
    EXPECT_EQ(rt.mark(), 0);
}

TEST(ScriptEngineHooks, AnEndlessScriptEndsAtTheOperationLimit)
{
    Runtime rt;
    Limits lim;
    lim.maxOperations = 5000;
    rt.setLimits(lim);
    MiniEngine eng(rt);
    ErrorHandlerScope h(rt, [&eng](Runtime &r, const ErrorPtr &e) { return eng.handle(r, e); });
    // A rule that calls itself for ever, each call doing a little work.
    eng.define(QStringLiteral("Regla"), {QStringLiteral("n")},
               {QStringLiteral("n := n + 1"), QStringLiteral("Regla(n)")});
    Limits l2 = lim;
    l2.maxDepth = 100000;   // only the operation count or the stack bound can end it
    rt.setLimits(l2);
    try {
        rt.call(QStringLiteral("Regla"), {Value(0)});
        FAIL() << "no abort";
    } catch (const ScriptAbort &a) {
        EXPECT_EQ(a.error()->genCode, EG_LIMIT);
    }
    EXPECT_EQ(rt.mark(), 0);
    EXPECT_EQ(rt.depth(), 0);
    EXPECT_TRUE(rt.callStack().isEmpty());
}
