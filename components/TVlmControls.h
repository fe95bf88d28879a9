#pragma once
// The program's themed controls: each is a thin subclass of the Qt widget it
// stands for, with the colour properties of its theme routine. Controls that
// the style cannot paint from a palette alone (buttons, bevels, switches,
// panels with a gradient) paint themselves from their colour properties.

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVariant>
#include <memory>
#include "components/TVlmThemed.h"

class QButtonGroup;
namespace vsql { class AbstractDataset; class DatasetModel; }

// CSS colour text of a colour property for the few style sheets we use.
QString vlmCss(const QColor& c);

// Typed letters become capitals as they are typed, the cursor kept in place.
void vlmSoloMayusculas(QLineEdit* e);

// The boxes of a whole Spanish IBAN in a text typed or pasted, blanks and
// dashes ignored: check prefix, bank, branch, control digits and account
// ("ES91", "2100", "0418", "45", "0200051332"); empty when the text is not one.
QStringList vlmPartesIban(const QString& cTexto);
// Binds the five boxes of an account number: typing moves on to the next box
// when one is full, and a whole IBAN pasted into the first box fills them all.
void vlmEnlazaCajasIban(const QList<QLineEdit*>& aCajas);

// Data-aware variants name the dataset column they show; the forms bind it.
class TVlmDataAware {
public:
    QString cDataField;
};

// Paints a pane, with a gradient to cEnd when nGradient is 1 (vertical) or
// 2 (horizontal), at an alpha of 0 to 255.
void vlmPaintPane(QPainter& p, const QRectF& r, const QColor& cPane, const QColor& cEnd, int nGradient,
                  int nAlpha = 255, qreal nRadius = 0);

#define VLM_CTOR(Name, Base, Kind, Setup)                                                          \
public:                                                                                            \
    explicit Name(QWidget* oParent = nullptr) : TVlmCtrl<Base>(TVlmThemeKind::Kind, oParent)       \
    {                                                                                              \
        Setup;                                                                                     \
        VlmCreate();                                                                               \
    }

// --- labels -----------------------------------------------------------------

class TVlmLabel : public TVlmCtrl<QLabel> {
    VLM_CTOR(TVlmLabel, QLabel, Label, setTransparent(true))
    TVlmLabel(const QString& cText, QWidget* oParent = nullptr) : TVlmLabel(oParent) { setText(cText); }
protected:
    TVlmLabel(TVlmThemeKind nKind, QWidget* oParent) : TVlmCtrl<QLabel>(nKind, oParent) { setTransparent(true); }
    void paintEvent(QPaintEvent* e) override;
};

class TVlmDBLabel : public TVlmLabel, public TVlmDataAware {
public:
    using TVlmLabel::TVlmLabel;
};

class TVlmHyperlink : public TVlmLabel {
public:
    explicit TVlmHyperlink(QWidget* oParent = nullptr);
    TVlmHyperlink(const QString& cText, QWidget* oParent = nullptr) : TVlmHyperlink(oParent) { setText(cText); }
    std::function<void(TVlmHyperlink*)> OnClick;
protected:
    void applyColors() override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
private:
    bool m_lHover = false;
};

class TVlmDbHyperlink : public TVlmHyperlink, public TVlmDataAware {
public:
    using TVlmHyperlink::TVlmHyperlink;
};

// A read-only value display: shows Value formatted with cPicture.
class TVlmNoEdit : public TVlmCtrl<QLabel> {
public:
    explicit TVlmNoEdit(QWidget* oParent = nullptr);
    QVariant Value() const { return m_uValue; }
    void setValue(const QVariant& uValue);
    QString cPicture() const { return m_cPicture; }
    void setPicture(const QString& cPicture);
    bool lPathStyle = false;
    // Formats a value with a picture; the shell installs the program's own.
    static std::function<QString(const QVariant&, const QString&)>& pictureFormatter();
    // A text (a name) is cut short when narrow, so it never asks for more
    // than its minimum width: a page does not widen when a long name fills
    // in. Figures (with a picture) always show whole.
    QSize minimumSizeHint() const override;
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    void showValue();
    QVariant m_uValue;
    QString m_cPicture;
};

// A label with its own pane (optionally a gradient) and links.
class TVlmLabelEx : public TVlmCtrl<QLabel> {
    VLM_CTOR(TVlmLabelEx, QLabel, LabelEx, setTransparent(true); setTextFormat(Qt::AutoText); setWordWrap(true))
    TVlmLabelEx(const QString& cText, QWidget* oParent = nullptr) : TVlmLabelEx(oParent) { setText(cText); }
protected:
    void paintEvent(QPaintEvent* e) override;
    void applyColors() override;
};

// --- edits --------------------------------------------------------------------

// Edits take their focus colours while they have the focus.
template <class B>
class TVlmEditCtrl : public TVlmCtrl<B> {
public:
    explicit TVlmEditCtrl(TVlmThemeKind nKind, QWidget* oParent) : TVlmCtrl<B>(nKind, oParent) {}
protected:
    void focusInEvent(QFocusEvent* e) override { B::focusInEvent(e); this->applyColors(); }
    void focusOutEvent(QFocusEvent* e) override { B::focusOutEvent(e); this->applyColors(); }
};

class TVlmEdit : public TVlmEditCtrl<QLineEdit> {
public:
    explicit TVlmEdit(QWidget* oParent = nullptr) : TVlmEditCtrl<QLineEdit>(TVlmThemeKind::Edit, oParent) { VlmCreate(); }
};
class TVlmDbEdit : public TVlmEdit, public TVlmDataAware {
public:
    using TVlmEdit::TVlmEdit;
};
class TVlmMemo : public TVlmEditCtrl<QPlainTextEdit> {
public:
    explicit TVlmMemo(QWidget* oParent = nullptr) : TVlmEditCtrl<QPlainTextEdit>(TVlmThemeKind::Edit, oParent) { VlmCreate(); }
};
class TVlmDbMemo : public TVlmMemo, public TVlmDataAware {
public:
    using TVlmMemo::TVlmMemo;
};

class TVlmComboBox : public TVlmEditCtrl<QComboBox> {
public:
    explicit TVlmComboBox(QWidget* oParent = nullptr);
protected:
    void applyColors() override;
};
class TVlmDbComboBox : public TVlmComboBox, public TVlmDataAware {
public:
    using TVlmComboBox::TVlmComboBox;
};

class TVlmDateEdit : public TVlmEditCtrl<QDateEdit> {
public:
    explicit TVlmDateEdit(QWidget* oParent = nullptr);
protected:
    void applyColors() override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
private:
    bool m_lEntradaConClic = false;
    // The digits typed in a row since the focus came, a click or a date
    // set from outside; eight of them are a whole date (ddmmyyyy).
    QString m_cTecleado;
    QDate m_dTecleada;
};
class TVlmDbDateEdit : public TVlmDateEdit, public TVlmDataAware {
public:
    using TVlmDateEdit::TVlmDateEdit;
};

class TVlmUpDown : public TVlmCtrl<QSpinBox> {
    VLM_CTOR(TVlmUpDown, QSpinBox, UpDown, )
protected:
    void applyColors() override;
};

// --- buttons and checks ---------------------------------------------------------

class TVlmCheckBox : public TVlmCtrl<QCheckBox> {
    VLM_CTOR(TVlmCheckBox, QCheckBox, Std, setTransparent(true))
    TVlmCheckBox(const QString& cText, QWidget* oParent = nullptr) : TVlmCheckBox(oParent) { setText(cText); }
};
class TVlmDbCheckBox : public TVlmCheckBox, public TVlmDataAware {
public:
    using TVlmCheckBox::TVlmCheckBox;
};
class TVlmRadio : public TVlmCtrl<QRadioButton> {
    VLM_CTOR(TVlmRadio, QRadioButton, Std, setTransparent(true))
    TVlmRadio(const QString& cText, QWidget* oParent = nullptr) : TVlmRadio(oParent) { setText(cText); }
};

// A rounded push button painted from the theme; transparent buttons tint
// their background at nOpacity.
class TVlmButton : public TVlmCtrl<QPushButton> {
    VLM_CTOR(TVlmButton, QPushButton, Button, setMinimumHeight(26); setCursor(Qt::PointingHandCursor))
    TVlmButton(const QString& cText, QWidget* oParent = nullptr) : TVlmButton(oParent) { setText(cText); }
    int nBorderRadius() const { return m_nRadius; }
    void setBorderRadius(int n) { m_nRadius = n; update(); }
    QSize sizeHint() const override;
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    int m_nRadius = 5;
};

// An on/off switch.
class TVlmSwitch : public TVlmCtrl<QAbstractButton> {
    VLM_CTOR(TVlmSwitch, QAbstractButton, Switch, setCheckable(true); setTransparent(true);
             setCursor(Qt::PointingHandCursor))
    TVlmSwitch(const QString& cText, QWidget* oParent = nullptr) : TVlmSwitch(oParent) { setText(cText); }
    QSize sizeHint() const override;
protected:
    void paintEvent(QPaintEvent* e) override;
};
class TVlmDbSwitch : public TVlmSwitch, public TVlmDataAware {
public:
    using TVlmSwitch::TVlmSwitch;
};

// A column of radio options; Value is the 1-based option chosen (0: none).
class TVlmRadioMenu : public TVlmCtrl<QWidget> {
public:
    explicit TVlmRadioMenu(QWidget* oParent = nullptr);
    void setItems(const QStringList& aItems);
    QStringList items() const;
    int Value() const;
    void setValue(int nValue);
    QButtonGroup* buttonGroup() const { return m_pGroup; }
private:
    QButtonGroup* m_pGroup;
};
class TVlmDbRadioMenu : public TVlmRadioMenu, public TVlmDataAware {
public:
    using TVlmRadioMenu::TVlmRadioMenu;
};

// --- panels and containers --------------------------------------------------------

class TVlmBevel : public TVlmCtrl<QFrame> {
    VLM_CTOR(TVlmBevel, QFrame, Panel, setTransparent(true); setFrameShape(QFrame::NoFrame))
protected:
    void paintEvent(QPaintEvent* e) override;
};

class TVlmPage : public TVlmCtrl<QWidget> {
    VLM_CTOR(TVlmPage, QWidget, PanelItem, )
protected:
    void paintEvent(QPaintEvent* e) override;
};

class TVlmPages : public TVlmCtrl<QStackedWidget> {
    VLM_CTOR(TVlmPages, QStackedWidget, Panel, setTransparent(true); setFrameShape(QFrame::NoFrame))
    TVlmPage* addPage();
};

class TVlmTabsFolderPage : public TVlmCtrl<QWidget> {
    VLM_CTOR(TVlmTabsFolderPage, QWidget, PanelItem, )
protected:
    void paintEvent(QPaintEvent* e) override;
};

class TVlmTabs : public TVlmCtrl<QTabBar> {
    VLM_CTOR(TVlmTabs, QTabBar, Tabs, setDrawBase(false))
protected:
    void applyColors() override;
};

class TVlmTabsFolder : public TVlmCtrl<QTabWidget> {
    VLM_CTOR(TVlmTabsFolder, QTabWidget, Tabs, setDocumentMode(true); tabBar()->setDrawBase(false))
    TVlmTabsFolderPage* addPage(const QString& cCaption);
protected:
    void applyColors() override;
};

class TVlmSplitter : public TVlmCtrl<QSplitter> {
    VLM_CTOR(TVlmSplitter, QSplitter, Splitter, setHandleWidth(5))
protected:
    void applyColors() override;
};

// A panel with a title strip.
class TVlmShiftPanel : public TVlmCtrl<QFrame> {
    VLM_CTOR(TVlmShiftPanel, QFrame, ShiftPanel, setFrameShape(QFrame::NoFrame); setContentsMargins(0, 26, 0, 0))
    QString cTitle() const { return m_cTitle; }
    void setTitle(const QString& c) { m_cTitle = c; update(); }
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    QString m_cTitle;
};

class TVlmBtnPanel : public TVlmCtrl<QWidget> {
    VLM_CTOR(TVlmBtnPanel, QWidget, BtnPanel, )
};

class TVlmGroupBox : public TVlmCtrl<QGroupBox> {
    VLM_CTOR(TVlmGroupBox, QGroupBox, GroupBox, setTransparent(true))
    TVlmGroupBox(const QString& cTitle, QWidget* oParent = nullptr) : TVlmGroupBox(oParent) { setTitle(cTitle); }
protected:
    void applyColors() override;
};

class TVlmShape : public TVlmCtrl<QWidget> {
    VLM_CTOR(TVlmShape, QWidget, Shape, )
protected:
    void paintEvent(QPaintEvent* e) override;
};

// --- lists and grids ------------------------------------------------------------------

class TVlmListBox : public TVlmCtrl<QListWidget> {
    VLM_CTOR(TVlmListBox, QListWidget, Lst, )
protected:
    void applyColors() override;
};
class TVlmDbListBox : public TVlmListBox, public TVlmDataAware {
public:
    using TVlmListBox::TVlmListBox;
};

class TVlmTreeView : public TVlmCtrl<QTreeWidget> {
    VLM_CTOR(TVlmTreeView, QTreeWidget, Lst, )
protected:
    void applyColors() override;
};

// A list of options 20 pixels high each, without frame.
class TVlmOptionList : public TVlmCtrl<QListWidget> {
    VLM_CTOR(TVlmOptionList, QListWidget, OptionList, setFrameShape(QFrame::NoFrame); setUniformItemSizes(true))
    // With auto-size the list is as tall as its items and never narrower
    // than its widest one (its text is never cut); returns the flag.
    bool SetAutoSize(std::optional<bool> lAutoSize = std::nullopt);
    // The width that shows every item whole: icon, text and margins.
    int nAnchoItems() const;
    QListWidgetItem* addOption(const QString& cText);
protected:
    void applyColors() override;
private:
    bool m_lAutoSize = false;
};

class TVlmCardItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
};
class TVlmDbCardItem : public TVlmCardItem {
public:
    using TVlmCardItem::TVlmCardItem;
};
class TVlmCardBox : public TVlmCtrl<QListWidget> {
    VLM_CTOR(TVlmCardBox, QListWidget, Card, setViewMode(QListView::IconMode); setResizeMode(QListView::Adjust);
             setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             setSpacing(6); setMovement(QListView::Static))
protected:
    void applyColors() override;
};
class TVlmDbCardBox : public TVlmCardBox, public TVlmDataAware {
public:
    using TVlmCardBox::TVlmCardBox;
};

class TVlmHeader : public TVlmCtrl<QHeaderView> {
public:
    explicit TVlmHeader(QWidget* oParent = nullptr) : TVlmCtrl<QHeaderView>(TVlmThemeKind::Header, Qt::Horizontal, oParent)
    {
        VlmCreate();
    }
protected:
    void applyColors() override;
};

class TVlmBrowse : public TVlmCtrl<QTableView> {
public:
    explicit TVlmBrowse(QWidget* oParent = nullptr);
protected:
    void applyColors() override;
};

// A grid over a dataset of the books.
class TVlmDbBrowse : public TVlmBrowse {
public:
    explicit TVlmDbBrowse(QWidget* oParent = nullptr);
    void setDataset(std::shared_ptr<vsql::AbstractDataset> oData);
    vsql::DatasetModel* datasetModel() const { return m_pModel; }
private:
    vsql::DatasetModel* m_pModel;
};

// A grid column: its in-cell editor takes the theme's edit colours.
class TVlmBrwCol {
public:
    QString cHeader;
    int nWidth = 0;
    void SetEditProperties(QWidget* oEditor) const;
};
class TVlmDbBrwCol : public TVlmBrwCol, public TVlmDataAware {};

// --- bars, calendar, images ----------------------------------------------------------

class TVlmProgressBar : public TVlmCtrl<QProgressBar> {
    VLM_CTOR(TVlmProgressBar, QProgressBar, ProgressBar, setTextVisible(false); setFixedHeight(14))
protected:
    void paintEvent(QPaintEvent* e) override;
};

class TVlmProgressCircle : public TVlmCtrl<QWidget> {
    VLM_CTOR(TVlmProgressCircle, QWidget, ProgressCircle, setMinimumSize(48, 48))
    int Value() const { return m_nValue; }
    void setValue(int n) { m_nValue = qBound(0, n, 100); update(); }
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    int m_nValue = 0;
};

class TVlmTrackBar : public TVlmCtrl<QSlider> {
public:
    explicit TVlmTrackBar(QWidget* oParent = nullptr) : TVlmCtrl<QSlider>(TVlmThemeKind::TrackBar, Qt::Horizontal, oParent)
    {
        VlmCreate();
    }
protected:
    void applyColors() override;
};

class TVlmCircularImage : public TVlmCtrl<QWidget> {
    VLM_CTOR(TVlmCircularImage, QWidget, CircularImage, setMinimumSize(32, 32))
    void setPixmap(const QPixmap& o) { m_oPix = o; update(); }
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    QPixmap m_oPix;
};

class TVlmCalendar : public TVlmCtrl<QCalendarWidget> {
    VLM_CTOR(TVlmCalendar, QCalendarWidget, Calendar, setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
             setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader); setFirstDayOfWeek(Qt::Monday))
protected:
    void applyColors() override;
};

// --- menus -------------------------------------------------------------------------------

// Every menu bar of the program is themed.
class TVlmPopupMenu;
class TMenu : public TVlmCtrl<QMenuBar> {
    VLM_CTOR(TMenu, QMenuBar, Menu, )
    using QMenuBar::addMenu;
    // Menus added by title are themed popups.
    TVlmPopupMenu* addMenu(const QString& cTitle);
protected:
    void applyColors() override;
};
class TVlmMenu : public TMenu {
public:
    using TMenu::TMenu;
};
class TVlmPopupMenu : public TVlmCtrl<QMenu> {
    VLM_CTOR(TVlmPopupMenu, QMenu, Menu, )
    using QMenu::addMenu;
    TVlmPopupMenu* addMenu(const QString& cTitle);
protected:
    void applyColors() override;
};
