#include "services/TSqliteContaServicios.h"
#include <QFileInfo>

TSqliteContaServicios::~TSqliteContaServicios()
{
    End();
}

bool TSqliteContaServicios::Conectar()
{
    if (!m_oDSGeneral) {
        const QString cPath = cDataDir() + QStringLiteral("General.db");
        if (QFileInfo::exists(cPath)) {
            m_oDSGeneral = NuevoDataSource(cPath);
            if (!m_oDSGeneral) {
                ShowError(QStringLiteral("Apertura de base de datos"), QStringLiteral("Error de apertura de ") + cPath);
                return false;
            }
        }
    }
    SetUserSuper(true);
    // A data folder without any company has no users anywhere: whoever runs
    // the program has the rights of a company without users, so that the
    // first company can be made. Opening a company logs in and sets them again.
    if (m_oDSGeneral && !HayEmpresaActiva() && ListaEmpresas().isEmpty())
        SetUserRights(true, false, false);
    return true;
}

bool TSqliteContaServicios::DesConectar()
{
    CerrarEmpresa(true);
    const bool lConectado = m_oDSGeneral && m_oDSGeneral->IsConnected();
    if (m_oDSGeneral)
        m_oDSGeneral->Disconnect();
    m_oDSGeneral.reset();
    return lConectado;
}

bool TSqliteContaServicios::CerrarEmpresa(bool lShow)
{
    const bool lAbierta = EstaConectado();
    if (lShow)
        EmpresaUi().MostrarEmpresa(QStringLiteral("Tabulon Local - Ninguna empresa activa"), QString());
    CerrarConexionEmpresa();
    return lAbierta;
}
