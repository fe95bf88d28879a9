/*
 * Compiles one script statement into a TScrLin and later executes it. New first applies three text
 * rewrites (assignment, HB_ENUMINDEX and WITH OBJECT member colons). It then classifies the
 * statement by its leading keyword into nStatement and compiles the needed expressions into code
 * blocks, passing block structure to the owning TScrFun through calls such as IfBeg, ForBeg and
 * End. Run executes a compiled line against a TScrFrame and returns the order number of the next
 * line, or 0 after RETURN, following jump fields such as nJump and nJumpEnd. Loop positions live
 * on the shared aEnum stack of scrState, while try entries and the WITH stack live on the frame.
 */
#include "scripting/ScrInternal.h"

#include <QRegularExpression>

using namespace vscript;

namespace {

// "name = value" assigns: the first "=" (not part of "==", ":=", "<=",
// ">=", "!=" or a compound operator) becomes ":=" when the trimmed text
// before it is a plain target.
QString rewriteAssign(const QString& s)
{
    const int i = s.indexOf(u'=');
    if (i <= 0)
        return s;
    // A following '=' means the comparison "==", which is left untouched.
    if (i + 1 < s.size() && s[i + 1] == u'=')
        return s;
    static const QString cBefore = QStringLiteral(":<>!=+-*/%^");
    // Compound and comparison operators end in "=": in "n += 1" the character before it is '+', so
    // nothing changes.
    if (cBefore.contains(s[i - 1]))
        return s;
    const QString cLeft = s.left(i).trimmed();
    // A space, bracket, comma or operator in the left part means the "=" sits inside an
    // expression, so "? a = b" and "FOR i = 1 TO 3" stay as they are, while "x[1] = 2" and "o:n =
    // 2" are rewritten.
    static const QString cBad = QStringLiteral(")(,=+-/*% ");
    for (QChar c : cLeft)
        if (cBad.contains(c))
            return s;
    // Inserts ':' just before the '=' and keeps the original spacing, so "x = 5" becomes "x := 5".
    return s.left(i) + u':' + s.mid(i);
}

// Rewrites a statement outside its text literals: at each position outside
// them bPaso may append a replacement to out and answer how many characters
// it stands for (0: the character is copied as it is).
template <class F>
QString fueraDeLiterales(const QString& s, F&& bPaso)
{
    QString out;
    out.reserve(s.size() + 16);
    QChar q;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!q.isNull()) {
            out += c;
            if (c == q)
                q = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            q = c;
            out += c;
            continue;
        }
        // A non-zero n consumes n source characters: i += n - 1 plus the loop's ++i lands on the
        // first character after them.
        if (const int n = bPaso(i, out)) {
            i += n - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// A colon that starts a member of the current WITH OBJECT target.
QString rewriteWith(const QString& s)
{
    static const QString cBefore = QStringLiteral(" +-*/%.<>,(!");
    return fueraDeLiterales(s, [&s](int i, QString& out) {
        // A ':' qualifies only when it is not part of ":=" or "::" and either starts the text or
        // follows a space, operator, dot, comma or open paren. So "o:nVal" keeps its colon, while
        // ":nVal + 1" becomes "ScrSetWith():nVal + 1".
        if (s[i] == u':' && i + 1 < s.size() && s[i + 1] != u'=' && s[i + 1] != u':'
            && (i == 0 || (cBefore.contains(s[i - 1]) && s[i - 1] != u':'))) {
            out += QStringLiteral("ScrSetWith():");
            return 1;
        }
        return 0;
    });
}

// The runtime's own FOR EACH position (HB_ENUMINDEX) reads the engine's
// position stack instead, outside literals and only as a whole name.
QString rewriteEnumIndex(const QString& s)
{
    static const QString cNombre = QStringLiteral("HB_ENUMINDEX");
    if (!s.contains(cNombre, Qt::CaseInsensitive))
        return s;
    const auto esNombre = [](QChar x) { return x.isLetterOrNumber() || x == u'_'; };
    return fueraDeLiterales(s, [&](int i, QString& out) {
        const int n = int(cNombre.size());
        // The match is case-insensitive and bounded by non-name characters on both sides, so "x :=
        // hb_EnumIndex()" becomes "x := SB_EnumIndex()" while "MYHB_ENUMINDEX" is kept.
        if (QStringView(s).mid(i, n).compare(cNombre, Qt::CaseInsensitive) == 0 && (i == 0 || !esNombre(s[i - 1]))
            && (i + n >= s.size() || !esNombre(s[i + n]))) {
            out += QStringLiteral("SB_EnumIndex");
            return n;
        }
        return 0;
    });
}

// Evaluates a condition block. A non-logical result raises argument error 1066, marked
// substitutable, so an error handler may supply the value whose toBool becomes the answer.
bool isTrue(Runtime& rt, const Value& b)
{
    const Value v = rt.evalBlock(b);
    if (v.isLogical())
        return v.toBool();
    ErrorPtr e = ErrorObject::make(vscript::EG_ARG, QStringLiteral("BASE"), 1066,
                                   QStringLiteral("Error de argumento: condicional"), QString(), {v}, true);
    e->canSubstitute = true;
    return rt.raise(e).toBool();
}

// Gives the element count used by FOR EACH after dereferencing: array items, string characters or
// hash entries. Any other value counts as 0, which makes the loop skip its body.
qint64 containerLen(const Value& c)
{
    const Value& v = c.deref();
    if (v.isArray())
        return v.array()->size();
    if (v.isString())
        return v.toStringRef().size();
    if (v.isHash())
        return v.hash()->size();
    return 0;
}

// Returns the one-based element n, or nil when n is outside 1..length. A string yields a
// one-character string and a hash yields valueAt(n - 1).
Value containerAt(const Value& c, qint64 n)
{
    const Value& v = c.deref();
    if (n < 1 || n > containerLen(v))
        return Value();
    if (v.isArray())
        return v.array()->items[size_t(n - 1)];
    if (v.isString())
        return QString(v.toStringRef()[n - 1]);
    if (v.isHash())
        return v.hash()->valueAt(n - 1);
    return Value();
}

}  // namespace

// Exposes the same positional lookup to code outside this file.
Value scrForEachPos(const Value& c, qint64 n) { return containerAt(c, n); }

TScrLin::TScrLin(TScrFun* oFun) : oFunction(oFun), oScript(oFun->oScript) {}

// Compiles cExpr into a code block without evaluating it. A nil result means compilation failed,
// and SCR_MACEVAL has already put the message in the engine's cError.
bool TScrLin::block(const QString& cExpr, Value& bOut)
{
    bOut = SCR_MACEVAL(cExpr, oScript, true);
    return !bOut.isNil();
}

// Returns false with oScript->cError set when the statement is refused or fails to compile.
bool TScrLin::New(const QString& cStatement)
{
    TScript& e = *oScript;
    TScrFun& fn = *oFunction;
    // Assignments are rewritten first; rewriteWith then leaves the resulting ":=" alone, because
    // it skips a colon followed by '='. For example "x = :n" becomes "x := ScrSetWith():n".
    QString s = rewriteWith(rewriteEnumIndex(rewriteAssign(cStatement.trimmed())));
    cLine = s;
    // The value is one past the lines already in fn.aLines. Run returns nOrder + 1 to fall through
    // to the next line.
    nOrder = int(fn.aLines.size()) + 1;
    nLine = e.nLine;
    const QString u = s.toUpper();
    // Returns the trimmed text after the first n characters, so after(2) on "IF x > 1" gives "x >
    // 1". Code is cut from s, not u, so literals keep their case.
    auto after = [&](int n) { return s.mid(n).trimmed(); };
    static const QRegularExpression rxDoWhile(QStringLiteral("^DO\\s+WHILE\\s"));
    static const QRegularExpression rxDoCase(QStringLiteral("^DO\\s*CASE$"));
    static const QRegularExpression rxForEach(QStringLiteral("^FOR\\s+EACH\\s"));
    static const QRegularExpression rxWith(QStringLiteral("^WITH\\s+OBJECT\\s"));
    static const QRegularExpression rxEnd(QStringLiteral("^END\\s*_?\\s*(IF|CASE|DO|WHILE|TRY|WITH)?$"));

    if (scrWord(u, QStringLiteral("SWITCH"))) {
        e.cError = QStringLiteral("SWITCH no está admitido");
        return false;
    }
    if (scrWordBlank(u, QStringLiteral("GLOBAL"))) {
        e.cError = QStringLiteral("Las variables GLOBAL no están admitidas");
        return false;
    }
    if (scrWord(u, QStringLiteral("FINALLY_SCR")) || scrWord(u, QStringLiteral("FINALLY"))) {
        // Nothing would run it at the right moment: refused rather than
        // failing at run time.
        e.cError = QStringLiteral("FINALLY no está admitido");
        return false;
    }
    // STATIC initializers are evaluated now, once, because SCR_VARLIST is called with lEval true.
    if (scrWordBlank(u, QStringLiteral("STATIC"))) {
        nStatement = SCR_STATIC;
        cCode = after(6);
        // Declarations are accepted only before the first executable statement; lOnCode is set
        // below as soon as any other statement is seen.
        if (fn.lOnCode) {
            e.cError = QStringLiteral("Declaración STATIC después de una sentencia ejecutable");
            return false;
        }
        const QList<TScrVar> a = SCR_VARLIST(cCode, oScript, true);
        if (!e.cError.isEmpty())
            return false;
        fn.aStatics << a;
        return true;
    }
    if (scrWordBlank(u, QStringLiteral("LOCAL")) || scrWordBlank(u, QStringLiteral("PRIVATE"))) {
        nStatement = SCR_LOCAL;
        // LOCAL and PRIVATE both become SCR_LOCAL; the first letter decides whether 5 or 7 keyword
        // characters are dropped.
        cCode = after(u.startsWith(u'L') ? 5 : 7);
        if (fn.lOnCode) {
            e.cError = QStringLiteral("Declaración LOCAL después de una sentencia ejecutable");
            return false;
        }
        QList<TScrVar> a = SCR_VARLIST(cCode, oScript, false);
        if (!e.cError.isEmpty())
            return false;
        for (TScrVar& v : a) {
            // LOCAL initializers are only compiled, into bInit blocks, so their evaluation is left
            // for run time.
            if (!v.cInit.isEmpty() && !block(v.cInit, v.bInit))
                return false;
        }
        fn.aLocals << a;
        return true;
    }

    // From here on every statement, block keywords included, counts as executable and closes the
    // declaration section.
    fn.lOnCode = true;
    if (scrWord(u, QStringLiteral("RETURN")) || scrWord(u, QStringLiteral("RETU"))) {
        nStatement = SCR_RETURN;
        cCode = after(scrWord(u, QStringLiteral("RETURN")) ? 6 : 4);
        return block(cCode, bLine);
    }
    if (scrWordBlank(u, QStringLiteral("IF"))) {
        nStatement = SCR_IF;
        cCode = after(2);
        return block(cCode, bLine) && fn.IfBeg(*this);
    }
    if (scrWord(u, QStringLiteral("TRY")) || scrWord(u, QStringLiteral("TRY_SCR"))) {
        nStatement = SCR_TRY;
        return fn.TryBeg(*this);
    }
    if (scrWord(u, QStringLiteral("CATCH_SCR")) || scrWord(u, QStringLiteral("CATCH"))) {
        nStatement = SCR_CATCH;
        cCode = after(scrWord(u, QStringLiteral("CATCH_SCR")) ? 9 : 5);
        return fn.TryCatch(*this);
    }
    if (scrWordBlank(u, QStringLiteral("ELSEIF"))) {
        nStatement = SCR_ELSEIF;
        cCode = after(6);
        return block(cCode, bLine) && fn.IfElse(*this, true);
    }
    if (scrWord(u, QStringLiteral("ELSE"))) {
        nStatement = SCR_ELSE;
        return fn.IfElse(*this, false);
    }
    if (rxDoWhile.match(u).hasMatch() || scrWordBlank(u, QStringLiteral("WHILE"))) {
        nStatement = SCR_DOWHILE;
        // For "DO WHILE" the condition starts after the word WHILE, whatever the spacing; for a
        // plain "WHILE" it starts after 5 characters.
        cCode = u.startsWith(QLatin1String("DO")) ? after(int(u.indexOf(QLatin1String("WHILE"))) + 5) : after(5);
        return block(cCode, bLine) && fn.WhileBeg(*this);
    }
    if (scrWord(u, QStringLiteral("EXIT"))) {
        nStatement = SCR_EXIT;
        return fn.StExitLoop(*this, false);
    }
    if (scrWord(u, QStringLiteral("LOOP"))) {
        nStatement = SCR_LOOP;
        return fn.StExitLoop(*this, true);
    }
    // DO CASE reuses the IF machinery. Its constant .F. condition always fails, so Run goes to
    // nJump with lPrevFalse set; each CASE is an ELSEIF and OTHERWISE is an ELSE.
    if (rxDoCase.match(u).hasMatch()) {
        nStatement = SCR_IF;
        cCode = QStringLiteral(".F.");
        return block(cCode, bLine) && fn.CaseBeg(*this);
    }
    if (scrWordBlank(u, QStringLiteral("CASE"))) {
        nStatement = SCR_ELSEIF;
        cCode = after(4);
        return block(cCode, bLine) && fn.CaseCase(*this, false);
    }
    if (scrWord(u, QStringLiteral("OTHERWISE")) || scrWord(u, QStringLiteral("OTHER"))) {
        nStatement = SCR_ELSE;
        return fn.CaseCase(*this, true);
    }
    if (rxForEach.match(u).hasMatch()) {
        nStatement = SCR_FOR;
        lForEach = true;
        // cCode keeps "EACH ..." for the saved form, while GenForEachCode receives only the text
        // after EACH, such as "x IN aList".
        cCode = after(3);
        return GenForEachCode(s.mid(int(u.indexOf(QLatin1String("EACH"))) + 4).trimmed()) && fn.ForBeg(*this);
    }
    if (scrWordBlank(u, QStringLiteral("FOR"))) {
        nStatement = SCR_FOR;
        cCode = after(3);
        return GenForCode(cCode) && fn.ForBeg(*this);
    }
    if (scrWord(u, QStringLiteral("NEXT"))) {
        nStatement = SCR_NEXT;
        return fn.ForEnd(*this);
    }
    if (rxWith.match(u).hasMatch()) {
        // WITH OBJECT compiles into pushing the target onto oScrFun:aWithObj. cLine is replaced,
        // so messages show the generated code.
        nStatement = SCR_EXPR;
        const QString cExpr = s.mid(int(u.indexOf(QLatin1String("OBJECT"))) + 6).trimmed();
        cCode = QStringLiteral("Aadd( oScrFun:aWithObj , ") + cExpr + u')';
        cLine = cCode;
        return block(cCode, bLine) && fn.WithBeg(*this, cExpr);
    }
    const auto mEnd = rxEnd.match(u);
    if (mEnd.hasMatch() || u.startsWith(QLatin1String("END_WITH"))) {
        QString cWord = mEnd.captured(1);
        if (u.startsWith(QLatin1String("END_WITH")))
            cWord = QStringLiteral("WITH");
        // An END closes a WITH only when the innermost open block is a WITH and the word is empty
        // or WITH; it then drops the last aWithObj entry. Every other END goes to fn.End with the
        // captured word, which is empty for a bare END.
        if (!fn.aBlock.isEmpty() && fn.aBlock.last().nKind == SCR_WITH && (cWord.isEmpty() || cWord == QLatin1String("WITH"))) {
            nStatement = SCR_EXPR;
            cCode = QStringLiteral("Asize( oScrFun:aWithObj, Len( oScrFun:aWithObj ) - 1 )");
            cLine = cCode;
            return block(cCode, bLine) && fn.WithEnd(*this);
        }
        return fn.End(*this, cWord);
    }
    // Anything not recognised above is compiled as an expression statement, such as an assignment
    // or a call.
    nStatement = SCR_EXPR;
    cCode = s;
    return block(cCode, bLine);
}

// Builds three blocks for a numeric FOR: bStart assigns the start value, bTest checks the bound,
// and bStep increments and then retests in one comma expression. For "i := 1 TO 10 STEP 2" they
// are "i := (1)", "i <= (10)" and "i := i + 2, i <= (10)".
bool TScrLin::GenForCode(const QString& cText)
{
    TScript& e = *oScript;
    const QString cSyntax = QStringLiteral("Error de sintaxis en la sentencia FOR");
    // ":=" is tried first, and a plain "=" is the fallback, as in "FOR i = 1 TO 10", which
    // rewriteAssign leaves unchanged.
    int nAssign = cText.indexOf(QLatin1String(":="));
    int nLen = 2;
    if (nAssign < 0) {
        nAssign = cText.indexOf(u'=');
        nLen = 1;
    }
    if (nAssign <= 0) {
        e.cError = cSyntax;
        return false;
    }
    const QString cVar = cText.left(nAssign).trimmed();
    const QString cRest = cText.mid(nAssign + nLen);
    // TO must stand between whitespace, so "1 TO 10" parses but "1TO 10" does not.
    const int nTo = scrFindWord(cRest, QStringLiteral("TO"));
    if (cVar.isEmpty() || nTo < 0) {
        e.cError = cSyntax;
        return false;
    }
    const QString cStart = cRest.left(nTo).trimmed();
    QString cEnd = cRest.mid(nTo + 2).trimmed();
    QString cStep;
    // The prepended space shifts the returned index up by one, hence nStep - 1 below.
    const int nStep = scrFindWord(QLatin1Char(' ') + cEnd, QStringLiteral("STEP"));
    if (nStep >= 0) {
        cStep = cEnd.mid(nStep - 1 + 4).trimmed();
        cEnd = cEnd.left(nStep - 1).trimmed();
    }
    if (cStart.isEmpty() || cEnd.isEmpty()) {
        e.cError = cSyntax;
        return false;
    }
    double nStepValue = 1;
    QString cStepText = QStringLiteral("1");
    if (!cStep.isEmpty()) {
        e.cError.clear();
        // The step is evaluated once, at compile time, because its sign chooses the test: a
        // positive step gives <=, while zero or a negative step gives >=.
        const Value v = SCR_MACEVAL(cStep, oScript, false);
        if (!e.cError.isEmpty())
            return false;
        nStepValue = v.toNumber();
        // The step is written back with 17 significant digits so the generated increment repeats
        // the evaluated value.
        cStepText = QString::number(nStepValue, 'g', 17);
    }
    const QString cTest = cVar + (nStepValue > 0 ? QStringLiteral(" <= (") : QStringLiteral(" >= (")) + cEnd + u')';
    return block(cVar + QStringLiteral(" := (") + cStart + u')', bStart) && block(cTest, bTest)
           && block(cVar + QStringLiteral(" := ") + cVar + QStringLiteral(" + ") + cStepText + QStringLiteral(", ") + cTest,
                    bStep);
}

// For "x IN aList", bStart evaluates the container and bStep becomes a one-parameter block that
// assigns its argument to the loop variable. Run passes each element to bStep.
bool TScrLin::GenForEachCode(const QString& cText)
{
    TScript& e = *oScript;
    // Padding with spaces lets IN be found next to either edge; the returned index is one too
    // high, hence nIn - 1.
    const int nIn = scrFindWord(QLatin1Char(' ') + cText + QLatin1Char(' '), QStringLiteral("IN"));
    if (nIn < 0) {
        e.cError = QStringLiteral("Error de sintaxis en la sentencia FOR (falta la cláusula IN)");
        return false;
    }
    const QString cVar = cText.left(nIn - 1).trimmed();
    const QString cContainer = cText.mid(nIn - 1 + 2).trimmed();
    if (cVar.isEmpty()) {
        e.cError = QStringLiteral("Error de sintaxis en la sentencia FOR (falta la variable)");
        return false;
    }
    if (cContainer.isEmpty()) {
        e.cError = QStringLiteral("Error de sintaxis en la sentencia FOR (falta el contenedor)");
        return false;
    }
    if (!block(cContainer, bStart))
        return false;
    // If the loop variable cannot be assigned, this block fails to compile, and the failure is
    // reported as a missing variable.
    bStep = scrRuntime().compileBlock(QStringLiteral("{|SCR__EACH| ") + cVar + QStringLiteral(" := SCR__EACH}"));
    if (bStep.isNil()) {
        e.cError = QStringLiteral("Error de sintaxis en la sentencia FOR (falta la variable)");
        return false;
    }
    return true;
}

// f.lPrevFalse and f.nPrevPos describe the line run just before this one. They are read first and
// then reset to describe this line.
int TScrLin::Run(TScrFrame& f)
{
    Runtime& rt = scrRuntime();
    TScrState& g = scrState();
    const bool lWasFalse = f.lPrevFalse;
    const int nPrev = f.nPrevPos;
    f.lPrevFalse = false;
    f.nPrevPos = nOrder;
    switch (nStatement) {
    case SCR_EXPR:
        rt.evalBlock(bLine);
        return nOrder + 1;
    case SCR_RETURN:
        f.xResult = rt.evalBlock(bLine);
        return 0;
    case SCR_ELSEIF:
        // An ELSEIF or CASE tests its condition only when reached straight from the failed test
        // before it (nPrevTest). Arriving from the end of a taken branch sends control to nJumpEnd
        // instead.
        if (nPrev == nPrevTest && lWasFalse) {
            if (isTrue(rt, bLine))
                return nOrder + 1;
            f.lPrevFalse = true;
            // A failed test passes lPrevFalse on to the next branch. When there is no further
            // branch (nJump is 0), control goes to nJumpEnd.
            return nJump ? nJump : nJumpEnd;
        }
        return nJumpEnd;
    case SCR_IF:
    case SCR_DOWHILE:
        if (isTrue(rt, bLine))
            return nOrder + 1;
        f.lPrevFalse = true;
        return nJump;
    case SCR_ENDDO:
    case SCR_ELSE:
        return nJump;
    case SCR_EXIT:
    case SCR_LOOP:
        // For each TRY head listed in aLeaveTry, the newest matching frame entry is dropped.
        for (int nHead : aLeaveTry)
            for (size_t k = f.aTry.size(); k-- > 0;)
                if (f.aTry[k].nHead == nHead) {
                    f.aTry.erase(f.aTry.begin() + qsizetype(k));
                    break;
                }
        // Also drops the WITH targets pushed inside the loop, never going below zero. The loop's
        // aEnum entry is popped only when one exists above the frame's base.
        if (nLeaveWith > 0)
            f.aWith->items.resize(size_t(std::max<qsizetype>(0, f.aWith->size() - nLeaveWith)));
        if (lLeaveFor && g.aEnum.size() > f.nEnumBase)
            g.aEnum.pop_back();
        return nJump;
    case SCR_FOR: {
        // Each FOR run pushes a position entry starting at 1. Paths that skip the body pop it at
        // once, and NEXT pops it when the loop ends.
        g.aEnum.push_back(TScrEnum{1, Value()});
        if (lForEach) {
            const Value c = rt.evalBlock(bStart);
            if (containerLen(c) == 0) {
                g.aEnum.pop_back();
                return nJump;
            }
            g.aEnum.back().uContainer = c;
            // Element 1 is assigned before the body runs; an empty container skips the body
            // altogether.
            rt.evalBlock(bStep, {containerAt(c, 1)});
            return nOrder + 1;
        }
        rt.evalBlock(bStart);
        if (isTrue(rt, bTest))
            return nOrder + 1;
        g.aEnum.pop_back();
        return nJump;
    }
    case SCR_NEXT: {
        const TScrLin& head = *oFunction->aLines[size_t(nForHead - 1)];
        // When no entry belongs to this frame, a fresh one is pushed so that back() and pop_back()
        // below always have an entry.
        if (g.aEnum.size() <= f.nEnumBase)
            g.aEnum.push_back(TScrEnum{1, Value()});
        if (head.lForEach) {
            TScrEnum& t = g.aEnum.back();
            // The container length is read again on every pass. With three elements the positions
            // are 1, 2 and 3, and the third NEXT pops and falls through.
            if (t.nPos < containerLen(t.uContainer)) {
                ++t.nPos;
                const Value x = containerAt(t.uContainer, t.nPos);
                rt.evalBlock(head.bStep, {x});
                return nJump;
            }
            g.aEnum.pop_back();
            return nOrder + 1;
        }
        // bStep increments and tests in one evaluation; nPos is advanced alongside it as the pass
        // counter.
        if (isTrue(rt, head.bStep)) {
            ++g.aEnum.back().nPos;
            return nJump;
        }
        g.aEnum.pop_back();
        return nOrder + 1;
    }
    case SCR_TRY:
        // Re-entering the same TRY first removes any stale entry with this head. It then records
        // the catch target, the catch variable and the current aEnum and WITH depths.
        for (size_t k = f.aTry.size(); k-- > 0;)
            if (f.aTry[k].nHead == nOrder)
                f.aTry.erase(f.aTry.begin() + qsizetype(k));
        f.aTry.push_back(TScrFrame::TTry{nOrder, nJump, cCatchVar, g.aEnum.size(), f.aWith->size()});
        return nOrder + 1;
    case SCR_ENDTRY:
    case SCR_CATCH:
        // A CATCH reached in normal flow means the TRY body finished: its entry is removed and
        // nJump skips the catch body. ENDTRY removes the entry and falls through.
        for (size_t k = f.aTry.size(); k-- > 0;)
            if (f.aTry[k].nHead == nTryHead) {
                f.aTry.erase(f.aTry.begin() + qsizetype(k));
                break;
            }
        return nStatement == SCR_CATCH ? nJump : nOrder + 1;
    default:
        return nOrder + 1;
    }
}

// Produces one line of the saved form: a space, the kind right-aligned in two columns, char 1 as
// separator, the code and CRLF. LoadPCode splits at the same char 1.
QString TScrLin::GetPCode() const
{
    return QLatin1Char(' ') + QStringLiteral("%1").arg(nStatement, 2) + QChar(1) + cCode + QStringLiteral("\r\n");
}
