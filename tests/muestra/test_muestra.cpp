// The sample company: built through the program's own classes into a
// balanced first quarter, never over an existing file, and offered only on
// the first run of a data folder without companies.
#include "banks/core/EjemploBancos.h"
#include "muestra/TEmpresaPrueba.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TTestCompany::TOptions soloMaestra()
{
    TTestCompany::TOptions o;
    o.lOpen = false;
    return o;
}

QStringList ficherosDatos(const TTestCompany& oCo)
{
    return QDir(oCo.dataDir()).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(EmpresaPrueba, UnPrimerTrimestreCuadradoSobreElPlanDeCuentas)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    QString cError;
    ASSERT_TRUE(TEmpresaPrueba::Crea(2024, &cError)) << cError.toStdString();
    EXPECT_FALSE(OSRV->HayEmpresaActiva());
    EXPECT_EQ(ficherosDatos(oCo), QStringList({"Empresa de Prueba.db", "Empresa.db", "General.db"}));

    ASSERT_TRUE(OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero(), false));
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    EXPECT_EQ(OSRV->Empresa(), "Empresa de Prueba");
    EXPECT_EQ(OSRV->Periodo(), 2024);
    EXPECT_EQ(OSRV->Nif(), "B12345674");
    // The journal's own entries (the portfolio's invoices and bill operations apart).
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT Asiento) FROM Apuntes WHERE Asiento NOT IN (SELECT Asiento FROM Facturas) "
                        "AND Asiento NOT IN (SELECT AsientoGen FROM Efectos WHERE AsientoGen IS NOT NULL)").toInt(), 35);
    EXPECT_EQ(db.scalar("SELECT min(Fecha) || ' ' || max(Fecha) FROM Apuntes").toString(), "2024-01-02 2024-03-28");
    // Every entry balances, and so does the whole journal in Saldos.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT Asiento FROM Apuntes GROUP BY Asiento "
                        "HAVING round(sum(CASE Tipo WHEN 'D' THEN Importe ELSE -Importe END), 2) <> 0)").toInt(), 0);
    EXPECT_DOUBLE_EQ(db.scalar("SELECT round(sum(Debe) - sum(Haber), 2) FROM Saldos").toDouble(), 0.0);
    // Every line's account is in the chart.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Apuntes WHERE Cuenta NOT IN (SELECT Codigo FROM Cuentas)").toInt(), 0);
    // The bank after a quarter: the capital, sales collected, purchases,
    // rent, electricity, payroll and fees paid, one computer bought.
    EXPECT_DOUBLE_EQ(db.scalar("SELECT round(sum(Debe) - sum(Haber), 2) FROM Saldos WHERE Cuenta = '5720000000'").toDouble(),
                     30000 + 8228 + 8888.18 + 11035.62 - 5082 - 4416.98 - 6196.11 - 3 * 1028.5 - 225.57 - 243.43 - 211.63
                         - 3 * 1714.65 - 3 * 12.5 - 1391.5);
    // The third parties: the entries' customers and suppliers on the
    // accounts of their names, and a few hundred more of every role.
    EXPECT_GT(db.scalar("SELECT count(*) FROM Terceros").toInt(), 300);
    EXPECT_EQ(db.scalar("SELECT CuentaProveedor FROM Terceros WHERE Nombre = 'Papelería Ibérica, S.L.'").toString(),
              "4000000001");
    EXPECT_EQ(db.scalar("SELECT CuentaCliente FROM Terceros WHERE Nombre = 'Comercial Almansa, S.L.'").toString(),
              "4300000003");
    for (const char* c : {"Cliente", "Proveedor", "Trabajador", "Socio"})
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Terceros WHERE %1 = 1 AND Cuenta%1 NOT IN "
                                           "(SELECT Codigo FROM Cuentas)").arg(QString::fromLatin1(c)))
                      .toInt(),
                  0)
            << c;
    // Its own master data: more customers and banks, tags, a journal, concepts.
    EXPECT_EQ(db.scalar("SELECT Nombre FROM Cuentas WHERE Codigo = '4300000004'").toString(), "Farmacia Lucía Ortega Ruiz");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Etiquetas").toInt(), 5);
    EXPECT_EQ(db.scalar("SELECT Nombre FROM Diarios WHERE Codigo = 'B'").toString(), "Banco Santander");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Conceptos WHERE Codigo IN (19, 20)").toInt(), 2);
    // Its bank, the posting rules and April's statement, which follows the
    // bank's balance: every movement of it is still to post.
    EXPECT_EQ(db.scalar("SELECT CtaConta FROM Bancos WHERE CodCuenta = '0123456789'").toString(), "5720000000");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM BancosAuto").toInt(), 4);
    double nDebe = 0, nHaber = 0;
    OSRV->GetSaldoCuenta("5720000000", 2024, 12, &nDebe, &nHaber);
    QString cCuenta = "0123456789";
    TScopedRecordingPresenter oRec;
    const auto aFilas = LOADFILEBANCOS(oCo.root() + bancos::FicheroExtractoEjemplo(), cCuenta, nDebe - nHaber, "1", "5720000000");
    EXPECT_EQ(aFilas.size(), 30) << cCuenta.toStdString();
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

TEST(EmpresaPrueba, NuncaSustituyeUnaEmpresaExistente)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    const QString cPath = oCo.dataDir() + TEmpresaPrueba::Fichero();
    ASSERT_TRUE(QFile::copy(oCo.companyPath(), cPath));
    const qint64 nTam = QFileInfo(cPath).size();
    QString cError;
    EXPECT_FALSE(TEmpresaPrueba::Crea(2024, &cError));
    EXPECT_TRUE(cError.startsWith("Ya existe la empresa ")) << cError.toStdString();
    EXPECT_EQ(QFileInfo(cPath).size(), nTam);
    EXPECT_FALSE(QFileInfo::exists(oCo.dataDir() + "_temp_.dat"));
}

TEST(EmpresaPrueba, LaPrimeraEjecucionLaOfreceSoloSinEmpresas)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    {
        // A folder that already has a company is not asked anything.
        TScopedRecordingPresenter oRec;
        EXPECT_FALSE(TEmpresaPrueba::OfrecePrimeraEjecucion());
        EXPECT_TRUE(oRec->aShown.isEmpty());
    }
    ASSERT_TRUE(QFile::remove(oCo.companyPath()));
    {
        TScopedRecordingPresenter oRec;
        oRec->answer(VLM_NO);
        EXPECT_FALSE(TEmpresaPrueba::OfrecePrimeraEjecucion());
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown[0].cTitle, "Primera ejecución");
        EXPECT_TRUE(oRec->aShown[0].cText.contains("\"Empresa de Prueba\""));
        EXPECT_EQ(ficherosDatos(oCo), QStringList({"General.db"}));
    }
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_SI);
    EXPECT_TRUE(TEmpresaPrueba::OfrecePrimeraEjecucion());
    EXPECT_TRUE(OSRV->HayEmpresaActiva());
    EXPECT_EQ(OSRV->Empresa(), "Empresa de Prueba");
    EXPECT_EQ(OSRV->Periodo(), QDate::currentDate().year());
    EXPECT_EQ(ficherosDatos(oCo), QStringList({"Empresa de Prueba.db", "General.db"}));
}
