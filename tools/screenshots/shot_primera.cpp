// Pictures of a first run as a new user meets it: an empty data folder, the
// offer of the sample company (answered "Sí"), the main window with it open,
// the company chooser, the journal page with its filter row, the entry
// editor back from the account picker, and one of Qt's own file dialogs.
// The boxes are the program's real ones, pictured while they are up.
// Usage: tabulon_shot_primera <output folder>

#include "ShotComun.h"

#include "journal/editor/TFldAsiento.h"
#include "journal/pages/TFldApuntes.h"
#include "masters/TFrmSelCuenta.h"
#include "muestra/TEmpresaPrueba.h"
#include "services/TSqliteContaServicios.h"
#include "shell/StartUp.h"
#include "shell/TFrmMain.h"
#include "shell/TPageRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

using shot::espera;
using shot::guarda;

// Waits for the next modal window, pictures it and hands it to bPaso.
void alAbrirse(const QString& cFile, std::function<void(QWidget*)> bPaso)
{
    auto* t = new QTimer;
    t->setInterval(50);
    QObject::connect(t, &QTimer::timeout, [t, cFile, bPaso] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        t->stop();
        t->deleteLater();
        QTimer::singleShot(300, w, [w, cFile, bPaso] {
            guarda(w, cFile);
            bPaso(w);
        });
    });
    t->start();
}

void pulsa(QWidget* w, const QString& cTexto)
{
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->text().remove(QLatin1Char('&')) == cTexto) {
            b->click();
            return;
        }
    std::fprintf(stderr, "sin botón %s\n", qPrintable(cTexto));
}

} // namespace

int main(int argc, char** argv)
{
    FechasDelSistemaEnEspanol();
    QApplication app(argc, argv);
    shot::inicia();
    RegistraPaginasDiario();
    RegistraPaginasApuntes();
    TPageRegistry::RegisterAction(QStringLiteral("PrimeraEjecucion"),
                                  [](QWidget*) { TEmpresaPrueba::OfrecePrimeraEjecucion(); });
    const QString cOut = shot::carpetaSalida(argc, argv);
    QTemporaryDir oRoot;
    QString cError;
    if (!PreparaPlantillas(oRoot.filePath(QStringLiteral("Data/")), &cError)) {
        std::fprintf(stderr, "%s\n", qPrintable(cError));
        return 1;
    }
    OSRV = new TSqliteContaServicios({QStringLiteral("tabulon"), QStringLiteral("/D"), oRoot.path()});
    TFrmMain oMain(false);
    oMain.nSplashMs = 0;
    oMain.resize(1280, 800);
    oMain.show();
    QApplication::setActiveWindow(&oMain);
    espera(200);

    // The first run: the offer of the sample company, answered "Sí".
    alAbrirse(cOut + QStringLiteral("/primera_oferta.png"), [](QWidget* w) { pulsa(w, QStringLiteral("Sí")); });
    oMain.FormInitialize();
    espera(400);
    guarda(&oMain, cOut + QStringLiteral("/primera_empresa_abierta.png"));

    // The company chooser.
    alAbrirse(cOut + QStringLiteral("/primera_selector_empresa.png"), [](QWidget* w) { pulsa(w, QStringLiteral("Aceptar")); });
    QTest::keyClick(&oMain, Qt::Key_E, Qt::ControlModifier);
    espera(400);
    QApplication::setActiveWindow(&oMain);

    // The journal of the first sample day, with the filter row on (F3).
    QTest::keyClick(&oMain, Qt::Key_D, Qt::ControlModifier);
    espera(300);
    if (auto* p = qobject_cast<TFldApuntes*>(oMain.CurrentPage())) {
        p->oDatFecha->setDate(QDate(QDate::currentDate().year(), 1, 3));
        espera(300);
        p->AlternaFiltro();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        espera(300);
        guarda(&oMain, cOut + QStringLiteral("/primera_diario_filtro.png"));
    }

    // A new entry: the focus starts in the date; the picker chosen from the account cell.
    auto* e = qobject_cast<TFldAsiento*>(oMain.OpenFolderPage(QStringLiteral("Asiento"), false));
    if (e && e->Alta()) {
        espera(300);
        std::printf("foco al abrir: %s\n", QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-");
        shot::teclea(QString());                  // the date: on to the grid
        shot::teclea(QString());                  // a line
        alAbrirse(cOut + QStringLiteral("/primera_selector_cuenta.png"), [](QWidget* w) {
            if (auto* f = qobject_cast<TFrmSelCuenta*>(w)) {
                f->SetFila(f->oLista.Localiza(QStringLiteral("4300000001")));
                QTest::keyClick(f->oBrowse, Qt::Key_Return);
            }
        });
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("430"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        espera(600);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cobro fra. 1"));
        espera(200);
        std::printf("foco tras el selector: %s\n",
                    QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-");
        guarda(&oMain, cOut + QStringLiteral("/primera_asiento_tras_selector.png"));
    }

    // One of Qt's own dialogs: the file dialog, in Spanish.
    alAbrirse(cOut + QStringLiteral("/primera_dialogo_fichero.png"), [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    QFileDialog oDlg(&oMain, QStringLiteral("Guardar listado"), oRoot.path());
    oDlg.setOption(QFileDialog::DontUseNativeDialog);
    oDlg.setAcceptMode(QFileDialog::AcceptSave);
    oDlg.exec();
    oMain.close();
    delete OSRV;
    OSRV = nullptr;
    return 0;
}
