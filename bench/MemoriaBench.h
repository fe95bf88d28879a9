// Memory of the benchmark process as the kernel counts it.
#pragma once
#include <QByteArray>
#include <QFile>

namespace {

// A line of /proc/self/status in kB ("VmRSS:" now, "VmHWM:" the peak).
inline long procStatus(const char* cKey)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray aKey(cKey);
    for (const QByteArray& aLine : f.readAll().split('\n'))
        if (aLine.startsWith(aKey))
            return aLine.mid(aKey.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The peak starts again from the resident size now, to measure one call.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace
