#include "shell/TIniFile.h"
#include "shell/CommonFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>
#include <optional>

namespace {

struct TLine {
    enum Kind { Other, Section, Entry };
    Kind nKind = Other;
    QString cName;   // section or key name
    QString cValue;  // entry value, trimmed
};

TLine parseLine(const QString& cRaw)
{
    TLine o;
    const QString c = cRaw.trimmed();
    if (c.isEmpty() || c.startsWith(QLatin1Char(';')))
        return o;
    if (c.startsWith(QLatin1Char('['))) {
        const qsizetype nEnd = c.indexOf(QLatin1Char(']'));
        if (nEnd > 0) {
            o.nKind = TLine::Section;
            o.cName = c.mid(1, nEnd - 1).trimmed();
        }
        return o;
    }
    const qsizetype nEq = c.indexOf(QLatin1Char('='));
    if (nEq > 0) {
        o.nKind = TLine::Entry;
        o.cName = c.left(nEq).trimmed();
        o.cValue = c.mid(nEq + 1).trimmed();
    }
    return o;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line span of the first section of that name: the header line and the
// line after its last line. nullopt when absent.
struct TSpan {
    int nHeader;
    int nEnd;
};

std::optional<TSpan> findSection(const QStringList& aLines, const QString& cSection)
{
    for (int i = 0; i < aLines.size(); ++i) {
        const TLine o = parseLine(aLines.at(i));
        if (o.nKind == TLine::Section && sameName(o.cName, cSection)) {
            int j = i + 1;
            while (j < aLines.size() && parseLine(aLines.at(j)).nKind != TLine::Section)
                ++j;
            return TSpan{i, j};
        }
    }
    return std::nullopt;
}

int findKey(const QStringList& aLines, const TSpan& oSpan, const QString& cKey)
{
    for (int i = oSpan.nHeader + 1; i < oSpan.nEnd; ++i) {
        const TLine o = parseLine(aLines.at(i));
        if (o.nKind == TLine::Entry && sameName(o.cName, cKey))
            return i;
    }
    return -1;
}

} // namespace

TIniFile::TIniFile(const QString& cFile) : m_cFile(cFile) {}

bool TIniFile::exists() const
{
    return QFileInfo(m_cFile).isFile();
}

QStringList TIniFile::readLines() const
{
    QFile f(m_cFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray a = f.readAll();
    if (a.startsWith("\xEF\xBB\xBF"))
        a.remove(0, 3);
    m_cLineEnd = a.contains("\r\n") ? QStringLiteral("\r\n") : (a.contains('\n') ? QStringLiteral("\n") : QString());
    // Files written on Windows are in the ANSI code page; ours are UTF-8.
    QStringDecoder oUtf8(QStringDecoder::Utf8);
    QString cText = oUtf8.decode(a);
    if (oUtf8.hasError())
        cText = QString::fromLatin1(a);
    QStringList aLines = cText.split(QLatin1Char('\n'));
    for (QString& c : aLines)
        if (c.endsWith(QLatin1Char('\r')))
            c.chop(1);
    if (!aLines.isEmpty() && aLines.last().isEmpty())
        aLines.removeLast();
    return aLines;
}

bool TIniFile::writeLines(const QStringList& aLines)
{
    const QString cEol = m_cLineEnd.isEmpty() ? QStringLiteral("\r\n") : m_cLineEnd;
    QString cText;
    for (const QString& c : aLines)
        cText += c + cEol;
    QSaveFile f(m_cFile);
    if (!f.open(QIODevice::WriteOnly)) {
        m_cLastError = f.errorString();
        return false;
    }
    f.write(cText.toUtf8());
    if (!f.commit()) {
        m_cLastError = f.errorString();
        return false;
    }
    m_cLastError.clear();
    return true;
}

QString TIniFile::ReadRaw(const QString& cSection, const QString& cKey) const
{
    const QStringList aLines = readLines();
    const auto oSpan = findSection(aLines, cSection);
    if (!oSpan)
        return QString();
    const int i = findKey(aLines, *oSpan, cKey);
    return i < 0 ? QString() : parseLine(aLines.at(i)).cValue;
}

bool TIniFile::HasEntry(const QString& cSection, const QString& cKey) const
{
    const QStringList aLines = readLines();
    const auto oSpan = findSection(aLines, cSection);
    return oSpan && findKey(aLines, *oSpan, cKey) >= 0;
}

bool TIniFile::TextToLogical(const QString& cText)
{
    return QStringLiteral(".T.").contains(cText.toUpper());
}

QVariant TIniFile::Get(const QString& cSection, const QString& cKey, const QVariant& uDefault) const
{
    const QString cRaw = ReadRaw(cSection, cKey);
    if (cRaw.isEmpty())
        return uDefault;
    switch (uDefault.typeId()) {
    case QMetaType::Bool:
        return TextToLogical(cRaw);
    case QMetaType::QDate:
        return QDate::fromString(cRaw, QStringLiteral("dd-MM-yyyy"));
    case QMetaType::QByteArray:
        return QByteArray::fromBase64(cRaw.toLatin1());
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return static_cast<int>(std::trunc(TONUMBER(cRaw)));
    case QMetaType::Double: case QMetaType::Float:
        return TONUMBER(cRaw);
    default:
        return cRaw;
    }
}

QString TIniFile::GetText(const QString& cSection, const QString& cKey, const QString& cDefault) const
{
    return Get(cSection, cKey, cDefault).toString();
}

double TIniFile::GetNumber(const QString& cSection, const QString& cKey, double nDefault) const
{
    return Get(cSection, cKey, nDefault).toDouble();
}

bool TIniFile::GetLogical(const QString& cSection, const QString& cKey, bool lDefault) const
{
    return Get(cSection, cKey, lDefault).toBool();
}

QDate TIniFile::GetDate(const QString& cSection, const QString& cKey, const QDate& dDefault) const
{
    return Get(cSection, cKey, dDefault).toDate();
}

QByteArray TIniFile::GetState(const QString& cSection, const QString& cKey) const
{
    return Get(cSection, cKey, QByteArray()).toByteArray();
}

QString TIniFile::ValueToText(const QVariant& uValue)
{
    switch (uValue.typeId()) {
    case QMetaType::QDate:
        return uValue.toDate().isValid() ? uValue.toDate().toString(QStringLiteral("dd-MM-yyyy")) : QString();
    case QMetaType::QByteArray:
        return QString::fromLatin1(uValue.toByteArray().toBase64());
    case QMetaType::QString:
        return uValue.toString().trimmed();
    default:
        if (!uValue.isValid())
            return QString();
        return VALUETOTEXT(uValue).trimmed();
    }
}

bool TIniFile::Set(const QString& cSection, const QString& cKey, const QVariant& uValue)
{
    QStringList aLines = readLines();
    const QString cValue = ValueToText(uValue);
    const auto oSpan = findSection(aLines, cSection);
    if (!oSpan) {
        aLines << QLatin1Char('[') + cSection + QLatin1Char(']') << cKey + QLatin1Char('=') + cValue;
        return writeLines(aLines);
    }
    const int i = findKey(aLines, *oSpan, cKey);
    if (i >= 0) {
        // The key keeps the spelling it already has in the file.
        aLines[i] = parseLine(aLines.at(i)).cName + QLatin1Char('=') + cValue;
    } else {
        int nAt = oSpan->nEnd;
        while (nAt > oSpan->nHeader + 1 && aLines.at(nAt - 1).trimmed().isEmpty())
            --nAt;
        aLines.insert(nAt, cKey + QLatin1Char('=') + cValue);
    }
    return writeLines(aLines);
}

bool TIniFile::DelEntry(const QString& cSection, const QString& cKey)
{
    QStringList aLines = readLines();
    const auto oSpan = findSection(aLines, cSection);
    if (!oSpan)
        return true;
    const int i = findKey(aLines, *oSpan, cKey);
    if (i < 0)
        return true;
    aLines.removeAt(i);
    return writeLines(aLines);
}

bool TIniFile::DelSection(const QString& cSection)
{
    QStringList aLines = readLines();
    const auto oSpan = findSection(aLines, cSection);
    if (!oSpan)
        return true;
    aLines.remove(oSpan->nHeader, oSpan->nEnd - oSpan->nHeader);
    return writeLines(aLines);
}

QStringList TIniFile::Keys(const QString& cSection) const
{
    QStringList aKeys;
    const QStringList aLines = readLines();
    const auto oSpan = findSection(aLines, cSection);
    if (!oSpan)
        return aKeys;
    for (int i = oSpan->nHeader + 1; i < oSpan->nEnd; ++i) {
        const TLine o = parseLine(aLines.at(i));
        if (o.nKind == TLine::Entry)
            aKeys << o.cName;
    }
    return aKeys;
}

QStringList TIniFile::Sections() const
{
    QStringList aOut;
    for (const QString& c : readLines()) {
        const TLine o = parseLine(c);
        if (o.nKind == TLine::Section)
            aOut << o.cName;
    }
    return aOut;
}
