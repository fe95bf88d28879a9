#pragma once
// The user dialog ("Altas de Usuarios" / "Edición de Usuarios"): name,
// password and the three rights. The stored password form is never shown:
// the password edit opens empty, and an empty one when editing keeps it.

#include "shell/TFormInput.h"

class QLineEdit;
class QCheckBox;

class TFrmUsuarios : public TFormInput {
    Q_OBJECT
public:
    TFrmUsuarios(QWidget* oParent, std::shared_ptr<TFormDataset> oDataset);

    static constexpr int HelpId = 104060;
    QLineEdit* oEdCodigo = nullptr;
    QLineEdit* oEdNombre = nullptr;
    QLineEdit* oEdClave = nullptr;
    QCheckBox* oChkAdmin = nullptr;
    QCheckBox* oChkSoloLectura = nullptr;
    QCheckBox* oChkExportacion = nullptr;

    bool PreAppend() override;
    bool PreEdit() override;
    bool PreSave(bool lAppend) override;
    void BtnOkClick();
};
