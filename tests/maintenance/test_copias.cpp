// Backups to a folder and to an FTP server, and their restore: round trips
// give the same books, a damaged backup changes nothing, a cancelled or
// failed backup leaves the previous one whole.
#include "tests/support/Espera.h"
#include "components/TVlmControls.h"
#include "maintenance/TFrmCopiasSeg.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QtTest/QTest>
#include "maintenance/core/TCopiasSeg.h"
#include "platform/net/TFtpCliente.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/ui/VlmMsg.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "tests/maintenance/LibrosPrueba.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/TTestCompany.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The file itself (not its bytes, which opening a company may touch):
// replacing it gives another inode.
ino_t nodo(const QString& c)
{
    struct stat o {};
    return ::stat(QFile::encodeName(c).constData(), &o) == 0 ? o.st_ino : 0;
}

QByteArray huella(const QString& c)
{
    QFile f(c);
    if (!f.open(QIODevice::ReadOnly))
        return "<no existe>";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList textos(const TRecordingMsgPresenter& o)
{
    QStringList a;
    for (const auto& m : o.aShown)
        a << m.cText;
    return a;
}

// The books of a company file, read through its own connection.
QString librosDe(const QString& cFichero)
{
    std::unique_ptr<TMyDataSource> o = OSRV->NuevoDataSource(cFichero);
    return o ? LibrosPrueba::Volcado(*o) : QStringLiteral("<no abre>");
}

class Copias : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        LibrosPrueba::Llena(oCo.db());
        cLibros = LibrosPrueba::Volcado(oCo.db());
        cEmpresa = oCo.companyPath();
        cCopia = oDestino.path() + QStringLiteral("/Empresa.db");
    }
    TTestCompany oCo;
    TScopedRecordingPresenter oRec;
    QTemporaryDir oDestino;
    QString cLibros, cEmpresa, cCopia;
};

}  // namespace

TEST_F(Copias, SalvarYRestaurarEnCarpetaDevuelveLosMismosLibros)
{
    TCopiasSeg o(*OSRV);
    QList<qint64> aPos;
    o.OnProgreso = [&](qint64 n, qint64 nMax) {
        EXPECT_LE(n, nMax);
        aPos << n;
    };
    ASSERT_TRUE(o.SalvarLocal(oDestino.path()));
    EXPECT_EQ(textos(*oRec).last(), QStringLiteral("Copia de seguridad realizada correctamente"));
    EXPECT_TRUE(OSRV->EstaConectado());
    EXPECT_EQ(OSRV->oRSConfig()->text(QStringLiteral("SegFolder")), oDestino.path());
    EXPECT_EQ(o.CompruebaCopia(cCopia), QString());
    EXPECT_EQ(librosDe(cCopia), cLibros);
    EXPECT_GT(aPos.size(), 2);
    EXPECT_EQ(aPos.last(), (QFileInfo(cCopia).size() + TCopiasSeg::nBloqueLocal - 1) / TCopiasSeg::nBloqueLocal);
    EXPECT_FALSE(QFile::exists(cCopia + QStringLiteral(".parcial")));

    oCo.db().run(QStringLiteral("DELETE FROM Apuntes WHERE Asiento = 2"));
    const QString cCambiados = LibrosPrueba::Volcado(oCo.db());
    ASSERT_NE(cCambiados, cLibros);
    oRec->answer(VLM_SI);
    ASSERT_TRUE(o.RestaurarLocal(oDestino.path())) << textos(*oRec).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(textos(*oRec).last(), QStringLiteral("Restauración de copia de seguridad realizada correctamente"));
    ASSERT_TRUE(OSRV->EstaConectado());
    EXPECT_EQ(LibrosPrueba::Volcado(*OSRV->GetDSEmpresa()), cLibros);
    // The replaced company is kept whole beside it.
    EXPECT_EQ(librosDe(oCo.dataDir() + QStringLiteral("Empresa.bak")), cCambiados);
    EXPECT_FALSE(QFile::exists(oCo.dataDir() + QStringLiteral("Empresa.res")));
}

TEST_F(Copias, UnaCopiaDanadaSeRechazaYNoCambiaNada)
{
    const struct {
        const char* cNombre;
        std::function<void(const QString&)> bHace;
    } aCasos[] = {
        {"otra clave", [](const QString& c) {
             QString e;
             ASSERT_TRUE(vsql::backupTo(*OSRV->GetDSEmpresa(), c, QStringLiteral("otra-clave"), &e)) << e.toStdString();
         }},
        {"no es una empresa", [](const QString& c) {
             QFile f(c);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(50000, 'x'));
         }},
        {"versión 22", [](const QString& c) {
             QString e;
             ASSERT_TRUE(vsql::backupTo(*OSRV->GetDSEmpresa(), c, OSRV->DbPassword(), &e)) << e.toStdString();
             vsql::Database d;
             ASSERT_TRUE(d.open(c, OSRV->DbPassword()));
             d.run(QStringLiteral("UPDATE Config SET Version = 22"));
         }},
        {"truncada", [](const QString& c) {
             QString e;
             ASSERT_TRUE(vsql::backupTo(*OSRV->GetDSEmpresa(), c, OSRV->DbPassword(), &e)) << e.toStdString();
             QFile f(c);
             ASSERT_TRUE(f.resize(f.size() / 2));
         }},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        QFile::remove(cCopia);
        c.bHace(cCopia);
        const ino_t nAntes = nodo(cEmpresa);
        oRec->aShown.clear();
        oRec->answer(VLM_SI);
        TCopiasSeg o(*OSRV);
        EXPECT_FALSE(o.RestaurarLocal(oDestino.path()));
        EXPECT_EQ(textos(*oRec).last(), TCopiasSeg::kNoValida());
        ASSERT_TRUE(OSRV->EstaConectado());
        EXPECT_EQ(LibrosPrueba::Volcado(*OSRV->GetDSEmpresa()), cLibros);
        EXPECT_EQ(nodo(cEmpresa), nAntes);
        EXPECT_FALSE(QFile::exists(oCo.dataDir() + QStringLiteral("Empresa.res")));
        EXPECT_FALSE(QFile::exists(oCo.dataDir() + QStringLiteral("Empresa.bak")));
    }
}

TEST_F(Copias, CarpetaYFicheroQueFaltan)
{
    TCopiasSeg o(*OSRV);
    EXPECT_FALSE(o.SalvarLocal(QStringLiteral("  ")));
    EXPECT_FALSE(o.SalvarLocal(oDestino.path() + QStringLiteral("/no-existe")));
    oRec->answer(VLM_SI);
    EXPECT_FALSE(o.RestaurarLocal(oDestino.path()));
    EXPECT_EQ(textos(*oRec), (QStringList{QStringLiteral("Debe indicar el nombre de la carpeta local"),
                                          QStringLiteral("Nombre de carpeta local inválida"),
                                          QStringLiteral("¿Está seguro de que desea restaurar la copia de seguridad?"),
                                          QStringLiteral("No se encontró el fichero a restaurar: ") + cCopia}));
    EXPECT_TRUE(OSRV->EstaConectado());
    // Answering no to the question does nothing at all.
    oRec->answer(VLM_NO);
    EXPECT_FALSE(o.RestaurarLocal(oDestino.path()));
    EXPECT_EQ(oRec->aShown.size(), 5);
}

TEST_F(Copias, CancelarUnaCopiaDejaLaAnteriorEntera)
{
    TCopiasSeg o(*OSRV);
    ASSERT_TRUE(o.SalvarLocal(oDestino.path()));
    const QByteArray aAnterior = huella(cCopia);
    oCo.db().run(QStringLiteral("DELETE FROM Apuntes WHERE Asiento = 2"));
    qint64 nUltimo = -1;
    o.OnProgreso = [&](qint64 n, qint64 nMax) {
        nUltimo = n;
        if (n == nMax / 2 && n > 0)
            o.lStop = true;
    };
    EXPECT_FALSE(o.SalvarLocal(oDestino.path()));
    EXPECT_EQ(textos(*oRec).last(), QStringLiteral("Proceso cancelado por el usuario"));
    EXPECT_EQ(nUltimo, 0);
    EXPECT_FALSE(o.lStop);
    EXPECT_EQ(huella(cCopia), aAnterior);
    EXPECT_FALSE(QFile::exists(cCopia + QStringLiteral(".parcial")));
    EXPECT_TRUE(OSRV->EstaConectado());
}

// ---------------------------------------------------------------- FTP

namespace {

class CopiasFtp : public Copias {
protected:
    void SetUp() override
    {
        Copias::SetUp();
        if (!TServidorFtp::Disponible())
            GTEST_SKIP() << "python3-pyftpdlib no está instalado";
        ASSERT_TRUE(oSrv.Arranca()) << oSrv.cError.toStdString();
        QDir().mkpath(oSrv.Raiz() + QStringLiteral("/copias"));
        Config(QStringLiteral("FTPServer"), oSrv.Servidor());
        Config(QStringLiteral("FTPUser"), oSrv.cUsuario);
        Config(QStringLiteral("FTPPassword"), oSrv.cClave);
        Config(QStringLiteral("FTPFolder"), QStringLiteral("/copias"));
        Config(QStringLiteral("Nif"), QStringLiteral("B12345678"));
    }
    void TearDown() override
    {
        if (oSrv.nPuerto == 0)
            return;
        oSrv.Para();
        // The password is in no file of the data root, the server's folder
        // or its log (the company files hold it encrypted).
        for (const QString& cDir : {oCo.root(), oSrv.Carpeta(), oDestino.path()}) {
            QDirIterator it(cDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_FALSE(f.readAll().contains(oSrv.cClave.toUtf8())) << f.fileName().toStdString();
            }
        }
    }
    static void Config(const QString& c, const QString& v) { OSRV->oRSConfig()->setValue(c, v); }
    QString Remota() const { return oSrv.Raiz() + QStringLiteral("/copias/B12345678/Empresa.db"); }
    TServidorFtp oSrv;
};

}  // namespace

TEST_F(CopiasFtp, PrimeraCopiaCreaLaCarpetaYLaRestauracionDevuelveLosLibros)
{
    TCopiasSeg o(*OSRV);
    ASSERT_TRUE(o.SalvarFTP(QString())) << textos(*oRec).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(textos(*oRec).last(), QStringLiteral("Copia de seguridad realizada correctamente"));
    EXPECT_EQ(o.cTarget, QStringLiteral("/copias/B12345678"));
    ASSERT_TRUE(QFile::exists(Remota()));
    EXPECT_EQ(librosDe(Remota()), cLibros);
    EXPECT_TRUE(OSRV->EstaConectado());

    oCo.db().run(QStringLiteral("DELETE FROM Apuntes WHERE Asiento = 1"));
    oRec->answer(VLM_SI);
    ASSERT_TRUE(o.RestaurarFTP(QString())) << textos(*oRec).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(textos(*oRec).last(), QStringLiteral("Restauración de copia de seguridad realizada correctamente"));
    EXPECT_EQ(LibrosPrueba::Volcado(*OSRV->GetDSEmpresa()), cLibros);

    // With a subfolder, saved for the next time.
    ASSERT_TRUE(o.SalvarFTP(QStringLiteral(" mensual ")));
    EXPECT_TRUE(QFile::exists(oSrv.Raiz() + QStringLiteral("/copias/B12345678/mensual/Empresa.db")));
    EXPECT_EQ(OSRV->oRSConfig()->text(QStringLiteral("DF_FtpSubFolder")), QStringLiteral("mensual"));
}

TEST_F(CopiasFtp, EnviaEnBloquesDe1024YCancelarDejaLaCopiaAnterior)
{
    TCopiasSeg o(*OSRV);
    ASSERT_TRUE(o.ValidFTP(QString()));
    QTemporaryDir d;
    auto fichero = [&](int n, char c) {
        QFile f(d.path() + QStringLiteral("/f") + QString::number(n));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(n, c));
        return f.fileName();
    };
    QList<qint64> aPos;
    o.OnProgreso = [&](qint64 n, qint64 nMax) { aPos << n << nMax; };
    ASSERT_TRUE(o.FTPSendFile(fichero(2048, 'a'), QStringLiteral("/copias/B12345678/Empresa.db")));
    EXPECT_EQ(aPos, (QList<qint64>{0, 2, 1, 2, 2, 2}));
    EXPECT_EQ(huella(Remota()), huella(d.path() + QStringLiteral("/f2048")));

    aPos.clear();
    o.OnProgreso = [&](qint64 n, qint64 nMax) {
        aPos << n;
        if (n == nMax / 2)
            o.lStop = true;
    };
    EXPECT_FALSE(o.FTPSendFile(fichero(64 * 1024, 'b'), QStringLiteral("/copias/B12345678/Empresa.db")));
    EXPECT_EQ(textos(*oRec).last(), QStringLiteral("Proceso cancelado por el usuario"));
    EXPECT_EQ(aPos.last(), 0);
    EXPECT_EQ(huella(Remota()), huella(d.path() + QStringLiteral("/f2048")));
    EXPECT_FALSE(QFile::exists(Remota() + QStringLiteral(".parcial")));
}

TEST_F(CopiasFtp, ConexionYCarpetasRechazadas)
{
    const struct {
        const char* cCampo;
        const char* cValor;
        const char* cMensaje;
    } aCasos[] = {
        {"FTPPassword", "mala", "No se pudo conectar con el servidor FTP, proceso abortado"},
        {"FTPFolder", "/no-existe", "No se pudo establecer el directorio por defecto: '/no-existe', proceso abortado"},
        {"Nif", "../x", "Nombre de carpeta remota inválido: ../x"},
        {"Nif", "", "Nombre de carpeta remota inválido: "},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cValor);
        const QString cAntes = OSRV->oRSConfig()->text(QString::fromLatin1(c.cCampo));
        Config(QString::fromLatin1(c.cCampo), QString::fromLatin1(c.cValor));
        TCopiasSeg o(*OSRV);
        EXPECT_FALSE(o.SalvarFTP(QString()));
        EXPECT_EQ(textos(*oRec).last(), QString::fromUtf8(c.cMensaje));
        EXPECT_EQ(o.oFtp, nullptr);
        EXPECT_TRUE(OSRV->EstaConectado());
        Config(QString::fromLatin1(c.cCampo), cAntes);
    }
    TCopiasSeg o(*OSRV);
    EXPECT_FALSE(o.SalvarFTP(QStringLiteral("a/b")));
    EXPECT_EQ(textos(*oRec).last(), QStringLiteral("Nombre de carpeta remota inválido: a/b"));
    // Nothing was sent: the server holds only the base folder, empty.
    EXPECT_TRUE(QDir(oSrv.Raiz() + QStringLiteral("/copias")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QDir(oSrv.Raiz()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) == QStringList{QStringLiteral("copias")});
}

// ---------------------------------------------------------------- the dialog

TEST_F(Copias, ElDialogoGuardaEnCarpetaYNoSeCierraMientrasTrabaja)
{
    OSRV->oRSConfig()->setValue(QStringLiteral("DF_FtpSubFolder"), QStringLiteral("diaria"));
    TFrmCopiasSeg f;
    f.show();
    EXPECT_EQ(f.oEdFolder->text(), QStringLiteral("diaria"));
    EXPECT_EQ(f.oEdLocal->text(), QString());

    // While a transfer runs the dialog stays; a yes asks it to stop.
    f.oCopias.lWorking = true;
    oRec->answer(VLM_SI);
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.oCopias.lStop);
    EXPECT_EQ(textos(*oRec).last(), QStringLiteral("¿Desea cancelar la operación?"));
    f.oCopias.lWorking = false;
    f.oCopias.lStop = false;

    f.oEdLocal->setText(oDestino.path());
    QTest::mouseClick(f.oBtnLocalSave, Qt::LeftButton);
    ESPERA_QUE(!f.isVisible(), 30000);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(textos(*oRec).last(), QStringLiteral("Copia de seguridad realizada correctamente"));
    EXPECT_TRUE(f.oGrpLocal->isEnabled());
    EXPECT_EQ(librosDe(cCopia), cLibros);
}
