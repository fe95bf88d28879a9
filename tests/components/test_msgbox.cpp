/*
 * Tests the message box layer in two ways. The layout helpers (box width, text placement, icon
 * lookup) are called directly. The VLMMSG* calls run for real, with a TVlmMsgBoxPresenter that the
 * fixture installs. Those calls block in a modal loop, so each test first arms whenBoxShown. Its
 * timer finds the box once it is the active modal widget and lets the test read the box's state
 * and answer it by click, key or close. The call then returns the answer for the test to check.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include "components/TVlmControls.h"
#include "components/TVlmMsgBox.h"
#include "components/TVlmThemeManager.h"
#include "components/VlmLook.h"

namespace {

// Runs f on the message box as soon as it is up.
void whenBoxShown(std::function<void(TVlmMsgBox*)> f)
{
    // The timer has no parent. It polls every 5 ms because it is armed before the blocking VLMMSG*
    // call, and only the modal event loop can run it. It stops and schedules its own deletion
    // before calling f, so one timer handles one box.
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        if (auto* b = qobject_cast<TVlmMsgBox*>(QApplication::activeModalWidget()); b && b->isVisible()) {
            t->stop();
            t->deleteLater();
            f(b);
        }
    });
    t->start();
}

void pressKey(TVlmMsgBox* b, int nKey)
{
    // The key goes to the focused widget when there is one, as a real key press would. Only the
    // press is sent, with no release.
    QWidget* w = b->focusWidget() ? b->focusWidget() : b;
    QKeyEvent oPress(QEvent::KeyPress, nKey, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &oPress);
}

struct MsgBoxTest : ::testing::Test {
    void SetUp() override
    {
        vlmThemeManagerEnd();
        // Setting the application font makes vlmTextWidth(QApplication::font(), ...) in the tests
        // measure text in the program font.
        QApplication::setFont(vlmProgramFont());
        // The previous presenter is kept and put back in TearDown, so the real box is installed
        // only for these tests.
        m_oPrevious = setVlmMsgPresenter(std::make_unique<TVlmMsgBoxPresenter>());
    }
    void TearDown() override
    {
        setVlmMsgPresenter(std::move(m_oPrevious));
        vlmThemeManagerEnd();
    }
    std::unique_ptr<IVlmMsgPresenter> m_oPrevious;
};

} // namespace

TEST(VlmMsgLayout, WidthAndTextPlacement)
{
    // Text up to 350 pixels wide gives a 400-pixel box, and anything wider gives 500: 350 gives
    // 400, 351 gives 500.
    EXPECT_EQ(vlmMsgBoxWidth(0), 400);
    EXPECT_EQ(vlmMsgBoxWidth(350), 400);
    EXPECT_EQ(vlmMsgBoxWidth(351), 500);

    struct Case { int nSpace, nText; bool lNoModal; int nTop, nGrow; };
    // The expected values follow one rule, with room R = nSpace - 4. A text of height T <= R is
    // centred with top (nSpace - T) / 2, e.g. (80 - 20) / 2 = 30. Otherwise the top is 8 and the
    // grow is T - R + 8, e.g. 77 - 76 + 8 = 9, capped at 500. Non-modal boxes grow by T + 8, e.g.
    // 117 + 8 = 125.
    const Case a[] = {
        {80, 20, false, 30, 0},     // box: centred in the 80 pixels above the bar
        {80, 76, false, 2, 0},      // exactly fills the room (80 - 4)
        {80, 77, false, 8, 9},      // one pixel more: grows by what is missing plus 8
        {80, 3000, false, 8, 500},  // never more than 500
        {48, 44, false, 2, 0},      // input box: room above the 32-pixel edit
        {48, 45, false, 8, 9},
        {120, 50, true, 35, 0},     // non-modal: no bar
        {120, 117, true, 8, 125},   // grows by the whole text plus 8
        {120, 900, true, 8, 500},
    };
    for (const Case& c : a) {
        const TVlmMsgTextFit o = vlmMsgTextFit(c.nSpace, c.nText, c.lNoModal);
        EXPECT_EQ(o.nTopMargin, c.nTop) << c.nSpace << "/" << c.nText;
        EXPECT_EQ(o.nGrow, c.nGrow) << c.nSpace << "/" << c.nText;
    }
}

TEST(VlmMsgLayout, IconsByNameIgnoringCase)
{
    for (const char* c : {"information", "warning", "forbidden", "Help", "help", "WARNING"})
        EXPECT_FALSE(vlmMsgIcon(c).isNull()) << c;
    // An unknown name gives a null pixmap, not a fallback icon; the known icons are 48 by 48.
    EXPECT_TRUE(vlmMsgIcon("camion").isNull());
    EXPECT_EQ(vlmMsgIcon("help").size(), QSize(48, 48));
}

TEST_F(MsgBoxTest, WidthFollowsTheTextInTheProgramFont)
{
    const QString cShort = "Asiento grabado.";
    const QString cLong = "No se puede borrar la cuenta 4300000001 porque tiene apuntes en el ejercicio abierto.";
    // The assertions check the premise: the short text must fit in 350 pixels and the long one
    // must not, or the width checks below would prove nothing.
    ASSERT_LE(vlmTextWidth(QApplication::font(), cShort), 350);
    ASSERT_GT(vlmTextWidth(QApplication::font(), cLong), 350);
    int nShort = 0, nLong = 0, nShortH = 0;
    whenBoxShown([&](TVlmMsgBox* b) { nShort = b->width(); nShortH = b->height(); b->buttons().at(0)->click(); });
    VLMMSGINFO(cShort);
    whenBoxShown([&](TVlmMsgBox* b) { nLong = b->width(); b->buttons().at(0)->click(); });
    VLMMSGINFO(cLong);
    EXPECT_EQ(nShort, 400);
    // 120 is the height of a box whose text needs no grow.
    EXPECT_EQ(nShortH, 120);
    EXPECT_EQ(nLong, 500);
}

TEST_F(MsgBoxTest, LongTextGrowsTheBoxAtMost500)
{
    // Eight lines joined by \r\n overflow the text room, so the box grows and its height is the
    // base 120 plus nGrow.
    QString cText;
    for (int i = 0; i < 8; ++i)
        cText += QString("Línea %1 del informe de errores de la verificación.\r\n").arg(i + 1);
    int nH = 0, nGrow = 0;
    whenBoxShown([&](TVlmMsgBox* b) { nH = b->height(); nGrow = b->nGrow(); b->close(); });
    VLMMSGALERT(cText);
    EXPECT_GT(nGrow, 0);
    EXPECT_EQ(nH, 120 + nGrow);

    QString cHuge;
    for (int i = 0; i < 200; ++i)
        cHuge += "Texto muy largo. ";
    whenBoxShown([&](TVlmMsgBox* b) { nH = b->height(); b->close(); });
    VLMMSGALERT(cHuge + "\n" + cHuge + "\n" + cHuge);
    // The huge text hits the cap of 500, so the height is 120 + 500 = 620.
    EXPECT_EQ(nH, 620);
}

TEST_F(MsgBoxTest, ButtonsReadInOrderWithDefaultAndCancel)
{
    QStringList aCaptions;
    QList<int> aX;
    bool lAnyDefault = true, lCancel = true;
    whenBoxShown([&](TVlmMsgBox* b) {
        for (TVlmButton* p : b->buttons()) {
            aCaptions << p->text();
            aX << p->mapTo(b, QPoint(0, 0)).x();
            EXPECT_EQ(p->width(), 100);
        }
        lAnyDefault = b->defaultButton() != nullptr;
        lCancel = b->cancelButton() != nullptr;
        b->buttons().at(1)->click();
    });
    // Custom captions with results 3, 4 and 5: clicking the second button returns its result, 4.
    // No button is the default or the cancel button here.
    const int n = VLMMSGBOX("¿Qué hacemos?", "Traspaso", {"Uno", "Dos", "Tres"}, {3, 4, 5});
    EXPECT_EQ(n, 4);
    EXPECT_EQ(aCaptions, QStringList({"Uno", "Dos", "Tres"}));
    ASSERT_EQ(aX.size(), 3);
    EXPECT_LT(aX[0], aX[1]);
    EXPECT_LT(aX[1], aX[2]);
    // The last button starts at 296, and 296 + 100 = 396, which is the box width 400 minus the
    // 4-pixel margin.
    EXPECT_EQ(aX[2] + 100, 400 - 4);  // flush right with a margin of 4
    EXPECT_FALSE(lAnyDefault);
    EXPECT_FALSE(lCancel);

    // The standard pair: Aceptar is the default, Cancelar answers Escape.
    QString cDefault;
    whenBoxShown([&](TVlmMsgBox* b) {
        cDefault = b->defaultButton() ? b->defaultButton()->text() : QString();
        pressKey(b, Qt::Key_Escape);
    });
    // With the standard buttons, Escape answers VLM_CANCELAR and Return answers the default,
    // Aceptar.
    EXPECT_EQ(VLMMSGBOX("¿Continuar?"), VLM_CANCELAR);
    EXPECT_EQ(cDefault, "Aceptar");
    whenBoxShown([&](TVlmMsgBox* b) { pressKey(b, Qt::Key_Return); });
    EXPECT_EQ(VLMMSGBOX("¿Continuar?"), VLM_ACEPTAR);
}

TEST_F(MsgBoxTest, ClosingAnswers8AndYesNoFalse)
{
    whenBoxShown([](TVlmMsgBox* b) { b->close(); });
    // Closing the box answers VLM_CERRAR; VLMMSGYESNO turns that into false.
    EXPECT_EQ(VLMMSGBOX("¿Continuar?"), VLM_CERRAR);
    whenBoxShown([](TVlmMsgBox* b) { b->close(); });
    EXPECT_FALSE(VLMMSGYESNO("¿Borrar el asiento?"));
    // Escape on a box without a cancel button closes it as the close box does.
    whenBoxShown([](TVlmMsgBox* b) { pressKey(b, Qt::Key_Escape); });
    EXPECT_FALSE(VLMMSGYESNO("¿Borrar el asiento?"));
}

TEST_F(MsgBoxTest, EnterAnswersTheFocusedButton)
{
    QString cFocused;
    whenBoxShown([&](TVlmMsgBox* b) {
        // The third argument 2 puts the focus on the second button, "No". Return then answers the
        // focused button, so the result is false.
        cFocused = b->focusWidget() ? qobject_cast<QPushButton*>(b->focusWidget())->text() : QString();
        pressKey(b, Qt::Key_Return);
    });
    EXPECT_FALSE(VLMMSGYESNO("¿Borrar el concepto?", "Conceptos", 2));
    EXPECT_EQ(cFocused, "No");
    whenBoxShown([&](TVlmMsgBox* b) {
        cFocused = qobject_cast<QPushButton*>(b->focusWidget())->text();
        pressKey(b, Qt::Key_Return);
    });
    EXPECT_TRUE(VLMMSGYESNO("¿Borrar el concepto?", "Conceptos"));
    EXPECT_EQ(cFocused, "Sí");
}

TEST_F(MsgBoxTest, TitlePictureAndText)
{
    QString cTitle, cText;
    bool lPicture = false;
    whenBoxShown([&](TVlmMsgBox* b) {
        cTitle = b->windowTitle();
        cText = b->label()->text();
        lPicture = b->picture() != nullptr;
        b->close();
    });
    VLMMSGSTOP("No tiene derechos.\r\nConsulte al administrador.");
    EXPECT_EQ(cTitle, "Tabulon Local");
    // The \r\n in the text arrives in the label as \n. With no title given, the box shows a fixed
    // default title.
    EXPECT_EQ(cText, "No tiene derechos.\nConsulte al administrador.");
    EXPECT_TRUE(lPicture);
    whenBoxShown([&](TVlmMsgBox* b) { lPicture = b->picture() != nullptr; b->close(); });
    VLMMSGINFO("Hecho", "Grabar", "camion");  // unknown picture: none
    EXPECT_FALSE(lPicture);
    whenBoxShown([&](TVlmMsgBox* b) { cText = b->label()->text(); b->close(); });
    VLMMSGINFO("");  // an empty text is shown empty
    EXPECT_EQ(cText, "");
}

TEST_F(MsgBoxTest, InputWritesBackOnlyOnAceptar)
{
    QString cValue = "REGLA1";
    QString cShown;
    bool lEditFocused = false;
    whenBoxShown([&](TVlmMsgBox* b) {
        cShown = b->edit()->text();
        lEditFocused = b->focusWidget() == b->edit();
        b->edit()->setText("REGLA2");
        b->close();
    });
    // Closing returns false and leaves cValue unchanged, even though the edit was changed. The
    // edit starts with cValue and holds the focus.
    EXPECT_FALSE(VLMMSGINPUT("Nuevo nombre:", "Copiar regla", cValue));
    EXPECT_EQ(cValue, "REGLA1");
    EXPECT_EQ(cShown, "REGLA1");
    EXPECT_TRUE(lEditFocused);

    whenBoxShown([](TVlmMsgBox* b) {
        EXPECT_EQ(b->width(), 400);
        b->edit()->setText("REGLA2");
        b->buttons().at(0)->click();
    });
    // Aceptar returns true and copies the edit's text into cValue.
    EXPECT_TRUE(VLMMSGINPUT("Nuevo nombre:", "Copiar regla", cValue));
    EXPECT_EQ(cValue, "REGLA2");

    whenBoxShown([](TVlmMsgBox* b) { b->edit()->clear(); b->buttons().at(0)->click(); });
    // Accepting an empty edit still returns false, but the empty text is written back.
    EXPECT_FALSE(VLMMSGINPUT("Nuevo nombre:", "Copiar regla", cValue));
    EXPECT_EQ(cValue, "");
}

TEST_F(MsgBoxTest, NonModalBoxShowsAtOnceOrAfterItsDelay)
{
    // Without a delay, the box is shown at once as a 400 by 120 Tool window, and the call returns
    // without blocking.
    QWidget* w = VLMMSGNOMODAL("Calculando saldos...", "Saldos");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Saldos");
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(w->size(), QSize(400, 120));
    w->close();

    // With a 30 ms delay and no title, the box is frameless and hidden at first. The loop pumps
    // events for up to 2 seconds until the box appears.
    QWidget* s = VLMMSGNOMODAL("Un momento", QString(), "information", nullptr, 30);
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(s->windowFlags().testFlag(Qt::FramelessWindowHint));
    QElapsedTimer t;
    t.start();
    while (!s->isVisible() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(s->isVisible());
    s->close();
}
