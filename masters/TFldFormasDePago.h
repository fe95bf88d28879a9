#pragma once
// Payment methods ("Formas de pago"): how an invoice's total is paid, in
// cash and in up to three instalments, and the kind of bill they become.

#include "masters/TFldMaestro.h"
#include "masters/TFrmMaestro.h"

class QComboBox;
class TVlmDbComboBox;
class TVlmDbEdit;
class QSpinBox;

class TFldFormasDePago : public TFldMaestro {
    Q_OBJECT
public:
    explicit TFldFormasDePago(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    std::unique_ptr<TReport> Report() override;

protected:
    std::unique_ptr<TFormInput> NuevoDialogo() override;
    bool PuedeBorrar() override;
};

class TFrmFormasDePago : public TFrmMaestro {
    Q_OBJECT
public:
    TFrmFormasDePago(QWidget* oParent, std::shared_ptr<TFormDataset> oDs);
    TVlmDbEdit* oEdCodigo = nullptr;
    TVlmDbEdit* oEdClaveHac = nullptr;
    TVlmDbEdit* oEdNombre = nullptr;
    TVlmDbComboBox* oCboTipo = nullptr;
    QSpinBox* oEdVencimientos = nullptr;
    QSpinBox* oEdDespMax = nullptr;
    void FormInitialize();
    // Leaving the code or the tax-agency key empty beeps and keeps the focus.
    void EdCodigoExit(QLineEdit* oEdit);
    bool PreAppend() override;
    bool PreSave(bool lAppend) override;
    TAviso Comprueba() override;
};

// Fills a drop-down with the company's payment methods ("identifier: name"),
// each entry bound to its FPagoID: a data-bound drop-down stores the
// identifier, never the entry's position, so deleting a method shifts none.
void LlenaComboFormasDePago(QComboBox* oCombo);
