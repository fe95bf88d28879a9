/*
 * Holds a table in memory by column, with one typed vector per field, and converts every value to
 * its field's type on the way in: 'N' numbers with or without decimals, 'D' dates, 'L' flags, and
 * text for any other type. Rows come from a query statement, from another dataset or from lists of
 * values. Reads and writes by row go through recordOf, which maps a visible row to a stored record
 * while a filter keeps an index of the passing records. A loader can be set once the keys are
 * stored; records are then flagged unread, and their other columns are filled in growing blocks
 * the first time they are read or written. Sorting and filtering read every record first.
 */
#include "platform/sql/MemDataset.h"
#include "platform/sql/SqlDatabase.h"
#include <algorithm>
#include <cmath>

namespace vsql {

namespace {

// Numeric QMetaType ids, both integer and floating; Bool is not among them and the callers handle
// it separately.
bool isNumberType(int nType)
{
    switch (nType) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Integer kinds only, so that loadFrom can tell a column of whole numbers from one with decimals.
bool isWholeType(int nType)
{
    return isNumberType(nType) && nType != QMetaType::Double && nType != QMetaType::Float;
}

// Half away from zero, as every amount of the books is rounded.
qlonglong roundWhole(double n)
{
    // 2.5 gives floor(3.0) = 3, and -2.5 gives -floor(3.0) = -3, where floor(n + 0.5) alone would
    // give -2.
    return static_cast<qlonglong>(n < 0 ? -std::floor(-n + 0.5) : std::floor(n + 0.5));
}

// Reads a date from a date, a date-time, or text in 'yyyy-MM-dd' (anything after the tenth
// character is ignored) or 'yyyyMMdd'; anything else gives an invalid QDate.
QDate toDate(const QVariant& u)
{
    if (u.typeId() == QMetaType::QDate)
        return u.toDate();
    if (u.typeId() == QMetaType::QDateTime)
        return u.toDateTime().date();
    if (u.typeId() == QMetaType::QString) {
        // The books' "yyyy-MM-dd", read without a format parser: a ledger of
        // a hundred thousand lines reads three dates a line.
        const QString& c = *static_cast<const QString*>(u.constData());
        if (c.size() >= 10 && c.at(4) == QLatin1Char('-') && c.at(7) == QLatin1Char('-')) {
            int a[8];
            const int aPos[8] = {0, 1, 2, 3, 5, 6, 8, 9};
            bool lDigits = true;
            for (int i = 0; i < 8 && lDigits; ++i) {
                const QChar ch = c.at(aPos[i]);
                lDigits = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
                a[i] = ch.unicode() - '0';
            }
            // Digits that form no calendar date, such as month 13, fall through to the slower
            // parse below, which rejects them as well.
            if (lDigits) {
                const QDate d(a[0] * 1000 + a[1] * 100 + a[2] * 10 + a[3], a[4] * 10 + a[5], a[6] * 10 + a[7]);
                if (d.isValid())
                    return d;
            }
        }
    }
    // The general path also takes text with surrounding spaces, and non-text values through their
    // string form.
    const QString c = u.toString().trimmed();
    if (c.size() >= 10) {
        const QDate d = QDate::fromString(c.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d;
    }
    if (c.size() == 8) {   // "yyyyMMdd", as dates travel in some files
        const QDate d = QDate::fromString(c, QStringLiteral("yyyyMMdd"));
        if (d.isValid())
            return d;
    }
    return QDate();
}

// Null is false and numbers are true when non-zero. Text is true for T, .T., S, Y, 1 or TRUE in
// any case once trimmed, and false for anything else.
bool toLogical(const QVariant& u)
{
    if (u.isNull())
        return false;
    if (u.typeId() == QMetaType::Bool)
        return u.toBool();
    if (isNumberType(u.typeId()))
        return u.toDouble() != 0;
    const QString c = u.toString().trimmed().toUpper();
    return c == QLatin1String("T") || c == QLatin1String(".T.") || c == QLatin1String("S")
           || c == QLatin1String("Y") || c == QLatin1String("1") || c == QLatin1String("TRUE");
}

// "yyyy-MM-dd" (and anything after it) as the books store dates; an
// invalid QDate when the text is not one.
QDate dateFromUtf8(const char* p, int nLen)
{
    // The same layout check as toDate, done on the raw UTF-8 bytes, so no QString is built for a
    // date read from a statement.
    if (nLen < 10 || p[4] != '-' || p[7] != '-')
        return QDate();
    int a[8];
    const int aPos[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i) {
        const char ch = p[aPos[i]];
        if (ch < '0' || ch > '9')
            return QDate();
        a[i] = ch - '0';
    }
    // Digits that name no real day give an invalid QDate, which convertColumn treats as a miss.
    return QDate(a[0] * 1000 + a[1] * 100 + a[2] * 10 + a[3], a[4] * 10 + a[5], a[6] * 10 + a[7]);
}

// One shared text per ASCII character: journal codes and sides repeat on
// every line and need no allocation of their own.
const QString& asciiText(char ch)
{
    // The 128 texts are built on first use and kept for the program's run; callers pass only
    // characters below 128, and the mask keeps any other index in range.
    static const QList<QString> aTexts = [] {
        QList<QString> a;
        for (int i = 0; i < 128; ++i)
            a << QString(QChar::fromLatin1(static_cast<char>(i)));
        return a;
    }();
    return aTexts.at(ch & 0x7F);
}

} // namespace

// Reads one column of the statement's current row straight into the field's type, skipping the
// QVariant round trip for the common cases; any other pairing of column kind and field type goes
// through convert. For example, the integer 5 becomes the double 5.0 in an 'N' field with two
// decimals, and true in an 'L' field.
QVariant MemDataset::convertColumn(const MemField& oField, const Statement& oStmt, int nCol)
{
    switch (oStmt.columnKind(nCol)) {
    case Statement::KindInteger: {
        const qint64 n = oStmt.columnInt64(nCol);
        if (oField.cType == 'N')
            return oField.nDec > 0 ? QVariant(static_cast<double>(n)) : QVariant(qlonglong(n));
        if (oField.cType == 'L')
            return QVariant(n != 0);
        return convert(oField, QVariant(qlonglong(n)));
    }
    case Statement::KindFloat: {
        const double n = oStmt.columnDouble(nCol);
        if (oField.cType == 'N')
            return oField.nDec > 0 ? QVariant(n) : QVariant(roundWhole(n));
        if (oField.cType == 'L')
            return QVariant(n != 0);
        return convert(oField, QVariant(n));
    }
    case Statement::KindText: {
        int nLen = 0;
        const char* p = oStmt.columnUtf8(nCol, &nLen);
        // Text that is not 'yyyy-MM-dd' falls through to convert, whose toDate also accepts
        // 'yyyyMMdd'.
        if (oField.cType == 'D') {
            const QDate d = dateFromUtf8(p, nLen);
            if (d.isValid())
                return QVariant(d);
        } else if (oField.cType == 'C' || oField.cType == 'M') {
            // A one-character ASCII value shares the prebuilt text instead of allocating its own.
            if (nLen == 1 && static_cast<unsigned char>(p[0]) < 128)
                return QVariant(asciiText(p[0]));
            return QVariant(QString::fromUtf8(p, nLen));
        }
        return convert(oField, QVariant(QString::fromUtf8(p, nLen)));
    }
    case Statement::KindNull:
        return convert(oField, QVariant());
    default:
        return convert(oField, oStmt.value(nCol));
    }
}

MemDataset::MemDataset(QList<MemField> aFields)
{
    setStructure(std::move(aFields));
}

// Replaces the fields and empties the dataset. Types are upper-cased so that 'n' and 'N' behave
// alike, the name index is keyed in upper case, the columns are emptied, and the filter and loader
// are dropped.
void MemDataset::setStructure(QList<MemField> aFields)
{
    m_aFields = std::move(aFields);
    m_hIndex.clear();
    for (int i = 0; i < m_aFields.size(); ++i) {
        m_aFields[i].cType = static_cast<char>(QChar::fromLatin1(m_aFields[i].cType).toUpper().toLatin1());
        const QString cKey = m_aFields[i].cName.toUpper();
        // With two fields of the same name in any case, lookups by name find the first.
        if (!m_hIndex.contains(cKey))
            m_hIndex.insert(cKey, i);
    }
    m_aCols.assign(m_aFields.size(), Column());
    m_nRecords = 0;
    m_bFilter = nullptr;
    m_aVisible.clear();
    dropLoader();
}

// Rebuilds this dataset as a copy of another one, choosing each field's type from the values found
// in its column.
void MemDataset::loadFrom(const AbstractDataset& oSource)
{
    const int nCols = oSource.columnCount(), nRows = oSource.rowCount();
    QList<MemField> aFields;
    for (int c = 0; c < nCols; ++c) {
        bool lWhole = false, lReal = false, lOther = false;
        int nLen = 1;
        for (int r = 0; r < nRows; ++r) {
            const QVariant u = oSource.value(r, c);
            // Nulls say nothing about the type, so a column holding only nulls ends as text of
            // length 1.
            if (u.isNull())
                continue;
            // Bool counts as whole, so a column of flags becomes a whole-number field holding 0
            // and 1.
            if (isWholeType(u.typeId()) || u.typeId() == QMetaType::Bool)
                lWhole = true;
            else if (isNumberType(u.typeId()))
                lReal = true;
            else {
                lOther = true;
                // Only non-numeric values count towards the text length.
                nLen = std::max<int>(nLen, static_cast<int>(u.toString().size()));
            }
        }
        MemField f;
        f.cName = oSource.columnName(c);
        // One value with decimals makes the whole column decimal (13, 2), and one non-numeric
        // value makes it text. For example, 1, 2.5 and null give 'N' 13.2, while 1 and 'x' give
        // 'C' of length 1.
        if (!lOther && lReal) {
            f.cType = 'N'; f.nLen = 13; f.nDec = 2;
        } else if (!lOther && lWhole) {
            f.cType = 'N'; f.nLen = 10; f.nDec = 0;
        } else {
            f.cType = 'C'; f.nLen = nLen;
        }
        aFields << f;
    }
    setStructure(aFields);
    // Storage is reserved once for all the rows before they are pushed one by one.
    reserve(nRows);
    QVariantList aRow;
    for (int r = 0; r < nRows; ++r) {
        aRow.clear();
        for (int c = 0; c < nCols; ++c)
            aRow << oSource.value(r, c);
        pushRecord(makeRecord(aRow));
    }
}

// Turns any value into the form stored for the field. For 'N', null becomes 0, whole numbers pass
// through, and text is parsed after trimming, with unparsable text giving 0; without decimals the
// result is rounded, so '2.5' becomes 3. Anything other than 'N', 'D' or 'L' becomes text, with
// dates written as 'yyyy-MM-dd' and null or invalid dates as an empty string.
QVariant MemDataset::convert(const MemField& oField, const QVariant& uValue)
{
    switch (oField.cType) {
    case 'N': {
        // Values already of the field's kind pass as they are.
        if (uValue.typeId() == (oField.nDec > 0 ? QMetaType::Double : QMetaType::LongLong))
            return uValue;
        if (uValue.isNull())
            return oField.nDec > 0 ? QVariant(0.0) : QVariant(qlonglong(0));
        double n = 0;
        if (uValue.typeId() == QMetaType::Bool)
            n = uValue.toBool() ? 1 : 0;
        else if (isWholeType(uValue.typeId()))
            return oField.nDec > 0 ? QVariant(static_cast<double>(uValue.toLongLong())) : QVariant(uValue.toLongLong());
        else if (isNumberType(uValue.typeId()))
            n = uValue.toDouble();
        else
            n = uValue.toString().trimmed().toDouble();
        return oField.nDec > 0 ? QVariant(n) : QVariant(roundWhole(n));
    }
    case 'D':
        return QVariant(toDate(uValue));
    case 'L':
        return QVariant(toLogical(uValue));
    default:
        if (uValue.typeId() == QMetaType::QString)
            return uValue;
        if (uValue.typeId() == QMetaType::QDate) {
            const QDate d = uValue.toDate();
            return QVariant(d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString());
        }
        return QVariant(uValue.isNull() ? QString() : uValue.toString());
    }
}

// Builds a full record from a list of values. Missing trailing values come through QList::value as
// null and are converted like any other null; extra values are ignored.
QVariantList MemDataset::makeRecord(const QVariantList& aValues) const
{
    QVariantList aRec;
    aRec.reserve(m_aFields.size());
    for (int i = 0; i < m_aFields.size(); ++i)
        aRec << convert(m_aFields.at(i), aValues.value(i));
    return aRec;
}

// ---------------------------------------------------------------- storage by column

void MemDataset::reserve(int nRows)
{
    // Reserves only the vector that the field's type stores into; the other vectors in each Column
    // stay empty.
    for (int c = 0; c < m_aFields.size(); ++c) {
        Column& k = m_aCols[c];
        switch (m_aFields.at(c).cType) {
        case 'N': if (m_aFields.at(c).nDec > 0) k.aReal.reserve(nRows); else k.aWhole.reserve(nRows); break;
        case 'D': k.aWhole.reserve(nRows); break;
        case 'L': k.aFlag.reserve(nRows); break;
        default: k.aText.reserve(nRows); break;
        }
    }
}

void MemDataset::pushRecord(const QVariantList& aRecord)
{
    insertAt(m_nRecords, aRecord);
}

void MemDataset::insertAt(int nRecord, const QVariantList& aRecord)
{
    // Each value goes into the vector its field type uses; the record must hold one already
    // converted value per field.
    for (int c = 0; c < m_aFields.size(); ++c) {
        Column& k = m_aCols[c];
        const MemField& f = m_aFields.at(c);
        const QVariant& u = aRecord.at(c);
        switch (f.cType) {
        case 'N':
            if (f.nDec > 0)
                k.aReal.insert(k.aReal.begin() + nRecord, u.toDouble());
            else
                k.aWhole.insert(k.aWhole.begin() + nRecord, u.toLongLong());
            break;
        case 'D': {
            const QDate d = u.toDate();
            // Dates are kept as Julian day numbers, with kNoDate for an invalid or empty date.
            k.aWhole.insert(k.aWhole.begin() + nRecord, d.isValid() ? d.toJulianDay() : kNoDate);
            break;
        }
        case 'L':
            k.aFlag.insert(k.aFlag.begin() + nRecord, u.toBool() ? 1 : 0);
            break;
        default:
            k.aText.insert(nRecord, u.toString());
            break;
        }
    }
    ++m_nRecords;
    // While a loader is set, a record added here is already complete, so it is flagged read.
    if (!m_aRead.empty())
        m_aRead.insert(m_aRead.begin() + nRecord, 1);
}

void MemDataset::eraseAt(int nRecord)
{
    // Removes the record from every column, so all columns keep the same length.
    for (int c = 0; c < m_aFields.size(); ++c) {
        Column& k = m_aCols[c];
        const MemField& f = m_aFields.at(c);
        switch (f.cType) {
        case 'N':
            if (f.nDec > 0)
                k.aReal.erase(k.aReal.begin() + nRecord);
            else
                k.aWhole.erase(k.aWhole.begin() + nRecord);
            break;
        case 'D': k.aWhole.erase(k.aWhole.begin() + nRecord); break;
        case 'L': k.aFlag.erase(k.aFlag.begin() + nRecord); break;
        default: k.aText.removeAt(nRecord); break;
        }
    }
    --m_nRecords;
    if (!m_aRead.empty()) {
        // Erasing an unread record leaves one fewer to load; erasing the last unread one drops the
        // loader, as if everything had been read.
        const bool lUnread = !m_aRead[nRecord];
        m_aRead.erase(m_aRead.begin() + nRecord);
        if (lUnread && --m_nUnread == 0)
            dropLoader();
    }
}

// Overwrites one cell in place. The value must already be converted for the field, and the record
// and column must be in range, as setRecordValue checks.
void MemDataset::store(int nRecord, int nCol, const QVariant& uConverted)
{
    Column& k = m_aCols[nCol];
    const MemField& f = m_aFields.at(nCol);
    switch (f.cType) {
    case 'N':
        if (f.nDec > 0)
            k.aReal[nRecord] = uConverted.toDouble();
        else
            k.aWhole[nRecord] = uConverted.toLongLong();
        break;
    case 'D': {
        const QDate d = uConverted.toDate();
        k.aWhole[nRecord] = d.isValid() ? d.toJulianDay() : kNoDate;
        break;
    }
    case 'L': k.aFlag[nRecord] = uConverted.toBool() ? 1 : 0; break;
    default: k.aText[nRecord] = uConverted.toString(); break;
    }
}

QVariant MemDataset::recordValue(int nRecord, int nCol) const
{
    // An out-of-range record or column gives a null value; the -1 that recordOf returns for an
    // unknown row lands here.
    if (nRecord < 0 || nRecord >= m_nRecords || nCol < 0 || nCol >= m_aFields.size())
        return {};
    // Reading an unread record loads its block first. The key column is exempt because it was
    // stored before the loader was set, and the loader reads it.
    if (!m_aRead.empty() && !m_aRead[nRecord] && nCol != m_nKeyCol)
        readBlock(nRecord);
    const Column& k = m_aCols[nCol];
    const MemField& f = m_aFields.at(nCol);
    switch (f.cType) {
    case 'N':
        return f.nDec > 0 ? QVariant(k.aReal[nRecord]) : QVariant(qlonglong(k.aWhole[nRecord]));
    case 'D': {
        const qint64 n = k.aWhole[nRecord];
        return QVariant(n == kNoDate ? QDate() : QDate::fromJulianDay(n));
    }
    case 'L':
        return QVariant(k.aFlag[nRecord] != 0);
    default:
        return QVariant(k.aText.at(nRecord));
    }
}

// Reads every column, so the first non-key column loads an unread record.
QVariantList MemDataset::record(int nRecord) const
{
    QVariantList a;
    a.reserve(m_aFields.size());
    for (int c = 0; c < m_aFields.size(); ++c)
        a << recordValue(nRecord, c);
    return a;
}

// ---------------------------------------------------------------- reading

int MemDataset::rowCount() const
{
    // Under a filter the rows are the indexed records; otherwise a row and its record share the
    // same number.
    return m_bFilter ? static_cast<int>(m_aVisible.size()) : recordCount();
}

QString MemDataset::columnName(int nCol) const
{
    return (nCol >= 0 && nCol < m_aFields.size()) ? m_aFields.at(nCol).cName : QString();
}

int MemDataset::fieldIndex(const QString& cName) const
{
    // Names match regardless of case through the upper-case index; the result is -1 when the name
    // is absent.
    return m_hIndex.value(cName.toUpper(), -1);
}

int MemDataset::recordOf(int nRow) const
{
    // Maps a row to its record, or -1 when the row is out of range; with visible records {3, 8},
    // row 1 is record 8.
    if (nRow < 0 || nRow >= rowCount())
        return -1;
    return m_bFilter ? m_aVisible.at(nRow) : nRow;
}

QVariant MemDataset::value(int nRow, int nCol) const
{
    return recordValue(recordOf(nRow), nCol);
}

// ---------------------------------------------------------------- writing

int MemDataset::appendRow(const QVariantList& aValues)
{
    return appendConverted(makeRecord(aValues));
}

// Returns the new row number. It returns -1 when the record is stored but fails the filter and so
// is not shown, and -2 when the record does not hold one value per field, in which case nothing is
// stored.
int MemDataset::appendConverted(const QVariantList& aRecord)
{
    if (aRecord.size() != m_aFields.size())
        return -2;
    pushRecord(aRecord);
    const int nRec = recordCount() - 1;
    if (!m_bFilter)
        return nRec;
    // The filter sees the converted record.
    if (!m_bFilter(aRecord))
        return -1;
    m_aVisible << nRec;
    return static_cast<int>(m_aVisible.size()) - 1;
}

void MemDataset::appendEmpty(int nCount)
{
    if (nCount <= 0)
        return;
    // Grows every column by nCount default cells (0, 0.0, no date, false or empty text) without
    // converting anything; the new records are flagged read.
    const int nTotal = m_nRecords + nCount;
    for (int c = 0; c < m_aFields.size(); ++c) {
        Column& k = m_aCols[c];
        switch (m_aFields.at(c).cType) {
        case 'N': if (m_aFields.at(c).nDec > 0) k.aReal.resize(nTotal, 0.0); else k.aWhole.resize(nTotal, 0); break;
        case 'D': k.aWhole.resize(nTotal, kNoDate); break;
        case 'L': k.aFlag.resize(nTotal, 0); break;
        default: k.aText.resize(nTotal); break;
        }
    }
    m_nRecords = nTotal;
    if (!m_aRead.empty())
        m_aRead.resize(nTotal, 1);
    // Rebuilding applies the filter to every record again, so the empty rows show only if they
    // pass it.
    if (m_bFilter)
        rebuildIndex();
}

void MemDataset::insertRecord(int nRecord, const QVariantList& aValues)
{
    // Any position outside 0..recordCount() appends.
    if (nRecord < 0 || nRecord > recordCount())
        nRecord = recordCount();
    insertAt(nRecord, makeRecord(aValues));
    // Records after the insertion point shift by one, so the index is rebuilt.
    if (m_bFilter)
        rebuildIndex();
}

void MemDataset::setRows(const QList<QVariantList>& aRows)
{
    // Keeps the fields and the filter; clear also drops any loader.
    clear();
    reserve(static_cast<int>(aRows.size()));
    for (const QVariantList& aRow : aRows)
        pushRecord(makeRecord(aRow));
    if (m_bFilter)
        rebuildIndex();
}

bool MemDataset::setValue(int nRow, int nCol, const QVariant& uValue)
{
    return setRecordValue(recordOf(nRow), nCol, uValue);
}

bool MemDataset::setValue(int nRow, const QString& cField, const QVariant& uValue)
{
    // An unknown field name gives -1, which setRecordValue refuses.
    return setValue(nRow, fieldIndex(cField), uValue);
}

bool MemDataset::setRecordValue(int nRecord, int nCol, const QVariant& uValue)
{
    if (nRecord < 0 || nRecord >= recordCount() || nCol < 0 || nCol >= m_aFields.size())
        return false;
    // A value written lands on the record as read, never under it.
    if (!m_aRead.empty() && !m_aRead[nRecord])
        readBlock(nRecord);
    // The value is converted by the same rules as on the way in, so writing the text '3' to a
    // whole-number field stores 3.
    store(nRecord, nCol, convert(m_aFields.at(nCol), uValue));
    return true;
}

bool MemDataset::deleteRow(int nRow)
{
    const int nRec = recordOf(nRow);
    if (nRec < 0)
        return false;
    deleteRecord(nRec);
    return true;
}

void MemDataset::deleteRecord(int nRecord)
{
    if (nRecord < 0 || nRecord >= recordCount())
        return;
    eraseAt(nRecord);
    if (m_bFilter) {
        // Keep the rows that were visible visible (an edited row may no
        // longer pass the filter, but it was shown and stays so).
        QList<int> aKeep;
        aKeep.reserve(m_aVisible.size());
        // Numbers above the deleted record move down by one: visible {2, 5, 7} become {2, 6} after
        // record 5 is deleted.
        for (int n : std::as_const(m_aVisible))
            if (n != nRecord)
                aKeep << (n > nRecord ? n - 1 : n);
        m_aVisible = aKeep;
    }
}

void MemDataset::clear()
{
    // Keeps the fields and the filter; with no records, the filter's index is left empty.
    m_aCols.assign(m_aFields.size(), Column());
    m_nRecords = 0;
    m_aVisible.clear();
    dropLoader();
}

// ---------------------------------------------------------------- order and filter

int MemDataset::compareCells(int nCol, int a, int b) const
{
    const Column& k = m_aCols[nCol];
    const MemField& f = m_aFields.at(nCol);
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (f.cType) {
    case 'N':
        return f.nDec > 0 ? cmp(k.aReal[a], k.aReal[b]) : cmp(k.aWhole[a], k.aWhole[b]);
    case 'D':   // the empty date is the smallest value: it sorts first
        return cmp(k.aWhole[a], k.aWhole[b]);
    case 'L':
        return cmp(k.aFlag[a], k.aFlag[b]);
    default:
        // Text sorts without regard to case, so 'abc' and 'ABC' compare equal and keep their
        // order.
        return k.aText.at(a).compare(k.aText.at(b), Qt::CaseInsensitive);
    }
}

// Sorts the stored records themselves, by keys in priority order, skipping keys that name unknown
// fields. Nothing happens when no key is usable or there are fewer than two records.
void MemDataset::sort(const QList<SortKey>& aKeys)
{
    QList<QPair<int, bool>> aCols;
    for (const SortKey& k : aKeys) {
        const int n = fieldIndex(k.cField);
        if (n >= 0)
            aCols << qMakePair(n, k.lDesc);
    }
    if (aCols.isEmpty() || m_nRecords < 2)
        return;
    // Every value is compared, so unread records are loaded first.
    readAll();
    // aOrden holds, for each new position, the number of the record that goes there.
    std::vector<int> aOrden(m_nRecords);
    for (int i = 0; i < m_nRecords; ++i)
        aOrden[i] = i;
    // The sort is stable, so records equal on every key keep their current order; a descending key
    // reverses only that key's comparison.
    std::stable_sort(aOrden.begin(), aOrden.end(), [&](int a, int b) {
        for (const auto& [nCol, lDesc] : aCols) {
            const int n = compareCells(nCol, a, b);
            if (n != 0)
                return lDesc ? n > 0 : n < 0;
        }
        return false;
    });
    // Every column is laid out again in the new order.
    for (int c = 0; c < m_aFields.size(); ++c) {
        Column& k = m_aCols[c];
        Column oNew;
        switch (m_aFields.at(c).cType) {
        case 'N':
            if (m_aFields.at(c).nDec > 0) {
                oNew.aReal.reserve(m_nRecords);
                for (int i : aOrden)
                    oNew.aReal.push_back(k.aReal[i]);
            } else {
                oNew.aWhole.reserve(m_nRecords);
                for (int i : aOrden)
                    oNew.aWhole.push_back(k.aWhole[i]);
            }
            break;
        case 'D':
            oNew.aWhole.reserve(m_nRecords);
            for (int i : aOrden)
                oNew.aWhole.push_back(k.aWhole[i]);
            break;
        case 'L':
            oNew.aFlag.reserve(m_nRecords);
            for (int i : aOrden)
                oNew.aFlag.push_back(k.aFlag[i]);
            break;
        default:
            oNew.aText.reserve(m_nRecords);
            for (int i : aOrden)
                oNew.aText << k.aText.at(i);
            break;
        }
        k = std::move(oNew);
    }
    // Record numbers have changed, so the visible index is built again from the filter.
    if (m_bFilter)
        rebuildIndex();
}

void MemDataset::setFilter(Filter bFilter)
{
    m_bFilter = std::move(bFilter);
    // A new filter applies at once, which reads every record.
    rebuildIndex();
}

void MemDataset::clearFilter()
{
    // All records show again.
    m_bFilter = nullptr;
    m_aVisible.clear();
}

void MemDataset::refilter()
{
    // Applies the filter again after edits; until then, edited rows keep the visibility they had.
    rebuildIndex();
}

void MemDataset::rebuildIndex()
{
    m_aVisible.clear();
    if (!m_bFilter)
        return;
    readAll();
    for (int i = 0; i < m_nRecords; ++i)
        if (m_bFilter(record(i)))
            m_aVisible << i;
}

// ---------------------------------------------------------------- rows read on demand

void MemDataset::setLoader(Loader bLoader, int nKeyCol)
{
    // Replaces any loader; when none is given or there are no records yet, the dataset stays fully
    // read.
    dropLoader();
    if (!bLoader || m_nRecords == 0)
        return;
    m_bLoader = std::move(bLoader);
    m_nKeyCol = nKeyCol;
    // Every record present now is unread; records added afterwards arrive complete.
    m_aRead.assign(m_nRecords, 0);
    m_nUnread = m_nRecords;
}

bool MemDataset::isRead(int nRecord) const
{
    // Without a loader, and for records out of range, everything counts as read.
    return m_aRead.empty() || nRecord < 0 || nRecord >= m_nRecords || m_aRead[nRecord];
}

void MemDataset::readAll()
{
    if (m_aRead.empty())
        return;
    QList<int> a;
    a.reserve(m_nUnread);
    for (int i = 0; i < m_nRecords; ++i)
        if (!m_aRead[i])
            a << i;
    // All the remaining records go to the loader in one call.
    load(a);
}

void MemDataset::readBlock(int nRecord) const
{
    // The block starts a little before the record, so that a grid scrolled
    // upwards finds the rows above it read too.
    QList<int> a;
    // When few enough records are left, they are all read now instead of in yet another block.
    if (m_nUnread <= m_nBlock) {
        for (int i = 0; i < m_nRecords; ++i)
            if (!m_aRead[i])
                a << i;
    } else {
        // With a block of 100 and record 1000 asked for, the scan starts at 975 and takes up to
        // 100 unread records from there. At most a quarter of the block lies before the record, so
        // the record itself is always taken.
        const int nFrom = std::max(0, nRecord - m_nBlock / 4);
        for (int i = nFrom; i < m_nRecords && a.size() < m_nBlock; ++i)
            if (!m_aRead[i])
                a << i;
        // If the end of the table stops the forward scan short, unread records before the start
        // fill the block, prepended so that the list stays in ascending order.
        for (int i = nFrom - 1; i >= 0 && a.size() < m_nBlock; --i)
            if (!m_aRead[i])
                a.prepend(i);
    }
    // Each block is twice the size of the last, so a long scroll needs few loader calls.
    m_nBlock *= 2;
    load(a);
}

void MemDataset::load(const QList<int>& aRecords) const
{
    if (aRecords.isEmpty())
        return;
    // The records are flagged before the loader runs, so the loader's own reads and writes on them
    // do not start another load.
    for (int i : aRecords)
        m_aRead[i] = 1;
    m_nUnread -= static_cast<int>(aRecords.size());
    // Kept for this call: with nothing left unread the flags go now, and
    // the loader reads the records' keys as any reader would.
    const Loader bLoader = m_bLoader;
    if (m_nUnread <= 0)
        dropLoader();
    bLoader(const_cast<MemDataset&>(*this), aRecords);
}

void MemDataset::dropLoader() const
{
    m_bLoader = nullptr;
    m_nKeyCol = -1;
    m_aRead.clear();
    m_nUnread = 0;
    // The next loader starts again from the first block size.
    m_nBlock = kFirstBlock;
}

} // namespace vsql
