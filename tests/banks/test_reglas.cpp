// Rule matching, the documents rules build, their check against the
// movement, and posting the movements one by one.

#include "BancosFixture.h"

#include "banks/core/EjemploBancos.h"
#include "banks/core/LectorBancos.h"
#include "banks/core/TBancosImportador.h"
#include "journal/TAsientoContable.h"
#include "scripting/TScript.h"

#include <QTemporaryDir>

using namespace bancos;

namespace {

// Builds a rule from a hash that first gets Alias R and CptoComun 02 and then each given pair. A
// pair with the same key takes the place of a default, which is how a case with CptoComun 03 stops
// the rule matching the sample movement.
TReglaBanco regla(const QList<QPair<const char*, QString>>& a)
{
    TCiHash h;
    h.insert(QStringLiteral("Alias"), QStringLiteral("R"));
    h.insert(QStringLiteral("CptoComun"), QStringLiteral("02"));
    for (const auto& p : a)
        h.insert(QString::fromLatin1(p.first), p.second);
    return TReglaBanco::DeRegistro(h);
}

// Every matching case is judged against this one movement. nImporte is in cents, so 12100 is
// 121.00. Concepto1 holds two CRLF-separated lines and Concepto2 holds one, which the line-based
// operators and macros rely on.
TMovBanco movimiento()
{
    TMovBanco m;
    m.cEntidad = QStringLiteral("2100");
    m.cOficina = QStringLiteral("0001");
    m.cCuenta = QStringLiteral("0123456789");
    m.dFechaOp = QDate(2024, 1, 5);
    m.cCptoComun = QStringLiteral("02");
    m.cCptoPropio = QStringLiteral("015");
    m.cEntSal = QStringLiteral("S");
    m.nImporte = 12100;
    m.nDocum = 77;
    m.nRefer1 = 456;
    m.cRefer2 = QStringLiteral("Luz Enero");
    m.cConcepto1 = QStringLiteral("TRANSFERENCIA A PROVEEDOR\r\nRecibo Luz Enero\r\n");
    m.cConcepto2 = QStringLiteral("FACTURA 9\r\n");
    return m;
}

}  // namespace

TEST(Reglas, MatchingCriteria)
{
    // cQue names the case in failure output. aCampos overrides or adds to the defaults of regla.
    // lCoincide is whether the movement must match.
    struct Caso {
        const char* cQue;
        QList<QPair<const char*, QString>> aCampos;
        bool lCoincide;
    };
    // For numbers the cases read operator 2 as movement greater than value, 3 as less than and 4
    // as equal: 121.00 > 121.00 fails, while 456 < 456 fails too. For text, 2 is exact and
    // case-sensitive, 3 tests the start of the first line only, 4 is a case-insensitive contains,
    // and 1 disregards the value. Operacion 3 matches because the movement is an exit (S).
    const QList<Caso> aCasos = {
        {"only the common concept", {}, true},
        {"another common concept", {{"CptoComun", "03"}}, false},
        {"another common concept, the rest matching", {{"CptoComun", "17"}, {"CptoPropio", "015"}}, false},
        {"own concept equal", {{"CptoPropio", "015"}}, true},
        {"own concept differs", {{"CptoPropio", "016"}}, false},
        {"bank and branch", {{"Entidad", "2100"}, {"Oficina", "0001"}, {"Cuenta", "0123456789"}}, true},
        {"another branch", {{"Oficina", "0002"}}, false},
        {"money in only", {{"Operacion", "2"}}, false},
        {"money out only", {{"Operacion", "3"}}, true},
        {"amount >", {{"ImporteOp", "2"}, {"Importe", "121.00"}}, false},
        {"amount >", {{"ImporteOp", "2"}, {"Importe", "120.99"}}, true},
        {"amount <", {{"ImporteOp", "3"}, {"Importe", "121.01"}}, true},
        {"amount =", {{"ImporteOp", "4"}, {"Importe", "121"}}, true},
        {"document =", {{"DocumentoOp", "4"}, {"Documento", "77"}}, true},
        {"reference 1 <", {{"Referencia1Op", "3"}, {"Referencia1", "456"}}, false},
        {"reference 2 equal, case counts", {{"Referencia2Op", "2"}, {"Referencia2", "LUZ ENERO"}}, false},
        {"reference 2 equal", {{"Referencia2Op", "2"}, {"Referencia2", "Luz Enero"}}, true},
        {"contains, any case, second line", {{"Comentario1Op", "4"}, {"Comentario1", " luz enero "}}, true},
        {"begins with, first line", {{"Comentario1Op", "3"}, {"Comentario1", "transferencia"}}, true},
        {"begins with, not the second line", {{"Comentario1Op", "3"}, {"Comentario1", "recibo"}}, false},
        {"concept 2 contains", {{"Comentario2Op", "4"}, {"Comentario2", "factura 9"}}, true},
        {"operator -- ignores the value", {{"Comentario2Op", "1"}, {"Comentario2", "nada"}}, true},
    };
    const TMovBanco m = movimiento();
    // FiltroAuto returns the position of the matching rule in the list. With a one-rule list, 0
    // means it matched. In the check after the loop the answer is 1, because the first rule fails
    // on concept 03 and the second, matching, is taken before the third.
    for (const Caso& k : aCasos)
        EXPECT_EQ(FiltroAuto(m, {regla(k.aCampos)}) == 0, k.lCoincide) << k.cQue;
    // The first rule of the list that matches wins.
    EXPECT_EQ(FiltroAuto(m, {regla({{"CptoComun", "03"}}), regla({}), regla({{"Operacion", "3"}})}), 1);
}

TEST(Reglas, DescriptionMacros)
{
    const TMovBanco m = movimiento();
    // The account macros are joined with no separator: 2100, 0001 and 0123456789 give
    // 210000010123456789.
    EXPECT_EQ(BCOCOMBINA("Doc <DOCUMENTO> ref <REFERENCIA1>/<REFERENCIA2> <CPTO_COMUN>-<CPTO_BANCO> <ENTIDAD><OFICINA><CUENTA>", m),
              "Doc 77 ref 456/Luz Enero 02-015 210000010123456789");
    // CONCEPTOn[k] takes the k-th CRLF line of the concept without its line break. CONCEPTO2[2]
    // yields an empty text because Concepto2 has only one line.
    EXPECT_EQ(BCOCOMBINA("<CONCEPTO1[2]>|<CONCEPTO1[1]>|<CONCEPTO2[2]>|<CONCEPTO2[1]>", m),
              "Recibo Luz Enero|TRANSFERENCIA A PROVEEDOR||FACTURA 9");
    // Macro names are case-sensitive; every occurrence is replaced.
    EXPECT_EQ(BCOCOMBINA("<documento> <DOCUMENTO><DOCUMENTO>", m), "<documento> 7777");
}

// ScriptEjemplo returns the text of a bundled sample script by name and an empty string for an
// unknown one.
TEST(Reglas, SampleScriptsCompile)
{
    for (const char* c : {"BancosAutoApunte", "BancosAutoFactura"}) {
        const QString cTexto = ScriptEjemplo(QString::fromLatin1(c));
        ASSERT_FALSE(cTexto.isEmpty()) << c;
        TScript s;
        s.SetDefaults();
        // Registers a translation so that a LogError call in a script becomes Scr_AddCustomError
        // before the text is compiled.
        s.AddRule(QStringLiteral("#xtranslate LogError( <cText> [, <lZap> ] ) => Scr_AddCustomError( <cText>, <lZap> )"));
        s.Reset();
        EXPECT_TRUE(s.Compile(cTexto)) << c << ": " << s.cError.toStdString() << " line " << s.nLine;
        // The entry point is looked up by its upper-case name, while the scripts declare it as
        // ScriptBancos.
        EXPECT_TRUE(s.IsFunction(QStringLiteral("SCRIPTBANCOS"))) << c;
        s.Reset();
    }
    EXPECT_TRUE(ScriptEjemplo(QStringLiteral("NoExiste")).isEmpty());
}

class Importador : public BancosFixture {
protected:
    // One movement per line: entry/exit, amount in cents, common concept.
    void carga(const QList<TMovBanco>& aMov)
    {
        // Each movement is copied, since the loop takes it by value, and is stamped with diary 1
        // and bank account 5720000001. The same pair is passed to Carga, so the rows and the
        // importer agree on the bank's account.
        QList<QVariantList> a;
        for (TMovBanco m : aMov) {
            m.cDiario = QStringLiteral("1");
            m.cCtaContaBco = QStringLiteral("5720000001");
            a << m.Fila();
        }
        oImp.Carga(a, QStringLiteral("1"), QStringLiteral("5720000001"));
    }
    // The sample movement with only direction (S or E), amount in cents and common concept
    // changed, so that each test row can be sent to a different rule.
    static TMovBanco mov(const char* cEntSal, qint64 nCent, const char* cCpto = "02")
    {
        TMovBanco m = movimiento();
        m.cEntSal = QString::fromLatin1(cEntSal);
        m.nImporte = nCent;
        m.cCptoComun = QString::fromLatin1(cCpto);
        return m;
    }
    // A Tipo 2 rule builds its document by running the script text. The Tipo 1 rules in these
    // tests instead name contra accounts and descriptions directly.
    void reglaScript(const char* cAlias, int nPrioridad, const char* cCpto, const QString& cScript)
    {
        regla({{"Alias", cAlias}, {"Nombre", cAlias}, {"Tipo", 2}, {"Prioridad", nPrioridad}, {"CptoComun", cCpto},
               {"Script", cScript}});
    }
    // A script that builds an entry on the bank for the movement's amount plus nDesvio.
    static QString scriptAsiento(const char* cDesvio = "0", const char* cAntes = "")
    {
        // %1 is added to both lines, so 0.01 makes the bank line differ from the movement's amount
        // and the document fails its check. %2 puts a statement before the fields are set, for
        // example a LogError call.
        return QStringLiteral("FUNCTION ScriptBancos( oRegistro, lAsistido )\r\n"
                              "   LOCAL oAsi := oConta:NuevoAsiento()\r\n"
                              "   %2\r\n"
                              "   oAsi:cDiario := oRegistro:Diario\r\n"
                              "   oAsi:dFecha := oRegistro:FechaOp\r\n"
                              "   oAsi:AddApunte( '6280000000', 'Gasto', 'D', oRegistro:Importe + %1 )\r\n"
                              "   oAsi:AddApunte( oRegistro:CtaContaBco, 'Gasto', 'H', oRegistro:Importe + %1 )\r\n"
                              "RETURN oAsi\r\n")
            .arg(QString::fromLatin1(cDesvio), QString::fromLatin1(cAntes));
    }
    TBancosImportador oImp;
};

TEST_F(Importador, DirectRuleOnMoneyOutBuildsTwoLines)
{
    // A Tipo 1 direct rule: ContraDebe takes the debit line, and the credit goes to the bank
    // account passed to Carga.
    regla({{"Alias", "LUZ"}, {"Nombre", "Recibos de luz"}, {"Tipo", 1}, {"Prioridad", 5}, {"CptoComun", "02"},
           {"ContraDebe", "6280000000"}, {"DescripDebe", "Luz doc <DOCUMENTO>"}, {"DescripHaber", "<CONCEPTO1[2]>"}});
    // 5000 cents become 50.00 on both lines of the entry.
    carga({mov("S", 5000)});
    oImp.BuscaAuto();
    ASSERT_EQ(oImp.Estado(0), CORRECTO) << oImp.MsgError(0).toStdString();
    EXPECT_EQ(oImp.Auto(0), "LUZ");
    const TDocBanco d = oImp.Documento(0);
    ASSERT_TRUE(d.oAsiento);
    ASSERT_EQ(d.oAsiento->NumLineas(), 2);
    const auto l0 = d.oAsiento->Apunte(0), l1 = d.oAsiento->Apunte(1);
    EXPECT_EQ(l0.cCuenta, "6280000000");
    EXPECT_EQ(l0.cTipo, "D");
    EXPECT_DOUBLE_EQ(l0.nImporte, 50.00);
    EXPECT_EQ(l0.cDescrip, "Luz doc 77");
    EXPECT_EQ(l1.cCuenta, "5720000001");
    EXPECT_EQ(l1.cTipo, "H");
    // DescripHaber <CONCEPTO1[2]> takes the second line of Concepto1.
    EXPECT_EQ(l1.cDescrip, "Recibo Luz Enero");
    // The entry's date is taken from the movement's FechaOp.
    EXPECT_EQ(d.oAsiento->dFecha, QDate(2024, 1, 5));
    QString cMsg;
    // ValidaApunte returns true and fills cMsg when the bank line does not agree with the amount
    // given. For this exit of 50.00, the credit on the bank agrees with -50.00 and disagrees with
    // +50.00.
    EXPECT_FALSE(oImp.ValidaApunte(d, -50.00, cMsg)) << cMsg.toStdString();
    EXPECT_TRUE(oImp.ValidaApunte(d, 50.00, cMsg));
    EXPECT_EQ(cMsg, "El importe del apunte sobre el banco no coincide con el del registro a importar");
}

TEST_F(Importador, HigherPriorityWinsAndScriptFailuresStayOnTheMovement)
{
    // BAJA and ALTA both match concept 02. ALTA, with priority 5, is chosen over BAJA with
    // priority 1.
    reglaScript("BAJA", 1, "02", scriptAsiento());
    reglaScript("DESVIO", 9, "17", scriptAsiento("0.01"));
    reglaScript("LOGERR", 9, "03", scriptAsiento("0", "LogError( 'Falta el proveedor' )"));
    reglaScript("NADA", 9, "04", QStringLiteral("FUNCTION ScriptBancos( oRegistro, lAsistido )\r\nRETURN NIL\r\n"));
    reglaScript("SINTAXIS", 9, "05", QStringLiteral("FUNCTION ScriptBancos( oRegistro, lAsistido )\r\n   x := (\r\nRETURN NIL\r\n"));
    regla({{"Alias", "ALTA"}, {"Tipo", 1}, {"Prioridad", 5}, {"CptoComun", "02"}, {"ContraDebe", "6280000000"},
           {"DescripDebe", "d"}, {"DescripHaber", "h"}});
    // Each of the six movements reaches a different rule through its concept. Concept 12 has no
    // rule at all.
    carga({mov("S", 2500, "02"), mov("S", 2500, "17"), mov("S", 2500, "03"), mov("S", 2500, "04"), mov("S", 2500, "05"),
           mov("S", 2500, "12")});
    oImp.BuscaAuto();
    EXPECT_EQ(oImp.Auto(0), "ALTA");
    EXPECT_EQ(oImp.Estado(0), CORRECTO);
    EXPECT_EQ(oImp.Estado(1), REQUIERE_CORRECCION);
    // A failed check keeps its message, ending in CRLF, on the movement and leaves it with no
    // document.
    EXPECT_EQ(oImp.MsgError(1), "El importe del apunte sobre el banco no coincide con el del registro a importar\r\n");
    EXPECT_TRUE(oImp.Documento(1).Vacio());
    EXPECT_EQ(oImp.Estado(2), REQUIERE_CORRECCION);
    EXPECT_TRUE(oImp.MsgError(2).contains("Falta el proveedor")) << oImp.MsgError(2).toStdString();
    EXPECT_TRUE(oImp.Documento(2).Vacio());
    // A script that returns NIL produces no entry, and the movement gets this message.
    EXPECT_EQ(oImp.MsgError(3), "Salida del Script sin creación del apunte\r\n");
    // A syntax error is reported with the line where compiling stopped.
    EXPECT_TRUE(oImp.MsgError(4).contains("en línea: ")) << oImp.MsgError(4).toStdString();
    EXPECT_EQ(oImp.Estado(5), SIN_ASIGNACION);
    EXPECT_EQ(oImp.Auto(5), "");
    // A second search leaves the correct movement and its document alone.
    const auto pAntes = oImp.Documento(0).oAsiento;
    // The chosen rule is removed from the rule table before searching again. Movement 0 keeps the
    // same entry pointer and alias, so a correct movement is not searched a second time.
    oCo.db().run("DELETE FROM BancosAuto WHERE Alias = 'ALTA'");
    oImp.BuscaAuto();
    EXPECT_EQ(oImp.Documento(0).oAsiento, pAntes);
    EXPECT_EQ(oImp.Auto(0), "ALTA");
    // Posting refuses while the first movement is not correct.
    oImp.BorrarAuto();
    // BorrarAuto takes away movement 0's assignment and returns it to SIN_ASIGNACION.
    EXPECT_EQ(oImp.Estado(0), SIN_ASIGNACION);
    const qint64 nAntes = cuenta("SELECT count(*) FROM Apuntes");
    // BtnImporta refuses, shows the message and writes no lines. All six rows stay loaded.
    EXPECT_FALSE(oImp.BtnImporta());
    EXPECT_EQ(textos().value(0), "Registro incorrecto. No se puede importar.");
    EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), nAntes);
    EXPECT_EQ(oImp.Filas(), 6);
}

TEST_F(Importador, RunawayScriptStopsAtTheLimitAndTheOthersAreSearched)
{
    // The limit lives in a shared static. It is saved, lowered so that the endless loop stops
    // quickly, and restored straight after the search so other tests use the saved value.
    const qint64 nGuarda = TScript::Limits().nMaxOperations;
    TScript::Limits().nMaxOperations = 200000;
    reglaScript("BUCLE", 9, "02",
                QStringLiteral("FUNCTION ScriptBancos( oRegistro, lAsistido )\r\n   DO WHILE .T.\r\n   ENDDO\r\nRETURN NIL\r\n"));
    reglaScript("BIEN", 9, "17", scriptAsiento());
    carga({mov("S", 1000, "02"), mov("S", 1000, "17")});
    oImp.BuscaAuto();
    TScript::Limits().nMaxOperations = nGuarda;
    EXPECT_EQ(oImp.Estado(0), REQUIERE_CORRECCION);
    EXPECT_TRUE(oImp.MsgError(0).contains("Límite de operaciones")) << oImp.MsgError(0).toStdString();
    // A script that hits the limit only marks its own movement. The next movement is still
    // searched and posted correctly.
    EXPECT_EQ(oImp.Estado(1), CORRECTO) << oImp.MsgError(1).toStdString();
}

TEST_F(Importador, PostingFollowsTheStatementAndAReloadOffersOnlyTheRest)
{
    // Books before the statement: the bank holds its opening 1.000,00.
    saldoInicial(1000.00);
    // Money in (Operacion 2) on concept 02 is credited to account 4300000001.
    regla({{"Alias", "COBROS"}, {"Tipo", 1}, {"Prioridad", 3}, {"CptoComun", "02"}, {"Operacion", "2"},
           {"ContraHaber", "4300000001"}, {"DescripDebe", "Cobro <REFERENCIA2>"}, {"DescripHaber", "Cobro <REFERENCIA2>"}});
    regla({{"Alias", "LUZ"}, {"Tipo", 1}, {"Prioridad", 3}, {"CptoComun", "03"}, {"ContraDebe", "6280000000"},
           {"DescripDebe", "Luz"}, {"DescripHaber", "Luz"}});
    QTemporaryDir oDir;
    const QString cFile = oDir.filePath("extracto.txt");
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fixture("n43_basico.cmf"));
    f.close();

    // Reads the statement with the importer's current bank balance and loads and searches the
    // rows. cCod is a variable because the reader may write to it; its value is printed if nothing
    // is read.
    auto leer = [&] {
        QString cCod = "0123456789";
        const auto aFilas = LOADFILEBANCOS(cFile, cCod, oImp.SaldoBanco(), "1", "5720000001");
        EXPECT_FALSE(aFilas.isEmpty()) << cCod.toStdString();
        oImp.Carga(aFilas, "1", "5720000001");
        oImp.BuscaAuto();
    };
    oImp.cCuenta = "5720000001";
    leer();
    // The statement gives three rows: a receipt, an electricity bill and a bank charge.
    ASSERT_EQ(oImp.Filas(), 3);
    EXPECT_EQ(oImp.Estado(2), SIN_ASIGNACION);   // the bank charge has no rule
    ASSERT_TRUE(oImp.BtnImporta());
    // Each BtnImporta posts one movement and removes it from the rows, so two calls leave one row.
    ASSERT_TRUE(oImp.BtnImporta());
    EXPECT_EQ(oImp.Filas(), 1);
    // 1000.00 opening, plus the 500.00 receipt, minus the 121.00 bill, gives 1379.00.
    EXPECT_DOUBLE_EQ(oImp.nSaldo, 1379.00);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes WHERE Cuenta = '4300000001' AND Tipo = 'H' AND Importe = 500"), 1);
    EXPECT_FALSE(oImp.BtnImporta());   // the third has no rule: refused, nothing written
    // Earlier messages are cleared so the check on reload sees only the skip notice.
    pMsg->aShown.clear();
    leer();
    ASSERT_EQ(oImp.Filas(), 1);
    // Reading the file again skips the two movements already posted and offers only the 50.00
    // charge.
    EXPECT_DOUBLE_EQ(oImp.oDs.value(0, IMPORTE).toDouble(), 50.00);
    EXPECT_EQ(textos(), QStringList{"Se saltaron 2 movimientos del fichero por ya estar traspasados"});
}

TEST_F(Importador, ResolveUsesTheRuleThenTheManualWindow)
{
    // The 0.01 deviation makes the rule's own document fail, so resolving has to fall back to the
    // manual window.
    reglaScript("DESVIO", 9, "02", scriptAsiento("0.01"));
    carga({mov("S", 3000, "02")});
    oImp.BuscaAuto();
    ASSERT_EQ(oImp.Estado(0), REQUIERE_CORRECCION);
    // The manual window gives back an entry; the page checks it.
    int nLlamadas = 0;
    // Stands in for the manual window. It receives the movement's current document, empty here,
    // and returns the entry to use.
    oImp.bManual = [&](TBancosImportador&, const TDocBanco& oActual) {
        ++nLlamadas;
        EXPECT_TRUE(oActual.Vacio());
        TDocBanco d;
        d.oAsiento = std::make_shared<TAsientoContable>();
        d.oAsiento->Init();
        d.oAsiento->cDiario = "1";
        d.oAsiento->dFecha = QDate(2024, 1, 5);
        d.oAsiento->AddApunte("6280000000", "A mano", "D", 30.00);
        d.oAsiento->AddApunte("5720000001", "A mano", "H", 30.00);
        return d;
    };
    // Answers yes to the question about resolving by hand.
    pMsg->answer(VLM_SI);
    // BtnResuelve retries the rule, which still fails, asks the question and calls the window
    // once. The entry it returns passes the check, so the movement becomes CORRECTO with no rule
    // alias.
    oImp.BtnResuelve();
    EXPECT_EQ(textos().value(0), "No se ha podido resolver el apunte. ¿Desea hacerlo manualmente?");
    EXPECT_EQ(nLlamadas, 1);
    EXPECT_EQ(oImp.Estado(0), CORRECTO);
    EXPECT_EQ(oImp.Auto(0), "");
    ASSERT_FALSE(oImp.Documento(0).Vacio());
    EXPECT_EQ(oImp.Documento(0).oAsiento->Apunte(0).cDescrip, "A mano");
}

TEST_F(Importador, SampleCompanysStatementShowsEveryState)
{
    QString cError;
    ASSERT_TRUE(CreaEjemploBancos("5720000001", cError)) << cError.toStdString();
    QString cCod = "0123456789";
    // CargaCuenta reads a sample statement of 30 movements for January 2024 with an opening
    // balance of 2500.00.
    const auto aFilas = CargaCuenta(false, ExtractoEjemplo(250000, 2024), "enero", cCod, 2500.00, "1", "5720000001", 2024);
    ASSERT_EQ(aFilas.size(), 30) << cCod.toStdString();
    oImp.Carga(aFilas, "1", "5720000001");
    oImp.BuscaAuto();
    QMap<int, int> hEstados;
    for (int i = 0; i < oImp.Filas(); ++i)
        ++hEstados[oImp.Estado(i)];
    // The three counts, 9 + 12 + 9, account for all 30 movements.
    EXPECT_EQ(hEstados.value(CORRECTO), 9);
    // The charges over 100,00 the script refuses, and the nine transfers:
    // no customer has a bill of their amounts, so none is credited to
    // someone who did not pay.
    EXPECT_EQ(hEstados.value(REQUIERE_CORRECCION), 12);
    EXPECT_EQ(hEstados.value(SIN_ASIGNACION), 9);        // water, insurance and the promotion have no rule
    // The first movement matches COBROS but gets no document, because no customer bill has its
    // amount.
    EXPECT_EQ(oImp.Auto(0), "COBROS");
    EXPECT_TRUE(oImp.Documento(0).Vacio());
}

TEST_F(Importador, SampleScriptReconcilesTheNearestEntryBeforeTheMovement)
{
    // A supplier's invoice of 121,00 on 2 January and the same amount typed
    // by hand on the 30th; the bank pays on the 10th.
    oCo.db().run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4000000001', 'Proveedor Uno', 'D')");
    // Posts a 121.00 supplier invoice on the given date. It returns the Id of the line on the
    // supplier's account.
    auto factura = [&](const QDate& d) {
        TAsientoContable a;
        a.Init();
        a.cDiario = "1";
        a.dFecha = d;
        a.AddApunte("6280000000", "Factura", "D", 121.00);
        a.AddApunte("4000000001", "Factura", "H", 121.00);
        EXPECT_TRUE(a.GrabaAsiento());
        return cuenta("SELECT Id FROM Apuntes WHERE Cuenta = '4000000001' AND Fecha = ?", {d});
    };
    const qint64 nDia2 = factura(QDate(2024, 1, 2));
    factura(QDate(2024, 1, 30));
    reglaScript("PAGO", 9, "02", ScriptEjemplo(QStringLiteral("BancosAutoApunte")));
    // An exit of 121.00 paid on 10 January. The invoice of the 30th is later than the payment and
    // is not a candidate.
    TMovBanco m = mov("S", 12100);
    m.dFechaOp = QDate(2024, 1, 10);
    carga({m});
    oImp.BuscaAuto();
    ASSERT_EQ(oImp.Estado(0), CORRECTO) << oImp.MsgError(0).toStdString();
    // aPunteos holds the Ids of the lines the entry is matched against: only the 2 January
    // invoice.
    EXPECT_EQ(oImp.Documento(0).oAsiento->aPunteos, QList<qint64>{nDia2});

    // With a second one before the payment the user chooses, offered the
    // nearest first and never the later one.
    const qint64 nDia4 = factura(QDate(2024, 1, 4));
    QList<qint64> aOfrecidos;
    // Saves the default chooser and replaces it with one that records the offered Ids and picks
    // the first.
    const auto bAntes = TAsientoContable::bElegirPorDefecto;
    TAsientoContable::bElegirPorDefecto = [&](const QList<QPair<qint64, QString>>& a) {
        for (const auto& p : a)
            aOfrecidos << p.first;
        return 0;
    };
    // Every assignment is cleared so the search runs again with two candidates before the payment.
    oImp.BorrarAutoTodos();
    oImp.BuscaAuto();
    EXPECT_EQ(oImp.Estado(0), REQUIERE_CORRECCION);
    EXPECT_TRUE(oImp.MsgError(0).contains("Más de un registro disponible")) << oImp.MsgError(0).toStdString();
    oImp.BtnResuelve();
    TAsientoContable::bElegirPorDefecto = bAntes;
    // The candidates are offered nearest first, the 4th then the 2nd. The 30th is never offered.
    EXPECT_EQ(aOfrecidos, (QList<qint64>{nDia4, nDia2}));
    ASSERT_EQ(oImp.Estado(0), CORRECTO) << oImp.MsgError(0).toStdString();
    // Choosing index 0 matches the payment to the 4 January invoice.
    EXPECT_EQ(oImp.Documento(0).oAsiento->aPunteos, QList<qint64>{nDia4});
}
