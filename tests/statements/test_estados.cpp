// The balance sheet and the profit-and-loss account from their layouts:
// the edge cases on small layouts written in each test, then the shipped
// layouts on two years of realistic books.
#include "tests/statements/EstadosFixture.h"

#include "platform/sql/SqlDatabase.h"
#include "services/DbKey.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFile>

using namespace est;


namespace {

// A small balance sheet: assets A = A.1 + A.2, equity P.I (capital) and
// P.II (the year's result), then the difference.
const QList<Fila> kBalancePequeno{
    {"A.1", 0, "430+, 431-"},
    {"A.2", 0, "572+"},
    {"A", 1, "A.1+A.2", false, "TOTAL ACTIVO"},
    {"P.I", 0, "100", false, "PATRIMONIO NETO"},
    {"P.II", 0, "129", true},
    {"P.III", 0, "572-"},
    {"P", 1, "P.I+P.II+P.III", false, "TOTAL PATRIMONIO NETO Y PASIVO"},
    {"DIF", 2, "P+-A"},
};

} // namespace

TEST(EstadoItems, ParentesisSignosYHuecos)
{
    const struct {
        const char* cCuentas;
        QStringList aItems;
    } aCasos[] = {
        {"201, (2801), (2901)", {"201", "2801", "2901"}},
        {"430+, 431-", {"430+", "431-"}},
        {" (1034) , ,572- ", {"1034", "572-"}},
        {"Otros (280) restan", {"280"}},
        {"", {}},
    };
    for (const auto& c : aCasos)
        EXPECT_EQ(TEstadoContable::Items(QString::fromUtf8(c.cCuentas)), c.aItems) << c.cCuentas;
    EXPECT_EQ(TEstadoContable::SinSigno(QStringLiteral("572-")), QStringLiteral("572"));
}

TEST_F(EstadosTest, HojasConSignoPasivoEnPositivoYTotalesConResta)
{
    cuentas({{"4300000001", "Cliente deudor"}, {"4300000002", "Cliente con anticipo"}, {"4310000001", "Efecto deudor"},
             {"4310000002", "Efecto acreedor"}, {"5720000001", "Banco"}, {"5720000002", "Póliza"}});
    cuentas({{"1000000000", "Capital"}, {"7000000000", "Ventas"}}, QStringLiteral("H"));
    asiento("1", {2024, 1, 1}, {"5720000001 D 1000", "1000000000 H 1000"});
    asiento("1", {2024, 2, 1}, {"4300000001 D 100.10", "4300000002 H 30.05", "4310000001 D 50", "4310000002 H 20.02",
                                "7000000000 H 100.03"});
    asiento("1", {2024, 3, 1}, {"5720000002 H 40", "5720000001 D 40"});
    QList<Fila> aFilas = kBalancePequeno;
    aFilas << Fila{"T", 3, "A+P+-A.1+NOEXISTE"};
    disena(TTipoEstado::BalSit, aFilas);
    TEstadoContable o(TTipoEstado::BalSit);
    ASSERT_TRUE(o.Cargar());
    o.Calcular(2024, 12);
    // 430 debit balances only (100.10), 431 credit balances only (-20.02).
    EXPECT_EQ(importes(o, "A.1").first, 8008);
    EXPECT_EQ(importes(o, "A.2").first, 104000);
    EXPECT_EQ(importes(o, "A").first, 112008);
    // P.I holds 100 with a credit balance of 1,000.00: shown 1,000.00.
    EXPECT_EQ(importes(o, "P.I").first, 100000);
    EXPECT_EQ(importes(o, "P.III").first, 4000);
    // The year's running result (the sale) joins the result row; the client
    // with a credit balance (430-) is on no line of this small layout.
    EXPECT_EQ(importes(o, "P.II").first, 10003);
    EXPECT_EQ(importes(o, "P").first, 114003);
    EXPECT_EQ(importes(o, "DIF").first, 1995);
    // The subtraction and the missing row (treated as 0, reported once).
    EXPECT_EQ(importes(o, "T").first, 112008 + 114003 - 8008);
    EXPECT_EQ(o.cLog, QStringLiteral("No se encontró la información de la Cuenta: NOEXISTE\r\n"));
    // The accounts behind a leaf, one line each.
    const QString cDet = o.oDs->value(0, o.nColDetAct()).toString();
    EXPECT_EQ(cDet, QStringLiteral("4300000001 [Cliente deudor]: 100,10\r\n4310000002 [Efecto acreedor]: -20,02\r\n"));

    // A typed leaf moves its totals at once and goes at the next calculation.
    o.oDs->setValue(0, o.nColAct(), 500.0);
    o.Calcular(2024, 12, true);
    EXPECT_EQ(importes(o, "A.1").first, 50000);
    EXPECT_EQ(importes(o, "A").first, 154000);
    EXPECT_EQ(o.cLog.count(QStringLiteral("NOEXISTE")), 1);
    o.Calcular(2024, 12);
    EXPECT_EQ(importes(o, "A.1").first, 8008);
    EXPECT_EQ(importes(o, "A").first, 112008);
}

TEST_F(EstadosTest, ElBalanceCuadraAntesYDespuesDeRegularizarYLasPerdidasYGananciasNoLeenLaRegularizacion)
{
    cuentas({{"5720000001", "Banco"}, {"6290000000", "Servicios"}});
    cuentas({{"1000000000", "Capital"}, {"1290000000", "Resultado"}, {"7000000000", "Ventas"}}, QStringLiteral("H"));
    asiento("1", {2024, 1, 1}, {"5720000001 D 1000", "1000000000 H 1000"});
    asiento("1", {2024, 5, 1}, {"5720000001 D 300", "7000000000 H 300"});
    asiento("1", {2024, 6, 1}, {"6290000000 D 75.25", "5720000001 H 75.25"});
    disena(TTipoEstado::BalSit, kBalancePequeno);
    TEstadoContable oBal(TTipoEstado::BalSit);
    ASSERT_TRUE(oBal.Cargar());
    disena(TTipoEstado::PyG, {{"1", 0, "70"}, {"2", 0, "(62)"}, {"A", 1, "1+2"}});
    TEstadoContable oPyG(TTipoEstado::PyG);
    ASSERT_TRUE(oPyG.Cargar());
    // Asked after regularisation before there is one, the result row still
    // carries what groups 6 and 7 hold, as in December: no difference.
    const auto comprueba = [&](const char* cFase, int nMes, qint64 nResultado) {
        oBal.Calcular(2024, nMes);
        oPyG.Calcular(2024, nMes);
        EXPECT_EQ(importes(oBal, "P.II").first, nResultado) << cFase << " " << nMes;
        EXPECT_EQ(importes(oBal, "DIF").first, 0) << cFase << " " << nMes;
        EXPECT_EQ(importes(oPyG, "A").first, nResultado) << cFase << " " << nMes;
    };
    const struct {
        int nMes;
        qint64 nResultado;
    } aCasos[] = {{4, 0}, {5, 30000}, {6, 22475}, {12, 22475}, {kMesRegularizado, 22475}};
    for (const auto& c : aCasos)
        comprueba("sin regularizar", c.nMes, c.nResultado);
    // The running result is told among the accounts behind the row.
    oBal.Calcular(2024, 12);
    EXPECT_EQ(oBal.oDs->value(4, oBal.nColDetAct()).toString(), QStringLiteral("Resultado en curso (grupos 6 y 7): -224,75\r\n"));

    ASSERT_TRUE(OSRV->Regulariza({2024, 12, 31}, QStringLiteral("1290000000"), QStringLiteral("Regularización")));
    for (const auto& c : aCasos)
        comprueba("regularizado", c.nMes, c.nResultado);
    // Closed, the year's balance sheet after regularisation still shows it.
    ASSERT_TRUE(OSRV->Cierra(QStringLiteral("Cierre"), QStringLiteral("Apertura")));
    for (const auto& c : aCasos)
        comprueba("cerrado", c.nMes, c.nResultado);
    EXPECT_EQ(importes(oBal, "A.2").first, 122475);
}

TEST_F(EstadosTest, ListadoConYSinTraspasoDelResultado)
{
    // The difference comes from an account the layout leaves out (555): the
    // year's result itself always lands on its row.
    cuentas({{"5720000001", "Banco"}});
    cuentas({{"1000000000", "Capital"}, {"5550000000", "Partidas pendientes"}}, QStringLiteral("H"));
    asiento("1", {2024, 1, 1}, {"5720000001 D 1000", "1000000000 H 1000"});
    asiento("1", {2024, 5, 1}, {"5720000001 D 250.50", "5550000000 H 250.50"});
    disena(TTipoEstado::BalSit, kBalancePequeno);
    TEstadoContable o(TTipoEstado::BalSit);
    ASSERT_TRUE(o.Cargar());
    o.Calcular(2024, 12);
    const auto linea = [](const QList<TLineaEstado>& a, const QString& cEmpieza) {
        for (const TLineaEstado& l : a)
            if (l.cTexto.startsWith(cEmpieza))
                return l;
        return TLineaEstado{};
    };
    {
        const QList<TLineaEstado> a = o.Listado({false, false});
        const TLineaEstado g = linea(a, "*) GANANCIA");
        EXPECT_EQ(Importes::Centimos(g.uAct.toDouble()), 25050);
        EXPECT_TRUE(g.uAnt.isNull());
        EXPECT_TRUE(linea(a, "*) PERDIDA").cTexto.isEmpty());
        int nGanancia = -1, nTotalP = -1;
        for (int i = 0; i < a.size(); ++i) {
            if (a[i].cTexto.startsWith("*) GANANCIA"))
                nGanancia = i;
            if (a[i].cTexto.startsWith("TOTAL PATRIMONIO"))
                nTotalP = i;
        }
        EXPECT_EQ(nGanancia + 1, nTotalP);
        EXPECT_EQ(Importes::Centimos(a[nTotalP].uAct.toDouble()), 125050);
        EXPECT_EQ(Importes::Centimos(linea(a, "TOTAL ACTIVO").uAct.toDouble()), 125050);
        EXPECT_TRUE(linea(a, "I) PATRIMONIO NETO").lSalto);
        EXPECT_TRUE(linea(a, "DIF").cTexto.isEmpty());
    }
    {
        const QList<TLineaEstado> a = o.Listado({true, true});
        EXPECT_TRUE(linea(a, "*) GANANCIA").cTexto.isEmpty());
        EXPECT_EQ(Importes::Centimos(linea(a, "II) Fila P.II").uAct.toDouble()), 25050);
        EXPECT_EQ(Importes::Centimos(linea(a, "TOTAL PATRIMONIO").uAct.toDouble()), 125050);
        EXPECT_TRUE(linea(a, "TOTAL PATRIMONIO").uAnt.isNull());
    }
    // A loss: the line before the total of assets, the amount added to it.
    asiento("1", {2024, 6, 1}, {"5550000000 D 400", "5720000001 H 400"});
    o.Calcular(2024, 12);
    const QList<TLineaEstado> a = o.Listado({false, false});
    EXPECT_EQ(Importes::Centimos(linea(a, "*) PERDIDA").uAct.toDouble()), 14950);
    EXPECT_EQ(Importes::Centimos(linea(a, "TOTAL ACTIVO").uAct.toDouble()), 100000);
    EXPECT_EQ(Importes::Centimos(linea(a, "TOTAL PATRIMONIO").uAct.toDouble()), 100000);
}

TEST_F(EstadosTest, IntegridadDelBalance)
{
    cuentas({{"5720000001", "Banco"}, {"5700000000", "Caja"}});
    cuentas({{"1000000000", "Capital"}}, QStringLiteral("H"));
    asiento("1", {2024, 1, 1}, {"5720000001 D 1000", "5700000000 D 10", "1000000000 H 1010"});
    disena(TTipoEstado::BalSit, {{"A.1", 0, "572+, 430"}, {"A.2", 0, "430"}, {"P.I", 0, "100, 4750+"}, {"A", 1, "A.1+A.2"}});
    TEstadoContable o(TTipoEstado::BalSit);
    ASSERT_TRUE(o.Cargar());
    EXPECT_EQ(o.CheckIntegridad(2024, 12),
              QStringLiteral("La cuenta 430 del grupo A.1 se está usando en el grupo A.2\r\n"
                             "La cuenta 430 del grupo A.2 se está usando en el grupo A.1\r\n"
                             "No se encontró reflejo para saldo contrario de la cuenta 572+\r\n"
                             "No se encontró reflejo para saldo contrario de la cuenta 4750+\r\n"
                             "No se encontró La cuenta 5700000000 en ningún grupo \r\n"));
}

TEST_F(EstadosTest, IntegridadDePerdidasYGanancias)
{
    cuentas({{"5720000001", "Banco"}, {"6290000000", "Servicios"}, {"6400000000", "Sueldos"}});
    asiento("1", {2024, 1, 1}, {"6290000000 D 10", "6400000000 D 20", "5720000001 H 30"});
    disena(TTipoEstado::PyG, {{"1", 0, "(62)"}, {"A", 1, "1"}});
    TEstadoContable o(TTipoEstado::PyG);
    ASSERT_TRUE(o.Cargar());
    EXPECT_EQ(o.CheckIntegridad(2024, 12), QStringLiteral("Cuenta 6400000000 no reflejada.\r\n"));
    EXPECT_EQ(importes(o, "A").first, -1000);
}

TEST_F(EstadosTest, CopiaAlMaestroYRestauracion)
{
    disena(TTipoEstado::BalSit, kBalancePequeno);
    TEstadoContable o(TTipoEstado::BalSit);
    ASSERT_TRUE(o.Cargar());
    const auto filas = [&](const QString& cDb) {
        return db().queryArray(QStringLiteral("SELECT Codigo, Id, Calculo, Descrip, Cuentas, RtdoEjer FROM ") + cDb
                               + QStringLiteral(" ORDER BY CAST( Codigo AS INTEGER )"));
    };
    const QList<QVariantList> aAntes = filas("BalancePyme");
    ASSERT_TRUE(o.SetDefault());
    db().run("DELETE FROM BalancePyme");
    db().run("INSERT INTO BalancePyme (Codigo, Id, Calculo, Descrip, Cuentas) VALUES (1, 'X', 0, 'Otra', '1')");
    QString cError;
    ASSERT_TRUE(o.Restore(&cError)) << cError.toStdString();
    EXPECT_EQ(filas("BalancePyme"), aAntes);
    EXPECT_EQ(o.oDs->rowCount(), aAntes.size());
    // Identifiers read back as written, the INTEGER column notwithstanding.
    EXPECT_EQ(o.oDs->value(0, o.nColId()).toString(), QStringLiteral("A.1"));
    // A failure rolls back and leaves nothing attached.
    {
        vsql::Database oMaster;
        ASSERT_TRUE(oMaster.open(oCo.masterPath(), DbKey::value(), vsql::Database::ReadWrite)) << oMaster.lastError().toStdString();
        oMaster.run("DROP TABLE BalancePyme");
    }
    EXPECT_FALSE(o.Restore(&cError));
    EXPECT_EQ(filas("BalancePyme"), aAntes);
    EXPECT_EQ(db().queryArray("PRAGMA database_list").size(), 1);
}

TEST(EstadoRestauracion, UnaRaizConComillaRestaura)
{
    const QByteArray cTmpAntes = qgetenv("TMPDIR");
    // A folder of its own: two test runs side by side must not share it.
    QTemporaryDir oRaiz(QDir::tempPath() + QStringLiteral("/raiz o'quote-XXXXXX"));
    ASSERT_TRUE(oRaiz.isValid());
    qputenv("TMPDIR", QFile::encodeName(oRaiz.path()));
    {
        TTestCompany oCo;
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        ASSERT_TRUE(oCo.root().contains(QLatin1Char('\'')));
        oCo.db().run("DELETE FROM BalancePyme");
        TEstadoContable o(TTipoEstado::BalSit);
        QString cError;
        ASSERT_TRUE(o.Restore(&cError)) << cError.toStdString();
        EXPECT_GT(o.oDs->rowCount(), 20);
    }
    if (cTmpAntes.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", cTmpAntes);
}

// The six shipped layouts on the realistic books, current year 2024 with
// 2023 closed beside it.
class EstadosRealesTest : public EstadosTest, public ::testing::WithParamInterface<int> {};

TEST_P(EstadosRealesTest, BalanceCuadraConElResultadoYPerdidasYGananciasLoIguala)
{
    librosReales();
    const int nTipo = GetParam();
    db().run("UPDATE Config SET TipBalSit = ?, TipPyG = ?", {nTipo, nTipo});
    OSRV->oRSConfig()->Load();
    ASSERT_EQ(OSRV->Periodo(), 2024);
    ASSERT_NE(resultado(2024), 0);
    ASSERT_NE(resultado(2023), 0);

    TEstadoContable oBal(TTipoEstado::BalSit), oPyG(TTipoEstado::PyG);
    ASSERT_TRUE(oBal.Cargar());
    ASSERT_TRUE(oPyG.Cargar());
    const QString cResultado = oPyG.oDs->value(oPyG.oDs->rowCount() - 1, oPyG.nColId()).toString();
    // Every month, before regularisation, after it and after closing: the
    // sheet squares in both years, the result row holds 129 and the running
    // result, and the profit-and-loss account shows the same months' result.
    // Asked after regularisation before there is one, the result row still
    // carries groups 6 and 7, as in December.
    const auto comprueba = [&](const char* cFase, int nMes) {
        SCOPED_TRACE(std::string(cFase) + " mes " + std::to_string(nMes));
        oBal.Calcular(2024, nMes);
        oPyG.Calcular(2024, nMes);
        EXPECT_EQ(oBal.cLog, QString());
        EXPECT_EQ(oPyG.cLog, QString());
        const QPair<qint64, qint64> nPyG{resultado(2024, nMes), resultado(2023, nMes)};
        EXPECT_EQ(importes(oPyG, cResultado), nPyG);
        EXPECT_EQ(importes(oBal, "DIF"), qMakePair(qint64(0), qint64(0)));
        EXPECT_EQ(importes(oBal, "P.A-1.VII"), qMakePair(saldo129(2024, nMes) + nPyG.first, saldo129(2023, nMes) + nPyG.second));
    };
    for (const int nMes : {1, 3, 6, 12, kMesRegularizado})
        comprueba("sin regularizar", nMes);
    EXPECT_EQ(oBal.CheckIntegridad(2024, 12), QString());
    EXPECT_EQ(oPyG.CheckIntegridad(2024, 12), QString());

    // With transfer both sides print the same totals, in both years, and
    // the equity side starts a page.
    oBal.Calcular(2024, 12);
    const QList<TLineaEstado> a = oBal.Listado({true, false});
    QVariant uActivoAct, uActivoAnt, uPasivoAct, uPasivoAnt;
    int nSaltos = 0;
    for (const TLineaEstado& l : a) {
        if (l.cTexto.startsWith(QStringLiteral("TOTAL ACTIVO"))) {
            uActivoAct = l.uAct;
            uActivoAnt = l.uAnt;
        }
        if (l.cTexto.startsWith(QStringLiteral("TOTAL PATRIMONIO"))) {
            uPasivoAct = l.uAct;
            uPasivoAnt = l.uAnt;
        }
        if (l.lSalto) {
            ++nSaltos;
            EXPECT_TRUE(l.cTexto.contains(QStringLiteral("PATRIMONIO NETO"))) << l.cTexto.toStdString();
        }
    }
    EXPECT_EQ(nSaltos, 1);
    EXPECT_EQ(Importes::Centimos(uActivoAct.toDouble()), Importes::Centimos(uPasivoAct.toDouble()));
    EXPECT_EQ(Importes::Centimos(uActivoAnt.toDouble()), Importes::Centimos(uPasivoAnt.toDouble()));
    EXPECT_GT(Importes::Centimos(uActivoAnt.toDouble()), 0);

    ASSERT_TRUE(OSRV->Regulariza({2024, 12, 31}, QStringLiteral("1290000000"), QStringLiteral("Regularización")));
    for (const int nMes : {3, 12, kMesRegularizado})
        comprueba("regularizado", nMes);
    EXPECT_EQ(importes(oBal, "A").second, Importes::Centimos(uActivoAnt.toDouble()));
    ASSERT_TRUE(OSRV->Cierra(QStringLiteral("Cierre del ejercicio"), QStringLiteral("Apertura del ejercicio")))
        << OSRV->cErrorMsg.toStdString();
    for (const int nMes : {3, 12, kMesRegularizado})
        comprueba("cerrado", nMes);
}

INSTANTIATE_TEST_SUITE_P(Modelos, EstadosRealesTest, ::testing::Values(1, 2, 3));

// Every account of the shipped chart (its grouping accounts continued with
// zeros, and the ledger accounts every company starts with) lands on exactly
// one line of each shipped layout, or on one line for each sign where the
// layout splits it by balance. Groups 1 to 5 on the balance sheets, 6 and 7
// on the profit-and-loss accounts.
TEST_F(EstadosTest, CadaCuentaDelPlanCaeEnUnaLineaDeCadaModelo)
{
    const struct {
        const char* cTabla;
        const char* cGrupos;
    } aModelos[] = {{"BalanceNormal", "12345"}, {"BalanceAbreviado", "12345"}, {"BalancePyme", "12345"},
                    {"PygNormal", "67"},        {"PygAbreviado", "67"},        {"PygPyme", "67"}};
    QStringList aPlan;
    for (const QVariantList& r : db().queryArray("SELECT Codigo FROM CtasAgrup WHERE length( Codigo ) >= 3 "
                                                 "UNION SELECT Codigo FROM Cuentas"))
        aPlan << r.value(0).toString().leftJustified(10, QLatin1Char('0'));
    ASSERT_GT(aPlan.size(), 500);
    for (const auto& m : aModelos) {
        struct Item {
            QString cId, cPrefijo;
            QChar cSigno;
        };
        QList<Item> aItems;
        for (const QVariantList& r :
             db().queryArray(QStringLiteral("SELECT Id, Cuentas FROM ") + m.cTabla + QStringLiteral(" WHERE Calculo <= 0")))
            for (const QString& c : TEstadoContable::Items(r.value(1).toString())) {
                const QString cPrefijo = TEstadoContable::SinSigno(c);
                aItems << Item{r.value(0).toString(), cPrefijo, cPrefijo == c ? QChar() : c.back()};
            }
        ASSERT_FALSE(aItems.isEmpty()) << m.cTabla;
        int nCuentas = 0;
        for (const QString& cCuenta : std::as_const(aPlan)) {
            if (!QString::fromLatin1(m.cGrupos).contains(cCuenta.at(0)))
                continue;
            ++nCuentas;
            QStringList aSin, aDeudor, aAcreedor;
            for (const Item& i : std::as_const(aItems))
                if (cCuenta.startsWith(i.cPrefijo))
                    (i.cSigno.isNull() ? aSin : i.cSigno == QLatin1Char('+') ? aDeudor : aAcreedor) << i.cId + QLatin1Char(':') + i.cPrefijo;
            const bool lUna = aSin.size() == 1 && aDeudor.isEmpty() && aAcreedor.isEmpty();
            const bool lPorSigno = aSin.isEmpty() && aDeudor.size() == 1 && aAcreedor.size() == 1;
            EXPECT_TRUE(lUna || lPorSigno) << m.cTabla << " " << cCuenta.toStdString() << ": "
                                           << (aSin + aDeudor + aAcreedor).join(QStringLiteral(", ")).toStdString();
        }
        EXPECT_GT(nCuentas, 100) << m.cTabla;
    }
}

// The accounts the models name on their own line, each with a balance, on
// the line it belongs to: nothing is left to the difference.
TEST_F(EstadosTest, CuentasDeLosModelosEnSuLinea)
{
    const struct {
        int nTipo;
        const char* cCuenta;
        const char* cId;
        bool lAcreedora;
    } aCasos[] = {
        {1, "2900000001", "A.A.I.6", true},   {1, "1341000001", "P.A-2.II", true}, {1, "1500000001", "P.B.VII", true},
        {1, "5020000001", "P.C.VII", true},   {1, "5500000001", "A.B.V.5", false}, {1, "5500000002", "P.C.III.5", true},
        {1, "5540000001", "A.B.V.5", false},  {1, "1950000001", "P.C.VII", false}, {1, "2960000001", "A.A.V.1", true},
        {1, "1146000001", "P.A-1.III.2", true}, {1, "4759000001", "P.C.V.6", true}, {1, "5960000001", "A.B.V.1", true},
        {2, "1341000001", "P.A-2", true},     {2, "1500000001", "P.B.VII", true},  {2, "5500000001", "A.B.V", false},
        {3, "1500000001", "P.B.VII", true},   {3, "5500000002", "P.C.II.3", true}, {3, "1370000001", "P.A-2", true},
        {3, "2960000001", "A.A.V", true},     {3, "5850000001", "P.C.II.3", true},
    };
    cuentas({{"5720000001", "Banco"}});
    int nDia = 0;
    for (const auto& c : aCasos) {
        cuentas({{c.cCuenta, "Cuenta del modelo"}}, c.lAcreedora ? QStringLiteral("H") : QStringLiteral("D"));
        asiento("1", QDate(2024, 1, 1).addDays(nDia++),
                {QString::fromLatin1(c.cCuenta) + (c.lAcreedora ? " H 100" : " D 100"),
                 QStringLiteral("5720000001") + (c.lAcreedora ? " D 100" : " H 100")});
    }
    for (const auto& c : aCasos) {
        db().run("UPDATE Config SET TipBalSit = ?", {c.nTipo});
        OSRV->oRSConfig()->Load();
        TEstadoContable o(TTipoEstado::BalSit);
        ASSERT_TRUE(o.Cargar());
        o.Calcular(2024, 12);
        QString cDetalle;
        for (int r = 0; r < o.oDs->rowCount(); ++r)
            if (o.oDs->value(r, o.nColId()).toString() == QLatin1String(c.cId))
                cDetalle = o.oDs->value(r, o.nColDetAct()).toString();
        EXPECT_TRUE(cDetalle.contains(QString::fromLatin1(c.cCuenta))) << c.nTipo << " " << c.cCuenta << " " << c.cId;
        EXPECT_EQ(importes(o, "DIF").first, 0) << c.nTipo << " " << c.cCuenta;
    }
}
