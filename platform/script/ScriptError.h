#pragma once
// Run-time errors of the script language: the error object every failure
// carries, the generic codes, and the C++ exceptions used for non-local exits.

#include "platform/script/ScriptValue.h"

#include <QtCore/QList>

#include <exception>
#include <memory>

namespace vscript {

// Generic error codes of the xBase family.
enum GenCode : int {
    EG_ARG = 1,
    EG_BOUND = 2,
    EG_STROVERFLOW = 3,
    EG_NUMOVERFLOW = 4,
    EG_ZERODIV = 5,
    EG_NUMERR = 6,
    EG_SYNTAX = 7,
    EG_COMPLEXITY = 8,
    EG_MEM = 11,
    EG_NOFUNC = 12,
    EG_NOMETHOD = 13,
    EG_NOVAR = 14,
    EG_NOALIAS = 15,
    EG_NOVARMETHOD = 16,
    EG_CREATE = 20,
    EG_OPEN = 21,
    EG_CLOSE = 22,
    EG_READ = 23,
    EG_WRITE = 24,
    EG_PRINT = 25,
    EG_UNSUPPORTED = 30,
    EG_LIMIT = 31,
    EG_CORRUPTION = 32,
    EG_DATATYPE = 33,
    EG_DATAWIDTH = 34,
    EG_SHARED = 37,
    EG_READONLY = 39,
    EG_APPENDLOCK = 40,
    EG_LOCK = 41,
};

class ErrorObject;
using ErrorPtr = std::shared_ptr<ErrorObject>;

// The error object. Scripts see it as an object with the members GenCode,
// SubSystem, SubCode, Severity, OsCode, Description, Operation, Filename,
// Args, CanRetry, CanDefault, CanSubstitute, Tries and Cargo.
class ErrorObject
{
public:
    int genCode = 0;
    QString subSystem;          // "BASE" for the runtime's own errors
    int subCode = 0;
    int severity = 2;           // above 1: error; otherwise a warning
    int osCode = 0;
    QString description;
    QString operation;
    QString fileName;
    QList<Value> args;
    bool hasArgs = false;       // an empty argument list differs from none
    bool canRetry = false;
    bool canDefault = false;
    bool canSubstitute = false;
    int tries = 0;
    Value cargo;

    static ErrorPtr make(int genCode, const QString &subSystem, int subCode, const QString &description,
                         const QString &operation = {}, const QList<Value> &args = {}, bool withArgs = false);

    // "Error BASE/1081  Error de argumento: +" — the one-line text: "Error"
    // or "Aviso" by severity, subsystem ("???" when empty), "/" + subcode
    // ("???" when 0), two blanks + description, then ": " + file name or
    // operation when there is one.
    QString text() const;

    // The same error as a script value (an object with the members above).
    Value toValue(const ErrorPtr &self) const;
    // The error object held by a value, or null.
    static ErrorPtr fromValue(const Value &v);
};

// An error no handler dealt with; it ends the evaluation.
class ScriptError : public std::exception
{
public:
    explicit ScriptError(ErrorPtr e) : m_error(std::move(e)), m_what(m_error->text().toUtf8()) {}
    const ErrorPtr &error() const { return m_error; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    ErrorPtr m_error;
    QByteArray m_what;
};

// BREAK: a jump to the innermost guarded block, carrying a value (for an
// error handler's break, the error object as a value).
class ScriptBreak : public std::exception
{
public:
    explicit ScriptBreak(Value v = {}) : value(std::move(v)) {}
    const char *what() const noexcept override { return "script break"; }
    Value value;
};

// The end of a whole run: passing the operation or depth limit, or a caller
// stopping the script. No script handler or TRY can catch it.
class ScriptAbort : public std::exception
{
public:
    explicit ScriptAbort(ErrorPtr e) : m_error(std::move(e)), m_what(m_error ? m_error->text().toUtf8() : QByteArray("script abort")) {}
    const ErrorPtr &error() const { return m_error; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    ErrorPtr m_error;
    QByteArray m_what;
};

// What an error handler tells the runtime to do with the failed operation.
struct ErrorAction
{
    enum Kind { Substitute, Retry, Fail };
    Kind kind = Fail;
    Value value;

    // The failed operation yields this value and evaluation goes on.
    static ErrorAction substitute(Value v) { return {Substitute, std::move(v)}; }
    // Repeat the operation (only honoured when the error can be retried).
    static ErrorAction retry() { return {Retry, {}}; }
    // Let the error end the evaluation (a ScriptError reaches the caller).
    static ErrorAction fail() { return {Fail, {}}; }
};

} // namespace vscript
