// The forms processes build, as script objects: the description of the
// fields and the values read back. The window that shows them is the
// window layer's (ScrMuestraFormulario).

#include "scripting/ScrFormularios.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScrEnlaces.h"

#include "platform/script/ScriptError.h"

using namespace vscript;
using namespace scrhost;

TCampoFormulario* TFormularioProceso::Campo(const QString& cNombre)
{
    const QString c = cNombre.trimmed().toUpper();
    for (TCampoFormulario& o : aCampos)
        if (o.nTipo != TCampoFormulario::Etiqueta && o.cNombre == c)
            return &o;
    return nullptr;
}

std::function<bool(TFormularioProceso&)>& ScrMuestraFormulario()
{
    static std::function<bool(TFormularioProceso&)> fn;
    return fn;
}

namespace {

using F = TFormularioProceso;

// The decimals of a number picture: the 9s after its point.
int decimales(const QString& cPicture)
{
    const qsizetype n = cPicture.lastIndexOf(QLatin1Char('.'));
    return n < 0 ? 0 : int(cPicture.mid(n + 1).count(QLatin1Char('9')));
}

Value valorDe(const TCampoFormulario& o)
{
    switch (o.nTipo) {
    case TCampoFormulario::Numero:
        return Value::number(o.uValor.toDouble(), decimales(o.cPicture));
    case TCampoFormulario::Fecha:
        return dateValue(o.uValor.toDate());
    case TCampoFormulario::Check:
        return o.uValor.toBool();
    default:
        return o.uValor.toString();
    }
}

// Adds a field; a second field of the same name is a script error, so a
// process never reads one value thinking it is the other.
Value anade(Runtime& rt, HostObject& o, TCampoFormulario c)
{
    F& f = objOf<F>(o);
    c.cNombre = c.cNombre.trimmed().toUpper();
    if (c.nTipo != TCampoFormulario::Etiqueta && (c.cNombre.isEmpty() || f.Campo(c.cNombre))) {
        rt.raise(ErrorObject::make(vscript::EG_ARG, QStringLiteral("TFRMPROCESO"), 1,
                                   c.cNombre.isEmpty() ? QStringLiteral("El campo necesita un nombre")
                                                       : QStringLiteral("Campo repetido en el formulario: ") + c.cNombre,
                                   QStringLiteral("TFRMPROCESO:ADD")));
        return Value(o.shared_from_this());
    }
    f.aCampos << c;
    return Value(o.shared_from_this());
}

HostClassPtr formularioClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TFRMPROCESO"));
        bindText<F>(*k, QStringLiteral("CTITULO"), &F::cTitulo);
        k->property(QStringLiteral("LACEPTADO"), [](Runtime&, HostObject& o) -> Value { return objOf<F>(o).lAceptado; });
        k->method(QStringLiteral("NEW"), [](Runtime&, HostObject& o, Args& a) -> Value {
            if (a[0].isString())
                objOf<F>(o).cTitulo = a.str(0);
            return Value(o.shared_from_this());
        });
        // AddSay( cTexto ): a label on a line of its own.
        k->method(QStringLiteral("ADDSAY"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TCampoFormulario c;
            c.nTipo = TCampoFormulario::Etiqueta;
            c.cEtiqueta = a.str(0);
            return anade(rt, o, c);
        });
        // AddGet( cNombre, cEtiqueta, uValor, cPicture ): the editor follows
        // the value: a text (as long as the value, or any with none), a
        // number with its picture, or a date.
        k->method(QStringLiteral("ADDGET"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TCampoFormulario c;
            c.cNombre = a.str(0);
            c.cEtiqueta = a.str(1);
            c.cPicture = a.str(3);
            const Value v = a[2].deref();
            if (v.isNumber()) {
                c.nTipo = TCampoFormulario::Numero;
                c.uValor = v.toNumber();
                if (c.cPicture.isEmpty())
                    c.cPicture = QStringLiteral("@E 999,999,999.99");
            } else if (v.isDate()) {
                c.nTipo = TCampoFormulario::Fecha;
                c.uValor = v.toDate();
            } else {
                c.nTipo = TCampoFormulario::Texto;
                c.uValor = v.isNil() ? QString() : v.toString();
                c.nLongitud = int(c.uValor.toString().size());
            }
            return anade(rt, o, c);
        });
        // AddCombo( cNombre, cEtiqueta, aOpciones, cValor )
        k->method(QStringLiteral("ADDCOMBO"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TCampoFormulario c;
            c.nTipo = TCampoFormulario::Combo;
            c.cNombre = a.str(0);
            c.cEtiqueta = a.str(1);
            c.aItems = stringsOf(a[2]);
            c.uValor = a[3].isString() ? a.str(3) : c.aItems.value(0);
            return anade(rt, o, c);
        });
        // AddCheck( cNombre, cEtiqueta, lValor )
        k->method(QStringLiteral("ADDCHECK"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TCampoFormulario c;
            c.nTipo = TCampoFormulario::Check;
            c.cNombre = a.str(0);
            c.cEtiqueta = a.str(1);
            c.uValor = a.logical(2);
            return anade(rt, o, c);
        });
        // AddCuenta( cNombre, cEtiqueta, cCuenta ): TEditCuenta.
        k->method(QStringLiteral("ADDCUENTA"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TCampoFormulario c;
            c.nTipo = TCampoFormulario::Cuenta;
            c.cNombre = a.str(0);
            c.cEtiqueta = a.str(1);
            c.uValor = a.str(2);
            return anade(rt, o, c);
        });
        // Run(): the form shown modally; true when accepted.
        auto run = [](Runtime&, HostObject& o, Args&) -> Value {
            F& f = objOf<F>(o);
            const auto& fn = ScrMuestraFormulario();
            f.lAceptado = fn && fn(f);
            return f.lAceptado;
        };
        k->method(QStringLiteral("RUN"), run);
        k->method(QStringLiteral("ACTIVATE"), run);
        // Valor( cNombre ): the value of a field (as typed after Run).
        k->method(QStringLiteral("VALOR"), [](Runtime&, HostObject& o, Args& a) -> Value {
            const TCampoFormulario* c = objOf<F>(o).Campo(a.str(0));
            return c ? valorDe(*c) : Value();
        });
        // hValores: every field by its name.
        k->property(QStringLiteral("HVALORES"), [](Runtime&, HostObject& o) -> Value {
            Value h = Value::newHash();
            h.hash()->caseInsensitive = true;
            for (const TCampoFormulario& c : objOf<F>(o).aCampos)
                if (c.nTipo != TCampoFormulario::Etiqueta)
                    h.hash()->set(Value(c.cNombre), valorDe(c));
            return h;
        });
        return HostClassPtr(k);
    }();
    return c;
}

}  // namespace

void ScrRegistraFormularios(Runtime& rt)
{
    reg(rt, "TFRMPROCESO", [](Runtime&, Args&) -> Value {
        return Value(makeHostObject(formularioClass(), std::make_shared<F>()));
    });
    ScrClasesScript() << TClaseScript{
        QStringLiteral("TFRMPROCESO"), QStringLiteral("TFrmProceso():New( cTitulo )"),
        QStringLiteral("Un formulario para pedir los parámetros del proceso: etiquetas, campos de texto, número y fecha "
                       "con su máscara, una lista, una casilla y una cuenta con su botón de búsqueda. Run() lo muestra y "
                       "devuelve .T. al aceptar; sin pantalla devuelve .F., como cancelado."),
        {QStringLiteral("NEW"), QStringLiteral("CTITULO"), QStringLiteral("ADDSAY"), QStringLiteral("ADDGET"),
         QStringLiteral("ADDCOMBO"), QStringLiteral("ADDCHECK"), QStringLiteral("ADDCUENTA"), QStringLiteral("RUN"),
         QStringLiteral("ACTIVATE"), QStringLiteral("VALOR"), QStringLiteral("HVALORES"), QStringLiteral("LACEPTADO")}};
}
