// F1 finds a page for every window that has a help id: each id the program's
// sources give a page or dialog has its help/<id>.html, the index exists,
// the pages' links lead somewhere, and the build puts the same files beside
// the program as "Help/".
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString kFuente = QStringLiteral(TABULON_SOURCE_DIR);

QString lee(const QString& cFile)
{
    QFile f(cFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Help ids as the windows set them: "nHelpId = 2000", "HelpId = 1010", "ShowHelp(294)".
QMap<int, QString> idsDelPrograma()
{
    static const QRegularExpression re(QStringLiteral(R"(\b(?:n?HelpId\s*=\s*|ShowHelp\(\s*)(\d+))"));
    QMap<int, QString> h;
    for (const QString& cDir : QDir(kFuente).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (cDir == QLatin1String("tests") || cDir == QLatin1String("build") || cDir.startsWith(QLatin1Char('.')))
            continue;
        QDirIterator it(kFuente + QLatin1Char('/') + cDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cFile = it.next();
            auto m = re.globalMatch(lee(cFile));
            while (m.hasNext()) {
                const int n = m.next().captured(1).toInt();
                if (n != 0)
                    h.insert(n, QDir(kFuente).relativeFilePath(cFile));
            }
        }
    }
    return h;
}

} // namespace

TEST(Ayuda, CadaIdDeAyudaTieneSuPagina)
{
    const QMap<int, QString> h = idsDelPrograma();
    // The windows built today, at least: entry editor, journal, session,
    // company chooser, companies, third party picker.
    for (int n : {200010, 2000, 2060, 1000, 1010, 103030, 294})
        EXPECT_TRUE(h.contains(n)) << n;
    for (auto it = h.cbegin(); it != h.cend(); ++it)
        EXPECT_TRUE(QFile::exists(QStringLiteral("%1/help/%2.html").arg(kFuente).arg(it.key())))
            << "falta help/" << it.key() << ".html (" << it.value().toStdString() << ")";
}

TEST(Ayuda, LasPaginasEnlazanAPaginasQueExisten)
{
    const QDir oHelp(kFuente + QStringLiteral("/help"));
    ASSERT_TRUE(oHelp.exists(QStringLiteral("Tabulon.html")));
    static const QRegularExpression reEnlace(QStringLiteral(R"((?:href|src)="([^"#:]+))"));
    for (const QString& cPagina : oHelp.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        const QString c = lee(oHelp.filePath(cPagina));
        EXPECT_TRUE(c.contains(QLatin1String("<html lang=\"es\">"))) << cPagina.toStdString();
        EXPECT_TRUE(c.contains(QLatin1String("<title>"))) << cPagina.toStdString();
        auto m = reEnlace.globalMatch(c);
        while (m.hasNext()) {
            const QString cDestino = m.next().captured(1);
            EXPECT_TRUE(oHelp.exists(cDestino)) << cPagina.toStdString() << " -> " << cDestino.toStdString();
        }
    }
}

TEST(Ayuda, LaConstruccionLaDejaJuntoAlPrograma)
{
    const QDir oHelp(kFuente + QStringLiteral("/help"));
    const QDir oJunto(QStringLiteral(TABULON_BINARY_DIR "/app/Help"));
    const QStringList aFuentes = oHelp.entryList(QDir::Files);
    ASSERT_FALSE(aFuentes.isEmpty());
    for (const QString& cFile : aFuentes)
        EXPECT_EQ(lee(oJunto.filePath(cFile)), lee(oHelp.filePath(cFile))) << cFile.toStdString();
}
