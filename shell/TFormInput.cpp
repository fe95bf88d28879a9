#include "shell/TFormInput.h"

#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/TMyDataSource.h"
#include "shell/TFormDataset.h"
#include "shell/TFrmMainLink.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDoubleSpinBox>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString DataControlField(const QWidget* oControl)
{
    const auto* p = dynamic_cast<const TVlmDataAware*>(oControl);
    return p ? p->cDataField : QString();
}

QVariant DataControlValue(const QWidget* w)
{
    if (auto* p = qobject_cast<const QLineEdit*>(w))
        return p->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* p = qobject_cast<const QDateEdit*>(w))
        return p->date();
    if (auto* p = qobject_cast<const QComboBox*>(w))
        return p->currentData().isValid() ? p->currentData() : QVariant(p->currentText());
    if (auto* p = qobject_cast<const QAbstractButton*>(w))
        return p->isChecked();
    if (auto* p = qobject_cast<const QSpinBox*>(w))
        return p->value();
    if (auto* p = qobject_cast<const QDoubleSpinBox*>(w))
        return p->value();
    if (auto* p = dynamic_cast<const TVlmRadioMenu*>(w))
        return p->Value();
    if (auto* p = qobject_cast<const QLabel*>(w))
        return p->text();
    if (auto* p = qobject_cast<const QListWidget*>(w))
        return p->currentItem() ? p->currentItem()->text() : QString();
    return QVariant();
}

void SetDataControlValue(QWidget* w, const QVariant& u)
{
    if (auto* p = qobject_cast<QLineEdit*>(w))
        p->setText(u.toString());
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(u.toString());
    else if (auto* p = qobject_cast<QDateEdit*>(w))
        p->setDate(u.typeId() == QMetaType::QDate ? u.toDate()
                                                  : QDate::fromString(u.toString().left(10), QStringLiteral("yyyy-MM-dd")));
    else if (auto* p = qobject_cast<QComboBox*>(w)) {
        int n = p->findData(u);
        // A number kept as text ("5") still finds the entry bound to 5.
        for (int i = 0; n < 0 && !u.isNull() && i < p->count(); ++i)
            if (p->itemData(i).isValid() && p->itemData(i).toString() == u.toString())
                n = i;
        if (n < 0)
            n = p->findText(u.toString());
        p->setCurrentIndex(n);
    } else if (auto* p = qobject_cast<QAbstractButton*>(w))
        p->setChecked(u.toBool() || u.toString() == QStringLiteral("1"));
    else if (auto* p = qobject_cast<QSpinBox*>(w))
        p->setValue(u.toInt());
    else if (auto* p = qobject_cast<QDoubleSpinBox*>(w))
        p->setValue(u.toDouble());
    else if (auto* p = dynamic_cast<TVlmRadioMenu*>(w))
        p->setValue(u.toInt());
    else if (auto* p = qobject_cast<QLabel*>(w))
        p->setText(u.toString());
}

TFormInput::TFormInput(QWidget* oParent, std::shared_ptr<TFormDataset> oDataset) : TForm(oParent), oRS(std::move(oDataset))
{
    lCentered = true;
    setAttribute(Qt::WA_DeleteOnClose, false);  // hidden, not destroyed, when closed
    // A dialog opened from a page (not from a window) remembers the page.
    if (oParent && !oParent->isWindow())
        oFolderPage = oParent;
}

QList<QWidget*> TFormInput::DataControls() const
{
    QList<QWidget*> a;
    for (QWidget* w : findChildren<QWidget*>())
        if (!DataControlField(w).isEmpty())
            a << w;
    return a;
}

void TFormInput::AsignaDataset()
{
    if (!oRS)
        return;
    for (QWidget* w : DataControls())
        SetDataControlValue(w, oRS->FieldGet(DataControlField(w)));
}

void TFormInput::RecogeValores()
{
    if (!oRS)
        return;
    for (QWidget* w : DataControls()) {
        const QVariant u = DataControlValue(w);
        if (u != oRS->FieldGet(DataControlField(w)))
            oRS->FieldPut(DataControlField(w), u);
    }
}

void TFormInput::SetFirstDCDisabled()
{
    const QList<QWidget*> a = DataControls();
    if (!a.isEmpty())
        a.first()->setEnabled(false);
}

bool TFormInput::Append(bool lModalArg)
{
    lModal = lModalArg;
    if (lCheckSoloLectura && SOLOLECTURA())
        return false;
    if (!oRS)
        return false;
    oRS->Append();
    if (m_cCaption.isEmpty())
        m_cCaption = windowTitle();
    setWindowTitle(QStringLiteral("Altas de ") + m_cCaption);
    lAppend = true;
    AsignaDataset();
    InitDCValues();
    if (!PreAppend()) {
        oRS->Cancel();
        return false;
    }
    return ejecuta();
}

bool TFormInput::Edit(bool lModalArg)
{
    if (!oRS || oRS->rowCount() == 0)
        return false;
    lModal = lModalArg;
    if (lCheckSoloLectura && oBtnOk)
        oBtnOk->setEnabled(!SOLOLECTURA(false));
    if (!oRS->Edit())
        return false;
    AsignaDataset();
    if (m_cCaption.isEmpty())
        m_cCaption = windowTitle();
    setWindowTitle(QStringLiteral("Edición de ") + m_cCaption);
    lAppend = false;
    if (!PreEdit()) {
        oRS->Cancel();
        return false;
    }
    if (lFirstDCDisabledOnEdit)
        SetFirstDCDisabled();
    return ejecuta();
}

bool TFormInput::ejecuta()
{
    if (!lModal) {
        Show();
        return false;
    }
    bool lOk = false;
    if (ShowModal() == 1)
        lOk = Save();
    else
        oRS->Cancel();
    hide();
    return lOk;
}

bool TFormInput::Save()
{
    RecogeValores();
    TMyDataSource* oDs = oRS->DataSource();
    const bool lTrans = lOwnTransaction && oDs && !oDs->inTransaction();
    const bool lPreDentro = lPreSaveInTransaction && lTrans;
    if (!lPreDentro && !PreSave(lAppend)) {
        oRS->Cancel();
        return false;
    }
    try {
        if (lTrans)
            oDs->Begin();
        if (lPreDentro && !PreSave(lAppend)) {
            // PreSave has told the user; what it wrote goes with the record.
            oDs->Rollback();
            oRS->Cancel();
            return false;
        }
        oRS->Update();
        if (lTrans)
            oDs->Commit();
    } catch (...) {
        // The write failed: the transaction is undone, the change dropped and
        // the database's own words shown.
        if (lTrans)
            oDs->Rollback();
        QString cMsg;
        if (oDs) {
            cMsg = oDs->errors().isEmpty() ? oDs->lastError() : oDs->errors().last().cMessage;
            oDs->ClearErrors();
        } else {
            cMsg = oRS->LastError();
        }
        VLMMSGSTOP(QStringLiteral("Error de grabación:") + kCrLf + kCrLf + cMsg);
        oRS->Cancel();
        return false;
    }
    PostEdit();
    return true;
}

void TFormInput::closeEvent(QCloseEvent* e)
{
    if (lModal) {
        TForm::closeEvent(e);
        return;
    }
    if (OnClose && !OnClose(this)) {
        e->ignore();
        return;
    }
    if (result() == 1)
        Save();
    else if (oRS)
        oRS->Cancel();
    TForm::closeEvent(e);
}
