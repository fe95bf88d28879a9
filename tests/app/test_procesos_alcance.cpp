// What a user process reaches with the whole program registered, run as the
// process page runs it: every public name of every header bound by name or
// listed with its reason; the classes and functions of the later areas each
// doing its work; the error functions.

#include <gtest/gtest.h>

#include "app/Registro.h"
#include "banks/core/LectorBancos.h"
#include "platform/error/VelmarError.h"
#include "platform/script/ScriptRuntime.h"
#include "platform/ui/VlmMsg.h"
#include "portfolio/TBancoExport.h"
#include "portfolio/TEfectoOper.h"
#include "portfolio/TRemesa.h"
#include "scripting/ProcesosUsuario.h"
#include "scripting/ScriptHost.h"
#include "scripting/ventanas/TFldScript.h"
#include "services/Cuentas.h"
#include "shell/Publisher.h"
#include "services/TContaServicios.h"
#include "statements/core/TGraficosDatos.h"
#include "taxes/core/TAeatModelo.h"
#include "taxes/core/TExportSII.h"
#include "import/core/TImportContaPlus.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/TTestCompany.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>

namespace {

// Converts a QString for gtest, so `EXPECT_EQ` failures and `<<` messages print the text itself
// rather than a QString object.
std::string s(const QString& c) { return c.toStdString(); }

// The function-local static is initialised once per test binary, so `RegistraPrograma` runs on the
// first `SetUp` only and every later test reuses that registration.
void Registra()
{
    static const bool lHecho = [] {
        RegistraPrograma();
        return true;
    }();
    (void)lHecho;
}

// Source folders scanned recursively for headers; a header outside these folders and outside
// `kCabecerasError` is never checked by the first test.
const QStringList kCarpetas{"services", "components", "shell", "masters", "journal", "invoices", "portfolio",
                            "scripting", "banks", "statements", "taxes", "assets", "maintenance", "import"};
// The error functions of the shell live with the platform's error machinery.
const QStringList kCabecerasError{"platform/error/VlmError.h", "platform/error/VelmarError.h"};

// Every public name a header declares at its top level: the classes and
// structures it defines and the upper-case functions (how the program names
// its public functions), with the header that declares it.
QHash<QString, QString> nombresPublicos()
{
    // Collects absolute paths of every `*.h` under each folder, then appends the two error headers
    // by their fixed paths.
    QStringList aFicheros;
    for (const QString& d : kCarpetas) {
        QDirIterator it(QStringLiteral(TABULON_SOURCE_DIR "/") + d, {QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            aFicheros << it.next();
    }
    for (const QString& c : kCabecerasError)
        aFicheros << QStringLiteral(TABULON_SOURCE_DIR "/") + c;
    // Matches only at column 0: `class` or `struct`, the name, an optional `final`, then `:`, `{`
    // or end of line. For example "class TRemesa : public X" captures TRemesa, while the forward
    // declaration "class TRemesa;" and any indented nested class are skipped.
    static const QRegularExpression rClase(QStringLiteral("^(?:class|struct)\\s+([A-Za-z_]\\w*)\\s*(?:final\\s*)?(?::|\\{|$)"));
    // A line beginning with a letter, lazily any type characters, then an all-capitals name of
    // three or more characters directly followed by "(". For example "QString GETNIF(const
    // QString& c);" captures GETNIF, while mixed-case functions such as "void Registra()" and
    // two-letter names are skipped.
    static const QRegularExpression rFuncion(QStringLiteral("^[A-Za-z][\\w:<>&\\*, ]*?\\b([A-Z][A-Z0-9_]{2,})\\("));
    QHash<QString, QString> h;
    // Only the first capture group is kept, so the value a header gives is its name and nothing of
    // its signature.
    for (const QString& cFichero : aFicheros) {
        QFile f(cFichero);
        // `EXPECT` rather than `ASSERT`, so an unreadable header is reported but the scan goes on;
        // `readAll` then yields nothing for it.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << s(cFichero);
        // Strips the source-folder prefix, so failure messages show paths such as
        // "portfolio/TRemesa.h".
        const QString cRel = cFichero.mid(QStringLiteral(TABULON_SOURCE_DIR "/").size());
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            // Both patterns are tried on each line, so a file yields both its classes and its
            // upper-case functions in one pass.
            for (const QRegularExpression* r : {&rClase, &rFuncion}) {
                const auto m = r->match(l);
                // Keys are upper-cased, so TAeatModelo becomes TAEATMODELO, which is the form the
                // test's checks and `rt.hasFunction` are given. A name declared in several headers
                // keeps the first header met in scan order.
                if (m.hasMatch() && !h.contains(m.captured(1).toUpper()))
                    h.insert(m.captured(1).toUpper(), cRel);
            }
        }
    }
    return h;
}

// The list entry that leaves a name out ("TFLD*" stands for every name so begun).
const TFuncionExcluida* excluido(const QString& cNombre)
{
    // An entry ending in `*` is a prefix match, so "TFLD*" covers TFLDAPUNTES. Otherwise the match
    // is exact and case-sensitive against the upper-cased key. The names list is searched before
    // the functions list, and the first hit wins.
    for (const TFuncionExcluida& x : ScrNombresExcluidos()) {
        if (x.cNombre.endsWith(QLatin1Char('*')) ? cNombre.startsWith(x.cNombre.chopped(1)) : cNombre == x.cNombre)
            return &x;
    }
    // The second list allows exact names only; a trailing `*` there is not treated as a wildcard.
    for (const TFuncionExcluida& x : ScrFuncionesExcluidas())
        if (cNombre == x.cNombre)
            return &x;
    // `nullptr` means no entry covers the name. The first test then needs the name to be bound in
    // the runtime.
    return nullptr;
}

// No network: the publisher's endpoint does not answer.
struct TSinRed {
    // The member initialiser installs a transport whose every request fails with a resolve error,
    // and keeps the transport it replaced. The destructor puts that one back.
    TTransporteHttp bPrevio = SetTransporteHttp([](const TPeticionHttp&) {
        TRespuestaHttp r;
        r.cError = QStringLiteral("Could not resolve host");
        return r;
    });
    // Restoring in the destructor keeps the failing transport from leaking into later tests of the
    // same binary.
    ~TSinRed() { SetTransporteHttp(bPrevio); }
};

// Members are built in declaration order and destroyed in reverse. The network therefore stays
// down from before the company exists until after the recorder and console are gone.
struct ProcesosAlcance : ::testing::Test {
    TSinRed oSinRed;
    TTestCompany oCo;
    // Records what would be shown to the user instead of showing it; the SendErrorLog check counts
    // its `aShown` entries.
    TScopedRecordingPresenter oRec;
    QPlainTextEdit oConsola;

    void SetUp() override
    {
        // `ASSERT` in `SetUp` ends the test before any process runs against a company that failed
        // to open.
        ASSERT_TRUE(oCo.isValid()) << s(oCo.error());
        Registra();
        // Must follow `Registra`. `TearDown` sets it back to `nullptr` so the console never refers
        // to this widget after the fixture is destroyed.
        SCRIPTSETMEMO(&oConsola);
    }
    void TearDown() override { SCRIPTSETMEMO(nullptr); }

    // The body of ProcMain run as the process page runs a process: its
    // console lines, or the run's error.
    QStringList corre(const QString& cCuerpo, QString* pError = nullptr)
    {
        // Cleared on every call, so each result holds only that run's lines.
        oConsola.clear();
        TEjecucionProceso o;
        // Declares the locals that the case bodies assign without declaring them, with CRLF line
        // ends. A body may close ProcMain itself with its own RETURN and add more FUNCTIONs; the
        // appended "RETURN NIL" then lands at the end of the last of them.
        QString c = QStringLiteral("FUNCTION ProcMain()\r\nLOCAL o, a, f, l, it, it2, cCta, cError, cOut, x\r\n") + cCuerpo
                    + QStringLiteral("\r\nRETURN NIL\r\n");
        const auto r = o.Ejecuta(c, false);
        // Flushed before the widget is read, so buffered output is part of the result.
        TConsolaScript::Flush();
        // With `pError` the caller gets the error and no outcome is demanded, which lets tests run
        // failing bodies. Without it, the run must end `Terminado`.
        if (pError)
            *pError = o.oScript.cError;
        else
            EXPECT_EQ(r, TEjecucionProceso::Terminado) << s(o.oScript.cError) << " en " << s(cCuerpo);
        QStringList a;
        // Carriage returns are removed, lines trimmed and blank lines dropped; for example "  B|5
        // \r" becomes "B|5" and an empty trailing line vanishes.
        for (QString l : oConsola.toPlainText().split(QLatin1Char('\n'))) {
            l.remove(QLatin1Char('\r'));
            if (!l.trimmed().isEmpty())
                a << l.trimmed();
        }
        return a;
    }
    // `mkpath` creates the processes folder if it is absent. Callers append a file name straight
    // onto the returned string, so they rely on it ending in a separator.
    QString carpetaProcesos()
    {
        QDir().mkpath(OSRV->cScriptDir());
        return OSRV->cScriptDir();
    }
    QString copia(const QString& cFixture, const QString& cNombre)
    {
        const QString c = carpetaProcesos() + cNombre;
        // `QFile::copy` refuses to overwrite an existing target, so a copy left by an earlier run
        // is removed first.
        QFile::remove(c);
        EXPECT_TRUE(QFile::copy(QStringLiteral(TABULON_SOURCE_DIR "/tests/fixtures/banks/") + cFixture, c));
        return c;
    }
};

}  // namespace

TEST_F(ProcesosAlcance, EveryPublicNameOfEveryHeaderIsBoundOrListedWithItsReason)
{
    // Checks a sample name from each area first, so a scan that finds nothing fails here instead
    // of passing every later loop vacuously.
    const QHash<QString, QString> hNombres = nombresPublicos();
    // The headers are read: names of every area are there.
    for (const char* c : {"TAEATMODELO", "TBANCOEXPORT", "TIMPORTCONTAPLUS", "TSCRIPT", "BCOCOMBINA", "ERRORMESSAGE",
                          "LOGERROR", "TFLDAPUNTES", "CHKNIF", "TEFECTO"})
        ASSERT_TRUE(hNombres.contains(QString::fromLatin1(c))) << c;

    // The check reads the process-wide runtime instance, the one the process page registers into.
    vscript::Runtime& rt = vscript::Runtime::instance();
    {
        // Built only for its registrations and destroyed at the end of the block. The loop below
        // relies on those functions staying in the runtime afterwards.
        TEjecucionProceso oPagina;        // the engine's own functions, as the process page has them
        ScrRegisterProgramFunctions(rt);  // and the program's, as it does before its first run
    }
    // Each scanned name must either be callable by that name from a process or be covered by an
    // exclusion entry.
    for (auto it = hNombres.cbegin(); it != hNombres.cend(); ++it) {
        const QString& c = it.key();
        const bool lEnlazado = rt.hasFunction(c);
        const TFuncionExcluida* x = excluido(c);
        EXPECT_TRUE(lEnlazado || x) << s(c) << " (" << s(it.value())
                                    << ") es pública y los procesos no la llaman por su nombre ni está en la lista con su motivo";
        // (the common library's list names what the language itself already has)
        const bool lComun = std::any_of(ScrFuncionesExcluidas().begin(), ScrFuncionesExcluidas().end(),
                                        [x](const TFuncionExcluida& e) { return &e == x; });
        // Fails only when a name is bound and also excluded by an exact entry of the names list.
        // Wildcard entries and common-library entries may coexist with a binding; for example, a
        // bound TFLDAPUNTES under "TFLD*" passes.
        EXPECT_FALSE(lEnlazado && x && !x->cNombre.endsWith(QLatin1Char('*')) && !lComun)
            << s(c) << " está enlazada y además en la lista de excluidas";
    }
    // The processes' help ("Mis rutinas privadas") lists what they reach and what they do not.
    const QString cAyuda = ScrAyudaServicios();
    // The help text must show these exact signatures, spacing included.
    for (const char* c : {"TAeatModelo( nModelo, nVersion )", "LOADFILENORMA43( cFichero, @cCuenta, nSaldo, cDiario, cCtaConta )",
                          "MV_BREAK( oError )", "TSCRGUARDAACTUAL"})
        EXPECT_TRUE(cAyuda.contains(QString::fromUtf8(c))) << c;
    // The list is honest: every entry has its reason and still names something.
    for (const TFuncionExcluida& x : ScrNombresExcluidos()) {
        // An entry without a reason fails even when it still matches names.
        EXPECT_FALSE(x.cMotivo.trimmed().isEmpty()) << s(x.cNombre);
        // Uses `excluido`, which returns the first match. An entry whose names are all caught by
        // an earlier entry therefore counts as unused, just like one whose header is gone.
        bool lUsada = false;
        for (auto it = hNombres.cbegin(); it != hNombres.cend() && !lUsada; ++it)
            lUsada = excluido(it.key()) == &x;
        EXPECT_TRUE(lUsada) << s(x.cNombre) << " ya no está en ninguna cabecera";
    }
}

TEST_F(ProcesosAlcance, TheClassesAndFunctionsOfTheLaterAreasDoTheirWorkFromAProcess)
{
    // What the program's classes answer, to compare with the process.
    const QString cN43 = copia(QStringLiteral("n43_basico.cmf"), QStringLiteral("extracto.cmf"));
    const QString cCamt = copia(QStringLiteral("camt053_basico.xml"), QStringLiteral("extracto.xml"));
    // A variable because `LOADFILENORMA43` takes it as its second argument, and the assert message
    // prints its value after the call.
    QString cCta = QStringLiteral("0123456789");
    // Expected values come from the program's own classes, so each case compares the process
    // against the C++ result rather than fixed figures.
    const QList<QVariantList> aN43 = LOADFILENORMA43(cN43, cCta, 1000.0, QStringLiteral("1"), QStringLiteral("5720000001"));
    ASSERT_FALSE(aN43.isEmpty()) << s(cCta);
    const QList<QVariantList> aInfo = LOADFILEINFONORMA43(cN43);
    ASSERT_FALSE(aInfo.isEmpty());
    QString cCtaCamt = QStringLiteral("0123456789");
    const QList<QVariantList> aCamt = LOADFILENORMACAMT053(cCamt, cCtaCamt, 0.0, QStringLiteral("1"), QStringLiteral("5720000001"));
    TAeatModelo oModelo(303, 2023.0);
    ASSERT_FALSE(oModelo.IsError());
    TExportSII oSii;
    TEfectoOper oOper;
    const bool lValida = oOper.ValidaEfecto();
    TImportContaPlus oImp;
    // The file does not exist, so `Create` must fail. Its first `aErrors` line is what the
    // ContaPlus case expects the process to print.
    const QString cDbf = carpetaProcesos() + QStringLiteral("nada.dbf");
    oImp.Create(cDbf);
    ASSERT_TRUE(oImp.IsError());
    const auto aCtas = TEFECTOOPERCUENTAS();
    ASSERT_FALSE(aCtas.isEmpty());
    // Removed first, so the check at the end sees only the file the TBancoExport case wrote.
    const QString cSalida = ScrCarpetaSalida() + QStringLiteral("transfer.txt");
    QFile::remove(cSalida);

    struct TCaso {
        QString cNombre;
        QString cCuerpo;
        QStringList aEsperado;
    };
    // Wraps a path in double quotes so it can be embedded as a string literal in the process body.
    const auto q = [](const QString& c) { return QLatin1Char('"') + c + QLatin1Char('"'); };
    // Script arrays start at 1, so `a[ 1 ][ 9 ]` in the LOADFILENORMA43 case is
    // `aN43.first().value(8)`. Each expected list holds one entry per `?` line of its body; the
    // TBancoExport case, for instance, has three.
    const QList<TCaso> aCasos{
        {"TAeatModelo", "o := TAeatModelo( 303, 2023 )\r\n? IIF( o:IsError(), 'E', 'B' ) + '|' + CNUM( o:nCampos ) + '|' + o:Titulo()",
         {QStringLiteral("B|%1|%2").arg(oModelo.aCampos.size()).arg(oModelo.Titulo()).trimmed()}},
        {"TAeatRec347_1", "o := TAeatRec347_1()\r\n? CNUM( o:nLen ) + '|' + CNUM( o:Tipo ) + '|' + CNUM( o:Modelo )", {"500|1|347"}},
        {"TAeatRec347_2", "o := TAeatRec347_2()\r\n? CNUM( o:nLen ) + '|' + CNUM( o:Tipo ) + '|' + CNUM( o:Modelo )", {"500|2|347"}},
        {"TAeatRec349_1", "o := TAeatRec349_1()\r\n? CNUM( o:nLen ) + '|' + CNUM( o:Tipo ) + '|' + CNUM( o:Modelo )", {"500|1|349"}},
        {"TAeatRec349_2", "o := TAeatRec349_2()\r\n? CNUM( o:nLen ) + '|' + CNUM( o:Tipo ) + '|' + CNUM( o:Modelo )", {"500|2|349"}},
        {"TAeatRec190_1", "o := TAeatRec190_1()\r\n? CNUM( o:nLen ) + '|' + CNUM( o:Tipo ) + '|' + CNUM( o:Modelo )", {"500|1|190"}},
        {"TAeatRec190_2", "o := TAeatRec190_2()\r\n? CNUM( o:nLen ) + '|' + CNUM( o:Tipo ) + '|' + CNUM( o:Modelo )", {"500|2|190"}},
        {"TAeatRec340_1", "o := TAeatRec340_1()\r\n? CNUM( o:nLen ) + '|' + CNUM( o:Tipo ) + '|' + CNUM( o:Modelo )", {"500|1|340"}},
        {"TAeatRec340_2", "o := TAeatRec340_2()\r\n? CNUM( o:nLen ) + '|' + CNUM( o:Tipo ) + '|' + CNUM( o:Modelo )", {"500|2|340"}},
        {"TExportSII", "o := TExportSII()\r\n? o:EndPoint()\r\n? CNUM( Len( o:Generar() ) )",
         {oSii.EndPoint(), QString::number(oSii.Generar().size())}},
        {"GETNIF", "? GetNif( '1234567-Z' ) + '|' + GetNif( 'b-1234567' )",
         {GETNIF(QStringLiteral("1234567-Z")) + QLatin1Char('|') + GETNIF(QStringLiteral("b-1234567"))}},
        {"TRegistroBancario y BCOCOMBINA",
         "o := TRegistroBancario( { '2100', '0001', '0123456789', SToD( '20250115' ), SToD( '20250115' ), '02', '001', 'E', "
         "10.5, 0, 7, 0, 'ABC', 'uno' + Chr(13) + Chr(10), '', '1', '5720000001', '', 0, NIL, '' } )\r\n"
         "? CNUM( o:Importe, 15, 2 ) + '|' + o:Refer2\r\n? BcoCombina( '<CPTO_COMUN>-<REFERENCIA2>-<DOCUMENTO>-<CONCEPTO1[1]>', o )",
         {"10.50|ABC", "02-ABC-7-uno"}},
        {"BCOTODATE y BCOTODECIMAL", "? DToS( BcoToDate( '251231', 2025 ) ) + '|' + CNUM( BcoToDecimal( '00000000000045' ), 15, 2 )",
         {"20251231|0.45"}},
        {"LOADFILENORMA43", "cCta := '0123456789'\r\na := LoadFileNorma43( " + q(cN43) + ", @cCta, 1000, '1', '5720000001' )\r\n"
                            "? CNUM( Len( a ) ) + '|' + CNUM( a[ 1 ][ 9 ], 15, 2 )",
         {QStringLiteral("%1|%2").arg(aN43.size()).arg(aN43.first().value(8).toDouble(), 0, 'f', 2)}},
        {"LOADFILEINFONORMA43", "? CNUM( Len( LoadFileInfoNorma43( " + q(cN43) + " ) ) )", {QString::number(aInfo.size())}},
        {"LOADFILENORMACAMT053", "cCta := '0123456789'\r\na := LoadFileNormaCamt053( " + q(cCamt) + ", @cCta, 0, '1', '5720000001' )\r\n"
                                 "? CNUM( Len( a ) ) + '|' + IIF( Empty( a ), StrTran( cCta, Chr( 13 ) + Chr( 10 ), ' ' ), '' )",
         {QStringLiteral("%1|%2").arg(aCamt.size()).arg(aCamt.isEmpty() ? QString(cCtaCamt).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) : QString())}},
        {"TBancoExport y su item",
         "o := TBancoExport()\r\no:cCif := 'B12345678'\r\no:cNombre := 'EMPRESA'\r\no:cIban := 'ES91'\r\no:cBanco := '2100'\r\n"
         "o:cOficina := '0418'\r\no:cDC := '45'\r\no:cCuenta := '0200051332'\r\no:dFecGen := SToD( '20250110' )\r\n"
         "o:dFecEmi := SToD( '20250110' )\r\nit := o:AddItem()\r\nit:cIban := 'ES9121000418450200051332'\r\nit:cNombre := 'PROVEEDOR'\r\n"
         "it:nImporte := 12.5\r\nit2 := TBancoExportItem( o )\r\nit2:cIban := 'ES9121000418450200051332'\r\nit2:nImporte := 1\r\n"
         "? CNUM( Len( o:Comprueba() ) ) + '|' + CNUM( Len( o:aItems ) )\r\n? IIF( o:Norma34( " + q(cSalida) + " ), 'escrito', o:cError )\r\n"
         "? CNUM( o:nTotal, 15, 2 )",
         {"0|2", "escrito", "13.50"}},
        {"CTOB", "? CTOB( 'Ñandú Çedilla' )", {CTOB(QStringLiteral("Ñandú Çedilla"))}},
        {"TImportContaPlus y TApunteContaPlus",
         "o := TImportContaPlus( " + q(cDbf) + " )\r\n? o:aErrors[ 1 ]\r\na := TApunteContaPlus( o )\r\n"
         "? IIF( a:IsComplete(), 'completo', 'vacío' ) + '|' + CNUM( a:nLineas )",
         {oImp.aErrors.first(), QStringLiteral("vacío|0")}},
        {"CONTAPLUSTRANSFORMCUENTA", "cError := ''\r\n? ContaPlusTransformCuenta( '43000012', @cError ) + '|' + cError\r\n"
                                     "? '[' + ContaPlusTransformCuenta( '4300A012', @cError ) + ']' + cError",
         {"4300000012|", "[]Cuenta 4300A012 no convertible a 10 dígitos"}},
        {"TEditCuenta", "o := TEditCuenta( '572.1' )\r\n? o:cText\r\no:cText := '430'\r\n? o:VarGet", {"572.1", "430"}},
        {"TEfecto, TEfectoOper y TRemesa",
         "? ValType( TEfecto( 0 ) ) + CNUM( TEfecto():New( 0 ):nApunte )\r\no := TEfectoOper()\r\n"
         "? IIF( o:ValidaEfecto(), 'S', 'N' ) + '|' + CNUM( Len( o:cError ) )\r\n? TRemesa():Operacion( 1 )",
         {"O0", QStringLiteral("%1|%2").arg(lValida ? "S" : "N").arg(oOper.cError.size()), TRemesa().Operacion(1)}},
        {"TEFECTOOPERCUENTAS", "a := TEfectoOperCuentas()\r\n? a[ 1 ][ 1 ] + '|' + a[ 1 ][ 2 ] + '|' + CNUM( Len( a ) )",
         {aCtas.first().first + QLatin1Char('|') + aCtas.first().second + QLatin1Char('|') + QString::number(aCtas.size())}},
        {"ARRAY2GRAPHDATA", "? Array2GraphData( { 1, 2.5, -3 } )", {ARRAY2GRAPHDATA({1.0, 2.5, -3.0})}},
        {"TScript, TScrFun y TScrLin",
         "o := TScript()\r\n? IIF( o:Compile( 'FUNCTION Doble( n )' + Chr(13) + Chr(10) + 'RETURN n * 2' ), CNUM( o:Run( 'Doble', 21 ) ), o:cError )\r\n"
         "f := TScrFun( 'FUNCTION Triple( n )', o )\r\nf:AddLine( 'RETURN n * 3' )\r\n? IIF( f:Close(), CNUM( f:Run( 5 ) ) + '|' + CNUM( Triple( 2 ) ), f:cError )\r\n"
         "l := TScrLin( 'RETURN 1', f )\r\n? CNUM( l:nStatement ) + '|' + l:cCode",
         {"42", "15|6", "2|1"}},
        {"SCRIPTSETMEMO", "cOut := ''\r\nScriptSetMemo( {| c | cOut += c } )\r\n?? 'hola'\r\nScriptSetMemo()\r\n? '[' + cOut + ']'", {"[hola]"}},
        {"BUILDUSEREXEC", "o := BuildUserExec( { 'uno.prg', { 'dos.qcm', .T. } }, 2 )\r\n"
                          "? o:cFile + '|' + IIF( o:lRun, 'S', 'N' ) + '|' + IIF( o:lProceso, 'proceso', 'módulo' )\r\n"
                          "? IIF( BuildUserExec( { 'uno.prg' }, 1 ):lProceso, 'proceso', 'módulo' ) + '|' + ValType( BuildUserExec( {}, 1 ) )",
         {"dos.qcm|S|módulo", "proceso|U"}},
    };
    // Each case runs in a fresh ProcMain. `SCOPED_TRACE` names the case in any failure, and output
    // lines are joined with " / " so a case is compared as one string.
    for (const TCaso& c : aCasos) {
        SCOPED_TRACE(s(c.cNombre));
        EXPECT_EQ(s(corre(c.cCuerpo).join(" / ")), s(c.aEsperado.join(" / ")));
    }
    // The transfer file the process wrote is the Norma 34 file.
    QFile f(cSalida);
    // `ASSERT` here because the file exists only if the TBancoExport case's Norma34 call
    // succeeded.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the first record's "01" type is checked, not the rest of the file.
    EXPECT_TRUE(f.readLine().startsWith("01")) << "cabecera de ordenante";
}

TEST_F(ProcesosAlcance, ShowApunteAndSendErrorLogFromAProcess)
{
    // "Mostrar apunte" over the entry the process built.
    TModalHelper h;
    QString cTitulo;
    // The step records the title of the window it is handed and closes it, so the process's modal
    // call returns and the run can end.
    h.Paso([&](QWidget* w) {
        cTitulo = w->windowTitle();
        w->close();
    });
    corre(QStringLiteral("o := oConta:NuevoAsiento()\r\nShowApunte( o )"));
    EXPECT_EQ(s(cTitulo), "Mostrar apunte");
    // Any other modal window that opened during the run is counted here and fails the check.
    EXPECT_EQ(h.nInesperados(), 0);

    // SENDERRORLOG without the publisher's endpoint: false, told to the user
    // unless silent.
    const QStringList a = corre(QStringLiteral("? IIF( SendErrorLog( 'prueba', 'Error ejecución', .T. ), 'S', 'N' )\r\n"
                                              "? IIF( SendErrorLog( 'prueba' ), 'S', 'N' )"));
    // Both calls fail because `TSinRed` makes every request return an error.
    EXPECT_EQ(a, QStringList({"N", "N"}));
    // Exactly one message: the first call passes `.T.` and shows nothing, while the second shows
    // the failure.
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(s(oRec->aShown.first().cText), "No se pudo enviar el archivo del error a soporte técnico");

    // The files these classes write go only where processes write.
    QString cError;
    // Each target lies outside the processes folder, and each run must end in the path refusal.
    for (const char* c : {"TRemesa():ExportTransfer( '/tmp/fuera.txt' )", "TBancoExport():Norma34( '/tmp/fuera.txt' )",
                          "TAeatModelo( 303, 2023 ):Export( '/tmp/fuera.txt' )"}) {
        // The result is assigned to `x` only to make the call a statement.
        corre(QStringLiteral("x := ") + QString::fromLatin1(c), &cError);
        EXPECT_TRUE(cError.contains(QStringLiteral("Ruta no permitida para un proceso"))) << c << " " << s(cError);
    }
    // Also checks that nothing was written before the refusal.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/fuera.txt")));
}

TEST_F(ProcesosAlcance, TheErrorFunctionsFromAProcess)
{
    // Reset first, so the 1 checked later comes from this test's `LogError` alone.
    resetErrorExitCode();
    const QString cLog = errorLogPath();
    // Removed first, so the contents checked below were written by this run.
    QFile::remove(cLog);
    QString cError;
    const QStringList a = corre(QStringLiteral("LOCAL oErr, oE, cTraza := ''\r\n"
                                               "TRY\r\n  x := 1 + 'a'\r\nCATCH oErr\r\nEND\r\n"
                                               "? ErrorMessage( oErr )\r\n? ErrorShortInfo( oErr )\r\n"
                                               // MV_BREAK in a guarded block: the block's recovery receives the error with the trace
                                               "TRY\r\n  MV_Break( ErrorNew( 'PRUEBA', 7, 'Fallo provocado', 'Paso' ) )\r\n  ? 'no llega'\r\n"
                                               "CATCH oE\r\n  cTraza := oE:Cargo[ 1 ]\r\nEND\r\n"
                                               "? oE:Description + '|' + cTraza + '|' + CNUM( Len( oE:Cargo ) - 1 )\r\n"
                                               "? IIF( LogError( oE ), 'S', 'N' )"),
                                &cError);
    // Both failures are caught inside the process, so the run itself ends with no error.
    EXPECT_EQ(s(cError), "");
    // Four lines: `ErrorMessage`, `ErrorShortInfo`, the MV_BREAK line and the `LogError` result;
    // "no llega" must never print.
    ASSERT_EQ(a.size(), 4) << s(a.join(" / "));
    EXPECT_TRUE(a.at(0).startsWith(QStringLiteral("Error BASE/"))) << s(a.at(0));
    EXPECT_TRUE(a.at(1).startsWith(QStringLiteral("Error BASE/"))) << s(a.at(1));
    EXPECT_FALSE(a.at(0).contains(QStringLiteral("Aviso")));
    // `Cargo[ 1 ]` holds the trace heading and the remaining `Cargo` elements are stack entries,
    // which is why `Len - 1` counts the frames.
    EXPECT_TRUE(a.at(2).startsWith(QStringLiteral("Fallo provocado|Morven: Error stack trace.|"))) << s(a.at(2));
    EXPECT_GE(a.at(2).section(QLatin1Char('|'), 2).toInt(), 1) << "la traza tiene al menos ProcMain";
    // The process sees `.F.` from `LogError`, while the log file below must still have been
    // written.
    EXPECT_EQ(s(a.at(3)), "N");
    // LOGERROR wrote "Error.log" in the data root with the error and the process's stack.
    QFile f(cLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << s(cLog);
    const QString cTexto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(cTexto.contains(QStringLiteral(" Registro de errores "))) << s(cTexto.left(200));
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Fallo provocado")));
    EXPECT_TRUE(cTexto.contains(QStringLiteral("PRUEBA")));
    EXPECT_TRUE(cTexto.contains(QStringLiteral("PROCMAIN"), Qt::CaseInsensitive)) << s(cTexto);
    // Set by the `LogError` call above, and reset again so later tests start from zero.
    EXPECT_EQ(errorExitCode(), 1);
    resetErrorExitCode();
    QFile::remove(cLog);

    // Out of any TRY, MV_BREAK ends the process with that error; an argument
    // that is no error object is refused with a clear error.
    corre(QStringLiteral("MV_Break( ErrorNew( 'PRUEBA', 8, 'Sin recuperación', 'Paso' ) )\r\n? 'no llega'"), &cError);
    // Without a TRY the error ends the run, and its description reaches the run's error text.
    EXPECT_TRUE(cError.contains(QStringLiteral("Sin recuperación"))) << s(cError);
    corre(QStringLiteral("? ErrorMessage( 'texto' )"), &cError);
    // A string argument is refused with this message instead of being read as an error object.
    EXPECT_TRUE(cError.contains(QStringLiteral("Se esperaba un objeto de error"))) << s(cError);
}

// A model calculated from a process runs its own scripts on an engine of its
// own; the process's functions stay defined for the rest of its run.
TEST_F(ProcesosAlcance, UnModeloCalculadoDesdeUnProcesoDejaSusFunciones)
{
    QString cError;
    // The body closes ProcMain with its own RETURN and defines Otra after it. `Otra` must still be
    // callable after `Calculate` has run the model's scripts on another engine.
    const QStringList a = corre(QStringLiteral("o := TAeatModelo( 303, 2023 )\r\n"
                                               "? IIF( o:IsError(), 'E', 'B' )\r\n"
                                               "o:Calculate()\r\n"
                                               "? Otra()\r\n"
                                               "RETURN NIL\r\n"
                                               "FUNCTION Otra()\r\n"
                                               "RETURN 'sigue'"),
                                &cError);
    EXPECT_EQ(s(cError), "");
    EXPECT_EQ(s(a.join(QLatin1Char('|'))), "B|sigue");
}
