#pragma once
// The one theme manager: the active colour theme, the themes that can be
// chosen (four built in, more kept in an INI file) and the live forms that
// are re-coloured whenever the theme changes.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include "components/VlmTheme.h"

class QWidget;
class TVlmComponent;

class XVlmThemeManager : public QObject {
    Q_OBJECT
public:
    XVlmThemeManager();

    // Built-in names: the empty one and "Defecto" (plus the subclass's).
    virtual QStringList aSelfThemes() const;
    QString cTheme() const { return m_cTheme; }
    QString cIniFile() const { return m_cIniFile; }

    // Activates a theme by name (stored, built in, or falling back to
    // "Defecto") and re-themes every registered form; returns the name.
    QString SetTheme(const QString& cTheme, bool lForce = false);
    // Activates a hash of colours under the name "Hash".
    QString SetTheme(const TVlmThemeHash& hTheme);
    QString ResetTheme() { return SetTheme(m_cTheme, true); }
    const TVlmThemeHash& GetTheme() const { return m_hTheme; }
    const TVlmThemeHash& ActiveTheme();

    // Stored names, then the built-in names not among them.
    QStringList GetThemes(bool lSkipEmpty = false) const;
    void AddTheme(const QString& cName, const TVlmThemeHash& hColors);
    void AddTheme(const QString& cName, const QList<QPair<QString, TVlmColor>>& aColors);
    void SaveTheme(const QString& cName, const TVlmThemeHash& hColors) { AddTheme(cName, hColors); }
    bool LoadThemes(const QString& cIniFile);
    bool SaveThemes(const QString& cIniFile = QString(), const QString& cName = QString());
    bool DelTheme(const QString& cName);
    // The untouched colours of a theme; nullopt for an unknown name.
    std::optional<TVlmThemeHash> OriginalHash(const QString& cName = QString());
    // The colour properties now set, by key.
    TVlmThemeHash ColorsHash(bool lOnlyClr = false) const;

    bool AddForm(QWidget* oForm, const QString& cTheme = QString());
    bool RemoveForm(QWidget* oForm);
    bool IsForm(QWidget* oForm);
    void UpdLiveForms();
    QList<QWidget*> aForms() const;
    TVlmComponent* GetVlmComponent(QWidget* oForm) const;

    void Refresh();
    bool SetFormTheme(QWidget* oForm, const TVlmThemeHash* pTheme = nullptr, bool lRefresh = true);
    void SetControlTheme(QWidget* oControl, const TVlmThemeHash* pTheme = nullptr, bool lRefresh = true);
    void SetDescendentsTheme(QWidget* oControl, const TVlmThemeHash* pTheme = nullptr, bool lRefresh = true);

    // The colour a control sits on: its own pane when opaque, else its
    // parent's, up to the form; the 3-D face colour when none gives one.
    qint64 BkColor(const QWidget* oControl) const;
    bool IsBkDark(const QWidget* oControl) const { return vlmIsDarkColor(BkColor(oControl)); }
    // Whether the main window (the first registered top-level form) is dark.
    bool IsDarkTheme() const;

    // The system's colours under the name given ("Defecto" or "Default").
    void SetThemeDefault();

    // The colour properties of the manager, one per theme key.
    TVlmColor property(const QString& cKey) const { return m_hProps.get(cKey); }
    void setProperty(const QString& cKey, TVlmColor nValue) { m_hProps.set(cKey, nValue); }

signals:
    void themeChanged(const QString& cTheme);

protected:
    // Runs the built-in setter "SetTheme" + cName when there is one.
    virtual bool runThemeSetter(const QString& cName);
    void setProps(std::initializer_list<QPair<const char*, qint64>> aValues);

private:
    int storedIndex(const QString& cName) const;
    void themeTree(QWidget* oWidget, const TVlmThemeHash& hTheme, bool lRefresh);

    QString m_cTheme;
    TVlmThemeHash m_hTheme;
    TVlmThemeHash m_hProps;
    QStringList m_aThemesC;
    QList<TVlmThemeHash> m_aThemesH;
    QList<TVlmThemeHash> m_aBakThmH;
    QString m_cIniFile;
    QList<QPointer<QWidget>> m_aForms;
};

class TVlmThemeManager : public XVlmThemeManager {
    Q_OBJECT
public:
    TVlmThemeManager();
    QStringList aSelfThemes() const override;
    void SetThemeNegroAzul();
    void SetThemeVerdeLum();
    void SetThemeBosque();

protected:
    bool runThemeSetter(const QString& cName) override;
};

// The manager, created by the first call; a non-empty name is applied.
XVlmThemeManager* VLMTHEMEMANAGER(const QString& cTheme = QString());
// The manager when it exists, without creating it.
XVlmThemeManager* vlmThemeManagerIfAny();
// Ends the manager; the next VLMTHEMEMANAGER call makes a new one.
void vlmThemeManagerEnd();
// The active theme applied to a control and all its descendants.
QWidget* VLMSETCONTROLTHEME(QWidget* oControl);

// The program's main window: the form whose theme name sets the program's
// theme and whose background tells whether the theme is dark. Until one is
// set, the first registered top-level form.
void vlmSetMainForm(QWidget* oForm);
QWidget* vlmMainForm();

// The application's palette painted from a theme (lSistema: the desktop's
// own palette, as it was before any theme), so that plain widgets follow it.
void vlmApplyThemePalette(const TVlmThemeHash& hTheme, bool lSistema);

// The system colour of a Windows colour index (15 = 3-D face, 8 = window
// text, ...), read from the application's palette.
qint64 vlmSysColor(int nIndex);
