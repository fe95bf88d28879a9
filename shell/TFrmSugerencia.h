#pragma once
// The suggestion form "Envío de sugerencia": e-mail, contact person and the
// text, sent to the publisher's endpoint with every value bound.

#include "shell/TForm.h"

#include <QDate>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The statement sent; no value of the user is ever part of its text.
extern const QString kSqlSugerencia;

class TFrmSugerencia : public TForm {
    Q_OBJECT
public:
    explicit TFrmSugerencia(QWidget* oParent = nullptr);

    QLineEdit* oEdEmail = nullptr;
    QLineEdit* oEdContacto = nullptr;
    QPlainTextEdit* oMemo = nullptr;
    QPushButton* oBtnEnviar = nullptr;
    QPushButton* oBtnCancel = nullptr;
    // The program settings file of the endpoint (empty: the program's).
    QString cIniFile;

    // What sending ends in; the form stays open on every result but Enviada.
    enum Resultado { FaltaEmail, FaltaContacto, FaltaTexto, SinConexion, Enviada };
    // Checks and sends a suggestion dated dHoy; tells the user the outcome.
    static Resultado Envia(const QString& cEmail, const QString& cContacto, const QString& cTexto, const QDate& dHoy,
                           const QString& cIniFile = QString());
    void BtnEnviarClick();

    // Runs the form over the main window (the "Sugerencia" action).
    static void Ejecuta(QWidget* oMain);
};
