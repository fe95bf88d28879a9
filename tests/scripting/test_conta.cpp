// What scripts see of the program: the services object and its documents,
// the message boxes and the program's functions.

#include "ScrTestUtil.h"

#include "platform/sql/Dataset.h"
#include "platform/ui/VlmMsg.h"
#include "scripting/ScriptHost.h"
#include "shell/VentanasProceso.h"
#include "services/DbKey.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"
#include "platform/error/VlmError.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vscript;

namespace {

// Runs script sources against a test company and checks what they return, what they write to its
// tables and what the program shows. SetUp checks that the company opened, grants full user
// rights, ensures customer account 4300000001 exists and installs the services object for scripts.
// TearDown removes that object again. Each test drives scripts through the fixture f and reads the
// database back through count, so a script's result and its side effects are checked together.
// Tests that change global hooks, rights or registered functions restore them before they end.
class ScriptConta : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT_TRUE inside SetUp stops the test before any script runs if the company could not
        // be opened, and prints the company's own error text.
        ASSERT_TRUE(oCo.isValid()) << s(oCo.error());
        // As the program leaves a company without users: every right.
        OSRV->SetUserRights(true, false, false);
        // INSERT OR REPLACE keeps the setup from failing when the account row already exists. This
        // row is what '430.1' in proceso resolves to.
        oCo.db().run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')",
                     {QStringLiteral("4300000001"), QStringLiteral("Cliente Uno")});
        // The services object is installed only after rights and data are in place, so scripts in
        // every test start from this state.
        ScrSetConta();
    }
    // Removing the services object after each test keeps oConta from reaching tests that do not
    // set a company.
    void TearDown() override { ScrUnsetConta(); }

    // Returns the first column of the first row as an integer. It is used both for row counts and
    // for reading the single AsientoID counter in Config.
    qint64 count(const char* cSql, const QVariantList& a = {}) { return oCo.db().scalar(QString::fromLatin1(cSql), a).toLongLong(); }

    // A process as the bank rules write them: an entry of two lines.
    static QStringList proceso(const char* cHaber)
    {
        // Builds an entry with a fixed debit of 121.00 and a credit of cHaber. With "121.00" the
        // sums match and the function returns the saved entry number. With "120.00" ValidaAsiento
        // fails and the function returns the message it filled through @cMsg. 'no grabado' is
        // returned only when validation passes but saving fails.
        return {"FUNCTION ProcMain()",
                "  LOCAL oAsi := oConta:NuevoAsiento(), cMsg := ''",
                "  oAsi:cDiario := '1'",
                "  oAsi:dFecha := SToD( '20240305' )",
                "  oAsi:AddApunte( '572.0', 'Cobro factura 7', 'D', 121.00 )",
                QStringLiteral("  oAsi:AddApunte( '430.1', 'Cobro factura 7', 'H', %1 )").arg(QString::fromLatin1(cHaber)),
                "  IF .NOT. oAsi:ValidaAsiento( @cMsg )",
                "    RETURN cMsg",
                "  ENDIF",
                "  IF .NOT. oAsi:GrabaAsiento()",
                "    RETURN 'no grabado'",
                "  ENDIF",
                "RETURN oAsi:nAsiento"};
    }

    // Test company whose database the tests query directly through db().
    TTestCompany oCo;
    // Script fixture. Each run compiles and runs one source and leaves the error and line in
    // f.oScript.
    TScrFixture f;
};

}  // namespace

TEST_F(ScriptConta, ProcessSavesABalancedEntry)
{
    // Counting before and after isolates the rows this script adds from any rows the company
    // already holds.
    const qint64 nAntes = count("SELECT count(*) FROM Apuntes");
    const Value v = f.run(proceso("121.00"), QStringLiteral("ProcMain"));
    ASSERT_EQ(s(f.oScript.cError), "");
    ASSERT_TRUE(v.isNumber()) << s(v.toString());
    // On success the process returns the entry number, which later queries use to find its lines.
    const qint64 nAsiento = v.toInt();
    EXPECT_GT(nAsiento, 0);
    EXPECT_EQ(count("SELECT count(*) FROM Apuntes") - nAntes, 2);
    // '572.0' is stored as '5720000000': the digits before the dot, zeros, then the digits after
    // it, ten digits in all.
    EXPECT_EQ(count("SELECT count(*) FROM Apuntes WHERE Asiento = ? AND Cuenta = '5720000000' AND Tipo = 'D' AND Importe = 121",
                    {nAsiento}),
              1);
    // '430.1' expands to 4300000001, the customer account inserted in SetUp.
    EXPECT_EQ(count("SELECT count(*) FROM Apuntes WHERE Asiento = ? AND Cuenta = '4300000001' AND Tipo = 'H'", {nAsiento}), 1);
    // The script reads the books back through the services object.
    const Value n = f.run({"FUNCTION Main()", "  LOCAL nDebe := 0, nHaber := 0",
                           "  nSaldo := oConta:GetSaldoCuenta( '430.1', 2024, 12, @nDebe, @nHaber )",
                           "RETURN { nSaldo, nHaber, oConta:ExisteAsiento( " + QString::number(nAsiento) + " ), OSRV:Periodo }"},
                          QStringLiteral("Main"));
    ASSERT_TRUE(n.isArray()) << s(f.oScript.cError);
    // The saldo is -121 while the credit sum is 121, so the balance is debit minus credit.
    EXPECT_DOUBLE_EQ(n.array()->items[0].toNumber(), -121.0);
    EXPECT_DOUBLE_EQ(n.array()->items[1].toNumber(), 121.0);
    EXPECT_TRUE(n.array()->items[2].toBool());
    // OSRV:Periodo is read as 2024, the year the entry's date falls in.
    EXPECT_EQ(n.array()->items[3].toInt(), 2024);

    // A listing as a dataset the script walks.
    const Value h = f.run({"FUNCTION Main()", "  oDs := oConta:BalComprobacion( 2024 )", "  nHaber := 0",
                           "  DO WHILE .NOT. oDs:Eof()", "    IF oDs:CUENTA == '4300000001'", "      nHaber += oDs:FieldGet( 'HABER' )",
                           "    ENDIF", "    oDs:Skip()", "  ENDDO", "RETURN nHaber"},
                          QStringLiteral("Main"));
    // The dataset is walked with Eof/Skip, and fields are read both by name (oDs:CUENTA) and
    // through FieldGet.
    EXPECT_EQ(s(f.oScript.cError), "");
    EXPECT_DOUBLE_EQ(h.toNumber(), 121.0);
}

TEST_F(ScriptConta, VatTypeListsReachTheScriptAsRows)
{
    const Value v = f.run({"FUNCTION Main()", "  LOCAL aSop := oConta:ArrayTiposIvaSop(), aRep := oConta:ArrayTiposIvaRep()",
                           "RETURN { Len( aSop ), Len( aRep ), Len( oConta:ArrayTiposIva( 's' ) ), aSop[1][1], Len( aSop[1] ) }"},
                          QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    const auto& a = v.array()->items;
    // The list lengths the script sees must match the lists the services object gives C++ code, so
    // no rows are lost in the conversion.
    EXPECT_EQ(a[0].toInt(), OSRV->ArrayTiposIvaSop().size());
    EXPECT_EQ(a[1].toInt(), OSRV->ArrayTiposIvaRep().size());
    EXPECT_GT(a[0].toInt(), 0);
    EXPECT_GT(a[1].toInt(), 0);
    // ArrayTiposIva( 's' ) returns as many rows as ArrayTiposIvaSop.
    EXPECT_EQ(a[2].toInt(), a[0].toInt());
    // Nested indexing aSop[1][1] is 1-based in the script and maps to row 0, column 0 on the C++
    // side.
    EXPECT_EQ(a[3].toInt(), OSRV->ArrayTiposIvaSop().first().value(0).toLongLong());
    // Each row reaches the script as an array of 14 columns.
    EXPECT_EQ(a[4].toInt(), 14);
}

TEST_F(ScriptConta, CallersDefaultsUseTheScriptFolder)
{
    // INCLUDE is unset so the default include path the next checks expect cannot come from the
    // environment.
    qunsetenv("INCLUDE");
    TScript o;
    o.SetDefaults();
    EXPECT_TRUE(o.lPreprocess);
    EXPECT_EQ(s(o.cIncludePath), s(OSRV->cScriptDir()));
    QFile fl(OSRV->cScriptDir() + QStringLiteral("comun.ch"));
    ASSERT_TRUE(fl.open(QIODevice::WriteOnly));
    fl.write("#define CUENTA_CAJA '5700000000'\r\n");
    fl.close();
    // Reset comes before Compile. The include file is then found in the script folder that
    // SetDefaults put into cIncludePath.
    o.Reset();
    ASSERT_TRUE(o.Compile(QStringLiteral("#include \"comun.ch\"\r\nFUNCTION Main()\r\nRETURN CUENTA_CAJA\r\n"))) << s(o.cError);
    // The #define is expanded before compilation, so Main returns the quoted text.
    EXPECT_EQ(s(o.Run().toString()), "5700000000");
    o.Reset();
}

TEST_F(ScriptConta, UnbalancedEntryIsRefusedWithItsMessage)
{
    const qint64 nAntes = count("SELECT count(*) FROM Apuntes");
    // The entry counter in Config is read so the test can check later that a refused entry does
    // not consume a number.
    const qint64 nContador = count("SELECT AsientoID FROM Config");
    const Value v = f.run(proceso("120.00"), QStringLiteral("ProcMain"));
    EXPECT_EQ(s(f.oScript.cError), "");
    // The refusal reaches the script as a return value, not as a run-time error, and the message
    // ends in CR LF.
    EXPECT_EQ(s(v.toString()), "No coinciden las sumas de Debe y Haber\r\n");
    // Neither lines nor the counter change, so the entry is refused before anything is numbered or
    // written.
    EXPECT_EQ(count("SELECT count(*) FROM Apuntes"), nAntes);
    EXPECT_EQ(count("SELECT AsientoID FROM Config"), nContador);
}

TEST_F(ScriptConta, ScriptsNeverReadTheKeyTheLoginOrTheConnection)
{
    // The login is set right before the run, so the masking is checked with a non-empty password
    // present.
    OSRV->SetLogin(QStringLiteral("ADMIN"), QStringLiteral("secreto"));
    const Value v = f.run({"FUNCTION Main()", "RETURN { oConta:DbPassword, OSRV:cLoginPassword, OSRV:cLoginName, oConta:DbVersion }"},
                          QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    for (int i = 0; i < 3; ++i) {
        // The first three values come back masked as "********", and none of them equals the
        // database key.
        EXPECT_EQ(s(v.array()->items[size_t(i)].toString()), "********");
        EXPECT_NE(v.array()->items[size_t(i)].toString(), DbKey::value());
    }
    // DbVersion reads as 0 from a script.
    EXPECT_EQ(v.array()->items[3].toInt(), 0);
    // The real values are still there for the program itself.
    EXPECT_EQ(s(OSRV->cLoginPassword()), "secreto");

    // No way to the connection or to raw SQL.
    for (const char* c : {"oConta:GetDSEmpresa()", "oConta:oDSGeneral", "oConta:NuevoDataSource( 'x' )", "oConta:EnTransaccion()"}) {
        // SCOPED_TRACE names the expression that was tried when a failure is reported.
        SCOPED_TRACE(c);
        f.run({"FUNCTION Main()", QStringLiteral("RETURN %1").arg(QString::fromLatin1(c))}, QStringLiteral("Main"));
        // Each of these members must be missing for scripts, which gives the run-time error
        // BASE/1004 "Método no definido".
        EXPECT_TRUE(f.oScript.cError.startsWith(QStringLiteral("Error BASE/1004  Método no definido"))) << s(f.oScript.cError);
    }
}

TEST_F(ScriptConta, PickerResolvesAKeyWithoutWindow)
{
    // With an account code that exists, BuscaCuenta returns true and fills the name through @cNom
    // with no window opened.
    const Value v = f.run({"FUNCTION Main()", "  LOCAL cCta := '4300000001', cNom := '', nSdo := 0",
                           "  lOk := BuscaCuenta( @cCta, @cNom, @nSdo )",
                           "RETURN { lOk, cCta, cNom }"},
                          QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    EXPECT_TRUE(v.array()->items[0].toBool());
    EXPECT_EQ(s(v.array()->items[1].toString()), "4300000001");
    EXPECT_EQ(s(v.array()->items[2].toString()), "Cliente Uno");
}

TEST_F(ScriptConta, InvoiceObjectValidatesWithItsMessages)
{
    // A new invoice with only cTipo set fails ValidaFactura. The reason comes back through @cMsg,
    // and the failed validation leaves cTipo unchanged.
    const Value v = f.run({"FUNCTION Main()", "  LOCAL oFac := oConta:NuevaFactura(), cMsg := ''", "  oFac:cTipo := 'R'",
                           "  lOk := oFac:ValidaFactura( @cMsg )", "RETURN { lOk, cMsg, oFac:cTipo }"},
                          QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    EXPECT_FALSE(v.array()->items[0].toBool());
    EXPECT_FALSE(v.array()->items[1].toString().isEmpty());
    EXPECT_EQ(s(v.array()->items[2].toString()), "R");
}

TEST(ScriptProgram, MessageBoxesAndProgramFunctions)
{
    TScrFixture f;
    // The recording presenter captures the message boxes shown during this test. answer(VLM_SI)
    // makes it answer yes to questions.
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_SI);
    const Value v = f.run({"FUNCTION Main()", "  VlmMsgInfo( 'Proceso terminado', 'Procesos' )",
                           "  lSi := VlmMsgYesNo( '¿Seguir?' )",
                           "  cCif := 'B1234567X'",
                           "  lCif := ChkCif( cCif, @cMsg, .F. )",
                           "RETURN { lSi, FormatCuenta( '43.5' ), DToL( SToD( '20250305' ) ), lCif, cMsg, SumMeses( SToD( '20240131' ), 1 ) }"},
                          QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    // Exactly two boxes are expected: the information box with its title and the yes/no question.
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(s(oRec->aShown[0].cText), "Proceso terminado");
    EXPECT_EQ(s(oRec->aShown[0].cTitle), "Procesos");
    EXPECT_EQ(s(oRec->aShown[1].cText), "¿Seguir?");
    const auto& a = v.array()->items;
    EXPECT_TRUE(a[0].toBool());
    // '43.5' becomes '4300000005': 43, zeros, then 5 to fill ten digits.
    EXPECT_EQ(s(a[1].toString()), "4300000005");
    // DToL gives the long date with the month name and a dot as the thousands separator in the
    // year.
    EXPECT_EQ(s(a[2].toString()), "5 de Marzo de 2.025");
    // ChkCif is expected to reject 'B1234567X' and to put its reason in cMsg, passed by reference.
    EXPECT_FALSE(a[3].toBool());
    EXPECT_FALSE(a[4].toString().isEmpty());
    // Adding one month to 31 January 2024 gives 29 February, the last day of that leap-year month.
    EXPECT_EQ(a[5].toDate(), QDate(2024, 2, 29));
}

TEST(ScriptProgram, FailureOfTheProgramsOwnCodeIsARunTimeError)
{
    TScrFixture f;
    // The native function is registered in capitals and called in mixed case, so name lookup
    // ignores case. It throws the program's own error type to mimic a failing database call.
    Runtime::instance().registerFunction(QStringLiteral("TEST_FALLAPROGRAMA"), [](Runtime&, Args&) -> Value {
        TError e;
        e.nGenCode = 1;
        e.cSubSystem = QStringLiteral("SQLITE");
        e.nSubCode = 19;
        e.cDescription = QStringLiteral("constraint failed");
        throw TErrorBreak(e);
    });
    f.run({"FUNCTION Main()", "  x := 1", "  Test_FallaPrograma()", "RETURN x"}, QStringLiteral("Main"));
    // The error text is "Error " + subsystem + "/" + subcode, two spaces, the description, then ":
    // " and the call that failed.
    EXPECT_EQ(s(f.oScript.cError), "Error SQLITE/19  constraint failed: Test_FallaPrograma()");
    EXPECT_EQ(f.oScript.nLine, 3);
    // Inside TRY the same error is caught as an object, and its SubSystem field comes back as the
    // result.
    const Value v = f.run({"FUNCTION Main()", "  TRY", "    Test_FallaPrograma()", "  CATCH oErr", "    RETURN oErr:SubSystem",
                           "  END", "RETURN 'no'"},
                          QStringLiteral("Main"));
    EXPECT_EQ(s(v.toString()), "SQLITE");
    // Unregistering keeps the test function from reaching later tests in the shared runtime.
    Runtime::instance().unregisterFunction(QStringLiteral("TEST_FALLAPROGRAMA"));
}

// The script engine links no windows: MSGARRAY and MSGDATASET go to what
// the window layer installed, with the process's values and defaults.
TEST_F(ScriptConta, PickWindowsGoThroughWhatTheWindowLayerInstalled)
{
    // With no hooks installed, MsgArray answers 0 and MsgDataset answers false instead of failing.
    VentanasProceso() = {};
    const Value vSin = f.run({"FUNCTION Main()", "RETURN { MsgArray( { { 1, 'a' } }, { 'N' } ), MsgDataset( NIL ) }"},
                             QStringLiteral("Main"));
    ASSERT_TRUE(vSin.isArray()) << s(f.oScript.cError);
    EXPECT_EQ(vSin.array()->items[0].toInt(), 0);
    EXPECT_FALSE(vSin.array()->items[1].toBool());

    QVariantList aDatos;
    QStringList aTitulos;
    QString cTitulo, cTituloDs;
    bool lSoloCerrar = false;
    int nFilasDs = -1;
    // The hooks record the arguments of each call, so after the run they hold only the last call's
    // values.
    VentanasProceso().MsgArray = [&](const QVariantList& a, const QStringList& h, const QString& t, bool l) {
        aDatos = a;
        aTitulos = h;
        cTitulo = t;
        lSoloCerrar = l;
        // The fixed answer 2 is what the first MsgArray call returns to the script.
        return 2;
    };
    VentanasProceso().MsgDataset = [&](std::shared_ptr<vsql::AbstractDataset> oDs, const QString& t) {
        // -1 is kept for a null dataset, so the later check for 0 or more proves a real dataset
        // arrived.
        nFilasDs = oDs ? oDs->rowCount() : -1;
        cTituloDs = t;
        return true;
    };
    const Value v = f.run({"FUNCTION Main()", "  LOCAL n := MsgArray( { { 1, 'uno' }, { 2, 'dos' } }, { 'N', 'Texto' }, 'Elija', .T. )",
                           "RETURN { n, MsgArray( { 'x' }, { 'L' } ), MsgDataset( oConta:DatasetCuentas() ) }"},
                          QStringLiteral("Main"));
    // The hooks are cleared before any ASSERT can return early, so they never outlive this test.
    VentanasProceso() = {};
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    EXPECT_EQ(v.array()->items[0].toInt(), 2);
    EXPECT_TRUE(v.array()->items[2].toBool());
    EXPECT_EQ(aTitulos, QStringList{QStringLiteral("L")});
    // The second MsgArray call gave no title or flag, so the defaults show up here: a default
    // title and false.
    EXPECT_EQ(cTitulo, QStringLiteral("Tabulon: función MsgArray"));  // the last call's default
    EXPECT_FALSE(lSoloCerrar);
    EXPECT_EQ(aDatos, QVariantList{QStringLiteral("x")});
    EXPECT_EQ(cTituloDs, QStringLiteral("Tabulon: función MsgDataset"));
    EXPECT_GE(nFilasDs, 0);
}

// Bills reach scripts through the services object: an operation changes a
// bill's state and the bill object undoes it.
TEST_F(ScriptConta, EfectosDesdeUnProceso)
{
    // The bills journal is set and detailed portfolio is turned off. Load is then needed so the
    // services object sees the changed Config row.
    oCo.db().run("UPDATE Config SET DiarioEfeComCob = '4', CarteraConDetalle = 0");
    OSRV->oRSConfig()->Load();
    // A debit line with a payment form and a due date gives the operation a bill to act on.
    oCo.db().run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, FPagoID, FecVencim) "
                 "VALUES (900, '1', '2024-03-01', '4300000001', 'Fra. 9', 'D', 50, 7, '2024-04-01')");
    // MAX(ID) picks the line just inserted. Its ID is written into the script as text.
    const qint64 nId = count("SELECT MAX(ID) FROM Apuntes");
    const QString cId = QString::number(nId);
    // The operation moves the bill from state 0 to 1 and is ended before the bill is loaded.
    // AnteriorEstado and BorraUltimoEstado are evaluated in array order, so the last state read is
    // after the deletion.
    const Value v = f.run({"FUNCTION Main()",
                           "  LOCAL oOp := OSRV:NuevoEfectoOper(), lOk, oEf",
                           "  oOp:nTipo := 1",
                           "  oOp:nApunte := " + cId,
                           "  oOp:dFechaApu := SToD( '20240310' )",
                           "  oOp:nEstadoOld := 0",
                           "  oOp:nEstadoNew := 1",
                           "  lOk := oOp:GrabaEfecto()",
                           "  oOp:End()",
                           "  oEf := oConta:CargaEfecto( " + cId + " )",
                           "RETURN { lOk, oEf:nEstadoID, oEf:AnteriorEstado(), oEf:BorraUltimoEstado(), oEf:nEstadoID, "
                           "oConta:CargaRemesa( 77 ):cError }"},
                          QStringLiteral("Main"));
    ASSERT_EQ(s(f.oScript.cError), "");
    ASSERT_TRUE(v.isArray()) << s(v.toString());
    const auto& a = v.array()->items;
    ASSERT_EQ(a.size(), 6u);
    EXPECT_TRUE(a[0].toBool());
    EXPECT_EQ(a[1].toInt(), 1);
    EXPECT_EQ(a[2].toInt(), 0);
    EXPECT_TRUE(a[3].toBool());
    EXPECT_EQ(a[4].toInt(), 0);
    // A missing remittance still returns an object, whose cError names the number that was not
    // found.
    EXPECT_EQ(s(a[5].toString()), "Remesa: 77 no encontrada");
    // No row is left in Efectos after the state change has been undone.
    EXPECT_EQ(count("SELECT count(*) FROM Efectos"), 0);
}

TEST_F(ScriptConta, AReadOnlyUsersScriptCannotWriteTheBooks)
{
    TScopedRecordingPresenter oRec;
    // Read-only rights are set only for this run. SetUp grants full rights again for the next
    // test.
    OSRV->SetUserRights(false, true, false);
    const qint64 nAntes = count("SELECT count(*) FROM Apuntes");
    const Value v = f.run(
        {"FUNCTION Main()",
         "  LOCAL oAsi := oConta:NuevoAsiento()",
         "  oAsi:cDiario := '1'",
         "  oAsi:dFecha := SToD( '20240305' )",
         "  oAsi:AddApunte( '572.0', 'Cobro', 'D', 10 )",
         "  oAsi:AddApunte( '430.1', 'Cobro', 'H', 10 )",
         "RETURN { oAsi:GrabaAsiento(), oConta:NuevaCuenta( '6290000009', 'Otros servicios' ), "
         "oConta:ExisteCuenta( '4300000001' ) }"},
        QStringLiteral("Main"));
    // Full rights are restored before the ASSERTs so an early return cannot leave the read-only
    // state behind.
    OSRV->SetUserRights(true, false, false);
    ASSERT_EQ(s(f.oScript.cError), "");
    ASSERT_TRUE(v.isArray());
    const auto& a = v.array()->items;
    ASSERT_EQ(a.size(), 3u);
    // Both writes come back false instead of as run-time errors, which is why cError is expected
    // empty.
    EXPECT_FALSE(a[0].toBool());
    EXPECT_FALSE(a[1].toBool());
    EXPECT_TRUE(a[2].toBool());   // reading is still allowed
    EXPECT_EQ(count("SELECT count(*) FROM Apuntes"), nAntes);
    EXPECT_EQ(count("SELECT count(*) FROM Cuentas WHERE Codigo = '6290000009'"), 0);
    // Each refused write shows one box, so two are expected, both with the rights message.
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown.at(0).cText, "No tiene derechos suficientes para realizar esa acción");
}

// A reconciliation with no open line to choose answers false and leaves the
// script's message as it was, so a rule trying several accounts keeps the
// reason it met first.
TEST_F(ScriptConta, PunteaSinCandidatoDejaElMensaje)
{
    // No open line on account '40' matches 999.99 on the credit side, so Puntea finds nothing to
    // pick.
    const Value v = f.run({"FUNCTION Main()", "  LOCAL oAsi := oConta:NuevoAsiento(), cCta := '40', cMsg := 'anterior'",
                           "  LOCAL lOk := oAsi:Puntea( @cCta, 999.99, 'H', SToD( '20241231' ), @cMsg, .F. )",
                           "RETURN { lOk, cMsg, cCta }"},
                          QStringLiteral("Main"));
    ASSERT_EQ(s(f.oScript.cError), "");
    ASSERT_TRUE(v.isArray()) << s(v.toString());
    EXPECT_FALSE(v.array()->items[0].toBool());
    EXPECT_EQ(s(v.array()->items[1].toString()), "anterior");
    // cCta, passed by reference, also keeps its value when nothing is chosen.
    EXPECT_EQ(s(v.array()->items[2].toString()), "40");
}
