#pragma once
// What the ledger and books tests share: a bank, two customers and a sales
// account, and two-line entries of the bank against another account.
#include "journal/TAsientoContable.h"
#include "services/TMyDataSource.h"
#include <gtest/gtest.h>

namespace libros {

inline void CreaCuentas(TMyDataSource& oDb)
{
    oDb.run(QStringLiteral("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES "
                           "('5720000001', 'Banco Uno', 'D'), ('4300000001', 'Cliente Uno', 'D'), "
                           "('4300000002', 'Cliente Dos', 'D'), ('7000000001', 'Ventas', 'H')"));
}

// The bank on cLadoBanco against cContra on the other side; the entry's number.
inline qint64 Graba(const QDate& d, double n, const QString& cLadoBanco = QStringLiteral("D"),
                    const QString& cContra = QStringLiteral("4300000001"), const QString& cDiario = QStringLiteral("1"))
{
    TAsientoContable o;
    o.cDiario = cDiario;
    o.dFecha = d;
    o.AddApunte("5720000001", QStringLiteral("Movimiento"), cLadoBanco, n);
    o.AddApunte(cContra, QStringLiteral("Movimiento"), cLadoBanco == QLatin1String("D") ? "H" : "D", n);
    EXPECT_TRUE(o.GrabaAsiento()) << o.cError.toStdString();
    return o.nAsiento;
}

} // namespace libros
