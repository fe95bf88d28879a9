// What processes reach by name of the engine itself, the portfolio classes,
// the error functions and two small helpers of the books:
//
//   TScript( cTexto ), TScrFun( cCabecera, oScript ), TScrLin( cSentencia, oFun )
//   TEfecto( nApunte ), TEfectoOper(), TRemesa( nRemesaID )
//   ERRORMESSAGE( oError ), ERRORSHORTINFO( oError ), MV_BREAK( oError ),
//   VELMARERROR( oError, nNivel, lMostrar ), LOGERROR( oError, nNivel ),
//   SHOWERROR( cMensaje, aOpciones )
//   TEFECTOOPERCUENTAS(), ARRAY2GRAPHDATA( aValores )
//
// An engine a process makes compiles into the table of public functions
// that every engine shares (a function of the same name replaces the
// process's own); the running process stays the current engine afterwards.

#include "scripting/ScrEnlaces.h"
#include "scripting/ScrInternal.h"
#include "scripting/ScriptHost.h"

#include "platform/error/VelmarError.h"
#include "platform/script/ScriptError.h"
#include "portfolio/TEfecto.h"
#include "portfolio/TEfectoOper.h"
#include "portfolio/TRemesa.h"
#include "services/Cuentas.h"
#include "statements/core/TGraficosDatos.h"

#include <QFileInfo>

using namespace vscript;
using namespace scrhost;

namespace {

// ------------------------------------------------------------------ the engine

struct TMotorScript
{
    // Each TMotorScript made by default owns a fresh engine. The OSCRIPT property of TSCRFUN
    // instead builds one around an existing oDueno pointer, so two script objects can then drive
    // the same engine and see the same compiled functions, text and error.
    std::shared_ptr<TScript> oScript = std::make_shared<TScript>();
};

// A function under construction for the TSCRFUN class, shared by pointer between its host object
// and any TSCRLIN built on it. The order is fixed: lines are added while lCerrada is false, a
// successful Close files the function in oDueno, and only then may Run call it.
struct TFuncionScr
{
    std::shared_ptr<TScript> oDueno;   // keeps the engine the function compiles in alive
    // Built on the raw pointer oDueno.get() in TSCRFUN(), so it must not outlive oDueno.
    std::shared_ptr<TScrFun> oFun;
    // Turns true only when Close() succeeds, and never turns back. From then on ADDLINE answers
    // false, a further CLOSE answers true without calling Close() again, and RUN is allowed.
    bool lCerrada = false;
};

// A single statement compiled against a TFuncionScr. oLin is made from the raw pointer
// oFun->oFun.get(), so the shared oFun here keeps that function, and through its oDueno the
// engine, alive while the line object exists.
struct TLineaScr
{
    std::shared_ptr<TFuncionScr> oFun;
    std::unique_ptr<TScrLin> oLin;
};

// Declared ahead because motorDe, defined before it, compares an object's class with this
// singleton.
HostClassPtr motorClass();

// Casts without checking the class. It is called only from the TSCRIPT class's own property and
// method lambdas, whose object is a TMotorScript host object.
TScript& motor(HostObject& o) { return *static_cast<HostObjectOf<TMotorScript>&>(o).value.oScript; }

// The engine of a value made by TScript(), nullptr for any other.
std::shared_ptr<TScript> motorDe(const Value& v)
{
    // deref() lets a by-reference argument through. A non-object value gives nullptr here, and
    // dynamic_cast gives nullptr for objects that are not host objects.
    auto* o = dynamic_cast<HostObject*>(v.deref().isObject() ? v.deref().object() : nullptr);
    // Identity test against the single TSCRIPT class, so host objects of any other class, such as
    // a TSCRFUN, are refused.
    if (!o || o->hostClass() != motorClass())
        return nullptr;
    return static_cast<HostObjectOf<TMotorScript>&>(*o).value.oScript;
}

HostClassPtr motorClass()
{
    // Built once, on first call, by the lambda. Every TSCRIPT object then shares this one
    // HostClass, which is what makes the pointer comparison in motorDe work.
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TSCRIPT"));
        // Readable and writable; the setter stores any value through toString(). This text is what
        // COMPILE uses when it is called without an argument.
        k->property(QStringLiteral("CTEXT"), [](Runtime&, HostObject& o) -> Value { return motor(o).cText; },
                    [](Runtime&, HostObject& o, const Value& v) { motor(o).cText = v.toString(); });
        // CERROR, CLINE, NLINE and CPPO have getters only, so scripts can read but not assign
        // them.
        k->property(QStringLiteral("CERROR"), [](Runtime&, HostObject& o) -> Value { return motor(o).cError; });
        k->property(QStringLiteral("CLINE"), [](Runtime&, HostObject& o) -> Value { return motor(o).cLine; });
        k->property(QStringLiteral("NLINE"), [](Runtime&, HostObject& o) -> Value { return qint64(motor(o).nLine); });
        k->property(QStringLiteral("CPPO"), [](Runtime&, HostObject& o) -> Value { return motor(o).cPPO; });
        k->property(QStringLiteral("LPREPROCESS"), [](Runtime&, HostObject& o) -> Value { return motor(o).lPreprocess; },
                    [](Runtime&, HostObject& o, const Value& v) { motor(o).lPreprocess = v.toBool(); });
        // A string argument replaces cText, while anything else keeps it. The object itself is
        // returned, so TScript():New( cTexto ) yields the engine.
        k->method(QStringLiteral("NEW"), [](Runtime&, HostObject& o, Args& a) -> Value {
            if (a[0].isString())
                motor(o).cText = a.str(0);
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("COMPILE"), [](Runtime&, HostObject& o, Args& a) -> Value {
            // The guard lives until the lambda returns, so it spans the whole compile. COMPILE,
            // PREPROCESS, RUN and LOADPCODE each hold one; the queries such as ISFUNCTION and
            // GETERROR do not.
            TScrGuardaActual g;
            // Without a string the engine compiles its own cText, as set by TScript( cTexto ),
            // New( cTexto ) or an assignment to cText.
            return a[0].isString() ? motor(o).Compile(a.str(0)) : motor(o).Compile();
        });
        k->method(QStringLiteral("PREPROCESS"), [](Runtime&, HostObject& o, Args& a) -> Value {
            TScrGuardaActual g;
            return motor(o).PreProcess(a.str(0));
        });
        // Run( cFuncion, ... ): up to ten arguments, by value.
        k->method(QStringLiteral("RUN"), [](Runtime&, HostObject& o, Args& a) -> Value {
            TScrGuardaActual g;
            QList<Value> l;
            // Starts at 1 because argument 0 is the function name, and stops after ten values, so
            // extra arguments are dropped silently. With twelve arguments, indices 1 to 10 are
            // passed and 11 is not. deref() hands over what a @ reference points to rather than
            // the reference itself.
            for (int i = 1; i < a.count() && l.size() < 10; ++i)
                l << a[i].deref();
            return motor(o).Run(a.str(0), l);
        });
        k->method(QStringLiteral("ISFUNCTION"), [](Runtime&, HostObject& o, Args& a) -> Value {
            return motor(o).IsFunction(a.str(0), a.logical(1));
        });
        k->method(QStringLiteral("DELFUNCTION"), [](Runtime&, HostObject& o, Args& a) -> Value {
            return motor(o).DelFunction(a.str(0), a.logical(1));
        });
        k->method(QStringLiteral("ADDRULE"), [](Runtime&, HostObject& o, Args& a) -> Value {
            motor(o).AddRule(a.str(0));
            return Value();
        });
        k->method(QStringLiteral("ADDERROR"), [](Runtime&, HostObject& o, Args& a) -> Value {
            // The second argument defaults to true when absent.
            return motor(o).AddError(a.str(0), a.logical(1, true));
        });
        k->method(QStringLiteral("ISERROR"), [](Runtime&, HostObject& o, Args&) -> Value { return motor(o).IsError(); });
        k->method(QStringLiteral("GETERROR"), [](Runtime&, HostObject& o, Args&) -> Value { return motor(o).GetError(); });
        k->method(QStringLiteral("MSGERROR"), [](Runtime&, HostObject& o, Args&) -> Value { return motor(o).MsgError(); });
        k->method(QStringLiteral("SAVEPCODE"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            QString cF = a.str(0);
            // An empty name skips the path check and reaches SavePCode empty. Any other name is
            // replaced by the path ScrRutaEscritura grants, and a null answer from it ends the
            // call with NIL before SavePCode runs.
            if (!cF.isEmpty() && (cF = ScrRutaEscritura(rt, QStringLiteral("TSCRIPT:SAVEPCODE"), cF)).isNull())
                return Value();
            return motor(o).SavePCode(cF);
        });
        // LoadPCode( cFicheroOTexto ): a file is read only where processes read.
        k->method(QStringLiteral("LOADPCODE"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            QString c = a.str(0);
            // Text with a newline is always taken as p-code text. A single line counts as a file
            // only when ScrFicheroLectura names an existing file; ScrRutaLectura must then grant
            // the path, which replaces c, or the call answers NIL. A single line naming no file
            // goes on as text.
            if (!c.contains(QLatin1Char('\n')) && QFileInfo(ScrFicheroLectura(c)).isFile()
                && (c = ScrRutaLectura(rt, QStringLiteral("TSCRIPT:LOADPCODE"), c)).isNull())
                return Value();
            TScrGuardaActual g;
            return motor(o).LoadPCode(c);
        });
        return HostClassPtr(k);
    }();
    return c;
}

HostClassPtr funClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TSCRFUN"));
        using Self = HostObjectOf<std::shared_ptr<TFuncionScr>>;
        // Unchecked cast, like motor(). The lambdas of this class receive TSCRFUN objects, whose
        // value is a shared TFuncionScr.
        auto fun = [](HostObject& o) -> TFuncionScr& { return *static_cast<Self&>(o).value; };
        k->property(QStringLiteral("CNAME"), [fun](Runtime&, HostObject& o) -> Value { return fun(o).oFun->cName; });
        k->property(QStringLiteral("CPARAMS"), [fun](Runtime&, HostObject& o) -> Value { return fun(o).oFun->cParams; });
        k->property(QStringLiteral("LSTATIC"), [fun](Runtime&, HostObject& o) -> Value { return fun(o).oFun->lStatic; });
        k->property(QStringLiteral("NLINES"), [fun](Runtime&, HostObject& o) -> Value { return qint64(fun(o).oFun->aLines.size()); });
        // The error text of the engine the function was built on, which is oDueno from TSCRFUN().
        k->property(QStringLiteral("CERROR"), [fun](Runtime&, HostObject& o) -> Value { return fun(o).oFun->oScript->cError; });
        k->property(QStringLiteral("OSCRIPT"), [fun](Runtime&, HostObject& o) -> Value {
            // Each read wraps the same engine pointer in a new TSCRIPT object, so compiling or
            // running through it acts on this function's own engine.
            return Value(makeHostObject(motorClass(), TMotorScript{fun(o).oDueno}));
        });
        k->method(QStringLiteral("ADDLINE"), [fun](Runtime&, HostObject& o, Args& a) -> Value {
            TFuncionScr& f = fun(o);
            if (f.lCerrada)
                return false;
            return f.oFun->AddLine(a.str(0));
        });
        // Close(): checks its structures and files it in its engine's table.
        k->method(QStringLiteral("CLOSE"), [fun](Runtime&, HostObject& o, Args&) -> Value {
            TFuncionScr& f = fun(o);
            // A closed function answers true at once, so a second CLOSE never files it twice.
            if (f.lCerrada)
                return true;
            f.lCerrada = f.oFun->Close();
            if (f.lCerrada)
                f.oDueno->AddFunction(f.oFun);
            return f.lCerrada;
        });
        // Run( ... ): through its engine, once closed.
        k->method(QStringLiteral("RUN"), [fun](Runtime& rt, HostObject& o, Args& a) -> Value {
            TFuncionScr& f = fun(o);
            // Running an unclosed function is an argument error rather than a false result.
            if (!f.lCerrada)
                return raiseArg(rt, QStringLiteral("TSCRFUN:RUN"),
                                QStringLiteral("La función ") + f.oFun->cName + QStringLiteral(" no está cerrada (Close)"));
            TScrGuardaActual g;
            QList<Value> l;
            // Unlike TSCRIPT:RUN, every argument belongs to the function, so counting starts at 0,
            // with the same cap of ten.
            for (int i = 0; i < a.count() && l.size() < 10; ++i)
                l << a[i].deref();
            // Runs by name through oDueno, so it calls whatever that engine holds under cName at
            // the time of the call.
            return f.oDueno->Run(f.oFun->cName, l);
        });
        k->method(QStringLiteral("DEBUG"), [fun](Runtime&, HostObject& o, Args&) -> Value { return fun(o).oFun->Debug(); });
        k->method(QStringLiteral("GETPCODE"), [fun](Runtime&, HostObject& o, Args&) -> Value { return fun(o).oFun->GetPCode(); });
        k->method(QStringLiteral("GETVARS"), [fun](Runtime&, HostObject& o, Args&) -> Value {
            std::vector<Value> v;
            for (const TScrVarInfo& x : fun(o).oFun->GetVars())
                v.push_back(Value::newArray({Value(x.cKind), Value(x.cName), x.uValue}));
            return Value::newArray(std::move(v));
        });
        return HostClassPtr(k);
    }();
    return c;
}

std::shared_ptr<TFuncionScr> funDe(const Value& v)
{
    auto* o = dynamic_cast<HostObject*>(v.deref().isObject() ? v.deref().object() : nullptr);
    // Same test as motorDe, here against the TSCRFUN class.
    if (!o || o->hostClass() != funClass())
        return nullptr;
    return static_cast<HostObjectOf<std::shared_ptr<TFuncionScr>>&>(*o).value;
}

HostClassPtr linClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TSCRLIN"));
        using Self = HostObjectOf<std::shared_ptr<TLineaScr>>;
        // Reaches the statement through its TLineaScr, unchecked for the same reason as motor().
        auto lin = [](HostObject& o) -> TScrLin& { return *static_cast<Self&>(o).value->oLin; };
        k->property(QStringLiteral("CLINE"), [lin](Runtime&, HostObject& o) -> Value { return lin(o).cLine; });
        k->property(QStringLiteral("CCODE"), [lin](Runtime&, HostObject& o) -> Value { return lin(o).cCode; });
        k->property(QStringLiteral("NLINE"), [lin](Runtime&, HostObject& o) -> Value { return qint64(lin(o).nLine); });
        k->property(QStringLiteral("NORDER"), [lin](Runtime&, HostObject& o) -> Value { return qint64(lin(o).nOrder); });
        k->property(QStringLiteral("NSTATEMENT"), [lin](Runtime&, HostObject& o) -> Value { return qint64(lin(o).nStatement); });
        k->property(QStringLiteral("NJUMP"), [lin](Runtime&, HostObject& o) -> Value { return qint64(lin(o).nJump); });
        k->method(QStringLiteral("GETPCODE"), [lin](Runtime&, HostObject& o, Args&) -> Value { return lin(o).GetPCode(); });
        return HostClassPtr(k);
    }();
    return c;
}

// ------------------------------------------------------------------ errors

TError errorDe(const ErrorPtr& e)
{
    // Copies the runtime's error object, field by field, into the TError that the message and log
    // functions take.
    TError t;
    t.nGenCode = e->genCode;
    t.nOsCode = e->osCode;
    t.cSubSystem = e->subSystem;
    // A zero sub-code is not copied, which leaves TError's own default in place.
    if (e->subCode)
        t.nSubCode = e->subCode;
    t.nSeverity = e->severity;
    t.cDescription = e->description;
    t.cFileName = e->fileName;
    t.cOperation = e->operation;
    // aArgs is set when the error says it has arguments, even if the list is empty. An error with
    // hasArgs and no arguments therefore yields an empty list, while an error with neither keeps
    // TError's default.
    if (e->hasArgs || !e->args.isEmpty()) {
        QVariantList l;
        for (const Value& v : e->args)
            l << v.deref().toVariant();
        t.aArgs = l;
    }
    t.lCanRetry = e->canRetry;
    t.lCanDefault = e->canDefault;
    // deref() lets a cargo held by reference convert as its value.
    t.uCargo = e->cargo.deref().toVariant();
    return t;
}

// The processes' call stack, innermost first, as the error log lists it.
QList<TTraceLevel> pilaDe(Runtime& rt)
{
    QList<TTraceLevel> a;
    for (const CallFrame& f : rt.callStack())
        if (!f.name.isEmpty())
            a << TTraceLevel{f.name, f.line};
    return a;
}

// The error object of the first argument; anything else is an argument error.
ErrorPtr errorArg(Runtime& rt, Args& a, const char* cFuncion)
{
    const ErrorPtr e = ErrorObject::fromValue(a[0].deref());
    // After raiseArg the null e is still returned, so every caller tests it before use.
    if (!e)
        raiseArg(rt, QString::fromLatin1(cFuncion),
                 QStringLiteral("Se esperaba un objeto de error (el de CATCH o ErrorNew())"));
    return e;
}

}  // namespace

// Registers in rt the engine, function and statement constructors, the portfolio classes, the two
// helpers and the error functions, along with the class descriptions.
void ScrRegistraMotor(Runtime& rt)
{
    // ---- the engine
    reg(rt, "TSCRIPT", [](Runtime&, Args& a) -> Value {
        TMotorScript m;
        // The engine gets its defaults before any text; the text argument is optional.
        m.oScript->SetDefaults();
        if (a[0].isString())
            m.oScript->cText = a.str(0);
        return Value(makeHostObject(motorClass(), std::move(m)));
    });
    // TScrFun( cCabecera, oScript ): a function opened on that engine (a
    // new one when none is given); NIL with the engine's error when the
    // header does not read.
    reg(rt, "TSCRFUN", [](Runtime& rt, Args& a) -> Value {
        auto f = std::make_shared<TFuncionScr>();
        // An engine passed as a[1] is shared, so Close files the function in that engine.
        // Otherwise a private engine with defaults is made.
        f->oDueno = motorDe(a[1]);
        if (!f->oDueno) {
            f->oDueno = std::make_shared<TScript>();
            f->oDueno->SetDefaults();
        }
        // Built before the header is checked. On an argument error or a failed New, the struct is
        // simply dropped.
        f->oFun = std::make_shared<TScrFun>(f->oDueno.get());
        if (!a[0].isString())
            return raiseArg(rt, QStringLiteral("TSCRFUN"), QStringLiteral("Falta la cabecera de la función"));
        if (!f->oFun->New(a.str(0)))
            return Value();
        // The function returned here is still open: it needs AddLine and a successful Close before
        // Run.
        return Value(makeHostObject(funClass(), f));
    });
    // TScrLin( cSentencia, oFun ): one statement compiled in that
    // function's place (not appended); NIL when it does not compile.
    reg(rt, "TSCRLIN", [](Runtime& rt, Args& a) -> Value {
        auto p = std::make_shared<TLineaScr>();
        // a[1] must be a TSCRFUN object, and the line then shares its TFuncionScr.
        p->oFun = funDe(a[1]);
        if (!p->oFun)
            return raiseArg(rt, QStringLiteral("TSCRLIN"), QStringLiteral("Se esperaba una función de TScrFun()"));
        p->oLin = std::make_unique<TScrLin>(p->oFun->oFun.get());
        if (!p->oLin->New(a.str(0)))
            return Value();
        return Value(makeHostObject(linClass(), p));
    });

    // Descriptions only; regClase registers no callable function.
    regClase("TSCRIPT", "TScript():New( cTexto )",
             "Un motor de procesos: Compile( cTexto ), Run( cFuncion, ... ), IsFunction, DelFunction, AddRule, "
             "PreProcess, GetError, cError, nLine, cLine, SavePCode y LoadPCode. Compila en la tabla de funciones que "
             "comparten todos los motores: una función del mismo nombre sustituye a la del proceso. No ofrece Reset, "
             "que vaciaría también las funciones del proceso en marcha.");
    regClase("TSCRFUN", "TScrFun( cCabecera, oScript )",
             "Una función compilada sentencia a sentencia: AddLine( cSentencia ), Close(), Run( ... ), Debug(), "
             "GetPCode(), GetVars(), cName, cParams, nLines.");
    regClase("TSCRLIN", "TScrLin( cSentencia, oFun )",
             "Una sentencia compilada en el sitio de la función: cLine, cCode, nStatement, nJump, nLine, nOrder, GetPCode().");
    regClase("TEFECTO", "TEfecto( nApunte )", "Un efecto de cartera, como oConta:CargaEfecto.");
    regClase("TEFECTOOPER", "TEfectoOper()", "Una operación de efectos, como oConta:NuevoEfectoOper.");
    regClase("TREMESA", "TRemesa( nRemesaID )",
             "Una remesa, como oConta:CargaRemesa; ExportTransfer escribe en la carpeta de procesos o en la de salidas.");

    // ---- the portfolio under its own names
    reg(rt, "TEFECTO", [](Runtime&, Args& a) -> Value {
        // The same object the services row CARGAEFECTO builds, as TEFECTOOPER and TREMESA match
        // NUEVOEFECTOOPER and CARGAREMESA.
        return Value(makeHostObject(efectoClass(), std::make_shared<TEfecto>(a.integer(0))));
    });
    reg(rt, "TEFECTOOPER", [](Runtime&, Args&) -> Value {
        return Value(makeHostObject(efectoOperClass(), std::make_shared<TEfectoOper>()));
    });
    reg(rt, "TREMESA", [](Runtime&, Args& a) -> Value {
        return Value(makeHostObject(remesaClass(), std::make_shared<TRemesa>(a.integer(0))));
    });
    regF(rt, "TEFECTOOPERCUENTAS", "", 'A', [](Runtime&, Args&) -> Value {
        std::vector<Value> v;
        for (const auto& p : TEFECTOOPERCUENTAS())
            v.push_back(Value::newArray({Value(p.first), Value(p.second)}));
        return Value::newArray(std::move(v));
    });
    regF(rt, "ARRAY2GRAPHDATA", "aValores", 'C', [](Runtime&, Args& a) -> Value {
        QList<double> l;
        for (const QVariant& x : variantsOf(a[0]))
            l << x.toDouble();
        return ARRAY2GRAPHDATA(l);
    });

    // ---- errors
    regF(rt, "ERRORMESSAGE", "oError", 'C', [](Runtime& rt, Args& a) -> Value {
        const ErrorPtr e = errorArg(rt, a, "ERRORMESSAGE");
        // NIL when the argument is not an error object; ERRORSHORTINFO does the same.
        return e ? Value(ERRORMESSAGE(errorDe(e))) : Value();
    });
    regF(rt, "ERRORSHORTINFO", "oError", 'C', [](Runtime& rt, Args& a) -> Value {
        const ErrorPtr e = errorArg(rt, a, "ERRORSHORTINFO");
        return e ? Value(ERRORSHORTINFO(errorDe(e))) : Value();
    });
    // MV_BREAK( oError ): 0 for a division by zero; otherwise the call stack
    // goes into the cargo (when empty) and the error goes to the recovery
    // part of the innermost TRY (CATCH), or ends the process without one.
    regF(rt, "MV_BREAK", "oError", 'N', [](Runtime& rt, Args& a) -> Value {
        const ErrorPtr e = errorArg(rt, a, "MV_BREAK");
        if (!e)
            return Value();
        // A division by zero is answered with 0 instead of raising.
        if (e->genCode == vscript::EG_ZERODIV)
            return Value(qint64(0));
        if (e->cargo.deref().isNil()) {
            std::vector<Value> v{Value(QString::fromLatin1(kBreakTraceMarker))};
            for (const TTraceLevel& l : pilaDe(rt))
                v.push_back(Value::newArray({Value(l.cRoutine), Value(qint64(l.nLine))}));
            e->cargo = Value::newArray(std::move(v));
        }
        // Cleared before raising, as VELMARERROR also does before it raises again.
        e->canSubstitute = false;
        return rt.raise(e);
    });
    // LOGERROR( oError, nNivel ): "Error.log" in the data root; .F.
    regF(rt, "LOGERROR", "oError, nNivel", 'L', [](Runtime& rt, Args& a) -> Value {
        const ErrorPtr e = errorArg(rt, a, "LOGERROR");
        if (!e)
            return false;
        TError t = errorDe(e);
        // The log entry carries the current call stack as well as the error.
        t.aStack = pilaDe(rt);
        return LOGERROR(t, int(a.integer(1)));
    });
    regF(rt, "SHOWERROR", "cMensaje, aOpciones", 'N', [](Runtime&, Args& a) -> Value {
        QStringList aOpciones = stringsOf(a[1]);
        // With no options the dialog offers only "&Salir"; the row returns SHOWERROR's answer as a
        // number.
        if (aOpciones.isEmpty())
            aOpciones << QStringLiteral("&Salir");
        return qint64(SHOWERROR(a.str(0), aOpciones));
    });
    // VELMARERROR( oError, nNivel, lMostrar ): logs and shows as the global
    // handler; 0 for a division by zero, .T. to retry, .F. to ignore; "Salir"
    // raises the error again (to the enclosing TRY, or ending the process).
    regF(rt, "VELMARERROR", "oError, nNivel, lMostrar", 'L', [](Runtime& rt, Args& a) -> Value {
        const ErrorPtr e = errorArg(rt, a, "VELMARERROR");
        if (!e)
            return Value();
        TError t = errorDe(e);
        t.aStack = pilaDe(rt);
        // The three verdicts return to the caller. A TErrorBreak from the handler, and any verdict
        // the switch does not list, fall through so the error is raised again.
        try {
            switch (VELMARERROR(t, int(a.integer(1)), a.logical(2, true))) {
            case TErrorVerdict::Zero:
                return Value(qint64(0));
            case TErrorVerdict::Retry:
                return true;
            case TErrorVerdict::Default:
                return false;
            }
        } catch (const TErrorBreak&) {
        }
        e->canSubstitute = false;
        return rt.raise(e);
    });
}
