#pragma once
// The invoices of the sample company's first quarter that show the VAT books
// and the withholding register: a tax adviser's and a lawyer's fees with
// income-tax withholding, a consultancy sale withheld by the customer, a
// sale to a shop under the equivalence surcharge, a cash-basis purchase
// due in two instalments (paid through its bills by the sample's builder),
// and a withholding typed by hand.

#include <QDate>
#include <QString>

// Saved through TFacturaContable on the open company for the year nAnio;
// false with the reason in *pError (nothing of it is left then).
bool FacturasDePrueba(int nAnio, QString* pError = nullptr);

// One invoice of the sample books: a single VAT line on one income or
// expense account, "N/ Fra. " or "S/ Fra. " and its number as the text,
// paid in one due date 30 days on (less the withholding at nRetPor), or
// half then and half on dVto2.
struct TFacturaDePrueba {
    bool lEmitida = true;
    QDate dFecha;
    QString cDocum;
    qint64 nSujeto = 0;
    QString cCtaSujeto;
    int nCodIva = 0;
    double nBase = 0;
    QString cCuenta;
    double nRetPor = 0;
    bool lRecargo = false;
    bool lCaja = false;
    QDate dVto2;  // when given, a second due date for the other half
};
// Saved through TFacturaContable on the open company; its entry number, or
// 0 with the reason in cMotivo.
qint64 GrabaFacturaDePrueba(const TFacturaDePrueba& f, QString& cMotivo);

// A sample invoice number in the book's own year: "%1" becomes the year
// ("2026"), "%2" its last two digits ("26").
QString NumeroDePrueba(QString cNumero, int nAnio);
