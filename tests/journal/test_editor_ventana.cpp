// The entry editor in a real window system (run by ctest under xvfb-run on
// the xcb platform; skipped on the offscreen one, where activation is not
// real): the page opens with the focus in the date; back from the account
// picker, chosen or cancelled, the keys go on into the grid; Alt+A saves.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include "../masters/ModalHelper.h"
#include "components/TVlmControls.h"
#include "journal/TAsientoContable.h"
#include "journal/editor/TFldAsiento.h"
#include "masters/TFrmSelCuenta.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TFrmMain.h"
#include "tests/support/TTestCompany.h"

// Waits (up to 10 s, events running) for the condition; a test that never
// sees it fails there.
#define ESPERA(cond) ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(cond); }, 10000)) << #cond

namespace {

// The focus is in the editor of a cell of that column (not in the grid itself).
bool enLaRejilla(TFldAsiento* p, int nCol)
{
    QWidget* f = QApplication::focusWidget();
    return f && f != p->oBrowse && p->oBrowse->isAncestorOf(f) && p->oBrowse->currentIndex().column() == nCol;
}

} // namespace

TEST(EditorVentanaReal, ElSelectorDeCuentasDevuelveElFocoYAltAGraba)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "necesita un sistema de ventanas: ctest lo ejecuta con xvfb-run";
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    OSRV->SetUserRights(false, false, false);
    oCo.db().run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4300000001', 'Cliente Uno', 'D')"));
    TScopedRecordingPresenter oRec;
    TModalHelper oModal;
    // The page opened as the program opens it: by key, in the main window.
    RegistraPaginasDiario();
    TFrmMain oFolder(false);
    oFolder.resize(1100, 700);
    oFolder.show();
    oFolder.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&oFolder, 10000));
    auto* p = qobject_cast<TFldAsiento*>(oFolder.OpenFolderPage(QStringLiteral("Asiento"), false));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Alta());
    const qint64 nPrevisto = p->oEd.nAsientoMostrado;
    ESPERA(QApplication::focusWidget() == p->oDatFecha);

    p->oDatFecha->setDate(QDate(2024, 6, 15));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // on to the grid
    ESPERA(QApplication::focusWidget() == p->oBrowse);
    QTest::keyClick(p->oBrowse, Qt::Key_Return);                    // a line
    ESPERA(enLaRejilla(p, 0));

    // The picker cancelled: back in the account cell with what was typed.
    oModal.Paso([](QWidget* w) {
        ASSERT_NE(qobject_cast<TFrmSelCuenta*>(w), nullptr);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("43"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    ESPERA(oModal.nPasosHechos() == 1);
    ESPERA(!QApplication::activeModalWidget() && QApplication::activeWindow() == &oFolder
                                 && enLaRejilla(p, 0));
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), QStringLiteral("43"));

    // Chosen: on to the text, and the keys typed next go there.
    oModal.Paso([](QWidget* w) {
        auto* f = qobject_cast<TFrmSelCuenta*>(w);
        ASSERT_NE(f, nullptr);
        f->SetFila(f->oLista.Localiza(QStringLiteral("4300000001")));
        QTest::keyClick(f->oBrowse, Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    ESPERA(oModal.nPasosHechos() == 2);
    ESPERA(QApplication::activeWindow() == &oFolder && enLaRejilla(p, 1));
    EXPECT_EQ(p->oEd.Valor(0, TAsientoContable::CUENTA).toString(), QStringLiteral("4300000001"));
    auto teclea = [&](const QString& c, int nColSiguiente, int nLineas = 1) {
        if (!c.isEmpty())
            QTest::keyClicks(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ESPERA(p->oEd.nLineas() == nLineas && enLaRejilla(p, nColSiguiente));
    };
    teclea(QStringLiteral("Cobro fra. 7"), 2);
    teclea(QStringLiteral("-"), 3);                 // credit
    teclea(QStringLiteral("250,40"), 0, 2);         // a second line starts
    teclea(QStringLiteral("5720000000"), 1, 2);
    teclea(QString(), 2, 2);                        // the text repeats
    teclea(QString(), 3, 2);                        // the side that balances
    QTest::keyClicks(QApplication::focusWidget(), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the amount that balances
    ESPERA(p->oBtnOk->isEnabled());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    ESPERA(oCo.db().scalar("SELECT count(*) FROM Apuntes WHERE Asiento = ?", {nPrevisto}).toInt() == 2);
    EXPECT_EQ(oModal.nInesperados(), 0);
    EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
    TAsientoContable o(nPrevisto);
    ASSERT_EQ(o.NumLineas(), 2);
    EXPECT_EQ(o.Apunte(0).cCuenta, QStringLiteral("4300000001"));
    EXPECT_EQ(o.Apunte(0).cTipo, QStringLiteral("H"));
    EXPECT_EQ(o.Apunte(1).cCuenta, QStringLiteral("5720000000"));
    EXPECT_EQ(o.Apunte(1).cTipo, QStringLiteral("D"));
    EXPECT_DOUBLE_EQ(o.Apunte(1).nImporte, 250.40);
    EXPECT_EQ(o.Apunte(1).cDescrip.trimmed(), QStringLiteral("Cobro fra. 7"));
}
