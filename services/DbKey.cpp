#include "services/DbKey.h"
#include <array>

namespace {
QString& overrideKey()
{
    static QString cKey;
    return cKey;
}
} // namespace

namespace DbKey {

QString defaultValue()
{
    // Assembled at run time from single characters so that the whole text
    // never stands as one literal in the binary.
    static const std::array<char, 13> aPieces = {'T', 'b', '7', 'l', 'Q', '2', 'n', 'L', 'x', '9', 'c', 'A', 'r'};
    static const std::array<int, 13> aOrder = {0, 3, 10, 4, 8, 1, 6, 12, 2, 11, 5, 7, 9};
    QString cKey;
    cKey.reserve(13);
    for (int n : aOrder)
        cKey += QLatin1Char(aPieces[n]);
    return cKey;
}

QString value()
{
    return overrideKey().isEmpty() ? defaultValue() : overrideKey();
}

void setOverride(const QString& cKey)
{
    overrideKey() = cKey;
}

} // namespace DbKey
