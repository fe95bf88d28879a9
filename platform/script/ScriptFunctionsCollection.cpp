// Built-in array and hash functions.

#include "platform/script/ScriptInternal.h"

#include <algorithm>
#include <cmath>

namespace vscript::detail {

namespace {

// Every type failure below reports argument error 1099 under the name passed, so an alias such as
// HB_HASH reports the first name.
Value bad(Runtime &rt, const char *name, const Args &a) { return argError(rt, 1099, QLatin1String(name), a); }

// The limit is compared as a double, so ARRAY's product of dimensions cannot wrap around before
// the check. On false the error has been raised, and callers return NIL.
bool checkSize(Runtime &rt, double n)
{
    if (n > double(rt.limits().maxArrayLength)) {
        rt.raise(baseError(EG_MEM, 1230, QStringLiteral("Matriz demasiado grande"), QString(), {}, false));
        return false;
    }
    return true;
}

// A run's memory counts the elements an array is about to get.
void noteItems(Runtime &rt, double n)
{
    rt.noteAllocation(qint64(n) * qint64(sizeof(Value)));
}

// Builds one dimension per numeric argument from level on. A negative length becomes 0, and while
// the next argument is a number, each element is itself built from it; so Array(2, 3) holds two
// arrays of three NIL elements.
Value makeArray(Runtime &rt, Args &a, int level)
{
    const qint64 n = std::max<qint64>(0, a[level].toInt());
    if (!checkSize(rt, double(n)))
        return Value();
    Value arr = Value::newArray(n);
    if (level + 1 < a.count() && a[level + 1].isNumber())
        for (Value &item : arr.array()->items)
            item = makeArray(rt, a, level + 1);
    return arr;
}

// Start and count arguments (1-based) clipped to the array.
void range(const Args &a, int startArg, qsizetype size, qsizetype &from, qsizetype &to)
{
    // A missing or non-numeric start means 1, and anything below 1 is raised to 1; a missing count
    // runs to the end. from is 0-based, and to is exclusive and at most size: size 5, start 2,
    // count 10 give from 1, to 5. A start past the end or a negative count leaves to at or below
    // from, so loops do nothing.
    qint64 start = a[startArg].isNumber() ? a[startArg].toInt() : 1;
    if (start < 1)
        start = 1;
    qint64 count = a[startArg + 1].isNumber() ? a[startArg + 1].toInt() : size - start + 1;
    from = qsizetype(start - 1);
    to = std::min<qsizetype>(size, qsizetype(std::max<qint64>(0, start - 1 + count)));
}

Value evalWith(Runtime &rt, const Value &block, std::initializer_list<Value> args)
{
    // The Args view points into argv, which lives only for this call.
    QVarLengthArray<Value, 4> argv(args.begin(), args.end());
    Args av(argv.data(), int(argv.size()));
    return rt.evalBlock(*block.block(), av);
}

// Keys come out in the hash's index order, and hashValues returns values in the same order, so the
// two arrays line up.
Value hashKeys(const Hash &h)
{
    std::vector<Value> v;
    v.reserve(size_t(h.size()));
    for (qsizetype i = 0; i < h.size(); ++i)
        v.push_back(h.keyAt(i));
    return Value::newArray(std::move(v));
}

Value hashValues(const Hash &h)
{
    std::vector<Value> v;
    v.reserve(size_t(h.size()));
    for (qsizetype i = 0; i < h.size(); ++i)
        v.push_back(h.valueAt(i));
    return Value::newArray(std::move(v));
}

Value hashGet(Runtime &rt, Args &a, const char *name)
{
    Hash *h = a[0].hash();
    if (!h)
        return bad(rt, name, a);
    if (const Value *v = h->find(a[1]))
        return *v;
    // A missing key raises bound error 1132 marked substitutable; whatever raise returns, such as
    // a handler's substitute, becomes the result.
    auto e = baseError(EG_BOUND, 1132, QStringLiteral("Error de rango: clave inexistente"), QLatin1String(name), {a[0], a[1]});
    e->canSubstitute = true;
    return rt.raise(e);
}

void alias(Runtime &rt, std::initializer_list<const char *> names, const NativeFunction &fn)
{
    for (const char *n : names)
        rt.registerFunction(QLatin1String(n), fn);
}

} // namespace

void registerCollectionFunctions(Runtime &rt)
{
    rt.registerFunction(QStringLiteral("ARRAY"), [](Runtime &rt, Args &a) -> Value {
        if (!a[0].isNumber())
            return bad(rt, "ARRAY", a);
        // Array(n, m, ...) holds n * m * ... elements in all: bound the whole.
        double total = 1;
        // Only the leading run of numeric arguments counts, and each dimension counts as at least
        // 1: Array(1000, 1000) checks 1e6, and Array(0) checks 1.
        for (int i = 0; i < a.count() && a[i].isNumber(); ++i)
            total *= std::max(1.0, a[i].toNumber());
        if (!checkSize(rt, total))
            return Value();
        // Memory is noted once for the whole tree here; makeArray notes nothing itself.
        noteItems(rt, total);
        return makeArray(rt, a, 0);
    });
    rt.registerFunction(QStringLiteral("AADD"), [](Runtime &rt, Args &a) -> Value {
        Array *arr = a[0].array();
        if (!arr)
            return bad(rt, "AADD", a);
        // The limit checks the new length. AADD returns the value it appended, not the array.
        if (!checkSize(rt, double(arr->size() + 1)))
            return Value();
        noteItems(rt, 1);
        arr->items.push_back(a[1]);
        return a[1];
    });
    rt.registerFunction(QStringLiteral("ASIZE"), [](Runtime &rt, Args &a) -> Value {
        Array *arr = a[0].array();
        if (!arr || !a[1].isNumber())
            return bad(rt, "ASIZE", a);
        const qint64 n = std::max<qint64>(0, a[1].toInt());
        if (!checkSize(rt, double(n)))
            return Value();
        // Only growth is charged: shrinking from 10 to 4 notes 0, and growing from 4 to 10 notes
        // 6.
        noteItems(rt, double(std::max<qint64>(0, n - arr->size())));
        arr->items.resize(size_t(n));
        return a[0];
    });
    rt.registerFunction(QStringLiteral("ADEL"), [](Runtime &rt, Args &a) -> Value {
        Array *arr = a[0].array();
        if (!arr || !a[1].isNumber())
            return bad(rt, "ADEL", a);
        const qint64 i = a[1].toInt();
        // An index outside 1..size leaves the array unchanged without error.
        if (i >= 1 && i <= arr->size()) {
            arr->items.erase(arr->items.begin() + (i - 1));
            // ADel keeps the length: the last element becomes NIL, unless
            // the third argument asks to shrink.
            if (!a.logical(2, false))
                arr->items.emplace_back();
        }
        return a[0];
    });
    rt.registerFunction(QStringLiteral("AINS"), [](Runtime &rt, Args &a) -> Value {
        Array *arr = a[0].array();
        if (!arr || !a[1].isNumber())
            return bad(rt, "AINS", a);
        const qint64 i = a[1].toInt();
        // Inserting, then dropping the last element, keeps the length: {1, 2, 3} with index 2 and
        // value 9 becomes {1, 9, 2}.
        if (i >= 1 && i <= arr->size()) {
            arr->items.insert(arr->items.begin() + (i - 1), a[2]);
            arr->items.pop_back();
        }
        return a[0];
    });
    rt.registerFunction(QStringLiteral("ASCAN"), [](Runtime &rt, Args &a) -> Value {
        const Value target = a[0];
        Array *arr = target.array();
        if (!arr)
            return bad(rt, "ASCAN", a);
        const Value what = a[1];
        qsizetype from, to;
        range(a, 2, arr->size(), from, to);
        // The bound is re-read each pass, since a block may shrink the array. A block matches when
        // block(item, index) returns true; otherwise the item must have the same type and be equal
        // under rt.equals. The 1-based position is returned, or 0 when nothing matches.
        for (qsizetype i = from; i < to && i < arr->size(); ++i) {
            const Value item = arr->items[size_t(i)];
            if (what.isBlock()) {
                if (evalWith(rt, what, {item, Value(qint64(i + 1))}).toBool())
                    return qint64(i + 1);
            } else if (item.type() == what.type() && rt.equals(item, what)) {
                return qint64(i + 1);
            }
        }
        return 0;
    });
    rt.registerFunction(QStringLiteral("AEVAL"), [](Runtime &rt, Args &a) -> Value {
        const Value target = a[0];
        Array *arr = target.array();
        const Value block = a[1];
        if (!arr || !block.isBlock())
            return bad(rt, "AEVAL", a);
        qsizetype from, to;
        range(a, 2, arr->size(), from, to);
        Value argv[2];
        // The block gets each element and its 1-based index. Its results are ignored, and the
        // array itself is returned.
        for (qsizetype i = from; i < to && i < arr->size(); ++i) {
            argv[0] = arr->items[size_t(i)];
            argv[1] = Value(qint64(i + 1));
            Args av(argv, 2);
            rt.evalBlock(*block.block(), av);
        }
        return target;
    });
    rt.registerFunction(QStringLiteral("ACOPY"), [](Runtime &rt, Args &a) -> Value {
        Array *src = a[0].array();
        Array *dst = a[1].array();
        if (!src || !dst)
            return bad(rt, "ACOPY", a);
        qsizetype from, to;
        range(a, 2, src->size(), from, to);
        // Elements go to dst from position at (1 by default) onward and stop when dst runs out, so
        // dst never grows: three source elements copied into a two-element dst at 2 copy only the
        // first.
        qint64 at = a[4].isNumber() ? a[4].toInt() : 1;
        for (qsizetype i = from; i < to && at >= 1 && at <= dst->size(); ++i, ++at)
            dst->items[size_t(at - 1)] = src->items[size_t(i)];
        return a[1];
    });
    rt.registerFunction(QStringLiteral("ACLONE"), [](Runtime &, Args &a) -> Value {
        // A non-array gives NIL without an error.
        if (!a[0].isArray())
            return Value();
        return cloneArrayDeep(a[0]);
    });
    rt.registerFunction(QStringLiteral("ATAIL"), [](Runtime &rt, Args &a) -> Value {
        Array *arr = a[0].array();
        if (!arr)
            return bad(rt, "ATAIL", a);
        return arr->items.empty() ? Value() : arr->items.back();
    });
    rt.registerFunction(QStringLiteral("AFILL"), [](Runtime &rt, Args &a) -> Value {
        Array *arr = a[0].array();
        if (!arr)
            return bad(rt, "AFILL", a);
        qsizetype from, to;
        range(a, 2, arr->size(), from, to);
        // No block runs here, so the bounds fixed by range hold through the loop.
        for (qsizetype i = from; i < to; ++i)
            arr->items[size_t(i)] = a[1];
        return a[0];
    });
    rt.registerFunction(QStringLiteral("ASORT"), [](Runtime &rt, Args &a) -> Value {
        const Value target = a[0];
        Array *arr = target.array();
        if (!arr)
            return bad(rt, "ASORT", a);
        qsizetype from, to;
        // Start and count come from the second and third arguments, and a block from the fourth.
        // The slice is sorted as a copy and written back, so elements outside it stay put.
        range(a, 1, arr->size(), from, to);
        if (from >= to)
            return target;
        std::vector<Value> part(arr->items.begin() + from, arr->items.begin() + to);
        const Value block = a[3];
        if (block.isBlock()) {
            // The block gets two values and returns true when the first belongs before the second;
            // stable_sort keeps equal elements in their order.
            std::stable_sort(part.begin(), part.end(), [&](const Value &x, const Value &y) {
                return evalWith(rt, block, {x, y}).toBool();
            });
        } else {
            // Mixed types sort by type first, then by value.
            std::stable_sort(part.begin(), part.end(), [&](const Value &x, const Value &y) {
                if (x.type() != y.type())
                    return x.type() < y.type();
                // Strings compare by UTF-16 code unit, case-sensitively, and false sorts before
                // true; values of any other type all compare equal.
                switch (x.type()) {
                case Type::Numeric: return x.toNumber() < y.toNumber();
                case Type::String: return x.toStringRef().compare(y.toStringRef()) < 0;
                case Type::Date: return x.julian() < y.julian();
                case Type::Logical: return !x.toBool() && y.toBool();
                default: return false;
                }
            });
        }
        std::copy(part.begin(), part.end(), arr->items.begin() + from);
        return target;
    });
    rt.registerFunction(QStringLiteral("LEN"), [](Runtime &rt, Args &a) -> Value {
        const Value &v = a[0];
        switch (v.type()) {
        // String length counts UTF-16 code units, as QString::size does.
        case Type::String: return qint64(v.toStringRef().size());
        case Type::Array: return qint64(v.array()->size());
        case Type::Hash: return qint64(v.hash()->size());
        default: return bad(rt, "LEN", a);
        }
    });

    // ---- Hashes ----
    alias(rt, {"HASH", "HB_HASH"}, [](Runtime &rt, Args &a) -> Value {
        auto h = std::make_shared<Hash>();
        // Arguments pair up as key, value. An odd last argument is ignored, and any key that set
        // rejects makes the whole call an argument error.
        for (int i = 0; i + 1 < a.count(); i += 2)
            if (!h->set(a[i], a[i + 1]))
                return bad(rt, "HASH", a);
        return Value(std::move(h));
    });
    alias(rt, {"HGET", "HB_HGET"}, [](Runtime &rt, Args &a) { return hashGet(rt, a, "HGET"); });
    alias(rt, {"HGETDEF", "HB_HGETDEF"}, [](Runtime &rt, Args &a) -> Value {
        Hash *h = a[0].hash();
        if (!h)
            return bad(rt, "HGETDEF", a);
        const Value *v = h->find(a[1]);
        // A missing key returns the third argument instead of raising.
        return v ? *v : a[2];
    });
    alias(rt, {"HSET", "HB_HSET"}, [](Runtime &rt, Args &a) -> Value {
        Hash *h = a[0].hash();
        if (!h || !h->set(a[1], a[2]))
            return bad(rt, "HSET", a);
        return a[0];
    });
    alias(rt, {"HHASKEY", "HB_HHASKEY"}, [](Runtime &rt, Args &a) -> Value {
        Hash *h = a[0].hash();
        if (!h)
            return bad(rt, "HHASKEY", a);
        return h->contains(a[1]);
    });
    alias(rt, {"HDEL", "HB_HDEL"}, [](Runtime &rt, Args &a) -> Value {
        Hash *h = a[0].hash();
        if (!h)
            return bad(rt, "HDEL", a);
        h->remove(a[1]);
        return a[0];
    });
    alias(rt, {"HGETKEYS", "HB_HKEYS"}, [](Runtime &rt, Args &a) -> Value {
        Hash *h = a[0].hash();
        return h ? hashKeys(*h) : bad(rt, "HGETKEYS", a);
    });
    alias(rt, {"HGETVALUES", "HB_HVALUES"}, [](Runtime &rt, Args &a) -> Value {
        Hash *h = a[0].hash();
        return h ? hashValues(*h) : bad(rt, "HGETVALUES", a);
    });
    alias(rt, {"HSETCASEMATCH", "HB_HCASEMATCH"}, [](Runtime &rt, Args &a) -> Value {
        Hash *h = a[0].hash();
        if (!h)
            return bad(rt, "HSETCASEMATCH", a);
        // Returns whether keys matched case before the call. A logical argument that differs from
        // the current setting switches it, and true asks for case matching.
        const bool before = !h->caseInsensitive;
        if (a[1].isLogical() && a[1].toBool() == h->caseInsensitive) {
            if (h->size() > 0) {
                // Rebuild the keys under the new rule; later duplicates win.
                auto copy = h->clone();
                h->clear();
                h->caseInsensitive = !a[1].toBool();
                // When switching to case-insensitive, keys "a" and "A" merge into one entry
                // holding the later one's value.
                for (qsizetype i = 0; i < copy->size(); ++i)
                    h->set(copy->keyAt(i), copy->valueAt(i));
            } else {
                h->caseInsensitive = !a[1].toBool();
            }
        }
        return before;
    });
    alias(rt, {"HSETAUTOADD", "HB_HAUTOADD"}, [](Runtime &rt, Args &a) -> Value {
        Hash *h = a[0].hash();
        if (!h)
            return bad(rt, "HSETAUTOADD", a);
        // Returns the old auto-add flag; only a logical second argument changes it.
        const bool before = h->autoAdd;
        if (a[1].isLogical())
            h->autoAdd = a[1].toBool();
        return before;
    });
    alias(rt, {"HCLONE", "HB_HCLONE"}, [](Runtime &rt, Args &a) -> Value {
        Hash *h = a[0].hash();
        return h ? Value(h->clone()) : bad(rt, "HCLONE", a);
    });
    alias(rt, {"HEVAL", "HB_HEVAL"}, [](Runtime &rt, Args &a) -> Value {
        const Value target = a[0];
        Hash *h = target.hash();
        const Value block = a[1];
        if (!h || !block.isBlock())
            return bad(rt, "HEVAL", a);
        // The block gets key, value and 1-based position, and the size is re-read each pass.
        for (qsizetype i = 0; i < h->size(); ++i)
            evalWith(rt, block, {h->keyAt(i), h->valueAt(i), Value(qint64(i + 1))});
        return target;
    });
}

} // namespace vscript::detail
