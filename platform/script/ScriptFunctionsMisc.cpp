// Built-in general functions: types, Empty(), code blocks, the console and
// errors.

#include "platform/script/ScriptInternal.h"

namespace vscript::detail {

namespace {

// NIL, false, zero, a date of Julian day 0, an empty array or hash, and a string of only spaces,
// tabs, CR and LF (the empty string included) count as empty. Blocks, objects and references never
// do.
bool isEmptyValue(const Value &v)
{
    switch (v.type()) {
    case Type::Nil: return true;
    case Type::Logical: return !v.toBool();
    case Type::Numeric: return v.toNumber() == 0;
    case Type::String:
        for (QChar c : v.toStringRef())
            if (!(c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')))
                return false;
        return true;
    case Type::Date: return v.julian() == 0;
    case Type::Array: return v.array()->size() == 0;
    case Type::Hash: return v.hash()->size() == 0;
    case Type::Block:
    case Type::Object:
    case Type::Reference: return false;
    }
    return true;
}

// Joins each argument's display text with single spaces.
QString joined(Runtime &rt, const Args &a)
{
    QString s;
    for (int i = 0; i < a.count(); ++i) {
        if (i)
            s += QLatin1Char(' ');
        s += rt.displayText(a[i]);
    }
    return s;
}

} // namespace

void registerMiscFunctions(Runtime &rt)
{
    rt.registerFunction(QStringLiteral("VALTYPE"), [](Runtime &, Args &a) -> Value { return QString(a[0].typeLetter()); });
    rt.registerFunction(QStringLiteral("EMPTY"), [](Runtime &, Args &a) -> Value { return isEmptyValue(a[0]); });
    rt.registerFunction(QStringLiteral("TYPE"), [](Runtime &rt, Args &a) -> Value {
        // The type of what the text evaluates to: "UE" when it does not
        // compile, "U" when it fails or gives NIL.
        if (!a[0].isString())
            return argError(rt, 1121, QStringLiteral("TYPE"), a);
        ErrorPtr err;
        ExpressionPtr e = rt.compile(a[0].toStringRef(), &err);
        if (!e)
            return QStringLiteral("UE");
        // While this scope lasts, division by zero substitutes 0, so "1/0" types as "N". Any other
        // error fails, and the thrown ScriptError gives "U".
        ErrorHandlerScope quiet(rt, [](Runtime &, const ErrorPtr &e) {
            return e->genCode == EG_ZERODIV ? ErrorAction::substitute(0) : ErrorAction::fail();
        });
        try {
            return QString(rt.evaluate(*e).typeLetter());
        } catch (const ScriptError &) {
            return QStringLiteral("U");
        }
    });
    rt.registerFunction(QStringLiteral("EVAL"), [](Runtime &rt, Args &a) -> Value {
        const Value b = a[0];
        if (!b.isBlock())
            return argError(rt, 1004, QStringLiteral("EVAL"), a);
        // The block receives every argument after itself.
        Args rest(a.raw() + 1, std::max(0, a.count() - 1));
        return rt.evalBlock(*b.block(), rest);
    });
    rt.registerFunction(QStringLiteral("QOUT"), [](Runtime &rt, Args &a) -> Value {
        // QOUT starts a new line before its text, while QQOUT writes on the current one.
        rt.consoleWrite(QLatin1Char('\n') + joined(rt, a));
        return Value();
    });
    rt.registerFunction(QStringLiteral("QQOUT"), [](Runtime &rt, Args &a) -> Value {
        rt.consoleWrite(joined(rt, a));
        return Value();
    });
    // The routine and line n levels up from the caller (0 = the caller).
    rt.registerFunction(QStringLiteral("PROCNAME"), [](Runtime &rt, Args &a) -> Value {
        const QList<CallFrame> stack = rt.callStack();
        const qint64 n = a.integer(0, 0) + 1;   // level 0 is PROCNAME itself
        // A level past the stack's depth, or below -1, gives an empty string here and 0 in
        // PROCLINE.
        return n >= 0 && n < stack.size() ? stack.at(n).name : QString();
    });
    rt.registerFunction(QStringLiteral("PROCLINE"), [](Runtime &rt, Args &a) -> Value {
        const QList<CallFrame> stack = rt.callStack();
        const qint64 n = a.integer(0, 0) + 1;
        return n >= 0 && n < stack.size() ? stack.at(n).line : 0;
    });
    // Any value as text: numbers without padding, the rest as ? shows it.
    const NativeFunction valToText = [](Runtime &rt, Args &a) -> Value {
        const Value &v = a[0];
        // Numbers use strOf's default field with the padding trimmed, so no leading spaces remain.
        return v.isNumber() ? strOf(v).trimmed() : rt.displayText(v);
    };
    rt.registerFunction(QStringLiteral("CVALTOCHAR"), valToText);
    rt.registerFunction(QStringLiteral("HB_VALTOSTR"), valToText);
    // BREAK never returns: it throws ScriptBreak carrying its argument.
    rt.registerFunction(QStringLiteral("BREAK"), [](Runtime &, Args &a) -> Value { throw ScriptBreak(a[0]); });
    rt.registerFunction(QStringLiteral("ERRORNEW"), [](Runtime &, Args &a) -> Value {
        // The second argument is taken as an integer and the other three as strings.
        auto e = ErrorObject::make(0, a.str(0), int(a.integer(1)), a.str(2), a.str(3));
        return e->toValue(e);
    });
}

} // namespace vscript::detail
