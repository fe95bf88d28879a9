#pragma once
// Values of the script language: NIL, logicals, numbers with their shown
// decimals, strings, dates, arrays, hashes, code blocks, objects and
// references to variables. Arrays, hashes, blocks and objects are shared by
// reference, as scripts expect (passing an array lets the callee fill it).
// They are reference-counted; a structure that contains itself (an array
// holding itself, two objects pointing at each other) is freed by
// Runtime::collectCycles().

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vscript {

class Value;
class Array;
class Hash;
class Block;
class Object;
class VarBox;
class Runtime;

using ArrayPtr = std::shared_ptr<Array>;
using HashPtr = std::shared_ptr<Hash>;
using BlockPtr = std::shared_ptr<Block>;
using ObjectPtr = std::shared_ptr<Object>;
using VarBoxPtr = std::shared_ptr<VarBox>;

enum class Type : quint8 { Nil, Logical, Numeric, String, Date, Array, Hash, Block, Object, Reference };

class Value
{
public:
    Value() = default;
    Value(bool l) : m_type(Type::Logical), m_l(l) {}
    Value(int n) : m_type(Type::Numeric), m_n(n) {}
    Value(qint64 n) : m_type(Type::Numeric), m_n(double(n)) {}
    // A number computed in C++ shows 0 decimals when it is whole, else 2
    // (the program's amounts); use number() to give the decimals explicitly.
    Value(double n);
    Value(const char *s) : m_type(Type::String), m_s(QString::fromUtf8(s)) {}
    Value(const QString &s) : m_type(Type::String), m_s(s) {}
    Value(QString &&s) : m_type(Type::String), m_s(std::move(s)) {}
    Value(const QDate &d);
    Value(ArrayPtr a);
    Value(HashPtr h);
    Value(BlockPtr b);
    Value(ObjectPtr o);
    // A raw pointer would silently become a logical: refuse it.
    Value(const void *) = delete;

    // Conversions for host code: NIL for a null or invalid variant; whole
    // numbers show 0 decimals and others 2; QDateTime gives its date; lists
    // and maps become arrays and hashes. toVariant() throws ScriptError for
    // an array or hash that holds itself.
    static Value fromVariant(const QVariant &v);
    QVariant toVariant() const;

    static Value number(double n, int decimals);
    static Value fromJulian(qint64 julian);   // 0 = the empty date
    static Value emptyDate() { return fromJulian(0); }
    static Value reference(VarBoxPtr box);
    static Value newArray(qsizetype size = 0);
    static Value newArray(std::vector<Value> items);
    static Value newHash();

    Type type() const { return m_type; }
    bool isNil() const { return m_type == Type::Nil; }
    bool isLogical() const { return m_type == Type::Logical; }
    bool isNumber() const { return m_type == Type::Numeric; }
    bool isString() const { return m_type == Type::String; }
    bool isDate() const { return m_type == Type::Date; }
    bool isArray() const { return m_type == Type::Array; }
    bool isHash() const { return m_type == Type::Hash; }
    bool isBlock() const { return m_type == Type::Block; }
    bool isObject() const { return m_type == Type::Object; }
    bool isReference() const { return m_type == Type::Reference; }

    // Plain accessors: a value of another type gives the empty one
    // (false, 0, "", empty date, null pointer).
    bool toBool() const { return m_type == Type::Logical && m_l; }
    double toNumber() const { return m_type == Type::Numeric ? m_n : 0.0; }
    qint64 toInt() const;            // truncated toward zero
    int decimals() const { return m_type == Type::Numeric ? m_dec : 0; }
    const QString &toStringRef() const;   // "" unless a string
    QString toString() const { return toStringRef(); }
    qint64 julian() const { return m_type == Type::Date ? m_d : 0; }
    QDate toDate() const;            // invalid for the empty date
    bool isEmptyDate() const { return m_type == Type::Date && m_d == 0; }
    Array *array() const;
    Hash *hash() const;
    Block *block() const;
    Object *object() const;
    ArrayPtr arrayPtr() const;
    HashPtr hashPtr() const;
    BlockPtr blockPtr() const;
    ObjectPtr objectPtr() const;
    VarBoxPtr box() const;           // the variable a reference points at

    // True when this value is the only owner of its array, hash, block or
    // object (it dies with the value).
    bool soleOwner() const { return m_p && m_p.use_count() == 1; }

    // The referenced value for a reference, the value itself otherwise.
    const Value &deref() const;

    // ValType() letter: U L N C D A H B O (a reference shows its target's).
    QChar typeLetter() const;

    // Same type and same content; arrays, hashes, blocks and objects by
    // identity; strings exactly (what == does in scripts).
    bool identical(const Value &other) const;

private:
    Type m_type = Type::Nil;
    quint8 m_dec = 0;
    union {
        bool m_l;
        double m_n = 0;
        qint64 m_d;
    };
    QString m_s;
    std::shared_ptr<void> m_p;
};

// Containers that can form reference cycles (arrays, hashes, instances of
// script classes) register themselves so that Runtime::collectCycles() can
// find groups that only reference each other.
class GcTracked
{
public:
    GcTracked();
    GcTracked(const GcTracked &);
    GcTracked &operator=(const GcTracked &) { return *this; }
    virtual ~GcTracked();

    // Owners by shared_ptr (0 when not owned by one).
    virtual long gcUseCount() const = 0;
    // Calls f for each value held.
    virtual void gcVisit(const std::function<void(const Value &)> &f) const = 0;
    // Calls f for each tracked container held directly, once per owning
    // pointer; by default the containers among the values gcVisit gives.
    // Code blocks and the frames they capture hold containers that are not
    // values, and give them here.
    virtual void gcVisitTracked(const std::function<void(GcTracked *)> &f) const;
    // Keeps the container alive while its contents are dropped.
    virtual std::shared_ptr<void> gcLock() = 0;
    virtual void gcClear() = 0;

    static GcTracked *tracked(const Value &v);   // the container a value holds, or null
    // Drops the contents of every group of containers that nothing else
    // references; returns how many containers were emptied.
    static int collect();

private:
    friend struct GcRegistry;
    GcTracked *m_prev = nullptr;
    GcTracked *m_next = nullptr;
    long m_refs = 0;
    bool m_reachable = false;
};

// Walks of nested arrays and hashes (cloning, conversion, text) go through
// this guard: a structure that holds itself, or one nested deeper than
// kMaxNesting levels, ends the walk with a script error (ScriptError)
// instead of recursing until the machine stack is gone.
class NestingGuard
{
public:
    static constexpr int kMaxNesting = 200;
    NestingGuard(std::vector<const void *> &path, const void *container, const char *operation);
    ~NestingGuard() { m_path.pop_back(); }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;

private:
    std::vector<const void *> &m_path;
};

// AClone(): nested arrays are copied, any other value is shared. Raises a
// script error for an array that holds itself.
Value cloneArrayDeep(const Value &v);

// A variable's storage cell; a reference (@var) shares it.
class VarBox
{
public:
    VarBox() = default;
    explicit VarBox(Value v) : value(std::move(v)) {}
    Value value;
};

class Array : public GcTracked, public std::enable_shared_from_this<Array>
{
public:
    Array() = default;
    Array(const Array &) = default;
    // Frees nested arrays and hashes in a loop: a structure nested a million
    // deep would otherwise be freed by a recursion as deep.
    ~Array() override;
    std::vector<Value> items;
    qsizetype size() const { return qsizetype(items.size()); }

    long gcUseCount() const override { return weak_from_this().use_count(); }
    void gcVisit(const std::function<void(const Value &)> &f) const override;
    std::shared_ptr<void> gcLock() override { return weak_from_this().lock(); }
    void gcClear() override;
};

// Ordered hash: keys keep their insertion order. Keys may be strings,
// numbers, dates or logicals. Options: case-insensitive string keys, and
// auto-add (assigning to a missing key adds it; reading one is an error).
class Hash : public GcTracked, public std::enable_shared_from_this<Hash>
{
public:
    Hash() = default;
    Hash(const Hash &) = default;
    ~Hash() override;   // as ~Array()
    // Moves every key and value into out and leaves the hash empty.
    void takeAll(std::vector<Value> &out);
    long gcUseCount() const override { return weak_from_this().use_count(); }
    void gcVisit(const std::function<void(const Value &)> &f) const override;
    std::shared_ptr<void> gcLock() override { return weak_from_this().lock(); }
    void gcClear() override { clear(); }

    bool caseInsensitive = false;
    bool autoAdd = true;

    qsizetype size() const { return qsizetype(m_entries.size()); }
    // nullptr when the key is missing or of a type that cannot be a key.
    const Value *find(const Value &key) const;
    Value *find(const Value &key);
    qsizetype indexOf(const Value &key) const;   // -1 when missing
    bool contains(const Value &key) const { return indexOf(key) >= 0; }
    // false when the key's type cannot be a key.
    bool set(const Value &key, const Value &value);
    bool remove(const Value &key);
    void clear();
    const Value &keyAt(qsizetype i) const { return m_entries[size_t(i)].first; }
    const Value &valueAt(qsizetype i) const { return m_entries[size_t(i)].second; }
    Value &valueAt(qsizetype i) { return m_entries[size_t(i)].second; }
    HashPtr clone() const;
    static bool validKey(const Value &key);

private:
    QString keyText(const Value &key) const;
    void reindex();
    std::vector<std::pair<Value, Value>> m_entries;
    QHash<QString, qsizetype> m_index;
};

// The arguments of a call to a C++ function or method. Reading gives the
// value (through a reference when the caller passed @var); set() writes back
// to the caller's variable when it was passed by reference.
class Args
{
public:
    Args(Value *values, int count) : m_v(values), m_n(count) {}
    int count() const { return m_n; }
    const Value &operator[](int i) const;      // NIL beyond count()
    bool isRef(int i) const { return i >= 0 && i < m_n && m_v[i].isReference(); }
    bool set(int i, const Value &v);           // false when not by reference
    Value *raw() const { return m_v; }

    // Typed readers with a default for a missing or NIL argument (a value of
    // the wrong type also gives the default).
    double num(int i, double def = 0) const;
    qint64 integer(int i, qint64 def = 0) const;
    QString str(int i, const QString &def = {}) const;
    bool logical(int i, bool def = false) const;

private:
    Value *m_v;
    int m_n;
};

} // namespace vscript
