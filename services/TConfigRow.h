#pragma once
// The single row of the company's Config table, open while the company is
// open. Reads come from the row as loaded; a change is written through to
// the file at once and kept only when the write succeeded.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMyDataSource;

class TConfigRow {
public:
    explicit TConfigRow(TMyDataSource& oDs) : m_oDs(oDs) {}
    // Reads the first row; false when the table has none. Throws on a database error.
    bool Load();
    bool HasRow() const { return m_lRow; }
    // Column names compare without regard to case; an unknown one gives an invalid value.
    QVariant value(const QString& cColumn) const;
    QString text(const QString& cColumn) const { return value(cColumn).toString(); }
    // Writes one column; throws SqlError on a database error, on an unknown
    // column or when there is no row.
    void setValue(const QString& cColumn, const QVariant& uValue);
    QStringList fields() const { return m_aColumns; }
    // Takes a value the caller has just written to the file itself (the
    // entry counters do on every entry) without reading the whole row again.
    void setCachedValue(const QString& cColumn, const QVariant& uValue);

private:
    int columnIndex(const QString& cColumn) const;
    TMyDataSource& m_oDs;
    bool m_lRow = false;
    qint64 m_nRowId = 0;
    QStringList m_aColumns;
    // The columns by their folded name: the settings are read on every
    // save, and the row has well over a hundred columns to compare.
    QHash<QString, int> m_hColumns;
    QVariantList m_aValues;
};
