// The entry editor: its rules without widgets (TAsientoEditor) and the page
// typed with the keyboard alone (TFldAsiento), saving through the books.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "../masters/ModalHelper.h"
#include "components/TVlmControls.h"
#include "journal/TAsientoContable.h"
#include "journal/editor/TAsientoEditor.h"
#include "journal/editor/TFldAsiento.h"
#include "masters/Buscadores.h"
#include "masters/TFrmSelCuenta.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TFrmMain.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include "tests/support/TTestCompany.h"
#include "tests/support/Teclado.h"

namespace {

using C = TAsientoContable;

// Fixture giving each test its own TTestCompany, whose database every query and service call below
// goes through; SetUp stops the test if the company failed to open, registers the selectors, sets
// all three user-rights flags to false and adds two accounts for the tests to look up.
class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        RegistraSelectores();
        // With all flags false a balanced entry can be accepted; ReadOnlyUserNeverGetsAceptar sets
        // the second flag to true and then lAceptar stays false.
        OSRV->SetUserRights(false, false, false);
        // Only these two accounts are inserted here; '5720000000' is used by the tests without
        // being added.
        oCo.db().run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES "
                                    "('4300000001', 'Cliente Uno', 'D'), ('7000000001', 'Ventas', 'H')"));
    }
    // Reads the first column of a one-value query as an integer; used to count rows in Apuntes or
    // to read one field of a known row.
    qint64 nFilas(const QString& cSql) { return oCo.db().scalar(cSql).toLongLong(); }
    // Types a line the way the page does when the user leaves each cell.
    static int Linea(TAsientoEditor& e, const QString& cCuenta, const QString& cTexto, const QString& cTipo, double nImp)
    {
        // IniciaLinea appends a line and returns its row index, which every later call uses to
        // address that line.
        const int r = e.IniciaLinea();
        QString cCod = cCuenta, cNom;
        double d = 0, h = 0;
        // On success GetCuentaInfo may rewrite cCod and fills the name and the debit and credit
        // sums; on failure the code is kept as typed, with an empty name and a balance of 0 - 0.
        const bool lOk = OSRV->GetCuentaInfo(cCod, cNom, d, h);
        e.AsignaCuenta(r, lOk ? cCod : cCuenta, cNom, d - h, lOk);
        // An empty text is handled like Enter in an empty cell: the editor's text is repeated only
        // if RepiteDescripcion offers one, and it offers none once the entry balances.
        if (!cTexto.isEmpty())
            e.SetDescripcion(r, cTexto);
        else if (auto c = e.RepiteDescripcion(r))
            e.SetDescripcion(r, *c);
        // Type goes before amount, the order in which the cells are left, because an empty type
        // and a zero amount are filled from the imbalance that exists at that moment.
        e.SalidaTipo(r, cTipo);
        e.SalidaImporte(r, nImp);
        return r;
    }
    // A member rather than a static, so every test starts from a fresh company and counter.
    TTestCompany oCo;
};

// ---------------------------------------------------------------- rules without widgets

TEST_F(Editor, DebitLineStartsABalancingCreditLineThenStops)
{
    // Alta sets up a new entry: the caption, the next number from the counter and a date whose
    // year the test company gives as 2024.
    TAsientoEditor e;
    ASSERT_TRUE(e.Alta());
    EXPECT_EQ(e.cCaption, QStringLiteral("Nuevo asiento"));
    EXPECT_EQ(e.nAsientoMostrado, OSRV->GetSiguienteAsiento());
    EXPECT_EQ(e.dFecha.year(), 2024);
    Linea(e, QStringLiteral("5720000000"), QStringLiteral("Cobro"), QStringLiteral("D"), 100);
    // WMMorven returns whether another line should follow; after a single 100 debit the difference
    // is 100 and acceptance stays off.
    EXPECT_TRUE(e.WMMorven(true, 0));  // unbalanced new entry: a line follows
    EXPECT_FALSE(e.lAceptar);
    EXPECT_DOUBLE_EQ(e.nDifer, 100);

    // On the second line an empty type gives H because the debit side leads, the empty text
    // repeats "Cobro", and amount 0 becomes the 100 difference.
    const int r = e.IniciaLinea();
    EXPECT_EQ(e.SalidaTipo(r, QString()), QStringLiteral("H"));
    EXPECT_EQ(e.RepiteDescripcion(r).value_or(QString()), QStringLiteral("Cobro"));
    EXPECT_DOUBLE_EQ(e.SalidaImporte(r, 0), 100);
    // The amount search keeps the 0 that was typed, not the 100 the line was given.
    EXPECT_DOUBLE_EQ(e.nBusImporte, 0);  // the search shows what was typed
    // Now debit 100 = credit 100, so nDifer is 0, no line follows and the entry can be accepted.
    EXPECT_FALSE(e.WMMorven(true, r));   // balanced: no further line
    EXPECT_TRUE(e.lAceptar);
    EXPECT_DOUBLE_EQ(e.nDebe, 100);
    EXPECT_DOUBLE_EQ(e.nHaber, 100);
    EXPECT_DOUBLE_EQ(e.nDifer, 0);
    // In a balanced entry Enter in an empty text repeats nothing.
    EXPECT_FALSE(e.RepiteDescripcion(r).has_value());
}

TEST_F(Editor, AmountZeroWhileEditingBalancesTheOtherLines)
{
    TAsientoEditor e;
    ASSERT_TRUE(e.Alta());
    // Debits are 80.10 + 20.15 = 100.25, and the third line first takes a 5 credit.
    Linea(e, QStringLiteral("5720000000"), QStringLiteral("a"), QStringLiteral("D"), 80.10);
    e.WMMorven(true, 0);
    Linea(e, QStringLiteral("4300000001"), QStringLiteral("b"), QStringLiteral("D"), 20.15);
    e.WMMorven(true, 1);
    const int r = Linea(e, QStringLiteral("7000000001"), QStringLiteral("c"), QStringLiteral("H"), 5);
    e.WMMorven(true, r);
    // Editing the last line (not appending): 0 becomes 100.25, the others' imbalance.
    EXPECT_DOUBLE_EQ(e.SalidaImporte(r, 0), 100.25);
    EXPECT_FALSE(e.WMMorven(true, r));
    EXPECT_TRUE(e.lAceptar);
}

// Only two-digit codes with a concept give a text, and the text ends in a space; "00", letters,
// one or three digits and "98" give nothing; ConceptoElegido keeps what follows "N: " and adds the
// space.
TEST_F(Editor, ConceptCodesAndAmountsAsTyped)
{
    TAsientoEditor e;
    EXPECT_EQ(e.ConceptoTecleado(QStringLiteral("02")).value_or(QStringLiteral("-")), QStringLiteral("S/ Factura "));
    EXPECT_EQ(e.ConceptoTecleado(QStringLiteral("10")).value_or(QStringLiteral("-")), QStringLiteral("Intereses "));
    EXPECT_FALSE(e.ConceptoTecleado(QStringLiteral("00")).has_value());
    EXPECT_FALSE(e.ConceptoTecleado(QStringLiteral("ab")).has_value());
    EXPECT_FALSE(e.ConceptoTecleado(QStringLiteral("2")).has_value());
    EXPECT_FALSE(e.ConceptoTecleado(QStringLiteral("020")).has_value());
    EXPECT_FALSE(e.ConceptoTecleado(QStringLiteral("98")).has_value());
    EXPECT_EQ(TAsientoEditor::ConceptoElegido(QStringLiteral("3: Cobro factura")), QStringLiteral("Cobro factura "));

    // The cases read dot as thousands and comma as decimals: "12.5" is read as 12.5 but "1.234" as
    // 1234, an empty string as 0, and extra decimals are rounded to two, so "0,005" gives 0.01 and
    // "1.234.567,891" gives 1234567.89.
    const struct {
        const char* c;
        std::optional<double> n;
    } aCasos[] = {{"100", 100},        {"100,5", 100.5},   {"1.234,56", 1234.56}, {"12.5", 12.5},
                  {"1.234", 1234},     {"-3,20", -3.2},    {"", 0},              {"abc", std::nullopt},
                  {"1,2,3", std::nullopt}, {"0,005", 0.01}, {"1.234.567,891", 1234567.89}};
    for (const auto& c : aCasos)
        EXPECT_EQ(TAsientoEditor::LeeImporte(QString::fromUtf8(c.c)), c.n) << c.c;
    // The display form goes back the other way: dots every three digits and always two decimals
    // after a comma.
    EXPECT_EQ(TAsientoEditor::MuestraImporte(1234567.8), QStringLiteral("1.234.567,80"));
    EXPECT_EQ(TAsientoEditor::TeclaTipo(QStringLiteral("+")), std::optional<QString>(QStringLiteral("D")));
    EXPECT_EQ(TAsientoEditor::TeclaTipo(QStringLiteral("-")), std::optional<QString>(QStringLiteral("H")));
    EXPECT_FALSE(TAsientoEditor::TeclaTipo(QStringLiteral("x")).has_value());
}

// The accepted range in this company runs from 2024-01-01 to 2025-12-31 with both ends included; a
// date outside it returns a message quoting it as dd-MM-yyyy.
TEST_F(Editor, DateRangeOnLeavingTheDate)
{
    TAsientoEditor e;
    const struct {
        QDate d;
        const char* cMsg;
    } aCasos[] = {{QDate(2025, 12, 31), nullptr},
                  {QDate(2024, 1, 1), nullptr},
                  {QDate(2026, 1, 1), "Fecha fuera de rango (01-01-2026)"},
                  {QDate(2023, 12, 31), "Fecha fuera de rango (31-12-2023)"}};
    for (const auto& c : aCasos) {
        const auto r = e.CompruebaFecha(c.d);
        if (c.cMsg)
            EXPECT_EQ(r.value_or(QString()), QString::fromUtf8(c.cMsg));
        else
            EXPECT_FALSE(r.has_value()) << c.d.toString().toStdString();
    }
}

// Journal and date are set before Alta, and the test checks that both Alta and saving keep them.
TEST_F(Editor, SavingANewEntryKeepsJournalAndDateAndPreparesTheNext)
{
    TScopedRecordingPresenter oRec;
    TAsientoEditor e;
    e.cDiario = QStringLiteral("3");
    e.dFecha = QDate(2024, 5, 7);
    ASSERT_TRUE(e.Alta());
    const qint64 nPrevisto = e.nAsientoMostrado;
    e.aEtiquetas = {};
    Linea(e, QStringLiteral("5720000000"), QStringLiteral("Cobro"), QStringLiteral("D"), 121);
    e.WMMorven(true, 0);
    // A line with empty text, type and amount takes "Cobro", H and 121 from the first line and the
    // imbalance.
    Linea(e, QStringLiteral("4300000001"), QString(), QString(), 0);  // all defaults
    e.WMMorven(true, 1);
    // A third line is started and left empty; Graba drops it, so the stored entry has two lines.
    e.IniciaLinea();  // a line started and left empty is dropped on saving
    // After a successful save no message is shown, the number moves on by one, the lines are
    // cleared and acceptance is off until the next entry balances.
    ASSERT_EQ(e.Graba(), TAsientoEditor::Grabado);
    EXPECT_TRUE(oRec->aShown.isEmpty());
    EXPECT_EQ(e.cDiario, QStringLiteral("3"));
    EXPECT_EQ(e.dFecha, QDate(2024, 5, 7));
    EXPECT_EQ(e.nAsientoMostrado, nPrevisto + 1);
    EXPECT_EQ(e.nLineas(), 0);
    EXPECT_FALSE(e.lAceptar);

    // Reloads from the database by number; Apunte takes a 0-based index, so Apunte(1) is the
    // generated credit line.
    TAsientoContable o(nPrevisto);
    ASSERT_FALSE(o.lError) << o.cError.toStdString();
    ASSERT_EQ(o.NumLineas(), 2);
    EXPECT_EQ(o.cDiario, QStringLiteral("3"));
    EXPECT_EQ(o.Apunte(1).cDescrip, QStringLiteral("Cobro"));
    EXPECT_EQ(o.Apunte(1).cTipo, QStringLiteral("H"));
    EXPECT_DOUBLE_EQ(o.Apunte(1).nImporte, 121);
}

TEST_F(Editor, UnbalancedEntryIsReportedAndNothingIsSaved)
{
    TScopedRecordingPresenter oRec;
    TAsientoEditor e;
    ASSERT_TRUE(e.Alta());
    const qint64 nContador = OSRV->GetSiguienteAsiento();
    Linea(e, QStringLiteral("5720000000"), QStringLiteral("x"), QStringLiteral("D"), 100);
    // WMMorven is not called after the first line here, so no line is started by itself; 100
    // against 99.99 leaves a 0.01 difference.
    Linea(e, QStringLiteral("4300000001"), QStringLiteral("x"), QStringLiteral("H"), 99.99);
    e.WMMorven(true, 1);
    EXPECT_FALSE(e.lAceptar);
    // Saving fails with one message under that title, writes no rows, does not advance the counter
    // and keeps the lines as typed.
    EXPECT_EQ(e.Graba(), TAsientoEditor::Fallido);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Grabar asiento contable"));
    EXPECT_TRUE(oRec->aShown[0].cText.contains(QStringLiteral("No coinciden las sumas de Debe y Haber")));
    EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes")), 0);
    EXPECT_EQ(OSRV->GetSiguienteAsiento(), nContador);
    EXPECT_EQ(e.nLineas(), 2);  // the lines stay as typed
}

TEST_F(Editor, EditingAnEntryNeverAppendsAndInvoiceOrClosedYearEntriesAreRefused)
{
    TScopedRecordingPresenter oRec;
    // Entry 5 is a plain one, entry 6 has Iva set to 1 on its lines, and entry 7 is dated
    // 2023-12-30, before the range start.
    oCo.db().run(QStringLiteral(
        "INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Iva) VALUES "
        "(5, '1', '2024-03-01', '5720000000', 'a', 'D', 50, 0), (5, '1', '2024-03-01', '4300000001', 'a', 'H', 50, 0), "
        "(6, '1', '2024-03-02', '4300000001', 'Factura', 'D', 121, 1), (6, '1', '2024-03-02', '7000000001', 'Factura', 'H', 121, 1), "
        "(7, '1', '2023-12-30', '5720000000', 'viejo', 'D', 10, 0), (7, '1', '2023-12-30', '4300000001', 'viejo', 'H', 10, 0)"));
    {
        TAsientoEditor e;
        // Entry 5 balances at 50/50, so it opens ready to accept.
        ASSERT_TRUE(e.Edit(5));
        EXPECT_EQ(e.cCaption, QStringLiteral("Edición de asiento"));
        EXPECT_TRUE(e.lAceptar);
        // A non-zero amount is kept as typed; 60 against 50 does not balance, yet WMMorven starts
        // no line because the entry is not new.
        EXPECT_DOUBLE_EQ(e.SalidaImporte(0, 60), 60);
        EXPECT_FALSE(e.WMMorven(true, 0));  // unbalanced, but not a new entry
        EXPECT_FALSE(e.lAceptar);
    }
    {
        TAsientoEditor e;
        // Entry 6 is refused with one message and no lines are loaded.
        EXPECT_FALSE(e.Edit(6));
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Apunte contable con factura asociada, imposible editarlo directamente"));
        EXPECT_EQ(e.nLineas(), 0);
    }
    {
        oRec->aShown.clear();
        TAsientoEditor e;
        // Entry 7 does load, after a message, but read-only and without acceptance.
        ASSERT_TRUE(e.Edit(7));
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("No se pueden modificar apuntes de periodos cerrados"));
        EXPECT_TRUE(e.lROnly);
        EXPECT_FALSE(e.lAceptar);
    }
}

TEST_F(Editor, ReadOnlyUserNeverGetsAceptar)
{
    // Second flag true: the user may only read, so even a balanced 10/10 entry with nDifer 0 gets
    // no acceptance.
    OSRV->SetUserRights(false, true, false);
    TAsientoEditor e;
    ASSERT_TRUE(e.Alta());
    Linea(e, QStringLiteral("5720000000"), QStringLiteral("x"), QStringLiteral("D"), 10);
    Linea(e, QStringLiteral("4300000001"), QStringLiteral("x"), QStringLiteral("H"), 10);
    e.WMMorven(true, 1);
    EXPECT_DOUBLE_EQ(e.nDifer, 0);
    EXPECT_FALSE(e.lAceptar);
}

TEST_F(Editor, EarlierYearInsideTheWorkingRangeAsksThenTheEntryRefusesIt)
{
    TScopedRecordingPresenter oRec;
    // Moving the working range start to 2023-06-01 puts 2023-07-01 inside the range but in a year
    // before the company's.
    OSRV->FechaMin(QDate(2023, 6, 1));
    TAsientoEditor e;
    e.dFecha = QDate(2023, 7, 1);
    ASSERT_TRUE(e.Alta());
    Linea(e, QStringLiteral("5720000000"), QStringLiteral("x"), QStringLiteral("D"), 10);
    Linea(e, QStringLiteral("4300000001"), QStringLiteral("x"), QStringLiteral("H"), 10);
    // Answering No to the warning stops the save with only that one message shown.
    oRec->answer(VLM_NO);
    EXPECT_EQ(e.Graba(), TAsientoEditor::Detenido);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown[0].cText.startsWith(QStringLiteral("¡Atención! La fecha del apunte es anterior al periodo activo.")));
    // Answering Yes goes on to save, which the entry then refuses; after the two messages of the
    // first attempt, the third message gives the year rule.
    oRec->answer(VLM_SI);
    EXPECT_EQ(e.Graba(), TAsientoEditor::Fallido);
    ASSERT_EQ(oRec->aShown.size(), 3);
    EXPECT_TRUE(oRec->aShown[2].cText.contains(
        QStringLiteral("Fecha inválida: el año ha de ser igual o mayor que el de la empresa")));
    // Outside the working range nothing is asked.
    oRec->aShown.clear();
    // 2023-05-01 falls before FechaMin, so no question is asked and the message points to the
    // working-range option; none of the three attempts wrote rows.
    e.dFecha = QDate(2023, 5, 1);
    EXPECT_EQ(e.Graba(), TAsientoEditor::Detenido);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Fecha fuera del rango establecido para la empresa. Ver opción:"
                                                    "\r\n\r\n'Fichero->Rango de trabajo'"));
    EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes")), 0);
}

TEST_F(Editor, BankModeHandsACopyBackAndSavesNothing)
{
    TAsientoEditor e;
    // A movement of -35.5 on account 5720000000 for journal "2" becomes a single H line of 35.5
    // with an empty text.
    TMovimientoBanco m{QDate(2024, 4, 2), -35.5, QStringLiteral("S"), QStringLiteral("5720000000"), QStringLiteral("2")};
    e.DesdeBancos(m);
    EXPECT_EQ(e.cCaption, QStringLiteral("Asiento estándar"));
    ASSERT_EQ(e.nLineas(), 1);
    EXPECT_EQ(e.Valor(0, C::TIPO).toString(), QStringLiteral("H"));
    EXPECT_DOUBLE_EQ(e.Valor(0, C::IMPORTE).toDouble(), 35.5);
    EXPECT_EQ(e.Valor(0, C::DESCRIP).toString(), QString());
    // The second line, with empty type and amount, takes the opposite side D and the 35.5 that
    // balances.
    Linea(e, QStringLiteral("4300000001"), QStringLiteral("Pago"), QString(), 0);
    e.WMMorven(true, 1);
    // In bank mode saving returns Devuelto: the entry is handed back in oCopia with its two lines
    // and journal, and nothing is written to Apuntes.
    ASSERT_EQ(e.Graba(), TAsientoEditor::Devuelto);
    ASSERT_TRUE(e.oCopia.has_value());
    EXPECT_EQ(e.oCopia->NumLineas(), 2);
    EXPECT_EQ(e.oCopia->cDiario, QStringLiteral("2"));
    EXPECT_EQ(e.oCopia->Apunte(1).cTipo, QStringLiteral("D"));
    EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes")), 0);

    // The copy comes back to be corrected: used as it is, not as new.
    TAsientoEditor e2;
    // Given the copy, the editor uses it as an existing entry: not new, both lines, and acceptable
    // because it balances.
    e2.DesdeBancos(m, &*e.oCopia);
    EXPECT_FALSE(e2.lAlta);
    EXPECT_EQ(e2.nLineas(), 2);
    EXPECT_TRUE(e2.lAceptar);
}

TEST_F(Editor, ReconciliationSearchesAndStateChange)
{
    oCo.db().run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) VALUES "
                                "(3, '1', '2024-02-01', '4300000001', 'Factura 7', 'D', 100), "
                                "(3, '1', '2024-02-01', '7000000001', 'Factura 7', 'H', 100)"));
    // ID of the stored debit line on the client account, used to check its Punteo column after
    // each state change.
    const qint64 nId = nFilas(QStringLiteral("SELECT ID FROM Apuntes WHERE Cuenta = '4300000001'"));
    TAsientoEditor e;
    ASSERT_TRUE(e.Alta());
    // A 100 credit on the client account turns on both reconciliation searches once the line is
    // left.
    const int r = Linea(e, QStringLiteral("4300000001"), QStringLiteral("Cobro"), QStringLiteral("H"), 100);
    e.WMMorven(true, r);
    EXPECT_TRUE(e.lBusImporte);
    EXPECT_TRUE(e.lBusCuenta);
    // The searches look at the opposite side, DEBE, so the only match is the stored 100 debit on
    // the client account.
    e.BuscaPorImporte(r);
    EXPECT_EQ(e.cConcilCaption, QStringLiteral("P&osibles movimientos a conciliar por importe de 100,00 en el DEBE "));
    ASSERT_EQ(e.oRsConcil->rowCount(), 1);
    EXPECT_TRUE(e.lConcil);
    e.BuscaPorCuenta(r);
    EXPECT_EQ(e.cConcilCaption, QStringLiteral("P&osibles movimientos a conciliar por la cuenta 4300000001 en el DEBE "));
    ASSERT_EQ(e.oRsConcil->rowCount(), 1);
    // Loads the name of the candidate row's account into cCtaNombre.
    e.CuentaCandidato(0);
    EXPECT_EQ(e.cCtaNombre, QStringLiteral("Cliente Uno"));
    // CambiaEstado toggles the mark: the first call sets PUNTEO2 in the results and Punteo 1 in
    // the database, and the second sets Punteo back to 0.
    ASSERT_TRUE(e.CambiaEstado(0));
    EXPECT_TRUE(e.oRsConcil->value(0, QStringLiteral("PUNTEO2")).toBool());
    EXPECT_EQ(nFilas(QStringLiteral("SELECT Punteo FROM Apuntes WHERE ID = %1").arg(nId)), 1);
    ASSERT_TRUE(e.CambiaEstado(0));
    EXPECT_EQ(nFilas(QStringLiteral("SELECT Punteo FROM Apuntes WHERE ID = %1").arg(nId)), 0);
}

// ---------------------------------------------------------------- the page, keyboard only

class EditorPagina : public Editor {
protected:
    // Wrappers over the teclado helpers; the page tests pass Teclea an empty string where a bare
    // Enter is meant.
    static void Procesa() { teclado::Procesa(); }
    static void Teclea(const QString& c) { teclado::Teclea(c); }
};

TEST_F(EditorPagina, TwoLineEntryTypedWithTheKeyboardIsSavedAndReloads)
{
    TScopedRecordingPresenter oRec;
    TModalHelper oModal;
    TVlmTabsFolder oFolder;
    // The folder is sized, shown, exposed and made active because the focus checks need an active
    // window.
    oFolder.resize(1100, 700);
    // The page is created with the folder as its Qt parent, which deletes it.
    auto* p = new TFldAsiento(&oFolder);
    p->New();
    oFolder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&oFolder));
    QApplication::setActiveWindow(&oFolder);
    ASSERT_TRUE(p->Alta());
    const qint64 nPrevisto = p->oEd.nAsientoMostrado;
    // Alta shows the next entry number in the number field.
    EXPECT_EQ(p->oEdAsiento->Value().toLongLong(), nPrevisto);

    p->oDatFecha->setFocus();
    p->oDatFecha->setDate(QDate(2024, 6, 15));
    // Enter on the date moves the focus to the grid.
    Teclea(QString());                            // the date: on to the grid
    ASSERT_EQ(QApplication::focusWidget(), p->oBrowse);
    Teclea(QString());                            // Enter on the empty grid: a line
    Teclea(QStringLiteral("5720000000"));
    EXPECT_FALSE(p->oEdCuenta->Value().toString().isEmpty());
    // Concept "02" gives "S/ Factura ", "+" picks debit and the amount uses Spanish separators.
    Teclea(QStringLiteral("02"));                 // concept 2: "S/ Factura "
    Teclea(QStringLiteral("+"));                  // debit
    Teclea(QStringLiteral("1.250,75"));
    // The second line started by itself.
    ASSERT_EQ(p->oEd.nLineas(), 2);
    EXPECT_DOUBLE_EQ(p->oEdDifer->Value().toDouble(), 1250.75);
    EXPECT_FALSE(p->oBtnOk->isEnabled());
    // The typed code is found as 4300000001, the account the saved second line carries.
    Teclea(QStringLiteral("430.1"));              // expanded and found
    Teclea(QString());                            // repeats the text
    Teclea(QString());                            // the side that balances: H
    Teclea(QString());                            // the amount that balances
    // Enter in text, type and amount fills "S/ Factura ", H and 1250.75; the entry balances, so no
    // third line starts and OK is enabled.
    EXPECT_EQ(p->oEd.nLineas(), 2);               // balanced: no third line
    EXPECT_TRUE(p->oBtnOk->isEnabled());
    EXPECT_DOUBLE_EQ(p->oEdHaber->Value().toDouble(), 1250.75);
    // The listing of the entry as it stands.
    {
        // The report title quotes the number and the date as dd-MM-yyyy, and its dataset has one
        // row per line with DEBE and HABER columns.
        auto oRep = p->Report();
        ASSERT_EQ(oRep->aTitle.size(), 1);
        EXPECT_EQ(oRep->aTitle[0], QStringLiteral("*** Asiento Nº %1 de fecha 15-06-2024 ***").arg(nPrevisto));
        ASSERT_EQ(oRep->oDataset->rowCount(), 2);
        EXPECT_DOUBLE_EQ(oRep->oDataset->value(0, QStringLiteral("DEBE")).toDouble(), 1250.75);
        EXPECT_DOUBLE_EQ(oRep->oDataset->value(1, QStringLiteral("HABER")).toDouble(), 1250.75);
        EXPECT_DOUBLE_EQ(oRep->oDataset->value(1, QStringLiteral("DEBE")).toDouble(), 0);
    }

    EXPECT_EQ(QApplication::activeWindow(), &oFolder);
    // Alt+A goes to the focused widget of the active folder, so the folder must still be the
    // active window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    // A mnemonic presses the button with its click animation: the entry is
    // written when the animation ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TAsientoContable(nPrevisto).NumLineas() == 2; }, 60000));
    // No unexpected modal dialog or message may have appeared during the save.
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();

    TAsientoContable o(nPrevisto);
    ASSERT_FALSE(o.lError) << o.cError.toStdString();
    ASSERT_EQ(o.NumLineas(), 2);
    EXPECT_EQ(o.dFecha, QDate(2024, 6, 15));
    const struct {
        const char* cCuenta;
        const char* cTexto;
        const char* cTipo;
    } aEsperado[] = {{"5720000000", "S/ Factura", "D"}, {"4300000001", "S/ Factura", "H"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(o.Apunte(i).cCuenta, QString::fromUtf8(aEsperado[i].cCuenta));
        // Trimmed because the concept text ends in a space.
        EXPECT_EQ(o.Apunte(i).cDescrip.trimmed(), QString::fromUtf8(aEsperado[i].cTexto));
        EXPECT_EQ(o.Apunte(i).cTipo, QString::fromUtf8(aEsperado[i].cTipo));
        EXPECT_DOUBLE_EQ(o.Apunte(i).nImporte, 1250.75);
    }
    // The page is ready for the next entry, with the same date.
    EXPECT_EQ(p->oEd.nLineas(), 0);
    EXPECT_EQ(p->oEdAsiento->Value().toLongLong(), nPrevisto + 1);
    EXPECT_EQ(p->oDatFecha->date(), QDate(2024, 6, 15));
    EXPECT_EQ(QApplication::focusWidget(), p->oDatFecha);
}

TEST_F(EditorPagina, EscapeDropsALineJustStartedAndDeleteRemovesOne)
{
    TModalHelper oModal;
    TVlmTabsFolder oFolder;
    auto* p = new TFldAsiento(&oFolder);
    p->New();
    oFolder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&oFolder));
    QApplication::setActiveWindow(&oFolder);
    // A journal set before Alta shows in the combo, and the entry is not marked as modified right
    // after Alta.
    p->oEd.cDiario = QStringLiteral("5");  // as a journal page opens it
    ASSERT_TRUE(p->Alta());
    EXPECT_EQ(p->oCboTipo->currentText(), QStringLiteral("5"));
    EXPECT_FALSE(p->oEd.lModify);
    p->oBrowse->setFocus();
    Teclea(QString());
    ASSERT_EQ(p->oEd.nLineas(), 1);
    // Escape on a line just started and still empty drops it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Procesa();
    EXPECT_EQ(p->oEd.nLineas(), 0);

    Teclea(QString());
    Teclea(QStringLiteral("5720000000"));
    Teclea(QStringLiteral("x"));
    Teclea(QStringLiteral("-"));
    Teclea(QStringLiteral("7"));
    ASSERT_EQ(p->oEd.nLineas(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Procesa();
    ASSERT_EQ(p->oEd.nLineas(), 1);
    EXPECT_EQ(p->oEd.Valor(0, C::TIPO).toString(), QStringLiteral("H"));
    p->oBrowse->setFocus();
    // Delete in the grid removes the remaining line, the credit total falls to 0 and the entry is
    // marked modified.
    QTest::keyClick(p->oBrowse, Qt::Key_Delete);
    Procesa();
    EXPECT_EQ(p->oEd.nLineas(), 0);
    EXPECT_DOUBLE_EQ(p->oEdHaber->Value().toDouble(), 0);
    EXPECT_TRUE(p->oEd.lModify);
}

TEST_F(EditorPagina, SearchKeyInTheAccountCellChoosesFromThePicker)
{
    TModalHelper oModal;
    TVlmTabsFolder oFolder;
    auto* p = new TFldAsiento(&oFolder);
    p->New();
    oFolder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&oFolder));
    QApplication::setActiveWindow(&oFolder);
    ASSERT_TRUE(p->Alta());
    QString cFiltro;
    // The callback runs on the modal picker: it records the filter, selects 4300000001 and
    // confirms with Return.
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmSelCuenta*>(w);
        ASSERT_NE(f, nullptr);
        cFiltro = f->oLista.cFiltroCodigo();
        f->SetFila(f->oLista.Localiza(QStringLiteral("4300000001")));
        QTest::keyClick(f->oBrowse, Qt::Key_Return);
    });
    p->oBrowse->setFocus();
    Teclea(QString());                       // a line
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("43"));
    // F4 in the account cell opens the picker with a filter built from the typed "43".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    Procesa();
    // The chosen account fills both code and name, and the cursor moves to column 1, the text.
    EXPECT_EQ(cFiltro, QStringLiteral("43%"));
    EXPECT_EQ(p->oEd.Valor(0, C::CUENTA).toString(), QStringLiteral("4300000001"));
    EXPECT_EQ(p->oEd.Valor(0, C::NOMBRE).toString(), QStringLiteral("Cliente Uno"));
    EXPECT_EQ(p->oEdCuenta->Value().toString(), QStringLiteral("Cliente Uno"));
    EXPECT_EQ(p->oBrowse->currentIndex().column(), 1);  // on to the text
    // The text's editor is open (the focus follows once the window is active again).
    EXPECT_NE(qobject_cast<QComboBox*>(p->oBrowse->indexWidget(p->oBrowse->currentIndex())), nullptr);
}

TEST_F(EditorPagina, TagsTickedAreSavedAndUntickedForTheNextEntry)
{
    TScopedRecordingPresenter oRec;
    oCo.db().run(QStringLiteral("INSERT INTO Etiquetas (Nombre) VALUES ('Banco'), ('Revisar')"));
    TVlmTabsFolder oFolder;
    auto* p = new TFldAsiento(&oFolder);
    p->New();
    // The list shows one item for each of the two inserted tags.
    ASSERT_EQ(p->oLbxEtiq->count(), 2);
    ASSERT_TRUE(p->Alta());
    Linea(p->oEd, QStringLiteral("5720000000"), QStringLiteral("x"), QStringLiteral("D"), 10);
    Linea(p->oEd, QStringLiteral("4300000001"), QStringLiteral("x"), QStringLiteral("H"), 10);
    // Refreshes the page's state so the OK button reflects the now balanced entry.
    p->WMMorven(0);
    p->oLbxEtiq->item(0)->setCheckState(Qt::Checked);
    p->oLbxEtiq->item(1)->setCheckState(Qt::Checked);
    // "Desmarcar todas" unticks every item and empties aEtiquetas; afterwards only "Revisar" is
    // ticked again.
    p->oHypEtiq->OnClick(p->oHypEtiq);   // "Desmarcar todas"
    EXPECT_EQ(p->oLbxEtiq->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(p->oEd.aEtiquetas.isEmpty());
    p->oLbxEtiq->item(1)->setCheckState(Qt::Checked);
    const qint64 n = p->oEd.nAsientoMostrado;
    ASSERT_TRUE(p->oBtnOk->isEnabled());
    // Saving stores only the ticked tag and leaves the list unticked for the next entry.
    p->BtnOkClick();
    EXPECT_TRUE(oRec->aShown.isEmpty());
    TAsientoContable o(n);
    EXPECT_EQ(o.aEtiquet, QStringList{QStringLiteral("Revisar")});
    EXPECT_EQ(p->oLbxEtiq->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(EditorPagina, EditAsientoOpensTheEditorOrRefuses)
{
    TScopedRecordingPresenter oRec;
    RegistraPaginasDiario();
    TFrmMain oMain(false);
    // Looking up a missing number returns false and shows one message.
    EXPECT_FALSE(EDITASIENTO(42));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Asiento no econtrado. Es posible que haya sido borrado"));

    oCo.db().run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) VALUES "
                                "(9, '4', '2024-03-01', '5720000000', 'a', 'D', 50), (9, '4', '2024-03-01', '4300000001', 'a', 'H', 50)"));
    // Entry 9 in journal 4 opens as the main window's current page with both lines, its journal
    // and OK enabled, since 50/50 balances.
    ASSERT_TRUE(EDITASIENTO(9));
    auto* p = qobject_cast<TFldAsiento*>(oMain.CurrentPage());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->oEd.nAsientoMostrado, 9);
    EXPECT_EQ(p->oEd.nLineas(), 2);
    EXPECT_EQ(p->oCboTipo->currentText(), QStringLiteral("4"));
    EXPECT_TRUE(p->oBtnOk->isEnabled());
    // The cursor on the first line: the searches take its side and account.
    EXPECT_EQ(p->nFilaActual(), 0);
    // The cursor is on row 0, the debit on 5720000000, so the account search looks at the opposite
    // side, HABER; the tab takes the editor's caption.
    p->oBtnBusCta->click();
    EXPECT_EQ(p->oGbConcil->title(), QStringLiteral("P&osibles movimientos a conciliar por la cuenta 5720000000 en el HABER "));
    EXPECT_EQ(oMain.oFolder->tabText(oMain.oFolder->indexOf(p)), QStringLiteral("Edición de asiento"));
}

} // namespace
