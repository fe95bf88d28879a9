// Files kept with a write-ahead log: a copy of an open file is whole only
// after checkpoint(); a closed file is one self-contained file.
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "platform/sql/SqlDatabase.h"

using namespace vsql;

namespace {

const QString kKey = QStringLiteral("clave-de-prueba");

qint64 filas(const QString& cPath)
{
    Database oDb;
    if (!oDb.open(cPath, kKey))
        return -1;
    return oDb.scalar("SELECT count(*) FROM T").toLongLong();
}

TEST(SqlWal, CopiaDeUnFicheroAbiertoTrasCheckpoint)
{
    QTemporaryDir oDir;
    const QString cPath = oDir.filePath("a.db");
    Database oDb;
    ASSERT_TRUE(oDb.open(cPath, kKey, Database::Create));
    EXPECT_TRUE(oDb.walMode());
    EXPECT_EQ(oDb.scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
    oDb.run("CREATE TABLE T (x INTEGER)");
    {
        Transaction oTx(oDb);
        for (int i = 0; i < 500; ++i)
            oDb.run("INSERT INTO T VALUES (?)", {i});
        oTx.commit();
    }
    // The commits are in the log beside the file, not yet in the file.
    EXPECT_TRUE(QFileInfo::exists(cPath + "-wal"));
    ASSERT_TRUE(oDb.checkpoint());
    ASSERT_TRUE(QFile::copy(cPath, oDir.filePath("copia.db")));
    EXPECT_EQ(filas(oDir.filePath("copia.db")), 500);

    oDb.close();
    EXPECT_FALSE(QFileInfo::exists(cPath + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(cPath + "-shm"));
    ASSERT_TRUE(QFile::copy(cPath, oDir.filePath("copia2.db")));
    EXPECT_EQ(filas(oDir.filePath("copia2.db")), 500);
}

TEST(SqlWal, AbrirYCerrarSinEscribirNoCambiaElFichero)
{
    QTemporaryDir oDir;
    const QString cPath = oDir.filePath("b.db");
    {
        Database oDb;
        ASSERT_TRUE(oDb.open(cPath, kKey, Database::Create));
        oDb.run("CREATE TABLE T (x INTEGER)");
        oDb.run("INSERT INTO T VALUES (1)");
    }
    QFile f(cPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray aAntes = f.readAll();
    f.close();
    EXPECT_EQ(filas(cPath), 1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), aAntes);
}

} // namespace
