#pragma once
// The year-end dialogs: "Regularización contable" asks the date, the
// profit-and-loss account and the text of the regularisation entry;
// "Cierre contable" the texts of the closing and opening entries. Both hand
// them to the services object, which posts in one transaction.

#include "shell/TForm.h"
#include <QDate>

class TEdCuenta;
class TVlmButton;
class TVlmDateEdit;
class TVlmEdit;
class TVlmLabel;

class TFrmRegul : public TForm {
    Q_OBJECT
public:
    explicit TFrmRegul(QWidget* oParent = nullptr);

    TVlmDateEdit* oDatFecha = nullptr;
    TEdCuenta* oCuenta = nullptr;
    TVlmEdit* oEdDescrip = nullptr;
    TVlmLabel* oLblNota = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnCancel = nullptr;

    // Whether the date lies in the company year; else "Fecha fuera de
    // rango" (once per date typed) and the focus back on the date.
    bool FechaSale();
    void BtnOkClick();

private:
    QDate m_dAvisada;
};

class TFrmCierre : public TForm {
    Q_OBJECT
public:
    explicit TFrmCierre(QWidget* oParent = nullptr);

    TVlmEdit* oEdCierre = nullptr;
    TVlmEdit* oEdApertura = nullptr;
    TVlmLabel* oLblNota = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnCancel = nullptr;

    void BtnOkClick();
};
