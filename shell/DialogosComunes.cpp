/*
 * Hooks the shell's own tab and named actions into TPageRegistry, and fills the MsgArray and
 * MsgDataset slots of VentanasProceso with the grid viewers, so scripts can open them only after
 * this has run.
 */
#include "shell/DialogosComunes.h"

#include "shell/TFldUsuarios.h"
#include "shell/TFrmBarButtons.h"
#include "shell/TFrmBrwSelect.h"
#include "shell/TFrmConfig.h"
#include "shell/TFrmSugerencia.h"
#include "shell/TPageRegistry.h"
#include "shell/VentanasProceso.h"

void RegistraDialogosComunes()
{
    RegistraPaginasUsuarios();
    // Each action receives the widget that triggered it and passes it on to that dialog's Ejecuta.
    TPageRegistry::RegisterAction(QStringLiteral("Config"), [](QWidget* o) { TFrmConfig::Ejecuta(o); });
    TPageRegistry::RegisterAction(QStringLiteral("BarButtons"), [](QWidget* o) { TFrmBarButtons::Ejecuta(o); });
    TPageRegistry::RegisterAction(QStringLiteral("Sugerencia"), [](QWidget* o) { TFrmSugerencia::Ejecuta(o); });
    // User processes open the pick-and-show windows through the script engine.
    VentanasProceso().MsgArray = [](const QVariantList& aData, const QStringList& aHeaders, const QString& cTitle, bool lOnlyClose) {
        return MSGARRAY(aData, aHeaders, cTitle, lOnlyClose);
    };
    VentanasProceso().MsgDataset = [](std::shared_ptr<vsql::AbstractDataset> oDs, const QString& cTitle) {
        return MSGDATASET(std::move(oDs), cTitle);
    };
}
