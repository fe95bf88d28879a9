// Pictures of the fixed assets on the sample company, after posting the
// year's depreciation: both tabs, every tab of an asset's dialog (posted and
// unposted quotas), the posting dialog, the type dialog of machinery and of a
// lease, and the asset book's preview.
// Usage: tabulon_shot_activos <output folder>

#include "ShotComun.h"

#include "assets/TFldActivos.h"
#include "assets/TFldActivosTipo.h"
#include "assets/TFrmActivos.h"
#include "components/TVlmPreview.h"
#include "journal/GrabadorAsientos.h"
#include "masters/Buscadores.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMain.h"
#include "shell/TReport.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <cstdio>
#include <functional>

namespace {

QString g_cOut;
int g_nFallos = 0;

QString fichero(const QString& c)
{
    return g_cOut + QLatin1Char('/') + c;
}

// Opens the tab's dialog (add or edit) for bHaz to fill and take its pictures.
void dialogo(TFldMaestro* p, bool lAlta, const QString& cNombre, std::function<void(QWidget*)> bHaz)
{
    shot::dialogoModal([p, lAlta] { lAlta ? p->AddRecord() : p->EditRecord(); }, bHaz, cNombre, g_nFallos);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraSelectores();
    RegistraGrabadorAsientos();
    RegistraActivos();
    g_cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    if (!shot::rellenaEmpresa({}, true))
        return 1;
    if (!OSRV->ActivoGeneraDotEj(QDate(OSRV->Periodo(), 12, 31))) {
        std::fprintf(stderr, "no se pudo contabilizar la dotación: %s\n", qPrintable(OSRV->cErrorMsg));
        return 1;
    }
    auto abre = [&](const char* cKey) {
        return qobject_cast<TFldMaestro*>(
            shot::abrePestana(oMain, QString::fromLatin1(cKey), fichero(QStringLiteral("activos_pestana_") + QString::fromLatin1(cKey) + QStringLiteral(".png")), g_nFallos));
    };

    if (auto* p = abre("ActivosTipo")) {
        p->Selecciona(16);
        dialogo(p, false, QStringLiteral("maquinaria"), [](QWidget* w) {
            shot::espera(250);
            shot::guarda(w, fichero(QStringLiteral("activos_tipo_maquinaria.png")));
        });
        dialogo(p, true, QStringLiteral("arrendamiento"), [](QWidget* w) {
            auto* f = static_cast<TFrmActivosTipo*>(w);
            f->oEdCodigo->setText(QStringLiteral("40"));
            f->oEdNombre->setText(QStringLiteral("Renting furgoneta"));
            f->oCboFamilia->setCurrentIndex(3);
            shot::espera(250);
            shot::guarda(w, fichero(QStringLiteral("activos_tipo_arrendamiento.png")));
        });
    }
    if (auto* p = abre("Activos")) {
        p->Selecciona(2);  // the van: straight line with a residual value
        dialogo(p, false, QStringLiteral("furgoneta"), [](QWidget* w) {
            auto* f = static_cast<TFrmActivos*>(w);
            const char* aPestanas[] = {"metodo", "tabla", "baja", "observaciones", "nota"};
            for (int i = 0; i < f->oTabs->count(); ++i) {
                f->oTabs->setCurrentIndex(i);
                shot::espera(200);
                shot::guarda(w, fichero(QStringLiteral("activos_dialogo_%1.png").arg(QString::fromLatin1(aPestanas[i]))));
            }
        });
        p->Selecciona(10);  // a laptop by the sum of digits
        dialogo(p, false, QStringLiteral("portátil"), [](QWidget* w) {
            auto* f = static_cast<TFrmActivos*>(w);
            f->oTabs->setCurrentIndex(TFrmActivos::PesTabla);
            shot::espera(200);
            shot::guarda(w, fichero(QStringLiteral("activos_dialogo_tabla_digitos.png")));
        });
        {
            TFrmActivosDot oDot(&oMain);
            oDot.show();
            shot::espera(250);
            shot::guarda(&oDot, fichero(QStringLiteral("activos_dotacion.png")));
            oDot.close();
        }
        if (auto oRep = static_cast<TFldActivos*>(p)->Report()) {
            if (QDialog* d = vlmShowPreview(oRep->Build(), &oMain, false)) {
                d->resize(1100, 780);
                shot::espera(400);
                shot::guarda(d, fichero(QStringLiteral("activos_libro.png")));
                d->close();
                d->deleteLater();
                shot::espera(100);
            }
        }
    }
    for (const auto& s : oEscena.oQuiet->aShown)
        std::printf("mensaje: %s | %s\n", qPrintable(s.cTitle), qPrintable(s.cText));
    oMain.CloseTabs();
    OSRV->End();
    return g_nFallos == 0 ? 0 : 2;
}
