#include "platform/zip/VlmZip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

QByteArray sample()
{
    QByteArray a;
    for (int i = 0; i < 5000; ++i)
        a += "Linea de prueba " + QByteArray::number(i) + "\n";
    return a;
}

void writeFile(const QString& cPath, const QByteArray& a)
{
    QFile f(cPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(a);
}

QByteArray readFile(const QString& cPath)
{
    QFile f(cPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An archive written straight through libzip, with whatever entry names a
// hostile sender might choose.
void craft(const QString& cArchive, const QList<QPair<QByteArray, QByteArray>>& aEntries)
{
    int nErr = 0;
    zip_t* z = zip_open(QFile::encodeName(cArchive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &nErr);
    ASSERT_NE(z, nullptr);
    for (const auto& e : aEntries) {
        char* p = static_cast<char*>(malloc(e.second.size() + 1));
        memcpy(p, e.second.constData(), e.second.size());
        zip_source_t* s = zip_source_buffer(z, p, e.second.size(), 1);
        ASSERT_GE(zip_file_add(z, e.first.constData(), s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

} // namespace

TEST(VlmZip, PasswordRoundTripKeepsBareNameAndBytes)
{
    QTemporaryDir oTmp;
    QDir(oTmp.path()).mkdir(QStringLiteral("src"));
    QDir(oTmp.path()).mkdir(QStringLiteral("out"));
    const QString cSrc = oTmp.filePath(QStringLiteral("src/Mi Empresa.dbe"));
    writeFile(cSrc, sample());
    const QString cZip = oTmp.filePath(QStringLiteral("Mi Empresa.dbz"));
    QString cErr;
    ASSERT_TRUE(VlmZip::Create(cZip, {cSrc}, QStringLiteral("clave"), &cErr)) << cErr.toStdString();
    QStringList aNames;
    ASSERT_TRUE(VlmZip::Entries(cZip, aNames));
    EXPECT_EQ(aNames, QStringList{QStringLiteral("Mi Empresa.dbe")});
    EXPECT_LT(QFileInfo(cZip).size(), sample().size() / 4);  // deflated

    QStringList aWritten;
    ASSERT_TRUE(VlmZip::Extract(cZip, oTmp.filePath(QStringLiteral("out")), QStringLiteral("clave"), {}, &aWritten, &cErr));
    ASSERT_EQ(aWritten.size(), 1);
    EXPECT_EQ(readFile(aWritten[0]), sample());
}

TEST(VlmZip, WrongOrMissingPasswordWritesNothing)
{
    QTemporaryDir oTmp;
    const QString cSrc = oTmp.filePath(QStringLiteral("a.dbe"));
    writeFile(cSrc, sample());
    const QString cZip = oTmp.filePath(QStringLiteral("a.dbz"));
    ASSERT_TRUE(VlmZip::Create(cZip, {cSrc}, QStringLiteral("clave")));
    QDir(oTmp.path()).mkdir(QStringLiteral("out"));
    const QString cOut = oTmp.filePath(QStringLiteral("out"));
    for (const QString& cPass : {QStringLiteral("otra"), QString()}) {
        QString cErr;
        EXPECT_FALSE(VlmZip::Extract(cZip, cOut, cPass, {}, nullptr, &cErr));
        EXPECT_FALSE(cErr.isEmpty());
        EXPECT_TRUE(QDir(cOut).entryList(QDir::Files).isEmpty());
    }
}

TEST(VlmZip, HostileNamesRefuseTheWholeArchive)
{
    QTemporaryDir oTmp;
    QDir(oTmp.path()).mkdir(QStringLiteral("data"));
    const QString cData = oTmp.filePath(QStringLiteral("data"));
    const QList<QByteArray> aBad{"../x.db", "sub/a.dbe", "/tmp/abs.dbe", "..\\x.dbe", "C:x.dbe", ".."};
    for (const QByteArray& cBad : aBad) {
        const QString cZip = oTmp.filePath(QStringLiteral("bad.dbz"));
        craft(cZip, {{"good.dbe", "bueno"}, {cBad, "malo"}});
        QString cErr;
        EXPECT_FALSE(VlmZip::Extract(cZip, cData, QString(), {}, nullptr, &cErr)) << cBad.constData();
        EXPECT_TRUE(QDir(cData).entryList(QDir::Files | QDir::Hidden).isEmpty()) << cBad.constData();
        EXPECT_FALSE(QFileInfo::exists(oTmp.filePath(QStringLiteral("x.db"))));
    }
}

TEST(VlmZip, FilterTakesOnlyAcceptedEntriesAndNeedsOne)
{
    QTemporaryDir oTmp;
    const QString cZip = oTmp.filePath(QStringLiteral("p.dbz"));
    craft(cZip, {{"Empresa.dbe", "datos"}, {"leeme.txt", "hola"}});
    auto onlyDbe = [](const QString& c) { return c.endsWith(QStringLiteral(".dbe"), Qt::CaseInsensitive); };
    QStringList aWritten;
    ASSERT_TRUE(VlmZip::Extract(cZip, oTmp.path(), QString(), onlyDbe, &aWritten));
    EXPECT_EQ(aWritten, QStringList{oTmp.filePath(QStringLiteral("Empresa.dbe"))});
    EXPECT_FALSE(QFileInfo::exists(oTmp.filePath(QStringLiteral("leeme.txt"))));

    craft(cZip, {{"leeme.txt", "hola"}});
    EXPECT_FALSE(VlmZip::Extract(cZip, oTmp.path(), QString(), onlyDbe));
}

TEST(VlmZip, DamagedArchiveIsRefused)
{
    QTemporaryDir oTmp;
    const QString cZip = oTmp.filePath(QStringLiteral("roto.dbz"));
    writeFile(cZip, "PK\x03\x04 esto no es un zip");
    QString cErr;
    EXPECT_FALSE(VlmZip::Extract(cZip, oTmp.path(), QStringLiteral("x"), {}, nullptr, &cErr));
    EXPECT_FALSE(cErr.isEmpty());
    EXPECT_EQ(QDir(oTmp.path()).entryList(QDir::Files).size(), 1);
}

TEST(VlmZip, StandardToolsReadTheClassicPassword)
{
    const QString cUnzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (cUnzip.isEmpty())
        GTEST_SKIP() << "unzip not installed";
    QTemporaryDir oTmp;
    const QString cSrc = oTmp.filePath(QStringLiteral("e.dbe"));
    writeFile(cSrc, sample());
    const QString cZip = oTmp.filePath(QStringLiteral("e.dbz"));
    ASSERT_TRUE(VlmZip::Create(cZip, {cSrc}, QStringLiteral("clave")));
    QProcess p;
    p.start(cUnzip, {QStringLiteral("-P"), QStringLiteral("clave"), QStringLiteral("-p"), cZip, QStringLiteral("e.dbe")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.readAllStandardOutput(), sample());
}
