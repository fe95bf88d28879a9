#pragma once
// The chart control of the program: a Qt Charts view that the charts page
// draws on (lines or bars of monthly figures, pies of shares) and prints.
// It raises the mouse events of the control it stands for; Reset empties it.

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QPainter;

class TRMChartX : public QChartView {
    Q_OBJECT
public:
    explicit TRMChartX(QWidget* oParent = nullptr);
    ~TRMChartX() override;

    // Button (1 left, 2 right, 4 middle), shift state (1 shift, 2 control,
    // 4 alt), position, and what lies under the pointer ("serie", "punto").
    using TEventoRaton = std::function<void(int& nButton, int& nShift, int& x, int& y, QVariantMap& oInfo)>;
    TEventoRaton MouseDown, MouseUp, MouseMove;
    TEventoRaton MouseDownA, MouseUpA, MouseMoveA;
    std::function<void()> DblClick;

    // Empties the chart: no series, axes, title or legend entries.
    void Reset();

    struct TSerie {
        QString cNombre;
        QList<double> aValores;
        QColor oColor;
    };
    // Lines or bars over the month labels; returns 0 when drawn.
    int DibujaMensual(const QString& cTitulo, const QString& cPie, const QStringList& aEtiquetas, const QList<TSerie>& aSeries,
                      const QString& cEje, bool lBarras, bool l3D, bool lValores);
    struct TPorcion {
        QString cEtiqueta;
        double nImporte = 0;
    };
    // A pie of the slices; returns 0 when drawn.
    int DibujaTarta(const QString& cTitulo, const QString& cPie, const QList<TPorcion>& aPorciones, bool l3D, bool lValores);

    bool lDibujado() const { return m_lDibujado; }
    QString cTitulo() const { return m_cTitulo; }
    // Draws the chart into rDestino of a painter (a printer page).
    void DibujaEn(QPainter& oPainter, const QRectF& rDestino);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void lanza(const TEventoRaton& b, const TEventoRaton& bA, QMouseEvent* e);
    bool m_lDibujado = false;
    QString m_cTitulo;
    QString m_cPie;
};
