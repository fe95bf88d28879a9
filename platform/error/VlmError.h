#pragma once
// Run-time errors of the program: the error object every failure is described
// with, guarded blocks (whose handler MV_BREAK turns a failure into a jump to
// the block's recovery part), the small call-stack trace that travels with an
// error, the texts that describe an error, and the one safe division.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>
#include <exception>
#include <functional>
#include <optional>
#include <source_location>

// Generic error codes the handlers look at.
constexpr int EG_ZERODIV = 5;      // division by zero
constexpr int EG_OPEN = 21;        // a file could not be opened
constexpr int EG_APPENDLOCK = 40;  // an append lock failed
constexpr int EG_DB = 1001;        // a statement or connection of the database failed
constexpr int EG_CPP = 1002;       // any other exception of the C++ runtime

// Severities: above 1 is an error, otherwise a warning.
constexpr int ES_WARNING = 1;
constexpr int ES_ERROR = 2;

// One level of a call-stack trace.
struct TTraceLevel {
    QString cRoutine;
    int nLine = 0;
    bool operator==(const TTraceLevel&) const = default;
};

// The error object. A guarded block's recovery part and the global handler
// both receive one of these.
class TError {
public:
    int nGenCode = 0;                 // generic code (EG_*)
    int nOsCode = 0;                  // operating-system code, 0 when none
    QString cSubSystem;               // "BASE", "SQLITE", ...
    std::optional<int> nSubCode;      // subsystem's own code
    int nSeverity = ES_ERROR;
    QString cDescription;             // a null text means "not a text"
    QString cFileName;
    QString cOperation;
    std::optional<QVariantList> aArgs;  // the arguments of the failed operation, when known
    bool lCanRetry = false;
    bool lCanDefault = false;
    QVariant uCargo;                  // free slot; MV_BREAK keeps its trace here
    // The stack walked when the error was caught outside any MV_BREAK
    // (innermost first). The trace of MV_BREAK lives in the cargo instead.
    QList<TTraceLevel> aStack;

    // Describes the exception being handled (call it inside a catch block):
    // a break keeps its error object, a database error becomes subsystem
    // "SQLITE" with its code, anything else subsystem "BASE".
    static TError fromCurrentException();
    static TError fromException(std::exception_ptr p);

    // The MV_BREAK trace of the cargo, or an empty list when the cargo holds none.
    QList<TTraceLevel> breakTrace() const;
    bool hasBreakTrace() const;
};

// Marker that opens the trace list MV_BREAK leaves in the cargo.
inline constexpr const char* kBreakTraceMarker = "Morven: Error stack trace.";

// The break: an error travelling to the recovery part of the nearest
// guarded block. lHandled marks a break that the global handler has already
// logged and shown, so the top of the program only has to end it.
class TErrorBreak : public std::exception {
public:
    explicit TErrorBreak(TError oError, bool lHandled = false) : m_oError(std::move(oError)), m_lHandled(lHandled)
    {
        m_cWhat = m_oError.cDescription.toStdString();
    }
    const TError& error() const { return m_oError; }
    bool handled() const { return m_lHandled; }
    const char* what() const noexcept override { return m_cWhat.c_str(); }

private:
    TError m_oError;
    bool m_lHandled;
    std::string m_cWhat;
};

// ---------------------------------------------------------------- trace

// A routine that wants to appear in traces opens a frame at its start with
// VLM_TRACE. Frames that are left by an exception remember themselves until
// the exception is caught, so a catch block still sees where it came from.
class TTraceFrame {
public:
    explicit TTraceFrame(const std::source_location& oLoc = std::source_location::current());
    ~TTraceFrame();
    TTraceFrame(const TTraceFrame&) = delete;
    TTraceFrame& operator=(const TTraceFrame&) = delete;
    // The routine's name is made from its signature only when a trace is
    // read: a frame opened in a loop of many thousand saves costs nothing more.
    TTraceLevel level() const;

private:
    const char* m_cSignature;
    int m_nLine;
    int m_nUncaught;
};
#define VLM_TRACE_CAT2(a, b) a##b
#define VLM_TRACE_CAT(a, b) VLM_TRACE_CAT2(a, b)
#define VLM_TRACE ::TTraceFrame VLM_TRACE_CAT(oVlmTraceFrame_, __LINE__)

// The trace at this point, innermost first: the frames an exception has just
// left, then the frames still open. Reading it forgets the frames left.
QList<TTraceLevel> currentTrace(const std::source_location& oHere = std::source_location::current(),
                                bool lIncludeHere = false);
// A routine name as the trace shows it: "TClase::Metodo" from a compiler's signature.
QString traceRoutineName(const char* cSignature);

// ---------------------------------------------------------------- guarded blocks

// The handler of guarded blocks: a division by zero yields 0 and the work
// goes on; any other error gets its trace in the cargo (when empty) and is
// thrown as a break to the recovery part of the innermost guarded block.
double MV_BREAK(TError oError, const std::source_location& oLoc = std::source_location::current());

// Raises a run-time error where it happens: inside a guarded block it goes
// to MV_BREAK; outside, to the global handler, whose verdict comes back
// (0 for a division by zero, Retry to repeat the failed operation, Default
// to let it take its default result).
enum class TErrorVerdict { Zero, Retry, Default };
TErrorVerdict VlmRaise(TError oError, const std::source_location& oLoc = std::source_location::current());

// Runs bBody as a guarded block. Any exception inside it, database errors
// included, ends the body and reaches bRecover with its error object, which
// carries the trace. Returns true when the body ran to its end.
bool VlmGuard(const std::function<void()>& bBody, const std::function<void(const TError&)>& bRecover);
// Depth of guarded blocks open on this thread (0 outside any).
int vlmGuardDepth();

// ---------------------------------------------------------------- texts

// One-line descriptions: "Error BASE/1004  Descripción: fichero".
QString ERRORMESSAGE(const TError& e);
QString ERRORSHORTINFO(const TError& e);
// " [ 1] = Tipo: N Valor: 5" for each argument; empty without an argument list.
QString errorArgumentList(const TError& e);
// One-letter type of a value, as the error texts show it.
QString valueTypeLetter(const QVariant& u);
QString valueAsText(const QVariant& u);

// ---------------------------------------------------------------- arithmetic

// The one division of the program that cannot fail: a zero divisor gives 0.
inline double SafeDivide(double nDividend, double nDivisor)
{
    return nDivisor == 0.0 ? 0.0 : nDividend / nDivisor;
}
