// A company that cannot be written is found when it opens: a notice, the
// company open for reading only, nothing written; and a database failure
// reaches the user in Spanish with the engine's text as a detail line,
// never the statement.
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray huella(const QString& cFile)
{
    QFile f(cFile);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

TTestCompany::TOptions sinAbrir()
{
    TTestCompany::TOptions o;
    o.lOpen = false;
    return o;
}

struct TRestauraComprobador {
    ~TRestauraComprobador() { TContaServicios::SetComprobadorEscritura({}); }
};

} // namespace

TEST(EmpresaSoloLectura, SeAbreParaConsultarConUnAvisoYSinEscribirNada)
{
    TTestCompany oCo(sinAbrir());
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // The range of dates is empty, so a writable company would get it written on opening.
    {
        TMyDataSource* ds = nullptr;
        ASSERT_TRUE(OSRV->AbrirConexionEmpresa(QStringLiteral("Empresa.db")));
        ds = OSRV->GetDSEmpresa();
        ds->run("UPDATE Config SET FecRangoIni = NULL, FecRangoFin = NULL");
        OSRV->CerrarConexionEmpresa();
    }
    const QString cPath = oCo.companyPath();
    TRestauraComprobador oRestaura;
    TContaServicios::SetComprobadorEscritura([cPath](const QString& c) { return QFileInfo(c) != QFileInfo(cPath); });
    const QByteArray aAntes = huella(cPath);

    TScopedRecordingPresenter oRec;
    ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Empresa.db"), false));
    EXPECT_TRUE(OSRV->lUserReadOnly());
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].nKind, TVlmMsgRequest::Alert);
    EXPECT_EQ(oRec->aShown[0].cText, "No se puede escribir en el fichero de la empresa o en su carpeta:\r\n" + cPath
                                         + "\r\n\r\nLa empresa se abre en modo de sólo lectura: puede consultarla, "
                                           "pero no grabar cambios.");
    EXPECT_EQ(OSRV->FechaMin(), QDate(2024, 1, 1));  // read, not written
    OSRV->CerrarEmpresa(false);
    EXPECT_EQ(huella(cPath), aAntes);

    // Writable again: opened as usual, no notice.
    TContaServicios::SetComprobadorEscritura({});
    ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Empresa.db"), false));
    EXPECT_FALSE(OSRV->lUserReadOnly());
    EXPECT_EQ(oRec->aShown.size(), 1);
}

TEST(EmpresaSoloLectura, UnFicheroSinPermisoDeEscrituraSeDetectaAlAbrir)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "el administrador escribe en cualquier fichero";
    TTestCompany oCo(sinAbrir());
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    ASSERT_TRUE(QFile::setPermissions(oCo.companyPath(), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    TScopedRecordingPresenter oRec;
    ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Empresa.db"), false));
    EXPECT_TRUE(OSRV->lUserReadOnly());
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown[0].cText.contains("modo de sólo lectura"));
    OSRV->CerrarEmpresa(false);
    QFile::setPermissions(oCo.companyPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(EmpresaSoloLectura, UnaEscrituraRechazadaSeExplicaEnEspanolSinLaSentencia)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    oCo.db().run("PRAGMA query_only = 1");
    TScopedRecordingPresenter oRec;
    EXPECT_FALSE(OSRV->EnTransaccion(QStringLiteral("Grabar asiento contable"), true, [](TMyDataSource& ds) {
        ds.run("UPDATE Config SET Nombre = ?", {QStringLiteral("Otra, S.L.")});
    }));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, "Error en Tabulon: Grabar asiento contable\r\n\r\n"
                                     "La empresa no se puede modificar: su fichero o su carpeta no admiten escritura.\r\n"
                                     "Detalle: attempt to write a readonly database [# 8]");
}
