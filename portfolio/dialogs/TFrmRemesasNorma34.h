#pragma once
// Asks for the Norma 34 file of a transfer remittance: the execution date,
// whether the bank charges each transfer apart, and the file, typed or
// chosen, proposed in the data folder. "&Aceptar" (result 1) stays disabled
// while there is no file name; the caller reads oEdiFile (then a full
// path), oDatFecha and oChkDetalle afterwards.

#include "shell/TForm.h"
#include <functional>

class TVlmEdit;
class TVlmDateEdit;
class TVlmCheckBox;
class TVlmButton;
class TVlmGroupBox;
class TVlmLabel;

class TFrmRemesasNorma34 : public TForm {
    Q_OBJECT
public:
    explicit TFrmRemesasNorma34(QWidget* oParent = nullptr);

    qint64 nRemesa = 0;  // set by the caller before showing

    TVlmGroupBox* oGrpDetalle = nullptr;
    TVlmLabel* oLblFecha = nullptr;
    TVlmDateEdit* oDatFecha = nullptr;
    TVlmCheckBox* oChkDetalle = nullptr;
    TVlmGroupBox* oGrpFichero = nullptr;
    TVlmEdit* oEdiFile = nullptr;
    TVlmButton* oBtnFile = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnCancel = nullptr;

    // The save-file dialog (title, initial path, filter) -> chosen path or
    // empty; replaced by tests.
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> bPideFichero;

    // The name proposed for the remittance: "Remesa " + number + ".txt".
    QString NombrePropuesto() const;
    // The folder proposed: the data folder.
    static QString Carpeta();
    // The file typed or chosen as a full path (a bare name goes to Carpeta()).
    QString Fichero() const;
    void BtnFileClick();

protected:
    void showEvent(QShowEvent* e) override;
};
