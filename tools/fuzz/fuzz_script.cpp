// libFuzzer target: compiles any text as an expression and evaluates what
// compiles, with small limits, checking that nothing crashes, hangs or
// leaks past the runtime's own errors. Build with tools/fuzz/build.sh.

#include "platform/script/ScriptRuntime.h"

#include <cstddef>
#include <cstdint>

using namespace vscript;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Runtime *rt = [] {
        auto *r = new Runtime();
        Limits lim;
        lim.maxOperations = 20000;
        lim.maxDepth = 64;
        lim.maxStringLength = 1 << 20;
        lim.maxArrayLength = 100000;
        r->setLimits(lim);
        r->setConsole([](const QString &) {});
        return r;
    }();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const int mark = rt->mark();
    rt->resetOperations();
    ErrorPtr err;
    ExpressionPtr e = rt->compile(text, &err);
    if (!e) {
        if (!err || err->genCode != EG_SYNTAX)
            __builtin_trap();
        return 0;
    }
    // Half the inputs run with a handler that substitutes NIL, so that
    // evaluation goes on after errors and reaches more paths.
    const bool substitute = size % 2 == 0;
    if (substitute)
        rt->pushErrorHandler([](Runtime &, const ErrorPtr &) { return ErrorAction::substitute(Value()); });
    try {
        Value v = rt->evaluate(*e);
        (void)rt->displayText(v);
    } catch (const ScriptError &) {
    } catch (const ScriptBreak &) {
    } catch (const ScriptAbort &) {
    }
    if (substitute)
        rt->popErrorHandler();
    rt->releaseTo(mark);
    rt->collectCycles();   // frees what the input built in cycles, so leaks show
    if (rt->depth() != 0)
        __builtin_trap();
    return 0;
}
