// A model's definition while it is edited: derived offsets, page moves, the
// save of header and fields, the trial run and its comparison with the
// agency's own file.
#include <gtest/gtest.h>

#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "taxes/core/DefModeloAeat.h"
#include "tests/support/TTestCompany.h"
#include "tests/taxes/ModeloFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace modelos;
using TCampo = TAeatModelo::TCampo;

namespace {

TCampo campo(const QString& cNombre, int nLong, int nTipo = 1)
{
    TCampo c = TDefModeloAeat::CampoNuevo(0);
    c.cNombre = cNombre;
    c.nImpLong = nLong;
    c.nTipo = nTipo;
    return c;
}

QList<int> offsets(const QList<TCampo>& a)
{
    QList<int> r;
    for (const TCampo& c : a)
        r << c.nImpOffset;
    return r;
}

QStringList nombres(const QList<TCampo>& a)
{
    QStringList r;
    for (const TCampo& c : a)
        r << c.cNombre;
    return r;
}

int cuenta(TMyDataSource& d, const QString& cSql, const QVariantList& a = {}) { return d.scalar(cSql, a).toInt(); }

} // namespace

// Every change derives the page's offsets again; the marker has no length.
TEST(AeatDefinicion, OffsetsDerivados)
{
    TDefModeloAeat o;
    o.Anade(0, campo("Largo", 13));
    o.InsertaMarcador(0);
    o.Anade(0, campo("Corto", 5));
    EXPECT_EQ(nombres(o.aPaginas[0]), QStringList({"Largo", "Contenido del fichero. Zona de inclusión de resto de páginas", "Corto"}));
    EXPECT_EQ(offsets(o.aPaginas[0]), QList<int>({1, 14, 14}));
    const TCampo& m = o.aPaginas[0].at(1);
    EXPECT_EQ(m.nTipo, 0);
    EXPECT_FALSE(m.lVisible);
    EXPECT_EQ(m.nImpLong, 0);

    // The short field moved above the long one: 1 and 6; a marker between
    // them takes the place of the field after it.
    EXPECT_TRUE(o.Sube(0, 2));
    EXPECT_EQ(offsets(o.aPaginas[0]), QList<int>({1, 14, 19}));
    EXPECT_TRUE(o.Sube(0, 1));
    EXPECT_EQ(nombres(o.aPaginas[0]).at(0), "Corto");
    EXPECT_EQ(offsets(o.aPaginas[0]), QList<int>({1, 6, 19}));
    EXPECT_TRUE(o.Baja(0, 1));
    EXPECT_EQ(o.aPaginas[0].at(1).nTipo, 0);
    EXPECT_EQ(offsets(o.aPaginas[0]), QList<int>({1, 6, 6}));

    // Sube / Baja at the ends do nothing; in the middle they swap.
    TDefModeloAeat p;
    p.Anade(1, campo("A", 13));
    p.Anade(1, campo("B", 5));
    EXPECT_FALSE(p.Sube(1, 0));
    EXPECT_FALSE(p.Baja(1, 1));
    EXPECT_TRUE(p.Sube(1, 1));
    EXPECT_EQ(nombres(p.aPaginas[1]), QStringList({"B", "A"}));
    EXPECT_EQ(offsets(p.aPaginas[1]), QList<int>({1, 6}));
    EXPECT_TRUE(p.Baja(1, 0));
    EXPECT_EQ(offsets(p.aPaginas[1]), QList<int>({1, 14}));
    p.Borra(1, 0);
    EXPECT_EQ(offsets(p.aPaginas[1]), QList<int>({1}));
    EXPECT_TRUE(p.lCambiado);

    // A page copied from another leaves the markers out.
    o.CopiaDePagina(2, 0);
    EXPECT_EQ(nombres(o.aPaginas[2]), QStringList({"Corto", "Largo"}));
    EXPECT_EQ(offsets(o.aPaginas[2]), QList<int>({1, 6}));
    EXPECT_EQ(o.aPaginas[2].at(1).nPagina, 2);
}

// Header and fields in one transaction: a refused field keeps the books as
// they were; the scratch model -1 goes; a number and version already stored
// is refused for a new model.
TEST(AeatDefinicion, GuardarModelo)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& d = oCo.db();
    d.run("INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre) VALUES ('-1', '2024.00', 1, 1, '0', 'x')");
    TDefModeloAeat o;
    o.nModelo = 991;
    o.nVersion = 2024.5;
    o.cNombre = "Mío";
    o.nOrigenDatos = 2;
    o.Anade(1, campo("Uno", 5, 3));
    o.Anade(1, campo("FALLA", 2));
    d.run("CREATE TRIGGER NoCampo BEFORE INSERT ON ModelosCampos WHEN NEW.Nombre = 'FALLA'"
          " BEGIN SELECT RAISE(ABORT, 'campo impedido'); END");
    QString cError;
    EXPECT_FALSE(o.Guarda(true, cError));
    EXPECT_TRUE(cError.startsWith("Error de grabación:\r\n\r\n")) << cError.toStdString();
    EXPECT_TRUE(cError.contains("campo impedido"));
    EXPECT_EQ(cuenta(d, "SELECT count(*) FROM Modelos WHERE Modelo = '991'"), 0);
    EXPECT_EQ(cuenta(d, "SELECT count(*) FROM ModelosCampos WHERE Modelo = '-1'"), 1);
    EXPECT_FALSE(d.inTransaction());

    d.run("DROP TRIGGER NoCampo");
    ASSERT_TRUE(o.Guarda(true, cError)) << cError.toStdString();
    EXPECT_FALSE(o.lCambiado);
    EXPECT_EQ(d.scalar("SELECT Version || '|' || Nombre || '|' || OrigenDatos FROM Modelos WHERE Modelo = '991'").toString(),
              "2024.50|Mío|2");
    EXPECT_EQ(cuenta(d, "SELECT count(*) FROM ModelosCampos WHERE Modelo = '991' AND Version = '2024.50'"), 2);
    EXPECT_EQ(cuenta(d, "SELECT count(*) FROM ModelosCampos WHERE Modelo = '-1'"), 0);

    TDefModeloAeat n;
    n.nModelo = 991;
    n.nVersion = 2024.5;
    EXPECT_FALSE(n.Guarda(true, cError));
    EXPECT_EQ(cError, "Ya existe el modelo 991 con la versión 2024.50");

    // Read back, changed and saved again: one header row, the new fields.
    TDefModeloAeat e;
    ASSERT_TRUE(e.Carga(991, 2024.5));
    EXPECT_EQ(e.cNombre, "Mío");
    EXPECT_EQ(nombres(e.aPaginas[1]), QStringList({"Uno", "FALLA"}));
    e.Borra(1, 1);
    e.cNombre = "Otro";
    ASSERT_TRUE(e.Guarda(false, cError)) << cError.toStdString();
    EXPECT_EQ(cuenta(d, "SELECT count(*) FROM Modelos WHERE Modelo = '991'"), 1);
    EXPECT_EQ(d.scalar("SELECT Nombre FROM Modelos WHERE Modelo = '991'").toString(), "Otro");
    EXPECT_EQ(cuenta(d, "SELECT count(*) FROM ModelosCampos WHERE Modelo = '991'"), 1);
}

// A model written to its definition file and read into a new model keeps
// its fields; number, name and origin are the new model's.
TEST(AeatDefinicion, FicheroDeDefinicionEnModeloNuevo)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    modelo(oCo.db(), {{0, "Cabecera", 0, 1, 1, 5, "", 0, "<T99>"}, {1, "Base", 1, 5, 1, 17, "RETURN 1"}}, 1, 990, "x := 1");
    TModeloXml oXml;
    ASSERT_TRUE(TDefModeloAeat::XmlDeModelo(990, 1, oXml));
    TModeloXml oLeido;
    ASSERT_TRUE(ModeloDeXml(ModeloAXml(oXml), oLeido));
    TDefModeloAeat n;
    n.nModelo = 992;
    n.nVersion = 2025;
    n.cNombre = "Copia";
    n.nOrigenDatos = 2;
    n.TomaXml(oLeido);
    EXPECT_TRUE(n.lCambiado);
    EXPECT_EQ(n.cPreCalc, "x := 1");
    QString cError;
    ASSERT_TRUE(n.Guarda(true, cError)) << cError.toStdString();
    TAeatModelo a(990, 1), b(992, 2025);
    ASSERT_EQ(a.aCampos.size(), b.aCampos.size());
    // Orden is renumbered within each page when saved; the rest comes back as it went.
    for (int i = 0; i < a.aCampos.size(); ++i) {
        const TCampo &x = a.aCampos.at(i), &y = b.aCampos.at(i);
        EXPECT_EQ(y.nOrden, 1);
        EXPECT_EQ(std::tie(x.nPagina, x.cNombre, x.nCasilla, x.nTipo, x.nImpOffset, x.nImpLong, x.cCalculo, x.cValorFijo),
                  std::tie(y.nPagina, y.cNombre, y.nCasilla, y.nTipo, y.nImpOffset, y.nImpLong, y.cCalculo, y.cValorFijo));
    }
    EXPECT_EQ(b.cNombre, "Copia");
    EXPECT_EQ(b.nOrigenDatos, 2);
}

// The master's newest version replaces the form's header and fields.
TEST(AeatDefinicion, ConfiguracionPorDefecto)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& g = *OSRV->oDSGeneral();
    g.run("INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos) VALUES ('993', '2023.00', 'Viejo', 1),"
          " ('993', '2024.00', 'Nuevo', 2)");
    g.run("INSERT INTO ModelosCampos (Modelo, Version, Pagina, Orden, Casilla, Nombre, Tipo, ImpLong) VALUES"
          " ('993', '2023.00', 1, 1, '1', 'Vieja', 5, 17), ('993', '2024.00', 2, 1, '1', 'Nueva', 5, 17)");
    TDefModeloAeat o;
    o.nModelo = 993;
    o.nVersion = 2022;
    QString cError;
    ASSERT_TRUE(o.TomaDefecto(cError)) << cError.toStdString();
    EXPECT_DOUBLE_EQ(o.nVersion, 2024.0);
    EXPECT_EQ(o.nOrigenDatos, 2);
    EXPECT_EQ(o.cNombre, "Nuevo");
    EXPECT_TRUE(o.aPaginas[1].isEmpty());
    EXPECT_EQ(nombres(o.aPaginas[2]), QStringList({"Nueva"}));
    o.nModelo = 994;
    EXPECT_FALSE(o.TomaDefecto(cError));
    EXPECT_EQ(cError, "No se encontró el modelo. Imposible continuar.");
}

// The trial run writes "Tabulon_test." + the number beside the page texts;
// the comparison lists the fields that differ from the agency's file.
TEST(AeatDefinicion, PruebaYComparacion)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    factura(oCo.db(), 1, "R", QDate(2024, 5, 15), {{21, 1000, 210}});
    factura(oCo.db(), 2, "R", QDate(2024, 11, 15), {{21, 500, 105}});
    TDefModeloAeat o;
    o.nModelo = 990;
    o.nVersion = 1;
    o.cNombre = "Prueba";
    auto con = [](const QString& cNombre, int nLong, int nTipo, const QString& cCalculo) {
        TCampo c = campo(cNombre, nLong, nTipo);
        c.cCalculo = cCalculo;
        return c;
    };
    o.Anade(0, con("Apertura", 6, 1, "RETURN '<T990>'"));
    o.InsertaMarcador(0);
    o.Anade(0, con("Cierre", 7, 1, "RETURN '</T990>'"));
    o.Anade(1, con("Inicio", 11, 1, "RETURN '<T99001000>'"));
    o.Anade(1, con("Base", 17, 5, "RETURN Modelo:RepBase( 21, -1, .F., NIL )"));
    o.Anade(1, con("Relleno", 3, 1, "RETURN ''"));
    o.Anade(1, con("Fin", 12, 1, "RETURN '</T99001000>'"));
    QString cError;
    ASSERT_TRUE(o.Guarda(true, cError)) << cError.toStdString();
    QTemporaryDir oDir;
    TScopedRecordingPresenter oRec;

    // Nothing in the first quarter.
    EXPECT_FALSE(o.Prueba(2024, "1T - Primer trimestre", oDir.path(), cError));
    EXPECT_EQ(cError, "No hay datos para el periodo indicado");
    EXPECT_FALSE(QFile::exists(oDir.filePath("Tabulon_test.990")));

    // The whole year: both invoices.
    ASSERT_TRUE(o.Prueba(2024, "0A - Periodicidad anual", oDir.path(), cError)) << cError.toStdString();
    EXPECT_TRUE(oRec->aShown.isEmpty());
    QFile f(oDir.filePath("Tabulon_test.990"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray aNuestro = f.readAll();
    EXPECT_EQ(aNuestro, QByteArray("<T990><T99001000>00000000000150000   </T99001000></T990>"));
    EXPECT_EQ(TDefModeloAeat::FicheroPrueba(90), "Tabulon_test. 90");
    EXPECT_EQ(o.nInsertPrueba, 7);
    EXPECT_EQ(o.TextoPrueba(1, 1), "00000000000150000");
    EXPECT_EQ(o.TextoPrueba(1, 2), "BLANCOS (3)");
    EXPECT_EQ(o.ValorListado(1, 2), QString(3, QChar(0x00B7)));
    EXPECT_EQ(o.TituloListado(1), "Check de definición de liquidación con AEAT - DP99001");
    EXPECT_EQ(cuenta(oCo.db(), "SELECT count(*) FROM ModelosHistorico"), 0);

    // The agency's own file, in lines: the same text is identical.
    QByteArray aAgencia = aNuestro;
    aAgencia.insert(6, "\r\n");
    EXPECT_EQ(o.Comparacion(aAgencia), "");
    aAgencia.replace("00000000000150000", "00000000000150001");
    aAgencia.replace("</T990>", "</T991>");
    EXPECT_EQ(o.Comparacion(aAgencia),
              "DP99000: \r\n"
              "# 3, Pos: 7, Long: 7  // Cierre\r\n >> </T991> // AEAT\r\n >> </T990> // Tabulon\r\n\r\n"
              "DP99001: \r\n"
              "# 2, Pos: 12, Long: 17  // Base\r\n >> 00000000000150001 // AEAT\r\n >> 00000000000150000 // Tabulon\r\n\r\n");

    // A model without fields is refused.
    TDefModeloAeat v;
    v.nModelo = 995;
    v.nVersion = 1;
    EXPECT_FALSE(v.Prueba(2024, "0A - Periodicidad anual", oDir.path(), cError));
    EXPECT_EQ(cError, "No se encontró el modelo y versión indicados");
}

// The pick list follows the data origin; an empty script gets "RETURN Modelo:".
TEST(AeatDefinicion, OpcionesDeScript)
{
    const QStringList f = TDefModeloAeat::OpcionesScript(1), r = TDefModeloAeat::OpcionesScript(2);
    EXPECT_EQ(f.size(), 27 + 18);
    EXPECT_EQ(r.size(), 27 + 8);
    EXPECT_EQ(f.first(), "Nif");
    EXPECT_EQ(f.last(), "CriterioCajaSopCuota()");
    EXPECT_EQ(r.last(), "RetCobrarCuota( cClave, cSubClave )");
    EXPECT_EQ(TDefModeloAeat::AnadeOpcion("", "Nif"), "RETURN Modelo:Nif");
    EXPECT_EQ(TDefModeloAeat::AnadeOpcion("RETURN 1 + Modelo:", "Casilla( nCasilla, Valor )"),
              "RETURN 1 + Modelo:Casilla( nCasilla, Valor )");
    EXPECT_EQ(TDefModeloAeat::CodigoPrueba("0A - Periodicidad anual"), "A");
    EXPECT_EQ(TDefModeloAeat::CodigoPrueba("2T - Segundo trimestre"), "2T");
    EXPECT_EQ(TDefModeloAeat::CodigoPrueba("02 - Febrero"), "02");
}

// The trial printout's name column: two lines of 40, broken at a blank
// that falls within the line, a word longer than the line cut hard.
TEST(AeatDefinicion, NombreEnDosLineasDelListado)
{
    const QString cLarga(45, QLatin1Char('x'));
    const QList<QPair<QString, QString>> a = {
        {"Modelo", "Modelo"},
        {"Contenido del fichero. Zona de inclusión de resto de páginas",
         "Contenido del fichero. Zona de inclusión\nde resto de páginas"},
        {"Adquisiciones intracomunitarias de bienes corrientes y servicios - Base",
         "Adquisiciones intracomunitarias de\nbienes corrientes y servicios - Base"},
        {cLarga, QString(40, QLatin1Char('x')) + "\nxxxxx"},
        {"Premios por juegos, concursos, rifas. Dinerarios - Importe de las percepciones en especie y otras",
         "Premios por juegos, concursos, rifas.\nDinerarios - Importe de las percepciones"},
    };
    for (const auto& c : a)
        EXPECT_EQ(TDefModeloAeat::NombreListado(c.first), c.second) << c.first.toStdString();
}
