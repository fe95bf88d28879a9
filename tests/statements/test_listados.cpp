// The trial-balance listings as printed: titles, balance columns, the row
// filter, subtotals, the movements of a period, PDF and spreadsheet.
#include <gtest/gtest.h>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include "components/TVlmThemeManager.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TReport.h"
#include "statements/TListadoBalance.h"
#include "tests/support/TTestCompany.h"

namespace {

QString ejecuta(const QString& cProg, const QStringList& aArgs)
{
    QProcess p;
    p.start(cProg, aArgs);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct ListadosTest : ::testing::Test {
    TTestCompany oCo;

    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        for (const auto& [c, n] : QList<QPair<QString, QString>>{{"1290000000", "Resultado"},
                                                                 {"4300000001", "Cliente uno"},
                                                                 {"4310000001", "Efecto cliente"},
                                                                 {"4400000001", "Deudor uno"},
                                                                 {"5720000001", "Banco"},
                                                                 {"7000000001", "Ventas"}})
            oCo.db().run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')", {c, n});
        // 4300000001: 100,00 D and 250,00 H; 4310000001 and 4400000001 debit
        // balances; an opening in January, a regularisation in December.
        linea(1, "A", "2024-01-01", "5720000001", "D", 1000);
        linea(1, "A", "2024-01-01", "4400000001", "H", 1000);
        linea(2, "1", "2024-03-10", "4300000001", "D", 100);
        linea(2, "1", "2024-03-10", "7000000001", "H", 100);
        linea(3, "1", "2024-04-10", "5720000001", "D", 250);
        linea(3, "1", "2024-04-10", "4300000001", "H", 250);
        linea(4, "1", "2024-05-10", "4310000001", "D", 1234.56);
        linea(4, "1", "2024-05-10", "4400000001", "D", 20);
        linea(4, "1", "2024-05-10", "5720000001", "H", 1254.56);
        linea(5, "R", "2024-12-31", "7000000001", "D", 100);
        linea(5, "R", "2024-12-31", "1290000000", "H", 100);
    }
    void linea(qint64 nAsiento, const char* cDiario, const char* cFecha, const char* cCuenta, const char* cTipo, double n)
    {
        oCo.db().run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Username) "
                     "VALUES (?, ?, ?, ?, 'Prueba', ?, ?, 'TEST')",
                     {nAsiento, cDiario, cFecha, cCuenta, cTipo, n});
    }
    static TOpcionesBalance opciones(TTipoBalance nTipo)
    {
        TOpcionesBalance o;
        o.nTipo = nTipo;
        o.nAnio = 2024;
        return o;
    }
    // Each printed line as "label | texts of the columns" (empty texts dropped).
    static QStringList lineas(TReport& oRep)
    {
        QStringList a;
        for (const TReport::TLinea& l : oRep.aLineas()) {
            QStringList t;
            for (const QString& c : l.aTextos)
                if (!c.trimmed().isEmpty())
                    t << c.trimmed();
            a << (l.cEtiqueta.isEmpty() ? QString() : l.cEtiqueta + QStringLiteral(" | ")) + t.join(' ');
        }
        return a;
    }
};

TEST_F(ListadosTest, DiciembreSinMarcarCuentaRegularizacionYLoDiceElTitulo)
{
    struct Caso {
        int nMes;
        bool lAntes;
        QString cTitulo;
        QString cVentas;  // debit, credit, debit balance, credit balance
    };
    for (const Caso& c : {Caso{12, false, "Hasta mes de diciembre (después de regularización)", "100,00 100,00 0,00 0,00"},
                          Caso{12, true, "Hasta mes de diciembre (antes de regularización)", "0,00 100,00 0,00 100,00"},
                          Caso{11, false, "Hasta mes de noviembre", "0,00 100,00 0,00 100,00"},
                          Caso{11, true, "Hasta mes de noviembre", "0,00 100,00 0,00 100,00"}}) {
        SCOPED_TRACE(c.cTitulo.toStdString());
        TOpcionesBalance o = opciones(TTipoBalance::Comprobacion);
        o.nMes = c.nMes;
        o.lAntesRegul = c.lAntes;
        auto oRep = ListadoBalance(o);
        ASSERT_TRUE(oRep);
        EXPECT_EQ(oRep->aTitle, (QStringList{"*** BALANCE DE COMPROBACIÓN ***", QString(), c.cTitulo}));
        EXPECT_EQ(oRep->cJobName(), QStringLiteral("Tabulon: Balance de comprobación"));
        const QStringList a = lineas(*oRep);
        EXPECT_TRUE(a.contains(QStringLiteral("7000000001 Ventas ") + c.cVentas)) << a.join('\n').toStdString();
        // The result account only has the regularisation's line.
        EXPECT_EQ(a.contains(QStringLiteral("1290000000 Resultado 0,00 100,00 0,00 100,00")), c.nMes == 12 && !c.lAntes);
    }
}

TEST_F(ListadosTest, SaldoAcreedorEnPositivoEnSuColumnaYSusTotales)
{
    TOpcionesBalance o = opciones(TTipoBalance::Comprobacion);
    auto oRep = ListadoBalance(o);
    ASSERT_TRUE(oRep);
    QStringList aCols;
    for (const TRptColumn& c : oRep->aColumns)
        aCols << c.aTitles.value(0);
    EXPECT_EQ(aCols, (QStringList{"Cuenta", "Nombre de la Cuenta", "Acum. Debe", "Acum. Haber", "Sdo. Deudor", "Sdo. Acreedor"}));
    const QStringList a = lineas(*oRep);
    EXPECT_TRUE(a.contains(QStringLiteral("4300000001 Cliente uno 100,00 250,00 0,00 150,00"))) << a.join('\n').toStdString();
    // The credit balances add up in their column, as positive amounts.
    const TReport::TLinea& t = oRep->aLineas().last();
    ASSERT_EQ(t.nTipo, TReport::TLinea::Total);
    EXPECT_EQ(t.aTextos.value(2), QStringLiteral("2.604,56"));
    EXPECT_EQ(t.aTextos.value(3), QStringLiteral("2.604,56"));
    EXPECT_EQ(t.aTextos.value(4), QStringLiteral("1.234,56"));
    EXPECT_EQ(t.aTextos.value(5), QStringLiteral("1.234,56"));

    // "No mostrar ceros": zero balances print blank.
    o.lSinCeros = true;
    auto oSin = ListadoBalance(o);
    EXPECT_TRUE(lineas(*oSin).contains(QStringLiteral("4300000001 Cliente uno 100,00 250,00 150,00")));
}

TEST_F(ListadosTest, SubtotalesPorGrupoYPorCuentasDeAgrupacion)
{
    TOpcionesBalance o = opciones(TTipoBalance::Sumas);
    o.nGrado = 3;
    auto oRep = ListadoBalance(o);
    ASSERT_TRUE(oRep);
    QStringList aPies;
    for (const TReport::TLinea& l : oRep->aLineas())
        if (l.nTipo == TReport::TLinea::PieGrupo)
            aPies << l.cEtiqueta + QStringLiteral(" ") + l.aTextos.value(2);
    EXPECT_EQ(aPies, (QStringList{"Total grupo 43 1.334,56", "Total grupo 44 20,00", "Total grupo 57 1.250,00", "Total grupo 70 0,00"}));
    // Without "Subtotal por nivel" nothing but the rows and the total.
    o.lSubNivel = false;
    for (const TReport::TLinea& l : ListadoBalance(o)->aLineas())
        EXPECT_NE(l.nTipo, TReport::TLinea::PieGrupo);

    // Trial balance at levels 3 and 4: footed by the code and the grouping account's name.
    TOpcionesBalance c = opciones(TTipoBalance::Comprobacion);
    c.lSubNivel3 = true;
    auto oCmp = ListadoBalance(c);
    QStringList aNivel3;
    for (const TReport::TLinea& l : oCmp->aLineas())
        if (l.nTipo == TReport::TLinea::PieGrupo)
            aNivel3 << l.cEtiqueta;
    ASSERT_EQ(aNivel3.size(), 5);
    EXPECT_EQ(aNivel3.value(0), QStringLiteral("430 Clientes"));
    EXPECT_EQ(aNivel3.value(1), QStringLiteral("431 ") + OSRV->NombreCuentaAgrupacion("431"));
    EXPECT_FALSE(OSRV->NombreCuentaAgrupacion("430").isEmpty());
    c.lSubNivel4 = true;
    int nPies = 0;
    for (const TReport::TLinea& l : ListadoBalance(c)->aLineas())
        nPies += l.nTipo == TReport::TLinea::PieGrupo;
    EXPECT_EQ(nPies, 2 * aNivel3.size());
}

TEST_F(ListadosTest, MovimientosDelPeriodoSinAperturaYConElAnioElegido)
{
    TOpcionesBalance o = opciones(TTipoBalance::Movimientos);
    o.nMesDesde = 1;
    o.nMesHasta = 6;
    o.nGrado = 3;
    o.lSubNivel = false;
    auto oRep = ListadoBalance(o);
    ASSERT_TRUE(oRep);
    EXPECT_EQ(oRep->aTitle.value(2), QStringLiteral("Desde mes ENERO hasta mes JUNIO"));
    EXPECT_EQ(oRep->cJobName(), QStringLiteral("Tabulon: Balance de movimientos del periodo"));
    EXPECT_EQ(oRep->aColumns.at(2).aTitles.value(0), QStringLiteral("Total Debe"));
    // The opening entry of January is not a movement of the period.
    EXPECT_EQ(lineas(*oRep).mid(0, 4), (QStringList{"430 Clientes 100,00 250,00 0,00 150,00",
                                                    "431 " + OSRV->NombreCuentaAgrupacion("431") + " 1.234,56 0,00 1.234,56 0,00",
                                                    "440 " + OSRV->NombreCuentaAgrupacion("440") + " 20,00 0,00 20,00 0,00",
                                                    "572 " + OSRV->NombreCuentaAgrupacion("572") + " 250,00 1.254,56 0,00 1.004,56"}));
    // The header names the year whose figures are listed, not the company's.
    OSRV->oRSConfig()->setValue("Periodo", 2025);
    auto oOtro = ListadoBalance(o);
    EXPECT_TRUE(oOtro->oHeader.value(0).bText(1).endsWith(QStringLiteral("(2024)")));
    EXPECT_EQ(oOtro->aTitle.value(2), QStringLiteral("Desde mes ENERO hasta mes JUNIO"));
    o.nMesHasta = 12;
    o.lAntesRegul = false;
    EXPECT_EQ(ListadoBalance(o)->aTitle.value(2), QStringLiteral("Desde mes ENERO hasta mes DICIEMBRE (después de regularización)"));
}

TEST_F(ListadosTest, PdfYHojaDeCalculo)
{
    struct TFin {
        ~TFin() { vlmThemeManagerEnd(); }
    } oFin;
    QTemporaryDir oTmp;
    TOpcionesBalance o = opciones(TTipoBalance::Sumas);
    o.nPagina = 7;
    auto oRep = ListadoBalance(o);
    const QString cPdf = oTmp.filePath("sumas.pdf");
    ASSERT_TRUE(oRep->GenPDF(cPdf));
    const QString cTexto = ejecuta("pdftotext", {"-layout", cPdf, "-"});
    EXPECT_TRUE(cTexto.contains(QStringLiteral("*** BALANCE DE SUMAS Y SALDOS ***"))) << cTexto.toStdString();
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Hasta mes de diciembre (antes de regularización)")));
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Página: 7")));
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Total grupo 43")));
    EXPECT_TRUE(cTexto.contains(QStringLiteral("150,00")));
    EXPECT_FALSE(cTexto.contains(QStringLiteral("-150,00")));

    const QString cXlsx = oTmp.filePath("sumas.xlsx");
    ASSERT_TRUE(oRep->ToExcel(cXlsx));
    QHash<QString, QString> h;
    for (const QString& l : ejecuta("/usr/bin/python3", {TABULON_SOURCE_DIR "/tests/shell/fixtures/xlsx_cells.py", cXlsx})
                                .split('\n', Qt::SkipEmptyParts))
        h.insert(l.section('\t', 0, 0), l.section('\t', 1));
    EXPECT_EQ(h.value("B1"), QStringLiteral("Empresa de Prueba (2024)"));
    EXPECT_EQ(h.value("B2"), QStringLiteral("*** BALANCE DE SUMAS Y SALDOS ***"));
    bool lCliente = false;
    for (auto it = h.cbegin(); it != h.cend(); ++it)
        if (it.value() == QLatin1String("430")) {
            const QString cFila = it.key().mid(1);
            EXPECT_DOUBLE_EQ(h.value("G" + cFila).toDouble(), 150.0);
            lCliente = true;
        }
    EXPECT_TRUE(lCliente);

    // A balance of another year than the company's names its own year.
    o.nAnio = 2025;
    const QString cOtro = oTmp.filePath("sumas2025.xlsx");
    ASSERT_TRUE(ListadoBalance(o)->ToExcel(cOtro));
    EXPECT_TRUE(ejecuta("/usr/bin/python3", {TABULON_SOURCE_DIR "/tests/shell/fixtures/xlsx_cells.py", cOtro})
                    .contains(QStringLiteral("B1\tEmpresa de Prueba (2025)")));
}

} // namespace
