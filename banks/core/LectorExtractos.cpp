// The two statement formats read from bytes, on QtCore alone (the fuzz
// targets build this file by itself). Both readers go through the file once,
// keeping one record or one entry at a time besides the movements they
// return, so a statement of hundreds of thousands of movements costs a few
// times its size and time in proportion to it.

#include "banks/core/LectorBancos.h"

#include "services/Importes.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace bancos {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool sonDigitos(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// An optional numeric field (document, reference 1): blanks read as 0, and
// so does text that is not a number, which some banks put there.
qint64 numeroOpcional(QStringView s)
{
    const QStringView t = s.trimmed();
    return sonDigitos(t) ? t.toLongLong() : 0;
}

QString rtrim(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n).toString();
}

// ------------------------------------------------------------------ Norma 43

struct TLinea {
    int nNum = 0;
    QString c;   // exactly 80 characters
};

QString errLinea(int nLinea, const QString& cMotivo)
{
    return QStringLiteral("Fichero Norma 43 incorrecto en la línea %1: %2").arg(nLinea).arg(cMotivo);
}

// Hands the records of the file one by one to bRegistro. Lines may end in
// CR LF, LF or CR, or not at all (records of 80 characters one after
// another); a last line without end, trailing blanks cut from a record and a
// final Ctrl-Z are all accepted.
template <class F>
bool recorreRegistros(const QByteArray& cDatos, F bRegistro, QString& cError)
{
    qsizetype nFin = cDatos.size();
    while (nFin > 0 && (cDatos.at(nFin - 1) == 0x1A || cDatos.at(nFin - 1) == '\n' || cDatos.at(nFin - 1) == '\r'))
        --nFin;
    const QByteArrayView b(cDatos.constData(), nFin);
    char cSep = 0;
    if (b.contains('\n'))
        cSep = '\n';
    else if (b.contains('\r'))
        cSep = '\r';
    int nNum = 0;
    TLinea l;
    for (qsizetype i = 0; i < nFin;) {
        qsizetype j = cSep ? b.indexOf(cSep, i) : std::min(nFin, i + 80);
        if (j < 0)
            j = nFin;
        QByteArrayView t = b.sliced(i, j - i);
        i = cSep ? j + 1 : j;
        ++nNum;
        if (t.endsWith('\r'))
            t.chop(1);
        QString c = QString::fromLatin1(t);
        if (c.trimmed().isEmpty())
            continue;
        c = rtrim(c);
        if (c.size() > 80) {
            cError = errLinea(nNum, QStringLiteral("el registro tiene %1 caracteres y deben ser 80").arg(c.size()));
            return false;
        }
        l.nNum = nNum;
        l.c = c.leftJustified(80, QLatin1Char(' '));
        if (!bRegistro(l))
            return false;
    }
    return true;
}

// Positions counted from 1, as the bank's booklet gives them.
inline QStringView pos(const QString& c, int nDesde, int nLargo) { return QStringView(c).mid(nDesde - 1, nLargo); }

bool leeFecha(const TLinea& l, int nDesde, int nPeriodo, QDate& d, QString& cError)
{
    // Read in place: a statement has hundreds of thousands of dates.
    const QStringView t = pos(l.c, nDesde, 6);
    d = sonDigitos(t) ? QDate((nPeriodo / 100) * 100 + t.left(2).toInt(), t.mid(2, 2).toInt(), t.mid(4, 2).toInt()) : QDate();
    if (!d.isValid()) {
        cError = errLinea(l.nNum, QStringLiteral("la fecha «%1» no es válida").arg(t.trimmed().toString()));
        return false;
    }
    return true;
}

bool leeImporte(const TLinea& l, int nDesde, int nLargo, qint64& n, QString& cError, const QString& cQue)
{
    const QStringView t = pos(l.c, nDesde, nLargo);
    if (!sonDigitos(t)) {
        cError = errLinea(l.nNum, QStringLiteral("%1 «%2» no es numérico").arg(cQue, t.trimmed().toString()));
        return false;
    }
    n = t.toLongLong();
    return true;
}

bool leeClave(const TLinea& l, int nPos, bool& lDebe, QString& cError, const QString& cQue)
{
    const QStringView t = pos(l.c, nPos, 1);
    if (t != QLatin1String("1") && t != QLatin1String("2")) {
        cError = errLinea(l.nNum, QStringLiteral("la clave de %1 «%2» no es 1 ni 2").arg(cQue, t.trimmed().toString()));
        return false;
    }
    lDebe = t == QLatin1String("1");
    return true;
}

bool divisaEuro(QStringView cDivisa)
{
    const QString t = cDivisa.trimmed().toString().toUpper();
    return t.isEmpty() || t == QLatin1String("978") || t == QLatin1String("EUR");
}

// ------------------------------------------------------------------ camt.053

// Deeper than any camt.053 message goes; past it the file is refused
// rather than followed.
constexpr int kMaxNivel = 64;

// The text of a leaf element with where it was and its currency.
struct TValor {
    QString c;
    QString cDivisa;   // the "Ccy" attribute of amounts
    qint64 nLinea = 0;
    bool lHay = false;
};

// A camt amount ("1234.5", "0.45") in cents; more than two decimals only
// when they are zeros.
bool importeCamt(const TValor& v, qint64& nCent, QString& cError)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,15})(?:\\.(\\d{1,5}))?$"));
    const QString t = v.c.trimmed();
    const auto m = re.match(t);
    if (!m.hasMatch()) {
        cError = QStringLiteral("el importe «%1» de la línea %2 no es válido").arg(t.left(40)).arg(v.nLinea);
        return false;
    }
    QString cDec = m.captured(2).leftJustified(5, QLatin1Char('0'));
    if (cDec.mid(2) != QLatin1String("000")) {
        cError = QStringLiteral("el importe «%1» de la línea %2 tiene más de dos decimales").arg(t).arg(v.nLinea);
        return false;
    }
    if (!v.cDivisa.isEmpty() && v.cDivisa.trimmed().toUpper() != QLatin1String("EUR")) {
        cError = QStringLiteral("la divisa «%1» de la línea %2 no es el euro").arg(v.cDivisa.left(20)).arg(v.nLinea);
        return false;
    }
    nCent = m.captured(1).toLongLong() * 100 + cDec.left(2).toLongLong();
    return true;
}

QDate fechaCamt(const QString& c) { return QDate::fromString(c.trimmed().left(10), QStringLiteral("yyyy-MM-dd")); }

// Words into lines of at most nAncho characters, each ending in CR LF. A
// character is what the reader sees as one: a letter with its accents, an
// emoji with its modifiers, never half of a pair of UTF-16 units. A word
// longer than a line is cut into whole lines; each piece is copied once, so
// time grows with the text and not with the square of a word.
QString enLineas(const QString& cTexto, int nAncho)
{
    QString cOut, cLinea;
    qsizetype nLinea = 0;   // characters in cLinea
    const QString cLimpio = cTexto.simplified();
    std::vector<qsizetype> aCortes;
    for (QStringView w : QStringView(cLimpio).tokenize(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Where each run of nAncho characters of the word ends.
        aCortes.clear();
        qsizetype nCar = 0;
        QTextBoundaryFinder oCar(QTextBoundaryFinder::Grapheme, w.data(), w.size());
        for (qsizetype p = oCar.toNextBoundary(); p > 0; p = oCar.toNextBoundary())
            if (++nCar % nAncho == 0)
                aCortes.push_back(p);
        // Whole lines while more than a line is left; the rest goes on.
        const qsizetype nEnteras = nCar > 0 ? (nCar - 1) / nAncho : 0;
        qsizetype i = 0;
        for (qsizetype k = 0; k < nEnteras; ++k) {
            if (!cLinea.isEmpty()) {
                cOut += cLinea + kCrLf;
                cLinea.clear();
            }
            cOut += w.mid(i, aCortes[k] - i);
            cOut += kCrLf;
            i = aCortes[k];
        }
        const QStringView r = w.mid(i);
        const qsizetype nR = nCar - nEnteras * nAncho;
        if (r.isEmpty())
            continue;
        if (cLinea.isEmpty()) {
            cLinea = r.toString();
            nLinea = nR;
        } else if (nLinea + 1 + nR <= nAncho) {
            cLinea += QLatin1Char(' ');
            cLinea += r;
            nLinea += 1 + nR;
        } else {
            cOut += cLinea + kCrLf;
            cLinea = r.toString();
            nLinea = nR;
        }
    }
    if (!cLinea.isEmpty())
        cOut += cLinea + kCrLf;
    return cOut;
}

// What an entry ("Ntry") brings, kept only until it becomes a movement.
struct TEntradaCamt {
    qint64 nLinea = 0;
    TValor oAmt;
    QString cSts, cInd, cBookDtTm, cBookDt, cValDtTm, cValDt, cNtryRef, cAcctSvcrRef, cEndToEnd, cAddtl, cCod;
    QStringList aUstrd;   // the remittance lines of every transaction, in order
};

struct TSaldoCamt {
    qint64 nLinea = 0;
    QString cTipo, cInd;
    TValor oAmt;
};

struct TGrupoResumen {
    qint64 nLinea = 0;
    bool lHay = false;
    QString cNum;
    TValor oSum;
};

// A statement ("Stmt") while it is read.
struct TStmtCamt {
    qint64 nLinea = 0;
    QString cIban, cOtro, cNm, cPstCd, cDesde, cHasta;
    std::vector<TSaldoCamt> aSaldos;
    bool lResumen = false;   // the first summary only
    TGrupoResumen oCdt, oDbt;
    QList<TMovBanco> aMov;   // the entries read, in the file's order
};

void pon(QString& c, const QString& v)
{
    if (c.isEmpty())
        c = v;
}

// An entry read whole becomes a movement, or refuses the file.
bool cierraEntrada(TEntradaCamt& e, TStmtCamt& s, QString& cError)
{
    if (!e.cSts.isEmpty() && e.cSts != QLatin1String("BOOK"))
        return true;   // pending or informative entries are not on the account yet
    if (!e.oAmt.lHay) {
        cError = QStringLiteral("el apunte de la línea %1 no tiene importe (Amt)").arg(e.nLinea);
        return false;
    }
    if (e.cInd != QLatin1String("CRDT") && e.cInd != QLatin1String("DBIT")) {
        cError = QStringLiteral("el apunte de la línea %1 no indica si es abono o cargo (CdtDbtInd)").arg(e.nLinea);
        return false;
    }
    const QDate d = fechaCamt(e.cBookDtTm.isEmpty() ? e.cBookDt : e.cBookDtTm);
    if (!d.isValid()) {
        cError = QStringLiteral("el apunte de la línea %1 no tiene una fecha contable válida (BookgDt)").arg(e.nLinea);
        return false;
    }
    QDate dValor = d;
    const QString cValor = e.cValDt.isEmpty() ? e.cValDtTm : e.cValDt;
    if (!cValor.isEmpty()) {
        dValor = fechaCamt(cValor);
        if (!dValor.isValid()) {
            cError = QStringLiteral("el apunte de la línea %1 no tiene una fecha valor válida (ValDt)").arg(e.nLinea);
            return false;
        }
    }
    TMovBanco m;
    if (!importeCamt(e.oAmt, m.nImporte, cError))
        return false;
    m.cEntSal = e.cInd == QLatin1String("CRDT") ? QStringLiteral("E") : QStringLiteral("S");
    m.dFechaOp = d;
    m.dFechaVal = dValor;
    m.cCptoComun = QStringLiteral("99");
    m.cCptoPropio = QStringLiteral("000");
    // The entry's own reference; else the bank's, else the payer's end to
    // end reference when the payer gave one.
    m.cRefer2 = e.cNtryRef;
    if (m.cRefer2.isEmpty())
        m.cRefer2 = e.cAcctSvcrRef;
    if (m.cRefer2.isEmpty())
        m.cRefer2 = e.cEndToEnd;
    m.cConcepto1 = enLineas(e.cAddtl, 38);
    // The bank's code first, where the rules look; then what the payer wrote
    // for each transaction of the entry.
    m.cConcepto2 = e.cCod.isEmpty() ? QString() : e.cCod + kCrLf;
    for (const QString& u : e.aUstrd)
        m.cConcepto2 += enLineas(u, 38);
    // Kept for the whole statement: no room left over from building them.
    m.cRefer2.squeeze();
    m.cConcepto1.squeeze();
    m.cConcepto2.squeeze();
    s.aMov.append(std::move(m));
    return true;
}

// A statement read whole: its balances checked and its movements in booking
// order with their running balance.
bool cierraStmt(TStmtCamt& s, TCuentaExtracto& c, QString& cError)
{
    c.cCuenta = s.cIban;
    c.cCuenta.remove(QLatin1Char(' '));
    if (c.cCuenta.isEmpty())
        c.cCuenta = s.cOtro;
    c.cEntidad = s.cNm;
    c.cOficina = s.cPstCd;
    c.dInicial = fechaCamt(s.cDesde);
    c.dFinal = fechaCamt(s.cHasta);

    // Balances: the opening one ("OPBD", else "PRCD") and the closing one.
    bool lApertura = false, lCierre = false, lPrcd = false;
    qint64 nApertura = 0, nCierre = 0;
    for (const TSaldoCamt& b : s.aSaldos) {
        if (!b.oAmt.lHay) {
            cError = QStringLiteral("el saldo de la línea %1 no tiene importe").arg(b.nLinea);
            return false;
        }
        qint64 n = 0;
        if (!importeCamt(b.oAmt, n, cError))
            return false;
        if (b.cInd == QLatin1String("DBIT"))
            n = -n;
        if (b.cTipo == QLatin1String("OPBD") || (b.cTipo == QLatin1String("PRCD") && !lApertura)) {
            if (!lApertura || (lPrcd && b.cTipo == QLatin1String("OPBD"))) {
                nApertura = n;
                lPrcd = b.cTipo == QLatin1String("PRCD");
            }
            lApertura = true;
        } else if (b.cTipo == QLatin1String("CLBD")) {
            nCierre = n;
            lCierre = true;
        }
    }

    // Booking order; entries of one day keep the file's order.
    std::stable_sort(s.aMov.begin(), s.aMov.end(),
                     [](const TMovBanco& a, const TMovBanco& b) { return a.dFechaOp < b.dFechaOp; });
    qint64 nNeto = 0;
    for (const TMovBanco& m : std::as_const(s.aMov)) {
        if (m.cEntSal == QLatin1String("E")) {
            ++c.nNumHaber;
            c.nTotalHaber += m.nImporte;
            nNeto += m.nImporte;
        } else {
            ++c.nNumDebe;
            c.nTotalDebe += m.nImporte;
            nNeto -= m.nImporte;
        }
    }
    if (!lApertura && !lCierre) {
        cError = QStringLiteral("el extracto de la línea %1 no tiene saldo de apertura ni de cierre").arg(s.nLinea);
        return false;
    }
    if (!lApertura)
        nApertura = nCierre - nNeto;
    if (lApertura && lCierre && nApertura + nNeto != nCierre) {
        cError = QStringLiteral("el saldo de cierre del extracto de la línea %1 no cuadra con su saldo de apertura y sus apuntes")
                     .arg(s.nLinea);
        return false;
    }
    // The summary, when there is one, must tell the same as the entries.
    auto comprueba = [&](const TGrupoResumen& g, int nNum, qint64 nSuma) -> bool {
        if (!g.lHay)
            return true;
        if (!g.cNum.isEmpty() && g.cNum.toLongLong() != nNum) {
            cError = QStringLiteral("el resumen de la línea %1 cuenta %2 apuntes y el extracto tiene %3")
                         .arg(g.nLinea).arg(g.cNum.left(20)).arg(nNum);
            return false;
        }
        if (g.oSum.lHay) {
            qint64 n = 0;
            if (!importeCamt(g.oSum, n, cError))
                return false;
            if (n != nSuma) {
                cError = QStringLiteral("el resumen de la línea %1 suma %2 y los apuntes del extracto %3")
                             .arg(g.nLinea)
                             .arg(Importes::Formato(Importes::DeCentimos(n)), Importes::Formato(Importes::DeCentimos(nSuma)));
                return false;
            }
        }
        return true;
    };
    if (!comprueba(s.oCdt, c.nNumHaber, c.nTotalHaber) || !comprueba(s.oDbt, c.nNumDebe, c.nTotalDebe))
        return false;
    c.nSaldoInicial = nApertura;
    c.nSaldoFinal = nApertura + nNeto;
    qint64 nSaldo = nApertura;
    for (TMovBanco& m : s.aMov) {
        m.cEntidad = c.cEntidad;
        m.cOficina = c.cOficina;
        m.nSdoInicial = nSaldo;
        nSaldo = m.SaldoDespues();
    }
    c.aMov = std::move(s.aMov);
    c.aMov.squeeze();
    s.aMov.clear();
    return true;
}

} // namespace

bool EsXml(const QByteArray& cDatos)
{
    // The first character that is not a blank, in whatever encoding the
    // start of the file shows (UTF-8, UTF-16 or UTF-32, with or without
    // byte order mark); a Norma 43 file starts with digits.
    const QByteArray cInicio = cDatos.left(256);
    const auto e = QStringConverter::encodingForData(cInicio, char16_t('<'));
    QStringDecoder oDec(e.value_or(QStringConverter::Latin1));
    const QString t = oDec.decode(cInicio);
    for (QChar c : t) {
        if (c == QChar(0xFEFF) || c.isSpace())
            continue;
        return c == QLatin1Char('<');
    }
    return false;
}

bool LeeNorma43(const QByteArray& cDatos, int nPeriodo, QList<TCuentaExtracto>& aCuentas, QString& cError)
{
    aCuentas.clear();
    QList<TCuentaExtracto> aOut;
    TCuentaExtracto* c = nullptr;   // the account open (header read, end not yet)
    int nLineaCabecera = 0;
    qint64 nSaldo = 0;
    auto registro = [&](const TLinea& l) -> bool {
        const QStringView cTipo = QStringView(l.c).left(2);
        if (cTipo == QLatin1String("11")) {
            if (c) {
                cError = errLinea(l.nNum, QStringLiteral("empieza otra cuenta sin el registro final (33) de la cuenta %1")
                                              .arg(c->cCuenta));
                return false;
            }
            aOut.append(TCuentaExtracto());
            c = &aOut.last();
            nLineaCabecera = l.nNum;
            c->cEntidad = pos(l.c, 3, 4).toString();
            c->cOficina = pos(l.c, 7, 4).toString();
            c->cCuenta = pos(l.c, 11, 10).toString();
            bool lDeudor = false;
            if (!leeFecha(l, 21, nPeriodo, c->dInicial, cError) || !leeFecha(l, 27, nPeriodo, c->dFinal, cError)
                || !leeClave(l, 33, lDeudor, cError, QStringLiteral("saldo"))
                || !leeImporte(l, 34, 14, c->nSaldoInicial, cError, QStringLiteral("el saldo inicial")))
                return false;
            if (lDeudor)
                c->nSaldoInicial = -c->nSaldoInicial;
            if (!divisaEuro(pos(l.c, 48, 3))) {
                cError = errLinea(l.nNum, QStringLiteral("la divisa «%1» no es el euro").arg(pos(l.c, 48, 3).trimmed().toString()));
                return false;
            }
            nSaldo = c->nSaldoInicial;
        } else if (cTipo == QLatin1String("22")) {
            if (!c) {
                cError = errLinea(l.nNum, QStringLiteral("hay un movimiento fuera de una cuenta (falta el registro 11)"));
                return false;
            }
            TMovBanco m;
            bool lCargo = false;
            if (!leeFecha(l, 11, nPeriodo, m.dFechaOp, cError) || !leeFecha(l, 17, nPeriodo, m.dFechaVal, cError)
                || !leeClave(l, 28, lCargo, cError, QStringLiteral("debe/haber"))
                || !leeImporte(l, 29, 14, m.nImporte, cError, QStringLiteral("el importe")))
                return false;
            m.cEntidad = c->cEntidad;
            m.cOficina = c->cOficina;
            m.cCuenta = c->cCuenta;
            m.cCptoComun = rtrim(pos(l.c, 23, 2));
            m.cCptoPropio = rtrim(pos(l.c, 25, 3));
            m.cEntSal = lCargo ? QStringLiteral("S") : QStringLiteral("E");
            m.nDocum = numeroOpcional(pos(l.c, 43, 10));
            // Reference 1 may carry letters: its number for the rules, and
            // its text as the bank wrote it.
            m.nRefer1 = numeroOpcional(pos(l.c, 53, 12));
            m.cRefer1 = pos(l.c, 53, 12).trimmed().toString();
            m.cRefer2 = rtrim(pos(l.c, 65, 16));
            m.nSdoInicial = nSaldo;
            nSaldo = m.SaldoDespues();
            if (lCargo) {
                ++c->nNumDebe;
                c->nTotalDebe += m.nImporte;
            } else {
                ++c->nNumHaber;
                c->nTotalHaber += m.nImporte;
            }
            c->aMov.append(std::move(m));
        } else if (cTipo == QLatin1String("23")) {
            // Complementary concepts belong to the movement just read; one
            // with no movement to go with is left out. Leading blanks are the
            // bank's layout and stay; the padding after the text goes.
            if (c && !c->aMov.isEmpty()) {
                TMovBanco& m = c->aMov.last();
                m.cConcepto1 += rtrim(pos(l.c, 5, 38));
                m.cConcepto1 += kCrLf;
                m.cConcepto2 += rtrim(pos(l.c, 43, 38));
                m.cConcepto2 += kCrLf;
            }
        } else if (cTipo == QLatin1String("33")) {
            if (!c) {
                cError = errLinea(l.nNum, QStringLiteral("hay un registro final de cuenta (33) sin su cabecera (11)"));
                return false;
            }
            qint64 nNumDebe = 0, nTotDebe = 0, nNumHaber = 0, nTotHaber = 0, nFinal = 0;
            bool lDeudor = false;
            if (!leeImporte(l, 21, 5, nNumDebe, cError, QStringLiteral("el número de apuntes al debe"))
                || !leeImporte(l, 26, 14, nTotDebe, cError, QStringLiteral("el total del debe"))
                || !leeImporte(l, 40, 5, nNumHaber, cError, QStringLiteral("el número de apuntes al haber"))
                || !leeImporte(l, 45, 14, nTotHaber, cError, QStringLiteral("el total del haber"))
                || !leeClave(l, 59, lDeudor, cError, QStringLiteral("saldo final"))
                || !leeImporte(l, 60, 14, nFinal, cError, QStringLiteral("el saldo final")))
                return false;
            if (lDeudor)
                nFinal = -nFinal;
            if (pos(l.c, 11, 10) != c->cCuenta) {
                cError = errLinea(l.nNum, QStringLiteral("el registro final es de la cuenta %1 y la cabecera de la línea %2 de la %3")
                                              .arg(pos(l.c, 11, 10).toString()).arg(nLineaCabecera).arg(c->cCuenta));
                return false;
            }
            if (nNumDebe != c->nNumDebe || nTotDebe != c->nTotalDebe || nNumHaber != c->nNumHaber
                || nTotHaber != c->nTotalHaber) {
                cError = errLinea(l.nNum, QStringLiteral("los totales del registro final no coinciden con los movimientos leídos "
                                                         "(debe %1 apuntes por %2, haber %3 por %4)")
                                              .arg(c->nNumDebe)
                                              .arg(Importes::Formato(Importes::DeCentimos(c->nTotalDebe)))
                                              .arg(c->nNumHaber)
                                              .arg(Importes::Formato(Importes::DeCentimos(c->nTotalHaber))));
                return false;
            }
            if (nFinal != nSaldo) {
                cError = errLinea(l.nNum, QStringLiteral("el saldo final %1 no coincide con el que dan los movimientos, %2")
                                              .arg(Importes::Formato(Importes::DeCentimos(nFinal)),
                                                   Importes::Formato(Importes::DeCentimos(nSaldo))));
                return false;
            }
            c->nSaldoFinal = nFinal;
            c = nullptr;
        }
        // Record 24 (currency equivalence), 88 (end of file) and any other
        // are not needed.
        return true;
    };
    if (!recorreRegistros(cDatos, registro, cError))
        return false;
    if (c) {
        cError = QStringLiteral("Fichero Norma 43 incompleto: la cuenta %1 (línea %2) no tiene registro final (33)")
                     .arg(c->cCuenta)
                     .arg(nLineaCabecera);
        return false;
    }
    // A file without any account is not a statement, whatever else it
    // holds: refused, never read as a statement without movements.
    if (aOut.isEmpty()) {
        cError = QByteArrayView(cDatos).trimmed().isEmpty()
                     ? QStringLiteral("El fichero está vacío: no es un extracto Norma 43")
                     : QStringLiteral("El fichero no es un extracto Norma 43: no tiene ninguna cabecera de cuenta (registro 11)");
        return false;
    }
    aCuentas = std::move(aOut);
    return true;
}

bool LeeCamt053(const QByteArray& cDatos, QList<TCuentaExtracto>& aCuentas, QString& cError)
{
    aCuentas.clear();
    QList<TCuentaExtracto> aOut;
    // The reader is fed a piece at a time: given the whole file at once it
    // would first turn all of it into text, twice the file's size.
    QXmlStreamReader x;
    constexpr qsizetype kTrozo = qsizetype(1) << 20;
    qsizetype nDado = 0;
    // UTF-16 without a byte order mark shows its order in the first '<'
    // (00 3C big-endian, 3C 00 little-endian); the reader is given the mark
    // that says so, since on its own it takes only one of the two.
    QByteArray cMarca;
    if (cDatos.size() >= 2 && !cDatos.startsWith("\xFE\xFF") && !cDatos.startsWith("\xFF\xFE")) {
        if (cDatos.at(0) == 0 && cDatos.at(1) != 0)
            cMarca = QByteArray("\xFE\xFF", 2);
        else if (cDatos.at(0) != 0 && cDatos.at(1) == 0 && (cDatos.size() < 4 || cDatos.at(2) != 0))
            cMarca = QByteArray("\xFF\xFE", 2);
    }
    auto alimenta = [&] {
        x.addData(nDado == 0 && !cMarca.isEmpty() ? cMarca + cDatos.mid(nDado, kTrozo) : cDatos.mid(nDado, kTrozo));
        nDado += kTrozo;
    };
    alimenta();
    // The path of the element being read ("Document/BkToCstmrStmt/Stmt/..."),
    // with the length it had before each of its elements.
    QString cRuta;
    std::vector<qsizetype> aLargos;
    QString cTexto;        // text of the element being read
    QString cDivisa;       // its "Ccy" attribute
    qint64 nLineaElem = 0;
    int nNivelBk = -1;     // level of "BkToCstmrStmt" while inside it
    bool lBkVisto = false;
    qsizetype nDesdeStmt = -1, nDesdeNtry = -1;   // where the paths inside Stmt / Ntry start
    TStmtCamt oStmt;
    TEntradaCamt oNtry;
    TSaldoCamt oSaldo;
    bool lSaldo = false;
    int nResumen = 0;      // 1 inside the first TxsSummry
    bool lResumenVisto = false;
    auto valor = [&]() {
        TValor v;
        v.c = cTexto.trimmed();
        v.cDivisa = cDivisa;
        v.nLinea = nLineaElem;
        v.lHay = true;
        return v;
    };
    for (;;) {
        const QXmlStreamReader::TokenType nToken = x.readNext();
        if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError && nDado < cDatos.size()) {
            alimenta();
            continue;
        }
        if (x.atEnd())
            break;
        switch (nToken) {
        case QXmlStreamReader::DTD:
            // A declared document type could bring entities from anywhere.
            cError = QStringLiteral("Fichero XML no admitido en la línea %1: contiene una declaración DOCTYPE")
                         .arg(x.lineNumber());
            return false;
        case QXmlStreamReader::EntityReference:
            cError = QStringLiteral("Fichero XML no admitido en la línea %1: contiene la entidad «%2»")
                         .arg(x.lineNumber())
                         .arg(x.name().left(40).toString());
            return false;
        case QXmlStreamReader::StartElement: {
            if (int(aLargos.size()) >= kMaxNivel) {
                cError = QStringLiteral("Fichero XML no admitido en la línea %1: tiene más de %2 niveles de elementos")
                             .arg(x.lineNumber())
                             .arg(kMaxNivel);
                return false;
            }
            const int nNivel = int(aLargos.size());
            const QStringView n = x.name();
            aLargos.push_back(cRuta.size());
            if (!cRuta.isEmpty())
                cRuta += QLatin1Char('/');
            cRuta += n;
            cTexto.clear();
            // Only amounts carry a currency worth reading.
            if (n == QLatin1String("Amt") || n == QLatin1String("Sum"))
                cDivisa = x.attributes().value(QLatin1String("Ccy")).toString();
            else
                cDivisa.clear();
            nLineaElem = x.lineNumber();
            if (nNivelBk < 0 && !lBkVisto && n == QLatin1String("BkToCstmrStmt")) {
                nNivelBk = nNivel;
                lBkVisto = true;
            } else if (nNivelBk >= 0 && nNivel == nNivelBk + 1 && n == QLatin1String("Stmt")) {
                oStmt = TStmtCamt();
                oStmt.nLinea = nLineaElem;
                nDesdeStmt = cRuta.size() + 1;
                lResumenVisto = false;
            } else if (nDesdeStmt >= 0 && nNivel == nNivelBk + 2) {
                if (n == QLatin1String("Ntry")) {
                    oNtry = TEntradaCamt();
                    oNtry.nLinea = nLineaElem;
                    nDesdeNtry = cRuta.size() + 1;
                } else if (n == QLatin1String("Bal")) {
                    oSaldo = TSaldoCamt();
                    oSaldo.nLinea = nLineaElem;
                    lSaldo = true;
                } else if (n == QLatin1String("TxsSummry") && !lResumenVisto) {
                    nResumen = 1;
                    lResumenVisto = true;
                }
            } else if (nResumen && nNivel == nNivelBk + 3) {
                if (n == QLatin1String("TtlCdtNtries") && !oStmt.oCdt.lHay)
                    oStmt.oCdt = {nLineaElem, true, {}, {}};
                else if (n == QLatin1String("TtlDbtNtries") && !oStmt.oDbt.lHay)
                    oStmt.oDbt = {nLineaElem, true, {}, {}};
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (!aLargos.empty())
                cTexto += x.text();
            break;
        case QXmlStreamReader::EndElement: {
            const int nNivel = int(aLargos.size()) - 1;
            if (nDesdeNtry >= 0) {
                if (nNivel == nNivelBk + 2) {
                    nDesdeNtry = -1;
                    if (!cierraEntrada(oNtry, oStmt, cError))
                        return false;
                } else {
                    const QStringView r = QStringView(cRuta).mid(nDesdeNtry);
                    const QString t = cTexto.trimmed();
                    if (r == QLatin1String("Amt")) {
                        if (!oNtry.oAmt.lHay)
                            oNtry.oAmt = valor();
                    } else if (r == QLatin1String("CdtDbtInd"))
                        pon(oNtry.cInd, t);
                    else if (r == QLatin1String("Sts") || r == QLatin1String("Sts/Cd"))
                        pon(oNtry.cSts, t);
                    else if (r == QLatin1String("BookgDt/DtTm"))
                        pon(oNtry.cBookDtTm, t);
                    else if (r == QLatin1String("BookgDt/Dt"))
                        pon(oNtry.cBookDt, t);
                    else if (r == QLatin1String("ValDt/DtTm"))
                        pon(oNtry.cValDtTm, t);
                    else if (r == QLatin1String("ValDt/Dt"))
                        pon(oNtry.cValDt, t);
                    else if (r == QLatin1String("NtryRef"))
                        pon(oNtry.cNtryRef, t);
                    else if (r == QLatin1String("AcctSvcrRef"))
                        pon(oNtry.cAcctSvcrRef, t);
                    else if (r == QLatin1String("AddtlNtryInf"))
                        pon(oNtry.cAddtl, t);
                    else if (r == QLatin1String("BkTxCd/Prtry/Cd"))
                        pon(oNtry.cCod, t);
                    else if (r == QLatin1String("NtryDtls/TxDtls/RmtInf/Ustrd")) {
                        if (!t.isEmpty())
                            oNtry.aUstrd.append(t);
                    } else if (r == QLatin1String("NtryDtls/TxDtls/Refs/EndToEndId")) {
                        if (t != QLatin1String("NOTPROVIDED"))
                            pon(oNtry.cEndToEnd, t);
                    }
                }
            } else if (nDesdeStmt >= 0) {
                if (nNivel == nNivelBk + 1) {
                    nDesdeStmt = -1;
                    TCuentaExtracto c;
                    if (!cierraStmt(oStmt, c, cError))
                        return false;
                    aOut.append(std::move(c));
                } else {
                    const QStringView r = QStringView(cRuta).mid(nDesdeStmt);
                    const QString t = cTexto.trimmed();
                    if (lSaldo) {
                        if (nNivel == nNivelBk + 2) {
                            lSaldo = false;
                            oStmt.aSaldos.push_back(std::move(oSaldo));
                        } else if (r == QLatin1String("Bal/Tp/CdOrPrtry/Cd"))
                            pon(oSaldo.cTipo, t);
                        else if (r == QLatin1String("Bal/Amt")) {
                            if (!oSaldo.oAmt.lHay)
                                oSaldo.oAmt = valor();
                        } else if (r == QLatin1String("Bal/CdtDbtInd"))
                            pon(oSaldo.cInd, t);
                    } else if (nResumen) {
                        if (nNivel == nNivelBk + 2)
                            nResumen = 0;
                        else if (r == QLatin1String("TxsSummry/TtlCdtNtries/NbOfNtries"))
                            pon(oStmt.oCdt.cNum, t);
                        else if (r == QLatin1String("TxsSummry/TtlCdtNtries/Sum")) {
                            if (!oStmt.oCdt.oSum.lHay)
                                oStmt.oCdt.oSum = valor();
                        } else if (r == QLatin1String("TxsSummry/TtlDbtNtries/NbOfNtries"))
                            pon(oStmt.oDbt.cNum, t);
                        else if (r == QLatin1String("TxsSummry/TtlDbtNtries/Sum")) {
                            if (!oStmt.oDbt.oSum.lHay)
                                oStmt.oDbt.oSum = valor();
                        }
                    } else if (r == QLatin1String("Acct/Id/IBAN"))
                        pon(oStmt.cIban, t);
                    else if (r == QLatin1String("Acct/Id/Othr/Id"))
                        pon(oStmt.cOtro, t);
                    else if (r == QLatin1String("Acct/Svcr/FinInstnId/Nm"))
                        pon(oStmt.cNm, t);
                    else if (r == QLatin1String("Acct/Svcr/FinInstnId/PstlAdr/PstCd"))
                        pon(oStmt.cPstCd, t);
                    else if (r == QLatin1String("FrToDt/FrDtTm"))
                        pon(oStmt.cDesde, t);
                    else if (r == QLatin1String("FrToDt/ToDtTm"))
                        pon(oStmt.cHasta, t);
                }
            } else if (nNivel == nNivelBk) {
                nNivelBk = -1;
            }
            cRuta.truncate(aLargos.back());
            aLargos.pop_back();
            cTexto.clear();
            break;
        }
        default:
            break;
        }
    }
    if (x.hasError()) {
        cError = QStringLiteral("Fichero XML incorrecto en la línea %1: %2").arg(x.lineNumber()).arg(x.errorString());
        return false;
    }
    if (!lBkVisto) {
        cError = QStringLiteral("El fichero no es un extracto camt.053 (falta el elemento BkToCstmrStmt)");
        return false;
    }
    if (aOut.isEmpty()) {
        cError = QStringLiteral("El fichero no contiene ningún extracto");
        return false;
    }
    aCuentas = std::move(aOut);
    return true;
}

} // namespace bancos
