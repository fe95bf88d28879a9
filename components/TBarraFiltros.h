#pragma once
// The filter bar of a grid (the pages' F3 and the pickers): one edit over
// each column, kept in line with the column as it is resized. What the user
// types is handed to OnFiltro; the list decides what matches. Escape in an
// edit goes to OnEscape when it is set.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QTableView;

class TBarraFiltros : public QWidget {
    Q_OBJECT
public:
    explicit TBarraFiltros(QTableView* oGrid, QWidget* oParent = nullptr);
    // Builds the edits for the grid's current columns.
    void Crea();
    QLineEdit* Edit(int nCol) const { return m_aEdits.value(nCol); }
    // Puts a text in a column's edit without telling OnFiltro.
    void SetTexto(int nCol, const QString& cTexto);
    void Vacia();
    std::function<void(int nCol, const QString& cTexto)> OnFiltro;
    std::function<void()> OnEscape;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void coloca();
    QPointer<QTableView> m_oGrid;
    QList<QLineEdit*> m_aEdits;
    bool m_lCallado = false;
};
