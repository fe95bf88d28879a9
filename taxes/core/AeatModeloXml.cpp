#include "taxes/core/AeatModeloXml.h"

#include <QHash>
#include <QPair>
#include "platform/fichero/Ficheros.h"
#include "services/TContaServicios.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace {

void valor(QXmlStreamWriter& w, const char* cNombre, const QString& cTipo, const QString& cValor)
{
    w.writeStartElement(QString::fromLatin1(cNombre));
    w.writeAttribute(QStringLiteral("Tipo"), cTipo);
    w.writeCharacters(cValor.trimmed());
    w.writeEndElement();
}
void numero(QXmlStreamWriter& w, const char* c, qint64 n) { valor(w, c, QStringLiteral("N"), QString::number(n)); }
void texto(QXmlStreamWriter& w, const char* c, const QString& t) { valor(w, c, QStringLiteral("C"), t); }
void logico(QXmlStreamWriter& w, const char* c, bool l) { valor(w, c, QStringLiteral("L"), l ? QStringLiteral(".T.") : QStringLiteral(".F.")); }

// A value read by its Tipo attribute.
QVariant tipado(const QString& cTipo, const QString& cTexto)
{
    if (cTipo == QLatin1String("C"))
        return cTexto;
    if (cTipo == QLatin1String("N"))
        return cTexto.trimmed().toDouble();
    if (cTipo == QLatin1String("L"))
        return cTexto.trimmed().compare(QLatin1String(".T."), Qt::CaseInsensitive) == 0;
    if (cTipo == QLatin1String("D"))
        return QDate::fromString(cTexto.trimmed(), QStringLiteral("dd-MM-yyyy"));
    return QString();
}

// The column of a field named by a child element; false for no column.
bool ponCampo(TAeatModelo::TCampo& c, const QString& cNombre, const QVariant& u)
{
    const QString n = cNombre.toUpper();
    if (n == QLatin1String("PAGINA")) c.nPagina = u.toInt();
    else if (n == QLatin1String("ORDEN")) c.nOrden = u.toInt();
    else if (n == QLatin1String("NOMBRE")) c.cNombre = u.toString();
    else if (n == QLatin1String("CASILLA")) c.nCasilla = u.toInt();
    else if (n == QLatin1String("TIPO")) c.nTipo = u.toInt();
    else if (n == QLatin1String("VISIBLE")) c.lVisible = u.toBool();
    else if (n == QLatin1String("EDITABLE")) c.lEditable = u.toBool();
    else if (n == QLatin1String("OBLIGATORIO")) c.lObligatorio = u.toBool();
    else if (n == QLatin1String("IMPOFFSET")) c.nImpOffset = u.toInt();
    else if (n == QLatin1String("IMPLONG")) c.nImpLong = u.toInt();
    else if (n == QLatin1String("VALORFIJO")) c.cValorFijo = u.toString();
    else if (n == QLatin1String("VALORESPOSIBLES")) c.cValoresPosibles = u.toString();
    else if (n == QLatin1String("CALCULO")) c.cCalculo = u.toString();
    else if (n == QLatin1String("CALCORDEN")) c.nCalcOrden = u.toInt();
    else return false;
    return true;
}

// The whole numbers of a field, and the values each may take.
const QHash<QString, QPair<int, int>> kRangos = {
    {QStringLiteral("PAGINA"), {0, 9}},      {QStringLiteral("ORDEN"), {0, 99999}},
    {QStringLiteral("CASILLA"), {0, 99999}}, {QStringLiteral("TIPO"), {0, TAeatModelo::kTipoMaximo}},
    {QStringLiteral("IMPOFFSET"), {0, 99999}}, {QStringLiteral("IMPLONG"), {0, 99999}},
    {QStringLiteral("CALCORDEN"), {0, 3}},
};

} // namespace

QByteArray ModeloAXml(const TModeloXml& m, const QDateTime& dAhora)
{
    QString cXml;
    QXmlStreamWriter w(&cXml);
    w.setAutoFormatting(true);
    w.writeComment(QStringLiteral("Tabulon"));
    w.writeComment(QStringLiteral("Fecha: ") + dAhora.date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" Hora: ")
                   + dAhora.time().toString(QStringLiteral("hh:mm:ss")));
    w.writeComment(QStringLiteral("Modelo: ") + QString::number(m.nModelo));
    w.writeStartElement(QStringLiteral("Root"));
    w.writeStartElement(QStringLiteral("Estructura"));
    numero(w, "Modelo", m.nModelo);
    texto(w, "Nombre", m.cNombre);
    numero(w, "OrigenDatos", m.nOrigenDatos);
    texto(w, "PreCalc", m.cPreCalc);
    texto(w, "PostCalc", m.cPostCalc);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Campos"));
    for (const TAeatModelo::TCampo& c : m.aCampos) {
        w.writeStartElement(QStringLiteral("Campo"));
        numero(w, "Pagina", c.nPagina);
        numero(w, "Orden", c.nOrden);
        texto(w, "Nombre", c.cNombre);
        numero(w, "Casilla", c.nCasilla);
        numero(w, "Tipo", c.nTipo);
        logico(w, "Visible", c.lVisible);
        logico(w, "Editable", c.lEditable);
        logico(w, "Obligatorio", c.lObligatorio);
        numero(w, "ImpOffset", c.nImpOffset);
        numero(w, "ImpLong", c.nImpLong);
        texto(w, "ValorFijo", c.cValorFijo);
        texto(w, "ValoresPosibles", c.cValoresPosibles);
        texto(w, "Calculo", c.cCalculo);
        numero(w, "CalcOrden", c.nCalcOrden);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    while (cXml.startsWith(QLatin1Char('\n')))
        cXml.remove(0, 1);
    QByteArray a("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n");
    a.reserve(a.size() + cXml.size());
    for (const QChar ch : cXml) {
        // A carriage return of a script or a list of values stays one: the
        // reader would turn a bare one into a line feed.
        if (ch == QLatin1Char('\r'))
            a += "&#13;";
        else if (ch.unicode() <= 0xFF)
            a += char(ch.unicode());
        else
            a += "&#" + QByteArray::number(ch.unicode()) + ';';
    }
    a += '\n';
    return a;
}

bool ModeloDeXml(const QByteArray& aBytes, TModeloXml& oModelo, QString* pError)
{
    const QString cNoValido = QStringLiteral("Fichero de modelo no válido");
    auto falla = [&](const QString& cMotivo) {
        if (pError)
            *pError = cMotivo.isEmpty() ? cNoValido : cNoValido + QStringLiteral(": ") + cMotivo;
        return false;
    };
    TModeloXml m = oModelo;
    m.aCampos.clear();
    QXmlStreamReader r(aBytes);
    bool lRoot = false;
    QString cSeccion;
    TAeatModelo::TCampo oCampo;
    bool lEnCampo = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        // No document types, no entities: nothing outside the file's own text is read.
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
            return falla(QString());
        if (t != QXmlStreamReader::StartElement) {
            if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("Campo") && lEnCampo) {
                m.aCampos.append(oCampo);
                lEnCampo = false;
            }
            continue;
        }
        const QString cNombre = r.name().toString();
        if (!lRoot) {
            if (cNombre != QLatin1String("Root"))
                return falla(QString());
            lRoot = true;
            continue;
        }
        if (cNombre == QLatin1String("Estructura") || cNombre == QLatin1String("Campos")) {
            cSeccion = cNombre;
            continue;
        }
        if (cNombre == QLatin1String("Campo") && cSeccion == QLatin1String("Campos")) {
            oCampo = TAeatModelo::TCampo();
            oCampo.nTipo = 1;
            lEnCampo = true;
            continue;
        }
        const QString cTipo = r.attributes().value(QStringLiteral("Tipo")).toString();
        const QString cTexto = r.readElementText(QXmlStreamReader::SkipChildElements);
        if (r.hasError())
            break;
        if (cTexto.isEmpty())
            continue;
        const QVariant u = tipado(cTipo, cTexto);
        if (cSeccion == QLatin1String("Estructura")) {
            if (cNombre == QLatin1String("PreCalc"))
                m.cPreCalc = u.toString();
            else if (cNombre == QLatin1String("PostCalc"))
                m.cPostCalc = u.toString();
        } else if (lEnCampo) {
            // A number of a field must be one, within what the column
            // holds: a page "abc" would otherwise land on page 0 unsaid.
            const auto itRango = kRangos.constFind(cNombre.toUpper());
            if (itRango != kRangos.cend()) {
                bool lNumero = false;
                const double d = cTexto.trimmed().toDouble(&lNumero);
                if (!lNumero || d != std::trunc(d) || d < itRango->first || d > itRango->second)
                    return falla(QStringLiteral("el campo %1 trae en <%2> el valor «%3», que no es un número entero de %4 a %5")
                                     .arg(m.aCampos.size() + 1)
                                     .arg(cNombre, cTexto.trimmed().left(40))
                                     .arg(itRango->first)
                                     .arg(itRango->second));
            }
            ponCampo(oCampo, cNombre, u);
        }
    }
    if (r.hasError())
        return falla(r.errorString());
    if (!lRoot)
        return falla(QString());
    oModelo = m;
    return true;
}

qint64 LimiteFicheroModelo()
{
    return ficheros::LimiteMB(OSRV ? OSRV->cIniFile() : QString(), QStringLiteral("Modelos/LimiteMB"), kLimiteModeloDefecto);
}

bool LeeFicheroModelo(const QString& cFile, QByteArray& aBytes, QString* pError)
{
    const qint64 nLimite = LimiteFicheroModelo();
    qint64 nTam = 0;
    bool lGrande = false;
    QString cError;
    if (ficheros::LeeEntero(cFile, nLimite, aBytes, &cError, &nTam, &lGrande))
        return true;
    if (lGrande)
        cError = ficheros::MsgLimite(cFile, nTam, nLimite, QStringLiteral("un fichero de modelo"), QStringLiteral("un modelo"),
                                     QStringLiteral("Modelos"));
    else
        cError = QStringLiteral("Error de apertura del fichero ") + cFile + QStringLiteral("\r\n") + cError;
    if (pError)
        *pError = cError;
    return false;
}

bool LeeModeloXml(const QString& cFile, TModeloXml& oModelo, QString* pError)
{
    QByteArray aBytes;
    return LeeFicheroModelo(cFile, aBytes, pError) && ModeloDeXml(aBytes, oModelo, pError);
}
