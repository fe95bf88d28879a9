// Number, date and picture formatting: Str(), Transform(), DToC()/CToD().

#include "platform/script/ScriptInternal.h"

#include <algorithm>
#include <cmath>

namespace vscript {

// Scales n by ten to the power decimals, rounds the magnitude half away from zero and scales back,
// so 2.5 gives 3 and -2.5 gives -3. NaN, infinities and scaled magnitudes of 9e15 or more come
// back unchanged.
double roundHalfAway(double n, int decimals)
{
    if (!std::isfinite(n))
        return n;
    // Negative decimals round left of the point: with -2, p is 0.01, so 1250 scales to 12.5,
    // rounds to 13 and returns 1300.
    decimals = std::clamp(decimals, -15, 15);
    const double p = std::pow(10.0, decimals);
    const double y = n * p;
    if (!std::isfinite(y) || std::abs(y) >= 9.0e15)
        return n;
    const double a = std::abs(y);
    const double f = std::floor(a);
    const double frac = a - f;
    // Binary noise puts 1.005 * 100 at 100.49999999999999: a fraction
    // within a few units of the last place of one half counts as a half.
    const double tol = std::max(1e-9, a * 1e-14);
    double r = (frac >= 0.5 - tol) ? f + 1 : f;
    r = std::copysign(r, y);
    const double out = r / p;
    return out == 0 ? 0.0 : out;   // no negative zero
}

namespace detail {

// Rounds half away from zero before formatting, so fixed(2.345, 2) yields "2.35". A minus followed
// only by zeros and a point is dropped, so no text reads as negative zero.
QString fixed(double n, int decimals)
{
    decimals = std::clamp(decimals, 0, 15);
    const double r = roundHalfAway(n, decimals);
    QString s = QString::number(r, 'f', decimals);
    if (s.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (qsizetype i = 1; i < s.size(); ++i)
            if (s.at(i) != QLatin1Char('0') && s.at(i) != QLatin1Char('.'))
                allZero = false;
        if (allZero)
            s.remove(0, 1);
    }
    return s;
}

namespace {

struct DatePart
{
    QChar kind;   // d m y, or 0 for a literal
    int len;
    QChar literal;
};

// Splits a date format into runs, matching d, m and y in either case but keeping literals as
// written: "DD/MM/YYYY" gives d (2), '/', m (2), '/', y (4).
QList<DatePart> dateParts(const QString &format)
{
    QList<DatePart> parts;
    const QString f = format.toLower();
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) {
            qsizetype j = i;
            while (j < f.size() && f.at(j) == c)
                ++j;
            parts.append({c, int(j - i), QChar()});
            i = j;
        } else {
            parts.append({QChar(), 1, format.at(i)});
            ++i;
        }
    }
    return parts;
}

} // namespace

// Day and month always take two digits. The year takes four when its run has four or more letters,
// else two (the year modulo 100). Julian 0, or a day QDate cannot represent, gives blanks of the
// same widths, such as "  /  /    " for "dd/mm/yyyy".
QString dateText(const Settings &s, qint64 julian)
{
    const QDate d = julian ? QDate::fromJulianDay(julian) : QDate();
    QString out;
    for (const DatePart &p : dateParts(s.dateFormat)) {
        if (p.kind.isNull()) {
            out += p.literal;
            continue;
        }
        const int width = p.kind == QLatin1Char('y') ? (p.len >= 4 ? 4 : 2) : 2;
        if (!d.isValid()) {
            out += QString(width, QLatin1Char(' '));
            continue;
        }
        int v = p.kind == QLatin1Char('d') ? d.day() : p.kind == QLatin1Char('m') ? d.month() : d.year();
        if (width == 2 && p.kind == QLatin1Char('y'))
            v %= 100;
        out += QString::number(v).rightJustified(width, QLatin1Char('0'));
    }
    return out;
}

// Any non-digit ends a digit group, so dots, slashes or spaces all separate fields alike; the
// groups map to day, month and year in the format's order. Returns 0 when the format lacks exactly
// three fields, the text yields other than three groups, or the numbers name no valid day.
qint64 parseDateText(const Settings &s, const QString &text)
{
    QList<QChar> order;
    int digitsInFormat = 0;
    QList<int> widths;
    for (const DatePart &p : dateParts(s.dateFormat)) {
        if (p.kind.isNull())
            continue;
        order.append(p.kind);
        const int w = p.kind == QLatin1Char('y') ? (p.len >= 4 ? 4 : 2) : 2;
        widths.append(w);
        digitsInFormat += w;
    }
    if (order.size() != 3)
        return 0;
    QStringList groups;
    QString cur;
    for (QChar c : text) {
        if (c.isDigit()) {
            cur += c;
        } else if (!cur.isEmpty()) {
            groups.append(cur);
            cur.clear();
        }
    }
    if (!cur.isEmpty())
        groups.append(cur);
    // The split happens only when the digit count equals the summed widths, six for dd/mm/yy or
    // eight for dd/mm/yyyy.
    if (groups.size() == 1 && groups.front().size() == digitsInFormat) {
        // Digits typed without separators: split by the format's widths.
        const QString all = groups.front();
        groups.clear();
        int at = 0;
        for (int w : widths) {
            groups.append(all.mid(at, w));
            at += w;
        }
    }
    if (groups.size() != 3)
        return 0;
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const int v = groups.at(i).toInt();
        if (order.at(i) == QLatin1Char('d'))
            day = v;
        else if (order.at(i) == QLatin1Char('m'))
            month = v;
        else {
            year = v;
            // A year of one or two digits lands in the hundred years starting at epoch. With epoch
            // 1950, 49 gives 1949, which is below 1950, so it becomes 2049, while 50 stays 1950.
            if (groups.at(i).size() <= 2) {
                const int century = (s.epoch / 100) * 100;
                year = century + v;
                if (year < s.epoch)
                    year += 100;
            }
        }
    }
    // QDate rejects values such as month 13 or day 31 of month 2, and those give 0.
    const QDate d(year, month, day);
    return d.isValid() ? d.toJulianDay() : 0;
}

} // namespace detail

// Negative decimals means 0 places when a width is given, else the value's own count. Without a
// width, the field is 10 plus the decimals and point, and longer text comes back whole. An
// explicit width that is too narrow gives that many stars, so strOf(12345, 3, 0) gives "***".
QString strOf(const Value &value, int width, int decimals)
{
    const Value &v = value.deref();
    if (decimals < 0)
        decimals = width >= 0 ? 0 : v.decimals();
    QString t = detail::fixed(v.toNumber(), decimals);
    if (width < 0) {
        width = 10 + (decimals > 0 ? decimals + 1 : 0);
        if (t.size() > width)
            return t;
    }
    if (t.size() > width)
        return QString(width, QLatin1Char('*'));
    return t.rightJustified(width);
}

namespace {

bool isDigitSlot(QChar c)
{
    return c == QLatin1Char('9') || c == QLatin1Char('#') || c == QLatin1Char('*') || c == QLatin1Char('$');
}

// For @E, "1,234.50" becomes "1.234,50".
void swapSeparators(QString &s)
{
    for (QChar &c : s) {
        if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
        else if (c == QLatin1Char(','))
            c = QLatin1Char('.');
    }
}

// Decimal places are the digit slots after the first point. Integer digits fill slots right to
// left, and fraction digits fill left to right, padded with '0'. For "999,999.99" and -1234.5,
// "1234.50" fills to "  1,234.50", then the sign takes the blank before the leftmost digit: "
// -1,234.50". Leftover digits, or no room for the sign, turn the result into stars of the
// template's length.
QString numberPicture(const Value &v, const QString &funcs, const QString &tmpl)
{
    const double n = v.toNumber();
    const bool fE = funcs.contains(QLatin1Char('E'));
    const bool fZ = funcs.contains(QLatin1Char('Z'));
    const bool fB = funcs.contains(QLatin1Char('B'));
    const bool fParen = funcs.contains(QLatin1Char('('));
    const bool fC = funcs.contains(QLatin1Char('C'));
    const bool fX = funcs.contains(QLatin1Char('X'));
    QString out;
    bool negative = false;

    if (tmpl.isEmpty()) {
        out = strOf(v);
        negative = n < 0 && out.contains(QLatin1Char('-'));
        if (fE)
            swapSeparators(out);
    } else {
        const qsizetype point = tmpl.indexOf(QLatin1Char('.'));
        int decs = 0;
        if (point >= 0)
            for (qsizetype i = point + 1; i < tmpl.size(); ++i)
                if (isDigitSlot(tmpl.at(i)))
                    ++decs;
        const QString text = detail::fixed(std::abs(n), decs);
        // Only a nonzero digit surviving rounding makes a value negative: -0.004 under "9.99"
        // shows "0.00" with no sign, no parentheses and no DB.
        negative = n < 0 && std::any_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        QString intDigits = dot >= 0 ? text.left(dot) : text;
        const QString fracDigits = dot >= 0 ? text.mid(dot + 1) : QString();
        const qsizetype intEnd = point >= 0 ? point : tmpl.size();
        // Without this, a template such as ".99" would leave the "0" of a value below one unplaced
        // and overflow.
        bool hasIntSlot = false;
        for (qsizetype i = 0; i < intEnd; ++i)
            hasIntSlot = hasIntSlot || isDigitSlot(tmpl.at(i));
        if (!hasIntSlot && intDigits == QLatin1String("0"))
            intDigits.clear();   // ".99" shows no integer digit

        out = tmpl;
        qsizetype next = intDigits.size() - 1;
        qsizetype leftmost = -1;
        for (qsizetype i = intEnd - 1; i >= 0; --i) {
            const QChar c = tmpl.at(i);
            const QChar fill = (c == QLatin1Char('*') || c == QLatin1Char('$')) ? c : QLatin1Char(' ');
            if (isDigitSlot(c)) {
                if (next >= 0) {
                    out[i] = intDigits.at(next--);
                    leftmost = i;
                } else {
                    out[i] = fill;
                }
            } else if (c == QLatin1Char(',')) {
                // A comma with no digits left of it takes the padding of the slot before it, so
                // "$$$,999" with 5 yields "$$$$  5".
                out[i] = next >= 0 ? QLatin1Char(',') : (i > 0 && (tmpl.at(i - 1) == QLatin1Char('*') || tmpl.at(i - 1) == QLatin1Char('$')) ? tmpl.at(i - 1) : QLatin1Char(' '));
            }
        }
        bool overflow = next >= 0;
        if (point >= 0) {
            qsizetype k = 0;
            for (qsizetype i = point + 1; i < tmpl.size(); ++i)
                if (isDigitSlot(tmpl.at(i)))
                    out[i] = k < fracDigits.size() ? fracDigits.at(k++) : QLatin1Char('0');
        }
        if (negative && !fParen && !fX) {
            // The sign goes right before the first digit shown.
            qsizetype at = (leftmost >= 0 ? leftmost : (point >= 0 ? point : intEnd)) - 1;
            // A comma in the sign's spot is blanked first. No spot, or a digit there, overflows,
            // so -123 under "999" gives "***".
            if (at >= 0 && out.at(at) == QLatin1Char(','))
                out[at] = QLatin1Char(' ');
            if (at >= 0 && (out.at(at) == QLatin1Char(' ') || out.at(at) == QLatin1Char('*') || out.at(at) == QLatin1Char('$')))
                out[at] = QLatin1Char('-');
            else
                overflow = true;
        }
        if (overflow)
            return QString(tmpl.size(), QLatin1Char('*'));
        if (fE)
            swapSeparators(out);
    }

    if (fZ && n == 0)
        return QString(out.size(), QLatin1Char(' '));
    // The sign-free text in parentheses is right-justified to the old width. Text that already
    // filled that width grows by one, since rightJustified does not truncate.
    if (negative && fParen) {
        const qsizetype width = out.size();
        out = QLatin1Char('(') + out.trimmed().remove(QLatin1Char('-')) + QLatin1Char(')');
        out = out.rightJustified(width);
    }
    if (fB) {
        const qsizetype width = out.size();
        out = out.trimmed().leftJustified(width);
    }
    // In the template path the minus is already left out under @X, so DB alone marks the sign
    // there.
    if (fC && n > 0)
        out += QStringLiteral(" CR");
    if (fX && negative)
        out += QStringLiteral(" DB");
    return out;
}

// Each template character from the cell set takes the next source character, or a space past the
// end; '!' or @! uppercases it. Other characters are copied: inserted under @R, otherwise
// overwriting a source character. "5551234" with "999-9999" gives "555-1234" under @R and "555-234
// " without it.
QString stringPicture(const QString &s, const QString &funcs, const QString &tmpl)
{
    const bool upper = funcs.contains(QLatin1Char('!'));
    const bool insert = funcs.contains(QLatin1Char('R'));
    if (tmpl.isEmpty())
        return upper ? s.toUpper() : s;
    static const QString cells = QStringLiteral("9#ANXL!Yanxly");
    QString out;
    qsizetype k = 0;
    for (const QChar c : tmpl) {
        if (cells.contains(c)) {
            QChar ch = k < s.size() ? s.at(k) : QLatin1Char(' ');
            ++k;
            if (c == QLatin1Char('!') || upper)
                ch = ch.toUpper();
            out += ch;
        } else {
            out += c;
            if (!insert)
                ++k;   // without @R a literal stands in place of a character
        }
    }
    return out;
}

} // namespace

// Letters between '@' and the first space are uppercased into the functions, and the rest is the
// template; '@' with no space leaves no template. Dates ignore the picture. Logicals give Y or N
// when the template holds a Y in either case, else T or F.
QString transform(const Runtime &rt, const Value &value, const QString &picture)
{
    const Value &v = value.deref();
    QString funcs;
    QString tmpl = picture;
    if (picture.startsWith(QLatin1Char('@'))) {
        const qsizetype sp = picture.indexOf(QLatin1Char(' '));
        funcs = (sp >= 0 ? picture.mid(1, sp - 1) : picture.mid(1)).toUpper();
        tmpl = sp >= 0 ? picture.mid(sp + 1) : QString();
    }
    switch (v.type()) {
    case Type::Numeric:
        return numberPicture(v, funcs, tmpl);
    case Type::String:
        return stringPicture(v.toStringRef(), funcs, tmpl);
    case Type::Date:
        return rt.dateToText(v);
    case Type::Logical: {
        const bool yes = tmpl.contains(QLatin1Char('Y'), Qt::CaseInsensitive);
        return v.toBool() ? (yes ? QStringLiteral("Y") : QStringLiteral("T")) : (yes ? QStringLiteral("N") : QStringLiteral("F"));
    }
    default:
        return rt.displayText(v);
    }
}

} // namespace vscript
