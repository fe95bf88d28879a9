#pragma once
// The two lookups every form uses to turn what the user typed into an
// account or a third party. A key that names exactly one record resolves
// without any window; otherwise the picker opens, pre-filtered with the key.
//
//   QString cCta = oEdCuenta->text(), cNombre;
//   double nSaldo = 0;
//   if (BUSCACUENTA(cCta, cNombre, nSaldo))      // cancelled: all three emptied
//       oEdCuenta->setText(cCta);
//
//   if (auto oTer = BUSCATERCERO(oEdTercero->text(), false, 2))
//       nTercero = oTer->value("Codigo").toLongLong();

#include "services/TCiHash.h"
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

struct TPeticionCuenta;
struct TPeticionTercero;

// An account by code prefix, "." shorthand (expanded with FORMATCUENTA),
// name fragment, or ">" + code to open the picker positioned on that code.
// True when an account was chosen: code (10 digits), name and balance
// (debit minus credit of the company year). False when the picker was
// cancelled: code and name empty, balance 0. lForce opens the picker even
// when the key resolves; nRango preselects a range (1 to 5).
bool BUSCACUENTA(QString& cCodigo, QString& cNombre, double& nSaldo, bool lForce = false, int nRango = 0);
bool BUSCACUENTA(QString& cCodigo, bool lForce = false, int nRango = 0);

// A third party by code, role account, "." shorthand or name fragment; its
// record (every Terceros column by name) or nullopt when cancelled. nModo:
// 1 all, 2 customers and debtors, 3 suppliers and creditors, 4 workers,
// 5 partners (0: as the picker was).
std::optional<TCiHash> BUSCATERCERO(const QVariant& xClave, bool lForce = false, int nModo = 0);

// The pickers are windows: the windows library installs them (RegistraSelectores,
// called with the pages' registration). Without one, a key that needs the
// picker gives the cancelled answer, so logic run without a screen never blocks.
using TSelectorCuenta = std::function<bool(const TPeticionCuenta& oPeticion, QString& cCodigo, QString& cNombre)>;
using TSelectorTercero = std::function<std::optional<TCiHash>(const TPeticionTercero& oPeticion)>;
TSelectorCuenta SetSelectorCuenta(TSelectorCuenta bSelector);
TSelectorTercero SetSelectorTercero(TSelectorTercero bSelector);

// Installs the account and third-party picker windows (masters' windows library).
void RegistraSelectores();
