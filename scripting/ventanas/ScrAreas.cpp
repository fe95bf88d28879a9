// The classes and functions of the later areas that processes call by name,
// each doing its work through the program's own class:
//
//   returns      TAeatModelo( nModelo, nVersion ), TAeatRec347_1() ... TAeatRec340_2(),
//                TExportSII(), GETNIF( cNif )
//   banks        TRegistroBancario( uFila ), BCOCOMBINA, BCOTODATE, BCOTODECIMAL,
//                LOADFILENORMA43, LOADFILENORMACAMT053, LOADFILEINFONORMA43,
//                LOADFILEINFONORMACAMT053, LOADFILEBANCOS
//   transfers    TBancoExport(), TBancoExportItem( oExport ), CTOB( cTexto )
//   import       TImportContaPlus( cFichero ), TApunteContaPlus( oImport ),
//                CONTAPLUSTRANSFORMCUENTA( cCodigo, @cError )
//   screen       TEditCuenta( cCuenta ), SHOWAPUNTE( oAsiento ), SCRIPTSETMEMO( bDestino ),
//                BUILDUSEREXEC( aFicheros, nIndice ), SENDERRORLOG( cTexto, cTipo, lSilencio )
//
// Files are read only where processes read and written only where they
// write (ScrRutaPermitida, ScrEscrituraPermitida).

#include "scripting/ventanas/ScrAreas.h"

#include "banks/core/LectorBancos.h"
#include "banks/core/RegistroBancario.h"
#include "banks/core/ReglasBancos.h"
#include "banks/core/TBancosImportador.h"
#include "import/core/ContaPlusCuenta.h"
#include "import/core/TImportContaPlus.h"
#include "journal/TAsientoContable.h"
#include "journal/notas/TFrmShowApunte.h"
#include "platform/script/ScriptError.h"
#include "platform/sql/MemDataset.h"
#include "portfolio/TBancoExport.h"
#include "scripting/ScrEnlaces.h"
#include "scripting/ScrInternal.h"
#include "scripting/ScriptHost.h"
#include "scripting/ventanas/MenuProcesos.h"
#include "scripting/ventanas/TEditCuenta.h"
#include "scripting/ventanas/TFldScript.h"
#include "services/TContaServicios.h"
#include "shell/CommonFunctions.h"
#include "shell/StartUp.h"
#include "shell/TFrmMain.h"
#include "taxes/core/AeatInformativas.h"
#include "taxes/core/TAeatModelo.h"
#include "taxes/core/TExportSII.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPlainTextEdit>

using namespace vscript;
using namespace scrhost;

namespace {

template <class T>
std::shared_ptr<T> deClase(const Value& v, const HostClassPtr& k)
{
    auto* o = dynamic_cast<HostObject*>(v.deref().isObject() ? v.deref().object() : nullptr);
    if (!o || o->hostClass() != k)
        return nullptr;
    return static_cast<HostObjectOf<std::shared_ptr<T>>&>(*o).value;
}

Value filas(const QList<QVariantList>& a) { return rowsOf(a); }

QWidget* ventanaActiva()
{
    QWidget* w = QApplication::activeWindow();
    return w ? w : FrmMainWindow();
}

// ------------------------------------------------------------------ returns

struct TModeloScr
{
    std::unique_ptr<TAeatModelo> oModelo;
};

HostClassPtr modeloClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TAEATMODELO"));
        auto mod = [](HostObject& o) -> TAeatModelo& { return *objOf<TModeloScr>(o).oModelo; };
        k->property(QStringLiteral("NMODELO"), [mod](Runtime&, HostObject& o) -> Value { return qint64(mod(o).nModelo); });
        k->property(QStringLiteral("NVERSION"), [mod](Runtime&, HostObject& o) -> Value { return Value::number(mod(o).nVersion, 2); });
        k->property(QStringLiteral("CNOMBRE"), [mod](Runtime&, HostObject& o) -> Value { return mod(o).cNombre; });
        k->property(QStringLiteral("NEJERCICIO"), [mod](Runtime&, HostObject& o) -> Value { return qint64(mod(o).nEjercicio); });
        k->property(QStringLiteral("CPERIODO"), [mod](Runtime&, HostObject& o) -> Value { return mod(o).cPeriodo; });
        k->property(QStringLiteral("DFECINI"), [mod](Runtime&, HostObject& o) -> Value { return dateValue(mod(o).dFecIni); });
        k->property(QStringLiteral("DFECFIN"), [mod](Runtime&, HostObject& o) -> Value { return dateValue(mod(o).dFecFin); });
        k->property(QStringLiteral("DFECHA"), [mod](Runtime&, HostObject& o) -> Value { return dateValue(mod(o).dFecha); },
                    [mod](Runtime&, HostObject& o, const Value& v) { mod(o).dFecha = v.isDate() ? v.toDate() : QDate(); });
        k->property(QStringLiteral("NCAMPOS"), [mod](Runtime&, HostObject& o) -> Value { return qint64(mod(o).aCampos.size()); });
        k->method(QStringLiteral("ISERROR"), [mod](Runtime&, HostObject& o, Args&) -> Value { return mod(o).IsError(); });
        k->method(QStringLiteral("LOADDATA"), [mod](Runtime&, HostObject& o, Args& a) -> Value {
            return mod(o).LoadData(int(a.integer(0)), a.str(1));
        });
        // The model's engine resets the function table every engine shares:
        // the process gets its own functions back whatever the model did.
        k->method(QStringLiteral("CALCULATE"), [mod](Runtime&, HostObject& o, Args& a) -> Value {
            struct TTablaDelProceso {
                const QList<QPair<QString, TScrFunPtr>> a = TScript::aFunctions();
                ~TTablaDelProceso() { TScript::RestauraFunciones(a); }
            } oTabla;
            TScrGuardaActual g;
            return mod(o).Calculate(a.logical(0));
        });
        k->method(QStringLiteral("CHECK"), [mod](Runtime&, HostObject& o, Args&) -> Value { return mod(o).Check(); });
        k->method(QStringLiteral("EXPORTTOARRAY"), [mod](Runtime&, HostObject& o, Args&) -> Value { return listOf(mod(o).ExportToArray()); });
        // Export( cFichero ): the model file, where processes write; no question asked.
        k->method(QStringLiteral("EXPORT"), [mod](Runtime& rt, HostObject& o, Args& a) -> Value {
            const QString cF = ScrRutaEscritura(rt, QStringLiteral("TAEATMODELO:EXPORT"), a.str(0));
            return !cF.isNull() && mod(o).Export(cF, false);
        });
        k->method(QStringLiteral("END"), [mod](Runtime&, HostObject& o, Args&) -> Value {
            mod(o).End();
            return Value();
        });
        // What the model's own scripts call (Casilla, Nif, Repercutido ...),
        // through the object `Modelo` they see.
        k->unknown([mod](Runtime& rt, HostObject& o, const QString& cName, Args& a, Value& r) -> bool {
            QList<Value> l;
            for (int i = 0; i < a.count(); ++i)
                l << a[i].deref();
            r = rt.send(mod(o).AsValue(), cName, l);
            return true;
        });
        return HostClassPtr(k);
    }();
    return c;
}

struct TExportSIIScr
{
    TExportSII oExp;
    std::shared_ptr<vsql::AbstractDataset> oFacs;
};

HostClassPtr siiClass()
{
    static HostClassPtr c = [] {
        using S = TExportSIIScr;
        auto k = std::make_shared<HostClass>(QStringLiteral("TEXPORTSII"));
        auto x = [](HostObject& o) -> TExportSII& { return objOf<S>(o).oExp; };
        k->property(QStringLiteral("CTIPO"), [x](Runtime&, HostObject& o) -> Value { return x(o).cTipo; },
                    [x](Runtime&, HostObject& o, const Value& v) { x(o).cTipo = v.toString(); });
        k->property(QStringLiteral("CLIBRO"), [x](Runtime&, HostObject& o) -> Value { return x(o).cLibro; },
                    [x](Runtime&, HostObject& o, const Value& v) { x(o).cLibro = v.toString(); });
        k->property(QStringLiteral("CTITULAR"), [x](Runtime&, HostObject& o) -> Value { return x(o).cTitular; },
                    [x](Runtime&, HostObject& o, const Value& v) { x(o).cTitular = v.toString(); });
        k->property(QStringLiteral("CNIFTITULAR"), [x](Runtime&, HostObject& o) -> Value { return x(o).cNifTitular; },
                    [x](Runtime&, HostObject& o, const Value& v) { x(o).cNifTitular = v.toString(); });
        // oFacs: a dataset of oConta:DatasetSII( nTipo, dDesde, dHasta ).
        k->property(QStringLiteral("OFACS"), [](Runtime&, HostObject& o) -> Value { return datasetOf(objOf<S>(o).oFacs); },
                    [](Runtime&, HostObject& o, const Value& v) {
                        objOf<S>(o).oFacs = dsDe(v);
                        objOf<S>(o).oExp.oFacs = objOf<S>(o).oFacs.get();
                    });
        k->property(QStringLiteral("AOMITIDAS"), [x](Runtime&, HostObject& o) -> Value {
            std::vector<Value> v;
            for (int n : x(o).aOmitidas)
                v.push_back(qint64(n + 1));
            return Value::newArray(std::move(v));
        });
        k->method(QStringLiteral("GENERAR"), [x](Runtime&, HostObject& o, Args&) -> Value { return x(o).Generar(); });
        k->method(QStringLiteral("MENSAJES"), [x](Runtime&, HostObject& o, Args&) -> Value { return listOf(x(o).Mensajes()); });
        k->method(QStringLiteral("ENDPOINT"), [x](Runtime&, HostObject& o, Args&) -> Value { return x(o).EndPoint(); });
        return HostClassPtr(k);
    }();
    return c;
}

// The informative returns' records share the record class of the model
// scripts (members by name, Check, Export).
template <class T>
void regRegistro(Runtime& rt, const char* cNombre)
{
    reg(rt, cNombre, [](Runtime&, Args&) -> Value { return AeatRecordValue(std::make_shared<T>()); });
}

// ------------------------------------------------------------------ banks

// The movement of a value: a TRegistroBancario, a row as the readers give
// it (fields in the record's order) or a hash by field name.
std::optional<TMovBanco> movDe(const Value& v)
{
    const Value d = v.deref();
    if (auto m = TBancosImportador::MovDeScript(d))
        return m;
    vsql::MemDataset oDs(bancos::EstructuraRegistro());
    if (d.isArray()) {
        oDs.appendRow(variantsOf(d));
        return TMovBanco::DeFila(oDs, 0);
    }
    if (d.isHash()) {
        QVariantList l;
        const Hash& h = *d.hash();
        for (int i = 0; i < oDs.columnCount(); ++i) {
            Value x;
            for (qsizetype j = 0; j < h.size(); ++j)
                if (h.keyAt(j).isString() && h.keyAt(j).toString().compare(oDs.columnName(i), Qt::CaseInsensitive) == 0)
                    x = h.valueAt(j);
            l << x.deref().toVariant();
        }
        oDs.appendRow(l);
        return TMovBanco::DeFila(oDs, 0);
    }
    return std::nullopt;
}

// cFile, @cCodCuenta, nSaldo, cDiario, cCtaConta: the readers' arguments.
template <class F>
NativeFunction lector(const char* cNombre, F fn)
{
    const QString c = QString::fromLatin1(cNombre);
    return [c, fn](Runtime& rt, Args& a) -> Value {
        const QString cF = ScrRutaLectura(rt, c, a.str(0));
        if (cF.isNull())
            return Value::newArray();
        QString cCodCuenta = a.str(1);
        const QList<QVariantList> l = fn(cF, cCodCuenta, a.num(2), a.str(3), a.str(4));
        a.set(1, cCodCuenta);
        return filas(l);
    };
}

template <class F>
NativeFunction lectorInfo(const char* cNombre, F fn)
{
    const QString c = QString::fromLatin1(cNombre);
    return [c, fn](Runtime& rt, Args& a) -> Value {
        const QString cF = ScrRutaLectura(rt, c, a.str(0));
        if (cF.isNull())
            return Value::newArray();
        QString cError;
        const QList<QVariantList> l = fn(cF, &cError);
        a.set(1, cError);
        return filas(l);
    };
}

// ------------------------------------------------------------------ transfers

struct TItemScr
{
    std::shared_ptr<TBancoExportItem> oItem;
    std::shared_ptr<TBancoExport> oPadre;   // keeps the file the item belongs to
};

HostClassPtr itemClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TBANCOEXPORTITEM"));
        auto it = [](HostObject& o) -> TBancoExportItem& { return *static_cast<HostObjectOf<TItemScr>&>(o).value.oItem; };
        auto txt = [&](const char* n, QString TBancoExportItem::*m) {
            k->property(QString::fromLatin1(n), [it, m](Runtime&, HostObject& o) -> Value { return it(o).*m; },
                        [it, m](Runtime&, HostObject& o, const Value& v) { it(o).*m = v.toString(); });
        };
        txt("CIBAN", &TBancoExportItem::cIban);
        txt("CBANCO", &TBancoExportItem::cBanco);
        txt("COFICINA", &TBancoExportItem::cOficina);
        txt("CDC", &TBancoExportItem::cDC);
        txt("CCUENTA", &TBancoExportItem::cCuenta);
        txt("CBIC", &TBancoExportItem::cBic);
        txt("CNOMBRE", &TBancoExportItem::cNombre);
        txt("CDOMICILIO", &TBancoExportItem::cDomicilio);
        txt("CPOBLACION", &TBancoExportItem::cPoblacion);
        txt("CPROVINCIA", &TBancoExportItem::cProvincia);
        txt("CCONCEPTO", &TBancoExportItem::cConcepto);
        txt("CCIF", &TBancoExportItem::cCif);
        txt("CPOSTAL", &TBancoExportItem::cPostal);
        txt("CEFECTO", &TBancoExportItem::cEfecto);
        k->property(QStringLiteral("NIMPORTE"), [it](Runtime&, HostObject& o) -> Value { return num2(it(o).nImporte); },
                    [it](Runtime&, HostObject& o, const Value& v) { it(o).nImporte = v.toNumber(); });
        k->method(QStringLiteral("CUENTABANCARIA"), [it](Runtime&, HostObject& o, Args&) -> Value { return it(o).CuentaBancaria(); });
        k->method(QStringLiteral("CPLAZA"), [it](Runtime&, HostObject& o, Args&) -> Value { return it(o).cPlaza(); });
        k->method(QStringLiteral("CPAIS"), [it](Runtime&, HostObject& o, Args&) -> Value { return it(o).cPais(); });
        k->method(QStringLiteral("RESET"), [it](Runtime&, HostObject& o, Args&) -> Value {
            it(o).Reset();
            return Value();
        });
        return HostClassPtr(k);
    }();
    return c;
}

Value itemDe(const std::shared_ptr<TBancoExportItem>& p, const std::shared_ptr<TBancoExport>& oPadre)
{
    return Value(makeHostObject(itemClass(), TItemScr{p, oPadre}));
}

HostClassPtr exportClass()
{
    static HostClassPtr c = [] {
        using X = TBancoExport;
        auto k = std::make_shared<HostClass>(QStringLiteral("TBANCOEXPORT"));
        for (auto [n, m] : std::initializer_list<std::pair<const char*, QString X::*>>{
                 {"CCIF", &X::cCif}, {"CNOMBRE", &X::cNombre}, {"CDOMICILIO", &X::cDomicilio}, {"CPOBLACION", &X::cPoblacion},
                 {"CPROVINCIA", &X::cProvincia}, {"CSUFIJO", &X::cSufijo}, {"CPOSTAL", &X::cPostal}, {"CIBAN", &X::cIban},
                 {"CBANCO", &X::cBanco}, {"COFICINA", &X::cOficina}, {"CDC", &X::cDC}, {"CCUENTA", &X::cCuenta},
                 {"CREFERENCIA", &X::cReferencia}, {"CERROR", &X::cError}})
            bindText<X>(*k, QString::fromLatin1(n), m);
        bindDate<X>(*k, QStringLiteral("DFECGEN"), &X::dFecGen);
        bindDate<X>(*k, QStringLiteral("DFECEMI"), &X::dFecEmi);
        k->property(QStringLiteral("NRECS"), [](Runtime&, HostObject& o) -> Value { return qint64(objOf<X>(o).nRecs); });
        k->property(QStringLiteral("NOPERS"), [](Runtime&, HostObject& o) -> Value { return qint64(objOf<X>(o).nOpers); });
        // The total in euros (kept in cents).
        k->property(QStringLiteral("NTOTAL"), [](Runtime&, HostObject& o) -> Value { return num2(double(objOf<X>(o).nTotal) / 100.0); });
        k->property(QStringLiteral("AITEMS"), [](Runtime&, HostObject& o) -> Value {
            auto p = static_cast<HostOf<X>&>(o).value;
            std::vector<Value> v;
            for (const auto& i : p->aItems)
                v.push_back(itemDe(i, p));
            return Value::newArray(std::move(v));
        });
        k->method(QStringLiteral("NEW"), [](Runtime&, HostObject& o, Args&) -> Value { return Value(o.shared_from_this()); });
        k->method(QStringLiteral("ADDITEM"), [](Runtime&, HostObject& o, Args&) -> Value {
            auto p = static_cast<HostOf<X>&>(o).value;
            p->AddItem();
            return itemDe(p->aItems.last(), p);
        });
        k->method(QStringLiteral("COMPRUEBA"), [](Runtime&, HostObject& o, Args&) -> Value { return listOf(objOf<X>(o).Comprueba()); });
        k->method(QStringLiteral("CUENTABANCARIA"), [](Runtime&, HostObject& o, Args&) -> Value { return objOf<X>(o).CuentaBancaria(); });
        // Norma34( cFichero, lDetalle ): the whole file, where processes write.
        k->method(QStringLiteral("NORMA34"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            const QString cF = ScrRutaEscritura(rt, QStringLiteral("TBANCOEXPORT:NORMA34"), a.str(0));
            return !cF.isNull() && objOf<X>(o).Norma34(cF, a.logical(1));
        });
        k->method(QStringLiteral("RESET"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<X>(o).Reset();
            return Value();
        });
        k->method(QStringLiteral("END"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<X>(o).End();
            return Value();
        });
        return HostClassPtr(k);
    }();
    return c;
}

// ------------------------------------------------------------------ import

struct TImportScr
{
    std::unique_ptr<TImportContaPlus> oImp = std::make_unique<TImportContaPlus>();
};

HostClassPtr importClass();

struct TApunteScr
{
    std::shared_ptr<TImportScr> oImp;        // the importer the entry reads from
    std::unique_ptr<TApunteContaPlus> oPropio;
    TApunteContaPlus* oApu = nullptr;        // oPropio, or the importer's current entry
};

HostClassPtr apunteClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TAPUNTECONTAPLUS"));
        auto ap = [](HostObject& o) -> TApunteContaPlus& { return *static_cast<HostOf<TApunteScr>&>(o).value->oApu; };
        k->property(QStringLiteral("NASIENTO"), [ap](Runtime&, HostObject& o) -> Value { return ap(o).nAsiento; });
        k->property(QStringLiteral("NDEBE"), [ap](Runtime&, HostObject& o) -> Value { return num2(double(ap(o).nDebe) / 100.0); });
        k->property(QStringLiteral("NHABER"), [ap](Runtime&, HostObject& o) -> Value { return num2(double(ap(o).nHaber) / 100.0); });
        k->property(QStringLiteral("NLINEAS"), [ap](Runtime&, HostObject& o) -> Value { return qint64(ap(o).aLineas.size()); });
        k->property(QStringLiteral("LINVALIDO"), [ap](Runtime&, HostObject& o) -> Value { return ap(o).lInvalido; });
        k->method(QStringLiteral("LOAD"), [ap](Runtime&, HostObject& o, Args&) -> Value {
            ap(o).Load();
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("CHECKVALID"), [ap](Runtime&, HostObject& o, Args&) -> Value { return ap(o).CheckValid(); });
        k->method(QStringLiteral("ISCOMPLETE"), [ap](Runtime&, HostObject& o, Args&) -> Value { return ap(o).IsComplete(); });
        k->method(QStringLiteral("ISFACTURA"), [ap](Runtime&, HostObject& o, Args&) -> Value { return ap(o).IsFactura(); });
        k->method(QStringLiteral("ISINTRACOM"), [ap](Runtime&, HostObject& o, Args&) -> Value { return ap(o).IsIntraCom(); });
        k->method(QStringLiteral("ISRECHAZADO"), [ap](Runtime&, HostObject& o, Args&) -> Value { return ap(o).IsRechazado(); });
        k->method(QStringLiteral("TIPOFACTURA"), [ap](Runtime&, HostObject& o, Args&) -> Value { return ap(o).TipoFactura(); });
        k->method(QStringLiteral("TOSTRING"), [ap](Runtime&, HostObject& o, Args&) -> Value { return ap(o).ToString(); });
        return HostClassPtr(k);
    }();
    return c;
}

HostClassPtr importClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TIMPORTCONTAPLUS"));
        using Self = HostOf<TImportScr>;
        auto imp = [](HostObject& o) -> TImportContaPlus& { return *static_cast<Self&>(o).value->oImp; };
        auto log = [&](const char* n, bool TImportContaPlus::*m) {
            k->property(QString::fromLatin1(n), [imp, m](Runtime&, HostObject& o) -> Value { return imp(o).*m; },
                        [imp, m](Runtime&, HostObject& o, const Value& v) { imp(o).*m = v.toBool(); });
        };
        log("LFULLIMPORT", &TImportContaPlus::lFullImport);
        log("LOEMTOANSI", &TImportContaPlus::lOemToAnsi);
        log("LREDUCIRCTA", &TImportContaPlus::lReducirCta);
        log("LCHECKCIF", &TImportContaPlus::lCheckCif);
        log("LFORCEAPU", &TImportContaPlus::lForceApu);
        log("LCHECKDIREC", &TImportContaPlus::lCheckDirec);
        log("LCHECKBLANCO", &TImportContaPlus::lCheckBlanco);
        log("LCHECKANYDATE", &TImportContaPlus::lCheckAnyDate);
        log("LCAPITALIZE", &TImportContaPlus::lCapitalize);
        k->property(QStringLiteral("NDIARIO"), [imp](Runtime&, HostObject& o) -> Value { return imp(o).nDiario; },
                    [imp](Runtime&, HostObject& o, const Value& v) { imp(o).nDiario = v.toString(); });
        k->property(QStringLiteral("AERRORS"), [imp](Runtime&, HostObject& o) -> Value { return listOf(imp(o).aErrors); });
        k->property(QStringLiteral("NERRORS"), [imp](Runtime&, HostObject& o) -> Value { return qint64(imp(o).nErrors); });
        k->property(QStringLiteral("NWARNINGS"), [imp](Runtime&, HostObject& o) -> Value { return qint64(imp(o).nWarnings); });
        k->property(QStringLiteral("NIMPORT"), [imp](Runtime&, HostObject& o) -> Value { return qint64(imp(o).nImport); });
        k->property(QStringLiteral("NAPUNTES"), [imp](Runtime&, HostObject& o) -> Value { return qint64(imp(o).nApuntes); });
        // New( cFichero ): the other product's journal, where processes read.
        auto crea = [imp](Runtime& rt, HostObject& o, Args& a) -> Value {
            const QString cF = ScrRutaLectura(rt, QStringLiteral("TIMPORTCONTAPLUS:NEW"), a.str(0));
            return !cF.isNull() && imp(o).Create(cF);
        };
        k->method(QStringLiteral("NEW"), crea);
        k->method(QStringLiteral("CREATE"), crea);
        k->method(QStringLiteral("CHECKVALID"), [imp](Runtime&, HostObject& o, Args&) -> Value { return imp(o).CheckValid(); });
        k->method(QStringLiteral("DESCARTADOS"), [imp](Runtime&, HostObject& o, Args&) -> Value { return imp(o).Descartados(); });
        k->method(QStringLiteral("IMPORTAR"), [imp](Runtime&, HostObject& o, Args&) -> Value {
            return !SOLOLECTURA() && imp(o).Importar();
        });
        k->method(QStringLiteral("LIMPIAESTADO"), [imp](Runtime&, HostObject& o, Args&) -> Value {
            return !SOLOLECTURA() && imp(o).LimpiaEstado();
        });
        k->method(QStringLiteral("ISERROR"), [imp](Runtime&, HostObject& o, Args&) -> Value { return imp(o).IsError(); });
        k->method(QStringLiteral("DELERRORS"), [imp](Runtime&, HostObject& o, Args&) -> Value {
            imp(o).DelErrors();
            return Value();
        });
        k->method(QStringLiteral("LOADAPUNTE"), [imp](Runtime&, HostObject& o, Args&) -> Value { return imp(o).LoadApunte(); });
        // oApunte: the entry LoadApunte read.
        k->property(QStringLiteral("OAPUNTE"), [](Runtime&, HostObject& o) -> Value {
            auto p = static_cast<Self&>(o).value;
            if (!p->oImp->oApunte)
                return Value();
            auto a = std::make_shared<TApunteScr>();
            a->oImp = p;
            a->oApu = p->oImp->oApunte.get();
            return Value(makeHostObject(apunteClass(), a));
        });
        k->method(QStringLiteral("END"), [imp](Runtime&, HostObject& o, Args&) -> Value {
            imp(o).End();
            return Value();
        });
        return HostClassPtr(k);
    }();
    return c;
}

// ------------------------------------------------------------------ screen

struct TEditCuentaScr
{
    std::unique_ptr<TEditCuenta> oEdit = std::make_unique<TEditCuenta>();
};

HostClassPtr editCuentaClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TEDITCUENTA"));
        auto ed = [](HostObject& o) -> TEditCuenta& { return *objOf<TEditCuentaScr>(o).oEdit; };
        auto texto = [ed](Runtime&, HostObject& o) -> Value { return ed(o).text(); };
        auto poner = [ed](Runtime&, HostObject& o, const Value& v) { ed(o).setText(v.toString()); };
        k->property(QStringLiteral("CTEXT"), texto, poner);
        k->property(QStringLiteral("VARGET"), texto, poner);
        k->method(QStringLiteral("NEW"), [ed](Runtime&, HostObject& o, Args& a) -> Value {
            if (a[0].isString())
                ed(o).setText(a.str(0));
            return Value(o.shared_from_this());
        });
        // Busca(): the account picker on the text; Sale(): what was typed
        // resolved as on leaving the box (emptied when no account is found).
        k->method(QStringLiteral("BUSCA"), [ed](Runtime&, HostObject& o, Args&) -> Value {
            ed(o).Busca();
            return ed(o).text();
        });
        k->method(QStringLiteral("SALE"), [ed](Runtime&, HostObject& o, Args&) -> Value {
            ed(o).Sale();
            return ed(o).text();
        });
        return HostClassPtr(k);
    }();
    return c;
}

// The process-page console SCRIPTSETMEMO took over, given back by
// SCRIPTSETMEMO() without a destination.
QPointer<QPlainTextEdit>& consolaPrevia()
{
    static QPointer<QPlainTextEdit> p;
    return p;
}

QObject* duenoBloque()
{
    static QObject o;
    return &o;
}

struct TAccionScr
{
    TAtajoScript oAtajo;
    bool lProceso = false;
    std::function<void()> bAccion;
};

HostClassPtr accionClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TACCIONPROCESO"));
        k->property(QStringLiteral("CFILE"), [](Runtime&, HostObject& o) -> Value { return objOf<TAccionScr>(o).oAtajo.cFile; });
        k->property(QStringLiteral("LRUN"), [](Runtime&, HostObject& o) -> Value { return objOf<TAccionScr>(o).oAtajo.lRun; });
        k->property(QStringLiteral("LPROCESO"), [](Runtime&, HostObject& o) -> Value { return objOf<TAccionScr>(o).lProceso; });
        auto corre = [](Runtime&, HostObject& o, Args&) -> Value {
            if (objOf<TAccionScr>(o).bAccion)
                objOf<TAccionScr>(o).bAccion();
            return Value();
        };
        k->method(QStringLiteral("EVAL"), corre);
        k->method(QStringLiteral("RUN"), corre);
        return HostClassPtr(k);
    }();
    return c;
}

}  // namespace

void ScrRegistraAreas(Runtime& rt)
{
    static bool s_lHecho = false;
    if (s_lHecho)
        return;
    s_lHecho = true;

    regClase("TAEATMODELO", "TAeatModelo( nModelo, nVersion )",
             "Un modelo de la agencia: LoadData( nEjercicio, cPeriodo ), Calculate(), Check(), ExportToArray(), "
             "Export( cFichero ) (en la carpeta de procesos o en la de salidas), IsError(), y lo que ven sus cálculos "
             "(Casilla, Nif, Repercutido...).");
    regClase("TAEATREC347_1", "TAeatRec347_1() ... TAeatRec340_2()",
             "Registros de las declaraciones 347, 349, 190 y 340 (cabecera _1, detalle _2, rectificación 349_2R), "
             "con sus miembros por nombre, Check() y Export(); TAeatRecord() para uno propio.");
    regClase("TEXPORTSII", "TExportSII()",
             "El mensaje del SII de las facturas de oFacs (oConta:DatasetSII): cTipo, cLibro, Generar(), Mensajes(), EndPoint().");
    regClase("TREGISTROBANCARIO", "TRegistroBancario( aFila )",
             "Un movimiento del extracto (la fila de LoadFileNorma43 o un hash de sus campos), como lo reciben las reglas.");
    regClase("TBANCOEXPORT", "TBancoExport()",
             "El fichero de transferencias Norma 34: el ordenante, AddItem() (o TBancoExportItem( oExport )), Comprueba() "
             "y Norma34( cFichero ) en la carpeta de procesos o en la de salidas.");
    regClase("TIMPORTCONTAPLUS", "TImportContaPlus( cFichero )",
             "La importación del diario del otro programa: opciones, CheckValid(), Importar(), aErrors, LoadApunte() y "
             "oApunte; TApunteContaPlus( oImport ) es uno de sus asientos.");
    regClase("TEDITCUENTA", "TEditCuenta( cCuenta )", "La casilla de cuenta de los formularios: cText, Busca(), Sale().");

    // ---- returns
    RegistraAeatScripts();   // TAeatRecord and AEATFORMAT
    reg(rt, "TAEATMODELO", [](Runtime&, Args& a) -> Value {
        auto p = std::make_shared<TModeloScr>();
        p->oModelo = std::make_unique<TAeatModelo>(int(a.integer(0)), a.num(1, 1));
        return Value(makeHostObject(modeloClass(), p));
    });
    regRegistro<TAeatRec347_1>(rt, "TAEATREC347_1");
    regRegistro<TAeatRec347_2>(rt, "TAEATREC347_2");
    regRegistro<TAeatRec349_1>(rt, "TAEATREC349_1");
    regRegistro<TAeatRec349_2>(rt, "TAEATREC349_2");
    regRegistro<TAeatRec349_2R>(rt, "TAEATREC349_2R");
    regRegistro<TAeatRec190_1>(rt, "TAEATREC190_1");
    regRegistro<TAeatRec190_2>(rt, "TAEATREC190_2");
    regRegistro<TAeatRec340_1>(rt, "TAEATREC340_1");
    regRegistro<TAeatRec340_2>(rt, "TAEATREC340_2");
    reg(rt, "TEXPORTSII", [](Runtime&, Args&) -> Value { return Value(makeHostObject(siiClass(), std::make_shared<TExportSIIScr>())); });
    regF(rt, "GETNIF", "cNif", 'C', [](Runtime&, Args& a) -> Value { return GETNIF(a.str(0)); });

    // ---- banks
    reg(rt, "TREGISTROBANCARIO", [](Runtime& rt, Args& a) -> Value {
        if (a.count() == 0 || a[0].isNil())
            return TBancosImportador::RegistroScript(TMovBanco());
        const auto m = movDe(a[0]);
        if (!m)
            return raiseArg(rt, QStringLiteral("TREGISTROBANCARIO"),
                            QStringLiteral("Se esperaba una fila del extracto (lista de sus campos) o un hash con sus campos"));
        return TBancosImportador::RegistroScript(*m);
    });
    regF(rt, "BCOCOMBINA", "cPatron, oRegistro", 'C', [](Runtime& rt, Args& a) -> Value {
        const auto m = movDe(a[1]);
        if (!m)
            return raiseArg(rt, QStringLiteral("BCOCOMBINA"), QStringLiteral("Se esperaba un registro bancario"));
        return bancos::BCOCOMBINA(a.str(0), *m);
    });
    regF(rt, "BCOTODATE", "cAAMMDD, nEjercicio", 'D', [](Runtime&, Args& a) -> Value { return dateValue(BCOTODATE(a.str(0), int(a.integer(1)))); });
    regF(rt, "BCOTODECIMAL", "cDigitos", 'N', [](Runtime&, Args& a) -> Value { return num2(BCOTODECIMAL(a.str(0))); });
    regF(rt, "LOADFILENORMA43", "cFichero, @cCuenta, nSaldo, cDiario, cCtaConta", 'A', lector("LOADFILENORMA43", LOADFILENORMA43));
    regF(rt, "LOADFILENORMACAMT053", "cFichero, @cCuenta, nSaldo, cDiario, cCtaConta", 'A', lector("LOADFILENORMACAMT053", LOADFILENORMACAMT053));
    regF(rt, "LOADFILEBANCOS", "cFichero, @cCuenta, nSaldo, cDiario, cCtaConta", 'A', lector("LOADFILEBANCOS", LOADFILEBANCOS));
    regF(rt, "LOADFILEINFONORMA43", "cFichero, @cError", 'A', lectorInfo("LOADFILEINFONORMA43", LOADFILEINFONORMA43));
    regF(rt, "LOADFILEINFONORMACAMT053", "cFichero, @cError", 'A', lectorInfo("LOADFILEINFONORMACAMT053", LOADFILEINFONORMACAMT053));

    // ---- transfers
    reg(rt, "TBANCOEXPORT", [](Runtime&, Args&) -> Value { return Value(makeHostObject(exportClass(), std::make_shared<TBancoExport>())); });
    // TBancoExportItem( oExport ): a new transfer of that file (oExport:AddItem()),
    // or one on its own without a file.
    reg(rt, "TBANCOEXPORTITEM", [](Runtime&, Args& a) -> Value {
        if (auto p = deClase<TBancoExport>(a[0], exportClass())) {
            p->AddItem();
            return itemDe(p->aItems.last(), p);
        }
        return itemDe(std::make_shared<TBancoExportItem>(), nullptr);
    });
    regF(rt, "CTOB", "cTexto", 'C', [](Runtime&, Args& a) -> Value { return CTOB(a.str(0)); });

    // ---- import
    reg(rt, "TIMPORTCONTAPLUS", [](Runtime& rt, Args& a) -> Value {
        auto p = std::make_shared<TImportScr>();
        if (a[0].isString())
            if (const QString cF = ScrRutaLectura(rt, QStringLiteral("TIMPORTCONTAPLUS"), a.str(0)); !cF.isNull())
                p->oImp->Create(cF);
        return Value(makeHostObject(importClass(), p));
    });
    reg(rt, "TAPUNTECONTAPLUS", [](Runtime& rt, Args& a) -> Value {
        auto i = deClase<TImportScr>(a[0], importClass());
        if (!i)
            return raiseArg(rt, QStringLiteral("TAPUNTECONTAPLUS"), QStringLiteral("Se esperaba un importador de TImportContaPlus()"));
        auto p = std::make_shared<TApunteScr>();
        p->oImp = i;
        p->oPropio = std::make_unique<TApunteContaPlus>(i->oImp.get());
        p->oApu = p->oPropio.get();
        return Value(makeHostObject(apunteClass(), p));
    });
    regF(rt, "CONTAPLUSTRANSFORMCUENTA", "cCodigo, @cError", 'C', [](Runtime&, Args& a) -> Value {
        QString cError;
        const QString c = CONTAPLUSTRANSFORMCUENTA(a.str(0), &cError);
        a.set(1, cError);
        return c;
    });

    // ---- screen
    reg(rt, "TEDITCUENTA", [](Runtime&, Args& a) -> Value {
        auto p = std::make_shared<TEditCuentaScr>();
        if (a[0].isString())
            p->oEdit->setText(a.str(0));
        return Value(makeHostObject(editCuentaClass(), p));
    });
    // SHOWAPUNTE( oAsiento ): "Mostrar apunte" over the active window.
    regF(rt, "SHOWAPUNTE", "oAsiento", 'U', [](Runtime& rt, Args& a) -> Value {
        const auto p = ScrAsientoDe(a[0].deref());
        if (!p)
            return raiseArg(rt, QStringLiteral("SHOWAPUNTE"), QStringLiteral("Se esperaba un asiento (oConta:NuevoAsiento())"));
        SHOWAPUNTE(*p, ventanaActiva());
        return Value();
    });
    // SCRIPTSETMEMO( bDestino ): the output of ? and ?? goes to the block;
    // SCRIPTSETMEMO() gives it back to the process page's console.
    regF(rt, "SCRIPTSETMEMO", "bDestino", 'L', [](Runtime&, Args& a) -> Value {
        TConsolaScript::Flush();
        const Value b = a[0].deref();
        if (b.isBlock()) {
            if (auto* m = qobject_cast<QPlainTextEdit*>(TConsolaScript::Owner()))
                consolaPrevia() = m;
            TConsolaScript::SetTarget(
                duenoBloque(), [b](const QString& c) { Runtime::instance().evalBlock(b, {Value(c)}); }, nullptr);
            return true;
        }
        SCRIPTSETMEMO(consolaPrevia().data());
        return consolaPrevia() != nullptr;
    });
    // BUILDUSEREXEC( aFicheros, nIndice ): the action of a menu entry; a
    // file is a path or {path, lEjecutar}; :Eval() runs it.
    regF(rt, "BUILDUSEREXEC", "aFicheros, nIndice", 'O', [](Runtime&, Args& a) -> Value {
        QList<TAtajoScript> l;
        if (const Array* p = a[0].deref().array())
            for (const Value& x : p->items) {
                TAtajoScript o;
                if (const Array* q = x.deref().array()) {
                    o.cFile = q->items.empty() ? QString() : q->items[0].deref().toString();
                    o.lRun = q->items.size() > 1 && q->items[1].deref().toBool();
                } else {
                    o.cFile = x.deref().toString();
                }
                l << o;
            }
        const int n = int(a.integer(1)) - 1;
        if (n < 0 || n >= l.size())
            return Value();
        auto p = std::make_shared<TAccionScr>();
        p->oAtajo = l.at(n);
        p->lProceso = AtajosScript::EsProceso(p->oAtajo.cFile);
        p->bAccion = BUILDUSEREXEC(FrmMainWindow(), l, n);
        return Value(makeHostObject(accionClass(), p));
    });
    // SENDERRORLOG( cTexto, cTipo, lSilencio ): a file named is read only
    // where processes read.
    regF(rt, "SENDERRORLOG", "cTexto, cTipo, lSilencio", 'L', [](Runtime& rt, Args& a) -> Value {
        QString c = a.str(0);
        if (QFileInfo(ScrFicheroLectura(c)).isFile() && (c = ScrRutaLectura(rt, QStringLiteral("SENDERRORLOG"), c)).isNull())
            return false;
        return SENDERRORLOG(c, a.str(1, QStringLiteral("Error ejecución")), a.logical(2));
    });
}
