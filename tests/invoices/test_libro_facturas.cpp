// The invoice books' rows without a window: the book and dates read, the
// VAT codes column, totals to the cent, the rows an editor's save adds or
// changes, and deleting an invoice.
#include "FacturaFixture.h"
#include "invoices/libros/LibroFacturas.h"

using namespace fac;

namespace {

class LibroFacturas : public FacturaTest {
protected:
    // A received invoice of base 100 at type nCod1 and, with nCod2, 50 more at nCod2.
    qint64 graba(const QDate& d, const QString& cDoc, int nCod1, double nIva1, int nCod2 = 0, double nIva2 = 0)
    {
        TFacturaContable f;
        recibida(f);
        f.dFecha = d;
        f.cDocum = cDoc;
        f.nCodIva1 = nCod1;
        f.nIva1 = nIva1;
        if (nCod2) {
            f.nCodIva2 = nCod2;
            f.nBase2 = 50;
            f.nIva2 = nIva2;
        }
        f.nTrasImp1 = f.nBase1 + f.nBase2;
        f.nPago1 = f.nBase1 + f.nBase2 + f.nIva1 + f.nIva2;
        f.dVto1 = d.addDays(30);
        EXPECT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
        return f.nAsiento;
    }
    TVistaFacturas v;
};

TEST_F(LibroFacturas, LibroVacioYRangosRapidos)
{
    v.Inicia(2024);
    EXPECT_EQ(v.dDesde, QDate(2024, 1, 1));
    EXPECT_EQ(v.dHasta, QDate(2024, 12, 31));
    EXPECT_EQ(v.nFilas(), 0);
    EXPECT_EQ(v.nTotalBase, 0);
    EXPECT_EQ(v.nTotal(), 0);
    const QList<std::tuple<int, QDate, QDate>> a = {{1, {2024, 1, 1}, {2024, 3, 31}}, {3, {2024, 7, 1}, {2024, 9, 30}},
                                                    {4, {2024, 10, 1}, {2024, 12, 31}}, {0, {2024, 1, 1}, {2024, 12, 31}}};
    for (const auto& [n, d1, d2] : a) {
        v.dDesde = QDate(2024, 5, 5);
        v.SetRangoFechas(2024, n);
        EXPECT_EQ(v.dDesde, d1) << n;
        EXPECT_EQ(v.dHasta, d2) << n;
    }
}

TEST_F(LibroFacturas, CodigosDeIvaYTotalesAlCentimo)
{
    graba(QDate(2024, 3, 15), "F-1", 3, 4);
    graba(QDate(2024, 3, 16), "F-2", 3, 4, 1, 10.5);
    graba(QDate(2024, 8, 1), "F-3", 1, 21);
    v.Inicia(2024);
    ASSERT_EQ(v.nFilas(), 3);
    EXPECT_EQ(v.oDs->value(0, "CODIVAS").toString(), QStringLiteral("3"));
    EXPECT_EQ(v.oDs->value(1, "CODIVAS").toString(), QStringLiteral("3,1"));
    EXPECT_EQ(v.nTotalBase, 350);
    EXPECT_DOUBLE_EQ(v.nTotalCuota, 39.5);
    EXPECT_DOUBLE_EQ(v.nTotal(), 389.5);
    // The rows shown alone (a filter): the second one.
    v.CalculaTotales({1});
    EXPECT_EQ(v.nTotalBase, 150);
    EXPECT_DOUBLE_EQ(v.nTotalCuota, 14.5);
    // The third quarter; the issued book has none.
    v.SetRangoFechas(2024, 3);
    EXPECT_EQ(v.nFilas(), 1);
    v.cTipo = QStringLiteral("R");
    v.SetData();
    EXPECT_EQ(v.nFilas(), 0);
}

TEST_F(LibroFacturas, AltaEdicionYBorradoSinReleer)
{
    graba(QDate(2024, 3, 15), "F-1", 1, 21);
    v.Inicia(2024);
    const qint64 n = graba(QDate(2024, 4, 1), "F-NUEVA", 3, 4);
    const int r = v.PostAdd(n);
    ASSERT_EQ(r, 1);
    EXPECT_EQ(v.oDs->value(r, "NUMDOC").toString(), QStringLiteral("F-NUEVA"));
    EXPECT_EQ(v.oDs->value(r, "COLOR").toInt(), 0);
    EXPECT_EQ(v.nTotalBase, 200);
    // A number the books do not have changes nothing.
    EXPECT_EQ(v.PostAdd(99999), -1);
    EXPECT_EQ(v.PostEdit(99999, 0), -1);
    EXPECT_EQ(v.nFilas(), 2);

    db().run("UPDATE Facturas SET NumDoc = 'F-CAMBIADA' WHERE Asiento = ?", {n});
    EXPECT_EQ(v.PostEdit(n, r), r);
    EXPECT_EQ(v.oDs->value(r, "NUMDOC").toString(), QStringLiteral("F-CAMBIADA"));

    // Deleting the current row takes the invoice out of the books too.
    ASSERT_TRUE(v.Borra(r));
    EXPECT_EQ(v.nFilas(), 1);
    EXPECT_EQ(v.nTotalBase, 100);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Facturas WHERE Asiento = ?", {n}), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Asiento = ?", {n}), 0);
    // PostDelete finds the entry's own row when the current one is another's.
    EXPECT_TRUE(v.PostDelete(v.nAsiento(0), 5));
    EXPECT_EQ(v.nFilas(), 0);
}

// The rows come without their entry's colour; each is read from the entry's
// first line when first asked for, and kept.
TEST_F(LibroFacturas, ColorDelAsientoAlPedirlo)
{
    const qint64 n1 = graba(QDate(2024, 3, 15), "F-1", 1, 21);
    graba(QDate(2024, 3, 16), "F-2", 1, 21);
    db().run("UPDATE Apuntes SET Color = 5 WHERE Asiento = ?", {n1});
    v.Inicia(2024);
    ASSERT_EQ(v.nFilas(), 2);
    EXPECT_EQ(v.oDs->value(0, "COLOR").toInt(), -1);
    EXPECT_EQ(v.nColor(0), 5);
    EXPECT_EQ(v.nColor(1), 0);
    db().run("UPDATE Apuntes SET Color = 2 WHERE Asiento = ?", {n1});
    EXPECT_EQ(v.nColor(0), 5);
    EXPECT_EQ(v.oDs->value(1, "COLOR").toInt(), 0);
    EXPECT_EQ(v.nColor(7), 0);
}

// A book longer than what a screen reads: the rows come in date order,
// each read when asked for, and the totals of the whole book are those of
// its rows to the cent without reading them; a filter sums the rows it
// leaves, and an invoice added while it hides it still counts in the book.
TEST_F(LibroFacturas, LibroLargoLeidoAlPedirlo)
{
    constexpr int kFacturas = 700;
    qint64 nBase = 0, nCuota = 0;
    libroLargo(kFacturas, nBase, nCuota);
    v.Inicia(2024);
    ASSERT_EQ(v.nFilas(), kFacturas);
    EXPECT_EQ(Importes::Centimos(v.nTotalBase), nBase);
    EXPECT_EQ(Importes::Centimos(v.nTotalCuota), nCuota);
    EXPECT_FALSE(v.oDs->isRead(kFacturas / 2));
    // Dates never go back, wherever the reading starts.
    for (int r : {kFacturas - 1, 0, kFacturas / 2})
        EXPECT_TRUE(v.oDs->value(r, "NUMDOC").toString().startsWith("L-")) << r;
    QDate dAnt;
    for (int r = 0; r < kFacturas; ++r) {
        const QDate d = v.oDs->value(r, "FECHA").toDate();
        ASSERT_TRUE(d.isValid() && d >= dAnt) << r;
        dAnt = d;
    }
    // The rows one by one give the same totals.
    QList<int> aTodas;
    for (int r = 0; r < kFacturas; ++r)
        aTodas << r;
    aTodas.removeLast();
    v.CalculaTotales(aTodas);
    const qint64 nUltima = Importes::Centimos(v.oDs->value(kFacturas - 1, "BASE").toDouble());
    EXPECT_EQ(Importes::Centimos(v.nTotalBase), nBase - nUltima);

    v.oDs->setFilter([](const QVariantList&) { return false; });
    const qint64 n = graba(QDate(2024, 6, 1), "F-OCULTA", 1, 21);
    EXPECT_EQ(v.PostAdd(n), -1);
    v.oDs->clearFilter();
    v.CalculaTotales();
    EXPECT_EQ(Importes::Centimos(v.nTotalBase), nBase + 10000);
    EXPECT_EQ(v.nFilas(), kFacturas + 1);
}

TEST_F(LibroFacturas, NotasYDiarioDelLibro)
{
    graba(QDate(2024, 3, 15), "F-1", 1, 21);
    v.Inicia(2024);
    v.MarcaNota(0, true, 4);
    EXPECT_EQ(v.oDs->value(0, "CLIP").toInt(), 1);
    EXPECT_EQ(v.oDs->value(0, "COLOR").toInt(), 4);
    v.MarcaNota(0, false, 0);
    EXPECT_EQ(v.oDs->value(0, "CLIP").toInt(), 0);
    EXPECT_EQ(v.oDs->value(0, "COLOR").toInt(), 4);
    EXPECT_EQ(v.cDiario(), QStringLiteral("3"));
    v.cTipo = QStringLiteral("R");
    EXPECT_EQ(v.cDiario(), QStringLiteral("2"));
    EXPECT_TRUE(TVistaFacturas::cFichero390().endsWith(QStringLiteral("/Procesos/Informes/Resumen390.prg")));
}

} // namespace
