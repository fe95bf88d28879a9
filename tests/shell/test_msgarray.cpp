// The common array viewer as the bank readers and user processes reach it:
// rows of values shown formatted, the title given, nothing for empty data,
// and the windows the script engine finds installed by the window layer.

#include "components/TVlmControls.h"
#include "platform/sql/Dataset.h"
#include "platform/ui/VlmMsg.h"
#include "shell/DialogosComunes.h"
#include "shell/TFrmBrwSelect.h"
#include "shell/VentanasProceso.h"
#include "tests/masters/ModalHelper.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(MsgArray, RowsShowAmountsAndDatesTheSpanishWay)
{
    TModalHelper oModal;
    QStringList aCeldas;
    int nAlineacion = 0;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmBrwSelect*>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Elija"));
        const QAbstractItemModel* m = f->oBrowse->model();
        for (int c = 0; c < m->columnCount(); ++c)
            aCeldas << m->index(1, c).data().toString();
        nAlineacion = m->index(1, 1).data(Qt::TextAlignmentRole).toInt();
        f->oBrowse->setCurrentIndex(m->index(1, 0));
        f->oBtnOk->click();
    });
    const QVariantList aFilas = {QVariant(QVariantList{QDate(2024, 3, 1), 10.0, 0}),
                                 QVariant(QVariantList{QDate(2024, 12, 31), -1234.5, 3, QStringLiteral("sobra")})};
    EXPECT_EQ(MSGARRAY(aFilas, {QStringLiteral("Fecha"), QStringLiteral("Saldo"), QStringLiteral("Saltados")},
                       QStringLiteral("Elija")),
              2);
    EXPECT_EQ(aCeldas, (QStringList{QStringLiteral("31-12-2024"), QStringLiteral("-1.234,50"), QStringLiteral("3")}));
    EXPECT_TRUE(nAlineacion & Qt::AlignRight);
    EXPECT_EQ(oModal.nInesperados(), 0);
}

TEST(MsgArray, ProcessesReachTheWindowsTheWindowLayerInstalled)
{
    VentanasProceso() = {};
    RegistraDialogosComunes();
    ASSERT_TRUE(VentanasProceso().MsgArray);
    ASSERT_TRUE(VentanasProceso().MsgDataset);

    // Empty data: the viewer's own message and no window.
    TScopedRecordingPresenter oRec;
    TModalHelper oModal;
    EXPECT_EQ(VentanasProceso().MsgArray({}, {QStringLiteral("Cuenta")}, QStringLiteral("Cuentas"), false), 0);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Matriz sin datos, imposible continuar"));

    // A dataset: the grid window, true after "Aceptar".
    oModal.Paso([](QWidget* w) {
        auto* f = qobject_cast<TFrmBrwSelect*>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Apuntes"));
        EXPECT_EQ(f->oBrowse->model()->rowCount(), 2);
        f->oBtnOk->click();
    });
    auto oDs = std::make_shared<vsql::Dataset>(QStringList{QStringLiteral("Codigo")}, QStringList{},
                                               QList<QVariantList>{{1}, {2}});
    EXPECT_TRUE(VentanasProceso().MsgDataset(oDs, QStringLiteral("Apuntes")));
    EXPECT_EQ(oModal.nInesperados(), 0);
}
