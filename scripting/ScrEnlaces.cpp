// The conversions, the dataset class and the read-only guard that every
// binding file uses.

#include "scripting/ScrEnlaces.h"
#include "scripting/ScriptHost.h"

#include "platform/script/ScriptError.h"
#include "platform/sql/Dataset.h"
#include "services/Cuentas.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"

using namespace vscript;

namespace scrhost {

// ------------------------------------------------------------------ conversions

Value hashOf(const TCiHash& h)
{
    // The hash is marked case-insensitive before any key is set, so a script can read a key as
    // cuenta or CUENTA, as the TCiHash it copies allows. Each value is converted with
    // Value::fromVariant.
    Value v = Value::newHash();
    v.hash()->caseInsensitive = true;
    for (const QString& k : h.keys())
        v.hash()->set(Value(k), Value::fromVariant(h.value(k)));
    return v;
}

// An absent record becomes NIL rather than an empty hash, so scripts test it with a nil check.
Value recordOf(const std::optional<TCiHash>& r) { return r ? hashOf(*r) : Value(); }

Value rowsOf(const QList<QVariantList>& a)
{
    // Builds an array of row arrays in the dataset's column order. For example, two rows of three
    // values give {{a,b,c},{d,e,f}}.
    std::vector<Value> v;
    v.reserve(size_t(a.size()));
    for (const QVariantList& r : a) {
        std::vector<Value> row;
        row.reserve(size_t(r.size()));
        for (const QVariant& x : r)
            row.push_back(Value::fromVariant(x));
        v.push_back(Value::newArray(std::move(row)));
    }
    return Value::newArray(std::move(v));
}

Value listOf(const QStringList& a)
{
    std::vector<Value> v;
    v.reserve(size_t(a.size()));
    for (const QString& s : a)
        v.push_back(s);
    return Value::newArray(std::move(v));
}

QStringList stringsOf(const Value& v)
{
    QStringList out;
    // Anything that is not an array after deref gives an empty list. Each item is turned into text
    // with toString.
    if (const Array* a = v.deref().array())
        for (const Value& x : a->items)
            out << x.deref().toString();
    return out;
}

QVariantList variantsOf(const Value& v)
{
    QVariantList out;
    if (const Array* a = v.deref().array())
        for (const Value& x : a->items)
            out << x.deref().toVariant();
    return out;
}

QString textOf(Runtime& rt, const Args& a, int i, const QString& def)
{
    // A missing argument, or a NIL one at position i, gives def. A string is taken as it is, and
    // any other value is shown the way the runtime displays it.
    if (a.count() <= i || a[i].isNil())
        return def;
    return a[i].isString() ? a[i].toString() : rt.displayText(a[i]);
}

TContaServicios& srv(Runtime& rt)
{
    // With no services object open, the call raises a script error instead of returning, so
    // callers can use the reference without checking it.
    if (!OSRV) {
        throw ScriptError(ErrorObject::make(vscript::EG_NOVAR, QStringLiteral("TCONTA"), 1,
                                            QStringLiteral("No hay ninguna empresa abierta"), QStringLiteral("OCONTA")));
    }
    return *OSRV;
}


// ------------------------------------------------------------------ datasets

void soloLecturaEscritores(HostClass& k, std::initializer_list<const char*> aNombres)
{
    // Each name must already be a method of k, so this runs after the class's methods are
    // registered. Names not found are skipped.
    for (const char* c : aNombres) {
        const QString cNombre = QString::fromLatin1(c);
        const HostClass::Method* f = k.findMethod(cNombre);
        if (!f)
            continue;
        // The old method is copied into the wrapper by value, because k.method registers the
        // wrapper under the same name and the wrapper must still reach the original.
        HostClass::Method fn = *f;
        k.method(cNombre, [fn](Runtime& rt, HostObject& o, Args& a) -> Value {
            // A read-only user gets false and the original method is never called.
            if (SOLOLECTURA())
                return false;
            return fn(rt, o, a);
        });
    }
}

HostClassPtr datasetClass()
{
    // The class is built once, on the first call. Every dataset object shares it, and dsDe
    // recognises datasets by comparing against this same pointer.
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TDATASET"));
        using Self = HostObjectOf<TCursor>;
        // The cast holds only for objects made by datasetOf, which carry a TCursor.
        auto cur = [](HostObject& o) -> TCursor& { return static_cast<Self&>(o).value; };
        // A number is a 1-based column, so 1 gives 0. Any other value is looked up as a column
        // name, and FIELDGET treats a negative result as no column.
        auto col = [](const TCursor& c, const Value& v) -> int {
            if (v.isNumber())
                return int(v.toInt()) - 1;
            return c.ds->columnIndex(v.toString());
        };
        k->method(QStringLiteral("RECCOUNT"), [cur](Runtime&, HostObject& o, Args&) -> Value { return cur(o).ds->rowCount(); });
        k->method(QStringLiteral("LASTREC"), [cur](Runtime&, HostObject& o, Args&) -> Value { return cur(o).ds->rowCount(); });
        k->method(QStringLiteral("FCOUNT"), [cur](Runtime&, HostObject& o, Args&) -> Value { return cur(o).ds->columnCount(); });
        // The position is 1-based: row 0 gives 1, and at the end it gives rowCount()+1.
        k->method(QStringLiteral("RECNO"), [cur](Runtime&, HostObject& o, Args&) -> Value { return cur(o).nRow + 1; });
        k->method(QStringLiteral("GOTOP"), [cur](Runtime&, HostObject& o, Args&) -> Value {
            cur(o).nRow = 0;
            return Value();
        });
        k->method(QStringLiteral("GOBOTTOM"), [cur](Runtime&, HostObject& o, Args&) -> Value {
            // On an empty dataset the cursor stays at 0, where EOF is already true because 0 >= 0.
            cur(o).nRow = std::max(0, cur(o).ds->rowCount() - 1);
            return Value();
        });
        k->method(QStringLiteral("GOTO"), [cur](Runtime&, HostObject& o, Args& a) -> Value {
            // The argument is 1-based and clamped to 0..rowCount(), so the end position is
            // reachable. With 5 rows, GOTO(9) gives nRow 5 and EOF is true; GOTO(0) gives 0.
            cur(o).nRow = std::clamp(int(a.integer(0)) - 1, 0, cur(o).ds->rowCount());
            return Value();
        });
        k->method(QStringLiteral("SKIP"), [cur](Runtime&, HostObject& o, Args& a) -> Value {
            TCursor& c = cur(o);
            // Skips 1 row by default; negative counts move back. The same clamp keeps SKIP(-1) at
            // row 0 and stops at the end position.
            c.nRow = std::clamp(c.nRow + int(a.integer(0, 1)), 0, c.ds->rowCount());
            return Value();
        });
        k->method(QStringLiteral("EOF"), [cur](Runtime&, HostObject& o, Args&) -> Value {
            return cur(o).nRow >= cur(o).ds->rowCount();
        });
        k->method(QStringLiteral("BOF"), [cur](Runtime&, HostObject& o, Args&) -> Value { return cur(o).nRow <= 0; });
        k->method(QStringLiteral("FIELDNAME"), [cur](Runtime&, HostObject& o, Args& a) -> Value {
            return cur(o).ds->columnName(int(a.integer(0)) - 1);
        });
        k->method(QStringLiteral("FIELDPOS"), [cur](Runtime&, HostObject& o, Args& a) -> Value {
            return cur(o).ds->columnIndex(a.str(0)) + 1;
        });
        k->method(QStringLiteral("FIELDGET"), [cur, col](Runtime&, HostObject& o, Args& a) -> Value {
            const TCursor& c = cur(o);
            const int n = col(c, a[0]);
            // At the end position there is no current row, so the answer is NIL, as it is for an
            // unknown column.
            if (n < 0 || c.nRow >= c.ds->rowCount())
                return Value();
            return Value::fromVariant(c.ds->value(c.nRow, n));
        });
        // A column by its name: oDs:CUENTA.
        k->unknown([cur](Runtime&, HostObject& o, const QString& name, Args&, Value& result) -> bool {
            const TCursor& c = cur(o);
            const int n = c.ds->columnIndex(name);
            // Returning false leaves the name to the runtime's handling of a missing member.
            if (n < 0)
                return false;
            result = c.nRow < c.ds->rowCount() ? Value::fromVariant(c.ds->value(c.nRow, n)) : Value();
            return true;
        });
        return HostClassPtr(k);
    }();
    return c;
}

Value datasetOf(std::shared_ptr<vsql::AbstractDataset> ds)
{
    if (!ds)
        return Value();
    // A new cursor starts on the first row. A null dataset gives NIL, so a failed query reaches
    // the script as nil.
    return Value(makeHostObject(datasetClass(), TCursor{std::move(ds), 0}));
}

std::shared_ptr<vsql::AbstractDataset> dsDe(const Value& v)
{
    // A value that is not an object, or is an object of another class, gives nullptr.
    auto* o = dynamic_cast<HostObject*>(v.deref().isObject() ? v.deref().object() : nullptr);
    if (!o || o->hostClass() != datasetClass())
        return nullptr;
    return static_cast<HostObjectOf<TCursor>&>(*o).value.ds;
}

void reg(Runtime& rt, const char* name, NativeFunction fn) { rt.registerFunction(QString::fromLatin1(name), std::move(fn)); }

void regF(Runtime& rt, const char* name, const char* cParams, char cTipo, NativeFunction fn)
{
    reg(rt, name, fn);
    // Registers the function and also lists it for the processes' help. fn is copied for the
    // registration and moved into the help entry.
    ScrFuncionesAreas() << TFuncionScript{QString::fromLatin1(name), QString::fromUtf8(cParams), QChar::fromLatin1(cTipo), std::move(fn)};
}

void regClase(const char* cNombre, const char* cCrear, const char* cDescripcion)
{
    ScrClasesScript() << TClaseScript{QString::fromLatin1(cNombre), QString::fromUtf8(cCrear), QString::fromUtf8(cDescripcion), {}};
}

Value raiseArg(Runtime& rt, const QString& cOper, const QString& cTexto)
{
    // Answers with whatever rt.raise returns for an argument error whose operation is cOper and
    // whose description is cTexto.
    return rt.raise(vscript::ErrorObject::make(vscript::EG_ARG, QStringLiteral("TABULON"), 1, cTexto, cOper));
}

}  // namespace scrhost
