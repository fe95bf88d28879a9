// The settings files: the INI reader/writer and the keys the program keeps.
#include <gtest/gtest.h>
#include "shell/SettingsFiles.h"
#include "shell/TIniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void writeFile(const QString& cFile, const QByteArray& a)
{
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(a);
}

QByteArray readFile(const QString& cFile)
{
    QFile f(cFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(IniFile, LogicalValuesTable)
{
    QTemporaryDir oDir;
    const QString cFile = oDir.filePath("u.ini");
    const std::pair<const char*, bool> aCases[] = {
        {"T", true}, {".t", true}, {".T.", true}, {"t.", true}, {"  .T.  ", true},
        {"F", false}, {".F.", false}, {"No", false}, {"S", false}, {"true", false}, {"1", false},
    };
    for (const auto& c : aCases) {
        writeFile(cFile, QByteArray("[Data]\r\nAutoRefresh=") + c.first + "\r\n");
        TIniFile oIni(cFile);
        EXPECT_EQ(oIni.GetLogical("Data", "AutoRefresh", !c.second), c.second) << c.first;
    }
    // An empty value reads as the default, not as true.
    writeFile(cFile, "[Coors]\r\nTopBar=\r\nAutoEscalado=\r\n");
    TIniFile oIni(cFile);
    EXPECT_TRUE(oIni.GetLogical("Coors", "TopBar", true));
    EXPECT_FALSE(oIni.GetLogical("Coors", "AutoEscalado", false));
}

TEST(IniFile, NamesCompareWithoutCase)
{
    QTemporaryDir oDir;
    TIniFile oIni(oDir.filePath("sub.ini"));
    EXPECT_FALSE(oIni.exists());
    EXPECT_EQ(oIni.GetText("Empresa", "Filename", "ninguna"), "ninguna");  // missing file: the default
    ASSERT_TRUE(oIni.Set("Empresa", "Filename", "  /datos/Empresa01.db  "));
    EXPECT_TRUE(oIni.exists());
    EXPECT_EQ(oIni.GetText("empresa", "filename"), "/datos/Empresa01.db");
    EXPECT_EQ(oIni.GetText("EMPRESA", "FILENAME"), "/datos/Empresa01.db");
    // A write with another spelling replaces the one value.
    ASSERT_TRUE(oIni.Set("EMPRESA", "fileNAME", "otra.db"));
    EXPECT_EQ(oIni.Keys("Empresa"), QStringList({"Filename"}));
    EXPECT_EQ(oIni.GetText("Empresa", "Filename"), "otra.db");
    EXPECT_EQ(readFile(oIni.fileName()), QByteArray("[Empresa]\r\nFilename=otra.db\r\n"));
}

TEST(IniFile, TypedValuesRoundTrip)
{
    QTemporaryDir oDir;
    TIniFile oIni(oDir.filePath("t.ini"));
    ASSERT_TRUE(oIni.Set("Coors", "Escalado", 125));
    ASSERT_TRUE(oIni.Set("Coors", "Factor", 1.25));
    ASSERT_TRUE(oIni.Set("Coors", "TopBar", false));
    ASSERT_TRUE(oIni.Set("Actualizaciones", "Ultima fecha", QDate(2025, 3, 9)));
    const QByteArray aState("\x01\x00\xFFgeometría", 13);
    ASSERT_TRUE(oIni.Set("Coors", "FrmCoors", aState));

    EXPECT_EQ(oIni.ReadRaw("Coors", "TopBar"), ".F.");
    EXPECT_EQ(oIni.ReadRaw("Actualizaciones", "Ultima fecha"), "09-03-2025");
    EXPECT_EQ(oIni.Get("Coors", "Escalado", 100).toInt(), 125);
    EXPECT_EQ(oIni.Get("Coors", "Escalado", 100).typeId(), QMetaType::Int);
    EXPECT_EQ(oIni.GetNumber("Coors", "Factor"), 1.25);
    EXPECT_FALSE(oIni.GetLogical("Coors", "TopBar", true));
    EXPECT_EQ(oIni.GetDate("Actualizaciones", "Ultima fecha"), QDate(2025, 3, 9));
    EXPECT_EQ(oIni.GetState("Coors", "FrmCoors"), aState);
    EXPECT_EQ(oIni.Sections(), QStringList({"Coors", "Actualizaciones"}));
    EXPECT_EQ(oIni.Keys("coors"), QStringList({"Escalado", "Factor", "TopBar", "FrmCoors"}));
}

TEST(IniFile, ReadsWhatOthersWrote)
{
    QTemporaryDir oDir;
    const QString cFile = oDir.filePath("w.ini");
    // Windows line ends, a comment, blanks around names, a Latin-1 value, bad numbers and dates.
    writeFile(cFile, "; ajustes\r\n[ Coors ]\r\n  SplCoors = 240px \r\nEscalado=abc\r\n\r\n[Aeat]\r\n"
                     "Directorio=c:\\Aeat\\Ejercicio A\xF1o\r\n[Actualizaciones]\r\nUltima fecha=31-02-2025\r\n"
                     "[Coors]\r\nSplCoors=999\r\n");
    TIniFile oIni(cFile);
    EXPECT_EQ(oIni.Get("Coors", "SplCoors", 0).toInt(), 240);  // the first section of a name counts
    EXPECT_EQ(oIni.Get("Coors", "Escalado", 100).toInt(), 0);  // no leading number: 0
    EXPECT_EQ(oIni.GetText("Aeat", "Directorio"), QString::fromUtf8("c:\\Aeat\\Ejercicio Año"));
    EXPECT_FALSE(oIni.GetDate("Actualizaciones", "Ultima fecha", QDate(2020, 1, 1)).isValid());

    // Writing a key keeps the rest of the file, comment and line ends included.
    ASSERT_TRUE(oIni.Set("Coors", "Escalado", 110));
    ASSERT_TRUE(oIni.Set("Coors", "Nueva", "x"));
    const QByteArray a = readFile(cFile);
    EXPECT_TRUE(a.startsWith("; ajustes\r\n[ Coors ]\r\n  SplCoors = 240px \r\nEscalado=110\r\nNueva=x\r\n\r\n[Aeat]"))
        << a.toStdString();
    EXPECT_EQ(oIni.GetText("Aeat", "Directorio"), QString::fromUtf8("c:\\Aeat\\Ejercicio Año"));
}

TEST(IniFile, DeletesKeysAndSections)
{
    QTemporaryDir oDir;
    TIniFile oIni(oDir.filePath("d.ini"));
    ASSERT_TRUE(oIni.Set("Atajos Script", "1", "Cierre#|#/p/cierre.prg#|#.T."));
    ASSERT_TRUE(oIni.Set("Atajos Script", "2", "Informe#|#/p/inf.prg#|#.F."));
    ASSERT_TRUE(oIni.Set("Colors", "Theme", "Bosque"));
    ASSERT_TRUE(oIni.DelEntry("atajos script", "1"));
    EXPECT_EQ(oIni.Keys("Atajos Script"), QStringList({"2"}));
    ASSERT_TRUE(oIni.DelSection("ATAJOS SCRIPT"));
    EXPECT_TRUE(oIni.Keys("Atajos Script").isEmpty());
    EXPECT_EQ(oIni.GetText("Colors", "Theme"), "Bosque");
    EXPECT_TRUE(oIni.DelSection("NoExiste"));
}

TEST(IniFile, UnwritableFileFails)
{
    QTemporaryDir oDir;
    TIniFile oIni(oDir.filePath("no/hay/carpeta.ini"));
    EXPECT_FALSE(oIni.Set("Colors", "Theme", "Bosque"));
    EXPECT_FALSE(oIni.lastError().isEmpty());
    EXPECT_EQ(oIni.GetText("Colors", "Theme", "Default"), "Default");
}

// The settings file may hold passwords (the package one): written by the
// program it is its user's only, even when it was readable by others before.
TEST(IniFile, LoEscritoSoloLoLeeSuDueno)
{
    QTemporaryDir oDir;
    const QString cFile = oDir.filePath("Tabulon.ini");
    {
        QFile f(cFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Envio]\r\nLimiteMB=10\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(cFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther));
    TIniFile oIni(cFile);
    ASSERT_TRUE(oIni.Set("Paquete", "Clave", "secreta"));
    EXPECT_EQ(QFileInfo(cFile).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(oIni.GetText("Envio", "LimiteMB"), QStringLiteral("10"));
}

TEST(SettingsFiles, EveryKeyReadsItsDefault)
{
    QTemporaryDir oDir;
    TIniFile oIni(UserSettingsFile(oDir.path(), "MARIA"));
    EXPECT_EQ(oIni.fileName(), oDir.filePath("MARIA.ini"));
    ASSERT_TRUE(oIni.Set("Otra", "x", "1"));  // the file exists but holds none of the keys

    using namespace IniUsuario;
    struct TCase {
        TIniEntry oEntry;
        const char* cSection;
        const char* cKey;
        QVariant uDefault;
    };
    const TCase aCases[] = {
        {FrmCoors, "Coors", "FrmCoors", QByteArray()},
        {SplCoors, "Coors", "SplCoors", 0},
        {TopBar, "Coors", "TopBar", true},
        {LeftBar, "Coors", "LeftBar", true},
        {ButtonBars, "Coors", "ButtonBars", QString()},
        {AutoEscalado, "Coors", "AutoEscalado", false},
        {Escalado, "Coors", "Escalado", 100},
        {SplitterAsiento, "Coors", "Splitter Asiento", 450},
        {ConciliacionEnAsiento, "Coors", "Conciliacion en Asiento", true},
        {AsientoConcilBrowse, "Coors", "Asiento Concil Browse", QByteArray()},
        {ObservCoors, "Coors", "ObservCoors", QByteArray()},
        {ScannerCoors, "Coors", "ScannerCoors", QByteArray()},
        {FrmExportSII, "Coors", "FrmExportSII", QByteArray()},
        {FrmExportSIISpl, "Coors", "FrmExportSIISpl", 0},
        {PrinterName, "Printer", "Name", QString()},
        {Pijama, "Printer", "Pijama", false},
        {AutoRefresh, "Data", "AutoRefresh", false},
        {IntroNav, "Navigation", "IntroNav", false},
        {Theme, "Colors", "Theme", QString("Default")},
        {Filename, "Empresa", "Filename", QString()},
        {Codigo, "Empresa", "Codigo", 0},
        {PermitirEnvio, "SII", "PermitirEnvio", false},
        {GridState("Libro de  facturas"), "Coors", "Brw_Librodefacturas", QByteArray()},
    };
    for (const TCase& c : aCases) {
        EXPECT_EQ(c.oEntry.cSection, c.cSection) << c.cKey;
        EXPECT_EQ(c.oEntry.cKey, c.cKey);
        EXPECT_EQ(IniGet(oIni, c.oEntry), c.uDefault) << c.cKey;
        EXPECT_EQ(IniGet(oIni, c.oEntry).typeId(), c.uDefault.typeId()) << c.cKey;
    }
    EXPECT_EQ(kAtajosScript, "Atajos Script");
    EXPECT_EQ(kFicherosScript, "Ficheros Script");

    TIniFile oProg(ProgramSettingsFile(oDir.path()));
    EXPECT_EQ(oProg.fileName(), oDir.filePath("Tabulon.ini"));
    EXPECT_EQ(IniGet(oProg, IniPrograma::UltimaFecha()).toDate(), QDate::currentDate());
    EXPECT_EQ(IniPrograma::UltimaFecha().cSection, "Actualizaciones");
    EXPECT_EQ(IniPrograma::UltimaFecha().cKey, "Ultima fecha");
    EXPECT_EQ(IniPrograma::DirectorioAeat().cSection, "Aeat");
    EXPECT_EQ(IniPrograma::DirectorioAeat().cKey, "Directorio");
    EXPECT_TRUE(IniGet(oProg, IniPrograma::DirectorioAeat()).toString().endsWith("Aeat"));
    ASSERT_TRUE(IniSet(oProg, IniPrograma::UltimaFecha(), QDate(2025, 6, 30)));
    EXPECT_EQ(IniGet(oProg, IniPrograma::UltimaFecha()).toDate(), QDate(2025, 6, 30));
}

TEST(SettingsFiles, FirstStartThenReopenTheCompany)
{
    QTemporaryDir oDir;
    TIniFile oIni(UserSettingsFile(oDir.path(), "PEPE"));

    // First start: no file, every default, no company, the platform's printer.
    TPreferenciasUsuario o = LeePreferencias(oIni, "Impresora PDF");
    EXPECT_TRUE(o.cFilename.isEmpty());
    EXPECT_TRUE(o.lShowTopBar);
    EXPECT_TRUE(o.lShowLeftBar);
    EXPECT_EQ(o.nAutoScale, 100);
    EXPECT_EQ(o.cColorTheme, "Default");
    EXPECT_EQ(o.cPrinter, "Impresora PDF");

    // Closing with a company open stores it, in the closing order.
    o.cFilename = "/datos/Empresa07.db";
    o.lShowLeftBar = false;
    o.nSplCoors = 230;
    o.cColorTheme = "Bosque";
    o.cPrinter = "Oficina";
    o.lReportPijama = true;
    o.aFrmCoors = QByteArray("\x00\x01geom", 6);
    ASSERT_TRUE(GrabaPreferencias(oIni, o, true));
    EXPECT_EQ(oIni.Keys("Coors"),
              QStringList({"FrmCoors", "SplCoors", "ButtonBars", "AutoEscalado", "Escalado", "TopBar", "LeftBar"}));
    EXPECT_EQ(oIni.Sections(), QStringList({"Coors", "Empresa", "Navigation", "Printer", "Data", "Colors"}));
    EXPECT_EQ(oIni.Keys("Printer"), QStringList({"name", "Pijama"}));

    // Next start reopens it and every preference comes back.
    TPreferenciasUsuario o2 = LeePreferencias(oIni, "Impresora PDF");
    EXPECT_EQ(o2.cFilename, "/datos/Empresa07.db");
    EXPECT_FALSE(o2.lShowLeftBar);
    EXPECT_EQ(o2.nSplCoors, 230);
    EXPECT_EQ(o2.cColorTheme, "Bosque");
    EXPECT_EQ(o2.cPrinter, "Oficina");
    EXPECT_TRUE(o2.lReportPijama);
    EXPECT_EQ(o2.aFrmCoors, o.aFrmCoors);

    // Closing without a company leaves the stored one in place.
    o2.cFilename.clear();
    o2.lIntroNav = true;
    ASSERT_TRUE(GrabaPreferencias(oIni, o2, false));
    const TPreferenciasUsuario o3 = LeePreferencias(oIni);
    EXPECT_EQ(o3.cFilename, "/datos/Empresa07.db");
    EXPECT_TRUE(o3.lIntroNav);
}
