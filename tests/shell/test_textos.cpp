// The program's Spanish texts carry none of the misspellings once found in
// them: every string literal of the sources and every help page is read, so
// a misspelt caption that comes back is caught wherever it is written.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace {

const QString kFuente = QStringLiteral(TABULON_SOURCE_DIR);

struct TFalta
{
    const char* cPatron;   // a regular expression over one text
    const char* cBien;     // how it is written
};

// Matched against texts shown to the user, never against names of tables,
// fields or settings (those are what stored files hold).
const TFalta kFaltas[] = {
    {R"(^Si$)", "Sí"},
    {R"(\b[Pp]erdidas y ganancias)", "pérdidas y ganancias"},
    {R"(\bPerdidas extraordinarias)", "Pérdidas extraordinarias"},
    {R"(Descipci)", "Descripción"},
    {R"(\blos grupo 6)", "los grupos 6 y 7"},
    {R"(¿Esta seguro)", "¿Está seguro"},
    {R"(\bBusqueda)", "Búsqueda"},
    {R"(\b[Pp]ais\b(?!\s*(,|=|AS\b|FROM\b|TEXT\b)))", "País"},
    {R"(\bUltim[oa]s? (acceso|mejoras|cierre|regularizaci))", "Último/Última"},
    {R"(\bGraficos contables)", "Gráficos contables"},
    {R"(huerfanos)", "huérfanos"},
    {R"(externor)", "externo"},
    {R"(automáticametne)", "automáticamente"},
    {R"(módelo)", "modelo"},
    {R"(\bEdicion\b )", "Edición"},
    {R"(\bSe saltaron 1 )", "Se saltó 1 movimiento"},
    {R"(\bEn este área)", "En esta área"},
    {R"(\d kb\b| kb$)", "KB"},
    {R"(configruraci)", "configuración"},
    {R"(Compobaci)", "Comprobación"},
    {R"(úlitmo)", "último"},
    {R"(cuetna)", "cuenta"},
    {R"(modifcaci)", "modificaciones"},
    {R"(\bCif invalido)", "inválido"},
    {R"(&Pagina\b)", "Página"},
    {R"(\bCodigo:)", "Código:"},
    {R"(\bmas de tres)", "más de tres"},
    {R"(creación ade )", "creación de"},
    {R"(\b[Ee]rrone[oa]s?\b)", "erróneo/errónea"},
    {R"(\b[Dd]eberia\b)", "debería"},
    {R"(^Codigo:?$)", "Código"},
    {R"(\b[Rr]egimen\b)", "régimen"},
    {R"(\b(Cuenta|Oficina) bancaria en blanco no válido\b)", "no válida"},
    {R"(concepto  común)", "concepto común"},
    {R"(Efectops)", "Efectos"},
    {R"(emrpesa)", "empresa"},
    {R"(\b[Ee]pigrafe)", "Epígrafe"},
    {R"(\bRaiz\b)", "Raíz"},
    {R"(\bNotaria\b)", "Notaría"},
    {R"(cuentas de contables)", "cuentas contables"},
    {R"(\bmercaderias)", "mercaderías"},
    {R"(\b[Rr]eestablec)", "Restablecer"},
    {R"(\b[Dd]eben? de [a-záéí]+(ar|er|ir)\b)", "Debe + infinitivo"},
    {R"(\bseguro que (desea|quiere))", "seguro de que"},
    {R"([Mm]enú Empresa\b)", "menú Fichero"},
    {R"([Mm]enú Informes\b)", "menú Resultados"},
    // The script engine's messages, once in English.
    {R"(\b(not supported|does not match|on line|not found|unbalanced|Unclosed|without a name|can not|Syntax error)\b)",
     "en español"},
    {R"(^mvScript Error$|^Atention $)", "en español"},
};

QString lee(const QString& cFile)
{
    QFile f(cFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The texts of one source: its string literals (code, and the quoted texts
// of the SQL seed data) or its visible text (help pages), each with its
// line number. The text of a label is marked as shown even when it is one
// word, which elsewhere would be a name.
QList<QPair<int, QString>> textos(const QString& cFile, QList<bool>* pEtiquetas = nullptr)
{
    static const QRegularExpression reLiteral(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    static const QRegularExpression reSql(QStringLiteral(R"re('((?:[^'\n]|'')*)')re"));
    static const QRegularExpression reEtiqueta(QStringLiteral("<[^>]*>"));
    QList<QPair<int, QString>> a;
    const bool lHtml = cFile.endsWith(QLatin1String(".html"));
    if (cFile.endsWith(QLatin1String(".sql"))) {
        const QStringList aLineas = lee(cFile).split(QLatin1Char('\n'));
        for (int i = 0; i < aLineas.size(); ++i) {
            if (aLineas.at(i).trimmed().startsWith(QLatin1String("--")))
                continue;
            auto m = reSql.globalMatch(aLineas.at(i));
            while (m.hasNext()) {
                a << qMakePair(i + 1, m.next().captured(1));
                if (pEtiquetas)
                    *pEtiquetas << false;
            }
        }
        return a;
    }
    const QStringList aLineas = lee(cFile).split(QLatin1Char('\n'));
    for (int i = 0; i < aLineas.size(); ++i) {
        const QString& l = aLineas.at(i);
        if (lHtml) {
            a << qMakePair(i + 1, QString(l).remove(reEtiqueta));
            if (pEtiquetas)
                *pEtiquetas << false;
            continue;
        }
        if (l.trimmed().startsWith(QLatin1String("//")) || l.trimmed().startsWith(QLatin1Char('#')))
            continue;
        auto m = reLiteral.globalMatch(l);
        while (m.hasNext()) {
            const QRegularExpressionMatch o = m.next();
            a << qMakePair(i + 1, o.captured(1));
            if (pEtiquetas)
                *pEtiquetas << l.left(o.capturedStart()).endsWith(QLatin1String("Label(QStringLiteral("));
        }
    }
    return a;
}

} // namespace

TEST(Textos, NingunaFaltaConocida)
{
    QList<QPair<QRegularExpression, QString>> aFaltas;
    for (const TFalta& f : kFaltas) {
        aFaltas << qMakePair(QRegularExpression(QString::fromUtf8(f.cPatron)), QString::fromUtf8(f.cBien));
        ASSERT_TRUE(aFaltas.last().first.isValid()) << f.cPatron;
    }
    static const QRegularExpression reNombre(QStringLiteral("^[A-Za-z_]+$"));
    static const QStringList kPalabrasVisibles{QStringLiteral("Si"), QStringLiteral("Notaria")};
    int nFicheros = 0;
    for (const QString& cDir : QDir(kFuente).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (cDir == QLatin1String("tests") || cDir.startsWith(QLatin1String("build")) || cDir.startsWith(QLatin1Char('.'))
            || cDir == QLatin1String("datos"))
            continue;
        QDirIterator it(kFuente + QLatin1Char('/') + cDir,
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.html"), QStringLiteral("*.prg"),
                         QStringLiteral("*.sql")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cFile = it.next();
            ++nFicheros;
            QList<bool> aEtiquetas;
            const auto aTextos = textos(cFile, &aEtiquetas);
            for (qsizetype i = 0; i < aTextos.size(); ++i)
                for (const auto& [re, cBien] : aFaltas) {
                    const auto& [nLinea, cTexto] = aTextos.at(i);
                    // A lone word of code is a name (a field, an object), not a text,
                    // but for a label's text and the words that are only ever shown.
                    EXPECT_FALSE(re.match(cTexto).hasMatch()
                                 && (!reNombre.match(cTexto).hasMatch() || kPalabrasVisibles.contains(cTexto)
                                     || aEtiquetas.value(i)))
                        << QDir(kFuente).relativeFilePath(cFile).toStdString() << ":" << nLinea << ": \""
                        << cTexto.toStdString() << "\" se escribe \"" << cBien.toStdString() << "\"";
                }
        }
    }
    // The walk itself reached the sources.
    EXPECT_GT(nFicheros, 300);
}

// The scanner sees what it is meant to see: a literal of code and the text of
// a help page, and not a field's name inside a statement.
TEST(Textos, ElLectorDeTextosVeLoQueVeElUsuario)
{
    QTemporaryDir d;
    QFile f(d.filePath(QStringLiteral("a.cpp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("// \"Pais\" in a comment\nauto c = QStringLiteral(\"Pais:\"); auto d = QStringLiteral(\"SELECT Pais, Cif FROM Terceros\");\n");
    f.close();
    const auto a = textos(f.fileName());
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].second, QStringLiteral("Pais:"));
    const auto it = std::find_if(std::begin(kFaltas), std::end(kFaltas), [](const TFalta& t) { return QString::fromUtf8(t.cBien) == QStringLiteral("País"); });
    ASSERT_NE(it, std::end(kFaltas));
    const QRegularExpression rePais(QString::fromUtf8(it->cPatron));
    EXPECT_TRUE(rePais.match(a[0].second).hasMatch());
    EXPECT_FALSE(rePais.match(a[1].second).hasMatch());
}

// The help names only what the program as built shows: "Mis rutinas
// privadas" is a developer's aid of the debug build alone.
TEST(Textos, LaAyudaNoNombraLoQueSoloTieneLaVersionDeDepuracion)
{
    QDirIterator it(kFuente + QStringLiteral("/help"), {QStringLiteral("*.html")}, QDir::Files);
    int n = 0;
    while (it.hasNext()) {
        const QString cFile = it.next();
        ++n;
        EXPECT_FALSE(lee(cFile).contains(QStringLiteral("Mis rutinas privadas"))) << cFile.toStdString();
    }
    EXPECT_GT(n, 50);
}
