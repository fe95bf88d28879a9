#include "components/TBarraFiltros.h"
#include "components/TVlmControls.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

TBarraFiltros::TBarraFiltros(QTableView* oGrid, QWidget* oParent) : QWidget(oParent), m_oGrid(oGrid)
{
    setFixedHeight(26);
    connect(oGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { coloca(); });
    connect(oGrid->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { coloca(); });
}

void TBarraFiltros::Crea()
{
    qDeleteAll(m_aEdits);
    m_aEdits.clear();
    if (!m_oGrid || !m_oGrid->model())
        return;
    for (int c = 0; c < m_oGrid->model()->columnCount(); ++c) {
        auto* e = new TVlmEdit(this);
        e->setPlaceholderText(QStringLiteral("Filtro"));
        e->setClearButtonEnabled(true);
        connect(e, &QLineEdit::textChanged, this, [this, c](const QString& cTexto) {
            if (!m_lCallado && OnFiltro)
                OnFiltro(c, cTexto);
        });
        e->installEventFilter(this);
        m_aEdits << e;
        e->show();
    }
    coloca();
}

void TBarraFiltros::SetTexto(int nCol, const QString& cTexto)
{
    if (QLineEdit* e = Edit(nCol)) {
        m_lCallado = true;
        e->setText(cTexto);
        m_lCallado = false;
    }
}

void TBarraFiltros::Vacia()
{
    for (int c = 0; c < m_aEdits.size(); ++c)
        SetTexto(c, QString());
}

bool TBarraFiltros::eventFilter(QObject* o, QEvent* e)
{
    // Taken before the page or the main window see it: Escape there would
    // close the page instead of clearing the filter.
    if (OnEscape && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        if (e->type() == QEvent::KeyPress)
            OnEscape();
        e->accept();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TBarraFiltros::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    coloca();
}

void TBarraFiltros::coloca()
{
    if (!m_oGrid)
        return;
    QHeaderView* h = m_oGrid->horizontalHeader();
    // Siblings in the form: compare their places on the screen.
    const int nDx = m_oGrid->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    for (int c = 0; c < m_aEdits.size(); ++c) {
        QLineEdit* e = m_aEdits[c];
        const bool lVisible = !h->isSectionHidden(c);
        e->setVisible(lVisible);
        if (lVisible) {
            e->setGeometry(nDx + h->sectionViewportPosition(c), 1, qMax(20, h->sectionSize(c) - 1), height() - 2);
            // A narrow column shows no cut "F...": the edit says nothing until typed into.
            e->setPlaceholderText(e->width() >= 50 ? QStringLiteral("Filtro") : QString());
        }
    }
}
