// Bills, bill operations and remittances as script objects (what
// oConta:NuevoEfectoOper, CargaEfecto and CargaRemesa give).

#include "scripting/ScrEnlaces.h"
#include "scripting/ScriptHost.h"

#include "portfolio/TEfecto.h"
#include "services/Cuentas.h"
#include "portfolio/TEfectoOper.h"
#include "portfolio/TRemesa.h"
#include "services/TContaServicios.h"

using namespace vscript;

namespace scrhost {

// ------------------------------------------------------------------ bills and remittances

// The closing, error test and error box every portfolio object offers a script.
template <class T>
void bindCierreYError(HostClass& k)
{
    // END calls the object's End and gives the script NIL, whatever End does.
    k.method(QStringLiteral("END"), [](Runtime&, HostObject& o, Args&) -> Value {
        objOf<T>(o).End();
        return Value();
    });
    // ISERROR hands the object's error test back as the script's logical value.
    k.method(QStringLiteral("ISERROR"), [](Runtime&, HostObject& o, Args&) -> Value { return objOf<T>(o).IsError(); });
    // SHOWERROR passes its first argument to ShowError as text and returns NIL.
    k.method(QStringLiteral("SHOWERROR"), [](Runtime&, HostObject& o, Args& a) -> Value {
        objOf<T>(o).ShowError(a.str(0));
        return Value();
    });
}

// The script class TEFECTOOPER. It is built on the first call and held in a function-local static,
// so every later call returns the same shared class object and the bindings are registered only
// once.
HostClassPtr efectoOperClass()
{
    static HostClassPtr c = [] {
        using E = TEfectoOper;
        auto k = std::make_shared<HostClass>(QStringLiteral("TEFECTOOPER"));
        // The getter and setter are moved into the property's closures by value because the
        // parameters of prop end with each call. k is captured by reference, which only holds
        // while the outer initializer runs.
        auto prop = [&](const char* name, std::function<Value(E&)> get, std::function<void(E&, const Value&)> set) {
            k->property(QString::fromLatin1(name), [get](Runtime&, HostObject& o) -> Value { return get(objOf<E>(o)); },
                        [set](Runtime&, HostObject& o, const Value& v) { set(objOf<E>(o), v); });
        };
        // Enumerated values are widened to qint64 for the script and narrowed back with int() when
        // assigned, so a script value outside int range is truncated.
        prop("NTIPO", [](E& e) { return Value(qint64(e.nTipo())); }, [](E& e, const Value& v) { e.SetTipo(int(v.toInt())); });
        prop("NAPUNTE", [](E& e) { return Value(e.nApunte()); }, [](E& e, const Value& v) { e.SetApunte(v.toInt()); });
        prop("NESTADONEW", [](E& e) { return Value(qint64(e.nEstadoNew())); }, [](E& e, const Value& v) { e.SetEstadoNew(int(v.toInt())); });
        prop("NESTADOOLD", [](E& e) { return Value(qint64(e.nEstadoOld())); }, [](E& e, const Value& v) { e.SetEstadoOld(int(v.toInt())); });
        prop("NBANCOID", [](E& e) { return Value(qint64(e.nBancoID())); }, [](E& e, const Value& v) { e.SetBanco(int(v.toInt())); });
        // The plain fields are bound straight to members through bindText, bindDate, bindInt,
        // bindNum and bindBool, one helper per script type.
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
        // NUEVOEFECTO returns the object itself, so a script can chain calls on the result, as in
        // oOp:NuevoEfecto():GrabaEfecto().
        k->method(QStringLiteral("NUEVOEFECTO"), [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<E>(o).NuevoEfecto();
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("GRABAEFECTO"), [](Runtime&, HostObject& o, Args& a) -> Value {
            // The first argument is read as a logical, true when the script leaves it out, and
            // GrabaEfecto's result goes back to the script.
            return objOf<E>(o).GrabaEfecto(a.logical(0, true));
        });
        k->method(QStringLiteral("VALIDAEFECTO"), [](Runtime&, HostObject& o, Args&) -> Value { return objOf<E>(o).ValidaEfecto(); });
        k->method(QStringLiteral("MEZCLACUENTA"), [](Runtime&, HostObject& o, Args& a) -> Value {
            // Only the second argument goes through FORMATCUENTA before MezClaCuenta. The first is
            // passed as written.
            return objOf<E>(o).MezClaCuenta(a.str(0), FORMATCUENTA(a.str(1)));
        });
        // NEW ignores its arguments and returns the object unchanged, so New() is only a way to
        // get the object back.
        k->method(QStringLiteral("NEW"), [](Runtime&, HostObject& o, Args&) -> Value { return Value(o.shared_from_this()); });
        bindCierreYError<E>(*k);
        // The listed method names are handed to soloLecturaEscritores. Here the list holds only
        // GRABAEFECTO.
        soloLecturaEscritores(*k, {"GRABAEFECTO"});
        return HostClassPtr(k);
    }();
    return c;
}

// The script class TEFECTO, built once like TEFECTOOPER and returned shared on every call.
HostClassPtr efectoClass()
{
    static HostClassPtr c = [] {
        using E = TEfecto;
        auto k = std::make_shared<HostClass>(QStringLiteral("TEFECTO"));
        // NAPUNTE reads through nApunte() and writes through SetApunte, not through a member
        // binding.
        k->property(QStringLiteral("NAPUNTE"), [](Runtime&, HostObject& o) -> Value { return Value(objOf<E>(o).nApunte()); },
                    [](Runtime&, HostObject& o, const Value& v) { objOf<E>(o).SetApunte(v.toInt()); });
        // OOPERS has only a getter, so it is read-only. It calls GetOpers() with no argument,
        // unlike the GETOPERS method, which passes the script's flag.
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
            // The fourth argument is kept as text when it is a string and as an integer when it is
            // a number. Anything else, NIL included, becomes a null QVariant, so NuevoEstado
            // receives the bank in the form the script gave it.
            const QVariant xBanco = a[3].isString() ? QVariant(a.str(3)) : a[3].isNumber() ? QVariant(a.integer(3)) : QVariant();
            // The first two arguments are narrowed to int, the third is read as a date, and the
            // fifth defaults to true when omitted.
            return objOf<E>(o).NuevoEstado(int(a.integer(0)), int(a.integer(1)), dateOf(a, 2), xBanco, a.logical(4, true));
        });
        k->method(QStringLiteral("BORRAULTIMOESTADO"), [](Runtime&, HostObject& o, Args& a) -> Value {
            return objOf<E>(o).BorraUltimoEstado(a.logical(0, true));
        });
        k->method(QStringLiteral("ANTERIORESTADO"), [](Runtime&, HostObject& o, Args&) -> Value {
            // AnteriorEstado's result is widened to qint64 so the script receives a number.
            return Value(qint64(objOf<E>(o).AnteriorEstado()));
        });
        k->method(QStringLiteral("GETOPERS"), [](Runtime&, HostObject& o, Args& a) -> Value {
            return datasetOf(objOf<E>(o).GetOpers(a.logical(0)));
        });
        // New( nApunte ): the bill of that journal line.
        k->method(QStringLiteral("NEW"), [](Runtime&, HostObject& o, Args& a) -> Value {
            // A non-numeric or missing argument leaves the current journal line untouched; only a
            // number selects another bill.
            if (a[0].isNumber())
                objOf<E>(o).SetApunte(a.integer(0));
            return Value(o.shared_from_this());
        });
        bindCierreYError<E>(*k);
        // The two methods that change a bill's states are the ones handed to
        // soloLecturaEscritores.
        soloLecturaEscritores(*k, {"NUEVOESTADO", "BORRAULTIMOESTADO"});
        return HostClassPtr(k);
    }();
    return c;
}

// The script class TREMESA, built once on first call and shared afterwards.
HostClassPtr remesaClass()
{
    static HostClassPtr c = [] {
        using R = TRemesa;
        auto k = std::make_shared<HostClass>(QStringLiteral("TREMESA"));
        k->property(QStringLiteral("NREMESAID"), [](Runtime&, HostObject& o) -> Value { return Value(objOf<R>(o).nRemesaID()); },
                    [](Runtime&, HostObject& o, const Value& v) { objOf<R>(o).SetRemesaID(v.toInt()); });
        // OEFECTOS is read-only and turns GetEfectos() into a script dataset each time it is read.
        k->property(QStringLiteral("OEFECTOS"), [](Runtime&, HostObject& o) -> Value { return datasetOf(objOf<R>(o).GetEfectos()); });
        // Unlike NTIPO on TEFECTOOPER, the remittance's NTIPO has no setter, so a script cannot
        // assign it.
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
        // m is shorthand that converts the Latin-1 name and moves the method into the class.
        auto m = [&](const char* name, M fn) { k->method(QString::fromLatin1(name), std::move(fn)); };
        m("ESTADO", [](Runtime&, HostObject& o, Args& a) -> Value {
            // A first argument that is not a number is passed as -1. For example, Estado() passes
            // -1 and true, while Estado(3, .F.) passes 3 and false.
            return objOf<R>(o).Estado(a[0].isNumber() ? int(a.integer(0)) : -1, a.logical(1, true));
        });
        m("HISTORIA", [](Runtime&, HostObject& o, Args&) -> Value { return objOf<R>(o).Historia(); });
        m("OPERACION", [](Runtime&, HostObject& o, Args& a) -> Value {
            // As in ESTADO, a missing or non-numeric operation becomes -1.
            return objOf<R>(o).Operacion(a[0].isNumber() ? int(a.integer(0)) : -1);
        });
        m("SUPRIMIR", [](Runtime&, HostObject& o, Args&) -> Value { return objOf<R>(o).Suprimir(); });
        m("GRABAR", [](Runtime&, HostObject& o, Args&) -> Value { return objOf<R>(o).Grabar(); });
        m("VALIDAR", [](Runtime&, HostObject& o, Args&) -> Value { return objOf<R>(o).Validar(); });
        m("ENVIAR", [](Runtime&, HostObject& o, Args& a) -> Value { return objOf<R>(o).Enviar(dateOf(a, 0)); });
        m("COBRARGESTIONCOBRO", [](Runtime&, HostObject& o, Args& a) -> Value {
            // The arguments are read in order as date, number and text. A script that omits any of
            // them gets whatever dateOf, num and str return for a missing argument.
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
        // EXPORTGESTIONCOBRO discards any result of the export and always returns NIL.
        m("EXPORTGESTIONCOBRO", [](Runtime&, HostObject& o, Args&) -> Value {
            objOf<R>(o).ExportGestionCobro();
            return Value();
        });
        // The transfer file, written only where processes may write.
        m("EXPORTTRANSFER", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            // ScrRutaEscritura receives the runtime, the method's label and the requested path. A
            // null result means the path is refused.
            const QString cF = ScrRutaEscritura(rt, QStringLiteral("TREMESA:EXPORTTRANSFER"), a.str(0));
            // Because of the short circuit, a refused path never reaches ExportTransfer, and the
            // script simply gets false.
            return !cF.isNull() && objOf<R>(o).ExportTransfer(cF, dateOf(a, 1), a.logical(2));
        });
        // New( nRemesaID ): the remittance of that number.
        m("NEW", [](Runtime&, HostObject& o, Args& a) -> Value {
            // As in TEFECTO:New, only a numeric argument changes the remittance number.
            if (a[0].isNumber())
                objOf<R>(o).SetRemesaID(a.integer(0));
            return Value(o.shared_from_this());
        });
        bindCierreYError<R>(*k);
        // Every method that records, sends, collects, pays, expires or deletes a remittance is in
        // this list. The read-only queries and both exports are left out.
        soloLecturaEscritores(*k, {"SUPRIMIR", "GRABAR", "ENVIAR", "COBRARGESTIONCOBRO", "COBRARGESTIONDTO", "PAGARCONFIRMING", "PAGARRECIBOS",
                                "PAGARTRANSFER", "PAGAR", "VENCERGESTIONCOBRO", "VENCERGESTIONDTO", "VENCERPAGOS"});
        return HostClassPtr(k);
    }();
    return c;
}

}  // namespace scrhost
