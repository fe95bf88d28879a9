// The window of an invoice's extra tax-agency values as its callers use it:
// the invoice's list in, the list back to the invoice only when accepted.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "components/TVlmControls.h"
#include "invoices/TFacturaContable.h"
#include "masters/claves/TFrmAeatExtra.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/TTestCompany.h"

namespace {

// What the invoice editor does with the window; the result.
int editaExtra(TFacturaContable& f, int nResultado, const QString& cNuevo)
{
    TFrmAeatExtra oFrm;
    oFrm.nTipo = 1;
    oFrm.SetLista(f.LoadAeatExtra());
    oFrm.SetClaves(f.cClaveFac, f.cClaveReg);
    oFrm.BrwChange(true);
    TModalHelper oModal;
    oModal.Paso([&](QWidget* w) {
        auto* a = qobject_cast<TFrmAeatExtra*>(w);
        QAbstractItemModel* m = a->oBrowse->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (a->oLista->value(r, QStringLiteral("Tag")).toString() == QLatin1String("ReferenciaCatastral")) {
                a->oBrowse->setCurrentIndex(m->index(r, 1));
                a->oBrowse->edit(m->index(r, 1));
                auto* e = a->oBrowse->viewport()->findChild<QLineEdit*>();
                ASSERT_NE(e, nullptr);
                e->selectAll();
                QTest::keyClicks(e, cNuevo);
                QTest::keyClick(e, Qt::Key_Return);
                // The grid commits the cell once back in the event loop.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return a->oLista->value(r, QStringLiteral("Valor")).toString() == cNuevo; }, 10000));
            }
        QTest::mouseClick(nResultado == 1 ? a->oBtnOk : a->oBtnCancel, Qt::LeftButton);
    });
    const int n = oFrm.ShowModal();
    if (n == 1)
        f.SaveAeatExtra(*oFrm.oLista);
    return n;
}

TEST(AeatExtraVentana, CancelledEditLeavesTheInvoiceAsItWas)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TFacturaContable f;
    f.hAeatExtra.insert(QStringLiteral("ReferenciaCatastral"), QStringLiteral("1234567AB1234C0001XY"));
    EXPECT_EQ(editaExtra(f, 2, QStringLiteral("9999")), 2);
    EXPECT_EQ(f.hAeatExtra.size(), 1);
    EXPECT_EQ(f.hAeatExtra.value(QStringLiteral("ReferenciaCatastral")).toString(), QStringLiteral("1234567AB1234C0001XY"));

    EXPECT_EQ(editaExtra(f, 1, QStringLiteral("9999")), 1);
    EXPECT_EQ(f.hAeatExtra.value(QStringLiteral("ReferenciaCatastral")).toString(), QStringLiteral("9999"));
}

}  // namespace
