#pragma once
// A read-only grid model over some fields of a dataset, each under its own
// header; the pickers, the entry editor's candidate grid and the master-data
// tabs show their lists through it. Refresca() tells the grid after the
// dataset's rows or filter changed.

#include "platform/sql/MemDataset.h"
#include <QAbstractTableModel>
#include <functional>
#include <memory>

class TModeloLista : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TColumna {
        QString cCabecera;
        QString cCampo;
        // Text shown for a value; none: the value as text (dates dd-mm-yyyy).
        std::function<QString(const QVariant&)> bFormato = {};
        Qt::Alignment nAlineacion = Qt::AlignLeft | Qt::AlignVCenter;
        // Shown as a tick picture instead of text.
        bool lMarca = false;
        // With lMarca: a picture for false too (an empty box), so the
        // column reads as a yes/no one.
        bool lMarcaNo = false;
    };

    explicit TModeloLista(QObject* pParent = nullptr) : QAbstractTableModel(pParent) {}
    void SetDataset(std::shared_ptr<vsql::AbstractDataset> oDs);
    std::shared_ptr<vsql::AbstractDataset> oDs() const { return m_oDs; }
    void SetColumnas(QList<TColumna> aColumnas);
    const QList<TColumna>& aColumnas() const { return m_aColumnas; }
    // Changes the field a column shows (the third parties' account column).
    void SetCampo(int nCol, const QString& cCampo);
    void Refresca();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<vsql::AbstractDataset> m_oDs;
    QList<TColumna> m_aColumnas;
};
