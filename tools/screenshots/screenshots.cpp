// Pictures of the program for a look by eye: the main window with a page
// open and a listing in the preview. It builds a throw-away data root with
// one company and opens, over the real main window, a sample page of the
// chart of accounts (the program's own pages come with their subsystems;
// this one exists only here) whose "Previsualizar listado" runs a real
// TReport. Usage: tabulon_screenshots <output folder> [colour theme]

#include "ShotComun.h"

#include "components/TVlmPreview.h"
#include "components/TVlmThemeManager.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFormDataset.h"
#include "shell/TFormFolder.h"
#include "shell/TFrmMain.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

class TFldCuentasMuestra : public TFormFolder {
public:
    TFldCuentasMuestra(TVlmTabsFolder* oFolder, TFormFolder* oFrom)
        : TFormFolder(oFolder, QStringLiteral("Cuentas contables"), oFrom)
    {
    }
    void CreateForm() override
    {
        auto* l = new QVBoxLayout(this);
        oBrowse = new TVlmDbBrowse(this);
        l->addWidget(oBrowse);
        oRSMain = std::make_shared<TTableDataset>(QStringLiteral("Cuentas"), QStringLiteral("Codigo"));
        cInfo = QStringLiteral("<b>Cuentas contables</b><br>Cuentas de diez dígitos que reciben los apuntes.");
    }
    void SetOptionLists() override { SetBasicOptionLists(true, true); }
    TReport* Listado()
    {
        auto* o = new TReport(QStringLiteral("Plan de cuentas"));
        o->aTitle = {QStringLiteral("PLAN DE CUENTAS"), QStringLiteral("Cuentas contables de la empresa")};
        auto oDs = std::make_shared<vsql::Dataset>(OSRV->GetDSEmpresa()->query(
            QStringLiteral("SELECT c.Codigo, c.Nombre, g.Nombre AS Grupo FROM Cuentas c "
                           "LEFT JOIN CtasAgrup g ON g.Codigo = substr(c.Codigo, 1, 3) ORDER BY c.Codigo")));
        o->oDataset = oDs;
        o->AddColumn({{QStringLiteral("Cuenta")}, TReport::Field(QStringLiteral("Codigo")), 12});
        o->AddColumn({{QStringLiteral("Nombre")}, TReport::Field(QStringLiteral("Nombre")), 60});
        TRptGroup g;
        g.bGroup = [](const TRptRow& r) { return r.Field(QStringLiteral("Codigo")).toString().left(3); };
        g.bHeader = [oDs](const QVariant& v) {
            for (int i = 0; i < oDs->rowCount(); ++i)
                if (oDs->value(i, 0).toString().startsWith(v.toString()))
                    return v.toString() + QStringLiteral("  ") + oDs->value(i, 2).toString();
            return v.toString();
        };
        o->AddGroup(g);
        o->lGrid = true;
        return o;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    const QString cOut = shot::carpetaSalida(argc, argv);
    QTemporaryDir oRoot;
    if (!shot::creaRaiz(oRoot))
        return 1;
    TScopedRecordingPresenter oQuiet;
    TFrmMain oMain(false);
    if (argc > 2)
        VLMTHEMEMANAGER()->SetTheme(QString::fromLocal8Bit(argv[2]));
    oMain.resize(1280, 800);
    oMain.show();
    if (!shot::rellenaEmpresa({}, false))
        return 1;

    RegisterPage<TFldCuentasMuestra>(QStringLiteral("Cuentas"));
    QApplication::processEvents();
    shot::guarda(&oMain, cOut + QStringLiteral("/principal_sin_pagina.png"));
    auto* oPage = static_cast<TFldCuentasMuestra*>(oMain.OpenFolderPage(QStringLiteral("Cuentas")));
    if (!oPage)
        return 1;
    if (oPage->oBrowse) {
        oPage->oBrowse->setColumnWidth(0, 110);
        oPage->oBrowse->setColumnWidth(1, 420);
    }
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    shot::guarda(&oMain, cOut + QStringLiteral("/principal_con_pagina.png"));

    std::unique_ptr<TReport> oRep(oPage->Listado());
    QDialog* oPrev = vlmShowPreview(oRep->Build(), &oMain, false);
    oPrev->resize(1000, 760);
    if (auto* c = oPrev->findChild<TVlmPreviewControl*>())
        c->SetZoomIndex(7);  // "Ancho de página"
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    shot::guarda(oPrev, cOut + QStringLiteral("/listado_en_preview.png"));
    oPrev->close();
    oMain.CloseTabs();
    OSRV->End();
    return 0;
}
