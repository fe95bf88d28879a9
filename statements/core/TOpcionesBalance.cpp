#include "statements/core/TOpcionesBalance.h"

QStringList NombresMeses()
{
    return {QStringLiteral("enero"),   QStringLiteral("febrero"), QStringLiteral("marzo"),     QStringLiteral("abril"),
            QStringLiteral("mayo"),    QStringLiteral("junio"),   QStringLiteral("julio"),     QStringLiteral("agosto"),
            QStringLiteral("septiembre"), QStringLiteral("octubre"), QStringLiteral("noviembre"), QStringLiteral("diciembre")};
}

QString NombreMes(int nMes)
{
    return NombresMeses().value(nMes - 1);
}

QString TOpcionesBalance::cNombre() const
{
    switch (nTipo) {
    case TTipoBalance::Sumas: return QStringLiteral("Balance de sumas y saldos");
    case TTipoBalance::Movimientos: return QStringLiteral("Balance de movimientos del periodo");
    default: return QStringLiteral("Balance de comprobación");
    }
}

QString TOpcionesBalance::cCaption() const
{
    return nTipo == TTipoBalance::Movimientos ? QStringLiteral("Balance de movimientos en periodo") : cNombre();
}

QStringList TOpcionesBalance::aTitulos() const
{
    QString cPrimera, cTercera;
    switch (nTipo) {
    case TTipoBalance::Sumas:
        cPrimera = QStringLiteral("*** BALANCE DE SUMAS Y SALDOS ***");
        break;
    case TTipoBalance::Movimientos:
        cPrimera = QStringLiteral("*** BALANCE DE MOVIMIENTOS DEL PERIODO ***");
        break;
    default:
        cPrimera = QStringLiteral("*** BALANCE DE COMPROBACIÓN ***");
        break;
    }
    if (nTipo == TTipoBalance::Movimientos)
        cTercera = QStringLiteral("Desde mes ") + NombreMes(nMesDesde).toUpper() + QStringLiteral(" hasta mes ")
            + NombreMes(nMesHasta).toUpper();
    else
        cTercera = QStringLiteral("Hasta mes de ") + NombreMes(nMes);
    // Only December can hold the regularisation and the closing.
    if (MesFinal() == 12)
        cTercera += lAntesRegul ? QStringLiteral(" (antes de regularización)") : QStringLiteral(" (después de regularización)");
    return {cPrimera, QString(), cTercera};
}
