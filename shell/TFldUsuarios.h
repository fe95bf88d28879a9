#pragma once
// The "Usuarios" tab, opened by administrators only: the company's users
// with their rights, adding, editing and deleting them, and their listing.
// The stored password form is never shown.

#include "shell/TFormFolder.h"

#include <memory>

class QSortFilterProxyModel;
class TReport;

class TFldUsuarios : public TFormFolder {
    Q_OBJECT
public:
    explicit TFldUsuarios(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    static constexpr int HelpId = 104060;

    void CreateForm() override;
    void SetOptionLists() override;
    void AddRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
    void PrintReport() override;
    void PreviewReport() override;
    void ExcelReport() override;
    std::unique_ptr<TReport> Report() const;


};

// Registers the users tab under its key "Usuarios".
void RegistraPaginasUsuarios();
