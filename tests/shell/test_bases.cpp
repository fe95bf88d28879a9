/*
 * Tests the shell's base windows, mostly against a test company database: where forms are placed
 * over their parent, a listing's first page number, record dialogs that add and edit rows of the
 * Diarios table, table datasets that refuse names not found in the schema, and folder pages with
 * their option lists, keys, refresh, filters and saved grid layouts. It also covers the company
 * chooser and the package key setting. TFakeMain registers itself as the main window through
 * SetFrmMain and records what pages ask of it. TFldDiariosPrueba is a page over Diarios, and
 * TFrmDiarioPrueba is a record dialog whose modal run fills its edits and returns a set answer.
 * Tests that touch data open a TTestCompany first, and both contar and the datasets reach its
 * connection through OSRV->GetDSEmpresa().
 */
#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/TMyDataSource.h"
#include "services/TSqliteContaServicios.h"
#include "shell/SettingsFiles.h"
#include "shell/TForm.h"
#include "shell/TFormDataset.h"
#include "shell/TFormFolder.h"
#include "shell/TFormInput.h"
#include "shell/TFrmMainLink.h"
#include "shell/TFrmSelEmpresa.h"
#include "components/TBarraFiltros.h"
#include "services/DbKey.h"
#include <QTableWidget>
#include <QTemporaryDir>
#include "tests/support/TTestCompany.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Stands in for the main window: records what the pages ask of it.
class TFakeMain : public QWidget, public IFrmMain {
public:
    TFakeMain()
    {
        auto* l = new QVBoxLayout(this);
        // Pages are created with oFolder as their parent, so their tabs live here.
        oFolder = new TVlmTabsFolder(this);
        l->addWidget(oFolder);
        // Registering makes this object the main window that pages reach through IFrmMain.
        SetFrmMain(this);
    }
    // Clearing the registration keeps pages made in later tests from reaching this destroyed
    // window.
    ~TFakeMain() override { SetFrmMain(nullptr); }
    QWidget* widget() override { return this; }
    int nPrnPage() const override { return m_nPrnPage; }
    void SetPrnPage(int n) override { m_nPrnPage = n; }
    bool lAutoRefresh() const override { return m_lAutoRefresh; }
    // Each list is stored under its Lista value, so captions() can compare a menu's captions
    // afterwards.
    void SetOptionList(Lista n, const QList<TOpcion>& a) override { aListas[n] = a; }
    void SetInfo(const QString& c) override { cInfo = c; }
    // Counted so the folder test can check that its first page shows the controls once and only
    // the last close hides them.
    void ShowControls() override { ++nShow; }
    void HideControls() override { ++nHide; }
    // Starts at -1 so that a request for any id, 0 included, can be told apart from no request.
    void ShowHelp(int n) override { nHelp = n; }
    // A list that was never set gives an empty QStringList, because QHash::value returns an empty
    // default.
    QStringList captions(Lista n) const
    {
        QStringList a;
        for (const TOpcion& o : aListas.value(n))
            a << o.cCaption;
        return a;
    }

    TVlmTabsFolder* oFolder;
    int m_nPrnPage = 0;
    bool m_lAutoRefresh = false;
    QHash<int, QList<TOpcion>> aListas;
    QString cInfo;
    int nShow = 0, nHide = 0, nHelp = -1;
};

// A page over the journals table.
class TFldDiariosPrueba : public TFormFolder {
public:
    using TFormFolder::TFormFolder;
    // Counts EditRecord calls, so that Return in the grid can be checked without opening a dialog.
    int nEdits = 0;
    void CreateForm() override
    {
        auto* l = new QVBoxLayout(this);
        oBrowse = new TVlmDbBrowse(this);
        l->addWidget(oBrowse);
        // Made without a connection; the folder test checks after New() that it is open on the
        // company database, keyed on Codigo.
        oRSMain = std::make_shared<TTableDataset>(QStringLiteral("Diarios"), QStringLiteral("Codigo"));
    }
    // Supplies the Mantenimiento, Informes and Otros captions that the folder test compares.
    void SetOptionLists() override { SetBasicOptionLists(true, true); }
    void EditRecord() override { ++nEdits; }
};

// A record dialog over the journals; the modal run is replaced by filling
// the controls and answering.
class TFrmDiarioPrueba : public TFormInput {
public:
    TFrmDiarioPrueba(QWidget* p, std::shared_ptr<TFormDataset> ds) : TFormInput(p, std::move(ds))
    {
        setWindowTitle(QStringLiteral("Diarios"));
        auto* l = new QVBoxLayout(this);
        // Each edit is bound through cDataField to a column of Diarios: Codigo, the key, and
        // Nombre.
        oCodigo = new TVlmDbEdit(this);
        oCodigo->cDataField = QStringLiteral("Codigo");
        oNombre = new TVlmDbEdit(this);
        oNombre->cDataField = QStringLiteral("Nombre");
        auto* ok = new TVlmButton(QStringLiteral("&Aceptar"), this);
        l->addWidget(oCodigo);
        l->addWidget(oNombre);
        l->addWidget(ok);
        // Kept in the base's oBtnOk, so ShowModal can read whether the base enabled it.
        oBtnOk = ok;
    }
    // First records the state the base left before the run (accept and key edits enabled, title,
    // loaded code), then types the test's values and returns nAnswer; the tests use 1 to accept
    // and 2 to cancel.
    int ShowModal() override
    {
        ++nRuns;
        lOkEnabled = oBtnOk->isEnabled();
        lCodigoEnabled = oCodigo->isEnabled();
        cTitulo = windowTitle();
        cCodigoVisto = oCodigo->text();
        // isNull rather than isEmpty: a default QString is null, so only values a test assigned
        // are typed, and an unset field keeps what was loaded.
        if (!cCodigo.isNull())
            oCodigo->setText(cCodigo);
        if (!cNombre.isNull())
            oNombre->setText(cNombre);
        return nAnswer;
    }
    TVlmDbEdit* oCodigo;
    TVlmDbEdit* oNombre;
    QString cCodigo, cNombre, cTitulo, cCodigoVisto;
    // nRuns stays 0 when Append or Edit refuses before opening the dialog.
    int nAnswer = 1, nRuns = 0;
    bool lOkEnabled = false, lCodigoEnabled = false;
};

int contar(const QString& cSql)
{
    // scalar's value read as an int, so every query passed here must select a count.
    return OSRV->GetDSEmpresa()->scalar(cSql).toInt();
}

} // namespace

TEST(TForm, PlacementOverTheParent)
{
    const QRect rParent(100, 100, 800, 600);
    // Centred: x = 100 + (800 − 400) / 2 = 300 and y = 100 + (600 − 300) / 2 = 250. A 1000×700
    // form, larger than its parent, is placed at the parent's top-left (100, 100); without
    // centring it is offset by 50 from that corner, giving (150, 150).
    EXPECT_EQ(TForm::Placement(rParent, QSize(400, 300), true), QPoint(300, 250));
    EXPECT_EQ(TForm::Placement(rParent, QSize(1000, 700), true), QPoint(100, 100));
    EXPECT_EQ(TForm::Placement(rParent, QSize(400, 300), false), QPoint(150, 150));

    QWidget oParent;
    oParent.setGeometry(200, 150, 800, 600);
    oParent.show();
    TForm oForm(&oParent);
    oForm.resize(300, 200);
    oForm.Show(false);
    // The real Show places the form 50 to the right of and 50 below the top-left corner of the
    // parent's frame.
    EXPECT_EQ(oForm.pos(), oParent.frameGeometry().topLeft() + QPoint(50, 50));
}

TEST(TForm, EachListingStartsAtPageOneUnlessTheUserAsksAnother)
{
    TFakeMain oMain;
    // The main window's remembered page is 41, yet the listing proposes 1.
    oMain.m_nPrnPage = 41;
    TFormPrint oFrm(&oMain);
    auto* oEd = new QSpinBox(&oFrm);
    oEd->setRange(1, 9999999);
    oFrm.oEdNumPag = oEd;
    oFrm.show();
    EXPECT_EQ(oFrm.NumPagina(), 1);
    oEd->setValue(12);  // the first page the user asks
    // Set after the first showing, so the second showing keeps the user's 12 instead of proposing
    // a number.
    TFormPrint::SetUltimaPagina(57);
    oFrm.hide();
    oFrm.show();  // only the first showing proposes the number
    EXPECT_EQ(oFrm.NumPagina(), 12);
    TFormPrint oOtro(&oMain);
    auto* oEd2 = new QSpinBox(&oOtro);
    oEd2->setRange(1, 9999999);
    oOtro.oEdNumPag = oEd2;
    oOtro.show();
    // A new listing starts at page 1 again, whatever page was last set.
    EXPECT_EQ(oOtro.NumPagina(), 1);
}

TEST(TFormInput, AppendEditAndTheFailedSave)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // These rights let Append and Edit open the dialog; the read-only test's set refuses Append
    // outright.
    OSRV->SetUserRights(true, false, false);
    auto oRS = std::make_shared<TTableDataset>(QStringLiteral("Diarios"), QStringLiteral("Codigo"), OSRV->GetDSEmpresa());
    oRS->Open();
    const int nAntes = oRS->rowCount();
    TScopedRecordingPresenter oRec;

    TFrmDiarioPrueba oFrm(nullptr, oRS);
    oFrm.cCodigo = QStringLiteral("X");
    oFrm.cNombre = QStringLiteral("Caja chica");
    // Append opens the dialog titled "Altas de " plus the dataset's window title, with the key
    // editable, then writes the row and leaves the dataset on it.
    ASSERT_TRUE(oFrm.Append());
    EXPECT_EQ(oFrm.cTitulo, QStringLiteral("Altas de Diarios"));
    EXPECT_TRUE(oFrm.lCodigoEnabled);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Diarios WHERE Codigo = 'X' AND Nombre = 'Caja chica'")), 1);
    EXPECT_EQ(oRS->rowCount(), nAntes + 1);
    EXPECT_EQ(oRS->FieldGet(QStringLiteral("Codigo")), QStringLiteral("X"));  // positioned on the new row

    TFrmDiarioPrueba oEd(nullptr, oRS);
    oEd.cNombre = QStringLiteral("Caja");
    // Edits the current row, X, which the dialog loads into the key edit before it runs.
    ASSERT_TRUE(oEd.Edit());
    EXPECT_EQ(oEd.cTitulo, QStringLiteral("Edición de Diarios"));
    EXPECT_EQ(oEd.cCodigoVisto, QStringLiteral("X"));
    EXPECT_FALSE(oEd.lCodigoEnabled);  // the key cannot be changed
    EXPECT_TRUE(oEd.lOkEnabled);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Diarios WHERE Codigo = 'X' AND Nombre = 'Caja'")), 1);

    // Cancelled: nothing written.
    TFrmDiarioPrueba oCan(nullptr, oRS);
    oCan.cCodigo = QStringLiteral("Y");
    // 2 cancels: Append returns false and the dataset goes back to Browse.
    oCan.nAnswer = 2;
    EXPECT_FALSE(oCan.Append());
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Diarios WHERE Codigo = 'Y'")), 0);
    EXPECT_EQ(oRS->nState(), TFormDataset::Browse);

    // A key already in use: the database refuses, the user reads why,
    // nothing stays behind.
    TFrmDiarioPrueba oDup(nullptr, oRS);
    // X is already in the table from the first Append.
    oDup.cCodigo = QStringLiteral("X");
    oDup.cNombre = QStringLiteral("Otra");
    EXPECT_FALSE(oDup.Append());
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].nKind, TVlmMsgRequest::Stop);
    // The message starts with the fixed prefix and a blank line, followed by the database's own
    // text, which names the UNIQUE constraint.
    EXPECT_TRUE(oRec->aShown[0].cText.startsWith(QStringLiteral("Error de grabación:\r\n\r\n"))) << oRec->aShown[0].cText.toStdString();
    EXPECT_TRUE(oRec->aShown[0].cText.contains(QStringLiteral("UNIQUE")));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Diarios WHERE Nombre = 'Otra'")), 0);
    // No transaction is left open and the connection's error list is empty, so the next write
    // starts clean.
    EXPECT_FALSE(OSRV->GetDSEmpresa()->inTransaction());
    EXPECT_EQ(oRS->nState(), TFormDataset::Browse);
    EXPECT_TRUE(OSRV->GetDSEmpresa()->errors().isEmpty());
}

TEST(TFormInput, ReadOnlyUserAndEmptyDataset)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    // Read-only rights: Append is refused with a single message, and the dialog never runs.
    OSRV->SetUserRights(false, true, true);
    auto oRS = std::make_shared<TTableDataset>(QStringLiteral("Diarios"), QString(), OSRV->GetDSEmpresa());
    oRS->Open();
    TScopedRecordingPresenter oRec;
    TFrmDiarioPrueba oFrm(nullptr, oRS);
    EXPECT_FALSE(oFrm.Append());
    EXPECT_EQ(oFrm.nRuns, 0);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("No tiene derechos suficientes para realizar esa acción"));

    // Edit still opens the dialog, with accept disabled and no new message; answering 2 makes it
    // return false.
    oFrm.nAnswer = 2;
    EXPECT_FALSE(oFrm.Edit());
    EXPECT_EQ(oFrm.nRuns, 1);  // opens, with its accept button disabled
    EXPECT_FALSE(oFrm.lOkEnabled);
    EXPECT_EQ(oRec->aShown.size(), 1);

    // With Etiquetas emptied there is no current row, so Edit is refused without opening and
    // without a message.
    OSRV->GetDSEmpresa()->run(QStringLiteral("DELETE FROM Etiquetas"));
    auto oVacio = std::make_shared<TTableDataset>(QStringLiteral("Etiquetas"), QString(), OSRV->GetDSEmpresa());
    oVacio->Open();
    TFrmDiarioPrueba oNada(nullptr, oVacio);
    EXPECT_FALSE(oNada.Edit());
    EXPECT_EQ(oNada.nRuns, 0);
    EXPECT_EQ(oRec->aShown.size(), 1);
}

TEST(TFormDataset, NamesComeFromTheSchema)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    // A table name with a second statement appended; Open throws because no table of that name
    // exists in the schema.
    TTableDataset oMala(QStringLiteral("Diarios; DROP TABLE Apuntes"), QString(), OSRV->GetDSEmpresa());
    EXPECT_THROW(oMala.Open(), vsql::SqlError);
    TTableDataset oOrden(QStringLiteral("Diarios"), QStringLiteral("Codigo; DELETE FROM Diarios"), OSRV->GetDSEmpresa());
    EXPECT_THROW(oOrden.Open(), vsql::SqlError);
    TTableDataset oDs(QStringLiteral("Diarios"), QStringLiteral("Codigo DESC"), OSRV->GetDSEmpresa());
    oDs.Open();
    oDs.Append();
    // A field name holding a quote; Update throws instead of building SQL from it.
    oDs.FieldPut(QStringLiteral("Codigo\" = 1 --"), QStringLiteral("Z"));
    EXPECT_THROW(oDs.Update(), vsql::SqlError);
    // Apuntes still exists and Diarios still has rows, so none of the appended statements ran.
    EXPECT_TRUE(OSRV->GetDSEmpresa()->tableExists(QStringLiteral("Apuntes")));
    EXPECT_GT(contar(QStringLiteral("SELECT count(*) FROM Diarios")), 0);
}

TEST(TFormFolder, PagesKeysLayoutsAndOptionLists)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TFakeMain oMain;
    oMain.resize(900, 600);
    oMain.show();

    auto* oA = new TFldDiariosPrueba(oMain.oFolder, QStringLiteral("Diarios contables"));
    oA->New();
    EXPECT_TRUE(oA->lOpen);
    EXPECT_EQ(oMain.nShow, 1);
    // The tag is "Brw_" plus the caption without its space: "Diarios contables" gives
    // "Brw_Diarioscontables".
    EXPECT_EQ(oA->cBrwIniTag, QStringLiteral("Brw_Diarioscontables"));
    ASSERT_TRUE(oA->oRSMain->IsOpen());  // given the company's connection
    const int nFilas = oA->oRSMain->rowCount();
    EXPECT_GT(nFilas, 0);
    EXPECT_EQ(oA->oBrowse->model()->rowCount(), nFilas);

    oA->ShowPage();
    EXPECT_EQ(oMain.captions(IFrmMain::Mantenimiento),
              (QStringList{"&Añadir", "&Editar", "&Suprimir", "&Buscar (F3)", "Ir al primer registro", "Ir al último registro"}));
    EXPECT_EQ(oMain.captions(IFrmMain::Informes),
              (QStringList{"&Imprimir listado", "&Previsualizar listado", "Exportar a E&xcel"}));
    EXPECT_EQ(oMain.captions(IFrmMain::Otros),
              (QStringList{"Establecer como defecto", "&Refrescar datos", "A&yuda", "&Cerrar pestaña"}));
    oA->SetInfoGroup(QStringLiteral("<b>Diarios</b>"));
    EXPECT_EQ(oMain.cInfo, QStringLiteral("<b>Diarios</b>"));

    // Keys of the page, in the grid.
    struct { int nKey; Qt::KeyboardModifiers nMods; TFormFolder::Tecla nTecla; } aTeclas[] = {
        {Qt::Key_F4, Qt::ControlModifier, TFormFolder::Cerrar}, {Qt::Key_F5, Qt::NoModifier, TFormFolder::Refrescar},
        {Qt::Key_Insert, Qt::NoModifier, TFormFolder::Anadir},   {Qt::Key_Delete, Qt::NoModifier, TFormFolder::Suprimir},
        {Qt::Key_Return, Qt::NoModifier, TFormFolder::Editar},   {Qt::Key_F4, Qt::NoModifier, TFormFolder::Ninguna},
        {Qt::Key_A, Qt::NoModifier, TFormFolder::Ninguna}};
    for (const auto& t : aTeclas)
        EXPECT_EQ(TFormFolder::TeclaPagina(t.nKey, t.nMods), t.nTecla) << t.nKey;
    QKeyEvent oEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return sent to the grid reaches EditRecord, and nEdits goes from 0 to 1.
    QApplication::sendEvent(oA->oBrowse, &oEnter);
    EXPECT_EQ(oA->nEdits, 1);

    // Auto-refresh off: coming back never re-reads; on: once per return.
    OSRV->GetDSEmpresa()->run(QStringLiteral("INSERT INTO Diarios (Codigo, Nombre) VALUES ('X', 'Nuevo')"));
    oA->Select();
    oA->ShowPage();
    // With auto-refresh off, coming back to the page keeps the old count, so X is not yet seen.
    EXPECT_EQ(oA->oRSMain->rowCount(), nFilas);
    oMain.m_lAutoRefresh = true;
    oA->Select();
    oA->ShowPage();
    // Auto-refresh on: the return re-reads, X appears, and lNeedRefresh is cleared.
    EXPECT_EQ(oA->oRSMain->rowCount(), nFilas + 1);
    EXPECT_FALSE(oA->lNeedRefresh);
    OSRV->GetDSEmpresa()->run(QStringLiteral("INSERT INTO Diarios (Codigo, Nombre) VALUES ('Y', 'Otro')"));
    // ShowPage without a new Select does not re-read, so Y is not counted.
    oA->ShowPage();
    EXPECT_EQ(oA->oRSMain->rowCount(), nFilas + 1);

    // Filtering by a cell keeps only the rows with that value.
    oA->SetFilterBar(true);
    // The value " X " is given with surrounding spaces and still matches only row X, one row.
    oA->FiltraColumna(0, QStringLiteral(" X "));
    int nVisibles = 0;
    for (int r = 0; r < oA->oBrowse->model()->rowCount(); ++r)
        nVisibles += !oA->oBrowse->isRowHidden(r);
    EXPECT_EQ(nVisibles, 1);
    // Switched off so the tab and close checks that follow see every row.
    oA->SetFilterBar(false);

    // A page opened from another gets its tab right after it.
    auto* oB = new TFldDiariosPrueba(oMain.oFolder, QStringLiteral("Otra"));
    oB->New();
    // The third argument opens Hija from oA: its tab goes to index 1 right after oA, pushing oB to
    // 2, and it becomes the current page.
    auto* oC = new TFldDiariosPrueba(oMain.oFolder, QStringLiteral("Hija"), oA);
    oC->New();
    EXPECT_EQ(oMain.oFolder->indexOf(oA), 0);
    EXPECT_EQ(oMain.oFolder->indexOf(oC), 1);
    EXPECT_EQ(oMain.oFolder->indexOf(oB), 2);
    EXPECT_EQ(oMain.oFolder->currentWidget(), oC);

    // A page whose OnClose refuses stays open.
    oB->OnClose = [](TFormFolder*, bool& lCan) {
        lCan = false;
        return true;
    };
    // The handler sets lCan to false, so Close returns false, lClosing is reset and the tab keeps
    // index 2; the handler is cleared afterwards so the last Close succeeds.
    EXPECT_FALSE(oB->Close());
    EXPECT_FALSE(oB->lClosing);
    EXPECT_EQ(oMain.oFolder->indexOf(oB), 2);
    oB->OnClose = nullptr;

    // The grid layout is kept under the caption, and a page with the same
    // caption takes it.
    oA->oBrowse->horizontalHeader()->resizeSection(1, 222);
    EXPECT_TRUE(oA->Close());
    TIniFile oIni(OSRV->cUserFile());
    EXPECT_FALSE(oIni.GetState(QStringLiteral("Coors"), QStringLiteral("Brw_Diarioscontables")).isEmpty());
    auto* oA2 = new TFldDiariosPrueba(oMain.oFolder, QStringLiteral("Diarios contables"));
    oA2->New();
    EXPECT_EQ(oA2->oBrowse->horizontalHeader()->sectionSize(1), 222);

    EXPECT_EQ(oMain.nHide, 0);
    EXPECT_TRUE(oA2->Close());
    EXPECT_TRUE(oB->Close());
    EXPECT_TRUE(oC->Close());
    EXPECT_EQ(oMain.nHide, 1);  // the last page switched the page area off
    // Handles the deferred deletions posted while oMain and its folder still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TFrmSelEmpresa, ListsTheCompaniesAndThePackageKeySetting)
{
    const QList<TEmpresaFichero> a{{QStringLiteral("Alfa.db"), QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)), 20480},
                                   {QStringLiteral("Beta.db"), QDateTime(QDate(2026, 1, 2), QTime(10, 0)), 1536}};
    TFrmSelEmpresa oFrm(a);
    EXPECT_EQ(oFrm.windowTitle(), QStringLiteral("Selección de empresa activa"));
    EXPECT_EQ(oFrm.nHelpId, 1000);
    ASSERT_EQ(oFrm.oGrid->rowCount(), 2);
    EXPECT_EQ(oFrm.oGrid->item(0, 1)->text(), QStringLiteral("05-03-2026 09:07:03"));
    // 1536 bytes is shown as "1 KB", right aligned.
    EXPECT_EQ(oFrm.oGrid->item(1, 2)->text(), QStringLiteral("1 KB"));
    EXPECT_TRUE(oFrm.oGrid->item(1, 2)->textAlignment() & Qt::AlignRight);
    oFrm.oGrid->selectRow(1);
    // Selecting row 1 makes cElegida return that row's file name.
    EXPECT_EQ(oFrm.cElegida(), QStringLiteral("Beta.db"));

    QTemporaryDir oTmp;
    TIniFile oIni(oTmp.filePath(QStringLiteral("Tabulon.ini")));
    // A fresh ini with no package key gives DbKey::value(); a set value is used as it stands, and
    // clearing it falls back to DbKey::value() again.
    AplicaClavePaquete(oIni);
    EXPECT_EQ(ClavePaquete::value(), DbKey::value());
    IniSet(oIni, IniClavePaquete(), QStringLiteral("otra clave"));
    AplicaClavePaquete(oIni);
    EXPECT_EQ(ClavePaquete::value(), QStringLiteral("otra clave"));
    IniSet(oIni, IniClavePaquete(), QString());
    AplicaClavePaquete(oIni);
    EXPECT_EQ(ClavePaquete::value(), DbKey::value());
}

TEST(TFormInput, ModelessDialogSavesOrCancelsWhenItCloses)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    OSRV->SetUserRights(true, false, false);
    auto oRS = std::make_shared<TTableDataset>(QStringLiteral("Diarios"), QString(), OSRV->GetDSEmpresa());
    oRS->Open();
    TFrmDiarioPrueba oFrm(nullptr, oRS);
    // Append(false) shows the dialog without running ShowModal and returns false at once; what
    // close() does then depends on the result set beforehand.
    EXPECT_FALSE(oFrm.Append(false));  // returns at once
    EXPECT_TRUE(oFrm.isVisible());
    EXPECT_EQ(oFrm.nRuns, 0);
    oFrm.oCodigo->setText(QStringLiteral("W"));
    oFrm.oNombre->setText(QStringLiteral("Sin modal"));
    oFrm.setResult(1);
    EXPECT_TRUE(oFrm.close());
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Diarios WHERE Codigo = 'W'")), 1);

    TFrmDiarioPrueba oOtro(nullptr, oRS);
    oOtro.Append(false);
    oOtro.oCodigo->setText(QStringLiteral("V"));
    oOtro.setResult(2);
    EXPECT_TRUE(oOtro.close());
    // Result 2 on close writes nothing and puts the dataset back in Browse.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Diarios WHERE Codigo = 'V'")), 0);
    EXPECT_EQ(oRS->nState(), TFormDataset::Browse);
}

TEST(TFormFolder, TheFilterRowFiltersAsTheUserTypesAndEscapeClearsIt)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TFakeMain oMain;
    oMain.resize(900, 600);
    oMain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&oMain));
    // An exposed, active window is needed for QApplication::focusWidget to report the edits and
    // the grid.
    QApplication::setActiveWindow(&oMain);
    auto* p = new TFldDiariosPrueba(oMain.oFolder, QStringLiteral("Diarios contables"));
    p->New();
    p->ShowPage();
    auto visibles = [p] {
        int n = 0;
        for (int r = 0; r < p->oBrowse->model()->rowCount(); ++r)
            n += !p->oBrowse->isRowHidden(r);
        return n;
    };
    const int nTodas = p->oBrowse->model()->rowCount();
    // More than two rows, so that the two rows "FACTURAS" leaves make a real narrowing.
    ASSERT_GT(nTodas, 2);

    // "&Buscar (F3)": an edit under each header, the focus in the first one.
    p->AlternaFiltro();
    TBarraFiltros* oBarra = p->oBarraFiltros();
    ASSERT_NE(oBarra, nullptr);
    // Laid out with the next events: the row right above the grid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return oBarra->isVisible() && oBarra->y() < p->oBrowse->y(); }, 10000));
    EXPECT_EQ(QApplication::focusWidget(), oBarra->Edit(0));
    QLineEdit* e = oBarra->Edit(1);  // Nombre
    ASSERT_NE(e, nullptr);
    // The edit for column 1 starts at the same screen x as header section 1.
    EXPECT_EQ(e->mapToGlobal(QPoint(0, 0)).x(),
              p->oBrowse->viewport()->mapToGlobal(QPoint(p->oBrowse->horizontalHeader()->sectionViewportPosition(1), 0)).x());
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("FACTURAS"));
    EXPECT_EQ(visibles(), 2);  // "Facturas emitidas" and "Facturas recibidas": contained, case aside

    // Escape empties the row and shows every row; the page stays open.
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(visibles(), nTodas);
    EXPECT_TRUE(p->lOpen);
    // Escape puts the focus back on the grid.
    EXPECT_EQ(QApplication::focusWidget(), p->oBrowse) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-");

    // The context menu's filter shows in the row; switching the row off shows every row.
    p->FiltraColumna(0, QStringLiteral(" 8 "));
    // The filter set from the context menu appears in the first edit without its spaces and leaves
    // one row.
    EXPECT_EQ(oBarra->Edit(0)->text(), QStringLiteral("8"));
    EXPECT_EQ(visibles(), 1);
    // A second AlternaFiltro hides the bar and drops the filter, so every row shows again.
    p->AlternaFiltro();
    EXPECT_FALSE(oBarra->isVisible());
    EXPECT_EQ(visibles(), nTodas);
}
