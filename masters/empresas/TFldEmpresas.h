#pragma once
// The "Empresas" tab: the company files of the data folder, and creating,
// editing, copying and deleting them. It works without an active company.

#include "shell/TFormFolder.h"

#include <functional>
#include <memory>

class TReport;
class QSortFilterProxyModel;
namespace vsql {
class Dataset;
class DatasetModel;
}

class TFldEmpresas : public TFormFolder {
    Q_OBJECT
public:
    explicit TFldEmpresas(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    int HelpId = 1010;
    // The company list: NOMBRE (file name) and FECHA (last change).
    std::shared_ptr<vsql::Dataset> oLista;
    // Asks for the target of a copy (default: a save-file dialog); empty cancels.
    std::function<QString(const QString& cDataDir)> bPideDestinoCopia;

    void CreateForm() override;
    void SetOptionLists() override;
    void SetData() override;
    void AddRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
    void PrintReport() override;
    void PreviewReport() override;
    void ExcelReport() override;
    void CopiaEmpresa();
    std::unique_ptr<TReport> Report() const;

    // The file name of the selected row; empty when the list is empty.
    QString FicheroActual() const;
    // Selects the row of a file name.
    void SeleccionaFichero(const QString& cFichero);

private:
    bool compruebaApertura(const QString& cFichero);
    vsql::DatasetModel* m_oModelo = nullptr;
    QSortFilterProxyModel* m_oOrden = nullptr;
};

// Registers the companies tab under its key "Empresas".
void RegistraPaginasEmpresas();
