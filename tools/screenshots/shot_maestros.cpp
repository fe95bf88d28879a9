// Pictures of the master-data tabs and dialogs on the sample company: the
// seven tabs as a new user sees them, and the dialogs of an account, a
// grouping account, a VAT type (a received self-charged one and an issued
// rate-0 one with the on-line rates of key 5), a payment method, a journal,
// a concept and a tag.
// Usage: tabulon_shot_maestros <output folder>

#include "ShotComun.h"

#include "components/TVlmControls.h"
#include "masters/RegistraMaestros.h"
#include "masters/TFldCuentas.h"
#include "masters/TFldDiarios.h"
#include "masters/TFldFormasDePago.h"
#include "masters/TFldTiposIva.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <cstdio>
#include <functional>

namespace {

QString g_cOut;
int g_nFallos = 0;

// Opens the dialog of the tab (add or edit), lets bPrepara fill it, takes its
// picture and cancels.
void dialogo(TFldMaestro* p, bool lAlta, const QString& cFichero, std::function<void(QWidget*)> bPrepara = {})
{
    shot::dialogoModal([p, lAlta] { lAlta ? p->AddRecord() : p->EditRecord(); },
                       [=](QWidget* w) {
                           if (bPrepara)
                               bPrepara(w);
                           shot::espera(250);
                           shot::guarda(w, g_cOut + QLatin1Char('/') + cFichero);
                       },
                       cFichero, g_nFallos);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraPaginasMaestros();
    g_cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    if (!shot::rellenaEmpresa({}, true))
        return 1;
    auto abre = [&](const char* cKey) {
        return qobject_cast<TFldMaestro*>(
            shot::abrePestana(oMain, QString::fromLatin1(cKey), g_cOut + QStringLiteral("/maestros_") + QString::fromLatin1(cKey) + QStringLiteral(".png"), g_nFallos));
    };

    if (auto* p = abre("CtasAgrup")) {
        p->Selecciona(QStringLiteral("4300"));
        dialogo(p, false, QStringLiteral("maestros_ctasagrup_edicion.png"));
    }
    if (auto* p = abre("Cuentas")) {
        dialogo(p, true, QStringLiteral("maestros_cuentas_alta.png"), [](QWidget* w) {
            auto* f = static_cast<TFrmCuentas*>(w);
            f->oEdCodigo->setText(QStringLiteral("43.999"));
            f->EdCodigoExit();
            f->oEdNombre->setText(QStringLiteral("Comercial Ebro, S.L."));
            f->oCboTipo->setCurrentIndex(0);
        });
    }
    if (auto* p = abre("TiposIva")) {
        p->Selecciona(10);
        dialogo(p, false, QStringLiteral("maestros_tiposiva_autorep.png"));
        dialogo(p, true, QStringLiteral("maestros_tiposiva_cuota_cero.png"), [](QWidget* w) {
            auto* f = static_cast<TFrmTiposIva*>(w);
            f->oEdCodigo->setText(QStringLiteral("33"));
            f->oRadTipo->buttonGroup()->button(2)->click();
            f->oEdNombre->setText(QStringLiteral("Ventas a distancia exentas"));
            f->oEdPorIva->setValue(0);
            f->oCboHac->setCurrentIndex(f->oCboHac->findData(5));
            f->oRadCuotaCero->setValue(2);
            f->oEdSiiClave->setText(QStringLiteral("E5"));
            f->oMemOnLine->setPlainText(QStringLiteral("FR;20;0\nDE;19;0\nPT;23;0"));
        });
    }
    if (auto* p = abre("FormasDePago")) {
        p->Selecciona(11);
        dialogo(p, false, QStringLiteral("maestros_formasdepago_edicion.png"));
    }
    if (auto* p = abre("Diarios"))
        dialogo(p, true, QStringLiteral("maestros_diarios_alta.png"));
    if (auto* p = abre("Conceptos")) {
        p->Selecciona(5);
        dialogo(p, false, QStringLiteral("maestros_conceptos_edicion.png"));
    }
    if (auto* p = abre("Etiquetas")) {
        p->Selecciona(QStringLiteral("Feria2024"));
        dialogo(p, false, QStringLiteral("maestros_etiquetas_edicion.png"));
    }
    for (const auto& s : oEscena.oQuiet->aShown)
        std::printf("mensaje: %s | %s\n", qPrintable(s.cTitle), qPrintable(s.cText));
    oMain.CloseTabs();
    OSRV->End();
    return g_nFallos == 0 ? 0 : 2;
}
