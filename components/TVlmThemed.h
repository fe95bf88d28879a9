#pragma once
// What every themed control shares: its colour properties, the hook that may
// change or refuse a theme, and the application of the theme manager's
// colours. TVlmCtrl<QtWidget> joins it to the Qt widget a control extends.

#include <QEvent>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include "components/VlmTheme.h"

class TVlmThemed {
public:
    explicit TVlmThemed(TVlmThemeKind nKind) : m_nKind(nKind) {}
    virtual ~TVlmThemed() = default;

    virtual QWidget* vlmWidget() = 0;
    const QWidget* vlmWidget() const { return const_cast<TVlmThemed*>(this)->vlmWidget(); }
    TVlmThemeKind themeKind() const { return m_nKind; }

    // The control's colour properties (nClrPane, nClrText, ...), NIL when unset.
    TVlmColor color(const QString& cProp) const { return m_hColors.get(cProp); }
    const TVlmThemeHash& colors() const { return m_hColors; }
    void setColor(const QString& cProp, TVlmColor nValue);

    // A transparent control shows its parent's background.
    bool lTransparent() const { return m_lTransparent; }
    void setTransparent(bool lTransparent);
    // Strength of the pane over the background, 0 (none) to 255 (solid).
    int nOpacity() const { return m_nOpacity; }
    void setOpacity(int nOpacity);

    // Called before a theme is applied, with a copy it may change; false
    // keeps the control's colours, nullopt or true applies the copy.
    std::function<std::optional<bool>(QWidget* oSender, TVlmThemeHash& hTheme)> OnGetTheme;

    // The active theme through the hook, as the theme manager applies it.
    void GetTheme();
    // Copies the colours of hTheme into the properties (no hook).
    virtual void VlmGetTheme(const TVlmThemeHash& hTheme);

    // The colour this control gives to the background of its children:
    // its pane when it is opaque, none when it is transparent.
    TVlmColor ownBackground() const;

protected:
    // First theming, once the most derived constructor has run.
    void VlmCreate();
    // Puts the colour properties on the widget (palette, style sheet).
    virtual void applyColors();
    // Themed again when moved to another parent: its background changed.
    void vlmParentChanged();
    QColor qc(const char* cProp, const QColor& oFallback) const;
    bool m_lCreated = false;

private:
    TVlmThemeKind m_nKind;
    TVlmThemeHash m_hColors;
    bool m_lTransparent = false;
    int m_nOpacity = 0;
};

template <class B>
class TVlmCtrl : public B, public TVlmThemed {
public:
    template <class... A>
    explicit TVlmCtrl(TVlmThemeKind nKind, A&&... aArgs) : B(std::forward<A>(aArgs)...), TVlmThemed(nKind)
    {
    }
    QWidget* vlmWidget() override { return this; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ParentChange && m_lCreated)
            vlmParentChanged();
        return B::event(e);
    }
};

// The themed control of a widget, or nullptr.
inline TVlmThemed* vlmThemed(QWidget* w) { return dynamic_cast<TVlmThemed*>(w); }
