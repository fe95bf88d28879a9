#include "components/VlmIniFile.h"
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

bool TVlmIniFile::load(const QString& cFile)
{
    m_aSections.clear();
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray aBytes = f.readAll();
    QStringDecoder oUtf8(QStringDecoder::Utf8);
    QString cText = oUtf8.decode(aBytes);
    if (oUtf8.hasError())  // files written by older tools are Latin-1
        cText = QString::fromLatin1(aBytes);
    if (cText.startsWith(QChar(0xFEFF)))
        cText.remove(0, 1);

    m_aSections.append(Section{});
    const QStringList aLines = cText.split(QLatin1Char('\n'));
    for (int i = 0; i < aLines.size(); ++i) {
        QString cLine = aLines.at(i);
        if (cLine.endsWith(QLatin1Char('\r')))
            cLine.chop(1);
        if (i == aLines.size() - 1 && cLine.isEmpty())
            break;
        const QString cTrim = cLine.trimmed();
        if (cTrim.startsWith(QLatin1Char('[')) && cTrim.endsWith(QLatin1Char(']'))) {
            m_aSections.append(Section{cTrim.mid(1, cTrim.size() - 2).trimmed(), {}});
            continue;
        }
        const int nEq = cLine.indexOf(QLatin1Char('='));
        if (cTrim.isEmpty() || cTrim.startsWith(QLatin1Char(';')) || cTrim.startsWith(QLatin1Char('#')) || nEq < 0) {
            m_aSections.last().aLines.append(Line{QString(), QString(), cLine});
            continue;
        }
        const QString cKey = cLine.left(nEq).trimmed();
        Section& oSec = m_aSections.last();
        const int k = findKey(oSec, cKey);
        if (k >= 0)
            oSec.aLines[k].cValue = cLine.mid(nEq + 1).trimmed();
        else
            oSec.aLines.append(Line{cKey, cLine.mid(nEq + 1).trimmed(), QString()});
    }
    return true;
}

bool TVlmIniFile::save(const QString& cFile) const
{
    QString cOut;
    for (int s = 0; s < m_aSections.size(); ++s) {
        const Section& oSec = m_aSections.at(s);
        if (s > 0)
            cOut += QLatin1Char('[') + oSec.cName + QLatin1String("]\r\n");
        for (const Line& l : oSec.aLines)
            cOut += (l.cKey.isEmpty() ? l.cRaw : l.cKey + QLatin1Char('=') + l.cValue) + QLatin1String("\r\n");
    }
    QSaveFile f(cFile);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(cOut.toUtf8());
    return f.commit();
}

int TVlmIniFile::findSection(const QString& cSection) const
{
    for (int s = 1; s < m_aSections.size(); ++s)
        if (m_aSections.at(s).cName.compare(cSection, Qt::CaseInsensitive) == 0)
            return s;
    return -1;
}

int TVlmIniFile::findKey(const Section& oSec, const QString& cKey) const
{
    for (int i = 0; i < oSec.aLines.size(); ++i)
        if (!oSec.aLines.at(i).cKey.isEmpty() && oSec.aLines.at(i).cKey.compare(cKey, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TVlmIniFile::hasSection(const QString& cSection) const
{
    return findSection(cSection) >= 0;
}

QStringList TVlmIniFile::sections() const
{
    QStringList a;
    for (int s = 1; s < m_aSections.size(); ++s)
        a << m_aSections.at(s).cName;
    return a;
}

QStringList TVlmIniFile::keys(const QString& cSection) const
{
    QStringList a;
    const int s = findSection(cSection);
    if (s >= 0)
        for (const Line& l : m_aSections.at(s).aLines)
            if (!l.cKey.isEmpty())
                a << l.cKey;
    return a;
}

QString TVlmIniFile::value(const QString& cSection, const QString& cKey, const QString& cDefault) const
{
    const int s = findSection(cSection);
    if (s < 0)
        return cDefault;
    const int k = findKey(m_aSections.at(s), cKey);
    return k < 0 ? cDefault : m_aSections.at(s).aLines.at(k).cValue;
}

bool TVlmIniFile::hasKey(const QString& cSection, const QString& cKey) const
{
    const int s = findSection(cSection);
    return s >= 0 && findKey(m_aSections.at(s), cKey) >= 0;
}

void TVlmIniFile::setValue(const QString& cSection, const QString& cKey, const QString& cValue)
{
    if (m_aSections.isEmpty())
        m_aSections.append(Section{});
    int s = findSection(cSection);
    if (s < 0) {
        m_aSections.append(Section{cSection, {}});
        s = static_cast<int>(m_aSections.size()) - 1;
    }
    Section& oSec = m_aSections[s];
    const int k = findKey(oSec, cKey);
    if (k >= 0) {
        oSec.aLines[k].cValue = cValue;
        return;
    }
    // New keys go after the last entry, before trailing blank lines.
    int nAt = static_cast<int>(oSec.aLines.size());
    while (nAt > 0 && oSec.aLines.at(nAt - 1).cKey.isEmpty() && oSec.aLines.at(nAt - 1).cRaw.trimmed().isEmpty())
        --nAt;
    oSec.aLines.insert(nAt, Line{cKey, cValue, QString()});
}

bool TVlmIniFile::removeSection(const QString& cSection)
{
    const int s = findSection(cSection);
    if (s < 0)
        return false;
    m_aSections.removeAt(s);
    return true;
}

void TVlmIniFile::clearSection(const QString& cSection)
{
    const int s = findSection(cSection);
    if (s >= 0)
        m_aSections[s].aLines.clear();
    else
        m_aSections.append(Section{cSection, {}});
}
