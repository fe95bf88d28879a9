#include "banks/core/ReglasBancos.h"

#include <QFile>

// Resources of a static library are registered by hand.
static void iniciaRecursos() { Q_INIT_RESOURCE(bancos); }

QString bancos::ScriptEjemplo(const QString& cNombre)
{
    static const bool lHecho = (iniciaRecursos(), true);
    Q_UNUSED(lHecho);
    QFile f(QStringLiteral(":/bancos/") + cNombre);
    if (cNombre.isEmpty() || cNombre.contains(QLatin1Char('/')) || !f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}
