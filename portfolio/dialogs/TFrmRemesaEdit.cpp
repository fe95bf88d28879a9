#include "portfolio/dialogs/TFrmRemesaEdit.h"
#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "journal/editor/TFldAsiento.h"
#include "platform/ui/VlmMsg.h"
#include "portfolio/dialogs/TFrmRemesasNorma34.h"
#include "portfolio/dialogs/TFrmRemesasPasos.h"
#include "portfolio/dialogs/TModeloMarcas.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/ScreenFunctions.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TFormFolder.h"
#include "shell/TFrmMainLink.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Edición de remesa");
constexpr int kColEstado = 6;
} // namespace

TFrmRemesaEdit::TFrmRemesaEdit(QWidget* oParent) : TForm(oParent)
{
    setWindowTitle(kTitulo);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    lCentered = true;
    nHelpId = 2050;
    bPide = PideConDialogos(this);

    auto* oMain = new QVBoxLayout(this);
    auto* gbRem = new TVlmGroupBox(QStringLiteral("Remesa"), this);
    auto* g = new QGridLayout(gbRem);
    oEdCodigo = new TVlmNoEdit(gbRem);
    oEdCodigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oEdCodigo->setMinimumWidth(70);
    oEdOperacion = new TVlmNoEdit(gbRem);
    oEdOperacion->setMinimumWidth(300);
    oDatFecha = CampoFecha(gbRem, QDate());
    oDatFecha->setToolTip(QStringLiteral("Solo editable cuando la remesa se encuentre en\nestado Creada"));
    oCboBanco = new TVlmComboBox(gbRem);
    oCboBanco->setMinimumWidth(260);
    oEdEstado = new TVlmNoEdit(gbRem);
    oEdEstado->setMinimumWidth(200);
    g->addWidget(new TVlmLabel(QStringLiteral("Código"), gbRem), 0, 0);
    g->addWidget(oEdCodigo, 0, 1);
    g->addWidget(new TVlmLabel(QStringLiteral("Operación"), gbRem), 0, 2);
    g->addWidget(oEdOperacion, 0, 3, 1, 3);
    g->addWidget(new TVlmLabel(QStringLiteral("Fecha"), gbRem), 1, 0);
    g->addWidget(oDatFecha, 1, 1);
    g->addWidget(new TVlmLabel(QStringLiteral("Banco"), gbRem), 1, 2);
    g->addWidget(oCboBanco, 1, 3, 1, 3);
    g->addWidget(new TVlmLabel(QStringLiteral("Estado:"), gbRem), 2, 0);
    g->addWidget(oEdEstado, 2, 1, 1, 2);
    oBtnSubir = new TVlmButton(QStringLiteral("&Subir estado"), gbRem);
    oBtnSubir->setToolTip(QStringLiteral("Pasa la remesa al estado siguiente:\n1. Creada -> Enviada\n"
                                         "2. Enviada -> Cobrada/Pagada (genera el asiento)\n"
                                         "3. Cobrada/Pagada -> Vencida (genera el asiento)"));
    oBtnApunte = new TVlmButton(QStringLiteral("Apun&te"), gbRem);
    oBtnDocumento = new TVlmButton(QStringLiteral("&Documento"), gbRem);
    auto* mApu = new QMenu(oBtnApunte);
    oActCobrada = mApu->addAction(QStringLiteral("Cobrada/Pagada"));
    oActVencida = mApu->addAction(QStringLiteral("Vencida"));
    oBtnApunte->setMenu(mApu);
    auto* mDoc = new QMenu(oBtnDocumento);
    oActInforme = mDoc->addAction(QStringLiteral("Informe"));
    oActFichero = mDoc->addAction(QStringLiteral("Fichero"));
    oBtnDocumento->setMenu(mDoc);
    auto* hb = new QHBoxLayout;
    hb->addWidget(oBtnSubir);
    hb->addWidget(oBtnApunte);
    hb->addWidget(oBtnDocumento);
    g->addLayout(hb, 2, 3, 1, 3);
    g->setColumnStretch(5, 1);
    oMain->addWidget(gbRem);

    oTabs = new QTabWidget(this);
    auto* pEf = new QWidget(oTabs);
    auto* ve = new QVBoxLayout(pEf);
    oGrid = new TVlmBrowse(pEf);
    m_oModelo = new TModeloMarcas(this);
    const Qt::Alignment nDcha = Qt::AlignRight | Qt::AlignVCenter;
    auto fecha = [](const QVariant& v) { return v.toDate().toString(QStringLiteral("dd-MM-yyyy")); };
    m_oModelo->SetColumnas({{QStringLiteral("Asiento"), QStringLiteral("ASIENTO"),
                             [](const QVariant& v) { return QLocale(QLocale::Spanish, QLocale::Spain).toString(v.toLongLong()); }, nDcha},
                            {QStringLiteral("Fecha Op."), QStringLiteral("FECHA"), fecha},
                            {QStringLiteral("Fecha Vto."), QStringLiteral("FECVENCIM"), fecha},
                            {QStringLiteral("Cuenta"), QStringLiteral("CUENTA")},
                            {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
                            {QStringLiteral("Importe"), QStringLiteral("IMPORTE"),
                             [](const QVariant& v) { return Importes::Formato(v.toDouble()); }, nDcha},
                            {QStringLiteral("Estado"), QStringLiteral("ESTADO")}});
    m_oModelo->hMarcas.insert(kColEstado, [this](int r) {
        return oRemesa && oRemesa->oEfectos()->value(r, QStringLiteral("ESTADO")).toInt() == 1;
    });
    oGrid->setModel(m_oModelo);
    oGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    oGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    oGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oGrid->setAlternatingRowColors(true);
    oGrid->verticalHeader()->hide();
    for (const auto& [n, w] : {std::pair{0, 80}, {1, 90}, {2, 90}, {3, 100}, {4, 260}, {5, 110}, {6, 60}})
        oGrid->setColumnWidth(n, w);
    oGrid->horizontalHeader()->setStretchLastSection(false);
    oGrid->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    oGrid->setMinimumSize(860, 260);
    ve->addWidget(oGrid, 1);
    auto* hp = new QHBoxLayout;
    oBtnEstado = new TVlmButton(QStringLiteral("&Estado"), pEf);
    oLblEstado = new TVlmLabelEx(pEf);
    oLblEstado->setWordWrap(true);
    BOLDCOLOR(oLblEstado);
    oEdTotal = new TVlmNoEdit(pEf);
    oEdTotal->setPicture(QStringLiteral("@E 999,999,999.99"));
    oEdTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oEdTotal->setFixedWidth(130);
    hp->addWidget(oBtnEstado);
    hp->addWidget(oLblEstado, 1);
    hp->addWidget(new TVlmLabel(QStringLiteral("Total:"), pEf));
    hp->addWidget(oEdTotal);
    ve->addLayout(hp);
    oTabs->addTab(pEf, QStringLiteral("Efectos en remesa"));
    oMemObserv = new TVlmMemo(oTabs);
    oTabs->addTab(oMemObserv, QStringLiteral("Observaciones"));
    oMain->addWidget(oTabs, 1);

    auto* b = new QHBoxLayout;
    b->addStretch(1);
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setIcon(vlmIcono(QStringLiteral("check"), palette().color(QPalette::ButtonText), 16));
    oBtnCancel = new TVlmButton(QStringLiteral("&Cancelar"), this);
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("cancel"), palette().color(QPalette::ButtonText), 16));
    b->addWidget(oBtnOk);
    b->addWidget(oBtnCancel);
    oMain->addLayout(b);

    connect(oBtnSubir, &QPushButton::clicked, this, [this] { SubirEstado(); });
    connect(oBtnEstado, &QPushButton::clicked, this, [this] { CambiaEstado(); });
    connect(oGrid, &QAbstractItemView::doubleClicked, this, [this] { CambiaEstado(); });
    connect(oActCobrada, &QAction::triggered, this, [this] { AbreApunte(oRemesa->nAsiCobrada); });
    connect(oActVencida, &QAction::triggered, this, [this] { AbreApunte(oRemesa->nAsiVencida); });
    connect(oActInforme, &QAction::triggered, this, [this] { MnuDocumInforme(); });
    connect(oActFichero, &QAction::triggered, this, [this] { MenuDocumFichero(); });
    connect(oMemObserv, &QPlainTextEdit::textChanged, this, [this] { marcaObservaciones(); });
    connect(oBtnOk, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

TFrmRemesaEdit::~TFrmRemesaEdit() = default;

void TFrmRemesaEdit::New(TFormFolder* oFolder, std::shared_ptr<vsql::MemDataset> oRs)
{
    oFolderPage = oFolder;
    oRsFolder = std::move(oRs);
}

bool TFrmRemesaEdit::Carga(qint64 nRemesaID)
{
    oRemesa = std::make_unique<TRemesa>(nRemesaID);
    if (oRemesa->nRemesaID() == 0 || oRemesa->IsError()) {
        VLMMSGALERT(oRemesa->IsError() ? oRemesa->cError : QStringLiteral("Remesa no encontrada"), kTitulo);
        return false;
    }
    oEdCodigo->setValue(oRemesa->nRemesaID());
    oEdOperacion->setValue(oRemesa->Operacion());
    oDatFecha->setDate(oRemesa->dFecha);
    oCboBanco->clear();
    if (OSRV)
        oCboBanco->addItems(OSRV->ArrayBancos(true));
    for (int i = 0; i < oCboBanco->count(); ++i)
        if (TRemesaPasos::CodigoDeTexto(oCboBanco->itemText(i)) == oRemesa->nBancoID)
            oCboBanco->setCurrentIndex(i);
    oMemObserv->setPlainText(oRemesa->cObserv);
    m_oModelo->SetDataset(oRemesa->oEfectos());
    ActControles();
    return true;
}

bool TFrmRemesaEdit::Edit(qint64 nRemesaID)
{
    if (!Carga(nRemesaID))
        return false;
    ShowModal();
    return true;
}

double TFrmRemesaEdit::TotalRemesa() const
{
    if (!oRemesa)
        return 0;
    const auto o = oRemesa->oEfectos();
    qint64 n = 0;
    for (int i = 0; i < o->rowCount(); ++i)
        if (o->value(i, QStringLiteral("ESTADO")).toInt() == 1)
            n += Importes::Centimos(o->value(i, QStringLiteral("IMPORTE")).toDouble());
    return Importes::DeCentimos(n);
}

bool TFrmRemesaEdit::HayEstado() const
{
    if (!oRemesa)
        return false;
    return oRemesa->nEstado == 1 || (oRemesa->nTipo() == 1 && (oRemesa->nEstado == 3 || oRemesa->nEstado == 4));
}

void TFrmRemesaEdit::ActControles()
{
    const int nEstado = oRemesa->nEstado;
    const bool lSoloLectura = SOLOLECTURA(false);
    oEdEstado->setValue(oRemesa->Estado());
    oEdEstado->setToolTip(QStringLiteral("<b>Historial de estados</b><br>") +
                          oRemesa->Historia().toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")));
    oDatFecha->setEnabled(nEstado == 1);
    oCboBanco->setEnabled(nEstado == 1);
    oBtnSubir->setEnabled(nEstado >= 1 && nEstado <= 3 && !lSoloLectura);
    oBtnApunte->setEnabled(nEstado >= 3);
    oActCobrada->setEnabled(oRemesa->nAsiCobrada != 0);
    oActVencida->setEnabled(oRemesa->nAsiVencida != 0);
    oBtnDocumento->setEnabled(nEstado >= 2);
    oBtnOk->setEnabled(!lSoloLectura);
    const bool lEstado = HayEstado();
    oGrid->setColumnHidden(kColEstado, !lEstado);
    oBtnEstado->setVisible(lEstado);
    oLblEstado->setVisible(lEstado);
    oLblEstado->setText(nEstado == 1 ? QStringLiteral("Los efectos sin marcar en la columna 'Estado' salen de la remesa al "
                                                      "aceptar o al enviarla. Doble-click o 'Estado' para cambiarlo.")
                                     : QStringLiteral("Los efectos sin marcar en la columna 'Estado' se dan por devueltos "
                                                      "al vencer la remesa. Doble-click o 'Estado' para cambiarlo."));
    m_oModelo->Refresca();
    oEdTotal->setValue(TotalRemesa());
    marcaObservaciones();
}

void TFrmRemesaEdit::marcaObservaciones()
{
    oTabs->tabBar()->setTabTextColor(1, oMemObserv->toPlainText().trimmed().isEmpty()
                                            ? palette().color(QPalette::WindowText)
                                            : vlmQColor(255));
}

void TFrmRemesaEdit::CambiaEstado()
{
    if (!oRemesa || !HayEstado())
        return;
    const int r = oGrid->currentIndex().row();
    const auto o = oRemesa->oEfectos();
    if (r < 0 || r >= o->rowCount())
        return;
    o->setValue(r, QStringLiteral("ESTADO"), o->value(r, QStringLiteral("ESTADO")).toInt() == 1 ? 2 : 1);
    m_oModelo->Refresca();
    oGrid->setCurrentIndex(m_oModelo->index(r, 0));
    oEdTotal->setValue(TotalRemesa());
}

bool TFrmRemesaEdit::SubirEstado()
{
    if (!oRemesa)
        return false;
    TRemesaPasos oPasos(*oRemesa);
    oPasos.bPide = bPide;
    const bool lOk = oPasos.SubirEstado(oDatFecha->date(), TotalRemesa());
    ActControles();
    return lOk;
}

void TFrmRemesaEdit::BtnOKClick()
{
    if (oRemesa->nEstado == 1 && !oRemesa->Validar()) {
        VLMMSGALERT(oRemesa->cError, kTitulo);
        oRemesa->cError.clear();
        return;
    }
    done(1);
    oRemesa->cObserv = oMemObserv->toPlainText();
    oRemesa->dFecha = oDatFecha->date();
    oRemesa->nBancoID = TRemesaPasos::CodigoDeTexto(oCboBanco->currentText());
    if (oRemesa->Grabar()) {
        if (oFolderPage)
            oFolderPage->SetData();
    } else
        VLMMSGALERT(oRemesa->cError, kTitulo);
}

void TFrmRemesaEdit::AbreApunte(qint64 nAsiento)
{
    if (nAsiento == 0)
        return;
    if (EDITASIENTO(nAsiento))
        VLMMSGINFO(QStringLiteral("Apunte abierto en una pestaña aparte. Debe salir de la edición de la remesa para verlo."));
}

void TFrmRemesaEdit::MnuDocumInforme()
{
    if (oRemesa && oRemesa->nOperacion == 5)
        oRemesa->PrintTransfer();
}

void TFrmRemesaEdit::MenuDocumFichero()
{
    if (!oRemesa)
        return;
    if (oRemesa->nOperacion == 1) {
        oRemesa->ExportGestionCobro();
        return;
    }
    if (oRemesa->nOperacion != 5)
        return;
    TFrmRemesasNorma34 oFrm(this);
    oFrm.nRemesa = oRemesa->nRemesaID();
    if (oFrm.ShowModal() != 1) {
        VLMMSGINFO(QStringLiteral("Proceso cancelado por el usuario"));
        return;
    }
    if (oRemesa->ExportTransfer(oFrm.oEdiFile->text(), oFrm.oDatFecha->date(), oFrm.oChkDetalle->isChecked()))
        VLMMSGINFO(QStringLiteral("Exportación realizada correctamente"));
    else
        VLMMSGALERT(oRemesa->cError, QStringLiteral("Exportación de remesas"));
}
