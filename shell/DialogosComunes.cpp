#include "shell/DialogosComunes.h"

#include "shell/TFldUsuarios.h"
#include "shell/TFrmBarButtons.h"
#include "shell/TFrmConfig.h"
#include "shell/TFrmSugerencia.h"
#include "shell/TPageRegistry.h"

void RegistraDialogosComunes()
{
    RegistraPaginasUsuarios();
    TPageRegistry::RegisterAction(QStringLiteral("Config"), [](QWidget* o) { TFrmConfig::Ejecuta(o); });
    TPageRegistry::RegisterAction(QStringLiteral("BarButtons"), [](QWidget* o) { TFrmBarButtons::Ejecuta(o); });
    TPageRegistry::RegisterAction(QStringLiteral("Sugerencia"), [](QWidget* o) { TFrmSugerencia::Ejecuta(o); });
}
