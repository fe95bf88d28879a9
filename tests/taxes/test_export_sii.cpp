// The SII register message against hand-written golden messages, the
// Spanish tax-id rule, and which invoices reach the message and how.
#include "taxes/core/TExportSII.h"
#include "platform/sql/MemDataset.h"

#include <gtest/gtest.h>
#include <functional>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include "tests/support/ValidaXsd.h"

namespace {

// The columns of the services' SII selection the builder reads.
vsql::MemDataset seleccion()
{
    // Each column is given as name, type letter, width and decimals. The three numbered groups of
    // BASE, TIPOIVA, TIPOREC, IVA and REC are the invoice's tax slots. Every test builds a fresh,
    // empty dataset, so no row carries over from one test into another.
    return vsql::MemDataset({{"AEAT", 'N', 10, 0},    {"FECHA", 'D', 8, 0},     {"NUMDOC", 'C', 15, 0},
                             {"NOMBRE", 'C', 60, 0},  {"CIF", 'C', 15, 0},      {"CIFTIPO", 'N', 2, 0},
                             {"CIFPAIS", 'C', 2, 0},  {"CLAVEFAC", 'C', 2, 0},  {"CLAVEREG", 'C', 2, 0},
                             {"ABONADOC", 'C', 15, 0}, {"FECHAABONO", 'D', 8, 0}, {"TIQINI", 'C', 15, 0},
                             {"TIQFIN", 'C', 15, 0},  {"TOTAL", 'N', 15, 2},    {"CONCEPTO", 'C', 60, 0},
                             {"AEATEXTRA", 'M', 254, 0}, {"SIIARRENSITUAINM", 'C', 2, 0}, {"SIIARRENREFCATASTRO", 'C', 25, 0},
                             {"TRASCTA1", 'C', 10, 0}, {"SIIREPCUOTACEROCLAVE", 'C', 2, 0},
                             {"BASE1", 'N', 13, 2},   {"TIPOIVA1", 'N', 5, 2},  {"TIPOREC1", 'N', 5, 2},
                             {"IVA1", 'N', 13, 2},    {"REC1", 'N', 13, 2},     {"BASE2", 'N', 13, 2},
                             {"TIPOIVA2", 'N', 5, 2}, {"TIPOREC2", 'N', 5, 2},  {"IVA2", 'N', 13, 2},
                             {"REC2", 'N', 13, 2},    {"BASE3", 'N', 13, 2},    {"TIPOIVA3", 'N', 5, 2},
                             {"TIPOREC3", 'N', 5, 2}, {"IVA3", 'N', 13, 2},     {"REC3", 'N', 13, 2}});
}

// An issued invoice: base 100 at 21 % and base 100 at 0 %, total 221.
int emitida(vsql::MemDataset& o)
{
    // appendRow gives the new row's index, which callers use to change the row afterwards. AEAT is
    // left null, a state the builder still sends, as SoloLosEstadosPorEnviar shows.
    const int r = o.appendRow();
    o.setValue(r, "FECHA", QDate(2024, 12, 30));
    o.setValue(r, "NUMDOC", "A-1");
    o.setValue(r, "NOMBRE", "CLIENTE UNO");
    // GETNIF turns this id into 01234567Z, as the first GetNif case shows.
    o.setValue(r, "CIF", "1234567-Z");
    o.setValue(r, "CIFTIPO", 1);
    o.setValue(r, "TOTAL", 221);
    o.setValue(r, "CONCEPTO", "Venta de libros");
    // The revenue account separates goods from services for a foreign customer:
    // DesglosePorTipoDeOperacion expects Entrega for 7000000000 and PrestacionServicios for
    // 7050000000.
    o.setValue(r, "TRASCTA1", "7000000000");
    o.setValue(r, "BASE1", 100);
    o.setValue(r, "TIPOIVA1", 21);
    o.setValue(r, "IVA1", 21);
    // The second slot has a base but no rate or VAT, which makes it the 0 % part; TOTAL 221 is 100
    // + 21 + 100.
    o.setValue(r, "BASE2", 100);
    return r;
}

QString golden(const char* cNombre)
{
    // This uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in
    // functions returning void. A missing file therefore reads as an empty string, the golden
    // comparison then fails, and this line names the file.
    QFile f(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/sii/") + QLatin1String(cNombre));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cNombre;
    return QString::fromUtf8(f.readAll());
}

// The message with its CR LF line ends checked and turned into LF.
QString lineas(const QString& c)
{
    // Removing every CR LF pair leaves only bare LFs to count. For a, CR LF, b, LF, c one LF is
    // left, so the check fails.
    EXPECT_EQ(QString(c).remove(QStringLiteral("\r\n")).count(QLatin1Char('\n')), 0) << "every line ends with CR LF";
    // The message must not end in a line break at all, so its last line is the closing tag itself.
    EXPECT_FALSE(c.endsWith(QLatin1Char('\n')));
    // The line ends become plain LF only after both checks, so the golden files can be stored with
    // LF lines and compared as text.
    return QString(c).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The supply element of the message (with the envelope's namespaces) is
// valid under SuministroLR.xsd, which imports SuministroInformacion.xsd.
bool valida(const QString& cMsg)
{
    return ValidaCuerpoSoap(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/sii/SuministroLR.xsd"), cMsg);
}

// The builder keeps only a pointer to the dataset, so the dataset must outlive it; each test keeps
// it as a local declared first. The settings go in pairs, R with FacturasEmitidas and S with
// FacturasRecibidas, and the tests expect the fe service path for the first pair and the fr path
// for the second.
TExportSII builder(const vsql::MemDataset& o, bool lEmitidas = true)
{
    TExportSII x;
    x.oFacs = &o;
    x.cTipo = lEmitidas ? QStringLiteral("R") : QStringLiteral("S");
    x.cLibro = lEmitidas ? QStringLiteral("FacturasEmitidas") : QStringLiteral("FacturasRecibidas");
    x.cTitular = QStringLiteral("Empresa de Prueba");
    x.cNifTitular = QStringLiteral("B12345678");
    return x;
}

} // namespace

TEST(GetNif, Casos)
{
    // Letters are uppercased and hyphens dropped. The digits are padded on the left with zeros so
    // the id has nine characters: x123l becomes X0000123L and 123z becomes 00000123Z. A longer
    // input keeps only its first nine characters, so A12345678901 becomes A12345678.
    const QList<QPair<QString, QString>> a = {{"1234567-Z", "01234567Z"}, {"12345678z", "12345678Z"},
                                              {"b1234567", "B01234567"},  {"B-1234567", "B01234567"},
                                              {"x123l", "X0000123L"},     {"123z", "00000123Z"},
                                              {"A12345678901", "A12345678"}};
    for (const auto& [cIn, cOut] : a)
        EXPECT_EQ(GETNIF(cIn), cOut) << cIn.toStdString();
}

TEST(ExportSII, EmitidaComoElMensajeEscritoAMano)
{
    auto o = seleccion();
    emitida(o);
    TExportSII x = builder(o);
    // A holder's name with &, < and > tests escaping: the message must still match the golden file
    // and pass the schema, and it must carry exactly one &amp;.
    x.cTitular = QStringLiteral("Pérez & <Hijos> S.L.");
    QList<int> aProgreso;
    // The callback records every value it is given; with one invoice the list must be exactly {1}.
    x.OnProgress = [&](int n) { aProgreso << n; };
    const QString c = x.Generar();
    EXPECT_EQ(lineas(c).toStdString(), golden("emitida.xml").toStdString());
    EXPECT_EQ(c.count(QStringLiteral("&amp;")), 1);
    EXPECT_TRUE(valida(c));
    EXPECT_EQ(aProgreso, QList<int>{1});
    // This is the issued book's service path; the received book's path ends in fr/SiiFactFRV1SOAP.
    EXPECT_EQ(x.EndPoint(), QStringLiteral("/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP"));
}

TEST(ExportSII, RecibidaExtranjeraConRecargo)
{
    auto o = seleccion();
    const int r = o.appendRow();
    o.setValue(r, "FECHA", QDate(2025, 3, 15));
    // The ampersand in the invoice number must also be escaped, or the golden comparison and the
    // schema check fail.
    o.setValue(r, "NUMDOC", "R&D-7");
    o.setValue(r, "NOMBRE", "FOURNISSEUR SARL");
    o.setValue(r, "CIF", "FR12345678901");
    o.setValue(r, "CIFTIPO", 2);
    o.setValue(r, "CIFPAIS", "FR");
    o.setValue(r, "CLAVEREG", "09");
    // 126.2 is base 100 plus 21 % VAT (21) plus the 5.2 % surcharge (5.2); CIFTIPO 2 with country
    // FR makes this a foreign counterpart.
    o.setValue(r, "TOTAL", 126.2);
    o.setValue(r, "CONCEPTO", "Compra de material");
    o.setValue(r, "BASE1", 100);
    o.setValue(r, "TIPOIVA1", 21);
    o.setValue(r, "IVA1", 21);
    o.setValue(r, "TIPOREC1", 5.2);
    o.setValue(r, "REC1", 5.2);
    TExportSII x = builder(o, false);
    const QString c = x.Generar();
    EXPECT_EQ(lineas(c).toStdString(), golden("recibida.xml").toStdString());
    EXPECT_TRUE(valida(c));
    EXPECT_EQ(x.EndPoint(), QStringLiteral("/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP"));
}

TEST(ExportSII, SoloLosEstadosPorEnviar)
{
    auto o = seleccion();
    // There are seven states, one row each, numbered D0 to D6: null, 0, -1 (postponed), -2
    // (refused by the check), -3 (refused by the agency), -4 and an accepted value. Only rows 0, 1
    // and 4, the null, 0 and -3 ones, may appear in the message.
    const QList<QVariant> aEstados = {QVariant(), 0, -1, -2, -3, -4, 2460000};
    for (int i = 0; i < aEstados.size(); ++i) {
        const int r = emitida(o);
        o.setValue(r, "AEAT", aEstados[i]);
        o.setValue(r, "NUMDOC", QStringLiteral("D%1").arg(i));
    }
    TExportSII x = builder(o);
    const QString c = x.Generar();
    // A refusal of the check (-2) stays behind until it is mended; one of the agency (-3) goes again.
    for (int i = 0; i < aEstados.size(); ++i)
        EXPECT_EQ(c.contains(QStringLiteral(">D%1<").arg(i)), QList<int>({0, 1, 4}).contains(i)) << i;
    // Rows skipped because of their state are not listed as omitted. aOmitidas only holds rows
    // left out for their content, like the R4 row in RectificativaConSusImportes.
    EXPECT_TRUE(x.aOmitidas.isEmpty());
    // One supply element with its header for all of them.
    EXPECT_EQ(c.count(QStringLiteral("<sii:Cabecera>")), 1);
    // The three sendable rows give three records, all under the single header counted above.
    EXPECT_EQ(c.count(QStringLiteral("<siiLR:RegistroLRFacturasEmitidas>")), 3);
    EXPECT_TRUE(valida(c));
}

TEST(ExportSII, NadaQueEnviarDaUnCuerpoVacio)
{
    auto o = seleccion();
    // The only row is postponed, so there is nothing to send.
    o.setValue(emitida(o), "AEAT", -1);
    const QString c = builder(o).Generar();
    // The envelope is still built: its body is empty but kept on two lines at its indentation,
    // with no header inside it.
    EXPECT_TRUE(c.contains(QStringLiteral("<soapenv:Body>\r\n  </soapenv:Body>")));
    EXPECT_FALSE(c.contains(QStringLiteral("Cabecera")));
}

TEST(ExportSII, DesglosePorTipoDeOperacion)
{
    struct Caso {
        int nCifTipo;
        QString cCif, cCuenta, cEsperado;
    };
    // For foreign counterparts (type 2), account 705… gives services and 700… gives goods. A type
    // 1 id starting with N also goes by operation type, while a plain Spanish id gives the invoice
    // breakdown. CIFPAIS is IT in every case, so the country alone does not choose the breakdown.
    const QList<Caso> a = {{2, "IT123", "7050000000", "<sii:PrestacionServicios>"},
                           {2, "IT123", "7000000000", "<sii:Entrega>"},
                           {1, "N0012345J", "7000000000", "<sii:Entrega>"},
                           {1, "12345678Z", "7050000000", "<sii:DesgloseFactura>"}};
    for (const Caso& k : a) {
        auto o = seleccion();
        const int r = emitida(o);
        o.setValue(r, "CIFTIPO", k.nCifTipo);
        o.setValue(r, "CIF", k.cCif);
        o.setValue(r, "CIFPAIS", "IT");
        o.setValue(r, "TRASCTA1", k.cCuenta);
        const QString c = builder(o).Generar();
        EXPECT_TRUE(c.contains(k.cEsperado)) << k.cCif.toStdString() << " " << k.cCuenta.toStdString();
        // DesgloseTipoOperacion must appear exactly when the expected element is not
        // DesgloseFactura.
        EXPECT_EQ(c.contains(QStringLiteral("<sii:DesgloseTipoOperacion>")), k.cEsperado != QLatin1String("<sii:DesgloseFactura>"));
        EXPECT_TRUE(valida(c));
    }
}

TEST(ExportSII, TodoExentoSinNoExentaYUnaSolaExenta)
{
    auto o = seleccion();
    const int r = emitida(o);
    // All three slots are now untaxed. 100 + 100 + 50 = 250 goes as one exempt base with cause E2,
    // in a single DetalleExenta and with no NoExenta block.
    o.setValue(r, "TIPOIVA1", 0);
    o.setValue(r, "IVA1", 0);
    o.setValue(r, "BASE3", 50);
    o.setValue(r, "SIIREPCUOTACEROCLAVE", "E2");
    const QString c = builder(o).Generar();
    EXPECT_FALSE(c.contains(QStringLiteral("NoExenta")));
    EXPECT_EQ(c.count(QStringLiteral("<sii:Exenta>")), 1);
    EXPECT_EQ(c.count(QStringLiteral("<sii:DetalleExenta>")), 1);
    EXPECT_TRUE(valida(c));
    // The exact text, including the 20-space indentation, proves that the base follows the
    // exemption cause directly.
    EXPECT_TRUE(c.contains(QStringLiteral("<sii:CausaExencion>E2</sii:CausaExencion>\r\n")
                           + QString(20, ' ') + QStringLiteral("<sii:BaseImponible>250.00</sii:BaseImponible>")));
}

TEST(ExportSII, RectificativaConSusImportes)
{
    auto o = seleccion();
    const int r = emitida(o);
    o.setValue(r, "CLAVEFAC", "R1");
    o.setValue(r, "ABONADOC", "A-0");
    o.setValue(r, "FECHAABONO", QDate(2024, 11, 2));
    // The amounts come from the JSON in AEATEXTRA as strings and are written with two decimals.
    // With no TipoRectificativa given, the expected text shows the row going as S.
    o.setValue(r, "AEATEXTRA", QStringLiteral(R"({"BaseRectificada": "-200", "CuotaRectificada": "-21"})"));
    // The same without amounts: the agency would refuse it, it is left out.
    const int r2 = emitida(o);
    o.setValue(r2, "CLAVEFAC", "R4");
    o.setValue(r2, "NUMDOC", "SIN-IMPORTES");
    // A rectification by differences ("I") needs none.
    const int r3 = emitida(o);
    o.setValue(r3, "CLAVEFAC", "R2");
    o.setValue(r3, "NUMDOC", "POR-DIFERENCIAS");
    o.setValue(r3, "FECHAABONO", QDate(2024, 10, 1));
    o.setValue(r3, "AEATEXTRA", QStringLiteral(R"({"TipoRectificativa": "I"})"));
    TExportSII x = builder(o);
    const QString c = x.Generar();
    EXPECT_TRUE(c.contains(QStringLiteral(
        "<sii:TipoFactura>R1</sii:TipoFactura>\r\n          <sii:TipoRectificativa>S</sii:TipoRectificativa>\r\n"
        "          <sii:FacturasRectificadas>\r\n            <sii:IDFacturaRectificada>\r\n"
        "              <sii:NumSerieFacturaEmisor>A-0</sii:NumSerieFacturaEmisor>\r\n"
        "              <sii:FechaExpedicionFacturaEmisor>02-11-2024</sii:FechaExpedicionFacturaEmisor>\r\n"
        "            </sii:IDFacturaRectificada>\r\n          </sii:FacturasRectificadas>\r\n"
        "          <sii:ImporteRectificacion>\r\n            <sii:BaseRectificada>-200.00</sii:BaseRectificada>\r\n"
        "            <sii:CuotaRectificada>-21.00</sii:CuotaRectificada>\r\n          </sii:ImporteRectificacion>\r\n")));
    EXPECT_FALSE(c.contains(QStringLiteral("SIN-IMPORTES")));
    // aOmitidas holds the dataset row index of the dropped row, r2, and nothing else.
    EXPECT_EQ(x.aOmitidas, QList<int>{r2});
    EXPECT_TRUE(c.contains(QStringLiteral("POR-DIFERENCIAS")));
    EXPECT_TRUE(c.contains(QStringLiteral("<sii:TipoRectificativa>I</sii:TipoRectificativa>")));
    EXPECT_EQ(c.count(QStringLiteral("<sii:ImporteRectificacion>")), 1);
    EXPECT_TRUE(valida(c));
}

TEST(ExportSII, ResumenArrendamientoYCosteSegunClaves)
{
    auto o = seleccion();
    const int r = emitida(o);
    o.setValue(r, "CLAVEFAC", "F4");
    o.setValue(r, "TIQINI", "T-1");
    o.setValue(r, "TIQFIN", "T-90");
    o.setValue(r, "CLAVEREG", "12");
    // The expected text shows the situation code 01 written as 1, with the cadastral reference
    // right after it.
    o.setValue(r, "SIIARRENSITUAINM", "01");
    o.setValue(r, "SIIARRENREFCATASTRO", "9872023VH5797S0001WX");
    const int r2 = emitida(o);
    o.setValue(r2, "CLAVEREG", "06");
    // Regime key 06 takes a cost base from AEATEXTRA; the string 80.5 is written as 80.50.
    o.setValue(r2, "AEATEXTRA", QStringLiteral(R"({"BaseImponibleACoste": "80.5"})"));
    const QString c = builder(o).Generar();
    EXPECT_TRUE(c.contains(QStringLiteral("<sii:NumSerieFacturaEmisor>A-1</sii:NumSerieFacturaEmisor>\r\n"
                                          "          <sii:NumSerieFacturaEmisorResumenFin>T-90</sii:NumSerieFacturaEmisorResumenFin>")));
    EXPECT_TRUE(c.contains(QStringLiteral("<sii:SituacionInmueble>1</sii:SituacionInmueble>\r\n"
                                          "              <sii:ReferenciaCatastral>9872023VH5797S0001WX</sii:ReferenciaCatastral>")));
    EXPECT_TRUE(c.contains(QStringLiteral("<sii:BaseImponibleACoste>80.50</sii:BaseImponibleACoste>")));
    EXPECT_TRUE(valida(c));
}

TEST(ExportSII, MasDeDiezMilFacturasEnVariosMensajes)
{
    auto o = seleccion();
    // With nMaxRegistros + 2 rows, the first nMaxRegistros fill one message and the next row makes
    // a second. The last row, given communication type A1 below, starts a third.
    for (int i = 0; i < TExportSII::nMaxRegistros + 2; ++i)
        emitida(o);
    // Another communication type starts its own message too.
    o.setValue(o.rowCount() - 1, "AEATEXTRA", QStringLiteral(R"({"TipoComunicacion": "A1"})"));
    const QStringList a = builder(o).Mensajes();
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].count(QStringLiteral("<siiLR:RegistroLRFacturasEmitidas>")), TExportSII::nMaxRegistros);
    EXPECT_EQ(a[1].count(QStringLiteral("<siiLR:RegistroLRFacturasEmitidas>")), 1);
    EXPECT_TRUE(a[2].contains(QStringLiteral("<sii:TipoComunicacion>A1</sii:TipoComunicacion>")));
    // Each split message is a whole envelope, closed on its own.
    for (const QString& c : a)
        EXPECT_TRUE(c.endsWith(QStringLiteral("</soapenv:Envelope>")));
}

// Every kind of invoice either book can carry, each message validated
// against the agency's own schema.
TEST(ExportSII, CadaClaseDeFacturaCumpleElEsquemaDeLaAgencia)
{
    struct Caso {
        const char* cNombre;
        bool lEmitida;
        std::function<void(vsql::MemDataset&, int)> bPrepara;
    };
    // clave, rectifica, sinNif, resumen and extranjero each return a closure that prepares the
    // row. The captured const char* points at a string literal, so it stays valid after the
    // factory returns.
    auto clave = [](const char* c) {
        return [c](vsql::MemDataset& o, int r) { o.setValue(r, "CLAVEFAC", c); };
    };
    auto rectifica = [](const char* c) {
        return [c](vsql::MemDataset& o, int r) {
            o.setValue(r, "CLAVEFAC", c);
            o.setValue(r, "ABONADOC", "A-0");
            o.setValue(r, "FECHAABONO", QDate(2024, 11, 2));
            o.setValue(r, "AEATEXTRA", QStringLiteral(R"({"BaseRectificada": "-100", "CuotaRectificada": "-21"})"));
        };
    };
    auto sinNif = [](const char* c) {
        return [c](vsql::MemDataset& o, int r) {
            o.setValue(r, "CLAVEFAC", c);
            o.setValue(r, "CIF", QString());
            o.setValue(r, "CIFTIPO", 0);
            // A rectifying key without a customer also gets a rectified invoice and type I. It
            // therefore needs no amounts and still yields its one record.
            if (QByteArray(c).startsWith('R')) {
                o.setValue(r, "ABONADOC", "T-5");
                o.setValue(r, "FECHAABONO", QDate(2024, 12, 1));
                o.setValue(r, "AEATEXTRA", QStringLiteral(R"({"TipoRectificativa": "I"})"));
            }
        };
    };
    auto resumen = [](const char* c) {
        return [c](vsql::MemDataset& o, int r) {
            o.setValue(r, "CLAVEFAC", c);
            o.setValue(r, "TIQINI", "T-1");
            o.setValue(r, "TIQFIN", "T-90");
        };
    };
    auto extranjero = [](int nTipo, const char* cPais, const char* cCif) {
        return [=](vsql::MemDataset& o, int r) {
            o.setValue(r, "CIFTIPO", nTipo);
            o.setValue(r, "CIFPAIS", cPais);
            o.setValue(r, "CIF", cCif);
        };
    };
    const QList<Caso> a = {
        {"F1", true, clave("F1")},
        {"F2 con cliente", true, clave("F2")},
        {"F2 sin cliente", true, sinNif("F2")},
        {"F3", true, resumen("F3")},
        {"F4", true, resumen("F4")},
        {"F4 sin cliente", true,
         [&](vsql::MemDataset& o, int r) {
             // Both closures are applied in order to the same row, which gives a summary entry
             // with no customer id.
             resumen("F4")(o, r);
             sinNif("F4")(o, r);
         }},
        {"R1", true, rectifica("R1")},
        {"R2", true, rectifica("R2")},
        {"R3", true, rectifica("R3")},
        {"R4", true, rectifica("R4")},
        {"R5 sin cliente", true, sinNif("R5")},
        {"intracomunitaria", true, extranjero(2, "FR", "FR12345678901")},
        {"exportación", true,
         [&](vsql::MemDataset& o, int r) {
             // Type 6 with country US, at 0 % with exemption cause E2.
             extranjero(6, "US", "99-1234567")(o, r);
             o.setValue(r, "TIPOIVA1", 0);
             o.setValue(r, "IVA1", 0);
             o.setValue(r, "SIIREPCUOTACEROCLAVE", "E2");
         }},
        {"extranjero sin país", true, extranjero(4, "", "P1234567")},
        {"modificación A1", true,
         [](vsql::MemDataset& o, int r) { o.setValue(r, "AEATEXTRA", QStringLiteral(R"({"TipoComunicacion": "A1"})")); }},
        {"pospuesta y rechazada junto a otra", true,
         [](vsql::MemDataset& o, int r) {
             // Two extra rows, one postponed and one refused by the check, sit beside the case's
             // own row at -3. Only the -3 row may be sent, so the single-record check below still
             // holds.
             o.setValue(emitida(o), "AEAT", -1);
             o.setValue(emitida(o), "AEAT", -2);
             o.setValue(r, "AEAT", -3);
         }},
        {"recibida F1", false, clave("F1")},
        {"recibida F2", false, clave("F2")},
        {"recibida F3", false, resumen("F3")},
        {"recibida F4", false, resumen("F4")},
        {"recibida F5", false,
         [](vsql::MemDataset& o, int r) {
             o.setValue(r, "CLAVEFAC", "F5");
             o.setValue(r, "CIF", "B12345678");
         }},
        {"recibida R1", false, rectifica("R1")},
        {"recibida R4", false, rectifica("R4")},
        {"recibida intracomunitaria", false, extranjero(2, "DE", "DE123456789")},
        {"recibida extranjera sin país", false, extranjero(3, "", "X99")},
        {"recibida modificación A1", false,
         [](vsql::MemDataset& o, int r) { o.setValue(r, "AEATEXTRA", QStringLiteral(R"({"TipoComunicacion": "A1"})")); }},
    };
    for (const Caso& k : a) {
        auto o = seleccion();
        // Every case starts from the standard row numbered A-1 and then applies its own changes;
        // the same row serves the received book as well.
        const int r = emitida(o);
        k.bPrepara(o, r);
        const QString c = builder(o, k.lEmitida).Generar();
        EXPECT_TRUE(c.contains(QStringLiteral("<sii:NumSerieFacturaEmisor>A-1</sii:NumSerieFacturaEmisor>"))) << k.cNombre;
        // The prefix matches the records of either book, so each case must yield exactly one
        // record.
        EXPECT_EQ(c.count(QStringLiteral("<siiLR:RegistroLR")), 1) << k.cNombre;
        // No case may write an id made of nine blanks.
        EXPECT_FALSE(c.contains(QStringLiteral("<sii:NIF>         </sii:NIF>"))) << k.cNombre;
        EXPECT_TRUE(valida(c)) << k.cNombre << "\n" << c.toStdString();
    }
}

// What the agency's schema allows and a blank would spoil: no counterpart
// for a simplified invoice without customer id, no empty country, and the
// summary's last number in the invoice's own identification.
TEST(ExportSII, SinContraparteSinPaisVacioYResumenEnIDFactura)
{
    auto o = seleccion();
    int r = emitida(o);
    // An F2 row with an empty id gets no Contraparte.
    o.setValue(r, "CLAVEFAC", "F2");
    o.setValue(r, "CIF", QString());
    r = emitida(o);
    o.setValue(r, "NUMDOC", "R-5");
    o.setValue(r, "CLAVEFAC", "F4");
    o.setValue(r, "TIQINI", "T-1");
    o.setValue(r, "TIQFIN", "T-90");
    // An F4 row with a type 4 id and no country keeps its Contraparte, as IDOtro with IDType 04,
    // but gets no CodigoPais. The message therefore has one Contraparte in all.
    o.setValue(r, "CIFTIPO", 4);
    o.setValue(r, "CIF", "P1234567");
    const QString c = builder(o).Generar();
    EXPECT_EQ(c.count(QStringLiteral("<sii:Contraparte>")), 1);
    EXPECT_FALSE(c.contains(QStringLiteral("<sii:CodigoPais>")));
    EXPECT_TRUE(c.contains(QRegularExpression(QStringLiteral("<sii:IDOtro>\\s*<sii:IDType>04</sii:IDType>"))));
    // The summary's last number sits between the invoice number and its date, inside IDFactura,
    // and no FacturasAgrupadas block is written.
    EXPECT_TRUE(c.contains(QStringLiteral("<sii:NumSerieFacturaEmisor>R-5</sii:NumSerieFacturaEmisor>\r\n"
                                          "          <sii:NumSerieFacturaEmisorResumenFin>T-90</sii:NumSerieFacturaEmisorResumenFin>\r\n"
                                          "          <sii:FechaExpedicionFacturaEmisor>30-12-2024</sii:FechaExpedicionFacturaEmisor>\r\n"
                                          "        </siiLR:IDFactura>")));
    EXPECT_FALSE(c.contains(QStringLiteral("FacturasAgrupadas")));
    EXPECT_TRUE(valida(c));
}
