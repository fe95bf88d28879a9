/*
 * Builds the SII register messages as UTF-8 SOAP text from a dataset of invoices. MensajesUtf8
 * first maps the column names to dataset indexes in m_aCols, then walks the rows, skipping those
 * lOmitir rejects, and has registro append one register per row. registro reads every cell through
 * v. Rows are grouped into messages of at most nMaxRegistros registers that share one
 * communication type; a local lambda writes each message's envelope and header, and another writes
 * its footer. TXml tracks the indentation depth, so every abre must be matched by a cierra in
 * reverse order. Mensajes and Generar only convert that output to QString.
 */
#include "taxes/core/TExportSII.h"

#include "services/Importes.h"
#include "services/TCiHash.h"
#include "services/TContaServicios.h"
#include "shell/CommonFunctions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

namespace {

const QString kNsSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
// The base of both schema namespaces: the envelope appends the two schema file names to it.
const QString kNsBase = QStringLiteral(
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/ssii/fact/ws/");
// Amounts and rates: two decimals, a point, no grouping (CNUM's text).
QByteArray importe(double n)
{
    // Rounded to two places by Importes::Redondea, then printed in fixed notation, which never
    // groups digits or uses an exponent: 1234.5 gives "1234.50".
    return QByteArray::number(Importes::Redondea(n, 2), 'f', 2);
}

// A date cell may hold a QDate or text. Text is cut to its first ten characters, so a date-time
// text parses by its date part. Anything unparsable gives an invalid QDate, which fecha writes as
// empty.
QDate aFecha(const QVariant& u)
{
    return u.typeId() == QMetaType::QDate ? u.toDate() : QDate::fromString(u.toString().left(10), Qt::ISODate);
}

// dd-mm-yyyy; empty for no date.
QByteArray fecha(const QDate& d)
{
    if (!d.isValid())
        return QByteArray();
    // Digits are built by hand, so the output does not depend on the locale. Day 5 and month 3
    // give "05-03-" followed by four year digits; the year is taken modulo 10000. The trailing
    // zero is not part of the 10-byte result.
    char c[11];
    const int y = d.year(), m = d.month(), a = d.day();
    c[0] = char('0' + a / 10), c[1] = char('0' + a % 10), c[2] = '-';
    c[3] = char('0' + m / 10), c[4] = char('0' + m % 10), c[5] = '-';
    c[6] = char('0' + y / 1000 % 10), c[7] = char('0' + y / 100 % 10), c[8] = char('0' + y / 10 % 10), c[9] = char('0' + y % 10);
    c[10] = 0;
    return QByteArray(c, 10);
}

QByteArray fecha(const QVariant& u)
{
    return fecha(aFecha(u));
}

// The text rule on UTF-8: the three characters are ASCII, so escaping the
// bytes gives the bytes of the escaped text.
QByteArray textoUtf8(const QString& c)
{
    // The check skips the three replace passes when none of the characters occurs. '&' is replaced
    // first so that the '&' of "&lt;" and "&gt;" is not escaped again.
    QByteArray b = c.toUtf8();
    if (b.contains('&') || b.contains('<') || b.contains('>'))
        b.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    return b;
}

// The lines of an XML text, indented by depth, written as UTF-8 straight
// into the message (one buffer grows for up to 10,000 invoices of some
// sixty lines each: every further copy of it costs as much as building it).
class TXml {
public:
    // Holds a reference to the caller's buffer, so the buffer must outlive the writer. n is the
    // starting depth; each level indents by two spaces.
    explicit TXml(QByteArray& c, int n = 0) : c(c), m_n(n) {}
    QByteArray& c;
    // Writes the start tag at the current depth, then goes one level deeper for the element's
    // content.
    void abre(QByteArrayView e)
    {
        sangria();
        c += '<';
        c += e;
        c += ">\r\n";
        ++m_n;
    }
    // Steps back a level before indenting, so the end tag lines up with its start tag.
    void cierra(QByteArrayView e)
    {
        --m_n;
        sangria();
        c += "</";
        c += e;
        c += ">\r\n";
    }
    // The value is written as given: text must already be escaped by the caller (textoUtf8).
    // Amounts and codes need no escaping.
    void hoja(QByteArrayView e, const QByteArray& cValor)
    {
        sangria();
        c += '<';
        c += e;
        c += '>';
        c += cValor;
        c += "</";
        c += e;
        c += ">\r\n";
    }
    // A raw line at the current depth, for the XML declaration and the envelope's own tags.
    void linea(QByteArrayView t)
    {
        sangria();
        c += t;
        c += "\r\n";
    }
    // Public so the envelope lambda can set the depth directly between lines that abre/cierra do
    // not pair.
    int m_n = 0;

private:
    void sangria() { c.append(m_n * 2, ' '); }
};

// One VAT line of an invoice: base, VAT rate, surcharge rate, VAT amount and surcharge amount,
// read from its five columns.
struct TLinea {
    double nBase = 0, nTipo = 0, nTipoRec = 0, nIva = 0, nRec = 0;
};

} // namespace

// EndPoint picks index 1 for received invoices (type "S") and index 0 otherwise.
const QStringList TExportSII::aEndPoint = {
    QStringLiteral("/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP"), QStringLiteral("/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP"),
    QStringLiteral("/wlpl/SSII-FACT/ws/oi/SiiFactOIV1SOAP"), QStringLiteral("/wlpl/SSII-FACT/ws/bi/SiiFactBIV1SOAP"),
    QStringLiteral("/wlpl/SSII-FACT/ws/fe/SiiFactCOBV1SOAP"), QStringLiteral("/wlpl/SSII-FACT/ws/fr/SiiFactPAGV1SOAP"),
    QStringLiteral("/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP")};

// Leading letter: "B-1234567" loses the dash and becomes "B01234567". Digits then a letter:
// "1234567Z" becomes "01234567Z". The digit run goes through toLongLong, so leading zeros are
// dropped before padding: "0012345678Z" becomes "12345678Z". Ids of exactly nine characters are
// only upper-cased. The last step pads with spaces or truncates to nine, so an empty id becomes
// nine spaces.
QString GETNIF(const QString& cCif)
{
    QString c = QString(cCif).remove(QLatin1Char('-')).trimmed();
    if (c.size() != 9 && !c.isEmpty()) {
        if (c.at(0).isLetter()) {
            c = c.left(1) + c.mid(1).rightJustified(8, QLatin1Char('0'));
        } else if (c.at(0).isDigit() && c.back().isLetter()) {
            int i = 0;
            while (i < c.size() && c.at(i).isDigit())
                ++i;
            c = QString::number(c.left(i).toLongLong()).rightJustified(8, QLatin1Char('0')) + c.back();
        }
    }
    return c.toUpper().leftJustified(9, QLatin1Char(' '), true);
}

// The QString counterpart of textoUtf8; '&' again goes first so the new entities are not escaped
// twice.
QString TExportSII::Texto(const QString& c)
{
    return QString(c)
        .replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

// A null state counts as 0, and so does text that is not a number; -1, -4 and any positive state
// give false.
bool TExportSII::lPorEnviar(const QVariant& uAeat)
{
    const int n = uAeat.isNull() ? 0 : uAeat.toInt();
    return n == 0 || n == -2 || n == -3;
}

bool TExportSII::lEnMensaje(const QVariant& uAeat)
{
    return lPorEnviar(uAeat) && (uAeat.isNull() || uAeat.toInt() != -2);
}

// Only issued invoices qualify. The key is compared trimmed and upper-cased, so " f2" counts as
// F2.
bool TExportSII::lSinContraparte(const QString& cClaveFac, bool lEmitida)
{
    const QString c = cClaveFac.trimmed().toUpper();
    return lEmitida && (c == QLatin1String("F2") || c == QLatin1String("F4") || c == QLatin1String("R5"));
}

QString TExportSII::EndPoint() const
{
    return aEndPoint.value(cTipo == QLatin1String("S") ? 1 : 0);
}

// m_aCols holds zeros until MensajesUtf8 maps the columns, so v must only be used after that
// mapping. A column missing from the dataset maps to -1 and reads as an invalid QVariant, which
// converts to empty text or 0.
QVariant TExportSII::v(int nFila, int nCol) const
{
    const int n = m_aCols[nCol];
    return n >= 0 ? oFacs->value(nFila, n) : QVariant();
}

namespace {

// The names of TExportSII::Col, in its order; the VAT lines' five columns
// follow for lines 1, 2 and 3.
const char* const kColumnas[] = {"AEAT", "FECHA", "NUMDOC", "NOMBRE", "CIF", "CIFTIPO", "CIFPAIS", "CLAVEFAC", "CLAVEREG",
                                 "ABONADOC", "FECHAABONO", "TIQINI", "TIQFIN", "TOTAL", "CONCEPTO", "AEATEXTRA",
                                 "SIIARRENSITUAINM", "SIIARRENREFCATASTRO", "TRASCTA1", "SIIREPCUOTACEROCLAVE", "BASEABONO",
                                 "CUOTAABONO", "RECABONO"};
// MensajesUtf8 appends the line number 1, 2 or 3 to these names, giving BASE1 through REC3.
const char* const kColumnasLinea[] = {"BASE", "TIPOIVA", "TIPOREC", "IVA", "REC"};

// An empty cell gives an empty hash; text that is not a JSON object gives an empty object and so
// an empty hash too.
TCiHash extras(const QVariant& u)
{
    const QString c = u.toString().trimmed();
    return c.isEmpty() ? TCiHash() : TCiHash::fromJson(QJsonDocument::fromJson(c.toUtf8()).object());
}

// Every type key starting with R, in either case, is a rectifying invoice.
bool rectificativa(const QString& cClaveFac)
{
    return cClaveFac.startsWith(QLatin1Char('R'), Qt::CaseInsensitive);
}

// The rectified amounts of a type "S" rectifying invoice: its extra values,
// else the rectified invoice's figures the sending page found.
bool importesRectificados(const TCiHash& h, const QVariant& uBase, const QVariant& uCuota, const QVariant& uRec, double& nBase,
                          double& nCuota, double& nRecargo)
{
    // The extra values win as soon as either key is present. The surcharge is read under the
    // agency's -o spelling first, and the -a spelling is only the fallback.
    if (h.contains(QStringLiteral("BaseRectificada")) || h.contains(QStringLiteral("CuotaRectificada"))) {
        nBase = TONUMBER(h.value(QStringLiteral("BaseRectificada")));
        nCuota = TONUMBER(h.value(QStringLiteral("CuotaRectificada")));
        // The invoice editor names the surcharge as its two siblings are
        // named; the agency's element ends in -o.
        nRecargo = TONUMBER(h.value(QStringLiteral("CuotaRecargoRectificado"), h.value(QStringLiteral("CuotaRecargoRectificada"))));
        return true;
    }
    // The dataset's figures are used only when the base is present. A null quota or surcharge then
    // reads as 0. When false is returned, the three outputs are left untouched.
    if (uBase.isValid() && !uBase.isNull()) {
        nBase = uBase.toDouble();
        nCuota = uCuota.toDouble();
        nRecargo = uRec.toDouble();
        return true;
    }
    return false;
}

// Months and line types as two digits: 3 gives "03"; a value over 99 stays as it is.
QByteArray dosCifras(int n)
{
    return QByteArray::number(n).rightJustified(2, '0');
}

} // namespace

bool TExportSII::lOmitir(int nFila) const
{
    // What the check refused goes nowhere until it is mended and checked again.
    const QVariant uAeat = v(nFila, cAeat);
    if (!lEnMensaje(uAeat))
        return true;
    const QString cClave = v(nFila, cClaveFac).toString().trimmed();
    if (!rectificativa(cClave))
        return false;
    const TCiHash h = extras(v(nFila, cAeatExtra));
    if (h.value(QStringLiteral("TipoRectificativa"), QStringLiteral("S")).toString().trimmed().toUpper() != QLatin1String("S"))
        return false;
    // The amounts themselves are discarded; only whether any exist decides the omission.
    double a, b, c;
    return !importesRectificados(h, v(nFila, cBaseAbono), v(nFila, cCuotaAbono), v(nFila, cRecAbono), a, b, c);
}

// Appends one register for a row at depth 3, inside the body and the supply element. Empty type
// and regime keys default to F1 and 01, and an empty exemption cause defaults to E6.
void TExportSII::registro(int nFila, QByteArray& cSalida) const
{
    const bool lEmitida = cTipo != QLatin1String("S");
    const QDate dFecha = aFecha(v(nFila, cFecha));
    const QVariant uExtra = v(nFila, cAeatExtra);
    const TCiHash h = extras(uExtra);
    const QString cClaveF = [&] {
        const QString c = v(nFila, cClaveFac).toString().trimmed();
        return c.isEmpty() ? QStringLiteral("F1") : c;
    }();
    const QString cClaveR = [&] {
        const QString c = v(nFila, cClaveReg).toString().trimmed();
        return c.isEmpty() ? QStringLiteral("01") : c;
    }();
    const QString cId = v(nFila, cCif).toString();
    const int nCifTipo = v(nFila, cCifTipo).toInt();
    const QByteArray cPais = v(nFila, cCifPais).toString().trimmed().toUtf8();
    const QByteArray cCausaExencion = [&] {
        const QString c = v(nFila, cCausa).toString().trimmed();
        return c.isEmpty() ? QByteArray("E6") : c.toUtf8();
    }();
    TLinea aLineas[3];
    int nLineas = 0;
    for (int i = 0; i < 3; ++i) {
        const int k = cBase1 + 5 * i;
        TLinea l;
        l.nBase = v(nFila, k).toDouble();
        if (Importes::Centimos(l.nBase) == 0)
            continue;
        l.nTipo = v(nFila, k + 1).toDouble();
        l.nTipoRec = v(nFila, k + 2).toDouble();
        l.nIva = v(nFila, k + 3).toDouble();
        l.nRec = v(nFila, k + 4).toDouble();
        aLineas[nLineas++] = l;
    }

    TXml x(cSalida, 3);
    // The foreign-id block, shared by the counterpart and, on received invoices, the issuer.
    auto idOtro = [&](const QByteArray& cTipoId) {
        x.abre("sii:IDOtro");
        // The country is optional: an empty one is refused, a missing one
        // is not (the sending page lists the party as lacking it).
        if (!cPais.isEmpty())
            x.hoja("sii:CodigoPais", cPais);
        x.hoja("sii:IDType", cTipoId);
        x.hoja("sii:ID", textoUtf8(cId));
        x.cierra("sii:IDOtro");
    };
    auto contraparte = [&] {
        // A simplified invoice or a summary entry to a customer without an
        // id names nobody: the element may be left out, a blank id is refused.
        if (lSinContraparte(cClaveF, lEmitida) && cId.trimmed().isEmpty())
            return;
        x.abre("sii:Contraparte");
        x.hoja("sii:NombreRazon", textoUtf8(v(nFila, cNombre).toString().trimmed()));
        // A type of 0 or 1, an empty cell included, writes a Spanish NIF in GETNIF form. Other
        // types write the foreign-id block, with the type as two digits, or "07" when the id is
        // blank.
        if (nCifTipo <= 1)
            x.hoja("sii:NIF", GETNIF(cId).toUtf8());
        else
            idOtro(cId.trimmed().isEmpty() ? QByteArray("07") : dosCifras(nCifTipo));
        x.cierra("sii:Contraparte");
    };
    // cCuota names the quota element: repercutida on issued invoices, soportada on received ones.
    // The surcharge pair is written only when its rate is not zero in cents.
    auto detalleIva = [&](const TLinea& l, QByteArrayView cCuota) {
        x.abre("sii:DetalleIVA");
        x.hoja("sii:TipoImpositivo", importe(l.nTipo));
        x.hoja("sii:BaseImponible", importe(l.nBase));
        x.hoja(cCuota, importe(l.nIva));
        if (Importes::Centimos(l.nTipoRec) != 0) {
            x.hoja("sii:TipoRecargoEquivalencia", importe(l.nTipoRec));
            x.hoja("sii:CuotaRecargoEquivalencia", importe(l.nRec));
        }
        x.cierra("sii:DetalleIVA");
    };

    // The element name carries the book, such as "siiLR:RegistroLRFacturasEmitidas". cSuministro
    // in MensajesUtf8 follows the same pattern.
    const QByteArray cRegistro = "siiLR:RegistroLR" + cLibro.toUtf8();
    x.abre(cRegistro);
    x.abre("sii:PeriodoLiquidacion");
    // The year of the invoice's own date: a December invoice may be sent in January.
    x.hoja("sii:Ejercicio", QByteArray::number(dFecha.year()).rightJustified(4, '0'));
    x.hoja("sii:Periodo", dosCifras(dFecha.month()));
    x.cierra("sii:PeriodoLiquidacion");

    x.abre("siiLR:IDFactura");
    x.abre("sii:IDEmisorFactura");
    // On an issued invoice the company is the issuer; on a received one the counterpart is, by the
    // same Spanish-or-foreign rule as contraparte.
    if (lEmitida)
        x.hoja("sii:NIF", cNifTitular.toUtf8());
    else if (nCifTipo <= 1)
        x.hoja("sii:NIF", GETNIF(cId).toUtf8());
    else
        idOtro(dosCifras(nCifTipo));
    x.cierra("sii:IDEmisorFactura");
    x.hoja("sii:NumSerieFacturaEmisor", textoUtf8(v(nFila, cNumDoc).toString().trimmed()));
    // A summary entry names the last invoice it covers beside its own number.
    if (cClaveF == QLatin1String("F4"))
        x.hoja("sii:NumSerieFacturaEmisorResumenFin", textoUtf8(v(nFila, cTiqFin).toString().trimmed()));
    x.hoja("sii:FechaExpedicionFacturaEmisor", fecha(dFecha));
    x.cierra("siiLR:IDFactura");

    // The views point at string literals, so they stay valid until the matching cierra below.
    const QByteArrayView cFactura = lEmitida ? "siiLR:FacturaExpedida" : "siiLR:FacturaRecibida";
    x.abre(cFactura);
    x.hoja("sii:TipoFactura", cClaveF.toUtf8());
    // An invoice replacing simplified ones names the first and the last of
    // them; each entry holds only a number and a date.
    if (cClaveF == QLatin1String("F3")) {
        const QString cIni = v(nFila, cTiqIni).toString().trimmed(), cFin = v(nFila, cTiqFin).toString().trimmed();
        x.abre("sii:FacturasAgrupadas");
        // One entry when the last number is empty or equal to the first, else two. Both carry the
        // invoice's own date.
        for (const QString& c : cFin.isEmpty() || cFin == cIni ? QStringList{cIni} : QStringList{cIni, cFin}) {
            x.abre("sii:IDFacturaAgrupada");
            x.hoja("sii:NumSerieFacturaEmisor", textoUtf8(c));
            x.hoja("sii:FechaExpedicionFacturaEmisor", fecha(dFecha));
            x.cierra("sii:IDFacturaAgrupada");
        }
        x.cierra("sii:FacturasAgrupadas");
    }
    if (rectificativa(cClaveF)) {
        // A missing key defaults to "S", and an empty value is also written as "S".
        const QString cTipoRect = h.value(QStringLiteral("TipoRectificativa"), QStringLiteral("S")).toString().trimmed().toUpper();
        x.hoja("sii:TipoRectificativa", cTipoRect.isEmpty() ? QByteArray("S") : cTipoRect.toUtf8());
        // The rectified invoice is optional; an empty number is refused.
        const QString cAbona = v(nFila, cAbonaDoc).toString().trimmed();
        if (!cAbona.isEmpty()) {
            x.abre("sii:FacturasRectificadas");
            x.abre("sii:IDFacturaRectificada");
            x.hoja("sii:NumSerieFacturaEmisor", textoUtf8(cAbona));
            x.hoja("sii:FechaExpedicionFacturaEmisor", fecha(v(nFila, cFechaAbono)));
            x.cierra("sii:IDFacturaRectificada");
            x.cierra("sii:FacturasRectificadas");
        }
        double nBase = 0, nCuota = 0, nRecargo = 0;
        // Only a substitution ("S") carries the rectified amounts. When none are found, the block
        // is left out, and lOmitir has already dropped such rows when their type was taken as "S".
        if ((cTipoRect.isEmpty() || cTipoRect == QLatin1String("S"))
            && importesRectificados(h, v(nFila, cBaseAbono), v(nFila, cCuotaAbono), v(nFila, cRecAbono), nBase, nCuota, nRecargo)) {
            x.abre("sii:ImporteRectificacion");
            x.hoja("sii:BaseRectificada", importe(nBase));
            x.hoja("sii:CuotaRectificada", importe(nCuota));
            if (Importes::Centimos(nRecargo) != 0)
                x.hoja("sii:CuotaRecargoRectificado", importe(nRecargo));
            x.cierra("sii:ImporteRectificacion");
        }
    }
    x.hoja("sii:ClaveRegimenEspecialOTrascendencia", cClaveR.toUtf8());
    x.hoja("sii:ImporteTotal", importe(v(nFila, cTotal).toDouble()));
    // Regime 06 adds the base at cost, read from the extra values.
    if (cClaveR == QLatin1String("06"))
        x.hoja("sii:BaseImponibleACoste", importe(TONUMBER(h.value(QStringLiteral("BaseImponibleACoste")))));
    x.hoja("sii:DescripcionOperacion", textoUtf8(v(nFila, cConcepto).toString().trimmed()));
    // Regimes 11 to 13 on issued invoices add the property data. The situation goes through toInt,
    // so text that is not a number is written as "0".
    if (lEmitida && (cClaveR == QLatin1String("11") || cClaveR == QLatin1String("12") || cClaveR == QLatin1String("13"))) {
        x.abre("sii:DatosInmueble");
        x.abre("sii:DetalleInmueble");
        x.hoja("sii:SituacionInmueble", QByteArray::number(v(nFila, cSituaInm).toString().trimmed().toInt()));
        x.hoja("sii:ReferenciaCatastral", v(nFila, cRefCatastro).toString().trimmed().toUtf8());
        x.cierra("sii:DetalleInmueble");
        x.cierra("sii:DatosInmueble");
    }

    if (lEmitida) {
        contraparte();
        x.abre("sii:TipoDesglose");
        // Foreign id types 2 to 6, or an id starting with N, take the breakdown by operation type.
        // An account starting with 705 makes it a service, anything else a delivery of goods. The
        // wrappers are closed in reverse order below.
        const bool lOperacion = (nCifTipo >= 2 && nCifTipo <= 6) || cId.trimmed().startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
        QByteArrayView cOperacion;
        if (lOperacion) {
            x.abre("sii:DesgloseTipoOperacion");
            cOperacion = v(nFila, cTrasCta1).toString().trimmed().startsWith(QLatin1String("705")) ? "sii:PrestacionServicios"
                                                                                                    : "sii:Entrega";
        } else {
            cOperacion = "sii:DesgloseFactura";
        }
        x.abre(cOperacion);
        x.abre("sii:Sujeta");
        // Every zero-rate line carries the same cause: one exempt detail with their bases summed.
        qint64 nExenta = 0;
        bool lExenta = false, lNoExenta = false;
        for (int i = 0; i < nLineas; ++i) {
            if (Importes::Centimos(aLineas[i].nTipo) == 0) {
                lExenta = true;
                nExenta += Importes::Centimos(aLineas[i].nBase);
            } else {
                lNoExenta = true;
            }
        }
        // A row that mixes zero and non-zero rates gets both the exempt and the non-exempt block.
        // The non-exempt type is always S1.
        if (lExenta) {
            x.abre("sii:Exenta");
            x.abre("sii:DetalleExenta");
            x.hoja("sii:CausaExencion", cCausaExencion);
            x.hoja("sii:BaseImponible", importe(Importes::DeCentimos(nExenta)));
            x.cierra("sii:DetalleExenta");
            x.cierra("sii:Exenta");
        }
        if (lNoExenta) {
            x.abre("sii:NoExenta");
            x.hoja("sii:TipoNoExenta", "S1");
            x.abre("sii:DesgloseIVA");
            for (int i = 0; i < nLineas; ++i)
                if (Importes::Centimos(aLineas[i].nTipo) != 0)
                    detalleIva(aLineas[i], "sii:CuotaRepercutida");
            x.cierra("sii:DesgloseIVA");
            x.cierra("sii:NoExenta");
        }
        x.cierra("sii:Sujeta");
        x.cierra(cOperacion);
        if (lOperacion)
            x.cierra("sii:DesgloseTipoOperacion");
        x.cierra("sii:TipoDesglose");
    } else {
        // Received invoices list every line whatever its rate. Here the counterpart follows the
        // breakdown, where on issued invoices it precedes it, and the booking date is the
        // invoice's own date.
        x.abre("sii:DesgloseFactura");
        x.abre("sii:DesgloseIVA");
        qint64 nDeducible = 0;
        for (int i = 0; i < nLineas; ++i) {
            detalleIva(aLineas[i], "sii:CuotaSoportada");
            // The deductible quota is VAT plus surcharge of every line, summed in cents.
            nDeducible += Importes::Centimos(aLineas[i].nIva) + Importes::Centimos(aLineas[i].nRec);
        }
        x.cierra("sii:DesgloseIVA");
        x.cierra("sii:DesgloseFactura");
        contraparte();
        x.hoja("sii:FechaRegContable", fecha(dFecha));
        x.hoja("sii:CuotaDeducible", importe(Importes::DeCentimos(nDeducible)));
    }
    x.cierra(cFactura);
    x.cierra(cRegistro);
}

QList<QByteArray> TExportSII::MensajesUtf8()
{
    aOmitidas.clear();
    // Names below cBase1 come straight from kColumnas; a line column i gets its base name and line
    // number. For example, i = cBase1 + 7 gives 7 % 5 = 2 ("TIPOREC") and 7 / 5 + 1 = 2, so
    // "TIPOREC2". Without a dataset every index is -1.
    for (int i = 0; i < nCols; ++i) {
        const QString c = i < cBase1 ? QString::fromLatin1(kColumnas[i])
                                     : QString::fromLatin1(kColumnasLinea[(i - cBase1) % 5]) + QString::number((i - cBase1) / 5 + 1);
        m_aCols[i] = oFacs ? oFacs->columnIndex(c) : -1;
    }
    // The company's legal name, or its short name when that is blank; taken only when none was
    // given and the services object exists.
    if (cTitular.isEmpty() && OSRV)
        cTitular = OSRV->RazonSocial().trimmed().isEmpty() ? OSRV->Empresa().trimmed() : OSRV->RazonSocial().trimmed();
    if (cNifTitular.isEmpty() && OSRV)
        cNifTitular = OSRV->Nif().trimmed();
    const QByteArray cSuministro = "siiLR:SuministroLR" + cLibro.toUtf8();

    // The envelope and the supply element's header open a message; the
    // registers are appended to it and the footer closes it in place.
    auto abre = [&](QByteArray& c, const QByteArray& cTipoCom) {
        TXml x(c);
        x.linea("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        x.linea(QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:siiLR=\"%2SuministroLR.xsd\" xmlns:sii=\"%2SuministroInformacion.xsd\">")
                    .arg(kNsSoap, kNsBase)
                    .toUtf8());
        x.m_n = 1;
        x.linea("<soapenv:Header/>");
        x.linea("<soapenv:Body>");
        if (cTipoCom.isNull())
            return;
        x.m_n = 2;
        x.abre(cSuministro);
        x.abre("sii:Cabecera");
        x.hoja("sii:IDVersionSii", "1.1");
        x.abre("sii:Titular");
        x.hoja("sii:NombreRazon", textoUtf8(cTitular));
        x.hoja("sii:NIF", cNifTitular.toUtf8());
        x.cierra("sii:Titular");
        x.hoja("sii:TipoComunicacion", cTipoCom);
        x.cierra("sii:Cabecera");
    };
    // The fixed indents match the depths abre used: four spaces for the supply element at 2, two
    // for the body at 1.
    auto cierra = [&](QByteArray& c, bool lSuministro) {
        if (lSuministro)
            c += "    </" + cSuministro + ">\r\n";
        c += "  </soapenv:Body>\r\n</soapenv:Envelope>";
    };

    QList<QByteArray> aMsgs;
    QByteArray cMsg, cTipoMsg;
    // cMsg is the message being built, cTipoMsg its communication type and nEnMsg its count of
    // registers.
    int nEnMsg = 0;
    const int nFilas = oFacs ? oFacs->rowCount() : 0;
    for (int r = 0; r < nFilas; ++r) {
        if (!lOmitir(r)) {
            // Each row carries its own communication type in its extra values; an empty one is A0.
            const QByteArray cTipoCom = [&] {
                const QString c = extras(v(r, cAeatExtra)).value(QStringLiteral("TipoComunicacion")).toString().trimmed();
                return c.isEmpty() ? QByteArray("A0") : c.toUtf8();
            }();
            // One header per message: a full message, or another
            // communication type, starts the next one.
            if (nEnMsg > 0 && (nEnMsg == nMaxRegistros || cTipoCom != cTipoMsg)) {
                cierra(cMsg, true);
                // std::exchange moves the finished buffer into the list and leaves an empty one
                // for the next message.
                aMsgs << std::exchange(cMsg, QByteArray());
                nEnMsg = 0;
            }
            if (nEnMsg == 0) {
                // Room for the invoices it may carry (an invoice takes some
                // 2 KB): reserved address space costs nothing until written,
                // while growing a buffer of megabytes copies it.
                cMsg.reserve(qsizetype(qMin(nFilas - r, int(nMaxRegistros))) * 4096 + 4096);
                abre(cMsg, cTipoCom);
                cTipoMsg = cTipoCom;
            }
            registro(r, cMsg);
            ++nEnMsg;
        } else if (lEnMensaje(v(r, cAeat))) {
            aOmitidas << r;
        }
        // Progress is raised after every row, skipped ones included, with the count of rows done.
        if (OnProgress)
            OnProgress(r + 1);
    }
    // The last open message is closed. When no row was sent, one bare envelope is returned, closed
    // without a supply element, so the result is never an empty list.
    if (nEnMsg > 0) {
        cierra(cMsg, true);
        aMsgs << cMsg;
    } else if (aMsgs.isEmpty()) {
        abre(cMsg, QByteArray());
        cierra(cMsg, false);
        aMsgs << cMsg;
    }
    return aMsgs;
}

// Converts each UTF-8 message to QString; the messages are built only by MensajesUtf8.
QStringList TExportSII::Mensajes()
{
    QStringList a;
    for (const QByteArray& c : MensajesUtf8())
        a << QString::fromUtf8(c);
    return a;
}

QString TExportSII::Generar()
{
    // Only the first message; any further ones are built and dropped.
    return Mensajes().value(0);
}
