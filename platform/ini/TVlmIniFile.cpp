#include "platform/ini/TVlmIniFile.h"

#include "platform/fichero/Ficheros.h"
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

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

} // namespace

bool TVlmIniFile::load(const QString& cFile)
{
    m_aLines.clear();
    m_cLineEnd.clear();
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray a = f.readAll();
    if (a.startsWith("\xEF\xBB\xBF"))
        a.remove(0, 3);
    m_cLineEnd = a.contains("\r\n") ? QStringLiteral("\r\n") : (a.contains('\n') ? QStringLiteral("\n") : QString());
    // Files written on Windows are in the ANSI code page; ours are UTF-8.
    QStringDecoder oUtf8(QStringDecoder::Utf8);
    QString cText = oUtf8.decode(a);
    if (oUtf8.hasError())
        cText = QString::fromLatin1(a);
    m_aLines = cText.split(QLatin1Char('\n'));
    for (QString& c : m_aLines)
        if (c.endsWith(QLatin1Char('\r')))
            c.chop(1);
    if (!m_aLines.isEmpty() && m_aLines.last().isEmpty())
        m_aLines.removeLast();
    return true;
}

bool TVlmIniFile::save(const QString& cFile) const
{
    const QString cEol = m_cLineEnd.isEmpty() ? QStringLiteral("\r\n") : m_cLineEnd;
    QString cText;
    for (const QString& c : m_aLines)
        cText += c + cEol;
    ficheros::TSalidaSegura f(cFile);
    if (!f.open(QIODevice::WriteOnly)) {
        m_cLastError = f.errorString();
        return false;
    }
    // It may hold a password: the safe output leaves it its owner's only.
    f.write(cText.toUtf8());
    if (!f.commit()) {
        m_cLastError = f.errorString();
        return false;
    }
    m_cLastError.clear();
    return true;
}

bool TVlmIniFile::findSection(const QString& cSection, Span* pSpan) const
{
    for (int i = 0; i < m_aLines.size(); ++i) {
        const TLine o = parseLine(m_aLines.at(i));
        if (o.nKind == TLine::Section && sameName(o.cName, cSection)) {
            int j = i + 1;
            while (j < m_aLines.size() && parseLine(m_aLines.at(j)).nKind != TLine::Section)
                ++j;
            *pSpan = Span{i, j};
            return true;
        }
    }
    return false;
}

int TVlmIniFile::findKey(const Span& oSpan, const QString& cKey) const
{
    for (int i = oSpan.nHeader + 1; i < oSpan.nEnd; ++i) {
        const TLine o = parseLine(m_aLines.at(i));
        if (o.nKind == TLine::Entry && sameName(o.cName, cKey))
            return i;
    }
    return -1;
}

bool TVlmIniFile::hasSection(const QString& cSection) const
{
    Span o;
    return findSection(cSection, &o);
}

QStringList TVlmIniFile::sections() const
{
    QStringList aOut;
    for (const QString& c : m_aLines) {
        const TLine o = parseLine(c);
        if (o.nKind == TLine::Section)
            aOut << o.cName;
    }
    return aOut;
}

QStringList TVlmIniFile::keys(const QString& cSection) const
{
    QStringList aKeys;
    Span oSpan;
    if (!findSection(cSection, &oSpan))
        return aKeys;
    for (int i = oSpan.nHeader + 1; i < oSpan.nEnd; ++i) {
        const TLine o = parseLine(m_aLines.at(i));
        if (o.nKind == TLine::Entry)
            aKeys << o.cName;
    }
    return aKeys;
}

bool TVlmIniFile::hasKey(const QString& cSection, const QString& cKey) const
{
    Span oSpan;
    return findSection(cSection, &oSpan) && findKey(oSpan, cKey) >= 0;
}

QString TVlmIniFile::value(const QString& cSection, const QString& cKey, const QString& cDefault) const
{
    Span oSpan;
    if (!findSection(cSection, &oSpan))
        return cDefault;
    const int i = findKey(oSpan, cKey);
    return i < 0 ? cDefault : parseLine(m_aLines.at(i)).cValue;
}

void TVlmIniFile::setValue(const QString& cSection, const QString& cKey, const QString& cValue)
{
    Span oSpan;
    if (!findSection(cSection, &oSpan)) {
        m_aLines << QLatin1Char('[') + cSection + QLatin1Char(']') << cKey + QLatin1Char('=') + cValue;
        return;
    }
    const int i = findKey(oSpan, cKey);
    if (i >= 0) {
        m_aLines[i] = parseLine(m_aLines.at(i)).cName + QLatin1Char('=') + cValue;
        return;
    }
    int nAt = oSpan.nEnd;
    while (nAt > oSpan.nHeader + 1 && m_aLines.at(nAt - 1).trimmed().isEmpty())
        --nAt;
    m_aLines.insert(nAt, cKey + QLatin1Char('=') + cValue);
}

bool TVlmIniFile::removeKey(const QString& cSection, const QString& cKey)
{
    Span oSpan;
    if (!findSection(cSection, &oSpan))
        return false;
    const int i = findKey(oSpan, cKey);
    if (i < 0)
        return false;
    m_aLines.removeAt(i);
    return true;
}

bool TVlmIniFile::removeSection(const QString& cSection)
{
    Span oSpan;
    if (!findSection(cSection, &oSpan))
        return false;
    m_aLines.remove(oSpan.nHeader, oSpan.nEnd - oSpan.nHeader);
    return true;
}

void TVlmIniFile::clearSection(const QString& cSection)
{
    Span oSpan;
    if (findSection(cSection, &oSpan))
        m_aLines.remove(oSpan.nHeader + 1, oSpan.nEnd - oSpan.nHeader - 1);
}
