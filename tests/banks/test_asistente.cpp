// The rule assistant, the manual resolution of a movement and the banks'
// master data, over a real company.

#include "BancosFixture.h"

#include "banks/TFldBancos.h"
#include "banks/TFldBancosImport.h"
#include "banks/TFrmAutomBcoAsist.h"
#include "banks/TFrmBancosManual.h"
#include "banks/core/BancosMaestro.h"
#include "banks/core/EjemploBancos.h"
#include "banks/core/TAutomBcoAsist.h"
#include "components/TVlmControls.h"
#include "invoices/TFacturaContable.h"
#include "invoices/editor/TFldFactura.h"
#include "journal/editor/TFldAsiento.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/PaginaPrueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bancos;

namespace {

// A statement line for bank 1 dated 2024-03-05, outgoing by default. Amounts are in hundredths, so
// 12100 shows as "121,00" in the window.
TMovBanco movimiento(const char* cEntSal = "S", qint64 nImporte = 12100)
{
    TMovBanco m;
    m.cEntidad = QStringLiteral("2100");
    m.cOficina = QStringLiteral("0001");
    m.cCuenta = QStringLiteral("0123456789");
    m.dFechaOp = QDate(2024, 3, 5);
    m.dFechaVal = m.dFechaOp;
    m.cCptoComun = QStringLiteral("02");
    m.cCptoPropio = QStringLiteral("123");
    m.cEntSal = QString::fromLatin1(cEntSal);
    m.nImporte = nImporte;
    m.nDocum = 55;
    m.nRefer1 = 7;
    m.cRefer2 = QStringLiteral("REF-A");
    // The concept keeps its trailing CR LF as carried in the line.
    m.cConcepto1 = QStringLiteral("RECIBO LUZ MARZO\r\n");
    m.cDiario = QStringLiteral("1");
    m.cCtaContaBco = QStringLiteral("5720000001");
    return m;
}

class Asistente : public BancosFixture {
protected:
    // An assistant on the movement with the bank's concept as its criterion,
    // a name and a direct counter-account, standing on page 3.
    void prepara(TAutomBcoAsist& a, const TMovBanco& m, const char* cAlias = "LUZ")
    {
        // Page 1 with the bank's own concept as criterion, then page 2 with alias and name. Each
        // Siguiente must move on, ending on page 3.
        a.SetRegBancoInfo(m, QStringLiteral("Banco de Prueba"), QStringLiteral("5720000001"));
        a.lCptoPropio = true;
        ASSERT_EQ(a.Siguiente(), TAutomBcoAsist::Sigue);
        a.cAlias = QString::fromLatin1(cAlias);
        a.cNombre = QStringLiteral("Recibos de la luz");
        ASSERT_EQ(a.Siguiente(), TAutomBcoAsist::Sigue);
        ASSERT_EQ(a.nPagina, 3);
        (m.cEntSal == QLatin1String("E") ? a.cHaber : a.cDebe) = QStringLiteral("6280000000");
        // <REFERENCIA2> is a macro; in the generated entry it becomes the movement's "REF-A".
        a.cDescrip = QStringLiteral("Luz <REFERENCIA2>");
    }
    qint64 reglas() { return cuenta("SELECT count(*) FROM BancosAuto"); }
};

} // namespace

TEST_F(Asistente, TheMovementsDirectionSetsOperationAndTheBanksSide)
{
    struct Caso {
        const char* cEntSal;
        const char* cOperacion;
        const char* cDebe;
        const char* cHaber;
    };
    // An entrance gives operation 2 with the bank on the debit side; an outgoing movement gives
    // operation 3 with the bank on the credit side.
    for (const Caso& c : {Caso{"E", "2", "5720000001", "6280000000"}, Caso{"S", "3", "6280000000", "5720000001"}}) {
        SCOPED_TRACE(c.cEntSal);
        // Rules are cleared each round so the alias LUZ can be used again.
        oCo.db().run("DELETE FROM BancosAuto");
        TAutomBcoAsist a;
        int nMostrados = 0;
        // Receives the generated document once the rule is finished. Its first line holds the
        // debit account and the description with the macro expanded.
        a.bMuestra = [&](const TDocBanco& d) {
            ++nMostrados;
            ASSERT_TRUE(d.oAsiento);
            EXPECT_EQ(d.oAsiento->Apunte(0).cCuenta, QString::fromLatin1(c.cDebe));
            EXPECT_EQ(d.oAsiento->Apunte(0).cDescrip, QStringLiteral("Luz REF-A"));
        };
        prepara(a, movimiento(c.cEntSal));
        EXPECT_EQ(a.nOperacion, QString::fromLatin1(c.cOperacion).toInt());
        // Finishing on page 3 saves the rule and shows the document exactly once.
        EXPECT_EQ(a.Siguiente(), TAutomBcoAsist::Terminado);
        EXPECT_EQ(nMostrados, 1);
        EXPECT_TRUE(a.lExito);
        const auto r = OSRV->BancosAutoInfo(QStringLiteral("LUZ"));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->value("Operacion").toString(), QString::fromLatin1(c.cOperacion));
        EXPECT_EQ(r->value("ContraDebe").toString(), QString::fromLatin1(c.cDebe));
        EXPECT_EQ(r->value("ContraHaber").toString(), QString::fromLatin1(c.cHaber));
        EXPECT_EQ(r->value("CptoComun").toString(), QStringLiteral("02"));
        EXPECT_EQ(r->value("CptoPropio").toString(), QStringLiteral("123"));
        // The entity box was left unchecked, so Entidad is stored empty, while both concept codes
        // are stored.
        EXPECT_EQ(r->value("Entidad").toString(), QString());
        // In both directions the description is stored in DescripHaber, with its macro still
        // unexpanded.
        EXPECT_EQ(r->value("DescripHaber").toString(), QStringLiteral("Luz <REFERENCIA2>"));
        // A rule with no script stores this fixed comment block with CR LF line ends.
        EXPECT_EQ(r->value("Script").toString(),
                  QStringLiteral("/*\r\nApunte automático directo. Script no definido\r\n*/"));
    }
}

TEST_F(Asistente, EachStepStopsWithItsMessageAndWritesNothing)
{
    struct Caso {
        const char* cNombre;
        std::function<void(TAutomBcoAsist&)> bCambia;
        const char* cMensaje;
    };
    // Each case spoils one thing after prepara. Siguiente must then stop on page 3 with that exact
    // message and save no rule.
    const Caso aCasos[] = {
        {"cuenta del debe inexistente", [](TAutomBcoAsist& a) { a.cDebe = QStringLiteral("6999999999"); },
         "Cuenta del DEBE incorrecta. Imposible seguir."},
        {"descripción vacía", [](TAutomBcoAsist& a) { a.cDescrip = QStringLiteral("  "); },
         "No puede dejar el campo 'Descripción' en blanco"},
        {"importe menor que el propio",
         [](TAutomBcoAsist& a) {
             // As the case name says, the amount condition no longer holds for the movement's own
             // 121,00, so the filters exclude it.
             a.nImporteOp = 3;
             a.cImporte = QStringLiteral("121,00");
         },
         "Los filtros establecidos no incluyen al registro actual. Imposible continuar."},
        {"concepto distinto en Comienza por",
         [](TAutomBcoAsist& a) {
             // "RECIBO LUZ MARZO" does not begin with "AGUA", so the filter excludes the movement.
             a.nComentario1Op = 3;
             a.cComentario1 = QStringLiteral("AGUA");
         },
         "Los filtros establecidos no incluyen al registro actual. Imposible continuar."},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        // Cleared so that last() refers to this case's message.
        pMsg->aShown.clear();
        TAutomBcoAsist a;
        prepara(a, movimiento("S"));
        c.bCambia(a);
        EXPECT_EQ(a.Siguiente(), TAutomBcoAsist::Parado);
        ASSERT_FALSE(pMsg->aShown.isEmpty());
        EXPECT_EQ(pMsg->aShown.last().cText, QString::fromUtf8(c.cMensaje));
        EXPECT_EQ(a.nPagina, 3);
        EXPECT_FALSE(a.lExito);
        EXPECT_EQ(reglas(), 0);
    }
    // A field left with its line to choose is refused.
    pMsg->aShown.clear();
    TAutomBcoAsist a;
    prepara(a, movimiento("S"));
    // <CONCEPTO1[?]> leaves its line number unchosen, and the refusal gives the allowed range, 1
    // to 5.
    a.cDescrip = QStringLiteral("Recibo <CONCEPTO1[?]>");
    EXPECT_EQ(a.Siguiente(), TAutomBcoAsist::Parado);
    ASSERT_EQ(pMsg->aShown.size(), 1);
    EXPECT_TRUE(pMsg->aShown.first().cText.contains(QStringLiteral("del 1 al 5")));
    EXPECT_EQ(reglas(), 0);
}

TEST_F(Asistente, FirstPagesNeedACriterionAnAliasNotInUseAndADescription)
{
    // An existing rule named LUZ makes that alias already taken.
    regla({{"Alias", "LUZ"}, {"Prioridad", 5}, {"CptoComun", "99"}});
    TAutomBcoAsist a;
    a.SetRegBancoInfo(movimiento("E"), QStringLiteral("Banco"), QStringLiteral("5720000001"));
    // Every box unchecked and every operator "--": nothing to select by.
    EXPECT_EQ(a.Siguiente(), TAutomBcoAsist::Parado);
    // With nothing to select by, the assistant stays on page 1 and ProbarFiltro is false.
    EXPECT_EQ(textos().last(), QStringLiteral("Criterios de selección insuficientes, imposible seguir"));
    EXPECT_EQ(a.nPagina, 1);
    EXPECT_FALSE(a.ProbarFiltro());
    // Operator 4 on the document, the "documento igual" case below, is enough of a criterion to
    // leave page 1.
    a.nDocumentoOp = 4;
    ASSERT_EQ(a.Siguiente(), TAutomBcoAsist::Sigue);
    // Page 2 checks in order: alias blank, then alias in use, then description blank. Each fix
    // brings up the next message.
    EXPECT_EQ(a.Siguiente(), TAutomBcoAsist::Parado);
    EXPECT_EQ(textos().last(), QStringLiteral("No puede dejar el campo 'Alias' en blanco"));
    a.cAlias = QStringLiteral("LUZ");
    EXPECT_EQ(a.Siguiente(), TAutomBcoAsist::Parado);
    EXPECT_EQ(textos().last(), QStringLiteral("Ya existe un automatismo con ese mismo nombre. Elija otro"));
    a.cAlias = QStringLiteral("LUZ2");
    EXPECT_EQ(a.Siguiente(), TAutomBcoAsist::Parado);
    EXPECT_EQ(textos().last(), QStringLiteral("No puede dejar el campo 'Descripción' en blanco"));
    a.cNombre = QStringLiteral("Luz");
    // Type 2 jumps from page 2 to page 4, the last page. Going back returns to 2 and then 1,
    // skipping page 3.
    a.nTipo = 2;
    EXPECT_EQ(a.Siguiente(), TAutomBcoAsist::Sigue);
    EXPECT_EQ(a.nPagina, 4);
    EXPECT_TRUE(a.UltimaPagina());
    a.Anterior();
    EXPECT_EQ(a.nPagina, 2);
    a.Anterior();
    EXPECT_EQ(a.nPagina, 1);
}

TEST_F(Asistente, PriorityOfANewRule)
{
    struct Caso {
        const char* cNombre;
        QList<int> aExistentes;
        bool lAlta;
        int nEsperada;
    };
    // Expected priorities: high over 5 and 50 gives 60, ten above the highest; low under 5 and 50
    // gives 1; low under 30 and 50 gives 20. With an empty table, high gives 10 and low gives 1.
    const Caso aCasos[] = {
        {"alta sobre 50", {5, 50}, true, 60},
        {"baja bajo 5", {5, 50}, false, 1},
        {"baja bajo 30", {30, 50}, false, 20},
        {"alta sin reglas", {}, true, 10},
        {"baja sin reglas", {}, false, 1},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        oCo.db().run("DELETE FROM BancosAuto");
        // Filler rules carry only an alias, a priority and a concept code.
        for (int n : c.aExistentes)
            regla({{"Alias", QStringLiteral("R%1").arg(n)}, {"Prioridad", n}, {"CptoComun", "99"}});
        TAutomBcoAsist a;
        prepara(a, movimiento("S"));
        // Chosen on page 3, just before finishing.
        a.lPrioridadAlta = c.lAlta;
        ASSERT_EQ(a.Siguiente(), TAutomBcoAsist::Terminado);
        EXPECT_EQ(cuenta("SELECT Prioridad FROM BancosAuto WHERE Alias = 'LUZ'"), c.nEsperada);
    }
}

// The assistant's test and the import's matching are one comparison: a rule
// the assistant accepts takes the movement when the statement is searched,
// and a twin movement with another amount too.
TEST_F(Asistente, TheSavedRuleMatchesItsMovementAtImport)
{
    struct Caso {
        const char* cNombre;
        std::function<void(TAutomBcoAsist&)> bCriterio;
    };
    // One criterion per case. The case with " ref " is expected to match "REF-A" despite the
    // spaces and lower case, and the case with "recibo" is expected to match "RECIBO LUZ MARZO".
    const Caso aCasos[] = {
        {"concepto del banco", [](TAutomBcoAsist& a) { a.lCptoPropio = true; }},
        {"importe mayor", [](TAutomBcoAsist& a) { a.nImporteOp = 2; a.cImporte = QStringLiteral("100,50"); }},
        {"referencia 2 contiene", [](TAutomBcoAsist& a) { a.nReferencia2Op = 4; a.cReferencia2 = QStringLiteral(" ref "); }},
        {"concepto 1 comienza por", [](TAutomBcoAsist& a) { a.nComentario1Op = 3; a.cComentario1 = QStringLiteral("recibo"); }},
        {"documento igual", [](TAutomBcoAsist& a) { a.nDocumentoOp = 4; }},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        oCo.db().run("DELETE FROM BancosAuto");
        TAutomBcoAsist a;
        const TMovBanco m = movimiento("S");
        a.SetRegBancoInfo(m, QStringLiteral("Banco"), QStringLiteral("5720000001"));
        c.bCriterio(a);
        // The movement must pass its own filter before page 1 is left.
        EXPECT_TRUE(a.ProbarFiltro());
        a.Siguiente();
        a.cAlias = QStringLiteral("X1");
        a.cNombre = QStringLiteral("Prueba");
        a.Siguiente();
        a.cDebe = QStringLiteral("6280000000");
        a.cDescrip = QStringLiteral("Prueba");
        ASSERT_EQ(a.Siguiente(), TAutomBcoAsist::Terminado);
        // The twin differs in amount (150,00) and date. Both still satisfy every case, including
        // "greater than 100,50".
        TMovBanco oGemelo = m;
        oGemelo.nImporte = 15000;
        oGemelo.dFechaOp = QDate(2024, 4, 5);
        // The rule is read back as the import reads it, so this checks the stored form and not the
        // assistant's fields.
        const QList<TReglaBanco> aReglas = LeeReglas();
        EXPECT_EQ(bancos::FiltroAuto(m, aReglas), 0);
        EXPECT_EQ(bancos::FiltroAuto(oGemelo, aReglas), 0);
    }
}

TEST_F(Asistente, ScriptTestAndSave)
{
    TAutomBcoAsist a;
    a.SetRegBancoInfo(movimiento("S"), QStringLiteral("Banco"), QStringLiteral("5720000001"));
    a.lCptoPropio = true;
    a.Siguiente();
    a.cAlias = QStringLiteral("SCR");
    a.cNombre = QStringLiteral("Por script");
    a.nTipo = 2;
    a.Siguiente();
    // Type 2 skips the counter-account page.
    ASSERT_EQ(a.nPagina, 4);
    EXPECT_EQ(a.Siguiente(), TAutomBcoAsist::Parado);
    EXPECT_EQ(textos().last(), QStringLiteral("Script en blanco. Imposible continuar."));
    // A script that returns NIL stops with a runtime error and saves nothing.
    a.cScript = QStringLiteral("FUNCTION ScriptBancos( oRegistro, lAsistido )\r\nRETURN NIL\r\n");
    EXPECT_EQ(a.Siguiente(), TAutomBcoAsist::Parado);
    ASSERT_FALSE(pMsg->aShown.isEmpty());
    EXPECT_EQ(pMsg->aShown.last().cTitle, QStringLiteral("Error de ejecución"));
    EXPECT_EQ(pMsg->aShown.last().cText, QStringLiteral("Salida del Script sin creación del apunte\r\n"));
    EXPECT_EQ(reglas(), 0);
    // Builds and returns an entry with two lines that take the journal, date, amount and bank
    // account from the movement.
    a.cScript = QStringLiteral("FUNCTION ScriptBancos( oRegistro, lAsistido )\r\n"
                               "LOCAL oAsi := oConta:NuevoAsiento()\r\n"
                               "oAsi:cDiario := oRegistro:Diario\r\n"
                               "oAsi:dFecha := oRegistro:FechaOp\r\n"
                               "oAsi:AddApunte( '6280000000', 'Luz', 'D', oRegistro:Importe )\r\n"
                               "oAsi:AddApunte( oRegistro:CtaContaBco, 'Luz', 'H', oRegistro:Importe )\r\n"
                               "RETURN oAsi\r\n");
    int nMostrados = 0;
    a.bMuestra = [&](const TDocBanco&) { ++nMostrados; };
    // A test run shows its document once; on failure the joined messages are printed.
    EXPECT_TRUE(a.TestScript(true)) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(nMostrados, 1);
    ASSERT_EQ(a.Siguiente(), TAutomBcoAsist::Terminado);
    EXPECT_EQ(nMostrados, 1);  // "Terminar" runs it without showing
    EXPECT_EQ(cuenta("SELECT Tipo FROM BancosAuto WHERE Alias = 'SCR'"), 2);
    // The script is stored verbatim, CR LF line ends included.
    EXPECT_EQ(oCo.db().scalar("SELECT Script FROM BancosAuto WHERE Alias = 'SCR'").toString(), a.cScript);
}

TEST_F(Asistente, EditingChangesTheRuleInPlace)
{
    // A stored rule with amount operator 2 and amount "100.00".
    regla({{"Alias", "LUZ"}, {"Nombre", "Luz"}, {"Prioridad", 40}, {"CptoComun", "02"}, {"Operacion", "3"},
           {"CptoPropio", "123"}, {"ImporteOp", "2"}, {"Importe", "100.00"}, {"ContraDebe", "6280000000"},
           {"ContraHaber", "5720000001"}, {"DescripDebe", "Luz"}, {"DescripHaber", "Luz"}, {"Tipo", 1}});
    TAutomBcoAsist a;
    a.SetRegBancoInfo(movimiento("S"), QStringLiteral("Banco"), QStringLiteral("5720000001"));
    // Loading LUZ switches to editing, so saving updates this row instead of adding one.
    ASSERT_TRUE(a.Edicion(QStringLiteral("LUZ")));
    EXPECT_FALSE(a.lAlta);
    EXPECT_TRUE(a.lCptoPropio);
    EXPECT_FALSE(a.lEntidad);
    EXPECT_EQ(a.nImporteOp, 2);
    EXPECT_EQ(a.cImporte, QStringLiteral("100.00"));
    EXPECT_EQ(a.nPrioridad, 40);
    // Taken from the debit account's name, which SetUp wrote as "Suministros".
    EXPECT_EQ(a.cNomDebe, QStringLiteral("Suministros"));
    a.nPrioridad = 45;
    a.nImporteOp = 1;
    // Two steps reach page 3, where the description is changed.
    a.Siguiente();
    a.Siguiente();
    a.cDescrip = QStringLiteral("Luz nueva");
    ASSERT_EQ(a.Siguiente(), TAutomBcoAsist::Terminado);
    // Still one rule: the edit replaced it rather than adding another.
    EXPECT_EQ(reglas(), 1);
    const auto r = OSRV->BancosAutoInfo(QStringLiteral("LUZ"));
    EXPECT_EQ(r->value("Prioridad").toInt(), 45);
    EXPECT_EQ(r->value("ImporteOp").toString(), QStringLiteral("1"));
    EXPECT_EQ(r->value("Importe").toString(), QStringLiteral("100.00"));  // an operator turned off keeps the value
    EXPECT_EQ(r->value("DescripDebe").toString(), QStringLiteral("Luz nueva"));
}

TEST_F(Asistente, AFailedSaveLeavesTheRulesAsTheyWere)
{
    // Any insert into BancosAuto now aborts with 'sin sitio'.
    oCo.db().run("CREATE TRIGGER NoReglas BEFORE INSERT ON BancosAuto BEGIN SELECT RAISE(ABORT, 'sin sitio'); END");
    TAutomBcoAsist a;
    prepara(a, movimiento("S"));
    // The save fails, Siguiente stops, no rule exists, and the database error reaches the
    // messages.
    EXPECT_EQ(a.Siguiente(), TAutomBcoAsist::Parado);
    EXPECT_FALSE(a.lExito);
    EXPECT_EQ(reglas(), 0);
    EXPECT_TRUE(textos().join(QLatin1Char('|')).contains(QStringLiteral("sin sitio")));
}

// ---------------------------------------------------------------- the window

TEST_F(Asistente, WindowWalksThePagesAndWritesTheRule)
{
    // The window wraps an assistant, available as oAsist.
    TFrmAutomBcoAsist o;
    o.SetRegBancoInfo(movimiento("E"), QStringLiteral("Banco de Prueba"), QStringLiteral("5720000001"));
    // An entrance shows "Entradas", concept 02, own concept 123 and amount "121,00". The debit box
    // is locked to the bank account because an entrance puts the bank on the debit side.
    EXPECT_EQ(o.oCboOperacion->currentText(), QStringLiteral("Entradas"));
    EXPECT_TRUE(o.oCboCptoComun->currentText().startsWith(QStringLiteral("02")));
    EXPECT_EQ(o.aLbValor[0]->text(), QStringLiteral("123"));
    EXPECT_EQ(o.aEdValor[0]->text(), QStringLiteral("121,00"));
    EXPECT_FALSE(o.oEdDebe->isEnabled());
    EXPECT_EQ(o.oEdDebe->text(), QStringLiteral("5720000001"));
    // No back button on page 1.
    EXPECT_FALSE(o.oBtnAnterior->isVisibleTo(&o));
    // The first checkbox gives page 1 its criterion.
    o.aChk[0]->setChecked(true);
    o.oBtnSiguiente->click();
    EXPECT_EQ(o.oLbTitulo->text(), QStringLiteral("Generación del apunte contable de forma automática"));
    o.oEdAlias->setText(QStringLiteral("COBRO"));
    o.oEdNombre->setText(QStringLiteral("Cobros de clientes"));
    o.oBtnSiguiente->click();
    // On the last page the next button reads "Terminar".
    EXPECT_EQ(o.oBtnSiguiente->text(), QStringLiteral("Terminar"));
    o.oEdHaber->setText(QStringLiteral("4300000001"));
    o.oCboMacros->setCurrentIndex(7);
    o.oBtnInsertar->click();
    // The macro chosen at index 7 is inserted into the description as "<REFERENCIA2>".
    EXPECT_EQ(o.oEdDescrip->text(), QStringLiteral("<REFERENCIA2>"));
    // Cleared so that finishing has no display callback to call.
    o.oAsist.bMuestra = nullptr;
    o.oBtnSiguiente->click();
    // A saved rule closes the window with result 1.
    EXPECT_EQ(o.result(), 1);
    EXPECT_TRUE(o.oAsist.lExito);
    EXPECT_EQ(oCo.db().scalar("SELECT ContraHaber FROM BancosAuto WHERE Alias = 'COBRO'").toString(),
              QStringLiteral("4300000001"));
}

// ---------------------------------------------------------------- manual resolution

namespace {

class Manual : public Asistente {
protected:
    void SetUp() override
    {
        Asistente::SetUp();
        // Sets the user's rights flags to false before any page or entry is used.
        OSRV->SetUserRights(false, false, false);
        // Opening bank balance of 1000.00, against which the imported movement is later counted.
        saldoInicial(1000.00);
        // Loads the single outgoing 121,00 movement for journal 1 and the bank account.
        oImp.Carga({movimiento("S").Fila()}, QStringLiteral("1"), QStringLiteral("5720000001"));
    }
    TBancosImportador oImp;
};

// The bank line and one more typed on the entry page, accepted.
void escribeAsiento(TFldAsiento& p)
{
    TAsientoEditor& e = p.oEd;
    e.SetDescripcion(0, QStringLiteral("Recibo de la luz"));
    const int r = e.IniciaLinea();
    QString cCod = QStringLiteral("6280000000"), cNom;
    double d = 0, h = 0;
    OSRV->GetCuentaInfo(cCod, cNom, d, h);
    e.AsignaCuenta(r, cCod, cNom, d - h, true);
    e.SetDescripcion(r, QStringLiteral("Luz"));
    // Type and amount are left blank on exit. The OK button being enabled afterwards is what shows
    // the entry was accepted.
    e.SalidaTipo(r, QString());
    e.SalidaImporte(r, 0);
    e.WMMorven(true, r);
    // Totals are recomputed before the OK button is checked.
    p.ActualizaTotales();
    ASSERT_TRUE(p.oBtnOk->isEnabled());
}

} // namespace

TEST_F(Manual, CancelGivesNothingAndLeavesTheMovement)
{
    TFrmBancosManual o(oImp, TDocBanco());
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Resolución manual de movimientos bancarios"));
    EXPECT_EQ(o.oTabs->count(), 3);
    EXPECT_EQ(o.oTabs->currentIndex(), 0);
    // Expected sizes: 600×400 gives 800×600, and 1200×700 gives 1215×740.
    EXPECT_EQ(TFrmBancosManual::Tamano(QSize(600, 400)), QSize(800, 600));
    EXPECT_EQ(TFrmBancosManual::Tamano(QSize(1200, 700)), QSize(1215, 740));
    // The entry page starts with the bank's line for the movement.
    ASSERT_EQ(o.oPagAsiento->oEd.nLineas(), 1);
    EXPECT_EQ(o.oPagAsiento->oAsiento().Apunte(0).cCuenta, QStringLiteral("5720000001"));
    // For an outgoing movement the bank's line is on the credit side.
    EXPECT_EQ(o.oPagAsiento->oAsiento().Apunte(0).cTipo, QStringLiteral("H"));
    // Cancelling returns 2 and an empty document, and the movement stays in state 0 with no
    // document.
    o.oPagAsiento->oBtnCancel->click();
    EXPECT_EQ(o.result(), 2);
    EXPECT_TRUE(o.oRes.oApunte.Vacio());
    EXPECT_EQ(oImp.Estado(0), 0);
    EXPECT_TRUE(oImp.Documento(0).Vacio());
}

TEST_F(Manual, AnInvoiceOpensOnItsTabAndTheEntryTabStartsEmpty)
{
    auto f = std::make_shared<TFacturaContable>();
    f->NuevaFactura();
    f->cTipo = QStringLiteral("S");
    f->cDocum = QStringLiteral("LUZ-3");
    TDocBanco d;
    d.oFactura = f;
    TFrmBancosManual o(oImp, d);
    // A movement with an invoice opens on the invoice tab, while the entry tab starts as a new
    // entry.
    EXPECT_EQ(o.oTabs->currentIndex(), 1);
    EXPECT_EQ(o.oPagFactura->oEd.cDocum, QStringLiteral("LUZ-3"));
    EXPECT_TRUE(o.oPagAsiento->oEd.lAlta);
    // The page worked on a copy: the movement's own invoice is untouched.
    o.oPagFactura->oEd.cDocum = QStringLiteral("OTRO");
    // Both the editor's field and its invoice are changed, yet the movement's invoice keeps
    // "LUZ-3".
    o.oPagFactura->oEd.oFactura.cDocum = QStringLiteral("OTRO");
    EXPECT_EQ(f->cDocum, QStringLiteral("LUZ-3"));
}

TEST_F(Manual, ResolvedOnTheEntryTabThenPosted)
{
    TVlmTabsFolder oFolder;
    auto& oPag = *new TFldBancosImport(&oFolder);
    oPag.New();
    oPag.oImp.Carga({movimiento("S").Fila()}, QStringLiteral("1"), QStringLiteral("5720000001"));
    // No rule exists yet, so the search leaves the movement unassigned.
    oPag.oImp.BuscaAuto();
    oPag.Refresca();
    ASSERT_EQ(oPag.oImp.Estado(0), SIN_ASIGNACION);
    // Stands in for the manual window. It fills the entry, presses OK and returns the document
    // only when the result is 1.
    oPag.oImp.bManual = [this](TBancosImportador& oImp, const TDocBanco& oDoc) {
        TFrmBancosManual o(oImp, oDoc);
        escribeAsiento(*o.oPagAsiento);
        o.oPagAsiento->oBtnOk->click();
        EXPECT_EQ(o.result(), 1) << o.oPagAsiento->oEd.nLineas() << " " << textos().join(QLatin1Char('|')).toStdString();
        return o.oRes.nResultado == 1 ? o.oRes.oApunte : TDocBanco();
    };
    // The manual resolution marks the row correct but posts nothing until the import.
    oPag.BtnResuelve();
    ASSERT_EQ(oPag.oImp.Estado(0), CORRECTO) << oPag.oImp.MsgError(0).toStdString();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), 2);  // the opening entry only
    // Importing posts the resolved row and removes it from the list.
    oPag.BtnImporta();
    EXPECT_EQ(oPag.oImp.Filas(), 0) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), 4);
    // 1000.00 opening balance minus the 121,00 outgoing movement.
    EXPECT_DOUBLE_EQ(oPag.oImp.nSaldo, 879.00);
}

TEST_F(Manual, CreateRuleFromTheImportPage)
{
    TVlmTabsFolder oFolder;
    auto& oPag = *new TFldBancosImport(&oFolder);
    oPag.New();
    // A twin of 99,00 dated 2024-04-05.
    TMovBanco oGemelo = movimiento("S", 9900);
    oGemelo.dFechaOp = QDate(2024, 4, 5);
    oPag.oImp.Carga({movimiento("S").Fila(), oGemelo.Fila()}, QStringLiteral("1"), QStringLiteral("5720000001"));
    oPag.oImp.BuscaAuto();
    oPag.Refresca();
    // Queues a yes for the question the page asks while creating the rule.
    pMsg->answer(VLM_SI);
    // Stands in for the assistant window. lNuevo is expected to be true for a new rule, and the
    // rule is built from the current row's movement and bank.
    oPag.bAsistente = [](TFldBancosImport& p, bool lNuevo) {
        EXPECT_TRUE(lNuevo);
        TAutomBcoAsist a;
        a.SetRegBancoInfo(p.oImp.Movimiento(p.Actual()), p.oImp.cBanco, p.oImp.cCuenta);
        a.lCptoPropio = true;
        a.Siguiente();
        a.cAlias = QStringLiteral("LUZ");
        a.cNombre = QStringLiteral("Luz");
        a.Siguiente();
        a.cDebe = QStringLiteral("6280000000");
        a.cDescrip = QStringLiteral("Luz <DOCUMENTO>");
        a.Siguiente();
        return a.lExito;
    };
    // Once the rule is saved, row 0 is resolved by LUZ without another search.
    oPag.IrA(0);
    oPag.NuevoAutomatismo();
    EXPECT_EQ(oPag.oImp.Estado(0), CORRECTO);
    EXPECT_EQ(oPag.oImp.Auto(0), QStringLiteral("LUZ"));
    // The twin is taken by the same rule at the next search.
    oPag.BuscaAuto();
    // The twin differs only in amount and date, so the rule based on the bank's concept still
    // applies.
    EXPECT_EQ(oPag.oImp.Estado(1), CORRECTO);
    EXPECT_EQ(oPag.oImp.Auto(1), QStringLiteral("LUZ"));
}

// ---------------------------------------------------------------- banks

namespace {

class Bancos : public BancosFixture {};

} // namespace

TEST_F(Bancos, AcceptChecksInTheirOrder)
{
    // Third party 7 lets TerceroBanco find an existing code.
    oCo.db().run("INSERT INTO Terceros (Codigo, Nombre) VALUES (7, 'Banco proveedor')");
    struct Caso {
        const char* cNombre;
        std::function<void(TDatosBanco&)> bCambia;
        const char* cMensaje;
        const char* cCampo;
    };
    // Each case spoils one field of a baseline that passes and expects the first failing check's
    // message and field. "*" accepts any non-empty message. Code 1 clashes with the fixture's bank
    // only for a new bank; when editing, the same code passes. A foreign account is checked by its
    // IBAN alone, ignoring the DC "00".
    const Caso aCasos[] = {
        {"correcto", [](TDatosBanco&) {}, "", ""},
        {"sin código", [](TDatosBanco& d) { d.cCodigo.clear(); }, "Código inválido", "Codigo"},
        {"código en uso", [](TDatosBanco& d) { d.cCodigo = QStringLiteral("1"); }, "Código existente, seleccione otro", "Codigo"},
        {"código en uso al editar", [](TDatosBanco& d) { d.cCodigo = QStringLiteral("1"); d.lAlta = false; }, "", ""},
        {"sin nombre", [](TDatosBanco& d) { d.cNombre = QStringLiteral(" "); }, "Nombre inválido", "Nombre"},
        {"sin país", [](TDatosBanco& d) { d.cIban.clear(); }, "Código de país inválido", "CodIban"},
        {"sin entidad", [](TDatosBanco& d) { d.cBanco.clear(); }, "Código de entidad inválido", "CodBanco"},
        {"sin dígito de control", [](TDatosBanco& d) { d.cDC.clear(); }, "Dígito de control inválido", "CodDC"},
        {"dígitos de control erróneos", [](TDatosBanco& d) { d.cDC = QStringLiteral("00"); }, "*", "CodIban"},
        {"IBAN erróneo", [](TDatosBanco& d) { d.cIban = QStringLiteral("ES00"); },
         "Dígito de control IBAN inválido. Debería ser: 91", "CodIban"},
        {"extranjera con IBAN británico",
         [](TDatosBanco& d) {
             d.lExtranjera = true;
             d.cIban = QStringLiteral("GB82WEST12345698765432");
             d.cDC = QStringLiteral("00");
         },
         "", ""},
        {"cuenta contable inexistente", [](TDatosBanco& d) { d.cCtaConta = QStringLiteral("5729999999"); },
         "Cuenta contable inválida", "CtaConta"},
        {"cuenta contable vacía", [](TDatosBanco& d) { d.cCtaConta.clear(); }, "Cuenta contable inválida", "CtaConta"},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        // The baseline, unchanged in the "correcto" case, passes every check.
        TDatosBanco d;
        d.cCodigo = QStringLiteral("2");
        d.cNombre = QStringLiteral("Banco dos");
        d.cIban = QStringLiteral("ES91");
        d.cBanco = QStringLiteral("2100");
        d.cSucursal = QStringLiteral("0418");
        d.cDC = QStringLiteral("45");
        d.cCuenta = QStringLiteral("0200051332");
        d.cCtaConta = QStringLiteral("5720000001");
        c.bCambia(d);
        const TAviso o = CompruebaBanco(d);
        // A wildcard for the wrong check digits, whose exact message is not fixed here.
        if (QByteArray(c.cMensaje) == "*")
            EXPECT_FALSE(o.cMensaje.isEmpty());
        else
            EXPECT_EQ(o.cMensaje, QString::fromUtf8(c.cMensaje));
        // The field is checked in every case, the "*" case included.
        EXPECT_EQ(o.cCampo, QString::fromLatin1(c.cCampo));
    }
    // Returns the code when that third party exists, and 0 for an unknown or non-numeric code.
    EXPECT_EQ(TerceroBanco(QStringLiteral("7")), 7);
    EXPECT_EQ(TerceroBanco(QStringLiteral("8")), 0);
    EXPECT_EQ(TerceroBanco(QStringLiteral("x")), 0);
    // Joins the country code, entity, branch, DC and account with no separators.
    EXPECT_EQ(CuentaBancaria("ES91", "2100", "0418", "45", "0200051332"), QStringLiteral("ES9121000418450200051332"));
}

TEST_F(Bancos, TheSampleBanksPassTheirOwnChecks)
{
    QString cError;
    // The sample banks must be created, or the returned error is printed.
    ASSERT_TRUE(CreaEjemploBancos(QStringLiteral("5720000000"), cError)) << cError.toStdString();
    const QList<QVariantList> a = oCo.db().queryArray(
        "SELECT Codigo, Nombre, CodIban, CodBanco, CodSuc, CodDC, CodCuenta, CtaConta FROM Bancos WHERE Codigo = 1");
    ASSERT_EQ(a.size(), 1);
    for (const QVariantList& r : a) {
        TDatosBanco d;
        // Marked as an edit, so the bank's own code does not count as already in use.
        d.lAlta = false;
        d.cCodigo = r.at(0).toString();
        d.cNombre = r.at(1).toString();
        d.cIban = r.at(2).toString();
        d.cBanco = r.at(3).toString();
        d.cSucursal = r.at(4).toString();
        d.cDC = r.at(5).toString();
        d.cCuenta = r.at(6).toString();
        d.cCtaConta = r.at(7).toString();
        EXPECT_EQ(CompruebaBanco(d).cMensaje, QString()) << d.cNombre.toStdString();
    }
}

TEST_F(Bancos, ABankOfARemittanceIsNotDeleted)
{
    OSRV->SetUserRights(false, false, false);
    // Bank 2 has no remittance, while bank 1 is referred to by one.
    oCo.db().run("INSERT INTO Bancos (Codigo, Nombre, CtaConta) VALUES (2, 'Sin uso', '5720000001')");
    oCo.db().run("INSERT INTO Remesas (Operacion, Fecha, BancoID) VALUES (1, '2024-03-01', 1)");
    // Only bank 1 gets a reason against deletion.
    EXPECT_FALSE(MotivoNoBorrarBanco(1).isEmpty());
    EXPECT_TRUE(MotivoNoBorrarBanco(2).isEmpty());
    TPagina<TFldBancos> oPagina;
    TFldBancos& oPag = *oPagina.p;
    ASSERT_TRUE(oPag.Selecciona(1));
    // Deleting bank 1 is refused with the reason and the row stays.
    oPag.DeleteRecord();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Bancos WHERE Codigo = 1"), 1);
    EXPECT_EQ(textos().last(), QStringLiteral("El banco está asignado a una o más remesas y no puede suprimirse"));
    ASSERT_TRUE(oPag.Selecciona(2));
    // A yes is queued for the confirmation question, so bank 2 is deleted.
    pMsg->answer(VLM_SI);
    oPag.DeleteRecord();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Bancos WHERE Codigo = 2"), 0);
    EXPECT_EQ(textos().last(), QStringLiteral("¿Desea suprimir el banco seleccionado?"));
    const auto r = oPag.Report();
    ASSERT_FALSE(r->aLineas().isEmpty());
    // Bank 1 has no DC, so the column is its entity, branch and account joined.
    EXPECT_EQ(r->aLineas().first().aTextos.value(2), QStringLiteral("21000001") + QStringLiteral("0123456789"));
}

TEST_F(Bancos, DialogSavesAForeignAccountWithItsIbanOnly)
{
    OSRV->SetUserRights(false, false, false);
    TPagina<TFldBancos> oPag;
    TModalHelper h;
    QString cPrimero;
    // Runs on the modal dialog that AddRecord opens.
    h.Paso([&](QWidget* w) {
        auto* o = static_cast<TFrmBancos*>(w);
        auto pon = [&](const char* c, const char* v) {
            auto* e = qobject_cast<QLineEdit*>(o->Control(QString::fromLatin1(c)));
            ASSERT_TRUE(e) << c;
            e->setText(QString::fromLatin1(v));
        };
        // National data with DC 99, whose first OK is refused with a message giving the expected
        // DC, 45.
        pon("Codigo", "5");
        pon("Nombre", "Barclays");
        pon("CodIban", "ES91");
        pon("CodBanco", "2100");
        pon("CodSuc", "0418");
        pon("CodDC", "99");
        pon("CodCuenta", "0200051332");
        pon("CtaConta", "5720000001");
        o->BtnOkClick();
        cPrimero = textos().isEmpty() ? QString() : textos().last();
        // Marking the account as foreign hides the national fields.
        o->oChkExtranjera->setChecked(true);
        EXPECT_FALSE(o->oNacional->isVisibleTo(o));
        pon("CodIban", "GB82WEST12345698765432");
        // Third party 44 does not exist, so leaving the field resets it to 0.
        pon("Tercero", "44");
        o->EdTerceroExit();
        EXPECT_EQ(o->oEdTercero->text(), QStringLiteral("0"));
        o->BtnOkClick();
        // If the second OK left the dialog open, it is closed with 2 so AddRecord can return.
        if (o->isVisible())
            o->done(2);
    });
    oPag->AddRecord();
    // No other modal window appeared during the run.
    EXPECT_EQ(h.nInesperados(), 0);
    EXPECT_EQ(cPrimero, QStringLiteral("Dígito de control bancario erróneo, debería ser '45'"));
    // The row keeps the IBAN, an empty DC and third party 0; the national DC typed earlier was not
    // stored.
    EXPECT_EQ(oCo.db().scalar("SELECT CodIban || '|' || CodDC || '|' || Tercero FROM Bancos WHERE Codigo = 5").toString(),
              QStringLiteral("GB82WEST12345698765432||0"));
}
