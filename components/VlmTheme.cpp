#include "components/VlmTheme.h"
#include <QColor>

int vlmLuminance(qint64 nClr)
{
    const int r = static_cast<int>(nClr & 0xFF);
    const int g = static_cast<int>((nClr >> 8) & 0xFF);
    const int b = static_cast<int>((nClr >> 16) & 0xFF);
    return (r + 4 * g + 3 * b) / 8;
}

bool vlmIsDarkColor(qint64 nClr)
{
    return vlmLuminance(nClr) < 127;
}

qint64 vlmRgb(int r, int g, int b)
{
    return (qint64(b & 0xFF) << 16) | (qint64(g & 0xFF) << 8) | qint64(r & 0xFF);
}

QColor vlmQColor(qint64 nClr, int nAlpha)
{
    return QColor(int(nClr & 0xFF), int((nClr >> 8) & 0xFF), int((nClr >> 16) & 0xFF), nAlpha);
}

qint64 vlmColorFromQColor(const QColor& oColor)
{
    return vlmRgb(oColor.red(), oColor.green(), oColor.blue());
}

TVlmThemeHash::TVlmThemeHash(std::initializer_list<QPair<QString, TVlmColor>> aPairs)
{
    for (const auto& p : aPairs)
        set(p.first, p.second);
}

int TVlmThemeHash::find(const QString& cKey) const
{
    for (int i = 0; i < m_aItems.size(); ++i)
        if (m_aItems.at(i).first.compare(cKey, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TVlmColor TVlmThemeHash::get(const QString& cKey) const
{
    const int i = find(cKey);
    return i < 0 ? TVlmColor() : m_aItems.at(i).second;
}

void TVlmThemeHash::set(const QString& cKey, TVlmColor nValue)
{
    const int i = find(cKey);
    if (i < 0)
        m_aItems.append({cKey, nValue});
    else
        m_aItems[i].second = nValue;
}

bool TVlmThemeHash::remove(const QString& cKey)
{
    const int i = find(cKey);
    if (i < 0)
        return false;
    m_aItems.removeAt(i);
    return true;
}

QStringList TVlmThemeHash::keys() const
{
    QStringList a;
    for (const auto& p : m_aItems)
        a << p.first;
    return a;
}

bool TVlmThemeHash::operator==(const TVlmThemeHash& o) const
{
    if (size() != o.size())
        return false;
    for (const auto& p : m_aItems)
        if (!o.has(p.first) || o.get(p.first) != p.second)
            return false;
    return true;
}

const QStringList& vlmThemeKeys()
{
    static const QStringList a = {
        // form and general
        "nClrPane", "nClrPaneEnd", "nClrText", "nGradient", "nClrLink", "nClrLine",
        // edits
        "nClrPaneEdit", "nClrTextEdit", "nClrPaneFocus", "nClrTextFocus", "nClrPaneDisabled", "nClrTextDisabled",
        "nClrColorization",
        // buttons
        "nClrBtnPane", "nClrBtnText", "nClrBtnBorder", "nClrBtnTextDisabled",
        // lists and grids
        "nClrLstPane", "nClrLstText", "nClrLstHotPane", "nClrLstHotText", "nClrLstSelPane", "nClrLstSelText",
        "nClrLstDivider", "nClrLstActPane",
        // bars
        "nClrBarBack", "nClrBarFore", "nClrBarText",
        // calendars
        "nClrCalBorder", "nClrCalToday", "nClrCalSelection", "nClrCalHot", "nClrCalDaysDisabled",
        "nClrCalTextHeader",
        // headers
        "nClrHdrPane", "nClrHdrText", "nClrHdrDivider", "nClrHdrHotPane", "nClrHdrHotText", "nClrHdrSelPane",
        // panel titles
        "nClrTitleText", "nClrTitleStart", "nClrTitleEnd",
        // containers
        "nClrConPane", "nClrConPaneEnd", "nClrConText", "nGradientCon",
        // tabs
        "nClrTabPane", "nClrTabText", "nClrTabPen", "nClrTabHotPane", "nClrTabHotText", "nClrTabSelPane",
        "nClrTabSelText"};
    return a;
}

namespace {

// Copies theme keys into control properties: {property, theme key}.
void copyKeys(TVlmThemeHash& o, const TVlmThemeHash& h, std::initializer_list<QPair<const char*, const char*>> aMap)
{
    for (const auto& p : aMap)
        o.set(QString::fromLatin1(p.first), h.get(QString::fromLatin1(p.second)));
}

// White on a dark background, black on a light one: the tint that a
// transparent control paints at its opacity.
qint64 contrastOf(qint64 nBk)
{
    return vlmIsDarkColor(nBk) ? VLM_WHITE : VLM_BLACK;
}

void editColors(TVlmThemeHash& o, const TVlmThemeHash& h)
{
    copyKeys(o, h, {{"nClrText", "nClrTextEdit"}, {"nClrPane", "nClrPaneEdit"},
                    {"nClrColorization", "nClrColorization"}, {"nClrTextFocus", "nClrTextFocus"},
                    {"nClrPaneFocus", "nClrPaneFocus"}, {"nClrTextDisabled", "nClrTextDisabled"},
                    {"nClrPaneDisabled", "nClrPaneDisabled"}});
}

void stdColors(TVlmThemeHash& o, const TVlmThemeHash& h)
{
    copyKeys(o, h, {{"nClrText", "nClrText"}, {"nClrColorization", "nClrColorization"},
                    {"nClrTextDisabled", "nClrTextDisabled"}});
}

// Pane of the many controls that show their background when transparent.
void paneOrBk(TVlmThemeHash& o, const TVlmThemeHash& h, const TVlmThemeCtx& c, const char* cKey)
{
    o.set("nClrPane", c.lTransparent ? TVlmColor(c.nBk) : h.get(QString::fromLatin1(cKey)));
}

// Containers: their own gradient pair, or the background when transparent.
void containerColors(TVlmThemeHash& o, const TVlmThemeHash& h, const TVlmThemeCtx& c)
{
    o.set("nGradient", h.get("nGradient"));
    if (c.lTransparent) {
        o.set("nClrPane", c.nBk);
    } else {
        o.set("nClrPane", h.get("nClrConPane"));
        o.set("nClrPaneEnd", h.get("nClrConPaneEnd"));
    }
}

} // namespace

TVlmThemeHash vlmThemeColors(TVlmThemeKind nKind, const TVlmThemeHash& h, const TVlmThemeCtx& c)
{
    TVlmThemeHash o;
    switch (nKind) {
    case TVlmThemeKind::None:
        break;
    case TVlmThemeKind::Label:
    case TVlmThemeKind::Hyperlink:
        if (c.lTransparent)
            o.set("nClrPane", c.nOpacity == 0 ? c.nBk : contrastOf(c.nBk));
        else
            o.set("nClrPane", h.get("nClrPane"));
        o.set("nClrText", h.get("nClrText"));
        if (nKind == TVlmThemeKind::Hyperlink)
            o.set("nClrOver", h.get("nClrLink"));
        break;
    case TVlmThemeKind::NoEdit:
        copyKeys(o, h, {{"nClrPane", "nClrPane"}, {"nClrText", "nClrLink"}});
        break;
    case TVlmThemeKind::LabelEx:
        if (c.lTransparent) {
            o.set("nClrPane", c.nBk);
        } else {
            o.set("nClrPane", h.get("nClrPane"));
            o.set("nClrPaneEnd", h.get("nClrPaneEnd"));
        }
        copyKeys(o, h, {{"nClrText", "nClrText"}, {"nClrLink", "nClrLink"}});
        break;
    case TVlmThemeKind::Edit:
        editColors(o, h);
        break;
    case TVlmThemeKind::Shape:
        copyKeys(o, h, {{"nClrLine", "nClrLine"}, {"nClrPane", "nClrPane"}});
        break;
    case TVlmThemeKind::UpDown:
        copyKeys(o, h, {{"nClrPen", "nClrText"}, {"nClrPenDisabled", "nClrTextDisabled"}, {"nClrPane", "nClrPane"}});
        break;
    case TVlmThemeKind::Std:
        o.set("nClrPane", h.get("nClrPane"));
        stdColors(o, h);
        break;
    case TVlmThemeKind::Panel:
        o.set("nGradient", h.get("nGradient"));
        if (c.lTransparent) {
            // The inverse of the background, painted at a low opacity as a tint.
            o.set("nClrPane", VLM_WHITE - c.nBk);
        } else {
            o.set("nClrPane", h.get("nClrConPane"));
            o.set("nClrPaneEnd", h.get("nClrConPaneEnd"));
        }
        break;
    case TVlmThemeKind::PanelItem:
        containerColors(o, h, c);
        break;
    case TVlmThemeKind::Splitter:
        o.set("nClrPane", h.get("nClrBarFore"));
        break;
    case TVlmThemeKind::ShiftPanel:
        o.set("nGradient", h.get("nGradient"));
        if (c.lTransparent) {
            o.set("nClrPane", contrastOf(c.nBk));
        } else {
            o.set("nClrPane", h.get("nClrConPane"));
            o.set("nClrPaneEnd", h.get("nClrConPaneEnd"));
        }
        copyKeys(o, h, {{"nClrTitleText", "nClrTitleText"}, {"nClrTitleStart", "nClrTitleStart"},
                        {"nClrTitleEnd", "nClrTitleEnd"}});
        break;
    case TVlmThemeKind::OptionList:
        paneOrBk(o, h, c, "nClrConPane");
        copyKeys(o, h, {{"nClrText", "nClrConText"}, {"nClrTextHot", "nClrLink"}});
        break;
    case TVlmThemeKind::RadioMenu:
        paneOrBk(o, h, c, "nClrPane");
        stdColors(o, h);
        break;
    case TVlmThemeKind::Tabs:
        containerColors(o, h, c);
        copyKeys(o, h, {{"nClrText", "nClrConText"}, {"nTabsClrPane", "nClrTabPane"},
                        {"nTabsClrPaneSel", "nClrTabSelPane"}, {"nTabsClrPaneHot", "nClrTabHotPane"},
                        {"nTabsClrPen", "nClrTabPen"}, {"nTabsClrText", "nClrTabText"},
                        {"nTabsClrTextHot", "nClrTabHotText"}, {"nTabsClrTextSel", "nClrTabSelText"}});
        break;
    case TVlmThemeKind::Button:
        o.set("nClrPane", c.lTransparent ? TVlmColor(contrastOf(c.nBk)) : h.get("nClrBtnPane"));
        copyKeys(o, h, {{"nClrText", "nClrBtnText"}, {"nClrBorder", "nClrBtnBorder"},
                        {"nClrTextDisabled", "nClrBtnTextDisabled"}});
        break;
    case TVlmThemeKind::Lst:
        paneOrBk(o, h, c, "nClrLstPane");
        copyKeys(o, h, {{"nClrText", "nClrLstText"}, {"nClrHotPane", "nClrLstHotPane"},
                        {"nClrHotText", "nClrLstHotText"}, {"nClrSelPane", "nClrLstSelPane"},
                        {"nClrSelText", "nClrLstSelText"}});
        break;
    case TVlmThemeKind::Cbo:
        editColors(o, h);
        copyKeys(o, h, {{"nClrDropPane", "nClrLstPane"}, {"nClrDropText", "nClrLstText"},
                        {"nClrDropHotPane", "nClrLstHotPane"}, {"nClrDropHotText", "nClrLstHotText"},
                        {"nClrDropSelPane", "nClrLstSelPane"}, {"nClrDropSelText", "nClrLstSelText"}});
        break;
    case TVlmThemeKind::BtnPanel:
        o.set("nClrPane", c.nBk);
        break;
    case TVlmThemeKind::ProgressBar:
        paneOrBk(o, h, c, "nClrBarPane");
        o.set("nClrBar", h.get("nClrBarFore"));
        break;
    case TVlmThemeKind::ProgressCircle:
        paneOrBk(o, h, c, "nClrBarBack");
        copyKeys(o, h, {{"nClrCircle", "nClrBarFore"}, {"nClrText", "nClrBarText"}});
        break;
    case TVlmThemeKind::TrackBar:
        paneOrBk(o, h, c, "nClrPane");
        copyKeys(o, h, {{"nClrText", "nClrBarText"}, {"nClrBarFore", "nClrBarFore"}, {"nClrBarBack", "nClrBarBack"}});
        break;
    case TVlmThemeKind::CircularImage:
        paneOrBk(o, h, c, "nClrPane");
        o.set("nClrPen", h.get("nClrBtnBorder"));
        break;
    case TVlmThemeKind::Calendar:
        paneOrBk(o, h, c, "nClrPaneEdit");
        copyKeys(o, h, {{"nClrText", "nClrTextEdit"}, {"nClrBorder", "nClrCalBorder"}, {"nClrToday", "nClrCalToday"},
                        {"nClrSelection", "nClrCalSelection"}, {"nClrHot", "nClrCalHot"},
                        {"nClrDaysDisabled", "nClrCalDaysDisabled"}, {"nClrTextHeader", "nClrCalTextHeader"}});
        break;
    case TVlmThemeKind::Date:
        editColors(o, h);
        copyKeys(o, h, {{"nClrDropBorder", "nClrCalBorder"}, {"nClrDropToday", "nClrCalToday"},
                        {"nClrDropHot", "nClrCalHot"}, {"nClrDropDaysDisabled", "nClrCalDaysDisabled"},
                        {"nClrDropTextHeader", "nClrCalTextHeader"}});
        break;
    case TVlmThemeKind::Header:
        copyKeys(o, h, {{"nClrText", "nClrHdrText"}, {"nClrPane", "nClrHdrPane"}, {"nClrDivider", "nClrHdrDivider"},
                        {"nClrHotPane", "nClrHdrHotPane"}, {"nClrHotText", "nClrHdrHotText"},
                        {"nClrEditPane", "nClrHdrEditPane"}, {"nClrSelPane", "nClrHdrSelPane"}});
        break;
    case TVlmThemeKind::Switch:
        copyKeys(o, h, {{"nClrPane", "nClrPane"}, {"nClrText", "nClrText"}, {"nClrColorization", "nClrColorization"}});
        break;
    case TVlmThemeKind::GroupBox:
        copyKeys(o, h, {{"nClrText", "nClrText"}, {"nFrameClrPen", "nClrLine"}, {"nFrameClrPane", "nClrPane"}});
        break;
    case TVlmThemeKind::Card:
        copyKeys(o, h, {{"nClrText", "nClrLstText"}, {"nClrLink", "nClrLink"}, {"nClrPane", "nClrLstPane"},
                        {"nCardClrPane", "nClrLstPane"}, {"nCardClrHot", "nClrLstHotPane"},
                        {"nCardClrSel", "nClrLstSelPane"}});
        break;
    case TVlmThemeKind::Brw:
        copyKeys(o, h, {{"nClrHeaderText", "nClrHdrText"}, {"nClrHeaderPane", "nClrHdrPane"},
                        {"nClrHeaderDivider", "nClrHdrDivider"}, {"nClrHeaderHotPane", "nClrHdrHotPane"},
                        {"nClrHeaderHotText", "nClrHdrHotText"}, {"nClrHeaderSelPane", "nClrHdrSelPane"},
                        {"nClrHeaderEditText", "nClrTextEdit"}, {"nClrHeaderEditPane", "nClrPaneEdit"},
                        {"nClrHeaderEditTextFocus", "nClrTextFocus"}, {"nClrHeaderEditPaneFocus", "nClrPaneFocus"}});
        paneOrBk(o, h, c, "nClrLstPane");
        copyKeys(o, h, {{"nClrText", "nClrLstText"}, {"nClrHotPane", "nClrLstHotPane"},
                        {"nClrHotText", "nClrLstHotText"}, {"nClrDivider", "nClrLstDivider"},
                        {"nClrSelPane", "nClrLstSelPane"}, {"nClrSelText", "nClrLstSelText"}});
        break;
    case TVlmThemeKind::Menu:
        copyKeys(o, h, {{"nClrPane", "nClrLstPane"}, {"nClrHotText", "nClrLstHotText"},
                        {"nClrHotPane", "nClrLstHotPane"}, {"nClrText", "nClrLstText"},
                        {"nClrDivider", "nClrLstDivider"}, {"nClrTextDisabled", "nClrTextDisabled"}});
        break;
    }
    return o;
}
