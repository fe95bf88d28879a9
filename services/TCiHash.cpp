#include "services/TCiHash.h"
#include <QJsonValue>

QVariant TCiHash::value(const QString& cKey, const QVariant& uDefault) const
{
    const auto it = m_h.constFind(cKey.toLower());
    return it == m_h.constEnd() ? uDefault : it->second;
}

void TCiHash::insert(const QString& cKey, const QVariant& uValue)
{
    auto it = m_h.find(cKey.toLower());
    if (it == m_h.end())
        m_h.insert(cKey.toLower(), qMakePair(cKey, uValue));
    else
        it->second = uValue;
}

QStringList TCiHash::keys() const
{
    QStringList a;
    for (const auto& p : m_h)
        a << p.first;
    return a;
}

QJsonObject TCiHash::toJson() const
{
    QJsonObject o;
    for (const auto& p : m_h)
        o.insert(p.first, QJsonValue::fromVariant(p.second));
    return o;
}

TCiHash TCiHash::fromJson(const QJsonObject& o)
{
    TCiHash h;
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        h.insert(it.key(), it.value().toVariant());
    return h;
}
