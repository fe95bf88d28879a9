#pragma once
// Memory dataset: rows held in memory under a fixed structure of named,
// typed fields, the way listings and pages build their own result sets.
// It shares the read interface of the query dataset, so a grid or the
// navigator takes either.
//
// Field types: 'C' text, 'N' number, 'D' date, 'L' logical, 'M' long text.
// Every value stored is converted to its field's type on the way in, so a
// reader always gets the same kind of value from a column:
//   C, M -> QString ("" for NULL)
//   N    -> qlonglong when the field has no decimals, else double (0 for NULL)
//   D    -> QDate (an invalid QDate for NULL or an empty date; "yyyy-MM-dd"
//           text, as the books store dates, is read as a date)
//   L    -> bool (numbers other than 0, "T", ".T.", "S", "Y", "1" are true)
// Widths and decimals are the field's display shape; values are not cut to
// them.
//
// Rows are addressed two ways: "record" numbers count every row held, in the
// current order; "row" numbers (the AbstractDataset interface) count the rows
// that pass the filter. Without a filter they are the same.

#include "platform/sql/Dataset.h"
#include <QDate>
#include <functional>
#include <limits>
#include <vector>

namespace vsql {

class Statement;

struct MemField {
    QString cName;
    char cType = 'C';
    int nLen = 10;
    int nDec = 0;
};

class MemDataset : public AbstractDataset {
public:
    using Filter = std::function<bool(const QVariantList& aRecord)>;
    struct SortKey {
        QString cField;
        bool lDesc = false;
    };

    MemDataset() = default;
    explicit MemDataset(QList<MemField> aFields);

    // ---------------------------------------------------------------- structure
    // Sets the fields and drops every row (and the filter).
    void setStructure(QList<MemField> aFields);
    const QList<MemField>& fields() const { return m_aFields; }
    const MemField& field(int nCol) const { return m_aFields.at(nCol); }
    // Takes the structure and the rows of another dataset. Field types are
    // read from the values: whole numbers N without decimals, other numbers
    // N with 2 decimals, the rest C (dates stay as the text the books keep).
    void loadFrom(const AbstractDataset& oSource);

    // ---------------------------------------------------------------- reading
    int rowCount() const override;
    int columnCount() const override { return static_cast<int>(m_aFields.size()); }
    QString columnName(int nCol) const override;
    QVariant value(int nRow, int nCol) const override;
    using AbstractDataset::value;
    int fieldIndex(const QString& cName) const;   // case-insensitive; -1 when absent

    int recordCount() const { return m_nRecords; }
    // All values of a record, in field order.
    QVariantList record(int nRecord) const;
    QVariant recordValue(int nRecord, int nCol) const;
    // Record number of a visible row.
    int recordOf(int nRow) const;

    // ---------------------------------------------------------------- writing
    // Appends a row (missing values take the field's empty value); returns
    // its row number, or -1 when the filter hides it.
    int appendRow(const QVariantList& aValues = {});
    // The same for a record whose values have already been through convert()
    // for their fields, one per field (fills of many rows use it to convert
    // once); a record of the wrong length is refused with -2.
    int appendConverted(const QVariantList& aRecord);
    // Appends nCount records with every field empty, in one step (a long
    // result whose values come later).
    void appendEmpty(int nCount);
    // Inserts a record before nRecord (at the end when out of range).
    void insertRecord(int nRecord, const QVariantList& aValues = {});
    // Replaces all rows with these (each converted), keeping the structure.
    void setRows(const QList<QVariantList>& aRows);
    void reserve(int nRows);
    // Edits a visible row. The row stays visible until the filter is applied
    // again (refilter), so a grid does not lose the row it is editing.
    bool setValue(int nRow, int nCol, const QVariant& uValue);
    bool setValue(int nRow, const QString& cField, const QVariant& uValue);
    bool setRecordValue(int nRecord, int nCol, const QVariant& uValue);
    bool deleteRow(int nRow);
    void deleteRecord(int nRecord);
    // Drops every row, keeping the structure.
    void clear();

    // ---------------------------------------------------------------- order and filter
    // Stable sort of all records by the keys; unknown fields are ignored.
    // Empty values sort first; text compares without regard to case.
    void sort(const QList<SortKey>& aKeys);
    void setFilter(Filter bFilter);
    void clearFilter();
    bool isFiltered() const { return static_cast<bool>(m_bFilter); }
    // Applies the filter again after edits.
    void refilter();

    // ---------------------------------------------------------------- rows read on demand
    // A long result shown at once (a book of 200,000 invoices) is held with
    // only its keys read; the loader fills each record's other values the
    // first time any of them is asked for or written. It gets the records to
    // fill, already counted as read (so it may read their keys), and writes
    // them with setRecordValue. Asked for one record, the dataset passes it
    // with unread neighbours in a block twice as long at each call: a grid
    // showing a screen reads a screen, and a reader that goes through every
    // row (a sort, a filter, a report) costs a few reads, not one per
    // screen. Every record held when the loader is set is unread; records
    // added afterwards come with their values. The column nKeyCol holds
    // every record's key from the start and is read without loading.
    using Loader = std::function<void(MemDataset& oDs, const QList<int>& aRecords)>;
    void setLoader(Loader bLoader, int nKeyCol = -1);
    bool isRead(int nRecord) const;
    // Reads every record not read yet.
    void readAll();

    // The value as stored for a field of this type.
    static QVariant convert(const MemField& oField, const QVariant& uValue);
    // The same for a column of a statement's current row, read straight
    // from the database's own value (no intermediate text for dates and
    // numbers, one shared text for one-character codes).
    static QVariant convertColumn(const MemField& oField, const Statement& oStmt, int nCol);

private:
    // Values are kept by column, each in its own type: a long ledger holds
    // a few numbers and one text per line instead of a variant per value.
    struct Column {
        std::vector<qint64> aWhole;   // N without decimals; D as Julian day (kNoDate when empty)
        std::vector<double> aReal;    // N with decimals
        std::vector<char> aFlag;      // L
        QList<QString> aText;         // C, M
    };
    static constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();
    static constexpr int kFirstBlock = 128;

    // The loader for the unread record nRecord, with its block.
    void readBlock(int nRecord) const;
    void load(const QList<int>& aRecords) const;
    void dropLoader() const;

    void rebuildIndex();
    QVariantList makeRecord(const QVariantList& aValues) const;
    // aRecord holds converted values, one per field.
    void pushRecord(const QVariantList& aRecord);
    void insertAt(int nRecord, const QVariantList& aRecord);
    void eraseAt(int nRecord);
    void store(int nRecord, int nCol, const QVariant& uConverted);
    int compareCells(int nCol, int a, int b) const;

    QList<MemField> m_aFields;
    QHash<QString, int> m_hIndex;     // upper-case name -> column
    std::vector<Column> m_aCols;
    int m_nRecords = 0;
    Filter m_bFilter;
    QList<int> m_aVisible;            // record numbers passing the filter, in order
    // Rows read on demand: a flag per record while some are unread.
    mutable Loader m_bLoader;
    mutable std::vector<char> m_aRead;
    mutable int m_nUnread = 0;
    mutable int m_nBlock = kFirstBlock;
    mutable int m_nKeyCol = -1;
};

} // namespace vsql
