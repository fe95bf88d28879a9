/*
 * Runs the account ledger page. CreateForm builds the account header, the date fields with their
 * period links, the totals box and the grid, and wires them so that a change of account, dates or
 * period ends in SetData, which has the view reread the rows and the page show them again. The
 * account is reached by typing its code, by CargaCuenta from other pages, or by stepping to the
 * previous or next account with "A" and "S". m_lCargando stops programmatic date changes from each
 * causing their own reload. Grid rows lead on to their journal, their note, their reconciliation
 * state and their colour.
 */
#include "journal/ledger/TFldExtracto.h"

#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "journal/listings/TFrmLibrosPrint.h"
#include "masters/TEdCuenta.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "shell/ScreenFunctions.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TPageRegistry.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

namespace {

// Colours an amount field by the sign TVistaExtracto::Signo reports: 0 is neutral, -1 negative,
// and any other result positive.
void colorSigno(TVlmNoEdit* o, double n)
{
    switch (TVistaExtracto::Signo(n)) {
    case 0: NEUTRALCOLOR(o); break;
    case -1: NEGATIVECOLOR(o); break;
    default: POSITIVECOLOR(o); break;
    }
}

} // namespace

TFldExtracto::TFldExtracto(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldApuntesBase(oFolder, QStringLiteral("Extracto"), oFromPage)
{
    nHelpId = 3000;
}

void TFldExtracto::CreateForm()
{
    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(6, 6, 6, 6);
    oMain->setSpacing(6);
    // oCab holds the account, date and totals boxes side by side; the account box gets stretch 4
    // against 1 for the totals.
    auto* oCab = new QHBoxLayout;

    auto* gbCta = new TVlmGroupBox(QStringLiteral("Cuenta"), this);
    auto* g = new QGridLayout(gbCta);
    oEdCuenta = new TEdCuenta(QString(), 1, gbCta);
    // The name takes the room the totals leave; a long one is cut short
    // rather than widening the page beyond the screen.
    oEdCuenta->oNombre->setMinimumWidth(40);
    auto* lblCod = new TVlmLabel(QStringLiteral("&Código:"), gbCta);
    lblCod->setBuddy(oEdCuenta->oEdit);
    // Both step buttons take no focus, so clicking them leaves focus in the code field or the
    // grid, where "A" and "S" keep working.
    oBtnAnterior = new TVlmButton(gbCta);
    oBtnAnterior->setIcon(vlmIcono(QStringLiteral("media_step_back"), palette().color(QPalette::ButtonText), 16));
    oBtnAnterior->setToolTip(QStringLiteral("O pulse 'A'"));
    oBtnSiguiente = new TVlmButton(gbCta);
    oBtnSiguiente->setIcon(vlmIcono(QStringLiteral("media_step_forward"), palette().color(QPalette::ButtonText), 16));
    oBtnSiguiente->setToolTip(QStringLiteral("O pulse 'S'"));
    for (TVlmButton* b : {oBtnAnterior, oBtnSiguiente}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(34);
    }
    g->addWidget(lblCod, 0, 0);
    g->addWidget(oEdCuenta, 0, 1);
    auto* hBtn = new QHBoxLayout;
    hBtn->addWidget(oBtnAnterior);
    hBtn->addWidget(oBtnSiguiente);
    g->addLayout(hBtn, 0, 2);
    g->setColumnStretch(1, 1);
    oCab->addWidget(gbCta, 4);

    auto* gbFec = new TVlmGroupBox(QStringLiteral("Fechas"), this);
    auto* gf = new QGridLayout(gbFec);
    // CampoFecha starts each field on the view's current range, so the fields and oExtracto agree
    // before any signal is connected.
    oDtDesde = CampoFecha(gbFec, oExtracto.dDesde);
    oDtHasta = CampoFecha(gbFec, oExtracto.dHasta);
    // The dates are not in the tab order: the code is what is typed.
    oDtDesde->setFocusPolicy(Qt::ClickFocus);
    oDtHasta->setFocusPolicy(Qt::ClickFocus);
    auto* lblDesde = new TVlmLabel(QStringLiteral("&Desde:"), gbFec);
    lblDesde->setBuddy(oDtDesde);
    gf->addWidget(lblDesde, 0, 0);
    gf->addWidget(oDtDesde, 0, 1);
    gf->addWidget(new TVlmLabel(QStringLiteral("Hasta:"), gbFec), 1, 0);
    gf->addWidget(oDtHasta, 1, 1);
    oEnlaces = new TEnlacesPeriodo(gbFec);
    // A period link runs SetPeriodo with its number; see RangoPeriodo for the range each number
    // gives.
    oEnlaces->OnEnlace = [this](int n) { SetPeriodo(n); };
    gf->addWidget(oEnlaces, 2, 0, 1, 2);
    oCab->addWidget(gbFec);

    auto* gbTot = new TVlmGroupBox(QStringLiteral("Totales"), this);
    auto* gt = new QGridLayout(gbTot);
    oEdDebe = NuevoImporte(gbTot, QStringLiteral("@E 9,999,999.99"));
    oEdHaber = NuevoImporte(gbTot, QStringLiteral("@E 9,999,999.99"));
    oEdDifer = NuevoImporte(gbTot, QStringLiteral("@E 999,999,999.99"));
    oEdSaldoFin = NuevoImporte(gbTot, QStringLiteral("@E 999,999,999.99"));
    gt->addWidget(new TVlmLabel(QStringLiteral("Total Debe:"), gbTot), 0, 0);
    gt->addWidget(oEdDebe, 0, 1);
    gt->addWidget(new TVlmLabel(QStringLiteral("Total Haber:"), gbTot), 1, 0);
    gt->addWidget(oEdHaber, 1, 1);
    gt->addWidget(new TVlmLabel(QStringLiteral("Diferencia:"), gbTot), 0, 2);
    gt->addWidget(oEdDifer, 0, 3);
    gt->addWidget(new TVlmLabel(QStringLiteral("Saldo:"), gbTot), 1, 2);
    gt->addWidget(oEdSaldoFin, 1, 3);
    oCab->addWidget(gbTot, 1);
    oMain->addLayout(oCab);

    // Grid columns as title, dataset field and display class; entries without a class use the
    // default display.
    creaRejilla({{QStringLiteral("Nota"), QStringLiteral("NOTA"), TModeloApuntes::Nota},
                 {QStringLiteral("Fecha"), QStringLiteral("FECHA"), TModeloApuntes::Fecha},
                 {QStringLiteral("D"), QStringLiteral("DIARIO")},
                 {QStringLiteral("Descripción"), QStringLiteral("CONCEPTO")},
                 {QStringLiteral("DH"), QStringLiteral("TIPO")},
                 {QStringLiteral("Importe"), QStringLiteral("IMPORTE"), TModeloApuntes::Importe},
                 {QStringLiteral("Saldo"), QStringLiteral("SALDO"), TModeloApuntes::Importe},
                 {QStringLiteral("Asiento"), QStringLiteral("ASIENTO"), TModeloApuntes::Entero},
                 {QStringLiteral("Conciliado"), QStringLiteral("PUNTEO"), TModeloApuntes::Conciliado},
                 {QStringLiteral("Fecha Vto."), QStringLiteral("FECVENCIM"), TModeloApuntes::Fecha},
                 {QStringLiteral("Fecha pago"), QStringLiteral("FECPAGO"), TModeloApuntes::Fecha},
                 {QStringLiteral("Color"), QStringLiteral("COLOR"), TModeloApuntes::Color}});
    // Narrow widths for the note mark (column 0), the journal (2) and the debit/credit letter (4).
    oBrowse->setColumnWidth(0, 40);
    oBrowse->setColumnWidth(2, 30);
    oBrowse->setColumnWidth(4, 40);
    oBrowse->setShowGrid(true);
    oMain->addWidget(oBrowse, 1);
    // Right-click opens the row menu at that cell; a double-click edits the row's record.
    OnBrowseContextMenu = [this](TFormFolder*, const QPoint& oPos, int nCol, int nRow) { MenuRejilla(oPos, nCol, nRow); };
    OnBrowseDblClick = [this](TFormFolder*) { EditRecord(); };

    connect(oEdCuenta, &TEdCuenta::Cambiada, this, &TFldExtracto::cuentaCambiada);
    auto cambioFecha = [this] {
        // Set while SetPeriodo writes both fields, so the two dateChanged signals do not each
        // start a reload.
        if (m_lCargando)
            return;
        oExtracto.dDesde = oDtDesde->date();
        oExtracto.dHasta = oDtHasta->date();
        // A change of dates reloads only an account that exists.
        if (!oExtracto.cCodigo.isEmpty())
            SetData();
    };
    connect(oDtDesde, &QDateEdit::dateChanged, this, cambioFecha);
    connect(oDtHasta, &QDateEdit::dateChanged, this, cambioFecha);
    connect(oBtnAnterior, &QPushButton::clicked, this, &TFldExtracto::CuentaAnterior);
    connect(oBtnSiguiente, &QPushButton::clicked, this, &TFldExtracto::CuentaSiguiente);
    // A single click in the Nota column opens the row's note at once; clicks in other columns only
    // move the current cell.
    connect(oBrowse, &QAbstractItemView::clicked, this, [this](const QModelIndex& ix) {
        if (ix.isValid() && m_oModelo->aColumnas().value(ix.column()).nClase == TModeloApuntes::Nota)
            SetOtrosDatos();
    });
    // Shows the empty state first; nothing is loaded until an account is given.
    muestraDatos();
    oEdCuenta->oEdit->setFocus();
}

void TFldExtracto::cuentaCambiada(const QString& cCodigo, const QString& cNombre)
{
    // Ignores the signal while the page is closing, so no reload runs on a page that is going
    // away.
    if (lClosing)
        return;
    // Not found: the name is cleared and the grid emptied.
    oExtracto.cCodigo = cNombre.isEmpty() ? QString() : cCodigo;
    oExtracto.cNombre = cNombre;
    SetData();
}

void TFldExtracto::CargaCuenta(const QString& cCodigo, const QString& cNombre)
{
    // Does nothing before CreateForm has built the code field.
    if (!oEdCuenta)
        return;
    // Code and name are trimmed both in the field and in the view, so SetData gets the same code
    // the field shows.
    oEdCuenta->SetCuenta(cCodigo.trimmed(), cNombre.trimmed());
    oExtracto.cCodigo = cCodigo.trimmed();
    oExtracto.cNombre = cNombre.trimmed();
    SetData();
}

void TFldExtracto::SetData()
{
    if (!oBrowse)
        return;
    // The current cell is taken before the reload and put back afterwards only if its row still
    // exists; with fewer rows the grid keeps whatever position the reload left.
    const QModelIndex ix = oBrowse->currentIndex();
    oExtracto.SetData();
    muestraDatos();
    if (ix.isValid() && ix.row() < m_oModelo->rowCount())
        oBrowse->setCurrentIndex(m_oModelo->index(ix.row(), ix.column()));
    // A completed reload clears any pending refresh request.
    lNeedRefresh = false;
}

void TFldExtracto::CalculaTotales()
{
    // The view added them up when it read the rows.
    oEdDebe->setValue(oExtracto.nDebe);
    oEdHaber->setValue(oExtracto.nHaber);
    oEdDifer->setValue(oExtracto.nDifer);
    oEdSaldoFin->setValue(oExtracto.nSaldo);
    colorSigno(oEdDifer, oExtracto.nDifer);
    colorSigno(oEdSaldoFin, oExtracto.nSaldo);
}

void TFldExtracto::CuentaAnterior()
{
    // CuentaVecina has already switched the view to the neighbouring account and reread it; here
    // the code field and the display just catch up. When there is no neighbour the page beeps and
    // nothing changes.
    if (!oExtracto.CuentaVecina(-1)) {
        Pitido();
        return;
    }
    oEdCuenta->SetCuenta(oExtracto.cCodigo, oExtracto.cNombre);
    muestraDatos();
}

void TFldExtracto::CuentaSiguiente()
{
    if (!oExtracto.CuentaVecina(1)) {
        Pitido();
        return;
    }
    oEdCuenta->SetCuenta(oExtracto.cCodigo, oExtracto.cNombre);
    muestraDatos();
}

void TFldExtracto::SetPeriodo(int nEnlace)
{
    // The year comes from the services' period when one is set (above 0); otherwise it is the year
    // of the current start date.
    const auto [d1, d2] = TVistaExtracto::RangoPeriodo(OSRV && OSRV->Periodo() > 0 ? OSRV->Periodo() : oExtracto.dDesde.year(), nEnlace);
    m_lCargando = true;
    oDtDesde->setDate(d1);
    oDtHasta->setDate(d2);
    m_lCargando = false;
    // The view is set directly as well because cambioFecha was muted; a single SetData then reads
    // the new range.
    oExtracto.dDesde = d1;
    oExtracto.dHasta = d2;
    SetData();
}

void TFldExtracto::ShowDiario()
{
    const int r = nFilaActual();
    // Nothing happens with no current row (r < 0) or on the opening row, which belongs to no
    // journal.
    if (r < 0 || oExtracto.lApertura(r))
        return;
    const QString cDiario = oExtracto.cDiario(r);
    const QDate d = oExtracto.dFecha(r);
    // The journal page is set to the row's journal and date before it reads its data.
    if (auto* p = qobject_cast<TFldApuntes*>(AbrePagina(QStringLiteral("Apuntes")))) {
        p->oDiario.cTipo = cDiario;
        p->oDiario.dDia = d;
        p->SetData();
    }
}

void TFldExtracto::SetOtrosDatos()
{
    // The row is taken before the note editor runs; after the edit, that row's NOTA cell gets the
    // page property lTieneNota and the viewport is repainted to show the mark.
    const int r = nFilaActual();
    if (!EditaNota())
        return;
    oExtracto.oDs->setValue(r, QStringLiteral("NOTA"), property("lTieneNota").toBool());
    oBrowse->viewport()->update();
}

void TFldExtracto::EstadoConciliado()
{
    const int r = nFilaActual();
    // Passes the current row's date on to the base class's change of reconciliation state.
    TFldApuntesBase::EstadoConciliado(oExtracto.dFecha(r));
}

void TFldExtracto::ConciliarExtracto()
{
    ConciliarTodo(QStringLiteral(" al extracto completo"));
}

void TFldExtracto::CambiaColor(int nColor)
{
    // The grid is repainted only when the view accepted and stored the colour.
    if (oExtracto.CambiaColorFila(nFilaActual(), nColor))
        oBrowse->viewport()->update();
}

// nTipo is passed to the dialog: 1 print, 2 preview, 3 Excel, as the option list and the report
// overrides use it. The dates always follow the page; with an account loaded, both ends of the
// account range are set to it.
void TFldExtracto::Report(int nTipo)
{
    TFrmExtractoPrint o(this);
    o.SetTipo(nTipo);
    o.oDtFecIni->setDate(oExtracto.dDesde);
    o.oDtFecFin->setDate(oExtracto.dHasta);
    if (!oExtracto.cCodigo.isEmpty()) {
        o.oEdCodigoIni->SetCuenta(oExtracto.cCodigo, oExtracto.cNombre);
        o.oEdCodigoFin->SetCuenta(oExtracto.cCodigo, oExtracto.cNombre);
    }
    o.ShowModal();
}

bool TFldExtracto::eventFilter(QObject* o, QEvent* e)
{
    if (o == oBrowse && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Plain "A", "S" and Enter in the grid are taken here and consumed (true), so the grid
        // never sees them; with Ctrl or Alt held they go on to the base filter. Enter opens the
        // row's journal.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            switch (k->key()) {
            case Qt::Key_A: CuentaAnterior(); return true;
            case Qt::Key_S: CuentaSiguiente(); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: ShowDiario(); return true;
            default: break;
            }
        }
    }
    return TFldApuntesBase::eventFilter(o, e);
}

void TFldExtracto::keyPressEvent(QKeyEvent* e)
{
    // "A" and "S" step accounts unless the code is being typed.
    const bool lEnCodigo = oEdCuenta && oEdCuenta->oEdit->hasFocus();
    if (!lEnCodigo && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && (e->key() == Qt::Key_A || e->key() == Qt::Key_S)) {
        if (e->key() == Qt::Key_A)
            CuentaAnterior();
        else
            CuentaSiguiente();
        e->accept();
        return;
    }
    TFldApuntesBase::keyPressEvent(e);
}

void TFldExtracto::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Mantenimiento,
                     {Opcion(QStringLiteral("&Editar apunte"), QStringLiteral("edit"), [this] { EditRecord(); }),
                      Opcion(QStringLiteral("&Mostrar diario"), QStringLiteral("diarios"), [this] { ShowDiario(); }),
                      Opcion(QStringLiteral("&Buscar (F3)"), QStringLiteral("view"), [this] { AlternaFiltro(); }),
                      OpcionPrimero(), OpcionUltimo()});
    o->SetOptionList(IFrmMain::Informes, {Opcion(QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { Report(1); }),
                                          Opcion(QStringLiteral("Pre&visualizar listado"), QStringLiteral("preview"), [this] { Report(2); }),
                                          Opcion(QStringLiteral("Exportar a E&xcel"), QStringLiteral("excel"), [this] { Report(3); })});
    // The fourth argument of "Otros datos del asiento" is lHayNotas(). Its separator closes the
    // group of reconciliation and note options, before refresh, help and close.
    QList<TOpcion> aOtros{Opcion(QStringLiteral("Cambiar es&tado conciliado"), QStringLiteral("edit"), [this] { EstadoConciliado(); }),
                          Opcion(QStringLiteral("Extracto completo"), QStringLiteral("edit"), [this] { ConciliarExtracto(); }),
                          Opcion(QStringLiteral("Otros &datos del asiento"), QStringLiteral("info"), [this] { SetOtrosDatos(); },
                                 lHayNotas())};
    aOtros.last().lSeparator = true;
    aOtros << Opcion(QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); })
           << Opcion(QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); })
           << Opcion(QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { Close(); });
    o->SetOptionList(IFrmMain::Otros, aOtros);
    // The option lists are set first, then the info group.
    SetInfoGroup();
}
