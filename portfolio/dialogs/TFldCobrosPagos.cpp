#include "portfolio/dialogs/TFldCobrosPagos.h"

#include "components/TVlmControls.h"
#include "components/TVlmThemeManager.h"
#include "components/VlmTheme.h"
#include "journal/dialogs/TFrmCobPagDirecto.h"
#include "journal/pages/TModeloApuntes.h"
#include "journal/ledger/TVistaExtracto.h"
#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "portfolio/CarteraComun.h"
#include "portfolio/CarteraDesdoblar.h"
#include "portfolio/CarteraPagina.h"
#include "portfolio/TEfecto.h"
#include "portfolio/dialogs/CarteraControles.h"
#include "portfolio/dialogs/TFrmCarteraEdit.h"
#include "portfolio/dialogs/TFrmCarteraFusion.h"
#include "portfolio/dialogs/TFrmCarteraPrint.h"
#include "portfolio/dialogs/TFrmDesdoblarVto.h"
#include "portfolio/dialogs/TFrmEfectosAsignar.h"
#include "services/CursorOcupado.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTimer>

namespace {

using CarteraPagina::Fecha;

QPixmap casillaVacia();

int anioEmpresa()
{
    return OSRV && OSRV->Periodo() > 0 ? OSRV->Periodo() : QDate::currentDate().year();
}

// The grid's columns over the page's rows; the raw value under UserRole
// for sorting.
class TModeloCartera : public QAbstractTableModel {
public:
    TModeloCartera(TFldCobrosPagos* p) : QAbstractTableModel(p), m_p(p) {}
    void Refresca()
    {
        beginResetModel();
        endResetModel();
    }
    void RefrescaFila(int r)
    {
        if (r >= 0 && r < rowCount())
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
    int rowCount(const QModelIndex& = {}) const override { return m_p->oRSBrw ? m_p->oRSBrw->rowCount() : 0; }
    int columnCount(const QModelIndex& = {}) const override { return 11; }
    QVariant headerData(int s, Qt::Orientation o, int nRole) const override
    {
        if (o == Qt::Horizontal && nRole == Qt::DisplayRole)
            return TFldCobrosPagos::Columnas().value(s);
        if (o == Qt::Horizontal && nRole == Qt::TextAlignmentRole)
            return QVariant::fromValue((s >= 9 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return {};
    }
    QVariant data(const QModelIndex& ix, int nRole) const override
    {
        const auto& ds = *m_p->oRSBrw;
        const int r = ix.row();
        auto v = [&](const char* c) { return ds.value(r, QString::fromLatin1(c)); };
        switch (ix.column()) {
        case 0:
        case 1:
        case 2: {
            const QVariant u = v(ix.column() == 0 ? "FECHA" : ix.column() == 1 ? "FECVENCIM" : "FECPAGO");
            const QDate d = Fecha(u);
            if (nRole == Qt::DisplayRole)
                return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
            if (nRole == Qt::UserRole)
                return d.isValid() ? d.toString(Qt::ISODate) : QString();
            if (ix.column() == 1 && (nRole == Qt::BackgroundRole || nRole == Qt::ForegroundRole)) {
                const qint64 n = CarteraPagina::ColorVencimiento(d, Fecha(v("FECPAGO")), QDate::currentDate(), m_p->lDarkTheme);
                if (n < 0)
                    return {};
                return nRole == Qt::BackgroundRole ? vlmQColor(n) : vlmQColor(CarteraPagina::ColorTextoVencimiento(m_p->lDarkTheme));
            }
            return {};
        }
        case 3: return nRole == Qt::DisplayRole || nRole == Qt::UserRole ? v("CUENTA") : QVariant();
        case 4: return nRole == Qt::DisplayRole || nRole == Qt::UserRole ? v("NOMBRE") : QVariant();
        case 5: return nRole == Qt::DisplayRole || nRole == Qt::UserRole ? v("TIPOEFECTO") : QVariant();
        case 6:
            if (nRole == Qt::DisplayRole || nRole == Qt::UserRole)
                return CarteraPagina::NombreEstado(m_p->aEstados, v("ESTADOID"), v("FPAGOID"), v("REMESAID"));
            return {};
        case 7:
        case 8: {
            const bool l = v(ix.column() == 7 ? "RETENIDO" : "PUNTEO").toBool();
            if (nRole == Qt::DecorationRole)
                return l ? TModeloApuntes::Imagen(QStringLiteral("check2")) : casillaVacia();
            if (nRole == Qt::UserRole)
                return l ? 1 : 0;
            return {};
        }
        case 9:
            if (nRole == Qt::DisplayRole)
                return Importes::Formato(v("IMPORTE").toDouble());
            if (nRole == Qt::UserRole)
                return v("IMPORTE").toDouble();
            if (nRole == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case 10:
            if (nRole == Qt::DisplayRole)
                return Importes::Formato(v("ASIENTO").toDouble(), 0);
            if (nRole == Qt::UserRole)
                return v("ASIENTO").toLongLong();
            if (nRole == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default: return {};
        }
    }

private:
    TFldCobrosPagos* m_p;
};

// The empty check of a flag that is off.
QPixmap casillaVacia()
{
    static const QPixmap o = [] {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(128, 128, 128), 1.2));
        g.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
        return p;
    }();
    return o;
}

TOpcion opcion(const QString& cCaption, const QString& cIcon, std::function<void()> b, bool lDisponible = true)
{
    return TOpcion{cCaption, cIcon, lDisponible ? std::move(b) : std::function<void()>()};
}

}  // namespace

bool TFldCobrosPagos::eventFilter(QObject* o, QEvent* e)
{
    if (oBrowse && o == oBrowse->viewport() && e->type() == QEvent::Resize)
        ajustaNombre();
    return TFormFolder::eventFilter(o, e);
}

void TFldCobrosPagos::ajustaNombre()
{
    if (!oBrowse || m_nAnchoNombre <= 0)
        return;
    QHeaderView* h = oBrowse->horizontalHeader();
    const int nNombre = static_cast<int>(Columnas().indexOf(QStringLiteral("Nombre")));
    int nOtras = 0;
    for (int i = 0; i < h->count(); ++i)
        if (i != nNombre && !h->isSectionHidden(i))
            nOtras += h->sectionSize(i);
    h->resizeSection(nNombre, std::max(m_nAnchoNombre, oBrowse->viewport()->width() - nOtras));
}

QStringList TFldCobrosPagos::Columnas()
{
    return {QStringLiteral("Fecha Op."), QStringLiteral("Vencimiento"), QStringLiteral("Pagado"), QStringLiteral("Cuenta"),
            QStringLiteral("Nombre"),    QStringLiteral("Forma"),       QStringLiteral("Estado"), QStringLiteral("Retenido"),
            QStringLiteral("Conciliado"), QStringLiteral("Importe"),    QStringLiteral("Asiento")};
}

TFldCobrosPagos::TFldCobrosPagos(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Cartera"), oFromPage)
{
    nHelpId = 2040;
    cKey = QStringLiteral("CobrosPagos");
    cInfo = QStringLiteral("Efectos y vencimientos de clientes y deudores (cobros) o de proveedores y acreedores (pagos), "
                           "con sus estados de cartera.");
    oRSBrw = std::make_shared<vsql::MemDataset>();
    bPideFechaPago = [](QWidget* p, QDate& d) { return TFrmCobPagDirecto::Pide(p, QString(), QDate::currentDate(), d); };
    OnInitialize = [this](TFormFolder*) { FormInitialize(); };
}

TFldCobrosPagos::~TFldCobrosPagos() = default;

int TFldCobrosPagos::nTipo() const
{
    return oRadPagos && oRadPagos->isChecked() ? 2 : 1;
}

void TFldCobrosPagos::CreateForm()
{
    auto* v = new QVBoxLayout(this);
    auto* hFiltros = new QHBoxLayout;

    hFiltros->addWidget(CarteraControles::GrupoOperacion(this, QStringLiteral("Operación"), oRadCobros, oRadPagos));

    auto* gbFp = new TVlmGroupBox(QStringLiteral("Forma de pago"), this);
    auto* vf = new QVBoxLayout(gbFp);
    oCboTipoEfecto = new TVlmComboBox(gbFp);
    oCboTipoEfecto->setMinimumWidth(170);
    oChkFinancieras = new TVlmCheckBox(QStringLiteral("Incluir cuentas financieras"), gbFp);
    vf->addWidget(oCboTipoEfecto);
    vf->addWidget(oChkFinancieras);
    vf->addStretch(1);
    hFiltros->addWidget(gbFp);

    auto* gbFe = new TVlmGroupBox(QStringLiteral("Fechas"), this);
    auto* g = new QGridLayout(gbFe);
    const auto [dIni, dFin] = TVistaExtracto::RangoPeriodo(anioEmpresa(), 0);
    oChkFecVencim = new TVlmCheckBox(QStringLiteral("Filtrar por vencimiento"), gbFe);
    oChkFecVencim->setChecked(true);
    oDtOpIni = CampoFecha(gbFe, dIni);
    oDtOpFin = CampoFecha(gbFe, dFin);
    // The bills of the year's operations fall due into the next year too
    // (a December invoice at 30 days): the due dates run on until its end.
    oDtVtoIni = CampoFecha(gbFe, dIni);
    oDtVtoFin = CampoFecha(gbFe, dFin.addYears(1));
    oEnlacesOp = new TEnlacesPeriodo(gbFe);
    oEnlacesVto = new TEnlacesPeriodo(gbFe);
    g->addWidget(oChkFecVencim, 0, 0, 1, 4);
    g->addWidget(new TVlmLabel(QStringLiteral("Operación:"), gbFe), 1, 0);
    g->addWidget(oDtOpIni, 1, 1);
    g->addWidget(oDtOpFin, 1, 2);
    g->addWidget(oEnlacesOp, 1, 3);
    g->addWidget(new TVlmLabel(QStringLiteral("Vencimiento:"), gbFe), 2, 0);
    g->addWidget(oDtVtoIni, 2, 1);
    g->addWidget(oDtVtoFin, 2, 2);
    g->addWidget(oEnlacesVto, 2, 3);
    hFiltros->addWidget(gbFe);

    auto* gbEs = new TVlmGroupBox(QStringLiteral("Estado"), this);
    auto* ve = new QVBoxLayout(gbEs);
    oCboEstado = new TVlmComboBox(gbEs);
    oCboEstado->setMinimumWidth(170);
    oChkPendientes = new TVlmCheckBox(QStringLiteral("Sólo pendientes de pago"), gbEs);
    oChkPendientes->setChecked(true);
    ve->addWidget(oCboEstado);
    ve->addWidget(oChkPendientes);
    ve->addStretch(1);
    hFiltros->addWidget(gbEs);
    hFiltros->addStretch(1);
    v->addLayout(hFiltros);

    oBrowse = new TVlmDbBrowse(this);
    oBrowse->setObjectName(QStringLiteral("BrwCartera"));
    auto* oModelo = new TModeloCartera(this);
    m_oModelo = oModelo;
    m_oVista = new QSortFilterProxyModel(this);
    m_oVista->setSourceModel(oModelo);
    m_oVista->setSortRole(Qt::UserRole);
    m_oVista->setSortCaseSensitivity(Qt::CaseInsensitive);
    oBrowse->setModel(m_oVista);
    oBrowse->setSortingEnabled(true);
    oBrowse->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::ExtendedSelection);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->verticalHeader()->hide();
    oBrowse->verticalHeader()->setDefaultSectionSize(24);
    oBrowse->horizontalHeader()->setStretchLastSection(false);
    // Widths from the font the theme gives the grid, once it has given it.
    QTimer::singleShot(0, this, [this] {
        const QFontMetrics fm(oBrowse->font());
        const char* aMuestras[] = {"00-00-00000", "00-00-00000", "00-00-00000", "43000000000", "Construcciones Lázaro",
                                   "Recibo domiciliado", "Gestión de cobro/pago", "Retenido", "Conciliado",
                                   "99.999.999,99", "999.999"};
        for (int i = 0; i < 11; ++i)
            oBrowse->setColumnWidth(i, fm.horizontalAdvance(QString::fromUtf8(aMuestras[i])) + 18);
        m_nAnchoNombre = oBrowse->columnWidth(static_cast<int>(Columnas().indexOf(QStringLiteral("Nombre"))));
        ajustaNombre();
    });
    oBrowse->viewport()->installEventFilter(this);
    v->addWidget(oBrowse, 1);

    auto* hTot = new QHBoxLayout;
    hTot->addWidget(new TVlmLabel(QStringLiteral("Totales:"), this));
    oCboTotales = new TVlmComboBox(this);
    oCboTotales->setToolTip(QStringLiteral("<b>Totales de interés</b><br>Los totales se aplican a los registros visibles, "
                                           "o a la selección cuando la hay."));
    oCboTotales->setMinimumWidth(210);
    hTot->addWidget(oCboTotales);
    oEdTotal = new TVlmNoEdit(this);
    oEdTotal->setPicture(QStringLiteral("@E 9,999,999.99"));
    oEdTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oEdTotal->setMinimumWidth(120);
    oEdTotal->setValue(0.0);
    hTot->addWidget(oEdTotal);
    oLblCuenta = new TVlmLabel(QStringLiteral("(0)"), this);
    oLblCuenta->setMinimumWidth(70);
    hTot->addWidget(oLblCuenta);
    hTot->addSpacing(20);
    auto* oAyuda = new TVlmLabel(QStringLiteral("Utilice las teclas <b>May</b> o <b>Ctrl</b> + <b>click</b> de ratón para "
                                                "seleccionar más de un registro"),
                                 this);
    oAyuda->setTextFormat(Qt::RichText);
    // A hint, not a figure: on a narrow screen it takes two lines rather
    // than widening the page.
    oAyuda->setWordWrap(true);
    hTot->addWidget(oAyuda, 1);
    v->addLayout(hTot);

    // Any filter reloads.
    connect(oRadPagos, &QRadioButton::toggled, this, [this] { RadTipoChange(); });
    connect(oCboTipoEfecto, &QComboBox::currentIndexChanged, this, [this] { recarga(); });
    connect(oCboEstado, &QComboBox::currentIndexChanged, this, [this] { recarga(); });
    for (TVlmCheckBox* c : {oChkFinancieras, oChkPendientes})
        connect(c, &QCheckBox::toggled, this, [this] { recarga(); });
    connect(oChkFecVencim, &QCheckBox::toggled, this, [this] { ChkFecVencimChange(); });
    for (TVlmDateEdit* d : {oDtOpIni, oDtOpFin})
        connect(d, &QDateEdit::dateChanged, this, [this] { recarga(); });
    for (TVlmDateEdit* d : {oDtVtoIni, oDtVtoFin})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (oChkFecVencim->isChecked())
                recarga();
        });
    oEnlacesOp->OnEnlace = [this](int n) { SetRangoFechasOp(n); };
    oEnlacesVto->OnEnlace = [this](int n) { SetRangoFechasVto(n); };
    connect(oCboTotales, &QComboBox::currentIndexChanged, this, [this] { SetTotales(); });
    OnFilterEnd = [this](TFormFolder*) { SetTotales(); };
    connect(oBrowse->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SetTotales(); });
    connect(oBrowse->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { BrowseChange(); });
}

void TFldCobrosPagos::FormInitialize()
{
    m_lCargando = true;
    aEstados = OSRV ? OSRV->ArrayEstadoEfectos(false) : QStringList();
    oCboTotales->addItems(CarteraPagina::OpcionesTotales(1));
    oCboTotales->setCurrentIndex(0);
    oCboTipoEfecto->addItem(QStringLiteral("Todas"));
    if (OSRV)
        oCboTipoEfecto->addItems(OSRV->ArrayTipoEfectos(false));
    oCboEstado->addItem(QStringLiteral("Todos"));
    oCboEstado->addItems(aEstados);
    if (XVlmThemeManager* t = vlmThemeManagerIfAny()) {
        lDarkTheme = t->IsDarkTheme();
        connect(t, &XVlmThemeManager::themeChanged, this, [this, t] {
            lDarkTheme = t->IsDarkTheme();
            if (oBrowse)
                oBrowse->viewport()->update();
        });
    }
    m_lCargando = false;
    SetData();
    // Said once per company and session, with where to mend it.
    static QSet<QString> s_aAvisadas;
    QString cMsg;
    if (OSRV && !OSRV->ValidaCartera(cMsg) && !cMsg.isEmpty() && !s_aAvisadas.contains(OSRV->Fichero())) {
        s_aAvisadas.insert(OSRV->Fichero());
        VLMMSGALERT(cMsg + cartera::kCrLf
                        + QStringLiteral("Se indican en los datos de la empresa (Fichero › Empresas, Modificar), "
                                         "pestañas «Cuentas» y «Cartera»."),
                    QStringLiteral("Errores a solucionar para gestión de cartera"));
    }
}

void TFldCobrosPagos::recarga()
{
    if (!m_lCargando)
        SetData();
}

void TFldCobrosPagos::SetData()
{
    if (!oBrowse || !OSRV)
        return;
    const bool lVto = oChkFecVencim->isChecked();
    const int nEstado = oCboEstado->currentIndex() > 0 ? oCboEstado->currentIndex() - 1 : -1;
    {
        const TCursorOcupado oCursor;
        OSRV->DatasetCartera(*oRSBrw, nTipo(), oDtOpIni->date(), oDtOpFin->date(), lVto ? oDtVtoIni->date() : QDate(),
                             lVto ? oDtVtoFin->date() : QDate(), oChkPendientes->isChecked(),
                             qMax(0, oCboTipoEfecto->currentIndex()), nEstado > 0 ? nEstado : 0, oChkFinancieras->isChecked());
        // State 0 is a state of its own, which the services read as "any".
        if (nEstado == 0)
            for (int r = oRSBrw->rowCount() - 1; r >= 0; --r)
                if (oRSBrw->value(r, QStringLiteral("ESTADOID")).toInt() != 0)
                    oRSBrw->deleteRow(r);
    }
    static_cast<TModeloCartera*>(m_oModelo)->Refresca();
    lNeedRefresh = false;
    SetTotales();
    BrowseChange();
}

int TFldCobrosPagos::nFilaActual() const
{
    if (!oBrowse || !oBrowse->currentIndex().isValid())
        return -1;
    return m_oVista->mapToSource(oBrowse->currentIndex()).row();
}

QList<int> TFldCobrosPagos::FilasSeleccionadas() const
{
    QList<int> a;
    if (!oBrowse)
        return a;
    for (const QModelIndex& ix : oBrowse->selectionModel()->selectedRows())
        a << m_oVista->mapToSource(ix).row();
    std::sort(a.begin(), a.end());
    return a;
}

void TFldCobrosPagos::SetTotales()
{
    if (!oCboTotales || m_lCargando)
        return;
    QList<int> aFilas = FilasSeleccionadas();
    if (aFilas.size() <= 1) {
        aFilas.clear();
        for (int r = 0; r < m_oVista->rowCount(); ++r)
            if (!oBrowse->isRowHidden(r))
                aFilas << m_oVista->mapToSource(m_oVista->index(r, 0)).row();
    }
    const CarteraPagina::TTotales t =
        CarteraPagina::CalculaTotales(*oRSBrw, aFilas, oCboTotales->currentIndex() + 1, QDate::currentDate());
    oEdTotal->setValue(t.nTotal);
    oLblCuenta->setText(t.Cuenta());
}

void TFldCobrosPagos::BrowseChange()
{
    const int r = nFilaActual();
    const int nEstado = r >= 0 ? oRSBrw->value(r, QStringLiteral("ESTADOID")).toInt() : -1;
    const bool lAceptar = r >= 0 && nEstado == 2;
    const bool lDirecto = r >= 0 && nEstado == 0;
    if (lAceptar != lItemAceptar || lDirecto != lItemDirecto) {
        lItemAceptar = lAceptar;
        lItemDirecto = lDirecto;
        if (isVisible())
            SetOptionLists();
    }
}

void TFldCobrosPagos::RadTipoChange()
{
    const int n = oCboTotales->currentIndex();
    const bool l = m_lCargando;
    m_lCargando = true;
    oCboTotales->clear();
    oCboTotales->addItems(CarteraPagina::OpcionesTotales(nTipo()));
    oCboTotales->setCurrentIndex(qMax(0, n));
    m_lCargando = l;
    recarga();
}

void TFldCobrosPagos::ChkFecVencimChange()
{
    oDtVtoIni->setEnabled(oChkFecVencim->isChecked());
    oDtVtoFin->setEnabled(oChkFecVencim->isChecked());
    recarga();
}

void TFldCobrosPagos::SetRangoFechasOp(int n)
{
    const auto [d1, d2] = TVistaExtracto::RangoPeriodo(anioEmpresa(), n);
    const bool l = m_lCargando;
    m_lCargando = true;
    oDtOpIni->setDate(d1);
    oDtOpFin->setDate(d2);
    m_lCargando = l;
    recarga();
}

void TFldCobrosPagos::SetRangoFechasVto(int n)
{
    const auto [d1, d2] = TVistaExtracto::RangoPeriodo(anioEmpresa(), n);
    const bool l = m_lCargando;
    m_lCargando = true;
    oDtVtoIni->setDate(d1);
    oDtVtoFin->setDate(d2);
    m_lCargando = l;
    if (oChkFecVencim->isChecked())
        recarga();
}

void TFldCobrosPagos::RefrescaFila()
{
    static_cast<TModeloCartera*>(m_oModelo)->RefrescaFila(nFilaActual());
    SetTotales();
}

void TFldCobrosPagos::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    QList<TOpcion> aMant{opcion(QStringLiteral("&Creación de efectos"), QStringLiteral("add"), [this] { AsignarEstado(); }),
                         opcion(QStringLiteral("&Fusión de efectos"), QStringLiteral("edit"), [this] { Fusion(); }),
                         opcion(QStringLiteral("&Desdoblar vencimiento"), QStringLiteral("edit"), [this] { Desdoblar(); })};
    aMant.last().lSeparator = true;
    aMant << opcion(QStringLiteral("&Editar"), QStringLiteral("edit"), [this] { EditRecord(); })
          << opcion(QStringLiteral("&Buscar (F3)"), QStringLiteral("view"), [this] { AlternaFiltro(); })
          << opcion(QStringLiteral("Ir al primer registro"), QStringLiteral("up"), [this] {
                 if (m_oVista->rowCount() > 0)
                     oBrowse->setCurrentIndex(m_oVista->index(0, 0));
             })
          << opcion(QStringLiteral("Ir al último registro"), QStringLiteral("down"), [this] {
                 if (m_oVista->rowCount() > 0)
                     oBrowse->setCurrentIndex(m_oVista->index(m_oVista->rowCount() - 1, 0));
             });
    o->SetOptionList(IFrmMain::Mantenimiento, aMant);
    o->SetOptionList(IFrmMain::Informes, {opcion(QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { Report(2); }),
                                          opcion(QStringLiteral("&Previsualizar listado"), QStringLiteral("preview"), [this] { Report(1); }),
                                          opcion(QStringLiteral("Exportar a E&xcel"), QStringLiteral("excel"), [this] { Report(3); })});
    QList<TOpcion> aOtros{opcion(QStringLiteral("Cambiar es&tado conciliado"), QStringLiteral("edit"), [this] { EstadoConciliado(); },
                                 lItemDirecto),
                          opcion(QStringLiteral("Cambiar estado retención"), QStringLiteral("edit"), [this] { Retener(); }),
                          opcion(QStringLiteral("Aceptar el efecto"), QStringLiteral("edit"), [this] { Aceptar(); }, lItemAceptar)};
    aOtros.last().lSeparator = true;
    aOtros << opcion(QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); })
           << opcion(QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); })
           << opcion(QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { Close(); });
    o->SetOptionList(IFrmMain::Otros, aOtros);
    SetInfoGroup();
}

void TFldCobrosPagos::EditRecord()
{
    const int r = nFilaActual();
    if (r < 0)
        return;
    TFrmCarteraEdit oFrm(this, r);
    oFrm.Edit();
    RefrescaFila();
    BrowseChange();
}

void TFldCobrosPagos::AsignarEstado()
{
    if (SOLOLECTURA())
        return;
    TFrmEfectosAsignar oFrm(this);
    oFrm.SetTipo(nTipo());
    oFrm.oDtOpIni->setDate(oDtOpIni->date());
    oFrm.oDtOpFin->setDate(oDtOpFin->date());
    oFrm.oDtVtoIni->setDate(oDtVtoIni->date());
    oFrm.oDtVtoFin->setDate(oDtVtoFin->date());
    oFrm.ShowModal();
    BrowseChange();
}

void TFldCobrosPagos::Retener()
{
    if (SOLOLECTURA())
        return;
    const int r = nFilaActual();
    if (r < 0 || !OSRV)
        return;
    const bool l = oRSBrw->value(r, QStringLiteral("RETENIDO")).toBool();
    // The services toggle the flag themselves; the id alone goes.
    if (OSRV->CambiaEstadoRetenido(oRSBrw->value(r, QStringLiteral("ID")).toLongLong(), !l)) {
        oRSBrw->setValue(r, QStringLiteral("RETENIDO"), l ? 0 : 1);
        RefrescaFila();
    }
}

void TFldCobrosPagos::Aceptar()
{
    if (SOLOLECTURA())
        return;
    const int r = nFilaActual();
    if (r < 0 || oRSBrw->value(r, QStringLiteral("ESTADOID")).toInt() != 2) {
        lItemAceptar = false;
        SetOptionLists();
        return;
    }
    if (!VLMMSGYESNO(QStringLiteral("Este proceso cambiar el estado del efecto a Aceptado.") + cartera::kCrLf + cartera::kCrLf
                     + QStringLiteral("¿Desea continuar?")))
        return;
    TEfecto oEf(oRSBrw->value(r, QStringLiteral("ID")).toLongLong());
    if (oEf.NuevoEstado(3, 2, QDate::currentDate())) {
        oRSBrw->setValue(r, QStringLiteral("ESTADOID"), 3);
        RefrescaFila();
        BrowseChange();
    } else {
        VLMMSGALERT(oEf.cError, QStringLiteral("Error en traspaso a Aceptado"));
    }
}

void TFldCobrosPagos::Fusion()
{
    if (SOLOLECTURA())
        return;
    TFrmCarteraFusion oFrm(this);
    oFrm.Edit();
    BrowseChange();
}

void TFldCobrosPagos::EstadoConciliado()
{
    if (SOLOLECTURA() || !OSRV)
        return;
    const QList<int> aFilas = FilasSeleccionadas();
    if (aFilas.isEmpty())
        return;
    QDate d;
    if (!bPideFechaPago(this, d))
        return;
    {
        const TCursorOcupado oCursor;
        for (int r : aFilas)
            if (OSRV->CambiaEstadoConc(oRSBrw->value(r, QStringLiteral("ID")).toLongLong(), d.isValid(), d)) {
                oRSBrw->setValue(r, QStringLiteral("FECPAGO"), d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant());
                oRSBrw->setValue(r, QStringLiteral("PUNTEO"), d.isValid() ? 1 : 0);
            }
    }
    oBrowse->viewport()->update();
    SetTotales();
}

void TFldCobrosPagos::Desdoblar()
{
    if (SOLOLECTURA())
        return;
    const int r = nFilaActual();
    if (r < 0 || oRSBrw->rowCount() == 0)
        return;
    if (Fecha(oRSBrw->value(r, QStringLiteral("FECPAGO"))).isValid()) {
        VLMMSGALERT(QStringLiteral("No se puede desdoblar un vencimiento que ya ha sido pagado/cobrado"));
        return;
    }
    // A bill already in a portfolio state or a remittance is refused too.
    const QString cRechazo = CarteraDesdoblar::Rechazo(oRSBrw->value(r, QStringLiteral("ID")).toLongLong());
    if (!cRechazo.isEmpty()) {
        VLMMSGALERT(cRechazo);
        return;
    }
    TFrmDesdoblarVto oFrm(this);
    oFrm.SetOrigen(*oRSBrw, r);
    if (oFrm.ShowModal() == 1)
        SetData();
}

void TFldCobrosPagos::Report(int nOutput)
{
    TFrmCarteraPrint oFrm(this);
    oFrm.FormInitialize();
    (nTipo() == 2 ? oFrm.oRadPagos : oFrm.oRadCobros)->setChecked(true);
    oFrm.oDtFacIni->setDate(oDtOpIni->date());
    oFrm.oDtFacFin->setDate(oDtOpFin->date());
    oFrm.oChkIncPag->setChecked(!oChkPendientes->isChecked());
    oFrm.SetOutput(nOutput);
    oFrm.ShowModal();
}

void RegistraCobrosPagos()
{
    RegisterPage<TFldCobrosPagos>(QStringLiteral("CobrosPagos"));
}
