#pragma once
// Small books for the maintenance tests: three accounts, two entries of the
// company's year (2024) and one of 2023, with Saldos kept by the triggers.

#include "services/TMyDataSource.h"

#include <QString>

namespace LibrosPrueba {

inline void Llena(TMyDataSource& db)
{
    db.run(QStringLiteral("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre) VALUES ('5720000001', 'Banco'), "
                          "('7000000001', 'Ventas'), ('4300000001', 'Cliente')"));
    const char* aLineas[][5] = {{"1", "2024-01-15", "5720000001", "D", "100"}, {"1", "2024-01-15", "7000000001", "H", "100"},
                                {"2", "2024-02-10", "4300000001", "D", "121"}, {"2", "2024-02-10", "7000000001", "H", "121"},
                                {"9", "2023-12-20", "5720000001", "D", "50"},  {"9", "2023-12-20", "7000000001", "H", "50"}};
    for (const auto& l : aLineas)
        db.run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Tipo, Importe) VALUES (?, '1', ?, ?, ?, ?)"),
               {QString::fromLatin1(l[0]).toInt(), QString::fromLatin1(l[1]), QString::fromLatin1(l[2]),
                QString::fromLatin1(l[3]), QString::fromLatin1(l[4]).toDouble()});
}

// The journal and every derived table as one text, to compare books.
inline QString Volcado(TMyDataSource& db)
{
    QString c;
    for (const char* cSql : {"SELECT Asiento, Diario, Fecha, Cuenta, Tipo, Importe FROM Apuntes ORDER BY ID",
                             "SELECT Cuenta, Periodo, Mes, Diario, Debe, Haber FROM Saldos ORDER BY 1, 2, 3, 4",
                             "SELECT Codigo, Nombre FROM Cuentas ORDER BY 1"}) {
        for (const QVariantList& r : db.queryArray(QString::fromLatin1(cSql))) {
            for (const QVariant& v : r)
                c += v.toString() + QLatin1Char('|');
            c += QLatin1Char('\n');
        }
    }
    return c;
}

// Rows where Saldos of the year and the journal's sums per account, year,
// month and journal differ, in either direction.
inline int Diferencias(TMyDataSource& db, int nPeriodo)
{
    const QString cDiario = QStringLiteral(
        "SELECT Cuenta, CAST(substr(Fecha, 1, 4) AS INTEGER), CAST(substr(Fecha, 6, 2) AS INTEGER), Diario, "
        "round(SUM(CASE WHEN Tipo = 'D' THEN Importe ELSE 0 END), 2), round(SUM(CASE WHEN Tipo = 'D' THEN 0 ELSE Importe END), 2) "
        "FROM Apuntes WHERE substr(Fecha, 1, 4) = ? GROUP BY 1, 2, 3, 4");
    const QString cSaldos = QStringLiteral(
        "SELECT Cuenta, Periodo, Mes, Diario, round(Debe, 2), round(Haber, 2) FROM Saldos WHERE Periodo = ?");
    return db.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM (") + cDiario + QStringLiteral(" EXCEPT ") + cSaldos
                         + QStringLiteral(")) + (SELECT COUNT(*) FROM (") + cSaldos + QStringLiteral(" EXCEPT ") + cDiario
                         + QStringLiteral("))"),
                     {QString::number(nPeriodo), nPeriodo, nPeriodo, QString::number(nPeriodo)})
        .toInt();
}

}  // namespace LibrosPrueba
