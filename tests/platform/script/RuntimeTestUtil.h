// The one way the runtime tests look at a result.

#pragma once

#include "platform/script/ScriptRuntime.h"

#include <string>

namespace runtimetest {

// Evaluates and shows the result as "<type letter>:<text>", so one table
// checks both the type and the value ("N:3.50" is a number with 2 decimals);
// an error shows as "ERR:<its text>". Numbers are trimmed: widths are checked
// through Str() and Transform(). std::string so that a failure prints the texts.
inline std::string show(vscript::Runtime &rt, const QString &expr)
{
    try {
        const vscript::Value v = rt.eval(expr);
        QString text = rt.displayText(v);
        if (v.isNumber())
            text = text.trimmed();
        return (QString(v.typeLetter()) + QLatin1Char(':') + text).toStdString();
    } catch (const vscript::ScriptError &e) {
        return (QStringLiteral("ERR:") + e.error()->text()).toStdString();
    }
}

} // namespace runtimetest
