#pragma once
// The VAT-type dialog's rules without widgets: which controls are live for
// the type, rate and options chosen, and the accept checks, which also
// clear what a rate makes meaningless.

#include "masters/core/ReglasMaestros.h"

#include <QString>
#include <QStringList>

namespace ReglasTiposIva {

// What the state depends on.
struct TEstado {
    int nTipo = 1;             // 1 received (input VAT), 2 issued (output VAT)
    double nIva = 0;
    bool lDeducible = true;
    bool lAutoRep = false;
    int nClaveHacienda = 0;
};

// Which controls are live, and the self-charge tick after the rules.
struct TControles {
    bool lSoportado = false;    // group "Opciones adicionales para tipo Soportado"
    bool lCuotaCero = false;    // group "... tipo Repercutido cuota cero"
    bool lRecargo = false;      // group "Recargo"
    bool lAutoRep = false;      // "Autorepercutido:" enabled
    bool lAutoRepMarcado = false;
    bool lCuentaAuto = false;   // the self-charge account
    bool lOnLine = false;       // the on-line memo
};

TControles SetAutoRep(const TEstado& o);

// The tax-agency key list of a kind ("S" received, "R" issued) as shown,
// each entry with the number of its first character.
QList<QPair<QString, int>> ClavesHacienda(int nTipo);

// The values the accept checks read and may change.
struct TDatos {
    int nTipo = 1;
    double nIva = 0;
    double nRecargo = 0;
    QString cCuentaIva;
    QString cCuentaRec;
    int nCuotaCeroTipo = 0;     // 0 none, 1 not subject, 2 subject but exempt
    QString cSiiClave;
    // A received type that is not deductible posts its quota to the
    // expense account of the base: a VAT account is not required of it.
    bool lDeducible = true;
};

// The accept checks, in their order; the rate of 0 clears the surcharge and
// its account, a rate other than 0 clears the zero-quota options.
TAviso Acepta(TDatos& o);

// Leaving the code when adding: a number above 0 not in use.
TAviso CompruebaCodigo(int nCodigo);

// Why the type may not be deleted (an invoice uses it in any VAT slot).
QString MotivoNoBorrar(int nCodigo);

}  // namespace ReglasTiposIva
