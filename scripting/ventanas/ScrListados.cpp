// Listings from processes: TReport under its own name, over the report
// class every listing of the program prints through (company header and
// footer, shading, pictures, totals, groups, preview, printing, PDF and
// spreadsheet). What a listing writes goes where processes may write.

#include "scripting/ventanas/ScrVentanas.h"

#include "platform/script/ScriptError.h"
#include "platform/sql/Dataset.h"
#include "scripting/ScrEnlaces.h"
#include "scripting/ScriptHost.h"
#include "shell/TFrmMain.h"
#include "shell/TReport.h"

using namespace vscript;
using namespace scrhost;

namespace {

struct TListadoScript
{
    TReport oRep;
    bool lDataset = false;  // rows from a dataset (a block gets a hash), else from AddLine (an array)
};
using R = TListadoScript;

TReport& rep(HostObject& o) { return objOf<R>(o).oRep; }

// The row as a script block receives it.
Value filaDe(const TRptRow& r, bool lDataset)
{
    if (!r.pDs || r.nRow < 0)
        return Value();
    if (!lDataset) {
        std::vector<Value> v;
        for (int i = 0; i < r.pDs->columnCount(); ++i)
            v.push_back(Value::fromVariant(r.pDs->value(r.nRow, i)));
        return Value::newArray(std::move(v));
    }
    Value h = Value::newHash();
    h.hash()->caseInsensitive = true;
    for (int i = 0; i < r.pDs->columnCount(); ++i)
        h.hash()->set(Value(r.pDs->columnName(i)), Value::fromVariant(r.pDs->value(r.nRow, i)));
    return h;
}

// A column's or a group's data: a field name, a position of the AddLine
// rows (from 1) or a block given the row.
std::function<QVariant(const TRptRow&)> datoDe(const Value& v, const std::weak_ptr<R>& wListado)
{
    if (v.isBlock())
        return [v, wListado](const TRptRow& r) {
            const auto p = wListado.lock();
            return Runtime::instance().evalBlock(v, {filaDe(r, p && p->lDataset)}).toVariant();
        };
    if (v.isNumber())
        return TReport::Col(int(v.toInt()) - 1);
    return TReport::Field(v.toString());
}

// A text that may be a block evaluated at printing (given the page number
// for header and footer lines, the group value for groups).
std::function<QString(int)> textoPagina(const Value& v)
{
    if (v.isBlock())
        return [v](int nPage) { return Runtime::instance().displayText(Runtime::instance().evalBlock(v, {Value(qint64(nPage))})); };
    const QString c = v.isNil() ? QString() : v.toString();
    return [c](int) { return c; };
}

Qt::Alignment alineacion(const QString& c)
{
    const QString u = c.trimmed().toUpper();
    if (u.startsWith(QLatin1Char('C')))
        return Qt::AlignHCenter;
    if (u.startsWith(QLatin1Char('R')) || u.startsWith(QLatin1Char('D')))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

// The listing's own data, weakly: a block reads whether the rows come from a
// dataset when it runs, so the order of AddColumn and of setting oDataset
// does not matter (and the listing does not own itself through its blocks).
std::weak_ptr<R> propio(HostObject& o)
{
    return static_cast<HostOf<R>&>(o).value;
}

HostClassPtr listadoClass()
{
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TREPORT"));
        k->property(QStringLiteral("CNAME"), [](Runtime&, HostObject& o) -> Value { return rep(o).cName; },
                    [](Runtime&, HostObject& o, const Value& v) { rep(o).cName = v.toString(); });
        k->property(QStringLiteral("ATITLE"), [](Runtime&, HostObject& o) -> Value { return listOf(rep(o).aTitle); },
                    [](Runtime&, HostObject& o, const Value& v) { rep(o).aTitle = stringsOf(v); });
        k->property(QStringLiteral("CTOTALTEXT"), [](Runtime&, HostObject& o) -> Value { return rep(o).cTotalText; },
                    [](Runtime&, HostObject& o, const Value& v) { rep(o).cTotalText = v.toString(); });
        k->property(QStringLiteral("LGRANDTOTAL"), [](Runtime&, HostObject& o) -> Value { return rep(o).lGrandTotal; },
                    [](Runtime&, HostObject& o, const Value& v) { rep(o).lGrandTotal = v.toBool(); });
        k->property(QStringLiteral("LLANDSCAPE"), [](Runtime&, HostObject& o) -> Value { return rep(o).lLandscape; },
                    [](Runtime&, HostObject& o, const Value& v) { rep(o).lLandscape = v.toBool(); });
        k->property(QStringLiteral("LGRID"), [](Runtime&, HostObject& o) -> Value { return rep(o).lGrid; },
                    [](Runtime&, HostObject& o, const Value& v) { rep(o).lGrid = v.toBool(); });
        k->property(QStringLiteral("NPAGE"), [](Runtime&, HostObject& o) -> Value { return qint64(rep(o).nPage); },
                    [](Runtime&, HostObject& o, const Value& v) { rep(o).nPage = int(v.toInt()); });
        k->property(QStringLiteral("NCLRLINED"), [](Runtime&, HostObject& o) -> Value { return rep(o).nClrLined; },
                    [](Runtime&, HostObject& o, const Value& v) { rep(o).nClrLined = v.toInt(); });
        k->property(QStringLiteral("NDEFCLRLINED"), [](Runtime&, HostObject& o) -> Value { return rep(o).nDefClrLined; });
        // bFor: a block given the row; rows for which it is false are left out.
        k->property(QStringLiteral("BFOR"), [](Runtime&, HostObject&) -> Value { return Value(); },
                    [](Runtime&, HostObject& o, const Value& v) {
                        if (!v.isBlock()) {
                            rep(o).bFor = nullptr;
                            return;
                        }
                        const auto dato = datoDe(v, propio(o));
                        rep(o).bFor = [dato](const TRptRow& r) { return dato(r).toBool(); };
                    });
        // bColor: a block given the row that answers its colour index (1 to
        // 6 of ChangeLineColor, 0 none: the usual shading).
        k->property(QStringLiteral("BCOLOR"), [](Runtime&, HostObject&) -> Value { return Value(); },
                    [](Runtime&, HostObject& o, const Value& v) {
                        if (!v.isBlock()) {
                            rep(o).bColor = nullptr;
                            return;
                        }
                        const auto dato = datoDe(v, propio(o));
                        rep(o).bColor = [dato](const TRptRow& r) { return dato(r).toInt(); };
                    });
        k->property(QStringLiteral("CERROR"), [](Runtime&, HostObject& o) -> Value { return rep(o).cError(); });
        k->property(QStringLiteral("ODATASET"), [](Runtime&, HostObject&) -> Value { return Value(); },
                    [](Runtime&, HostObject& o, const Value& v) {
                        rep(o).oDataset = dsDe(v);
                        objOf<R>(o).lDataset = rep(o).oDataset != nullptr;
                    });
        auto self = [](Runtime&, HostObject& o, Args& a) -> Value {
            if (a[0].isString())
                rep(o).cName = a.str(0);
            return Value(o.shared_from_this());
        };
        k->method(QStringLiteral("NEW"), self);
        // AddTitle( cLinea ): one more title line.
        k->method(QStringLiteral("ADDTITLE"), [](Runtime&, HostObject& o, Args& a) -> Value {
            rep(o).aTitle << a.str(0);
            return Value();
        });
        // AddHeader / AddFooter( uTexto, cAlineacion, uDerecha ): a line per
        // page; a block is given the page number.
        k->method(QStringLiteral("ADDHEADER"), [](Runtime&, HostObject& o, Args& a) -> Value {
            rep(o).oHeader << TRptLine{textoPagina(a[0].deref()), alineacion(a.str(1)),
                                       a[2].isNil() ? nullptr : textoPagina(a[2].deref())};
            return Value();
        });
        k->method(QStringLiteral("ADDFOOTER"), [](Runtime&, HostObject& o, Args& a) -> Value {
            rep(o).oFooter << TRptLine{textoPagina(a[0].deref()), alineacion(a.str(1)),
                                       a[2].isNil() ? nullptr : textoPagina(a[2].deref())};
            return Value();
        });
        // AddColumn( uTitulo, uDato, nAncho, cPicture, lTotal, cPictureTotal, lNegrita, cAlineacion )
        k->method(QStringLiteral("ADDCOLUMN"), [](Runtime&, HostObject& o, Args& a) -> Value {
            TRptColumn c;
            c.aTitles = a[0].isArray() ? stringsOf(a[0]) : QStringList{a.str(0)};
            c.bData = datoDe(a[1].deref(), propio(o));
            c.nWidth = int(a.integer(2, 10));
            c.cPicture = a.str(3);
            c.lTotal = a.logical(4);
            c.cTotalPicture = a.str(5);
            c.lBold = a.logical(6);
            if (a[7].isString())
                c.nAlign = alineacion(a.str(7));
            rep(o).AddColumn(c);
            return qint64(rep(o).aColumns.size());
        });
        // AddGroup( uGrupo, bCabecera, bPie, lSalto ): the blocks get the
        // group's value.
        k->method(QStringLiteral("ADDGROUP"), [](Runtime&, HostObject& o, Args& a) -> Value {
            TRptGroup g;
            g.bGroup = datoDe(a[0].deref(), propio(o));
            auto texto = [](const Value& b) -> std::function<QString(const QVariant&)> {
                if (!b.isBlock())
                    return nullptr;
                return [b](const QVariant& v) {
                    return Runtime::instance().displayText(Runtime::instance().evalBlock(b, {Value::fromVariant(v)}));
                };
            };
            g.bHeader = texto(a[1].deref());
            g.bFooter = texto(a[2].deref());
            g.lEject = a.logical(3);
            rep(o).AddGroup(g);
            return Value();
        });
        // AddLine( aValores ): one row when the listing has no dataset.
        k->method(QStringLiteral("ADDLINE"), [](Runtime&, HostObject& o, Args& a) -> Value {
            rep(o).AddLine(variantsOf(a[0]));
            return Value();
        });
        k->method(QStringLiteral("CHANGELINECOLOR"), [](Runtime&, HostObject& o, Args& a) -> Value {
            rep(o).ChangeLineColor(int(a.integer(0)));
            return Value();
        });
        k->method(QStringLiteral("CREATE"), [](Runtime&, HostObject& o, Args&) -> Value {
            rep(o).Create();
            return Value(o.shared_from_this());
        });
        k->method(QStringLiteral("NPAGES"), [](Runtime&, HostObject& o, Args&) -> Value { return qint64(rep(o).nPages()); });
        k->method(QStringLiteral("PREVIEW"), [](Runtime&, HostObject& o, Args& a) -> Value {
            return rep(o).Preview(FrmMainWindow(), a.logical(0, true));
        });
        k->method(QStringLiteral("PRINT"), [](Runtime&, HostObject& o, Args&) -> Value { return rep(o).Print(); });
        k->method(QStringLiteral("GENPDF"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            return ScrEscrituraPermitida(rt, QStringLiteral("TREPORT:GENPDF"), a.str(0)) && rep(o).GenPDF(ScrFicheroEscritura(a.str(0)));
        });
        // ToExcel( cFichero, lNumeros ): the spreadsheet, written where a
        // process may write.
        k->method(QStringLiteral("TOEXCEL"), [](Runtime& rt, HostObject& o, Args& a) -> Value {
            return ScrEscrituraPermitida(rt, QStringLiteral("TREPORT:TOEXCEL"), a.str(0))
                   && rep(o).ToExcel(ScrFicheroEscritura(a.str(0)), a.logical(1, true));
        });
        return HostClassPtr(k);
    }();
    return c;
}

}  // namespace

void ScrRegistraListados(Runtime& rt)
{
    reg(rt, "TREPORT", [](Runtime&, Args& a) -> Value {
        auto p = std::make_shared<R>();
        if (a[0].isString())
            p->oRep.cName = a.str(0);
        return Value(makeHostObject(listadoClass(), p));
    });
    static bool s_lListada = false;
    if (s_lListada)
        return;
    s_lListada = true;
    ScrClasesScript() << TClaseScript{
        QStringLiteral("TREPORT"), QStringLiteral("TReport():New( cNombre )"),
        QStringLiteral("Un listado como los del programa: títulos, cabecera y pie de empresa, columnas con máscara y "
                       "totales, grupos, colores de línea; Preview(), Print(), GenPDF( cFichero ) y "
                       "ToExcel( cFichero ) (los ficheros, en la carpeta de procesos o en la de salidas)."),
        {QStringLiteral("NEW"), QStringLiteral("CNAME"), QStringLiteral("ATITLE"), QStringLiteral("ADDTITLE"),
         QStringLiteral("ADDHEADER"), QStringLiteral("ADDFOOTER"), QStringLiteral("ADDCOLUMN"), QStringLiteral("ADDGROUP"),
         QStringLiteral("ADDLINE"), QStringLiteral("ODATASET"), QStringLiteral("BFOR"), QStringLiteral("BCOLOR"),
         QStringLiteral("CTOTALTEXT"), QStringLiteral("LGRANDTOTAL"),
         QStringLiteral("LLANDSCAPE"), QStringLiteral("LGRID"), QStringLiteral("NPAGE"), QStringLiteral("NCLRLINED"),
         QStringLiteral("NDEFCLRLINED"), QStringLiteral("CHANGELINECOLOR"), QStringLiteral("CREATE"),
         QStringLiteral("NPAGES"), QStringLiteral("PREVIEW"), QStringLiteral("PRINT"), QStringLiteral("GENPDF"),
         QStringLiteral("TOEXCEL"), QStringLiteral("CERROR")}};
}
