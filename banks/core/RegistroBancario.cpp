#include "banks/core/RegistroBancario.h"

#include "services/Importes.h"
#include "services/TContaServicios.h"

namespace bancos {

QList<vsql::MemField> EstructuraRegistro()
{
    return {
        {QStringLiteral("ENTIDAD"), 'C', 4, 0},     {QStringLiteral("OFICINA"), 'C', 4, 0},
        {QStringLiteral("CUENTA"), 'C', 10, 0},     {QStringLiteral("FECHAOP"), 'D', 8, 0},
        {QStringLiteral("FECHAVAL"), 'D', 8, 0},    {QStringLiteral("CPTOCOMUN"), 'C', 2, 0},
        {QStringLiteral("CPTOPROPIO"), 'C', 3, 0},  {QStringLiteral("ENTSAL"), 'C', 1, 0},
        {QStringLiteral("IMPORTE"), 'N', 14, 2},    {QStringLiteral("SDOINICIAL"), 'N', 14, 2},
        {QStringLiteral("DOCUM"), 'N', 10, 0},      {QStringLiteral("REFER1"), 'N', 12, 0},
        {QStringLiteral("REFER2"), 'C', 16, 0},     {QStringLiteral("CONCEPTO1"), 'C', 200, 0},
        {QStringLiteral("CONCEPTO2"), 'C', 200, 0}, {QStringLiteral("DIARIO"), 'C', 1, 0},
        {QStringLiteral("CTACONTABCO"), 'C', 10, 0}, {QStringLiteral("AUTO"), 'C', 20, 0},
        {QStringLiteral("ESTADO"), 'N', 1, 0},      {QStringLiteral("OBJ"), 'N', 10, 0},
        {QStringLiteral("MSGERROR"), 'M', 10, 0},   {QStringLiteral("REFER1TXT"), 'C', 12, 0},
    };
}

} // namespace bancos

QVariantList TMovBanco::Fila() const
{
    return {cEntidad, cOficina, cCuenta, dFechaOp, dFechaVal, cCptoComun, cCptoPropio, cEntSal,
            Importes::DeCentimos(nImporte), Importes::DeCentimos(nSdoInicial), nDocum, nRefer1, cRefer2, cConcepto1,
            cConcepto2, cDiario, cCtaContaBco, QString(), 0, 0, QString(), cRefer1};
}

TMovBanco TMovBanco::DeFila(const vsql::AbstractDataset& oDs, int nRow)
{
    using namespace bancos;
    auto v = [&](int n) { return oDs.value(nRow, n); };
    TMovBanco m;
    m.cEntidad = v(ENTIDAD).toString();
    m.cOficina = v(OFICINA).toString();
    m.cCuenta = v(CUENTA).toString();
    m.dFechaOp = v(FECHAOP).toDate();
    m.dFechaVal = v(FECHAVAL).toDate();
    m.cCptoComun = v(CPTOCOMUN).toString();
    m.cCptoPropio = v(CPTOPROPIO).toString();
    m.cEntSal = v(ENTSAL).toString();
    m.nImporte = Importes::Centimos(v(IMPORTE).toDouble());
    m.nSdoInicial = Importes::Centimos(v(SDOINICIAL).toDouble());
    m.nDocum = v(DOCUM).toLongLong();
    m.nRefer1 = v(REFER1).toLongLong();
    m.cRefer1 = oDs.columnCount() > REFER1TXT ? v(REFER1TXT).toString() : QString();
    m.cRefer2 = v(REFER2).toString();
    m.cConcepto1 = v(CONCEPTO1).toString();
    m.cConcepto2 = v(CONCEPTO2).toString();
    m.cDiario = v(DIARIO).toString();
    m.cCtaContaBco = v(CTACONTABCO).toString();
    return m;
}

QDate BCOTODATE(const QString& cTexto, int nPeriodo)
{
    if (cTexto.size() != 6)
        return QDate();
    for (QChar c : cTexto)
        if (!c.isDigit())
            return QDate();
    if (nPeriodo <= 0)
        nPeriodo = (OSRV && OSRV->oRSConfig()) ? OSRV->Periodo() : QDate::currentDate().year();
    const int nSiglo = (nPeriodo / 100) * 100;
    return QDate(nSiglo + cTexto.left(2).toInt(), cTexto.mid(2, 2).toInt(), cTexto.mid(4, 2).toInt());
}

double BCOTODECIMAL(const QString& cTexto)
{
    const QString t = cTexto.trimmed();
    if (t.size() < 3)
        return Importes::DeCentimos(t.toLongLong());
    return (t.left(t.size() - 2) + QLatin1Char('.') + t.right(2)).toDouble();
}
