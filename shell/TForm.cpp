/*
 * Places a dialog over its parent's window the first time it is shown after Show or ShowModal, and
 * sends both the title-bar help icon and F1 to the main window's help for nHelpId. Show stores a
 * one-shot centring choice that overrides lCentered for that showing only. Show and ShowModal
 * clear m_lPlaced so that showEvent positions the form once per call. TFormPrint adds a
 * page-number edit that is set to 1 the first time the dialog is shown.
 */
#include "shell/TForm.h"
#include "shell/TFrmMainLink.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QWhatsThis>

TForm::TForm(QWidget* oParent) : QDialog(oParent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

// Example: a parent at (100,100) of 800x600 and a 400x300 form centred give (300,250). A form
// larger than its parent has its offset clamped to 0, so it lands on the parent's top-left corner.
QPoint TForm::Placement(const QRect& rParent, const QSize& oSize, bool lCenter)
{
    if (lCenter)
        return {rParent.left() + qMax(0, (rParent.width() - oSize.width()) / 2),
                rParent.top() + qMax(0, (rParent.height() - oSize.height()) / 2)};
    return {rParent.left() + 50, rParent.top() + 50};
}

void TForm::Show(std::optional<bool> lCenter)
{
    m_lCenterOnce = lCenter;
    m_lPlaced = false;
    show();
}

int TForm::ShowModal()
{
    m_lPlaced = false;
    return exec();
}

void TForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Drop-down forms keep the framework's position. m_lPlaced stops later show events, such as
    // re-showing a hidden form without Show, from moving it again.
    if (m_lPlaced || lDropDown)
        return;
    m_lPlaced = true;
    // Placement is relative to the parent's top-level window, and only when that window is visible
    // and is not this form.
    QWidget* oParent = parentWidget() ? parentWidget()->window() : nullptr;
    if (oParent && oParent != this && oParent->isVisible())
        move(Placement(oParent->frameGeometry(), frameGeometry().size(), m_lCenterOnce.value_or(lCentered)));
    // Cleared even when nothing was placed, so a later Show without an argument falls back to
    // lCentered.
    m_lCenterOnce.reset();
}

void TForm::Ayuda()
{
    if (FrmMain())
        FrmMain()->ShowHelp(nHelpId);
}

bool TForm::event(QEvent* e)
{
    // The title bar's help icon opens the program's help, not "What's this".
    if (e->type() == QEvent::EnterWhatsThisMode) {
        // Leaving the mode first keeps the cursor out of "What's this" mode. Returning true
        // consumes the event.
        QWhatsThis::leaveWhatsThisMode();
        Ayuda();
        return true;
    }
    return QDialog::event(e);
}

void TForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Ayuda();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- TFormPrint

TFormPrint::TFormPrint(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
}

int TFormPrint::NumPagina() const
{
    // Works with either kind of edit. A line edit holding non-numeric text gives 0 through toInt.
    if (auto* p = qobject_cast<QSpinBox*>(oEdNumPag))
        return p->value();
    if (auto* p = qobject_cast<QLineEdit*>(oEdNumPag))
        return p->text().toInt();
    return 0;
}

void TFormPrint::SetUltimaPagina(int nPage)
{
    if (FrmMain())
        FrmMain()->SetPrnPage(nPage);
}

void TFormPrint::showEvent(QShowEvent* e)
{
    // Only the first showing sets the number, so a page the user typed survives the dialog being
    // shown again.
    if (!lOpened) {
        lOpened = true;
        // Every listing numbers its own pages from 1; the user may type
        // another first page (a book that continues an earlier one).
        const int nNext = 1;
        if (auto* p = qobject_cast<QSpinBox*>(oEdNumPag))
            p->setValue(nNext);
        else if (auto* p = qobject_cast<QLineEdit*>(oEdNumPag))
            p->setText(QString::number(nNext));
    }
    // The base placement runs after the number is set.
    TForm::showEvent(e);
}
