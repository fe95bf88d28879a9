// Export and import of company data: the declared field structure covers the
// schema, the two file formats match their layouts, hostile files change
// nothing, a realistic year survives the round trip to the cent, and the
// merge rules keep Saldos and the entry counters right.
#include "maintenance/core/TImpExp.h"
#include "maintenance/core/TEstructuraCampos.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TSqliteContaServicios.h"
#include "tests/maintenance/LibrosImpExp.h"
#include "tests/maintenance/LibrosPrueba.h"
#include "tests/support/TTestCompany.h"
#include "tests/support/Tuberia.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Decodes the bytes as Latin-1, the encoding the exported XML declares, so every byte maps to one
// character; a file that cannot be opened yields a marker text, so the checks that follow fail on
// content instead of stopping the test.
QString leeTexto(const QString& cFichero)
{
    QFile f(cFichero);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<no existe>");
}

// Truncate makes a second write to the same path replace the old content instead of leaving its
// tail, which matters when a test rewrites the file it just exported.
void escribe(const QString& cFichero, const QByteArray& a)
{
    QFile f(cFichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(a);
}

// Builds an import/export engine on the given company with the services' general data source and
// password, the same arguments the tests below pass when they construct TImpExp directly.
std::unique_ptr<TImpExp> motor(TMyDataSource& db)
{
    return std::make_unique<TImpExp>(db, OSRV->oDSGeneral(), OSRV->DbPassword(), nullptr);
}

// Every table the dialog offers, with its rows.
QString volcadoTablas(TMyDataSource& db)
{
    // The text serves as a fingerprint of the company: CasosDeImportacion takes it before and
    // after a failed import, and the two must match exactly.
    QString c;
    auto o = motor(db);
    // Tablas() is the list the dialog offers, so the dump covers exactly what an import can touch,
    // not Config or Saldos, which the next test shows are left out.
    for (const QString& t : o->Tablas())
        c += t + QLatin1Char('\n') + LibrosImpExp::Filas(db, t).join(QLatin1Char('\n')) + QLatin1Char('\n');
    return c;
}

}  // namespace

TEST(ImpExp, CadaColumnaDeLasTablasOfrecidasTieneSuEstructuraDeclarada)
{
    TTestCompany oCo;
    // The declared structure drives both file formats, so it must cover the real schema: a column
    // added to a table without a declared field fails here, before any export writes a short
    // record.
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    auto o = motor(oCo.db());
    const QStringList aTablas = o->Tablas();
    // Config and Saldos are never offered; Saldos is rebuilt from the journal by the merge, as the
    // tests further down check.
    EXPECT_FALSE(aTablas.contains(QStringLiteral("Config")));
    EXPECT_FALSE(aTablas.contains(QStringLiteral("Saldos")));
    EXPECT_TRUE(aTablas.contains(QStringLiteral("Apuntes")));
    for (const QString& t : aTablas) {
        QStringList aDeclarados;
        for (const TCampoImp& c : EstructuraCampos::Declarados(t))
            aDeclarados << c.cNombre;
        // columnsOf is compared as an ordered list, so the declared fields must also follow the
        // table's column order, not just name the same columns.
        EXPECT_EQ(oCo.db().columnsOf(t), aDeclarados) << "tabla " << t.toStdString();
        for (const TCampoImp& c : EstructuraCampos::Declarados(t))
            EXPECT_TRUE(QStringLiteral("CNDLM").contains(c.cTipo) && c.nLong > 0) << t.toStdString() << "." << c.cNombre.toStdString();
    }
}

// The layout of the fixed-width text, written by hand from the positions:
// table name in columns 1-25, then Codigo (C 1), Nombre (C 20), Sistema (L 1).
TEST(ImpExp, ElTextoDeLongitudFijaSigueElDisenoYElXmlSuCabecera)
{
    // The expected bytes are built by hand from the positions, so any change to a width or to the
    // padding shows up as a byte difference.
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& db = oCo.db();
    // Emptying Diarios leaves exactly the two rows inserted next, so the whole file content can be
    // compared byte for byte.
    db.run(QStringLiteral("DELETE FROM Diarios"));
    // The two names carry a character outside ASCII each, to check that a character takes one byte
    // in the text format and that padding counts characters, not UTF-8 bytes.
    db.run(QStringLiteral("INSERT INTO Diarios (Codigo, Nombre, Sistema) VALUES ('1', 'Diario general €', 1), ('A', 'Señal', 0)"));
    QTemporaryDir d;
    auto o = motor(db);
    // The third argument true means a single file: the path is the file itself, while false takes
    // a directory, as the next test shows.
    ASSERT_TRUE(o->Export({QStringLiteral("Diarios")}, TImpExp::FormatoTXT, true, d.filePath(QStringLiteral("d.txt"))));
    EXPECT_TRUE(o->lExito) << o->cLog.toStdString();
    QFile f(d.filePath(QStringLiteral("d.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray a = f.readAll();
    // Worked layout: "Diarios" is padded to 25 columns (7 letters plus 18 spaces), Codigo takes 1,
    // Nombre 20 ("Diario general €" is 16 characters, so 4 spaces follow), and Sistema 1 is
    // written S for 1 and N for 0, each line ending in CR LF.
    const QByteArray aEsperado = QByteArray("Diarios                  ") + "1" + "Diario general \x80" + QByteArray(20 - 16, ' ') + "S\r\n"
                                 + "Diarios                  " + "A" + "Se\xF1" "al" + QByteArray(20 - 5, ' ') + "N\r\n";
    EXPECT_EQ(a, aEsperado);

    ASSERT_TRUE(o->Export({QStringLiteral("Diarios")}, TImpExp::FormatoXML, true, d.filePath(QStringLiteral("d.xml"))));
    const QString x = leeTexto(d.filePath(QStringLiteral("d.xml")));
    // The header is the XML declaration, a comment with the program name, a comment with the
    // company's database path and a date comment; only its start is compared because the date
    // changes on every run.
    EXPECT_TRUE(x.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<!--Tabulon-->\r\n<!--")
                             + db.path() + QStringLiteral("-->\r\n<!--Fecha: ")));
    // Elements are indented two spaces per level with CR LF line ends; the euro sign, which
    // ISO-8859-1 cannot hold, is written as the numeric reference &#8364;, while ñ, which it can
    // hold, is written as itself.
    EXPECT_TRUE(x.contains(QStringLiteral("<Empresa>\r\n  <Diarios>\r\n    <Registro>\r\n      <Codigo>1</Codigo>\r\n"
                                          "      <Nombre>Diario general &#8364;</Nombre>\r\n      <Sistema>S</Sistema>\r\n"
                                          "    </Registro>\r\n")));
    EXPECT_TRUE(x.contains(QStringLiteral("<Nombre>Se\u00F1al</Nombre>")));
    EXPECT_TRUE(x.endsWith(QStringLiteral("  </Diarios>\r\n</Empresa>\r\n")));
    // The log counts the rows written per table; here the 2 rows inserted above.
    EXPECT_TRUE(o->cLog.contains(QStringLiteral("Fin exportación tabla: Diarios (2 registros)\r\n")));
}

TEST(ImpExp, UnFicheroUnicoLlevaUnaEmpresaYUnDirectorioUnFicheroPorTabla)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    QTemporaryDir d;
    auto o = motor(oCo.db());
    const QStringList aTablas = {QStringLiteral("Conceptos"), QStringLiteral("Diarios")};
    // Two tables into one file: the file must have a single Empresa root holding both tables, not
    // one root per table.
    ASSERT_TRUE(o->Export(aTablas, TImpExp::FormatoXML, true, d.filePath(QStringLiteral("uno.xml"))));
    const QString x = leeTexto(d.filePath(QStringLiteral("uno.xml")));
    EXPECT_EQ(x.count(QStringLiteral("<Empresa>")), 1);
    EXPECT_TRUE(x.contains(QStringLiteral("<Conceptos>")) && x.contains(QStringLiteral("<Diarios>")));

    const QString cDir = d.filePath(QStringLiteral("dir"));
    QDir().mkpath(cDir);
    // With false the path is a directory, and each table goes into its own file named after the
    // table with the .xml extension, each with its own Empresa root.
    ASSERT_TRUE(o->Export(aTablas, TImpExp::FormatoXML, false, cDir));
    for (const QString& t : aTablas) {
        const QString c = leeTexto(cDir + QLatin1Char('/') + t + QStringLiteral(".xml"));
        EXPECT_EQ(c.count(QStringLiteral("<Empresa>")), 1) << t.toStdString();
        EXPECT_TRUE(c.contains(QLatin1Char('<') + t + QLatin1Char('>')));
    }
    EXPECT_TRUE(o->lExito);

    // From here each refused call shows one message and returns false; the recording presenter
    // keeps them so the order can be checked against the calls at the end.
    TScopedRecordingPresenter oRec;
    // Refusals in call order: an empty table list, a directory that does not exist, a single file
    // inside a directory that does not exist, an import with no tables, and an import file that is
    // missing.
    EXPECT_FALSE(o->Export({}, TImpExp::FormatoXML, true, d.filePath(QStringLiteral("x.xml"))));
    EXPECT_FALSE(o->Export(aTablas, TImpExp::FormatoXML, false, d.filePath(QStringLiteral("no-existe"))));
    EXPECT_FALSE(o->Export(aTablas, TImpExp::FormatoXML, true, d.filePath(QStringLiteral("no-existe/x.xml"))));
    EXPECT_FALSE(o->Import({}, TImpExp::FormatoXML, TImpExp::OpActualizar, d.filePath(QStringLiteral("uno.xml"))));
    EXPECT_FALSE(o->Import(aTablas, TImpExp::FormatoXML, TImpExp::OpActualizar, d.filePath(QStringLiteral("nada.xml"))));
    // A named pipe is named as such, and never opened to wait on it.
    const QString cTuberia = d.filePath(QStringLiteral("tuberia.xml"));
    // Both formats are tried on the same pipe, and each import call must return on its own, with
    // false, instead of waiting for a writer to open the other end.
    ASSERT_TRUE(CreaTuberia(cTuberia));
    for (const TImpExp::TFormato nFormato : {TImpExp::FormatoXML, TImpExp::FormatoTXT})
        EXPECT_TRUE(VuelveAntes(cTuberia, [&] { EXPECT_FALSE(o->Import(aTablas, nFormato, TImpExp::OpActualizar, cTuberia)); }));
    QStringList aTextos;
    for (const auto& m : oRec->aShown)
        aTextos << m.cText;
    const QString cTuberiaMsg = cTuberia + QStringLiteral(" no es un fichero normal sino una tubería con nombre: no se puede leer");
    // Seven messages for seven refusals: the pipe message appears twice, once per format, and both
    // name the path so the user knows which file was rejected.
    EXPECT_EQ(aTextos, QStringList({QStringLiteral("No hay ninguna tabla seleccionada"), QStringLiteral("Directorio inválido"),
                                    QStringLiteral("Fichero inválido"), QStringLiteral("No hay ninguna tabla seleccionada"),
                                    QStringLiteral("No se encontró el fichero de importación"), cTuberiaMsg, cTuberiaMsg}));
}

namespace {

// A small company to merge into: account 5720000001 with a note on entry 1.
void prepara(TMyDataSource& db)
{
    // On top of the test books, a note is attached to entry 1 so the Notas cases can check that a
    // saved note is kept.
    LibrosPrueba::Llena(db);
    db.run(QStringLiteral("INSERT INTO Notas (AsientoID, Nota) VALUES (1, 'Nota guardada')"));
}

QByteArray xml(const QByteArray& cCuerpo)
{
    // A minimal file: the declaration and the Empresa root, with none of the comment lines an
    // export writes, so imports must not depend on that header.
    return "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Empresa>\r\n" + cCuerpo + "</Empresa>\r\n";
}

// A line of the text format: the fields given, the rest of the table's
// layout blank, as an export writes it.
QByteArray lineaTxt(const QByteArray& cTabla, const QList<QPair<QByteArray, int>>& aCampos)
{
    // leftJustified pads without cutting, so a value longer than its width pushes every later
    // field to the right; the cases use that only where they mean to.
    QByteArray a = cTabla.leftJustified(25, ' ');
    for (const auto& c : aCampos)
        a += c.first.leftJustified(c.second, ' ');
    // The line is then padded to the full record width, 25 columns for the table name plus each
    // declared field's width; for example Diarios with widths 1, 20 and 1 gives 47 characters
    // before CR LF.
    int nAncho = 25;
    for (const TCampoImp& o : EstructuraCampos::Declarados(QString::fromLatin1(cTabla)))
        nAncho += o.Ancho();
    // The declared widths are read from EstructuraCampos, so the test lines follow the layout even
    // when a field's width changes.
    return a.leftJustified(nAncho, ' ') + "\r\n";
}

// One import case: the file in one format, the tables checked and the option for existing rows,
// with what the log must say and how the books must look afterwards.
struct TCasoImport {
    const char* cNombre;
    TImpExp::TFormato nFormato;
    TImpExp::TOpcion nOpcion;
    QStringList aTablas;
    QByteArray aFichero;
    // The SQL runs on the general data source, not the company, which is where the Integridad
    // rules of the cases are inserted.
    const char* cAntes;       // SQL run on the company before the import ("" none)
    bool lExito;
    const char* cLinea;       // a line the log must hold
    const char* cConsulta;    // a scalar read afterwards ...
    // An empty expected value makes the loop compare the whole books with the dump taken before
    // the import, the check for every case that must change nothing.
    const char* cEsperado;    // ... and what it must give ("" when the books stay as they were)
};

}  // namespace

// Two journal lines of 2024 in the XML of an import; the second with one
// element changed.
QByteArray apunteXml(const char* cBueno, const char* cMalo)
{
    // A valid line of entry 7 for 2024, with ID 501; the copy gets ID 502 first and then the swap,
    // so the fault sits in record 2 and the error messages must name that record.
    const QByteArray aLinea = "<Registro><ID>501</ID><Asiento>7</Asiento><Diario>1</Diario><Fecha>20240301</Fecha>"
                              "<Cuenta>5720000001</Cuenta><Tipo>D</Tipo><Importe>10.00</Importe></Registro>";
    QByteArray aMala = aLinea;
    aMala.replace("<ID>501</ID>", "<ID>502</ID>");
    // For the case that passes "<ID>502</ID>" as the good text, the swap works on the already
    // changed ID; giving "<ID>501</ID>" as the bad one makes both records carry 501.
    aMala.replace(cBueno, cMalo);
    return xml("<Apuntes>" + aLinea + aMala + "</Apuntes>");
}

TEST(ImpExp, CasosDeImportacion)
{
    // Each case names the tables it checks; the file may hold others, and "texto sin filas de las
    // tablas elegidas" shows that rows of unchecked tables are skipped, not imported.
    const QStringList aCuentas = {QStringLiteral("Cuentas")};
    const QStringList aNotas = {QStringLiteral("Notas")};
    const QStringList aApuntes = {QStringLiteral("Apuntes")};
    // A name with a single and a double quote, which the first case expects stored exactly as
    // written.
    const QByteArray cCuentaNueva = "<Cuentas><Registro><Codigo>6290000001</Codigo><Nombre>O'Brien \"x\"</Nombre><Tipo>D</Tipo></Registro></Cuentas>";
    // The cases cover text with quotes, a DOCTYPE with an entity, SQL placed in a number, unknown
    // columns, invalid dates, null markers, the three options for existing rows, Integridad rules
    // that do not compile, fail or never end, foreign keys, number ranges, files of something
    // else, and messages that say where the file is wrong. Every failing case must leave the books
    // as they were.
    const TCasoImport aCasos[] = {
        {"texto con comillas se guarda tal cual", TImpExp::FormatoXML, TImpExp::OpActualizar, aCuentas, xml(cCuentaNueva), "", true,
         "Proceso terminado con éxito", "SELECT Nombre FROM Cuentas WHERE Codigo = '6290000001'", "O'Brien \"x\""},
        {"DOCTYPE con entidad", TImpExp::FormatoXML, TImpExp::OpActualizar, aCuentas,
         "<?xml version=\"1.0\"?>\r\n<!DOCTYPE Empresa [<!ENTITY x \"DELETE\">]>\r\n<Empresa><Cuentas><Registro><Codigo>&x;</Codigo>"
         "</Registro></Cuentas></Empresa>",
         "", false, "Archivo XML inválido. No se admiten definiciones de tipo de documento ni entidades.", "", ""},
        {"N con SQL", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         xml("<Apuntes><Registro><Asiento>1); DELETE FROM Apuntes; --</Asiento><Fecha>20240101</Fecha><Cuenta>5720000001</Cuenta>"
             "<Tipo>D</Tipo><Importe>1</Importe></Registro></Apuntes>"),
         "", false, "Error en tabla Apuntes, registro 1, campo Asiento: 1); DELETE FROM Apuntes; -- no es un número", "", ""},
        {"columna desconocida", TImpExp::FormatoXML, TImpExp::OpActualizar, aCuentas,
         xml("<Cuentas><Registro><Codigo>6290000002</Codigo><Borrar>1</Borrar></Registro></Cuentas>"), "", false,
         "Campo no encontrado: Borrar", "", ""},
        {"fecha 20241341 en texto", TImpExp::FormatoTXT, TImpExp::OpActualizar, aApuntes,
         lineaTxt("Apuntes", {{"#NULL#", 10}, {"7", 10}, {"1", 1}, {"20241341", 8}, {"5720000001", 10}}), "", false,
         "Error en tabla Apuntes, registro 1, campo Fecha: 20241341 no es una fecha válida", "", ""},
        {"fecha nula vuelve nula", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         xml("<Apuntes><Registro><ID>500</ID><Asiento>7</Asiento><Diario>1</Diario><Fecha>20240301</Fecha><Cuenta>5720000001</Cuenta>"
             "<Tipo>D</Tipo><Importe>10.00</Importe><FecVencim>#NULL#</FecVencim></Registro></Apuntes>"),
         "", true, "Fusionando tabla Apuntes ...", "SELECT ifnull(FecVencim, 'nula') || Importe FROM Apuntes WHERE ID = 500", "nula10.0"},
        {"marcador de texto largo no pisa la nota guardada", TImpExp::FormatoTXT, TImpExp::OpActualizar, aNotas,
         lineaTxt("Notas", {{"1", 10}, {"NO TRASPASADO POR SER DE LONGITUD VARIABLE", 50}, {"http://a", 250}, {"", 250}, {"", 250}})
             + lineaTxt("Notas", {{"2", 10}, {"NO TRASPASADO POR SER DE LONGITUD VARIABLE", 50}, {"", 250}, {"", 250}, {"", 250}}),
         "", true, "Fusionando tabla Notas ...", "SELECT group_concat(Nota || Url1, ';') FROM (SELECT * FROM Notas ORDER BY AsientoID)",
         "Nota guardadahttp://a;NO TRASPASADO POR SER DE LONGITUD VARIABLE"},
        {"Descartar deja la fila existente", TImpExp::FormatoXML, TImpExp::OpDescartar, aCuentas,
         xml("<Cuentas><Registro><Codigo>5720000001</Codigo><Nombre>Otro</Nombre></Registro>"
             "<Registro><Codigo>6290000003</Codigo><Nombre>Nueva</Nombre></Registro></Cuentas>"),
         "", true, "Proceso terminado con éxito", "SELECT group_concat(Nombre, ';') FROM (SELECT Nombre FROM Cuentas WHERE Codigo IN ('5720000001', '6290000003') ORDER BY Codigo)",
         "Banco;Nueva"},
        {"Cancelar deshace la tabla", TImpExp::FormatoXML, TImpExp::OpCancelar, aCuentas,
         xml("<Cuentas><Registro><Codigo>6290000003</Codigo><Nombre>Nueva</Nombre></Registro>"
             "<Registro><Codigo>5720000001</Codigo><Nombre>Otro</Nombre></Registro></Cuentas>"),
         "", false, "Error fusionando tabla Cuentas ...", "", ""},
        {"regla que no compila", TImpExp::FormatoXML, TImpExp::OpActualizar, aCuentas, xml(cCuentaNueva),
         "INSERT INTO Integridad (Tabla, Campo, ValidarCampo) VALUES ('Cuentas', 'Nombre', 'Len(Valor) >')", false,
         "Error al compilar la expresión Len(Valor) >", "", ""},
        {"regla que no se cumple", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         xml("<Apuntes><Registro><Asiento>8</Asiento><Diario>1</Diario><Fecha>20240301</Fecha><Cuenta>5720000001</Cuenta>"
             "<Tipo>X</Tipo><Importe>1</Importe></Registro></Apuntes>"),
         "", false, "Error de validación en campo Tipo. Valor: X - Validación: !Empty(Valor) .and. Valor $ 'DH'", "", ""},
        {"clave ajena inexistente", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         xml("<Apuntes><Registro><Asiento>8</Asiento><Diario>1</Diario><Fecha>20240301</Fecha><Cuenta>5559999999</Cuenta>"
             "<Tipo>D</Tipo><Importe>1</Importe></Registro></Apuntes>"),
         "", false, "Error de clave foranea en campo Cuenta. Valor: 5559999999 - Clave: Cuentas:Codigo", "", ""},
        {"clave que sólo está en el fichero", TImpExp::FormatoXML, TImpExp::OpActualizar, {QStringLiteral("Apuntes"), QStringLiteral("Cuentas")},
         xml("<Apuntes><Registro><Asiento>8</Asiento><Diario>1</Diario><Fecha>20240301</Fecha><Cuenta>5559999999</Cuenta>"
             "<Tipo>D</Tipo><Importe>1</Importe></Registro></Apuntes>"
             "<Cuentas><Registro><Codigo>5559999999</Codigo><Nombre>Nueva</Nombre></Registro></Cuentas>"),
         "", true, "Proceso terminado con éxito", "SELECT count(*) FROM Apuntes WHERE Cuenta = '5559999999'", "1"},
        {"regla con clave que no es del esquema", TImpExp::FormatoXML, TImpExp::OpActualizar, aCuentas, xml(cCuentaNueva),
         "INSERT INTO Integridad (Tabla, Campo, ClaveForanea) VALUES ('Cuentas', 'Nombre', 'Cuentas; DROP TABLE Apuntes:Codigo')", false,
         "Expresión incorrecta en control de claves foraneas: SELECT 1 FROM Cuentas; DROP TABLE Apuntes WHERE Codigo = ? LIMIT 1", "", ""},
        // Numbers the declared fields cannot hold refuse the file: stored,
        // they would overflow every number taken after them.
        {"asiento de 26 cifras", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         apunteXml("<Asiento>7</Asiento>", "<Asiento>99999999999999999999999999</Asiento>"), "", false,
         "Error en tabla Apuntes, registro 2, campo Asiento: 99999999999999999999999999 está fuera del rango del campo (10 cifras)", "", ""},
        {"asiento -2^63", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         apunteXml("<Asiento>7</Asiento>", "<Asiento>-9223372036854775808</Asiento>"), "", false,
         "Error en tabla Apuntes, registro 2, campo Asiento: -9223372036854775808 está fuera del rango del campo (10 cifras)", "", ""},
        {"asiento de 11 cifras", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         apunteXml("<Asiento>7</Asiento>", "<Asiento>10000000000</Asiento>"), "", false,
         "Error en tabla Apuntes, registro 2, campo Asiento: 10000000000 está fuera del rango del campo (10 cifras)", "", ""},
        {"asiento con decimales", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         apunteXml("<Asiento>7</Asiento>", "<Asiento>8.5</Asiento>"), "", false,
         "Error en tabla Apuntes, registro 2, campo Asiento: 8.5 no es un número entero", "", ""},
        {"ID de 20 cifras", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         apunteXml("<ID>502</ID>", "<ID>18446744073709551616</ID>"), "", false,
         "Error en tabla Apuntes, registro 2, campo ID: 18446744073709551616 está fuera del rango del campo (10 cifras)", "", ""},
        {"importe 1e300", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         apunteXml("<Importe>10.00</Importe>", "<Importe>1e300</Importe>"), "", false,
         "Error en tabla Apuntes, registro 2, campo Importe: 1e300 está fuera del rango del campo (15 cifras, 2 decimales)", "", ""},
        {"importe infinito", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         apunteXml("<Importe>10.00</Importe>", "<Importe>inf</Importe>"), "", false,
         "Error en tabla Apuntes, registro 2, campo Importe: inf no es un número", "", ""},
        {"asiento en el texto de longitud fija", TImpExp::FormatoTXT, TImpExp::OpActualizar, aApuntes,
         lineaTxt("Apuntes", {{"#NULL#", 10}, {"-999999999", 10}, {"1", 1}, {"20240301", 8}, {"5720000001", 10}})
             + lineaTxt("Apuntes", {{"#NULL#", 10}, {"12.5", 10}, {"1", 1}, {"20240301", 8}, {"5720000001", 10}}),
         "", false, "Error en tabla Apuntes, registro 2, campo Asiento: 12.5 no es un número entero", "", ""},
        // Files of something else, in the text format, refuse the import.
        {"texto vacío", TImpExp::FormatoTXT, TImpExp::OpActualizar, aCuentas, "", "", false,
         "El fichero no contiene ninguna fila de las tablas seleccionadas.", "", ""},
        {"texto binario", TImpExp::FormatoTXT, TImpExp::OpActualizar, aCuentas, QByteArray("PK\x03\x04\x00\x01\x02basura", 15), "", false,
         "El fichero no es un fichero de texto de exportación de Tabulon (línea 1): contiene caracteres de control", "", ""},
        {"texto de otra tabla", TImpExp::FormatoTXT, TImpExp::OpActualizar, aCuentas,
         lineaTxt("Facturacion", {{"6290000001", 10}, {"Nombre", 60}}), "", false,
         "El fichero no es un fichero de texto de exportación de Tabulon (línea 1): \"Facturacion\" no es una tabla de la empresa", "", ""},
        {"texto sin filas de las tablas elegidas", TImpExp::FormatoTXT, TImpExp::OpActualizar, aCuentas,
         lineaTxt("Diarios", {{"9", 1}, {"Otro", 20}, {"N", 1}}), "", false,
         "El fichero no contiene ninguna fila de las tablas seleccionadas.", "", ""},
        {"nombre de cuenta de 70.000 caracteres", TImpExp::FormatoXML, TImpExp::OpActualizar, aCuentas,
         xml("<Cuentas><Registro><Codigo>6290000009</Codigo><Nombre>" + QByteArray(70000, 'x') + "</Nombre></Registro></Cuentas>"), "", false,
         "es un texto de 70.000 caracteres (el máximo es 65.535)", "", ""},
        {"registro sin campos", TImpExp::FormatoXML, TImpExp::OpActualizar, aCuentas,
         xml("<Cuentas><Registro/><Registro><Codigo>6290000009</Codigo></Registro></Cuentas>"), "", false,
         "Error en tabla Cuentas, registro 1: no trae ningún campo", "", ""},
        // Messages the user can act on: where the file is wrong, and how.
        {"asiento 1e5", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         apunteXml("<Asiento>7</Asiento>", "<Asiento>1e5</Asiento>"), "", false,
         "Error en tabla Apuntes, registro 2, campo Asiento: 1e5 no es un número entero escrito en cifras, como los del campo "
         "(hasta 10 cifras, sin decimales ni exponente)", "", ""},
        {"clave repetida en el fichero", TImpExp::FormatoXML, TImpExp::OpActualizar, aCuentas,
         xml("<Cuentas><Registro><Codigo>6290000001</Codigo><Nombre>Una</Nombre></Registro>"
             "<Registro><Codigo>6290000002</Codigo><Nombre>Dos</Nombre></Registro>"
             "<Registro><Codigo>6290000001</Codigo><Nombre>Otra vez</Nombre></Registro></Cuentas>"), "", false,
         "Error en tabla Cuentas, registro 3: repite la clave de otro registro del fichero (Codigo = 6290000001)", "", ""},
        {"ID de apunte repetido en el fichero", TImpExp::FormatoXML, TImpExp::OpActualizar, aApuntes,
         apunteXml("<ID>502</ID>", "<ID>501</ID>"), "", false,
         "Error en tabla Apuntes, registro 2: repite la clave de otro registro del fichero (ID = 501)", "", ""},
        {"texto cortado a mitad de línea", TImpExp::FormatoTXT, TImpExp::OpActualizar, aCuentas,
         lineaTxt("Cuentas", {{"6290000001", 10}, {"Nueva", 60}, {"D", 1}})
             + lineaTxt("Cuentas", {{"6290000002", 10}, {"Otra", 60}, {"D", 1}}).left(40) + "\r\n",
         "", false,
         "Error en la línea 2 del fichero: tiene 40 caracteres y un registro de la tabla Cuentas ocupa ", "", ""},
        {"Cancelar con un balance que la empresa ya tiene", TImpExp::FormatoXML, TImpExp::OpCancelar, {QStringLiteral("BalanceNormal")},
         xml("<BalanceNormal><Registro><Codigo>A</Codigo><Id>1</Id><Descrip>Activo</Descrip></Registro></BalanceNormal>"), "", false,
         "La tabla BalanceNormal ya tiene contenido, y se importa entera", "", ""},
        {"regla que no acaba", TImpExp::FormatoXML, TImpExp::OpActualizar, aCuentas, xml(cCuentaNueva),
         "INSERT INTO Integridad (Tabla, Campo, ValidarCampo) VALUES ('Cuentas', 'Nombre', 'AEval(Array(100000), {|x| x}) == NIL')", false,
         "Error de validación en campo Nombre", "", ""},
    };
    // Each case starts from a fresh company, so no case sees rows or rules left by the one before.
    for (const TCasoImport& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        TTestCompany oCo;
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        TMyDataSource& db = oCo.db();
        prepara(db);
        // A C string's first character is zero only when it is empty, so the SQL runs only for
        // cases that give some.
        if (*c.cAntes)
            OSRV->oDSGeneral()->run(QString::fromUtf8(c.cAntes));
        // The snapshot covers every offered table plus the books LibrosPrueba reads, taken after
        // the rules are in place and before the import.
        const QString cAntes = volcadoTablas(db) + LibrosPrueba::Volcado(db);
        QTemporaryDir d;
        const QString cFichero = d.filePath(QStringLiteral("f"));
        escribe(cFichero, c.aFichero);
        auto o = motor(db);
        // Import returns false only when it refuses to start, as the earlier test shows; a run
        // that starts but fails returns true and leaves lExito false, which is what the cases
        // check next.
        ASSERT_TRUE(o->Import(c.aTablas, c.nFormato, c.nOpcion, cFichero));
        EXPECT_EQ(o->lExito, c.lExito) << o->cLog.toStdString();
        // contains, not equality: the expected line is only part of the log, and for the
        // truncated-text case only the start of the message.
        EXPECT_TRUE(o->cLog.contains(QString::fromUtf8(c.cLinea))) << o->cLog.toStdString();
        // With an expected value, one scalar query checks the result; without it the whole dump
        // must match the one taken before.
        if (*c.cEsperado)
            EXPECT_EQ(db.scalar(QString::fromUtf8(c.cConsulta)).toString(), QString::fromUtf8(c.cEsperado));
        else
            EXPECT_EQ(volcadoTablas(db) + LibrosPrueba::Volcado(db), cAntes);
        // Whatever the outcome, Saldos must still agree with the 2024 journal and no transaction
        // may be left open on the company.
        EXPECT_EQ(LibrosPrueba::Diferencias(db, 2024), 0);
        EXPECT_FALSE(db.inTransaction());
    }
}

TEST(ImpExp, ActualizarUnApunteConOtroImporteDejaSaldosComoElDiario)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& db = oCo.db();
    LibrosPrueba::Llena(db);
    QTemporaryDir d;
    auto o = motor(db);
    const QString cFichero = d.filePath(QStringLiteral("a.xml"));
    // The export gives the file a real merge starts from, so only the amounts differ from the
    // company's own lines.
    ASSERT_TRUE(o->Export({QStringLiteral("Apuntes")}, TImpExp::FormatoXML, true, cFichero));
    QString x = leeTexto(cFichero);
    // The amount 121.00 must appear exactly twice, so the replace below changes two known lines
    // and nothing else.
    ASSERT_EQ(x.count(QStringLiteral("<Importe>121.00</Importe>")), 2);
    x.replace(QStringLiteral("<Importe>121.00</Importe>"), QStringLiteral("<Importe>150.25</Importe>"));
    escribe(cFichero, x.toLatin1());
    // Actualizar replaces existing rows by their key, so the count stays at 6 instead of growing.
    ASSERT_TRUE(o->Import({QStringLiteral("Apuntes")}, TImpExp::FormatoXML, TImpExp::OpActualizar, cFichero));
    EXPECT_TRUE(o->lExito) << o->cLog.toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Apuntes")).toInt(), 6);
    // After the merge the February 2024 debit of 4300000001 must be the new amount, 150.25,
    // showing Saldos was moved by the difference and not left at 121.00.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Debe FROM Saldos WHERE Cuenta = '4300000001' AND Periodo = 2024 AND Mes = 2")).toDouble(),
              150.25);
    EXPECT_EQ(LibrosPrueba::Diferencias(db, 2024), 0);
}

TEST(ImpExp, UnAnioRealistaVuelveIgualAUnaEmpresaVacia)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& db = oCo.db();
    LibrosImpExp::Llena(db);
    // The destination is a second company in the same data directory, made from the same template
    // for 2024.
    ASSERT_TRUE(oCo.makeCompany(QStringLiteral("Destino.db"), 2024, QStringLiteral("Destino")));
    QTemporaryDir d;

    // Both formats run against the same destination, each one emptying the tables it imports
    // before it starts.
    for (const auto nFormato : {TImpExp::FormatoXML, TImpExp::FormatoTXT}) {
        SCOPED_TRACE(nFormato == TImpExp::FormatoXML ? "XML" : "TXT");
        // The destination is opened fresh for each format.
        std::unique_ptr<TMyDataSource> oDest = OSRV->NuevoDataSource(oCo.dataDir() + QStringLiteral("Destino.db"));
        ASSERT_TRUE(oDest);
        auto oOrigen = motor(db);
        QStringList aTablas = oOrigen->Tablas();
        const QString cFichero = d.filePath(nFormato == TImpExp::FormatoXML ? QStringLiteral("todo.xml") : QStringLiteral("todo.txt"));
        if (nFormato == TImpExp::FormatoTXT) {
            // Only the tables whose values fit the fixed width; the others
            // are refused with a line that points to XML (the 300-character
            // texts, the statement layouts' account lists).
            QStringList aCaben;
            // Each table is exported alone to the same file to learn whether its values fit the
            // fixed widths; the file is overwritten each time and exported again with all fitting
            // tables further down.
            for (const QString& t : std::as_const(aTablas)) {
                TImpExp oT(db, OSRV->oDSGeneral(), OSRV->DbPassword());
                ASSERT_TRUE(oT.Export({t}, nFormato, true, cFichero));
                if (oT.lExito)
                    aCaben << t;
                else
                    EXPECT_TRUE(oT.cLog.contains(QStringLiteral("Utilice el formato XML."))) << oT.cLog.toStdString();
                // Notas must fail on its first record's Nota field, naming the table, field and
                // record and pointing to XML.
                if (t == QStringLiteral("Notas"))
                    EXPECT_TRUE(oT.cLog.contains(QStringLiteral("Error exportando tabla Notas: el campo Nota del registro 1 no cabe "
                                                                 "en el formato de longitud fija. Utilice el formato XML.")))
                        << oT.cLog.toStdString();
            }
            EXPECT_TRUE(aCaben.contains(QStringLiteral("Apuntes")) && aCaben.contains(QStringLiteral("Remesas")));
            EXPECT_FALSE(aCaben.contains(QStringLiteral("Activos")));
            // The depreciation rows point at the asset left out.
            aCaben.removeAll(QStringLiteral("ActivosApuntes"));
            aTablas = aCaben;
        }
        // The tables imported start empty; the rest keep the template's rows.
        for (const QString& t : std::as_const(aTablas))
            oDest->run(QStringLiteral("DELETE FROM ") + oDest->CheckedTable(t));
        // Deleting lines logs them: the log is emptied after them.
        oDest->run(QStringLiteral("DELETE FROM AeatLog"));
        // Saldos is emptied so the only balances in the destination are the ones the import builds
        // from the journal it brings.
        oDest->run(QStringLiteral("DELETE FROM Saldos"));
        // Both counters start at zero so the values checked at the end come only from the import.
        oDest->run(QStringLiteral("UPDATE Config SET AsientoID = 0, AsientoIDNeg = 0"));
        // The export of the fitting tables (or all of them for XML) rewrites the file the
        // per-table probes left behind.
        ASSERT_TRUE(oOrigen->Export(aTablas, nFormato, true, cFichero));
        ASSERT_TRUE(oOrigen->lExito) << oOrigen->cLog.toStdString();

        TImpExp oImp(*oDest, OSRV->oDSGeneral(), OSRV->DbPassword());
        ASSERT_TRUE(oImp.Import(aTablas, nFormato, TImpExp::OpActualizar, cFichero));
        ASSERT_TRUE(oImp.lExito) << oImp.cLog.toStdString();

        // Every table row by row (the first difference shown), Saldos too.
        for (const QString& t : aTablas) {
            // For each table only the first differing row is reported, so one wrong column does
            // not flood the output; the sizes are checked apart, since the loop stops at the
            // shorter list.
            const QStringList a = LibrosImpExp::Filas(*oDest, t), b = LibrosImpExp::Filas(db, t);
            for (int i = 0; i < qMin(a.size(), b.size()); ++i)
                if (a[i] != b[i]) {
                    ADD_FAILURE() << t.toStdString() << "\n" << a[i].toStdString() << "\n" << b[i].toStdString();
                    break;
                }
            EXPECT_EQ(a.size(), b.size()) << t.toStdString();
        }
        // Saldos is compared whole, one string, because the destination's Saldos was empty before
        // the import and must now equal the source's.
        EXPECT_EQ(LibrosImpExp::Filas(*oDest, QStringLiteral("Saldos")).join(QLatin1Char('\n')).toStdString(),
                  LibrosImpExp::Filas(db, QStringLiteral("Saldos")).join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(LibrosPrueba::Diferencias(*oDest, 2024), 0);
        // The counters must come out at these exact values after the import.
        EXPECT_EQ(oDest->scalar(QStringLiteral("SELECT AsientoID FROM Config")).toLongLong(), 1003);
        EXPECT_EQ(oDest->scalar(QStringLiteral("SELECT AsientoIDNeg FROM Config")).toLongLong(), -1);

    }
}

// A journal past the size where the batch sets the Saldos trigger aside,
// re-imported over itself with "Actualizar": the replaced lines come out
// and go back in with their own IDs, and Saldos must still be the sum of
// the lines of every year, compared with a fresh sum.
TEST(ImpExp, ActualizarUnDiarioGrandeSobreSiMismoDejaSaldosComoElDiario)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& db = oCo.db();
    LibrosPrueba::Llena(db);
    // 21,000 lines are added: line i goes in entry 100 + i / 2, month 1 + i % 12 and amount 0.01 ×
    // (i % 997). For example i = 1 gives entry 100, 2024-02-10, 7000000001, H and 0.01; i = 2
    // gives entry 101, 2023-03-10, 5720000001, D and 0.02. Even i fall in 2023 and odd i in 2024,
    // so both years get lines.
    db.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 21000) "
                          "INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) "
                          "SELECT 100 + i / 2, '1', printf('%d-%02d-10', 2023 + i % 2, 1 + i % 12), "
                          "CASE i % 2 WHEN 0 THEN '5720000001' ELSE '7000000001' END, 'Línea', "
                          "CASE i % 2 WHEN 0 THEN 'D' ELSE 'H' END, 0.01 * (i % 997) FROM n"));
    // The books are checked before the export, so a difference after the import can only come from
    // the merge.
    ASSERT_EQ(LibrosPrueba::Diferencias(db, 2024), 0);
    // Saldos is kept as text before the export, to be compared with the rows left after the import
    // over itself.
    const QString cSaldos = LibrosImpExp::Filas(db, QStringLiteral("Saldos")).join(QLatin1Char('\n'));
    QTemporaryDir d;
    const QString cFichero = d.filePath(QStringLiteral("apuntes.xml"));
    auto o = motor(db);
    ASSERT_TRUE(o->Export({QStringLiteral("Apuntes")}, TImpExp::FormatoXML, true, cFichero));
    ASSERT_TRUE(o->lExito) << o->cLog.toStdString();
    // The same engine exports and then imports; every line in the file already exists, so each is
    // replaced.
    ASSERT_TRUE(o->Import({QStringLiteral("Apuntes")}, TImpExp::FormatoXML, TImpExp::OpActualizar, cFichero));
    EXPECT_TRUE(o->lExito) << o->cLog.toStdString();
    // 21,000 inserted plus the 6 lines LibrosPrueba::Llena leaves, as the earlier test counts, so
    // no line was doubled or lost.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Apuntes")).toInt(), 21006);
    // Both years are checked, since the inserted lines span 2023 and 2024.
    for (const int nPeriodo : {2023, 2024})
        EXPECT_EQ(LibrosPrueba::Diferencias(db, nPeriodo), 0) << nPeriodo;
    EXPECT_EQ(LibrosImpExp::Filas(db, QStringLiteral("Saldos")).join(QLatin1Char('\n')).toStdString(), cSaldos.toStdString());
}

// The merge fails at each of its steps (as a full disk or a crash there
// would stop it): the company keeps its books whole, counter included, and
// the import run again gives the books a clean run gives.
TEST(ImpExp, UnFalloEnCualquierPasoDeLaFusionNoDejaNadaYRepetirlaDaLoMismo)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& db = oCo.db();
    // A smaller set of books, enough for six tables that depend on each other, to fail the merge
    // at each step.
    LibrosImpExp::Llena(db, 40);
    const QStringList aTablas = {QStringLiteral("Cuentas"), QStringLiteral("Terceros"), QStringLiteral("Bancos"),
                                 QStringLiteral("Remesas"), QStringLiteral("Apuntes"), QStringLiteral("Facturas")};
    QTemporaryDir d;
    const QString cFichero = d.filePath(QStringLiteral("libros.xml"));
    {
        auto o = motor(db);
        // The file is written once in its own scope and reused by every import below.
        ASSERT_TRUE(o->Export(aTablas, TImpExp::FormatoXML, true, cFichero));
        ASSERT_TRUE(o->lExito) << o->cLog.toStdString();
    }
    // The comparable state of a company: the six tables, Saldos, and the counter read as the first
    // column of the Config row, AsientoID.
    auto libros = [&](TMyDataSource& oDs) {
        QString c;
        for (const QString& t : aTablas + QStringList{QStringLiteral("Saldos")})
            c += t + QLatin1Char('\n') + LibrosImpExp::Filas(oDs, t).join(QLatin1Char('\n')) + QLatin1Char('\n');
        return c + oDs.queryRow(QStringLiteral("SELECT AsientoID, AsientoIDNeg FROM Config")).value(0).toString();
    };
    auto importa = [&](const QString& cEmpresa, const QString& cFallo) {
        std::unique_ptr<TMyDataSource> oDs = OSRV->NuevoDataSource(oCo.dataDir() + cEmpresa);
        TImpExp oImp(*oDs, OSRV->oDSGeneral(), OSRV->DbPassword());
        // bPaso is called with the name of each step the merge reaches; throwing a database error
        // at the named one makes the merge stop there, as a disk or crash failure would.
        oImp.bPaso = [&](const QString& cPaso) {
            if (cPaso == cFallo)
                throw vsql::SqlError(QStringLiteral("disk I/O error"));
        };
        // Import must still return true, since it started; the lambda returns lExito, which may be
        // false only when a failure was injected.
        EXPECT_TRUE(oImp.Import(aTablas, TImpExp::FormatoXML, TImpExp::OpActualizar, cFichero));
        EXPECT_TRUE(oImp.lExito || !cFallo.isEmpty()) << oImp.cLog.toStdString();
        return oImp.lExito;
    };
    ASSERT_TRUE(oCo.makeCompany(QStringLiteral("Limpia.db"), 2024, QStringLiteral("Limpia")));
    // A company that never failed gives the reference books every retried import must reach.
    ASSERT_TRUE(importa(QStringLiteral("Limpia.db"), QString()));
    const QString cLimpia = libros(*OSRV->NuevoDataSource(oCo.dataDir() + QStringLiteral("Limpia.db")));
    // Guards the reference itself: an empty import would make the later equality checks pass
    // without testing anything.
    ASSERT_TRUE(cLimpia.contains(QStringLiteral("4300000012")));

    for (const QString& cFallo : {QStringLiteral("fusion:Apuntes"), QStringLiteral("fusion:Facturas"),
                                  QStringLiteral("contadores"), QStringLiteral("confirmacion")}) {
        SCOPED_TRACE(cFallo.toStdString());
        // The step name after the last colon names the company, so "fusion:Apuntes" gives
        // Destino-Apuntes.db and "contadores" gives Destino-contadores.db, one fresh company per
        // failure.
        const QString cEmpresa = QStringLiteral("Destino-%1.db").arg(cFallo.section(QLatin1Char(':'), -1));
        ASSERT_TRUE(oCo.makeCompany(cEmpresa, 2024, QStringLiteral("Destino")));
        const QString cAntes = libros(*OSRV->NuevoDataSource(oCo.dataDir() + cEmpresa));
        EXPECT_FALSE(importa(cEmpresa, cFallo));
        // The failed import must leave the company exactly as it was, counter included.
        EXPECT_EQ(libros(*OSRV->NuevoDataSource(oCo.dataDir() + cEmpresa)).toStdString(), cAntes.toStdString());
        // The same company, imported again without a failure, must end with the books of the clean
        // run.
        EXPECT_TRUE(importa(cEmpresa, QString()));
        EXPECT_EQ(libros(*OSRV->NuevoDataSource(oCo.dataDir() + cEmpresa)).toStdString(), cLimpia.toStdString());
    }
}

// The temporary folders of imports killed half-way are cleared by the next
// import; the folder of a run still going is left alone.
TEST(ImpExp, LaSiguienteImportacionBorraLasCarpetasDeLasQueMurieron)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // /bin/true ends at once, so its process ID is one no running process holds.
    QProcess oMuerto;
    oMuerto.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(oMuerto.waitForStarted(30000));
    const qint64 nMuerto = oMuerto.processId();
    ASSERT_TRUE(oMuerto.waitForFinished(30000));
    QProcess oVivo;
    // /bin/cat waits on its standard input, which is never closed here, so it stays alive until
    // killed below.
    oVivo.start(QStringLiteral("/bin/cat"), {});
    ASSERT_TRUE(oVivo.waitForStarted(30000));
    const QDir oTmp(QDir::tempPath());
    const QString cMuerta = QStringLiteral("TabulonImp-%1-abcdef").arg(nMuerto);
    const QString cViva = QStringLiteral("TabulonImp-%1-abcdef").arg(oVivo.processId());
    // Both folders follow the same name pattern, with the process ID in the middle, and hold a
    // nested file, so removal must be recursive.
    for (const QString& c : {cMuerta, cViva}) {
        ASSERT_TRUE(oTmp.mkpath(c + QStringLiteral("/sub")));
        QFile f(oTmp.filePath(c + QStringLiteral("/sub/Tabulon.db")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    QTemporaryDir d;
    const QString cFichero = d.filePath(QStringLiteral("c.xml"));
    escribe(cFichero, xml("<Cuentas><Registro><Codigo>6290000001</Codigo><Nombre>Nueva</Nombre></Registro></Cuentas>"));
    auto o = motor(oCo.db());
    // The import itself is ordinary and must succeed; clearing the old folders happens along the
    // way.
    ASSERT_TRUE(o->Import({QStringLiteral("Cuentas")}, TImpExp::FormatoXML, TImpExp::OpActualizar, cFichero));
    EXPECT_TRUE(o->lExito) << o->cLog.toStdString();
    // The folder of the finished process is gone, while the running one's file is untouched.
    EXPECT_FALSE(oTmp.exists(cMuerta));
    EXPECT_TRUE(oTmp.exists(cViva + QStringLiteral("/sub/Tabulon.db")));
    // Nor does the import leave its own behind.
    EXPECT_TRUE(oTmp.entryList({QStringLiteral("TabulonImp-%1-*").arg(QCoreApplication::applicationPid())}, QDir::Dirs).isEmpty());
    // The live process is stopped and its folder removed by hand, since no import will clear it
    // while the test runs.
    oVivo.kill();
    oVivo.waitForFinished(30000);
    QDir(oTmp.filePath(cViva)).removeRecursively();
}

// The whole books exported in clear are their user's only, as the
// databases are, even over a file that others could read.
TEST(ImpExp, LoExportadoSoloLoLeeSuDueno)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    LibrosPrueba::Llena(oCo.db());
    QTemporaryDir d;
    // The owner may read and write; the second mask adds read for group and others, the rights the
    // file gets before the export.
    const auto kSolo = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto kTodos = kSolo | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    auto modo = [](const QString& c) {
        // The User flags reflect the current user's access and are removed, so the comparison sees
        // only owner, group and other bits.
        return QFileInfo(c).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    for (const auto nFormato : {TImpExp::FormatoXML, TImpExp::FormatoTXT}) {
        const QString cUnico = d.filePath(nFormato == TImpExp::FormatoXML ? QStringLiteral("a.xml") : QStringLiteral("a.txt"));
        // The file exists and is readable by all before the export, so the check shows the export
        // narrows the rights of a file it overwrites.
        escribe(cUnico, "de antes");
        ASSERT_TRUE(QFile::setPermissions(cUnico, kTodos));
        auto o = motor(oCo.db());
        ASSERT_TRUE(o->Export({QStringLiteral("Apuntes")}, nFormato, true, cUnico));
        EXPECT_TRUE(o->lExito) << o->cLog.toStdString();
        EXPECT_EQ(modo(cUnico), kSolo);
        const QString cCarpeta = d.filePath(nFormato == TImpExp::FormatoXML ? QStringLiteral("x") : QStringLiteral("t"));
        ASSERT_TRUE(QDir().mkpath(cCarpeta));
        // The directory form writes one file per table, and every file must carry only the owner's
        // rights.
        ASSERT_TRUE(o->Export({QStringLiteral("Apuntes"), QStringLiteral("Cuentas")}, nFormato, false, cCarpeta));
        for (const QString& c : QDir(cCarpeta).entryList(QDir::Files))
            EXPECT_EQ(modo(QDir(cCarpeta).filePath(c)), kSolo) << c.toStdString();
    }
}

// The same company data imported a second time, with "Actualizar" or
// "Descartar", leaves every table as one import did, table by table: the
// tables without a key (tags, model fields, return history, the statement
// layouts, the log) included, even into a company that already holds the
// shipped layouts and models. A kill right after the commit leaves the
// first import whole, so running it again is this same case.
TEST(ImpExp, LaMismaImportacionRepetidaDejaCadaTablaComoUnaSola)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& db = oCo.db();
    LibrosImpExp::Llena(db, 40);
    // Two rows for a table without a key, so repeated imports must not add them again.
    db.run(QStringLiteral("INSERT INTO ModelosHistorico (Modelo, Ejercicio, Periodo, Casilla, Tipo, Valor) VALUES "
                          "('303', 2024, '1T', '01', 3, '1000.00'), ('303', 2024, '1T', '03', 3, '210.00')"));
    // Two identical log rows, so duplicates that were already in the source must come out as two,
    // neither merged into one nor multiplied.
    db.run(QStringLiteral("INSERT INTO AeatLog (Operacion, Fecha, FechaAsiento, Asiento, Cuenta, Tipo, Importe, Info) VALUES "
                          "('B', '2024-07-01 10:00:00', '2024-03-01', 9, '5720000001', 'D', 12.5, 'Borrado'), "
                          "('B', '2024-07-01 10:00:00', '2024-03-01', 9, '5720000001', 'D', 12.5, 'Borrado')"));
    // The source's first layout row is changed, so its layouts differ from the ones a new company
    // ships with.
    db.run(QStringLiteral("UPDATE BalanceNormal SET Descrip = Descrip || ' (propia)' WHERE rowid = (SELECT min(rowid) FROM BalanceNormal)"));
    // More than 100 rows in both tables shows the template layouts and models are present in the
    // source as well.
    ASSERT_GT(db.scalar(QStringLiteral("SELECT count(*) FROM BalanceNormal")).toInt(), 100);
    ASSERT_GT(db.scalar(QStringLiteral("SELECT count(*) FROM ModelosCampos")).toInt(), 100);

    auto oOrigen = motor(db);
    const QStringList aTablas = oOrigen->Tablas();
    QTemporaryDir d;
    const QString cFichero = d.filePath(QStringLiteral("todo.xml"));
    ASSERT_TRUE(oOrigen->Export(aTablas, TImpExp::FormatoXML, true, cFichero));
    ASSERT_TRUE(oOrigen->lExito) << oOrigen->cLog.toStdString();

    // The tables without a key, each of which must be offered so the repeated import covers all of
    // them.
    const QStringList aSinClave = {QStringLiteral("ApuntesEtiquetas"), QStringLiteral("ModelosCampos"),
                                   QStringLiteral("ModelosHistorico"), QStringLiteral("BalanceNormal"),
                                   QStringLiteral("BalanceAbreviado"), QStringLiteral("BalancePyme"),
                                   QStringLiteral("PygNormal"), QStringLiteral("PygAbreviado"),
                                   QStringLiteral("PygPyme"), QStringLiteral("AeatLog")};
    for (const QString& t : aSinClave)
        ASSERT_TRUE(aTablas.contains(t)) << t.toStdString();
    // Every table, Saldos and the counters, one by one.
    auto tablas = [&](TMyDataSource& oDs) {
        QMap<QString, QStringList> h;
        for (const QString& t : aTablas + QStringList{QStringLiteral("Saldos")})
            h.insert(t, LibrosImpExp::Filas(oDs, t));
        // The counters are stored as one text entry, "AsientoID/AsientoIDNeg", so a change to
        // either shows.
        h.insert(QStringLiteral("Config"),
                 {oDs.queryRow(QStringLiteral("SELECT AsientoID || '/' || AsientoIDNeg FROM Config")).value(0).toString()});
        return h;
    };
    for (const auto nOpcion : {TImpExp::OpActualizar, TImpExp::OpDescartar}) {
        SCOPED_TRACE(nOpcion == TImpExp::OpActualizar ? "Actualizar" : "Descartar");
        const QString cEmpresa = nOpcion == TImpExp::OpActualizar ? QStringLiteral("A.db") : QStringLiteral("D.db");
        // A new company: the shipped layouts and models are already there.
        ASSERT_TRUE(oCo.makeCompany(cEmpresa, 2024, QStringLiteral("Destino")));
        std::unique_ptr<TMyDataSource> oDest = OSRV->NuevoDataSource(oCo.dataDir() + cEmpresa);
        ASSERT_TRUE(oDest);
        // The destination already holds the shipped layouts, so an import that added the file's
        // rows beside them would double the table.
        ASSERT_GT(oDest->scalar(QStringLiteral("SELECT count(*) FROM BalanceNormal")).toInt(), 100);
        QMap<QString, QStringList> hUna;
        // Three imports: the first sets the reference, the second and third must leave every table
        // exactly as it did.
        for (int nVez = 1; nVez <= 3; ++nVez) {
            SCOPED_TRACE(nVez);
            TImpExp oImp(*oDest, OSRV->oDSGeneral(), OSRV->DbPassword());
            ASSERT_TRUE(oImp.Import(aTablas, TImpExp::FormatoXML, nOpcion, cFichero));
            ASSERT_TRUE(oImp.lExito) << oImp.cLog.toStdString();
            const QMap<QString, QStringList> h = tablas(*oDest);
            if (nVez == 1) {
                hUna = h;
                // What had no key is the file's, not the file's beside the
                // company's own (with "Descartar" the company's layouts and
                // models stay, as they were there).
                for (const QString& t : aSinClave) {
                    // With Actualizar every keyless table equals the source; with Descartar the
                    // tags, return history and log do too, while the layouts and models keep the
                    // company's own rows and only match the source in count.
                    if (nOpcion == TImpExp::OpActualizar || t == QStringLiteral("ApuntesEtiquetas")
                        || t == QStringLiteral("ModelosHistorico") || t == QStringLiteral("AeatLog"))
                        EXPECT_EQ(h.value(t), LibrosImpExp::Filas(db, t)) << t.toStdString();
                    else
                        EXPECT_EQ(h.value(t).size(), LibrosImpExp::Filas(db, t).size()) << t.toStdString();
                }
                // The first run only fills the reference and is not compared with itself.
                continue;
            }
            // Every table of the first run, Saldos and the counters included, must be unchanged by
            // each later run.
            for (auto it = hUna.cbegin(); it != hUna.cend(); ++it)
                EXPECT_EQ(h.value(it.key()), it.value()) << it.key().toStdString();
        }
        // Saldos must also agree with the destination's 2024 journal after all three runs.
        EXPECT_EQ(LibrosPrueba::Diferencias(*oDest, 2024), 0);
    }
}

// The child of the test below: imports the file into the company and dies
// (SIGKILL, as a crash or a power cut) right after the commit.
TEST(ImpExpHijo, ImportaYMuereTrasConfirmar)
{
    // The parent test passes the company root in this variable; without it the test is skipped, so
    // a normal run of the whole suite does not trigger the kill.
    const QString cRaiz = QString::fromLocal8Bit(qgetenv("TABULON_IMP_RAIZ"));
    if (cRaiz.isEmpty())
        GTEST_SKIP() << "sólo como proceso hijo de ImpExp.*";
    TScopedRecordingPresenter oMsg;
    // The child has its own process, so it builds its own services on the root the parent gave and
    // connects them before opening a company.
    OSRV = new TSqliteContaServicios(QStringList{QStringLiteral("tabulon"), QStringLiteral("/D"), cRaiz});
    ASSERT_TRUE(OSRV->Conectar());
    // The parent made Matada.db for this child before starting it.
    std::unique_ptr<TMyDataSource> oDs = OSRV->NuevoDataSource(OSRV->cDataDir() + QStringLiteral("Matada.db"));
    ASSERT_TRUE(oDs);
    TImpExp oImp(*oDs, OSRV->oDSGeneral(), OSRV->DbPassword());
    // The step called "confirmado" is reached after the commit; the kill there ends the process
    // with the changes written.
    oImp.bPaso = [](const QString& cPaso) {
        if (cPaso == QLatin1String("confirmado"))
            ::raise(SIGKILL);
    };
    // The return value is not checked: reaching the next line already means the kill never came.
    oImp.Import(oImp.Tablas(), TImpExp::FormatoXML, TImpExp::OpActualizar, QString::fromLocal8Bit(qgetenv("TABULON_IMP_FICHERO")));
    FAIL() << "la importación no llegó a confirmar: " << oImp.cLog.toStdString();
}

// Killed right after its commit, the import run again leaves every table
// as one clean import does.
TEST(ImpExp, MuertaTrasConfirmarYRepetidaDejaCadaTablaComoUnaSola)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& db = oCo.db();
    LibrosImpExp::Llena(db, 40);
    auto oOrigen = motor(db);
    const QStringList aTablas = oOrigen->Tablas();
    QTemporaryDir d;
    const QString cFichero = d.filePath(QStringLiteral("todo.xml"));
    ASSERT_TRUE(oOrigen->Export(aTablas, TImpExp::FormatoXML, true, cFichero));
    ASSERT_TRUE(oOrigen->lExito) << oOrigen->cLog.toStdString();
    // Two companies from the same template: one is imported after a killed import, the other only
    // once, and they must end equal.
    ASSERT_TRUE(oCo.makeCompany(QStringLiteral("Matada.db"), 2024, QStringLiteral("Destino")));
    ASSERT_TRUE(oCo.makeCompany(QStringLiteral("Limpia.db"), 2024, QStringLiteral("Destino")));

    QProcess oHijo;
    QProcessEnvironment oEnv = QProcessEnvironment::systemEnvironment();
    // The child reads the company root and the file from the environment; the offscreen platform
    // lets it run without a display.
    oEnv.insert(QStringLiteral("TABULON_IMP_RAIZ"), oCo.root());
    oEnv.insert(QStringLiteral("TABULON_IMP_FICHERO"), cFichero);
    oEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    oHijo.setProcessEnvironment(oEnv);
    // The same test binary runs as the child, filtered to the child test alone.
    oHijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ImpExpHijo.ImportaYMuereTrasConfirmar")});
    ASSERT_TRUE(oHijo.waitForFinished(120000));
    // A crash exit shows the process died from the signal; a normal exit would mean the child
    // reached FAIL, and its output is printed to show why.
    ASSERT_EQ(oHijo.exitStatus(), QProcess::CrashExit) << oHijo.readAllStandardOutput().toStdString();

    auto importa = [&](const QString& cEmpresa) {
        std::unique_ptr<TMyDataSource> oDs = OSRV->NuevoDataSource(oCo.dataDir() + cEmpresa);
        TImpExp oImp(*oDs, OSRV->oDSGeneral(), OSRV->DbPassword());
        EXPECT_TRUE(oImp.Import(aTablas, TImpExp::FormatoXML, TImpExp::OpActualizar, cFichero));
        EXPECT_TRUE(oImp.lExito) << oImp.cLog.toStdString();
    };
    // The company with the killed import gets the same import again; the other company gets it for
    // the first time.
    importa(QStringLiteral("Matada.db"));
    importa(QStringLiteral("Limpia.db"));
    std::unique_ptr<TMyDataSource> oMatada = OSRV->NuevoDataSource(oCo.dataDir() + QStringLiteral("Matada.db"));
    std::unique_ptr<TMyDataSource> oLimpia = OSRV->NuevoDataSource(oCo.dataDir() + QStringLiteral("Limpia.db"));
    // Every table and Saldos must match row for row, so the committed first run plus the rerun
    // equal one clean import.
    for (const QString& t : aTablas + QStringList{QStringLiteral("Saldos")})
        EXPECT_EQ(LibrosImpExp::Filas(*oMatada, t), LibrosImpExp::Filas(*oLimpia, t)) << t.toStdString();
    // The counters are compared as one text with both values.
    EXPECT_EQ(oMatada->scalar(QStringLiteral("SELECT AsientoID || '/' || AsientoIDNeg FROM Config")).toString(),
              oLimpia->scalar(QStringLiteral("SELECT AsientoID || '/' || AsientoIDNeg FROM Config")).toString());
}
