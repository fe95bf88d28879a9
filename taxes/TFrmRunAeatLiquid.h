#pragma once
// Running a return model: the model of the books' kind (invoice models from
// the invoice books, withholding models from the withholding page), the
// year, the period and the date of presentation; the model is calculated
// and opened in the box editor.

#include "shell/TForm.h"

#include <functional>

class QComboBox;
class QPushButton;
class TFrmAeatModelo;
class TVlmComboBox;
class TVlmDateEdit;
class TVlmLabel;
class TVlmUpDown;

class TFrmRunAeatLiquid : public TFormPrint {
    Q_OBJECT
public:
    explicit TFrmRunAeatLiquid(QWidget* oParent = nullptr);

    int nDataType() const { return m_nDataType; }
    // 1 invoice models, 2 withholding models: fills the model list.
    void SetType(int nTipo);
    void BtnOKClick();
    // The chosen model's version that serves the year and period asked for
    // (the newest whose first period is not after it) becomes the choice;
    // a model none of whose versions serves the period keeps the user's.
    void AjustaVersion();
    // The period list follows the chosen model: an annual model
    // (ModeloAeatAnual) offers only "A - Año completo".
    void AjustaPeriodos();

    // The model, version and period code of the choices.
    static bool Eleccion(const QString& cModelo, const QString& cPeriodo, int& nModelo, double& nVersion, QString& cCodigo);

    TVlmComboBox* oCbModelo = nullptr;
    TVlmUpDown* oSpEjercicio = nullptr;
    TVlmComboBox* oCbPeriodo = nullptr;
    TVlmDateEdit* oDtFecha = nullptr;
    TVlmLabel* oLbNota = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;
    // Opens the editor; by default modally. Tests and picture tools look at it instead.
    std::function<void(TFrmAeatModelo&)> bEditor;

private:
    int m_nDataType = 1;
    QString m_cPeriodoPrevio;
};

// Puts the periods in the list when it holds others: a list of one (the
// whole year of an annual model) keeps in cPrevio the period chosen before,
// which the full list takes back. True when the list changed; no signal of
// the list is sent meanwhile.
bool PonPeriodos(QComboBox* oCb, const QStringList& aPeriodos, QString& cPrevio);

// Registers the actions "AeatLiquidFacturas" and "AeatLiquidRetenciones",
// the models' page "AeatLiquid" and the agency records for every script.
void RegistraModelosAeat();
