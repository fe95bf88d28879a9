#pragma once
// The program's settings files: Windows-style initialisation files (sections
// in square brackets, "key=value" lines) read and written one key at a time.
// Section and key names compare without regard to case, a write replaces the
// one value, a missing file or key (or an empty value) gives the caller's
// default, and writing creates the file. Nothing keeps the file open between
// calls; every write replaces the file whole, so a failure never leaves half
// a file behind.
//
// Values are text; the type of the default decides how a value is read:
//   text      written trimmed, read as stored
//   number    written as its decimal text, read as the text's leading number
//   logical   written ".T."/".F.", read true when the upper-cased text is
//             contained in ".T." ("T", ".t" and ".T." are true, "No" false)
//   date      written "dd-mm-yyyy", read as that date (empty when not one)
//   state     (QByteArray: window and grid layouts) written in base 64

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QDate>
#include <QByteArray>
#include "platform/ini/TVlmIniFile.h"

class TIniFile {
public:
    explicit TIniFile(const QString& cFile);

    QString fileName() const { return m_cFile; }
    bool exists() const;

    // The raw text of a key (trimmed), or an empty text when it is missing.
    QString ReadRaw(const QString& cSection, const QString& cKey) const;
    bool HasEntry(const QString& cSection, const QString& cKey) const;

    // The value typed like uDefault; uDefault when the key is missing or empty.
    QVariant Get(const QString& cSection, const QString& cKey, const QVariant& uDefault) const;
    QString GetText(const QString& cSection, const QString& cKey, const QString& cDefault = QString()) const;
    double GetNumber(const QString& cSection, const QString& cKey, double nDefault = 0) const;
    bool GetLogical(const QString& cSection, const QString& cKey, bool lDefault = false) const;
    QDate GetDate(const QString& cSection, const QString& cKey, const QDate& dDefault = QDate()) const;
    QByteArray GetState(const QString& cSection, const QString& cKey) const;

    // Writes one value as its type is written (see above); false when the
    // file could not be written.
    bool Set(const QString& cSection, const QString& cKey, const QVariant& uValue);
    // Deletes one key, or a whole section with its keys.
    bool DelEntry(const QString& cSection, const QString& cKey);
    bool DelSection(const QString& cSection);

    // The keys of a section as the file lists them, and the section names.
    QStringList Keys(const QString& cSection) const;
    QStringList Sections() const;

    // Text of a value as it is written, and reading a text as a logical.
    static QString ValueToText(const QVariant& uValue);
    static bool TextToLogical(const QString& cText);
    QString lastError() const { return m_cLastError; }

private:
    TVlmIniFile read() const;
    bool write(const TVlmIniFile& oDoc);

    QString m_cFile;
    QString m_cLastError;
};
