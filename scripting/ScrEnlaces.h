#pragma once
// What the binding files share: turning the program's values into script
// values and back, the dataset scripts walk, the member binders of the
// document classes, and the classes one file makes and another hands out.
// Each binding file registers its own area; this header is only for them.

#include "platform/script/ScriptRuntime.h"
#include "platform/script/ScriptValue.h"
#include "services/TCiHash.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class TContaServicios;
namespace vsql {
class AbstractDataset;
}

namespace scrhost {

using vscript::Args;
using vscript::HostClass;
using vscript::HostClassPtr;
using vscript::HostObject;
using vscript::Runtime;
using vscript::Value;

// ---- conversions
Value hashOf(const TCiHash& h);
Value recordOf(const std::optional<TCiHash>& r);
Value rowsOf(const QList<QVariantList>& a);
Value listOf(const QStringList& a);
QStringList stringsOf(const Value& v);
QVariantList variantsOf(const Value& v);
QString textOf(Runtime& rt, const Args& a, int i, const QString& def = QString());
inline QDate dateOf(const Args& a, int i) { return a[i].isDate() ? a[i].toDate() : QDate(); }
inline Value dateValue(const QDate& d) { return d.isValid() ? Value(d) : Value::emptyDate(); }
inline Value num2(double n) { return Value::number(n, 2); }
// The services object, or a script error when none is open.
TContaServicios& srv(Runtime& rt);

// ---- datasets
struct TCursor
{
    std::shared_ptr<vsql::AbstractDataset> ds;
    int nRow = 0;   // 0-based; == rowCount() at the end
};
HostClassPtr datasetClass();
Value datasetOf(std::shared_ptr<vsql::AbstractDataset> ds);
// The dataset of a script value made by datasetOf, nullptr for any other.
std::shared_ptr<vsql::AbstractDataset> dsDe(const Value& v);

// Writers of the books refuse a read-only user as the pages refuse them:
// SOLOLECTURA tells the user and the call answers false, nothing written.
void soloLecturaEscritores(HostClass& k, std::initializer_list<const char*> aNombres);

// ---- member binders
template <class T>
using HostOf = vscript::HostObjectOf<std::shared_ptr<T>>;

template <class T>
T& objOf(HostObject& o)
{
    return *static_cast<HostOf<T>&>(o).value;
}

template <class T>
void bindText(HostClass& k, const QString& name, QString T::*m)
{
    k.property(name, [m](Runtime&, HostObject& o) -> Value { return objOf<T>(o).*m; },
               [m](Runtime&, HostObject& o, const Value& v) { objOf<T>(o).*m = v.toString(); });
}
template <class T>
void bindNum(HostClass& k, const QString& name, double T::*m)
{
    k.property(name, [m](Runtime&, HostObject& o) -> Value { return Value::number(objOf<T>(o).*m, 2); },
               [m](Runtime&, HostObject& o, const Value& v) { objOf<T>(o).*m = v.toNumber(); });
}
template <class T, class I>
void bindInt(HostClass& k, const QString& name, I T::*m)
{
    k.property(name, [m](Runtime&, HostObject& o) -> Value { return Value(qint64(objOf<T>(o).*m)); },
               [m](Runtime&, HostObject& o, const Value& v) { objOf<T>(o).*m = I(v.toInt()); });
}
template <class T>
void bindBool(HostClass& k, const QString& name, bool T::*m)
{
    k.property(name, [m](Runtime&, HostObject& o) -> Value { return objOf<T>(o).*m; },
               [m](Runtime&, HostObject& o, const Value& v) { objOf<T>(o).*m = v.toBool(); });
}
template <class T>
void bindDate(HostClass& k, const QString& name, QDate T::*m)
{
    k.property(name, [m](Runtime&, HostObject& o) -> Value { return dateValue(objOf<T>(o).*m); },
               [m](Runtime&, HostObject& o, const Value& v) { objOf<T>(o).*m = v.isDate() ? v.toDate() : QDate(); });
}
template <class T>
void bindList(HostClass& k, const QString& name, QStringList T::*m)
{
    k.property(name, [m](Runtime&, HostObject& o) -> Value { return listOf(objOf<T>(o).*m); },
               [m](Runtime&, HostObject& o, const Value& v) { objOf<T>(o).*m = stringsOf(v); });
}

// ---- the classes of the books (ScrDocumentos.cpp, ScrCartera.cpp, ScrServicios.cpp)
HostClassPtr asientoClass();
HostClassPtr facturaClass();
Value nuevoAsiento(qint64 nAsiento = 0);
Value nuevaFactura(qint64 nAsiento = 0, bool lSilencioso = false);
HostClassPtr efectoOperClass();
HostClassPtr efectoClass();
HostClassPtr remesaClass();
HostClassPtr serviciosClass();

// A wrong argument given to cOper: the process stops with cTexto.
vscript::Value raiseArg(vscript::Runtime& rt, const QString& cOper, const QString& cTexto);

// ---- registration by area
void reg(Runtime& rt, const char* name, vscript::NativeFunction fn);
// A function of the later areas: registered, and listed in the processes'
// help with its arguments and the type of its result (ScrFuncionesAreas).
void regF(Runtime& rt, const char* name, const char* cParams, char cTipo, vscript::NativeFunction fn);
// A class processes build by name, for the same help.
void regClase(const char* cNombre, const char* cCrear, const char* cDescripcion);

}  // namespace scrhost

// The areas' registrations, called once by ScrRegisterProgramFunctions.
void ScrRegistraComunes(vscript::Runtime& rt);
void ScrRegistraCorreo(vscript::Runtime& rt);
// The engine, the portfolio classes by name and the error functions (ScrMotor.cpp).
void ScrRegistraMotor(vscript::Runtime& rt);
