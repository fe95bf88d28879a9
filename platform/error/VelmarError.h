#pragma once
// The global handler for errors that no guarded block catches: it writes
// "Error.log", shows the error window and, unless the user retries or
// ignores, ends the program with exit code 1.

#include "platform/error/VlmError.h"
#include <functional>

// The handler's verdict, or a re-raise: when it neither retries nor ignores
// it throws the error again as a break (marked handled), which lands in the
// nearest guarded block or, where there is none, ends the program.
TErrorVerdict VELMARERROR(const TError& oError, int nLevel = 0, bool lShow = true);

// The message the handler shows: where it happened, ERRORMESSAGE, the
// arguments and the operating-system code.
QString velmarErrorMessage(const TError& oError, int nLevel = 0);

// Writes "Error.log" (truncated each time) in the data root, or in the
// program's folder while there is no services object; a file that cannot be
// created is skipped. Sets the exit code to 1; returns false.
bool LOGERROR(const TError& oError, int nLevel = 0);
// The text LOGERROR writes, CR LF line ends.
QString errorLogText(const TError& oError, int nLevel = 0);
// The text of the last log written in this run ("" before the first); the
// error window shows it.
QString lastErrorLogText();
QString errorLogPath();

// Shows the error window with one button per option and returns the number
// of the option chosen (1 when it was closed otherwise).
int SHOWERROR(const QString& cMessage, const QStringList& aOptions);

// The pieces the program plugs in.
// The error window; without one the message-box presenter shows the error.
using TErrorWindow = std::function<int(const QString& cMessage, const QStringList& aOptions, const QString& cLog)>;
void setErrorWindow(TErrorWindow bWindow);
// The data root of the log ("" when there is none yet: the program's folder is used).
void setErrorLogRootProvider(std::function<QString()> bRoot);
// Program version and build number printed in the log.
void setErrorLogProgramInfo(const QString& cVersion, const QString& cBuild = QString());
// How the program ends (std::_Exit by default); tests record the code instead.
void setErrorExit(std::function<void(int)> bExit);
int errorExitCode();
void resetErrorExitCode();
// The network-error flag a quiet failed open or lock leaves behind.
bool netErr();
void setNetErr(bool l);

// Installs the handler for exceptions that reach std::terminate. Call once
// at start-up.
void installVelmarErrorHandler();
// For the top of the event loop (and std::terminate): hands an exception
// nobody caught to VELMARERROR. Returns true when the program may go on.
bool velmarTopLevel(std::exception_ptr p);
