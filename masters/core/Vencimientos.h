#pragma once
// How a payment method splits what is to be paid: a cash part and up to
// three deferred instalments with their due dates. The invoice editor, the
// merge of bills and the split of due dates all ask here, so the three
// never disagree on a cent.

#include "services/TContaServicios.h"

#include <QDate>
#include <array>

struct TVencimientos {
    double nContado = 0;
    std::array<double, 3> aImportes{};   // 0 where the slot is unused
    std::array<QDate, 3> aFechas{};      // invalid (empty) where unused
};

// The method's terms, as the FormasDePago row keeps them.
struct TPlazosPago {
    int nVencimientos = 0;     // deferred instalments
    int nDesplazamiento = 0;   // days from the base date to the first one
    int nIntervalo = 0;        // days between one and the next
    double nEntrada = 0;       // percentage paid in cash
    static TPlazosPago DeRegistro(const TCiHash& oFPago);
};

// nTotal split by the terms from dBase. Cash is nTotal x Entrada % to the
// cent; the rest is shared among at most three instalments, each rounded up
// to the next cent and the last one absorbing the difference, so cash plus
// instalments always add up to nTotal. A zero total, or a rest that is not
// positive (a credit note), leaves the instalments empty.
TVencimientos CalculaVencimientos(const TPlazosPago& oPlazos, double nTotal, const QDate& dBase);
// The same for a method by its record; no method: all of it in cash.
TVencimientos CalculaVencimientos(const TContaServicios::TRegistro& oFPago, double nTotal, const QDate& dBase);

// Most instalments a method may have: the invoice keeps three slots.
constexpr int kMaxVencimientos = 3;
