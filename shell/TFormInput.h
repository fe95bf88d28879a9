#pragma once
// Base of every record dialog: adds or edits one row of a dataset and
// saves it in its own transaction. Data-bound controls (the themed
// controls with a data field) are filled from the row and written back.

#include "shell/TForm.h"
#include <QPointer>
#include <memory>

class QAbstractButton;
class TFormDataset;

class TFormInput : public TForm {
    Q_OBJECT
public:
    // New: the dialog over oParent editing oDataset.
    TFormInput(QWidget* oParent, std::shared_ptr<TFormDataset> oDataset);

    std::shared_ptr<TFormDataset> oRS;    // the dataset edited
    QPointer<QWidget> oFolderPage;        // the page that opened the dialog
    QPointer<QAbstractButton> oBtnOk;     // the accept button, when the dialog has one
    bool lFirstDCDisabledOnEdit = true;   // editing disables the first data-bound control (the key)
    bool lAppend = false;
    bool lModal = true;
    bool lOwnTransaction = true;
    bool lCheckSoloLectura = true;
    // PreSave runs inside the record's transaction, so that what it writes
    // (accounts the record needs) is undone with the record when either fails.
    bool lPreSaveInTransaction = false;

    // True when the row was saved (modal); non-modal dialogs return false
    // at once and save or cancel when they close.
    bool Append(bool lModal = true);
    bool Edit(bool lModal = true);
    bool Save();
    // Binds the data-bound controls (containers searched recursively) to oRS
    // and shows the row's values in them.
    void AsignaDataset();
    // Disables the first data-bound control in creation order.
    void SetFirstDCDisabled();
    // The data-bound controls in creation order.
    QList<QWidget*> DataControls() const;

    // Hooks a dialog may supply.
    virtual bool PreAppend() { return true; }
    virtual bool PreEdit() { return true; }
    virtual bool PreSave(bool lAppend) { return true; }
    virtual void PostEdit() {}
    virtual void InitDCValues() {}

protected:
    void closeEvent(QCloseEvent* e) override;
    // Copies the controls' values into the row buffer.
    void RecogeValores();
    // Asked before a modeless dialog closes; false keeps it open.
    std::function<bool(TFormInput*)> OnClose;

private:
    bool ejecuta();
    QString m_cCaption;
};

// The value a data-bound control shows, and putting one into it.
QVariant DataControlValue(const QWidget* oControl);
void SetDataControlValue(QWidget* oControl, const QVariant& uValue);
QString DataControlField(const QWidget* oControl);
