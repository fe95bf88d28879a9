// The return model engine: box texts, pages and the marker, the levels of
// calculation and their alerts, the figures scripts read, the check, the
// file and its history.
#include <gtest/gtest.h>

#include "platform/ui/VlmMsg.h"
#include "scripting/TScript.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "taxes/core/TAeatModelo.h"
#include "tests/support/TTestCompany.h"
#include "tests/taxes/ModeloFixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace modelos;
using vscript::Value;

namespace {

TAeatModelo::TCampo campo(int nTipo, int nLong, const Value& v)
{
    TAeatModelo::TCampo c;
    c.nTipo = nTipo;
    c.nImpLong = nLong;
    c.nCasilla = 7;
    c.cNombre = QStringLiteral("Casilla");
    c.uValor = v;
    return c;
}

QString texto(const TAeatModelo& o, int nCasilla)
{
    const Value v = o.Casilla(nCasilla);
    return v.isString() ? v.toString() : QString::number(v.toNumber(), 'f', 2);
}

} // namespace

TEST(AeatModelo, TextoDeCadaTipo)
{
    struct TCaso {
        int nTipo, nLong;
        Value v;
        const char* cEsperado;
    };
    const QList<TCaso> aCasos = {
        {3, 5, Value(-12.34), "N1234"},      {3, 5, Value(12.34), "01234"},   {6, 9, Value(3.5), "003500000"},
        {1, 6, Value("a·b"), "a b   "},      {1, 3, Value("abcdef"), "abc"},  {2, 4, Value(12), "0012"},
        {2, 4, Value(-12), "-012"},          {5, 17, Value(3085.0), "00000000000308500"},
        {4, 13, Value(-0.5), "N000000000050"}, {5, 17, Value("12.5"), "00000000000001250"},
        // "Numérico (1,5)": one whole digit and five decimals.
        {7, 6, Value(0.95), "095000"},        {7, 6, Value(1.23456), "123456"}, {7, 6, Value(0.000004), "000000"},
    };
    for (const TCaso& c : aCasos) {
        QString t;
        ASSERT_TRUE(TAeatModelo::TextoCampo(campo(c.nTipo, c.nLong, c.v), t)) << c.cEsperado;
        EXPECT_EQ(t, QString::fromUtf8(c.cEsperado));
    }
    // A figure that does not fit is refused naming its box, never cut.
    QString t, cError;
    EXPECT_FALSE(TAeatModelo::TextoCampo(campo(3, 5, Value(1000.0)), t, &cError));
    EXPECT_EQ(cError, "El valor de la casilla 7 (Casilla) no cabe en 5 posiciones: 1000.00");
    EXPECT_FALSE(TAeatModelo::TextoCampo(campo(3, 5, Value(-100.0)), t, &cError));
}

// Pages 1 and 2 go before the marker of page 0; without a marker the file
// is page 0 alone; a page is as long as its last field's end.
TEST(AeatModelo, PaginasYMarca)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    modelo(oCo.db(), {{0, "Cabecera", 0, 1, 1, 99, "", 0, "C"},
                      {0, "Marca", 0, 0, 100, 0},
                      {0, "Cierre", 0, 1, 100, 5, "", 0, "FIN"},
                      {1, "Uno", 0, 1, 1, 3, "", 0, "P1"},
                      {2, "Dos", 0, 1, 1, 4, "", 0, "P2"},
                      {3, "Largo", 0, 1, 1, 2, "", 0, "L"},
                      {3, "Final", 0, 1, 499, 2, "", 0, "Z"}});
    TAeatModelo o(990, 1);
    ASSERT_FALSE(o.IsError());
    ASSERT_TRUE(o.Calculate());
    const QStringList a = o.ExportToArray();
    ASSERT_EQ(a.size(), 10);
    EXPECT_EQ(o.nInsertZone, 100);
    EXPECT_EQ(a.at(0).size(), 104);
    EXPECT_EQ(a.at(3).size(), 500);
    EXPECT_EQ(a.at(4), "");
    QString cTexto;
    ASSERT_TRUE(o.TextoFichero(cTexto));
    EXPECT_EQ(cTexto, "C" + QString(98, ' ') + "P1 P2  " + "L " + QString(496, ' ') + "Z " + "FIN  ");

    oCo.db().run("DELETE FROM ModelosCampos WHERE Nombre = 'Marca'");
    TAeatModelo oSin(990, 1);
    ASSERT_TRUE(oSin.Calculate());
    ASSERT_TRUE(oSin.TextoFichero(cTexto));
    EXPECT_EQ(cTexto, "C" + QString(98, ' ') + "FIN  ");
}

// A type 0 field on a page after page 0 is that page's condition: the page
// is written while its value says yes, read from the boxes as they stand
// when the file is written (a box changed after the calculation counts), and
// it never moves the insertion point.
TEST(AeatModelo, PaginaCondicionada)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    modelo(oCo.db(), {{0, "Cabecera", 0, 1, 1, 4, "", 0, "<CA>"},
                      {0, "Marca", 0, 0, 5, 0},
                      {0, "Cierre", 0, 1, 5, 3, "", 0, "FIN"},
                      {1, "Exonerado", 0, 1, 1, 1, "", 0, "", false, "2 No\r\n1 Sí"},
                      {2, "Condición", 0, 0, 9, 0, "RETURN AllTrim( Modelo:Posicion( 4 ) ) == '1'", 1},
                      {2, "Página dos", 0, 1, 1, 3, "", 0, "P2-"},
                      {2, "Índice", 0, 7, 4, 6},
                      {3, "Página tres", 0, 1, 1, 3, "", 0, "P3-"}});
    TAeatModelo o(990, 1);
    ASSERT_TRUE(o.Calculate());
    QString cTexto;
    ASSERT_TRUE(o.TextoFichero(cTexto));
    EXPECT_EQ(o.nInsertZone, 5);
    EXPECT_EQ(cTexto, "<CA>2P3-FIN");
    EXPECT_EQ(o.ExportToArray().at(2), "");

    // The editor's change reaches the file without a new calculation.
    o.aCampos[3].uValor = Value("1");
    o.aCampos[6].uValor = Value(0.95);
    ASSERT_TRUE(o.TextoFichero(cTexto));
    EXPECT_EQ(cTexto, "<CA>1P2-095000P3-FIN");
    o.aCampos[3].uValor = Value("2");
    ASSERT_TRUE(o.TextoFichero(cTexto));
    EXPECT_EQ(cTexto, "<CA>2P3-FIN");
}

// Level 0 gives every box its start, later levels see the boxes before;
// a script without RETURN leaves its text (or 0); wrong kinds are refused.
TEST(AeatModelo, NivelesDeCalculo)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    modelo(oCo.db(), {{1, "Base", 1, 5, 0, 17, "RETURN 100"},
                      {1, "Total", 3, 5, 0, 17, "RETURN Modelo:Casilla( 1 ) + Modelo:Casilla( 2 )", 1},
                      {1, "Cuota", 2, 5, 0, 17, "RETURN Round( Modelo:Casilla( 1 ) * 0.21, 2 )"},
                      {1, "Sin return", 4, 1, 0, 40, "x := 1"},
                      {1, "Sin return numérico", 5, 5, 0, 17, "x := 1"},
                      {1, "Texto a número", 6, 5, 0, 17, "RETURN '12.5'"},
                      {1, "Posibles", 7, 1, 0, 1, "", 0, "", false, "B // comentario\r\nC otra"},
                      {1, "Mal tipo", 8, 1, 0, 1, "RETURN Modelo:Casilla( 2, 'x' )", 1},
                      {1, "Título", 9, 1, 0, 80, "RETURN Modelo:Titulo()", 2}},
           1, 990, "PUBLIC nPre := 5");
    TScopedRecordingPresenter oRec;
    TAeatModelo o(990, 1);
    o.LoadData(2024, "2T");
    ASSERT_TRUE(o.Calculate());
    EXPECT_EQ(texto(o, 3), "121.00");
    EXPECT_EQ(texto(o, 4), "Sin <RETURN> en cálculo de ordinal 4");
    EXPECT_EQ(texto(o, 5), "0.00");
    EXPECT_EQ(texto(o, 6), "12.50");
    EXPECT_EQ(texto(o, 7), "B");
    EXPECT_EQ(texto(o, 8), "0.00");
    EXPECT_EQ(texto(o, 9), "Modelo 990 - Prueba - Ejercicio: 2024 - Periodo: 2T");
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, "Error al establecer valor 'x' en la casilla 2. Debería ser del tipo N.");
}

TEST(AeatModelo, AlertasDeCalculo)
{
    struct TCaso {
        QString cPre, cPost, cCampo;
        const char* cInicio;
    };
    const QList<TCaso> aCasos = {
        {"x := (", "", "RETURN 1", "Error de ejecución en evento de pre-cálculo \r\n\r\nError: "},
        {"", "x := (", "RETURN 1", "Error de ejecución en evento de post-cálculo \r\n\r\nError: "},
        {"", "", "RETURN NoExiste()", "Error de ejecución en página 1, ordinal 1 :\r\n\r\nRETURN NoExiste()\r\n\r\nError: "},
        {"", "", "RETURN Modelo:RetPagar( 'A', '' )",
         "Error de ejecución en página 1, ordinal 1 :\r\n\r\nRETURN Modelo:RetPagar( 'A', '' )\r\n\r\nError: "},
    };
    for (const TCaso& c : aCasos) {
        TTestCompany oCo;
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        modelo(oCo.db(), {{1, "Campo", 1, 5, 0, 17, c.cCampo}}, 1, 990, c.cPre, c.cPost);
        TScopedRecordingPresenter oRec;
        TAeatModelo o(990, 1);
        EXPECT_FALSE(o.Calculate());
        ASSERT_EQ(oRec->aShown.size(), 1) << c.cInicio;
        EXPECT_TRUE(oRec->aShown.at(0).cText.startsWith(QString::fromUtf8(c.cInicio))) << oRec->aShown.at(0).cText.toStdString();
        if (c.cCampo.contains("RetPagar"))
            EXPECT_TRUE(oRec->aShown.at(0).cText.contains("Origen de datos incorrecto, este modelo no contiene datos de retenciones."));
    }
}

// A script that never ends is stopped at the run limit, and the boxes keep
// what they had.
TEST(AeatModelo, ScriptSinFinSeDetiene)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    modelo(oCo.db(), {{1, "Bucle", 1, 5, 0, 17, "DO WHILE .T.\r\nENDDO\r\nRETURN 1"}});
    const TScriptLimits oAntes = TScript::Limits();
    TScript::Limits().nMaxOperations = 20000;
    TScopedRecordingPresenter oRec;
    TAeatModelo o(990, 1);
    EXPECT_FALSE(o.Calculate());
    TScript::Limits() = oAntes;
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(texto(o, 1), "0.00");
}

// The period's figures: rate 0 of received VAT is every rate, a negative
// key every key; issued VAT at rate 0 is only rate 0; every payable recipient.
TEST(AeatModelo, CifrasDelPeriodo)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& d = oCo.db();
    factura(d, 1, "S", QDate(2024, 4, 10), {{1, 100, 21}, {2, 50, 5}, {10, 200, 42}});
    factura(d, 2, "R", QDate(2024, 4, 11), {{21, 300, 63}, {28, 70, 0}});
    modelo(d, {{1, "Sop", 1, 5, 0, 17, "RETURN Modelo:SopBase( 0, -1 )"},
               {1, "Rep", 2, 5, 0, 17, "RETURN Modelo:RepBase( 0, -1 )"},
               {1, "Auto", 3, 5, 0, 17, "RETURN Modelo:AutoRepCuota( 4 )"},
               {1, "Ded", 4, 5, 0, 17, "RETURN Modelo:SopDedCuota( 21, 0, .F. )"}});
    TAeatModelo o(990, 1);
    ASSERT_TRUE(o.LoadData(2024, "2T"));
    ASSERT_TRUE(o.Calculate());
    EXPECT_EQ(texto(o, 1), "350.00");
    EXPECT_EQ(texto(o, 2), "70.00");
    EXPECT_EQ(texto(o, 3), "42.00");
    EXPECT_EQ(texto(o, 4), "21.00");

    retencion(d, 10, 1, "A", QDate(2024, 5, 1), 1000, 15);
    retencion(d, 11, 2, "G", QDate(2024, 5, 2), 500, 15);
    retencion(d, 12, 3, "G", QDate(2024, 5, 3), 400, 15, 2);
    modelo(d, {{1, "Todos", 1, 2, 0, 8, "RETURN Modelo:RetPagarNum( '', '' )"},
               {1, "Base", 2, 5, 0, 17, "RETURN Modelo:RetPagarBase( '', '' )"},
               {1, "Cobrar", 3, 5, 0, 17, "RETURN Modelo:RetCobrarCuota( 'G', '' )"}},
           2, 991);
    TAeatModelo r(991, 1);
    ASSERT_TRUE(r.LoadData(2024, "2T"));
    ASSERT_TRUE(r.Calculate());
    EXPECT_EQ(texto(r, 1), "2.00");
    EXPECT_EQ(texto(r, 2), "1500.00");
    EXPECT_EQ(texto(r, 3), "60.00");
}

TEST(AeatModelo, PeriodosYAnterior)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    historico(oCo.db(), "990", 2023, "4T", 1, "123.45");
    modelo(oCo.db(), {{1, "Anterior", 1, 5, 0, 17, "RETURN Modelo:CasillaAnt( 1 )"}});
    TAeatModelo o(990, 1);
    EXPECT_FALSE(o.LoadData(2024, "1T"));
    EXPECT_EQ(o.dFecIni, QDate(2024, 1, 1));
    EXPECT_EQ(o.dFecFin, QDate(2024, 3, 31));
    EXPECT_EQ(o.nEjeAnt, 2023);
    EXPECT_EQ(o.cPerAnt, "4T");
    ASSERT_TRUE(o.Calculate());
    EXPECT_EQ(texto(o, 1), "123.45");

    struct TCaso { const char* cPer; int nEjeAnt; const char* cAnt; QDate dIni, dFin; };
    for (const TCaso& c : QList<TCaso>{{"3T", 2024, "2T", {2024, 7, 1}, {2024, 9, 30}},
                                       {"A", 2023, "A", {2024, 1, 1}, {2024, 12, 31}},
                                       {"02", 0, "", {2024, 2, 1}, {2024, 2, 29}}}) {
        o.LoadData(2024, c.cPer);
        EXPECT_EQ(o.nEjeAnt, c.nEjeAnt) << c.cPer;
        EXPECT_EQ(o.cPerAnt, c.cAnt);
        EXPECT_EQ(o.dFecIni, c.dIni);
        EXPECT_EQ(o.dFecFin, c.dFin);
    }
}

TEST(AeatModelo, Comprobacion)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    modelo(oCo.db(), {{1, "Nif", 0, 1, 1, 9, "", 0, "", true},
                      {1, "Tipo", 0, 1, 10, 1, "", 0, "", true, "I Ingreso\r\nN Negativa"},
                      {1, "Importe", 5, 5, 11, 17, "", 0, "", true},
                      {2, "Otro importe", 5, 5, 1, 17}});
    TAeatModelo o(990, 1);
    ASSERT_TRUE(o.Calculate());
    EXPECT_EQ(o.Check(), "Campo obligatorio sin valor: Nombre: 'Nif' ( Página: 1, Orden: 1)\r\n"
                         "Campo obligatorio sin valor: Nombre: 'Importe' ( Página: 1, Orden: 3)\r\n"
                         "Campo con casilla duplicada: Otro importe (2, 4,5)\r\n");
}

// The file is written whole, the figures kept as the period's history; a
// second export asks first; a failed write keeps no history.
TEST(AeatModelo, ExportacionEHistorico)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    oCo.db().run("UPDATE Config SET Nombre = 'Peña Ibáñez'");
    OSRV->oRSConfig()->Load();
    modelo(oCo.db(), {{0, "Nombre", 1, 1, 1, 12, "RETURN Modelo:RazonSocial()"}, {0, "Importe", 2, 5, 13, 17, "RETURN 1.5"}});
    QTemporaryDir oDir;
    const QString cMal = oDir.filePath("no/hay/carpeta.990");
    TScopedRecordingPresenter oRec;
    TAeatModelo o(990, 1);
    o.LoadData(2024, "2T");
    ASSERT_TRUE(o.Calculate());
    EXPECT_FALSE(o.Export(cMal));
    EXPECT_FALSE(QFile::exists(cMal));
    EXPECT_FALSE(OSRV->HayDatosEnModelo("990", 2024, "2T"));

    const QString cFichero = oDir.filePath("B12345678.990");
    ASSERT_TRUE(o.Export(cFichero));
    QFile f(cFichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PE\xD1" "A IB\xC1\xD1" "EZ " "00000000000000150"));
    const auto oHist = OSRV->DatasetModelosHistorico(990, 2024, "2T");
    ASSERT_TRUE(oHist);
    ASSERT_EQ(oHist->recordCount(), 2);
    EXPECT_EQ(oHist->recordValue(1, 2).toString(), "1.50");

    oRec->answer(VLM_NO);
    EXPECT_FALSE(o.Export(cFichero));
    ASSERT_FALSE(oRec->aShown.isEmpty());
    EXPECT_EQ(oRec->aShown.last().cText, "Ya se ha realizado la exportación de este modelo. ¿Desea continuar?");
}
