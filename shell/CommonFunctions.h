#pragma once
// The program's shared helper functions: tax-id and bank-account checks,
// date arithmetic, small text, number and list helpers, file helpers and
// the row digest. Only QtCore here, so that logic anywhere can call them
// without a display; the helpers that touch windows live in ScreenFunctions.h.
//
// Validation functions share one convention for their message: cMsg is both
// the title and the message slot. With lShowMsg true a failure shows an alert
// titled with the slot's value ("Error de validación" when it is empty or
// absent) and leaves the slot alone; with lShowMsg false nothing is shown, the
// slot is cleared first and receives the failure message. They never throw.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QDate>
#include <QList>
#include <QHash>
#include <QByteArray>

namespace vsql { class AbstractDataset; }

// ---- Tax ids and bank accounts --------------------------------------------

// Personal tax id: DNI (digits and a check letter) or NIE (X, Y or Z, digits
// and a check letter).
bool CHKNIF(const QString& cNif, QString* cMsg = nullptr, bool lShowMsg = true);
// Check letter for the number at the start of cNif (an NIE's X/Y/Z counts as
// 0/1/2); a blank when that number is 0.
QString LETRANIF(const QString& cNif);
// Company tax id (letter, seven digits, control digit or letter).
bool CHKCIF(const QString& cCif, QString* cMsg = nullptr, bool lShowMsg = true);
// Domestic account code: bank (4), branch (4), control digits (2), account (10).
bool CHKBCOCUENTA(const QString& cBanco, const QString& cOficina, const QString& cDC, const QString& cCuenta,
                  QString* cMsg = nullptr, bool lShowMsg = true);
// The domestic account is valid and cIban starts with its country code and
// the right check digits. The two IBAN messages go only to the slot.
bool CHKIBAN(const QString& cIban, const QString& cBanco, const QString& cOficina, const QString& cDC,
             const QString& cCuenta, QString* cMsg = nullptr, bool lShowMsg = true);
// Every character a digit (or "." when allowed); true for an empty text.
bool ISSTRNUM(const QString& cText, bool lAllowDot = false);

// ---- Dates ----------------------------------------------------------------

QDate FIRSTDAYYEAR();
QDate FIRSTDAYYEAR(int nYear);
QDate FIRSTDAYYEAR(const QDate& dDate);
QDate LASTDAYYEAR();
QDate LASTDAYYEAR(int nYear);
QDate LASTDAYYEAR(const QDate& dDate);
// Same day and month in nYear; an empty date when that day does not exist there.
QDate FORCEYEAR(const QDate& dDate, int nYear);
QDate FORCEYEAR(int nYear);  // today's day and month
// Last day of dDate's month: its day number (int), or the date when lAsDate.
QVariant LASTDAY(const QDate& dDate, bool lAsDate = false);
// nMonths calendar months later (earlier when negative), the day kept or cut
// to the target month's last day.
QDate SUMMESES(const QDate& dDate, int nMonths);
QString DTOSSEP(const QDate& dDate, const QString& cSep = QStringLiteral("-"));

// ---- Texts and numbers ----------------------------------------------------

QString CNUM(double nValue, int nLen = 15, int nDec = 0);
QString JOIN(const QStringList& aParts);
QString CAPITALIZE(const QString& cText);
int ATCOUNT(const QString& cFind, const QString& cText);
bool ATCOUNT(const QString& cFind, const QString& cText, int nMax);
int ATNEXT(const QString& cFind, const QString& cText, int nOccurrence = 1);
double TONUMBER(const QVariant& uValue);
QString SMARTPICT(int nLen = 4, int nDec = 0, const QString& cFunc = QStringLiteral("E"));

// The one-letter type of a value as the list and input helpers name it:
// "C" text, "N" number, "D" date, "L" logical, "T" date and time, "A" list,
// "H" table, "U" no value, "O" anything else.
QString VALTYPE(const QVariant& uValue);
// A value as a user reads it: numbers in their shortest decimal text, dates
// "dd-mm-yyyy", logicals ".T."/".F.", texts as they are.
QString VALUETOTEXT(const QVariant& uValue);

// ---- Lists ----------------------------------------------------------------

QString ARRAY2STRING(const QVariantList& aValues, const QString& cSep = QStringLiteral("\r\n"), bool lTyped = true);
QVariantList STRING2ARRAY(const QString& cText, const QString& cSep = QStringLiteral("\r\n"));
// nCol is 1-based.
QVariantList ARRAYCOL(const QList<QVariantList>& aRows, int nCol);
QVariant AVALUE(const QVariantList& aList, const QVariant& uIndex, const QVariant& uDefault = QString());
QVariantList& AADDAUTO(QVariantList& aList, const QVariant& uValue);
// nCol 0: the numeric elements of the list; else element nCol (1-based) of every row.
double ATOTAL(const QVariantList& aList, int nCol = 0);
QVariantHash ARRAY2HASH(const QVariantList& aValues, const QStringList& aKeys);

// ---- Files ----------------------------------------------------------------

// Creates or truncates cFile and writes exactly the text (UTF-8) or bytes.
bool MEMOWRIT(const QString& cFile, const QString& cText);
bool MEMOWRIT(const QString& cFile, const QByteArray& aBytes);
bool LISDIR(const QString& cPath);
// Of the first file matching cFile (wildcards allowed in the name part);
// an invalid QVariant when none matches.
QVariant FILESIZE(const QString& cFile);
QVariant FILEDATE(const QString& cFile);
QVariant FILETIME(const QString& cFile);
QVariant FILEATTR(const QString& cFile);

// ---- Other ----------------------------------------------------------------

// True when at least one of the values is not 0 after rounding to 2 decimals:
// the row filter of listings that skip all-zero rows, given the current
// values of the columns it watches.
bool REPFILTERFILAVACIA(const QVariantList& aColumnValues);

// Integrity digest of row nRow: every named field's text ("<NULL>" when null)
// keyed with the program's fixed key, appended, and the CRC-32 of the whole.
quint32 DATASETINTEGRITYCHECK(const vsql::AbstractDataset& oDataset, int nRow, const QStringList& aFieldNames);

// CRC-32 (IEEE 802.3, as zip uses) of some bytes.
quint32 Crc32(const QByteArray& aBytes);
