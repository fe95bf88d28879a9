#include "journal/listings/ListadosLibros.h"

#include "platform/sql/Dataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TReport.h"

namespace {

QDate fechaDe(const QVariant& u)
{
    return u.typeId() == QMetaType::QDate ? u.toDate() : QDate::fromString(u.toString().left(10), Qt::ISODate);
}

QString dma(const QDate& d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

// Fonts of the books: 1 Arial Narrow 10, 2 the same 12 bold, 3 the same 8,
// 4 the first struck through (indexes 0 to 3 of the report's fonts).
void fuentesLibro(TReport& r)
{
    const QString cNarrow = QStringLiteral("Arial Narrow");
    QFont f4(cNarrow, 10);
    f4.setStrikeOut(true);
    r.aFonts = {QFont(cNarrow, 10), QFont(cNarrow, 12, QFont::Bold), QFont(cNarrow, 8), f4};
    r.oDataFont = r.aFonts.at(0);
    r.oTitleFont = r.aFonts.at(1);
    r.oHeaderFont = r.aFonts.at(2);
}

// The columns of the ledger feed rows.
enum ColExtracto { eFecha, eDiario, eDesc, eDebe, eHaber, eSaldo, eAsiento, eCuenta, eClase, eColor, ePunteo, eParte, eNombre };
// Row kinds: a line, an empty row, the account heading, the opening
// balances, the closing sums.
enum Clase { cLinea, cVacia, cCabecera, cAnteriores, cGeneral };

} // namespace

QString ImporteHoja(double n)
{
    return QString::number(Importes::Redondea(n), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::unique_ptr<TReport> ListadoExtractos(const TOpcionesExtracto& o)
{
    if (!OSRV)
        return nullptr;
    const std::shared_ptr<vsql::Dataset> oDs = OSRV->ListadoExtracto(o.cCtaIni, o.cCtaFin, o.dDesde, o.dHasta);
    if (!oDs)
        return nullptr;
    return ListadoExtractos(o, *oDs);
}

std::unique_ptr<TReport> ListadoExtractos(const TOpcionesExtracto& o, const vsql::AbstractDataset& oFilas)
{
    if (oFilas.rowCount() == 0) {
        VLMMSGINFO(QStringLiteral("Ninguna cuenta a imprimir en el rango indicado."));
        return nullptr;
    }
    const bool lHoja = o.nTipo == 3;
    const bool lSalto = o.lSalto && !lHoja;
    auto r = std::make_unique<TReport>(QStringLiteral("Extracto de cuentas"));
    fuentesLibro(*r);
    r->aTitle = {QString(), QStringLiteral("*** EXTRACTOS DE CUENTAS CONTABLES ***"), QString(),
                 QStringLiteral("(") + dma(o.dDesde) + QStringLiteral(" -- ") + dma(o.dHasta) + QStringLiteral(")")};
    r->nTitleBold = 1;
    if (lSalto) {
        r->oHeader = {TRptLine{}};  // the company's header
        r->bPageTitle = [](QStringList& aTit, const TRptRow& f) {
            aTit[1] = QStringLiteral("*** ") + f.pDs->value(f.nRow, eCuenta).toString().trimmed() + QLatin1Char(' ')
                + f.pDs->value(f.nRow, eNombre).toString().trimmed() + QStringLiteral(" ***");
        };
    } else {
        TRptLine l;
        l.bText = [](int) { return ReportEmpresaAnio(); };
        l.bRight = [](int n) { return QStringLiteral("Página: ") + QString::number(n); };
        r->oHeader = {l};
    }
    r->nPage = std::max(1, o.nPagina);
    r->lGrandTotal = false;
    const QString cPic = QStringLiteral("@E 999,999,999.99");
    // Widths in the installed narrow font: a whole date and whole headings.
    r->AddColumn({{QStringLiteral("Fecha")}, TReport::Col(eFecha), 10, Qt::AlignRight, QStringLiteral("99-99-9999")});
    r->AddColumn({{QStringLiteral("Diario")}, TReport::Col(eDiario), 6, Qt::AlignHCenter, QStringLiteral("@!")});
    r->AddColumn({{QStringLiteral("Descripción")}, TReport::Col(eDesc), 40, Qt::AlignLeft});
    r->AddColumn({{QStringLiteral("Importe Debe")}, TReport::Col(eDebe), 14, Qt::AlignRight, cPic, true});
    r->AddColumn({{QStringLiteral("Importe Haber")}, TReport::Col(eHaber), 14, Qt::AlignRight, cPic, true});
    r->AddColumn({{QStringLiteral("Saldo")}, TReport::Col(eSaldo), 14, Qt::AlignRight, cPic});
    r->AddColumn({{QStringLiteral("Asiento")}, TReport::Col(eAsiento), 9, Qt::AlignRight, QStringLiteral("@E 9,999,999")});

    const int kCuenta = oFilas.columnIndex(QStringLiteral("Cuenta")), kNombre = oFilas.columnIndex(QStringLiteral("Nombre")),
              kFecha = oFilas.columnIndex(QStringLiteral("Fecha")), kDiario = oFilas.columnIndex(QStringLiteral("Diario")),
              kAsiento = oFilas.columnIndex(QStringLiteral("Asiento")), kConcepto = oFilas.columnIndex(QStringLiteral("Concepto")),
              kTipo = oFilas.columnIndex(QStringLiteral("Tipo")), kImporte = oFilas.columnIndex(QStringLiteral("Importe")),
              kColor = oFilas.columnIndex(QStringLiteral("COLOR")), kPunteo = oFilas.columnIndex(QStringLiteral("Punteo"));
    auto fila = [&](Clase n, const QString& cCta, const QString& cNom, const QChar& cParte) {
        QVariantList a(eNombre + 1);
        a[eCuenta] = cCta;
        a[eClase] = static_cast<int>(n);
        a[eParte] = QString(cCta + cParte);
        a[eNombre] = cNom;
        return a;
    };
    auto importe = [&](qint64 n) { return lHoja ? QVariant(ImporteHoja(Importes::DeCentimos(n))) : QVariant(Importes::DeCentimos(n)); };
    for (int i = 0; i < oFilas.rowCount();) {
        const QString cCta = oFilas.value(i, kCuenta).toString();
        const QString cNom = oFilas.value(i, kNombre).toString().trimmed();
        // The account's opening balance: its movements of the year up to
        // the day before the first date.
        const qint64 nAnt = Importes::Centimos(OSRV ? OSRV->GetSaldoAnteriorCuenta(cCta.trimmed(), o.dDesde) : 0.0);
        qint64 nSaldo = nAnt, nDebe = 0, nHaber = 0;
        if (lHoja) {
            QVariantList a = fila(cCabecera, cCta, cNom, QLatin1Char('L'));
            a[eFecha] = cCta.trimmed() + QLatin1Char(' ') + cNom;
            r->AddLine(a);
            r->AddLine(fila(cVacia, cCta, cNom, QLatin1Char('L')));
        } else {
            r->AddLine(fila(cVacia, cCta, cNom, QLatin1Char('L')));
            if (!lSalto) {
                QVariantList a = fila(cCabecera, cCta, cNom, QLatin1Char('L'));
                a[eFecha] = cCta.trimmed() + QStringLiteral(": ") + cNom;
                r->AddLine(a);
            }
        }
        QVariantList aAnt = fila(cAnteriores, cCta, cNom, QLatin1Char('L'));
        aAnt[eDesc] = lHoja ? QStringLiteral("Saldos anteriores ...") : QStringLiteral("SALDOS ANTERIORES ...");
        aAnt[eDebe] = importe(nAnt > 0 ? nAnt : 0);
        aAnt[eHaber] = importe(nAnt < 0 ? -nAnt : 0);
        if (!lHoja)
            aAnt[eSaldo] = Importes::DeCentimos(nAnt);
        r->AddLine(aAnt);
        if (!lHoja)
            r->AddLine(fila(cVacia, cCta, cNom, QLatin1Char('L')));
        for (; i < oFilas.rowCount() && oFilas.value(i, kCuenta).toString() == cCta; ++i) {
            const qint64 n = Importes::Centimos(oFilas.value(i, kImporte).toDouble());
            const bool lD = oFilas.value(i, kTipo).toString().trimmed().compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0;
            nSaldo += lD ? n : -n;
            (lD ? nDebe : nHaber) += n;
            QVariantList a = fila(cLinea, cCta, cNom, QLatin1Char('L'));
            a[eFecha] = fechaDe(oFilas.value(i, kFecha));
            a[eDiario] = oFilas.value(i, kDiario).toString().trimmed();
            a[eDesc] = oFilas.value(i, kConcepto).toString().trimmed();
            a[eDebe] = Importes::DeCentimos(lD ? n : 0);
            a[eHaber] = Importes::DeCentimos(lD ? 0 : n);
            a[eSaldo] = Importes::DeCentimos(nSaldo);
            a[eAsiento] = oFilas.value(i, kAsiento).toLongLong();
            a[eColor] = oFilas.value(i, kColor).toInt();
            a[ePunteo] = oFilas.value(i, kPunteo).toBool();
            r->AddLine(a);
        }
        // Each side adds up what was printed above it: the opening balance
        // and the period's lines.
        QVariantList aGen = fila(cGeneral, cCta, cNom, QLatin1Char('T'));
        aGen[eDesc] = lHoja ? QStringLiteral("Total general ...") : QStringLiteral("TOTAL GENERAL ...");
        aGen[eDebe] = importe(nDebe + (nAnt > 0 ? nAnt : 0));
        aGen[eHaber] = importe(nHaber + (nAnt < 0 ? -nAnt : 0));
        r->AddLine(aGen);
        if (lHoja)
            r->AddLine(fila(cVacia, cCta, cNom, QLatin1Char('T')));
    }
    // Per account: no header nor footer of its own, a page of its own when
    // asked; inside it the period's lines close with their totals and the
    // general sums follow without any.
    TRptGroup gCuenta;
    gCuenta.bGroup = TReport::Col(eCuenta);
    gCuenta.bHeader = [](const QVariant&) { return QString(); };
    gCuenta.bFooter = [](const QVariant&) { return QString(); };
    gCuenta.lNullNoFooter = true;
    gCuenta.lEject = lSalto;
    r->AddGroup(gCuenta);
    TRptGroup gParte;
    gParte.bGroup = TReport::Col(eParte);
    gParte.bHeader = [](const QVariant&) { return QString(); };
    gParte.bFooter = [](const QVariant& u) {
        return u.toString().endsWith(QLatin1Char('L')) ? QStringLiteral("Total periodo ...") : QString();
    };
    gParte.lNullNoFooter = true;
    r->AddGroup(gParte);
    r->bStyle = [lHoja](const TRptRow& f) {
        TRptStyle e;
        const int n = f.pDs->value(f.nRow, eClase).toInt();
        e.lNoTotal = n != cLinea;
        if (n == cCabecera) {
            e.nSpan = eFecha;
            e.nHeight = lHoja ? 1 : 1.9;
        }
        if (n == cVacia && !lHoja)
            e.nKeep = 4;
        return e;
    };
    const bool lTachar = o.lTachar;
    r->bFont = [lTachar](const TRptRow& f, int nCol) {
        const int n = f.pDs->value(f.nRow, eClase).toInt();
        if (n == cCabecera)
            return 1;
        if (lTachar && n == cLinea && (nCol == eDebe || nCol == eHaber) && f.pDs->value(f.nRow, nCol).toDouble() != 0)
            return f.pDs->value(f.nRow, ePunteo).toBool() ? 3 : 0;
        return -1;
    };
    if (o.lColores)
        r->bColor = [](const TRptRow& f) {
            return f.pDs->value(f.nRow, eClase).toInt() == cLinea ? f.pDs->value(f.nRow, eColor).toInt() : 0;
        };
    return r;
}

// ---------------------------------------------------------------- journal book

namespace {
enum ColDiario { dFecha, dDocum, dCuenta, dDesc, dDebe, dHaber, dAsiento, dClaveFecha, dClaveDoc, dColor };
}

QStringList DiariosEnOrden()
{
    return {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
            QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("C")};
}

int SiguientePaginaLibro(int nUltima, bool lDuplex)
{
    int n = nUltima + 1;
    if (lDuplex && n % 2 == 0)
        ++n;
    return n;
}

std::unique_ptr<TReport> ListadoLibroDiario(const TOpcionesDiario& o, const vsql::AbstractDataset& oFilas)
{
    auto r = std::make_unique<TReport>(QStringLiteral("Libro Diario"));
    fuentesLibro(*r);
    const QString cNombre = OSRV ? OSRV->GetDiarioTipo(o.cDiario) : QString();
    r->aTitle = {QStringLiteral("*** LIBRO DIARIO ") + cNombre.trimmed().toUpper() + QStringLiteral(" ***"), QString(),
                 QStringLiteral("(") + dma(o.dDesde) + QStringLiteral(" -- ") + dma(o.dHasta) + QStringLiteral(")")};
    r->oHeader = {TRptLine{}};
    r->nPage = std::max(1, o.nPagina);
    const QString cPic = QStringLiteral("@E 99,999,999.99");
    r->AddColumn({{QStringLiteral("Fecha")}, TReport::Col(dFecha), 10, Qt::AlignRight, QStringLiteral("99-99-9999")});
    r->AddColumn({{QStringLiteral("Doc.")}, TReport::Col(dDocum), 4, Qt::AlignRight, QStringLiteral("@E 999")});
    r->AddColumn({{QStringLiteral("Cuenta")}, TReport::Col(dCuenta), 11, Qt::AlignLeft});
    r->AddColumn({{QStringLiteral("Descripción / Nombre de la Cuenta")}, TReport::Col(dDesc), 40, Qt::AlignLeft});
    r->AddColumn({{QStringLiteral("Debe")}, TReport::Col(dDebe), 13, Qt::AlignRight, cPic, true});
    r->AddColumn({{QStringLiteral("Haber")}, TReport::Col(dHaber), 13, Qt::AlignRight, cPic, true});
    if (o.lNumAsiento)
        r->AddColumn({{QStringLiteral("Nº asiento")}, TReport::Col(dAsiento), 9, Qt::AlignRight, QStringLiteral("@E 9,999,999")});

    const int kFecha = oFilas.columnIndex(QStringLiteral("FECHA")), kDocum = oFilas.columnIndex(QStringLiteral("DOCUM")),
              kCuenta = oFilas.columnIndex(QStringLiteral("CUENTA")), kConcepto = oFilas.columnIndex(QStringLiteral("CONCEPTO")),
              kTipo = oFilas.columnIndex(QStringLiteral("TIPO")), kImporte = oFilas.columnIndex(QStringLiteral("IMPORTE")),
              kAsiento = oFilas.columnIndex(QStringLiteral("ASIENTO")), kNomCta = oFilas.columnIndex(QStringLiteral("NOMCTA")),
              kColor = oFilas.columnIndex(QStringLiteral("COLOR"));
    for (int i = 0; i < oFilas.rowCount(); ++i) {
        const QDate d = fechaDe(oFilas.value(i, kFecha));
        const qint64 nDoc = oFilas.value(i, kDocum).toLongLong();
        const double n = Importes::Redondea(oFilas.value(i, kImporte).toDouble());
        const QString cTipo = oFilas.value(i, kTipo).toString().trimmed().toUpper();
        const QString cClaveDoc = dma(d) + QStringLiteral("%1").arg(nDoc, 4);
        QVariantList a(dColor + 1), b(dColor + 1);
        a[dFecha] = d;
        a[dDocum] = nDoc;
        a[dCuenta] = oFilas.value(i, kCuenta).toString().trimmed();
        a[dDesc] = oFilas.value(i, kConcepto).toString().trimmed();
        a[dDebe] = cTipo == QLatin1String("D") ? n : 0.0;
        a[dHaber] = cTipo == QLatin1String("H") ? n : 0.0;
        a[dAsiento] = oFilas.value(i, kAsiento).toLongLong();
        // The second printed line of the row: the account's name.
        b[dDesc] = oFilas.value(i, kNomCta).toString().trimmed();
        for (QVariantList* p : {&a, &b}) {
            (*p)[dClaveFecha] = d;
            (*p)[dClaveDoc] = cClaveDoc;
            (*p)[dColor] = oFilas.value(i, kColor).toInt();
        }
        r->AddLine(a);
        r->AddLine(b);
    }
    if (o.lSubFecha) {
        TRptGroup g;
        g.bGroup = TReport::Col(dClaveFecha);
        g.bHeader = [](const QVariant&) { return QString(); };
        g.bFooter = [](const QVariant& u) { return QStringLiteral("Total Fecha: ") + dma(u.toDate()); };
        g.lEject = o.lSaltoFecha;
        g.lBlankAfter = !o.lSaltoFecha;
        r->AddGroup(g);
    }
    if (o.lSubAsiento) {
        TRptGroup g;
        g.bGroup = TReport::Col(dClaveDoc);
        g.bHeader = [](const QVariant&) { return QString(); };
        g.bFooter = [](const QVariant& u) { return QStringLiteral("Total Doc: ") + u.toString().mid(10).trimmed(); };
        g.lBlankAfter = true;
        r->AddGroup(g);
    }
    if (o.lColores)
        r->bColor = [](const TRptRow& f) { return f.pDs->value(f.nRow, dColor).toInt(); };
    return r;
}
