// Built-in string functions.

#include "platform/script/ScriptInternal.h"

#include <cmath>

namespace vscript::detail {

namespace {

// As in the numeric built-ins, subcode 1099 is reported and the handler's substitute must be
// returned as the result.
Value bad(Runtime &rt, const char *name, const Args &a) { return argError(rt, 1099, QLatin1String(name), a); }

// Turns a requested length into a count. Non-positive, NaN and infinite values give 0 with no
// error; above limits().maxStringLength it raises EG_STROVERFLOW (subcode 1234) and still returns
// 0, so callers build an empty string. Otherwise two bytes per QChar are recorded through
// noteAllocation before the caller allocates.
qsizetype sizeArg(Runtime &rt, double n)
{
    if (n <= 0 || !std::isfinite(n))
        return 0;
    if (n > double(rt.limits().maxStringLength)) {
        rt.raise(baseError(EG_STROVERFLOW, 1234, QStringLiteral("Cadena demasiado larga"), QString(), {}, false));
        return 0;
    }
    rt.noteAllocation(qint64(n) * qint64(sizeof(QChar)));
    return qsizetype(n);
}

// Case conversion of plain ASCII text without Qt's full Unicode tables,
// which dominate the cost of rule expressions such as 'X' $ Upper(cText).
QString changeCase(const QString &s, bool upper)
{
    // The buffer is left uninitialized because each slot is written before it is returned, or the
    // whole buffer is dropped when a non-ASCII character appears.
    QString out(s.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        // Any code unit at or above 0x80 abandons the fast path, and the whole string is redone
        // with Qt's Unicode conversion.
        if (c >= 0x80)
            return upper ? s.toUpper() : s.toLower();
        // ASCII letters differ by 32 between cases: 'a' (0x61) minus 32 is 'A' (0x41).
        if (upper && c >= 'a' && c <= 'z')
            o[i] = QChar(char16_t(c - 32));
        else if (!upper && c >= 'A' && c <= 'Z')
            o[i] = QChar(char16_t(c + 32));
        else
            o[i] = QChar(c);
    }
    return out;
}

QString ltrim(const QString &s)
{
    qsizetype i = 0;
    // isSpace also matches tabs and line breaks; an all-blank string gives an empty result.
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

QString rtrim(const QString &s)
{
    qsizetype n = s.size();
    // Counts down from the end while whitespace remains, so an all-blank string gives an empty
    // result.
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// Text of a value for the padding functions.
QString padText(Runtime &rt, const Value &v)
{
    // Numbers are trimmed after formatting so padding counts only their visible characters; dates
    // use the runtime's date text; any other type pads an empty string.
    switch (v.type()) {
    case Type::String: return v.toStringRef();
    case Type::Numeric: return strOf(v).trimmed();
    case Type::Date: return rt.dateToText(v);
    case Type::Logical: return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    default: return QString();
    }
}

// where picks the side: 0 pads on the left (PADL), 1 on the right (PADR and PAD), 2 centres
// (PADC). The fill is the first character of the third argument, or a blank when that is omitted
// or empty.
Value pad(Runtime &rt, Args &a, int where, const char *name)
{
    if (!a[1].isNumber())
        return bad(rt, name, a);
    const QString s = padText(rt, a[0]);
    const qsizetype n = sizeArg(rt, a[1].toNumber());
    const QString f = a.str(2, QStringLiteral(" "));
    const QChar fill = f.isEmpty() ? QLatin1Char(' ') : f.at(0);
    // Longer text is cut rather than padded: PADL keeps the rightmost n characters, PADR and PADC
    // the leftmost. A length sizeArg turned into 0 gives an empty string.
    if (s.size() >= n)
        return where == 0 ? s.right(n) : s.left(n);
    const qsizetype missing = n - s.size();
    if (where == 0)
        return QString(missing, fill) + s;
    if (where == 1)
        return s + QString(missing, fill);
    // Centring puts the odd extra fill on the right: PADC("ab", 5) has 3 missing, 1 on the left
    // and 2 on the right, giving " ab  ".
    const qsizetype left = missing / 2;
    return QString(left, fill) + s + QString(missing - left, fill);
}

} // namespace

void registerStringFunctions(Runtime &rt)
{
    rt.registerFunction(QStringLiteral("UPPER"), [](Runtime &rt, Args &a) -> Value {
        // Both UPPER and LOWER go through the ASCII fast path in changeCase.
        return a[0].isString() ? Value(changeCase(a[0].toStringRef(), true)) : bad(rt, "UPPER", a);
    });
    rt.registerFunction(QStringLiteral("LOWER"), [](Runtime &rt, Args &a) -> Value {
        return a[0].isString() ? Value(changeCase(a[0].toStringRef(), false)) : bad(rt, "LOWER", a);
    });
    rt.registerFunction(QStringLiteral("ALLTRIM"), [](Runtime &rt, Args &a) -> Value {
        // trimmed removes whitespace at both ends, including tabs and line breaks.
        return a[0].isString() ? Value(a[0].toStringRef().trimmed()) : bad(rt, "ALLTRIM", a);
    });
    // One function object serves both TRIM and RTRIM, so an error from either names TRIM.
    const NativeFunction rtrimFn = [](Runtime &rt, Args &a) -> Value {
        return a[0].isString() ? Value(rtrim(a[0].toStringRef())) : bad(rt, "TRIM", a);
    };
    rt.registerFunction(QStringLiteral("TRIM"), rtrimFn);
    rt.registerFunction(QStringLiteral("RTRIM"), rtrimFn);
    rt.registerFunction(QStringLiteral("LTRIM"), [](Runtime &rt, Args &a) -> Value {
        return a[0].isString() ? Value(ltrim(a[0].toStringRef())) : bad(rt, "LTRIM", a);
    });
    rt.registerFunction(QStringLiteral("LEFT"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isString() || !a[1].isNumber())
            return bad(rt, "LEFT", a);
        // A negative count is treated as 0 and gives an empty string; a count beyond the length
        // returns the whole string. RIGHT below does the same.
        return a[0].toStringRef().left(std::max<qint64>(0, a[1].toInt()));
    });
    rt.registerFunction(QStringLiteral("RIGHT"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isString() || !a[1].isNumber())
            return bad(rt, "RIGHT", a);
        return a[0].toStringRef().right(std::max<qint64>(0, a[1].toInt()));
    });
    rt.registerFunction(QStringLiteral("SUBSTR"), [](Runtime &rt, Args &a) -> Value {
        // The length argument may be omitted (nil) to take the rest of the string.
        if (!a[0].isString() || !a[1].isNumber() || !(a[2].isNil() || a[2].isNumber()))
            return bad(rt, "SUBSTR", a);
        const QString &s = a[0].toStringRef();
        qint64 start = a[1].toInt();
        // A negative start counts from the end: with "abcdef" (size 6), -2 gives 6 - 2 + 1 = 5, so
        // the result begins at "e"; a start before the beginning is pinned to 1, and 0 is treated
        // as 1.
        if (start < 0)
            start = std::max<qint64>(1, s.size() + start + 1);   // from the end
        else if (start == 0)
            start = 1;
        if (start > s.size())
            return QString();
        // An omitted length uses the full size, which reaches the end from any start because mid
        // clips at the end.
        const qint64 len = a[2].isNil() ? s.size() : a[2].toInt();
        if (len <= 0)
            return QString();
        return s.mid(start - 1, len);
    });
    rt.registerFunction(QStringLiteral("AT"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isString() || !a[1].isString())
            return bad(rt, "AT", a);
        // An empty needle gives 0; indexOf would otherwise match at position 0 and report 1.
        if (a[0].toStringRef().isEmpty())
            return 0;
        // a[0] is searched for inside a[1]; the 0-based index plus one gives the 1-based position,
        // and not-found (-1) becomes 0.
        return qint64(a[1].toStringRef().indexOf(a[0].toStringRef()) + 1);
    });
    rt.registerFunction(QStringLiteral("RAT"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isString() || !a[1].isString())
            return bad(rt, "RAT", a);
        if (a[0].toStringRef().isEmpty())
            return 0;
        return qint64(a[1].toStringRef().lastIndexOf(a[0].toStringRef()) + 1);
    });
    rt.registerFunction(QStringLiteral("REPLICATE"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isString() || !a[1].isNumber())
            return bad(rt, "REPLICATE", a);
        // The total length is computed in double first, so an oversized product is refused by
        // sizeArg before any repeating; a total of 0 returns an empty string.
        const double total = double(a[0].toStringRef().size()) * std::max(0.0, a[1].toNumber());
        if (sizeArg(rt, total) == 0)
            return QString();
        return a[0].toStringRef().repeated(qsizetype(a[1].toInt()));
    });
    rt.registerFunction(QStringLiteral("SPACE"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isNumber())
            return bad(rt, "SPACE", a);
        // A negative, non-finite or oversized count gives an empty string.
        return QString(sizeArg(rt, a[0].toNumber()), QLatin1Char(' '));
    });
    rt.registerFunction(QStringLiteral("PADL"), [](Runtime &rt, Args &a) { return pad(rt, a, 0, "PADL"); });
    rt.registerFunction(QStringLiteral("PADR"), [](Runtime &rt, Args &a) { return pad(rt, a, 1, "PADR"); });
    rt.registerFunction(QStringLiteral("PAD"), [](Runtime &rt, Args &a) { return pad(rt, a, 1, "PAD"); });
    rt.registerFunction(QStringLiteral("PADC"), [](Runtime &rt, Args &a) { return pad(rt, a, 2, "PADC"); });
    rt.registerFunction(QStringLiteral("STRTRAN"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isString() || !a[1].isString())
            return bad(rt, "STRTRAN", a);
        const QString &s = a[0].toStringRef();
        const QString &from = a[1].toStringRef();
        const QString to = a.str(2);
        // The fourth argument is the occurrence to start replacing at (default 1); the fifth caps
        // the replacements, with -1 meaning all when it is not a number.
        const qint64 first = a.integer(3, 1);
        const qint64 count = a[4].isNumber() ? a[4].toInt() : -1;
        // An empty search text returns the source unchanged, which also keeps the loop below from
        // matching the same position forever.
        if (from.isEmpty())
            return s;
        QString out;
        qsizetype pos = 0;
        qint64 seen = 0, done = 0;
        for (;;) {
            const qsizetype at = s.indexOf(from, pos);
            if (at < 0)
                break;
            ++seen;
            // Matches before the first-th, or past the cap, are copied with their text.
            // STRTRAN("a-b-c-d", "-", "+", 2, 1): match 1 is copied ("a-"), match 2 is replaced
            // ("b+"), match 3 is copied since done equals count ("c-"), then the tail "d" gives
            // "a-b+c-d".
            if (seen >= first && (count < 0 || done < count)) {
                out += QStringView(s).mid(pos, at - pos);
                out += to;
                ++done;
            } else {
                out += QStringView(s).mid(pos, at - pos + from.size());
            }
            pos = at + from.size();
            // The length is checked after each match, so a growing result stops once it passes
            // maxStringLength instead of being built in full.
            if (out.size() > rt.limits().maxStringLength)
                return rt.raise(baseError(EG_STROVERFLOW, 1234, QStringLiteral("Cadena demasiado larga"), QStringLiteral("STRTRAN"), {}, false));
        }
        out += QStringView(s).mid(pos);
        // The allocation is noted once, for the finished result.
        rt.noteAllocation(out.size() * qint64(sizeof(QChar)));
        return out;
    });
    rt.registerFunction(QStringLiteral("STUFF"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isString() || !a[1].isNumber() || !a[2].isNumber())
            return bad(rt, "STUFF", a);
        QString s = a[0].toStringRef();
        // start is pinned to 1..size+1, so a start past the end appends; the delete count is
        // limited to what remains from start. STUFF("abcdef", 3, 10, "X"): del becomes 4 and the
        // result is "abX".
        const qint64 start = std::clamp<qint64>(a[1].toInt(), 1, s.size() + 1);
        const qint64 del = std::clamp<qint64>(a[2].toInt(), 0, s.size() - start + 1);
        s.replace(start - 1, del, a.str(3));
        return s;
    });
    rt.registerFunction(QStringLiteral("ASC"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isString())
            return bad(rt, "ASC", a);
        // An empty string gives 0; otherwise the first UTF-16 code unit is returned, not a byte.
        return a[0].toStringRef().isEmpty() ? 0 : int(a[0].toStringRef().at(0).unicode());
    });
    rt.registerFunction(QStringLiteral("CHR"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isNumber())
            return bad(rt, "CHR", a);
        // Only the low 16 bits are kept, so CHR(65601) equals CHR(65), since 65601 is 65536 + 65.
        return QString(QChar(char16_t(a[0].toInt() & 0xFFFF)));
    });
    rt.registerFunction(QStringLiteral("ISALPHA"), [](Runtime &, Args &a) -> Value {
        // These tests read any argument through a.str(0) without raising, and look only at the
        // first character.
        const QString s = a.str(0);
        return !s.isEmpty() && s.at(0).isLetter();
    });
    rt.registerFunction(QStringLiteral("ISDIGIT"), [](Runtime &, Args &a) -> Value {
        const QString s = a.str(0);
        // ISDIGIT accepts only ASCII '0' to '9', while ISALPHA, ISUPPER and ISLOWER use Qt's
        // Unicode character classes.
        return !s.isEmpty() && s.at(0) >= QLatin1Char('0') && s.at(0) <= QLatin1Char('9');
    });
    rt.registerFunction(QStringLiteral("ISUPPER"), [](Runtime &, Args &a) -> Value {
        const QString s = a.str(0);
        return !s.isEmpty() && s.at(0).isUpper();
    });
    rt.registerFunction(QStringLiteral("ISLOWER"), [](Runtime &, Args &a) -> Value {
        const QString s = a.str(0);
        return !s.isEmpty() && s.at(0).isLower();
    });
    rt.registerFunction(QStringLiteral("STR"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isNumber() || !(a[1].isNil() || a[1].isNumber()) || !(a[2].isNil() || a[2].isNumber()))
            return bad(rt, "STR", a);
        // Width is clamped to 1..255 and decimals to 0..15; -1 tells strOf the argument was not
        // given.
        const int width = a[1].isNumber() ? int(std::clamp<qint64>(a[1].toInt(), 1, 255)) : -1;
        const int dec = a[2].isNumber() ? int(std::clamp<qint64>(a[2].toInt(), 0, 15)) : -1;
        return strOf(a[0], width, dec);
    });
    rt.registerFunction(QStringLiteral("STRZERO"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isNumber() || !(a[1].isNil() || a[1].isNumber()) || !(a[2].isNil() || a[2].isNumber()))
            return bad(rt, "STRZERO", a);
        const int width = a[1].isNumber() ? int(std::clamp<qint64>(a[1].toInt(), 1, 255)) : -1;
        const int dec = a[2].isNumber() ? int(std::clamp<qint64>(a[2].toInt(), 0, 15)) : -1;
        QString s = strOf(a[0], width, dec);
        // A result starting with '*' is returned unchanged, with no zero filling.
        if (s.startsWith(QLatin1Char('*')))
            return s;
        // The minus sign is blanked, the leading blanks become '0', and the sign is put back in
        // the first column: " -12" becomes "  12", then "0012", then "-012".
        const bool neg = s.contains(QLatin1Char('-'));
        s.replace(QLatin1Char('-'), QLatin1Char(' '));
        for (QChar &c : s) {
            if (c != QLatin1Char(' '))
                break;
            c = QLatin1Char('0');
        }
        if (neg)
            s[0] = QLatin1Char('-');
        return s;
    });
    rt.registerFunction(QStringLiteral("VAL"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isString())
            return bad(rt, "VAL", a);
        // The leading number of the text: blanks, a sign, digits, a point.
        const QString s = a[0].toStringRef().trimmed();
        qsizetype i = 0;
        QString num;
        if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
            num += s.at(i++);
        while (i < s.size() && s.at(i).isDigit())
            num += s.at(i++);
        int dec = 0;
        if (i < s.size() && s.at(i) == QLatin1Char('.')) {
            num += s.at(i++);
            while (i < s.size() && s.at(i).isDigit()) {
                num += s.at(i++);
                ++dec;
            }
        }
        bool ok = false;
        const double v = num.toDouble(&ok);
        return Value::number(ok ? v : 0.0, dec);
    });
    rt.registerFunction(QStringLiteral("TRANSFORM"), [](Runtime &rt, Args &a) -> Value {
        // The picture may be omitted (nil); all formatting is left to transform.
        if (!(a[1].isNil() || a[1].isString()))
            return bad(rt, "TRANSFORM", a);
        return transform(rt, a[0], a.str(1));
    });
    rt.registerFunction(QStringLiteral("HB_ATOKENS"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isString())
            return bad(rt, "HB_ATOKENS", a);
        const QString sep = a.str(1, QStringLiteral(" "));
        // With the default blank separator, empty pieces are dropped, so runs of blanks act as
        // one; any other separator keeps empty pieces, so "a,,b" split on "," gives three
        // elements.
        const QStringList parts = sep == QLatin1String(" ")
                                      ? a[0].toStringRef().split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                      : a[0].toStringRef().split(sep);
        std::vector<Value> v;
        for (const QString &p : parts)
            v.emplace_back(p);
        return Value::newArray(std::move(v));
    });
}

} // namespace vscript::detail
