#include "assets/core/Amortizacion.h"

#include "services/Importes.h"

#include <algorithm>
#include <cmath>

namespace Amortizacion {

namespace {

using Importes::Centimos;
using Importes::DeCentimos;
using Importes::Redondea;

constexpr int kDiasAnio = 365;

// A division by zero yields 0, as everywhere in the program.
double divide(double a, double b)
{
    return b == 0 ? 0 : a / b;
}

// Builds a schedule row by row: the first row is the year of purchase with
// its days, every later one a whole year. A row whose quota rounds to
// nothing is left out when it is a part year (the next whole year will
// carry something); a whole year of nothing takes what remains, so that a
// tiny base still ends. The last row allowed takes the rest too.
class TConstructor {
public:
    TConstructor(const QDate& dCompra, qint64 nPendiente)
        : m_nAnio(dCompra.year()), m_nDias(DiasPrimerAnio(dCompra)), m_nPendiente(nPendiente)
    {
    }

    int nAnio() const { return m_nAnio; }
    int nDias() const { return m_nDias; }
    qint64 nPendiente() const { return m_nPendiente; }
    bool lQueda() const { return m_nPendiente > 0 && m_aCuotas.size() < kMaxFilas; }

    // Adds the row of the current year for nCuota cents (at most what is
    // left) and moves to the next year.
    void Cuota(qint64 nCuota)
    {
        nCuota = std::min(nCuota, m_nPendiente);
        if (nCuota <= 0 && m_nDias == kDiasAnio)
            nCuota = m_nPendiente;
        if (m_aCuotas.size() == kMaxFilas - 1)
            nCuota = m_nPendiente;
        if (nCuota > 0) {
            m_aCuotas << TCuota{m_nAnio, DeCentimos(nCuota), m_nDias};
            m_nPendiente -= nCuota;
        }
        ++m_nAnio;
        m_nDias = kDiasAnio;
    }

    // The share of the year's days of a yearly amount, in cents.
    qint64 Parte(double nAnual) const { return Centimos(nAnual * m_nDias / kDiasAnio); }

    QList<TCuota> aCuotas() const { return m_aCuotas; }

private:
    int m_nAnio;
    int m_nDias;
    qint64 m_nPendiente;
    QList<TCuota> m_aCuotas;
};

TResultado rechazo()
{
    TResultado r;
    r.cError = QStringLiteral("Porcenatje de amortización inválido. Imposible continuar");
    return r;
}

TResultado lineal(const TDatos& o, qint64 nBase)
{
    TResultado r;
    r.nCoef = CoeficienteLineal(o);
    if (r.nCoef <= 0) {
        TResultado e = rechazo();
        e.nCoef = r.nCoef;
        return e;
    }
    const double nAnual = DeCentimos(nBase) * r.nCoef / 100;
    TConstructor oCons(o.dCompra, nBase);
    while (oCons.lQueda())
        oCons.Cuota(oCons.Parte(nAnual));
    r.lOk = true;
    r.aCuotas = oCons.aCuotas();
    return r;
}

TResultado degresivo(const TDatos& o)
{
    const qint64 nResidual = Centimos(o.nResidual);
    const int nPrimerAnio = o.dCompra.year();
    double nTasa = 0;
    // The year whose row takes all that is left.
    int nAnioFinal = 0;
    if (o.nAnios > 0 && nResidual > 0) {
        nTasa = 1 - std::pow(o.nResidual / o.nCompra, 1.0 / o.nAnios);
        nAnioFinal = nPrimerAnio + o.nAnios;
    } else if (o.nAnios > 0) {
        // Without a residual value the formula's rate is 1 (all at once):
        // the tax law's constant percentage instead, and the year the life
        // ends closes the schedule.
        nTasa = PorcentajeDegresivo(o.nAnios) / 100;
        nAnioFinal = nPrimerAnio + o.nAnios - (DiasPrimerAnio(o.dCompra) == kDiasAnio ? 1 : 0);
    }
    if (!(nTasa > 0))
        return rechazo();
    qint64 nValor = Centimos(o.nCompra);
    TConstructor oCons(o.dCompra, nValor - nResidual);
    while (oCons.lQueda()) {
        qint64 nCuota = oCons.Parte(DeCentimos(nValor) * nTasa);
        if (oCons.nAnio() >= nAnioFinal)
            nCuota = oCons.nPendiente();
        const qint64 nAntes = oCons.nPendiente();
        oCons.Cuota(nCuota);
        nValor -= nAntes - oCons.nPendiente();
    }
    TResultado r;
    r.lOk = true;
    r.aCuotas = oCons.aCuotas();
    return r;
}

TResultado digitos(const TDatos& o, qint64 nBase, bool lCreciente)
{
    const int n = o.nAnios;
    if (n <= 0)
        return rechazo();
    const double nSuma = n * (n + 1) / 2.0;
    TConstructor oCons(o.dCompra, nBase);
    for (int k = 1; k <= n && oCons.lQueda(); ++k) {
        const int nPeso = lCreciente ? k : n - k + 1;
        oCons.Cuota(oCons.Parte(DeCentimos(nBase) * nPeso / nSuma));
    }
    // What rounding and a part first year leave goes to the year after.
    if (oCons.lQueda())
        oCons.Cuota(oCons.nPendiente());
    TResultado r;
    r.lOk = true;
    r.aCuotas = oCons.aCuotas();
    return r;
}

}  // namespace

int DiasPrimerAnio(const QDate& dCompra)
{
    if (!dCompra.isValid())
        return kDiasAnio;
    const qint64 n = dCompra.daysTo(QDate(dCompra.year(), 12, 31)) + 1;
    return static_cast<int>(std::min<qint64>(n, kDiasAnio));
}

int AniosMinimos(double nCoefMax)
{
    if (nCoefMax <= 0)
        return 0;
    return static_cast<int>(Redondea(100 / nCoefMax + 0.49, 0));
}

double CoeficienteLineal(const TDatos& o)
{
    if (o.nHorasDia > 8) {
        const double nMin = Redondea(divide(100, o.nPerMax));
        return Redondea(nMin + (o.nCoefMax - nMin) * o.nHorasDia / 8);
    }
    return Redondea(divide(100, o.nAnios));
}

double PorcentajeDegresivo(int nAnios)
{
    if (nAnios <= 0)
        return 0;
    const double nFactor = nAnios < 5 ? 1.5 : (nAnios < 8 ? 2 : 2.5);
    return std::max(11.0, Redondea(100.0 / nAnios * nFactor));
}

TResultado Calcula(const TDatos& o)
{
    const qint64 nBase = Centimos(o.nCompra) - Centimos(o.nResidual);
    if (nBase <= 0 || !o.dCompra.isValid()) {
        TResultado r;
        r.lOk = true;
        return r;
    }
    switch (o.nMetodo) {
    case Degresivo: return degresivo(o);
    case DigitosCreciente: return digitos(o, nBase, true);
    case DigitosDecreciente: return digitos(o, nBase, false);
    default: return lineal(o, nBase);
    }
}

QString TextoLimites(const TTipo& o)
{
    return QStringLiteral("Coef. Máx: ") + Importes::Formato(o.nCoefMax, 2) + QStringLiteral(" -- Per. Máx: ")
        + QString::number(static_cast<int>(o.nPerMax)) + QStringLiteral(" años");
}

QString TextoRango(const TTipo& o)
{
    return QStringLiteral("Rango posible: ") + QString::number(AniosMinimos(o.nCoefMax)) + QStringLiteral(" -- ")
        + QString::number(static_cast<int>(o.nPerMax));
}

TAviso CompruebaImportes(double nCompra, double nResidual)
{
    if (Centimos(nCompra) <= 0)
        return {QStringLiteral("Valor de compra inválido"), QStringLiteral("VALORCOMPRA")};
    if (Centimos(nResidual) < 0)
        return {QStringLiteral("Valor residual inválido"), QStringLiteral("VALORRESIDUAL")};
    if (Centimos(nCompra) - Centimos(nResidual) <= 0)
        return {QStringLiteral("El valor de compra menos el valor residual ha de ser mayor que cero"),
                QStringLiteral("VALORCOMPRA")};
    return {};
}

TAviso CompruebaCalculo(const TDatos& o, const TTipo* oTipo, bool lDeBaja, bool lHayPosteadas)
{
    if (!oTipo)
        return {QStringLiteral("No se puede recalcular la tabla de amortizaciones por exisitir un error en el tipo de activo"),
                QString()};
    if (lDeBaja)
        return {QStringLiteral("No se puede recalcular la tabla de amortizaciones por estar dado de baja el activo"), QString()};
    if (TAviso a = CompruebaImportes(o.nCompra, o.nResidual); !a.ok())
        return a;
    if (o.nAnios == 0)
        return {QStringLiteral("Debe introducir los años del vida del activo"), QStringLiteral("ANIOS")};
    if (o.nAnios > oTipo->nPerMax || o.nAnios < AniosMinimos(oTipo->nCoefMax))
        return {QStringLiteral("Los años de vida del activo no están en el rango posible"), QStringLiteral("ANIOS")};
    if (lHayPosteadas)
        return {QStringLiteral("No se puede recalcular la tabla de amortizaciones por existir cuotas amortizadas"), QString()};
    return {};
}

qint64 DescuadreCentimos(double nCompra, double nResidual, const QList<TCuota>& aCuotas)
{
    qint64 n = Centimos(nCompra) - Centimos(nResidual);
    for (const TCuota& c : aCuotas)
        n -= Centimos(c.nImporte);
    return n;
}

bool CuotaValida(const TCuota& o)
{
    return Centimos(o.nImporte) != 0 && o.nPeriodo > 0 && o.nDias > 0;
}

TAviso CompruebaTipo(bool lAppend, const QString& cCodigo, bool lExiste, const QString& cNombre, int nFamilia,
                     const QString& cCoef, const QString& cPer, const QString& cCtaDot, const QString& cCtaAcum)
{
    auto vacio = [](const QString& c) {
        const QString t = c.trimmed();
        return t.isEmpty() || Importes::EsCero(QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    };
    if (cCodigo.trimmed().isEmpty() || cCodigo.trimmed().toInt() == 0)
        return {QStringLiteral("Debe indicar un número de código."), QStringLiteral("ACTIVOID")};
    if (lAppend && lExiste)
        return {QStringLiteral("Ya existe un tipo de activo con este código."), QStringLiteral("ACTIVOID")};
    if (cNombre.trimmed().isEmpty())
        return {QStringLiteral("Debe indicar un nombre."), QStringLiteral("NOMBRE")};
    if (nFamilia >= 1 && nFamilia <= 3) {
        if (vacio(cCoef))
            return {QStringLiteral("Debe indicar un coeficiente máximo."), QStringLiteral("COEFMAX")};
        if (vacio(cPer))
            return {QStringLiteral("Debe indicar un periodo máximo."), QStringLiteral("PERMAX")};
        if (cCtaDot.trimmed().isEmpty())
            return {QStringLiteral("Debe indicar la cuenta de dotación."), QStringLiteral("CUENTADOT")};
        if (cCtaAcum.trimmed().isEmpty())
            return {QStringLiteral("Debe indicar la cuenta de acumulado."), QStringLiteral("CUENTAACUM")};
    }
    return {};
}

}  // namespace Amortizacion
