/*
 * Turns a TVlmPreviewDC into PDF files, printed pages and an on-screen preview; the DC holds
 * recorded QPicture pages with their sizes in kUnitsPerInch units. juegaPagina replays a page in
 * those units on any device. vlmWritePdf and vlmPrintPages loop over a page range with it, giving
 * each page its own size and orientation. TVlmPreviewPage paints the current page inside a scroll
 * area, at a fixed percentage or a fit mode. TVlmPreviewControl wires a navigator, a zoom combo, a
 * print menu and keys to the page, zoom, print and PDF actions, and vlmShowPreview places the
 * control in a sized window.
 */
#include "components/TVlmPreview.h"

#include "components/TVlmComponent.h"
#include "components/TVlmNavigator.h"
#include "components/TVlmPrinter.h"
#include "components/TVlmThemeManager.h"
#include "components/VlmIconos.h"
#include "platform/fichero/Ficheros.h"
#include "platform/ui/VlmMsg.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScreen>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <qpdf/qpdf-c.h>
#include <algorithm>

// ------------------------------------------------------------------ beep

namespace {
std::function<void()>& beep()
{
    // A function-local static, so the default beep exists on first use regardless of the order of
    // static initialisation.
    static std::function<void()> b = [] { QApplication::beep(); };
    return b;
}
} // namespace

void vlmBeep()
{
    if (beep())
        beep()();
}

std::function<void()> vlmSetBeep(std::function<void()> bBeep)
{
    auto bOld = beep();
    // An empty function restores the system beep instead of silencing it. The previous function is
    // returned so a caller can put it back.
    beep() = bBeep ? std::move(bBeep) : std::function<void()>([] { QApplication::beep(); });
    return bOld;
}

// ------------------------------------------------------------------ pages

bool TVlmPreviewDC::lLandscape(int nPage) const
{
    // value() gives an invalid QSizeF, with width and height -1, for a page outside the list, so
    // such a page counts as portrait.
    const QSizeF s = aSizes.value(nPage - 1);
    return s.width() > s.height();
}

void TVlmPreviewDC::AddPage(const QPicture& oPage, const QSizeF& oSize)
{
    // Pages and sizes are appended together, so index n - 1 of both lists describes page n.
    aPages << oPage;
    aSizes << oSize;
}

namespace {

// QPainter scales a picture from the resolution it was recorded at to the
// device's; pages are in units, so that scaling is undone here.
void juegaPagina(QPainter& p, const QPicture& oPage)
{
    const QPaintDevice* d = p.device();
    const double nDev = d ? d->logicalDpiX() : 96, nPic = oPage.logicalDpiX();
    p.save();
    // Example: a picture recorded at 96 dpi and replayed on a 1200 dpi device would be enlarged
    // 12.5 times. Scaling by 96/1200 first cancels that, so one unit stays one unit. The vertical
    // resolutions are handled the same way.
    if (nDev > 0 && nPic > 0 && nDev != nPic)
        p.scale(nPic / nDev, oPage.logicalDpiY() / (d ? double(d->logicalDpiY()) : 96.0));
    p.drawPicture(0, 0, oPage);
    p.restore();
}

QPageLayout layoutDe(const QSizeF& oUnits)
{
    const bool lLand = oUnits.width() > oUnits.height();
    // The page size is given upright, with the orientation carried separately: a 1400 by 1000 unit
    // page becomes a 1000 by 1400 size marked Landscape. ExactMatch keeps the custom size instead
    // of snapping to a nearby standard one.
    const QSizeF oPortrait = lLand ? oUnits.transposed() : oUnits;
    const QPageSize oSize(oPortrait / TVlmPreviewDC::kUnitsPerInch, QPageSize::Inch, QString(), QPageSize::ExactMatch);
    return QPageLayout(oSize, lLand ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool protege(const QString& cIn, const QString& cOut, const TVlmPreviewDC::TExportInfo& o, QString* pError)
{
    qpdf_data q = qpdf_init();
    qpdf_set_suppress_warnings(q, QPDF_TRUE);
    const QByteArray aIn = QFile::encodeName(cIn), aOut = QFile::encodeName(cOut);
    const QByteArray aOwner = o.cOwnerPassword.toUtf8();
    // qpdf_cleanup below frees the handle whether reading or writing fails or succeeds.
    bool lOk = !(qpdf_read(q, aIn.constData(), nullptr) & QPDF_ERRORS);
    if (lOk) {
        qpdf_init_write(q, aOut.constData());
        // Uses R6 encryption with an empty user password, so the file opens without one and the
        // owner password governs the permissions. Copying follows lCopy. The assembly, annotation,
        // form and modification flags follow lEdit. Printing is full or none according to lPrint.
        // Accessibility and metadata encryption are always on.
        qpdf_set_r6_encryption_parameters2(q, "", aOwner.constData(), QPDF_TRUE, o.lCopy ? QPDF_TRUE : QPDF_FALSE,
                                           o.lEdit ? QPDF_TRUE : QPDF_FALSE, o.lEdit ? QPDF_TRUE : QPDF_FALSE,
                                           o.lEdit ? QPDF_TRUE : QPDF_FALSE, o.lEdit ? QPDF_TRUE : QPDF_FALSE,
                                           o.lPrint ? qpdf_r3p_full : qpdf_r3p_none, QPDF_TRUE);
        lOk = !(qpdf_write(q) & QPDF_ERRORS);
    }
    // The error text is filled only on failure, and only when qpdf recorded an error.
    if (!lOk && pError && qpdf_has_error(q))
        *pError = QString::fromUtf8(qpdf_get_error_full_text(q, qpdf_get_error(q)));
    qpdf_cleanup(&q);
    return lOk;
}

} // namespace

bool vlmWritePdf(const TVlmPreviewDC& oDC, const QString& cFile, const std::function<bool(int)>& bPage, QString* pError,
                 int nFirst, int nLast)
{
    // A negative nLast means up to the last page, so nFirst 1 with no nLast writes the whole
    // document. An empty document fails the check below.
    if (nLast < 0)
        nLast = oDC.nPages();
    if (nFirst < 1 || nLast > oDC.nPages() || nFirst > nLast) {
        if (pError)
            *pError = QStringLiteral("No hay páginas que generar");
        return false;
    }
    const bool lProteger = !oDC.oExportInfo.cOwnerPassword.isEmpty();
    QTemporaryDir oTmp;
    // The PDF goes to a new file of its own beside the destination and takes
    // its name once whole: never written through a link at the name.
    const QString cSalida = ficheros::Temporal(cFile, pError);
    if (cSalida.isEmpty())
        return false;
    // With an owner password, the plain PDF goes to a temporary directory first and protege writes
    // the encrypted copy into cSalida. Without one, the writer fills cSalida directly.
    const QString cTarget = lProteger ? oTmp.filePath(QStringLiteral("sin_proteger.pdf")) : cSalida;
    bool lParado = false;
    {
        // The writer and painter live in this block, so the PDF is finished before it is
        // encrypted, removed or moved.
        QPdfWriter oPdf(cTarget);
        // One PDF unit per page unit, so juegaPagina's replay needs no further scaling.
        oPdf.setResolution(static_cast<int>(TVlmPreviewDC::kUnitsPerInch));
        oPdf.setTitle(oDC.cTitle);
        oPdf.setCreator(QStringLiteral("Tabulon Local"));
        // The layout must be set before the first page begins and before each newPage, so that
        // every page gets its own size and orientation.
        oPdf.setPageLayout(layoutDe(oDC.aSizes.at(nFirst - 1)));
        QPainter p;
        if (!p.begin(&oPdf)) {
            QFile::remove(cSalida);
            if (pError)
                *pError = QStringLiteral("No se pudo crear el fichero ") + cFile;
            return false;
        }
        for (int n = nFirst; n <= nLast; ++n) {
            if (n > nFirst) {
                oPdf.setPageLayout(layoutDe(oDC.aSizes.at(n - 1)));
                oPdf.newPage();
            }
            juegaPagina(p, oDC.aPages.at(n - 1));
            // The callback runs after each page with that page's number. Returning false stops the
            // loop, and the partial files are removed below.
            if (bPage && !bPage(n)) {
                lParado = true;
                break;
            }
        }
        p.end();
    }
    if (lParado) {
        QFile::remove(cTarget);
        QFile::remove(cSalida);
        return false;
    }
    // protege reads the closed plain file from the temporary directory, which QTemporaryDir
    // deletes when the function returns.
    if (lProteger && !protege(cTarget, cSalida, oDC.oExportInfo, pError)) {
        QFile::remove(cSalida);
        return false;
    }
    // Only a complete file is moved into the destination name.
    return ficheros::Coloca(cSalida, cFile, pError);
}

bool vlmPrintPages(const TVlmPreviewDC& oDC, QPrinter* oPrinter, int nFirst, int nLast)
{
    if (!oPrinter || nFirst < 1 || nLast > oDC.nPages() || nFirst > nLast)
        return false;
    // Full page puts the origin at the paper's corner, so the centring below works on the whole
    // sheet.
    oPrinter->setFullPage(true);
    oPrinter->setDocName(oDC.cTitle);
    auto orienta = [&](int n) {
        // Orientation is set before begin and before each newPage, because it applies to the page
        // started next.
        oPrinter->setPageOrientation(oDC.lLandscape(n) ? QPageLayout::Landscape : QPageLayout::Portrait);
    };
    orienta(nFirst);
    QPainter p;
    if (!p.begin(oPrinter))
        return false;
    for (int n = nFirst; n <= nLast; ++n) {
        if (n > nFirst) {
            orienta(n);
            oPrinter->newPage();
        }
        // The page scaled to the paper keeping its proportions, centred on the other axis.
        const QRectF rPaper = oPrinter->paperRect(QPrinter::DevicePixel);
        const QSizeF s = oDC.aSizes.at(n - 1);
        // Example: paper of 4960 by 7016 pixels and a page of 1000 by 1400 units give scales of
        // 4.96 and about 5.01. The smaller, 4.96, fills the width and leaves (7016 - 6944) / 2 =
        // 36 pixels above and below.
        const double nSx = rPaper.width() / s.width(), nSy = rPaper.height() / s.height();
        const double nScale = std::min(nSx, nSy);
        const double dx = (rPaper.width() - s.width() * nScale) / 2, dy = (rPaper.height() - s.height() * nScale) / 2;
        p.save();
        p.translate(dx, dy);
        p.scale(nScale, nScale);
        juegaPagina(p, oDC.aPages.at(n - 1));
        p.restore();
    }
    p.end();
    return true;
}

// ------------------------------------------------------------------ page view

TVlmPreviewPage::TVlmPreviewPage(TVlmPreviewControl* oCtl, QScrollArea* oScroll)
    : QWidget(oScroll), m_oCtl(oCtl), m_oScroll(oScroll)
{
    // Strong focus lets the page receive the keys the control filters for paging and zooming.
    setFocusPolicy(Qt::StrongFocus);
}

void TVlmPreviewPage::setPage(int n)
{
    m_nPage = n;
    relayout();
    update();
}

void TVlmPreviewPage::setZoom(double nPercent)
{
    // A fixed percentage cancels any fit mode, which zoom() would otherwise use first.
    m_nFit = FitNone;
    m_nZoom = nPercent;
    relayout();
}

void TVlmPreviewPage::setFit(Fit nFit)
{
    m_nFit = nFit;
    relayout();
}

double TVlmPreviewPage::zoom() const
{
    // Without a document, or for a page outside the list, the zoom is computed from 5953 by 8419
    // units.
    const QSizeF s = m_oCtl->oPreviewDC ? m_oCtl->oPreviewDC->aSizes.value(m_nPage - 1, QSizeF(5953, 8419))
                                        : QSizeF(5953, 8419);
    const double nDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // Pixels per unit at 100 %.
    const double nBase = nDpi / TVlmPreviewDC::kUnitsPerInch;
    const QSize v = m_oScroll->viewport()->size() - QSize(24, 24);
    // Fit percentages leave 12 pixels on each side. Example: an 824-pixel viewport leaves 800, and
    // a page 960 pixels wide at 100 % fits the width at about 83.3 %. Every fit is at least 1 %.
    const double nW = v.width() / (s.width() * nBase) * 100, nH = v.height() / (s.height() * nBase) * 100;
    switch (m_nFit) {
    case FitWidth: return std::max(1.0, nW);
    case FitHeight: return std::max(1.0, nH);
    case FitPage: return std::max(1.0, std::min(nW, nH));
    default: return m_nZoom;
    }
}

void TVlmPreviewPage::relayout()
{
    const QSizeF s = m_oCtl->oPreviewDC ? m_oCtl->oPreviewDC->aSizes.value(m_nPage - 1, QSizeF(5953, 8419))
                                        : QSizeF(5953, 8419);
    const double nDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // Pixels per unit at the current zoom; paintEvent uses the same factor.
    const double f = zoom() / 100 * nDpi / TVlmPreviewDC::kUnitsPerInch;
    const QSize oPage(qRound(s.width() * f), qRound(s.height() * f));
    const QSize v = m_oScroll->viewport()->size();
    // The widget is never smaller than the viewport, so paintEvent can centre a small page. A
    // large page gets a 12-pixel border on each side and a scroll range.
    resize(std::max(v.width(), oPage.width() + 24), std::max(v.height(), oPage.height() + 24));
    update();
}

void TVlmPreviewPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const auto& oDC = m_oCtl->oPreviewDC;
    // Without a document, or for a page out of range, nothing but the background is drawn.
    if (!oDC || m_nPage < 1 || m_nPage > oDC->nPages())
        return;
    const QSizeF s = oDC->aSizes.at(m_nPage - 1);
    const double nDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double f = zoom() / 100 * nDpi / TVlmPreviewDC::kUnitsPerInch;
    const QSizeF oPage(s.width() * f, s.height() * f);
    const QPointF o((width() - oPage.width()) / 2, (height() - oPage.height()) / 2);
    const QRectF r(o, oPage);
    p.setRenderHint(QPainter::Antialiasing);
    // A soft shadow under the sheet.
    for (int i = 1; i <= 4; ++i)
        p.fillRect(r.translated(i, i), QColor(0, 0, 0, 16));
    // The sheet is filled after the four offset shadow layers, so only their offset edges stay
    // visible and stack into a darker rim.
    p.fillRect(r, Qt::white);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.save();
    p.translate(o);
    // Scaling by f maps units to pixels, and juegaPagina then undoes the picture's own resolution
    // scaling relative to this widget.
    p.scale(f, f);
    juegaPagina(p, oDC->aPages.at(m_nPage - 1));
    p.restore();
    p.setPen(QColor(0, 0, 0, 60));
    p.drawRect(r);
}

// ------------------------------------------------------------------ the panel

QStringList TVlmPreviewControl::ZoomItems()
{
    // Entries 0 to 6 are percentages in decreasing order and entries 7 to 9 are the fit modes;
    // SetZoom, ZoomIn and ZoomOut depend on these positions.
    return {QStringLiteral("500"), QStringLiteral("200"), QStringLiteral("150"), QStringLiteral("100"),
            QStringLiteral("50"), QStringLiteral("25"), QStringLiteral("10"), QStringLiteral("Ancho de página"),
            QStringLiteral("Largo de página"), QStringLiteral("Toda la página")};
}

TVlmPreviewControl::TVlmPreviewControl(std::shared_ptr<TVlmPreviewDC> oDC, QWidget* oParent)
    : TVlmBevel(oParent), oPreviewDC(std::move(oDC))
{
    resize(200, 200);
    oPrnMenu = new TVlmPopupMenu(this);
    // Each menu entry calls Print with one of its modes: no argument for all pages, the current
    // page number, 0 to ask for a range, or -999 for the printer dialog. m_nPage is read when the
    // entry is chosen.
    oPrnMenu->addAction(QStringLiteral("&Todo"), this, [this] { Print(); });
    oPrnMenu->addAction(QStringLiteral("&Página actual"), this, [this] { Print(m_nPage); });
    oPrnMenu->addAction(QStringLiteral("&Selección"), this, [this] { Print(0); });
    oPrnMenu->addSeparator();
    oPrnMenu->addAction(QStringLiteral("Seleccionar impresora"), this, [this] { Print(-999); });

    auto* oLay = new QVBoxLayout(this);
    oLay->setContentsMargins(0, 0, 0, 0);
    oLay->setSpacing(0);
    auto* oBar = new TVlmBevel(this);
    oBar->setObjectName(QStringLiteral("oBevel"));
    oBar->setFixedHeight(44);
    auto* oBl = new QHBoxLayout(oBar);
    oBl->setContentsMargins(8, 3, 8, 3);
    oLblPages = new TVlmLabel(oBar);
    oLblPages->setTextFormat(Qt::RichText);
    oLblPages->setMinimumWidth(150);
    oBl->addWidget(oLblPages);
    oNav = new TVlmNavigator(oBar);
    oNav->setFixedHeight(38);
    // Buttons 8 to 10 are hidden, and 1 to 7 are given pictures, tooltips and handlers for paging,
    // PDF, printing and exit.
    for (int n = 8; n <= 10; ++n)
        oNav->SetVisibility(n, false);
    const QStringList aImg{QStringLiteral("media_beginning"), QStringLiteral("media_step_back"),
                           QStringLiteral("media_step_forward"), QStringLiteral("media_end"), QStringLiteral("pdf"),
                           QStringLiteral("printer"), QStringLiteral("door")};
    for (int n = 1; n <= 7; ++n)
        oNav->SetButtonImage(n, aImg.at(n - 1));
    oNav->SetTooltips({QStringLiteral("Inicio"), QStringLiteral("Anterior"), QStringLiteral("Siguiente"),
                       QStringLiteral("Final"), QStringLiteral("Generar PDF"), QStringLiteral("Imprimir"),
                       QStringLiteral("Salir")});
    oNav->setBtnSeparator(0);
    oNav->setBtnOpacity(2);
    oNav->setBtnBorderRadius(2);
    oNav->setBtnTransparent(true);
    // The extra 24 pixels on the print button hold the ▾, the area that the event filter turns
    // into the print menu.
    oNav->SetButtonExtraWidth(6, 24);
    oBtnPrint()->setText(QStringLiteral("▾"));
    oBtnPrint()->installEventFilter(this);
    // Every handler returns false, so the navigator never runs a default dataset action after it.
    oNav->setHandler(1, [this](TVlmNavigator*) { SetPage(1); return std::optional<bool>(false); });
    oNav->setHandler(2, [this](TVlmNavigator*) { SetPage(m_nPage - 1); return std::optional<bool>(false); });
    oNav->setHandler(3, [this](TVlmNavigator*) { SetPage(m_nPage + 1); return std::optional<bool>(false); });
    oNav->setHandler(4, [this](TVlmNavigator*) {
        SetPage(oPreviewDC ? oPreviewDC->nPages() : 1);
        return std::optional<bool>(false);
    });
    oNav->setHandler(5, [this](TVlmNavigator*) { GenPDF(); return std::optional<bool>(false); });
    oNav->setHandler(6, [this](TVlmNavigator*) { Print(); return std::optional<bool>(false); });
    oNav->setHandler(7, [this](TVlmNavigator*) { emit exitRequested(); return std::optional<bool>(false); });
    oBl->addWidget(oNav);
    oBl->addStretch(1);
    oLblZoom = new TVlmLabel(QStringLiteral("  Zoom:"), oBar);
    oBl->addWidget(oLblZoom);
    oCombo = new TVlmComboBox(oBar);
    oCombo->addItems(ZoomItems());
    oCombo->setMinimumWidth(150);
    oBl->addWidget(oCombo);
    oLay->addWidget(oBar);

    m_oScroll = new QScrollArea(this);
    m_oScroll->setFrameShape(QFrame::NoFrame);
    m_oScroll->setWidgetResizable(false);
    m_oScroll->setAlignment(Qt::AlignCenter);
    oPreviewPage = new TVlmPreviewPage(this, m_oScroll);
    m_oScroll->setWidget(oPreviewPage);
    QPalette pal = m_oScroll->palette();
    const QColor cPane = vlmQColor(VLMTHEMEMANAGER()->GetTheme().get(QStringLiteral("nClrPane")).value_or(0xE8E8E8));
    pal.setColor(QPalette::Window, cPane);
    m_oScroll->setPalette(pal);
    m_oScroll->viewport()->setAutoFillBackground(true);
    m_oScroll->viewport()->setPalette(pal);
    m_oScroll->viewport()->installEventFilter(this);
    oPreviewPage->installEventFilter(this);
    oLay->addWidget(m_oScroll, 1);

    // Set before the combo is connected, so SetZoom does not run here and setZoom applies the 100
    // % directly.
    oCombo->setCurrentIndex(3);  // the page view starts at 100 %
    oPreviewPage->setZoom(100);
    connect(oCombo, &QComboBox::currentIndexChanged, this, [this] { SetZoom(); });
    // Neither a PDF writer nor a printer is missing on this platform, so the
    // PDF button stays enabled.
    SetPage(1);
    // The page holds the focus, so the keys filtered in eventFilter work at once.
    oPreviewPage->setFocus();
}

TVlmPreviewControl::~TVlmPreviewControl() = default;

TVlmButton* TVlmPreviewControl::oBtnFirst() const { return oNav->button(1); }
TVlmButton* TVlmPreviewControl::oBtnPrev() const { return oNav->button(2); }
TVlmButton* TVlmPreviewControl::oBtnNext() const { return oNav->button(3); }
TVlmButton* TVlmPreviewControl::oBtnLast() const { return oNav->button(4); }
TVlmButton* TVlmPreviewControl::oBtnPdf() const { return oNav->button(5); }
TVlmButton* TVlmPreviewControl::oBtnPrint() const { return oNav->button(6); }
TVlmButton* TVlmPreviewControl::oBtnExit() const { return oNav->button(7); }

void TVlmPreviewControl::UpdateBar()
{
    // Without a document the count is 0, so Next and Last are off and the label shows 0 pages.
    const int nCount = oPreviewDC ? oPreviewDC->nPages() : 0;
    oBtnFirst()->setEnabled(m_nPage > 1);
    oBtnPrev()->setEnabled(m_nPage > 1);
    oBtnNext()->setEnabled(m_nPage < nCount);
    oBtnLast()->setEnabled(m_nPage < nCount);
    oLblPages->setText(QStringLiteral("Página <b>%1</b> de <b>%2</b>").arg(m_nPage).arg(nCount));
}

void TVlmPreviewControl::SetPage(int n)
{
    const int nCount = oPreviewDC ? oPreviewDC->nPages() : 0;
    // An out-of-range request, such as Next on the last page or Previous on the first, leaves the
    // page as it is and only refreshes the bar.
    if (n < 1 || n > nCount) {
        UpdateBar();
        return;
    }
    m_nPage = n;
    UpdateBar();
    oPreviewPage->setPage(n);
}

int TVlmPreviewControl::nZoomIndex() const
{
    return oCombo->currentIndex();
}

void TVlmPreviewControl::SetZoomIndex(int n)
{
    oCombo->setCurrentIndex(n);
}

double TVlmPreviewControl::nZoom() const
{
    return oPreviewPage->zoom();
}

void TVlmPreviewControl::SetZoom()
{
    const int n = oCombo->currentIndex();
    // Indices 7 to 9 select a fit mode and 0 to 6 the percentage of that entry. Focus then returns
    // to the page for the keys.
    if (n == 7)
        oPreviewPage->setFit(TVlmPreviewPage::FitWidth);
    else if (n == 8)
        oPreviewPage->setFit(TVlmPreviewPage::FitHeight);
    else if (n == 9)
        oPreviewPage->setFit(TVlmPreviewPage::FitPage);
    else if (n >= 0)
        oPreviewPage->setZoom(ZoomItems().at(n).toDouble());
    oPreviewPage->setFocus();
}

double TVlmPreviewControl::ZoomIn()
{
    const int n = oCombo->currentIndex();
    // The percentages run from 500 at index 0 to 10 at index 6, so zooming in moves to a lower
    // index. From a fit mode or index 0, the list is searched from 10 upward for the first entry
    // above the current zoom, so a page fitted at 73 % goes to 100 at index 3.
    if (n >= 1 && n <= 6) {
        oCombo->setCurrentIndex(n - 1);
    } else {
        const double nNow = nZoom();
        int nPick = 0;  // "500" when none is larger
        for (int i = 6; i >= 0; --i)
            if (ZoomItems().at(i).toDouble() > nNow + 1e-9) {
                nPick = i;
                break;
            }
        oCombo->setCurrentIndex(nPick);
    }
    return nZoom();
}

double TVlmPreviewControl::ZoomOut()
{
    const int n = oCombo->currentIndex();
    // Mirrors ZoomIn. From index 6 or a fit mode, the list is searched from 500 downward for the
    // first entry below the zoom, so 73 % goes to 50 at index 4. Anything at or below 10 gives
    // index 6.
    if (n >= 0 && n <= 5) {
        oCombo->setCurrentIndex(n + 1);
    } else {
        const double nNow = nZoom();
        int nPick = 6;  // "10" when none is smaller
        for (int i = 0; i <= 6; ++i)
            if (ZoomItems().at(i).toDouble() < nNow - 1e-9) {
                nPick = i;
                break;
            }
        oCombo->setCurrentIndex(nPick);
    }
    return nZoom();
}

std::optional<QPair<int, int>> TVlmPreviewControl::GetRange()
{
    // When OnGetRange is set it replaces the dialog, and its result is returned unchanged.
    if (OnGetRange)
        return OnGetRange();
    QDialog oDlg(this);
    oDlg.setWindowTitle(vlmAppTitle());
    auto* g = new QGridLayout(&oDlg);
    auto* oDesde = new TVlmEdit(&oDlg);
    auto* oHasta = new TVlmEdit(&oDlg);
    for (TVlmEdit* e : {oDesde, oHasta}) {
        // Values are not checked against the page count here; Print rejects a bad range.
        e->setValidator(new QIntValidator(0, 999999, e));
        e->setAlignment(Qt::AlignRight);
    }
    oDesde->setText(QStringLiteral("1"));
    oHasta->setText(QString::number(oPreviewDC ? oPreviewDC->nPages() : 0));
    g->addWidget(new TVlmLabel(QStringLiteral("Primera página:"), &oDlg), 0, 0);
    g->addWidget(oDesde, 0, 1);
    g->addWidget(new TVlmLabel(QStringLiteral("Última página:"), &oDlg), 1, 0);
    g->addWidget(oHasta, 1, 1);
    auto* oOk = new TVlmButton(QStringLiteral("&Aceptar"), &oDlg);
    auto* oCancel = new TVlmButton(QStringLiteral("&Cancelar"), &oDlg);
    oOk->setDefault(true);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(oOk);
    h->addWidget(oCancel);
    g->addLayout(h, 2, 0, 1, 2);
    connect(oOk, &QPushButton::clicked, &oDlg, &QDialog::accept);
    connect(oCancel, &QPushButton::clicked, &oDlg, &QDialog::reject);
    new TVlmComponent(&oDlg);
    // Cancelling gives no range, which makes Print stop without a beep.
    if (oDlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return qMakePair(oDesde->text().toInt(), oHasta->text().toInt());
}

bool TVlmPreviewControl::Print(std::optional<int> nMode)
{
    const int nCount = oPreviewDC ? oPreviewDC->nPages() : 0;
    int nFirst = 1, nLast = nCount;
    // An explicit oPrinter takes precedence. Otherwise one high-resolution printer is created on
    // first use and kept, so its settings persist between prints; it prints to PDF when no printer
    // is installed.
    QPrinter* oPrn = oPrinter;
    if (!oPrn) {
        if (!m_pOwnPrinter) {
            m_pOwnPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
            if (QPrinterInfo::availablePrinterNames().isEmpty())
                m_pOwnPrinter->setOutputFormat(QPrinter::PdfFormat);
        }
        oPrn = m_pOwnPrinter.get();
    }
    QString cPrevio;
    // No mode prints all pages. A positive value prints one page, 0 asks for a range, and -999
    // opens the printer dialog. Any other negative value selects an installed printer by position
    // for this print only: -1 the first, -3 the third.
    if (nMode) {
        const int n = *nMode;
        if (n > 0) {
            nFirst = nLast = n;
        } else if (n == 0) {
            const auto r = GetRange();
            if (!r)
                return false;
            nFirst = r->first;
            nLast = r->second;
        } else if (n == -999) {
            QPrintDialog oDlg(oPrn, this);
            oDlg.setOption(QAbstractPrintDialog::PrintSelection, false);
            oDlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
            oDlg.setMinMax(1, std::max(1, nCount));
            oDlg.setFromTo(1, nCount);
            if (oDlg.exec() != QDialog::Accepted)
                return false;
            // Any range choice other than a page range prints the whole document.
            if (oPrn->printRange() == QPrinter::PageRange) {
                nFirst = oPrn->fromPage();
                nLast = oPrn->toPage();
            }
        } else {
            const QStringList aNames = QPrinterInfo::availablePrinterNames();
            const int i = -n - 1;
            if (i >= 0 && i < aNames.size()) {
                // The current name is kept so it can be restored after printing. An index past the
                // list leaves the printer unchanged.
                cPrevio = oPrn->printerName();
                oPrn->setPrinterName(aNames.at(i));
            }
        }
    }
    // An empty document or a bad range only beeps: with 0 pages, nFirst 1 is above nLast 0.
    if (nFirst < 1 || nLast > nCount || nFirst > nLast) {
        vlmBeep();
        return false;
    }
    const bool lOk = printRange(nFirst, nLast, oPrn);
    if (!cPrevio.isEmpty())
        oPrn->setPrinterName(cPrevio);
    return lOk;
}

bool TVlmPreviewControl::printRange(int nFirst, int nLast, QPrinter* oPrinter)
{
    // The wait cursor is restored whether or not printing succeeds.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool lOk = vlmPrintPages(*oPreviewDC, oPrinter, nFirst, nLast);
    QApplication::restoreOverrideCursor();
    return lOk;
}

bool TVlmPreviewControl::GenPDF(const QString& cFile)
{
    QString cOut = cFile;
    if (cOut.isEmpty()) {
        cOut = QFileDialog::getSaveFileName(this, QStringLiteral("Generar PDF"), QString(),
                                            QStringLiteral("Documentos PDF (*.pdf)"));
        if (cOut.isEmpty())
            return false;
        // A name typed without an extension gets ".PDF" appended.
        if (QFileInfo(cOut).suffix().isEmpty())
            cOut += QStringLiteral(".PDF");
    }
    TPrinter oPrn;
    oPrn.cJobTitle = oPreviewDC->cTitle;
    TVlmPrintJob oJob(oPreviewDC->cTitle);
    // The progress form shows the page count as the PDF is written and lets the user cancel
    // through oJob. The panel is disabled meanwhile, so its buttons cannot start another job.
    QDialog* oWin = oPrn.PrintingForm(this, &oJob, false);
    oWin->show();
    setEnabled(false);
    QString cError;
    // processEvents keeps the form painted and its cancel responsive between pages; once lCancel
    // is set, vlmWritePdf stops.
    const bool lOk = vlmWritePdf(*oPreviewDC, cOut, [&](int n) {
        oJob.setPages(n);
        QCoreApplication::processEvents();
        return !oJob.lCancel;
    }, &cError);
    oWin->close();
    delete oWin;
    setEnabled(true);
    // A cancelled job fails quietly. Any other failure shows the error text filled by vlmWritePdf.
    if (!lOk && !oJob.lCancel)
        VLMMSGALERT(QStringLiteral("No se pudo generar el PDF:\r\n\r\n") + cError);
    return lOk;
}

bool TVlmPreviewControl::eventFilter(QObject* o, QEvent* e)
{
    if (o == oBtnPrint() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // Only a press on the last 24 pixels, the extra width holding the ▾, opens the menu and is
        // consumed. A press elsewhere on the button clicks it and prints all pages.
        if (m->position().x() >= oBtnPrint()->width() - 24) {
            oPrnMenu->popup(oBtnPrint()->mapToGlobal(QPoint(0, oBtnPrint()->height())));
            return true;
        }
    }
    // A resize of either the viewport or the page reruns relayout, so fit modes follow the window
    // size.
    if ((o == oPreviewPage || o == m_oScroll->viewport()) && e->type() == QEvent::Resize)
        oPreviewPage->relayout();
    if (o == oPreviewPage && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        switch (k) {
        // SetPage refuses pages out of range, so PageUp and PageDown past either end only refresh
        // the bar.
        case Qt::Key_Home: SetPage(1); return true;
        case Qt::Key_End: SetPage(oPreviewDC->nPages()); return true;
        case Qt::Key_PageUp: SetPage(m_nPage - 1); return true;
        case Qt::Key_PageDown: SetPage(m_nPage + 1); return true;
        case Qt::Key_Plus: ZoomIn(); return true;
        case Qt::Key_Minus: ZoomOut(); return true;
        default: break;
        }
    }
    return TVlmBevel::eventFilter(o, e);
}

QDialog* vlmShowPreview(std::shared_ptr<TVlmPreviewDC> oDC, QWidget* oParent, bool lModal)
{
    TPrinter oPrn;
    oPrn.cJobTitle = oDC->cTitle;
    QDialog* oForm = oPrn.PreviewForm(oParent);
    oForm->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // A non-modal window deletes itself on close, while a modal one is deleted below after exec.
    oForm->setAttribute(Qt::WA_DeleteOnClose, !lModal);
    auto* oCtl = new TVlmPreviewControl(oDC);
    oCtl->setObjectName(QStringLiteral("oPreview"));
    oPrn.PreviewControl(oForm, oCtl);
    // The window opens tall enough for a page and shows the whole of it;
    // the zoom list takes the user to 100 % and beyond.
    if (QScreen* oPantalla = oParent ? oParent->screen() : QGuiApplication::primaryScreen()) {
        const QRect r = oPantalla->availableGeometry();
        // The height is 90 % of the available height, at least 600. The width is 4/5 of that, kept
        // between 800 and 90 % of the available width. Example: 1920 by 1040 available gives a
        // height of 936 and a width of 748, which is raised to 800.
        const int nAlto = std::max(600, r.height() * 9 / 10);
        oForm->resize(std::clamp(nAlto * 4 / 5, 800, std::max(800, r.width() * 9 / 10)), nAlto);
        oForm->move(r.center() - QPoint(oForm->width() / 2, oForm->height() / 2));
    }
    // Selecting "Toda la página" through the combo runs SetZoom, so the window opens with the
    // whole page fitted.
    oCtl->SetZoomIndex(static_cast<int>(TVlmPreviewControl::ZoomItems().indexOf(QStringLiteral("Toda la página"))));
    QObject::connect(oCtl, &TVlmPreviewControl::exitRequested, oForm, &QDialog::reject);
    // A modal preview returns nullptr once closed and deleted; otherwise the open window is
    // returned to the caller.
    if (lModal) {
        oForm->exec();
        delete oForm;
        return nullptr;
    }
    oForm->show();
    return oForm;
}
