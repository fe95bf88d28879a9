#pragma once
// What the parts of the main window (shell/TFrmMain*.cpp) share and nobody
// else needs.
#include "services/TContaServicios.h"
#include <QFileInfo>
#include <QString>

namespace frmmain {

inline const QString kCrLf = QStringLiteral("\r\n");

// Full path of the open company file.
inline QString RutaEmpresa()
{
    const QString c = OSRV ? OSRV->Fichero() : QString();
    return c.isEmpty() || QFileInfo(c).isAbsolute() ? c : OSRV->cDataDir() + c;
}

} // namespace frmmain
