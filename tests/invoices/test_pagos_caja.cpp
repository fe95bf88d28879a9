// The payments of one cash-basis invoice as the payments window edits
// them: in memory until saved, saved whole or not at all.
#include "FacturaFixture.h"
#include "invoices/caja/TCriterioCajaPagos.h"

using namespace fac;

namespace {

// Adds cash-basis invoice 1 (type S, base 300, VAT 63) on top of the shared fixture, so its
// payments can be loaded by entry and type.
class PagosCaja : public FacturaTest {
protected:
    void SetUp() override
    {
        FacturaTest::SetUp();
        db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, Sujeto, CtaSujeto, FPagoID, CriterioCaja, "
                 "CodIva1, Base1, Iva1) VALUES (1, 'S', '2024-02-01', 'X', 1, '4000000001', 1, 1, 1, 300, 63)");
    }
    // Writes a payment for invoice 1 straight to the table, dated 2024-03-01 with empty bank
    // fields, so the loader has rows to find.
    void pago(qint64 nPag, qint64 nFPago, double nBase, double nIva, qint64 nCodIva = 1)
    {
        db().run("INSERT INTO CriterioCaja (AsientoFac, AsientoPag, CodIvaID, FPagoID, CuentaBancaria, ChequeBancario, "
                 "FecPago, BasePago, IvaPago) VALUES (1, ?, ?, ?, '', '', '2024-03-01', ?, ?)",
                 {nPag, nCodIva, nFPago, nBase, nIva});
    }
    // Lists the stored rows in insertion order as invoice/payment/VAT code/method/base/VAT,
    // separated by spaces. With no rows, group_concat yields NULL, which reads as an empty string.
    QString guardados()
    {
        return db().scalar("SELECT group_concat(AsientoFac || '/' || AsientoPag || '/' || CodIvaID || '/' || FPagoID "
                           "|| '/' || printf('%.2f', BasePago) || '/' || printf('%.2f', IvaPago), ' ') FROM "
                           "(SELECT * FROM CriterioCaja ORDER BY CriterioCajaID)")
            .toString();
    }
};

TEST_F(PagosCaja, UnPagoAManoLlevaAsientoCeroYElDeLaFactura)
{
    TCriterioCajaPagos o;
    // Loads invoice entry 1 of type S; it has no payments yet.
    ASSERT_TRUE(o.Carga(1, QStringLiteral("S")));
    EXPECT_EQ(o.nPagos(), 0);
    // A new payment starts with entry 0, the invoice's entry and the first VAT type listed.
    TCriterioCajaPagos::TPago p = o.PagoNuevo(QDate(2024, 5, 2));
    EXPECT_EQ(p.nAsientoPag, 0);
    EXPECT_EQ(p.nAsientoFac, 1);
    EXPECT_EQ(p.nCodIva, o.aTiposIva().first().nCodigo);
    p.nBase = 100;
    // Code 1 is the 21 % type, so the VAT on 100 is 21.
    p.nIva = o.CuotaDe(100, 1);
    o.Anade(p);
    EXPECT_TRUE(o.lModificado());
    EXPECT_EQ(guardados(), QString());  // nothing written before the save
    ASSERT_TRUE(o.Graba());
    EXPECT_EQ(guardados(), QStringLiteral("1/0/1/1/100.00/21.00"));
    EXPECT_EQ(db().scalar("SELECT FecPago FROM CriterioCaja").toString(), QStringLiteral("2024-05-02"));
    EXPECT_EQ(o.Pago(0).cIvaDes, QStringLiteral("IVA soportado 21%"));
}

// The VAT of a base is rounded once, from the exact rate.
TEST_F(PagosCaja, LaCuotaSeRedondeaUnaVez)
{
    struct Caso {
        double nBase, nPorc, nCuota;
    };
    // Each case is rounded once, to cents, half away from zero: 33.33 × 21 % = 6.9993 → 7.00, 0.05
    // × 10 % = 0.005 → 0.01 and -0.005 → -0.01, 1234.56 × 5.2 % = 64.19712 → 64.20.
    for (const Caso& c : {Caso{100, 10, 10.00}, Caso{100, 9.5, 9.50}, Caso{33.33, 21, 7.00}, Caso{0.05, 10, 0.01},
                          Caso{-0.05, 10, -0.01}, Caso{1234.56, 5.2, 64.20}})
        EXPECT_DOUBLE_EQ(TCriterioCajaPagos::Cuota(c.nBase, c.nPorc), c.nCuota) << c.nBase << " " << c.nPorc;
    TCriterioCajaPagos o;
    ASSERT_TRUE(o.Carga(1, QStringLiteral("S")));
    EXPECT_DOUBLE_EQ(o.CuotaDe(100, 2), 10.00);  // 100 moved from 21 % to 10 %
    // An unknown VAT code gives a VAT of 0.
    EXPECT_DOUBLE_EQ(o.CuotaDe(100, 9999), 0.0);
}

// Payment methods coded with gaps keep their codes, and a row whose method
// was removed survives opening and saving.
TEST_F(PagosCaja, LasFormasDePagoSeGuardanPorSuCodigo)
{
    db().run("DELETE FROM FormasDePago");
    db().run("INSERT INTO FormasDePago (FPagoID, Nombre) VALUES (1, 'Contado'), (3, 'Transferencia'), (7, 'Cheque')");
    pago(20, 7, 100, 21);
    pago(21, 5, 50, 10.5);  // method 5 no longer exists
    TCriterioCajaPagos o;
    ASSERT_TRUE(o.Carga(1, QStringLiteral("S")));
    ASSERT_EQ(o.aFormasPago().size(), 3);
    // PosForma() turns a method code into its position in the list, so code 7 is at position 2,
    // and a removed code gives -1.
    EXPECT_EQ(o.PosForma(7), 2);
    EXPECT_EQ(o.PosForma(5), -1);
    EXPECT_EQ(o.Pago(0).cFpaDes, QStringLiteral("Cheque"));
    TCriterioCajaPagos::TPago p = o.Pago(0);
    p.cCheque = QStringLiteral("CH-7");
    ASSERT_TRUE(o.Cambia(0, p));
    p = o.PagoNuevo(QDate(2024, 6, 1));
    // Position 1 is code 3, and that code, not the position, is what gets stored.
    p.nFPago = o.aFormasPago().at(1).nCodigo;
    o.Anade(p);
    ASSERT_TRUE(o.Graba());
    // The row with removed method 5 is written back unchanged, and the new row follows the loaded
    // ones.
    EXPECT_EQ(guardados(), QStringLiteral("1/20/1/7/100.00/21.00 1/21/1/5/50.00/10.50 1/0/1/3/0.00/0.00"));
}

TEST_F(PagosCaja, SuprimirloTodoYGrabarDejaLaFacturaSinPagos)
{
    pago(20, 1, 100, 21);
    pago(21, 1, 50, 10.5);
    TCriterioCajaPagos o;
    ASSERT_TRUE(o.Carga(1, QStringLiteral("S")));
    ASSERT_EQ(o.nPagos(), 2);
    EXPECT_TRUE(o.Suprime(1));
    EXPECT_TRUE(o.Suprime(0));
    // With no payments left, deleting again returns false.
    EXPECT_FALSE(o.Suprime(0));
    // Dropping the copy without saving (the window's "Cancelar") leaves the books alone.
    EXPECT_EQ(guardados(), QStringLiteral("1/20/1/1/100.00/21.00 1/21/1/1/50.00/10.50"));
    // Saving an emptied list deletes the invoice's stored payments.
    ASSERT_TRUE(o.Graba());
    EXPECT_EQ(guardados(), QString());
}

TEST_F(PagosCaja, UnFalloAMitadDeLaGrabacionDejaLosPagosQueHabia)
{
    pago(20, 1, 100, 21);
    pago(21, 1, 50, 10.5);
    pago(22, 1, 10, 2.1);
    const QString cAntes = guardados();
    TCriterioCajaPagos o;
    ASSERT_TRUE(o.Carga(1, QStringLiteral("S")));
    TCriterioCajaPagos::TPago p = o.Pago(2);
    p.nBase = 11;
    o.Cambia(2, p);
    // The trigger rejects any insert while the invoice already has two stored rows, so the save
    // fails partway through.
    db().run("CREATE TRIGGER NoTercero BEFORE INSERT ON CriterioCaja WHEN "
             "(SELECT count(*) FROM CriterioCaja WHERE AsientoFac = NEW.AsientoFac) >= 2 "
             "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    EXPECT_FALSE(o.Graba());
    EXPECT_TRUE(o.lModificado());
    // The failed save leaves the table exactly as before and the list still marked as changed, so
    // the user can retry or cancel.
    EXPECT_EQ(guardados(), cAntes);
}

} // namespace
