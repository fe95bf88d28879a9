// The import dialog, the import page, the rules page and the rule editor,
// offscreen over a real company.

#include "BancosFixture.h"

#include "banks/TFldBancosAuto.h"
#include "banks/TFldBancosImport.h"
#include "banks/TFrmBancosAuto.h"
#include "banks/TFrmBancosImport.h"
#include "banks/core/LectorBancos.h"
#include "components/TVlmControls.h"
#include "journal/TAsientoContable.h"
#include "journal/ledger/TFldExtracto.h"
#include "journal/pages/TFldApuntes.h"
#include "shell/TFormDataset.h"
#include "shell/TReport.h"
#include "tests/support/Espera.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QPicture>
#include <QFileDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>

using namespace bancos;

namespace {

// The dialog's modal run replaced by what a user does in it.
class TFrmImportPrueba : public TFrmBancosImport {
public:
    using TFrmBancosImport::TFrmBancosImport;
    QString cFichero;
    // Instead of waiting for a user, sets the file name and records whether the accept button came
    // on, then returns 1 as if accepted.
    int ShowModal() override
    {
        PonFichero(cFichero);
        lOkActivo = oBtnOk->isEnabled();
        return 1;
    }
    // Only ShowModal sets this, so false means ShowModal did not run or the button stayed off.
    bool lOkActivo = false;
};

// The editor's run: fields typed, then "&Aceptar" pressed.
class TFrmReglaPrueba : public TFrmBancosAuto {
public:
    using TFrmBancosAuto::TFrmBancosAuto;
    // Pairs of control name and value. Line edits take the text, combo boxes take the value read
    // as an index, and memo fields take the text.
    QList<QPair<QString, QString>> aTeclea;
    int nVeces = 0;
    // nVeces counts the runs. The result is reset to 0, so a refused save returns 0, and a saved
    // rule returns what the accept handler set.
    int ShowModal() override
    {
        ++nVeces;
        setResult(0);
        for (const auto& p : aTeclea) {
            QWidget* w = Control(p.first);
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setText(p.second);
            else if (auto* c = qobject_cast<QComboBox*>(w))
                c->setCurrentIndex(p.second.toInt());
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                m->setPlainText(p.second);
        }
        // A real click, so the editor's own checks run before anything is saved.
        QTest::mouseClick(oBtnOk, Qt::LeftButton);
        return result();
    }
};

class Paginas : public BancosFixture {
protected:
    void SetUp() override
    {
        BancosFixture::SetUp();
        // All three user rights are set off for each test.
        OSRV->SetUserRights(false, false, false);
        QFile f(oDir.filePath("extracto.n43"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fixture("n43_basico.cmf"));
        f.close();
        // The books' balance of the bank account is set to 1000,00, the statement's opening
        // balance, so every movement loads.
        saldoInicial(1000.00);
    }
    // The import page in the folder, its file dialog answered with the
    // fixture statement.
    TFldBancosImport* paginaImport()
    {
        // The page is parented to the folder, which owns it.
        auto* p = new TFldBancosImport(&oFolder);
        // The page's import hook is replaced by the test dialog on the fixture file, so
        // CargaArchivo needs no user.
        p->bRunImport = [this](QList<QVariantList>& a, QString& cBanco, double& nSaldo, QString& cDiario, QString& cCuenta) {
            TFrmImportPrueba f;
            f.cFichero = oDir.filePath("extracto.n43");
            return f.Run(a, cBanco, nSaldo, cDiario, cCuenta);
        };
        return p;
    }
    QTemporaryDir oDir;
    TVlmTabsFolder oFolder;
};

}  // namespace

TEST_F(Paginas, ImportDialogReadsTheChosenBanksFile)
{
    TFrmImportPrueba oFrm;
    // The fixture company has one bank, numbered 001.
    ASSERT_EQ(oFrm.oCbBanco->count(), 1);
    EXPECT_EQ(oFrm.oCbBanco->currentText(), "001: Banco de Prueba");
    // No file has been chosen yet, so accept is off.
    EXPECT_FALSE(oFrm.oBtnOk->isEnabled());
    oFrm.cFichero = oDir.filePath("extracto.n43");
    // The journal chosen in the dialog is carried into every row that is read.
    oFrm.oCbDiario->setCurrentText("3");
    QList<QVariantList> a;
    QString cBanco, cDiario, cCuenta;
    double nSaldo = 0;
    // If Run fails, the messages shown are printed with the failure.
    ASSERT_TRUE(oFrm.Run(a, cBanco, nSaldo, cDiario, cCuenta)) << textos().join("|").toStdString();
    EXPECT_TRUE(oFrm.lOkActivo);
    EXPECT_EQ(a.size(), 3);
    EXPECT_EQ(cBanco, "Banco de Prueba");
    EXPECT_DOUBLE_EQ(nSaldo, 1000.00);
    EXPECT_EQ(cDiario, "3");
    EXPECT_EQ(cCuenta, "5720000001");
    EXPECT_EQ(a[0].at(DIARIO).toString(), "3");

    // The bank's ledger account is gone: nothing is read.
    oCo.db().run("UPDATE Bancos SET CtaConta = '5729999999'");
    TFrmImportPrueba oOtro;
    oOtro.cFichero = oFrm.cFichero;
    EXPECT_FALSE(oOtro.Run(a, cBanco, nSaldo, cDiario, cCuenta));
    EXPECT_EQ(textos().last(), "No se encontró la cuenta contable bancaria");
}

TEST_F(Paginas, FileDialogOffersEveryStatementFirstAndNoFileName)
{
    // A user without a desktop folder: the dialog once took its name for the file's.
    const QByteArray cHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(oDir.path()));
    const QString cSinEscritorio = TFrmBancosImport::CarpetaInicial();
    qputenv("HOME", cHome);
    EXPECT_EQ(QDir(cSinEscritorio).absolutePath(), QDir(oDir.path()).absolutePath());
    qputenv("HOME", QFile::encodeName(oDir.path()));
    TFrmBancosImport oFrm;
    oFrm.show();
    QStringList aFiltros;
    QString cNombre = QStringLiteral("sin leer"), cFiltro, cCarpeta;
    const QString cFichero = oDir.filePath("extracto.n43");
    // The file dialog runs modally from the click, so it is answered from a timer. The timer waits
    // up to 10 s for the dialog to become the active modal widget.
    QTimer::singleShot(0, [&] {
        QFileDialog* d = nullptr;
        QTest::qWaitFor([&] { return (d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) != nullptr; }, 10000);
        if (!d)
            return;
        aFiltros = d->nameFilters();
        cFiltro = d->selectedNameFilter();
        cCarpeta = d->directory().absolutePath();
        // The Qt file dialog's name edit is found by its object name. It must be empty, so no
        // folder name is offered as the file.
        if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            cNombre = e->text();
        d->selectFile(cFichero);
        // accept is invoked by name so that the modal loop started by the click ends with the
        // selected file.
        QMetaObject::invokeMethod(d, "accept");
    });
    QTest::mouseClick(oFrm.oBtnFichero, Qt::LeftButton);
    // HOME is restored once the click has returned, after the dialog has closed.
    qputenv("HOME", cHome);
    EXPECT_EQ(aFiltros, QStringList({"Extractos bancarios: Norma 43 y CAMT.053 (*.n43 *.aeb *.txt *.cmf *.xml)",
                                     "Archivos bancarios norma 43 (*.n43 *.aeb *.txt *.cmf)",
                                     "Archivos bancarios norma CAMT.053 (*.xml)", "Cualquier archivo (*)"}));
    // The combined filter, covering every statement kind, is the one selected first.
    EXPECT_EQ(cFiltro, aFiltros.value(0));
    EXPECT_EQ(cNombre, "");
    EXPECT_EQ(cCarpeta, QDir(oDir.path()).absolutePath());
    // Waits up to 5 s for the chosen file to show in the edit.
    ESPERA_IGUAL(oFrm.oEdFichero->text(), cFichero, 5000);
    EXPECT_TRUE(oFrm.oBtnOk->isEnabled());
    EXPECT_TRUE(oFrm.oBtnInfo->isEnabled());
}

TEST_F(Paginas, ImportPageShowsStatesAndPostsTheFirstMovement)
{
    // COBROS takes concept 02, so it covers the first movement. MAL takes 03 with a script that
    // returns without creating an entry. The third movement is left with no rule.
    regla({{"Alias", "COBROS"}, {"Nombre", "Cobros"}, {"Tipo", 1}, {"Prioridad", 3}, {"CptoComun", "02"},
           {"ContraHaber", "4300000001"}, {"DescripDebe", "Cobro <REFERENCIA2>"}, {"DescripHaber", "Cobro <REFERENCIA2>"}});
    regla({{"Alias", "MAL"}, {"Nombre", "Mal"}, {"Tipo", 2}, {"Prioridad", 3}, {"CptoComun", "03"},
           {"Script", "FUNCTION ScriptBancos( oRegistro, lAsistido )\r\nRETURN NIL\r\n"}});
    auto* p = paginaImport();
    p->New();
    // Before a file is loaded, no bank is chosen.
    EXPECT_EQ(p->oLbBanco->text(), "Banco sin asignar");
    p->CargaArchivo();
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 3);
    EXPECT_EQ(p->oLbBanco->text(), "Banco de Prueba");
    EXPECT_EQ(p->oLbSaldo->text(), "1.000,00");
    EXPECT_EQ(p->oLbDiario->text(), "Diario: 1");
    // Cell text by row and column. Column 10 is the balance after the movement: 1000,00 + 500,00.
    auto celda = [&](int r, int c) { return p->oBrowse->model()->index(r, c).data().toString(); };
    EXPECT_EQ(celda(0, 0), "05-01-2024");
    EXPECT_EQ(celda(0, 4), "500,00");
    EXPECT_EQ(celda(0, 8), "COBROS");
    EXPECT_EQ(celda(0, 10), "1.500,00");
    // Row headers are the movement's number in three digits followed by a blank.
    EXPECT_EQ(p->oBrowse->model()->headerData(0, Qt::Vertical).toString(), "001 ");
    EXPECT_EQ(p->oImp.Estado(0), CORRECTO);
    EXPECT_EQ(p->oImp.Estado(1), REQUIERE_CORRECCION);
    EXPECT_EQ(p->oImp.Estado(2), SIN_ASIGNACION);
    // The first movement's entry and its concepts are on the detail tabs.
    EXPECT_EQ(p->oLineas->rowCount(), 2);
    EXPECT_EQ(p->oLineas->item(0, 1)->text(), "Cobro FRA 2024-001");
    // The CR LF pairs of the concept are shown as LF, without the final line end.
    EXPECT_EQ(p->oLbConcepto1->text(), "TRANSFERENCIA DE CLIENTE UNO\nPago enero");
    // Moving to the second movement shows its script error and the script's text.
    p->IrA(1);
    EXPECT_EQ(p->oMemoErrores->toPlainText().trimmed(), "Salida del Script sin creación del apunte");
    EXPECT_TRUE(p->oMemoScript->toPlainText().startsWith("FUNCTION ScriptBancos"));

    // Posting the first movement removes it from the list and moves the balance to 1500,00. The
    // next movement needs correction, so it is refused and stays.
    QTest::mouseClick(p->oBtnImporta, Qt::LeftButton);
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 2);
    EXPECT_EQ(p->oLbSaldo->text(), "1.500,00");
    QTest::mouseClick(p->oBtnImporta, Qt::LeftButton);
    EXPECT_EQ(textos().last(), "Registro incorrecto. No se puede importar.");
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 2);
    p->Close();
}

TEST_F(Paginas, ActiveAccountOpensItsLedgerOnTheStatementsDates)
{
    // The journal pages are registered so that the ledger button has a page to open.
    RegistraPaginasApuntes();
    regla({{"Alias", "COBROS"}, {"Nombre", "Cobros"}, {"Tipo", 1}, {"Prioridad", 3}, {"CptoComun", "02"},
           {"ContraHaber", "4300000001"}, {"DescripDebe", "Cobro <REFERENCIA2>"}, {"DescripHaber", "Cobro <REFERENCIA2>"}});
    auto* p = paginaImport();
    p->New();
    EXPECT_FALSE(p->oBtnExtracto->isEnabled());
    p->CargaArchivo();
    ASSERT_TRUE(p->oBtnExtracto->isEnabled());
    auto ultimoExtracto = [&]() -> TFldExtracto* {
        const auto a = oFolder.findChildren<TFldExtracto*>();
        return a.isEmpty() ? nullptr : a.last();
    };
    struct Caso {
        int nLinea;          // line of the first movement's entry chosen, -1 after posting it
        QString cCuenta;
        bool lCobroEnLibro;  // the posted collection shows in the ledger between the dates
    };
    // The first case picks the entry's customer line while the first movement is current. The
    // second case posts that movement, so the current one has no entry and the bank's account is
    // active.
    for (const Caso& k : {Caso{1, "4300000001", false}, Caso{-1, "5720000001", true}}) {
        if (k.nLinea >= 0) {
            p->IrA(0);
            p->oLineas->setCurrentCell(k.nLinea, 0);
            EXPECT_TRUE(p->oLbCuentaActiva->text().startsWith(k.cCuenta)) << p->oLbCuentaActiva->text().toStdString();
        } else {
            // Once the first movement is posted the next has no entry: the bank's account.
            QTest::mouseClick(p->oBtnImporta, Qt::LeftButton);
            ASSERT_EQ(p->oImp.Filas(), 2);
        }
        // The ledger opens as a new page. The test waits up to 5 s for it to appear in the folder.
        const int nAntes = int(oFolder.findChildren<TFldExtracto*>().size());
        QTest::mouseClick(p->oBtnExtracto, Qt::LeftButton);
        ESPERA_IGUAL(int(oFolder.findChildren<TFldExtracto*>().size()), nAntes + 1, 5000);
        TFldExtracto* e = ultimoExtracto();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->oExtracto.cCodigo, k.cCuenta);
        // The statement runs from the 5th to the 15th of January, whatever is posted since.
        EXPECT_EQ(e->oDtDesde->date(), QDate(2024, 1, 5));
        EXPECT_EQ(e->oDtHasta->date(), QDate(2024, 1, 15));
        EXPECT_EQ(e->oExtracto.dDesde, QDate(2024, 1, 5));
        EXPECT_EQ(e->oExtracto.dHasta, QDate(2024, 1, 15));
        int nCon500 = 0;
        for (int r = 0; r < e->oBrowse->model()->rowCount(); ++r)
            for (int c = 0; c < e->oBrowse->model()->columnCount(); ++c)
                nCon500 += e->oBrowse->model()->index(r, c).data().toString() == "500,00";
        // A 500,00 amount shows only in the bank's ledger after posting. In the first case the
        // customer's account has nothing in those dates.
        EXPECT_EQ(nCon500 > 0, k.lCobroEnLibro) << k.cCuenta.toStdString();
    }
    p->Close();
}

TEST_F(Paginas, RuleEditorChecksBeforeSaving)
{
    // Rules ordered by descending priority, like the rules page.
    auto oRS = std::make_shared<TTableDataset>("BancosAuto", "Prioridad DESC", OSRV->GetDSEmpresa());
    oRS->Open();
    struct Caso {
        QList<QPair<QString, QString>> aTeclea;
        QString cMsg;   // empty: saved
    };
    // Each case types into a new rule and presses Aceptar, and all but one are refused with the
    // message given. The last case reuses A1, which the case before it saved.
    const QList<Caso> aCasos = {
        {{{"Nombre", "Sin alias"}}, "Alias en blanco"},
        {{{"Alias", "A1"}}, "Nombre en blanco"},
        {{{"Alias", "A1"}, {"Nombre", "n"}, {"Prioridad", "0"}}, "prioridad no válida"},
        {{{"Alias", "A1"}, {"Nombre", "n"}, {"ImporteOp", "1"}}, "Importe inválido"},
        {{{"Alias", "A1"}, {"Nombre", "n"}, {"Comentario2Op", "3"}}, "Comentario 2 inválido"},
        {{{"Alias", "A1"}, {"Nombre", "n"}, {"Operacion", "0"}, {"ContraHaber", "4300000001"}, {"DescripHaber", "h"}},
         "Debe asignar la cuenta contable cuando el tipo es directo"},
        {{{"Alias", "A1"}, {"Nombre", "Cobros"}, {"Operacion", "1"}, {"ContraHaber", "4300000001"}, {"DescripHaber", "h"},
          {"DescripDebe", "Cobro"}},
         QString()},
        {{{"Alias", "A1"}, {"Nombre", "otra"}, {"Tipo", "1"}}, "Alias existente, seleccione otro"},
    };
    for (const Caso& k : aCasos) {
        const int nAntes = pMsg->aShown.size();
        TFrmReglaPrueba oFrm(nullptr, oRS);
        oFrm.aTeclea = k.aTeclea;
        // Append runs the editor through ShowModal and is true only when the rule was saved.
        const bool lOk = oFrm.Append();
        EXPECT_EQ(lOk, k.cMsg.isEmpty()) << k.cMsg.toStdString();
        if (!k.cMsg.isEmpty()) {
            ASSERT_GT(pMsg->aShown.size(), nAntes);
            EXPECT_EQ(pMsg->aShown.last().cText, k.cMsg);
        }
    }
    // Only the valid case was saved. Tipo 1, Prioridad 1 and CptoComun 01 were filled without
    // typing, and the Operacion combo's index 1 is stored as "2".
    EXPECT_EQ(cuenta("SELECT count(*) FROM BancosAuto"), 1);
    EXPECT_EQ(oCo.db().queryRow("SELECT Alias, Tipo, Prioridad, Operacion, CptoComun FROM BancosAuto"),
              (QVariantList{"A1", 1, 1, "2", "01"}));
    // A new rule's script starts with the reminder of the contract.
    EXPECT_TRUE(oCo.db().scalar("SELECT Script FROM BancosAuto").toString().startsWith("/*\r\nEl objeto oRegistro"));
}

TEST_F(Paginas, RuleEditorOpensBesideThePageWhichWaitsForIt)
{
    regla({{"Alias", "LUZ"}, {"Nombre", "Recibos de luz"}, {"Prioridad", 5}, {"CptoComun", "02"}, {"Operacion", 3},
           {"ContraDebe", "6280000000"}, {"DescripDebe", "Luz"}, {"DescripHaber", "Luz"}});
    TVlmTabsFolder oVentana;
    oVentana.show();
    auto* p = new TFldBancosAuto(&oVentana);
    p->New();
    p->IrAAlias("LUZ");
    struct Caso {
        QString cNombre;
        const char* cBoton;
        QString cGuardado;
    };
    for (const Caso& k : {Caso{"Luz y gas", "Cancelar", "Recibos de luz"}, Caso{"Luz y gas", "Aceptar", "Luz y gas"}}) {
        p->EditRecord();
        // EditRecord returns while the editor is still showing, so the test waits up to 5 s for
        // it.
        ESPERA_QUE(p->Editor() && p->Editor()->isVisible(), 5000);
        TFrmBancosAuto* e = p->Editor();
        // Not modal: the program goes on; the page waits, and will not close.
        EXPECT_FALSE(e->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(p->isEnabled());
        EXPECT_FALSE(p->Close());
        // A second "Editar" brings the same editor forward.
        p->EditRecord();
        EXPECT_EQ(p->Editor(), e);
        auto* oNombre = qobject_cast<QLineEdit*>(e->Control("Nombre"));
        ASSERT_TRUE(oNombre);
        oNombre->setText(k.cNombre);
        // Cancelar keeps the stored name and Aceptar saves the typed one. Either way the page
        // comes back enabled, with no editor, and LUZ is still current.
        QTest::mouseClick(e->findChild<QPushButton*>(k.cBoton), Qt::LeftButton);
        ESPERA_QUE(p->isEnabled(), 5000);
        ESPERA_QUE(!p->Editor(), 5000);
        EXPECT_EQ(oCo.db().scalar("SELECT Nombre FROM BancosAuto WHERE Alias = 'LUZ'").toString(), k.cGuardado) << k.cBoton;
        EXPECT_EQ(p->AliasActual(), "LUZ");
    }
    p->Close();
}

TEST_F(Paginas, RuleAccountEditsSearchAndTakeCapitals)
{
    regla({{"Alias", "LUZ"}, {"Nombre", "Recibos de luz"}, {"Prioridad", 5}, {"CptoComun", "02"}});
    auto oRS = std::make_shared<TTableDataset>("BancosAuto", "Prioridad DESC", OSRV->GetDSEmpresa());
    oRS->Open();
    TFrmBancosAuto oFrm(nullptr, oRS);
    // AsignaDataset loads the current rule into the editor's controls without running the editor.
    oFrm.AsignaDataset();
    oFrm.show();
    // Both account edits must behave the same.
    for (const char* c : {"ContraDebe", "ContraHaber"}) {
        auto* oEd = qobject_cast<QLineEdit*>(oFrm.Control(c));
        ASSERT_TRUE(oEd) << c;
        auto* oBtn = oFrm.findChild<QPushButton*>(QString::fromLatin1(c) + "Buscar");
        ASSERT_TRUE(oBtn) << c;
        EXPECT_TRUE(oBtn->isVisible()) << c;
        EXPECT_TRUE(oEd->toolTip().startsWith("Opciones de búsqueda")) << c;
        // Typed letters become capitals, as in every account edit.
        oEd->clear();
        oEd->setFocus();
        QTest::keyClicks(oEd, "43a");
        EXPECT_EQ(oEd->text(), "43A") << c;
        // Left with a shorthand code: the account and its name.
        oEd->setText("628.");
        emit oEd->editingFinished();
        EXPECT_EQ(oEd->text(), "6280000000") << c;
    }
    EXPECT_EQ(oFrm.oLbNomDebe->text(), "Suministros");
    EXPECT_EQ(oFrm.oLbNomHaber->text(), "Suministros");
}

TEST_F(Paginas, RulesPageSwapsPrioritiesAndImportsOnlyValidFiles)
{
    regla({{"Alias", "A"}, {"Nombre", "Primera"}, {"Prioridad", 5}, {"CptoComun", "02"}});
    regla({{"Alias", "B"}, {"Nombre", "Segunda"}, {"Prioridad", 5}, {"CptoComun", "02"}});
    regla({{"Alias", "C"}, {"Nombre", "Tercera"}, {"Prioridad", 9}, {"CptoComun", "02"}, {"Tipo", 2}});
    auto* p = new TFldBancosAuto(&oFolder);
    p->New();
    ASSERT_EQ(p->oBrowse->model()->rowCount(), 3);
    // Highest priority first: C (9), a script rule.
    EXPECT_EQ(p->oBrowse->model()->index(0, 0).data().toString(), "C");
    EXPECT_EQ(p->oBrowse->model()->index(0, 3).data().toString(), "Script");
    EXPECT_EQ(p->oBrowse->model()->index(1, 3).data().toString(), "Directo");
    // Equal priorities swapped stay as they were.
    p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(2, 0));
    QTest::mouseClick(p->oBtnSubir, Qt::LeftButton);
    EXPECT_EQ(cuenta("SELECT count(*) FROM BancosAuto WHERE Prioridad = 5"), 2);
    p->IrAAlias("A");
    // Row 1 is the other of A and B. Moving it up swaps its priority with C's, and the selection
    // follows the rule.
    p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(1, 0));
    const QString cSube = p->AliasActual();
    QTest::mouseClick(p->oBtnSubir, Qt::LeftButton);
    EXPECT_EQ(p->AliasActual(), cSube);
    EXPECT_EQ(oCo.db().scalar("SELECT Prioridad FROM BancosAuto WHERE Alias = ?", {cSube}).toInt(), 9);
    EXPECT_EQ(oCo.db().scalar("SELECT Prioridad FROM BancosAuto WHERE Alias = 'C'").toInt(), 5);

    // Export, then an import of a file with an unknown column: nothing changes.
    const QString cFile = oDir.filePath("reglas.xml");
    // Export asks this hook for the file name instead of opening a dialog.
    p->bFicheroExporta = [&] { return cFile; };
    p->ExportaXml();
    EXPECT_EQ(textos().last(), "Exportación realizada con éxito");
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray x = f.readAll();
    f.close();
    // An unknown tag is added to the first rule, along with a changed name.
    x.replace("<Nombre>Primera</Nombre>", "<Nombre>Cambiada</Nombre><Desconocida>1</Desconocida>");
    const QString cMala = oDir.filePath("mala.xml");
    QFile g(cMala);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(x);
    g.close();
    QStringList aVistas;
    p->bFicheroImporta = [&] { return cMala; };
    // The choice hook receives one line per record and picks all three.
    p->bEligeRegistros = [&](const QStringList& a) {
        aVistas = a;
        return std::optional<QList<int>>(QList<int>{0, 1, 2});
    };
    p->ImportaXml();
    EXPECT_EQ(aVistas.size(), 3);
    // The unknown tag is named in the message, and Primera is left unchanged.
    EXPECT_TRUE(textos().last().contains("<Desconocida>")) << textos().last().toStdString();
    EXPECT_EQ(cuenta("SELECT count(*) FROM BancosAuto WHERE Nombre = 'Primera'"), 1);
    // The file as written goes back in whole.
    p->bFicheroImporta = [&] { return cFile; };
    // The file as written, imported into an empty table, gives back all three rules.
    oCo.db().run("DELETE FROM BancosAuto");
    p->ImportaXml();
    EXPECT_EQ(p->oBrowse->model()->rowCount(), 3);
    p->Close();
}

// The listing of the movements keeps what the page shows: the bank's
// reference in letters, the whole date, and money in and out apart with
// their signed net.
TEST_F(Paginas, MovementsListingKeepsTheReferenceTheDateAndTheSigns)
{
    // Builds a loadable row from one movement. nRefer1 is the reference read as a number, so it is
    // 0 for the first and third references and 42 for the second.
    auto mov = [](const QDate& d, const char* cEntSal, qint64 nCent, const char* cRefer1) {
        TMovBanco m;
        m.cEntidad = "2100";
        m.cOficina = "0001";
        m.cCuenta = "0123456789";
        m.dFechaOp = m.dFechaVal = d;
        m.cCptoComun = "02";
        m.cCptoPropio = "000";
        m.cEntSal = QString::fromLatin1(cEntSal);
        m.nImporte = nCent;
        m.cRefer1 = QString::fromLatin1(cRefer1);
        m.nRefer1 = m.cRefer1.toLongLong();
        m.cDiario = "1";
        m.cCtaContaBco = "5720000001";
        return m.Fila();
    };
    auto* p = paginaImport();
    // Three movements: 100,00 in, 25,50 out and 5,00 in.
    p->oImp.Carga({mov(QDate(2024, 5, 5), "E", 10000, "FRA-A/24 07"), mov(QDate(2024, 5, 6), "S", 2550, "000000000042"),
                   mov(QDate(2024, 5, 7), "E", 500, "")},
                  "1", "5720000001");
    const auto r = p->Report();
    QStringList aTitulos;
    for (const TRptColumn& c : r->aColumns)
        aTitulos << c.aTitles.join(' ');
    // Ten columns, with charges, credits and the signed net kept apart.
    EXPECT_EQ(aTitulos, QStringList({"Fecha", "CC", "CB", "E/S", "Salidas", "Entradas", "Neto", "Documento", "Referencia 1",
                                     "Referencia 2"}));
    const auto& aLineas = r->aLineas();
    // Three movement lines and the total.
    ASSERT_EQ(aLineas.size(), 4);
    const QStringList aPrimera = aLineas[0].aTextos;
    EXPECT_EQ(aPrimera.value(0), "05-05-2024");
    EXPECT_EQ(aPrimera.value(4), "");
    EXPECT_EQ(aPrimera.value(5), "100,00");
    EXPECT_EQ(aPrimera.value(6), "100,00");
    EXPECT_EQ(aPrimera.value(8), "FRA-A/24 07");
    EXPECT_EQ(aLineas[1].aTextos.mid(4, 3), QStringList({"25,50", "", "-25,50"}));
    // The lettered reference keeps its text, while the all-digit one prints without its leading
    // zeros.
    EXPECT_EQ(aLineas[1].aTextos.value(8), "42");
    const auto& t = aLineas[3];
    ASSERT_EQ(t.nTipo, TReport::TLinea::Total);
    EXPECT_EQ(t.cEtiqueta, "Total general");
    // Out 25,50; in 100,00 + 5,00 = 105,00; net 105,00 - 25,50 = 79,50.
    EXPECT_EQ(t.aTextos.mid(4, 3), QStringList({"25,50", "105,00", "79,50"}));
    // The date fits its column in the listing's own font.
    QPicture oMide;
    // The metrics are taken for a QPicture device, so they do not depend on a screen.
    const QFontMetricsF fm(r->oDataFont, &oMide);
    // The column width is counted in widths of the digit zero.
    EXPECT_LE(fm.horizontalAdvance(aPrimera.value(0)), r->aColumns[0].nWidth * fm.horizontalAdvance(QLatin1Char('0')));
}
