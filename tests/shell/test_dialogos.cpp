// The generic pick-and-show windows: MSGARRAY, MSGDATASET and the multiple choice list.
#include <gtest/gtest.h>

#include "platform/sql/Dataset.h"
#include "platform/ui/VlmMsg.h"
#include "shell/TFrmBrwSelect.h"
#include "shell/TFrmListMultiSelect.h"
#include "shell/TFrmProgress.h"
#include "shell/TFrmSugerencia.h"
#include "shell/Publisher.h"
#include "components/TVlmControls.h"
#include "tests/masters/ModalHelper.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

TEST(MsgArray, EmptyDataOpensNoWindow)
{
    TScopedRecordingPresenter oRec;
    TModalHelper oModal;
    // Empty data is refused with a message before any window opens, and the call returns 0.
    EXPECT_EQ(MSGARRAY({}, {QStringLiteral("Cuenta")}), 0);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Matriz sin datos, imposible continuar"));
    EXPECT_EQ(oModal.nPasosHechos(), 0);
    EXPECT_EQ(oModal.nInesperados(), 0);
}

TEST(MsgArray, RowsAreCutToTheHeadersAndTheChosenRowComesBack)
{
    TModalHelper oModal;
    // Each Paso hands the next modal window to its lambda, which checks the window and closes it.
    oModal.Paso([](QWidget* w) {
        auto* f = qobject_cast<TFrmBrwSelect*>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Tabulon: MsgArray function"));
        QAbstractItemModel* m = f->oBrowse->model();
        ASSERT_EQ(m->columnCount(), 2);
        ASSERT_EQ(m->rowCount(), 3);
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
        EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("Bancos"));
        EXPECT_EQ(m->index(2, 1).data().toString(), QString());  // padded
        // Choosing the second row makes MSGARRAY return 2, so rows are counted from 1 and 0 means
        // nothing chosen.
        f->oBrowse->setCurrentIndex(m->index(1, 0));
        f->oBtnOk->click();
    });
    // The first row has four values and the last only one. With two headers the grid keeps two
    // columns, dropping the extras and padding the short row.
    const QVariantList aDatos = {QVariantList{QStringLiteral("570"), QStringLiteral("Caja"), 1, 2},
                                 QVariantList{QStringLiteral("572"), QStringLiteral("Bancos"), 3},
                                 QVariantList{QStringLiteral("430")}};
    EXPECT_EQ(MSGARRAY(aDatos, {QStringLiteral("Cuenta"), QStringLiteral("Nombre")}), 2);

    // Only a close button: nothing is chosen.
    oModal.Paso([](QWidget* w) {
        auto* f = qobject_cast<TFrmBrwSelect*>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->oBrowse->model()->columnCount(), 1);
        EXPECT_TRUE(f->oBtnOk->isHidden());
        EXPECT_EQ(f->oBtnCancel->text(), QStringLiteral("Cerrar"));
        f->oBtnCancel->click();
    });
    // A flat list gives one column. With the last argument true the OK button is hidden and the
    // cancel button reads 'Cerrar'.
    EXPECT_EQ(MSGARRAY({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("Letra")}, QStringLiteral("Letras"), true),
              0);
    EXPECT_EQ(oModal.nInesperados(), 0);
}

TEST(MsgDataset, TrueOnlyAfterAccept)
{
    auto oDs = std::make_shared<vsql::Dataset>(QStringList{QStringLiteral("Codigo")}, QStringList{},
                                               QList<QVariantList>{{1}, {2}});
    TModalHelper oModal;
    oModal.Paso([](QWidget* w) {
        auto* f = qobject_cast<TFrmBrwSelect*>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Tabulon: MsgDataset function"));
        EXPECT_EQ(f->oBrowse->model()->rowCount(), 2);
        f->oBtnOk->click();
    });
    EXPECT_TRUE(MSGDATASET(oDs));
    // Ending the dialog with a result other than accepted makes MSGDATASET return false.
    oModal.Paso([](QWidget* w) { static_cast<QDialog*>(w)->done(2); });
    EXPECT_FALSE(MSGDATASET(oDs));
}

TEST(ListMultiSelect, AllAndNone)
{
    TFrmListMultiSelect oFrm;
    oFrm.AddItem(QStringLiteral("Enero"));
    // The second argument marks the item checked, and aMarcados returns the texts of the checked
    // items.
    oFrm.AddItem(QStringLiteral("Febrero"), true);
    oFrm.AddItem(QStringLiteral("Marzo"));
    EXPECT_EQ(oFrm.aMarcados(), QStringList{QStringLiteral("Febrero")});
    oFrm.oBtnTodos->click();
    EXPECT_EQ(oFrm.aMarcados().size(), 3);
    oFrm.oBtnNinguno->click();
    EXPECT_TRUE(oFrm.aMarcados().isEmpty());
    // A new progress window starts with its default label text.
    TFrmProgress oProg;
    EXPECT_EQ(oProg.oLabel->text(), QStringLiteral("Importando ..."));
}

TEST(Sugerencia, ValuesTravelBoundAndAFailureKeepsTheForm)
{
    QList<TPeticionHttp> aPet;
    bool lConecta = false;
    // The fake transport records every request and answers connected or not as lConecta says. The
    // transport it replaces is kept and put back at the end.
    const TTransporteHttp bPrevio = SetTransporteHttp([&](const TPeticionHttp& o) {
        aPet << o;
        TRespuestaHttp r;
        r.lConectado = lConecta;
        r.nEstado = 200;
        r.aCuerpo = R"({"ok":true,"rows":[]})";
        return r;
    });
    QTemporaryDir oDir;
    const QString cIni = oDir.filePath(QStringLiteral("Tabulon.ini"));
    TScopedRecordingPresenter oRec;
    TFrmSugerencia oFrm;
    oFrm.cIniFile = cIni;
    oFrm.oEdContacto->setText(QStringLiteral("Lucía"));
    // The text holds SQL syntax. The checks below show it stays in the form and is sent as a
    // parameter, not as part of the statement.
    oFrm.oMemo->setPlainText(QStringLiteral("'); DROP TABLE Sugerencias; --"));
    // Without an e-mail address no request is made at all.
    oFrm.BtnEnviarClick();  // no e-mail
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Debe introducir una cuenta de correo electrónico"));
    EXPECT_TRUE(aPet.isEmpty());

    oFrm.oEdEmail->setText(QStringLiteral("lucia@example.es"));
    oFrm.show();
    // The request goes out, but the answer says not connected, so the form stays open with its
    // text.
    oFrm.BtnEnviarClick();  // no connection
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[1].cText,
              QStringLiteral("Se requiere conexión a Internet. Fue imposible enviar la sugerencia."));
    EXPECT_TRUE(oFrm.isVisible());
    EXPECT_EQ(oFrm.oMemo->toPlainText(), QStringLiteral("'); DROP TABLE Sugerencias; --"));

    lConecta = true;
    oFrm.BtnEnviarClick();
    ASSERT_EQ(oRec->aShown.size(), 3);
    EXPECT_EQ(oRec->aShown[2].cText,
              QStringLiteral("Sugerencia realizada correctamente. Muchas gracias por su colaboración."));
    EXPECT_FALSE(oFrm.isVisible());
    // Two requests: the one refused for lack of a connection and the one that succeeded.
    ASSERT_EQ(aPet.size(), 2);
    const QJsonObject o = QJsonDocument::fromJson(aPet.last().aCuerpo).object();
    EXPECT_EQ(o.value(QStringLiteral("sql")).toString(), kSqlSugerencia);
    const QVariantList aValores = o.value(QStringLiteral("params")).toArray().toVariantList();
    // The parameters go in a fixed order: application name, contact, e-mail, today's date as
    // yyyy-MM-dd, and the text.
    EXPECT_EQ(aValores, (QVariantList{QStringLiteral("TabulonLocal"), QStringLiteral("Lucía"),
                                      QStringLiteral("lucia@example.es"),
                                      QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                                      QStringLiteral("'); DROP TABLE Sugerencias; --")}));
    SetTransporteHttp(bPrevio);
}
