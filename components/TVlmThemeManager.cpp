/*
 * Keeps one process-wide theme manager that holds named colour themes and paints the active one
 * onto the application palette, the registered forms and their themed controls. Themes come from
 * three places: hashes added with AddTheme or read from an INI file, built-in setters that fill
 * the colour properties before ColorsHash snapshots them, and the desktop palette behind
 * "Defecto". SetTheme resolves a name, applies the palette, then Refresh walks every live form.
 * For each form, SetFormTheme lets the form's component hook edit or refuse the hash, records any
 * refusal on the component, and themeTree hands the theme to each themed control through its own
 * hook. The manager, the main form and the saved desktop palette live in function-local statics
 * shared by every caller here.
 */
#include "components/TVlmThemeManager.h"
#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QPalette>
#include <QWidget>
#include "components/TVlmComponent.h"
#include "components/TVlmThemed.h"
#include "platform/ini/TVlmIniFile.h"

namespace {

// Created by VLMTHEMEMANAGER and cleared by vlmThemeManagerEnd; being a function-local static, it
// is already null before any other static code can read it.
XVlmThemeManager*& managerSlot()
{
    static XVlmThemeManager* o = nullptr;
    return o;
}

// Keys in this section are only positions; each value is a theme name, and that name is itself a
// section holding the theme's colour keys.
const QString cThemesSection = QStringLiteral("THEMES");

// A QPointer, so a destroyed main form reads as null and vlmMainForm falls back to the registered
// forms.
QPointer<QWidget>& mainFormSlot()
{
    static QPointer<QWidget> o;
    return o;
}

QColor blend(const QColor& a, const QColor& b, double nA)
{
    return QColor::fromRgbF(a.redF() * nA + b.redF() * (1 - nA), a.greenF() * nA + b.greenF() * (1 - nA),
                            a.blueF() * nA + b.blueF() * (1 - nA));
}

// Applies a theme to one control through its hook.
void themeControl(TVlmThemed* pCtrl, const TVlmThemeHash& hTheme, bool lRefresh)
{
    // The hook gets its own copy, so changes it makes reach only this control and not the hash
    // shared by the form's other controls.
    TVlmThemeHash hCopy = hTheme;
    if (pCtrl->OnGetTheme) {
        const std::optional<bool> lApply = pCtrl->OnGetTheme(pCtrl->vlmWidget(), hCopy);
        // An empty optional or true lets the theme through; only an explicit false skips the
        // control.
        if (lApply.has_value() && !*lApply)
            return;
    }
    pCtrl->VlmGetTheme(hCopy);
    // Only visible controls repaint now; hidden ones show the new colours when they next paint.
    if (lRefresh && pCtrl->vlmWidget()->isVisible())
        pCtrl->vlmWidget()->update();
}

// Whether the form holding w refused the theme the last time it was painted.
bool formRefuses(QWidget* w)
{
    // The flag is the one SetFormTheme leaves on the form's component, so controls themed one by
    // one later follow the form's last answer.
    QWidget* oForm = w->window();
    const auto* pComp = oForm ? oForm->findChild<TVlmComponent*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return pComp && pComp->property("vlmRefused").toBool();
}

// The desktop's own palette, kept before a theme first paints the
// application's: the system colours are read from it, and "Defecto" puts it
// back.
std::optional<QPalette>& systemPaletteSlot()
{
    // Empty until vlmApplyThemePalette first runs; it is filled once and never overwritten, so a
    // theme's palette is never mistaken for the desktop's.
    static std::optional<QPalette> o;
    return o;
}

QPalette systemPalette()
{
    // Before any theme has been applied, the application palette is still the desktop's own.
    return systemPaletteSlot() ? *systemPaletteSlot() : QGuiApplication::palette();
}

// The application's palette from a theme, so that every widget the themed
// controls do not paint (plain labels, group titles, radio and check texts,
// item views, scroll bars, tool tips) reads its colours from the same theme.
QPalette themePalette(const TVlmThemeHash& h)
{
    // A missing key or an empty (NIL) colour falls back to the default given.
    const auto c = [&](const char* cKey, const QColor& oDefecto) {
        const TVlmColor n = h.get(QString::fromLatin1(cKey));
        return n ? vlmQColor(*n) : oDefecto;
    };
    // Defaults come from the kept desktop palette, so a theme lacking some keys does not inherit
    // the colours of the theme before it.
    const QPalette s = systemPalette();
    const QColor oWindow = c("nClrPane", s.color(QPalette::Window));
    const QColor oButton = c("nClrBtnPane", s.color(QPalette::Button));
    // This constructor derives the shading roles from the button and window colours; only the
    // roles set below are replaced afterwards.
    QPalette p(oButton, oWindow);
    const QColor oText = c("nClrText", s.color(QPalette::WindowText));
    const QColor oBase = c("nClrPaneEdit", s.color(QPalette::Base));
    const QColor oDisabled = c("nClrTextDisabled", s.color(QPalette::Disabled, QPalette::Text));
    // All three groups get the same colours, so an inactive window looks like the active one; only
    // the text roles change in Disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, oWindow);
        p.setColor(g, QPalette::WindowText, g == QPalette::Disabled ? oDisabled : oText);
        p.setColor(g, QPalette::Base, oBase);
        // A dark base gets a lighter stripe (125%), a light base a darker one (105%), so
        // alternating rows stay visible either way.
        p.setColor(g, QPalette::AlternateBase, vlmIsDarkColor(vlmColorFromQColor(oBase)) ? oBase.lighter(125)
                                                                                         : oBase.darker(105));
        // Edit text falls back to the theme's general text colour, not to the system's.
        p.setColor(g, QPalette::Text, g == QPalette::Disabled ? oDisabled : c("nClrTextEdit", oText));
        p.setColor(g, QPalette::Button, oButton);
        p.setColor(g, QPalette::ButtonText,
                   g == QPalette::Disabled ? c("nClrBtnTextDisabled", oDisabled) : c("nClrBtnText", oText));
        p.setColor(g, QPalette::Highlight, c("nClrLstSelPane", s.color(QPalette::Highlight)));
        p.setColor(g, QPalette::HighlightedText, c("nClrLstSelText", s.color(QPalette::HighlightedText)));
        p.setColor(g, QPalette::ToolTipBase, c("nClrConPane", s.color(QPalette::ToolTipBase)));
        p.setColor(g, QPalette::ToolTipText, c("nClrConText", s.color(QPalette::ToolTipText)));
        p.setColor(g, QPalette::PlaceholderText, oDisabled);
        p.setColor(g, QPalette::Link, c("nClrLink", s.color(QPalette::Link)));
        p.setColor(g, QPalette::BrightText, oText);
    }
    return p;
}

} // namespace

void vlmApplyThemePalette(const TVlmThemeHash& hTheme, bool lSistema)
{
    // Without a QApplication (none yet, or only a core or GUI one) there is no widget palette, and
    // nothing changes.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The desktop palette is saved before the first setPalette overwrites it.
    if (!systemPaletteSlot())
        systemPaletteSlot() = QGuiApplication::palette();
    // With lSistema the kept desktop palette returns and hTheme is ignored.
    QApplication::setPalette(lSistema ? *systemPaletteSlot() : themePalette(hTheme));
    // The widgets learn of it by posted events: delivered now, the forms
    // re-themed next and the next paint already show the new colours.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

qint64 vlmSysColor(int nIndex)
{
    // With no application, index 5 gives white, 8 and 18 give black, and every other index the
    // same light grey.
    if (!qApp)  // no application yet: the classic Windows colours
        return nIndex == 5 ? VLM_WHITE : nIndex == 8 || nIndex == 18 ? VLM_BLACK : 0xF0F0F0;
    const QPalette p = systemPalette();
    QColor c;
    switch (nIndex) {
    // Cases 2 and 28 both tint the base with the highlight, 45% and 20%; SetThemeDefault uses them
    // for the title start and the inactive panes.
    case 2: c = blend(p.color(QPalette::Highlight), p.color(QPalette::Base), 0.45); break;
    case 5: c = p.color(QPalette::Base); break;
    case 6: c = p.color(QPalette::Dark); break;
    case 8: c = p.color(QPalette::WindowText); break;
    case 9: c = p.color(QPalette::WindowText); break;
    case 10: c = p.color(QPalette::Midlight); break;
    case 15: c = p.color(QPalette::Window); break;
    case 18: c = p.color(QPalette::ButtonText); break;
    case 21: c = p.color(QPalette::Dark); break;
    case 22: c = p.color(QPalette::Mid); break;
    case 28: c = blend(p.color(QPalette::Highlight), p.color(QPalette::Base), 0.2); break;
    // Any index not listed, such as the -1 SetThemeDefault passes, gets the highlight colour.
    default: c = p.color(QPalette::Highlight); break;  // the accent colour
    }
    return vlmColorFromQColor(c);
}

// ---------------------------------------------------------------------------

XVlmThemeManager::XVlmThemeManager()
{
    // Every known key starts out present with an empty colour, so ColorsHash lists keys a setter
    // never fills.
    for (const QString& k : vlmThemeKeys())
        m_hProps.set(k, TVlmColor());
    // Runs before any form exists, with m_hTheme empty so the name check cannot return early;
    // "Defecto" is not stored, so it ends on the desktop-based default path.
    SetTheme(QStringLiteral("Defecto"));
}

QStringList XVlmThemeManager::aSelfThemes() const
{
    // The empty entry stands for "no theme chosen"; GetThemes can leave it out.
    return {QString(), QStringLiteral("Defecto")};
}

// Case is ignored and the first match wins; -1 when the name is not stored.
int XVlmThemeManager::storedIndex(const QString& cName) const
{
    for (int i = 0; i < m_aThemesC.size(); ++i)
        if (m_aThemesC.at(i).compare(cName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool XVlmThemeManager::runThemeSetter(const QString& cName)
{
    // The base knows only "Default"; subclasses test their own names and fall back here. True
    // means m_hProps now holds that theme's colours.
    if (cName.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) {
        SetThemeDefault();
        return true;
    }
    return false;
}

// Each pair overwrites its key; keys not listed keep whatever an earlier setter left there.
void XVlmThemeManager::setProps(std::initializer_list<QPair<const char*, qint64>> aValues)
{
    for (const auto& p : aValues)
        m_hProps.set(QString::fromLatin1(p.first), p.second);
}

QString XVlmThemeManager::SetTheme(const QString& cThemeIn, bool lForce)
{
    // An empty name re-applies the current theme.
    QString cName = cThemeIn.isEmpty() ? m_cTheme : cThemeIn;
    // Returns early only when that theme is already active; the first call, with m_hTheme empty,
    // and any forced call always repaint.
    if (!lForce && !m_hTheme.isEmpty() && cName.compare(m_cTheme, Qt::CaseInsensitive) == 0)
        return m_cTheme;
    // Stored themes are looked up before the built-in setters, so a stored theme with a built-in
    // name takes its place here.
    const int i = storedIndex(cName);
    if (i >= 0) {
        m_cTheme = m_aThemesC.at(i);
        m_hTheme = m_aThemesH.at(i);
    } else if (!cName.isEmpty() && runThemeSetter(cName)) {
        m_cTheme = cName;
        m_hTheme = ColorsHash();
    } else {
        cName.clear();
    }
    // An unknown name lands here too: SetTheme("Nada") with nothing stored under it returns
    // "Defecto", so callers can compare the result to see the fallback.
    if (cName.isEmpty()) {
        m_cTheme = QStringLiteral("Defecto");
        SetThemeDefault();
        m_hTheme = ColorsHash();
    }
    // "Defecto" is the desktop's own look; any other theme paints the
    // widgets it has no control class for as well.
    vlmApplyThemePalette(m_hTheme, m_cTheme.compare(QLatin1String("Defecto"), Qt::CaseInsensitive) == 0);
    // Refresh re-themes every live registered form; themeChanged is emitted after it, so listeners
    // find the forms already painted.
    Refresh();
    emit themeChanged(m_cTheme);
    return m_cTheme;
}

QString XVlmThemeManager::SetTheme(const TVlmThemeHash& hTheme)
{
    // The hash is used as given and not stored, so GetThemes and SaveThemes never see it; a forced
    // SetTheme with an empty name later falls back to "Defecto" unless a theme called "Hash" is
    // stored.
    m_hTheme = hTheme;
    m_cTheme = QStringLiteral("Hash");
    // Always a themed palette, never the desktop's, whatever colours the hash holds.
    vlmApplyThemePalette(m_hTheme, false);
    Refresh();
    emit themeChanged(m_cTheme);
    return m_cTheme;
}

const TVlmThemeHash& XVlmThemeManager::ActiveTheme()
{
    // Resolving here makes the first read pick the current name, or "Defecto" when there is none.
    if (m_hTheme.isEmpty())
        SetTheme(QString());
    return m_hTheme;
}

QStringList XVlmThemeManager::GetThemes(bool lSkipEmpty) const
{
    // Stored names come first, then each built-in name not already among them.
    QStringList a = m_aThemesC;
    for (const QString& c : aSelfThemes()) {
        if (c.isEmpty() && lSkipEmpty)
            continue;
        if (!a.contains(c, Qt::CaseInsensitive))
            a << c;
    }
    return a;
}

void XVlmThemeManager::AddTheme(const QString& cName, const TVlmThemeHash& hColors)
{
    const int i = storedIndex(cName);
    if (i >= 0) {
        // Replacing also resets the backup copy. The active hash is untouched, so re-adding the
        // current theme shows only after a forced SetTheme.
        m_aThemesH[i] = hColors;
        m_aBakThmH[i] = hColors;
    } else {
        // The three lists stay the same length and order, so an index from storedIndex fits all of
        // them.
        m_aThemesC << cName;
        m_aThemesH << hColors;
        m_aBakThmH << hColors;
    }
}

void XVlmThemeManager::AddTheme(const QString& cName, const QList<QPair<QString, TVlmColor>>& aColors)
{
    TVlmThemeHash h;
    for (const auto& p : aColors)
        h.set(p.first, p.second);
    AddTheme(cName, h);
}

bool XVlmThemeManager::LoadThemes(const QString& cIniFile)
{
    TVlmIniFile oIni;
    // A missing or unreadable file returns false and keeps the earlier file name.
    if (!QFileInfo::exists(cIniFile) || !oIni.load(cIniFile))
        return false;
    // Remembered so SaveThemes and DelTheme can work without being given a file.
    m_cIniFile = cIniFile;
    for (const QString& cKey : oIni.keys(cThemesSection)) {
        const QString cName = oIni.value(cThemesSection, cKey).trimmed();
        if (cName.isEmpty())
            continue;
        TVlmThemeHash h;
        for (const QString& cClr : oIni.keys(cName)) {
            const QString cValue = oIni.value(cName, cClr).trimmed();
            // NIL becomes an empty colour, which themePalette reads as "use the default".
            if (cValue.compare(QLatin1String("NIL"), Qt::CaseInsensitive) == 0)
                h.set(cClr, TVlmColor());
            else
                h.set(cClr, cValue.toLongLong());  // text that is not a number counts 0
        }
        // A listed name without a section, or with an empty one, is skipped; loaded themes merge
        // with those already held and replace any of the same name.
        if (!h.isEmpty())
            AddTheme(cName, h);
    }
    return true;
}

bool XVlmThemeManager::SaveThemes(const QString& cIniFileIn, const QString& cName)
{
    // An empty argument uses the file last loaded or saved; with neither, nothing is written.
    const QString cIniFile = cIniFileIn.isEmpty() ? m_cIniFile : cIniFileIn;
    if (cIniFile.isEmpty())
        return false;
    QList<int> aWhich;
    // An empty name saves every stored theme; built-in themes are not in the stored list, so they
    // are never written.
    if (cName.isEmpty()) {
        for (int i = 0; i < m_aThemesC.size(); ++i)
            aWhich << i;
    } else {
        const int i = storedIndex(cName);
        if (i < 0)
            return false;
        aWhich << i;
    }
    TVlmIniFile oIni;
    oIni.load(cIniFile);  // a missing file starts empty
    for (const int i : aWhich) {
        const QString& cTheme = m_aThemesC.at(i);
        QStringList aListed;
        // The listing is rebuilt for each theme, so a name added in an earlier pass is seen and
        // not listed twice.
        int nLast = 0;
        for (const QString& cKey : oIni.keys(cThemesSection)) {
            aListed << oIni.value(cThemesSection, cKey).trimmed();
            // The new entry goes one past the highest key: keys 1, 2 and 5 give 6. Keys that are
            // not numbers count as 0.
            nLast = std::max(nLast, cKey.toInt());
        }
        if (!aListed.contains(cTheme, Qt::CaseInsensitive))
            oIni.setValue(cThemesSection, QString::number(nLast + 1), cTheme);
        const TVlmThemeHash& h = m_aThemesH.at(i);
        for (const QString& cKey : h.keys()) {
            const TVlmColor n = h.get(cKey);
            // Keys already in the file's section that the hash lacks stay as they were.
            oIni.setValue(cTheme, cKey, n ? QString::number(*n) : QStringLiteral("NIL"));
        }
    }
    // The file name is remembered only after a successful save.
    if (!oIni.save(cIniFile))
        return false;
    m_cIniFile = cIniFile;
    return true;
}

bool XVlmThemeManager::DelTheme(const QString& cName)
{
    const int i = storedIndex(cName);
    if (i < 0)
        return false;
    // The theme leaves memory first, so it is gone even when the file steps below fail.
    m_aThemesC.removeAt(i);
    m_aThemesH.removeAt(i);
    m_aBakThmH.removeAt(i);
    // With no file to update, removal from memory alone counts as success.
    if (m_cIniFile.isEmpty() || !QFileInfo::exists(m_cIniFile))
        return true;
    TVlmIniFile oIni;
    if (!oIni.load(m_cIniFile))
        return false;
    oIni.removeSection(cName);
    QStringList aLeft;
    for (const QString& cKey : oIni.keys(cThemesSection)) {
        const QString c = oIni.value(cThemesSection, cKey).trimmed();
        if (c.compare(cName, Qt::CaseInsensitive) != 0)
            aLeft << c;
    }
    // Names are renumbered from 1, so 1=A, 2=B, 3=C with B deleted becomes 1=A, 2=C.
    oIni.clearSection(cThemesSection);
    for (int n = 0; n < aLeft.size(); ++n)
        oIni.setValue(cThemesSection, QString::number(n + 1), aLeft.at(n));
    oIni.save(m_cIniFile);
    // The result tells whether any name is still listed in the file, so deleting the only listed
    // theme returns false although it was removed.
    return !aLeft.isEmpty();
}

std::optional<TVlmThemeHash> XVlmThemeManager::OriginalHash(const QString& cNameIn)
{
    QString cName = cNameIn.isEmpty() ? m_cTheme : cNameIn;
    if (cName.isEmpty())
        cName = QStringLiteral("Defecto");
    // Built-in names are rebuilt from their setters, not read from a stored copy; "Default" counts
    // as built-in though aSelfThemes does not list it.
    const bool lBuiltIn = aSelfThemes().contains(cName, Qt::CaseInsensitive)
                          || cName.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
    if (lBuiltIn) {
        // The setter works on the colour properties; the active hash is a
        // separate copy and stays as it is.
        const TVlmThemeHash hSaved = m_hProps;
        // The setter is virtual, so subclass names such as "Bosque" reach their own setter through
        // runThemeSetter.
        if (cName.compare(QLatin1String("Defecto"), Qt::CaseInsensitive) == 0)
            SetThemeDefault();
        else
            runThemeSetter(cName);
        // Snapshot taken before the saved properties are put back, so the active theme is left
        // unchanged.
        TVlmThemeHash h = ColorsHash();
        m_hProps = hSaved;
        return h;
    }
    const int i = storedIndex(cName);
    // Unknown names give no hash at all, not an empty one.
    if (i >= 0)
        return m_aBakThmH.at(i);
    return std::nullopt;
}

TVlmThemeHash XVlmThemeManager::ColorsHash(bool lOnlyClr) const
{
    TVlmThemeHash h;
    for (const QString& k : m_hProps.keys()) {
        // Upper-casing makes the prefix test ignore case; lOnlyClr drops the gradient keys such as
        // nGradient and nGradientCon.
        const QString u = k.toUpper();
        if (u.startsWith(QLatin1String("NCLR")) || (!lOnlyClr && u.startsWith(QLatin1String("NGRA"))))
            h.set(k, m_hProps.get(k));
    }
    return h;
}

void XVlmThemeManager::SetThemeDefault()
{
    // Most colours follow the desktop palette through vlmSysColor, so "Defecto" matches a light or
    // dark desktop; the literal values below stay the same on either.
    const qint64 nFace = vlmSysColor(15), nText = vlmSysColor(8), nWindow = vlmSysColor(5);
    const qint64 nAccent = vlmSysColor(-1), nCaption = vlmSysColor(2), nInactive = vlmSysColor(28);
    setProps({{"nClrPane", nFace}, {"nClrPaneEnd", nFace}, {"nClrTabPane", nFace}, {"nClrHdrPane", nFace},
              {"nClrText", nText}, {"nClrTextEdit", nText}, {"nClrTextFocus", nText}, {"nClrLstText", nText},
              {"nClrLstHotText", nText}, {"nClrLstSelText", nText}, {"nClrBarText", nText},
              {"nClrCalTextHeader", nText}, {"nClrConText", nText}, {"nClrTabText", nText},
              {"nClrTabHotText", nText}, {"nClrTabSelText", nText}, {"nClrHdrHotText", nText},
              {"nClrPaneEdit", nWindow}, {"nClrPaneFocus", nWindow}, {"nClrLstPane", nWindow},
              {"nClrBtnPane", vlmSysColor(10)}, {"nClrCalBorder", vlmSysColor(10)},
              {"nClrBtnBorder", vlmSysColor(6)},
              {"nClrBtnTextDisabled", vlmSysColor(21)}, {"nClrBarBack", vlmSysColor(21)},
              {"nClrLstHotPane", nCaption}, {"nClrTitleStart", nCaption},
              {"nClrHdrHotPane", nInactive}, {"nClrTabHotPane", nInactive}, {"nClrHdrSelPane", nInactive},
              {"nClrTitleEnd", nInactive},
              {"nClrHdrText", vlmSysColor(18)}, {"nClrTitleText", vlmSysColor(9)},
              {"nClrCalDaysDisabled", vlmSysColor(22)},
              {"nClrColorization", nAccent}, {"nClrBarFore", nAccent}, {"nClrCalToday", nAccent},
              {"nClrCalSelection", nAccent},
              {"nClrLink", 0xFF0000}, {"nClrLine", 0xD3D3D3}, {"nClrPaneDisabled", 0xCCCCCC},
              {"nClrTextDisabled", 0x7A7A7A}, {"nClrBtnText", 0}, {"nClrLstSelPane", 0xE0FFFF},
              {"nClrLstDivider", 0x808080}, {"nClrCalHot", 0x808080}, {"nClrHdrDivider", 0x808080},
              {"nClrConPane", 0xE8E8E8}, {"nClrConPaneEnd", 0xE8E8E8}, {"nClrTabSelPane", 0xE8E8E8},
              {"nClrTabPen", 0xDADADA}, {"nGradient", 0}, {"nGradientCon", 0}});
    m_hProps.set("nClrLstActPane", TVlmColor());
}

// --- forms ------------------------------------------------------------------

bool XVlmThemeManager::AddForm(QWidget* oForm, const QString& cTheme)
{
    // Null or already registered forms return false without being themed again.
    if (!oForm)
        return false;
    for (const auto& p : m_aForms)
        if (p == oForm)
            return false;
    m_aForms << QPointer<QWidget>(oForm);
    // Only a top-level form can switch the whole application's theme; a child widget registered
    // with a name just takes the current one.
    if (!cTheme.isEmpty() && !oForm->parentWidget())
        SetTheme(cTheme);
    // A form without a component stays registered but is not painted.
    SetFormTheme(oForm);
    return true;
}

bool XVlmThemeManager::RemoveForm(QWidget* oForm)
{
    for (int i = 0; i < m_aForms.size(); ++i)
        if (m_aForms.at(i) == oForm) {
            m_aForms.removeAt(i);
            return true;
        }
    return false;
}

bool XVlmThemeManager::IsForm(QWidget* oForm)
{
    for (const auto& p : m_aForms)
        if (p == oForm)
            return true;
    // A form with a component is registered on its first query, so later Refresh calls reach it.
    if (GetVlmComponent(oForm)) {
        m_aForms << QPointer<QWidget>(oForm);
        return true;
    }
    return false;
}

void XVlmThemeManager::UpdLiveForms()
{
    // A QPointer turns null when its form is destroyed; pruning keeps dead entries from piling up.
    m_aForms.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
}

QList<QWidget*> XVlmThemeManager::aForms() const
{
    QList<QWidget*> a;
    for (const auto& p : m_aForms)
        if (p)
            a << p.data();
    return a;
}

TVlmComponent* XVlmThemeManager::GetVlmComponent(QWidget* oForm) const
{
    // Only a direct child counts; a component deeper in the tree does not make a form.
    return oForm ? oForm->findChild<TVlmComponent*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void XVlmThemeManager::Refresh()
{
    UpdLiveForms();
    for (QWidget* w : aForms())
        SetFormTheme(w);
}

bool XVlmThemeManager::SetFormTheme(QWidget* oForm, const TVlmThemeHash* pTheme, bool lRefresh)
{
    TVlmComponent* pComp = GetVlmComponent(oForm);
    if (!pComp)
        return false;
    // pTheme lets a caller paint one form with another hash without changing the active theme.
    const TVlmThemeHash& hTheme = pTheme ? *pTheme : m_hTheme;
    TVlmThemeHash hCopy = hTheme;
    if (pComp->OnFormGetTheme) {
        const std::optional<bool> lApply = pComp->OnFormGetTheme(pComp, oForm, hCopy);
        if (lApply.has_value() && !*lApply) {
            // The flag stays on the component so later single-control calls skip this form too;
            // the call still returns true because the form was handled.
            pComp->setProperty("vlmRefused", true);
            return true;
        }
    }
    pComp->setProperty("vlmRefused", false);
    pComp->setFormColors(hCopy);
    // The controls take the theme itself; only the form's own colours
    // follow the hook's changes.
    themeTree(oForm, hTheme, lRefresh);
    if (lRefresh)
        oForm->update();
    return true;
}

void XVlmThemeManager::themeTree(QWidget* oWidget, const TVlmThemeHash& hTheme, bool lRefresh)
{
    for (QObject* o : oWidget->children()) {
        QWidget* w = qobject_cast<QWidget*>(o);
        // Child windows with their own component are themed as their own forms, not twice through
        // this one; windows without one are walked as part of this form.
        if (!w || (w->isWindow() && GetVlmComponent(w)))  // forms of their own
            continue;
        if (TVlmThemed* p = vlmThemed(w))
            themeControl(p, hTheme, lRefresh);
        // The walk also goes under controls, so themed controls inside plain containers are
        // reached.
        themeTree(w, hTheme, lRefresh);
    }
}

void XVlmThemeManager::SetControlTheme(QWidget* oControl, const TVlmThemeHash* pTheme, bool lRefresh)
{
    TVlmThemed* p = oControl ? vlmThemed(oControl) : nullptr;
    // Controls on a form that refused its last theme are skipped, as Refresh would skip them.
    if (!p || formRefuses(oControl))
        return;
    themeControl(p, pTheme ? *pTheme : m_hTheme, lRefresh);
}

void XVlmThemeManager::SetDescendentsTheme(QWidget* oControl, const TVlmThemeHash* pTheme, bool lRefresh)
{
    if (!oControl || formRefuses(oControl))
        return;
    themeTree(oControl, pTheme ? *pTheme : m_hTheme, lRefresh);
}

qint64 XVlmThemeManager::BkColor(const QWidget* oControl) const
{
    // Walks up to the window: the first control with its own background wins, then the form's
    // nClrPane, then the system face colour; a label on a plain panel of a themed form gets the
    // form's pane colour.
    for (const QWidget* w = oControl; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (const TVlmThemed* p = dynamic_cast<const TVlmThemed*>(w)) {
            if (const TVlmColor n = p->ownBackground())
                return *n;
        }
        if (w->isWindow()) {
            if (const TVlmComponent* pComp = GetVlmComponent(const_cast<QWidget*>(w)))
                if (const TVlmColor n = pComp->formColor("nClrPane"))
                    return *n;
        }
    }
    return vlmSysColor(15);
}

void vlmSetMainForm(QWidget* oForm)
{
    // An explicit main form wins over the guess in vlmMainForm.
    mainFormSlot() = oForm;
}

QWidget* vlmMainForm()
{
    if (mainFormSlot())
        return mainFormSlot();
    // Otherwise the first top-level form in registration order is taken.
    if (XVlmThemeManager* o = managerSlot())
        for (QWidget* w : o->aForms())
            if (!w->parentWidget())
                return w;
    return nullptr;
}

bool XVlmThemeManager::IsDarkTheme() const
{
    // With a main form, darkness is judged by what that form actually paints rather than by the
    // hash.
    if (QWidget* w = vlmMainForm())
        return IsBkDark(w);
    // No main window yet: the theme's own form colour tells.
    const TVlmColor n = m_hTheme.get("nClrPane");
    return vlmIsDarkColor(n ? *n : vlmSysColor(15));
}

// --- built-in themes ----------------------------------------------------------

TVlmThemeManager::TVlmThemeManager() = default;

QStringList TVlmThemeManager::aSelfThemes() const
{
    // The base entries stay in the list, so GetThemes still offers the empty choice and "Defecto".
    return {QString(), QStringLiteral("Defecto"), QStringLiteral("NegroAzul"), QStringLiteral("VerdeLum"),
            QStringLiteral("Bosque")};
}

bool TVlmThemeManager::runThemeSetter(const QString& cName)
{
    // Names are compared ignoring case; anything else goes to the base, which handles "Default"
    // and returns false for the rest.
    if (cName.compare(QLatin1String("NegroAzul"), Qt::CaseInsensitive) == 0)
        SetThemeNegroAzul();
    else if (cName.compare(QLatin1String("VerdeLum"), Qt::CaseInsensitive) == 0)
        SetThemeVerdeLum();
    else if (cName.compare(QLatin1String("Bosque"), Qt::CaseInsensitive) == 0)
        SetThemeBosque();
    else
        return XVlmThemeManager::runThemeSetter(cName);
    return true;
}

void TVlmThemeManager::SetThemeNegroAzul()
{
    setProps({{"nClrPane", 0x280000}, {"nClrPaneEnd", 0x000000}, {"nClrText", 0xFFFFFF}, {"nGradient", 1},
              {"nClrLink", 0xFFC080}, {"nClrLine", 0x5A4040},
              {"nClrPaneEdit", 0x301622}, {"nClrTextEdit", 0xFFFFFF}, {"nClrPaneFocus", 0xFFDFDF},
              {"nClrTextFocus", 0x000000}, {"nClrPaneDisabled", 0x3A2A2E}, {"nClrTextDisabled", 0x9A8A8A},
              {"nClrColorization", 0x86544D},
              {"nClrBtnPane", 0x400040}, {"nClrBtnText", 0xFFFFFF}, {"nClrBtnBorder", 0x8A4A8A},
              {"nClrBtnTextDisabled", 0x8A7A8A},
              {"nClrLstPane", 0x301622}, {"nClrLstText", 0xFFFFFF}, {"nClrLstHotPane", 0x503236},
              {"nClrLstHotText", 0xFFFFFF}, {"nClrLstSelPane", 0xFF9615}, {"nClrLstSelText", 0xFFFFFF},
              {"nClrLstDivider", 0x503236},
              {"nClrBarBack", 0x3C3C3C}, {"nClrBarFore", 0xFF9615}, {"nClrBarText", 0xFFFFFF},
              {"nClrCalBorder", 0x503236}, {"nClrCalToday", 0xFF9615}, {"nClrCalSelection", 0x86544D},
              {"nClrCalHot", 0x503236}, {"nClrCalDaysDisabled", 0x6A5A5A}, {"nClrCalTextHeader", 0xFFFFFF},
              {"nClrHdrPane", 0x503236}, {"nClrHdrText", 0xFFFFFF}, {"nClrHdrDivider", 0x6A4A4E},
              {"nClrHdrHotPane", 0x6A4A4E}, {"nClrHdrHotText", 0xFFFFFF}, {"nClrHdrSelPane", 0x86544D},
              {"nClrTitleText", 0xFFFFFF}, {"nClrTitleStart", 0x503236}, {"nClrTitleEnd", 0x280000},
              {"nClrConPane", 0x342124}, {"nClrConPaneEnd", 0x1E1E1E}, {"nClrConText", 0xFFFFFF},
              {"nGradientCon", 1},
              {"nClrTabPane", 0x3C3C3C}, {"nClrTabText", 0xD0D0D0}, {"nClrTabPen", 0x5A4A4A},
              {"nClrTabHotPane", 0x503236}, {"nClrTabHotText", 0xFFFFFF}, {"nClrTabSelPane", 0x342124},
              {"nClrTabSelText", 0xFFFFFF}});
    setProperty("nClrLstActPane", TVlmColor());
}

void TVlmThemeManager::SetThemeVerdeLum()
{
    setProps({{"nClrPane", 0xE0EDDE}, {"nClrPaneEnd", 0xF0F0F0}, {"nClrText", 0x000000}, {"nGradient", 1},
              {"nClrLink", 0x806000}, {"nClrLine", 0xA3C3A0},
              {"nClrPaneEdit", 0xF5F5F5}, {"nClrTextEdit", 0x000000}, {"nClrPaneFocus", 0xECFFEC},
              {"nClrTextFocus", 0x000000}, {"nClrPaneDisabled", 0xDCDCDC}, {"nClrTextDisabled", 0x7A7A7A},
              {"nClrColorization", 0x808040},
              {"nClrBtnPane", 0xA3A352}, {"nClrBtnText", 0x000000}, {"nClrBtnBorder", 0x6B6B30},
              {"nClrBtnTextDisabled", 0x5A5A5A},
              {"nClrLstPane", 0xF0F3ED}, {"nClrLstText", 0x000000}, {"nClrLstHotPane", 0xD5EDD0},
              {"nClrLstHotText", 0x000000}, {"nClrLstSelPane", 0xADE7A5}, {"nClrLstSelText", 0x000000},
              {"nClrLstDivider", 0xC8D8C4},
              {"nClrBarBack", 0xDDE6DA}, {"nClrBarFore", 0x808040}, {"nClrBarText", 0x000000},
              {"nClrCalBorder", 0xA3A352}, {"nClrCalToday", 0x808040}, {"nClrCalSelection", 0xADE7A5},
              {"nClrCalHot", 0xD5EDD0}, {"nClrCalDaysDisabled", 0xA0A0A0}, {"nClrCalTextHeader", 0x000000},
              {"nClrHdrPane", 0xB9B973}, {"nClrHdrText", 0x000000}, {"nClrHdrDivider", 0x8E8E50},
              {"nClrHdrHotPane", 0xCACA8E}, {"nClrHdrHotText", 0x000000}, {"nClrHdrSelPane", 0xA3A352},
              {"nClrTitleText", 0x000000}, {"nClrTitleStart", 0xB9B973}, {"nClrTitleEnd", 0xE0EDDE},
              {"nClrConPane", 0xF2F9F4}, {"nClrConPaneEnd", 0xE8E8E8}, {"nClrConText", 0x000000},
              {"nGradientCon", 1},
              {"nClrTabPane", 0xF0F0F0}, {"nClrTabText", 0x404040}, {"nClrTabPen", 0xC8D8C4},
              {"nClrTabHotPane", 0xD5EDD0}, {"nClrTabHotText", 0x000000}, {"nClrTabSelPane", 0xF2F9F4},
              {"nClrTabSelText", 0x000000}});
    setProperty("nClrLstActPane", TVlmColor());
}

void TVlmThemeManager::SetThemeBosque()
{
    setProps({{"nClrPane", 0x17170D}, {"nClrPaneEnd", 0x000000}, {"nClrText", 0xFFFFFF}, {"nGradient", 1},
              {"nClrLink", 0x80E0A0}, {"nClrLine", 0x3A4A3A},
              {"nClrPaneEdit", 0x24111C}, {"nClrTextEdit", 0xFFFFFF}, {"nClrPaneFocus", 0xFFDFDF},
              {"nClrTextFocus", 0x000000}, {"nClrPaneDisabled", 0x2A2A20}, {"nClrTextDisabled", 0x8A9A8A},
              {"nClrColorization", 0x515128},
              {"nClrBtnPane", 0x522736}, {"nClrBtnText", 0xFFFFFF}, {"nClrBtnBorder", 0x7A4A5A},
              {"nClrBtnTextDisabled", 0x7A8A7A},
              {"nClrLstPane", 0x281E24}, {"nClrLstText", 0xFFFFFF}, {"nClrLstHotPane", 0x3A3A24},
              {"nClrLstHotText", 0xFFFFFF}, {"nClrLstSelPane", 0xDECBDB}, {"nClrLstSelText", 0x000000},
              {"nClrLstDivider", 0x3A3A2A},
              {"nClrBarBack", 0x3C3C3C}, {"nClrBarFore", 0x5A9A4F}, {"nClrBarText", 0xFFFFFF},
              {"nClrCalBorder", 0x474723}, {"nClrCalToday", 0x5A9A4F}, {"nClrCalSelection", 0x515128},
              {"nClrCalHot", 0x3A3A24}, {"nClrCalDaysDisabled", 0x5A5A4A}, {"nClrCalTextHeader", 0xFFFFFF},
              {"nClrHdrPane", 0x474723}, {"nClrHdrText", 0xFFFFFF}, {"nClrHdrDivider", 0x5A5A30},
              {"nClrHdrHotPane", 0x5A5A30}, {"nClrHdrHotText", 0xFFFFFF}, {"nClrHdrSelPane", 0x515128},
              {"nClrTitleText", 0xFFFFFF}, {"nClrTitleStart", 0x474723}, {"nClrTitleEnd", 0x17170D},
              {"nClrConPane", 0x272714}, {"nClrConPaneEnd", 0x1E1E1E}, {"nClrConText", 0xFFFFFF},
              {"nGradientCon", 1},
              {"nClrTabPane", 0x3C3C3C}, {"nClrTabText", 0xD0D0D0}, {"nClrTabPen", 0x4A4A3A},
              {"nClrTabHotPane", 0x3A3A24}, {"nClrTabHotText", 0xFFFFFF}, {"nClrTabSelPane", 0x272714},
              {"nClrTabSelText", 0xFFFFFF}});
    setProperty("nClrLstActPane", TVlmColor());
}

// --- accessors -----------------------------------------------------------------

XVlmThemeManager* VLMTHEMEMANAGER(const QString& cTheme)
{
    // The first call creates the subclass with the built-in themes; the slot is taken by reference
    // so the assignment sticks.
    XVlmThemeManager*& o = managerSlot();
    if (!o)
        o = new TVlmThemeManager();
    // An empty name leaves the current theme alone.
    if (!cTheme.isEmpty())
        o->SetTheme(cTheme);
    return o;
}

XVlmThemeManager* vlmThemeManagerIfAny()
{
    return managerSlot();
}

void vlmThemeManagerEnd()
{
    XVlmThemeManager*& o = managerSlot();
    // Stored themes go with it; a later VLMTHEMEMANAGER starts afresh on "Defecto".
    delete o;
    o = nullptr;
}

QWidget* VLMSETCONTROLTHEME(QWidget* oControl)
{
    // Unlike VLMTHEMEMANAGER, this never creates a manager; without one the control is returned
    // untouched.
    if (XVlmThemeManager* o = managerSlot()) {
        o->SetControlTheme(oControl);
        // The control first, then everything below it; the control is returned so calls can be
        // chained.
        o->SetDescendentsTheme(oControl);
    }
    return oControl;
}
