/*
 * Serves a grid from a dataset without copying it: each cell is read on demand by row and by the
 * column's field name. Every change of dataset, columns or a column's field resets the whole
 * model. Refresca is a bare reset, so views requery row counts and cells after the dataset was
 * reloaded or refiltered underneath.
 */
#include "masters/TModeloLista.h"
#include "components/VlmIconos.h"
#include <QApplication>
#include <QDate>
#include <QStyle>

void TModeloLista::SetDataset(std::shared_ptr<vsql::AbstractDataset> oDs)
{
    beginResetModel();
    m_oDs = std::move(oDs);
    endResetModel();
}

void TModeloLista::SetColumnas(QList<TColumna> aColumnas)
{
    beginResetModel();
    m_aColumnas = std::move(aColumnas);
    endResetModel();
}

void TModeloLista::SetCampo(int nCol, const QString& cCampo)
{
    // No reset when the field is unchanged, since the selectors call this on every refresh through
    // ajustaColumnas.
    if (nCol < 0 || nCol >= m_aColumnas.size() || m_aColumnas[nCol].cCampo == cCampo)
        return;
    m_aColumnas[nCol].cCampo = cCampo;
    Refresca();
}

void TModeloLista::Refresca()
{
    // The empty reset pair makes attached views drop what they cached and read counts and cells
    // again.
    beginResetModel();
    endResetModel();
}

int TModeloLista::rowCount(const QModelIndex& parent) const
{
    // A flat table: no children under a valid parent, and no rows without a dataset.
    return (parent.isValid() || !m_oDs) ? 0 : m_oDs->rowCount();
}

int TModeloLista::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_aColumnas.size());
}

QVariant TModeloLista::data(const QModelIndex& index, int role) const
{
    // The row is checked against the dataset, which can shrink before the next reset reaches the
    // view.
    if (!m_oDs || !index.isValid() || index.row() >= m_oDs->rowCount() || index.column() >= m_aColumnas.size())
        return {};
    const TColumna& c = m_aColumnas[index.column()];
    const QVariant u = m_oDs->value(index.row(), c.cCampo);
    switch (role) {
    case Qt::DisplayRole:
        // A mark column shows only its picture, never text.
        if (c.lMarca)
            return {};
        if (c.bFormato)
            return c.bFormato(u);
        if (u.typeId() == QMetaType::QDate)
            return u.toDate().isValid() ? u.toDate().toString(QStringLiteral("dd-MM-yyyy")) : QString();
        return u.toString();
    case Qt::DecorationRole:
        // With lMarcaNo every row gets a checked or empty box. A plain lMarca shows the standard
        // apply icon only for true values.
        if (c.lMarca && c.lMarcaNo)
            return vlmIcono(u.toBool() ? QStringLiteral("check2") : QStringLiteral("Uncheck"),
                            QApplication::palette().color(QPalette::Text), 18);
        if (c.lMarca && u.toBool())
            return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
        return {};
    case Qt::TextAlignmentRole:
        return static_cast<int>(c.nAlineacion);
    // UserRole hands back the raw field value, unformatted.
    case Qt::UserRole:
        return u;
    default:
        return {};
    }
}

QVariant TModeloLista::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers come from the columns; everything else, such as vertical row
    // numbers, is left to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_aColumnas.size())
        return m_aColumnas[section].cCabecera;
    return QAbstractTableModel::headerData(section, orientation, role);
}
