/*
 * Tests TVlmPreviewControl and vlmWritePdf on documents built by paginas. The tests cover page
 * navigation and its label, range checks before printing, zoom steps, per-page orientation when
 * printing, and PDF protection and cancellation. Output goes to PDF files in a temporary directory
 * and is read back with the pdfinfo command, so those tests need pdfinfo on the path. TPitidos
 * counts beeps while it exists.
 */
#include <gtest/gtest.h>

#include "components/TVlmNavigator.h"
#include "components/TVlmPreview.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Pages of the given sizes (units of 1/720 inch), each with its number.
std::shared_ptr<TVlmPreviewDC> paginas(const QList<QSizeF>& aSizes)
{
    auto o = std::make_shared<TVlmPreviewDC>();
    o->cTitle = QStringLiteral("Tabulon: Prueba");
    for (int i = 0; i < aSizes.size(); ++i) {
        QPicture pic;
        QPainter p(&pic);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(100);
        p.setFont(f);
        p.drawText(QPointF(400, 600), QStringLiteral("Hoja %1").arg(i + 1));
        // end() finishes the recording, so the picture is complete before AddPage receives it.
        p.end();
        o->AddPage(pic, aSizes.at(i));
    }
    return o;
}

// The portrait and landscape sizes are the same two numbers swapped.
const QSizeF kVertical(5953, 8419), kApaisada(8419, 5953);

// Returns pdfinfo's standard output after waiting up to 30 seconds. If the command fails, the text
// is empty and the pattern checks fail.
QString pdfinfo(const QStringList& aArgs)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), aArgs);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct TPitidos {
    int n = 0;
    std::function<void()> bPrevio;
    // vlmSetBeep returns the hook it replaces, and the destructor puts that hook back, so beeps
    // are counted only while the object exists.
    TPitidos() { bPrevio = vlmSetBeep([this] { ++n; }); }
    ~TPitidos() { vlmSetBeep(bPrevio); }
};

} // namespace

TEST(Preview, PageButtonsFollowThePageShown)
{
    TVlmPreviewControl oUna(paginas({kVertical}));
    // With one page, every page-move button is disabled.
    for (TVlmButton* b : {oUna.oBtnFirst(), oUna.oBtnPrev(), oUna.oBtnNext(), oUna.oBtnLast()})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(oUna.oLblPages->text(), QStringLiteral("Página <b>1</b> de <b>1</b>"));

    TVlmPreviewControl oTres(paginas({kVertical, kVertical, kVertical}));
    EXPECT_FALSE(oTres.oBtnPrev()->isEnabled());
    EXPECT_TRUE(oTres.oBtnNext()->isEnabled());
    oTres.oNav->Command(TVlmNavigator::BtnPrevious);  // on page 1: nothing
    EXPECT_EQ(oTres.nPage(), 1);
    oTres.oNav->Command(TVlmNavigator::BtnLast);
    EXPECT_EQ(oTres.nPage(), 3);
    EXPECT_FALSE(oTres.oBtnNext()->isEnabled());
    EXPECT_TRUE(oTres.oBtnFirst()->isEnabled());
    // SetPage(4) is past the last of 3 pages and leaves the control on page 3.
    oTres.SetPage(4);
    EXPECT_EQ(oTres.nPage(), 3);
    oTres.oNav->Command(TVlmNavigator::BtnPrevious);
    EXPECT_EQ(oTres.nPage(), 2);
    EXPECT_EQ(oTres.oLblPages->text(), QStringLiteral("Página <b>2</b> de <b>3</b>"));
    EXPECT_TRUE(oTres.oNav->visibility(7));
    EXPECT_FALSE(oTres.oNav->visibility(8));
}

TEST(Preview, InvalidRangeBeepsAndPrintsNothing)
{
    QTemporaryDir oTmp;
    TVlmPreviewControl oCtl(paginas({kVertical, kVertical, kVertical}));
    QPrinter oPrn(QPrinter::HighResolution);
    oPrn.setOutputFormat(QPrinter::PdfFormat);
    oPrn.setOutputFileName(oTmp.filePath(QStringLiteral("x.pdf")));
    oCtl.oPrinter = &oPrn;
    TPitidos oBeep;
    struct Caso {
        int nDesde, nHasta;
        bool lImprime;
    };
    // The cases are: start after end, start below 1, end past the 3 pages, and 2..3, the only
    // valid range. Each invalid range beeps once and prints nothing.
    for (const Caso& c : QList<Caso>{{3, 2, false}, {0, 2, false}, {2, 4, false}, {2, 3, true}}) {
        oCtl.OnGetRange = [c] { return std::optional<QPair<int, int>>(qMakePair(c.nDesde, c.nHasta)); };
        const int nAntes = oBeep.n;
        EXPECT_EQ(oCtl.Print(0), c.lImprime) << c.nDesde << ".." << c.nHasta;
        EXPECT_EQ(oBeep.n, nAntes + (c.lImprime ? 0 : 1));
    }
    // Only the valid 2..3 run reached the file, so it holds 2 pages.
    EXPECT_TRUE(pdfinfo({oTmp.filePath(QStringLiteral("x.pdf"))}).contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))));
    oCtl.OnGetRange = [] { return std::optional<QPair<int, int>>(); };  // cancelled
    EXPECT_FALSE(oCtl.Print(0));
}

TEST(Preview, ZoomStepsFromAFitModeGoToTheNextListedPercentage)
{
    TVlmPreviewControl oCtl(paginas({kVertical}));
    oCtl.resize(700, 700);
    oCtl.show();
    EXPECT_EQ(oCtl.oCombo->currentText(), QStringLiteral("100"));
    // The fit mode "Toda la página" gives a zoom between 50 and 100 for this 700 by 700 control.
    // ZoomIn then goes to the next listed percentage above it, 100, and then to 150.
    oCtl.SetZoomIndex(TVlmPreviewControl::ZoomItems().indexOf(QStringLiteral("Toda la página")));
    const double nFit = oCtl.nZoom();
    ASSERT_GT(nFit, 50);
    ASSERT_LT(nFit, 100);
    EXPECT_DOUBLE_EQ(oCtl.ZoomIn(), 100);
    EXPECT_EQ(oCtl.oCombo->currentText(), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(oCtl.ZoomIn(), 150);
    oCtl.SetZoomIndex(0);  // "500": nothing larger
    EXPECT_DOUBLE_EQ(oCtl.ZoomIn(), 500);
    oCtl.SetZoomIndex(TVlmPreviewControl::ZoomItems().indexOf(QStringLiteral("Toda la página")));
    // From the same fit mode, ZoomOut goes to the next listed value below it, 50.
    EXPECT_DOUBLE_EQ(oCtl.ZoomOut(), 50);
    oCtl.SetZoomIndex(6);  // "10": nothing smaller
    EXPECT_DOUBLE_EQ(oCtl.ZoomOut(), 10);
}

TEST(Preview, LandscapePagePrintsLandscape)
{
    QTemporaryDir oTmp;
    const QString cPdf = oTmp.filePath(QStringLiteral("impreso.pdf"));
    TVlmPreviewControl oCtl(paginas({kVertical, kApaisada, kVertical}));
    QPrinter oPrn(QPrinter::HighResolution);
    oPrn.setOutputFormat(QPrinter::PdfFormat);
    oPrn.setOutputFileName(cPdf);
    oCtl.oPrinter = &oPrn;
    ASSERT_TRUE(oCtl.Print());
    // -f 1 -l 3 makes pdfinfo print each page's size. A page counts as landscape when its width
    // exceeds its height, giving false, true, false for portrait, landscape, portrait.
    const QString c = pdfinfo({QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("3"), cPdf});
    QList<bool> aApaisada;
    const QRegularExpression re(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
    for (auto it = re.globalMatch(c); it.hasNext();) {
        const auto m = it.next();
        aApaisada << (m.captured(1).toDouble() > m.captured(2).toDouble());
    }
    EXPECT_EQ(aApaisada, (QList<bool>{false, true, false})) << c.toStdString();
}

TEST(Preview, PdfKeepsTheTextIsProtectedWhenAskedAndAStoppedRunLeavesNothing)
{
    QTemporaryDir oTmp;
    auto oDC = paginas({kVertical, kApaisada});
    const QString cPdf = oTmp.filePath(QStringLiteral("a.pdf"));
    ASSERT_TRUE(vlmWritePdf(*oDC, cPdf));
    EXPECT_TRUE(pdfinfo({cPdf}).contains(QRegularExpression(QStringLiteral("Encrypted:\\s+no"))));

    // Setting an owner password and turning off printing and copying must give an encrypted PDF
    // with both permissions off, as pdfinfo reports.
    oDC->oExportInfo.cOwnerPassword = QStringLiteral("secreto");
    oDC->oExportInfo.lPrint = false;
    oDC->oExportInfo.lCopy = false;
    const QString cProt = oTmp.filePath(QStringLiteral("p.pdf"));
    QString cError;
    ASSERT_TRUE(vlmWritePdf(*oDC, cProt, {}, &cError)) << cError.toStdString();
    const QString cInfo = pdfinfo({cProt});
    EXPECT_TRUE(cInfo.contains(QRegularExpression(QStringLiteral("Encrypted:\\s+yes")))) << cInfo.toStdString();
    EXPECT_TRUE(cInfo.contains(QStringLiteral("print:no"))) << cInfo.toStdString();
    EXPECT_TRUE(cInfo.contains(QStringLiteral("copy:no"))) << cInfo.toStdString();
    EXPECT_TRUE(cInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))));

    const QString cParado = oTmp.filePath(QStringLiteral("s.pdf"));
    // The callback returns false once n reaches 1. The write then fails and leaves no s.pdf, so
    // the directory still holds only a.pdf and p.pdf.
    EXPECT_FALSE(vlmWritePdf(*oDC, cParado, [](int n) { return n < 1; }));
    EXPECT_FALSE(QFile::exists(cParado));
    EXPECT_EQ(QDir(oTmp.path()).entryList(QDir::Files).size(), 2);
}
