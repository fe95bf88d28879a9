#pragma once
// Asset types ("Tipos de activos"): the depreciation limits, accounts and
// family each fixed asset takes from its type.

#include "masters/TFldMaestro.h"
#include "masters/TFrmMaestro.h"

class QDoubleSpinBox;
class QSpinBox;
class QToolButton;
class TVlmDbComboBox;
class TVlmGroupBox;

class TFldActivosTipo : public TFldMaestro {
    Q_OBJECT
public:
    explicit TFldActivosTipo(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    std::unique_ptr<TReport> Report() override;

protected:
    std::unique_ptr<TFormInput> NuevoDialogo() override;
    bool PuedeBorrar() override;
};

class TFrmActivosTipo : public TFrmMaestro {
    Q_OBJECT
public:
    TFrmActivosTipo(QWidget* oParent, std::shared_ptr<TFormDataset> oDs);
    TVlmDbEdit* oEdCodigo = nullptr;
    TVlmDbEdit* oEdNombre = nullptr;
    TVlmDbComboBox* oCboFamilia = nullptr;
    TVlmGroupBox* oGrpValores = nullptr;
    TVlmGroupBox* oGrpCuentas = nullptr;
    QDoubleSpinBox* oEdCoef = nullptr;
    QSpinBox* oEdPer = nullptr;
    TVlmDbEdit* oEdCtaDot = nullptr;
    TVlmDbEdit* oEdCtaAcum = nullptr;
    QToolButton* oBtnCtaDot = nullptr;
    QToolButton* oBtnCtaAcum = nullptr;

    // The limits and accounts apply to families 1 to 3 only.
    void CambiaFamilia();
    int nFamilia() const;
    bool PreAppend() override;
    bool PreEdit() override;
    bool PreSave(bool lAppend) override;
    TAviso Comprueba() override;
};

// Registers the pages under their keys "ActivosTipo" and "Activos".
void RegistraActivos();
