/*
 * Keeps two process-wide tables, page factories by class name and actions by name, both keyed by a
 * normalised name so lookups ignore case and surrounding spaces. Register and RegisterAction fill
 * the tables, Create and RunAction look an entry up and call it, and the Unregister calls drop an
 * entry. The tables are function-local statics built on first use, so the registration functions
 * can run in any order before the main window opens.
 */
#include "shell/TPageRegistry.h"

#include <QHash>

namespace {

QHash<QString, TPageRegistry::TFactory>& factories()
{
    static QHash<QString, TPageRegistry::TFactory> h;
    return h;
}

QHash<QString, TPageRegistry::TAction>& actions()
{
    static QHash<QString, TPageRegistry::TAction> h;
    return h;
}

// Class names compare without case, as the runtime's class lookup does.
QString norm(const QString& c)
{
    // For example " tfldCuentas " becomes "TFLDCUENTAS", the same entry as "TFldCuentas".
    return c.trimmed().toUpper();
}

} // namespace

void TPageRegistry::Register(const QString& cClassName, TFactory bFactory)
{
    // An empty std::function is ignored, so a failed registration leaves any earlier factory in
    // place.
    if (bFactory)
        factories().insert(norm(cClassName), std::move(bFactory));
}

bool TPageRegistry::Unregister(const QString& cClassName)
{
    return factories().remove(norm(cClassName)) > 0;
}

bool TPageRegistry::IsRegistered(const QString& cClassName)
{
    return factories().contains(norm(cClassName));
}

TFormFolder* TPageRegistry::Create(const QString& cKey, TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
{
    // The key is turned into a class name first, so "cuentas" looks up "TFLDCUENTAS".
    const auto it = factories().constFind(norm(ClassName(cKey)));
    if (it == factories().constEnd())
        return nullptr;
    return (*it)(oFolder, oFromPage);
}

bool TPageRegistry::IsMultiInstance(const QString& cKey)
{
    static const QStringList aMulti{QStringLiteral("AeatLiquid"), QStringLiteral("ActivosTipo"),
                                    QStringLiteral("Apuntes"),    QStringLiteral("Facturas"),
                                    QStringLiteral("Retenciones"), QStringLiteral("CobrosPagos"),
                                    QStringLiteral("Extracto"),   QStringLiteral("Graficos"),
                                    QStringLiteral("Script")};
    // Compares the key itself, not its class name, ignoring case only; spaces around the key are
    // not trimmed here.
    return aMulti.contains(cKey, Qt::CaseInsensitive);
}

void TPageRegistry::RegisterAction(const QString& cName, TAction bAction)
{
    if (bAction)
        actions().insert(norm(cName), std::move(bAction));
}

bool TPageRegistry::HasAction(const QString& cName)
{
    return actions().contains(norm(cName));
}

bool TPageRegistry::UnregisterAction(const QString& cName)
{
    return actions().remove(norm(cName)) > 0;
}

bool TPageRegistry::RunAction(const QString& cName, QWidget* oMain)
{
    const auto it = actions().constFind(norm(cName));
    if (it == actions().constEnd())
        return false;
    (*it)(oMain);
    // True means an action was found and called, not that it succeeded.
    return true;
}

QStringList TPageRegistry::RegisteredClasses()
{
    // Names come back normalised to upper case and in the hash's unspecified order.
    return factories().keys();
}
