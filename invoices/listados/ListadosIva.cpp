#include "invoices/listados/ListadosIva.h"

#include "platform/sql/Dataset.h"
#include "platform/sql/MemDataset.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TReport.h"

#include <QHash>

using namespace LibrosIva;

namespace {

// Zero left blank, Spanish separators.
const QString kPicImporte = QStringLiteral("@EZ 999,999,999.99");
const QString kPicImporteE = QStringLiteral("@E 999,999,999.99");

// The frame every listing of the books shares: fonts 1 Arial Narrow 10
// (data), 2 the same 12 bold (title), 3 the same 8 (subtitle and notes);
// the title, an empty line and the subtitle; the company's header line,
// followed by an empty one when asked; no footer.
void marco(TReport& r, const QString& cTitulo, const QString& cSubtitulo, bool lLineaVacia, int nPagina)
{
    const QString cNarrow = QStringLiteral("Arial Narrow");
    r.aFonts = {QFont(cNarrow, 10), QFont(cNarrow, 12, QFont::Bold), QFont(cNarrow, 8)};
    r.oDataFont = r.aFonts.at(0);
    r.oTitleFont = r.aFonts.at(1);
    r.oHeaderFont = r.aFonts.at(2);
    r.aTitle = {cTitulo, QString(), cSubtitulo};
    r.nTitleBold = 0;
    r.nPage = std::max(1, nPagina);
    r.Create();
    TRptLine l;
    l.bText = [](int n) { return OSRV ? OSRV->ReportHeader(n).section(QStringLiteral("||"), 0, 0) : QString(); };
    l.bRight = [](int n) { return OSRV ? OSRV->ReportHeader(n).section(QStringLiteral("||"), 1) : QString(); };
    r.oHeader = {l};
    if (lLineaVacia)
        r.oHeader << TRptLine{[](int) { return QString(); }};
    r.oFooter.clear();
}

TRptColumn columna(const QStringList& aTitulos, int nCol, int nAncho, Qt::Alignment nAlin = {}, const QString& cPic = QString(),
                   bool lTotal = false)
{
    TRptColumn c;
    c.aTitles = aTitulos;
    c.bData = TReport::Col(nCol);
    c.nWidth = nAncho;
    c.nAlign = nAlin;
    c.cPicture = cPic;
    c.lTotal = lTotal;
    return c;
}

// Kinds of the rows fed to the listings: an invoice's line, a payment
// line, an empty line, the end note, the closing total.
enum Clase { cLinea, cPago, cVacia, cNota, cTotal };

// Rows of a listing fed line by line: nCols visible columns, then the
// group keys, the row's kind and whether it starts a new page.
struct TFilas {
    int nCols;
    int nGrupos;
    TReport& r;
    int kClase() const { return nCols + nGrupos; }
    int kSalto() const { return nCols + nGrupos + 1; }
    QVariantList nueva(Clase n, const QStringList& aGrupos) const
    {
        QVariantList a(nCols + nGrupos + 2);
        for (int g = 0; g < nGrupos; ++g)
            a[nCols + g] = aGrupos.value(g);
        a[kClase()] = static_cast<int>(n);
        a[kSalto()] = false;
        return a;
    }
    // Groups keyed by their footer text; an empty key (the note and the
    // closing lines) prints no footer.
    void grupos(bool lBlanco) const
    {
        for (int g = 0; g < nGrupos; ++g) {
            TRptGroup o;
            o.bGroup = TReport::Col(nCols + g);
            o.bHeader = [](const QVariant&) { return QString(); };
            o.bFooter = [](const QVariant& u) { return u.toString().isEmpty() ? QString() : u.toString(); };
            o.lNullNoFooter = true;
            o.lBlankAfter = lBlanco;
            r.AddGroup(o);
        }
    }
    // The closing total of the books (base, VAT, surcharge and total in
    // cents, under aCols) and, with the cash-basis detail, the end note in
    // the first column.
    void cierre(int kTexto, const QList<int>& aCols, const qint64* aSuma, bool lNota) const
    {
        QVariantList t = nueva(cTotal, QStringList(nGrupos));
        t[kTexto] = QStringLiteral("Total general");
        for (int i = 0; i < aCols.size(); ++i)
            t[aCols.at(i)] = Importes::DeCentimos(aSuma[i]);
        r.AddLine(t);
        if (!lNota)
            return;
        r.AddLine(nueva(cVacia, QStringList(nGrupos)));
        QVariantList a = nueva(cNota, QStringList(nGrupos));
        a[0] = NotaCriterioCaja();
        r.AddLine(a);
    }
    // Amounts of payments, notes and closing lines add to no total; the
    // note prints across in font 3; an invoice's block stays on one page.
    void estilo(int nBloque) const
    {
        const int kc = kClase(), ks = kSalto();
        r.bStyle = [kc, nBloque](const TRptRow& f) {
            TRptStyle s;
            const int n = f.pDs->value(f.nRow, kc).toInt();
            s.lNoTotal = n != cLinea;
            if (n == cNota)
                s.nSpan = 0;
            if (n == cLinea && nBloque > 1)
                s.nKeep = nBloque;
            return s;
        };
        r.bFont = [kc](const TRptRow& f, int) { return f.pDs->value(f.nRow, kc).toInt() == cNota ? 2 : -1; };
        r.bBold = [kc](const TRptRow& f) { return f.pDs->value(f.nRow, kc).toInt() == cTotal; };
        r.bEject = [ks](const TRptRow& f) { return f.pDs->value(f.nRow, ks).toBool(); };
    }
};

QString tercero(const QVariant& uCodigo, const QVariant& uNombre, const QVariant& uCif)
{
    return uCodigo.toString() + QStringLiteral(": ") + uNombre.toString().trimmed() + QStringLiteral(" (")
        + uCif.toString().trimmed() + QLatin1Char(')');
}

// The payments of a cash-basis invoice: FECPAGO, ASIENTOPAG, FPADES,
// CUENTABANCARIA, BASEPAGO, IVAPAGO.
std::shared_ptr<vsql::MemDataset> pagos(qint64 nAsiento)
{
    std::shared_ptr<vsql::MemDataset> oDs;
    if (!OSRV || !OSRV->DatasetCriterioCaja(oDs, nAsiento) || !oDs)
        return nullptr;
    return oDs;
}

QString formaPago(const vsql::AbstractDataset& p, int i)
{
    const QString cCta = p.value(i, QStringLiteral("CuentaBancaria")).toString().trimmed();
    return p.value(i, QStringLiteral("FpaDes")).toString().trimmed()
        + (cCta.isEmpty() ? QString() : QStringLiteral(" (") + cCta + QLatin1Char(')'));
}

QString tasaPago(double nBase, double nIva)
{
    return Importes::EsCero(nBase) ? QString() : Tasa(Importes::Redondea(nIva * 100.0 / nBase));
}

} // namespace

// ---------------------------------------------------------------- VAT book

std::unique_ptr<TReport> ListadoLibroIva(const TOpcionesLibroIva& o)
{
    if (!OSRV)
        return nullptr;
    auto oDs = OSRV->ListadoIva(o.nTipo, o.dDesde, o.dHasta, o.cTerIni.trimmed(), o.cTerFin.trimmed(), o.nOrden, o.lCriterioCaja);
    return oDs ? ListadoLibroIva(o, *oDs) : nullptr;
}

std::unique_ptr<TReport> ListadoLibroIva(const TOpcionesLibroIva& o, const vsql::AbstractDataset& oFilas)
{
    auto r = std::make_unique<TReport>(QStringLiteral("Libro de Iva"));
    marco(*r, Titulo(o), Subtitulo(o), false, o.nPagina);
    r->lGrandTotal = false;
    enum { eCaja, eReg, eFecha, eTexto, eTasas, eBase, eIva, eRec, eTotal, eCols };
    const bool lEmitida = o.nTipo == 2;
    r->AddColumn(columna({QStringLiteral("Cr. Caja")}, eCaja, 8, Qt::AlignHCenter));
    r->AddColumn(columna({QStringLiteral("Registro")}, eReg, 9, Qt::AlignRight, QStringLiteral("@E 9,999,999")));
    r->AddColumn(columna({QStringLiteral("Fecha")}, eFecha, 10, Qt::AlignHCenter, QStringLiteral("99-99-9999")));
    r->AddColumn(columna({(lEmitida ? QStringLiteral("Cliente") : QStringLiteral("Proveedor")) + QStringLiteral(" / Concepto / Documento")},
                         eTexto, 50, Qt::AlignLeft));
    r->AddColumn(columna({QStringLiteral("Tipo %")}, eTasas, 11, Qt::AlignRight));
    r->AddColumn(columna({QStringLiteral("Base Imponible")}, eBase, 14, Qt::AlignRight, kPicImporte, true));
    r->AddColumn(columna({QStringLiteral("Cuota Iva")}, eIva, 14, Qt::AlignRight, kPicImporte, true));
    r->AddColumn(columna({QStringLiteral("Cuota recargo")}, eRec, 14, Qt::AlignRight, kPicImporte, true));
    r->AddColumn(columna({QStringLiteral("Total")}, eTotal, 14, Qt::AlignRight, kPicImporte, true));

    const bool lSub = (o.nOrden == 1 && o.lSubFecha) || (o.nOrden == 2 && o.lSubTercero);
    const bool lSalto = lSub && ((o.nOrden == 1 && o.lSaltoFecha) || (o.nOrden == 2 && o.lSaltoTercero));
    TFilas f{eCols, lSub ? 1 : 0, *r};
    if (lSub)
        f.grupos(!lSalto);
    f.estilo(3);

    const LibrosIva::TTiposIva oTipos;
    qint64 aSuma[4] = {0, 0, 0, 0};
    QString cGrupoAnt;
    for (int i = 0; i < oFilas.rowCount(); ++i) {
        auto v = [&](const char* c) { return oFilas.value(i, QLatin1String(c)); };
        const QDate dFecha = FechaDe(v("FECHA"));
        const QString cTer = tercero(v("SUJETO"), v("TERNOM"), v("TERCIF"));
        QString cGrupo;
        if (lSub)
            cGrupo = QStringLiteral("Total ") + (o.nOrden == 1 ? Fecha(dFecha) : cTer);
        const bool lCaja = v("CRITCAJA").toBool() || v("CRITCAJA").toInt() != 0;
        const QString cAbona = v("ABONADOC").toString().trimmed();
        const QStringList aTexto{cTer, v("CONCEPTO").toString().trimmed(),
                                 v("NUMDOC").toString().trimmed()
                                     + (cAbona.isEmpty() ? QString() : QStringLiteral(" ( abona a: ") + cAbona + QLatin1Char(')'))};
        for (int n = 1; n <= 3; ++n) {
            QVariantList a = f.nueva(cLinea, {cGrupo});
            if (n == 1) {
                a[eCaja] = lCaja ? QStringLiteral("Sí") : QStringLiteral("No");
                a[eReg] = i + 1;
                a[eFecha] = dFecha;
                a[f.kSalto()] = lSalto && i > 0 && cGrupo != cGrupoAnt;
            }
            a[eTexto] = aTexto.at(n - 1);
            const qint64 nB = Importes::Centimos(v(qPrintable(QStringLiteral("BASE%1").arg(n))).toDouble());
            const qint64 nI = Importes::Centimos(v(qPrintable(QStringLiteral("IVA%1").arg(n))).toDouble());
            const qint64 nR = Importes::Centimos(v(qPrintable(QStringLiteral("REC%1").arg(n))).toDouble());
            a[eTasas] = oTipos.Texto(v(qPrintable(QStringLiteral("CODIVA%1").arg(n))).toLongLong(), lEmitida, v("TERPAIS").toString(),
                                     nR != 0);
            a[eBase] = Importes::DeCentimos(nB);
            a[eIva] = Importes::DeCentimos(nI);
            a[eRec] = Importes::DeCentimos(nR);
            a[eTotal] = Importes::DeCentimos(nB + nI + nR);
            aSuma[0] += nB;
            aSuma[1] += nI;
            aSuma[2] += nR;
            aSuma[3] += nB + nI + nR;
            r->AddLine(a);
        }
        cGrupoAnt = cGrupo;
        if (!(o.lCriterioCaja && lCaja))
            continue;
        const auto p = pagos(v("ASIENTO").toLongLong());
        if (!p)
            continue;
        for (int k = 0; k < p->rowCount(); ++k) {
            const double nBase = p->value(k, QStringLiteral("BasePago")).toDouble();
            const double nIva = p->value(k, QStringLiteral("IvaPago")).toDouble();
            QVariantList a = f.nueva(cPago, {cGrupo});
            if (k == 0)
                a[eCaja] = QStringLiteral("Pagos:");
            a[eReg] = p->value(k, QStringLiteral("AsientoPag")).toLongLong();
            a[eFecha] = FechaDe(p->value(k, QStringLiteral("FecPago")));
            a[eTexto] = formaPago(*p, k);
            a[eTasas] = tasaPago(nBase, nIva);
            a[eBase] = nBase;
            a[eIva] = nIva;
            a[eTotal] = Importes::DeCentimos(Importes::Centimos(nBase) + Importes::Centimos(nIva));
            r->AddLine(a);
        }
        if (p->rowCount() > 0)
            r->AddLine(f.nueva(cVacia, {cGrupo}));
    }
    f.cierre(eTexto, {eBase, eIva, eRec, eTotal}, aSuma, o.lCriterioCaja);
    return r;
}

// ---------------------------------------------------------------- VAT report

std::unique_ptr<TReport> ListadoInformeIva(const TOpcionesInformeIva& o)
{
    if (!OSRV)
        return nullptr;
    auto oDs = OSRV->InformeIva(o.nTipo, o.dDesde, o.dHasta, o.cTerIni.trimmed(), o.cTerFin.trimmed(), o.nClaveIni, o.nClaveFin,
                                o.nHacIni, o.nHacFin, o.nOrden, true);
    return oDs ? ListadoInformeIva(o, *oDs) : nullptr;
}

std::unique_ptr<TReport> ListadoInformeIva(const TOpcionesInformeIva& o, const vsql::AbstractDataset& oFilas)
{
    auto r = std::make_unique<TReport>(QStringLiteral("Informe de Iva"));
    marco(*r, Titulo(o), Subtitulo(o), true, o.nPagina);
    r->lGrandTotal = false;
    enum { eCaja, eFecha, eTexto, eTasa, eClave, eBase, eIva, eRec, eTotal, eCols };
    const bool lEmitida = o.nTipo == 2;
    r->AddColumn(columna({QStringLiteral("Cr. Caja")}, eCaja, 8, Qt::AlignHCenter));
    r->AddColumn(columna({QStringLiteral("Fecha"), QStringLiteral("Tipo IVA")}, eFecha, 10, Qt::AlignLeft, QStringLiteral("99-99-9999")));
    r->AddColumn(columna({lEmitida ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"), QStringLiteral("Concepto"),
                          QStringLiteral("Documento")},
                         eTexto, 50, Qt::AlignLeft));
    r->AddColumn(columna({QStringLiteral("Iva %"), QStringLiteral("Rec %")}, eTasa, 7, Qt::AlignRight, QStringLiteral("@E 999.99")));
    r->AddColumn(columna({QStringLiteral("Clave Interna"), QStringLiteral("Clave Hacienda")}, eClave, 14, Qt::AlignRight,
                         QStringLiteral("@E 999")));
    r->AddColumn(columna({QStringLiteral("Base Imponible")}, eBase, 14, Qt::AlignRight, kPicImporteE, true));
    r->AddColumn(columna({QStringLiteral("Cuota Iva")}, eIva, 14, Qt::AlignRight, kPicImporteE, true));
    r->AddColumn(columna({QStringLiteral("Cuota recargo")}, eRec, 14, Qt::AlignRight, kPicImporteE, true));
    r->AddColumn(columna({QStringLiteral("Total")}, eTotal, 14, Qt::AlignRight, kPicImporte, true));
    TFilas f{eCols, o.lSubtotales ? 1 : 0, *r};
    if (o.lSubtotales)
        f.grupos(true);
    f.estilo(3);

    const LibrosIva::TTiposIva oTipos;
    qint64 aSuma[4] = {0, 0, 0, 0};
    for (int i = 0; i < oFilas.rowCount(); ++i) {
        auto v = [&](const char* c) { return oFilas.value(i, QLatin1String(c)); };
        const QDate dFecha = FechaDe(v("Fecha"));
        const QString cTer = tercero(v("Sujeto"), v("Ternom"), v("TerCif"));
        QString cGrupo;
        if (o.lSubtotales)
            cGrupo = QStringLiteral("Total ")
                + (o.nOrden == 2   ? cTer
                   : o.nOrden == 3 ? QStringLiteral("Clave Interna ") + v("Clave").toString()
                   : o.nOrden == 4 ? QStringLiteral("Clave Hacienda ") + v("ClaveHacienda").toString()
                                   : Fecha(dFecha));
        const bool lCaja = v("CritCaja").toInt() != 0;
        const qint64 nCodigo = v("CodIva").toLongLong();
        double nIvaPor = v("IvaPor").toDouble(), nRecPor = v("IvaRec").toDouble();
        oTipos.Tasas(nCodigo, lEmitida, v("TerPais").toString(), nIvaPor, nRecPor);
        const qint64 nB = Importes::Centimos(v("Base").toDouble()), nI = Importes::Centimos(v("Iva").toDouble()),
                     nR = Importes::Centimos(v("Rec").toDouble());
        QVariantList a1 = f.nueva(cLinea, {cGrupo}), a2 = f.nueva(cLinea, {cGrupo}), a3 = f.nueva(cLinea, {cGrupo});
        a1[eCaja] = lCaja ? QStringLiteral("Sí") : QStringLiteral("No");
        a1[eFecha] = dFecha;
        a2[eFecha] = QString::number(nCodigo);
        if (v("AutoRep").toInt() != 0)
            a3[eFecha] = QStringLiteral("Autoreper.");
        a1[eTexto] = cTer;
        a2[eTexto] = v("Concepto").toString().trimmed();
        a3[eTexto] = v("Numdoc").toString().trimmed();
        a1[eTasa] = nIvaPor;
        // The surcharge rate only where a surcharge was charged.
        if (nR != 0)
            a2[eTasa] = nRecPor;
        a1[eClave] = v("Clave").toInt();
        a2[eClave] = v("ClaveHacienda").toInt();
        a1[eBase] = Importes::DeCentimos(nB);
        a1[eIva] = Importes::DeCentimos(nI);
        a1[eRec] = Importes::DeCentimos(nR);
        a1[eTotal] = Importes::DeCentimos(nB + nI + nR);
        aSuma[0] += nB;
        aSuma[1] += nI;
        aSuma[2] += nR;
        aSuma[3] += nB + nI + nR;
        r->AddLine(a1);
        r->AddLine(a2);
        r->AddLine(a3);
        if (!(o.lCriterioCaja && lCaja))
            continue;
        const auto p = pagos(v("Asiento").toLongLong());
        if (!p)
            continue;
        // The payments of this VAT line's type.
        bool lPrimero = true;
        for (int k = 0; k < p->rowCount(); ++k) {
            if (p->value(k, QStringLiteral("CodIvaID")).toLongLong() != nCodigo)
                continue;
            const double nBase = p->value(k, QStringLiteral("BasePago")).toDouble();
            const double nIva = p->value(k, QStringLiteral("IvaPago")).toDouble();
            QVariantList a = f.nueva(cPago, {cGrupo});
            if (lPrimero)
                a[eCaja] = QStringLiteral("Pagos:");
            lPrimero = false;
            a[eFecha] = FechaDe(p->value(k, QStringLiteral("FecPago")));
            a[eTexto] = formaPago(*p, k);
            a[eTasa] = Importes::EsCero(nBase) ? QVariant() : QVariant(Importes::Redondea(nIva * 100.0 / nBase));
            a[eBase] = nBase;
            a[eIva] = nIva;
            a[eTotal] = Importes::DeCentimos(Importes::Centimos(nBase) + Importes::Centimos(nIva));
            r->AddLine(a);
        }
        if (!lPrimero)
            r->AddLine(f.nueva(cVacia, {cGrupo}));
    }
    f.cierre(eTexto, {eBase, eIva, eRec, eTotal}, aSuma, o.lCriterioCaja);
    return r;
}

// ---------------------------------------------------------------- VAT summary

std::unique_ptr<TReport> ListadoResumenIva(const TOpcionesResumenIva& o)
{
    if (!OSRV)
        return nullptr;
    auto oDs = OSRV->ResumenIva(o.dDesde, o.dHasta, o.nOrden, o.lCriterioCaja);
    return oDs ? ListadoResumenIva(o, *oDs) : nullptr;
}

std::unique_ptr<TReport> ListadoResumenIva(const TOpcionesResumenIva& o, const vsql::AbstractDataset& oFilas)
{
    auto r = std::make_unique<TReport>(QStringLiteral("Resumen de Iva"));
    marco(*r, Titulo(o), Subtitulo(o), true, o.nPagina);
    r->lGrandTotal = false;
    enum { eTipo, eDeduc, eClave, eTexto, eBase, eIva, eRec, eCols };
    const QString cPic = QStringLiteral("@E 999,999,999.99");
    r->AddColumn(columna({QStringLiteral("Tipo")}, eTipo, 5, Qt::AlignLeft));
    r->AddColumn(columna({QStringLiteral("Deducible"), QStringLiteral("AutoReper.")}, eDeduc, 11, Qt::AlignHCenter));
    r->AddColumn(columna({QStringLiteral("Clave"), QStringLiteral("Interna")}, eClave, 8, Qt::AlignHCenter));
    r->AddColumn(columna({QStringLiteral("Código y tipo"), QStringLiteral("Nombre"), QStringLiteral("Clave Hacienda")}, eTexto, 60,
                         Qt::AlignLeft));
    r->AddColumn(columna({QStringLiteral("Base Imponible")}, eBase, 16, Qt::AlignRight, cPic, true));
    r->AddColumn(columna({QStringLiteral("Cuota Iva")}, eIva, 16, Qt::AlignRight, cPic, true));
    r->AddColumn(columna({QStringLiteral("Cuota Recargo")}, eRec, 16, Qt::AlignRight, cPic, true));
    TFilas f{eCols, 2, *r};
    f.grupos(false);
    r->aGroups[0].lBlankAfter = true;
    f.estilo(3);

    // The tax-agency keys of each kind, read once per run.
    const QStringList aClavesSop = OSRV ? OSRV->ArrayIvaClavesHacienda(QStringLiteral("S")) : QStringList();
    const QStringList aClavesRep = OSRV ? OSRV->ArrayIvaClavesHacienda(QStringLiteral("R")) : QStringList();
    auto siNo = [](bool l) { return l ? QStringLiteral("Sí") : QStringLiteral("No"); };
    for (int i = 0; i < oFilas.rowCount(); ++i) {
        auto v = [&](const char* c) { return oFilas.value(i, QLatin1String(c)); };
        const double nBase = v("BASE").toDouble(), nIva = v("CUOTAIVA").toDouble(), nRec = v("CUOTAREC").toDouble();
        if (Importes::EsCero(nBase) && Importes::EsCero(nIva) && Importes::EsCero(nRec))
            continue;
        const int nTipo = v("TIPO").toInt();
        const bool lDeduc = v("DEDUCIBLE").toBool() || v("DEDUCIBLE").toInt() != 0;
        const int nClave = v("CLAVE").toInt(), nHac = v("CLAVEHACIENDA").toInt();
        const QString cExterno = (nTipo == 1 ? QStringLiteral("Total Soportado ") : QStringLiteral("Total Repercutido "))
            + (lDeduc ? QString() : QStringLiteral("no ")) + QStringLiteral("deducible");
        const QString cInterno = o.nOrden == 2 ? QStringLiteral("Total Clave Hacienda (%1)").arg(nHac)
                                               : QStringLiteral("Total Clave Interna (%1)").arg(nClave);
        QVariantList a1 = f.nueva(cLinea, {cExterno, cInterno}), a2 = f.nueva(cLinea, {cExterno, cInterno}),
                     a3 = f.nueva(cLinea, {cExterno, cInterno});
        a1[eTipo] = nTipo == 1 ? QStringLiteral("Sop") : QStringLiteral("Rep");
        a1[eDeduc] = siNo(lDeduc);
        a2[eDeduc] = siNo(v("AUTOREP").toBool() || v("AUTOREP").toInt() != 0);
        a1[eClave] = QString::number(nClave);
        a1[eTexto] = TextoTipoResumen(v("CODIGO").toLongLong(), nTipo, nHac, v("IVA").toDouble(), v("RECARGO").toDouble(),
                                      v("INCLUIREN347").toBool() || v("INCLUIREN347").toInt() != 0);
        a2[eTexto] = v("NOMBRE").toString().trimmed();
        a3[eTexto] = TextoClaveHacienda(nTipo == 1 ? aClavesSop : aClavesRep, nHac);
        a1[eBase] = nBase;
        a1[eIva] = nIva;
        a1[eRec] = nRec;
        r->AddLine(a1);
        r->AddLine(a2);
        r->AddLine(a3);
    }
    QVariantList a = f.nueva(cNota, {QString(), QString()});
    a[eTipo] = NotaResumen();
    r->AddLine(a);
    return r;
}

// ---------------------------------------------------------------- withholding book

std::unique_ptr<TReport> ListadoRetenciones(const Retenciones::TOpciones& o)
{
    auto oDs = Retenciones::Datos(o);
    return oDs ? ListadoRetenciones(o, *oDs) : nullptr;
}

std::unique_ptr<TReport> ListadoRetenciones(const Retenciones::TOpciones& o, const vsql::AbstractDataset& oFilas)
{
    auto r = std::make_unique<TReport>(QStringLiteral("Libro de Retenciones"));
    marco(*r, Retenciones::Titulo(o), Retenciones::Subtitulo(o), true, o.nPagina);
    enum { eAsiento, eFecha, eTercero, eBase, ePor, eCuota, eClave, eSub, eCols };
    r->AddColumn(columna({QStringLiteral("Asiento")}, eAsiento, 9, Qt::AlignRight, QStringLiteral("@E 999,999,999")));
    r->AddColumn(columna({QStringLiteral("Fecha")}, eFecha, 10, Qt::AlignHCenter, QStringLiteral("99-99-9999")));
    r->AddColumn(columna({o.nTipo == 1 ? QStringLiteral("a Pagar") : QStringLiteral("a Cobrar")}, eTercero, 50, Qt::AlignLeft));
    r->AddColumn(columna({QStringLiteral("Base")}, eBase, 14, Qt::AlignRight, kPicImporteE, true));
    r->AddColumn(columna({QStringLiteral("Tipo %")}, ePor, 8, Qt::AlignRight, QStringLiteral("@E 999.99")));
    r->AddColumn(columna({QStringLiteral("Cuota")}, eCuota, 13, Qt::AlignRight, kPicImporteE, true));
    // "Perceptores": the changes of third party among a key's rows.
    QHash<QString, int> hPerceptores;
    QString cClaveAnt;
    QVariant uSujetoAnt;
    for (int i = 0; i < oFilas.rowCount(); ++i) {
        const QString cClave = oFilas.value(i, QStringLiteral("ClaveIrpf")).toString();
        const QVariant uSujeto = oFilas.value(i, QStringLiteral("Sujeto"));
        if (i == 0 || cClave != cClaveAnt || uSujeto != uSujetoAnt)
            ++hPerceptores[cClave];
        cClaveAnt = cClave;
        uSujetoAnt = uSujeto;
        QVariantList a(eCols);
        a[eAsiento] = oFilas.value(i, QStringLiteral("Asiento"));
        a[eFecha] = FechaDe(oFilas.value(i, QStringLiteral("Fecha")));
        a[eTercero] = tercero(uSujeto, oFilas.value(i, QStringLiteral("Nombre")), oFilas.value(i, QStringLiteral("Cif")));
        a[eBase] = oFilas.value(i, QStringLiteral("BaseIrpf")).toDouble();
        a[ePor] = oFilas.value(i, QStringLiteral("PorIrpf")).toDouble();
        a[eCuota] = oFilas.value(i, QStringLiteral("CuotaIrpf")).toDouble();
        a[eClave] = cClave;
        a[eSub] = cClave + QLatin1Char('-') + oFilas.value(i, QStringLiteral("SubClaveIrpf")).toString();
        r->AddLine(a);
    }
    TRptGroup g1;
    g1.bGroup = TReport::Col(eClave);
    g1.bHeader = [](const QVariant&) { return QString(); };
    g1.bFooter = [hPerceptores](const QVariant& u) {
        return QStringLiteral("Clave: ") + u.toString() + QStringLiteral(" (Perceptores: ")
            + QString::number(hPerceptores.value(u.toString())) + QLatin1Char(')');
    };
    g1.lBlankAfter = true;
    TRptGroup g2;
    g2.bGroup = TReport::Col(eSub);
    g2.bHeader = [](const QVariant&) { return QString(); };
    g2.bFooter = [](const QVariant& u) { return QStringLiteral("Clave-SubClave: ") + u.toString(); };
    r->AddGroup(g1);
    r->AddGroup(g2);
    return r;
}
