#pragma once
// What the third-party dialog decides, without a window: the checks run on
// accepting, the identifier made from the name, the role accounts created
// or reused when saving, and whether a third party may be deleted.
// Messages go through the message boxes (a test records them).

#include "services/TCiHash.h"
#include <QString>
#include <utility>
#include <QStringList>

// The dialog's values the checks read.
struct TTerceroFicha {
    qint64 nCodigo = 0;  // 0: the code edit is empty
    QString cNombre;
    QString cCif;
    int nCifTipo = 1;
    bool lPersonaFisica = false;
    bool lCliente = false;
    bool lDeudor = false;  // the client switch on "Deudor"
    QString cCuentaCliente;
    bool lProveedor = false;
    bool lAcreedor = false;  // the supplier switch on "Acreedor"
    QString cCuentaProveedor;
    bool lTrabajador = false;
    QString cCuentaTrabajador;
    bool lSocio = false;
    QString cCuentaSocio;
    QString cIban, cBanco, cSucursal, cDC, cCuenta;  // the five bank edits
};

// The role accounts to be given to the party when it is saved.
struct TCreaCuentas {
    bool lCreaCliente = false;
    bool lCreaDeudor = false;
    bool lCreaProveedor = false;
    bool lCreaAcreedor = false;
    bool lCreaTrabajador = false;
    bool lCreaSocio = false;
    bool Alguna() const
    {
        return lCreaCliente || lCreaDeudor || lCreaProveedor || lCreaAcreedor || lCreaTrabajador || lCreaSocio;
    }
};

// The field a refused accept leaves the focus on.
enum class TFocoTercero { Ninguno, Codigo, Cif, CuentaCliente, CuentaProveedor, CuentaTrabajador, CuentaSocio, Banco };

// The tax-id and bank checks, as the common functions give them; passed in
// so that this logic needs no window library.
struct TChequeosTercero {
    bool (*bNif)(const QString&, QString*, bool) = nullptr;
    bool (*bCif)(const QString&, QString*, bool) = nullptr;
    bool (*bIban)(const QString&, const QString&, const QString&, const QString&, const QString&, QString*,
                  bool) = nullptr;
};

class TTerceroLogica {
public:
    // "#" and the first 19 characters of the name in upper case without
    // blanks, dots and commas: the identifier of a party without one.
    static QString CifDesdeNombre(const QString& cNombre);
    // The member state of another EU country whose VAT number prefix
    // begins cCif ("FR40123456824"): its ISO code (Greece's "EL" is "GR")
    // and its Spanish name; empty for a Spanish or any other identifier.
    static std::pair<QString, QString> PaisIntracomunitario(const QString& cCif);

    // The checks of the accept, in their order. oFicha.cCif may be filled
    // (step 2); oCrea is worked out afresh, so a flag left by an earlier
    // refused accept never replaces an account typed since. Ninguno when
    // the party may be saved, else the field to focus.
    static TFocoTercero Acepta(TTerceroFicha& oFicha, bool lAppend, TCreaCuentas& oCrea,
                               const TChequeosTercero& oChequeos);

    // The role accounts of oCrea for a party named cNombre: an account of
    // exactly that name under the role's groups is reused, else the role's
    // next code is created with the role's nature. Runs in the caller's
    // transaction (nothing of its own); hCuentas gets column -> code. False,
    // after telling the user, when an account cannot be had.
    static bool CreaCuentas(const QString& cNombre, const TCreaCuentas& oCrea, TCiHash& hCuentas);

    // False, after telling the user, when invoices name the party.
    static bool PuedeBorrar(qint64 nCodigo);
    // Deletes the row of the code in a transaction of its own; its role
    // accounts stay. False, after telling the user, on a database error.
    static bool Borra(qint64 nCodigo);
};
