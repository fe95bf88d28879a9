#pragma once
// The cash-basis payment an entry records when one of its lines pays an
// invoice under the cash-basis VAT scheme: the amount paid is split over the
// invoice's VAT lines into base and quota paid, one CriterioCaja row each.
//
// Runs inside the caller's transaction and reports nothing: a payment the
// scheme does not take (nothing paid, a year already closed, an invoice that
// is not cash-basis) simply records nothing and gives false. A database
// error is thrown, so the save that records the payment rolls back whole.

#include <QDate>
#include <QString>

class TMyDataSource;

namespace CriterioCajaPago {

// Records nImporte paid on dFecha for the invoice of entry nFactura by the
// payment entry nAsientoPag. An empty cBanco takes the bank of the
// remittance that holds the payment entry, when there is one.
bool Registra(TMyDataSource& oDs, qint64 nFactura, const QDate& dFecha, double nImporte, qint64 nAsientoPag,
              const QString& cBanco);

} // namespace CriterioCajaPago
