/*
 * Tests the error dialog TFrmError and its use as the program-wide error window. Each option
 * becomes a button named btnOpcion1, btnOpcion2 and so on, and the number of the clicked button is
 * the answer. Once Install has run, a SHOWERROR call opens the dialog modally and returns that
 * number.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include "platform/error/VelmarError.h"
#include "shell/TFrmError.h"

TEST(FrmError, OneButtonPerOptionAndTheChosenNumber)
{
    const QStringList aOptions = {"&Salir", "&Reintentar", "&Ignorar"};
    // The "\r\n" pairs in the message and the log are expected to reach the label and the text box
    // as plain "\n".
    TFrmError oFrm("Rutina(12) \r\nError BASE/1  Fallo", aOptions, "**** Registro ****\r\nlinea");
    const QList<QPushButton*> aButtons = oFrm.findChildren<QPushButton*>();
    ASSERT_EQ(aButtons.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(oFrm.findChild<QPushButton*>(QString("btnOpcion%1").arg(i + 1))->text(), aOptions.at(i));
    EXPECT_EQ(oFrm.findChild<QLabel*>("lblMensaje")->text(), "Rutina(12) \nError BASE/1  Fallo");
    EXPECT_EQ(oFrm.findChild<QPlainTextEdit*>("txtLog")->toPlainText(), "**** Registro ****\nlinea");
    oFrm.findChild<QPushButton*>("btnOpcion3")->click();
    EXPECT_EQ(oFrm.nOpcion(), 3);
    EXPECT_EQ(oFrm.result(), QDialog::Accepted);

    TFrmError oClosed("x", aOptions, QString());
    // Closing without choosing, as reject does, is expected to count as option 1.
    oClosed.reject();
    EXPECT_EQ(oClosed.nOpcion(), 1);
}

TEST(FrmError, InstalledWindowAnswersTheGlobalHandler)
{
    TFrmError::Install();
    // A zero-delay timer fires only once an event loop runs, here the modal loop SHOWERROR starts,
    // so the dialog is already among the top-level widgets.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* pFrm = qobject_cast<TFrmError*>(w))
                pFrm->findChild<QPushButton*>("btnOpcion2")->click();
    });
    EXPECT_EQ(SHOWERROR("Mensaje", {"&Salir", "&Ignorar"}), 2);
    // Clears the installed handler so later tests do not get the dialog.
    setErrorWindow({});
}
