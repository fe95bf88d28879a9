#pragma once
// The program's form class, the base of every window, and the base of the
// print-option dialogs. A form shown over a visible form is placed over it:
// centred, or 50 pixels in from its corner.

#include <QDialog>
#include <optional>

class QAbstractSpinBox;
class QLineEdit;

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* oParent = nullptr);

    bool lCentered = false;  // placed centred over its parent
    bool lDropDown = false;  // drop-down controls keep the framework's placement
    int nHelpId = 0;         // topic of the help icon and F1

    // Shows the form (modeless), placed over its parent form when that one
    // is visible.
    void Show(std::optional<bool> lCenter = std::nullopt);
    // Where a form of oSize goes over a parent at rParent.
    static QPoint Placement(const QRect& rParent, const QSize& oSize, bool lCenter);
    // The modal run (exec); record dialogs end it with 1 (accepted) or 2.
    virtual int ShowModal();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Opens the help of nHelpId through the main window.
    void Ayuda();

private:
    bool m_lPlaced = false;
    std::optional<bool> m_lCenterOnce;
};

// Print-option dialogs: centred, with the help icon; their page-number
// edit proposes the page after the last one printed in this run, so the
// official books keep a continuous numbering.
class TFormPrint : public TForm {
    Q_OBJECT
public:
    explicit TFormPrint(QWidget* oParent = nullptr);
    // The dialog's page-number edit (a spin box or a line edit), when it has one.
    QWidget* oEdNumPag = nullptr;
    bool lOpened = false;
    // The page number shown (0 when there is no edit).
    int NumPagina() const;
    // Stores the last page a book listing printed, for the next dialog.
    static void SetUltimaPagina(int nPage);

protected:
    void showEvent(QShowEvent* e) override;
};
