// The program's functions that processes call by name: the pick-and-show
// windows, the message boxes, the account helpers and pickers, the date
// helpers and every common function. One table (ScrTablaFunciones) holds
// them with their arguments; the names of those libraries that processes do
// not get are listed with the reason (ScrFuncionesExcluidas). The functions
// that need a screen go through what the window layer installed
// (ScrFuncionesPantalla); without it they answer as cancelled: false.

#include "scripting/ScriptHost.h"
#include "scripting/ScrEnlaces.h"
#include "scripting/ScrFormularios.h"

#include "components/VlmDates.h"
#include "masters/Buscadores.h"
#include "masters/TSelectores.h"
#include "platform/sql/Dataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/Cuentas.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"
#include "shell/CommonFunctions.h"
#include "shell/VentanasProceso.h"

using namespace vscript;
using namespace scrhost;

namespace {

// cMsg is both the title and the message slot (by reference).
template <class F>
Value withMsg(Args& a, int nMsg, F fn)
{
    // Reads the by-reference message slot at nMsg and the show flag just after it, which is true
    // when not given. fn fills the copy, and the copy is written back whether fn succeeded or not.
    // For CHKNIF( cNif, @cMsg, lShowMsg ) nMsg is 1, so slot 1 holds the message and slot 2 the
    // flag.
    QString cMsg = a.str(nMsg);
    const bool lShow = a.logical(nMsg + 1, true);
    const bool lOk = fn(&cMsg, lShow);
    a.set(nMsg, cMsg);
    return lOk;
}

// A screen function: what the window layer installed under that name, or
// the answer of a program without a screen.
NativeFunction pantalla(const QString& cNombre, const Value& vSinPantalla)
{
    // The name is looked up on every call, not when the table is built. A function the window
    // layer installs after the table exists is therefore still found. A missing name and an empty
    // function both give vSinPantalla.
    return [cNombre, vSinPantalla](Runtime& rt, Args& a) -> Value {
        const auto it = ScrFuncionesPantalla().constFind(cNombre);
        if (it == ScrFuncionesPantalla().constEnd() || !it.value())
            return vSinPantalla;
        return it.value()(rt, a);
    };
}

// Builds the whole table in one pass and runs once, from ScrTablaFunciones. f adds a function with
// its own code and p adds one that goes through pantalla. The order of the entries is the order in
// which they are registered.
QList<TFuncionScript> construye()
{
    QList<TFuncionScript> t;
    // Names are read as Latin-1 and the parameter text as UTF-8.
    auto f = [&t](const char* n, const char* cParams, char cTipo, NativeFunction fn) {
        t << TFuncionScript{QString::fromLatin1(n), QString::fromUtf8(cParams), QChar::fromLatin1(cTipo), std::move(fn)};
    };
    // Without a fourth argument a screen function answers false, the cancelled answer of a program
    // with no screen.
    auto p = [&t](const char* n, const char* cParams, char cTipo, const Value& vSinPantalla = Value(false)) {
        const QString c = QString::fromLatin1(n);
        t << TFuncionScript{c, QString::fromUtf8(cParams), QChar::fromLatin1(cTipo), pantalla(c, vSinPantalla)};
    };

    // The pick-and-show windows, through what the window layer installed.
    f("MSGARRAY", "aDatos, aCabeceras, cTitulo, lSoloCerrar", 'N', [](Runtime& r, Args& a) -> Value {
        // MsgArray is an optional hook of the window layer; when it is not set the call returns 0
        // instead of failing.
        const auto& fn = VentanasProceso().MsgArray;
        if (!fn)
            return Value(qint64(0));
        // The first argument is dereferenced so that an array passed by reference works. The
        // headers become strings and the title falls back to a fixed text.
        return Value(qint64(fn(a[0].deref().toVariant().toList(), stringsOf(a[1]),
                               textOf(r, a, 2, QStringLiteral("Tabulon: función MsgArray")), a.logical(3))));
    });
    f("MSGDATASET", "oDataset, cTitulo", 'L', [](Runtime& r, Args& a) -> Value {
        const auto& fn = VentanasProceso().MsgDataset;
        // Only a host object of the dataset class gets through. Anything else, or a missing hook,
        // answers false.
        auto* o = dynamic_cast<HostObject*>(a[0].isObject() ? a[0].object() : nullptr);
        if (!fn || !o || o->hostClass() != datasetClass())
            return false;
        // The hostClass check above is what lets the static_cast treat the object as a TCursor
        // holder; its ds is the dataset that is shown.
        return fn(static_cast<HostObjectOf<TCursor>&>(*o).value.ds, textOf(r, a, 1, QStringLiteral("Tabulon: función MsgDataset")));
    });

    // Message boxes.
    f("VLMMSGINFO", "cTitulo, cTexto", 'U', [](Runtime& r, Args& a) -> Value {
        // Each message box gets a fallback title from textOf and returns an empty value; only the
        // first argument has a default text.
        VLMMSGINFO(textOf(r, a, 0, QStringLiteral("Sin texto")), textOf(r, a, 1));
        return Value();
    });
    f("VLMMSGALERT", "cTitulo, cTexto", 'U', [](Runtime& r, Args& a) -> Value {
        VLMMSGALERT(textOf(r, a, 0, QStringLiteral("Sin texto")), textOf(r, a, 1));
        return Value();
    });
    f("VLMMSGERROR", "cTitulo, cTexto", 'U', [](Runtime& r, Args& a) -> Value {
        VLMMSGERROR(textOf(r, a, 0, QStringLiteral("Sin texto")), textOf(r, a, 1));
        return Value();
    });
    f("VLMMSGSTOP", "cTitulo, cTexto", 'U', [](Runtime& r, Args& a) -> Value {
        VLMMSGSTOP(textOf(r, a, 0, QStringLiteral("Sin texto")), textOf(r, a, 1));
        return Value();
    });
    f("VLMMSGYESNO", "cTitulo, cTexto, nDefecto", 'L', [](Runtime& r, Args& a) -> Value {
        // The default button is 1 when nDefecto is not given, and the answer is the logical the
        // box returns.
        return VLMMSGYESNO(textOf(r, a, 0, QStringLiteral("Sin texto")), textOf(r, a, 1), int(a.integer(2, 1)));
    });
    f("VLMMSGBOX", "cTitulo, cTexto, aBotones, aResultados, nDefecto", 'N', [](Runtime& r, Args& a) -> Value {
        // Buttons and results each fall back on their own. Without aBotones the buttons are
        // Aceptar and Cancelar, and without aResultados the results are VLM_ACEPTAR and
        // VLM_CANCELAR, paired by position.
        QStringList aButtons = a[2].isArray() ? stringsOf(a[2]) : QStringList{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
        QList<int> aResults;
        if (a[3].isArray())
            for (const Value& x : a[3].array()->items)
                aResults << int(x.toInt());
        else
            aResults = {VLM_ACEPTAR, VLM_CANCELAR};
        // nDefecto defaults to 1, as in VLMMSGYESNO.
        return VLMMSGBOX(textOf(r, a, 0, QStringLiteral("Sin texto")), textOf(r, a, 1), aButtons, aResults,
                         int(a.integer(4, 1)));
    });
    // VlmMsgInput( cText, cTitle, @cValue )
    f("VLMMSGINPUT", "cTexto, cTitulo, @cValor", 'L', [](Runtime& r, Args& a) -> Value {
        // The value slot is read, edited by the box and written back even when the box returns
        // false.
        QString cValue = a.str(2);
        const bool lOk = VLMMSGINPUT(textOf(r, a, 0), textOf(r, a, 1), cValue);
        a.set(2, cValue);
        return lOk;
    });

    // Accounts and rights.
    f("FORMATCUENTA", "cCuenta", 'C', [](Runtime&, Args& a) -> Value { return FORMATCUENTA(a.str(0)); });
    f("GETTIPO", "cCuenta", 'C', [](Runtime&, Args& a) -> Value { return GETTIPO(a.str(0)); });
    // lAviso defaults to true when the process leaves it out.
    f("SOLOLECTURA", "lAviso", 'L', [](Runtime&, Args& a) -> Value { return SOLOLECTURA(a.logical(0, true)); });

    // Pickers: BuscaCuenta( @cCodigo, @cNombre, @nSaldo, lForce, nRango ).
    f("BUSCACUENTA", "@cCodigo, @cNombre, @nSaldo, lForzar, nRango", 'L', [](Runtime&, Args& a) -> Value {
        // Only the code is read from the script; the name and balance start empty and zero. All
        // three slots are written back after the picker, whatever it answered.
        QString cCodigo = a.str(0), cNombre;
        double nSaldo = 0;
        const bool lOk = BUSCACUENTA(cCodigo, cNombre, nSaldo, a.logical(3), int(a.integer(4)));
        a.set(0, cCodigo);
        a.set(1, cNombre);
        // The balance goes back as a number with two decimals.
        a.set(2, Value::number(nSaldo, 2));
        return lOk;
    });
    f("BUSCATERCERO", "uCodigo, lForzar, nTipo", 'H', [](Runtime&, Args& a) -> Value {
        // recordOf turns the picker's answer into a hash, the 'H' result of this entry.
        return recordOf(BUSCATERCERO(a[0].toVariant(), a.logical(1), int(a.integer(2))));
    });
    f("CUENTASFORZARREFRESCO", "", 'U', [](Runtime&, Args&) -> Value { return CUENTASFORZARREFRESCO(); });
    f("TERCEROSFORZARREFRESCO", "", 'U', [](Runtime&, Args&) -> Value { return TERCEROSFORZARREFRESCO(); });

    // Date helpers.
    f("SUMDIAS", "dFecha, nDias", 'D', [](Runtime&, Args& a) -> Value { return dateValue(SUMDIAS(dateOf(a, 0), int(a.integer(1)))); });
    // Rounding is on unless the third argument says otherwise.
    f("SUMMIN", "cHora, nMinutos, lRedondeo", 'C', [](Runtime&, Args& a) -> Value { return SUMMIN(a.str(0), int(a.integer(1)), a.logical(2, true)); });
    f("TIMETOSEC", "cHora", 'N', [](Runtime&, Args& a) -> Value { return TIMETOSEC(a.str(0)); });
    f("SECTOTIME", "nSegundos", 'C', [](Runtime&, Args& a) -> Value { return SECTOTIME(a.integer(0)); });
    f("DTOL", "dFecha", 'C', [](Runtime&, Args& a) -> Value { return DTOL(dateOf(a, 0)); });
    f("CTODEX", "cFecha, cFormato", 'D', [](Runtime&, Args& a) -> Value { return dateValue(CTODEX(a.str(0), a.str(1))); });

    // Common functions.
    f("CHKNIF", "cNif, @cMsg, lShowMsg", 'L', [](Runtime&, Args& a) -> Value {
        // The NIF stays in slot 0, with @cMsg in slot 1 and lShowMsg in slot 2.
        return withMsg(a, 1, [&](QString* m, bool l) { return CHKNIF(a.str(0), m, l); });
    });
    f("LETRANIF", "cNif", 'C', [](Runtime&, Args& a) -> Value { return LETRANIF(a.str(0)); });
    f("CHKCIF", "cCif, @cMsg, lShowMsg", 'L', [](Runtime&, Args& a) -> Value {
        return withMsg(a, 1, [&](QString* m, bool l) { return CHKCIF(a.str(0), m, l); });
    });
    f("CHKBCOCUENTA", "cBanco, cOficina, cDC, cCuenta, @cMsg, lShowMsg", 'L', [](Runtime&, Args& a) -> Value {
        // The four bank fields come first, so the message slot is 4 and the show flag 5.
        return withMsg(a, 4, [&](QString* m, bool l) { return CHKBCOCUENTA(a.str(0), a.str(1), a.str(2), a.str(3), m, l); });
    });
    f("CHKIBAN", "cIban, cBanco, cOficina, cDC, cCuenta, @cMsg, lShowMsg", 'L', [](Runtime&, Args& a) -> Value {
        // With the IBAN in front of the four bank fields, the message slot moves to 5 and the flag
        // to 6.
        return withMsg(a, 5, [&](QString* m, bool l) { return CHKIBAN(a.str(0), a.str(1), a.str(2), a.str(3), a.str(4), m, l); });
    });
    f("ISSTRNUM", "cTexto, lPunto", 'L', [](Runtime&, Args& a) -> Value { return ISSTRNUM(a.str(0), a.logical(1)); });
    // There are three cases, chosen by the argument's type. A date gives FIRSTDAYYEAR of that date
    // and a number is taken as the year. Anything else, an absent argument included, calls the
    // overload with no argument.
    f("FIRSTDAYYEAR", "uAnio", 'D', [](Runtime&, Args& a) -> Value {
        if (a[0].isDate())
            return dateValue(FIRSTDAYYEAR(a[0].toDate()));
        return dateValue(a[0].isNumber() ? FIRSTDAYYEAR(int(a.integer(0))) : FIRSTDAYYEAR());
    });
    f("LASTDAYYEAR", "uAnio", 'D', [](Runtime&, Args& a) -> Value {
        if (a[0].isDate())
            return dateValue(LASTDAYYEAR(a[0].toDate()));
        return dateValue(a[0].isNumber() ? LASTDAYYEAR(int(a.integer(0))) : LASTDAYYEAR());
    });
    // With a date, the year comes from the second argument. Otherwise the first argument is passed
    // alone to the integer overload.
    f("FORCEYEAR", "dFecha, nAnio", 'D', [](Runtime&, Args& a) -> Value {
        if (a[0].isDate())
            return dateValue(FORCEYEAR(a[0].toDate(), int(a.integer(1))));
        return dateValue(FORCEYEAR(int(a.integer(0))));
    });
    f("LASTDAY", "dFecha, lComoFecha", 'N', [](Runtime&, Args& a) -> Value {
        // LASTDAY answers a QVariant. A date is converted with dateValue, and any other type goes
        // through fromVariant.
        const QVariant v = LASTDAY(dateOf(a, 0), a.logical(1));
        return v.typeId() == QMetaType::QDate ? dateValue(v.toDate()) : Value::fromVariant(v);
    });
    f("SUMMESES", "dFecha, nMeses", 'D', [](Runtime&, Args& a) -> Value { return dateValue(SUMMESES(dateOf(a, 0), int(a.integer(1)))); });
    f("DTOSSEP", "dFecha, cSep", 'C', [](Runtime&, Args& a) -> Value { return DTOSSEP(dateOf(a, 0), a.str(1, QStringLiteral("-"))); });
    // nLen defaults to 15 when not given.
    f("CNUM", "nValor, nLen, nDec", 'C', [](Runtime&, Args& a) -> Value { return CNUM(a.num(0), int(a.integer(1, 15)), int(a.integer(2))); });
    f("JOIN", "aPartes", 'C', [](Runtime&, Args& a) -> Value { return JOIN(stringsOf(a[0])); });
    f("CAPITALIZE", "cTexto", 'C', [](Runtime&, Args& a) -> Value { return CAPITALIZE(a.str(0)); });
    // nMax is passed only when it is a number, so a missing or non-numeric limit uses the
    // two-argument overload.
    f("ATCOUNT", "cBusca, cTexto, nMax", 'N', [](Runtime&, Args& a) -> Value {
        if (a[2].isNumber())
            return ATCOUNT(a.str(0), a.str(1), int(a.integer(2)));
        return ATCOUNT(a.str(0), a.str(1));
    });
    // nVez defaults to 1.
    f("ATNEXT", "cBusca, cTexto, nVez", 'N', [](Runtime&, Args& a) -> Value { return ATNEXT(a.str(0), a.str(1), int(a.integer(2, 1))); });
    f("TONUMBER", "uValor", 'N', [](Runtime&, Args& a) -> Value { return Value(TONUMBER(a[0].toVariant())); });
    f("SMARTPICT", "nLen, nDec, cFunc", 'C', [](Runtime&, Args& a) -> Value {
        // The defaults are a length of 4 and the function text E.
        return SMARTPICT(int(a.integer(0, 4)), int(a.integer(1)), a.str(2, QStringLiteral("E")));
    });
    f("VALUETOTEXT", "uValor", 'C', [](Runtime&, Args& a) -> Value { return VALUETOTEXT(a[0].toVariant()); });
    f("ARRAY2STRING", "aValores, cSep, lTipado", 'C', [](Runtime&, Args& a) -> Value {
        // By default the separator is CR LF and the output is typed.
        return ARRAY2STRING(variantsOf(a[0]), a.str(1, QStringLiteral("\r\n")), a.logical(2, true));
    });
    f("STRING2ARRAY", "cTexto, cSep", 'A', [](Runtime&, Args& a) -> Value {
        std::vector<Value> v;
        // Each QVariant the split returns becomes a script value, and the result is a new array.
        for (const QVariant& x : STRING2ARRAY(a.str(0), a.str(1, QStringLiteral("\r\n"))))
            v.push_back(Value::fromVariant(x));
        return Value::newArray(std::move(v));
    });
    f("ATOTAL", "aLista, nCol", 'N', [](Runtime&, Args& a) -> Value { return Value(ATOTAL(variantsOf(a[0]), int(a.integer(1)))); });
    f("MEMOWRIT", "cFichero, cTexto", 'L', [](Runtime& rt, Args& a) -> Value {
        // The permission check uses the name as the process wrote it, and the name is resolved to
        // the write location only after the check passes. Because of the &&, MEMOWRIT is not
        // called when the check fails, and a refused write answers false.
        return ScrEscrituraPermitida(rt, QStringLiteral("MEMOWRIT"), a.str(0)) && MEMOWRIT(ScrFicheroEscritura(a.str(0)), a.str(1));
    });
    f("LISDIR", "cRuta", 'L', [](Runtime& rt, Args& a) -> Value {
        // Read paths go through ScrRutaPermitida and ScrFicheroLectura, the read-side pair of the
        // MEMOWRIT checks.
        return ScrRutaPermitida(rt, QStringLiteral("LISDIR"), a.str(0)) && LISDIR(ScrFicheroLectura(a.str(0)));
    });
    f("FILESIZE", "cFichero", 'N', [](Runtime& rt, Args& a) -> Value {
        // A refused path gives an empty value rather than a size. FILEDATE, FILETIME and FILEATTR
        // do the same.
        return ScrRutaPermitida(rt, QStringLiteral("FILESIZE"), a.str(0)) ? Value::fromVariant(FILESIZE(ScrFicheroLectura(a.str(0)))) : Value();
    });
    f("FILEDATE", "cFichero", 'D', [](Runtime& rt, Args& a) -> Value {
        return ScrRutaPermitida(rt, QStringLiteral("FILEDATE"), a.str(0)) ? Value::fromVariant(FILEDATE(ScrFicheroLectura(a.str(0)))) : Value();
    });
    f("FILETIME", "cFichero", 'C', [](Runtime& rt, Args& a) -> Value {
        return ScrRutaPermitida(rt, QStringLiteral("FILETIME"), a.str(0)) ? Value::fromVariant(FILETIME(ScrFicheroLectura(a.str(0)))) : Value();
    });
    f("REPFILTERFILAVACIA", "aValores", 'L', [](Runtime&, Args& a) -> Value { return REPFILTERFILAVACIA(variantsOf(a[0])); });

    // Lists.
    f("ARRAYCOL", "aFilas, nCol", 'A', [](Runtime&, Args& a) -> Value {
        // nCol counts from 1, and the result has one element per row. A row that is not an array,
        // or is shorter than nCol, gives an empty value in that place. For {{1,2},{3}} and nCol 2
        // the result is 2 followed by an empty value. A first argument that is not an array gives
        // an empty array.
        std::vector<Value> v;
        const qint64 n = a.integer(1);
        if (const Array* p = a[0].deref().array())
            for (const Value& x : p->items) {
                const Array* fila = x.deref().array();
                v.push_back(fila && n >= 1 && n <= qint64(fila->items.size()) ? fila->items[size_t(n - 1)] : Value());
            }
        return Value::newArray(std::move(v));
    });
    f("AVALUE", "aLista, uIndice, uDefecto", 'U', [](Runtime& rt, Args& a) -> Value {
        // The fallback is the third argument whenever one is given, even an empty one, and an
        // empty string otherwise.
        const Value vDef = a.count() > 2 ? a[2].deref() : Value(QString());
        const Array* p = a[0].deref().array();
        if (!p)
            return vDef;
        // n stays 0, and so picks the fallback, when the index is neither a number nor a string,
        // or when a string is not found.
        qint64 n = 0;
        if (a[1].isNumber()) {
            n = a.integer(1);
        } else if (a[1].isString()) {
            // A string index finds the first string element exactly equal to it, and that element
            // is the answer. AVALUE of {'A','B'} with 'B' gives 'B', while 'C' gives the fallback.
            for (size_t i = 0; i < p->items.size(); ++i)
                if (p->items[i].deref().isString() && rt.exactEquals(p->items[i].deref(), a[1].deref())) {
                    n = qint64(i) + 1;
                    break;
                }
        }
        // Numeric indexes count from 1; 0, negatives and values past the end give the fallback.
        return n >= 1 && n <= qint64(p->items.size()) ? p->items[size_t(n - 1)] : vDef;
    });
    f("AADDAUTO", "aLista, uValor", 'A', [](Runtime& rt, Args& a) -> Value {
        // The array is changed in place and the same array value is returned, so the caller's
        // variable sees the append. A value that is not an array is returned as given.
        const Value vLista = a[0].deref();
        Array* p = vLista.array();
        if (!p)
            return vLista;
        // Type letters are compared first, so only a value of the same type that is also exactly
        // equal counts as a duplicate. In that case the list is left unchanged.
        for (const Value& x : p->items)
            if (x.deref().typeLetter() == a[1].deref().typeLetter() && rt.exactEquals(x.deref(), a[1].deref()))
                return vLista;
        p->items.push_back(a[1].deref());
        return vLista;
    });
    f("ARRAY2HASH", "aValores, aClaves", 'H', [](Runtime&, Args& a) -> Value {
        // The keys drive the loop. Each key gets the value at its position, or an empty value once
        // the values run out, and extra values are ignored. Values {1} with keys {'a','b'} give a
        // with 1 and b empty. If either argument is not an array, the hash stays empty.
        Value h = Value::newHash();
        const Array* v = a[0].deref().array();
        const Array* k = a[1].deref().array();
        if (v && k)
            for (size_t i = 0; i < k->items.size(); ++i)
                h.hash()->set(k->items[i].deref(), i < v->items.size() ? v->items[i].deref() : Value());
        return h;
    });

    // Files.
    f("FILEATTR", "cFichero", 'C', [](Runtime& rt, Args& a) -> Value {
        return ScrRutaPermitida(rt, QStringLiteral("FILEATTR"), a.str(0)) ? Value::fromVariant(FILEATTR(ScrFicheroLectura(a.str(0)))) : Value();
    });
    f("MV_OPENFILEFOLDER", "cFichero", 'N', [](Runtime& rt, Args& a) -> Value {
        // A refused path answers -1, the same answer as a program with no screen.
        if (!ScrRutaPermitida(rt, QStringLiteral("MV_OPENFILEFOLDER"), a.str(0)))
            return Value(qint64(-1));
        // The screen function gets a single argument, the resolved path, not the name the process
        // wrote.
        Value vFichero(ScrFicheroLectura(a.str(0)));
        Args oArgs(&vFichero, 1);
        return pantalla(QStringLiteral("MV_OPENFILEFOLDER"), Value(qint64(-1)))(rt, oArgs);
    });

    // The integrity digest of the dataset's current row.
    f("DATASETINTEGRITYCHECK", "oDataset, aCampos", 'N', [](Runtime&, Args& a) -> Value {
        // Unlike MSGDATASET, the argument is dereferenced first, so a dataset passed by reference
        // is accepted. Anything that is not a dataset gives 0.
        auto* o = dynamic_cast<HostObject*>(a[0].deref().isObject() ? a[0].deref().object() : nullptr);
        if (!o || o->hostClass() != datasetClass())
            return Value(qint64(0));
        const TCursor& c = static_cast<HostObjectOf<TCursor>&>(*o).value;
        // nRow counts from 0. With 3 rows, nRow 3 is past the end and the answer is 0 instead of a
        // digest.
        if (c.nRow >= c.ds->rowCount())
            return Value(qint64(0));
        // aCampos becomes the list of field names the digest is taken over.
        return Value(qint64(DATASETINTEGRITYCHECK(*c.ds, c.nRow, stringsOf(a[1]))));
    });

    // What needs a screen.
    p("MSGINPUT", "cTexto, cTitulo, @uValor, cImagen, cPicture", 'L');
    p("EDITASIENTO", "nAsiento", 'L');
    // The colours of amounts and the tag lists, on the controls of a
    // process's own forms (oFrm:Control( cNombre )).
    auto c = [&f](const char* n, const char* cParams, char cTipo) { f(n, cParams, cTipo, ScrFuncionControl(QString::fromLatin1(n))); };
    c("BOLDCOLOR", "oControl, hColores", 'U');
    c("POSITIVECOLOR", "oControl", 'U');
    c("NEGATIVECOLOR", "oControl", 'U');
    c("NEUTRALCOLOR", "oControl", 'U');
    c("CHANGEBROWSEFILTER", "oBrowse", 'U');
    c("SETETIQUETAS", "oCheckList, aEtiquetas", 'U');
    c("GETETIQUETAS", "oCheckList", 'A');
    c("SETETIQINTREE", "oArbol, aEtiquetas", 'U');
    c("GETETIQINTREE", "oArbol", 'A');
    return t;
}

}  // namespace

// A function-local static, so it exists before anyone fills it. The window layer writes into it,
// and pantalla reads it on every call.
QHash<QString, NativeFunction>& ScrFuncionesPantalla()
{
    static QHash<QString, NativeFunction> h;
    return h;
}

const QList<TFuncionScript>& ScrTablaFunciones()
{
    // Built once, on the first call, and not changed afterwards; every runtime gets the same
    // entries.
    static const QList<TFuncionScript> a = construye();
    return a;
}

const QList<TFuncionExcluida>& ScrFuncionesExcluidas()
{
    // Each entry pairs the library name with the reason, read as UTF-8.
    auto x = [](const char* n, const char* cMotivo) { return TFuncionExcluida{QString::fromLatin1(n), QString::fromUtf8(cMotivo)}; };
    static const QList<TFuncionExcluida> a{
        x("VALTYPE", "el lenguaje de los procesos ya tiene VALTYPE, con la misma respuesta"),
    };
    return a;
}

void ScrRegistraComunes(Runtime& rt)
{
    // Each table entry is registered by its name on this runtime. Calling this for several
    // runtimes gives them all the same functions.
    for (const TFuncionScript& o : ScrTablaFunciones())
        rt.registerFunction(o.cNombre, o.fn);
}
