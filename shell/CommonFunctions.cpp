/*
 * Helpers shared by the shell: Spanish tax id and bank account checks, date arithmetic, text and
 * number formatting, list conversion, file queries and a keyed row checksum. Every validator sends
 * its errors through TMsgSlot, which either shows an alert or stores the text in the caller's
 * string, and each returns false at the first failed rule. The value helpers share VALTYPE's
 * one-letter codes, so a typed ARRAY2STRING result can be read back by STRING2ARRAY. File queries
 * resolve a name or wildcard through firstMatch and return an invalid QVariant when nothing
 * matches.
 */
#include "shell/CommonFunctions.h"

#include "platform/fichero/Ficheros.h"
#include "platform/sql/Dataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QCryptographicHash>

#include <array>
#include <charconv>
#include <cmath>

namespace {

// The alert title when the caller's string is null or empty.
const QString kTituloValidacion = QStringLiteral("Error de validación");

// The message slot of the validation functions: cleared up front when the
// caller collects messages itself, shown as an alert otherwise.
class TMsgSlot {
public:
    // Only collect mode clears the string; in show mode its incoming text survives to become the
    // alert's title.
    TMsgSlot(QString* pMsg, bool lShow) : m_pMsg(pMsg), m_lShow(lShow)
    {
        if (!m_lShow && m_pMsg)
            m_pMsg->clear();
    }
    // Always false, so a check can end with return oSlot.fail(...); in show mode the caller's
    // string is left untouched.
    bool fail(const QString& cText) const
    {
        if (m_lShow) {
            const QString cTitle = (m_pMsg && !m_pMsg->isEmpty()) ? *m_pMsg : kTituloValidacion;
            VLMMSGALERT(cText, cTitle);
        } else if (m_pMsg) {
            *m_pMsg = cText;
        }
        return false;
    }
    // Messages that go to the slot whatever the caller asked for.
    bool failQuiet(const QString& cText) const
    {
        if (m_pMsg)
            *m_pMsg = cText;
        return false;
    }
private:
    QString* m_pMsg;
    bool m_lShow;
};

// Only '0' to '9': the callers below subtract '0' to get a digit's value, which digits of other
// scripts would not give.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// An empty string passes, so callers that need digits must test the length themselves.
bool allDigits(const QString& c)
{
    for (QChar ch : c)
        if (!isAsciiDigit(ch))
            return false;
    return true;
}

// Fixed notation with no precision gives the shortest digits that read back to the same double:
// 0.1 gives "0.1", 1e20 gives "100000000000000000000".
QString shortestNumber(double n)
{
    if (std::isnan(n) || std::isinf(n))
        return QStringLiteral("0");
    if (n == 0.0)
        return QStringLiteral("0");
    // 400 characters hold the fixed form of any finite double; the smallest need over 320 places
    // after the point.
    std::array<char, 400> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), n, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QString::number(n, 'g', 17);
    return QString::fromLatin1(buf.data(), int(res.ptr - buf.data()));
}

// Char, SChar and UChar count as numbers, so VALTYPE calls them "N" rather than text.
bool isNumericType(const QVariant& u)
{
    switch (u.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The number at the start of a text: leading blanks, an optional sign, digits
// and an optional decimal part; 0 when there is none.
double leadingNumber(const QString& cText)
{
    int i = 0;
    const int n = int(cText.size());
    while (i < n && cText.at(i).isSpace())
        ++i;
    const int nStart = i;
    if (i < n && (cText.at(i) == QLatin1Char('-') || cText.at(i) == QLatin1Char('+')))
        ++i;
    int nDigits = 0;
    while (i < n && isAsciiDigit(cText.at(i))) {
        ++i;
        ++nDigits;
    }
    if (i < n && cText.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isAsciiDigit(cText.at(i))) {
            ++i;
            ++nDigits;
        }
    }
    // A sign or point with no digits, as in "-" or ".", gives 0; an exponent is not read, so "1e5"
    // gives 1.
    if (nDigits == 0)
        return 0.0;
    bool lOk = false;
    const double v = cText.mid(nStart, i - nStart).toDouble(&lOk);
    return lOk ? v : 0.0;
}

// Control digit of the Spanish account code over some digits with the
// trailing weights of 1, 2, 4, 8, 5, 10, 9, 7, 3, 6.
int controlDigit(const QString& cDigits)
{
    static const int aPesos[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    // Weights align to the right: the 8 bank and office digits take the last eight weights (from 4
    // on), the 10 account digits all ten.
    const int nOffset = 10 - int(cDigits.size());
    int nSum = 0;
    for (int i = 0; i < cDigits.size(); ++i)
        nSum += (cDigits.at(i).unicode() - '0') * aPesos[nOffset + i];
    // A remainder of 0 makes r 11, giving 0, and a remainder of 1 makes r 10, giving 1; a sum of
    // 23 leaves 1, so the digit is 1.
    const int r = 11 - nSum % 11;
    return r < 10 ? r : (r == 10 ? 1 : 0);
}

QString ccControl(const QString& cBanco, const QString& cOficina, const QString& cCuenta)
{
    // The two digits are joined as text: one over bank plus office, one over the account.
    return QString::number(controlDigit(cBanco + cOficina)) + QString::number(controlDigit(cCuenta));
}

} // namespace

// ---- Tax ids ----------------------------------------------------------------

QString LETRANIF(const QString& cNif)
{
    static const QString cLetras = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
    const QString c = cNif.trimmed();
    int i = 0;
    int nMod = 0;
    bool lNonZero = false;
    // An NIE's leading X, Y or Z stands for the digit 0, 1 or 2.
    if (!c.isEmpty()) {
        // indexOf maps X, Y, Z to 0, 1, 2, and the loop then starts after the prefix.
        const int nPre = QStringLiteral("XYZ").indexOf(c.at(0));
        if (nPre >= 0) {
            nMod = nPre;
            lNonZero = nPre > 0;
            i = 1;
        }
    }
    // Digits are read up to the first non-digit, so the trailing letter is ignored.
    for (; i < c.size() && isAsciiDigit(c.at(i)); ++i) {
        const int d = c.at(i).unicode() - '0';
        // Reducing mod 23 at each digit keeps any length of input from overflowing; 12345678
        // leaves 14, the fifteenth letter, 'Z'.
        nMod = (nMod * 10 + d) % 23;
        lNonZero = lNonZero || d != 0;
    }
    // Input with no digits or only zeros gives a blank.
    return lNonZero ? QString(cLetras.at(nMod)) : QStringLiteral(" ");
}

bool CHKNIF(const QString& cNif, QString* cMsg, bool lShowMsg)
{
    TMsgSlot oSlot(cMsg, lShowMsg);
    const QString c = cNif.trimmed();
    if (c.isEmpty())
        return oSlot.fail(QStringLiteral("NIF en blanco no válido"));
    // All but the last character must be digits, after an optional leading X, Y or Z.
    const QString cCuerpo = c.left(c.size() - 1);
    const int nFrom = (!cCuerpo.isEmpty() && QStringLiteral("XYZ").contains(cCuerpo.at(0))) ? 1 : 0;
    if (!allDigits(cCuerpo.mid(nFrom)))
        return oSlot.fail(QStringLiteral("NIF erróneo, todas las posiciones han de ser numéricas excepto la última"));
    // The letter is worked out first so the two messages below can name the one expected.
    const QString cLetra = LETRANIF(c);
    const QChar cUltima = c.back();
    if (!cUltima.isLetter())
        return oSlot.fail(QStringLiteral("NIF erróneo, la última posición debe ser una letra (") + cLetra + ")");
    // The table holds capitals only, so a lower-case letter does not match.
    if (QString(cUltima) != cLetra)
        return oSlot.fail(QStringLiteral("NIF erróneo, la letra debería ser la '") + cLetra + "'");
    return true;
}

bool CHKCIF(const QString& cCif, QString* cMsg, bool lShowMsg)
{
    TMsgSlot oSlot(cMsg, lShowMsg);
    // At least eight characters, the second to the eighth all digits; the kind of the first is
    // checked next.
    if (cCif.size() < 8 || !allDigits(cCif.mid(1, 7)))
        return oSlot.fail(QStringLiteral("CIF erróneo, las posiciones desde 2 a 7 deben ser numéricas"));
    const QChar cPrimera = cCif.at(0);
    // Ids of natural persons (NIE, and the K, L and M NIFs) share the form;
    // they are not company ids and carry no company control character.
    if (QStringLiteral("TXYZLMK").contains(cPrimera))
        return true;
    if (!QStringLiteral("ABCDEFGHJNPQRSUVW").contains(cPrimera))
        return oSlot.fail(QStringLiteral("CIF erróneo, letra '") + cPrimera + QStringLiteral("' de Sociedad no es válida"));

    int nA = 0, nB = 0;
    // Example A58818501: the doubled digits 5, 8, 8, 0 give 1+7+7+0 = 15, the others 8, 1, 5 give
    // 14, so the sum is 29.
    for (int i = 1; i <= 7; ++i) {
        const int d = cCif.at(i).unicode() - '0';
        if (i % 2 == 0) {
            nA += d;  // positions 3, 5, 7
        } else {
            const int d2 = d * 2;  // positions 2, 4, 6, 8
            nB += d2 >= 10 ? d2 - 9 : d2;
        }
    }
    const int nS = nA + nB;
    // 10 minus the sum's last digit, or 0 when that digit is 0; for 29 the control is 1.
    const int nControl = nS % 10 == 0 ? 0 : 10 - nS % 10;
    const QString cDigito = QString::number(nControl);
    // The same control as a letter, indexed by its value: 1 gives 'A', 0 gives 'J'.
    const QString cLetra = QString(QStringLiteral("JABCDEFGHI").at(nControl));
    const QString cResto = cCif.mid(8);

    // Public bodies, churches and the like (P, Q, S) end in a letter; every
    // other kind is accepted with either its control digit or its letter.
    if (!QStringLiteral("PQS").contains(cPrimera) && !cResto.isEmpty() && isAsciiDigit(cResto.at(0))) {
        if (cResto == cDigito)
            return true;
        return oSlot.fail(QStringLiteral("CIF erróneo, la última cifra debe ser '") + cDigito + "'");
    }
    // toUpper lets a lower-case control letter match.
    if (cResto.toUpper() == cLetra)
        return true;
    return oSlot.fail(QStringLiteral("CIF erróneo, la última cifra debe ser '") + cLetra + "'");
}

bool CHKBCOCUENTA(const QString& cBanco, const QString& cOficina, const QString& cDC, const QString& cCuenta,
                  QString* cMsg, bool lShowMsg)
{
    TMsgSlot oSlot(cMsg, lShowMsg);
    // Blanks are tested before lengths and lengths before digits, so the first broken rule in that
    // order gives the message.
    if (cBanco.isEmpty())
        return oSlot.fail(QStringLiteral("Banco en blanco no válido"));
    if (cOficina.isEmpty())
        return oSlot.fail(QStringLiteral("Oficina bancaria en blanco no válida"));
    if (cCuenta.isEmpty())
        return oSlot.fail(QStringLiteral("Cuenta bancaria en blanco no válida"));
    if (cBanco.size() != 4)
        return oSlot.fail(QStringLiteral("El código de banco ha de tener 4 caracteres"));
    if (cOficina.size() != 4)
        return oSlot.fail(QStringLiteral("El código de oficina bancaria ha de tener 4 caracteres"));
    if (cDC.size() != 2)
        return oSlot.fail(QStringLiteral("El código de DC bancario ha de tener 2 caracteres"));
    if (cCuenta.size() != 10)
        return oSlot.fail(QStringLiteral("El código de cuenta bancaria ha de tener 10 caracteres"));
    if (!allDigits(cBanco))
        return oSlot.fail(QStringLiteral("Banco erróneo, todas las posiciones han de ser numéricas"));
    if (!allDigits(cOficina))
        return oSlot.fail(QStringLiteral("Oficina bancaria errónea, todas las posiciones han de ser numéricas"));
    if (!allDigits(cCuenta))
        return oSlot.fail(QStringLiteral("Cuenta bancaria errónea, todas las posiciones han de ser numéricas"));
    // cDC is never tested for digits; any other text simply fails this comparison.
    const QString cCalc = ccControl(cBanco, cOficina, cCuenta);
    if (cDC != cCalc)
        return oSlot.fail(QStringLiteral("Dígito de control bancario erróneo, debería ser '") + cCalc + "'");
    return true;
}

bool CHKIBAN(const QString& cIban, const QString& cBanco, const QString& cOficina, const QString& cDC,
             const QString& cCuenta, QString* cMsg, bool lShowMsg)
{
    // An account typed only in part is named as such, with the parts that
    // are missing, rather than as one blank part.
    const QString aPartes[] = {cBanco, cOficina, cDC, cCuenta};
    const char* const aNombres[] = {"el banco", "la oficina", "el DC", "el número de cuenta"};
    QStringList aFaltan;
    // A typed IBAN alone also marks the account as begun.
    bool lAlguna = !cIban.trimmed().isEmpty();
    for (int i = 0; i < 4; ++i) {
        if (aPartes[i].trimmed().isEmpty())
            aFaltan << QString::fromUtf8(aNombres[i]);
        else
            lAlguna = true;
    }
    // With every part blank and no IBAN nothing is reported here; CHKBCOCUENTA then reports the
    // blank bank.
    if (lAlguna && !aFaltan.isEmpty()) {
        TMsgSlot oSlot(cMsg, lShowMsg);
        return oSlot.fail(QStringLiteral("Cuenta bancaria incompleta: falta ") + aFaltan.join(QStringLiteral(", ")));
    }
    if (!CHKBCOCUENTA(cBanco, cOficina, cDC, cCuenta, cMsg, lShowMsg))
        return false;
    // From here messages are only collected: lShow false clears the caller's string even in show
    // mode, and failQuiet never alerts.
    TMsgSlot oSlot(cMsg, false);
    const QString cPais = cIban.left(2).toUpper();
    const auto isLetter = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    if (cPais.size() < 2 || !isLetter(cPais.at(0)) || !isLetter(cPais.at(1)))
        return oSlot.failQuiet(QStringLiteral("No ha indicado el código de País en las dos primeras posiciones del IBAN"));

    // ISO 7064 MOD 97-10 over the account, the country's letters as numbers
    // (A = 10 ... Z = 35) and "00", taken a digit at a time.
    const QString cBase = cBanco + cOficina + ccControl(cBanco, cOficina, cCuenta) + cCuenta
                          + QString::number(cPais.at(0).unicode() - 'A' + 10)
                          + QString::number(cPais.at(1).unicode() - 'A' + 10) + QStringLiteral("00");
    // Folding one digit at a time keeps nMod below 97, so the 26-digit number never has to fit in
    // an integer.
    int nMod = 0;
    for (QChar c : cBase)
        nMod = (nMod * 10 + (c.unicode() - '0')) % 97;
    // 98 minus the remainder, padded to two digits: a remainder of 96 gives "02".
    const QString cEsperado = QStringLiteral("%1").arg(98 - nMod, 2, 10, QLatin1Char('0'));
    // Compared as text with the third and fourth characters as typed.
    if (cIban.mid(2, 2) == cEsperado)
        return true;
    return oSlot.failQuiet(QStringLiteral("Dígito de control IBAN inválido. Debería ser: ") + cEsperado);
}

// Empty text passes, and with lAllowDot so does any number of dots, as in "1.2.3".
bool ISSTRNUM(const QString& cText, bool lAllowDot)
{
    for (QChar c : cText)
        if (!isAsciiDigit(c) && !(lAllowDot && c == QLatin1Char('.')))
            return false;
    return true;
}

// ---- Dates ------------------------------------------------------------------

QDate FIRSTDAYYEAR() { return FIRSTDAYYEAR(QDate::currentDate().year()); }
QDate FIRSTDAYYEAR(int nYear) { return QDate(nYear, 1, 1); }
// An invalid date gives an invalid date rather than the current year's.
QDate FIRSTDAYYEAR(const QDate& dDate) { return dDate.isValid() ? QDate(dDate.year(), 1, 1) : QDate(); }
QDate LASTDAYYEAR() { return LASTDAYYEAR(QDate::currentDate().year()); }
QDate LASTDAYYEAR(int nYear) { return QDate(nYear, 12, 31); }
QDate LASTDAYYEAR(const QDate& dDate) { return dDate.isValid() ? QDate(dDate.year(), 12, 31) : QDate(); }

QDate FORCEYEAR(const QDate& dDate, int nYear)
{
    if (!dDate.isValid())
        return QDate();
    if (dDate.year() == nYear)
        return dDate;
    return QDate(nYear, dDate.month(), dDate.day());  // invalid (empty) for 29 February
}

QDate FORCEYEAR(int nYear) { return FORCEYEAR(QDate::currentDate(), nYear); }

// The QVariant's type follows lAsDate: the month's last date, or its day count, 0 for an invalid
// date.
QVariant LASTDAY(const QDate& dDate, bool lAsDate)
{
    if (!dDate.isValid())
        return lAsDate ? QVariant(QDate()) : QVariant(0);
    if (lAsDate)
        return QDate(dDate.year(), dDate.month(), dDate.daysInMonth());
    return dDate.daysInMonth();
}

QDate SUMMESES(const QDate& dDate, int nMonths)
{
    if (!dDate.isValid())
        return QDate();
    // Division and remainder truncate toward zero, so negative counts give a negative offset that
    // the branches below wrap; January 2024 less 14 months: 2023, month -1, wrapped to November
    // 2022.
    int nYear = dDate.year() + nMonths / 12;
    int nMonth = dDate.month() + nMonths % 12;
    if (nMonth > 12) {
        ++nYear;
        nMonth -= 12;
    } else if (nMonth < 1) {
        --nYear;
        nMonth += 12;
    }
    // The day is clamped to the target month: 31 January 2024 plus one month gives 29 February
    // 2024.
    const int nDays = QDate(nYear, nMonth, 1).daysInMonth();
    return QDate(nYear, nMonth, std::min(dDate.day(), nDays));
}

QString DTOSSEP(const QDate& dDate, const QString& cSep)
{
    // The blank form keeps the separators: with "-" it is " - - ".
    if (!dDate.isValid())
        return QStringLiteral(" ") + cSep + QStringLiteral(" ") + cSep + QStringLiteral(" ");
    // Year, month and day are zero-padded: 5 March 2024 with "/" gives "2024/03/05".
    return QStringLiteral("%1%2%3%4%5")
        .arg(dDate.year(), 4, 10, QLatin1Char('0'))
        .arg(cSep)
        .arg(dDate.month(), 2, 10, QLatin1Char('0'))
        .arg(cSep)
        .arg(dDate.day(), 2, 10, QLatin1Char('0'));
}

// ---- Texts and numbers ------------------------------------------------------

QString CNUM(double nValue, int nLen, int nDec)
{
    Q_UNUSED(nLen);
    // A negative count of decimals is treated as 0; rounding happens before formatting, so the
    // text shows exactly nDec places.
    nDec = std::max(0, nDec);
    return QString::number(Importes::Redondea(nValue, nDec), 'f', nDec);
}

QString JOIN(const QStringList& aParts)
{
    // The parts are joined with no separator.
    return aParts.join(QString());
}

QString CAPITALIZE(const QString& cText)
{
    // ".." becomes a blank first, so "JUAN..PEREZ" is two words.
    const QString c = QString(cText).replace(QStringLiteral(".."), QStringLiteral(" "));
    QString cOut;
    cOut.reserve(c.size());
    int i = 0;
    const int n = int(c.size());
    while (i < n) {
        // Each blank is copied on its own, so runs of blanks are kept.
        if (c.at(i) == QLatin1Char(' ')) {
            cOut += c.at(i++);
            continue;
        }
        // A word runs to the next blank outside quotes.
        int j = i;
        bool lQuote = false;
        // A quote toggles lQuote, so blanks inside quotes do not end the word.
        while (j < n && (lQuote || c.at(j) != QLatin1Char(' '))) {
            if (c.at(j) == QLatin1Char('"'))
                lQuote = !lQuote;
            ++j;
        }
        const QString cWord = c.mid(i, j - i);
        // "DE LA EMPRESA S.L." becomes "de la Empresa S.L.": short words lowered, longer ones
        // capitalised, dotted ones kept.
        if (cWord.count(QLatin1Char('.')) >= 2)
            cOut += cWord;  // initials and abbreviations such as "S.L." stay as written
        else if (cWord.size() > 2)
            cOut += cWord.left(1).toUpper() + cWord.mid(1).toLower();
        else
            cOut += cWord.toLower();
        i = j;
    }
    return cOut;
}

int ATCOUNT(const QString& cFind, const QString& cText)
{
    if (cFind.isEmpty())
        return 0;
    int nCount = 0;
    // Searching again from nPos + 1 counts overlapping matches: "aa" in "aaaa" gives 3.
    for (qsizetype nPos = cText.indexOf(cFind); nPos >= 0; nPos = cText.indexOf(cFind, nPos + 1))
        ++nCount;
    return nCount;
}

// True once nMax matches are found, stopping the search there; an nMax of 0 or less is true at
// once, even for empty cFind.
bool ATCOUNT(const QString& cFind, const QString& cText, int nMax)
{
    if (cFind.isEmpty())
        return nMax <= 0;
    int nCount = 0;
    if (nCount >= nMax)
        return true;
    for (qsizetype nPos = cText.indexOf(cFind); nPos >= 0; nPos = cText.indexOf(cFind, nPos + 1))
        if (++nCount >= nMax)
            return true;
    return false;
}

// 1-based position of the nth match, 0 when there is none: "a" in "banana" for n = 2 gives 4.
int ATNEXT(const QString& cFind, const QString& cText, int nOccurrence)
{
    if (cFind.isEmpty() || nOccurrence < 1)
        return 0;
    int nCount = 0;
    for (qsizetype nPos = cText.indexOf(cFind); nPos >= 0; nPos = cText.indexOf(cFind, nPos + 1))
        if (++nCount == nOccurrence)
            return int(nPos) + 1;
    return 0;
}

// Text gives its leading number, true and false give 1 and 0, and dates and other types give 0.
double TONUMBER(const QVariant& uValue)
{
    if (uValue.typeId() == QMetaType::QString)
        return leadingNumber(uValue.toString());
    if (uValue.typeId() == QMetaType::Bool)
        return uValue.toBool() ? 1.0 : 0.0;
    if (isNumericType(uValue))
        return uValue.toDouble();
    return 0.0;
}

QString SMARTPICT(int nLen, int nDec, const QString& cFunc)
{
    // nLen counts the decimal point: 10 and 2 give seven integer places, "9,999,999.99".
    const int nInt = std::max(0, nDec > 0 ? nLen - nDec - 1 : nLen);
    QString cInt;
    for (int i = 0; i < nInt; ++i) {
        if (i > 0 && i % 3 == 0)
            cInt.prepend(QLatin1Char(','));
        cInt.prepend(QLatin1Char('9'));
    }
    QString cPict = cInt;
    if (nDec > 0)
        cPict += QLatin1Char('.') + QString(nDec, QLatin1Char('9'));
    // A function code goes first with '@' and a blank: "Z" gives "@Z 9,999,999.99".
    if (!cFunc.isEmpty())
        cPict = QLatin1Char('@') + cFunc + QLatin1Char(' ') + cPict;
    return cPict;
}

QString VALTYPE(const QVariant& uValue)
{
    // Invalid comes first, then numbers, so char types read as "N" before the switch.
    if (!uValue.isValid())
        return QStringLiteral("U");
    if (isNumericType(uValue))
        return QStringLiteral("N");
    switch (uValue.typeId()) {
    case QMetaType::QString: case QMetaType::QChar: case QMetaType::QByteArray:
        return QStringLiteral("C");
    case QMetaType::QDate:
        return QStringLiteral("D");
    case QMetaType::Bool:
        return QStringLiteral("L");
    case QMetaType::QDateTime:
        return QStringLiteral("T");
    case QMetaType::QVariantList: case QMetaType::QStringList:
        return QStringLiteral("A");
    case QMetaType::QVariantHash: case QMetaType::QVariantMap:
        return QStringLiteral("H");
    case QMetaType::Nullptr:
        return QStringLiteral("U");
    default:
        return QStringLiteral("O");
    }
}

QString VALUETOTEXT(const QVariant& uValue)
{
    const QString t = VALTYPE(uValue);
    if (t == QLatin1String("N")) {
        switch (uValue.typeId()) {
        case QMetaType::Double: case QMetaType::Float:
            // Doubles use the shortest form, so 0.1 prints "0.1" and not a 17-digit expansion.
            return shortestNumber(uValue.toDouble());
        default:
            return uValue.toString();
        }
    }
    if (t == QLatin1String("D"))
        return uValue.toDate().isValid() ? uValue.toDate().toString(QStringLiteral("dd-MM-yyyy")) : QString();
    if (t == QLatin1String("L"))
        return uValue.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    if (t == QLatin1String("U"))
        return QStringLiteral("NIL");
    return uValue.toString();
}

// ---- Lists ------------------------------------------------------------------

QString ARRAY2STRING(const QVariantList& aValues, const QString& cSep, bool lTyped)
{
    QStringList aOut;
    aOut.reserve(aValues.size());
    for (const QVariant& u : aValues) {
        const QString t = VALTYPE(u);
        QString cText;
        // Dates here use yyyy.MM.dd, the format STRING2ARRAY reads back, rather than VALUETOTEXT's
        // dd-MM-yyyy.
        if (t == QLatin1String("D"))
            cText = u.toDate().isValid() ? u.toDate().toString(QStringLiteral("yyyy.MM.dd")) : QString();
        else
            cText = VALUETOTEXT(u);
        // Typed pieces read like "~N~12.5" or "~D~2024.03.05".
        aOut << (lTyped ? QLatin1Char('~') + t + QLatin1Char('~') + cText : cText);
    }
    return aOut.join(cSep);
}

QVariantList STRING2ARRAY(const QString& cText, const QString& cSep)
{
    QVariantList aOut;
    if (cText.isEmpty())
        return aOut;
    QStringList aPieces;
    if (cSep.isEmpty()) {
        aPieces << cText;
    } else {
        // With "," the text "a,b," gives "a", "b" and an empty last piece; with "||" the text
        // "a||b||" gives only "a" and "b".
        aPieces = cText.split(cSep, Qt::KeepEmptyParts);
        // A longer separator closing the text ends the list; a one-character
        // one leaves an empty last piece.
        if (cSep.size() > 1 && cText.endsWith(cSep))
            aPieces.removeLast();
    }
    // Only the first piece decides whether the list is typed; later pieces without '~' stay text.
    const bool lTyped = !aPieces.isEmpty() && aPieces.first().startsWith(QLatin1Char('~'));
    for (const QString& cPiece : aPieces) {
        if (!lTyped || !cPiece.startsWith(QLatin1Char('~'))) {
            aOut << cPiece;
            continue;
        }
        const QChar cType = cPiece.size() > 1 ? cPiece.at(1) : QChar();
        const qsizetype nSecond = cPiece.indexOf(QLatin1Char('~'), 1);
        const QString cValue = nSecond >= 0 ? cPiece.mid(nSecond + 1) : QString();
        // N always gives a double, even for an integer written out; any other code, "NIL" under U
        // among them, is read back as text.
        if (cType == QLatin1Char('N'))
            aOut << leadingNumber(cValue);
        else if (cType == QLatin1Char('D'))
            aOut << QDate::fromString(cValue, QStringLiteral("yyyy.MM.dd"));
        else if (cType == QLatin1Char('L'))
            aOut << (cValue == QLatin1String(".T."));
        else
            aOut << cValue;
    }
    return aOut;
}

// nCol is 1-based; a short row gives an invalid QVariant for that column.
QVariantList ARRAYCOL(const QList<QVariantList>& aRows, int nCol)
{
    QVariantList aOut;
    aOut.reserve(aRows.size());
    for (const QVariantList& aRow : aRows)
        aOut << aRow.value(nCol - 1);
    return aOut;
}

QVariant AVALUE(const QVariantList& aList, const QVariant& uIndex, const QVariant& uDefault)
{
    if (isNumericType(uIndex)) {
        const int n = uIndex.toInt();
        // A numeric index is 1-based; out of range gives uDefault.
        return (n < 1 || n > aList.size()) ? uDefault : aList.at(n - 1);
    }
    // A text index looks for an equal text element and returns that element, not its position.
    if (uIndex.typeId() == QMetaType::QString) {
        for (const QVariant& u : aList)
            if (u.typeId() == QMetaType::QString && u.toString() == uIndex.toString())
                return u;
    }
    return uDefault;
}

QVariantList& AADDAUTO(QVariantList& aList, const QVariant& uValue)
{
    // QVariant equality decides duplicates; the list is changed in place and returned for
    // chaining.
    if (!aList.contains(uValue))
        aList << uValue;
    return aList;
}

double ATOTAL(const QVariantList& aList, int nCol)
{
    double nSum = 0.0;
    for (const QVariant& u : aList) {
        // With nCol 0 or less the numeric elements are summed; otherwise column nCol of each
        // nested list is.
        if (nCol <= 0) {
            if (isNumericType(u))
                nSum += u.toDouble();
        } else if (u.typeId() == QMetaType::QVariantList) {
            const QVariant v = u.toList().value(nCol - 1);
            // Only numeric values are added; text such as "5" is skipped, not converted.
            if (isNumericType(v))
                nSum += v.toDouble();
        }
    }
    return nSum;
}

QVariantHash ARRAY2HASH(const QVariantList& aValues, const QStringList& aKeys)
{
    QVariantHash h;
    // The keys drive the loop: a missing value is stored as an invalid QVariant, and a repeated
    // key keeps the later value.
    for (int i = 0; i < aKeys.size(); ++i)
        h.insert(aKeys.at(i), aValues.value(i));
    return h;
}

// ---- Files ------------------------------------------------------------------

bool MEMOWRIT(const QString& cFile, const QByteArray& aBytes)
{
    // Never through a link at the name, and its owner's only.
    return ficheros::EscribeEntero(cFile, aBytes);
}

bool MEMOWRIT(const QString& cFile, const QString& cText)
{
    // Text is written as UTF-8.
    return MEMOWRIT(cFile, cText.toUtf8());
}

bool LISDIR(const QString& cPath)
{
    // Any existing path counts, a plain file as well as a folder.
    return !cPath.isEmpty() && QFileInfo::exists(cPath);
}

namespace {

QFileInfo firstMatch(const QString& cFile)
{
    const QFileInfo fi(cFile);
    const QString cName = fi.fileName();
    // A wildcard name gives the first match by name in its folder, hidden and system files
    // included.
    if (cName.contains(QLatin1Char('*')) || cName.contains(QLatin1Char('?'))) {
        const QFileInfoList aList = QDir(fi.absolutePath())
                                        .entryInfoList({cName}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        return aList.isEmpty() ? QFileInfo() : aList.first();
    }
    // Without a wildcard only an existing regular file matches; the empty QFileInfo returned
    // otherwise is what callers test through filePath().
    return fi.isFile() ? fi : QFileInfo();
}

} // namespace

QVariant FILESIZE(const QString& cFile)
{
    const QFileInfo fi = firstMatch(cFile);
    return fi.filePath().isEmpty() ? QVariant() : QVariant(fi.size());
}

QVariant FILEDATE(const QString& cFile)
{
    const QFileInfo fi = firstMatch(cFile);
    return fi.filePath().isEmpty() ? QVariant() : QVariant(fi.lastModified().date());
}

QVariant FILETIME(const QString& cFile)
{
    const QFileInfo fi = firstMatch(cFile);
    // The time comes as "hh:mm:ss" text, not a QTime.
    return fi.filePath().isEmpty() ? QVariant()
                                   : QVariant(fi.lastModified().time().toString(QStringLiteral("hh:mm:ss")));
}

QVariant FILEATTR(const QString& cFile)
{
    const QFileInfo fi = firstMatch(cFile);
    if (fi.filePath().isEmpty())
        return QVariant();
    QString c;
    // A read-only hidden file gives "RHA"; 'A' is always present.
    if (!fi.isWritable())
        c += QLatin1Char('R');
    if (fi.isHidden())
        c += QLatin1Char('H');
    c += QLatin1Char('A');  // a plain file, as the archive bit marks it
    return c;
}

// ---- Other ------------------------------------------------------------------

bool REPFILTERFILAVACIA(const QVariantList& aColumnValues)
{
    // A row counts as filled when any value is non-zero at two decimals; 0.004 rounds to 0, and
    // text is read by its leading number.
    for (const QVariant& u : aColumnValues)
        if (Importes::Redondea(TONUMBER(u), 2) != 0.0)
            return true;
    return false;
}

// The reflected CRC-32 with polynomial 0xEDB88320; "123456789" gives 0xCBF43926.
quint32 Crc32(const QByteArray& aBytes)
{
    // The 256-entry table is built once, on the first call.
    static const auto aTable = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones and inverting at the end lets leading zero bytes change the result.
    quint32 nCrc = 0xFFFFFFFFu;
    for (char ch : aBytes)
        nCrc = aTable[(nCrc ^ quint8(ch)) & 0xFFu] ^ (nCrc >> 8);
    return nCrc ^ 0xFFFFFFFFu;
}

namespace {

// The digest's key is put together when needed rather than kept as one
// string in the binary.
QByteArray integrityKey()
{
    const char aPieces[] = {'T', 'b', 'L', '-', 'd', 'S', 'i', '#', '7', 'q', 'R', 'o', 'w', 'C', 'k'};
    QByteArray k;
    for (char c : aPieces)
        k.append(c);
    return k;
}

} // namespace

quint32 DATASETINTEGRITYCHECK(const vsql::AbstractDataset& oDataset, int nRow, const QStringList& aFieldNames)
{
    const QByteArray aKey = integrityKey();
    QByteArray aAll;
    for (const QString& cField : aFieldNames) {
        const QVariant u = oDataset.value(nRow, cField);
        // Null and invalid values share one marker text, so they give the same digest.
        const QString cText = (u.isNull() || !u.isValid()) ? QStringLiteral("<NULL>") : u.toString();
        // Each field adds 64 hex characters of HMAC-SHA256, so changing the field order changes
        // the result.
        aAll += QMessageAuthenticationCode::hash(cText.toUtf8(), aKey, QCryptographicHash::Sha256).toHex();
    }
    // The joined digests are reduced to 32 bits by Crc32.
    return Crc32(aAll);
}
