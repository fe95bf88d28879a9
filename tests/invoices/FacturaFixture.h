#pragma once
// A company ready for invoices: the journals and accounts its settings name,
// an expense and an income account, a supplier (1) and a customer (2), and
// helpers that build the usual received and issued invoice and read back
// what a save wrote.
#include "invoices/TFacturaContable.h"
#include "platform/ui/VlmMsg.h"
#include "tests/support/LibrosFixture.h"

namespace fac {

inline const QString kCompras = QStringLiteral("6000000000");
inline const QString kVentas = QStringLiteral("7000000000");
inline const QString kProveedor = QStringLiteral("4000000001");
inline const QString kCliente = QStringLiteral("4300000001");
inline const QString kBanco = QStringLiteral("5720000000");
inline const QString kIvaSop21 = QStringLiteral("4720002100");
inline const QString kIvaRep21 = QStringLiteral("4770002100");

using libros::Linea;

class FacturaTest : public libros::LibrosTest {
protected:
    void SetUp() override
    {
        libros::LibrosTest::SetUp();
        if (HasFatalFailure())
            return;
        TMyDataSource& db = oCo.db();
        db.run("UPDATE Config SET DiarioFacRec = '3', DiarioFacEmi = '2', CtaRetenRec = '4751000000', "
               "CtaRetenEmi = '4730000000', CtaDirecto = '5720000000'");
        OSRV->oRSConfig()->Load();
        db.run("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('6000000000', 'Compras', 'D'), "
               "('7000000000', 'Ventas', 'H'), ('4000000001', 'Proveedor uno', 'H'), ('4300000001', 'Cliente uno', 'D')");
        db.run("INSERT INTO Terceros (Codigo, Nombre, Proveedor, CuentaProveedor) VALUES (1, 'PROVEEDOR UNO', 1, '4000000001')");
        db.run("INSERT INTO Terceros (Codigo, Nombre, Cliente, CuentaCliente) VALUES (2, 'CLIENTE UNO', 1, '4300000001')");
    }

    // Received, base 100.00 at 21 %, one due payment of 121.00.
    static void recibida(TFacturaContable& f)
    {
        f.cTipo = QStringLiteral("S");
        f.dFecha = QDate(2024, 3, 15);
        f.cDocum = QStringLiteral("F-17");
        f.nSujeto = 1;
        f.cCtaSujeto = kProveedor;
        f.cConcepto = QStringLiteral("S/ Factura Nº F-17");
        f.nCodIva1 = 1;
        f.nBase1 = 100;
        f.nIva1 = 21;
        f.cTrasCta1 = kCompras;
        f.nTrasImp1 = 100;
        f.nFPagoID = 3;
        f.nPago1 = 121;
        f.dVto1 = QDate(2024, 4, 14);
    }

    // Its issued twin, to customer 2 with output type 21.
    static void emitida(TFacturaContable& f)
    {
        recibida(f);
        f.cTipo = QStringLiteral("R");
        f.nSujeto = 2;
        f.cCtaSujeto = kCliente;
        f.cConcepto = QStringLiteral("N/ Factura Nº F-17");
        f.nCodIva1 = 21;
        f.cTrasCta1 = kVentas;
    }

    // nFacturas received invoices of supplier 1 written straight into the
    // book, "L-0", "L-1"…, with dates out of entry order and half cents in
    // the VAT; the totals their rows show, in cents, in nBase and nCuota.
    void libroLargo(int nFacturas, qint64& nBase, qint64& nCuota)
    {
        nBase = nCuota = 0;
        vsql::Statement st = oCo.db().prepare(
            "INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, Sujeto, CtaSujeto, CodIva1, Base1, Iva1, "
            "CodIva2, Base2, Iva2) VALUES (?, 'S', ?, ?, 1, '4000000001', 1, ?, ?, ?, ?, ?)");
        for (int i = 0; i < nFacturas; ++i) {
            const double b1 = 100 + i / 3.0, i1 = 21.005 + i % 7, b2 = i % 2 ? 0.1 : 0, i2 = i % 2 ? 0.2 : 0;
            st.reset();
            st.bindAll({1000 + i, QDate(2024, 12, 31).addDays(-(i * 7) % 360), QStringLiteral("L-%1").arg(i), b1, i1,
                        i % 2 ? 1 : 0, b2, i2});
            st.run();
            nBase += Importes::Centimos(b1 + b2);
            nCuota += Importes::Centimos(i1 + i2);
        }
    }
};

} // namespace fac
