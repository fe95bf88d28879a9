#pragma once
// What the small dialogs of the books decide without a window: the checks
// and the run of a reassignment of an account's lines, and the company's
// working date range.

#include <QDate>
#include <QString>
#include <utility>

struct TReasignacion {
    QString cOrigen, cDestino;
    QDate dDesde, dHasta;
    int nLado = 1;       // 1 every line, 2 debit only, 3 credit only
    int nFacturas = 1;   // 1 every invoice, 2 issued, 3 received
    bool lBorrar = false;
    bool lTerceros = false;

    enum Campo { Ninguno, Origen, Destino };
    // The first fault of the accounts, told to the user; the field to go
    // back to (Ninguno: nothing wrong).
    Campo Valida() const;
    // Runs it in one transaction; on success the information to show
    // ("Proceso de reasignación realizado con éxito." and, when the origin
    // could not be deleted, why). The services object tells a failure.
    bool Ejecuta(QString& cInfo) const;
};

// The working range as the dialog shows it: the stored dates, the company
// year's bounds where they are empty.
std::pair<QDate, QDate> RangoTrabajo();
// Stores both dates as given (not checked against each other) in one
// transaction and renews the main window's range label.
bool GuardaRangoTrabajo(const QDate& dIni, const QDate& dFin);
