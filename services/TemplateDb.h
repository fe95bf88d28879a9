#pragma once
#include <QString>
#include <QStringList>

namespace vsql { class Database; }

// Builds the template databases ("General.db", "Defecto.db") from the SQL text
// shipped inside the program, keyed with the database key.
namespace TemplateDb {

// The schema version a file carries once it is up to date.
constexpr int DbVersion = 27;

// Names of the tables only the master and the update template have.
QStringList masterOnlyTables();

// The SQL scripts in the order they run: schema, triggers, views, master
// tables, then the seed rows.
QStringList scriptNames();
QString script(const QString& cName);

// Creates a new keyed file at cPath (which must not exist) with every script.
bool create(const QString& cPath, const QString& cKey, QString* pError);
// Runs every script on an open, empty database inside one transaction.
void build(vsql::Database& oDb);

}
