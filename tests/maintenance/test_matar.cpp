// A backup or a restore killed at any moment (SIGKILL, as a power cut or a
// crash would stop it): the company still opens with the key, passes the
// integrity check and holds either its old or its new books, never a mix;
// the backup in the folder is whole too.
#include "maintenance/core/TCopiasSeg.h"
#include "services/TContaServicios.h"
#include "services/TSqliteContaServicios.h"
#include "platform/sql/SqlDatabase.h"
#include "tests/maintenance/LibrosPrueba.h"
#include "tests/support/TTestCompany.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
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
    std::printf("listo\n");
    std::fflush(stdout);
    for (;;) {
        // The quiet presenter answers yes to the question of the restore.
        if (aModo == "salvar")
            o.SalvarLocal(cCarpeta);
        else
            o.RestaurarLocal(cCarpeta);
        std::printf("hecho\n");
        std::fflush(stdout);
    }
}

TEST(Matar, CopiaYRestauracionMatadasDejanLaEmpresaEntera)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& db = oCo.db();
    LibrosPrueba::Llena(db);
    // A company of some MB, so the kills fall inside the copies.
    db.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                          "INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) "
                          "SELECT 100 + i / 2, '1', '2024-05-10', CASE i % 2 WHEN 0 THEN '5720000001' ELSE '7000000001' END, "
                          "'Línea de relleno para un fichero de varios megas', CASE i % 2 WHEN 0 THEN 'D' ELSE 'H' END, 12.34 FROM n"));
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
            QProcess oHijo;
            QProcessEnvironment oEnv = QProcessEnvironment::systemEnvironment();
            oEnv.insert(QStringLiteral("TABULON_MATAR_MODO"), QString::fromLatin1(cModo));
            oEnv.insert(QStringLiteral("TABULON_MATAR_RAIZ"), oCo.root());
            oEnv.insert(QStringLiteral("TABULON_MATAR_CARPETA"), oCarpeta.path());
            oEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            oHijo.setProcessEnvironment(oEnv);
            oHijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=MatarHijo.Trabaja")});
            ASSERT_TRUE(oHijo.waitForStarted(30000));
            QDeadlineTimer oLimite(120000);
            QByteArray aSalida;
            const QByteArray aEspera = nEspera ? QByteArrayLiteral("listo") : QByteArrayLiteral("hecho");
            while (!aSalida.contains(aEspera) && !oLimite.hasExpired() && oHijo.state() == QProcess::Running)
                if (oHijo.waitForReadyRead(1000))
                    aSalida += oHijo.readAllStandardOutput();
            ASSERT_TRUE(aSalida.contains(aEspera)) << aSalida.toStdString();
            // The kill falls at a different point of the work each time.
            QThread::msleep(static_cast<unsigned long>(nEspera));
            ::kill(static_cast<pid_t>(oHijo.processId()), SIGKILL);
            oHijo.waitForFinished(30000);

            const QString cEmpresa = estado(oCo.companyPath());
            EXPECT_TRUE(cEmpresa == cViejos || cEmpresa == cNuevos) << cEmpresa.left(300).toStdString();
            const QString cEnCopia = estado(cCopia);
            EXPECT_TRUE(cEnCopia == cViejos || cEnCopia == cNuevos) << cEnCopia.left(300).toStdString();
            // After a whole one the kills fell inside real work.
            if (nEspera == 0)
                EXPECT_EQ(lRestaura ? cEmpresa : cEnCopia, lRestaura ? cViejos : cNuevos);
        }
    }
}
