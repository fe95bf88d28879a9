// The payments window as the user meets it: the payment dialog, its VAT
// figures, the rights check and what "Aceptar" and "Cancelar" leave behind.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "invoices/ventanas/TFrmCriterioCaja.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/TTestCompany.h"

namespace {

// Each test starts from the same books: a supplier, a cash-basis invoice at entry 5 with one VAT
// line of 300 plus 63, exactly three payment methods (1, 3 and 7), and one stored payment of 100
// plus 21 by cheque from entry 40. The dialog's figures and its saved rows are checked against
// these numbers.
class PagosVentana : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        // Every test starts with all three rights flags off. The read-only test turns the second
        // one on to take write access away.
        OSRV->SetUserRights(false, false, false);
        db().run("INSERT INTO Terceros (Codigo, Nombre, Proveedor) VALUES (1, 'PROVEEDOR UNO', 1)");
        db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, Sujeto, CtaSujeto, FPagoID, CriterioCaja, "
                 "CodIva1, Base1, Iva1) VALUES (5, 'S', '2024-02-01', 'X', 1, '4000000001', 1, 1, 1, 300, 63)");
        // The table is emptied before the insert so the method list holds only these three codes.
        // That is why code 7 is the third item and code 1 the first.
        db().run("DELETE FROM FormasDePago");
        db().run("INSERT INTO FormasDePago (FPagoID, Nombre) VALUES (1, 'Contado'), (3, 'Transferencia'), (7, 'Cheque')");
        db().run("INSERT INTO CriterioCaja (AsientoFac, AsientoPag, CodIvaID, FPagoID, CuentaBancaria, ChequeBancario, "
                 "FecPago, BasePago, IvaPago) VALUES (5, 40, 1, 7, '', '', '2024-03-01', 100, 21)");
    }
    TMyDataSource& db() { return oCo.db(); }
    // Gives the stored payments as one space-separated string, in the order they were inserted.
    // Each payment reads entry/VAT type/method/base/VAT with two decimals, so the seeded row gives
    // "40/1/7/100.00/21.00".
    QString guardados()
    {
        return db().scalar("SELECT group_concat(AsientoPag || '/' || CodIvaID || '/' || FPagoID || '/' || "
                           "printf('%.2f', BasePago) || '/' || printf('%.2f', IvaPago), ' ') FROM "
                           "(SELECT * FROM CriterioCaja ORDER BY CriterioCajaID)")
            .toString();
    }
    TTestCompany oCo;
};

// Both the edit and the new payment stay in the window's list until BtnOkClick. Only then do they
// reach the CriterioCaja table.
TEST_F(PagosVentana, ElDialogoCalculaLaCuotaYAceptarGraba)
{
    TFrmCriterioCaja oFrm;
    ASSERT_TRUE(oFrm.Carga(5, QStringLiteral("S")));
    EXPECT_EQ(oFrm.windowTitle(), QStringLiteral("Pagos por criterio de caja"));
    ASSERT_EQ(oFrm.oBrowse->rowCount(), 1);
    // The grid shows the date as dd-MM-yyyy in column 0 and the method's name, not its code, in
    // column 5.
    EXPECT_EQ(oFrm.oBrowse->item(0, 0)->text(), QStringLiteral("01-03-2024"));
    EXPECT_EQ(oFrm.oBrowse->item(0, 5)->text(), QStringLiteral("Cheque"));

    TModalHelper oModal;
    // Editing: the method's list opens on its code (7, third item); moving
    // the base of 100 from 21 % to 10 % gives 10,00.
    oModal.Paso([](QWidget* w) {
        auto* d = qobject_cast<TFrmEdiCriterioCaja*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edición de Edición de criterio de caja"));
        EXPECT_EQ(d->oCboForma->currentText(), QStringLiteral("7: Cheque"));
        EXPECT_EQ(d->oEdAsientoPag->text(), QStringLiteral("40"));
        // The VAT and the total change as soon as the type is chosen, before OK is pressed. The
        // total uses a decimal comma: 100 + 10 gives "110,00".
        d->oCboTipo->setCurrentIndex(d->oCboTipo->findData(2));
        EXPECT_DOUBLE_EQ(d->oEdIva->value(), 10.00);
        EXPECT_EQ(d->oLblTotal->text(), QStringLiteral("110,00"));
        QTest::mouseClick(d->oBtnOk, Qt::LeftButton);
    });
    // Edit acts on the selected row, so row 0 has to be selected before the call.
    oFrm.oBrowse->selectRow(0);
    EXPECT_TRUE(oFrm.Edit());
    // Adding: entry 0, the invoice's entry, the first type and method.
    oModal.Paso([](QWidget* w) {
        auto* d = qobject_cast<TFrmEdiCriterioCaja*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->oEdAsientoFac->text(), QStringLiteral("5"));
        EXPECT_EQ(d->oEdAsientoPag->text(), QStringLiteral("0"));
        EXPECT_EQ(d->oCboForma->currentData().toLongLong(), 1);
        // The new payment opens on the first VAT type, the same type 1 as the seeded row at 21 %.
        // A base of 50 therefore gives 50 × 21 / 100 = 10.50.
        d->oEdBase->setValue(50);
        EXPECT_DOUBLE_EQ(d->oEdIva->value(), 10.50);
        QTest::mouseClick(d->oBtnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(oFrm.Append());
    // The grid already holds two rows, but the table still holds only the seeded one.
    EXPECT_EQ(oFrm.oBrowse->rowCount(), 2);
    EXPECT_EQ(guardados(), QStringLiteral("40/1/7/100.00/21.00"));  // nothing yet
    // Every dialog that opened was one a queued step expected. Otherwise the unexpected ones are
    // listed in the failure message.
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(", ").toStdString();
    oFrm.BtnOkClick();
    EXPECT_EQ(oFrm.result(), 1);
    // The edited row keeps entry 40 and cheque (7) but now has type 2 and a VAT of 10. The added
    // row has entry 0, type 1 and method 1. Rows come in CriterioCajaID order.
    EXPECT_EQ(guardados(), QStringLiteral("40/2/7/100.00/10.00 0/1/1/50.00/10.50"));
}

// A confirmed deletion empties the grid, but Cancel ends with result 2 and writes nothing back.
TEST_F(PagosVentana, CancelarTrasVariosCambiosDejaLosPagosGuardados)
{
    TScopedRecordingPresenter oRec;
    TFrmCriterioCaja oFrm;
    ASSERT_TRUE(oFrm.Carga(5, QStringLiteral("S")));
    oFrm.oBrowse->selectRow(0);
    // The answer is queued before Delete so the confirmation question receives "yes". Exactly one
    // question is expected.
    oRec->answer(VLM_SI);
    EXPECT_TRUE(oFrm.Delete());
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("¿Desea suprimir el registro seleccionado?"));
    EXPECT_EQ(oFrm.oBrowse->rowCount(), 0);
    QTest::mouseClick(oFrm.oBtnCancel, Qt::LeftButton);
    EXPECT_EQ(oFrm.result(), 2);
    EXPECT_EQ(guardados(), QStringLiteral("40/1/7/100.00/21.00"));
}

// Once write rights are gone, every action is refused with the rights message, and OK writes
// nothing. This holds even for a deletion already pending in the list from before the rights
// changed.
TEST_F(PagosVentana, UnUsuarioDeSoloLecturaNoCambiaNada)
{
    TScopedRecordingPresenter oRec;
    TFrmCriterioCaja oFrm;
    ASSERT_TRUE(oFrm.Carga(5, QStringLiteral("S")));
    oFrm.oBrowse->selectRow(0);
    // A change made while the user could still write, then the rights drop.
    oFrm.oPagos.Suprime(0);
    OSRV->SetUserRights(false, true, false);
    TModalHelper oModal;
    EXPECT_FALSE(oFrm.Append());
    EXPECT_FALSE(oFrm.Edit());
    EXPECT_FALSE(oFrm.Delete());
    // The deletion made at Suprime(0) is still pending here, yet the saved row survives.
    oFrm.BtnOkClick();
    EXPECT_EQ(oModal.nInesperados(), 0);
    ASSERT_FALSE(oRec->aShown.isEmpty());
    for (const auto& m : oRec->aShown)
        EXPECT_EQ(m.cText, QStringLiteral("No tiene derechos suficientes para realizar esa acción"));
    EXPECT_EQ(guardados(), QStringLiteral("40/1/7/100.00/21.00"));
    // Its payment dialog cannot accept either.
    TFrmEdiCriterioCaja oDlg(nullptr, oFrm.oPagos, oFrm.oPagos.PagoNuevo(), true);
    EXPECT_FALSE(oDlg.oBtnOk->isEnabled());
}

} // namespace
