/*
 * Shows a modal dialog that edits one value and gives it back in the same type. The constructor
 * unpacks an optional {value, minimum, maximum} list. It picks a check box, a date edit or a line
 * edit by the value's type letter, and for numbers it parses the mask into a TNumPicture that
 * drives the validator and the starting text. On Aceptar, BtnOkClick reads value() and checks it
 * against the limits, keeping the dialog open on a miss. MSGINPUT rejects types without an editor
 * before building the dialog and copies value() back only when the dialog is accepted.
 */
#include "shell/TFrmMsgInput.h"
#include "shell/CommonFunctions.h"
#include "platform/ui/VlmMsg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

// ---- Numeric mask -------------------------------------------------------------

TNumPicture TNumPicture::parse(const QString& cPicture)
{
    // Example: "@E 999,999.99" gives the function letters "E", so lEuropean is true, and leaves
    // the template "999,999.99"; with no template left the struct keeps its defaults.
    TNumPicture o;
    QString cTemplate = cPicture.trimmed();
    if (cTemplate.startsWith(QLatin1Char('@'))) {
        const qsizetype nSp = cTemplate.indexOf(QLatin1Char(' '));
        const QString cFunc = nSp < 0 ? cTemplate.mid(1) : cTemplate.mid(1, nSp - 1);
        o.lEuropean = cFunc.contains(QLatin1Char('E'), Qt::CaseInsensitive);
        cTemplate = nSp < 0 ? QString() : cTemplate.mid(nSp + 1).trimmed();
    }
    if (cTemplate.isEmpty())
        return o;
    // In the template the '.' always splits integer from decimal positions, even for "E", and only
    // '9' and '#' count as positions, so "999,999.99" gives nInt 6 and nDec 2.
    const qsizetype nDot = cTemplate.indexOf(QLatin1Char('.'));
    const QString cInt = nDot < 0 ? cTemplate : cTemplate.left(nDot);
    const QString cDec = nDot < 0 ? QString() : cTemplate.mid(nDot + 1);
    o.nInt = int(cInt.count(QLatin1Char('9')) + cInt.count(QLatin1Char('#')));
    o.nDec = int(cDec.count(QLatin1Char('9')) + cDec.count(QLatin1Char('#')));
    return o;
}

QString TNumPicture::format(double nValue) const
{
    const QString cPlain = CNUM(nValue, 30, nDec);  // "-1234.50"
    const bool lNeg = cPlain.startsWith(QLatin1Char('-'));
    const QString cAbs = lNeg ? cPlain.mid(1) : cPlain;
    const qsizetype nDot = cAbs.indexOf(QLatin1Char('.'));
    const QString cInt = nDot < 0 ? cAbs : cAbs.left(nDot);
    const QChar cThousands = lEuropean ? QLatin1Char('.') : QLatin1Char(',');
    const QChar cDecimal = lEuropean ? QLatin1Char(',') : QLatin1Char('.');
    QString cOut;
    // A separator goes before each digit that has a multiple of three digits after it: -1234.5
    // with nDec 2 is "-1234.50", cInt "1234", a separator before the '2', giving "-1,234.50", or
    // "-1.234,50" when lEuropean.
    for (int i = 0; i < cInt.size(); ++i) {
        if (i > 0 && (cInt.size() - i) % 3 == 0)
            cOut += cThousands;
        cOut += cInt.at(i);
    }
    if (nDot >= 0)
        cOut += cDecimal + cAbs.mid(nDot + 1);
    return lNeg ? QLatin1Char('-') + cOut : cOut;
}

bool TNumPicture::read(const QString& cText, double& nValue) const
{
    QString c = cText.trimmed();
    c.remove(lEuropean ? QLatin1Char('.') : QLatin1Char(','));
    if (lEuropean)
        c.replace(QLatin1Char(','), QLatin1Char('.'));
    // An empty field, or one holding just the minus sign typed so far, reads as zero and counts as
    // valid.
    if (c.isEmpty() || c == QLatin1String("-")) {
        nValue = 0.0;
        return true;
    }
    bool lOk = false;
    nValue = c.toDouble(&lOk);
    return lOk;
}

// ---- Dialog ---------------------------------------------------------------------

namespace {

// Orders two values by the dialog's type letter: numbers through TONUMBER, dates as QDate,
// anything else by QString comparison.
bool below(const QVariant& a, const QVariant& b, const QString& cType)
{
    if (cType == QLatin1String("N"))
        return TONUMBER(a) < TONUMBER(b);
    if (cType == QLatin1String("D"))
        return a.toDate() < b.toDate();
    return a.toString() < b.toString();
}

// Looks for the image first as a file path, then as the resource ":/images/<name>.png", then as
// ":/<name>", and last as a 48 by 48 icon from the desktop theme.
QPixmap imagePixmap(const QString& cImage)
{
    if (QFileInfo::exists(cImage))
        return QPixmap(cImage);
    for (const QString& c : {QStringLiteral(":/images/") + cImage + QStringLiteral(".png"), QStringLiteral(":/") + cImage})
        if (QFileInfo::exists(c))
            return QPixmap(c);
    return QIcon::fromTheme(cImage).pixmap(48, 48);
}

} // namespace

bool TFrmMsgInput::canEdit(const QVariant& uValue)
{
    const QString t = VALTYPE(uValue);
    return t == QLatin1String("C") || t == QLatin1String("N") || t == QLatin1String("D") || t == QLatin1String("L");
}

TFrmMsgInput::TFrmMsgInput(const QString& cPrompt, const QString& cTitle, const QVariant& uValue,
                           const QString& cImage, const QString& cPicture, QWidget* oParent)
    : QDialog(oParent)
{
    // A list carries the limits in positions 1 and 2; QVariantList::value gives an invalid
    // QVariant for a missing position, which BtnOkClick treats as no limit.
    if (uValue.typeId() == QMetaType::QVariantList) {
        const QVariantList a = uValue.toList();
        m_uValue = a.value(0);
        m_uMin = a.value(1);
        m_uMax = a.value(2);
    } else {
        m_uValue = uValue;
    }
    m_cType = VALTYPE(m_uValue);
    m_oPict = TNumPicture::parse(cPicture);

    setWindowTitle(cTitle);
    setModal(true);

    auto* pMain = new QVBoxLayout(this);
    auto* pRow = new QHBoxLayout;
    pMain->addLayout(pRow);
    if (!cImage.isEmpty()) {
        auto* pImg = new QLabel(this);
        pImg->setPixmap(imagePixmap(cImage));
        pImg->setAlignment(Qt::AlignTop);
        pRow->addWidget(pImg);
    }
    auto* pCol = new QVBoxLayout;
    pRow->addLayout(pCol, 1);

    if (m_cType == QLatin1String("L")) {
        // The check box sits beside the prompt.
        m_pCheck = new QCheckBox(cPrompt, this);
        m_pCheck->setChecked(m_uValue.toBool());
        m_pEditor = m_pCheck;
        pCol->addWidget(m_pCheck);
    } else {
        pCol->addWidget(new QLabel(cPrompt, this));
        if (m_cType == QLatin1String("D")) {
            m_pDate = new QDateEdit(this);
            m_pDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
            m_pDate->setCalendarPopup(true);
            m_pDate->setDate(m_uValue.toDate().isValid() ? m_uValue.toDate() : QDate::currentDate());
            m_pEditor = m_pDate;
        } else {
            m_pEdit = new QLineEdit(this);
            if (m_cType == QLatin1String("N")) {
                m_pEdit->setAlignment(Qt::AlignRight);
                // Digits, the mask's thousands separators and up to nDec decimals.
                QString cRx = m_oPict.lEuropean ? QStringLiteral("^-?[0-9.]*") : QStringLiteral("^-?[0-9,]*");
                // With "@E 999,999.99" the pattern becomes "^-?[0-9.]*(,[0-9]{0,2})?$"; with nDec
                // 0 no decimal part is accepted at all.
                if (m_oPict.nDec > 0)
                    cRx += (m_oPict.lEuropean ? QStringLiteral("(,[0-9]{0,%1})?") : QStringLiteral("(\\.[0-9]{0,%1})?"))
                               .arg(m_oPict.nDec);
                cRx += QLatin1Char('$');
                m_pEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(cRx), m_pEdit));
                m_pEdit->setText(m_oPict.format(TONUMBER(m_uValue)));
            } else {
                // A text keeps the length it came with.
                const QString cText = m_uValue.toString();
                // An empty text sets no limit, leaving the line edit's default maximum.
                if (!cText.isEmpty())
                    m_pEdit->setMaxLength(int(cText.size()));
                m_pEdit->setText(cText);
            }
            m_pEditor = m_pEdit;
        }
        pCol->addWidget(m_pEditor);
    }
    pCol->addStretch();

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    m_pBtnOk = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_pBtnCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_pBtnOk->setDefault(true);
    m_pBtnOk->setAutoDefault(true);
    pButtons->addWidget(m_pBtnOk);
    pButtons->addWidget(m_pBtnCancel);
    pMain->addLayout(pButtons);
    connect(m_pBtnOk, &QPushButton::clicked, this, &TFrmMsgInput::BtnOkClick);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Focus and a full selection let the first keystroke replace the starting value.
    m_pEditor->setFocus();
    if (m_pEdit)
        m_pEdit->selectAll();
}

QVariant TFrmMsgInput::value() const
{
    if (m_pCheck)
        return m_pCheck->isChecked();
    if (m_pDate)
        return m_pDate->date();
    if (m_cType == QLatin1String("N")) {
        double n = 0.0;
        m_oPict.read(m_pEdit->text(), n);
        const bool lInteger = m_uValue.typeId() == QMetaType::Int || m_uValue.typeId() == QMetaType::LongLong;
        // An integer value with an integer mask stays an int, rounded to the nearest. Otherwise
        // the number goes through CNUM with nDec decimals, so the double carries no more decimals
        // than the mask shows.
        if (lInteger && m_oPict.nDec == 0)
            return int(std::llround(n));
        return CNUM(n, 30, m_oPict.nDec).toDouble();
    }
    return m_pEdit ? QVariant(m_pEdit->text()) : m_uValue;
}

void TFrmMsgInput::BtnOkClick()
{
    if (m_cType == QLatin1String("L")) {
        accept();
        return;
    }
    const QVariant v = value();
    QString cMsg;
    // Both comparisons are strict, so a value equal to a limit passes; the minimum is checked
    // first and only one message is shown.
    if (m_uMin.isValid() && below(v, m_uMin, m_cType))
        cMsg = QStringLiteral("El límite inferior es ") + VALUETOTEXT(m_uMin);
    else if (m_uMax.isValid() && below(m_uMax, v, m_cType))
        cMsg = QStringLiteral("El límite superior es ") + VALUETOTEXT(m_uMax);
    if (cMsg.isEmpty()) {
        accept();
        return;
    }
    VLMMSGINFO(cMsg, QStringLiteral("Valor incorrecto"));
    // The dialog stays open with the editor refocused and its text selected for another try.
    m_pEditor->setFocus();
    if (m_pEdit)
        m_pEdit->selectAll();
    else if (m_pDate)
        m_pDate->selectAll();
}

bool MSGINPUT(const QString& cPrompt, const QString& cTitle, QVariant& uValue, const QString& cImage,
              const QString& cPicture)
{
    // The type is checked on the value itself, not on a {value, minimum, maximum} list around it.
    const QVariant uInner = uValue.typeId() == QMetaType::QVariantList ? uValue.toList().value(0) : uValue;
    if (!TFrmMsgInput::canEdit(uInner)) {
        VLMMSGINFO(QStringLiteral("No se puede editar un valor de tipo ") + VALTYPE(uInner));
        return false;
    }
    // An empty prompt or title gets a default text; the dialog is parented to whichever window is
    // active.
    TFrmMsgInput oDlg(cPrompt.isEmpty() ? QStringLiteral("Introduzca un valor") : cPrompt,
                      cTitle.isEmpty() ? QStringLiteral("¡ATENCIÓN!") : cTitle, uValue, cImage, cPicture,
                      QApplication::activeWindow());
    if (oDlg.exec() != QDialog::Accepted)
        return false;
    // uValue is replaced by the bare edited value, so a list passed in comes back without its
    // limits.
    uValue = oDlg.value();
    return true;
}
