/*
 * Edits one user record through TFormInput. The name and the three option check boxes are bound to
 * their fields, while the code is only shown and the password is a plain editor. PreAppend and
 * PreEdit prepare the editors for a new or an existing row. BtnOkClick checks the entry against
 * the current users with UsuariosReglas before closing with 1, and PreSave writes the password
 * into the record only when one was typed.
 */
#include "shell/TFrmUsuarios.h"

#include "components/TVlmControls.h"
#include "shell/BotonesDialogo.h"
#include "components/VlmIconos.h"
#include "platform/ui/VlmMsg.h"
#include "services/TClaveUsuario.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "services/TUsuariosReglas.h"
#include "shell/TFormDataset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFrmUsuarios::TFrmUsuarios(QWidget* oParent, std::shared_ptr<TFormDataset> oDataset)
    : TFormInput(oParent, std::move(oDataset))
{
    nHelpId = HelpId;
    setWindowTitle(QStringLiteral("Usuarios"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(12, 12, 12, 12);
    auto* g = new QGridLayout;
    oEdCodigo = new TVlmEdit(this);  // given by the database, never typed
    oEdCodigo->setObjectName(QStringLiteral("EdCodigo"));
    oEdCodigo->setEnabled(false);
    oEdCodigo->setFixedWidth(80);
    auto* oNombre = new TVlmDbEdit(this);
    oNombre->cDataField = QStringLiteral("NOMBRE");
    oNombre->setObjectName(QStringLiteral("NOMBRE"));
    oNombre->setMaxLength(20);
    oEdNombre = oNombre;
    oEdClave = new TVlmEdit(this);
    oEdClave->setObjectName(QStringLiteral("EdClave"));
    oEdClave->setMaxLength(20);
    oEdClave->setEchoMode(QLineEdit::Password);
    const QStringList aEtiquetas = {QStringLiteral("Código:"), QStringLiteral("Nombre:"), QStringLiteral("Clave:")};
    const QList<QWidget*> aEdits = {oEdCodigo, oEdNombre, oEdClave};
    // The code field keeps left alignment so its fixed width is not stretched across the column.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(aEtiquetas.at(i), this);
        l->setBuddy(aEdits.at(i));
        g->addWidget(l, i, 0);
        g->addWidget(aEdits.at(i), i, 1, i == 0 ? Qt::AlignLeft : Qt::Alignment());
    }
    g->setColumnStretch(1, 1);
    oMain->addLayout(g);

    auto* oGrp = new TVlmGroupBox(this);
    oGrp->setTitle(QStringLiteral("Opciones"));
    auto* v = new QVBoxLayout(oGrp);
    // Each check box is bound by cDataField to the field that is also its object name.
    auto check = [&](const QString& cCampo, const QString& cTexto) {
        auto* c = new TVlmDbCheckBox(cTexto, oGrp);
        c->cDataField = cCampo;
        c->setObjectName(cCampo);
        v->addWidget(c);
        return c;
    };
    oChkAdmin = check(QStringLiteral("ESADMIN"), QStringLiteral("Es administrador"));
    oChkSoloLectura = check(QStringLiteral("SOLOLECTURA"), QStringLiteral("Acceso de sólo lectura"));
    oChkExportacion = check(QStringLiteral("EXPORTACION"), QStringLiteral("Denegar envío y exportación de datos"));
    oMain->addWidget(oGrp);

    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Aceptar"), QStringLiteral("Cancelar"),
                                             [this] { BtnOkClick(); });
    oBtnOk = b.oOk;
    oMain->addLayout(b.oFila);
    setMinimumWidth(380);
}

bool TFrmUsuarios::PreAppend()
{
    oEdCodigo->clear();
    oEdClave->clear();
    // A new row starts with an empty code and password and the administrator box ticked.
    oChkAdmin->setChecked(true);
    // An empty user table means this is the first user: the name defaults to the system user name
    // cut to the 20-character limit, and the three rights boxes are locked as set.
    if (oRS && oRS->rowCount() == 0) {
        // The first user is an administrator with full rights.
        oEdNombre->setText(TContaServicios::OsUserName().left(20));
        oChkSoloLectura->setChecked(false);
        oChkExportacion->setChecked(false);
        for (QCheckBox* c : {oChkAdmin, oChkSoloLectura, oChkExportacion})
            c->setEnabled(false);
    }
    return true;
}

bool TFrmUsuarios::PreEdit()
{
    oEdCodigo->setText(oRS ? oRS->FieldGet(QStringLiteral("CODIGO")).toString() : QString());
    // The password editor starts empty; PreSave leaves the stored key untouched unless something
    // is typed.
    oEdClave->clear();
    return true;
}

void TFrmUsuarios::BtnOkClick()
{
    // The current users feed the rules; if reading them fails the list stays empty.
    QList<TUsuarioFila> aActuales;
    if (OSRV && OSRV->GetDSEmpresa()) {
        try {
            aActuales = UsuariosReglas::Lee(*OSRV->GetDSEmpresa());
        } catch (...) {
            // The save itself reports the database's failure.
        }
    }
    TUsuarioFila o;
    // A new row carries code 0, an existing one the code shown in the form.
    o.nCodigo = lAppend ? 0 : oEdCodigo->text().toLongLong();
    o.cNombre = oEdNombre->text();
    o.lAdmin = oChkAdmin->isChecked();
    o.lSoloLectura = oChkSoloLectura->isChecked();
    o.lNoExport = oChkExportacion->isChecked();
    const QString cError = UsuariosReglas::cErrorGuardar(aActuales, o, lAppend, oEdClave->text());
    if (!cError.isEmpty()) {
        VLMMSGALERT(cError);
        // The missing-password error focuses the password; other errors on a new user focus the
        // name, except the missing-administrator one.
        if (cError == UsuariosReglas::kSinClave)
            oEdClave->setFocus();
        else if (lAppend && cError != UsuariosReglas::kSinAdmin)
            oEdNombre->setFocus();
        return;
    }
    // The form closes with 1 only when cErrorGuardar returns no error.
    done(1);
}

bool TFrmUsuarios::PreSave(bool)
{
    // The flag argument is ignored; a typed password is stored as the result of
    // ClaveUsuario::Cifra.
    if (!oEdClave->text().isEmpty())
        oRS->FieldPut(QStringLiteral("CLAVE"), ClaveUsuario::Cifra(oEdClave->text()));
    return true;
}
