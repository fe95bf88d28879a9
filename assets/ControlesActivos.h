#pragma once
// The small data-bound edits the asset windows share.

#include <QString>

class QDoubleSpinBox;
class QToolButton;
class QWidget;
class TVlmDbEdit;

namespace ControlesActivos {

// An amount bound to a column: two decimals, "1.234,56", up to nMax.
QDoubleSpinBox* EditImporte(QWidget* oPadre, const QString& cCampo, double nMax = 999999999.99);
// A ledger account bound to a column, with its search button (the account picker).
TVlmDbEdit* EditCuenta(QWidget* oPadre, const QString& cCampo, QToolButton*& oBtn);

}  // namespace ControlesActivos
