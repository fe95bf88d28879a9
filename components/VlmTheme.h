#pragma once
// Colours and themes as plain data: Windows colour values (0x00BBGGRR), the
// theme hash with its case-insensitive keys, and the routines that decide
// which colour each kind of control takes from a theme in its context. The
// widgets only apply what these functions return, so every colour decision
// is testable without a display.

#include <QString>
#include <QStringList>
#include <QList>
#include <QPair>
#include <optional>

class QColor;

// A colour value or NIL (nullopt): NIL leaves the widget's own default.
using TVlmColor = std::optional<qint64>;

constexpr qint64 VLM_WHITE = 16777215;
constexpr qint64 VLM_BLACK = 0;

// (R + 4·G + 3·B) / 8 with integer division, 0 to 255.
int vlmLuminance(qint64 nClr);
// A background counts as dark below 127.
bool vlmIsDarkColor(qint64 nClr);
qint64 vlmRgb(int r, int g, int b);
QColor vlmQColor(qint64 nClr, int nAlpha = 255);
qint64 vlmColorFromQColor(const QColor& oColor);

// A hash of colour keys: letter case ignored, insertion order kept, no key is
// ever created by reading it.
class TVlmThemeHash {
public:
    TVlmThemeHash() = default;
    TVlmThemeHash(std::initializer_list<QPair<QString, TVlmColor>> aPairs);

    bool has(const QString& cKey) const { return find(cKey) >= 0; }
    TVlmColor get(const QString& cKey) const;
    void set(const QString& cKey, TVlmColor nValue);
    bool remove(const QString& cKey);
    QStringList keys() const;
    int size() const { return static_cast<int>(m_aItems.size()); }
    bool isEmpty() const { return m_aItems.isEmpty(); }
    bool operator==(const TVlmThemeHash& o) const;
    bool operator!=(const TVlmThemeHash& o) const { return !(*this == o); }

private:
    int find(const QString& cKey) const;
    QList<QPair<QString, TVlmColor>> m_aItems;
};

// The 54 colour keys of a theme, in their groups' order.
const QStringList& vlmThemeKeys();

// Which theme routine a control uses.
enum class TVlmThemeKind {
    None, Label, Hyperlink, NoEdit, LabelEx, Edit, Shape, UpDown, Std, Panel, PanelItem, Splitter, ShiftPanel,
    OptionList, RadioMenu, Tabs, Button, Lst, Cbo, BtnPanel, ProgressBar, ProgressCircle, TrackBar, CircularImage,
    Calendar, Date, Header, Switch, GroupBox, Card, Brw, Menu
};

// What a routine needs to know about the control: whether it lets its parent
// show through, the opacity it paints its pane with, and the background
// colour it sits on (its own pane, or the nearest ancestor's).
struct TVlmThemeCtx {
    bool lTransparent = false;
    int nOpacity = 0;
    qint64 nBk = 0xF0F0F0;
};

// The control's colour properties (nClrPane, nClrText, nTabsClrPane, ...)
// that the routine of nKind sets from hTheme. Keys the theme lacks come out
// as NIL.
TVlmThemeHash vlmThemeColors(TVlmThemeKind nKind, const TVlmThemeHash& hTheme, const TVlmThemeCtx& oCtx);
