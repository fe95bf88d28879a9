// New accounts, next free accounts of the third-party groups and the entry
// counters, on a fixture company.
#include <gtest/gtest.h>
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TGrabacionMasiva.h"

#include <QDate>
#include <functional>
#include "tests/support/TTestCompany.h"

namespace {

int contar(TMyDataSource& oDs, const QString& cSql, const QVariantList& aArgs = {})
{
    return oDs.scalar(cSql, aArgs).toInt();
}

} // namespace

TEST(CuentasServicios, NuevaCuentaAndItsRefusals)
{
    TScopedRecordingPresenter oRec;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();

    ASSERT_TRUE(OSRV->NuevaCuenta("4300000001", "Cliente uno"));
    ASSERT_TRUE(OSRV->NuevaCuenta("4000000001", "Proveedor uno"));
    ASSERT_TRUE(OSRV->NuevaCuenta("5720000001", "Banco", "h"));
    EXPECT_EQ(OSRV->GetCuentaTipo("4300000001"), "D");
    EXPECT_EQ(OSRV->GetCuentaTipo("4000000001"), "H");  // nature from the group
    EXPECT_EQ(OSRV->GetCuentaTipo("5720000001"), "H");  // the one given wins
    EXPECT_EQ(OSRV->GetCuentaTipo("9999999999"), "");
    EXPECT_TRUE(oRec->aShown.isEmpty());

    oCo.db().run("DELETE FROM CtasAgrup WHERE Codigo = '430'");
    struct TCase {
        const char* cCodigo;
        const char* cTipo;
        const char* cMensaje;
    };
    const TCase aCases[] = {
        {"430000001", "", "La cuenta ha de tener 10 dígitos: 430000001"},
        {"43000000011", "", "La cuenta ha de tener 10 dígitos: 43000000011"},
        {"43000O0001", "", "La cuenta ha de tener 10 dígitos: 43000O0001"},
        {"4300000001'", "", "La cuenta ha de tener 10 dígitos: 4300000001'"},
        {"4000000001", "", "Ya existe una cuenta con el código 4000000001"},
        {"4300000002", "", "No se encontró la cuenta de agrupación 430"},
        {"4000000002", "X", "La naturaleza de la cuenta ha de ser D o H: X"},
    };
    const int nAntes = contar(oCo.db(), "SELECT COUNT(*) FROM Cuentas");
    for (const TCase& c : aCases) {
        oRec->aShown.clear();
        EXPECT_FALSE(OSRV->NuevaCuenta(c.cCodigo, "Nombre", c.cTipo)) << c.cCodigo;
        ASSERT_EQ(oRec->aShown.size(), 1) << c.cCodigo;
        EXPECT_EQ(oRec->aShown[0].cTitle, "Creación de nueva cuenta contable");
        EXPECT_TRUE(oRec->aShown[0].cText.endsWith(QString::fromUtf8(c.cMensaje))) << oRec->aShown[0].cText.toStdString();
        EXPECT_EQ(OSRV->cErrorMsg, oRec->aShown[0].cText);
    }
    EXPECT_EQ(contar(oCo.db(), "SELECT COUNT(*) FROM Cuentas"), nAntes);  // nothing was written

    // A name of megabytes (from a process or a file) is refused; one that
    // fills a line is not.
    oRec->aShown.clear();
    EXPECT_FALSE(OSRV->NuevaCuenta("4000000003", QString(20 << 20, QLatin1Char('x'))));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown[0].cText.endsWith(
        QStringLiteral("El nombre de la cuenta 4000000003 es demasiado largo: 20971520 caracteres (el máximo es 250)")))
        << oRec->aShown[0].cText.left(300).toStdString();
    EXPECT_EQ(contar(oCo.db(), "SELECT COUNT(*) FROM Cuentas"), nAntes);
    EXPECT_TRUE(OSRV->NuevaCuenta("4000000003", QString(250, QLatin1Char('x'))));
}

TEST(CuentasServicios, NextAccountOfEachGroup)
{
    TScopedRecordingPresenter oRec;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // Empty groups start at their first code.
    EXPECT_EQ(OSRV->GetSiguienteCliente(), "4300000000");
    EXPECT_EQ(OSRV->GetSiguienteProveedor(), "4000000000");
    EXPECT_EQ(OSRV->GetSiguienteDeudor(), "4400000000");
    EXPECT_EQ(OSRV->GetSiguienteAcreedor(), "4100000000");
    EXPECT_EQ(OSRV->GetSiguienteTrabajador(), "4650000000");
    EXPECT_EQ(OSRV->GetSiguienteSocio(), "5510000000");

    for (const char* c : {"4300000007", "4300000041", "4301000000", "4309999999", "4000000003", "5510000001"})
        oCo.db().run("INSERT INTO Cuentas (Codigo, Nombre) VALUES (?, 'x')", {c});
    // A malformed code (written by an old import) is not a number to follow.
    oCo.db().run("INSERT INTO Cuentas (Codigo, Nombre) VALUES ('4300ZZ', 'mal')");
    EXPECT_EQ(OSRV->GetSiguienteCliente(), "4300000042");
    EXPECT_EQ(OSRV->GetSiguienteProveedor(), "4000000004");
    EXPECT_EQ(OSRV->GetSiguienteSocio(), "5510000002");
    EXPECT_EQ(OSRV->GetSiguienteDeudor(), "4400000000");
    EXPECT_TRUE(oRec->aShown.isEmpty());

    // A full group gives no code instead of the first one of the next group.
    oCo.db().run("INSERT INTO Cuentas (Codigo, Nombre) VALUES ('4300999999', 'último')");
    EXPECT_EQ(OSRV->GetSiguienteCliente(), "");
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cTitle, "Siguiente cuenta contable");
    EXPECT_TRUE(oRec->aShown[0].cText.contains("No quedan cuentas libres en el grupo 4300"));

    EXPECT_EQ(OSRV->GetSiguienteTercero(), 1);
    EXPECT_EQ(OSRV->GetSiguienteActivo(), 1);
    oCo.db().run("INSERT INTO Terceros (Codigo, Nombre) VALUES (7, 'T')");
    oCo.db().run("INSERT INTO Activos (ID, Nombre) VALUES (12, 'A')");
    EXPECT_EQ(OSRV->GetSiguienteTercero(), 8);
    EXPECT_EQ(OSRV->GetSiguienteActivo(), 13);
    EXPECT_EQ(OSRV->GetSiguienteUsuario(), 0);
}

TEST(CuentasServicios, EntryCountersReserveAndPeek)
{
    TScopedRecordingPresenter oRec;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();

    EXPECT_EQ(OSRV->GetSiguienteAsiento(), 1);
    EXPECT_EQ(OSRV->GetSiguienteAsiento(true), 1);
    EXPECT_EQ(OSRV->GetSiguienteAsiento(true), 2);  // two reservations: consecutive
    EXPECT_EQ(OSRV->GetSiguienteAsiento(), 3);      // a peek changes nothing
    EXPECT_EQ(OSRV->GetSiguienteAsiento(), 3);
    EXPECT_EQ(oDs.scalar("SELECT AsientoID FROM Config").toLongLong(), 2);
    EXPECT_EQ(OSRV->oRSConfig()->value("AsientoID").toLongLong(), 2);

    EXPECT_EQ(OSRV->GetSiguienteAsientoNeg(), -1);
    EXPECT_EQ(OSRV->GetSiguienteAsientoNeg(true), -1);
    EXPECT_EQ(OSRV->GetSiguienteAsientoNeg(true), -2);
    EXPECT_EQ(OSRV->GetSiguienteAsientoNeg(), -3);
    EXPECT_EQ(oDs.scalar("SELECT AsientoIDNeg FROM Config").toLongLong(), -2);
    EXPECT_EQ(oDs.scalar("SELECT AsientoID FROM Config").toLongLong(), 2);

    // Inside a caller's transaction that rolls back, the number goes back too.
    oDs.Begin();
    EXPECT_EQ(OSRV->GetSiguienteAsiento(true, false), 3);
    oDs.Rollback();
    EXPECT_EQ(OSRV->GetSiguienteAsiento(), 3);
    EXPECT_TRUE(oRec->aShown.isEmpty());

    // Without a settings row there is no number, and the user is told.
    oDs.run("DELETE FROM Config");
    EXPECT_EQ(OSRV->GetSiguienteAsiento(true), 0);
    EXPECT_EQ(OSRV->GetSiguienteAsientoNeg(), 0);
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[0].cTitle, "Establecer siguiente asiento contable");
    EXPECT_EQ(oRec->aShown[1].cTitle, "Establecer siguiente asiento contable negativo");
    EXPECT_FALSE(oDs.inTransaction());
}

TEST(CuentasServicios, NoCompanyOpenGivesNoNumbers)
{
    TScopedRecordingPresenter oRec;
    TTestCompany::TOptions o;
    o.lOpen = false;
    TTestCompany oCo(o);
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    EXPECT_EQ(OSRV->GetSiguienteCliente(), "");
    EXPECT_EQ(OSRV->GetSiguienteAsiento(), 0);
    EXPECT_EQ(OSRV->GetSiguienteAsiento(true), 0);
    EXPECT_EQ(OSRV->GetSiguienteTercero(), 0);
    EXPECT_FALSE(OSRV->NuevaCuenta("4300000001", "x"));
    EXPECT_EQ(OSRV->GetCuentaTipo("4300000001"), "");
}

// Every counter of the books stops at the last number its field holds
// wherever the books go (the export of company data writes 10 characters
// for an entry, a remittance or a bill's operation, 6 for a third party, 5
// for an asset): the number past it is refused with a message that says
// so, and nothing moves.
TEST(CuentasServicios, CadaContadorSeDetieneEnElUltimoNumeroDeSuCampo)
{
    TScopedRecordingPresenter oRec;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    oDs.run("UPDATE Config SET AsientoID = 9999999998, AsientoIDNeg = -999999998");
    oDs.run("INSERT INTO Terceros (Codigo, Nombre) VALUES (999999, 'Último')");
    oDs.run("INSERT INTO Activos (ID, Nombre) VALUES (99999, 'Último')");
    oDs.run("INSERT INTO Remesas (RemesaID, Operacion, Fecha) VALUES (9999999999, 5, '2024-01-10')");
    OSRV->oRSConfig()->Load();

    // The last number is still handed out.
    EXPECT_EQ(OSRV->GetSiguienteAsiento(true), 9999999999);
    EXPECT_EQ(OSRV->GetSiguienteAsientoNeg(true), -999999999);
    EXPECT_TRUE(oRec->aShown.isEmpty());

    struct TCaso {
        const char* cQue;
        std::function<qint64()> bPide;
        qint64 nNada;          // what the refused call gives
        const char* cMensaje;  // the end of what the user is told
    };
    const TCaso aCasos[] = {
        {"asiento", [] { return OSRV->GetSiguienteAsiento(true); }, 0,
         "No quedan números de asiento: el último que admite la empresa es el 9.999.999.999."},
        {"asiento dentro de una grabación masiva",
         [&] {
             TGrabacionMasiva oLote(oDs, 10);
             return OSRV->GetSiguienteAsiento(true, false);
         },
         0, "No quedan números de asiento: el último que admite la empresa es el 9.999.999.999."},
        {"factura sin asiento", [] { return OSRV->GetSiguienteAsientoNeg(true); }, 0,
         "No quedan números negativos para facturas sin asiento: el último que admite la empresa es el -999.999.999."},
        {"tercero", [] { return OSRV->GetSiguienteTercero(); }, 0,
         "No quedan códigos de tercero: el último que admite la empresa es el 999.999."},
        {"activo", [] { return OSRV->GetSiguienteActivo(); }, 0,
         "No quedan códigos de activo: el último que admite la empresa es el 99.999."},
        {"remesa", [] { return qint64(OSRV->NuevaRemesa(5, QDate(2024, 1, 10), 1, {}, {}, {}, {})); }, -1,
         "No quedan números de remesa: el último que admite la empresa es el 9.999.999.999."},
    };
    for (const TCaso& c : aCasos) {
        SCOPED_TRACE(c.cQue);
        oRec->aShown.clear();
        OSRV->cErrorMsg.clear();
        EXPECT_EQ(c.bPide(), c.nNada);
        const QString cDicho = oRec->aShown.isEmpty() ? OSRV->cErrorMsg : oRec->aShown.last().cText;
        EXPECT_TRUE(cDicho.endsWith(QString::fromUtf8(c.cMensaje))) << cDicho.toStdString();
        EXPECT_EQ(oDs.scalar("SELECT AsientoID || '/' || AsientoIDNeg FROM Config").toString(),
                  QStringLiteral("9999999999/-999999999"));
        EXPECT_EQ(oDs.scalar("SELECT count(*) FROM Remesas").toInt(), 1);
        EXPECT_FALSE(oDs.inTransaction());
    }
}
