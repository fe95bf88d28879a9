// Code blocks, macros, references, variable visibility, errors and limits.

#include "RuntimeTestUtil.h"

#include <gtest/gtest.h>

using namespace vscript;

using runtimetest::show;

TEST(ScriptEval, CodeBlocksWithParametersAndEval)
{
    Runtime rt;
    // Each case is evaluated in turn on the same runtime, and show() gives the result as a type
    // letter and value, or as ERR: with the error text. For the compound chain: 10-2=8, 8*3=24,
    // 24/4=6, 6%4=2, 2^3=8, 8**2=64, --n gives 63 and n-- leaves 62. With AEval(..., 2, 2) only
    // items 2 and 3 run, so 2*2 + 3*3 = 13. In "i++ + i" the left operand is 1 and i is then 2,
    // giving 3.
    struct { const char *expr, *expected; } cases[] = {
        {"Eval({|a, b| a * b}, 6, 7)", "N:42"},
        {"Eval({|a, b| b}, 1)", "U:NIL"},
        {"Eval({|| 1, 2, 3})", "N:3"},
        {"Eval({|x| x := x + 1, x}, 1)", "N:2"},
        // A block parameter belongs to the block: it hides a variable of the same name.
        {"n := 5, Eval({|n| n * 2}, 1) + n", "N:7"},
        // Blocks inside blocks see the outer block's parameters, even after it returned.
        {"Eval(Eval({|x| {|y| x + y}}, 10), 5)", "N:15"},
        {"b := Eval({|k| {|| k := k + 1}}, 0), Eval(b), Eval(b), Eval(b)", "N:3"},
        {"nSum := 0, AEval({1, 2, 3, 4}, {|x| nSum += x}), nSum", "N:10"},
        {"nSum := 0, AEval({1, 2, 3, 4}, {|x, i| nSum += x * i}, 2, 2), nSum", "N:13"},
        {"AScan({'a', 'b', 'c'}, 'b')", "N:2"},
        {"AScan({1, 5, 9}, {|x| x > 4})", "N:2"},
        {"AScan({1, 5, 9}, 7)", "N:0"},
        {"a := {3, 1, 2}, ASort(a), Str(a[1], 1) + Str(a[2], 1) + Str(a[3], 1)", "C:123"},
        {"a := {3, 1, 2}, ASort(a,,, {|x, y| x > y}), a[1]", "N:3"},
        {"a := {}, AAdd(a, 1), AAdd(a, {2, 3}), a[2, 2] + Len(a)", "N:5"},
        {"a := Array(2, 3), Len(a) * 10 + Len(a[1])", "N:23"},
        {"Len({,}) * 10 + Len({1, , 3})", "N:23"},
        {"a := {, 5}, Empty(a[1]) .AND. a[2] == 5 .AND. Len(a) == 2", "L:.T."},
        {"a := {1, 2}, a[2] := 'x', a[2]", "C:x"},
        {"a := {1, 2}, a[1] += 10, a[1]++, a[1]", "N:12"},
        {"a := {1, 2}, a[3]", "ERR:Error BASE/1132  Error de rango: acceso a elemento: []"},
        {"'abc'[2]", "C:b"},
        {"i := 1, i++ + i", "N:3"},
        {"i := 1, ++i + i", "N:4"},
        // Every compound assignment, each a token of its own.
        {"n := 10, n -= 2, n *= 3, n /= 4, n %= 4, n ^= 3, n **= 2, --n, n--, n", "N:62"},
    };
    // Streaming c.expr after the expectation names the failing case, since all cases share one
    // test.
    for (const auto &c : cases)
        EXPECT_EQ(show(rt, QString::fromUtf8(c.expr)), std::string(c.expected)) << c.expr;
}

TEST(ScriptEval, HashesWithOptions)
{
    Runtime rt;
    // h['A'] fails at first because keys match case by default. After HSetCaseMatch(h, .F.) the
    // lookup finds 'a'. With auto-add off, assigning a missing key fails with 1133 rather than
    // adding the key.
    struct { const char *expr, *expected; } cases[] = {
        {"h := {'a' => 1, 'b' => 2}, h['b']", "N:2"},
        {"h := {'a' => 1}, h['c'] := 3, Len(h)", "N:2"},
        {"h := {'a' => 1}, h['A']", "ERR:Error BASE/1132  Error de rango: acceso a elemento: []"},
        {"h := {'a' => 1}, HSetCaseMatch(h, .F.), h['A']", "N:1"},
        {"h := {'a' => 1}, HSetAutoAdd(h, .F.), h['z'] := 1", "ERR:Error BASE/1133  Error de rango: asignación de elemento: []"},
        {"h := Hash('x', 1, 'y', 2), HGetKeys(h)[2] + Str(HGetValues(h)[1], 1)", "C:y1"},
        {"h := {1 => 'uno'}, HHasKey(h, 1) .AND. !HHasKey(h, 2)", "L:.T."},
        {"h := {'a' => 1, 'b' => 2}, HDel(h, 'a'), HGetKeys(h)[1]", "C:b"},
        {"h := {'a' => 1}, HGet(h, 'a') + HGetDef(h, 'q', 5)", "N:6"},
        {"h := {'k' => 1}, 'k' $ h", "L:.T."},
        {"n := 0, HEval({'a' => 1, 'b' => 2}, {|k, v| n += v}), n", "N:3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(show(rt, QString::fromUtf8(c.expr)), std::string(c.expected)) << c.expr;
}

TEST(ScriptEval, Macros)
{
    Runtime rt;
    // These privates live on the runtime for the whole test, and the cases below change them in
    // order. "&cVar := 7" sets nTotal to 7, which the later "&cPre.tal" case reads back, so the
    // cases depend on their order.
    rt.createPrivate(QStringLiteral("cExpr"), QStringLiteral("2 + 3"));
    rt.createPrivate(QStringLiteral("cVar"), QStringLiteral("nTotal"));
    rt.createPrivate(QStringLiteral("nTotal"), 40);
    struct { const char *expr, *expected; } cases[] = {
        {"&cExpr", "N:5"},
        {"&cExpr * 2", "N:10"},   // the macro is one operand
        {"&(cVar) + 2", "N:42"},
        {"&cVar := 7, nTotal", "N:7"},
        {"&('Upper(' + \"'x'\" + ')')", "C:X"},
        {"cPre := 'nTo', &cPre.tal", "N:7"},
        {"Type('nTotal')", "C:N"},
        {"Type('nNoExiste')", "C:U"},
        {"Type('1 +')", "C:UE"},
        {"cBad := '1 +', &cBad", "ERR:Error BASE/1449  Error de sintaxis: expresión incompleta: 1 +"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(show(rt, QString::fromUtf8(c.expr)), std::string(c.expected)) << c.expr;
}

TEST(ScriptEval, ByReferenceArguments)
{
    Runtime rt;
    // A program function that writes back to its arguments.
    rt.registerFunction(QStringLiteral("SPLITNAME"), [](Runtime &, Args &a) -> Value {
        // parts.value() returns an empty string when the name has fewer than two words, so a
        // one-word name leaves the second output empty.
        const QStringList parts = a.str(0).split(QLatin1Char(' '));
        a.set(1, parts.value(0));
        a.set(2, parts.value(1));
        // The result reports whether both outputs were passed with @. The write-back below happens
        // only for reference arguments.
        return a.isRef(1) && a.isRef(2);
    });
    EXPECT_EQ(show(rt, QStringLiteral("cA := '', cB := '', SplitName('Ana Pérez', @cA, @cB), cB + ',' + cA")), "C:Pérez,Ana");
    // cA is passed by value here, so the a.set on slot 1 does not reach it and cA keeps 'sin'.
    EXPECT_EQ(show(rt, QStringLiteral("cA := 'sin', SplitName('Ana Pérez', cA), cA")), "C:sin");
    // A reference passed through a block parameter still reaches the caller's variable.
    EXPECT_EQ(show(rt, QStringLiteral("n := 1, Eval({|x| x := 99}, @n), n")), "N:99");
    // Without @ the block parameter holds a copy, so assigning 99 to x leaves n at 1.
    EXPECT_EQ(show(rt, QStringLiteral("n := 1, Eval({|x| x := 99}, n), n")), "N:1");
    // An undeclared name passed by reference is created for the callee to fill.
    EXPECT_EQ(show(rt, QStringLiteral("SplitName('a b', @cNuevo1, @cNuevo2), cNuevo2")), "C:b");
}

TEST(ScriptEval, VisibilityOfNamesAcrossCalls)
{
    Runtime rt;
    // A function that reads a variable it did not declare: it sees whatever
    // its caller (or a caller's caller) created, the innermost first.
    rt.registerScriptFunction(QStringLiteral("LEECONTADOR"), [](Runtime &rt, Args &) -> Value {
        // nContador is looked up when the function runs, not where it was registered. The result
        // therefore depends on which privates or publics exist at call time.
        return rt.eval(QStringLiteral("nContador"));
    });
    rt.registerScriptFunction(QStringLiteral("SOMBRA"), [](Runtime &rt, Args &) -> Value {
        // The PrivateScope releases the private created below when Sombra returns. That is why the
        // following LeeContador() call sees the public value 1 again.
        PrivateScope scope(rt);
        rt.createPrivate(QStringLiteral("nContador"), 2);
        return rt.eval(QStringLiteral("LeeContador()"));
    });
    rt.createPublic(QStringLiteral("nContador"), 1);
    EXPECT_EQ(show(rt, QStringLiteral("LeeContador()")), "N:1");
    EXPECT_EQ(show(rt, QStringLiteral("Sombra()")), "N:2");
    EXPECT_EQ(show(rt, QStringLiteral("LeeContador()")), "N:1");   // the private was released

    // mark() and releaseTo() bracket privates by hand. Every private created after the mark is
    // dropped, here bringing back the public value 1.
    const int mark = rt.mark();
    rt.createPrivate(QStringLiteral("NCONTADOR"), 3);   // names are not case-sensitive
    EXPECT_EQ(show(rt, QStringLiteral("LeeContador()")), "N:3");
    rt.releaseTo(mark);
    EXPECT_EQ(rt.variable(QStringLiteral("ncontador")).toInt(), 1);

    rt.releasePublic(QStringLiteral("nContador"));
    EXPECT_FALSE(rt.hasVariable(QStringLiteral("nContador")));
    // Once the public is released no variable of that name is left. The lookup error carries the
    // name in upper case.
    EXPECT_EQ(show(rt, QStringLiteral("LeeContador()")), "ERR:Error BASE/1003  Variable no existe: NCONTADOR");

    // Assigning an unknown name creates a private at the current level.
    const int m2 = rt.mark();
    rt.eval(QStringLiteral("nNueva := 8"));
    EXPECT_EQ(rt.variable(QStringLiteral("nNueva")).toInt(), 8);
    rt.releaseTo(m2);
    EXPECT_FALSE(rt.hasVariable(QStringLiteral("nNueva")));
}

TEST(ScriptEval, ProgramFunctionsWinOverScriptFunctions)
{
    Runtime rt;
    // Registering a script function named Upper does not replace the program function of that
    // name, so Upper('a') still gives "A". MiFuncion has no program function, so the script one
    // answers.
    rt.registerScriptFunction(QStringLiteral("Upper"), [](Runtime &, Args &) -> Value { return QStringLiteral("script"); });
    rt.registerScriptFunction(QStringLiteral("MiFuncion"), [](Runtime &, Args &a) -> Value { return a.num(0) + 1; });
    EXPECT_EQ(show(rt, QStringLiteral("Upper('a')")), "C:A");
    EXPECT_EQ(show(rt, QStringLiteral("MiFuncion(1)")), "N:2");
    EXPECT_TRUE(rt.hasFunction(QStringLiteral("upper")));
    // hasFunction is false for a name registered only as a script function, yet rt.call still
    // reaches it.
    EXPECT_FALSE(rt.hasFunction(QStringLiteral("MiFuncion")));
    EXPECT_EQ(rt.call(QStringLiteral("MIFUNCION"), {Value(41)}).toInt(), 42);
}

TEST(ScriptEval, ErrorHandlerSuppliesTheResult)
{
    Runtime rt;
    ErrorPtr seen;
    ErrorHandlerScope handler(rt, [&seen](Runtime &, const ErrorPtr &e) {
        seen = e;
        if (e->genCode == EG_NOFUNC)
            return ErrorAction::substitute(QStringLiteral("por defecto"));
        if (e->genCode == EG_ARG)
            return ErrorAction::substitute(0);
        return ErrorAction::fail();
    });
    // The unknown function becomes an EG_NOFUNC error whose operation, subsystem, subcode,
    // arguments and retry flag are checked below. The handler's substitute value becomes the
    // call's result.
    EXPECT_EQ(show(rt, QStringLiteral("NoExiste(1, 'a')")), "C:por defecto");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->operation, QStringLiteral("NOEXISTE"));
    EXPECT_EQ(seen->subSystem, QStringLiteral("BASE"));
    EXPECT_EQ(seen->subCode, 1001);
    ASSERT_EQ(seen->args.size(), 2);
    EXPECT_EQ(seen->args[1].toString(), QStringLiteral("a"));
    EXPECT_TRUE(seen->canRetry);
    // 'a' + 1 raises an argument error, which the handler replaces with 0, so 0 + 5 gives 5.
    EXPECT_EQ(show(rt, QStringLiteral("'a' + 1 + 5")), "N:5");
    // The handler fails every other code, so an undeclared variable still ends in an error.
    EXPECT_EQ(show(rt, QStringLiteral("nNoDeclarada")), "ERR:Error BASE/1003  Variable no existe: NNODECLARADA");
}

TEST(ScriptEval, ErrorHandlerRetryAfterFixingTheCause)
{
    Runtime rt;
    // Retry re-runs the failed call after the handler has registered the missing function.
    // Tardia() then returns 7, and 7 * 2 gives 14.
    ErrorHandlerScope handler(rt, [](Runtime &rt, const ErrorPtr &e) {
        if (e->genCode == EG_NOFUNC && e->canRetry) {
            rt.registerFunction(e->operation, [](Runtime &, Args &) -> Value { return 7; });
            return ErrorAction::retry();
        }
        return ErrorAction::fail();
    });
    EXPECT_EQ(show(rt, QStringLiteral("Tardia() * 2")), "N:14");
}

TEST(ScriptEval, DivisionByZeroGivesZero)
{
    Runtime rt;
    // With no handler installed, division and modulus by zero yield 0, so 10 % 0 + 1 gives 1.
    EXPECT_EQ(show(rt, QStringLiteral("1 / 0")), "N:0");
    EXPECT_EQ(show(rt, QStringLiteral("10 % 0 + 1")), "N:1");
    EXPECT_EQ(show(rt, QStringLiteral("Mod(5, 0)")), "N:0");
    // A handler that fails every other error still gives 0 when it says so.
    ErrorHandlerScope handler(rt, [](Runtime &, const ErrorPtr &e) {
        return e->genCode == EG_ZERODIV ? ErrorAction::substitute(0) : ErrorAction::fail();
    });
    // With this handler the zero result still holds, so 5 + 1 / 0 gives 5.
    EXPECT_EQ(show(rt, QStringLiteral("5 + 1 / 0")), "N:5");
}

TEST(ScriptEval, ErrorObjectInScriptsAndBreak)
{
    Runtime rt;
    // A handler that breaks to the guarded block with the error object.
    ErrorHandlerScope handler(rt, [](Runtime &, const ErrorPtr &e) -> ErrorAction {
        e->cargo = QStringLiteral("pila");
        throw ScriptBreak(e->toValue(e));
    });
    try {
        rt.eval(QStringLiteral("Upper(1)"));
        FAIL() << "no break";
    } catch (const ScriptBreak &b) {
        // Storing the break value as a private lets scripts read the error's fields with the colon
        // syntax. The last check shows Cargo can also be assigned.
        rt.createPrivate(QStringLiteral("oErr"), b.value);
        EXPECT_EQ(show(rt, QStringLiteral("oErr:GenCode")), "N:1");
        EXPECT_EQ(show(rt, QStringLiteral("oErr:SubSystem + '/' + Str(oErr:SubCode, 4)")), "C:BASE/1099");
        EXPECT_EQ(show(rt, QStringLiteral("oErr:Operation")), "C:UPPER");
        EXPECT_EQ(show(rt, QStringLiteral("oErr:Description")), "C:Error de argumento");
        EXPECT_EQ(show(rt, QStringLiteral("Len(oErr:Args)")), "N:1");
        EXPECT_EQ(show(rt, QStringLiteral("oErr:CanSubstitute .AND. !oErr:CanRetry .AND. !oErr:CanDefault")), "L:.T.");
        EXPECT_EQ(show(rt, QStringLiteral("oErr:Cargo")), "C:pila");
        EXPECT_EQ(show(rt, QStringLiteral("oErr:Cargo := 5, oErr:Cargo")), "N:5");
        EXPECT_TRUE(ErrorObject::fromValue(b.value));
    }
    // Break() from a script raises the same ScriptBreak as the handler does.
    EXPECT_THROW(rt.eval(QStringLiteral("Break('x')")), ScriptBreak);
}

TEST(ScriptEval, OperationAndDepthLimitsEndTheRun)
{
    Runtime rt;
    Limits lim;
    lim.maxOperations = 10000;
    rt.setLimits(lim);
    // A block that calls itself forever passes the depth limit first.
    try {
        // b calls itself through Eval with no end. The expected description shows the depth limit
        // ends the run before the 10000 operations run out.
        rt.eval(QStringLiteral("b := {|| Eval(b)}, Eval(b)"));
        FAIL() << "no abort";
    } catch (const ScriptAbort &a) {
        EXPECT_EQ(a.error()->genCode, EG_LIMIT);
        EXPECT_TRUE(a.error()->description.startsWith(QStringLiteral("Demasiadas llamadas anidadas")));
    }
    // After the abort the runtime's depth is back to 0.
    EXPECT_EQ(rt.depth(), 0);
    // Work over a large array passes the operation limit; no handler can catch it.
    rt.resetOperations();
    // The handler substitutes 0 for every error, yet the operation limit still throws ScriptAbort
    // past it.
    ErrorHandlerScope handler(rt, [](Runtime &, const ErrorPtr &) { return ErrorAction::substitute(0); });
    try {
        rt.eval(QStringLiteral("n := 0, AEval(Array(1000000), {|| n++}), n"));
        FAIL() << "no abort";
    } catch (const ScriptAbort &a) {
        EXPECT_TRUE(a.error()->description.contains(QStringLiteral("Límite de operaciones")));
    }
    // Each n++ costs at least one operation, so n cannot pass the 10000-operation limit before the
    // abort.
    EXPECT_LE(rt.variable(QStringLiteral("n")).toInt(), 10000);
    // Within the limit the same kind of work finishes.
    rt.resetOperations();
    EXPECT_EQ(rt.eval(QStringLiteral("n := 0, AEval(Array(100), {|| n++}), n")).toInt(), 100);
    // Strings cannot grow without bound either.
    EXPECT_EQ(show(rt, QStringLiteral("Len(Replicate('x', 1e12))")), "N:0");
}

TEST(ScriptEval, CompilingRunsNothingButConstants)
{
    Runtime rt;
    int calls = 0;
    rt.registerFunction(QStringLiteral("EFECTO"), [&calls](Runtime &, Args &) -> Value { return ++calls; });
    // Compiling neither calls Efecto, nor assigns nX, nor expands the macro. Only evaluation does
    // those things.
    ExpressionPtr e = rt.compile(QStringLiteral("Efecto() + 2 * 3, nX := 1, &cMacro"));
    ASSERT_TRUE(e);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(rt.hasVariable(QStringLiteral("nX")));
    // A block compiled from text runs only when evaluated.
    Value b = rt.compileBlock(QStringLiteral("Efecto() * 10"));
    ASSERT_TRUE(b.isBlock());
    EXPECT_EQ(calls, 0);
    // This evaluation makes the first Efecto call, so calls becomes 1 and the block gives 1 * 10 =
    // 10.
    EXPECT_EQ(rt.evalBlock(b).toInt(), 10);
    // Text that is already a block literal compiles to that block itself, with its one parameter.
    EXPECT_EQ(rt.compileBlock(QStringLiteral("{|a| a + 1}")).block()->paramCount(), 1);
}

TEST(ScriptEval, CallStackSeenByAHandler)
{
    Runtime rt;
    QStringList seen;
    // The error raised inside INTERNA reaches the handler while INTERNA, the block and EVAL are
    // all on the call stack.
    rt.registerFunction(QStringLiteral("INTERNA"), [](Runtime &rt, Args &) -> Value { return rt.eval(QStringLiteral("1 + 'x'")); });
    ErrorHandlerScope handler(rt, [&seen](Runtime &rt, const ErrorPtr &) {
        for (const CallFrame &f : rt.callStack())
            seen << f.name + QLatin1Char(':') + QString::number(f.line);
        return ErrorAction::substitute(0);
    });
    rt.pushCallFrame(QStringLiteral("ScriptBancos"));
    rt.setCallLine(12);
    rt.eval(QStringLiteral("Eval({|| Interna()})"));
    // After the nested calls return, the top frame is again the pushed one, so Str(12, 3) gives "
    // 12".
    EXPECT_EQ(rt.eval(QStringLiteral("ProcName() + Str(ProcLine(), 3)")).toString(), QStringLiteral("SCRIPTBANCOS 12"));
    // Each pushCallFrame needs its own popCallFrame, or the stack stays non-empty, as the last
    // check shows.
    rt.popCallFrame();
    EXPECT_EQ(seen, QStringList({QStringLiteral("INTERNA:0"), QStringLiteral("{||}:0"), QStringLiteral("EVAL:0"),
                                 QStringLiteral("SCRIPTBANCOS:12")}));
    EXPECT_TRUE(rt.callStack().isEmpty());
}

TEST(ScriptEval, VariantConversionsForHostCode)
{
    const Value a = Value::fromVariant(QVariantList{1, 2.5, QStringLiteral("x"), QDate(2024, 3, 5), QVariant(), true});
    ASSERT_TRUE(a.isArray());
    ASSERT_EQ(a.array()->size(), 6);
    // The integer comes in with 0 decimals and 2.5 with 2. On the way back the integer becomes a
    // qint64, which the round-trip comparison expects.
    EXPECT_EQ(a.array()->items[0].decimals(), 0);
    EXPECT_EQ(a.array()->items[1].decimals(), 2);
    EXPECT_TRUE(a.array()->items[3].isDate());
    EXPECT_TRUE(a.array()->items[4].isNil());
    EXPECT_EQ(a.toVariant(), QVariant(QVariantList{qint64(1), 2.5, QStringLiteral("x"), QDate(2024, 3, 5), QVariant(), true}));
    const Value h = Value::fromVariant(QVariantMap{{QStringLiteral("k"), 3}});
    ASSERT_TRUE(h.isHash());
    EXPECT_EQ(h.hash()->find(Value(QStringLiteral("k")))->toInt(), 3);
}

TEST(ScriptEval, DeepOrEndlessNestingEndsWithAnErrorNotACrash)
{
    Runtime rt;
    QString chain = QStringLiteral("1");
    for (int i = 0; i < 200; ++i)
        chain += QStringLiteral(" + 1");
    // The chain has 1 plus 200 more ones, giving 201.
    EXPECT_EQ(rt.eval(chain).toInt(), 201);
    ErrorPtr err;
    // Repeating the chain joins "... + 1" to "1 + ...", producing a single "11". Replacing it with
    // "1 + 1" gives one chain of 402 operands, which compile rejects as too complex and reports
    // through err.
    EXPECT_FALSE(rt.compile(chain.repeated(2).replace(QStringLiteral("11"), QStringLiteral("1 + 1")), &err));
    ASSERT_TRUE(err);
    EXPECT_TRUE(err->description.contains(QStringLiteral("demasiado compleja")));
    // 300 levels of parentheses are also refused at compile time rather than overflowing.
    EXPECT_FALSE(rt.compile(QString(300, QLatin1Char('(')) + QLatin1Char('1') + QString(300, QLatin1Char(')'))));
    // A macro that expands to itself, and a block that calls itself through a
    // macro (which sees variables, never the parameters of the block around it).
    rt.createPrivate(QStringLiteral("cM"), QStringLiteral("&cM"));
    EXPECT_THROW(rt.eval(QStringLiteral("&cM")), ScriptAbort);
    EXPECT_THROW(rt.eval(QStringLiteral("b := {|| &('Eval(b)')}, Eval(b)")), ScriptAbort);
    // Both aborts leave the depth at 0, and a plain expression still evaluates afterwards.
    EXPECT_EQ(rt.depth(), 0);
    EXPECT_EQ(rt.eval(QStringLiteral("1 + 1")).toInt(), 2);   // still usable afterwards
}

TEST(ScriptEval, MacrosSeeVariablesNotBlockParameters)
{
    Runtime rt;
    rt.createPrivate(QStringLiteral("n"), 100);
    // Inside the block, n is the parameter 1, but the macro resolves 'n' as a variable and gets
    // the private 100, giving 101.
    EXPECT_EQ(rt.eval(QStringLiteral("Eval({|n| n + &('n')}, 1)")).toInt(), 101);
}

TEST(ScriptEval, MacroFailuresGoThroughTheHandlers)
{
    Runtime rt;
    QList<int> codes;
    ErrorHandlerScope handler(rt, [&codes](Runtime &, const ErrorPtr &e) {
        codes << e->genCode;
        return ErrorAction::substitute(QStringLiteral("sustituto"));
    });
    rt.createPrivate(QStringLiteral("cMal"), QStringLiteral("1 +"));
    rt.createPrivate(QStringLiteral("nNum"), 5);
    EXPECT_EQ(rt.eval(QStringLiteral("&cMal")).toString(), QStringLiteral("sustituto"));
    EXPECT_EQ(rt.eval(QStringLiteral("&nNum")).toString(), QStringLiteral("sustituto"));
    // A macro whose text does not compile reports EG_SYNTAX, and a macro applied to a number
    // reports EG_ARG. Both are handed to the handler, whose substitute becomes the result.
    EXPECT_EQ(codes, QList<int>({EG_SYNTAX, EG_ARG}));
}

TEST(ScriptEval, AssignToACompiledTarget)
{
    Runtime rt;
    rt.eval(QStringLiteral("a := {1, 2}, h := {'k' => 0}"));
    // The targets are a plain variable, an array element, a hash element and a macro-named
    // variable. Each must report itself assignable, and reading it back after assign must give
    // "x".
    for (const char *target : {"nVar", "a[2]", "h['k']", "&('nOtra')"}) {
        ExpressionPtr e = rt.compile(QString::fromUtf8(target));
        ASSERT_TRUE(e && e->isAssignable()) << target;
        rt.assign(*e, QStringLiteral("x"));
        EXPECT_EQ(rt.evaluate(*e).toString(), QStringLiteral("x")) << target;
    }
    ExpressionPtr notTarget = rt.compile(QStringLiteral("1 + 2"));
    EXPECT_FALSE(notTarget->isAssignable());
    // An expression that is not assignable throws ScriptError from assign.
    EXPECT_THROW(rt.assign(*notTarget, 1), ScriptError);
}
