// Operators of the language: arithmetic with shown decimals, date
// arithmetic, string concatenation, comparison and the $ operator.

#include "platform/script/ScriptNodes.h"

#include <cmath>

namespace vscript::detail {

namespace {

// Caps a decimal count at 9 with no lower bound; multiplying values with 5 and 6 decimals asks for
// 11 and gets 9.
int clampDec(int d) { return std::min(d, 9); }

// Wraps a finished string as a Value after checking it against the runtime's length limit. A
// string exactly at the limit is allowed; only a longer one raises the string-overflow error.
Value checkedString(Runtime &rt, QString s, const char *op)
{
    if (s.size() > rt.limits().maxStringLength) {
        return rt.raise(baseError(EG_STROVERFLOW, 1209, QStringLiteral("Cadena demasiado larga"),
                                  QLatin1String(op), {}, false));
    }
    // Records the size in bytes with the runtime, two per character, so a 10-character result
    // records 20.
    rt.noteAllocation(s.size() * qint64(sizeof(QChar)));
    return Value(std::move(s));
}

// Only finite values with no fractional part count: 4.0 passes, while 2.5, infinity and NaN fail.
bool wholeNumber(double x) { return std::isfinite(x) && x == std::trunc(x); }

Value numericResult(Runtime &rt, double r, int dec, const char *op, const Value &a, const Value &b)
{
    // Infinity and NaN both arrive here, for example from 1e308 * 10. They raise a numeric
    // overflow marked as substitutable, and the handler's value is returned in place of a number.
    if (!std::isfinite(r)) {
        auto e = baseError(EG_NUMOVERFLOW, 1210, QStringLiteral("Desbordamiento numérico"), QLatin1String(op), {a, b});
        e->canSubstitute = true;
        return rt.raise(e);
    }
    return Value::number(r, dec);
}

// A date moved by a number of days; beyond any real calendar the result is
// an overflow error, not a wrapped number.
Value dateShift(Runtime &rt, const Value &date, double days, const char *op, const Value &a, const Value &b)
{
    // The limit of 1e8 days is checked before the conversion to qint64. The conversion truncates
    // toward zero, so adding 2.7 moves a date 2 days and adding -2.7 moves it back 2.
    if (!std::isfinite(days) || std::abs(days) > 1.0e8) {
        auto e = baseError(EG_NUMOVERFLOW, 1210, QStringLiteral("Desbordamiento numérico"), QLatin1String(op), {a, b});
        e->canSubstitute = true;
        return rt.raise(e);
    }
    return Value::fromJulian(date.julian() + qint64(days));
}

} // namespace

// Gives the source spelling of each operator for error messages. Neg and Sub both give "-", and
// Plus and Add both give "+".
const char *opName(Op op)
{
    switch (op) {
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::Div: return "/";
    case Op::Mod: return "%";
    case Op::Pow: return "**";
    case Op::Eq: return "=";
    case Op::ExactEq: return "==";
    case Op::Ne: return "<>";
    case Op::Lt: return "<";
    case Op::Le: return "<=";
    case Op::Gt: return ">";
    case Op::Ge: return ">=";
    case Op::Contains: return "$";
    case Op::And: return ".AND.";
    case Op::Or: return ".OR.";
    case Op::Not: return ".NOT.";
    case Op::Neg: return "-";
    case Op::Plus: return "+";
    }
    return "?";
}

// Numbers keep the larger decimal count, so 1.5 + 2.25 gives 3.75 with 2 decimals. A number and a
// date can be added in either order. Two strings are concatenated under the length limit.
Value opAdd(Runtime &rt, const Value &a, const Value &b)
{
    switch (a.type()) {
    case Type::Numeric:
        if (b.isNumber())
            return numericResult(rt, a.toNumber() + b.toNumber(), std::max(a.decimals(), b.decimals()), "+", a, b);
        if (b.isDate())
            return dateShift(rt, b, a.toNumber(), "+", a, b);
        break;
    case Type::String:
        if (b.isString())
            return checkedString(rt, a.toStringRef() + b.toStringRef(), "+");
        break;
    case Type::Date:
        if (b.isNumber())
            return dateShift(rt, a, b.toNumber(), "+", a, b);
        break;
    default:
        break;
    }
    // Any other pairing goes to the argument-error handler, and its value becomes the result of
    // the addition.
    return argError(rt, 1081, QStringLiteral("+"), {a, b});
}

Value opSub(Runtime &rt, const Value &a, const Value &b)
{
    switch (a.type()) {
    case Type::Numeric:
        if (b.isNumber())
            return numericResult(rt, a.toNumber() - b.toNumber(), std::max(a.decimals(), b.decimals()), "-", a, b);
        break;
    case Type::String:
        if (b.isString()) {
            // The trailing blanks of the left text move to the end.
            const QString &l = a.toStringRef();
            qsizetype n = l.size();
            while (n > 0 && l.at(n - 1) == QLatin1Char(' '))
                --n;
            // For example, "AB  " - "CD" gives "ABCD  ". The result keeps the combined length and
            // still goes through the length check.
            return checkedString(rt, l.left(n) + b.toStringRef() + QString(l.size() - n, QLatin1Char(' ')), "-");
        }
        break;
    case Type::Date:
        if (b.isNumber())
            return dateShift(rt, a, -b.toNumber(), "-", a, b);
        if (b.isDate())
            return Value::number(double(a.julian() - b.julian()), 0);
        break;
    default:
        break;
    }
    return argError(rt, 1082, QStringLiteral("-"), {a, b});
}

Value opMul(Runtime &rt, const Value &a, const Value &b)
{
    // Decimal counts add up, so 1.25 * 3.5 is shown with 3 decimals, capped at 9.
    if (a.isNumber() && b.isNumber())
        return numericResult(rt, a.toNumber() * b.toNumber(), clampDec(a.decimals() + b.decimals()), "*", a, b);
    return argError(rt, 1083, QStringLiteral("*"), {a, b});
}

Value opDiv(Runtime &rt, const Value &a, const Value &b)
{
    if (!(a.isNumber() && b.isNumber()))
        return argError(rt, 1084, QStringLiteral("/"), {a, b});
    // The zero divisor is caught before dividing, so no infinity or NaN is produced. The handler
    // may supply a substitute value.
    if (b.toNumber() == 0) {
        auto e = baseError(EG_ZERODIV, 1340, QStringLiteral("División por cero"), QStringLiteral("/"), {a, b});
        e->canSubstitute = true;
        return rt.raise(e);
    }
    const double r = a.toNumber() / b.toNumber();
    // A quotient shows at least the runtime's configured decimals.
    int dec = std::max({rt.settings().decimals, a.decimals(), b.decimals()});
    // Only exact division of two whole literals drops the decimals: 6 / 3 gives 2, while 7 / 2
    // gives 3.5 with the configured decimals.
    if (wholeNumber(r) && a.decimals() == 0 && b.decimals() == 0)
        dec = 0;
    return numericResult(rt, r, clampDec(dec), "/", a, b);
}

Value opMod(Runtime &rt, const Value &a, const Value &b)
{
    if (!(a.isNumber() && b.isNumber()))
        return argError(rt, 1085, QStringLiteral("%"), {a, b});
    if (b.toNumber() == 0) {
        auto e = baseError(EG_ZERODIV, 1341, QStringLiteral("División por cero"), QStringLiteral("%"), {a, b});
        e->canSubstitute = true;
        return rt.raise(e);
    }
    // fmod takes the sign of the dividend, so -7 % 3 gives -1 and 7 % -3 gives 1.
    return numericResult(rt, std::fmod(a.toNumber(), b.toNumber()), std::max(a.decimals(), b.decimals()), "%", a, b);
}

Value opPow(Runtime &rt, const Value &a, const Value &b)
{
    if (!(a.isNumber() && b.isNumber()))
        return argError(rt, 1088, QStringLiteral("**"), {a, b});
    const double r = std::pow(a.toNumber(), b.toNumber());
    // A negative exponent always keeps decimals, even when the result is whole: 2 ** 3 gives 8
    // with 0 decimals, but 1 ** -1 gives 1 with the configured decimals. The exponent's own
    // decimals are not part of the maximum.
    const int dec = (wholeNumber(r) && a.decimals() == 0 && b.decimals() == 0 && b.toNumber() >= 0)
                        ? 0 : std::max(rt.settings().decimals, a.decimals());
    return numericResult(rt, r, clampDec(dec), "**", a, b);
}

// Negation cannot leave the finite range, so it skips the overflow check and keeps the operand's
// decimals.
Value opNeg(Runtime &rt, const Value &a)
{
    if (a.isNumber())
        return Value::number(-a.toNumber(), a.decimals());
    return argError(rt, 1080, QStringLiteral("-"), {a});
}

// Tests whether a occurs in b. For text, an empty left side is always false, even though every
// string contains the empty string. For an array, the test is exact equality with any element. For
// a hash, it asks the hash whether it contains a.
bool opContains(Runtime &rt, const Value &a, const Value &b)
{
    if (a.isString() && b.isString()) {
        if (a.toStringRef().isEmpty())
            return false;
        return b.toStringRef().contains(a.toStringRef());
    }
    // A string on the left with an array on the right falls through to this branch, because the
    // string branch needs both sides to be strings.
    if (const Array *arr = b.array()) {
        for (const Value &x : arr->items)
            if (rt.exactEquals(a, x))
                return true;
        return false;
    }
    if (const Hash *h = b.hash())
        return h->contains(a);
    // For other operand types, the handler's value is read as a logical value for the answer.
    Value r = argError(rt, 1109, QStringLiteral("$"), {a, b});
    return r.toBool();
}

// ---- Comparison ----

namespace {

// Removes only trailing spaces; tabs and other blanks stay.
QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// Strings compare by code point. With exact off the right text decides the
// length compared: "ABC" = "AB" holds, "AB" = "ABC" does not.
int compareStrings(const QString &a, const QString &b, bool exact)
{
    // In exact mode, trailing spaces on both sides are ignored, so "AB  " == "AB" while "AB"
    // differs from " AB".
    if (exact) {
        const int c = trimRight(a).compare(trimRight(b));
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // An empty right-hand string matches any left-hand string here, because a prefix of length 0
    // is compared.
    if (b.size() <= a.size()) {
        const int c = QStringView(a).left(b.size()).compare(QStringView(b));
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

} // namespace vscript::detail

namespace vscript {

using namespace detail;

// Both values are dereferenced first. NIL against another type is false without an error, while
// any other type mismatch asks the handler for the answer.
bool Runtime::exactEquals(const Value &x, const Value &y)
{
    const Value &a = x.deref();
    const Value &b = y.deref();
    if (a.type() != b.type()) {
        if (a.isNil() || b.isNil())
            return false;
        Value r = argError(*this, 1070, QStringLiteral("=="), {a, b});
        return r.toBool();
    }
    return a.identical(b);
}

// Strings compare under the runtime's exact setting, as described above compareStrings; other
// values of the same type compare with identical().
bool Runtime::equals(const Value &x, const Value &y)
{
    const Value &a = x.deref();
    const Value &b = y.deref();
    if (a.type() != b.type()) {
        if (a.isNil() || b.isNil())
            return false;
        Value r = argError(*this, 1071, QStringLiteral("="), {a, b});
        return r.toBool();
    }
    if (a.isString())
        return compareStrings(a.toStringRef(), b.toStringRef(), d->settings.exact) == 0;
    return a.identical(b);
}

// Returns -1, 0 or 1 for numbers, strings, dates and logicals, where false sorts before true. Any
// other type, or any type mismatch including NIL, goes to the handler. The operator chooses the
// subcode: < gives 1073, <= gives 1074, > gives 1075, and anything else gives 1076.
int Runtime::compare(const Value &x, const Value &y, const char *op)
{
    const Value &a = x.deref();
    const Value &b = y.deref();
    if (a.type() == b.type()) {
        switch (a.type()) {
        case Type::Numeric:
            return a.toNumber() < b.toNumber() ? -1 : a.toNumber() > b.toNumber() ? 1 : 0;
        case Type::String:
            return compareStrings(a.toStringRef(), b.toStringRef(), d->settings.exact);
        case Type::Date:
            return a.julian() < b.julian() ? -1 : a.julian() > b.julian() ? 1 : 0;
        case Type::Logical:
            return int(a.toBool()) - int(b.toBool());
        default:
            break;
        }
    }
    const QString o = QLatin1String(op);
    const int sub = o == QLatin1String("<") ? 1073 : o == QLatin1String("<=") ? 1074
                  : o == QLatin1String(">") ? 1075 : 1076;
    Value r = argError(*this, sub, o, {a, b});
    // A handler's logical answer stands for the comparison's result.
    const bool holds = r.toBool();
    // The answer is chosen so that the caller's test on it reproduces the handler's verdict. For
    // "<", true gives -1 and false gives 0. For "<=", true gives 0 and false gives 1.
    if (o == QLatin1String("<")) return holds ? -1 : 0;
    if (o == QLatin1String("<=")) return holds ? 0 : 1;
    if (o == QLatin1String(">")) return holds ? 1 : 0;
    // Here the operator is taken to be >=: true gives 0 and false gives -1.
    return holds ? 0 : -1;
}

} // namespace vscript
