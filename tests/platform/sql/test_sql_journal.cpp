// Companies are copied as plain files while open (new companies from the
// master, copies, packages, backups): once a commit returns, the file itself
// must hold it, and a file left with a write-ahead log is brought back.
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

TEST(SqlJournal, CopyOfAnOpenFileHoldsEveryCommit)
{
    QTemporaryDir oDir;
    const QString cPath = oDir.filePath("a.db");
    Database oDb;
    ASSERT_TRUE(oDb.open(cPath, kKey, Database::Create));
    oDb.run("CREATE TABLE T (x INTEGER)");
    {
        Transaction oTx(oDb);
        for (int i = 0; i < 500; ++i)
            oDb.run("INSERT INTO T VALUES (?)", {i});
        oTx.commit();
    }
    EXPECT_FALSE(QFileInfo::exists(cPath + "-wal"));
    ASSERT_TRUE(QFile::copy(cPath, oDir.filePath("copia.db")));
    EXPECT_EQ(filas(oDir.filePath("copia.db")), 500);
}

TEST(SqlJournal, FileLeftWithAWriteAheadLogIsBroughtBack)
{
    QTemporaryDir oDir;
    const QString cPath = oDir.filePath("b.db");
    {
        Database oDb;
        ASSERT_TRUE(oDb.open(cPath, kKey, Database::Create));
        oDb.run("CREATE TABLE T (x INTEGER)");
        EXPECT_EQ(oDb.scalar("PRAGMA journal_mode = WAL").toString(), QStringLiteral("wal"));
    }
    Database oDb;
    ASSERT_TRUE(oDb.open(cPath, kKey));
    EXPECT_EQ(oDb.scalar("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
    oDb.run("INSERT INTO T VALUES (1)");
    ASSERT_TRUE(QFile::copy(cPath, oDir.filePath("copia.db")));
    EXPECT_EQ(filas(oDir.filePath("copia.db")), 1);
}

} // namespace
