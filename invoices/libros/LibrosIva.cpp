/*
 * Builds the texts of the VAT books, reports and summaries: titles and subtitles from the chosen
 * options, dates as day-month-year, rates in Spanish number format, and the descriptions of VAT
 * types and tax keys. A numeric kind of 1 reads as supported VAT with suppliers, and any other as
 * charged VAT with customers. TTiposIva loads the VAT types of both lists once from the services,
 * received "S" as 1 and issued "R" as 2. It then answers a type's rates for an invoice. For an
 * issued invoice with tax key 5 to a listed foreign country, it asks the services for that
 * country's rates.
 */
#include "invoices/libros/LibrosIva.h"

#include "services/Importes.h"
#include "services/TCiHash.h"
#include "services/TContaServicios.h"

#include <QLocale>
#include <QRegularExpression>

namespace LibrosIva {

namespace {

const QLocale& es()
{
    // Built once, on first use, and shared by every formatting call.
    static const QLocale o(QLocale::Spanish, QLocale::Spain);
    return o;
}

QString kind(int nTipo)
{
    return nTipo == 1 ? QStringLiteral("SOPORTADO") : QStringLiteral("REPERCUTIDO");
}

QString ordenTercero(int nTipo)
{
    return QStringLiteral("ORDENADOR POR ") + (nTipo == 1 ? QStringLiteral("PROVEEDOR") : QStringLiteral("CLIENTE"));
}

} // namespace

QString Fecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

QDate FechaDe(const QVariant& u)
{
    // A QDate variant is used as it is. Otherwise only the first ten characters are parsed as ISO,
    // so a time after the date is ignored; anything else gives an invalid QDate.
    return u.typeId() == QMetaType::QDate ? u.toDate() : QDate::fromString(u.toString().left(10), Qt::ISODate);
}

QString RangoTerceros(int nTipo, const QString& cIni, const QString& cFin, bool lCierre)
{
    // Empty ends read "Primero" and "Último". lCierre closes the "( Fechas:" opened by the book's
    // subtitle, e.g. kind 1 from "400" to empty gives "Proveedores: 400 -- Último )".
    const QString i = cIni.trimmed(), f = cFin.trimmed();
    return (nTipo == 1 ? QStringLiteral("Proveedores") : QStringLiteral("Clientes")) + QStringLiteral(": ")
        + (i.isEmpty() ? QStringLiteral("Primero -- ") : i + QStringLiteral(" -- "))
        + (f.isEmpty() ? (lCierre ? QStringLiteral("Último )") : QStringLiteral("Último"))
                       : (lCierre ? f + QStringLiteral(")") : f));
}

QString Titulo(const TOpcionesLibroIva& o)
{
    // nOrden 2 orders by third party, 3 by entry register, and any other value by date.
    const QString cOrden = o.nOrden == 2 ? ordenTercero(o.nTipo)
                           : o.nOrden == 3 ? QStringLiteral("ORDENADO POR REG. DE ENTRADA")
                                           : QStringLiteral("ORDENADO POR FECHA");
    return QStringLiteral("*** LIBRO DE IVA ") + kind(o.nTipo) + QLatin1Char(' ') + cOrden + QStringLiteral(" ***");
}

QString Subtitulo(const TOpcionesLibroIva& o)
{
    return QStringLiteral("( Fechas: ") + Fecha(o.dDesde) + QStringLiteral(" -- ") + Fecha(o.dHasta) + QStringLiteral("  #  ")
        + RangoTerceros(o.nTipo, o.cTerIni, o.cTerFin, true);
}

QString Titulo(const TOpcionesInformeIva& o)
{
    const QString cOrden = o.nOrden == 2 ? ordenTercero(o.nTipo)
                           : o.nOrden == 3 ? QStringLiteral("ORDENADO POR CLAVE INTERNA")
                           : o.nOrden == 4 ? QStringLiteral("ORDENADO POR CLAVE HACIENDA")
                                           : QStringLiteral("ORDENADO POR FECHA");
    return QStringLiteral("*** INFORME DE IVA ") + kind(o.nTipo) + QLatin1Char(' ') + cOrden + QStringLiteral(" ***");
}

QString Subtitulo(const TOpcionesInformeIva& o)
{
    QString c = QStringLiteral("Fechas: ") + Fecha(o.dDesde) + QStringLiteral(" -- ") + Fecha(o.dHasta) + QStringLiteral("  #  ")
        + RangoTerceros(o.nTipo, o.cTerIni, o.cTerFin, false);
    // A key range of exactly 0 to 9 is left out of the subtitle; any other range is appended.
    if (o.nClaveIni != 0 || o.nClaveFin != 9)
        c += QStringLiteral(" # Clave Interna: %1 -- %2").arg(o.nClaveIni).arg(o.nClaveFin);
    if (o.nHacIni != 0 || o.nHacFin != 9)
        c += QStringLiteral(" # Clave Hacienda: %1 -- %2").arg(o.nHacIni).arg(o.nHacFin);
    return c;
}

QString Titulo(const TOpcionesResumenIva& o)
{
    return QStringLiteral("*** RESUMEN DE IVA ORDENADO POR ")
        + (o.nOrden == 2 ? QStringLiteral("CLAVE HACIENDA") : QStringLiteral("CLAVE INTERNA")) + QStringLiteral(" ***");
}

QString Subtitulo(const TOpcionesResumenIva& o)
{
    return QStringLiteral("( Fechas: ") + Fecha(o.dDesde) + QStringLiteral(" -- ") + Fecha(o.dHasta) + QStringLiteral(" )")
        + (o.lCriterioCaja ? QStringLiteral(" / Utilizando criterio de caja en facturas que lo incorporen.") : QString());
}

QString NotaCriterioCaja()
{
    return QStringLiteral("Nota: Las facturas con criterio de caja de periodos anteiores que tengan pagos realizados en el "
                          "rango de fechas indicado son incluidas en el informe.");
}

QString NotaResumen()
{
    return QStringLiteral("Nota: Los tipos de IVA Autorepercutidos figuran con cuota cero. Sin embargo en las liquidaciones "
                          "figurarán con su cuota calculada tanto en la sección de IVA devengado como deducible.");
}

QString Tasa(double n)
{
    return es().toString(n, 'f', 2);
}

QString TasaResumen(double n)
{
    // Whole rates print as integers right-aligned to width 2 (4 gives " 4", 21 gives "21"). Others
    // use the shortest Spanish decimal, e.g. 5.2 gives "5,2".
    const qint64 nCent = Importes::Centimos(n);
    if (nCent % 100 == 0)
        return QStringLiteral("%1").arg(nCent / 100, 2);
    return es().toString(n, 'f', QLocale::FloatingPointShortest);
}

QString TextoTipoResumen(qint64 nCodigo, int nTipo, int nClaveHacienda, double nIva, double nRecargo, bool l347)
{
    const QString cCod = QStringLiteral("Cod: ") + QString::number(nCodigo);
    const QString c347 = QStringLiteral(", 347: ") + (l347 ? QStringLiteral("Sí") : QStringLiteral("No"));
    // For issued types with tax key 5 the rates depend on the customer's country (see Tasas), so
    // no single figure is shown.
    if (nTipo == 2 && nClaveHacienda == 5)
        return cCod + QStringLiteral(", Iva %: variable, Rec %: variable") + c347;
    return cCod + QStringLiteral(", Iva %: ") + TasaResumen(nIva) + QStringLiteral(", Rec %: ") + TasaResumen(nRecargo) + c347;
}

QString TextoClaveHacienda(const QStringList& aClaves, int nClave)
{
    // A key beyond the list gives e.g. "12: No definida".
    if (nClave >= 0 && nClave < aClaves.size())
        return aClaves.at(nClave);
    return QString::number(nClave) + QStringLiteral(": No definida");
}

// ---------------------------------------------------------------- VAT types

TTiposIva::TTiposIva()
{
    // Without services the table stays empty and Tasas answers false for every code.
    if (!OSRV)
        return;
    for (int nTipo : {1, 2})
        for (const QVariantList& a : OSRV->ArrayTiposIva(nTipo == 1 ? QStringLiteral("S") : QStringLiteral("R"))) {
            // Codigo, Nombre, Iva, Recargo, ..., ClaveHacienda (8), OnLine (9)
            TTipo t;
            // Columns are read by position. QHash::insert replaces, so a code present in both
            // lists keeps the issued ("R") type's values.
            t.nIva = a.value(2).toDouble();
            t.nRec = a.value(3).toDouble();
            t.cClaveHacienda = a.value(8).toString().trimmed();
            t.cOnLine = a.value(9).toString();
            t.nTipo = nTipo;
            m_hTipos.insert(a.value(0).toLongLong(), t);
        }
}

bool TTiposIva::Tasas(qint64 nCodigo, bool lEmitida, const QString& cPais, double& nIva, double& nRec) const
{
    const auto it = m_hTipos.constFind(nCodigo);
    // Code 0 never has rates, even if a type carries it.
    if (nCodigo == 0 || it == m_hTipos.constEnd())
        return false;
    nIva = it->nIva;
    nRec = it->nRec;
    const QString cP = cPais.trimmed().toUpper();
    // The type's own rates are kept unless the invoice is issued, the key is "5", a country other
    // than Spain is given and the services exist.
    if (!lEmitida || it->cClaveHacienda != QLatin1String("5") || cP.isEmpty() || cP == QLatin1String("ES") || !OSRV)
        return true;
    // Only a country the type lists changes the rates; the services' lookup
    // answers 0 for the others, where the book keeps the type's own.
    static const QRegularExpression reLinea(QStringLiteral("\r\n|\n|\r"));
    bool lListado = false;
    for (const QString& l : it->cOnLine.split(reLinea))
        lListado = lListado || l.trimmed().startsWith(cP + QLatin1Char(';'), Qt::CaseInsensitive);
    if (!lListado)
        return true;
    TCiHash h;
    h.insert(QStringLiteral("Codigo"), nCodigo);
    h.insert(QStringLiteral("Tipo"), it->nTipo);
    h.insert(QStringLiteral("ClaveHacienda"), it->cClaveHacienda);
    h.insert(QStringLiteral("OnLine"), it->cOnLine);
    h.insert(QStringLiteral("Iva"), it->nIva);
    h.insert(QStringLiteral("Recargo"), it->nRec);
    // The hash carries the type's own values; the answer replaces nIva, and nRec is passed by
    // address for the services to fill.
    nIva = OSRV->GetExCuotaIva(h, cP, &nRec);
    return true;
}

QString TTiposIva::Texto(qint64 nCodigo, bool lEmitida, const QString& cPais, bool lConRecargo) const
{
    double nIva = 0, nRec = 0;
    // Unknown codes, and code 0, give an empty text.
    if (!Tasas(nCodigo, lEmitida, cPais, nIva, nRec))
        return QString();
    // The type's surcharge rate only where the invoice charged it: most
    // customers are not under the equivalence surcharge.
    if (!lConRecargo || nRec == 0)
        return Tasa(nIva);
    // e.g. 21 with a 5,2 surcharge gives "21,00 + 5,20".
    return Tasa(nIva) + QStringLiteral(" + ") + Tasa(nRec);
}

} // namespace LibrosIva
