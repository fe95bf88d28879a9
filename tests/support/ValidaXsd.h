#pragma once
// A document's verdict against a published schema (the tax agency's, ISO
// 20022's), through libxml2: the other side's own definition is the oracle,
// never our reading of it. Each schema is parsed once per test binary; the
// network is never reached (imports resolve beside the schema).
#include <QByteArray>
#include <QHash>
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
