#pragma once
// Drives the modal windows a test opens. A modal window is taken when it is
// shown (its show event, seen through an application event filter): it is
// handed to the first pending step, which acts on it (keys, clicks) from the
// window's own event loop and is then dropped. A modal window nobody
// expected is closed and counted (its title kept), so a test never hangs on
// one. Nothing here waits on a clock: a window is seen exactly once each
// time it is shown, however slow the machine.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class TModalHelper : public QObject {
public:
    using TPaso = std::function<void(QWidget* oModal)>;

    TModalHelper() { qApp->installEventFilter(this); }
    ~TModalHelper() override { qApp->removeEventFilter(this); }
    void Paso(TPaso bPaso) { m_aPasos << std::move(bPaso); }
    int nInesperados() const { return static_cast<int>(m_aInesperados.size()); }
    // Titles (or class names) of the unexpected windows, for the failure text.
    QStringList aInesperados() const { return m_aInesperados; }
    int nPasosHechos() const { return m_nHechos; }
    int nPendientes() const { return static_cast<int>(m_aPasos.size()); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !e->spontaneous() && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->isModal())
                recibe(w);
        }
        return false;
    }

private:
    void recibe(QWidget* w)
    {
        QPointer<QWidget> p(w);
        if (m_aPasos.isEmpty()) {
            m_aInesperados << (w->windowTitle().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                          : w->windowTitle());
            // Closed from its own event loop, once it is running.
            QTimer::singleShot(0, w, [p] {
                if (!p)
                    return;
                if (auto* d = qobject_cast<QDialog*>(p.data()))
                    d->done(2);
                else
                    p->close();
            });
            return;
        }
        TPaso b = m_aPasos.takeFirst();
        ++m_nHechos;
        // Run from the window's event loop (exec has started by then), so a
        // step that opens another modal window is driven the same way.
        QTimer::singleShot(0, w, [b, p] {
            if (p)
                b(p);
        });
    }
    QList<TPaso> m_aPasos;
    QStringList m_aInesperados;
    int m_nHechos = 0;
};
