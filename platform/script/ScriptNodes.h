/*
 * Compiled expressions are held as a tree of nodes, and each node works out its own value against
 * a Runtime through eval. Leaves hold constants, variables, block parameters and self, while inner
 * nodes own their children through NodePtr, so freeing the root frees the whole tree. Targets that
 * can be written (variables, block parameters, indexing, sends without parentheses and macros)
 * answer isAssignable and override assign and modify, which read, change and store in one
 * evaluation of the target. RefNode marks an @var argument and passes reference through to its
 * target. Operators are chosen by Op, and applyBinary combines two values for one.
 */
#pragma once
// The compiled form of expressions: a tree of nodes evaluated directly.
// Internal to the runtime.

#include "platform/script/ScriptInternal.h"

namespace vscript::detail {

struct ConstNode : Node
{
    explicit ConstNode(Value v) : value(std::move(v)) {}
    // A copy of the stored value is returned on each evaluation; isConst returning true is the
    // only way callers can tell this node apart from the others.
    Value eval(Runtime &) const override { return value; }
    bool isConst() const override { return true; }
    Value value;
};

struct ListNode : Node
{
    Value eval(Runtime &rt) const override;
    std::vector<NodePtr> items;
};

struct VarNode : Node
{
    // sym is the interned symbol index that the runtime's variable bindings are looked up by; name
    // keeps the text alongside it.
    VarNode(int s, QString n) : sym(s), name(std::move(n)) {}
    Value eval(Runtime &rt) const override;
    bool isAssignable() const override { return true; }
    void assign(Runtime &rt, const Value &v) const override;
    Value modify(Runtime &rt, const std::function<Value(const Value &)> &f, bool returnOld) const override;
    Value reference(Runtime &rt) const override;
    int sym;
    QString name;
};

// A parameter of an enclosing code block: `depth` frames up, slot `index`.
struct LocalNode : Node
{
    // depth counts frames upward from the current one and index picks the slot among that frame's
    // cells; slot hands back a reference into that storage, which is valid only while that frame
    // exists.
    LocalNode(int d, int i, QString n) : depth(d), index(i), name(std::move(n)) {}
    Value eval(Runtime &rt) const override;
    bool isAssignable() const override { return true; }
    void assign(Runtime &rt, const Value &v) const override;
    Value modify(Runtime &rt, const std::function<Value(const Value &)> &f, bool returnOld) const override;
    Value reference(Runtime &rt) const override;
    Value &slot(Runtime &rt) const;
    int depth;
    int index;
    QString name;
};

struct SelfNode : Node
{
    Value eval(Runtime &rt) const override { return rt.self(); }
};

struct CallNode : Node
{
    Value eval(Runtime &rt) const override;
    int sym = 0;
    QString name;
    std::vector<NodePtr> args;   // a null entry is an omitted argument
};

struct IifNode : Node
{
    Value eval(Runtime &rt) const override;
    NodePtr cond, then, otherwise;
};

struct ArrayLitNode : Node
{
    Value eval(Runtime &rt) const override;
    std::vector<NodePtr> items;
};

struct HashLitNode : Node
{
    Value eval(Runtime &rt) const override;
    // keys and values are parallel vectors: entry i of each forms one pair of the literal.
    std::vector<NodePtr> keys, values;
};

struct BlockNode : Node
{
    Value eval(Runtime &rt) const override;
    // The code is held by shared_ptr because RuntimeData::makeBlock takes a shared pointer to it,
    // so blocks built from this node can share the same BlockCode.
    std::shared_ptr<BlockCode> code;
};

struct IndexNode : Node
{
    Value eval(Runtime &rt) const override;
    bool isAssignable() const override { return true; }
    void assign(Runtime &rt, const Value &v) const override;
    Value modify(Runtime &rt, const std::function<Value(const Value &)> &f, bool returnOld) const override;
    NodePtr base, index;
};

struct SendNode : Node
{
    Value eval(Runtime &rt) const override;
    // With parentheses a send is a method call and cannot be a target; without them obj:msg can be
    // assigned, using assignMessage for the setter.
    bool isAssignable() const override { return !hasParens; }
    void assign(Runtime &rt, const Value &v) const override;
    Value modify(Runtime &rt, const std::function<Value(const Value &)> &f, bool returnOld) const override;
    Value receiver(Runtime &rt) const;
    Value sendTo(Runtime &rt, const Value &obj, const QString &msg, Value *argv, int argc) const;
    NodePtr object;              // null for Super:
    QString message;             // upper case
    QString assignMessage;       // "_" + message
    std::vector<NodePtr> args;
    bool hasParens = false;
    bool super = false;
};

// &name, &name.suffix and &(expression): the text is compiled and evaluated.
struct MacroNode : Node
{
    Value eval(Runtime &rt) const override;
    bool isAssignable() const override { return true; }
    void assign(Runtime &rt, const Value &v) const override;
    Value modify(Runtime &rt, const std::function<Value(const Value &)> &f, bool returnOld) const override;
    Value reference(Runtime &rt) const override;
    ExpressionPtr compiled(Runtime &rt, Value *substitute) const;
    NodePtr source;
    QString suffix;
};

// @var in an argument list.
struct RefNode : Node
{
    // Evaluation yields the target's current value; only reference() passes on the variable
    // itself.
    Value eval(Runtime &rt) const override { return target->eval(rt); }
    bool isRefArg() const override { return true; }
    Value reference(Runtime &rt) const override { return target->reference(rt); }
    NodePtr target;
};

// Unary and binary operators share one enumeration: Not, Neg and Plus are the ones a UnaryNode
// holds.
enum class Op { Add, Sub, Mul, Div, Mod, Pow, Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains, And, Or, Not, Neg, Plus };

struct UnaryNode : Node
{
    Value eval(Runtime &rt) const override;
    Op op;
    NodePtr child;
};

struct BinaryNode : Node
{
    Value eval(Runtime &rt) const override;
    Op op;
    NodePtr left, right;
};

struct AssignNode : Node
{
    Value eval(Runtime &rt) const override;
    NodePtr target, value;
};

struct CompoundAssignNode : Node
{
    Value eval(Runtime &rt) const override;
    Op op;
    NodePtr target, value;
};

struct IncDecNode : Node
{
    Value eval(Runtime &rt) const override;
    NodePtr target;
    bool increment = true;
    // increment and prefix together select among the four forms ++x, x++, --x and x--.
    bool prefix = true;
};

// Shared by the binary, compound assignment and operator paths that need to combine two values by
// an Op.
Value applyBinary(Runtime &rt, Op op, const Value &a, const Value &b);
const char *opName(Op op);

} // namespace vscript::detail
