#include "portfolio/TEfecto.h"
#include "platform/sql/SqlDatabase.h"
#include "portfolio/CarteraComun.h"
#include "portfolio/TEfectoOper.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace {
const QString kSinMovimientos = QStringLiteral("No se encontró ningún movimiento de estado en el efecto");
}

TEfecto::TEfecto(qint64 nApunte)
{
    Init();
    if (nApunte != 0)
        SetApunte(nApunte);
}

void TEfecto::Init()
{
    m_nApunte = 0;
    m_oOpers.reset();
    cCuenta.clear();
    cNombre.clear();
    cFPagoDes.clear();
    cEstadoDes.clear();
    cError.clear();
    dFechaOp = dFechaVencim = dFechaPago = QDate();
    nTipo = 0;
    nAsiento = 0;
    nFPagoID = 0;
    nEstadoID = -1;
    nImporte = 0;
    lRetenido = false;
}

void TEfecto::SetApunte(qint64 nId)
{
    if (nId < 0)
        nId = m_nApunte;
    m_oOpers.reset();
    QVariantList a;
    if (TMyDataSource* oDs = cartera::Conexion()) {
        try {
            a = oDs->queryRow(QStringLiteral(
                                  "SELECT A.Asiento, A.Fecha, A.Cuenta, A.Importe, A.FPagoID, A.FecVencim, A.FecPago, A.EstadoID, "
                                  "A.Retenido, F.Nombre AS FPagoDes, E.Nombre AS EstadoDes, C.Nombre AS CuentaDes FROM Apuntes A "
                                  "INNER JOIN FormasDePago F ON F.FPagoID = A.FPagoID "
                                  "INNER JOIN EstadoEfectos E ON E.EstadoEfectoID = A.EstadoID "
                                  "INNER JOIN Cuentas C ON C.Codigo = A.Cuenta WHERE A.ID = ?"),
                              {nId});
        } catch (const vsql::SqlError&) {
            a.clear();
        }
    }
    if (a.isEmpty() || a.value(2).toString().isEmpty()) {
        Init();
        cError = QStringLiteral("No se encontró el apunte contable o éste no tiene forma de pago asignada");
        return;
    }
    cError.clear();
    m_nApunte = nId;
    nAsiento = a.value(0).toLongLong();
    dFechaOp = QDate::fromString(a.value(1).toString().left(10), Qt::ISODate);
    cCuenta = a.value(2).toString();
    nImporte = a.value(3).toDouble();
    nFPagoID = a.value(4).toInt();
    dFechaVencim = QDate::fromString(a.value(5).toString().left(10), Qt::ISODate);
    dFechaPago = QDate::fromString(a.value(6).toString().left(10), Qt::ISODate);
    nEstadoID = a.value(7).toInt();
    lRetenido = a.value(8).toInt() != 0;
    cFPagoDes = a.value(9).toString();
    cEstadoDes = a.value(10).toString();
    cNombre = a.value(11).toString();
    nTipo = cCuenta.startsWith(QLatin1String("43")) || cCuenta.startsWith(QLatin1String("44")) ? 1 : 2;
}

std::shared_ptr<vsql::MemDataset> TEfecto::GetOpers(bool lRefresh)
{
    if (m_nApunte == 0)
        return nullptr;
    if (m_oOpers && !lRefresh)
        return m_oOpers;
    TMyDataSource* oDs = cartera::Conexion();
    if (!oDs)
        return nullptr;
    try {
        // Same-day operations keep the order they were made in.
        const vsql::Dataset oQ = oDs->query(QStringLiteral(
                                                "SELECT E.*, N.Nombre AS EstadoNewDes, O.Nombre AS EstadoOldDes FROM Efectos E "
                                                "INNER JOIN EstadoEfectos N ON N.EstadoEfectoID = E.NewEstadoID "
                                                "INNER JOIN EstadoEfectos O ON O.EstadoEfectoID = E.OldEstadoID "
                                                "WHERE E.ApunteID = ? ORDER BY E.FechaOp, E.EfectoID"),
                                            {m_nApunte});
        auto o = std::make_shared<vsql::MemDataset>();
        o->loadFrom(oQ);
        m_oOpers = o;
    } catch (const vsql::SqlError& e) {
        cError = e.message();
        return nullptr;
    }
    return m_oOpers;
}

bool TEfecto::NuevoEstado(int nNuevo, int nViejo, const QDate& dFecha, const QVariant& xBanco, bool lTrans)
{
    const QDate d = dFecha.isValid() ? dFecha : QDate::currentDate();
    TEfectoOper oOper;
    oOper.SetTipo(nTipo);
    oOper.SetApunte(m_nApunte);
    oOper.dFechaApu = d;
    oOper.SetEstadoOld(nViejo);
    oOper.SetEstadoNew(nNuevo);
    if (xBanco.typeId() == QMetaType::QString)
        oOper.cBcoCuenta = xBanco.toString();
    else if (xBanco.isValid())
        oOper.SetBanco(xBanco.toInt());
    if (nNuevo == 7)
        oOper.dFechaPago = d;
    const bool lOk = oOper.GrabaEfecto(lTrans);
    if (lOk) {
        cError.clear();
        nEstadoID = nNuevo;
        GetOpers(true);
    } else {
        cError = oOper.cError;
    }
    oOper.End();
    return lOk;
}

bool TEfecto::BorraUltimoEstado(bool lTrans)
{
    TMyDataSource* oDs = cartera::Conexion();
    if (!oDs || m_nApunte == 0) {
        cError = kSinMovimientos;
        return false;
    }
    try {
        // The newest operation by creation, whatever its date: a backdated
        // step must not make undo take an older one.
        const QVariantList a = oDs->queryRow(QStringLiteral("SELECT EfectoID, AsientoGen, OldEstadoID FROM Efectos "
                                                            "WHERE ApunteID = ? ORDER BY EfectoID DESC LIMIT 1"),
                                             {m_nApunte});
        if (a.isEmpty() || a.value(0).toLongLong() == 0) {
            cError = kSinMovimientos;
            return false;
        }
        const qint64 nEfecto = a.value(0).toLongLong();
        const qint64 nGen = a.value(1).toLongLong();
        const int nOld = a.value(2).toInt();
        const int nActual = oDs->scalar(QStringLiteral("SELECT EstadoID FROM Apuntes WHERE ID = ?"), {m_nApunte}).toInt();
        // States 7, 8 and 9 mark the line reconciled; going back to any
        // state but 8 takes the mark and the payment date away again.
        const bool lLiquidado = (nActual == 7 || nActual == 8 || nActual == 9) && nOld != 8;
        if (lTrans)
            oDs->Begin();
        if (nGen != 0) {
            oDs->run(QStringLiteral("DELETE FROM Apuntes WHERE Asiento = ?"), {nGen});
            oDs->run(QStringLiteral("DELETE FROM CriterioCaja WHERE AsientoPag = ?"), {nGen});
        }
        oDs->run(QStringLiteral("DELETE FROM Efectos WHERE EfectoID = ?"), {nEfecto});
        if (lLiquidado)
            oDs->run(QStringLiteral("UPDATE Apuntes SET EstadoID = ?, FecPago = NULL, Punteo = 0 WHERE ID = ?"), {nOld, m_nApunte});
        else
            oDs->run(QStringLiteral("UPDATE Apuntes SET EstadoID = ? WHERE ID = ?"), {nOld, m_nApunte});
        if (lTrans)
            oDs->Commit();
    } catch (const vsql::SqlError& e) {
        cError = e.message();
        cartera::Deshace(oDs, lTrans);
        return false;
    }
    SetApunte(m_nApunte);
    return true;
}

int TEfecto::AnteriorEstado()
{
    const std::shared_ptr<vsql::MemDataset> o = GetOpers();
    if (!o || o->rowCount() == 0) {
        cError = kSinMovimientos;
        return -1;
    }
    // The newest row by creation, as undo takes it.
    int nMejor = 0;
    for (int i = 1; i < o->rowCount(); ++i)
        if (o->value(i, QStringLiteral("EfectoID")).toLongLong() > o->value(nMejor, QStringLiteral("EfectoID")).toLongLong())
            nMejor = i;
    return o->value(nMejor, QStringLiteral("OldEstadoID")).toInt();
}

void TEfecto::ShowError(const QString& cTitulo) const
{
    if (OSRV)
        OSRV->ShowError(cTitulo, cError);
}
