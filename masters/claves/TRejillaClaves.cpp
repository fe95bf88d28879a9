/*
 * Builds a read-only grid over a dataset that shows only the listed fields, in the order given,
 * under their titles. The grid's own dataset model feeds TColumnasProxy, which maps each shown
 * column to the dataset column holding that field and passes on resets and changes. Columns
 * without a width stretch, rows keep the fixed height nAlto and long text wraps.
 */
#include "masters/claves/TRejillaClaves.h"

#include "platform/sql/DatasetModel.h"

#include <QHeaderView>
#include <QAbstractProxyModel>

namespace {

// Only the chosen columns, in their order, under their titles.
class TColumnasProxy : public QAbstractProxyModel {
public:
    TColumnasProxy(QList<TColumnaClave> a, QObject* p) : QAbstractProxyModel(p), m_a(std::move(a)) {}
    // Source resets are passed on so the proxy's rows follow a dataset swap. A change to any cells
    // repaints whole rows, because the changed source columns need not match the shown ones.
    void setSourceModel(QAbstractItemModel* m) override
    {
        beginResetModel();
        QAbstractProxyModel::setSourceModel(m);
        connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(m, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
            emit dataChanged(index(a.row(), 0), index(b.row(), columnCount() - 1));
        });
        endResetModel();
    }
    QVariant headerData(int s, Qt::Orientation o, int nRole) const override
    {
        if (o == Qt::Horizontal && nRole == Qt::DisplayRole && s >= 0 && s < m_a.size())
            return m_a.at(s).cTitulo;
        return QVariant();
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : static_cast<int>(m_a.size()); }
    int rowCount(const QModelIndex& p = {}) const override
    {
        return p.isValid() || !sourceModel() ? 0 : sourceModel()->rowCount();
    }
    QModelIndex index(int r, int c, const QModelIndex& p = {}) const override
    {
        // Rows past the source's count and columns past the list give invalid indexes.
        return p.isValid() || c < 0 || c >= m_a.size() || r < 0 || r >= rowCount() ? QModelIndex() : createIndex(r, c);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    QModelIndex mapToSource(const QModelIndex& ix) const override
    {
        if (!ix.isValid() || !sourceModel())
            return {};
        return sourceModel()->index(ix.row(), fuente(ix.column()));
    }
    // A source column that is not listed maps to nothing; a field listed twice maps to its first
    // place.
    QModelIndex mapFromSource(const QModelIndex& ix) const override
    {
        if (!ix.isValid())
            return {};
        for (int c = 0; c < m_a.size(); ++c)
            if (fuente(c) == ix.column())
                return index(ix.row(), c);
        return {};
    }
    QVariant data(const QModelIndex& ix, int nRole) const override
    {
        // Every column is left aligned.
        if (nRole == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        // A text too long for its row is read whole in the tip.
        if (nRole == Qt::ToolTipRole)
            return QAbstractProxyModel::data(ix, Qt::DisplayRole);
        return QAbstractProxyModel::data(ix, nRole);
    }

private:
    // Looks the field up on every call, so the mapping follows the columns of whichever dataset
    // the model holds; without a dataset model it gives -1.
    int fuente(int c) const
    {
        auto* m = qobject_cast<vsql::DatasetModel*>(sourceModel());
        if (!m || !m->dataset())
            return -1;
        return m->dataset()->columnIndex(m_a.at(c).cCampo);
    }
    QList<TColumnaClave> m_a;
};

}  // namespace

TVlmDbBrowse* CreaRejillaClaves(QWidget* oPadre, std::shared_ptr<vsql::AbstractDataset> oDs,
                                const QList<TColumnaClave>& aColumnas, int nAlto)
{
    auto* b = new TVlmDbBrowse(oPadre);
    b->setDataset(std::move(oDs));
    // The proxy is parented to the grid, so it is deleted with it.
    auto* p = new TColumnasProxy(aColumnas, b);
    p->setSourceModel(b->datasetModel());
    b->setModel(p);
    b->setSelectionBehavior(QAbstractItemView::SelectRows);
    b->setSelectionMode(QAbstractItemView::SingleSelection);
    b->setEditTriggers(QAbstractItemView::NoEditTriggers);
    b->setAlternatingRowColors(true);
    b->setWordWrap(true);
    b->verticalHeader()->hide();
    b->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    b->verticalHeader()->setDefaultSectionSize(nAlto);
    for (int c = 0; c < aColumnas.size(); ++c) {
        // A width of 0 or less stretches the column, as the name and description columns of the
        // callers do.
        if (aColumnas[c].nAncho > 0)
            b->setColumnWidth(c, aColumnas[c].nAncho);
        else
            b->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    }
    // The first row becomes current when the list has any.
    if (p->rowCount() > 0)
        b->setCurrentIndex(p->index(0, 0));
    return b;
}
