// Script runtime speed: a typical posting-rule expression, a plain
// arithmetic comparison, and a code block summing 1,000,000 numbers.

#include "platform/script/ScriptRuntime.h"

#include <benchmark/benchmark.h>

using namespace vscript;

namespace {

void setUpMovement(Runtime &rt)
{
    rt.createPrivate(QStringLiteral("nImporte"), Value::number(1250.75, 2));
    rt.createPrivate(QStringLiteral("cConcepto"), QStringLiteral("Recibo domiciliado luz enero"));
    rt.createPrivate(QStringLiteral("cEntSal"), QStringLiteral("S"));
    rt.createPrivate(QStringLiteral("nA"), 7);
    rt.createPrivate(QStringLiteral("nB"), 3);
}

// A rule test: a few comparisons, $ and a function call.
void BM_RuleExpression(benchmark::State &state)
{
    Runtime rt;
    setUpMovement(rt);
    ExpressionPtr e = rt.compile(QStringLiteral(
        "nImporte > 100 .AND. nImporte < 5000 .AND. 'RECIBO' $ Upper(cConcepto) .AND. cEntSal == 'S'"));
    for (auto _ : state)
        benchmark::DoNotOptimize(rt.evaluate(*e));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuleExpression);

// A simple expression: two variables, arithmetic and a comparison.
void BM_SimpleExpression(benchmark::State &state)
{
    Runtime rt;
    setUpMovement(rt);
    ExpressionPtr e = rt.compile(QStringLiteral("nA + nB * 2 > 10"));
    for (auto _ : state)
        benchmark::DoNotOptimize(rt.evaluate(*e));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimpleExpression);

// AEval of a block adding each of 1,000,000 numbers into a variable.
void BM_BlockSumMillion(benchmark::State &state)
{
    Runtime rt;
    std::vector<Value> numbers;
    numbers.reserve(1000000);
    for (int i = 0; i < 1000000; ++i)
        numbers.emplace_back(Value::number(i % 1000 + 0.25, 2));
    rt.createPrivate(QStringLiteral("aNumeros"), Value::newArray(std::move(numbers)));
    rt.createPrivate(QStringLiteral("nSuma"), 0);
    ExpressionPtr e = rt.compile(QStringLiteral("nSuma := 0, AEval(aNumeros, {|n| nSuma += n}), nSuma"));
    double sum = 0;
    for (auto _ : state)
        sum = rt.evaluate(*e).toNumber();
    if (sum != 499500000.0 + 250000.0)
        state.SkipWithError("wrong sum");
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_BlockSumMillion)->Unit(benchmark::kMillisecond);

// Compiling a rule expression from text (what a macro costs on a cache miss).
void BM_CompileRule(benchmark::State &state)
{
    Runtime rt;
    const QString text = QStringLiteral(
        "nImporte > 100 .AND. nImporte < 5000 .AND. 'RECIBO' $ Upper(cConcepto) .AND. cEntSal == 'S'");
    for (auto _ : state)
        benchmark::DoNotOptimize(rt.compile(text));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompileRule);

} // namespace

BENCHMARK_MAIN();
