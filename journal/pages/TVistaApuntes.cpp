#include "journal/pages/TVistaApuntes.h"

#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"
#include "platform/sql/SqlDatabase.h"
#include "services/TMyDataSource.h"

namespace {

const QString kPregBorrar = QStringLiteral("¿Desea suprimir el asiento seleccionado?");
const QString kPregCartera = QStringLiteral(
    "El apunte incluye operaciones con efectos en Cartera. Es muy recomendable que primeramente anule todas las "
    "operaciones relacionadas con este apunte en Cartera, ¿Desea continuar? ");

} // namespace

// ---------------------------------------------------------------- common

TVistaApuntes::TVistaApuntes() : oDs(std::make_shared<vsql::MemDataset>()) {}

void TVistaApuntes::CalculaTotales()
{
    // Added in whole cents so that a balanced day shows exactly 0.
    qint64 nD = 0, nH = 0;
    const int nTipo = oDs->fieldIndex(QStringLiteral("TIPO")), nImp = oDs->fieldIndex(QStringLiteral("IMPORTE"));
    for (int r = 0; r < oDs->rowCount(); ++r) {
        const qint64 n = Importes::Centimos(oDs->value(r, nImp).toDouble());
        if (oDs->value(r, nTipo).toString().trimmed().compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0)
            nD += n;
        else
            nH += n;
    }
    nDebe = Importes::DeCentimos(nD);
    nHaber = Importes::DeCentimos(nH);
    nDifer = Importes::DeCentimos(nD - nH);
}

void TVistaApuntes::GetCuentaInfo(int nFila)
{
    if (nFila < 0 || nFila >= nFilas()) {
        cNomCta.clear();
        nSaldoCta = 0;
        return;
    }
    cNomCta = oDs->value(nFila, QStringLiteral("NOMCTA")).toString().trimmed();
    nSaldoCta = Importes::Redondea(oDs->value(nFila, QStringLiteral("SALDOCTA")).toDouble());
}

void TVistaApuntes::trasCarga()
{
    CalculaTotales();
    GetCuentaInfo(nFilas() > 0 ? 0 : -1);
}

qint64 TVistaApuntes::nAsiento(int nFila) const
{
    return nFila >= 0 && nFila < nFilas() ? oDs->value(nFila, QStringLiteral("ASIENTO")).toLongLong() : 0;
}

QString TVistaApuntes::cCuenta(int nFila) const
{
    return nFila >= 0 && nFila < nFilas() ? oDs->value(nFila, QStringLiteral("CUENTA")).toString().trimmed() : QString();
}

QString TVistaApuntes::cDiario(int nFila) const
{
    return nFila >= 0 && nFila < nFilas() ? oDs->value(nFila, QStringLiteral("DIARIO")).toString().trimmed() : QString();
}

QDate TVistaApuntes::dFecha(int nFila) const
{
    if (nFila < 0 || nFila >= nFilas())
        return {};
    const QVariant u = oDs->value(nFila, QStringLiteral("FECHA"));
    return u.typeId() == QMetaType::QDate ? u.toDate() : QDate::fromString(u.toString().left(10), Qt::ISODate);
}

qint64 TVistaApuntes::nId(int nFila) const
{
    return nFila >= 0 && nFila < nFilas() ? oDs->value(nFila, QStringLiteral("ID")).toLongLong() : 0;
}

TVistaApuntes::Destino TVistaApuntes::DestinoEdicion(int nFila) const
{
    if (nFila < 0 || nFila >= nFilas())
        return Nada;
    return oDs->value(nFila, QStringLiteral("IVA")).toBool() ? EditorFactura : EditorAsiento;
}

bool TVistaApuntes::preguntaYBorra(int nFila, bool lCartera)
{
    if (!VLMMSGYESNO(kPregBorrar))
        return false;
    if (lCartera && oDs->value(nFila, QStringLiteral("ESTADOID")).toLongLong() > 0 && !VLMMSGYESNO(kPregCartera))
        return false;
    if (!OSRV || !OSRV->BorraAsiento(nAsiento(nFila)))
        return false;  // the services object told the user
    SetData();
    return true;
}

bool TVistaApuntes::CambiaColor(int nFila, int nColor)
{
    if (SOLOLECTURA() || nFila < 0 || nFila >= nFilas() || !OSRV)
        return false;
    const qint64 n = nAsiento(nFila);
    if (!OSRV->CambiaEstadoColor(n, nColor))
        return false;
    const int nCol = oDs->fieldIndex(QStringLiteral("COLOR")), nAsi = oDs->fieldIndex(QStringLiteral("ASIENTO"));
    for (int r = 0; r < nFilas(); ++r)
        if (oDs->value(r, nAsi).toLongLong() == n)
            oDs->setValue(r, nCol, nColor > 0 ? nColor : 0);
    return true;
}

bool TVistaApuntes::CambiaConciliado(int nFila, const QDate& dPago)
{
    if (nId(nFila) <= 0)
        return false;
    return ConciliaFilas({nFila}, dPago);
}

bool TVistaApuntes::ConciliaFilas(const QList<int>& aFilas, const QDate& dPago)
{
    if (SOLOLECTURA() || !OSRV)
        return false;
    QList<int> aMarcar;
    for (int r : aFilas)
        if (nId(r) > 0)
            aMarcar << r;
    if (aMarcar.isEmpty())
        return false;
    const bool lConc = dPago.isValid();
    // One transaction for the whole day or ledger: a refusal half-way
    // (a trigger, a full disk) leaves every line as it was. The refusal is
    // told once, by the outer writer.
    const bool lOk = OSRV->EnTransaccion(QStringLiteral("Cambio de estado de conciliación"), true, [&](TMyDataSource&) {
        struct TCallado {
            bool lAntes = OSRV->lShowErrors;
            TCallado() { OSRV->lShowErrors = false; }
            ~TCallado() { OSRV->lShowErrors = lAntes; }
        };
        QString cMotivo;
        bool lFallo = false;
        {
            const TCallado oCallado;
            for (int r : std::as_const(aMarcar))
                if (!OSRV->CambiaEstadoConc(nId(r), lConc, dPago, false)) {
                    cMotivo = OSRV->cErrorMsg.section(QStringLiteral("\r\n\r\n"), 1);
                    lFallo = true;
                    break;
                }
        }
        if (lFallo)
            throw vsql::SqlError(cMotivo);
    });
    if (!lOk)
        return false;
    const int nPunteo = oDs->fieldIndex(QStringLiteral("PUNTEO")), nPago = oDs->fieldIndex(QStringLiteral("FECPAGO"));
    for (int r : std::as_const(aMarcar)) {
        oDs->setValue(r, nPunteo, lConc);
        oDs->setValue(r, nPago, lConc ? QVariant(dPago) : QVariant());
    }
    return true;
}

unsigned TVistaApuntes::ColorFondo(int nCodigo)
{
    static const unsigned aColores[] = {0xFFFFFF, 0xFFF7C4, 0xF5D6FF, 0xFFAFB5, 0xC4FFC4, 0xC1FFFC, 0xC1C2FF};
    return nCodigo >= 0 && nCodigo <= 6 ? aColores[nCodigo] : aColores[0];
}

QString TVistaApuntes::ImagenNota(bool lNota, int nEtiquetas)
{
    if (lNota && nEtiquetas > 0)
        return QStringLiteral("tag-clip");
    if (nEtiquetas > 0)
        return QStringLiteral("tag");
    if (lNota)
        return QStringLiteral("document_attachment");
    return {};
}

// ---------------------------------------------------------------- journal page

TVistaDiario::TVistaDiario()
    : dDia(FechaInicial(OSRV ? OSRV->Periodo() : QDate::currentDate().year(), QDate::currentDate()))
{
}

QDate TVistaDiario::FechaInicial(int nPeriodo, const QDate& dHoy)
{
    const QDate d1(nPeriodo, dHoy.month(), 1);
    return QDate(nPeriodo, dHoy.month(), qMin(dHoy.day(), d1.daysInMonth()));
}

bool TVistaDiario::Carga(int nMover)
{
    if (OSRV)
        OSRV->DatasetDiario(*oDs, dDia, cTipo, nMover);
    trasCarga();
    return nFilas() > 0;
}

bool TVistaDiario::lPeriodoCerrado() const
{
    return OSRV && dDia.isValid() && dDia.year() < OSRV->Periodo();
}

bool TVistaDiario::BorraAsiento(int nFila)
{
    if (nFila < 0 || nFila >= nFilas())
        return false;
    if (lPeriodoCerrado()) {
        VLMMSGSTOP(QStringLiteral("No se pueden borrar apuntes de periodos cerrados"));
        return false;
    }
    if (SOLOLECTURA())
        return false;
    return preguntaYBorra(nFila, true);
}

bool TVistaDiario::BorraDiario()
{
    if (nFilas() == 0)
        return false;
    if (lPeriodoCerrado()) {
        VLMMSGSTOP(QStringLiteral("No se pueden borrar apuntes de periodos cerrados"));
        return false;
    }
    if (SOLOLECTURA() || !VLMMSGYESNO(QStringLiteral("¿Desea suprimir el diario completamente?")))
        return false;
    if (!OSRV || !OSRV->BorraDiario(cTipo, dDia))
        return false;
    SetData();
    return true;
}

QDate TVistaDiario::FechaNueva() const
{
    return OSRV ? FechaInicial(OSRV->Periodo(), dDia) : dDia;
}

// ---------------------------------------------------------------- session page

bool TVistaSesion::SetData()
{
    if (OSRV)
        OSRV->DatasetSesion(*oDs);
    trasCarga();
    return nFilas() > 0;
}

bool TVistaSesion::BorraAsiento(int nFila)
{
    if (SOLOLECTURA() || nFila < 0 || nFila >= nFilas())
        return false;
    return preguntaYBorra(nFila, false);
}
