#include "platform/sql/MemDataset.h"
#include "platform/sql/SqlDatabase.h"
#include <algorithm>
#include <cmath>

namespace vsql {

namespace {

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

bool isWholeType(int nType)
{
    return isNumberType(nType) && nType != QMetaType::Double && nType != QMetaType::Float;
}

// Half away from zero, as every amount of the books is rounded.
qlonglong roundWhole(double n)
{
    return static_cast<qlonglong>(n < 0 ? -std::floor(-n + 0.5) : std::floor(n + 0.5));
}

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
            if (lDigits) {
                const QDate d(a[0] * 1000 + a[1] * 100 + a[2] * 10 + a[3], a[4] * 10 + a[5], a[6] * 10 + a[7]);
                if (d.isValid())
                    return d;
            }
        }
    }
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

bool isEmptyValue(const QVariant& u)
{
    switch (u.typeId()) {
    case QMetaType::QString: return u.toString().isEmpty();
    case QMetaType::QDate: return !u.toDate().isValid();
    default: return u.isNull();
    }
}

int compareValues(const QVariant& a, const QVariant& b)
{
    const bool lEa = isEmptyValue(a), lEb = isEmptyValue(b);
    if (lEa || lEb)
        return lEa == lEb ? 0 : (lEa ? -1 : 1);
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
        const qint64 x = a.toDate().toJulianDay(), y = b.toDate().toJulianDay();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    if (isNumberType(a.typeId()) && isNumberType(b.typeId())) {
        if (isWholeType(a.typeId()) && isWholeType(b.typeId())) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

// "yyyy-MM-dd" (and anything after it) as the books store dates; an
// invalid QDate when the text is not one.
QDate dateFromUtf8(const char* p, int nLen)
{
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
    return QDate(a[0] * 1000 + a[1] * 100 + a[2] * 10 + a[3], a[4] * 10 + a[5], a[6] * 10 + a[7]);
}

// One shared text per ASCII character: journal codes and sides repeat on
// every line and need no allocation of their own.
const QString& asciiText(char ch)
{
    static const QList<QString> aTexts = [] {
        QList<QString> a;
        for (int i = 0; i < 128; ++i)
            a << QString(QChar::fromLatin1(static_cast<char>(i)));
        return a;
    }();
    return aTexts.at(ch & 0x7F);
}

} // namespace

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
        if (oField.cType == 'D') {
            const QDate d = dateFromUtf8(p, nLen);
            if (d.isValid())
                return QVariant(d);
        } else if (oField.cType == 'C' || oField.cType == 'M') {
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

void MemDataset::setStructure(QList<MemField> aFields)
{
    m_aFields = std::move(aFields);
    m_hIndex.clear();
    for (int i = 0; i < m_aFields.size(); ++i) {
        m_aFields[i].cType = static_cast<char>(QChar::fromLatin1(m_aFields[i].cType).toUpper().toLatin1());
        const QString cKey = m_aFields[i].cName.toUpper();
        if (!m_hIndex.contains(cKey))
            m_hIndex.insert(cKey, i);
    }
    m_aRecords.clear();
    m_bFilter = nullptr;
    m_aVisible.clear();
}

void MemDataset::loadFrom(const AbstractDataset& oSource)
{
    const int nCols = oSource.columnCount(), nRows = oSource.rowCount();
    QList<MemField> aFields;
    for (int c = 0; c < nCols; ++c) {
        bool lWhole = false, lReal = false, lOther = false;
        int nLen = 1;
        for (int r = 0; r < nRows; ++r) {
            const QVariant u = oSource.value(r, c);
            if (u.isNull())
                continue;
            if (isWholeType(u.typeId()) || u.typeId() == QMetaType::Bool)
                lWhole = true;
            else if (isNumberType(u.typeId()))
                lReal = true;
            else {
                lOther = true;
                nLen = std::max<int>(nLen, static_cast<int>(u.toString().size()));
            }
        }
        MemField f;
        f.cName = oSource.columnName(c);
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
    m_aRecords.reserve(nRows);
    for (int r = 0; r < nRows; ++r) {
        QVariantList aRow;
        aRow.reserve(nCols);
        for (int c = 0; c < nCols; ++c)
            aRow << oSource.value(r, c);
        m_aRecords << makeRecord(aRow);
    }
}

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

QVariantList MemDataset::makeRecord(const QVariantList& aValues) const
{
    QVariantList aRec;
    aRec.reserve(m_aFields.size());
    for (int i = 0; i < m_aFields.size(); ++i)
        aRec << convert(m_aFields.at(i), aValues.value(i));
    return aRec;
}

int MemDataset::rowCount() const
{
    return m_bFilter ? static_cast<int>(m_aVisible.size()) : recordCount();
}

QString MemDataset::columnName(int nCol) const
{
    return (nCol >= 0 && nCol < m_aFields.size()) ? m_aFields.at(nCol).cName : QString();
}

int MemDataset::fieldIndex(const QString& cName) const
{
    return m_hIndex.value(cName.toUpper(), -1);
}

int MemDataset::recordOf(int nRow) const
{
    if (nRow < 0 || nRow >= rowCount())
        return -1;
    return m_bFilter ? m_aVisible.at(nRow) : nRow;
}

QVariant MemDataset::value(int nRow, int nCol) const
{
    const int nRec = recordOf(nRow);
    if (nRec < 0 || nCol < 0 || nCol >= m_aFields.size())
        return {};
    return m_aRecords.at(nRec).at(nCol);
}

int MemDataset::appendRow(const QVariantList& aValues)
{
    m_aRecords << makeRecord(aValues);
    const int nRec = recordCount() - 1;
    if (!m_bFilter)
        return nRec;
    if (!m_bFilter(m_aRecords.at(nRec)))
        return -1;
    m_aVisible << nRec;
    return static_cast<int>(m_aVisible.size()) - 1;
}

int MemDataset::appendConverted(QVariantList&& aRecord)
{
    if (aRecord.size() != m_aFields.size())
        return -2;
    m_aRecords << std::move(aRecord);
    const int nRec = recordCount() - 1;
    if (!m_bFilter)
        return nRec;
    if (!m_bFilter(m_aRecords.at(nRec)))
        return -1;
    m_aVisible << nRec;
    return static_cast<int>(m_aVisible.size()) - 1;
}

void MemDataset::insertRecord(int nRecord, const QVariantList& aValues)
{
    if (nRecord < 0 || nRecord > recordCount())
        nRecord = recordCount();
    m_aRecords.insert(nRecord, makeRecord(aValues));
    if (m_bFilter)
        rebuildIndex();
}

void MemDataset::setRows(const QList<QVariantList>& aRows)
{
    m_aRecords.clear();
    m_aRecords.reserve(aRows.size());
    for (const QVariantList& aRow : aRows)
        m_aRecords << makeRecord(aRow);
    if (m_bFilter)
        rebuildIndex();
}

bool MemDataset::setValue(int nRow, int nCol, const QVariant& uValue)
{
    return setRecordValue(recordOf(nRow), nCol, uValue);
}

bool MemDataset::setValue(int nRow, const QString& cField, const QVariant& uValue)
{
    return setValue(nRow, fieldIndex(cField), uValue);
}

bool MemDataset::setRecordValue(int nRecord, int nCol, const QVariant& uValue)
{
    if (nRecord < 0 || nRecord >= recordCount() || nCol < 0 || nCol >= m_aFields.size())
        return false;
    m_aRecords[nRecord][nCol] = convert(m_aFields.at(nCol), uValue);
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
    m_aRecords.removeAt(nRecord);
    if (m_bFilter) {
        // Keep the rows that were visible visible (an edited row may no
        // longer pass the filter, but it was shown and stays so).
        QList<int> aKeep;
        aKeep.reserve(m_aVisible.size());
        for (int n : std::as_const(m_aVisible))
            if (n != nRecord)
                aKeep << (n > nRecord ? n - 1 : n);
        m_aVisible = aKeep;
    }
}

void MemDataset::clear()
{
    m_aRecords.clear();
    m_aVisible.clear();
}

void MemDataset::sort(const QList<SortKey>& aKeys)
{
    QList<QPair<int, bool>> aCols;
    for (const SortKey& k : aKeys) {
        const int n = fieldIndex(k.cField);
        if (n >= 0)
            aCols << qMakePair(n, k.lDesc);
    }
    if (aCols.isEmpty())
        return;
    std::stable_sort(m_aRecords.begin(), m_aRecords.end(), [&](const QVariantList& a, const QVariantList& b) {
        for (const auto& [nCol, lDesc] : aCols) {
            const int n = compareValues(a.at(nCol), b.at(nCol));
            if (n != 0)
                return lDesc ? n > 0 : n < 0;
        }
        return false;
    });
    if (m_bFilter)
        rebuildIndex();
}

void MemDataset::setFilter(Filter bFilter)
{
    m_bFilter = std::move(bFilter);
    rebuildIndex();
}

void MemDataset::clearFilter()
{
    m_bFilter = nullptr;
    m_aVisible.clear();
}

void MemDataset::refilter()
{
    rebuildIndex();
}

void MemDataset::rebuildIndex()
{
    m_aVisible.clear();
    if (!m_bFilter)
        return;
    for (int i = 0; i < m_aRecords.size(); ++i)
        if (m_bFilter(m_aRecords.at(i)))
            m_aVisible << i;
}

} // namespace vsql
