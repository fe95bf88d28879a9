/*
 * Turns a dataset, or rows fed without one, into a paged A4 listing with columns, nested groups,
 * subtotals and a grand total. Build runs three steps in order: Create once (default shading,
 * company header and footer), lineas() to flatten the rows into TLinea entries in m_aLineas, and
 * dibuja() to lay those lines out as one QPicture per page in a TVlmPreviewDC kept in m_oDC.
 * Preview, Print and GenPDF hand that DC to the preview, printer and PDF writers, while ToExcel
 * reuses m_aLineas to write an xlsx book through libxlsxwriter. The current line colour (m_nColor,
 * nClrLined) is shared state that lineas() changes per row and restores at its end.
 */
#include "shell/TReport.h"

#include "components/TVlmPreview.h"
#include "components/TVlmPrinter.h"
#include "components/VlmLook.h"
#include "components/VlmTheme.h"
#include "platform/fichero/Ficheros.h"
#include "platform/sql/Dataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <xlsxwriter.h>

namespace {

// Page geometry in 1/720 inch: A4 with even margins.
constexpr double kA4W = 5953, kA4H = 8419;
// A4 is 210 x 297 mm, which is 5953 x 8419 units at 720 per inch; the 400-unit side margin is
// about 14 mm, leaving 5153 units of width upright and 7619 across.
constexpr double kMargenX = 400, kMargenY = 360;
// Line height is the font's pixel size times this factor, rounded up: a 75-unit data font gives
// ceil(97.5) = 98 units.
constexpr double kLineaDatos = 1.30;    // line height / font size
constexpr double kLineaCab = 1.25;

QFont fuente(int nUnits, bool lBold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel size is used as page units, so 75 means 75/720 inch, the size of a 7.5 point font.
    f.setPixelSize(nUnits);
    f.setBold(lBold);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// A font a page sets for its listing, as the pages draw it: an installed
// family of the same class (a missing one prints no text at all in a PDF)
// and a size in the page's units (1/720 inch), from points when given so.
QFont fuenteDePagina(const QFont& f)
{
    QFont r = vlmMapFont(f);
    if (r.pixelSize() <= 0)
        r.setPixelSize(std::max(1, static_cast<int>(std::lround((r.pointSizeF() > 0 ? r.pointSizeF() : 7.5) * 10))));
    r.setStyleStrategy(QFont::PreferOutline);
    return r;
}

bool esNumero(const QVariant& u)
{
    switch (u.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Decimals of a picture's template.
int decimales(const QString& cPicture)
{
    // Trace: "@E 999,999.99" drops the function part and leaves "999,999.99"; the dot is at
    // position 7 of 10 characters, so there are 2 decimals. A template without a dot, or an '@'
    // picture with no space, gives 0.
    const QString t = cPicture.startsWith(QLatin1Char('@')) ? cPicture.section(QLatin1Char(' '), 1) : cPicture;
    const int n = t.indexOf(QLatin1Char('.'));
    return n < 0 ? 0 : static_cast<int>(t.size()) - n - 1;
}

QColor deWin(qint64 n)
{
    // The sign marks how a colour is used (see ChangeLineColor); only its magnitude is the colour.
    return vlmQColor(std::llabs(n));
}

} // namespace

// ------------------------------------------------------------------ helpers

QVariant TRptRow::Field(const QString& cName) const
{
    // Without a dataset, or with a negative row, the field reads as an invalid QVariant, which
    // Transform turns into empty text.
    return pDs && nRow >= 0 ? pDs->value(nRow, cName) : QVariant();
}

QColor TReport::LineColor(int nIndex)
{
    static const QColor a[] = {QColor(255, 247, 196), QColor(245, 214, 255), QColor(255, 175, 181),
                               QColor(196, 255, 196), QColor(193, 255, 252), QColor(193, 194, 255)};
    // Indices 1 to 6 select a pastel; any other index gives white.
    return nIndex >= 1 && nIndex <= 6 ? a[nIndex - 1] : QColor(Qt::white);
}

std::function<QVariant(const TRptRow&)> TReport::Field(const QString& cName)
{
    // The name is captured now, and the field is read only when a line is built, once per row.
    return [cName](const TRptRow& r) { return r.Field(cName); };
}

std::function<QVariant(const TRptRow&)> TReport::Col(int nCol)
{
    return [nCol](const TRptRow& r) { return r.pDs && r.nRow >= 0 ? r.pDs->value(r.nRow, nCol) : QVariant(); };
}

QString TReport::Transform(const QVariant& uValue, const QString& cPicture)
{
    QString cFunc, cTpl = cPicture;
    if (cPicture.startsWith(QLatin1Char('@'))) {
        // An '@' prefix holds function letters up to the first space: "@EZ 9,999.99" gives the
        // functions "EZ" and the template "9,999.99".
        cFunc = cPicture.section(QLatin1Char(' '), 0, 0).mid(1).toUpper();
        cTpl = cPicture.section(QLatin1Char(' '), 1);
    }
    if (uValue.typeId() == QMetaType::QDate)
        return uValue.toDate().isValid() ? uValue.toDate().toString(QStringLiteral("dd-MM-yyyy")) : QString();
    if (uValue.typeId() == QMetaType::Bool)
        return uValue.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    // Text values, and numbers with no template unless 'E' is asked for, are shown as plain text;
    // numbers use the shortest Spanish form with its '.' group separators removed, so 1234.5
    // prints "1234,5".
    if (!esNumero(uValue) || (cTpl.isEmpty() && !cFunc.contains(QLatin1Char('E')))) {
        QString c = esNumero(uValue) ? QLocale(QLocale::Spanish, QLocale::Spain).toString(uValue.toDouble(), 'f', QLocale::FloatingPointShortest)
                                     : uValue.toString();
        if (esNumero(uValue))
            c.remove(QLatin1Char('.'));
        return cFunc.contains(QLatin1Char('!')) ? c.toUpper() : c;
    }
    const double n = uValue.toDouble();
    // 'Z' leaves a zero amount blank; anything under 1e-7 in magnitude counts as zero.
    if (cFunc.contains(QLatin1Char('Z')) && std::fabs(n) < 0.0000001)
        return QString();
    const int nDec = decimales(cPicture);
    const bool lMiles = cTpl.contains(QLatin1Char(','));
    // Half away from zero, as every amount of the program.
    const double r = std::fabs(Importes::Redondea(n, nDec));
    QString c = QString::number(r, 'f', nDec);
    QString cEnt = c.section(QLatin1Char('.'), 0, 0), cFrac = nDec ? c.section(QLatin1Char('.'), 1) : QString();
    const bool lEuropeo = cFunc.contains(QLatin1Char('E'));
    const QChar cMil = lEuropeo ? QLatin1Char('.') : QLatin1Char(',');
    const QChar cDec = lEuropeo ? QLatin1Char(',') : QLatin1Char('.');
    // Trace for 1234.5 with "@E 9,999.99": the rounded text is "1234.50", its whole part "1234"
    // takes a '.' at position 1 to give "1.234", and then ",50" is added for "1.234,50".
    if (lMiles)
        for (int i = static_cast<int>(cEnt.size()) - 3; i > 0; i -= 3)
            cEnt.insert(i, cMil);
    c = cEnt + (nDec ? QString(cDec) + cFrac : QString());
    // The minus sign comes back only when the rounded amount is not zero, so -0.001 with two
    // decimals prints "0.00".
    if (n < 0 && r != 0)
        c.prepend(QLatin1Char('-'));
    return c;
}

QString ReportEmpresaAnio(int nAnio)
{
    // Without the services object there is no company, and the text is empty.
    if (!OSRV)
        return QString();
    // The year is zero-padded to four digits; a year of zero or less uses the service's current
    // period instead.
    return OSRV->RazonSocial() + QStringLiteral(" (")
        + QStringLiteral("%1").arg(nAnio > 0 ? nAnio : OSRV->Periodo(), 4, 10, QLatin1Char('0')) + QStringLiteral(")");
}

// ------------------------------------------------------------------ the class

TReport::TReport(const QString& cName) : cName(cName), nClrLined(VLM_WHITE), nDefClrLined(VLM_WHITE)
{
    // Sizes are in page units: 115 is an 11.5 point title, and 70 and 75 are 7 and 7.5 point.
    oTitleFont = fuente(115, true);
    oHeaderFont = fuente(70);
    oDataFont = fuente(75);
    oTotalFont = fuente(75, true);
    // A single header line with empty text is the placeholder that Create swaps for the company
    // header.
    oHeader = {TRptLine{[](int) { return QString(); }}};
}

TReport::~TReport() = default;

void TReport::ChangeLineColor(int nIndex)
{
    // An out-of-range index stores 0, meaning no colour was chosen.
    m_nColor = nIndex >= 1 && nIndex <= 6 ? nIndex : 0;
    if (nIndex >= 1 && nIndex <= 6) {
        const QColor c = LineColor(nIndex);
        // A chosen colour is stored negative: dibuja fills every line of a negative colour, while
        // the positive default shades only alternate lines.
        nClrLined = -vlmRgb(c.red(), c.green(), c.blue());
    } else {
        nClrLined = nDefClrLined;
    }
}

TRptLine TReport::CabeceraEmpresa(int nAnio)
{
    TRptLine o;
    // ReportHeader's text splits at "||": the part before goes on the left and the rest is
    // right-aligned on the same line; a text without "||" leaves the right part empty.
    o.bText = [nAnio](int n) { return OSRV ? OSRV->ReportHeader(n, nAnio).section(QStringLiteral("||"), 0, 0) : QString(); };
    o.bRight = [nAnio](int n) { return OSRV ? OSRV->ReportHeader(n, nAnio).section(QStringLiteral("||"), 1) : QString(); };
    return o;
}

void TReport::Create()
{
    // The flag is set first, so Build and ToExcel call Create only once per report; a later Create
    // would rebuild the footer.
    m_lCreated = true;
    const bool lPijama = FrmMainWindow() && FrmMainWindow()->lReportPijama;
    // With the pijama option the default shade is light grey; otherwise it is white, which draws
    // no fill.
    nDefClrLined = lPijama ? vlmRgb(211, 211, 211) : VLM_WHITE;
    // A colour the caller chose before creating stays; otherwise the default.
    ChangeLineColor(m_nColor);
    // Only the constructor's placeholder is replaced, meaning a single line with no text for page
    // 1; a header the caller set stays as it is.
    if (oHeader.size() == 1 && (!oHeader.first().bText || oHeader.first().bText(1).isEmpty()) && OSRV)
        oHeader = {CabeceraEmpresa(nAnio)};
    oFooter.clear();
    if (OSRV) {
        TRptLine o;
        o.bText = [](int) { return OSRV ? OSRV->ReportFooter() : QString(); };
        o.nAlign = Qt::AlignHCenter;
        oFooter << o;
    }
}

const QList<TReport::TLinea>& TReport::aLineas()
{
    // The lines exist only after a build, which here also lays out the pages.
    if (!m_oDC)
        Build();
    return m_aLineas;
}

void TReport::lineas()
{
    m_aLineas.clear();
    // With no dataset, the fed rows become one: columns C0, C1, ... as many as the longest row,
    // with shorter rows padded with nulls, so rows of 2 and 3 values give 3 columns. m_lDesdeFeed
    // then takes each row's colour from m_aFeedColor.
    if (!oDataset && !m_aFeed.isEmpty()) {
        int nCols = 0;
        for (const QVariantList& a : m_aFeed)
            nCols = std::max(nCols, static_cast<int>(a.size()));
        QStringList aNombres;
        for (int i = 0; i < nCols; ++i)
            aNombres << QStringLiteral("C%1").arg(i);
        QList<QVariantList> aFilas = m_aFeed;
        for (QVariantList& a : aFilas)
            while (a.size() < nCols)
                a << QVariant();
        oDataset = std::make_shared<vsql::Dataset>(aNombres, QStringList(nCols), aFilas);
        m_lDesdeFeed = true;
    }
    // Rows of AddLine take the colour chosen when each was added (none: the
    // default shading); dataset rows the colour standing now.
    const int nColorAntes = m_nColor;
    const qint64 nClrBase = nClrLined;
    const int nCols = static_cast<int>(aColumns.size());
    const int nGrupos = static_cast<int>(aGroups.size());
    QList<QVariant> aValorGrupo(nGrupos);
    // There is one running sum per group and column, cleared when that group's footer is written;
    // aTotal runs for the whole report.
    QList<QList<double>> aSumas(nGrupos, QList<double>(nCols, 0.0));
    QList<double> aTotal(nCols, 0.0);
    bool lHayTotal = false;
    for (const TRptColumn& c : aColumns)
        lHayTotal = lHayTotal || c.lTotal;
    bool lPrimera = true;
    int nUltimaFila = -1;

    // Writes the footer of group g from its sums (its label defaults to "Total " plus the group
    // value), clears the sums, adds the blank line if asked and runs bPostGroup with the group's
    // value.
    auto pie = [&](int g) {
        TLinea l;
        l.nTipo = TLinea::PieGrupo;
        const TRptGroup& o = aGroups.at(g);
        l.cEtiqueta = o.bFooter ? o.bFooter(aValorGrupo.at(g)) : QStringLiteral("Total ") + aValorGrupo.at(g).toString();
        l.nFila = nUltimaFila;
        for (int c = 0; c < nCols; ++c) {
            const TRptColumn& k = aColumns.at(c);
            l.aValores << (k.lTotal ? QVariant(aSumas[g][c]) : QVariant());
            l.aTextos << (k.lTotal ? Transform(aSumas[g][c], k.cTotalPicture.isEmpty() ? k.cPicture : k.cTotalPicture)
                                   : QString());
            aSumas[g][c] = 0;
        }
        // A null footer label with lNullNoFooter drops the line, but the sums are still cleared
        // and bPostGroup still runs.
        const bool lSinPie = o.lNullNoFooter && l.cEtiqueta.isNull();
        if (lHayTotal && !lSinPie)
            m_aLineas << l;
        // A group shown without its footer has no empty line after it either.
        if (o.lBlankAfter && !lSinPie) {
            TLinea b;
            b.nColor = VLM_WHITE;  // no shading on the empty line
            b.nFila = nUltimaFila;
            for (int c = 0; c < nCols; ++c) {
                b.aTextos << QString();
                b.aValores << QVariant();
                b.aFuentes << -1;
            }
            m_aLineas << b;
        }
        if (o.bPostGroup)
            o.bPostGroup(aValorGrupo.at(g));
    };

    const int nRows = oDataset ? oDataset->rowCount() : 0;
    // Rows beyond the count known at the start are fetched one at a time while the dataset can
    // fetch more; a fetch that adds no row ends the loop.
    for (int i = 0; i < nRows || (oDataset && oDataset->canFetchMore()); ++i) {
        if (i >= oDataset->rowCount()) {
            oDataset->fetchMore();
            if (i >= oDataset->rowCount())
                break;
        }
        const TRptRow r{oDataset.get(), i};
        // A row rejected by bFor has no effect on groups, colours or totals.
        if (bFor && !bFor(r))
            continue;
        // The first group whose value changed closes itself and every inner one.
        int nCambio = nGrupos;
        QList<QVariant> aNuevos(nGrupos);
        for (int g = 0; g < nGrupos; ++g) {
            aNuevos[g] = aGroups.at(g).bGroup ? aGroups.at(g).bGroup(r) : QVariant();
            // Example with groups (account, month): a row that changes only the month gives
            // nCambio 1, so the month footer closes and a month header opens while the account
            // stays open. The first row gives 0 and opens every header.
            if (nCambio == nGrupos && (lPrimera || aNuevos[g] != aValorGrupo[g]))
                nCambio = g;
        }
        if (!lPrimera)
            for (int g = nGrupos - 1; g >= nCambio; --g)
                pie(g);
        for (int g = nCambio; g < nGrupos; ++g) {
            aValorGrupo[g] = aNuevos[g];
            TLinea l;
            l.nTipo = TLinea::CabGrupo;
            l.cEtiqueta = aGroups.at(g).bHeader ? aGroups.at(g).bHeader(aNuevos[g]) : aNuevos[g].toString();
            // A group asking for a new page breaks before its header, but never before the first
            // row's header.
            l.lSalto = aGroups.at(g).lEject && !lPrimera;
            l.nFila = i;
            // A null header text: a group shown only by its subtotal.
            if (!l.cEtiqueta.isNull() || l.lSalto)
                m_aLineas << l;
        }
        lPrimera = false;
        // Without bColor or a feed, the colour in force before the loop applies to every row.
        if (bColor)
            ChangeLineColor(bColor(r));
        else if (m_lDesdeFeed)
            ChangeLineColor(m_aFeedColor.value(i));
        TLinea l;
        l.nColor = nClrLined;
        l.nFila = nUltimaFila = i;
        if (bStyle)
            l.oEstilo = bStyle(r);
        l.lNegrita = bBold && bBold(r);
        l.lRegla = bRule && bRule(r);
        // A requested page break is dropped when nothing comes before the row.
        if (bEject && bEject(r) && !m_aLineas.isEmpty())
            l.lSalto = true;
        for (int c = 0; c < nCols; ++c) {
            const TRptColumn& k = aColumns.at(c);
            const QVariant v = k.bData ? k.bData(r) : QVariant();
            l.aValores << v;
            l.aTextos << Transform(v, k.cPicture);
            l.aFuentes << (bFont ? bFont(r, c) : -1);
            // Rows styled lNoTotal are shown but left out of every subtotal and of the grand
            // total.
            if (k.lTotal && !l.oEstilo.lNoTotal) {
                const double n = v.toDouble();
                aTotal[c] += n;
                for (int g = 0; g < nGrupos; ++g)
                    aSumas[g][c] += n;
            }
        }
        m_aLineas << l;
    }
    // Groups are closed only when at least one row passed the filter.
    if (!lPrimera)
        for (int g = nGrupos - 1; g >= 0; --g)
            pie(g);
    // The grand total needs both lGrandTotal and at least one total column.
    if (lHayTotal && lGrandTotal) {
        TLinea l;
        l.nTipo = TLinea::Total;
        l.cEtiqueta = cTotalText;
        for (int c = 0; c < nCols; ++c) {
            const TRptColumn& k = aColumns.at(c);
            l.aValores << (k.lTotal ? QVariant(aTotal[c]) : QVariant());
            l.aTextos << (k.lTotal ? Transform(aTotal[c], k.cTotalPicture.isEmpty() ? k.cPicture : k.cTotalPicture)
                                   : QString());
        }
        m_aLineas << l;
    }
    // Restores the colour index; when none was chosen, nClrLined goes back to its exact value from
    // before the rows, undoing any colour set by bColor or the feed.
    ChangeLineColor(nColorAntes);
    if (nColorAntes == 0)
        nClrLined = nClrBase;
}

std::shared_ptr<TVlmPreviewDC> TReport::Build()
{
    // Every Build redoes the lines and pages from the current settings.
    if (!m_lCreated)
        Create();
    lineas();
    m_oDC = dibuja();
    return m_oDC;
}

int TReport::nPages()
{
    if (!m_oDC)
        Build();
    return m_oDC->nPages();
}

int TReport::nLastPage()
{
    // nPage is the first page's number: starting at 5 with 3 pages, the last page is 7.
    return nPage + nPages() - 1;
}

std::shared_ptr<TVlmPreviewDC> TReport::dibuja()
{
    auto oDC = std::make_shared<TVlmPreviewDC>();
    oDC->cTitle = cJobName();
    const int nCols = static_cast<int>(aColumns.size());
    // Fonts are mapped to installed families and page units on each build; a font already in pixel
    // units keeps its size.
    oTitleFont = fuenteDePagina(oTitleFont);
    oHeaderFont = fuenteDePagina(oHeaderFont);
    oDataFont = fuenteDePagina(oDataFont);
    oTotalFont = fuenteDePagina(oTotalFont);

    // Column positions, in characters of the data font.
    QPicture oMide;
    QFont oData = oDataFont, oTotal = oTotalFont;
    // The width of '0' in the data font is the unit for column widths, measured against a
    // QPicture, the device the pages are drawn on.
    double nChar = QFontMetricsF(oData, &oMide).horizontalAdvance(QLatin1Char('0'));
    int nChars = 0;
    for (const TRptColumn& c : aColumns)
        nChars += c.nWidth + 1;
    // Widths plus one space between columns: widths 10 and 20 give 10 + 1 + 20 = 31 characters.
    nChars = std::max(0, nChars - 1);
    bool lApaisado = lLandscape;
    double nPageW = kA4W, nPageH = kA4H;
    // A listing wider than the upright page turns the page across by itself, even without
    // lLandscape.
    if (!lApaisado && nChars * nChar > kA4W - 2 * kMargenX)
        lApaisado = true;
    if (lApaisado)
        std::swap(nPageW, nPageH);
    const double nUtil = nPageW - 2 * kMargenX;
    if (nChars * nChar > nUtil) {
        // Too wide even across the page: the data font shrinks to fit.
        const double f = nUtil / (nChars * nChar);
        // Example: needing 9000 units across 7619 gives a factor of about 0.85, so a 75-unit font
        // becomes 63. The font never goes below 30 units (3 points), and totals follow the data
        // size.
        oData.setPixelSize(std::max(30, static_cast<int>(oData.pixelSize() * f)));
        oTotal.setPixelSize(oData.pixelSize());
        nChar = QFontMetricsF(oData, &oMide).horizontalAdvance(QLatin1Char('0'));
    }
    QList<double> aX, aW;
    double x = kMargenX;
    for (const TRptColumn& c : aColumns) {
        aX << x;
        aW << c.nWidth * nChar;
        // x ends one space past the last column, so x - nChar is the right edge of the table, used
        // for rules and line rectangles.
        x += (c.nWidth + 1) * nChar;
    }
    const double nRight = nPageW - kMargenX;
    // With the default fonts the line heights are 98 units for data, ceil(87.5) = 88 for headers
    // and ceil(143.75) = 144 for titles.
    const double hDatos = std::ceil(oData.pixelSize() * kLineaDatos);
    const double hCab = std::ceil(oHeaderFont.pixelSize() * kLineaCab);
    const double hTit = std::ceil(oTitleFont.pixelSize() * kLineaCab);
    int nTitFilas = 0;
    for (const TRptColumn& c : aColumns)
        nTitFilas = std::max(nTitFilas, static_cast<int>(c.aTitles.size()));
    // Tenths of a millimetre to page units (1/720 inch).
    const auto margen = [](int n) { return n < 0 ? kMargenY : n * 72.0 / 25.4; };
    // A negative margin means the default of 360 units; 150 tenths (15 mm) gives about 425 units.
    const double yTop = margen(nTopMargin);
    // The footer lines sit just above the bottom margin, and data stops half a header line above
    // yPie.
    const double yPie = nPageH - margen(nBottomMargin) - oFooter.size() * hCab;

    auto alinea = [](const TRptColumn& c, const QVariant& v) -> Qt::Alignment {
        if (c.nAlign)
            return c.nAlign;
        return esNumero(v) ? Qt::AlignRight : Qt::AlignLeft;
    };
    auto alineaTit = [&](int i) -> Qt::Alignment {
        const TRptColumn& c = aColumns.at(i);
        if (c.nTitleAlign)
            return c.nTitleAlign;
        if (c.nAlign)
            return c.nAlign;
        // Numeric columns (those with a number picture or totals) right.
        return (c.lTotal || c.cPicture.contains(QLatin1Char('9'))) ? Qt::AlignRight : Qt::AlignLeft;
    };

    QPicture oPic;
    QPainter p;
    double y = 0;
    int nFilaPagina = 0;
    int nEnPagina = 0;  // data lines on the page
    int nNum = nPage;

    // Header or footer lines from yLinea down, each with its text on the
    // right when it has one; yLinea ends below the last.
    auto pintaLineas = [&](const QList<TRptLine>& aLineas, double& yLinea) {
        for (const TRptLine& l : aLineas) {
            const QRectF r(kMargenX, yLinea, nUtil, hCab);
            // Header and footer texts receive the number of the page being drawn.
            p.drawText(r, l.nAlign | Qt::AlignVCenter, l.bText ? l.bText(nNum) : QString());
            if (l.bRight)
                p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, l.bRight(nNum));
            yLinea += hCab;
        }
    };
    auto cierraPagina = [&] {
        // Footer lines at the bottom.
        double yf = yPie;
        p.setFont(oHeaderFont);
        p.setPen(QColor(90, 90, 90));
        pintaLineas(oFooter, yf);
        // The painter ends here, so abrePagina has to start a new one before anything more is
        // drawn.
        p.end();
        oPic.setBoundingRect(QRect(0, 0, qRound(nPageW), qRound(nPageH)));
        oDC->AddPage(oPic, QSizeF(nPageW, nPageH));
        ++nNum;
    };
    // The first data row from line i on: the row a page's column titles follow.
    const auto filaDesde = [&](qsizetype i) {
        for (; i < m_aLineas.size(); ++i)
            if (m_aLineas.at(i).nTipo == TLinea::Datos && m_aLineas.at(i).nFila >= 0)
                return m_aLineas.at(i).nFila;
        // Returns 0 when no data line follows.
        return 0;
    };
    auto abrePagina = [&](const TLinea* pSig) {
        if (pSig)
            nFilaPagina = filaDesde(pSig - m_aLineas.constData());
        QStringList aTit = aTitle;
        // bPageTitle may rewrite a copy of the titles from the row the page starts with; a page
        // opened without a next line keeps aTitle.
        if (bPageTitle && pSig && pSig->nFila >= 0 && oDataset)
            bPageTitle(aTit, TRptRow{oDataset.get(), pSig->nFila});
        oPic = QPicture();
        p.begin(&oPic);
        p.setRenderHint(QPainter::TextAntialiasing);
        y = yTop;
        nEnPagina = 0;
        p.setPen(QColor(60, 60, 60));
        p.setFont(oHeaderFont);
        pintaLineas(oHeader, y);
        y += hCab * 0.5;
        p.setPen(Qt::black);
        // Letter-style reports (lCarta) print the titles on the first page only, aligned left.
        for (int i = 0; i < aTit.size() && (!lCarta || nNum == nPage); ++i) {
            QFont f = oTitleFont;
            // Only the line at nTitleBold keeps the full bold title font; the others drop to 80 %
            // in regular weight and take 85 % of the line height.
            if (i != nTitleBold) {
                f.setBold(false);
                f.setPixelSize(oTitleFont.pixelSize() * 8 / 10);
            }
            p.setFont(f);
            p.drawText(QRectF(kMargenX, y, nUtil, hTit), (lCarta ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
                       aTit.at(i));
            y += i == nTitleBold ? hTit : hTit * 0.85;
        }
        y += hCab * 0.5;
        if (nTitFilas > 0) {
            QFont f = oData;
            f.setBold(true);
            p.setFont(f);
            p.setPen(QPen(QColor(40, 40, 40), 4));
            p.drawLine(QPointF(kMargenX, y), QPointF(x - nChar, y));
            y += 12;
            for (int t = 0; t < nTitFilas; ++t) {
                for (int c = 0; c < nCols; ++c) {
                    const TRptColumn& k = aColumns.at(c);
                    // The first title row may come from bTitle, read from the page's first data
                    // row.
                    const QString cTit = t == 0 && k.bTitle && oDataset ? k.bTitle(TRptRow{oDataset.get(), nFilaPagina})
                                                                        : k.aTitles.value(t);
                    p.drawText(QRectF(aX[c], y, aW[c], hDatos), alineaTit(c) | Qt::AlignVCenter, cTit);
                }
                y += hDatos;
            }
            p.drawLine(QPointF(kMargenX, y + 10), QPointF(x - nChar, y + 10));
            y += 30;
        }
        p.setPen(Qt::black);
    };

    QList<QFont> aFuentes;
    for (const QFont& f : std::as_const(aFonts))
        aFuentes << fuenteDePagina(f);
    // The first page opens before any line is drawn, so an empty report still gets one page with
    // its headers.
    abrePagina(m_aLineas.isEmpty() ? nullptr : &m_aLineas.first());
    bool lAlgo = false;
    int nFuenteActual = -99, nPaginaFuente = -1;
    for (TLinea& l : m_aLineas) {
        const double hLinea = hDatos * std::max(1.0, l.oEstilo.nHeight);
        // A line moves to the next page when it, or the nKeep lines it asks to keep together,
        // would come within half a header line of the footer.
        const bool lLleno = y + hLinea > yPie - hCab * 0.5
            || (l.oEstilo.nKeep > 0 && y + hDatos * l.oEstilo.nKeep > yPie - hCab * 0.5);
        // lAlgo prevents a break before the first line, which would leave the first page empty.
        if ((lLleno || l.lSalto) && lAlgo) {
            cierraPagina();
            abrePagina(&l);
        }
        lAlgo = true;
        // Each line records the page it lands on.
        l.nPagina = nNum;
        // A group header without text only starts the page.
        if (l.nTipo == TLinea::CabGrupo && l.cEtiqueta.isNull())
            continue;
        const QRectF rLinea(kMargenX, y, x - nChar - kMargenX, hLinea);
        switch (l.nTipo) {
        case TLinea::Datos: {
            ++nEnPagina;
            if (nPaginaFuente != nNum) {
                nFuenteActual = -99;  // a new page's painter
                nPaginaFuente = nNum;
            }
            // A negative colour shades every line, and a positive colour other than white shades
            // the 1st, 3rd, ... data lines of each page; a chosen white (-VLM_WHITE) draws no
            // fill.
            const bool lSombra = l.nColor < 0 || (l.nColor != VLM_WHITE && (nEnPagina % 2) == 1);
            if (lSombra && l.nColor != VLM_WHITE && l.nColor != -VLM_WHITE)
                p.fillRect(rLinea, deWin(l.nColor));
            if (l.lRegla) {
                p.setPen(QPen(QColor(60, 60, 60), 3));
                p.drawLine(rLinea.topLeft(), rLinea.topRight());
                p.setPen(Qt::black);
            }
            for (int c = 0; c < nCols; ++c) {
                // Long books are mostly empty cells and one font: neither is
                // drawn nor set again.
                if (l.aTextos.value(c).isEmpty())
                    continue;
                const int nF = l.aFuentes.value(c, -1);
                const bool lPropia = nF >= 0 && nF < aFuentes.size();
                const bool lNegrita = aColumns.at(c).lBold || l.lNegrita;
                // Font cache key: the line's own font index, -2 for bold data or -1 for plain; -99
                // forces the next cell to set its font.
                const int nClave = lPropia ? nF : (lNegrita ? -2 : -1);
                if (nClave != nFuenteActual) {
                    QFont f = lPropia ? aFuentes.at(nF) : oData;
                    if (!lPropia)
                        f.setBold(lNegrita);
                    p.setFont(f);
                    nFuenteActual = nClave;
                }
                // A spanning text reads from the column's left edge.
                const bool lSpan = c == l.oEstilo.nSpan;
                p.drawText(QRectF(aX[c], y, lSpan ? nRight - aX[c] : aW[c], hLinea),
                           (lSpan ? Qt::AlignLeft : alinea(aColumns.at(c), l.aValores.value(c))) | Qt::AlignVCenter,
                           l.aTextos.value(c));
            }
            break;
        }
        case TLinea::CabGrupo: {
            // Group headers and totals set their own font, so the cache is cleared.
            nFuenteActual = -99;
            QFont f = oData;
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(kMargenX, y, nRight - kMargenX, hDatos), Qt::AlignLeft | Qt::AlignVCenter, l.cEtiqueta);
            break;
        }
        case TLinea::PieGrupo:
        case TLinea::Total: {
            nFuenteActual = -99;
            const bool lTotal = l.nTipo == TLinea::Total;
            int nPrimera = nCols;
            for (int c = 0; c < nCols; ++c)
                if (aColumns.at(c).lTotal) {
                    nPrimera = std::min(nPrimera, c);
                    p.setPen(QPen(QColor(60, 60, 60), lTotal ? 6 : 3));
                    p.drawLine(QPointF(aX[c], y + 6), QPointF(aX[c] + aW[c], y + 6));
                    if (lTotal)
                        p.drawLine(QPointF(aX[c], y + 18), QPointF(aX[c] + aW[c], y + 18));
                }
            p.setPen(Qt::black);
            p.setFont(oTotal);
            // The label ends one character left of the first total column, aligned right; with no
            // total column it spans to the right margin.
            const double xEtq = nPrimera < nCols ? aX[nPrimera] - nChar : nRight;
            p.drawText(QRectF(kMargenX, y, xEtq - kMargenX, hDatos), Qt::AlignRight | Qt::AlignVCenter, l.cEtiqueta);
            for (int c = 0; c < nCols; ++c)
                if (aColumns.at(c).lTotal)
                    p.drawText(QRectF(aX[c], y + 8, aW[c], hDatos), Qt::AlignRight | Qt::AlignVCenter, l.aTextos.value(c));
            // Totals sit 8 units lower to clear the rules above them, and the next line moves down
            // by the same amount.
            y += 8;
            break;
        }
        }
        // lGrid draws a light rule under each line, including group headers and totals.
        if (lGrid) {
            p.setPen(QPen(QColor(210, 210, 210), 2));
            p.drawLine(rLinea.bottomLeft(), rLinea.bottomRight());
            p.setPen(Qt::black);
        }
        y += hLinea;
    }
    // Closing lines follow two empty lines and may spill onto new pages, which repeat the header
    // and titles.
    if (!aCierre.isEmpty()) {
        y += 2 * hDatos;
        p.setFont(oData);
        for (const QString& c : std::as_const(aCierre)) {
            if (y + hDatos > yPie && lAlgo) {
                cierraPagina();
                abrePagina(nullptr);
            }
            p.drawText(QRectF(kMargenX, y, nUtil, hDatos), Qt::AlignLeft | Qt::AlignVCenter, c);
            y += hDatos;
        }
    }
    // The last page is always closed, even when the report has no lines.
    cierraPagina();
    return oDC;
}

bool TReport::Preview(QWidget* oParent, bool lModal)
{
    auto oDC = Build();
    // Returns true whatever the preview does.
    vlmShowPreview(oDC, oParent ? oParent : FrmMainWindow(), lModal);
    return true;
}

bool TReport::Print(QPrinter* oPrinter)
{
    auto oDC = Build();
    std::unique_ptr<QPrinter> oOwn;
    if (!oPrinter) {
        const QStringList aNames = QPrinterInfo::availablePrinterNames();
        if (aNames.isEmpty()) {
            m_cError = QStringLiteral("No hay ninguna impresora instalada");
            VLMMSGALERT(m_cError);
            return false;
        }
        oOwn = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QString cPrn = FrmMainWindow() ? FrmMainWindow()->cPrinter : QString();
        // Uses the printer named in the main window's settings, or the first installed one when
        // vlmPrinterIndex gives a negative index.
        oOwn->setPrinterName(aNames.at(std::max(0, vlmPrinterIndex(cPrn, aNames))));
        oPrinter = oOwn.get();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Prints all pages, from 1 to the last; the wait cursor is removed before returning.
    const bool lOk = vlmPrintPages(*oDC, oPrinter, 1, oDC->nPages());
    QApplication::restoreOverrideCursor();
    return lOk;
}

bool TReport::GenPDF(const QString& cFile)
{
    auto oDC = Build();
    // A failure leaves its text in m_cError.
    return vlmWritePdf(*oDC, cFile, {}, &m_cError);
}

bool TReport::ToExcel(const QString& cFile, bool lNumeros)
{
    QString cOut = cFile;
    if (cOut.isEmpty()) {
        cOut = QFileDialog::getSaveFileName(FrmMainWindow(), QStringLiteral("Exportar a Excel"), QString(),
                                            QStringLiteral("Libros de Excel (*.xlsx)"));
        if (cOut.isEmpty())
            return false;
        // A name chosen in the dialog without an extension gets ".xlsx"; a name passed in is used
        // as given.
        if (QFileInfo(cOut).suffix().isEmpty())
            cOut += QStringLiteral(".xlsx");
    }
    if (!m_lCreated)
        Create();
    // Only the lines are built for the book; no pages are laid out.
    lineas();
    const int nCols = static_cast<int>(aColumns.size());
    // The book goes to a new file of its own beside the destination and
    // takes its name once whole: never written through a link at the name.
    const QString cTemp = ficheros::Temporal(cOut, &m_cError);
    if (cTemp.isEmpty()) {
        VLMMSGALERT(m_cError);
        return false;
    }
    const QByteArray aFile = QFile::encodeName(cTemp);
    lxw_workbook* wb = workbook_new(aFile.constData());
    if (!wb) {
        QFile::remove(cTemp);
        m_cError = QStringLiteral("No se pudo crear el libro ") + cOut;
        VLMMSGALERT(m_cError);
        return false;
    }
    // Sheet names take at most 31 characters and none of [ ] : * ? / or backslash, each replaced
    // by '_'; an empty name leaves the library's default sheet name.
    QByteArray aHoja = cName.left(31).toUtf8();
    for (char& ch : aHoja)
        if (QByteArrayView("[]:*?/\\").contains(ch))
            ch = '_';
    lxw_worksheet* ws = workbook_add_worksheet(wb, aHoja.isEmpty() ? nullptr : aHoja.constData());
    lxw_format* fBold = workbook_add_format(wb);
    format_set_bold(fBold);
    lxw_format* fTitulo = workbook_add_format(wb);
    format_set_bold(fTitulo);
    format_set_align(fTitulo, LXW_ALIGN_CENTER);
    lxw_format* fTituloN = workbook_add_format(wb);
    format_set_align(fTituloN, LXW_ALIGN_CENTER);
    QList<lxw_format*> aNum, aNumBold;
    for (const TRptColumn& c : aColumns) {
        const int nDec = decimales(c.cPicture);
        // The number format follows the picture's decimals: 2 gives "#,##0.00" and 0 gives
        // "#,##0". Each column gets a plain format and a bold one for totals.
        const QByteArray aFmt = nDec ? "#,##0." + QByteArray(nDec, '0') : QByteArray("#,##0");
        lxw_format* f = workbook_add_format(wb);
        format_set_num_format(f, aFmt.constData());
        format_set_align(f, LXW_ALIGN_RIGHT);
        lxw_format* fb = workbook_add_format(wb);
        format_set_num_format(fb, aFmt.constData());
        format_set_align(fb, LXW_ALIGN_RIGHT);
        format_set_bold(fb);
        aNum << f;
        aNumBold << fb;
    }
    auto texto = [&](int r, int c, const QString& t, lxw_format* f = nullptr) {
        const QByteArray a = t.toUtf8();
        worksheet_write_string(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), a.constData(), f);
    };
    const int c0 = 1;  // column B
    // This is the last column used, and there is at least one, so a report without columns still
    // has a target cell.
    const int cN = c0 + std::max(1, nCols) - 1;
    int r = 0;
    // Header: its first line is the company and the year; no footer.
    for (int i = 0; i < oHeader.size(); ++i) {
        // The first header line is the company and year text instead of the page header; the other
        // lines are evaluated for the first page number.
        const QString t = (i == 0 && OSRV) ? ReportEmpresaAnio(nAnio)
                                           : (oHeader.at(i).bText ? oHeader.at(i).bText(nPage) : QString());
        // With more than one column, header and title lines are merged across the whole table.
        if (cN > c0)
            worksheet_merge_range(ws, static_cast<lxw_row_t>(r), c0, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(cN),
                                  t.toUtf8().constData(), nullptr);
        else
            texto(r, c0, t);
        ++r;
    }
    for (int i = 0; i < aTitle.size(); ++i) {
        lxw_format* f = i == 0 ? fTitulo : fTituloN;
        if (cN > c0)
            worksheet_merge_range(ws, static_cast<lxw_row_t>(r), c0, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(cN),
                                  aTitle.at(i).toUtf8().constData(), f);
        else
            texto(r, c0, aTitle.at(i), f);
        ++r;
    }
    // Leaves one empty row between the titles and the column titles.
    ++r;
    int nTitFilas = 0;
    for (const TRptColumn& c : aColumns)
        nTitFilas = std::max(nTitFilas, static_cast<int>(c.aTitles.size()));
    for (int t = 0; t < nTitFilas; ++t) {
        for (int c = 0; c < nCols; ++c)
            texto(r, c0 + c, aColumns.at(c).aTitles.value(t), fBold);
        ++r;
    }
    // Columns are set two characters wider than their print width.
    for (int c = 0; c < nCols; ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c0 + c), static_cast<lxw_col_t>(c0 + c), aColumns.at(c).nWidth + 2,
                             nullptr);
    for (const TLinea& l : m_aLineas) {
        // A group header takes one bold row in the first table column.
        if (l.nTipo == TLinea::CabGrupo) {
            texto(r++, c0, l.cEtiqueta, fBold);
            continue;
        }
        const bool lTot = l.nTipo != TLinea::Datos;
        // Footers and totals put their label in the first column and fill only the total columns,
        // in bold.
        if (lTot)
            texto(r, c0, l.cEtiqueta, fBold);
        for (int c = 0; c < nCols; ++c) {
            const QVariant v = l.aValores.value(c);
            if (lTot && !aColumns.at(c).lTotal)
                continue;
            // Amounts go in as numbers only when lNumeros is set and the column has a picture;
            // otherwise the printed text is written, and an empty text leaves the cell blank.
            if (lNumeros && esNumero(v) && !aColumns.at(c).cPicture.isEmpty())
                worksheet_write_number(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c0 + c), v.toDouble(),
                                       lTot ? aNumBold.at(c) : aNum.at(c));
            else if (!l.aTextos.value(c).isEmpty())
                texto(r, c0 + c, l.aTextos.value(c), lTot ? fBold : nullptr);
        }
        ++r;
    }
    // Closing the book writes the file; on error the temporary file is removed and the destination
    // name is never taken.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        QFile::remove(cTemp);
        m_cError = QStringLiteral("Error al grabar el libro: ") + QString::fromUtf8(lxw_strerror(e));
        VLMMSGALERT(m_cError);
        return false;
    }
    // Moves the finished book to the destination name.
    if (!ficheros::Coloca(cTemp, cOut, &m_cError)) {
        VLMMSGALERT(m_cError);
        return false;
    }
    return true;
}
