#pragma once
// "Rango de trabajo en empresa activa": the dates between which new entries
// may be saved, stored in the company's settings.

#include "shell/TForm.h"

class TEnlacesPeriodo;
class TVlmDateEdit;
class QPushButton;

class TFrmEmpFecRango : public TForm {
    Q_OBJECT
public:
    explicit TFrmEmpFecRango(QWidget* oParent = nullptr);

    TVlmDateEdit* oDtIni = nullptr;
    TVlmDateEdit* oDtFin = nullptr;
    TEnlacesPeriodo* oEnlaces = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;

    // The period links: 0 the company year, 1 to 4 its quarters.
    void SetRangoFechas(int nEnlace);
    // Stores both dates and closes.
    void Button1Click();
};
