/*
 * Builds the dialog that asks for the day a line was collected or paid. Inside the date edit, an
 * empty day is its minimum date shown as a blank. SetPago and dPago translate between that blank
 * and an invalid QDate, and Pide runs the dialog modally and hands back the day only on a result
 * of 1.
 */
#include "journal/dialogs/TFrmCobPagDirecto.h"

#include "components/TVlmControls.h"
#include "shell/BotonesDialogo.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace {
// The empty day: the edit's lowest date, shown blank.
const QDate kVacia(1900, 1, 1);
}

TFrmCobPagDirecto::TFrmCobPagDirecto(QWidget* oParent, const QString& cSufijo) : TForm(oParent)
{
    lCentered = true;
    setWindowTitle(QStringLiteral("Cambiar estado conciliado") + cSufijo);
    setObjectName(QStringLiteral("TFrmCobPagDirecto"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    auto* lbl = new TVlmLabel(QStringLiteral("Fecha de pago o cobro:"), this);
    oDatPago = new TVlmDateEdit(this);
    oDatPago->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    oDatPago->setCalendarPopup(true);
    // The minimum date together with the special value text displays the lowest date as a blank,
    // so starting on it shows an empty day.
    oDatPago->setMinimumDate(kVacia);
    oDatPago->setSpecialValueText(QStringLiteral(" "));
    oDatPago->setDate(kVacia);
    oDatPago->setMinimumWidth(130);
    lbl->setBuddy(oDatPago);
    g->addWidget(lbl, 0, 0);
    g->addWidget(oDatPago, 0, 1, Qt::AlignLeft);
    v->addLayout(g);
    auto* oNota = new TVlmLabelEx(
        QStringLiteral("<b>Esta opción marca el apunte como cobrado o pagado sin ninguna de las gestiones de Cartera: "
                       "sólo se necesita el día del cobro o del pago.</b><br>Una fecha vacía anula el cobro o el pago y "
                       "deja el apunte como no conciliado. No se genera ningún asiento."),
        this);
    oNota->setWordWrap(true);
    oNota->setMinimumWidth(380);
    oNota->setContentsMargins(8, 6, 8, 6);
    v->addWidget(oNota);
    oChkAnul = new TVlmCheckBox(QStringLiteral("Anular la operación de pago o cobro"), this);
    v->addWidget(oChkAnul);
    // Ticking the check blanks the day and locks the edit; unticking it proposes today and unlocks
    // the edit.
    connect(oChkAnul, &QCheckBox::toggled, this, [this](bool l) {
        SetPago(l ? QDate() : QDate::currentDate());
        oDatPago->setEnabled(!l);
    });
    const TBotonesDialogo b = BotonesDialogo(this);
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
}

QDate TFrmCobPagDirecto::dPago() const
{
    const QDate d = oDatPago->date();
    // Any date at or below the blank day reads as invalid, so callers never receive the
    // placeholder itself.
    return d <= kVacia ? QDate() : d;
}

void TFrmCobPagDirecto::SetPago(const QDate& d)
{
    // An invalid date is stored as the blank day.
    oDatPago->setDate(d.isValid() ? d : kVacia);
}

bool TFrmCobPagDirecto::Pide(QWidget* oParent, const QString& cSufijo, const QDate& dInicial, QDate& dPago)
{
    TFrmCobPagDirecto o(oParent, cSufijo);
    o.SetPago(dInicial);
    // Only a result of 1 counts as accepted; otherwise dPago is left untouched.
    if (o.ShowModal() != 1)
        return false;
    dPago = o.dPago();
    return true;
}
