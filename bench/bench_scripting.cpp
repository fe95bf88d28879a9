// Script engine speed: a script function whose FOR loop of 1,000,000
// iterations does an addition and a comparison, run by TScript as a user
// process is run. Reported in statements per second (each iteration runs
// four statements: the addition, the IF, its ENDIF and the NEXT).

#include "scripting/TScript.h"

#include <benchmark/benchmark.h>

using namespace vscript;

namespace {

const char* const kScript =
    "FUNCTION Suma()\r\n"
    "  LOCAL n := 0, i\r\n"
    "  FOR i := 1 TO 1000000\r\n"
    "    n := n + i\r\n"
    "    IF n < 0\r\n"
    "      n := 0\r\n"
    "    ENDIF\r\n"
    "  NEXT\r\n"
    "RETURN n\r\n";

void BM_ScriptForLoopMillion(benchmark::State& state)
{
    TScript oScript;
    oScript.lPreprocess = false;
    oScript.Reset();
    if (!oScript.Compile(QString::fromLatin1(kScript))) {
        state.SkipWithError(oScript.cError.toStdString().c_str());
        return;
    }
    double nSum = 0;
    for (auto _ : state) {
        nSum = oScript.Run(QStringLiteral("Suma")).toNumber();
        if (!oScript.cError.isEmpty()) {
            state.SkipWithError(oScript.cError.toStdString().c_str());
            return;
        }
    }
    if (nSum != 500000500000.0)
        state.SkipWithError("wrong sum");
    state.counters["statements/s"] =
        benchmark::Counter(4.0 * 1000000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    oScript.Reset();
}
BENCHMARK(BM_ScriptForLoopMillion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
