// Cash-basis VAT records: how a payment is split over an invoice's VAT
// lines, the remainders recorded at closing, and the deleters and readers.
#include "FacturaFixture.h"
#include "services/Importes.h"
#include <random>

using namespace fac;

namespace {

// Each test writes its cash-basis invoices straight into Facturas through factura() and reads the
// recorded payment rows back through filas(). The assertions therefore depend only on OSRV's
// cash-basis methods and the rows those methods leave.
class CriterioCaja : public FacturaTest {
protected:
    // A cash-basis invoice row written straight into the books (the invoice
    // class has its own tests): up to three lines of {type, base, VAT}.
    void factura(qint64 nAsiento, const QDate& dFecha, const QList<std::array<double, 3>>& aLineas, double nRec1 = 0,
                 bool lCaja = true)
    {
        // The first four values fill the four placeholders after Asiento that are not literals:
        // the date, CriterioCaja as 1 or 0, and Rec1. The nine line values follow in order, so
        // this order must match the column list below.
        QVariantList a = {nAsiento, dFecha, lCaja ? 1 : 0, nRec1};
        for (int i = 0; i < 3; ++i) {
            // Missing lines are padded with {0, 0, 0}, so the statement always gets its 4 + 9 = 13
            // parameters. Any fourth entry in aLineas is ignored by the loop.
            const std::array<double, 3> l = i < aLineas.size() ? aLineas.at(i) : std::array<double, 3>{0, 0, 0};
            a << l[0] << l[1] << l[2];
        }
        // Tipo 'S', the document 'X', party 1, its account and FPagoID 3 are the same for every
        // invoice. PagoParcialDeUnaLinea expects that same FPagoID 3 on the payment row.
        db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, Sujeto, CtaSujeto, FPagoID, CriterioCaja, Rec1, "
                 "CodIva1, Base1, Iva1, CodIva2, Base2, Iva2, CodIva3, Base3, Iva3) "
                 "VALUES (?, 'S', ?, 'X', 1, '4000000001', 3, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 a);
    }

    struct Fila {
        qint64 nCodIva;
        double nBase;
        double nCuota;
    };
    // These are the rows of one invoice for one payment entry, ordered by CriterioCajaID, that is,
    // in insertion order. Index i therefore lines up with the invoice's i-th VAT line in the tests
    // that compare them line by line.
    QList<Fila> filas(qint64 nAsientoFac, qint64 nAsientoPag)
    {
        QList<Fila> a;
        for (const QVariantList& r : db().queryArray("SELECT CodIvaID, BasePago, IvaPago FROM CriterioCaja "
                                                     "WHERE AsientoFac = ? AND AsientoPag = ? ORDER BY CriterioCajaID",
                                                     {nAsientoFac, nAsientoPag}))
            a << Fila{r.value(0).toLongLong(), r.value(1).toDouble(), r.value(2).toDouble()};
        return a;
    }
};

// 60.50 is half of the 121.00 total, so the single line is declared at half its base and half its
// VAT: 50.00 and 10.50. The bank account, the payment date and the invoice's FPagoID 3 all end up
// on that row.
TEST_F(CriterioCaja, PagoParcialDeUnaLinea)
{
    factura(1, QDate(2024, 2, 1), {{1, 100, 21}});
    ASSERT_TRUE(OSRV->NuevoCriterioCaja(1, QDate(2024, 3, 1), 60.50, 7, QStringLiteral("ES7621000000650000000001")));
    const QList<Fila> a = filas(1, 7);
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].nCodIva, 1);
    EXPECT_DOUBLE_EQ(a[0].nBase, 50.00);
    EXPECT_DOUBLE_EQ(a[0].nCuota, 10.50);
    EXPECT_EQ(db().scalar("SELECT CuentaBancaria || '|' || FecPago || '|' || FPagoID FROM CriterioCaja").toString(),
              QStringLiteral("ES7621000000650000000001|2024-03-01|3"));
}

// Three lines of 100.00 at 21 % paid in full: every cent of base and VAT is
// declared (rounding each line's share to 0.33 would have lost 0.63 of VAT).
TEST_F(CriterioCaja, PagoTotalDeclaraTodaLaBaseYTodoElIva)
{
    factura(1, QDate(2024, 2, 1), {{1, 100, 21}, {1, 100, 21}, {1, 100, 21}});
    // 363 is the whole total (3 x 121), so each line must receive its full base and VAT. The sums
    // are compared in cents so that double arithmetic cannot hide a missing cent.
    ASSERT_TRUE(OSRV->NuevoCriterioCaja(1, QDate(2024, 3, 1), 363, 5));
    const QList<Fila> a = filas(1, 5);
    ASSERT_EQ(a.size(), 3);
    for (const Fila& f : a) {
        EXPECT_DOUBLE_EQ(f.nBase, 100.00);
        EXPECT_DOUBLE_EQ(f.nCuota, 21.00);
    }
    EXPECT_EQ(Importes::Centimos(db().scalar("SELECT SUM(BasePago) FROM CriterioCaja").toDouble()), 30000);
    EXPECT_EQ(Importes::Centimos(db().scalar("SELECT SUM(IvaPago) FROM CriterioCaja").toDouble()), 6300);
}

// Any invoice and any payment: the rows add up to the amount paid to the
// cent, and paying the rest after a first payment completes exactly the
// invoice's bases and quotas, line by line.
TEST_F(CriterioCaja, LasFilasSumanElPagoYDosPagosCompletanLaFactura)
{
    // A fixed seed makes the forty cases identical on every run, so a failing case number can be
    // reproduced.
    std::mt19937 oGen(20240315);
    std::uniform_int_distribution<int> oBase(100, 9999999);  // 1.00 .. 99,999.99
    const int aTipos[] = {1, 2, 3};
    const double aPor[] = {21, 10, 4};
    for (int nCaso = 1; nCaso <= 40; ++nCaso) {
        QList<std::array<double, 3>> aLineas;
        qint64 nTotal = 0;
        // 1 + nCaso % 3 gives one to three lines. k = (nCaso + i) % 3 cycles through types 1, 2
        // and 3 at 21 %, 10 % and 4 %.
        const int nLineas = 1 + nCaso % 3;
        for (int i = 0; i < nLineas; ++i) {
            const int k = (nCaso + i) % 3;
            const double nBase = Importes::DeCentimos(oBase(oGen));
            // Each line's VAT is rounded to cents before use, as a stored invoice holds it. nTotal
            // adds base and VAT in whole cents, so it is exact.
            const double nIva = Importes::Redondea(nBase * aPor[k] / 100.0);
            aLineas << std::array<double, 3>{double(aTipos[k]), nBase, nIva};
            nTotal += Importes::Centimos(nBase) + Importes::Centimos(nIva);
        }
        factura(nCaso, QDate(2024, 2, 1), aLineas);
        // oGen() % (nTotal - 1) lies in 0 .. nTotal - 2, so nPrimero is 1 .. nTotal - 1 and both
        // payments are positive. The smallest possible total, 1.00 at 4 % = 1.04, keeps the
        // modulus above zero.
        const qint64 nPrimero = 1 + static_cast<qint64>(oGen() % static_cast<unsigned>(nTotal - 1));
        ASSERT_TRUE(OSRV->NuevoCriterioCaja(nCaso, QDate(2024, 3, 1), Importes::DeCentimos(nPrimero), 100));
        ASSERT_TRUE(OSRV->NuevoCriterioCaja(nCaso, QDate(2024, 4, 1), Importes::DeCentimos(nTotal - nPrimero), 101));

        // First check: whatever the split, the first payment's rows add back to its amount to the
        // cent.
        qint64 nPrimeroFilas = 0;
        for (const Fila& f : filas(nCaso, 100))
            nPrimeroFilas += Importes::Centimos(f.nBase) + Importes::Centimos(f.nCuota);
        EXPECT_EQ(nPrimeroFilas, nPrimero) << "caso " << nCaso;

        const QList<Fila> a1 = filas(nCaso, 100), a2 = filas(nCaso, 101);
        ASSERT_EQ(a1.size(), nLineas);
        ASSERT_EQ(a2.size(), nLineas);
        // Second check, line by line: the two payments' bases and VATs together equal that line's
        // base plus VAT. Nothing is lost or counted twice between partial payments.
        for (int i = 0; i < nLineas; ++i) {
            EXPECT_EQ(Importes::Centimos(a1[i].nBase) + Importes::Centimos(a2[i].nBase) + Importes::Centimos(a1[i].nCuota)
                          + Importes::Centimos(a2[i].nCuota),
                      Importes::Centimos(aLineas[i][1]) + Importes::Centimos(aLineas[i][2]))
                << "caso " << nCaso << " línea " << i + 1;
        }
        // A single full payment declares each line's base and VAT exactly.
        OSRV->BorraCriterioCaja(nCaso);
        // After both payments are deleted by invoice, one payment of nTotal must give each line
        // exactly its own base and its own VAT, not just the right sum overall.
        ASSERT_TRUE(OSRV->NuevoCriterioCaja(nCaso, QDate(2024, 3, 1), Importes::DeCentimos(nTotal), 102));
        const QList<Fila> aTotal = filas(nCaso, 102);
        for (int i = 0; i < nLineas; ++i) {
            EXPECT_EQ(Importes::Centimos(aTotal[i].nBase), Importes::Centimos(aLineas[i][1])) << "caso " << nCaso;
            EXPECT_EQ(Importes::Centimos(aTotal[i].nCuota), Importes::Centimos(aLineas[i][2])) << "caso " << nCaso;
        }
    }
}

// Invoices 2 to 4 are each refused on their own grounds: not cash basis, a zero first base, and a
// negative second base.
TEST_F(CriterioCaja, PagosRechazadosNoEscribenNada)
{
    factura(1, QDate(2024, 2, 1), {{1, 100, 21}});
    factura(2, QDate(2024, 2, 1), {{1, 100, 21}}, 0, false);    // not cash basis
    factura(3, QDate(2024, 2, 1), {{1, 0, 0}, {1, 100, 21}});    // no first base
    factura(4, QDate(2024, 2, 1), {{1, 100, 21}, {1, -10, -2.1}});  // a negative base
    struct Caso {
        qint64 nFactura;
        QDate dFecha;
        double nImporte;
    } aCasos[] = {
        {1, QDate(2023, 12, 31), 50},  // a year before the company's
        {1, QDate(2024, 3, 1), 0},
        {1, QDate(2024, 3, 1), -5},
        {1, QDate(), 50},
        {2, QDate(2024, 3, 1), 50},
        {3, QDate(2024, 3, 1), 50},
        {4, QDate(2024, 3, 1), 50},
        {99, QDate(2024, 3, 1), 50},   // no such invoice
    };
    for (const Caso& c : aCasos) {
        // lFallo starts true, so the test proves that the call clears it on a refusal.
        bool lFallo = true;
        EXPECT_FALSE(OSRV->NuevoCriterioCaja(c.nFactura, c.dFecha, c.nImporte, 0, QString(), true, &lFallo))
            << c.nFactura << ' ' << c.nImporte;
        EXPECT_FALSE(lFallo) << "a refusal is no failure";
    }
    // None of the eight refusals may leave a row behind.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM CriterioCaja"), 0);
}

// Inside a caller's transaction a payment that fails half-way leaves none
// of its rows, tells the caller it failed, and leaves the caller's own work.
TEST_F(CriterioCaja, FalloAMitadDentroDeOtraTransaccion)
{
    // The payment of 231 = 121 + 110 covers both lines. The trigger below lets the type-1 row in
    // and aborts on the type-2 row, so the failure happens half-way through the payment.
    factura(1, QDate(2024, 2, 1), {{1, 100, 21}, {2, 100, 10}});
    db().run("CREATE TEMP TRIGGER falla_cc BEFORE INSERT ON CriterioCaja WHEN NEW.CodIvaID = 2 "
             "BEGIN SELECT RAISE(ABORT, 'tipo bloqueado'); END");
    db().Begin();
    // The caller's own work, done inside the transaction opened just above. After the failed call
    // it must survive the commit while no cash-basis row does.
    db().run("INSERT INTO Etiquetas (Nombre) VALUES ('Del llamador')");
    bool lFallo = false;
    EXPECT_FALSE(OSRV->NuevoCriterioCaja(1, QDate(2024, 3, 1), 231, 9, QString(), false, &lFallo));
    EXPECT_TRUE(lFallo);
    // The failure must leave the caller's transaction open for the caller to finish.
    EXPECT_TRUE(db().inTransaction());
    db().Commit();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM CriterioCaja"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Etiquetas WHERE Nombre = 'Del llamador'"), 1);
}

// Invoices 1, 2 and 4 are dated 2022 and invoice 3 is dated 2023. Closing 2024 must add a single
// row, for invoice 1, whose earlier payments left 121.00 - (99.59 + 20.91) = 0.50 unpaid. Invoice
// 4, paid 121.00 in full, gets none.
TEST_F(CriterioCaja, RestosAlCierre)
{
    factura(1, QDate(2022, 6, 1), {{1, 100, 21}});
    factura(2, QDate(2022, 6, 1), {{1, 100, 21}});
    factura(3, QDate(2023, 6, 1), {{1, 100, 21}});  // not two years before
    factura(4, QDate(2022, 6, 1), {{1, 100, 21}});  // paid in full
    // Payments of earlier years, recorded as they were then.
    db().run("INSERT INTO CriterioCaja (AsientoFac, AsientoPag, CodIvaID, FPagoID, FecPago, BasePago, IvaPago) VALUES "
             "(1, 50, 1, 3, '2022-07-01', 99.59, 20.91), (2, 51, 1, 3, '2022-07-01', 82.64, 17.36), "
             "(3, 52, 1, 3, '2023-07-01', 99.59, 20.91), (4, 53, 1, 3, '2022-07-01', 100, 21)");
    ASSERT_TRUE(OSRV->VencidasCriterioCaja(2024));
    // Rows with CriterioCajaID above 4 are the ones the closing added, after the four seeded rows.
    const QList<QVariantList> a = db().queryArray(
        "SELECT AsientoFac, AsientoPag, FecPago, BasePago + IvaPago FROM CriterioCaja WHERE CriterioCajaID > 4");
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].value(0).toLongLong(), 1);
    // The remainder row carries payment entry -1 and the last day of the closing year, and it
    // holds exactly the 50 cents left.
    EXPECT_EQ(a[0].value(1).toLongLong(), -1);
    EXPECT_EQ(a[0].value(2).toString(), QStringLiteral("2024-12-31"));
    EXPECT_EQ(Importes::Centimos(a[0].value(3).toDouble()), 50);
}

TEST_F(CriterioCaja, BorradoPorFacturaOPorPago)
{
    factura(1, QDate(2024, 2, 1), {{1, 100, 21}});
    // Two half payments of one invoice, under payment entries 20 and 21.
    ASSERT_TRUE(OSRV->NuevoCriterioCaja(1, QDate(2024, 3, 1), 50, 20));
    ASSERT_TRUE(OSRV->NuevoCriterioCaja(1, QDate(2024, 4, 1), 50, 21));
    // An entry of 0 is refused.
    EXPECT_FALSE(OSRV->BorraCriterioCaja(0));
    // With false, the number is matched as the payment entry, so only payment 20's row goes.
    ASSERT_TRUE(OSRV->BorraCriterioCaja(20, false));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM CriterioCaja"), 1);
    EXPECT_EQ(cuenta("SELECT AsientoPag FROM CriterioCaja"), 21);
    // With the default, the number is the invoice's entry, so everything left for invoice 1 goes.
    ASSERT_TRUE(OSRV->BorraCriterioCaja(1));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM CriterioCaja"), 0);
}

TEST_F(CriterioCaja, ConsultasYSumas)
{
    factura(1, QDate(2024, 2, 1), {{1, 100, 21}});
    // Invoice 2 uses type 21 with base 200 and VAT 42. Its payment of 121 therefore declares half,
    // 100 and 21, the same as invoice 1's full payment of 121.
    factura(2, QDate(2024, 2, 1), {{21, 200, 42}});
    EXPECT_TRUE(OSRV->CriterioCajaEnFactura(1));
    EXPECT_FALSE(OSRV->CriterioCajaEnFactura(3));
    // Before any payment, the invoice is cash basis but has no recorded payment. The date check
    // passes only through the invoice's own date.
    EXPECT_FALSE(OSRV->ExisteCriterioCajaEnFactura(1));
    EXPECT_TRUE(OSRV->ExisteCriterioCajaEnFecha(QDate(2024, 2, 1), QDate(2024, 2, 1)));  // an invoice dated there
    EXPECT_FALSE(OSRV->ExisteCriterioCajaEnFecha(QDate(2024, 5, 1), QDate(2024, 5, 31)));
    ASSERT_TRUE(OSRV->NuevoCriterioCaja(1, QDate(2024, 5, 10), 121, 30));
    ASSERT_TRUE(OSRV->NuevoCriterioCaja(2, QDate(2024, 5, 11), 121, 31));
    EXPECT_TRUE(OSRV->ExisteCriterioCajaEnFactura(1));
    EXPECT_TRUE(OSRV->ExisteCriterioCajaEnFecha(QDate(2024, 5, 1), QDate(2024, 5, 31)));  // a payment there

    double nBase = -1, nCuota = -1;
    // Both forms are checked, output pointers and returned pair. S and r each give one payment's
    // worth, 100 and 21, even though both invoices were inserted with Tipo 'S' and both were paid
    // in May.
    OSRV->CriterioCajaSumasEntreFechas(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("S"), &nBase, &nCuota);
    EXPECT_DOUBLE_EQ(nBase, 100);
    EXPECT_DOUBLE_EQ(nCuota, 21);
    const auto r = OSRV->CriterioCajaSumasEntreFechas(QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("r"));
    EXPECT_DOUBLE_EQ(r.first, 100);
    EXPECT_DOUBLE_EQ(r.second, 21);
    // June has no payment, so the sums are zero.
    const auto n = OSRV->CriterioCajaSumasEntreFechas(QDate(2024, 6, 1), QDate(2024, 6, 30), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(n.first, 0);

    // The expectations read the first argument as payment entry 31 when the second is 3, and as
    // invoice entry 1 when the second is 2. The unknown 999 gives an empty optional.
    const auto oPorPago = OSRV->GetCriterioCajaInfo(31, 3);
    ASSERT_TRUE(oPorPago.has_value());
    EXPECT_EQ(oPorPago->value("AsientoFac").toLongLong(), 2);
    EXPECT_EQ(OSRV->GetCriterioCajaInfo(1, 2)->value("AsientoPag").toLongLong(), 30);
    EXPECT_FALSE(OSRV->GetCriterioCajaInfo(999, 1).has_value());
}

TEST_F(CriterioCaja, DatasetLeeYGuarda)
{
    factura(1, QDate(2024, 2, 1), {{1, 100, 21}, {2, 100, 10}});
    // 231 pays both lines in full, so the dataset holds one row per VAT line. Each row carries the
    // description of its VAT type and of payment method 3.
    ASSERT_TRUE(OSRV->NuevoCriterioCaja(1, QDate(2024, 3, 1), 231, 40));
    std::shared_ptr<vsql::MemDataset> oDs;
    ASSERT_TRUE(OSRV->DatasetCriterioCaja(oDs, 1));
    ASSERT_EQ(oDs->rowCount(), 2);
    EXPECT_EQ(oDs->value(0, "IvaDes").toString(), QStringLiteral("IVA soportado 21%"));
    EXPECT_EQ(oDs->value(0, "FpaDes").toString(), QStringLiteral("Transferencia 30 d."));
    EXPECT_EQ(oDs->value(1, "FecPago").toDate(), QDate(2024, 3, 1));

    // The dialog changes a row, drops the other and adds one.
    oDs->setValue(0, "BasePago", 90.004);
    oDs->setValue(0, "ChequeBancario", QStringLiteral("CH-1"));
    oDs->deleteRow(1);
    oDs->appendRow({0, 1, 41, 2, 3, QString(), QString(), QDate(2024, 4, 2), 10, 1});
    ASSERT_TRUE(OSRV->DatasetCriterioCaja(oDs, 1, true));
    QStringList a;
    for (const QVariantList& r : db().queryArray("SELECT AsientoFac, AsientoPag, CodIvaID, ChequeBancario, FecPago, "
                                                 "BasePago, IvaPago FROM CriterioCaja ORDER BY CriterioCajaID"))
        a << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                 .arg(r[0].toLongLong())
                 .arg(r[1].toLongLong())
                 .arg(r[2].toLongLong())
                 .arg(r[3].toString(), r[4].toString(), Importes::Texto(r[5].toDouble()), Importes::Texto(r[6].toDouble()));
    // The double space in the second line is the empty ChequeBancario.
    EXPECT_EQ(a, (QStringList{QStringLiteral("1 40 1 CH-1 2024-03-01 90.00 21.00"),
                              QStringLiteral("1 41 2  2024-04-02 10.00 1.00")}));
}

TEST_F(CriterioCaja, APaymentWhoseTypeOrMethodWasRemovedIsReadAndKeptBySave)
{
    factura(1, QDate(2024, 2, 1), {{1, 100, 21}, {2, 100, 10}});
    ASSERT_TRUE(OSRV->NuevoCriterioCaja(1, QDate(2024, 3, 1), 231, 40));
    // One row's VAT type and the other's payment method no longer exist.
    db().run("UPDATE CriterioCaja SET CodIvaID = 9999 WHERE CodIvaID = 2");
    db().run("UPDATE CriterioCaja SET FPagoID = 8888 WHERE CodIvaID = 1");
    std::shared_ptr<vsql::MemDataset> oDs;
    ASSERT_TRUE(OSRV->DatasetCriterioCaja(oDs, 1));
    ASSERT_EQ(oDs->rowCount(), 2);
    // A lookup that finds nothing leaves an empty description instead of losing the row.
    EXPECT_EQ(oDs->value(0, "FpaDes").toString(), QString());
    EXPECT_EQ(oDs->value(1, "IvaDes").toString(), QString());
    // Saving the unchanged set writes both rows back with their dangling codes, neither replaced
    // nor removed.
    ASSERT_TRUE(OSRV->DatasetCriterioCaja(oDs, 1, true));
    EXPECT_EQ(db().scalar("SELECT group_concat(CodIvaID || '/' || FPagoID || '/' || BasePago, ' ') FROM "
                          "(SELECT * FROM CriterioCaja ORDER BY CriterioCajaID)").toString(),
              QStringLiteral("1/8888/100.0 9999/3/100.0"));
}

} // namespace
