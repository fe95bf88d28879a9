/*
 * Compiles one script function from its FUNCTION header and its statements, then runs it. New
 * parses the header, AddLine appends each parsed statement, and the block methods keep stacks of
 * open blocks while lines arrive. When a block closes they write each line's jump targets (nJump,
 * nJumpEnd, 1-based positions in aLines), and Close then rejects anything left open. Run builds a
 * frame, the call's private variables and scrErrorSys as error handler, then Call follows those
 * jumps until one is 0. An error goes to a TRY of this call, is rethrown to a calling function's
 * TRY, or is recorded once in the owning TScript.
 */
#include "scripting/ScrInternal.h"

#include "platform/error/VlmError.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>

using namespace vscript;

namespace {

// The running call as scripts see it (the variable oScrFun): its WITH
// OBJECT stack and its name.
HostClassPtr scrFunClass()
{
    // Built once and shared by every call; each object wraps a pair holding the frame's aWith
    // pointer and the function name.
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TSCRFUN"));
        using Self = HostObjectOf<std::pair<ArrayPtr, QString>>;
        // The pair holds the frame's aWith pointer itself, so WITH OBJECT pushes made after the
        // object was built are seen here.
        k->property(QStringLiteral("AWITHOBJ"), [](Runtime&, HostObject& o) -> Value {
            return Value(static_cast<Self&>(o).value.first);
        });
        k->property(QStringLiteral("CNAME"), [](Runtime&, HostObject& o) -> Value {
            return Value(static_cast<Self&>(o).value.second);
        });
        return HostClassPtr(k);
    }();
    return c;
}

// True when any other frame on the stack has an open TRY; callers then rethrow so that function's
// TRY can catch the error instead of recording it here.
bool outerTryArmed(const TScrFrame& f)
{
    for (const TScrFrame* p : scrState().aFrames)
        if (p != &f && !p->aTry.empty())
            return true;
    return false;
}

}  // namespace

// The engine's error handler while a script function runs.
ErrorAction scrErrorSys(Runtime& rt, const ErrorPtr& err)
{
    TScrState& g = scrState();
    TScript* e = g.oCurrent;
    // A call to an unknown name that is a function of the running script is resolved here: it runs
    // with the error's arguments and its result replaces the failed call.
    if (err->genCode == vscript::EG_NOFUNC && e) {
        if (TScrFunPtr f = e->GetFunction(err->operation)) {
            QList<Value> aArgs = err->args;
            Args a(aArgs.data(), int(aArgs.size()));
            return ErrorAction::substitute(f->Run(a));
        }
    }
    // Division by zero yields 0 and the statement carries on.
    if (err->genCode == vscript::EG_ZERODIV)
        return ErrorAction::substitute(0);
    // Only when the error allows a default value does the failing operation answer false.
    if (err->canDefault && ((err->genCode == vscript::EG_OPEN && err->osCode == 32) || err->genCode == vscript::EG_APPENDLOCK))
        return ErrorAction::substitute(false);
    TScrFrame* f = g.aFrames.empty() ? nullptr : g.aFrames.back();
    // lCaught is set below by the first error of a statement inside a TRY; Call acts on it only
    // after the statement ends.
    if (f && f->lCaught) {
        // The statement is already bound for a CATCH branch: later errors of
        // the same statement go with it.
        return ErrorAction::substitute(QStringLiteral("mvScript: error de ejecución dentro de un bloque TRY-END"));
    }
    if (f && !f->aTry.empty()) {
        // Caught by the innermost TRY of this call: the failing operation
        // yields a text and its statement finishes; then the CATCH branch.
        TScrFrame::TTry t = f->aTry.back();
        // Popped now, so an error in the CATCH branch goes to the next TRY out.
        f->aTry.pop_back();
        if (!t.cVar.isEmpty())
            rt.setVariable(t.cVar, err->toValue(err));
        // Call reads lCaught and oCaught once the statement returns, trims the enum and WITH
        // stacks to the TRY's saved depths and jumps to nTarget.
        f->lCaught = true;
        f->oCaught = t;
        return ErrorAction::substitute(QStringLiteral("mvScript: error de ejecución dentro de un bloque TRY-END"));
    }
    // A TRY of a calling function, or none: the error ends this call.
    return ErrorAction::fail();
}


// Every compile error of this function is written into oScript->cError.
TScrFun::TScrFun(TScript* o) : oScript(o) {}
TScrFun::~TScrFun() = default;

// Trace for "STATIC FUNCTION Suma( a, b )": nBlank first finds 6, is moved to 15 past the second
// word, cRest is "Suma( a, b )", nOpen is 4, cName "SUMA" and cParams "a, b".
bool TScrFun::New(const QString& cHeader)
{
    TScript& e = *oScript;
    const QString h = cHeader.trimmed();
    const QString u = h.toUpper();
    // Only the prefix is tested, and the word after STATIC is skipped whatever it is.
    lStatic = u.startsWith(QLatin1String("STATIC"));
    int nBlank = h.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (lStatic && nBlank > 0) {
        int k = nBlank;
        while (k < h.size() && h[k].isSpace())
            ++k;
        nBlank = h.indexOf(QRegularExpression(QStringLiteral("\\s")), k);
    }
    // A header with no blank, such as a bare "FUNCTION", has no name.
    if (nBlank < 0) {
        e.cError = QStringLiteral("Función sin nombre");
        return false;
    }
    const QString cRest = h.mid(nBlank + 1).trimmed();
    const int nOpen = cRest.indexOf(u'(');
    if (nOpen < 0) {
        e.cError = QStringLiteral("Falta el paréntesis de apertura en la sentencia FUNCTION");
        return false;
    }
    if (!cRest.endsWith(u')')) {
        e.cError = QStringLiteral("Falta el paréntesis de cierre en la sentencia FUNCTION");
        return false;
    }
    cName = cRest.left(nOpen).trimmed().toUpper();
    // With lCheckFunctionExists set, a name the runtime already knows is rejected.
    if (e.lCheckFunctionExists && !cName.isEmpty() && scrRuntime().hasFunction(cName)) {
        e.cError = QStringLiteral("El nombre de función ") + cName + QStringLiteral(" coincide con una función interna");
        return false;
    }
    // Takes what lies between the first "(" and the final ")", which the check above guarantees is
    // the last character.
    cParams = cRest.mid(nOpen + 1, cRest.size() - nOpen - 2).trimmed();
    aParams = SCR_VARLIST(cParams, oScript, true);
    // SCR_VARLIST may report its own error through cError, so success is read from there.
    return e.cError.isEmpty();
}

bool TScrFun::AddLine(const QString& cStatement)
{
    auto l = std::make_unique<TScrLin>(this);
    // The parsed line may fail by its return value or by setting cError; it is appended only when
    // neither happens.
    if (!l->New(cStatement))
        return false;
    if (!oScript->cError.isEmpty())
        return false;
    aLines.push_back(std::move(l));
    return true;
}

bool TScrFun::Close()
{
    TScript& e = *oScript;
    // The checks run in this order and the first one that fails gives the message.
    if (cName.isEmpty() || aLines.empty())
        e.cError = QStringLiteral("Función sin nombre o sin cuerpo");
    else if (nWhile > 0)
        e.cError = QStringLiteral("Estructuras DOWHILE-ENDDO sin cerrar");
    else if (nFor > 0)
        e.cError = QStringLiteral("Estructuras FOR-NEXT sin cerrar");
    else if (!aCase.isEmpty())
        e.cError = QStringLiteral("Estructuras DOCASE-ENDCASE sin cerrar");
    else if (!aIf.isEmpty())
        e.cError = QStringLiteral("Estructuras IF-ENDIF sin cerrar");
    return e.cError.isEmpty();
}

// ------------------------------------------------------------------ block bookkeeping

namespace {
// The count of open DO CASE blocks, snapshotted at each opening to prove nothing opened inside is
// still open.
int nCasesOpen(const TScrFun& f) { return int(f.aCase.size()); }
}  // namespace

// Saves the open WHILE, FOR and CASE counts and the block depth; ELSE, ELSEIF and ENDIF must find
// them unchanged.
bool TScrFun::IfBeg(TScrLin& l)
{
    aBlock << TBlock{SCR_IF, l.nOrder};
    aIf << TIfInfo{nWhile, nFor, nCasesOpen(*this), int(aBlock.size()), false};
    aIfFlow << TFlow{l.nOrder, {}, 0};
    return true;
}

bool TScrFun::IfElse(TScrLin& l, bool lElseIf)
{
    TScript& e = *oScript;
    if (aIf.isEmpty()) {
        e.cError = QStringLiteral("ELSE sin IF que le corresponda");
        return false;
    }
    TIfInfo& i = aIf.last();
    if (aBlock.isEmpty() || aBlock.last().nKind != SCR_IF || int(aBlock.size()) != i.nBlocks || i.nWhile != nWhile
        || i.nFor != nFor || i.nCases != nCasesOpen(*this)) {
        e.cError = QStringLiteral("Estructuras sin cerrar dentro de IF-ENDIF");
        return false;
    }
    // lElse blocks both a second ELSE and an ELSEIF after ELSE.
    if (i.lElse) {
        e.cError = QStringLiteral("ELSE ya declarado en la sentencia IF-ENDIF");
        return false;
    }
    TFlow& fl = aIfFlow.last();
    if (lElseIf) {
        // Each ELSEIF remembers the test before it: the IF line or the previous ELSEIF.
        l.nPrevTest = fl.aBranches.isEmpty() ? fl.nHead : fl.aBranches.last();
        fl.aBranches << l.nOrder;
    } else {
        i.lElse = true;
        fl.nElse = l.nOrder;
    }
    return true;
}

bool TScrFun::CaseBeg(TScrLin& l)
{
    aBlock << TBlock{SCR_DOCASE, l.nOrder};
    // For a CASE the third count is the number of open IFs, the mirror of what IfBeg stores.
    aCase << TIfInfo{nWhile, nFor, int(aIf.size()), int(aBlock.size()), false};
    aIfFlow << TFlow{l.nOrder, {}, 0};
    return true;
}

bool TScrFun::CaseCase(TScrLin& l, bool lOtherwise)
{
    TScript& e = *oScript;
    if (aCase.isEmpty()) {
        e.cError = lOtherwise ? QStringLiteral("OTHERWISE sin DO CASE que le corresponda") : QStringLiteral("CASE sin DO CASE que le corresponda");
        return false;
    }
    TIfInfo& c = aCase.last();
    if (aBlock.isEmpty() || aBlock.last().nKind != SCR_DOCASE || int(aBlock.size()) != c.nBlocks || c.nWhile != nWhile
        || c.nFor != nFor || c.nCases != int(aIf.size())) {
        e.cError = QStringLiteral("Estructuras sin cerrar dentro de DOCASE-ENDCASE");
        return false;
    }
    if (c.lElse) {
        e.cError = QStringLiteral("OTHERWISE ya declarado en la sentencia DOCASE-ENDCASE");
        return false;
    }
    TFlow& fl = aIfFlow.last();
    if (!lOtherwise) {
        l.nPrevTest = fl.aBranches.isEmpty() ? fl.nHead : fl.aBranches.last();
        fl.aBranches << l.nOrder;
    } else {
        c.lElse = true;
        fl.nElse = l.nOrder;
    }
    return true;
}

bool TScrFun::IfEnd(TScrLin& l, bool lCase)
{
    TScript& e = *oScript;
    QList<TIfInfo>& a = lCase ? aCase : aIf;
    if (a.isEmpty()) {
        e.cError = lCase ? QStringLiteral("ENDCASE sin DO CASE que le corresponda") : QStringLiteral("ENDIF sin IF que le corresponda");
        return false;
    }
    const TIfInfo i = a.last();
    // The count of the other kind: open IFs when closing a CASE, open CASEs when closing an IF.
    const int nOthers = lCase ? int(aIf.size()) : nCasesOpen(*this);
    if (int(aBlock.size()) != i.nBlocks || i.nWhile != nWhile || i.nFor != nFor || i.nCases != nOthers) {
        e.cError = lCase ? QStringLiteral("Estructuras sin cerrar dentro de DOCASE-ENDCASE")
                         : QStringLiteral("Estructuras sin cerrar dentro de IF-ENDIF");
        return false;
    }
    const TFlow fl = aIfFlow.last();
    const int nEnd = l.nOrder;
    auto line = [this](int n) -> TScrLin& { return *aLines[size_t(n - 1)]; };
    // The head's false jump: the first branch, else after ELSE, else ENDIF.
    TScrLin& head = line(fl.nHead);
    head.nJump = !fl.aBranches.isEmpty() ? fl.aBranches.first() : fl.nElse ? fl.nElse + 1 : nEnd;
    for (int k = 0; k < fl.aBranches.size(); ++k) {
        TScrLin& b = line(fl.aBranches[k]);
        b.nJump = k + 1 < fl.aBranches.size() ? fl.aBranches[k + 1] : fl.nElse ? fl.nElse + 1 : 0;
        b.nJumpEnd = nEnd + 1;
    }
    if (fl.nElse)
        line(fl.nElse).nJump = nEnd + 1;
    // Both an ENDIF and an ENDCASE are marked SCR_ENDIF.
    l.nStatement = SCR_ENDIF;
    aBlock.removeLast();
    a.removeLast();
    aIfFlow.removeLast();
    return true;
}

bool TScrFun::WhileBeg(TScrLin& l)
{
    // The EXIT and LOOP lists start empty and are filled by StExitLoop until the loop closes.
    aBlock << TBlock{SCR_DOWHILE, l.nOrder};
    ++nWhile;
    aLoopFlow << TLoopFlow{SCR_DOWHILE, l.nOrder, int(aBlock.size()), {}, {}};
    return true;
}

bool TScrFun::WhileEnd(TScrLin& l)
{
    // The innermost loop must be a DO WHILE at the current block depth, or something opened inside
    // it is still open.
    if (aLoopFlow.isEmpty() || aLoopFlow.last().nKind != SCR_DOWHILE || aLoopFlow.last().nBlocks != int(aBlock.size())) {
        oScript->cError = QStringLiteral("END DO sin DO WHILE que le corresponda");
        return false;
    }
    const TLoopFlow fl = aLoopFlow.takeLast();
    --nWhile;
    aBlock.removeLast();
    l.nStatement = SCR_ENDDO;
    l.nJump = fl.nHead;
    aLines[size_t(fl.nHead - 1)]->nJump = l.nOrder + 1;
    for (int n : fl.aExits)
        aLines[size_t(n - 1)]->nJump = l.nOrder + 1;
    for (int n : fl.aLoops)
        aLines[size_t(n - 1)]->nJump = fl.nHead;
    return true;
}

bool TScrFun::ForBeg(TScrLin& l)
{
    // FOR adds no aBlock entry, so a plain END never closes it; only NEXT does.
    ++nFor;
    aLoopFlow << TLoopFlow{SCR_FOR, l.nOrder, int(aBlock.size()), {}, {}};
    return true;
}

bool TScrFun::ForEnd(TScrLin& l)
{
    if (aLoopFlow.isEmpty() || aLoopFlow.last().nKind != SCR_FOR || aLoopFlow.last().nBlocks != int(aBlock.size())) {
        oScript->cError = QStringLiteral("NEXT sin FOR que le corresponda");
        return false;
    }
    const TLoopFlow fl = aLoopFlow.takeLast();
    --nFor;
    l.nForHead = fl.nHead;
    l.nJump = fl.nHead + 1;
    aLines[size_t(fl.nHead - 1)]->nJump = l.nOrder + 1;
    for (int n : fl.aExits)
        aLines[size_t(n - 1)]->nJump = l.nOrder + 1;
    for (int n : fl.aLoops)
        aLines[size_t(n - 1)]->nJump = l.nOrder;
    return true;
}

bool TScrFun::StExitLoop(TScrLin& l, bool lLoop)
{
    if (aLoopFlow.isEmpty()) {
        if (lLoop) {
            oScript->cError = QStringLiteral("LOOP fuera de un DO WHILE o un FOR");
            return false;
        }
        // With no loop open, a LOOP is an error while an EXIT is allowed.
        l.nJump = 0;   // an EXIT outside loops leaves the function
        return true;
    }
    // The line is patched with its target when the loop closes.
    TLoopFlow& fl = aLoopFlow.last();
    (lLoop ? fl.aLoops : fl.aExits) << l.nOrder;
    // The run-time state of the blocks left on the way out.
    for (int k = fl.nBlocks; k < aBlock.size(); ++k) {
        // TRY head lines and a WITH count for blocks opened inside the loop, so leaving through
        // this line can undo them.
        if (aBlock[k].nKind == SCR_TRY)
            l.aLeaveTry << aBlock[k].nPos;
        else if (aBlock[k].nKind == SCR_WITH)
            ++l.nLeaveWith;
    }
    // Only an EXIT from a FOR is marked, never a LOOP or an exit from a DO WHILE.
    l.lLeaveFor = !lLoop && fl.nKind == SCR_FOR;
    return true;
}

bool TScrFun::TryBeg(TScrLin& l)
{
    aBlock << TBlock{SCR_TRY, l.nOrder};
    // Same snapshot as IfBeg, checked again at CATCH and END.
    aTryFlow << TTryFlow{l.nOrder, 0, nWhile, nFor, nCasesOpen(*this), int(aBlock.size())};
    return true;
}

bool TScrFun::TryCatch(TScrLin& l)
{
    TScript& e = *oScript;
    // A nonzero nCatch means this TRY already has a CATCH, so a second one is refused.
    if (aTryFlow.isEmpty() || aTryFlow.last().nCatch) {
        e.cError = QStringLiteral("CATCH sin TRY que le corresponda");
        return false;
    }
    TTryFlow& t = aTryFlow.last();
    if (aBlock.isEmpty() || aBlock.last().nKind != SCR_TRY || int(aBlock.size()) != t.nBlocks || t.nWhile != nWhile
        || t.nFor != nFor || t.nCases != nCasesOpen(*this)) {
        e.cError = QStringLiteral("Estructuras sin cerrar dentro de TRY-END");
        return false;
    }
    t.nCatch = l.nOrder;
    l.nTryHead = t.nHead;
    // The text after CATCH is the variable that receives the error; the TRY head keeps it.
    aLines[size_t(t.nHead - 1)]->cCatchVar = l.cCode.trimmed();
    return true;
}

bool TScrFun::TryEnd(TScrLin& l)
{
    TScript& e = *oScript;
    if (aTryFlow.isEmpty()) {
        e.cError = QStringLiteral("END sin TRY que le corresponda");
        return false;
    }
    const TTryFlow t = aTryFlow.last();
    if (int(aBlock.size()) != t.nBlocks || t.nWhile != nWhile || t.nFor != nFor || t.nCases != nCasesOpen(*this)) {
        e.cError = QStringLiteral("Estructuras sin cerrar dentro de TRY-END");
        return false;
    }
    aTryFlow.removeLast();
    aBlock.removeLast();
    l.nStatement = SCR_ENDTRY;
    l.nTryHead = t.nHead;
    aLines[size_t(t.nHead - 1)]->nJump = t.nCatch ? t.nCatch + 1 : l.nOrder + 1;
    if (t.nCatch)
        aLines[size_t(t.nCatch - 1)]->nJump = l.nOrder + 1;
    return true;
}

bool TScrFun::WithBeg(TScrLin& l, const QString&)
{
    // WITH is kept only as a block so END and EXIT can see it.
    aBlock << TBlock{SCR_WITH, l.nOrder};
    return true;
}

bool TScrFun::WithEnd(TScrLin&)
{
    // Reached only from End with a WITH innermost.
    aBlock.removeLast();
    return true;
}

// END closes the innermost open block; a word after it (ENDIF, END DO,
// ENDCASE, END TRY, END WITH) must name that block.
bool TScrFun::End(TScrLin& l, const QString& cWord)
{
    // A bare END closes the innermost block whatever it is. A FOR has no entry here, so END inside
    // a FOR closes the enclosing block, whose check of open FOR counts then refuses it.
    TScript& e = *oScript;
    if (aBlock.isEmpty()) {
        e.cError = QStringLiteral("END sin estructura que cerrar");
        return false;
    }
    const int nKind = aBlock.last().nKind;
    // A named END whose block is open further out: something inside it is
    // still open; not open at all: it matches nothing.
    if (cWord == QLatin1String("IF") && nKind != SCR_IF) {
        e.cError = aIf.isEmpty() ? QStringLiteral("ENDIF sin IF que le corresponda")
                                 : QStringLiteral("Estructuras sin cerrar dentro de IF-ENDIF");
        return false;
    }
    if (cWord == QLatin1String("CASE") && nKind != SCR_DOCASE) {
        e.cError = aCase.isEmpty() ? QStringLiteral("ENDCASE sin DO CASE que le corresponda")
                                   : QStringLiteral("Estructuras sin cerrar dentro de DOCASE-ENDCASE");
        return false;
    }
    if ((cWord == QLatin1String("DO") || cWord == QLatin1String("WHILE")) && nKind != SCR_DOWHILE) {
        e.cError = QStringLiteral("END DO sin DO WHILE que le corresponda");
        return false;
    }
    if (cWord == QLatin1String("TRY") && nKind != SCR_TRY) {
        e.cError = aTryFlow.isEmpty() ? QStringLiteral("END sin TRY que le corresponda")
                                      : QStringLiteral("Estructuras sin cerrar dentro de TRY-END");
        return false;
    }
    if (cWord == QLatin1String("WITH") && nKind != SCR_WITH) {
        e.cError = QStringLiteral("END sin estructura que cerrar");
        return false;
    }
    switch (nKind) {
    case SCR_IF: return IfEnd(l, false);
    case SCR_DOCASE: return IfEnd(l, true);
    case SCR_DOWHILE: return WhileEnd(l);
    case SCR_TRY: return TryEnd(l);
    case SCR_WITH: return WithEnd(l);
    }
    // A kind not listed in the switch answers false.
    return false;
}

// ------------------------------------------------------------------ running

Value TScrFun::Run(const QList<Value>& aArgs)
{
    // Args needs writable storage, so the const list is copied; writes through by-reference
    // arguments stay in the copy.
    QList<Value> a = aArgs;
    Args args(a.data(), int(a.size()));
    return Run(args);
}

Value TScrFun::Run(Args& aArgs)
{
    Runtime& rt = scrRuntime();
    TScrState& g = scrState();
    TScript& e = *oScript;
    // Only the outermost call clears an error left by an earlier run.
    if (g.aFrames.empty())
        e.oError.reset();
    // Thrown as ScriptAbort, which Call records and rethrows without offering it to any TRY.
    if (int(g.aFrames.size()) >= TScript::Limits().nMaxDepth) {
        throw ScriptAbort(ErrorObject::make(vscript::EG_LIMIT, QStringLiteral("BASE"), 1101,
                                            QStringLiteral("Demasiadas llamadas anidadas (más de %1)")
                                                .arg(TScript::Limits().nMaxDepth)));
    }
    TScrFrame f;
    f.oFun = this;
    // Extra arguments are dropped and missing ones take the parameter's uInit.
    const int n = std::min(aArgs.count(), int(aParams.size()));
    f.nPCount = n;
    f.aWith = std::make_shared<Array>();
    // Enum depth at entry, restored on exit so entries pushed by this call do not survive it.
    f.nEnumBase = g.aEnum.size();

    PrivateScope privates(rt);
    // Undone on every way out, in this order: statics saved, frames popped;
    // then the call's variables are released.
    struct Cleanup
    {
        TScrFun* fun;
        TScrFrame* f;
        Runtime& rt;
        TScrState& g;
        bool lPushed = false;
        ~Cleanup()
        {
            // Statics are read back before the privates are released, so the next call starts from
            // these values.
            for (TScrVar& s : fun->aStatics)
                s.uValue = rt.variable(s.cName);
            // lPushed is set only once the frame is pushed, so an earlier exit pops nothing that
            // was not pushed.
            if (lPushed) {
                g.aFrames.pop_back();
                fun->aCalls.pop_back();
                rt.popCallFrame();
            }
            if (g.aEnum.size() > f->nEnumBase)
                g.aEnum.resize(f->nEnumBase);
        }
    } cleanup{this, &f, rt, g};
    ErrorHandlerScope handler(rt, scrErrorSys);

    for (int i = 0; i < aParams.size(); ++i)
        rt.createPrivate(aParams[i].cName, i < n ? aArgs.raw()[i] : aParams[i].uInit);
    for (const TScrVar& s : std::as_const(aStatics))
        rt.createPrivate(s.cName, s.uValue);
    // OSCRFUN shares this frame's aWith, so a script sees its WITH stack live.
    rt.createPrivate(QStringLiteral("OSCRFUN"),
                     Value(makeHostObject(scrFunClass(), std::make_pair(f.aWith, cName))));
    g.aFrames.push_back(&f);
    aCalls.push_back(&f);
    rt.pushCallFrame(cName);
    cleanup.lPushed = true;

    // Locals start with their initialiser evaluated now (a list copied).
    for (const TScrVar& l : std::as_const(aLocals)) {
        Value v;
        if (!l.bInit.isNil()) {
            try {
                // Evaluated on each call and deep-copied, so an array initialiser is never shared
                // between calls.
                v = vscript::cloneArrayDeep(rt.evalBlock(l.bInit));
            } catch (const ScriptError& x) {
                // With a TRY open in a calling function, the error is left for it.
                if (outerTryArmed(f))
                    throw;
                if (!e.oError) {
                    e.oError = x.error();
                    e.cError = SCR_GETERROR(x.error());
                    // The error is placed on the function's first line, with the declaration
                    // rebuilt as its text.
                    e.nLine = aLines.empty() ? 0 : aLines.front()->nLine;
                    e.cLine = QStringLiteral("LOCAL ") + l.cName + QStringLiteral(" := ") + l.cInit;
                }
                return Value();
            }
        }
        rt.createPrivate(l.cName, v);
    }
    // The result is kept in xReturn as well as returned.
    xReturn = Call(f);
    return xReturn;
}

namespace {
// One countdown for all functions: with nEventsEvery at 100, events are processed on every 100th
// line run anywhere.
int s_nEventsCountdown = 0;

void processEventsNow(TScrState& g)
{
    const int nEvery = std::max(1, TScript::Limits().nEventsEvery);
    if (--s_nEventsCountdown > 0)
        return;
    s_nEventsCountdown = nEvery;
    if (!QCoreApplication::instance() || g.lInEvents)
        return;
    // lInEvents stops a line run from inside processEvents from entering it again; Off clears it
    // even on an exception.
    g.lInEvents = true;
    struct Off
    {
        TScrState& g;
        ~Off() { g.lInEvents = false; }
    } off{g};
    QCoreApplication::processEvents();
}
}  // namespace

Value TScrFun::Call(TScrFrame& f)
{
    Runtime& rt = scrRuntime();
    TScrState& g = scrState();
    TScript& e = *oScript;
    nState = 0;
    Value result;
    const int nLines = int(aLines.size());
    // Positions are 1-based; 0 ends the loop.
    int pos = 1;
    TScrLin* last = nullptr;

    // Ends the call with an error: caught by a TRY of this call, passed on
    // to a TRY of a calling function, or recorded (the first one only).
    auto fail = [&](const ErrorPtr& err, TScrLin* l, int& next) -> bool {
        // Caught by this call's innermost TRY: the error goes into the CATCH variable, the enum
        // and WITH stacks go back to their depth at TRY, and running resumes at nTarget.
        if (!f.aTry.empty()) {
            TScrFrame::TTry t = f.aTry.back();
            f.aTry.pop_back();
            if (!t.cVar.isEmpty())
                rt.setVariable(t.cVar, err->toValue(err));
            if (g.aEnum.size() > t.nEnum)
                g.aEnum.resize(t.nEnum);
            if (f.aWith->size() > t.nWith)
                f.aWith->items.resize(size_t(t.nWith));
            next = t.nTarget;
            return true;
        }
        if (outerTryArmed(f))
            throw ScriptError(err);
        if (!e.oError) {
            e.oError = err;
            e.cError = SCR_GETERROR(err);
            if (l) {
                e.cLine = l->cLine;
                e.nLine = l->nLine;
            }
        }
        return false;
    };

    while (pos > 0) {
        // Running past the last line means the function had no RETURN; the error is placed on the
        // last line run.
        if (pos > nLines) {
            ErrorPtr err = ErrorObject::make(vscript::EG_BOUND, QStringLiteral("TSCRIPT"), 1,
                                             QStringLiteral("La función termina sin RETURN"), cName);
            int next = 0;
            if (fail(err, last, next)) {
                pos = next;
                continue;
            }
            result = Value();
            break;
        }
        TScrLin& l = *aLines[size_t(pos - 1)];
        // An error recorded by a nested call ends every call above it.
        if (e.oError)   // a nested call failed: abandon this one too
            return Value();
        // A false answer from bRun ends the call with nil.
        if (e.bRun && !e.bRun(l, l.nLine)) {
            result = Value();
            break;
        }
        f.oCurrent = &l;
        last = &l;
        rt.setCallLine(l.nLine);
        rt.tick();
        processEventsNow(g);
        // g.uWith is set before each line to this frame's innermost WITH object.
        if (!f.aWith->items.empty())
            g.uWith = f.aWith->items.back();
        int next = 0;
        try {
            next = l.Run(f);
        } catch (const ScriptError& x) {
            if (!fail(x.error(), &l, next))
                return Value();
        } catch (const ScriptBreak& x) {
            // A BREAK value that is an error object is raised as that error; any other gets a
            // generic BREAK error.
            ErrorPtr err = ErrorObject::fromValue(x.value);
            if (!err)
                err = ErrorObject::make(0, QStringLiteral("TSCRIPT"), 0, QStringLiteral("BREAK"), l.cLine);
            if (!fail(err, &l, next))
                return Value();
        } catch (const ScriptAbort& x) {
            // An abort is recorded once and rethrown through every call, never offered to a TRY;
            // TScriptStop passes through untouched.
            if (x.error() && !e.oError) {
                e.oError = x.error();
                e.cError = SCR_GETERROR(x.error());
                e.cLine = l.cLine;
                e.nLine = l.nLine;
            }
            throw;
        } catch (const TScriptStop&) {
            throw;
        } catch (const TErrorBreak& x) {
            // A failure of the program's own code called by the script: its
            // error object as the script's run-time error.
            const TError& t = x.error();
            ErrorPtr err = ErrorObject::make(t.nGenCode, t.cSubSystem, t.nSubCode.value_or(0), t.cDescription,
                                             t.cOperation.isEmpty() ? l.cLine : t.cOperation);
            err->osCode = t.nOsCode;
            err->severity = t.nSeverity;
            err->fileName = t.cFileName;
            if (!fail(err, &l, next))
                return Value();
        } catch (const std::exception& x) {
            // A failure of the program's own code called by the script.
            ErrorPtr err = ErrorObject::make(0, QStringLiteral("TSCRIPT"), 0, QString::fromUtf8(x.what()), l.cLine);
            if (!fail(err, &l, next))
                return Value();
        }
        nState = l.nStatement;
        // A catch bound by scrErrorSys during the statement takes effect now that the statement
        // has finished.
        if (f.lCaught) {
            f.lCaught = false;
            if (g.aEnum.size() > f.oCaught.nEnum)
                g.aEnum.resize(f.oCaught.nEnum);
            if (f.aWith->size() > f.oCaught.nWith)
                f.aWith->items.resize(size_t(f.oCaught.nWith));
            next = f.oCaught.nTarget;
        }
        // A 0 after RETURN gives the frame's xResult; a 0 from any other line, such as an EXIT
        // outside loops, gives nil.
        if (next == 0 && l.nStatement == SCR_RETURN)
            result = f.xResult;
        pos = next;
    }
    // After a run without error, the TScript keeps the last line run.
    if (!e.oError && last) {
        e.cLine = last->cLine;
        e.nLine = last->nLine;
    }
    return result;
}

QList<TScrVarInfo> TScrFun::GetVars() const
{
    Runtime& rt = scrRuntime();
    // While a call is running values come from the runtime; otherwise the stored ones.
    const bool lRunning = !aCalls.empty();
    QList<TScrVarInfo> out;
    for (const TScrVar& p : TScript::aPublics())
        out << TScrVarInfo{QStringLiteral("Public"), p.cName, p.lCreated ? rt.variable(p.cName) : p.uValue};
    for (const TScrVar& p : aParams)
        out << TScrVarInfo{QStringLiteral("Param"), p.cName, lRunning ? rt.variable(p.cName) : p.uValue};
    for (const TScrVar& p : aStatics)
        out << TScrVarInfo{QStringLiteral("Static"), p.cName, lRunning ? rt.variable(p.cName) : p.uValue};
    for (const TScrVar& p : aLocals)
        out << TScrVarInfo{QStringLiteral("LOCAL"), p.cName, lRunning ? rt.variable(p.cName) : p.uValue};
    return out;
}

QString TScrFun::Debug() const
{
    QString s = QStringLiteral("Order * Código * Statement * nJump\n");
    for (const auto& l : aLines) {
        QString cJump = QString::number(l->nJump);
        // An ELSEIF shows both its jumps, nJump and nJumpEnd.
        if (l->nStatement == SCR_ELSEIF)
            cJump = QStringLiteral("{%1, %2}").arg(l->nJump).arg(l->nJumpEnd);
        s += QStringLiteral("%1 * %2 * %3 * %4\n").arg(l->nOrder).arg(l->cLine, GETSCRTOKEN(l->nStatement), cJump);
    }
    qDebug().noquote() << s;
    return s;
}

QString TScrFun::GetPCode() const
{
    // Name, parameters and the STATIC mark are separated by QChar(1); the header ends in CRLF and
    // each line adds its own pcode.
    QString s = QStringLiteral("FUNCTION ") + cName + QChar(1) + cParams;
    if (lStatic)
        s += QChar(1) + QStringLiteral("STATIC");
    s += QStringLiteral("\r\n");
    for (const auto& l : aLines)
        s += l->GetPCode();
    return s;
}
