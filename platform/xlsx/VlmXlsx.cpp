/*
 * Reads Excel workbooks into TLibro and THoja cell maps. Lee checks that the path is a regular
 * file under the size bound, then sends files that start with a fixed four-byte header to the
 * freexl-based LeeXls and every other file to LeeXlsx. LeeXlsx opens the zip in memory through
 * TZip, which caps each part and the running total. It follows the package and workbook relations
 * to the workbook, shared strings, styles and sheets, parsing each with TXml, which stops on any
 * DTD or entity reference. Style records decide each cell's number format and whether a numeric
 * cell becomes a date; serial numbers convert through fechaDeSerie, DeSerie and ASerie, honouring
 * the 1904 flag.
 */
#include "platform/xlsx/VlmXlsx.h"
#include <QFileInfo>

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <freexl.h>
#include <zip.h>
#include <cmath>
#include <memory>

namespace VlmXlsx {

namespace {

// The day of a serial number's whole part. The 1900 system counts a
// 29 February 1900 that never was.
QDate fechaDeSerie(double nDias, bool l1904)
{
    // In the 1900 system serial 1 is 1 January 1900 (from 1899-12-31) and serial 61 is 1 March
    // 1900 (from 1899-12-30). The nonexistent serial 60 also lands on 1 March.
    const QDate dBase = l1904 ? QDate(1904, 1, 1) : (nDias >= 61 ? QDate(1899, 12, 30) : QDate(1899, 12, 31));
    return dBase.addDays(qint64(nDias));
}

void error(QString* pError, const QString& c)
{
    // Callers may pass null to ignore the message.
    if (pError)
        *pError = c;
}

// One zip archive held in memory.
class TZip {
public:
    TZip(const QByteArray& aDatos, const TLimites& oLim) : m_oLim(oLim)
    {
        zip_error_t e;
        zip_error_init(&e);
        // With freep 0, libzip neither frees nor owns aDatos, so the bytes must outlive this TZip.
        // LeeXlsx keeps them alive for the whole call.
        zip_source_t* s = zip_source_buffer_create(aDatos.constData(), zip_uint64_t(aDatos.size()), 0, &e);
        if (s) {
            // On success the archive owns the source; only a failed open leaves the source to be
            // freed here.
            m_pZip = zip_open_from_source(s, ZIP_RDONLY, &e);
            if (!m_pZip)
                zip_source_free(s);
        }
        zip_error_fini(&e);
    }
    ~TZip()
    {
        // zip_discard closes the archive without writing anything back, which fits the read-only
        // open.
        if (m_pZip)
            zip_discard(m_pZip);
    }
    bool Abierto() const { return m_pZip != nullptr; }
    bool Existe(const QString& cNombre) const { return m_pZip && zip_name_locate(m_pZip, cNombre.toUtf8().constData(), 0) >= 0; }

    // The part whole, never more than the bounds allow whatever the archive
    // says of its size.
    bool Lee(const QString& cNombre, QByteArray& a, QString& cError)
    {
        const zip_int64_t n = zip_name_locate(m_pZip, cNombre.toUtf8().constData(), 0);
        if (n < 0) {
            cError = QStringLiteral("Falta la parte %1 del libro").arg(cNombre);
            return false;
        }
        zip_file_t* f = zip_fopen_index(m_pZip, zip_uint64_t(n), 0);
        if (!f) {
            cError = QStringLiteral("No se puede leer la parte %1 del libro").arg(cNombre);
            return false;
        }
        a.clear();
        char buf[65536];
        bool lOk = true;
        for (;;) {
            const zip_int64_t r = zip_fread(f, buf, sizeof buf);
            if (r < 0) {
                cError = QStringLiteral("La parte %1 del libro está dañada").arg(cNombre);
                lOk = false;
                break;
            }
            if (r == 0)
                break;
            // Both bounds are checked before each chunk is appended, so a part whose recorded size
            // is wrong still stops at nMaxParte bytes. m_nTotal accumulates across every part read
            // from this archive.
            if (a.size() + r > m_oLim.nMaxParte || m_nTotal + r > m_oLim.nMaxTotal) {
                cError = QStringLiteral("La parte %1 del libro es demasiado grande").arg(cNombre);
                lOk = false;
                break;
            }
            a.append(buf, int(r));
            m_nTotal += r;
        }
        zip_fclose(f);
        return lOk;
    }

private:
    zip_t* m_pZip = nullptr;
    TLimites m_oLim;
    qint64 m_nTotal = 0;
};

// A reader that refuses documents with a DTD or an entity reference (no
// entity expansion can grow a part past its bound).
class TXml : public QXmlStreamReader {
public:
    explicit TXml(const QByteArray& a) : QXmlStreamReader(a) {}
    bool Siguiente()
    {
        const TokenType t = readNext();
        // A DTD or entity token ends the read and sets the flag, so Fallo reports failure even
        // though the stream itself raised no error.
        if (t == DTD || t == EntityReference) {
            m_lDtd = true;
            return false;
        }
        return t != Invalid && t != EndDocument;
    }
    bool Fallo() const { return m_lDtd || hasError(); }
    QString Motivo(const QString& cParte) const
    {
        return m_lDtd ? QStringLiteral("La parte %1 del libro declara un DTD, que no se admite").arg(cParte)
                      : QStringLiteral("La parte %1 del libro no es XML válido: %2").arg(cParte, errorString());
    }
    bool lDtd() const { return m_lDtd; }

private:
    bool m_lDtd = false;
};

// The text of a shared or inline string: its <t> pieces, phonetic runs left out.
QString textoCadena(TXml& r, const QString& cFin)
{
    QString c;
    // Counts how deeply phonetic runs nest, so a <t> anywhere inside rPh is skipped.
    // <si><t>A</t><rPh><t>x</t></rPh></si> gives "A".
    int nFonetica = 0;
    while (r.Siguiente()) {
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("rPh"))
                ++nFonetica;
            else if (r.name() == QLatin1String("t") && nFonetica == 0)
                c += r.readElementText();
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("rPh"))
                --nFonetica;
            else if (r.name() == cFin)
                break;
        }
    }
    return c;
}

// Resolves a relationship target against the part that owns it. A leading slash means the package
// root. Otherwise the base's file name is dropped and the . and .. steps are applied: base
// xl/workbook.xml with target worksheets/sheet1.xml gives xl/worksheets/sheet1.xml, and
// ../docProps/app.xml gives docProps/app.xml.
QString parteRelativa(const QString& cBase, QString cDestino)
{
    if (cDestino.startsWith(QLatin1Char('/')))
        return cDestino.mid(1);
    QStringList a = cBase.split(QLatin1Char('/'));
    a.removeLast();
    for (const QString& s : cDestino.split(QLatin1Char('/'))) {
        if (s == QLatin1String(".."))
            a.isEmpty() ? void() : a.removeLast();
        else if (s != QLatin1String("."))
            a << s;
    }
    return a.join(QLatin1Char('/'));
}

bool leeHoja(TXml& r, THoja& o, const QStringList& aCadenas, const QList<QString>& aFormatoEstilo,
             const QList<bool>& aFechaEstilo, bool l1904, QString& cError)
{
    int nFila = 0, nCol = 0;
    while (r.Siguiente()) {
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("row")) {
            const QStringView v = r.attributes().value(QLatin1String("r"));
            bool lOk = true;
            // A row without r follows the previous one, so rows without r after row 5 become 6, 7
            // and so on.
            const int n = v.isEmpty() ? nFila + 1 : v.toInt(&lOk);
            if (!lOk || n < 1 || n > kMaxFilas) {
                cError = QStringLiteral("Fila %1 fuera de los límites de la hoja %2").arg(v.toString(), o.cNombre);
                return false;
            }
            nFila = n;
            nCol = 0;
        } else if (r.name() == QLatin1String("c")) {
            const QXmlStreamAttributes at = r.attributes();
            const QString cRef = at.value(QLatin1String("r")).toString();
            // A cell without r takes the next column of the current row.
            int f = nFila, c = nCol + 1;
            if (!cRef.isEmpty() && !Referencia(cRef, f, c)) {
                cError = QStringLiteral("Referencia de celda %1 no válida en la hoja %2").arg(cRef, o.cNombre);
                return false;
            }
            // Referencia has already checked explicit references, so this guards the implicit
            // position: a cell past the last column, or a cell before any row while nFila is still
            // 0.
            if (f < 1 || c > kMaxColumnas) {
                cError = QStringLiteral("Celda fuera de los límites de la hoja %1").arg(o.cNombre);
                return false;
            }
            nFila = f;
            nCol = c;
            const QString cTipo = at.value(QLatin1String("t")).toString();
            const int nEstilo = at.value(QLatin1String("s")).toInt();
            QString cValor;
            bool lValor = false;
            QString cInline;
            bool lInline = false;
            while (r.Siguiente()) {
                if (r.isStartElement()) {
                    if (r.name() == QLatin1String("v")) {
                        cValor = r.readElementText();
                        lValor = true;
                    } else if (r.name() == QLatin1String("is")) {
                        cInline = textoCadena(r, QStringLiteral("is"));
                        lInline = true;
                    }
                } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
                    break;
                }
            }
            // A parse failure or DTD inside the cell ends the sheet loop, and the check after the
            // loop reports it.
            if (r.Fallo())
                break;
            // A missing s reads as style 0; an index outside the style list gives no format.
            const QString cFormato = nEstilo >= 0 && nEstilo < aFormatoEstilo.size() ? aFormatoEstilo.at(nEstilo) : QString();
            QVariant u;
            if (cTipo == QLatin1String("inlineStr")) {
                if (lInline)
                    u = cInline;
            } else if (!lValor) {
                // A cell that is not inline and has no <v> holds nothing, so it is skipped without
                // touching the sheet.
                continue;
            } else if (cTipo == QLatin1String("s")) {
                bool lOk = false;
                const int i = cValor.toInt(&lOk);
                if (!lOk || i < 0 || i >= aCadenas.size()) {
                    cError = QStringLiteral("La celda %1 de la hoja %2 remite a una cadena que no existe")
                                 .arg(LetrasColumna(c) + QString::number(f), o.cNombre);
                    return false;
                }
                u = aCadenas.at(i);
            } else if (cTipo == QLatin1String("str") || cTipo == QLatin1String("e")) {
                u = cValor;
            } else if (cTipo == QLatin1String("b")) {
                // Boolean cells store "1" for true, and anything else is false.
                u = cValor.trimmed() == QLatin1String("1");
            } else if (cTipo == QLatin1String("d")) {
                const QDateTime d = QDateTime::fromString(cValor, Qt::ISODate);
                // A date-time at midnight is stored as a plain QDate, while an unparsed value
                // stays an invalid QDateTime.
                u = d.isValid() && d.time() == QTime(0, 0) ? QVariant(d.date()) : QVariant(d);
            } else {
                bool lOk = false;
                const double n = cValor.toDouble(&lOk);
                if (!lOk) {
                    cError = QStringLiteral("La celda %1 de la hoja %2 no tiene un número válido")
                                 .arg(LetrasColumna(c) + QString::number(f), o.cNombre);
                    return false;
                }
                const bool lFecha = nEstilo >= 0 && nEstilo < aFechaEstilo.size() && aFechaEstilo.at(nEstilo);
                // Only a finite, non-negative serial below the upper bound in a date-styled cell
                // becomes a date; every other number stays a double.
                if (lFecha && std::isfinite(n) && n >= 0 && n < 2958466) {
                    // A whole day is a date, without going through the local
                    // time of a date-time (which reads the time zone per cell).
                    if (n == std::floor(n)) {
                        u = fechaDeSerie(n, l1904);
                    } else {
                        const QDateTime d = DeSerie(n, l1904);
                        // A fraction that DeSerie rounds to midnight still gives a plain date, as
                        // with 45000.0000000001.
                        u = d.time() == QTime(0, 0) ? QVariant(d.date()) : QVariant(d);
                    }
                } else {
                    u = n;
                }
            }
            o.Pon(f, c, u, cFormato);
        }
    }
    if (r.Fallo()) {
        cError = r.Motivo(o.cNombre);
        return false;
    }
    return true;
}

// Built-in number formats that show something other than "General".
QString formatoIncorporado(int nId)
{
    // Only ids with a display code appear here. Any other id, including 0, returns an empty
    // string, which Pon treats as General.
    static const QHash<int, QString> h = {
        {1, QStringLiteral("0")},           {2, QStringLiteral("0.00")},       {3, QStringLiteral("#,##0")},
        {4, QStringLiteral("#,##0.00")},    {9, QStringLiteral("0%")},         {10, QStringLiteral("0.00%")},
        {11, QStringLiteral("0.00E+00")},   {14, QStringLiteral("mm-dd-yy")},  {15, QStringLiteral("d-mmm-yy")},
        {16, QStringLiteral("d-mmm")},      {17, QStringLiteral("mmm-yy")},    {18, QStringLiteral("h:mm AM/PM")},
        {19, QStringLiteral("h:mm:ss AM/PM")}, {20, QStringLiteral("h:mm")},   {21, QStringLiteral("h:mm:ss")},
        {22, QStringLiteral("m/d/yy h:mm")}, {45, QStringLiteral("mm:ss")},    {46, QStringLiteral("[h]:mm:ss")},
        {47, QStringLiteral("mmss.0")},     {49, QStringLiteral("@")}};
    return h.value(nId);
}

} // namespace

QVariant THoja::Valor(int nFila, int nColumna) const
{
    // Out-of-range positions return an invalid QVariant without ever reaching Clave.
    if (nFila < 1 || nColumna < 1 || nFila > kMaxFilas || nColumna > kMaxColumnas)
        return {};
    return hCeldas.value(Clave(nFila, nColumna));
}

QString THoja::Formato(int nFila, int nColumna) const
{
    return hFormatos.value(Clave(nFila, nColumna));
}

void THoja::Pon(int nFila, int nColumna, const QVariant& uValor, const QString& cFormato)
{
    if (nFila < 1 || nColumna < 1 || nFila > kMaxFilas || nColumna > kMaxColumnas)
        return;
    // An empty or General format leaves no entry, so Formato returns empty for both.
    if (!cFormato.isEmpty() && cFormato != QLatin1String("General"))
        hFormatos.insert(Clave(nFila, nColumna), cFormato);
    else
        hFormatos.remove(Clave(nFila, nColumna));
    // Empty text counts as no value: the cell is removed and the used bounds are not widened.
    const bool lVacia = !uValor.isValid() || (uValor.typeId() == QMetaType::QString && uValor.toString().isEmpty());
    if (lVacia) {
        hCeldas.remove(Clave(nFila, nColumna));
        return;
    }
    hCeldas.insert(Clave(nFila, nColumna), uValor);
    // Zero means no value has been stored yet, so the first stored cell sets the first row and
    // column.
    if (nPrimeraFila == 0 || nFila < nPrimeraFila)
        nPrimeraFila = nFila;
    if (nPrimeraColumna == 0 || nColumna < nPrimeraColumna)
        nPrimeraColumna = nColumna;
    nUltimaFila = qMax(nUltimaFila, nFila);
    nUltimaColumna = qMax(nUltimaColumna, nColumna);
}

const THoja* TLibro::Hoja(const QString& cNombre) const
{
    // Sheet names match case-insensitively and the first match wins. The pointer stays valid only
    // while aHojas is unchanged.
    for (const THoja& o : aHojas)
        if (o.cNombre.compare(cNombre, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

QDateTime DeSerie(double nSerie, bool l1904)
{
    const double nDias = std::floor(nSerie);
    // The fraction becomes whole milliseconds, so 0.5 is 43200000 ms, that is, noon.
    const qint64 nMs = qint64(std::llround((nSerie - nDias) * 86400000.0));
    return QDateTime(fechaDeSerie(nDias, l1904), QTime(0, 0)).addMSecs(nMs);
}

double ASerie(const QDateTime& d, bool l1904)
{
    const QDate dBase = l1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    double n = double(dBase.daysTo(d.date()));
    // Undoes the 1900 offset for days before 1 March 1900. 1 January 1900 is 2 days after the base
    // and maps to 1, while 1 March 1900 is 61 and stays 61, matching fechaDeSerie.
    if (!l1904 && n < 61)
        n -= 1;
    return n + d.time().msecsSinceStartOfDay() / 86400000.0;
}

bool EsFormatoFecha(int nId, const QString& cCodigo)
{
    // Built-in ids in these ranges are dates or times whatever their code says. LeeXlsx passes
    // custom formats with id 0, so they are decided only by scanning cCodigo.
    if ((nId >= 14 && nId <= 22) || (nId >= 27 && nId <= 36) || (nId >= 45 && nId <= 47) || (nId >= 50 && nId <= 58))
        return true;
    if (cCodigo.isEmpty())
        return false;
    // The scan skips quoted literals, and backslash, underscore and asterisk consume the character
    // that follows them.
    bool lComillas = false;
    for (int i = 0; i < cCodigo.size(); ++i) {
        const QChar ch = cCodigo.at(i);
        if (ch == QLatin1Char('"')) {
            lComillas = !lComillas;
        } else if (lComillas) {
            continue;
        } else if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) {
            ++i;
        } else if (ch == QLatin1Char('[')) {
            // Colours and conditions are no date; an elapsed-time field is.
            const int j = cCodigo.indexOf(QLatin1Char(']'), i);
            // Bracket content starting with h, m or s is an elapsed-time field such as [h]. Other
            // brackets, like [Red] or [>100], are skipped up to the closing bracket; an unclosed
            // bracket ends the scan as not a date.
            const QString c = cCodigo.mid(i + 1, j < 0 ? -1 : j - i - 1).toLower();
            if (!c.isEmpty() && (c.at(0) == QLatin1Char('h') || c.at(0) == QLatin1Char('m') || c.at(0) == QLatin1Char('s')))
                return true;
            if (j < 0)
                return false;
            i = j;
        } else {
            const QChar l = ch.toLower();
            if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
                l == QLatin1Char('s'))
                return true;
            if (l == QLatin1Char('g') && cCodigo.mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                i += 6;
        }
    }
    return false;
}

QString LetrasColumna(int nColumna)
{
    QString c;
    while (nColumna > 0) {
        // Bijective base 26: 1 is A, 26 is Z, 27 is AA and 703 is AAA. Zero or a negative number
        // gives an empty string.
        const int r = (nColumna - 1) % 26;
        c.prepend(QChar('A' + r));
        nColumna = (nColumna - 1) / 26;
    }
    return c;
}

int NumeroColumna(const QString& cLetras)
{
    if (cLetras.isEmpty() || cLetras.size() > 3)
        return 0;
    int n = 0;
    for (const QChar ch : cLetras) {
        const QChar u = ch.toUpper();
        if (u < QLatin1Char('A') || u > QLatin1Char('Z'))
            return 0;
        // AB is 1*26+2 = 28. More than three letters, a non-letter, or a result past kMaxColumnas
        // gives 0.
        n = n * 26 + (u.unicode() - 'A' + 1);
    }
    return n <= kMaxColumnas ? n : 0;
}

bool Referencia(const QString& cRef, int& nFila, int& nColumna)
{
    QString c = cRef.trimmed();
    // Dollar signs of absolute references are dropped, so $B$3 reads as B3.
    c.remove(QLatin1Char('$'));
    int i = 0;
    while (i < c.size() && c.at(i).isLetter())
        ++i;
    // Needs 1 to 3 leading letters followed by at least one more character.
    if (i == 0 || i == c.size() || i > 3)
        return false;
    const int nCol = NumeroColumna(c.left(i));
    bool lOk = false;
    const QStringView v = QStringView(c).mid(i);
    // Only ASCII digits pass, since isDigit alone also accepts digits from other scripts.
    for (const QChar ch : v)
        if (!ch.isDigit() || ch.unicode() > 127)
            return false;
    // A row part longer than seven digits fails without being parsed.
    const int nF = v.size() <= 7 ? v.toInt(&lOk) : 0;
    if (!lOk || nCol == 0 || nF < 1 || nF > kMaxFilas)
        return false;
    nFila = nF;
    nColumna = nCol;
    return true;
}

bool LeeXlsx(const QByteArray& aDatos, TLibro& oLibro, QString* pError, const TLimites& oLim)
{
    // The output is reset first, so a failure leaves an empty or partly filled workbook rather
    // than the caller's previous one.
    oLibro = TLibro();
    TZip oZip(aDatos, oLim);
    if (!oZip.Abierto()) {
        error(pError, QStringLiteral("El fichero no es un libro de Excel (.xlsx) válido"));
        return false;
    }
    QString cError;
    QByteArray a;
    // The workbook part, through the package's relations.
    QString cLibro = QStringLiteral("xl/workbook.xml");
    if (oZip.Existe(QStringLiteral("_rels/.rels"))) {
        if (!oZip.Lee(QStringLiteral("_rels/.rels"), a, cError)) {
            error(pError, cError);
            return false;
        }
        TXml r(a);
        while (r.Siguiente())
            if (r.isStartElement() && r.name() == QLatin1String("Relationship") &&
                r.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
                cLibro = parteRelativa(QString(), r.attributes().value(QLatin1String("Target")).toString());
        if (r.Fallo()) {
            error(pError, r.Motivo(QStringLiteral("_rels/.rels")));
            return false;
        }
    }
    if (!oZip.Lee(cLibro, a, cError)) {
        error(pError, cError);
        return false;
    }
    struct THojaDecl { QString cNombre, cId; };
    QList<THojaDecl> aDecl;
    {
        TXml r(a);
        while (r.Siguiente()) {
            if (!r.isStartElement())
                continue;
            if (r.name() == QLatin1String("workbookPr")) {
                const QStringView v = r.attributes().value(QLatin1String("date1904"));
                oLibro.l1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (r.name() == QLatin1String("sheet")) {
                THojaDecl d;
                d.cNombre = r.attributes().value(QLatin1String("name")).toString();
                // The sheet's relation id comes from any attribute whose local name is id,
                // whatever its namespace prefix.
                for (const QXmlStreamAttribute& at : r.attributes())
                    if (at.name() == QLatin1String("id"))
                        d.cId = at.value().toString();
                aDecl << d;
            }
        }
        if (r.Fallo()) {
            error(pError, r.Motivo(cLibro));
            return false;
        }
    }
    const int nBarra = cLibro.lastIndexOf(QLatin1Char('/'));
    // The workbook's relations sit beside it, so xl/workbook.xml uses xl/_rels/workbook.xml.rels.
    const QString cRels = cLibro.left(nBarra + 1) + QStringLiteral("_rels/") + cLibro.mid(nBarra + 1) + QStringLiteral(".rels");
    QHash<QString, QString> hDestinos;
    QString cCadenas, cEstilos;
    if (oZip.Existe(cRels)) {
        if (!oZip.Lee(cRels, a, cError)) {
            error(pError, cError);
            return false;
        }
        TXml r(a);
        while (r.Siguiente()) {
            if (!r.isStartElement() || r.name() != QLatin1String("Relationship"))
                continue;
            const QString cDestino = parteRelativa(cLibro, r.attributes().value(QLatin1String("Target")).toString());
            const QStringView cTipo = r.attributes().value(QLatin1String("Type"));
            hDestinos.insert(r.attributes().value(QLatin1String("Id")).toString(), cDestino);
            if (cTipo.endsWith(QLatin1String("/sharedStrings")))
                cCadenas = cDestino;
            else if (cTipo.endsWith(QLatin1String("/styles")))
                cEstilos = cDestino;
        }
        if (r.Fallo()) {
            error(pError, r.Motivo(cRels));
            return false;
        }
    }
    QStringList aCadenas;
    // Shared strings and styles are optional. Without shared strings, any s-typed cell fails the
    // index check in leeHoja; without styles, no cell gets a format or becomes a date.
    if (!cCadenas.isEmpty() && oZip.Existe(cCadenas)) {
        if (!oZip.Lee(cCadenas, a, cError)) {
            error(pError, cError);
            return false;
        }
        TXml r(a);
        while (r.Siguiente())
            if (r.isStartElement() && r.name() == QLatin1String("si"))
                aCadenas << textoCadena(r, QStringLiteral("si"));
        if (r.Fallo()) {
            error(pError, r.Motivo(cCadenas));
            return false;
        }
    }
    QList<QString> aFormatoEstilo;
    QList<bool> aFechaEstilo;
    if (!cEstilos.isEmpty() && oZip.Existe(cEstilos)) {
        if (!oZip.Lee(cEstilos, a, cError)) {
            error(pError, cError);
            return false;
        }
        QHash<int, QString> hPropios;
        bool lEnXfs = false;
        // Custom codes are looked up as each xf is met, so only numFmt elements read before it
        // count.
        TXml r(a);
        while (r.Siguiente()) {
            if (r.isStartElement()) {
                if (r.name() == QLatin1String("numFmt"))
                    hPropios.insert(r.attributes().value(QLatin1String("numFmtId")).toInt(),
                                    r.attributes().value(QLatin1String("formatCode")).toString());
                else if (r.name() == QLatin1String("cellXfs"))
                    lEnXfs = true;
                else if (lEnXfs && r.name() == QLatin1String("xf")) {
                    const int nId = r.attributes().value(QLatin1String("numFmtId")).toInt();
                    const QString c = hPropios.contains(nId) ? hPropios.value(nId) : formatoIncorporado(nId);
                    aFormatoEstilo << c;
                    // A custom code is judged by its text alone (id 0), while a built-in id can
                    // count as a date by its range even without a code.
                    aFechaEstilo << EsFormatoFecha(hPropios.contains(nId) ? 0 : nId, c);
                }
            } else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) {
                lEnXfs = false;
            }
        }
        if (r.Fallo()) {
            error(pError, r.Motivo(cEstilos));
            return false;
        }
    }
    for (const THojaDecl& d : aDecl) {
        THoja o;
        o.cNombre = d.cNombre;
        const QString cParte = hDestinos.value(d.cId);
        // A sheet whose relation id is unknown has no part; cError is then empty, so the
        // missing-sheet message is used.
        if (cParte.isEmpty() || !oZip.Lee(cParte, a, cError)) {
            error(pError, cError.isEmpty() ? QStringLiteral("Falta la hoja %1 del libro").arg(d.cNombre) : cError);
            return false;
        }
        TXml r(a);
        if (!leeHoja(r, o, aCadenas, aFormatoEstilo, aFechaEstilo, oLibro.l1904, cError)) {
            error(pError, cError);
            return false;
        }
        oLibro.aHojas << o;
    }
    if (oLibro.aHojas.isEmpty()) {
        error(pError, QStringLiteral("El libro no tiene ninguna hoja"));
        return false;
    }
    return true;
}

bool LeeXls(const QString& cFichero, TLibro& oLibro, QString* pError)
{
    oLibro = TLibro();
    const void* h = nullptr;
    // The handle is closed here if freexl set it despite the failed open.
    if (freexl_open(QFile::encodeName(cFichero).constData(), &h) != FREEXL_OK) {
        if (h)
            freexl_close(h);
        error(pError, QStringLiteral("El fichero no es un libro de Excel (.xls) válido"));
        return false;
    }
    // From here on, the unique_ptr closes the handle on every return.
    const std::unique_ptr<const void, int (*)(const void*)> oCierra(h, freexl_close);
    unsigned int nHojas = 0, nModo = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &nHojas);
    if (freexl_get_info(h, FREEXL_BIFF_DATEMODE, &nModo) == FREEXL_OK)
        oLibro.l1904 = nModo == FREEXL_BIFF_DATEMODE_1904;
    // Sheet indexes are passed as unsigned short, hence the cap on the loop.
    for (unsigned int i = 0; i < nHojas && i < 65535; ++i) {
        THoja o;
        const char* cNombre = nullptr;
        if (freexl_get_worksheet_name(h, (unsigned short)i, &cNombre) == FREEXL_OK && cNombre)
            o.cNombre = QString::fromUtf8(cNombre);
        unsigned int nFilas = 0;
        unsigned short nCols = 0;
        if (freexl_select_active_worksheet(h, (unsigned short)i) != FREEXL_OK ||
            freexl_worksheet_dimensions(h, &nFilas, &nCols) != FREEXL_OK) {
            error(pError, QStringLiteral("No se puede leer la hoja %1 del libro").arg(o.cNombre));
            return false;
        }
        // Rows past kMaxFilas and columns past kMaxColumnas are dropped quietly, whereas the xlsx
        // reader fails on them.
        nFilas = qMin<unsigned int>(nFilas, kMaxFilas);
        for (unsigned int f = 0; f < nFilas; ++f)
            for (unsigned short c = 0; c < nCols && c < kMaxColumnas; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, f, c, &v) != FREEXL_OK)
                    continue;
                QVariant u;
                switch (v.type) {
                // Integers become doubles, the same type xlsx numbers get.
                case FREEXL_CELL_INT: u = double(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: u = v.value.double_value; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: u = QString::fromUtf8(v.value.text_value); break;
                case FREEXL_CELL_DATE: u = QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate); break;
                case FREEXL_CELL_DATETIME:
                    u = QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    break;
                case FREEXL_CELL_TIME:
                    // A time carries no date, so it is placed on the day 1899-12-30.
                    u = QDateTime(QDate(1899, 12, 30), QTime::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate));
                    break;
                default: break;
                }
                // freexl rows and columns are 0-based, while THoja's are 1-based.
                o.Pon(int(f) + 1, int(c) + 1, u);
            }
        oLibro.aHojas << o;
    }
    if (oLibro.aHojas.isEmpty()) {
        error(pError, QStringLiteral("El libro no tiene ninguna hoja"));
        return false;
    }
    return true;
}

bool Lee(const QString& cFichero, TLibro& oLibro, QString* pError, const TLimites& oLim)
{
    // A pipe or a device has no size to bound and would be read for ever.
    if (!QFileInfo(cFichero).isFile()) {
        error(pError, QStringLiteral("No se puede abrir el fichero ") + cFichero + QStringLiteral(": no es un fichero de datos"));
        return false;
    }
    QFile f(cFichero);
    if (!f.open(QIODevice::ReadOnly)) {
        error(pError, QStringLiteral("No se puede abrir el fichero ") + cFichero);
        return false;
    }
    // The size is checked before anything is read, so an oversized file is never loaded.
    if (f.size() > oLim.nMaxFichero) {
        error(pError, QStringLiteral("El fichero %1 es demasiado grande").arg(cFichero));
        return false;
    }
    // peek leaves the read position at 0, so readAll below still gets the whole file. Files
    // starting with these four bytes go to the .xls reader, which reopens the file by name.
    const QByteArray aCabeza = f.peek(8);
    if (aCabeza.startsWith("\xD0\xCF\x11\xE0")) {
        f.close();
        return LeeXls(cFichero, oLibro, pError);
    }
    return LeeXlsx(f.readAll(), oLibro, pError, oLim);
}

} // namespace VlmXlsx
