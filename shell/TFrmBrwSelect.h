#pragma once
// Generic pick-and-show windows used by other windows and by user
// processes: a grid to choose a row from (TFrmBrwSelect), MSGARRAY over a
// list of rows and MSGDATASET over a dataset.

#include "shell/TForm.h"

#include <QStringList>
#include <QVariant>
#include <memory>

class QPushButton;
class QSortFilterProxyModel;
class TVlmBrowse;
namespace vsql {
class AbstractDataset;
class DatasetModel;
class MemDataset;
}

class TFrmBrwSelect : public TForm {
    Q_OBJECT
public:
    explicit TFrmBrwSelect(QWidget* oParent = nullptr);

    // The rows the caller fills before showing the window.
    std::shared_ptr<vsql::MemDataset> oMemDataset;
    TVlmBrowse* oBrowse = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;

    // Shows another dataset instead of oMemDataset.
    void SetDataset(std::shared_ptr<vsql::AbstractDataset> oDs, const QStringList& aTitulos = {});
    // The chosen row of the dataset (0-based), -1 when none.
    int nFilaElegida() const;
    int ShowModal() override;

private:
    vsql::DatasetModel* m_oModelo = nullptr;
    QSortFilterProxyModel* m_oOrden = nullptr;
};

// The rows of aData under aHeaders; the number of the row chosen with
// "Aceptar" (from 1), 0 when cancelled or when there is nothing to show.
int MSGARRAY(const QVariantList& aData, const QStringList& aHeaders,
             const QString& cTitle = QStringLiteral("Tabulon: MsgArray function"), bool lOnlyClose = false);
// A grid over oDataset; true when closed with "Aceptar".
bool MSGDATASET(std::shared_ptr<vsql::AbstractDataset> oDataset,
                const QString& cTitle = QStringLiteral("Tabulon: MsgDataset function"));
