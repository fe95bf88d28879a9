#pragma once
// Pages and dialogs opened by key. A tab page class registers a factory
// under its class name ("TFld" + key); the main window looks the key up and
// never names a later subsystem's class. Menu actions that open a dialog of
// a later subsystem (the work range, the closing, the preferences, ...)
// register the same way under their own action name. A key nobody has
// registered yet leaves its menu entry disabled.
//
// Registration is explicit: each folder library has one function that
// registers its pages, called by the program before the main window opens
// (a static object inside a static library would be dropped by the linker).

#include <QString>
#include <QStringList>
#include <functional>

class TFormFolder;
class TVlmTabsFolder;
class QWidget;

class TPageRegistry {
public:
    // Builds the page inside oFolder; oFromPage is the page it was opened
    // from (its tab goes right after that one), or nullptr.
    using TFactory = std::function<TFormFolder*(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)>;
    // Runs a dialog or operation over the main window.
    using TAction = std::function<void(QWidget* oMain)>;

    // Class name of the page of a key: "TFld" + key.
    static QString ClassName(const QString& cKey) { return QStringLiteral("TFld") + cKey; }

    // Registers a page class by its class name ("TFldCuentas"). A later
    // registration under the same name replaces the earlier one.
    static void Register(const QString& cClassName, TFactory bFactory);
    static bool Unregister(const QString& cClassName);
    static bool IsRegistered(const QString& cClassName);
    static bool HasPage(const QString& cKey) { return IsRegistered(ClassName(cKey)); }
    // A new page of the key, or nullptr when no class is registered for it.
    static TFormFolder* Create(const QString& cKey, TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    // Keys that may be open several times at once.
    static bool IsMultiInstance(const QString& cKey);

    // Actions by name ("RangoTrabajo", "Regularizacion", "Config", ...).
    static void RegisterAction(const QString& cName, TAction bAction);
    static bool HasAction(const QString& cName);
    static bool UnregisterAction(const QString& cName);
    static bool RunAction(const QString& cName, QWidget* oMain);

    static QStringList RegisteredClasses();
};

// Registers a page class whose constructor takes (folder, from-page).
template <class TPage>
void RegisterPage(const QString& cKey)
{
    TPageRegistry::Register(TPageRegistry::ClassName(cKey), [](TVlmTabsFolder* oFolder, TFormFolder* oFrom) {
        return static_cast<TFormFolder*>(new TPage(oFolder, oFrom));
    });
}
