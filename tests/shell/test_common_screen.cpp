// The helpers that touch windows: amount colours, tag lists, the filter-bar
// toggle and the one-value input dialog.
#include <gtest/gtest.h>
#include "shell/ScreenFunctions.h"
#include "shell/TFrmMsgInput.h"
#include "platform/ui/VlmMsg.h"
#include "components/TVlmControls.h"
#include "components/TVlmThemeManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QValidator>
#include <functional>

namespace {

// Reads the Text role of the palette, which the amount colour helpers change.
QColor textColor(const QWidget& w) { return w.palette().color(QPalette::Text); }

// Changes only the widget's own background role, the colour the darkness test reads, and keeps the
// rest of the palette.
void paintBackground(QWidget& w, const QColor& c)
{
    QPalette p = w.palette();
    p.setColor(w.backgroundRole(), c);
    w.setPalette(p);
}

// Runs fnAct on the dialog that MSGINPUT puts up, once it is showing.
void onDialog(std::function<void(TFrmMsgInput*)> fnAct)
{
    // A zero timer fires only once the event loop runs, which is when MSGINPUT's modal dialog is
    // up. onDialog must therefore be called before MSGINPUT. fnAct is copied into the lambda
    // because the lambda outlives this call.
    QTimer::singleShot(0, [fnAct] {
        auto* pDlg = qobject_cast<TFrmMsgInput*>(QApplication::activeModalWidget());
        // If no input dialog is the active modal window, a failure is recorded and nothing is done
        // to the window.
        if (!pDlg) {
            ADD_FAILURE() << "no dialog showing";
            return;
        }
        fnAct(pDlg);
    });
}

} // namespace

TEST(CommonScreen, AmountColoursFollowTheBackground)
{
    QLineEdit oLight, oDark;
    paintBackground(oLight, QColor(255, 255, 255));
    paintBackground(oDark, QColor(20, 30, 60));
    // White gives (255 + 1020 + 765) / 8 = 255, and (20, 30, 60) gives (20 + 120 + 180) / 8 = 40,
    // far on either side of the threshold.
    EXPECT_FALSE(IsDarkBackground(&oLight));
    EXPECT_TRUE(IsDarkBackground(&oDark));
    // (R + 4G + 3B) / 8 = 127 is not dark, 126 is.
    paintBackground(oDark, QColor(127, 127, 127));
    EXPECT_FALSE(IsDarkBackground(&oDark));
    // 126 + 508 + 378 = 1012, and 1012 / 8 falls below 127, so this grey counts as dark.
    paintBackground(oDark, QColor(126, 127, 126));
    EXPECT_TRUE(IsDarkBackground(&oDark));

    // Each helper picks a light or dark variant from the background at the time of the call.
    // Positive is blue or cyan, negative is red or light pink, and bold on a dark background is
    // light coral.
    POSITIVECOLOR(&oLight);
    EXPECT_EQ(textColor(oLight), QColor(0, 0, 255));
    POSITIVECOLOR(&oDark);
    EXPECT_EQ(textColor(oDark), QColor(0, 255, 255));
    NEGATIVECOLOR(&oLight);
    EXPECT_EQ(textColor(oLight), QColor(255, 0, 0));
    NEGATIVECOLOR(&oDark);
    EXPECT_EQ(textColor(oDark), QColor(255, 182, 193));
    BOLDCOLOR(&oDark);
    EXPECT_EQ(textColor(oDark), QColor(240, 128, 128));

    // Neutral gives back the colour the control had before.
    QWidget oParent;
    // A parented edit starts with the palette it inherits, and neutral must bring back exactly
    // that colour.
    auto* pEdit = new QLineEdit(&oParent);
    const QColor cBefore = textColor(*pEdit);
    NEGATIVECOLOR(pEdit);
    ASSERT_NE(textColor(*pEdit), cBefore);
    NEUTRALCOLOR(pEdit);
    EXPECT_EQ(textColor(*pEdit), cBefore);

    // Into a colour table instead of the control, as a Windows colour value.
    QVariantHash h;
    // Given a hash, the colour is written to its 'nClrText' key as a 0x00BBGGRR number.
    BOLDCOLOR(&oLight, &h);
    EXPECT_EQ(h.value("nClrText").toLongLong(), 0xFF0000);  // blue is 0x00BBGGRR = 0xFF0000
    // A black background switches BOLDCOLOR to its dark variant, the same (240, 128, 128) as
    // above, here 0x8080F0.
    paintBackground(oLight, QColor(0, 0, 0));
    BOLDCOLOR(&oLight, &h);
    EXPECT_EQ(h.value("nClrText").toLongLong(), 0x8080F0);
    NEUTRALCOLOR(nullptr);  // no control, no harm
}

TEST(CommonScreen, ThemedControlsKeepTheAmountColourUntilNeutral)
{
    // Without a theme the palette decides, and neutral gives the plain colour back.
    {
        QWidget oForm;
        // The edit is deleted with oForm at the end of the block, before the theme starts.
        auto* pEdit = new TVlmEdit(&oForm);
        const QColor cBefore = textColor(*pEdit);
        NEGATIVECOLOR(pEdit);
        EXPECT_EQ(textColor(*pEdit), QColor(255, 0, 0));
        NEUTRALCOLOR(pEdit);
        EXPECT_EQ(textColor(*pEdit), cBefore);
    }
    // The theme is started here and ended at the end of the test so that it does not carry into
    // other tests.
    VLMTHEMEMANAGER("NegroAzul");
    {
        QWidget oForm;
        auto* pEdit = new TVlmEdit(&oForm);
        const QColor cTheme = textColor(*pEdit);
        const bool lDark = IsDarkBackground(pEdit);
        // The expected negative colour is chosen by the darkness that the theme manager reports,
        // not by assuming the theme is dark.
        EXPECT_EQ(lDark, vlmThemeManagerIfAny()->IsBkDark(pEdit));
        NEGATIVECOLOR(pEdit);
        const QColor cNeg = lDark ? QColor(255, 182, 193) : QColor(255, 0, 0);
        EXPECT_EQ(textColor(*pEdit), cNeg);
        // Repainting the control from its properties keeps the amount colour.
        pEdit->setColor("nClrPane", vlmRgb(10, 10, 10));
        EXPECT_EQ(textColor(*pEdit), cNeg);
        NEUTRALCOLOR(pEdit);
        EXPECT_EQ(textColor(*pEdit), cTheme);
    }
    vlmThemeManagerEnd();
}

TEST(CommonScreen, TagsInCheckListsAndTrees)
{
    QListWidget oList;
    for (const char* c : {"Banco", "Caja", "Revisar", "Urgente"}) {
        auto* o = new QListWidgetItem(c, &oList);
        o->setCheckState(Qt::Checked);
    }
    // Every item starts checked, so this shows that an empty list unchecks nothing.
    SETETIQUETAS(&oList, {});  // an empty list of tags changes nothing
    EXPECT_EQ(GETETIQUETAS(&oList), QStringList({"Banco", "Caja", "Revisar", "Urgente"}));
    // A non-empty list checks exactly the named items and unchecks the rest; names with no item
    // are ignored.
    SETETIQUETAS(&oList, {"Urgente", "Inexistente", "Caja"});
    EXPECT_EQ(GETETIQUETAS(&oList), QStringList({"Caja", "Urgente"}));  // in list order

    QTreeWidget oTree;
    auto* pRoot = new QTreeWidgetItem(&oTree, {"Grupo"});
    auto* pA = new QTreeWidgetItem(pRoot, {"Banco"});
    new QTreeWidgetItem(pRoot, {"Caja"});
    auto* pB = new QTreeWidgetItem(&oTree, {"Revisar"});
    for (QTreeWidgetItem* o : {pRoot, pA, pB})
        o->setCheckState(0, Qt::Checked);
    // Checked items come back parent before child, in tree order; the unchecked child Caja is
    // skipped.
    EXPECT_EQ(GETETIQINTREE(&oTree), QStringList({"Grupo", "Banco", "Revisar"}));
    // Setting reaches items at any depth: the child Caja becomes checked and the parent Grupo
    // unchecked.
    SETETIQINTREE(&oTree, {"Caja", "Revisar"});
    EXPECT_EQ(GETETIQINTREE(&oTree), QStringList({"Caja", "Revisar"}));
    QTreeWidget oEmpty;
    EXPECT_TRUE(GETETIQINTREE(&oEmpty).isEmpty());
}

TEST(CommonScreen, FilterBarToggleAndFolderOpening)
{
    QWidget oGrid;
    oGrid.setProperty("lFilterBar", false);
    // Each call flips the 'lFilterBar' property; a null widget is ignored.
    CHANGEBROWSEFILTER(&oGrid);
    EXPECT_TRUE(oGrid.property("lFilterBar").toBool());
    CHANGEBROWSEFILTER(&oGrid);
    EXPECT_FALSE(oGrid.property("lFilterBar").toBool());
    CHANGEBROWSEFILTER(nullptr);
    // A path that does not exist and an empty path both give -1.
    EXPECT_EQ(MV_OPENFILEFOLDER("/no/existe/fichero.txt"), -1);
    EXPECT_EQ(MV_OPENFILEFOLDER(""), -1);
}

TEST(CommonScreen, NumericPicture)
{
    // '@E' selects the European marks: dot for thousands and comma for decimals. The 9s before the
    // point give nInt, and those after it give nDec.
    const TNumPicture o = TNumPicture::parse("@E 999,999.99");
    EXPECT_TRUE(o.lEuropean);
    EXPECT_EQ(o.nInt, 6);
    EXPECT_EQ(o.nDec, 2);
    EXPECT_EQ(o.format(1234.5), "1.234,50");
    // Rounding to two decimals carries into a seventh integer digit, which is still written out
    // rather than cut to the picture's six.
    EXPECT_EQ(o.format(-999999.999), "-1.000.000,00");
    double n = 0;
    // read takes text in the picture's own marks and also a bare integer.
    ASSERT_TRUE(o.read("1.234,56", n));
    EXPECT_EQ(n, 1234.56);
    ASSERT_TRUE(o.read("7", n));
    EXPECT_EQ(n, 7.0);
    const TNumPicture oUs = TNumPicture::parse("9,999,999");
    EXPECT_FALSE(oUs.lEuropean);
    EXPECT_EQ(oUs.nDec, 0);
    EXPECT_EQ(oUs.format(1234567), "1,234,567");
}

TEST(CommonScreen, MsgInputRefusesValuesOutsideTheLimits)
{
    TScopedRecordingPresenter oRec;
    // The three values are the value to edit followed by its lower and upper limits: 5 between 1
    // and 3.
    QVariant uValue = QVariantList{5, 1, 3};
    int nShown = 0;
    onDialog([&](TFrmMsgInput* pDlg) {
        EXPECT_EQ(pDlg->windowTitle(), "¡ATENCIÓN!");
        auto* pEdit = qobject_cast<QLineEdit*>(pDlg->editor());
        ASSERT_NE(pEdit, nullptr);
        // A number is edited right-aligned and shown with two decimals in the European form.
        EXPECT_EQ(pEdit->alignment() & Qt::AlignRight, Qt::AlignRight);
        EXPECT_EQ(pEdit->text(), "5,00");
        pDlg->btnOk()->click();  // 5 is above 3: refused, the dialog stays
        // Taken right after the first refusal, so it proves the message came up while the dialog
        // was still open.
        nShown = int(oRec->aShown.size());
        EXPECT_TRUE(pDlg->isVisible());
        pEdit->setText("0");
        pDlg->btnOk()->click();  // below 1
        EXPECT_TRUE(pDlg->isVisible());
        pEdit->setText("2");
        pDlg->btnOk()->click();
    });
    // With empty title and prompt the default title applies. True means the value was accepted and
    // written back into uValue as 2.
    EXPECT_TRUE(MSGINPUT(QString(), QString(), uValue));
    EXPECT_EQ(nShown, 1);
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[0].cTitle, "Valor incorrecto");
    EXPECT_EQ(oRec->aShown[0].cText, "El límite superior es 3");
    EXPECT_EQ(oRec->aShown[1].cText, "El límite inferior es 1");
    EXPECT_EQ(uValue.toInt(), 2);
}

TEST(CommonScreen, MsgInputByTypeAndCancel)
{
    TScopedRecordingPresenter oRec;

    QVariant uText = QString("ABCD");
    onDialog([](TFrmMsgInput* pDlg) {
        auto* pEdit = qobject_cast<QLineEdit*>(pDlg->editor());
        ASSERT_NE(pEdit, nullptr);
        // A string sets the edit's maximum length to its own length, four for 'ABCD'.
        EXPECT_EQ(pEdit->maxLength(), 4);
        pEdit->setText("WXYZ");
        pDlg->btnOk()->click();
    });
    EXPECT_TRUE(MSGINPUT("Código", "Copiar", uText));
    EXPECT_EQ(uText.toString(), "WXYZ");

    QVariant uDate = QDate(2025, 1, 31);
    onDialog([](TFrmMsgInput* pDlg) {
        auto* pDate = qobject_cast<QDateEdit*>(pDlg->editor());
        ASSERT_NE(pDate, nullptr);
        // Dates are shown as day, month and year separated by dashes.
        EXPECT_EQ(pDate->text(), "31-01-2025");
        pDate->setDate(QDate(2025, 6, 30));
        pDlg->btnOk()->click();
    });
    EXPECT_TRUE(MSGINPUT("Fecha", "Cierre", uDate));
    EXPECT_EQ(uDate.toDate(), QDate(2025, 6, 30));

    QVariant uFlag = true;
    onDialog([](TFrmMsgInput* pDlg) {
        auto* pCheck = qobject_cast<QCheckBox*>(pDlg->editor());
        ASSERT_NE(pCheck, nullptr);
        // A boolean is edited with a check box whose text is the first argument.
        EXPECT_EQ(pCheck->text(), "¿Incluir cerrados?");
        pCheck->setChecked(false);
        pDlg->btnOk()->click();
    });
    EXPECT_TRUE(MSGINPUT("¿Incluir cerrados?", "Filtro", uFlag));
    EXPECT_FALSE(uFlag.toBool());

    QVariant uAmount = 12.5;
    onDialog([](TFrmMsgInput* pDlg) {
        qobject_cast<QLineEdit*>(pDlg->editor())->setText("99");
        pDlg->btnCancel()->click();
    });
    EXPECT_FALSE(MSGINPUT("Importe", "Pago", uAmount));
    EXPECT_EQ(uAmount.toDouble(), 12.5);  // untouched on cancel

    onDialog([](TFrmMsgInput* pDlg) {
        auto* pEdit = qobject_cast<QLineEdit*>(pDlg->editor());
        // The mask takes the thousands dot and two decimals after the comma, no more.
        QString c = "1.234,567";
        int nPos = 0;
        // nPos is the cursor position the validator takes; it is reused for each probe.
        EXPECT_EQ(pEdit->validator()->validate(c, nPos), QValidator::Invalid);
        c = "12a";
        EXPECT_EQ(pEdit->validator()->validate(c, nPos), QValidator::Invalid);
        c = "-1.234,56";
        EXPECT_EQ(pEdit->validator()->validate(c, nPos), QValidator::Acceptable);
        pEdit->setText("1.234,56");
        pDlg->btnOk()->click();
    });
    EXPECT_TRUE(MSGINPUT("Importe", "Pago", uAmount));
    EXPECT_EQ(uAmount.toDouble(), 1234.56);

    // A list of lists and a null value are refused before any dialog opens, each with a message
    // naming its type letter.
    QVariant uList = QVariantList{QVariantList{1, 2}};
    EXPECT_FALSE(MSGINPUT("Lista", "x", uList));
    QVariant uNil;
    EXPECT_FALSE(MSGINPUT("Nada", "x", uNil));
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[0].cText, "No se puede editar un valor de tipo A");
    EXPECT_EQ(oRec->aShown[1].cText, "No se puede editar un valor de tipo U");
}
