#include "portfolio/TRemesaPasos.h"
#include "platform/ui/VlmMsg.h"
#include "portfolio/TRemesa.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace {
const QString kCancelado = QStringLiteral("Proceso cancelado por el usuario");
}

QString TRemesaPasos::SiguienteEstado() const { return m_oRem.Estado(m_oRem.nEstado + 1, false); }

std::optional<TRemesaPasos::TDatos> TRemesaPasos::pide(Dialogo n, const QString& cCaption, double nTotal)
{
    if (!bPide)
        return TDatos{};
    return bPide(n, cCaption, nTotal);
}

bool TRemesaPasos::SubirEstado(const QDate& dFecha, double nTotal)
{
    const int nEstado = m_oRem.nEstado;
    if (nEstado < 1 || nEstado > 3)
        return false;
    const QString cSiguiente = SiguienteEstado();
    // What the transfer file could not carry is told before anything is asked.
    if (nEstado == 1 && !m_oRem.CompruebaTransfer()) {
        VLMMSGALERT(m_oRem.cError, QStringLiteral("Error de validación"));
        m_oRem.cError.clear();
        return false;
    }
    if (!VLMMSGYESNO(QStringLiteral("Este proceso pasará inmediatamente la remesa a estado ") + cSiguiente +
                     QStringLiteral(".\r\n\r\n¿Desea continuar?")))
        return false;
    if (!m_oRem.Validar()) {
        VLMMSGALERT(m_oRem.cError, QStringLiteral("Error de validación"));
        m_oRem.cError.clear();
        return false;
    }
    bool lOk = false;
    if (nEstado == 1)
        lOk = m_oRem.Enviar(dFecha);
    else if (nEstado == 2)
        lOk = CobrarPagar(nTotal);
    else
        lOk = Vencer();
    if (!lOk) {
        VLMMSGALERT(m_oRem.cError, QStringLiteral("Error en cambio de estado de Remesa"));
        return false;
    }
    // A transfer remittance goes through two states at once.
    VLMMSGINFO(QStringLiteral("Remesa traspasada a estado ") + m_oRem.Estado(m_oRem.nEstado, false) +
               QStringLiteral(" con éxito."));
    return true;
}

bool TRemesaPasos::CobrarPagar(double nTotal)
{
    m_oRem.cError.clear();
    std::optional<TDatos> o;
    switch (m_oRem.nOperacion) {
    case 1:
        if (!(o = pide(CobroGC, QStringLiteral("Cobro de efectos comerciales en gestión de cobro"), nTotal)))
            break;
        return m_oRem.CobrarGestionCobro(o->dFecha, o->nBase, o->cFactura);
    case 2:
        if (!(o = pide(CobroDto, QStringLiteral("Descuento de efectos comerciales"), nTotal)))
            break;
        return m_oRem.CobrarGestionDto(o->dFecha, nTotal, o->nIntereses, o->nGastos);
    case 3:
        if (!(o = pide(VencerDto, QStringLiteral("Gestión de pago por Confirming"), nTotal)))
            break;
        return m_oRem.PagarConfirming(o->dFecha, o->nGastos);
    case 4:
        if (!(o = pide(VencerDto, QStringLiteral("Carta de pago de recibos"), nTotal)))
            break;
        return m_oRem.PagarRecibos(o->dFecha, o->nGastos);
    case 5:
        if (!(o = pide(VencerDto, QStringLiteral("Carta de orden de pago por transferencia"), nTotal)))
            break;
        // The bills fall due only once the payment is posted; a failed
        // payment leaves the remittance and its bills as they were.
        if (!m_oRem.PagarTransfer(o->dFecha, o->nGastos))
            return false;
        // What is reported is the payment; should the expiry fail, the
        // remittance stays paid and the closing message names that state.
        Vencer(o->dFecha);
        return true;
    default:
        return false;
    }
    m_oRem.cError = kCancelado;
    return false;
}

bool TRemesaPasos::Vencer(const std::optional<QDate>& dFechaPago)
{
    m_oRem.cError.clear();
    std::optional<TDatos> o;
    switch (m_oRem.nOperacion) {
    case 1:
        if (!(o = pide(VencerGC, QStringLiteral("Vencimiento de efectos comerciales en gestión de cobro"), 0)))
            break;
        return m_oRem.VencerGestionCobro(o->dFecha);
    case 2:
        if (!(o = pide(VencerDto, QStringLiteral("Vencimiento de efectos descontados"), 0)))
            break;
        return m_oRem.VencerGestionDto(o->dFecha, o->nGastos);
    case 3:
    case 4:
        if (!(o = pide(VencerGC, QStringLiteral("Vencimiento de efectos comerciales en gestión de cobro"), 0)))
            break;
        return m_oRem.VencerPagos(o->dFecha);
    case 5:
        return m_oRem.VencerPagos(dFechaPago ? *dFechaPago : QDate::currentDate());
    default:
        return false;
    }
    m_oRem.cError = kCancelado;
    return false;
}

QHash<int, QString> TRemesaPasos::NombresBancos()
{
    QHash<int, QString> h;
    if (!OSRV)
        return h;
    for (const QString& c : OSRV->ArrayBancos(true)) {
        const int p = c.indexOf(QStringLiteral(": "));
        h.insert(CodigoDeTexto(c), p < 0 ? QString() : c.mid(p + 2));
    }
    return h;
}

int TRemesaPasos::CodigoDeTexto(const QString& cTexto)
{
    int n = 0;
    for (const QChar ch : cTexto.trimmed()) {
        if (!ch.isDigit())
            break;
        n = n * 10 + ch.digitValue();
    }
    return n;
}
