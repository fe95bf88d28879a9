#pragma once
// The third parties of the sample company: a few named ones with every kind
// of data (customers, suppliers, creditors, a worker, a partner, a landlord
// and a professional with withholding, a customer in another EU country)
// and as many generated ones as asked, with valid tax ids, addresses and
// their role accounts. Accounts of the same name already in the chart are
// reused, as the third-party dialog does.

#include "masters/core/TTerceroLogica.h"

class TTercerosMuestra {
public:
    // Adds them to OSRV's open company in one transaction; the tax-id checks
    // give the control characters. False, with nothing written, on a failure.
    static bool Crea(int nGenerados, const TChequeosTercero& oChequeos);
    // A company's tax id the checks accept: cLetra, the number in seven
    // digits and the first control digit the check takes.
    static QString Cif(QChar cLetra, int n, const TChequeosTercero& oChequeos);
};
