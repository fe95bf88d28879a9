// The SII sending window on the offscreen platform, against the local
// HTTPS server that answers like the agency.
#include "ServidorSII.h"
#include "components/TVlmControls.h"
#include "services/TMyDataSource.h"
#include "platform/ui/VlmMsg.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "taxes/core/AjustesSII.h"
#include "shell/TIniFile.h"
#include "taxes/TFrmExportSII.h"
#include "tests/support/Espera.h"
#include "tests/support/TTestCompany.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

QString fixture(const char* c)
{
    return TServidorSII::Fixture(c);
}

class VentanaSII : public ::testing::Test {
protected:
    TServidorSII* pSrv = &TServidorSII::Compartido();
    TTestCompany oCo;
    QTemporaryDir oDir;
    TScopedRecordingPresenter oMsg;
    std::unique_ptr<TFrmExportSII> oFrm;

    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        ASSERT_GT(pSrv->nPuerto, 0) << pSrv->cError.toStdString();
        OSRV->oRSConfig()->setValue(QStringLiteral("Nif"), QStringLiteral("B76543214"));
        oCo.db().run("INSERT INTO Terceros (Codigo, Nombre, Cif) VALUES (1, 'CLIENTE UNO SL', 'B12345674')");
        for (int n = 1; n <= 3; ++n)
            oCo.db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, Sujeto, CodIva1, Base1, Iva1)"
                         " VALUES (?, 'R', ?, ?, 1, 21, 100, 21)",
                         {n, QDate(2024, 3, n), QStringLiteral("A-%1").arg(n)});
        TIniFile oIni(OSRV->cUserFile());
        IniSet(oIni, IniUsuario::SiiCertificado, pSrv->CertificadoCliente());
        oFrm = std::make_unique<TFrmExportSII>();
        oFrm->oSel.cCarpeta = oDir.path();
        oFrm->cServidor = pSrv->Servidor();
        oFrm->cCaFichero = pSrv->Autoridad();
        oFrm->bClave = [](QString& c) {
            c = QString::fromLatin1(TServidorSII::kClave);
            return true;
        };
        oFrm->oDtDesde->setDate(QDate(2024, 3, 1));
        oFrm->oDtHasta->setDate(QDate(2024, 3, 31));
        oFrm->show();
    }
    QStringList textos()
    {
        QStringList a;
        for (const auto& m : oMsg->aShown)
            a << m.cText;
        return a;
    }
    void seleccion()
    {
        oFrm->oBtnFiltrar->click();
        ASSERT_EQ(oFrm->oBrowse->model()->rowCount(), 3);
        EXPECT_TRUE(oFrm->oBtnValidar->isEnabled());
        oFrm->oBtnValidar->click();
        EXPECT_EQ(oFrm->oBtnValidar->text(), "Enviar");
    }
};

} // namespace

// Validate, send, and the answer on the grid and the memo; the window's
// controls are held while the answer is awaited.
TEST_F(VentanaSII, ValidarEnviarYVerLaRespuesta)
{
    EXPECT_FALSE(oFrm->oBtnValidar->isEnabled());
    EXPECT_EQ(oFrm->aLeyenda.size(), 6);
    EXPECT_EQ(oFrm->aLeyenda[0]->text(), "Error de envío");
    seleccion();
    pSrv->Responde(fixture("respuesta_parcial.xml"), 200, 1);
    oFrm->oBtnValidar->click();
    EXPECT_TRUE(oFrm->lSending);
    EXPECT_FALSE(oFrm->oBtnSalir->isEnabled());
    EXPECT_FALSE(oFrm->oBtnFiltrar->isEnabled());
    EXPECT_EQ(oFrm->oTabs->currentIndex(), 1);
    ESPERA_QUE(!oFrm->lSending, 60000);
    EXPECT_TRUE(oFrm->oBtnSalir->isEnabled());
    EXPECT_TRUE(textos().contains("Se han producido errores en 1 facturas. Revise los mismos antes de intentar el reenvío."));
    EXPECT_TRUE(oFrm->oLbPortal->text().contains("ParcialmenteCorrecto"));
    EXPECT_EQ(oCo.db().scalar("SELECT Aeat FROM Facturas WHERE Asiento = 3").toInt(), -3);
    oFrm->oBrowse->setCurrentIndex(oFrm->oBrowse->model()->index(2, 1));
    EXPECT_EQ(oFrm->oMemo->toPlainText(), "Estado: Incorrecto\nError [# 1104]: Valor del campo ImporteTotal incorrecto");
    EXPECT_EQ(oFrm->oBrowse->model()->data(oFrm->oBrowse->model()->index(2, 0), Qt::ToolTipRole).toString(), "Error de envío");
    EXPECT_EQ(oFrm->oBrowse->model()->data(oFrm->oBrowse->model()->index(2, 7)).toString(), "121,00");
    // An accepted invoice can be neither postponed nor edited.
    oFrm->oBrowse->setCurrentIndex(oFrm->oBrowse->model()->index(0, 1));
    EXPECT_FALSE(oFrm->oBtnPosponer->isEnabled());
    EXPECT_FALSE(oFrm->oBtnFiscales->isEnabled());
}

// Closing while the answer is awaited asks; "No" keeps waiting, "Sí" gives
// the sending up and changes nothing. Postponing twice gives the invoice back.
TEST_F(VentanaSII, CerrarEsperandoPreguntaYPosponer)
{
    seleccion();
    oFrm->oBrowse->setCurrentIndex(oFrm->oBrowse->model()->index(1, 1));
    ASSERT_TRUE(oFrm->oBtnPosponer->isEnabled());
    oFrm->oBtnPosponer->click();
    EXPECT_EQ(oCo.db().scalar("SELECT Aeat FROM Facturas WHERE Asiento = 2").toInt(), -1);
    EXPECT_EQ(oFrm->oBrowse->model()->data(oFrm->oBrowse->model()->index(1, 0), Qt::ToolTipRole).toString(), "Pospuesto");
    oFrm->oBtnPosponer->click();
    EXPECT_EQ(oCo.db().scalar("SELECT Aeat FROM Facturas WHERE Asiento = 2").toInt(), 0);

    pSrv->Responde(fixture("respuesta_correcta.xml"), 200, 30);
    oFrm->oBtnValidar->click();
    ASSERT_TRUE(oFrm->lSending);
    oMsg->answer(VLM_NO);
    oFrm->close();
    ASSERT_EQ(oMsg->aShown.size(), 1);
    EXPECT_EQ(oMsg->aShown[0].cText, "Esta actualmente en un proceso de envío de información a la AEAT. Debería esperar a que el "
                                     "proceso terminase.\r\n\r\n¿Desea abandonar el envío o el control de su respuesta?");
    EXPECT_TRUE(oFrm->isVisible());
    EXPECT_TRUE(oFrm->lSending);
    oMsg->answer(VLM_SI);
    oFrm->close();
    EXPECT_FALSE(oFrm->isVisible());
    EXPECT_FALSE(oFrm->lSending);
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM Facturas WHERE Aeat <> 0").toInt(), 0);
    // The settings kept: the permission box; no password anywhere in them.
    QFile f(OSRV->cUserFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray a = f.readAll();
    EXPECT_TRUE(a.contains("PermitirEnvio"));
    EXPECT_FALSE(a.contains(TServidorSII::kClave));
}

// The page opens on a range that holds every invoice still to send, older
// than the last sending too; sent ones do not move the start.
TEST_F(VentanaSII, AbreConLasFacturasPendientes)
{
    oCo.db().run("UPDATE Facturas SET Aeat = 1, FechaSii = '2024-03-20' WHERE Asiento = 3");
    TFrmExportSII oNueva;
    EXPECT_EQ(oNueva.oDtDesde->date(), QDate(2024, 3, 1));
    oNueva.oBtnFiltrar->click();
    EXPECT_EQ(oNueva.oBrowse->model()->rowCount(), 3);
    EXPECT_EQ(oNueva.oSel.nPorEnviar(), 2);
    // With nothing left to send, the start is the last sending again.
    oCo.db().run("UPDATE Facturas SET Aeat = -1 WHERE Asiento <> 3");
    TFrmExportSII oOtra;
    EXPECT_EQ(oOtra.oDtDesde->date(), QDate(2024, 3, 20));
}

// "Enviar" after a check that refused an invoice names it with the check's
// reasons and stays behind, while the others go on to be sent. With
// nothing to send it says so, before the certificate.
TEST_F(VentanaSII, EnviarConFacturasRechazadasLasNombra)
{
    oCo.db().run("INSERT INTO Terceros (Codigo, Nombre, Cif) VALUES (2, 'CLIENTE MAL SL', 'B12345670')");
    oCo.db().run("UPDATE Facturas SET Sujeto = 2 WHERE Asiento = 2");
    int nCertificado = 0;
    oFrm->bCertificado = [&] {
        ++nCertificado;
        return QString();
    };
    TIniFile oIni(OSRV->cUserFile());
    IniSet(oIni, IniUsuario::SiiCertificado, QString());
    seleccion();
    ASSERT_EQ(oFrm->oSel.Rechazadas().size(), 1);
    oFrm->oBtnValidar->click();
    ASSERT_EQ(oMsg->aShown.size(), 1);
    const QString c = oMsg->aShown.last().cText;
    EXPECT_TRUE(c.startsWith("Las siguientes facturas no superaron la validación y no se envían:")) << c.toStdString();
    EXPECT_TRUE(c.contains("Nº A-2 de 02-03-2024 (CLIENTE MAL SL): ")) << c.toStdString();
    EXPECT_TRUE(c.contains(oFrm->oSel.oFacs.value(1, "MENSAJE").toString().split("\r\n").first().trimmed()));
    EXPECT_TRUE(c.endsWith("Se envían las demás. Corríjalas, pulse 'Filtrar' y valide de nuevo para enviarlas.")) << c.toStdString();
    EXPECT_FALSE(c.contains("A-1 "));
    // The others were written and went on to the certificate.
    EXPECT_EQ(nCertificado, 1);
    const QStringList aFicheros = QDir(oDir.path()).entryList(QDir::Files);
    ASSERT_EQ(aFicheros.size(), 1);
    QFile f(QDir(oDir.path()).filePath(aFicheros.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString cMsg = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(cMsg.contains(">A-1<"));
    EXPECT_TRUE(cMsg.contains(">A-3<"));
    EXPECT_FALSE(cMsg.contains(">A-2<"));

    // Both of the others postponed and the refused one too: nothing to send.
    for (int r = 0; r < 3; ++r) {
        oFrm->oBrowse->setCurrentIndex(oFrm->oBrowse->model()->index(r, 1));
        oFrm->oBtnPosponer->click();
    }
    oFrm->oBtnValidar->click();
    EXPECT_EQ(oMsg->aShown.last().cText, "No hay facturas pendientes de envío en la selección.");
    EXPECT_EQ(nCertificado, 1);
}
