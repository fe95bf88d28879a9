/*
 * Holds one account's ledger rows between dDesde and dHasta, read by the services into oDs,
 * together with the debit, credit, difference and final balance computed from them. It also steps
 * to a neighbouring account that has a balance in the range, and stores a row's colour.
 */
#include "journal/ledger/TVistaExtracto.h"

#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"

TVistaExtracto::TVistaExtracto()
{
    // Starts on the whole year: the services' period when it is above 0, otherwise the current
    // year.
    const int nAnio = OSRV && OSRV->Periodo() > 0 ? OSRV->Periodo() : QDate::currentDate().year();
    std::tie(dDesde, dHasta) = RangoPeriodo(nAnio, 0);
}

std::pair<QDate, QDate> TVistaExtracto::RangoPeriodo(int nAnio, int nEnlace)
{
    // Numbers 1 to 4 are quarters; any other number (0 included) gives the whole year. Example:
    // link 3 starts on the first day of month (3-1)*3+1 = 7, and the end is 3 months later less
    // one day, the last day of month 9.
    if (nEnlace < 1 || nEnlace > 4)
        return {QDate(nAnio, 1, 1), QDate(nAnio, 12, 31)};
    const QDate dIni(nAnio, (nEnlace - 1) * 3 + 1, 1);
    return {dIni, dIni.addMonths(3).addDays(-1)};
}

bool TVistaExtracto::SetData()
{
    if (cCodigo.trimmed().isEmpty() || !OSRV) {
        // With no code, or no services, the rows are cleared, but trasCarga still runs so the
        // totals and display reset; the return value is true only when rows were read.
        oDs->setRows({});
        trasCarga();
        return false;
    }
    OSRV->DatasetExtracto(*oDs, cCodigo.trimmed(), dDesde, dHasta);
    trasCarga();
    return nFilas() > 0;
}

void TVistaExtracto::CalculaTotales()
{
    // Amounts are added in cents, so 0.10 + 0.20 gives exactly 30 cents, i.e. 0.30. Only "D" and
    // "H" rows count, compared after trimming and upper-casing; any other type is left out of both
    // totals.
    qint64 nD = 0, nH = 0;
    const int nTipo = oDs->fieldIndex(QStringLiteral("TIPO")), nImp = oDs->fieldIndex(QStringLiteral("IMPORTE"));
    for (int r = 0; r < nFilas(); ++r) {
        const QString c = oDs->value(r, nTipo).toString().trimmed().toUpper();
        const qint64 n = Importes::Centimos(oDs->value(r, nImp).toDouble());
        if (c == QLatin1String("D"))
            nD += n;
        else if (c == QLatin1String("H"))
            nH += n;
    }
    nDebe = Importes::DeCentimos(nD);
    nHaber = Importes::DeCentimos(nH);
    nDifer = Importes::DeCentimos(nD - nH);
    // The balance is the last row's running SALDO, rounded; it is 0 with no rows.
    nSaldo = nFilas() > 0 ? Importes::Redondea(oDs->value(nFilas() - 1, QStringLiteral("SALDO")).toDouble()) : 0.0;
}

TVistaApuntes::Destino TVistaExtracto::DestinoEdicion(int nFila) const
{
    return lApertura(nFila) ? Nada : TVistaApuntes::DestinoEdicion(nFila);
}

bool TVistaExtracto::CambiaColorFila(int nFila, int nColor)
{
    if (SOLOLECTURA() || lApertura(nFila) || nFila < 0 || nFila >= nFilas() || !OSRV)
        return false;
    if (!OSRV->CambiaEstadoColor(nAsiento(nFila), nColor))
        return false;
    // A colour of 0 or below is stored as 0.
    oDs->setValue(nFila, QStringLiteral("COLOR"), nColor > 0 ? nColor : 0);
    return true;
}

bool TVistaExtracto::CuentaVecina(int nDireccion)
{
    if (cCodigo.trimmed().isEmpty() || !OSRV)
        return false;
    const QStringList a = OSRV->BuscaCuentaConSaldo(cCodigo.trimmed(), nDireccion, dDesde, dHasta);
    // An empty answer or a blank code leaves the current account and its rows unchanged.
    if (a.isEmpty() || a.first().trimmed().isEmpty())
        return false;
    cCodigo = a.first().trimmed();
    cNombre = a.value(1).trimmed();
    SetData();
    return true;
}

QList<int> TVistaExtracto::FilasDeApuntes(const QList<int>& aFilas) const
{
    QList<int> a;
    // Rows without a positive id are left out.
    for (int r : aFilas)
        if (nId(r) > 0)
            a << r;
    return a;
}
