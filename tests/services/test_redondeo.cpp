// One rounding of amounts: the table of halves through the helper and
// through every service that rounded on its own before.
#include <gtest/gtest.h>

#include "platform/sql/MemDataset.h"
#include "services/Importes.h"
#include "services/TContaDatasets.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/Mitades.h"
#include "tests/support/TTestCompany.h"

TEST(Redondeo, TheHelperTakesEveryHalfAwayFromZero)
{
    for (const TMitad& m : kMitades) {
        EXPECT_EQ(Importes::Centimos(m.nValor), m.nCentimos) << m.cTexto;
        EXPECT_EQ(ContaDatasets::Centimos(m.nValor), m.nCentimos) << m.cTexto;
        EXPECT_EQ(Importes::Redondea(m.nValor), Importes::DeCentimos(m.nCentimos)) << m.cTexto;
        EXPECT_EQ(Importes::Texto(m.nValor), TextoMitad(m)) << m.cTexto;
    }
}

TEST(Redondeo, AssetScheduleRowsAndAccountBalancesRoundTheSameWay)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    auto& db = oCo.db();
    db.run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('5720000001', 'Banco', 'D')"));
    vsql::MemDataset oDet(ContaDatasets::EstructuraActivosDetalle());
    int nPeriodo = 2025;
    for (const TMitad& m : kMitades)
        oDet.appendRow({0, nPeriodo++, m.nValor, 365, 0});
    ASSERT_TRUE(OSRV->ActualizaActivosDetalle(oDet, 1));
    const QList<QVariantList> aFilas = db.queryArray(QStringLiteral("SELECT Importe FROM ActivosApuntes WHERE Activo = 1 ORDER BY Periodo"));
    ASSERT_EQ(aFilas.size(), std::size(kMitades));
    for (size_t i = 0; i < std::size(kMitades); ++i)
        EXPECT_EQ(aFilas.at(int(i)).value(0).toDouble(), Importes::DeCentimos(kMitades[i].nCentimos)) << kMitades[i].cTexto;

    // A balance read from a stored amount that was never rounded.
    for (const TMitad& m : kMitades) {
        db.run(QStringLiteral("DELETE FROM Apuntes"));
        db.run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Username) "
                              "VALUES (1, '1', '2024-03-01', '5720000001', 'Mitad', 'D', ?, ?)"),
               {m.nValor, OSRV->cUserName});
        EXPECT_EQ(OSRV->GetSaldoCuenta(QStringLiteral("5720000001")), Importes::DeCentimos(m.nCentimos)) << m.cTexto;
    }
}
