#include "tests/support/TTestCompany.h"
#include "platform/sql/SqlDatabase.h"
#include "services/DbKey.h"
#include "services/TSqliteContaServicios.h"
#include "services/TemplateDb.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>

namespace {

// The master database built once per test binary; fixtures copy it.
QString builtMaster(QString* pError)
{
    static std::unique_ptr<QTemporaryDir> s_oDir;
    static QString s_cPath;
    static QString s_cError;
    if (!s_oDir) {
        s_oDir = std::make_unique<QTemporaryDir>();
        s_cPath = s_oDir->filePath(QStringLiteral("General.db"));
        if (!TemplateDb::create(s_cPath, DbKey::value(), &s_cError))
            s_cPath.clear();
    }
    if (pError)
        *pError = s_cError;
    return s_cPath;
}

} // namespace

TTestCompany::TTestCompany(const TOptions& oOpt)
{
    if (!m_oDir.isValid()) {
        m_cError = QStringLiteral("No se pudo crear la carpeta temporal");
        return;
    }
    if (OSRV) {
        m_cError = QStringLiteral("Ya existe un objeto de servicios");
        return;
    }
    QDir().mkpath(dataDir());
    QString cErr;
    const QString cMaster = builtMaster(&cErr);
    if (cMaster.isEmpty() || !QFile::copy(cMaster, masterPath())) {
        m_cError = QStringLiteral("No se pudo crear General.db: ") + cErr;
        return;
    }
    if (!makeCompany(QStringLiteral("Empresa.db"), oOpt.nPeriodo, oOpt.cNombre, &cErr)) {
        m_cError = cErr;
        return;
    }
    OSRV = new TSqliteContaServicios(QStringList{QStringLiteral("tabulon"), QStringLiteral("/D"), root()});
    if (!OSRV->Conectar()) {
        m_cError = QStringLiteral("No se pudo conectar con General.db");
        return;
    }
    if (oOpt.lOpen && !OSRV->AbrirConexionEmpresa(QStringLiteral("Empresa.db")))
        m_cError = QStringLiteral("No se pudo abrir la empresa: ") + OSRV->cErrorMsg;
}

TTestCompany::~TTestCompany()
{
    delete OSRV;
    OSRV = nullptr;
}

QString TTestCompany::root() const
{
    return m_oDir.path() + QLatin1Char('/');
}

QString TTestCompany::dataDir() const
{
    return root() + QStringLiteral("Data/");
}

QString TTestCompany::masterPath() const
{
    return dataDir() + QStringLiteral("General.db");
}

QString TTestCompany::companyPath() const
{
    return dataDir() + QStringLiteral("Empresa.db");
}

TMyDataSource& TTestCompany::db() const
{
    TMyDataSource* p = OSRV ? OSRV->GetDSEmpresa() : nullptr;
    if (!p)
        throw vsql::SqlError(QStringLiteral("No hay ninguna empresa abierta"));
    return *p;
}

bool TTestCompany::makeCompany(const QString& cFileName, int nPeriodo, const QString& cNombre, QString* pError) const
{
    const QString cPath = dataDir() + cFileName;
    if (!QFile::copy(masterPath(), cPath)) {
        if (pError)
            *pError = QStringLiteral("No se pudo copiar General.db a ") + cPath;
        return false;
    }
    vsql::Database oDb;
    if (!oDb.open(cPath, DbKey::value())) {
        if (pError)
            *pError = oDb.lastError();
        return false;
    }
    try {
        {
            vsql::Transaction oTx(oDb);
            for (const QString& cTable : TemplateDb::masterOnlyTables())
                oDb.run(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(cTable));
            oDb.run(QStringLiteral("INSERT INTO Config (Nombre, Periodo, Version, TipPyG, TipBalSit, FecRangoIni, FecRangoFin)"
                                   " VALUES (?, ?, ?, 3, 3, ?, ?)"),
                    {cNombre, nPeriodo, TemplateDb::DbVersion, QStringLiteral("%1-01-01").arg(nPeriodo),
                     QStringLiteral("%1-12-31").arg(nPeriodo)});
            oTx.commit();
        }
        oDb.run(QStringLiteral("VACUUM"));
    } catch (const vsql::SqlError& e) {
        if (pError)
            *pError = e.message();
        return false;
    }
    return true;
}
