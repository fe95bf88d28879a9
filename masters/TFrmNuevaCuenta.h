#pragma once
// "Nueva cuenta contable": a new account from the account picker. The code
// is checked when the user leaves it (expanded, not in use, under an
// existing grouping account); the type button proposes the next free code
// of a third-party group with its nature. Accepting stores the account in
// its own transaction.

#include "shell/TForm.h"

class QMenu;
class TVlmButton;
class TVlmComponent;
class TVlmEdit;
class TVlmGroupBox;
class TVlmLabel;
class TVlmRadio;

class TFrmNuevaCuenta : public TForm {
    Q_OBJECT
public:
    explicit TFrmNuevaCuenta(QWidget* oParent = nullptr);

    TVlmLabel* oLabel1 = nullptr;
    TVlmEdit* oEdCodigo = nullptr;
    TVlmButton* oBtnTipo = nullptr;
    QMenu* oPopupMenu1 = nullptr;
    TVlmLabel* oLabel2 = nullptr;
    TVlmEdit* oEdNombre = nullptr;
    TVlmGroupBox* oGroupBox1 = nullptr;
    TVlmRadio* oRadDebe = nullptr;   // the "Tipo" choice: "Debe" / "Haber"
    TVlmRadio* oRadHaber = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnCancel = nullptr;
    TVlmComponent* oVlmComponent1 = nullptr;

    QString cCodigo() const;
    QString cNombre() const;
    QString cTipo() const;  // "D" or "H"

    // Checks the code on leaving it; false keeps the focus there.
    bool EdCodigoExit();
    void BtnOkClick();
    void NuevoCliente();
    void NuevoProveedor();
    void NuevoDeudor();
    void NuevoAcreedor();
    void NuevoTrabajador();
    void NuevoSocio();

private:
    void propone(const QString& cCodigo, bool lDebe);
    bool m_lComprobando = false;
    QString m_cComprobado;  // the code last checked, so leaving twice warns once
};
