// The rules' exchange file, copies to another company, priorities.

#include "BancosFixture.h"

#include "banks/core/BancosAutoDatos.h"
#include "banks/core/TBancosImportador.h"
#include "scripting/TScript.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace bancos;

namespace {

class Intercambio : public BancosFixture {
protected:
    // Every column of every rule, ordered by alias, so that comparing the table before and after
    // an export and import does not depend on insertion order or on priority.
    QList<QVariantList> reglas() { return oCo.db().queryArray("SELECT * FROM BancosAuto ORDER BY Alias"); }
    QTemporaryDir oDir;
};

// A script with CR LF line ends, a tab, backslashes, both kinds of quote, guillemets and the euro
// sign, so the export has to escape backslashes and line ends and write the characters outside
// ISO-8859-1 as character references.
const QString kScript = QStringLiteral("FUNCTION ScriptBancos( oRegistro, lAsistido )\r\n"
                                       "\tLOCAL c := \"C:\\\\Procesos\\\\\" + 'x'  // «comillas» y €\r\n"
                                       "RETURN NIL\r\n");

}  // namespace

TEST_F(Intercambio, RoundTripGivesIdenticalRules)
{
    // The higher of the two priorities (7). Its name holds the euro sign and its comment holds <,
    // & and double quotes, all of which must survive the XML round trip.
    regla({{"Alias", "SCRIPT"}, {"Nombre", "Cuota de la asociación €"}, {"Tipo", 2}, {"Prioridad", 7}, {"CptoComun", "02"},
           {"Comentario1Op", "4"}, {"Comentario1", "a < b & \"c\""}, {"Script", kScript}});
    // The second description holds SQL text. After the import it must come back as the same
    // string, and the Apuntes row count must not change.
    regla({{"Alias", "DIRECTO"}, {"Nombre", "Comisión"}, {"Tipo", 1}, {"Prioridad", 3}, {"CptoComun", "17"},
           {"ContraDebe", "6260000000"}, {"DescripDebe", "Comisión <DOCUMENTO>"}, {"DescripHaber", "x'); DELETE FROM Apuntes; --"}});
    // Snapshot of the table taken before export. The table is compared with it after each import.
    const auto aAntes = reglas();
    const QString cFile = oDir.filePath("AutomatismosBancarios.xml");
    QString cError;
    ASSERT_TRUE(ExportaXml(cFile, cError)) << cError.toStdString();
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray d = f.readAll();
    // The header is checked as raw bytes: the declaration, a first comment, then the start of the
    // date comment, whose value is not compared.
    EXPECT_TRUE(d.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<!--Tabulon-->\n<!--Fecha: "));
    EXPECT_TRUE(d.contains("<!--Modelo: AutomatismosBancarios-->"));
    EXPECT_TRUE(d.contains("&#8364;"));                        // the euro sign, outside the code page
    EXPECT_TRUE(d.contains("Comisi\xF3n"));                    // accents as ISO-8859-1 bytes
    // The script's two literal backslashes are stored as four in the source text, and the export
    // doubles each of them again.
    EXPECT_TRUE(d.contains("C:\\\\\\\\Procesos"));             // each backslash doubled
    EXPECT_TRUE(d.contains("\\r\\n"));
    EXPECT_TRUE(d.contains("<Prioridad>7</Prioridad>"));
    // Rules are exported by descending priority, so SCRIPT (7) is written before DIRECTO (3).
    EXPECT_LT(d.indexOf("<Alias>SCRIPT</Alias>"), d.indexOf("<Alias>DIRECTO</Alias>"));   // highest priority first

    // The table is emptied so that the import has to recreate both rules, rather than find them
    // already there.
    oCo.db().run("DELETE FROM BancosAuto");
    QList<TRegistroXml> a;
    ASSERT_TRUE(LeeXml(cFile, a, cError)) << cError.toStdString();
    ASSERT_EQ(a.size(), 2);
    // LineaRegistro gives the alias followed by the name in brackets. This is the text offered
    // when records are listed for choosing.
    EXPECT_EQ(LineaRegistro(a[0]), "SCRIPT (Cuota de la asociación €)");
    // Counted before importing, so that any change caused by importing the stored descriptions
    // would show in the count after it.
    const qint64 nApuntes = cuenta("SELECT count(*) FROM Apuntes");
    ASSERT_TRUE(ImportaXml(a, cError)) << cError.toStdString();
    EXPECT_EQ(reglas(), aAntes);
    // After the ISO-8859-1 round trip the script must come back as a text value, not as a blob.
    EXPECT_EQ(cuenta("SELECT typeof(Script) = 'text' FROM BancosAuto WHERE Alias = 'SCRIPT'"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), nApuntes);
    // Importing again replaces the same rules.
    ASSERT_TRUE(ImportaXml(a, cError));
    EXPECT_EQ(reglas(), aAntes);
}

// Each case is a file that is refused either when read or when imported. After every case the
// table must still equal the snapshot.
TEST_F(Intercambio, RefusedFilesChangeNothing)
{
    regla({{"Alias", "QUEDA"}, {"Nombre", "Queda"}, {"Prioridad", 1}, {"CptoComun", "02"}});
    const auto aAntes = reglas();
    struct Caso {
        QByteArray cXml;
        QString cMensaje;
    };
    // Every case shares the same ISO-8859-1 declaration, so only the body decides the refusal.
    const QByteArray cCab = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n";
    // Several cases put a valid record first and the bad one second, so the import is shown to add
    // nothing at all. The 5000-character alias is quoted cut to ten characters plus an ellipsis,
    // with its full length given.
    const QList<Caso> aCasos = {
        {cCab + "<Otra><Registro><Alias>A</Alias></Registro></Otra>",
         "Archivo XML inválido. No se encontró la etiqueta <AutomatismosBancarios>."},
        {cCab + "<AutomatismosBancarios></AutomatismosBancarios>", "Archivo XML inválido. No se encontró la etiqueta <Registro>."},
        {cCab + "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n<AutomatismosBancarios><Registro><Alias>&e;</Alias>"
                "</Registro></AutomatismosBancarios>",
         "DOCTYPE"},
        {cCab + "<AutomatismosBancarios><Registro><Alias>NUEVA</Alias><Nombre>n</Nombre></Registro>"
                "<Registro><Alias>OTRA</Alias><Color>3</Color></Registro></AutomatismosBancarios>",
         "El campo <Color> del registro 2 no es de los automatismos bancarios"},
        {cCab + "<AutomatismosBancarios><Registro><Alias>NUEVA</Alias><Prioridad>4</Prioridad></Registro>"
                "<Registro><Alias>OTRA</Alias><Prioridad>alta</Prioridad></Registro></AutomatismosBancarios>",
         "no es un número"},
        // The alias is a key of up to 10 characters, never empty.
        {cCab + "<AutomatismosBancarios><Registro><Alias>NUEVA</Alias></Registro>"
                "<Registro><Alias></Alias><Nombre>Sin alias</Nombre></Registro></AutomatismosBancarios>",
         "El registro 2 tiene el alias en blanco. No se ha importado ningún registro."},
        {cCab + "<AutomatismosBancarios><Registro><Nombre>Sin alias</Nombre></Registro></AutomatismosBancarios>",
         "El registro 1 tiene el alias en blanco. No se ha importado ningún registro."},
        {cCab + "<AutomatismosBancarios><Registro><Alias>" + QByteArray(5000, 'A') + "</Alias></Registro></AutomatismosBancarios>",
         "El alias «AAAAAAAAAA…» del registro 1 tiene 5000 caracteres (el máximo es 10). No se ha importado ningún registro."},
    };
    for (const Caso& k : aCasos) {
        QList<TRegistroXml> a;
        QString cError;
        // The wrong root, the missing <Registro> and the DOCTYPE cases fail in LeeXml. The other
        // cases only fail in ImportaXml. On either path cError must hold the expected fragment,
        // and ImportaXml is not called when reading fails.
        if (LeeXml(k.cXml, a, cError))
            EXPECT_FALSE(ImportaXml(a, cError)) << k.cMensaje.toStdString();
        // Matched as a fragment, so only the quoted part of each message is fixed.
        EXPECT_TRUE(cError.contains(k.cMensaje)) << cError.toStdString();
        EXPECT_EQ(reglas(), aAntes) << k.cMensaje.toStdString();
    }
}

// A rule whose script never ends is accepted by the import and only stored. The loop shows when
// the importer runs the rule, and there the operation limit stops it.
TEST_F(Intercambio, ImportedLoopingScriptIsOnlyStoredAndLaterStopsAtTheLimit)
{
    // Line ends inside <Script> are written as the two-character escape, which the reader turns
    // back into CR LF.
    const QByteArray x = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<AutomatismosBancarios><Registro>"
                         "<Alias>BUCLE</Alias><Nombre>Bucle</Nombre><Tipo>2</Tipo><Prioridad>5</Prioridad>"
                         "<CptoComun>02</CptoComun>"
                         "<Script>FUNCTION ScriptBancos( oRegistro, lAsistido )\\r\\n   DO WHILE .T.\\r\\n"
                         "      oConta:NuevoAsiento()\\r\\n   ENDDO\\r\\nRETURN NIL\\r\\n</Script>"
                         "</Registro></AutomatismosBancarios>";
    QList<TRegistroXml> a;
    QString cError;
    ASSERT_TRUE(LeeXml(x, a, cError)) << cError.toStdString();
    ASSERT_TRUE(ImportaXml(a, cError)) << cError.toStdString();
    // The stored script holds real CR LF pairs, so the escapes were decoded at import and the
    // script was stored without being run.
    EXPECT_TRUE(oCo.db().scalar("SELECT Script FROM BancosAuto WHERE Alias = 'BUCLE'").toString().contains("DO WHILE .T.\r\n"));

    // The limit is a shared static setting. It is saved here and lowered to 100000 so that the
    // endless loop ends quickly.
    const qint64 nGuarda = TScript::Limits().nMaxOperations;
    TScript::Limits().nMaxOperations = 100000;
    TBancosImportador oImp;
    TMovBanco m;
    // Common concept 02 and an incoming movement, so that BUCLE, whose CptoComun is 02, is the
    // rule BuscaAuto tries.
    m.cCptoComun = "02";
    m.cEntSal = "E";
    m.nImporte = 100;
    // One movement loaded for journal "1" and bank ledger account 5720000001.
    oImp.Carga({m.Fila()}, "1", "5720000001");
    oImp.BuscaAuto();
    // Restored before any expectation, so a failing check cannot leave the lowered limit in place
    // for the tests that follow.
    TScript::Limits().nMaxOperations = nGuarda;
    // A script stopped by the limit leaves its movement needing correction, with the limit's
    // message as its error.
    EXPECT_EQ(oImp.Estado(0), REQUIERE_CORRECCION);
    EXPECT_TRUE(oImp.MsgError(0).contains("Límite de operaciones")) << oImp.MsgError(0).toStdString();
}

TEST_F(Intercambio, PrioritiesRenumberAndSwapInOneGo)
{
    regla({{"Alias", "A"}, {"Prioridad", 5}});
    regla({{"Alias", "B"}, {"Prioridad", 5}});
    regla({{"Alias", "C"}, {"Prioridad", 7}});
    regla({{"Alias", "D"}, {"Prioridad", 99}});
    // Renumbering with step 10 keeps the order by priority. A and B (both 5) take 10 and 20, in an
    // order the test does not fix; C (7) takes 30 and D (99) takes 40.
    ASSERT_TRUE(OSRV->BancosAutoPrioridad(10));
    const auto a = oCo.db().queryArray("SELECT Alias, Prioridad FROM BancosAuto ORDER BY Prioridad");
    ASSERT_EQ(a.size(), 4);
    EXPECT_EQ(a[0][1].toInt(), 10);
    EXPECT_EQ(a[1][1].toInt(), 20);
    EXPECT_EQ(a[2], (QVariantList{"C", 30}));
    EXPECT_EQ(a[3], (QVariantList{"D", 40}));
    // The two priorities are exchanged in one call: C goes from 30 to 40 and D from 40 to 30.
    ASSERT_TRUE(IntercambiaPrioridad("C", "D"));
    EXPECT_EQ(cuenta("SELECT Prioridad FROM BancosAuto WHERE Alias = 'C'"), 40);
    EXPECT_EQ(cuenta("SELECT Prioridad FROM BancosAuto WHERE Alias = 'D'"), 30);
    // A duplicate takes the first ten characters of its name.
    QString cError;
    // The 13-character alias 'COPIADELACE  ' is cut to its first ten characters, 'COPIADELAC'. The
    // copy keeps C's priority, which is now 40.
    ASSERT_TRUE(DuplicaRegla("C", "COPIADELACE  ", cError)) << cError.toStdString();
    EXPECT_EQ(cuenta("SELECT Prioridad FROM BancosAuto WHERE Alias = 'COPIADELAC'"), 40);
    EXPECT_FALSE(DuplicaRegla("C", "D", cError));
    // Copying to an alias that already exists fails with this fixed message.
    EXPECT_EQ(cError, "Alias existente, seleccione otro");
}

TEST_F(Intercambio, CopyToAnotherCompanyIsAllOrNothing)
{
    // Two more company files are made, but only Otra.db is offered as a destination. Defecto.db is
    // left out of EmpresasDestino.
    ASSERT_TRUE(oCo.makeCompany("Otra.db", 2024, "Otra empresa"));
    ASSERT_TRUE(oCo.makeCompany("Defecto.db", 2024, "Plantilla"));
    regla({{"Alias", "A"}, {"Nombre", "Primera"}, {"Prioridad", 1}});
    regla({{"Alias", "B"}, {"Nombre", "Segunda"}, {"Prioridad", 2}});
    EXPECT_EQ(EmpresasDestino(), QStringList{"Otra.db"});
    QString cError;
    const QString cOtra = oCo.dataDir() + "Otra.db";
    // The first copy of A into the other company succeeds.
    ASSERT_TRUE(CopiaReglas(cOtra, {"A"}, cError)) << cError.toStdString();
    // B then A again: A exists there, so neither is added.
    EXPECT_FALSE(CopiaReglas(cOtra, {"B", "A"}, cError));
    // The refused copy must explain itself in cError.
    EXPECT_FALSE(cError.isEmpty());
    auto oOtra = OSRV->NuevoDataSource(cOtra);
    ASSERT_TRUE(oOtra);
    // The other company still holds only A, with its original name. B was not added, even though
    // it came before A in the list.
    EXPECT_EQ(oOtra->queryArray("SELECT Alias, Nombre FROM BancosAuto"), (QList<QVariantList>{{"A", "Primera"}}));
    EXPECT_FALSE(CopiaReglas(oCo.dataDir() + "NoEsta.db", {"A"}, cError));
    // A company file that does not exist is refused, and its full path is given in the message.
    EXPECT_EQ(cError, "No se encontró el fichero de empresa: " + oCo.dataDir() + "NoEsta.db");
}

TEST_F(Intercambio, TheExchangeFileIsItsOwnersOnlyAlsoWrittenOverAnOlderOne)
{
    regla({{"Alias", "DIRECTO"}, {"Nombre", "Comisión"}, {"Tipo", 1}, {"Prioridad", 3}, {"CptoComun", "17"},
           {"ContraDebe", "6260000000"}, {"DescripDebe", "Comisión"}, {"DescripHaber", "Comisión"}});
    const QString cFile = oDir.filePath("AutomatismosBancarios.xml");
    {
        // An older file with other contents already sits at the name before the export.
        QFile f(cFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("versión anterior");
    }
    // The old file is made readable by group and others, so the export has to tighten the
    // permissions rather than just keep them.
    ASSERT_TRUE(QFile::setPermissions(cFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther));
    QString cError;
    // Exporting over the existing file leaves it readable and writable by its owner alone,
    // whatever the old file allowed.
    ASSERT_TRUE(ExportaXml(cFile, cError)) << cError.toStdString();
    const QFileDevice::Permissions p = QFile::permissions(cFile);
    EXPECT_TRUE(p.testFlag(QFileDevice::ReadOwner) && p.testFlag(QFileDevice::WriteOwner));
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                      | QFileDevice::WriteOther | QFileDevice::ExeOther));
    // A link planted at the name is refused, and its target left alone.
    const QString cOtro = oDir.filePath("otro.txt");
    // The link points at a file that does not exist. After the refused export it still does not
    // exist, so nothing was written through the link.
    ASSERT_TRUE(QFile::link(cOtro, oDir.filePath("enlace.xml")));
    EXPECT_FALSE(ExportaXml(oDir.filePath("enlace.xml"), cError));
    // The creation error and the reason are joined by CR LF, and both name the link's path.
    EXPECT_EQ(cError, "Error en creación de archivo " + oDir.filePath("enlace.xml") + "\r\n" + oDir.filePath("enlace.xml")
                          + " es un enlace simbólico: no se escribe a través de él");
    EXPECT_FALSE(QFileInfo::exists(cOtro));
}
