#pragma once
// A named pipe where a reader expects a file, and the reader's call run
// under a time limit: a reader that blocks in open() fails the test instead
// of hanging the suite, and is let go by opening the pipe's other end.

#include <QString>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Makes the pipe cRuta; false when the system refuses.
inline bool CreaTuberia(const QString& cRuta)
{
    return ::mkfifo(cRuta.toLocal8Bit().constData(), 0600) == 0;
}

// Runs bLlamada and returns true when it came back within nSegundos.
template <class F>
bool VuelveAntes(const QString& cTuberia, F bLlamada, int nSegundos = 20)
{
    auto oFut = std::async(std::launch::async, std::move(bLlamada));
    if (oFut.wait_for(std::chrono::seconds(nSegundos)) == std::future_status::ready) {
        oFut.get();
        return true;
    }
    // Blocked in open(): a writer that closes at once lets it go.
    const int fd = ::open(cTuberia.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    oFut.wait();
    return false;
}
