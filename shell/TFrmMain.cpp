#include "shell/TFrmMain.h"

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
#include "shell/TFrmCalculadora.h"
#include "shell/TFrmLogin.h"
#include "shell/TFrmSelEmpresa.h"
#include "shell/TPageRegistry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

namespace {

const QString kCrLf = QStringLiteral("\r\n");
TFrmMain* g_oMainWindow = nullptr;

// Full path of the open company file.
QString rutaEmpresa()
{
    const QString c = OSRV ? OSRV->Fichero() : QString();
    return c.isEmpty() || QFileInfo(c).isAbsolute() ? c : OSRV->cDataDir() + c;
}

QString sinAmpersand(QString c)
{
    const int nTab = c.indexOf(QLatin1Char('\t'));
    if (nTab >= 0)
        c.truncate(nTab);
    return c.remove(QLatin1Char('&')).trimmed();
}

// What opening a company asks of the screen: the login dialog over the
// main window, the company chooser and the title.
class TEmpresaUiMain : public IEmpresaUi {
public:
    explicit TEmpresaUiMain(TFrmMain* oMain) : m_oMain(oMain) {}
    std::unique_ptr<IEmpresaUi> oPrevio;
    bool Login(const QString& cEmpresa, const QString& cNombre,
               const std::function<bool(const QString&, const QString&)>& bCheckLogin) override
    {
        return TFrmLogin::Ejecuta(m_oMain, cEmpresa, cNombre, rutaEmpresa(), bCheckLogin);
    }
    QString ElegirEmpresa(const QList<TEmpresaFichero>& aEmpresas) override
    {
        return ElegirEmpresaDialogo(aEmpresas, m_oMain);
    }
    void MostrarEmpresa(const QString& cTitulo, const QString& cRango) override
    {
        if (m_oMain)
            m_oMain->MostrarEmpresa(cTitulo, cRango);
    }

private:
    QPointer<TFrmMain> m_oMain;
};

} // namespace

// ------------------------------------------------------------------ bar buttons and left panels

// A big button of the bar: picture above, caption below, a drop-down arrow
// when it has a menu.
class TBotonBarra : public QToolButton {
public:
    explicit TBotonBarra(QWidget* oParent) : QToolButton(oParent)
    {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setAutoRaise(true);
        setIconSize(QSize(24, 24));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override
    {
        const int nText = fontMetrics().horizontalAdvance(text()) + 16 + (menu() ? 12 : 0);
        return QSize(std::max(62, nText), 58);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor cText = palette().color(QPalette::WindowText);
        const bool lHot = underMouse() && isEnabled();
        if (lHot || isDown()) {
            QColor c = palette().color(QPalette::Highlight);
            c.setAlpha(isDown() ? 70 : 38);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 2.5, -1.5, -2.5), 6, 6);
        }
        const int nArrow = menu() ? 12 : 0;
        const QRect rIcon(QPoint((width() - nArrow - 24) / 2, 7), QSize(24, 24));
        icon().paint(&p, rIcon, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        QColor cT = cText;
        if (!isEnabled())
            cT.setAlphaF(0.45);
        p.setPen(cT);
        p.drawText(QRect(0, 34, width() - nArrow, 20), Qt::AlignHCenter | Qt::AlignTop, text());
        if (nArrow) {
            p.setPen(QPen(cT, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const qreal x = width() - 10, y = 19;
            p.drawPolyline(QPolygonF({{x - 3, y - 1.5}, {x, y + 1.5}, {x + 3, y - 1.5}}));
        }
    }
};

// A collapsible panel of the left bar: a title strip that folds its content.
class TExpPanel : public QWidget {
public:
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
        connect(oHeader, &QToolButton::toggled, this, [this](bool l) {
            this->oContent->setVisible(l);
            colorea();
        });
        colorea();
    }
    void colorea()
    {
        // The title takes the text colour of the panel's own themed content.
        QColor cText = oContent->palette().color(QPalette::WindowText);
        if (TVlmThemed* t = vlmThemed(oContent))
            if (const TVlmColor c = t->color(QStringLiteral("nClrText")))
                cText = vlmQColor(*c);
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
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

TFrmMain::TFrmMain(bool lCrearServicios, QWidget* oParent) : QMainWindow(oParent)
{
    g_oMainWindow = this;
    m_lServiciosPropios = lCrearServicios && !OSRV;
    FormCreate();
}

TFrmMain::~TFrmMain()
{
    if (m_lHotKeys)
        qApp->removeEventFilter(this);
    if (FrmMain() == this)
        SetFrmMain(nullptr);
    if (g_oMainWindow == this)
        g_oMainWindow = nullptr;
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
    if (!TPageRegistry::HasAction(QStringLiteral("Calculadora")))
        TPageRegistry::RegisterAction(QStringLiteral("Calculadora"), [](QWidget*) { CALCULADORA(); });
    {
        auto oUi = std::make_unique<TEmpresaUiMain>(this);
        auto* pUi = oUi.get();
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
    setWindowTitle(QStringLiteral("Tabulon - Ninguna empresa activa"));
    setWindowIcon(QIcon(ProgramPicture(64)));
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
    resize(1024, 768);
    HideControls();
    new TVlmComponent(this, QString());
    vlmSetMainForm(this);
    if (XVlmThemeManager* m = vlmThemeManagerIfAny())
        connect(m, &XVlmThemeManager::themeChanged, this, [this] { RecolorIconos(); });
    RecolorIconos();
}

// ------------------------------------------------------------------ menus

QAction* TFrmMain::addEntry(QMenu* oMenu, const QString& cCaption, const QString& cHint, std::function<void()> bAction,
                            const QString& cIcon)
{
    QAction* a = oMenu->addAction(cCaption);
    a->setStatusTip(cHint);
    a->setToolTip(cHint);
    if (!cIcon.isEmpty())
        m_aIconActions << qMakePair(a, cIcon);
    connect(a, &QAction::triggered, this, [bAction = std::move(bAction)] { bAction(); });
    return a;
}

QAction* TFrmMain::addPage(QMenu* oMenu, const QString& cCaption, const QString& cHint, const QString& cKey,
                           const QString& cIcon)
{
    QAction* a = addEntry(oMenu, cCaption, cHint, [this, cKey] {
        OpenFolderPage(cKey, !TPageRegistry::IsMultiInstance(cKey));
    }, cIcon);
    m_hPageActions.insert(a, cKey);
    return a;
}

QAction* TFrmMain::addDialog(QMenu* oMenu, const QString& cCaption, const QString& cHint, const QString& cAccion,
                             bool lEmpresa, bool lEscritura, const QString& cIcon)
{
    QAction* a = addEntry(oMenu, cCaption, cHint, [this, cAccion, lEmpresa, lEscritura] {
        AccionGuardada(cAccion, lEmpresa, lEscritura);
    }, cIcon);
    m_hDialogActions.insert(a, cAccion);
    return a;
}

void TFrmMain::AccionGuardada(const QString& cAccion, bool lEmpresa, bool lEscritura)
{
    if (lEmpresa && !ChkEmpresaActiva())
        return;
    if (lEscritura && SOLOLECTURA())
        return;
    TPageRegistry::RunAction(cAccion, this);
}

void TFrmMain::CreaMenus()
{
    oMenu = new TMenu(this);
    setMenuBar(oMenu);

    TVlmPopupMenu* m = oMenu->addMenu(QStringLiteral("&Fichero"));
    addEntry(m, QStringLiteral("&Selección de empresa\tCtrl+E"), QStringLiteral("Establecer empresa activa"),
             [this] { SeleccionarEmpresa(); }, QStringLiteral("empresa"));
    addEntry(m, QStringLiteral("&Empresas"), QStringLiteral("Creación, borrado y parametrización de empresas"),
             [this] { Empresas(); });
    addDialog(m, QStringLiteral("&Rango de trabajo"),
              QStringLiteral("Establecer el rango de fechas sobre el cual es posible añadir nuevos apuntes"),
              QStringLiteral("RangoTrabajo"), true, false);
    TVlmPopupMenu* s = m->addMenu(QStringLiteral("Tablas &principales"));
    addPage(s, QStringLiteral("Cuentas de &agrupación"),
            QStringLiteral("Cuentas de grupo que recogen los saldos de cuentas auxiliares"), QStringLiteral("CtasAgrup"));
    addPage(s, QStringLiteral("Cuentas &contables\tCtrl+U"),
            QStringLiteral("Cuentas que reciben directamente los apuntes contables"), QStringLiteral("Cuentas"));
    addPage(s, QStringLiteral("Tipos de &IVA e IGIC"), QStringLiteral("Definición y parametrización de tipos de IVA e IGIC"),
            QStringLiteral("TiposIva"));
    addPage(s, QStringLiteral("&Terceros\tCtrl+T"),
            QStringLiteral("Cualquier persona física o jurídica que se relaciona con la empresa"),
            QStringLiteral("Terceros"), QStringLiteral("terceros"));
    addPage(s, QStringLiteral("&Bancos"), QStringLiteral("Mantenimiento de bancos"), QStringLiteral("Bancos"),
            QStringLiteral("bancos"));
    s->addSeparator();
    addPage(s, QStringLiteral("Aut&omatismos bancarios"),
            QStringLiteral("Automatismos para la importación electrónica por norma bancaria 43"),
            QStringLiteral("BancosAuto"));
    addPage(s, QStringLiteral("&Liquidaciones AEAT"), QStringLiteral("Mantenimiento de las liquidaciones a realizar con la AEAT"),
            QStringLiteral("AeatLiquid"));
    s = m->addMenu(QStringLiteral("Tablas au&xiliares"));
    addPage(s, QStringLiteral("&Etiquetas"), QStringLiteral("Definición de etiquetas para diferenciar apuntes contables"),
            QStringLiteral("Etiquetas"));
    addPage(s, QStringLiteral("Conceptos &contables"), QStringLiteral("Textos predefinidos a utilizar en la introducción de apuntes"),
            QStringLiteral("Conceptos"));
    addPage(s, QStringLiteral("Conceptos &bancarios"), QStringLiteral("Conceptos bancarios comunes para Norma 43 "),
            QStringLiteral("ConceptosBancos"));
    addPage(s, QStringLiteral("Tipos de &diario"), QStringLiteral("Definición de tipos de diario personales"),
            QStringLiteral("Diarios"));
    addPage(s, QStringLiteral("Tipos de &activos"), QStringLiteral("Mantenimiento de tipos de activos"),
            QStringLiteral("ActivosTipo"));
    addPage(s, QStringLiteral("&Formas de pago"),
            QStringLiteral("Mantenimiento de formas de pago para facturas emitidas y recibidas"),
            QStringLiteral("FormasDePago"));
    QAction* aUsu = addEntry(s, QStringLiteral("&Usuarios"),
                             QStringLiteral("Establecimiento de privilegios de uso de toda la aplicación"),
                             [this] { Usuarios(); });
    m_hPageActions.insert(aUsu, QStringLiteral("Usuarios"));
    m->addSeparator();
    addDialog(m, QStringLiteral("&Configuración"), QStringLiteral("Parametrización de las opciones generales del programa"),
              QStringLiteral("Config"), false, false, QStringLiteral("config"));
    addEntry(m, QStringLiteral("Especificar &impresora"),
             QStringLiteral("Selección y configruración de la impresora por defecto para todos los informes"),
             [this] { EspecificarImpresora(); }, QStringLiteral("printer"));
    m->addSeparator();
    addEntry(m, QStringLiteral("&Salir\tAlt+F4"), QStringLiteral("Abandonar la aplicación"), [this] { close(); },
             QStringLiteral("salir"));

    m = oMenu->addMenu(QStringLiteral("&Registro"));
    addPage(m, QStringLiteral("&Diarios contables\tCtrl+D"), QStringLiteral("Introducción y mantenimiento de apuntes contables"),
            QStringLiteral("Apuntes"), QStringLiteral("diarios"));
    addPage(m, QStringLiteral("&Facturas\tCtrl+F"), QStringLiteral("Introducción y mantenimiento de facturas"),
            QStringLiteral("Facturas"), QStringLiteral("facturas"));
    addPage(m, QStringLiteral("&Retenciones\tCtrl+R"), QStringLiteral("Mantenimiento de operaciones con retención en origen"),
            QStringLiteral("Retenciones"), QStringLiteral("retenciones"));
    addPage(m, QStringLiteral("&Activos\tCtrl+A"), QStringLiteral("Mantenimiento de activos amortizables"),
            QStringLiteral("Activos"), QStringLiteral("activos"));
    m->addSeparator();
    addPage(m, QStringLiteral("&Cartera\tCtrl+Y"), QStringLiteral("Consulta e informes de la cartera de efectos a cobrar y pagar"),
            QStringLiteral("CobrosPagos"), QStringLiteral("cartera"));
    addPage(m, QStringLiteral("Remesas &bancarias\tCtrl+M"), QStringLiteral("Creación y mantenimiento de remesas bancarias"),
            QStringLiteral("Remesas"));
    m->addSeparator();
    addPage(m, QStringLiteral("&Sesión\tCtrl+S"), QStringLiteral("Mantenimiento de apuntes introducidos en la actual sesión"),
            QStringLiteral("Sesion"), QStringLiteral("sesion"));

    m = oMenu->addMenu(QStringLiteral("Resul&tados"));
    addPage(m, QStringLiteral("&Extractos contables\tCtrl+O"), QStringLiteral("Consulta e impresión de extractos contables"),
            QStringLiteral("Extracto"), QStringLiteral("extractos"));
    addPage(m, QStringLiteral("&Perdidas y ganancias"),
            QStringLiteral("Mantenimiento e impresión de la cuetna de perdidas y ganancias"), QStringLiteral("PyG"),
            QStringLiteral("pyg"));
    s = m->addMenu(QStringLiteral("&Balances"));
    s->menuAction()->setStatusTip(QStringLiteral("Mantenimiento e impresión de balances empresariales"));
    addPage(s, QStringLiteral("Balance de &situación"), QString(), QStringLiteral("BalSit"), QStringLiteral("balances"));
    addDialog(s, QStringLiteral("Balance de s&umas y saldos"), QString(), QStringLiteral("BalSumas"), true, false);
    addDialog(s, QStringLiteral("Balance de &comprobación"), QString(), QStringLiteral("BalComprobacion"), true, false);
    s->addSeparator();
    addDialog(s, QStringLiteral("Balance de &movimientos en periodo"), QString(), QStringLiteral("BalMovimientos"), true,
              false);
    m->addSeparator();
    addPage(m, QStringLiteral("B&úsqueda e Informes analíticos\tCtrl+B"),
            QStringLiteral("Búsquedas e informes de movimientos contables con múltiples criterios de filtrado"),
            QStringLiteral("InfAnal"), QStringLiteral("busqueda"));
    addPage(m, QStringLiteral("&Gráficos contables\tCtrl+G"), QStringLiteral("Gráficos más relevantes de la empresa"),
            QStringLiteral("Graficos"), QStringLiteral("graficos"));
    m->addSeparator();
    addDialog(m, QStringLiteral("Registro de apuntes alterados AEAT"),
              QStringLiteral("Realiza un informe con todos los apuntes borrados o editados para su envío a la AEAT"),
              QStringLiteral("ApuntesAlterados"), true, false);

    m = oMenu->addMenu(QStringLiteral("&Procesos"));
    addDialog(m, QStringLiteral("&Regularización contable"),
              QStringLiteral("Cálculo del beneficio o perdida del ejercicio cerrando grupos 6 y 7"),
              QStringLiteral("Regularizacion"), true, true);
    addDialog(m, QStringLiteral("&Anular última regularización"),
              QStringLiteral("Borra todos los apuntes contables de regularización del ejercicio activo"),
              QStringLiteral("AnulaRegularizacion"), true, true);
    m->addSeparator();
    addDialog(m, QStringLiteral("&Cierre del ejercicio"), QStringLiteral("Cierre del ejercicio en curso y apertura del siguiente"),
              QStringLiteral("Cierre"), true, true);
    addDialog(m, QStringLiteral("A&nular úlitmo cierre"), QStringLiteral("Deshacer último cierre"),
              QStringLiteral("AnulaCierre"), true, true);
    m->addSeparator();
    addPage(m, QStringLiteral("&Procesos de usuario\tCtrl+P"), QStringLiteral("Definición y ejecución de procesos automáticos"),
            QStringLiteral("Script"), QStringLiteral("procesos"));
    addDialog(m, QStringLiteral("Procesos E&xternos"),
              QStringLiteral("Ejecución de procesos automáticos realizados externamente"), QStringLiteral("ProcesosExternos"),
              false, false);
    m->addSeparator();
    addPage(m, QStringLiteral("&Importar apuntes bancarios"), QStringLiteral("Importación de apuntes bancarios según norma 43"),
            QStringLiteral("BancosImport"), QStringLiteral("bancos"));

    m = oMenu->addMenu(QStringLiteral("&Herramientas"));
    addDialog(m, QStringLiteral("&Importación y exportación"), QStringLiteral("Importación y exportación de datos contables"),
              QStringLiteral("ImportExport"), true, true);
    addDialog(m, QStringLiteral("Importación con formato Conta &Plus"),
              QStringLiteral("Importación de facturas y apuntes contables con el mismo formato de fichero que utiliza "
                             "Conta Plus"),
              QStringLiteral("ImportContaPlus"), true, true);
    m->addSeparator();
    s = m->addMenu(QStringLiteral("&Email de datos de empresa"));
    s->menuAction()->setStatusTip(QStringLiteral("Envío y recepción de todos los datos contables usando el escritorio"));
    addEntry(s, QStringLiteral("&Envío"), QStringLiteral("Envío y recepción de todos los datos contables usando el escritorio"),
             [this] { EnvioEmpresa(); }, QStringLiteral("mail"));
    addEntry(s, QStringLiteral("&Recepción"), QStringLiteral("Envío y recepción de todos los datos contables usando el escritorio"),
             [this] { RecepcionEmpresa(); });
    addDialog(m, QStringLiteral("&Copias de seguridad"), QStringLiteral("Realización de copias de seguridad en la nube o carpeta externa"),
              QStringLiteral("Backups"), true, true);
    addEntry(m, QStringLiteral("Copiar empresa acti&va"), QStringLiteral("Copia la empresa activa en un nuevo archivo"),
             [this] { CopiaEmpresa(); });
    m->addSeparator();
    addDialog(m, QStringLiteral("&Verificar datos"), QStringLiteral("Compobación y reparación de datos"),
              QStringLiteral("Verificar"), true, true);
    m->addSeparator();
    s = m->addMenu(QStringLiteral("&Utilidades"));
    addDialog(s, QStringLiteral("&Reasignación de apuntes"),
              QStringLiteral("Permite reasignar todos los movimientos contables realizados en una cuenta a otra distinta"),
              QStringLiteral("Reasignacion"), true, true);
    addEntry(s, QStringLiteral("&Forzar actualización de bases de datos"),
             QStringLiteral("Realiza un proceso de actualización de todas las bases de datos empresas."),
             [this] { ForzarActualizacion(); });
    addEntry(s, QStringLiteral("&Comprobar actualizaciones de Tabulon"),
             QStringLiteral("Comprueba si existen nuevas versiones de Tabulon disponibles"),
             [this] { CheckNuevaVersion(true); }, QStringLiteral("refresh"));
    addDialog(s, QStringLiteral("&Envío de sugerencia"), QStringLiteral("Envío de sugerencias al equipo de desarrollo de Tabulon"),
              QStringLiteral("Sugerencia"), false, false, QStringLiteral("mail"));
    m->addSeparator();
    addDialog(m, QStringLiteral("C&alculadora \tF7"), QString(), QStringLiteral("Calculadora"), false, false,
              QStringLiteral("calculadora"));

    m = oMenu->addMenu(QStringLiteral("&?"));
    addEntry(m, QStringLiteral("&Ayuda ...\tF1"), QStringLiteral("Ayuda en línea de Tabulon"), [this] { ShowHelp(0); },
             QStringLiteral("help"));
    addEntry(m, QStringLiteral("&Lo nuevo"), QStringLiteral("Ultimas mejoras y modifcaciones introducidas en Tabulon"),
             [this] { ShowHelp(24); });
    addEntry(m, QStringLiteral("&Manual"), QStringLiteral("Documentación del programa"), [this] { AbrirPdf(cManualFile()); });
    addEntry(m, QStringLiteral("&Licencia"), QStringLiteral("Licencia de uso"), [this] { AbrirPdf(cLicenseFile()); });
    addEntry(m, QStringLiteral("&Soporte"), QStringLiteral("Información de soporte"), [this] { AbrirPdf(cSupportFile()); });
    m->addSeparator();
    addEntry(m, QStringLiteral("A&cerca de ..."),
             QStringLiteral("Tabulon: versión ") + ProgramVersion() + QStringLiteral(" para escritorio"),
             [this] { FrmAbout(false); }, QStringLiteral("info"));

    // The two icon-only items at the right end of the menu bar.
    auto* oCorner = new QWidget(oMenu);
    auto* oCl = new QHBoxLayout(oCorner);
    oCl->setContentsMargins(0, 0, 4, 0);
    oCl->setSpacing(2);
    m_oBtnLeftBar = new QToolButton(oCorner);
    m_oBtnLeftBar->setToolTip(QStringLiteral("Mostrar u ocultar la barra de opciones"));
    m_oBtnLeftBar->setAutoRaise(true);
    m_oBtnLeftBar->setCheckable(true);
    m_oBtnTopBar = new QToolButton(oCorner);
    m_oBtnTopBar->setToolTip(QStringLiteral("Mostrar u ocultar la barra de botones"));
    m_oBtnTopBar->setAutoRaise(true);
    m_oBtnTopBar->setCheckable(true);
    for (QToolButton* b : {m_oBtnLeftBar, m_oBtnTopBar}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(16, 16));
        oCl->addWidget(b);
    }
    connect(m_oBtnLeftBar, &QToolButton::clicked, this, [this] { ToggleLeftBar(); });
    connect(m_oBtnTopBar, &QToolButton::clicked, this, [this] { ToggleButtonBar(); });
    oMenu->setCornerWidget(oCorner, Qt::TopRightCorner);

    for (QAction* a : oMenu->actions())
        if (QMenu* mm = a->menu())
            connect(mm, &QMenu::aboutToShow, this, [this] { ActualizaMenus(); });
    ActualizaMenus();
}

void TFrmMain::ActualizaMenus()
{
    // An entry whose page or dialog is not in this build stays disabled.
    for (auto it = m_hPageActions.cbegin(); it != m_hPageActions.cend(); ++it)
        it.key()->setEnabled(TPageRegistry::HasPage(it.value()));
    for (auto it = m_hDialogActions.cbegin(); it != m_hDialogActions.cend(); ++it)
        it.key()->setEnabled(TPageRegistry::HasAction(it.value()));
    QAction* aEmp = MenuAction(QStringLiteral("Empresas"));
    if (aEmp)
        aEmp->setEnabled(TPageRegistry::HasPage(QStringLiteral("Empresas")));
    for (int i = 0; i < m_aButtons.size(); ++i) {
        const QString cKey = m_aButtons.at(i)->property("cKey").toString();
        if (!cKey.isEmpty())
            m_aButtons.at(i)->setEnabled(TPageRegistry::HasPage(cKey));
    }
}

QAction* TFrmMain::MenuAction(const QString& cCaption) const
{
    const QString cBuscado = sinAmpersand(cCaption);
    std::function<QAction*(const QList<QAction*>&)> busca = [&](const QList<QAction*>& aActs) -> QAction* {
        for (QAction* a : aActs) {
            if (!a->isSeparator() && sinAmpersand(a->text()) == cBuscado)
                return a;
            if (a->menu())
                if (QAction* r = busca(a->menu()->actions()))
                    return r;
        }
        return nullptr;
    };
    return oMenu ? busca(oMenu->actions()) : nullptr;
}

// ------------------------------------------------------------------ button bar

void TFrmMain::CreaBotones()
{
    auto* oBar = new TVlmBevel(this);
    oBar->setObjectName(QStringLiteral("oBevButtons"));
    oBevButtons = oBar;
    auto* oLay = new QHBoxLayout(oBar);
    oLay->setContentsMargins(6, 2, 6, 2);
    oLay->setSpacing(1);
    struct TDef {
        const char* cCaption;
        const char* cTip;
        const char* cIcon;
        const char* cKey;
        bool lSep;
    };
    static const TDef aDefs[] = {
        {"Salir", "Salir de la aplicación (Alt+F4)", "salir", "", false},
        {"Empresa", "Cambiar de empresa activa (Ctrl+E)", "empresa", "", false},
        {"Diarios", "Registro de diarios contables (Ctrl+D)", "diarios", "Apuntes", true},
        {"Sesión", "Registro de apuntes realizados en sesión actual (Ctrl+S)", "sesion", "Sesion", false},
        {"Facturas", "Registro de facturas (Ctrl+F)", "facturas", "Facturas", false},
        {"Cartera", "Registro de cobros y pagos (Ctrl+Y)", "cartera", "CobrosPagos", false},
        {"Retenciones", "Registro de retenciones practicadas", "retenciones", "Retenciones", true},
        {"Activos", "Registro de activos contables", "activos", "Activos", false},
        {"Terceros", "Mantenimiento de terceros", "terceros", "Terceros", false},
        {"Extractos", "Extractos de cuentas contables", "extractos", "Extracto", true},
        {"P y G", "Informe de perdidas y ganancias", "pyg", "PyG", false},
        {"Balances", "Informes de balances", "balances", "BalSit", false},
        {"Búsqueda", "Búsqueda e Informes analíticos", "busqueda", "InfAnal", false},
        {"Gráficos", "Gráficos de gestión", "graficos", "Graficos", false},
        {"Procesos", "Procesos de usuario", "procesos", "Script", true},
        {"Bancos", "Importación de apuntes bancarios", "bancos", "BancosImport", false},
    };
    for (const TDef& d : aDefs) {
        if (d.lSep) {
            auto* oSep = new QFrame(oBar);
            oSep->setFrameShape(QFrame::VLine);
            oSep->setFrameShadow(QFrame::Sunken);
            oSep->setFixedHeight(40);
            oSep->setProperty("lSeparador", true);
            oLay->addWidget(oSep);
        }
        auto* b = new TBotonBarra(oBar);
        b->setText(QString::fromUtf8(d.cCaption));
        b->setToolTip(QString::fromUtf8(d.cTip));
        const QString cKey = QString::fromUtf8(d.cKey);
        b->setProperty("cKey", cKey);
        if (!cKey.isEmpty())
            connect(b, &QToolButton::clicked, this,
                    [this, cKey] { OpenFolderPage(cKey, !TPageRegistry::IsMultiInstance(cKey)); });
        m_aButtons << b;
        m_aButtonIcons << QString::fromUtf8(d.cIcon);
        oLay->addWidget(b);
    }
    connect(m_aButtons.at(0), &QToolButton::clicked, this, [this] { close(); });
    connect(m_aButtons.at(1), &QToolButton::clicked, this, [this] { SeleccionarEmpresa(); });
    // Drop-down menus of Cartera, Balances and Procesos.
    auto conMenu = [this](int i) {
        auto* oM = new TVlmPopupMenu(this);
        m_aButtons.at(i)->setMenu(oM);
        m_aButtons.at(i)->setPopupMode(QToolButton::MenuButtonPopup);
        return oM;
    };
    QMenu* oM = conMenu(5);
    addPage(oM, QStringLiteral("Cobros &y pagos"), QString(), QStringLiteral("CobrosPagos"));
    addPage(oM, QStringLiteral("Re&mesas bancarias"), QString(), QStringLiteral("Remesas"));
    oM = conMenu(11);
    addPage(oM, QStringLiteral("Situación"), QString(), QStringLiteral("BalSit"));
    addDialog(oM, QStringLiteral("Sumas y Saldos"), QString(), QStringLiteral("BalSumas"), true, false);
    addDialog(oM, QStringLiteral("Comprobación"), QString(), QStringLiteral("BalComprobacion"), true, false);
    oM->addSeparator();
    addDialog(oM, QStringLiteral("Movimientos en periodo"), QString(), QStringLiteral("BalMovimientos"), true, false);
    oProcMenu = conMenu(14);
    addDialog(oProcMenu, QStringLiteral("Editar este menú"), QString(), QStringLiteral("EditarMenuProcesos"), false, false);
    oProcMenu->addSeparator();
    for (int i : {5, 11, 14})
        connect(m_aButtons.at(i)->menu(), &QMenu::aboutToShow, this, [this] { ActualizaMenus(); });

    oLay->addStretch(1);
    auto* oChooser = new QToolButton(oBar);
    oChooser->setAutoRaise(true);
    oChooser->setFocusPolicy(Qt::NoFocus);
    oChooser->setToolTip(QStringLiteral("Botones de la barra principal"));
    oChooser->setProperty("cIcono", QStringLiteral("config"));
    oChooser->setObjectName(QStringLiteral("oBtnBotones"));
    oChooser->setIconSize(QSize(16, 16));
    // The chooser dialog belongs to the small dialogs; it answers a mask.
    connect(oChooser, &QToolButton::clicked, this, [this] {
        if (TPageRegistry::RunAction(QStringLiteral("BarButtons"), this))
            return;
        Pitido();
    });
    oLay->addWidget(oChooser, 0, Qt::AlignTop);
}

QList<QToolButton*> TFrmMain::aButtons() const
{
    return m_aButtons;
}

void TFrmMain::UpdButtonsBar(const QString& cMask)
{
    const int n = std::min<int>(static_cast<int>(cMask.size()), static_cast<int>(m_aButtons.size()));
    for (int i = 0; i < m_aButtons.size(); ++i)
        m_aButtons.at(i)->setVisible(i >= n || cMask.at(i) != QLatin1Char('0'));
    // A group separator shows while a button of its group does.
    if (QLayout* oLay = oBevButtons->layout()) {
        for (int i = 0; i < oLay->count(); ++i) {
            QWidget* w = oLay->itemAt(i)->widget();
            if (!w || !w->property("lSeparador").toBool())
                continue;
            bool lAntes = false, lDespues = false;
            for (int j = i - 1; j >= 0 && !lAntes; --j)
                if (auto* b = qobject_cast<QToolButton*>(oLay->itemAt(j)->widget()))
                    lAntes = m_aButtons.contains(b) && !b->isHidden();
            for (int j = i + 1; j < oLay->count() && !lDespues; ++j) {
                QWidget* x = oLay->itemAt(j)->widget();
                if (x && x->property("lSeparador").toBool())
                    break;
                if (auto* b = qobject_cast<QToolButton*>(x))
                    lDespues = m_aButtons.contains(b) && !b->isHidden();
            }
            w->setVisible(lAntes && lDespues);
        }
    }
    cButtonsBar = cMask;
}

void TFrmMain::ToggleButtonBar()
{
    lShowTopBar = !lShowTopBar;
    oBevButtons->setVisible(lShowTopBar);
    m_oBtnTopBar->setChecked(lShowTopBar);
}

void TFrmMain::ToggleLeftBar()
{
    const bool lShow = !oExpBar->isVisible();
    oExpBar->setVisible(lShow);
    lShowLeftBar = lShow;
    if (lShow) {
        const int nTotal = oSplBar->width();
        oSplBar->setSizes({m_nLeftWidth, std::max(100, nTotal - m_nLeftWidth)});
    }
    m_oBtnLeftBar->setChecked(lShow);
}

bool TFrmMain::LeftBarVisible() const
{
    return oExpBar && !oExpBar->isHidden();
}

void TFrmMain::SplitterMoved(int nPos)
{
    if (nPos <= 5 && LeftBarVisible()) {
        ToggleLeftBar();
        m_nLeftWidth = 200;
    } else if (nPos > 5) {
        m_nLeftWidth = nPos;
    }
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
            if (!it || !(it->flags() & Qt::ItemIsEnabled))
                return;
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
    oBar->hide();
}

void TFrmMain::RecolorIconos()
{
    const QColor cText = palette().color(QPalette::WindowText);
    for (int i = 0; i < m_aButtons.size(); ++i)
        m_aButtons.at(i)->setIcon(vlmIcono(m_aButtonIcons.at(i), cText, 24));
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
}

void TFrmMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::PaletteChange && oMenu)
        RecolorIconos();
}

void TFrmMain::SetOptionList(Lista nLista, const QList<TOpcion>& aItems)
{
    TVlmOptionList* l = nLista == Mantenimiento ? oOpManten : nLista == Informes ? oOpProcs : oOpOther;
    // The actions live as long as the list's items: kept beside them.
    auto* pStore = new QList<std::function<void()>>;
    if (auto* pOld = static_cast<QList<std::function<void()>>*>(l->property("aAcciones").value<void*>()))
        delete pOld;
    l->clear();
    const QColor cText = l->palette().color(QPalette::Text);
    pStore->reserve(aItems.size());
    for (const TOpcion& o : aItems)
        pStore->append(o.bAction);
    for (int i = 0; i < aItems.size(); ++i) {
        const TOpcion& o = aItems.at(i);
        auto* it = new QListWidgetItem(QString(o.cCaption).remove(QLatin1Char('&')), l);
        it->setData(Qt::UserRole, o.cCaption);
        it->setData(Qt::UserRole + 1, QVariant::fromValue(static_cast<void*>(&(*pStore)[i])));
        if (!o.cIcon.isEmpty())
            it->setIcon(vlmIcono(o.cIcon, cText, 16));
        // An entry without action (its dialog is not available) is shown disabled.
        if (!o.bAction)
            it->setFlags(it->flags() & ~Qt::ItemIsEnabled);
        if (o.lSeparator) {
            auto* s = new QListWidgetItem(l);
            s->setFlags(Qt::NoItemFlags);
            s->setSizeHint(QSize(10, 6));
        }
    }
    l->setProperty("aAcciones", QVariant::fromValue(static_cast<void*>(pStore)));
    l->SetAutoSize(true);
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
    oSpInfo->setVisible(!cInfo.isEmpty());
}

void TFrmMain::ShowControls()
{
    m_oNoteArea->hide();
    m_oPageArea->show();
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
    if (lUnique) {
        for (TFormFolder* p : Pages())
            if (p->lOpen && !p->lClosing && p->cKey.compare(cKey, Qt::CaseInsensitive) == 0) {
                p->Select();
                return p;
            }
    }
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
    nMods &= ~Qt::KeypadModifier;
    if (nKey == Qt::Key_F1 && nMods == Qt::NoModifier) {
        ShowHelp(0);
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
            oFolder->setCurrentIndex((oFolder->currentIndex() + nStep + n) % n);
        }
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
        if (!TPageRegistry::RunAction(QStringLiteral("Calculadora"), this))
            Pitido();
    }
}

void TFrmMain::TeclaF2()
{
    // The focused control's next sibling, when it is a button (an edit
    // followed by its look-up button), is clicked.
    QWidget* w = QApplication::focusWidget();
    if (!w || !w->parentWidget())
        return;
    const QObjectList& aHermanos = w->parentWidget()->children();
    const int n = static_cast<int>(aHermanos.indexOf(w));
    for (int i = n + 1; i >= 1 && i < aHermanos.size(); ++i) {
        auto* x = qobject_cast<QWidget*>(aHermanos.at(i));
        if (!x)
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(x))
            b->click();
        return;
    }
}

void TFrmMain::BusquedaEnBrowse()
{
    if (LeftBarVisible()) {
        for (int i = 0; i < oOpManten->count(); ++i) {
            QListWidgetItem* it = oOpManten->item(i);
            if (it->data(Qt::UserRole).toString() == QStringLiteral("&Buscar (F3)") && (it->flags() & Qt::ItemIsEnabled)) {
                emit oOpManten->itemClicked(it);
                if (TFormFolder* p = CurrentPage())
                    if (p->lFilterBar() && p->oBrowse)
                        p->oBrowse->setFocus();
                return;
            }
        }
    }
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
            if (lCampo && w->window() != this && qobject_cast<QDialog*>(w->window())) {
                QKeyEvent oTab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &oTab);
                return true;
            }
        }
    }
    if (o == oLblRangoActivo && e->type() == QEvent::MouseButtonRelease) {
        AccionGuardada(QStringLiteral("RangoTrabajo"), true, false);
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

// ------------------------------------------------------------------ help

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
        const QString cTopic = QFileInfo(cFile).absolutePath() + QStringLiteral("/%1.html").arg(nHelpId);
        if (QFileInfo::exists(cTopic))
            oUrl = QUrl::fromLocalFile(cTopic);
        else
            oUrl.setFragment(QString::number(nHelpId));
    }
    QDesktopServices::openUrl(oUrl);
}

void TFrmMain::AbrirPdf(const QString& cFile)
{
    // A missing document is the desktop's to report.
    QDesktopServices::openUrl(QUrl::fromLocalFile(cFile));
}

// ------------------------------------------------------------------ company actions

void TFrmMain::SeleccionarEmpresa()
{
    if (!CloseTabs() || !OSRV)
        return;
    OSRV->SeleccionarEmpresa();
}

void TFrmMain::Empresas()
{
    if (!OSRV || !OSRV->lUserSuper()) {
        VLMMSGSTOP(QStringLiteral("Sólo los super usuarios pueden acceder a esta opción"));
        return;
    }
    if (!TPageRegistry::HasPage(QStringLiteral("Empresas")) || !CloseTabs())
        return;
    OSRV->CerrarEmpresa(true);
    OpenFolderPage(QStringLiteral("Empresas"), true, false);
}

void TFrmMain::Usuarios()
{
    if (!OSRV || !OSRV->lUserAdmin()) {
        VLMMSGSTOP(QStringLiteral("Sólo los administradores pueden acceder a esta opción"));
        return;
    }
    OpenFolderPage(QStringLiteral("Usuarios"));
}

void TFrmMain::EnvioEmpresa()
{
    if (!ChkEmpresaActiva())
        return;
    if (OSRV->lUserNoExport()) {
        VLMMSGSTOP(QStringLiteral("No tiene suficientes derechos para realizar esta acción"));
        return;
    }
    if (!VLMMSGYESNO(QStringLiteral("A través de este proceso se envían los datos de la empresa activa al escritorio")
                     + kCrLf + kCrLf + QStringLiteral("¿Desea continuar?")))
        return;
    auto* oSrv = dynamic_cast<TSqliteContaServicios*>(OSRV);
    if (!oSrv)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString cPaquete = oSrv->EnvioEmpresaPaquete();
    QApplication::restoreOverrideCursor();
    if (!cPaquete.isEmpty())
        VLMMSGINFO(QStringLiteral("Se ha copiado el archivo de empresa compactado en su escritorio. Realice el envío de "
                                  "forma manual con su cliente de correo electrónico preferido."));
}

void TFrmMain::RecepcionEmpresa()
{
    if (!OSRV || !OSRV->lUserSuper()) {
        VLMMSGSTOP(QStringLiteral("Debe ser super usuario para poder utilizar esta opción"));
        return;
    }
    const QString cFile = QFileDialog::getOpenFileName(
        this, QStringLiteral("Archivo a importar"), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        QStringLiteral("Datos contables comprimidos (*.dbz)"));
    if (cFile.isEmpty())
        return;
    CloseTabs();
    OSRV->RecepcionEmpresa(cFile);
}

void TFrmMain::CopiaEmpresa()
{
    if (!ChkEmpresaActiva())
        return;
    auto* oSrv = dynamic_cast<TSqliteContaServicios*>(OSRV);
    if (!oSrv)
        return;
    QString cDestino = QFileDialog::getSaveFileName(this, QStringLiteral("Indique el nombre para el nuevo archivo"),
                                                    OSRV->cDataDir(),
                                                    QStringLiteral("Ficheros de datos de Tabulon (*.db)"));
    if (cDestino.isEmpty())
        return;
    if (QFileInfo(cDestino).suffix().isEmpty())
        cDestino += QStringLiteral(".db");
    const QString cActual = rutaEmpresa();
    if (QFileInfo(cDestino).absoluteFilePath().compare(QFileInfo(cActual).absoluteFilePath(), Qt::CaseInsensitive) == 0) {
        VLMMSGALERT(QStringLiteral("Fichero coincidente con la empresa activa. Imposible de copiar"));
        return;
    }
    const QString cFichero = QFileInfo(rutaEmpresa()).fileName();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!CloseTabs()) {
        QApplication::restoreOverrideCursor();
        return;
    }
    const bool lOk = oSrv->CopiarEmpresa(cFichero, cDestino);
    QApplication::restoreOverrideCursor();
    if (lOk)
        VLMMSGINFO(QStringLiteral("Copiado de empresa activa realizado con éxito"));
    else
        VLMMSGALERT(QStringLiteral("Error en copia de empresa activa"));
}

void TFrmMain::ForzarActualizacion()
{
    if (!OSRV || !OSRV->lUserSuper()) {
        VLMMSGSTOP(QStringLiteral("Sólo los super usuarios pueden acceder a esta opción"));
        return;
    }
    if (!CloseTabs())
        return;
    OSRV->CerrarEmpresa(true);
    OSRV->DesConectar();
    const QString cDefecto = OSRV->cDataDir() + QStringLiteral("Defecto.db");
    const QString cGeneral = OSRV->cDataDir() + QStringLiteral("General.db");
    if (!QFileInfo::exists(cDefecto))
        QFile::copy(cGeneral, cDefecto);
    QString cMsg;
    if (!CHECKACTUALIZA(*OSRV, cMsg, true))
        VLMMSGSTOP(QStringLiteral("Error de instalación/actualización: ") + kCrLf + kCrLf + cMsg);
    OSRV->Conectar();
}

void TFrmMain::EspecificarImpresora()
{
    QPrinter oPrinter;
    if (!cPrinter.isEmpty())
        oPrinter.setPrinterName(cPrinter);
    QPrintDialog oDlg(&oPrinter, this);
    oDlg.setWindowTitle(QStringLiteral("Especificar impresora"));
    if (oDlg.exec() == QDialog::Accepted && !oPrinter.printerName().isEmpty())
        cPrinter = oPrinter.printerName();
}

void TFrmMain::MostrarEmpresa(const QString& cTitulo, const QString& cRango)
{
    setWindowTitle(cTitulo);
    oLblRangoActivo->setText(QString(cRango).replace(kCrLf, QStringLiteral("<br>")));
}

// ------------------------------------------------------------------ about box and new versions

TFrmAbout* TFrmMain::FrmAbout(bool lSplash)
{
    auto* o = new TFrmAbout(this);
    new TVlmComponent(o);
    o->OnMyClose = [this] { CheckNuevaVersion(false); };
    if (lSplash)
        o->ShowSplash();
    else
        o->ShowModal();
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
    if (m_oDownload)
        return;
    const QString cCarpeta = cCarpetaDescarga.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                                        : cCarpetaDescarga;
    QDir().mkpath(cCarpeta);
    const QString cLocal = cCarpeta + QLatin1Char('/') + QUrl(cUrl).fileName();
    if (!m_oNet)
        m_oNet = new QNetworkAccessManager(this);
    QNetworkRequest oReq{QUrl(cUrl)};
    oReq.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_oDownload = m_oNet->get(oReq);
    oDownloadProgress->setRange(0, 100);
    oDownloadProgress->setValue(0);
    oDownloadBar->show();
    auto* pFile = new QFile(cLocal + QStringLiteral(".part"), m_oDownload);
    pFile->open(QIODevice::WriteOnly);
    auto* pHash = new QCryptographicHash(QCryptographicHash::Sha256);
    connect(m_oDownload, &QNetworkReply::readyRead, this, [this, pFile, pHash] {
        const QByteArray a = m_oDownload->readAll();
        pHash->addData(a);
        pFile->write(a);
    });
    connect(m_oDownload, &QNetworkReply::downloadProgress, this, [this](qint64 nRecibidos, qint64 nTotal) {
        if (nTotal > 0)
            oDownloadProgress->setMaximum(static_cast<int>(std::min<qint64>(nTotal, INT_MAX)));
        oDownloadProgress->setValue(static_cast<int>(std::min<qint64>(nRecibidos, INT_MAX)));
    });
    connect(m_oDownload, &QNetworkReply::finished, this, [this, pFile, pHash, cLocal, cSha256] {
        QNetworkReply* r = m_oDownload;
        oDownloadBar->hide();
        pFile->write(r->readAll());
        pFile->close();
        const QString cHash = QString::fromLatin1(pHash->result().toHex());
        delete pHash;
        r->deleteLater();
        if (r->error() != QNetworkReply::NoError) {
            QFile::remove(pFile->fileName());
            if (r->error() != QNetworkReply::OperationCanceledError)
                VLMMSGALERT(QStringLiteral("Error en descarga de nueva versión de Tabulon:") + kCrLf + kCrLf
                            + r->errorString());
            return;
        }
        // Only a file whose digest matches the published one is kept.
        if (cSha256.isEmpty() || cHash.compare(cSha256.trimmed(), Qt::CaseInsensitive) != 0) {
            QFile::remove(pFile->fileName());
            VLMMSGALERT(QStringLiteral("Error en descarga de nueva versión de Tabulon:") + kCrLf + kCrLf
                        + QStringLiteral("El fichero descargado no coincide con la huella publicada y se ha descartado."));
            return;
        }
        QFile::remove(cLocal);
        QFile::rename(pFile->fileName(), cLocal);
        if (VLMMSGYESNO(QStringLiteral("La nueva versión de Tabulon ya ha sido descargada. ¿Desea instalarla inmediatamente?"))) {
            // The program never runs what it downloaded: it shows the file to
            // the user, who starts the installation after leaving.
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(cLocal).absolutePath()));
            close();
        } else {
            VLMMSGINFO(QStringLiteral("El fichero de instalación de la nueva versión de Tabulon se encuentra en su "
                                      "escritorio. Deberá salir de la aplicación para proceder a su instalación"));
        }
    });
}

// ------------------------------------------------------------------ start-up and shut-down

void TFrmMain::LeePreferencias()
{
    if (!OSRV)
        return;
    const TIniFile oIni(OSRV->cUserFile());
    const TPreferenciasUsuario o = ::LeePreferencias(oIni, cPrinter);
    if (!oIni.exists()) {
        resize(1024, 768);
        if (QScreen* s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    } else if (!o.aFrmCoors.isEmpty()) {
        restoreGeometry(o.aFrmCoors);
    }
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
    const int nIdx = vlmPrinterIndex(cPrinter, aPrinters);
    if (nIdx >= 0)
        cPrinter = aPrinters.at(nIdx);
    QApplication::instance()->setProperty("lIntroNav", lIntroNav);
    VLMTHEMEMANAGER()->SetTheme(cColorTheme);
    RecolorIconos();
}

void TFrmMain::GrabaPreferencias()
{
    if (!OSRV)
        return;
    TIniFile oIni(OSRV->cUserFile());
    TPreferenciasUsuario o;
    o.aFrmCoors = saveGeometry();
    o.nSplCoors = LeftBarVisible() && oSplBar->sizes().value(0) > 5 ? oSplBar->sizes().value(0) : m_nLeftWidth;
    o.cButtonsBar = cButtonsBar;
    o.cFilename = IsEmpresaActiva() ? rutaEmpresa() : QString();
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
    if (!m_lHotKeys) {
        qApp->installEventFilter(this);
        m_lHotKeys = true;
    }
    oBevButtons->setVisible(lShowTopBar);
    m_oBtnTopBar->setChecked(lShowTopBar);
    UpdButtonsBar();
    ActualizaMenus();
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
    if (m_lClosing) {
        e->accept();
        return;
    }
    if (!CloseTabs()) {
        e->ignore();
        return;
    }
    m_lClosing = true;
    GrabaPreferencias();
    TPageRegistry::RunAction(QStringLiteral("GuardaNotas"), this);
    if (m_lServiciosPropios && OSRV)
        OSRV->End();
    e->accept();
}
