#pragma once
// Compiled process modules (".qcm") and their loader.
//
// File layout (integers little-endian):
//   0  4 bytes  0xC0 'Q' 'C' 'M'
//   4  uint32   format version (QCM_VERSION)
//   8  uint32   payload length in bytes
//  12  uint32   CRC-32 (the zip/PNG polynomial) of the payload
//  16  payload  the preprocessed script in UTF-8, every line tagged "#" +
//               5-digit source line number, lines ending CR LF
// The payload is script text, never machine code: a module can do no more
// than the same process run from the process page.
//
// Loading a module: the file is read and checked (header, version, length,
// CRC, tagged text), its functions are compiled by the statement engine
// (IModuleCompiler) and bound by name in the runtime, except those whose
// name the program or a script already has; the entry function (PROCMAIN, or
// else the module's first function) runs once; then every function the
// module bound is removed again, also when the run ends in an error.

#include "platform/script/ScriptRuntime.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vscript {

constexpr quint32 QCM_VERSION = 1;
constexpr int QCM_HEADER_SIZE = 16;

quint32 qcmCrc32(const QByteArray& aData);

// The bytes of a module holding a preprocessed (tagged) script.
QByteArray qcmEncode(const QString& cTaggedScript);
// False with a reason (for logs and the compiler tool) when the bytes are
// not a sound module of this version.
bool qcmDecode(const QByteArray& aBytes, QString& cTaggedScript, QString& cReason);

bool qcmWriteFile(const QString& cPath, const QString& cTaggedScript, QString& cError);
bool qcmReadFile(const QString& cPath, QString& cTaggedScript, QString& cError);

// Preprocesses a ".prg" exactly as the script engine does (built-in rules,
// includes from cIncludePath only) and writes the module. The error text is
// the preprocessor's, or a file error.
bool qcmCompileFile(const QString& cPrgPath, const QString& cQcmPath, const QString& cIncludePath, QString& cError);

// What the statement engine gives the loader: the functions of a tagged
// script, compiled, in the order they appear.
class IModuleCompiler {
public:
    virtual ~IModuleCompiler() = default;
    virtual bool compileModule(const QString& cTaggedScript, QList<QPair<QString, NativeFunction>>& aFunctions,
                               QString& cError) = 0;
};

// The result of loading and running a module.
enum class QcmResult { Ran, Missing, LoadFailed };

// Loads, runs once and unloads a module, without showing anything. Errors
// raised by the running module are not caught here: they reach the caller's
// (the program's) error handling after the module has been unloaded.
QcmResult qcmLoadAndRun(const QString& cPath, Runtime& oRuntime, IModuleCompiler& oCompiler, QString* pcReason = nullptr);

// The same, telling the user when the file is missing ("Fichero inexistente: ")
// or does not load ("Error en carga de fichero: "). True when the module ran.
bool qcmRun(const QString& cPath, Runtime& oRuntime, IModuleCompiler& oCompiler);

}  // namespace vscript
