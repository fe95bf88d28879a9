#pragma once
// Posting rules ("automatismos bancarios"): a row of BancosAuto read once
// into its criteria, with the texts already trimmed and in upper case, so
// that matching a long statement against many rules compares and never
// re-normalises.

#include "banks/core/RegistroBancario.h"
#include "services/TCiHash.h"

#include <QList>
#include <QString>

struct TReglaBanco {
    QString cAlias;
    QString cNombre;
    int nTipo = 1;          // 1 direct, 2 script
    int nPrioridad = 0;
    QString cCptoComun;
    QString cCptoPropio;
    QString cEntidad;
    QString cOficina;
    QString cCuenta;
    int nOperacion = 1;     // 1 any, 2 money in, 3 money out
    int nImporteOp = 1;     // 1 "--", 2 ">", 3 "<", 4 "="
    qint64 nImporte = 0;    // cents
    int nDocumentoOp = 1;
    qint64 nDocumento = 0;
    int nReferencia1Op = 1;
    qint64 nReferencia1 = 0;
    int nReferencia2Op = 1; // 1 "--", 2 "Igual", 3 "Comienza por", 4 "Contiene"
    QString cReferencia2;
    int nComentario1Op = 1;
    QString cComentario1;
    int nComentario2Op = 1;
    QString cComentario2;
    QString cContraDebe;
    QString cContraHaber;
    QString cDescripDebe;
    QString cDescripHaber;
    QString cScript;

    // The texts compared by "Comienza por" and "Contiene", trimmed and upper case.
    QString cRef2Norm, cCom1Norm, cCom2Norm;

    static TReglaBanco DeRegistro(const TCiHash& h);
};

// A movement's texts as the rules compare them, made once per movement.
struct TMovNorm {
    const TMovBanco* m = nullptr;
    QString cRef2Norm, cCon1Norm, cCon2Norm;
    explicit TMovNorm(const TMovBanco& oMov);
};

namespace bancos {

// Every rule of the company, highest priority first (rules of equal
// priority in the order the database gives them).
QList<TReglaBanco> LeeReglas();

// Whether the rule takes the movement, tests in their fixed order.
bool ReglaCoincide(const TReglaBanco& r, const TMovNorm& m);
// The first rule (in the list's order) that takes the movement: its index,
// or -1. The rule assistant reuses it.
int FiltroAuto(const TMovBanco& oMov, const QList<TReglaBanco>& aReglas);

// A description pattern with the movement's macros replaced: <CPTO_COMUN>,
// <CPTO_BANCO>, <ENTIDAD>, <OFICINA>, <CUENTA>, <DOCUMENTO>, <REFERENCIA1>,
// <REFERENCIA2>, <CONCEPTO1[1..5]>, <CONCEPTO2[1..5]>.
QString BCOCOMBINA(const QString& cPattern, const TMovBanco& oMov);

} // namespace bancos

namespace bancos {
// The sample rule script stored in the program under that name
// ("BancosAutoApunte", "BancosAutoFactura"); empty when there is none.
QString ScriptEjemplo(const QString& cNombre);
} // namespace bancos

namespace bancos {
// The editor's checks of a rule before it is saved, in their fixed order:
// the first failing one's message, and in cCampo the column to put the
// focus on; empty when the rule may be saved. aAliasUsados are the aliases
// already in the table (checked for a new rule only).
QString ValidaRegla(const TCiHash& h, bool lAlta, const QStringList& aAliasUsados, QString& cCampo);
// The comment a new rule's script starts with.
QString ScriptNuevo();
} // namespace bancos
