#pragma once
// "Cambiar estado conciliado": the day a line was collected or paid, with
// nothing of the portfolio's work; an empty day (or the cancel check) takes
// the mark away. Callers read the day after the dialog returns 1 and mark
// the chosen lines through the services object.

#include "shell/TForm.h"

#include <QDate>

class TVlmCheckBox;
class TVlmDateEdit;
class QPushButton;

class TFrmCobPagDirecto : public TForm {
    Q_OBJECT
public:
    // cSufijo extends the caption (" al diario completo").
    explicit TFrmCobPagDirecto(QWidget* oParent = nullptr, const QString& cSufijo = QString());

    TVlmDateEdit* oDatPago = nullptr;
    TVlmCheckBox* oChkAnul = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;

    // The day shown; invalid when empty.
    QDate dPago() const;
    void SetPago(const QDate& d);

    // Asks the day: true when accepted, with the day (invalid: not
    // reconciled) in dPago.
    static bool Pide(QWidget* oParent, const QString& cSufijo, const QDate& dInicial, QDate& dPago);
};
