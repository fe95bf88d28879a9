// Lexer and Pratt parser: expression text -> node tree.

#include "platform/script/ScriptNodes.h"

#include <QtCore/QMutex>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace vscript::detail {

// ---- Symbols ----

namespace {
// Holds the process-wide table that gives each upper-cased name a dense integer id, guarded by its
// mutex. The names list and the ids map are kept in step, so names[id] is the key that maps to id.
struct SymbolTable
{
    QMutex mutex;
    QHash<QString, int> ids;
    QStringList names;
};
SymbolTable &symbols()
{
    // A function-local static, built on first use.
    static SymbolTable t;
    return t;
}
} // namespace

// Names are trimmed and upper-cased, so " foo" and "FOO" share one id. Ids are handed out from 0
// in the order names are first seen. Lookup and insertion happen under one lock, so two threads
// cannot give the same name two ids.
int symbolOf(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    SymbolTable &t = symbols();
    QMutexLocker lock(&t.mutex);
    auto it = t.ids.constFind(upper);
    if (it != t.ids.constEnd())
        return *it;
    const int id = int(t.names.size());
    t.names.append(upper);
    t.ids.insert(upper, id);
    return id;
}

QString symbolName(int sym)
{
    SymbolTable &t = symbols();
    QMutexLocker lock(&t.mutex);
    // An id that was never handed out gives an empty string.
    return sym >= 0 && sym < t.names.size() ? t.names.at(sym) : QString();
}

namespace {

// ---- Lexer ----

enum class Tok {
    End, Number, String, Date, Ident, True, False, Macro, MacroExpr,
    LParen, RParen, LBracket, RBracket, LBrace, RBrace, Pipe, Comma, Colon, DColon, Alias, HashArrow, At,
    Assign, AddAssign, SubAssign, MulAssign, DivAssign, ModAssign, PowAssign,
    Plus, Minus, Star, Slash, Percent, Power, Inc, Dec,
    Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Dollar, And, Or, Not,
};

// pos is the character index in the source, which error messages use. dec is the number of digits
// after the decimal point, and julian carries the day number of a date literal.
struct Token
{
    Tok type = Tok::End;
    QString text;      // identifier (upper case), string, macro name
    QString suffix;    // macro suffix after "."
    double num = 0;
    int dec = 0;
    qint64 julian = 0;
    int pos = 0;
};

// Thrown anywhere in lexing or parsing and caught only in parseExpression, which turns it into a
// script error.
class SyntaxError
{
public:
    SyntaxError(QString m, int p) : message(std::move(m)), pos(p) {}
    QString message;
    int pos;
};

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

class Lexer
{
public:
    // The lexer keeps a reference to the source, not a copy, so the text must outlive it.
    explicit Lexer(const QString &s) : src(s) {}

    // The list always ends with exactly one End token. Each call is given the previous token's
    // type so that next() can decide whether '[' opens a string.
    std::vector<Token> run()
    {
        std::vector<Token> out;
        for (;;) {
            Token t = next(out.empty() ? Tok::End : out.back().type, !out.empty());
            out.push_back(t);
            if (t.type == Tok::End)
                break;
        }
        return out;
    }

private:
    const QString &src;
    int i = 0;

    // Reading past the end gives a null character, so lookahead never needs its own bounds check.
    QChar at(int k) const { return k < src.size() ? src.at(k) : QChar(); }

    // These are the tokens that can end an operand. After one of them, '[' is an index, as in
    // a[1]; anywhere else it opens a string, as in x := [abc].
    static bool endsOperand(Tok t)
    {
        switch (t) {
        case Tok::Number: case Tok::String: case Tok::Date: case Tok::Ident: case Tok::True: case Tok::False:
        case Tok::Macro: case Tok::RParen: case Tok::RBracket: case Tok::RBrace:
            return true;
        default:
            return false;
        }
    }

    // Moves the read position past the token as well as building it.
    Token make(Tok t, int pos, int len)
    {
        Token k;
        k.type = t;
        k.pos = pos;
        i = pos + len;
        return k;
    }

    // An operator of one character, or of two when the next character is
    // the second of one of the pairs.
    Token op(int pos, Tok single, std::initializer_list<std::pair<char, Tok>> pairs)
    {
        const QChar n = at(pos + 1);
        for (const auto &[c, t] : pairs)
            if (n == QLatin1Char(c))
                return make(t, pos, 2);
        return make(single, pos, 1);
    }

    Token next(Tok prev, bool hasPrev)
    {
        while (i < src.size() && (src.at(i).isSpace()))
            ++i;
        const int p = i;
        if (i >= src.size())
            return make(Tok::End, p, 0);
        const QChar c = src.at(i);
        const QChar n = at(i + 1);

        // This test comes before the dotted words, so ".5" lexes as a number.
        if (c.isDigit() || (c == QLatin1Char('.') && n.isDigit()))
            return number(p);
        if (isIdentStart(c)) {
            int j = i;
            while (j < src.size() && isIdentChar(src.at(j)))
                ++j;
            Token t = make(Tok::Ident, p, j - p);
            t.text = src.mid(p, j - p).toUpper();
            return t;
        }
        // Strings have no escapes: the text runs to the first matching closing character.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || (c == QLatin1Char('[') && !(hasPrev && endsOperand(prev))))
            return string(p, c == QLatin1Char('[') ? QLatin1Char(']') : c);

        switch (c.unicode()) {
        case '(': return make(Tok::LParen, p, 1);
        case ')': return make(Tok::RParen, p, 1);
        case '[': return make(Tok::LBracket, p, 1);
        case ']': return make(Tok::RBracket, p, 1);
        case '{': return make(Tok::LBrace, p, 1);
        case '}': return make(Tok::RBrace, p, 1);
        case '|': return make(Tok::Pipe, p, 1);
        case ',': return make(Tok::Comma, p, 1);
        case '@': return make(Tok::At, p, 1);
        case '$': return make(Tok::Dollar, p, 1);
        // '#' is another spelling of not-equal.
        case '#': return make(Tok::Ne, p, 1);
        case ':': return op(p, Tok::Colon, {{'=', Tok::Assign}, {':', Tok::DColon}});
        case '=': return op(p, Tok::Eq, {{'=', Tok::ExactEq}, {'>', Tok::HashArrow}});
        case '!': return op(p, Tok::Not, {{'=', Tok::Ne}});
        case '<': return op(p, Tok::Lt, {{'=', Tok::Le}, {'>', Tok::Ne}});
        case '>': return op(p, Tok::Gt, {{'=', Tok::Ge}});
        case '+': return op(p, Tok::Plus, {{'+', Tok::Inc}, {'=', Tok::AddAssign}});
        case '-': return op(p, Tok::Minus, {{'-', Tok::Dec}, {'=', Tok::SubAssign}, {'>', Tok::Alias}});
        case '*':
            if (n == QLatin1Char('*')) {
                // "**=" is the only three-character operator, so it is checked before "**".
                if (at(i + 2) == QLatin1Char('=')) return make(Tok::PowAssign, p, 3);
                return make(Tok::Power, p, 2);
            }
            return op(p, Tok::Star, {{'=', Tok::MulAssign}});
        case '/': return op(p, Tok::Slash, {{'=', Tok::DivAssign}});
        case '%': return op(p, Tok::Percent, {{'=', Tok::ModAssign}});
        // '^' is an alternative spelling of "**".
        case '^': return op(p, Tok::Power, {{'=', Tok::PowAssign}});
        case '&': return macro(p);
        case '.': return dotted(p);
        default: break;
        }
        throw SyntaxError(QStringLiteral("carácter no válido '%1'").arg(c), p);
    }

    Token number(int p)
    {
        Token t;
        t.type = Tok::Number;
        t.pos = p;
        int j = p;
        // Hex literals are read as unsigned 64-bit integers and converted to double with 0
        // decimals.
        if (src.at(j) == QLatin1Char('0') && (at(j + 1) == QLatin1Char('x') || at(j + 1) == QLatin1Char('X'))) {
            j += 2;
            const int s = j;
            while (j < src.size() && isxdigit(src.at(j).toLatin1()))
                ++j;
            if (j == s)
                throw SyntaxError(QStringLiteral("número hexadecimal incompleto"), p);
            bool ok = false;
            t.num = double(src.mid(s, j - s).toULongLong(&ok, 16));
            i = j;
            return t;
        }
        // A date literal is "0d" followed by digits. The digits must form exactly eight of
        // yyyyMMdd and a valid date. The one exception is "0d00000000", which is accepted with
        // julian 0.
        if (src.at(j) == QLatin1Char('0') && (at(j + 1) == QLatin1Char('d') || at(j + 1) == QLatin1Char('D'))
            && at(j + 2).isDigit()) {
            j += 2;
            const int s = j;
            while (j < src.size() && src.at(j).isDigit())
                ++j;
            const QString digits = src.mid(s, j - s);
            const QDate d = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
            if (digits.size() != 8 || !d.isValid()) {
                if (digits != QLatin1String("00000000"))
                    throw SyntaxError(QStringLiteral("fecha no válida"), p);
            }
            t.type = Tok::Date;
            t.julian = d.isValid() ? d.toJulianDay() : 0;
            i = j;
            return t;
        }
        while (j < src.size() && src.at(j).isDigit())
            ++j;
        // The dot belongs to the number only when a digit follows. So "3.140" gets 3 decimals, and
        // "3.AND." lexes as 3 followed by .AND.
        if (j < src.size() && src.at(j) == QLatin1Char('.') && at(j + 1).isDigit()) {
            ++j;
            const int s = j;
            while (j < src.size() && src.at(j).isDigit())
                ++j;
            t.dec = j - s;
        }
        // An exponent is read only when a digit, or a sign and a digit, follows the 'e'. It does
        // not change dec, so "1.5e3" keeps 1 decimal. The step of 2 skips the 'e' and the sign or
        // first digit.
        if (j < src.size() && (src.at(j) == QLatin1Char('e') || src.at(j) == QLatin1Char('E'))
            && (at(j + 1).isDigit() || ((at(j + 1) == QLatin1Char('-') || at(j + 1) == QLatin1Char('+')) && at(j + 2).isDigit()))) {
            j += 2;
            while (j < src.size() && src.at(j).isDigit())
                ++j;
        }
        // A letter right after a number is rejected, so "12abc" and "1e" are errors.
        if (j < src.size() && isIdentStart(src.at(j)))
            throw SyntaxError(QStringLiteral("número mal formado"), p);
        t.num = src.mid(p, j - p).toDouble();
        i = j;
        return t;
    }

    Token string(int p, QChar close)
    {
        const int e = int(src.indexOf(close, p + 1));
        if (e < 0)
            throw SyntaxError(QStringLiteral("cadena sin cerrar"), p);
        Token t;
        t.type = Tok::String;
        t.pos = p;
        // The text between the delimiters is kept verbatim, with its case unchanged.
        t.text = src.mid(p + 1, e - p - 1);
        i = e + 1;
        return t;
    }

    Token macro(int p)
    {
        // "&(" yields a one-character token and leaves the '(' for the parser to read.
        if (at(p + 1) == QLatin1Char('('))
            return make(Tok::MacroExpr, p, 1);
        if (!isIdentStart(at(p + 1)))
            throw SyntaxError(QStringLiteral("macro incompleta"), p);
        int j = p + 1;
        while (j < src.size() && isIdentChar(src.at(j)))
            ++j;
        Token t;
        t.type = Tok::Macro;
        t.pos = p;
        // The macro name is upper-cased; the suffix keeps its case.
        t.text = src.mid(p + 1, j - p - 1).toUpper();
        // "&name." ends the macro; letters right after the dot are appended.
        if (at(j) == QLatin1Char('.')) {
            const int s = ++j;
            while (j < src.size() && isIdentChar(src.at(j)))
                ++j;
            t.suffix = src.mid(s, j - s);
        }
        i = j;
        return t;
    }

    Token dotted(int p)
    {
        static const struct { const char *word; Tok tok; } words[] = {
            {".T.", Tok::True}, {".F.", Tok::False}, {".Y.", Tok::True}, {".N.", Tok::False},
            {".AND.", Tok::And}, {".OR.", Tok::Or}, {".NOT.", Tok::Not},
        };
        for (const auto &w : words) {
            const QLatin1String s(w.word);
            // Dotted words match without regard to case, so ".t." and ".and." work. A dot that
            // starts none of them is an error.
            if (src.mid(p, s.size()).compare(s, Qt::CaseInsensitive) == 0)
                return make(w.tok, p, int(s.size()));
        }
        throw SyntaxError(QStringLiteral("'.' inesperado"), p);
    }
};

// ---- Parser ----

struct Scope
{
    QStringList params;
    // Not owning: it points at the BlockCode held by the shared_ptr in block(), which lives longer
    // than the scope entry.
    BlockCode *code;
};

// Bounds recursion depth in both parsing and evaluation.
constexpr int kMaxNesting = 256;

class Parser
{
public:
    // The whole text is lexed in the constructor, so a lexical error is thrown before any parsing
    // starts.
    explicit Parser(const QString &text) : src(text), toks(Lexer(text).run()) {}

    NodePtr parseAll()
    {
        // A top-level comma list is allowed. Any token left over afterwards is an error, as in "a
        // b".
        NodePtr n = parseList(Tok::End);
        if (peek().type != Tok::End)
            fail(QStringLiteral("se esperaba el final de la expresión"));
        return n;
    }

private:
    const QString &src;
    std::vector<Token> toks;
    size_t p = 0;
    std::vector<Scope> scopes;
    int nesting = 0;

    const Token &peek(size_t k = 0) const
    {
        // Looking past the end is clamped to the final End token.
        const size_t j = std::min(p + k, toks.size() - 1);
        return toks[j];
    }
    // Never moves past End, so repeated takes at the end keep returning End.
    Token take() { Token t = peek(); if (p < toks.size() - 1) ++p; return t; }
    bool accept(Tok t) { if (peek().type == t) { take(); return true; } return false; }
    // The error position is the current token's position.
    [[noreturn]] void fail(const QString &m) const { throw SyntaxError(m, peek().pos); }
    void expect(Tok t, const char *what)
    {
        if (!accept(t))
            fail(QStringLiteral("se esperaba %1").arg(QLatin1String(what)));
    }

    struct NestGuard
    {
        // The destructor restores the count when a SyntaxError unwinds, although the parser is
        // abandoned after an error anyway.
        explicit NestGuard(Parser &ps) : q(ps)
        {
            if (++q.nesting > kMaxNesting)
                q.fail(QStringLiteral("expresión demasiado compleja"));
        }
        ~NestGuard() { --q.nesting; }
        Parser &q;
    };

    // A comma-separated list up to (not consuming) `end`.
    NodePtr parseList(Tok end)
    {
        std::vector<NodePtr> items;
        items.push_back(parseExpr(0));
        while (accept(Tok::Comma))
            items.push_back(parseExpr(0));
        (void)end;
        // A single item is returned unwrapped, so "(a)" is just a, while "(a, b)" becomes a
        // ListNode.
        if (items.size() == 1)
            return std::move(items.front());
        auto l = std::make_unique<ListNode>();
        l->items = std::move(items);
        return l;
    }

    // Higher values bind tighter, and -1 marks a token that ends an expression. Postfix ++, --,
    // '[' and ':' sit at 90, above the 80 used for operands of prefix operators.
    static int infixPower(Tok t)
    {
        switch (t) {
        case Tok::Assign: case Tok::AddAssign: case Tok::SubAssign: case Tok::MulAssign:
        case Tok::DivAssign: case Tok::ModAssign: case Tok::PowAssign:
            return 10;
        case Tok::Or: return 20;
        case Tok::And: return 30;
        case Tok::Eq: case Tok::ExactEq: case Tok::Ne: case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge:
        case Tok::Dollar:
            return 40;
        case Tok::Plus: case Tok::Minus: return 50;
        case Tok::Star: case Tok::Slash: case Tok::Percent: return 60;
        case Tok::Power: return 70;
        case Tok::Inc: case Tok::Dec: case Tok::LBracket: case Tok::Colon: return 90;
        default: return -1;
        }
    }

    // The loop continues only while the next operator's power exceeds minPower. Binary operators
    // parse their right side at their own power, so chains group to the left: a - b - c is (a - b)
    // - c, and 2 ** 3 ** 2 is (2 ** 3) ** 2, which is 64.
    NodePtr parseExpr(int minPower)
    {
        NestGuard guard(*this);
        NodePtr left = prefix();
        // Each operator in a chain makes the tree one level deeper, and
        // evaluation recurses as deep: count it like a bracket.
        const int chainBase = nesting;
        for (;;) {
            const Tok t = peek().type;
            const int power = infixPower(t);
            if (power <= minPower)
                break;
            // The counter is reset after the loop, so a long chain counts only while it is being
            // built.
            if (++nesting > kMaxNesting)
                fail(QStringLiteral("expresión demasiado compleja"));
            left = infix(std::move(left), t, power);
        }
        nesting = chainBase;
        return left;
    }

    // Folding covers only +, - and *: strings for + and numbers for all three. Dates and every
    // other operator stay in the tree.
    static NodePtr fold(std::unique_ptr<BinaryNode> b)
    {
        // Constant operands of arithmetic fold at compile time; nothing
        // else is ever evaluated while compiling.
        if (b->left->isConst() && b->right->isConst()) {
            const Value &x = static_cast<ConstNode &>(*b->left).value;
            const Value &y = static_cast<ConstNode &>(*b->right).value;
            const bool nums = x.isNumber() && y.isNumber();
            const bool strs = x.isString() && y.isString();
            bool ok = false;
            Value r;
            switch (b->op) {
            case Op::Add:
                if (strs) {
                    r = x.toStringRef() + y.toStringRef();
                    ok = true;
                } else if (nums) {
                    r = Value::number(x.toNumber() + y.toNumber(), std::max(x.decimals(), y.decimals()));
                    ok = true;
                }
                break;
            case Op::Sub:
                if (nums) {
                    r = Value::number(x.toNumber() - y.toNumber(), std::max(x.decimals(), y.decimals()));
                    ok = true;
                }
                break;
            case Op::Mul:
                if (nums) {
                    // The cap of 9 matches the decimal rule used by multiplication when the
                    // program runs.
                    r = Value::number(x.toNumber() * y.toNumber(), std::min(9, x.decimals() + y.decimals()));
                    ok = true;
                }
                break;
            default:
                break;
            }
            if (ok)
                return std::make_unique<ConstNode>(r);
        }
        return b;
    }

    NodePtr binary(Op op, NodePtr l, NodePtr r)
    {
        auto b = std::make_unique<BinaryNode>();
        b->op = op;
        b->left = std::move(l);
        b->right = std::move(r);
        // Every binary operator goes through fold, so a constant subtree collapses as soon as it
        // is built.
        return fold(std::move(b));
    }

    void requireAssignable(const Node &n) const
    {
        if (!n.isAssignable())
            fail(QStringLiteral("no se puede asignar a esta expresión"));
    }

    NodePtr infix(NodePtr left, Tok t, int power)
    {
        // The position is captured before take() so that an error points at the operator itself.
        const int at = peek().pos;
        take();
        switch (t) {
        case Tok::Assign: {
            requireAssignable(*left);
            auto a = std::make_unique<AssignNode>();
            a->target = std::move(left);
            // Parsing at power - 1 makes assignment group to the right: a := b := c is a := (b :=
            // c).
            a->value = parseExpr(power - 1);
            return a;
        }
        case Tok::AddAssign: case Tok::SubAssign: case Tok::MulAssign: case Tok::DivAssign:
        case Tok::ModAssign: case Tok::PowAssign: {
            requireAssignable(*left);
            auto a = std::make_unique<CompoundAssignNode>();
            // Each compound token maps to its arithmetic operator, with **= and ^= both giving
            // Pow.
            a->op = t == Tok::AddAssign ? Op::Add : t == Tok::SubAssign ? Op::Sub : t == Tok::MulAssign ? Op::Mul
                  : t == Tok::DivAssign ? Op::Div : t == Tok::ModAssign ? Op::Mod : Op::Pow;
            a->target = std::move(left);
            a->value = parseExpr(power - 1);
            return a;
        }
        case Tok::Or: return binary(Op::Or, std::move(left), parseExpr(power));
        case Tok::And: return binary(Op::And, std::move(left), parseExpr(power));
        case Tok::Eq: return binary(Op::Eq, std::move(left), parseExpr(power));
        case Tok::ExactEq: return binary(Op::ExactEq, std::move(left), parseExpr(power));
        case Tok::Ne: return binary(Op::Ne, std::move(left), parseExpr(power));
        case Tok::Lt: return binary(Op::Lt, std::move(left), parseExpr(power));
        case Tok::Le: return binary(Op::Le, std::move(left), parseExpr(power));
        case Tok::Gt: return binary(Op::Gt, std::move(left), parseExpr(power));
        case Tok::Ge: return binary(Op::Ge, std::move(left), parseExpr(power));
        case Tok::Dollar: return binary(Op::Contains, std::move(left), parseExpr(power));
        case Tok::Plus: return binary(Op::Add, std::move(left), parseExpr(power));
        case Tok::Minus: return binary(Op::Sub, std::move(left), parseExpr(power));
        case Tok::Star: return binary(Op::Mul, std::move(left), parseExpr(power));
        case Tok::Slash: return binary(Op::Div, std::move(left), parseExpr(power));
        case Tok::Percent: return binary(Op::Mod, std::move(left), parseExpr(power));
        case Tok::Power: return binary(Op::Pow, std::move(left), parseExpr(power));
        // Postfix ++ and -- take no right operand; the assignable target is what came before.
        case Tok::Inc: case Tok::Dec: {
            requireAssignable(*left);
            auto n = std::make_unique<IncDecNode>();
            n->target = std::move(left);
            n->increment = t == Tok::Inc;
            n->prefix = false;
            return n;
        }
        case Tok::LBracket: {
            // a[i, j] is a[i][j]
            NodePtr base = std::move(left);
            do {
                auto ix = std::make_unique<IndexNode>();
                ix->base = std::move(base);
                // Each subscript is a full expression, so a[1, 2] builds Index(Index(a, 1), 2).
                ix->index = parseExpr(0);
                base = std::move(ix);
            } while (accept(Tok::Comma));
            expect(Tok::RBracket, "']'");
            return base;
        }
        case Tok::Colon:
            return send(std::move(left), false);
        default:
            break;
        }
        throw SyntaxError(QStringLiteral("operador inesperado"), at);
    }

    // After ':' (or '::'): member name, optional argument list.
    NodePtr send(NodePtr object, bool super)
    {
        const Token name = take();
        if (name.type != Tok::Ident)
            throw SyntaxError(QStringLiteral("se esperaba el nombre de un miembro"), name.pos);
        auto s = std::make_unique<SendNode>();
        s->object = std::move(object);
        s->super = super;
        s->message = name.text;
        // The assignment form is the name with a leading underscore, so o:NAME gets "_NAME".
        s->assignMessage = QLatin1Char('_') + name.text;
        // hasParens records whether parentheses were given, which separates o:m from o:m() with no
        // arguments.
        if (accept(Tok::LParen)) {
            s->hasParens = true;
            s->args = arguments();
        }
        return s;
    }

    // After '(': arguments up to ')'. Omitted arguments are null.
    std::vector<NodePtr> arguments()
    {
        std::vector<NodePtr> args;
        // "f()" gives no arguments, and "f(,)" gives two null ones.
        if (accept(Tok::RParen))
            return args;
        for (;;) {
            if (peek().type == Tok::Comma || peek().type == Tok::RParen)
                args.push_back(nullptr);
            else
                args.push_back(argument());
            if (accept(Tok::Comma))
                continue;
            expect(Tok::RParen, "')'");
            break;
        }
        // "f(a,)" passes two arguments, the second omitted.
        return args;
    }

    NodePtr argument()
    {
        if (peek().type == Tok::At) {
            const int at = take().pos;
            // The operand is parsed at power 80, so postfix '[' still applies. "@a[1]" therefore
            // becomes an IndexNode and is rejected.
            NodePtr target = prefixOperand();
            if (dynamic_cast<VarNode *>(target.get()) == nullptr && dynamic_cast<LocalNode *>(target.get()) == nullptr
                && dynamic_cast<MacroNode *>(target.get()) == nullptr)
                throw SyntaxError(QStringLiteral("sólo una variable puede pasarse por referencia"), at);
            auto r = std::make_unique<RefNode>();
            r->target = std::move(target);
            return r;
        }
        return parseExpr(0);
    }

    // A name: a block parameter of an enclosing block, or a variable.
    NodePtr name(const QString &upper)
    {
        // Scopes are searched from the innermost outward. For {|x| {|y| x}}, x is found in the
        // outer scope with depth 1. The inner block is marked capturesOuter, and the outer block
        // is marked heapFrame.
        for (int s = int(scopes.size()) - 1; s >= 0; --s) {
            const qsizetype idx = scopes[size_t(s)].params.indexOf(upper);
            if (idx < 0)
                continue;
            const int depth = int(scopes.size()) - 1 - s;
            // Blocks between the owner and this one must keep the chain.
            for (int k = s + 1; k < int(scopes.size()); ++k)
                scopes[size_t(k)].code->capturesOuter = true;
            if (depth > 0)
                for (int k = s; k < int(scopes.size()) - 1; ++k)
                    scopes[size_t(k)].code->heapFrame = true;
            return std::make_unique<LocalNode>(depth, int(idx), upper);
        }
        // A name that is not a block parameter becomes a variable keyed by its symbol id.
        return std::make_unique<VarNode>(symbolOf(upper), upper);
    }

    // Parsing at 80 lets postfix operators at 90 apply but stops before any binary operator.
    NodePtr prefixOperand() { return parseExpr(80); }

    NodePtr prefix()
    {
        const Token t = take();
        switch (t.type) {
        case Tok::Number:
            return std::make_unique<ConstNode>(Value::number(t.num, t.dec));
        case Tok::String:
            return std::make_unique<ConstNode>(Value(t.text));
        case Tok::Date:
            return std::make_unique<ConstNode>(Value::fromJulian(t.julian));
        case Tok::True:
            return std::make_unique<ConstNode>(Value(true));
        case Tok::False:
            return std::make_unique<ConstNode>(Value(false));
        case Tok::Ident:
            return identifier(t);
        case Tok::LParen: {
            NodePtr n = parseList(Tok::RParen);
            expect(Tok::RParen, "')'");
            return n;
        }
        case Tok::LBrace:
            return brace();
        case Tok::Minus:
        case Tok::Plus: {
            // Parsing at 70 stops before "**", so -2 ** 2 folds to the constant -2 first and then
            // gives 4. Likewise -a * b is (-a) * b.
            NodePtr c = parseExpr(70);
            if (t.type == Tok::Minus && c->isConst() && static_cast<ConstNode &>(*c).value.isNumber()) {
                const Value &v = static_cast<ConstNode &>(*c).value;
                return std::make_unique<ConstNode>(Value::number(-v.toNumber(), v.decimals()));
            }
            auto u = std::make_unique<UnaryNode>();
            u->op = t.type == Tok::Minus ? Op::Neg : Op::Plus;
            u->child = std::move(c);
            return u;
        }
        case Tok::Not: {
            auto u = std::make_unique<UnaryNode>();
            u->op = Op::Not;
            // A power of 35 sits between .AND. and the comparisons. So .NOT. a = b is .NOT. (a =
            // b), and .NOT. a .AND. b is (.NOT. a) .AND. b.
            u->child = parseExpr(35);
            return u;
        }
        case Tok::Inc:
        case Tok::Dec: {
            NodePtr target = parseExpr(80);
            requireAssignable(*target);
            auto n = std::make_unique<IncDecNode>();
            n->target = std::move(target);
            n->increment = t.type == Tok::Inc;
            n->prefix = true;
            return n;
        }
        case Tok::Macro: {
            auto m = std::make_unique<MacroNode>();
            // The source goes through name(), so a macro on a block parameter reads that
            // parameter.
            m->source = name(t.text);
            m->suffix = t.suffix;
            return callIfParen(std::move(m));
        }
        case Tok::MacroExpr: {
            // The '(' left unread by the lexer is required here.
            expect(Tok::LParen, "'('");
            auto m = std::make_unique<MacroNode>();
            m->source = parseList(Tok::RParen);
            expect(Tok::RParen, "')'");
            return m;
        }
        case Tok::DColon: {
            // "::m" sends m to SELF.
            return send(std::make_unique<SelfNode>(), false);
        }
        case Tok::At:
            throw SyntaxError(QStringLiteral("'@' sólo se admite en los argumentos de una llamada"), t.pos);
        case Tok::End:
            throw SyntaxError(QStringLiteral("expresión incompleta"), t.pos);
        default:
            break;
        }
        throw SyntaxError(QStringLiteral("símbolo inesperado"), t.pos);
    }

    // "&cFunc(...)" is not supported as a call: the macro must name a value.
    NodePtr callIfParen(NodePtr m)
    {
        if (peek().type == Tok::LParen)
            fail(QStringLiteral("no se admite una macro como nombre de función"));
        return m;
    }

    NodePtr identifier(const Token &t)
    {
        const QString &u = t.text;
        const Tok next = peek().type;
        if (next == Tok::LParen) {
            take();
            // The keywords are recognised only before '(', and their three arguments build an
            // IifNode. The condition must be present; an omitted branch becomes NIL.
            if (u == QLatin1String("IIF") || u == QLatin1String("IF")) {
                std::vector<NodePtr> args = arguments();
                if (args.size() != 3 || !args[0])
                    throw SyntaxError(QStringLiteral("IIF necesita tres argumentos"), t.pos);
                auto n = std::make_unique<IifNode>();
                n->cond = std::move(args[0]);
                n->then = args[1] ? std::move(args[1]) : std::make_unique<ConstNode>(Value());
                n->otherwise = args[2] ? std::move(args[2]) : std::make_unique<ConstNode>(Value());
                return n;
            }
            auto c = std::make_unique<CallNode>();
            c->name = u;
            c->sym = symbolOf(u);
            c->args = arguments();
            return c;
        }
        if (next == Tok::Alias) {
            take();
            const Token field = take();
            if (field.type != Tok::Ident)
                throw SyntaxError(QStringLiteral("se esperaba un nombre tras '->'"), field.pos);
            // Only M and MEMVAR are accepted as aliases. They yield a plain variable even when a
            // block parameter has the same name.
            if (u == QLatin1String("M") || u == QLatin1String("MEMVAR"))
                return std::make_unique<VarNode>(symbolOf(field.text), field.text);
            throw SyntaxError(QStringLiteral("alias no admitido: %1").arg(u), t.pos);
        }
        // These checks come after the '(' and '->' tests, so "NIL(" is parsed as a call.
        if (u == QLatin1String("NIL"))
            return std::make_unique<ConstNode>(Value());
        if (u == QLatin1String("SELF"))
            return std::make_unique<SelfNode>();
        // SUPER is special only before ':', and sends with no object. SUPER on its own is an
        // ordinary variable name.
        if (u == QLatin1String("SUPER") && next == Tok::Colon) {
            take();
            return send(nullptr, true);
        }
        return name(u);
    }

    NodePtr brace()
    {
        // {|a, b| ...}  {=>}  {k => v, ...}  {a, b}  {}
        if (peek().type == Tok::Pipe)
            return block();
        if (accept(Tok::HashArrow)) {
            expect(Tok::RBrace, "'}'");
            return std::make_unique<HashLitNode>();
        }
        if (accept(Tok::RBrace))
            return std::make_unique<ArrayLitNode>();
        // {, x} starts with NIL; then a comma follows, so it is never a hash.
        NodePtr first = peek().type == Tok::Comma ? nullptr : parseExpr(0);
        if (accept(Tok::HashArrow)) {
            auto h = std::make_unique<HashLitNode>();
            h->keys.push_back(std::move(first));
            h->values.push_back(parseExpr(0));
            while (accept(Tok::Comma)) {
                h->keys.push_back(parseExpr(0));
                expect(Tok::HashArrow, "'=>'");
                h->values.push_back(parseExpr(0));
            }
            expect(Tok::RBrace, "'}'");
            return h;
        }
        auto a = std::make_unique<ArrayLitNode>();
        a->items.push_back(std::move(first));
        while (accept(Tok::Comma)) {
            // An omitted element is null: "{1,,3}" has three items with a null middle, and "{1,}"
            // has two.
            if (peek().type == Tok::Comma || peek().type == Tok::RBrace)
                a->items.push_back(nullptr);
            else
                a->items.push_back(parseExpr(0));
        }
        expect(Tok::RBrace, "'}'");
        return a;
    }

    NodePtr block()
    {
        // The saved text starts one character before the '|'.
        const int start = peek().pos - 1;
        expect(Tok::Pipe, "'|'");
        auto code = std::make_shared<BlockCode>();
        if (!accept(Tok::Pipe)) {
            for (;;) {
                const Token prm = take();
                if (prm.type != Tok::Ident)
                    throw SyntaxError(QStringLiteral("se esperaba el nombre de un parámetro"), prm.pos);
                if (code->params.contains(prm.text))
                    throw SyntaxError(QStringLiteral("parámetro repetido: %1").arg(prm.text), prm.pos);
                code->params.append(prm.text);
                if (accept(Tok::Comma))
                    continue;
                expect(Tok::Pipe, "'|'");
                break;
            }
        }
        // The scope is pushed only after the parameter list, so the parameters are visible in the
        // body alone.
        scopes.push_back({code->params, code.get()});
        if (peek().type == Tok::RBrace) {
            // "{||}" gets a body that yields NIL.
            code->body.push_back(std::make_unique<ConstNode>(Value()));
        } else {
            code->body.push_back(parseExpr(0));
            while (accept(Tok::Comma))
                code->body.push_back(parseExpr(0));
        }
        scopes.pop_back();
        const int end = peek().pos;
        expect(Tok::RBrace, "'}'");
        // The saved text runs through the closing '}'.
        code->text = src.mid(start, end - start + 1);
        auto b = std::make_unique<BlockNode>();
        b->code = std::move(code);
        return b;
    }
};

} // namespace

std::unique_ptr<Node> parseExpression(const QString &text, ErrorPtr *error)
{
    try {
        // Blank or whitespace-only text is rejected at position 0.
        if (text.trimmed().isEmpty())
            throw SyntaxError(QStringLiteral("expresión vacía"), 0);
        Parser parser(text);
        return parser.parseAll();
    } catch (const SyntaxError &e) {
        // On error the function returns null, and it fills *error only when a pointer is given.
        if (error) {
            *error = baseError(EG_SYNTAX, 1449, QStringLiteral("Error de sintaxis: %1").arg(e.message), text, {}, false);
        }
        return nullptr;
    }
}

} // namespace vscript::detail
