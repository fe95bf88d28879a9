#include "portfolio/TEfectoOper.h"
#include "journal/TAsientoContable.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/ui/VlmMsg.h"
#include "portfolio/CarteraComun.h"
#include "services/Cuentas.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

using cartera::kCrLf;

namespace {

QString config(const char* cColumna)
{
    return OSRV && OSRV->oRSConfig() ? OSRV->oRSConfig()->text(QString::fromLatin1(cColumna)) : QString();
}

} // namespace

TEfectoOper::TEfectoOper()
{
    Init();
}

TEfectoOper::~TEfectoOper() = default;

void TEfectoOper::dropAsiento()
{
    m_oAsiento.reset();
}

void TEfectoOper::Init()
{
    dropAsiento();
    m_nTipo = 0;
    m_nApunte = 0;
    m_nEstadoNew = 0;
    m_nEstadoOld = 0;
    m_nBancoID = 0;
    cDiario.clear();
    cApuDescrip.clear();
    cApuCuenta.clear();
    cApuTipo.clear();
    cBcoCuenta.clear();
    cBcoCCC.clear();
    cLastCuenta.clear();
    dFechaApu = QDate();
    dFechaPago = QDate();
    nEfecto = 0;
    nAsiento = 0;
    nAsientoGen = 0;
    nApuImporte = 0;
    nFPagoID = 0;
    cError.clear();
    lEsEfecto = false;
    lEsEfGirado = false;
    cCtaDeudDto = config("CtaDeuEfeDes");
    lConDetalle = OSRV && OSRV->oRSConfig() && OSRV->oRSConfig()->value(QStringLiteral("CarteraConDetalle")).toInt() != 0;
}

void TEfectoOper::SetTipo(int n)
{
    m_nTipo = n;
    cDiario = n == 1 ? config("DiarioEfeComCob") : n == 2 ? config("DiarioEfeComPag") : QString();
    dropAsiento();
}

void TEfectoOper::SetEstadoNew(int n)
{
    m_nEstadoNew = n;
    dropAsiento();
}

void TEfectoOper::SetEstadoOld(int n)
{
    m_nEstadoOld = n;
    dropAsiento();
}

void TEfectoOper::SetApunte(qint64 nId)
{
    dropAsiento();
    QVariantList aFila;
    if (TMyDataSource* oDs = cartera::Conexion()) {
        try {
            aFila = oDs->queryRow(QStringLiteral("SELECT A.Cuenta, A.Concepto, A.Importe, A.FPagoID, A.Tipo, A.Asiento, "
                                                 "F.EfectoComercial, F.EfectoGirado FROM Apuntes A "
                                                 "INNER JOIN FormasDePago F ON F.FPagoID = A.FPagoID WHERE A.ID = ?"),
                                  {nId});
        } catch (const vsql::SqlError&) {
            aFila.clear();
        }
    }
    if (aFila.isEmpty() || aFila.value(0).toString().isEmpty()) {
        cError = QStringLiteral("No se encontró el apunte contable o éste no tiene forma de pago asignada");
        cApuCuenta.clear();
        cApuDescrip.clear();
        cApuTipo.clear();
        nApuImporte = 0;
        nFPagoID = 0;
        nAsiento = 0;
        lEsEfecto = false;
        lEsEfGirado = false;
        m_nApunte = 0;
        return;
    }
    cApuCuenta = aFila.value(0).toString();
    cApuDescrip = aFila.value(1).toString();
    nApuImporte = aFila.value(2).toDouble();
    nFPagoID = aFila.value(3).toInt();
    cApuTipo = aFila.value(4).toString();
    nAsiento = aFila.value(5).toLongLong();
    lEsEfecto = aFila.value(6).toInt() != 0;
    lEsEfGirado = aFila.value(7).toInt() != 0;
    m_nApunte = nId;
}

void TEfectoOper::SetBanco(int nCodigo)
{
    TContaServicios::TRegistro oBanco;
    if (nCodigo != 0 && OSRV)
        oBanco = OSRV->GetBancoInfo(nCodigo);
    if (oBanco) {
        m_nBancoID = nCodigo;
        cBcoCuenta = oBanco->value(QStringLiteral("CtaConta")).toString();
        cBcoCCC = oBanco->value(QStringLiteral("CodIban")).toString() + oBanco->value(QStringLiteral("CodBanco")).toString()
                  + oBanco->value(QStringLiteral("CodSuc")).toString() + oBanco->value(QStringLiteral("CodDC")).toString()
                  + oBanco->value(QStringLiteral("CodCuenta")).toString();
    } else {
        m_nBancoID = 0;
        cBcoCuenta.clear();
        cBcoCCC.clear();
    }
}

QString TEfectoOper::MezClaCuenta(const QString& cSufijo, const QString& cCuenta)
{
    const QString cClave = cCuenta.left(2) + cSufijo;
    const QString cCodigo = lConDetalle ? cClave + cCuenta.mid(4, 6) : FORMATCUENTA(cClave);
    if (OSRV->ExisteCuenta(cCodigo))
        return cCodigo;

    QString cEtiqueta;
    bool lEnTabla = false;
    for (const auto& p : TEFECTOOPERCUENTAS())
        if (p.first == cClave) {
            cEtiqueta = p.second;
            lEnTabla = true;
            break;
        }
    QString cNombre;
    if (lConDetalle) {
        QString cCod = cCuenta, cNom;
        double nDebe = 0, nHaber = 0;
        if (OSRV->GetCuentaInfo(cCod, cNom, nDebe, nHaber) && cCod == cCuenta)
            cNombre = lEnTabla ? cEtiqueta + QLatin1Char(' ') + cNom : cCuenta + QStringLiteral(": ") + cNom;
        else
            cNombre = QStringLiteral("Cuenta por asignar ???");
    } else {
        cNombre = lEnTabla ? cEtiqueta : QStringLiteral("Cuenta por asignar ???");
    }
    cNombre = cNombre.left(60);
    while (cNombre.endsWith(QLatin1Char(' ')))
        cNombre.chop(1);
    if (!OSRV->NuevaCuenta(cCodigo, cNombre, m_nTipo == 1 ? QStringLiteral("D") : QStringLiteral("H"), false))
        cError = QStringLiteral("Error en creación de cuenta ") + cCodigo;
    return cCodigo;
}

// Where the bill's amount sits now: the line on the bill's side of the
// newest entry its operations posted. A step that posted nothing (a
// payable returned) moved nothing, so it is skipped, not taken as "back on
// the bill's own account".
QString TEfectoOper::ultimaCuenta()
{
    TMyDataSource* oDs = cartera::Conexion();
    if (!oDs)
        return cApuCuenta;
    const QVariant uCuenta = oDs->scalar(
        QStringLiteral("SELECT A.Cuenta FROM Apuntes A WHERE A.Tipo = ? AND A.Asiento = "
                       "(SELECT E.AsientoGen FROM Efectos E WHERE E.ApunteID = ? AND E.AsientoGen IS NOT NULL "
                       "AND E.AsientoGen <> 0 ORDER BY E.EfectoID DESC LIMIT 1) ORDER BY A.ID LIMIT 1"),
        {cApuTipo, m_nApunte});
    return uCuenta.toString().isEmpty() ? cApuCuenta : uCuenta.toString();
}

TAsientoContable* TEfectoOper::GetAsiento()
{
    if (m_oAsiento)
        return m_oAsiento.get();
    if (nAsiento == 0) {
        cError = QStringLiteral("Asiento original no asignado");
        return nullptr;
    }
    if (m_nTipo == 0) {
        cError = QStringLiteral("Tipo (Cobro/Pago) no asignado");
        return nullptr;
    }
    try {
        cLastCuenta = ultimaCuenta();
    } catch (const vsql::SqlError& e) {
        cError = e.message();
        return nullptr;
    }
    const bool lCobro = m_nTipo == 1;
    if (lCobro && !(cApuTipo == QLatin1String("D") && (cApuCuenta.startsWith(QLatin1String("43")) || cApuCuenta.startsWith(QLatin1String("44"))))) {
        cError = QStringLiteral("Incongruencia con el asiento original, el apunte debería ser sobre la cuenta 43 o 44 y por el DEBE.");
        return nullptr;
    }
    if (!lCobro && !(cApuTipo == QLatin1String("H") && (cApuCuenta.startsWith(QLatin1String("40")) || cApuCuenta.startsWith(QLatin1String("41"))))) {
        cError = QStringLiteral("Incongruencia con el asiento original, el apunte debería ser sobre la cuenta 40 o 41 y por el HABER.");
        return nullptr;
    }

    auto mix = [&](const char* cSufijo) { return MezClaCuenta(QString::fromLatin1(cSufijo), cApuCuenta); };
    QString cD, cH;
    switch (m_nEstadoNew) {
    case 1:
        if (lCobro) { cD = mix("10"); cH = cApuCuenta; }
        else { cD = cApuCuenta; cH = mix("10"); }
        break;
    case 2:
        if (lCobro) { cD = mix("16"); cH = cApuCuenta; }
        break;
    case 3:
        if (lCobro) { cD = mix("10"); cH = cLastCuenta; }
        break;
    case 4:
        if (lCobro) { cD = mix("12"); cH = cLastCuenta; }
        else { cD = cLastCuenta; cH = mix("12"); }
        break;
    case 5:
        if (lCobro) { cD = mix("11"); cH = cLastCuenta; }
        break;
    case 6:
        if (lCobro) { cD = mix("15"); cH = cLastCuenta; }
        break;
    case 7:
        if (lCobro) { cD = m_nEstadoOld == 5 ? cCtaDeudDto : cBcoCuenta; cH = cLastCuenta; }
        else { cD = cLastCuenta; cH = cBcoCuenta; }
        break;
    case 8:
        if (lCobro) { cD = mix("60"); cH = cLastCuenta; }
        break;
    case 9:
        if (lCobro) { cD = mix("17"); cH = cLastCuenta; }
        break;
    default:
        break;
    }
    if (!cError.isEmpty())
        return nullptr;

    auto oAsi = std::make_unique<TAsientoContable>();
    oAsi->cDiario = cDiario;
    oAsi->dFecha = dFechaApu;
    if (!cD.isEmpty() && !cH.isEmpty()) {
        const bool lCaja = m_nEstadoNew == 7 && OSRV->CriterioCajaEnFactura(nAsiento);
        auto linea = [&](const QString& cCuenta, const QString& cTipo) {
            TAsientoContable::TApunte a;
            a.cCuenta = cCuenta;
            a.cDescrip = cApuDescrip;
            a.cTipo = cTipo;
            a.nImporte = nApuImporte;
            // A collected bill of a cash-basis invoice: saving the entry
            // records the invoice's payment from this line.
            if (lCaja && cCuenta == cLastCuenta) {
                a.nConcilID = nAsiento;
                a.cCtaBanco = cBcoCCC;
            }
            oAsi->AddApunte(a);
        };
        linea(cD, QStringLiteral("D"));
        linea(cH, QStringLiteral("H"));
    }
    m_oAsiento = std::move(oAsi);
    return m_oAsiento.get();
}

bool TEfectoOper::ValidaEfecto()
{
    cError.clear();
    if (m_nApunte == 0) {
        cError = QStringLiteral("Número de apunte no asignado") + kCrLf;
        return false;
    }
    if (nAsiento == 0) {
        cError = QStringLiteral("Asiento original no asignado");
        return false;
    }
    if (!GetAsiento()) {
        cError = QStringLiteral("No se pudo crear el asiento contable") + kCrLf;
        return false;
    }
    if (m_nTipo == 0) {
        cError = QStringLiteral("Tipo (Cobro/Pago) no asignado") + kCrLf;
        return false;
    }

    QString c;
    auto add = [&](const QString& cMsg) { c += cMsg + kCrLf; };
    const int nNew = m_nEstadoNew, nOld = m_nEstadoOld;
    if (cDiario.isEmpty())
        add(QStringLiteral("Diario no asignado"));
    if (!dFechaApu.isValid())
        add(QStringLiteral("Fecha no asignada"));
    else if (dFechaApu.year() < OSRV->Periodo())
        add(QStringLiteral("Fecha inválida: el año ha de ser igual o mayor que el de la empresa"));
    if (nNew == 0)
        add(QStringLiteral("El nuevo estado no puede ser 'Por asignar'"));
    if (nNew == nOld)
        add(QStringLiteral("Nuevo y viejo estado son idénticos"));
    switch (nNew) {
    case 1:
        if (nOld != 0)
            add(QStringLiteral("El cambio al estado 'Por gestionar' es sólo posible desde el estado 'Por asignar'"));
        break;
    case 2:
        if (nOld != 0)
            add(QStringLiteral("El cambio al estado 'Por aceptar' es sólo posible desde el estado 'Por asignar'"));
        break;
    case 3:
        if (nOld != 2)
            add(QStringLiteral("El cambio al estado 'Aceptado' es sólo posible desde el estado 'Por aceptar'"));
        break;
    case 4:
        if (m_nTipo == 1 && nOld != 3 && nOld != 1)
            add(QStringLiteral("El cambio en efectos a cobrar al estado 'Gestión de cobro' es sólo posible desde el estado "
                               "'Aceptado' o 'Por gestionar'"));
        if (m_nTipo == 2 && nOld != 1 && nOld != 0)
            add(QStringLiteral("El cambio en efectos a pagar al estado 'Gestión de pago' es sólo posible desde el estado "
                               "Por gestionar' o 'Sin Asignar'"));
        break;
    case 5:
        if (nOld != 3 && nOld != 1)
            add(QStringLiteral("El cambio al estado 'Gestión de descuento' es sólo posible desde el estado 'Aceptado' o "
                               "'Por gestionar'"));
        break;
    case 6:
        if (nOld != 4 && nOld != 5)
            add(QStringLiteral("El cambio al estado 'Devuelto' es sólo posible desde el estado 'Gestión de cobro' o "
                               "'Gestión de descuento'"));
        break;
    case 7:
        if (nOld >= 7)
            add(QStringLiteral("El cambio al estado 'Cobrado/Pagado' no es posible desde estados de 'Incobrable' o "
                               "'Renegociado'"));
        if (cBcoCuenta.isEmpty())
            add(QStringLiteral("Cuenta bancaria no asignada en la operación de Cobro/Pago del efecto"));
        if (!dFechaPago.isValid())
            add(QStringLiteral("Fecha de pago no asignada en la operación de Cobro/Pago del efecto"));
        break;
    case 8:
        if (nOld == 7 || nOld == 9)
            add(QStringLiteral("El cambio al estado 'Incobrable' no es posible desde el estado 'Cobrado/Pagado' o "
                               "'Renegociado'"));
        break;
    case 9:
        if (nOld != 6 && nOld != 8)
            add(QStringLiteral("El cambio al estado 'Renegociado' es sólo posible desde el estado 'Devuelto' o "
                               "'Incobrable'"));
        break;
    default:
        break;
    }
    if (m_nTipo == 2) {
        if (nNew == 2 || nNew == 3)
            add(QStringLiteral("Los estados 'Por Aceptar' o 'Aceptado' no son admitidos en efectos a pagar"));
        if (nNew == 5)
            add(QStringLiteral("El estado 'En gestión de descuento' no es admitido en efectos a pagar"));
        if (nNew == 8 || nNew == 9)
            add(QStringLiteral("Los estados 'Incobrables' o 'Renegociado' no son admitidos en efectos a pagar"));
    }
    cError = c;
    return c.isEmpty();
}

bool TEfectoOper::GrabaAsiento()
{
    TAsientoContable* oAsi = GetAsiento();
    if (!oAsi)
        return false;
    if (nAsientoGen != 0) {
        if (!OSRV->BorraAsiento(nAsientoGen, false))
            return false;
        // The replaced entry is gone: the log must not point to it.
        nAsientoGen = 0;
    }
    if (oAsi->NumLineas() == 0)
        return true;
    oAsi->cDiario = cDiario;
    oAsi->dFecha = dFechaApu;
    if (!oAsi->GrabaAsiento(false))
        return false;
    nAsientoGen = oAsi->nAsiento;
    bool lMarca = true;
    if (m_nEstadoNew == 7)
        lMarca = OSRV->CambiaEstadoConc(m_nApunte, true, dFechaPago, false);
    else if (m_nEstadoNew == 8 || m_nEstadoNew == 9)
        lMarca = OSRV->CambiaEstadoConc(m_nApunte, true, QDate(), false);
    if (!lMarca)
        VLMMSGINFO(QStringLiteral("Error no grave: No se pudo marcar el estado de conciliado en apunte ")
                   + QString::number(m_nApunte));
    return true;
}

bool TEfectoOper::GrabaEfecto(bool lTrans)
{
    if (!cError.isEmpty())
        return false;
    TMyDataSource* oDs = cartera::Conexion();
    if (!oDs) {
        cError = QStringLiteral("No hay ninguna empresa abierta");
        return false;
    }
    // The transaction opens before validating: portfolio accounts that the
    // entry needs are created while it is built, and a refused operation
    // must leave none behind.
    try {
        if (lTrans)
            oDs->Begin();
        if (!ValidaEfecto()) {
            cartera::Deshace(oDs, lTrans);
            return false;
        }
        // The old state is the caller's word for it; a screen showing stale
        // rows would otherwise write a history that undo replays wrongly.
        const QVariant uActual = oDs->scalar(QStringLiteral("SELECT EstadoID FROM Apuntes WHERE ID = ?"), {m_nApunte});
        if (uActual.toInt() != m_nEstadoOld) {
            cError = QStringLiteral("El efecto del apunte ") + QString::number(m_nApunte)
                     + QStringLiteral(" no está en el estado indicado como actual. Actualice los datos y vuelva a intentarlo")
                     + kCrLf;
            cartera::Deshace(oDs, lTrans);
            return false;
        }
        oDs->ClearErrors();
        if (!GrabaAsiento()) {
            const QString cAsi = m_oAsiento ? m_oAsiento->cError : QString();
            cError = cAsi.isEmpty() ? cartera::UltimoError() : cAsi;
            if (cError.isEmpty())
                cError = QStringLiteral("No se pudo grabar el asiento de la operación");
            cartera::Deshace(oDs, lTrans);
            return false;
        }
        const QVariant uGen = nAsientoGen != 0 ? QVariant(nAsientoGen) : QVariant();
        const QVariant uPago = dFechaPago.isValid() ? QVariant(dFechaPago) : QVariant();
        if (nEfecto == 0) {
            oDs->run(QStringLiteral("INSERT INTO Efectos (ApunteID, Asiento, Tipo, NewEstadoID, OldEstadoID, FechaOp, AsientoGen) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {m_nApunte, nAsiento, m_nTipo, m_nEstadoNew, m_nEstadoOld, dFechaApu, uGen});
            // The number is a field of 10 digits wherever the books go.
            if (oDs->lastInsertId() > 9999999999LL)
                throw vsql::SqlError(QStringLiteral("No quedan números para el registro de operaciones de efectos: el último que "
                                                    "admite la empresa es el 9.999.999.999."));
        } else {
            oDs->run(QStringLiteral("UPDATE Efectos SET Tipo = ?, NewEstadoID = ?, OldEstadoID = ?, FechaOp = ?, AsientoGen = ? "
                                    "WHERE EfectoID = ?"),
                     {m_nTipo, m_nEstadoNew, m_nEstadoOld, dFechaApu, uGen, nEfecto});
        }
        oDs->run(QStringLiteral("UPDATE Apuntes SET EstadoID = ?, FecPago = ? WHERE ID = ?"), {m_nEstadoNew, uPago, m_nApunte});
        if (lTrans)
            oDs->Commit();
        return true;
    } catch (const vsql::SqlError& e) {
        cError = e.message();
        cartera::Deshace(oDs, lTrans);
        return false;
    }
}

void TEfectoOper::ShowError(const QString& cTitulo) const
{
    if (OSRV)
        OSRV->ShowError(cTitulo, cError);
}
