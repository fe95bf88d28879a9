/*
 * Builds and drives the login dialog. Ejecuta sets the company file and the check function, fills
 * in the company and user names, runs the dialog modally and returns lOk. Each "&Aceptar" goes
 * through BtnOkClick, which counts the attempt in nIntento and reports success or failure for
 * cFichero to TLoginIntentos. aplicaEspera asks TLoginIntentos for the remaining wait and disables
 * "&Aceptar" for that long. A single-shot timer calls it again when the wait ends. The dialog ends
 * with done(1) on success and done(2) on cancel or after the last failed attempt.
 */
#include "shell/TFrmLogin.h"

#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/TUsuariosReglas.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Attempts allowed within one dialog; the failure that reaches this count closes the dialog.
constexpr int kMaxIntentos = 4;
}

TFrmLogin::TFrmLogin(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    setWindowTitle(QStringLiteral("Acceso a Tabulon"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(12, 12, 12, 12);

    auto* oGrpEmp = new TVlmGroupBox(this);
    oGrpEmp->setTitle(QStringLiteral("Empresa"));
    auto* vEmp = new QVBoxLayout(oGrpEmp);
    oLblEmpresa = new QLabel(oGrpEmp);
    oLblEmpresa->setObjectName(QStringLiteral("LblEmpresa"));
    oLblEmpresa->setWordWrap(true);
    QFont f = oLblEmpresa->font();
    f.setBold(true);
    f.setPointSizeF(12);
    oLblEmpresa->setFont(f);
    oLblEmpresa->setMinimumWidth(340);
    vEmp->addWidget(oLblEmpresa);
    oMain->addWidget(oGrpEmp);

    auto* oGrpCred = new TVlmGroupBox(this);
    oGrpCred->setTitle(QStringLiteral("Credenciales de acceso"));
    auto* g = new QGridLayout(oGrpCred);
    oEdNombre = new TVlmEdit(oGrpCred);
    oEdNombre->setObjectName(QStringLiteral("EdNombre"));
    oEdNombre->setMaxLength(20);
    oEdClave = new TVlmEdit(oGrpCred);
    oEdClave->setObjectName(QStringLiteral("EdClave"));
    oEdClave->setEchoMode(QLineEdit::Password);
    auto* l1 = new QLabel(QStringLiteral("Nombre:"), oGrpCred);
    auto* l2 = new QLabel(QStringLiteral("Contraseña:"), oGrpCred);
    l1->setBuddy(oEdNombre);
    l2->setBuddy(oEdClave);
    g->addWidget(l1, 0, 0);
    g->addWidget(oEdNombre, 0, 1);
    g->addWidget(l2, 1, 0);
    g->addWidget(oEdClave, 1, 1);
    g->setColumnStretch(1, 1);
    oMain->addWidget(oGrpCred);

    auto* oBotones = new QHBoxLayout;
    oBotones->addStretch(1);
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setObjectName(QStringLiteral("BtnOk"));
    oBtnOk->setDefault(true);
    oBtnCancel = new TVlmButton(QStringLiteral("Cancelar"), this);
    oBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    oBotones->addWidget(oBtnOk);
    oBotones->addWidget(oBtnCancel);
    oMain->addLayout(oBotones);
    connect(oBtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });

    // The timer only runs when aplicaEspera starts it, and that happens only while a wait remains.
    m_oEspera = new QTimer(this);
    m_oEspera->setSingleShot(true);
    connect(m_oEspera, &QTimer::timeout, this, [this] { aplicaEspera(); });
}

void TFrmLogin::SetEmpresa(const QString& cEmpresa)
{
    oLblEmpresa->setText(cEmpresa);
}

void TFrmLogin::SetNombre(const QString& cNombre)
{
    oEdNombre->setText(cNombre);
    oEdNombre->selectAll();
}

void TFrmLogin::aplicaEspera()
{
    // n is the remaining wait in milliseconds for this file: 0 enables "&Aceptar", while a
    // positive value disables it and re-checks when that time is up.
    const qint64 n = TLoginIntentos::Global().nEsperaMs(cFichero);
    oBtnOk->setEnabled(n == 0);
    if (n > 0)
        m_oEspera->start(int(n));
}

void TFrmLogin::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // The check runs on show, so a dialog opened during a pending wait starts with "&Aceptar"
    // disabled. Focus goes to the password because the name comes prefilled.
    aplicaEspera();
    oEdClave->setFocus();
}

void TFrmLogin::BtnOkClick()
{
    // A call made during a wait counts no attempt; it only refreshes the button and the timer.
    if (!oBtnOk->isEnabled() || TLoginIntentos::Global().nEsperaMs(cFichero) > 0) {
        aplicaEspera();
        return;
    }
    ++nIntento;
    // An empty bCheckLogin counts as a failed attempt, like a wrong password.
    if (bCheckLogin && bCheckLogin(oEdNombre->text(), oEdClave->text())) {
        TLoginIntentos::Global().Exito(cFichero);
        lOk = true;
        done(1);
        return;
    }
    TLoginIntentos::Global().Fallo(cFichero);
    // With kMaxIntentos at 4, failures 1 to 3 clear the password and allow another try; the fourth
    // failure ends the dialog with lOk false.
    if (nIntento < kMaxIntentos) {
        VLMMSGINFO(QStringLiteral("Usuario y/o clave incorrectos. Inténtelo de nuevo."));
        oEdClave->clear();
        oEdClave->setFocus();
        aplicaEspera();
        return;
    }
    VLMMSGSTOP(QStringLiteral("Usuario y/o clave incorrectos. Ha excedido el máximo número de intentos."));
    lOk = false;
    done(2);
}

bool TFrmLogin::Ejecuta(QWidget* oParent, const QString& cEmpresa, const QString& cNombre, const QString& cFichero,
                        const std::function<bool(const QString&, const QString&)>& bCheckLogin)
{
    TFrmLogin oFrm(oParent);
    oFrm.cFichero = cFichero;
    oFrm.bCheckLogin = bCheckLogin;
    oFrm.SetEmpresa(cEmpresa);
    oFrm.SetNombre(cNombre);
    oFrm.ShowModal();
    return oFrm.lOk;
}
