// A backup or a restore killed at any moment (SIGKILL, as a power cut or a
// crash would stop it): the company still opens with the key, passes the
// integrity check and holds either its old or its new books, never a mix;
// the backup in the folder, or on the FTP server, is whole too.
#include "maintenance/core/TCopiasSeg.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TSqliteContaServicios.h"
#include "platform/sql/SqlDatabase.h"
#include "tests/maintenance/LibrosPrueba.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/TTestCompany.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

// What a file holds: its books, or why it is not a whole company. It is
// opened as the program opens it, which finishes the rollback of a write
// the kill interrupted.
QString estado(const QString& cFichero)
{
    QString cMotivo;
    std::unique_ptr<TMyDataSource> o = OSRV->NuevoDataSource(cFichero, &cMotivo);
    if (!o)
        return QStringLiteral("<dañado> ") + cMotivo;
    const QString cIntegridad = o->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (cIntegridad != QLatin1String("ok"))
        return QStringLiteral("<dañado> ") + cIntegridad;
    return LibrosPrueba::Volcado(*o);
}

// Starts the child in cModo over the data root cRaiz, waits until it says
// aSenal, lets it work nEspera ms more and kills it. False when the child
// never said it.
::testing::AssertionResult mataHijo(const QString& cModo, const QString& cRaiz, const QString& cCarpeta,
                                    const QByteArray& aSenal, int nEspera)
{
    QProcess oHijo;
    QProcessEnvironment oEnv = QProcessEnvironment::systemEnvironment();
    oEnv.insert(QStringLiteral("TABULON_MATAR_MODO"), cModo);
    oEnv.insert(QStringLiteral("TABULON_MATAR_RAIZ"), cRaiz);
    oEnv.insert(QStringLiteral("TABULON_MATAR_CARPETA"), cCarpeta);
    oEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    oHijo.setProcessEnvironment(oEnv);
    oHijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=MatarHijo.Trabaja")});
    if (!oHijo.waitForStarted(30000))
        return ::testing::AssertionFailure() << "el hijo no arranca";
    QDeadlineTimer oLimite(120000);
    QByteArray aSalida;
    while (!aSalida.contains(aSenal) && !oLimite.hasExpired() && oHijo.state() == QProcess::Running)
        if (oHijo.waitForReadyRead(1000))
            aSalida += oHijo.readAllStandardOutput();
    if (!aSalida.contains(aSenal)) {
        oHijo.kill();
        oHijo.waitForFinished(30000);
        return ::testing::AssertionFailure() << aSalida.toStdString() << oHijo.readAllStandardError().toStdString();
    }
    // The kill falls at a different point of the work each time.
    QThread::msleep(static_cast<unsigned long>(nEspera));
    ::kill(static_cast<pid_t>(oHijo.processId()), SIGKILL);
    oHijo.waitForFinished(30000);
    return ::testing::AssertionSuccess();
}

// The books of the test: LibrosPrueba's and some MB of lines, so the kills
// fall inside the copies.
void llenaVariosMegas(TMyDataSource& db)
{
    LibrosPrueba::Llena(db);
    db.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                          "INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) "
                          "SELECT 100 + i / 2, '1', '2024-05-10', CASE i % 2 WHEN 0 THEN '5720000001' ELSE '7000000001' END, "
                          "'Línea de relleno para un fichero de varios megas', CASE i % 2 WHEN 0 THEN 'D' ELSE 'H' END, 12.34 FROM n"));
}

}  // namespace

// The child: repeats a backup or a restore until it is killed.
TEST(MatarHijo, Trabaja)
{
    const QByteArray aModo = qgetenv("TABULON_MATAR_MODO");
    if (aModo.isEmpty())
        GTEST_SKIP() << "sólo como proceso hijo de Matar.*";
    const QString cRaiz = QString::fromLocal8Bit(qgetenv("TABULON_MATAR_RAIZ"));
    const QString cCarpeta = QString::fromLocal8Bit(qgetenv("TABULON_MATAR_CARPETA"));
    OSRV = new TSqliteContaServicios(QStringList{QStringLiteral("tabulon"), QStringLiteral("/D"), cRaiz});
    ASSERT_TRUE(OSRV->Conectar());
    ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Empresa.db"), false));
    TCopiasSeg o(*OSRV);
    // Half of a transfer is told, so the parent can kill it right there.
    o.OnProgreso = [](qint64 n, qint64 nMax) {
        if (nMax > 1 && n == nMax / 2) {
            std::printf("mitad\n");
            std::fflush(stdout);
        }
    };
    std::printf("listo\n");
    std::fflush(stdout);
    for (;;) {
        // The quiet presenter answers yes to the question of the restore.
        if (aModo == "salvar")
            o.SalvarLocal(cCarpeta);
        else if (aModo == "restaurar")
            o.RestaurarLocal(cCarpeta);
        else if (aModo == "salvarftp")
            o.SalvarFTP(QString());
        else
            o.RestaurarFTP(QString());
        std::printf("hecho\n");
        std::fflush(stdout);
    }
}

TEST(Matar, CopiaYRestauracionMatadasDejanLaEmpresaEntera)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    llenaVariosMegas(oCo.db());
    QTemporaryDir oCarpeta;
    TCopiasSeg o(*OSRV);
    ASSERT_TRUE(o.SalvarLocal(oCarpeta.path()));
    const QString cCopia = oCarpeta.path() + QStringLiteral("/Empresa.db");
    QTemporaryDir oAparte;
    const QString cCopiaVieja = oAparte.path() + QStringLiteral("/Empresa.db");
    ASSERT_TRUE(QFile::copy(cCopia, cCopiaVieja));
    const QString cViejos = LibrosPrueba::Volcado(*OSRV->GetDSEmpresa());
    OSRV->GetDSEmpresa()->run(QStringLiteral("DELETE FROM Apuntes WHERE Asiento = 2"));
    const QString cNuevos = LibrosPrueba::Volcado(*OSRV->GetDSEmpresa());
    OSRV->CerrarEmpresa(false);

    for (const char* cModo : {"salvar", "restaurar"}) {
        const bool lRestaura = QByteArray(cModo) == "restaurar";
        // 0: killed only once it has done a whole one, however busy the machine is.
        for (int nEspera : {5, 40, 120, 300, 0}) {
            SCOPED_TRACE(std::string(cModo) + " " + std::to_string(nEspera) + " ms");
            // A restore brings back the old books from the old backup.
            if (lRestaura) {
                QFile::remove(cCopia);
                ASSERT_TRUE(QFile::copy(cCopiaVieja, cCopia));
            }
            ASSERT_TRUE(mataHijo(QString::fromLatin1(cModo), oCo.root(), oCarpeta.path(),
                                 nEspera ? QByteArrayLiteral("listo") : QByteArrayLiteral("hecho"), nEspera));

            const QString cEmpresa = estado(oCo.companyPath());
            EXPECT_TRUE(cEmpresa == cViejos || cEmpresa == cNuevos) << cEmpresa.left(300).toStdString();
            const QString cEnCopia = estado(cCopia);
            EXPECT_TRUE(cEnCopia == cViejos || cEnCopia == cNuevos) << cEnCopia.left(300).toStdString();
            // After a whole one the kills fell inside real work.
            if (nEspera == 0)
                EXPECT_EQ(lRestaura ? cEmpresa : cEnCopia, lRestaura ? cViejos : cNuevos);
        }
    }
    // What the killed runs left behind (the consistent copy, the parts
    // being written, the file being restored) goes with the next run of
    // each action.
    TScopedRecordingPresenter oMsg;
    ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Empresa.db"), false));
    TCopiasSeg oOtra(*OSRV);
    EXPECT_TRUE(oOtra.SalvarLocal(oCarpeta.path()));
    EXPECT_TRUE(oOtra.RestaurarLocal(oCarpeta.path()));
    const QStringList aRestos = {QStringLiteral("*.copia"), QStringLiteral("*.parcial"), QStringLiteral("*.res"),
                                 QStringLiteral("*.tmp")};
    EXPECT_EQ(QDir(oCo.dataDir()).entryList(aRestos, QDir::Files), QStringList());
    EXPECT_EQ(QDir(oCarpeta.path()).entryList(aRestos, QDir::Files), QStringList());
}

// The same over a slow FTP server, killed half-way through the upload or the
// download and after whole ones: the local books and the previous backup on
// the server are intact.
TEST(Matar, CopiaYRestauracionPorFtpMatadasAMitadDejanLibrosYCopiaEnteros)
{
    if (!TServidorFtp::Disponible())
        GTEST_SKIP() << "python3-pyftpdlib no está instalado";
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    llenaVariosMegas(oCo.db());
    TServidorFtp oSrv;
    oSrv.nLimite = 2 * 1024 * 1024;  // a transfer of the company takes a few seconds
    ASSERT_TRUE(oSrv.Arranca()) << oSrv.cError.toStdString();
    ASSERT_TRUE(QDir().mkpath(oSrv.Raiz() + QStringLiteral("/copias")));
    const QList<QPair<QString, QString>> aFtp{{QStringLiteral("FTPServer"), oSrv.Servidor()},
                                              {QStringLiteral("FTPUser"), oSrv.cUsuario},
                                              {QStringLiteral("FTPPassword"), oSrv.cClave},
                                              {QStringLiteral("FTPFolder"), QStringLiteral("/copias")},
                                              {QStringLiteral("Nif"), QStringLiteral("B12345678")}};
    for (const auto& [cCampo, cValor] : aFtp)
        OSRV->oRSConfig()->setValue(cCampo, cValor);
    TCopiasSeg o(*OSRV);
    ASSERT_TRUE(o.SalvarFTP(QString()));
    const QString cRemota = oSrv.Raiz() + QStringLiteral("/copias/B12345678/Empresa.db");
    QTemporaryDir oAparte;
    const QString cCopiaVieja = oAparte.path() + QStringLiteral("/Empresa.db");
    ASSERT_TRUE(QFile::copy(cRemota, cCopiaVieja));
    const QString cViejos = LibrosPrueba::Volcado(*OSRV->GetDSEmpresa());
    OSRV->GetDSEmpresa()->run(QStringLiteral("DELETE FROM Apuntes WHERE Asiento = 2"));
    const QString cNuevos = LibrosPrueba::Volcado(*OSRV->GetDSEmpresa());
    OSRV->CerrarEmpresa(false);

    for (const char* cModo : {"salvarftp", "restaurarftp"}) {
        const bool lRestaura = QByteArray(cModo) == "restaurarftp";
        for (const char* cSenal : {"mitad", "hecho"}) {
            SCOPED_TRACE(std::string(cModo) + " " + cSenal);
            // The server holds the old backup before every round.
            QFile::remove(cRemota);
            ASSERT_TRUE(QFile::copy(cCopiaVieja, cRemota));
            ASSERT_TRUE(mataHijo(QString::fromLatin1(cModo), oCo.root(), QString(), QByteArray(cSenal), 0));

            const QString cEmpresa = estado(oCo.companyPath());
            const QString cEnServidor = estado(cRemota);
            if (QByteArray(cSenal) == "mitad") {
                // Killed in the middle of the transfer: nothing was replaced.
                EXPECT_EQ(cEmpresa, cNuevos) << cEmpresa.left(300).toStdString();
                EXPECT_EQ(cEnServidor, cViejos) << cEnServidor.left(300).toStdString();
            } else {
                EXPECT_EQ(cEmpresa, lRestaura ? cViejos : cNuevos) << cEmpresa.left(300).toStdString();
                EXPECT_TRUE(cEnServidor == cViejos || cEnServidor == cNuevos) << cEnServidor.left(300).toStdString();
                if (!lRestaura)
                    EXPECT_EQ(cEnServidor, cNuevos);
            }
        }
    }
}
