/*
 * Draws one chart at a time on a Qt Charts view: monthly figures as lines or bars, or shares as a
 * pie. Each drawing call first empties the chart through Reset, then builds axes, series and
 * legend, and keeps the title and footer. DibujaEn reuses the finished scene to paint the chart
 * and its footer into any painter rectangle, such as a printer page. Mouse presses, releases and
 * moves are turned into button and modifier bit masks and passed to two optional callbacks each,
 * before the base view handles the event.
 */
#include "statements/TRMChartX.h"

#include "services/Importes.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

namespace {

// The chart's colours, 0xAARRGGBB.
constexpr QRgb kFondo = 0xFFAFEEEE;
constexpr QRgb kTitulos = 0xFF00008B;
constexpr QRgb kEjes = 0xFF2F4F4F;
constexpr QRgb kRejilla = 0xFFADD8E6;
constexpr QRgb kFondoTarta = 0xFFFFFFFE;
constexpr QRgb kLeyendaTarta = 0xFFFDF5E6;
constexpr QRgb kTextoLeyendaTarta = 0xFF0000FF;

// Without a third dimension, depth is a light-to-dark shading of the colour.
QBrush sombreado(const QColor& c, bool l3D, bool lVertical = true)
{
    // Without depth the colour is a flat brush; with it, a three-stop gradient runs from
    // lighter(150) through the colour to darker(170).
    if (!l3D)
        return QBrush(c);
    // In object-bounding mode the coordinates are fractions of each shape, so every bar or slice
    // gets the whole shading. lVertical gives (0,0)→(1,0), left to right; otherwise (0,0)→(0,1),
    // top to bottom.
    QLinearGradient g(0, 0, lVertical ? 1 : 0, lVertical ? 0 : 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(0.5, c);
    g.setColorAt(1, c.darker(170));
    return QBrush(g);
}

QString formato(double n)
{
    return Importes::Formato(n);
}

} // namespace

// QChartView takes ownership of the chart created here, so the view deletes it.
TRMChartX::TRMChartX(QWidget* oParent) : QChartView(new QChart(), oParent)
{
    // Figures as the user reads them: "1.234,5".
    chart()->setLocalizeNumbers(true);
    chart()->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    setRenderHint(QPainter::Antialiasing);
    // With tracking on, mouseMoveEvent also fires with no button held, so MouseMove and MouseMoveA
    // see hover moves too.
    setMouseTracking(true);
    chart()->setFont(QFont(QStringLiteral("Tahoma")));
}

TRMChartX::~TRMChartX()
{
    Reset();
}

void TRMChartX::Reset()
{
    QChart* c = chart();
    // removeAllSeries deletes the series. The axes are only detached from the chart.
    c->removeAllSeries();
    // axes() returns a list by value, so removing axes inside the loop does not disturb it.
    for (QAbstractAxis* a : c->axes())
        c->removeAxis(a);
    c->setTitle(QString());
    // lDibujado() stays false until a drawing call finishes.
    m_lDibujado = false;
    m_cTitulo.clear();
    m_cPie.clear();
}

int TRMChartX::DibujaMensual(const QString& cTitulo, const QString& cPie, const QStringList& aEtiquetas, const QList<TSerie>& aSeries,
                             const QString& cEje, bool lBarras, bool l3D, bool lValores)
{
    // Every drawing starts from an empty chart. Without this, the series and axes of the previous
    // chart would stay next to the new ones.
    Reset();
    QChart* c = chart();
    c->setBackgroundBrush(sombreado(QColor::fromRgba(kFondo), false));
    // The grid's gradient: light at the top to its colour at the foot.
    QLinearGradient oRejilla(0, 0, 0, 1);
    oRejilla.setCoordinateMode(QGradient::ObjectBoundingMode);
    oRejilla.setColorAt(0, QColor::fromRgba(kRejilla).lighter(115));
    oRejilla.setColorAt(1, QColor::fromRgba(kRejilla));
    c->setPlotAreaBackgroundBrush(QBrush(oRejilla));
    c->setPlotAreaBackgroundVisible(true);
    QFont fTit(QStringLiteral("Tahoma"), 9, QFont::Bold);
    c->setTitleFont(fTit);
    c->setTitleBrush(QColor::fromRgba(kTitulos));
    c->setTitle(cTitulo);
    // The title is kept for the mouse callbacks' oInfo and cTitulo(), and the footer for DibujaEn.
    m_cTitulo = cTitulo;
    m_cPie = cPie;

    auto* oEjeX = new QBarCategoryAxis(c);
    oEjeX->append(aEtiquetas);
    auto* oEjeY = new QValueAxis(c);
    // The unit rides on the axis title: the label format takes no "€".
    oEjeY->setTitleText(cEje + QStringLiteral(" (€)"));
    // Eleven ticks give ten intervals before applyNiceNumbers adjusts them.
    oEjeY->setTickCount(11);
    oEjeY->setLabelFormat(QStringLiteral("%.0f"));
    for (QAbstractAxis* a : {static_cast<QAbstractAxis*>(oEjeX), static_cast<QAbstractAxis*>(oEjeY)}) {
        QFont f(QStringLiteral("Tahoma"), 8);
        a->setLabelsFont(f);
        a->setLabelsBrush(QColor::fromRgba(kTitulos));
        a->setTitleBrush(QColor::fromRgba(kTitulos));
        a->setLinePenColor(QColor::fromRgba(kEjes));
        // The grid lines use a much lighter form of the axis colour.
        a->setGridLineColor(QColor::fromRgba(kEjes).lighter(250));
    }
    c->addAxis(oEjeX, Qt::AlignBottom);
    c->addAxis(oEjeY, Qt::AlignLeft);
    // Both bounds start at 0, so zero is always inside the range. Values 5..20 give 0..20, and
    // -3..8 give -3..8.
    double nMin = 0, nMax = 0;
    for (const TSerie& s : aSeries)
        for (double n : s.aValores) {
            nMin = std::min(nMin, n);
            nMax = std::max(nMax, n);
        }
    // With no values, or all zeros, the range would be 0..0; it becomes 0..1 so the axis keeps a
    // span.
    if (nMax <= nMin)
        nMax = nMin + 1;
    oEjeY->setRange(nMin, nMax);
    // Rounds the range outward to round steps, which can change the tick count set above.
    oEjeY->applyNiceNumbers();

    if (lBarras) {
        // One bar series holds one set per TSerie, so the sets are grouped side by side within
        // each month category.
        auto* oSerie = new QBarSeries(c);
        for (const TSerie& s : aSeries) {
            auto* oSet = new QBarSet(s.cNombre, oSerie);
            for (double n : s.aValores)
                *oSet << n;
            oSet->setBrush(sombreado(s.oColor, l3D, false));
            // darker(100) returns the colour unchanged, so only the 3D bars get a darker outline.
            oSet->setPen(QPen(s.oColor.darker(l3D ? 200 : 100)));
            oSet->setLabelColor(QColor::fromRgba(kTitulos));
            oSerie->append(oSet);
        }
        oSerie->setLabelsVisible(lValores);
        oSerie->setLabelsFormat(QStringLiteral("@value"));
        oSerie->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        c->addSeries(oSerie);
        oSerie->attachAxis(oEjeX);
        oSerie->attachAxis(oEjeY);
    } else {
        for (const TSerie& s : aSeries) {
            // One line per TSerie. Point i is placed at x = i, the i-th category.
            auto* oSerie = new QLineSeries(c);
            oSerie->setName(s.cNombre);
            for (int i = 0; i < s.aValores.size(); ++i)
                oSerie->append(i, s.aValores.at(i));
            QPen p(s.oColor);
            // Lines are 4 pixels wide with depth and 2 without.
            p.setWidth(l3D ? 4 : 2);
            oSerie->setPen(p);
            oSerie->setPointsVisible(true);
            oSerie->setPointLabelsVisible(lValores);
            oSerie->setPointLabelsFormat(QStringLiteral("@yPoint"));
            oSerie->setPointLabelsColor(QColor::fromRgba(kTitulos));
            // Labels are not clipped at the plot edge, so the points at the top still show their
            // figures.
            oSerie->setPointLabelsClipping(false);
            c->addSeries(oSerie);
            // The line's x runs 0..11 over the month categories.
            oSerie->attachAxis(oEjeX);
            oSerie->attachAxis(oEjeY);
        }
    }
    c->legend()->setVisible(true);
    c->legend()->setAlignment(Qt::AlignBottom);
    QFont fLey(QStringLiteral("Tahoma"), 8, QFont::Bold);
    c->legend()->setFont(fLey);
    c->legend()->setLabelColor(QColor::fromRgba(kTitulos));
    m_lDibujado = true;
    setVisible(true);
    // Both drawing methods return 0 on every path.
    return 0;
}

int TRMChartX::DibujaTarta(const QString& cTitulo, const QString& cPie, const QList<TPorcion>& aPorciones, bool l3D, bool lValores)
{
    Reset();
    QChart* c = chart();
    c->setBackgroundBrush(QColor::fromRgba(kFondoTarta));
    // A pie has no plot-area background; only the chart background is painted.
    c->setPlotAreaBackgroundVisible(false);
    c->setTitleFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    c->setTitleBrush(QColor::fromRgba(kTitulos));
    c->setTitle(cTitulo);
    m_cTitulo = cTitulo;
    m_cPie = cPie;
    auto* oSerie = new QPieSeries(c);
    // nTotal is the sum of all slices and is the base of every share shown on a label or in the
    // legend.
    double nTotal = 0;
    for (const TPorcion& p : aPorciones)
        nTotal += p.nImporte;
    static const QRgb aColores[] = {0xFF4472C4, 0xFFED7D31, 0xFFA5A5A5, 0xFFFFC000, 0xFF5B9BD5,
                                    0xFF70AD47, 0xFF264478, 0xFF9E480E, 0xFF636363, 0xFF997300};
    int i = 0;
    for (const TPorcion& p : aPorciones) {
        auto* s = oSerie->append(p.cEtiqueta, p.nImporte);
        // The ten colours repeat in order. With 12 slices, the 11th uses the first colour again
        // (10 % 10 = 0).
        const QColor oColor = QColor::fromRgba(aColores[i++ % 10]);
        s->setBrush(sombreado(oColor, l3D));
        s->setBorderColor(oColor.darker(l3D ? 180 : 120));
        // With "Valores" each slice shows its amount and share.
        const QString cPorcentaje = QLocale(QLocale::Spanish, QLocale::Spain).toString(100.0 * p.nImporte / nTotal, 'f', 1)
                                    + QStringLiteral(" %");
        // With "Valores" the amount, otherwise the share; the legend carries both.
        s->setLabel(lValores ? formato(p.nImporte) : cPorcentaje);
        s->setLabelArmLengthFactor(0.08);
        // Slivers would print their figures over each other: the legend names them.
        s->setLabelVisible(p.nImporte / nTotal >= 0.02);
        s->setLabelFont(QFont(QStringLiteral("Tahoma"), 8));
        s->setLabelColor(QColor::fromRgba(kTitulos));
    }
    // The pie takes half of the plot area, leaving room for the label arms and the legend on the
    // right.
    oSerie->setPieSize(0.5);
    c->addSeries(oSerie);
    c->legend()->setVisible(true);
    c->legend()->setAlignment(Qt::AlignRight);
    c->legend()->setBackgroundVisible(true);
    c->legend()->setBrush(QColor::fromRgba(kLeyendaTarta));
    c->legend()->setLabelColor(QColor::fromRgba(kTextoLeyendaTarta));
    c->legend()->setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The legend names the groups; the slices carry the figures.
    const QList<QLegendMarker*> aMarcas = c->legend()->markers(oSerie);
    const QLocale oEs(QLocale::Spanish, QLocale::Spain);
    for (int k = 0; k < aMarcas.size() && k < aPorciones.size(); ++k)
        aMarcas[k]->setLabel(aPorciones.at(k).cEtiqueta + QStringLiteral(" (")
                             + oEs.toString(100.0 * aPorciones.at(k).nImporte / nTotal, 'f', 1) + QStringLiteral(" %)"));
    m_lDibujado = true;
    setVisible(true);
    return 0;
}

void TRMChartX::DibujaEn(QPainter& oPainter, const QRectF& rDestino)
{
    // The company's name under the chart, as the chart's footer.
    const double hPie = m_cPie.isEmpty() ? 0 : rDestino.height() * 0.05;
    QRectF rGrafico = rDestino.adjusted(0, 0, 0, -hPie);
    const QSize oAntes = chart()->size().toSize();
    // The chart is laid out at 1000 units wide, keeping the target's aspect ratio. A 2000×950
    // target gives a factor of 0.5 and a 1000×475 layout. Fonts and margins then keep the same
    // proportion at any target resolution. max(1.0, …) keeps a zero-width target from dividing by
    // zero.
    chart()->resize(rGrafico.size() * (1000.0 / std::max(1.0, rGrafico.width())));
    // Setting the scene rectangle to the chart's size makes render map exactly the chart onto
    // rGrafico.
    scene()->setSceneRect(QRectF(QPointF(0, 0), chart()->size()));
    scene()->render(&oPainter, rGrafico, scene()->sceneRect());
    // Restores the on-screen size that the resize above replaced.
    chart()->resize(oAntes);
    if (!m_cPie.isEmpty()) {
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(std::max(10, qRound(hPie * 0.6)));
        oPainter.setFont(f);
        oPainter.drawText(QRectF(rDestino.left(), rGrafico.bottom(), rDestino.width(), hPie), Qt::AlignCenter, m_cPie);
    }
}

void TRMChartX::lanza(const TEventoRaton& b, const TEventoRaton& bA, QMouseEvent* e)
{
    // Returns early when neither callback is set, so no masks are built.
    if (!b && !bA)
        return;
    int nBoton = 0;
    // buttons() holds the buttons that are down. button() is the one that caused the event, which
    // on release is no longer in buttons(). Releasing the left button with Control held gives
    // nBoton 1 and nShift 2.
    if (e->buttons() & Qt::LeftButton || e->button() == Qt::LeftButton)
        nBoton |= 1;
    if (e->buttons() & Qt::RightButton || e->button() == Qt::RightButton)
        nBoton |= 2;
    if (e->buttons() & Qt::MiddleButton || e->button() == Qt::MiddleButton)
        nBoton |= 4;
    int nShift = 0;
    if (e->modifiers() & Qt::ShiftModifier)
        nShift |= 1;
    if (e->modifiers() & Qt::ControlModifier)
        nShift |= 2;
    if (e->modifiers() & Qt::AltModifier)
        nShift |= 4;
    // The position is in the view's widget coordinates, rounded to whole pixels.
    int x = qRound(e->position().x()), y = qRound(e->position().y());
    QVariantMap oInfo{{QStringLiteral("titulo"), m_cTitulo}};
    // The callbacks receive non-const references to the same locals, so whatever the first
    // changes, the second sees.
    if (b)
        b(nBoton, nShift, x, y, oInfo);
    if (bA)
        bA(nBoton, nShift, x, y, oInfo);
}

void TRMChartX::mousePressEvent(QMouseEvent* e)
{
    // The callbacks run before the base view handles the press.
    lanza(MouseDown, MouseDownA, e);
    QChartView::mousePressEvent(e);
}

void TRMChartX::mouseReleaseEvent(QMouseEvent* e)
{
    lanza(MouseUp, MouseUpA, e);
    QChartView::mouseReleaseEvent(e);
}

void TRMChartX::mouseMoveEvent(QMouseEvent* e)
{
    lanza(MouseMove, MouseMoveA, e);
    QChartView::mouseMoveEvent(e);
}

void TRMChartX::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The double-click callback is called only when one is set.
    if (DblClick)
        DblClick();
    QChartView::mouseDoubleClickEvent(e);
}
