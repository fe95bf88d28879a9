#pragma once
// The posting rules page: the rules by priority, their editor, priorities,
// copies to another company and the exchange file.

#include "shell/TFormFolder.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <optional>
#include <memory>

class QPushButton;
class TFrmBancosAuto;
class TReport;
class TTableDataset;
namespace vsql {
class DatasetModel;
}

class TFldBancosAuto : public TFormFolder {
    Q_OBJECT
public:
    explicit TFldBancosAuto(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    int HelpId = 9104;
    std::shared_ptr<TTableDataset> oRS;
    QPushButton* oBtnSubir = nullptr;
    QPushButton* oBtnBajar = nullptr;
    // File dialogs (tests answer them): save and open; empty cancels.
    std::function<QString()> bFicheroExporta;
    std::function<QString()> bFicheroImporta;
    // The selection of the records to import: the lines shown, all ticked;
    // returns the indices kept, or nothing to cancel.
    std::function<std::optional<QList<int>>(const QStringList& aLineas)> bEligeRegistros;

    void CreateForm() override;
    void SetOptionLists() override;
    void SetData() override;
    void AddRecord() override;
    // The current rule in the editor, shown without blocking; the page is
    // disabled, and refuses to close, until the editor closes.
    void EditRecord() override;
    // The editor open on a rule, if any.
    TFrmBancosAuto* Editor() const;
    void DeleteRecord() override;
    void PrintReport() override;
    void PreviewReport() override;
    void ExcelReport() override;
    void SetDefault() override;

    void SubirPrioridad();
    void BajarPrioridad();
    void Reorganiza();
    void Duplica();
    void ExportaEmpresa();
    void ExportaXml();
    void ImportaXml();
    std::unique_ptr<TReport> Report() const;

    QString AliasActual() const;
    void IrAAlias(const QString& cAlias);

private:
    void cambia(int nDesplaza);
    vsql::DatasetModel* m_oModelo = nullptr;
    QPointer<TFrmBancosAuto> m_oEditor;
};

// Registers the page under its key "BancosAuto".
void RegistraPaginasBancosAuto();
