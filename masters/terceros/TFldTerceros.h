#pragma once
// The "Terceros" tab: the company's third parties (code, name, tax id),
// adding, editing and deleting them with TFrmTerceros, and their listing.

#include "shell/TFormFolder.h"
#include <memory>

class TReport;
class TFrmTerceros;
class QAbstractProxyModel;

class TFldTerceros : public TFormFolder {
    Q_OBJECT
public:
    explicit TFldTerceros(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    int HelpId = 103030;

    void CreateForm() override;
    void SetOptionLists() override;
    void AddRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
    void PrintReport() override;
    void PreviewReport() override;
    void ExcelReport() override;
    std::unique_ptr<TReport> Report() const;
    void RSMainCreate();


};

// Registers the tab under its key "Terceros" and gives the third-party
// picker its "Añadir" (the dialog in append mode).
void RegistraPaginasTerceros();
