#pragma once
// A document's verdict against a published schema (the tax agency's, ISO
// 20022's), through libxml2: the other side's own definition is the oracle,
// never our reading of it. Each schema is parsed once per test binary; the
// network is never reached (imports resolve beside the schema).
#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

inline bool ValidaContraEsquema(const QString& cXsd, const QByteArray& aXml)
{
    static QHash<QString, xmlSchemaPtr> hEsquemas;
    auto it = hEsquemas.find(cXsd);
    if (it == hEsquemas.end()) {
        xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(cXsd.toLocal8Bit().constData());
        it = hEsquemas.insert(cXsd, xmlSchemaParse(p));
        xmlSchemaFreeParserCtxt(p);
    }
    if (!*it)
        return false;
    xmlDocPtr oDoc = xmlReadMemory(aXml.constData(), static_cast<int>(aXml.size()), "documento.xml", nullptr, XML_PARSE_NONET);
    if (!oDoc)
        return false;
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(*it);
    const int n = xmlSchemaValidateDoc(v, oDoc);
    xmlSchemaFreeValidCtxt(v);
    xmlFreeDoc(oDoc);
    return n == 0;
}

// A SOAP message's body against the schema: the first element of the body,
// given the envelope's namespace declarations, is the document validated
// (the agency's SII messages against SuministroLR.xsd, say).
inline bool ValidaCuerpoSoap(const QString& cXsd, const QString& cMsg)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<soapenv:Envelope ([^>]*)>")).match(cMsg);
    const qsizetype b = cMsg.indexOf(QStringLiteral("<soapenv:Body>")) + 14, e = cMsg.indexOf(QStringLiteral("</soapenv:Body>"));
    QString cCuerpo = cMsg.mid(b, e - b).trimmed();
    const qsizetype nFin = cCuerpo.indexOf(QLatin1Char('>'));
    if (!m.hasMatch() || nFin < 0)
        return false;
    cCuerpo.insert(nFin, QLatin1Char(' ') + m.captured(1));
    return ValidaContraEsquema(cXsd, cCuerpo.toUtf8());
}
