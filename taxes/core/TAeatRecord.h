#pragma once
// Fixed-width records of the tax agency's published designs, and the text
// rules every file for the agency follows.
//
// A record type declares its named members (type, first and last position,
// default); a writer fills them by name and Export() checks that they tile
// the record before producing its text:
//
//   TAeatRecord oRec(500);
//   oRec.AddMember("TIPO", "N", 1, 1, 2);
//   oRec.AddMember("NIF", "C", 9, 17);
//   oRec.SetValue("Nif", cNif);
//   const QString cLinea = oRec.Export();   // "" when inconsistent (told to the user)
//
// Member types: "C" text (through AEATFORMAT, blank-padded), "N" unsigned
// integer (zero-padded), "D" signed amount ("N" or blank, integer, cents),
// "A" unsigned amount (integer, cents), "F" date (yyyymmdd). Amounts are
// written from whole cents; a value too big for its zone is never cut:
// Check() names the member and the record is not produced.
//
// Scripts build the same records: TAeatRecord():New( 500 ), then
// oRec:AddMember( "NIF", "C", 9, 17 ) and oRec:Nif := "B12345678".

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace vscript {
class Runtime;
class Value;
}

// The text as the agency reads it: vowels lose their accent (acute, grave,
// circumflex, diaeresis), "ç" and "ñ" become "Ç" and "Ñ", a to z are
// upper-cased and any other character stays as it is; the text ends at its
// first zero character.
QString AEATFORMAT(const QString& cTexto);

// Writes a file for the agency: one byte per position (ISO-8859-1; a
// character outside it becomes "?", so no later field shifts), written
// whole or not at all. False with the reason in *pError; *pCreado tells
// whether the file could be opened at all (a failure before writing).
bool AeatGrabaFichero(const QString& cFichero, const QString& cTexto, QString* pError = nullptr, bool* pCreado = nullptr);

class TAeatRecord {
public:
    struct TMember {
        QString cName;     // upper case
        QString cType;     // "C", "N", "D", "A" or "F"
        int nFrom = 0;     // first position, from 1
        int nLen = 0;      // last position - first position + 1
        QVariant uValue;
        QVariant uDefault;
        QVariant uGroup;
    };

    explicit TAeatRecord(int nLen = 0) : nLen(nLen) {}
    TAeatRecord& New(int nLength = 0);

    // Declares a member; a wrong declaration is told to the user (a warning
    // titled "TAeatRecord:AddMember()") and leaves the member out (nullptr).
    // An invalid uDefault means none was given.
    const TMember* AddMember(const QString& cName, const QString& cType = QStringLiteral("C"), int nFrom = 0,
                             int nTo = 0, const QVariant& uDefault = QVariant(), const QVariant& uGroup = QVariant());

    // Position (from 1) of a member by name (any case), 0 when none.
    int FindMember(const QString& cName) const;
    // The same for a name or a position; an unknown one raises the run-time
    // error "No existe el miembro en registro AEAT" and gives 0.
    int GetMember(const QVariant& uMember) const;
    void SetValue(const QVariant& uMember, const QVariant& uValue);
    QVariant GetValue(const QVariant& uMember) const;

    // The member's text; an unknown type raises "No existe el TIPO de
    // miembro en registro AEAT". A value too big for its zone gives a text
    // longer than the zone (Check reports it).
    QString ExportValue(const TMember& oMember) const;
    QString ExportValue(const QVariant& uMember) const;

    // The consistency report, one CR LF-ended line per problem; "" when the
    // members tile the record.
    QString Check() const;
    // The record text; "" (after a stop box) when Check finds problems.
    QString Export() const;
    void Reset();
    void End() { aMembers.clear(); }

    int nLen = 0;
    QList<TMember> aMembers;

private:
    mutable QHash<QString, int> m_hIndice;
    mutable qsizetype m_nIndexados = -1;
};

// Makes TAeatRecord() and AEATFORMAT() callable from scripts (once per
// runtime; calling it again does no harm).
void RegistraAeatRecordScript(vscript::Runtime& rt);

// The same on the program's shared runtime, at start-up: user processes,
// model scripts and compiled modules all build agency records.
void RegistraAeatScripts();
// A record (or one of the returns' records) as the script object TAeatRecord() gives.
vscript::Value AeatRecordValue(std::shared_ptr<TAeatRecord> oRecord);
