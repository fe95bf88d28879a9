/*
 * Links a form widget to the theme manager and keeps the form's own pane, end, text and gradient
 * values. The form is this object's QObject parent, and form() reads it back from parent(). The
 * constructor registers the form under m_cTheme and sets lThemeLinked. SetTheme and the destructor
 * only reach the manager while that flag is set. setFormColors merges the four colour keys into
 * m_hForm, and applyFormColors turns them into the form's palette.
 */
#include "components/TVlmComponent.h"
#include <QLinearGradient>
#include <QPalette>
#include <QWidget>
#include "components/TVlmThemeManager.h"

// Passing oForm as QObject parent makes Qt delete the component together with the form.
TVlmComponent::TVlmComponent(QWidget* oForm, const QString& cTheme) : QObject(oForm), m_cTheme(cTheme)
{
    XVlmThemeManager* o = VLMTHEMEMANAGER();
    // With no form, nothing is registered and lThemeLinked stays false, so SetTheme and the
    // destructor leave the manager alone.
    if (!oForm)
        return;
    aItems = o->GetThemes();
    o->AddForm(oForm, m_cTheme);
    lThemeLinked = true;
}

TVlmComponent::~TVlmComponent()
{
    // OnDestroy runs before the form is unregistered, so a handler still finds it linked.
    if (OnDestroy)
        OnDestroy(this);
    if (lThemeLinked)
        if (XVlmThemeManager* o = vlmThemeManagerIfAny())
            o->RemoveForm(form());
}

QWidget* TVlmComponent::form() const
{
    // Null when there is no parent or the parent is not a QWidget.
    return qobject_cast<QWidget*>(parent());
}

XVlmThemeManager* TVlmComponent::oTheme() const
{
    return VLMTHEMEMANAGER();
}

void TVlmComponent::SetTheme(const QString& cTheme, bool lForce)
{
    // The name is stored even on the early returns, so cTheme() always gives the last requested
    // name.
    m_cTheme = cTheme;
    if (cTheme.isEmpty() || !lThemeLinked)
        return;
    QWidget* oForm = form();
    // Only the main window decides the program's theme.
    if (lForce || (oForm && oForm == vlmMainForm()))
        VLMTHEMEMANAGER()->SetTheme(cTheme);
}

QStringList TVlmComponent::aThemes() const
{
    return VLMTHEMEMANAGER()->GetThemes(true);
}

bool TVlmComponent::IsBkDark(const QWidget* oControl) const
{
    return VLMTHEMEMANAGER()->IsBkDark(oControl);
}

void TVlmComponent::setFormColors(const TVlmThemeHash& hTheme)
{
    // Only keys present in hTheme overwrite m_hForm; absent ones keep their earlier value.
    for (const char* k : {"nClrPane", "nClrPaneEnd", "nClrText", "nGradient"})
        if (const TVlmColor n = hTheme.get(QString::fromLatin1(k)))
            m_hForm.set(QString::fromLatin1(k), n);
    applyFormColors();
}

void TVlmComponent::applyFormColors()
{
    QWidget* oForm = form();
    if (!oForm)
        return;
    QPalette p = oForm->palette();
    if (const TVlmColor nPane = m_hForm.get("nClrPane")) {
        const TVlmColor nEnd = m_hForm.get("nClrPaneEnd");
        const qint64 nGrad = m_hForm.get("nGradient").value_or(0);
        // A gradient needs a non-zero nGradient and an end colour that differs from the pane;
        // otherwise the pane is filled solid.
        if (nGrad != 0 && nEnd && *nEnd != *nPane) {
            // nGradient 1 gives end point (0,1), top to bottom. Any other non-zero value gives
            // (1,0), left to right. ObjectBoundingMode makes 0..1 span the whole form at any size.
            QLinearGradient g(0, 0, nGrad == 1 ? 0 : 1, nGrad == 1 ? 1 : 0);
            g.setCoordinateMode(QGradient::ObjectBoundingMode);
            g.setColorAt(0, vlmQColor(*nPane));
            g.setColorAt(1, vlmQColor(*nEnd));
            p.setBrush(QPalette::Window, QBrush(g));
        } else {
            p.setColor(QPalette::Window, vlmQColor(*nPane));
        }
        // What the themed controls do not paint themselves (scroll bars,
        // plain widgets) follows the form's pane.
        const QColor c = vlmQColor(*nPane);
        // Button follows the pane: a dark pane is lightened to 170 %, a light one darkened to 104
        // %.
        p.setColor(QPalette::Button, vlmIsDarkColor(*nPane) ? c.lighter(170) : c.darker(104));
    }
    if (const TVlmColor nText = m_hForm.get("nClrText")) {
        p.setColor(QPalette::WindowText, vlmQColor(*nText));
        p.setColor(QPalette::ButtonText, vlmQColor(*nText));
        p.setColor(QPalette::Disabled, QPalette::WindowText, vlmQColor(*nText, 130));
    }
    oForm->setPalette(p);
    // Only child forms need autofill; without it their Window brush would not be painted behind
    // them.
    if (!oForm->isWindow())
        oForm->setAutoFillBackground(true);
}
