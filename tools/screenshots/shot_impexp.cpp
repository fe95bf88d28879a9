// Pictures of the import and export dialog on the sample company: an export
// of three tables and their import back (each tab with its log of a
// finished run), a page of the table layout in the preview, the transfer
// tab during a run from the sample's branch, and the note tab.
// Usage: tabulon_shot_impexp <output folder>

#include "ShotComun.h"

#include "components/TVlmControls.h"
#include "maintenance/TFrmImpExp.h"
#include "maintenance/core/SucursalDePrueba.h"
#include "maintenance/core/TImpExp.h"
#include "maintenance/core/TTraspaso.h"
#include "services/TContaServicios.h"
#include "shell/TReport.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void marca(QListWidget* o, const QStringList& aTablas)
{
    for (int i = 0; i < o->count(); ++i)
        o->item(i)->setCheckState(aTablas.contains(o->item(i)->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    const QString cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    if (!shot::rellenaEmpresa({}, false))
        return 1;
    QTemporaryDir oDir;
    const QString cFichero = oDir.filePath(QStringLiteral("Tabulon.xml"));
    const QStringList aTablas = {QStringLiteral("Apuntes"), QStringLiteral("Cuentas"), QStringLiteral("Terceros")};

    TFrmImpExp f(&oMain);
    f.show();
    shot::espera(300);

    f.oFld->setCurrentIndex(TFrmImpExp::PagExportar);
    marca(f.oLstExp, aTablas);
    f.oGetFichExp->setText(cFichero);
    f.Iniciar();
    shot::espera(200);
    shot::guarda(&f, cOut + QStringLiteral("/impexp_exportar.png"));

    f.oMemLog->clear();
    f.oFld->setCurrentIndex(TFrmImpExp::PagImportar);
    marca(f.oLstImp, aTablas);
    f.oRadDescartar->setChecked(true);
    f.oGetFichImp->setText(cFichero);
    f.Iniciar();
    shot::espera(200);
    shot::guarda(&f, cOut + QStringLiteral("/impexp_importar.png"));

    shot::vistaPrevia(&f, *f.Diseno(), cOut + QStringLiteral("/impexp_diseno.png"));

    f.oMemLog->clear();
    f.oFld->setCurrentIndex(TFrmImpExp::PagTraspaso);
    f.oCboEmpOrg->setCurrentText(FicheroSucursalDePrueba());
    f.oChkAsiDup->setChecked(true);
    auto bAntes = f.Traspasos()->bProgreso;
    bool lHecha = false;
    bool lApuntes = false;
    auto bLinea = f.Traspasos()->bLinea;
    f.Traspasos()->bLinea = [&](const QString& c) {
        bLinea(c);
        lApuntes = lApuntes || c == QStringLiteral("Importación de apuntes ...");
    };
    f.Traspasos()->bProgreso = [&](int nMax, int nPos) {
        bAntes(nMax, nPos);
        if (!lHecha && lApuntes && nMax > 0 && nPos == nMax / 2) {
            lHecha = true;
            shot::espera(50);
            shot::guarda(&f, cOut + QStringLiteral("/impexp_traspaso_en_curso.png"));
        }
    };
    f.Iniciar();
    shot::espera(200);
    shot::guarda(&f, cOut + QStringLiteral("/impexp_traspaso_fin.png"));

    f.oFld->setCurrentIndex(TFrmImpExp::PagNota);
    shot::espera(100);
    shot::guarda(&f, cOut + QStringLiteral("/impexp_nota.png"));
    f.close();
    return 0;
}
