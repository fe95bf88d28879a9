#pragma once
// The third-party dialog: adds or edits one row of Terceros on six pages.
// The checks of the accept and the role accounts made on saving are
// TTerceroLogica's; the accounts and the row are written in one transaction.

#include "masters/core/TTerceroLogica.h"
#include "shell/TFormInput.h"

#include <QHash>

class QLabel;
class QTabWidget;
class TVlmButton;
class TVlmCheckBox;
class TVlmComboBox;
class TVlmDbCheckBox;
class TVlmDbEdit;
class TVlmEdit;
class TVlmRadioMenu;
class TVlmSwitch;
class QButtonGroup;
class QLineEdit;

class TFrmTerceros : public TFormInput {
    Q_OBJECT
public:
    TFrmTerceros(QWidget* oParent, std::shared_ptr<TFormDataset> oDataset);

    int HelpId = 103030;
    TCreaCuentas oCrea;  // the role accounts the last accept asked for

    QTabWidget* oPaginas = nullptr;
    TVlmDbEdit* oEdCodigo = nullptr;
    TVlmDbEdit* oEdNombre = nullptr;
    TVlmRadioMenu* oCifTipo = nullptr;
    TVlmDbEdit* oEdCif = nullptr;
    TVlmDbEdit* oEdCifPais = nullptr;
    TVlmDbCheckBox* oChkPersonaFisica = nullptr;
    TVlmDbCheckBox* oChkIrpf = nullptr;
    TVlmDbCheckBox* oChkIva = nullptr;
    TVlmDbCheckBox* oChkRecargo = nullptr;
    TVlmDbCheckBox* oChkCliente = nullptr;
    TVlmDbEdit* oEdCuentaCliente = nullptr;
    TVlmSwitch* oSwDeudor = nullptr;     // off "Cliente", on "Deudor"
    TVlmDbCheckBox* oChkProveedor = nullptr;
    TVlmDbEdit* oEdCuentaProveedor = nullptr;
    TVlmSwitch* oSwAcreedor = nullptr;   // off "Proveedor", on "Acreedor"
    TVlmDbCheckBox* oChkCriterioCaja = nullptr;
    TVlmDbCheckBox* oChkTrabajador = nullptr;
    TVlmDbEdit* oEdCuentaTrabajador = nullptr;
    TVlmDbCheckBox* oChkSocio = nullptr;
    TVlmDbEdit* oEdCuentaSocio = nullptr;
    TVlmDbCheckBox* oChkGrupo = nullptr;
    TVlmComboBox* oCboClaveIrpf = nullptr;
    TVlmDbEdit* oEdSubclaveIrpf = nullptr;
    TVlmEdit* oEdPorcentIrpf = nullptr;
    QLabel* oLblNota = nullptr;          // the note "Nota importante"
    TVlmButton* oBtnPercepInfo = nullptr;
    TVlmComboBox* oCboFPago = nullptr;
    TVlmDbEdit* oEdIban = nullptr;
    TVlmDbEdit* oEdBanco = nullptr;
    TVlmDbEdit* oEdSucursal = nullptr;
    TVlmDbEdit* oEdDC = nullptr;
    TVlmDbEdit* oEdCuenta = nullptr;
    TVlmComboBox* oCboClaveRegimen = nullptr;
    QButtonGroup* oSituacion = nullptr;  // ids 0 to 4
    TVlmButton* oBtnCancel = nullptr;

    // The values of the controls, as the checks read them.
    TTerceroFicha Ficha() const;

    void CreateForm();
    void FormInitialize();
    bool PreAppend() override;
    bool PreEdit() override;
    bool PreSave(bool lAppend) override;
    void SetEstado();
    void BtnOkClick();
    void BuscaCuenta(QLineEdit* oEd);
    void EsProveedor();
    void EsTrabajador();
    void EsCliente();
    void EsSocio();
    void EdCodigoExit();
    void BtnPercepInfoClick();
    void EdCifExit();
    void Label18GetTheme();
    void DBCheckBox2Changed();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void muestraEspeciales();
    QWidget* campo(TFocoTercero n) const;
};
