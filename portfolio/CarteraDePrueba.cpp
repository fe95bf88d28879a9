#include "portfolio/CarteraDePrueba.h"
#include "invoices/FacturasDePrueba.h"
#include "invoices/TFacturaContable.h"
#include "platform/sql/SqlDatabase.h"
#include "portfolio/Cartera.h"
#include "portfolio/TEfecto.h"
#include "portfolio/TRemesa.h"
#include "services/DatosDePrueba.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace {

struct Tercero {
    qint64 nCodigo;
    const char* cNombre;
    const char* cCif;
    const char* cCuenta;
    bool lCliente;
    const char* cDireccion;
    const char* cPoblacion;
    const char* cPostal;
    const char* cProvincia;
    const char* cIban;
    const char* cBanco;
    const char* cSuc;
    const char* cDC;
    const char* cCta;
    const char* cSwift;
};

const Tercero aTerceros[] = {
    {90001, "Ferretería Ruiz, S.L.", "B47123450", "4300009001", true, "Calle Mayor 14", "Valladolid", "47001", "Valladolid",
     "ES21", "2100", "2530", "11", "0200012345", "CAIXESBBXXX"},
    {90002, "Construcciones Lázaro, S.A.", "A28987659", "4300009002", true, "Avda. de América 40", "Madrid", "28028", "Madrid",
     "ES80", "0049", "1892", "62", "2110345678", "BSCHESMMXXX"},
    {90003, "Papelera del Norte, S.A.", "A48111223", "4000009003", false, "Polígono Arasur, nave 3", "Vitoria-Gasteiz", "01015",
     "Álava", "ES11", "2095", "0611", "07", "1000012345", "BASKES2BXXX"},
    {90004, "Transportes Núñez e Hijos, S.L.", "B24333445", "4000009004", false, "Carretera de Astorga km 2", "León", "24010",
     "León", "ES64", "0081", "5220", "68", "0001234567", "BSABESBBXXX"},
    {90005, "Limpiezas Ibéricas, S.L.", "B41555665", "4100009005", false, "Calle Feria 88", "Sevilla", "41003", "Sevilla",
     "ES71", "2100", "7310", "71", "0200098765", "CAIXESBBXXX"},
};

} // namespace

bool CarteraDePrueba(int nAnio, QString* pError)
{
    const TDatosDePrueba oPrueba(pError);
    TMyDataSource* oDs = oPrueba.oDs();
    if (!oDs)
        return oPrueba.Falla(QStringLiteral("No hay ninguna empresa abierta"));
    RegistraCartera();
    const bool lMostrar = OSRV->lShowErrors;
    OSRV->lShowErrors = false;
    struct Restaura {
        bool l;
        ~Restaura() { OSRV->lShowErrors = l; }
    } oRestaura{lMostrar};
    auto d = [&](int m, int dia) { return QDate(nAnio, m, dia); };
    try {
        oDs->Begin();
        oDs->run(QStringLiteral("UPDATE Config SET DiarioEfeComCob = '1', DiarioEfeComPag = '1', CarteraConDetalle = 1, "
                                "CtaDeuEfeDes = '5208000000', CtaSerBcoSim = '6260000000', CtaIntDtoEfe = '6650000000', "
                                "CtaIngExtDevEfe = '7690000000', TipIvaBco = 1"));
        OSRV->oRSConfig()->Load();
        oPrueba.Cuentas({{"5720000001", "Banco Cantábrico c/c", true},
                         {"5208000000", "Deudas por efectos descontados", false},
                         {"6650000000", "Intereses por descuento de efectos", true},
                         {"7690000000", "Otros ingresos financieros", false},
                         {"7000000000", "Ventas de mercaderías", false},
                         {"6000000000", "Compras de mercaderías", true},
                         {"6240000000", "Transportes", true}});
        oDs->run(QStringLiteral("INSERT INTO Bancos (Codigo, Nombre, Plaza, Swift, SufRem, CodIban, CodBanco, CodSuc, "
                                "CodDC, CodCuenta, CtaConta) VALUES (2, 'Banco Cantábrico', 'Santander', 'CANTES2SXXX', '001', "
                                "'ES34', '2048', '2000', '61', '3400123456', '5720000001')"));
        for (const Tercero& t : aTerceros) {
            oPrueba.Cuentas({{t.cCuenta, t.cNombre, t.lCliente}});
            oDs->run(QStringLiteral("INSERT OR REPLACE INTO Terceros (Codigo, Nombre, Cif, Cliente, Proveedor, CuentaCliente, "
                                    "CuentaProveedor, Direccion, Poblacion, CodPostal, Provincia, Pais, BcoIban, BcoCod, BcoSuc, BcoDC, "
                                    "BcoCta, Swift) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ES', ?, ?, ?, ?, ?, ?)"),
                     {t.nCodigo, QString::fromUtf8(t.cNombre), QString::fromUtf8(t.cCif), t.lCliente ? 1 : 0, t.lCliente ? 0 : 1,
                      t.lCliente ? QString::fromUtf8(t.cCuenta) : QString(), t.lCliente ? QString() : QString::fromUtf8(t.cCuenta),
                      QString::fromUtf8(t.cDireccion), QString::fromUtf8(t.cPoblacion), QString::fromUtf8(t.cPostal),
                      QString::fromUtf8(t.cProvincia), QString::fromUtf8(t.cIban), QString::fromUtf8(t.cBanco),
                      QString::fromUtf8(t.cSuc), QString::fromUtf8(t.cDC), QString::fromUtf8(t.cCta), QString::fromUtf8(t.cSwift)});
        }

        // Invoices with one due payment each: {party, issued, date, number, base, method, due date}.
        struct Fac {
            int nTer;
            bool lEmitida;
            QDate dFecha;
            const char* cNum;
            double nBase;
            int nFPago;
            QDate dVto;
        };
        const QList<Fac> aFacturas = {
            {0, true, d(2, 3), "A-%1-031", 1850.00, 7, d(3, 4)},  {0, true, d(3, 1), "A-%1-058", 920.40, 7, d(3, 31)},
            {1, true, d(2, 20), "A-%1-047", 4300.00, 8, d(4, 20)}, {1, true, d(3, 12), "A-%1-066", 1275.50, 7, d(4, 11)},
            {2, false, d(2, 28), "PN-1187", 1020.25, 3, d(3, 29)},  {3, false, d(3, 5), "TN/%20311", 640.00, 3, d(4, 4)},
            {4, false, d(3, 8), "LI-0093", 385.00, 3, d(4, 7)},   {1, true, d(1, 16), "A-%1-012", 2150.00, 7, d(2, 15)},
        };
        QList<qint64> aEfectos;
        for (const Fac& f : aFacturas) {
            const Tercero& t = aTerceros[f.nTer];
            TFacturaContable oFac;
            oFac.cTipo = f.lEmitida ? QStringLiteral("R") : QStringLiteral("S");
            oFac.dFecha = f.dFecha;
            oFac.cDocum = NumeroDePrueba(QString::fromLatin1(f.cNum), nAnio);
            oFac.nSujeto = t.nCodigo;
            oFac.cCtaSujeto = QString::fromUtf8(t.cCuenta);
            oFac.cConcepto = (f.lEmitida ? QStringLiteral("N/ Fra. ") : QStringLiteral("S/ Fra. ")) + oFac.cDocum;
            oFac.nCodIva1 = f.lEmitida ? 21 : 1;
            oFac.nBase1 = f.nBase;
            oFac.CalculaIva(true, false);
            oFac.cTrasCta1 = f.lEmitida ? QStringLiteral("7000000000")
                                        : (f.nTer == 3 ? QStringLiteral("6240000000") : QStringLiteral("6000000000"));
            oFac.nTrasImp1 = f.nBase;
            oFac.nFPagoID = f.nFPago;
            oFac.nPago1 = oFac.nBase1 + oFac.nIva1;
            oFac.dVto1 = f.dVto;
            QString cMsg;
            if (!oFac.ValidaFactura(cMsg) || !oFac.GrabarFactura(false))
                return oPrueba.Falla(QStringLiteral("Factura ") + oFac.cDocum + QStringLiteral(": ") + cMsg + oFac.cError);
            aEfectos << oDs->scalar(QStringLiteral("SELECT ID FROM Apuntes WHERE Asiento = ? AND Cuenta = ? AND FPagoID IS NOT NULL"),
                                    {oFac.nAsiento, oFac.cCtaSujeto})
                            .toLongLong();
        }
        auto paso = [&](int i, int nNuevo, int nViejo, const QDate& dFecha, const QVariant& xBanco = QVariant()) {
            TEfecto oEf(aEfectos.at(i));
            if (!oEf.NuevoEstado(nNuevo, nViejo, dFecha, xBanco, false))
                throw vsql::SqlError(QStringLiteral("Efecto ") + QString::number(aEfectos.at(i)) + QStringLiteral(": ") + oEf.cError);
        };
        // The receivables: one collected directly, the others ready for the bank.
        paso(0, 1, 0, d(2, 5));
        paso(0, 4, 1, d(2, 15));
        paso(0, 7, 4, d(3, 4), 2);
        for (int i : {1, 2, 3})
            paso(i, 1, 0, d(3, 13));
        // A January bill the customer's bank sent back: it waits to be merged or renegotiated.
        paso(7, 1, 0, d(1, 20));
        paso(7, 4, 1, d(1, 25));
        paso(7, 6, 4, d(2, 16));

        // A collection remittance of the three bills, sent to the bank.
        oDs->run(QStringLiteral("INSERT INTO Remesas (Operacion, Fecha, BancoID, Observ) VALUES (1, ?, 2, ?)"),
                 {d(3, 14), QStringLiteral("Remesa de recibos de marzo")});
        const qint64 nCobro = oDs->scalar(QStringLiteral("SELECT MAX(RemesaID) FROM Remesas")).toLongLong();
        for (int i : {1, 2, 3})
            oDs->run(QStringLiteral("UPDATE Apuntes SET RemesaID = ? WHERE ID = ?"), {nCobro, aEfectos.at(i)});
        // A transfer remittance of the three suppliers' bills.
        oDs->run(QStringLiteral("INSERT INTO Remesas (Operacion, Fecha, BancoID, Observ) VALUES (5, ?, 2, ?)"),
                 {d(3, 25), QStringLiteral("Pagos a proveedores de fin de mes")});
        const qint64 nPagos = oDs->scalar(QStringLiteral("SELECT MAX(RemesaID) FROM Remesas")).toLongLong();
        for (int i : {4, 5, 6})
            oDs->run(QStringLiteral("UPDATE Apuntes SET RemesaID = ? WHERE ID = ?"), {nPagos, aEfectos.at(i)});
        oDs->Commit();

        // Sending is the remittance's own step (its own transaction).
        TRemesa oRem(nCobro);
        if (!oRem.Enviar(d(3, 15)))
            return oPrueba.Falla(QStringLiteral("Remesa ") + QString::number(nCobro) + QStringLiteral(": ") + oRem.cError);
    } catch (const vsql::SqlError& e) {
        return oPrueba.Falla(e.message());
    }
    return true;
}
