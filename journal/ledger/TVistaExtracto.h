#pragma once
// What the account ledger page (TFldExtracto) decides without a window: the
// rows of one account between two dates with the opening row first, the
// totals and their signs, the neighbouring account with lines, the date
// ranges of the period links, and which rows may be opened or reconciled
// (never the opening row). The page shows this and passes choices on.

#include "journal/pages/TVistaApuntes.h"

#include <utility>

class TVistaExtracto : public TVistaApuntes {
public:
    TVistaExtracto();

    QString cCodigo;   // account shown (empty: no rows)
    QString cNombre;
    QDate dDesde, dHasta;
    // Running balance of the last row.
    double nSaldo = 0;

    // Reads the rows of the account: false (and no rows) without an account.
    bool SetData() override;
    // "D" rows add to the debit, "H" rows to the credit; the opening row
    // counts in neither. The difference is debit minus credit.
    void CalculaTotales() override;
    // The opening row opens nothing.
    Destino DestinoEdicion(int nFila) const override;
    // The ledger deletes nothing.
    bool BorraAsiento(int) override { return false; }

    // The opening row "Saldo anterior ..." (no line id).
    bool lApertura(int nFila) const { return nFila >= 0 && nFila < nFilas() && nId(nFila) == 0; }
    // The row alone takes the colour of its entry in the books.
    bool CambiaColorFila(int nFila, int nColor);
    // Moves to the nearest account below (-1) or above (+1) with lines in
    // the dates and reads it; false (nothing moved) when there is none.
    bool CuentaVecina(int nDireccion);
    // The ids of the rows given that are lines (the opening row left out).
    QList<int> FilasDeApuntes(const QList<int>& aFilas) const;

    // The dates of a period link of the year: 0 the whole year, 1 to 4 its
    // quarters; any other link gives the whole year.
    static std::pair<QDate, QDate> RangoPeriodo(int nAnio, int nEnlace);
    // -1, 0 or 1: the colour class of an amount (negative, neutral, positive).
    static int Signo(double n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }
};
