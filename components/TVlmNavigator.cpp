/*
 * Drives a TVlmNavDataSet from a bar of ten TVlmButtons, and supplies a read-only cursor over a
 * vsql dataset. A click goes to Command, which runs the button's handler first. Unless the handler
 * says no, Command then moves the dataset or calls its edit operation, and moves go through the
 * grid's current index when a grid is linked. The cursor emits moved on every move, and SetDataSet
 * connects that signal to Refresh, so the enabled buttons follow the record position. Geometry
 * setters, images, extra widths and visibility all lead to layoutButtons and recomputeWidth, which
 * place only the visible buttons.
 */
#include "components/TVlmNavigator.h"
#include "components/VlmIconos.h"
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPainterPath>
#include "components/TVlmControls.h"
#include "components/TVlmThemeManager.h"
#include "platform/sql/Dataset.h"

// --- cursor over a dataset ------------------------------------------------------

TVlmDatasetCursor::TVlmDatasetCursor(std::shared_ptr<vsql::AbstractDataset> oData, QObject* pParent)
    : TVlmNavDataSet(pParent)
{
    // Goes through setDataset so the record number is set and moved emitted exactly as for any
    // later change of dataset.
    setDataset(std::move(oData));
}

void TVlmDatasetCursor::setDataset(std::shared_ptr<vsql::AbstractDataset> oData)
{
    m_oData = std::move(oData);
    // A new dataset starts on its first row, or at 0 when it is null or empty, keeping recNo's
    // rule that 0 means no current row.
    m_nRecNo = rowCount() > 0 ? 1 : 0;
    emit moved();
}

int TVlmDatasetCursor::rowCount() const
{
    // A null dataset counts as empty, which also makes isOpen false.
    return m_oData ? m_oData->rowCount() : 0;
}

void TVlmDatasetCursor::linkGrid(QAbstractItemView* pGrid)
{
    setLinkedGrid(pGrid);
    // Without a selection model there is no current-row signal, so the grid is stored for
    // Command's moves but the cursor does not follow it.
    if (pGrid && pGrid->selectionModel())
        connect(pGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& oCurrent) {
                    // Grid rows count from 0 and records from 1, so row 4 becomes record 5. With
                    // no current index the cursor falls back to the first record, or to 0 when the
                    // dataset is empty.
                    m_nRecNo = oCurrent.isValid() ? oCurrent.row() + 1 : (rowCount() > 0 ? 1 : 0);
                    emit moved();
                });
}

void TVlmDatasetCursor::goTo(int nRecNo)
{
    const int n = rowCount();
    // Clamps into 1..n so callers may overshoot: with 5 rows, goTo(9) lands on 5, and goTo(0) or
    // goTo(-3) lands on 1. An empty dataset always gives 0. moved is emitted even when the
    // position does not change.
    m_nRecNo = n == 0 ? 0 : std::clamp(nRecNo, 1, n);
    emit moved();
}

void TVlmDatasetCursor::goTop()
{
    goTo(1);
}

void TVlmDatasetCursor::goBottom()
{
    goTo(rowCount());
}

void TVlmDatasetCursor::skip(int nRows)
{
    // skip(-1) on the first record asks for record 0, which goTo clamps back to 1.
    goTo(m_nRecNo + nRows);
}

// --- pictures ------------------------------------------------------------------------

static QPixmap navigatorPixmap(int nButton, const QColor& oColor);

QIcon vlmNavigatorIcon(int nButton, const QColor& oColor, const QColor& oDisabled)
{
    // The normal mode uses the text colour. Without a valid disabled colour, Qt derives the
    // disabled look from this same pixmap.
    QIcon o(navigatorPixmap(nButton, oColor));
    if (oDisabled.isValid())
        o.addPixmap(navigatorPixmap(nButton, oDisabled), QIcon::Disabled);
    return o;
}

static QPixmap navigatorPixmap(int nButton, const QColor& oColor)
{
    QPixmap px(20, 20);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(oColor, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Fills a triangle 6 pixels wide spanning y 4 to 16, with its tip at x when it points left and
    // at x + 6 when it points right. The brush is reset afterwards so later lines and arcs stay
    // unfilled.
    auto tri = [&](qreal x, bool lLeft) {
        QPainterPath t;
        if (lLeft) {
            t.moveTo(x + 6, 4);
            t.lineTo(x, 10);
            t.lineTo(x + 6, 16);
        } else {
            t.moveTo(x, 4);
            t.lineTo(x + 6, 10);
            t.lineTo(x, 16);
        }
        t.closeSubpath();
        p.setBrush(oColor);
        p.drawPath(t);
        p.setBrush(Qt::NoBrush);
    };
    switch (nButton) {
    // First draws a bar at x 5 and then a triangle from 8 to 14; Last draws a triangle from 6 to
    // 12 and then a bar at 15.
    case TVlmNavigator::BtnFirst: p.drawLine(QPointF(5, 4), QPointF(5, 16)); tri(8, true); break;
    case TVlmNavigator::BtnPrevious: tri(7, true); break;
    case TVlmNavigator::BtnNext: tri(7, false); break;
    case TVlmNavigator::BtnLast: tri(6, false); p.drawLine(QPointF(15, 4), QPointF(15, 16)); break;
    case TVlmNavigator::BtnInsert: p.drawLine(QPointF(10, 3), QPointF(10, 17)); p.drawLine(QPointF(3, 10), QPointF(17, 10)); break;
    case TVlmNavigator::BtnDelete: p.drawLine(QPointF(3, 10), QPointF(17, 10)); break;
    case TVlmNavigator::BtnEdit:
        p.drawLine(QPointF(4, 16), QPointF(15, 5));
        p.drawLine(QPointF(4, 16), QPointF(4, 13));
        p.drawLine(QPointF(4, 16), QPointF(7, 16));
        break;
    case TVlmNavigator::BtnUpdate: p.drawPolyline(QPolygonF({{3.5, 10.5}, {8, 15}, {16.5, 5}})); break;
    case TVlmNavigator::BtnCancel: p.drawLine(QPointF(5, 5), QPointF(15, 15)); p.drawLine(QPointF(15, 5), QPointF(5, 15)); break;
    case TVlmNavigator::BtnRefresh: {
        // drawArc takes angles in sixteenths of a degree, so the arc starts at 60 degrees and runs
        // 290. That leaves a gap near the top where the filled arrowhead drawn next sits.
        p.drawArc(QRectF(4, 4, 12, 12), 60 * 16, 290 * 16);
        QPainterPath a;
        a.moveTo(13.5, 2.5);
        a.lineTo(16.5, 6.5);
        a.lineTo(11.5, 7.5);
        a.closeSubpath();
        p.setBrush(oColor);
        p.drawPath(a);
        break;
    }
    // Any other number gives a fully transparent pixmap.
    default: break;
    }
    return px;
}

// --- navigator ---------------------------------------------------------------------------

QStringList TVlmNavigator::buttonNames()
{
    // Names are in Button order, so entry n - 1 names button n; the constructor uses them as
    // object names.
    return {"First", "Previous", "Next", "Last", "Insert", "Delete", "Edit", "Update", "Cancel", "Refresh"};
}

TVlmNavigator::TVlmNavigator(QWidget* oParent) : QWidget(oParent)
{
    // Neither the bar nor its buttons take focus, so clicking them leaves the keyboard focus on
    // whatever is being navigated.
    setFocusPolicy(Qt::NoFocus);
    resize(240, 38);
    for (int n = 1; n <= 10; ++n) {
        auto* b = new TVlmButton(this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setObjectName(buttonNames().at(n - 1));
        b->setIconSize(QSize(20, 20));
        // Buttons are numbered from 1 to match the Button enum, and each click passes its number
        // to Command.
        connect(b, &QPushButton::clicked, this, [this, n] { Command(n); });
        m_aItems << b;
    }
    // Re-laying out on a theme change rebuilds the icons with the new theme's text colours.
    connect(VLMTHEMEMANAGER(), &XVlmThemeManager::themeChanged, this, [this] { layoutButtons(); });
    SetTooltips(m_aTooltips);
    layoutButtons();
    recomputeWidth();
}

TVlmNavigator::~TVlmNavigator()
{
    SetDataSet(nullptr);
}

TVlmButton* TVlmNavigator::button(int nButton) const
{
    // Numbers are 1-based. Anything outside 1..size gives nullptr, which SetVisibility and
    // visibility test for.
    return nButton >= 1 && nButton <= m_aItems.size() ? m_aItems.at(nButton - 1) : nullptr;
}

TVlmNavigator::Handler& TVlmNavigator::handler(int nButton)
{
    Handler* a[] = {&OnClickFirst, &OnClickPrevious, &OnClickNext, &OnClickLast, &OnClickInsert,
                    &OnClickDelete, &OnClickEdit, &OnClickUpdate, &OnClickCancel, &OnClickRefresh};
    // There is no range check here: callers keep nButton within 1..10 before indexing this
    // ten-entry table.
    return *a[nButton - 1];
}

void TVlmNavigator::setHandler(int nButton, Handler bHandler)
{
    if (nButton >= 1 && nButton <= 10)
        handler(nButton) = std::move(bHandler);
}

void TVlmNavigator::Command(int nButton)
{
    if (nButton < 1 || nButton > 10)
        return;
    std::optional<bool> lResult;
    // A handler returning nullopt or true lets the default action follow, and false stops it. The
    // handler runs even when there is no open dataset.
    if (const Handler& h = handler(nButton))
        lResult = h(this);
    if (!m_pData || !m_pData->isOpen() || (lResult.has_value() && !*lResult))
        return;
    QAbstractItemView* pGrid = m_pData->linkedGrid();
    QAbstractItemModel* pModel = pGrid ? pGrid->model() : nullptr;
    // Moving the grid's current index makes a linked cursor update its record number and emit
    // moved, which refreshes the bar. Rows outside the model are ignored, so Next on the last row
    // does nothing. The current column is kept, or column 0 is used when there is no current
    // index.
    auto gridTo = [&](int nRow) {
        const int nCol = std::max(0, pGrid->currentIndex().column());
        if (nRow >= 0 && nRow < pModel->rowCount())
            pGrid->setCurrentIndex(pModel->index(nRow, nCol));
    };
    // nRow is -1 when the grid has no current index: Next then goes to row 0, and Previous also
    // goes to row 0 through the max.
    const int nRow = pGrid ? pGrid->currentIndex().row() : -1;
    switch (nButton) {
    case BtnFirst: pModel ? gridTo(0) : m_pData->goTop(); break;
    case BtnPrevious: pModel ? gridTo(std::max(0, nRow - 1)) : m_pData->skip(-1); break;
    case BtnNext: pModel ? gridTo(nRow + 1) : m_pData->skip(1); break;
    case BtnLast: pModel ? gridTo(pModel->rowCount() - 1) : m_pData->goBottom(); break;
    // Edit operations always go straight to the dataset, whether or not a grid is linked.
    case BtnInsert: m_pData->append(); break;
    case BtnDelete: m_pData->deleteRow(); break;
    case BtnEdit: m_pData->edit(); break;
    case BtnUpdate: m_pData->update(); break;
    case BtnCancel: m_pData->cancel(); break;
    case BtnRefresh: m_pData->refreshRow(); break;
    }
}

void TVlmNavigator::Refresh()
{
    // Only the first seven buttons are set from the position: on record 1 of 5, First and Previous
    // are off and Next and Last are on. Update, Cancel and Refresh are left to Lock and UnLock. A
    // closed or missing dataset leaves every state unchanged.
    if (m_pData && m_pData->isOpen()) {
        const int nRec = m_pData->recNo(), nRows = m_pData->rowCount();
        const bool lWrite = !m_pData->isReadOnly();
        button(BtnFirst)->setEnabled(nRec > 1);
        button(BtnPrevious)->setEnabled(nRec > 1);
        button(BtnNext)->setEnabled(nRec < nRows);
        button(BtnLast)->setEnabled(nRec < nRows);
        button(BtnInsert)->setEnabled(lWrite);
        button(BtnDelete)->setEnabled(lWrite && nRows > 0);
        button(BtnEdit)->setEnabled(lWrite && nRows > 0);
    }
    update();
}

void TVlmNavigator::Lock()
{
    // Browsing state: every button is enabled first, then Refresh narrows the movement and edit
    // buttons by position and write access. Update and Cancel stay off because Refresh never
    // touches them.
    for (int n = BtnFirst; n <= BtnEdit; ++n)
        button(n)->setEnabled(true);
    button(BtnUpdate)->setEnabled(false);
    button(BtnCancel)->setEnabled(false);
    button(BtnRefresh)->setEnabled(true);
    Refresh();
}

void TVlmNavigator::UnLock()
{
    // Editing state: Refresh runs first so the lines below have the last word. The movement and
    // edit buttons end up off, and Update and Cancel on.
    Refresh();
    for (int n = BtnFirst; n <= BtnEdit; ++n)
        button(n)->setEnabled(false);
    button(BtnUpdate)->setEnabled(true);
    button(BtnCancel)->setEnabled(true);
    button(BtnRefresh)->setEnabled(false);
}

void TVlmNavigator::SetDataSet(TVlmNavDataSet* oDataSet)
{
    // Only the connection to the previous dataset is dropped. Passing nullptr simply detaches the
    // navigator, which the destructor relies on.
    if (m_oLink)
        disconnect(m_oLink);
    m_oLink = {};
    m_pData = oDataSet;
    if (oDataSet) {
        m_oLink = connect(oDataSet, &TVlmNavDataSet::moved, this, &TVlmNavigator::Refresh);
        Refresh();
    }
}

void TVlmNavigator::SetVisibility(int nButton, bool lVisible)
{
    // Hiding a button closes its gap, since layoutButtons skips hidden buttons, and it shrinks the
    // auto-sized width.
    if (TVlmButton* b = button(nButton)) {
        b->setVisible(lVisible);
        layoutButtons();
        recomputeWidth();
    }
}

bool TVlmNavigator::visibility(int nButton) const
{
    const TVlmButton* b = button(nButton);
    // Uses isHidden rather than isVisible, so a button counts as shown even while the bar itself
    // is off screen.
    return b && !b->isHidden();
}

bool TVlmNavigator::SetAutoSize(std::optional<bool> lAutoSize)
{
    // With no argument the current setting is kept and only the width is recomputed; the setting
    // in force is returned.
    if (lAutoSize)
        m_lAutoSize = *lAutoSize;
    recomputeWidth();
    return m_lAutoSize;
}

void TVlmNavigator::SetTooltips(const QStringList& aTooltips)
{
    // Tooltips apply by position. Extra entries are ignored, buttons beyond the list keep their
    // own, and the whole list is still stored.
    for (int i = 0; i < std::min<int>(aTooltips.size(), m_aItems.size()); ++i)
        m_aItems.at(i)->setToolTip(aTooltips.at(i));
    m_aTooltips = aTooltips;
}

void TVlmNavigator::SetButtonImage(int nButton, const QString& cImage)
{
    m_hImages.insert(nButton, cImage);
    layoutButtons();
}

void TVlmNavigator::SetButtonExtraWidth(int nButton, int nExtra)
{
    m_hExtraWidth.insert(nButton, nExtra);
    layoutButtons();
    recomputeWidth();
}

void TVlmNavigator::Adjust()
{
    // Updates are off while every button is restyled and moved, so the bar repaints once rather
    // than once per button.
    setUpdatesEnabled(false);
    layoutButtons();
    setUpdatesEnabled(true);
    recomputeWidth();
    Refresh();
}

void TVlmNavigator::layoutButtons()
{
    int x = 0;
    for (int n = 1; n <= m_aItems.size(); ++n) {
        TVlmButton* b = m_aItems.at(n - 1);
        b->setBorderRadius(m_nBtnBorderRadius);
        b->setTransparent(m_lBtnTransparent);
        b->setOpacity(m_nBtnOpacity);
        // Icons are rebuilt for hidden buttons too, so a button shown later already carries the
        // current colours. Each colour falls back to the given value when the button has none.
        if (m_hImages.contains(n))
            b->setIcon(vlmIcono(m_hImages.value(n), vlmQColor(b->color("nClrText").value_or(0)), 24));
        else
            b->setIcon(vlmNavigatorIcon(n, vlmQColor(b->color("nClrText").value_or(0)),
                                        vlmQColor(b->color("nClrTextDisabled").value_or(0x808080))));
        if (b->isHidden())
            continue;
        // Each visible button follows one separator: with separator 2 and width 34, the first
        // button spans x 2 to 36 and the second starts at 38. Heights fill the bar less the margin
        // above and below, giving 34 in a 38-pixel bar with margin 2, and never go below 0.
        x += m_nBtnSeparator;
        const int nW = m_nBtnWidth + m_hExtraWidth.value(n, 0);
        b->setGeometry(x, m_nBtnMargin, nW, std::max(0, height() - 2 * m_nBtnMargin));
        x += nW;
    }
}

void TVlmNavigator::recomputeWidth()
{
    if (!m_lAutoSize) {
        // With auto size off the fixed width is lifted, so the owner's layout can size the bar.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    // Each visible button with the separator before it, so none is clipped.
    int nWidth = 0;
    for (int n = 1; n <= m_aItems.size(); ++n)
        if (!m_aItems.at(n - 1)->isHidden())
            nWidth += m_nBtnSeparator + m_nBtnWidth + m_hExtraWidth.value(n, 0);
    // Example: seven visible buttons at separator 2 and width 34, one of them with 24 extra, give
    // 7 * 36 + 24 = 276 pixels.
    setFixedWidth(nWidth);
}

void TVlmNavigator::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Button heights depend on the bar's height, so every resize re-lays them out.
    layoutButtons();
}
