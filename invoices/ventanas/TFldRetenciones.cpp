#include "invoices/ventanas/TFldRetenciones.h"

#include "components/TVlmControls.h"
#include "invoices/listados/ListadosIva.h"
#include "invoices/ventanas/EdImporte.h"
#include "journal/ledger/TVistaExtracto.h"
#include "masters/Buscadores.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>

namespace {

const QString kCaption = QStringLiteral("Retenciones");
constexpr int kAyuda = 2020;

int anioEmpresa()
{
    return OSRV && OSRV->Periodo() > 0 ? OSRV->Periodo() : QDate::currentDate().year();
}

TVlmRadioMenu* horizontal(TVlmRadioMenu* o, const QStringList& aItems)
{
    o->setItems(aItems);
    o->setValue(1);
    if (auto* l = qobject_cast<QBoxLayout*>(o->layout()))
        l->setDirection(QBoxLayout::LeftToRight);
    return o;
}

std::function<QString(const QVariant&)> picture(const QString& cPic)
{
    return [cPic](const QVariant& u) { return TReport::Transform(u, cPic); };
}

} // namespace

// ---------------------------------------------------------------- the page

TFldRetenciones::TFldRetenciones(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, kCaption, QStringLiteral("Retenciones"), kAyuda, QStringLiteral("Retenciones"),
                  QStringLiteral("Asiento"))
{
    m_oRS = std::make_shared<TRetencionesDataset>();
    const auto [d1, d2] = TVistaExtracto::RangoPeriodo(anioEmpresa(), 0);
    m_oRS->dDesde = d1;
    m_oRS->dHasta = d2;
    oRSMain = m_oRS;
    lConDefecto = false;
    nAltoFila = 25;
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir la retención seleccionada?");
    const Qt::Alignment kDer = Qt::AlignRight | Qt::AlignVCenter, kCen = Qt::AlignHCenter | Qt::AlignVCenter;
    aColumnas = {
        {QStringLiteral("Fecha"), QStringLiteral("FECHA"), [](const QVariant& u) { return LibrosIva::Fecha(LibrosIva::FechaDe(u)); },
         kCen},
        {QStringLiteral("Sujeto"), QStringLiteral("SUJETO"), picture(QStringLiteral("@E 999,999")), kDer},
        {QStringLiteral("Nombre"), QStringLiteral("NOMBRE")},
        {QStringLiteral("Base"), QStringLiteral("BASEIRPF"), picture(QStringLiteral("@E 9,999,999.99")), kDer},
        {QStringLiteral("Porcentaje"), QStringLiteral("PORIRPF"), picture(QStringLiteral("@E 999.99")), kDer},
        {QStringLiteral("Cuota"), QStringLiteral("CUOTAIRPF"), picture(QStringLiteral("@E 9,999,999.99")), kDer},
        {QStringLiteral("Asiento"), QStringLiteral("ASIENTO"), picture(QStringLiteral("@E 999,999")), kDer},
        {QStringLiteral("Clave"), QStringLiteral("CLAVEIRPF"), {}, kCen}};
    aAnchos = {11, 9, 40, 14, 10, 14, 10, 6};
}

void TFldRetenciones::CreateForm()
{
    TFldMaestro::CreateForm();
    oBrowse->setAlternatingRowColors(true);
    auto* oBarra = new QWidget(this);
    auto* h = new QHBoxLayout(oBarra);
    h->setContentsMargins(0, 0, 0, 0);
    auto* gbTipo = new TVlmGroupBox(QStringLiteral("Tipo"), oBarra);
    auto* ht = new QHBoxLayout(gbTipo);
    oRadTipo = horizontal(new TVlmRadioMenu(gbTipo), {QStringLiteral("a Pagar"), QStringLiteral("a Cobrar")});
    oRadTipo->setObjectName(QStringLiteral("oRadTipo"));
    ht->addWidget(oRadTipo);
    h->addWidget(gbTipo);
    auto* gbFechas = new TVlmGroupBox(QStringLiteral("Rango de fechas"), oBarra);
    auto* hf = new QHBoxLayout(gbFechas);
    oDtFecIni = CampoFecha(gbFechas, m_oRS->dDesde);
    oDtFecFin = CampoFecha(gbFechas, m_oRS->dHasta);
    hf->addWidget(new TVlmLabel(QStringLiteral("Desde:"), gbFechas));
    hf->addWidget(oDtFecIni);
    hf->addWidget(new TVlmLabel(QStringLiteral("Hasta:"), gbFechas));
    hf->addWidget(oDtFecFin);
    oEnlaces = new TEnlacesPeriodo(gbFechas);
    hf->addWidget(oEnlaces);
    h->addWidget(gbFechas);
    h->addStretch(1);
    static_cast<QBoxLayout*>(layout())->insertWidget(0, oBarra);

    connect(oRadTipo->buttonGroup(), &QButtonGroup::idClicked, this, [this] { SetData(); });
    for (TVlmDateEdit* d : {oDtFecIni, oDtFecFin})
        connect(d, &QDateEdit::dateChanged, this, [this] { SetData(); });
    oEnlaces->OnEnlace = [this](int n) {
        const auto [d1, d2] = TVistaExtracto::RangoPeriodo(anioEmpresa(), n);
        const QSignalBlocker b1(oDtFecIni), b2(oDtFecFin);
        oDtFecIni->setDate(d1);
        oDtFecFin->setDate(d2);
        SetData();
    };
}

void TFldRetenciones::SetOptionLists()
{
    SetBasicOptionLists(false, false);
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Informes,
                     {{QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { PrintReport(); }},
                      {QStringLiteral("&Previsualizar listado"), QStringLiteral("preview"), [this] { PreviewReport(); }},
                      {QStringLiteral("Exportar a E&xcel"), QStringLiteral("spreadsheet"), [this] { ExcelReport(); }, true},
                      {QStringLiteral("Aeat-Liquidación"), QStringLiteral("procesos"), [this] { AeatLiquidacion(); }},
                      {QStringLiteral("Aeat-190"), QStringLiteral("procesos"), [this] { Aeat190(); }}});
    o->SetOptionList(IFrmMain::Otros,
                     {{QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); }},
                      {QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                      {QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { Close(); }}});
}

void TFldRetenciones::SetData()
{
    if (oRadTipo) {
        m_oRS->nTipo = oRadTipo->Value() == 2 ? 2 : 1;
        m_oRS->dDesde = oDtFecIni->date();
        m_oRS->dHasta = oDtFecFin->date();
    }
    TFldMaestro::SetData();
}

std::unique_ptr<TFormInput> TFldRetenciones::NuevoDialogo()
{
    auto o = std::make_unique<TFrmRetencion>(this, oRSMain);
    o->oFolderPage = this;
    return o;
}

void TFldRetenciones::Report(int nSalida)
{
    TFrmRetencionesPrint o(this);
    o.SetTipo(nSalida);
    o.Prepara(m_oRS->nTipo, m_oRS->dDesde, m_oRS->dHasta);
    o.ShowModal();
}

// The return windows are installed by the tax-return work under these
// action names; until then the entries say so.
void TFldRetenciones::AeatLiquidacion()
{
    if (TPageRegistry::HasAction(QStringLiteral("AeatLiquidRetenciones")))
        TPageRegistry::RunAction(QStringLiteral("AeatLiquidRetenciones"), window());
    else
        Pendiente();
}

void TFldRetenciones::Aeat190()
{
    if (TPageRegistry::HasAction(QStringLiteral("Aeat190")))
        TPageRegistry::RunAction(QStringLiteral("Aeat190"), window());
    else
        Pendiente();
}

// ---------------------------------------------------------------- the dialog

TFrmRetencion::TFrmRetencion(QWidget* oParent, std::shared_ptr<TFormDataset> oDs)
    : TFrmMaestro(oParent, std::move(oDs), kCaption, kAyuda)
{
    setObjectName(QStringLiteral("TFrmRetencion"));
    // The kind stays editable: the entry number, the key, is never typed.
    lFirstDCDisabledOnEdit = false;
    auto* h1 = new QHBoxLayout;
    auto* gbTipo = new TVlmGroupBox(QStringLiteral("Tipo de operación"), this);
    auto* lt = new QHBoxLayout(gbTipo);
    oRadTipo = new TVlmDbRadioMenu(gbTipo);
    horizontal(oRadTipo, {QStringLiteral("a Pagar"), QStringLiteral("a Cobrar")});
    oRadTipo->cDataField = QStringLiteral("TIPO");
    lt->addWidget(oRadTipo);
    h1->addWidget(gbTipo);
    auto* gbFecha = new TVlmGroupBox(QStringLiteral("Fecha"), this);
    auto* lf = new QHBoxLayout(gbFecha);
    oEdFecha = new TVlmDbDateEdit(gbFecha);
    oEdFecha->cDataField = QStringLiteral("FECHA");
    oEdFecha->setObjectName(QStringLiteral("EdFECHA"));
    lf->addWidget(oEdFecha);
    h1->addWidget(gbFecha);
    auto* gbAsiento = new TVlmGroupBox(QStringLiteral("Asiento contable"), this);
    auto* la = new QHBoxLayout(gbAsiento);
    oEdAsiento = new TVlmDbEdit(gbAsiento);
    oEdAsiento->cDataField = QStringLiteral("ASIENTO");
    oEdAsiento->setObjectName(QStringLiteral("EdASIENTO"));
    oEdAsiento->setEnabled(false);
    oEdAsiento->setReadOnly(true);
    oEdAsiento->setAlignment(Qt::AlignRight);
    oEdAsiento->setFixedWidth(oEdAsiento->fontMetrics().averageCharWidth() * 11 + 16);
    oLblAuto = new TVlmLabel(QStringLiteral("(Auto)"), gbAsiento);
    la->addWidget(oEdAsiento);
    la->addWidget(oLblAuto);
    h1->addWidget(gbAsiento);
    oCuerpo->addLayout(h1);

    auto* h2 = new QHBoxLayout;
    auto* gbImportes = new TVlmGroupBox(QStringLiteral("Importes"), this);
    auto* gi = new QGridLayout(gbImportes);
    oEdBase = EditImporte(gbImportes, 8, QStringLiteral("BASEIRPF"));
    oEdPorcentaje = EditImporte(gbImportes, 2, QStringLiteral("PORIRPF"));
    oEdPorcentaje->setRange(0, 99.99);
    oEdCuota = EditImporte(gbImportes, 8, QStringLiteral("CUOTAIRPF"));
    gi->addWidget(new TVlmLabel(QStringLiteral("Base:"), gbImportes), 0, 0, Qt::AlignRight);
    gi->addWidget(oEdBase, 0, 1);
    gi->addWidget(new TVlmLabel(QStringLiteral("Porcentaje:"), gbImportes), 1, 0, Qt::AlignRight);
    gi->addWidget(oEdPorcentaje, 1, 1);
    gi->addWidget(new TVlmLabel(QStringLiteral("Cuota:"), gbImportes), 2, 0, Qt::AlignRight);
    gi->addWidget(oEdCuota, 2, 1);
    h2->addWidget(gbImportes);
    auto* gbSujeto = new TVlmGroupBox(QStringLiteral("Sujeto"), this);
    auto* gs = new QGridLayout(gbSujeto);
    oEdSujeto = new TVlmDbEdit(gbSujeto);
    oEdSujeto->cDataField = QStringLiteral("SUJETO");
    oEdSujeto->setObjectName(QStringLiteral("EdSUJETO"));
    oEdSujeto->setMaxLength(9);
    oEdSujeto->setFixedWidth(oEdSujeto->fontMetrics().averageCharWidth() * 11 + 16);
    oBtnSujeto = new QToolButton(gbSujeto);
    oBtnSujeto->setText(QStringLiteral("…"));
    oBtnSujeto->setToolTip(QStringLiteral("Opciones de búsqueda"));
    oNoSujeto = new QLineEdit(gbSujeto);
    oNoSujeto->setReadOnly(true);
    oNoSujeto->setFocusPolicy(Qt::NoFocus);
    oNoSujeto->setMinimumWidth(oNoSujeto->fontMetrics().averageCharWidth() * 40);
    gs->addWidget(oEdSujeto, 0, 0);
    gs->addWidget(oBtnSujeto, 0, 1);
    gs->addWidget(oNoSujeto, 1, 0, 1, 3);
    gs->setColumnStretch(2, 1);
    gs->setRowStretch(2, 1);
    h2->addWidget(gbSujeto, 1);
    oCuerpo->addLayout(h2);

    auto* gbNota = new TVlmGroupBox(QStringLiteral("Nota importante"), this);
    auto* ln = new QVBoxLayout(gbNota);
    auto* oNota = new QLabel(QStringLiteral("Si el apunte de retenciones procede de un asiento contable (mayor que cero), si éste se "
                                            "modifica o suprime el presente apunte también será automáticamente modificado o "
                                            "suprimido."),
                             gbNota);
    oNota->setWordWrap(true);
    oNota->setStyleSheet(QStringLiteral("font-weight: bold; color: palette(highlight);"));
    ln->addWidget(oNota);
    oCuerpo->addWidget(gbNota);
    Botones();

    connect(oEdSujeto, &QLineEdit::editingFinished, this, [this] { SaleSujeto(); });
    connect(oBtnSujeto, &QToolButton::clicked, this, [this] { BuscaSujeto(); });
    connect(oEdPorcentaje, &QAbstractSpinBox::editingFinished, this, [this] { CalculaCuota(); });
}

bool TFrmRetencion::PreAppend()
{
    oRadTipo->setValue(1);
    oEdFecha->setDate(QDate::currentDate());
    oEdAsiento->setText(QStringLiteral("0"));
    oLblAuto->setVisible(true);
    oNoSujeto->clear();
    return true;
}

bool TFrmRetencion::PreEdit()
{
    oLblAuto->setVisible(false);
    oNoSujeto->clear();
    if (OSRV)
        if (const auto o = OSRV->GetTerceroInfo(oEdSujeto->text().trimmed().toLongLong()))
            oNoSujeto->setText(o->value(QStringLiteral("Nombre")).toString().trimmed());
    return true;
}

bool TFrmRetencion::SaleSujeto()
{
    const QString c = oEdSujeto->text().trimmed();
    if (c.isEmpty()) {
        oNoSujeto->clear();
        return true;
    }
    if (const auto o = BUSCATERCERO(c, false, oRadTipo->Value() == 2 ? 2 : 3)) {
        oEdSujeto->setText(o->value(QStringLiteral("Codigo")).toString());
        oNoSujeto->setText(o->value(QStringLiteral("Nombre")).toString().trimmed());
        return true;
    }
    oNoSujeto->clear();
    oEdSujeto->setFocus();
    return false;
}

void TFrmRetencion::BuscaSujeto()
{
    if (const auto o = BUSCATERCERO(oEdSujeto->text().trimmed(), true, 1)) {
        oEdSujeto->setText(o->value(QStringLiteral("Codigo")).toString());
        oNoSujeto->setText(o->value(QStringLiteral("Nombre")).toString().trimmed());
    }
}

void TFrmRetencion::CalculaCuota()
{
    oEdCuota->setValue(Retenciones::Cuota(oEdBase->value(), oEdPorcentaje->value()));
}

TAviso TFrmRetencion::Comprueba()
{
    const Retenciones::TAviso a = Retenciones::Comprueba(oEdFecha->date(), oEdSujeto->text().trimmed().toLongLong(),
                                                         oEdBase->value(), oEdPorcentaje->value(), oEdCuota->value());
    if (!a.cMensaje.isEmpty())
        return {a.cMensaje, a.cCampo};
    // A row typed by hand takes the next negative entry number (its key)
    // only once it is accepted, so the form never shows that inner key
    // beside "(Auto)" while the user is still correcting it.
    if (oEdAsiento->text().trimmed().toLongLong() == 0) {
        const qint64 n = OSRV ? OSRV->GetSiguienteAsientoNeg(true, true) : 0;
        if (n == 0)
            return {QStringLiteral("No se pudo obtener el número de asiento"), QStringLiteral("ASIENTO")};
        oEdAsiento->setText(QString::number(n));
    }
    return {};
}

// ---------------------------------------------------------------- the book's dialog

TFrmRetencionesPrint::TFrmRetencionesPrint(QWidget* oParent) : TFrmLibroPrint(oParent)
{
    setObjectName(QStringLiteral("TFrmRetencionesPrint"));
    nHelpId = kAyuda;
    auto* v = new QVBoxLayout(this);
    auto* h1 = new QHBoxLayout;
    auto* gbTipo = new TVlmGroupBox(QStringLiteral("Tipo"), this);
    auto* lt = new QVBoxLayout(gbTipo);
    oRadTipo = new TVlmRadioMenu(gbTipo);
    oRadTipo->setItems({QStringLiteral("A pagar"), QStringLiteral("A cobrar")});
    oRadTipo->setValue(1);
    lt->addWidget(oRadTipo);
    lt->addStretch(1);
    h1->addWidget(gbTipo);
    QWidget* gbFechas = GrupoFechas();
    static_cast<QGroupBox*>(gbFechas)->setTitle(QStringLiteral("Fechas"));
    h1->addWidget(gbFechas, 1);
    v->addLayout(h1);

    auto* gbRango = new TVlmGroupBox(QStringLiteral("Rango de impresión"), this);
    auto* gr = new QGridLayout(gbRango);
    oEdTerIni = new TEdTercero(gbRango);
    oEdTerFin = new TEdTercero(gbRango);
    oEdTerIni->setObjectName(QStringLiteral("oEdTerIni"));
    oEdTerFin->setObjectName(QStringLiteral("oEdTerFin"));
    gr->addWidget(new TVlmLabel(QStringLiteral("Sujeto inicial:"), gbRango), 0, 0);
    gr->addWidget(oEdTerIni, 0, 1);
    gr->addWidget(new TVlmLabel(QStringLiteral("Sujeto final:"), gbRango), 1, 0);
    gr->addWidget(oEdTerFin, 1, 1);
    v->addWidget(gbRango);
    connect(oRadTipo->buttonGroup(), &QButtonGroup::idClicked, this, [this](int n) {
        for (TEdTercero* e : {oEdTerIni, oEdTerFin}) {
            e->Limpia();
            e->nModo = n == 2 ? 2 : 3;
        }
    });

    auto* h2 = new QHBoxLayout;
    auto* gbClaves = new TVlmGroupBox(QStringLiteral("Claves"), this);
    auto* gc = new QGridLayout(gbClaves);
    oCboClaveIni = new TVlmComboBox(gbClaves);
    oCboClaveFin = new TVlmComboBox(gbClaves);
    const QStringList aClaves = Retenciones::Claves();
    oCboClaveIni->addItems(aClaves);
    oCboClaveFin->addItems(aClaves);
    oCboClaveIni->setCurrentIndex(0);
    oCboClaveFin->setCurrentIndex(aClaves.indexOf(QStringLiteral("Y")));
    gc->addWidget(new TVlmLabel(QStringLiteral("Inicial:"), gbClaves), 0, 0);
    gc->addWidget(oCboClaveIni, 0, 1);
    gc->addWidget(new TVlmLabel(QStringLiteral("Final:"), gbClaves), 1, 0);
    gc->addWidget(oCboClaveFin, 1, 1);
    gc->setColumnStretch(2, 1);
    h2->addWidget(gbClaves, 1);
    auto* vi = new QVBoxLayout;
    vi->addWidget(GrupoImpresion());
    vi->addStretch(1);
    h2->addLayout(vi, 1);
    v->addLayout(h2);
    oEdNumPag = oSpPagina;
    Botones(v, [this] { BtnOKClick(); });
    SetTipo(1);
}

void TFrmRetencionesPrint::SetTipo(int nTipo)
{
    m_nTipo = nTipo;
    setWindowTitle(nTipo == 2   ? QStringLiteral("Previsualización de retenciones")
                   : nTipo == 3 ? QStringLiteral("Exportación a Excel de retenciones")
                                : QStringLiteral("Impresión de retenciones"));
}

void TFrmRetencionesPrint::Prepara(int nTipoRet, const QDate& dDesde, const QDate& dHasta)
{
    oRadTipo->setValue(nTipoRet == 2 ? 2 : 1);
    for (TEdTercero* e : {oEdTerIni, oEdTerFin})
        e->nModo = nTipoRet == 2 ? 2 : 3;
    if (dDesde.isValid())
        oDtFecIni->setDate(dDesde);
    if (dHasta.isValid())
        oDtFecFin->setDate(dHasta);
}

Retenciones::TOpciones TFrmRetencionesPrint::Opciones() const
{
    Retenciones::TOpciones o;
    o.nTipo = oRadTipo->Value() == 2 ? 2 : 1;
    o.dDesde = oDtFecIni->date();
    o.dHasta = oDtFecFin->date();
    o.cTerIni = oEdTerIni->cCodigo();
    o.cTerFin = oEdTerFin->cCodigo();
    o.cClaveIni = oCboClaveIni->currentText();
    o.cClaveFin = oCboClaveFin->currentText();
    o.nSalida = m_nTipo;
    o.nPagina = oSpPagina->value();
    return o;
}

std::unique_ptr<TReport> TFrmRetencionesPrint::Informe()
{
    return ListadoRetenciones(Opciones());
}

void TFrmRetencionesPrint::BtnOKClick()
{
    EnviaYCierra(Informe());
}

void RegistraRetenciones()
{
    RegisterPage<TFldRetenciones>(QStringLiteral("Retenciones"));
}
