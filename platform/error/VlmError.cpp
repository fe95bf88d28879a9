/*
 * Keeps, per thread, a stack of open trace frames and a list of the frames an exception has
 * unwound, and turns them into the trace lists that errors carry. A failure becomes a TError,
 * either from a caught exception in fromException or from a raise. While the guard depth is above
 * zero, VlmRaise passes the error to MV_BREAK, which stores the trace in the cargo after a marker
 * and throws a TErrorBreak; at depth zero it goes to VELMARERROR. VlmGuard catches everything its
 * body throws, rebuilds the error object and hands it to the recovery callback. The text helpers
 * render an error and its arguments as one-line messages.
 */
#include "platform/error/VlmError.h"
#include "platform/error/VelmarError.h"
#include "platform/sql/SqlDatabase.h"
#include <QDate>
#include <QDateTime>
#include <vector>

namespace {

// Frames open on this thread, outermost first.
thread_local std::vector<const TTraceFrame*> g_aLive;
// Frames an exception has left since the last catch that read them, innermost first.
thread_local QList<TTraceLevel> g_aLeft;
// Counts the VlmGuard bodies running on this thread; VlmRaise uses it to choose between throwing a
// break and calling the global handler.
thread_local int g_nGuardDepth = 0;

// Raises the guard depth for its lifetime; m_lIn makes the decrease happen exactly once, whether
// leave() runs first inside a catch or only the destructor runs.
struct TGuardDepth {
    TGuardDepth() { ++g_nGuardDepth; }
    ~TGuardDepth() { leave(); }
    void leave()
    {
        if (m_lIn) {
            --g_nGuardDepth;
            m_lIn = false;
        }
    }
    bool m_lIn = true;
};

// Packs a trace into the cargo layout that breakTrace reads back: the marker first, then one
// two-element list of routine name and line per level.
QVariantList traceAsCargo(const QList<TTraceLevel>& aTrace)
{
    QVariantList aCargo{QString::fromLatin1(kBreakTraceMarker)};
    for (const TTraceLevel& o : aTrace)
        aCargo << QVariant(QVariantList{o.cRoutine, o.nLine});
    return aCargo;
}

// Builds the text of ERRORMESSAGE (lShort false) and ERRORSHORTINFO (lShort true). The short form
// says "Aviso" for a warning and never adds the NIL note. A non-null but empty description still
// adds its two blanks, and a file name wins over the operation. Example: severity 2, BASE, code
// 1004, description "Sin objeto" and aArgs holding an empty list give "Error BASE/1004  Sin objeto
// *** El objeto es NIL o no existe ***".
QString describe(const TError& e, bool lShort)
{
    QString c = e.nSeverity > 1 ? QStringLiteral("Error") : (lShort ? QStringLiteral("Aviso") : QStringLiteral("Warning"));
    c += QLatin1Char(' ');
    c += e.cSubSystem.isEmpty() ? QStringLiteral("???") : e.cSubSystem;
    c += e.nSubCode ? QLatin1Char('/') + QString::number(*e.nSubCode) : QStringLiteral("/???");
    if (!e.cDescription.isNull())
        c += QStringLiteral("  ") + e.cDescription;
    if (!e.cFileName.isEmpty())
        c += QStringLiteral(": ") + e.cFileName;
    else if (!e.cOperation.isEmpty())
        c += QStringLiteral(": ") + e.cOperation;
    if (!lShort && e.cSubSystem == QLatin1String("BASE") && e.nSubCode == 1004 && e.aArgs
        && (e.aArgs->isEmpty() || !e.aArgs->first().isValid() || e.aArgs->first().isNull()))
        c += QStringLiteral("   *** El objeto es NIL o no existe ***");
    return c;
}

} // namespace

// ---------------------------------------------------------------- trace

TTraceFrame::TTraceFrame(const std::source_location& oLoc)
    : m_cSignature(oLoc.function_name()), m_nLine(static_cast<int>(oLoc.line())), m_nUncaught(std::uncaught_exceptions())
{
    // Normal work has resumed: whatever an earlier exception left behind
    // belongs to an error that has already been dealt with.
    if (m_nUncaught == 0)
        g_aLeft.clear();
    g_aLive.push_back(this);
}

TTraceFrame::~TTraceFrame()
{
    // Frames normally close innermost first, so the search starts at the back; the base() of the
    // next reverse iterator is the forward position of *it.
    for (auto it = g_aLive.rbegin(); it != g_aLive.rend(); ++it) {
        if (*it == this) {
            g_aLive.erase(std::next(it).base());
            break;
        }
    }
    // More exceptions in flight than at construction means this frame is being unwound, so it is
    // kept for the next currentTrace. Since frames are destroyed innermost first, the left frames
    // end up innermost first.
    if (std::uncaught_exceptions() > m_nUncaught)
        g_aLeft.append(level());
}

TTraceLevel TTraceFrame::level() const
{
    return TTraceLevel{traceRoutineName(m_cSignature), m_nLine};
}

// Trace order: the calling point when lIncludeHere is set, then the frames unwound since the last
// read (consumed here), then the open frames from innermost outwards.
QList<TTraceLevel> currentTrace(const std::source_location& oHere, bool lIncludeHere)
{
    QList<TTraceLevel> aTrace;
    QString cHere;
    if (lIncludeHere) {
        cHere = traceRoutineName(oHere.function_name());
        aTrace << TTraceLevel{cHere, static_cast<int>(oHere.line())};
    }
    aTrace << g_aLeft;
    g_aLeft.clear();
    for (auto it = g_aLive.rbegin(); it != g_aLive.rend(); ++it) {
        // The raising routine's own frame adds nothing to the exact line above.
        if (aTrace.size() == 1 && lIncludeHere && (*it)->level().cRoutine == cHere)
            continue;
        aTrace << (*it)->level();
    }
    return aTrace;
}

// Example: "void TClase::Metodo(int)" loses "(int)" and then everything up to the last blank
// outside angle brackets, leaving "TClase::Metodo". A signature containing "::<lambda" is cut
// there and ends in "::<lambda>".
QString traceRoutineName(const char* cSignature)
{
    QString s = QString::fromUtf8(cSignature ? cSignature : "");
    s.remove(QStringLiteral("{anonymous}::"));
    QString cSuffix;
    const int nLambda = s.indexOf(QLatin1String("::<lambda"));
    if (nLambda >= 0) {
        s.truncate(nLambda);
        cSuffix = QStringLiteral("::<lambda>");
    }
    // Drop the parameter list: the last balanced "(...)".
    int nClose = s.lastIndexOf(QLatin1Char(')'));
    if (nClose >= 0) {
        int nDepth = 0;
        // Walks back from the last ')' while counting nesting, so a parameter list that itself
        // contains parentheses is removed whole.
        for (int i = nClose; i >= 0; --i) {
            if (s.at(i) == QLatin1Char(')'))
                ++nDepth;
            else if (s.at(i) == QLatin1Char('(') && --nDepth == 0) {
                s.truncate(i);
                break;
            }
        }
    }
    // Drop the return type: everything up to the last blank outside template brackets.
    int nDepth = 0, nCut = -1;
    // Blanks inside template arguments, as in "std::map<int, int> f", do not count, so the cut
    // lands after the return type.
    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        if (ch == QLatin1Char('<'))
            ++nDepth;
        else if (ch == QLatin1Char('>'))
            --nDepth;
        else if (ch == QLatin1Char(' ') && nDepth == 0)
            nCut = i;
    }
    if (nCut >= 0)
        s = s.mid(nCut + 1);
    return s.trimmed() + cSuffix;
}

// ---------------------------------------------------------------- error object

TError TError::fromException(std::exception_ptr p)
{
    // A break returns its own error object untouched, without reading the trace. Any other
    // exception gets a fresh error whose aStack is the trace read here, which also empties the
    // frames left by the unwinding.
    TError e;
    try {
        std::rethrow_exception(p);
    } catch (const TErrorBreak& b) {
        return b.error();
    } catch (const vsql::SqlError& x) {
        e.nGenCode = EG_DB;
        e.cSubSystem = QStringLiteral("SQLITE");
        e.nSubCode = x.code();
        e.cDescription = x.message();
    } catch (const std::exception& x) {
        e.nGenCode = EG_CPP;
        e.cSubSystem = QStringLiteral("BASE");
        e.cDescription = QString::fromUtf8(x.what());
    } catch (...) {
        e.nGenCode = EG_CPP;
        e.cSubSystem = QStringLiteral("BASE");
        e.cDescription = QStringLiteral("Excepción desconocida");
    }
    e.aStack = currentTrace();
    return e;
}

TError TError::fromCurrentException()
{
    return fromException(std::current_exception());
}

bool TError::hasBreakTrace() const
{
    const QVariantList a = uCargo.toList();
    return !a.isEmpty() && a.first().toString() == QLatin1String(kBreakTraceMarker);
}

QList<TTraceLevel> TError::breakTrace() const
{
    QList<TTraceLevel> aTrace;
    if (!hasBreakTrace())
        return aTrace;
    const QVariantList a = uCargo.toList();
    for (int i = 1; i < a.size(); ++i) {
        const QVariantList p = a.at(i).toList();
        aTrace << TTraceLevel{p.value(0).toString(), p.value(1).toInt()};
    }
    return aTrace;
}

// ---------------------------------------------------------------- guarded blocks

double MV_BREAK(TError oError, const std::source_location& oLoc)
{
    // A division by zero is the one error that does not throw: the caller receives 0.0 and goes
    // on.
    if (oError.nGenCode == EG_ZERODIV)
        return 0.0;
    // A cargo that is already set is left as it is, so no trace is added to it. Otherwise the
    // trace is the error's own aStack or, when that is empty, the trace at oLoc.
    if (!oError.uCargo.isValid() || oError.uCargo.isNull()) {
        QList<TTraceLevel> aTrace = oError.aStack.isEmpty() ? currentTrace(oLoc, true) : oError.aStack;
        oError.uCargo = traceAsCargo(aTrace);
    }
    throw TErrorBreak(std::move(oError));
}

TErrorVerdict VlmRaise(TError oError, const std::source_location& oLoc)
{
    // The guard depth decides the path: above zero the error travels as an exception to the
    // block's recovery part; at zero it gets its trace and goes to the global handler, whose
    // verdict is returned.
    if (g_nGuardDepth > 0) {
        MV_BREAK(std::move(oError), oLoc);
        return TErrorVerdict::Zero;  // only a division by zero comes back
    }
    if (oError.aStack.isEmpty())
        oError.aStack = currentTrace(oLoc, true);
    return VELMARERROR(oError);
}

int vlmGuardDepth()
{
    return g_nGuardDepth;
}

// The recovery callback runs after the depth has been lowered, so an error raised inside it goes
// to the enclosing guard or, at depth zero, to the global handler.
bool VlmGuard(const std::function<void()>& bBody, const std::function<void(const TError&)>& bRecover)
{
    TError e;
    {
        TGuardDepth oDepth;
        try {
            bBody();
            return true;
        } catch (...) {
            oDepth.leave();
            e = TError::fromCurrentException();
        }
    }
    // An exception that did not pass through MV_BREAK gets the trace it
    // would have left there.
    if (!e.hasBreakTrace() && (!e.uCargo.isValid() || e.uCargo.isNull()))
        e.uCargo = traceAsCargo(e.aStack);
    if (bRecover)
        bRecover(e);
    return false;
}

// ---------------------------------------------------------------- texts

QString ERRORMESSAGE(const TError& e)
{
    return describe(e, false);
}

QString ERRORSHORTINFO(const TError& e)
{
    return describe(e, true);
}

// Numbers of any width give "N", string-like values "C", lists "A" and maps "H"; any type not
// listed, such as a custom one, falls to "O".
QString valueTypeLetter(const QVariant& u)
{
    if (!u.isValid() || u.isNull())
        return QStringLiteral("U");
    switch (u.typeId()) {
    case QMetaType::QString: case QMetaType::QChar: case QMetaType::QByteArray:
        return QStringLiteral("C");
    case QMetaType::Bool:
        return QStringLiteral("L");
    case QMetaType::QDate:
        return QStringLiteral("D");
    case QMetaType::QDateTime:
        return QStringLiteral("T");
    case QMetaType::QVariantList: case QMetaType::QStringList:
        return QStringLiteral("A");
    case QMetaType::QVariantMap: case QMetaType::QVariantHash:
        return QStringLiteral("H");
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort:
        return QStringLiteral("N");
    default:
        return QStringLiteral("O");
    }
}

// Floating values print with up to 15 significant digits, so 0.1 stays "0.1"; other numbers go
// through toLongLong. Strings and characters fall through to toString.
QString valueAsText(const QVariant& u)
{
    const QString t = valueTypeLetter(u);
    if (t == QLatin1String("U"))
        return QStringLiteral("NIL");
    if (t == QLatin1String("L"))
        return u.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    if (t == QLatin1String("D"))
        return u.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    if (t == QLatin1String("T"))
        return u.toDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    if (t == QLatin1String("A"))
        return QStringLiteral("{ Array }");
    if (t == QLatin1String("H"))
        return QStringLiteral("{ Hash }");
    if (t == QLatin1String("N")) {
        if (u.typeId() == QMetaType::Double || u.typeId() == QMetaType::Float)
            return QString::number(u.toDouble(), 'g', 15);
        return QString::number(u.toLongLong());
    }
    if (t == QLatin1String("O"))
        return QStringLiteral("{ Object }");
    return u.toString();
}

// Positions count from 1 and are padded to width two: the first argument reads " [ 1]" and the
// tenth " [10]". An empty list gives an empty text, just as a missing one does.
QString errorArgumentList(const TError& e)
{
    QString c;
    if (!e.aArgs)
        return c;
    for (int i = 0; i < e.aArgs->size(); ++i) {
        const QVariant& u = e.aArgs->at(i);
        c += QStringLiteral(" [%1] = Tipo: %2 Valor: %3")
                 .arg(i + 1, 2)
                 .arg(valueTypeLetter(u), valueAsText(u));
    }
    return c;
}
