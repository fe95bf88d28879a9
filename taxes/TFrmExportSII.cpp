#include "taxes/TFrmExportSII.h"

#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "invoices/TFacturaContable.h"
#include "masters/claves/TFrmAeatExtra.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "taxes/core/AjustesSII.h"
#include "shell/StartUp.h"
#include "shell/TIniFile.h"
#include "shell/TPageRegistry.h"
#include "taxes/core/TEnvioSII.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QColor colorLed(const QString& cImagen)
{
    if (cImagen == QLatin1String("led_green"))
        return QColor(40, 170, 60);
    if (cImagen == QLatin1String("led_gray"))
        return QColor(150, 150, 150);
    if (cImagen == QLatin1String("led_purple"))
        return QColor(150, 60, 190);
    if (cImagen == QLatin1String("led_red"))
        return QColor(220, 40, 40);
    if (cImagen == QLatin1String("led_blue"))
        return QColor(40, 110, 220);
    return QColor(235, 200, 30);
}

QPixmap led(const QVariant& uAeat)
{
    return vlmLed(colorLed(TSeleccionSII::Estado(uAeat).cImagen));
}

// The invoice grid over the selection.
class TModeloSII : public QAbstractTableModel {
public:
    TModeloSII(const vsql::MemDataset& o, QObject* p) : QAbstractTableModel(p), m_o(o) {}
    int rowCount(const QModelIndex& = {}) const override { return m_o.rowCount(); }
    int columnCount(const QModelIndex& = {}) const override { return 8; }
    QVariant headerData(int n, Qt::Orientation o, int nRol) const override
    {
        static const QStringList a{QStringLiteral("Estado"),    QStringLiteral("Asiento"),       QStringLiteral("Fecha"),
                                   QStringLiteral("Sujeto"),    QStringLiteral("Documento"),     QStringLiteral("Base Imponible"),
                                   QStringLiteral("Cuota Iva y Rec."), QStringLiteral("Total")};
        return o == Qt::Horizontal && nRol == Qt::DisplayRole ? QVariant(a.value(n)) : QVariant();
    }
    QVariant data(const QModelIndex& i, int nRol) const override
    {
        const int r = i.row();
        if (nRol == Qt::DecorationRole && i.column() == 0)
            return led(m_o.value(r, "AEAT"));
        if (nRol == Qt::ToolTipRole && i.column() == 0)
            return TSeleccionSII::Estado(m_o.value(r, "AEAT")).cTexto;
        if (nRol == Qt::TextAlignmentRole)
            return int((i.column() >= 5 || i.column() == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (nRol != Qt::DisplayRole)
            return {};
        switch (i.column()) {
        case 1:
            return m_o.value(r, "ASIENTO");
        case 2:
            return m_o.value(r, "FECHA").toDate().toString(QStringLiteral("dd-MM-yyyy"));
        case 3:
            return m_o.value(r, "NOMBRE");
        case 4:
            return m_o.value(r, "NUMDOC");
        case 5:
            return Importes::Formato(m_o.value(r, "BASE").toDouble());
        case 6:
            return Importes::Formato(m_o.value(r, "IVA").toDouble());
        case 7:
            return Importes::Formato(m_o.value(r, "TOTAL").toDouble());
        default:
            return {};
        }
    }
    void refresca()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const vsql::MemDataset& m_o;
};

TIniFile iniUsuario()
{
    return TIniFile(OSRV ? OSRV->cUserFile() : QString());
}

} // namespace

TFrmExportSII::TFrmExportSII(QWidget* oParent) : TForm(oParent)
{
    setObjectName(QStringLiteral("TFrmExportSII"));
    setWindowTitle(oSel.cTitulo);
    nHelpId = 201080;
    lCentered = true;
    resize(980, 640);

    auto* v = new QVBoxLayout(this);
    auto* oBanda = new QHBoxLayout;
    oGbSeleccion = new TVlmGroupBox(this);
    oGbSeleccion->setTitle(QStringLiteral("Selección de facturas"));
    auto* g = new QHBoxLayout(oGbSeleccion);
    g->addWidget(new TVlmLabel(QStringLiteral("Libro:"), oGbSeleccion));
    oCbLibro = new TVlmComboBox(oGbSeleccion);
    oCbLibro->addItems({QStringLiteral("Facturas emitidas"), QStringLiteral("Facturas recibidas")});
    g->addWidget(oCbLibro);
    g->addWidget(new TVlmLabel(QStringLiteral("Desde:"), oGbSeleccion));
    oDtDesde = new TVlmDateEdit(oGbSeleccion);
    g->addWidget(oDtDesde);
    g->addWidget(new TVlmLabel(QStringLiteral("Hasta:"), oGbSeleccion));
    oDtHasta = new TVlmDateEdit(oGbSeleccion);
    g->addWidget(oDtHasta);
    oBtnFiltrar = new TVlmButton(QStringLiteral("Filtrar"), oGbSeleccion);
    oBtnFiltrar->setIcon(vlmIcono(QStringLiteral("refresh"), palette().color(QPalette::ButtonText), 20));
    g->addWidget(oBtnFiltrar);
    oBanda->addWidget(oGbSeleccion);

    oGbEnvio = new TVlmGroupBox(this);
    oGbEnvio->setTitle(QStringLiteral("Validación y envío"));
    auto* e = new QHBoxLayout(oGbEnvio);
    oBtnValidar = new TVlmButton(QStringLiteral("Validar"), oGbEnvio);
    oBtnValidar->setMinimumWidth(100);
    e->addWidget(oBtnValidar);
    // The switch says which server the next sending goes to.
    oChPruebas = new TVlmSwitch(QStringLiteral("Usar servidor real"), oGbEnvio);
    oChPruebas->setMinimumWidth(oChPruebas->fontMetrics().horizontalAdvance(QStringLiteral("Usar servidor de pruebas")) + 56);
    e->addWidget(oChPruebas);
    oBanda->addWidget(oGbEnvio);
    oBanda->addStretch(1);
    auto* oSalida = new QVBoxLayout;
    oBtnSalir = new TVlmButton(QStringLiteral("Salir"), this);
    oBtnSalir->setIcon(vlmIcono(QStringLiteral("door"), palette().color(QPalette::ButtonText), 20));
    oBtnAyuda = new TVlmButton(QStringLiteral("Ayuda"), this);
    oBtnAyuda->setIcon(vlmIcono(QStringLiteral("help"), palette().color(QPalette::ButtonText), 20));
    oSalida->addWidget(oBtnSalir);
    oSalida->addWidget(oBtnAyuda);
    oBanda->addLayout(oSalida);
    v->addLayout(oBanda);

    oProgreso = new TVlmProgressBar(this);
    v->addWidget(oProgreso);

    oTabs = new TVlmTabsFolder(this);
    v->addWidget(oTabs, 1);

    // "Facturas a traspasar"
    auto* oPag1 = oTabs->addPage(QStringLiteral("Facturas a traspasar"));
    auto* p1 = new QVBoxLayout(oPag1);
    auto* oBotones = new QHBoxLayout;
    oBtnPosponer = new TVlmButton(QStringLiteral("Posponer envío de la factura seleccionada"), oPag1);
    oBtnFiscales = new TVlmButton(QStringLiteral("Editar valores fiscales de la factura"), oPag1);
    oBotones->addWidget(oBtnPosponer);
    oBotones->addWidget(oBtnFiscales);
    oBotones->addStretch(1);
    p1->addLayout(oBotones);
    auto* oLeyenda = new QHBoxLayout;
    oLeyenda->addWidget(new TVlmLabel(QStringLiteral("Estados:"), oPag1));
    // The legend: buttons that look enabled and do nothing.
    for (int n : TSeleccionSII::EstadosLeyenda()) {
        auto* b = new TVlmButton(TSeleccionSII::Estado(n).cTexto, oPag1);
        b->setIcon(QIcon(led(n)));
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::ArrowCursor);
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 52);
        oLeyenda->addWidget(b);
        aLeyenda << b;
    }
    oLeyenda->addStretch(1);
    p1->addLayout(oLeyenda);
    oSplitter = new TVlmSplitter(oPag1);
    oSplitter->setOrientation(Qt::Vertical);
    oBrowse = new TVlmBrowse(oSplitter);
    auto* oModelo = new TModeloSII(oSel.oFacs, this);
    m_pModelo = oModelo;
    oBrowse->setModel(oModelo);
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->verticalHeader()->hide();
    oBrowse->horizontalHeader()->setStretchLastSection(false);
    const int aAnchos[] = {60, 70, 90, 300, 120, 120, 120, 120};
    for (int i = 0; i < 8; ++i)
        oBrowse->setColumnWidth(i, aAnchos[i]);
    oBrowse->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    auto* oPanelMemo = new QWidget(oSplitter);
    auto* m = new QVBoxLayout(oPanelMemo);
    m->setContentsMargins(0, 4, 0, 0);
    m->addWidget(new TVlmLabel(QStringLiteral("Último mensaje de factura activa:"), oPanelMemo));
    oMemo = new TVlmMemo(oPanelMemo);
    oMemo->setReadOnly(true);
    m->addWidget(oMemo);
    oSplitter->addWidget(oBrowse);
    oSplitter->addWidget(oPanelMemo);
    oSplitter->setStretchFactor(0, 3);
    oSplitter->setStretchFactor(1, 1);
    p1->addWidget(oSplitter, 1);

    // "Portal SII": the last exchange, and the agency's portal in the browser.
    auto* oPag2 = oTabs->addPage(QStringLiteral("Portal SII"));
    auto* p2 = new QVBoxLayout(oPag2);
    oLbPortal = new TVlmLabel(oPag2);
    oLbPortal->setTextFormat(Qt::RichText);
    oLbPortal->setWordWrap(true);
    p2->addWidget(oLbPortal);
    oBtnPortal = new TVlmButton(QStringLiteral("Abrir el portal del SII en el navegador"), oPag2);
    oBtnPortal->setIcon(vlmIcono(QStringLiteral("view"), palette().color(QPalette::ButtonText), 20));
    oBtnPortal->setMinimumWidth(oBtnPortal->fontMetrics().horizontalAdvance(oBtnPortal->text()) + 52);
    auto* oLbOtras = new TVlmLabelEx(oPag2);
    oLbOtras->setText(QStringLiteral("Las operaciones que no son altas de facturas (modificaciones, bajas, consultas de lo "
                                     "enviado...) se realizan en el portal del SII de la AEAT con su certificado digital."));
    p2->addWidget(oLbOtras);
    auto* hp = new QHBoxLayout;
    hp->addWidget(oBtnPortal);
    hp->addStretch(1);
    p2->addLayout(hp);
    p2->addStretch(1);

    // "Nota importante"
    auto* oPag3 = oTabs->addPage(QStringLiteral("Nota importante"));
    auto* p3 = new QVBoxLayout(oPag3);
    auto* oNota = new TVlmLabelEx(oPag3);
    oNota->setText(QStringLiteral(
        "<p><b>Sólo se envían los libros de facturas emitidas y de facturas recibidas</b>, y sólo como altas de registros "
        "nuevos. Cualquier otra operación (modificaciones, bajas, consultas, cobros y pagos, bienes de inversión, "
        "operaciones intracomunitarias...) debe realizarse directamente en el portal del SII de la AEAT.</p>"
        "<p><b>Errores de envío.</b> Cuando la respuesta de la AEAT no puede procesarse, sus detalles se guardan en el "
        "fichero \"Errores SII.txt\" de su escritorio. Si marca la casilla siguiente, en esos casos se enviará además a "
        "VelmarSoft la información completa del envío y de su respuesta, para poder estudiar el problema.</p>"));
    p3->addWidget(oNota);
    oChPermitir = new TVlmCheckBox(oPag3);
    oChPermitir->setText(QStringLiteral("Permitir el envío de información completa de los errores de envío"));
    p3->addWidget(oChPermitir);
    p3->addStretch(1);

    // Settings: window, splitter, permission and the exchange.
    {
        const TIniFile oIni = iniUsuario();
        const QByteArray aGeo = IniGet(oIni, IniUsuario::FrmExportSII).toByteArray();
        if (!aGeo.isEmpty())
            restoreGeometry(aGeo);
        const int nSpl = IniGet(oIni, IniUsuario::FrmExportSIISpl).toInt();
        if (nSpl > 0)
            oSplitter->setSizes({nSpl, std::max(60, height() - nSpl)});
        oChPermitir->setChecked(IniGet(oIni, IniUsuario::PermitirEnvio).toBool());
        cServidor = IniGet(oIni, IniUsuario::SiiServidor).toString();
        cServidorPruebas = IniGet(oIni, IniUsuario::SiiServidorPruebas).toString();
        cCaFichero = IniGet(oIni, IniUsuario::SiiCaFichero).toString();
        nEsperaSeg = std::max(5, IniGet(oIni, IniUsuario::SiiEspera).toInt());
    }
    oDtDesde->setDate(TSeleccionSII::DesdeInicial());
    oDtHasta->setDate(QDate::currentDate());
    oCbLibro->setCurrentIndex(0);
    oTabs->setCurrentIndex(0);
    muestraPortal();

    connect(oBtnFiltrar, &QPushButton::clicked, this, &TFrmExportSII::Filtrar);
    connect(oBtnValidar, &QPushButton::clicked, this, &TFrmExportSII::BtnValidarClick);
    connect(oBtnPosponer, &QPushButton::clicked, this, &TFrmExportSII::Posponer);
    connect(oBtnFiscales, &QPushButton::clicked, this, &TFrmExportSII::EditarFiscales);
    connect(oBtnSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(oBtnAyuda, &QPushButton::clicked, this, [this] { Ayuda(); });
    connect(oChPruebas, &QAbstractButton::toggled, this, [this](bool l) {
        oChPruebas->setText(l ? QStringLiteral("Usar servidor de pruebas") : QStringLiteral("Usar servidor real"));
        oSel.lPruebas = l;
        muestraPortal();
    });
    connect(oBtnPortal, &QPushButton::clicked, this, [this] {
        const QString cUrl = IniGet(iniUsuario(), oSel.lPruebas ? IniUsuario::SiiPortalPruebas : IniUsuario::SiiPortal).toString();
        if (bNavegador)
            bNavegador(cUrl);
        else
            QDesktopServices::openUrl(QUrl(cUrl));
    });
    connect(oBrowse->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ActualizaMemo(); });
    SetEstado();
}

TFrmExportSII::~TFrmExportSII()
{
    if (m_pHilo) {
        m_lCancelar = true;
        m_pHilo->wait();
        delete m_pHilo;
    }
}

int TFrmExportSII::FilaActual() const
{
    const QModelIndex i = oBrowse->currentIndex();
    return i.isValid() ? i.row() : -1;
}

bool TFrmExportSII::EnviandoAhora() const
{
    return lSending;
}

void TFrmExportSII::SetEstado()
{
    const bool lLibre = !lWorking && !lSending;
    const bool lFilas = oSel.oFacs.rowCount() > 0;
    oGbSeleccion->setEnabled(lLibre);
    oBtnFiltrar->setEnabled(lLibre);
    oBtnValidar->setEnabled(lLibre && lFilas);
    oBtnSalir->setEnabled(lLibre);
    oChPruebas->setEnabled(lLibre);
    const int r = FilaActual();
    oBtnPosponer->setEnabled(lLibre && oSel.PuedePosponer(r));
    oBtnFiscales->setEnabled(lLibre && oSel.PuedeEditarFiscales(r));
    if (oSel.lValidado) {
        oBtnValidar->setText(QStringLiteral("Enviar"));
        oBtnValidar->setIcon(vlmIcono(QStringLiteral("mail"), palette().color(QPalette::ButtonText), 20));
    } else {
        oBtnValidar->setText(QStringLiteral("Validar"));
        oBtnValidar->setIcon(vlmIcono(QStringLiteral("check"), palette().color(QPalette::ButtonText), 20));
    }
}

void TFrmExportSII::refresca()
{
    const int r = FilaActual();
    static_cast<TModeloSII*>(m_pModelo)->refresca();
    if (oSel.oFacs.rowCount() > 0)
        oBrowse->selectRow(std::clamp(r, 0, oSel.oFacs.rowCount() - 1));
    ActualizaMemo();
}

void TFrmExportSII::ActualizaMemo()
{
    oMemo->setPlainText(oSel.Memo(FilaActual()));
    SetEstado();
}

bool TFrmExportSII::Actualizar()
{
    if (oSel.Actualizar())
        return true;
    VLMMSGSTOP(QStringLiteral("No se pudieron guardar los estados SII de las facturas."), oSel.cTitulo);
    return false;
}

void TFrmExportSII::Filtrar()
{
    if (oSel.lValidado)
        Actualizar();
    oSel.Filtrar(oCbLibro->currentIndex() + 1, oDtDesde->date(), oDtHasta->date());
    oProgreso->setMaximum(std::max(1, oSel.oFacs.rowCount()));
    oProgreso->setValue(0);
    refresca();
}

void TFrmExportSII::BtnValidarClick()
{
    if (!oSel.lValidado) {
        Validar();
        Actualizar();
        oSel.lValidado = true;
        SetEstado();
    } else {
        Generar();
    }
}

void TFrmExportSII::Validar()
{
    lWorking = true;
    SetEstado();
    oProgreso->setMaximum(std::max(1, oSel.oFacs.rowCount()));
    oSel.Validar([this](int n) {
        oProgreso->setValue(n);
        QCoreApplication::processEvents();
    });
    lWorking = false;
    refresca();
    QTimer::singleShot(200, oProgreso, [p = oProgreso] { p->setValue(0); });
}

void TFrmExportSII::Posponer()
{
    const int r = FilaActual();
    if (oSel.PuedePosponer(r) && !oSel.Posponer(r))
        VLMMSGSTOP(QStringLiteral("No se pudieron guardar los estados SII de las facturas."), oSel.cTitulo);
    refresca();
}

void TFrmExportSII::EditarFiscales()
{
    const int r = FilaActual();
    if (!oSel.PuedeEditarFiscales(r))
        return;
    TFacturaContable oFac;
    if (!oFac.CargaFactura(oSel.oFacs.value(r, "ASIENTO").toLongLong()))
        return;
    TFrmAeatExtra oFrm(this);
    oFrm.nTipo = oSel.nLibro == 2 ? 1 : 2;
    oFrm.SetLista(oFac.LoadAeatExtra());
    oFrm.SetClaves(oFac.cClaveFac, oFac.cClaveReg);
    oFrm.BrwChange(true);
    if (oFrm.ShowModal() != 1)
        return;
    oFac.cClaveFac = oFrm.ClaveFactura();
    oFac.cClaveReg = oFrm.ClaveRegimen();
    oFac.SaveAeatExtra(*oFrm.oLista);
    if (!oFac.GrabarFactura())
        return;
    // The message is built from the selection: it must carry what was saved.
    oSel.oFacs.setValue(r, "CLAVEFAC", oFac.cClaveFac);
    oSel.oFacs.setValue(r, "CLAVEREG", oFac.cClaveReg);
    oSel.oFacs.setValue(r, "AEATEXTRA", QString::fromUtf8(QJsonDocument(oFac.hAeatExtra.toJson()).toJson(QJsonDocument::Compact)));
    refresca();
}

void TFrmExportSII::Generar()
{
    // What the check refused is named with its reasons and stays behind;
    // the others go all the same. With nothing to send the certificate is
    // never asked for.
    const QStringList aRechazadas = oSel.Rechazadas();
    const int nEnviables = oSel.nPorEnviar();
    if (!aRechazadas.isEmpty())
        VLMMSGALERT(QStringLiteral("Las siguientes facturas no superaron la validación y no se envían:") + QStringLiteral("\r\n\r\n")
                        + aRechazadas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n")
                        + (nEnviables > 0 ? QStringLiteral("Se envían las demás. ") : QString())
                        + QStringLiteral("Corríjalas, pulse 'Filtrar' y valide de nuevo para enviarlas."),
                    oSel.cTitulo);
    if (nEnviables == 0) {
        if (aRechazadas.isEmpty())
            VLMMSGINFO(QStringLiteral("No hay facturas pendientes de envío en la selección."), oSel.cTitulo);
        return;
    }
    lWorking = true;
    SetEstado();
    oProgreso->setMaximum(std::max(1, oSel.oFacs.rowCount()));
    const QStringList aMensajes = oSel.Mensajes(
        [this](int n) {
            oProgreso->setValue(n);
            QCoreApplication::processEvents();
        },
        &cEndPoint);
    lWorking = false;
    refresca();
    oProgreso->setValue(0);
    if (!oSel.EscribeMensajes(aMensajes))
        return;

    QString cCertificado = IniGet(iniUsuario(), IniUsuario::SiiCertificado).toString();
    if (cCertificado.isEmpty() || !QFileInfo(cCertificado).isFile()) {
        cCertificado = bCertificado ? bCertificado()
                                    : QFileDialog::getOpenFileName(this, QStringLiteral("Certificado digital de la empresa"), QString(),
                                                                   QStringLiteral("Certificados (*.p12 *.pfx *.pem)"));
        if (cCertificado.isEmpty())
            return;
        // The file's place is kept; its password never is.
        TIniFile oIni = iniUsuario();
        IniSet(oIni, IniUsuario::SiiCertificado, cCertificado);
    }
    QString cClave;
    bool lOk = false;
    if (bClave) {
        lOk = bClave(cClave);
    } else {
        cClave = QInputDialog::getText(this, oSel.cTitulo,
                                       QStringLiteral("Contraseña del certificado digital ") + QFileInfo(cCertificado).fileName()
                                           + QLatin1Char(':'),
                                       QLineEdit::Password, QString(), &lOk);
    }
    if (!lOk)
        return;
    m_oEnvio = std::make_unique<TEnvioSII>();
    m_oEnvio->cServidor = oSel.lPruebas ? cServidorPruebas : cServidor;
    m_oEnvio->cCertificado = cCertificado;
    m_oEnvio->cCaFichero = cCaFichero;
    m_oEnvio->nEsperaSeg = nEsperaSeg;
    m_oEnvio->SetClave(cClave);
    cClave.fill(QLatin1Char('\0'));
    m_oEnvio->bCancelar = [this] { return m_lCancelar.load(); };
    m_aPendientes = aMensajes;
    lSending = true;
    SetEstado();
    oTabs->setCurrentIndex(1);
    enviaSiguiente();
}

void TFrmExportSII::enviaSiguiente()
{
    if (m_aPendientes.isEmpty() || !m_oEnvio) {
        lSending = false;
        m_oEnvio.reset();
        SetEstado();
        return;
    }
    const QByteArray aMensaje = m_aPendientes.takeFirst().toUtf8();
    m_lCancelar = false;
    muestraPortal();
    TEnvioSII* pEnvio = m_oEnvio.get();
    const QString cRuta = cEndPoint;
    m_pHilo = QThread::create([pEnvio, cRuta, aMensaje] { pEnvio->Envia(cRuta, aMensaje); });
    connect(m_pHilo, &QThread::finished, this, &TFrmExportSII::trasEnvio, Qt::QueuedConnection);
    m_pHilo->start();
}

void TFrmExportSII::trasEnvio()
{
    if (m_pHilo) {
        m_pHilo->wait();
        m_pHilo->deleteLater();
        m_pHilo = nullptr;
    }
    if (!m_oEnvio)
        return;
    // A sending given up on closing changes nothing.
    if (m_oEnvio->lCancelado && m_lCancelar) {
        m_aPendientes.clear();
        lSending = false;
        m_oEnvio.reset();
        return;
    }
    oSel.lPermitirEnvio = oChPermitir->isChecked();
    oSel.bInforme = [](const QString& c) { SENDERRORLOG(c, QStringLiteral("Error SII")); };
    const bool lOk = oSel.Recibe(*m_oEnvio);
    muestraPortal();
    refresca();
    if (!lOk)
        m_aPendientes.clear();
    enviaSiguiente();
}

void TFrmExportSII::muestraPortal()
{
    const TUltimoEnvioSII& o = oSel.oUltimo;
    QString c = QStringLiteral("<p>Servidor elegido: <b>%1</b> (%2)</p>")
                    .arg(oSel.lPruebas ? QStringLiteral("pruebas") : QStringLiteral("real"),
                         (oSel.lPruebas ? cServidorPruebas : cServidor).toHtmlEscaped());
    if (lSending)
        c += QStringLiteral("<p><b>Enviando a la AEAT y esperando su respuesta...</b></p>");
    if (o.dMomento.isValid())
        c += QStringLiteral("<table cellspacing=4><tr><td>Último envío:</td><td><b>%1</b></td></tr>"
                            "<tr><td>Servidor:</td><td>%2</td></tr><tr><td>Código HTTP:</td><td>%3</td></tr>"
                            "<tr><td>Estado del envío:</td><td><b>%4</b></td></tr></table>")
                 .arg(o.dMomento.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")), o.cServidor.toHtmlEscaped(),
                      o.nHttp ? QString::number(o.nHttp) : QStringLiteral("-"), o.cEstadoEnvio.toHtmlEscaped());
    else if (!lSending)
        c += QStringLiteral("<p>Todavía no se ha realizado ningún envío desde esta ventana.</p>");
    oLbPortal->setText(c);
}

void TFrmExportSII::guardaAjustes()
{
    TIniFile oIni = iniUsuario();
    IniSet(oIni, IniUsuario::FrmExportSII, saveGeometry());
    IniSet(oIni, IniUsuario::FrmExportSIISpl, oSplitter->sizes().value(0));
    IniSet(oIni, IniUsuario::PermitirEnvio, oChPermitir->isChecked());
}

void TFrmExportSII::reject()
{
    // Closing, "Salir" and Escape all come here.
    if (lWorking)
        return;
    if (lSending) {
        if (!VLMMSGYESNO(QStringLiteral("Esta actualmente en un proceso de envío de información a la AEAT. Debería esperar a que "
                                        "el proceso terminase.")
                             + kCrLf + kCrLf + QStringLiteral("¿Desea abandonar el envío o el control de su respuesta?"),
                         oSel.cTitulo))
            return;
        m_lCancelar = true;
        m_aPendientes.clear();
        if (m_pHilo)
            m_pHilo->wait();
        lSending = false;
    }
    if (oSel.lValidado)
        oSel.Actualizar();
    guardaAjustes();
    TForm::reject();
}

void RegistraExportSII()
{
    TPageRegistry::RegisterAction(QStringLiteral("AeatSII"), [](QWidget* oMain) {
        TFrmExportSII oFrm(oMain);
        oFrm.ShowModal();
    });
}
