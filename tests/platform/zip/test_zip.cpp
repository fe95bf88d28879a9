/*
 * Tests VlmZip's Create, Entries and Extract on archives in a temporary folder. Some archives are
 * written by VlmZip, others directly through libzip so they can carry names, encryption or sizes
 * that Create would not produce. The tests check a password round trip, refusal of wrong or absent
 * passwords, hostile entry names, damaged archives and the Limits bounds. Every refused extraction
 * leaves the target folder empty.
 */
#include "platform/zip/VlmZip.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// 5000 numbered, repetitive lines, which deflate to well under a quarter of their size.
QByteArray sample()
{
    QByteArray a;
    for (int i = 0; i < 5000; ++i)
        a += "Linea de prueba " + QByteArray::number(i) + "\n";
    return a;
}

// An ASSERT inside a void helper returns from the helper only; the calling test carries on.
void writeFile(const QString& cPath, const QByteArray& a)
{
    QFile f(cPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(a);
}

QByteArray readFile(const QString& cPath)
{
    QFile f(cPath);
    // An unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An archive written straight through libzip, with whatever entry names a
// hostile sender might choose.
void craft(const QString& cArchive, const QList<QPair<QByteArray, QByteArray>>& aEntries)
{
    int nErr = 0;
    // ZIP_TRUNCATE replaces any archive already at the path, since a loop below rewrites bad.dbz
    // each time round.
    zip_t* z = zip_open(QFile::encodeName(cArchive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &nErr);
    ASSERT_NE(z, nullptr);
    for (const auto& e : aEntries) {
        // The buffer is handed to zip_source_buffer with freep 1, so libzip frees it when it is
        // done with the source.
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
    // Create takes a list of source paths and a password.
    ASSERT_TRUE(VlmZip::Create(cZip, {cSrc}, QStringLiteral("clave"), &cErr)) << cErr.toStdString();
    QStringList aNames;
    ASSERT_TRUE(VlmZip::Entries(cZip, aNames));
    // The entry is stored under the bare file name, without its folder and with its space kept.
    EXPECT_EQ(aNames, QStringList{QStringLiteral("Mi Empresa.dbe")});
    EXPECT_LT(QFileInfo(cZip).size(), sample().size() / 4);  // deflated

    QStringList aWritten;
    // An empty filter ({}) takes every entry; aWritten receives the full path of each file
    // written.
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
        // nullptr is passed where the list of written files is not wanted.
        EXPECT_FALSE(VlmZip::Extract(cZip, cOut, cPass, {}, nullptr, &cErr));
        EXPECT_FALSE(cErr.isEmpty());
        // Neither failed attempt leaves a file in out.
        EXPECT_TRUE(QDir(cOut).entryList(QDir::Files).isEmpty());
    }
}

TEST(VlmZip, HostileNamesRefuseTheWholeArchive)
{
    QTemporaryDir oTmp;
    QDir(oTmp.path()).mkdir(QStringLiteral("data"));
    const QString cData = oTmp.filePath(QStringLiteral("data"));
    // The names are a parent step, a subfolder, an absolute path, a backslash parent step, a
    // drive-relative name and a bare "..".
    const QList<QByteArray> aBad{"../x.db", "sub/a.dbe", "/tmp/abs.dbe", "..\\x.dbe", "C:x.dbe", ".."};
    for (const QByteArray& cBad : aBad) {
        const QString cZip = oTmp.filePath(QStringLiteral("bad.dbz"));
        // The good entry comes first, so an empty folder afterwards shows that the whole archive
        // was refused before anything was written.
        craft(cZip, {{"good.dbe", "bueno"}, {cBad, "malo"}});
        QString cErr;
        EXPECT_FALSE(VlmZip::Extract(cZip, cData, QString(), {}, nullptr, &cErr)) << cBad.constData();
        EXPECT_TRUE(QDir(cData).entryList(QDir::Files | QDir::Hidden).isEmpty()) << cBad.constData();
        // Nothing was written into the parent folder either.
        EXPECT_FALSE(QFileInfo::exists(oTmp.filePath(QStringLiteral("x.db"))));
    }
}

TEST(VlmZip, FilterTakesOnlyAcceptedEntriesAndNeedsOne)
{
    QTemporaryDir oTmp;
    const QString cZip = oTmp.filePath(QStringLiteral("p.dbz"));
    craft(cZip, {{"Empresa.dbe", "datos"}, {"leeme.txt", "hola"}});
    // The filter receives each entry's name and decides whether that entry is extracted.
    auto onlyDbe = [](const QString& c) { return c.endsWith(QStringLiteral(".dbe"), Qt::CaseInsensitive); };
    QStringList aWritten;
    ASSERT_TRUE(VlmZip::Extract(cZip, oTmp.path(), QString(), onlyDbe, &aWritten));
    EXPECT_EQ(aWritten, QStringList{oTmp.filePath(QStringLiteral("Empresa.dbe"))});
    EXPECT_FALSE(QFileInfo::exists(oTmp.filePath(QStringLiteral("leeme.txt"))));

    craft(cZip, {{"leeme.txt", "hola"}});
    // Extract fails when the filter accepts no entry.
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
    // Only the damaged archive itself is left in the folder.
    EXPECT_EQ(QDir(oTmp.path()).entryList(QDir::Files).size(), 1);
}

TEST(VlmZip, NewArchivesUseAes256AndClassicPasswordsAreStillRead)
{
    QTemporaryDir oTmp;
    const QString cSrc = oTmp.filePath(QStringLiteral("e.dbe"));
    writeFile(cSrc, sample());
    const QString cZip = oTmp.filePath(QStringLiteral("e.dbz"));
    ASSERT_TRUE(VlmZip::Create(cZip, {cSrc}, QStringLiteral("clave")));
    int nErr = 0;
    zip_t* z = zip_open(QFile::encodeName(cZip).constData(), ZIP_RDONLY, &nErr);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    // zip_stat_index reports how the first entry is encrypted.
    EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256);
    zip_discard(z);
    // An archive of an older installation, with the classic zip password.
    const QString cClasico = oTmp.filePath(QStringLiteral("clasico.dbz"));
    z = zip_open(QFile::encodeName(cClasico).constData(), ZIP_CREATE | ZIP_TRUNCATE, &nErr);
    const QByteArray a = sample();
    char* p = static_cast<char*>(malloc(a.size()));
    memcpy(p, a.constData(), a.size());
    const zip_int64_t i = zip_file_add(z, "e.dbe", zip_source_buffer(z, p, a.size(), 1), 0);
    // The entry is encrypted with the traditional PKWARE scheme.
    ASSERT_EQ(zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE, "clave"), 0);
    ASSERT_EQ(zip_close(z), 0);
    QDir(oTmp.path()).mkdir(QStringLiteral("out"));
    QStringList aWritten;
    VlmZip::Limits oLim;
    // Even with lRequirePassword set, the classic encryption counts as a password and is read.
    oLim.lRequirePassword = true;
    ASSERT_TRUE(VlmZip::Extract(cClasico, oTmp.filePath(QStringLiteral("out")), QStringLiteral("clave"), {}, &aWritten,
                                nullptr, oLim));
    EXPECT_EQ(readFile(aWritten.value(0)), sample());
    // The User bits are masked out, leaving only owner read and write on both the archive and the
    // extracted file: no group or other access.
    EXPECT_EQ(QFileInfo(cZip).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QFileInfo(aWritten.value(0)).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Bounds: entries without password, an entry larger than allowed, and a
// disk that would be left too full are refused with nothing left behind.
TEST(VlmZip, BoundsRefuseBombsAndArchivesWithoutPassword)
{
    QTemporaryDir oTmp;
    const QString cOut = oTmp.filePath(QStringLiteral("out"));
    QDir(oTmp.path()).mkdir(QStringLiteral("out"));
    const QString cLlano = oTmp.filePath(QStringLiteral("llano.dbz"));
    craft(cLlano, {{"e.dbe", sample()}});
    const QString cBomba = oTmp.filePath(QStringLiteral("bomba.dbz"));
    // 4 MB of zero bytes compress to very little, so the entry unpacks far beyond its size in the
    // archive.
    craft(cBomba, {{"e.dbe", QByteArray(4 << 20, '\0')}});
    struct Case {
        QString cZip;
        VlmZip::Limits oLim;
        QString cError;
    } aCases[] = {
        {cLlano, {0, 0, true}, VlmZip::SinContrasena()},
        {cBomba, {1 << 20, 0, false}, QStringLiteral("El fichero e.dbe del paquete pasa del tamaño permitido (1 MB)")},
        {cLlano, {0, qint64(1) << 60, false}, QStringLiteral("No queda espacio libre suficiente en el disco para descomprimir el fichero e.dbe")},
    };
    for (const Case& c : aCases) {
        QString cErr;
        EXPECT_FALSE(VlmZip::Extract(c.cZip, cOut, QString(), {}, nullptr, &cErr, c.oLim));
        EXPECT_EQ(cErr, c.cError);
        // The output folder stays empty after each refusal.
        EXPECT_TRUE(QDir(cOut).isEmpty());
    }
    // With the bound raised to 8 MB, the 4 MB entry is extracted.
    EXPECT_TRUE(VlmZip::Extract(cBomba, cOut, QString(), {}, nullptr, nullptr, {8 << 20, 0, false}));
}
