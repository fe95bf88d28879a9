// The program's functions as processes call them: every public function of
// the common libraries bound by name or listed with its reason, the list
// functions, the row digest, the screen functions without a screen, the
// engine's SCR_VARLIST and SCR_GETPPP, and the folders processes may write.

#include "ScrTestUtil.h"

#include "platform/sql/Dataset.h"
#include "platform/ui/VlmMsg.h"
#include "scripting/ScrEnlaces.h"
#include "scripting/ScrFormularios.h"
#include "scripting/ScriptHost.h"
#include "services/TContaServicios.h"
#include "shell/CommonFunctions.h"
#include "tests/support/TTestCompany.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace vscript;

namespace {

// The upper-case functions a header declares at its top level (the common
// libraries name their public functions in upper case).
QSet<QString> funcionesDe(const QString& cRel)
{
    QFile f(QStringLiteral(TABULON_SOURCE_DIR "/") + cRel);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << s(cRel);
    QSet<QString> out;
    static const QRegularExpression r(QStringLiteral("^[A-Za-z][\\w:<>&\\*, ]*?\\b([A-Z][A-Z0-9_]{2,})\\("));
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const auto m = r.match(l);
        if (m.hasMatch())
            out << m.captured(1);
    }
    return out;
}

const QStringList kCabeceras{QStringLiteral("shell/CommonFunctions.h"), QStringLiteral("shell/ScreenFunctions.h"),
                             QStringLiteral("components/VlmDates.h"), QStringLiteral("shell/TFrmMsgInput.h"),
                             QStringLiteral("journal/editor/TFldAsiento.h")};

}  // namespace

TEST(ScriptComunes, EveryPublicFunctionOfTheCommonLibrariesIsBoundOrListedWithItsReason)
{
    QSet<QString> aCabecera;
    for (const QString& c : kCabeceras)
        aCabecera += funcionesDe(c);
    // The headers are read: the names the common library is known by are there.
    for (const char* c : {"CHKNIF", "ARRAYCOL", "MEMOWRIT", "BOLDCOLOR", "SUMDIAS", "MSGINPUT", "EDITASIENTO"})
        ASSERT_TRUE(aCabecera.contains(QString::fromLatin1(c))) << c;

    TScrFixture f;
    QSet<QString> aTabla, aFuera;
    for (const TFuncionScript& o : ScrTablaFunciones()) {
        EXPECT_FALSE(aTabla.contains(o.cNombre)) << "dos filas para " << s(o.cNombre);
        EXPECT_EQ(o.cNombre, o.cNombre.toUpper());
        EXPECT_TRUE(o.fn) << s(o.cNombre);
        // Bound: a process reaches it by its name.
        EXPECT_TRUE(Runtime::instance().hasFunction(o.cNombre)) << s(o.cNombre);
        aTabla << o.cNombre;
    }
    for (const TFuncionExcluida& o : ScrFuncionesExcluidas()) {
        EXPECT_FALSE(o.cMotivo.trimmed().isEmpty()) << s(o.cNombre);
        EXPECT_FALSE(aTabla.contains(o.cNombre)) << s(o.cNombre);
        EXPECT_TRUE(aCabecera.contains(o.cNombre)) << s(o.cNombre) << " ya no está en las cabeceras";
        aFuera << o.cNombre;
    }
    for (const QString& c : aCabecera)
        EXPECT_TRUE(aTabla.contains(c) || aFuera.contains(c))
            << s(c) << " es pública en las funciones comunes y los procesos no la ven ni está en la lista de excluidas";
}

TEST(ScriptComunes, ListFunctionsAndTheRowDigestFromAProcess)
{
    TScrFixture f;
    struct TCaso {
        const char* cExpr;
        const char* cEsperado;  // the value as the runtime shows it
    };
    const TCaso aCasos[] = {
        {"ARRAYCOL( { { 1, 'a' }, { 2, 'b' }, { 3 } }, 2 )", "{ a, b, NIL }"},
        {"AVALUE( { 'a', 'b' }, 3, 'z' )", "z"},
        {"AVALUE( { 'a', 'b' }, 'b' )", "b"},
        {"AVALUE( { 'a', 'b' }, 0 )", ""},
        {"AVALUE( { 'a', 'b' }, 'c', 'no' )", "no"},
        {"AADDAUTO( AADDAUTO( { 1, 'x' }, 'x' ), 2 )", "{ 1, x, 2 }"},
        {"ARRAY2HASH( { 10, 20 }, { 'uno', 'dos' } )[ 'dos' ]", "20"},
        {"Len( ARRAY2HASH( { 10 }, { 'uno', 'dos' } ) )", "2"},
    };
    for (const TCaso& c : aCasos) {
        const Value v = f.run({"FUNCTION Main()", QStringLiteral("RETURN %1").arg(QLatin1String(c.cExpr))}, QStringLiteral("Main"));
        EXPECT_EQ(s(f.oScript.cError), "") << c.cExpr;
        QString cTexto;
        if (v.isArray()) {
            QStringList a;
            for (const Value& x : v.array()->items)
                a << (x.isNil() ? QStringLiteral("NIL") : Runtime::instance().displayText(x).trimmed());
            cTexto = QStringLiteral("{ ") + a.join(QStringLiteral(", ")) + QStringLiteral(" }");
        } else {
            cTexto = Runtime::instance().displayText(v).trimmed();
        }
        EXPECT_EQ(s(cTexto), c.cEsperado) << c.cExpr;
    }

    // The digest of the dataset's current row, as the program computes it.
    auto oDs = std::make_shared<vsql::Dataset>(QStringList{"ID", "IMPORTE", "NOTA"}, QStringList{"t", "t", "t"},
                                               QList<QVariantList>{{1, 100.5, QVariant()}, {2, 7.25, QStringLiteral("x")}});
    const Value v = f.run({"FUNCTION Main( oDs )", "  LOCAL n1 := DataSetIntegrityCheck( oDs, { 'ID', 'IMPORTE', 'NOTA' } )",
                           "  oDs:Skip()", "RETURN { n1, DataSetIntegrityCheck( oDs, { 'ID', 'IMPORTE', 'NOTA' } ) }"},
                          QStringLiteral("Main"), {scrhost::datasetOf(oDs)});
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    EXPECT_EQ(quint32(v.array()->items[0].toInt()), DATASETINTEGRITYCHECK(*oDs, 0, {"ID", "IMPORTE", "NOTA"}));
    EXPECT_EQ(quint32(v.array()->items[1].toInt()), DATASETINTEGRITYCHECK(*oDs, 1, {"ID", "IMPORTE", "NOTA"}));
    EXPECT_NE(v.array()->items[0].toInt(), v.array()->items[1].toInt());
}

TEST(ScriptComunes, ScreenFunctionsAnswerFalseWithoutAScreen)
{
    TScrFixture f;
    TScopedRecordingPresenter oRec;
    // Nothing installed: a program without windows.
    QHash<QString, NativeFunction> aGuardadas;
    std::swap(aGuardadas, ScrFuncionesPantalla());
    auto bFormulario = std::exchange(ScrMuestraFormulario(), nullptr);
    for (const char* c : {"MsgInput( 'Importe', 'Datos', @nValor )", "EditAsiento( 1 )"}) {
        const Value v = f.run({"FUNCTION Main()", "  LOCAL nValor := 5", QStringLiteral("RETURN { %1, nValor }").arg(QLatin1String(c))},
                              QStringLiteral("Main"));
        EXPECT_EQ(s(f.oScript.cError), "") << c;
        ASSERT_TRUE(v.isArray()) << c;
        EXPECT_TRUE(v.array()->items[0].isLogical() && !v.array()->items[0].toBool()) << c;
        EXPECT_EQ(v.array()->items[1].toInt(), 5) << c;
    }
    // A form asked for answers as cancelled.
    const Value v = f.run({"FUNCTION Main()", "  LOCAL oFrm := TFrmProceso():New( 'Parámetros' )",
                           "  oFrm:AddGet( 'nImporte', 'Importe:', 12.5 )", "RETURN { oFrm:Run(), oFrm:Valor( 'nImporte' ) }"},
                          QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    EXPECT_FALSE(v.array()->items[0].toBool());
    EXPECT_EQ(v.array()->items[1].toNumber(), 12.5);
    EXPECT_TRUE(oRec->aShown.isEmpty());
    std::swap(aGuardadas, ScrFuncionesPantalla());
    ScrMuestraFormulario() = bFormulario;
}

// The colour and tag functions work on the controls of a process's own
// form, with or without a screen; given anything else they stop the process
// with an error that names what they need, never a silent .F.
TEST(ScriptComunes, ColourAndTagFunctionsWorkOnTheFormsControls)
{
    TScrFixture f;
    const QStringList aForm{
        "FUNCTION Main()",
        "  LOCAL oFrm := TFrmProceso():New( 'Etiquetas' ), oLista, oArbol, h := {=>}",
        "  oFrm:AddSay( 'Saldo', 'lblSaldo' )",
        "  oFrm:AddGet( 'nImporte', 'Importe:', -12.5 )",
        "  oFrm:AddCheckList( 'aEtiq', 'Etiquetas:', { 'Viajes', 'Obras', 'Ventas', 'Otros' }, { 'Otros' } )",
        "  oFrm:AddArbol( 'aArbol', 'Grupos:', { { 'Gastos', { '600', '621' } }, 'Ingresos' } )",
        "  oLista := oFrm:Control( 'aEtiq' )",
        "  oArbol := oFrm:Control( 'aArbol' )",
        "  SetEtiquetas( oLista, { 'Ventas', 'Viajes', 'Nada' } )",
        "  SetEtiquetas( oLista, {} )",                 // nothing changes
        "  SetEtiqInTree( oArbol, { '621', 'Ingresos' } )",
        "  BoldColor( oFrm:Control( 'lblSaldo' ) )",
        "  NegativeColor( oFrm:Control( 'nImporte' ) )",
        "  BoldColor( NIL, h )",
        "RETURN { GetEtiquetas( oLista ), oFrm:Valor( 'aEtiq' ), GetEtiqInTree( oArbol ), h[ 'nClrText' ], oFrm:Control( 'nada' ) }"};
    const Value v = f.run(aForm, QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    EXPECT_EQ(s(f.oScript.cError), "");
    EXPECT_EQ(scrhost::stringsOf(v.array()->items[0]), (QStringList{"Viajes", "Ventas"}));  // in the list's order
    EXPECT_EQ(scrhost::stringsOf(v.array()->items[1]), (QStringList{"Viajes", "Ventas"}));
    EXPECT_EQ(scrhost::stringsOf(v.array()->items[2]), (QStringList{"621", "Ingresos"}));
    EXPECT_EQ(v.array()->items[3].toInt(), 255 << 16);  // blue on a light background, as 0x00BBGGRR
    EXPECT_TRUE(v.array()->items[4].isNil());

    // Anything that is not such a control: the error, and the process stops there.
    struct TCaso {
        const char* cLlamada;
        const char* cError;
    };
    const TCaso aCasos[] = {
        {"BoldColor( NIL )", "BOLDCOLOR necesita un control de un formulario del proceso"},
        {"BoldColor( 'texto', {=>} )", "BOLDCOLOR necesita un control de un formulario del proceso"},
        {"PositiveColor( oFrm )", "POSITIVECOLOR necesita un control de un formulario del proceso"},
        {"NegativeColor( 5 )", "NEGATIVECOLOR necesita un control de un formulario del proceso"},
        {"NeutralColor( NIL )", "NEUTRALCOLOR necesita un control de un formulario del proceso"},
        {"ChangeBrowseFilter( oFrm:Control( 'cNombre' ) )", "CHANGEBROWSEFILTER necesita una rejilla"},
        {"SetEtiquetas( NIL, { 'a' } )", "SETETIQUETAS necesita una lista de casillas (AddCheckList)"},
        {"SetEtiquetas( oFrm:Control( 'cNombre' ), { 'a' } )", "SETETIQUETAS necesita una lista de casillas (AddCheckList)"},
        {"GetEtiquetas( oFrm )", "GETETIQUETAS necesita una lista de casillas (AddCheckList)"},
        {"SetEtiqInTree( NIL, { 'a' } )", "SETETIQINTREE necesita un árbol de casillas (AddArbol)"},
        {"GetEtiqInTree( oFrm:Control( 'cNombre' ) )", "GETETIQINTREE necesita un árbol de casillas (AddArbol)"},
    };
    for (const TCaso& c : aCasos) {
        const Value r = f.run({"FUNCTION Main()", "  LOCAL oFrm := TFrmProceso():New( 'x' )", "  oFrm:AddGet( 'cNombre', 'Nombre:', 'abc' )",
                               QStringLiteral("  %1").arg(QLatin1String(c.cLlamada)), "RETURN 'siguió'"},
                              QStringLiteral("Main"));
        EXPECT_TRUE(f.oScript.cError.contains(QString::fromUtf8(c.cError))) << c.cLlamada << ": " << s(f.oScript.cError);
        EXPECT_TRUE(r.isNil()) << c.cLlamada;
    }
}

TEST(ScriptComunes, VariableListsAndThePreprocessorContext)
{
    TScrFixture f;
    f.oScript.AddRule(QStringLiteral("#xtranslate DOBLE( <x> ) => ( <x> * 2 )"));
    const Value v = f.run({"FUNCTION Main()", "  LOCAL a := Scr_VarList( 'LOCAL nUno := 1 + 1, cDos, aTres[3]' )",
                           "  LOCAL h := Scr_GetPPP()", "RETURN { a, h[ 'RULES' ], h[ 'INCLUDE' ], DOBLE( 4 ) }"},
                          QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    const auto& a = v.array()->items[0].array()->items;
    ASSERT_EQ(a.size(), 3u);
    // {name, value, initial value, created, initialiser text}
    EXPECT_EQ(s(a[0].array()->items[0].toString()), "NUNO");
    EXPECT_EQ(a[0].array()->items[2].toInt(), 2);
    EXPECT_EQ(s(a[0].array()->items[4].toString()), "1 + 1");
    EXPECT_TRUE(a[1].array()->items[2].isNil());
    EXPECT_EQ(s(a[2].array()->items[0].toString()), "ATRES");
    EXPECT_EQ(a[2].array()->items[2].array()->items.size(), 3u);
    EXPECT_EQ(s(a[2].array()->items[4].toString()), "Array(3)");
    EXPECT_EQ(s(v.array()->items[1].array()->items[0].toString()), "#xtranslate DOBLE( <x> ) => ( <x> * 2 )");
    EXPECT_EQ(s(QDir(v.array()->items[2].array()->items[0].toString()).absolutePath()), s(QDir(f.oDir.path()).absolutePath()));
    EXPECT_EQ(v.array()->items[3].toInt(), 8);
}

// A process writes only in the process folder and in its output folder:
// never a file of the books, a settings file, a hidden file, nor anywhere
// else, whatever path leads there.
TEST(ScriptComunes, ProcessesWriteOnlyInTheirOwnFolders)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << s(oCo.error());
    TScrFixture f;
    QDir().mkpath(OSRV->cScriptDir());
    QDir().mkpath(ScrCarpetaSalida());
    const QString cEmpresa = OSRV->Fichero();
    const QString cGeneral = OSRV->cDataDir() + QStringLiteral("General.db");
    ASSERT_TRUE(QFileInfo::exists(cEmpresa));
    ASSERT_TRUE(QFileInfo::exists(cGeneral));
    // A link inside the process folder that leads to the company file.
    const QString cEnlace = OSRV->cScriptDir() + QStringLiteral("Empresa.txt");
    ASSERT_TRUE(QFile::link(cEmpresa, cEnlace));
    const QString cOcultoCasa = QDir::homePath() + QStringLiteral("/.tabulon-prueba-") + QString::number(QCoreApplication::applicationPid());
    const QStringList aProhibidos{
        cEmpresa,                                                      // the company file
        cGeneral,                                                      // the master file
        OSRV->cScriptDir() + QStringLiteral("../Data/General.db"),     // the same by the process folder
        cEnlace,                                                       // the same by a link
        OSRV->cIniFile(),                                              // the program's settings
        OSRV->cScriptDir() + QStringLiteral("Copia.db"),               // a database file, even in the process folder
        OSRV->cScriptDir() + QStringLiteral(".oculto"),                // a hidden file
        ScrCarpetaSalida() + QStringLiteral(".git/config"),            // a hidden folder
        cOcultoCasa,                                                   // a hidden file of the user's home
        OSRV->cRootDir() + QStringLiteral("Suelto.txt"),               // the data root itself
        f.oDir.filePath(QStringLiteral("fuera.txt")),                  // anywhere else
    };
    QHash<QString, QByteArray> aAntes;
    for (const QString& c : aProhibidos) {
        QFile o(c);
        if (o.open(QIODevice::ReadOnly))
            aAntes.insert(c, o.readAll());
    }
    for (const QString& c : aProhibidos) {
        SCOPED_TRACE(s(c));
        for (const char* cLlamada : {"MemoWrit( cF, 'x' )", "ScriptEngine():SavePCode( cF )"}) {
            f.run({"FUNCTION Main( cF )", QStringLiteral("RETURN %1").arg(QLatin1String(cLlamada))}, QStringLiteral("Main"), {Value(c)});
            EXPECT_TRUE(f.oScript.cError.contains(QStringLiteral("Ruta no permitida para un proceso"))) << s(f.oScript.cError);
        }
        QFile o(c);
        if (aAntes.contains(c)) {
            ASSERT_TRUE(o.open(QIODevice::ReadOnly));
            EXPECT_EQ(o.readAll(), aAntes.value(c));
        } else {
            EXPECT_FALSE(o.exists());
        }
    }
    // The company still opens with its books.
    EXPECT_TRUE(OSRV->EstaConectado());
    EXPECT_GE(oCo.db().scalar(QStringLiteral("SELECT Count(*) FROM Config")).toInt(), 1);

    // Its own folders take its files, subfolders included.
    for (const QString& c : {OSRV->cScriptDir() + QStringLiteral("Notas.txt"), ScrCarpetaSalida() + QStringLiteral("2024/Listado.txt")}) {
        QDir().mkpath(QFileInfo(c).absolutePath());
        EXPECT_TRUE(f.run({"FUNCTION Main( cF )", "RETURN MemoWrit( cF, 'hola' )"}, QStringLiteral("Main"), {Value(c)}).toBool())
            << s(f.oScript.cError);
        QFile o(c);
        ASSERT_TRUE(o.open(QIODevice::ReadOnly)) << s(c);
        EXPECT_EQ(o.readAll(), "hola");
    }
}

// A relative name means the process folder for reading (or the output
// folder, where a process wrote it) and the output folder for writing:
// never the folder the program happened to be started from.
TEST(ScriptComunes, RelativeNamesMeanTheProcessFolders)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << s(oCo.error());
    TScrFixture f;
    QDir().mkpath(OSRV->cScriptDir());
    QDir().mkpath(ScrCarpetaSalida());
    auto escribe = [](const QString& c, const QByteArray& b) {
        QFile o(c);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly)) << s(c);
        o.write(b);
    };
    // The current folder holds files of the same names, with other sizes.
    const QString cAntes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(f.oDir.path()));
    escribe(f.oDir.filePath(QStringLiteral("datos.txt")), "actual");
    escribe(f.oDir.filePath(QStringLiteral("nada.txt")), "actual");
    QDir().mkpath(f.oDir.filePath(QStringLiteral("sub")));
    escribe(OSRV->cScriptDir() + QStringLiteral("datos.txt"), "en procesos");
    QDir().mkpath(OSRV->cScriptDir() + QStringLiteral("carpeta"));

    struct TCaso {
        const char* cLlamada;
        Value vEsperado;
    };
    const TCaso aCasos[] = {
        {"FileSize( 'datos.txt' )", Value(qint64(11))},
        {"FileAttr( 'nada.txt' )", Value()},
        {"FileDate( 'nada.txt' )", Value()},
        {"FileTime( 'nada.txt' )", Value()},
        {"FileSize( 'nada.txt' )", Value()},
        {"LisDir( 'sub' )", Value(false)},
        {"LisDir( 'carpeta' )", Value(true)},
        {"MemoWrit( 'escrito.txt', 'abc' )", Value(true)},
        {"FileSize( 'escrito.txt' )", Value(qint64(3))},  // read back from the output folder
        {"ScriptEngine():SavePCode( 'codigo.txt' ) != ''", Value(true)},
        {"TScript():SavePCode( 'motor.txt' ) != ''", Value(true)},
        {"FileAttr( 'datos.txt' ) != NIL", Value(true)},
    };
    for (const TCaso& c : aCasos) {
        SCOPED_TRACE(c.cLlamada);
        const Value v = f.run({"FUNCTION Main()", QStringLiteral("RETURN %1").arg(QLatin1String(c.cLlamada))}, QStringLiteral("Main"));
        EXPECT_EQ(s(f.oScript.cError), "");
        EXPECT_EQ(v.typeLetter().toLatin1(), c.vEsperado.typeLetter().toLatin1());
        if (!c.vEsperado.isNil())
            EXPECT_EQ(s(v.toString()), s(c.vEsperado.toString()));
    }
    EXPECT_TRUE(QFileInfo::exists(ScrCarpetaSalida() + QStringLiteral("escrito.txt")));
    EXPECT_TRUE(QFileInfo::exists(ScrCarpetaSalida() + QStringLiteral("codigo.txt")));
    EXPECT_FALSE(QFileInfo::exists(f.oDir.filePath(QStringLiteral("escrito.txt"))));
    EXPECT_FALSE(QFileInfo::exists(f.oDir.filePath(QStringLiteral("codigo.txt"))));
    EXPECT_TRUE(QFileInfo::exists(ScrCarpetaSalida() + QStringLiteral("motor.txt")));
    EXPECT_FALSE(QFileInfo::exists(f.oDir.filePath(QStringLiteral("motor.txt"))));
    // A relative name does not climb out of its folder either.
    f.run({"FUNCTION Main()", "RETURN MemoWrit( '../Data/General.db', 'x' )"}, QStringLiteral("Main"));
    EXPECT_TRUE(f.oScript.cError.contains(QStringLiteral("Ruta no permitida para un proceso"))) << s(f.oScript.cError);
    QDir::setCurrent(cAntes);
}

// Links planted in the output folder beforehand, in a throw-away home: a
// dangling one to the home's .profile, a hard link to its .bashrc, a
// dangling one to the company's journal. No writer of a process follows
// them; and a file a process writes over an older one of mode 0644 ends
// its owner's only.
TEST(ScriptComunes, ProcessesNeverWriteThroughLinksPlantedInTheirOutputFolder)
{
    QTemporaryDir oCasa;
    const QByteArray cCasaAntes = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(oCasa.path()));
    struct Restaura {
        QByteArray c;
        ~Restaura() { qputenv("HOME", c); }
    } oRestaura{cCasaAntes};
    ASSERT_EQ(QDir::homePath(), oCasa.path());
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << s(oCo.error());
    TScrFixture f;
    TScopedRecordingPresenter oMsg;
    QDir().mkpath(ScrCarpetaSalida());
    const QString cPerfil = oCasa.filePath(QStringLiteral(".profile"));
    const QString cBashrc = oCasa.filePath(QStringLiteral(".bashrc"));
    const QString cJournal = OSRV->Fichero() + QStringLiteral("-journal");
    {
        QFile o(cBashrc);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write("alias ls='ls -F'\n");
    }
    const QString cSal = ScrCarpetaSalida();
    ASSERT_TRUE(QFile::link(cPerfil, cSal + QStringLiteral("perfil.xlsx")));
    ASSERT_EQ(::link(QFile::encodeName(cBashrc).constData(), QFile::encodeName(cSal + QStringLiteral("bashrc.xlsx")).constData()), 0);
    ASSERT_TRUE(QFile::link(cJournal, cSal + QStringLiteral("diario.xlsx")));
    const QList<QStringList> aLlamadas{
        {"FUNCTION Main( cF )", "RETURN MemoWrit( cF, 'export PATH=/tmp' )"},
        {"FUNCTION Main( cF )", "RETURN ScriptEngine():SavePCode( cF )"},
        {"FUNCTION Main( cF )", "  LOCAL oXl := TExcel():New()", "  oXl:NewDoc( cF )", "  oXl:Say( 'A1', 'x' )",
         "RETURN oXl:SaveAs( cF )"},
    };
    for (const QString& cNombre : {QStringLiteral("perfil.xlsx"), QStringLiteral("bashrc.xlsx"), QStringLiteral("diario.xlsx")})
        for (const QStringList& aLlamada : aLlamadas) {
            SCOPED_TRACE(s(cNombre + QStringLiteral(" ") + aLlamada.join(QStringLiteral("; "))));
            const Value v = f.run(aLlamada, QStringLiteral("Main"), {Value(cSal + cNombre)});
            if (v.isLogical())
                EXPECT_FALSE(v.toBool());
            EXPECT_FALSE(QFileInfo::exists(cPerfil));
            QFile o(cBashrc);
            ASSERT_TRUE(o.open(QIODevice::ReadOnly));
            EXPECT_EQ(o.readAll(), "alias ls='ls -F'\n");
            EXPECT_FALSE(QFileInfo::exists(cJournal));
        }
    EXPECT_TRUE(OSRV->EstaConectado());

    // Written over an older file of mode 0644: its owner's only.
    const QString cViejo = cSal + QStringLiteral("Listado.txt");
    {
        QFile o(cViejo);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write("anterior");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(cViejo).constData(), 0644), 0);
    EXPECT_TRUE(f.run({"FUNCTION Main( cF )", "RETURN MemoWrit( cF, 'nuevo' )"}, QStringLiteral("Main"), {Value(cViejo)}).toBool())
        << s(f.oScript.cError);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(cViejo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode_t(0600));
}
