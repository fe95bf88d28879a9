#pragma once
// Dropped on every form: links the form to the theme manager, holds the
// form's own colours and lets the form refuse or change a theme.

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include "components/VlmTheme.h"

class QWidget;
class XVlmThemeManager;

class TVlmComponent : public QObject {
    Q_OBJECT
public:
    // Registers oForm with the theme manager; a top-level form with a theme
    // name switches the program's theme to it.
    explicit TVlmComponent(QWidget* oForm, const QString& cTheme = QString());
    ~TVlmComponent() override;

    QWidget* form() const;
    XVlmThemeManager* oTheme() const;
    QString cTheme() const { return m_cTheme; }
    void SetTheme(const QString& cTheme, bool lForce = false);
    // Theme names offered to the user (without the empty one).
    QStringList aThemes() const;
    QStringList aItems;
    bool lThemeLinked = false;
    bool IsBkDark(const QWidget* oControl) const;

    // Called before the manager paints the form, with a copy of the theme it
    // may change; false keeps the form's colours and its controls'.
    std::function<std::optional<bool>(TVlmComponent* oSender, QWidget* oForm, TVlmThemeHash& hTheme)> OnFormGetTheme;
    std::function<void(TVlmComponent*)> OnDestroy;

    // The form's colours (nClrPane, nClrPaneEnd, nClrText, nGradient).
    TVlmColor formColor(const QString& cKey) const { return m_hForm.get(cKey); }
    void setFormColors(const TVlmThemeHash& hTheme);

private:
    void applyFormColors();
    QString m_cTheme;
    TVlmThemeHash m_hForm;
};
