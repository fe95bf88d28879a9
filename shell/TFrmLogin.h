#pragma once
// The login dialog "Acceso a Tabulon": the company's name, the user's name
// and password. Each "&Aceptar" is one attempt checked through the services
// object; four failed attempts end it. Failures also count per company file
// for the whole run (TLoginIntentos), so a new dialog does not start a fresh
// round of guesses: past the fourth, "&Aceptar" waits a growing pause.

#include "shell/TForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TFrmLogin : public TForm {
    Q_OBJECT
public:
    explicit TFrmLogin(QWidget* oParent = nullptr);

    qint64 nEmpCodigo = 0;
    int nIntento = 0;
    bool lOk = false;
    // The check of a name and password (the services object's CheckLogin).
    std::function<bool(const QString&, const QString&)> bCheckLogin;
    // The company file whose failures are counted.
    QString cFichero;

    QLabel* oLblEmpresa = nullptr;
    QLineEdit* oEdNombre = nullptr;
    QLineEdit* oEdClave = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;

    void SetEmpresa(const QString& cEmpresa);
    void SetNombre(const QString& cNombre);
    void BtnOkClick();

    // The dialog over oParent for one login; true when it succeeded.
    static bool Ejecuta(QWidget* oParent, const QString& cEmpresa, const QString& cNombre, const QString& cFichero,
                        const std::function<bool(const QString&, const QString&)>& bCheckLogin);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void aplicaEspera();
    QTimer* m_oEspera = nullptr;
};
