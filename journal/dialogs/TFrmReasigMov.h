#pragma once
// "Reasignación de movimientos": the lines of one account in a date range
// (all, debit or credit) go to another account, with the invoices of the
// range and, when asked, the third parties that use the origin; the origin
// may be deleted afterwards when it has no lines left.

#include "journal/ledger/TProcesosLibros.h"
#include "shell/TForm.h"

class TEdCuenta;
class TVlmCheckBox;
class TVlmDateEdit;
class TVlmRadio;
class QPushButton;

class TFrmReasigMov : public TForm {
    Q_OBJECT
public:
    explicit TFrmReasigMov(QWidget* oParent = nullptr);

    TEdCuenta* oEdCtaOrg = nullptr;
    TEdCuenta* oEdCtaDes = nullptr;
    TVlmDateEdit* oDtFecIni = nullptr;
    TVlmDateEdit* oDtFecFin = nullptr;
    TVlmRadio* aRadTipo[3] = {};   // "Todos", "Sólo Debe", "Sólo Haber"
    TVlmRadio* aRadFras[3] = {};   // "Todas", "Emitidas", "Recibidas"
    TVlmCheckBox* oChkBorrarCta = nullptr;
    TVlmCheckBox* oChkTercero = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;

    TReasignacion Datos() const;
    // Checks, runs, tells the result and closes; a fault in the accounts
    // keeps the dialog open on the field.
    void BtnOKClick();
};
