#include "components/TVlmThemed.h"
#include <QPalette>
#include "components/TVlmThemeManager.h"

void TVlmThemed::setColor(const QString& cProp, TVlmColor nValue)
{
    m_hColors.set(cProp, nValue);
    if (m_lCreated)
        applyColors();
}

void TVlmThemed::setTransparent(bool lTransparent)
{
    if (m_lTransparent == lTransparent)
        return;
    m_lTransparent = lTransparent;
    // Its pane and its children's backgrounds depend on it: the theme is
    // applied again at once.
    if (m_lCreated) {
        if (vlmThemeManagerIfAny())
            VLMSETCONTROLTHEME(vlmWidget());
        else
            applyColors();
    }
}

void TVlmThemed::setOpacity(int nOpacity)
{
    m_nOpacity = qBound(0, nOpacity, 255);
    if (m_lCreated) {
        GetTheme();
        vlmWidget()->update();
    }
}

void TVlmThemed::GetTheme()
{
    if (XVlmThemeManager* o = vlmThemeManagerIfAny())
        o->SetControlTheme(vlmWidget());
    else
        applyColors();
}

void TVlmThemed::VlmGetTheme(const TVlmThemeHash& hTheme)
{
    TVlmThemeCtx oCtx;
    oCtx.lTransparent = m_lTransparent;
    oCtx.nOpacity = m_nOpacity;
    QWidget* w = vlmWidget();
    if (XVlmThemeManager* o = vlmThemeManagerIfAny())
        oCtx.nBk = w->parentWidget() && !w->isWindow() ? o->BkColor(w->parentWidget()) : vlmSysColor(15);
    else
        oCtx.nBk = vlmSysColor(15);
    const TVlmThemeHash hNew = vlmThemeColors(m_nKind, hTheme, oCtx);
    for (const QString& k : hNew.keys())
        m_hColors.set(k, hNew.get(k));
    applyColors();
}

TVlmColor TVlmThemed::ownBackground() const
{
    if (m_lTransparent)
        return TVlmColor();
    return m_hColors.get("nClrPane");
}

void TVlmThemed::VlmCreate()
{
    m_lCreated = true;
    VLMSETCONTROLTHEME(vlmWidget());
    if (!vlmThemeManagerIfAny())
        applyColors();
}

void TVlmThemed::vlmParentChanged()
{
    if (vlmThemeManagerIfAny())
        GetTheme();
}

QColor TVlmThemed::qc(const char* cProp, const QColor& oFallback) const
{
    const TVlmColor n = m_hColors.get(QString::fromLatin1(cProp));
    return n ? vlmQColor(*n) : oFallback;
}

void TVlmThemed::applyColors()
{
    QWidget* w = vlmWidget();
    QPalette p = w->palette();
    auto set = [&](QPalette::ColorRole r, const char* cProp) {
        if (const TVlmColor n = m_hColors.get(QString::fromLatin1(cProp))) {
            p.setColor(QPalette::Active, r, vlmQColor(*n));
            p.setColor(QPalette::Inactive, r, vlmQColor(*n));
        }
    };
    auto setDisabled = [&](QPalette::ColorRole r, const char* cProp) {
        if (const TVlmColor n = m_hColors.get(QString::fromLatin1(cProp)))
            p.setColor(QPalette::Disabled, r, vlmQColor(*n));
    };
    const TVlmThemeKind k = m_nKind;
    const bool lView = k == TVlmThemeKind::Edit || k == TVlmThemeKind::Cbo || k == TVlmThemeKind::Date
                       || k == TVlmThemeKind::Lst || k == TVlmThemeKind::Brw || k == TVlmThemeKind::Card
                       || k == TVlmThemeKind::Calendar || k == TVlmThemeKind::OptionList;
    const bool lEdit = k == TVlmThemeKind::Edit || k == TVlmThemeKind::Cbo || k == TVlmThemeKind::Date;
    const bool lFocus = lEdit && w->hasFocus();

    if (!m_lTransparent || lView)
        set(QPalette::Window, "nClrPane");
    if (lView && !lEdit) {
        // Scroll bars and headers of a view follow its pane.
        if (const TVlmColor n = m_hColors.get("nClrPane")) {
            const QColor c = vlmQColor(*n);
            p.setColor(QPalette::Button, vlmIsDarkColor(*n) ? c.lighter(160) : c.darker(106));
        }
    }
    if (lView)
        set(QPalette::Base, lFocus && m_hColors.get("nClrPaneFocus") ? "nClrPaneFocus" : "nClrPane");
    const char* cText = lFocus && m_hColors.get("nClrTextFocus") ? "nClrTextFocus" : "nClrText";
    for (auto r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        set(r, cText);
    for (auto r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        setDisabled(r, "nClrTextDisabled");
    setDisabled(QPalette::Base, "nClrPaneDisabled");
    setDisabled(QPalette::Window, "nClrPaneDisabled");
    set(QPalette::Highlight, "nClrColorization");
    set(QPalette::Highlight, "nClrSelPane");
    set(QPalette::HighlightedText, "nClrSelText");
    set(QPalette::Link, "nClrLink");
    // Check marks and arrows drawn by the style follow the text colour;
    // their boxes take the edit pane so they read on dark themes.
    if (k == TVlmThemeKind::Std || k == TVlmThemeKind::RadioMenu) {
        if (const TVlmColor n = m_hColors.get("nClrPane")) {
            const QColor c = vlmQColor(*n);
            // On a dark pane the box is a mid tone, so its outline and mark show.
            const QColor t = vlmQColor(m_hColors.get("nClrText").value_or(VLM_WHITE));
            p.setColor(QPalette::Base, vlmIsDarkColor(*n) ? QColor((c.red() * 7 + t.red() * 3) / 10,
                                                                   (c.green() * 7 + t.green() * 3) / 10,
                                                                   (c.blue() * 7 + t.blue() * 3) / 10)
                                                          : QColor(Qt::white));
            p.setColor(QPalette::Button, c);
        }
    }
    w->setPalette(p);
    if (!lView)
        w->setAutoFillBackground(!m_lTransparent && m_hColors.get("nClrPane").has_value()
                                 && w->testAttribute(Qt::WA_StyledBackground) == false
                                 && (k == TVlmThemeKind::Label || k == TVlmThemeKind::Hyperlink
                                     || k == TVlmThemeKind::PanelItem || k == TVlmThemeKind::BtnPanel
                                     || k == TVlmThemeKind::RadioMenu || k == TVlmThemeKind::Std
                                     || k == TVlmThemeKind::Switch));
}
