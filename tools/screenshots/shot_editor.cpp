// Pictures of the entry editor for a look by eye: a throw-away data root
// with one company, the real main window, the editor opened by its key, an
// entry typed with the keyboard as a user would (three lines, the last one
// proposed by the editor), the account picker, and the editor after saving.
// Usage: tabulon_shot_editor <output folder>

#include "ShotComun.h"

#include "components/TVlmControls.h"
#include "components/TVlmPreview.h"
#include "journal/editor/TFldAsiento.h"
#include "masters/Buscadores.h"
#include "masters/TFrmSelCuenta.h"
#include "masters/TFrmSelTercero.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMain.h"
#include "shell/TReport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

using shot::espera;
using shot::guarda;
using shot::teclea;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraPaginasDiario();
    const QString cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    TScopedRecordingPresenter& oQuiet = oEscena.oQuiet;
    if (!shot::rellenaEmpresa({
            QStringLiteral("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES "
                           "('4300000001', 'Distribuciones Norte, S.A.', 'D'), ('4300000002', 'Almacenes del Sur, S.L.', 'D'), "
                           "('7000000000', 'Ventas de mercaderías', 'H'), ('4770000021', 'H.P. IVA repercutido 21 %', 'H')"),
            // An earlier collection the new invoice line may be reconciled with.
            QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) VALUES "
                           "(100, '1', '2024-03-20', '5720000000', 'Cobro fra. 125', 'D', 1210), "
                           "(100, '1', '2024-03-20', '4300000001', 'Cobro fra. 125', 'H', 1210)"),
            QStringLiteral("INSERT INTO Terceros (Codigo, Nombre, Cif, Cliente, CuentaCliente) VALUES "
                           "(1, 'Distribuciones Norte, S.A.', 'A28000001', 1, '4300000001'), "
                           "(2, 'Almacenes del Sur, S.L.', 'B41000002', 1, '4300000002'), "
                           "(3, 'Papelería Central', 'B28000003', 0, '')"),
            QStringLiteral("INSERT OR IGNORE INTO Etiquetas (Nombre) VALUES ('Primer trimestre'), ('Revisar')")}, true))
        return 1;
    QApplication::setActiveWindow(&oMain);
    std::printf("cuentas de muestra: %lld\n",
                OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT count(*) FROM Cuentas WHERE Codigo LIKE '43%'")).toLongLong());

    // The entry this walk saves comes after the sample company's own.
    const qint64 nNuevo = OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT AsientoID + 1 FROM Config")).toLongLong();
    auto* p = qobject_cast<TFldAsiento*>(oMain.OpenFolderPage(QStringLiteral("Asiento"), false));
    if (!p || !p->Alta())
        return 1;
    espera(300);
    QApplication::setActiveWindow(&oMain);
    std::printf("asiento %lld fecha %s foco %s\n", static_cast<long long>(p->oEd.nAsientoMostrado),
                qPrintable(p->oEd.dFecha.toString()),
                QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-");
    guarda(&oMain, cOut + QStringLiteral("/editor_nuevo.png"));

    p->oDatFecha->setFocus();
    p->oDatFecha->setDate(QDate(2024, 3, 14));
    teclea(QString());                       // the date: on to the grid
    teclea(QString());                       // a first line
    teclea(QStringLiteral("430.1"));         // expanded to 4300000001 and found
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01"), Qt::NoModifier, 15);  // concept 1
    teclea(QStringLiteral("125"));           // ... and the document number
    teclea(QStringLiteral("+"));
    teclea(QStringLiteral("1.210"));
    teclea(QStringLiteral("7000000000"));
    teclea(QString());                       // the text of the line before
    teclea(QString());                       // side H, reduces the imbalance
    teclea(QStringLiteral("1.000"));
    teclea(QStringLiteral("4770000021"));    // third line, started by itself
    teclea(QString());
    teclea(QString());
    espera(200);
    guarda(&oMain, cOut + QStringLiteral("/editor_tecleado_sin_importe.png"));
    teclea(QString());                       // 210,00 proposed
    espera(200);
    guarda(&oMain, cOut + QStringLiteral("/editor_antes_de_guardar.png"));

    // The entry's listing in the preview.
    {
        auto oRep = p->Report();
        QDialog* oPrev = vlmShowPreview(oRep->Build(), &oMain, false);
        oPrev->resize(1000, 700);
        if (auto* c = oPrev->findChild<TVlmPreviewControl*>())
            c->SetZoomIndex(7);
        espera(300);
        guarda(oPrev, cOut + QStringLiteral("/listado_asiento.png"));
        oPrev->close();
        QApplication::setActiveWindow(&oMain);
    }

    // The account picker over the editor, filtered by "43".
    QTimer::singleShot(400, [&oMain, cOut] {
        if (auto* f = qobject_cast<TFrmSelCuenta*>(QApplication::activeModalWidget())) {
            guarda(f, cOut + QStringLiteral("/selector_cuenta.png"));
            f->done(2);
        }
    });
    QString cCodigo = QStringLiteral("43"), cNombre;
    double nSaldo = 0;
    BUSCACUENTA(cCodigo, cNombre, nSaldo);

    // The third-party picker in its customers range.
    QTimer::singleShot(400, [cOut] {
        if (auto* f = qobject_cast<TFrmSelTercero*>(QApplication::activeModalWidget())) {
            guarda(f, cOut + QStringLiteral("/selector_tercero.png"));
            f->done(2);
        }
    });
    BUSCATERCERO(QStringLiteral("0"), false, 2);

    // No window manager under Xvfb: the main window is made active again.
    QApplication::setActiveWindow(&oMain);
    p->oBrowse->setFocus();
    QTest::keyClick(p->oBrowse, Qt::Key_A, Qt::AltModifier);
    espera(500);
    guarda(&oMain, cOut + QStringLiteral("/editor_despues_de_guardar.png"));
    for (const auto& s : oQuiet->aShown)
        std::printf("mensaje: %s | %s\n", qPrintable(s.cTitle), qPrintable(s.cText));
    const qint64 nLineas = OSRV->GetDSEmpresa() ? OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = ?"), {nNuevo}).toLongLong() : 0;
    std::printf("lineas grabadas: %lld\n", static_cast<long long>(nLineas));

    // The saved entry opened again for editing.
    if (EDITASIENTO(nNuevo)) {
        espera(300);
        if (auto* e = qobject_cast<TFldAsiento*>(oMain.CurrentPage()))
            e->oBtnBusImp->click();  // candidates for the invoice line's amount
        espera(200);
        guarda(&oMain, cOut + QStringLiteral("/editor_edicion.png"));
    }
    oMain.CloseTabs();
    OSRV->End();
    return nLineas == 3 ? 0 : 2;
}
