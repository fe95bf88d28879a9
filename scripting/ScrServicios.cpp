// The services object as scripts see it (OSRV, and oConta when a caller
// sets it): one table of every public operation and member under its
// upper-case name, and the few names scripts never reach, with the reason.

#include "scripting/ScriptHost.h"
#include "scripting/ScrEnlaces.h"

#include "invoices/TFacturaContable.h"
#include "journal/TAsientoContable.h"
#include "platform/sql/Dataset.h"
#include "portfolio/TEfecto.h"
#include "portfolio/TEfectoOper.h"
#include "portfolio/TRemesa.h"
#include "services/Cuentas.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"
#include "services/TScriptGuard.h"

using namespace vscript;

namespace scrhost {

// ------------------------------------------------------------------ the services view

// The services object as scripts see it is one table: every public operation
// and member of TContaServicios under its upper-case name (Tabla), and the
// few that scripts must never reach with the reason (Excluidos). A test
// reads the services header and fails when a public name is in neither.

template <class T>
QList<T> numerosDe(const Value& v)
{
    QList<T> out;
    // A value that is not an array gives an empty list. Each element is dereferenced, read with
    // toNumber() and converted to T, so for T = int an element 2.9 becomes 2.
    if (const Array* p = v.deref().array())
        for (const Value& x : p->items)
            out << T(x.deref().toNumber());
    return out;
}

QList<QDate> fechasDe(const Value& v)
{
    QList<QDate> out;
    // An element that is not a date becomes a null QDate instead of being dropped, so the list
    // keeps one entry per element: { d1, "x", d3 } gives three dates with a null middle one. This
    // keeps it aligned with a parallel list such as aImportes in CarteraFusion.
    if (const Array* p = v.deref().array())
        for (const Value& x : p->items)
            out << (x.deref().isDate() ? x.deref().toDate() : QDate());
    return out;
}

TCiHash ciHashDe(const Value& v)
{
    TCiHash h;
    // A value that is not a hash gives an empty TCiHash. Keys go in as their string form, and
    // values are dereferenced before conversion.
    if (const Hash* p = v.deref().hash())
        for (qsizetype i = 0; i < p->size(); ++i)
            h.insert(p->keyAt(i).toString(), p->valueAt(i).deref().toVariant());
    return h;
}

// Moves a dataset returned by value into a shared pointer and hands it to the other datasetOf.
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
    // The filler's result is discarded, so a script always receives a dataset, empty when there
    // were no rows or when the filler failed.
    fn(*ds);
    return datasetOf(std::shared_ptr<vsql::AbstractDataset>(ds));
}

// The lambda signature every row needs for HostClass::Method. The host object is unnamed because
// each row reaches the services through S, not through the object it was called on.
#define FN [](Runtime & rt, HostObject&, Args & a) -> Value
// S is srv(rt), so every lambda using it must have a Runtime called rt in scope. The guardado and
// texto wrappers name their parameter rt for that reason.
#define S srv(rt)

using U = TUsoServicio;

// The single source of rows for serviciosClass and ScrTablaServicios, so a row added here becomes
// both a callable member of the services object and an entry of the listed table.
const QList<TEnlaceServicio>& tabla()
{
    // Built once, on first call, by the lambda; later calls return the same list.
    static const QList<TEnlaceServicio> a = [] {
        QList<TEnlaceServicio> t;
        // Appends one row: the name converted from Latin-1, the parameter text from UTF-8 and the
        // result type letter as a QChar, with the function moved in.
        auto r = [&t](const char* n, U nUso, const char* cParams, char cTipo, HostClass::Method fn) {
            t.append({QString::fromLatin1(n), nUso, QString::fromUtf8(cParams), QChar::fromLatin1(cTipo), std::move(fn)});
        };
        // The use of a row decides how serviciosClass registers it: M becomes a property, E a
        // method behind the read-only check, and L and P plain methods.
        const U L = U::Lector, E = U::Escritor, M = U::Miembro, P = U::Protegido;

        // Members. Those that tell who works and which company is open only read.
        r("CUSERNAME", M, "", 'C', FN { return S.cUserName; });
        // Members are called with no argument when read and with one when assigned (see
        // serviciosClass). A given value replaces the stored message first, and the message is
        // returned either way.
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
        // CUSERNAME, NULTASIENTO, HCONTAPLUS, NEMPCODIGO and NREFRESCOSELECTORES have no branch
        // for an argument. An assignment to them still calls the row, which ignores the value and
        // changes nothing.
        r("NULTASIENTO", M, "", 'N', FN { return Value(S.nUltAsiento); });
        r("HCONTAPLUS", M, "", 'H', FN { return recordOf(S.hContaPlus); });
        r("NEMPCODIGO", M, "", 'N', FN { return S.nEmpCodigo; });
        // A static member of TContaServicios, read through S's class rather than its instance.
        r("NREFRESCOSELECTORES", M, "", 'N', FN { return TContaServicios::nRefrescoSelectores; });

        // Guarded: read by a script they are neutral ("********", false, 0).
        auto guardado = [&](const char* n, char cTipo, std::function<Value(TContaServicios&)> fn) {
            // Each guarded row is a P row with no parameters. Its getter runs while the
            // TScriptEvalScope built just before it is alive, and the guard ends when the lambda
            // returns.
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
            // Binds a const getter returning QString by member-function pointer, so each texto row
            // below is an L row of type C that calls it on S with no arguments.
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
        // This row and the five after it call static members of TContaServicios, and none of them
        // evaluates S.
        r("CALCROOTDIR", L, "aArgs, cProgramDir", 'C', FN { return TContaServicios::CalcRootDir(stringsOf(a[0]), a.str(1)); });
        r("CARPETAPEDIDA", L, "aArgs", 'C', FN { return TContaServicios::CarpetaPedida(stringsOf(a[0])); });
        r("OSUSERNAME", L, "", 'C', FN { return TContaServicios::OsUserName(); });
        // The name is mapped by ScrFicheroEscritura and must pass ScrRutaPermitida first. By
        // short-circuit, AdmiteEscritura is asked only about a permitted path, so a refused path
        // answers false without calling it.
        r("ADMITEESCRITURA", L, "cFichero", 'L', FN {
            return ScrRutaPermitida(rt, QStringLiteral("ADMITEESCRITURA"), ScrFicheroEscritura(a.str(0)))
                   && TContaServicios::AdmiteEscritura(ScrFicheroEscritura(a.str(0)));
        });
        // The code is truncated to int before the lookup, while TEXTOVERSIONMODELO passes its
        // version through a.num and keeps the decimals.
        r("TEXTOERRORBASEDATOS", L, "nCodigo", 'C', FN { return TContaServicios::TextoErrorBaseDatos(int(a.integer(0))); });
        r("TEXTOVERSIONMODELO", L, "nVersion", 'C', FN { return TContaServicios::TextoVersionModelo(a.num(0)); });

        // Core operations, messages and the working range.
        r("ESTACONECTADO", L, "", 'L', FN { return S.EstaConectado(); });
        r("HAYEMPRESAACTIVA", L, "", 'L', FN { return S.HayEmpresaActiva(); });
        // A U row: it returns NIL after the call, as SHOWERROR and SHOWWARNING do.
        r("MOSTRAREMPRESAACTIVA", L, "", 'U', FN {
            S.MostrarEmpresaActiva();
            return Value();
        });
        // The two-argument ShowError is used only when a second argument is given and is not NIL.
        // Otherwise the first argument goes alone to the one-argument form, so ShowError( cTexto )
        // and ShowError( cTexto, NIL ) behave alike.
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
                // Reached only with a hash from a user who is not read-only. This is an L row,
                // which serviciosClass does not check, so the row checks SOLOLECTURA itself, and
                // only for a write, leaving reads open. Keys given overwrite or add and the rest
                // stay: stored { A: 1, B: 2 } merged with { B: 3 } becomes { A: 1, B: 3 }.
                const TCiHash c = ciHashDe(a[0]);
                for (const QString& k : c.keys())
                    h.insert(k, c.value(k));
                // Stores the merged hash; the row then returns it, as it does after a plain read.
                S.ContaPlus(true);
            }
            return hashOf(h);
        });
        // The page number defaults to 1 when nPagina is missing.
        r("REPORTHEADER", L, "nPagina, nAnio", 'C', FN { return S.ReportHeader(int(a.integer(0, 1)), int(a.integer(1))); });
        r("DATASETAEATIVA", L, "cOrigen, cTipo", 'O', FN { return datasetOf(S.DatasetAeatIva(a.str(0), a.str(1))); });

        // Documents as objects.
        r("NUEVOASIENTO", L, "nAsiento", 'O', FN {
            S;
            return nuevoAsiento(a.integer(0));
        });
        // "S;" evaluates srv(rt) only for its effect and discards the result, so each document row
        // goes through it first even though the objects are built without it. NUEVOASIENTO and
        // CARGAASIENTO call the same nuevoAsiento( nAsiento ), and NUEVAFACTURA and CARGAFACTURA
        // the same nuevaFactura.
        r("NUEVOAPUNTE", L, "", 'O', FN {
            S;
            return nuevoAsiento();
        });
        r("CARGAASIENTO", L, "nAsiento", 'O', FN {
            S;
            return nuevoAsiento(a.integer(0));
        });
        r("NUEVAFACTURA", L, "nAsiento, lSilencioso", 'O', FN {
            S;
            return nuevaFactura(a.integer(0), a.logical(1));
        });
        r("CARGAFACTURA", L, "nAsiento, lSilencioso", 'O', FN {
            S;
            return nuevaFactura(a.integer(0), a.logical(1));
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
        // E rows need no read-only check of their own. That differs from the L rows CONTAPLUS,
        // GETSIGUIENTEASIENTO, GETSIGUIENTEASIENTONEG and DATASETCRITERIOCAJA, which check
        // SOLOLECTURA themselves in their writing cases.
        r("SETTERCEROCUENTADIRECTO", E, "nTercero, cCuenta", 'L', FN { return S.SetTerceroCuentaDirecto(a.integer(0), a.str(1)); });
        r("SETTERCEROFPAGO", E, "nTercero, nFPagoID", 'L', FN { return S.SetTerceroFPago(a.integer(0), int(a.integer(1))); });
        r("SETTERCEROIVADEFECTO", E, "nTercero, nTipoIva", 'L', FN { return S.SetTerceroIvaDefecto(a.integer(0), int(a.integer(1))); });
        // The date is passed only when the third argument is a date; any other value gives an
        // empty optional. lConciliado defaults to true.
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
        // uCodigo passes as a QVariant, so the script's value reaches SetBalSitConfig in its own
        // type; SETPYGCONFIG does the same.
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
        // FORMATCUENTA is applied to the code first, as in the other rows that wrap an account
        // with it. Rows such as HAYMOVIMIENTOSENCUENTA pass a.str unchanged.
        r("BORRACUENTA", E, "cCuenta", 'L', FN { return S.BorraCuenta(FORMATCUENTA(a.str(0))); });
        r("BORRAASIENTO", E, "nAsiento", 'L', FN { return S.BorraAsiento(a.integer(0)); });
        r("BORRADIARIO", E, "cDiario, dFecha", 'L', FN { return S.BorraDiario(a.str(0), dateOf(a, 1)); });
        // The second argument to BorraActivo is always true here; only lConDotaciones comes from
        // the script.
        r("BORRAACTIVO", E, "nActivo, lConDotaciones", 'L', FN { return S.BorraActivo(a.integer(0), true, a.logical(1)); });
        r("BORRAMOVIMIENTOS", E, "", 'L', FN { return S.BorraMovimientos(); });
        r("BORRATODO", E, "", 'L', FN { return S.BorraTodo(); });
        // Both account codes go through FORMATCUENTA, and nLado and nTipoFactura default to 1.
        r("REASIGNACUENTA", E, "cVieja, cNueva, dDesde, dHasta, lBorrar, lTerceros, nLado, nTipoFactura", 'L', FN {
            return S.ReasignaCuenta(FORMATCUENTA(a.str(0)), FORMATCUENTA(a.str(1)), dateOf(a, 2), dateOf(a, 3), a.logical(4),
                                    a.logical(5), int(a.integer(6, 1)), int(a.integer(7, 1)));
        });
        r("NUEVAREMESA", E, "nOperacion, dFecha, nBancoID, dOpDesde, dOpHasta, dVtoDesde, dVtoHasta", 'N', FN {
            return S.NuevaRemesa(int(a.integer(0)), dateOf(a, 1), int(a.integer(2)), dateOf(a, 3), dateOf(a, 4), dateOf(a, 5),
                                 dateOf(a, 6));
        });
        // aIds and aImportes arrive through numerosDe and aFechas through fechasDe, so a non-array
        // argument reaches CarteraFusion as an empty list.
        r("CARTERAFUSION", E, "nTercero, aIds, dFecha, nIngresos, nContado, nFPagoID, aFechas, aImportes", 'L', FN {
            return S.CarteraFusion(a.integer(0), numerosDe<qint64>(a[1]), dateOf(a, 2), a.num(3), a.num(4), int(a.integer(5)),
                                   fechasDe(a[6]), numerosDe<double>(a[7]));
        });
        // Answers false without calling the service when oDetalle is not a dataset;
        // GUARDADATOSMODELO does the same with oCampos.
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
        // Unlike its neighbours, this row passes the raw pointer from dsDe, which is null when
        // oCampos is not a dataset, and leaves that case to UpdCamposModeloAeat.
        r("UPDCAMPOSMODELOAEAT", E, "oCampos, nModelo, nVersion", 'L', FN {
            const auto ds = dsDe(a[0]);
            return S.UpdCamposModeloAeat(ds.get(), int(a.integer(1)), a.num(2));
        });
        r("GUARDADATOSMODELO", E, "oCampos, nModelo, nEjercicio, cPeriodo", 'L', FN {
            const auto ds = dsDe(a[0]);
            return ds && S.GuardaDatosModelo(*ds, int(a.integer(1)), int(a.integer(2)), a.str(3));
        });
        // Needs an in-memory dataset: another dataset kind fails the dynamic cast, and the row
        // answers false.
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
        // An L row, so serviciosClass lets it through. Reserving (lReservar true) is answered here
        // with 0 for a read-only user, while peeking with lReservar false is open to all.
        // GETSIGUIENTEASIENTONEG below follows the same rule.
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
        // Rows with a u parameter pass the script value as a QVariant, so a number or a text
        // reaches the service in its own type, and the service decides what it matches.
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
        // nModo defaults to 1, as it does in GETCRITERIOCAJAINFO.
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
        // The amount passes through num2, like the other money results of this table.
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
        // When aDiarios is not an array, the diaries { "NOT", "A", "C" } are used. nMes defaults
        // to 12, and the result is converted from its QVariant form.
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
                // Turns one list of monthly figures into an array, passing each through num2. It
                // runs once for the pair's first list and once for its second.
                std::vector<Value> v;
                for (double n : l)
                    v.push_back(num2(n));
                return Value::newArray(std::move(v));
            };
            return Value::newArray(std::vector<Value>{lista(p->first), lista(p->second)});
        });
        // nMes defaults to 12, and lSinRegCierre and lConCierre to true. BALSUMAS below uses the
        // same defaults, with nNivel 4.
        r("BALCOMPROBACION", L, "nAnio, nMes, lSdoAnt, lSinRegCierre, cCtaDesde, cCtaHasta, lConCierre", 'O', FN {
            return datasetOf(S.BalComprobacion(int(a.integer(0)), int(a.integer(1, 12)), a.logical(2), a.logical(3, true), a.str(4),
                                               a.str(5), a.logical(6, true)));
        });
        r("BALSUMAS", L, "nAnio, nMes, lSdoAnt, lSinRegCierre, cCtaDesde, cCtaHasta, nNivel", 'O', FN {
            return datasetOf(S.BalSumas(int(a.integer(0)), int(a.integer(1, 12)), a.logical(2), a.logical(3, true), a.str(4), a.str(5),
                                        int(a.integer(6, 4))));
        });
        // The months default to 1 through 12, and nNivel to 4.
        r("BALMOVPERIODO", L, "nAnio, nMesDesde, nMesHasta, lSinRegCierre, nNivel", 'O', FN {
            return datasetOf(S.BalMovPeriodo(int(a.integer(0)), int(a.integer(1, 1)), int(a.integer(2, 12)), a.logical(3, true),
                                             int(a.integer(4, 4))));
        });
        r("BUSCACUENTACONSALDO", L, "cCuenta, nDireccion, dDesde, dHasta", 'A', FN {
            return listOf(S.BuscaCuentaConSaldo(a.str(0), int(a.integer(1, 1)), dateOf(a, 2), dateOf(a, 3)));
        });
        // Each pair from the service becomes a two-element array { nId, cCuenta }.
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
        // cTipo defaults to "R".
        r("ARRAYIVACLAVESHACIENDA", L, "cTipo", 'A', FN { return listOf(S.ArrayIvaClavesHacienda(a.str(0, QStringLiteral("R")))); });
        // nOrigen defaults to 1.
        r("ARRAYAEATMODELOS", L, "nOrigen", 'A', FN { return listOf(S.ArrayAeatModelos(int(a.integer(0, 1)))); });
        // lConCodigo defaults to true here and in the two rows after it.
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
        // cDiario defaults to "1", as in LISTADODIARIO, and nPagina to 200.
        r("LISTADODIARIOPAGINADO", L, "dDesde, dHasta, cDiario, nPagina", 'O', FN {
            return datasetOf(S.ListadoDiarioPaginado(dateOf(a, 0), dateOf(a, 1), a.str(2, QStringLiteral("1")), int(a.integer(3, 200))));
        });
        r("LISTADOEXTRACTO", L, "cCtaDesde, cCtaHasta, dDesde, dHasta", 'O', FN {
            return datasetOf(S.ListadoExtracto(a.str(0), a.str(1), dateOf(a, 2), dateOf(a, 3)));
        });
        // nTipo and nOrden default to 1. aTiposEfecto and aEstados are read as integer lists
        // through numerosDe, so a non-array gives an empty list.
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
        // The filler runs inside llenaSiempre before the row returns, so capturing a and the
        // locals by reference works. In the same way, DATASETDIARIO above can write the possibly
        // moved d back to @dFecha after its filler.
        r("DATASETSESION", L, "", 'O', FN { return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetSesion(o); }); });
        // aIds is read through numerosDe<qint64>, so a non-array gives an empty id list.
        r("DATASETPORLISTAIDS", L, "aIds", 'O', FN {
            return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetPorListaIds(o, numerosDe<qint64>(a[0])); });
        });
        r("DATASETEXTRACTO", L, "cCuenta, dDesde, dHasta", 'O', FN {
            return llenaSiempre([&](vsql::MemDataset& o) { return S.DatasetExtracto(o, FORMATCUENTA(a.str(0)), dateOf(a, 1), dateOf(a, 2)); });
        });
        // DatasetCuentas returns its dataset directly, so it is wrapped by datasetOf instead of
        // going through llenaSiempre like the filler rows around it.
        r("DATASETCUENTAS", L, "", 'O', FN { return datasetOf(S.DatasetCuentas()); });
        // cTipo defaults to "S".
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
        // nTipo defaults to 1; the remaining arguments come in order with no defaults of their
        // own.
        r("DATASETCARTERA", L, "nTipo, dDesde, dHasta, dVtoDesde, dVtoHasta, lPendientes, nTipoEfecto, nEstado, lFinancieras", 'O',
          FN {
              return datasetOf(S.DatasetCartera(int(a.integer(0, 1)), dateOf(a, 1), dateOf(a, 2), dateOf(a, 3), dateOf(a, 4),
                                                a.logical(5), int(a.integer(6)), int(a.integer(7)), a.logical(8)));
          });
        r("DATASETCARTERAFUSION", L, "cCuenta", 'O', FN { return datasetOf(S.DatasetCarteraFusion(FORMATCUENTA(a.str(0)))); });
        // nOperacion defaults to 1.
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
                // Write mode: oDs must be an in-memory dataset. A read-only user, checked here
                // because this is an L row, or another dataset kind gets false without any write.
                // Read mode below starts from a null pointer that the service fills; if it is left
                // null, the row returns NIL.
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
        // nOrden defaults to 1 and lCriterioCaja to true.
        r("RESUMENIVA", L, "dDesde, dHasta, nOrden, lCriterioCaja", 'O', FN {
            return datasetOf(S.ResumenIva(dateOf(a, 0), dateOf(a, 1), int(a.integer(2, 1)), a.logical(3, true)));
        });
        r("RESUMENIVAAEAT", L, "dDesde, dHasta", 'O', FN { return datasetOf(S.ResumenIvaAeat(dateOf(a, 0), dateOf(a, 1))); });
        r("RESUMENRETENAEAT", L, "dDesde, dHasta", 'O', FN { return datasetOf(S.ResumenRetenAeat(dateOf(a, 0), dateOf(a, 1))); });
        // nTipo and nOrden default to 1, and lSoloFechas to true. The upper bounds nClaveHasta and
        // nClaveHacHasta default to 9, while the lower bounds come from a.integer with no default
        // given.
        r("INFORMEIVA", L,
          "nTipo, dDesde, dHasta, cTerDesde, cTerHasta, nClaveDesde, nClaveHasta, nClaveHacDesde, nClaveHacHasta, nOrden, lSoloFechas",
          'O', FN {
              return datasetOf(S.InformeIva(int(a.integer(0, 1)), dateOf(a, 1), dateOf(a, 2), a.str(3), a.str(4), int(a.integer(5)),
                                            int(a.integer(6, 9)), int(a.integer(7)), int(a.integer(8, 9)), int(a.integer(9, 1)),
                                            a.logical(10, true)));
          });
        // nTipo and nOrden default to 1, and lCriterioCaja to true.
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
        // nTipo defaults to 1, and llenaSiempre ignores the filler's result.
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
    // Builds one excluded name with its reason: the name from Latin-1, and the reason from UTF-8
    // because it holds accented letters.
    auto x = [](const char* n, const char* cMotivo) { return TServicioExcluido{QString::fromLatin1(n), QString::fromUtf8(cMotivo)}; };
    // None of these names is a row of tabla(), so serviciosClass never registers them, and the
    // services object offers no member by these names.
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

// Turns each row of tabla(), in table order, into a property or method of one TCONTASERVICIOS
// class, built once; ScrServiciosView's object is its instance.
HostClassPtr serviciosClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TCONTASERVICIOS"));
        for (const TEnlaceServicio& e : tabla()) {
            if (e.nUso == TUsoServicio::Miembro) {
                // A member reads as oConta:cErrorMsg and is set with :=; the
                // row's function takes the new value as its argument.
                k->property(e.cNombre, [fn = e.fn](Runtime& rt, HostObject& o) -> Value {
                    // Reading passes an empty argument list, which the member rows treat as a
                    // read.
                    Args a(nullptr, 0);
                    return fn(rt, o, a);
                }, [fn = e.fn](Runtime& rt, HostObject& o, const Value& v) {
                    // The new value is copied into a local so that Args can point at it for the
                    // single-argument call; the row's return value is discarded.
                    Value x = v;
                    Args a(&x, 1);
                    fn(rt, o, a);
                });
                continue;
            }
            // Lector and Protegido rows are registered as they are; a Protegido row carries its
            // own guard from guardado.
            if (e.nUso != TUsoServicio::Escritor) {
                k->method(e.cNombre, e.fn);
                continue;
            }
            // Writers of the books refuse a read-only user as the pages refuse
            // them: SOLOLECTURA tells the user and the call answers false.
            k->method(e.cNombre, [fn = e.fn](Runtime& rt, HostObject& o, Args& a) -> Value {
                // Checked on every call rather than at registration, so the answer follows the
                // user's rights at the time of the call.
                if (SOLOLECTURA())
                    return false;
                // A permitted call goes to the row with its arguments untouched.
                return fn(rt, o, a);
            });
        }
        return HostClassPtr(k);
    }();
    return c;
}
}  // namespace scrhost

using namespace scrhost;

// One view object for the whole program, made on first call. Its held value is only 0, because
// every row reaches the services through srv(rt).
Value ScrServiciosView()
{
    static Value v(makeHostObject(serviciosClass(), 0));
    return v;
}

const QList<TEnlaceServicio>& ScrTablaServicios() { return tabla(); }

const QList<TServicioExcluido>& ScrServiciosExcluidos() { return excluidos(); }

// Makes the shared view the public variable OCONTA, and ScrUnsetConta releases it, so the two are
// used in pairs.
void ScrSetConta() { Runtime::instance().createPublic(QStringLiteral("OCONTA"), ScrServiciosView()); }

// Releases only the public name; the view object itself stays in ScrServiciosView's static.
void ScrUnsetConta() { Runtime::instance().releasePublic(QStringLiteral("OCONTA")); }
