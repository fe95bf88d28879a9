// Evaluation of the node tree.

#include "platform/script/ScriptNodes.h"

#include <cmath>

namespace vscript::detail {

namespace {

ErrorPtr noAssignError(const QString &what)
{
    // Used by nodes that cannot be assigned; `what` is the operator or macro text shown with the
    // error.
    return baseError(EG_SYNTAX, 1449, QStringLiteral("No se puede asignar"), what, {}, false);
}


// The value a reference points at, for a variable cell that may hold one.
Value &target(Value &cell)
{
    // The guard stops after 64 hops, so a cyclic chain of references cannot loop forever.
    Value *v = &cell;
    for (int guard = 0; v->isReference() && guard < 64; ++guard)
        v = &v->box()->value;
    return *v;
}

} // namespace

Node::~Node() = default;

void Node::assign(Runtime &rt, const Value &) const
{
    // These defaults throw at once, without passing through the error handlers, so no substitute
    // value is possible.
    throw ScriptError(noAssignError(QStringLiteral(":=")));
}

Value Node::modify(Runtime &rt, const std::function<Value(const Value &)> &, bool) const
{
    throw ScriptError(noAssignError(QStringLiteral(":=")));
}

Value Node::reference(Runtime &rt) const
{
    // A node that names no variable passes its value, so a by-reference argument such as @(a+1)
    // acts as a plain argument.
    return eval(rt);
}

Value ListNode::eval(Runtime &rt) const
{
    // Evaluates every item in order and yields the last; an empty list yields the default Value.
    Value last;
    for (const NodePtr &n : items)
        last = n->eval(rt);
    return last;
}

// ---- Variables ----

Value VarNode::eval(Runtime &rt) const { return rt.data().readVar(sym); }

void VarNode::assign(Runtime &rt, const Value &v) const { rt.data().writeVar(sym, v); }

Value VarNode::modify(Runtime &rt, const std::function<Value(const Value &)> &f, bool returnOld) const
{
    RuntimeData &d = rt.data();
    if (VarBoxPtr b = d.findBoxPtr(sym)) {
        // Holding the box keeps the variable alive even if f releases it.
        Value old = target(b->value);
        Value now = f(old);
        target(b->value) = now;
        return returnOld ? old : now;
    }
    Value old = d.readVar(sym);   // raises "variable does not exist"
    Value now = f(old);
    d.writeVar(sym, now);
    return returnOld ? old : now;
}

Value VarNode::reference(Runtime &rt) const
{
    RuntimeData &d = rt.data();
    VarBoxPtr b = d.findBoxPtr(sym);
    if (!b) {
        // Passing an undeclared name by reference creates it, as for an
        // assignment, so the callee can fill it.
        d.createPrivate(sym, Value());
        b = d.findBoxPtr(sym);
    }
    // Handing back an existing reference makes the callee point at the original cell instead of a
    // chain of boxes.
    if (b->value.isReference())
        return b->value;
    return Value::reference(b);
}

Value &LocalNode::slot(Runtime &rt) const
{
    // depth counts the frames to climb to reach an enclosing block's locals; a missing frame or an
    // index past its cells throws 1003.
    Frame *f = rt.data().frame;
    for (int k = 0; k < depth && f; ++k)
        f = f->parent;
    if (!f || index >= f->cells.size())
        throw ScriptError(baseError(EG_NOVAR, 1003, QStringLiteral("Variable no existe"), name, {}, false));
    return f->cells[index];
}

Value LocalNode::eval(Runtime &rt) const { return slot(rt).deref(); }

void LocalNode::assign(Runtime &rt, const Value &v) const { target(slot(rt)) = v; }

Value LocalNode::modify(Runtime &rt, const std::function<Value(const Value &)> &f, bool returnOld) const
{
    // f can run script code such as an error handler, so the slot is fetched again after f instead
    // of being held across the call.
    Value old = slot(rt).deref();
    Value now = f(old);
    target(slot(rt)) = now;
    return returnOld ? old : now;
}

Value LocalNode::reference(Runtime &rt) const
{
    Value &s = slot(rt);
    if (s.isReference())
        return s;
    // Turn the slot into a shared cell so the callee and the block see one variable.
    auto box = std::make_shared<VarBox>(s);
    s = Value::reference(box);
    return s;
}

// ---- Calls ----

Value CallNode::eval(Runtime &rt) const
{
    const int n = int(args.size());
    QVarLengthArray<Value, 8> argv(n);
    for (int i = 0; i < n; ++i) {
        const Node *a = args[size_t(i)].get();
        // An empty argument slot, as in F(a,,b), stays as the default Value.
        if (!a)
            continue;
        argv[i] = a->isRefArg() ? a->reference(rt) : a->eval(rt);
    }
    Args av(argv.data(), n);
    return rt.data().callSymbol(sym, av);
}

Value IifNode::eval(Runtime &rt) const
{
    Value c = cond->eval(rt);
    // A non-logical condition raises 1066; a logical value from a handler picks the branch,
    // anything else makes IIF yield an empty Value. Only the chosen branch is evaluated.
    if (!c.isLogical()) {
        c = argError(rt, 1066, QStringLiteral("IIF"), {c});
        if (!c.isLogical())
            return Value();
    }
    return c.toBool() ? then->eval(rt) : otherwise->eval(rt);
}

Value ArrayLitNode::eval(Runtime &rt) const
{
    std::vector<Value> v;
    v.reserve(items.size());
    for (const NodePtr &n : items)
        v.push_back(n ? n->eval(rt) : Value());
    return Value::newArray(std::move(v));
}

Value HashLitNode::eval(Runtime &rt) const
{
    auto h = std::make_shared<Hash>();
    for (size_t i = 0; i < keys.size(); ++i) {
        Value k = keys[i]->eval(rt);
        Value v = values[i]->eval(rt);
        // A key the hash rejects raises 1133; the handler's answer is dropped, the pair is skipped
        // and the literal is still built.
        if (!h->set(k, v))
            argError(rt, 1133, QStringLiteral("=>"), {k});
    }
    return Value(std::move(h));
}

Value BlockNode::eval(Runtime &rt) const
{
    return rt.data().makeBlock(code);
}

// ---- Indexing ----

namespace {

Value boundError(Runtime &rt, bool assign, const Value &base, const Value &index)
{
    // Reads raise 1132 and can be substituted; assignments raise 1133 and cannot. The result is
    // whatever rt.raise returns.
    auto e = baseError(EG_BOUND, assign ? 1133 : 1132,
                       assign ? QStringLiteral("Error de rango: asignación de elemento")
                              : QStringLiteral("Error de rango: acceso a elemento"),
                       QStringLiteral("[]"), {base, index});
    e->canSubstitute = !assign;
    return rt.raise(e);
}

// The element cell, or null after raising the right error.
Value *elementCell(Runtime &rt, const Value &base, const Value &index, bool assign, bool create, Value *substitute)
{
    if (Array *a = base.array()) {
        if (!index.isNumber()) {
            *substitute = argError(rt, assign ? 1069 : 1068, QStringLiteral("[]"), {base, index});
            return nullptr;
        }
        const qint64 i = index.toInt();
        // Arrays are 1-based: for {10,20,30}, index 3 reaches items[2] (30), while 0 and 4 raise a
        // bound error.
        if (i < 1 || i > a->size()) {
            *substitute = boundError(rt, assign, base, index);
            return nullptr;
        }
        return &a->items[size_t(i - 1)];
    }
    if (Hash *h = base.hash()) {
        if (Value *v = h->find(index))
            return v;
        // A missing hash key is added as an empty Value only for assignment, on a hash with
        // autoAdd and a valid key.
        if (create && h->autoAdd && Hash::validKey(index)) {
            h->set(index, Value());
            return h->find(index);
        }
        *substitute = boundError(rt, assign, base, index);
        return nullptr;
    }
    *substitute = argError(rt, assign ? 1069 : 1068, QStringLiteral("[]"), {base, index});
    return nullptr;
}

} // namespace

Value IndexNode::eval(Runtime &rt) const
{
    const Value b = base->eval(rt);
    const Value i = index->eval(rt);
    // A string with a non-numeric index falls through to elementCell and raises an argument error.
    if (b.isString() && i.isNumber()) {
        // "abc"[2] is "b"
        const qint64 k = i.toInt();
        if (k < 1 || k > b.toStringRef().size())
            return boundError(rt, false, b, i);
        return Value(b.toStringRef().mid(k - 1, 1));
    }
    Value sub;
    if (Value *cell = elementCell(rt, b, i, false, false, &sub))
        return *cell;
    return sub;
}

void IndexNode::assign(Runtime &rt, const Value &v) const
{
    const Value b = base->eval(rt);
    const Value i = index->eval(rt);
    Value sub;
    // create is true, so assigning to a missing key of an autoAdd hash adds it. On failure the
    // handler's answer is discarded.
    if (Value *cell = elementCell(rt, b, i, true, true, &sub))
        *cell = v;
}

Value IndexNode::modify(Runtime &rt, const std::function<Value(const Value &)> &f, bool returnOld) const
{
    const Value b = base->eval(rt);
    const Value i = index->eval(rt);
    Value sub;
    // The first lookup never creates, so x[k] += 1 on a missing key raises a bound error even when
    // autoAdd is set.
    Value *cell = elementCell(rt, b, i, false, false, &sub);
    if (!cell)
        return sub;
    Value old = *cell;
    Value now = f(old);
    // f may have resized the array: find the cell again.
    if (Value *again = elementCell(rt, b, i, true, true, &sub))
        *again = now;
    return returnOld ? old : now;
}

// ---- Messages ----

Value SendNode::receiver(Runtime &rt) const
{
    // A message with no receiver expression goes to the current self.
    return object ? object->eval(rt) : rt.self();
}

Value SendNode::sendTo(Runtime &rt, const Value &obj, const QString &msg, Value *argv, int argc) const
{
    Args a(argv, argc);
    if (super) {
        auto *inst = dynamic_cast<ClassInstance *>(obj.object());
        ScriptClass *cur = rt.currentMethodClass();
        // The search starts above the class of the method now running, not the instance's class.
        // For C from B from A, Super:m in a method of B starts at A even when self is a C.
        ScriptClass *from = cur ? cur->parent().get() : (inst ? inst->scriptClass()->parent().get() : nullptr);
        Value result;
        if (inst && from && inst->sendFrom(rt, from, msg, a, result))
            return result;
        QList<Value> ev{obj};
        auto e = baseError(EG_NOMETHOD, 1004, QStringLiteral("Método no definido en la clase padre"), msg, ev);
        // A parent with no such method raises 1004, which a handler can answer with a substitute.
        e->canSubstitute = true;
        return rt.raise(e);
    }
    return rt.send(obj, msg, a);
}

Value SendNode::eval(Runtime &rt) const
{
    const Value obj = receiver(rt);
    const int n = int(args.size());
    QVarLengthArray<Value, 8> argv(n);
    for (int i = 0; i < n; ++i) {
        const Node *a = args[size_t(i)].get();
        if (a)
            argv[i] = a->isRefArg() ? a->reference(rt) : a->eval(rt);
    }
    return sendTo(rt, obj, message, argv.data(), n);
}

void SendNode::assign(Runtime &rt, const Value &v) const
{
    const Value obj = receiver(rt);
    Value arg = v;
    // The answer to an assignment message is discarded; AssignNode yields the assigned value
    // itself.
    sendTo(rt, obj, assignMessage, &arg, 1);
}

Value SendNode::modify(Runtime &rt, const std::function<Value(const Value &)> &f, bool returnOld) const
{
    // The receiver is evaluated once, then read with the plain message and written with
    // assignMessage as two separate sends.
    const Value obj = receiver(rt);
    Value old = sendTo(rt, obj, message, nullptr, 0);
    Value now = f(old);
    Value arg = now;
    sendTo(rt, obj, assignMessage, &arg, 1);
    return returnOld ? old : now;
}

// ---- Macros ----

// The compiled macro text, or null after an error that a handler answered
// with *substitute (a macro that is not a text, or text that does not
// compile, goes through the error handlers like any other failure).
ExpressionPtr MacroNode::compiled(Runtime &rt, Value *substitute) const
{
    Value v = source->eval(rt);
    if (!v.isString()) {
        auto e = baseError(EG_ARG, 1065, QStringLiteral("Error de argumento: la macro no es una cadena"), QStringLiteral("&"), {v});
        e->canSubstitute = true;
        *substitute = rt.raise(e);
        return nullptr;
    }
    ErrorPtr err;
    // suffix is appended to the macro text before compiling.
    ExpressionPtr e = rt.data().macroCompile(v.toStringRef() + suffix, &err);
    if (!e) {
        // macroCompile fills err when it fails; making it substitutable lets a handler supply the
        // macro's value.
        err->canSubstitute = true;
        *substitute = rt.raise(err);
    }
    return e;
}

Value MacroNode::eval(Runtime &rt) const
{
    Value sub;
    ExpressionPtr e = compiled(rt, &sub);
    if (!e)
        return sub;
    // Each expansion counts as one operation, and the guard adds one level of depth, so a macro
    // that expands into itself is bounded.
    rt.tick();
    DepthGuard guard(rt);
    return rt.data().root(*e).eval(rt);
}

void MacroNode::assign(Runtime &rt, const Value &v) const
{
    Value sub;
    ExpressionPtr e = compiled(rt, &sub);
    if (!e)
        return;
    const Node &r = rt.data().root(*e);
    // The compiled text must be an assignable node; otherwise it throws 1449 with the macro text,
    // bypassing the handlers.
    if (!r.isAssignable())
        throw ScriptError(noAssignError(e->text()));
    DepthGuard guard(rt);
    r.assign(rt, v);
}

Value MacroNode::modify(Runtime &rt, const std::function<Value(const Value &)> &f, bool returnOld) const
{
    Value sub;
    ExpressionPtr e = compiled(rt, &sub);
    if (!e)
        return sub;
    const Node &r = rt.data().root(*e);
    if (!r.isAssignable())
        throw ScriptError(noAssignError(e->text()));
    DepthGuard guard(rt);
    return r.modify(rt, f, returnOld);
}

Value MacroNode::reference(Runtime &rt) const
{
    Value sub;
    ExpressionPtr e = compiled(rt, &sub);
    if (!e)
        return sub;
    // No assignability check here: text that names no variable passes its value, as
    // Node::reference does.
    const Node &r = rt.data().root(*e);
    DepthGuard guard(rt);
    return r.reference(rt);
}

// ---- Operators ----

Value applyBinary(Runtime &rt, Op op, const Value &a, const Value &b)
{
    switch (op) {
    case Op::Add: return opAdd(rt, a, b);
    case Op::Sub: return opSub(rt, a, b);
    case Op::Mul: return opMul(rt, a, b);
    case Op::Div: return opDiv(rt, a, b);
    case Op::Mod: return opMod(rt, a, b);
    case Op::Pow: return opPow(rt, a, b);
    case Op::Eq: return rt.equals(a, b);
    case Op::ExactEq: return rt.exactEquals(a, b);
    case Op::Ne: {
        // <> raises 1072 when the operand types differ, unless either operand is NIL; = makes no
        // such check here.
        if (a.type() != b.type() && !a.isNil() && !b.isNil())
            return argError(rt, 1072, QStringLiteral("<>"), {a, b});
        return !rt.equals(a, b);
    }
    // compare receives the operator text, and its sign is tested against zero.
    case Op::Lt: return rt.compare(a, b, "<") < 0;
    case Op::Le: return rt.compare(a, b, "<=") <= 0;
    case Op::Gt: return rt.compare(a, b, ">") > 0;
    case Op::Ge: return rt.compare(a, b, ">=") >= 0;
    case Op::Contains: return opContains(rt, a, b);
    default: break;
    }
    // Operators not listed here, And and Or among them, yield the default Value.
    return Value();
}

Value UnaryNode::eval(Runtime &rt) const
{
    const Value v = child->eval(rt);
    switch (op) {
    case Op::Neg:
        return opNeg(rt, v);
    case Op::Plus:
        // Unary + accepts only numbers and returns them unchanged.
        return v.isNumber() ? v : argError(rt, 1080, QStringLiteral("+"), {v});
    case Op::Not:
        if (v.isLogical())
            return !v.toBool();
        return argError(rt, 1077, QStringLiteral(".NOT."), {v});
    default:
        return Value();
    }
}

Value BinaryNode::eval(Runtime &rt) const
{
    if (op == Op::And || op == Op::Or) {
        // Short-circuit: the right side runs only when it decides.
        Value l = left->eval(rt);
        if (!l.isLogical()) {
            // A non-logical left side goes to the handlers; a non-logical answer is returned as
            // the result.
            l = argError(rt, op == Op::And ? 1078 : 1079, QLatin1String(opName(op)), {l});
            if (!l.isLogical())
                return l;
        }
        // .F. .AND. x and .T. .OR. x return the left side without evaluating x.
        if (op == Op::And ? !l.toBool() : l.toBool())
            return l;
        Value r = right->eval(rt);
        if (!r.isLogical())
            return argError(rt, op == Op::And ? 1078 : 1079, QLatin1String(opName(op)), {l, r});
        return r;
    }
    const Value l = left->eval(rt);
    const Value r = right->eval(rt);
    if (op == Op::Add && l.isNumber() && r.isNumber())   // the common case, without the switch
        return Value::number(l.toNumber() + r.toNumber(), std::max(l.decimals(), r.decimals()));
    return applyBinary(rt, op, l, r);
}

Value AssignNode::eval(Runtime &rt) const
{
    // The value is evaluated before the target and then returned, so a := b := 0 sets both.
    Value v = value->eval(rt);
    target->assign(rt, v);
    return v;
}

Value CompoundAssignNode::eval(Runtime &rt) const
{
    // The right side is evaluated once, before the target is read.
    const Value rhs = value->eval(rt);
    // Totals (nSuma += n) are the common case: numbers in a plain variable
    // are updated in place.
    if ((op == Op::Add || op == Op::Sub) && rhs.isNumber()) {
        if (const auto *var = dynamic_cast<const VarNode *>(target.get())) {
            // Only a VarNode whose box holds a number directly takes this path; locals, references
            // and other types use modify.
            if (VarBox *b = rt.data().findBox(var->sym); b && b->value.isNumber()) {
                const double r = op == Op::Add ? b->value.toNumber() + rhs.toNumber() : b->value.toNumber() - rhs.toNumber();
                // A non-finite result falls back to the general path through opAdd or opSub.
                // Otherwise 10.25 += 1 stores 11.25 with two decimals.
                if (std::isfinite(r)) {
                    b->value = Value::number(r, std::max(b->value.decimals(), rhs.decimals()));
                    return b->value;
                }
            }
        }
    }
    const Op o = op;
    return target->modify(rt, [&rt, &rhs, o](const Value &old) { return applyBinary(rt, o, old, rhs); }, false);
}

Value IncDecNode::eval(Runtime &rt) const
{
    const bool inc = increment;
    // returnOld is !prefix, so n++ yields the old value: for n of 2.50, it yields 2.50 and leaves
    // 3.50.
    return target->modify(rt, [&rt, inc](const Value &old) -> Value {
        if (old.isNumber())
            return Value::number(old.toNumber() + (inc ? 1 : -1), old.decimals());
        // A date moves by one day through its Julian number; any other type raises 1086 for ++ or
        // 1087 for --.
        if (old.isDate())
            return Value::fromJulian(old.julian() + (inc ? 1 : -1));
        return argError(rt, inc ? 1086 : 1087, inc ? QStringLiteral("++") : QStringLiteral("--"), {old});
    }, !prefix);
}

} // namespace vscript::detail
