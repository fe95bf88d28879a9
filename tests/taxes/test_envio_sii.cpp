// The SII sending without a screen: the checks before sending, postponing,
// the answer of each invoice recorded as its SII state, and the exchange
// itself against a local HTTPS server that answers like the agency and
// requires the company's client certificate.
#include "ServidorSII.h"
#include "tests/support/TTestCompany.h"
#include "services/TMyDataSource.h"
#include "platform/ui/VlmMsg.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "taxes/core/TEnvioSII.h"
#include "taxes/core/TSeleccionSII.h"
#include "tests/support/ValidaXsd.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QDateTime kAhora(QDate(2024, 3, 5), QTime(10, 11, 12));

QString fixture(const char* c)
{
    return TServidorSII::Fixture(c);
}

// A company (tax id B76543214) with three customers and a supplier, and
// issued invoices A-1, A-2, A-3 of 1, 2 and 3 March 2024 (100 + 21 % VAT)
// and the received invoice P-7 of 4 March.
class EnvioSII : public ::testing::Test {
protected:
    TTestCompany oCo;
    QTemporaryDir oDir;
    TSeleccionSII oSel;
    TScopedRecordingPresenter oMsg;

    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        OSRV->oRSConfig()->setValue(QStringLiteral("Nif"), QStringLiteral("B76543214"));
        tercero(1, "CLIENTE UNO SL", "B12345674");
        tercero(2, "PROVEEDOR DOS SA", "A58818501");
        for (int n = 1; n <= 3; ++n)
            factura(n, "R", QStringLiteral("A-%1").arg(n), QDate(2024, 3, n), 1);
        factura(7, "S", "P-7", QDate(2024, 3, 4), 2);
        oSel.cCarpeta = oDir.path();
        oSel.bAhora = [] { return kAhora; };
    }
    void tercero(int n, const QString& cNombre, const QString& cCif, int nCifTipo = 1, const QString& cPais = "ES")
    {
        oCo.db().run("INSERT INTO Terceros (Codigo, Nombre, Cif, CifTipo, CifPais) VALUES (?, ?, ?, ?, ?)",
                     {n, cNombre, cCif, nCifTipo, cPais});
    }
    void factura(int nAsiento, const QString& cTipo, const QString& cNum, const QDate& d, int nSujeto, double nBase = 100)
    {
        oCo.db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, Sujeto, Concepto, CodIva1, Base1, Iva1)"
                     " VALUES (?, ?, ?, ?, ?, 'Servicios', ?, ?, ?)",
                     {nAsiento, cTipo, d, cNum, nSujeto, cTipo == "R" ? 21 : 1, nBase, nBase * 0.21});
    }
    // Aeat | AeatResult | FechaSii of an invoice, as stored.
    QString guardado(int nAsiento)
    {
        const auto r = oCo.db().query("SELECT Aeat, AeatResult, FechaSii FROM Facturas WHERE Asiento = ?", {nAsiento});
        return r.value(0, 0).toString() + " | " + r.value(0, 1).toString() + " | " + r.value(0, 2).toString();
    }
    QStringList textos()
    {
        QStringList a;
        for (const auto& m : oMsg->aShown)
            a << m.cText;
        return a;
    }
    bool emitidas()
    {
        return oSel.Filtrar(1, QDate(2024, 3, 1), QDate(2024, 3, 31));
    }
};

const QString kJd = QString::number(QDate(2024, 3, 5).toJulianDay());

} // namespace

// Every way an answer line ends, on the real and on the test server: the
// state and answer kept in the invoice and this page's message.
TEST_F(EnvioSII, CadaRespuestaDejaSuEstado)
{
    struct Caso {
        bool lPruebas;
        const char* cEstado;
        int nCodigo;
        const char* cDesc;
        QString cGuardado;
        QString cMensaje;
    };
    const QList<Caso> aCasos = {
        {false, "Correcto", 0, "", kJd + " | Estado: Correcto\r\nFecha: 05-03-2024 10:11:12\r\nCSV: CSV1 | 2024-03-05",
         "Estado: Correcto\r\nCSV: CSV1"},
        {false, "AceptadoConErrores", 0, "Aviso de prueba",
         kJd + " | Estado: AceptadoConErrores\r\nFecha: 05-03-2024 10:11:12\r\nCSV: CSV1\r\nAviso: Aviso de prueba | 2024-03-05",
         "Estado: AceptadoConErrores\r\nCSV: CSV1\r\nAviso: Aviso de prueba"},
        {false, "Incorrecto", 1104, "Valor incorrecto", "-3 | Estado: Incorrecto\r\nError [# 1104]: Valor incorrecto | ",
         "Estado: Incorrecto\r\nError [# 1104]: Valor incorrecto"},
        {true, "Correcto", 0, "", "0 | Estado: Correcto [En pruebas]\r\nCSV: CSV1 | ", "Estado: Correcto [En pruebas]\r\nCSV: CSV1"},
        {true, "Incorrecto", 1104, "Valor incorrecto",
         "-3 | Estado: Incorrecto [En pruebas]\r\nError [# 1104]: Valor incorrecto | ",
         "Estado: Incorrecto [En pruebas]\r\nError [# 1104]: Valor incorrecto"},
    };
    for (const Caso& c : aCasos) {
        oCo.db().run("UPDATE Facturas SET Aeat = 0, AeatResult = '', FechaSii = NULL");
        ASSERT_TRUE(emitidas());
        oSel.lPruebas = c.lPruebas;
        ASSERT_TRUE(oSel.ProcesaFactura("A-2", "02-03-2024", "", c.cEstado, c.nCodigo, c.cDesc, "CSV1"));
        EXPECT_EQ(oSel.oFacs.value(1, "MENSAJE").toString(), c.cMensaje) << c.cEstado;
        ASSERT_TRUE(oSel.Actualizar());
        EXPECT_EQ(guardado(2), c.cGuardado) << c.cEstado << (c.lPruebas ? " pruebas" : "");
        EXPECT_EQ(guardado(1), "0 |  | ") << "the other invoices are untouched";
    }
    EXPECT_FALSE(oSel.ProcesaFactura("A-2", "03-03-2024", "", "Correcto", 0, "", "X")) << "number and date must both match";
}

// The checks: every failure gives -2 and its message in the selection only;
// a rectified invoice that is found lends its date, total and figures.
TEST_F(EnvioSII, ValidarMarcaLasFacturasConProblemas)
{
    tercero(3, "EXTRANJERO SIN PAIS", "X1", 3, "");
    tercero(4, "CLIENTE USA", "US123", 2, "US");
    tercero(5, "EXPORTACION INC", "Z9", 3, "US");
    tercero(6, "PAIS MAL", "Z9", 3, "USA");
    oCo.db().run("UPDATE Facturas SET Sujeto = 3 WHERE Asiento = 1");
    oCo.db().run("UPDATE Facturas SET Sujeto = 4 WHERE Asiento = 2");
    oCo.db().run("UPDATE Facturas SET ClaveFac = 'F3', TiqIni = 'T-1' WHERE Asiento = 3");
    factura(4, "R", "A-4", QDate(2024, 3, 6), 5);
    oCo.db().run("UPDATE Facturas SET CodIva1 = 0, Iva1 = 0 WHERE Asiento = 4");
    factura(5, "R", "A-5", QDate(2024, 3, 7), 6);
    // The invoice that A-8 and A-9 rectify, before the range.
    factura(11, "R", "B-1", QDate(2024, 2, 20), 1);
    factura(6, "R", "A-6", QDate(2024, 3, 8), 1, -100);
    oCo.db().run("UPDATE Facturas SET AbonaDoc = 'A-77', ClaveFac = 'R1' WHERE Asiento = 6");
    factura(8, "R", "A-8", QDate(2024, 3, 9), 1, -50);
    oCo.db().run("UPDATE Facturas SET AbonaDoc = 'B-1', ClaveFac = 'R1' WHERE Asiento = 8");
    factura(9, "R", "A-9", QDate(2024, 3, 10), 1, -100);
    oCo.db().run("UPDATE Facturas SET AbonaDoc = 'B-1', ClaveFac = 'R1' WHERE Asiento = 9");
    // Accepted already: a check that fails now does not put it back in the message.
    factura(10, "R", "A-10", QDate(2024, 3, 11), 3);
    oCo.db().run("UPDATE Facturas SET Aeat = 2460000 WHERE Asiento = 10");
    ASSERT_TRUE(emitidas());
    int nUltimo = 0;
    oSel.Validar([&](int n) { nUltimo = n; });
    EXPECT_EQ(nUltimo, oSel.oFacs.rowCount());
    QStringList a;
    for (int r = 0; r < oSel.oFacs.rowCount(); ++r)
        a << oSel.oFacs.value(r, "NUMDOC").toString() + " " + oSel.oFacs.value(r, "AEAT").toString() + " "
                 + oSel.oFacs.value(r, "MENSAJE").toString();
    EXPECT_EQ(a, QStringList({"A-1 -2 País en blanco.\r\n",
                              "A-2 -2 Cif inválido por no ser país intracomunitario: US.\r\n",
                              "A-3 -2 Factura resumen: Debe indicar las Facuras/Tiquets inicial y final.\r\n",
                              "A-4 -2 Exportación sin identificar si está no sujeta o exenta.\r\n",
                              "A-5 -2 País inválido: USA.\r\n",
                              "A-6 -2 No se encontró la factura rectificada Nº A-77\r\n",
                              "A-8 0 ",
                              "A-9 0 ",
                              "A-10 2460000 "}));
    EXPECT_EQ(oSel.oFacs.value(7, "FECHAABONO").toDate(), QDate(2024, 2, 20));
    EXPECT_DOUBLE_EQ(oSel.oFacs.value(7, "IMPORTEABONO").toDouble(), 121);
    EXPECT_EQ(oSel.oFacs.value(7, "CAMBIADO").toInt(), 1);
    // Only the rows marked changed are written, and marks of -2 are not.
    ASSERT_TRUE(oSel.Actualizar());
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM Facturas WHERE Aeat = -2").toInt(), 0);

    const QStringList aMsg = oSel.Mensajes();
    ASSERT_EQ(aMsg.size(), 1);
    // The rectifying invoices carry the rectified one's date; the whole
    // credit note its figures, by substitution, the partial one none, by
    // differences. What the check refused is left out.
    EXPECT_EQ(aMsg[0].count(QRegularExpression("<sii:NumSerieFacturaEmisor>B-1</sii:NumSerieFacturaEmisor>\\s*"
                                               "<sii:FechaExpedicionFacturaEmisor>20-02-2024<")),
              2);
    EXPECT_TRUE(aMsg[0].contains(QRegularExpression(">A-8<(.(?!/siiLR:RegistroLR))*<sii:TipoRectificativa>I<",
                                                    QRegularExpression::DotMatchesEverythingOption)));
    EXPECT_TRUE(aMsg[0].contains(QRegularExpression(">A-9<(.(?!/siiLR:RegistroLR))*<sii:TipoRectificativa>S<",
                                                    QRegularExpression::DotMatchesEverythingOption)));
    EXPECT_EQ(aMsg[0].count("<sii:BaseRectificada>100.00</sii:BaseRectificada>"), 1) << aMsg[0].toStdString();
    EXPECT_EQ(aMsg[0].count("<sii:CuotaRectificada>21.00</sii:CuotaRectificada>"), 1);
    for (const char* c : {">A-1<", ">A-2<", ">A-3<", ">A-4<", ">A-5<", ">A-6<", ">A-10<"})
        EXPECT_FALSE(aMsg[0].contains(c)) << c;
    EXPECT_EQ(aMsg[0].count("<siiLR:RegistroLRFacturasEmitidas>"), 2);
    EXPECT_TRUE(ValidaCuerpoSoap(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/sii/SuministroLR.xsd"), aMsg[0])) << aMsg[0].toStdString();
}

// A simplified invoice (and one rectifying it) may name no customer and
// is sent without one; one naming a foreign customer without country is
// listed for the party to be mended, and the message never carries an
// empty country.
TEST_F(EnvioSII, SimplificadasSinClienteYExtranjeroSinPais)
{
    tercero(3, "SIN IDENTIFICAR", "", 1, "ES");
    tercero(4, "TURISTA", "P1234567", 3, "");
    oCo.db().run("UPDATE Facturas SET Sujeto = 3, ClaveFac = 'F2' WHERE Asiento = 1");
    oCo.db().run("UPDATE Facturas SET Sujeto = 3, ClaveFac = 'R5', AbonaDoc = '', AeatExtra = '{\"TipoRectificativa\": \"I\"}'"
                 " WHERE Asiento = 2");
    oCo.db().run("UPDATE Facturas SET Sujeto = 4, ClaveFac = 'F2' WHERE Asiento = 3");
    ASSERT_TRUE(emitidas());
    oSel.Validar();
    QStringList a;
    for (int r = 0; r < oSel.oFacs.rowCount(); ++r)
        a << oSel.oFacs.value(r, "NUMDOC").toString() + " " + oSel.oFacs.value(r, "AEAT").toString() + " "
                 + oSel.oFacs.value(r, "MENSAJE").toString();
    EXPECT_EQ(a, QStringList({"A-1 0 ", "A-2 0 ", "A-3 -2 País en blanco.\r\n"}));
    const QStringList aMsg = oSel.Mensajes();
    ASSERT_EQ(aMsg.size(), 1);
    EXPECT_EQ(aMsg[0].count("<siiLR:RegistroLRFacturasEmitidas>"), 2);
    EXPECT_EQ(aMsg[0].count("<sii:Contraparte>"), 0);
    EXPECT_FALSE(aMsg[0].contains(">A-3<"));
    EXPECT_FALSE(aMsg[0].contains("<sii:CodigoPais>"));
    EXPECT_FALSE(aMsg[0].contains("<sii:NIF>         </sii:NIF>"));
}

// The sending path never carries what the check refused, and one refused
// invoice holds nobody back: a customer with a wrong tax id stays behind,
// named with its reasons; a partial credit note (121.00 of an invoice of
// 1,113.68) goes by differences; an invoice refused before and mended since
// goes again; summary entries without a customer go without one, and a
// received invoice without its issuer's id is refused.
TEST_F(EnvioSII, RechazadaNoSeEnviaYLasDemasSi)
{
    tercero(3, "CLIENTE MAL SL", "B12345670");
    tercero(4, "SIN IDENTIFICAR", "");
    oCo.db().run("UPDATE Facturas SET Sujeto = 3 WHERE Asiento = 1");
    factura(20, "R", "A-2026-058", QDate(2024, 2, 10), 1, 920.40);
    factura(21, "R", "R-2026-001", QDate(2024, 3, 12), 1, -100);
    oCo.db().run("UPDATE Facturas SET AbonaDoc = 'A-2026-058', ClaveFac = 'R1' WHERE Asiento = 21");
    oCo.db().run("UPDATE Facturas SET Aeat = -2 WHERE Asiento = 2");
    factura(22, "R", "F4-1", QDate(2024, 3, 13), 4);
    oCo.db().run("UPDATE Facturas SET ClaveFac = 'F4', TiqIni = 'T-1', TiqFin = 'T-80' WHERE Asiento = 22");
    ASSERT_TRUE(emitidas());
    oSel.Validar();
    ASSERT_TRUE(oSel.Actualizar());
    const QStringList aRechazadas = oSel.Rechazadas();
    ASSERT_EQ(aRechazadas.size(), 1);
    EXPECT_TRUE(aRechazadas[0].startsWith("Nº A-1 de 01-03-2024 (CLIENTE MAL SL): ")) << aRechazadas[0].toStdString();
    EXPECT_EQ(oSel.nPorEnviar(), 4);
    EXPECT_EQ(guardado(2), "0 |  | ") << "mended since it was refused";
    const QStringList aMsg = oSel.Mensajes();
    ASSERT_EQ(aMsg.size(), 1);
    EXPECT_FALSE(aMsg[0].contains(">A-1<"));
    for (const char* c : {">A-2<", ">A-3<", ">R-2026-001<", ">F4-1<"})
        EXPECT_TRUE(aMsg[0].contains(c)) << c;
    EXPECT_TRUE(aMsg[0].contains(QRegularExpression("<sii:TipoRectificativa>I</sii:TipoRectificativa>\\s*<sii:FacturasRectificadas>\\s*"
                                                    "<sii:IDFacturaRectificada>\\s*<sii:NumSerieFacturaEmisor>A-2026-058<")));
    EXPECT_FALSE(aMsg[0].contains("ImporteRectificacion"));
    EXPECT_EQ(aMsg[0].count("<sii:Contraparte>"), 3);
    EXPECT_TRUE(ValidaCuerpoSoap(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/sii/SuministroLR.xsd"), aMsg[0])) << aMsg[0].toStdString();

    // The received book: a simplified invoice or a summary entry names its
    // issuer all the same.
    tercero(5, "PROVEEDOR SIN NIF", "");
    oCo.db().run("UPDATE Facturas SET Sujeto = 5, ClaveFac = 'F2' WHERE Asiento = 7");
    ASSERT_TRUE(oSel.Filtrar(2, QDate(2024, 3, 1), QDate(2024, 3, 31)));
    oSel.Validar();
    EXPECT_EQ(oSel.oFacs.value(0, "AEAT").toInt(), -2);
    EXPECT_EQ(oSel.nPorEnviar(), 0);
    EXPECT_FALSE(oSel.Mensajes().value(0).contains("<sii:NIF>         </sii:NIF>"));
}

// Postponing twice gives the invoice back; not-applicable and accepted
// invoices cannot be postponed; each change is saved at once.
TEST_F(EnvioSII, PosponerDosVecesLaDevuelve)
{
    oCo.db().run("UPDATE Facturas SET Aeat = -4 WHERE Asiento = 2");
    oCo.db().run("UPDATE Facturas SET Aeat = 2460000 WHERE Asiento = 3");
    ASSERT_TRUE(emitidas());
    ASSERT_TRUE(oSel.Posponer(0));
    EXPECT_EQ(guardado(1), "-1 |  | ");
    EXPECT_EQ(TSeleccionSII::Estado(oSel.oFacs.value(0, "AEAT")).cTexto, "Pospuesto");
    ASSERT_TRUE(oSel.Posponer(0));
    EXPECT_EQ(guardado(1), "0 |  | ");
    EXPECT_EQ(TSeleccionSII::Estado(oSel.oFacs.value(0, "AEAT")).cImagen, "led_yellow");
    EXPECT_FALSE(oSel.Posponer(1));
    EXPECT_FALSE(oSel.Posponer(2));
    EXPECT_FALSE(oSel.PuedeEditarFiscales(2));
    EXPECT_TRUE(oSel.PuedeEditarFiscales(1));
    EXPECT_EQ(guardado(2), "-4 |  | ");
}

// An answer with every kind of line: accepted, accepted with errors (kept
// as accepted with its warning), rejected, and one for an invoice not in
// the selection, which goes to "Errores SII.txt"; the states are saved and
// the next selection starts at the sending's date, or at an older invoice
// still to send.
TEST_F(EnvioSII, RespuestaParcialYFacturaDesconocida)
{
    ASSERT_TRUE(emitidas());
    std::optional<QString> cInforme;
    oSel.bInforme = [&](const QString& c) { cInforme = c; };
    const TRespuestaSII o = oSel.Responde(fixture("respuesta_parcial.xml").toUtf8());
    EXPECT_EQ(o.cEstadoEnvio, "ParcialmenteCorrecto");
    EXPECT_EQ(o.nLineas, 4);
    EXPECT_EQ(guardado(1), kJd + " | Estado: Correcto\r\nFecha: 05-03-2024 10:11:12\r\nCSV: A1B2C3D4E5F6G7H8 | 2024-03-05");
    EXPECT_EQ(guardado(2), kJd + " | Estado: AceptadoConErrores\r\nFecha: 05-03-2024 10:11:12\r\nCSV: A1B2C3D4E5F6G7H8\r\n"
                                 "Aviso: El NIF de la contraparte no está identificado | 2024-03-05");
    EXPECT_EQ(guardado(3), "-3 | Estado: Incorrecto\r\nError [# 1104]: Valor del campo ImporteTotal incorrecto | ");
    QFile f(oDir.filePath("Errores SII.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "No se encontró la factura A-99, de fecha 09-03-2024\r\n\r\n");
    EXPECT_EQ(textos(), QStringList({"Se han producido errores no procesables en el tratamiento de la respuesta de la AEAT.\r\n"
                                     "Examine el fichero 'Errores SII' que se ha depositado en su escritorio. Si tiene alguna "
                                     "duda consulte con la AEAT.",
                                     "Se han producido errores en 1 facturas. Revise los mismos antes de intentar el reenvío."}));
    EXPECT_EQ(oMsg->aShown.value(0).cTitle, "AEAT - Suministro de información de Iva (SII)");
    EXPECT_FALSE(cInforme.has_value()) << "the error report goes only with the user's leave";
    EXPECT_EQ(OSRV->LastSII(), QDate(2024, 3, 5));
    // The next selection starts at the sending's date, or before it at the
    // oldest invoice still to send: the one refused, of 3 March.
    EXPECT_EQ(oCo.db().scalar("SELECT Fecha FROM Facturas WHERE Aeat = -3").toString().left(10), "2024-03-03");
    EXPECT_EQ(TSeleccionSII::DesdeInicial(QDate(2024, 6, 1)), QDate(2024, 3, 3));

    // With the user's leave the whole answer and the problems go in the report.
    oSel.lPermitirEnvio = true;
    oSel.Responde(fixture("respuesta_parcial.xml").toUtf8());
    ASSERT_TRUE(cInforme.has_value());
    EXPECT_TRUE(cInforme->startsWith("<?xml"));
    EXPECT_TRUE(cInforme->endsWith("\r\n" + QString(80, '-') + "\r\nNo se encontró la factura A-99, de fecha 09-03-2024\r\n\r\n"));
}

// A fault, an answer with a DTD and a failure to save change nothing and
// never say the sending went well.
TEST_F(EnvioSII, FalloDTDYGrabacionFallidaNoCambianNada)
{
    ASSERT_TRUE(emitidas());
    oSel.Responde(fixture("respuesta_fault.xml").toUtf8());
    QFile f(oDir.filePath("Errores SII.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "Codigo[4102].El XML no cumple con el esquema. Falta informar campo obligatorio.: NIF\r\n\r\n");
    f.close();

    QString cDtd = fixture("respuesta_correcta.xml");
    cDtd.insert(cDtd.indexOf("<env:Envelope"), "<!DOCTYPE env:Envelope [<!ENTITY e \"A-1\">]>\n");
    cDtd.replace("<sii:NumSerieFacturaEmisor>A-1<", "<sii:NumSerieFacturaEmisor>&e;<");
    const TRespuestaSII o = oSel.Responde(cDtd.toUtf8());
    EXPECT_FALSE(o.lCuerpo);
    EXPECT_EQ(o.nLineas, 0);
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM Facturas WHERE Aeat <> 0").toInt(), 0);
    EXPECT_FALSE(textos().contains("Exportación realizado con éxito"));

    // Two invoices accepted, the second one's saving fails: neither is kept.
    QString cDos = fixture("respuesta_parcial.xml");
    cDos.replace("AceptadoConErrores", "Correcto");
    oCo.db().run("CREATE TEMP TRIGGER TR_Falla BEFORE UPDATE OF Aeat ON Facturas WHEN NEW.Asiento = 2"
                 " BEGIN SELECT RAISE(ABORT, 'fallo simulado'); END");
    oSel.Responde(cDos.toUtf8());
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM Facturas WHERE Aeat <> 0").toInt(), 0);
    EXPECT_TRUE(textos().filter("No se pudieron guardar los estados SII").size() == 1);
}

// ---------------------------------------------------------------- the exchange

namespace {

class EnvioHttps : public EnvioSII {
protected:
    TServidorSII* pSrv = &TServidorSII::Compartido();
    TEnvioSII oEnvio;

    void SetUp() override
    {
        EnvioSII::SetUp();
        ASSERT_GT(pSrv->nPuerto, 0) << pSrv->cError.toStdString();
        oEnvio.cServidor = pSrv->Servidor();
        oEnvio.cCaFichero = pSrv->Autoridad();
        oEnvio.cCertificado = pSrv->CertificadoCliente();
        oEnvio.SetClave(QString::fromLatin1(TServidorSII::kClave));
        oEnvio.nEsperaSeg = 20;
    }
    // Builds, writes and sends the book's message; what was recorded.
    bool envia(int nLibro)
    {
        EXPECT_TRUE(oSel.Filtrar(nLibro, QDate(2024, 3, 1), QDate(2024, 3, 31)));
        oSel.Validar();
        EXPECT_TRUE(oSel.Actualizar());
        QString cEndPoint;
        const QStringList a = oSel.Mensajes({}, &cEndPoint);
        QStringList aFicheros;
        EXPECT_TRUE(oSel.EscribeMensajes(a, &aFicheros));
        oEnvio.Envia(cEndPoint, a.value(0).toUtf8());
        return oSel.Recibe(oEnvio);
    }
    int peticiones() const { return pSrv->Rutas().size(); }
    // No file of the run holds the certificate's password.
    void sinClave()
    {
        const QByteArray aClave(TServidorSII::kClave);
        for (const auto& m : oMsg->aShown)
            EXPECT_FALSE(m.cText.contains(QLatin1String(aClave)));
        for (const QString& cRaiz : {oCo.root(), oDir.path()}) {
            QDirIterator it(cRaiz, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (f.open(QIODevice::ReadOnly)) {
                    EXPECT_FALSE(f.readAll().contains(aClave)) << f.fileName().toStdString();
                }
            }
        }
    }
};

} // namespace

// Accepted: the message on the desktop is exactly what went to the book's
// service path with the client certificate, and the invoices sent are
// recorded as accepted with the date of the sending.
TEST_F(EnvioHttps, AceptadoPorLaAgencia)
{
    pSrv->Responde(fixture("respuesta_correcta.xml"));
    const int n = peticiones();
    ASSERT_TRUE(envia(1)) << textos().join('\n').toStdString();
    ASSERT_EQ(peticiones(), n + 1);
    EXPECT_EQ(pSrv->Rutas().last(), "/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP");
    QFile f(oDir.filePath("SII_R_B76543214.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(pSrv->Peticion(n + 1), f.readAll());
    EXPECT_EQ(guardado(1), kJd + " | Estado: Correcto\r\nFecha: 05-03-2024 10:11:12\r\nCSV: CSVCORRECTO00001 | 2024-03-05");
    EXPECT_EQ(textos(), QStringList({"Exportación realizado con éxito"}));
    EXPECT_EQ(oSel.oUltimo.cEstadoEnvio, "Correcto");
    EXPECT_EQ(oSel.oUltimo.nHttp, 200);
    EXPECT_EQ(oSel.oUltimo.cServidor, pSrv->Servidor());
    sinClave();
}

// The test environment answers the same and nothing is recorded as sent.
TEST_F(EnvioHttps, ServidorDePruebasDejaPorEnviar)
{
    pSrv->Responde(fixture("respuesta_correcta.xml"));
    oSel.lPruebas = true;
    ASSERT_TRUE(envia(1));
    EXPECT_EQ(guardado(1), "0 | Estado: Correcto [En pruebas]\r\nCSV: CSVCORRECTO00001 | ");
    EXPECT_TRUE(oSel.oFacs.value(0, "AEAT").toInt() == 0);
}

// No answer within the time-out changes nothing and says so; sending again
// brings the invoice back as a duplicate, kept as accepted with the CSV of
// the sending that did get recorded.
TEST_F(EnvioHttps, SinRespuestaYReenvioDuplicado)
{
    pSrv->Responde(fixture("respuesta_duplicada.xml"), 200, 4);
    oEnvio.nEsperaSeg = 1;
    EXPECT_FALSE(envia(2));
    EXPECT_TRUE(oEnvio.lTiempoAgotado);
    EXPECT_EQ(guardado(7), "0 |  | ");
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos()[0].startsWith("La AEAT no ha respondido en 1 segundos.\r\nNo se ha cambiado el estado de ninguna factura."));
    EXPECT_EQ(oSel.oUltimo.cEstadoEnvio, "Sin respuesta");

    pSrv->Responde(fixture("respuesta_duplicada.xml"));
    oEnvio.nEsperaSeg = 20;
    ASSERT_TRUE(envia(2));
    EXPECT_EQ(pSrv->Rutas().last(), "/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP");
    EXPECT_EQ(guardado(7), kJd + " | Estado: Incorrecto\r\nFecha: 05-03-2024 10:11:12\r\nCSV: CSVORIGINAL00001\r\n"
                                 "Aviso: Factura duplicada CSV original: CSVORIGINAL00001 | 2024-03-05");
    EXPECT_EQ(textos().last(), "Exportación realizado con éxito");
}

// A SOAP fault comes with HTTP 500: its text goes to "Errores SII.txt";
// an HTTP error without an answer is told; neither changes a state.
TEST_F(EnvioHttps, FaltaSoapYErrorHttp)
{
    pSrv->Responde(fixture("respuesta_fault.xml"), 500);
    EXPECT_TRUE(envia(1));
    EXPECT_TRUE(QFile::exists(oDir.filePath("Errores SII.txt")));
    EXPECT_EQ(oSel.oUltimo.cEstadoEnvio, "Error SOAP");
    EXPECT_EQ(oSel.oUltimo.nHttp, 500);

    pSrv->Responde("<html><body>Servicio no disponible</body></html>", 503);
    EXPECT_FALSE(envia(1));
    EXPECT_EQ(textos().last(), "El servidor de la AEAT ha respondido con el error HTTP 503.\r\n"
                               "No se ha cambiado el estado de ninguna factura.");
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM Facturas WHERE Aeat <> 0").toInt(), 0);
}

// Certificates: a server whose certificate does not check gets nothing; a
// client certificate the agency does not trust, or a wrong password, is
// refused with a clear message; nothing changes and no password shows.
TEST_F(EnvioHttps, CertificadosRechazados)
{
    pSrv->Responde(fixture("respuesta_correcta.xml"));
    const int n = peticiones();
    oEnvio.cCaFichero = pSrv->OtraAutoridad();
    EXPECT_FALSE(envia(1));
    EXPECT_TRUE(oEnvio.lCertificadoServidor);
    EXPECT_EQ(peticiones(), n);
    EXPECT_TRUE(textos().last().startsWith("El certificado del servidor no es válido"));

    oEnvio.cCaFichero = pSrv->Autoridad();
    oEnvio.cCertificado = pSrv->CertificadoExtrano();
    EXPECT_FALSE(envia(1));
    EXPECT_EQ(peticiones(), n);
    EXPECT_TRUE(textos().last().startsWith("Error de comunicación con la AEAT: ")) << textos().last().toStdString();

    oEnvio.cCertificado = pSrv->CertificadoCliente();
    oEnvio.SetClave("mala");
    EXPECT_FALSE(envia(1));
    EXPECT_TRUE(oEnvio.lCertificadoCliente);
    EXPECT_EQ(peticiones(), n);
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM Facturas WHERE Aeat <> 0").toInt(), 0);
    sinClave();

    // Addresses are plain hosts and paths only.
    oEnvio.cServidor = "evil.example/x?";
    EXPECT_EQ(oEnvio.Url("/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP"), "");
    oEnvio.cServidor = "www1.agenciatributaria.gob.es";
    EXPECT_EQ(oEnvio.Url("/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP"),
              "https://www1.agenciatributaria.gob.es/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP");
}

// Cancelling stops the exchange and changes nothing.
TEST_F(EnvioHttps, CancelarNoCambiaNada)
{
    pSrv->Responde(fixture("respuesta_correcta.xml"), 200, 5);
    oEnvio.bCancelar = [] { return true; };
    EXPECT_FALSE(envia(1));
    EXPECT_TRUE(oEnvio.lCancelado);
    EXPECT_EQ(guardado(1), "0 |  | ");
}
