// The journal and work-session pages: what they decide without widgets
// (TVistaApuntes) and the pages over a real company, offscreen.
#include <gtest/gtest.h>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "components/TVlmControls.h"
#include "journal/TAsientoContable.h"
#include "journal/editor/TFldAsiento.h"
#include "journal/pages/TFldApuntes.h"
#include "journal/pages/TModeloApuntes.h"
#include "journal/pages/TVistaApuntes.h"
#include "masters/empresas/TFldEmpresas.h"
#include "platform/ui/VlmMsg.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TFrmMain.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include "tests/support/TTestCompany.h"

namespace {

// Tests, with Google Test, the journal pages. The first tests check the helpers of TVistaApuntes,
// TVistaSesion, TVistaDiario and TModeloApuntes, which decide totals, colours, pictures, dates and
// number text without any widget. The rest build TFldApuntes and TFldSesion pages inside a
// TVlmTabsFolder over a fresh TTestCompany. The fixture saves entries through TAsientoContable,
// then drives the pages by key clicks or direct calls and checks both the grid and the stored
// rows. Messages are caught by TScopedRecordingPresenter, whose queued answers reply to the
// questions in the order they are asked and whose aShown list keeps what was shown. kPregBorrar is
// the delete question the delete tests expect.
const QString kPregBorrar = QStringLiteral("¿Desea suprimir el asiento seleccionado?");

class Paginas : public ::testing::Test {
protected:
    // Runs before each test. ASSERT_TRUE stops the test at once if the company could not be built,
    // so no step below touches a broken database. All three rights flags are set false here;
    // ReadOnlyUserAddsNothing turns the second one on to get a read-only user.
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        OSRV->SetUserRights(false, false, false);
        // Adds the two accounts the hand-written rows and Graba use on the customer and sales
        // sides.
        oCo.db().run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES "
                                    "('4300000001', 'Cliente Uno', 'D'), ('7000000001', 'Ventas', 'H')"));
        // Registers the page keys, so the main-window tests can open "Apuntes" and "Sesion" by
        // name.
        RegistraPaginasDiario();
        RegistraPaginasApuntes();
    }
    // A two-line entry saved through the books; its number.
    static qint64 Graba(const QString& cDiario, const QDate& d, double nImporte, const QString& cTexto = QStringLiteral("Cobro"))
    {
        // Saves a balanced entry: the same amount on the debit and credit sides. EXPECT_TRUE is
        // used rather than ASSERT_TRUE because Google Test allows ASSERT only in functions that
        // return void. The entry number is filled in by GrabaAsiento.
        TAsientoContable o;
        o.cDiario = cDiario;
        o.dFecha = d;
        o.AddApunte("5720000000", cTexto, "D", nImporte);
        o.AddApunte("4300000001", cTexto, "H", nImporte);
        EXPECT_TRUE(o.GrabaAsiento()) << o.cError.toStdString();
        return o.nAsiento;
    }
    // Counts straight from the company database, bypassing the page, so a test can check what was
    // really stored or removed.
    qint64 nFilas(const QString& cSql) { return oCo.db().scalar(cSql).toLongLong(); }
    // The journal page of a folder, showing a journal and a date.
    TFldApuntes* Diario(TVlmTabsFolder& oFolder, const QString& cTipo, const QDate& d)
    {
        // The folder is the Qt parent, so it owns and deletes the page. The tests read rows right
        // after the combo and date are set, with no SetData call, so they rely on these two
        // changes reloading the grid.
        auto* p = new TFldApuntes(&oFolder);
        p->cKey = QStringLiteral("Apuntes");
        p->New();
        p->oCboTipo->setCurrentText(cTipo);
        p->oDatFecha->setDate(d);
        return p;
    }
    static QStringList Columna(TFormFolder* p, int nCol)
    {
        // Reads the shown text of one column for every model row, hidden rows included, because
        // rowCount counts rows the filter bar hides.
        QStringList a;
        for (int r = 0; r < p->oBrowse->model()->rowCount(); ++r)
            a << p->oBrowse->model()->index(r, nCol).data().toString();
        return a;
    }
    // Google Test builds a new fixture for each test, so each test gets its own company and rows.
    TTestCompany oCo;
};

// ---------------------------------------------------------------- without widgets

TEST(VistaApuntes, TotalsCountEverySideOtherThanDebitAsCredit)
{
    // Only TIPO and IMPORTE are filled in each row; the totals read no other field.
    TVistaSesion v;
    v.oDs->setStructure({{"TIPO", 'C', 1, 0}, {"IMPORTE", 'N', 13, 2}, {"NOMCTA", 'C', 60, 0}, {"SALDOCTA", 'N', 13, 2}});
    v.oDs->setRows({{"D", 0.1}, {"D", 0.2}, {"H", 0.3}, {"X", 5}, {"", 1.25}, {"d", 2}});
    // Debit takes "D" and "d": 0.1 + 0.2 + 2 = 2.3. Every other side counts as credit, "X" and ""
    // included: 0.3 + 5 + 1.25 = 6.55. The difference is 2.3 − 6.55 = −4.25.
    v.CalculaTotales();
    EXPECT_DOUBLE_EQ(v.nDebe, 2.3);
    EXPECT_DOUBLE_EQ(v.nHaber, 6.55);
    EXPECT_DOUBLE_EQ(v.nDifer, -4.25);
    // 0.1 + 0.2 in doubles is 0.30000000000000004, so plain addition would leave a residue of
    // about 5.5e-17 against 0.3.
    v.oDs->setRows({{"D", 0.1}, {"D", 0.2}, {"H", 0.3}});
    v.CalculaTotales();
    EXPECT_EQ(v.nDifer, 0.0);  // exactly: the sums are in cents
}

TEST(VistaApuntes, ColoursPicturesAndStartDate)
{
    // Codes 1 to 6 each get their own background. 0, 7 and −1 fall back to white, so any code
    // outside 1–6 gives white.
    const struct {
        int n;
        unsigned c;
    } aColores[] = {{0, 0xFFFFFF}, {1, 0xFFF7C4}, {2, 0xF5D6FF}, {3, 0xFFAFB5}, {4, 0xC4FFC4},
                    {5, 0xC1FFFC}, {6, 0xC1C2FF}, {7, 0xFFFFFF}, {-1, 0xFFFFFF}};
    for (const auto& c : aColores)
        EXPECT_EQ(TVistaApuntes::ColorFondo(c.n), c.c) << c.n;
    // The bool picks the clip and the count picks the tag. Both give "tag-clip", the count alone
    // gives "tag", the bool alone gives "document_attachment", and neither gives an empty name.
    EXPECT_EQ(TVistaApuntes::ImagenNota(true, 2), QStringLiteral("tag-clip"));
    EXPECT_EQ(TVistaApuntes::ImagenNota(false, 1), QStringLiteral("tag"));
    EXPECT_EQ(TVistaApuntes::ImagenNota(true, 0), QStringLiteral("document_attachment"));
    EXPECT_EQ(TVistaApuntes::ImagenNota(false, 0), QString());
    // The day and month are kept and the year is replaced. 29 February has no match in 2023, so it
    // becomes the 28th.
    EXPECT_EQ(TVistaDiario::FechaInicial(2023, QDate(2024, 2, 29)), QDate(2023, 2, 28));
    EXPECT_EQ(TVistaDiario::FechaInicial(2024, QDate(2026, 12, 12)), QDate(2024, 12, 12));
    // The number text uses dots as thousands separators and a comma before the decimals. −0.004
    // rounds to zero and shows with no minus sign. With 0 decimals there is no comma.
    EXPECT_EQ(TModeloApuntes::MuestraNumero(1234567.8, 2), QStringLiteral("1.234.567,80"));
    EXPECT_EQ(TModeloApuntes::MuestraNumero(-0.004, 2), QStringLiteral("0,00"));
    EXPECT_EQ(TModeloApuntes::MuestraNumero(1234, 0), QStringLiteral("1.234"));
}

// ---------------------------------------------------------------- journal page

TEST_F(Paginas, JournalPageListsTheLinesOfItsJournalAndDateAndStepsBetweenDates)
{
    const QDate d1(2024, 3, 1), d2(2024, 3, 5);
    // Journal 1 gets two entries on d1 and one on d2. The entry in journal 2 on d1 must not appear
    // on this page.
    const qint64 a1 = Graba("1", d1, 100), a2 = Graba("1", d1, 20.5), a3 = Graba("1", d2, 7);
    Graba("2", d1, 999);  // another journal
    TVlmTabsFolder oFolder;
    TFldApuntes* p = Diario(oFolder, QStringLiteral("1"), d1);
    // Two entries of two lines each; the d2 entry and journal 2 are left out.
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 4);
    // Columns: note, account, document, text, side, amount, entry...
    EXPECT_EQ(Columna(p, 1), (QStringList{"5720000000", "4300000001", "5720000000", "4300000001"}));
    // The document column numbers the day's entries 1 and 2, apart from the entry numbers in
    // column 6.
    EXPECT_EQ(Columna(p, 2), (QStringList{"1", "1", "2", "2"}));
    EXPECT_EQ(Columna(p, 5), (QStringList{"100,00", "100,00", "20,50", "20,50"}));
    EXPECT_EQ(Columna(p, 6), (QStringList{QString::number(a1), QString::number(a1), QString::number(a2), QString::number(a2)}));
    // 100 + 20.5 = 120.5 on each side, so the difference is 0.
    EXPECT_DOUBLE_EQ(p->oEdDebe->Value().toDouble(), 120.5);
    EXPECT_DOUBLE_EQ(p->oEdHaber->Value().toDouble(), 120.5);
    EXPECT_DOUBLE_EQ(p->oEdDifer->Value().toDouble(), 0);
    // The name box follows the current row, which is first on load, and shows that account's
    // stored name trimmed.
    EXPECT_EQ(p->oEdNombre->Value().toString(), OSRV->GetDSEmpresa()->scalar(
        QStringLiteral("SELECT Nombre FROM Cuentas WHERE Codigo = '5720000000'")).toString().trimmed());

    int nPitidos = 0;
    // SetPitido swaps the beep for a counter and returns the old handler. The old handler is put
    // back further down, so later code beeps as before.
    auto bAntes = SetPitido([&nPitidos] { ++nPitidos; });
    // "S" in the grid: the next date with lines; again: none, a beep and no move.
    p->oBrowse->setFocus();
    // "S" skips 2–4 March, which have no lines in journal 1, and lands on d2 with that day's
    // single entry.
    QTest::keyClick(p->oBrowse, Qt::Key_S);
    EXPECT_EQ(p->oDatFecha->date(), d2);
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 2);
    EXPECT_EQ(Columna(p, 6).first(), QString::number(a3));
    // No later date has lines, so the call only beeps and the page keeps d2.
    p->DiarioSiguiente();
    EXPECT_EQ(nPitidos, 1);
    EXPECT_EQ(p->oDatFecha->date(), d2);
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 2);
    // Back from the first date: a beep, the date and lines stay.
    QTest::keyClick(p->oBrowse, Qt::Key_A);
    EXPECT_EQ(p->oDatFecha->date(), d1);
    p->DiarioAnterior();
    EXPECT_EQ(nPitidos, 2);
    EXPECT_EQ(p->oDatFecha->date(), d1);
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 4);
    SetPitido(bAntes);

    // The journal combo reloads.
    p->oCboTipo->setCurrentText(QStringLiteral("2"));
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 2);
    EXPECT_EQ(Columna(p, 5).first(), QStringLiteral("999,00"));
}

TEST_F(Paginas, EntrySavedThroughTheBooksShowsAfterRefresh)
{
    const QDate d(2024, 6, 15);
    TVlmTabsFolder oFolder;
    TFldApuntes* p = Diario(oFolder, QStringLiteral("3"), d);
    // Journal 3 has nothing on that day yet.
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 0);
    const qint64 n = Graba("3", d, 42.42, QStringLiteral("Pago alquiler"));
    // The page does not watch the database. Lines saved elsewhere show only after SetData reloads.
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 0);
    p->SetData();
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 2);
    EXPECT_EQ(Columna(p, 3), (QStringList{"Pago alquiler", "Pago alquiler"}));
    EXPECT_EQ(Columna(p, 6), (QStringList{QString::number(n), QString::number(n)}));
    EXPECT_DOUBLE_EQ(p->oEdDebe->Value().toDouble(), 42.42);
}

TEST_F(Paginas, AddOpensTheEditorWithThePageJournalAndDateAndItsSaveRefreshesThePage)
{
    // Catches every message shown while it lives. The test expects none after the save.
    TScopedRecordingPresenter oRec;
    const QDate d(2024, 4, 9);
    TVlmTabsFolder oFolder;
    TFldApuntes* p = Diario(oFolder, QStringLiteral("5"), d);
    // The editor opens as the last tab of the same folder, preset with the page's journal and date
    // and marked as a new entry.
    p->AddRecord();
    auto* e = qobject_cast<TFldAsiento*>(oFolder.widget(oFolder.count() - 1));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->oEd.cDiario, QStringLiteral("5"));
    EXPECT_EQ(e->oEd.dFecha, d);
    EXPECT_TRUE(e->oEd.lAlta);
    // The editor keeps the page it came from. After its save, that page shows the new lines with
    // no SetData call from the test.
    EXPECT_EQ(e->oFolderPage.data(), p);
    // Two lines typed the way the grid does, then "Aceptar".
    for (const auto& [cCta, cTipo] : {std::pair{"5720000000", "D"}, std::pair{"4300000001", "H"}}) {
        // Mirrors what grid entry does. IniciaLinea gives the row; GetCuentaInfo fills the name
        // and the debit and credit sums, whose difference is passed as the balance; the side and
        // the amount follow; WMMorven closes the line.
        const int r = e->oEd.IniciaLinea();
        QString cCod = QString::fromLatin1(cCta), cNom;
        double nD = 0, nH = 0;
        ASSERT_TRUE(OSRV->GetCuentaInfo(cCod, cNom, nD, nH));
        e->oEd.AsignaCuenta(r, cCod, cNom, nD - nH, true);
        e->oEd.SetDescripcion(r, QStringLiteral("Desde el diario"));
        e->oEd.SalidaTipo(r, QString::fromLatin1(cTipo));
        e->oEd.SalidaImporte(r, 75);
        e->oEd.WMMorven(true, r);
    }
    // Two lines of 75, one debit and one credit, balance, so "Aceptar" is allowed.
    ASSERT_TRUE(e->oEd.lAceptar);
    e->BtnOkClick();
    // If a message did appear, its text is printed with the failure.
    EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 2);
    EXPECT_EQ(Columna(p, 3), (QStringList{"Desde el diario", "Desde el diario"}));
}

TEST_F(Paginas, ReadOnlyUserAddsNothing)
{
    TScopedRecordingPresenter oRec;
    // The second rights flag makes the user read-only. AddAsiento then opens no editor and shows
    // only the rights message.
    OSRV->SetUserRights(false, true, false);
    TVlmTabsFolder oFolder;
    TFldApuntes* p = Diario(oFolder, QStringLiteral("1"), QDate(2024, 1, 2));
    const int nPaginas = oFolder.count();
    p->AddAsiento();
    EXPECT_EQ(oFolder.count(), nPaginas);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("No tiene derechos suficientes para realizar esa acción"));
}

TEST_F(Paginas, DeleteAsksThenRemovesTheWholeEntry)
{
    const QDate d(2024, 2, 2);
    const qint64 a1 = Graba("1", d, 10), a2 = Graba("1", d, 20);
    TVlmTabsFolder oFolder;
    TFldApuntes* p = Diario(oFolder, QStringLiteral("1"), d);
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 4);
    // Rows 2 and 3 are the lines of a2. The selection decides which entry is deleted.
    p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(3, 1));  // a line of the second entry
    {
        TScopedRecordingPresenter oRec;
        // Answering no keeps both lines and the grid as they were.
        oRec->answer(VLM_NO);
        p->DeleteRecord();
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown[0].cText, kPregBorrar);
        EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = %1").arg(a2)), 2);
        EXPECT_EQ(p->oBrowse->model()->rowCount(), 4);
    }
    {
        TScopedRecordingPresenter oRec;
        oRec->answer(VLM_SI);
        p->oBrowse->setFocus();
        // The Delete key asks the same question. With yes, both lines of a2 go, not only the
        // selected row.
        QTest::keyClick(p->oBrowse, Qt::Key_Delete);
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown[0].cText, kPregBorrar);
    }
    EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = %1").arg(a2)), 0);
    EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = %1").arg(a1)), 2);
    EXPECT_EQ(Columna(p, 6), (QStringList{QString::number(a1), QString::number(a1)}));
    EXPECT_DOUBLE_EQ(p->oEdDebe->Value().toDouble(), 10);
}

TEST_F(Paginas, DeleteOfAPortfolioLineAsksTwiceAndClosedYearsAreRefused)
{
    // Entry 70 has a line with EstadoID 2, which leads to the second, portfolio question. Entry 71
    // is dated 2023-12-30, which the page treats as a closed period.
    oCo.db().run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, EstadoID) VALUES "
                                "(70, '1', '2024-05-05', '4300000001', 'Efecto', 'D', 50, 2), "
                                "(70, '1', '2024-05-05', '7000000001', 'Efecto', 'H', 50, 0), "
                                "(71, '1', '2023-12-30', '4300000001', 'Viejo', 'D', 5, 0), "
                                "(71, '1', '2023-12-30', '7000000001', 'Viejo', 'H', 5, 0)"));
    TVlmTabsFolder oFolder;
    TFldApuntes* p = Diario(oFolder, QStringLiteral("1"), QDate(2024, 5, 5));
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 2);
    {
        TScopedRecordingPresenter oRec;
        // Answers are used in order: yes to the delete question, no to the portfolio warning, so
        // entry 70 stays.
        oRec->answer(VLM_SI);
        oRec->answer(VLM_NO);
        p->DeleteRecord();
        ASSERT_EQ(oRec->aShown.size(), 2);
        EXPECT_EQ(oRec->aShown[1].cText,
                  QStringLiteral("El apunte incluye operaciones con efectos en Cartera. Es muy recomendable que primeramente "
                                 "anule todas las operaciones relacionadas con este apunte en Cartera, ¿Desea continuar? "));
        EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = 70")), 2);
    }
    {
        TScopedRecordingPresenter oRec;
        oRec->answer(VLM_SI);
        oRec->answer(VLM_SI);
        // Yes to both questions removes both lines of entry 70 and empties the grid.
        p->DeleteRecord();
        EXPECT_EQ(oRec->aShown.size(), 2);
        EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = 70")), 0);
        EXPECT_EQ(p->oBrowse->model()->rowCount(), 0);
    }
    // An earlier year: refused before any question, for one entry or the day.
    p->oDatFecha->setDate(QDate(2023, 12, 30));
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 2);
    {
        TScopedRecordingPresenter oRec;
        p->DeleteRecord();
        p->DeleteDiario();
        ASSERT_EQ(oRec->aShown.size(), 2);
        EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("No se pueden borrar apuntes de periodos cerrados"));
        EXPECT_EQ(oRec->aShown[1].cText, QStringLiteral("No se pueden borrar apuntes de periodos cerrados"));
        EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = 71")), 2);
    }
}

TEST_F(Paginas, DeleteDiarioRemovesEveryEntryOfTheDayAndJournal)
{
    const QDate d(2024, 7, 1);
    Graba("4", d, 1);
    Graba("4", d, 2);
    // This entry, the day after, must survive; its two lines are the only ones left in journal 4.
    const qint64 nOtro = Graba("4", d.addDays(1), 3);
    TVlmTabsFolder oFolder;
    TFldApuntes* p = Diario(oFolder, QStringLiteral("4"), d);
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 4);
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_SI);
    // One question, then every entry of that date and journal is removed, not only the selected
    // one.
    p->DeleteDiario();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("¿Desea suprimir el diario completamente?"));
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 0);
    EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Diario = '4'")), 2);
    EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = %1").arg(nOtro)), 2);
}

TEST_F(Paginas, ColourCodeGoesToEveryRowOfTheEntryAndZeroClearsIt)
{
    const QDate d(2024, 8, 8);
    const qint64 a1 = Graba("1", d, 1), a2 = Graba("1", d, 2);
    TVlmTabsFolder oFolder;
    TFldApuntes* p = Diario(oFolder, QStringLiteral("1"), d);
    // nColumna gives where the Color column sits in the grid. ColorRole reads the stored code
    // rather than the shown text.
    const int nColor = p->oModelo()->nColumna(TModeloApuntes::Color);
    // Row 1 is the second line of a1. Both lines of a1 take code 4 in the grid and in the table;
    // a2 keeps 0.
    p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(1, 1));
    p->CambiaColor(4);
    QStringList aColores;
    for (int r = 0; r < 4; ++r)
        aColores << p->oBrowse->model()->index(r, nColor).data(TModeloApuntes::ColorRole).toString();
    EXPECT_EQ(aColores, (QStringList{"4", "4", "0", "0"}));
    EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = %1 AND Color = 4").arg(a1)), 2);
    EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = %1 AND Color = 4").arg(a2)), 0);
    // Code 0 clears the colour. The SQL uses ifnull because a cleared Color may be stored as NULL
    // or 0.
    p->CambiaColor(0);
    EXPECT_EQ(p->oBrowse->model()->index(0, nColor).data(TModeloApuntes::ColorRole).toInt(), 0);
    EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = %1 AND ifnull(Color, 0) <> 0").arg(a1)), 0);
}

// ---------------------------------------------------------------- session page

TEST_F(Paginas, SessionPageShowsOnlyThisUsersNewEntriesAndDeletesWithoutTheYearCheck)
{
    const qint64 nAntes = Graba("1", QDate(2024, 1, 10), 5);  // before the session
    // The session lists only entries numbered after nUltAsiento, so the entry saved before it is
    // left out.
    OSRV->nUltAsiento = nAntes;
    const qint64 nMio1 = Graba("2", QDate(2024, 9, 1), 11);
    // Entry nMio1 + 1 belongs to another user, 'OTRO', and must not show.
    oCo.db().run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Username) VALUES "
                                "(%1, '1', '2024-09-02', '4300000001', 'Ajeno', 'D', 9, 'OTRO'), "
                                "(%1, '1', '2024-09-02', '7000000001', 'Ajeno', 'H', 9, 'OTRO')").arg(nMio1 + 1));
    // An entry of this user dated in the year before (the books refuse a
    // new one there, an older program or an import leaves them).
    const qint64 nMio2 = nMio1 + 2;
    // The ? markers are bound in order from the list: entry number and user name, once for each
    // line.
    oCo.db().run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Username) VALUES "
                                "(?, '1', '2023-12-31', '4300000001', 'Viejo', 'D', 22, ?), "
                                "(?, '1', '2023-12-31', '7000000001', 'Viejo', 'H', 22, ?)"),
                 {nMio2, OSRV->cUserName, nMio2, OSRV->cUserName});

    TVlmTabsFolder oFolder;
    auto* p = new TFldSesion(&oFolder);
    p->New();
    // Two lines each of nMio1 and nMio2. This page shows the entry number in column 5, not column
    // 6 as the journal page does.
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 4);
    EXPECT_EQ(Columna(p, 5), (QStringList{QString::number(nMio1), QString::number(nMio1), QString::number(nMio2),
                                          QString::number(nMio2)}));
    // Debit total 11 + 22 = 33. The journal and date boxes follow the current row, first nMio1's,
    // with the date shown as dd-MM-yyyy.
    EXPECT_DOUBLE_EQ(p->oEdDebe->Value().toDouble(), 33);
    EXPECT_EQ(p->oEdTipo->Value().toString(), QStringLiteral("2"));
    EXPECT_EQ(p->oEdFecha->Value().toString(), QStringLiteral("01-09-2024"));
    // The reconciled column: a cross when not reconciled.
    EXPECT_EQ(p->oBrowse->model()->index(0, 6).data(TModeloApuntes::ImagenRole).toString(), QStringLiteral("Uncheck"));

    // An entry of an earlier year is deleted here without the year check.
    p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(2, 0));
    // Row 2 is the first line of nMio2. Deleting it asks only the delete question, with no
    // closed-period message, and both of its lines go.
    EXPECT_EQ(p->oEdFecha->Value().toString(), QStringLiteral("31-12-2023"));
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_SI);
    p->DeleteRecord();
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, kPregBorrar);
    EXPECT_EQ(nFilas(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = %1").arg(nMio2)), 0);
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 2);
}

TEST_F(Paginas, MainWindowOpensANewJournalPageEachTimeAndOneSessionPage)
{
    TFrmMain oMain(false);
    // The second argument is true only for pages that are not multi-instance. "Apuntes" gives a
    // new page each time; "Sesion" gives back the page already open.
    auto* a = qobject_cast<TFldApuntes*>(oMain.OpenFolderPage(QStringLiteral("Apuntes"), !TPageRegistry::IsMultiInstance(QStringLiteral("Apuntes"))));
    auto* b = qobject_cast<TFldApuntes*>(oMain.OpenFolderPage(QStringLiteral("Apuntes"), !TPageRegistry::IsMultiInstance(QStringLiteral("Apuntes"))));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(oMain.oFolder->tabText(oMain.oFolder->indexOf(a)), QStringLiteral("Diario"));
    // The new journal page starts on a date in 2024.
    EXPECT_EQ(a->oDatFecha->date().year(), 2024);
    auto* s1 = oMain.OpenFolderPage(QStringLiteral("Sesion"), !TPageRegistry::IsMultiInstance(QStringLiteral("Sesion")));
    auto* s2 = oMain.OpenFolderPage(QStringLiteral("Sesion"), !TPageRegistry::IsMultiInstance(QStringLiteral("Sesion")));
    ASSERT_NE(qobject_cast<TFldSesion*>(s1), nullptr);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(oMain.oFolder->tabText(oMain.oFolder->indexOf(s1)), QStringLiteral("Sesión"));
}

} // namespace

namespace {

TEST_F(Paginas, SessionListingPrintsTwoLinesPerLineAndTotalsBySide)
{
    // The session starts right after the last number used, so only the entry saved next belongs to
    // it.
    OSRV->nUltAsiento = OSRV->GetSiguienteAsiento() - 1;
    Graba("2", QDate(2024, 9, 1), 11.5, QStringLiteral("Cobro uno"));
    TVlmTabsFolder oFolder;
    auto* p = new TFldSesion(&oFolder);
    p->New();
    // Each line of the entry prints as two data rows. The first has the journal, the date, the
    // account, the text, and the amount in column 5 (debit) or column 6 (credit). The second has
    // only the account's name in column 4.
    auto oRep = p->Listado();
    EXPECT_EQ(oRep->cJobName(), QStringLiteral("Tabulon: Sesión"));
    EXPECT_EQ(oRep->aTitle, QStringList{QStringLiteral("*** LIBRO DIARIO DE LA SESION ACTIVA ***")});
    const auto& a = oRep->aLineas();
    QList<QStringList> aDatos;
    for (const auto& l : a)
        if (l.nTipo == TReport::TLinea::Datos)
            aDatos << l.aTextos;
    // Two lines of the entry, two rows each: rows 0 and 2 carry the amounts, rows 1 and 3 the
    // names.
    ASSERT_EQ(aDatos.size(), 4);
    EXPECT_EQ(aDatos[0].value(0), QStringLiteral("2"));
    EXPECT_EQ(aDatos[0].value(1), QStringLiteral("01-09-2024"));
    EXPECT_EQ(aDatos[0].value(3), QStringLiteral("5720000000"));
    EXPECT_EQ(aDatos[0].value(4), QStringLiteral("Cobro uno"));
    EXPECT_EQ(aDatos[0].value(5).trimmed(), QStringLiteral("11,50"));
    EXPECT_EQ(aDatos[2].value(6).trimmed(), QStringLiteral("11,50"));
    // The second printed line of each: the account's name only.
    EXPECT_EQ(aDatos[3].value(4), QStringLiteral("Cliente Uno"));
    EXPECT_TRUE(aDatos[3].value(5).trimmed().isEmpty());
    // The total row keeps its sums as values per side: 11.5 debit and 11.5 credit.
    const auto it = std::find_if(a.cbegin(), a.cend(), [](const TReport::TLinea& l) { return l.nTipo == TReport::TLinea::Total; });
    ASSERT_NE(it, a.cend());
    EXPECT_DOUBLE_EQ(it->aValores.value(5).toDouble(), 11.5);
    EXPECT_DOUBLE_EQ(it->aValores.value(6).toDouble(), 11.5);
}

} // namespace

namespace {

TEST_F(Paginas, EnterOnALineEditsItsEntryAndTheSaveRefreshesThePage)
{
    TScopedRecordingPresenter oRec;
    const QDate d(2024, 10, 3);
    Graba("1", d, 8);
    const qint64 n = Graba("1", d, 9, QStringLiteral("Antes"));
    TFrmMain oMain(false);
    // Opened through the main window, so the editor opened by Return becomes its current page.
    auto* p = qobject_cast<TFldApuntes*>(oMain.OpenFolderPage(QStringLiteral("Apuntes"), false));
    ASSERT_NE(p, nullptr);
    p->oDatFecha->setDate(d);
    // Row 2 is the first line of entry n, the second entry of the day. Return opens that entry for
    // editing, not a new one.
    p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(2, 1));
    p->oBrowse->setFocus();
    QTest::keyClick(p->oBrowse, Qt::Key_Return);
    auto* e = qobject_cast<TFldAsiento*>(oMain.CurrentPage());
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->oEd.lAlta);
    EXPECT_EQ(e->oEd.nAsientoMostrado, n);
    EXPECT_EQ(e->oFolderPage.data(), p);
    ASSERT_EQ(e->oEd.nLineas(), 2);
    // The descriptions are set directly and Modificado is called by hand before the save. The page
    // then shows the new text only on entry n's lines.
    e->oEd.SetDescripcion(0, QStringLiteral("Después"));
    e->oEd.SetDescripcion(1, QStringLiteral("Después"));
    e->oEd.Modificado();
    e->BtnOkClick();
    EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
    EXPECT_EQ(Columna(p, 3), (QStringList{"Cobro", "Cobro", "Después", "Después"}));
}

} // namespace

namespace {

TEST_F(Paginas, ColumnFilterStaysOverTheLinesReadAgain)
{
    const QDate d(2024, 11, 4);
    Graba("1", d, 1, QStringLiteral("Uno"));
    TVlmTabsFolder oFolder;
    TFldApuntes* p = Diario(oFolder, QStringLiteral("1"), d);
    // The filter keeps lines of account 5720000000. It is set before the second entry exists and
    // must still apply after SetData reads the lines again.
    p->SetFilterBar(true);
    p->FiltraColumna(1, QStringLiteral("5720000000"));
    Graba("1", d, 2, QStringLiteral("Dos"));
    p->SetData();
    // All four lines are in the model; the filter only hides rows. So only the "Uno" and "Dos"
    // lines of 5720000000 stay visible.
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 4);
    QStringList aVisibles;
    for (int r = 0; r < 4; ++r)
        if (!p->oBrowse->isRowHidden(r))
            aVisibles << p->oBrowse->model()->index(r, 3).data().toString();
    EXPECT_EQ(aVisibles, (QStringList{"Uno", "Dos"}));
}

// Every listing the program prints, written as a PDF: its title and an
// amount (or a name) it must show come out as text. A font that is not
// installed, or a size the page did not convert, gives rule lines and no text.
TEST_F(Paginas, EveryListingWritesItsTitleAndItsFiguresIntoThePdf)
{
    // The session begins just before this entry, so the session listing holds it.
    OSRV->nUltAsiento = OSRV->GetSiguienteAsiento() - 1;
    const qint64 nAsiento = Graba("1", QDate(2024, 5, 3), 1234.56, QStringLiteral("Cobro factura"));
    TVlmTabsFolder oFolder;
    // Each case pairs a name, a builder that opens a page in the folder and returns its report,
    // the title, and a figure the PDF text must contain.
    struct TListado {
        const char* cQue;
        std::function<std::unique_ptr<TReport>()> bListado;
        QString cTitulo;
        QString cDato;
    };
    const QList<TListado> aListados = {
        {"sesión",
         [&] {
             auto* p = new TFldSesion(&oFolder);
             p->New();
             return p->Listado();
         },
         QStringLiteral("*** LIBRO DIARIO DE LA SESION ACTIVA ***"), QStringLiteral("1.234,56")},
        {"asiento",
         [&] {
             auto* p = new TFldAsiento(&oFolder);
             p->New();
             EXPECT_TRUE(p->Edit(nAsiento));
             return p->Report();
         },
         QStringLiteral("*** Asiento Nº %1 de fecha 03-05-2024 ***").arg(nAsiento), QStringLiteral("1.234,56")},
        {"empresas",
         [&] {
             auto* p = new TFldEmpresas(&oFolder);
             p->New();
             return p->Report();
         },
         QStringLiteral("Listado de empresas"), QStringLiteral("Empresa.db")},
    };
    // QTemporaryDir removes the PDFs when it goes out of scope.
    QTemporaryDir oTmp;
    for (const TListado& l : aListados) {
        // Tags any failure inside the loop with the listing's name.
        SCOPED_TRACE(l.cQue);
        const std::unique_ptr<TReport> oRep = l.bListado();
        ASSERT_TRUE(oRep);
        const QString cPdf = oTmp.filePath(QString::fromUtf8(l.cQue) + QStringLiteral(".pdf"));
        ASSERT_TRUE(oRep->GenPDF(cPdf)) << oRep->cError().toStdString();
        QProcess oTexto;
        // pdftotext -layout writes the text to standard output ("-"). A 60-second wait stops a
        // hung process from stalling the run.
        oTexto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
        ASSERT_TRUE(oTexto.waitForFinished(60000));
        // simplified collapses the layout spacing, so the title and the figure match however the
        // columns are spaced.
        const QString cTexto = QString::fromUtf8(oTexto.readAllStandardOutput()).simplified();
        EXPECT_TRUE(cTexto.contains(l.cTitulo)) << cTexto.toStdString();
        EXPECT_TRUE(cTexto.contains(l.cDato)) << cTexto.toStdString();
    }
}

} // namespace
