#include "maintenance/RegistraMantenimiento.h"

#include "maintenance/TFrmCopiasSeg.h"
#include "maintenance/TFrmRepara.h"
#include "shell/TPageRegistry.h"

void RegistraMantenimiento()
{
    TPageRegistry::RegisterAction(QStringLiteral("Verificar"), [](QWidget* o) {
        TFrmRepara f(o);
        f.ShowModal();
    });
    TPageRegistry::RegisterAction(QStringLiteral("Backups"), [](QWidget* o) {
        TFrmCopiasSeg f(o);
        f.ShowModal();
    });
}
