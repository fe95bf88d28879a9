#pragma once
#include <QAbstractTableModel>
#include <memory>
#include "platform/sql/Dataset.h"

namespace vsql {

// Read-only grid model over any dataset. Dates stored as text stay text here;
// the grids format them for the screen.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject* pParent = nullptr) : QAbstractTableModel(pParent) {}
    void setDataset(std::shared_ptr<AbstractDataset> oData);
    std::shared_ptr<AbstractDataset> dataset() const { return m_oData; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The view asks for more rows as it scrolls; passed on to the dataset.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    std::shared_ptr<AbstractDataset> m_oData;
};

} // namespace vsql
