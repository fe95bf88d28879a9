#pragma once
// What the screen bases, the print dialogs and the services need of the
// main window, without depending on it: the main window implements
// IFrmMain and registers itself; tests register a stand-in.

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// One item of the left bar's option lists.
struct TOpcion {
    QString cCaption;
    QString cIcon;
    std::function<void()> bAction;
    bool lSeparator = false;  // a separator line after the item
};

class IFrmMain {
public:
    enum Lista { Mantenimiento = 0, Informes = 1, Otros = 2 };
    virtual ~IFrmMain() = default;
    // The main window itself (the parent of the tab folder's pages).
    virtual QWidget* widget() = 0;
    // Number of the last page printed by a book listing in this run.
    virtual int nPrnPage() const = 0;
    virtual void SetPrnPage(int nPage) = 0;
    // Pages re-read their data each time they are shown again.
    virtual bool lAutoRefresh() const = 0;
    // Fills one of the left bar's lists ("Mantenimiento", "Informes", "Otros").
    virtual void SetOptionList(Lista nLista, const QList<TOpcion>& aItems) = 0;
    // While true the left bar does not repaint (it is being rebuilt).
    virtual void SuspendOptionRedraw(bool lSuspend) {}
    // The "Información" panel: shown with this rich text, hidden when empty.
    virtual void SetInfo(const QString& cInfo) = 0;
    // The page area on (a page was created) or off (the last page went).
    virtual void ShowControls() = 0;
    virtual void HideControls() = 0;
    // Opens the help at a topic (its contents for 0).
    virtual void ShowHelp(int nHelpId) = 0;
    // The read-only check of the logged user; with lShowMsg, a true answer
    // is first told to the user.
    virtual bool SoloLectura(bool lShowMsg = true);
};

// The registered main window, or nullptr.
IFrmMain* FrmMain();
void SetFrmMain(IFrmMain* oMain);

// Every write action calls it first and stops when it is true: the user is
// read-only (told "No tiene derechos suficientes para realizar esa acción").
bool SOLOLECTURA(bool lShowMsg = true);
