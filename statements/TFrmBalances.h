#pragma once
// The three print dialogs of the trial balances, one family: the common
// controls (year, month, before regularisation, zeros, first page, output)
// in the base, the extra options of each in its class. "&Aceptar" builds
// the listing with ListadoBalance and sends it to the chosen output.

#include "shell/TForm.h"
#include "statements/core/TOpcionesBalance.h"

class QGridLayout;
class TEdCuenta;
class TVlmButton;
class TVlmCheckBox;
class TVlmComboBox;
class TVlmGroupBox;
class TVlmRadio;
class TVlmUpDown;

class TFrmBalBase : public TFormPrint {
    Q_OBJECT
public:
    // The year the caller sets (the company's year).
    void SetAnio(int nAnio);
    // The options as the controls hold them.
    TOpcionesBalance Opciones() const;
    // Builds the listing and sends it to the chosen output; true when it went out.
    bool BtnOkClick();

    TVlmUpDown* oSpAnio = nullptr;
    TVlmComboBox* oCbMes = nullptr;          // "Hasta mes:" (not in movements)
    TVlmCheckBox* oChkAntesRegul = nullptr;
    TVlmCheckBox* oChkSinCeros = nullptr;
    TVlmUpDown* oSpPagina = nullptr;
    TVlmRadio* oRadPreview = nullptr;
    TVlmRadio* oRadImpresora = nullptr;
    TVlmRadio* oRadExcel = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnCancel = nullptr;
    // The extra options; each dialog makes only its own (the others stay null).
    TVlmCheckBox* oChkSdoAnt = nullptr;     // trial balance, sums
    TVlmCheckBox* oChkNivel3 = nullptr;     // trial balance
    TVlmCheckBox* oChkNivel4 = nullptr;     // trial balance
    TEdCuenta* oCtaDesde = nullptr;         // sums
    TEdCuenta* oCtaHasta = nullptr;         // sums
    TVlmUpDown* oSpGrado = nullptr;         // sums, movements
    TVlmCheckBox* oChkSubNivel = nullptr;   // sums, movements
    TVlmComboBox* oCbMesDesde = nullptr;    // movements
    TVlmComboBox* oCbMesHasta = nullptr;    // movements
    // Where the spreadsheet goes without asking (tests and picture tools);
    // empty: a save dialog asks.
    QString cFicheroExcel;

protected:
    TFrmBalBase(TTipoBalance nTipo, QWidget* oParent);
    // Lays the common controls out around the extra group of the subclass.
    void Monta(QWidget* oExtra);
    TVlmComboBox* ComboMes(int nMes, QWidget* oParent) const;
    TVlmUpDown* SpinGrado(QWidget* oParent) const;
    TTipoBalance m_nTipo;
};

// Each dialog only lays out its extra group; the options are read in the base.
class TFrmBalComprobacion : public TFrmBalBase {
    Q_OBJECT
public:
    explicit TFrmBalComprobacion(QWidget* oParent = nullptr);
};

class TFrmBalSumas : public TFrmBalBase {
    Q_OBJECT
public:
    explicit TFrmBalSumas(QWidget* oParent = nullptr);
};

class TFrmBalMovPeriodo : public TFrmBalBase {
    Q_OBJECT
public:
    explicit TFrmBalMovPeriodo(QWidget* oParent = nullptr);
};
