#pragma once
// The program's life around the main window: settings made before it
// exists, the global error handler, the application object, and the upload
// of a pending "Error.log" to the publisher's endpoint.

#include <QDialog>
#include <QString>

class QWidget;

// Before anything else: Spanish messages and dates ("dd-mm-yyyy", four-digit
// years), the global run-time error handler and its window.
void RUNONINIT();
// Qt's own dialogs and buttons in Spanish ("qtbase_es", and the few texts
// of the file dialogs it lacks); part of RUNONINIT.
void CargaTraduccionQt();
// Before the application object exists: the dates Qt's file dialogs show
// in the system's format come out Spanish ("13/12/26 0:25").
void FechasDelSistemaEnEspanol();
// A "/D" folder that does not exist is created when the user agrees; one
// that names a file, or that the user does not want created, ends the
// program (false) with nothing written. True without "/D".
bool CompruebaCarpetaDatos(const QStringList& aArgs);
// On the application object, as the program starts: its title and icon,
// its style, font, message boxes and colour theme, the beep and the busy
// cursor. The windows a test opens look as the user's do.
void PreparaAplicacion();
// Application title, font and icon; the main window; the event loop.
int MAIN(int argc, char** argv);

// What an installer leaves elsewhere, done by the program itself: on the
// first run of a data folder "General.db" is built from the program's SQL;
// when the master is older than the program, the new template
// "Defecto.db" is left beside it for the install/update check. False (and
// the reason) when a file could not be built.
bool PreparaPlantillas(const QString& cDataDir, QString* pError = nullptr);
// The scale the user chose, set before the application object exists.
void AplicaEscalado(int argc, char** argv);

// Sends one error report to the publisher's endpoint: the contents of the
// file cText when it names one, else cText itself. Reports success or
// failure unless lSilent.
bool SENDERRORLOG(const QString& cText, const QString& cTipo = QStringLiteral("Error ejecución"), bool lSilent = false);

// At start-up: a pending "Error.log" in the data root is offered to the
// user, sent when the user agrees, and deleted in every case. oMain is the
// main window (its caption tells a debugging build).
void FRMSENDERRORLOG(QWidget* oMain);
// The text "programa" of the error rows.
QString NombrePrograma(bool lStartUp);

// The small window shown while the log travels.
class TFrmSendErrorLog : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSendErrorLog(QWidget* oParent = nullptr);
};
