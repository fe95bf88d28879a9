#pragma once
// A small INI file reader and writer: section and key names compare without
// regard to letter case (as the program's INI files always have), the order
// and spelling of what is read are kept, and comments survive a rewrite.

#include <QString>
#include <QStringList>
#include <QList>

class TVlmIniFile {
public:
    // Reads the file; false when it cannot be opened (the object is then empty).
    bool load(const QString& cFile);
    // Writes the whole file back (UTF-8, CR LF); false when it cannot be written.
    bool save(const QString& cFile) const;

    bool hasSection(const QString& cSection) const;
    QStringList sections() const;
    // Keys of a section in file order.
    QStringList keys(const QString& cSection) const;
    QString value(const QString& cSection, const QString& cKey, const QString& cDefault = QString()) const;
    bool hasKey(const QString& cSection, const QString& cKey) const;
    void setValue(const QString& cSection, const QString& cKey, const QString& cValue);
    bool removeSection(const QString& cSection);
    // Empties a section but keeps its place in the file.
    void clearSection(const QString& cSection);

private:
    struct Line {
        QString cKey;    // empty for comments and blank lines
        QString cValue;
        QString cRaw;    // the original text of a comment or blank line
    };
    struct Section {
        QString cName;
        QList<Line> aLines;
    };
    int findSection(const QString& cSection) const;
    int findKey(const Section& oSec, const QString& cKey) const;
    QList<Section> m_aSections;  // the first, unnamed one holds lines before any header
};
