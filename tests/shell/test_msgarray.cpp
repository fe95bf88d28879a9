// The common array viewer: the row chosen, nothing for empty data, rows
// cut to the titles.

#include "platform/ui/VlmMsg.h"
#include "shell/MsgArray.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Acts on the viewer once its modal loop runs (a zero timer fires inside it).
void alAbrir(std::function<void(QDialog*)> b)
{
    QTimer::singleShot(0, [b] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        b(d);
    });
}

}  // namespace

TEST(MsgArray, ChosenRowEmptyDataAndColumnsCutToTheTitles)
{
    TScopedRecordingPresenter oRec;
    EXPECT_EQ(MSGARRAY({}, {QStringLiteral("A")}, QStringLiteral("Vacía")), 0);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Matriz sin datos, imposible continuar"));

    int nColumnas = 0;
    QString cTitulo;
    alAbrir([&](QDialog* d) {
        auto* g = d->findChild<QTableWidget*>(QStringLiteral("Rejilla"));
        nColumnas = g->columnCount();
        cTitulo = d->windowTitle();
        g->selectRow(1);
        d->findChild<QPushButton*>(QStringLiteral("Aceptar"))->click();
    });
    EXPECT_EQ(MSGARRAY({{1, "uno", "sobra"}, {2, "dos", "sobra"}}, {QStringLiteral("N"), QStringLiteral("Texto")},
                       QStringLiteral("Elija")),
              2);
    EXPECT_EQ(nColumnas, 2);
    EXPECT_EQ(cTitulo, QStringLiteral("Elija"));

    bool lOkVisible = true;
    alAbrir([&](QDialog* d) {
        lOkVisible = d->findChild<QPushButton*>(QStringLiteral("Aceptar"))->isVisible();
        d->findChild<QPushButton*>(QStringLiteral("Cancelar"))->click();
    });
    EXPECT_EQ(MSGARRAY({{1}}, {QStringLiteral("N")}, QStringLiteral("Solo cerrar"), true), 0);
    EXPECT_FALSE(lOkVisible);
}
