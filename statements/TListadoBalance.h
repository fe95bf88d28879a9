#pragma once
// The listing of the three trial balances: the query of the services
// object for the options, its columns, the row filter and the subtotals.
//
//   TOpcionesBalance o;
//   o.nTipo = TTipoBalance::Sumas;
//   o.nAnio = 2024;
//   if (auto oRep = ListadoBalance(o))
//       oRep->Preview(this);

#include "statements/core/TOpcionesBalance.h"
#include <memory>

class TReport;

// nullptr when the query failed (the services object has reported it).
std::unique_ptr<TReport> ListadoBalance(const TOpcionesBalance& o);
