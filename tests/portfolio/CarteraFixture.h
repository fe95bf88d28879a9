#pragma once
// A company ready for bills: the portfolio settings, a customer (4300000015,
// third party 15), a debtor (4400000007), a supplier (4000000003, third
// party 3) with bank data, a bank (code 1, ledger 5720000001) and helpers
// that post a bill, dump the books and check Saldos against the lines.
#include "journal/TAsientoContable.h"
#include "platform/ui/VlmMsg.h"
#include "tests/support/LibrosFixture.h"

namespace cart {

inline const QString kCliente = QStringLiteral("4300000015");
inline const QString kDeudor = QStringLiteral("4400000007");
inline const QString kProveedor = QStringLiteral("4000000003");
inline const QString kBanco = QStringLiteral("5720000001");
inline const QString kVentas = QStringLiteral("7000000000");
inline const QString kCompras = QStringLiteral("6000000000");

using libros::Linea;

class CarteraTest : public libros::LibrosTest {
protected:
    void SetUp() override
    {
        libros::LibrosTest::SetUp();
        if (HasFatalFailure())
            return;
        TMyDataSource& d = db();
        d.run("UPDATE Config SET DiarioEfeComCob = '4', DiarioEfeComPag = '5', CtaDeuEfeDes = '5208000000', "
              "CtaSerBcoSim = '6260000000', CtaIntDtoEfe = '6650000000', CtaIngExtDevEfe = '7690000000', "
              "CarteraConDetalle = 1, Nif = 'B12345678', Nombre = 'Empresa de Prueba'");
        OSRV->oRSConfig()->Load();
        d.run("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4300000015', 'Ferretería Ruiz', 'D'), "
              "('4400000007', 'Deudor Siete', 'D'), ('4000000003', 'Papelera del Norte', 'H'), "
              "('5720000001', 'Banco Uno', 'D'), ('7000000000', 'Ventas', 'H'), ('6000000000', 'Compras', 'D'), "
              "('5208000000', 'Deudas por efectos descontados', 'H'), ('6260000000', 'Servicios bancarios', 'D'), "
              "('6650000000', 'Intereses por descuento', 'D'), ('7690000000', 'Otros ingresos financieros', 'H')");
        d.run("INSERT INTO Terceros (Codigo, Nombre, Cliente, CuentaCliente, Cif) VALUES (15, 'FERRETERIA RUIZ SL', 1, "
              "'4300000015', 'B11111111')");
        d.run("INSERT INTO Terceros (Codigo, Nombre, Proveedor, CuentaProveedor, Cif, Direccion, Poblacion, CodPostal, "
              "Provincia, BcoIban, BcoCod, BcoSuc, BcoDC, BcoCta, Swift) VALUES (3, 'PAPELERA DEL NORTE SA', 1, '4000000003', "
              "'a 2222222 2', 'Calle Mayor 1', 'Bilbao', '48001', 'Vizcaya', 'ES91', '2100', '0418', '45', '0200051332', "
              "'CAIXESBBXXX')");
        d.run("INSERT INTO Bancos (Codigo, Nombre, Plaza, CtaConta, CodIban, CodBanco, CodSuc, CodDC, CodCuenta, SufRem) "
              "VALUES (1, 'Banco Uno', 'Madrid', '5720000001', 'ES76', '2100', '0001', '23', '0000000001', '000')");
    }

    // Posts an entry with one bill line (receivable: debit on a 43/44
    // account; payable: credit on a 40/41 account) and its counterpart;
    // returns the bill line's id.
    qint64 efecto(const QString& cCuenta, double nImporte, const QDate& dFecha = QDate(2024, 3, 1),
                  const QDate& dVto = QDate(2024, 4, 1), int nFPago = 7, qint64 nTercero = 0, const QString& cTipo = QString())
    {
        const bool lCobro = cCuenta.startsWith(QLatin1String("43")) || cCuenta.startsWith(QLatin1String("44"));
        const QString cLado = cTipo.isEmpty() ? (lCobro ? QStringLiteral("D") : QStringLiteral("H")) : cTipo;
        const QString cOtro = cLado == QLatin1String("D") ? QStringLiteral("H") : QStringLiteral("D");
        TAsientoContable a;
        a.cDiario = QStringLiteral("1");
        a.dFecha = dFecha;
        TAsientoContable::TApunte b;
        b.cCuenta = cCuenta;
        b.cDescrip = QStringLiteral("Fra. ") + QString::number(++nFactura);
        b.cTipo = cLado;
        b.nImporte = nImporte;
        b.nFPagoID = nFPago;
        b.dFecVencim = dVto;
        b.nTerceroID = nTercero;
        a.AddApunte(b);
        a.AddApunte(lCobro ? kVentas : kCompras, b.cDescrip, cOtro, nImporte);
        EXPECT_TRUE(a.GrabaAsiento()) << a.cError.toStdString();
        return db().scalar("SELECT ID FROM Apuntes WHERE Asiento = ? AND Cuenta = ?", {a.nAsiento, cCuenta}).toLongLong();
    }

    // Every movement table as text, to compare the books before and after.
    QString foto()
    {
        QString c;
        for (const char* cSql :
             {"SELECT * FROM Apuntes ORDER BY ID", "SELECT * FROM Saldos ORDER BY Cuenta, Periodo, Mes, Diario",
              "SELECT * FROM Efectos ORDER BY EfectoID", "SELECT * FROM CriterioCaja ORDER BY CriterioCajaID",
              "SELECT * FROM Remesas ORDER BY RemesaID", "SELECT * FROM Facturas ORDER BY Asiento"}) {
            for (const QVariantList& r : db().queryArray(QString::fromLatin1(cSql))) {
                QStringList a;
                for (const QVariant& v : r)
                    a << v.toString();
                c += a.join(QLatin1Char('|')) + QLatin1Char('\n');
            }
            c += QStringLiteral("--\n");
        }
        return c;
    }

    // Saldos holds exactly the sums of the lines per account, month and journal.
    void saldosCuadran()
    {
        const qint64 n = db().scalar(
                                "SELECT COUNT(*) FROM (SELECT Cuenta, CAST(substr(Fecha,1,4) AS INTEGER) P, "
                                "CAST(substr(Fecha,6,2) AS INTEGER) M, Diario, round(SUM(CASE WHEN Tipo='D' THEN Importe ELSE 0 END),2) D, "
                                "round(SUM(CASE WHEN Tipo='H' THEN Importe ELSE 0 END),2) H FROM Apuntes GROUP BY 1,2,3,4) X "
                                "LEFT JOIN Saldos S ON S.Cuenta = X.Cuenta AND S.Periodo = X.P AND S.Mes = X.M AND S.Diario = X.Diario "
                                "WHERE S.Cuenta IS NULL OR round(S.Debe,2) <> X.D OR round(S.Haber,2) <> X.H")
                             .toLongLong();
        const qint64 nSobran = db().scalar("SELECT COUNT(*) FROM Saldos S WHERE NOT EXISTS (SELECT 1 FROM Apuntes A WHERE "
                                           "A.Cuenta = S.Cuenta AND A.Diario = S.Diario AND CAST(substr(A.Fecha,1,4) AS INTEGER) = S.Periodo "
                                           "AND CAST(substr(A.Fecha,6,2) AS INTEGER) = S.Mes)")
                                  .toLongLong();
        EXPECT_EQ(n, 0);
        EXPECT_EQ(nSobran, 0);
    }

    TScopedRecordingPresenter oMsgs;
    int nFactura = 0;
};

} // namespace cart
