/*
 * Builds error objects, formats their one-line text, and exposes them to scripts through a private
 * object that reads and assigns each member by its upper-case name. toValue wraps the shared
 * ErrorObject in that object, so an "_NAME" assignment from a script changes the same error that
 * C++ code holds. fromValue recovers that error from a value, following references first.
 */
#include "platform/script/ScriptError.h"

#include "platform/script/ScriptClass.h"
#include "platform/script/ScriptRuntime.h"

namespace vscript {

namespace {

// The error object as scripts see it: members read and assigned by name.
class ErrorValueObject : public Object
{
public:
    explicit ErrorValueObject(ErrorPtr e) : error(std::move(e)) {}
    QString className() const override { return QStringLiteral("ERROR"); }

    bool hasMember(const QString &name) const override
    {
        static const QStringList members = {
            QStringLiteral("GENCODE"), QStringLiteral("SUBSYSTEM"), QStringLiteral("SUBCODE"),
            QStringLiteral("SEVERITY"), QStringLiteral("OSCODE"), QStringLiteral("DESCRIPTION"),
            QStringLiteral("OPERATION"), QStringLiteral("FILENAME"), QStringLiteral("ARGS"),
            QStringLiteral("CANRETRY"), QStringLiteral("CANDEFAULT"), QStringLiteral("CANSUBSTITUTE"),
            QStringLiteral("TRIES"), QStringLiteral("CARGO")};
        return members.contains(name);
    }

    bool send(Runtime &, const QString &name, Args &args, Value &result) override
    {
        ErrorObject &e = *error;
        // A leading underscore marks an assignment: "_TRIES" sets TRIES, then the same branch
        // reads it back, so o:Tries := v yields the stored value.
        const bool assign = name.startsWith(QLatin1Char('_'));
        const QString member = assign ? name.mid(1) : name;
        const Value &v = args[0];
        if (member == QLatin1String("GENCODE")) {
            // Numeric members are stored as int, so an assigned value is cut to an int before it
            // is read back.
            if (assign) e.genCode = int(v.toInt());
            result = e.genCode;
        } else if (member == QLatin1String("SUBSYSTEM")) {
            if (assign) e.subSystem = v.toString();
            result = e.subSystem;
        } else if (member == QLatin1String("SUBCODE")) {
            if (assign) e.subCode = int(v.toInt());
            result = e.subCode;
        } else if (member == QLatin1String("SEVERITY")) {
            if (assign) e.severity = int(v.toInt());
            result = e.severity;
        } else if (member == QLatin1String("OSCODE")) {
            if (assign) e.osCode = int(v.toInt());
            result = e.osCode;
        } else if (member == QLatin1String("DESCRIPTION")) {
            if (assign) e.description = v.toString();
            result = e.description;
        } else if (member == QLatin1String("OPERATION")) {
            if (assign) e.operation = v.toString();
            result = e.operation;
        } else if (member == QLatin1String("FILENAME")) {
            if (assign) e.fileName = v.toString();
            result = e.fileName;
        } else if (member == QLatin1String("ARGS")) {
            // Assigning a non-array clears the list and marks it as absent, so ARGS then reads as
            // an empty Value. An empty array keeps hasArgs true and reads back as an empty array.
            if (assign) {
                e.args.clear();
                e.hasArgs = v.isArray();
                if (const Array *a = v.array())
                    for (const Value &x : a->items)
                        e.args.append(x);
            }
            if (!e.hasArgs) {
                result = Value();
            } else {
                // Each read builds a fresh array from e.args, so resizing the returned array
                // leaves the stored list unchanged.
                result = Value::newArray(std::vector<Value>(e.args.begin(), e.args.end()));
            }
        } else if (member == QLatin1String("CANRETRY")) {
            if (assign) e.canRetry = v.toBool();
            result = e.canRetry;
        } else if (member == QLatin1String("CANDEFAULT")) {
            if (assign) e.canDefault = v.toBool();
            result = e.canDefault;
        } else if (member == QLatin1String("CANSUBSTITUTE")) {
            if (assign) e.canSubstitute = v.toBool();
            result = e.canSubstitute;
        } else if (member == QLatin1String("TRIES")) {
            if (assign) e.tries = int(v.toInt());
            result = e.tries;
        } else if (member == QLatin1String("CARGO")) {
            if (assign) e.cargo = v;
            result = e.cargo;
        } else if (member == QLatin1String("CLASSNAME")) {
            result = className();
        } else {
            return false;
        }
        return true;
    }

    ErrorPtr error;
};

} // namespace

ErrorPtr ErrorObject::make(int genCode, const QString &subSystem, int subCode, const QString &description,
                           const QString &operation, const QList<Value> &args, bool withArgs)
{
    auto e = std::make_shared<ErrorObject>();
    e->genCode = genCode;
    e->subSystem = subSystem;
    e->subCode = subCode;
    e->description = description;
    e->operation = operation;
    e->args = args;
    // An empty list counts as present only when withArgs is set; otherwise ARGS reads as an empty
    // Value.
    e->hasArgs = withArgs || !args.isEmpty();
    return e;
}

QString ErrorObject::text() const
{
    QString s = severity > 1 ? QStringLiteral("Error ") : QStringLiteral("Aviso ");
    s += subSystem.isEmpty() ? QStringLiteral("???") : subSystem;
    s += subCode ? QLatin1Char('/') + QString::number(subCode) : QStringLiteral("/???");
    if (!description.isEmpty())
        s += QStringLiteral("  ") + description;
    if (!fileName.isEmpty())
        s += QStringLiteral(": ") + fileName;
    else if (!operation.isEmpty())
        s += QStringLiteral(": ") + operation;
    return s;
}

Value ErrorObject::toValue(const ErrorPtr &self) const
{
    // Wraps self rather than this, so callers pass the pointer that owns this object and the
    // script value shares it.
    return Value(ObjectPtr(std::make_shared<ErrorValueObject>(self)));
}

ErrorPtr ErrorObject::fromValue(const Value &v)
{
    // deref lets a value passed by reference still yield its error; any other value yields null.
    if (auto *o = dynamic_cast<ErrorValueObject *>(v.deref().object()))
        return o->error;
    return nullptr;
}

} // namespace vscript
