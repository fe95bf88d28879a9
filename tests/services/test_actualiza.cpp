#include "platform/error/VlmError.h"
#include "platform/ui/VlmMsg.h"
#include "services/Actualiza.h"
#include "services/DbKey.h"
#include "services/TClaveUsuario.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "services/TemplateDb.h"
#include "tests/support/TTestCompany.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The program's version; the older files of these tests are one and two behind it.
constexpr int kV = TemplateDb::DbVersion;

const QString kCrLf = QStringLiteral("\r\n");

QByteArray bytesOf(const QString& cPath)
{
    QFile f(cPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QVariant scalarOf(const QString& cPath, const QString& cSql)
{
    vsql::Database oDb;
    if (!oDb.open(cPath, DbKey::value()))
        return QVariant();
    return oDb.scalar(cSql);
}

// A template "Defecto.db": the master with the update rows given, written in
// the order given.
void makeTemplate(const TTestCompany& oCo, const QList<TActualizacion>& aRows)
{
    const QString cPath = oCo.dataDir() + QStringLiteral("Defecto.db");
    QFile::remove(cPath);
    ASSERT_TRUE(QFile::copy(oCo.masterPath(), cPath));
    vsql::Database oDb;
    ASSERT_TRUE(oDb.open(cPath, DbKey::value()));
    oDb.run(QStringLiteral("DELETE FROM Actualizaciones"));
    for (const TActualizacion& o : aRows)
        oDb.run(QStringLiteral("INSERT INTO Actualizaciones (Version, Sustituir, SQL) VALUES (?, ?, ?)"),
                {o.nVersion, o.cSustituir, o.cSql});
}

// A company file left at an older version, with one journal entry in it.
void makeOldCompany(const TTestCompany& oCo, const QString& cFile, int nVersion)
{
    ASSERT_TRUE(oCo.makeCompany(cFile, 2024, QStringLiteral("Antigua ") + cFile));
    vsql::Database oDb;
    ASSERT_TRUE(oDb.open(oCo.dataDir() + cFile, DbKey::value()));
    oDb.run(QStringLiteral("UPDATE Config SET Version = ?"), {nVersion});
    oDb.run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) VALUES "
                           "(1, '1', '2024-03-01', '5720000001', 'Cobro', 'D', 1234.56),"
                           "(1, '1', '2024-03-01', '4300000001', 'Cobro', 'H', 1234.56)"));
}

TActualizador::TEntorno entorno(const TTestCompany& oCo)
{
    TActualizador::TEntorno o = TActualizador::DeServicios(*OSRV);
    o.dHoy = QDate(2026, 12, 12);
    return o;
}

// The template carries the program's own update rows; every older company
// of the data folder is brought up to date with them.
void updateWithShippedSteps(const TTestCompany& oCo)
{
    QList<TActualizacion> aShipped;
    {
        vsql::Database oDb;
        ASSERT_TRUE(oDb.open(oCo.masterPath(), DbKey::value()));
        const vsql::Dataset ds = oDb.query(QStringLiteral("SELECT Version, Sustituir, SQL FROM Actualizaciones ORDER BY Version"));
        for (int i = 0; i < ds.rowCount(); ++i)
            aShipped << TActualizacion{ds.value(i, 0).toInt(), ds.value(i, 1).toString(), ds.value(i, 2).toString()};
    }
    makeTemplate(oCo, aShipped);
    TScopedRecordingPresenter oRec;
    TActualizador oAct(entorno(oCo));
    ASSERT_TRUE(oAct.ControlEmpresas());
    ASSERT_TRUE(oAct.ActualizaEmpresas()) << oAct.cError.toStdString();
}

// The two latest versions, written newest first: the older makes the table
// the newer fills, so only ascending order works. The newer also replaces Diarios whole, adds a
// trigger spread over several lines and repeats a column addition.
QList<TActualizacion> goodRows()
{
    return {
        {kV, QStringLiteral("Diarios"),
         QStringLiteral("INSERT INTO Nueva (n) VALUES (1);") + kCrLf
             + QStringLiteral("CREATE TRIGGER Nueva_Ins AFTER INSERT ON Nueva") + kCrLf + QStringLiteral("BEGIN") + kCrLf
             + QStringLiteral("  UPDATE Nueva SET n = n + 100 WHERE rowid = new.rowid;") + kCrLf + QStringLiteral("END;")
             + kCrLf + QStringLiteral("ALTER TABLE Terceros ADD COLUMN Extra TEXT;") + kCrLf},
        {kV - 1, QString(),
         QStringLiteral("CREATE TABLE Nueva (n INTEGER);") + kCrLf + QStringLiteral("ALTER TABLE Terceros ADD COLUMN Extra TEXT;")},
    };
}

} // namespace

TEST(SqliteStatements, SplitsStatementsAndKeepsTriggerBodiesWhole)
{
    struct Case {
        QString cText;
        QStringList aExpected;  // trimmed, without the empty ones
    } aCases[] = {
        {QString(), {}},
        {QStringLiteral("UPDATE a SET x = 1;\r\nDELETE FROM b;\r\n"), {QStringLiteral("UPDATE a SET x = 1;"), QStringLiteral("DELETE FROM b;")}},
        {QStringLiteral("UPDATE a\r\n  SET x = 1;\r\n\r\nSELECT 1\r\n\r\nSELECT 2;"),
         {QStringLiteral("UPDATE a\r\n  SET x = 1;"), QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2;")}},
        {QStringLiteral("CREATE TRIGGER t AFTER INSERT ON a BEGIN\r\n  UPDATE b SET n = 1;\r\n  UPDATE c SET n = 2;\r\nEND;\r\nSELECT 3;"),
         {QStringLiteral("CREATE TRIGGER t AFTER INSERT ON a BEGIN\r\n  UPDATE b SET n = 1;\r\n  UPDATE c SET n = 2;\r\nEND;"),
          QStringLiteral("SELECT 3;")}},
        {QStringLiteral("create trigger t after delete on a\nbegin\n delete from b;\nend;\nselect 4;"),
         {QStringLiteral("create trigger t after delete on a\r\nbegin\r\n delete from b;\r\nend;"), QStringLiteral("select 4;")}},
    };
    for (const Case& c : aCases) {
        QStringList aGot;
        for (const QString& s : SQLITESTATEMENTS(c.cText))
            if (!s.trimmed().isEmpty())
                aGot << s.trimmed();
        EXPECT_EQ(aGot, c.aExpected) << c.cText.toStdString();
    }
    EXPECT_TRUE(SQLITESTATEMENTS(QString()).isEmpty());
}

TEST(SqliteStatements, ErrorTextLayout)
{
    TError e;
    e.nSeverity = 2;
    e.cSubSystem = QStringLiteral("SQLITE");
    e.nSubCode = 1;
    e.cDescription = QStringLiteral("no such table: X");
    e.cFileName = QStringLiteral("a.db");
    EXPECT_EQ(SQLITEMYERRORMESSAGE(e), QStringLiteral("Error SQLITE/1  no such table: X: a.db"));
    TError w;
    w.nSeverity = 1;
    w.cOperation = QStringLiteral("COPY");
    EXPECT_EQ(SQLITEMYERRORMESSAGE(w), QStringLiteral("Aviso ???/???: COPY"));
}

TEST(SqliteStatements, GetDirsDepthFirstSkippingDotFolders)
{
    QTemporaryDir oTmp;
    QDir d(oTmp.path());
    for (const char* c : {"b/b1", "a/a2/x", "a/a1", ".git/objects"})
        d.mkpath(QString::fromLatin1(c));
    QStringList aGot;
    for (const QString& c : GETDIRS(oTmp.path()))
        aGot << d.relativeFilePath(c);
    EXPECT_EQ(aGot, (QStringList{"a", "a/a1", "a/a2", "a/a2/x", "b", "b/b1"}));
}

TEST(ClaveUsuario, SaltedDigestAndOldForm)
{
    const QString c1 = ClaveUsuario::Cifra(QStringLiteral("secreto"));
    const QString c2 = ClaveUsuario::Cifra(QStringLiteral("secreto"));
    EXPECT_TRUE(c1.startsWith(QStringLiteral("pbkdf2_sha256$100000$")));
    EXPECT_NE(c1, c2);  // a fresh salt each time
    EXPECT_FALSE(c1.contains(QStringLiteral("secreto")));
    bool lAntigua = true;
    EXPECT_TRUE(ClaveUsuario::Comprueba(c1, QStringLiteral("ANA"), QStringLiteral("secreto"), &lAntigua));
    EXPECT_FALSE(lAntigua);
    EXPECT_FALSE(ClaveUsuario::Comprueba(c1, QStringLiteral("ANA"), QStringLiteral("Secreto")));
    EXPECT_FALSE(ClaveUsuario::Comprueba(QString(), QStringLiteral("ANA"), QString()));
    EXPECT_FALSE(ClaveUsuario::Comprueba(QStringLiteral("pbkdf2_sha256$x$$"), QStringLiteral("ANA"), QString()));

    const QString cMd5 = QString::fromLatin1(QCryptographicHash::hash("ANA;secreto", QCryptographicHash::Md5).toHex());
    EXPECT_TRUE(ClaveUsuario::Comprueba(cMd5, QStringLiteral("ANA"), QStringLiteral("secreto"), &lAntigua));
    EXPECT_TRUE(lAntigua);
    EXPECT_FALSE(ClaveUsuario::Comprueba(cMd5, QStringLiteral("ANA"), QStringLiteral("otra")));
    EXPECT_FALSE(ClaveUsuario::Comprueba(cMd5, QStringLiteral("PEPE"), QStringLiteral("secreto")));
}

TEST(Actualiza, OlderCompanyReachesTheProgramVersionWithItsDataIntact)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    makeOldCompany(oCo, QStringLiteral("Vieja.db"), kV - 2);
    makeTemplate(oCo, goodRows());
    // A company journal the template does not have: Diarios is replaced whole.
    {
        vsql::Database oDb;
        ASSERT_TRUE(oDb.open(oCo.dataDir() + QStringLiteral("Vieja.db"), DbKey::value()));
        oDb.run(QStringLiteral("INSERT INTO Diarios (Codigo, Nombre) VALUES ('X', 'Propio')"));
    }
    TScopedRecordingPresenter oRec;
    TActualizador oAct(entorno(oCo));
    ASSERT_TRUE(oAct.ControlEmpresas());
    ASSERT_EQ(oAct.aEmpresas.size(), 1);  // Empresa.db is already at the program's version
    EXPECT_EQ(oAct.aEmpresas[0].cFichero, QStringLiteral("Vieja.db"));
    EXPECT_EQ(oAct.cEstado, QStringLiteral("Empresas actualizables. Puede continuar."));

    ASSERT_TRUE(oAct.ActualizaEmpresas()) << oAct.cError.toStdString();
    EXPECT_EQ(oAct.nEmpresas, 1);
    EXPECT_EQ(oAct.aEmpresas[0].nEstado, 2);
    EXPECT_EQ(oAct.cEstado, QStringLiteral("Proceso terminado con éxito."));
    EXPECT_TRUE(oRec->aShown.isEmpty());

    const QString cVieja = oCo.dataDir() + QStringLiteral("Vieja.db");
    EXPECT_EQ(scalarOf(cVieja, QStringLiteral("SELECT Version FROM Config")).toInt(), kV);
    EXPECT_EQ(scalarOf(cVieja, QStringLiteral("SELECT group_concat(n) FROM Nueva")).toString(), QStringLiteral("1"));
    EXPECT_EQ(scalarOf(cVieja, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Nueva_Ins'")).toInt(), 1);
    EXPECT_EQ(scalarOf(cVieja, QStringLiteral("SELECT count(*) FROM Diarios WHERE Codigo = 'X'")).toInt(), 0);
    EXPECT_EQ(scalarOf(cVieja, QStringLiteral("SELECT count(*) FROM Diarios")),
              scalarOf(oCo.masterPath(), QStringLiteral("SELECT count(*) FROM Diarios")));
    EXPECT_DOUBLE_EQ(scalarOf(cVieja, QStringLiteral("SELECT sum(Importe) FROM Apuntes")).toDouble(), 2469.12);
    EXPECT_DOUBLE_EQ(scalarOf(cVieja, QStringLiteral("SELECT sum(Debe) FROM Saldos")).toDouble(), 1234.56);

    // Backups of the company before its update and of the master; the
    // template took the master's place.
    const QString cBak = oCo.dataDir() + QStringLiteral("BAK_20261212/");
    EXPECT_EQ(scalarOf(cBak + QStringLiteral("Vieja.db"), QStringLiteral("SELECT Version FROM Config")).toInt(), kV - 2);
    EXPECT_TRUE(QFileInfo::exists(cBak + QStringLiteral("General.db")));
    EXPECT_FALSE(QFileInfo::exists(oCo.dataDir() + QStringLiteral("Defecto.db")));
    EXPECT_EQ(scalarOf(oCo.masterPath(), QStringLiteral("SELECT max(Version) FROM Actualizaciones")).toInt(), kV);
    EXPECT_TRUE(OSRV->oDSGeneral());  // reconnected
}

TEST(Actualiza, TemplateOfAnotherVersionStopsBeforeAnyCompanyIsTouched)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid());
    makeOldCompany(oCo, QStringLiteral("Vieja.db"), kV - 2);
    makeTemplate(oCo, {{kV - 1, QString(), QStringLiteral("CREATE TABLE Nueva (n INTEGER);")}});
    const QByteArray aAntes = bytesOf(oCo.dataDir() + QStringLiteral("Vieja.db"));
    const QByteArray aMaster = bytesOf(oCo.masterPath());

    TScopedRecordingPresenter oRec;
    TActualizador oAct(entorno(oCo));
    ASSERT_TRUE(oAct.ControlEmpresas());
    EXPECT_FALSE(oAct.ActualizaEmpresas());
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText,
              QStringLiteral("No coinciden la versión de BD de Tabulon con la de su actualizador. Imposible continuar."));
    EXPECT_EQ(bytesOf(oCo.dataDir() + QStringLiteral("Vieja.db")), aAntes);
    EXPECT_EQ(bytesOf(oCo.masterPath()), aMaster);
    EXPECT_FALSE(QFileInfo::exists(oCo.dataDir() + QStringLiteral("BAK_20261212")));
    // Nor may it replace the master when no company needs updating.
    EXPECT_FALSE(oAct.ActualizaGeneral());
    EXPECT_EQ(bytesOf(oCo.masterPath()), aMaster);
}

TEST(Actualiza, FailingStatementRollsTheCompanyBackAndKeepsTheTemplate)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid());
    makeOldCompany(oCo, QStringLiteral("Vieja.db"), kV - 2);
    QList<TActualizacion> aRows = goodRows();
    aRows[0].cSql += QStringLiteral("INSERT INTO NoExiste VALUES (1);");
    makeTemplate(oCo, aRows);
    TScopedRecordingPresenter oRec;
    TActualizador oAct(entorno(oCo));
    ASSERT_TRUE(oAct.ControlEmpresas());
    EXPECT_FALSE(oAct.ActualizaEmpresas());
    EXPECT_EQ(oAct.aEmpresas[0].nEstado, 3);
    EXPECT_TRUE(oAct.cError.startsWith(QStringLiteral("Error al intentar ejecutar la sentencia INSERT INTO NoExiste VALUES (1); en empresa ")))
        << oAct.cError.toStdString();
    EXPECT_TRUE(oAct.cError.contains(QStringLiteral("no such table")));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oAct.cEstado, QStringLiteral("Proceso terminado con errores."));
    const QString cVieja = oCo.dataDir() + QStringLiteral("Vieja.db");
    EXPECT_EQ(scalarOf(cVieja, QStringLiteral("SELECT Version FROM Config")).toInt(), kV - 2);
    EXPECT_EQ(scalarOf(cVieja, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Nueva'")).toInt(), 0);
    EXPECT_TRUE(QFileInfo::exists(oCo.dataDir() + QStringLiteral("Defecto.db")));
}

TEST(Actualiza, UnreadableCompanyIsReportedAndLeftAlone)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid());
    makeTemplate(oCo, goodRows());
    const QString cRota = oCo.dataDir() + QStringLiteral("Rota.db");
    {
        QFile f(cRota);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    TActualizador oAct(entorno(oCo));
    EXPECT_FALSE(oAct.ControlEmpresas());
    EXPECT_EQ(oAct.cEstado, QStringLiteral("Error al conectar con Rota.db. Imposible continuar."));
    QString cMsg;
    EXPECT_FALSE(oAct.PROCESA(goodRows(), TEmpresaAct{QStringLiteral("Rota.db"), QString(), 1}, cMsg));
    EXPECT_EQ(cMsg, QStringLiteral("Error al conectar con Rota.db"));
    EXPECT_EQ(bytesOf(cRota), QByteArray(8192, 'x'));
}

TEST(CheckActualiza, FirstInstallEqualVersionsAndTheWizard)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid());
    const QString cDef = oCo.dataDir() + QStringLiteral("Defecto.db");
    TScopedRecordingPresenter oRec;
    QString cMsg;

    // Only the master: nothing to do.
    EXPECT_TRUE(CHECKACTUALIZA(*OSRV, cMsg));

    // Same versions: the template simply replaces the master.
    makeTemplate(oCo, {{kV, QString(), QString()}});
    {
        vsql::Database oDb;
        ASSERT_TRUE(oDb.open(oCo.masterPath(), DbKey::value()));
        oDb.run(QStringLiteral("DELETE FROM Actualizaciones"));
        oDb.run(QStringLiteral("INSERT INTO Actualizaciones (Version) VALUES (?)"), {kV});
    }
    EXPECT_TRUE(CHECKACTUALIZA(*OSRV, cMsg));
    EXPECT_FALSE(QFileInfo::exists(cDef));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Las versiones de las bases de datos no han cambiado. No hace falta "
                                                    "ninguna actualización de las mismas."));

    // A newer template goes to the wizard; without one the check fails.
    {
        vsql::Database oDb;
        ASSERT_TRUE(oDb.open(oCo.masterPath(), DbKey::value()));
        oDb.run(QStringLiteral("UPDATE Actualizaciones SET Version = ?"), {kV - 1});
    }
    makeTemplate(oCo, {{kV, QString(), QString()}});
    EXPECT_FALSE(CHECKACTUALIZA(*OSRV, cMsg));
    EXPECT_EQ(cMsg, QStringLiteral("Proceso interrumpido por el usuario"));
    int nLlamadas = 0;
    AsistenteActualiza() = [&](TContaServicios&, QString& c) {
        ++nLlamadas;
        c = QStringLiteral("fallo del asistente");
        return false;
    };
    EXPECT_FALSE(CHECKACTUALIZA(*OSRV, cMsg));
    EXPECT_EQ(nLlamadas, 1);
    EXPECT_EQ(cMsg, QStringLiteral("fallo del asistente"));
    AsistenteActualiza() = nullptr;

    // An unreadable template never replaces the master.
    const QByteArray aMaster = bytesOf(oCo.masterPath());
    {
        QFile f(cDef);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'z'));
    }
    EXPECT_FALSE(CHECKACTUALIZA(*OSRV, cMsg));
    EXPECT_EQ(bytesOf(oCo.masterPath()), aMaster);

    // First installation: only the template.
    QFile::remove(cDef);
    ASSERT_TRUE(QFile::copy(oCo.masterPath(), cDef));
    OSRV->DesConectar();
    ASSERT_TRUE(QFile::remove(oCo.masterPath()));
    EXPECT_TRUE(CHECKACTUALIZA(*OSRV, cMsg));
    EXPECT_EQ(bytesOf(oCo.masterPath()), aMaster);
    EXPECT_FALSE(QFileInfo::exists(cDef));
    EXPECT_TRUE(OSRV->oDSGeneral());

    // No master at all.
    OSRV->DesConectar();
    ASSERT_TRUE(QFile::remove(oCo.masterPath()));
    EXPECT_FALSE(CHECKACTUALIZA(*OSRV, cMsg));
    EXPECT_EQ(cMsg, QStringLiteral("No se encontró \\Data\\General.db. Imposible continuar."));
}

TEST(MicrosoftStoreInit, FirstRunPreparesTheDataRootOnce)
{
    QTemporaryDir oProg, oRoot, oViejo;
    QDir p(oProg.path());
    p.mkpath(QStringLiteral("Data"));
    p.mkpath(QStringLiteral("Procesos/Bancos/Reglas"));
    auto escribe = [](const QString& cPath, const QByteArray& a) {
        QFile f(cPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(a);
    };
    escribe(p.filePath(QStringLiteral("Data/Defecto.db")), "plantilla");
    escribe(p.filePath(QStringLiteral("Data/Empresa de Prueba.db")), "muestra");
    escribe(p.filePath(QStringLiteral("Procesos/Bancos/Reglas/n43.prg")), "regla");
    escribe(QDir(oViejo.path()).filePath(QStringLiteral("Antigua.db")), "antigua");
    const QString cRoot = oRoot.path() + QStringLiteral("/Tabulon");
    QString cMsg;
    ASSERT_TRUE(MICROSOFTSTOREINIT(oProg.path(), cRoot, {oViejo.path()}, cMsg)) << cMsg.toStdString();
    EXPECT_EQ(bytesOf(cRoot + QStringLiteral("/Data/General.db")), QByteArray("plantilla"));
    EXPECT_EQ(bytesOf(cRoot + QStringLiteral("/Data/Empresa de Prueba.db")), QByteArray("muestra"));
    EXPECT_EQ(bytesOf(cRoot + QStringLiteral("/Data/Antigua.db")), QByteArray("antigua"));
    EXPECT_EQ(bytesOf(cRoot + QStringLiteral("/Procesos/Bancos/Reglas/n43.prg")), QByteArray("regla"));

    // A newer template later: the master is replaced, the sample company the
    // user worked on is not.
    escribe(cRoot + QStringLiteral("/Data/Empresa de Prueba.db"), "trabajada");
    QFile oGen(cRoot + QStringLiteral("/Data/General.db"));
    ASSERT_TRUE(oGen.open(QIODevice::ReadWrite));
    oGen.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
    oGen.close();
    ASSERT_TRUE(MICROSOFTSTOREINIT(oProg.path(), cRoot, {}, cMsg));
    EXPECT_EQ(bytesOf(cRoot + QStringLiteral("/Data/Empresa de Prueba.db")), QByteArray("trabajada"));

    // Without a template nothing can be installed.
    QTemporaryDir oVacio, oOtraRaiz;
    EXPECT_FALSE(MICROSOFTSTOREINIT(oVacio.path(), oOtraRaiz.path(), {}, cMsg));
    EXPECT_EQ(cMsg, QStringLiteral("No se pudo copiar el achivo General.db en el directorio de datos"));
}

TEST(CheckActualiza, ShippedTemplateCarriesTheProgramVersion)
{
    QTemporaryDir oTmp;
    const QString cPath = oTmp.filePath(QStringLiteral("Defecto.db"));
    QString cErr;
    ASSERT_TRUE(TemplateDb::create(cPath, DbKey::value(), &cErr)) << cErr.toStdString();
    int nVersion = 0;
    ASSERT_TRUE(VersionActualizaciones(cPath, DbKey::value(), nVersion, &cErr)) << cErr.toStdString();
    EXPECT_EQ(nVersion, TemplateDb::DbVersion);
}

// The shipped update rows, applied to a company left at the version before
// the widened indexes: its ledger and balances then read only the indexes.
TEST(Actualiza, ShippedStepsWidenTheLedgerAndBalanceIndexes)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid());
    makeOldCompany(oCo, QStringLiteral("Vieja.db"), 23);
    const QString cVieja = oCo.dataDir() + QStringLiteral("Vieja.db");
    {
        vsql::Database oDb;
        ASSERT_TRUE(oDb.open(cVieja, DbKey::value()));
        oDb.execScript(QStringLiteral("DROP INDEX IX_Apuntes_CuentaFecha; CREATE INDEX IX_Apuntes_CuentaFecha ON Apuntes (Cuenta, Fecha);"
                                      "DROP INDEX IX_Saldos_Periodo; CREATE INDEX IX_Saldos_Periodo ON Saldos (Periodo, Mes);"
                                      "DROP TABLE ContaPlusImportados;"));
        // The structure of a company of version 23, and of no other.
        QString cDetalle;
        EXPECT_TRUE(TemplateDb::EsEsquemaDeEmpresa(oDb, 23, &cDetalle)) << cDetalle.toStdString();
        EXPECT_FALSE(TemplateDb::EsEsquemaDeEmpresa(oDb, 24));
        EXPECT_FALSE(TemplateDb::EsEsquemaDeEmpresa(oDb, kV));
    }
    ASSERT_NO_FATAL_FAILURE(updateWithShippedSteps(oCo));

    vsql::Database oDb;
    ASSERT_TRUE(oDb.open(cVieja, DbKey::value()));
    EXPECT_EQ(oDb.scalar(QStringLiteral("SELECT Version FROM Config")).toInt(), kV);
    // Brought up by the shipped steps, it is the program's own structure.
    QString cDetalle;
    EXPECT_TRUE(TemplateDb::EsEsquemaDeEmpresa(oDb, kV, &cDetalle)) << cDetalle.toStdString();
    auto plan = [&](const QString& cSql) {
        QString c;
        const vsql::Dataset ds = oDb.query(QStringLiteral("EXPLAIN QUERY PLAN ") + cSql);
        for (int i = 0; i < ds.rowCount(); ++i)
            c += ds.value(i, 3).toString() + QLatin1Char('\n');
        return c;
    };
    const QString cLedger = plan(QStringLiteral(
        "SELECT Fecha, Diario, Asiento, Concepto, Tipo, Importe, Punteo, FecVencim, FecPago, Id, COLOR, Etiquetas, Iva, Nota "
        "FROM Apuntes WHERE Cuenta = '5720000001' AND Fecha >= '2024-01-01' AND Fecha <= '2024-12-31' ORDER BY Fecha, Asiento, Id"));
    EXPECT_TRUE(cLedger.contains(QStringLiteral("COVERING INDEX IX_Apuntes_CuentaFecha"))) << cLedger.toStdString();
    EXPECT_FALSE(cLedger.contains(QStringLiteral("TEMP B-TREE"))) << cLedger.toStdString();
    const QString cBalance = plan(QStringLiteral(
        "SELECT Cuenta, Sum( Debe ), Sum( Haber ) FROM Saldos WHERE Periodo = 2024 AND Mes <= 12 GROUP BY Cuenta"));
    EXPECT_TRUE(cBalance.contains(QStringLiteral("COVERING INDEX IX_Saldos_Periodo"))) << cBalance.toStdString();
    EXPECT_FALSE(cBalance.contains(QStringLiteral("TEMP B-TREE"))) << cBalance.toStdString();
    // The lines and their balances came through untouched.
    EXPECT_DOUBLE_EQ(oDb.scalar(QStringLiteral("SELECT sum(Debe) FROM Saldos")).toDouble(), 1234.56);
}

// A company of version 24 made before the shipped return models, with an old
// row of one of them and a model of its own, gets the template's models;
// its own model stays.
TEST(Actualiza, ShippedStepBringsTheReturnModelsToOlderCompanies)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid());
    makeOldCompany(oCo, QStringLiteral("Vieja.db"), 24);
    const QString cVieja = oCo.dataDir() + QStringLiteral("Vieja.db");
    {
        vsql::Database oDb;
        ASSERT_TRUE(oDb.open(cVieja, DbKey::value()));
        oDb.execScript(QStringLiteral(
            "DELETE FROM ModelosCampos WHERE Modelo <> '111'; DELETE FROM Modelos WHERE Modelo <> '111';"
            "UPDATE ModelosCampos SET Nombre = 'Antigua', Calculo = '' WHERE Modelo = '111';"
            "UPDATE Modelos SET Version = round( CAST( Version AS REAL ) ) WHERE Modelo = '111';"
            "UPDATE ModelosCampos SET Version = round( CAST( Version AS REAL ) ) WHERE Modelo = '111';"
            "INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos) VALUES ('303', '1999.00', 'Mío', 1);"
            "INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre) VALUES ('303', '1999.00', 1, 1, '1', 'Propia');"));
    }
    ASSERT_NO_FATAL_FAILURE(updateWithShippedSteps(oCo));

    vsql::Database oDb;
    ASSERT_TRUE(oDb.open(cVieja, DbKey::value()));
    EXPECT_EQ(oDb.scalar(QStringLiteral("SELECT Version FROM Config")).toInt(), kV);
    vsql::Database oMaestro;
    ASSERT_TRUE(oMaestro.open(oCo.masterPath(), DbKey::value()));
    const QString cResumen = QStringLiteral(
        "SELECT group_concat( m || '|' || n || '|' || c || '|' || l, ';' ) FROM (SELECT Modelo AS m, Version AS n, count(*) AS c,"
        " sum( length( Calculo ) ) AS l FROM ModelosCampos WHERE Version <> '1999.00' GROUP BY Modelo, Version ORDER BY Modelo, Version)");
    const QString cMaestro = oMaestro.scalar(cResumen).toString();
    EXPECT_FALSE(cMaestro.isEmpty());
    EXPECT_TRUE(cMaestro.contains(QStringLiteral("303|"))) << cMaestro.toStdString();
    EXPECT_EQ(oDb.scalar(cResumen).toString(), cMaestro);
    EXPECT_EQ(oDb.scalar(QStringLiteral("SELECT count(*) FROM ModelosCampos WHERE Nombre = 'Antigua'")).toInt(), 0);
    EXPECT_EQ(oDb.scalar(QStringLiteral("SELECT count(*) FROM Modelos")).toInt(),
              oMaestro.scalar(QStringLiteral("SELECT count(*) FROM Modelos")).toInt() + 1);
    EXPECT_EQ(oDb.scalar(QStringLiteral("SELECT Nombre FROM ModelosCampos WHERE Modelo = '303' AND Version = '1999.00'")).toString(),
              QStringLiteral("Propia"));
}

// A company of version 25 with the 390 shipped before it followed its design,
// without the later 303 versions, with a 303 of its own changed by hand and
// without the CR LF that ends the 111's file: the step brings the new 390,
// the missing 303 versions and the CR LF, and keeps the company's change.
// A 390 the company had changed is its own and stays.
TEST(Actualiza, ShippedStepBringsTheDesignedModelsAndKeepsTheCompanysOwn)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid());
    QFile f(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/aeat/modelo390_sin_diseno.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString c390 = QString::fromUtf8(f.readAll());
    for (const QString& cFile : {QStringLiteral("Vieja.db"), QStringLiteral("Cambiada.db")}) {
        makeOldCompany(oCo, cFile, 25);
        vsql::Database oDb;
        ASSERT_TRUE(oDb.open(oCo.dataDir() + cFile, DbKey::value()));
        oDb.execScript(QStringLiteral("DELETE FROM ModelosCampos WHERE Modelo = '390' OR Version IN ('2023.00', '2024.40') OR ImpOffset = 347;"
                                      "DELETE FROM Modelos WHERE Modelo = '390' OR Version IN ('2023.00', '2024.40');"
                                      "UPDATE ModelosCampos SET Nombre = 'Mía' WHERE Modelo = '303' AND Version = '2022.00' AND Casilla = '27';")
                       + c390);
    }
    {
        vsql::Database oDb;
        ASSERT_TRUE(oDb.open(oCo.dataDir() + QStringLiteral("Cambiada.db"), DbKey::value()));
        oDb.run(QStringLiteral("UPDATE ModelosCampos SET ImpOffset = ImpOffset + 1 WHERE Modelo = '390' AND Orden = 38"));
    }
    ASSERT_NO_FATAL_FAILURE(updateWithShippedSteps(oCo));

    vsql::Database oMaestro;
    ASSERT_TRUE(oMaestro.open(oCo.masterPath(), DbKey::value()));
    const QString cResumen = QStringLiteral(
        "SELECT group_concat( m || '|' || n || '|' || c || '|' || l, ';' ) FROM (SELECT Modelo AS m, Version AS n, count(*) AS c,"
        " sum( ImpOffset * 7 + ImpLong ) AS l FROM ModelosCampos WHERE Modelo IN ('%1') GROUP BY Modelo, Version ORDER BY Modelo, Version)");
    const QString c27 = QStringLiteral("SELECT Nombre FROM ModelosCampos WHERE Modelo = '303' AND Version = '2022.00' AND Casilla = '27'");
    vsql::Database oVieja, oCambiada;
    ASSERT_TRUE(oVieja.open(oCo.dataDir() + QStringLiteral("Vieja.db"), DbKey::value()));
    ASSERT_TRUE(oCambiada.open(oCo.dataDir() + QStringLiteral("Cambiada.db"), DbKey::value()));
    EXPECT_EQ(oVieja.scalar(QStringLiteral("SELECT Version FROM Config")).toInt(), kV);
    EXPECT_EQ(oVieja.scalar(cResumen.arg(QStringLiteral("390', '111', '115"))).toString(),
              oMaestro.scalar(cResumen.arg(QStringLiteral("390', '111', '115"))).toString());
    EXPECT_EQ(oVieja.scalar(QStringLiteral("SELECT Exportable FROM Modelos WHERE Modelo = '390'")).toInt(), 1);
    EXPECT_EQ(oVieja.scalar(QStringLiteral("SELECT group_concat(Version) FROM (SELECT Version FROM Modelos WHERE Modelo = '303' ORDER BY Version)")).toString(),
              QStringLiteral("2022.00,2023.00,2024.40"));
    EXPECT_EQ(oVieja.scalar(c27).toString(), QStringLiteral("Mía"));
    EXPECT_EQ(oCambiada.scalar(QStringLiteral("SELECT count(*) FROM ModelosCampos WHERE Modelo = '390'")).toInt(), 38);
    EXPECT_EQ(oCambiada.scalar(QStringLiteral("SELECT Exportable FROM Modelos WHERE Modelo = '390'")).toInt(), 0);
    EXPECT_EQ(oCambiada.scalar(QStringLiteral("SELECT count(*) FROM Modelos WHERE Modelo = '303'")).toInt(), 3);
}

// A company of version 25 with the balance layout as the program shipped it
// then (a note of its own on one row) takes the corrected layout and keeps
// the note; another whose layout the user changed keeps it whole.
TEST(Actualiza, ShippedStepReplacesOnlyTheProgramsOwnBalanceLayouts)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid());
    QFile f(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/balance_pyme_anterior.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString cAnterior = QString::fromUtf8(f.readAll());
    const QString cPropia = oCo.dataDir() + QStringLiteral("Propia.db"), cDelUsuario = oCo.dataDir() + QStringLiteral("Usuario.db");
    makeOldCompany(oCo, QStringLiteral("Propia.db"), 25);
    makeOldCompany(oCo, QStringLiteral("Usuario.db"), 25);
    const QString cFilas = QStringLiteral("SELECT group_concat( f, '|' ) FROM (SELECT CAST( Codigo AS INTEGER ) || ';' || Id || ';' || "
                                          "Calculo || ';' || Cuentas || ';' || RtdoEjer || ';' || Nota AS f FROM BalancePyme ORDER BY 1)");
    QString cUsuarioAntes;
    for (const QString& c : {cPropia, cDelUsuario}) {
        vsql::Database oDb;
        ASSERT_TRUE(oDb.open(c, DbKey::value()));
        oDb.run(QStringLiteral("DELETE FROM BalancePyme"));
        oDb.execScript(cAnterior);
        oDb.run(QStringLiteral("UPDATE BalancePyme SET Nota = '7' WHERE Id = 'A.A.I'"));
        if (c == cDelUsuario) {
            oDb.run(QStringLiteral("UPDATE BalancePyme SET Cuentas = '20, (280)' WHERE Id = 'A.A.I'"));
            cUsuarioAntes = oDb.scalar(cFilas).toString();
        }
    }
    ASSERT_NO_FATAL_FAILURE(updateWithShippedSteps(oCo));

    vsql::Database oMaestro;
    ASSERT_TRUE(oMaestro.open(oCo.masterPath(), DbKey::value()));
    oMaestro.run(QStringLiteral("UPDATE BalancePyme SET Nota = '7' WHERE Id = 'A.A.I'"));
    const QString cNueva = oMaestro.scalar(cFilas).toString();
    EXPECT_TRUE(cNueva.contains(QStringLiteral("P.A-3"))) << cNueva.toStdString();
    vsql::Database oDb;
    ASSERT_TRUE(oDb.open(cPropia, DbKey::value()));
    EXPECT_EQ(oDb.scalar(cFilas).toString(), cNueva);
    vsql::Database oUsu;
    ASSERT_TRUE(oUsu.open(cDelUsuario, DbKey::value()));
    EXPECT_EQ(oUsu.scalar(cFilas).toString(), cUsuarioAntes);
    EXPECT_EQ(oUsu.scalar(QStringLiteral("SELECT Version FROM Config")).toInt(), kV);
}

// A company of version 28 has the 303 without page 04 and the 390's "Índice
// cuota" as whole numbers, as shipped then: the step adds page 04 to every
// 303 version still as shipped and gives the five indexes their decimals. A
// 303 version the user changed, and an index the user renamed, stay as they
// are.
TEST(Actualiza, ShippedStepAddsPage04AndTheIndexDecimalsToShippedModelsOnly)
{
    TTestCompany oCo(TTestCompany::TOptions{.lOpen = false});
    ASSERT_TRUE(oCo.isValid());
    makeOldCompany(oCo, QStringLiteral("Vieja.db"), 28);
    const QString cVieja = oCo.dataDir() + QStringLiteral("Vieja.db");
    {
        vsql::Database oDb;
        ASSERT_TRUE(oDb.open(cVieja, DbKey::value()));
        oDb.execScript(QStringLiteral(
            "DELETE FROM ModelosCampos WHERE Modelo = '303' AND Pagina = 4;"
            "UPDATE ModelosCampos SET Tipo = 2 WHERE Modelo = '390' AND Tipo = 7;"
            "UPDATE ModelosCampos SET Nombre = 'Mío' WHERE Modelo = '303' AND Version = '2023.00' AND Pagina = 1 AND Orden = 5;"
            "UPDATE ModelosCampos SET Nombre = 'Índice mío' WHERE Modelo = '390' AND Pagina = 5 AND ImpOffset = 976;"));
        ASSERT_EQ(oDb.scalar(QStringLiteral("SELECT count(*) FROM ModelosCampos WHERE Modelo = '390' AND Tipo = 2 AND ImpLong = 6")).toInt(), 5);
    }
    ASSERT_NO_FATAL_FAILURE(updateWithShippedSteps(oCo));

    vsql::Database oMaestro;
    ASSERT_TRUE(oMaestro.open(oCo.masterPath(), DbKey::value()));
    vsql::Database oDb;
    ASSERT_TRUE(oDb.open(cVieja, DbKey::value()));
    EXPECT_EQ(oDb.scalar(QStringLiteral("SELECT Version FROM Config")).toInt(), kV);
    const QString cPagina04 = QStringLiteral(
        "SELECT group_concat( f, '|' ) FROM (SELECT Orden || ';' || Casilla || ';' || Nombre || ';' || Tipo || ';' || ImpOffset || ';' ||"
        " ImpLong || ';' || Editable || ';' || Visible || ';' || ValorFijo || ';' || Calculo AS f FROM ModelosCampos"
        " WHERE Modelo = '303' AND Version = '%1' AND Pagina = 4 ORDER BY Orden)");
    for (const char* cVersion : {"2022.00", "2024.40"}) {
        const QString cMaestro = oMaestro.scalar(cPagina04.arg(QLatin1String(cVersion))).toString();
        EXPECT_TRUE(cMaestro.contains(QStringLiteral("</T30304000>"))) << cVersion;
        EXPECT_EQ(oDb.scalar(cPagina04.arg(QLatin1String(cVersion))).toString(), cMaestro) << cVersion;
    }
    EXPECT_EQ(oDb.scalar(QStringLiteral("SELECT count(*) FROM ModelosCampos WHERE Modelo = '303' AND Version = '2023.00' AND Pagina = 4")).toInt(), 0);
    EXPECT_EQ(oDb.scalar(QStringLiteral("SELECT group_concat( ImpOffset || ':' || Tipo, ' ' ) FROM (SELECT ImpOffset, Tipo FROM ModelosCampos"
                                        " WHERE Modelo = '390' AND ImpLong = 6 AND Pagina = 5 ORDER BY ImpOffset)"))
                  .toString(),
              QStringLiteral("672:7 748:7 824:7 900:7 976:2"));
}
