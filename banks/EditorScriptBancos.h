#pragma once
// What the rule editor and the rule assistant share around a rule script and
// an account edit: the "Registro bancario", "Prototipo Apunte" and
// "Prototipo Factura" buttons, the Tab key writing three blanks, and an
// account edit resolved when it is left.

#include <QObject>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace bancos {

// Adds the three buttons to oBarra, acting on oScript; the Tab key in
// oScript inserts three blanks from then on.
void BotonesScript(QBoxLayout* oBarra, QWidget* oPadre, QPlainTextEdit* oScript);
// Appends the sample script of that name ("BancosAutoApunte",
// "BancosAutoFactura"), or tells the user it is missing.
void Prototipo(QPlainTextEdit* oScript, const QString& cNombre);
// An account edit left: empty clears the name; otherwise the code is
// normalised and looked up (the picker when it is ambiguous): found shows
// code and name, not found clears both.
void CuentaSale(QLineEdit* oEd, QLabel* oNombre);
// The balloon text of account edits.
QString AyudaCuenta();
// Makes oEd an account edit like every other of the program: capitals as
// typed, the search hints as its balloon, resolved when left, and a search
// button (returned, for the caller to place) opening the account picker on
// ">" and the typed text.
QPushButton* CuentaConBusqueda(QLineEdit* oEd, QLabel* oNombre, QWidget* oPadre);

} // namespace bancos
