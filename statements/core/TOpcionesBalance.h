#pragma once
// What the three trial-balance dialogs ask, and the texts of their listings
// that follow from it. The listing itself is built by ListadoBalance
// (statements/TListadoBalance.h).

#include <QString>
#include <QStringList>

enum class TTipoBalance {
    Comprobacion,  // trial balance by account
    Sumas,         // sums and balances by groups of n digits
    Movimientos,   // movements of a range of months, by groups
};

struct TOpcionesBalance {
    TTipoBalance nTipo = TTipoBalance::Comprobacion;
    int nAnio = 0;             // "Periodo:"
    int nMes = 12;             // "Hasta mes:" (trial balance and sums)
    int nMesDesde = 1;         // "Mes inicial:" (movements)
    int nMesHasta = 12;        // "Mes final:" (movements)
    bool lAntesRegul = true;   // "Antes de regularización"
    bool lSinCeros = false;    // "No mostrar ceros en saldos"
    bool lSdoAnt = false;      // the previous year's balance column (not in movements)
    bool lSubNivel3 = false;   // trial balance: "Subtotales a nivel 3"
    bool lSubNivel4 = false;   // trial balance: "Subtotales a nivel 4"
    QString cCtaDesde;         // sums: first account, empty for no bound
    QString cCtaHasta;         // sums: last account, empty for no bound
    int nGrado = 3;            // sums and movements: digits of the groups, 1 to 6
    bool lSubNivel = true;     // sums and movements: "Subtotal por nivel"
    int nPagina = 1;           // number of the first page

    // The month that closes the figures: the last one of the range.
    int MesFinal() const { return nTipo == TTipoBalance::Movimientos ? nMesHasta : nMes; }
    // Listing name (the job is "Tabulon: " + it) and dialog caption.
    QString cNombre() const;
    QString cCaption() const;
    // The three title lines: the listing's own, an empty one, the months.
    QStringList aTitulos() const;
};

// "enero" ... "diciembre" for 1 to 12.
QString NombreMes(int nMes);
QStringList NombresMeses();
