#pragma once
// Objects of the script language: classes built at run time (data with
// initial values, methods as code blocks or C++ functions, inheritance) and
// host objects (C++ objects exposed to scripts with properties and methods).

#include "platform/script/ScriptValue.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace vscript {

class Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object();
    virtual QString className() const = 0;
    // Handles the message `name` (upper case). An assignment o:x := v arrives
    // as "_X" with one argument. Returns false when the object has no such
    // member; the runtime then raises the "no such method" error.
    virtual bool send(Runtime &rt, const QString &name, Args &args, Value &result) = 0;
    virtual bool hasMember(const QString &name) const;
};

class ScriptClass;
using ClassPtr = std::shared_ptr<ScriptClass>;

// A method implemented in C++; self is the receiving object.
using NativeMethod = std::function<Value(Runtime &rt, const ObjectPtr &self, Args &args)>;

// A class built at run time. Declaring it again (same name) reopens it:
// adding a method of an existing name replaces it.
class ScriptClass : public std::enable_shared_from_this<ScriptClass>
{
public:
    static ClassPtr make(const QString &name, ClassPtr parent = {});

    QString name() const { return m_name; }          // upper case
    ClassPtr parent() const { return m_parent; }

    // Adds a data member with its initial value. For a member the class
    // already has (its own or inherited) only the initial value changes.
    void addData(const QString &name, const Value &init = {});
    // A method as a code block: it receives the object as its first
    // parameter, then the message's arguments.
    void addMethod(const QString &name, BlockPtr block);
    void addMethod(const QString &name, NativeMethod fn);
    bool removeMethod(const QString &name);
    bool hasMember(const QString &name) const;       // own or inherited
    bool hasData(const QString &name) const;
    bool isDerivedFrom(const QString &name) const;   // itself or an ancestor
    QStringList dataNames() const;                   // inherited first

    // A new instance: every data member holds its initial value (an array
    // or hash value is copied, so instances never share it).
    ObjectPtr newInstance();

    struct Method
    {
        BlockPtr block;
        NativeMethod native;
        ScriptClass *owner = nullptr;
    };
    // Searches this class, then its ancestors.
    const Method *findMethod(const QString &name) const;
    const Value *findInit(const QString &name) const;

private:
    explicit ScriptClass(const QString &name, ClassPtr parent);
    QString m_name;
    ClassPtr m_parent;
    QStringList m_dataOrder;
    QHash<QString, Value> m_init;
    QHash<QString, Method> m_methods;
};

// An instance of a ScriptClass. Messages: a method of the class chain, a
// data member (read, or "_NAME" to assign), CLASSNAME, ISDERIVEDFROM(c) and
// __SUPER (the same object seen through the parent class of the method now
// running, for Super:).
class ClassInstance : public Object, public GcTracked
{
public:
    explicit ClassInstance(ClassPtr cls);
    long gcUseCount() const override { return weak_from_this().use_count(); }
    void gcVisit(const std::function<void(const Value &)> &f) const override;
    std::shared_ptr<void> gcLock() override { return weak_from_this().lock(); }
    void gcClear() override;
    QString className() const override;
    bool send(Runtime &rt, const QString &name, Args &args, Value &result) override;
    bool hasMember(const QString &name) const override;

    const ClassPtr &scriptClass() const { return m_class; }
    Value data(const QString &name) const;
    bool setData(const QString &name, const Value &v);   // false: no such member
    // Sends starting the method search at `from` (used by Super:).
    bool sendFrom(Runtime &rt, ScriptClass *from, const QString &name, Args &args, Value &result);

private:
    ClassPtr m_class;
    QHash<QString, Value> m_data;
};

class HostObject;

// The description of a kind of host object: its properties and methods.
// Methods receive the arguments with their references, so a method can set
// a variable the script passed as @var.
class HostClass
{
public:
    using Getter = std::function<Value(Runtime &rt, HostObject &self)>;
    using Setter = std::function<void(Runtime &rt, HostObject &self, const Value &v)>;
    using Method = std::function<Value(Runtime &rt, HostObject &self, Args &args)>;
    // Called for a message the class does not know; return true when handled.
    using Unknown = std::function<bool(Runtime &rt, HostObject &self, const QString &name, Args &args, Value &result)>;

    explicit HostClass(const QString &name, std::shared_ptr<const HostClass> parent = {});
    HostClass &property(const QString &name, Getter get, Setter set = {});
    HostClass &method(const QString &name, Method fn);
    HostClass &unknown(Unknown fn);

    QString name() const { return m_name; }
    bool hasMember(const QString &name) const;
    const Getter *findGetter(const QString &name) const;
    const Setter *findSetter(const QString &name) const;
    const Method *findMethod(const QString &name) const;
    const Unknown *findUnknown() const;

private:
    QString m_name;
    std::shared_ptr<const HostClass> m_parent;
    QHash<QString, Getter> m_getters;
    QHash<QString, Setter> m_setters;
    QHash<QString, Method> m_methods;
    Unknown m_unknown;
};
using HostClassPtr = std::shared_ptr<const HostClass>;

class HostObject : public Object
{
public:
    explicit HostObject(HostClassPtr cls);
    QString className() const override;
    bool send(Runtime &rt, const QString &name, Args &args, Value &result) override;
    bool hasMember(const QString &name) const override;
    const HostClassPtr &hostClass() const { return m_class; }

private:
    HostClassPtr m_class;
};

// A host object that carries a C++ value (an object, a pointer, a
// shared_ptr): methods reach it with static_cast<HostObjectOf<T>&>(self).value.
// Prefer a shared_ptr (or a pointer that outlives every run): a script may
// keep the object in a public variable after the call that received it.
template <class T>
class HostObjectOf : public HostObject
{
public:
    HostObjectOf(HostClassPtr cls, T v) : HostObject(std::move(cls)), value(std::move(v)) {}
    T value;
};

template <class T>
ObjectPtr makeHostObject(HostClassPtr cls, T v)
{
    return std::make_shared<HostObjectOf<T>>(std::move(cls), std::move(v));
}

} // namespace vscript
