/*
 * Keeps a per-thread count of open scopes; active while any scope on this thread is open.
 */
#include "services/TScriptGuard.h"

namespace {
thread_local int g_nScriptDepth = 0;
}

bool TScriptContext::active()
{
    return g_nScriptDepth > 0;
}

TScriptEvalScope::TScriptEvalScope()
{
    ++g_nScriptDepth;
}

TScriptEvalScope::~TScriptEvalScope()
{
    --g_nScriptDepth;
}
