/*
 * Builds and runs the program's main window. It holds a top button bar and a page area split
 * between a left bar of collapsible option panels and a tab folder of pages. A note shows while no
 * page is open, and a progress bar shows during downloads. Construction creates or adopts the
 * services object OSRV and installs a TEmpresaUiMain, so opening a company uses this window's
 * dialogs. FormInitialize then opens the last company, reads preferences, installs the
 * application-wide key filter and shows the chosen bars. Pages come from TPageRegistry as tabs.
 * closeEvent closes them all, saves preferences and ends the services this window owns.
 */
#include "shell/TFrmMain.h"
#include "shell/TFrmMainInterno.h"

#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/TVlmPrinter.h"
#include "components/TVlmThemeManager.h"
#include "components/VlmIconos.h"
#include "components/VlmLook.h"
#include "platform/ui/VlmMsg.h"
#include "platform/zip/VlmZip.h"
#include "services/Actualiza.h"
#include "services/Pitido.h"
#include "services/TEmpresaUi.h"
#include "services/TSqliteContaServicios.h"
#include "shell/Publisher.h"
#include "shell/SettingsFiles.h"
#include "shell/StartUp.h"
#include "shell/TForm.h"
#include "shell/TFormFolder.h"
#include "shell/TFrmAbout.h"
#include "shell/TDescargaVersion.h"
#include "shell/TFrmCalculadora.h"
#include "shell/TFrmLogin.h"
#include "shell/TFrmSelEmpresa.h"
#include "shell/TPageRegistry.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>


using namespace frmmain;

namespace {

// Set by the constructor; the destructor clears it only while it still points to that window.
TFrmMain* g_oMainWindow = nullptr;

// Full path of the open company file.
QString rutaEmpresa()
{
    // Without a services object the result is empty, and an empty name stays empty. A relative
    // name is joined to the data folder: "empresa.db" becomes cDataDir() + "empresa.db".
    const QString c = OSRV ? OSRV->Fichero() : QString();
    return c.isEmpty() || QFileInfo(c).isAbsolute() ? c : OSRV->cDataDir() + c;
}

// What opening a company asks of the screen: the login dialog over the
// main window, the company chooser and the title.
class TEmpresaUiMain : public IEmpresaUi {
public:
    explicit TEmpresaUiMain(TFrmMain* oMain) : m_oMain(oMain) {}
    // The company interface that was installed before this one, as SetEmpresaUi returned it.
    std::unique_ptr<IEmpresaUi> oPrevio;
    bool Login(const QString& cEmpresa, const QString& cNombre,
               const std::function<bool(const QString&, const QString&)>& bCheckLogin) override
    {
        // The full path of the open company file is passed as the file whose failed logins
        // TLoginIntentos counts.
        return TFrmLogin::Ejecuta(m_oMain, cEmpresa, cNombre, rutaEmpresa(), bCheckLogin);
    }
    QString ElegirEmpresa(const QList<TEmpresaFichero>& aEmpresas) override
    {
        return ElegirEmpresaDialogo(aEmpresas, m_oMain);
    }
    void MostrarEmpresa(const QString& cTitulo, const QString& cRango) override
    {
        // m_oMain is a QPointer, so once the window is gone this call does nothing.
        if (m_oMain)
            m_oMain->MostrarEmpresa(cTitulo, cRango);
    }

private:
    QPointer<TFrmMain> m_oMain;
};

} // namespace

// ------------------------------------------------------------------ left bar panels

// The text colour a themed control paints with, which its palette may not
// carry: icons drawn beside that text take the same colour.
static QColor ColorTextoTema(QWidget* w, QPalette::ColorRole nRol)
{
    QColor cText = w->palette().color(nRol);
    // When the widget is themed and its theme defines nClrText, that colour overrides the palette
    // role.
    if (TVlmThemed* t = vlmThemed(w))
        if (const TVlmColor c = t->color(QStringLiteral("nClrText")))
            cText = vlmQColor(*c);
    return cText;
}

// The options' icons, named in each item, in the theme's text of their list,
// as their captions are.
static void ColoreaIconosOpciones(QListWidget* l)
{
    const QColor cText = ColorTextoTema(l, QPalette::Text);
    for (int i = 0; i < l->count(); ++i) {
        QListWidgetItem* it = l->item(i);
        // UserRole + 2 holds the icon name that SetOptionList stored. Items without a name,
        // separators among them, are left without an icon.
        const QString cIcono = it->data(Qt::UserRole + 2).toString();
        if (!cIcono.isEmpty())
            it->setIcon(vlmIcono(cIcono, cText, 16));
    }
}

// A collapsible panel of the left bar: a title strip that folds its content.
class TExpPanel : public QWidget {
public:
    // The panel reparents oContent to itself. The header starts checked, so the content is visible
    // at first.
    TExpPanel(const QString& cTitle, QWidget* oContent, QWidget* oParent) : QWidget(oParent), oContent(oContent)
    {
        auto* oLay = new QVBoxLayout(this);
        oLay->setContentsMargins(6, 6, 6, 2);
        oLay->setSpacing(0);
        oHeader = new QToolButton(this);
        oHeader->setText(cTitle);
        oHeader->setCheckable(true);
        oHeader->setChecked(true);
        oHeader->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        oHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        oHeader->setFixedHeight(26);
        oHeader->setCursor(Qt::PointingHandCursor);
        oHeader->setFocusPolicy(Qt::NoFocus);
        QFont f = oHeader->font();
        f.setBold(true);
        oHeader->setFont(f);
        oLay->addWidget(oHeader);
        oContent->setParent(this);
        oLay->addWidget(oContent);
        // Toggling the header shows or folds the content and redraws the chevron to match.
        connect(oHeader, &QToolButton::toggled, this, [this](bool l) {
            this->oContent->setVisible(l);
            colorea();
        });
        colorea();
    }
    void colorea()
    {
        // The title takes the text colour of the panel's own themed content.
        const QColor cText = ColorTextoTema(oContent, QPalette::WindowText);
        // The strip is the palette highlight at alpha 30 out of 255, a faint tint behind the
        // title.
        QColor cStrip = palette().color(QPalette::Highlight);
        cStrip.setAlpha(30);
        oHeader->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 4px; text-align: left; "
                                              "padding-left: 4px; background: rgba(%1,%2,%3,%4); color: %5; }")
                                   .arg(cStrip.red())
                                   .arg(cStrip.green())
                                   .arg(cStrip.blue())
                                   .arg(cStrip.alpha())
                                   .arg(cText.name()));
        QIcon o;
        QPixmap px(12, 12);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(cText, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The 12x12 chevron is drawn afresh each time: it points down while open and right while
        // folded.
        if (oHeader->isChecked())
            p.drawPolyline(QPolygonF({{2.5, 4.5}, {6, 8}, {9.5, 4.5}}));
        else
            p.drawPolyline(QPolygonF({{4.5, 2.5}, {8, 6}, {4.5, 9.5}}));
        p.end();
        oHeader->setIcon(QIcon(px));
    }
    QToolButton* oHeader;
    QWidget* oContent;

protected:
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        // A palette change, such as a new theme, recolours the title text and chevron.
        if (e->type() == QEvent::PaletteChange)
            colorea();
    }
};

// The background of the page area while no page is open: the program's
// picture, faint, behind the note.
class TFondoNota : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(0.07);
        // The picture is a square half the shorter side wide, set 30 pixels in from the
        // bottom-right corner. In an 800x600 area it is 300 pixels wide at (470, 270). Below a
        // shorter side of 82 pixels nothing is drawn.
        const int n = std::min(width(), height()) / 2;
        if (n > 40)
            p.drawPixmap(QRect(width() - n - 30, height() - n - 30, n, n), ProgramPicture(n));
    }
};

// ------------------------------------------------------------------ construction

TFrmMain* FrmMainWindow()
{
    return g_oMainWindow;
}

QString TFrmMain::cProgramDir()
{
    // The path ends in a slash, so a file name can be appended directly.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

TFrmMain::TFrmMain(bool lCrearServicios, QWidget* oParent) : QMainWindow(oParent)
{
    g_oMainWindow = this;
    // Services are owned only when requested and no OSRV exists yet. An existing OSRV is used by
    // this window but never deleted by it.
    m_lServiciosPropios = lCrearServicios && !OSRV;
    FormCreate();
}

TFrmMain::~TFrmMain()
{
    // The application-wide filter is removed only if FormInitialize installed it.
    if (m_lHotKeys)
        qApp->removeEventFilter(this);
    if (FrmMain() == this)
        SetFrmMain(nullptr);
    if (g_oMainWindow == this)
        g_oMainWindow = nullptr;
    // Only services this window created are ended and deleted, and OSRV is reset so no one reads a
    // freed object.
    if (m_lServiciosPropios && OSRV) {
        OSRV->End();
        delete OSRV;
        OSRV = nullptr;
    }
}

void TFrmMain::FormCreate()
{
    // The services object first: everything else reads through it.
    if (m_lServiciosPropios)
        OSRV = new TSqliteContaServicios(QCoreApplication::arguments());
    SetFrmMain(this);
    // The action is registered only if it is missing, so building a second main window does not
    // register it twice.
    if (!TPageRegistry::HasAction(QStringLiteral("Calculadora")))
        TPageRegistry::RegisterAction(QStringLiteral("Calculadora"), [](QWidget*) { CALCULADORA(); });
    {
        auto oUi = std::make_unique<TEmpresaUiMain>(this);
        auto* pUi = oUi.get();
        // SetEmpresaUi returns the interface it replaces; that interface is stored inside the new
        // one.
        pUi->oPrevio = SetEmpresaUi(std::move(oUi));
    }
    // Scaling preferences are read before the window is built.
    if (OSRV) {
        const TIniFile oIni(OSRV->cUserFile());
        if (oIni.exists()) {
            lAutoScale = IniGet(oIni, IniUsuario::AutoEscalado).toBool();
            nAutoScale = IniGet(oIni, IniUsuario::Escalado).toInt();
        }
    }
    setWindowTitle(QStringLiteral("Tabulon Local - Ninguna empresa activa"));
    setWindowIcon(QIcon(ProgramPicture(64)));
    // The first installed printer is the default until LeePreferencias reads the stored one. With
    // no printers installed it is empty.
    cPrinter = vlmPrinterNames().value(0);

    CreaMenus();
    auto* oCentral = new QWidget(this);
    auto* oLay = new QVBoxLayout(oCentral);
    oLay->setContentsMargins(0, 0, 0, 0);
    oLay->setSpacing(0);
    CreaBotones();
    oLay->addWidget(oBevButtons);
    CreaZonaPaginas();
    oLay->addWidget(m_oPageArea, 1);
    oLay->addWidget(m_oNoteArea, 1);
    CreaBarraDescarga();
    oLay->addWidget(oDownloadBar);
    setCentralWidget(oCentral);
    statusBar()->setSizeGripEnabled(true);
    // A minimum of the window's own: otherwise the layout raises it to the
    // widest page opened (an editor, a grid sized to its contents) and the
    // window grows past the screen, its buttons out of reach. A page wider
    // than the window is cut at its edge instead. The minimum still keeps the
    // button bar whole (squeezed, its captions are cut at both ends), and the
    // screen bounds it all the same.
    int nAncho = std::max(640, oBevButtons->minimumSizeHint().width());
    // On a 1366x728 available screen the size starts at 1024x768, is bounded to 1024x728, and the
    // minimum height stays at 480.
    QSize oTam(std::max(1024, nAncho), 768);
    if (QScreen* s = screen()) {
        nAncho = std::min(nAncho, s->availableGeometry().width());
        oTam = oTam.boundedTo(s->availableGeometry().size());
    }
    setMinimumSize(nAncho, std::min(480, oTam.height()));
    resize(oTam);
    // The window starts with the note shown and the page area hidden, since no page is open yet.
    HideControls();
    new TVlmComponent(this, QString());
    vlmSetMainForm(this);
    // With a theme manager, theme changes recolour the icons; without one, only palette changes in
    // changeEvent do.
    if (XVlmThemeManager* m = vlmThemeManagerIfAny())
        connect(m, &XVlmThemeManager::themeChanged, this, [this] { RecolorIconos(); });
    RecolorIconos();
}

// ------------------------------------------------------------------ left bar and page area

void TFrmMain::CreaBarraIzquierda()
{
    auto* oScroll = new QScrollArea;
    oScroll->setObjectName(QStringLiteral("oExpBar"));
    oScroll->setWidgetResizable(true);
    oScroll->setFrameShape(QFrame::NoFrame);
    oScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* oInner = new TVlmBevel;
    // The bar paints the theme's pane itself, so its texts sit on the
    // colour they were chosen for.
    oInner->setTransparent(false);
    oScroll->setAutoFillBackground(false);
    oScroll->viewport()->setAutoFillBackground(false);
    auto* oLay = new QVBoxLayout(oInner);
    oLay->setContentsMargins(0, 0, 0, 0);
    oLay->setSpacing(2);
    // Each option list has its scroll bars off; the outer scroll area scrolls the whole bar
    // vertically.
    auto lista = [](const QString& cName) {
        auto* l = new TVlmOptionList;
        l->setObjectName(cName);
        l->SetAutoSize(true);
        l->setIconSize(QSize(16, 16));
        l->setCursor(Qt::PointingHandCursor);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return l;
    };
    oOpManten = lista(QStringLiteral("oOpManten"));
    oOpProcs = lista(QStringLiteral("oOpProcs"));
    oOpOther = lista(QStringLiteral("oOpOther"));
    for (TVlmOptionList* l : {oOpManten, oOpProcs, oOpOther})
        connect(l, &QListWidget::itemClicked, this, [](QListWidgetItem* it) {
            // Separators and disabled entries have no ItemIsEnabled flag, so clicks on them do
            // nothing.
            if (!it || !(it->flags() & Qt::ItemIsEnabled))
                return;
            // UserRole + 1 holds a pointer into the action store that SetOptionList keeps on the
            // list.
            const auto* pAction = static_cast<const std::function<void()>*>(it->data(Qt::UserRole + 1).value<void*>());
            if (pAction && *pAction) {
                const auto bCopy = *pAction;  // the list may be rebuilt by the action
                bCopy();
            }
        });
    oLblRangoActivo = new TVlmLabelEx;
    oLblRangoActivo->setCursor(Qt::PointingHandCursor);
    oLblRangoActivo->setAlignment(Qt::AlignCenter);
    oLblRangoActivo->setToolTip(QStringLiteral("Rango de trabajo"));
    oLblRangoActivo->setMinimumHeight(40);
    // Clicks on the range label reach eventFilter, which runs the RangoTrabajo action.
    oLblRangoActivo->installEventFilter(this);
    oLblInfo = new TVlmLabelEx;
    oLblInfo->setTextFormat(Qt::RichText);
    oLblInfo->setContentsMargins(4, 4, 4, 4);
    const QList<QPair<QString, QWidget*>> aPaneles{{QStringLiteral("Mantenimiento"), oOpManten},
                                                   {QStringLiteral("Informes"), oOpProcs},
                                                   {QStringLiteral("Otros"), oOpOther},
                                                   {QStringLiteral("Rango activo"), oLblRangoActivo},
                                                   {QStringLiteral("Información"), oLblInfo}};
    for (const auto& p : aPaneles) {
        auto* oPanel = new TExpPanel(p.first, p.second, oInner);
        m_aPanels << oPanel;
        oLay->addWidget(oPanel);
    }
    // The last panel, Información, is kept as oSpInfo and stays hidden until SetInfo receives
    // text.
    oSpInfo = m_aPanels.last();
    oSpInfo->hide();
    oLay->addStretch(1);
    oScroll->setWidget(oInner);
    oExpBar = oScroll;
}

void TFrmMain::CreaZonaPaginas()
{
    m_oPageArea = new QWidget(this);
    auto* oLay = new QVBoxLayout(m_oPageArea);
    oLay->setContentsMargins(0, 0, 0, 0);
    oSplBar = new TVlmSplitter(m_oPageArea);
    oSplBar->setObjectName(QStringLiteral("oSplBar"));
    oSplBar->setChildrenCollapsible(true);
    CreaBarraIzquierda();
    oSplBar->addWidget(oExpBar);
    oFolder = new TVlmTabsFolder(oSplBar);
    oFolder->setObjectName(QStringLiteral("oFolder"));
    oFolder->setTabsClosable(true);
    oFolder->setMovable(true);
    oFolder->tabBar()->setMinimumHeight(32);
    oFolder->setStyleSheet(QStringLiteral("QTabBar::tab { height: 32px; padding: 0 3px 0 6px; margin: 3px 1px 0 1px; }"));
    oSplBar->addWidget(oFolder);
    oSplBar->setStretchFactor(0, 0);
    oSplBar->setStretchFactor(1, 1);
    // Initial widths are 185 pixels for the left bar and 839 for the folder, 1024 in all; only the
    // folder grows with the window.
    oSplBar->setSizes({185, 839});
    oLay->addWidget(oSplBar);
    connect(oSplBar, &QSplitter::splitterMoved, this, [this](int nPos, int) { SplitterMoved(nPos); });
    connect(oFolder, &QTabWidget::tabCloseRequested, this, [this](int n) { CloseTab(n); });
    connect(oFolder, &QTabWidget::currentChanged, this, [this](int n) { PaginaSeleccionada(n); });
    // The menu of every open tab, at the folder's right end.
    auto* oTabsBtn = new QToolButton(oFolder);
    oTabsBtn->setAutoRaise(true);
    oTabsBtn->setArrowType(Qt::DownArrow);
    oTabsBtn->setToolTip(QStringLiteral("Pestañas abiertas"));
    oTabsBtn->setPopupMode(QToolButton::InstantPopup);
    auto* oTabsMenu = new TVlmPopupMenu(oTabsBtn);
    oTabsBtn->setMenu(oTabsMenu);
    // The menu is rebuilt each time it opens, so it lists the tabs as they are then, with the
    // current one checked.
    connect(oTabsMenu, &QMenu::aboutToShow, this, [this, oTabsMenu] {
        oTabsMenu->clear();
        for (int i = 0; i < oFolder->count(); ++i) {
            QAction* a = oTabsMenu->addAction(oFolder->tabText(i));
            a->setCheckable(true);
            a->setChecked(i == oFolder->currentIndex());
            connect(a, &QAction::triggered, this, [this, i] { oFolder->setCurrentIndex(i); });
        }
    });
    oFolder->setCornerWidget(oTabsBtn, Qt::TopRightCorner);

    // The note shown while no page is open.
    m_oNoteArea = new TFondoNota(this);
    auto* oNl = new QVBoxLayout(m_oNoteArea);
    oNl->setContentsMargins(40, 40, 40, 40);
    oGbNota = new TVlmGroupBox(QStringLiteral("Nota Importante sobre Tabulon Local"), m_oNoteArea);
    oGbNota->setObjectName(QStringLiteral("oGbNota"));
    oGbNota->setMaximumWidth(640);
    auto* oGl = new QVBoxLayout(oGbNota);
    oGl->setContentsMargins(18, 22, 18, 16);
    auto* oTexto = new TVlmLabelEx(
        QStringLiteral("<p><b>Tabulon Local es un programa gratuito y sin limitaciones</b>: puede llevar la contabilidad de "
                       "cuantas empresas necesite, sin límite de asientos, facturas ni usuarios.</p>"
                       "<p>Cada empresa se guarda en su propio archivo cifrado dentro de la carpeta de datos. Le "
                       "recomendamos que <b>una empresa sea utilizada por un solo usuario a la vez</b> (acceso "
                       "exclusivo): cuando varios usuarios trabajan a la vez sobre la misma empresa, la velocidad del "
                       "programa se resiente notablemente.</p>"
                       "<p>Para empezar, elija la empresa activa con el botón <i>Empresa</i> o con <i>Ctrl+E</i>.</p>"),
        oGbNota);
    oTexto->setTextFormat(Qt::RichText);
    oTexto->setWordWrap(true);
    oGbNota->setFixedWidth(640);
    oTexto->setFixedWidth(600);
    // The minimum height is the wrapped text's height at 600 pixels plus 8, so the rich text is
    // not cut off at the bottom.
    oTexto->setMinimumHeight(oTexto->heightForWidth(600) + 8);
    oGl->addWidget(oTexto);
    oNl->addStretch(1);
    oNl->addWidget(oGbNota, 0, Qt::AlignHCenter);
    oNl->addStretch(2);
}

void TFrmMain::CreaBarraDescarga()
{
    auto* oBar = new TVlmBevel(this);
    oBar->setObjectName(QStringLiteral("oDownloadBar"));
    auto* oLay = new QHBoxLayout(oBar);
    oLay->setContentsMargins(10, 4, 10, 4);
    oLay->addWidget(new TVlmLabel(QStringLiteral("Descarga de una nueva versión de la aplicación en progreso:"), oBar));
    oDownloadProgress = new TVlmProgressBar(oBar);
    oDownloadProgress->setRange(0, 100);
    oLay->addWidget(oDownloadProgress, 1);
    oDownloadBar = oBar;
    // The bar stays hidden until Descarga starts a download; the Terminada handler hides it again.
    oBar->hide();
}

void TFrmMain::RecolorIconos()
{
    const QColor cText = palette().color(QPalette::WindowText);
    for (int i = 0; i < m_aButtons.size(); ++i)
        m_aButtons.at(i)->setIcon(vlmIcono(m_aButtonIcons.at(i), cText, 24));
    // Menu and small tool icons take the menu's text colour, which can differ from the window's.
    QColor cMenuText = oMenu ? oMenu->palette().color(QPalette::WindowText) : cText;
    for (const auto& p : m_aIconActions)
        p.first->setIcon(vlmIcono(p.second, cMenuText, 16));
    if (m_oBtnLeftBar) {
        m_oBtnLeftBar->setIcon(vlmIcono(QStringLiteral("leftbar"), cMenuText, 16));
        m_oBtnTopBar->setIcon(vlmIcono(QStringLiteral("topbar"), cMenuText, 16));
    }
    if (auto* b = findChild<QToolButton*>(QStringLiteral("oBtnBotones")))
        b->setIcon(vlmIcono(QStringLiteral("config"), cText, 16));
    for (TExpPanel* p : m_aPanels)
        p->colorea();
    for (TVlmOptionList* l : {oOpManten, oOpProcs, oOpOther})
        if (l)
            ColoreaIconosOpciones(l);
}

void TFrmMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The oMenu check skips palette changes that arrive before the menu exists.
    if (e->type() == QEvent::PaletteChange && oMenu)
        RecolorIconos();
}

void TFrmMain::SetOptionList(Lista nLista, const QList<TOpcion>& aItems)
{
    TVlmOptionList* l = nLista == Mantenimiento ? oOpManten : nLista == Informes ? oOpProcs : oOpOther;
    // The actions live as long as the list's items: kept beside them.
    auto* pStore = new QList<std::function<void()>>;
    // Each call replaces the store: the previous one is freed here and its items are removed by
    // clear().
    if (auto* pOld = static_cast<QList<std::function<void()>>*>(l->property("aAcciones").value<void*>()))
        delete pOld;
    l->clear();
    // All actions are appended before any item takes a pointer into the store, and the store is
    // not changed afterwards. The pointers therefore stay valid until the next call for this list.
    pStore->reserve(aItems.size());
    for (const TOpcion& o : aItems)
        pStore->append(o.bAction);
    for (int i = 0; i < aItems.size(); ++i) {
        const TOpcion& o = aItems.at(i);
        // Ampersands are removed from the shown caption. The raw caption stays in UserRole, and
        // BusquedaEnBrowse matches against it, as in "&Buscar (F3)".
        auto* it = new QListWidgetItem(QString(o.cCaption).remove(QLatin1Char('&')), l);
        it->setData(Qt::UserRole, o.cCaption);
        it->setData(Qt::UserRole + 1, QVariant::fromValue(static_cast<void*>(&(*pStore)[i])));
        it->setData(Qt::UserRole + 2, o.cIcon);
        // An entry without action (its dialog is not available) is shown disabled.
        if (!o.bAction)
            it->setFlags(it->flags() & ~Qt::ItemIsEnabled);
        // A separator is a blank 6-pixel row after its entry. It has no flags, so the click
        // handler ignores it.
        if (o.lSeparator) {
            auto* s = new QListWidgetItem(l);
            s->setFlags(Qt::NoItemFlags);
            s->setSizeHint(QSize(10, 6));
        }
    }
    ColoreaIconosOpciones(l);
    l->setProperty("aAcciones", QVariant::fromValue(static_cast<void*>(pStore)));
    l->SetAutoSize(true);
    AjustaBarraIzquierda();
    // A list with nothing in it folds away with its panel.
    if (QWidget* p = l->parentWidget())
        p->setVisible(!aItems.isEmpty());
}

void TFrmMain::SuspendOptionRedraw(bool lSuspend)
{
    if (oExpBar)
        oExpBar->setUpdatesEnabled(!lSuspend);
}

void TFrmMain::SetInfo(const QString& cInfo)
{
    oLblInfo->setText(cInfo);
    // Empty text hides the Información panel; any text shows it.
    oSpInfo->setVisible(!cInfo.isEmpty());
}

void TFrmMain::ShowControls()
{
    m_oNoteArea->hide();
    m_oPageArea->show();
    // The left bar follows lShowLeftBar. Its toggle button is enabled only while the page area is
    // shown, since HideControls disables it.
    oExpBar->setVisible(lShowLeftBar);
    oFolder->show();
    m_oBtnLeftBar->setEnabled(true);
    m_oBtnLeftBar->setChecked(lShowLeftBar);
}

void TFrmMain::HideControls()
{
    m_oPageArea->hide();
    m_oBtnLeftBar->setEnabled(false);
    m_oNoteArea->show();
}

void TFrmMain::PaginaSeleccionada(int nIndex)
{
    // Only pages that are open and not closing refresh their option lists and information on
    // selection.
    if (auto* p = qobject_cast<TFormFolder*>(oFolder->widget(nIndex)))
        if (p->lOpen && !p->lClosing)
            p->ShowPage();
}

// ------------------------------------------------------------------ pages

TFormFolder* TFrmMain::OpenFolderPage(const QString& cKey, bool lUnique, bool lNeedCompany)
{
    if (lNeedCompany && !IsEmpresaActiva()) {
        VLMMSGINFO(QStringLiteral("Debe seleccionar primero una empresa"));
        return nullptr;
    }
    // For a unique page, an open one with the same key, compared without case, is brought forward
    // instead of opening a second one.
    if (lUnique) {
        for (TFormFolder* p : Pages())
            if (p->lOpen && !p->lClosing && p->cKey.compare(cKey, Qt::CaseInsensitive) == 0) {
                p->Select();
                return p;
            }
    }
    // The current page is handed to the registry. A null result ends here with no message and no
    // signal.
    TFormFolder* p = TPageRegistry::Create(cKey, oFolder, CurrentPage());
    if (!p)
        return nullptr;
    p->cKey = cKey;
    p->New();
    // The tab became current while the page was being built: its option
    // lists and information are shown now that it is complete.
    if (oFolder->currentWidget() == p)
        p->ShowPage();
    emit paginaAbierta(p);
    return p;
}

QList<TFormFolder*> TFrmMain::Pages() const
{
    QList<TFormFolder*> a;
    for (int i = 0; i < oFolder->count(); ++i)
        if (auto* p = qobject_cast<TFormFolder*>(oFolder->widget(i)))
            a << p;
    return a;
}

TFormFolder* TFrmMain::CurrentPage() const
{
    return qobject_cast<TFormFolder*>(oFolder->currentWidget());
}

void TFrmMain::CloseTab(int nIndex)
{
    // Folder pages close through their own Close. Any other widget is removed and deleted here,
    // and removing the last tab brings the note back.
    if (auto* p = qobject_cast<TFormFolder*>(oFolder->widget(nIndex)))
        p->Close();
    else if (QWidget* w = oFolder->widget(nIndex)) {
        oFolder->removeTab(nIndex);
        w->deleteLater();
        if (oFolder->count() == 0)
            HideControls();
    }
}

bool TFrmMain::CloseTabs()
{
    // Every editor with unsaved work is asked before any page closes: a
    // "Cancelar" to one of them stops the whole action with all pages as
    // they were, and the answers given so far are forgotten.
    const QList<TFormFolder*> aPaginas = Pages();
    for (TFormFolder* p : aPaginas)
        if (!p->ConfirmaCierre()) {
            for (TFormFolder* q : aPaginas)
                q->OlvidaCierre();
            return false;
        }
    // The loop always closes the first tab. If the count does not drop, the page refused, and
    // returning false keeps the loop from spinning forever.
    while (oFolder->count() > 0) {
        const int nAntes = oFolder->count();
        CloseTab(0);
        if (oFolder->count() == nAntes)
            return false;  // the page refused to close
    }
    HideControls();
    return true;
}

void TFrmMain::CloseForms()
{
    // The last visible top-level window (not this one, and not a menu) is closed repeatedly. The
    // loop stops when none remain or one refuses to close.
    for (;;) {
        QWidget* oLast = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && w->isWindow() && !w->inherits("QMenu"))
                oLast = w;
        if (!oLast || !oLast->close())
            break;
    }
}

// ------------------------------------------------------------------ guards

bool TFrmMain::IsEmpresaActiva() const
{
    return OSRV && OSRV->HayEmpresaActiva();
}

bool TFrmMain::ChkEmpresaActiva()
{
    if (IsEmpresaActiva())
        return true;
    VLMMSGINFO(QStringLiteral("Debe seleccionar primero una empresa"));
    return false;
}

bool TFrmMain::SoloLectura(bool lShowMsg)
{
    return IFrmMain::SoloLectura(lShowMsg);
}

// ------------------------------------------------------------------ keys

bool TFrmMain::TeclaMain(int nKey, Qt::KeyboardModifiers nMods)
{
    // The keypad flag is dropped, so keypad keys match the same bindings as the main keys.
    nMods &= ~Qt::KeypadModifier;
    if (nKey == Qt::Key_F1 && nMods == Qt::NoModifier) {
        ShowHelp(HelpIdActivo());
        return true;
    }
    if (nKey == Qt::Key_Escape && nMods == Qt::NoModifier) {
        if (TFormFolder* p = CurrentPage()) {
            p->Close();
            return true;
        }
        return false;
    }
    if (nMods == Qt::ControlModifier) {
        // Ctrl plus a letter opens a page by key. Pages not marked multi-instance open as unique,
        // so a second press selects the page already open.
        static const QHash<int, QString> hPaginas{
            {Qt::Key_D, QStringLiteral("Apuntes")},    {Qt::Key_S, QStringLiteral("Sesion")},
            {Qt::Key_F, QStringLiteral("Facturas")},   {Qt::Key_R, QStringLiteral("Retenciones")},
            {Qt::Key_A, QStringLiteral("Activos")},    {Qt::Key_T, QStringLiteral("Terceros")},
            {Qt::Key_O, QStringLiteral("Extracto")},   {Qt::Key_B, QStringLiteral("InfAnal")},
            {Qt::Key_G, QStringLiteral("Graficos")},   {Qt::Key_P, QStringLiteral("Script")},
            {Qt::Key_U, QStringLiteral("Cuentas")},    {Qt::Key_Y, QStringLiteral("CobrosPagos")},
            {Qt::Key_M, QStringLiteral("Remesas")}};
        if (nKey == Qt::Key_E) {
            SeleccionarEmpresa();
            return true;
        }
        if (nKey == Qt::Key_I)
            return true;  // taken: does nothing
        const auto it = hPaginas.constFind(nKey);
        if (it != hPaginas.constEnd()) {
            OpenFolderPage(*it, !TPageRegistry::IsMultiInstance(*it));
            return true;
        }
        return false;
    }
    if (nMods == Qt::AltModifier && (nKey == Qt::Key_Left || nKey == Qt::Key_Right)) {
        const int n = oFolder->count();
        if (n > 0) {
            const int nStep = nKey == Qt::Key_Left ? -1 : 1;
            // The index wraps around: with 3 tabs, Alt+Left on tab 0 gives (0 - 1 + 3) % 3 = 2.
            oFolder->setCurrentIndex((oFolder->currentIndex() + nStep + n) % n);
        }
        // Alt+Left and Alt+Right are consumed even when no tab is open.
        return true;
    }
    return false;
}

void TFrmMain::keyPressEvent(QKeyEvent* e)
{
    if (TeclaMain(e->key(), e->modifiers()))
        e->accept();
    else
        QMainWindow::keyPressEvent(e);
}

void TFrmMain::HotKey(int nKey)
{
    if (nKey == Qt::Key_F2)
        TeclaF2();
    else if (nKey == Qt::Key_F3)
        BusquedaEnBrowse();
    else if (nKey == Qt::Key_F7) {
        // A beep sounds when the Calculadora action cannot be run.
        if (!TPageRegistry::RunAction(QStringLiteral("Calculadora"), this))
            Pitido();
    }
}

void TFrmMain::TeclaF2()
{
    // The focused control's own button is clicked: its next sibling, when
    // it is a button (an edit followed by its look-up button), or the
    // button it holds inside (an entry's account cell, an invoice's
    // customer or supplier, a process form's account box).
    QWidget* w = QApplication::focusWidget();
    if (!w || !w->parentWidget())
        return;
    const QObjectList& aHermanos = w->parentWidget()->children();
    // indexOf gives -1 when w is not found. i then starts at 0, and the i >= 1 test ends the loop
    // at once.
    const int n = static_cast<int>(aHermanos.indexOf(w));
    for (int i = n + 1; i >= 1 && i < aHermanos.size(); ++i) {
        auto* x = qobject_cast<QWidget*>(aHermanos.at(i));
        if (!x)
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(x)) {
            b->click();
            return;
        }
        // Only the next widget sibling is tried; children that are not widgets are skipped on the
        // way.
        break;
    }
    // (An edit's own clear button is no search.)
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        auto* t = qobject_cast<QToolButton*>(b);
        if (t && t->defaultAction() && t->defaultAction()->objectName().startsWith(QLatin1String("_q_")))
            continue;
        // The first visible, enabled direct child button is clicked. If there is none, F2 does
        // nothing.
        if (b->isVisible() && b->isEnabled()) {
            b->click();
            return;
        }
    }
}

void TFrmMain::BusquedaEnBrowse()
{
    if (LeftBarVisible()) {
        for (int i = 0; i < oOpManten->count(); ++i) {
            QListWidgetItem* it = oOpManten->item(i);
            // The match is on the raw caption, ampersand included, as SetOptionList stored it in
            // UserRole.
            if (it->data(Qt::UserRole).toString() == QStringLiteral("&Buscar (F3)") && (it->flags() & Qt::ItemIsEnabled)) {
                // Emitting itemClicked runs the entry's action through the same handler a mouse
                // click uses.
                emit oOpManten->itemClicked(it);
                if (TFormFolder* p = CurrentPage())
                    p->EnfocaFiltro();
                return;
            }
        }
    }
    // The beep also sounds when the left bar is hidden or the Buscar entry is missing or disabled.
    Pitido();
}

bool TFrmMain::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && m_lHotKeys && o->isWidgetType()) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int nKey = k->key();
        if ((nKey == Qt::Key_F2 || nKey == Qt::Key_F3 || nKey == Qt::Key_F7) && k->modifiers() == Qt::NoModifier
            && !k->isAutoRepeat()) {
            HotKey(nKey);
            return true;
        }
        // Enter moves on to the next control of a dialog when the user asked for it.
        if (qApp->property("lIntroNav").toBool() && (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            auto* w = static_cast<QWidget*>(o);
            const bool lCampo = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
                || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w);
            // Only fields inside dialogs move on; in the main window itself Enter keeps its normal
            // meaning.
            if (lCampo && w->window() != this && qobject_cast<QDialog*>(w->window())) {
                QKeyEvent oTab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                // A synthetic Tab is sent to the field itself, so focus moves as if the user had
                // pressed Tab.
                QCoreApplication::sendEvent(w, &oTab);
                return true;
            }
        }
    }
    // A grid takes Ctrl+A (and the like) as its own select-all and keeps
    // the key: the menu's keys, which the user learns from the menus, win.
    if (e->type() == QEvent::KeyPress && m_lHotKeys && qobject_cast<QAbstractItemView*>(o)) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only keys that TeclaMain handles are taken from the grid; all others reach the grid as
        // usual.
        if ((k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && TeclaMain(k->key(), k->modifiers()))
            return true;
    }
    if (o == oLblRangoActivo && e->type() == QEvent::MouseButtonRelease) {
        AccionGuardada(QStringLiteral("RangoTrabajo"), true, false);
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

// ------------------------------------------------------------------ help

int TFrmMain::HelpIdActivo() const
{
    // The page holding the focus, else the page shown; the contents when
    // neither has a topic of its own.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* p = qobject_cast<TFormFolder*>(w); p && p->nHelpId)
            return p->nHelpId;
    // When no focused ancestor page has a topic, the current page's topic is used, or 0 for the
    // contents.
    const TFormFolder* p = CurrentPage();
    return p ? p->nHelpId : 0;
}

void TFrmMain::ShowHelp(int nHelpId)
{
    // No compiled help on this platform: the contents are an HTML page
    // beside the program, each topic a page of its own number.
    const QString cFile = cHelpFile();
    if (!QFileInfo::exists(cFile)) {
        VLMMSGALERT(QStringLiteral("No se encontró el fichero de ayuda:") + kCrLf + kCrLf
                    + QDir::toNativeSeparators(cFile));
        return;
    }
    QUrl oUrl = QUrl::fromLocalFile(cFile);
    if (nHelpId) {
        // Topic 1050 opens 1050.html in the contents file's folder. If that file is missing, the
        // contents open at fragment #1050.
        const QString cTopic = QFileInfo(cFile).absolutePath() + QStringLiteral("/%1.html").arg(nHelpId);
        if (QFileInfo::exists(cTopic))
            oUrl = QUrl::fromLocalFile(cTopic);
        else
            oUrl.setFragment(QString::number(nHelpId));
    }
    // Without a browser the page is still there to be opened by hand.
    if (!QDesktopServices::openUrl(oUrl))
        VLMMSGALERT(QStringLiteral("No se pudo abrir el navegador para mostrar la ayuda. La página está en:") + kCrLf
                    + kCrLf + QDir::toNativeSeparators(oUrl.toLocalFile()));
}

void TFrmMain::AbrirPdf(const QString& cFile)
{
    // The documents are written by the build beside the help; where one is
    // missing or no viewer starts, the user learns where the file should be.
    if (!QFileInfo::exists(cFile)) {
        VLMMSGALERT(QStringLiteral("No se encontró el documento:") + kCrLf + kCrLf + QDir::toNativeSeparators(cFile));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(cFile)))
        VLMMSGALERT(QStringLiteral("No se pudo abrir el documento con el visor de PDF del escritorio. Puede abrirlo usted:")
                    + kCrLf + kCrLf + QDir::toNativeSeparators(cFile));
}

// ------------------------------------------------------------------ about box and new versions

TFrmAbout* TFrmMain::FrmAbout(bool lSplash)
{
    auto* o = new TFrmAbout(this);
    new TVlmComponent(o);
    // Closing the about box, whether splash or modal, runs the new-version check with lMenu false.
    o->OnMyClose = [this] { CheckNuevaVersion(false); };
    if (lSplash)
        o->ShowSplash();
    else
        o->ShowModal();
    // Only the splash is returned, so the caller can start its timer; after ShowModal there is
    // nothing left to drive.
    return lSplash ? o : nullptr;
}

void TFrmMain::CheckNuevaVersion(bool lMenu)
{
    TNuevaVersion oNueva = ComprobarNuevaVersion(lMenu);
    if (!oNueva.lHay)
        return;
    Descarga(oNueva.cUrl, oNueva.cSha256);
}

void TFrmMain::Descarga(const QString& cUrl, const QString& cSha256)
{
    // A request made while a download is already running is ignored.
    if (m_oDescarga && m_oDescarga->lEnCurso())
        return;
    const QString cCarpeta = cCarpetaDescarga.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                                        : cCarpetaDescarga;
    if (!m_oDescarga) {
        m_oDescarga = new TDescargaVersion(this);
        connect(m_oDescarga, &TDescargaVersion::Progreso, this, [this](qint64 nRecibidos, qint64 nTotal) {
            // Once the byte total is known it becomes the bar's maximum, capped at INT_MAX. Until
            // then the 0..100 range set at the start remains.
            if (nTotal > 0)
                oDownloadProgress->setMaximum(static_cast<int>(std::min<qint64>(nTotal, INT_MAX)));
            oDownloadProgress->setValue(static_cast<int>(std::min<qint64>(nRecibidos, INT_MAX)));
        });
        connect(m_oDescarga, &TDescargaVersion::Terminada, this,
                [this](bool lOk, const QString& cFichero, const QString& cError) {
                    oDownloadBar->hide();
                    if (!lOk) {
                        if (!cError.isEmpty())
                            VLMMSGALERT(cError);
                        return;
                    }
                    if (VLMMSGYESNO(QStringLiteral(
                            "La nueva versión de Tabulon ya ha sido descargada. ¿Desea instalarla inmediatamente?"))) {
                        // The program never runs what it downloaded: it shows the file to
                        // the user, who starts the installation after leaving.
                        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(cFichero).absolutePath()));
                        close();
                    } else {
                        VLMMSGINFO(QStringLiteral("El fichero de instalación de la nueva versión de Tabulon se encuentra "
                                                  "en su escritorio. Deberá salir de la aplicación para proceder a su "
                                                  "instalación"));
                    }
                });
    }
    // When Inicia refuses, the progress bar stays hidden and no signal handling follows.
    if (!m_oDescarga->Inicia(cUrl, cSha256, cCarpeta))
        return;
    oDownloadProgress->setRange(0, 100);
    oDownloadProgress->setValue(0);
    oDownloadBar->show();
}

// ------------------------------------------------------------------ start-up and shut-down

void TFrmMain::LeePreferencias()
{
    if (!OSRV)
        return;
    const TIniFile oIni(OSRV->cUserFile());
    const TPreferenciasUsuario o = ::LeePreferencias(oIni, cPrinter);
    // With no user file yet, the window opens at 1024x768, centred on its screen.
    if (!oIni.exists()) {
        resize(1024, 768);
        if (QScreen* s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    } else if (!o.aFrmCoors.isEmpty()) {
        restoreGeometry(o.aFrmCoors);
        // Stored geometry may come from a larger or different screen, so it is fitted to the
        // current one.
        CabeEnPantalla();
    }
    // A stored left-bar width of 5 or less is ignored, keeping the current m_nLeftWidth.
    if (o.nSplCoors > 5)
        m_nLeftWidth = o.nSplCoors;
    lShowTopBar = o.lShowTopBar;
    lShowLeftBar = o.lShowLeftBar;
    cButtonsBar = o.cButtonsBar;
    cPrinter = o.cPrinter;
    lReportPijama = o.lReportPijama;
    m_lAutoRefresh = o.lAutoRefresh;
    lIntroNav = o.lIntroNav;
    cColorTheme = o.cColorTheme;
    const QStringList aPrinters = vlmPrinterNames();
    // The stored printer is replaced by the installed name that vlmPrinterIndex matches. With no
    // match the stored name stays as it is.
    const int nIdx = vlmPrinterIndex(cPrinter, aPrinters);
    if (nIdx >= 0)
        cPrinter = aPrinters.at(nIdx);
    // Published as an application property, which eventFilter reads to decide on Enter navigation.
    QApplication::instance()->setProperty("lIntroNav", lIntroNav);
    VLMTHEMEMANAGER()->SetTheme(cColorTheme);
    RecolorIconos();
}

void TFrmMain::CabeEnPantalla()
{
    QScreen* s = screen();
    if (!s || isMaximized() || isFullScreen())
        return;
    const QRect r = s->availableGeometry();
    // The frame's extra size is subtracted so the whole window, title bar included, fits the area.
    // The size is then raised back to the window's minimum.
    const QSize oMarco = frameGeometry().size() - geometry().size();
    const QSize t = size().boundedTo(r.size() - oMarco).expandedTo(minimumSize());
    if (t != size())
        resize(t);
    QRect f = frameGeometry();
    if (!r.contains(f)) {
        // Each edge is clamped into the available area. When the window is wider or taller than
        // the area, the upper bound falls back to the area's left or top edge.
        f.moveLeft(std::clamp(f.left(), r.left(), std::max(r.left(), r.right() - f.width() + 1)));
        f.moveTop(std::clamp(f.top(), r.top(), std::max(r.top(), r.bottom() - f.height() + 1)));
        move(f.topLeft());
    }
}

void TFrmMain::GrabaPreferencias()
{
    if (!OSRV)
        return;
    TIniFile oIni(OSRV->cUserFile());
    TPreferenciasUsuario o;
    o.aFrmCoors = saveGeometry();
    // The live splitter width is saved while the bar shows and is wider than 5 pixels; otherwise
    // the remembered width is saved.
    o.nSplCoors = LeftBarVisible() && oSplBar->sizes().value(0) > 5 ? oSplBar->sizes().value(0) : m_nLeftWidth;
    o.cButtonsBar = cButtonsBar;
    o.cFilename = IsEmpresaActiva() ? RutaEmpresa() : QString();
    o.lAutoScale = lAutoScale;
    o.nAutoScale = nAutoScale;
    o.lIntroNav = lIntroNav;
    o.cPrinter = cPrinter;
    o.lReportPijama = lReportPijama;
    o.lAutoRefresh = m_lAutoRefresh;
    o.lShowTopBar = lShowTopBar;
    o.lShowLeftBar = lShowLeftBar;
    o.cColorTheme = cColorTheme;
    ::GrabaPreferencias(oIni, o, IsEmpresaActiva());
}

void TFrmMain::FormInitialize()
{
    FRMSENDERRORLOG(this);
    if (OSRV) {
        AplicaClavePaquete(TIniFile(OSRV->cIniFile()));
        OSRV->Conectar();
        const TIniFile oIni(OSRV->cUserFile());
        const QString cFile = IniGet(oIni, IniUsuario::Filename).toString();
        if (!cFile.isEmpty()) {
            // The stored name is the full path; companies live in the data folder.
            const QString cNombre = QFileInfo(cFile).fileName();
            if (QFileInfo::exists(OSRV->cDataDir() + cNombre))
                OSRV->AbrirEmpresa(cNombre);
        }
        // A data folder without companies: the sample company is offered.
        TPageRegistry::RunAction(QStringLiteral("PrimeraEjecucion"), this);
    }
    LeePreferencias();
    TPageRegistry::RunAction(QStringLiteral("InitUserProcs"), this);
    HideControls();
    // The filter is installed once, even if FormInitialize runs again; the destructor removes it.
    if (!m_lHotKeys) {
        qApp->installEventFilter(this);
        m_lHotKeys = true;
    }
    oBevButtons->setVisible(lShowTopBar);
    m_oBtnTopBar->setChecked(lShowTopBar);
    UpdButtonsBar();
    ActualizaMenus();
    // A positive nSplashMs shows the about box as a splash and starts its timer with that many
    // milliseconds.
    if (nSplashMs > 0)
        FrmAbout(true)->oTimer()->start(nSplashMs);
    if (OSRV) {
        QString cMsg;
        if (!CHECKACTUALIZA(*OSRV, cMsg))
            VLMMSGSTOP(QStringLiteral("Error de instalación/actualización: ") + kCrLf + kCrLf + cMsg);
    }
    oMenu->setFont(vlmProgramFont(10));
}

void TFrmMain::closeEvent(QCloseEvent* e)
{
    // Once the shutdown work has run, later close events are accepted without repeating it.
    if (m_lClosing) {
        e->accept();
        return;
    }
    // A page refusing, or a "Cancelar" to unsaved work, keeps the window open with nothing saved.
    if (!CloseTabs()) {
        e->ignore();
        return;
    }
    m_lClosing = true;
    // Preferences are saved before the services end, so the open company's path is still there to
    // be stored.
    GrabaPreferencias();
    TPageRegistry::RunAction(QStringLiteral("GuardaNotas"), this);
    TPageRegistry::RunAction(QStringLiteral("EDITOBSERVSAVESTATE"), this);
    if (m_lServiciosPropios && OSRV)
        OSRV->End();
    e->accept();
}
