/*
 * Sizes the left option bar to its widest non-empty option list: that list's item width plus its
 * horizontal offset inside the scroll area's content, counted on both sides, plus room for a
 * scrollbar and the bar's side margins. The result becomes the bar's minimum width and raises the
 * remembered width used when the bar is shown again.
 */
#include "shell/TFrmMain.h"

#include "components/TVlmControls.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>

void TFrmMain::AjustaBarraIzquierda()
{
    if (!oExpBar || !oSplBar)
        return;
    QWidget* oContenido = nullptr;
    if (auto* a = qobject_cast<QScrollArea*>(oExpBar))
        oContenido = a->widget();
    int nAncho = 0;
    for (TVlmOptionList* l : {oOpManten, oOpProcs, oOpOther}) {
        if (!l || l->count() == 0)
            continue;
        // The list's own width plus the panels' margins on both sides.
        const int nMargen = oContenido && oContenido->isAncestorOf(l) ? l->mapTo(oContenido, QPoint(0, 0)).x() : 8;
        nAncho = std::max(nAncho, l->nAnchoItems() + 2 * nMargen);
    }
    if (nAncho == 0)
        return;
    nAncho += style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * oExpBar->contentsMargins().left();
    oExpBar->setMinimumWidth(nAncho);
    m_nLeftWidth = std::max(m_nLeftWidth, nAncho);
    QList<int> aTam = oSplBar->sizes();
    // Example: panes of 150 and 850 with 220 needed become 220 and 780.
    if (LeftBarVisible() && aTam.size() >= 2 && aTam[0] < nAncho) {
        const int nTotal = aTam[0] + aTam[1];
        oSplBar->setSizes({nAncho, std::max(100, nTotal - nAncho)});
    }
}
