#pragma once
// The keyboard as a user drives a page: keys typed into whatever has the
// focus, then the steps the page defers to the event loop (a key moves a
// cell, then opens its editor) allowed to run. A fixed number of passes of
// the loop, never a time, so a busy machine changes nothing.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace teclado {

inline void Procesa()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Types c into the focused widget, then Enter.
inline void Teclea(const QString& c)
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    if (!c.isEmpty())
        QTest::keyClicks(f, c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Procesa();
}

} // namespace teclado
