#pragma once
// The banks' part of the sample company "Empresa de Prueba": a bank with its
// ledger account, posting rules of both kinds and a month's Norma 43
// statement of the bank, so that the import page has something real to show.

#include "banks/core/LectorBancos.h"

#include <QByteArray>
#include <QString>

namespace bancos {

// Norma 43 records (CR LF ends) of the accounts: header, movements with
// their complementary concepts, and an end record whose counts, totals and
// final balance are those of the movements.
QByteArray EscribeNorma43(const QList<TCuentaExtracto>& aCuentas);

// Adds to the open company the bank "Banco de Prueba" (account 2100 0001
// 0123456789) on the ledger account cCtaConta, the accounts its rules post
// to and the rules; false with the reason in cError. One transaction.
bool CreaEjemploBancos(const QString& cCtaConta, QString& cError);
// A customer's transfer the statement brings: who pays, for which invoice,
// how much (cents).
struct TCobroExtracto {
    QString cCliente;
    QString cFactura;
    qint64 nImporte = 0;
};
// A month's statement of that bank starting at nSaldoInicial (cents): thirty
// movements, collections, receipts, payroll, insurance and bank charges,
// with the month's own texts. Given aCobros, the customers' transfers are
// those collections (one each, in order), and the statement has as many.
QByteArray ExtractoEjemplo(qint64 nSaldoInicial, int nAnio, int nMes = 1, const QList<TCobroExtracto>& aCobros = {});
// File name of the sample statement, written beside the data folder.
inline QString FicheroExtractoEjemplo() { return QStringLiteral("Extracto Banco de Prueba.n43"); }

} // namespace bancos
