// The model definition file: written and read back whole, real Latin-1
// bytes, refused when it declares a document type or entities, and its
// scripts left as data until the model is calculated.
#include <gtest/gtest.h>

#include "platform/ui/VlmMsg.h"
#include "platform/sql/MemDataset.h"
#include "scripting/TScript.h"
#include "services/TContaServicios.h"
#include "taxes/core/AeatModeloXml.h"
#include "tests/support/TTestCompany.h"
#include "tests/support/Tuberia.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Builds a field whose flags follow from its box: box 2 is editable and gets calc order 1, every
// other box 0. The print offset copies the order and the length is fixed at 17. The possible
// values hold a CR LF, a middle dot and a "//", so a round trip must keep line breaks, Latin-1
// text and comment-like text inside a value.
TAeatModelo::TCampo campo(int nPagina, int nOrden, const QString& cNombre, int nCasilla, int nTipo, const QString& cCalculo)
{
    TAeatModelo::TCampo c;
    c.nPagina = nPagina;
    c.nOrden = nOrden;
    c.cNombre = cNombre;
    c.nCasilla = nCasilla;
    c.nTipo = nTipo;
    c.lEditable = nCasilla == 2;
    c.nImpOffset = nOrden;
    c.nImpLong = 17;
    c.cValoresPosibles = QStringLiteral("1 Sí\r\n2 No · // nota");
    c.cCalculo = cCalculo;
    c.nCalcOrden = nCasilla == 2 ? 1 : 0;
    return c;
}

QString resumen(const TAeatModelo::TCampo& c)
{
    // Joins every compared member into one string, including lVisible, which campo leaves at its
    // default. One EXPECT_EQ then shows any mismatched member of a field at once.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12")
        .arg(c.nPagina).arg(c.nOrden).arg(c.cNombre).arg(c.nCasilla).arg(c.nTipo).arg(c.lEditable).arg(c.lVisible)
        .arg(c.nImpOffset).arg(c.nImpLong).arg(c.cValoresPosibles).arg(c.cCalculo).arg(c.nCalcOrden);
}

} // namespace

TEST(AeatModeloXml, IdaYVuelta)
{
    TModeloXml m;
    m.nModelo = 303;
    m.cNombre = QStringLiteral("IVA · Autoliquidación");
    m.cPreCalc = QStringLiteral("PUBLIC nTipo := 21 // 21 € por línea");
    // The four fields cover a page 0 header, a name with a euro sign, scripts that call Modelo
    // methods, and kTipoMaximo, so the highest type must survive the round trip.
    m.aCampos = {campo(0, 1, QStringLiteral("Cabecera"), 0, 1, QString()),
                 campo(1, 1, QStringLiteral("Base € exenta"), 1, 5, QStringLiteral("RETURN Modelo:RepBase( 21, 0 )")),
                 campo(1, 2, QStringLiteral("Cuota"), 2, 5, QStringLiteral("RETURN Modelo:Casilla( 1 ) * 0.21")),
                 campo(1, 3, QStringLiteral("Índice cuota"), 3, TAeatModelo::kTipoMaximo, QString())};
    // The write time is passed in, so the header is fixed: 1 July 2024 at 10:05:09 must appear as
    // "01-07-2024" and "10:05:09".
    const QByteArray a = ModeloAXml(m, QDateTime(QDate(2024, 7, 1), QTime(10, 5, 9)));
    EXPECT_TRUE(a.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<!--Tabulon-->\n"
                             "<!--Fecha: 01-07-2024 Hora: 10:05:09-->\n<!--Modelo: 303-->\n<Root>"))
        << a.left(200).constData();
    // Latin-1 is written as single raw bytes: the middle dot as B7 and "ó" as F3, not as UTF-8
    // pairs.
    EXPECT_TRUE(a.contains("<Nombre Tipo=\"C\">IVA \xB7 Autoliquidaci\xF3n</Nombre>"));
    // The euro sign has no Latin-1 byte, so it must go out as the character reference 8364.
    EXPECT_TRUE(a.contains("&#8364;"));
    // Logical values are written as .T., and box 2 is the editable field.
    EXPECT_TRUE(a.contains("<Editable Tipo=\"L\">.T.</Editable>"));

    // Reading takes the scripts and the fields; number, name and origin stay
    // as the form has them.
    TModeloXml l;
    // These preset values differ from m's, so after the read they show that number, name and
    // origin were left alone.
    l.nModelo = 999;
    l.cNombre = QStringLiteral("Nuevo");
    l.nOrigenDatos = 2;
    QString cError;
    ASSERT_TRUE(ModeloDeXml(a, l, &cError)) << cError.toStdString();
    EXPECT_EQ(l.nModelo, 999);
    EXPECT_EQ(l.cNombre, "Nuevo");
    EXPECT_EQ(l.nOrigenDatos, 2);
    EXPECT_EQ(l.cPreCalc, m.cPreCalc);
    ASSERT_EQ(l.aCampos.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(resumen(l.aCampos.at(i)), resumen(m.aCampos.at(i)));
}

TEST(AeatModeloXml, FicherosRechazados)
{
    // Each input fails a different way: an internal DTD whose entity would fill the script, an
    // external DTD naming a system file, a root other than Root, a Campo closed by </Campos>, and
    // an undeclared entity.
    const QList<QByteArray> aMalos = {
        "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY x \"RETURN 1\">]><Root><Estructura>"
        "<PreCalc Tipo=\"C\">&x;</PreCalc></Estructura></Root>",
        "<?xml version=\"1.0\"?><!DOCTYPE Root SYSTEM \"file:///etc/passwd\"><Root/>",
        "<?xml version=\"1.0\"?><Otra/>",
        "<Root><Campos><Campo><Pagina Tipo=\"N\">1</Pagina></Campos></Root>",
        "<Root><Estructura><PreCalc Tipo=\"C\">&desconocida;</PreCalc></Estructura></Root>",
    };
    for (const QByteArray& a : aMalos) {
        TModeloXml m;
        // The preset script and the empty field list must both survive each failure, so a refused
        // file changes nothing in the model.
        m.cPreCalc = QStringLiteral("sin cambios");
        QString cError;
        EXPECT_FALSE(ModeloDeXml(a, m, &cError)) << a.constData();
        EXPECT_TRUE(cError.startsWith("Fichero de modelo no válido")) << cError.toStdString();
        EXPECT_EQ(m.cPreCalc, "sin cambios");
        EXPECT_TRUE(m.aCampos.isEmpty());
    }
    // A number of a field that is none, or out of what its column holds,
    // is said with the field, the element and the value.
    const struct {
        QByteArray aCampo;
        const char* cMotivo;
    } aNumeros[] = {
        {"<Pagina Tipo=\"N\">abc</Pagina>", "el campo 2 trae en <Pagina> el valor «abc», que no es un número entero de 0 a 9"},
        {"<Pagina Tipo=\"N\">10</Pagina>", "el campo 2 trae en <Pagina> el valor «10», que no es un número entero de 0 a 9"},
        {"<Tipo Tipo=\"N\">1.5</Tipo>", "el campo 2 trae en <Tipo> el valor «1.5», que no es un número entero de 0 a 7"},
        {"<CalcOrden Tipo=\"C\">x</CalcOrden>", "el campo 2 trae en <CalcOrden> el valor «x», que no es un número entero de 0 a 3"},
    };
    for (const auto& c : aNumeros) {
        TModeloXml m;
        QString cError;
        // The first Campo is valid, so the bad one is reported as field 2. The ranges checked are
        // Pagina 0–9, Tipo 0–7 and CalcOrden 0–3. "x" fails as a number even though its Tipo
        // attribute says C.
        EXPECT_FALSE(ModeloDeXml("<Root><Campos><Campo><Pagina Tipo=\"N\">1</Pagina></Campo><Campo>" + c.aCampo
                                     + "</Campo></Campos></Root>",
                                 m, &cError));
        // The whole message is compared: the common prefix, then the reason.
        EXPECT_EQ(cError, QStringLiteral("Fichero de modelo no válido: ") + QString::fromUtf8(c.cMotivo));
        EXPECT_TRUE(m.aCampos.isEmpty());
    }
}

// An imported script that never ends is only text until the model is
// calculated, and then the run limit stops it.
TEST(AeatModeloXml, ScriptImportadoNoSeEjecuta)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    const QByteArray a = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Root><Campos><Campo>"
                         "<Pagina Tipo=\"N\">1</Pagina><Nombre Tipo=\"C\">Bucle</Nombre><Casilla Tipo=\"N\">1</Casilla>"
                         "<Tipo Tipo=\"N\">5</Tipo><ImpLong Tipo=\"N\">17</ImpLong>"
                         "<Calculo Tipo=\"C\">DO WHILE .T.\r\nENDDO</Calculo></Campo></Campos></Root>";
    TModeloXml m;
    // The import succeeds even though the script loops forever, because reading only stores its
    // text.
    ASSERT_TRUE(ModeloDeXml(a, m));
    ASSERT_EQ(m.aCampos.size(), 1);
    // The Modelos row for 990, version 1.00, is inserted before its fields are stored through the
    // services call.
    oCo.db().run("INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos) VALUES ('990', '1.00', 'Importado', 1)");
    // oHueco only carries the imported fields into DatasetCampos; o then loads the model back from
    // the database.
    TAeatModelo oHueco(990, 1);
    oHueco.aCampos = m.aCampos;
    const auto oDs = oHueco.DatasetCampos();
    ASSERT_TRUE(OSRV->UpdCamposModeloAeat(oDs.get(), 990, 1));

    const TScriptLimits oAntes = TScript::Limits();
    // Lowering the operation limit to 20000 makes the endless loop stop quickly; the old limits
    // are put back after Calculate.
    TScript::Limits().nMaxOperations = 20000;
    // The recording presenter keeps shown messages in aShown, so the run error can be checked
    // instead of displayed.
    TScopedRecordingPresenter oRec;
    TAeatModelo o(990, 1);
    ASSERT_FALSE(o.IsError());
    EXPECT_FALSE(o.Calculate());
    TScript::Limits() = oAntes;
    ASSERT_EQ(oRec->aShown.size(), 1);
    // The message names page 1 and ordinal 1, the page and order of the looping field.
    EXPECT_TRUE(oRec->aShown.at(0).cText.startsWith("Error de ejecución en página 1, ordinal 1 :"));
}

// A model file is bounded as the bank statements are: over the size
// setting it is refused before it is read, saying its size; a named pipe
// is refused without blocking.
TEST(AeatModeloXml, FicheroGrandeOTuberiaRechazados)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    QTemporaryDir oDir;
    // A million fields and one: far over the default limit.
    const QString cGrande = oDir.filePath("grande.xml");
    {
        QFile f(cGrande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each field element is 42 bytes, and a million and one of them are written, so the file
        // is over 42 million bytes and the message starts "ocupa 4".
        f.write("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Root><Campos>");
        const QByteArray cCampo = "<Campo><Pagina Tipo=\"N\">1</Pagina></Campo>";
        QByteArray cBloque;
        for (int i = 0; i < 1000; ++i)
            cBloque += cCampo;
        for (int i = 0; i < 1000; ++i)
            f.write(cBloque);
        f.write(cCampo + "</Campos></Root>");
    }
    const qint64 nTam = QFileInfo(cGrande).size();
    QElapsedTimer t;
    t.start();
    TModeloXml m;
    QString cError;
    EXPECT_FALSE(LeeModeloXml(cGrande, m, &cError));
    // Under two seconds shows that the size is checked before the file is parsed.
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_TRUE(m.aCampos.isEmpty());
    EXPECT_TRUE(cError.startsWith("El fichero " + cGrande + " ocupa 4")) << cError.toStdString();
    QString cBytes = QString::number(nTam);
    // Inserts a dot every three digits from the right. For 42000123: i=5 gives "42000.123", then
    // i=2 gives "42.000.123".
    for (qsizetype i = cBytes.size() - 3; i > 0; i -= 3)
        cBytes.insert(i, '.');
    EXPECT_TRUE(cError.contains("(" + cBytes + " bytes) y un fichero de modelo no puede pasar de 4 MB.")) << cError.toStdString();
    EXPECT_TRUE(cError.contains("ajuste LimiteMB de la sección [Modelos] de Tabulon.ini")) << cError.toStdString();
    // The setting raises the limit.
    QSettings(OSRV->cIniFile(), QSettings::IniFormat).setValue("Modelos/LimiteMB", 100);
    EXPECT_EQ(LimiteFicheroModelo(), qint64(100) << 20);
    QSettings(OSRV->cIniFile(), QSettings::IniFormat).remove("Modelos/LimiteMB");
    EXPECT_EQ(LimiteFicheroModelo(), kLimiteModeloDefecto);

    const QString cTuberia = oDir.filePath("303.xml");
    ASSERT_TRUE(CreaTuberia(cTuberia));
    // The read from the named pipe must return rather than wait for a writer, and it must still
    // fail.
    EXPECT_TRUE(VuelveAntes(cTuberia, [&] { EXPECT_FALSE(LeeModeloXml(cTuberia, m, &cError)); }));
    // The opening error and the pipe reason are joined with CR LF, and each part names the path.
    EXPECT_EQ(cError, "Error de apertura del fichero " + cTuberia + "\r\n" + cTuberia
                          + " no es un fichero normal sino una tubería con nombre: no se puede leer");
}
