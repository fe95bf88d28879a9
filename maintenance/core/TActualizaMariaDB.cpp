#include "maintenance/core/TActualizaMariaDB.h"

#include "platform/ui/VlmMsg.h"
#include "services/Actualiza.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"

void TActualizaMariaDB::progreso(int nPos, int nMax, const QString& c)
{
    if (OnProgreso)
        OnProgreso(nPos, nMax, c);
}

bool TActualizaMariaDB::Actualizar()
{
    cError.clear();
    nUltima = 0;
    // The company stays connected: this edition's connection is the
    // server's, which closing the company's pages does not drop.
    if (bCerrarPaginas && !bCerrarPaginas()) {
        cError = QStringLiteral("No se pudieron cerrar las páginas abiertas");
        return false;
    }
    TMyDataSource* oDs = m_oSrv.GetDSEmpresa();
    if (!oDs) {
        cError = QStringLiteral("No hay ninguna empresa activa");
        return false;
    }
    lWorking = true;
    const QString cDefecto = m_oSrv.cDataDir() + QStringLiteral("Defecto.db");
    bool lOk = false;
    try {
        nActual = oDs->scalar(QStringLiteral("SELECT version FROM Config LIMIT 1")).toInt();
        QString cMotivo;
        std::unique_ptr<TMyDataSource> oPlantilla = m_oSrv.NuevoDataSource(cDefecto, &cMotivo);
        if (!oPlantilla) {
            cError = QStringLiteral("Error al conectar con ") + cDefecto;
            lWorking = false;
            return false;
        }
        const QList<TActualizacion> aFilas = [&] {
            // The server form of the statements is in its own column.
            QList<TActualizacion> a;
            const vsql::Dataset ds = oPlantilla->query(
                QStringLiteral("SELECT Version, SQLMariaDB FROM Actualizaciones ORDER BY Version"));
            for (int i = 0; i < ds.rowCount(); ++i)
                a << TActualizacion{ds.value(i, 0).toInt(), QString(), ds.value(i, 1).toString()};
            return a;
        }();
        oPlantilla.reset();
        const int nMaxima = m_oSrv.DbVersion();
        vsql::Transaction oTrans(*oDs);
        for (int i = 0; i < aFilas.size(); ++i) {
            const TActualizacion& o = aFilas[i];
            progreso(i + 1, static_cast<int>(aFilas.size()),
                     QStringLiteral("Procesando actualiazación de BD número: ") + QString::number(o.nVersion));
            if (o.nVersion <= nActual || o.nVersion > nMaxima)
                continue;
            nUltima = o.nVersion;
            if (!o.cSql.trimmed().isEmpty())
                oDs->execScript(o.cSql);
        }
        // The version goes with the statements: never one without the other.
        if (nUltima > nActual)
            oDs->run(QStringLiteral("UPDATE Config SET Version = ?"), {nUltima});
        progreso(static_cast<int>(aFilas.size()), static_cast<int>(aFilas.size()), QStringLiteral("Proceso terminado"));
        oTrans.commit();
        lOk = true;
    } catch (const vsql::SqlError& e) {
        cError = e.message();
        nUltima = 0;
    }
    if (lOk) {
        if (nUltima > nActual) {
            try {
                m_oSrv.oRSConfig()->Load();
            } catch (const vsql::SqlError&) {
            }
        } else {
            VLMMSGINFO(QStringLiteral("Ninguna actualización ha sido realmente procesada"));
        }
        // The master is let go of while it is replaced, and the company with
        // it; the company is taken up again afterwards.
        const QString cEmpresa = m_oSrv.Fichero();
        TActualizador oAct(TActualizador::DeServicios(m_oSrv));
        if (!oAct.ActualizaGeneral()) {
            cError = oAct.cError;
            lOk = false;
        }
        if (!m_oSrv.EstaConectado() && !cEmpresa.isEmpty())
            m_oSrv.AbrirEmpresa(cEmpresa);
    }
    lWorking = false;
    return lOk;
}
