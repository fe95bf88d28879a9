// The forms processes build, as script objects: the description of the
// fields and the values read back. The window that shows them is the
// window layer's (ScrMuestraFormulario).

#include "scripting/ScrFormularios.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScrEnlaces.h"

#include "platform/script/ScriptError.h"

#include <algorithm>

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
    case TCampoFormulario::CheckList:
    case TCampoFormulario::Arbol:
        return listOf(o.aMarcados);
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
    const bool lRepetida = !c.cNombre.isEmpty() && std::any_of(f.aCampos.cbegin(), f.aCampos.cend(), [&](const TCampoFormulario& x) {
        return x.cNombre == c.cNombre;
    });
    if ((c.nTipo != TCampoFormulario::Etiqueta && c.cNombre.isEmpty()) || lRepetida) {
        rt.raise(ErrorObject::make(vscript::EG_ARG, QStringLiteral("TFRMPROCESO"), 1,
                                   c.cNombre.isEmpty() ? QStringLiteral("El campo necesita un nombre")
                                                       : QStringLiteral("Campo repetido en el formulario: ") + c.cNombre,
                                   QStringLiteral("TFRMPROCESO:ADD")));
        return Value(o.shared_from_this());
    }
    f.aCampos << c;
    return Value(o.shared_from_this());
}

// A control of a process's form, as the common functions take it: the form
// (shared, so the control outlives nothing it needs) and the field's place.
struct TControlProceso
{
    std::shared_ptr<F> oForm;
    qsizetype nCampo = -1;
    TCampoFormulario& campo() const { return oForm->aCampos[nCampo]; }
};

HostClassPtr controlClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TCONTROLPROCESO"));
        k->property(QStringLiteral("CNOMBRE"), [](Runtime&, HostObject& o) -> Value { return objOf<TControlProceso>(o).campo().cNombre; });
        k->property(QStringLiteral("CETIQUETA"), [](Runtime&, HostObject& o) -> Value {
            return objOf<TControlProceso>(o).campo().cEtiqueta;
        });
        k->property(QStringLiteral("AITEMS"), [](Runtime&, HostObject& o) -> Value { return listOf(objOf<TControlProceso>(o).campo().aItems); });
        return HostClassPtr(k);
    }();
    return c;
}

// The items of a tree as a process gives them: a text, or { cTexto, aHijos }.
void aplanaArbol(const Value& v, int nNivel, TCampoFormulario& c)
{
    const Array* p = v.deref().array();
    if (!p)
        return;
    for (const Value& x : p->items) {
        const Value n = x.deref();
        if (const Array* q = n.array()) {
            if (q->items.empty())
                continue;
            c.aItems << q->items[0].deref().toString();
            c.aNiveles << nNivel;
            if (q->items.size() > 1)
                aplanaArbol(q->items[1], nNivel + 1, c);
        } else if (!n.isNil()) {
            c.aItems << n.toString();
            c.aNiveles << nNivel;
        }
    }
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
        // AddSay( cTexto, cNombre ): a label on a line of its own; with a
        // name a process reaches it with Control( cNombre ).
        k->method(QStringLiteral("ADDSAY"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TCampoFormulario c;
            c.nTipo = TCampoFormulario::Etiqueta;
            c.cEtiqueta = a.str(0);
            c.cNombre = a.str(1);
            return anade(rt, o, c);
        });
        // AddCheckList( cNombre, cEtiqueta, aItems, aMarcados ): a list of
        // check boxes; its value is the list of the texts checked.
        k->method(QStringLiteral("ADDCHECKLIST"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TCampoFormulario c;
            c.nTipo = TCampoFormulario::CheckList;
            c.cNombre = a.str(0);
            c.cEtiqueta = a.str(1);
            c.aItems = stringsOf(a[2]);
            for (const QString& t : stringsOf(a[3]))
                if (c.aItems.contains(t) && !c.aMarcados.contains(t))
                    c.aMarcados << t;
            return anade(rt, o, c);
        });
        // AddArbol( cNombre, cEtiqueta, aNodos ): a tree of check boxes; a
        // node is a text or { cTexto, aHijos }.
        k->method(QStringLiteral("ADDARBOL"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            TCampoFormulario c;
            c.nTipo = TCampoFormulario::Arbol;
            c.cNombre = a.str(0);
            c.cEtiqueta = a.str(1);
            aplanaArbol(a[2], 0, c);
            return anade(rt, o, c);
        });
        // Control( cNombre ): the control of that field (or named label), for
        // the colour and tag functions; NIL when the form has no such name.
        k->method(QStringLiteral("CONTROL"), [](Runtime&, HostObject& o, Args& a) -> Value {
            auto& h = static_cast<HostOf<F>&>(o);
            const QString cNombre = a.str(0).trimmed().toUpper();
            for (qsizetype i = 0; i < h.value->aCampos.size(); ++i)
                if (!cNombre.isEmpty() && h.value->aCampos[i].cNombre == cNombre)
                    return Value(makeHostObject(controlClass(), std::make_shared<TControlProceso>(TControlProceso{h.value, i})));
            return Value();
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
                       "con su máscara, una lista, una casilla, una cuenta con su botón de búsqueda, una lista de casillas y un "
                       "árbol de casillas. Control( cNombre ) da el control de un campo para los colores de importes y "
                       "las etiquetas (BoldColor, SetEtiquetas…). Run() lo muestra y "
                       "devuelve .T. al aceptar; sin pantalla devuelve .F., como cancelado."),
        {QStringLiteral("NEW"), QStringLiteral("CTITULO"), QStringLiteral("ADDSAY"), QStringLiteral("ADDGET"),
         QStringLiteral("ADDCOMBO"), QStringLiteral("ADDCHECK"), QStringLiteral("ADDCUENTA"), QStringLiteral("RUN"),
         QStringLiteral("ACTIVATE"), QStringLiteral("VALOR"), QStringLiteral("HVALORES"), QStringLiteral("LACEPTADO"),
         QStringLiteral("ADDCHECKLIST"), QStringLiteral("ADDARBOL"), QStringLiteral("CONTROL")}};
}

std::function<bool()>& ScrFondoOscuro()
{
    static std::function<bool()> fn;
    return fn;
}

namespace {

// The control a common function was given, or a script error saying what
// that function needs: a process never reads a silent .F. as an answer.
TControlProceso* controlDe(Runtime& rt, const Value& v, const QString& cFuncion, std::initializer_list<TCampoFormulario::Tipo> aTipos,
                           const QString& cEsperado)
{
    auto* o = dynamic_cast<HostObject*>(v.deref().isObject() ? v.deref().object() : nullptr);
    if (o && o->hostClass() == controlClass()) {
        TControlProceso& c = objOf<TControlProceso>(*o);
        if (aTipos.size() == 0 || std::find(aTipos.begin(), aTipos.end(), c.campo().nTipo) != aTipos.end())
            return &c;
    }
    rt.raise(ErrorObject::make(vscript::EG_ARG, QStringLiteral("TABULON"), 2002,
                               cFuncion + QStringLiteral(" necesita ") + cEsperado
                                   + QStringLiteral(" de un formulario del proceso (oFrm:Control( cNombre ))"),
                               cFuncion, {v.deref()}, false));
    return nullptr;
}

const QString kControl = QStringLiteral("un control");

}  // namespace

NativeFunction ScrFuncionControl(const QString& cNombre)
{
    using T = TCampoFormulario;
    if (cNombre == QLatin1String("BOLDCOLOR"))
        return [](Runtime& rt, Args& a) -> Value {
            // With a hash the colour goes there, as a Windows colour value.
            if (const Value h = a[1].deref(); h.isHash()) {
                if (!a[0].deref().isNil() && !controlDe(rt, a[0], QStringLiteral("BOLDCOLOR"), {}, kControl))
                    return Value();
                const bool lOscuro = ScrFondoOscuro() && ScrFondoOscuro()();
                const qint64 nColor = lOscuro ? (240 | (128 << 8) | (128 << 16)) : (255 << 16);
                h.hash()->set(Value(QStringLiteral("nClrText")), Value(nColor));
                return Value();
            }
            if (TControlProceso* c = controlDe(rt, a[0], QStringLiteral("BOLDCOLOR"), {}, kControl))
                c->campo().cColor = QLatin1Char('B');
            return Value();
        };
    if (cNombre == QLatin1String("POSITIVECOLOR") || cNombre == QLatin1String("NEGATIVECOLOR")
        || cNombre == QLatin1String("NEUTRALCOLOR")) {
        const QChar cColor = cNombre.startsWith(QLatin1Char('P')) ? QLatin1Char('P')
                             : cNombre.startsWith(QLatin1String("NEG")) ? QLatin1Char('N') : QChar();
        return [cNombre, cColor](Runtime& rt, Args& a) -> Value {
            if (TControlProceso* c = controlDe(rt, a[0], cNombre, {}, kControl))
                c->campo().cColor = cColor;
            return Value();
        };
    }
    if (cNombre == QLatin1String("CHANGEBROWSEFILTER"))
        // The forms of a process hold no grid, so no control of theirs has
        // a filter bar to toggle.
        return [](Runtime& rt, Args& a) -> Value {
            rt.raise(ErrorObject::make(vscript::EG_ARG, QStringLiteral("TABULON"), 2002,
                                       QStringLiteral("CHANGEBROWSEFILTER necesita una rejilla; los formularios de un "
                                                      "proceso no tienen rejillas"),
                                       QStringLiteral("CHANGEBROWSEFILTER"), {a[0].deref()}, false));
            return Value();
        };
    const bool lArbol = cNombre.contains(QLatin1String("INTREE"));
    const T::Tipo nTipo = lArbol ? T::Arbol : T::CheckList;
    const QString cEsperado = lArbol ? QStringLiteral("un árbol de casillas (AddArbol)")
                                     : QStringLiteral("una lista de casillas (AddCheckList)");
    if (cNombre.startsWith(QLatin1String("SET")))
        return [cNombre, nTipo, cEsperado](Runtime& rt, Args& a) -> Value {
            TControlProceso* c = controlDe(rt, a[0], cNombre, {nTipo}, cEsperado);
            const QStringList aTags = stringsOf(a[1]);
            // An empty list of tags leaves the checks as they are.
            if (c && !aTags.isEmpty()) {
                TCampoFormulario& o = c->campo();
                o.aMarcados.clear();
                for (const QString& t : o.aItems)
                    if (aTags.contains(t) && !o.aMarcados.contains(t))
                        o.aMarcados << t;
            }
            return Value();
        };
    return [cNombre, nTipo, cEsperado](Runtime& rt, Args& a) -> Value {
        TControlProceso* c = controlDe(rt, a[0], cNombre, {nTipo}, cEsperado);
        if (!c)
            return Value();
        // In the order of the items.
        QStringList aOut;
        for (const QString& t : c->campo().aItems)
            if (c->campo().aMarcados.contains(t) && !aOut.contains(t))
                aOut << t;
        return listOf(aOut);
    };
}
