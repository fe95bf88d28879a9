#pragma once
// The services object of the file edition: the master database and every
// company are SQLite files in the data folder. The program creates only
// this class.

#include "services/TContaServicios.h"

class TSqliteContaServicios : public TContaServicios {
public:
    using TContaServicios::TContaServicios;
    ~TSqliteContaServicios() override;

    // Connects the master database "General.db" of the data folder (when it
    // exists); false, after the error report, when it cannot be opened.
    bool Conectar() override;
    // Closes the company and the master; true when the master was connected.
    bool DesConectar() override;
    // True when a company was open.
    bool CerrarEmpresa(bool lShow = true) override;
    bool HayEmpresaActiva() override { return EstaConectado(); }
};
