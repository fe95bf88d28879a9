#pragma once
// Internals shared by the compiler, the evaluator and the built-ins.
// Not part of the public API.

#include "platform/script/ScriptRuntime.h"

#include <QtCore/QStringList>
#include <QtCore/QVarLengthArray>

#include <functional>
#include <memory>
#include <vector>

namespace vscript::detail {

// Names are interned once (upper case) so that variables and functions are
// found by index at run time.
int symbolOf(const QString &name);          // name in any case
QString symbolName(int sym);

struct Frame
{
    QVarLengthArray<Value, 4> cells;
    Frame *parent = nullptr;
    std::shared_ptr<Frame> parentHold;
    GcTracked *gc = nullptr;   // set for frames on the heap (captured by blocks)
};

// A frame that blocks capture lives on the heap and can sit in a cycle (a
// parameter holding a block that captured it), so the collector tracks it.
struct HeapFrame : Frame, GcTracked, std::enable_shared_from_this<HeapFrame>
{
    HeapFrame() { gc = this; }
    long gcUseCount() const override { return weak_from_this().use_count(); }
    void gcVisit(const std::function<void(const Value &)> &f) const override
    {
        for (const Value &v : cells)
            f(v);
    }
    void gcVisitTracked(const std::function<void(GcTracked *)> &f) const override
    {
        GcTracked::gcVisitTracked(f);
        if (parentHold && parentHold->gc)
            f(parentHold->gc);
    }
    std::shared_ptr<void> gcLock() override { return weak_from_this().lock(); }
    void gcClear() override
    {
        // Dropped after the frame no longer holds them.
        const QVarLengthArray<Value, 4> dropped = cells;
        cells.clear();
        std::shared_ptr<Frame> parentDropped = std::move(parentHold);
        parent = nullptr;
    }
};

struct Node
{
    virtual ~Node();
    virtual Value eval(Runtime &rt) const = 0;
    virtual bool isConst() const { return false; }
    virtual bool isAssignable() const { return false; }
    virtual bool isRefArg() const { return false; }
    // Assignment target operations (only for assignable nodes).
    virtual void assign(Runtime &rt, const Value &v) const;
    // Read-modify-write evaluating the target once: returns the new value,
    // or the old one when returnOld.
    virtual Value modify(Runtime &rt, const std::function<Value(const Value &)> &f, bool returnOld) const;
    // A reference to the variable (for @var).
    virtual Value reference(Runtime &rt) const;
};
using NodePtr = std::unique_ptr<Node>;

struct BlockCode
{
    QString text;
    QStringList params;
    std::vector<NodePtr> body;
    bool heapFrame = false;       // a nested block captures this block's frame
    bool capturesOuter = false;   // refers to parameters of enclosing blocks
};

struct FuncEntry
{
    QString name;
    NativeFunction fn;
};

struct RuntimeData
{
    explicit RuntimeData(Runtime *r) : rt(r) {}
    Runtime *rt;

    // Variables: the binding of each symbol is the innermost visible box.
    std::vector<VarBoxPtr> bindings;
    std::vector<VarBoxPtr> publics;
    struct Saved
    {
        int sym;
        VarBoxPtr prev;
    };
    std::vector<Saved> privates;

    // Functions by symbol; entries are kept alive for the runtime's life so
    // that a function replaced while it runs does not vanish under it.
    std::vector<FuncEntry *> natives;
    std::vector<FuncEntry *> scripts;
    std::vector<std::unique_ptr<FuncEntry>> allFunctions;

    std::vector<ErrorHandler> handlers;

    struct SelfEntry
    {
        Value self;
        ScriptClass *cls;
    };
    std::vector<SelfEntry> selfStack;
    QHash<QString, ClassPtr> classes;

    Limits limits;
    qint64 ops = 0;
    qint64 memBase = 0;      // heap in use when the run started
    qint64 memPending = 0;   // bytes noted since the last measurement
    int depth = 0;
    const char *stackBase = nullptr;   // where the outermost call began
    Settings settings;
    std::function<void(const QString &)> console;

    struct StackEntry
    {
        int sym;      // -1 for a code block
        int line;
    };
    std::vector<StackEntry> stack;

    Frame *frame = nullptr;
    std::shared_ptr<Frame> frameHold;

    QHash<QString, ExpressionPtr> macroCache;

    VarBox *findBox(int sym) const
    {
        return size_t(sym) < bindings.size() ? bindings[size_t(sym)].get() : nullptr;
    }
    VarBoxPtr findBoxPtr(int sym) const
    {
        return size_t(sym) < bindings.size() ? bindings[size_t(sym)] : VarBoxPtr();
    }
    VarBox *createPrivate(int sym, const Value &v);
    Value readVar(int sym);
    void writeVar(int sym, const Value &v);
    Value callSymbol(int sym, Args &args);
    const Node &root(const Expression &e) const;
    // Compiles with a cache of recent texts; null and *error on a syntax error.
    ExpressionPtr macroCompile(const QString &text, ErrorPtr *error);
    Value evalBlockCode(const Block &b, Args &args);
    Value makeBlock(const std::shared_ptr<const BlockCode> &code);
};

// Keeps a call-stack entry for a scope.
class StackGuard
{
public:
    StackGuard(RuntimeData &d, int sym) : m_d(d) { d.stack.push_back({sym, 0}); }
    ~StackGuard() { m_d.stack.pop_back(); }

private:
    RuntimeData &m_d;
};

// Counts nested calls for the depth limit.
class DepthGuard
{
public:
    explicit DepthGuard(Runtime &rt);
    ~DepthGuard() { --m_d.depth; }

private:
    RuntimeData &m_d;
};

// Errors raised by the runtime itself (subsystem BASE).
ErrorPtr baseError(int genCode, int subCode, const QString &description, const QString &operation,
                   const QList<Value> &args = {}, bool withArgs = true);
// Raises an argument error of a built-in function or operator and returns
// the handler's substitute value.
Value argError(Runtime &rt, int subCode, const QString &operation, const QList<Value> &args);
Value argError(Runtime &rt, int subCode, const QString &operation, const Args &args);

// Operators, shared by the evaluator and constant folding.
Value opAdd(Runtime &rt, const Value &a, const Value &b);
Value opSub(Runtime &rt, const Value &a, const Value &b);
Value opMul(Runtime &rt, const Value &a, const Value &b);
Value opDiv(Runtime &rt, const Value &a, const Value &b);
Value opMod(Runtime &rt, const Value &a, const Value &b);
Value opPow(Runtime &rt, const Value &a, const Value &b);
Value opNeg(Runtime &rt, const Value &a);
bool opContains(Runtime &rt, const Value &a, const Value &b);   // a $ b

// Compiler entry points.
std::unique_ptr<Node> parseExpression(const QString &text, ErrorPtr *error);

// Text formatting shared by Str(), Transform() and the display of values.
QString fixed(double n, int decimals);   // plain "-1234.50", rounded half away
QString dateText(const Settings &s, qint64 julian);
qint64 parseDateText(const Settings &s, const QString &text);   // 0 when invalid

void registerStringFunctions(Runtime &rt);
void registerNumberFunctions(Runtime &rt);
void registerCollectionFunctions(Runtime &rt);
void registerMiscFunctions(Runtime &rt);

// Typed argument checks for built-ins.
inline bool argIs(const Args &a, int i, Type t) { return a[i].type() == t; }

} // namespace vscript::detail
