#include "scripting/ScriptHost.h"

#include "components/VlmDates.h"
#include "invoices/TFacturaContable.h"
#include "journal/TAsientoContable.h"
#include "masters/Buscadores.h"
#include "masters/TSelectores.h"
#include "platform/sql/Dataset.h"
#include "platform/ui/VlmMsg.h"
#include "portfolio/TEfecto.h"
#include "portfolio/TEfectoOper.h"
#include "portfolio/TRemesa.h"
#include "services/Cuentas.h"
#include "services/TContaServicios.h"
#include "services/TScriptGuard.h"
#include "shell/CommonFunctions.h"
#include "shell/TFrmMainLink.h"
#include "shell/VentanasProceso.h"

#include <QDir>
#include <QFileInfo>

using namespace vscript;

bool ScrRutaPermitida(Runtime& rt, const QString& cFuncion, const QString& cRuta)
{
    // The path as the file system will take it: relative to the current
    // folder, ".." folded, and links of the part that exists resolved, so
    // that neither "../" nor a link leads out.
    auto real = [](const QString& c) {
        QFileInfo oInfo(QDir::cleanPath(QFileInfo(c).absoluteFilePath()));
        QStringList aFalta;
        while (!oInfo.exists() && !oInfo.isRoot() && oInfo.fileName() != QString()) {
            aFalta.prepend(oInfo.fileName());
            oInfo = QFileInfo(oInfo.absolutePath());
        }
        QString cBase = oInfo.exists() ? oInfo.canonicalFilePath() : oInfo.absoluteFilePath();
        for (const QString& p : aFalta)
            cBase += QLatin1Char('/') + p;
        return QDir::cleanPath(cBase);
    };
    if (!cRuta.isEmpty()) {
        const QString cReal = real(cRuta);
        QStringList aRaices{QDir::homePath()};
        if (OSRV)
            aRaices << OSRV->cRootDir() << OSRV->cScriptDir();
        for (const QString& cRaiz : aRaices) {
            const QString r = real(cRaiz);
            if (!r.isEmpty() && (cReal == r || cReal.startsWith(r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/'))))
                return true;
        }
    }
    auto e = ErrorObject::make(vscript::EG_OPEN, QStringLiteral("TABULON"), 2001,
                               QStringLiteral("Ruta no permitida para un proceso (solo la carpeta del usuario, la de datos "
                                              "y la de procesos): ") + cRuta,
                               cFuncion, {}, false);
    rt.raise(e);
    return false;
}

namespace {

// ------------------------------------------------------------------ conversions

Value hashOf(const TCiHash& h)
{
    Value v = Value::newHash();
    v.hash()->caseInsensitive = true;
    for (const QString& k : h.keys())
        v.hash()->set(Value(k), Value::fromVariant(h.value(k)));
    return v;
}

Value recordOf(const std::optional<TCiHash>& r) { return r ? hashOf(*r) : Value(); }

Value rowsOf(const QList<QVariantList>& a)
{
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

QString textOf(Runtime& rt, const Args& a, int i, const QString& def = QString())
{
    if (a.count() <= i || a[i].isNil())
        return def;
    return a[i].isString() ? a[i].toString() : rt.displayText(a[i]);
}

QDate dateOf(const Args& a, int i) { return a[i].isDate() ? a[i].toDate() : QDate(); }

TContaServicios& srv(Runtime& rt)
{
    if (!OSRV) {
        throw ScriptError(ErrorObject::make(vscript::EG_NOVAR, QStringLiteral("TCONTA"), 1,
                                            QStringLiteral("No hay ninguna empresa abierta"), QStringLiteral("OCONTA")));
    }
    return *OSRV;
}

// ------------------------------------------------------------------ datasets

struct TCursor
{
    std::shared_ptr<vsql::AbstractDataset> ds;
    int nRow = 0;   // 0-based; == rowCount() at the end
};

// Writers of the books refuse a read-only user as the pages refuse them:
// SOLOLECTURA tells the user and the call answers false, nothing written.
void soloLecturaEscritores(HostClass& k, std::initializer_list<const char*> aNombres)
{
    for (const char* c : aNombres) {
        const QString cNombre = QString::fromLatin1(c);
        const HostClass::Method* f = k.findMethod(cNombre);
        if (!f)
            continue;
        HostClass::Method fn = *f;
        k.method(cNombre, [fn](Runtime& rt, HostObject& o, Args& a) -> Value {
            if (SOLOLECTURA())
                return false;
            return fn(rt, o, a);
        });
    }
}

HostClassPtr datasetClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TDATASET"));
        using Self = HostObjectOf<TCursor>;
        auto cur = [](HostObject& o) -> TCursor& { return static_cast<Self&>(o).value; };
        auto col = [](const TCursor& c, const Value& v) -> int {
            if (v.isNumber())
                return int(v.toInt()) - 1;
            return c.ds->columnIndex(v.toString());
        };
        k->method(QStringLiteral("RECCOUNT"), [cur](Runtime&, HostObject& o, Args&) -> Value { return cur(o).ds->rowCount(); });
        k->method(QStringLiteral("LASTREC"), [cur](Runtime&, HostObject& o, Args&) -> Value { return cur(o).ds->rowCount(); });
        k->method(QStringLiteral("FCOUNT"), [cur](Runtime&, HostObject& o, Args&) -> Value { return cur(o).ds->columnCount(); });
        k->method(QStringLiteral("RECNO"), [cur](Runtime&, HostObject& o, Args&) -> Value { return cur(o).nRow + 1; });
        k->method(QStringLiteral("GOTOP"), [cur](Runtime&, HostObject& o, Args&) -> Value {
            cur(o).nRow = 0;
            return Value();
        });
        k->method(QStringLiteral("GOBOTTOM"), [cur](Runtime&, HostObject& o, Args&) -> Value {
            cur(o).nRow = std::max(0, cur(o).ds->rowCount() - 1);
            return Value();
        });
        k->method(QStringLiteral("GOTO"), [cur](Runtime&, HostObject& o, Args& a) -> Value {
            cur(o).nRow = std::clamp(int(a.integer(0)) - 1, 0, cur(o).ds->rowCount());
            return Value();
        });
        k->method(QStringLiteral("SKIP"), [cur](Runtime&, HostObject& o, Args& a) -> Value {
            TCursor& c = cur(o);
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
            if (n < 0 || c.nRow >= c.ds->rowCount())
                return Value();
            return Value::fromVariant(c.ds->value(c.nRow, n));
        });
        // A column by its name: oDs:CUENTA.
        k->unknown([cur](Runtime&, HostObject& o, const QString& name, Args&, Value& result) -> bool {
            const TCursor& c = cur(o);
            const int n = c.ds->columnIndex(name);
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
    return Value(makeHostObject(datasetClass(), TCursor{std::move(ds), 0}));
}

// ------------------------------------------------------------------ member binders

template <class T>
using HostOf = HostObjectOf<std::shared_ptr<T>>;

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
    k.property(name, [m](Runtime&, HostObject& o) -> Value {
        const QDate d = objOf<T>(o).*m;
        return d.isValid() ? Value(d) : Value::emptyDate();
    }, [m](Runtime&, HostObject& o, const Value& v) { objOf<T>(o).*m = v.isDate() ? v.toDate() : QDate(); });
}
template <class T>
void bindList(HostClass& k, const QString& name, QStringList T::*m)
{
    k.property(name, [m](Runtime&, HostObject& o) -> Value { return listOf(objOf<T>(o).*m); },
               [m](Runtime&, HostObject& o, const Value& v) { objOf<T>(o).*m = stringsOf(v); });
}

// ------------------------------------------------------------------ journal entries

HostClassPtr asientoClass()
{
    static HostClassPtr c = [] {
        using A = TAsientoContable;
        auto k = std::make_shared<HostClass>(QStringLiteral("TASIENTOCONTABLE"));
        bindText<A>(*k, QStringLiteral("CDIARIO"), &A::cDiario);
        bindDate<A>(*k, QStringLiteral("DFECHA"), &A::dFecha);
        bindInt<A>(*k, QStringLiteral("NASIENTO"), &A::nAsiento);
        bindText<A>(*k, QStringLiteral("CERROR"), &A::cError);
        bindBool<A>(*k, QStringLiteral("LERROR"), &A::lError);
        bindBool<A>(*k, QStringLiteral("LCHECKRETEN"), &A::lCheckReten);
        bindBool<A>(*k, QStringLiteral("LREADONLY"), &A::lReadOnly);
        bindList<A>(*k, QStringLiteral("AETIQUET"), &A::aEtiquet);
        k->method(QStringLiteral("NEW"), [](Runtime&, HostObject& o, Args& a) -> Value {
            A& x = objOf<A>(o);
            x.Init();
            if (a[0].isNumber() && a.integer(0) != 0)
                x.CargaAsiento(a.integer(0));
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("INIT"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<A>(o).Init();
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("NUEVOASIENTO"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<A>(o).Init();
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("CARGAASIENTO"), [](Runtime&, HostObject& o, Args& a) -> Value {
            objOf<A>(o).CargaAsiento(a.integer(0));
            return !objOf<A>(o).lError;
        });
        k->method(QStringLiteral("ADDAPUNTE"), [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<A>(o).AddApunte(FORMATCUENTA(a.str(0)), a.str(1), a.str(2).trimmed().toUpper(), a.num(3)) + 1;
        });
        k->method(QStringLiteral("NUMLINEAS"), [](Runtime&, HostObject& o, Args&) -> Value { return objOf<A>(o).NumLineas(); });
        k->method(QStringLiteral("BORRAAPUNTES"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<A>(o).BorraApuntes();
            return Value();
        });
        // Line n (from 1) as a hash of its fields.
        k->method(QStringLiteral("APUNTE"), [](Runtime&, HostObject& o, Args& a) -> Value {
            A& x = objOf<A>(o);
            const int n = int(a.integer(0)) - 1;
            if (n < 0 || n >= x.NumLineas())
                return Value();
            const A::TApunte p = x.Apunte(n);
            Value h = Value::newHash();
            h.hash()->caseInsensitive = true;
            h.hash()->set(QStringLiteral("CUENTA"), p.cCuenta);
            h.hash()->set(QStringLiteral("DESCRIP"), p.cDescrip);
            h.hash()->set(QStringLiteral("TIPO"), p.cTipo);
            h.hash()->set(QStringLiteral("IMPORTE"), Value::number(p.nImporte, 2));
            h.hash()->set(QStringLiteral("ID"), Value(p.nId));
            h.hash()->set(QStringLiteral("NOMBRE"), p.cNombre);
            h.hash()->set(QStringLiteral("TERCEROID"), Value(p.nTerceroID));
            return h;
        });
        k->method(QStringLiteral("GETDATASET"), [](Runtime&, HostObject& o, Args&) -> Value {
            return datasetOf(objOf<A>(o).GetDataset());
        });
        k->method(QStringLiteral("ACTUALIZACUENTAS"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<A>(o).ActualizaCuentas();
            return Value();
        });
        // ValidaAsiento( @cMsg ): the messages also go to the variable.
        k->method(QStringLiteral("VALIDAASIENTO"), [](Runtime&, HostObject& o, Args& a) -> Value {
            QString cMsg;
            const bool lOk = objOf<A>(o).ValidaAsiento(&cMsg);
            a.set(0, cMsg);
            return lOk;
        });
        k->method(QStringLiteral("GRABAASIENTO"), [](Runtime&, HostObject& o, Args&) -> Value {
            return objOf<A>(o).GrabaAsiento(true);
        });
        k->method(QStringLiteral("GRABAETIQUETAS"), [](Runtime&, HostObject& o, Args&) -> Value {
            return objOf<A>(o).GrabaEtiquetas(true);
        });
        // Puntea( @cCuenta, nImporte, cTipo, dHasta, @cMsg, lAsistido )
        k->method(QStringLiteral("PUNTEA"), [](Runtime&, HostObject& o, Args& a) -> Value {
            QString cCuenta = a.str(0);
            QString cMsg;
            const bool lOk = objOf<A>(o).Puntea(cCuenta, a.num(1), a.str(2), dateOf(a, 3), cMsg, a.logical(5));
            a.set(0, cCuenta);
            a.set(4, cMsg);
            return lOk;
        });
        soloLecturaEscritores(*k, {"GRABAASIENTO", "GRABAETIQUETAS"});
        return HostClassPtr(k);
    }();
    return c;
}

Value nuevoAsiento(qint64 nAsiento = 0)
{
    auto p = std::make_shared<TAsientoContable>();
    if (nAsiento)
        p->CargaAsiento(nAsiento);
    return Value(makeHostObject(asientoClass(), p));
}

// ------------------------------------------------------------------ invoices

HostClassPtr facturaClass()
{
    static HostClassPtr c = [] {
        using F = TFacturaContable;
        auto k = std::make_shared<HostClass>(QStringLiteral("TFACTURACONTABLE"));
        bindInt<F>(*k, QStringLiteral("NASIENTO"), &F::nAsiento);
        bindText<F>(*k, QStringLiteral("CTIPO"), &F::cTipo);
        bindDate<F>(*k, QStringLiteral("DFECHA"), &F::dFecha);
        bindDate<F>(*k, QStringLiteral("DFECHAOP"), &F::dFechaOp);
        bindText<F>(*k, QStringLiteral("CDOCUM"), &F::cDocum);
        bindText<F>(*k, QStringLiteral("CABONO"), &F::cAbono);
        bindInt<F>(*k, QStringLiteral("NSUJETO"), &F::nSujeto);
        bindText<F>(*k, QStringLiteral("CCTASUJETO"), &F::cCtaSujeto);
        bindText<F>(*k, QStringLiteral("CCONCEPTO"), &F::cConcepto);
        bindInt<F>(*k, QStringLiteral("NCODIVA1"), &F::nCodIva1);
        bindInt<F>(*k, QStringLiteral("NCODIVA2"), &F::nCodIva2);
        bindInt<F>(*k, QStringLiteral("NCODIVA3"), &F::nCodIva3);
        bindNum<F>(*k, QStringLiteral("NBASE1"), &F::nBase1);
        bindNum<F>(*k, QStringLiteral("NBASE2"), &F::nBase2);
        bindNum<F>(*k, QStringLiteral("NBASE3"), &F::nBase3);
        bindNum<F>(*k, QStringLiteral("NIVA1"), &F::nIva1);
        bindNum<F>(*k, QStringLiteral("NIVA2"), &F::nIva2);
        bindNum<F>(*k, QStringLiteral("NIVA3"), &F::nIva3);
        bindNum<F>(*k, QStringLiteral("NREC1"), &F::nRec1);
        bindNum<F>(*k, QStringLiteral("NREC2"), &F::nRec2);
        bindNum<F>(*k, QStringLiteral("NREC3"), &F::nRec3);
        bindText<F>(*k, QStringLiteral("CTRASCTA1"), &F::cTrasCta1);
        bindText<F>(*k, QStringLiteral("CTRASCTA2"), &F::cTrasCta2);
        bindText<F>(*k, QStringLiteral("CTRASCTA3"), &F::cTrasCta3);
        bindNum<F>(*k, QStringLiteral("NTRASIMP1"), &F::nTrasImp1);
        bindNum<F>(*k, QStringLiteral("NTRASIMP2"), &F::nTrasImp2);
        bindNum<F>(*k, QStringLiteral("NTRASIMP3"), &F::nTrasImp3);
        bindInt<F>(*k, QStringLiteral("NFPAGOID"), &F::nFPagoID);
        bindNum<F>(*k, QStringLiteral("NCONTADO"), &F::nContado);
        bindNum<F>(*k, QStringLiteral("NPAGO1"), &F::nPago1);
        bindNum<F>(*k, QStringLiteral("NPAGO2"), &F::nPago2);
        bindNum<F>(*k, QStringLiteral("NPAGO3"), &F::nPago3);
        bindDate<F>(*k, QStringLiteral("DVTO1"), &F::dVto1);
        bindDate<F>(*k, QStringLiteral("DVTO2"), &F::dVto2);
        bindDate<F>(*k, QStringLiteral("DVTO3"), &F::dVto3);
        bindBool<F>(*k, QStringLiteral("LPAGODIRECT"), &F::lPagoDirect);
        bindText<F>(*k, QStringLiteral("CPAGODIRECT"), &F::cPagoDirect);
        bindNum<F>(*k, QStringLiteral("NRETPOR"), &F::nRetPor);
        bindNum<F>(*k, QStringLiteral("NRETBASE"), &F::nRetBase);
        bindNum<F>(*k, QStringLiteral("NRETCUOTA"), &F::nRetCuota);
        bindInt<F>(*k, QStringLiteral("NTIQINI"), &F::nTiqIni);
        bindInt<F>(*k, QStringLiteral("NTIQFIN"), &F::nTiqFin);
        bindText<F>(*k, QStringLiteral("CCLAVEFAC"), &F::cClaveFac);
        bindText<F>(*k, QStringLiteral("CCLAVEREG"), &F::cClaveReg);
        bindBool<F>(*k, QStringLiteral("LCRITERCAJA"), &F::lCriterCaja);
        bindBool<F>(*k, QStringLiteral("LSINASIENTO"), &F::lSinAsiento);
        bindList<F>(*k, QStringLiteral("AETIQUET"), &F::aEtiquet);
        bindBool<F>(*k, QStringLiteral("LREADONLY"), &F::lReadOnly);
        bindBool<F>(*k, QStringLiteral("LERROR"), &F::lError);
        bindText<F>(*k, QStringLiteral("CERROR"), &F::cError);
        k->method(QStringLiteral("NEW"), [](Runtime&, HostObject& o, Args& a) -> Value {
            F& x = objOf<F>(o);
            x.Init();
            if (a[0].isNumber() && a.integer(0) != 0)
                x.CargaFactura(a.integer(0), a.logical(1));
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("INIT"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<F>(o).Init();
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("NUEVAFACTURA"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<F>(o).Init();
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("CARGAFACTURA"), [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<F>(o).CargaFactura(a.integer(0), a.logical(1));
        });
        k->method(QStringLiteral("VALIDAFACTURA"), [](Runtime&, HostObject& o, Args& a) -> Value {
            QString cMsg;
            const bool lOk = objOf<F>(o).ValidaFactura(cMsg);
            a.set(0, cMsg);
            return lOk;
        });
        k->method(QStringLiteral("GRABARFACTURA"), [](Runtime&, HostObject& o, Args&) -> Value {
            return objOf<F>(o).GrabarFactura(true);
        });
        k->method(QStringLiteral("GRABAETIQUETAS"), [](Runtime&, HostObject& o, Args&) -> Value {
            return objOf<F>(o).GrabaEtiquetas(true);
        });
        k->method(QStringLiteral("CALCULAIVA"), [](Runtime&, HostObject& o, Args& a) -> Value {
            objOf<F>(o).CalculaIva(a.logical(0, true), a.logical(1), a.str(2, QStringLiteral("ES")));
            return Value();
        });
        k->method(QStringLiteral("TOTAL"), [](Runtime&, HostObject& o, Args&) -> Value {
            return Value::number(double(objOf<F>(o).TotalCentimos()) / 100.0, 2);
        });
        soloLecturaEscritores(*k, {"GRABARFACTURA", "GRABAETIQUETAS"});
        return HostClassPtr(k);
    }();
    return c;
}

Value nuevaFactura(qint64 nAsiento = 0, bool lSilencioso = false)
{
    auto p = std::make_shared<TFacturaContable>(nAsiento, lSilencioso);
    return Value(makeHostObject(facturaClass(), p));
}

// ------------------------------------------------------------------ bills and remittances

// The closing, error test and error box every portfolio object offers a script.
template <class T>
void bindCierreYError(HostClass& k)
{
    k.method(QStringLiteral("END"), [](Runtime&, HostObject& o, Args&) -> Value {
        objOf<T>(o).End();
        return Value();
    });
    k.method(QStringLiteral("ISERROR"), [](Runtime&, HostObject& o, Args&) -> Value { return objOf<T>(o).IsError(); });
    k.method(QStringLiteral("SHOWERROR"), [](Runtime&, HostObject& o, Args& a) -> Value {
        objOf<T>(o).ShowError(a.str(0));
        return Value();
    });
}

HostClassPtr efectoOperClass()
{
    static HostClassPtr c = [] {
        using E = TEfectoOper;
        auto k = std::make_shared<HostClass>(QStringLiteral("TEFECTOOPER"));
        auto prop = [&](const char* name, std::function<Value(E&)> get, std::function<void(E&, const Value&)> set) {
            k->property(QString::fromLatin1(name), [get](Runtime&, HostObject& o) -> Value { return get(objOf<E>(o)); },
                        [set](Runtime&, HostObject& o, const Value& v) { set(objOf<E>(o), v); });
        };
        prop("NTIPO", [](E& e) { return Value(qint64(e.nTipo())); }, [](E& e, const Value& v) { e.SetTipo(int(v.toInt())); });
        prop("NAPUNTE", [](E& e) { return Value(e.nApunte()); }, [](E& e, const Value& v) { e.SetApunte(v.toInt()); });
        prop("NESTADONEW", [](E& e) { return Value(qint64(e.nEstadoNew())); }, [](E& e, const Value& v) { e.SetEstadoNew(int(v.toInt())); });
        prop("NESTADOOLD", [](E& e) { return Value(qint64(e.nEstadoOld())); }, [](E& e, const Value& v) { e.SetEstadoOld(int(v.toInt())); });
        prop("NBANCOID", [](E& e) { return Value(qint64(e.nBancoID())); }, [](E& e, const Value& v) { e.SetBanco(int(v.toInt())); });
        bindText<E>(*k, QStringLiteral("CDIARIO"), &E::cDiario);
        bindText<E>(*k, QStringLiteral("CAPUDESCRIP"), &E::cApuDescrip);
        bindText<E>(*k, QStringLiteral("CAPUCUENTA"), &E::cApuCuenta);
        bindText<E>(*k, QStringLiteral("CAPUTIPO"), &E::cApuTipo);
        bindText<E>(*k, QStringLiteral("CBCOCUENTA"), &E::cBcoCuenta);
        bindText<E>(*k, QStringLiteral("CBCOCCC"), &E::cBcoCCC);
        bindText<E>(*k, QStringLiteral("CCTADEUDDTO"), &E::cCtaDeudDto);
        bindText<E>(*k, QStringLiteral("CLASTCUENTA"), &E::cLastCuenta);
        bindDate<E>(*k, QStringLiteral("DFECHAAPU"), &E::dFechaApu);
        bindDate<E>(*k, QStringLiteral("DFECHAPAGO"), &E::dFechaPago);
        bindInt<E>(*k, QStringLiteral("NEFECTO"), &E::nEfecto);
        bindInt<E>(*k, QStringLiteral("NASIENTO"), &E::nAsiento);
        bindInt<E>(*k, QStringLiteral("NASIENTOGEN"), &E::nAsientoGen);
        bindNum<E>(*k, QStringLiteral("NAPUIMPORTE"), &E::nApuImporte);
        bindInt<E>(*k, QStringLiteral("NFPAGOID"), &E::nFPagoID);
        bindText<E>(*k, QStringLiteral("CERROR"), &E::cError);
        bindBool<E>(*k, QStringLiteral("LCONDETALLE"), &E::lConDetalle);
        bindBool<E>(*k, QStringLiteral("LESEFECTO"), &E::lEsEfecto);
        bindBool<E>(*k, QStringLiteral("LESEFGIRADO"), &E::lEsEfGirado);
        k->method(QStringLiteral("NUEVOEFECTO"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<E>(o).NuevoEfecto();
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("GRABAEFECTO"), [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<E>(o).GrabaEfecto(a.logical(0, true));
        });
        k->method(QStringLiteral("VALIDAEFECTO"), [](Runtime&, HostObject& o, Args&) -> Value { return objOf<E>(o).ValidaEfecto(); });
        k->method(QStringLiteral("MEZCLACUENTA"), [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<E>(o).MezClaCuenta(a.str(0), FORMATCUENTA(a.str(1)));
        });
        bindCierreYError<E>(*k);
        soloLecturaEscritores(*k, {"GRABAEFECTO"});
        return HostClassPtr(k);
    }();
    return c;
}

HostClassPtr efectoClass()
{
    static HostClassPtr c = [] {
        using E = TEfecto;
        auto k = std::make_shared<HostClass>(QStringLiteral("TEFECTO"));
        k->property(QStringLiteral("NAPUNTE"), [](Runtime&, HostObject& o) -> Value { return Value(objOf<E>(o).nApunte()); },
                    [](Runtime&, HostObject& o, const Value& v) { objOf<E>(o).SetApunte(v.toInt()); });
        k->property(QStringLiteral("OOPERS"), [](Runtime&, HostObject& o) -> Value { return datasetOf(objOf<E>(o).GetOpers()); });
        bindText<E>(*k, QStringLiteral("CCUENTA"), &E::cCuenta);
        bindText<E>(*k, QStringLiteral("CNOMBRE"), &E::cNombre);
        bindText<E>(*k, QStringLiteral("CFPAGODES"), &E::cFPagoDes);
        bindText<E>(*k, QStringLiteral("CESTADODES"), &E::cEstadoDes);
        bindText<E>(*k, QStringLiteral("CERROR"), &E::cError);
        bindDate<E>(*k, QStringLiteral("DFECHAOP"), &E::dFechaOp);
        bindDate<E>(*k, QStringLiteral("DFECHAVENCIM"), &E::dFechaVencim);
        bindDate<E>(*k, QStringLiteral("DFECHAPAGO"), &E::dFechaPago);
        bindInt<E>(*k, QStringLiteral("NTIPO"), &E::nTipo);
        bindInt<E>(*k, QStringLiteral("NASIENTO"), &E::nAsiento);
        bindInt<E>(*k, QStringLiteral("NFPAGOID"), &E::nFPagoID);
        bindInt<E>(*k, QStringLiteral("NESTADOID"), &E::nEstadoID);
        bindNum<E>(*k, QStringLiteral("NIMPORTE"), &E::nImporte);
        bindBool<E>(*k, QStringLiteral("LRETENIDO"), &E::lRetenido);
        k->method(QStringLiteral("NUEVOESTADO"), [](Runtime&, HostObject& o, Args& a) -> Value {
            const QVariant xBanco = a[3].isString() ? QVariant(a.str(3)) : a[3].isNumber() ? QVariant(a.integer(3)) : QVariant();
            return objOf<E>(o).NuevoEstado(int(a.integer(0)), int(a.integer(1)), dateOf(a, 2), xBanco, a.logical(4, true));
        });
        k->method(QStringLiteral("BORRAULTIMOESTADO"), [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<E>(o).BorraUltimoEstado(a.logical(0, true));
        });
        k->method(QStringLiteral("ANTERIORESTADO"), [](Runtime&, HostObject& o, Args&) -> Value {
            return Value(qint64(objOf<E>(o).AnteriorEstado()));
        });
        k->method(QStringLiteral("GETOPERS"), [](Runtime&, HostObject& o, Args& a) -> Value {
            return datasetOf(objOf<E>(o).GetOpers(a.logical(0)));
        });
        bindCierreYError<E>(*k);
        soloLecturaEscritores(*k, {"NUEVOESTADO", "BORRAULTIMOESTADO"});
        return HostClassPtr(k);
    }();
    return c;
}

HostClassPtr remesaClass()
{
    static HostClassPtr c = [] {
        using R = TRemesa;
        auto k = std::make_shared<HostClass>(QStringLiteral("TREMESA"));
        k->property(QStringLiteral("NREMESAID"), [](Runtime&, HostObject& o) -> Value { return Value(objOf<R>(o).nRemesaID()); },
                    [](Runtime&, HostObject& o, const Value& v) { objOf<R>(o).SetRemesaID(v.toInt()); });
        k->property(QStringLiteral("OEFECTOS"), [](Runtime&, HostObject& o) -> Value { return datasetOf(objOf<R>(o).GetEfectos()); });
        k->property(QStringLiteral("NTIPO"), [](Runtime&, HostObject& o) -> Value { return Value(qint64(objOf<R>(o).nTipo())); });
        bindText<R>(*k, QStringLiteral("COBSERV"), &R::cObserv);
        bindDate<R>(*k, QStringLiteral("DFECHA"), &R::dFecha);
        bindInt<R>(*k, QStringLiteral("NBANCOID"), &R::nBancoID);
        bindInt<R>(*k, QStringLiteral("NESTADO"), &R::nEstado);
        bindInt<R>(*k, QStringLiteral("NOPERACION"), &R::nOperacion);
        bindDate<R>(*k, QStringLiteral("DFECENVIADA"), &R::dFecEnviada);
        bindDate<R>(*k, QStringLiteral("DFECCOBRADA"), &R::dFecCobrada);
        bindDate<R>(*k, QStringLiteral("DFECVENCIDA"), &R::dFecVencida);
        bindInt<R>(*k, QStringLiteral("NASIENVIADA"), &R::nAsiEnviada);
        bindInt<R>(*k, QStringLiteral("NASICOBRADA"), &R::nAsiCobrada);
        bindInt<R>(*k, QStringLiteral("NASIVENCIDA"), &R::nAsiVencida);
        bindText<R>(*k, QStringLiteral("CERROR"), &R::cError);
        using M = HostClass::Method;
        auto m = [&](const char* name, M fn) { k->method(QString::fromLatin1(name), std::move(fn)); };
        m("ESTADO", [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<R>(o).Estado(a[0].isNumber() ? int(a.integer(0)) : -1, a.logical(1, true));
        });
        m("HISTORIA", [](Runtime&, HostObject& o, Args&) -> Value { return objOf<R>(o).Historia(); });
        m("OPERACION", [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<R>(o).Operacion(a[0].isNumber() ? int(a.integer(0)) : -1);
        });
        m("SUPRIMIR", [](Runtime&, HostObject& o, Args&) -> Value { return objOf<R>(o).Suprimir(); });
        m("GRABAR", [](Runtime&, HostObject& o, Args&) -> Value { return objOf<R>(o).Grabar(); });
        m("VALIDAR", [](Runtime&, HostObject& o, Args&) -> Value { return objOf<R>(o).Validar(); });
        m("ENVIAR", [](Runtime&, HostObject& o, Args& a) -> Value { return objOf<R>(o).Enviar(dateOf(a, 0)); });
        m("COBRARGESTIONCOBRO", [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<R>(o).CobrarGestionCobro(dateOf(a, 0), a.num(1), a.str(2));
        });
        m("COBRARGESTIONDTO", [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<R>(o).CobrarGestionDto(dateOf(a, 0), a.num(1), a.num(2), a.num(3));
        });
        m("PAGARCONFIRMING", [](Runtime&, HostObject& o, Args& a) -> Value { return objOf<R>(o).PagarConfirming(dateOf(a, 0), a.num(1)); });
        m("PAGARRECIBOS", [](Runtime&, HostObject& o, Args& a) -> Value { return objOf<R>(o).PagarRecibos(dateOf(a, 0), a.num(1)); });
        m("PAGARTRANSFER", [](Runtime&, HostObject& o, Args& a) -> Value { return objOf<R>(o).PagarTransfer(dateOf(a, 0), a.num(1)); });
        m("PAGAR", [](Runtime&, HostObject& o, Args& a) -> Value { return objOf<R>(o).Pagar(dateOf(a, 0), a.num(1), a.str(2)); });
        m("VENCERGESTIONCOBRO", [](Runtime&, HostObject& o, Args& a) -> Value { return objOf<R>(o).VencerGestionCobro(dateOf(a, 0)); });
        m("VENCERGESTIONDTO", [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<R>(o).VencerGestionDto(dateOf(a, 0), a.num(1));
        });
        m("VENCERPAGOS", [](Runtime&, HostObject& o, Args& a) -> Value { return objOf<R>(o).VencerPagos(dateOf(a, 0)); });
        m("EXPORTGESTIONCOBRO", [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<R>(o).ExportGestionCobro();
            return Value();
        });
        m("EXPORTTRANSFER", [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<R>(o).ExportTransfer(a.str(0), dateOf(a, 1), a.logical(2));
        });
        bindCierreYError<R>(*k);
        soloLecturaEscritores(*k, {"SUPRIMIR", "GRABAR", "ENVIAR", "COBRARGESTIONCOBRO", "COBRARGESTIONDTO", "PAGARCONFIRMING", "PAGARRECIBOS",
                                "PAGARTRANSFER", "PAGAR", "VENCERGESTIONCOBRO", "VENCERGESTIONDTO", "VENCERPAGOS"});
        return HostClassPtr(k);
    }();
    return c;
}

// ------------------------------------------------------------------ the services view

// The services object as scripts see it is one table: every public operation
// and member of TContaServicios under its upper-case name (Tabla), and the
// few that scripts must never reach with the reason (Excluidos). A test
// reads the services header and fails when a public name is in neither.

std::shared_ptr<vsql::AbstractDataset> dsDe(const Value& v)
{
    auto* o = dynamic_cast<HostObject*>(v.deref().isObject() ? v.deref().object() : nullptr);
    if (!o || o->hostClass() != datasetClass())
        return nullptr;
    return static_cast<HostObjectOf<TCursor>&>(*o).value.ds;
}

template <class T>
QList<T> numerosDe(const Value& v)
{
    QList<T> out;
    if (const Array* p = v.deref().array())
        for (const Value& x : p->items)
            out << T(x.deref().toNumber());
    return out;
}

QList<QDate> fechasDe(const Value& v)
{
    QList<QDate> out;
    if (const Array* p = v.deref().array())
        for (const Value& x : p->items)
            out << (x.deref().isDate() ? x.deref().toDate() : QDate());
    return out;
}

TCiHash ciHashDe(const Value& v)
{
    TCiHash h;
    if (const Hash* p = v.deref().hash())
        for (qsizetype i = 0; i < p->size(); ++i)
            h.insert(p->keyAt(i).toString(), p->valueAt(i).deref().toVariant());
    return h;
}

Value datasetOf(vsql::Dataset ds) { return datasetOf(std::make_shared<vsql::Dataset>(std::move(ds))); }

// A page dataset filled by one of the services' fillers: the dataset, or NIL
// when the filler failed (it has reported why).
template <class F>
Value llena(F fn)
{
    auto ds = std::make_shared<vsql::MemDataset>();
    return fn(*ds) ? datasetOf(std::shared_ptr<vsql::AbstractDataset>(ds)) : Value();
}

// A filler whose empty result is no failure (lists that may hold no rows).
template <class F>
Value llenaSiempre(F fn)
{
    auto ds = std::make_shared<vsql::MemDataset>();
    fn(*ds);
    return datasetOf(std::shared_ptr<vsql::AbstractDataset>(ds));
}

Value num2(double n) { return Value::number(n, 2); }

Value dateValue(const QDate& d) { return d.isValid() ? Value(d) : Value::emptyDate(); }

#define FN [](Runtime & rt, HostObject&, Args & a) -> Value
#define S srv(rt)

using U = TUsoServicio;

const QList<TEnlaceServicio>& tabla()
{
    static const QList<TEnlaceServicio> a = [] {
        QList<TEnlaceServicio> t;
        auto r = [&t](const char* n, U nUso, const char* cParams, char cTipo, HostClass::Method fn) {
            t.append({QString::fromLatin1(n), nUso, QString::fromUtf8(cParams), QChar::fromLatin1(cTipo), std::move(fn)});
        };
        const U L = U::Lector, E = U::Escritor, M = U::Miembro, P = U::Protegido;

        // Members. Those that tell who works and which company is open only read.
        r("CUSERNAME", M, "", 'C', FN { return S.cUserName; });
        r("CERRORMSG", M, "", 'C', FN {
            if (a.count() > 0)
                S.cErrorMsg = a.str(0);
            return S.cErrorMsg;
        });
        r("CWARNINGMSG", M, "", 'C', FN {
            if (a.count() > 0)
                S.cWarningMsg = a.str(0);
            return S.cWarningMsg;
        });
        r("LSHOWERRORS", M, "", 'L', FN {
            if (a.count() > 0)
                S.lShowErrors = a.logical(0, true);
            return S.lShowErrors;
        });
        r("LSHOWWARNINGS", M, "", 'L', FN {
            if (a.count() > 0)
                S.lShowWarnings = a.logical(0, true);
            return S.lShowWarnings;
        });
        r("LSHOWINFO", M, "", 'L', FN {
            if (a.count() > 0)
                S.lShowInfo = a.logical(0, true);
            return S.lShowInfo;
        });
        r("NULTASIENTO", M, "", 'N', FN { return Value(S.nUltAsiento); });
        r("HCONTAPLUS", M, "", 'H', FN { return recordOf(S.hContaPlus); });
        r("NEMPCODIGO", M, "", 'N', FN { return S.nEmpCodigo; });
        r("NREFRESCOSELECTORES", M, "", 'N', FN { return TContaServicios::nRefrescoSelectores; });

        // Guarded: read by a script they are neutral ("********", false, 0).
        auto guardado = [&](const char* n, char cTipo, std::function<Value(TContaServicios&)> fn) {
            r(n, P, "", cTipo, [fn](Runtime& rt, HostObject&, Args&) -> Value {
                TScriptEvalScope guard;
                return fn(S);
            });
        };
        guardado("DBPASSWORD", 'C', [](TContaServicios& s) -> Value { return s.DbPassword(); });
        guardado("DBVERSION", 'N', [](TContaServicios& s) -> Value { return s.DbVersion(); });
        guardado("CLOGINNAME", 'C', [](TContaServicios& s) -> Value { return s.cLoginName(); });
        guardado("CLOGINPASSWORD", 'C', [](TContaServicios& s) -> Value { return s.cLoginPassword(); });
        guardado("LUSERADMIN", 'L', [](TContaServicios& s) -> Value { return s.lUserAdmin(); });
        guardado("LUSERREADONLY", 'L', [](TContaServicios& s) -> Value { return s.lUserReadOnly(); });
        guardado("LUSERSUPER", 'L', [](TContaServicios& s) -> Value { return s.lUserSuper(); });
        guardado("LUSERNOEXPORT", 'L', [](TContaServicios& s) -> Value { return s.lUserNoExport(); });

        // Folders, files and the company's settings.
        auto texto = [&](const char* n, QString (TContaServicios::*fn)() const) {
            r(n, L, "", 'C', [fn](Runtime& rt, HostObject&, Args&) -> Value { return (S.*fn)(); });
        };
        texto("CROOTDIR", &TContaServicios::cRootDir);
        texto("CDATADIR", &TContaServicios::cDataDir);
        texto("CSCRIPTDIR", &TContaServicios::cScriptDir);
        texto("CINIFILE", &TContaServicios::cIniFile);
        texto("CUSERFILE", &TContaServicios::cUserFile);
        texto("CEMPCODIGO", &TContaServicios::cEmpCodigo);
        texto("EMPRESA", &TContaServicios::Empresa);
        texto("RAZONSOCIAL", &TContaServicios::RazonSocial);
        texto("NIF", &TContaServicios::Nif);
        texto("BANCOIBAN", &TContaServicios::BancoIban);
        texto("BANCOCOD", &TContaServicios::BancoCod);
        texto("BANCOSUC", &TContaServicios::BancoSuc);
        texto("BANCODC", &TContaServicios::BancoDC);
        texto("BANCOCUENTA", &TContaServicios::BancoCuenta);
        texto("DOMICILIO", &TContaServicios::Domicilio);
        texto("POBLACION", &TContaServicios::Poblacion);
        texto("PROVINCIA", &TContaServicios::Provincia);
        texto("CPOSTAL", &TContaServicios::CPostal);
        texto("CONTACTO", &TContaServicios::Contacto);
        texto("TFFIJO", &TContaServicios::TfFijo);
        texto("TFMOVIL", &TContaServicios::TfMovil);
        texto("EMAIL", &TContaServicios::Email);
        texto("FICHERO", &TContaServicios::Fichero);
        texto("REPORTFOOTER", &TContaServicios::ReportFooter);
        r("PERIODO", L, "", 'N', FN { return S.Periodo(); });
        r("REGDEVIVA", L, "", 'L', FN { return S.RegDevIva(); });
        r("CRITERIOCAJA", L, "", 'L', FN { return S.CriterioCaja(); });
        r("LUSEAPPDATA", L, "", 'L', FN { return S.lUseAppData(); });
        r("GETSIGUIENTEUSUARIO", L, "", 'N', FN { return S.GetSiguienteUsuario(); });
        // The settings row as a hash of its columns (a copy: settings change through their pages).
        r("ORSCONFIG", L, "", 'H', FN {
            const TConfigRow* p = S.oRSConfig();
            if (!p || !p->HasRow())
                return Value();
            TCiHash h;
            for (const QString& c : p->fields())
                h.insert(c, p->value(c));
            return hashOf(h);
        });
        r("CALCROOTDIR", L, "aArgs, cProgramDir", 'C', FN { return TContaServicios::CalcRootDir(stringsOf(a[0]), a.str(1)); });
        r("CARPETAPEDIDA", L, "aArgs", 'C', FN { return TContaServicios::CarpetaPedida(stringsOf(a[0])); });
        r("OSUSERNAME", L, "", 'C', FN { return TContaServicios::OsUserName(); });
        r("ADMITEESCRITURA", L, "cFichero", 'L', FN {
            return ScrRutaPermitida(rt, QStringLiteral("ADMITEESCRITURA"), a.str(0)) && TContaServicios::AdmiteEscritura(a.str(0));
        });
        r("TEXTOERRORBASEDATOS", L, "nCodigo", 'C', FN { return TContaServicios::TextoErrorBaseDatos(int(a.integer(0))); });
        r("TEXTOVERSIONMODELO", L, "nVersion", 'C', FN { return TContaServicios::TextoVersionModelo(a.num(0)); });

        // Core operations, messages and the working range.
        r("ESTACONECTADO", L, "", 'L', FN { return S.EstaConectado(); });
        r("HAYEMPRESAACTIVA", L, "", 'L', FN { return S.HayEmpresaActiva(); });
        r("MOSTRAREMPRESAACTIVA", L, "", 'U', FN {
            S.MostrarEmpresaActiva();
            return Value();
        });
        r("SHOWERROR", L, "cTitulo, cMensaje", 'U', FN {
            if (a.count() > 1 && !a[1].isNil())
                S.ShowError(a.str(0), a.str(1));
            else
                S.ShowError(a.str(0));
            return Value();
        });
        r("SHOWWARNING", L, "cMensaje", 'U', FN {
            S.ShowWarning(a.str(0));
            return Value();
        });
        r("FECHAMIN", L, "dNueva", 'D', FN { return dateValue(S.FechaMin(dateOf(a, 0))); });
        r("FECHAMAX", L, "dNueva", 'D', FN { return dateValue(S.FechaMax(dateOf(a, 0))); });
        r("FECHAENRANGO", L, "dFecha", 'L', FN { return S.FechaEnRango(dateOf(a, 0)); });
        r("CUENTAGTOSCOBPAG", L, "cCuenta", 'C', FN { return S.CuentaGtosCobPag(a.str(0)); });
        // ContaPlus( [hCambios] ): the import settings; a hash given is merged and stored.
        r("CONTAPLUS", L, "hCambios", 'H', FN {
            const bool lGuardar = a[0].deref().isHash();
            if (lGuardar && SOLOLECTURA())
                return Value();
            TCiHash& h = S.ContaPlus();
            if (lGuardar) {
                const TCiHash c = ciHashDe(a[0]);
                for (const QString& k : c.keys())
                    h.insert(k, c.value(k));
                S.ContaPlus(true);
            }
            return hashOf(h);
        });
        r("REPORTHEADER", L, "nPagina, nAnio", 'C', FN { return S.ReportHeader(int(a.integer(0, 1)), int(a.integer(1))); });
        r("DATASETAEATIVA", L, "cOrigen, cTipo", 'O', FN { return datasetOf(S.DatasetAeatIva(a.str(0), a.str(1))); });

        // Documents as objects.
        r("NUEVOASIENTO", L, "nAsiento", 'O', FN {
            S;
            return nuevoAsiento(a.integer(0));
        });
        r("NUEVAFACTURA", L, "nAsiento", 'O', FN {
            S;
            return nuevaFactura(a.integer(0));
        });
        r("NUEVOEFECTOOPER", L, "", 'O', FN {
            S;
            return Value(makeHostObject(efectoOperClass(), std::make_shared<TEfectoOper>()));
        });
        r("CARGAEFECTO", L, "nApunte", 'O', FN {
            S;
            return Value(makeHostObject(efectoClass(), std::make_shared<TEfecto>(a.integer(0))));
        });
        r("CARGAREMESA", L, "nRemesa", 'O', FN {
            S;
            return Value(makeHostObject(remesaClass(), std::make_shared<TRemesa>(a.integer(0))));
        });

        // Writers of the books: each in a transaction of its own.
        r("SETTERCEROCUENTACONTRA", E, "nTercero, cCuenta", 'L', FN { return S.SetTerceroCuentaContra(a.integer(0), a.str(1)); });
        r("SETTERCEROCUENTADIRECTO", E, "nTercero, cCuenta", 'L', FN { return S.SetTerceroCuentaDirecto(a.integer(0), a.str(1)); });
        r("SETTERCEROFPAGO", E, "nTercero, nFPagoID", 'L', FN { return S.SetTerceroFPago(a.integer(0), int(a.integer(1))); });
        r("SETTERCEROIVADEFECTO", E, "nTercero, nTipoIva", 'L', FN { return S.SetTerceroIvaDefecto(a.integer(0), int(a.integer(1))); });
        r("CAMBIAESTADOCONC", E, "nApunte, lConciliado, dFecha", 'L', FN {
            std::optional<QDate> d;
            if (a[2].isDate())
                d = a[2].toDate();
            return S.CambiaEstadoConc(a.integer(0), a.logical(1, true), d);
        });
        r("CAMBIAESTADORETENIDO", E, "nApunte, lRetenido", 'L', FN { return S.CambiaEstadoRetenido(a.integer(0), a.logical(1)); });
        r("CAMBIAESTADOCOLOR", E, "nAsiento, nColor", 'L', FN { return S.CambiaEstadoColor(a.integer(0), int(a.integer(1))); });
        r("CAMBIAETIQUETA", E, "cVieja, cNueva", 'L', FN { return S.CambiaEtiqueta(a.str(0), a.str(1)); });
        r("BANCOSAUTOSETPRIORIDAD", E, "cAlias, nPrioridad", 'L', FN { return S.BancosAutoSetPrioridad(a.str(0), int(a.integer(1))); });
        r("BORRAACTIVOAPUNTE", E, "nId", 'L', FN { return S.BorraActivoApunte(a.integer(0)); });
        r("SETBALSITCONFIG", E, "uCodigo, cCuentas, cNota", 'L', FN { return S.SetBalSitConfig(a[0].toVariant(), a.str(1), a.str(2)); });
        r("SETPYGCONFIG", E, "uCodigo, cCuentas, cNota", 'L', FN { return S.SetPyGConfig(a[0].toVariant(), a.str(1), a.str(2)); });
        // NuevoTercero( @hTercero ): saves the hash (a new one without code);
        // without a hash the variable receives the template and nothing is saved.
        r("NUEVOTERCERO", E, "@hTercero", 'L', FN {
            std::optional<TCiHash> h;
            if (a[0].deref().isHash())
                h = ciHashDe(a[0]);
            const bool lOk = S.NuevoTercero(h);
            a.set(0, recordOf(h));
            return lOk;
        });
        r("GUARDANOTA", E, "nAsiento, cNota, cUrl1, cUrl2, cUrl3", 'L', FN {
            return S.GuardaNota(a.integer(0), a.str(1), a.str(2), a.str(3), a.str(4));
        });
        r("BORRACUENTA", E, "cCuenta", 'L', FN { return S.BorraCuenta(FORMATCUENTA(a.str(0))); });
        r("BORRAASIENTO", E, "nAsiento", 'L', FN { return S.BorraAsiento(a.integer(0)); });
        r("BORRADIARIO", E, "cDiario, dFecha", 'L', FN { return S.BorraDiario(a.str(0), dateOf(a, 1)); });
        r("BORRAACTIVO", E, "nActivo, lConDotaciones", 'L', FN { return S.BorraActivo(a.integer(0), true, a.logical(1)); });
        r("BORRAMOVIMIENTOS", E, "", 'L', FN { return S.BorraMovimientos(); });
        r("BORRATODO", E, "", 'L', FN { return S.BorraTodo(); });
        r("REASIGNACUENTA", E, "cVieja, cNueva, dDesde, dHasta, lBorrar, lTerceros, nLado, nTipoFactura", 'L', FN {
            return S.ReasignaCuenta(FORMATCUENTA(a.str(0)), FORMATCUENTA(a.str(1)), dateOf(a, 2), dateOf(a, 3), a.logical(4),
                                    a.logical(5), int(a.integer(6, 1)), int(a.integer(7, 1)));
        });
        r("NUEVAREMESA", E, "nOperacion, dFecha, nBancoID, dOpDesde, dOpHasta, dVtoDesde, dVtoHasta", 'N', FN {
            return S.NuevaRemesa(int(a.integer(0)), dateOf(a, 1), int(a.integer(2)), dateOf(a, 3), dateOf(a, 4), dateOf(a, 5),
                                 dateOf(a, 6));
        });
        r("CARTERAFUSION", E, "nTercero, aIds, dFecha, nIngresos, nContado, nFPagoID, aFechas, aImportes", 'L', FN {
            return S.CarteraFusion(a.integer(0), numerosDe<qint64>(a[1]), dateOf(a, 2), a.num(3), a.num(4), int(a.integer(5)),
                                   fechasDe(a[6]), numerosDe<double>(a[7]));
        });
        r("ACTUALIZAACTIVOSDETALLE", E, "oDetalle, nActivo", 'L', FN {
            const auto ds = dsDe(a[0]);
            return ds && S.ActualizaActivosDetalle(*ds, a.integer(1));
        });
        r("ACTIVOGENERADOTEJ", E, "dFecha", 'L', FN { return S.ActivoGeneraDotEj(dateOf(a, 0)); });
        r("ACTIVOANULADOTEJ", E, "", 'L', FN { return S.ActivoAnulaDotEj(); });
        r("BANCOSAUTOPRIORIDAD", E, "nSalto", 'L', FN { return S.BancosAutoPrioridad(int(a.integer(0, 10))); });
        r("NUEVACUENTA", E, "cCodigo, cNombre, cTipo", 'L', FN { return S.NuevaCuenta(a.str(0), a.str(1), a.str(2)); });
        r("NUEVOCRITERIOCAJA", E, "nAsientoFac, dFecPago, nImporte, nAsientoPag, cCuentaBancaria", 'L', FN {
            return S.NuevoCriterioCaja(a.integer(0), dateOf(a, 1), a.num(2), a.integer(3), a.str(4));
        });
        r("BORRACRITERIOCAJA", E, "nAsiento, lComoFactura", 'L', FN { return S.BorraCriterioCaja(a.integer(0), a.logical(1, true)); });
        r("VENCIDASCRITERIOCAJA", E, "nAnio", 'L', FN { return S.VencidasCriterioCaja(int(a.integer(0))); });
        r("REGULARIZA", E, "dFecha, cCuenta, cTexto", 'L', FN { return S.Regulariza(dateOf(a, 0), FORMATCUENTA(a.str(1)), a.str(2)); });
        r("ANULAREGUL", E, "", 'L', FN { return S.AnulaRegul(); });
        r("CIERRA", E, "cTextoCierre, cTextoApertura", 'L', FN { return S.Cierra(a.str(0), a.str(1)); });
        r("ANULACIERRE", E, "", 'L', FN { return S.AnulaCierre(); });
        r("UPDCAMPOSMODELOAEAT", E, "oCampos, nModelo, nVersion", 'L', FN {
            const auto ds = dsDe(a[0]);
            return S.UpdCamposModeloAeat(ds.get(), int(a.integer(1)), a.num(2));
        });
        r("GUARDADATOSMODELO", E, "oCampos, nModelo, nEjercicio, cPeriodo", 'L', FN {
            const auto ds = dsDe(a[0]);
            return ds && S.GuardaDatosModelo(*ds, int(a.integer(1)), int(a.integer(2)), a.str(3));
        });
        r("ACTUALIZASII", E, "oRegistro", 'L', FN {
            const auto ds = std::dynamic_pointer_cast<vsql::MemDataset>(dsDe(a[0]));
            return ds && S.ActualizaSII(*ds);
        });

        // Counters. Taking (not peeking at) an entry number writes the counter.
        r("GETCUENTATIPO", L, "cCodigo", 'C', FN { return S.GetCuentaTipo(a.str(0)); });
        r("GETSIGUIENTECLIENTE", L, "", 'C', FN { return S.GetSiguienteCliente(); });
        r("GETSIGUIENTEPROVEEDOR", L, "", 'C', FN { return S.GetSiguienteProveedor(); });
        r("GETSIGUIENTEDEUDOR", L, "", 'C', FN { return S.GetSiguienteDeudor(); });
        r("GETSIGUIENTEACREEDOR", L, "", 'C', FN { return S.GetSiguienteAcreedor(); });
        r("GETSIGUIENTETRABAJADOR", L, "", 'C', FN { return S.GetSiguienteTrabajador(); });
        r("GETSIGUIENTESOCIO", L, "", 'C', FN { return S.GetSiguienteSocio(); });
        r("GETSIGUIENTETERCERO", L, "", 'N', FN { return Value(S.GetSiguienteTercero()); });
        r("GETSIGUIENTEACTIVO", L, "", 'N', FN { return Value(S.GetSiguienteActivo()); });
        r("GETSIGUIENTEASIENTO", L, "lReservar", 'N', FN {
            if (a.logical(0) && SOLOLECTURA())
                return Value(qint64(0));
            return Value(S.GetSiguienteAsiento(a.logical(0)));
        });
        r("GETSIGUIENTEASIENTONEG", L, "lReservar", 'N', FN {
            if (a.logical(0) && SOLOLECTURA())
                return Value(qint64(0));
            return Value(S.GetSiguienteAsientoNeg(a.logical(0)));
        });

        // Lookups.
        r("EXISTECUENTA", L, "cCuenta", 'L', FN { return S.ExisteCuenta(FORMATCUENTA(a.str(0))); });
        r("EXISTECUENTAAGRUPACION", L, "cCodigo", 'L', FN { return S.ExisteCuentaAgrupacion(a.str(0)); });
        r("EXISTEACTIVOTIPO", L, "uTipo", 'L', FN { return S.ExisteActivoTipo(a[0].toVariant()); });
        r("EXISTEASIENTO", L, "nAsiento", 'L', FN { return S.ExisteAsiento(a.integer(0)); });
        r("EXISTETERCERO", L, "uCifOCodigo", 'L', FN { return S.ExisteTercero(a[0].toVariant()); });
        r("EXISTEFACTURAENASIENTO", L, "nAsiento", 'L', FN { return S.ExisteFacturaEnAsiento(a.integer(0)); });
        r("EXISTEFACTURACONMISMONUMERO", L, "uSujeto, cNumDoc, uExcluir", 'L', FN {
            return S.ExisteFacturaConMismoNumero(a[0].toVariant(), a.str(1), a[2].toVariant());
        });
        r("EXISTEFACTURACONMISMAFECHAIMPORTE", L, "uSujeto, dFecha, nTotal, uExcluir", 'L', FN {
            return S.ExisteFacturaConMismaFechaImporte(a[0].toVariant(), dateOf(a, 1), a.num(2), a[3].toVariant());
        });
        r("EXISTETIPOIVA", L, "uTipo", 'L', FN { return S.ExisteTipoIva(a[0].toVariant()); });
        r("EXISTEUSUARIO", L, "uCodigo", 'L', FN { return S.ExisteUsuario(a[0].toVariant()); });
        r("HAYMOVIMIENTOSENCUENTA", L, "cCuenta", 'L', FN { return S.HayMovimientosEnCuenta(a.str(0)); });
        r("HAYFACTURASCONFPAGO", L, "uFPago", 'L', FN { return S.HayFacturasConFPago(a[0].toVariant()); });
        r("HAYFACTURASCONTIPOIVA", L, "uTipo", 'L', FN { return S.HayFacturasConTipoIva(a[0].toVariant()); });
        r("HAYACTIVOSCONTIPO", L, "uTipo", 'L', FN { return S.HayActivosConTipo(a[0].toVariant()); });
        r("HAYEFECTOSENASIENTO", L, "nAsiento", 'L', FN { return S.HayEfectosEnAsiento(a.integer(0)); });
        r("TERCEROUTILIZADO", L, "uTercero", 'L', FN { return S.TerceroUtilizado(a[0].toVariant()); });
        r("ASIENTOCONCILIADO", L, "nAsiento", 'L', FN { return S.AsientoConciliado(a.integer(0)); });
        r("ETIQUETAUSADA", L, "cEtiqueta", 'L', FN { return S.EtiquetaUsada(a.str(0)); });
        r("ACTIVOUTILIZADO", L, "uActivo, nAnio", 'L', FN { return S.ActivoUtilizado(a[0].toVariant(), int(a.integer(1))); });
        r("HAYDATOSENMODELO", L, "cModelo, nEjercicio, cPeriodo", 'L', FN {
            return S.HayDatosEnModelo(a.str(0), int(a.integer(1)), a.str(2));
        });
        r("GETTERCEROINFO", L, "uClave, nModo", 'H', FN { return recordOf(S.GetTerceroInfo(a[0].toVariant(), int(a.integer(1, 1)))); });
        r("GETTERCEROINFOPORCUENTA", L, "cCuenta", 'H', FN { return recordOf(S.GetTerceroInfoPorCuenta(a.str(0))); });
        r("GETTERCEROINFOPORCIF", L, "cCif", 'H', FN { return recordOf(S.GetTerceroInfoPorCIF(a.str(0))); });
        r("GETTERCEROINFOPORNOMBRE", L, "cNombre", 'H', FN { return recordOf(S.GetTerceroInfoPorNombre(a.str(0))); });
        r("GETFORMADEPAGOINFO", L, "uFPago", 'H', FN { return recordOf(S.GetFormaDePagoInfo(a[0].toVariant())); });
        r("GETBANCOINFO", L, "uBanco", 'H', FN { return recordOf(S.GetBancoInfo(a[0].toVariant())); });
        r("GETBANCOINFOPORCUENTA", L, "cCuenta", 'H', FN { return recordOf(S.GetBancoInfoPorCuenta(a.str(0))); });
        r("GETIVAINFO", L, "uTipo", 'H', FN { return recordOf(S.GetIvaInfo(a[0].toVariant())); });
        r("BANCOSAUTOINFO", L, "cAlias", 'H', FN { return recordOf(S.BancosAutoInfo(a.str(0))); });
        r("GETCRITERIOCAJAINFO", L, "nClave, nModo", 'H', FN { return recordOf(S.GetCriterioCajaInfo(a.integer(0), int(a.integer(1, 1)))); });
        r("GETFACTURAABONO", L, "cNumDoc, uSujeto, dFecha", 'H', FN {
            return recordOf(S.GetFacturaAbono(a.str(0), a[1].toVariant(), dateOf(a, 2)));
        });
        // GetIvaCuentas( uTipo, @cCuentaIva, @cCuentaRec, @lDeducible, @cCuentaAuto )
        r("GETIVACUENTAS", L, "uTipo, @cCuentaIva, @cCuentaRec, @lDeducible, @cCuentaAuto", 'L', FN {
            QString cIva, cRec, cAuto;
            bool lDeducible = false;
            const bool lOk = S.GetIvaCuentas(a[0].toVariant(), cIva, cRec, lDeducible, cAuto);
            a.set(1, cIva);
            a.set(2, cRec);
            a.set(3, lDeducible);
            a.set(4, cAuto);
            return lOk;
        });
        // GetExCuotaIva( hIva, cPais, @nRecargo )
        r("GETEXCUOTAIVA", L, "hIva, cPais, @nRecargo", 'N', FN {
            double nRecargo = 0;
            const double n = S.GetExCuotaIva(ciHashDe(a[0]), a.str(1, QStringLiteral("ES")), &nRecargo);
            a.set(2, num2(nRecargo));
            return num2(n);
        });
        // GetCuentaInfo( @cCodigo, @cNombre, @nDebe, @nHaber )
        r("GETCUENTAINFO", L, "@cCodigo, @cNombre, @nDebe, @nHaber", 'L', FN {
            QString cCodigo = a.str(0), cNombre = a.str(1);
            double nDebe = 0, nHaber = 0;
            const bool lOk = S.GetCuentaInfo(cCodigo, cNombre, nDebe, nHaber);
            a.set(0, cCodigo);
            a.set(1, cNombre);
            a.set(2, num2(nDebe));
            a.set(3, num2(nHaber));
            return lOk;
        });
        r("GETCUENTASCONNOMBRE", L, "cNombre", 'A', FN { return listOf(S.GetCuentasConNombre(a.str(0))); });
        r("NOMBRECUENTAAGRUPACION", L, "cCodigo", 'C', FN { return S.NombreCuentaAgrupacion(a.str(0)); });
        r("GETDIARIOTIPO", L, "cDiario", 'C', FN { return S.GetDiarioTipo(a.str(0)); });
        r("GETETIQUETAS", L, "", 'A', FN { return listOf(S.GetEtiquetas()); });
        r("GETNUMDOCDEASIENTO", L, "nAsiento", 'C', FN { return S.GetNumDocDeAsiento(a.integer(0)); });
        r("GETULTIMOASIENTO", L, "", 'N', FN { return Value(S.GetUltimoAsiento()); });
        r("ULTIMALIQUIDACIONIVA", L, "nEjercicio", 'N', FN { return num2(S.UltimaLiquidacionIva(int(a.integer(0)))); });
        r("RECUPERACOLOR", L, "nAsiento", 'N', FN { return S.RecuperaColor(a.integer(0)); });
        r("RECUPERANOTA", L, "nAsiento", 'H', FN { return hashOf(S.RecuperaNota(a.integer(0))); });
        r("APUNTESCONNOTAS", L, "", 'O', FN { return datasetOf(S.ApuntesConNotas()); });
        // ValidaCartera( @cMsg )
        r("VALIDACARTERA", L, "@cMsg", 'L', FN {
            QString cMsg;
            const bool lOk = S.ValidaCartera(cMsg);
            a.set(0, cMsg);
            return lOk;
        });

        // Balances. GetSaldoCuenta( cCuenta, nAnio, nMes, @nDebe, @nHaber )
        r("GETSALDOCUENTA", L, "cCuenta, nAnio, nMes, @nDebe, @nHaber", 'N', FN {
            double nDebe = 0, nHaber = 0;
            const double n = S.GetSaldoCuenta(FORMATCUENTA(a.str(0)), int(a.integer(1)), int(a.integer(2, 12)), &nDebe, &nHaber);
            a.set(3, num2(nDebe));
            a.set(4, num2(nHaber));
            return num2(n);
        });
        r("GETMOVCUENTA", L, "cPrefijo, nAnio, nMes, aDiarios, lPar", 'N', FN {
            const QStringList aDiarios = a[3].isArray() ? stringsOf(a[3])
                                                        : QStringList{QStringLiteral("NOT"), QStringLiteral("A"), QStringLiteral("C")};
            return Value::fromVariant(S.GetMovCuenta(a.str(0), int(a.integer(1)), int(a.integer(2, 12)), aDiarios, a.logical(4)));
        });
        r("GETSALDOANTERIORCUENTA", L, "cCuenta, dFecha", 'N', FN {
            return num2(S.GetSaldoAnteriorCuenta(FORMATCUENTA(a.str(0)), dateOf(a, 1)));
        });
        // { aMeses, aMesesAnterior }, or NIL without movements.
        r("GETSALDOSCUENTA", L, "cPrefijo, lRegul, nAnio", 'A', FN {
            const auto p = S.GetSaldosCuenta(a.str(0), a.logical(1), int(a.integer(2)));
            if (!p)
                return Value();
            auto lista = [](const QList<double>& l) {
                std::vector<Value> v;
                for (double n : l)
                    v.push_back(num2(n));
                return Value::newArray(std::move(v));
            };
            return Value::newArray(std::vector<Value>{lista(p->first), lista(p->second)});
        });
        r("BALCOMPROBACION", L, "nAnio, nMes, lSdoAnt, lSinRegCierre, cCtaDesde, cCtaHasta, lConCierre", 'O', FN {
            return datasetOf(S.BalComprobacion(int(a.integer(0)), int(a.integer(1, 12)), a.logical(2), a.logical(3, true), a.str(4),
                                               a.str(5), a.logical(6, true)));
        });
        r("BALSUMAS", L, "nAnio, nMes, lSdoAnt, lSinRegCierre, cCtaDesde, cCtaHasta, nNivel", 'O', FN {
            return datasetOf(S.BalSumas(int(a.integer(0)), int(a.integer(1, 12)), a.logical(2), a.logical(3, true), a.str(4), a.str(5),
                                        int(a.integer(6, 4))));
        });
        r("BALMOVPERIODO", L, "nAnio, nMesDesde, nMesHasta, lSinRegCierre, nNivel", 'O', FN {
            return datasetOf(S.BalMovPeriodo(int(a.integer(0)), int(a.integer(1, 1)), int(a.integer(2, 12)), a.logical(3, true),
                                             int(a.integer(4, 4))));
        });
        r("BUSCACUENTACONSALDO", L, "cCuenta, nDireccion, dDesde, dHasta", 'A', FN {
            return listOf(S.BuscaCuentaConSaldo(a.str(0), int(a.integer(1, 1)), dateOf(a, 2), dateOf(a, 3)));
        });
        r("BUSCACUENTAPARAPUNTEO", L, "cPrefijo, nImporte, cTipo, dHasta", 'A', FN {
            std::vector<Value> v;
            for (const auto& [nId, cCuenta] : S.BuscaCuentaParaPunteo(a.str(0), a.num(1), a.str(2), dateOf(a, 3)))
                v.push_back(Value::newArray(std::vector<Value>{Value(nId), Value(cCuenta)}));
            return Value::newArray(std::move(v));
        });

        // Lists for drop-downs.
        r("ARRAYCONCEPTOS", L, "", 'A', FN { return listOf(S.ArrayConceptos()); });
        r("ARRAYCONCEPTOSBANCARIOS", L, "", 'A', FN { return listOf(S.ArrayConceptosBancarios()); });
        r("ARRAYFORMASDEPAGO", L, "", 'A', FN { return listOf(S.ArrayFormasDePago()); });
        r("ARRAYCUENTASAGRUPACION", L, "", 'A', FN { return listOf(S.ArrayCuentasAgrupacion()); });
        r("ARRAYACTIVOSFAMILIAS", L, "", 'A', FN { return listOf(S.ArrayActivosFamilias()); });
        r("ARRAYIVACLAVESHACIENDA", L, "cTipo", 'A', FN { return listOf(S.ArrayIvaClavesHacienda(a.str(0, QStringLiteral("R")))); });
        r("ARRAYAEATMODELOS", L, "nOrigen", 'A', FN { return listOf(S.ArrayAeatModelos(int(a.integer(0, 1)))); });
        r("ARRAYTIPOEFECTOS", L, "lConCodigo", 'A', FN { return listOf(S.ArrayTipoEfectos(a.logical(0, true))); });
        r("ARRAYESTADOEFECTOS", L, "lConCodigo", 'A', FN { return listOf(S.ArrayEstadoEfectos(a.logical(0, true))); });
        r("ARRAYTIPOREMESAS", L, "lConCodigo", 'A', FN { return listOf(S.ArrayTipoRemesas(a.logical(0, true))); });
        // ArrayBancos( lConCodigo, @aCuentas )
        r("ARRAYBANCOS", L, "lConCodigo, @aCuentas", 'A', FN {
            QStringList aCuentas;
            const QStringList aBancos = S.ArrayBancos(a.logical(0, true), &aCuentas);
            a.set(1, listOf(aCuentas));
            return listOf(aBancos);
        });
        r("ARRAYTIPOSIVA", L, "cTipo", 'A', FN { return rowsOf(S.ArrayTiposIva(a.str(0))); });
        r("ARRAYTIPOSIVASOP", L, "", 'A', FN { return rowsOf(S.ArrayTiposIvaSop()); });
        r("ARRAYTIPOSIVAREP", L, "", 'A', FN { return rowsOf(S.ArrayTiposIvaRep()); });
        r("ARRAYCONSULTASANALITICAS", L, "", 'A', FN { return rowsOf(S.ArrayConsultasAnaliticas()); });

        // Listings and page datasets.
        r("LISTADODIARIO", L, "dDesde, dHasta, cDiario", 'O', FN {
            return datasetOf(S.ListadoDiario(dateOf(a, 0), dateOf(a, 1), a.str(2, QStringLiteral("1"))));
        });
        r("LISTADODIARIOPAGINADO", L, "dDesde, dHasta, cDiario, nPagina", 'O', FN {
            return datasetOf(S.ListadoDiarioPaginado(dateOf(a, 0), dateOf(a, 1), a.str(2, QStringLiteral("1")), int(a.integer(3, 200))));
        });
        r("LISTADOEXTRACTO", L, "cCtaDesde, cCtaHasta, dDesde, dHasta", 'O', FN {
            return datasetOf(S.ListadoExtracto(a.str(0), a.str(1), dateOf(a, 2), dateOf(a, 3)));
        });
        r("LISTADOCARTERA", L,
          "nTipo, nOrden, dVtoDesde, dVtoHasta, dDesde, dHasta, aTiposEfecto, aEstados, lSoloRetenidos, lIncluirPagados, nAgrupar", 'O',
          FN {
              return datasetOf(S.ListadoCartera(int(a.integer(0, 1)), int(a.integer(1, 1)), dateOf(a, 2), dateOf(a, 3), dateOf(a, 4),
                                                dateOf(a, 5), numerosDe<int>(a[6]), numerosDe<int>(a[7]), a.logical(8), a.logical(9),
                                                int(a.integer(10))));
          });
        r("LISTADOFORMASDEPAGO", L, "", 'O', FN { return datasetOf(S.ListadoFormasDePago()); });
        r("LISTADOACTIVOS", L, "", 'O', FN { return datasetOf(S.ListadoActivos()); });
        // DatasetDiario( @dFecha, cDiario, nMover ): the day's entries; dFecha gets the day shown.
        r("DATASETDIARIO", L, "@dFecha, cDiario, nMover", 'O', FN {
            QDate d = dateOf(a, 0);
            const Value v = llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetDiario(o, d, a.str(1, QStringLiteral("1")), int(a.integer(2))); });
            a.set(0, dateValue(d));
            return v;
        });
        r("DATASETSESION", L, "", 'O', FN { return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetSesion(o); }); });
        r("DATASETPORLISTAIDS", L, "aIds", 'O', FN {
            return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetPorListaIds(o, numerosDe<qint64>(a[0])); });
        });
        r("DATASETEXTRACTO", L, "cCuenta, dDesde, dHasta", 'O', FN {
            return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetExtracto(o, FORMATCUENTA(a.str(0)), dateOf(a, 1), dateOf(a, 2)); });
        });
        r("DATASETCUENTAS", L, "", 'O', FN { return datasetOf(S.DatasetCuentas()); });
        r("DATASETFACTURAS", L, "cTipo, dDesde, dHasta", 'O', FN {
            return datasetOf(S.DatasetFacturas(a.str(0, QStringLiteral("S")), dateOf(a, 1), dateOf(a, 2)));
        });
        r("DATASETFACTURA", L, "nAsiento", 'O', FN { return datasetOf(S.DatasetFactura(a.integer(0))); });
        r("DATASETTERCEROS", L, "", 'O', FN { return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetTerceros(o); }); });
        r("DATASETCONCIMPORTE", L, "nImporte, cTipo, lTodos", 'O', FN {
            return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetConcImporte(o, a.num(0), a.str(1), a.logical(2)); });
        });
        r("DATASETCONCCUENTA", L, "cCuenta, cTipo, lTodos", 'O', FN {
            return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetConcCuenta(o, FORMATCUENTA(a.str(0)), a.str(1), a.logical(2)); });
        });
        r("DATASETBALSITUACION", L, "cTabla", 'O', FN {
            return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetBalSituacion(o, a.str(0)); });
        });
        r("DATASETPYG", L, "cTabla", 'O', FN { return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetPyG(o, a.str(0)); }); });
        r("DATASETANALITICA", L,
          "cCtaDesde, cCtaHasta, dDesde, dHasta, nImpDesde, nImpHasta, nTipo, nDiario, aEtiquetas, cTexto, nColor", 'O', FN {
              return llenaSiempre([&](vsql::MemDataset& o) {
                  return S.DatasetAnalitica(o, a.str(0), a.str(1), dateOf(a, 2), dateOf(a, 3), a.num(4), a.num(5), int(a.integer(6)),
                                            int(a.integer(7)), stringsOf(a[8]), a.str(9), int(a.integer(10)));
              });
          });
        r("DATASETCARTERA", L, "nTipo, dDesde, dHasta, dVtoDesde, dVtoHasta, lPendientes, nTipoEfecto, nEstado, lFinancieras", 'O',
          FN {
              return datasetOf(S.DatasetCartera(int(a.integer(0, 1)), dateOf(a, 1), dateOf(a, 2), dateOf(a, 3), dateOf(a, 4),
                                                a.logical(5), int(a.integer(6)), int(a.integer(7)), a.logical(8)));
          });
        r("DATASETCARTERAFUSION", L, "cCuenta", 'O', FN { return datasetOf(S.DatasetCarteraFusion(FORMATCUENTA(a.str(0)))); });
        r("DATASETREMESA", L, "nOperacion, dDesde, dHasta, lSoloVivas", 'O', FN {
            return datasetOf(S.DatasetRemesa(int(a.integer(0, 1)), dateOf(a, 1), dateOf(a, 2), a.logical(3)));
        });
        r("DATASETACTIVOSTIPO", L, "", 'O', FN { return datasetOf(S.DatasetActivosTipo()); });
        r("DATASETACTIVOSDETALLE", L, "nActivo", 'O', FN {
            return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetActivosDetalle(o, a.integer(0)); });
        });
        // DatasetCriterioCaja( nAsientoFac ) reads an invoice's payments;
        // DatasetCriterioCaja( nAsientoFac, .T., oDs ) replaces them with oDs.
        r("DATASETCRITERIOCAJA", L, "nAsientoFac, lGrabar, oDs", 'O', FN {
            if (a.logical(1)) {
                auto ds = std::dynamic_pointer_cast<vsql::MemDataset>(dsDe(a[2]));
                if (SOLOLECTURA() || !ds)
                    return false;
                return S.DatasetCriterioCaja(ds, a.integer(0), true);
            }
            std::shared_ptr<vsql::MemDataset> ds;
            S.DatasetCriterioCaja(ds, a.integer(0), false);
            return ds ? datasetOf(std::shared_ptr<vsql::AbstractDataset>(ds)) : Value();
        });

        // Cash-basis VAT.
        r("EXISTECRITERIOCAJAENFACTURA", L, "nAsientoFac", 'L', FN { return S.ExisteCriterioCajaEnFactura(a.integer(0)); });
        r("EXISTECRITERIOCAJAENFECHA", L, "dDesde, dHasta", 'L', FN { return S.ExisteCriterioCajaEnFecha(dateOf(a, 0), dateOf(a, 1)); });
        r("CRITERIOCAJAENFACTURA", L, "nAsientoFac", 'L', FN { return S.CriterioCajaEnFactura(a.integer(0)); });
        // { nBase, nCuota }, also into @nBase and @nCuota.
        r("CRITERIOCAJASUMASENTREFECHAS", L, "dDesde, dHasta, cTipo, @nBase, @nCuota", 'A', FN {
            const auto p = S.CriterioCajaSumasEntreFechas(dateOf(a, 0), dateOf(a, 1), a.str(2));
            a.set(3, num2(p.first));
            a.set(4, num2(p.second));
            return Value::newArray(std::vector<Value>{num2(p.first), num2(p.second)});
        });

        // Tax and SII data.
        r("AEAT190DETALLE", L, "dDesde, dHasta", 'O', FN { return datasetOf(S.Aeat190Detalle(dateOf(a, 0), dateOf(a, 1))); });
        r("AEAT190TOTAL", L, "dDesde, dHasta", 'O', FN { return datasetOf(S.Aeat190Total(dateOf(a, 0), dateOf(a, 1))); });
        r("AEAT340", L, "nAnio, nMes", 'O', FN { return datasetOf(S.Aeat340(int(a.integer(0)), int(a.integer(1)))); });
        r("AEAT347", L, "nAnio", 'O', FN { return datasetOf(S.Aeat347(int(a.integer(0)))); });
        r("AEAT349", L, "nAnio, cPeriodo", 'O', FN { return datasetOf(S.Aeat349(int(a.integer(0)), a.str(1))); });
        r("AEAT349ABONOS", L, "nAnio, cPeriodo", 'O', FN { return datasetOf(S.Aeat349Abonos(int(a.integer(0)), a.str(1))); });
        r("AEATLOG", L, "nAnio, cPeriodo", 'O', FN { return datasetOf(S.AeatLog(int(a.integer(0)), a.str(1))); });
        r("RESUMENIVA", L, "dDesde, dHasta, nOrden, lCriterioCaja", 'O', FN {
            return datasetOf(S.ResumenIva(dateOf(a, 0), dateOf(a, 1), int(a.integer(2, 1)), a.logical(3, true)));
        });
        r("RESUMENIVAAEAT", L, "dDesde, dHasta", 'O', FN { return datasetOf(S.ResumenIvaAeat(dateOf(a, 0), dateOf(a, 1))); });
        r("RESUMENRETENAEAT", L, "dDesde, dHasta", 'O', FN { return datasetOf(S.ResumenRetenAeat(dateOf(a, 0), dateOf(a, 1))); });
        r("INFORMEIVA", L,
          "nTipo, dDesde, dHasta, cTerDesde, cTerHasta, nClaveDesde, nClaveHasta, nClaveHacDesde, nClaveHacHasta, nOrden, lSoloFechas",
          'O', FN {
              return datasetOf(S.InformeIva(int(a.integer(0, 1)), dateOf(a, 1), dateOf(a, 2), a.str(3), a.str(4), int(a.integer(5)),
                                            int(a.integer(6, 9)), int(a.integer(7)), int(a.integer(8, 9)), int(a.integer(9, 1)),
                                            a.logical(10, true)));
          });
        r("LISTADOIVA", L, "nTipo, dDesde, dHasta, cTerDesde, cTerHasta, nOrden, lCriterioCaja", 'O', FN {
            return datasetOf(S.ListadoIva(int(a.integer(0, 1)), dateOf(a, 1), dateOf(a, 2), a.str(3), a.str(4), int(a.integer(5, 1)),
                                          a.logical(6, true)));
        });
        // DatasetModeloAeat( nModelo, nVersion, @hCabecera ): the model's fields.
        r("DATASETMODELOAEAT", L, "nModelo, nVersion, @hCabecera", 'O', FN {
            TContaServicios::TModeloAeatCab oCab;
            auto ds = std::make_shared<vsql::MemDataset>();
            S.DatasetModeloAeat(*ds, int(a.integer(0)), a.num(1), &oCab);
            Value h = Value::newHash();
            h.hash()->caseInsensitive = true;
            h.hash()->set(QStringLiteral("NOMBRE"), oCab.cNombre);
            h.hash()->set(QStringLiteral("ORIGENDATOS"), oCab.nOrigenDatos);
            h.hash()->set(QStringLiteral("PRECALC"), oCab.cPreCalc);
            h.hash()->set(QStringLiteral("POSTCALC"), oCab.cPostCalc);
            h.hash()->set(QStringLiteral("EXPORTABLE"), oCab.lExportable);
            a.set(2, h);
            return datasetOf(std::shared_ptr<vsql::AbstractDataset>(ds));
        });
        r("DATASETMODELOSHISTORICO", L, "nModelo, nEjercicio, cPeriodo", 'O', FN {
            return datasetOf(S.DatasetModelosHistorico(int(a.integer(0)), int(a.integer(1)), a.str(2)));
        });
        r("DATASETSII", L, "nTipo, dDesde, dHasta", 'O', FN {
            return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetSII(o, int(a.integer(0, 1)), dateOf(a, 1), dateOf(a, 2)); });
        });
        r("LASTSII", L, "", 'D', FN { return dateValue(S.LastSII()); });
        return t;
    }();
    return a;
}

#undef S
#undef FN

const QList<TServicioExcluido>& excluidos()
{
    auto x = [](const char* n, const char* cMotivo) { return TServicioExcluido{QString::fromLatin1(n), QString::fromUtf8(cMotivo)}; };
    static const QList<TServicioExcluido> a{
        x("GETDSEMPRESA", "entrega la conexión de la empresa: un proceso no ejecuta SQL por su cuenta"),
        x("ODSGENERAL", "entrega la conexión de la base de datos general (usuarios y claves)"),
        x("NUEVODATASOURCE", "abre una conexión con la clave de la base de datos a un fichero cualquiera"),
        x("MOTIVOCONEXION", "abre con la clave de la base de datos un fichero cualquiera para decir por qué falla"),
        x("ABRIRCONEXIONEMPRESA", "abre la conexión de la empresa por debajo del programa"),
        x("CERRARCONEXIONEMPRESA", "cierra la conexión de la empresa mientras el programa la usa"),
        x("CONECTAR", "abre la conexión general"),
        x("DESCONECTAR", "cierra la conexión general"),
        x("CHECKCONEXION", "revisa y reabre la conexión general"),
        x("END", "cierra todas las conexiones del programa"),
        x("ABRIREMPRESA", "abre otra empresa: el proceso y las pestañas abiertas quedarían sobre otros libros"),
        x("CERRAREMPRESA", "cierra la empresa mientras el proceso y las pestañas la usan"),
        x("SELECCIONAREMPRESA", "cambia la empresa abierta"),
        x("CREAREMPRESA", "crea y abre otra empresa"),
        x("DESTRUIREMPRESA", "borra el fichero de una empresa"),
        x("COPIAREMPRESA", "cierra y vuelve a abrir la empresa para copiar su fichero"),
        x("RECEPCIONEMPRESA", "sustituye ficheros de empresa por los de un paquete"),
        x("ENVIOEMPRESA", "cierra la empresa para empaquetar su fichero"),
        x("ENVIOEMPRESAPAQUETE", "cierra la empresa para empaquetar su fichero"),
        x("LOADEMPRESAS", "lee la base de datos general a través de su conexión"),
        x("ESTABLECERDEFECTO", "sustituye la plantilla de empresas nuevas"),
        x("RESTAURARDEFECTO", "sustituye la plantilla de empresas nuevas"),
        x("ENTRANSACCION", "recibe una función de C++ y la conexión"),
        x("SETCOMPROBADORESCRITURA", "recibe una función de C++"),
        x("BCARTERAFUSION", "función de C++ que instala la cartera"),
        x("BGRABAASIENTO", "función de C++ que instala el diario"),
        x("SETLOGIN", "cambia el usuario que ha entrado"),
        x("SETUSERRIGHTS", "cambia los derechos del usuario"),
        x("SETUSERSUPER", "cambia los derechos del usuario"),
    };
    return a;
}

HostClassPtr serviciosClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TCONTASERVICIOS"));
        for (const TEnlaceServicio& e : tabla()) {
            if (e.nUso == TUsoServicio::Miembro) {
                // A member reads as oConta:cErrorMsg and is set with :=; the
                // row's function takes the new value as its argument.
                k->property(e.cNombre, [fn = e.fn](Runtime& rt, HostObject& o) -> Value {
                    Args a(nullptr, 0);
                    return fn(rt, o, a);
                }, [fn = e.fn](Runtime& rt, HostObject& o, const Value& v) {
                    Value x = v;
                    Args a(&x, 1);
                    fn(rt, o, a);
                });
                continue;
            }
            if (e.nUso != TUsoServicio::Escritor) {
                k->method(e.cNombre, e.fn);
                continue;
            }
            // Writers of the books refuse a read-only user as the pages refuse
            // them: SOLOLECTURA tells the user and the call answers false.
            k->method(e.cNombre, [fn = e.fn](Runtime& rt, HostObject& o, Args& a) -> Value {
                if (SOLOLECTURA())
                    return false;
                return fn(rt, o, a);
            });
        }
        return HostClassPtr(k);
    }();
    return c;
}
// ------------------------------------------------------------------ functions

void reg(Runtime& rt, const char* name, NativeFunction fn) { rt.registerFunction(QString::fromLatin1(name), std::move(fn)); }

// cMsg is both the title and the message slot (by reference).
template <class F>
Value withMsg(Args& a, int nMsg, F fn)
{
    QString cMsg = a.str(nMsg);
    const bool lShow = a.logical(nMsg + 1, true);
    const bool lOk = fn(&cMsg, lShow);
    a.set(nMsg, cMsg);
    return lOk;
}

}  // namespace

Value ScrServiciosView()
{
    static Value v(makeHostObject(serviciosClass(), 0));
    return v;
}

std::shared_ptr<TAsientoContable> ScrAsientoDe(const Value& v)
{
    auto* o = dynamic_cast<HostObject*>(v.deref().object());
    if (!o || o->hostClass() != asientoClass())
        return nullptr;
    return static_cast<HostOf<TAsientoContable>&>(*o).value;
}

std::shared_ptr<TFacturaContable> ScrFacturaDe(const Value& v)
{
    auto* o = dynamic_cast<HostObject*>(v.deref().object());
    if (!o || o->hostClass() != facturaClass())
        return nullptr;
    return static_cast<HostOf<TFacturaContable>&>(*o).value;
}

const QList<TEnlaceServicio>& ScrTablaServicios() { return tabla(); }

const QList<TServicioExcluido>& ScrServiciosExcluidos() { return excluidos(); }

void ScrSetConta() { Runtime::instance().createPublic(QStringLiteral("OCONTA"), ScrServiciosView()); }

void ScrUnsetConta() { Runtime::instance().releasePublic(QStringLiteral("OCONTA")); }

void ScrRegisterProgramFunctions(Runtime& rt)
{
    static bool s_lDone = false;
    if (s_lDone)
        return;
    s_lDone = true;
    rt.createPublic(QStringLiteral("OSRV"), ScrServiciosView());

    // Documents.
    reg(rt, "TASIENTOCONTABLE", [](Runtime&, Args& a) -> Value { return nuevoAsiento(a.integer(0)); });
    reg(rt, "TFACTURACONTABLE", [](Runtime&, Args& a) -> Value { return nuevaFactura(a.integer(0), a.logical(1)); });
    ScrRegistraExcel(rt);

    // The pick-and-show windows, through what the window layer installed.
    reg(rt, "MSGARRAY", [](Runtime& r, Args& a) -> Value {
        const auto& fn = VentanasProceso().MsgArray;
        if (!fn)
            return Value(qint64(0));
        return Value(qint64(fn(a[0].deref().toVariant().toList(), stringsOf(a[1]),
                               textOf(r, a, 2, QStringLiteral("Tabulon: MsgArray function")), a.logical(3))));
    });
    reg(rt, "MSGDATASET", [](Runtime& r, Args& a) -> Value {
        const auto& fn = VentanasProceso().MsgDataset;
        auto* o = dynamic_cast<HostObject*>(a[0].isObject() ? a[0].object() : nullptr);
        if (!fn || !o || o->hostClass() != datasetClass())
            return false;
        return fn(static_cast<HostObjectOf<TCursor>&>(*o).value.ds, textOf(r, a, 1, QStringLiteral("Tabulon: MsgDataset function")));
    });

    // Message boxes.
    reg(rt, "VLMMSGINFO", [](Runtime& r, Args& a) -> Value {
        VLMMSGINFO(textOf(r, a, 0, QStringLiteral("No caption")), textOf(r, a, 1));
        return Value();
    });
    reg(rt, "VLMMSGALERT", [](Runtime& r, Args& a) -> Value {
        VLMMSGALERT(textOf(r, a, 0, QStringLiteral("No caption")), textOf(r, a, 1));
        return Value();
    });
    reg(rt, "VLMMSGERROR", [](Runtime& r, Args& a) -> Value {
        VLMMSGERROR(textOf(r, a, 0, QStringLiteral("No caption")), textOf(r, a, 1));
        return Value();
    });
    reg(rt, "VLMMSGSTOP", [](Runtime& r, Args& a) -> Value {
        VLMMSGSTOP(textOf(r, a, 0, QStringLiteral("No caption")), textOf(r, a, 1));
        return Value();
    });
    reg(rt, "VLMMSGYESNO", [](Runtime& r, Args& a) -> Value {
        return VLMMSGYESNO(textOf(r, a, 0, QStringLiteral("No caption")), textOf(r, a, 1), int(a.integer(2, 1)));
    });
    reg(rt, "VLMMSGBOX", [](Runtime& r, Args& a) -> Value {
        QStringList aButtons = a[2].isArray() ? stringsOf(a[2]) : QStringList{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
        QList<int> aResults;
        if (a[3].isArray())
            for (const Value& x : a[3].array()->items)
                aResults << int(x.toInt());
        else
            aResults = {VLM_ACEPTAR, VLM_CANCELAR};
        return VLMMSGBOX(textOf(r, a, 0, QStringLiteral("No caption")), textOf(r, a, 1), aButtons, aResults,
                         int(a.integer(4, 1)));
    });
    // VlmMsgInput( cText, cTitle, @cValue )
    reg(rt, "VLMMSGINPUT", [](Runtime& r, Args& a) -> Value {
        QString cValue = a.str(2);
        const bool lOk = VLMMSGINPUT(textOf(r, a, 0), textOf(r, a, 1), cValue);
        a.set(2, cValue);
        return lOk;
    });

    // Accounts and rights.
    reg(rt, "FORMATCUENTA", [](Runtime&, Args& a) -> Value { return FORMATCUENTA(a.str(0)); });
    reg(rt, "GETTIPO", [](Runtime&, Args& a) -> Value { return GETTIPO(a.str(0)); });
    reg(rt, "SOLOLECTURA", [](Runtime&, Args& a) -> Value { return SOLOLECTURA(a.logical(0, true)); });

    // Pickers: BuscaCuenta( @cCodigo, @cNombre, @nSaldo, lForce, nRango ).
    reg(rt, "BUSCACUENTA", [](Runtime&, Args& a) -> Value {
        QString cCodigo = a.str(0), cNombre;
        double nSaldo = 0;
        const bool lOk = BUSCACUENTA(cCodigo, cNombre, nSaldo, a.logical(3), int(a.integer(4)));
        a.set(0, cCodigo);
        a.set(1, cNombre);
        a.set(2, Value::number(nSaldo, 2));
        return lOk;
    });
    reg(rt, "BUSCATERCERO", [](Runtime&, Args& a) -> Value {
        return recordOf(BUSCATERCERO(a[0].toVariant(), a.logical(1), int(a.integer(2))));
    });
    reg(rt, "CUENTASFORZARREFRESCO", [](Runtime&, Args&) -> Value { return CUENTASFORZARREFRESCO(); });
    reg(rt, "TERCEROSFORZARREFRESCO", [](Runtime&, Args&) -> Value { return TERCEROSFORZARREFRESCO(); });

    // Date helpers.
    reg(rt, "SUMDIAS", [](Runtime&, Args& a) -> Value { return dateValue(SUMDIAS(dateOf(a, 0), int(a.integer(1)))); });
    reg(rt, "SUMMIN", [](Runtime&, Args& a) -> Value { return SUMMIN(a.str(0), int(a.integer(1)), a.logical(2, true)); });
    reg(rt, "TIMETOSEC", [](Runtime&, Args& a) -> Value { return TIMETOSEC(a.str(0)); });
    reg(rt, "SECTOTIME", [](Runtime&, Args& a) -> Value { return SECTOTIME(a.integer(0)); });
    reg(rt, "DTOL", [](Runtime&, Args& a) -> Value { return DTOL(dateOf(a, 0)); });
    reg(rt, "CTODEX", [](Runtime&, Args& a) -> Value { return dateValue(CTODEX(a.str(0), a.str(1))); });

    // Common functions.
    reg(rt, "CHKNIF", [](Runtime&, Args& a) -> Value {
        return withMsg(a, 1, [&](QString* m, bool l) { return CHKNIF(a.str(0), m, l); });
    });
    reg(rt, "LETRANIF", [](Runtime&, Args& a) -> Value { return LETRANIF(a.str(0)); });
    reg(rt, "CHKCIF", [](Runtime&, Args& a) -> Value {
        return withMsg(a, 1, [&](QString* m, bool l) { return CHKCIF(a.str(0), m, l); });
    });
    reg(rt, "CHKBCOCUENTA", [](Runtime&, Args& a) -> Value {
        return withMsg(a, 4, [&](QString* m, bool l) { return CHKBCOCUENTA(a.str(0), a.str(1), a.str(2), a.str(3), m, l); });
    });
    reg(rt, "CHKIBAN", [](Runtime&, Args& a) -> Value {
        return withMsg(a, 5, [&](QString* m, bool l) { return CHKIBAN(a.str(0), a.str(1), a.str(2), a.str(3), a.str(4), m, l); });
    });
    reg(rt, "ISSTRNUM", [](Runtime&, Args& a) -> Value { return ISSTRNUM(a.str(0), a.logical(1)); });
    reg(rt, "FIRSTDAYYEAR", [](Runtime&, Args& a) -> Value {
        if (a[0].isDate())
            return dateValue(FIRSTDAYYEAR(a[0].toDate()));
        return dateValue(a[0].isNumber() ? FIRSTDAYYEAR(int(a.integer(0))) : FIRSTDAYYEAR());
    });
    reg(rt, "LASTDAYYEAR", [](Runtime&, Args& a) -> Value {
        if (a[0].isDate())
            return dateValue(LASTDAYYEAR(a[0].toDate()));
        return dateValue(a[0].isNumber() ? LASTDAYYEAR(int(a.integer(0))) : LASTDAYYEAR());
    });
    reg(rt, "FORCEYEAR", [](Runtime&, Args& a) -> Value {
        if (a[0].isDate())
            return dateValue(FORCEYEAR(a[0].toDate(), int(a.integer(1))));
        return dateValue(FORCEYEAR(int(a.integer(0))));
    });
    reg(rt, "LASTDAY", [](Runtime&, Args& a) -> Value {
        const QVariant v = LASTDAY(dateOf(a, 0), a.logical(1));
        return v.typeId() == QMetaType::QDate ? dateValue(v.toDate()) : Value::fromVariant(v);
    });
    reg(rt, "SUMMESES", [](Runtime&, Args& a) -> Value { return dateValue(SUMMESES(dateOf(a, 0), int(a.integer(1)))); });
    reg(rt, "DTOSSEP", [](Runtime&, Args& a) -> Value { return DTOSSEP(dateOf(a, 0), a.str(1, QStringLiteral("-"))); });
    reg(rt, "CNUM", [](Runtime&, Args& a) -> Value { return CNUM(a.num(0), int(a.integer(1, 15)), int(a.integer(2))); });
    reg(rt, "JOIN", [](Runtime&, Args& a) -> Value { return JOIN(stringsOf(a[0])); });
    reg(rt, "CAPITALIZE", [](Runtime&, Args& a) -> Value { return CAPITALIZE(a.str(0)); });
    reg(rt, "ATCOUNT", [](Runtime&, Args& a) -> Value {
        if (a[2].isNumber())
            return ATCOUNT(a.str(0), a.str(1), int(a.integer(2)));
        return ATCOUNT(a.str(0), a.str(1));
    });
    reg(rt, "ATNEXT", [](Runtime&, Args& a) -> Value { return ATNEXT(a.str(0), a.str(1), int(a.integer(2, 1))); });
    reg(rt, "TONUMBER", [](Runtime&, Args& a) -> Value { return Value(TONUMBER(a[0].toVariant())); });
    reg(rt, "SMARTPICT", [](Runtime&, Args& a) -> Value {
        return SMARTPICT(int(a.integer(0, 4)), int(a.integer(1)), a.str(2, QStringLiteral("E")));
    });
    reg(rt, "VALUETOTEXT", [](Runtime&, Args& a) -> Value { return VALUETOTEXT(a[0].toVariant()); });
    reg(rt, "ARRAY2STRING", [](Runtime&, Args& a) -> Value {
        return ARRAY2STRING(variantsOf(a[0]), a.str(1, QStringLiteral("\r\n")), a.logical(2, true));
    });
    reg(rt, "STRING2ARRAY", [](Runtime&, Args& a) -> Value {
        std::vector<Value> v;
        for (const QVariant& x : STRING2ARRAY(a.str(0), a.str(1, QStringLiteral("\r\n"))))
            v.push_back(Value::fromVariant(x));
        return Value::newArray(std::move(v));
    });
    reg(rt, "ATOTAL", [](Runtime&, Args& a) -> Value { return Value(ATOTAL(variantsOf(a[0]), int(a.integer(1)))); });
    reg(rt, "MEMOWRIT", [](Runtime& rt, Args& a) -> Value {
        return ScrRutaPermitida(rt, QStringLiteral("MEMOWRIT"), a.str(0)) && MEMOWRIT(a.str(0), a.str(1));
    });
    reg(rt, "LISDIR", [](Runtime& rt, Args& a) -> Value {
        return ScrRutaPermitida(rt, QStringLiteral("LISDIR"), a.str(0)) && LISDIR(a.str(0));
    });
    reg(rt, "FILESIZE", [](Runtime& rt, Args& a) -> Value {
        return ScrRutaPermitida(rt, QStringLiteral("FILESIZE"), a.str(0)) ? Value::fromVariant(FILESIZE(a.str(0))) : Value();
    });
    reg(rt, "FILEDATE", [](Runtime& rt, Args& a) -> Value {
        return ScrRutaPermitida(rt, QStringLiteral("FILEDATE"), a.str(0)) ? Value::fromVariant(FILEDATE(a.str(0))) : Value();
    });
    reg(rt, "FILETIME", [](Runtime& rt, Args& a) -> Value {
        return ScrRutaPermitida(rt, QStringLiteral("FILETIME"), a.str(0)) ? Value::fromVariant(FILETIME(a.str(0))) : Value();
    });
    reg(rt, "REPFILTERFILAVACIA", [](Runtime&, Args& a) -> Value { return REPFILTERFILAVACIA(variantsOf(a[0])); });
}
