#pragma once
// The generic one-value dialog: a prompt and one editor chosen by the
// value's type (text, number with a display mask, date, logical), optional
// lower and upper limits, "&Aceptar" and "&Cancelar".

#include <QDialog>
#include <QVariant>

class QLineEdit;
class QDateEdit;
class QCheckBox;
class QPushButton;

// A numeric display mask such as "@E 999,999.99": integer and decimal
// positions, and whether the decimal separator is the comma ("E").
struct TNumPicture {
    int nInt = 15;
    int nDec = 0;
    bool lEuropean = false;
    static TNumPicture parse(const QString& cPicture);
    QString format(double nValue) const;
    // The number typed in the mask's separators; false when it is not one.
    bool read(const QString& cText, double& nValue) const;
};

class TFrmMsgInput : public QDialog {
    Q_OBJECT
public:
    // uValue is the value, or a list {value, minimum, maximum} (limits may be
    // left empty with an invalid QVariant).
    TFrmMsgInput(const QString& cPrompt, const QString& cTitle, const QVariant& uValue, const QString& cImage,
                 const QString& cPicture, QWidget* oParent = nullptr);

    // Whether the value's type has an editor ("C", "N", "D" or "L").
    static bool canEdit(const QVariant& uValue);
    // The edited value, of the same type as the one given.
    QVariant value() const;
    // The editor (QLineEdit, QDateEdit or QCheckBox) and the buttons.
    QWidget* editor() const { return m_pEditor; }
    QPushButton* btnOk() const { return m_pBtnOk; }
    QPushButton* btnCancel() const { return m_pBtnCancel; }

public slots:
    void BtnOkClick();

private:
    QVariant m_uValue;
    QVariant m_uMin;
    QVariant m_uMax;
    QString m_cType;
    TNumPicture m_oPict;
    QWidget* m_pEditor = nullptr;
    QLineEdit* m_pEdit = nullptr;
    QDateEdit* m_pDate = nullptr;
    QCheckBox* m_pCheck = nullptr;
    QPushButton* m_pBtnOk = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
};

// Shows the dialog over the active window. True when accepted; uValue then
// receives the edited value. A value of a type without an editor gets the
// message "No se puede editar un valor de tipo " and its type letter.
bool MSGINPUT(const QString& cPrompt, const QString& cTitle, QVariant& uValue, const QString& cImage = QString(),
              const QString& cPicture = QStringLiteral("@E 999,999.99"));
