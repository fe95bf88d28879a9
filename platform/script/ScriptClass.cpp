/*
 * Provides classes defined by scripts, whose instances hold named data and run block or native
 * methods, and host classes whose properties and methods are C++ callbacks. Member names are
 * stored trimmed and uppercased, and every lookup walks from a class up its parent chain, so an
 * entry in a child hides the parent's. A message sent to an object tries methods first, then
 * reading a data member, then "_NAME" assignment, then the built-in names. Data and built-in names
 * are matched exactly as given, so they only match an uppercase name.
 */
#include "platform/script/ScriptClass.h"

#include "platform/script/ScriptRuntime.h"

namespace vscript {

namespace {
// Every stored key goes through this, so " foo " and "FOO" name the same member.
QString up(const QString &s) { return s.trimmed().toUpper(); }

// Arrays and hashes given as initial values are copied for each instance.
Value copyInit(const Value &v)
{
    if (const Array *a = v.array())
        return Value::newArray(a->items);
    if (const Hash *h = v.hash())
        return Value(h->clone());
    return v;
}

// Runs a method with the object as the current Self.
Value invoke(Runtime &rt, const ScriptClass::Method &m, const ObjectPtr &self, Args &args)
{
    // The destructor pops Self, so the push below is undone on every exit from invoke, including
    // an exception thrown by the method.
    struct SelfScope
    {
        Runtime &rt;
        ~SelfScope() { rt.popSelf(); }
    } scope{rt};
    rt.pushSelf(Value(self), m.owner);
    // A native method gets self and the arguments separately. A block gets self as its first
    // argument, so obj:Foo(1, 2) runs the block with (self, 1, 2).
    if (m.native)
        return m.native(rt, self, args);
    // Ten inline slots hold self plus nine arguments before the array needs the heap.
    QVarLengthArray<Value, 10> argv;
    argv.append(Value(self));
    for (int i = 0; i < args.count(); ++i)
        argv.append(args.raw()[i]);
    Args a(argv.data(), int(argv.size()));
    return rt.evalBlock(*m.block, a);
}

// The object seen through an ancestor class (Super:).
class SuperProxy : public Object
{
public:
    // m_from is null when the class has no parent; then className() is empty and send() always
    // returns false.
    SuperProxy(ObjectPtr o, ScriptClass *from) : m_obj(std::move(o)), m_from(from) {}
    QString className() const override { return m_from ? m_from->name() : QString(); }
    bool send(Runtime &rt, const QString &name, Args &args, Value &result) override
    {
        // Only a ClassInstance can be reached this way. Lookup starts at m_from, so overrides in
        // the object's own class are skipped.
        auto *inst = dynamic_cast<ClassInstance *>(m_obj.get());
        return inst && m_from && inst->sendFrom(rt, m_from, name, args, result);
    }

private:
    ObjectPtr m_obj;
    ScriptClass *m_from;
};
} // namespace

Object::~Object() = default;

bool Object::hasMember(const QString &) const { return false; }

// ---- ScriptClass ----

ScriptClass::ScriptClass(const QString &name, ClassPtr parent) : m_name(up(name)), m_parent(std::move(parent)) {}

ClassPtr ScriptClass::make(const QString &name, ClassPtr parent)
{
    return ClassPtr(new ScriptClass(name, std::move(parent)));
}

void ScriptClass::addData(const QString &name, const Value &init)
{
    const QString n = up(name);
    // hasData also searches the parents, so an inherited name is not appended again and keeps the
    // parent's place in dataNames().
    if (!hasData(n))
        m_dataOrder.append(n);
    // For an inherited member the class keeps its own initial value, which
    // its instances take instead of the parent's.
    m_init.insert(n, init);
}

void ScriptClass::addMethod(const QString &name, BlockPtr block)
{
    Method m;
    m.block = std::move(block);
    m.owner = this;
    // Replaces any method of this name in this class. The owner is pushed with Self, and __SUPER
    // starts from it.
    m_methods.insert(up(name), std::move(m));
}

void ScriptClass::addMethod(const QString &name, NativeMethod fn)
{
    Method m;
    m.native = std::move(fn);
    m.owner = this;
    m_methods.insert(up(name), std::move(m));
}

// Removes the method from this class only, so a parent's method of the same name becomes visible
// again.
bool ScriptClass::removeMethod(const QString &name) { return m_methods.remove(up(name)) > 0; }

bool ScriptClass::hasData(const QString &name) const
{
    const QString n = up(name);
    for (const ScriptClass *c = this; c; c = c->m_parent.get())
        if (c->m_init.contains(n))
            return true;
    return false;
}

bool ScriptClass::hasMember(const QString &name) const { return hasData(name) || findMethod(name) != nullptr; }

// The class itself counts: a class named "A" is derived from "A".
bool ScriptClass::isDerivedFrom(const QString &name) const
{
    const QString n = up(name);
    for (const ScriptClass *c = this; c; c = c->m_parent.get())
        if (c->m_name == n)
            return true;
    return false;
}

QStringList ScriptClass::dataNames() const
{
    // The parent's names come first, in their order, then this class's new names. For example, a
    // parent [X, Y] and a child order [Y, Z] give [X, Y, Z].
    QStringList names = m_parent ? m_parent->dataNames() : QStringList();
    for (const QString &n : m_dataOrder)
        if (!names.contains(n))
            names.append(n);
    return names;
}

const ScriptClass::Method *ScriptClass::findMethod(const QString &name) const
{
    const QString n = up(name);
    for (const ScriptClass *c = this; c; c = c->m_parent.get()) {
        auto it = c->m_methods.constFind(n);
        if (it != c->m_methods.constEnd())
            return &*it;
    }
    return nullptr;
}

const Value *ScriptClass::findInit(const QString &name) const
{
    const QString n = up(name);
    for (const ScriptClass *c = this; c; c = c->m_parent.get()) {
        auto it = c->m_init.constFind(n);
        if (it != c->m_init.constEnd())
            return &*it;
    }
    return nullptr;
}

ObjectPtr ScriptClass::newInstance()
{
    // shared_from_this() needs the class to be owned by a shared pointer already, as make()
    // arranges.
    return std::make_shared<ClassInstance>(shared_from_this());
}

// ---- ClassInstance ----

ClassInstance::ClassInstance(ClassPtr cls) : m_class(std::move(cls))
{
    // Each member of the whole chain takes the nearest class's initial value, or an empty Value
    // when there is none.
    for (const QString &n : m_class->dataNames()) {
        const Value *init = m_class->findInit(n);
        m_data.insert(n, init ? copyInit(*init) : Value());
    }
}

QString ClassInstance::className() const { return m_class->name(); }

void ClassInstance::gcVisit(const std::function<void(const Value &)> &f) const
{
    for (const Value &v : m_data)
        f(v);
}

void ClassInstance::gcClear()
{
    // The old values are moved into a local hash and released when it goes out of scope. Any code
    // run while they are destroyed sees this object with every key still present but holding an
    // empty Value.
    QHash<QString, Value> dropped;
    for (auto it = m_data.begin(); it != m_data.end(); ++it)
        dropped.insert(it.key(), std::exchange(it.value(), Value()));
}

bool ClassInstance::hasMember(const QString &name) const { return m_class->hasMember(name); }

// An unknown name gives a default Value.
Value ClassInstance::data(const QString &name) const { return m_data.value(up(name)); }

// Only existing members can be set; an unknown name returns false and adds nothing.
bool ClassInstance::setData(const QString &name, const Value &v)
{
    auto it = m_data.find(up(name));
    if (it == m_data.end())
        return false;
    *it = v;
    return true;
}

bool ClassInstance::send(Runtime &rt, const QString &name, Args &args, Value &result)
{
    return sendFrom(rt, m_class.get(), name, args, result);
}

bool ClassInstance::sendFrom(Runtime &rt, ScriptClass *from, const QString &name, Args &args, Value &result)
{
    if (const ScriptClass::Method *m = from->findMethod(name)) {
        // Copy: the method may redefine the class while it runs.
        const ScriptClass::Method method = *m;
        result = invoke(rt, method, shared_from_this(), args);
        return true;
    }
    // The name is not passed through up() here, so a lowercase name never reads a data member.
    auto it = m_data.find(name);
    if (it != m_data.end()) {
        result = *it;
        return true;
    }
    // "_NAME" stores args[0] in NAME and returns the stored value.
    if (name.startsWith(QLatin1Char('_'))) {
        auto w = m_data.find(name.mid(1));
        if (w != m_data.end()) {
            *w = args[0];
            result = args[0];
            return true;
        }
    }
    if (name == QLatin1String("CLASSNAME")) {
        result = m_class->name();
        return true;
    }
    if (name == QLatin1String("ISDERIVEDFROM")) {
        result = m_class->isDerivedFrom(args[0].toString());
        return true;
    }
    // Super starts from the parent of the class that owns the running method, not the object's
    // class. For C deriving from B deriving from A, a B method running on a C object reaches A.
    // With no running method, the parent of from is used.
    if (name == QLatin1String("__SUPER")) {
        ScriptClass *cur = rt.currentMethodClass();
        ScriptClass *parent = (cur ? cur : from)->parent().get();
        result = Value(ObjectPtr(std::make_shared<SuperProxy>(shared_from_this(), parent)));
        return true;
    }
    return false;
}

// ---- HostClass / HostObject ----

HostClass::HostClass(const QString &name, std::shared_ptr<const HostClass> parent)
    : m_name(up(name)), m_parent(std::move(parent))
{
}

// A getter is always stored, but a setter only when one is given. Without a setter, "_NAME" is not
// handled as an assignment and falls through to the unknown handler.
HostClass &HostClass::property(const QString &name, Getter get, Setter set)
{
    const QString n = up(name);
    m_getters.insert(n, std::move(get));
    if (set)
        m_setters.insert(n, std::move(set));
    return *this;
}

HostClass &HostClass::method(const QString &name, Method fn)
{
    m_methods.insert(up(name), std::move(fn));
    return *this;
}

HostClass &HostClass::unknown(Unknown fn)
{
    m_unknown = std::move(fn);
    return *this;
}

const HostClass::Getter *HostClass::findGetter(const QString &name) const
{
    // Host lookups take the name as given; hasMember() uppercases it before calling them.
    for (const HostClass *c = this; c; c = c->m_parent.get()) {
        auto it = c->m_getters.constFind(name);
        if (it != c->m_getters.constEnd())
            return &*it;
    }
    return nullptr;
}

const HostClass::Setter *HostClass::findSetter(const QString &name) const
{
    for (const HostClass *c = this; c; c = c->m_parent.get()) {
        auto it = c->m_setters.constFind(name);
        if (it != c->m_setters.constEnd())
            return &*it;
    }
    return nullptr;
}

const HostClass::Method *HostClass::findMethod(const QString &name) const
{
    for (const HostClass *c = this; c; c = c->m_parent.get()) {
        auto it = c->m_methods.constFind(name);
        if (it != c->m_methods.constEnd())
            return &*it;
    }
    return nullptr;
}

const HostClass::Unknown *HostClass::findUnknown() const
{
    // The nearest class in the chain that has an unknown handler supplies it.
    for (const HostClass *c = this; c; c = c->m_parent.get())
        if (c->m_unknown)
            return &c->m_unknown;
    return nullptr;
}

bool HostClass::hasMember(const QString &name) const
{
    const QString n = up(name);
    return findGetter(n) || findMethod(n);
}

HostObject::HostObject(HostClassPtr cls) : m_class(std::move(cls)) {}

QString HostObject::className() const { return m_class->name(); }

bool HostObject::hasMember(const QString &name) const { return m_class->hasMember(name); }

bool HostObject::send(Runtime &rt, const QString &name, Args &args, Value &result)
{
    // Host objects try methods, getters, setters, CLASSNAME and then the unknown handler;
    // ISDERIVEDFROM and __SUPER are not answered here.
    if (const HostClass::Method *m = m_class->findMethod(name)) {
        result = (*m)(rt, *this, args);
        return true;
    }
    if (const HostClass::Getter *g = m_class->findGetter(name)) {
        result = (*g)(rt, *this);
        return true;
    }
    if (name.startsWith(QLatin1Char('_'))) {
        if (const HostClass::Setter *s = m_class->findSetter(name.mid(1))) {
            (*s)(rt, *this, args[0]);
            result = args[0];
            return true;
        }
    }
    if (name == QLatin1String("CLASSNAME")) {
        result = m_class->name();
        return true;
    }
    // The handler decides both the result and whether the message counts as handled.
    if (const HostClass::Unknown *u = m_class->findUnknown())
        return (*u)(rt, *this, name, args, result);
    return false;
}

} // namespace vscript
