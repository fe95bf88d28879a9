/*
 * Every call goes to the file on disk: read() loads the whole file into a TVlmIniFile, and the
 * getters take one value from that copy. Set, DelEntry and DelSection load the document, change it
 * and save all of it through write(). No parsed copy is kept between calls, so the next call sees
 * changes made through another TIniFile on the same path, and each Set costs one full read and one
 * full write. Get does the typing for all the Get* wrappers and ValueToText does the reverse for
 * Set; write() is the only place that changes lastError.
 */
#include "shell/TIniFile.h"
#include "shell/CommonFunctions.h"

#include <QFileInfo>

#include <cmath>

TIniFile::TIniFile(const QString& cFile) : m_cFile(cFile) {}

bool TIniFile::exists() const
{
    return QFileInfo(m_cFile).isFile();
}

TVlmIniFile TIniFile::read() const
{
    TVlmIniFile oDoc;
    oDoc.load(m_cFile);  // a missing file reads as empty
    return oDoc;
}

bool TIniFile::write(const TVlmIniFile& oDoc)
{
    const bool lOk = oDoc.save(m_cFile);
    // A successful write clears the last error, so lastError() only ever describes the most recent
    // write.
    m_cLastError = lOk ? QString() : oDoc.lastError();
    return lOk;
}

QString TIniFile::ReadRaw(const QString& cSection, const QString& cKey) const
{
    return read().value(cSection, cKey);
}

bool TIniFile::HasEntry(const QString& cSection, const QString& cKey) const
{
    return read().hasKey(cSection, cKey);
}

bool TIniFile::TextToLogical(const QString& cText)
{
    // The upper-cased text must occur inside ".T.": "t" becomes "T" and is true, while "F" or
    // ".F." is not found and gives false; Get never passes an empty text here.
    return QStringLiteral(".T.").contains(cText.toUpper());
}

QVariant TIniFile::Get(const QString& cSection, const QString& cKey, const QVariant& uDefault) const
{
    const QString cRaw = ReadRaw(cSection, cKey);
    if (cRaw.isEmpty())
        return uDefault;
    // The type of uDefault, not the stored text, picks the conversion, so a logical default must
    // be a real bool QVariant; any other type, text included, gets the raw text back.
    switch (uDefault.typeId()) {
    case QMetaType::Bool:
        return TextToLogical(cRaw);
    case QMetaType::QDate:
        return QDate::fromString(cRaw, QStringLiteral("dd-MM-yyyy"));
    case QMetaType::QByteArray:
        return QByteArray::fromBase64(cRaw.toLatin1());
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        // All four integer types come back as int; std::trunc drops the fraction toward zero, so
        // 12.7 gives 12 and -3.9 gives -3.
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
        // An invalid date is written as an empty value, which Get then reads back as the caller's
        // default.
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
    TVlmIniFile oDoc = read();
    oDoc.setValue(cSection, cKey, ValueToText(uValue));
    return write(oDoc);
}

bool TIniFile::DelEntry(const QString& cSection, const QString& cKey)
{
    TVlmIniFile oDoc = read();
    // When removeKey reports that nothing was removed, the file is left untouched and the call
    // succeeds; otherwise the result is that of rewriting the file.
    return !oDoc.removeKey(cSection, cKey) || write(oDoc);
}

bool TIniFile::DelSection(const QString& cSection)
{
    TVlmIniFile oDoc = read();
    // As in DelEntry, a section that was not there costs no write and counts as success.
    return !oDoc.removeSection(cSection) || write(oDoc);
}

QStringList TIniFile::Keys(const QString& cSection) const
{
    return read().keys(cSection);
}

QStringList TIniFile::Sections() const
{
    return read().sections();
}
