#pragma once
// The updater of an edition whose companies live on a database server: the
// template's server statements (Actualizaciones.SQLMariaDB) are applied to
// the services object's company connection, and the template then becomes
// the master. The logic of the wizard TFrmActualizaMariaDB, on QtCore.
//
// The statements and the new version are written in one transaction: a
// failure leaves the company at its old version with nothing applied. The
// master is replaced through TActualizador, which keeps the old one in
// "BAK_" + the day.

#include <QString>
#include <functional>

class TContaServicios;

class TActualizaMariaDB {
public:
    explicit TActualizaMariaDB(TContaServicios& oSrv) : m_oSrv(oSrv) {}

    QString cError;
    bool lWorking = false;
    int nActual = 0;   // the company's version before the update
    int nUltima = 0;   // the last version applied (0: none)

    // Progress: position, maximum and the status line.
    std::function<void(int nPos, int nMax, const QString& cEstado)> OnProgreso;
    // The main window lets go of the company's pages first.
    std::function<bool()> bCerrarPaginas;

    // Applies the updates; true on success (the master replaced).
    bool Actualizar();

private:
    void progreso(int nPos, int nMax, const QString& c);
    TContaServicios& m_oSrv;
};
