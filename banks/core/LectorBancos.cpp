#include "banks/core/LectorBancos.h"

#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <vector>

namespace bancos {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString msgNoEncontro() { return QStringLiteral("No se encontro ningún apunte de la cuenta bancaria"); }
QString msgNingunSaldo() { return QStringLiteral("Ningún saldo parcial del fichero coincide con el actual saldo del banco"); }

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

// The records of the file. Lines may end in CR LF, LF or CR, or not at all
// (records of 80 characters one after another); a last line without end,
// trailing blanks cut from a record and a final Ctrl-Z are all accepted.
bool partirRegistros(const QByteArray& cDatos, QList<TLinea>& aLineas, QString& cError)
{
    QByteArray b = cDatos;
    while (!b.isEmpty() && (b.back() == 0x1A || b.back() == '\n' || b.back() == '\r'))
        b.chop(1);
    QList<QByteArray> aTrozos;
    if (b.contains('\n')) {
        aTrozos = b.split('\n');
    } else if (b.contains('\r')) {
        aTrozos = b.split('\r');
    } else {
        for (qsizetype i = 0; i < b.size(); i += 80)
            aTrozos << b.mid(i, 80);
    }
    aLineas.reserve(aTrozos.size());
    int nNum = 0;
    for (QByteArray t : aTrozos) {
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
        aLineas.append({nNum, c.leftJustified(80, QLatin1Char(' '))});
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

struct TNodo {
    QString cNombre;
    QString cTexto;
    QString cDivisa;   // the "Ccy" attribute of amounts
    qint64 nLinea = 0;
    std::vector<std::unique_ptr<TNodo>> aHijos;

    const TNodo* hijo(QLatin1String cNombreHijo) const
    {
        for (const auto& h : aHijos)
            if (h->cNombre == cNombreHijo)
                return h.get();
        return nullptr;
    }
    // A path of direct children: ruta({"Acct", "Id", "IBAN"}).
    const TNodo* ruta(std::initializer_list<const char*> aNombres) const
    {
        const TNodo* n = this;
        for (const char* c : aNombres) {
            n = n->hijo(QLatin1String(c));
            if (!n)
                return nullptr;
        }
        return n;
    }
    QString texto(std::initializer_list<const char*> aNombres) const
    {
        const TNodo* n = ruta(aNombres);
        return n ? n->cTexto.trimmed() : QString();
    }
    // The first descendant of that name, in document order.
    const TNodo* busca(QLatin1String cNombreBuscado) const
    {
        for (const auto& h : aHijos) {
            if (h->cNombre == cNombreBuscado)
                return h.get();
            if (const TNodo* n = h->busca(cNombreBuscado))
                return n;
        }
        return nullptr;
    }
};

bool parseXml(const QByteArray& cDatos, TNodo& oRaiz, QString& cError)
{
    QXmlStreamReader x(cDatos);
    std::vector<TNodo*> aPila{&oRaiz};
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::DTD:
            // A declared document type could bring entities from anywhere.
            cError = QStringLiteral("Fichero XML no admitido en la línea %1: contiene una declaración DOCTYPE")
                         .arg(x.lineNumber());
            return false;
        case QXmlStreamReader::EntityReference:
            cError = QStringLiteral("Fichero XML no admitido en la línea %1: contiene la entidad «%2»")
                         .arg(x.lineNumber())
                         .arg(x.name().toString());
            return false;
        case QXmlStreamReader::StartElement: {
            auto n = std::make_unique<TNodo>();
            n->cNombre = x.name().toString();
            n->nLinea = x.lineNumber();
            n->cDivisa = x.attributes().value(QLatin1String("Ccy")).toString();
            TNodo* p = n.get();
            aPila.back()->aHijos.push_back(std::move(n));
            aPila.push_back(p);
            break;
        }
        case QXmlStreamReader::EndElement:
            aPila.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (aPila.size() > 1)
                aPila.back()->cTexto += x.text();
            break;
        default:
            break;
        }
    }
    if (x.hasError()) {
        cError = QStringLiteral("Fichero XML incorrecto en la línea %1: %2").arg(x.lineNumber()).arg(x.errorString());
        return false;
    }
    return true;
}

// A camt amount ("1234.5", "0.45") in cents; more than two decimals only
// when they are zeros.
bool importeCamt(const TNodo* n, qint64& nCent, QString& cError)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,15})(?:\\.(\\d{1,5}))?$"));
    const QString t = n->cTexto.trimmed();
    const auto m = re.match(t);
    if (!m.hasMatch()) {
        cError = QStringLiteral("el importe «%1» de la línea %2 no es válido").arg(t).arg(n->nLinea);
        return false;
    }
    QString cDec = m.captured(2).leftJustified(5, QLatin1Char('0'));
    if (cDec.mid(2) != QLatin1String("000")) {
        cError = QStringLiteral("el importe «%1» de la línea %2 tiene más de dos decimales").arg(t).arg(n->nLinea);
        return false;
    }
    if (!n->cDivisa.isEmpty() && n->cDivisa.trimmed().toUpper() != QLatin1String("EUR")) {
        cError = QStringLiteral("la divisa «%1» de la línea %2 no es el euro").arg(n->cDivisa).arg(n->nLinea);
        return false;
    }
    nCent = m.captured(1).toLongLong() * 100 + cDec.left(2).toLongLong();
    return true;
}

QDate fechaCamt(const QString& c) { return QDate::fromString(c.trimmed().left(10), QStringLiteral("yyyy-MM-dd")); }

// Words into lines of at most nAncho characters, each ending in CR LF.
QString enLineas(const QString& cTexto, int nAncho)
{
    QString cOut, cLinea;
    const QStringList aPalabras = cTexto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString w : aPalabras) {
        while (w.size() > nAncho) {
            if (!cLinea.isEmpty()) {
                cOut += cLinea + kCrLf;
                cLinea.clear();
            }
            cOut += w.left(nAncho) + kCrLf;
            w = w.mid(nAncho);
        }
        if (w.isEmpty())
            continue;
        if (cLinea.isEmpty())
            cLinea = w;
        else if (cLinea.size() + 1 + w.size() <= nAncho)
            cLinea += QLatin1Char(' ') + w;
        else {
            cOut += cLinea + kCrLf;
            cLinea = w;
        }
    }
    if (!cLinea.isEmpty())
        cOut += cLinea + kCrLf;
    return cOut;
}

bool leeStmt(const TNodo& s, TCuentaExtracto& c, QString& cError)
{
    c.cCuenta = s.texto({"Acct", "Id", "IBAN"}).remove(QLatin1Char(' '));
    if (c.cCuenta.isEmpty())
        c.cCuenta = s.texto({"Acct", "Id", "Othr", "Id"});
    c.cEntidad = s.texto({"Acct", "Svcr", "FinInstnId", "Nm"});
    c.cOficina = s.texto({"Acct", "Svcr", "FinInstnId", "PstlAdr", "PstCd"});
    c.dInicial = fechaCamt(s.texto({"FrToDt", "FrDtTm"}));
    c.dFinal = fechaCamt(s.texto({"FrToDt", "ToDtTm"}));

    // Balances: the opening one ("OPBD", else "PRCD") and the closing one.
    bool lApertura = false, lCierre = false;
    qint64 nApertura = 0, nCierre = 0;
    bool lPrcd = false;
    for (const auto& h : s.aHijos) {
        if (h->cNombre != QLatin1String("Bal"))
            continue;
        const QString cTipo = h->texto({"Tp", "CdOrPrtry", "Cd"});
        const TNodo* pAmt = h->hijo(QLatin1String("Amt"));
        if (!pAmt) {
            cError = QStringLiteral("el saldo de la línea %1 no tiene importe").arg(h->nLinea);
            return false;
        }
        qint64 n = 0;
        if (!importeCamt(pAmt, n, cError))
            return false;
        if (h->texto({"CdtDbtInd"}) == QLatin1String("DBIT"))
            n = -n;
        if (cTipo == QLatin1String("OPBD") || (cTipo == QLatin1String("PRCD") && !lApertura)) {
            if (!lApertura || (lPrcd && cTipo == QLatin1String("OPBD"))) {
                nApertura = n;
                lPrcd = cTipo == QLatin1String("PRCD");
            }
            lApertura = true;
        } else if (cTipo == QLatin1String("CLBD")) {
            nCierre = n;
            lCierre = true;
        }
    }

    struct TEntrada {
        TMovBanco m;
        QDate d;
    };
    std::vector<TEntrada> aEntradas;
    for (const auto& h : s.aHijos) {
        if (h->cNombre != QLatin1String("Ntry"))
            continue;
        const TNodo& e = *h;
        QString cSts = e.texto({"Sts"});
        if (cSts.isEmpty())
            cSts = e.texto({"Sts", "Cd"});
        if (!cSts.isEmpty() && cSts != QLatin1String("BOOK"))
            continue;   // pending or informative entries are not on the account yet
        const TNodo* pAmt = e.hijo(QLatin1String("Amt"));
        const QString cInd = e.texto({"CdtDbtInd"});
        QString cFecha = e.texto({"BookgDt", "DtTm"});
        if (cFecha.isEmpty())
            cFecha = e.texto({"BookgDt", "Dt"});
        if (!pAmt) {
            cError = QStringLiteral("el apunte de la línea %1 no tiene importe (Amt)").arg(e.nLinea);
            return false;
        }
        if (cInd != QLatin1String("CRDT") && cInd != QLatin1String("DBIT")) {
            cError = QStringLiteral("el apunte de la línea %1 no indica si es abono o cargo (CdtDbtInd)").arg(e.nLinea);
            return false;
        }
        const QDate d = fechaCamt(cFecha);
        if (!d.isValid()) {
            cError = QStringLiteral("el apunte de la línea %1 no tiene una fecha contable válida (BookgDt)").arg(e.nLinea);
            return false;
        }
        TEntrada x;
        x.d = d;
        if (!importeCamt(pAmt, x.m.nImporte, cError))
            return false;
        x.m.cEntSal = cInd == QLatin1String("CRDT") ? QStringLiteral("E") : QStringLiteral("S");
        x.m.dFechaOp = d;
        x.m.dFechaVal = d;
        x.m.cCptoComun = QStringLiteral("99");
        x.m.cCptoPropio = QStringLiteral("000");
        x.m.cRefer2 = e.texto({"NtryRef"});
        x.m.cConcepto1 = enLineas(e.texto({"AddtlNtryInf"}), 38);
        const QString cCod = e.texto({"BkTxCd", "Prtry", "Cd"});
        x.m.cConcepto2 = cCod.isEmpty() ? QString() : cCod + kCrLf;
        x.m.cEntidad = c.cEntidad;
        x.m.cOficina = c.cOficina;
        aEntradas.push_back(std::move(x));
    }
    // Booking order; entries of one day keep the file's order.
    std::stable_sort(aEntradas.begin(), aEntradas.end(), [](const TEntrada& a, const TEntrada& b) { return a.d < b.d; });

    qint64 nNeto = 0;
    for (const TEntrada& e : aEntradas) {
        if (e.m.cEntSal == QLatin1String("E")) {
            ++c.nNumHaber;
            c.nTotalHaber += e.m.nImporte;
            nNeto += e.m.nImporte;
        } else {
            ++c.nNumDebe;
            c.nTotalDebe += e.m.nImporte;
            nNeto -= e.m.nImporte;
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
    if (const TNodo* t = s.hijo(QLatin1String("TxsSummry"))) {
        auto comprueba = [&](const char* cGrupo, int nNum, qint64 nSuma) -> bool {
            const TNodo* g = t->hijo(QLatin1String(cGrupo));
            if (!g)
                return true;
            const QString cNum = g->texto({"NbOfNtries"});
            if (!cNum.isEmpty() && cNum.toLongLong() != nNum) {
                cError = QStringLiteral("el resumen de la línea %1 cuenta %2 apuntes y el extracto tiene %3")
                             .arg(g->nLinea).arg(cNum).arg(nNum);
                return false;
            }
            if (const TNodo* pSum = g->hijo(QLatin1String("Sum"))) {
                qint64 n = 0;
                if (!importeCamt(pSum, n, cError))
                    return false;
                if (n != nSuma) {
                    cError = QStringLiteral("el resumen de la línea %1 suma %2 y los apuntes del extracto %3")
                                 .arg(g->nLinea)
                                 .arg(Importes::Formato(Importes::DeCentimos(n)),
                                      Importes::Formato(Importes::DeCentimos(nSuma)));
                    return false;
                }
            }
            return true;
        };
        if (!comprueba("TtlCdtNtries", c.nNumHaber, c.nTotalHaber) || !comprueba("TtlDbtNtries", c.nNumDebe, c.nTotalDebe))
            return false;
    }
    c.nSaldoInicial = nApertura;
    c.nSaldoFinal = nApertura + nNeto;
    qint64 nSaldo = nApertura;
    c.aMov.reserve(qsizetype(aEntradas.size()));
    for (TEntrada& e : aEntradas) {
        e.m.nSdoInicial = nSaldo;
        nSaldo = e.m.SaldoDespues();
        c.aMov.append(std::move(e.m));
    }
    return true;
}

TElegirPunto& elegirPunto()
{
    static TElegirPunto b;
    return b;
}

QByteArray leeFichero(const QString& cFile)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

bool EsXml(const QByteArray& cDatos)
{
    qsizetype i = 0;
    if (cDatos.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < cDatos.size() && (cDatos.at(i) == ' ' || cDatos.at(i) == '\t' || cDatos.at(i) == '\r' || cDatos.at(i) == '\n'))
        ++i;
    return i < cDatos.size() && cDatos.at(i) == '<';
}

bool LeeNorma43(const QByteArray& cDatos, int nPeriodo, QList<TCuentaExtracto>& aCuentas, QString& cError)
{
    aCuentas.clear();
    QList<TLinea> aLineas;
    if (!partirRegistros(cDatos, aLineas, cError))
        return false;
    QList<TCuentaExtracto> aOut;
    TCuentaExtracto* c = nullptr;   // the account open (header read, end not yet)
    int nLineaCabecera = 0;
    qint64 nSaldo = 0;
    for (const TLinea& l : aLineas) {
        const QString cTipo = l.c.left(2);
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
            m.nRefer1 = numeroOpcional(pos(l.c, 53, 12));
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
            // with no movement to go with is left out.
            if (c && !c->aMov.isEmpty()) {
                TMovBanco& m = c->aMov.last();
                m.cConcepto1 += pos(l.c, 5, 38).trimmed();
                m.cConcepto1 += kCrLf;
                m.cConcepto2 += pos(l.c, 43, 38).trimmed();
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
    }
    if (c) {
        cError = QStringLiteral("Fichero Norma 43 incompleto: la cuenta %1 (línea %2) no tiene registro final (33)")
                     .arg(c->cCuenta)
                     .arg(nLineaCabecera);
        return false;
    }
    aCuentas = std::move(aOut);
    return true;
}

bool LeeCamt053(const QByteArray& cDatos, QList<TCuentaExtracto>& aCuentas, QString& cError)
{
    aCuentas.clear();
    TNodo oRaiz;
    if (!parseXml(cDatos, oRaiz, cError))
        return false;
    const TNodo* pStm = oRaiz.busca(QLatin1String("BkToCstmrStmt"));
    if (!pStm) {
        cError = QStringLiteral("El fichero no es un extracto camt.053 (falta el elemento BkToCstmrStmt)");
        return false;
    }
    QList<TCuentaExtracto> aOut;
    for (const auto& h : pStm->aHijos) {
        if (h->cNombre != QLatin1String("Stmt"))
            continue;
        TCuentaExtracto c;
        if (!leeStmt(*h, c, cError))
            return false;
        aOut.append(std::move(c));
    }
    aCuentas = std::move(aOut);
    return true;
}

void SetElegirPunto(TElegirPunto bElegir) { elegirPunto() = std::move(bElegir); }
TElegirPunto ElegirPunto() { return elegirPunto(); }

QList<QVariantList> TomaPendientes(const QList<TMovBanco>& aMov, qint64 nSaldoActual, QString& cError, int& nSaltados)
{
    nSaltados = 0;
    cError.clear();
    if (aMov.isEmpty()) {
        cError = msgNoEncontro();
        return {};
    }
    QList<TPuntoSaldo> aPuntos;
    for (int k = 0; k < aMov.size(); ++k)
        if (aMov.at(k).nSdoInicial == nSaldoActual)
            aPuntos.append({k, aMov.at(k).dFechaOp, aMov.at(k).nSdoInicial});
    if (aPuntos.isEmpty()) {
        cError = msgNingunSaldo();
        return {};
    }
    int nElegido = 0;
    if (aPuntos.size() > 1) {
        const TElegirPunto b = elegirPunto();
        if (!b) {
            cError = QStringLiteral("Varios saldos parciales del fichero coinciden con el actual saldo del banco: "
                                    "no se puede saber qué movimientos están ya contabilizados");
            return {};
        }
        nElegido = b(aPuntos);
        if (nElegido < 0 || nElegido >= aPuntos.size())
            return {};   // cancelled: nothing is loaded
    }
    nSaltados = aPuntos.at(nElegido).nSaltados;
    QList<QVariantList> aFilas;
    aFilas.reserve(aMov.size() - nSaltados);
    for (int k = nSaltados; k < aMov.size(); ++k)
        aFilas.append(aMov.at(k).Fila());
    return aFilas;
}

QList<QVariantList> CargaCuenta(bool lCamt, const QByteArray& cDatos, const QString& cFile, QString& cCodCuenta,
                                double nSaldo, const QString& cDiario, const QString& cCtaConta, int nPeriodo)
{
    QList<TCuentaExtracto> aCuentas;
    QString cError;
    const QString cBuscada = cCodCuenta.trimmed();
    bool lOk = lCamt ? LeeCamt053(cDatos, aCuentas, cError) : LeeNorma43(cDatos, nPeriodo, aCuentas, cError);
    if (!lOk) {
        cCodCuenta = QStringLiteral("Error de procesamiento del fichero %1\r\n%2").arg(cFile, cError);
        return {};
    }
    // Only the bank's account: a Norma 43 header names it exactly; a camt
    // statement by an IBAN that ends in it.
    QList<TMovBanco> aMov;
    for (const TCuentaExtracto& c : aCuentas) {
        const bool lEsSuya = lCamt ? (!cBuscada.isEmpty() && c.cCuenta.endsWith(cBuscada)) : c.cCuenta == cCodCuenta;
        if (!lEsSuya)
            continue;
        for (TMovBanco m : c.aMov) {
            m.cCuenta = cCodCuenta;
            m.cDiario = cDiario;
            m.cCtaContaBco = cCtaConta;
            aMov.append(std::move(m));
        }
    }
    int nSaltados = 0;
    QList<QVariantList> aFilas = TomaPendientes(aMov, Importes::Centimos(nSaldo), cError, nSaltados);
    if (aFilas.isEmpty()) {
        cCodCuenta = cError;
        return {};
    }
    if (nSaltados > 0)
        VLMMSGINFO(nSaltados == 1 ? QStringLiteral("Se saltó 1 movimiento del fichero por ya estar traspasado")
                                  : QStringLiteral("Se saltaron %1 movimientos del fichero por ya estar traspasados").arg(nSaltados),
                   QStringLiteral("Importación de registros bancarios"));
    return aFilas;
}

QStringList CabecerasInfo()
{
    return {QStringLiteral("Entidad"),       QStringLiteral("Oficina"),     QStringLiteral("Cuenta"),
            QStringLiteral("Fecha Inicial"), QStringLiteral("Fecha final"), QStringLiteral("Saldo inicial"),
            QStringLiteral("Apuntes Debe"),  QStringLiteral("Total Debe"),  QStringLiteral("Apuntes Haber"),
            QStringLiteral("Total Haber"),   QStringLiteral("Saldo final")};
}

QString TituloInfo() { return QStringLiteral("Información del fichero de importación de registros bancarios"); }

} // namespace bancos

namespace {

int periodoEmpresa()
{
    return (OSRV && OSRV->oRSConfig()) ? OSRV->Periodo() : QDate::currentDate().year();
}

QList<QVariantList> filasInfo(const QList<TCuentaExtracto>& aCuentas)
{
    QList<QVariantList> a;
    for (const TCuentaExtracto& c : aCuentas)
        a.append({c.cEntidad, c.cOficina, c.cCuenta, c.dInicial, c.dFinal, Importes::DeCentimos(c.nSaldoInicial),
                  c.nNumDebe, Importes::DeCentimos(c.nTotalDebe), c.nNumHaber, Importes::DeCentimos(c.nTotalHaber),
                  Importes::DeCentimos(c.nSaldoFinal)});
    return a;
}

QList<QVariantList> info(bool lCamt, const QString& cFile, QString* pError)
{
    QList<TCuentaExtracto> aCuentas;
    QString cError;
    const QByteArray d = bancos::leeFichero(cFile);
    const bool lOk = lCamt ? bancos::LeeCamt053(d, aCuentas, cError) : bancos::LeeNorma43(d, periodoEmpresa(), aCuentas, cError);
    if (!lOk) {
        if (pError)
            *pError = cError;
        return {};
    }
    return filasInfo(aCuentas);
}

} // namespace

QList<QVariantList> LOADFILENORMA43(const QString& cFile, QString& cCodCuenta, double nSaldo, const QString& cDiario,
                                    const QString& cCtaConta)
{
    return bancos::CargaCuenta(false, bancos::leeFichero(cFile), cFile, cCodCuenta, nSaldo, cDiario, cCtaConta,
                               periodoEmpresa());
}

QList<QVariantList> LOADFILENORMACAMT053(const QString& cFile, QString& cCodCuenta, double nSaldo,
                                         const QString& cDiario, const QString& cCtaConta)
{
    return bancos::CargaCuenta(true, bancos::leeFichero(cFile), cFile, cCodCuenta, nSaldo, cDiario, cCtaConta);
}

QList<QVariantList> LOADFILEBANCOS(const QString& cFile, QString& cCodCuenta, double nSaldo, const QString& cDiario,
                                   const QString& cCtaConta)
{
    const QByteArray d = bancos::leeFichero(cFile);
    return bancos::CargaCuenta(bancos::EsXml(d), d, cFile, cCodCuenta, nSaldo, cDiario, cCtaConta, periodoEmpresa());
}

QList<QVariantList> LOADFILEINFONORMA43(const QString& cFile, QString* pError) { return info(false, cFile, pError); }

QList<QVariantList> LOADFILEINFONORMACAMT053(const QString& cFile, QString* pError) { return info(true, cFile, pError); }
