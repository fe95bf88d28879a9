// The accounting charts: their figures, the chart control and the page.
#include "tests/statements/PaginasFixture.h"

#include "components/TVlmControls.h"
#include "components/TVlmThemeManager.h"
#include "shell/TPageRegistry.h"
#include "statements/Estados.h"
#include "masters/TEdCuenta.h"
#include "statements/TFldGraficos.h"
#include "statements/TRMChartX.h"
#include "statements/core/TGraficosDatos.h"

#include <QChart>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace est;

namespace {

struct GraficosTest : PaginasTest {
    void SetUp() override
    {
        PaginasTest::SetUp();
        // Two years of entries.
        db().run("UPDATE Config SET FecRangoIni = '2023-01-01', FecRangoFin = '2024-12-31'");
        OSRV->oRSConfig()->Load();
        cuentas({{"5720000001", "Banco"}, {"6000000000", "Compras"}, {"6100000000", "Variación de existencias"},
                 {"6290000000", "Otros servicios"}, {"3000000000", "Mercaderías"}});
        cuentas({{"7000000000", "Ventas"}, {"7050000000", "Servicios"}}, QStringLiteral("H"));
    }
};

} // namespace

TEST(GraficosDatos, SeriesComoTextoYMeses)
{
    EXPECT_EQ(ARRAY2GRAPHDATA({1, 2.5, -3, 1234567.891}), QStringLiteral("1.00*2.50*-3.00*1234567.89"));
    EXPECT_EQ(EtiquetasMeses().join('*'), QStringLiteral("Ene*Feb*Mar*Abr*May*Jun*Jul*Ago*Sep*Oct*Nov*Dic"));
    EXPECT_EQ(CodigoAgrupacion(QStringLiteral("572: Bancos e instituciones (D)")), QStringLiteral("572"));
    EXPECT_EQ(CaptionTarta(2024, true), QStringLiteral("Peso de las distintas áreas de gasto del periodo: 2024"));
}

TEST_F(GraficosTest, CuentaAcreedoraEnPositivoYEscalaEnMiles)
{
    for (int m = 1; m <= 12; ++m)
        asiento("1", {2024, m, 10}, {"5720000001 D 500", "7000000000 H 500"});
    auto o = DatosMensuales(QStringLiteral("7000000000"), 2024, true);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->aAnio, QList<double>(12, 500.0));
    EXPECT_EQ(o->aAnterior, QList<double>(12, 0.0));
    EXPECT_EQ(o->cEje(), QStringLiteral("Euros"));
    EXPECT_FALSE(DatosMensuales(QStringLiteral("7050000000"), 2024, true));

    // This year above a million with a small December the year before: euros.
    asiento("1", {2024, 6, 1}, {"5720000001 D 1500000", "7050000000 H 1500000"});
    o = DatosMensuales(QStringLiteral("7050000000"), 2024, true);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->lMiles);
    EXPECT_EQ(o->aAnio.at(5), 1500000.0);
    // The year before's December above a million: thousands. The closed year
    // takes no new entries, so its lines go in as the books hold them.
    for (const auto& [c, t] : QList<QPair<QString, QString>>{{"5720000001", "D"}, {"7050000000", "H"}})
        db().run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) "
                 "VALUES (900, '1', '2023-12-01', ?, 'Venta', ?, 2000000)",
                 {c, t});
    o = DatosMensuales(QStringLiteral("7050000000"), 2024, true);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->lMiles);
    EXPECT_EQ(o->cEje(), QStringLiteral("Miles de Euros"));
    EXPECT_EQ(o->aAnterior.at(11), 2000.0);
    EXPECT_EQ(o->aAnio.at(5), 1500.0);
}

TEST_F(GraficosTest, TartaDeGastosSinLosGruposConSaldoAcreedor)
{
    asiento("1", {2024, 3, 1}, {"6000000000 D 700", "5720000001 H 700"});
    asiento("1", {2024, 3, 2}, {"6290000000 D 300.50", "5720000001 H 300.50"});
    // Stock grew: 61 ends in credit and is left out.
    asiento("1", {2024, 12, 31}, {"3000000000 D 200", "6100000000 H 200"});
    auto a = DatosTarta(2024, true);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->size(), 2);
    EXPECT_EQ(a->at(0).cEtiqueta, QStringLiteral("60 Compras"));
    EXPECT_EQ(a->at(0).nImporte, 700.0);
    EXPECT_EQ(a->at(1).cEtiqueta, QStringLiteral("62 Servicios exteriores"));
    EXPECT_EQ(a->at(1).nImporte, 300.5);
    EXPECT_FALSE(DatosTarta(2022, true));
}

TEST(RMChartX, DibujaSeVaciaYRecibeElRaton)
{
    TRMChartX o;
    o.resize(500, 340);
    int nPulsado = 0, nBoton = 0;
    o.MouseDown = [&](int& b, int&, int&, int&, QVariantMap&) {
        ++nPulsado;
        nBoton = b;
    };
    ASSERT_EQ(o.DibujaMensual(QStringLiteral("Prueba"), QStringLiteral("Empresa"), EtiquetasMeses(),
                              {{QStringLiteral("Año 2024"), QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, Qt::blue}},
                              QStringLiteral("Euros"), true, true, true),
              0);
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    const QImage img = o.grab().toImage();
    // Not one colour: something was drawn.
    const QRgb c0 = img.pixel(0, 0);
    bool lDistinto = false;
    for (int y = 0; y < img.height() && !lDistinto; y += 7)
        for (int x = 0; x < img.width() && !lDistinto; x += 7)
            lDistinto = img.pixel(x, y) != c0;
    EXPECT_TRUE(lDistinto);
    EXPECT_EQ(o.chart()->series().size(), 1);
    QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(nPulsado, 1);
    EXPECT_EQ(nBoton, 1);
    o.Reset();
    EXPECT_TRUE(o.chart()->series().isEmpty());
    EXPECT_TRUE(o.chart()->axes().isEmpty());
    EXPECT_FALSE(o.lDibujado());
}

TEST_F(GraficosTest, PaginaImprimeSoloTrasCalcularYElPdfLlevaElTitulo)
{
    asiento("1", {2024, 2, 1}, {"5720000001 D 1234.56", "7000000000 H 1234.56"});
    auto* p = abre<TFldGraficos>(QStringLiteral("Graficos"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->cCaption(), QStringLiteral("Gráficos contables"));
    EXPECT_FALSE(p->Imprime(2));
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("Gráfico aún no instanciado. Imposible continuar."));

    p->oCuenta->oEdit->setText(QStringLiteral("7000000000"));
    ASSERT_TRUE(p->Calcular());
    EXPECT_FALSE(p->oBtnCalcular->isEnabled());
    EXPECT_EQ(p->oChart->cTitulo(), QStringLiteral("7000000000: Ventas"));
    QTemporaryDir oDir;
    const QString cPdf = oDir.filePath("grafico.pdf");
    ASSERT_TRUE(p->Imprime(1, cPdf));
    QProcess oPdf;
    oPdf.start(QStringLiteral("pdftotext"), {cPdf, QStringLiteral("-")});
    ASSERT_TRUE(oPdf.waitForFinished(60000));
    const QString cTexto = QString::fromUtf8(oPdf.readAllStandardOutput());
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Tabulon Local - 7000000000: Ventas"))) << cTexto.toStdString();

    // No movement: the message, and the chart hidden.
    p->oCbGrafico->setCurrentIndex(3);
    EXPECT_TRUE(p->oBtnCalcular->isEnabled());
    p->aOpc[3].oSpAnio->setValue(2022);
    EXPECT_FALSE(p->Calcular());
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("No hay datos sobre dicho periodo"));
    EXPECT_FALSE(p->oChart->isVisible());
    p->Close();
}
