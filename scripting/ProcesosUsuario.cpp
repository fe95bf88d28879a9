#include "scripting/ProcesosUsuario.h"

#include "scripting/ScriptHost.h"
#include "shell/SettingsFiles.h"
#include "shell/TIniFile.h"

#include "services/TContaServicios.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <utility>

using namespace vscript;

// ================================================================ pinned entries

namespace AtajosScript {

QList<TAtajoScript> Lee(const TIniFile& oIni)
{
    QList<TAtajoScript> a;
    for (const QString& cKey : oIni.Keys(IniUsuario::kAtajosScript)) {
        const QString cValor = oIni.ReadRaw(IniUsuario::kAtajosScript, cKey);
        if (cValor.isEmpty())
            continue;
        const QStringList aPartes = cValor.split(kSeparador);
        if (aPartes.size() < 2)
            continue;
        TAtajoScript o;
        o.cCaption = aPartes.at(0);
        o.cFile = aPartes.at(1);
        o.lRun = aPartes.size() > 2 && aPartes.at(2).trimmed().compare(QLatin1String(".T."), Qt::CaseInsensitive) == 0;
        a << o;
    }
    return a;
}

QString Texto(const TAtajoScript& o)
{
    return o.cCaption + kSeparador + o.cFile + kSeparador + (o.lRun ? QStringLiteral(".T.") : QStringLiteral(".F."));
}

bool Guarda(TIniFile& oIni, const QList<TAtajoScript>& aAtajos)
{
    bool lOk = oIni.DelSection(IniUsuario::kAtajosScript) || oIni.Keys(IniUsuario::kAtajosScript).isEmpty();
    for (int i = 0; i < aAtajos.size(); ++i)
        lOk = oIni.Set(IniUsuario::kAtajosScript, QString::number(i + 1), Texto(aAtajos.at(i))) && lOk;
    return lOk;
}

QList<TAtajoScript> Anade(TIniFile& oIni, const QString& cFile, bool* plOk)
{
    QList<TAtajoScript> a = Lee(oIni);
    a << TAtajoScript{QFileInfo(cFile).completeBaseName(), cFile, false};
    const bool lOk = Guarda(oIni, a);
    if (plOk)
        *plOk = lOk;
    return a;
}

bool EsProceso(const QString& cFile)
{
    return QFileInfo(cFile).suffix().compare(QLatin1String("prg"), Qt::CaseInsensitive) == 0;
}

bool Valido(const QString& cCaption, const QString& cFile)
{
    return !cCaption.trimmed().isEmpty() && !cFile.trimmed().isEmpty() && QFileInfo(cFile.trimmed()).isFile();
}

}  // namespace AtajosScript

int TListaAtajos::Sube(int nSel)
{
    if (!PuedeSubir(nSel))
        return nSel;
    aAtajos.swapItemsAt(nSel, nSel - 1);
    return nSel - 1;
}

int TListaAtajos::Baja(int nSel)
{
    if (!PuedeBajar(nSel))
        return nSel;
    aAtajos.swapItemsAt(nSel, nSel + 1);
    return nSel + 1;
}

// ================================================================ recent files

void TMruScript::Carga(const TIniFile& oIni)
{
    m_aFiles.clear();
    for (int i = 1; i <= nMax; ++i) {
        const QString c = oIni.ReadRaw(IniUsuario::kFicherosScript, QString::number(i));
        if (!c.isEmpty() && !m_aFiles.contains(c, Qt::CaseInsensitive))
            m_aFiles << c;
    }
}

bool TMruScript::Guarda(TIniFile& oIni) const
{
    bool lOk = oIni.DelSection(IniUsuario::kFicherosScript) || oIni.Keys(IniUsuario::kFicherosScript).isEmpty();
    for (int i = 0; i < m_aFiles.size(); ++i)
        lOk = oIni.Set(IniUsuario::kFicherosScript, QString::number(i + 1), m_aFiles.at(i)) && lOk;
    return lOk;
}

void TMruScript::Anade(const QString& cFile)
{
    if (cFile.isEmpty())
        return;
    for (int i = m_aFiles.size() - 1; i >= 0; --i)
        if (m_aFiles.at(i).compare(cFile, Qt::CaseInsensitive) == 0)
            m_aFiles.removeAt(i);
    m_aFiles.prepend(cFile);
    while (m_aFiles.size() > nMax)
        m_aFiles.removeLast();
}

QString TMruScript::Titulo(int n, const QString& cFile)
{
    return QStringLiteral("&%1 %2").arg(n).arg(QFileInfo(cFile).fileName());
}

// ================================================================ texts

namespace TextoProceso {

bool EnvuelveProcMain(QString& cText)
{
    if (cText.toUpper().contains(QLatin1String("FUNCTION ")))
        return false;
    cText = QStringLiteral("FUNCTION ProcMain()\r\n\t") + cText + QStringLiteral("\r\nRETURN NIL");
    return true;
}

QString TextoImpresion(const QString& cFile, const QString& cEditor)
{
    return cFile.isEmpty() ? cEditor : cFile + QStringLiteral("\r\n\r\n") + cEditor;
}

namespace {
QStringList lineasDe(const QString& cText)
{
    QString c = cText;
    c.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return c.split(QLatin1Char('\n'));
}

QString sinBlancosFinales(const QString& c)
{
    int n = c.size();
    while (n > 0 && c.at(n - 1).isSpace())
        --n;
    return c.left(n);
}
}  // namespace

int AnchoLinea(const QString& cText)
{
    for (const QString& c : lineasDe(cText))
        if (sinBlancosFinales(c).size() > 100)
            return 150;
    return 100;
}

QStringList Lineas(const QString& cText, int nWidth)
{
    QStringList aOut;
    for (const QString& cLinea : lineasDe(cText)) {
        QString c;
        for (const QChar ch : cLinea) {
            if (ch == QLatin1Char('\t'))
                c += QString(5 - c.size() % 5, QLatin1Char(' '));
            else
                c += ch;
        }
        while (c.size() > nWidth) {
            int nCorte = c.lastIndexOf(QLatin1Char(' '), nWidth);
            if (nCorte <= 0) {
                aOut << c.left(nWidth);
                c = c.mid(nWidth);
            } else {
                aOut << c.left(nCorte);
                c = c.mid(nCorte + 1);
            }
        }
        aOut << c;
    }
    return aOut;
}

}  // namespace TextoProceso

bool ModuloPermitido(const QString& cFile, const QString& cScriptDir, const QString& cProgramDir)
{
    const QString cReal = QFileInfo(cFile).canonicalFilePath();
    if (cReal.isEmpty())
        return false;
    for (const QString& cDir : {cScriptDir, cProgramDir}) {
        const QString cBase = cDir.isEmpty() ? QString() : QFileInfo(cDir).canonicalFilePath();
        if (!cBase.isEmpty() && cReal.startsWith(QDir(cBase).absolutePath() + QLatin1Char('/')))
            return true;
    }
    return false;
}

// ================================================================ console

namespace {
struct TConsolaEstado {
    QPointer<QObject> oOwner;
    bool lHasOwner = false;
    TConsolaScript::TAppend bAppend;
    std::function<void()> bClear;
    QString cPendiente;
    bool lProgramado = false;
};
TConsolaEstado& consola()
{
    static TConsolaEstado s;
    return s;
}
// Text gathered before it is handed over at once.
constexpr int kLote = 256 * 1024;

bool destinoVivo()
{
    TConsolaEstado& s = consola();
    if (s.lHasOwner && !s.oOwner) {
        // The window went: nothing more may reach it.
        s.lHasOwner = false;
        s.bAppend = nullptr;
        s.bClear = nullptr;
        s.cPendiente.clear();
    }
    return s.lHasOwner && s.bAppend;
}

void escribe(const QString& cText)
{
    if (!destinoVivo())
        return;
    TConsolaEstado& s = consola();
    s.cPendiente += cText;
    if (s.cPendiente.size() >= kLote) {
        TConsolaScript::Flush();
        return;
    }
    if (!s.lProgramado) {
        s.lProgramado = true;
        QTimer::singleShot(40, s.oOwner.data(), [] { TConsolaScript::Flush(); });
    }
}

// The arguments as ? shows them, joined by blanks.
QString textos(Runtime& rt, Args& a)
{
    QStringList aTextos;
    for (int i = 0; i < a.count(); ++i)
        aTextos << rt.displayText(a[i]);
    return aTextos.join(QLatin1Char(' '));
}
}  // namespace

void TConsolaScript::SetTarget(QObject* oOwner, TAppend bAppend, std::function<void()> bClear)
{
    Flush();
    TConsolaEstado& s = consola();
    s.oOwner = oOwner;
    s.lHasOwner = oOwner != nullptr;
    s.bAppend = oOwner ? std::move(bAppend) : nullptr;
    s.bClear = oOwner ? std::move(bClear) : nullptr;
    s.cPendiente.clear();
    s.lProgramado = false;
}

QObject* TConsolaScript::Owner() { return destinoVivo() ? consola().oOwner.data() : nullptr; }

void TConsolaScript::QOut(const QString& cText) { escribe(cText + QStringLiteral("\r\n")); }

void TConsolaScript::QQOut(const QString& cText) { escribe(cText); }

void TConsolaScript::Scroll()
{
    if (!destinoVivo())
        return;
    TConsolaEstado& s = consola();
    s.cPendiente.clear();
    if (s.bClear)
        s.bClear();
}

void TConsolaScript::Flush()
{
    TConsolaEstado& s = consola();
    s.lProgramado = false;
    if (!destinoVivo() || s.cPendiente.isEmpty())
        return;
    const QString c = std::exchange(s.cPendiente, QString());
    s.bAppend(c);
}

void TConsolaScript::Instala()
{
    static bool s_lHecho = false;
    if (s_lHecho)
        return;
    s_lHecho = true;
    Runtime& rt = Runtime::instance();
    rt.setConsole([](const QString& c) { escribe(c); });
    rt.registerFunction(QStringLiteral("QOUT"), [](Runtime& r, Args& a) -> Value {
        QOut(textos(r, a));
        return Value();
    });
    rt.registerFunction(QStringLiteral("QQOUT"), [](Runtime& r, Args& a) -> Value {
        QQOut(textos(r, a));
        return Value();
    });
    rt.registerFunction(QStringLiteral("SCROLL"), [](Runtime&, Args&) -> Value {
        Scroll();
        return Value();
    });
}

// ================================================================ run control

TEjecucionProceso::TEjecucionProceso()
{
    oScript.SetDefaults();
    TConsolaScript::Instala();
}

TEjecucionProceso::~TEjecucionProceso() { oScript.bRun = nullptr; }

bool TEjecucionProceso::compila(const QString& cText)
{
    // Other engines (bank rules, return models) reset the shared table when
    // they compile: the text is compiled again unless its first function is
    // still the one this engine filed.
    const TScrFunPtr oPrimera = m_oPrimera.lock();
    if (oPrimera && cText == m_cCompilado && !TScript::aFunctions().isEmpty()
        && TScript::aFunctions().first().second == oPrimera)
        return true;
    m_cCompilado.clear();
    m_oPrimera.reset();
    oScript.Reset();
    if (!oScript.Compile(cText))
        return false;
    if (!TScript::aFunctions().isEmpty()) {
        m_cCompilado = cText;
        m_oPrimera = TScript::aFunctions().first().second;
    }
    return true;
}

TEjecucionProceso::Resultado TEjecucionProceso::Ejecuta(QString& cText, bool lStep, bool* plWrapped)
{
    if (lWorking || TScript::IsRunning())
        return Rechazado;
    const bool lWrapped = TextoProceso::EnvuelveProcMain(cText);
    if (plWrapped)
        *plWrapped = lWrapped;
    ScrSetConta();
    if (!compila(cText))
        return ErrorCompilacion;
    if (lStep && bDebug)
        oScript.bRun = bDebug;
    else
        oScript.bRun = [this](TScrLin&, int) {
            // The engine itself lets the window system run every few
            // statements; a stop asked meanwhile abandons the whole run.
            if (lStop)
                throw TScriptStop();
            return true;
        };
    lStop = false;
    lWorking = true;
    if (bAlEmpezar)
        bAlEmpezar();
    Resultado r = Terminado;
    try {
        oScript.Run();
    } catch (const TScriptStop&) {
        r = Abortado;
    }
    oScript.bRun = nullptr;
    lWorking = false;
    lStop = false;
    TConsolaScript::Flush();
    if (r == Terminado && oScript.IsError())
        r = ErrorEjecucion;
    return r;
}

TEjecucionProceso::Resultado TEjecucionProceso::Comprueba(const QString& cText)
{
    if (lWorking || TScript::IsRunning())
        return Rechazado;
    m_cCompilado.clear();
    m_oPrimera.reset();
    oScript.Reset();
    return oScript.Compile(cText) ? Terminado : ErrorCompilacion;
}

// ---------------------------------------------------------------- shipped processes

namespace ProcesosDeSerie {

namespace {

const QString kSeccion = QStringLiteral("ProcesosDeSerie");
const QString kClave = QStringLiteral("Huella");

// The files of a folder by their path under it.
QStringList ficheros(const QString& cDir)
{
    QStringList a;
    QDirIterator it(cDir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        a << QDir(cDir).relativeFilePath(it.next());
    a.sort();
    return a;
}

// What identifies a set of shipped processes: their names and contents.
QString huella(const QString& cDir, const QStringList& aFicheros)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& c : aFicheros) {
        h.addData(c.toUtf8());
        QFile f(QDir(cDir).filePath(c));
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    return QString::fromLatin1(h.result().toHex());
}

}  // namespace

QString CarpetaPrograma()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Procesos");
}

int Copia(const QString& cOrigen, const QString& cDestino, const QString& cIniFile)
{
    const QFileInfo oOrigen(cOrigen), oDestino(cDestino);
    if (!oOrigen.isDir() || cDestino.isEmpty())
        return 0;
    if (oDestino.exists() && oOrigen.canonicalFilePath() == oDestino.canonicalFilePath())
        return 0;
    const QStringList aFicheros = ficheros(cOrigen);
    const QString cHuella = huella(cOrigen, aFicheros);
    TIniFile oIni(cIniFile);
    if (!cIniFile.isEmpty() && oIni.GetText(kSeccion, kClave) == cHuella)
        return 0;
    int n = 0;
    bool lTodo = true;
    for (const QString& c : aFicheros) {
        const QString cDest = QDir(cDestino).filePath(c);
        if (QFileInfo::exists(cDest))
            continue;
        if (!QDir().mkpath(QFileInfo(cDest).absolutePath()) || !QFile::copy(QDir(cOrigen).filePath(c), cDest)) {
            lTodo = false;
            continue;
        }
        // The copy is the user's to adapt, whatever the program folder allows.
        QFile::setPermissions(cDest, QFile::permissions(cDest) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        ++n;
    }
    // Remembered only when every file is in place, so a failed copy is
    // tried again at the next start.
    if (lTodo && !cIniFile.isEmpty())
        oIni.Set(kSeccion, kClave, cHuella);
    return n;
}

int CopiaAlDirectorioDeDatos()
{
    if (!OSRV)
        return 0;
    return Copia(CarpetaPrograma(), OSRV->cScriptDir(), OSRV->cIniFile());
}

QString Ruta(const QString& cRel)
{
    const QString cDatos = OSRV ? OSRV->cScriptDir() + cRel : QString();
    if (!cDatos.isEmpty() && QFileInfo::exists(cDatos))
        return cDatos;
    const QString cPrograma = CarpetaPrograma() + QLatin1Char('/') + cRel;
    return QFileInfo::exists(cPrograma) ? cPrograma : cDatos;
}

}  // namespace ProcesosDeSerie
