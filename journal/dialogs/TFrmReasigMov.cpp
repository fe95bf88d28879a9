/*
 * Builds the account-reassignment dialog and hands its choices to TReasignacion. Datos gathers the
 * two accounts, the date range, the debit/credit and invoice filters and the two options into one
 * value. BtnOKClick validates that value: on failure it moves focus to the account at fault,
 * otherwise it runs the reassignment and shows its report. The dates default to the whole year of
 * the services object's period, or to the current year when there is none.
 */
#include "journal/dialogs/TFrmReasigMov.h"

#include "components/TVlmControls.h"
#include "masters/TEdCuenta.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/BotonesDialogo.h"
#include "shell/TEnlacesPeriodo.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace {
const char* const kNota =
    "Este proceso cambia la cuenta contable de todos los movimientos de la cuenta origen a la cuenta destino y además "
    "actualiza dicha información en las facturas que se vean involucradas. Si lo desea también se puede actualizar dicha "
    "información en los terceros que utilizasen la cuenta origen de alguna forma. \r\n\r\nNo obstante, existen otros "
    "registros que pueden estar involucrados pero que el cambio no se hace automáticamente y deberá hacerlo usted, como son: "
    "Cuentas de amortización de Activos y Claves de Iva.\r\n\r\n<b>Es muy importante que realice una copia de seguridad "
    "antes de lanzar este proceso</b>.";
} // namespace

TFrmReasigMov::TFrmReasigMov(QWidget* oParent) : TForm(oParent)
{
    setObjectName(QStringLiteral("TFrmReasigMov"));
    setWindowTitle(QStringLiteral("Reasignación de movimientos"));
    nHelpId = 505010;
    lCentered = true;
    auto* v = new QVBoxLayout(this);
    // Each account edit sits in its own group box stacked in the main layout; only the edit is
    // kept.
    auto grupoCuenta = [this, v](const QString& cTitulo) {
        auto* gb = new TVlmGroupBox(cTitulo, this);
        auto* h = new QHBoxLayout(gb);
        auto* o = new TEdCuenta(QString(), 1, gb);
        h->addWidget(o);
        v->addWidget(gb);
        return o;
    };
    oEdCtaOrg = grupoCuenta(QStringLiteral("Cuenta origen "));
    oEdCtaDes = grupoCuenta(QStringLiteral("Cuenta destino"));
    const int nAnio = OSRV && OSRV->Periodo() > 0 ? OSRV->Periodo() : QDate::currentDate().year();
    auto* h = new QHBoxLayout;
    auto* gbFec = new TVlmGroupBox(QStringLiteral("Rango de fechas"), this);
    auto* gf = new QGridLayout(gbFec);
    oDtFecIni = CampoFecha(gbFec, QDate(nAnio, 1, 1));
    oDtFecFin = CampoFecha(gbFec, QDate(nAnio, 12, 31));
    gf->addWidget(new TVlmLabel(QStringLiteral("Inicial:"), gbFec), 0, 0);
    gf->addWidget(oDtFecIni, 0, 1);
    gf->addWidget(new TVlmLabel(QStringLiteral("Final:"), gbFec), 1, 0);
    gf->addWidget(oDtFecFin, 1, 1);
    h->addWidget(gbFec);
    // Fills the given array with three radios in one group box and checks the first, so each
    // filter starts on its first option; the group boxes line up beside the date range.
    auto radios = [this, h](const QString& cTitulo, const QStringList& aTextos, TVlmRadio** a) {
        auto* gb = new TVlmGroupBox(cTitulo, this);
        auto* vb = new QVBoxLayout(gb);
        for (int i = 0; i < 3; ++i) {
            a[i] = new TVlmRadio(aTextos.at(i), gb);
            vb->addWidget(a[i]);
        }
        a[0]->setChecked(true);
        h->addWidget(gb);
    };
    radios(QStringLiteral("Rango de tipos de asiento"), {QStringLiteral("Todos"), QStringLiteral("Sólo Debe"), QStringLiteral("Sólo Haber")},
           aRadTipo);
    radios(QStringLiteral("Rango de facturas"), {QStringLiteral("Todas"), QStringLiteral("Emitidas"), QStringLiteral("Recibidas")},
           aRadFras);
    v->addLayout(h);
    oChkBorrarCta = new TVlmCheckBox(QStringLiteral("Borrar cuenta origen después del traspaso si fuera posible"), this);
    oChkTercero =
        new TVlmCheckBox(QStringLiteral("Si la cuenta origen es utilizada por algún tercero reasignarla a la cuenta destino"), this);
    v->addWidget(oChkBorrarCta);
    v->addWidget(oChkTercero);
    auto* gbNota = new TVlmGroupBox(QStringLiteral("Nota importante"), this);
    auto* vn = new QVBoxLayout(gbNota);
    // The CR LF breaks in the note become <br> because the label renders rich text, which is also
    // what makes the bold warning show.
    auto* oNota = new TVlmLabel(QString::fromUtf8(kNota).replace(QStringLiteral("\r\n"), QStringLiteral("<br>")), gbNota);
    oNota->setTextFormat(Qt::RichText);
    oNota->setWordWrap(true);
    oNota->setStyleSheet(QStringLiteral("color: #8b1a1a;"));
    vn->addWidget(oNota);
    v->addWidget(gbNota);
    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Aceptar"), QStringLiteral("Cancelar"), [this] { BtnOKClick(); });
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
    setMinimumWidth(640);
}

TReasignacion TFrmReasigMov::Datos() const
{
    TReasignacion o;
    o.cOrigen = oEdCtaOrg->oEdit->text();
    o.cDestino = oEdCtaDes->oEdit->text();
    o.dDesde = oDtFecIni->date();
    o.dHasta = oDtFecFin->date();
    // nLado and nFacturas take the 1-based position of the checked radio: 1 for all, 2 for debit
    // or issued, 3 for credit or received.
    for (int i = 0; i < 3; ++i) {
        if (aRadTipo[i]->isChecked())
            o.nLado = i + 1;
        if (aRadFras[i]->isChecked())
            o.nFacturas = i + 1;
    }
    o.lBorrar = oChkBorrarCta->isChecked();
    o.lTerceros = oChkTercero->isChecked();
    return o;
}

void TFrmReasigMov::BtnOKClick()
{
    oEdCtaOrg->Sale();
    oEdCtaDes->Sale();
    const TReasignacion o = Datos();
    // A validation failure returns without closing and puts focus on the account at fault; only
    // Ninguno goes on to run the process.
    switch (o.Valida()) {
    case TReasignacion::Origen: oEdCtaOrg->oEdit->setFocus(); return;
    case TReasignacion::Destino: oEdCtaDes->oEdit->setFocus(); return;
    case TReasignacion::Ninguno: break;
    }
    QString cInfo;
    // The report is shown only when Ejecuta returns true, but the dialog closes with 1 either way.
    if (o.Ejecuta(cInfo))
        VLMMSGINFO(cInfo);
    done(1);
}
