// The sample company: built through the program's own classes into a
// balanced first quarter, never over an existing file, and offered only on
// the first run of a data folder without companies.
#include "banks/core/EjemploBancos.h"
#include "maintenance/core/SucursalDePrueba.h"
#include "maintenance/core/TImpExp.h"
#include "maintenance/core/TRepara.h"
#include "maintenance/core/TTraspaso.h"
#include "muestra/TEmpresaPrueba.h"
#include "platform/ui/VlmMsg.h"
#include "shell/CommonFunctions.h"
#include "services/Importes.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "taxes/core/TSeleccionSII.h"
#include "tests/support/TTestCompany.h"

#include <QDir>
#include <algorithm>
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

// The sample and its branch built for 2024 in the data folder of oCo.
::testing::AssertionResult muestraCreada(const TTestCompany& oCo)
{
    if (!oCo.isValid())
        return ::testing::AssertionFailure() << oCo.error().toStdString();
    QString cError;
    if (!TEmpresaPrueba::Crea(2024, &cError))
        return ::testing::AssertionFailure() << cError.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(EmpresaPrueba, UnPrimerTrimestreCuadradoSobreElPlanDeCuentas)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    QString cError;
    ASSERT_TRUE(TEmpresaPrueba::Crea(2024, &cError)) << cError.toStdString();
    EXPECT_FALSE(OSRV->HayEmpresaActiva());
    EXPECT_EQ(ficherosDatos(oCo), QStringList({"Empresa de Prueba.db", "Empresa.db", "General.db", "Sucursal de Prueba.db"}));

    ASSERT_TRUE(OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero(), false));
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    EXPECT_EQ(OSRV->Empresa(), "Empresa de Prueba");
    EXPECT_EQ(OSRV->Periodo(), 2024);
    EXPECT_EQ(OSRV->Nif(), "B12345674");
    // The year's own entries in the journal (the opening, the invoices and
    // the bills' collections and payments apart): each month the payroll,
    // its payment and the bank's fee, the mortgage loan, an asset disposed
    // of, and the year's depreciation of the fifteen assets in service,
    // posted on 31 December.
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT Asiento) FROM Apuntes WHERE Fecha >= '2024-01-01' AND Diario <> 'A' "
                        "AND Asiento NOT IN (SELECT Asiento FROM Facturas) "
                        "AND Asiento NOT IN (SELECT AsientoGen FROM Efectos WHERE AsientoGen IS NOT NULL)").toInt(), 26);
    EXPECT_EQ(db.scalar("SELECT min(Fecha) || ' ' || max(Fecha) FROM Apuntes WHERE Fecha >= '2024-01-01' AND Diario <> 'M'").toString(),
              "2024-01-01 2024-03-31");
    EXPECT_EQ(db.scalar("SELECT group_concat(DISTINCT Fecha) FROM Apuntes WHERE Diario = 'M'").toString(), "2024-12-31");
    // Every entry balances, and so does the whole journal in Saldos.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT Asiento FROM Apuntes GROUP BY Asiento "
                        "HAVING round(sum(CASE Tipo WHEN 'D' THEN Importe ELSE -Importe END), 2) <> 0)").toInt(), 0);
    EXPECT_DOUBLE_EQ(db.scalar("SELECT round(sum(Debe) - sum(Haber), 2) FROM Saldos").toDouble(), 0.0);
    // Every line's account is in the chart.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Apuntes WHERE Cuenta NOT IN (SELECT Codigo FROM Cuentas)").toInt(), 0);
    // The withholdings, each of a posted entry: the rent's and the payroll's
    // every month, three fees, one withheld by a customer; a cash-basis
    // purchase paid in two instalments.
    EXPECT_EQ(db.scalar("SELECT group_concat(Tipo || ':' || (Asiento < 0) || ':' || printf('%.2f', CuotaIrpf), ' ') FROM "
                        "(SELECT * FROM Retenciones WHERE Fecha >= '2024-01-01' ORDER BY Tipo, Fecha, CuotaIrpf)").toString().toStdString(),
              "1:0:161.50 1:0:252.00 1:0:45.00 1:0:161.50 1:0:127.50 1:0:252.00 1:0:161.50 1:0:45.00 1:0:252.00 2:0:480.00");
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT FecPago) FROM CriterioCaja").toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Facturas WHERE Rec1 <> 0").toInt(), 1);
    // A first-quarter SII sending: accepted (one with a warning), rejected,
    // postponed, not applicable; the next sending starts at its date.
    EXPECT_EQ(db.scalar("SELECT group_concat(Estado, ' ') FROM (SELECT Tipo || CASE WHEN Aeat > 0 THEN 'ok' ELSE Aeat END AS Estado"
                        " FROM Facturas WHERE Aeat <> 0 ORDER BY Tipo, Fecha, Asiento)").toString(),
              "Rok Rok R-3 R-1 R-4 Sok");
    EXPECT_EQ(OSRV->LastSII(), QDate(2024, 3, 20));
    // The SII page opens on the invoices still to send, older than that
    // sending too, and every party of them passes the page's check: the
    // foreign ones carry the document type of their country.
    const QDate dPendiente = QDate::fromString(
        db.scalar("SELECT Min(Fecha) FROM Facturas WHERE Aeat IS NULL OR Aeat IN (0, -2, -3)").toString().left(10), Qt::ISODate);
    ASSERT_TRUE(dPendiente.isValid());
    EXPECT_LT(dPendiente, QDate(2024, 3, 20));
    EXPECT_EQ(TSeleccionSII::DesdeInicial(QDate(2024, 6, 1)), dPendiente);
    for (int nLibro : {1, 2}) {
        TSeleccionSII oSel;
        ASSERT_TRUE(oSel.Filtrar(nLibro, TSeleccionSII::DesdeInicial(QDate(2024, 6, 1)), QDate(2024, 6, 1)));
        EXPECT_GT(oSel.nPorEnviar(), 0) << nLibro;
        oSel.Validar();
        EXPECT_TRUE(oSel.Rechazadas().isEmpty()) << oSel.Rechazadas().join("\n").toStdString();
    }
    // Every Spanish party of an invoice passes the id check the SII sending
    // makes: a person's NIF, or a company's CIF.
    const QList<QVariantList> aIds = db.queryArray("SELECT DISTINCT T.Cif, T.PersonaFisica FROM Facturas F JOIN Terceros T"
                                                   " ON T.Codigo = F.Sujeto WHERE coalesce(T.Pais, 'ES') IN ('', 'ES')");
    EXPECT_GE(aIds.size(), 8);
    EXPECT_TRUE(std::any_of(aIds.begin(), aIds.end(), [](const QVariantList& r) { return r.at(1).toBool(); }));
    for (const QVariantList& r : aIds) {
        const QString cCif = r.at(0).toString();
        EXPECT_TRUE(r.at(1).toBool() ? CHKNIF(cCif, nullptr, false) : CHKCIF(cCif, nullptr, false)) << cCif.toStdString();
    }
    // The portfolio: a bill sent back by the bank waits on its customer, the
    // merge dialog's material (its return posted on the unpaid bills' account).
    EXPECT_EQ(db.scalar("SELECT Cuenta || ' ' || printf('%.2f', Importe) FROM Apuntes WHERE EstadoID = 6").toString(),
              "4300009002 2601.50");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Apuntes WHERE Cuenta LIKE '4315%' AND Tipo = 'D'").toInt(), 1);
    // The bank after a quarter: what the year before left and the mortgage
    // loan, sales collected, purchases, rent, electricity, payroll and fees
    // paid, the fixed assets of the register bought with their VAT.
    const double nApertura =
        db.scalar("SELECT round(sum(Debe) - sum(Haber), 2) FROM Saldos WHERE Cuenta = '5720000000' AND Diario = 'A' "
                  "AND Periodo = 2024").toDouble();
    EXPECT_GT(nApertura, 0);
    EXPECT_DOUBLE_EQ(db.scalar("SELECT round(sum(Debe) - sum(Haber), 2) FROM Saldos WHERE Cuenta = '5720000000' "
                               "AND Periodo = 2024").toDouble(),
                     Importes::Redondea(nApertura + 8228 + 8888.18 + 11035.62 - 5082 - 4416.98 - 6196.11 - 3 * 867 - 225.57
                                        - 243.43 - 211.63 - 3 * 1714.65 - 3 * 12.5 + 180000
                                        - db.scalar("SELECT sum(ValorCompra + round(ValorCompra * 0.21, 2)) FROM Activos").toDouble()));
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
    // Thirty movements but the six transfer places beyond the three open
    // customers' bills the statement collects.
    EXPECT_EQ(aFilas.size(), 24) << cCuenta.toStdString();
    EXPECT_TRUE(oRec->aShown.isEmpty());
    // The import of ContaPlus books: every usual VAT account converted to a
    // type the company has (the intra-Community purchase to the
    // self-charged one), and the cash payment method chosen.
    const QString cConv = OSRV->ContaPlus().value("Conversion").toString();
    EXPECT_EQ(cConv, "21,21.00, 0.00,0,47700021;22,10.00, 0.00,0,47700010;23, 4.00, 0.00,0,47700004;"
                     "1,21.00, 0.00,0,47200021;2,10.00, 0.00,0,47200010;3, 4.00, 0.00,0,47200004;"
                     "10,21.00, 0.00,1,47200021;21,21.00, 0.00,1,47700021");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM TiposIva WHERE (Codigo = 10 AND AutoRep = 1 AND Tipo = 1) "
                        "OR (Codigo = 21 AND Iva = 21 AND Tipo = 2)").toInt(), 2);
    EXPECT_TRUE(OSRV->ArrayFormasDePago().contains(OSRV->ContaPlus().value("FPagoCont").toString()));
}

// A new user finds the year-end done: the year before posted whole,
// regularised into the result account and closed, and the current year
// opened from its balances.
TEST(EmpresaPrueba, ElEjercicioAnteriorEstaCerradoYElActualAbiertoDeEl)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    QString cError;
    ASSERT_TRUE(TEmpresaPrueba::Crea(2024, &cError)) << cError.toStdString();
    ASSERT_TRUE(OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero(), false));
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    EXPECT_EQ(OSRV->Periodo(), 2024);
    EXPECT_EQ(db.scalar("SELECT group_concat(Diario || ' ' || Fecha, ', ') FROM (SELECT DISTINCT Asiento, Diario, Fecha "
                        "FROM Apuntes WHERE Diario IN ('R', 'C', 'A') ORDER BY Asiento)").toString(),
              "R 2023-12-31, C 2023-12-31, A 2024-01-01");
    // A whole year of entries before the closing.
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT substr(Fecha, 1, 7)) FROM Apuntes WHERE Fecha < '2024-01-01'").toInt(), 12);
    // The regularisation left groups 6 and 7 at zero and the year's profit
    // (income less expenses) on 1290000000.
    auto saldo = [&](const char* cDonde) {
        return db.scalar(QStringLiteral("SELECT coalesce(sum(CAST(round(Debe * 100) AS INTEGER) - CAST(round(Haber * 100) "
                                        "AS INTEGER)), 0) FROM Saldos WHERE Periodo = 2023 AND ") + QString::fromLatin1(cDonde))
            .toLongLong();
    };
    EXPECT_EQ(saldo("Diario NOT IN ('C') AND (Cuenta LIKE '6%' OR Cuenta LIKE '7%')"), 0);
    const qint64 nResultado = -saldo("Diario NOT IN ('R', 'C') AND (Cuenta LIKE '6%' OR Cuenta LIKE '7%')");
    EXPECT_GT(nResultado, 0);
    EXPECT_EQ(-saldo("Diario = 'R' AND Cuenta = '1290000000'"), nResultado);
    // The closing leaves every account of the year at zero, and the opening
    // gives each the balance it had.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT Cuenta FROM Saldos WHERE Periodo = 2023 GROUP BY Cuenta "
                        "HAVING round(sum(Debe) - sum(Haber), 2) <> 0)").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT Cuenta FROM Saldos GROUP BY Cuenta HAVING "
                        "round(sum(CASE WHEN Periodo = 2023 AND Diario <> 'C' THEN Debe - Haber ELSE 0 END), 2) <> "
                        "round(sum(CASE WHEN Periodo = 2024 AND Diario = 'A' THEN Debe - Haber ELSE 0 END), 2))").toInt(), 0);
    // What the year before left open: its bank, the partners' capital, the
    // year's result, and the last quarter's VAT and withholding still owed.
    EXPECT_EQ(db.scalar("SELECT group_concat(Cuenta, ' ') FROM (SELECT Cuenta FROM Apuntes WHERE Diario = 'A' ORDER BY Cuenta)")
                  .toString(),
              "1000000000 1290000000 4750000000 4751000000 5720000000");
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
        // It says where the sample bank statement will be.
        EXPECT_TRUE(oRec->aShown[0].cText.contains("«" + bancos::FicheroExtractoEjemplo() + "», en la carpeta "
                                                   + QDir::toNativeSeparators(QDir(OSRV->cRootDir()).absolutePath()) + ","))
            << oRec->aShown[0].cText.toStdString();
        EXPECT_EQ(ficherosDatos(oCo), QStringList({"General.db"}));
    }
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_SI);
    EXPECT_TRUE(TEmpresaPrueba::OfrecePrimeraEjecucion());
    EXPECT_TRUE(OSRV->HayEmpresaActiva());
    EXPECT_EQ(OSRV->Empresa(), "Empresa de Prueba");
    EXPECT_EQ(OSRV->Periodo(), QDate::currentDate().year());
    EXPECT_EQ(ficherosDatos(oCo), QStringList({"Empresa de Prueba.db", "General.db", "Sucursal de Prueba.db"}));
    EXPECT_TRUE(QFileInfo::exists(OSRV->cRootDir() + bancos::FicheroExtractoEjemplo()));
}

// The sample company is what verification expects of any company, and it
// says where its backups go without shipping a password.
TEST(EmpresaPrueba, PasaLaVerificacionYGuardaDondeVanSusCopias)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    QString cError;
    ASSERT_TRUE(TEmpresaPrueba::Crea(2024, &cError)) << cError.toStdString();
    ASSERT_TRUE(OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero(), false));
    for (const int nPeriodo : {2023, 2024}) {
        TRepara o(*OSRV->GetDSEmpresa(), nPeriodo);
        for (int i = 0; i < TRepara::Pasos().size(); ++i)
            EXPECT_TRUE(o.Paso(i)) << nPeriodo << " paso " << i;
        EXPECT_EQ(o.cErrorLog, QString()) << nPeriodo;
    }
    const TConfigRow& c = *OSRV->oRSConfig();
    EXPECT_EQ(c.text("FTPServer"), QStringLiteral("ftp.empresadeprueba.example"));
    EXPECT_EQ(c.text("FTPFolder"), QStringLiteral("/copias"));
    EXPECT_EQ(c.text("DF_FtpSubFolder"), QStringLiteral("mensual"));
    EXPECT_EQ(c.text("FTPPassword"), QString());
    OSRV->CerrarEmpresa(false);
}

// Every value the sample and its branch keep fits the width its field
// declares, so the fixed-width text export takes them whole (long texts
// apart: they have 50 columns and go to XML when longer).
TEST(EmpresaPrueba, CadaValorCabeEnLaLongitudDeclaradaDeSuCampo)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(muestraCreada(oCo));
    for (const QString& cEmpresa : {TEmpresaPrueba::Fichero(), FicheroSucursalDePrueba()}) {
        ASSERT_TRUE(OSRV->AbrirEmpresa(cEmpresa, false));
        TMyDataSource& db = *OSRV->GetDSEmpresa();
        TImpExp o(db, OSRV->oDSGeneral(), OSRV->DbPassword());
        for (const QString& t : o.Tablas()) {
            for (const TCampoImp& c : o.Campos(t)) {
                QString cAncho;
                if (c.cTipo == QLatin1Char('C'))
                    cAncho = QStringLiteral("length(\"%1\")").arg(c.cNombre);
                else if (c.cTipo == QLatin1Char('N'))
                    cAncho = QStringLiteral("length(printf('%.%1f', \"%2\"))").arg(c.nDec).arg(c.cNombre);
                else
                    continue;
                const int nMax = db.scalar(QStringLiteral("SELECT ifnull(max(%1), 0) FROM \"%2\"").arg(cAncho, t)).toInt();
                EXPECT_LE(nMax, c.nLong) << cEmpresa.toStdString() << ": " << t.toStdString() << "." << c.cNombre.toStdString();
            }
        }
        OSRV->CerrarEmpresa(false);
    }
}

// The branch's quarter goes into the sample company once: its new parties,
// its three invoices and its six entries; the customer both share keeps the
// sample's data, and a second run copies nothing.
TEST(EmpresaPrueba, LaSucursalSeTraspasaUnaVezALaEmpresaDePrueba)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(muestraCreada(oCo));
    ASSERT_TRUE(OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero(), false));
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    EXPECT_EQ(TTraspaso::EmpresasOrigen(oCo.dataDir(), db.path()), QStringList({"Empresa.db", "Sucursal de Prueba.db"}));
    const QString cCliente = db.scalar("SELECT Nombre || Cif FROM Terceros WHERE Codigo = 91004").toString();
    const int nFacturas = db.scalar("SELECT count(*) FROM Facturas").toInt();
    TTraspaso o;
    ASSERT_TRUE(o.Traspaso(FicheroSucursalDePrueba(), QDate(2024, 1, 1), QDate(2024, 12, 31)));
    EXPECT_TRUE(o.cLog.endsWith("Proceso terminado con éxito\r\n")) << o.cLog.toStdString();
    EXPECT_EQ(o.nFacturas, 3) << o.cLog.toStdString();
    EXPECT_EQ(o.nAsientos, 6) << o.cLog.toStdString();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Terceros WHERE Codigo IN (92001, 92002)").toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT Nombre || Cif FROM Terceros WHERE Codigo = 91004").toString(), cCliente);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Facturas").toInt(), nFacturas + 3);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Apuntes WHERE Concepto LIKE 'Ventas de contado sucursal %'").toInt(), 9);
    TTraspaso oOtra;
    ASSERT_TRUE(oOtra.Traspaso(FicheroSucursalDePrueba(), QDate(2024, 1, 1), QDate(2024, 12, 31)));
    EXPECT_EQ(oOtra.nMaestros + oOtra.nFacturas + oOtra.nAsientos, 0) << oOtra.cLog.toStdString();
    OSRV->CerrarEmpresa(false);
}

// The sample's year carries its VAT returns as a user files them: one 303
// of each quarter and the 390 saved in the history, the 390's accrued and
// deductible totals and its results those the four 303s declared.
TEST(EmpresaPrueba, ElAnioTieneSusLiquidacionesDeIva)
{
    TTestCompany oCo(soloMaestra());
    ASSERT_TRUE(muestraCreada(oCo));
    ASSERT_TRUE(OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero(), false));
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    const QString cPeriodos = db.scalar("SELECT group_concat(p) FROM (SELECT DISTINCT Modelo || ' ' || Periodo AS p FROM ModelosHistorico"
                                        " WHERE Ejercicio = 2024 ORDER BY Modelo, Periodo)")
                                  .toString();
    EXPECT_EQ(cPeriodos, "303 1T,303 2T,303 3T,303 4T,390 A");
    auto valor = [&](const char* cModelo, const QString& cPeriodo, int nCasilla) {
        return db.scalar("SELECT Valor FROM ModelosHistorico WHERE Modelo = ? AND Ejercicio = 2024 AND Periodo = ?"
                         " AND CAST(Casilla AS INTEGER) = ?",
                         {QString::fromLatin1(cModelo), cPeriodo, nCasilla})
            .toString()
            .toDouble();
    };
    double n27 = 0, n45 = 0, nPagar = 0;
    for (const QString& cPer : {QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T"), QStringLiteral("4T")}) {
        n27 += valor("303", cPer, 27);
        n45 += valor("303", cPer, 45);
        nPagar += qMax(0.0, valor("303", cPer, 71));
    }
    EXPECT_GT(n27, 0);
    EXPECT_NEAR(valor("390", "A", 47), n27, 0.001);
    EXPECT_NEAR(valor("390", "A", 64), n45, 0.001);
    EXPECT_NEAR(valor("390", "A", 95), nPagar, 0.001);
}
