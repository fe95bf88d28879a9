/*
 * Runs a tab page of a folder. New inserts the page into the folder, builds the form, opens its
 * main dataset on the company connection, wires the grid's double-click, context menu, keys and
 * saved column layout, and then selects the page. ShowPage fills the main window's option panels
 * and rereads the data when the page is flagged. SetData rereads oRSMain and reapplies the column
 * filters. Close asks about unsaved changes and lets OnClose veto; then Free saves the grid
 * layout, deletes the registered components and removes the tab.
 */
#include "shell/TFormFolder.h"

#include "components/TBarraFiltros.h"
#include "components/TVlmThemeManager.h"
#include "platform/sql/DatasetModel.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/SettingsFiles.h"
#include "shell/TFormDataset.h"
#include "shell/TFrmMainLink.h"

#include <QApplication>
#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <QMenu>

namespace {

// The user's settings file, when the services object knows the data root.
std::unique_ptr<TIniFile> iniUsuario()
{
    // Without the services object there is no file, and callers skip reading or saving the layout.
    if (!OSRV)
        return nullptr;
    return std::make_unique<TIniFile>(OSRV->cUserFile());
}

} // namespace

TFormFolder::TFormFolder(TVlmTabsFolder* oFolder, const QString& cCaption, TFormFolder* oFromPage)
    : TVlmTabsFolderPage(nullptr), oFolderPage(oFromPage), m_oFolder(oFolder), m_cCaption(cCaption)
{
    setFocusPolicy(Qt::StrongFocus);
}

TFormFolder::~TFormFolder()
{
    // Deleted with its folder (the main window closing) the page only keeps
    // its grid layout and ends its components: the folder is going too.
    Free(false);
}

IFrmMain* TFormFolder::oFrmMain() const
{
    // Panel calls go to the main window only when this folder lives in it.
    return IsDockedToMain() ? FrmMain() : nullptr;
}

bool TFormFolder::IsDockedToMain() const
{
    return FrmMain() && m_oFolder && FrmMain()->widget() && m_oFolder->window() == FrmMain()->widget();
}

void TFormFolder::Ayuda()
{
    if (FrmMain())
        FrmMain()->ShowHelp(nHelpId);
}

void TFormFolder::Pendiente()
{
    VLMMSGINFO(QStringLiteral("Proceso pendiente de realización, disculpe las molestias."));
}

void TFormFolder::New()
{
    // The control of the page that last had the focus gets it back when the
    // page is entered again and its grid is empty.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* oOld, QWidget*) {
        // Only controls inside the page, other than the grid and the page itself, are remembered;
        // focusInEvent gives them the focus back.
        if (oOld && oOld != this && oOld != oBrowse && isAncestorOf(oOld))
            m_oActiveControl = oOld;
    });
    Create();
    CreateForm();
    if (OnInitialize)
        OnInitialize(this);
    // The controls just made take the active theme (none before the main
    // window has made the theme manager).
    if (XVlmThemeManager* oTheme = vlmThemeManagerIfAny())
        oTheme->SetDescendentsTheme(this);

    // Only a database dataset with no connection yet is opened, and only when a company connection
    // exists. An open error is reported under the caption, and the page still opens.
    if (oRSMain && !oRSMain->IsMemory() && !oRSMain->DataSource() && OSRV && OSRV->GetDSEmpresa()) {
        oRSMain->SetDataSource(OSRV->GetDSEmpresa());
        try {
            oRSMain->Open();
        } catch (const vsql::SqlError&) {
            OSRV->ShowError(m_cCaption);
        }
    }
    if (oBrowse) {
        if (oRSMain)
            oBrowse->setDataset(oRSMain);
        oBrowse->setAlternatingRowColors(true);
        oBrowse->setShowGrid(true);
        oBrowse->installEventFilter(this);
        // A set OnBrowseDblClick replaces the default edit.
        connect(oBrowse, &QAbstractItemView::doubleClicked, this, [this] {
            if (OnBrowseDblClick)
                OnBrowseDblClick(this);
            else
                EditRecord();
        });
        oBrowse->setContextMenuPolicy(Qt::CustomContextMenu);
        // The column is -1 when the click falls off any cell.
        connect(oBrowse, &QWidget::customContextMenuRequested, this, [this](const QPoint& pt) {
            const QModelIndex ix = oBrowse->indexAt(pt);
            const QPoint oGlobal = oBrowse->viewport()->mapToGlobal(pt);
            if (OnBrowseContextMenu)
                OnBrowseContextMenu(this, oGlobal, ix.isValid() ? ix.column() : -1, ix.row());
            else
                DefBrowseContextMenu(oGlobal, ix.isValid() ? ix.column() : -1, ix.row());
        });
        // Pages with the same caption share one saved layout.
        cBrwIniTag = IniUsuario::GridState(m_cCaption).cKey;
        if (auto oIni = iniUsuario()) {
            const QByteArray a = IniGet(*oIni, IniUsuario::GridState(m_cCaption)).toByteArray();
            // An empty saved state leaves the header as the form built it.
            if (!a.isEmpty())
                oBrowse->horizontalHeader()->restoreState(a);
        }
        // A page whose only layout item is the grid gets 5-pixel margins.
        if (layout() && layout()->count() == 1 && layout()->itemAt(0)->widget() == oBrowse)
            layout()->setContentsMargins(5, 5, 5, 5);
    }
    // Select flags lNeedRefresh, so the first ShowPage with auto-refresh rereads the data.
    Select();
    if (oFocoInicial)
        oFocoInicial->setFocus(Qt::OtherFocusReason);
}

void TFormFolder::Create()
{
    if (!m_oFolder)
        return;
    // The page goes right after the page it was opened from when both share this folder: from
    // index 2 it is inserted at 3. If that page is not found, indexOf gives -1, nIndex is 0, and
    // the page is appended.
    int nIndex = -1;
    if (oFolderPage && oFolderPage->oFolder() == m_oFolder)
        nIndex = m_oFolder->indexOf(oFolderPage) + 1;
    hide();
    if (nIndex > 0)
        m_oFolder->insertTab(nIndex, this, m_cCaption);
    else
        m_oFolder->addTab(this, m_cCaption);
    if (IFrmMain* o = oFrmMain())
        o->ShowControls();
    lOpen = true;
}

void TFormFolder::Select()
{
    if (m_oFolder)
        m_oFolder->setCurrentWidget(this);
    setFocus();
    lNeedRefresh = true;
}

void TFormFolder::ShowPage()
{
    if (IFrmMain* o = oFrmMain()) {
        // Redraw is held off so the three lists and the info text are drawn once.
        o->SuspendOptionRedraw(true);
        SetOptionLists();
        // The panel always tells this page's own text, also for pages whose
        // lists are their own and say nothing of it.
        SetInfoGroup();
        o->SuspendOptionRedraw(false);
        // Rereads only when the main window's auto-refresh is on, the page is flagged, and the
        // dataset is open.
        if (o->lAutoRefresh() && lNeedRefresh && oRSMain && oRSMain->IsOpen())
            SetData();
    }
    setUpdatesEnabled(false);
    show();
    setUpdatesEnabled(true);
}

void TFormFolder::SetData()
{
    if (oRSMain && oRSMain->IsOpen()) {
        try {
            // A failed reread is reported, but the grid is still rebound and the filters
            // reapplied. lNeedRefresh is cleared either way.
            oRSMain->Refresh();
        } catch (const vsql::SqlError&) {
            if (OSRV)
                OSRV->ShowError(m_cCaption);
        }
        if (oBrowse)
            oBrowse->setDataset(oRSMain);
        aplicaFiltro();
    }
    lNeedRefresh = false;
}

void TFormFolder::SetOptionLists()
{
    if (IFrmMain* o = oFrmMain()) {
        o->SetOptionList(IFrmMain::Mantenimiento, {});
        o->SetOptionList(IFrmMain::Informes, {});
        o->SetOptionList(IFrmMain::Otros, {{QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                                           {QStringLiteral("&Cerrar pestaña"), QStringLiteral("door"), [this] { Close(); }}});
    }
    SetInfoGroup();
}

void TFormFolder::SetBasicOptionLists(bool lDefault, bool lRefresh)
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Mantenimiento,
                     {{QStringLiteral("&Añadir"), QStringLiteral("add"), [this] { AddRecord(); }},
                      {QStringLiteral("&Editar"), QStringLiteral("edit"), [this] { EditRecord(); }},
                      {QStringLiteral("&Suprimir"), QStringLiteral("delete"), [this] { DeleteRecord(); }},
                      {QStringLiteral("&Buscar (F3)"), QStringLiteral("view"),
                       [this] { AlternaFiltro(); }},
                      {QStringLiteral("Ir al primer registro"), QStringLiteral("up"),
                       [this] {
                           // Keeps the current column, and qMax turns "no current index" (-1) into
                           // column 0.
                           if (oBrowse && oBrowse->model() && oBrowse->model()->rowCount() > 0)
                               oBrowse->setCurrentIndex(oBrowse->model()->index(0, qMax(0, oBrowse->currentIndex().column())));
                       }},
                      {QStringLiteral("Ir al último registro"), QStringLiteral("down"), [this] {
                           if (oBrowse && oBrowse->model() && oBrowse->model()->rowCount() > 0)
                               oBrowse->setCurrentIndex(oBrowse->model()->index(oBrowse->model()->rowCount() - 1,
                                                                                qMax(0, oBrowse->currentIndex().column())));
                       }}});
    o->SetOptionList(IFrmMain::Informes,
                     {{QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { PrintReport(); }},
                      {QStringLiteral("&Previsualizar listado"), QStringLiteral("preview"), [this] { PreviewReport(); }},
                      {QStringLiteral("Exportar a E&xcel"), QStringLiteral("spreadsheet"), [this] { ExcelReport(); }}});
    QList<TOpcion> aOtros;
    if (lDefault)
        aOtros << TOpcion{QStringLiteral("Establecer como defecto"), QStringLiteral("gears"), [this] { SetDefault(); }, true};
    if (lRefresh)
        aOtros << TOpcion{QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); }};
    aOtros << TOpcion{QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }}
           << TOpcion{QStringLiteral("&Cerrar pestaña"), QStringLiteral("door"), [this] { Close(); }};
    o->SetOptionList(IFrmMain::Otros, aOtros);
    SetInfoGroup();
}

void TFormFolder::SetInfoGroup(const std::optional<QString>& cNewInfo)
{
    // Without an argument the stored text is only sent again.
    if (cNewInfo)
        cInfo = *cNewInfo;
    if (IFrmMain* o = oFrmMain())
        o->SetInfo(cInfo);
}

void TFormFolder::InsertComponent(QObject* o)
{
    // Null and duplicate entries are ignored. Free deletes the components in reverse order of
    // registration.
    if (o && !aComponents.contains(o))
        aComponents << o;
}

void TFormFolder::RemoveComponent(QObject* o)
{
    aComponents.removeAll(o);
}

QFont TFormFolder::GetFont()
{
    if (!m_lFont) {
        m_oFont = QApplication::font();
        m_lFont = true;
        setFont(m_oFont);
    }
    return m_oFont;
}

bool TFormFolder::ConfirmaCierre()
{
    // A save that closes the page itself comes back here: it is answered.
    if (m_lCambiosDescartados || m_lGuardandoCambios || !HayCambiosSinGuardar())
        return true;
    // The page asking is the one shown, so the user sees what is at stake.
    if (m_oFolder && m_oFolder->currentWidget() != this)
        Select();
    // Choosing Sí saves with m_lGuardandoCambios set, so a ConfirmaCierre reached from inside
    // GuardaCambios returns true at once, and the close goes on only if the save succeeds. No sets
    // m_lCambiosDescartados, which skips the question from then on. Cancelar, or any other answer,
    // stops the close.
    const int n = VLMMSGBOX(QStringLiteral("¿Desea guardar los cambios?"), cCaption(),
                            {QStringLiteral("Sí"), QStringLiteral("No"), QStringLiteral("Cancelar")},
                            {VLM_SI, VLM_NO, VLM_CANCELAR}, 1, QStringLiteral("help"));
    if (n == VLM_SI) {
        m_lGuardandoCambios = true;
        const bool lGrabado = GuardaCambios();
        m_lGuardandoCambios = false;
        return lGrabado;
    }
    if (n == VLM_NO) {
        m_lCambiosDescartados = true;
        return true;
    }
    return false;
}

bool TFormFolder::Close()
{
    if (!ConfirmaCierre())
        return false;
    // lClosing stays true while OnClose decides. OnClose vetoes by returning false or by clearing
    // lCanClose, and a veto resets lClosing.
    lClosing = true;
    bool lCanClose = true;
    if (OnClose) {
        const bool lRes = OnClose(this, lCanClose);
        lCanClose = lCanClose && lRes;
    }
    if (!lCanClose) {
        lClosing = false;
        return false;
    }
    Free(true);
    // Deletion is deferred, so the page outlives the handler that called Close, such as an
    // option-panel action.
    deleteLater();
    return true;
}

void TFormFolder::guardaRejilla()
{
    // Nothing is saved without a grid or when New never set the layout key.
    if (!oBrowse || cBrwIniTag.isEmpty())
        return;
    if (auto oIni = iniUsuario())
        IniSet(*oIni, IniUsuario::GridState(m_cCaption), oBrowse->horizontalHeader()->saveState());
}

void TFormFolder::Free(bool lFromFolder)
{
    if (m_lFreed)
        return;
    m_lFreed = true;
    guardaRejilla();
    // Deleted in reverse order of registration.
    for (int i = static_cast<int>(aComponents.size()) - 1; i >= 0; --i)
        delete aComponents.at(i);
    aComponents.clear();
    lOpen = false;
    IFrmMain* o = oFrmMain();
    if (lFromFolder && m_oFolder) {
        const int n = m_oFolder->indexOf(this);
        if (n >= 0)
            m_oFolder->removeTab(n);
        // The main window's controls are hidden when the last tab goes.
        if (o && m_oFolder->count() == 0)
            o->HideControls();
    }
}

// ---------------------------------------------------------------- filter

bool TFormFolder::lFilterBar() const
{
    // The on/off state is kept as a dynamic property on the grid.
    return oBrowse && oBrowse->property("lFilterBar").toBool();
}

void TFormFolder::SetFilterBar(bool lOn)
{
    if (!oBrowse)
        return;
    oBrowse->setProperty("lFilterBar", lOn);
    // Turning the bar off drops every filter text. Turning it on keeps them and writes them into
    // the bar's edits.
    if (!lOn)
        m_hFiltros.clear();
    // The bar is made once, and only when the grid has a parent widget.
    if (lOn && !m_oBarraFiltros && oBrowse->parentWidget()) {
        // The row goes right above the grid, in the grid's own layout.
        m_oBarraFiltros = new TBarraFiltros(oBrowse, oBrowse->parentWidget());
        m_oBarraFiltros->OnFiltro = [this](int nCol, const QString& cTexto) { FiltraColumna(nCol, cTexto); };
        m_oBarraFiltros->OnEscape = [this] {
            QuitaFiltros();
            oBrowse->setFocus();
        };
        // In a box layout the bar is inserted at the grid's index, which puts it right above the
        // grid. In a grid layout the grid moves into a new container that has the bar on top and
        // spans the grid's old cells. With any other layout the bar is created but placed in no
        // layout.
        if (auto* oLay = qobject_cast<QBoxLayout*>(oBrowse->parentWidget()->layout()); oLay && oLay->indexOf(oBrowse) >= 0) {
            oLay->insertWidget(oLay->indexOf(oBrowse), m_oBarraFiltros);
        } else if (auto* oGrid = qobject_cast<QGridLayout*>(oBrowse->parentWidget()->layout());
                   oGrid && oGrid->indexOf(oBrowse) >= 0) {
            int r = 0, c = 0, nFilas = 0, nCols = 0;
            oGrid->getItemPosition(oGrid->indexOf(oBrowse), &r, &c, &nFilas, &nCols);
            auto* oCaja = new QWidget(oBrowse->parentWidget());
            auto* v = new QVBoxLayout(oCaja);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(0);
            oGrid->removeWidget(oBrowse);
            v->addWidget(m_oBarraFiltros);
            v->addWidget(oBrowse);
            oGrid->addWidget(oCaja, r, c, nFilas, nCols);
        }
    }
    if (m_oBarraFiltros) {
        if (lOn) {
            m_oBarraFiltros->Crea();
            for (auto it = m_hFiltros.cbegin(); it != m_hFiltros.cend(); ++it)
                m_oBarraFiltros->SetTexto(it.key(), it.value());
        }
        m_oBarraFiltros->setVisible(lOn);
    }
    // Reapplied both ways. With the bar off every row shows, because lFilterBar is false.
    aplicaFiltro();
}

void TFormFolder::EnfocaFiltro()
{
    if (!lFilterBar() || !m_oBarraFiltros || !oBrowse || !oBrowse->model())
        return;
    // Starts at the current column (or 0) and moves right past hidden columns. Nothing gets the
    // focus when the bar has no edit for the column reached.
    int nCol = oBrowse->currentIndex().isValid() ? oBrowse->currentIndex().column() : 0;
    while (nCol < oBrowse->model()->columnCount() && oBrowse->isColumnHidden(nCol))
        ++nCol;
    if (QLineEdit* e = m_oBarraFiltros->Edit(nCol))
        e->setFocus();
}

void TFormFolder::AlternaFiltro()
{
    if (!oBrowse)
        return;
    SetFilterBar(!lFilterBar());
    if (lFilterBar())
        EnfocaFiltro();
    else
        oBrowse->setFocus();
}

void TFormFolder::QuitaFiltros()
{
    m_hFiltros.clear();
    if (m_oBarraFiltros)
        m_oBarraFiltros->Vacia();
    aplicaFiltro();
}

void TFormFolder::FiltraColumna(int nCol, const QString& cValor)
{
    // Values are trimmed, and an empty value removes that column's filter.
    if (cValor.trimmed().isEmpty())
        m_hFiltros.remove(nCol);
    else
        m_hFiltros.insert(nCol, cValor.trimmed());
    // A filter set from elsewhere (the context menu) shows in the row too.
    if (m_oBarraFiltros && m_oBarraFiltros->Edit(nCol)
        && m_oBarraFiltros->Edit(nCol)->text().trimmed() != cValor.trimmed())
        m_oBarraFiltros->SetTexto(nCol, cValor.trimmed());
    aplicaFiltro();
}

void TFormFolder::aplicaFiltro()
{
    if (!oBrowse || !oBrowse->model())
        return;
    QAbstractItemModel* m = oBrowse->model();
    // A row shows only if every filter is a case-insensitive substring of its cell. With filters
    // {1:"ana", 3:"mad"}, a row holding "Mariana" and "Madrid" shows. Rows and columns are those
    // of the view's model, which is the proxy once SetBrowseView has run.
    for (int r = 0; r < m->rowCount(); ++r) {
        bool lVisible = true;
        if (lFilterBar())
            for (auto it = m_hFiltros.cbegin(); it != m_hFiltros.cend() && lVisible; ++it)
                lVisible = m->index(r, it.key()).data().toString().contains(it.value(), Qt::CaseInsensitive);
        oBrowse->setRowHidden(r, !lVisible);
    }
    if (OnFilterEnd)
        OnFilterEnd(this);
}

void TFormFolder::SetBrowseView(QAbstractProxyModel* oVista)
{
    m_oVistaBrowse = oVista;
    // The grid must already hold its dataset model, which becomes the proxy's source; the proxy
    // then becomes the view's model. A sort indicator of -1 starts the view unsorted.
    oVista->setSourceModel(oBrowse->datasetModel());
    oBrowse->setModel(oVista);
    oBrowse->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    oBrowse->setSortingEnabled(true);
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->verticalHeader()->hide();
    // Replaces any double-click handler set earlier.
    OnBrowseDblClick = [](TFormFolder* p) { p->EditRecord(); };
}

int TFormFolder::FilaActual() const
{
    if (!oBrowse || !oBrowse->currentIndex().isValid())
        return -1;
    // Gives the dataset row, so a sorted view's row is mapped back through the proxy.
    return m_oVistaBrowse ? m_oVistaBrowse->mapToSource(oBrowse->currentIndex()).row() : oBrowse->currentIndex().row();
}

qint64 TFormFolder::CodigoActual(const QString& cCampo) const
{
    const int n = FilaActual();
    // Gives 0 when there is no current row or no dataset.
    return n >= 0 && oRSMain ? oRSMain->value(n, cCampo).toLongLong() : 0;
}

void TFormFolder::SeleccionaCodigo(qint64 nCodigo, const QString& cCampo)
{
    if (!oBrowse || !oRSMain)
        return;
    // Linear search for the first row with the code. When no row matches, the selection is left as
    // it was.
    const int nCol = oRSMain->columnIndex(cCampo);
    for (int r = 0; r < oRSMain->rowCount(); ++r)
        if (oRSMain->value(r, nCol).toLongLong() == nCodigo) {
            QModelIndex ix = oBrowse->datasetModel()->index(r, nCol);
            if (m_oVistaBrowse)
                ix = m_oVistaBrowse->mapFromSource(ix);
            if (ix.isValid()) {
                oBrowse->setCurrentIndex(ix);
                oBrowse->scrollTo(ix);
            }
            return;
        }
}

void TFormFolder::EditaFilaActual(const std::function<bool()>& fnEdita)
{
    const int n = FilaActual();
    if (n < 0 || !oRSMain)
        return;
    // The code is taken before the edit because a reread can move the row. GoTo makes the
    // dataset's current row match the grid, so the edit acts on that record. After a successful
    // edit the page rereads and selects the same code again.
    const qint64 nCodigo = CodigoActual();
    oRSMain->GoTo(n);
    if (fnEdita()) {
        SetData();
        SeleccionaCodigo(nCodigo);
    }
}

void TFormFolder::DefBrowseContextMenu(const QPoint& oPos, int nCol, int nRow)
{
    // No menu opens off the cells.
    if (!oBrowse || nCol < 0 || !oBrowse->model())
        return;
    const QModelIndex ix = oBrowse->model()->index(nRow, nCol);
    oBrowse->setCurrentIndex(ix);
    const QString cValor = ix.data().toString();
    QMenu oMenu(this);
    QAction* a = oMenu.addAction(QStringLiteral("Filtrar por esta columna"));
    // Replaces all filters with this cell's value alone and turns the bar on.
    connect(a, &QAction::triggered, this, [this, nCol, cValor] {
        m_hFiltros.clear();
        m_hFiltros.insert(nCol, cValor.trimmed());
        SetFilterBar(true);
    });
    oMenu.exec(oPos);
}

// ---------------------------------------------------------------- keys, focus, size

TFormFolder::Tecla TFormFolder::TeclaPagina(int nKey, Qt::KeyboardModifiers nMods)
{
    // Ctrl+F4 closes even with other modifiers held. Any other Ctrl or Alt combination does
    // nothing, but Shift alone does not block: Shift+Delete still gives Suprimir.
    if (nKey == Qt::Key_F4 && (nMods & Qt::ControlModifier))
        return Cerrar;
    if (nMods & (Qt::ControlModifier | Qt::AltModifier))
        return Ninguna;
    switch (nKey) {
    case Qt::Key_F5: return Refrescar;
    case Qt::Key_Insert: return Anadir;
    case Qt::Key_Delete: return Suprimir;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Editar;
    default: return Ninguna;
    }
}

bool TFormFolder::TeclaAccion(int nKey, Qt::KeyboardModifiers nMods)
{
    switch (TeclaPagina(nKey, nMods)) {
    case Cerrar: Close(); return true;
    case Refrescar: SetData(); return true;
    case Anadir: AddRecord(); return true;
    case Suprimir: DeleteRecord(); return true;
    case Editar: EditRecord(); return true;
    default: return false;
    }
}

bool TFormFolder::eventFilter(QObject* o, QEvent* e)
{
    // The page's keys apply in the grid and on the page itself; any other
    // control keeps its own keys.
    if (o == oBrowse && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A key the page handles is consumed, so the grid does not also act on Return or Delete.
        if (TeclaAccion(k->key(), k->modifiers()))
            return true;
    }
    return TVlmTabsFolderPage::eventFilter(o, e);
}

void TFormFolder::keyPressEvent(QKeyEvent* e)
{
    QWidget* oFocus = QApplication::focusWidget();
    // Keys that reach the page from other focused controls go to the base handler instead.
    if ((!oFocus || oFocus == this || oFocus == oBrowse) && TeclaAccion(e->key(), e->modifiers()))
        return;
    TVlmTabsFolderPage::keyPressEvent(e);
}

void TFormFolder::focusInEvent(QFocusEvent* e)
{
    TVlmTabsFolderPage::focusInEvent(e);
    // The grid gets the focus when it has rows. Otherwise the control remembered in New gets it
    // back.
    if (oBrowse && oBrowse->model() && oBrowse->model()->rowCount() > 0)
        oBrowse->setFocus();
    else if (m_oActiveControl)
        m_oActiveControl->setFocus();
}

void TFormFolder::resizeEvent(QResizeEvent* e)
{
    TVlmTabsFolderPage::resizeEvent(e);
    if (OnSize)
        OnSize(this, 0, width(), height());
}
