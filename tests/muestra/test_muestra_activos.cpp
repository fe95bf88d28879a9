// The sample company's fixed assets: their schedules balance, the book
// lists those in service, and the year's depreciation posts.
#include "journal/GrabadorAsientos.h"
#include "muestra/TEmpresaPrueba.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"

#include <gtest/gtest.h>

TEST(EmpresaPruebaActivos, SchedulesBalanceAndTheYearPosts)
{
    TTestCompany::TOptions oOpt;
    oOpt.lOpen = false;
    TTestCompany oCo(oOpt);
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TScopedRecordingPresenter oRec;
    RegistraGrabadorAsientos();
    QString cError;
    ASSERT_TRUE(TEmpresaPrueba::Crea(2024, &cError)) << cError.toStdString();
    // The sample is opened here and not by the fixture, because lOpen is false.
    ASSERT_TRUE(OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero(), false));
    TMyDataSource& db = *OSRV->GetDSEmpresa();

    EXPECT_EQ(db.scalar("SELECT count(*) FROM Activos").toInt(), 16);
    // Every asset in service is written off to its residual value, to the cent.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Activos A WHERE FechaBaja IS NULL AND round(A.ValorCompra - A.ValorResidual "
                        "- (SELECT sum(Importe) FROM ActivosApuntes WHERE Activo = A.ID), 2) <> 0")
                  .toInt(),
              0);
    // Assets with a FechaBaja have no schedule lines, so the residual check above loses nothing by
    // skipping them.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM ActivosApuntes WHERE Activo IN (SELECT ID FROM Activos WHERE FechaBaja IS NOT NULL)")
                  .toInt(),
              0);
    // 16 assets but 15 rows: the book leaves one asset out, which the header says is the one not
    // in service.
    EXPECT_EQ(OSRV->ListadoActivos()->rowCount(), 15);

    ASSERT_TRUE(OSRV->ActivoGeneraDotEj(QDate(2024, 12, 31)));
    // One journal 'M' entry per listed asset, so 15 here matches the 15 rows above.
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT Asiento) FROM Apuntes WHERE Diario = 'M'").toInt(), 15);
    EXPECT_DOUBLE_EQ(db.scalar("SELECT round(sum(Debe) - sum(Haber), 2) FROM Saldos").toDouble(), 0.0);
    // Both sides are rounded to cents so that summing doubles leaves no small difference between
    // them.
    EXPECT_DOUBLE_EQ(db.scalar("SELECT round(sum(Importe), 2) FROM Apuntes WHERE Diario = 'M' AND Tipo = 'D'").toDouble(),
                     db.scalar("SELECT round(sum(Importe), 2) FROM ActivosApuntes WHERE Periodo = 2024").toDouble());
    EXPECT_TRUE(oRec->aShown.isEmpty());
}
