/*
 * Declares the VAT-type master tab and its record dialog. TFldTiposIva is the tab: it builds the
 * dialog through NuevoDialogo, supplies a report and decides through PuedeBorrar whether a record
 * may go. TFrmTiposIva is a TFrmMaestro dialog holding the data-bound controls, the group boxes
 * and the account search buttons. Its Comprueba override is what the base's BtnOkClick runs before
 * the dialog may close with acceptance.
 */
#pragma once
// The company's VAT and IGIC types ("Tipos de IVA e IGIC"): rates, surcharge,
// accounts, tax-agency keys and the options of the invoice books and the SII.

#include "masters/TFldMaestro.h"
#include "masters/TFrmMaestro.h"

class QDoubleSpinBox;
class TVlmDbCheckBox;
class TVlmDbComboBox;
class TVlmDbEdit;
class TVlmDbMemo;
class TVlmDbRadioMenu;
class TVlmGroupBox;
class QToolButton;

class TFldTiposIva : public TFldMaestro {
    Q_OBJECT
public:
    explicit TFldTiposIva(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    std::unique_ptr<TReport> Report() override;

protected:
    std::unique_ptr<TFormInput> NuevoDialogo() override;
    bool PuedeBorrar() override;
};

class TFrmTiposIva : public TFrmMaestro {
    Q_OBJECT
public:
    TFrmTiposIva(QWidget* oParent, std::shared_ptr<TFormDataset> oDs);

    QList<QPair<QString, int>> aClavesSop, aClavesRep;

    TVlmDbEdit* oEdCodigo = nullptr;
    TVlmDbRadioMenu* oRadTipo = nullptr;
    TVlmDbEdit* oEdNombre = nullptr;
    TVlmDbComboBox* oCboHac = nullptr;
    TVlmDbComboBox* oCboClave = nullptr;
    // A plain QDoubleSpinBox, not one of the data-bound TVlmDb controls used for the other fields.
    QDoubleSpinBox* oEdPorIva = nullptr;
    TVlmDbEdit* oEdCtaIva = nullptr;
    QDoubleSpinBox* oEdPorRec = nullptr;
    TVlmDbEdit* oEdCtaRec = nullptr;
    TVlmDbCheckBox* oChkDeducible = nullptr;
    TVlmDbCheckBox* oChkAutoRep = nullptr;
    TVlmDbEdit* oEdCtaIvaAuto = nullptr;
    TVlmDbMemo* oMemOnLine = nullptr;
    TVlmDbEdit* oEdSiiClave = nullptr;
    TVlmDbRadioMenu* oRadCuotaCero = nullptr;
    TVlmDbCheckBox* oChkExport = nullptr;
    TVlmGroupBox* oGrpRecargo = nullptr;
    TVlmGroupBox* oGrpSoportado = nullptr;
    TVlmGroupBox* oGrpCuotaCero = nullptr;
    TVlmGroupBox* oGrpOnLine = nullptr;
    QToolButton* oBtnCtaIva = nullptr;
    QToolButton* oBtnCtaRec = nullptr;
    QToolButton* oBtnCtaIvaAuto = nullptr;

    int nTipo() const;
    void SetClavesHacienda();
    void SetAutoRep();
    bool PreAppend() override;
    bool PreEdit() override;
    TAviso Comprueba() override;
    // Leaving the code when adding.
    void EdCodigoExit();

private:
    // Creates an account edit for column cCampo inside oPadre. Its search button is handed back
    // through oBtn, a reference to a pointer.
    TVlmDbEdit* cuentaConBusqueda(const QString& cCampo, QToolButton*& oBtn, QWidget* oPadre);
};
