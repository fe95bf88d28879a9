/*
 * Tests TVlmNavigator's ten buttons against a dataset. The tests cover which buttons are enabled
 * for each position and edit state, how handlers and default actions are ordered, how a
 * TVlmDatasetCursor linked to a grid keeps both in step, and how hidden buttons and the button
 * width set the navigator's width. TRecordingSet is a writable dataset that logs each operation
 * asked of it, so tests can check which defaults ran and in what order.
 */
#include <gtest/gtest.h>
#include <QTableView>
#include "components/TVlmControls.h"
#include "components/TVlmNavigator.h"
#include "components/TVlmThemeManager.h"
#include "platform/sql/Dataset.h"
#include "platform/sql/DatasetModel.h"

namespace {

// Each row is an account code and a balance: i = 3 gives "4300000003" and 31.5. n = 0 gives an
// empty dataset.
std::shared_ptr<vsql::Dataset> rows(int n)
{
    QList<QVariantList> a;
    for (int i = 0; i < n; ++i)
        a << QVariantList{QString("43000000%1").arg(i, 2, 10, QChar('0')), i * 10.5};
    return std::make_shared<vsql::Dataset>(QStringList{"Cuenta", "Saldo"}, QStringList{"Cuentas", "Cuentas"}, a);
}

// One character per button, 1 to 10, with '1' when the button is enabled. By the expected masks, 1
// to 4 are First, Previous, Next and Last, 5 to 7 insert, delete and edit, and 8 and 9 Update and
// Cancel.
QString enabledMask(const TVlmNavigator& o)
{
    QString c;
    for (int n = 1; n <= 10; ++n)
        c += o.button(n)->isEnabled() ? '1' : '0';
    return c;
}

// A writable dataset that records the operations it is asked for.
struct TRecordingSet : TVlmNavDataSet {
    // Starts with three rows, on row 1, and is never closed or read-only.
    int nRows = 3, nRec = 1;
    QStringList aOps;
    bool isOpen() const override { return true; }
    int rowCount() const override { return nRows; }
    int recNo() const override { return nRec; }
    bool isReadOnly() const override { return false; }
    void goTop() override { aOps << "top"; nRec = 1; emit moved(); }
    void goBottom() override { aOps << "bottom"; nRec = nRows; emit moved(); }
    // Each move logs itself, updates nRec and emits moved. skip clamps to 1..nRows, so skip(-1) on
    // row 1 stays on row 1.
    void skip(int n) override { aOps << QString("skip%1").arg(n); nRec = std::clamp(nRec + n, 1, nRows); emit moved(); }
    // The edit operations only log; they change neither the row count nor the position.
    void append() override { aOps << "append"; }
    void deleteRow() override { aOps << "delete"; }
    void edit() override { aOps << "edit"; }
    void update() override { aOps << "update"; }
    void cancel() override { aOps << "cancel"; }
    void refreshRow() override { aOps << "refresh"; }
};

} // namespace

TEST(VlmNavigator, EnableStatesFollowTheDataset)
{
    TVlmNavigator oNav;
    TVlmDatasetCursor oEmpty(rows(0));
    oNav.SetDataSet(&oEmpty);
    // Empty and read-only: nothing to move to, nothing to insert, delete or edit.
    EXPECT_EQ(enabledMask(oNav), "0000000111");

    TVlmDatasetCursor oThree(rows(3));
    oNav.SetDataSet(&oThree);
    EXPECT_EQ(oThree.recNo(), 1);
    EXPECT_EQ(enabledMask(oNav), "0011000111");  // on row 1: no First/Previous
    oNav.Command(TVlmNavigator::BtnNext);
    EXPECT_EQ(oThree.recNo(), 2);
    EXPECT_EQ(enabledMask(oNav), "1111000111");
    oNav.Command(TVlmNavigator::BtnLast);
    EXPECT_EQ(oThree.recNo(), 3);
    EXPECT_EQ(enabledMask(oNav), "1100000111");

    TRecordingSet oRw;
    oNav.SetDataSet(&oRw);
    // A writable dataset on row 1 enables everything except First and Previous.
    EXPECT_EQ(enabledMask(oNav), "0011111111");
    oNav.UnLock();  // editing: only Update and Cancel
    EXPECT_EQ(enabledMask(oNav), "0000000110");
    oNav.Lock();
    // Lock ends editing: Update and Cancel go off and the other buttons come back.
    EXPECT_EQ(enabledMask(oNav), "0011111001");
}

TEST(VlmNavigator, HandlersComeFirstAndCanStopTheDefault)
{
    TVlmNavigator oNav;
    QStringList aFired;
    oNav.OnClickRefresh = [&](TVlmNavigator* p) -> std::optional<bool> {
        EXPECT_EQ(p, &oNav);
        aFired << "handler";
        return std::nullopt;
    };
    // Without a dataset only the event fires.
    oNav.Command(TVlmNavigator::BtnRefresh);
    EXPECT_EQ(aFired, QStringList({"handler"}));

    TRecordingSet oRw;
    oNav.SetDataSet(&oRw);
    oNav.Command(TVlmNavigator::BtnRefresh);  // nothing returned: the default runs after it
    EXPECT_EQ(oRw.aOps, QStringList({"refresh"}));
    oNav.OnClickRefresh = [](TVlmNavigator*) -> std::optional<bool> { return false; };
    oNav.Command(TVlmNavigator::BtnRefresh);  // false replaces the default
    EXPECT_EQ(oRw.aOps, QStringList({"refresh"}));

    for (int n : {TVlmNavigator::BtnInsert, TVlmNavigator::BtnDelete, TVlmNavigator::BtnEdit,
                  TVlmNavigator::BtnUpdate, TVlmNavigator::BtnCancel, TVlmNavigator::BtnFirst,
                  TVlmNavigator::BtnPrevious, TVlmNavigator::BtnLast})
        oNav.Command(n);
    // Traced through TRecordingSet: "top" sets row 1, Previous then logs "skip-1" and stays on row
    // 1, and Last logs "bottom".
    EXPECT_EQ(oRw.aOps, QStringList({"refresh", "append", "delete", "edit", "update", "cancel", "top", "skip-1",
                                     "bottom"}));
    // Clicking a button is the same as its command.
    oNav.button(TVlmNavigator::BtnFirst)->click();
    EXPECT_EQ(oRw.aOps.last(), "top");
}

TEST(VlmNavigator, MovesGoThroughTheLinkedGrid)
{
    auto oData = rows(5);
    QTableView oGrid;
    vsql::DatasetModel oModel;
    oModel.setDataset(oData);
    oGrid.setModel(&oModel);
    TVlmDatasetCursor oCursor(oData);
    oCursor.linkGrid(&oGrid);
    TVlmNavigator oNav;
    oNav.SetDataSet(&oCursor);

    oNav.Command(TVlmNavigator::BtnLast);
    // The grid row is zero-based and the cursor record is one-based: row 4 is record 5.
    EXPECT_EQ(oGrid.currentIndex().row(), 4);
    EXPECT_EQ(oCursor.recNo(), 5);
    EXPECT_EQ(enabledMask(oNav), "1100000111");
    oNav.Command(TVlmNavigator::BtnPrevious);
    EXPECT_EQ(oGrid.currentIndex().row(), 3);
    oNav.Command(TVlmNavigator::BtnFirst);
    EXPECT_EQ(oCursor.recNo(), 1);
    // The user clicking in the grid moves the navigator's state too.
    oGrid.setCurrentIndex(oModel.index(2, 1));
    EXPECT_EQ(oCursor.recNo(), 3);
    EXPECT_EQ(enabledMask(oNav), "1111000111");
}

TEST(VlmNavigator, HiddenButtonsShrinkIt)
{
    TVlmNavigator oNav;
    const int nFull = oNav.width();
    // Each button takes 34 pixels plus 2 of spacing: 10 × 36 = 360.
    EXPECT_EQ(nFull, 10 * (34 + 2));
    for (int n : {TVlmNavigator::BtnInsert, TVlmNavigator::BtnDelete, TVlmNavigator::BtnEdit})
        oNav.SetVisibility(n, false);
    EXPECT_EQ(oNav.width(), 7 * (34 + 2));
    EXPECT_FALSE(oNav.visibility(TVlmNavigator::BtnEdit));
    // The visible ones sit side by side with no gap for the hidden.
    EXPECT_EQ(oNav.button(TVlmNavigator::BtnUpdate)->x(), 4 * 36 + 2);
    oNav.setBtnWidth(40);
    // A button width of 40 gives 42 pixels per visible button: 7 × 42 = 294.
    EXPECT_EQ(oNav.width(), 7 * 42);
    // The test expects SetAutoSize(false) to return false. After that call, showing Edit again
    // leaves the width at 294.
    EXPECT_FALSE(oNav.SetAutoSize(false));
    oNav.SetVisibility(TVlmNavigator::BtnEdit, true);
    EXPECT_EQ(oNav.width(), 7 * 42);  // without auto-size the width stays

    oNav.SetTooltips({"Primero", "Anterior"});
    // Tooltips are assigned in button order starting at 1; buttons beyond the list get an empty
    // tooltip.
    EXPECT_EQ(oNav.button(1)->toolTip(), "Primero");
    EXPECT_EQ(oNav.button(2)->toolTip(), "Anterior");
    EXPECT_EQ(oNav.button(3)->toolTip(), "");
}
