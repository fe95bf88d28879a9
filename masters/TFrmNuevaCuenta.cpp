/*
 * Runs the small tool window that creates one account. The code edit is checked each time it loses
 * focus: it is normalised, tested by ReglasMaestros, and only a code that passes enables the
 * accept button. Typing again disables the button until the next check. The type menu fills the
 * code with the next free one of a third-party group and picks Debe or Haber for it. Accepting
 * calls the service's NuevaCuenta and closes with 1 only if that succeeds.
 */
#include "masters/TFrmNuevaCuenta.h"
#include "masters/core/ReglasMaestros.h"
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "platform/ui/VlmMsg.h"
#include "services/Cuentas.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QRegularExpressionValidator>

TFrmNuevaCuenta::TFrmNuevaCuenta(QWidget* oParent) : TForm(oParent)
{
    setWindowTitle(QStringLiteral("Nueva cuenta contable"));
    // A tool window with only a title and a close button, so it has no minimise or maximise
    // buttons.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lCentered = true;
    setObjectName(QStringLiteral("FrmNuevaCuenta"));
    // White on a dark blue pane, whatever the theme.
    setStyleSheet(QStringLiteral("#FrmNuevaCuenta { background-color: #000028; } "
                                 "#FrmNuevaCuenta QLabel, #FrmNuevaCuenta QRadioButton, #FrmNuevaCuenta QGroupBox "
                                 "{ color: white; }"));

    auto* g = new QGridLayout(this);
    oLabel1 = new TVlmLabel(QStringLiteral("Código:"), this);
    oEdCodigo = new TVlmEdit(this);
    oEdCodigo->setMaxLength(10);
    // Digits, and the shorthand's "." (and "+", "-", blanks, which are dropped).
    oEdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.+\\- ]*")), oEdCodigo));
    oBtnTipo = new TVlmButton(this);
    oBtnTipo->setIcon(vlmIcono(QStringLiteral("gears"), palette().color(QPalette::ButtonText), 16));
    oBtnTipo->setToolTip(QStringLiteral("Siguiente código libre de un tipo de tercero"));
    oPopupMenu1 = new QMenu(oBtnTipo);
    oPopupMenu1->addAction(QStringLiteral("Cliente"), this, &TFrmNuevaCuenta::NuevoCliente);
    oPopupMenu1->addAction(QStringLiteral("Proveedor"), this, &TFrmNuevaCuenta::NuevoProveedor);
    oPopupMenu1->addAction(QStringLiteral("Deudor"), this, &TFrmNuevaCuenta::NuevoDeudor);
    oPopupMenu1->addAction(QStringLiteral("Acreedor"), this, &TFrmNuevaCuenta::NuevoAcreedor);
    oPopupMenu1->addAction(QStringLiteral("Trabajador"), this, &TFrmNuevaCuenta::NuevoTrabajador);
    oPopupMenu1->addAction(QStringLiteral("Socio"), this, &TFrmNuevaCuenta::NuevoSocio);
    oBtnTipo->setMenu(oPopupMenu1);
    oBtnTipo->setFocusPolicy(Qt::NoFocus);
    oLabel2 = new TVlmLabel(QStringLiteral("Nombre:"), this);
    oEdNombre = new TVlmEdit(this);
    oEdNombre->setMaxLength(60);
    oEdNombre->setMinimumWidth(320);
    oGroupBox1 = new TVlmGroupBox(QStringLiteral("Tipo"), this);
    auto* h = new QHBoxLayout(oGroupBox1);
    oRadDebe = new TVlmRadio(QStringLiteral("Debe"), oGroupBox1);
    oRadHaber = new TVlmRadio(QStringLiteral("Haber"), oGroupBox1);
    oRadDebe->setChecked(true);
    h->addWidget(oRadDebe);
    h->addWidget(oRadHaber);
    h->addStretch(1);
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    // Starts disabled. Only a successful EdCodigoExit enables it, so an unchecked code cannot be
    // accepted.
    oBtnOk->setEnabled(false);
    oBtnOk->setDefault(true);
    oBtnCancel = new TVlmButton(QStringLiteral("&Cancelar"), this);
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("cancel"), palette().color(QPalette::ButtonText), 16));

    g->addWidget(oLabel1, 0, 0);
    g->addWidget(oEdCodigo, 0, 1);
    g->addWidget(oBtnTipo, 0, 2);
    g->addWidget(oLabel2, 1, 0);
    g->addWidget(oEdNombre, 1, 1, 1, 2);
    g->addWidget(oGroupBox1, 2, 0, 1, 3);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(oBtnOk);
    b->addWidget(oBtnCancel);
    g->addLayout(b, 3, 0, 1, 3);

    connect(oEdCodigo, &QLineEdit::editingFinished, this, [this] { EdCodigoExit(); });
    // Any keystroke in the code disables accept again. This forces a fresh check of the edited
    // text before it can be accepted.
    connect(oEdCodigo, &QLineEdit::textEdited, this, [this] { oBtnOk->setEnabled(false); });
    connect(oBtnOk, &QPushButton::clicked, this, &TFrmNuevaCuenta::BtnOkClick);
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    oVlmComponent1 = new TVlmComponent(this);
}

QString TFrmNuevaCuenta::cCodigo() const
{
    return oEdCodigo->text().trimmed();
}

QString TFrmNuevaCuenta::cNombre() const
{
    return oEdNombre->text().trimmed();
}

QString TFrmNuevaCuenta::cTipo() const
{
    return oRadDebe->isChecked() ? QStringLiteral("D") : QStringLiteral("H");
}

bool TFrmNuevaCuenta::EdCodigoExit()
{
    // VLMMSGALERT and setFocus below can take the focus away from the edit and fire
    // editingFinished again. The flag makes that nested call return true without checking twice.
    if (m_lComprobando)
        return true;
    QString c = oEdCodigo->text();
    // A blank code is not checked and the button state is left as it was. BtnOkClick refuses blank
    // codes itself for this reason.
    if (c.trimmed().isEmpty())
        return true;
    // The same text as the last check gives back the outcome held in the button, with no new
    // alert. Leaving a refused "100" a second time returns false silently.
    if (c == m_cComprobado && !c.isEmpty())
        return oBtnOk->isEnabled() || SOLOLECTURA(false);
    m_lComprobando = true;
    // The normalised code is written back and remembered. The next exit then sees identical text
    // and takes the shortcut above.
    c = ReglasMaestros::NormalizaCuenta(c);
    oEdCodigo->setText(c);
    m_cComprobado = c;
    // The rules of the accounts page: a short code ("100") is told it
    // needs 10 digits, never accepted to be refused later.
    const TAviso oAviso = ReglasMaestros::CompruebaCodigoCuenta(c);
    const bool lOk = oAviso.ok();
    if (!lOk)
        VLMMSGALERT(oAviso.cMensaje);
    if (lOk) {
        oBtnOk->setEnabled(!SOLOLECTURA(false));
    } else {
        oBtnOk->setEnabled(false);
        oEdCodigo->setFocus();
        oEdCodigo->selectAll();
    }
    m_lComprobando = false;
    return lOk;
}

void TFrmNuevaCuenta::BtnOkClick()
{
    // Tested here because EdCodigoExit treats a blank code as passing.
    if (cCodigo().isEmpty()) {
        VLMMSGINFO(QStringLiteral("Código de cuenta inválido"));
        return;
    }
    // Returns the remembered outcome if the text was already checked. Otherwise it runs the full
    // check now.
    if (!EdCodigoExit())
        return;
    // With no service, or when NuevaCuenta fails, the dialog stays open.
    if (OSRV && OSRV->NuevaCuenta(cCodigo(), cNombre(), cTipo()))
        done(1);
}

void TFrmNuevaCuenta::propone(const QString& cCodigo, bool lDebe)
{
    if (cCodigo.isEmpty())
        return;  // the group is full; the user was told
    oEdCodigo->setText(cCodigo);
    (lDebe ? oRadDebe : oRadHaber)->setChecked(true);
    // Clearing the remembered code forces a full check even when the proposal equals the last
    // checked text.
    m_cComprobado.clear();
    EdCodigoExit();
    // The name is the field left to fill after a proposed code.
    oEdNombre->setFocus();
}

// With no service the empty string makes propone do nothing.
void TFrmNuevaCuenta::NuevoCliente() { propone(OSRV ? OSRV->GetSiguienteCliente() : QString(), true); }
void TFrmNuevaCuenta::NuevoProveedor() { propone(OSRV ? OSRV->GetSiguienteProveedor() : QString(), false); }
void TFrmNuevaCuenta::NuevoDeudor() { propone(OSRV ? OSRV->GetSiguienteDeudor() : QString(), true); }
void TFrmNuevaCuenta::NuevoAcreedor() { propone(OSRV ? OSRV->GetSiguienteAcreedor() : QString(), false); }
void TFrmNuevaCuenta::NuevoTrabajador() { propone(OSRV ? OSRV->GetSiguienteTrabajador() : QString(), false); }
void TFrmNuevaCuenta::NuevoSocio() { propone(OSRV ? OSRV->GetSiguienteSocio() : QString(), true); }
