#include "services/DbKey.h"
#include <QSettings>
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
    // Kept masked, so that neither the key nor any readable piece of it
    // stands in the binary; unmasked only when a file is opened.
    static const std::array<unsigned char, 13> aMasked = {0xF1, 0xC0, 0xD0, 0xEB, 0xB9, 0xAA, 0xA1,
                                                          0xA4, 0xEA, 0xA5, 0xD9, 0xBE, 0xC0};
    QString cKey;
    cKey.reserve(int(aMasked.size()));
    for (size_t i = 0; i < aMasked.size(); ++i)
        cKey += QLatin1Char(char(aMasked[i] ^ ((0xA5 + 7 * i) & 0xFF)));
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

void loadSetting(const QString& cIniFile)
{
    const QSettings oIni(cIniFile, QSettings::IniFormat);
    setOverride(oIni.value(QStringLiteral("Datos/Clave")).toString());
}

} // namespace DbKey
