// F1 finds a page for every window that has a help id: each id the program's
// sources give a page or dialog has its help/<id>.html, the index exists,
// the pages' links lead somewhere, and the build puts the same files beside
// the program as "Help/".
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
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

namespace {

// The text of a PDF (pages nDesde to nHasta; 0 for all), through pdftotext.
QString textoPdf(const QString& cPdf, int nDesde = 0, int nHasta = 0)
{
    QStringList a{QStringLiteral("-layout")};
    if (nDesde > 0)
        a << QStringLiteral("-f") << QString::number(nDesde) << QStringLiteral("-l") << QString::number(nHasta);
    a << cPdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), a);
    p.waitForFinished(60000);
    // The PDF draws "fi" and "fl" as one glyph; compatibility form splits them.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

QStringList capitulosDelManual()
{
    QStringList a;
    for (const QString& c : lee(kFuente + QStringLiteral("/docs/manual.txt")).split(QLatin1Char('\n'))) {
        const QString l = c.trimmed();
        if (!l.isEmpty() && !l.startsWith(QLatin1Char('#')) && !l.startsWith(QLatin1Char('=')))
            a << l;
    }
    return a;
}

} // namespace

// A help page that the manual's chapter list forgets would be missing from the
// printed manual without anyone noticing.
TEST(Ayuda, ElManualTieneCadaPaginaUnaVez)
{
    const QStringList aCapitulos = capitulosDelManual();
    const QStringList aPaginas = QDir(kFuente + QStringLiteral("/help")).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString& c : aPaginas)
        EXPECT_EQ(aCapitulos.count(c), 1) << c.toStdString();
    for (const QString& c : aCapitulos)
        EXPECT_TRUE(aPaginas.contains(c)) << "docs/manual.txt nombra " << c.toStdString() << ", que no existe";
}

TEST(Ayuda, LosDocumentosDelMenuAyudaEstanJuntoAlPrograma)
{
    const QString cHelp = QStringLiteral(TABULON_BINARY_DIR "/app/Help/");
    struct { const char* cFichero; const char* cTitulo; } aCasos[] = {
        {"Tabulon.pdf", "Contenido"},
        {"LicenciaLocal.pdf", "Licencia de uso de Tabulon Local"},
        {"SoporteLocal.pdf", "Información de soporte"},
    };
    for (const auto& c : aCasos) {
        const QString cPdf = cHelp + QLatin1String(c.cFichero);
        ASSERT_TRUE(QFile::exists(cPdf)) << c.cFichero;
        EXPECT_TRUE(textoPdf(cPdf, 1, 1).contains(QString::fromUtf8(c.cTitulo))) << c.cFichero;
    }
    // The manual: the contents first, then every chapter in the list's order,
    // each starting where the contents say.
    const QString cManual = cHelp + QStringLiteral("Tabulon.pdf");
    const QString cIndice = textoPdf(cManual, 1, 3);
    for (const QString& cPagina : {QStringLiteral("1000.html"), QStringLiteral("9102.html"), QStringLiteral("5040.html")}) {
        static const QRegularExpression reTitulo(QStringLiteral("<title>(.*?)</title>"));
        const QString cTitulo = reTitulo.match(lee(kFuente + QStringLiteral("/help/") + cPagina)).captured(1);
        const QRegularExpression reLinea(QRegularExpression::escape(cTitulo) + QStringLiteral(R"(\s+(\d+)\s)"));
        const auto m = reLinea.match(cIndice);
        ASSERT_TRUE(m.hasMatch()) << cTitulo.toStdString() << " no está en el índice";
        const int nPagina = m.captured(1).toInt();
        EXPECT_TRUE(textoPdf(cManual, nPagina, nPagina).contains(cTitulo)) << cTitulo.toStdString() << " en la página " << nPagina;
    }
}

// The Help menu's documents are drawn without ligatures: a reader's search
// for "fi" finds "fichero" (with the "ﬁ" glyph it finds nothing).
TEST(Ayuda, LosDocumentosSeBuscanConFi)
{
    const QString cHelp = QStringLiteral(TABULON_BINARY_DIR "/app/Help/");
    for (const char* c : {"Tabulon.pdf", "LicenciaLocal.pdf", "SoporteLocal.pdf"}) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {cHelp + QLatin1String(c), QStringLiteral("-")});
        p.waitForFinished(60000);
        const QString cTexto = QString::fromUtf8(p.readAllStandardOutput());
        ASSERT_FALSE(cTexto.isEmpty()) << c;
        for (const QChar l : {QChar(0xFB00), QChar(0xFB01), QChar(0xFB02), QChar(0xFB03), QChar(0xFB04)})
            EXPECT_FALSE(cTexto.contains(l)) << c << ": ligadura U+" << QString::number(l.unicode(), 16).toStdString();
    }
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {cHelp + QStringLiteral("Tabulon.pdf"), QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString cManual = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(cManual.contains(QStringLiteral("fichero"))) << "el manual no se deja buscar por «fichero»";
}
