// Depreciation schedules by the four methods, hand-computed, and the checks
// of the asset and type dialogs.
#include <gtest/gtest.h>

#include "assets/core/Amortizacion.h"
#include "services/Importes.h"

using namespace Amortizacion;

namespace {

// One named case: the inputs of a schedule and the quotas it must produce; the name is streamed
// with each failure so the case can be found.
struct TCaso {
    const char* cNombre;
    TDatos oDatos;
    QList<TCuota> aEsperado;
};

// Fills TDatos by aggregate initialization, so the argument order must match its field order:
// date, cost, residual, method, years, hours a day, maximum coefficient, maximum period. Hours
// default to 8 and both type limits default to 0.
TDatos datos(int nMetodo, double nCompra, double nResidual, int nAnios, const QDate& d, int nHoras = 8,
             double nCoefMax = 0, double nPerMax = 0)
{
    return {d, nCompra, nResidual, nMetodo, nAnios, nHoras, nCoefMax, nPerMax};
}

// Renders each quota as "period:amount:days " through Importes::Texto. Comparing these strings
// compares amounts as printed, to the cent, not as raw doubles, and a failure shows both whole
// schedules.
QString texto(const QList<TCuota>& a)
{
    QString c;
    for (const TCuota& o : a)
        c += QStringLiteral("%1:%2:%3 ").arg(o.nPeriodo).arg(Importes::Texto(o.nImporte)).arg(o.nDias);
    return c;
}

// Full-year quotas of 365 days for each year from nDesde to nHasta inclusive; anuales(2025, 2027,
// 250) gives three rows.
QList<TCuota> anuales(int nDesde, int nHasta, double nImporte)
{
    QList<TCuota> a;
    for (int n = nDesde; n <= nHasta; ++n)
        a << TCuota{n, nImporte, 365};
    return a;
}

}  // namespace

// Expected figures for the first case: 1000 over 4 years is 250 a year. Bought on 1 July, the
// first year has 184 days, so 250 × 184 / 365 = 126.03. 2025 to 2027 take 250 each, and 2028 takes
// the rest, 1000 − 126.03 − 750 = 123.97. With the 30 % coefficient the year is 300, the first
// year 151.23, and the last 1000 − 151.23 − 600 = 248.77.
TEST(Amortizacion, CuadrosCalculadosAMano)
{
    const QDate d1Jul24(2024, 7, 1), d1Ene25(2025, 1, 1), d1Jul25(2025, 7, 1);
    const QList<TCaso> aCasos{
        {"lineal 4 años, 1 de julio", datos(Lineal, 1000, 0, 4, d1Jul24),
         QList<TCuota>{{2024, 126.03, 184}} + anuales(2025, 2027, 250) + QList<TCuota>{{2028, 123.97, 365}}},
        {"lineal 16 horas, tipo 20 % / 10 años (c 30)", datos(Lineal, 1000, 0, 4, d1Jul24, 16, 20, 10),
         {{2024, 151.23, 184}, {2025, 300, 365}, {2026, 300, 365}, {2027, 248.77, 365}}},
        {"lineal 3 años: el resto de redondeo al cuarto año", datos(Lineal, 1000, 0, 3, d1Ene25),
         anuales(2025, 2027, 333.30) + QList<TCuota>{{2028, 0.10, 365}}},
        {"degresivo con residual 100", datos(Degresivo, 1000, 100, 3, d1Ene25),
         {{2025, 535.84, 365}, {2026, 248.72, 365}, {2027, 115.44, 365}}},
        {"degresivo sin residual: 40 % y el último año el resto", datos(Degresivo, 1000, 0, 5, d1Ene25),
         {{2025, 400, 365}, {2026, 240, 365}, {2027, 144, 365}, {2028, 86.40, 365}, {2029, 129.60, 365}}},
        {"dígitos creciente, 1 de julio", datos(DigitosCreciente, 1000, 0, 3, d1Jul25),
         {{2025, 84.02, 184}, {2026, 333.33, 365}, {2027, 500, 365}, {2028, 82.65, 365}}},
        {"dígitos decreciente, 1 de julio", datos(DigitosDecreciente, 1000, 0, 3, d1Jul25),
         {{2025, 252.05, 184}, {2026, 333.33, 365}, {2027, 166.67, 365}, {2028, 247.95, 365}}},
        {"dígitos creciente, 1 de enero: B/6, 2B/6, 3B/6", datos(DigitosCreciente, 600, 0, 3, d1Ene25),
         {{2025, 100, 365}, {2026, 200, 365}, {2027, 300, 365}}},
        {"lineal con residual", datos(Lineal, 1200, 200, 4, d1Ene25), anuales(2025, 2028, 250)},
        {"un céntimo: el año entero que redondea a cero lo lleva", datos(Lineal, 0.01, 0, 4, d1Ene25),
         {{2025, 0.01, 365}}},
        {"31 de diciembre: el día suelto no se anota", datos(Lineal, 10, 0, 10, QDate(2024, 12, 31)),
         anuales(2025, 2034, 1)},
        {"degresivo sin residual a medio año: el año Y + n lleva el resto", datos(Degresivo, 1000, 0, 2, d1Jul25),
         {{2025, 378.08, 184}, {2026, 466.44, 365}, {2027, 155.48, 365}}},
    };
    // Every case must compute without error before its schedule is compared.
    for (const TCaso& c : aCasos) {
        const TResultado r = Calcula(c.oDatos);
        ASSERT_TRUE(r.lOk) << c.cNombre;
        EXPECT_EQ(texto(r.aCuotas), texto(c.aEsperado)) << c.cNombre;
    }
}

TEST(Amortizacion, CoeficientesYTextosDelTipo)
{
    // A 4-year straight line gives 100 / 4 = 25 %.
    EXPECT_DOUBLE_EQ(Calcula(datos(Lineal, 1000, 0, 4, QDate(2024, 7, 1))).nCoef, 25.00);
    EXPECT_DOUBLE_EQ(Calcula(datos(Lineal, 1000, 0, 4, QDate(2024, 7, 1), 16, 20, 10)).nCoef, 30.00);
    EXPECT_DOUBLE_EQ(PorcentajeDegresivo(3), 50.00);
    EXPECT_DOUBLE_EQ(PorcentajeDegresivo(5), 40.00);
    EXPECT_DOUBLE_EQ(PorcentajeDegresivo(10), 25.00);
    // However long the life, the declining percentage is floored at 11.
    EXPECT_DOUBLE_EQ(PorcentajeDegresivo(50), 11.00);  // never below 11 %
    EXPECT_EQ(DiasPrimerAnio(QDate(2024, 1, 1)), 365);
    EXPECT_EQ(DiasPrimerAnio(QDate(2024, 7, 1)), 184);
    EXPECT_EQ(AniosMinimos(33), 4);   // 3,03 + 0,49
    EXPECT_EQ(AniosMinimos(12), 9);   // 8,33 + 0,49
    EXPECT_EQ(AniosMinimos(0), 0);
    // Braced initialization in field order. Its coefficient 12 and period 18 give the range 9 to
    // 18: the lower end matches AniosMinimos(12) and the upper end is the type's maximum period.
    const TTipo oMaq{16, "Maquinaria", 2, 12, 18, "6810000000", "2813000000"};
    EXPECT_EQ(TextoLimites(oMaq), QStringLiteral("Coef. Máx: 12,00 -- Per. Máx: 18 años"));
    EXPECT_EQ(TextoRango(oMaq), QStringLiteral("Rango posible: 9 -- 18"));

    // A coefficient that is no coefficient gives no schedule.
    const TResultado r = Calcula(datos(Lineal, 1000, 0, 0, QDate(2025, 1, 1)));
    EXPECT_FALSE(r.lOk);
    EXPECT_EQ(r.cError, QStringLiteral("Porcenatje de amortización inválido. Imposible continuar"));
}

// Every method, lives of 1 to 50 years, purchase dates across the year and
// costs with odd cents: every schedule ends, keeps within its rows, and sums
// to cost - residual to the cent.
TEST(Amortizacion, TodoCuadroTerminaYSumaLaBase)
{
    // The dates cover 1 January, a leap day, mid-year and 31 December, which covers a one-day
    // first year.
    const QList<QDate> aFechas{QDate(2024, 1, 1), QDate(2024, 2, 29), QDate(2025, 7, 1), QDate(2025, 12, 31)};
    const QList<QPair<double, double>> aImportes{{1000, 0}, {1234.57, 0}, {0.07, 0}, {99999.99, 1234.56}, {3.33, 1.11},
                                                 {1000000.01, 0.01}};
    // Walks the methods as consecutive ints from Lineal to DigitosDecreciente: 4 methods × 50
    // lives × 4 dates × 6 amounts.
    for (int nMetodo = Lineal; nMetodo <= DigitosDecreciente; ++nMetodo)
        for (int nAnios = 1; nAnios <= 50; ++nAnios)
            for (const QDate& d : aFechas)
                for (const auto& [nCompra, nResidual] : aImportes) {
                    const TResultado r = Calcula(datos(nMetodo, nCompra, nResidual, nAnios, d));
                    const std::string cCaso = QStringLiteral("método %1, %2 años, %3, %4 - %5")
                                                  .arg(nMetodo).arg(nAnios).arg(d.toString(Qt::ISODate))
                                                  .arg(nCompra).arg(nResidual).toStdString();
                    ASSERT_TRUE(r.lOk) << cCaso;
                    ASSERT_FALSE(r.aCuotas.isEmpty()) << cCaso;
                    EXPECT_LE(r.aCuotas.size(), kMaxFilas) << cCaso;
                    // Cost minus residual must be covered exactly; for 99999.99 and 1234.56 the
                    // quotas must total 98765.43.
                    EXPECT_EQ(DescuadreCentimos(nCompra, nResidual, r.aCuotas), 0) << cCaso;
                    // Starts one year before the purchase so the first quota may fall in the
                    // purchase year itself. Each later period must be strictly greater than the
                    // one before, which rules out repeated or backward years.
                    int nAnio = d.year() - 1;
                    for (const TCuota& c : r.aCuotas) {
                        EXPECT_TRUE(CuotaValida(c)) << cCaso;
                        EXPECT_GT(c.nPeriodo, nAnio) << cCaso;
                        nAnio = c.nPeriodo;
                    }
                }
}

// Each row breaks only the first check it must trip, so the expected message shows the order in
// which CompruebaCalculo tests them. The first row sets every flag, and the missing type is
// reported before the disposal and the posted quotas. The last row breaks nothing and expects
// empty text.
TEST(Amortizacion, ComprobacionesDelCalculoEnSuOrden)
{
    const TTipo oTipo{16, "Maquinaria", 2, 12, 18, "6810000000", "2813000000"};
    // Ten years lies inside the type's range of 9 to 18, so this asset passes every check on its
    // own data.
    const TDatos oBien = datos(Lineal, 1000, 0, 10, QDate(2025, 1, 1));
    struct TPrueba {
        TDatos o;
        bool lSinTipo, lBaja, lPosteadas;
        QString cMensaje;
        QString cCampo;
    };
    // Copies the valid asset and applies one change, so each row differs from it in a single
    // field.
    auto con = [&](auto bCambio) {
        TDatos o = oBien;
        bCambio(o);
        return o;
    };
    const QList<TPrueba> aPruebas{
        {oBien, true, true, true,
         "No se puede recalcular la tabla de amortizaciones por exisitir un error en el tipo de activo", ""},
        {oBien, false, true, true, "No se puede recalcular la tabla de amortizaciones por estar dado de baja el activo", ""},
        {con([](TDatos& o) { o.nCompra = 0; }), false, false, true, "Valor de compra inválido", "VALORCOMPRA"},
        {con([](TDatos& o) { o.nResidual = -1; }), false, false, true, "Valor residual inválido", "VALORRESIDUAL"},
        {con([](TDatos& o) { o.nResidual = 1000; }), false, false, true,
         "El valor de compra menos el valor residual ha de ser mayor que cero", "VALORCOMPRA"},
        {con([](TDatos& o) { o.nAnios = 0; }), false, false, true, "Debe introducir los años del vida del activo", "ANIOS"},
        {con([](TDatos& o) { o.nAnios = 8; }), false, false, true, "Los años de vida del activo no están en el rango posible",
         "ANIOS"},
        {con([](TDatos& o) { o.nAnios = 19; }), false, false, true,
         "Los años de vida del activo no están en el rango posible", "ANIOS"},
        {oBien, false, false, true, "No se puede recalcular la tabla de amortizaciones por existir cuotas amortizadas", ""},
        {oBien, false, false, false, "", ""},
    };
    for (const TPrueba& p : aPruebas) {
        // The type is passed as a null pointer when the row simulates a missing type.
        const TAviso a = CompruebaCalculo(p.o, p.lSinTipo ? nullptr : &oTipo, p.lBaja, p.lPosteadas);
        EXPECT_EQ(a.cMensaje, p.cMensaje);
        EXPECT_EQ(a.cCampo, p.cCampo) << p.cMensaje.toStdString();
    }
}

TEST(Amortizacion, ComprobacionesDelTipo)
{
    struct TPrueba {
        bool lAppend, lExiste;
        QString cCodigo, cNombre;
        int nFamilia;
        QString cCoef, cPer, cDot, cAcum, cMensaje;
    };
    // A coefficient typed as "0,00" counts as missing. An existing code is refused only when
    // adding; the row that is not an append may keep its own code 5.
    const QList<TPrueba> aPruebas{
        {true, false, "", "Coche", 2, "16", "14", "6810000000", "2818000000", "Debe indicar un número de código."},
        {true, true, "5", "Coche", 2, "16", "14", "6810000000", "2818000000", "Ya existe un tipo de activo con este código."},
        {false, true, "5", "Coche", 2, "16", "14", "6810000000", "2818000000", ""},  // its own code
        {true, false, "40", " ", 2, "16", "14", "6810000000", "2818000000", "Debe indicar un nombre."},
        {true, false, "40", "Coche", 2, "0,00", "14", "6810000000", "2818000000", "Debe indicar un coeficiente máximo."},
        {true, false, "40", "Coche", 3, "16", "", "6810000000", "2818000000", "Debe indicar un periodo máximo."},
        {true, false, "40", "Coche", 1, "16", "14", "", "2818000000", "Debe indicar la cuenta de dotación."},
        {true, false, "40", "Coche", 2, "16", "14", "6810000000", "", "Debe indicar la cuenta de acumulado."},
        {true, false, "40", "Renting", 4, "", "", "", "", ""},  // a lease needs neither limits nor accounts
    };
    // Only the message is compared; which field is named is not checked here.
    for (const TPrueba& p : aPruebas)
        EXPECT_EQ(CompruebaTipo(p.lAppend, p.cCodigo, p.lExiste, p.cNombre, p.nFamilia, p.cCoef, p.cPer, p.cDot, p.cAcum)
                      .cMensaje,
                  p.cMensaje);
}
