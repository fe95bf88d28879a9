#pragma once
// The themed message box behind VLMMSGBOX and its wrappers, the non-modal
// box, and the installation of the box as the program's message presenter.

#include <QDialog>
#include <QList>
#include <QPixmap>
#include "platform/ui/VlmMsg.h"

class TVlmButton;
class TVlmEdit;
class TVlmLabelEx;
class TVlmBevel;
class QLabel;

// --- layout rules, as plain functions -----------------------------------------

constexpr int VLM_MSG_HEIGHT = 120;   // client height before growing
constexpr int VLM_MSG_BAR = 40;       // button bar
constexpr int VLM_MSG_BUTTON = 100;   // button width
constexpr int VLM_MSG_PICTURE = 60;   // picture column
constexpr int VLM_MSG_EDIT = 32;      // input edit
constexpr int VLM_MSG_MAXGROW = 500;

// Client width for a text this many pixels wide: 500 above 350, else 400.
int vlmMsgBoxWidth(int nTextWidth);

struct TVlmMsgTextFit {
    int nTopMargin;  // the label's top margin
    int nGrow;       // pixels the window grows by
};
// Where the text goes in nSpace pixels of height (the client height less the
// bar and the edit): centred when it fits in nSpace - 4, else from 8 pixels
// down with the window grown by what is missing (at most 500). The
// non-modal box grows by the whole text height plus 8.
TVlmMsgTextFit vlmMsgTextFit(int nSpace, int nTextHeight, bool lNoModal = false);

// Width of a text in a font: its widest line.
int vlmTextWidth(const QFont& oFont, const QString& cText);
// Height of a text wrapped at nWidth pixels.
int vlmTextHeight(const QFont& oFont, const QString& cText, int nWidth);

// The box pictures by name ("information", "warning", "forbidden", "help",
// letter case ignored); a null pixmap for any other name.
QPixmap vlmMsgIcon(const QString& cName, int nSize = 48);

// --- the box --------------------------------------------------------------------

class TVlmMsgBox : public QDialog {
    Q_OBJECT
public:
    // A modal box for a request (Input kinds get the edit).
    explicit TVlmMsgBox(const TVlmMsgRequest& oReq, QWidget* oParent = nullptr);
    // A non-modal box: no buttons, tool or splash border.
    TVlmMsgBox(const QString& cText, const QString& cTitle, const QString& cImage, QWidget* oParent);

    QList<TVlmButton*> buttons() const { return m_aButtons; }
    // The button Enter presses when no other button has the focus.
    TVlmButton* defaultButton() const;
    TVlmButton* cancelButton() const { return m_pCancel; }
    TVlmEdit* edit() const { return m_pEdit; }
    TVlmLabelEx* label() const { return m_pLabel; }
    QLabel* picture() const { return m_pPicture; }
    TVlmBevel* bar() const { return m_pBar; }
    int nGrow() const { return m_nGrow; }
    QString value() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void build(const QString& cText, const QString& cTitle, const QString& cImage, int nWidth, bool lBar,
               bool lEdit, bool lNoModal);
    QList<TVlmButton*> m_aButtons;
    TVlmButton* m_pCancel = nullptr;
    TVlmButton* m_pDefault = nullptr;
    TVlmButton* m_pFocus = nullptr;
    TVlmEdit* m_pEdit = nullptr;
    TVlmLabelEx* m_pLabel = nullptr;
    QLabel* m_pPicture = nullptr;
    TVlmBevel* m_pBar = nullptr;
    int m_nGrow = 0;
};

// Shows the themed box for every message of the program.
class TVlmMsgBoxPresenter : public IVlmMsgPresenter {
public:
    int present(TVlmMsgRequest& oReq) override;
};

// Installs the themed box as the message presenter (at start-up).
void vlmInstallMsgBoxPresenter();

// A box that stays up while work goes on; shown at once, or after nDelay
// milliseconds. The caller closes it (close() also releases it).
QWidget* VLMMSGNOMODAL(const QString& cText = QStringLiteral("No caption"), const QString& cTitle = QString(),
                       const QString& cImage = QStringLiteral("information"), QWidget* oParent = nullptr,
                       int nDelay = 0);
