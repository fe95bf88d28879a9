#pragma once
// Drives the modal windows a test opens: every few milliseconds the
// active modal window is handed to the first pending step, which acts on it
// (keys, clicks) and is then dropped. A modal window nobody expected is
// closed and counted, so a test never hangs on one.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

class TModalHelper {
public:
    using TPaso = std::function<void(QWidget* oModal)>;

    TModalHelper()
    {
        m_oTimer.setInterval(20);
        QObject::connect(&m_oTimer, &QTimer::timeout, [this] { tick(); });
        m_oTimer.start();
    }
    void Paso(TPaso bPaso) { m_aPasos << std::move(bPaso); }
    int nInesperados() const { return m_nInesperados; }
    int nPasosHechos() const { return m_nHechos; }
    int nPendientes() const { return static_cast<int>(m_aPasos.size()); }

private:
    void tick()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == m_oUltimo)
            return;
        // A window whose step is still running is active again once a window
        // the step opened has closed: the step goes on with it.
        m_aEnCurso.removeAll(nullptr);
        if (m_aEnCurso.contains(w))
            return;
        auto* d = qobject_cast<QDialog*>(w);
        if (m_aPasos.isEmpty()) {
            ++m_nInesperados;
            if (d)
                d->done(2);
            return;
        }
        m_oUltimo = w;
        if (d)  // the same window may open again later: it is new then
            QObject::connect(d, &QDialog::finished, d, [this, d] {
                if (m_oUltimo == d)
                    m_oUltimo = nullptr;
            }, Qt::SingleShotConnection);
        TPaso b = m_aPasos.takeFirst();
        ++m_nHechos;
        // Run outside this timer's slot: a step that opens another modal
        // window needs the timer to keep ticking inside that window's loop.
        QPointer<QWidget> p(w);
        QTimer::singleShot(0, w, [this, b, p] {
            if (!p)
                return;
            m_aEnCurso << p;
            b(p);
            m_aEnCurso.removeAll(p);
        });
    }
    QTimer m_oTimer;
    QList<TPaso> m_aPasos;
    QPointer<QWidget> m_oUltimo;
    QList<QPointer<QWidget>> m_aEnCurso;  // windows whose step is running
    int m_nInesperados = 0;
    int m_nHechos = 0;
};
