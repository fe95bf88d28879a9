#include "portfolio/dialogs/TFrmRemesaNueva.h"
#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "platform/ui/VlmMsg.h"
#include "portfolio/CarteraComun.h"
#include "portfolio/TRemesaPasos.h"
#include "services/TContaServicios.h"
#include "shell/ScreenFunctions.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TFormFolder.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

TVlmGroupBox* grupoFechas(const QString& cTitulo, QWidget* p, TVlmDateEdit*& oDesde, TVlmDateEdit*& oHasta)
{
    auto* g = new TVlmGroupBox(cTitulo, p);
    auto* l = new QGridLayout(g);
    oDesde = CampoFecha(g, QDate());
    oHasta = CampoFecha(g, QDate());
    l->addWidget(new TVlmLabel(QStringLiteral("Desde:"), g), 0, 0);
    l->addWidget(oDesde, 0, 1);
    l->addWidget(new TVlmLabel(QStringLiteral("Hasta:"), g), 0, 2);
    l->addWidget(oHasta, 0, 3);
    return g;
}

} // namespace

TFrmRemesaNueva::TFrmRemesaNueva(TFormFolder* oFolderPage, QWidget* oParent) : TForm(oParent), oFolder(oFolderPage)
{
    setWindowTitle(QStringLiteral("Creación de nueva remesa"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lCentered = true;
    nHelpId = 2050;
    if (OSRV) {
        aOpers = OSRV->ArrayTipoRemesas(false);
        aBancos = OSRV->ArrayBancos(true);
    }

    auto* oTodo = new QVBoxLayout(this);
    auto* oMain = new QHBoxLayout;
    oTodo->addLayout(oMain);
    auto* oIzq = new QVBoxLayout;
    auto* gbOper = new TVlmGroupBox(QStringLiteral("Operación"), this);
    auto* vo = new QVBoxLayout(gbOper);
    for (const QString& c : std::as_const(aOpers)) {
        auto* r = new TVlmRadio(c, gbOper);
        aRadOper << r;
        vo->addWidget(r);
    }
    if (!aRadOper.isEmpty())
        aRadOper.constFirst()->setChecked(true);
    oIzq->addWidget(gbOper);
    oIzq->addWidget(grupoFechas(QStringLiteral("Fecha Vencimiento cobro/pago"), this, oDatVtoDesde, oDatVtoHasta));
    oIzq->addWidget(grupoFechas(QStringLiteral("Fecha Operación cobro/pago"), this, oDatOpDesde, oDatOpHasta));
    const int nAnio = OSRV ? OSRV->Periodo() : QDate::currentDate().year();
    for (TVlmDateEdit* d : {oDatVtoDesde, oDatOpDesde})
        d->setDate(QDate(nAnio, 1, 1));
    for (TVlmDateEdit* d : {oDatVtoHasta, oDatOpHasta})
        d->setDate(QDate(nAnio, 12, 31));
    auto* oFila = new QHBoxLayout;
    auto* gbBanco = new TVlmGroupBox(QStringLiteral("Banco"), this);
    auto* hb = new QHBoxLayout(gbBanco);
    oCboBanco = new TVlmComboBox(gbBanco);
    oCboBanco->addItems(aBancos);
    oCboBanco->setMinimumWidth(240);
    hb->addWidget(oCboBanco);
    oFila->addWidget(gbBanco, 1);
    auto* gbFecha = new TVlmGroupBox(QStringLiteral("Fecha remesa"), this);
    auto* hf = new QHBoxLayout(gbFecha);
    oDatFecha = CampoFecha(gbFecha, QDate::currentDate());
    hf->addWidget(oDatFecha);
    oFila->addWidget(gbFecha);
    oIzq->addLayout(oFila);
    oMain->addLayout(oIzq);

    auto* oDer = new QVBoxLayout;
    auto* gbNota = new TVlmGroupBox(QStringLiteral("Nota importante:"), this);
    auto* vn = new QVBoxLayout(gbNota);
    oLblNota = new TVlmLabelEx(QStringLiteral(
        "Las remesas de cobro toman los efectos comerciales de clientes y deudores en estado 'Por gestionar' o "
        "'Aceptado'. Las remesas de pago toman los efectos de proveedores y acreedores sin asignar, por gestionar o "
        "aceptados, según el tipo de efecto de su forma de pago (confirming, recibos o transferencias).\n\n"
        "Sólo entran los efectos no conciliados cuyas fechas de operación y de vencimiento estén en los rangos "
        "indicados y que no pertenezcan ya a otra remesa.\n\n"
        "Cada cambio de estado de la remesa (envío, cobro o pago y vencimiento) cambia el estado de sus efectos y "
        "genera de forma automática los asientos contables correspondientes."), gbNota);
    oLblNota->setWordWrap(true);
    oLblNota->setFixedWidth(320);
    BOLDCOLOR(oLblNota);
    vn->addWidget(oLblNota);
    vn->addStretch(1);
    oDer->addWidget(gbNota, 1);
    oMain->addLayout(oDer);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setIcon(vlmIcono(QStringLiteral("check"), palette().color(QPalette::ButtonText), 16));
    oBtnOk->setDefault(true);
    oBtnCancel = new TVlmButton(QStringLiteral("Cancelar"), this);
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("cancel"), palette().color(QPalette::ButtonText), 16));
    oBtnOk->setMinimumWidth(110);
    oBtnCancel->setMinimumWidth(110);
    b->addWidget(oBtnOk);
    b->addWidget(oBtnCancel);
    oTodo->addLayout(b);

    // Only the button (or Enter) creates the remittance: its entries can be
    // undone only bill by bill, so a stray click on the dialog must not.
    connect(oBtnOk, &QPushButton::clicked, this, &TFrmRemesaNueva::BtnOkClick);
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

int TFrmRemesaNueva::nOperacion() const
{
    for (int i = 0; i < aRadOper.size(); ++i)
        if (aRadOper.at(i)->isChecked())
            return i + 1;
    return 1;
}

void TFrmRemesaNueva::SetOperacion(int n)
{
    if (n >= 1 && n <= aRadOper.size())
        aRadOper.at(n - 1)->setChecked(true);
}

void TFrmRemesaNueva::BtnOkClick()
{
    const int n = OSRV->NuevaRemesa(nOperacion(), oDatFecha->date(), TRemesaPasos::CodigoDeTexto(oCboBanco->currentText()),
                                    oDatOpDesde->date(), oDatOpHasta->date(), oDatVtoDesde->date(), oDatVtoHasta->date());
    if (n > 0)
        VLMMSGINFO(QStringLiteral("Remesa creada con éxito. Se han asignado un total de ") + QString::number(n) +
                   QStringLiteral(" efectos a la remesa."));
    else if (n == 0)
        VLMMSGINFO(QStringLiteral("No se pudo crear la remesa por no poder asignar ningún efecto: no hay efectos de esa "
                                  "operación en las fechas indicadas que estén pendientes, no retenidos y fuera de otra "
                                  "remesa (la columna Estado de la cartera indica la remesa de cada efecto)."));
    else
        VLMMSGALERT(cartera::UltimoError().isEmpty() ? OSRV->cErrorMsg : cartera::UltimoError(),
                    QStringLiteral("Error en creación de remesa"));
    done(1);
    if (oFolder)
        oFolder->SetData();
}
