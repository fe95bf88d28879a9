#pragma once
// The chart of accounts: the grouping accounts (headings of one to six
// digits, "Cuentas agrupación") and the ledger accounts (ten digits under a
// three-digit heading, "Cuentas contables"), each a tab with its dialog.

#include "masters/TFldMaestro.h"
#include "masters/TFrmMaestro.h"

class TVlmDbEdit;
class TVlmDbComboBox;

class TFldCtasAgrup : public TFldMaestro {
    Q_OBJECT
public:
    explicit TFldCtasAgrup(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    std::unique_ptr<TReport> Report() override;

protected:
    std::unique_ptr<TFormInput> NuevoDialogo() override;
    bool PuedeBorrar() override;
};

class TFldCuentas : public TFldMaestro {
    Q_OBJECT
public:
    explicit TFldCuentas(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    std::unique_ptr<TReport> Report() override;

protected:
    std::unique_ptr<TFormInput> NuevoDialogo() override;
    bool PuedeBorrar() override;
    bool Borra() override;
    void TrasCambio() override;
};

class TFrmCtasAgrup : public TFrmMaestro {
    Q_OBJECT
public:
    TFrmCtasAgrup(QWidget* oParent, std::shared_ptr<TFormDataset> oDs);
    TVlmDbEdit* oEdCodigo = nullptr;
    TVlmDbEdit* oEdNombre = nullptr;
    TVlmDbComboBox* oCboTipo = nullptr;
    TAviso Comprueba() override;
};

class TFrmCuentas : public TFrmMaestro {
    Q_OBJECT
public:
    TFrmCuentas(QWidget* oParent, std::shared_ptr<TFormDataset> oDs);
    TVlmDbEdit* oEdCodigo = nullptr;
    TVlmDbEdit* oEdNombre = nullptr;
    TVlmDbComboBox* oCboTipo = nullptr;
    // Leaving the code: normalised and checked; the accept button follows.
    void EdCodigoExit();
    bool PreAppend() override;
    TAviso Comprueba() override;
};

// The "Debe"/"Haber" drop-down of both dialogs, bound to "D"/"H".
TVlmDbComboBox* CreaComboTipoCuenta(QWidget* oParent);
