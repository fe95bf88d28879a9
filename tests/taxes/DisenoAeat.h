#pragma once
// The agency's record designs as the tests read them: each sheet of a
// design workbook saved as CSV under tests/fixtures/aeat, one row a field
// (Nº, Posic., Lon, Tipo, Descripción, ...).

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace disenos {

struct TCampoDiseno {
    QString cPos;   // a number, or "***" for a field that follows the one before
    QString cLon;   // a number, or "Variable" for the zone of the other pages
    QString cTipo;  // "An", "A", "Num", "N"
    QString cDescripcion;
    QString cContenido;
    bool numerico() const { return cTipo == QLatin1String("N") || cTipo == QLatin1String("Num"); }
};

// The rows of a CSV text, quoted fields may hold commas, quotes ("") and
// line ends.
inline QList<QStringList> leeCsv(const QString& cTexto)
{
    QList<QStringList> aFilas;
    QStringList aFila;
    QString cCampo;
    bool lComillas = false;
    for (int i = 0; i < cTexto.size(); ++i) {
        const QChar c = cTexto.at(i);
        if (lComillas) {
            if (c == QLatin1Char('"') && i + 1 < cTexto.size() && cTexto.at(i + 1) == QLatin1Char('"')) {
                cCampo += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                lComillas = false;
            } else {
                cCampo += c;
            }
        } else if (c == QLatin1Char('"')) {
            lComillas = true;
        } else if (c == QLatin1Char(',')) {
            aFila << cCampo;
            cCampo.clear();
        } else if (c == QLatin1Char('\n')) {
            aFila << cCampo;
            aFilas << aFila;
            aFila.clear();
            cCampo.clear();
        } else if (c != QLatin1Char('\r')) {
            cCampo += c;
        }
    }
    if (!cCampo.isEmpty() || !aFila.isEmpty())
        aFilas << (aFila << cCampo);
    return aFilas;
}

// The fields of one sheet: the rows under the heading row "Nº" whose first
// cell is a number.
inline QList<TCampoDiseno> leeHoja(const QString& cRuta, QString* pError = nullptr)
{
    QFile f(cRuta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (pError)
            *pError = QStringLiteral("No se puede leer ") + cRuta;
        return {};
    }
    QList<TCampoDiseno> a;
    int nDesc = -1, nCont = -1;
    for (const QStringList& r : leeCsv(QString::fromUtf8(f.readAll()))) {
        if (!r.isEmpty() && r.first().trimmed() == QStringLiteral("Nº")) {
            nDesc = r.indexOf(QStringLiteral("Descripción"));
            nCont = r.indexOf(QStringLiteral("Contenido"));
            continue;
        }
        bool lNum = false;
        if (nDesc < 0 || r.size() < 4 || (r.first().trimmed().toInt(&lNum), !lNum))
            continue;
        a << TCampoDiseno{r.at(1).trimmed(), r.at(2).trimmed(), r.at(3).trimmed(), r.value(nDesc).simplified(),
                          nCont >= 0 ? r.value(nCont).simplified() : QString()};
    }
    return a;
}

// The box a field's description names: "[07] Pago fraccionado ..." after a
// dash, or "... Cuota [03]" at its end; a bracket that is one operand of a
// formula ("[03] - [04]", "( [27] - [45] )") names none.
inline int casillaDe(const QString& cDesc)
{
    static const QRegularExpression reEtiqueta(QStringLiteral("-\\s*\\[\\s*(\\d+)\\s*\\]\\s*[^\\s\\)\\+\\-]"));
    static const QRegularExpression reFinal(QStringLiteral("\\[(\\d+)\\]\\.?$"));
    static const QRegularExpression reOperando(QStringLiteral("\\]\\s*[-+]\\s*\\[\\d+\\]\\.?$"));
    const QRegularExpressionMatch m = reEtiqueta.match(cDesc);
    if (m.hasMatch())
        return m.captured(1).toInt();
    const QRegularExpressionMatch f = reFinal.match(cDesc);
    if (f.hasMatch() && !reOperando.match(cDesc).hasMatch())
        return f.captured(1).toInt();
    return 0;
}

// The constant text a field that names no box must hold ("<T", "0000>",
// "</T30301000>"), when its content is exactly one quoted text of the
// field's length; empty otherwise (a choice of values, a pattern of the
// year and period, a note).
inline QString constanteDe(const TCampoDiseno& c)
{
    static const QRegularExpression re(QStringLiteral("^(?:Constante\\s*)?\"([^\"]*)\"$"));
    const QRegularExpressionMatch m = re.match(c.cContenido);
    if (!m.hasMatch() || casillaDe(c.cDescripcion) > 0)
        return {};
    const QString v = m.captured(1);
    if (v.size() != c.cLon.toInt() || v.contains(QStringLiteral("AAAA")) || v.contains(QStringLiteral("EEEE")))
        return {};
    return v;
}

} // namespace disenos
