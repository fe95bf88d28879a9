#include "invoices/ventanas/TFldFacturas.h"

#include "components/TVlmControls.h"
#include "invoices/ventanas/TFrmIvaPrint.h"
#include "journal/notas/NotasAsiento.h"
#include "journal/pages/TFldApuntes.h"
#include "journal/pages/TModeloApuntes.h"
#include "journal/ledger/TVistaExtracto.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include "shell/VentanasProceso.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>

namespace {

const QString kPicImporte = QStringLiteral("@E 9,999,999.99");

const QString kTexto390 = QStringLiteral(
    "Tabulon no genera automáticamente el fichero telemático para el AEAT-390 debido a la gran cantidad de información "
    "que requiere dicha declaración. Desgraciadamente el programa de ayuda de la AEAT para la confección del 390 no "
    "incluye aún ninguna opción de importación de datos desde ficheros externos.\r\n\r\nNo obstante, Tabulon incorpora "
    "un informe muy completo que pretende ayudar de forma determinante a la confección de dicha liquidación. Dicho "
    "informe está incluido dentro de la opción de 'Procesos de usuario' para que incluso usted mismo pueda modificarlo "
    "a su antojo. Lo encontrará en la carpeta de 'Informes' con el nombre 'Resumen390.prg'. Dicho proceso se abrirá "
    "cuando cierre el presente formulario.");

int anioEmpresa()
{
    return OSRV && OSRV->Periodo() > 0 ? OSRV->Periodo() : QDate::currentDate().year();
}

enum Col { ColClip, ColFecha, ColSujeto, ColNombre, ColDoc, ColBase, ColCuotas, ColTotal, ColAsiento, ColCodIva, ColColor };

} // namespace

// The footer under the grid: each total right-aligned under its column,
// following the columns as they are resized or scrolled.
class TPieFacturas : public QWidget {
public:
    TPieFacturas(QTableView* oRejilla, QWidget* oParent) : QWidget(oParent), m_oRejilla(oRejilla)
    {
        setFixedHeight(oRejilla->fontMetrics().height() + 10);
        auto* h = oRejilla->horizontalHeader();
        connect(h, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(h, &QHeaderView::sectionMoved, this, [this] { update(); });
        connect(oRejilla->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    }
    QHash<int, QString> hTextos;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPalette& pal = m_oRejilla->palette();
        p.fillRect(rect(), pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(rect().topLeft(), rect().topRight());
        p.setPen(pal.color(QPalette::ButtonText));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        // The grid and the footer are siblings: both placed through the page.
        const int nX0 = m_oRejilla->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - pos().x();
        auto* h = m_oRejilla->horizontalHeader();
        for (auto it = hTextos.cbegin(); it != hTextos.cend(); ++it) {
            if (h->isSectionHidden(it.key()))
                continue;
            const QRect r(nX0 + h->sectionViewportPosition(it.key()), 0, h->sectionSize(it.key()) - 4, height());
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, it.value());
        }
    }

private:
    QTableView* m_oRejilla;
};

TFldFacturas::TFldFacturas(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Facturas"), oFromPage)
{
    nHelpId = 2010;
    OnInitialize = [](TFormFolder* p) {
        auto* o = static_cast<TFldFacturas*>(p);
        o->SetRangoFechas(0);
    };
}

void TFldFacturas::CreateForm()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    auto* h = new QHBoxLayout;
    auto* gbTipo = new TVlmGroupBox(QStringLiteral("Tipo"), this);
    auto* ht = new QHBoxLayout(gbTipo);
    oRadTipo = new TVlmRadioMenu(gbTipo);
    oRadTipo->setObjectName(QStringLiteral("oRadTipo"));
    oRadTipo->setItems({QStringLiteral("Soportado"), QStringLiteral("Repercutido")});
    oRadTipo->setValue(1);
    if (auto* l = qobject_cast<QBoxLayout*>(oRadTipo->layout()))
        l->setDirection(QBoxLayout::LeftToRight);
    ht->addWidget(oRadTipo);
    h->addWidget(gbTipo);
    auto* gbFechas = new TVlmGroupBox(QStringLiteral("Rango de fechas"), this);
    auto* hf = new QHBoxLayout(gbFechas);
    const auto [d1, d2] = TVistaExtracto::RangoPeriodo(anioEmpresa(), 0);
    oDatFecIni = CampoFecha(gbFechas, d1);
    oDatFecFin = CampoFecha(gbFechas, d2);
    oDatFecIni->setObjectName(QStringLiteral("oDatFecIni"));
    oDatFecFin->setObjectName(QStringLiteral("oDatFecFin"));
    hf->addWidget(new TVlmLabel(QStringLiteral("Desde:"), gbFechas));
    hf->addWidget(oDatFecIni);
    hf->addWidget(new TVlmLabel(QStringLiteral("Hasta:"), gbFechas));
    hf->addWidget(oDatFecFin);
    oEnlaces = new TEnlacesPeriodo(gbFechas);
    hf->addWidget(oEnlaces);
    h->addWidget(gbFechas);
    h->addStretch(1);
    v->addLayout(h);

    oBrowse = new TVlmDbBrowse(this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    const Qt::Alignment kCen = Qt::AlignHCenter | Qt::AlignVCenter;
    m_oModelo = new TModeloApuntes(oLibro.oDs,
                                   {{QStringLiteral(" "), QStringLiteral("CLIP"), TModeloApuntes::Clip},
                                    {QStringLiteral("Fecha"), QStringLiteral("FECHA"), TModeloApuntes::Fecha, kCen},
                                    {QStringLiteral("Sujeto"), QStringLiteral("SUJETO"), TModeloApuntes::Codigo},
                                    {QStringLiteral("Nombre"), QStringLiteral("NOMBRE")},
                                    {QStringLiteral("Documento"), QStringLiteral("NUMDOC")},
                                    {QStringLiteral("Base Imp."), QStringLiteral("BASE"), TModeloApuntes::Importe},
                                    {QStringLiteral("Cuotas"), QStringLiteral("CUOTAS"), TModeloApuntes::Importe},
                                    {QStringLiteral("Total"), QStringLiteral("TOTALFAC"), TModeloApuntes::Importe},
                                    {QStringLiteral("Asiento"), QStringLiteral("ASIENTO"), TModeloApuntes::Entero},
                                    {QStringLiteral("Código IVA"), QStringLiteral("CODIVAS"), TModeloApuntes::Texto, kCen},
                                    {QStringLiteral("Color"), QStringLiteral("COLOR"), TModeloApuntes::Color}},
                                   this);
    // Each entry's colour is looked up when its row is drawn.
    m_oModelo->fnColor = [this](int nFila) { return oLibro.nColor(nFila); };
    // Sorted by the values themselves: dates and amounts, not their text.
    m_oOrden = new QSortFilterProxyModel(this);
    m_oOrden->setSortRole(Qt::UserRole);
    m_oOrden->setSourceModel(m_oModelo);
    oBrowse->setModel(m_oOrden);
    auto* oDelegado = new TDelegadoApuntes(oBrowse);
    oDelegado->oMargenColor = QMargins(14, 6, 14, 6);
    oDelegado->lSinColorVacio = true;
    oBrowse->setItemDelegate(oDelegado);
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->verticalHeader()->setDefaultSectionSize(25);
    oBrowse->verticalHeader()->hide();
    oBrowse->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    oBrowse->setSortingEnabled(true);
    const int aAnchos[] = {35, 90, 65, 260, 140, 100, 100, 100, 65, 85, 50};
    for (int i = 0; i <= ColColor; ++i)
        oBrowse->setColumnWidth(i, aAnchos[i]);
    // The name takes the room left, not the colour swatch at the end.
    oBrowse->horizontalHeader()->setStretchLastSection(false);
    oBrowse->horizontalHeader()->setSectionResizeMode(ColNombre, QHeaderView::Stretch);
    v->addWidget(oBrowse, 1);
    oPie = new TPieFacturas(oBrowse, this);
    v->addWidget(oPie);

    connect(oRadTipo->buttonGroup(), &QButtonGroup::idClicked, this, [this] { SetData(); });
    for (TVlmDateEdit* d : {oDatFecIni, oDatFecFin})
        connect(d, &QDateEdit::dateChanged, this, [this] { SetData(); });
    oEnlaces->OnEnlace = [this](int n) { SetRangoFechas(n); };
    // The totals are those of the rows the filter row leaves.
    OnFilterEnd = [](TFormFolder* p) { static_cast<TFldFacturas*>(p)->CalculaTotales(); };
    // The record selector's picture opens the invoice's other data.
    connect(oBrowse, &QAbstractItemView::clicked, this, [this](const QModelIndex& ix) {
        if (ix.column() == ColClip)
            SetOtrosDatos();
    });
}

int TFldFacturas::nFila() const
{
    if (!oBrowse || !oBrowse->currentIndex().isValid())
        return -1;
    return m_oOrden->mapToSource(oBrowse->currentIndex()).row();
}

void TFldFacturas::SeleccionaFila(int n)
{
    if (!oBrowse || n < 0 || n >= oLibro.nFilas())
        return;
    const QModelIndex ix = m_oOrden->mapFromSource(m_oModelo->index(n, ColFecha));
    oBrowse->setCurrentIndex(ix);
    oBrowse->scrollTo(ix);
}

void TFldFacturas::refresca(int nFilaActual)
{
    m_oModelo->Refresca();
    // The grid's filter stays on over the rows read again.
    if (lFilterBar())
        SetFilterBar(true);
    SeleccionaFila(qMin(nFilaActual, oLibro.nFilas() - 1));
    CalculaTotales();
}

void TFldFacturas::SetData()
{
    if (!oRadTipo)
        return;
    oLibro.cTipo = oRadTipo->Value() == 2 ? QStringLiteral("R") : QStringLiteral("S");
    oLibro.dDesde = oDatFecIni->date();
    oLibro.dHasta = oDatFecFin->date();
    oLibro.SetData();
    refresca(0);
}

void TFldFacturas::SetRangoFechas(int nEnlace)
{
    const auto [d1, d2] = TVistaExtracto::RangoPeriodo(anioEmpresa(), nEnlace);
    {
        const QSignalBlocker b1(oDatFecIni), b2(oDatFecFin);
        oDatFecIni->setDate(d1);
        oDatFecFin->setDate(d2);
    }
    SetData();
}

void TFldFacturas::CalculaTotales()
{
    // Without the filter row every row is shown: the book's totals, read
    // with it, and no row needs reading.
    if (!lFilterBar()) {
        oLibro.CalculaTotales();
    } else {
        QList<int> a;
        for (int r = 0; m_oOrden && r < m_oOrden->rowCount(); ++r)
            if (!oBrowse->isRowHidden(r))
                a << m_oOrden->mapToSource(m_oOrden->index(r, 0)).row();
        oLibro.CalculaTotales(a);
    }
    if (oPie) {
        const QStringList c = aPie();
        oPie->hTextos = {{ColBase, c[0]}, {ColCuotas, c[1]}, {ColTotal, c[2]}};
        oPie->update();
    }
}

QStringList TFldFacturas::aPie() const
{
    return {TReport::Transform(oLibro.nTotalBase, kPicImporte).trimmed(),
            TReport::Transform(oLibro.nTotalCuota, kPicImporte).trimmed(),
            TReport::Transform(oLibro.nTotal(), kPicImporte).trimmed()};
}

void TFldFacturas::PostAdd(qint64 nAsiento)
{
    recarga(nAsiento);
}

void TFldFacturas::PostEdit(qint64 nAsiento)
{
    recarga(nAsiento);
}

void TFldFacturas::recarga(qint64 nAsiento)
{
    // The invoice saved may be of the other kind or out of the dates shown:
    // the book is read again under its own type and dates, and the invoice
    // stays current when it is one of them.
    const int nAntes = nFila();
    SetData();
    const int r = oLibro.FilaDe(nAsiento);
    SeleccionaFila(r >= 0 ? r : qMin(qMax(nAntes, 0), oLibro.nFilas() - 1));
}

void TFldFacturas::PostDelete(qint64 nAsiento)
{
    if (oLibro.FilaDe(nAsiento) >= 0)
        recarga(0);
}

void TFldFacturas::AddRecord()
{
    if (SOLOLECTURA())
        return;
    if (TFormFolder* p = TFldApuntesBase::AbrePaginaDesde(this, QStringLiteral("Factura")))
        QMetaObject::invokeMethod(p, "Alta", Qt::DirectConnection, Q_ARG(QString, oLibro.cTipo));
}

void TFldFacturas::EditRecord()
{
    const int r = nFila();
    if (r < 0)
        return;
    const qint64 n = oLibro.nAsiento(r);
    if (TFormFolder* p = TFldApuntesBase::AbrePaginaDesde(this, QStringLiteral("Factura")))
        QMetaObject::invokeMethod(p, "Edit", Qt::DirectConnection, Q_ARG(qint64, n));
}

void TFldFacturas::DeleteRecord()
{
    if (SOLOLECTURA())
        return;
    const int r = nFila();
    if (r < 0 || !VLMMSGYESNO(QStringLiteral("¿Desea suprimir la factura seleccionada?")))
        return;
    // The book is read again, as after a save: its totals are the books'.
    if (oLibro.Borra(r))
        recarga(0);
}

void TFldFacturas::VerExtracto()
{
    const int r = nFila();
    if (r < 0)
        return;
    const QString cCta = oLibro.oDs->value(r, QStringLiteral("CTASUJETO")).toString();
    const QString cNom = oLibro.oDs->value(r, QStringLiteral("NOMBRE")).toString();
    if (TFormFolder* p = TFldApuntesBase::AbrePaginaDesde(this, QStringLiteral("Extracto")))
        QMetaObject::invokeMethod(p, "CargaCuenta", Qt::DirectConnection, Q_ARG(QString, cCta), Q_ARG(QString, cNom));
}

void TFldFacturas::VerDiario()
{
    const int r = nFila();
    if (r < 0)
        return;
    const QDate d = oLibro.oDs->value(r, QStringLiteral("FECHA")).toDate();
    const QString cDiario = oLibro.cDiario();
    if (TFormFolder* p = TFldApuntesBase::AbrePaginaDesde(this, QStringLiteral("Apuntes")))
        QMetaObject::invokeMethod(p, "MuestraDiario", Qt::DirectConnection, Q_ARG(QString, cDiario), Q_ARG(QDate, d));
}

void TFldFacturas::SetOtrosDatos()
{
    if (SOLOLECTURA())
        return;
    const int r = nFila();
    // Invoices saved without an entry have no notes.
    if (r < 0 || oLibro.nAsiento(r) <= 0)
        return;
    bool lNota = false;
    int nColor = 0;
    EDITNOTAFACTURA(QStringLiteral("Otros datos de la factura"), oLibro.nAsiento(r), lNota, nColor, this);
    oLibro.MarcaNota(r, lNota, nColor);
    oBrowse->viewport()->update();
}

void TFldFacturas::Report()
{
    TFrmFacturasPrint::Abre(this, oRadTipo->Value(), oLibro.dDesde, oLibro.dHasta);
}

void TFldFacturas::Informe()
{
    TFrmInformeIva::Abre(this, oRadTipo->Value(), oLibro.dDesde, oLibro.dHasta);
}

void TFldFacturas::Resumen()
{
    TFrmResumenIvaPrint::Abre(this, oLibro.dDesde, oLibro.dHasta);
}

// The tax windows are installed under these action names by the tax-return
// work; until then the entries say so.
void TFldFacturas::accion(const QString& cAccion)
{
    if (TPageRegistry::HasAction(cAccion))
        TPageRegistry::RunAction(cAccion, window());
    else
        Pendiente();
}

void TFldFacturas::AeatLiquid() { accion(QStringLiteral("AeatLiquidFacturas")); }
void TFldFacturas::AeatSII() { accion(QStringLiteral("AeatSII")); }
void TFldFacturas::Aeat340() { accion(QStringLiteral("Aeat340")); }
void TFldFacturas::Aeat347() { accion(QStringLiteral("Aeat347")); }
void TFldFacturas::Aeat349() { accion(QStringLiteral("Aeat349")); }

void TFldFacturas::Aeat390()
{
    VLMMSGINFO(kTexto390, QStringLiteral("AEAT - 390"));
    const QString cFile = TVistaFacturas::cFichero390();
    if (!QFileInfo(cFile).isFile()) {
        VLMMSGALERT(QStringLiteral("No se encontró el fichero: \r\n\r\n") + QDir::toNativeSeparators(cFile));
        return;
    }
    if (VentanasProceso().LoadScript)
        VentanasProceso().LoadScript(cFile, false);
}

void TFldFacturas::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    auto ir = [this](bool lUltimo) {
        if (m_oOrden->rowCount() > 0)
            oBrowse->setCurrentIndex(m_oOrden->index(lUltimo ? m_oOrden->rowCount() - 1 : 0, ColFecha));
    };
    o->SetOptionList(IFrmMain::Mantenimiento,
                     {{QStringLiteral("&Añadir"), QStringLiteral("add"), [this] { AddRecord(); }},
                      {QStringLiteral("&Editar"), QStringLiteral("edit"), [this] { EditRecord(); }},
                      {QStringLiteral("&Suprimir"), QStringLiteral("delete"), [this] { DeleteRecord(); }},
                      {QStringLiteral("&Buscar (F3)"), QStringLiteral("view"), [this] { AlternaFiltro(); }},
                      {QStringLiteral("Ir al primer registro"), QStringLiteral("up"), [ir] { ir(false); }},
                      {QStringLiteral("Ir al último registro"), QStringLiteral("down"), [ir] { ir(true); }, true},
                      {QStringLiteral("Mostrar e&xtracto"), QStringLiteral("extractos"), [this] { VerExtracto(); }},
                      {QStringLiteral("Mostrar &diario"), QStringLiteral("diarios"), [this] { VerDiario(); }}});
    QList<TOpcion> aProcesos = {
        {QStringLiteral("&Listado"), QStringLiteral("printer"), [this] { Report(); }},
        {QStringLiteral("&Informe"), QStringLiteral("preview"), [this] { Informe(); }},
        {QStringLiteral("Resu&men"), QStringLiteral("preview"), [this] { Resumen(); }},
        {QStringLiteral("Aeat-Liquidación"), QStringLiteral("procesos"), [this] { AeatLiquid(); }},
        {QStringLiteral("Aeat-SII"), QStringLiteral("procesos"), [this] { AeatSII(); }},
        // The summaries fold under their heading.
        {(m_lResumen ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + QStringLiteral("Aeat-Resumen"), QStringLiteral("procesos"),
         [this] { AlternaResumen(); }}};
    if (m_lResumen)
        aProcesos << TOpcion{QStringLiteral("    Aeat-340"), QString(), [this] { Aeat340(); }}
                  << TOpcion{QStringLiteral("    Aeat-347"), QString(), [this] { Aeat347(); }}
                  << TOpcion{QStringLiteral("    Aeat-349"), QString(), [this] { Aeat349(); }}
                  << TOpcion{QStringLiteral("    Aeat-390"), QString(), [this] { Aeat390(); }};
    o->SetOptionList(IFrmMain::Informes, aProcesos);
    o->SetOptionList(IFrmMain::Otros,
                     {{QStringLiteral("Otros datos de la &factura"), QStringLiteral("info"),
                       [this] { SetOtrosDatos(); }, true},
                      {QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); }},
                      {QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                      {QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { Close(); }}});
}

void TFldFacturas::AlternaResumen()
{
    m_lResumen = !m_lResumen;
    SetOptionLists();
}

void RegistraLibroFacturas()
{
    RegisterPage<TFldFacturas>(QStringLiteral("Facturas"));
}
