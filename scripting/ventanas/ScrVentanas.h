#pragma once
// What processes get of the screen: the listing class TReport, the window
// of the forms they build (TFrmProceso), and the common functions that need
// a screen (the one-value input, opening an entry, opening a file's
// folder). RegistraProcesos installs them.

#include "scripting/ScrFormularios.h"
#include "shell/TForm.h"

#include <QList>

namespace vscript {
class Runtime;
}
class QLabel;
class QPushButton;

void ScrRegistraVentanas();
void ScrRegistraListados(vscript::Runtime& rt);

// The window of a process's form: one row per field (its label and its
// editor), then Aceptar and Cancelar. Accepting writes the values typed
// back into the form's fields.
class TFrmProceso : public TForm {
    Q_OBJECT
public:
    TFrmProceso(TFormularioProceso& oForm, QWidget* oParent = nullptr);
    // The editor of each field, in the form's order (nullptr for a label).
    QList<QWidget*> aEditores;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;
    // Takes what was typed; false (with the reason shown) when a number or
    // a date does not read, the dialog then staying open.
    bool Recoge();

private:
    TFormularioProceso& m_oForm;
};
