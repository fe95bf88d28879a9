/*
 * Tests TDescargaVersion, which fetches a URL into a folder and reports the outcome once through
 * its Terminada signal: success, the final path and an error text. The helper runs one download
 * until that signal. The tests show that the file is kept only when its SHA-256 digest matches the
 * one given, and that no '.part' file is ever left behind. They also show that a missing source
 * fails with the download error text and leaves the folder empty.
 */
#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <QUrl>

#include "shell/TDescargaVersion.h"

namespace {

// The three values Terminada carries, copied out of the slot so they outlive the download object.
struct TFinal {
    bool lOk = false;
    QString cFichero;
    QString cError;
};

// Runs one download to its end (the signal, not a timer, ends the wait).
TFinal descarga(const QString& cUrl, const QString& cSha, const QString& cCarpeta)
{
    TDescargaVersion o;
    TFinal r;
    bool lFin = false;
    QEventLoop oLoop;
    // Connected before Inicia so that a signal emitted during that call is not lost.
    QObject::connect(&o, &TDescargaVersion::Terminada, &oLoop, [&](bool lOk, const QString& cFichero, const QString& cError) {
        r = {lOk, cFichero, cError};
        lFin = true;
        oLoop.quit();
    });
    EXPECT_TRUE(o.Inicia(cUrl, cSha, cCarpeta));
    EXPECT_FALSE(o.Inicia(cUrl, cSha, cCarpeta));  // one at a time
    // A generous limit only keeps a broken download from hanging the suite.
    QTimer::singleShot(120000, &oLoop, &QEventLoop::quit);
    // Terminada may already have fired inside Inicia; entering the loop then would only end at the
    // time limit.
    if (!lFin)
        oLoop.exec();
    EXPECT_TRUE(lFin);
    return r;
}

} // namespace

TEST(DescargaVersion, TheFileIsKeptOnlyWhenItsDigestMatches)
{
    QTemporaryDir oTmp;
    QDir().mkpath(oTmp.filePath(QStringLiteral("origen")));
    const QString cOrigen = oTmp.filePath(QStringLiteral("origen/TabulonLocal-2.0.exe"));
    const QByteArray aBytes(300000, 'x');
    {
        QFile f(cOrigen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(aBytes);
    }
    // The digest is the hex SHA-256 of the exact bytes written, so the matching cases must keep a
    // byte-identical copy.
    const QString cSha = QString::fromLatin1(QCryptographicHash::hash(aBytes, QCryptographicHash::Sha256).toHex());
    const QString cCarpeta = oTmp.filePath(QStringLiteral("escritorio"));
    const QString cDestino = cCarpeta + QStringLiteral("/TabulonLocal-2.0.exe");
    const QString cUrl = QUrl::fromLocalFile(cOrigen).toString();
    const QString cHuella = TDescargaVersion::TextoError(TDescargaVersion::MotivoHuella());
    // The digest given is trimmed and compared without regard to case. A wrong or empty digest
    // fails with the same digest error.
    const struct {
        const char* cCaso;
        QString cSha;
        bool lOk;
    } aCasos[] = {
        {"another digest", QStringLiteral("00ff"), false},
        {"no digest published", QString(), false},
        {"the digest in capitals with spaces", QStringLiteral(" ") + cSha.toUpper() + QStringLiteral("\n"), true},
        {"the digest", cSha, true},
    };
    for (const auto& c : aCasos) {
        // Removing the target first stops a file kept by one case from passing the next.
        QFile::remove(cDestino);
        const TFinal r = descarga(cUrl, c.cSha, cCarpeta);
        EXPECT_EQ(r.lOk, c.lOk) << c.cCaso;
        EXPECT_EQ(QFile::exists(cDestino), c.lOk) << c.cCaso;
        EXPECT_FALSE(QFile::exists(cDestino + QStringLiteral(".part"))) << c.cCaso;
        if (c.lOk) {
            EXPECT_EQ(r.cFichero, cDestino);
            EXPECT_TRUE(r.cError.isEmpty());
            QFile f(cDestino);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), aBytes);
        } else {
            EXPECT_EQ(r.cError, cHuella) << c.cCaso;
        }
    }
}

TEST(DescargaVersion, AMissingFileIsAnErrorAndLeavesNothing)
{
    QTemporaryDir oTmp;
    const QString cCarpeta = oTmp.filePath(QStringLiteral("escritorio"));
    const TFinal r = descarga(QUrl::fromLocalFile(oTmp.filePath(QStringLiteral("no-existe.exe"))).toString(),
                              QStringLiteral("00ff"), cCarpeta);
    EXPECT_FALSE(r.lOk);
    EXPECT_TRUE(r.cError.startsWith(QStringLiteral("Error en descarga de nueva versión de Tabulon:\r\n\r\n")));
    EXPECT_NE(r.cError, TDescargaVersion::TextoError(TDescargaVersion::MotivoHuella()));
    // The target folder may not exist at all; either way no file, finished or partial, may be in
    // it.
    EXPECT_TRUE(QDir(cCarpeta).entryList(QDir::Files).isEmpty());
}
