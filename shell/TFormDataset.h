#pragma once
// The dataset a page shows and a record dialog edits: rows to read, a
// current row, and a one-row buffer for adding or editing that is written
// back (Update) or dropped (Cancel). TTableDataset is the one over a table
// of a company or master file.

#include "platform/sql/Dataset.h"
#include <QHash>
#include <QString>
#include <QVariant>

class TMyDataSource;

class TFormDataset : public vsql::AbstractDataset {
public:
    enum State { Browse, Editing, Appending };

    // The connection it reads and writes through; nullptr for datasets
    // that live in memory.
    virtual TMyDataSource* DataSource() const { return nullptr; }
    virtual void SetDataSource(TMyDataSource*) {}
    virtual bool IsMemory() const { return false; }
    virtual bool IsOpen() const = 0;
    // Reads the rows; throws vsql::SqlError on a database error.
    virtual void Open() = 0;
    // Reads them again, keeping the current row where it can.
    virtual void Refresh() = 0;

    // The current row (0-based, -1 when there are no rows).
    int nRecNo() const { return m_nRecNo; }
    void GoTo(int nRow);
    State nState() const { return m_nState; }

    // The buffer while adding or editing, else the current row.
    QVariant FieldGet(const QString& cField) const;
    void FieldPut(const QString& cField, const QVariant& uValue);
    // Starts a new row / edits the current one (false when there is none).
    void Append();
    bool Edit();
    void Cancel();
    // Writes the buffer; throws vsql::SqlError when the database refuses it
    // (the buffer stays pending for the caller to cancel).
    virtual void Update() = 0;
    // The text of the last failed write.
    QString LastError() const { return m_cLastError; }

protected:
    void setLastError(const QString& c) { m_cLastError = c; }
    int m_nRecNo = -1;
    State m_nState = Browse;
    QHash<QString, QVariant> m_hBuffer;  // upper-case field -> value changed
    QString m_cLastError;
};

// Rows of one table (optionally filtered and ordered), written back by the
// table's row id. Table and column names are checked against the file's
// schema; every value is bound.
class TTableDataset : public TFormDataset {
public:
    explicit TTableDataset(const QString& cTabla, const QString& cOrden = QString(), TMyDataSource* oDs = nullptr);

    TMyDataSource* DataSource() const override { return m_oDs; }
    void SetDataSource(TMyDataSource* oDs) override { m_oDs = oDs; }
    bool IsOpen() const override { return m_lOpen; }
    void Open() override;
    void Refresh() override;
    void Update() override;
    QString cTabla() const { return m_cTabla; }

    int rowCount() const override { return static_cast<int>(m_aRows.size()); }
    int columnCount() const override { return static_cast<int>(m_aCols.size()); }
    QString columnName(int nCol) const override { return m_aCols.value(nCol); }
    QVariant value(int nRow, int nCol) const override;
    using vsql::AbstractDataset::value;

private:
    void read(qint64 nKeepRowId);
    TMyDataSource* m_oDs = nullptr;
    QString m_cTabla;
    QString m_cOrden;
    bool m_lOpen = false;
    QStringList m_aCols;
    QList<qint64> m_aRowIds;
    QList<QVariantList> m_aRows;
};
