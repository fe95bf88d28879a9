#pragma once
#include <QString>
#include <QStringList>

namespace vsql { class Database; }

// Builds the template databases ("General.db", "Defecto.db") from the SQL text
// shipped inside the program, keyed with the database key.
namespace TemplateDb {

// The schema version a file carries once it is up to date.
constexpr int DbVersion = 30;

// Names of the tables only the master and the update template have.
QStringList masterOnlyTables();

// The SQL scripts in the order they run: schema, triggers, views, master
// tables, then the seed rows.
QStringList scriptNames();
QString script(const QString& cName);

// Whether a company file's tables, indexes, triggers and views are the ones
// the program gives a company of that database version (none missing, none
// added, none changed); *pDetalle names the first that differs. A version
// the program does not know is never its structure.
bool EsEsquemaDeEmpresa(vsql::Database& oDb, int nVersion, QString* pDetalle = nullptr);

// Creates a new keyed file at cPath (which must not exist) with every script.
bool create(const QString& cPath, const QString& cKey, QString* pError);
// Runs every script on an open, empty database inside one transaction.
void build(vsql::Database& oDb);

}
