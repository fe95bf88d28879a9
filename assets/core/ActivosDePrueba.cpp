/*
 * Fills the sample company with a fixed list of sixteen assets bought in year nPeriodo. Each
 * asset's type limits are looked up, its schedule is computed, and the asset row and its schedule
 * rows are written, all inside one OSRV->EnTransaccion call. A missing type, a failed computation
 * or a failed schedule write throws vsql::SqlError and ends the loop. The result of EnTransaccion
 * is returned, and on failure OSRV->cErrorMsg is copied into pMotivo when it is given.
 */
#include "assets/core/ActivosDePrueba.h"

#include "assets/core/ActivosDatos.h"
#include "platform/sql/MemDataset.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace {

// One sample asset. The month and day are combined with nPeriodo as the year of purchase, and
// nBajaMes 0 means the asset is still in service.
struct TActivoMuestra {
    const char* cNombre;
    int nTipo;  // seeded ActivosTipo code
    int nMes, nDia;
    double nCompra, nResidual;
    int nMetodo, nAnios;
    int nBajaMes = 0;  // disposed that month (day 31 or the month's last)
};

// Types: 12 Edif. comerciales, 15 Resto instalaciones, 20 Transporte interno,
// 21 Transporte externo, 23 Mobiliario, 29 Equipos electrónicos,
// 30 Equipos informáticos, 31 Sistemas y programas.
const TActivoMuestra kActivos[] = {
    {"Local comercial Calle Mayor 12", 12, 1, 10, 120000, 0, 1, 50},
    {"Furgoneta Renault Kangoo 4512-LMN", 21, 1, 15, 18500, 2000, 1, 8},
    {"Carretilla elevadora Linde", 20, 3, 1, 9800, 1000, 2, 10},
    {"Instalación de aire acondicionado", 15, 1, 20, 3200, 0, 1, 10},
    {"Mostrador de atención al público", 23, 1, 12, 2300, 0, 1, 10},
    {"Estanterías metálicas del almacén", 23, 1, 25, 1350, 0, 1, 12},
    {"Mesa de dirección", 23, 2, 3, 780, 0, 1, 10},
    {"Sillas ergonómicas (6)", 23, 2, 3, 1140, 0, 1, 10},
    {"Ordenador para la oficina", 30, 2, 14, 1150, 0, 1, 4},
    {"Portátil Dell Latitude 5440", 30, 2, 20, 985.40, 0, 4, 4},
    {"Portátil Lenovo ThinkPad E14", 30, 3, 5, 899.99, 0, 3, 5},
    {"Servidor NAS Synology", 30, 3, 8, 640, 0, 1, 4},
    {"Impresora multifunción Brother", 29, 2, 27, 420, 0, 1, 5},
    {"Teléfonos móviles (2)", 29, 3, 12, 560, 0, 1, 5},
    {"Programa de gestión comercial", 31, 1, 8, 600, 0, 4, 4},
    {"Fotocopiadora antigua", 29, 1, 2, 350, 0, 1, 5, 3},
};

}  // namespace

bool ActivosDePrueba(int nPeriodo, QString* pMotivo)
{
    if (!OSRV)
        return false;
    const QList<Amortizacion::TTipo> aTipos = ActivosDatos::CargaTipos();
    // IDs are numbered in list order, so the first asset gets 1 and the last gets 16.
    qint64 nId = 0;
    const bool lOk = OSRV->EnTransaccion(QStringLiteral("Activos de la empresa de prueba"), true, [&](TMyDataSource& oDs) {
        for (const TActivoMuestra& a : kActivos) {
            const std::optional<Amortizacion::TTipo> oTipo = ActivosDatos::BuscaTipo(aTipos, a.nTipo);
            if (!oTipo)
                throw vsql::SqlError(QStringLiteral("Falta el tipo de activo %1").arg(a.nTipo));
            Amortizacion::TDatos o;
            o.dCompra = QDate(nPeriodo, a.nMes, a.nDia);
            o.nCompra = a.nCompra;
            o.nResidual = a.nResidual;
            o.nMetodo = a.nMetodo;
            o.nAnios = a.nAnios;
            // The value 8 here matches the literal 8 stored in HorasDia by the INSERT below.
            o.nHorasDia = 8;
            // The coefficient and period limits come from the asset's type, so the computation is
            // checked against the seeded type.
            o.nCoefMax = oTipo->nCoefMax;
            o.nPerMax = oTipo->nPerMax;
            const Amortizacion::TResultado r = Amortizacion::Calcula(o);
            if (!r.lOk)
                throw vsql::SqlError(r.cError);
            // For nBajaMes 3: the first day of month 3, plus one month, gives the first day of
            // month 4, and one day less gives the last day of month 3. Only the last entry has a
            // disposal month.
            const QDate dBaja = a.nBajaMes ? QDate(nPeriodo, a.nBajaMes, 1).addMonths(1).addDays(-1) : QDate();
            ++nId;
            // ValorBaja is always 0. FechaBaja is a null value and MotivoBaja is empty for assets
            // in service.
            oDs.run(QStringLiteral("INSERT INTO Activos (ID, Nombre, Tipo, FechaCompra, ValorCompra, ValorResidual, Metodo, "
                                   "Anios, HorasDia, FechaBaja, ValorBaja, MotivoBaja, Observ) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 8, ?, ?, ?, '')"),
                    {nId, QString::fromUtf8(a.cNombre), a.nTipo, o.dCompra, a.nCompra, a.nResidual, a.nMetodo, a.nAnios,
                     dBaja.isValid() ? QVariant(dBaja) : QVariant(), 0.0,
                     dBaja.isValid() ? QStringLiteral("Averiada y retirada sin valor; la sustituye la impresora multifunción")
                                     : QString()});
            // A disposed asset keeps no quota it had not posted.
            vsql::MemDataset oDet;
            // A disposed asset stores an empty schedule. Every other asset stores all its computed
            // quotas as unposted, unstored rows.
            ActivosDatos::LlenaDetalle(oDet, dBaja.isValid() ? QList<ActivosDatos::TFila>() : ActivosDatos::Filas(r.aCuotas));
            if (!OSRV->ActualizaActivosDetalle(oDet, nId, false))
                throw vsql::SqlError(OSRV->cErrorMsg);
        }
    });
    // pMotivo is optional. When it is null, the error text stays only in OSRV->cErrorMsg.
    if (!lOk && pMotivo)
        *pMotivo = OSRV->cErrorMsg;
    return lOk;
}
