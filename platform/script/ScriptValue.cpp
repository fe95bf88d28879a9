/*
 * Implements script values, conversion to and from QVariant, the ordered Hash, argument access for
 * C++ calls and a cycle collector for shared containers. A Value keeps its container in one
 * untyped shared pointer, and the type tag decides which cast is valid; deref() follows chains of
 * VarBox references to the final value. Each GcTracked object, Array and Hash included, links
 * itself into a global list on construction and unlinks on destruction. collect() walks that list
 * under its mutex and discounts pointers held by other registered containers. It then marks what
 * the remaining roots reach and empties the rest outside the lock. Recursive walks share a path
 * vector through NestingGuard, while Array and Hash destructors free nesting iteratively through
 * freeNested().
 */
#include "platform/script/ScriptValue.h"

#include "platform/script/ScriptClass.h"
#include "platform/script/ScriptRuntime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_set>

namespace vscript {

namespace {
// deref() and Args::operator[] return references, so the NIL they give when nothing resolves must
// be a lasting object.
const Value kNil{};
// toStringRef() returns a reference, so a non-string needs a lasting empty string to refer to.
const QString kEmpty;
}

Value::Value(double n) : m_type(Type::Numeric), m_n(n)
{
    // 3.0 shows 0 decimals and 3.5 shows 2; NaN and infinities fail isfinite and also get 2.
    m_dec = (std::isfinite(n) && n == std::trunc(n)) ? 0 : 2;
}

// An invalid QDate is stored as julian 0, the empty date, which toDate() maps back to an invalid
// QDate.
Value::Value(const QDate &d) : m_type(Type::Date), m_d(d.isValid() ? d.toJulianDay() : 0) {}

// A null pointer yields NIL, so a value tagged Array, Hash, Block or Object always has a non-null
// pointer behind it.
Value::Value(ArrayPtr a) : m_type(a ? Type::Array : Type::Nil), m_p(std::move(a)) {}
Value::Value(HashPtr h) : m_type(h ? Type::Hash : Type::Nil), m_p(std::move(h)) {}
Value::Value(BlockPtr b) : m_type(b ? Type::Block : Type::Nil), m_p(std::move(b)) {}
Value::Value(ObjectPtr o) : m_type(o ? Type::Object : Type::Nil), m_p(std::move(o)) {}

Value Value::number(double n, int decimals)
{
    Value v(n);
    // Decimals are clamped to 0..15, so number(1.5, 20) shows 15 and number(1.5, -1) shows 0.
    v.m_dec = quint8(std::clamp(decimals, 0, 15));
    return v;
}

Value Value::fromJulian(qint64 julian)
{
    Value v;
    v.m_type = Type::Date;
    v.m_d = julian;
    return v;
}

Value Value::reference(VarBoxPtr box)
{
    Value v;
    // A null box yields NIL, so every Reference value holds a box, which deref() and Args::set()
    // cast without checking.
    if (box) {
        v.m_type = Type::Reference;
        v.m_p = std::move(box);
    }
    return v;
}

Value Value::newArray(qsizetype size)
{
    auto a = std::make_shared<Array>();
    // A negative size gives an empty array; new slots are default Values, i.e. NIL.
    a->items.resize(size_t(std::max<qsizetype>(0, size)));
    return Value(std::move(a));
}

Value Value::newArray(std::vector<Value> items)
{
    auto a = std::make_shared<Array>();
    a->items = std::move(items);
    return Value(std::move(a));
}

Value Value::newHash()
{
    return Value(std::make_shared<Hash>());
}

Value Value::fromVariant(const QVariant &v)
{
    // A typed but null variant, such as a null QString, also becomes NIL.
    if (!v.isValid() || v.isNull())
        return Value();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Integer types get 0 decimals explicitly; they pass through double on the way.
        return Value::number(v.toDouble(), 0);
    case QMetaType::Double:
    case QMetaType::Float:
        // Floating types use the Value(double) rule: 2.0 shows 0 decimals and 2.25 shows 2.
        return Value(v.toDouble());
    case QMetaType::QDate:
        return Value(v.toDate());
    case QMetaType::QDateTime:
        // The time part is dropped.
        return Value(v.toDateTime().date());
    case QMetaType::QByteArray:
        // Bytes are decoded as UTF-8 text.
        return Value(QString::fromUtf8(v.toByteArray()));
    case QMetaType::QVariantList:
    // A QStringList is read through toList(), so each element converts as a string variant.
    case QMetaType::QStringList: {
        std::vector<Value> items;
        for (const QVariant &x : v.toList())
            items.push_back(fromVariant(x));
        return newArray(std::move(items));
    }
    case QMetaType::QVariantMap: {
        Value h = newHash();
        const QVariantMap m = v.toMap();
        // QVariantMap iterates in key order, so the hash's insertion order is the sorted key
        // order.
        for (auto it = m.begin(); it != m.end(); ++it)
            h.hash()->set(Value(it.key()), fromVariant(it.value()));
        return h;
    }
    case QMetaType::QVariantHash: {
        Value h = newHash();
        const QVariantHash m = v.toHash();
        // QHash iteration has no defined order, so the resulting hash's key order is arbitrary.
        for (auto it = m.begin(); it != m.end(); ++it)
            h.hash()->set(Value(it.key()), fromVariant(it.value()));
        return h;
    }
    default:
        // Any other type goes through QVariant::toString(); types without a string conversion give
        // an empty string.
        return Value(v.toString());
    }
}

namespace {
// path holds the containers on the current recursion stack. Guards pop on scope exit, so two
// siblings sharing one container pass and only true self-containment throws.
QVariant toVariantIn(const Value &value, std::vector<const void *> &path)
{
    const Value &v = value.deref();
    switch (v.type()) {
    case Type::Array: {
        NestingGuard guard(path, v.array(), "TOVARIANT");
        QVariantList l;
        for (const Value &x : v.array()->items)
            l.append(toVariantIn(x, path));
        return l;
    }
    case Type::Hash: {
        NestingGuard guard(path, v.hash(), "TOVARIANT");
        QVariantMap m;
        const Hash *h = v.hash();
        for (qsizetype i = 0; i < h->size(); ++i)
            m.insert(h->keyAt(i).isString() ? h->keyAt(i).toStringRef() : h->keyAt(i).toVariant().toString(),
                     toVariantIn(h->valueAt(i), path));
        return m;
    }
    default:
        return v.toVariant();
    }
}
} // namespace

NestingGuard::NestingGuard(std::vector<const void *> &path, const void *container, const char *operation)
    : m_path(path)
{
    // The guard throws before pushing, and a constructor that throws runs no destructor, so path
    // stays balanced. With kMaxNesting 200, a walk already 200 containers deep throws on the next
    // one.
    if (std::find(path.begin(), path.end(), container) != path.end() || int(path.size()) >= kMaxNesting) {
        throw ScriptError(ErrorObject::make(
            EG_LIMIT, QStringLiteral("BASE"), 1102,
            QStringLiteral("Estructura que se contiene a sí misma o anidada a más de %1 niveles").arg(kMaxNesting),
            QLatin1String(operation), {}, false));
    }
    // Pushed only after the checks, matching the pop in ~NestingGuard().
    path.push_back(container);
}

Value cloneArrayDeep(const Value &value)
{
    std::vector<const void *> path;
    // A std::function lets the lambda call itself; every level shares the one path vector.
    std::function<Value(const Value &)> deep = [&](const Value &v) -> Value {
        const Array *arr = v.array();
        // Non-arrays are returned as they are, so hashes and objects inside the arrays stay
        // shared.
        if (!arr)
            return v;
        NestingGuard guard(path, arr, "ACLONE");
        std::vector<Value> items;
        items.reserve(arr->items.size());
        for (const Value &x : arr->items)
            items.push_back(deep(x));
        return Value::newArray(std::move(items));
    };
    return deep(value);
}

QVariant Value::toVariant() const
{
    const Value &v = deref();
    // Both containers go through the guarded walk, which throws ScriptError on self-containment.
    if (v.m_type == Type::Array || v.m_type == Type::Hash) {
        std::vector<const void *> path;
        return toVariantIn(v, path);
    }
    switch (v.m_type) {
    case Type::Logical: return v.m_l;
    case Type::Numeric:
        // Whole values below 9e15 in magnitude lie within the range where doubles hold integers
        // exactly, so the qint64 is exact; 42 with 0 decimals gives qint64 42, while 42 with 2
        // decimals stays a double.
        if (v.m_dec == 0 && std::isfinite(v.m_n) && std::abs(v.m_n) < 9.0e15)
            return qint64(v.m_n);
        return v.m_n;
    case Type::String: return v.m_s;
    case Type::Date: return v.toDate();
    default:
        return QVariant();
    }
}

qint64 Value::toInt() const
{
    // Works on this value only, not through a reference; NaN and infinities give 0.
    if (m_type != Type::Numeric || !std::isfinite(m_n))
        return 0;
    // Values at or beyond ±9.2e18 saturate to the qint64 limits instead of casting a double
    // outside the range.
    if (m_n >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (m_n <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(m_n);
}

const QString &Value::toStringRef() const
{
    return m_type == Type::String ? m_s : kEmpty;
}

QDate Value::toDate() const
{
    if (m_type != Type::Date || m_d == 0)
        return {};
    return QDate::fromJulianDay(m_d);
}

// The tag check makes the static_cast valid; a Reference gives null here, so callers deref()
// first.
Array *Value::array() const { return m_type == Type::Array ? static_cast<Array *>(m_p.get()) : nullptr; }
Hash *Value::hash() const { return m_type == Type::Hash ? static_cast<Hash *>(m_p.get()) : nullptr; }
Block *Value::block() const { return m_type == Type::Block ? static_cast<Block *>(m_p.get()) : nullptr; }
Object *Value::object() const { return m_type == Type::Object ? static_cast<Object *>(m_p.get()) : nullptr; }
ArrayPtr Value::arrayPtr() const { return m_type == Type::Array ? std::static_pointer_cast<Array>(m_p) : nullptr; }
HashPtr Value::hashPtr() const { return m_type == Type::Hash ? std::static_pointer_cast<Hash>(m_p) : nullptr; }
BlockPtr Value::blockPtr() const { return m_type == Type::Block ? std::static_pointer_cast<Block>(m_p) : nullptr; }
ObjectPtr Value::objectPtr() const { return m_type == Type::Object ? std::static_pointer_cast<Object>(m_p) : nullptr; }
VarBoxPtr Value::box() const { return m_type == Type::Reference ? std::static_pointer_cast<VarBox>(m_p) : nullptr; }

const Value &Value::deref() const
{
    const Value *v = this;
    // A reference to a variable that itself holds a reference (a parameter
    // passed on by reference) leads to the final variable.
    for (int guard = 0; v->m_type == Type::Reference && guard < 64; ++guard)
        v = &static_cast<VarBox *>(v->m_p.get())->value;
    // More than 64 links, including a loop of references, resolves to NIL instead of looping
    // forever.
    return v->m_type == Type::Reference ? kNil : *v;
}

QChar Value::typeLetter() const
{
    switch (m_type) {
    case Type::Nil: return QLatin1Char('U');
    case Type::Logical: return QLatin1Char('L');
    case Type::Numeric: return QLatin1Char('N');
    case Type::String: return QLatin1Char('C');
    case Type::Date: return QLatin1Char('D');
    case Type::Array: return QLatin1Char('A');
    case Type::Hash: return QLatin1Char('H');
    case Type::Block: return QLatin1Char('B');
    case Type::Object: return QLatin1Char('O');
    case Type::Reference: return deref().typeLetter();
    }
    return QLatin1Char('U');
}

// Decimals are not compared, so 1 with 0 decimals and 1 with 2 decimals are identical; two
// distinct arrays with equal items are not.
bool Value::identical(const Value &o) const
{
    const Value &a = deref();
    const Value &b = o.deref();
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case Type::Nil: return true;
    case Type::Logical: return a.m_l == b.m_l;
    // Uses double ==, so NaN is never identical to itself.
    case Type::Numeric: return a.m_n == b.m_n;
    case Type::String: return a.m_s == b.m_s;
    case Type::Date: return a.m_d == b.m_d;
    default: return a.m_p == b.m_p;
    }
}

// ---- Cycle collection ----

// Every tracked container, in a doubly-linked list.
struct GcRegistry
{
    // Guards the list links; add(), remove() and collect() all take it.
    std::mutex mutex;
    GcTracked *first = nullptr;

    static GcRegistry &get()
    {
        static GcRegistry *r = new GcRegistry();   // never destroyed: containers may outlive statics
        return *r;
    }
    void add(GcTracked *n)
    {
        std::lock_guard<std::mutex> lock(mutex);
        n->m_prev = nullptr;
        n->m_next = first;
        if (first)
            first->m_prev = n;
        first = n;
    }
    // Unlinks only; the node's own m_prev and m_next are left as they were.
    void remove(GcTracked *n)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (n->m_prev)
            n->m_prev->m_next = n->m_next;
        else
            first = n->m_next;
        if (n->m_next)
            n->m_next->m_prev = n->m_prev;
    }
};

GcTracked::GcTracked() { GcRegistry::get().add(this); }

// A copy registers as a new node instead of copying the source's list links.
GcTracked::GcTracked(const GcTracked &) : GcTracked() {}

GcTracked::~GcTracked() { GcRegistry::get().remove(this); }

GcTracked *GcTracked::tracked(const Value &v)
{
    switch (v.type()) {
    case Type::Array: return v.array();
    case Type::Hash: return v.hash();
    // An object is tracked only if its class also derives from GcTracked; otherwise dynamic_cast
    // gives null.
    case Type::Object: return dynamic_cast<GcTracked *>(v.object());
    case Type::Block: return v.block();
    default: return nullptr;
    }
}

void GcTracked::gcVisitTracked(const std::function<void(GcTracked *)> &f) const
{
    // A container held twice is reported twice, matching its two owning pointers in collect().
    gcVisit([&](const Value &v) {
        if (GcTracked *c = tracked(v))
            f(c);
    });
}

int GcTracked::collect()
{
    // Trial deletion: a container whose owners are all other containers'
    // contents is garbage unless a container reachable from outside holds
    // it. Owners that are not containers (variables, C++ code, blocks) count
    // as outside, so nothing reachable is ever emptied.
    GcRegistry &r = GcRegistry::get();
    std::vector<std::shared_ptr<void>> garbage;
    std::vector<GcTracked *> gc;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        std::vector<GcTracked *> all;
        for (GcTracked *n = r.first; n; n = n->m_next) {
            // Starts at the shared_ptr owner count; an array held by a variable and by one other
            // array starts at 2.
            n->m_refs = n->gcUseCount();
            n->m_reachable = n->m_refs <= 0;   // not owned by a shared_ptr: leave it alone
            all.push_back(n);
        }
        std::unordered_set<GcTracked *> known(all.begin(), all.end());
        // Each pointer from one registered container to another is subtracted. An array holding
        // only itself goes 1 - 1 = 0; if a variable also holds it, 2 - 1 = 1 and it is a root.
        for (GcTracked *n : all)
            n->gcVisitTracked([&](GcTracked *c) {
                if (known.count(c))
                    --c->m_refs;
            });
        std::vector<GcTracked *> work;
        for (GcTracked *n : all)
            if (n->m_refs > 0 || n->m_reachable) {
                n->m_reachable = true;
                work.push_back(n);
            }
        // Depth-first marking with an explicit stack, so deep structures do not recurse.
        while (!work.empty()) {
            GcTracked *n = work.back();
            work.pop_back();
            n->gcVisitTracked([&](GcTracked *c) {
                if (known.count(c) && !c->m_reachable) {
                    c->m_reachable = true;
                    work.push_back(c);
                }
            });
        }
        for (GcTracked *n : all)
            if (!n->m_reachable) {
                // The lock fails once the last owner is already gone, and such a container is
                // skipped. Holding the rest keeps each alive while the others are cleared.
                if (auto hold = n->gcLock()) {
                    garbage.push_back(std::move(hold));
                    gc.push_back(n);
                }
            }
    }
    // Outside the lock: emptying frees containers, which unregister.
    for (GcTracked *n : gc)
        n->gcClear();
    const int count = int(gc.size());
    // Dropping the holds destroys the now-empty containers.
    garbage.clear();
    return count;
}

namespace {
// Empties, one by one, the containers that die with the values given, so
// that each is destroyed with nothing nested left in it.
void freeNested(std::vector<Value> &pending)
{
    while (!pending.empty()) {
        Value v = std::move(pending.back());
        pending.pop_back();
        // Only a container that dies with this value is opened; one still owned elsewhere just
        // loses one reference.
        if (!v.soleOwner())
            continue;
        if (Array *a = v.array()) {
            // Items are moved out before the array is released, so its destructor finds items
            // empty and returns at once.
            for (Value &x : a->items)
                pending.push_back(std::move(x));
            a->items.clear();
        } else if (Hash *h = v.hash()) {
            h->takeAll(pending);
        }
    }
}
} // namespace

Array::~Array()
{
    if (items.empty())
        return;
    std::vector<Value> pending;
    // Taking the items out first leaves the array empty while its contents are freed by the loop.
    pending.swap(items);
    freeNested(pending);
}

Hash::~Hash()
{
    if (m_entries.empty())
        return;
    std::vector<Value> pending;
    takeAll(pending);
    freeNested(pending);
}

void Hash::takeAll(std::vector<Value> &out)
{
    // Keys are moved out as well, since they are Values too.
    for (auto &e : m_entries) {
        out.push_back(std::move(e.first));
        out.push_back(std::move(e.second));
    }
    m_entries.clear();
    m_index.clear();
}

void Array::gcVisit(const std::function<void(const Value &)> &f) const
{
    for (const Value &v : items)
        f(v);
}

void Array::gcClear()
{
    // Contents are released only after items is already empty, so anything their destruction
    // touches finds the array cleared.
    std::vector<Value> dropped;
    dropped.swap(items);
}

void Hash::gcVisit(const std::function<void(const Value &)> &f) const
{
    for (const auto &e : m_entries) {
        f(e.first);
        f(e.second);
    }
}

// ---- Hash ----

bool Hash::validKey(const Value &key)
{
    // Keys are judged after deref(); NIL, arrays, hashes, blocks, objects and references that
    // resolve to none of these are refused.
    switch (key.deref().type()) {
    case Type::String:
    case Type::Numeric:
    case Type::Date:
    case Type::Logical:
        return true;
    default:
        return false;
    }
}

QString Hash::keyText(const Value &k) const
{
    const Value &key = k.deref();
    switch (key.type()) {
    case Type::String:
        // The type letter keeps the string "1" (C1) apart from the number 1 (N1); case-insensitive
        // hashes map "abc" and "ABC" to the same key "CABC".
        return QLatin1Char('C') + (caseInsensitive ? key.toStringRef().toUpper() : key.toStringRef());
    case Type::Numeric:
        // Seventeen significant digits tell any two distinct doubles apart; 1 with 0 decimals and
        // 1 with 2 decimals share the key N1.
        return QLatin1Char('N') + QString::number(key.toNumber(), 'g', 17);
    case Type::Date:
        return QLatin1Char('D') + QString::number(key.julian());
    case Type::Logical:
        return key.toBool() ? QStringLiteral("LT") : QStringLiteral("LF");
    default:
        return {};
    }
}

qsizetype Hash::indexOf(const Value &key) const
{
    if (!validKey(key))
        return -1;
    return m_index.value(keyText(key), -1);
}

const Value *Hash::find(const Value &key) const
{
    const qsizetype i = indexOf(key);
    // The pointer is invalidated by a later set() that grows the vector, or by remove().
    return i < 0 ? nullptr : &m_entries[size_t(i)].second;
}

Value *Hash::find(const Value &key)
{
    const qsizetype i = indexOf(key);
    return i < 0 ? nullptr : &m_entries[size_t(i)].second;
}

bool Hash::set(const Value &key, const Value &value)
{
    if (!validKey(key))
        return false;
    const QString k = keyText(key);
    auto it = m_index.constFind(k);
    if (it != m_index.constEnd()) {
        // An existing key keeps its original spelling and position; only the value is replaced.
        m_entries[size_t(*it)].second = value;
        return true;
    }
    m_index.insert(k, qsizetype(m_entries.size()));
    // The key is stored after deref(), so a reference key records the variable's value at that
    // moment.
    m_entries.emplace_back(key.deref(), value);
    return true;
}

bool Hash::remove(const Value &key)
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        return false;
    m_entries.erase(m_entries.begin() + i);
    // Erasing shifts every later entry down one slot, so the whole index is rebuilt.
    reindex();
    return true;
}

void Hash::clear()
{
    m_entries.clear();
    m_index.clear();
}

void Hash::reindex()
{
    m_index.clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_index.insert(keyText(m_entries[i].first), qsizetype(i));
}

HashPtr Hash::clone() const
{
    // A shallow copy: nested containers are shared, the options are copied, and the new hash
    // registers itself through the GcTracked copy constructor.
    auto h = std::make_shared<Hash>(*this);
    return h;
}

// ---- Args ----

const Value &Args::operator[](int i) const
{
    // An index out of range gives NIL; a by-reference argument reads as its variable's value.
    if (i < 0 || i >= m_n)
        return kNil;
    return m_v[i].deref();
}

bool Args::set(int i, const Value &v)
{
    // Only an argument passed by reference can be written back.
    if (i < 0 || i >= m_n || !m_v[i].isReference())
        return false;
    // Follow a chain of references to the final variable.
    VarBox *box = static_cast<VarBox *>(m_v[i].box().get());
    // Follows at most 64 links, as deref() does, and writes to the last box reached.
    for (int guard = 0; box->value.isReference() && guard < 64; ++guard)
        box = box->value.box().get();
    box->value = v;
    return true;
}

double Args::num(int i, double def) const
{
    // NIL, missing and wrong-typed arguments all yield def; num(0, 5) for a string argument gives
    // 5.
    const Value &v = (*this)[i];
    return v.isNumber() ? v.toNumber() : def;
}

qint64 Args::integer(int i, qint64 def) const
{
    const Value &v = (*this)[i];
    return v.isNumber() ? v.toInt() : def;
}

QString Args::str(int i, const QString &def) const
{
    const Value &v = (*this)[i];
    return v.isString() ? v.toStringRef() : def;
}

bool Args::logical(int i, bool def) const
{
    const Value &v = (*this)[i];
    return v.isLogical() ? v.toBool() : def;
}

} // namespace vscript
