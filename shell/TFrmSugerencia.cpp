/*
 * Collects an e-mail, a contact person and a suggestion. Envia checks the three in order and, when
 * all are filled, runs one parameterized INSERT through a TPublicador configured from a settings
 * file. BtnEnviarClick maps Envia's result to the field to refocus and closes the form only when
 * the suggestion was sent. Envia is static, so it runs without a form given the texts and the
 * date.
 */
#include "shell/TFrmSugerencia.h"

#include "components/TVlmControls.h"
#include "shell/BotonesDialogo.h"
#include "components/VlmIconos.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/Publisher.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Placeholders bind in column order: the fixed application name, the contact, the e-mail, the date
// and the text, matching the list built in Envia.
const QString kSqlSugerencia = QStringLiteral("   INSERT INTO\r\n"
                                              "   Sugerencias( Aplicacion, PersonaContacto, Email, Fecha, Sugerencia )\r\n"
                                              "   VALUES ( ?, ?, ?, ?, ? )\r\n");

TFrmSugerencia::TFrmSugerencia(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    setWindowTitle(QStringLiteral("Envío de sugerencia"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    oEdEmail = new TVlmEdit(this);
    oEdEmail->setObjectName(QStringLiteral("EdEmail"));
    oEdContacto = new TVlmEdit(this);
    oEdContacto->setObjectName(QStringLiteral("EdContacto"));
    auto* l1 = new QLabel(QStringLiteral("Email:"), this);
    auto* l2 = new QLabel(QStringLiteral("Persona de contacto:"), this);
    l1->setBuddy(oEdEmail);
    l2->setBuddy(oEdContacto);
    g->addWidget(l1, 0, 0);
    g->addWidget(oEdEmail, 0, 1);
    g->addWidget(l2, 1, 0);
    g->addWidget(oEdContacto, 1, 1);
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    auto* l3 = new QLabel(QStringLiteral("Sugerencia:"), this);
    v->addWidget(l3);
    oMemo = new TVlmMemo(this);
    oMemo->setObjectName(QStringLiteral("MemoSugerencia"));
    l3->setBuddy(oMemo);
    v->addWidget(oMemo, 1);
    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Enviar"), QStringLiteral("&Cancelar"),
                                             [this] { BtnEnviarClick(); });
    oBtnEnviar = b.oOk;
    oBtnEnviar->setObjectName(QStringLiteral("BtnEnviar"));
    oBtnEnviar->setIcon(vlmIcono(QStringLiteral("mail"), palette().color(QPalette::ButtonText), 16));
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
    resize(520, 380);
}

TFrmSugerencia::Resultado TFrmSugerencia::Envia(const QString& cEmail, const QString& cContacto, const QString& cTexto,
                                                const QDate& dHoy, const QString& cIniFile)
{
    // Checks run e-mail, contact, text, and the first one that is empty after trimming stops the
    // send with its own alert.
    if (cEmail.trimmed().isEmpty()) {
        VLMMSGALERT(QStringLiteral("Debe introducir una cuenta de correo electrónico"));
        return FaltaEmail;
    }
    if (cContacto.trimmed().isEmpty()) {
        VLMMSGALERT(QStringLiteral("Debe introducir una persona de contacto"));
        return FaltaContacto;
    }
    if (cTexto.trimmed().isEmpty()) {
        VLMMSGALERT(QStringLiteral("Debe introducir el texto de la sugerencia"));
        return FaltaTexto;
    }
    // The settings file is the one given, else the services object's, else "Tabulon.ini" beside
    // the executable.
    const QString cIni = !cIniFile.isEmpty() ? cIniFile
                         : OSRV             ? OSRV->cIniFile()
                                            : QCoreApplication::applicationDirPath() + QStringLiteral("/Tabulon.ini");
    TPublicador oPub(TPublicadorConfig::Lee(cIni));
    // The date goes as zero-padded year-month-day text.
    const auto n = oPub.Ejecuta(kSqlSugerencia, {QStringLiteral("TabulonLocal"), cContacto, cEmail,
                                                 dHoy.toString(QStringLiteral("yyyy-MM-dd")), cTexto});
    // Any result other than TPublicador::Ok is reported as a missing connection.
    if (n != TPublicador::Ok) {
        VLMMSGALERT(QStringLiteral("Se requiere conexión a Internet. Fue imposible enviar la sugerencia."));
        return SinConexion;
    }
    VLMMSGINFO(QStringLiteral("Sugerencia realizada correctamente. Muchas gracias por su colaboración."));
    return Enviada;
}

void TFrmSugerencia::BtnEnviarClick()
{
    const Resultado n = Envia(oEdEmail->text(), oEdContacto->text(), oMemo->toPlainText(), QDate::currentDate(), cIniFile);
    switch (n) {
    case FaltaEmail: oEdEmail->setFocus(); break;
    case FaltaContacto: oEdContacto->setFocus(); break;
    case FaltaTexto: oMemo->setFocus(); break;
    // A failed send leaves the form and its texts as they were, so the user can try again.
    case SinConexion: break;
    case Enviada: done(1); break;
    }
}

void TFrmSugerencia::Ejecuta(QWidget* oMain)
{
    // The form's result is not used, because Envia has already told the user the outcome.
    TFrmSugerencia oFrm(oMain);
    oFrm.ShowModal();
}
