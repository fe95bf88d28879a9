#pragma once
// Whether the texts of a window can be read: every visible, enabled widget
// that shows a text (labels, check and radio texts, group titles, buttons,
// edits, tabs, headers and the first rows of the lists) is read back from
// the window's own picture, where it sits on screen, and its text colour is
// compared with the colour around it. What the painting really shows is
// checked (palettes, style sheets and delegates alike), not what a palette
// says it should be.
//
//   const QStringList a = contraste::Ilegibles(oVentana);
//   EXPECT_TRUE(a.isEmpty()) << a.join('\n').toStdString();

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QWidget>
#include <cmath>

namespace contraste {

// Relative luminance of a colour, as the accessibility guidelines take it.
inline double Luminancia(QRgb c)
{
    auto canal = [](int n) {
        const double v = n / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
}

inline double Razon(QRgb a, QRgb b)
{
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text in a picture of it: the commonest colour is the
// background; the pixel that stands out most from it is the text's core
// (anti-aliased edges blend, the strokes do not).
inline double RazonTexto(const QImage& oImg)
{
    if (oImg.isNull() || oImg.width() < 2 || oImg.height() < 2)
        return 21;
    QHash<QRgb, int> hCuenta;
    const QImage i = oImg.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            ++hCuenta[i.pixel(x, y) & 0xFFFFFF];
    QRgb nFondo = 0;
    int nMax = -1;
    for (auto it = hCuenta.cbegin(); it != hCuenta.cend(); ++it)
        if (it.value() > nMax) {
            nMax = it.value();
            nFondo = it.key();
        }
    double nMejor = 1;
    for (auto it = hCuenta.cbegin(); it != hCuenta.cend(); ++it)
        nMejor = std::max(nMejor, Razon(nFondo, it.key()));
    return nMejor;
}

// The rectangles, in w's coordinates, where w draws its texts.
inline QList<QRect> ZonasDeTexto(QWidget* w)
{
    QList<QRect> a;
    auto recorta = [](const QRect& r) { return r.adjusted(2, 1, -2, -1); };
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (!l->text().trimmed().isEmpty() && l->pixmap().isNull())
            a << recorta(l->contentsRect());
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (!g->title().trimmed().isEmpty()) {
            QStyleOptionGroupBox o;
            o.initFrom(g);
            o.text = g->title();
            o.subControls = QStyle::SC_GroupBoxLabel;
            o.lineWidth = 1;
            o.textAlignment = g->alignment();
            if (g->isCheckable())
                o.subControls |= QStyle::SC_GroupBoxCheckBox;
            a << g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        }
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (!b->text().trimmed().isEmpty()) {
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
                QStyleOptionButton o;
                o.initFrom(b);
                o.text = b->text();
                a << b->style()->subElementRect(qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents
                                                                              : QStyle::SE_RadioButtonContents,
                                                &o, b)
                         .intersected(b->rect());
            } else {
                a << b->rect().adjusted(4, 4, -4, -4);
            }
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (!e->text().trimmed().isEmpty() && e->echoMode() == QLineEdit::Normal)
            a << recorta(e->contentsRect());
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
        for (int n = 0; n < t->count(); ++n)
            if (t->isTabEnabled(n) && t->isTabVisible(n) && !t->tabText(n).trimmed().isEmpty())
                a << recorta(t->tabRect(n));
    } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
        for (int n = 0; n < h->count() && n < 12; ++n)
            if (!h->isSectionHidden(n) && h->sectionSize(n) > 8 && h->model()
                && !h->model()->headerData(n, h->orientation()).toString().trimmed().isEmpty()) {
                const int p = h->sectionViewportPosition(n);
                const QRect r = h->orientation() == Qt::Horizontal ? QRect(p, 0, h->sectionSize(n), h->height())
                                                                   : QRect(0, p, h->width(), h->sectionSize(n));
                a << recorta(r).translated(h->viewport()->pos());
            }
    } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
        // A few cells of the first rows, where each has a text; the
        // current row is left out (its highlight is its own pair).
        QAbstractItemModel* m = v->model();
        if (m) {
            for (int r = 0; r < m->rowCount(v->rootIndex()) && r < 6; ++r)
                for (int c = 0; c < m->columnCount(v->rootIndex()) && c < 8; ++c) {
                    const QModelIndex i = m->index(r, c, v->rootIndex());
                    if (v->selectionModel() && v->selectionModel()->isRowSelected(r, v->rootIndex()))
                        continue;
                    if (m->data(i, Qt::DisplayRole).toString().trimmed().isEmpty())
                        continue;
                    QRect z = v->visualRect(i).intersected(v->viewport()->rect());
                    // The item's icon is no text: a black icon on a light
                    // pane would hide white text beside it.
                    if (m->data(i, Qt::DecorationRole).isValid())
                        z.setLeft(z.left() + v->iconSize().width() + 6);
                    if (z.width() > 8 && z.height() > 8)
                        a << recorta(z).translated(v->viewport()->pos());
                }
        }
    }
    return a;
}

// The widgets of oVentana whose text cannot be read (contrast below
// nMinimo), each as its class, its name or text and the contrast found.
inline QStringList Ilegibles(QWidget* oVentana, double nMinimo = 3.0)
{
    QStringList aMal;
    const QImage oFoto = oVentana->grab().toImage();
    const double nEscala = oFoto.devicePixelRatio();
    QList<QWidget*> aTodos = oVentana->findChildren<QWidget*>();
    aTodos.prepend(oVentana);
    for (QWidget* w : aTodos) {
        if (!w->isVisibleTo(oVentana) || !w->isEnabled() || (w != oVentana && w->window() != oVentana))
            continue;
        for (const QRect& z : ZonasDeTexto(w)) {
            if (z.width() < 4 || z.height() < 4)
                continue;
            const QRect r(w->mapTo(oVentana, z.topLeft()) * nEscala, z.size() * nEscala);
            const double n = RazonTexto(oFoto.copy(r.intersected(oFoto.rect())));
            if (n < nMinimo) {
                QString cQue = w->objectName();
                if (auto* l = qobject_cast<QLabel*>(w))
                    cQue += QLatin1Char(' ') + l->text().left(30);
                else if (auto* b = qobject_cast<QAbstractButton*>(w))
                    cQue += QLatin1Char(' ') + b->text();
                else if (auto* g = qobject_cast<QGroupBox*>(w))
                    cQue += QLatin1Char(' ') + g->title();
                aMal << QStringLiteral("%1 '%2': %3").arg(QString::fromLatin1(w->metaObject()->className()), cQue.trimmed())
                            .arg(n, 0, 'f', 2);
                break;
            }
        }
    }
    return aMal;
}

} // namespace contraste
