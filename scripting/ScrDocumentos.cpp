// Journal entries and invoices as script objects: TAsientoContable and
// TFacturaContable under their own names, and what oConta's factories give.

#include "scripting/ScriptHost.h"
#include "scripting/ScrEnlaces.h"

#include "invoices/TFacturaContable.h"
#include "journal/TAsientoContable.h"
#include "services/Cuentas.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"

using namespace vscript;

namespace scrhost {

// ------------------------------------------------------------------ journal entries

HostClassPtr asientoClass()
{
    // The class is built once, in a static initialised by this lambda. Every entry object shares
    // this pointer, and ScrAsientoDe compares against it.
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
        // NEW always resets with Init and loads only when the first argument is a non-zero number.
        // It returns the object itself, so TAsientoContable():New( n ) chains. A failed load shows
        // in LERROR and CERROR, not in the answer.
        k->method(QStringLiteral("NEW"), [](Runtime&, HostObject& o, Args& a) -> Value {
            A& x = objOf<A>(o);
            x.Init();
            if (a[0].isNumber() && a.integer(0) != 0)
                x.CargaAsiento(a.integer(0));
            return Value(o.shared_from_this());
        });
        // INIT and NUEVOASIENTO do the same thing: Init, then the object is returned.
        k->method(QStringLiteral("INIT"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<A>(o).Init();
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("NUEVOASIENTO"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<A>(o).Init();
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("CARGAASIENTO"), [](Runtime&, HostObject& o, Args& a) -> Value {
            // The answer is the negation of lError after the load.
            objOf<A>(o).CargaAsiento(a.integer(0));
            return !objOf<A>(o).lError;
        });
        k->method(QStringLiteral("ADDAPUNTE"), [](Runtime&, HostObject& o, Args& a) -> Value {
            // The account goes through FORMATCUENTA, and the type is trimmed and upper-cased, so '
            // d ' becomes 'D'. The answer is AddApunte's result plus one, matching APUNTE's
            // numbering from 1.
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
            // Numbering from 1 becomes 0-based here. With 3 lines, APUNTE(3) reads index 2, while
            // APUNTE(0) and APUNTE(4) give an empty value.
            const int n = int(a.integer(0)) - 1;
            if (n < 0 || n >= x.NumLineas())
                return Value();
            const A::TApunte p = x.Apunte(n);
            Value h = Value::newHash();
            // Keys are case-insensitive, so a process may read the field as cuenta or CUENTA.
            h.hash()->caseInsensitive = true;
            h.hash()->set(QStringLiteral("CUENTA"), p.cCuenta);
            h.hash()->set(QStringLiteral("DESCRIP"), p.cDescrip);
            h.hash()->set(QStringLiteral("TIPO"), p.cTipo);
            // The amount keeps two decimals.
            h.hash()->set(QStringLiteral("IMPORTE"), Value::number(p.nImporte, 2));
            h.hash()->set(QStringLiteral("ID"), Value(p.nId));
            h.hash()->set(QStringLiteral("NOMBRE"), p.cNombre);
            h.hash()->set(QStringLiteral("TERCEROID"), Value(p.nTerceroID));
            return h;
        });
        k->method(QStringLiteral("GETDATASET"), [](Runtime&, HostObject& o, Args&) -> Value {
            // datasetOf wraps the entry's dataset, so the process gets a dataset object like any
            // other.
            return datasetOf(objOf<A>(o).GetDataset());
        });
        k->method(QStringLiteral("ACTUALIZACUENTAS"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<A>(o).ActualizaCuentas();
            return Value();
        });
        // ValidaAsiento( @cMsg ): the messages also go to the variable.
        k->method(QStringLiteral("VALIDAASIENTO"), [](Runtime&, HostObject& o, Args& a) -> Value {
            // cMsg starts empty rather than from the script, and slot 0 is overwritten even when
            // the entry is valid.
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
            // Both by-reference slots are read before the call and written back after it, so
            // Puntea may change the account the process passed.
            QString cCuenta = a.str(0);
            // With no candidate the message stays as the script left it: a
            // rule that tries several accounts keeps its first reason.
            QString cMsg = a.str(4);
            // Puntea takes the amount, the type, a limit date through dateOf, the message and
            // lAsistido.
            const bool lOk = objOf<A>(o).Puntea(cCuenta, a.num(1), a.str(2), dateOf(a, 3), cMsg, a.logical(5));
            a.set(0, cCuenta);
            a.set(4, cMsg);
            return lOk;
        });
        // GRABAASIENTO and GRABAETIQUETAS, the two saving methods, are handed to
        // soloLecturaEscritores together with the class.
        soloLecturaEscritores(*k, {"GRABAASIENTO", "GRABAETIQUETAS"});
        return HostClassPtr(k);
    }();
    return c;
}

Value nuevoAsiento(qint64 nAsiento)
{
    // oConta's factory uses this. No Init is called, and 0 leaves the new entry unloaded. The
    // object is tied to the shared class, so ScrAsientoDe recognises it.
    auto p = std::make_shared<TAsientoContable>();
    if (nAsiento)
        p->CargaAsiento(nAsiento);
    return Value(makeHostObject(asientoClass(), p));
}

// ------------------------------------------------------------------ invoices

HostClassPtr facturaClass()
{
    // Same pattern as the entry class: built once, and ScrFacturaDe compares against this pointer.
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
        // The numbered fields come in sets of three, 1 to 3, each bound straight to the member of
        // the same name.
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
        // NEW resets with Init and loads only for a non-zero numeric first argument, passing the
        // second argument as a logical to CargaFactura. It returns the object either way.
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
            // Unlike CARGAASIENTO, the answer is CargaFactura's own result rather than a reading
            // of lError.
            return objOf<F>(o).CargaFactura(a.integer(0), a.logical(1));
        });
        k->method(QStringLiteral("VALIDAFACTURA"), [](Runtime&, HostObject& o, Args& a) -> Value {
            // ValidaFactura takes the message by reference, and the message is written to slot 0
            // whatever the result.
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
            // The first flag defaults to true and the third argument to ES.
            objOf<F>(o).CalculaIva(a.logical(0, true), a.logical(1), a.str(2, QStringLiteral("ES")));
            return Value();
        });
        k->method(QStringLiteral("TOTAL"), [](Runtime&, HostObject& o, Args&) -> Value {
            // The total is kept in cents, and dividing by 100 with two decimals turns 12345 into
            // 123.45.
            return Value::number(double(objOf<F>(o).TotalCentimos()) / 100.0, 2);
        });
        k->method(QStringLiteral("GRABARASIENTO"), [](Runtime&, HostObject& o, Args&) -> Value {
            return objOf<F>(o).GrabarAsiento();
        });
        k->method(QStringLiteral("GRABARRETENCION"), [](Runtime&, HostObject& o, Args&) -> Value {
            return objOf<F>(o).GrabarRetencion();
        });
        // The four saving methods go to soloLecturaEscritores.
        soloLecturaEscritores(*k, {"GRABARFACTURA", "GRABAETIQUETAS", "GRABARASIENTO", "GRABARRETENCION"});
        return HostClassPtr(k);
    }();
    return c;
}

Value nuevaFactura(qint64 nAsiento, bool lSilencioso)
{
    // The constructor receives nAsiento and lSilencioso directly, and NEW's Init path is not
    // taken.
    auto p = std::make_shared<TFacturaContable>(nAsiento, lSilencioso);
    return Value(makeHostObject(facturaClass(), p));
}

}  // namespace scrhost

using namespace scrhost;

std::shared_ptr<TAsientoContable> ScrAsientoDe(const Value& v)
{
    // The value is dereferenced first. Only an object of the shared entry class is accepted, and
    // any other value gives nullptr.
    auto* o = dynamic_cast<HostObject*>(v.deref().object());
    if (!o || o->hostClass() != asientoClass())
        return nullptr;
    return static_cast<HostOf<TAsientoContable>&>(*o).value;
}

std::shared_ptr<TFacturaContable> ScrFacturaDe(const Value& v)
{
    // The same check runs against the invoice class, so a journal entry object passed here gives
    // nullptr.
    auto* o = dynamic_cast<HostObject*>(v.deref().object());
    if (!o || o->hostClass() != facturaClass())
        return nullptr;
    return static_cast<HostOf<TFacturaContable>&>(*o).value;
}
