/*
 * Runs the analytic search through the services object, totals its lines in cents, and reads,
 * checks, stores and deletes named searches in the company's ConsultasAnaliticas table. Each
 * function returns an empty list or false when there is no services object or company connection.
 * Positions read from storage are clamped to their ranges, and GuardaConsulta replaces a search
 * inside one transaction.
 */
#include "statements/core/TConsultaAnalitica.h"

#include "platform/sql/MemDataset.h"
#include "platform/sql/SqlDatabase.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"

#include <algorithm>

bool TConsultaAnalitica::Busca(vsql::MemDataset& oDs) const
{
    if (!OSRV)
        return false;
    // The 1-based positions are clamped, then passed 0-based. An nTipo of 5 becomes 3, then 2; an
    // nDiario of 0 becomes 1, then 0; nColor ends in 0..6.
    return OSRV->DatasetAnalitica(oDs, cCtaIni, cCtaFin, dFecIni, dFecFin, nImpIni, nImpFin, std::clamp(nTipo, 1, 3) - 1,
                                  std::clamp(nDiario, 1, 14) - 1, aEtiquetas, cDescrip, std::clamp(nColor, 1, 7) - 1);
}

TTotalesAnalitica TotalesAnalitica(const vsql::MemDataset& oDs)
{
    TTotalesAnalitica o;
    // The column indexes are looked up once. A row whose TIPO is neither "D" nor "H" is counted in
    // neither total.
    const int nTipo = oDs.fieldIndex(QStringLiteral("TIPO")), nImp = oDs.fieldIndex(QStringLiteral("IMPORTE"));
    for (int r = 0; r < oDs.rowCount(); ++r) {
        // Each line is converted to cents before it is summed, so the totals add whole cents.
        const qint64 n = Importes::Centimos(oDs.value(r, nImp).toDouble());
        if (oDs.value(r, nTipo).toString() == QLatin1String("D"))
            o.nDebe += n;
        else if (oDs.value(r, nTipo).toString() == QLatin1String("H"))
            o.nHaber += n;
    }
    return o;
}

QList<TConsultaAnalitica> ConsultasGuardadas()
{
    QList<TConsultaAnalitica> a;
    if (!OSRV || !OSRV->GetDSEmpresa())
        return a;
    try {
        // Rows come sorted by name, and each value is read by its position in the SELECT list.
        for (const QVariantList& r : OSRV->GetDSEmpresa()->queryArray(
                 QStringLiteral("SELECT Nombre, CtaIni, CtaFin, FecIni, FecFin, ImpIni, ImpFin, Tipo, Diario, Descrip, Color, "
                                "Etiquetas FROM ConsultasAnaliticas ORDER BY Nombre"))) {
            TConsultaAnalitica o;
            o.cNombre = r.value(0).toString();
            o.cCtaIni = r.value(1).toString();
            o.cCtaFin = r.value(2).toString();
            // left(10) keeps only the "yyyy-MM-dd" part of a stored value that may carry a time. A
            // value that does not parse gives an invalid QDate.
            o.dFecIni = QDate::fromString(r.value(3).toString().left(10), Qt::ISODate);
            o.dFecFin = QDate::fromString(r.value(4).toString().left(10), Qt::ISODate);
            o.nImpIni = r.value(5).toDouble();
            o.nImpFin = r.value(6).toDouble();
            o.nTipo = std::clamp(r.value(7).toInt(), 1, 3);
            o.nDiario = std::clamp(r.value(8).toInt(), 1, 14);
            o.cDescrip = r.value(9).toString();
            // A colour position missing or 0 is "any colour".
            o.nColor = std::clamp(r.value(10).toInt(), 1, 7);
            // Tags are stored comma-joined. "a, b,," reads back as "a" and "b".
            for (const QString& c : r.value(11).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                o.aEtiquetas << c.trimmed();
            a << o;
        }
    } catch (const vsql::SqlError&) {
    }
    return a;
}

bool ExisteConsulta(const QString& cNombre)
{
    if (!OSRV || !OSRV->GetDSEmpresa())
        return false;
    // Matches the name exactly as passed.
    return OSRV->GetDSEmpresa()->scalar(QStringLiteral("SELECT count(*) FROM ConsultasAnaliticas WHERE Nombre = ?"), {cNombre}).toInt() > 0;
}

bool GuardaConsulta(const TConsultaAnalitica& o)
{
    // A blank name is refused without a message.
    if (!OSRV || !OSRV->GetDSEmpresa() || o.cNombre.trimmed().isEmpty())
        return false;
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    try {
        // If a statement throws, commit is never reached.
        vsql::Transaction oTx(db);
        db.run(QStringLiteral("DELETE FROM ConsultasAnaliticas WHERE Nombre = ?"), {o.cNombre.trimmed()});
        db.run(QStringLiteral("INSERT INTO ConsultasAnaliticas (Nombre, CtaIni, CtaFin, FecIni, FecFin, ImpIni, ImpFin, Tipo, Diario, "
                              "Descrip, Color, Etiquetas) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {o.cNombre.trimmed(), o.cCtaIni, o.cCtaFin, o.dFecIni, o.dFecFin, Importes::Redondea(o.nImpIni),
                Importes::Redondea(o.nImpFin), o.nTipo, o.nDiario, o.cDescrip, o.nColor, o.aEtiquetas.join(QLatin1Char(','))});
        oTx.commit();
        return true;
    } catch (const vsql::SqlError&) {
        OSRV->ShowError(QStringLiteral("Consultas analíticas"));
        return false;
    }
}

bool BorraConsulta(const QString& cNombre)
{
    if (!OSRV || !OSRV->GetDSEmpresa())
        return false;
    try {
        // Deleting a name that does not exist still returns true.
        OSRV->GetDSEmpresa()->run(QStringLiteral("DELETE FROM ConsultasAnaliticas WHERE Nombre = ?"), {cNombre});
        return true;
    } catch (const vsql::SqlError&) {
        OSRV->ShowError(QStringLiteral("Consultas analíticas"));
        return false;
    }
}
