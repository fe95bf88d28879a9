// The line writer shared by entries and invoices: a rewrite replaces the
// lines whole and keeps what nobody changed (colour, note, bill fields).
#include "journal/TApuntesWriter.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"
#include <gtest/gtest.h>

namespace {

// Builds a line with the fixed concept "Prueba". With no date given, the due date stays an invalid
// QDate.
TApunteFila fila(const QString& cCuenta, const QString& cTipo, double nImporte, const QDate& dVencim = QDate())
{
    TApunteFila f;
    f.cCuenta = cCuenta;
    f.cConcepto = QStringLiteral("Prueba");
    f.cTipo = cTipo;
    f.nImporte = nImporte;
    f.dFecVencim = dVencim;
    return f;
}

// Builds the header shared by every test: journal 1, 5 March 2024, user PRUEBA, and the entry
// number passed in.
TApuntesCabecera cabecera(qint64 nAsiento)
{
    TApuntesCabecera c;
    c.nAsiento = nAsiento;
    c.cDiario = QStringLiteral("1");
    c.dFecha = QDate(2024, 3, 5);
    c.cUserName = QStringLiteral("PRUEBA");
    return c;
}

class ApuntesWriter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString(); }
    TTestCompany oCo;
};

// A rewrite with true as its last argument replaces the stored lines with new ones. It still
// carries over colour and note to every line, and the bill fields (state, remittance, withheld,
// party) only to the line they were on.
TEST_F(ApuntesWriter, ReescrituraConservaColorNotaYEfectos)
{
    TMyDataSource& db = oCo.db();
    QList<TApunteFila> a = {fila("4300000001", "D", 121, QDate(2024, 4, 5)), fila("7000000000", "H", 100),
                            fila("4770000000", "H", 21)};
    a[0].nTerceroID = 7;
    TApuntesWriter oW(db);
    db.Begin();
    oW.Escribe(cabecera(10), {QStringLiteral("Uno"), QStringLiteral("Dos")}, a, false);
    db.Commit();
    // Escribe puts each stored row's id back into the list passed to it.
    ASSERT_NE(a[0].nId, 0);
    // What other screens do to the entry after it was saved.
    db.run("UPDATE Apuntes SET Color = 3, Nota = 1 WHERE Asiento = 10");
    db.run("UPDATE Apuntes SET EstadoID = 4, RemesaID = 2, Retenido = 1 WHERE ID = ?", {a[0].nId});

    a[1].nImporte = 90;  // the user edits amounts; the bill line stays the same line
    a[2].nImporte = 31;
    const qint64 nIdViejo = a[0].nId;
    db.Begin();
    oW.Escribe(cabecera(10), {QStringLiteral("Uno")}, a, true);
    db.Commit();
    // The rewritten line has a new id, so the old rows were deleted and new ones inserted.
    EXPECT_NE(a[0].nId, nIdViejo);

    const QList<QVariantList> r = db.queryArray(
        "SELECT Cuenta, Importe, Color, Nota, EstadoID, RemesaID, Retenido, TerceroID, Etiquetas FROM Apuntes "
        "WHERE Asiento = 10 ORDER BY ID");
    ASSERT_EQ(r.size(), 3);
    for (const QVariantList& l : r) {
        EXPECT_EQ(l[2].toInt(), 3);
        EXPECT_EQ(l[3].toInt(), 1);
        // The Etiquetas column holds the new tag count, 1, after the list shrank from two to one.
        EXPECT_EQ(l[8].toInt(), 1);
    }
    EXPECT_EQ(r[0][4].toInt(), 4);
    EXPECT_EQ(r[0][5].toInt(), 2);
    EXPECT_EQ(r[0][6].toInt(), 1);
    EXPECT_EQ(r[0][7].toInt(), 7);
    EXPECT_EQ(r[1][4].toInt(), 0);
    EXPECT_TRUE(r[1][5].isNull());
    EXPECT_DOUBLE_EQ(r[1][1].toDouble(), 90.0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM ApuntesEtiquetas WHERE Asiento = 10").toInt(), 1);
    // Only three rows remain in the table, so none of the first write's rows were left behind.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Apuntes").toInt(), 3);
}

// Lines rebuilt from scratch carry no ids. EmparejaAnteriores pairs each one with a stored line of
// the same content, setting nIdAnterior. The two 60.5 credit lines differ only in due date, so the
// date decides which is which.
TEST_F(ApuntesWriter, EmparejaLineasReconstruidasPorContenido)
{
    TMyDataSource& db = oCo.db();
    QList<TApunteFila> a = {fila("6000000000", "D", 100), fila("4000000001", "H", 60.5, QDate(2024, 4, 1)),
                            fila("4000000001", "H", 60.5, QDate(2024, 5, 1))};
    TApuntesWriter oW(db);
    db.Begin();
    oW.Escribe(cabecera(20), {}, a, false);
    db.Commit();
    db.run("UPDATE Apuntes SET EstadoID = 5 WHERE ID = ?", {a[2].nId});

    // The same lines built afresh, in another order, without ids.
    QList<TApunteFila> b = {fila("4000000001", "H", 60.5, QDate(2024, 5, 1)), fila("6000000000", "D", 100),
                            fila("4000000001", "H", 60.5, QDate(2024, 4, 1))};
    TApuntesWriter::EmparejaAnteriores(db, 20, b);
    EXPECT_EQ(b[0].nIdAnterior, a[2].nId);
    EXPECT_EQ(b[1].nIdAnterior, a[0].nId);
    EXPECT_EQ(b[2].nIdAnterior, a[1].nId);
    db.Begin();
    // The rewrite carries state 5 to b[0], which was paired with a[2]. The sum of 5 shows that no
    // other line received it.
    oW.Escribe(cabecera(20), {}, b, true);
    db.Commit();
    EXPECT_EQ(db.scalar("SELECT EstadoID FROM Apuntes WHERE ID = ?", {b[0].nId}).toInt(), 5);
    EXPECT_EQ(db.scalar("SELECT sum(EstadoID) FROM Apuntes WHERE Asiento = 20").toInt(), 5);
}

// When an insert fails, Escribe throws and records the database's message in db.errors(). It
// leaves the rollback to the caller, after which no lines, tags or balances remain.
TEST_F(ApuntesWriter, ErrorEnUnaLineaSeRegistraYNoDejaNada)
{
    TMyDataSource& db = oCo.db();
    // A line the table refuses half-way through the entry.
    db.run("CREATE TRIGGER TR_Falla BEFORE INSERT ON Apuntes WHEN NEW.Cuenta = '9999999999' "
           "BEGIN SELECT RAISE(ABORT, 'cuenta prohibida'); END");
    QList<TApunteFila> a = {fila("5720000000", "D", 10), fila("9999999999", "H", 10)};
    TApuntesWriter oW(db);
    db.Begin();
    EXPECT_THROW(oW.Escribe(cabecera(30), {QStringLiteral("X")}, a, false), vsql::SqlError);
    db.Rollback();
    ASSERT_FALSE(db.errors().isEmpty());
    EXPECT_TRUE(db.errors().last().cMessage.contains(QStringLiteral("cuenta prohibida")));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Apuntes").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM ApuntesEtiquetas").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Saldos").toInt(), 0);
}

// A line numbered past the 10 digits its field holds refuses the entry
// with the reason, as a line the table refuses would.
TEST_F(ApuntesWriter, UnaLineaPasadaDeSuUltimoNumeroRechazaElAsiento)
{
    TMyDataSource& db = oCo.db();
    // The seeded line takes ID 9999999998, so the first new line could still be 9999999999 but the
    // second would need eleven digits. The whole entry fails, and the rollback leaves only the
    // seeded row.
    db.run("INSERT INTO Apuntes (ID, Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) "
           "VALUES (9999999998, 1, '1', '2024-03-01', '5720000000', 'Última', 'D', 0)");
    QList<TApunteFila> a = {fila("5720000000", "D", 10), fila("5700000000", "H", 10)};
    TApuntesWriter oW(db);
    db.Begin();
    EXPECT_THROW(oW.Escribe(cabecera(30), {}, a, false), vsql::SqlError);
    db.Rollback();
    ASSERT_FALSE(db.errors().isEmpty());
    EXPECT_EQ(db.errors().last().cMessage,
              QStringLiteral("No quedan números de línea de asiento: el último que admite la empresa es el 9.999.999.999."));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Apuntes").toInt(), 1);
}

} // namespace
