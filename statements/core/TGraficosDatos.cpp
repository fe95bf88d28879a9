/*
 * Builds the data behind the charts: monthly balances of an account prefix for a year and the year
 * before, the list of grouping accounts, and pie slices of expenses (group 6) or income (group 7)
 * by second digit, plus text helpers. Each function returns an empty result or nullopt when there
 * is no service.
 */
#include "statements/core/TGraficosDatos.h"

#include "platform/sql/MemDataset.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

#include <QRegularExpression>

// Values become two-decimal text joined by '*', the separator EtiquetasMeses also splits on.
QString ARRAY2GRAPHDATA(const QList<double>& aValores)
{
    QStringList a;
    for (double n : aValores)
        a << Importes::Texto(n, 2);
    return a.join(QLatin1Char('*'));
}

QStringList EtiquetasMeses()
{
    return QStringLiteral("Ene*Feb*Mar*Abr*May*Jun*Jul*Ago*Sep*Oct*Nov*Dic").split(QLatin1Char('*'));
}

std::optional<TDatosMensuales> DatosMensuales(const QString& cPrefijo, int nAnio, bool lAcreedora)
{
    if (!OSRV || cPrefijo.trimmed().isEmpty())
        return std::nullopt;
    const auto oPar = OSRV->GetSaldosCuenta(cPrefijo.trimmed(), false, nAnio);
    if (!oPar)
        return std::nullopt;
    TDatosMensuales o;
    o.aAnio = oPar->first;
    o.aAnterior = oPar->second;
    // Credit accounts are negated so their balances plot positive, and each value is rounded
    // again.
    if (lAcreedora)
        for (QList<double>* a : {&o.aAnio, &o.aAnterior})
            for (double& n : *a)
                n = Importes::Redondea(-n);
    // Scales to thousands when the previous year's twelfth value passes one million: 2,500,000
    // becomes 2500. With fewer than twelve values, value(11) is 0 and nothing scales.
    o.lMiles = o.aAnterior.value(11) > 1000000.0;
    if (o.lMiles)
        for (QList<double>* a : {&o.aAnio, &o.aAnterior})
            for (double& n : *a)
                n = Importes::Redondea(n / 1000.0);
    return o;
}

QStringList ListaCuentasAgrupacion()
{
    QStringList a;
    if (!OSRV || !OSRV->GetDSEmpresa())
        return a;
    for (const QVariantList& r : OSRV->GetDSEmpresa()->queryArray(QStringLiteral("SELECT Codigo, Nombre, Tipo FROM CtasAgrup ORDER BY Codigo")))
        a << r.value(0).toString() + QStringLiteral(": ") + r.value(1).toString() + QStringLiteral(" (") + r.value(2).toString()
                 + QLatin1Char(')');
    return a;
}

QString CodigoAgrupacion(const QString& cTexto)
{
    // Leading digits of a list entry: "4300: Clientes (D)" gives "4300"; text not starting with
    // digits gives an empty string.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = re.match(cTexto);
    return m.hasMatch() ? m.captured(1) : QString();
}

std::optional<QList<TPorcion>> DatosTarta(int nAnio, bool lGastos)
{
    if (!OSRV)
        return std::nullopt;
    const auto oBal = lGastos ? OSRV->BalSumas(nAnio, 12, false, true, QStringLiteral("6000000000"), QStringLiteral("6999999999"), 2)
                              : OSRV->BalSumas(nAnio, 12, false, true, QStringLiteral("7000000000"), QStringLiteral("7999999999"), 2);
    if (!oBal || oBal->rowCount() == 0)
        return std::nullopt;
    static const char* aGastos[] = {"60 Compras", "61 Variación de existencias", "62 Servicios exteriores", "63 Tributos",
                                    "64 Sueldos y salarios", "65 Otros gastos", "66 Gastos financieros",
                                    "67 Pérdidas extraordinarias", "68 Dotación amortizaciones", "69 Dotaciones"};
    static const char* aIngresos[] = {"70 Ventas de mercaderías", "71 Variación de existencias", "72 Dummy",
                                      "73 Trabajos realizados para la empresa", "74 Subvenciones, donaciones y legados",
                                      "75 Otros ingresos de gestión", "76 Ingresos financieros", "77 Beneficios extraordinarios",
                                      "78 Dummy", "79 Exceso provisiones y reversión deterioro"};
    qint64 aSlots[10] = {};
    for (int r = 0; r < oBal->rowCount(); ++r) {
        const QString c = oBal->value(r, 0).toString();
        // Keeps only codes whose second character is a digit, so the slot index stays between 0
        // and 9.
        if (c.size() < 2 || !c.at(1).isDigit())
            continue;
        // Debit minus credit in cents, inverted for income, added to the slot of the second digit:
        // "62..." goes to slot 2.
        const qint64 n = Importes::Centimos(oBal->value(r, 2).toDouble()) - Importes::Centimos(oBal->value(r, 3).toDouble());
        aSlots[c.at(1).digitValue()] += lGastos ? n : -n;
    }
    QList<TPorcion> a;
    // Only positive slots become slices, so a group that nets to zero or negative is left out.
    for (int i = 0; i < 10; ++i)
        if (aSlots[i] > 0)
            a << TPorcion{QString::fromUtf8(lGastos ? aGastos[i] : aIngresos[i]), Importes::DeCentimos(aSlots[i])};
    return a;
}

QString CaptionTarta(int nAnio, bool lGastos)
{
    return (lGastos ? QStringLiteral("Peso de las distintas áreas de gasto del periodo: ")
                    : QStringLiteral("Peso de las distintas áreas de ingresos del periodo: "))
           + QString::number(nAnio);
}
