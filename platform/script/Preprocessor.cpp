/*
 * Turns script text into preprocessed lines. splitLogical strips comments and joins lines that end
 * in ";", and lex splits each line into tokens that keep their leading blanks. TPreprocessor then
 * applies #define, #translate and #command rules to those tokens, pass after pass, until a pass
 * changes nothing. Each rule is parsed into a match pattern (literals, markers, optional clauses)
 * and a result template; Matcher matches the pattern by backtracking through continuations, and
 * build fills the template from the marker values it collected. TPreprocessor::Impl holds all
 * shared state: rules, defines, the #ifdef stack, include folders and the last error.
 * preprocessScript drives a whole text, adds the built-in class rules at the first FUNCTION line
 * and tags every logical line with "#" and its 5-digit source line number.
 */
#include "platform/script/Preprocessor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <functional>

namespace vscript {

namespace {

// ---------------------------------------------------------------- tokens

QString rtrim(QString s)
{
    // Strips trailing whitespace of any kind (QChar::isSpace), not only blanks and tabs.
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// Returns s from its first non-whitespace character; an all-blank string gives an empty one.
QString ltrim(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    return s.mid(i);
}


// Macro is "&name", with an optional trailing "." included in the token. Logic is a dotted word
// such as .T. or .AND. Op covers every other character run, including single characters that no
// table names.
enum class TK { Ident, Number, String, Macro, Logic, Op };

struct Tok {
    TK k = TK::Op;
    QString t;      // the token's text as written
    QString lead;   // blanks before it, kept so untouched text keeps its look
    // rule() uses this to cut the directive text at the "=>" token, so it must stay an offset into
    // the very string that was lexed.
    int pos = 0;    // offset in the lexed text
};

using Toks = QList<Tok>;

// QChar::isLetter also accepts non-ASCII letters, so accented identifiers lex as one Ident.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Both tables end in nullptr, and lex tries them longest first: "a**=2" gives a, **=, 2, while an
// unlisted pair such as "=<" gives two one-character tokens.
const char* const kOps3[] = {"**=", nullptr};
const char* const kOps2[] = {":=", "+=", "-=", "*=", "/=", "%=", "^=", "==", "!=", "<>", "<=", ">=",
                             "->", "++", "--", "**", "::", "=>", nullptr};

// Words after which "[" opens a text literal rather than an index.
bool keywordBeforeLiteral(const QString& cWord)
{
    // Only these exact words count, compared in upper case; other shortenings such as RETUR are
    // not in the set.
    static const QSet<QString> aWords = {"RETURN", "RETU", "IF", "ELSEIF", "CASE", "WHILE", "DO", "TO", "STEP", "IN"};
    return aWords.contains(cWord.toUpper());
}

// Tells whether the last token completes an operand, so that a following "[" is an index. After
// "a" or ")" it is an index; after RETURN, or at the start of a line (empty list), it is not. A
// three-character Logic token is a value (.T.), while a longer one (.AND.) is an operator.
bool endsOperand(const Toks& aToks)
{
    if (aToks.isEmpty())
        return false;
    const Tok& o = aToks.last();
    switch (o.k) {
    case TK::Ident: return !keywordBeforeLiteral(o.t);
    case TK::Number:
    case TK::String:
    case TK::Macro: return true;
    case TK::Logic: return o.t.size() == 3;  // .T. .F. .Y. .N.
    case TK::Op: return o.t == u")" || o.t == u"]" || o.t == u"}";
    }
    return false;
}

// Splits a line into tokens. With lBracketText a "[" that cannot be an index
// opens a [...] text literal, as in the language.
Toks lex(const QString& s, bool lBracketText = true)
{
    Toks out;
    const int n = s.size();
    int i = 0;
    QString cLead;
    while (i < n) {
        const QChar c = s[i];
        // Only blanks and tabs become lead, attached to the next token; blanks at the end of the
        // line are dropped.
        if (c == u' ' || c == u'\t') {
            cLead += c;
            ++i;
            continue;
        }
        Tok t;
        t.lead = cLead;
        cLead.clear();
        t.pos = i;
        const int nStart = i;
        if (isIdentStart(c)) {
            while (i < n && isIdentChar(s[i]))
                ++i;
            t.k = TK::Ident;
        } else if (c.isDigit()) {
            // Hex literal: "0x" followed by any run of hex digits. "0x" alone still forms a Number
            // token.
            if (c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
                i += 2;
                while (i < n && (s[i].isDigit() || QStringLiteral("abcdefABCDEF").contains(s[i])))
                    ++i;
            } else {
                while (i < n && s[i].isDigit())
                    ++i;
                // A fraction needs a digit after the dot, so "1." leaves the dot for the next
                // token, while "1.5" is one Number.
                if (i + 1 < n && s[i] == u'.' && s[i + 1].isDigit()) {
                    ++i;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
            }
            t.k = TK::Number;
        } else if (c == u'"' || c == u'\'') {
            // A quote with no closing partner makes the String run to the end of the line.
            const int j = s.indexOf(c, i + 1);
            i = j < 0 ? n : j + 1;
            t.k = TK::String;
        } else if (c == u'[' && lBracketText && !endsOperand(out) && s.indexOf(u']', i + 1) > 0) {
            i = s.indexOf(u']', i + 1) + 1;
            t.k = TK::String;
        } else if (c == u'&' && i + 1 < n && isIdentStart(s[i + 1])) {
            ++i;
            while (i < n && isIdentChar(s[i]))
                ++i;
            if (i < n && s[i] == u'.')
                ++i;
            t.k = TK::Macro;
        } else {
            bool lDone = false;
            // A dot starts a Logic token only when letters and a closing dot follow and the word
            // is in aLogic; ".x." and ".5" leave the dot as an Op.
            if (c == u'.') {
                int j = i + 1;
                while (j < n && s[j].isLetter())
                    ++j;
                if (j < n && s[j] == u'.' && j > i + 1) {
                    static const QSet<QString> aLogic = {"T", "F", "Y", "N", "AND", "OR", "NOT"};
                    if (aLogic.contains(s.mid(i + 1, j - i - 1).toUpper())) {
                        i = j + 1;
                        t.k = TK::Logic;
                        lDone = true;
                    }
                }
            }
            if (!lDone) {
                t.k = TK::Op;
                int nLen = 1;
                for (const char* const* p = kOps3; *p && nLen == 1; ++p)
                    if (QStringView(s).mid(i, 3) == QLatin1String(*p))
                        nLen = 3;
                for (const char* const* p = kOps2; *p && nLen == 1; ++p)
                    if (QStringView(s).mid(i, 2) == QLatin1String(*p))
                        nLen = 2;
                i += nLen;
            }
        }
        // The text is taken from the source span, so case and spelling are kept as written.
        t.t = s.mid(nStart, i - nStart);
        out << t;
    }
    return out;
}

// Joins tokens nFrom..nTo-1 with their lead blanks. lFirstLead false drops the blanks before the
// first token, which is how marker values and define arguments are cut out.
QString render(const Toks& a, int nFrom, int nTo, bool lFirstLead)
{
    QString r;
    for (int i = nFrom; i < nTo; ++i) {
        if (i > nFrom || lFirstLead)
            r += a[i].lead;
        r += a[i].t;
    }
    return r;
}

bool isOpen(const Tok& t) { return t.k == TK::Op && (t.t == u"(" || t.t == u"[" || t.t == u"{"); }
bool isClose(const Tok& t) { return t.k == TK::Op && (t.t == u")" || t.t == u"]" || t.t == u"}"); }
bool isOp(const Tok& t, const char* c) { return t.k == TK::Op && t.t == QLatin1String(c); }

// Index of the bracket closing the one at nPos, or -1.
int matchClose(const Toks& a, int nPos, int nEnd)
{
    int nDepth = 0;
    for (int i = nPos; i < nEnd; ++i) {
        if (isOpen(a[i]))
            ++nDepth;
        else if (isClose(a[i]) && --nDepth == 0)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------- rules

enum class MK { Regular, List, Restricted, Wild, Extended };
// Result marker forms: <x> Regular, #<x> Dumb, <"x"> Normal, <'x'> NormalSingle, <(x)> Smart,
// <{x}> Blockify, <.x.> Logify. The pattern forms in MK are <x>, <x,...>, <x: a, b>, <*x*> and
// <(x)>, in that order.
enum class RK { Regular, Dumb, Normal, NormalSingle, Smart, Blockify, Logify };

// One element of a match pattern. Lit uses lit; Mark uses mk, name, aWords and aStop; Opt uses sub
// as a nested sequence.
struct PatElem {
    enum Kind { Lit, Mark, Opt } kind = Lit;
    Tok lit;
    MK mk = MK::Regular;
    QString name;               // upper case
    QList<Toks> aWords;         // restricted marker's words
    QList<PatElem> sub;         // optional clause
    // computeStops fills this after parsing. An empty list means the marker ends only where its
    // own expression ends.
    QList<Tok> aStop;           // literals that may follow a marker
};

// One element of a result template. An Opt keeps its written text so that a clause without markers
// can be copied back verbatim.
struct ResElem {
    enum Kind { Text, Mark, Opt } kind = Text;
    QString text;               // Text; for Opt the clause as written
    RK rk = RK::Regular;
    QString name;               // upper case
    QList<ResElem> sub;
};

struct Rule {
    bool lCommand = false;      // whole statement (#command) or anywhere (#translate)
    bool lExact = false;        // x-forms: keywords never abbreviated
    QList<PatElem> aMatch;
    QList<ResElem> aResult;
};

// A function-like define (lFunc) takes arguments that replace the parameter names in cBody. The
// body is stored as text and lexed again at each use.
struct Define {
    bool lFunc = false;
    QStringList aParams;
    QString cBody;
};

// A source word against a rule keyword: case never matters; the plain forms
// also take the keyword shortened to four letters or more.
bool wordMatches(const Tok& src, const Tok& lit, bool lExact)
{
    if (lit.k == TK::Ident) {
        if (src.k != TK::Ident)
            return false;
        if (src.t.compare(lit.t, Qt::CaseInsensitive) == 0)
            return true;
        return !lExact && src.t.size() >= 4 && src.t.size() < lit.t.size()
               && lit.t.startsWith(src.t, Qt::CaseInsensitive);
    }
    return src.t.compare(lit.t, Qt::CaseInsensitive) == 0;
}

// MState maps each marker name to its matches in order. A marker inside a repeated optional clause
// gets one MVal per repetition, and build() picks them by index.
struct MVal {
    QStringList aElems;   // each list element (one for a plain marker)
    QString cWhole;       // everything it matched
};
using MState = QHash<QString, QList<MVal>>;

// ---- pattern parsing

const QRegularExpression& markerRe()
{
    // <x>  <x,...>  <x: a, b>  <*x*>  <(x)>
    static const QRegularExpression re(
        QStringLiteral(R"(^<\s*(?:([A-Za-z_]\w*)\s*(?:(,\s*\.\.\.)|:([^>]*))?|\*\s*([A-Za-z_]\w*)\s*\*|\(\s*([A-Za-z_]\w*)\s*\))\s*>)"));
    // Capture 1 is the name for <x>, <x,...> and <x: ...>; capture 2 is set for the list form, and
    // capture 3 holds the restricted words. Capture 4 is the wild name, and capture 5 the extended
    // one.
    return re;
}

// Bounds the recursion of parseMatch and parseResult on nested [ ] clauses.
constexpr int kMaxClauseDepth = 32;

// Parses pattern text from i and advances i past what it used. At nDepth 0 it must reach the end
// of s; inside a clause it must meet the closing "]", and i is left just after it.
bool parseMatch(const QString& s, int& i, int nDepth, QList<PatElem>& out, QString& cErr)
{
    const bool lInGroup = nDepth > 0;
    if (nDepth > kMaxClauseDepth) {
        cErr = QStringLiteral("Cláusulas opcionales anidadas en exceso en el patrón de búsqueda");
        return false;
    }
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c == u' ' || c == u'\t') {
            ++i;
            continue;
        }
        if (c == u']') {
            if (!lInGroup) {
                cErr = QStringLiteral("Corchetes [ ] descompensados en el patrón de búsqueda");
                return false;
            }
            ++i;
            return true;
        }
        // An optional clause parses recursively into e.sub; "[]" with nothing inside is refused.
        if (c == u'[') {
            ++i;
            PatElem e;
            e.kind = PatElem::Opt;
            if (!parseMatch(s, i, nDepth + 1, e.sub, cErr))
                return false;
            if (e.sub.isEmpty()) {
                cErr = QStringLiteral("Cláusula opcional vacía en el patrón de búsqueda");
                return false;
            }
            out << e;
            continue;
        }
        // A "<" that does not read as a marker, such as "<=", falls through and becomes a literal.
        if (c == u'<') {
            const auto m = markerRe().match(QStringView(s).mid(i));
            if (m.hasMatch()) {
                PatElem e;
                e.kind = PatElem::Mark;
                if (!m.captured(4).isEmpty()) {
                    e.mk = MK::Wild;
                    e.name = m.captured(4).toUpper();
                } else if (!m.captured(5).isEmpty()) {
                    e.mk = MK::Extended;
                    e.name = m.captured(5).toUpper();
                } else {
                    e.name = m.captured(1).toUpper();
                    if (!m.captured(2).isEmpty()) {
                        e.mk = MK::List;
                    } else if (m.capturedStart(3) >= 0) {
                        e.mk = MK::Restricted;
                        // Each comma-separated word is lexed without bracket text and may hold
                        // several tokens, all of which must match in turn.
                        for (const QString& w : m.captured(3).split(u',')) {
                            const Toks t = lex(w.trimmed(), false);
                            if (!t.isEmpty())
                                e.aWords << t;
                        }
                        if (e.aWords.isEmpty()) {
                            cErr = QStringLiteral("Marcador restringido sin palabras: <%1:>").arg(e.name);
                            return false;
                        }
                    }
                }
                out << e;
                i += m.capturedLength();
                continue;
            }
        }
        // A literal is the first token lexed from here, and i advances by that token's length. A
        // backslash makes the character after it start the literal.
        const bool lEscaped = c == u'\\' && i + 1 < n;
        const int nFrom = lEscaped ? i + 1 : i;
        Toks t = lex(s.mid(nFrom), false);
        if (t.isEmpty())
            break;
        PatElem e;
        e.lit = t.first();
        // an escaped bracket or "<" stands alone, whatever follows it
        if (lEscaped && QStringLiteral("[]<>").contains(s[nFrom]))
            e.lit.t = s.mid(nFrom, 1);
        // The lead is dropped because matching ignores the blanks between source words.
        e.lit.lead.clear();
        out << e;
        i = nFrom + e.lit.t.size();
    }
    // Running out of text inside a clause means a "[" had no "]".
    if (lInGroup) {
        cErr = QStringLiteral("Corchetes [ ] descompensados en el patrón de búsqueda");
        return false;
    }
    return true;
}

// First literals that can start s[i..] and whether s[i..] can match nothing.
void firstOf(const QList<PatElem>& s, int i, QList<Tok>& aFirst, bool& lNullable)
{
    for (; i < s.size(); ++i) {
        if (s[i].kind == PatElem::Lit) {
            aFirst << s[i].lit;
            lNullable = false;
            return;
        }
        if (s[i].kind == PatElem::Mark) {
            lNullable = false;
            return;
        }
        bool lSub = true;
        firstOf(s[i].sub, 0, aFirst, lSub);
    }
    lNullable = true;
}

// Tells each marker which literals may follow it, so that an expression
// stops where the rule's next keyword or punctuation begins.
void computeStops(QList<PatElem>& s, const QList<Tok>& aAfter)
{
    QList<Tok> aFollow = aAfter;
    for (int i = s.size() - 1; i >= 0; --i) {
        PatElem& e = s[i];
        if (e.kind == PatElem::Lit) {
            aFollow = {e.lit};
        } else if (e.kind == PatElem::Mark) {
            e.aStop = aFollow;
            aFollow.clear();
        } else {
            // j moves back to the first clause of the run, and i = j then skips the whole run.
            int j = i;
            while (j > 0 && s[j - 1].kind == PatElem::Opt)
                --j;
            QList<Tok> aRunFirst;
            for (int k = j; k <= i; ++k) {
                bool lNull = true;
                firstOf(s[k].sub, 0, aRunFirst, lNull);
            }
            // In "DATA <x> [ INIT <y> ]", both the clause's <y> and the outer <x> stop at INIT.
            const QList<Tok> aSubAfter = aFollow + aRunFirst;
            for (int k = j; k <= i; ++k)
                computeStops(s[k].sub, aSubAfter);
            aFollow += aRunFirst;
            i = j;
        }
    }
}

// ---- result parsing

bool parseResult(const QString& s, int& i, int nDepth, const QSet<QString>& aNames, QList<ResElem>& out,
                 QString& cErr)
{
    const bool lInGroup = nDepth > 0;
    if (nDepth > kMaxClauseDepth) {
        cErr = QStringLiteral("Cláusulas opcionales anidadas en exceso en el patrón de resultado");
        return false;
    }
    // Captures 2 to 6 are the "x", 'x', (x), {x} and .x. forms, mapped to RK through aKinds at
    // index k - 2.
    static const QRegularExpression reMark(QStringLiteral(
        R"re(^<\s*(?:([A-Za-z_]\w*)|"\s*([A-Za-z_]\w*)\s*"|'\s*([A-Za-z_]\w*)\s*'|\(\s*([A-Za-z_]\w*)\s*\)|\{\s*([A-Za-z_]\w*)\s*\}|\.\s*([A-Za-z_]\w*)\s*\.)\s*>)re"));
    const int n = s.size();
    QString cText;
    // Turns the collected text into one Text element. It is called before each Mark or Opt so that
    // the order is kept.
    auto flush = [&] {
        if (!cText.isEmpty()) {
            ResElem e;
            e.text = cText;
            out << e;
            cText.clear();
        }
    };
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\\' && i + 1 < n) {
            cText += s[i + 1];
            i += 2;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            const int j = s.indexOf(c, i + 1);
            const int nTo = j < 0 ? n : j + 1;
            cText += s.mid(i, nTo - i);
            i = nTo;
            continue;
        }
        if (c == u']' && lInGroup) {
            ++i;
            flush();
            // the blanks just inside the brackets only lay the rule out
            if (!out.isEmpty() && out.first().kind == ResElem::Text) {
                out.first().text = ltrim(out.first().text);
                if (out.first().text.isEmpty())
                    out.removeFirst();
            }
            if (!out.isEmpty() && out.last().kind == ResElem::Text) {
                out.last().text = rtrim(out.last().text);
                if (out.last().text.isEmpty())
                    out.removeLast();
            }
            return true;
        }
        if (c == u'[') {
            const int nOpen = i;
            ++i;
            ResElem e;
            e.kind = ResElem::Opt;
            if (!parseResult(s, i, nDepth + 1, aNames, e.sub, cErr))
                return false;
            // The clause keeps its written text, brackets included, for build() to copy when the
            // clause holds no markers.
            e.text = s.mid(nOpen, i - nOpen);
            flush();
            out << e;
            continue;
        }
        // #<x> is the dumb form only with a plain name. With any other form, the "#" stays text
        // and the marker after it is read on the next step.
        const bool lDumb = c == u'#' && i + 1 < n && s[i + 1] == u'<';
        if (c == u'<' || lDumb) {
            const int nAt = lDumb ? i + 1 : i;
            const auto m = reMark.match(QStringView(s).mid(nAt));
            if (m.hasMatch()) {
                ResElem e;
                e.kind = ResElem::Mark;
                if (!m.captured(1).isEmpty()) {
                    e.name = m.captured(1);
                    e.rk = lDumb ? RK::Dumb : RK::Regular;
                } else if (!lDumb) {
                    static const RK aKinds[] = {RK::Normal, RK::NormalSingle, RK::Smart, RK::Blockify, RK::Logify};
                    for (int k = 2; k <= 6; ++k)
                        if (!m.captured(k).isEmpty()) {
                            e.name = m.captured(k);
                            e.rk = aKinds[k - 2];
                        }
                }
                e.name = e.name.toUpper();
                // A marker whose name is not in the pattern stays text, so a "<" elsewhere in the
                // result passes through.
                if (!e.name.isEmpty() && aNames.contains(e.name)) {
                    flush();
                    out << e;
                    i = nAt + m.capturedLength();
                    continue;
                }
            }
        }
        cText += c;
        ++i;
    }
    if (lInGroup) {
        cErr = QStringLiteral("Corchetes [ ] descompensados en el patrón de resultado");
        return false;
    }
    flush();
    return true;
}

// Gathers marker names from the whole pattern, clauses included; parseResult uses them to tell
// markers from text.
void collectNames(const QList<PatElem>& s, QSet<QString>& a)
{
    for (const PatElem& e : s) {
        if (e.kind == PatElem::Mark)
            a << e.name;
        else if (e.kind == PatElem::Opt)
            collectNames(e.sub, a);
    }
}

// Gathers the marker names used in a result clause, nested clauses included, so that build() can
// count repetitions.
void collectResultNames(const QList<ResElem>& s, QSet<QString>& a)
{
    for (const ResElem& e : s) {
        if (e.kind == ResElem::Mark)
            a << e.name;
        else if (e.kind == ResElem::Opt)
            collectResultNames(e.sub, a);
    }
}

// ---- matching

class Matcher {
public:
    // Matches one pattern against tokens up to m_nEnd by backtracking. Each step calls the
    // continuation with the end position and the marker state, and a false from it sends the
    // search on to the next alternative. m_a refers to the caller's tokens, so they must outlive
    // the Matcher and stay unchanged during a match.
    Matcher(const Toks& a, int nEnd, bool lExact) : m_a(a), m_nEnd(nEnd), m_lExact(lExact) {}

    using Cont = std::function<bool(int, MState&)>;

    // A literal has one way to match. A marker tries each candidate on its own copy of the state,
    // so a failed candidate leaves st untouched. An exhausted pattern hands over to k.
    bool seq(const QList<PatElem>& s, int i, int nPos, MState& st, const Cont& k) const
    {
        if (i >= s.size())
            return k(nPos, st);
        const PatElem& e = s[i];
        if (e.kind == PatElem::Lit) {
            if (nPos < m_nEnd && wordMatches(m_a[nPos], e.lit, m_lExact))
                return seq(s, i + 1, nPos + 1, st, k);
            return false;
        }
        // Consecutive optional clauses are handled together as one run by optRun.
        if (e.kind == PatElem::Opt) {
            int j = i;
            while (j < s.size() && s[j].kind == PatElem::Opt)
                ++j;
            return optRun(s, i, j, nPos, st, k);
        }
        for (const Cand& c : candidates(e, nPos)) {
            MState st2 = st;
            st2[e.name].append(c.val);
            if (seq(s, i + 1, c.nEnd, st2, k))
                return true;
        }
        return false;
    }

private:
    struct Cand {
        int nEnd;
        MVal val;
    };

    // Optional clauses side by side may come in any order and any number of
    // times; each one that matches must take some text.
    bool optRun(const QList<PatElem>& s, int i, int j, int nPos, MState& st, const Cont& k) const
    {
        for (int g = i; g < j; ++g) {
            MState st2 = st;
            const Cont kNext = [&](int p2, MState& st3) {
                if (p2 <= nPos)
                    return false;
                return optRun(s, i, j, p2, st3, k);
            };
            if (seq(s[g].sub, 0, nPos, st2, kNext))
                return true;
        }
        return seq(s, j, nPos, st, k);
    }

    // Stop literals use the rule's exactness, so in a plain rule an abbreviated keyword also stops
    // a marker.
    bool isStop(int p, const PatElem& e) const
    {
        for (const Tok& t : e.aStop)
            if (wordMatches(m_a[p], t, m_lExact))
                return true;
        return false;
    }

    // Operators that let an expression go on past an operand: .AND. and .OR. (but not .NOT.) among
    // Logic tokens, plus the listed Op texts. "," is not one, so lists are split by the List
    // marker instead.
    static bool isBinary(const Tok& t)
    {
        if (t.k == TK::Logic)
            return t.t.size() > 3 && t.t.compare(QLatin1String(".NOT."), Qt::CaseInsensitive) != 0;
        if (t.k != TK::Op)
            return false;
        static const QSet<QString> aOps = {"+",  "-",  "*",  "/",  "%",  "**", "^",  "=",  "==", "!=", "<>",
                                           "#",  "<",  ">",  "<=", ">=", ":=", "+=", "-=", "*=", "/=", "%=",
                                           "^=", "**=", "$", "|"};
        return aOps.contains(t.t);
    }

    // Returns the index after one operand starting at p, or -1. An operand is a single word,
    // number, string, macro or value such as .T.; a (...) or {...} group up to its matching close;
    // ":name" or "::name"; a lone "::"; or "&(...)".
    int primary(int p, const PatElem& e) const
    {
        if (p >= m_nEnd)
            return -1;
        const Tok& t = m_a[p];
        switch (t.k) {
        case TK::Ident:
        case TK::Number:
        case TK::String:
        case TK::Macro:
            return p + 1;
        case TK::Logic:
            return t.t.size() == 3 ? p + 1 : -1;
        case TK::Op:
            break;
        }
        if (t.t == u"(" || t.t == u"{") {
            const int c = matchClose(m_a, p, m_nEnd);
            return c < 0 ? -1 : c + 1;
        }
        if ((t.t == u"::" || t.t == u":") && p + 1 < m_nEnd && (m_a[p + 1].k == TK::Ident || m_a[p + 1].k == TK::Macro))
            return p + 2;
        if (t.t == u"::")
            return p + 1;
        if (t.t == u"&" && p + 1 < m_nEnd && isOp(m_a[p + 1], "(")) {
            const int c = matchClose(m_a, p + 1, m_nEnd);
            return c < 0 ? -1 : c + 1;
        }
        return -1;
    }

    // Skips any prefix operators, takes a primary, then follows postfixes until a stop literal.
    // Postfixes are calls and indexes up to their close, ":name" and "->name", "->(...)", and ++
    // or --. For example, "-a:b(1)[2]++" is one operand.
    int unary(int p, const PatElem& e) const
    {
        while (p < m_nEnd) {
            const Tok& t = m_a[p];
            const bool lPrefix = (t.k == TK::Op && (t.t == u"-" || t.t == u"+" || t.t == u"!" || t.t == u"++"
                                                    || t.t == u"--" || t.t == u"@"))
                                 || (t.k == TK::Logic && t.t.compare(QLatin1String(".NOT."), Qt::CaseInsensitive) == 0);
            if (!lPrefix)
                break;
            ++p;
        }
        p = primary(p, e);
        if (p < 0)
            return -1;
        while (p < m_nEnd && !isStop(p, e)) {
            const Tok& t = m_a[p];
            if (isOp(t, "(") || isOp(t, "[")) {
                const int c = matchClose(m_a, p, m_nEnd);
                if (c < 0)
                    return -1;
                p = c + 1;
            } else if ((isOp(t, ":") || isOp(t, "->")) && p + 1 < m_nEnd
                       && (m_a[p + 1].k == TK::Ident || m_a[p + 1].k == TK::Macro)) {
                p += 2;
            } else if (isOp(t, "->") && p + 1 < m_nEnd && isOp(m_a[p + 1], "(")) {
                const int c = matchClose(m_a, p + 1, m_nEnd);
                if (c < 0)
                    return -1;
                p = c + 1;
            } else if ((isOp(t, "++") || isOp(t, "--"))) {
                ++p;
            } else {
                break;
            }
        }
        return p;
    }

    // Joins operands by binary operators until a stop literal or a non-operator. An operator with
    // no operand after it ends the expression before the operator, so "a +" yields just "a".
    int expr(int p, const PatElem& e) const
    {
        p = unary(p, e);
        if (p < 0)
            return -1;
        while (p < m_nEnd && !isStop(p, e) && isBinary(m_a[p])) {
            const int p2 = unary(p + 1, e);
            if (p2 < 0)
                break;   // a dangling operator is left to whatever follows
            p = p2;
        }
        return p;
    }

    // The source text of tokens a..b-1, with its inner blanks as written and no outer ones.
    QString text(int a, int b) const { return render(m_a, a, b, false).trimmed(); }

    // Lists the ways marker e can match at p, in the order seq tries them.
    QList<Cand> candidates(const PatElem& e, int p) const
    {
        QList<Cand> out;
        switch (e.mk) {
        // A regular marker has one candidate, the longest expression, so backtracking never
        // shortens it.
        case MK::Regular: {
            const int q = expr(p, e);
            if (q > p)
                out << Cand{q, {{text(p, q)}, text(p, q)}};
            break;
        }
        // A list marker takes comma-separated expressions as a single candidate. A missing item
        // becomes an empty element: "a, , b" gives a, an empty element and b, and a trailing comma
        // gives an empty last element.
        case MK::List: {
            MVal v;
            int q = expr(p, e);
            if (q <= p)
                break;
            v.aElems << text(p, q);
            while (q < m_nEnd && isOp(m_a[q], ",")) {
                const int nItem = q + 1;
                int r = expr(nItem, e);
                if (r < 0)
                    r = nItem;   // an empty element, as in "? a, , b"
                v.aElems << text(nItem, r);
                q = r;
            }
            v.cWhole = text(p, q);
            out << Cand{q, v};
            break;
        }
        // Each listed word that matches here exactly, never abbreviated, gives one candidate, in
        // the order written.
        case MK::Restricted:
            for (const Toks& w : e.aWords) {
                bool lOk = p + w.size() <= m_nEnd;
                for (int k = 0; lOk && k < w.size(); ++k)
                    lOk = wordMatches(m_a[p + k], w[k], true);
                if (lOk)
                    out << Cand{int(p + w.size()), {{text(p, p + w.size())}, text(p, p + w.size())}};
            }
            break;
        // Every end from the limit down to p itself, longest first, so a wild marker may also
        // match nothing.
        case MK::Wild:
            for (int q = m_nEnd; q >= p; --q)
                out << Cand{q, {{text(p, q)}, text(p, q)}};
            break;
        case MK::Extended: {
            int q;
            if (p < m_nEnd && isOp(m_a[p], "(")) {
                q = expr(p, e);
            } else {
                // a name, a macro or a path such as c:\datos\fichero.txt:
                // everything up to the next blank, comma or keyword of the rule
                q = p;
                // Brackets inside are skipped to their close. An unmatched close, a comma, a blank
                // before a token or a stop literal ends the run, and q == p gives no candidate.
                while (q < m_nEnd && (q == p || m_a[q].lead.isEmpty()) && !isOp(m_a[q], ",") && !isStop(q, e)) {
                    if (isOpen(m_a[q])) {
                        const int c = matchClose(m_a, q, m_nEnd);
                        if (c < 0)
                            break;
                        q = c + 1;
                    } else if (isClose(m_a[q])) {
                        break;
                    } else {
                        ++q;
                    }
                }
            }
            if (q > p)
                out << Cand{q, {{text(p, q)}, text(p, q)}};
            break;
        }
        }
        return out;
    }

    const Toks& m_a;
    int m_nEnd;
    bool m_lExact;
};

// Most rules begin with a keyword: a cheap look at the first token spares
// the full match at almost every position of a line.
bool mayStartAt(const Rule& r, const Tok& t)
{
    const PatElem& e = r.aMatch.first();
    return e.kind != PatElem::Lit || wordMatches(t, e.lit, r.lExact);
}

// ---- result building

QString quoted(const QString& s, QChar cPref)
{
    const QChar cOther = cPref == u'"' ? u'\'' : u'"';
    if (!s.contains(cPref))
        return cPref + s + cPref;
    if (!s.contains(cOther))
        return cOther + s + cOther;
    if (!s.contains(u']'))
        return u'[' + s + u']';
    return cPref + s + cPref;
}

// True when s lexes to exactly one String token, such as "abc" or [abc].
bool isSingleString(const QString& s)
{
    const Toks t = lex(s);
    return t.size() == 1 && t.first().k == TK::String;
}

// Result for <(x)>: "(expr)" stays an expression, "&(expr)" loses the "&", "&name" or "&name."
// gives the bare name, a single string stays as is, and anything else is quoted. For example,
// &cFile gives cFile, abc.txt gives "abc.txt", and &cDir\x gives "&cDir\x" in double quotes.
QString smart(const QString& s)
{
    if (s.startsWith(u'('))
        return s;
    if (s.startsWith(u'&')) {
        QString r = s.mid(1);
        if (r.startsWith(u'('))
            return r;
        if (r.endsWith(u'.'))
            r.chop(1);
        const Toks t = lex(r);
        if (t.size() == 1 && t.first().k == TK::Ident)
            return r;
        return quoted(s, u'"');
    }
    if (isSingleString(s))
        return s;
    return quoted(s, u'"');
}

// v is null when the marker has no match at this index. The per-element forms transform each list
// element and join the results with ", ", leaving empty elements empty. Dumb quotes the whole
// value, giving "" when it is missing, and Logify only tells whether the marker matched.
QString markerText(const ResElem& e, const MVal* v)
{
    auto each = [&](const std::function<QString(const QString&)>& f) {
        QStringList a;
        for (const QString& x : v->aElems)
            a << (x.isEmpty() ? QString() : f(x));
        return a.join(QStringLiteral(", "));
    };
    switch (e.rk) {
    case RK::Regular: return v ? v->cWhole : QString();
    case RK::Dumb: return quoted(v ? v->cWhole : QString(), u'"');
    case RK::Normal: return v ? each([](const QString& x) { return quoted(x, u'"'); }) : QString();
    case RK::NormalSingle: return v ? each([](const QString& x) { return quoted(x, u'\''); }) : QString();
    case RK::Smart: return v ? each(smart) : QString();
    case RK::Blockify:
        return v ? each([](const QString& x) {
            static const QRegularExpression reBlock(QStringLiteral(R"(^\{\s*\|)"));
            // A value that already starts as a block, "{|", is kept; anything else is wrapped, so
            // x+1 becomes {|| x+1 }.
            return reBlock.match(x).hasMatch() ? x : QStringLiteral("{|| ") + x + QStringLiteral(" }");
        })
                 : QString();
    case RK::Logify: return v ? QStringLiteral(".T.") : QStringLiteral(".F.");
    }
    return QString();
}

// nRep -1 builds the top level, where every marker uses its first match; nRep k builds the k-th
// repetition of a clause.
QString build(const QList<ResElem>& a, const MState& st, int nRep)
{
    QString r;
    for (const ResElem& e : a) {
        if (e.kind == ResElem::Text) {
            r += e.text;
        } else if (e.kind == ResElem::Mark) {
            const auto it = st.constFind(e.name);
            const int nIdx = nRep < 0 ? 0 : nRep;
            const MVal* v = (it != st.constEnd() && nIdx < it->size()) ? &it->at(nIdx) : nullptr;
            r += markerText(e, v);
        } else {
            QSet<QString> aNames;
            collectResultNames(e.sub, aNames);
            if (aNames.isEmpty()) {
                r += e.text;   // brackets of the output text itself, such as an index
                continue;
            }
            // At the top level, a clause is emitted once for each match of its most-matched
            // marker, the k-th copy using the k-th matches, so a clause whose markers never
            // matched vanishes. For example, with result "ScrDataClass( <'x'>, [ <y> ])", "DATA a
            // INIT 5" gives ScrDataClass( 'a', 5), and "DATA a" gives ScrDataClass( 'a', ).
            int nCount = 0;
            for (const QString& cName : aNames)
                nCount = std::max(nCount, int(st.value(cName).size()));
            // Inside a repetition, a nested clause is emitted once when any of its markers has a
            // match at that index.
            if (nRep >= 0) {
                bool lAny = false;
                for (const QString& cName : aNames)
                    lAny = lAny || nRep < st.value(cName).size();
                if (lAny)
                    r += build(e.sub, st, nRep);
            } else {
                for (int k = 0; k < nCount; ++k)
                    r += build(e.sub, st, k);
            }
        }
    }
    return r;
}

// ---- text level: comments and continuation lines

struct Logical {
    int nLine = 0;      // source line where it starts
    QString cText;
};

// Cuts a "//" or "&&" comment that stands outside '...' and "..." literals.
QString cutLineComment(const QString& s)
{
    QChar cQuote;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Inside a quote, only the same quote character ends it; an unclosed quote keeps the rest
        // of the line.
        if (!cQuote.isNull()) {
            if (c == cQuote)
                cQuote = QChar();
        } else if (c == u'"' || c == u'\'') {
            cQuote = c;
        } else if (i + 1 < s.size() && ((c == u'/' && s[i + 1] == u'/') || (c == u'&' && s[i + 1] == u'&'))) {
            return s.left(i);
        }
    }
    return s;
}

// Splits text into logical lines. Block comments and whole-line comments are dropped and trailing
// comments are cut. A line ending in ";" is joined with the next, and the joined line keeps the
// number of its first physical line. Blank lines still give empty logical lines.
bool splitLogical(const QString& cText, QList<Logical>& out, QString& cErr)
{
    QString cAll = cText;
    // CR LF and a lone CR both become LF, and a final newline does not add an empty last line.
    cAll.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    cAll.replace(u'\r', u'\n');
    QStringList aLines = cAll.split(u'\n');
    if (!aLines.isEmpty() && aLines.last().isEmpty() && cAll.endsWith(u'\n'))
        aLines.removeLast();
    bool lComment = false;
    bool lPending = false;
    Logical oPending;
    for (int n = 0; n < aLines.size(); ++n) {
        QString s = rtrim(aLines[n]);
        QString t = ltrim(s);
        if (lComment) {
            if (t.startsWith(QLatin1String("/*"))) {
                cErr = QStringLiteral("Los comentarios no pueden anidarse");
                return false;
            }
            const int nClose = s.indexOf(QLatin1String("*/"));
            if (nClose < 0)
                continue;
            lComment = false;
            s = ltrim(rtrim(s.mid(nClose + 2)));
            t = s;
            if (t.isEmpty())
                continue;
        }
        if (t.startsWith(QLatin1String("*/"))) {
            cErr = QStringLiteral("Fin de comentario sin comienzo de comentario");
            return false;
        }
        if (t.startsWith(QLatin1String("/*"))) {
            // a comment closed on its own line leaves the rest of the line as code
            const int nClose = t.indexOf(QLatin1String("*/"), 2);
            if (nClose < 0) {
                lComment = true;
                continue;
            }
            s = ltrim(rtrim(t.mid(nClose + 2)));
            t = s;
            if (t.isEmpty())
                continue;
        }
        // Lines starting with "*" or "//" are whole-line comments and drop out, even between the
        // parts of a continued line.
        if (t.startsWith(u'*') || t.startsWith(QLatin1String("//")))
            continue;
        s = rtrim(cutLineComment(s));
        if (lPending) {
            // A continuation line is appended without its leading blanks.
            oPending.cText += ltrim(s);
        } else {
            oPending = Logical{n + 1, s};
            lPending = true;
        }
        // The ";" is removed and one blank is kept, so "a +;" followed by "  b" joins as "a + b".
        if (oPending.cText.endsWith(u';')) {
            oPending.cText.chop(1);
            if (!oPending.cText.endsWith(u' '))
                oPending.cText += u' ';
            continue;
        }
        out << oPending;
        lPending = false;
    }
    // A last line that ended in ";" is kept as it stands.
    if (lPending)
        out << oPending;
    return true;
}

bool isDirective(const QString& s) { return ltrim(s).startsWith(u'#'); }

// Tries UTF-8 first; on any invalid sequence, the whole text is read as Latin-1 instead. A leading
// byte-order mark is dropped.
QString decodeText(const QByteArray& a)
{
    QStringDecoder oUtf8(QStringDecoder::Utf8);
    QString s = oUtf8.decode(a);
    if (oUtf8.hasError())
        s = QString::fromLatin1(a);   // older scripts are often saved in the Windows code page
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

}  // namespace

// ================================================================ context

struct TPreprocessor::Impl {
    // One open #ifdef or #ifndef block.
    struct Cond {
        bool lParent;   // the enclosing text is active
        bool lTaken;    // the #ifdef branch was true
        bool lElse;
        // Lines are processed only when the innermost block is active.
        bool lActive;
    };

    QList<Rule> aTranslates;
    QList<Rule> aCommands;
    QHash<QString, Define> aDefines;
    QStringList aFolders;
    QList<Cond> aConds;
    // The last error message; each public call clears it first, and fail() sets it.
    QString cError;
    // Nesting level of the #include files being read, capped at 16.
    int nIncludeDepth = 0;

    // Text outside every #ifdef block is active.
    bool active() const { return aConds.isEmpty() || aConds.last().lActive; }

    bool fail(const QString& s)
    {
        cError = s;
        return false;
    }

    void standard()
    {
        // the console commands every script may use
        directive(QStringLiteral("#command ? [<list,...>] => QOut( <list> )"));
        directive(QStringLiteral("#command ?? [<list,...>] => QQOut( <list> )"));
    }

    bool directive(const QString& cLine);
    bool rule(const QString& cWord, const QString& cRest);
    bool define(const QString& cRest);
    bool include(const QString& cRest);
    bool translate(Toks& a);
};

// The directive word is the letters after "#", lowercased, so "#DEFINE" also works. cName is the
// first blank-separated word of the rest.
bool TPreprocessor::Impl::directive(const QString& cLine)
{
    const QString s = ltrim(cLine).mid(1).trimmed();
    int i = 0;
    while (i < s.size() && s[i].isLetter())
        ++i;
    const QString cWord = s.left(i).toLower();
    const QString cRest = s.mid(i).trimmed();
    const QString cName = cRest.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);

    // #ifdef and #ifndef are pushed even inside an inactive block, so their #else and #endif still
    // pair up. A block is active only when its parent is.
    if (cWord == u"ifdef" || cWord == u"ifndef") {
        if (cName.isEmpty())
            return fail(QStringLiteral("#%1 sin nombre").arg(cWord));
        const bool lDef = aDefines.contains(cName);
        const bool lTaken = cWord == u"ifdef" ? lDef : !lDef;
        aConds << Cond{active(), lTaken, false, active() && lTaken};
        return true;
    }
    // #else makes the block active only if its parent is active and the #ifdef branch was not
    // taken.
    if (cWord == u"else") {
        if (aConds.isEmpty())
            return fail(QStringLiteral("#else sin #ifdef que le corresponda"));
        Cond& c = aConds.last();
        if (c.lElse)
            return fail(QStringLiteral("#else ya declarado en #ifdef-#endif"));
        c.lElse = true;
        c.lActive = c.lParent && !c.lTaken;
        return true;
    }
    if (cWord == u"endif") {
        if (aConds.isEmpty())
            return fail(QStringLiteral("#endif sin #ifdef que le corresponda"));
        aConds.removeLast();
        return true;
    }
    // Any other directive inside an inactive block is ignored, unknown ones included.
    if (!active())
        return true;
    if (cWord == u"define")
        return define(cRest);
    if (cWord == u"undef") {
        if (cName.isEmpty())
            return fail(QStringLiteral("#undef sin nombre"));
        aDefines.remove(cName);
        return true;
    }
    if (cWord == u"include")
        return include(cRest);
    if (cWord == u"command" || cWord == u"xcommand" || cWord == u"translate" || cWord == u"xtranslate")
        return rule(cWord, cRest);
    return fail(QStringLiteral("Directiva del preprocesador desconocida: #%1").arg(s.left(i)));
}

// The name is the identifier characters at the start. A "(" directly after it, with no blank,
// makes a function-like define whose parameters must be distinct single identifiers. "#define A"
// gives an empty body, a new define replaces an older one of the same name, and names are
// case-sensitive.
bool TPreprocessor::Impl::define(const QString& cRest)
{
    int i = 0;
    while (i < cRest.size() && isIdentChar(cRest[i]))
        ++i;
    const QString cName = cRest.left(i);
    if (cName.isEmpty() || !isIdentStart(cName[0]))
        return fail(QStringLiteral("Error de sintaxis en #define"));
    Define d;
    if (i < cRest.size() && cRest[i] == u'(') {
        const int nClose = cRest.indexOf(u')', i);
        if (nClose < 0)
            return fail(QStringLiteral("Error de sintaxis en #define %1").arg(cName));
        const QString cParams = cRest.mid(i + 1, nClose - i - 1).trimmed();
        if (!cParams.isEmpty()) {
            for (const QString& p : cParams.split(u',')) {
                const QString t = p.trimmed();
                const Toks k = lex(t);
                if (k.size() != 1 || k.first().k != TK::Ident || d.aParams.contains(t))
                    return fail(QStringLiteral("Error de sintaxis en #define %1").arg(cName));
                d.aParams << t;
            }
        }
        d.lFunc = true;
        i = nClose + 1;
    }
    d.cBody = cRest.mid(i).trimmed();
    aDefines.insert(cName, d);
    return true;
}

// Accepts "name", 'name', <name> or a bare name, then searches the folders in the order they were
// added.
bool TPreprocessor::Impl::include(const QString& cRest)
{
    QString cName = cRest.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
    if (cName.size() >= 2
        && ((cName.startsWith(u'"') && cName.endsWith(u'"')) || (cName.startsWith(u'\'') && cName.endsWith(u'\''))
            || (cName.startsWith(u'<') && cName.endsWith(u'>'))))
        cName = cName.mid(1, cName.size() - 2);
    const QString cRefused = QStringLiteral("No se puede abrir el fichero #include: '%1'").arg(cName);

    // Only a plain name or a sub-path below one of the named folders: an
    // absolute path, a drive or a step up ("..") could read any file.
    QString cRel = cName;
    cRel.replace(u'\\', u'/');
    static const QRegularExpression reDrive(QStringLiteral("^[A-Za-z]:"));
    if (cRel.isEmpty() || cRel.startsWith(u'/') || reDrive.match(cRel).hasMatch() || QDir::isAbsolutePath(cRel))
        return fail(cRefused);
    const QStringList aParts = cRel.split(u'/', Qt::SkipEmptyParts);
    if (aParts.contains(QStringLiteral("..")) || aParts.isEmpty())
        return fail(cRefused);

    QString cFound;
    for (const QString& cFolder : aFolders) {
        // A folder that does not exist gives an empty canonical path and is skipped.
        const QString cBase = QFileInfo(cFolder).canonicalFilePath();
        if (cBase.isEmpty())
            continue;
        const QFileInfo oFile(cBase + u'/' + aParts.join(u'/'));
        const QString cReal = oFile.canonicalFilePath();
        // a link inside the folder must not lead out of it
        if (oFile.isFile() && !cReal.isEmpty() && cReal.startsWith(cBase + u'/')) {
            cFound = cReal;
            break;
        }
    }
    // Every refusal, including a file that is not found, gives the same message.
    if (cFound.isEmpty())
        return fail(cRefused);
    // Includes inside an included file recurse through directive(); at depth 16, the next one is
    // refused.
    if (nIncludeDepth >= 16)
        return fail(QStringLiteral("Demasiados ficheros #include anidados: '%1'").arg(cName));
    QFile f(cFound);
    if (!f.open(QIODevice::ReadOnly))
        return fail(cRefused);
    QList<Logical> aLines;
    if (!splitLogical(decodeText(f.readAll()), aLines, cError))
        return false;
    // An included file brings its definitions and rules; code lines in it are
    // not part of the including text.
    const int nConds = aConds.size();
    ++nIncludeDepth;
    bool lOk = true;
    // Only directive lines run, so the file's #ifdef blocks still govern its own directives, while
    // its code lines are dropped.
    for (const Logical& l : aLines) {
        if (isDirective(l.cText) && !directive(l.cText)) {
            lOk = false;
            break;
        }
    }
    --nIncludeDepth;
    // An #ifdef opened in the file must also be closed in it.
    if (lOk && aConds.size() != nConds)
        return fail(QStringLiteral("#ifdef sin #endif en el fichero #include: '%1'").arg(cName));
    return lOk;
}

bool TPreprocessor::Impl::rule(const QString& cWord, const QString& cRest)
{
    // The rest is lexed without bracket text so that "[" stays an Op. The first "=>" token splits
    // the pattern from the result, and an "=>" inside quotes is part of a String token, so it does
    // not split.
    const Toks a = lex(cRest, false);
    int nArrow = -1;
    for (const Tok& t : a)
        if (isOp(t, "=>")) {
            nArrow = t.pos;
            break;
        }
    if (nArrow < 0)
        return fail(QStringLiteral("Falta => en #%1").arg(cWord));
    // Commands and translations are kept in separate lists and appended; translate() tries each
    // list newest first.
    Rule r;
    // command and xcommand match whole statements, translate and xtranslate match anywhere; the x
    // forms never take abbreviated keywords.
    r.lCommand = cWord.endsWith(QLatin1String("command"));
    r.lExact = cWord.startsWith(u'x');
    const QString cMatch = cRest.left(nArrow);
    const QString cResult = cRest.mid(nArrow + 2).trimmed();
    int i = 0;
    QString cErr;
    if (!parseMatch(cMatch, i, 0, r.aMatch, cErr))
        return fail(cErr + QStringLiteral(" en #") + cWord);
    if (r.aMatch.isEmpty())
        return fail(QStringLiteral("Patrón de búsqueda vacío en #%1").arg(cWord));
    // Nothing follows the pattern's end, so its last marker runs as far as its expression goes.
    computeStops(r.aMatch, {});
    QSet<QString> aNames;
    collectNames(r.aMatch, aNames);
    i = 0;
    // Only markers named in the pattern are recognised in the result.
    if (!parseResult(cResult, i, 0, aNames, r.aResult, cErr))
        return fail(cErr + QStringLiteral(" en #") + cWord);
    (r.lCommand ? aCommands : aTranslates) << r;
    return true;
}

namespace {
// A define whose body names itself ("#define A A+A") doubles the line on
// each pass; past these bounds the line is refused instead of growing
// until memory or patience run out.
constexpr int kMaxLineTokens = 20000;
// Wall time allowed for all passes on one line, checked before each pass.
constexpr qint64 kMaxLineMillis = 2000;
// Thrown by translate()'s replace and by processLine, and caught in processLine.
struct LineTooLong {};
} // namespace

// One pass of defines, translations and commands over a line; true when it
// changed anything. Throws LineTooLong when the line outgrows its bounds.
bool TPreprocessor::Impl::translate(Toks& a)
{
    bool lChanged = false;
    // Replaces tokens p..e-1 with the lexed new text and returns how many tokens it inserted, so
    // callers skip past them; replacement text is not rescanned within the same pass. The first
    // check bounds the new text's character count before lexing it.
    auto replace = [&](int p, int e, const QString& cNew) {
        if (a.size() - (e - p) + cNew.size() > kMaxLineTokens * 8)
            throw LineTooLong();
        Toks n = lex(cNew);
        if (a.size() - (e - p) + n.size() > kMaxLineTokens)
            throw LineTooLong();
        // The first new token takes the old lead. When the result is empty, the lead moves to the
        // next token if that token has none, so the surrounding words do not fuse.
        if (!n.isEmpty())
            n.first().lead = a[p].lead;
        else if (e < a.size() && a[e].lead.isEmpty())
            a[e].lead = a[p].lead;
        a.erase(a.begin() + p, a.begin() + e);
        for (int k = 0; k < n.size(); ++k)
            a.insert(p + k, n[k]);
        lChanged = true;
        return int(n.size());
    };

    // #define: whole words, case counts; never a member name after ":"
    for (int p = 0; p < a.size(); ++p) {
        if (a[p].k != TK::Ident || !aDefines.contains(a[p].t))
            continue;
        // A define name after ":", "::" or "->" is a member or field name and stays unchanged.
        if (p > 0 && (isOp(a[p - 1], ":") || isOp(a[p - 1], "::") || isOp(a[p - 1], "->")))
            continue;
        const Define& d = aDefines[a[p].t];
        if (!d.lFunc) {
            p += replace(p, p + 1, d.cBody) - 1;
            continue;
        }
        // A function-like define with no "(" after it, no matching close, or the wrong number of
        // arguments is left as it is.
        if (p + 1 >= a.size() || !isOp(a[p + 1], "("))
            continue;
        const int c = matchClose(a, p + 1, a.size());
        if (c < 0)
            continue;
        QStringList aArgs;
        // Arguments are split at commas outside nested brackets; each argument is its source text,
        // trimmed.
        int nFrom = p + 2, nDepth = 0;
        for (int k = p + 2; k <= c; ++k) {
            if (k < c && isOpen(a[k]))
                ++nDepth;
            else if (k < c && isClose(a[k]))
                --nDepth;
            if (k == c || (nDepth == 0 && isOp(a[k], ","))) {
                aArgs << render(a, nFrom, k, false).trimmed();
                nFrom = k + 1;
            }
        }
        // F() gives one empty argument, which counts as none when the define has no parameters.
        if (aArgs.size() == 1 && aArgs.first().isEmpty() && d.aParams.isEmpty())
            aArgs.clear();
        if (aArgs.size() != d.aParams.size())
            continue;
        // Each parameter word in the body is replaced by the argument text, with no parentheses
        // added. With "#define SQ(x) x*x", "SQ(a+1)" becomes a+1*a+1.
        Toks b = lex(d.cBody);
        for (Tok& t : b) {
            const int nParam = t.k == TK::Ident ? int(d.aParams.indexOf(t.t)) : -1;
            if (nParam >= 0)
                t.t = aArgs[nParam];
        }
        p += replace(p, c + 1, render(b, 0, b.size(), false)) - 1;
    }

    // #translate: anywhere in the line, the newest rule first
    for (int p = 0; p < a.size(); ++p) {
        for (int r = aTranslates.size() - 1; r >= 0; --r) {
            const Rule& oRule = aTranslates[r];
            if (!mayStartAt(oRule, a[p]))
                continue;
            Matcher m(a, a.size(), oRule.lExact);
            int nEnd = -1;
            MState oFinal;
            MState st;
            // The continuation accepts the first match found that ends after p, whatever lies
            // beyond it on the line.
            const bool lHit = m.seq(oRule.aMatch, 0, p, st, [&](int q, MState& s) {
                if (q <= p)
                    return false;
                nEnd = q;
                oFinal = s;
                return true;
            });
            if (lHit) {
                p += replace(p, nEnd, build(oRule.aResult, oFinal, -1)) - 1;
                break;
            }
        }
    }

    // #command: whole statements between ";"
    int nStart = 0;
    // Statements are cut at ";" outside brackets. A command must match its statement exactly, from
    // the first token to just before the ";".
    while (nStart < a.size()) {
        int nStop = nStart, nDepth = 0;
        while (nStop < a.size() && !(nDepth == 0 && isOp(a[nStop], ";"))) {
            if (isOpen(a[nStop]))
                ++nDepth;
            else if (isClose(a[nStop]))
                --nDepth;
            ++nStop;
        }
        int nNext = nStop + 1;
        if (nStop > nStart) {
            for (int r = aCommands.size() - 1; r >= 0; --r) {
                const Rule& oRule = aCommands[r];
                if (!mayStartAt(oRule, a[nStart]))
                    continue;
                // The matcher's limit is the statement's end, so no marker reaches past the ";".
                Matcher m(a, nStop, oRule.lExact);
                MState oFinal;
                MState st;
                const bool lHit = m.seq(oRule.aMatch, 0, nStart, st, [&](int q, MState& s) {
                    if (q != nStop)
                        return false;
                    oFinal = s;
                    return true;
                });
                if (lHit) {
                    // A result may hold ";", as CLASS does. nNext skips all inserted tokens and
                    // the old ";", so the new statements wait for the next pass.
                    const int nNew = replace(nStart, nStop, build(oRule.aResult, oFinal, -1));
                    nNext = nStart + nNew + 1;
                    break;
                }
            }
        }
        nStart = nNext;
    }
    return lChanged;
}

TPreprocessor::TPreprocessor() : d(std::make_unique<Impl>()) { d->standard(); }
TPreprocessor::~TPreprocessor() = default;

void TPreprocessor::reset()
{
    d = std::make_unique<Impl>();
    d->standard();
}

// Empty and repeated folders are ignored; the order kept is the #include search order.
void TPreprocessor::addIncludeFolder(const QString& cFolder)
{
    if (!cFolder.isEmpty() && !d->aFolders.contains(cFolder))
        d->aFolders << cFolder;
}

QStringList TPreprocessor::includeFolders() const { return d->aFolders; }

// Takes any directive line, #define and #ifdef included, not only rules.
bool TPreprocessor::addRule(const QString& cDirective)
{
    d->cError.clear();
    if (!isDirective(cDirective))
        return d->fail(QStringLiteral("No es una directiva del preprocesador: %1").arg(cDirective.trimmed()));
    return d->directive(cDirective);
}

// A directive line is executed and gives empty output; a code line inside an inactive #ifdef block
// also gives empty output.
bool TPreprocessor::processLine(const QString& cLine, QString& cOut)
{
    d->cError.clear();
    cOut.clear();
    if (isDirective(cLine))
        return d->directive(cLine);
    if (!d->active())
        return true;
    // The line is lexed once, and every pass rewrites the same tokens.
    Toks a = lex(cLine);
    bool lChanged = false;
    QElapsedTimer oClock;
    oClock.start();
    // A rule whose result brings its own pattern back would never end.
    try {
        // Passes repeat until one changes nothing; reaching 64 changing passes is an error, and so
        // is running past kMaxLineMillis.
        for (int nPass = 0;; ++nPass) {
            if (nPass == 64)
                return d->fail(QStringLiteral("Definición circular en #define o #translate: %1").arg(cLine.trimmed()));
            if (oClock.elapsed() > kMaxLineMillis)
                throw LineTooLong();
            if (!d->translate(a))
                break;
            lChanged = true;
        }
    } catch (const LineTooLong&) {
        return d->fail(QStringLiteral("#define o #translate recursivo: la línea crece sin fin: %1").arg(cLine.trimmed().left(200)));
    }
    // An unchanged line comes back exactly as given; a changed one is rendered with its leading
    // blanks and without trailing ones.
    cOut = lChanged ? rtrim(render(a, 0, a.size(), true)) : cLine;
    return true;
}

// For use after the last line: an #ifdef still open is an error.
bool TPreprocessor::checkEnd()
{
    if (!d->aConds.isEmpty())
        return d->fail(QStringLiteral("#ifdef sin #endif"));
    return true;
}

// Exact-case lookup, as #ifdef uses.
bool TPreprocessor::isDefined(const QString& cName) const { return d->aDefines.contains(cName); }

QString TPreprocessor::error() const { return d->cError; }

// ================================================================ whole texts

const QStringList& scriptBuiltinRules()
{
    // Installed in this order, so later entries are tried first. "CLASS Foo FROM Bar" meets the
    // FROM rule before the plain CLASS rule and becomes FUNCTION Foo();ScrNewClass( 'Foo', 'Bar'
    // ). The first entry defines __MVSCRIPT__ with an empty body.
    static const QStringList a = {
        QStringLiteral("#DEFINE __MVSCRIPT__"),
        QStringLiteral("#translate END WITH => END_WITH"),
        QStringLiteral("#xcommand CLASS <x> => FUNCTION <x>();ScrNewClass( <'x'> )"),
        QStringLiteral("#xcommand CLASS <x> FROM <y> => FUNCTION <x>();ScrNewClass( <'x'>, <'y'> )"),
        QStringLiteral("#xcommand ENDCLASS => ScrEndClass();RETURN ScrObject()"),
        QStringLiteral("#xcommand END CLASS => ScrEndClass();RETURN ScrObject()"),
        QStringLiteral("#xcommand DATA <x> [ INIT <y> ] => ScrDataClass( <'x'>, [ <y> ])"),
        QStringLiteral("#xcommand COMPONENT <x> [ INIT <y> ] => ScrDataClass( <'x'>, [ <y> ])"),
        QStringLiteral("#xcommand METHOD <x> => ScrMethodClass( <'x'> )"),
        QStringLiteral("#xcommand METHOD <x> INLINE <y> => ScrInLineClass( <'x'>, <'y'> )"),
        QStringLiteral("#xcommand METHOD <x> CLASS <y> => FUNCTION <y>_<x>"),
        QStringLiteral("#xcommand TRY => TRY_SCR"),
        QStringLiteral("#xcommand CATCH [ <x> ] => CATCH_SCR [ <x> ]"),
        QStringLiteral("#xcommand FINALLY => FINALLY_SCR"),
        QStringLiteral("#xtranslate Self => ScrSelf()"),
        QStringLiteral("#xtranslate :: => ScrSelf():"),
        QStringLiteral("#xtranslate Super: => ScrSelf():__Super():"),
        QStringLiteral("#xtranslate __WithObject() => ScrSetWith()"),
        QStringLiteral("#xtranslate pcount() => Scr_PCount()"),
    };
    return a;
}

// Splits on ";" and trims each part. An empty part ends the list, so in "a;;b" only a is read. A
// part that is not an existing folder fails the whole call and leaves aDirs empty.
bool scriptIncludeDirs(const QString& cIncludePath, QStringList& aDirs, QString& cError)
{
    aDirs.clear();
    cError.clear();
    for (const QString& cPart : cIncludePath.split(u';')) {
        const QString cDir = cPart.trimmed();
        if (cDir.isEmpty())
            break;
        if (!QFileInfo(cDir).isDir()) {
            cError = QStringLiteral("No se encuentra la carpeta de inclusión %1").arg(cDir);
            aDirs.clear();
            return false;
        }
        aDirs << cDir;
    }
    return true;
}

// Any error returns an empty string with cError set. Each run uses a fresh preprocessor, given the
// include folders first, then the user rules, then the built-in ones.
QString preprocessScript(const QString& cText, const TScriptPPOptions& oOpt, QString& cError)
{
    cError.clear();
    QList<Logical> aLines;
    if (!splitLogical(cText, aLines, cError))
        return QString();
    TPreprocessor oPP;
    for (const QString& cDir : oOpt.aIncludeDirs)
        oPP.addIncludeFolder(cDir);
    for (const QString& cRule : oOpt.aUserRules)
        if (!oPP.addRule(cRule)) {
            cError = oPP.error();
            return QString();
        }
    // With lBuiltinRules false, the flag starts true, so the built-in rules are never added.
    bool lBuiltins = !oOpt.lBuiltinRules;
    QString cOut;
    for (const Logical& l : aLines) {
        const QString cTag = QStringLiteral("#%1").arg(l.nLine, 5, 10, QLatin1Char('0'));
        // the engine's rules start at the first FUNCTION written in capitals in the first column
        if (!lBuiltins && !isDirective(l.cText) && l.cText.startsWith(QLatin1String("FUNCTION"))) {
            // The rules are added before the FUNCTION line itself is processed, so they already
            // apply to it.
            lBuiltins = true;
            for (const QString& cRule : scriptBuiltinRules())
                if (!oPP.addRule(cRule)) {
                    cError = oPP.error();
                    return QString();
                }
        }
        QString cLine;
        if (!oPP.processLine(l.cText, cLine)) {
            cError = oPP.error();
            return QString();
        }
        // Every logical line gives exactly one output line, empty for directives and inactive
        // code, so each tag still points at its source line.
        cOut += cTag + cLine + QLatin1String("\r\n");
    }
    if (!oPP.checkEnd()) {
        cError = oPP.error();
        return QString();
    }
    return cOut;
}

}  // namespace vscript
