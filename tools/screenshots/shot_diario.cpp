// Pictures of the journal and work-session pages for a look by eye: a
// throw-away data root with one company, the real main window, Ctrl+D opens
// the journal page, "Añadir asiento" in the left bar opens the entry
// editor, an entry typed with the keyboard and saved with Alt+A, then the
// journal page showing it, its colour menu's result and the session page.
// Usage: tabulon_shot_diario <output folder>

#include "ShotComun.h"

#include "components/TVlmControls.h"
#include "journal/editor/TFldAsiento.h"
#include "journal/pages/TFldApuntes.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

using shot::espera;
using shot::guarda;
using shot::teclea;

// Clicks an entry of one of the left bar's lists, as the user does.
bool pulsaOpcion(TFrmMain& oMain, const QString& cTexto)
{
    for (auto* l : oMain.findChildren<TVlmOptionList*>())
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == cTexto) {
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
                return true;
            }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraPaginasDiario();
    RegistraPaginasApuntes();
    const QString cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    TScopedRecordingPresenter& oQuiet = oEscena.oQuiet;
    if (!shot::rellenaEmpresa({
            QStringLiteral("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES "
                           "('4300000001', 'Distribuciones Norte, S.A.', 'D'), ('7000000000', 'Ventas de mercaderías', 'H'), "
                           "('4770000021', 'H.P. IVA repercutido 21 %', 'H'), ('6290000000', 'Otros servicios', 'D')"),
            // Earlier lines of the same day: a reconciled collection with a
            // colour and a note, and a payment.
            QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Punteo, FecPago, Color, Nota, Etiquetas) VALUES "
                           "(100, '1', '2024-03-14', '5720000000', 'Cobro fra. 125', 'D', 1210, 1, '2024-03-14', 4, 1, 1), "
                           "(100, '1', '2024-03-14', '4300000001', 'Cobro fra. 125', 'H', 1210, 0, NULL, 4, 1, 1), "
                           "(101, '1', '2024-03-14', '6290000000', 'Comisión mantenimiento', 'D', 12.5, 0, NULL, 0, 0, 0), "
                           "(101, '1', '2024-03-14', '5720000000', 'Comisión mantenimiento', 'H', 12.5, 0, NULL, 0, 0, 0), "
                           "(102, '1', '2024-03-02', '6290000000', 'Comisión', 'D', 3, 0, NULL, 0, 0, 0), "
                           "(102, '1', '2024-03-02', '5720000000', 'Comisión', 'H', 3, 0, NULL, 0, 0, 0)"),
            QStringLiteral("UPDATE Config SET AsientoID = 103")}, true))
        return 1;
    QApplication::setActiveWindow(&oMain);
    espera(200);

    // Ctrl+D: the journal page.
    QTest::keyClick(&oMain, Qt::Key_D, Qt::ControlModifier);
    espera(200);
    auto* oDiario = qobject_cast<TFldApuntes*>(oMain.CurrentPage());
    if (!oDiario) {
        std::fprintf(stderr, "Ctrl+D no abrió el diario\n");
        return 1;
    }
    oDiario->oDatFecha->setDate(QDate(2024, 3, 14));
    espera(200);
    guarda(&oMain, cOut + QStringLiteral("/diario_antes.png"));

    // "Añadir asiento" in the left bar: the editor with the page's journal and date.
    if (!pulsaOpcion(oMain, QStringLiteral("Añadir asiento"))) {
        std::fprintf(stderr, "sin la opción Añadir asiento\n");
        return 1;
    }
    espera(300);
    auto* p = qobject_cast<TFldAsiento*>(oMain.CurrentPage());
    if (!p) {
        std::fprintf(stderr, "no se abrió el editor\n");
        return 1;
    }
    QApplication::setActiveWindow(&oMain);
    p->oDatFecha->setFocus();
    teclea(QString());                       // the date: on to the grid
    teclea(QString());                       // a first line
    teclea(QStringLiteral("430.1"));
    teclea(QStringLiteral("Factura 126"));
    teclea(QStringLiteral("+"));
    teclea(QStringLiteral("605"));
    teclea(QStringLiteral("7000000000"));
    teclea(QString());
    teclea(QString());
    teclea(QStringLiteral("500"));
    teclea(QStringLiteral("4770000021"));
    teclea(QString());
    teclea(QString());
    teclea(QString());
    espera(200);
    guarda(&oMain, cOut + QStringLiteral("/diario_editor.png"));
    QApplication::setActiveWindow(&oMain);
    p->oBrowse->setFocus();
    QTest::keyClick(p->oBrowse, Qt::Key_A, Qt::AltModifier);
    espera(500);
    // The editor stays for the next entry; back to the journal page.
    oMain.oFolder->setCurrentWidget(oDiario);
    espera(300);
    guarda(&oMain, cOut + QStringLiteral("/diario_despues.png"));

    // Ctrl+S: the session page with the entry just saved.
    QTest::keyClick(&oMain, Qt::Key_S, Qt::ControlModifier);
    espera(300);
    guarda(&oMain, cOut + QStringLiteral("/sesion.png"));
    for (const auto& s : oQuiet->aShown)
        std::printf("mensaje: %s | %s\n", qPrintable(s.cTitle), qPrintable(s.cText));
    const int nFilas = oDiario->oBrowse->model()->rowCount();
    std::printf("filas del diario: %d\n", nFilas);
    oMain.CloseTabs();
    OSRV->End();
    return nFilas == 7 ? 0 : 2;
}
