#include "shell/StartUp.h"

#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/VlmLook.h"
#include "platform/error/VelmarError.h"
#include "platform/ui/VlmMsg.h"
#include "services/CursorOcupado.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "services/DbKey.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include "services/TemplateDb.h"
#include "services/Actualiza.h"
#include "shell/Publisher.h"
#include "shell/SettingsFiles.h"
#include "shell/TFrmAbout.h"
#include "shell/TFrmActualiza.h"
#include "shell/TFrmError.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QProgressBar>
#include <QTimer>
#include <QHash>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

QString cUsuarioSistema()
{
    return TContaServicios::OsUserName();
}

} // namespace

namespace {

// Texts of Qt's file dialogs that its Spanish catalogue lacks (the kind of
// entry in the "Tipo" column and the drives), asked before the catalogue.
class TTraduccionesQtFaltantes : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* cContexto, const char* cTexto, const char* = nullptr, int = -1) const override
    {
        static const QHash<QByteArray, QString> hTextos{
            {"QAbstractFileIconProvider|Folder", QStringLiteral("Carpeta")},
            {"QAbstractFileIconProvider|File Folder", QStringLiteral("Carpeta")},
            {"QAbstractFileIconProvider|Drive", QStringLiteral("Unidad")},
            {"QAbstractFileIconProvider|File", QStringLiteral("Archivo")},
            {"QAbstractFileIconProvider|%1 File", QStringLiteral("Archivo %1")},
            {"QAbstractFileIconProvider|Shortcut", QStringLiteral("Acceso directo")},
            {"QAbstractFileIconProvider|Unknown", QStringLiteral("Desconocido")},
            {"QFileSystemModel|Date Modified", QStringLiteral("Fecha de modificación")},
        };
        return hTextos.value(QByteArray(cContexto) + '|' + QByteArray(cTexto));
    }
};

} // namespace

void FechasDelSistemaEnEspanol()
{
    // Qt's file dialogs write the files' dates in the system's format, read
    // from the environment when first asked; a user's explicit LC_ALL wins.
    if (qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LC_TIME", "es_ES.UTF-8");
}

void CargaTraduccionQt()
{
    // Once per application object: Qt's own file dialogs, standard buttons
    // and edit menus speak Spanish like the rest of the program.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->property("lQtEnEspanol").toBool())
        return;
    auto* o = new QTranslator(app);
    if (o->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(o);
        QCoreApplication::installTranslator(new TTraduccionesQtFaltantes(app));
        app->setProperty("lQtEnEspanol", true);
    } else {
        delete o;
    }
}

bool CompruebaCarpetaDatos(const QStringList& aArgs)
{
    const QString cPedida = TContaServicios::CarpetaPedida(aArgs);
    if (cPedida.isEmpty())
        return true;
    const QFileInfo fi(cPedida);
    if (fi.isDir())
        return true;
    const QString cCarpeta = QDir::cleanPath(fi.absoluteFilePath());
    const QString cTitulo = QStringLiteral("Carpeta de datos");
    if (fi.exists()) {
        VLMMSGSTOP(QStringLiteral("La carpeta de datos ") + cCarpeta
                       + QStringLiteral(" es un fichero, no una carpeta.\r\n\r\nIndique con /D una carpeta."),
                   cTitulo);
        return false;
    }
    if (!VLMMSGYESNO(QStringLiteral("La carpeta de datos ") + cCarpeta + QStringLiteral(" no existe. ¿Desea crearla?"),
                     cTitulo))
        return false;
    if (!QDir().mkpath(cCarpeta)) {
        VLMMSGSTOP(QStringLiteral("No se pudo crear la carpeta de datos ") + cCarpeta, cTitulo);
        return false;
    }
    return true;
}

void RUNONINIT()
{
    // Spanish texts, comma decimals and "dd-mm-yyyy" dates everywhere.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    CargaTraduccionQt();
    setErrorLogProgramInfo(ProgramVersion(), QString::number(ProgramBuild()));
    installVelmarErrorHandler();
    TFrmError::Install();
}

QString NombrePrograma(bool lStartUp)
{
    Q_UNUSED(lStartUp);
    // No store package on this platform.
    return QStringLiteral("TabulonLocal");
}

TFrmSendErrorLog::TFrmSendErrorLog(QWidget* oParent) : QDialog(oParent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Envío de errores a VelmarSoft"));
    setFixedSize(520, 170);
    auto* oLay = new QHBoxLayout(this);
    auto* oPic = new QLabel(this);
    oPic->setPixmap(ProgramPicture(96));
    oLay->addWidget(oPic, 0, Qt::AlignTop);
    auto* oBevel = new TVlmBevel(this);
    oBevel->setFrameShape(QFrame::StyledPanel);
    auto* oCol = new QVBoxLayout(oBevel);
    auto* oTxt = new TVlmLabelEx(QStringLiteral("Se está enviando a <b>VelmarSoftware</b> información sobre el último error "
                                                "producido en la aplicación. Espere un momento por favor ..."),
                                 oBevel);
    oCol->addWidget(oTxt);
    auto* oBar = new TVlmProgressBar(oBevel);
    oBar->setRange(0, 0);  // marquee
    oCol->addWidget(oBar);
    oLay->addWidget(oBevel, 1);
    new TVlmComponent(this);
    if (oParent && oParent->isVisible())
        move(oParent->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

namespace {

// One row of errorlog; the endpoint escapes and binds every value.
bool insertaError(const QString& cPrograma, const QString& cTipo, const QString& cMensaje)
{
    const QString cIni = OSRV ? OSRV->cIniFile() : QCoreApplication::applicationDirPath() + QStringLiteral("/Tabulon.ini");
    TPublicador oPub(TPublicadorConfig::Lee(cIni));
    const auto n = oPub.Ejecuta(
        QStringLiteral("INSERT INTO errorlog( programa, fecha, tipo, mensaje, usuario, appversion, dbversion, dbsystem ) "
                       "VALUES (?,?,?,?,?,?,?,?)"),
        {cPrograma, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), cTipo, cMensaje,
         cUsuarioSistema(), ProgramVersion(), OSRV ? OSRV->DbVersion() : 0, QStringLiteral("Local SQLite")});
    return n == TPublicador::Ok;
}

QString leeTexto(const QString& cFile)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

bool SENDERRORLOG(const QString& cText, const QString& cTipo, bool lSilent)
{
    const QString cMensaje = QFileInfo(cText).isFile() ? leeTexto(cText) : cText;
    const bool lOk = insertaError(QStringLiteral("Tabulon"), cTipo, cMensaje);
    if (!lSilent) {
        if (lOk)
            VLMMSGINFO(QStringLiteral("Error enviado con éxito a soporte técnico"));
        else
            VLMMSGINFO(QStringLiteral("No se pudo enviar el archivo del error a soporte técnico"));
    }
    return lOk;
}

void FRMSENDERRORLOG(QWidget* oMain)
{
#ifndef NDEBUG
    if (oMain)
        oMain->setWindowTitle(oMain->windowTitle() + QStringLiteral(" (VERSION CON INFORMACION DE DEPURACION)"));
    return;
#endif
    const QString cLog = errorLogPath();
    if (!QFileInfo::exists(cLog))
        return;
    // Nothing leaves the computer without the user's word.
    const bool lEnviar = VLMMSGYESNO(
        QStringLiteral("La última vez que utilizó Tabulon se produjo un error inesperado.\r\n\r\n¿Desea enviar el informe "
                       "del error (\"Error.log\") a soporte técnico de VelmarSoft para que pueda corregirse?"),
        QStringLiteral("Envío de errores a VelmarSoft"));
    if (lEnviar) {
        auto* oFrm = new TFrmSendErrorLog(oMain);
        oFrm->show();
        QCoreApplication::processEvents();
        const bool lOk = insertaError(NombrePrograma(true), QStringLiteral("Error"), leeTexto(cLog));
        oFrm->close();
        oFrm->deleteLater();
        if (lOk)
            VLMMSGINFO(QStringLiteral("Error enviado con éxito a soporte técnico"));
        else
            VLMMSGINFO(QStringLiteral("No se pudo enviar el archivo del error a soporte técnico"));
    }
    QFile::remove(cLog);
}

bool PreparaPlantillas(const QString& cDataDir, QString* pError)
{
    QDir().mkpath(cDataDir);
    const QString cGeneral = cDataDir + QStringLiteral("General.db");
    const QString cDefecto = cDataDir + QStringLiteral("Defecto.db");
    if (QFileInfo::exists(cDefecto))
        return true;  // a template is already waiting for the update check
    if (!QFileInfo::exists(cGeneral))
        return TemplateDb::create(cGeneral, DbKey::value(), pError);
    int nVersion = 0;
    if (VersionActualizaciones(cGeneral, DbKey::value(), nVersion) && nVersion >= TemplateDb::DbVersion)
        return true;
    // An older (or unreadable) master: the update check takes it from here.
    return TemplateDb::create(cDefecto, DbKey::value(), pError);
}

void AplicaEscalado(int argc, char** argv)
{
    QStringList aArgs;
    for (int i = 0; i < argc; ++i)
        aArgs << QString::fromLocal8Bit(argv[i]);
    const QString cProg = aArgs.isEmpty() ? QDir::currentPath() : QFileInfo(aArgs.first()).absolutePath();
    const QString cRoot = TContaServicios::CalcRootDir(aArgs, cProg + QLatin1Char('/'));
    const TIniFile oIni(cRoot + TContaServicios::OsUserName() + QStringLiteral(".ini"));
    if (!oIni.exists() || IniGet(oIni, IniUsuario::AutoEscalado).toBool())
        return;  // automatic: the screen's own scale
    const int nEscala = IniGet(oIni, IniUsuario::Escalado).toInt();
    if (nEscala != 100 && nEscala >= 50 && nEscala <= 200 && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", QByteArray::number(nEscala / 100.0));
}

void PreparaAplicacion()
{
    QApplication::setApplicationName(QStringLiteral("Tabulon Local"));
    setVlmAppTitle(QStringLiteral("Tabulon Local"));
    QApplication::setWindowIcon(QIcon(ProgramPicture(64)));
    vlmInstallComponents();
    SetPitido([] { QApplication::beep(); });
    TCursorOcupado::SetHook([](bool lOcupado) {
        if (lOcupado)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

int MAIN(int argc, char** argv)
{
#ifdef Q_OS_UNIX
    // Everything the program writes (companies, the master, copies,
    // packages, logs) holds or reveals the books: owner only.
    umask(077);
#endif
    AplicaEscalado(argc, argv);
    FechasDelSistemaEnEspanol();
    QApplication app(argc, argv);
    RUNONINIT();
    PreparaAplicacion();
    InstalaAsistenteActualiza();
    // The books never go quietly to another folder than the one asked for.
    if (!CompruebaCarpetaDatos(app.arguments()))
        return 1;

    // First run of a data root: the master database is built from the
    // program's own SQL (what an installer leaves on other platforms).
    const QString cRoot = TContaServicios::CalcRootDir(app.arguments(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    DbKey::loadSetting(cRoot + QStringLiteral("Tabulon.ini"));
    const QString cData = cRoot + QStringLiteral("Data/");
    QString cError;
    if (!PreparaPlantillas(cData, &cError))
        VLMMSGSTOP(QStringLiteral("Error de instalación/actualización: \r\n\r\n") + cError);

    TFrmMain oMain;
    oMain.show();
    QTimer::singleShot(0, &oMain, [&oMain] { oMain.FormInitialize(); });
    return app.exec();
}
