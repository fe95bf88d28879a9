// Pictures of the entry editor for a look by eye: a throw-away data root
// with one company, the real main window, the editor opened by its key, an
// entry typed with the keyboard as a user would (three lines, the last one
// proposed by the editor), the account picker, and the editor after saving.
// Usage: tabulon_shot_editor <output folder>

#include "components/TVlmControls.h"
#include "components/TVlmPreview.h"
#include "components/VlmLook.h"
#include "journal/editor/TFldAsiento.h"
#include "masters/Buscadores.h"
#include "masters/TFrmSelCuenta.h"
#include "masters/TFrmSelTercero.h"
#include "platform/ui/VlmMsg.h"
#include "services/DbKey.h"
#include "services/TSqliteContaServicios.h"
#include "services/TemplateDb.h"
#include "shell/StartUp.h"
#include "shell/TFrmMain.h"
#include "shell/TReport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

bool guarda(QWidget* w, const QString& cFile)
{
    const bool lOk = w->grab().save(cFile);
    std::printf("%s %s\n", lOk ? "escrita" : "ERROR", qPrintable(cFile));
    return lOk;
}

void espera(int nMs = 80)
{
    QTest::qWait(nMs);
}

// Types into whatever has the focus, then Enter.
void teclea(const QString& c)
{
    if (!c.isEmpty())
        QTest::keyClicks(QApplication::focusWidget(), c, Qt::NoModifier, 15);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    espera();
    if (qEnvironmentVariableIsSet("SHOT_TRAZA"))
        std::printf("tras '%s': foco %s modal %s\n", qPrintable(c),
                    QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-",
                    QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "-");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RUNONINIT();
    setVlmAppTitle(QStringLiteral("Tabulon Local"));
    vlmInstallComponents();
    RegistraPaginasDiario();
    const QString cOut = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(cOut);
    QTemporaryDir oRoot;
    QDir().mkpath(oRoot.filePath(QStringLiteral("Data")));
    QString cError;
    if (!TemplateDb::create(oRoot.filePath(QStringLiteral("Data/General.db")), DbKey::value(), &cError)) {
        std::fprintf(stderr, "%s\n", qPrintable(cError));
        return 1;
    }
    OSRV = new TSqliteContaServicios({QStringLiteral("tabulon"), QStringLiteral("/D"), oRoot.path()});
    OSRV->Conectar();
    QString cPath;
    if (!static_cast<TSqliteContaServicios*>(OSRV)->CrearEmpresa(&cPath)) {
        std::fprintf(stderr, "no se pudo crear la empresa\n");
        return 1;
    }
    QFile::rename(cPath, OSRV->cDataDir() + QStringLiteral("Comercial Tabulon.db"));
    TScopedRecordingPresenter oQuiet;
    TFrmMain oMain(false);
    oMain.resize(1280, 800);
    oMain.show();
    if (!OSRV->AbrirEmpresa(QStringLiteral("Comercial Tabulon.db"))) {
        std::fprintf(stderr, "no se pudo abrir la empresa\n");
        return 1;
    }
    auto* ds = OSRV->GetDSEmpresa();
    ds->run(QStringLiteral("UPDATE Config SET Nombre = ?, Nif = ?, Periodo = 2024, FecRangoIni = '2024-01-01', "
                           "FecRangoFin = '2024-12-31'"),
            {QStringLiteral("Comercial Tabulon, S.L."), QStringLiteral("B12345674")});
    ds->run(QStringLiteral("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES "
                           "('4300000001', 'Distribuciones Norte, S.A.', 'D'), ('4300000002', 'Almacenes del Sur, S.L.', 'D'), "
                           "('7000000000', 'Ventas de mercaderías', 'H'), ('4770000021', 'H.P. IVA repercutido 21 %', 'H')"));
    // An earlier collection the new invoice line may be reconciled with.
    ds->run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) VALUES "
                           "(100, '1', '2024-03-20', '5720000000', 'Cobro fra. 125', 'D', 1210), "
                           "(100, '1', '2024-03-20', '4300000001', 'Cobro fra. 125', 'H', 1210)"));
    ds->run(QStringLiteral("INSERT INTO Terceros (Codigo, Nombre, Cif, Cliente, CuentaCliente) VALUES "
                           "(1, 'Distribuciones Norte, S.A.', 'A28000001', 1, '4300000001'), "
                           "(2, 'Almacenes del Sur, S.L.', 'B41000002', 1, '4300000002'), "
                           "(3, 'Papelería Central', 'B28000003', 0, '')"));
    ds->run(QStringLiteral("INSERT OR IGNORE INTO Etiquetas (Nombre) VALUES ('Primer trimestre'), ('Revisar')"));
    OSRV->SetUserRights(false, false, false);
    OSRV->CerrarEmpresa(false);
    OSRV->AbrirEmpresa(QStringLiteral("Comercial Tabulon.db"));
    OSRV->SetUserRights(false, false, false);
    QApplication::setActiveWindow(&oMain);
    std::printf("cuentas de muestra: %lld\n",
                OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT count(*) FROM Cuentas WHERE Codigo LIKE '43%'")).toLongLong());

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
    const qint64 nLineas = ds ? OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT count(*) FROM Apuntes")).toLongLong() : 0;
    std::printf("lineas grabadas: %lld\n", static_cast<long long>(nLineas));

    // The saved entry opened again for editing.
    if (EDITASIENTO(1)) {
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
