/*
 * Themed Qt controls, plus small helpers for text boxes, panes and style sheets. Each control
 * reads its colours by key through color() or qc() (qc with a fallback) and applies them either in
 * applyColors or while painting. vlmPaintPane is the shared fill for solid, gradient, translucent
 * and rounded panes. scrollCss, itemViewCss, tabsCss and headerCss build the style sheets the
 * list, table, tab and header controls install, usually before calling TVlmThemed::applyColors.
 * The date edit tracks a run of typed digits between key presses, and the IBAN helper spreads one
 * pasted code over five linked boxes.
 */
#include "components/TVlmControls.h"
#include <QButtonGroup>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyleOption>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include "components/TVlmThemeManager.h"
#include "platform/sql/DatasetModel.h"

// Reacts only to textEdited, which setText does not emit, so the setText inside does not call
// itself again.
void vlmSoloMayusculas(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& c) {
        if (c != c.toUpper()) {
            // setText moves the caret to the end; the saved position puts it back where the user
            // was typing.
            const int n = e->cursorPosition();
            e->setText(c.toUpper());
            e->setCursorPosition(n);
        }
    });
}

// Example: "es12 1234-5678 12 1234567890" is upper-cased and stripped to 24 characters, giving
// "ES12", "1234", "5678", "12", "1234567890". Any other length or shape gives an empty list.
QStringList vlmPartesIban(const QString& cTexto)
{
    QString c = cTexto.toUpper();
    c.remove(QRegularExpression(QStringLiteral("[\\s\\-]")));
    static const QRegularExpression oIban(QStringLiteral("^([A-Z]{2}\\d{2})(\\d{4})(\\d{4})(\\d{2})(\\d{10})$"));
    const QRegularExpressionMatch m = oIban.match(c);
    if (!m.hasMatch())
        return {};
    return {m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5)};
}

void vlmEnlazaCajasIban(const QList<QLineEdit*>& aCajas)
{
    // Anything but exactly five boxes leaves them unlinked.
    if (aCajas.size() != 5)
        return;
    // The first box takes a whole IBAN for a moment, so that a paste is not
    // cut at four characters before it can be spread over the boxes.
    QLineEdit* oPrimera = aCajas.first();
    // The box's own length is kept before it is raised to 60; both lambdas below use it as the
    // first box's normal limit.
    const int nLargo = oPrimera->maxLength();
    oPrimera->setMaxLength(60);
    // Accepts either the start of a code (up to two letters, then up to two digits) or two letters
    // followed by 3 to 56 digits, spaces or dashes.
    oPrimera->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z]{0,2}\\d{0,2}|[A-Za-z]{2}[\\d\\s\\-]{3,56}")), oPrimera));
    QObject::connect(oPrimera, &QLineEdit::textChanged, oPrimera, [aCajas, oPrimera, nLargo](const QString& c) {
        // Text no longer than the normal limit is plain typing and is left alone.
        if (c.size() <= nLargo)
            return;
        const QStringList a = vlmPartesIban(c);
        if (a.isEmpty()) {
            // An unreadable paste is cut back to the normal length. The textChanged this raises
            // returns at the size check above.
            oPrimera->setText(c.left(nLargo));
            return;
        }
        // The parts go to the boxes in order, and the focus ends on the last box with the caret at
        // its end.
        for (int i = 0; i < aCajas.size(); ++i)
            aCajas.at(i)->setText(a.at(i));
        aCajas.last()->setFocus();
        aCajas.last()->end(false);
    });
    // Typing on: a box filled to its length hands the focus to the next one.
    for (int i = 0; i + 1 < aCajas.size(); ++i) {
        QLineEdit* e = aCajas.at(i);
        QLineEdit* oSiguiente = aCajas.at(i + 1);
        // The first box uses the saved length, because its maxLength now reads 60.
        const int nLleno = i == 0 ? nLargo : e->maxLength();
        QObject::connect(e, &QLineEdit::textEdited, e, [e, oSiguiente, nLleno](const QString& c) {
            // Example: with nLleno 4, typing the fourth character at position 4 moves on and
            // selects the next box, so it is typed over. Edits in the middle of a box or without
            // focus do not jump.
            if (c.size() == nLleno && e->cursorPosition() == nLleno && e->hasFocus()) {
                oSiguiente->setFocus();
                oSiguiente->selectAll();
            }
        });
    }
}

QString vlmCss(const QColor& c)
{
    // Opaque colours are written as rgb(); any other alpha goes in as a 0-255 integer in rgba().
    return c.alpha() == 255 ? QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue())
                            : QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Fills r with cPane, or with a gradient to cEnd, both at alpha nAlpha. nAlpha 0 or below paints
// nothing, and an invalid cEnd means a solid fill. nGradient 1 runs top to bottom, other non-zero
// values left to right. nRadius above 0 rounds the corners and turns on antialiasing.
void vlmPaintPane(QPainter& p, const QRectF& r, const QColor& cPane, const QColor& cEnd, int nGradient, int nAlpha,
                  qreal nRadius)
{
    if (nAlpha <= 0)
        return;
    QColor a = cPane, b = cEnd.isValid() ? cEnd : cPane;
    a.setAlpha(nAlpha);
    b.setAlpha(nAlpha);
    QBrush oBrush(a);
    // The colours are compared after both take nAlpha, so equal ends give a plain brush.
    if (nGradient != 0 && a != b) {
        QLinearGradient g(r.topLeft(), nGradient == 1 ? r.bottomLeft() : r.topRight());
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        oBrush = QBrush(g);
    }
    // save and restore keep the caller's pen, brush and hints unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, nRadius > 0);
    p.setPen(Qt::NoPen);
    p.setBrush(oBrush);
    if (nRadius > 0)
        p.drawRoundedRect(r, nRadius, nRadius);
    else
        p.drawRect(r);
    p.restore();
}

namespace {

int gradientOf(const TVlmThemed* t)
{
    // A missing nGradient reads as 0, meaning no gradient.
    return static_cast<int>(t->color("nGradient").value_or(0));
}

// Paints the pane of a container that may be transparent or have a gradient.
void paintContainer(QWidget* w, const TVlmThemed* t, const QColor& oFallback)
{
    // Transparent with no opacity paints nothing, so the parent shows through.
    if (t->lTransparent() && t->nOpacity() == 0)
        return;
    QPainter p(w);
    // An opacity of 0 on an opaque container means fully opaque, 255.
    const int nAlpha = t->nOpacity() > 0 ? t->nOpacity() : 255;
    const TVlmColor nPane = t->color("nClrPane");
    const TVlmColor nEnd = t->color("nClrPaneEnd");
    const QColor cPane = nPane ? vlmQColor(*nPane) : oFallback;
    // A transparent container passes the pane as its end colour as well, so its tint is always
    // flat.
    vlmPaintPane(p, w->rect(), cPane, nEnd && !t->lTransparent() ? vlmQColor(*nEnd) : cPane, gradientOf(t), nAlpha);
}

// Slim scroll bars in the view's own colours, the same under every theme.
QString scrollCss(const TVlmThemed* t)
{
    const TVlmColor nPane = t->color("nClrPane"), nText = t->color("nClrText");
    // Without both colours the sheet is empty and the style's own scroll bars remain.
    if (!nPane || !nText)
        return QString();
    // The handle is the text colour at alpha 90, rising to 150 under the mouse; the track takes
    // the pane.
    QColor cHandle = vlmQColor(*nText);
    cHandle.setAlpha(90);
    QColor cHot = cHandle;
    cHot.setAlpha(150);
    return QStringLiteral("QScrollBar:vertical { background: %1; width: 12px; margin: 0; border: none; }"
                          "QScrollBar:horizontal { background: %1; height: 12px; margin: 0; border: none; }"
                          "QScrollBar::handle { background: %2; border-radius: 4px; margin: 2px; }"
                          "QScrollBar::handle:hover { background: %3; }"
                          "QScrollBar::handle:vertical { min-height: 24px; }"
                          "QScrollBar::handle:horizontal { min-width: 24px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(vlmCss(vlmQColor(*nPane)), vlmCss(cHandle), vlmCss(cHot));
}

QString itemViewCss(const TVlmThemed* t, const char* cView)
{
    QString c = scrollCss(t);
    const TVlmColor nHot = t->color("nClrHotPane"), nHotText = t->color("nClrHotText");
    const TVlmColor nSel = t->color("nClrSelPane"), nSelText = t->color("nClrSelText");
    // The hover rule excludes selected items so they keep the selection colour; a text colour is
    // added only when its key exists.
    if (nHot)
        c += QStringLiteral("%1::item:hover:!selected { background: %2; %3 }")
                 .arg(QLatin1String(cView), vlmCss(vlmQColor(*nHot)),
                      nHotText ? QStringLiteral("color: %1;").arg(vlmCss(vlmQColor(*nHotText))) : QString());
    if (nSel)
        c += QStringLiteral("%1::item:selected { background: %2; %3 }")
                 .arg(QLatin1String(cView), vlmCss(vlmQColor(*nSel)),
                      nSelText ? QStringLiteral("color: %1;").arg(vlmCss(vlmQColor(*nSelText))) : QString());
    return c;
}

} // namespace

// --- labels -------------------------------------------------------------------

void TVlmLabel::paintEvent(QPaintEvent* e)
{
    // A transparent label with an opacity tints its background.
    if (lTransparent() && nOpacity() > 0) {
        // The tint is painted before QLabel draws its text, so the text sits on top; black is the
        // fallback tint.
        QPainter p(this);
        vlmPaintPane(p, rect(), qc("nClrPane", Qt::black), QColor(), 0, nOpacity());
    }
    QLabel::paintEvent(e);
}

TVlmHyperlink::TVlmHyperlink(QWidget* oParent) : TVlmLabel(TVlmThemeKind::Hyperlink, oParent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    VlmCreate();
}

void TVlmHyperlink::applyColors()
{
    TVlmLabel::applyColors();
    // Under the mouse the text takes nClrOver, or the palette's Link colour. The base call runs
    // first, so leaving puts the normal text colour back.
    if (m_lHover) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, qc("nClrOver", p.color(QPalette::Link)));
        setPalette(p);
    }
}

void TVlmHyperlink::enterEvent(QEnterEvent* e)
{
    m_lHover = true;
    applyColors();
    TVlmLabel::enterEvent(e);
}

void TVlmHyperlink::leaveEvent(QEvent* e)
{
    m_lHover = false;
    applyColors();
    TVlmLabel::leaveEvent(e);
}

void TVlmHyperlink::mouseReleaseEvent(QMouseEvent* e)
{
    TVlmLabel::mouseReleaseEvent(e);
    // Fires only on a left release inside the label, so dragging off before letting go cancels the
    // click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        OnClick(this);
}

TVlmNoEdit::TVlmNoEdit(QWidget* oParent) : TVlmCtrl<QLabel>(TVlmThemeKind::NoEdit, oParent)
{
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFixedHeight(32);
    VlmCreate();
}

// Returns a reference to a function-local static, so assigning to it changes the formatting of
// every TVlmNoEdit.
std::function<QString(const QVariant&, const QString&)>& TVlmNoEdit::pictureFormatter()
{
    // Until the program installs its own: numbers with as many decimals as
    // the picture shows and Spanish separators, dates as dd-mm-yyyy.
    static std::function<QString(const QVariant&, const QString&)> f = [](const QVariant& u, const QString& cPic) {
        if (u.typeId() == QMetaType::QDate)
            return u.toDate().toString(QStringLiteral("dd-MM-yyyy"));
        bool lNum = false;
        const double n = u.toDouble(&lNum);
        // Strings stay as they are even when they read as numbers.
        if (!lNum || u.typeId() == QMetaType::QString)
            return u.toString();
        const int nDot = cPic.lastIndexOf(QLatin1Char('.'));
        // Decimals are the characters after the picture's last dot, e.g. "999,999.99" gives 2.
        const int nDec = nDot < 0 ? 0 : static_cast<int>(cPic.size()) - nDot - 1;
        // A picture holding "@Z" shows zero as blank.
        if (cPic.contains(QLatin1String("@Z")) && n == 0)
            return QString();
        // Comma decimals, and dot thousands when the picture groups.
        QString c = QString::number(std::abs(n), 'f', nDec);
        const int nPoint = nDec > 0 ? static_cast<int>(c.indexOf(QLatin1Char('.'))) : static_cast<int>(c.size());
        if (nDec > 0)
            c[nPoint] = QLatin1Char(',');
        if (cPic.contains(QLatin1Char(',')))
            for (int i = nPoint - 3; i > 0; i -= 3)
                c.insert(i, QLatin1Char('.'));
        // The sign is added only if a non-zero digit is left, so -0.001 with two decimals shows
        // "0,00".
        return n < 0 && c.contains(QRegularExpression(QStringLiteral("[1-9]"))) ? QLatin1Char('-') + c : c;
    };
    return f;
}

QSize TVlmNoEdit::minimumSizeHint() const
{
    QSize o = TVlmCtrl<QLabel>::minimumSizeHint();
    // With no picture and no wrapping, the width holds at least ten zeros plus 8 pixels.
    if (m_cPicture.isEmpty() && !wordWrap())
        o.setWidth(std::max(minimumWidth(), fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 8));
    return o;
}

void TVlmNoEdit::setValue(const QVariant& uValue)
{
    m_uValue = uValue;
    showValue();
}

void TVlmNoEdit::setPicture(const QString& cPicture)
{
    m_cPicture = cPicture;
    showValue();
}

void TVlmNoEdit::showValue()
{
    // Invalid and null values both show as blank.
    if (!m_uValue.isValid() || m_uValue.isNull())
        setText(QString());
    else if (m_cPicture.isEmpty())
        setText(m_uValue.typeId() == QMetaType::QDate ? m_uValue.toDate().toString(QStringLiteral("dd-MM-yyyy"))
                                                        : m_uValue.toString());
    else
        setText(pictureFormatter()(m_uValue, m_cPicture));
}

void TVlmNoEdit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // This paint replaces QLabel's, so pane and text come from the theme keys and the palette is
    // only the fallback.
    p.fillRect(rect(), qc("nClrPane", palette().color(QPalette::Window)));
    drawFrame(&p);
    QRect r = contentsRect().adjusted(2 + margin(), 0, -2 - margin(), 0);
    p.setPen(qc("nClrText", palette().color(QPalette::WindowText)));
    int nFlags = static_cast<int>(alignment());
    if (wordWrap()) {
        p.drawText(r, nFlags | Qt::TextWordWrap, text());
        return;
    }
    // With lPathStyle the middle is cut, keeping both ends of a long text visible; otherwise the
    // end is cut.
    const Qt::TextElideMode nMode = lPathStyle ? Qt::ElideMiddle : Qt::ElideRight;
    p.drawText(r, nFlags, fontMetrics().elidedText(text(), nMode, r.width()));
}

void TVlmLabelEx::paintEvent(QPaintEvent* e)
{
    // Paints unless the label is transparent with zero opacity; transparent labels get a flat tint
    // and never a gradient.
    if (!lTransparent() || nOpacity() > 0) {
        QPainter p(this);
        vlmPaintPane(p, rect(), qc("nClrPane", palette().color(QPalette::Window)),
                     qc("nClrPaneEnd", QColor()), lTransparent() ? 0 : gradientOf(this),
                     nOpacity() > 0 ? nOpacity() : 255);
    }
    QLabel::paintEvent(e);
}

void TVlmLabelEx::applyColors()
{
    TVlmThemed::applyColors();
    // Autofill would paint the palette's Window colour first; off, only the pane painted in
    // paintEvent shows.
    setAutoFillBackground(false);  // painted in paintEvent, gradient included
}

// --- edits -------------------------------------------------------------------------

TVlmComboBox::TVlmComboBox(QWidget* oParent) : TVlmEditCtrl<QComboBox>(TVlmThemeKind::Cbo, oParent)
{
    VlmCreate();
}

void TVlmComboBox::applyColors()
{
    TVlmThemed::applyColors();
    QPalette p = palette();
    p.setColor(QPalette::Button, qc("nClrPane", p.color(QPalette::Button)));
    setPalette(p);
    // The drop-down list is a separate widget with its own palette, so it gets the nClrDrop*
    // colours on its own.
    if (QAbstractItemView* v = view()) {
        QPalette pv = v->palette();
        pv.setColor(QPalette::Base, qc("nClrDropPane", pv.color(QPalette::Base)));
        pv.setColor(QPalette::Window, qc("nClrDropPane", pv.color(QPalette::Window)));
        pv.setColor(QPalette::Text, qc("nClrDropText", pv.color(QPalette::Text)));
        pv.setColor(QPalette::Highlight, qc("nClrDropSelPane", pv.color(QPalette::Highlight)));
        pv.setColor(QPalette::HighlightedText, qc("nClrDropSelText", pv.color(QPalette::HighlightedText)));
        v->setPalette(pv);
    }
}

TVlmDateEdit::TVlmDateEdit(QWidget* oParent) : TVlmEditCtrl<QDateEdit>(TVlmThemeKind::Date, oParent)
{
    // Spanish locale, dd-MM-yyyy, weeks starting on Monday, no week numbers, and today as the
    // starting date.
    setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    setCalendarPopup(true);
    calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    calendarWidget()->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setDate(QDate::currentDate());
    // The filter sees the inner line edit's mouse presses and releases; see eventFilter.
    lineEdit()->installEventFilter(this);
    VlmCreate();
}

void TVlmDateEdit::focusInEvent(QFocusEvent* e)
{
    TVlmEditCtrl<QDateEdit>::focusInEvent(e);
    // Whether the focus came by mouse decides on the next release where the caret goes.
    m_lEntradaConClic = e->reason() == Qt::MouseFocusReason;
    m_cTecleado.clear();
}

void TVlmDateEdit::focusOutEvent(QFocusEvent* e)
{
    m_cTecleado.clear();
    TVlmEditCtrl<QDateEdit>::focusOutEvent(e);
}

void TVlmDateEdit::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    // Only a single digit typed without Ctrl or Alt counts towards a run.
    const bool lDigito = t.size() == 1 && t.at(0).isDigit() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool lSeparador = t == QLatin1String("-") || t == QLatin1String("/") || t == QLatin1String(".");
    // Separators keep the run going and any other key ends it. m_dTecleada notes the date after
    // the key so a later change by the program can be spotted.
    if (!lDigito) {
        if (!lSeparador)
            m_cTecleado.clear();
        TVlmEditCtrl<QDateEdit>::keyPressEvent(e);
        m_dTecleada = date();
        return;
    }
    // A date set meanwhile by the program (the next entry's, after a save)
    // starts a new run.
    if (date() != m_dTecleada)
        m_cTecleado.clear();
    // The first digit of a run with no single part selected (the caret
    // left anywhere, the whole text selected) starts at the day, so a date
    // typed whole lands where it is read.
    if (m_cTecleado.isEmpty()) {
        // True only when the selection is exactly one section's text, e.g. the month picked by a
        // click.
        const bool lUnaSeccion = lineEdit()->hasSelectedText() && currentSection() != NoSection
                                 && lineEdit()->selectedText() == sectionText(currentSection());
        if (!lUnaSeccion) {
            setCurrentSectionIndex(0);
            setSelectedSection(sectionAt(0));
        }
    }
    // The digit joins the run before QDateEdit handles it, so the eighth digit is counted on its
    // own key press.
    m_cTecleado += t;
    TVlmEditCtrl<QDateEdit>::keyPressEvent(e);
    // Eight digits in a row are the whole date, whatever part the caret
    // stood on: they replace it.
    if (m_cTecleado.size() == 8) {
        // Example: "25122024" becomes 25-12-2024. It is applied only with the dd-MM-yyyy format
        // and a valid date within the editor's range; otherwise the run is simply dropped.
        const QDate d = QDate::fromString(m_cTecleado, QStringLiteral("ddMMyyyy"));
        m_cTecleado.clear();
        if (displayFormat() == QLatin1String("dd-MM-yyyy") && d.isValid() && d >= minimumDate() && d <= maximumDate()) {
            setDate(d);
            setCurrentSectionIndex(0);
            setSelectedSection(sectionAt(0));
        }
    }
    // The date after this key becomes the reference for the next key's check.
    m_dTecleada = date();
}

bool TVlmDateEdit::eventFilter(QObject* o, QEvent* e)
{
    // A click leaves the caret where it landed, after a full section, and
    // the digits typed next would be refused. A click that brings the focus
    // starts the typing at the day, as Tab does; a click in a field that
    // has it takes the section clicked, to be typed over.
    if (o == lineEdit() && e->type() == QEvent::MouseButtonPress)
        m_cTecleado.clear();
    // Only a release without a selection moves the caret. The flag is reset afterwards, so later
    // clicks in a focused field take the section clicked.
    if (o == lineEdit() && e->type() == QEvent::MouseButtonRelease) {
        if (!lineEdit()->hasSelectedText()) {
            if (m_lEntradaConClic)
                setCurrentSectionIndex(0);
            setSelectedSection(currentSection());
        }
        m_lEntradaConClic = false;
    }
    return TVlmEditCtrl<QDateEdit>::eventFilter(o, e);
}

void TVlmDateEdit::applyColors()
{
    TVlmThemed::applyColors();
    QPalette p = palette();
    p.setColor(QPalette::Button, qc("nClrPane", p.color(QPalette::Button)));
    setPalette(p);
    // The popup calendar has its own palette. Its day-name row uses a header text format, set
    // apart from the palette.
    if (QCalendarWidget* c = calendarWidget()) {
        QPalette pc = c->palette();
        pc.setColor(QPalette::Base, qc("nClrPane", pc.color(QPalette::Base)));
        pc.setColor(QPalette::Window, qc("nClrDropBorder", pc.color(QPalette::Window)));
        pc.setColor(QPalette::Text, qc("nClrText", pc.color(QPalette::Text)));
        pc.setColor(QPalette::WindowText, qc("nClrDropTextHeader", pc.color(QPalette::WindowText)));
        pc.setColor(QPalette::Highlight, qc("nClrDropToday", pc.color(QPalette::Highlight)));
        pc.setColor(QPalette::Disabled, QPalette::Text, qc("nClrDropDaysDisabled", pc.color(QPalette::Disabled, QPalette::Text)));
        c->setPalette(pc);
        QTextCharFormat fHeader;
        fHeader.setBackground(qc("nClrPane", pc.color(QPalette::Base)));
        fHeader.setForeground(qc("nClrDropTextHeader", pc.color(QPalette::Text)));
        fHeader.setFontWeight(QFont::Bold);
        c->setHeaderTextFormat(fHeader);
    }
}

void TVlmUpDown::applyColors()
{
    TVlmThemed::applyColors();
    QPalette p = palette();
    // The pen colour serves both for the text and for the arrow buttons' text role.
    p.setColor(QPalette::ButtonText, qc("nClrPen", p.color(QPalette::ButtonText)));
    p.setColor(QPalette::Text, qc("nClrPen", p.color(QPalette::Text)));
    p.setColor(QPalette::Base, qc("nClrPane", p.color(QPalette::Base)));
    p.setColor(QPalette::Button, qc("nClrPane", p.color(QPalette::Button)));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, qc("nClrPenDisabled", p.color(QPalette::Disabled, QPalette::ButtonText)));
    setPalette(p);
}

// --- buttons --------------------------------------------------------------------------

QSize TVlmButton::sizeHint() const
{
    const QSize s = QPushButton::sizeHint();
    // At least 28 pixels high, and wide enough for the text plus 28 pixels.
    return {std::max(s.width(), fontMetrics().horizontalAdvance(text()) + 28), std::max(s.height(), 28)};
}

void TVlmButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A checked button is drawn as pressed.
    const bool lDown = isDown() || isChecked();
    const bool lHot = underMouse() && isEnabled();
    QColor cPane = qc("nClrPane", palette().color(QPalette::Button));
    if (lTransparent()) {
        // A tint of white or black over the background, stronger under the
        // mouse and when pressed.
        const int nAlpha = std::min(255, nOpacity() + (lDown ? 60 : lHot ? 30 : 0));
        if (nAlpha > 0)
            vlmPaintPane(p, r, cPane, QColor(), 0, nAlpha, m_nRadius);
    } else {
        const bool lDark = vlmIsDarkColor(vlmColorFromQColor(cPane));
        // Pressed: a dark pane is lightened and a light one darkened. Hover lightens both, by 118
        // % and 108 %.
        if (lDown)
            cPane = lDark ? cPane.lighter(130) : cPane.darker(115);
        else if (lHot)
            cPane = lDark ? cPane.lighter(118) : cPane.lighter(108);
        // Disabled: the pane fades into the background.
        vlmPaintPane(p, r, cPane, QColor(), 0, isEnabled() ? 255 : 120, m_nRadius);
    }
    const QColor cBorder = qc("nClrBorder", palette().color(QPalette::Mid));
    // Focus or default draws the border in the text colour at 1.6 pixels.
    const bool lMarked = hasFocus() || isDefault();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(lMarked ? qc("nClrText", cBorder) : cBorder, lMarked ? 1.6 : 1.0));
    // A transparent button with no opacity shows a border only when marked or under the mouse.
    if (!lTransparent() || nOpacity() > 0 || lMarked || lHot)
        p.drawRoundedRect(r.adjusted(0.3, 0.3, -0.3, -0.3), m_nRadius, m_nRadius);

    const QColor cText = isEnabled() ? qc("nClrText", palette().color(QPalette::ButtonText))
                                     : qc("nClrTextDisabled", palette().color(QPalette::Disabled, QPalette::ButtonText));
    QRect rc = rect().adjusted(6, 2, -6, -2);
    // An icon alone is centred. With text, the icon, a 6-pixel gap and the text are centred as one
    // block, e.g. icon 16 and text 50 give nW 72 and start 36 left of centre.
    if (!icon().isNull()) {
        const QSize s = iconSize();
        const QPixmap px = icon().pixmap(s, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        if (text().isEmpty()) {
            p.drawPixmap(QRect(QPoint(0, 0), s).translated(rect().center() - QPoint(s.width() / 2, s.height() / 2)), px);
            return;
        }
        const int nW = s.width() + 6 + fontMetrics().horizontalAdvance(text());
        const int x = rect().center().x() - nW / 2;
        p.drawPixmap(x, rect().center().y() - s.height() / 2, px);
        rc.setLeft(x + s.width() + 6);
        p.setPen(cText);
        p.drawText(rc, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
        return;
    }
    p.setPen(cText);
    p.drawText(rc, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

QSize TVlmSwitch::sizeHint() const
{
    // 40 pixels cover the track and its gap; text adds its width plus 8.
    const int nText = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + 8;
    return {40 + nText, std::max(22, fontMetrics().height() + 4)};
}

void TVlmSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The track is 36x18 and vertically centred. The 14-pixel knob sits 2 pixels in from either
    // end: left+2 off, right-16 on.
    const QRectF rTrack(1, (height() - 18) / 2.0, 36, 18);
    const QColor cOn = qc("nClrColorization", palette().color(QPalette::Highlight));
    const QColor cText = qc("nClrText", palette().color(QPalette::WindowText));
    // Off, the track is the text colour at alpha 70; disabled lowers either state to 60.
    QColor cTrack = isChecked() ? cOn : QColor(cText.red(), cText.green(), cText.blue(), 70);
    if (!isEnabled())
        cTrack.setAlpha(60);
    p.setPen(Qt::NoPen);
    p.setBrush(cTrack);
    p.drawRoundedRect(rTrack, 9, 9);
    const qreal x = isChecked() ? rTrack.right() - 16 : rTrack.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, rTrack.top() + 2, 14, 14));
    if (!text().isEmpty()) {
        p.setPen(isEnabled() ? cText : palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(QRect(44, 0, width() - 44, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                   text());
    }
}

TVlmRadioMenu::TVlmRadioMenu(QWidget* oParent) : TVlmCtrl<QWidget>(TVlmThemeKind::RadioMenu, oParent)
{
    // Buttons get ids from 1 in setItems, so the group's id is the item number.
    m_pGroup = new QButtonGroup(this);
    auto* pLay = new QVBoxLayout(this);
    pLay->setContentsMargins(2, 2, 2, 2);
    pLay->setSpacing(4);
    // Transparent by default, so the menu takes its parent's background.
    setTransparent(true);
    VlmCreate();
}

void TVlmRadioMenu::setItems(const QStringList& aItems)
{
    // Old buttons are taken out of the group and deleted before the new ones are added; ids start
    // again at 1.
    for (QAbstractButton* b : m_pGroup->buttons()) {
        m_pGroup->removeButton(b);
        delete b;
    }
    int n = 1;
    for (const QString& c : aItems) {
        auto* b = new TVlmRadio(c, this);
        m_pGroup->addButton(b, n++);
        layout()->addWidget(b);
    }
}

QStringList TVlmRadioMenu::items() const
{
    QStringList a;
    for (QAbstractButton* b : m_pGroup->buttons())
        a << b->text();
    return a;
}

int TVlmRadioMenu::Value() const
{
    // checkedId is -1 with nothing checked, which is read as 0, so 0 means no choice.
    return std::max(0, m_pGroup->checkedId());
}

void TVlmRadioMenu::setValue(int nValue)
{
    // An id with no button, such as 0, leaves the current check unchanged.
    if (QAbstractButton* b = m_pGroup->button(nValue))
        b->setChecked(true);
}

// --- panels -----------------------------------------------------------------------------

void TVlmBevel::paintEvent(QPaintEvent* e)
{
    // The pane goes first so QFrame's frame is drawn over it.
    paintContainer(this, this, palette().color(QPalette::Window));
    QFrame::paintEvent(e);
}

void TVlmPage::paintEvent(QPaintEvent*)
{
    paintContainer(this, this, palette().color(QPalette::Window));
}

TVlmPage* TVlmPages::addPage()
{
    auto* p = new TVlmPage(this);
    addWidget(p);
    return p;
}

void TVlmTabsFolderPage::paintEvent(QPaintEvent*)
{
    paintContainer(this, this, palette().color(QPalette::Window));
}

namespace {

QString tabsCss(const TVlmThemed* t, const QColor& cFallback)
{
    // A missing key falls back to cFallback, the control's Button colour.
    auto c = [&](const char* k) { return vlmCss(t->color(QString::fromLatin1(k)) ? vlmQColor(*t->color(QString::fromLatin1(k))) : cFallback); };
    return QStringLiteral(
               "QTabBar::tab { background: %1; color: %2; border: 1px solid %3; border-bottom: none;"
               " border-top-left-radius: 5px; border-top-right-radius: 5px; padding: 5px 14px; margin-right: 2px; }"
               "QTabBar::tab:hover:!selected { background: %4; color: %5; }"
               "QTabBar::tab:selected { background: %6; color: %7; }")
        .arg(c("nTabsClrPane"), c("nTabsClrText"), c("nTabsClrPen"), c("nTabsClrPaneHot"), c("nTabsClrTextHot"),
             c("nTabsClrPaneSel"), c("nTabsClrTextSel"));
}

} // namespace

void TVlmTabs::applyColors()
{
    // The sheet is set before the base applyColors, in the same order as the list controls.
    setStyleSheet(tabsCss(this, palette().color(QPalette::Button)));
    TVlmThemed::applyColors();
}

TVlmTabsFolderPage* TVlmTabsFolder::addPage(const QString& cCaption)
{
    auto* p = new TVlmTabsFolderPage(this);
    addTab(p, cCaption);
    return p;
}

void TVlmTabsFolder::applyColors()
{
    TVlmThemed::applyColors();
    // The sheet goes on the tab bar only, so the pages are not styled by it.
    tabBar()->setStyleSheet(tabsCss(this, palette().color(QPalette::Button)));
}

void TVlmSplitter::applyColors()
{
    // Without nClrPane no sheet is set and any earlier handle sheet stays.
    if (const TVlmColor n = color("nClrPane"))
        setStyleSheet(QStringLiteral("QSplitter::handle { background: %1; }").arg(vlmCss(vlmQColor(*n))));
    TVlmThemed::applyColors();
}

void TVlmShiftPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The top 26 pixels are the title strip; the body pane fills the rest below it.
    const QRect rTitle(0, 0, width(), 26);
    if (!lTransparent() || nOpacity() > 0)
        vlmPaintPane(p, rect().adjusted(0, 26, 0, 0), qc("nClrPane", palette().color(QPalette::Window)),
                     qc("nClrPaneEnd", QColor()), lTransparent() ? 0 : gradientOf(this),
                     nOpacity() > 0 ? nOpacity() : 255);
    // The title runs left to right (gradient 2) from nClrTitleStart to nClrTitleEnd; with no end
    // colour it is solid.
    vlmPaintPane(p, rTitle, qc("nClrTitleStart", palette().color(QPalette::Highlight)),
                 qc("nClrTitleEnd", QColor()), 2);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(qc("nClrTitleText", palette().color(QPalette::HighlightedText)));
    p.drawText(rTitle.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, m_cTitle);
}

void TVlmGroupBox::applyColors()
{
    const QColor cText = qc("nClrText", palette().color(QPalette::WindowText));
    const QColor cPen = qc("nFrameClrPen", palette().color(QPalette::Mid));
    // A transparent group box writes "transparent" instead of a pane colour.
    const QString cPane = lTransparent() ? QStringLiteral("transparent")
                                         : vlmCss(qc("nFrameClrPane", palette().color(QPalette::Window)));
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid %1; border-radius: 5px; margin-top: 1.3em;"
                                 " background: %2; padding-top: 4px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px;"
                                 " color: %3; }")
                      .arg(vlmCss(cPen), cPane, vlmCss(cText)));
    TVlmThemed::applyColors();
}

void TVlmShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), qc("nClrPane", palette().color(QPalette::Window)));
    p.setPen(qc("nClrLine", palette().color(QPalette::Mid)));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// --- lists ---------------------------------------------------------------------------------

// A style sheet change puts back the palette it saved: the sheet goes first.
void TVlmListBox::applyColors()
{
    setStyleSheet(itemViewCss(this, "QListView"));
    TVlmThemed::applyColors();
}

void TVlmTreeView::applyColors()
{
    setStyleSheet(itemViewCss(this, "QTreeView"));
    TVlmThemed::applyColors();
}

QListWidgetItem* TVlmOptionList::addOption(const QString& cText)
{
    auto* p = new QListWidgetItem(cText, this);
    // Every option is 20 pixels high, matching the height used by SetAutoSize and by the sheet.
    p->setSizeHint(QSize(0, 20));
    if (m_lAutoSize)
        SetAutoSize();
    return p;
}

// With no argument the current mode stays and only the size is worked out again. The return is the
// mode in force.
bool TVlmOptionList::SetAutoSize(std::optional<bool> lAutoSize)
{
    if (lAutoSize)
        m_lAutoSize = *lAutoSize;
    if (m_lAutoSize) {
        const int nTop = contentsMargins().top();
        // Example: three items with the last bottom at 59, top margin 0 and frame 1 give max(60,
        // 60) + 0 + 2 = 62.
        const int nBottom = count() > 0 ? visualItemRect(item(count() - 1)).bottom() + 1 : 0;
        setFixedHeight(std::max(nBottom, count() * 20) + nTop + frameWidth() * 2);
        setMinimumWidth(nAnchoItems());
    } else {
        // setFixedHeight fixed both limits, so both are lifted when the list stops sizing itself.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setMinimumWidth(0);
    }
    update();
    return m_lAutoSize;
}

int TVlmOptionList::nAnchoItems() const
{
    // No items, or only empty texts, give 0, so autosize sets no minimum width.
    int nTexto = 0;
    for (int i = 0; i < count(); ++i)
        nTexto = std::max(nTexto, fontMetrics().horizontalAdvance(item(i)->text()));
    // Icon (16) with the style's spacing around it, the item's padding and the frame.
    return nTexto == 0 ? 0 : nTexto + 16 + 3 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 16 + frameWidth() * 2;
}

void TVlmOptionList::applyColors()
{
    // A style sheet overrides the palette of a list and its viewport: the
    // theme's pane and text go in the sheet too, so the options sit on the
    // colour their text was chosen for (a dark theme's white text on its
    // dark pane, never on the style's light window colour).
    QString c = QStringLiteral("QListView::item { height: 20px; }");
    if (const TVlmColor n = color("nClrPane"))
        c += QStringLiteral("QListView { background-color: %1; }").arg(vlmCss(vlmQColor(*n)));
    if (const TVlmColor n = color("nClrText"))
        c += QStringLiteral("QListView::item { color: %1; }").arg(vlmCss(vlmQColor(*n)));
    if (const TVlmColor n = color("nClrTextHot"))
        c += QStringLiteral("QListView::item:hover { color: %1; }").arg(vlmCss(vlmQColor(*n)));
    setStyleSheet(c + scrollCss(this));
    TVlmThemed::applyColors();
}

void TVlmCardBox::applyColors()
{
    // The card border is the text colour at alpha 50; hover and selection fall back to the card
    // colour.
    const QColor cCard = qc("nCardClrPane", palette().color(QPalette::Base));
    const QColor cLine = qc("nClrText", palette().color(QPalette::Text));
    setStyleSheet(QStringLiteral("QListView::item { background: %1; border: 1px solid %2; border-radius: 6px;"
                                 " padding: 8px; color: %3; }"
                                 "QListView::item:hover { background: %4; }"
                                 "QListView::item:selected { background: %5; }")
                      .arg(vlmCss(cCard), vlmCss(QColor(cLine.red(), cLine.green(), cLine.blue(), 50)),
                           vlmCss(cLine), vlmCss(qc("nCardClrHot", cCard)), vlmCss(qc("nCardClrSel", cCard))));
    TVlmThemed::applyColors();
}

namespace {

// The pane, text, divider, hot and selected keys are passed in, so one builder serves both key
// sets: TVlmHeader's and the browse's nClrHeader* keys.
QString headerCss(const TVlmThemed* t, const char* cPane, const char* cText, const char* cDiv, const char* cHot,
                  const char* cHotText, const char* cSel, const QPalette& pal)
{
    auto c = [&](const char* k, const QColor& f) {
        const TVlmColor n = t->color(QString::fromLatin1(k));
        return vlmCss(n ? vlmQColor(*n) : f);
    };
    return QStringLiteral("QHeaderView { background: %1; border: none; }"
                          "QHeaderView::section { background: %1; color: %2; border: none;"
                          " border-right: 1px solid %3; border-bottom: 1px solid %3; padding: 4px 6px; }"
                          "QHeaderView::section:hover { background: %4; color: %5; }"
                          "QHeaderView::section:checked { background: %6; }")
        .arg(c(cPane, pal.color(QPalette::Button)), c(cText, pal.color(QPalette::ButtonText)),
             c(cDiv, pal.color(QPalette::Mid)), c(cHot, pal.color(QPalette::Button)),
             c(cHotText, pal.color(QPalette::ButtonText)), c(cSel, pal.color(QPalette::Button)));
}

} // namespace

void TVlmHeader::applyColors()
{
    setStyleSheet(headerCss(this, "nClrPane", "nClrText", "nClrDivider", "nClrHotPane", "nClrHotText", "nClrSelPane",
                            palette()));
    TVlmThemed::applyColors();
}

TVlmBrowse::TVlmBrowse(QWidget* oParent) : TVlmCtrl<QTableView>(TVlmThemeKind::Brw, oParent)
{
    // One whole row is selected at a time, there is no row header, and rows are 24 pixels high.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    setAlternatingRowColors(false);
    VlmCreate();
}

void TVlmBrowse::applyColors()
{
    const QColor cDiv = qc("nClrDivider", palette().color(QPalette::Mid));
    // The table's sheet holds the grid colour plus the item rules; the column header gets its own
    // sheet from the nClrHeader* keys.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(vlmCss(cDiv)) + itemViewCss(this, "QTableView"));
    horizontalHeader()->setStyleSheet(headerCss(this, "nClrHeaderPane", "nClrHeaderText", "nClrHeaderDivider",
                                                "nClrHeaderHotPane", "nClrHeaderHotText", "nClrHeaderSelPane",
                                                palette()));
    TVlmThemed::applyColors();
}

// The view is the model's parent, so the model is deleted with it.
TVlmDbBrowse::TVlmDbBrowse(QWidget* oParent) : TVlmBrowse(oParent), m_pModel(new vsql::DatasetModel(this))
{
    setModel(m_pModel);
}

void TVlmDbBrowse::setDataset(std::shared_ptr<vsql::AbstractDataset> oData)
{
    m_pModel->setDataset(std::move(oData));
}

void TVlmBrwCol::SetEditProperties(QWidget* oEditor) const
{
    if (!oEditor)
        return;
    // The editor follows the manager's active theme, not this column's control; keys missing from
    // it leave the editor's colour unchanged.
    const TVlmThemeHash& h = VLMTHEMEMANAGER()->ActiveTheme();
    QPalette p = oEditor->palette();
    auto set = [&](QPalette::ColorGroup g, QPalette::ColorRole r, const char* k) {
        if (const TVlmColor n = h.get(QString::fromLatin1(k)))
            p.setColor(g, r, vlmQColor(*n));
    };
    // An in-cell editor has the focus while it exists: it shows the focus colours.
    set(QPalette::Active, QPalette::Base, h.get("nClrPaneFocus") ? "nClrPaneFocus" : "nClrPaneEdit");
    set(QPalette::Active, QPalette::Text, h.get("nClrTextFocus") ? "nClrTextFocus" : "nClrTextEdit");
    set(QPalette::Inactive, QPalette::Base, "nClrPaneEdit");
    set(QPalette::Inactive, QPalette::Text, "nClrTextEdit");
    set(QPalette::Disabled, QPalette::Base, "nClrPaneDisabled");
    set(QPalette::Disabled, QPalette::Text, "nClrTextDisabled");
    set(QPalette::Active, QPalette::Highlight, "nClrColorization");
    oEditor->setPalette(p);
}

// --- bars ---------------------------------------------------------------------------------

void TVlmProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor cBar = qc("nClrBar", palette().color(QPalette::Highlight));
    // With no nClrPane the track is the bar colour at alpha 45, and that alpha is passed on so the
    // track stays faint.
    QColor cPane = qc("nClrPane", QColor(cBar.red(), cBar.green(), cBar.blue(), 45));
    vlmPaintPane(p, r, cPane, QColor(), 0, cPane.alpha(), 4);
    const int nRange = maximum() - minimum();
    if (nRange > 0) {
        // Example: minimum 0, maximum 200, value 50 fills a quarter of the width. A zero range
        // paints only the track.
        const qreal nPart = qreal(value() - minimum()) / nRange;
        if (nPart > 0)
            vlmPaintPane(p, QRectF(r.left(), r.top(), r.width() * nPart, r.height()), cBar, QColor(), 0, 255, 4);
    }
}

void TVlmProgressCircle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Eight pixels are taken off the smaller side so the 6-pixel pen fits inside.
    const int d = std::min(width(), height()) - 8;
    const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    p.setPen(QPen(qc("nClrPane", palette().color(QPalette::Mid)), 6));
    p.drawEllipse(r);
    p.setPen(QPen(qc("nClrCircle", palette().color(QPalette::Highlight)), 6, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, starting at 12 o'clock; a negative span runs
    // clockwise, e.g. 25 gives -90 degrees, -1440.
    p.drawArc(r, 90 * 16, -m_nValue * 360 * 16 / 100);
    p.setPen(qc("nClrText", palette().color(QPalette::WindowText)));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(m_nValue));
}

void TVlmTrackBar::applyColors()
{
    TVlmThemed::applyColors();
    QPalette p = palette();
    p.setColor(QPalette::Highlight, qc("nClrBarFore", p.color(QPalette::Highlight)));
    p.setColor(QPalette::Button, qc("nClrBarBack", p.color(QPalette::Button)));
    setPalette(p);
}

void TVlmCircularImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = std::min(width(), height()) - 2;
    const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    QPainterPath oPath;
    oPath.addEllipse(r);
    p.fillPath(oPath, qc("nClrPane", palette().color(QPalette::Window)));
    if (!m_oPix.isNull()) {
        // The pixmap is scaled to cover the circle and the clip cuts off the corners; clipping is
        // turned off before the rim is drawn.
        p.setClipPath(oPath);
        p.drawPixmap(r.toRect(), m_oPix.scaled(r.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        p.setClipping(false);
    }
    p.setPen(QPen(qc("nClrPen", palette().color(QPalette::Mid)), 1.5));
    p.drawEllipse(r);
}

void TVlmCalendar::applyColors()
{
    TVlmThemed::applyColors();
    QPalette p = palette();
    p.setColor(QPalette::Highlight, qc("nClrSelection", p.color(QPalette::Highlight)));
    p.setColor(QPalette::Window, qc("nClrBorder", p.color(QPalette::Window)));
    p.setColor(QPalette::WindowText, qc("nClrTextHeader", p.color(QPalette::WindowText)));
    p.setColor(QPalette::Disabled, QPalette::Text, qc("nClrDaysDisabled", p.color(QPalette::Disabled, QPalette::Text)));
    setPalette(p);
    // The row of day names sits on the calendar's pane.
    QTextCharFormat fHeader;
    fHeader.setBackground(qc("nClrPane", p.color(QPalette::Base)));
    fHeader.setForeground(qc("nClrTextHeader", p.color(QPalette::Text)));
    fHeader.setFontWeight(QFont::Bold);
    // The day-name row sits on the calendar's pane in bold.
    setHeaderTextFormat(fHeader);
    QTextCharFormat fToday;
    fToday.setForeground(qc("nClrToday", p.color(QPalette::Highlight)));
    fToday.setFontWeight(QFont::Bold);
    // Only the date that is today when applyColors runs gets the bold nClrToday format.
    setDateTextFormat(QDate::currentDate(), fToday);
}

// --- menus -----------------------------------------------------------------------------------

namespace {

void menuPalette(QWidget* w, const TVlmThemed* t)
{
    // Active and Inactive take the same colours, so the menu looks the same with or without focus.
    // Disabled text gets nClrTextDisabled; keys missing from the theme keep the palette's colour.
    QPalette p = w->palette();
    auto set = [&](QPalette::ColorRole r, const char* k) {
        if (const TVlmColor n = t->color(QString::fromLatin1(k))) {
            p.setColor(QPalette::Active, r, vlmQColor(*n));
            p.setColor(QPalette::Inactive, r, vlmQColor(*n));
        }
    };
    set(QPalette::Window, "nClrPane");
    set(QPalette::Base, "nClrPane");
    set(QPalette::Button, "nClrPane");
    set(QPalette::WindowText, "nClrText");
    set(QPalette::Text, "nClrText");
    set(QPalette::ButtonText, "nClrText");
    set(QPalette::Highlight, "nClrHotPane");
    set(QPalette::HighlightedText, "nClrHotText");
    set(QPalette::Mid, "nClrDivider");
    if (const TVlmColor n = t->color("nClrTextDisabled"))
        for (auto r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, r, vlmQColor(*n));
    w->setPalette(p);
    // Autofill makes the widget paint its Window colour behind its items.
    w->setAutoFillBackground(true);
}

} // namespace

void TMenu::applyColors()
{
    menuPalette(this, this);
}

TVlmPopupMenu* TMenu::addMenu(const QString& cTitle)
{
    // Submenus are of the themed class and parented to the bar, so they are deleted with it.
    auto* m = new TVlmPopupMenu(this);
    m->setTitle(cTitle);
    QMenuBar::addMenu(m);
    return m;
}

TVlmPopupMenu* TVlmPopupMenu::addMenu(const QString& cTitle)
{
    // Nested submenus are themed too and parented to this menu.
    auto* m = new TVlmPopupMenu(this);
    m->setTitle(cTitle);
    QMenu::addMenu(m);
    return m;
}

void TVlmPopupMenu::applyColors()
{
    menuPalette(this, this);
}
