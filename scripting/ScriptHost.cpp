// Where the files of processes may be, and the registration of every area
// of what processes see of the program (each area in a file of its own).

#include "scripting/ScriptHost.h"
#include "scripting/ScrEnlaces.h"
#include "scripting/ScrFormularios.h"

#include "platform/script/ScriptError.h"
#include "services/TContaServicios.h"

#include <QDir>
#include <QFileInfo>

using namespace vscript;

namespace {

// The path as the file system will take it: relative to the current folder,
// ".." folded, and links of the part that exists resolved, so that neither
// "../" nor a link leads out.
QString rutaReal(const QString& c)
{
    QFileInfo oInfo(QDir::cleanPath(QFileInfo(c).absoluteFilePath()));
    QStringList aFalta;
    while (!oInfo.exists() && !oInfo.isRoot() && oInfo.fileName() != QString()) {
        aFalta.prepend(oInfo.fileName());
        oInfo = QFileInfo(oInfo.absolutePath());
    }
    QString cBase = oInfo.exists() ? oInfo.canonicalFilePath() : oInfo.absoluteFilePath();
    for (const QString& p : aFalta)
        cBase += QLatin1Char('/') + p;
    return QDir::cleanPath(cBase);
}

// cReal lies inside the folder cRaiz (or is it); the part below it in pDentro.
bool dentroDe(const QString& cReal, const QString& cRaiz, QString* pDentro = nullptr)
{
    const QString r = rutaReal(cRaiz);
    if (r.isEmpty())
        return false;
    if (cReal == r) {
        if (pDentro)
            pDentro->clear();
        return true;
    }
    const QString cBase = r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/');
    if (!cReal.startsWith(cBase))
        return false;
    if (pDentro)
        *pDentro = cReal.mid(cBase.size());
    return true;
}

Value rechaza(Runtime& rt, const QString& cFuncion, const QString& cTexto)
{
    rt.raise(ErrorObject::make(vscript::EG_OPEN, QStringLiteral("TABULON"), 2001, cTexto, cFuncion, {}, false));
    return false;
}

}  // namespace

QString ScrFicheroLectura(const QString& cRuta)
{
    // A relative name is never the program's current folder, which depends
    // on how the program was started: it is the process folder, or the
    // output folder when the file is there and not in the process folder
    // (what a process wrote and now reads back).
    if (cRuta.isEmpty() || QDir::isAbsolutePath(cRuta) || !OSRV)
        return cRuta;
    const QString cProceso = QDir(OSRV->cScriptDir()).filePath(cRuta);
    const QString cSalida = QDir(ScrCarpetaSalida()).filePath(cRuta);
    return !QFileInfo::exists(cProceso) && QFileInfo::exists(cSalida) ? cSalida : cProceso;
}

QString ScrFicheroEscritura(const QString& cRuta)
{
    if (cRuta.trimmed().isEmpty() || QDir::isAbsolutePath(cRuta) || !OSRV)
        return cRuta;
    return QDir(ScrCarpetaSalida()).filePath(cRuta);
}

QString ScrRutaLectura(Runtime& rt, const QString& cFuncion, const QString& cRutaDada)
{
    const QString cRuta = ScrFicheroLectura(cRutaDada);
    // Without a company open a relative name has no folder to mean.
    if (!cRuta.isEmpty() && QDir::isAbsolutePath(cRuta)) {
        const QString cReal = rutaReal(cRuta);
        QStringList aRaices{QDir::homePath()};
        if (OSRV)
            aRaices << OSRV->cRootDir() << OSRV->cScriptDir();
        for (const QString& cRaiz : aRaices)
            if (dentroDe(cReal, cRaiz))
                return cRuta;
    }
    rechaza(rt, cFuncion,
            QStringLiteral("Ruta no permitida para un proceso (solo la carpeta del usuario, la de datos y la de procesos): ") + cRutaDada);
    return QString();
}

bool ScrRutaPermitida(Runtime& rt, const QString& cFuncion, const QString& cRuta)
{
    return !ScrRutaLectura(rt, cFuncion, cRuta).isNull();
}

QString ScrCarpetaSalida()
{
    return OSRV ? OSRV->cRootDir() + QStringLiteral("Salidas/") : QString();
}

QString ScrRutaEscritura(Runtime& rt, const QString& cFuncion, const QString& cRutaDada)
{
    const QString cRuta = ScrFicheroEscritura(cRutaDada);
    // A process writes its own files: in the process folder and in its
    // output folder, never a file of the books (a company, General.db, the
    // template, a package), never a hidden file or folder, never elsewhere.
    const QString cMotivo = QStringLiteral("Ruta no permitida para un proceso: solo escribe en la carpeta de procesos y "
                                           "en la de salidas (")
                            + QDir::toNativeSeparators(ScrCarpetaSalida())
                            + QStringLiteral("), nunca en un fichero oculto ni en uno de datos del programa: ") + cRutaDada;
    if (cRuta.trimmed().isEmpty() || !OSRV || !QDir::isAbsolutePath(cRuta)) {
        rechaza(rt, cFuncion, cMotivo);
        return QString();
    }
    QDir().mkpath(ScrCarpetaSalida());
    const QString cReal = rutaReal(cRuta);
    QString cDentro;
    const bool lDentro = dentroDe(cReal, OSRV->cScriptDir(), &cDentro) || dentroDe(cReal, ScrCarpetaSalida(), &cDentro);
    bool lOk = lDentro && !cDentro.isEmpty() && !QFileInfo(cReal).isDir();
    if (lOk)
        for (const QString& c : cDentro.split(QLatin1Char('/')))
            if (c.startsWith(QLatin1Char('.')))
                lOk = false;
    if (lOk) {
        static const QStringList aDatos{QStringLiteral("db"), QStringLiteral("db-wal"), QStringLiteral("db-shm"),
                                        QStringLiteral("db-journal"), QStringLiteral("dbz"), QStringLiteral("ini")};
        const QString cExt = QFileInfo(cReal).suffix().toLower();
        if (aDatos.contains(cExt))
            lOk = false;
    }
    if (!lOk) {
        rechaza(rt, cFuncion, cMotivo);
        return QString();
    }
    return cRuta;
}

bool ScrEscrituraPermitida(Runtime& rt, const QString& cFuncion, const QString& cRuta)
{
    return !ScrRutaEscritura(rt, cFuncion, cRuta).isNull();
}

void ScrRegisterProgramFunctions(Runtime& rt)
{
    static bool s_lDone = false;
    if (s_lDone)
        return;
    s_lDone = true;
    rt.createPublic(QStringLiteral("OSRV"), ScrServiciosView());

    // The classes of the books and the workbook, under their own names.
    scrhost::reg(rt, "TASIENTOCONTABLE", [](Runtime&, Args& a) -> Value { return scrhost::nuevoAsiento(a.integer(0)); });
    scrhost::reg(rt, "TFACTURACONTABLE", [](Runtime&, Args& a) -> Value {
        return scrhost::nuevaFactura(a.integer(0), a.logical(1));
    });
    ScrRegistraExcel(rt);
    ScrClasesScript() << TClaseScript{QStringLiteral("TASIENTOCONTABLE"), QStringLiteral("oConta:NuevoAsiento()"),
                                      QStringLiteral("Un asiento del diario: también oConta:NuevoApunte() y "
                                                     "oConta:CargaAsiento( nAsiento )."),
                                      {}}
                      << TClaseScript{QStringLiteral("TFACTURACONTABLE"), QStringLiteral("oConta:NuevaFactura()"),
                                      QStringLiteral("Una factura con su asiento: también oConta:CargaFactura( nAsiento, "
                                                     "lSilencioso ); GrabarFactura, GrabarAsiento y GrabarRetencion "
                                                     "escriben cada uno en una transacción."),
                                      {}}
                      << TClaseScript{QStringLiteral("TEXCEL"), QStringLiteral("TExcel():New()"),
                                      QStringLiteral("Un libro de Excel, guardado en la carpeta de procesos o en la de "
                                                     "salidas."),
                                      {}};
    ScrRegistraCorreo(rt);
    ScrRegistraMotor(rt);
    ScrRegistraFormularios(rt);
    // Every function of the common library, the date helpers, the message
    // boxes and the pickers.
    ScrRegistraComunes(rt);
}

QList<TClaseScript>& ScrClasesScript()
{
    static QList<TClaseScript> a;
    return a;
}

QList<TFuncionScript>& ScrFuncionesAreas()
{
    static QList<TFuncionScript> a;
    return a;
}
