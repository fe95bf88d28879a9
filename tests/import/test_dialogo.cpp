// The import dialog driven as a user does: the cash payment method asked
// for, an option ticked after a check sends the button back to "Validar",
// a check and an import, and a balance sheet refused or loaded.
#include "import/TFrmImportContaPlus.h"
#include "tests/import/ContaPlusFixture.h"
#include "tests/support/Espera.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest/QTest>

using namespace cp;

namespace {

// Each test starts with a journal holding a plain entry 1 and an issued invoice 40 whose VAT
// conversion has no code, and with the dialog shown and active so simulated clicks reach it.
class DialogoTest : public ContaPlusTest {
protected:
    void SetUp() override
    {
        ContaPlusTest::SetUp();
        if (HasFatalFailure())
            return;
        escribe({
            {1, "5720001", "Cobro", 100, 0},
            {1, "5700001", "Cobro", 0, 100},
            {40, "4300001", "Factura 5", 121, 0, 0, 0, 0, "F-5"},
            {40, "7000001", "Factura 5", 0, 100, 0, 0, 0, "F-5"},
            {40, "4770002100", "Factura 5", 0, 21, 100, 21, 0, "F-5"},
        });
        f = std::make_unique<TFrmImportContaPlus>();
        // The journal path comes from bFicheroDiario instead of a file chooser.
        f->bFicheroDiario = [this] { return cDiario; };
        f->show();
        QApplication::setActiveWindow(f.get());
    }
    void TearDown() override
    {
        // reject closes the dialog as a user would, before the base fixture tears the company
        // down.
        if (f)
            f->reject();
        f.reset();
        ContaPlusTest::TearDown();
    }
    std::unique_ptr<TFrmImportContaPlus> f;
};

} // namespace

TEST_F(DialogoTest, AsksForTheCashPaymentMethodFirst)
{
    QTest::mouseClick(f->oBtnImpDia, Qt::LeftButton);
    // Loading the journal creates oImport; its grid shows one row per journal line, five here.
    ESPERA_QUE(f->oImport != nullptr, 5000);
    EXPECT_EQ(f->oBrwDia->model()->rowCount(), 5);
    EXPECT_TRUE(f->oBtnOk1->isEnabled());
    // Index 0 leaves the cash method unset, so the check stops with a message, moves the dialog to
    // page 2 and leaves the importer not valid.
    f->oCbFPago->setCurrentIndex(0);
    QTest::mouseClick(f->oBtnOk1, Qt::LeftButton);
    ESPERA_IGUAL(f->oFolder->currentIndex(), 2, 5000);
    EXPECT_EQ(oMsg->aShown.last().cText, QStringLiteral("Debe establecer la forma de pago tipo 'Contado'"));
    EXPECT_FALSE(f->oImport->EsValido());
}

TEST_F(DialogoTest, CheckThenOptionChangeThenImport)
{
    QTest::mouseClick(f->oBtnImpDia, Qt::LeftButton);
    ESPERA_QUE(f->oImport != nullptr, 5000);
    ASSERT_GT(f->oCbFPago->count(), 1);
    f->oCbFPago->setCurrentIndex(1);
    QTest::mouseClick(f->oBtnOk1, Qt::LeftButton);
    ESPERA_IGUAL(f->oBtnOk1->text(), QStringLiteral("Importar"), 10000);
    // The check passes both entries, notes the missing VAT code in the error pane and shows the
    // unassigned-type label.
    EXPECT_EQ(f->oLblStatus->text(), QStringLiteral("Se traspasarán un total de 2 apuntes."));
    EXPECT_TRUE(f->oMemErrors->toPlainText().contains(QStringLiteral("Debe establecer el código de Iva Repercutido")));
    EXPECT_FALSE(f->oLblIva->isHidden());
    EXPECT_EQ(f->oLblIva->text(), QStringLiteral("Existe un tipo de IVA sin asignar"));
    EXPECT_TRUE(f->oBtnSaveDiscard->isEnabled());

    // An option ticked after the check asks for a new one.
    f->oChkForcedApu->toggle();
    EXPECT_EQ(f->oBtnOk1->text(), QStringLiteral("Validar"));
    EXPECT_FALSE(f->oBtnSaveErrors->isEnabled());
    EXPECT_FALSE(f->oImport->EsValido());

    // The conversion assigned in the grid, checked again, imported.
    auto* cb = qobject_cast<QComboBox*>(f->oBrwConv->cellWidget(0, 4));
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->currentText(), QStringLiteral("0: Sin asignar"));
    const int n = cb->findData(21);
    ASSERT_GE(n, 0);
    cb->setCurrentIndex(n);
    EXPECT_TRUE(f->oLblIva->isHidden());
    // Check, then import: the button reads Importar after the check and is disabled once the
    // import ends.
    QTest::mouseClick(f->oBtnOk1, Qt::LeftButton);
    ESPERA_IGUAL(f->oBtnOk1->text(), QStringLiteral("Importar"), 10000);
    QTest::mouseClick(f->oBtnOk1, Qt::LeftButton);
    ESPERA_QUE(!f->oBtnOk1->isEnabled(), 10000);
    EXPECT_EQ(f->oLblStatus->text(), QStringLiteral("Se han importado un total de 2 apuntes."));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Facturas"), 1);

    // Closing keeps the options and the conversion in the company's settings.
    f->reject();
    // All five lines end marked transferred; the settings keep ForcedApu, ticked once above, and
    // the conversion with code 21.
    EXPECT_EQ(estados(), (QList<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(OSRV->ContaPlus().value("ForcedApu").toBool(), true);
    EXPECT_TRUE(OSRV->ContaPlus().value("Conversion").toString().startsWith(QStringLiteral("21,21.00")));
}

TEST_F(DialogoTest, BalanceSheet)
{
    // The workbook is generated by a Python script in the test dir; the test stops if the script
    // fails.
    const QString cHoja = oDir.filePath("Balance.xlsx");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(TABULON_SOURCE_DIR "/tests/platform/xlsx/fixtures/balance.py"), cHoja});
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
    f->oFolder->setCurrentIndex(1);
    EXPECT_FALSE(f->oLeyenda->isVisibleTo(f.get()));
    // First a journal is offered as the workbook: the dialog must refuse it with a message and
    // keep the import button disabled.
    f->bFicheroBalance = [this] { return cDiario; };   // a journal is no workbook
    QTest::mouseClick(f->oBtnSelExcel, Qt::LeftButton);
    ESPERA_QUE(oMsg->aShown.size() == 1, 5000);
    EXPECT_TRUE(oMsg->aShown.last().cText.startsWith(QStringLiteral("Error al abrir el fichero de Excel. Imposible continuar.")));
    EXPECT_FALSE(f->oBtnOkBal->isEnabled());
    f->bFicheroBalance = [&] { return cHoja; };
    QTest::mouseClick(f->oBtnSelExcel, Qt::LeftButton);
    ESPERA_QUE(f->oBtnOkBal->isEnabled(), 5000);
    // Four rows load; the footer reads 16.210,00 in column 3 and 0,00 in column 5.
    EXPECT_EQ(f->oBrwBal->rowCount(), 4);
    EXPECT_EQ(f->oBrwBalPie->item(0, 3)->text(), QStringLiteral("16.210,00"));
    EXPECT_EQ(f->oBrwBalPie->item(0, 5)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->oBrwBal->item(3, 5)->text(), QStringLiteral("-1.250,00"));
    // The payment method, then the date, then the description asked for in turn.
    f->oCbFPago->setCurrentIndex(1);
    QTest::mouseClick(f->oBtnOkBal, Qt::LeftButton);
    ESPERA_IGUAL(oMsg->aShown.last().cText, QStringLiteral("Debe establecer la fecha del apunte"), 5000);
    f->oDtFechaBal->setDate(QDate(2024, 1, 1));
    QTest::mouseClick(f->oBtnOkBal, Qt::LeftButton);
    ESPERA_IGUAL(oMsg->aShown.last().cText, QStringLiteral("Debe establecer la descripción del apunte"), 5000);
    f->oEdDescripBal->setText(QStringLiteral("Apertura"));
    QTest::mouseClick(f->oBtnOkBal, Qt::LeftButton);
    // With all three set, the button turns to Importar, then to Salir after posting; the four rows
    // become four lines carrying the description.
    ESPERA_IGUAL(f->oBtnOkBal->text(), QStringLiteral("Importar"), 5000);
    QTest::mouseClick(f->oBtnOkBal, Qt::LeftButton);
    ESPERA_IGUAL(f->oBtnOkBal->text(), QStringLiteral("Salir"), 5000);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Concepto = 'Apertura'"), 4);
}
