// The services object as scripts see it: one table that covers every public
// name of the services header, readers that answer with the table's type,
// writers that a read-only user cannot run, and the names left out.

#include "ScrTestUtil.h"

#include "platform/ui/VlmMsg.h"
#include "scripting/ScriptHost.h"
#include "services/TContaServicios.h"
#include "tests/support/TTestCompany.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace vscript;

namespace {

// The public names of TContaServicios as its header declares them: every
// function name (overloads once) and every data member, constructors left out.
QSet<QString> nombresPublicos()
{
    // Reads the header from the source tree at run time, so the coverage test follows the header
    // as it is now; if the file cannot be opened the set comes back empty and the test's size
    // check fails.
    QFile f(QStringLiteral(TABULON_SOURCE_DIR "/services/TContaServicios.h"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString t = QString::fromUtf8(f.readAll());
    // Everything from the class's opening line up to the first protected label after it is taken
    // as the public part.
    const qsizetype nIni = t.indexOf(QStringLiteral("class TContaServicios {"));
    const qsizetype nFin = t.indexOf(QStringLiteral("\nprotected:"), nIni);
    // 23 is the length of "class TContaServicios {", so the cut starts just past the opening brace
    // and ends before "\nprotected:".
    t = t.mid(nIni + 23, nFin - nIni - 23);
    // Comments go first, so a semicolon or parenthesis inside a comment cannot split a declaration
    // or pass for a function.
    t.remove(QRegularExpression(QStringLiteral("//[^\\n]*")));
    t.remove(QStringLiteral("public:"));
    // Nested types go whole; inline bodies and braced defaults become blanks.
    t.remove(QRegularExpression(QStringLiteral("struct\\s+\\w+\\s*\\{[^}]*\\};")));
    // Each pass blanks only innermost brace pairs, so nested bodies fold from the inside out:
    // "void f() { if (x) { g(); } }" becomes "void f() { if (x)   }" and then "void f()  ". This
    // also removes the body's semicolons before the split on ';'.
    const QRegularExpression rLlaves(QStringLiteral("\\{[^{}]*\\}"));
    while (t.contains(rLlaves))
        t.replace(rLlaves, QStringLiteral(" "));
    QSet<QString> out;
    const QRegularExpression rUltimo(QStringLiteral("(\\w+)\\s*$"));
    // After the brace pass, each piece between semicolons is one declaration.
    for (QString c : t.split(QLatin1Char(';'))) {
        c = c.trimmed();
        // Type aliases are not members, so they are skipped.
        if (c.isEmpty() || c.startsWith(QStringLiteral("using ")))
            continue;
        int nNivel = 0;
        bool lFuncion = false;
        for (qsizetype i = 0; i < c.size(); ++i) {
            if (c[i] == QLatin1Char('(')) {
                // Only a '(' at depth zero names a function; parentheses inside the parameter list
                // do not add names. The word just before it is the name, so "double GetSaldo(const
                // QString& c)" gives GetSaldo. Declarations that name the class itself are
                // constructors and are left out.
                if (nNivel++ == 0) {
                    lFuncion = true;
                    const auto m = rUltimo.match(c.left(i));
                    if (m.hasMatch() && m.captured(1) != QStringLiteral("TContaServicios"))
                        out << m.captured(1);
                }
            } else if (c[i] == QLatin1Char(')')) {
                --nNivel;
            }
        }
        // With no parenthesis the piece is a data member, and its name is the last word before any
        // '=': "int nMax = 0" gives nMax. Overloads and repeated names collapse in the set.
        if (!lFuncion) {
            const auto m = rUltimo.match(c.section(QLatin1Char('='), 0, 0));
            if (m.hasMatch())
                out << m.captured(1);
        }
    }
    return out;
}

// A value of the kind a parameter's prefix names, as a careless script would pass.
Value ejemplo(QString cParam)
{
    // '@' marks a by-reference parameter. It is dropped so that "@aCuentas" still maps by its
    // prefix, 'a', to an empty array.
    cParam = cParam.trimmed().remove(QLatin1Char('@'));
    // An empty parameter, or a prefix not listed below, gives NIL. "nDebe" and "uValor" both give
    // the integer 0.
    switch (cParam.isEmpty() ? char16_t(0) : cParam[0].unicode()) {
    case 'c': return QString();
    case 'd': return Value(QDate::currentDate());
    case 'l': return false;
    case 'a': return Value::newArray();
    case 'h': return Value::newHash();
    case 'n':
    case 'u': return Value(qint64(0));
    default: break;
    }
    return Value();
}

// Checks a result against the row's type letter. An unknown letter is false, so a row whose letter
// is not handled here fails the reader test.
bool esDelTipo(const Value& v, QChar cTipo)
{
    switch (cTipo.unicode()) {
    case 'L': return v.isLogical();
    case 'N': return v.isNumber();
    case 'C': return v.isString();
    case 'D': return v.isDate();
    case 'A': return v.isArray() || v.isNil();   // NIL: nothing to list
    case 'H': return v.isHash() || v.isNil();    // NIL: no such record
    case 'O': return v.isObject() || v.isNil();  // NIL: the read failed and was reported
    case 'U': return v.isNil();
    default: return false;
    }
}

class ServiciosScript : public ::testing::Test {
protected:
    // Every test starts from the rights set here. The writer tests lower them with (false, true,
    // false), and TearDown sets them back because the services object outlives each test.
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << s(oCo.error());
        OSRV->SetUserRights(true, false, false);
        // The customer account of type 'D' that the script test reads back through GetCuentaTipo.
        // OR REPLACE keeps a single row however often this runs.
        oCo.db().run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4300000001', 'Cliente Uno', 'D')");
        ScrSetConta();
    }
    void TearDown() override
    {
        OSRV->SetUserRights(true, false, false);
        ScrUnsetConta();
    }

    // Calls a name of the services view with arguments made from its row;
    // false when the view has no such name.
    bool llama(const QString& cNombre, const QString& cParams, Value& v)
    {
        std::vector<Value> a;
        // SkipEmptyParts means a row with no parameters is called with no arguments.
        for (const QString& p : cParams.split(QLatin1Char(','), Qt::SkipEmptyParts))
            a.push_back(ejemplo(p));
        // This name gets a file path under the script folder in place of the generic empty string
        // its prefix would give.
        if (cNombre == QStringLiteral("ADMITEESCRITURA"))
            a = {Value(OSRV->cScriptDir() + QStringLiteral("prueba.db"))};
        // Args points into a, which stays alive until send returns.
        Args oArgs(a.data(), int(a.size()));
        auto* o = dynamic_cast<HostObject*>(ScrServiciosView().object());
        // False both when the view is not a HostObject and when send does not know the name.
        return o && o->send(Runtime::instance(), cNombre, oArgs, v);
    }

    qint64 count(const char* cSql) { return oCo.db().scalar(QString::fromLatin1(cSql)).toLongLong(); }

    TTestCompany oCo;
    TScrFixture f;
};

}  // namespace

TEST_F(ServiciosScript, EveryPublicNameOfTheHeaderIsBoundOrLeftOutWithItsReason)
{
    const QSet<QString> aHeader = nombresPublicos();
    // A floor on the parsed count, so a header whose layout defeats the parser cannot pass the
    // coverage check with an empty set.
    ASSERT_GT(aHeader.size(), 200);
    QSet<QString> aTabla, aFuera;
    for (const TEnlaceServicio& e : ScrTablaServicios()) {
        // Names must be unique and upper case, since header names are compared after toUpper:
        // GetSaldoCuenta must appear as GETSALDOCUENTA.
        EXPECT_FALSE(aTabla.contains(e.cNombre)) << "dos filas para " << s(e.cNombre);
        EXPECT_EQ(e.cNombre, e.cNombre.toUpper());
        EXPECT_TRUE(e.fn) << s(e.cNombre);
        aTabla << e.cNombre;
    }
    for (const TServicioExcluido& x : ScrServiciosExcluidos()) {
        // Every exclusion needs a reason, and no name may be both bound and excluded.
        EXPECT_FALSE(x.cMotivo.trimmed().isEmpty()) << s(x.cNombre);
        EXPECT_FALSE(aTabla.contains(x.cNombre)) << s(x.cNombre) << " está en la tabla y fuera de ella";
        aFuera << x.cNombre;
    }
    QSet<QString> aHeaderMayus;
    for (const QString& c : aHeader) {
        aHeaderMayus << c.toUpper();
        EXPECT_TRUE(aTabla.contains(c.toUpper()) || aFuera.contains(c.toUpper()))
            << s(c) << " es público en TContaServicios.h y los procesos no lo ven ni está excluido";
    }
    // What is left out is left out of something the header still declares.
    for (const QString& c : aFuera)
        EXPECT_TRUE(aHeaderMayus.contains(c)) << s(c);
}

TEST_F(ServiciosScript, EveryReaderAnswersWithTheTypeOfItsRow)
{
    // Collects the messages readers show, so a reader that reports a failure does not stop the
    // loop.
    TScopedRecordingPresenter oRec;
    for (const TEnlaceServicio& e : ScrTablaServicios()) {
        // Writers are skipped here because they would change the books; they are run only in the
        // read-only test.
        if (e.nUso == TUsoServicio::Escritor)
            continue;
        SCOPED_TRACE(s(e.cNombre));
        Value v;
        ASSERT_TRUE(llama(e.cNombre, e.cParams, v));
        // On a mismatch the message prints the expected letter and the letter of what came back.
        EXPECT_TRUE(esDelTipo(v.deref(), e.cTipo)) << "tipo " << char(e.cTipo.unicode()) << ", da " << s(QString(v.deref().typeLetter()));
    }
}

TEST_F(ServiciosScript, ScriptsReachTheWholeViewUnderTheirNames)
{
    // ArrayBancos fills aCuentas through '@', ValidaCartera fills cMsg the same way, and the
    // assignment to cWarningMsg must reach the services object itself.
    const Value v = f.run({"FUNCTION Main()", "  LOCAL aCuentas := {}, aBancos := oConta:ArrayBancos( .T., @aCuentas ), cMsg",
                           "  oConta:cWarningMsg := 'aviso'",
                           "  oConta:ValidaCartera( @cMsg )",
                           "RETURN { oConta:GetCuentaTipo( '4300000001' ), ValType( aCuentas ), oConta:cWarningMsg, ValType( cMsg ), "
                           "oConta:DatasetTerceros():RecCount(), oConta:cDataDir == oConta:cRootDir + 'Data/' }"},
                          QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    const auto& a = v.array()->items;
    // 'D' is the type of the account inserted in SetUp.
    EXPECT_EQ(s(a[0].toString()), "D");
    EXPECT_EQ(s(a[1].toString()), "A");
    EXPECT_EQ(s(a[2].toString()), "aviso");
    EXPECT_EQ(s(a[3].toString()), "C");
    // The dataset seen by the script holds as many records as the Terceros table.
    EXPECT_EQ(a[4].toInt(), count("SELECT count(*) FROM Terceros"));
    EXPECT_TRUE(a[5].toBool());
    EXPECT_EQ(s(OSRV->cWarningMsg), "aviso");
}

TEST_F(ServiciosScript, AReadOnlyUserCannotRunAnyWriter)
{
    // An entry a writer could remove.
    const Value nAsiento = f.run({"FUNCTION Main()", "  LOCAL o := oConta:NuevoAsiento()", "  o:cDiario := '1'",
                                  "  o:dFecha := SToD( '20240305' )", "  o:AddApunte( '572.0', 'Caja', 'D', 10 )",
                                  "  o:AddApunte( '430.1', 'Cobro', 'H', 10 )", "  o:GrabaAsiento()", "RETURN o:nAsiento"},
                                 QStringLiteral("Main"));
    // The entry is saved while rights are still full. A number above zero shows it was written, so
    // the later deletes have something real to refuse.
    ASSERT_GT(nAsiento.toInt(), 0) << s(f.oScript.cError);
    const qint64 nApuntes = count("SELECT count(*) FROM Apuntes");
    const qint64 nCuentas = count("SELECT count(*) FROM Cuentas");

    // From here on the user is read-only.
    OSRV->SetUserRights(false, true, false);
    TScopedRecordingPresenter oRec;
    int nEscritores = 0;
    for (const TEnlaceServicio& e : ScrTablaServicios()) {
        if (e.nUso != TUsoServicio::Escritor)
            continue;
        SCOPED_TRACE(s(e.cNombre));
        ++nEscritores;
        // Each refused writer must return .F. and add exactly one message with the rights text.
        const qsizetype nAntes = oRec->aShown.size();
        Value v;
        ASSERT_TRUE(llama(e.cNombre, e.cParams, v));
        EXPECT_TRUE(v.isLogical() && !v.toBool());
        ASSERT_EQ(oRec->aShown.size(), nAntes + 1);
        EXPECT_EQ(s(oRec->aShown.last().cText), "No tiene derechos suficientes para realizar esa acción");
    }
    // A floor on the writer count, so reclassifying rows cannot leave this loop with almost
    // nothing to check.
    EXPECT_GT(nEscritores, 30);
    // The same through a script: the entry and the books stay as they were.
    const Value v = f.run({"FUNCTION Main()",
                           QStringLiteral("RETURN { oConta:BorraAsiento( %1 ), oConta:BorraTodo(), oConta:GetSiguienteAsiento( .T. ) }")
                               .arg(nAsiento.toInt())},
                          QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    EXPECT_FALSE(v.array()->items[0].toBool());
    EXPECT_FALSE(v.array()->items[1].toBool());
    // GetSiguienteAsiento( .T. ) gives 0 for a read-only user.
    EXPECT_EQ(v.array()->items[2].toInt(), 0);
    // Neither line nor account counts moved, so BorraAsiento and BorraTodo changed nothing.
    EXPECT_EQ(count("SELECT count(*) FROM Apuntes"), nApuntes);
    EXPECT_EQ(count("SELECT count(*) FROM Cuentas"), nCuentas);
}

TEST_F(ServiciosScript, NamesLeftOutAreUnknownToScripts)
{
    for (const TServicioExcluido& x : ScrServiciosExcluidos()) {
        SCOPED_TRACE(s(x.cNombre));
        Value v;
        EXPECT_FALSE(llama(x.cNombre, QString(), v));
    }
    // A read-only script tries to raise its own rights. The name is unknown to scripts, the run
    // fails with "Método no definido", and the rights stay read-only.
    OSRV->SetUserRights(false, true, false);
    f.run({"FUNCTION Main()", "RETURN oConta:SetUserRights( .T., .F., .F. )"}, QStringLiteral("Main"));
    EXPECT_TRUE(f.oScript.cError.contains(QStringLiteral("Método no definido"))) << s(f.oScript.cError);
    EXPECT_TRUE(OSRV->lUserReadOnly());
    EXPECT_FALSE(OSRV->lUserAdmin());
}

TEST_F(ServiciosScript, TheHelpTopicIsWrittenFromTheTable)
{
    const QString c = ScrAyudaServicios();
    EXPECT_TRUE(c.contains(QStringLiteral("<topic title=\"Clase TContaServicios\" context=\"6010\">"))) << s(c.left(300));
    // Members first, in one table; then a table per operation, by name.
    EXPECT_LT(c.indexOf(QStringLiteral("<cell>Miembro</cell>")), c.indexOf(QStringLiteral("<cell>Nombre</cell>")));
    EXPECT_LT(c.indexOf(QStringLiteral("<cell>ACTIVOANULADOTEJ</cell>")), c.indexOf(QStringLiteral("<cell>GETSALDOCUENTA</cell>")));
    for (const TEnlaceServicio& e : ScrTablaServicios())
        EXPECT_EQ(c.count(QStringLiteral("<cell>") + e.cNombre + QStringLiteral("</cell>")), 1) << s(e.cNombre);
    for (const TServicioExcluido& x : ScrServiciosExcluidos())
        EXPECT_FALSE(c.contains(QStringLiteral("<cell>") + x.cNombre + QStringLiteral("</cell>"))) << s(x.cNombre);
    // An operation's parameters as a list, by-reference ones said so; none: "Ninguno".
    const qsizetype n = c.indexOf(QStringLiteral("<cell>GETSALDOCUENTA</cell>"));
    // The slice runs from the GETSALDOCUENTA cell to the next closing table tag, which is that
    // operation's own table.
    const QString cSaldo = c.mid(n, c.indexOf(QStringLiteral("</table>"), n) - n);
    EXPECT_TRUE(cSaldo.contains(QStringLiteral("<li>cCuenta</li>")));
    EXPECT_TRUE(cSaldo.contains(QStringLiteral("<li>nDebe: por referencia</li>")));
    EXPECT_TRUE(cSaldo.contains(QStringLiteral("<cell>Numérico</cell>")));
    const qsizetype m = c.indexOf(QStringLiteral("<cell>BORRATODO</cell>"));
    // The same slicing for BORRATODO, an operation with no parameters.
    EXPECT_TRUE(c.mid(m, c.indexOf(QStringLiteral("</table>"), m) - m).contains(QStringLiteral("<cell>Ninguno</cell>")));
    // Then the functions processes call by name, what is left out and why,
    // and the classes they build.
    for (const TFuncionScript& o : ScrTablaFunciones())
        EXPECT_TRUE(c.contains(QStringLiteral("<cell>") + o.cNombre + QStringLiteral("( ") + o.cParams.toHtmlEscaped()
                               + QStringLiteral(" )</cell>")))
            << s(o.cNombre);
    // Each left-out function's reason appears as a cell of its own.
    for (const TFuncionExcluida& o : ScrFuncionesExcluidas())
        EXPECT_TRUE(c.contains(QStringLiteral("<cell>") + o.cMotivo + QStringLiteral("</cell>"))) << s(o.cNombre);
    for (const char* cClase : {"TCDOMail():New()", "TCDOGMail():New()", "TFrmProceso():New( cTitulo )", "TExcel():New()"})
        EXPECT_TRUE(c.contains(QStringLiteral("<cell>") + QLatin1String(cClase) + QStringLiteral("</cell>"))) << cClase;
}
