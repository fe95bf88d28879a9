#pragma once
// What the portfolio page decides without a screen: the totals of the rows
// considered, the colour of a due date, the state shown for a line, the
// states a bill may move to, and the bulk creation of bills from the lines
// not yet assigned. The page and its dialogs only collect the choices and
// show what comes back.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace vsql { class AbstractDataset; }

namespace CarteraPagina {

// A date read from a row, whatever way the dataset keeps it.
QDate Fecha(const QVariant& u);

// The "Totales:" choices of one side (1 collections, 2 payments).
QStringList OpcionesTotales(int nTipo);

struct TTotales {
    double nTotal = 0;
    int nCoinciden = 0;
    int nConsideradas = 0;
    // "(" + matching + "/" + considered + ")"
    QString Cuenta() const;
};
// nOpcion 1 pending, 2 pending due before dHoy + 30, 3 pending overdue,
// 4 paid, 5 every row; over the rows aFilas of the page's dataset.
TTotales CalculaTotales(const vsql::AbstractDataset& oDs, const QList<int>& aFilas, int nOpcion, const QDate& dHoy);

// The background of a due-date cell as a Windows colour value, or -1 when
// the cell keeps the grid's own colours.
qint64 ColorVencimiento(const QDate& dVto, const QDate& dPago, const QDate& dHoy, bool lOscuro);
// The text of the due-date cell on that background.
qint64 ColorTextoVencimiento(bool lOscuro);

// The state column: "No procede" for a line without payment method, the
// name by number, empty for a number outside the list; a bill that sits in
// a remittance says which (" (remesa 2)"), so one "Sin asignar" that a
// new remittance cannot take shows why.
QString NombreEstado(const QStringList& aEstados, const QVariant& uEstado, const QVariant& uFPago,
                     const QVariant& uRemesa = QVariant());

// The states a bill of side nTipo in nOldEstado may take next.
QList<int> EstadosPosibles(int nTipo, int nOldEstado, bool lEsEfecto, bool lEfGirado);

// Bulk creation of bills: every pending commercial bill of the side and
// ranges in state 0, not held back and unpaid, goes to Por gestionar (or
// Por aceptar when drawn on the customer), each in its own transaction.
// The first failure is shown and stops the run. bAvance hears each row.
struct TAsignacion {
    int nAsignados = 0;
    bool lError = false;
    QString Mensaje() const;
};
TAsignacion AsignaEfectos(int nTipo, const QDate& dDesde, const QDate& dHasta, const QDate& dVtoDesde,
                          const QDate& dVtoHasta, const QDate& dFechaApu,
                          const std::function<void(int nHecho, int nTotal)>& bAvance = {});

} // namespace CarteraPagina
