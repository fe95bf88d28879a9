#pragma once
// A key-value map whose keys compare without regard to case but keep the
// spelling they were first given, as settings maps read from JSON need.

#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TCiHash {
public:
    bool contains(const QString& cKey) const { return m_h.contains(cKey.toLower()); }
    QVariant value(const QString& cKey, const QVariant& uDefault = QVariant()) const;
    // A new key keeps the given spelling; an existing one keeps its first.
    void insert(const QString& cKey, const QVariant& uValue);
    void remove(const QString& cKey) { m_h.remove(cKey.toLower()); }
    QStringList keys() const;
    int size() const { return static_cast<int>(m_h.size()); }
    bool isEmpty() const { return m_h.isEmpty(); }
    void clear() { m_h.clear(); }

    QJsonObject toJson() const;
    static TCiHash fromJson(const QJsonObject& o);

private:
    QMap<QString, QPair<QString, QVariant>> m_h;  // lower-case key -> (spelling, value)
};
