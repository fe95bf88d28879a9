#pragma once
// The program's one main window: main menu, button bar, left option bar,
// the tab folder every working page opens in, the download bar and the
// note shown while no page is open. It opens pages by key through the page
// registry, guards the actions that need an open company or write rights,
// handles the application-wide keys and keeps the user's preferences while
// the program runs.

#include "shell/TFrmMainLink.h"
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class TDescargaVersion;
class QProgressBar;
class QSplitter;
class QToolButton;
class QWidget;
class TFormFolder;
class TFrmAbout;
class TMenu;
class TVlmBevel;
class TVlmGroupBox;
class TVlmLabelEx;
class TVlmOptionList;
class TVlmTabsFolder;
class TExpPanel;
class TBarraBotones;

class TFrmMain : public QMainWindow, public IFrmMain {
    Q_OBJECT
public:
    // With lCrearServicios the window creates the services object (OSRV),
    // as the program does; tests that made their own pass false.
    explicit TFrmMain(bool lCrearServicios = true, QWidget* oParent = nullptr);
    ~TFrmMain() override;

    // ---- preferences (read and written through the user settings file)
    QString cPrinter;
    int nAutoScale = 100;
    bool lAutoScale = false;
    int m_nPrnPage = 0;
    bool m_lAutoRefresh = false;
    bool lReportPijama = false;
    bool lIntroNav = false;
    bool lShowTopBar = true;
    bool lShowLeftBar = true;
    QString cButtonsBar;
    QString cColorTheme;
    int nSplashMs = 5000;  // how long the start-up splash stays
    QString cCarpetaDescarga;  // where a new version is saved (empty: the desktop)

    // ---- controls other parts use
    TMenu* oMenu = nullptr;
    QWidget* oBevButtons = nullptr;       // the button bar
    QWidget* oExpBar = nullptr;           // the left option bar
    TVlmOptionList* oOpManten = nullptr;  // "Mantenimiento"
    TVlmOptionList* oOpProcs = nullptr;   // "Informes"
    TVlmOptionList* oOpOther = nullptr;   // "Otros"
    QWidget* oSpInfo = nullptr;           // the "Información" panel
    TVlmLabelEx* oLblInfo = nullptr;
    TVlmLabelEx* oLblRangoActivo = nullptr;
    QSplitter* oSplBar = nullptr;
    TVlmTabsFolder* oFolder = nullptr;
    TVlmGroupBox* oGbNota = nullptr;
    QMenu* oProcMenu = nullptr;           // the processes drop-down
    QWidget* oDownloadBar = nullptr;
    QProgressBar* oDownloadProgress = nullptr;

    // ---- files beside the program
    static QString cProgramDir();
    QString cManualFile() const { return cProgramDir() + QStringLiteral("Help/Tabulon.pdf"); }
    QString cLicenseFile() const { return cProgramDir() + QStringLiteral("Help/LicenciaLocal.pdf"); }
    QString cSupportFile() const { return cProgramDir() + QStringLiteral("Help/SoporteLocal.pdf"); }
    // The help's contents and topics: "Help/Tabulon.html" (topic n:
    // "Help/<n>.html" when it exists, else the contents at anchor n).
    QString cHelpFile() const { return cProgramDir() + QStringLiteral("Help/Tabulon.html"); }

    // ---- IFrmMain
    QWidget* widget() override { return this; }
    int nPrnPage() const override { return m_nPrnPage; }
    void SetPrnPage(int nPage) override { m_nPrnPage = nPage; }
    bool lAutoRefresh() const override { return m_lAutoRefresh; }
    void SetOptionList(Lista nLista, const QList<TOpcion>& aItems) override;
    // The left bar is never narrower than its widest option (TFrmMainBarra.cpp).
    void AjustaBarraIzquierda();
    void SuspendOptionRedraw(bool lSuspend) override;
    void SetInfo(const QString& cInfo) override;
    void ShowControls() override;
    void HideControls() override;
    void ShowHelp(int nHelpId) override;
    // The help topic of the page that has the focus (F1), 0 for the contents.
    int HelpIdActivo() const;
    bool SoloLectura(bool lShowMsg = true) override;

    // ---- pages
    // The page of the key: an open one reselected (lUnique), a new one, or
    // nullptr when refused (no company, or no page class for the key).
    TFormFolder* OpenFolderPage(const QString& cKey, bool lUnique = true, bool lNeedCompany = true);
    QList<TFormFolder*> Pages() const;
    TFormFolder* CurrentPage() const;
    void CloseTab(int nIndex);
    // Closes every page (each with its own close handling); false when one refused.
    bool CloseTabs();
    void CloseForms();

    // ---- guards and state
    bool IsEmpresaActiva() const;
    bool ChkEmpresaActiva();

    // ---- bars
    // The 16 buttons of the bar, in order.
    QList<QToolButton*> aButtons() const;
    void UpdButtonsBar(const QString& cMask);
    void UpdButtonsBar() { UpdButtonsBar(cButtonsBar); }
    void ToggleButtonBar();
    void ToggleLeftBar();
    bool LeftBarVisible() const;
    // The left bar's width after a splitter drag (5 or less hides it).
    void SplitterMoved(int nPos);

    // ---- keys: true when the main window handled the key
    bool TeclaMain(int nKey, Qt::KeyboardModifiers nMods);
    void BusquedaEnBrowse();

    // ---- menu actions
    // The menu entry with that caption (ampersands and shortcut text ignored).
    QAction* MenuAction(const QString& cCaption) const;
    void SeleccionarEmpresa();
    void Empresas();
    void Usuarios();
    void EnvioEmpresa();
    void RecepcionEmpresa();
    void CopiaEmpresa();
    void ForzarActualizacion();
    void EspecificarImpresora();
    // The new-version check; lMenu for the menu call, false for the
    // automatic one after the about box.
    void CheckNuevaVersion(bool lMenu);
    void Descarga(const QString& cUrl, const QString& cSha256 = QString());
    TFrmAbout* FrmAbout(bool lSplash = false);

    // ---- life cycle
    // Start-up steps after the window is shown (error log, company, preferences, ...).
    void FormInitialize();
    // Reads / writes the user's preferences from / to the user settings file.
    void LeePreferencias();
    void GrabaPreferencias();
    // The window inside the screen's available area: no larger, and
    // moved in when it stands out of it (a geometry saved on a larger
    // screen, or by an older version that let a page widen it).
    void CabeEnPantalla();
    // The window title and the work range label, as the services object sets them.
    void MostrarEmpresa(const QString& cTitulo, const QString& cRango);

signals:
    void paginaAbierta(TFormFolder* oPage);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void FormCreate();
    void CreaMenus();
    void CreaBotones();
    void CreaBarraIzquierda();
    void CreaZonaPaginas();
    void CreaBarraDescarga();
    void ActualizaMenus();
    void RecolorIconos();
    void PaginaSeleccionada(int nIndex);
    void HotKey(int nKey);
    void TeclaF2();
    void AbrirPdf(const QString& cFile);
    void AccionGuardada(const QString& cAccion, bool lEmpresa, bool lEscritura);
    QAction* addEntry(QMenu* oMenu, const QString& cCaption, const QString& cHint, std::function<void()> bAction,
                      const QString& cIcon = QString());
    QAction* addPage(QMenu* oMenu, const QString& cCaption, const QString& cHint, const QString& cKey,
                     const QString& cIcon = QString());
    QAction* addDialog(QMenu* oMenu, const QString& cCaption, const QString& cHint, const QString& cAccion,
                       bool lEmpresa, bool lEscritura, const QString& cIcon = QString());

    bool m_lServiciosPropios = false;
    bool m_lClosing = false;
    bool m_lHotKeys = false;
    int m_nLeftWidth = 200;
    QHash<QAction*, QString> m_hPageActions;    // entries that open a page: their key
    QHash<QAction*, QString> m_hDialogActions;  // entries run through a registered action
    QList<QPair<QAction*, QString>> m_aIconActions;
    QAction* m_oActLeftBar = nullptr;
    QAction* m_oActTopBar = nullptr;
    QToolButton* m_oBtnLeftBar = nullptr;
    QToolButton* m_oBtnTopBar = nullptr;
    QList<QToolButton*> m_aButtons;
    QList<QString> m_aButtonIcons;
    QList<TExpPanel*> m_aPanels;
    QWidget* m_oPageArea = nullptr;
    QWidget* m_oNoteArea = nullptr;
    QPointer<TDescargaVersion> m_oDescarga;
    QString m_cOldInfo;
};

// The main window, when it is the program's (nullptr in batch work).
TFrmMain* FrmMainWindow();
