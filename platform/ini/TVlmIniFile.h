#pragma once
// Windows-style initialisation files (sections in square brackets,
// "key=value" lines), as the program's settings and theme files are.
// Section and key names compare without regard to case; an edit changes only
// the lines it concerns, so comments, blank lines, spacing and the file's
// line ends survive a rewrite; saving replaces the file whole so a failure
// never leaves half a file. Files written on Windows in Latin-1 are read too.

#include <QString>
#include <QStringList>

class TVlmIniFile {
public:
    // Reads the file; false when it cannot be opened (the object is then empty).
    bool load(const QString& cFile);
    // Writes the whole file back (UTF-8, the line end it was read with, else
    // CR LF); false when it cannot be written, with the reason in lastError().
    bool save(const QString& cFile) const;
    QString lastError() const { return m_cLastError; }

    bool hasSection(const QString& cSection) const;
    QStringList sections() const;
    // Keys of a section in file order, spelled as in the file.
    QStringList keys(const QString& cSection) const;
    bool hasKey(const QString& cSection, const QString& cKey) const;
    // The value, trimmed; cDefault when the key is missing.
    QString value(const QString& cSection, const QString& cKey, const QString& cDefault = QString()) const;
    // An existing key keeps its spelling and place; a new one goes after the
    // section's last line that is not blank; a new section goes at the end.
    void setValue(const QString& cSection, const QString& cKey, const QString& cValue);
    bool removeKey(const QString& cSection, const QString& cKey);
    bool removeSection(const QString& cSection);
    // Empties a section but keeps its header in place.
    void clearSection(const QString& cSection);

private:
    struct Span {
        int nHeader;  // line of the "[name]" header
        int nEnd;     // line after the section's last line
    };
    bool findSection(const QString& cSection, Span* pSpan) const;
    int findKey(const Span& oSpan, const QString& cKey) const;

    QStringList m_aLines;
    QString m_cLineEnd;
    mutable QString m_cLastError;
};
