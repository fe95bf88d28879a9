/*
 * Tests EnTransaccion, the writer wrapper of the global service. A failing writer rolls back its
 * own transaction and shows one message with the engine's detail. With lTrans false, BEGIN and
 * ROLLBACK are left to the caller. With no company open it refuses without running the lambda. An
 * uncaught database error passes through velmarTopLevel, which writes Error.log to the data root
 * without the key or the login. Every test records shown messages with TScopedRecordingPresenter,
 * so aShown counts what the user would see.
 */
#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include "platform/error/VelmarError.h"
#include "platform/ui/VlmMsg.h"
#include "services/DbKey.h"
#include "services/TSqliteContaServicios.h"
#include "tests/support/TTestCompany.h"

namespace {

// SHA-256 of the whole file, or an empty array when it cannot be opened; equal hashes before and
// after show the failed writer left the file's bytes unchanged.
QByteArray fileHash(const QString& cPath)
{
    QFile f(cPath);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

void insertLine(TMyDataSource& oDs, int nAsiento, const QString& cCuenta, const QString& cTipo, double nImporte)
{
    oDs.run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) VALUES (?, '1', ?, ?, ?, ?, ?)",
            {nAsiento, QDate(2024, 3, 15), cCuenta, "Prueba", cTipo, nImporte});
}

// An entry whose lines are written (and move Saldos) before its tag fails:
// a tag must have a name.
void brokenEntry(TMyDataSource& oDs)
{
    insertLine(oDs, 1, "5720000001", "D", 100.0);
    insertLine(oDs, 1, "4300000001", "H", 100.0);
    // A NULL Etiqueta breaks a NOT NULL constraint (engine code 19) after two lines are already
    // written.
    oDs.run("INSERT INTO ApuntesEtiquetas (Asiento, Etiqueta) VALUES (?, ?)", {1, QVariant()});
}

} // namespace

TEST(ServicesWriters, FailureHalfwayRollsBackAndReportsOnce)
{
    TScopedRecordingPresenter oRec;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    const QByteArray cBefore = fileHash(oCo.companyPath());

    EXPECT_FALSE(OSRV->EnTransaccion("Grabar asiento contable", true, brokenEntry));

    // After the failure no transaction is left open: EnTransaccion rolled back the one it began.
    EXPECT_FALSE(oCo.db().inTransaction());
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM Apuntes").toInt(), 0);
    // Saldos is empty too, so whatever the inserted lines did to it was undone with them.
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM Saldos").toInt(), 0);
    EXPECT_EQ(fileHash(oCo.companyPath()), cBefore);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cTitle, "Grabar asiento contable");
    const QString cText = oRec->aShown.at(0).cText;
    EXPECT_EQ(cText, "Error en Tabulon: Grabar asiento contable\r\n\r\n"
                     "Los datos no cumplen una regla de la base de datos (un valor repetido, que falta o que no existe).\r\n"
                     "Detalle: NOT NULL constraint failed: ApuntesEtiquetas.Etiqueta [# 19]");
    // The text shown is also left in cErrorMsg.
    EXPECT_EQ(OSRV->cErrorMsg, cText);

    // The same entry without the broken line goes through and is kept.
    EXPECT_TRUE(OSRV->EnTransaccion("Grabar asiento contable", true, [](TMyDataSource& oDs) {
        insertLine(oDs, 1, "5720000001", "D", 100.0);
        insertLine(oDs, 1, "4300000001", "H", 100.0);
    }));
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM Apuntes").toInt(), 2);
    // Still one message: a writer that succeeds shows nothing.
    EXPECT_EQ(oRec->aShown.size(), 1);
}

TEST(ServicesWriters, CallerTransactionRollsBackSeveralWritersWhole)
{
    TScopedRecordingPresenter oRec;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();

    // Two writers in the caller's transaction: the second fails, the caller rolls back both.
    oDs.Begin();
    const bool lFirst = OSRV->EnTransaccion("Alta de cuenta", false, [](TMyDataSource& o) {
        o.run("INSERT INTO Cuentas (Codigo, Nombre) VALUES (?, ?)", {"4300000001", "Cliente"});
    });
    EXPECT_TRUE(lFirst);
    EXPECT_TRUE(oDs.inTransaction());  // a writer with lTrans false leaves the transaction to its caller
    const bool lSecond = OSRV->EnTransaccion("Grabar asiento contable", false, brokenEntry);
    EXPECT_FALSE(lSecond);
    // A failure with lTrans false does not roll back; the open transaction is the caller's to end.
    EXPECT_TRUE(oDs.inTransaction());
    oDs.Rollback();
    EXPECT_EQ(oDs.scalar("SELECT count(*) FROM Cuentas WHERE Codigo = ?", {"4300000001"}).toInt(), 0);
    EXPECT_EQ(oDs.scalar("SELECT count(*) FROM Apuntes").toInt(), 0);
    // Only the failing writer reports; the first one succeeded silently.
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cTitle, "Grabar asiento contable");

    // A writer asked for its own transaction inside the caller's one fails at
    // BEGIN and leaves the caller's transaction and work alone.
    oDs.Begin();
    oDs.run("INSERT INTO Cuentas (Codigo, Nombre) VALUES (?, ?)", {"4300000002", "Otro"});
    // BEGIN fails because a transaction is already open, so EnTransaccion returns false before the
    // empty lambda matters.
    EXPECT_FALSE(OSRV->EnTransaccion("Alta de cuenta", true, [](TMyDataSource&) {}));
    EXPECT_TRUE(oDs.inTransaction());
    oDs.Commit();
    // The row survives the caller's commit, so the refused writer neither rolled back nor ended
    // the caller's transaction.
    EXPECT_EQ(oDs.scalar("SELECT count(*) FROM Cuentas WHERE Codigo = ?", {"4300000002"}).toInt(), 1);
}

TEST(ServicesWriters, WithoutCompanyAWriterFailsWithAMessage)
{
    TScopedRecordingPresenter oRec;
    TTestCompany oCo({2024, "Empresa", false});
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    bool lRan = false;
    // The open-company check comes before the lambda, so lRan stays false.
    EXPECT_FALSE(OSRV->EnTransaccion("Grabar asiento contable", true, [&](TMyDataSource&) { lRan = true; }));
    EXPECT_FALSE(lRan);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown.at(0).cText.endsWith("No hay ninguna empresa abierta"));
}

TEST(ServicesWriters, UnguardedErrorLogGoesToTheDataRootWithoutSecrets)
{
    TScopedRecordingPresenter oRec;
    // Presets the recorder's reply to the dialog velmarTopLevel shows, so the test does not wait
    // for input.
    oRec->answer(1);
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // A user name and password are set only so the log can be checked not to contain them.
    OSRV->SetLogin("ADMINISTRADOR", "clave-del-usuario");
    QList<int> aExits;
    // The exit is replaced so the exit code is recorded instead of ending the test process.
    setErrorExit([&](int n) { aExits << n; });

    // An error nobody catches while the books are open.
    std::exception_ptr p;
    try {
        // The key is passed as a bound value, so it would show up in the log if parameters were
        // written there.
        oCo.db().run("UPDATE NoExiste SET a = ?", {DbKey::value()});
    } catch (...) {
        p = std::current_exception();
    }
    // velmarTopLevel returns false for this error and calls the exit hook once, with code 1.
    EXPECT_FALSE(velmarTopLevel(p));
    setErrorExit({});
    EXPECT_EQ(aExits, QList<int>{1});

    QFile f(oCo.root() + "Error.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString cLog = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(cLog.contains("      Subsistema: SQLITE"));
    EXPECT_TRUE(cLog.contains("no such table: NoExiste"));
    for (const QString& cSecret : {DbKey::value(), QString("clave-del-usuario"), QString("ADMINISTRADOR")})
        EXPECT_FALSE(cLog.contains(cSecret)) << "secret in Error.log";
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_FALSE(oRec->aShown.at(0).cText.contains(DbKey::value()));
    resetErrorExitCode();
}
