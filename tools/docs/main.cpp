// tabulon_docs: writes the documents of the Help menu as PDF at build time,
// from the program's own help pages, so the manual never drifts from F1.
//
//   tabulon_docs manual <help folder> <chapter list> <out.pdf>
//   tabulon_docs page <page.html> <css> <out.pdf>
//
// The manual is a contents page followed by every help page in the order of
// the chapter list (the main menu's), each page starting on a new sheet; every
// sheet carries its number and the document's title at the foot.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kResolucion = 300;
// Room at the foot of each sheet for the page number, in points.
constexpr double kPie = 28.0;

QString lee(const QString& cFile, bool* lOk = nullptr)
{
    QFile f(cFile);
    const bool l = f.open(QIODevice::ReadOnly);
    if (lOk)
        *lOk = l;
    return l ? QString::fromUtf8(f.readAll()) : QString();
}

QString escapa(const QString& c) { return c.toHtmlEscaped(); }

// A help page as the manual shows it: its body without the link back to the
// index, which means nothing on paper.
QString cuerpo(const QString& cHtml)
{
    static const QRegularExpression reVolver(QStringLiteral(R"(<p class="volver">.*?</p>)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression reBody(QStringLiteral(R"(<body[^>]*>(.*)</body>)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString c = cHtml;
    c.remove(reVolver);
    const auto m = reBody.match(c);
    return m.hasMatch() ? m.captured(1) : c;
}

QString titulo(const QString& cHtml)
{
    static const QRegularExpression re(QStringLiteral(R"(<title>(.*?)</title>)"));
    const auto m = re.match(cHtml);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The help's style sheet is for a browser; on paper the body has no margins
// of its own (the sheet gives them) and no width limit.
QString estiloImpreso(const QString& cCss)
{
    QString c = cCss;
    c.replace(QRegularExpression(QStringLiteral(R"(max-width:[^;]*;)")), QString());
    c.replace(QRegularExpression(QStringLiteral(R"(margin:\s*1\.5em auto;)")), QString());
    return c + QStringLiteral("\na { color: #0b3c6e; text-decoration: none; }\n");
}

struct THoja
{
    QPdfWriter oPdf;
    QSizeF oPagina;  // the printable area in device pixels, less the foot
    double nPie = 0;
    explicit THoja(const QString& cFile, const QString& cTitulo) : oPdf(cFile)
    {
        oPdf.setResolution(kResolucion);
        oPdf.setPageSize(QPageSize(QPageSize::A4));
        oPdf.setPageMargins(QMarginsF(20, 18, 20, 12), QPageLayout::Millimeter);
        oPdf.setTitle(cTitulo);
        oPdf.setCreator(QStringLiteral("Tabulon Local"));
        nPie = kPie * kResolucion / 72.0;
        const QRect r = oPdf.pageLayout().paintRectPixels(kResolucion);
        oPagina = QSizeF(r.width(), r.height() - nPie);
    }
};

std::unique_ptr<QTextDocument> documento(const QString& cHtml, const QString& cCss, const THoja& h)
{
    auto d = std::make_unique<QTextDocument>();
    d->documentLayout()->setPaintDevice(const_cast<QPdfWriter*>(&h.oPdf));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(10);
    // No ligatures: a "fi" drawn as one glyph is not found by a search for
    // "fi" in the PDF reader.
    f.setStyleStrategy(QFont::PreferNoShaping);
    d->setDefaultFont(f);
    d->setDefaultStyleSheet(cCss);
    d->setHtml(cHtml);
    d->setPageSize(h.oPagina);
    return d;
}

// Draws every sheet of the document, each with its foot; nPrimera is the
// number of the first sheet in the whole file.
void imprime(QPainter& p, THoja& h, QTextDocument& d, int& nPagina, const QString& cPie, bool& lPrimera)
{
    const int nPaginas = d.pageCount();
    QFont fPie(QStringLiteral("DejaVu Sans"));
    fPie.setPointSizeF(8);
    fPie.setStyleStrategy(QFont::PreferNoShaping);
    for (int i = 0; i < nPaginas; ++i) {
        if (!lPrimera)
            h.oPdf.newPage();
        lPrimera = false;
        ++nPagina;
        p.save();
        p.translate(0, -i * h.oPagina.height());
        d.drawContents(&p, QRectF(0, i * h.oPagina.height(), h.oPagina.width(), h.oPagina.height()));
        p.restore();
        p.save();
        p.setFont(fPie);
        p.setPen(QColor(0x55, 0x55, 0x55));
        const QRectF rPie(0, h.oPagina.height(), h.oPagina.width(), h.nPie);
        p.drawText(rPie, Qt::AlignLeft | Qt::AlignBottom, cPie);
        p.drawText(rPie, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Página %1").arg(nPagina));
        p.restore();
    }
}

struct TCapitulo
{
    QString cParte;   // the menu it belongs to, on its first page only
    QString cTitulo;
    QString cHtml;
    std::unique_ptr<QTextDocument> oDoc;
    int nPagina = 0;
};

int manual(const QString& cHelp, const QString& cLista, const QString& cSalida)
{
    bool lOk = false;
    const QString cTexto = lee(cLista, &lOk);
    if (!lOk) {
        std::fprintf(stderr, "tabulon_docs: no se puede leer %s\n", qPrintable(cLista));
        return 1;
    }
    const QString cCss = estiloImpreso(lee(cHelp + QStringLiteral("/estilo.css")));
    const QString cTituloDoc = QStringLiteral("Tabulon Local — Manual");
    THoja h(cSalida, cTituloDoc);

    std::vector<TCapitulo> a;
    QString cParte;
    for (QString cLinea : cTexto.split(QLatin1Char('\n'))) {
        cLinea = cLinea.trimmed();
        if (cLinea.isEmpty() || cLinea.startsWith(QLatin1Char('#')))
            continue;
        if (cLinea.startsWith(QLatin1String("= "))) {
            cParte = cLinea.mid(2).trimmed();
            continue;
        }
        const QString cPagina = lee(cHelp + QLatin1Char('/') + cLinea, &lOk);
        if (!lOk) {
            std::fprintf(stderr, "tabulon_docs: falta la página de ayuda %s\n", qPrintable(cLinea));
            return 1;
        }
        TCapitulo c;
        c.cTitulo = titulo(cPagina);
        QString cHtml;
        if (!cParte.isEmpty())
            cHtml = QStringLiteral("<p style=\"font-size:9pt; color:#666\">%1</p>").arg(escapa(cParte));
        c.cParte = cParte;
        cParte.clear();
        c.cHtml = cHtml + cuerpo(cPagina);
        c.oDoc = documento(c.cHtml, cCss, h);
        a.push_back(std::move(c));
    }

    // The contents page needs the chapters' page numbers, which depend on how
    // many sheets the contents take: lay it out until that settles.
    auto indice = [&](int nHojasIndice) {
        int n = nHojasIndice;
        QString c = QStringLiteral("<h1>Tabulon Local</h1><p>Manual del programa: las páginas de su ayuda, "
                                   "en el orden de los menús.</p><h2>Contenido</h2><table width=\"100%\" "
                                   "style=\"border-collapse:collapse\">");
        for (auto& cap : a) {
            cap.nPagina = n + 1;
            if (!cap.cParte.isEmpty())
                c += QStringLiteral("<tr><td colspan=\"2\" style=\"border:none; padding-top:8px\"><b>%1</b></td></tr>")
                         .arg(escapa(cap.cParte));
            c += QStringLiteral("<tr><td style=\"border:none\">&nbsp;&nbsp;&nbsp;%1</td>"
                                "<td style=\"border:none\" align=\"right\">%2</td></tr>")
                     .arg(escapa(cap.cTitulo))
                     .arg(cap.nPagina);
            n += cap.oDoc->pageCount();
        }
        return c + QStringLiteral("</table>");
    };
    int nHojas = 1;
    std::unique_ptr<QTextDocument> oIndice;
    for (int i = 0; i < 4; ++i) {
        oIndice = documento(indice(nHojas), cCss, h);
        if (oIndice->pageCount() == nHojas)
            break;
        nHojas = oIndice->pageCount();
    }

    QPainter p;
    if (!p.begin(&h.oPdf)) {
        std::fprintf(stderr, "tabulon_docs: no se puede escribir %s\n", qPrintable(cSalida));
        return 1;
    }
    int nPagina = 0;
    bool lPrimera = true;
    imprime(p, h, *oIndice, nPagina, cTituloDoc, lPrimera);
    for (auto& cap : a)
        imprime(p, h, *cap.oDoc, nPagina, cTituloDoc + QStringLiteral(" · ") + cap.cTitulo, lPrimera);
    return p.end() ? 0 : 1;
}

int pagina(const QString& cFile, const QString& cCssFile, const QString& cSalida)
{
    bool lOk = false;
    const QString cHtml = lee(cFile, &lOk);
    if (!lOk) {
        std::fprintf(stderr, "tabulon_docs: no se puede leer %s\n", qPrintable(cFile));
        return 1;
    }
    const QString cTitulo = QStringLiteral("Tabulon Local — ") + titulo(cHtml);
    THoja h(cSalida, cTitulo);
    auto d = documento(cuerpo(cHtml), estiloImpreso(lee(cCssFile)), h);
    QPainter p;
    if (!p.begin(&h.oPdf))
        return 1;
    int nPagina = 0;
    bool lPrimera = true;
    imprime(p, h, *d, nPagina, cTitulo, lPrimera);
    return p.end() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts and the PDF writer need a GUI application, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a[1] == QLatin1String("manual"))
        return manual(a[2], a[3], a[4]);
    if (a.size() == 5 && a[1] == QLatin1String("page"))
        return pagina(a[2], a[3], a[4]);
    std::fprintf(stderr, "uso: tabulon_docs manual <ayuda> <capítulos> <salida.pdf>\n"
                         "     tabulon_docs page <página.html> <estilo.css> <salida.pdf>\n");
    return 2;
}
