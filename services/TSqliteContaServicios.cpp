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
