// The main window's menu and button tables: every entry, its picture and
// what it runs.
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
#include "services/TContaServicios.h"
#include "shell/Publisher.h"
#include "shell/SettingsFiles.h"
#include "shell/StartUp.h"
#include "shell/TForm.h"
#include "shell/TFormFolder.h"
#include "shell/TFrmAbout.h"
#include "shell/TFrmCalculadora.h"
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


using namespace frmmain;

namespace {

// Reduces a caption to what the user reads, for comparing captions: the shortcut text after a tab
// is cut, every '&' mnemonic marker is removed and surrounding spaces are trimmed, so
// '&Salir\tAlt+F4' and 'Salir' compare equal.
QString sinAmpersand(QString c)
{
    const int nTab = c.indexOf(QLatin1Char('\t'));
    if (nTab >= 0)
        c.truncate(nTab);
    return c.remove(QLatin1Char('&')).trimmed();
}

} // namespace

// ------------------------------------------------------------------ bar buttons


// A big button of the bar: picture above, caption below, a drop-down arrow
// when it has a menu.
class TBotonBarra : public QToolButton {
public:
    // Caption under a 24-pixel icon, flat until hovered; with no keyboard focus, clicking a bar
    // button leaves focus where it was in the current page.
    explicit TBotonBarra(QWidget* oParent) : QToolButton(oParent)
    {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setAutoRaise(true);
        setIconSize(QSize(24, 24));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    // Width is the caption's width plus 16 of padding, plus the 12-pixel arrow column when a menu
    // is attached, but never under 62; the height is always 58. Example: a 70-pixel caption with a
    // menu gives 98 x 58, and without a menu 86 x 58.
    QSize sizeHint() const override
    {
        const int nText = fontMetrics().horizontalAdvance(text()) + 16 + (menu() ? 12 : 0);
        return QSize(std::max(62, nText), 58);
    }

protected:
    // The whole button is painted here, with no style drawing: a rounded highlight tint (alpha 38
    // on hover, 70 while pressed), the icon, the caption and, with a menu, a small chevron.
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
        // Icon and caption are centred in the width left of the arrow column: on a 98-pixel button
        // with a menu, the icon's left edge is (98 - 12 - 24) / 2 = 31 and its top is 7; the
        // caption band starts at 34, below it.
        const QRect rIcon(QPoint((width() - nArrow - 24) / 2, 7), QSize(24, 24));
        icon().paint(&p, rIcon, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        QColor cT = cText;
        // A disabled caption keeps the text colour at 45% opacity rather than switching to the
        // palette's disabled colour.
        if (!isEnabled())
            cT.setAlphaF(0.45);
        p.setPen(cT);
        p.drawText(QRect(0, 34, width() - nArrow, 20), Qt::AlignHCenter | Qt::AlignTop, text());
        // The chevron sits 10 pixels from the right edge, centred on y 19, and is drawn in the
        // caption's colour, so it dims with it.
        if (nArrow) {
            p.setPen(QPen(cT, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const qreal x = width() - 10, y = 19;
            p.drawPolyline(QPolygonF({{x - 3, y - 1.5}, {x, y + 1.5}, {x + 3, y - 1.5}}));
        }
    }
};

// ------------------------------------------------------------------ menus

QAction* TFrmMain::addEntry(QMenu* oMenu, const QString& cCaption, const QString& cHint, std::function<void()> bAction,
                            const QString& cIcon)
{
    // Every menu entry is made here: the hint serves as both status-bar text and tooltip, and the
    // action runs through the triggered signal with the window as context, so the connection ends
    // with the window.
    QAction* a = oMenu->addAction(cCaption);
    a->setStatusTip(cHint);
    a->setToolTip(cHint);
    // Only the icon name is recorded, paired with its action in m_aIconActions; nothing here sets
    // the picture on the action.
    if (!cIcon.isEmpty())
        m_aIconActions << qMakePair(a, cIcon);
    connect(a, &QAction::triggered, this, [bAction = std::move(bAction)] { bAction(); });
    return a;
}

QAction* TFrmMain::addPage(QMenu* oMenu, const QString& cCaption, const QString& cHint, const QString& cKey,
                           const QString& cIcon)
{
    // The page opens through OpenFolderPage, whose second argument is true unless the registry
    // marks the key as allowing several instances.
    QAction* a = addEntry(oMenu, cCaption, cHint, [this, cKey] {
        OpenFolderPage(cKey, !TPageRegistry::IsMultiInstance(cKey));
    }, cIcon);
    // Recorded so ActualizaMenus can enable the entry only while the registry has the page.
    m_hPageActions.insert(a, cKey);
    return a;
}

QAction* TFrmMain::addDialog(QMenu* oMenu, const QString& cCaption, const QString& cHint, const QString& cAccion,
                             bool lEmpresa, bool lEscritura, const QString& cIcon)
{
    // The guards run at click time, not at build time, so they see the company and user current at
    // that moment.
    QAction* a = addEntry(oMenu, cCaption, cHint, [this, cAccion, lEmpresa, lEscritura] {
        AccionGuardada(cAccion, lEmpresa, lEscritura);
    }, cIcon);
    // Recorded so ActualizaMenus can enable the entry only while the registry has the action.
    m_hDialogActions.insert(a, cAccion);
    return a;
}

// Guards in this order: a required open company is checked first, then, for writing actions, the
// read-only check, which itself tells the user why; only then is the registered action run, and
// its result is not looked at.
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

    // Each addMenu returns the submenu that the following entries fill; m and s are reused for
    // each menu and submenu in turn.
    TVlmPopupMenu* m = oMenu->addMenu(QStringLiteral("&Fichero"));
    addEntry(m, QStringLiteral("&Selección de empresa\tCtrl+E"), QStringLiteral("Establecer empresa activa"),
             [this] { SeleccionarEmpresa(); }, QStringLiteral("empresa"));
    // Empresas is added as a plain entry so its own rights check runs; it is not recorded in
    // m_hPageActions, and ActualizaMenus finds it by caption through MenuAction instead.
    addEntry(m, QStringLiteral("&Empresas"), QStringLiteral("Creación, borrado y parametrización de empresas"),
             [this] { Empresas(); });
    // The boolean pair of addDialog is lEmpresa then lEscritura: this entry needs an open company
    // but is allowed to read-only users.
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
    // Usuarios goes through Usuarios() for its administrator check, yet it is recorded as a page,
    // so it is disabled whenever the registry has no Usuarios page.
    QAction* aUsu = addEntry(s, QStringLiteral("&Usuarios"),
                             QStringLiteral("Establecimiento de privilegios de uso de toda la aplicación"),
                             [this] { Usuarios(); });
    m_hPageActions.insert(aUsu, QStringLiteral("Usuarios"));
    m->addSeparator();
    // Configuración needs neither an open company nor write rights.
    addDialog(m, QStringLiteral("&Configuración"), QStringLiteral("Parametrización de las opciones generales del programa"),
              QStringLiteral("Config"), false, false, QStringLiteral("config"));
    addEntry(m, QStringLiteral("Especificar &impresora"),
             QStringLiteral("Selección y configuración de la impresora por defecto para todos los informes"),
             [this] { EspecificarImpresora(); }, QStringLiteral("printer"));
    m->addSeparator();
    // Salir only calls close(), so quitting goes through the window's close handling like any
    // other close request.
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
    addPage(m, QStringLiteral("&Pérdidas y ganancias"),
            QStringLiteral("Mantenimiento e impresión de la cuenta de pérdidas y ganancias"), QStringLiteral("PyG"),
            QStringLiteral("pyg"));
    // A submenu's own action gets only a status tip; it has no handler and is never recorded, so
    // ActualizaMenus never disables it.
    s = m->addMenu(QStringLiteral("&Balances"));
    s->menuAction()->setStatusTip(QStringLiteral("Mantenimiento e impresión de balances empresariales"));
    addPage(s, QStringLiteral("Balance de &situación"), QString(), QStringLiteral("BalSit"), QStringLiteral("balances"));
    // Balances mixes one page with dialog actions; each dialog entry needs an open company but no
    // write rights.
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
    // The regularisation and closing entries require both an open company and write rights.
    addDialog(m, QStringLiteral("&Regularización contable"),
              QStringLiteral("Cálculo del beneficio o perdida del ejercicio cerrando grupos 6 y 7"),
              QStringLiteral("Regularizacion"), true, true);
    addDialog(m, QStringLiteral("&Anular última regularización"),
              QStringLiteral("Borra todos los apuntes contables de regularización del ejercicio activo"),
              QStringLiteral("AnulaRegularizacion"), true, true);
    m->addSeparator();
    addDialog(m, QStringLiteral("&Cierre del ejercicio"), QStringLiteral("Cierre del ejercicio en curso y apertura del siguiente"),
              QStringLiteral("Cierre"), true, true);
    addDialog(m, QStringLiteral("A&nular último cierre"), QStringLiteral("Deshacer último cierre"),
              QStringLiteral("AnulaCierre"), true, true);
    m->addSeparator();
    // The page key behind this entry is 'Script'; the bar's Procesos button opens the same key.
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
    // Both entries of this submenu call methods that do their own rights checks, so neither is
    // recorded nor disabled by ActualizaMenus.
    addEntry(s, QStringLiteral("&Envío"), QStringLiteral("Envío y recepción de todos los datos contables usando el escritorio"),
             [this] { EnvioEmpresa(); }, QStringLiteral("mail"));
    addEntry(s, QStringLiteral("&Recepción"), QStringLiteral("Envío y recepción de todos los datos contables usando el escritorio"),
             [this] { RecepcionEmpresa(); });
    addDialog(m, QStringLiteral("&Copias de seguridad"), QStringLiteral("Realización de copias de seguridad en la nube o carpeta externa"),
              QStringLiteral("Backups"), true, true);
    addEntry(m, QStringLiteral("Copiar empresa acti&va"), QStringLiteral("Copia la empresa activa en un nuevo archivo"),
             [this] { CopiaEmpresa(); });
    m->addSeparator();
    addDialog(m, QStringLiteral("&Verificar datos"), QStringLiteral("Comprobación y reparación de datos"),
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
    // The caption has a space before the tab; sinAmpersand trims it, so MenuAction still matches
    // 'Calculadora'.
    addDialog(m, QStringLiteral("C&alculadora \tF7"), QString(), QStringLiteral("Calculadora"), false, false,
              QStringLiteral("calculadora"));

    m = oMenu->addMenu(QStringLiteral("&?"));
    addEntry(m, QStringLiteral("&Ayuda ...\tF1"), QStringLiteral("Ayuda en línea de Tabulon"), [this] { ShowHelp(0); },
             QStringLiteral("help"));
    addEntry(m, QStringLiteral("&Lo nuevo"), QStringLiteral("Últimas mejoras y modificaciones introducidas en Tabulon"),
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
    // The checked state of both buttons is set only by ToggleLeftBar and ToggleButtonBar, which
    // their clicks call; no icon is given to them here.
    m_oBtnLeftBar = new QToolButton(oCorner);
    m_oBtnLeftBar->setToolTip(QStringLiteral("Mostrar u ocultar la barra de opciones"));
    m_oBtnLeftBar->setAutoRaise(true);
    m_oBtnLeftBar->setCheckable(true);
    m_oBtnTopBar = new QToolButton(oCorner);
    m_oBtnTopBar->setToolTip(QStringLiteral("Mostrar u ocultar la barra de botones"));
    m_oBtnTopBar->setAutoRaise(true);
    m_oBtnTopBar->setCheckable(true);
    for (QToolButton* b : {m_oBtnLeftBar, m_oBtnTopBar}) {
        // Like the bar buttons, they take no focus, so clicking them leaves focus in the page.
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(16, 16));
        oCl->addWidget(b);
    }
    connect(m_oBtnLeftBar, &QToolButton::clicked, this, [this] { ToggleLeftBar(); });
    connect(m_oBtnTopBar, &QToolButton::clicked, this, [this] { ToggleButtonBar(); });
    oMenu->setCornerWidget(oCorner, Qt::TopRightCorner);

    // Only the top-level menus get the aboutToShow hook; submenu entries are still refreshed
    // because ActualizaMenus walks every recorded action whenever any top-level menu opens.
    for (QAction* a : oMenu->actions())
        if (QMenu* mm = a->menu())
            connect(mm, &QMenu::aboutToShow, this, [this] { ActualizaMenus(); });
    // Sets the enabled state once, before any menu is opened.
    ActualizaMenus();
}

// All three kinds of entries are enabled from the registry each time a menu opens: page entries by
// HasPage, dialog entries by HasAction, and bar buttons by the page key stored in their cKey
// property. Buttons with an empty key, Salir and Empresa, are never touched.
void TFrmMain::ActualizaMenus()
{
    // An entry whose page or dialog is not in this build stays disabled.
    for (auto it = m_hPageActions.cbegin(); it != m_hPageActions.cend(); ++it)
        it.key()->setEnabled(TPageRegistry::HasPage(it.value()));
    for (auto it = m_hDialogActions.cbegin(); it != m_hDialogActions.cend(); ++it)
        it.key()->setEnabled(TPageRegistry::HasAction(it.value()));
    // Empresas has no recorded key, so it is looked up by its caption; if MenuAction finds
    // nothing, the step is skipped.
    QAction* aEmp = MenuAction(QStringLiteral("Empresas"));
    if (aEmp)
        aEmp->setEnabled(TPageRegistry::HasPage(QStringLiteral("Empresas")));
    for (int i = 0; i < m_aButtons.size(); ++i) {
        const QString cKey = m_aButtons.at(i)->property("cKey").toString();
        if (!cKey.isEmpty())
            m_aButtons.at(i)->setEnabled(TPageRegistry::HasPage(cKey));
    }
}

// Depth-first search of the whole menu bar for the first action whose visible caption matches,
// ignoring '&' and shortcut text: 'Empresas' finds '&Empresas'. Submenu actions can match too,
// since their own text is compared before their entries are searched.
QAction* TFrmMain::MenuAction(const QString& cCaption) const
{
    const QString cBuscado = sinAmpersand(cCaption);
    // A std::function is used because the lambda calls itself for each submenu; it captures by
    // reference only for the duration of this call.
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
    // Before CreaMenus has run, oMenu is null and every lookup answers nullptr.
    return oMenu ? busca(oMenu->actions()) : nullptr;
}

// ------------------------------------------------------------------ button bar

void TFrmMain::CreaBotones()
{
    // The bar is a TVlmBevel kept in oBevButtons, which ToggleButtonBar shows and hides and
    // UpdButtonsBar walks.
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
    // Table order is the buttons' index order: the code below addresses Salir as 0, Empresa as 1,
    // Cartera as 5, Balances as 11 and Procesos as 14, and UpdButtonsBar reads one mask character
    // per index, so inserting or moving a row shifts all of them. lSep puts a separator before its
    // button.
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
        {"P y G", "Informe de pérdidas y ganancias", "pyg", "PyG", false},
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
        // The key is stored as a property so ActualizaMenus can enable the button from the
        // registry later; an empty key leaves the button always enabled.
        b->setProperty("cKey", cKey);
        if (!cKey.isEmpty())
            connect(b, &QToolButton::clicked, this,
                    [this, cKey] { OpenFolderPage(cKey, !TPageRegistry::IsMultiInstance(cKey)); });
        m_aButtons << b;
        // Icon names go to m_aButtonIcons at the same index as their button; no icon is set on the
        // button here.
        m_aButtonIcons << QString::fromUtf8(d.cIcon);
        oLay->addWidget(b);
    }
    // Salir and Empresa have empty keys, so they get their handlers here, by index, instead of the
    // page-opening connection.
    connect(m_aButtons.at(0), &QToolButton::clicked, this, [this] { close(); });
    connect(m_aButtons.at(1), &QToolButton::clicked, this, [this] { SeleccionarEmpresa(); });
    // Drop-down menus of Cartera, Balances and Procesos.
    auto conMenu = [this](int i) {
        auto* oM = new TVlmPopupMenu(this);
        m_aButtons.at(i)->setMenu(oM);
        m_aButtons.at(i)->setPopupMode(QToolButton::MenuButtonPopup);
        return oM;
    };
    // Index 5 is Cartera; its menu repeats its own page CobrosPagos and adds Remesas.
    QMenu* oM = conMenu(5);
    addPage(oM, QStringLiteral("Cobros &y pagos"), QString(), QStringLiteral("CobrosPagos"));
    addPage(oM, QStringLiteral("Re&mesas bancarias"), QString(), QStringLiteral("Remesas"));
    // Index 11 is Balances, with the same page and dialogs as the Resultados > Balances submenu,
    // under shorter captions.
    oM = conMenu(11);
    addPage(oM, QStringLiteral("Situación"), QString(), QStringLiteral("BalSit"));
    addDialog(oM, QStringLiteral("Sumas y Saldos"), QString(), QStringLiteral("BalSumas"), true, false);
    addDialog(oM, QStringLiteral("Comprobación"), QString(), QStringLiteral("BalComprobacion"), true, false);
    oM->addSeparator();
    addDialog(oM, QStringLiteral("Movimientos en periodo"), QString(), QStringLiteral("BalMovimientos"), true, false);
    // Index 14 is Procesos; its menu is kept in oProcMenu and here gets only the edit entry and a
    // separator.
    oProcMenu = conMenu(14);
    addDialog(oProcMenu, QStringLiteral("Editar este menú"), QString(), QStringLiteral("EditarMenuProcesos"), false, false);
    oProcMenu->addSeparator();
    // The button menus are not in the menu bar, so they need their own hook to refresh enabled
    // states before opening.
    for (int i : {5, 11, 14})
        connect(m_aButtons.at(i)->menu(), &QMenu::aboutToShow, this, [this] { ActualizaMenus(); });

    // The stretch pushes the chooser button to the right end of the bar.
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
        // Whenever RunAction answers false, the click ends with a beep instead.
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

// One mask character per button, in table order: '0' hides the button, any other character shows
// it, and buttons past the mask's end stay visible. Example: with mask '1101', Diarios (index 2)
// is hidden and every other button is shown.
void TFrmMain::UpdButtonsBar(const QString& cMask)
{
    const int n = std::min<int>(static_cast<int>(cMask.size()), static_cast<int>(m_aButtons.size()));
    for (int i = 0; i < m_aButtons.size(); ++i)
        m_aButtons.at(i)->setVisible(i >= n || cMask.at(i) != QLatin1Char('0'));
    // A group separator shows while a button of its group does.
    if (QLayout* oLay = oBevButtons->layout()) {
        // The walk goes over the layout's items, not m_aButtons, because separators and the
        // stretch live only in the layout; items with no widget, like the stretch, are skipped.
        for (int i = 0; i < oLay->count(); ++i) {
            QWidget* w = oLay->itemAt(i)->widget();
            if (!w || !w->property("lSeparador").toBool())
                continue;
            bool lAntes = false, lDespues = false;
            // Backwards, any visible bar button counts, even past earlier separators; forwards,
            // only buttons up to the next separator count, since those form this separator's
            // group. isHidden is used rather than isVisible so the answer holds while the bar
            // itself is hidden.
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
    // The mask is stored exactly as given, even if it is shorter or longer than the button list.
    cButtonsBar = cMask;
}

void TFrmMain::ToggleButtonBar()
{
    // The flag is flipped first and the bar and corner button follow it, so they stay in step only
    // while nothing else shows or hides oBevButtons.
    lShowTopBar = !lShowTopBar;
    oBevButtons->setVisible(lShowTopBar);
    m_oBtnTopBar->setChecked(lShowTopBar);
}

void TFrmMain::ToggleLeftBar()
{
    // Unlike the top bar, the new state comes from the bar's own visibility, and lShowLeftBar
    // merely records it.
    const bool lShow = !oExpBar->isVisible();
    oExpBar->setVisible(lShow);
    lShowLeftBar = lShow;
    // On showing, the splitter is set back to the remembered width, leaving at least 100 pixels to
    // the page side: with a 900-pixel splitter and 200 remembered, the sizes become 200 and 700.
    if (lShow) {
        const int nTotal = oSplBar->width();
        oSplBar->setSizes({m_nLeftWidth, std::max(100, nTotal - m_nLeftWidth)});
    }
    m_oBtnLeftBar->setChecked(lShow);
}

bool TFrmMain::LeftBarVisible() const
{
    // isHidden, not isVisible, so the answer is true for a bar that is not explicitly hidden, even
    // while the window itself is not yet shown.
    return oExpBar && !oExpBar->isHidden();
}

void TFrmMain::SplitterMoved(int nPos)
{
    // Dragging the splitter to 5 pixels or less hides the bar and resets the remembered width to
    // 200, so reopening it does not restore a collapsed width; any position above 5 is remembered
    // as the width. Example: a drop at 3 hides the bar, while a drop at 240 keeps it and stores
    // 240.
    if (nPos <= 5 && LeftBarVisible()) {
        ToggleLeftBar();
        m_nLeftWidth = 200;
    } else if (nPos > 5) {
        m_nLeftWidth = nPos;
    }
}
