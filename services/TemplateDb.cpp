#include "services/TemplateDb.h"
#include "platform/sql/SqlDatabase.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

static void initTemplateResources()
{
    Q_INIT_RESOURCE(templates);
}

namespace TemplateDb {

QStringList masterOnlyTables()
{
    return {QStringLiteral("Actualizaciones"), QStringLiteral("Integridad"), QStringLiteral("FacturasClaveOperacion"),
            QStringLiteral("PerceptorClave"), QStringLiteral("Global")};
}

QStringList scriptNames()
{
    initTemplateResources();
    QStringList aNames = QDir(QStringLiteral(":/sql")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    return aNames;
}

QString script(const QString& cName)
{
    initTemplateResources();
    QFile f(QStringLiteral(":/sql/") + cName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void build(vsql::Database& oDb)
{
    vsql::Transaction oTx(oDb);
    for (const QString& cName : scriptNames())
        oDb.execScript(script(cName));
    oTx.commit();
}

bool create(const QString& cPath, const QString& cKey, QString* pError)
{
    if (QFileInfo::exists(cPath)) {
        if (pError)
            *pError = QStringLiteral("El fichero %1 ya existe").arg(cPath);
        return false;
    }
    vsql::Database oDb;
    if (!oDb.open(cPath, cKey, vsql::Database::Create)) {
        if (pError)
            *pError = oDb.lastError();
        return false;
    }
    try {
        build(oDb);
    } catch (const vsql::SqlError& e) {
        oDb.close();
        QFile::remove(cPath);
        if (pError)
            *pError = e.message();
        return false;
    }
    return true;
}

} // namespace TemplateDb
