#pragma once
// Install and update of the databases. A new program version leaves a new
// template, "Defecto.db", in the data folder; the check at start-up either
// lets it replace the master "General.db" at once or, when company files
// must first be brought to the new schema, runs the update wizard, which
// backs every company up, applies the template's update scripts to each in
// one transaction and only then replaces the master.
//
// The logic lives here, on QtCore; the wizard (shell/TFrmActualiza) only
// shows its progress.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TContaServicios;
namespace vsql {
class Database;
}
class TMyDataSource;
class TError;

// One row of the template's Actualizaciones table.
struct TActualizacion {
    int nVersion = 0;
    QString cSustituir;  // tables replaced whole from the template, one per line
    QString cSql;        // the statements of the version
};

// One company of the update list. nEstado: 1 pending, 2 updated, 3 failed.
struct TEmpresaAct {
    QString cFichero;  // file name inside the data folder
    QString cNombre;   // Config.Nombre
    int nEstado = 1;
};

// An identifier (a table or column name the schema gave) in double quotes.
QString quoteIdent(const QString& c);
// Company files of a data folder: "*.db" except the master ("GENERAL*") and
// the template ("DEFECTO*").
QStringList ficherosEmpresa(const QString& cDataDir);

// Attaches another keyed file of the program to oDb under cAlias (letters
// only), its path and key bound as values. Throws vsql::SqlError on failure.
void AdjuntaCifrada(vsql::Database& oDb, const QString& cPath, const QString& cAlias, const QString& cKey);

// Splits an update text into statements: one per line ending in ";" (or per
// blank line), but a trigger body from its BEGIN to its END stays whole.
QStringList SQLITESTATEMENTS(const QString& cTexto);

// One-line text of an error: "Error SQLITE/1  description: file".
QString SQLITEMYERRORMESSAGE(const TError& e);

// Every subfolder of cDir at any depth, parents before their children.
QStringList GETDIRS(const QString& cDir);

// The rows of Actualizaciones in ascending version order; throws SqlError.
QList<TActualizacion> LeeActualizaciones(TMyDataSource& oDs);
// The highest version of Actualizaciones of a file opened with the key;
// false (and the reason) when it cannot be read.
bool VersionActualizaciones(const QString& cPath, const QString& cKey, int& nVersion, QString* pError = nullptr);

// The update of the company files of one data folder.
class TActualizador {
public:
    struct TEntorno {
        QString cDataDir;                 // ends with "/"
        QString cKey;                     // the database key
        int nDbVersion = 23;              // the version the program works with
        std::function<void()> bDesconectar;  // the services object lets go of its files
        std::function<void()> bConectar;     // and takes them again
        QDate dHoy = QDate::currentDate();
    };

    explicit TActualizador(TEntorno oEntorno) : m_o(std::move(oEntorno)) {}
    // The environment of the program's services object.
    static TEntorno DeServicios(TContaServicios& oSrv);

    // data folder + "BAK_" + the day as yyyyMMdd + "/"
    QString cBakDir() const;

    // Brings one company up to the newest version of aActualizaciones (in
    // ascending order): backup, then every pending version in one transaction.
    bool PROCESA(const QList<TActualizacion>& aActualizaciones, const TEmpresaAct& oEmpresa, QString& cMsg);

    // Lists the companies below the program's version into aEmpresas.
    bool ControlEmpresas();
    // Updates the listed companies; the master is replaced only when all succeeded.
    bool ActualizaEmpresas();
    // No company needed updating: the template replaces the master.
    bool ActualizaGeneral();

    QList<TEmpresaAct> aEmpresas;
    int nEmpresas = 0;      // companies updated
    QString cError;         // accumulated error text
    bool lWorking = false;  // an update is running
    QString cEstado;        // the status line the wizard shows
    // Called whenever cEstado or a company's state changes.
    std::function<void()> OnProgreso;

private:
    void estado(const QString& c);
    // Backs "General.db" up and puts "Defecto.db" in its place.
    void reemplazaGeneral();
    // The template opens and its highest version is the program's.
    bool plantillaValida(QList<TActualizacion>* aRows);
    TEntorno m_o;
};

// The check run at every start and on demand: true when the databases are
// ready; on false cMsg says why.
bool CHECKACTUALIZA(TContaServicios& oSrv, QString& cMsg, bool lForzado = false);
// The reason CHECKACTUALIZA gives when the user cancelled the update wizard
// before anything was done: a decision, not an error.
QString ActualizacionInterrumpida();
// Runs the update wizard; true when it ended successfully.
bool ACTUALIZA(TContaServicios& oSrv, QString& cMsg);
// The wizard the shell installs. Without one, an update that needs it
// cannot run and the check fails with the message it was given.
using TAsistenteActualiza = std::function<bool(TContaServicios& oSrv, QString& cMsg)>;
TAsistenteActualiza& AsistenteActualiza();

// First run of a data root kept apart from the program: prepares its
// folders, copies the template as master, the sample company "Empresa de
// Prueba.db" and the shipped user processes, and gathers company files left
// in the users' older data folders (aDirsAntiguos).
bool MICROSOFTSTOREINIT(const QString& cProgramDir, const QString& cRootDir, const QStringList& aDirsAntiguos,
                        QString& cMsg);
