// The account and third-party lookups: keys that resolve by themselves,
// keys that open the picker (and how it is pre-filtered), cancelling, and
// new accounts made from the picker.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "ModalHelper.h"
#include "components/TVlmControls.h"
#include "masters/Buscadores.h"
#include "masters/TFrmNuevaCuenta.h"
#include "masters/TFrmSelCuenta.h"
#include "masters/TFrmSelTercero.h"
#include "masters/TSelectores.h"
#include "platform/ui/VlmMsg.h"
#include "components/TBarraFiltros.h"
#include "services/Cuentas.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"

namespace {

// Each test gets a new TTestCompany in oCo, so the rows SetUp inserts never carry over from one
// test to the next.
class Selectores : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs, so no test works against a
        // company that failed to open.
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        // The tests that expect a picker window depend on this call. WithoutAPickerInstalled...
        // swaps the installed selectors out and puts them back afterwards.
        RegistraSelectores();
        // All three flags are false. NewAccountCodeChecks later sets the second one to show that a
        // read-only user loses the accept button.
        OSRV->SetUserRights(false, false, false);
        auto& db = oCo.db();
        // The codes are chosen so that each key lands on a known count. "4300" matches two
        // accounts and opens the picker. "4400", "40", "6" and "7" each match one account and
        // resolve by themselves.
        for (const auto& c : {std::pair{"4300000001", "Cliente Uno"}, {"4300000002", "Cliente Dos"},
                              {"4400000015", "Deudor Quince"}, {"6000000001", "Compras de mercaderías"},
                              {"7000000001", "Ventas de mercaderías"}, {"4000000009", "Proveedor Nueve"}})
            db.run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')"), {c.first, c.second});
        // Party 12: plain; 15: debtor with the 440 account; 16: customer 4300000016.
        db.run(QStringLiteral("INSERT INTO Terceros (Codigo, Nombre, Cif, Cliente, CuentaCliente) VALUES "
                              "(12, 'Doce SL', 'B12', 0, ''), (15, 'Quince SA', 'A15', 1, '4400000015'), "
                              "(16, 'Dieciséis SL', 'B16', 1, '4300000016'), (20, 'Proveedora Veinte', 'B20', 0, '')"));
        // Party 20 becomes the only supplier. Its account 4000000009 is what the mode-3 lookup and
        // the "proveedora" pick find.
        db.run(QStringLiteral("UPDATE Terceros SET Proveedor = 1, CuentaProveedor = '4000000009' WHERE Codigo = 20"));
        // The lists only reload when flagged (see ListsReloadOnlyWhenFlagged), so without these
        // refreshes the rows just inserted would stay invisible to the lookups.
        CUENTASFORZARREFRESCO();
        TERCEROSFORZARREFRESCO();
    }
    TTestCompany oCo;
};

// The picker's filter bar: anywhere, or at the start with a trailing "%";
// case and accents ignored; "%" and "_" inside are plain characters.
TEST(FiltroColumna, Table)
{
    // A trailing "%" anchors the filter at the start. For example, "430%" fails on "1430000000",
    // while "430" finds it anywhere. In "Banco 50%" the "%" is taken as the anchor, so "50" must
    // begin the value and the case fails. "_" is only matched by itself. An empty filter matches
    // everything; an empty value fails a non-empty filter.
    const struct {
        const char* cValor;
        const char* cFiltro;
        bool lCoincide;
    } aCasos[] = {
        {"Caja, euros", "caja", true},   {"Caja, euros", "EUROS", true},  {"4300000001", "4300%", true},
        {"1430000000", "430%", false},   {"1430000000", "430", true},     {"Camión", "camion", true},
        {"Cañón", "CANON", true},        {"Banco 50%", "50%", false},     {"a_b", "_", true},
        {"axb", "a_b", false},           {"anything", "", true},          {"", "x", false},
    };
    // The streamed value and filter name the failing row, because the loop reports every case
    // instead of stopping at the first.
    for (const auto& c : aCasos)
        EXPECT_EQ(FiltroColumnaCoincide(QString::fromUtf8(c.cValor), QString::fromUtf8(c.cFiltro)), c.lCoincide)
            << c.cValor << " / " << c.cFiltro;
}

TEST_F(Selectores, AccountRangesKeepTheirGroups)
{
    // Carga loads every account with no range applied, which gives the full count taken below.
    TListaCuentas oLista;
    oLista.Carga();
    const struct {
        int nRango;
        const char* aPrefijos[2];
    } aCasos[] = {{2, {"43", "44"}}, {3, {"40", "41"}}, {4, {"6", "6"}}, {5, {"7", "7"}}};
    // Every range is compared with this full count, so each must return some rows but strictly
    // fewer than all of them.
    const int nTodas = oLista.nFilas();
    for (const auto& c : aCasos) {
        // Ranges with a single group repeat their prefix in both slots, so the same two-prefix
        // check covers all four cases.
        oLista.SetRango(c.nRango);
        ASSERT_GT(oLista.nFilas(), 0) << c.nRango;
        EXPECT_LT(oLista.nFilas(), nTodas);
        for (int i = 0; i < oLista.nFilas(); ++i)
            EXPECT_TRUE(oLista.cCodigo(i).startsWith(c.aPrefijos[0]) || oLista.cCodigo(i).startsWith(c.aPrefijos[1]))
                << c.nRango << " " << oLista.cCodigo(i).toStdString();
    }
    // Range 1 is the unrestricted view: going back to it must bring back exactly the original row
    // count.
    oLista.SetRango(1);
    EXPECT_EQ(oLista.nFilas(), nTodas);
}

TEST_F(Selectores, KeysThatResolveWithoutWindow)
{
    // TModalHelper counts any window that opens without a scripted step; the final check on
    // nInesperados proves none did.
    TModalHelper oModal;
    const struct {
        const char* cClave;
        const char* cCodigo;
        const char* cNombre;
    } aCasos[] = {
        {"40", "4000000009", "Proveedor Nueve"},      // one account begins with 40
        {"4400", "4400000015", "Deudor Quince"},
        {"compras", "6000000001", "Compras de mercaderías"},  // name, any case
        {"VENTAS DE", "7000000001", "Ventas de mercaderías"},
    };
    for (const auto& c : aCasos) {
        // The name starts as "viejo" and the balance as -1, so the checks show that both outputs
        // are overwritten, not merely left alone.
        QString cCodigo = QString::fromUtf8(c.cClave), cNombre = QStringLiteral("viejo");
        double nSaldo = -1;
        ASSERT_TRUE(BUSCACUENTA(cCodigo, cNombre, nSaldo)) << c.cClave;
        EXPECT_EQ(cCodigo, QString::fromUtf8(c.cCodigo));
        EXPECT_EQ(cNombre, QString::fromUtf8(c.cNombre));
        // The fixture has no entries, so every resolved account reports a balance of 0.
        EXPECT_EQ(nSaldo, 0);
    }
    // "4300" with one account under it resolves by itself too.
    oCo.db().run(QStringLiteral("DELETE FROM Cuentas WHERE Codigo = '4300000002'"));
    // With 4300000002 deleted, "4300" has one account under it and resolves to 4300000001 without
    // the picker.
    QString cCodigo = QStringLiteral("4300"), cNombre;
    double nSaldo = 0;
    ASSERT_TRUE(BUSCACUENTA(cCodigo, cNombre, nSaldo));
    EXPECT_EQ(cCodigo, QStringLiteral("4300000001"));
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
}

TEST_F(Selectores, BalanceOfTheResolvedAccountIsThisYearsDebitMinusCredit)
{
    // Account 4000000009 gets 250.5 on the credit side ('H') and 50.25 on the debit side ('D').
    // Debit minus credit is 50.25 - 250.5 = -200.25.
    oCo.db().run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) VALUES "
                                "(1, '1', '2024-02-01', '4000000009', 'x', 'H', 250.5), "
                                "(1, '1', '2024-02-01', '6000000001', 'x', 'D', 250.5), "
                                "(2, '1', '2024-03-01', '4000000009', 'y', 'D', 50.25), "
                                "(2, '1', '2024-03-01', '6000000001', 'y', 'H', 50.25)"));
    // "4000" has only 4000000009 under it, so it resolves without a window and returns the balance
    // directly.
    QString cCodigo = QStringLiteral("4000"), cNombre;
    double nSaldo = 0;
    ASSERT_TRUE(BUSCACUENTA(cCodigo, cNombre, nSaldo));
    EXPECT_DOUBLE_EQ(nSaldo, -200.25);
}

TEST_F(Selectores, NameWildcardsAreLiteral)
{
    // "%" and "_" typed by the user must not match every account.
    TModalHelper oModal;
    // The step closes the picker with result 2, which BUSCACUENTA treats as nothing chosen.
    oModal.Paso([](QWidget* w) { static_cast<QDialog*>(w)->done(2); });
    // If "_" were a wildcard, "_ompras" would match "Compras de mercaderías" alone and resolve
    // silently. Taken literally, it matches nothing, so the picker opens.
    QString cCodigo = QStringLiteral("_ompras"), cNombre;
    double nSaldo = 0;
    EXPECT_FALSE(BUSCACUENTA(cCodigo, cNombre, nSaldo));
    // One step done proves the lookup reached the picker instead of matching every name.
    EXPECT_EQ(oModal.nPasosHechos(), 1);  // it went to the picker
}

// With empty selectors a key needing a choice fails at once, clearing its outputs as a cancel
// would, while keys with a single match still resolve.
TEST_F(Selectores, WithoutAPickerInstalledAKeyThatNeedsItIsCancelledWithoutAWindow)
{
    // Logic run without a screen (scripts, tests of the core) must never block on a window.
    const TSelectorCuenta bCuenta = SetSelectorCuenta({});
    // SetSelectorCuenta and SetSelectorTercero return the previous selectors. Only non-fatal
    // EXPECTs follow, so the restore at the end always runs.
    const TSelectorTercero bTercero = SetSelectorTercero({});
    TModalHelper oModal;
    // The outputs start non-empty, so the checks show that a refused lookup clears the code and
    // name and zeroes the balance.
    QString cCodigo = QStringLiteral("4300"), cNombre = QStringLiteral("algo");
    double nSaldo = 12.5;
    EXPECT_FALSE(BUSCACUENTA(cCodigo, cNombre, nSaldo));
    EXPECT_EQ(cCodigo, QString());
    EXPECT_EQ(cNombre, QString());
    EXPECT_EQ(nSaldo, 0);
    QString cUnica = QStringLiteral("4400");
    // "4400" has one account, so it needs no picker even when none is installed.
    EXPECT_TRUE(BUSCACUENTA(cUnica, cNombre, nSaldo));  // one account resolves by itself
    EXPECT_EQ(cUnica, QStringLiteral("4400000015"));
    // "zzz" names no party; with no third-party selector, the lookup returns no record and opens
    // nothing.
    EXPECT_FALSE(BUSCATERCERO(QStringLiteral("zzz"), false, 0).has_value());
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
    SetSelectorCuenta(bCuenta);
    SetSelectorTercero(bTercero);
}

TEST_F(Selectores, TwoMatchesOpenThePickerFilteredAndCancelClearsEverything)
{
    TModalHelper oModal;
    int nFilas = -1;
    QString cFiltro;
    // The step records what the picker was given before Escape cancels it.
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmSelCuenta*>(w);
        ASSERT_NE(f, nullptr);
        nFilas = f->oLista.nFilas();
        cFiltro = f->oLista.cFiltroCodigo();
        QTest::keyClick(f->oBrowse, Qt::Key_Escape);
    });
    QString cCodigo = QStringLiteral("4300"), cNombre = QStringLiteral("algo");
    double nSaldo = 12.5;
    EXPECT_FALSE(BUSCACUENTA(cCodigo, cNombre, nSaldo));
    EXPECT_EQ(nFilas, 2);
    // The code key is turned into a start-anchored filter: "4300" becomes "4300%", leaving
    // 4300000001 and 4300000002.
    EXPECT_EQ(cFiltro, QStringLiteral("4300%"));
    EXPECT_EQ(cCodigo, QString());
    EXPECT_EQ(cNombre, QString());
    EXPECT_EQ(nSaldo, 0);
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
}

TEST_F(Selectores, LocateModePositionsWithoutFiltering)
{
    TModalHelper oModal;
    int nFilas = -1, nTodas = -1;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmSelCuenta*>(w);
        nFilas = f->oLista.nFilas();
        // Clearing the filter inside the step gives the unfiltered count, to compare with what the
        // picker showed.
        f->oLista.oDs()->clearFilter();
        nTodas = f->oLista.nFilas();
        // Return chooses the current row. The result being 4300000002 shows the ">" key positioned
        // the list on that code.
        QTest::keyClick(f->oBrowse, Qt::Key_Return);
    });
    // A leading ">" asks the picker to locate the code, not to filter on it.
    QString cCodigo = QStringLiteral(">4300000002"), cNombre;
    double nSaldo = 0;
    ASSERT_TRUE(BUSCACUENTA(cCodigo, cNombre, nSaldo));
    EXPECT_EQ(nFilas, nTodas);
    // The fixture has six accounts, so more than five rows shows the list was not narrowed.
    EXPECT_GT(nTodas, 5);
    EXPECT_EQ(cCodigo, QStringLiteral("4300000002"));
    EXPECT_EQ(cNombre, QStringLiteral("Cliente Dos"));
}

// Text that is not a code filters the name column. "cliente" matches the two "Cliente" accounts,
// so the picker opens with the code filter empty.
TEST_F(Selectores, NameFragmentOfTwoFiltersTheNameColumn)
{
    TModalHelper oModal;
    QString cFiltro;
    int nFilas = 0;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmSelCuenta*>(w);
        cFiltro = f->oLista.cFiltroNombre();
        nFilas = f->oLista.nFilas();
        // The range keys: "S" moves to customers (43, 44), which hides neither.
        QTest::keyClick(f->oBrowse, Qt::Key_S);
        // "S" switches to range 2 (43 and 44). Both rows are 43 accounts, so the count stays 2.
        EXPECT_EQ(f->oLista.nRango(), 2);
        EXPECT_EQ(f->oLista.nFilas(), 2);
        // Down then Return picks the second row, 4300000002, so the list starts on the first row.
        QTest::keyClick(f->oBrowse, Qt::Key_Down);
        QTest::keyClick(f->oBrowse, Qt::Key_Return);
    });
    QString cCodigo = QStringLiteral("cliente"), cNombre;
    double nSaldo = 0;
    ASSERT_TRUE(BUSCACUENTA(cCodigo, cNombre, nSaldo));
    EXPECT_EQ(cFiltro, QStringLiteral("cliente"));
    EXPECT_EQ(nFilas, 2);
    EXPECT_EQ(cCodigo, QStringLiteral("4300000002"));
}

// The "." shorthand is a whole code in every lookup: it resolves by itself,
// and forced or not found it filters the picker on the expanded code.
TEST_F(Selectores, DotShorthandIsExpandedBeforeTheLookup)
{
    // The extra account gives "472.5" one exact match. Refreshing makes the list see it.
    oCo.db().run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4720000005', 'IVA soportado 5', 'D')"));
    CUENTASFORZARREFRESCO();
    {
        TModalHelper oModal;
        // The dot expands to ten digits: "472" plus six zeros plus "5" gives 4720000005, which
        // exists and resolves without the picker.
        QString cCodigo = QStringLiteral("472.5"), cNombre;
        double nSaldo = 0;
        ASSERT_TRUE(BUSCACUENTA(cCodigo, cNombre, nSaldo));
        EXPECT_EQ(cCodigo, QStringLiteral("4720000005"));
        EXPECT_EQ(cNombre, QStringLiteral("IVA soportado 5"));
        EXPECT_EQ(oModal.nInesperados(), 0);
    }
    // "472.5" is forced (second argument true) and opens the picker though it exists. "472.9" is
    // not forced but has no account, so it also opens the picker.
    for (const char* cClave : {"472.5", "472.9"}) {
        SCOPED_TRACE(cClave);
        TModalHelper oModal;
        QString cFiltro;
        int nFilas = -1;
        oModal.Paso([&](QWidget* w) {
            auto* f = qobject_cast<TFrmSelCuenta*>(w);
            ASSERT_NE(f, nullptr);
            cFiltro = f->oLista.cFiltroCodigo();
            nFilas = f->oLista.nFilas();
            QTest::keyClick(f->oBrowse, Qt::Key_Escape);
        });
        QString cCodigo = QString::fromLatin1(cClave);
        EXPECT_FALSE(BUSCACUENTA(cCodigo, qstrcmp(cClave, "472.5") == 0));
        // In both cases the filter is the expanded code with the start anchor, not the dotted text
        // typed.
        EXPECT_EQ(cFiltro, FORMATCUENTA(QString::fromLatin1(cClave)) + QLatin1Char('%'));
        // The forced key's account is listed (one row); the missing one leaves an empty list.
        EXPECT_EQ(nFilas, qstrcmp(cClave, "472.5") == 0 ? 1 : 0);
    }
}

// Enter in a filter of the picker shows the rows it leaves on the list and
// chooses nothing; on the list it chooses the row.
TEST_F(Selectores, EnterInTheFilterShowsTheListBeforeChoosing)
{
    TModalHelper oModal;
    bool lAbierto = false;
    QWidget* oFocoTrasIntro = nullptr;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmSelCuenta*>(w);
        ASSERT_NE(f, nullptr);
        // Filter box 1 is the one that leaves two rows for "cliente", the name filter.
        QLineEdit* e = f->oFiltros->Edit(1);
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("cliente"));
        ASSERT_EQ(f->oLista.nFilas(), 2);
        // Return in a filter box must not choose. The dialog stays visible and focus goes to the
        // list, checked below.
        QTest::keyClick(e, Qt::Key_Return);
        lAbierto = f->isVisible();
        oFocoTrasIntro = f->focusWidget();
        QTest::keyClick(f->oBrowse, Qt::Key_Down);
        QTest::keyClick(f->oBrowse, Qt::Key_Return);
    });
    QString cCodigo, cNombre;
    double nSaldo = 0;
    // The fourth argument forces the picker even with an empty code.
    ASSERT_TRUE(BUSCACUENTA(cCodigo, cNombre, nSaldo, true));
    EXPECT_TRUE(lAbierto);
    // The focus after Enter is the list of the instance Instancia returns, the same dialog the
    // step drove.
    EXPECT_EQ(oFocoTrasIntro, static_cast<QWidget*>(TFrmSelCuenta::Instancia()->oBrowse));
    EXPECT_EQ(cCodigo, QStringLiteral("4300000002"));
}

TEST_F(Selectores, NewAccountFromThePickerIsTheOneChosen)
{
    // The recorder captures messages instead of showing them; an empty record at the end shows the
    // new account raised none.
    TScopedRecordingPresenter oRec;
    TModalHelper oModal;
    // The first step presses Insert in the picker, which opens the new-account dialog handled by
    // the second step.
    oModal.Paso([&](QWidget* w) { QTest::keyClick(qobject_cast<TFrmSelCuenta*>(w)->oBrowse, Qt::Key_Insert); });
    oModal.Paso([&](QWidget* w) {
        auto* n = qobject_cast<TFrmNuevaCuenta*>(w);
        ASSERT_NE(n, nullptr);
        // "430.7" expands like a lookup key: 430 plus six zeros plus 7 gives 4300000007.
        QTest::keyClicks(n->oEdCodigo, QStringLiteral("430.7"));
        EXPECT_TRUE(n->EdCodigoExit());
        EXPECT_EQ(n->oEdCodigo->text(), QStringLiteral("4300000007"));
        QTest::keyClicks(n->oEdNombre, QStringLiteral("Cliente Siete"));
        ASSERT_TRUE(n->oBtnOk->isEnabled());
        // Accepting the new-account dialog saves the account; the picker then returns it as the
        // choice.
        n->BtnOkClick();
    });
    QString cCodigo = QStringLiteral("4300"), cNombre;
    double nSaldo = 0;
    ASSERT_TRUE(BUSCACUENTA(cCodigo, cNombre, nSaldo));
    EXPECT_EQ(cCodigo, QStringLiteral("4300000007"));
    EXPECT_EQ(cNombre, QStringLiteral("Cliente Siete"));
    EXPECT_TRUE(OSRV->ExisteCuenta(QStringLiteral("4300000007")));
    EXPECT_EQ(OSRV->GetCuentaTipo(QStringLiteral("4300000007")), QStringLiteral("D"));
    // No message was shown across the picker, the new account and its save.
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

// Each row sets the code, leaves the box (EdCodigoExit) and checks the result, the accept button
// and any message.
TEST_F(Selectores, NewAccountCodeChecks)
{
    TScopedRecordingPresenter oRec;
    TFrmNuevaCuenta oDlg;
    const struct {
        const char* cTecleado;
        bool lOk;
        const char* cMensaje;
    } aCasos[] = {
        {"4300000001", false, "Ya existe una cuenta con dicho código"},
        {"999.1", false, "No se encontró la cuenta de agrupación 999"},
        {"100", false, "El código de una cuenta contable ha de tener 10 dígitos"},
        {"-43.9+", true, ""},
    };
    // The recorder is cleared per case, so each case is checked on its own message only.
    for (const auto& c : aCasos) {
        oRec->aShown.clear();
        oDlg.oEdCodigo->setText(QString::fromUtf8(c.cTecleado));
        EXPECT_EQ(oDlg.EdCodigoExit(), c.lOk) << c.cTecleado;
        // The accept button is enabled exactly when the code passed.
        EXPECT_EQ(oDlg.oBtnOk->isEnabled(), c.lOk);
        if (c.lOk)
            EXPECT_TRUE(oRec->aShown.isEmpty());
        else {
            ASSERT_EQ(oRec->aShown.size(), 1);
            EXPECT_EQ(oRec->aShown[0].cText, QString::fromUtf8(c.cMensaje));
        }
    }
    // The last case leaves its expansion in the box: "43" plus seven zeros plus "9" gives
    // 4300000009.
    EXPECT_EQ(oDlg.oEdCodigo->text(), QStringLiteral("4300000009"));
    // A read-only user never gets the accept button.
    OSRV->SetUserRights(false, true, false);
    // "430.10" expands to 4300000010, which is valid, but the read-only flag keeps the button
    // disabled.
    oDlg.oEdCodigo->setText(QStringLiteral("430.10"));
    EXPECT_TRUE(oDlg.EdCodigoExit());
    EXPECT_FALSE(oDlg.oBtnOk->isEnabled());
    // An empty code is refused on accepting.
    oRec->aShown.clear();
    // An empty box is only caught on accept, with its own message.
    oDlg.oEdCodigo->clear();
    oDlg.BtnOkClick();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Código de cuenta inválido"));
}

TEST_F(Selectores, ThirdPartyKeysThatResolveWithoutWindow)
{
    TModalHelper oModal;
    // The key may be text or a number; nModo picks how it is read.
    const struct {
        QVariant xClave;
        int nModo;
        qint64 nCodigo;
    } aCasos[] = {
        {QStringLiteral("12"), 0, 12},
        {12, 1, 12},
        {QStringLiteral(".15"), 2, 15},          // no 4300000015: the 440 account
        {QStringLiteral(".16"), 2, 16},          // 4300000016
        {QStringLiteral("430.16"), 2, 16},       // account-like, expanded
        {QStringLiteral("4000000009"), 3, 20},
    };
    // "430.16" and ".16" both reach 4300000016. ".15" has no 4300000015, so mode 2 falls back to
    // party 15 and its 440 account. Mode 3 finds party 20 by its supplier account.
    for (const auto& c : aCasos) {
        auto r = BUSCATERCERO(c.xClave, false, c.nModo);
        ASSERT_TRUE(r.has_value()) << c.xClave.toString().toStdString() << " modo " << c.nModo;
        EXPECT_EQ(r->value(QStringLiteral("Codigo")).toLongLong(), c.nCodigo);
        // Each result carries the whole party record, not only the code.
        EXPECT_TRUE(r->contains(QStringLiteral("CuentaCliente")));
    }
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
}

TEST_F(Selectores, ThirdPartyPickerPrefilters)
{
    // A row gives the key, the column expected to be filtered and its text, the rows left and
    // whether the account column shows.
    const struct {
        QVariant xClave;
        int nModo;
        int nColumna;          // filter expected, -1 none
        const char* cFiltro;
        int nFilas;
        bool lCuentaVisible;   // mode 0 leaves the account column as it was
    } aCasos[] = {
        {QStringLiteral(".17"), 2, TListaTerceros::ColCuenta, "4300000017", 0, true},
        {QStringLiteral("0"), 0, -1, "", 4, true},
        {QStringLiteral(""), 1, -1, "", 4, false},
        {QStringLiteral("quince"), 0, TListaTerceros::ColNombre, "quince", 1, false},
        {QStringLiteral("9"), 0, TListaTerceros::ColCodigo, "9", 0, false},
        {QStringLiteral("S"), 2, TListaTerceros::ColNombre, "S", 2, true},   // customers only
    };
    // "S" in mode 2 matches "Quince SA" and "Dieciséis SL" but not "Doce SL", which also has an
    // "S" but is not a customer, so two rows remain.
    for (const auto& c : aCasos) {
        TModalHelper oModal;
        int nFilas = -1;
        // Every column's filter is read, so the check also proves the columns that should be empty
        // are.
        QString aFiltros[TListaTerceros::NUM_COLUMNAS];
        bool lCuentaVisible = false;
        oModal.Paso([&](QWidget* w) {
            auto* f = qobject_cast<TFrmSelTercero*>(w);
            nFilas = f->oLista.nFilas();
            for (int i = 0; i < TListaTerceros::NUM_COLUMNAS; ++i)
                aFiltros[i] = f->oLista.cFiltro(i);
            // Column 2 of the browse is taken as the account column whose visibility each mode
            // sets.
            lCuentaVisible = !f->oBrowse->isColumnHidden(2);
            QTest::keyClick(f->oBrowse, Qt::Key_Escape);
        });
        EXPECT_FALSE(BUSCATERCERO(c.xClave, false, c.nModo).has_value());
        const std::string cCaso = c.xClave.toString().toStdString();
        // Every key here must reach the picker exactly once before Escape cancels it.
        ASSERT_EQ(oModal.nPasosHechos(), 1) << cCaso;
        for (int i = 0; i < TListaTerceros::NUM_COLUMNAS; ++i)
            EXPECT_EQ(aFiltros[i], i == c.nColumna ? QString::fromUtf8(c.cFiltro) : QString()) << cCaso << " col " << i;
        EXPECT_EQ(nFilas, c.nFilas) << cCaso;
        EXPECT_EQ(lCuentaVisible, c.lCuentaVisible) << cCaso;
    }
}

TEST_F(Selectores, ThirdPartyForcedShorthandFallsBackToThePartyFound)
{
    TModalHelper oModal;
    // Closing with result 2 chooses nothing. The forced ".16" lookup still returns party 16, found
    // from 4300000016 before the picker opened.
    oModal.Paso([](QWidget* w) { static_cast<QDialog*>(w)->done(2); });
    auto r = BUSCATERCERO(QStringLiteral(".16"), true, 2);
    EXPECT_EQ(oModal.nPasosHechos(), 1);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->value(QStringLiteral("Codigo")).toLongLong(), 16);

    // Chosen in the picker: the row's whole record.
    oModal.Paso([](QWidget* w) {
        auto* f = qobject_cast<TFrmSelTercero*>(w);
        QTest::keyClick(f->oBrowse, Qt::Key_Return);
    });
    // "proveedora" leaves only party 20 in the picker, and Return picks it with its supplier
    // account.
    r = BUSCATERCERO(QStringLiteral("proveedora"), true, 0);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->value(QStringLiteral("Codigo")).toLongLong(), 20);
    EXPECT_EQ(r->value(QStringLiteral("CuentaProveedor")).toString(), QStringLiteral("4000000009"));
}

TEST_F(Selectores, ListsReloadOnlyWhenFlagged)
{
    TListaCuentas oLista;
    // The first call loads because nothing is loaded yet. The second, after an insert, must not
    // reload.
    oLista.CargaSiHaceFalta();
    const int n = oLista.nFilas();
    oCo.db().run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre) VALUES ('4300000003', 'Tres')"));
    oLista.CargaSiHaceFalta();
    EXPECT_EQ(oLista.nFilas(), n);
    // Only after the refresh flag does the next conditional load pick up the new account.
    CUENTASFORZARREFRESCO();
    oLista.CargaSiHaceFalta();
    EXPECT_EQ(oLista.nFilas(), n + 1);
}

} // namespace
