/*
 * Builds the program's message boxes: fixed-size dialogs with an optional drawn icon on the left,
 * a word-wrapped text, an optional edit and a bar of buttons along the bottom. The request
 * constructor lays out the buttons and the two constructors share build, which sizes the box as
 * VLM_MSG_HEIGHT plus a growth from vlmMsgTextFit and then centres it. TVlmMsgBoxPresenter runs a
 * box modally and hands back the chosen button's result. VLMMSGNOMODAL shows a box without a bar,
 * at once or after a delay, which deletes itself when closed.
 */
#include "components/TVlmMsgBox.h"
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/TVlmThemeManager.h"

// The widest line of the text picks the box width: a 360-pixel line gives 500, a 350-pixel line
// gives 400.
int vlmMsgBoxWidth(int nTextWidth)
{
    return nTextWidth > 350 ? 500 : 400;
}

// Returns the text's top margin and how much the box must grow. With nSpace 100 a 60-pixel text
// fits in the 96 of room and is centred (margin 20, no growth). A 120-pixel text does not fit: a
// modal box grows by the overflow plus 8 (120 - 96 + 8 = 32) and a non-modal one by the whole
// height plus 8 (128), both capped at VLM_MSG_MAXGROW, with the text 8 from the top.
TVlmMsgTextFit vlmMsgTextFit(int nSpace, int nTextHeight, bool lNoModal)
{
    const int nRoom = nSpace - 4;
    if (nTextHeight > nRoom)
        return {8, std::min(lNoModal ? nTextHeight + 8 : nTextHeight - nRoom + 8, VLM_MSG_MAXGROW)};
    return {(nSpace - nTextHeight) / 2, 0};
}

// Measures each line on its own, with no wrapping, after turning CRLF into LF, and keeps the
// widest.
int vlmTextWidth(const QFont& oFont, const QString& cText)
{
    const QFontMetrics fm(oFont);
    int n = 0;
    for (const QString& cLine : QString(cText).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n')))
        n = std::max(n, fm.horizontalAdvance(cLine));
    return n;
}

// Wraps at nWidth inside a very tall rectangle so the measured height is never clipped; the width
// is kept at least 1 and an empty text measures 0.
int vlmTextHeight(const QFont& oFont, const QString& cText, int nWidth)
{
    if (cText.isEmpty())
        return 0;
    const QFontMetrics fm(oFont);
    QString c = cText;
    c.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return fm.boundingRect(QRect(0, 0, std::max(1, nWidth), 100000), Qt::TextWordWrap, c).height();
}

// Draws on a 48-unit grid scaled to nSize. Names are matched without regard to case, and any name
// other than the four returns a null pixmap, so build then shows no picture and the text starts at
// the left edge. Warning is a triangle; the other three are a shaded circle with a white mark.
QPixmap vlmMsgIcon(const QString& cName, int nSize)
{
    const QString c = cName.toLower();
    if (c != QLatin1String("information") && c != QLatin1String("warning") && c != QLatin1String("forbidden")
        && c != QLatin1String("help"))
        return QPixmap();
    QPixmap px(nSize, nSize);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(nSize / 48.0, nSize / 48.0);
    p.setPen(Qt::NoPen);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(30);
    f.setBold(true);
    if (c == QLatin1String("warning")) {
        QPainterPath t;
        t.moveTo(24, 4);
        t.lineTo(45, 42);
        t.lineTo(3, 42);
        t.closeSubpath();
        p.setPen(QPen(QColor(0xE0, 0x8E, 0x0B), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xF5, 0xB0, 0x1F));
        p.drawPath(t);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3A, 0x2A, 0x00));
        p.drawRoundedRect(QRectF(21.5, 15, 5, 16), 2.5, 2.5);
        p.drawEllipse(QRectF(21.5, 33.5, 5, 5));
        return px;
    }
    const QColor cFill = c == QLatin1String("forbidden") ? QColor(0xD3, 0x2F, 0x2F)
                         : c == QLatin1String("help") ? QColor(0x2E, 0x7D, 0x9A)
                                                      : QColor(0x1E, 0x6F, 0xC0);
    QRadialGradient g(QPointF(18, 14), 34);
    g.setColorAt(0, cFill.lighter(135));
    g.setColorAt(1, cFill);
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 2, 44, 44));
    p.setBrush(Qt::white);
    if (c == QLatin1String("forbidden")) {
        p.drawRoundedRect(QRectF(11, 20.5, 26, 7), 3, 3);
    } else if (c == QLatin1String("information")) {
        p.drawEllipse(QRectF(21, 9.5, 6, 6));
        p.drawRoundedRect(QRectF(21, 19, 6, 19), 2.5, 2.5);
    } else {
        p.setPen(Qt::white);
        p.setFont(f);
        p.drawText(QRectF(2, 1, 44, 44), Qt::AlignCenter, QStringLiteral("?"));
    }
    return px;
}

namespace {

// Parent for a box: the active window, else the first visible top-level form the theme manager
// lists, else none.
QWidget* defaultParent()
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    if (XVlmThemeManager* o = vlmThemeManagerIfAny())
        for (QWidget* w : o->aForms())
            if (!w->parentWidget() && w->isVisible())
                return w;
    return nullptr;
}

// Centres on a visible parent's frame, otherwise on the available area of the box's screen or of
// the primary screen. It uses the box's current size, so it must run after the size is fixed.
void centreOn(QWidget* oBox, QWidget* oParent)
{
    QRect rArea;
    if (oParent && oParent->isVisible())
        rArea = oParent->frameGeometry();
    else if (QScreen* s = oBox->screen() ? oBox->screen() : QGuiApplication::primaryScreen())
        rArea = s->availableGeometry();
    if (rArea.isValid())
        oBox->move(rArea.center() - QPoint(oBox->width() / 2, oBox->height() / 2));
}

} // namespace

// For an Input request the width is a fixed 400 and no button is made default or given the focus,
// so the edit takes Enter and the focus.
TVlmMsgBox::TVlmMsgBox(const TVlmMsgRequest& oReq, QWidget* oParent) : QDialog(oParent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    const bool lInput = oReq.nKind == TVlmMsgRequest::Input;
    const QFont oFont = oParent ? oParent->font() : QApplication::font();
    const int nWidth = lInput ? 400 : vlmMsgBoxWidth(vlmTextWidth(oFont, oReq.cText));

    m_pBar = new TVlmBevel(this);
    m_pBar->setTransparent(false);
    m_pBar->setOpacity(80);
    // Created last to first, flush right: they read in the order given.
    int nRight = nWidth - 4;
    QList<TVlmButton*> aReversed;
    // Each button is VLM_MSG_BUTTON wide with a 4-pixel gap, starting 4 pixels in from the right
    // edge.
    for (int i = static_cast<int>(oReq.aButtons.size()) - 1; i >= 0; --i) {
        auto* b = new TVlmButton(oReq.aButtons.at(i), m_pBar);
        b->setTransparent(true);
        b->setOpacity(2);
        b->setAutoDefault(true);
        // A button with no result of its own answers VLM_CERRAR.
        const int nResult = oReq.aResults.value(i, VLM_CERRAR);
        b->setProperty("nResult", nResult);
        b->setGeometry(nRight - VLM_MSG_BUTTON, 4, VLM_MSG_BUTTON, VLM_MSG_BAR - 8);
        nRight -= VLM_MSG_BUTTON + 4;
        // Since the loop runs right to left, m_pDefault ends up as the leftmost button that
        // answers accept or close.
        if (!lInput && (nResult == VLM_ACEPTAR || nResult == VLM_CERRAR)) {
            b->setDefault(true);
            m_pDefault = b;
        }
        if (nResult == VLM_CANCELAR)
            m_pCancel = b;
        // A click ends exec with that button's result.
        connect(b, &QPushButton::clicked, this, [this, nResult] { done(nResult); });
        aReversed.prepend(b);
    }
    m_aButtons = aReversed;
    // nDefault is 1-based over the buttons in the order given; a value out of range leaves no
    // button to focus.
    if (!lInput && oReq.nDefault >= 1 && oReq.nDefault <= m_aButtons.size())
        m_pFocus = m_aButtons.at(oReq.nDefault - 1);
    // Tab order left to right.
    for (int i = 1; i < m_aButtons.size(); ++i)
        setTabOrder(m_aButtons.at(i - 1), m_aButtons.at(i));

    build(oReq.cText, oReq.cTitle, oReq.cImage, nWidth, true, lInput, false);
    if (lInput) {
        m_pEdit->setText(oReq.cValue);
        m_pEdit->selectAll();
    }
}

// A box with no title is a frameless splash window, and one with a title is a tool window. It has
// no bar or edit, is 400 wide and uses the non-modal growth.
TVlmMsgBox::TVlmMsgBox(const QString& cText, const QString& cTitle, const QString& cImage, QWidget* oParent)
    : QDialog(oParent)
{
    if (cTitle.isEmpty())
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    else
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    build(cText, cTitle, cImage, 400, false, false, true);
}

void TVlmMsgBox::build(const QString& cText, const QString& cTitle, const QString& cImage, int nWidth, bool lBar,
                       bool lEdit, bool lNoModal)
{
    setWindowTitle(cTitle);
    const int nBar = lBar ? VLM_MSG_BAR : 0;
    int nLeft = 0;
    const QPixmap px = cImage.isEmpty() ? QPixmap() : vlmMsgIcon(cImage, 48);
    if (!px.isNull()) {
        m_pPicture = new QLabel(this);
        m_pPicture->setPixmap(px);
        m_pPicture->setAlignment(Qt::AlignCenter);
        nLeft = VLM_MSG_PICTURE;
    }
    // The edit's own height counts against the text's room; its margins
    // of 2 above and below are part of the 4 pixels of slack.
    const int nEdit = lEdit ? VLM_MSG_EDIT : 0;
    if (lEdit)
        m_pEdit = new TVlmEdit(this);
    m_pLabel = new TVlmLabelEx(this);
    m_pLabel->setTextFormat(Qt::PlainText);
    m_pLabel->setWordWrap(true);
    m_pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pLabel->setText(QString(cText).replace(QLatin1String("\r\n"), QLatin1String("\n")));

    // The text keeps 10 pixels of margin on each side of the area right of the picture.
    const int nLabelWidth = nWidth - nLeft - 20;
    const int nTextHeight = vlmTextHeight(m_pLabel->font(), m_pLabel->text(), nLabelWidth);
    // The text's room is the base height less the bar and the edit; vlmMsgTextFit may then grow
    // the box beyond VLM_MSG_HEIGHT.
    const int nSpace = VLM_MSG_HEIGHT - nBar - nEdit;
    const TVlmMsgTextFit oFit = vlmMsgTextFit(nSpace, nTextHeight, lNoModal);
    m_nGrow = oFit.nGrow;
    const int nHeight = VLM_MSG_HEIGHT + m_nGrow;

    setFixedSize(nWidth, nHeight);
    if (m_pBar)
        m_pBar->setGeometry(0, nHeight - nBar, nWidth, nBar);
    if (m_pPicture)
        m_pPicture->setGeometry(0, 0, VLM_MSG_PICTURE, nHeight - nBar);
    if (m_pEdit)
        m_pEdit->setGeometry(nLeft + 10, nHeight - nBar - 2 - VLM_MSG_EDIT, nWidth - nLeft - 20, VLM_MSG_EDIT);
    // The label stops 2 pixels above the bar, or above the edit and its margins when there is one.
    const int nBottom = nHeight - nBar - (lEdit ? VLM_MSG_EDIT + 4 : 2);
    m_pLabel->setGeometry(nLeft + 10, oFit.nTopMargin, nLabelWidth, std::max(0, nBottom - oFit.nTopMargin));

    new TVlmComponent(this);
    // Centring comes last so it uses the final fixed size.
    centreOn(this, parentWidget());
}

TVlmButton* TVlmMsgBox::defaultButton() const
{
    return m_pDefault;
}

QString TVlmMsgBox::value() const
{
    return m_pEdit ? m_pEdit->text() : QString();
}

// Focus is set on show: the edit when there is one, else the button picked by nDefault.
void TVlmMsgBox::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_pEdit)
        m_pEdit->setFocus(Qt::OtherFocusReason);
    else if (m_pFocus)
        m_pFocus->setFocus(Qt::OtherFocusReason);
}

// A plain Escape clicks the cancel button so the box answers its result. Without a cancel button,
// QDialog handles the key, which ends in reject.
void TVlmMsgBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && m_pCancel) {
        m_pCancel->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TVlmMsgBox::reject()
{
    // Closing without a button (close box, system menu, Escape without a
    // cancel button) answers 8.
    done(VLM_CERRAR);
}

// Runs the box application-modal on the default parent. An input's text is copied back only when
// the answer is VLM_ACEPTAR, and a result of 0 is reported as VLM_CERRAR.
int TVlmMsgBoxPresenter::present(TVlmMsgRequest& oReq)
{
    TVlmMsgBox oBox(oReq, defaultParent());
    oBox.setWindowModality(Qt::ApplicationModal);
    const int nResult = oBox.exec();
    if (oReq.nKind == TVlmMsgRequest::Input && nResult == VLM_ACEPTAR)
        oReq.cValue = oBox.value();
    return nResult == 0 ? VLM_CERRAR : nResult;
}

void vlmInstallMsgBoxPresenter()
{
    setVlmMsgPresenter(std::make_unique<TVlmMsgBoxPresenter>());
}

// The box is returned so the caller can close it. With a delay a single-shot timer owned by the
// box shows it later, and the timer is destroyed along with the box.
QWidget* VLMMSGNOMODAL(const QString& cText, const QString& cTitle, const QString& cImage, QWidget* oParent, int nDelay)
{
    auto* pBox = new TVlmMsgBox(cText, cTitle, cImage, oParent ? oParent : defaultParent());
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    pBox->setModal(false);
    if (nDelay > 0) {
        auto* pTimer = new QTimer(pBox);
        pTimer->setSingleShot(true);
        QObject::connect(pTimer, &QTimer::timeout, pBox, [pBox, pTimer] {
            pTimer->stop();
            pBox->show();
        });
        pTimer->start(nDelay);
    } else {
        pBox->show();
    }
    return pBox;
}
