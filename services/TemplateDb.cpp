#include "services/TemplateDb.h"
#include "platform/sql/SqlDatabase.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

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

namespace {

// The first version each program's company structure is known from.
constexpr int kPrimeraVersion = 23;

// An object's SQL compared without its layout: spaces, line breaks and the
// case of keywords and names do not change what it does. The text between
// quotes does ('D' is not 'd'), and is compared as it stands.
QString normaliza(const QString& cSql)
{
    static const QString cJunto = QStringLiteral("(),;=");
    QString c;
    c.reserve(cSql.size());
    bool lLiteral = false;
    bool lBlanco = false;
    for (const QChar ch : cSql) {
        if (lLiteral) {
            c += ch;
            if (ch == QLatin1Char('\''))
                lLiteral = false;
            continue;
        }
        if (ch.isSpace()) {
            lBlanco = true;
            continue;
        }
        if (lBlanco && !c.isEmpty() && !cJunto.contains(c.back()) && !cJunto.contains(ch))
            c += QLatin1Char(' ');
        lBlanco = false;
        if (ch == QLatin1Char('\''))
            lLiteral = true;
        c += ch.toLower();
    }
    while (c.endsWith(QLatin1Char(';')))
        c.chop(1);
    return c;
}

using TEsquema = QMap<QString, QString>;  // "type name" in lower case -> normalised SQL

TEsquema leeEsquema(vsql::Database& oDb)
{
    TEsquema h;
    // Every row, whatever its name: a copy of the file brings every one of
    // them, and a name the engine keeps for itself ("sqlite_...") can be
    // written into a file by other means. The engine's own objects (the
    // indexes of keys, the sequence table) are in the program's structure
    // too, so they compare like any other; the table an object belongs to
    // is part of what is compared.
    vsql::Statement st = oDb.prepare(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
    while (st.next()) {
        const QString cClave = st.value(0).toString().toLower() + QLatin1Char(' ') + st.value(1).toString().toLower();
        const QString cValor = st.value(2).toString().toLower() + QLatin1Char('|') + normaliza(st.value(3).toString());
        // Two rows of one name is no file the engine writes.
        if (h.contains(cClave))
            throw vsql::SqlError(QStringLiteral("objeto repetido: ") + cClave);
        h.insert(cClave, cValor);
    }
    return h;
}

// The company structure of the program's own version: the template's, less
// the tables only the master keeps.
const TEsquema& esquemaActual()
{
    static const TEsquema h = [] {
        vsql::Database oDb;
        TEsquema e;
        if (!oDb.open(QStringLiteral(":memory:"), QString(), vsql::Database::Create))
            return e;
        build(oDb);
        for (const QString& t : masterOnlyTables())
            oDb.run(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(t));
        e = leeEsquema(oDb);
        return e;
    }();
    return h;
}

// What each update changed in the company structure: before version
// nVersion the object was cSql (empty: it did not exist).
struct TCambio {
    int nVersion;
    const char* cObjeto;
    const char* cSql;
};
const TCambio kCambios[] = {
    {24, "index ix_apuntes_cuentafecha", "CREATE INDEX IX_Apuntes_CuentaFecha ON Apuntes (Cuenta, Fecha)"},
    {24, "index ix_saldos_periodo", "CREATE INDEX IX_Saldos_Periodo ON Saldos (Periodo, Mes)"},
    {28, "table contaplusimportados", ""},
};

}  // namespace

bool EsEsquemaDeEmpresa(vsql::Database& oDb, int nVersion, QString* pDetalle)
{
    auto distinto = [&](const QString& c) {
        if (pDetalle)
            *pDetalle = c;
        return false;
    };
    if (nVersion < kPrimeraVersion || nVersion > DbVersion)
        return distinto(QStringLiteral("versión %1").arg(nVersion));
    TEsquema hPrograma = esquemaActual();
    if (hPrograma.isEmpty())
        return distinto(QStringLiteral("no se pudo leer la estructura del programa"));
    for (const TCambio& o : kCambios) {
        if (nVersion >= o.nVersion)
            continue;
        const QString cObjeto = QString::fromLatin1(o.cObjeto);
        if (*o.cSql) {
            const QString cTabla = hPrograma.value(cObjeto).section(QLatin1Char('|'), 0, 0);
            hPrograma.insert(cObjeto, cTabla + QLatin1Char('|') + normaliza(QString::fromLatin1(o.cSql)));
        } else {
            hPrograma.remove(cObjeto);
            // A table that did not exist had no index of its keys either.
            const QString cTabla = cObjeto.section(QLatin1Char(' '), 1);
            if (cObjeto.startsWith(QLatin1String("table ")))
                for (auto it = hPrograma.begin(); it != hPrograma.end();)
                    it = it.value().section(QLatin1Char('|'), 0, 0) == cTabla ? hPrograma.erase(it) : std::next(it);
        }
    }
    TEsquema hFichero;
    try {
        hFichero = leeEsquema(oDb);
    } catch (const vsql::SqlError& e) {
        return distinto(e.message());
    }
    // A company made by the program has dropped the master's own tables;
    // one of them left behind must still be the master's.
    static const TEsquema hMaestras = [] {
        vsql::Database oDb;
        TEsquema e;
        if (!oDb.open(QStringLiteral(":memory:"), QString(), vsql::Database::Create))
            return e;
        build(oDb);
        const TEsquema hTodo = leeEsquema(oDb);
        for (auto it = hTodo.cbegin(); it != hTodo.cend(); ++it)
            if (!esquemaActual().contains(it.key()))
                e.insert(it.key(), it.value());
        return e;
    }();
    for (auto it = hFichero.cbegin(); it != hFichero.cend(); ++it) {
        auto p = hPrograma.constFind(it.key());
        if (p == hPrograma.cend()) {
            auto m = hMaestras.constFind(it.key());
            if (m == hMaestras.cend() || *m != it.value())
                return distinto(it.key());
        } else if (*p != it.value()) {
            return distinto(it.key());
        }
    }
    for (auto it = hPrograma.cbegin(); it != hPrograma.cend(); ++it)
        if (!hFichero.contains(it.key()))
            return distinto(it.key());
    return true;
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
