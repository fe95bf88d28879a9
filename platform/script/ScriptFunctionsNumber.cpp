// Built-in numeric and date functions.

#include "platform/script/ScriptInternal.h"

#include <QtCore/QDateTime>

#include <cmath>

namespace vscript::detail {

namespace {

// Every argument-type failure in this file reports subcode 1099 through argError, which raises the
// error and returns the handler's substitute value, so each caller must return what bad returns as
// its own result.
Value bad(Runtime &rt, const char *name, const Args &a) { return argError(rt, 1099, QLatin1String(name), a); }

// Indexed by QDate::dayOfWeek() - 1; Qt counts Monday as 1 and Sunday as 7, so the list runs from
// Monday to Sunday.
const char *const kDays[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
// Indexed by QDate::month() - 1; a valid month is 1 to 12, so the twelve entries cover every valid
// date.
const char *const kMonths[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                               "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// Backs both MAX and MIN. Both arguments must share one type out of number, date, string or
// logical; mixed types fail. The order comes from Runtime::compare, and on a tie (c == 0) the
// first argument is returned for both, so MAX(2.00, 2) keeps the first value's decimals.
Value minMax(Runtime &rt, Args &a, bool max, const char *name)
{
    const Value &x = a[0];
    const Value &y = a[1];
    if (x.type() != y.type() || !(x.isNumber() || x.isDate() || x.isString() || x.isLogical()))
        return bad(rt, name, a);
    const int c = rt.compare(x, y);
    return (max ? c >= 0 : c <= 0) ? x : y;
}

} // namespace

void registerNumberFunctions(Runtime &rt)
{
    rt.registerFunction(QStringLiteral("ABS"), [](Runtime &rt, Args &a) -> Value {
        // The argument's decimal count is kept, so ABS(-3.50) shows as 3.50.
        return a[0].isNumber() ? Value::number(std::abs(a[0].toNumber()), a[0].decimals()) : bad(rt, "ABS", a);
    });
    rt.registerFunction(QStringLiteral("INT"), [](Runtime &rt, Args &a) -> Value {
        // Truncates toward zero rather than flooring: INT(-2.7) gives -2, with zero decimals.
        return a[0].isNumber() ? Value::number(std::trunc(a[0].toNumber()), 0) : bad(rt, "INT", a);
    });
    rt.registerFunction(QStringLiteral("ROUND"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isNumber() || !a[1].isNumber())
            return bad(rt, "ROUND", a);
        // The digit count is clamped to -15..15; a negative count rounds left of the point, e.g.
        // ROUND(1234, -2) gives 1200, while the shown decimals never drop below 0.
        const int d = int(std::clamp<qint64>(a[1].toInt(), -15, 15));
        return Value::number(roundHalfAway(a[0].toNumber(), d), std::max(0, d));
    });
    rt.registerFunction(QStringLiteral("MAX"), [](Runtime &rt, Args &a) { return minMax(rt, a, true, "MAX"); });
    rt.registerFunction(QStringLiteral("MIN"), [](Runtime &rt, Args &a) { return minMax(rt, a, false, "MIN"); });
    rt.registerFunction(QStringLiteral("MOD"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isNumber() || !a[1].isNumber())
            return bad(rt, "MOD", a);
        const double x = a[0].toNumber(), y = a[1].toNumber();
        // A zero divisor raises EG_ZERODIV with subcode 1341; canSubstitute lets a handler supply
        // the value returned here.
        if (y == 0) {
            auto e = baseError(EG_ZERODIV, 1341, QStringLiteral("División por cero"), QStringLiteral("MOD"), {a[0], a[1]});
            e->canSubstitute = true;
            return rt.raise(e);
        }
        // The result takes the sign of the divisor.
        double r = std::fmod(x, y);
        // std::fmod keeps the dividend's sign, so a nonzero remainder whose sign differs from the
        // divisor's is shifted by y: MOD(-7, 3) gets -1 from fmod and returns 2; MOD(7, -3) gets 1
        // and returns -2.
        if (r != 0 && ((r < 0) != (y < 0)))
            r += y;
        // The result shows the larger of the two argument decimal counts.
        return Value::number(r, std::max(a[0].decimals(), a[1].decimals()));
    });
    rt.registerFunction(QStringLiteral("SQRT"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isNumber())
            return bad(rt, "SQRT", a);
        const double x = a[0].toNumber();
        // Zero and negative inputs give 0 instead of NaN; the shown decimals come from the runtime
        // settings, not from the argument.
        return Value::number(x <= 0 ? 0.0 : std::sqrt(x), rt.settings().decimals);
    });
    rt.registerFunction(QStringLiteral("EXP"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isNumber())
            return bad(rt, "EXP", a);
        const double r = std::exp(a[0].toNumber());
        // Overflow such as EXP(1000) gives infinity, which is reported as an argument error
        // instead of being returned.
        return std::isfinite(r) ? Value::number(r, rt.settings().decimals) : bad(rt, "EXP", a);
    });
    rt.registerFunction(QStringLiteral("LOG"), [](Runtime &rt, Args &a) -> Value {
        // Zero and negatives are rejected before std::log, which would otherwise give -inf or NaN.
        if (!a[0].isNumber() || a[0].toNumber() <= 0)
            return bad(rt, "LOG", a);
        return Value::number(std::log(a[0].toNumber()), rt.settings().decimals);
    });

    // ---- Dates ----
    rt.registerFunction(QStringLiteral("DATE"), [](Runtime &, Args &) -> Value { return Value(QDate::currentDate()); });
    rt.registerFunction(QStringLiteral("TIME"), [](Runtime &, Args &) -> Value {
        // The current time is returned as text, not as a number.
        return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    });
    rt.registerFunction(QStringLiteral("SECONDS"), [](Runtime &, Args &) -> Value {
        // Milliseconds since midnight over 1000.0 keep the fraction: 01:00:00.250 gives 3600.25,
        // shown with 2 decimals.
        return Value::number(QTime::currentTime().msecsSinceStartOfDay() / 1000.0, 2);
    });
    rt.registerFunction(QStringLiteral("DAY"), [](Runtime &rt, Args &a) -> Value {
        // An empty (invalid) date gives 0 instead of an error; MONTH and YEAR below do the same.
        return a[0].isDate() ? Value(a[0].toDate().isValid() ? a[0].toDate().day() : 0) : bad(rt, "DAY", a);
    });
    rt.registerFunction(QStringLiteral("MONTH"), [](Runtime &rt, Args &a) -> Value {
        return a[0].isDate() ? Value(a[0].toDate().isValid() ? a[0].toDate().month() : 0) : bad(rt, "MONTH", a);
    });
    rt.registerFunction(QStringLiteral("YEAR"), [](Runtime &rt, Args &a) -> Value {
        return a[0].isDate() ? Value(a[0].toDate().isValid() ? a[0].toDate().year() : 0) : bad(rt, "YEAR", a);
    });
    rt.registerFunction(QStringLiteral("DOW"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isDate())
            return bad(rt, "DOW", a);
        const QDate d = a[0].toDate();
        // Qt's Monday-first numbering is rotated so Sunday comes first: Sunday 7 % 7 + 1 = 1,
        // Wednesday 3 % 7 + 1 = 4, Saturday 6 % 7 + 1 = 7.
        return d.isValid() ? d.dayOfWeek() % 7 + 1 : 0;   // 1 = Sunday
    });
    rt.registerFunction(QStringLiteral("CDOW"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isDate())
            return bad(rt, "CDOW", a);
        const QDate d = a[0].toDate();
        // An empty date gives an empty string rather than indexing the table.
        return d.isValid() ? QString::fromUtf8(kDays[d.dayOfWeek() - 1]) : QString();
    });
    rt.registerFunction(QStringLiteral("CMONTH"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isDate())
            return bad(rt, "CMONTH", a);
        const QDate d = a[0].toDate();
        return d.isValid() ? QString::fromUtf8(kMonths[d.month() - 1]) : QString();
    });
    rt.registerFunction(QStringLiteral("DTOC"), [](Runtime &rt, Args &a) -> Value {
        // The text follows the runtime's own date formatting through dateToText.
        return a[0].isDate() ? Value(rt.dateToText(a[0])) : bad(rt, "DTOC", a);
    });
    rt.registerFunction(QStringLiteral("CTOD"), [](Runtime &rt, Args &a) -> Value {
        // Parsing follows the runtime's date rules in textToDate, whose result is returned as is.
        return a[0].isString() ? rt.textToDate(a[0].toStringRef()) : bad(rt, "CTOD", a);
    });
    rt.registerFunction(QStringLiteral("DTOS"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isDate())
            return bad(rt, "DTOS", a);
        const QDate d = a[0].toDate();
        // An empty date gives eight blanks, the same width as a yyyyMMdd result.
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
    });
    rt.registerFunction(QStringLiteral("STOD"), [](Runtime &rt, Args &a) -> Value {
        // Nil is accepted alongside strings; the text is trimmed, and anything not exactly in
        // yyyyMMdd form yields an empty date instead of an error.
        if (!(a[0].isString() || a[0].isNil()))
            return bad(rt, "STOD", a);
        const QDate d = QDate::fromString(a.str(0).trimmed(), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? Value(d) : Value::emptyDate();
    });
}

} // namespace vscript::detail
