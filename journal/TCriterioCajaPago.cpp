/*
 * Turns one payment on a cash-basis invoice into CriterioCaja rows. The invoice's Facturas row
 * supplies three base and VAT pairs, and the amount paid, in whole cents, is shared among the
 * non-empty pairs. Each pair whose VAT type still exists in TiposIva becomes one inserted row
 * split into base and quota. Every refusal returns false before the first insert, because the
 * inserts only start once every share has been computed.
 */
#include "journal/TCriterioCajaPago.h"
#include "platform/sql/SqlDatabase.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include <QList>

namespace CriterioCajaPago {

bool Registra(TMyDataSource& oDs, qint64 nFactura, const QDate& dFecha, double nImporte, qint64 nAsientoPag,
              const QString& cBanco)
{
    // The payment in cents. Zero or a negative amount, an invalid date, or a date in a year before
    // the services object's period (when there is one) records nothing.
    const qint64 nPagado = Importes::Centimos(nImporte);
    if (nPagado <= 0 || !dFecha.isValid() || (OSRV && dFecha.year() < OSRV->Periodo()))
        return false;
    {
        const QVariantList f = oDs.queryRow(
            QStringLiteral("SELECT CriterioCaja, FPagoID, Base1, Base2, Base3, Iva1, Iva2, Iva3, CodIva1, CodIva2, CodIva3 "
                           "FROM Facturas WHERE Asiento = ? LIMIT 1"),
            {nFactura});
        // With no invoice row for that entry, or with CriterioCaja 0, the invoice is not under the
        // scheme.
        if (f.isEmpty() || f.value(0).toInt() == 0)
            return false;
        const qint64 aBase[3] = {Importes::Centimos(f.value(2).toDouble()), Importes::Centimos(f.value(3).toDouble()),
                                 Importes::Centimos(f.value(4).toDouble())};
        const qint64 aIva[3] = {Importes::Centimos(f.value(5).toDouble()), Importes::Centimos(f.value(6).toDouble()),
                                Importes::Centimos(f.value(7).toDouble())};
        // The first base must be positive and the other two not negative; a second or third pair
        // of zero is skipped in the loops below.
        if (aBase[0] <= 0 || aBase[1] < 0 || aBase[2] < 0)
            return false;

        // With no bank given, the account is joined from the Bancos codes of the remittance
        // holding a line of the payment entry; with no such remittance it comes back empty.
        QString cCuenta = cBanco;
        if (cCuenta.isEmpty() && nAsientoPag > 0)
            cCuenta = oDs.scalar(QStringLiteral("SELECT Concat( B.CODIBAN, B.CODBANCO, B.CODSUC, B.CODDC, B.CODCUENTA ) AS CCC "
                                                "FROM Apuntes AS A INNER JOIN Remesas AS R ON A.REMESAID = R.REMESAID "
                                                "INNER JOIN Bancos AS B ON B.CODIGO = R.BANCOID WHERE A.ASIENTO = ? LIMIT 1"),
                                 {nAsientoPag})
                          .toString();

        // Each VAT line is paid in proportion to its base plus quota, in whole
        // cents; the last line takes what is left, so the lines add up to the
        // amount paid and a full payment declares exactly the invoice's VAT.
        qint64 nTotal = 0;
        int nUltima = -1;
        for (int i = 0; i < 3; ++i) {
            nTotal += aBase[i] + aIva[i];
            if (aBase[i] + aIva[i] != 0)
                nUltima = i;
        }
        // A zero or negative total is refused here, since the shares below divide by it.
        if (nTotal <= 0)
            return false;
        struct TLinea {
            QVariant uCodIva;
            qint64 nBase;
            qint64 nCuota;
        };
        QList<TLinea> aLineas;
        qint64 nRepartido = 0;
        for (int i = 0; i <= nUltima; ++i) {
            const qint64 nLinea = aBase[i] + aIva[i];
            if (nLinea == 0)
                continue;
            // Shares are computed as currency amounts (hence the /100.0) and turned back into
            // cents. Example: pairs of 12100 and 12100 cents, so nTotal is 24200, and 12100 cents
            // paid. The first pair gets 12100*12100/24200 = 6050; the last gets 12100-6050 = 6050.
            const qint64 nPago = i == nUltima ? nPagado - nRepartido
                                              : Importes::Centimos(static_cast<double>(nPagado) * nLinea / nTotal / 100.0);
            // A pair dropped below for its VAT type still counts in nRepartido, so its share does
            // not pass to the last pair.
            nRepartido += nPago;
            // The base takes the same proportion of the share as the pair's base has of its total;
            // the quota is the rest, so base plus quota equals nPago exactly. Example: a share of
            // 6050 on base 10000 and VAT 2100 gives 6050*10000/12100 = 5000 base and 1050 quota.
            const qint64 nBase = Importes::Centimos(static_cast<double>(nPago) * aBase[i] / nLinea / 100.0);
            const QVariant uCodIva = f.value(8 + i);
            // A line whose VAT type no longer exists cannot be declared.
            if (!oDs.scalar(QStringLiteral("SELECT 1 FROM TiposIva WHERE Codigo = ? LIMIT 1"), {uCodIva}).isValid())
                continue;
            aLineas << TLinea{uCodIva, nBase, nPago - nBase};
        }
        // With no pair left to declare, nothing is written.
        if (aLineas.isEmpty())
            return false;
        // Each row also carries the invoice's payment method and the bank account found above.
        for (const TLinea& l : aLineas)
            oDs.run(QStringLiteral("INSERT INTO CriterioCaja( AsientoFac, AsientoPag, CodIvaID, FPagoID, CuentaBancaria, "
                                   "FecPago, BasePago, IvaPago ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
                    {nFactura, nAsientoPag, l.uCodIva, f.value(1), cCuenta, dFecha, Importes::DeCentimos(l.nBase),
                     Importes::DeCentimos(l.nCuota)});
        return true;
    }
}

} // namespace CriterioCajaPago
