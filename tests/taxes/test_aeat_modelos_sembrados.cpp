// The models every company starts with, run on one quarter of small books:
// the boxes of the 303, 111, 115, 390 and 130 and the 303's file at the
// positions of its record design.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "taxes/core/TAeatModelo.h"
#include "tests/support/TTestCompany.h"
#include "taxes/core/DefModeloAeat.h"
#include "taxes/core/ModelosAeat.h"
#include "tests/taxes/DisenoAeat.h"
#include "tests/taxes/ModeloFixture.h"

using namespace modelos;

namespace {

// The books of a quarter, the second of 2024 unless told.
void librosDelTrimestre(TMyDataSource& d, const QDate& f = QDate(2024, 5, 15), int nPrimero = 0)
{
    const int n = nPrimero;
    factura(d, n + 1, "R", f, {{21, 10000, 2100}});
    factura(d, n + 2, "R", f, {{22, 2500, 250}});
    factura(d, n + 3, "R", f, {{23, 800, 32}});
    factura(d, n + 4, "R", f, {{21, 1000, 210, 52}});
    factura(d, n + 5, "R", f, {{21, -500, -105}});
    factura(d, n + 6, "R", f, {{28, 3000, 0}});
    factura(d, n + 7, "R", f, {{27, 1200, 0}});
    factura(d, n + 8, "S", f, {{1, 4000, 840}});
    factura(d, n + 9, "S", f, {{1, 1000, 210}});
    factura(d, n + 10, "S", f, {{6, 1500, 315}});
    factura(d, n + 11, "S", f, {{10, 2000, 420}});
    factura(d, n + 12, "S", f, {{14, 600, 126}});
    factura(d, n + 13, "S", f, {{19, 100, 10}});
    factura(d, n + 14, "S", f, {{1, 1000, 210}});
    retencion(d, n + 9, 1, "Z", f, 1000, 19);
    retencion(d, n + 14, 2, "G", f, 1000, 15);
    retencion(d, n + 20, 3, "A", f, 6000, 15);
}

QStringList casillas(const TAeatModelo& o, const QList<int>& aCasillas)
{
    QStringList a;
    for (int n : aCasillas) {
        const vscript::Value v = o.Casilla(n);
        a << QStringLiteral("[%1] %2").arg(n, 2, 10, QLatin1Char('0')).arg(v.isString() ? v.toString() : QString::number(v.toNumber(), 'f', 2));
    }
    return a;
}

QStringList esperado(const QList<QPair<int, const char*>>& a)
{
    QStringList r;
    for (const auto& p : a)
        r << QStringLiteral("[%1] %2").arg(p.first, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(p.second));
    return r;
}

QList<int> claves(const QList<QPair<int, const char*>>& a)
{
    QList<int> r;
    for (const auto& p : a)
        r << p.first;
    return r;
}

// The boxes of the worked quarter, whatever the design they are written in.
const QList<QPair<int, const char*>> kTrimestre = {
    {1, "800.00"},   {2, "4.00"},     {3, "32.00"},   {4, "2500.00"}, {5, "10.00"},   {6, "250.00"},  {7, "10500.00"},
    {8, "21.00"},    {9, "2205.00"},  {10, "2000.00"}, {11, "420.00"}, {12, "600.00"}, {13, "126.00"}, {22, "1000.00"},
    {23, "5.20"},    {24, "52.00"},   {27, "3085.00"}, {28, "6600.00"}, {29, "1386.00"}, {30, "1500.00"}, {31, "315.00"},
    {36, "2000.00"}, {37, "420.00"},  {45, "2121.00"}, {46, "964.00"}, {59, "3000.00"}, {60, "1200.00"}, {64, "964.00"},
    {65, "100.00"},  {66, "964.00"},  {110, "300.00"}, {78, "300.00"}, {87, "0.00"},    {69, "664.00"}, {71, "664.00"}};

// The boxes read back from a written file at the place the design gives
// them: the file is page 0's head (328 characters), then the design's pages
// in order, each as long as its sheet says.
QStringList casillasDelFichero(const QString& cTexto, const QStringList& aHojas, const QList<int>& aCasillas)
{
    using namespace disenos;
    QStringList a;
    for (int nCasilla : aCasillas) {
        int nInicio = 328;
        QString cValor = QStringLiteral("(no está en el diseño)");
        for (const QString& cHoja : aHojas) {
            const QList<TCampoDiseno> aHoja = leeHoja(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/aeat/") + cHoja + QStringLiteral(".csv"));
            int nFin = 0;
            for (const TCampoDiseno& c : aHoja) {
                nFin = qMax(nFin, c.cPos.toInt() + c.cLon.toInt() - 1);
                if (casillaDe(c.cDescripcion) == nCasilla && cValor.startsWith(QLatin1Char('('))) {
                    const QString t = cTexto.mid(nInicio + c.cPos.toInt() - 1, c.cLon.toInt());
                    const bool lNeg = t.startsWith(QLatin1Char('N'));
                    const double v = (lNeg ? t.mid(1) : t).toLongLong() / 100.0;
                    cValor = QString::number(lNeg ? -v : v, 'f', 2);
                }
            }
            nInicio += nFin;
        }
        a << QStringLiteral("[%1] %2").arg(nCasilla, 2, 10, QLatin1Char('0')).arg(cValor);
    }
    return a;
}

QList<double> versiones303()
{
    QList<double> a;
    const vsql::Dataset ds = OSRV->GetDSEmpresa()->query("SELECT Version FROM Modelos WHERE Modelo = '303'");
    for (int r = 0; r < ds.rowCount(); ++r)
        a << ds.value(r, 0).toString().toDouble();
    return a;
}

} // namespace

// Each period is served by the newest version whose first period is not
// after it: the year, then the quarter after the point.
TEST(ModelosSembrados, VersionQueSirveCadaPeriodo)
{
    const QList<double> a = {2022.00, 2023.00, 2024.40};
    const struct {
        int nEjercicio;
        const char* cPeriodo;
        double nVersion;
    } aCasos[] = {{2021, "4T", 0},       {2022, "1T", 2022.00}, {2022, "12", 2022.00}, {2023, "01", 2023.00},
                  {2024, "3T", 2023.00}, {2024, "09", 2023.00}, {2024, "10", 2024.40}, {2024, "4T", 2024.40},
                  {2024, "A", 2023.00},  {2026, "1T", 2024.40}};
    for (const auto& c : aCasos)
        EXPECT_DOUBLE_EQ(VersionParaPeriodo(a, c.nEjercicio, c.cPeriodo), c.nVersion) << c.nEjercicio << " " << c.cPeriodo;
    EXPECT_DOUBLE_EQ(VersionParaVersion(a, 2024.00), 2023.00);
    EXPECT_DOUBLE_EQ(VersionParaVersion(a, 2024.40), 2024.40);
    EXPECT_DOUBLE_EQ(VersionParaVersion(a, 2021.00), 0);
}

// The worked quarter through the 2023 design: the same boxes, each read at
// the place of its design in the file ([27] at 617 of page 01 now).
TEST(ModelosSembrados, Modelo303Diseno2023)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& d = oCo.db();
    librosDelTrimestre(d);
    historico(d, "303", 2024, "1T", 71, "-300.00");
    historico(d, "303", 2024, "1T", 87, "0.00");
    const double nVersion = VersionParaPeriodo(versiones303(), 2024, "2T");
    ASSERT_DOUBLE_EQ(nVersion, 2023.00);
    TScopedRecordingPresenter oRec;
    TAeatModelo o(303, nVersion);
    ASSERT_TRUE(o.LoadData(2024, "2T"));
    ASSERT_TRUE(o.Calculate());
    EXPECT_TRUE(oRec->aShown.isEmpty());
    EXPECT_EQ(casillas(o, claves(kTrimestre)), esperado(kTrimestre));
    QString cTexto;
    ASSERT_TRUE(o.TextoFichero(cTexto));
    EXPECT_EQ(casillasDelFichero(cTexto, {"DR303e23_DP30301", "DR303e23_DP30303", "DR303e23_DP303DID"}, claves(kTrimestre)),
              esperado(kTrimestre));
    EXPECT_EQ(cTexto.mid(328 + 616, 17), "00000000000308500");
    EXPECT_EQ(cTexto.right(18 + 12).left(12), "</T303DID00>");
}

// The same books dated in the fourth quarter of 2024 go through the 2.02
// design, [27] read at its place there.
TEST(ModelosSembrados, Modelo303Diseno2024CuartoTrimestre)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& d = oCo.db();
    librosDelTrimestre(d, QDate(2024, 11, 15));
    historico(d, "303", 2024, "3T", 71, "-300.00");
    historico(d, "303", 2024, "3T", 87, "0.00");
    const double nVersion = VersionParaPeriodo(versiones303(), 2024, "4T");
    ASSERT_DOUBLE_EQ(nVersion, 2024.40);
    TScopedRecordingPresenter oRec;
    TAeatModelo o(303, nVersion);
    ASSERT_TRUE(o.LoadData(2024, "4T"));
    ASSERT_TRUE(o.Calculate());
    EXPECT_TRUE(oRec->aShown.isEmpty());
    QList<QPair<int, const char*>> a = kTrimestre;
    a << qMakePair(167, "0.00") << qMakePair(170, "0.00");
    EXPECT_EQ(casillas(o, claves(a)), esperado(a));
    QString cTexto;
    ASSERT_TRUE(o.TextoFichero(cTexto));
    EXPECT_EQ(casillasDelFichero(cTexto, {"DR303e24v200_DP30301", "DR303e24v200_DP30303", "DR303e24v200_DP303DID"}, claves(a)),
              esperado(a));
    EXPECT_EQ(cTexto.left(17), "<T30302024" "4T0000>");
}

// "Importar de configuración por defecto" on a 303 takes the version that
// serves the form's own: 2023.00 for a form of 2024.00, 2024.40 for one of
// 2026.00.
TEST(ModelosSembrados, DefectoSegunVersion)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    const struct {
        double nForm;
        double nTomada;
        int nPos27;
    } aCasos[] = {{2022.00, 2022.00, 500}, {2024.00, 2023.00, 617}, {2026.00, 2024.40, 617}};
    for (const auto& c : aCasos) {
        TDefModeloAeat o;
        o.nModelo = 303;
        o.nVersion = c.nForm;
        QString cError;
        ASSERT_TRUE(o.TomaDefecto(cError)) << cError.toStdString();
        EXPECT_DOUBLE_EQ(o.nVersion, c.nTomada) << c.nForm;
        int nPos = 0;
        for (const auto& f : o.aPaginas[1])
            if (f.nCasilla == 27)
                nPos = f.nImpOffset;
        EXPECT_EQ(nPos, c.nPos27) << c.nForm;
    }
}

TEST(ModelosSembrados, Modelo303SegundoTrimestre)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& d = oCo.db();
    librosDelTrimestre(d);
    historico(d, "303", 2024, "1T", 71, "-300.00");
    historico(d, "303", 2024, "1T", 87, "0.00");
    TScopedRecordingPresenter oRec;
    TAeatModelo o(303, 2022);
    ASSERT_FALSE(o.IsError());
    ASSERT_TRUE(o.LoadData(2024, "2T"));
    ASSERT_TRUE(o.Calculate());
    EXPECT_TRUE(oRec->aShown.isEmpty());
    const QList<QPair<int, const char*>> a = {
        {1, "800.00"},   {2, "4.00"},     {3, "32.00"},   {4, "2500.00"}, {5, "10.00"},   {6, "250.00"},  {7, "10500.00"},
        {8, "21.00"},    {9, "2205.00"},  {10, "2000.00"}, {11, "420.00"}, {12, "600.00"}, {13, "126.00"}, {22, "1000.00"},
        {23, "5.20"},    {24, "52.00"},   {27, "3085.00"}, {28, "6600.00"}, {29, "1386.00"}, {30, "1500.00"}, {31, "315.00"},
        {36, "2000.00"}, {37, "420.00"},  {45, "2121.00"}, {46, "964.00"}, {59, "3000.00"}, {60, "1200.00"}, {64, "964.00"},
        {65, "100.00"},  {66, "964.00"},  {110, "300.00"}, {78, "300.00"}, {87, "0.00"},    {69, "664.00"}, {71, "664.00"}};
    EXPECT_EQ(casillas(o, claves(a)), esperado(a));

    // The file: envelope, page 01 and page 03 of the design, with [27] at
    // position 500 of page 01 and the kind of return from the result.
    QString cTexto;
    ASSERT_TRUE(o.TextoFichero(cTexto));
    ASSERT_EQ(cTexto.size(), 346 + 1464 + 1200);
    EXPECT_EQ(cTexto.left(17), "<T30302024" "2T0000>");
    EXPECT_EQ(cTexto.mid(17, 5), "<AUX>");
    EXPECT_EQ(cTexto.mid(322, 6), "</AUX>");
    const QString cPag1 = cTexto.mid(328, 1464);
    EXPECT_EQ(cPag1.left(13), "<T30301000> I");
    EXPECT_EQ(cPag1.mid(102, 6), "20242T");
    EXPECT_EQ(cPag1.mid(129, 17), "00000000000080000");
    EXPECT_EQ(cPag1.mid(146, 5), "00400");
    EXPECT_EQ(cPag1.mid(499, 17), "00000000000308500");
    EXPECT_EQ(cPag1.right(12), "</T30301000>");
    const QString cPag3 = cTexto.mid(328 + 1464, 1200);
    EXPECT_EQ(cPag3.left(11), "<T30303000>");
    EXPECT_EQ(cPag3.mid(356, 17), "00000000000066400");
    EXPECT_EQ(cPag3.right(12), "</T30303000>");
    EXPECT_EQ(cTexto.right(18), "</T303020242T0000>");
}

TEST(ModelosSembrados, Retenciones111y115)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    librosDelTrimestre(oCo.db());
    TScopedRecordingPresenter oRec;
    TAeatModelo o111(111, 2016);
    ASSERT_TRUE(o111.LoadData(2024, "2T"));
    ASSERT_TRUE(o111.Calculate());
    const QList<QPair<int, const char*>> a111 = {{1, "1.00"}, {2, "6000.00"}, {3, "900.00"}, {7, "1.00"}, {8, "1000.00"},
                                                 {9, "150.00"}, {28, "1050.00"}, {30, "1050.00"}};
    EXPECT_EQ(casillas(o111, claves(a111)), esperado(a111));
    QString cTexto;
    ASSERT_TRUE(o111.TextoFichero(cTexto));
    // The envelope of the design ends with CR LF.
    EXPECT_EQ(cTexto.size(), 348 + 1000);
    EXPECT_EQ(cTexto.right(2), "\r\n");

    TAeatModelo o115(115, 2015);
    ASSERT_TRUE(o115.LoadData(2024, "2T"));
    ASSERT_TRUE(o115.Calculate());
    const QList<QPair<int, const char*>> a115 = {{1, "1.00"}, {2, "1000.00"}, {3, "190.00"}, {5, "190.00"}};
    EXPECT_EQ(casillas(o115, claves(a115)), esperado(a115));
    ASSERT_TRUE(o115.TextoFichero(cTexto));
    ASSERT_EQ(cTexto.size(), 348 + 500);
    EXPECT_EQ(cTexto.mid(328, 13), "<T11501000> I");
    EXPECT_EQ(cTexto.mid(328 + 108, 15), "000000000000001");
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

// A year holding only the quarter's books: the 390 gives the 303's bases
// and quotas by rate (the intra-Community acquisition of 21% in [25] and
// [26], not in the 4% boxes [21] and [22]; the surcharge of 5,2% in [601]
// and [602]) and its accrued and deductible totals.
TEST(ModelosSembrados, Modelo390DelAnio)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    librosDelTrimestre(oCo.db());
    TAeatModelo o(390, 2022);
    ASSERT_TRUE(o.LoadData(2024, "A"));
    ASSERT_TRUE(o.Calculate());
    const QList<QPair<int, const char*>> a = {
        {1, "800.00"},   {2, "32.00"},   {3, "2500.00"}, {4, "250.00"},  {5, "10500.00"}, {6, "2205.00"}, {21, "0.00"},
        {25, "2000.00"}, {26, "420.00"}, {27, "600.00"}, {28, "126.00"}, {601, "1000.00"}, {602, "52.00"}, {47, "3085.00"}, {48, "6600.00"},
        {49, "1386.00"}, {50, "1500.00"}, {51, "315.00"}, {56, "2000.00"}, {57, "420.00"}, {64, "2121.00"}, {65, "964.00"}};
    EXPECT_EQ(casillas(o, claves(a)), esperado(a));
}

// Income and expenses of the year to date without the regularisation
// journal, the withholdings borne, and the earlier quarter's instalment.
TEST(ModelosSembrados, Modelo130)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& d = oCo.db();
    apunte(d, 1, QDate(2024, 2, 10), "7050000000", "H", 10000);
    apunte(d, 2, QDate(2024, 5, 10), "7050000000", "H", 20000);
    apunte(d, 3, QDate(2024, 4, 10), "6000000000", "D", 18000);
    apunte(d, 4, QDate(2024, 6, 10), "4730000000", "D", 600);
    apunte(d, 5, QDate(2024, 6, 30), "7050000000", "D", 5000, "R");
    apunte(d, 6, QDate(2024, 7, 10), "7050000000", "H", 9000);
    historico(d, "130", 2024, "1T", 7, "1000.00");
    TAeatModelo o(130, 2015);
    o.LoadData(2024, "2T");
    ASSERT_TRUE(o.Calculate());
    const QList<QPair<int, const char*>> a = {{1, "30000.00"}, {2, "18000.00"}, {3, "12000.00"}, {4, "2400.00"},
                                              {5, "1000.00"},  {6, "600.00"},    {7, "800.00"},    {19, "800.00"}};
    EXPECT_EQ(casillas(o, claves(a)), esperado(a));
    QString cTexto;
    ASSERT_TRUE(o.TextoFichero(cTexto));
    EXPECT_EQ(cTexto.size(), 346 + 600);
}

// A year whose four 303s were written and saved: every 390 box equals what
// the four returns declared for the same concept, the results included
// (three quarters to pay, the last one to be refunded, the previous year's
// amount to offset applied in the first).
TEST(ModelosSembrados, Modelo390EsLaSumaDeLos303)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& d = oCo.db();
    for (int q = 0; q < 4; ++q)
        librosDelTrimestre(d, QDate(2024, 3 * q + 2, 10 + q), 100 * q);
    factura(d, 400, "S", QDate(2024, 11, 20), {{1, 10000, 2100}});
    historico(d, "303", 2023, "4T", 71, "-300.00");
    historico(d, "303", 2023, "4T", 87, "0.00");
    QTemporaryDir oDir;
    const QStringList aPeriodos = {"1T", "2T", "3T", "4T"};
    for (const QString& cPer : aPeriodos) {
        TAeatModelo o(303, VersionParaPeriodo(versiones303(), 2024, cPer));
        o.LoadData(2024, cPer);
        ASSERT_TRUE(o.Calculate());
        ASSERT_TRUE(o.Export(oDir.filePath("303_" + cPer), true)) << cPer.toStdString();
    }
    auto declarado = [&](int nCasilla, const QStringList& aPer) {
        double n = 0;
        for (const QString& cPer : aPer)
            n += d.scalar("SELECT Valor FROM ModelosHistorico WHERE Modelo = '303' AND Ejercicio = 2024 AND Periodo = ?"
                          " AND CAST(Casilla AS INTEGER) = ?",
                          {cPer, nCasilla})
                     .toString()
                     .toDouble();
        return n;
    };
    TScopedRecordingPresenter oRec;
    TAeatModelo o390(390, 2022);
    ASSERT_TRUE(o390.LoadData(2024, "A"));
    ASSERT_TRUE(o390.Calculate());
    EXPECT_TRUE(oRec->aShown.isEmpty());
    const struct {
        QList<int> a390;
        QList<int> a303;
    } aConceptos[] = {{{700}, {150}}, {{701}, {152}}, {{1}, {1}},    {{2}, {3}},     {{702}, {153}}, {{703}, {155}}, {{3}, {4}},
                      {{4}, {6}},     {{5}, {7}},     {{6}, {9}},    {{716, 21, 718, 23, 25}, {10}}, {{717, 22, 719, 24, 26}, {11}},
                      {{27}, {12}},   {{28}, {13}},   {{601}, {22}}, {{602}, {24}},  {{47}, {27}},   {{48}, {28}},   {{49}, {29}},
                      {{50}, {30}},   {{51}, {31}},   {{52}, {32}},  {{53}, {33}},   {{56}, {36}},   {{57}, {37}},   {{58}, {38}},
                      {{59}, {39}},   {{61}, {42}},   {{62}, {41}},  {{64}, {45}},   {{65}, {46}},   {{84}, {46}},   {{85}, {78}},
                      {{103}, {59}},  {{104}, {60}},  {{110}, {120}}, {{125}, {122}}};
    for (const auto& c : aConceptos) {
        double n390 = 0, n303 = 0;
        for (int b : c.a390)
            n390 += o390.Casilla(b).toNumber();
        for (int b : c.a303)
            n303 += declarado(b, aPeriodos);
        EXPECT_NEAR(n390, n303, 0.001) << "390 " << c.a390.first() << " / 303 " << c.a303.first();
    }
    // The results: [95] the quarters to pay, [98] the last one refunded.
    double nPagar = 0;
    for (const QString& cPer : aPeriodos)
        nPagar += qMax(0.0, declarado(71, {cPer}));
    EXPECT_GT(nPagar, 0);
    EXPECT_NEAR(o390.Casilla(95).toNumber(), nPagar, 0.001);
    EXPECT_LT(declarado(71, {"4T"}), 0);
    EXPECT_NEAR(o390.Casilla(98).toNumber(), -declarado(71, {"4T"}), 0.001);
    EXPECT_NEAR(o390.Casilla(85).toNumber(), 300, 0.001);
    EXPECT_NEAR(o390.Casilla(86).toNumber(), declarado(46, aPeriodos) - 300, 0.001);
    // The annual return's envelope names the period "0A".
    QString cTexto;
    ASSERT_TRUE(o390.TextoFichero(cTexto));
    EXPECT_EQ(cTexto.left(17), "<T39002024" "0A0000>");
    EXPECT_EQ(cTexto.mid(328, 11), "<T39001000>");
    EXPECT_EQ(cTexto.right(18), "</T390020240A0000>");
}
