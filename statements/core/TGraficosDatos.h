#pragma once
// The figures of the accounting charts, without the chart: the monthly
// movements of an account or a grouping account for a year and the year
// before, and the share of each expense or income group in a year. The
// charts page draws what these give.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The numbers as the chart's series text: two decimals joined by "*".
QString ARRAY2GRAPHDATA(const QList<double>& aValores);

// "Ene*Feb*...*Dic" as a list.
QStringList EtiquetasMeses();

struct TDatosMensuales {
    QList<double> aAnio;      // the year, months 1 to 12
    QList<double> aAnterior;  // the year before
    bool lMiles = false;      // divided by 1,000: "Miles de Euros"
    QString cEje() const { return lMiles ? QStringLiteral("Miles de Euros") : QStringLiteral("Euros"); }
};

// Monthly movements of the accounts beginning with cPrefijo, negated when
// lAcreedora (a credit-natured account shows its credits positive), in
// thousands when the year before's December passes a million. Nothing
// without any movement.
std::optional<TDatosMensuales> DatosMensuales(const QString& cPrefijo, int nAnio, bool lAcreedora);

// The grouping accounts as the chart's combo lists them: "Codigo: Nombre (Tipo)".
QStringList ListaCuentasAgrupacion();
// The grouping code at the start of a combo text ("572: Bancos (D)" -> "572").
QString CodigoAgrupacion(const QString& cTexto);

struct TPorcion {
    QString cEtiqueta;
    double nImporte = 0;
};

// The slices of the expense (groups 60 to 69) or income (70 to 79) pie of a
// year: only groups with a positive figure (debit - credit for expenses,
// credit - debit for income). Nothing when the year has no such rows.
std::optional<QList<TPorcion>> DatosTarta(int nAnio, bool lGastos);

// Captions of the four charts.
QString CaptionTarta(int nAnio, bool lGastos);
