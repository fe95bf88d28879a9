/*
 * Tests login and the user-table rules. An empty Usuarios table logs in with full rights, and
 * names are compared case-sensitively against stored ciphered passwords. UsuariosReglas checks
 * saves and deletions against the whole user list, TLoginIntentos imposes a growing pause after
 * failed logins for each company file, and MsgArrayFilas fits rows to a header count. The login
 * tests write users straight into the test company and reset rights with SetUserRights before each
 * check, so a previous case's flags cannot pass for the next.
 */
#include "services/TClaveUsuario.h"
#include "services/TMyDataSource.h"
#include "services/TSqliteContaServicios.h"
#include "services/TMsgArrayDatos.h"
#include "services/TUsuariosReglas.h"
#include "tests/support/TTestCompany.h"

#include <gtest/gtest.h>

namespace {

// Casts the global service to the SQLite implementation, through which Login and CheckLogin are
// reached.
TSqliteContaServicios& srv()
{
    return *static_cast<TSqliteContaServicios*>(OSRV);
}

void usuario(TMyDataSource& oDs, int nCodigo, const QString& cNombre, const QString& cClave, bool lAdmin, bool lSolo)
{
    // Clave is stored through ClaveUsuario::Cifra, the form CheckLogin compares against.
    // Exportacion is always 0.
    oDs.run(QStringLiteral("INSERT INTO Usuarios (Codigo, Nombre, Clave, EsAdmin, SoloLectura, Exportacion) "
                           "VALUES (?, ?, ?, ?, ?, 0)"),
            {nCodigo, cNombre, ClaveUsuario::Cifra(cClave), lAdmin ? 1 : 0, lSolo ? 1 : 0});
}

}  // namespace

TEST(Usuarios, EmptyTableOpensWithEveryRight)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // Rights are set beforehand so that the checks below show what Login itself set for an empty
    // table.
    OSRV->SetUserRights(false, true, true);
    ASSERT_TRUE(srv().Login());
    EXPECT_TRUE(OSRV->lUserAdmin());
    EXPECT_FALSE(OSRV->lUserReadOnly());
    EXPECT_FALSE(OSRV->lUserNoExport());
}

TEST(Usuarios, NamesAreComparedExactly)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    usuario(oCo.db(), 1, QStringLiteral("Ana"), QStringLiteral("x"), true, false);
    usuario(oCo.db(), 2, QStringLiteral("ana"), QStringLiteral("y"), false, true);
    struct Caso {
        const char* cNombre;
        const char* cClave;
        bool lOk;
        bool lAdmin;
        bool lSolo;
    };
    // Each name logs in only with its own password. "ana" with Ana's password fails, and so does
    // "ANA", so no case folding is done.
    const Caso aCasos[] = {
        {"Ana", "x", true, true, false},
        {"ana", "y", true, false, true},
        {"ana", "x", false, false, false},
        {"ANA", "x", false, false, false},
        {"Ana", "y", false, false, false},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(std::string(c.cNombre) + "/" + c.cClave);
        OSRV->SetUserRights(false, true, true);
        EXPECT_EQ(srv().CheckLogin(QString::fromUtf8(c.cNombre), QString::fromUtf8(c.cClave)), c.lOk);
        if (c.lOk) {
            EXPECT_EQ(OSRV->lUserAdmin(), c.lAdmin);
            EXPECT_EQ(OSRV->lUserReadOnly(), c.lSolo);
        }
    }
}

TEST(Usuarios, SaveRules)
{
    using namespace UsuariosReglas;
    // Ana is the only full administrator (admin, not read-only); Luis is read-only and not an
    // administrator.
    const QList<TUsuarioFila> a = {{1, QStringLiteral("Ana"), true, false, false},
                                   {2, QStringLiteral("Luis"), false, true, false}};
    struct Caso {
        TUsuarioFila o;
        bool lAppend;
        QString cClave;
        QString cError;
    };
    // A new user needs a non-blank name and a password. Duplicates are compared exactly, so "Ana"
    // is refused while "ana" is accepted.
    const Caso aCasos[] = {
        {{0, QStringLiteral("Eva"), true, false, false}, true, QStringLiteral("e"), QString()},
        {{0, QStringLiteral("Eva"), true, false, false}, true, QString(), kSinClave},
        {{0, QStringLiteral("Ana"), false, false, false}, true, QStringLiteral("e"), kNombreRepetido},
        {{0, QStringLiteral("ana"), false, false, false}, true, QStringLiteral("e"), QString()},
        {{0, QStringLiteral(" "), false, false, false}, true, QStringLiteral("e"), kSinNombre},
        // The only full administrator made read-only, or no longer administrator.
        {{1, QStringLiteral("Ana"), true, true, false}, false, QString(), kSinAdmin},
        {{1, QStringLiteral("Ana"), false, false, false}, false, QString(), kSinAdmin},
        // Another one takes over: judged with the new values.
        {{2, QStringLiteral("Luis"), true, false, false}, false, QString(), QString()},
        {{1, QStringLiteral("Ana"), true, false, true}, false, QString(), QString()},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.o.cNombre.toStdString() + (c.lAppend ? " alta" : " edición"));
        // cErrorGuardar returns an empty string when the save is allowed, otherwise one of the k
        // constants.
        EXPECT_EQ(cErrorGuardar(a, c.o, c.lAppend, c.cClave), c.cError);
    }
    QList<TUsuarioFila> b = a;
    b[1].lAdmin = true;
    b[1].lSoloLectura = false;
    // With Luis turned into a full administrator, Ana may become read-only: the rule only needs
    // some other full administrator to remain.
    EXPECT_EQ(cErrorGuardar(b, {1, QStringLiteral("Ana"), true, true, false}, false, QString()), QString());
}

TEST(Usuarios, DeleteRules)
{
    using namespace UsuariosReglas;
    const QList<TUsuarioFila> aSolo = {{1, QStringLiteral("Ana"), true, false, false}};
    const QList<TUsuarioFila> aDos = {{1, QStringLiteral("Ana"), true, false, false},
                                      {2, QStringLiteral("Luis"), true, false, false}};
    // Luis is the only full administrator; Eva is an administrator but read-only, so she does not
    // count.
    const QList<TUsuarioFila> aUnAdmin = {{1, QStringLiteral("Ana"), false, false, false},
                                          {2, QStringLiteral("Luis"), true, false, false},
                                          {3, QStringLiteral("Eva"), true, true, false}};
    EXPECT_EQ(cErrorSuprimir(aSolo, 1), QString());     // the last user may go
    EXPECT_EQ(cErrorSuprimir(aDos, 1), kPrimero);       // not the first while others remain
    EXPECT_EQ(cErrorSuprimir(aDos, 2), QString());
    EXPECT_EQ(cErrorSuprimir(aUnAdmin, 2), kSinAdmin);  // nobody could open the page again
    EXPECT_EQ(cErrorSuprimir(aUnAdmin, 3), QString());
}

TEST(Usuarios, FailedLoginsWaitAGrowingPause)
{
    TLoginIntentos o;
    QDateTime dAhora = QDateTime(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
    static QDateTime* s_p = nullptr;
    s_p = &dAhora;
    // The lambda captures nothing and reads the test's clock through the static pointer, so moving
    // dAhora moves time for the object.
    o.bAhora = [] { return *s_p; };
    const QString cF = QStringLiteral("/d/Empresa.db");
    for (int i = 0; i < 3; ++i)
        o.Fallo(cF);
    EXPECT_EQ(o.nEsperaMs(cF), 0);  // the first dialog's four attempts never wait
    // Pauses after failures 4 to 10: 1 s, then doubling up to 16 s at the 8th, then capped at 30 s
    // for the 9th and 10th.
    const qint64 aPausas[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
    for (qint64 nPausa : aPausas) {
        o.Fallo(cF);
        EXPECT_EQ(o.nEsperaMs(cF), nPausa);
        EXPECT_EQ(o.nEsperaMs(QStringLiteral("/d/Otra.db")), 0);  // counted per company file
        // At nPausa - 1 ms, 1 ms is still left; one more millisecond brings it to 0, so each pause
        // runs from the latest failure.
        dAhora = dAhora.addMSecs(nPausa - 1);
        EXPECT_EQ(o.nEsperaMs(cF), 1);
        dAhora = dAhora.addMSecs(1);
        EXPECT_EQ(o.nEsperaMs(cF), 0);
    }
    // Exito clears the count, so the next failure is a first one again and waits nothing.
    o.Exito(cF);
    EXPECT_EQ(o.nFallos(cF), 0);
    o.Fallo(cF);
    EXPECT_EQ(o.nEsperaMs(cF), 0);
}

TEST(MsgArrayDatos, SingleValuesBecomeRowsAndRowsFitTheHeaders)
{
    // With two headers, a single value becomes a row padded with an empty string, a longer row is
    // cut to two values, and an empty row becomes two empty strings.
    const auto a = MsgArrayFilas({QStringLiteral("a"), QVariantList{1, 2, 3}, QVariantList{}}, 2);
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0], (QVariantList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(a[1], (QVariantList{1, 2}));
    EXPECT_EQ(a[2], (QVariantList{QString(), QString()}));
}
