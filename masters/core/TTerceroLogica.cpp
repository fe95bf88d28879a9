/*
 * Holds the third-party record logic without widgets. Acepta validates the record step by step
 * and, in the TCreaCuentas it resets, notes which role accounts must be created. CreaCuentas then
 * reuses or creates those accounts and stores each code in a hash keyed by column name. Acepta
 * stops at the first failing step, tells the user through VLMMSG and returns the control to focus.
 * PuedeBorrar warns when invoices use a record and Borra deletes it in its own transaction, while
 * PaisIntracomunitario reads the EU country from a VAT number's prefix.
 */
#include "masters/core/TTerceroLogica.h"
#include <QRegularExpression>

#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

#include <QRegularExpression>
#include <functional>

namespace {

// A role's account: the groups a same-name account may already sit under
// (tried in order), where a new one is numbered from, its nature and the
// column it is written to.
struct TRolCuenta {
    // The TCreaCuentas flag that asks for this role's account.
    bool TCreaCuentas::*pFlag;
    // Prefixes searched, in order, among the same-name accounts before a new account is numbered.
    QStringList aPrefijos;
    // The TContaServicios member that returns the next free code in the role's group; an empty
    // code means none.
    QString (TContaServicios::*bSiguiente)();
    // The nature passed to NuevaCuenta, "D" or "H".
    const char* cTipo;
    // The hash key for the code; customer and debtor share one, as do supplier and creditor.
    const char* cColumna;
};

// In the order the roles are processed.
const TRolCuenta kRoles[] = {
    {&TCreaCuentas::lCreaCliente, {QStringLiteral("43"), QStringLiteral("44")}, &TContaServicios::GetSiguienteCliente,
     "D", "CuentaCliente"},
    {&TCreaCuentas::lCreaDeudor, {QStringLiteral("43"), QStringLiteral("44")}, &TContaServicios::GetSiguienteDeudor, "D",
     "CuentaCliente"},
    {&TCreaCuentas::lCreaProveedor, {QStringLiteral("40"), QStringLiteral("41")},
     &TContaServicios::GetSiguienteProveedor, "H", "CuentaProveedor"},
    {&TCreaCuentas::lCreaAcreedor, {QStringLiteral("40"), QStringLiteral("41")}, &TContaServicios::GetSiguienteAcreedor,
     "H", "CuentaProveedor"},
    {&TCreaCuentas::lCreaTrabajador, {QStringLiteral("465")}, &TContaServicios::GetSiguienteTrabajador, "H",
     "CuentaTrabajador"},
    {&TCreaCuentas::lCreaSocio, {QStringLiteral("551")}, &TContaServicios::GetSiguienteSocio, "D", "CuentaSocio"},
};

// The code is trimmed before the lookup; with no services the answer is false.
bool existeCuenta(const QString& c)
{
    return OSRV && OSRV->ExisteCuenta(c.trimmed());
}

}  // namespace

QString TTerceroLogica::CifDesdeNombre(const QString& cNombre)
{
    QString c = cNombre.toUpper();
    // The name is upper-cased, spaces, dots and commas are removed, and 19 characters are kept
    // after '#': "Foo, S.L." gives "#FOOSL". That '#' later exempts the value from the NIF/CIF
    // check.
    c.remove(QRegularExpression(QStringLiteral("[ .,]")));
    return QStringLiteral("#") + c.left(19);
}

TFocoTercero TTerceroLogica::Acepta(TTerceroFicha& o, bool lAppend, TCreaCuentas& oCrea, const TChequeosTercero& ch)
{
    // Reset first, so a refused call leaves no account request from an earlier call behind.
    oCrea = TCreaCuentas{};
    if (o.nCodigo <= 0)
        return TFocoTercero::Codigo;
    // A blank identifier is filled from the name before the duplicate tests, so the derived value
    // is the one checked.
    if (o.cCif.trimmed().isEmpty())
        o.cCif = CifDesdeNombre(o.cNombre);
    if (lAppend && OSRV) {
        if (OSRV->ExisteTercero(QVariant(o.nCodigo))) {
            VLMMSGINFO(QStringLiteral("Ya existe un tercero con ese mismo número de código"));
            return TFocoTercero::Codigo;
        }
        if (OSRV->ExisteTercero(QVariant(o.cCif))) {
            VLMMSGINFO(QStringLiteral("Ya existe un tercero con ese mismo número de CIF"));
            return TFocoTercero::Codigo;
        }
    }
    // Each ticked role: an empty account asks for one on saving, a typed
    // one must exist.
    const struct {
        bool lRol;
        // A reference to the record's account text, read by the loop below.
        const QString& cCuenta;
        const char* cMsg;
        TFocoTercero nFoco;
        std::function<void()> bCrea;
    } aRoles[] = {
        {o.lCliente, o.cCuentaCliente, "cuenta contable de cliente inexistente", TFocoTercero::CuentaCliente,
         [&] {
             // A debtor account replaces the customer account, and a creditor account the supplier
             // one, so exactly one of each pair is requested.
             oCrea.lCreaDeudor = o.lDeudor;
             oCrea.lCreaCliente = !o.lDeudor;
         }},
        {o.lProveedor, o.cCuentaProveedor, "cuenta contable de proveedor/acreedor inexistente",
         TFocoTercero::CuentaProveedor,
         [&] {
             oCrea.lCreaAcreedor = o.lAcreedor;
             oCrea.lCreaProveedor = !o.lAcreedor;
         }},
        {o.lTrabajador, o.cCuentaTrabajador, "cuenta contable de trabajador inexistente", TFocoTercero::CuentaTrabajador,
         [&] { oCrea.lCreaTrabajador = true; }},
        {o.lSocio, o.cCuentaSocio, "cuenta contable de socio inexistente", TFocoTercero::CuentaSocio,
         [&] { oCrea.lCreaSocio = true; }},
    };
    // Roles are checked in array order. The first typed account that does not exist stops the
    // accept, while blank accounts only set creation flags.
    for (const auto& r : aRoles) {
        if (!r.lRol)
            continue;
        if (r.cCuenta.trimmed().isEmpty()) {
            r.bCrea();
        } else if (!existeCuenta(r.cCuenta)) {
            VLMMSGINFO(QString::fromUtf8(r.cMsg));
            return r.nFoco;
        }
    }
    // Bank data counts as given when any of the five parts has non-blank text; only then does the
    // IBAN checker run, and only if one was supplied.
    const bool lBanco = !(o.cIban.trimmed().isEmpty() && o.cBanco.trimmed().isEmpty() && o.cSucursal.trimmed().isEmpty()
                          && o.cDC.trimmed().isEmpty() && o.cCuenta.trimmed().isEmpty());
    if (lBanco && ch.bIban) {
        QString cMsg;
        if (!ch.bIban(o.cIban, o.cBanco, o.cSucursal, o.cDC, o.cCuenta, &cMsg, false)) {
            VLMMSGINFO(cMsg);
            return TFocoTercero::Banco;
        }
    }
    const QString cCif = o.cCif.trimmed();
    // Only type-1 identifiers that do not start with '#' are checked. A failed check asks the
    // user, and answering yes lets the record through.
    if (!cCif.isEmpty() && o.nCifTipo == 1 && !cCif.startsWith(QLatin1Char('#'))) {
        QString cMsg = QStringLiteral("Campo CIF/NIF");
        // A natural person is checked with the NIF checker and anyone else with the CIF checker; a
        // missing checker skips the test.
        const auto bCheck = o.lPersonaFisica ? ch.bNif : ch.bCif;
        if (bCheck && !bCheck(cCif, &cMsg, false)
            && !VLMMSGYESNO(cMsg + QStringLiteral("\r\n\r\n") + QStringLiteral("¿Desea continuar de todas formas?")))
            return TFocoTercero::Cif;
    }
    return TFocoTercero::Ninguno;
}

bool TTerceroLogica::CreaCuentas(const QString& cNombre, const TCreaCuentas& oCrea, TCiHash& hCuentas)
{
    // When nothing is requested the result is true, without touching OSRV.
    if (!oCrea.Alguna())
        return true;
    if (!OSRV)
        return false;
    // Read once: the accounts that already carry this name, searched for each role before anything
    // is created.
    const QStringList aMismoNombre = OSRV->GetCuentasConNombre(cNombre);
    for (const TRolCuenta& r : kRoles) {
        if (!(oCrea.*r.pFlag))
            continue;
        QString cCodigo;
        // Prefixes are tried in order, and within one prefix the first matching account wins. A
        // customer with a same-name account under 44 and none under 43 reuses the 44 account.
        for (const QString& cPrefijo : r.aPrefijos) {
            for (const QString& c : aMismoNombre)
                if (c.startsWith(cPrefijo)) {
                    cCodigo = c;
                    break;
                }
            if (!cCodigo.isEmpty())
                break;
        }
        if (cCodigo.isEmpty()) {
            // The role's member function is called through the pointer on OSRV. On failure the
            // function returns false at once, and codes stored for earlier roles stay in hCuentas.
            cCodigo = (OSRV->*r.bSiguiente)();
            // An empty code: the group is full or unreadable, already told.
            if (cCodigo.isEmpty()
                || !OSRV->NuevaCuenta(cCodigo, cNombre, QString::fromLatin1(r.cTipo), false))
                return false;
        }
        // The code, whether reused or new, is stored under the role's column.
        hCuentas.insert(QString::fromLatin1(r.cColumna), cCodigo);
    }
    return true;
}

bool TTerceroLogica::PuedeBorrar(qint64 nCodigo)
{
    // An invoice that uses the record blocks the delete, and the user is told here; Borra does not
    // repeat this test.
    if (OSRV && OSRV->TerceroUtilizado(QVariant(nCodigo))) {
        VLMMSGINFO(QStringLiteral("Ya existen facturas asignadas a dicho tercero, imposible borrar"));
        return false;
    }
    return true;
}

bool TTerceroLogica::Borra(qint64 nCodigo)
{
    if (!OSRV)
        return false;
    // A single DELETE of the Terceros row in its own transaction; the result is EnTransaccion's.
    return OSRV->EnTransaccion(QStringLiteral("Suprimir tercero"), true, [&](TMyDataSource& oDs) {
        oDs.run(QStringLiteral("DELETE FROM Terceros WHERE Codigo = ?"), {nCodigo});
    });
}

std::pair<QString, QString> TTerceroLogica::PaisIntracomunitario(const QString& cCif)
{
    static const std::pair<const char*, const char*> aPaises[] = {
        {"AT", "Austria"},    {"BE", "Bélgica"},        {"BG", "Bulgaria"},  {"CY", "Chipre"},     {"CZ", "República Checa"},
        {"DE", "Alemania"},   {"DK", "Dinamarca"},      {"EE", "Estonia"},   {"EL", "Grecia"},     {"FI", "Finlandia"},
        {"FR", "Francia"},    {"HR", "Croacia"},        {"HU", "Hungría"},   {"IE", "Irlanda"},    {"IT", "Italia"},
        {"LT", "Lituania"},   {"LU", "Luxemburgo"},     {"LV", "Letonia"},   {"MT", "Malta"},      {"NL", "Países Bajos"},
        {"PL", "Polonia"},    {"PT", "Portugal"},       {"RO", "Rumanía"},   {"SE", "Suecia"},     {"SI", "Eslovenia"},
        {"SK", "Eslovaquia"},
    };
    // The text is upper-cased and its spaces removed, so "de 123 456 789" reads as "DE123456789".
    QString c = cCif.trimmed().toUpper();
    c.remove(QLatin1Char(' '));
    // Two letters and a number of 2 to 12 characters with a digit in it (a
    // name typed as the identifier is no VAT number).
    static const QRegularExpression oForma(QStringLiteral("^[A-Z]{2}(?=[A-Z0-9+*]*\\d)[A-Z0-9+*]{2,12}$"));
    // The lookahead requires a digit somewhere after the prefix: "FRANCE" fails, "FR12345678901"
    // passes.
    if (!oForma.match(c).hasMatch())
        return {};
    const QString cPrefijo = c.left(2);
    for (const auto& [cCodigo, cNombre] : aPaises)
        if (cPrefijo == QLatin1String(cCodigo))
            return {cPrefijo == QLatin1String("EL") ? QStringLiteral("GR") : cPrefijo, QString::fromUtf8(cNombre)};
    return {};
}
