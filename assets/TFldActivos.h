#pragma once
// The asset register ("Activos"): the fixed assets, their dialog, the asset
// book, the posting of the company year's depreciation and its undo.

#include "masters/TFldMaestro.h"
#include "shell/TForm.h"

class QDateEdit;
class QProgressBar;
class QPushButton;

class TFldActivos : public TFldMaestro {
    Q_OBJECT
public:
    explicit TFldActivos(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    void SetOptionLists() override;
    void DeleteRecord() override;
    void PrintReport() override;
    void PreviewReport() override;
    void ExcelReport() override;
    // The asset book over ListadoActivos; nullptr (after telling the user) when there is nothing to print.
    std::unique_ptr<TReport> Report() override;
    void Dotacion();
    void AnularDotacion();
    void ResumenMemoria();

protected:
    std::unique_ptr<TFormInput> NuevoDialogo() override;
};

// Posting the company year's depreciation: the date of the entries and the progress.
class TFrmActivosDot : public TForm {
    Q_OBJECT
public:
    explicit TFrmActivosDot(QWidget* oParent = nullptr);
    QDateEdit* oEdFecha = nullptr;
    QProgressBar* oProgreso = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;
    // The date lies in the company year; otherwise "Fecha fuera de rango" and the focus stays.
    bool FechaValida();
    void BtnOkClick();
};
