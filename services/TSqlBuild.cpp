/*
 * Rewrites the program's '?' statement form into SQL with bound parameters. SqlBuild walks the
 * text once and copies comments and quoted identifiers as they are. Each '?' outside them,
 * including those inside text literals, takes the next argument in order. SqlBindValue converts
 * the values, turning dates into ISO text and booleans into 1 or 0. A '?' beside '%' or inside a
 * literal is bound as text, and after LIKE its wildcards are escaped with a backslash and an
 * ESCAPE clause is appended. A list argument expands to one placeholder per element.
 */
#include "services/TSqlBuild.h"
#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace {

const QString kEscape = QStringLiteral(" ESCAPE '\\'");

bool isWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_');
}

// True when the text built so far ends with the LIKE operator, so that a
// pattern follows.
bool endsWithLike(const QString& cOut)
{
    // Skips trailing spaces; the character before the four letters must not be a word character,
    // so XLIKE does not count.
    int n = static_cast<int>(cOut.size());
    while (n > 0 && cOut.at(n - 1).isSpace())
        --n;
    if (n < 4 || cOut.mid(n - 4, 4).compare(QLatin1String("LIKE"), Qt::CaseInsensitive) != 0)
        return false;
    return n == 4 || !isWordChar(cOut.at(n - 5));
}

QString quoted(const QString& c)
{
    QString q = c;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

bool isList(const QVariant& u)
{
    return u.typeId() == QMetaType::QVariantList || u.typeId() == QMetaType::QStringList;
}

} // namespace

QVariant SqlBindValue(const QVariant& u)
{
    // Null and invalid values both come out as an invalid QVariant, and so do invalid dates and
    // times below.
    if (!u.isValid() || u.isNull())
        return QVariant();
    switch (u.typeId()) {
    case QMetaType::QDate:
        return u.toDate().isValid() ? QVariant(u.toDate().toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
    case QMetaType::QDateTime:
        return u.toDateTime().isValid() ? QVariant(u.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                        : QVariant();
    case QMetaType::Bool:
        return QVariant(u.toBool() ? 1 : 0);
    default:
        return u;
    }
}

QString SqlTextValue(const QVariant& u)
{
    const QVariant v = SqlBindValue(u);
    // NULL becomes empty text, so it can be joined into patterns and literals.
    if (!v.isValid())
        return QString(QLatin1String(""));
    // Fifteen significant digits, so 0.1+0.2 comes out as 0.3.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QString SqlLikeEscape(const QString& c)
{
    // Puts a backslash before itself and both wildcards: a_b% becomes a\_b\%, which matches
    // literally under ESCAPE '\'.
    QString r;
    r.reserve(c.size() + 4);
    for (const QChar ch : c) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            r += QLatin1Char('\\');
        r += ch;
    }
    return r;
}

TBoundSql SqlBuild(const QString& cSql, const QVariantList& aArgs)
{
    TBoundSql oOut;
    QString& s = oOut.cSql;
    s.reserve(cSql.size() + 16);
    int nArg = 0;
    // A missing argument reads as an invalid value; nArg still advances so later placeholders keep
    // their positions.
    auto nextArg = [&]() -> QVariant { return nArg < aArgs.size() ? aArgs.at(nArg++) : (++nArg, QVariant()); };
    const int nLen = static_cast<int>(cSql.size());

    for (int i = 0; i < nLen; ++i) {
        const QChar ch = cSql.at(i);
        const QChar chNext = i + 1 < nLen ? cSql.at(i + 1) : QChar();

        // Comments and quoted identifiers are copied untouched.
        if (ch == QLatin1Char('-') && chNext == QLatin1Char('-')) {
            // A line comment ends at its newline, which is copied with it; without a newline it
            // runs to the end.
            int j = cSql.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? nLen - 1 : j;
            s += cSql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (ch == QLatin1Char('/') && chNext == QLatin1Char('*')) {
            int j = cSql.indexOf(QLatin1String("*/"), i + 2);
            // j lands on the closing slash; an unclosed comment takes the rest of the text.
            j = j < 0 ? nLen - 1 : j + 1;
            s += cSql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('[')) {
            const QChar chEnd = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            int j = i + 1;
            while (j < nLen) {
                if (cSql.at(j) == chEnd) {
                    // A doubled quote or backtick stays inside the identifier; brackets have no
                    // such escape.
                    if (chEnd != QLatin1Char(']') && j + 1 < nLen && cSql.at(j + 1) == chEnd) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed identifier is copied through to the end of the text.
            j = qMin(j, nLen - 1);
            s += cSql.mid(i, j - i + 1);
            i = j;
            continue;
        }

        if (ch == QLatin1Char('\'')) {
            // A text literal: read it whole, '' standing for one quote.
            QString cContent;
            int j = i + 1;
            while (j < nLen) {
                if (cSql.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < nLen && cSql.at(j + 1) == QLatin1Char('\'')) {
                        cContent += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                cContent += cSql.at(j);
                ++j;
            }
            // A literal without '?' is copied verbatim, with its '' pairs untouched.
            if (!cContent.contains(QLatin1Char('?'))) {
                s += cSql.mid(i, qMin(j, nLen - 1) - i + 1);
                i = j;
                continue;
            }
            i = j;
            // Judged before the literal is written, from the text that precedes its opening quote.
            const bool lLike = endsWithLike(s);
            const QStringList aParts = cContent.split(QLatin1Char('?'));
            // Exactly one '?' with only '%' signs around it.
            bool lOnlyWildcards = aParts.size() == 2;
            for (const QString& p : aParts)
                for (const QChar c : p)
                    if (c != QLatin1Char('%'))
                        lOnlyWildcards = false;
            if (lOnlyWildcards) {
                // '?', '?%', '%?', '%?%': one bound value.
                const QVariant u = nextArg();
                // A bare '?' literal outside LIKE binds the value as text and keeps NULL as NULL;
                // for example, 5 is bound as '5'.
                if (!lLike && aParts.at(0).isEmpty() && aParts.at(1).isEmpty()) {
                    s += QLatin1Char('?');
                    oOut.aParams << (SqlBindValue(u).isValid() ? QVariant(SqlTextValue(u)) : QVariant());
                } else {
                    // For example, LIKE '%?%' with 50% binds %50\%% and appends ESCAPE '\'.
                    const QString cValue = lLike ? SqlLikeEscape(SqlTextValue(u)) : SqlTextValue(u);
                    s += QLatin1Char('?');
                    oOut.aParams << QVariant(aParts.at(0) + cValue + aParts.at(1));
                    if (lLike)
                        s += kEscape;
                }
                continue;
            }
            // Any other literal: its pieces joined with the bound values.
            QStringList aPieces;
            // Any other literal becomes a concatenation: 'A?B?' with 1 and 2 gives ('A' || ? ||
            // 'B' || ?) bound to '1' and '2'. A missing or null value binds as empty text.
            for (int k = 0; k < aParts.size(); ++k) {
                if (k > 0) {
                    const QVariant u = nextArg();
                    aPieces << QStringLiteral("?");
                    oOut.aParams << QVariant(lLike ? SqlLikeEscape(SqlTextValue(u)) : SqlTextValue(u));
                }
                if (!aParts.at(k).isEmpty()) {
                    QString cPiece = aParts.at(k);
                    // Under LIKE the literal's own backslashes are doubled because ESCAPE '\'
                    // makes them special; its % and _ stay wildcards.
                    if (lLike)
                        cPiece.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
                    aPieces << quoted(cPiece);
                }
            }
            s += QLatin1Char('(') + aPieces.join(QLatin1String(" || ")) + QLatin1Char(')');
            if (lLike)
                s += kEscape;
            continue;
        }

        if (ch == QLatin1Char('?')) {
            // A '%' written right before or after a bare '?' is folded into the bound text: LIKE
            // ?% with ab gives LIKE ? bound to ab% and an ESCAPE clause.
            const bool lPre = s.endsWith(QLatin1Char('%'));
            const bool lPost = chNext == QLatin1Char('%');
            const QVariant u = nextArg();
            if (lPre || lPost) {
                if (lPre)
                    s.chop(1);
                if (lPost)
                    ++i;
                // Checked after the leading '%' has been removed, so the LIKE before it is still
                // found.
                const bool lLike = endsWithLike(s);
                const QString cValue = lLike ? SqlLikeEscape(SqlTextValue(u)) : SqlTextValue(u);
                s += QLatin1Char('?');
                oOut.aParams << QVariant((lPre ? QStringLiteral("%") : QString()) + cValue
                                         + (lPost ? QStringLiteral("%") : QString()));
                if (lLike)
                    s += kEscape;
            } else if (isList(u)) {
                const QVariantList aList = u.toList();
                if (aList.isEmpty()) {
                    s += QStringLiteral("NULL");
                } else {
                    for (int k = 0; k < aList.size(); ++k) {
                        s += k ? QStringLiteral(", ?") : QStringLiteral("?");
                        oOut.aParams << SqlBindValue(aList.at(k));
                    }
                }
            } else {
                // Any other value is bound after conversion and keeps its type.
                s += QLatin1Char('?');
                oOut.aParams << SqlBindValue(u);
            }
            continue;
        }
        s += ch;
    }
    return oOut;
}
