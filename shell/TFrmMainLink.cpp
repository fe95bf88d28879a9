/*
 * Holds the single registered main window and answers the read-only check through it, or straight
 * from the services' user rights when none is registered; with no services object at all, the user
 * counts as read-only.
 */
#include "shell/TFrmMainLink.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"

namespace {
IFrmMain* g_oMain = nullptr;

bool soloLecturaServicios(bool lShowMsg)
{
    const bool lSolo = OSRV ? OSRV->lUserReadOnly() : true;
    if (lSolo && lShowMsg)
        VLMMSGSTOP(QStringLiteral("No tiene derechos suficientes para realizar esa acción"));
    return lSolo;
}
} // namespace

bool IFrmMain::SoloLectura(bool lShowMsg)
{
    return soloLecturaServicios(lShowMsg);
}

IFrmMain* FrmMain()
{
    return g_oMain;
}

void SetFrmMain(IFrmMain* oMain)
{
    g_oMain = oMain;
}

bool SOLOLECTURA(bool lShowMsg)
{
    return g_oMain ? g_oMain->SoloLectura(lShowMsg) : soloLecturaServicios(lShowMsg);
}
