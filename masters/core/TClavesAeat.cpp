/*
 * Reads the tax agency's key lists for the tax-key windows. The operation keys come as a Dataset
 * through OSRV. The recipient keys are copied from the general database into in-memory datasets
 * with fixed columns, and the subkey set is narrowed by a row filter on its first column.
 */
#include "masters/core/TClavesAeat.h"

#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

namespace {

std::shared_ptr<vsql::MemDataset> perceptores(const QString& cSql)
{
    // The columns are defined before anything is read, so even an empty result has CLAVE, SUBCLAVE
    // and NOMBRE for a grid to bind to.
    auto o = std::make_shared<vsql::MemDataset>(QList<vsql::MemField>{
        {QStringLiteral("CLAVE"), 'C', 2, 0}, {QStringLiteral("SUBCLAVE"), 'C', 2, 0}, {QStringLiteral("NOMBRE"), 'M', 250, 0}});
    TMyDataSource* pCon = OSRV ? OSRV->oDSGeneral() : nullptr;
    // With no services or a closed general database, the empty dataset comes back without any
    // message.
    if (!pCon || !pCon->isOpen())
        return o;
    try {
        const vsql::Dataset ds = pCon->query(cSql);
        for (int r = 0; r < ds.rowCount(); ++r)
            o->appendRow({ds.value(r, QStringLiteral("Clave")), ds.value(r, QStringLiteral("SubClave")),
                          ds.value(r, QStringLiteral("Nombre"))});
    } catch (const vsql::SqlError& e) {
        // OSRV is non-null here because pCon came from it; any rows appended before the error stay
        // in the result.
        OSRV->ShowError(QString(), e.message());
    }
    return o;
}

}  // namespace

QString TClavesAeat::CaptionClaveOp(const QString& cOrigen, int nTipo)
{
    return QStringLiteral("Información sobre claves opcionales de operación de facturas") + QStringLiteral(" -- Clave: ")
        + (cOrigen == OrigenRegimen() ? QStringLiteral("Régimen") : QStringLiteral("Factura"))
        + QStringLiteral(" - Tipo: Facturas ") + (nTipo == 2 ? QStringLiteral("Emitidas") : QStringLiteral("Recibidas"));
}

vsql::Dataset TClavesAeat::ClavesOp(const QString& cOrigen, int nTipo)
{
    if (!OSRV)
        return vsql::Dataset();
    // Invoice kind 2 (issued) maps to "R"; any other kind maps to "S".
    return OSRV->DatasetAeatIva(cOrigen, nTipo == 2 ? QStringLiteral("R") : QStringLiteral("S"));
}

QString TClavesAeat::DescripcionExtra(const QString& cDescrip, const QString& cValores)
{
    QString c = cDescrip;
    // The "Valores posibles" part is added only when cValores has non-blank text, after a blank
    // line.
    if (!cValores.trimmed().isEmpty())
        c += QStringLiteral("\r\n\r\n") + QStringLiteral("Valores posibles:") + QStringLiteral("\r\n") + cValores;
    return c;
}

QString TClavesAeat::DescripcionExtra(const vsql::AbstractDataset& oLista, int nFila)
{
    // A negative or past-the-end row gives an empty text.
    if (nFila < 0 || nFila >= oLista.rowCount())
        return QString();
    return DescripcionExtra(oLista.value(nFila, QStringLiteral("Descrip")).toString(),
                            oLista.value(nFila, QStringLiteral("Valores")).toString());
}

std::shared_ptr<vsql::MemDataset> TClavesAeat::PerceptorClaves()
{
    return perceptores(QStringLiteral("SELECT * FROM PerceptorClave WHERE SubClave IS NULL ORDER BY Clave"));
}

std::shared_ptr<vsql::MemDataset> TClavesAeat::PerceptorSubclaves()
{
    return perceptores(QStringLiteral("SELECT * FROM PerceptorClave WHERE SubClave IS NOT NULL ORDER BY Clave"));
}

void TClavesAeat::FiltraSubclaves(vsql::MemDataset& oSubclaves, const QString& cClave)
{
    // cClave is captured by value, so the filter outlives the caller's string; it compares column
    // 0 (CLAVE) as exact text.
    oSubclaves.setFilter([cClave](const QVariantList& a) { return a.value(0).toString() == cClave; });
}
