#pragma once
// The services object of the file edition: the master database and every
// company are SQLite files in the data folder. The program creates only
// this class.

#include "services/TContaServicios.h"
#include "services/TEmpresaUi.h"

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
    // The operation keys of invoices (master table FacturasClaveOperacion)
    // of an origin, of one kind when given (TContaServicios_Aeat.cpp).
    vsql::Dataset DatasetAeatIva(const QString& cOrigen, const QString& cTipo = QString()) override;

    // ------------------------------------------------------------ company lifecycle, login, packages
    // (defined in services/TSqliteContaServicios_Empresas.cpp)

    // Opens a company file (a bare name is taken in the data folder): the
    // version is checked and the user logged in before anything is written.
    bool AbrirEmpresa(const QString& cFichero, bool lShow = true) override;
    // A new company file made from "General.db" (default: data folder +
    // "_temp_.dat"); *pPath receives the path.
    bool CrearEmpresa(QString* pPath = nullptr) override;
    bool DestruirEmpresa(const QString& cFichero = QString()) override;
    bool CopiarEmpresa(const QString& cFichero, const QString& cDestino) override;
    // True when the user may work on the open company; asks through the
    // login dialog (EmpresaUi) only when the last password does not fit.
    bool Login();
    // True, and the user's rights set, when name and password match a user.
    bool CheckLogin(const QString& cNombre, const QString& cPassword);
    // Replaces the master's copy of the dataset's table with its rows.
    bool EstablecerDefecto(const vsql::Dataset& oDs) override;
    bool SeleccionarEmpresa() override;
    bool LoadEmpresas(vsql::Dataset& oDs) override;
    // Company files of the data folder, by name.
    QList<TEmpresaFichero> ListaEmpresas() const;
    // The unkeyed copy (".dbe") of the open company; empty on failure.
    QString EnvioEmpresa() override;
    QString EnvioEmpresaPaquete(const QString& cCarpeta = QString()) override;
    // Receives a ".dbz" package into the data folder.
    bool RecepcionEmpresa(const QString& cPaquete) override;
    // The largest company copy a package may bring: "Tabulon.ini" [Envio]
    // LimiteMB, else eight times the largest company of the data folder and
    // never under 4 GiB.
    qint64 LimitePaquete() const;
};
