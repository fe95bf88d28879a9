#include "shell/SettingsFiles.h"

#include <QDate>
#include <QDir>

QVariant IniGet(const TIniFile& oIni, const TIniEntry& oEntry)
{
    return oIni.Get(oEntry.cSection, oEntry.cKey, oEntry.uDefault);
}

bool IniSet(TIniFile& oIni, const TIniEntry& oEntry, const QVariant& uValue)
{
    return oIni.Set(oEntry.cSection, oEntry.cKey, uValue);
}

QString UserSettingsFile(const QString& cRootDir, const QString& cUserName)
{
    return QDir(cRootDir).filePath(cUserName + QStringLiteral(".ini"));
}

QString ProgramSettingsFile(const QString& cRootDir)
{
    return QDir(cRootDir).filePath(QStringLiteral("Tabulon.ini"));
}

TIniEntry IniUsuario::GridState(const QString& cCaption)
{
    QString cKey = cCaption;
    cKey.remove(QLatin1Char(' '));
    return {kCoors, QStringLiteral("Brw_") + cKey, QByteArray()};
}

TIniEntry IniPrograma::UltimaFecha()
{
    return {QStringLiteral("Actualizaciones"), QStringLiteral("Ultima fecha"), QDate::currentDate()};
}

TIniEntry IniPrograma::DirectorioAeat()
{
#ifdef Q_OS_WIN
    const QString cDefault = QStringLiteral("c:\\Aeat");
#else
    // There is no drive c: here; the same folder name under the user's home.
    const QString cDefault = QDir::home().filePath(QStringLiteral("Aeat"));
#endif
    return {QStringLiteral("Aeat"), QStringLiteral("Directorio"), cDefault};
}

TPreferenciasUsuario LeePreferencias(const TIniFile& oIni, const QString& cDefaultPrinter)
{
    using namespace IniUsuario;
    TPreferenciasUsuario o;
    o.cPrinter = cDefaultPrinter;
    if (!oIni.exists())
        return o;
    o.aFrmCoors = IniGet(oIni, FrmCoors).toByteArray();
    o.nSplCoors = IniGet(oIni, SplCoors).toInt();
    o.lShowTopBar = IniGet(oIni, TopBar).toBool();
    o.lShowLeftBar = IniGet(oIni, LeftBar).toBool();
    o.cButtonsBar = IniGet(oIni, ButtonBars).toString();
    o.lAutoScale = IniGet(oIni, AutoEscalado).toBool();
    o.nAutoScale = IniGet(oIni, Escalado).toInt();
    o.cPrinter = oIni.GetText(PrinterName.cSection, PrinterName.cKey, cDefaultPrinter);
    o.lReportPijama = IniGet(oIni, Pijama).toBool();
    o.lAutoRefresh = IniGet(oIni, AutoRefresh).toBool();
    o.lIntroNav = IniGet(oIni, IntroNav).toBool();
    o.cColorTheme = IniGet(oIni, Theme).toString();
    o.cFilename = IniGet(oIni, Filename).toString();
    o.nCodigo = IniGet(oIni, Codigo).toInt();
    return o;
}

bool GrabaPreferencias(TIniFile& oIni, const TPreferenciasUsuario& o, bool lEmpresaAbierta)
{
    using namespace IniUsuario;
    bool lOk = IniSet(oIni, FrmCoors, o.aFrmCoors);
    lOk = IniSet(oIni, SplCoors, o.nSplCoors) && lOk;
    lOk = IniSet(oIni, ButtonBars, o.cButtonsBar) && lOk;
    if (lEmpresaAbierta)
        lOk = IniSet(oIni, Filename, o.cFilename) && lOk;
    lOk = IniSet(oIni, AutoEscalado, o.lAutoScale) && lOk;
    lOk = IniSet(oIni, Escalado, o.nAutoScale) && lOk;
    lOk = IniSet(oIni, IntroNav, o.lIntroNav) && lOk;
    lOk = oIni.Set(PrinterName.cSection, QStringLiteral("name"), o.cPrinter) && lOk;
    lOk = IniSet(oIni, Pijama, o.lReportPijama) && lOk;
    lOk = IniSet(oIni, AutoRefresh, o.lAutoRefresh) && lOk;
    lOk = IniSet(oIni, TopBar, o.lShowTopBar) && lOk;
    lOk = IniSet(oIni, LeftBar, o.lShowLeftBar) && lOk;
    lOk = IniSet(oIni, Theme, o.cColorTheme) && lOk;
    return lOk;
}

QString IniPrograma::CaFicheroFtp(const QString& cRootDir)
{
    return IniGet(TIniFile(ProgramSettingsFile(cRootDir)), FtpCaFichero).toString().trimmed();
}
