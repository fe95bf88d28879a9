#include "journal/pages/TFldApuntes.h"
#include "journal/notas/NotasAsiento.h"

#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "journal/dialogs/TFrmCobPagDirecto.h"
#include "journal/dialogs/TFrmConcAsist.h"
#include "journal/dialogs/TFrmEmpFecRango.h"
#include "journal/dialogs/TFrmReasigMov.h"
#include "journal/editor/TFldAsiento.h"
#include "journal/ledger/TFldExtracto.h"
#include "journal/listings/TFrmLibrosPrint.h"
#include "platform/ui/VlmMsg.h"
#include "services/CursorOcupado.h"
#include "services/TContaServicios.h"
#include "shell/TFrmBrwSelect.h"
#include "platform/sql/Dataset.h"
#include "shell/ScreenFunctions.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>

namespace {

const QString kPicSaldo = QStringLiteral("@E 99,999,999.99");

TVlmNoEdit* importe(QWidget* oParent, const QString& cPicture)
{
    auto* o = new TVlmNoEdit(oParent);
    o->setPicture(cPicture);
    o->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    o->setMinimumWidth(120);
    return o;
}

// Group "Cuenta activa" and the totals, the same on both pages.
QWidget* grupoCuenta(TFldApuntesBase* p, const QString& cPicture)
{
    auto* gb = new TVlmGroupBox(QStringLiteral("Cuenta activa"), p);
    auto* g = new QGridLayout(gb);
    p->oEdNombre = new TVlmNoEdit(gb);
    p->oEdNombre->setMinimumWidth(220);
    p->oEdSaldo = importe(gb, cPicture);
    g->addWidget(new TVlmLabel(QStringLiteral("Nombre:"), gb), 0, 0);
    g->addWidget(p->oEdNombre, 0, 1);
    g->addWidget(new TVlmLabel(QStringLiteral("Saldo:"), gb), 1, 0);
    g->addWidget(p->oEdSaldo, 1, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    return gb;
}

QWidget* grupoTotales(TFldApuntesBase* p, const QString& cPicture)
{
    auto* gb = new TVlmGroupBox(QStringLiteral("Totales"), p);
    auto* g = new QGridLayout(gb);
    p->oEdDebe = importe(gb, cPicture);
    p->oEdHaber = importe(gb, cPicture);
    p->oEdDifer = importe(gb, cPicture);
    const QList<QPair<QString, TVlmNoEdit*>> a = {{QStringLiteral("Total Debe:"), p->oEdDebe},
                                                  {QStringLiteral("Total Haber:"), p->oEdHaber},
                                                  {QStringLiteral("Diferencia:"), p->oEdDifer}};
    for (int i = 0; i < a.size(); ++i) {
        g->addWidget(new TVlmLabel(a[i].first, gb), i, 0);
        g->addWidget(a[i].second, i, 1);
    }
    return gb;
}

// An option whose page or dialog is not in the program yet: shown disabled.
TOpcion opcion(const QString& cCaption, const QString& cIcon, std::function<void()> bAction, bool lDisponible = true)
{
    return TOpcion{cCaption, cIcon, lDisponible ? std::move(bAction) : std::function<void()>()};
}

} // namespace

// ================================================================ common base

TFldApuntesBase::TFldApuntesBase(TVlmTabsFolder* oFolder, const QString& cCaption, TFormFolder* oFromPage)
    : TFormFolder(oFolder, cCaption, oFromPage)
{
}

int TFldApuntesBase::nFilaActual() const
{
    if (!oBrowse || !oBrowse->currentIndex().isValid())
        return oVista().nFilas() > 0 ? 0 : -1;
    return oBrowse->currentIndex().row();
}

void TFldApuntesBase::showEvent(QShowEvent* e)
{
    TFormFolder::showEvent(e);
    if (oBrowse && lNeedRefresh && oFrmMain() && oFrmMain()->lAutoRefresh())
        SetData();
}

void TFldApuntesBase::creaRejilla(QList<TModeloApuntes::TColumna> aCols)
{
    oBrowse = new TVlmDbBrowse(this);
    m_oModelo = new TModeloApuntes(oVista().oDs, std::move(aCols), this);
    oBrowse->setModel(m_oModelo);
    oBrowse->setItemDelegate(new TDelegadoApuntes(oBrowse));
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->verticalHeader()->setDefaultSectionSize(25);
    oBrowse->verticalHeader()->hide();
    oBrowse->horizontalHeader()->setStretchLastSection(false);
    const int nDesc = [this] {
        for (int i = 0; i < m_oModelo->aColumnas().size(); ++i)
            if (m_oModelo->aColumnas()[i].cCampo == QLatin1String("CONCEPTO"))
                return i;
        return -1;
    }();
    for (int i = 0; i < m_oModelo->aColumnas().size(); ++i) {
        switch (m_oModelo->aColumnas()[i].nClase) {
        case TModeloApuntes::Nota: oBrowse->setColumnWidth(i, 28); break;
        case TModeloApuntes::Color: oBrowse->setColumnWidth(i, 50); break;
        case TModeloApuntes::Importe: oBrowse->setColumnWidth(i, 120); break;
        case TModeloApuntes::Fecha: oBrowse->setColumnWidth(i, 90); break;
        default:
            // Account codes are shown whole.
            oBrowse->setColumnWidth(i, i == nDesc ? 300 : m_oModelo->aColumnas()[i].cCampo == QLatin1String("CUENTA") ? 110 : 85);
            break;
        }
    }
    if (nDesc >= 0)
        oBrowse->horizontalHeader()->setSectionResizeMode(nDesc, QHeaderView::Stretch);
    connect(oBrowse->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { GetCuentaInfo(); });
}

void TFldApuntesBase::muestraDatos()
{
    m_oModelo->Refresca();
    // The grid's filter stays on over the lines read again.
    if (lFilterBar())
        SetFilterBar(true);
    if (oVista().nFilas() > 0)
        oBrowse->setCurrentIndex(m_oModelo->index(0, qMax(0, m_oModelo->nColumna(TModeloApuntes::Texto))));
    CalculaTotales();
}

void TFldApuntesBase::CalculaTotales()
{
    TVistaApuntes& v = oVista();
    v.CalculaTotales();
    oEdDebe->setValue(v.nDebe);
    oEdHaber->setValue(v.nHaber);
    oEdDifer->setValue(v.nDifer);
    if (lTotalesEnColor()) {
        if (v.nDifer == 0)
            NEUTRALCOLOR(oEdDifer);
        else
            NEGATIVECOLOR(oEdDifer);
    }
    GetCuentaInfo();
}

void TFldApuntesBase::GetCuentaInfo()
{
    TVistaApuntes& v = oVista();
    v.GetCuentaInfo(nFilaActual());
    oEdNombre->setValue(v.cNomCta);
    oEdSaldo->setValue(v.nSaldoCta);
}

TFormFolder* TFldApuntesBase::AbrePaginaDesde(TFormFolder* oDesde, const QString& cKey)
{
    if (!TPageRegistry::HasPage(cKey))
        return nullptr;
    TFormFolder* p = nullptr;
    if (auto* oMain = dynamic_cast<TFrmMain*>(oDesde->oFrmMain())) {
        // Opened from this page: its tab goes next to this one.
        oDesde->Select();
        p = oMain->OpenFolderPage(cKey, false);
    } else if (oDesde->oFolder()) {
        p = TPageRegistry::Create(cKey, oDesde->oFolder(), oDesde);
        if (p) {
            p->cKey = cKey;
            p->New();
        }
    }
    // The editors refresh the page they were opened from after saving.
    if (p)
        p->oFolderPage = oDesde;
    return p;
}

void TFldApuntesBase::AddAsiento()
{
    if (SOLOLECTURA())
        return;
    auto* p = qobject_cast<TFldAsiento*>(AbrePagina(QStringLiteral("Asiento")));
    if (!p)
        return;
    if (const QString c = cDiarioAsiento(); !c.isEmpty())
        p->oEd.cDiario = c;
    if (const QDate d = dFechaNueva(); d.isValid())
        p->oEd.dFecha = d;
    p->Alta();
}

void TFldApuntesBase::AddFactura()
{
    if (SOLOLECTURA())
        return;
    if (TFormFolder* p = AbrePagina(QStringLiteral("Factura"))) {
        p->setProperty("dFecha", dFechaNueva());
        QMetaObject::invokeMethod(p, "Alta", Qt::DirectConnection);
    }
}

void TFldApuntesBase::AddCobroPago()
{
    if (SOLOLECTURA())
        return;
    if (TFormFolder* p = AbrePagina(QStringLiteral("CobroPago"))) {
        p->setProperty("cDiario", cDiarioNuevo());
        p->setProperty("dFecha", dFechaNueva());
        QMetaObject::invokeMethod(p, "Alta", Qt::DirectConnection);
    }
}

void TFldApuntesBase::EditRecord()
{
    const int r = nFilaActual();
    if (oVista().DestinoEdicion(r) == TVistaApuntes::Nada)
        return;
    // EDITASIENTO opens the invoice editor for an invoice's line and the
    // entry editor for any other, from the current page: this one.
    Select();
    if (dynamic_cast<TFrmMain*>(oFrmMain())) {
        EDITASIENTO(oVista().nAsiento(r));
        return;
    }
    if (auto* p = qobject_cast<TFldAsiento*>(AbrePagina(QStringLiteral("Asiento"))))
        p->Edit(oVista().nAsiento(r));
}

void TFldApuntesBase::DeleteRecord()
{
    if (oVista().BorraAsiento(nFilaActual()))
        muestraDatos();
}

void TFldApuntesBase::VerExtracto()
{
    const int r = nFilaActual();
    if (r < 0)
        return;
    const QString cCta = oVista().cCuenta(r);
    const QString cNom = oVista().cNomCta;
    if (TFormFolder* p = AbrePagina(QStringLiteral("Extracto")))
        QMetaObject::invokeMethod(p, "CargaCuenta", Qt::DirectConnection, Q_ARG(QString, cCta), Q_ARG(QString, cNom));
}

QList<int> TFldApuntesBase::FilasVisibles() const
{
    QList<int> a;
    for (int r = 0; r < oVista().nFilas(); ++r)
        if (!oBrowse || !oBrowse->isRowHidden(r))
            a << r;
    return a;
}

void TFldApuntesBase::EstadoConciliado(const QDate& dInicial)
{
    const int r = nFilaActual();
    if (SOLOLECTURA() || r < 0 || oVista().nId(r) <= 0)
        return;
    QDate d;
    if (!TFrmCobPagDirecto::Pide(this, QString(), dInicial, d))
        return;
    if (oVista().CambiaConciliado(r, d))
        oBrowse->viewport()->update();
}

void TFldApuntesBase::ConciliarTodo(const QString& cSufijo)
{
    if (SOLOLECTURA() || oVista().nFilas() == 0)
        return;
    QDate d;
    if (!TFrmCobPagDirecto::Pide(this, cSufijo, QDate::currentDate(), d))
        return;
    const QModelIndex ix = oBrowse->currentIndex();
    {
        const TCursorOcupado oCursor;
        oVista().ConciliaFilas(FilasVisibles(), d);
    }
    m_oModelo->Refresca();
    if (ix.isValid())
        oBrowse->setCurrentIndex(m_oModelo->index(ix.row(), ix.column()));
}

bool TFldApuntesBase::lHayNotas()
{
    return TPageRegistry::HasAction(QStringLiteral("EDITNOTA"));
}

bool TFldApuntesBase::EditaNota()
{
    const int r = nFilaActual();
    if (!lHayNotas() || SOLOLECTURA() || r < 0 || oVista().nAsiento(r) <= 0)
        return false;
    // The notes dialog is reached by name: it reads the entry and the title
    // from the page's properties and leaves its answer in two more.
    setProperty("nAsiento", oVista().nAsiento(r));
    setProperty("cTitulo", QStringLiteral("Otros datos del Asiento"));
    setProperty("lNotaAceptada", false);
    setProperty("lTieneNota", false);
    TPageRegistry::RunAction(QStringLiteral("EDITNOTA"), this);
    return property("lNotaAceptada").toBool();
}

void TFldApuntesBase::MenuRejilla(const QPoint& oPos, int nCol, int nRow)
{
    if (nCol < 0 || nRow < 0)
        return;
    const QModelIndex ix = m_oModelo->index(nRow, nCol);
    oBrowse->setCurrentIndex(ix);
    const QString cValor = ix.data().toString();
    QMenu oMenu(this);
    connect(oMenu.addAction(QStringLiteral("Filtrar por esta columna")), &QAction::triggered, this, [this, nCol, cValor] {
        SetFilterBar(true);
        QuitaFiltros();
        FiltraColumna(nCol, cValor);
    });
    const TModeloApuntes::Clase nClase = m_oModelo->aColumnas()[nCol].nClase;
    if (nClase == TModeloApuntes::Conciliado) {
        oMenu.addSeparator();
        QAction* a = oMenu.addAction(QStringLiteral("Cambia estado conciliado"));
        a->setCheckable(true);
        a->setChecked(oVista().oDs->value(nRow, QStringLiteral("PUNTEO")).toBool());
        connect(a, &QAction::triggered, this, [this] { ConciliaFila(); });
    } else if (nClase == TModeloApuntes::Color) {
        oMenu.addSeparator();
        for (int n = 0; n <= 6; ++n) {
            QAction* a = oMenu.addAction(QStringLiteral("&%1").arg(n));
            const unsigned c = TVistaApuntes::ColorFondo(n);
            QPixmap px(12, 12);
            px.fill(QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
            a->setIcon(QIcon(px));
            connect(a, &QAction::triggered, this, [this, n] { CambiaColor(n); });
        }
    }
    oMenu.exec(oPos);
}

TOpcion TFldApuntesBase::OpcionPrimero()
{
    return opcion(QStringLiteral("Ir al primer registro"), QStringLiteral("up"), [this] {
        if (m_oModelo->rowCount() > 0)
            oBrowse->setCurrentIndex(m_oModelo->index(0, qMax(0, oBrowse->currentIndex().column())));
    });
}

TOpcion TFldApuntesBase::OpcionUltimo()
{
    return opcion(QStringLiteral("Ir al último registro"), QStringLiteral("down"), [this] {
        if (m_oModelo->rowCount() > 0)
            oBrowse->setCurrentIndex(m_oModelo->index(m_oModelo->rowCount() - 1, qMax(0, oBrowse->currentIndex().column())));
    });
}

TOpcion TFldApuntesBase::Opcion(const QString& cCaption, const QString& cIcon, std::function<void()> bAction, bool lDisponible)
{
    return opcion(cCaption, cIcon, std::move(bAction), lDisponible);
}

TVlmNoEdit* TFldApuntesBase::NuevoImporte(QWidget* oParent, const QString& cPicture)
{
    return importe(oParent, cPicture);
}

QList<TOpcion> TFldApuntesBase::opcionesMantenimiento()
{
    return {opcion(QStringLiteral("Añadir &asiento"), QStringLiteral("add"), [this] { AddAsiento(); }),
            opcion(QStringLiteral("Añadir &factura"), QStringLiteral("facturas"), [this] { AddFactura(); },
                   TPageRegistry::HasPage(QStringLiteral("Factura"))),
            opcion(QStringLiteral("Añadir &cobro/pago"), QStringLiteral("cartera"), [this] { AddCobroPago(); },
                   TPageRegistry::HasPage(QStringLiteral("CobroPago"))),
            opcion(QStringLiteral("&Editar"), QStringLiteral("edit"), [this] { EditRecord(); }),
            opcion(QStringLiteral("&Suprimir"), QStringLiteral("delete"), [this] { DeleteRecord(); }),
            opcion(QStringLiteral("&Buscar (F3)"), QStringLiteral("view"),
                   [this] { AlternaFiltro(); }),
            OpcionPrimero(),
            OpcionUltimo(),
            opcion(QStringLiteral("&Mostrar extracto"), QStringLiteral("extractos"), [this] { VerExtracto(); },
                   TPageRegistry::HasPage(QStringLiteral("Extracto")))};
}

// ================================================================ journal page

TFldApuntes::TFldApuntes(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldApuntesBase(oFolder, QStringLiteral("Diario"), oFromPage)
{
    nHelpId = 2000;
}

void TFldApuntes::CreateForm()
{
    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(6, 6, 6, 6);
    oMain->setSpacing(6);
    auto* oCab = new QHBoxLayout;

    auto* gbDia = new TVlmGroupBox(QStringLiteral("Diario"), this);
    auto* g = new QGridLayout(gbDia);
    auto* lblTipo = new TVlmLabel(QStringLiteral("Tipo:"), gbDia);
    oCboTipo = new TVlmComboBox(gbDia);
    oCboTipo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                        QStringLiteral("9"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("M"),
                        QStringLiteral("R")});
    oCboTipo->setCurrentText(oDiario.cTipo);
    oCboTipo->setToolTip(QStringLiteral("<b>Tipo de diario</b><br>1..9: Diarios de usuario<br>A: Apertura<br>"
                                        "C: Cierre<br>M: Amortización<br>R: Regularización<br>"));
    lblTipo->setBuddy(oCboTipo);
    auto* lblFecha = new TVlmLabel(QStringLiteral("Fecha:"), gbDia);
    oDatFecha = new TVlmDateEdit(gbDia);
    oDatFecha->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    oDatFecha->setCalendarPopup(true);
    oDatFecha->setDate(oDiario.dDia);
    lblFecha->setBuddy(oDatFecha);
    // The journal opens ready for the date to be typed.
    oFocoInicial = oDatFecha;
    oBtnAnterior = new TVlmButton(gbDia);
    oBtnAnterior->setIcon(vlmIcono(QStringLiteral("media_step_back"), palette().color(QPalette::ButtonText), 16));
    oBtnAnterior->setToolTip(QStringLiteral("O pulse 'A'"));
    oBtnSiguiente = new TVlmButton(gbDia);
    oBtnSiguiente->setIcon(vlmIcono(QStringLiteral("media_step_forward"), palette().color(QPalette::ButtonText), 16));
    oBtnSiguiente->setToolTip(QStringLiteral("O pulse 'S'"));
    oBtnNotas = new TVlmButton(gbDia);
    oBtnNotas->setIcon(vlmIcono(QStringLiteral("busqueda"), palette().color(QPalette::ButtonText), 16));
    oBtnNotas->setToolTip(QStringLiteral("Mostrar fechas con apuntes que tengan notas"));
    for (TVlmButton* b : {oBtnAnterior, oBtnSiguiente, oBtnNotas}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(34);
    }
    g->addWidget(lblTipo, 0, 0);
    g->addWidget(oCboTipo, 0, 1);
    g->addWidget(lblFecha, 1, 0);
    g->addWidget(oDatFecha, 1, 1);
    auto* hBtn = new QHBoxLayout;
    hBtn->addWidget(oBtnAnterior);
    hBtn->addWidget(oBtnSiguiente);
    hBtn->addWidget(oBtnNotas);
    hBtn->addStretch(1);
    g->addLayout(hBtn, 2, 0, 1, 2);
    oCab->addWidget(gbDia);
    oCab->addWidget(grupoCuenta(this, kPicSaldo), 2);
    oCab->addWidget(grupoTotales(this, kPicSaldo), 1);
    oMain->addLayout(oCab);

    creaRejilla({{QStringLiteral(" "), QStringLiteral("NOTA"), TModeloApuntes::Nota},
                 {QStringLiteral("Cuenta"), QStringLiteral("CUENTA")},
                 {QStringLiteral("Docum."), QStringLiteral("DOCUM"), TModeloApuntes::Entero},
                 {QStringLiteral("Descripción"), QStringLiteral("CONCEPTO")},
                 {QStringLiteral("DH"), QStringLiteral("TIPO")},
                 {QStringLiteral("Importe"), QStringLiteral("IMPORTE"), TModeloApuntes::Importe},
                 {QStringLiteral("Asiento"), QStringLiteral("ASIENTO"), TModeloApuntes::Entero},
                 {QStringLiteral("Conciliado"), QStringLiteral("PUNTEO"), TModeloApuntes::Conciliado},
                 {QStringLiteral("Fecha Vto."), QStringLiteral("FECVENCIM"), TModeloApuntes::Fecha},
                 {QStringLiteral("Fecha pago"), QStringLiteral("FECPAGO"), TModeloApuntes::Fecha},
                 {QStringLiteral("Color"), QStringLiteral("COLOR"), TModeloApuntes::Color}});
    oBrowse->setColumnWidth(4, 40);
    oMain->addWidget(oBrowse, 1);
    OnBrowseContextMenu = [this](TFormFolder*, const QPoint& oPos, int nCol, int nRow) { MenuRejilla(oPos, nCol, nRow); };

    connect(oCboTipo, &QComboBox::currentTextChanged, this, [this](const QString& c) {
        if (m_lCargando)
            return;
        oDiario.cTipo = c;
        carga(0);
    });
    connect(oDatFecha, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (m_lCargando || !d.isValid())
            return;
        oDiario.dDia = d;
        carga(0);
    });
    connect(oBtnAnterior, &QPushButton::clicked, this, &TFldApuntes::DiarioAnterior);
    connect(oBtnSiguiente, &QPushButton::clicked, this, &TFldApuntes::DiarioSiguiente);
    connect(oBtnNotas, &QPushButton::clicked, this, &TFldApuntes::FechasConNotas);
    connect(oBrowse, &QAbstractItemView::clicked, this, [this](const QModelIndex& ix) {
        if (ix.isValid() && m_oModelo->aColumnas().value(ix.column()).nClase == TModeloApuntes::Nota)
            SetOtrosDatos();
    });
    carga(0);
}

void TFldApuntes::carga(int nMover)
{
    oDiario.Carga(nMover);
    // Stepping may have moved the date: the control shows the new one
    // without reading the lines again.
    m_lCargando = true;
    oDatFecha->setDate(oDiario.dDia);
    oCboTipo->setCurrentText(oDiario.cTipo);
    m_lCargando = false;
    muestraDatos();
    lNeedRefresh = false;
}

void TFldApuntes::SetData()
{
    if (oDatFecha)
        carga(0);
}

void TFldApuntes::MuestraDiario(const QString& cDiario, const QDate& dFecha)
{
    oDiario.cTipo = cDiario;
    oDiario.dDia = dFecha;
    if (oDatFecha)
        carga(0);
}

void TFldApuntes::DiarioAnterior()
{
    carga(-1);
}

void TFldApuntes::DiarioSiguiente()
{
    carga(1);
}

void TFldApuntes::DeleteDiario()
{
    if (oDiario.BorraDiario())
        muestraDatos();
}

void TFldApuntes::SetOtrosDatos()
{
    const int r = nFilaActual();
    if (!EditaNota())
        return;
    // Every line of the entry shows whether the entry now has a note.
    const qint64 n = oDiario.nAsiento(r);
    const bool lNota = property("lTieneNota").toBool();
    for (int i = 0; i < oDiario.nFilas(); ++i)
        if (oDiario.nAsiento(i) == n)
            oDiario.oDs->setValue(i, QStringLiteral("NOTA"), lNota);
    oBrowse->viewport()->update();
}

void TFldApuntes::FechasConNotas()
{
    if (!OSRV)
        return;
    const vsql::Dataset oNotas = OSRV->ApuntesConNotas();
    // Shown with the screen's dates; the chosen row gives journal and date.
    QList<QVariantList> aFilas;
    QList<QDate> aFechas;
    for (int r = 0; r < oNotas.rowCount(); ++r) {
        const QVariant u = oNotas.value(r, 1);
        const QDate d = u.typeId() == QMetaType::QDate ? u.toDate() : QDate::fromString(u.toString().left(10), Qt::ISODate);
        aFechas << d;
        aFilas << QVariantList{oNotas.value(r, 0).toString().trimmed(), d.toString(QStringLiteral("dd-MM-yyyy")),
                               oNotas.value(r, 2).toString().simplified()};
    }
    auto oDs = std::make_shared<vsql::Dataset>(QStringList{QStringLiteral("DIARIO"), QStringLiteral("FECHA"), QStringLiteral("NOTA")},
                                               QStringList(3), aFilas);
    TFrmBrwSelect oFrm(this);
    oFrm.setWindowTitle(QStringLiteral("Apuntes con notas"));
    oFrm.SetDataset(oDs, {QStringLiteral("Diario"), QStringLiteral("Fecha"), QStringLiteral("Nota")});
    if (oFrm.ShowModal() != 1)
        return;
    const int r = oFrm.nFilaElegida();
    if (r < 0 || r >= aFechas.size() || !aFechas.at(r).isValid())
        return;
    oDiario.cTipo = aFilas.at(r).at(0).toString();
    oDiario.dDia = aFechas.at(r);
    carga(0);
}

void TFldApuntes::Report(int nTipo)
{
    // Made on the first request and kept hidden: it keeps its choices and
    // the next page number while the page lives.
    if (!oDlgPrint) {
        oDlgPrint = new TFrmDiarioPrint(this);
        oDlgPrint->oDtFecIni->setDate(oDiario.dDia);
        oDlgPrint->oDtFecFin->setDate(oDiario.dDia);
        oDlgPrint->SetDiario(oDiario.cTipo);
    }
    oDlgPrint->SetTipo(nTipo);
    oDlgPrint->ShowModal();
}

void TFldApuntes::CambiaColor(int nColor)
{
    const int r = nFilaActual();
    if (oDiario.CambiaColor(r, nColor))
        oBrowse->viewport()->update();
}

bool TFldApuntes::eventFilter(QObject* o, QEvent* e)
{
    if (o == oBrowse && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (k->key() == Qt::Key_A) {
                DiarioAnterior();
                return true;
            }
            if (k->key() == Qt::Key_S) {
                DiarioSiguiente();
                return true;
            }
        }
    }
    return TFldApuntesBase::eventFilter(o, e);
}

void TFldApuntes::keyPressEvent(QKeyEvent* e)
{
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && (e->key() == Qt::Key_A || e->key() == Qt::Key_S)) {
        if (e->key() == Qt::Key_A)
            DiarioAnterior();
        else
            DiarioSiguiente();
        e->accept();
        return;
    }
    TFldApuntesBase::keyPressEvent(e);
}

void TFldApuntes::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Mantenimiento, opcionesMantenimiento());
    o->SetOptionList(IFrmMain::Informes, {opcion(QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { Report(1); }),
                                          opcion(QStringLiteral("Pre&visualizar listado"), QStringLiteral("preview"), [this] { Report(2); }),
                                          opcion(QStringLiteral("Exportar a E&xcel"), QStringLiteral("excel"), [this] { Report(3); })});
    QList<TOpcion> aOtros{opcion(QStringLiteral("B&orrar el diario activo"), QStringLiteral("delete"), [this] { DeleteDiario(); }),
                          opcion(QStringLiteral("Cambiar es&tado conciliado"), QStringLiteral("edit"),
                                 [this] { EstadoConciliado(QDate::currentDate()); }),
                          opcion(QStringLiteral("Diario completo"), QStringLiteral("edit"),
                                 [this] { ConciliarTodo(QStringLiteral(" al diario completo")); }),
                          opcion(QStringLiteral("Otros &datos del asiento"), QStringLiteral("info"), [this] { SetOtrosDatos(); },
                                 lHayNotas())};
    aOtros.last().lSeparator = true;
    aOtros << opcion(QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); })
           << opcion(QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); })
           << opcion(QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { Close(); });
    o->SetOptionList(IFrmMain::Otros, aOtros);
    SetInfoGroup();
}

// ================================================================ session page

TFldSesion::TFldSesion(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldApuntesBase(oFolder, QStringLiteral("Sesión"), oFromPage)
{
    nHelpId = 2060;
}

void TFldSesion::CreateForm()
{
    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(6, 6, 6, 6);
    oMain->setSpacing(6);
    auto* oCab = new QHBoxLayout;
    auto* gbApu = new TVlmGroupBox(QStringLiteral("Apunte"), this);
    auto* g = new QGridLayout(gbApu);
    oEdTipo = new TVlmNoEdit(gbApu);
    oEdTipo->setMinimumWidth(40);
    oEdFecha = new TVlmNoEdit(gbApu);
    oEdFecha->setMinimumWidth(90);
    g->addWidget(new TVlmLabel(QStringLiteral("Tipo:"), gbApu), 0, 0);
    g->addWidget(oEdTipo, 0, 1);
    g->addWidget(new TVlmLabel(QStringLiteral("Fecha:"), gbApu), 1, 0);
    g->addWidget(oEdFecha, 1, 1);
    oCab->addWidget(gbApu);
    oCab->addWidget(grupoCuenta(this, QStringLiteral("@E 9,999,999.99")), 2);
    oCab->addWidget(grupoTotales(this, QStringLiteral("@E 9,999,999.99")), 1);
    oMain->addLayout(oCab);
    creaRejilla({{QStringLiteral("Cuenta"), QStringLiteral("CUENTA")},
                 {QStringLiteral("Docum."), QStringLiteral("DOCUM"), TModeloApuntes::Entero},
                 {QStringLiteral("Descripción"), QStringLiteral("CONCEPTO")},
                 {QStringLiteral("DH"), QStringLiteral("TIPO")},
                 {QStringLiteral("Importe"), QStringLiteral("IMPORTE"), TModeloApuntes::Importe},
                 {QStringLiteral("Asiento"), QStringLiteral("ASIENTO"), TModeloApuntes::Entero},
                 {QStringLiteral("Conciliado"), QStringLiteral("PUNTEO"), TModeloApuntes::ConciliadoCruz}});
    oBrowse->setColumnWidth(3, 40);
    oMain->addWidget(oBrowse, 1);
    SetData();
}

void TFldSesion::SetData()
{
    if (!oBrowse)
        return;
    oSesion.SetData();
    muestraDatos();
    lNeedRefresh = false;
}

void TFldSesion::UpdControls()
{
    const int r = nFilaActual();
    oSesion.GetCuentaInfo(r);
    oEdNombre->setValue(oSesion.cNomCta);
    oEdSaldo->setValue(oSesion.nSaldoCta);
    oEdTipo->setValue(oSesion.cDiario(r));
    const QDate d = oSesion.dFecha(r);
    oEdFecha->setValue(d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString());
}

QString TFldSesion::cDiarioNuevo() const
{
    const QString c = oSesion.cDiario(nFilaActual());
    return c.isEmpty() ? QStringLiteral("1") : c;
}

QDate TFldSesion::dFechaNueva() const
{
    // The current row's date, else the editor's own default.
    return oSesion.dFecha(nFilaActual());
}

std::unique_ptr<TReport> TFldSesion::Listado() const
{
    auto o = std::make_unique<TReport>(QStringLiteral("Sesión"));
    o->aTitle = {QStringLiteral("*** LIBRO DIARIO DE LA SESION ACTIVA ***")};
    o->oDataFont = QFont(QStringLiteral("Arial Narrow"), 10);
    o->oTitleFont = QFont(QStringLiteral("Arial Narrow"), 12, QFont::Bold);
    o->oHeaderFont = QFont(QStringLiteral("Arial Narrow"), 8);
    o->oHeader = {TRptLine{}};  // the company's header
    const QString cPic = QStringLiteral("@E 999,999,999.99");
    o->AddColumn({{QStringLiteral("Diario")}, TReport::Col(0), 6, Qt::AlignHCenter});
    o->AddColumn({{QStringLiteral("Fecha")}, TReport::Col(1), 8, {}, QStringLiteral("99-99-9999")});
    o->AddColumn({{QStringLiteral("Doc.")}, TReport::Col(2), 4, {}, QStringLiteral("@E 999")});
    o->AddColumn({{QStringLiteral("Cuenta")}, TReport::Col(3), 9, Qt::AlignLeft});
    o->AddColumn({{QStringLiteral("Descripción / Nombre de la Cuenta")}, TReport::Col(4), 40, Qt::AlignLeft});
    o->AddColumn({{QStringLiteral("Debe")}, TReport::Col(5), 12, {}, cPic, true});
    o->AddColumn({{QStringLiteral("Haber")}, TReport::Col(6), 12, {}, cPic, true});
    const vsql::MemDataset& ds = *oSesion.oDs;
    for (int r = 0; r < ds.rowCount(); ++r) {
        const double n = ds.value(r, QStringLiteral("IMPORTE")).toDouble();
        const bool lDebe = ds.value(r, QStringLiteral("TIPO")).toString().trimmed().compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0;
        o->AddLine({oSesion.cDiario(r), oSesion.dFecha(r), ds.value(r, QStringLiteral("DOCUM")), oSesion.cCuenta(r),
                    ds.value(r, QStringLiteral("CONCEPTO")).toString().trimmed(), lDebe ? n : 0.0, lDebe ? 0.0 : n});
        o->AddLine({QVariant(), QVariant(), QVariant(), QVariant(), ds.value(r, QStringLiteral("NOMCTA")).toString().trimmed(),
                    QVariant(), QVariant()});
    }
    return o;
}

void TFldSesion::Report(int nTipo)
{
    auto o = Listado();
    switch (nTipo) {
    case 1: o->Print(); break;
    case 2: o->Preview(this, true); break;
    case 3: o->ToExcel(); break;
    default: break;
    }
}

void TFldSesion::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Mantenimiento, opcionesMantenimiento());
    o->SetOptionList(IFrmMain::Informes, {opcion(QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { Report(1); }),
                                          opcion(QStringLiteral("Pre&visualizar listado"), QStringLiteral("preview"), [this] { Report(2); }),
                                          opcion(QStringLiteral("Exportar a E&xcel"), QStringLiteral("excel"), [this] { Report(3); })});
    o->SetOptionList(IFrmMain::Otros, {opcion(QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); }),
                                       opcion(QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }),
                                       opcion(QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { Close(); })});
    SetInfoGroup();
}

// ================================================================ registry

void RegistraPaginasApuntes()
{
    RegisterPage<TFldApuntes>(QStringLiteral("Apuntes"));
    RegisterPage<TFldSesion>(QStringLiteral("Sesion"));
    RegisterPage<TFldExtracto>(QStringLiteral("Extracto"));
    RegistraDialogosLibros();
}

void RegistraDialogosLibros()
{
    RegistraNotasAsiento();
    // Bank postings in assisted mode ask the user among several lines.
    TAsientoContable::bElegirPorDefecto = [](const QList<QPair<qint64, QString>>& aCandidatos) {
        return TFrmConcAsist::Elector(QApplication::activeWindow())(aCandidatos);
    };
    TPageRegistry::RegisterAction(QStringLiteral("Reasignacion"), [](QWidget* oMain) {
        TFrmReasigMov o(oMain);
        o.ShowModal();
    });
    TPageRegistry::RegisterAction(QStringLiteral("RangoTrabajo"), [](QWidget* oMain) {
        TFrmEmpFecRango o(oMain);
        o.ShowModal();
    });
}
