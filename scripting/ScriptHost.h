#pragma once
// What user scripts see of the program: the services object (under OSRV,
// and under oConta when a caller sets it) through a view that offers the
// operations of the books and never the database key, the login, the
// connection or raw SQL; journal entries and invoices as objects; the
// message boxes, FORMATCUENTA, SOLOLECTURA, the date helpers and the
// common functions, all callable by name. The writers of the books refuse a
// read-only user (SOLOLECTURA's message, the call answers false).

#include "platform/script/ScriptRuntime.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class TAsientoContable;
class TFacturaContable;

// What one row of the services view gives scripts: a reader, a writer of
// the books (refused for a read-only user with SOLOLECTURA's message, the call
// answering false), a member (read, and set with := where it may be), or a
// guarded value that reads neutral in a script.
enum class TUsoServicio { Lector, Escritor, Miembro, Protegido };

struct TEnlaceServicio
{
    QString cNombre;   // upper case, as scripts call it: oConta:GetSaldoCuenta(...)
    TUsoServicio nUso;
    QString cParams;   // the arguments as a script passes them ("@" by reference)
    QChar cTipo;       // the result: L N C D A (array) H (hash) O (dataset or object) U (nothing)
    vscript::HostClass::Method fn;
};

// A public name of the services object that scripts never reach, and why.
struct TServicioExcluido
{
    QString cNombre;
    QString cMotivo;
};

// The services view, row by row, and what it leaves out.
const QList<TEnlaceServicio>& ScrTablaServicios();
const QList<TServicioExcluido>& ScrServiciosExcluidos();

// The help topic "Clase TContaServicios" (context 6010) for script writers,
// written from that table: the members, then each operation with its
// parameters and what it returns.
QString ScrAyudaServicios();

// Registers the program's functions and the public OSRV (once per runtime).
void ScrRegisterProgramFunctions(vscript::Runtime& rt);

// The services object as scripts see it (a view of the global OSRV, read
// at each call, so it follows the company that is open).
vscript::Value ScrServiciosView();

// The workbook class TExcel under its own name (TExcel():New()).
void ScrRegistraExcel(vscript::Runtime& rt);

// Makes the services view visible as the public oConta (process page and
// bank runners do this before a run); ScrUnsetConta releases it.
void ScrSetConta();
void ScrUnsetConta();

// What a name given by a process means. A relative name is never taken
// from the program's current folder: for reading it is the process folder
// (Procesos/), or the output folder when the file is only there; for
// writing it is the output folder (Salidas/). Absolute names are kept.
QString ScrFicheroLectura(const QString& cRuta);
QString ScrFicheroEscritura(const QString& cRuta);

// Script file functions that read (FileSize, LIsDir and the like) reach
// only the user's home, the data root and the script folder: the path, its
// links resolved, must lie inside one of them. Otherwise raises a script
// error naming the function and the path, and returns false.
bool ScrRutaPermitida(vscript::Runtime& rt, const QString& cFuncion, const QString& cRuta);
// The same check, giving the name to open (a relative one resolved as
// ScrFicheroLectura does), or a null string when refused: the check and the
// opening then name one file.
QString ScrRutaLectura(vscript::Runtime& rt, const QString& cFuncion, const QString& cRuta);

// The output folder of processes: "Salidas" under the data root.
QString ScrCarpetaSalida();
// Script functions that write a file (MemoWrit, SavePCode, a workbook's
// save, a listing's PDF or spreadsheet) write only inside the script folder
// and the output folder, never a hidden file or folder, never a database,
// package or settings file of the program. Otherwise as ScrRutaPermitida.
bool ScrEscrituraPermitida(vscript::Runtime& rt, const QString& cFuncion, const QString& cRuta);
// The same check, giving the name to write (resolved as ScrFicheroEscritura
// does), or a null string when refused.
QString ScrRutaEscritura(vscript::Runtime& rt, const QString& cFuncion, const QString& cRuta);

// One function of the program that processes call by name: its arguments
// as a script passes them ("@" by reference) and the type of its result.
struct TFuncionScript
{
    QString cNombre;   // upper case
    QString cParams;
    QChar cTipo;       // L N C D A H O U, as in TEnlaceServicio
    vscript::NativeFunction fn;
};
// A public function of the common libraries that processes do not get, and why.
struct TFuncionExcluida
{
    QString cNombre;
    QString cMotivo;
};
// Every function of the common library, the date helpers, the message boxes
// and the pickers as processes call them, and what is left out.
const QList<TFuncionScript>& ScrTablaFunciones();
const QList<TFuncionExcluida>& ScrFuncionesExcluidas();
// The public names of every header of the program that processes do not
// call by name, each with its reason; a name ending in "*" stands for every
// name that begins so (ScrExcluidos.cpp).
const QList<TFuncionExcluida>& ScrNombresExcluidos();

// The functions of that table that need a screen (colours of a control, tag
// lists, the one-value input, opening an entry or a folder): the window
// layer installs them here by name. Without them each answers false
// (MV_OPENFILEFOLDER -1), as a program without a screen would.
QHash<QString, vscript::NativeFunction>& ScrFuncionesPantalla();

// The classes processes build by name that are not part of the books: what
// their help lists (name, arguments of the constructor, what it is).
struct TClaseScript
{
    QString cNombre;
    QString cCrear;
    QString cDescripcion;
    QStringList aMiembros;  // members and methods, upper case
};
QList<TClaseScript>& ScrClasesScript();
// The functions of the later areas (returns, banks, import, the engine, the
// errors) that processes call by name, for their help.
QList<TFuncionScript>& ScrFuncionesAreas();

// The entry or invoice a script handed back (a value made by NuevoAsiento or
// NuevaFactura), shared with the script; nullptr for any other value.
std::shared_ptr<TAsientoContable> ScrAsientoDe(const vscript::Value& v);
std::shared_ptr<TFacturaContable> ScrFacturaDe(const vscript::Value& v);
