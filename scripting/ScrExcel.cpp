// The workbook class as user processes reach it: TExcel():New(), then its
// operations by name, with the same arguments and defaults. The files a
// process opens, saves or takes pictures from must lie where the script
// file functions may go.

#include "components/TExcel.h"
#include "platform/ui/VlmMsg.h"
#include "scripting/ScriptHost.h"

#include <QFileInfo>

using namespace vscript;

namespace {

using TExcelPtr = std::shared_ptr<TExcel>;

// Objects built by TEXCEL hold a shared_ptr<TExcel>, so this cast is valid only for objects of
// claseExcel.
TExcel& xl(HostObject& o)
{
    return *static_cast<HostObjectOf<TExcelPtr>&>(o).value;
}

// An argument as the class takes it: NIL is "not given".
QVariant arg(const Args& a, int i)
{
    // The argument is dereferenced so that a reference gives its target. NIL becomes an invalid
    // QVariant, which the TExcel methods receive as "not given".
    const Value& v = a[i].deref();
    return v.isNil() ? QVariant() : v.toVariant();
}

Value self(HostObject& o)
{
    // Hands back the same script object, so calls chain, as in TExcel():New(). shared_from_this
    // needs the object to be owned by a shared pointer.
    return Value(o.shared_from_this());
}

// The file a save writes, as SaveAs names it.
QString destino(const TExcel& o, const QString& cFile)
{
    // With no name given, the workbook's own cFileName is used. A name without a suffix gains
    // .xlsx, so "informe" becomes "informe.xlsx" and "a.xls" stays as it is. If both names are
    // empty, the result is empty.
    QString c = cFile.isEmpty() ? o.cFileName : cFile;
    if (!c.isEmpty() && QFileInfo(c).suffix().isEmpty())
        c += QStringLiteral(".xlsx");
    return c;
}

HostClassPtr claseExcel()
{
    // The class is built once, on the first call, and every workbook object shares it.
    static HostClassPtr c = [] {
        auto k = std::make_shared<HostClass>(QStringLiteral("TEXCEL"));
        // m and p capture k by reference, so they are valid only inside this initializer.
        auto m = [&k](const char* cName, HostClass::Method f) { k->method(QString::fromLatin1(cName), std::move(f)); };
        // A member read, and set with := where scripts may set it.
        auto p = [&k](const char* cName, std::function<Value(TExcel&)> get, std::function<void(TExcel&, const Value&)> set = {}) {
            // When no setter is given, s stays empty and is passed to the property that way.
            HostClass::Setter s;
            if (set)
                s = [set](Runtime&, HostObject& o, const Value& v) { set(xl(o), v); };
            k->property(QString::fromLatin1(cName), [get](Runtime&, HostObject& o) { return get(xl(o)); }, std::move(s));
        };
        p("CFILENAME", [](TExcel& o) { return Value(o.cFileName); }, [](TExcel& o, const Value& v) { o.cFileName = v.toString(); });
        // LINSTALLED and CERROR are given no setter.
        p("LINSTALLED", [](TExcel& o) { return Value(o.lInstalled); });
        p("CERROR", [](TExcel& o) { return Value(o.cError); });
        p("CFONT", [](TExcel& o) { return Value(o.cFont); }, [](TExcel& o, const Value& v) { o.cFont = v.toString(); });
        p("NFONTSIZE", [](TExcel& o) { return Value(o.nFontSize); }, [](TExcel& o, const Value& v) { o.nFontSize = int(v.toInt()); });
        p("LBOLD", [](TExcel& o) { return Value(o.lBold); }, [](TExcel& o, const Value& v) { o.lBold = v.toBool(); });
        p("LITALIC", [](TExcel& o) { return Value(o.lItalic); }, [](TExcel& o, const Value& v) { o.lItalic = v.toBool(); });
        p("LUNDERLINE", [](TExcel& o) { return Value(o.lUnderLine); }, [](TExcel& o, const Value& v) { o.lUnderLine = v.toBool(); });
        p("NHALIGN", [](TExcel& o) { return Value(o.nHAlign); }, [](TExcel& o, const Value& v) { o.nHAlign = int(v.toInt()); });
        p("NVALIGN", [](TExcel& o) { return Value(o.nVAlign); }, [](TExcel& o, const Value& v) { o.nVAlign = int(v.toInt()); });
        p("NFILEFORMAT", [](TExcel& o) { return Value(o.nFileFormat); }, [](TExcel& o, const Value& v) { o.nFileFormat = int(v.toInt()); });
        // What stood for Excel's own objects: the workbook's and the sheet's
        // names, the active cell and the last match as addresses.
        p("OWORKBOOK", [](TExcel& o) { return o.lLibro ? Value(QFileInfo(o.cFileName).fileName()) : Value(); });
        // NIL while there is no sheet; otherwise the active sheet's name.
        p("OSHEET", [](TExcel& o) { return o.Hoja() ? Value(o.GetSheetName()) : Value(); });
        p("OCELL", [](TExcel& o) { return o.Hoja() ? Value(o.GetCell()) : Value(); });
        p("OFIND", [](TExcel& o) {
            // A null point means no match. Its y is the row and its x is the column, in the order
            // MakeRange takes them.
            const QPoint f = o.CeldaEncontrada();
            return f.isNull() ? Value() : Value(TExcel::MakeRange(f.y(), f.x()));
        });
        // Reading OEXCEL gives back the object itself, so a script that reaches the workbook
        // through it keeps working on the same state.
        k->property(QStringLiteral("OEXCEL"), [](Runtime&, HostObject& o) { return self(o); });

        // Returns the object so that New() can be chained right after TExcel().
        m("NEW", [](Runtime&, HostObject& o, Args&) -> Value { xl(o).New(); return self(o); });
        m("OPEN", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            // The path check comes first; when it refuses, Open is never called and the answer is
            // false. The file then goes through ScrFicheroLectura before it is opened.
            return ScrRutaPermitida(rt, QStringLiteral("TEXCEL:OPEN"), a.str(0)) && xl(o).Open(ScrFicheroLectura(a.str(0)), a.str(1), a.logical(2));
        });
        m("ROWSCOUNT", [](Runtime&, HostObject& o, Args&) -> Value { return Value(xl(o).RowsCount()); });
        m("COLSCOUNT", [](Runtime&, HostObject& o, Args&) -> Value { return Value(xl(o).ColsCount()); });
        m("MAKERANGE", [](Runtime&, HostObject&, Args& a) -> Value {
            // Uses no workbook state; it only builds a range address from the four numbers.
            return Value(TExcel::MakeRange(a.num(0), a.num(1), a.num(2), a.num(3)));
        });
        // The argument defaults to true when not given.
        m("END", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).End(a.logical(0, true)); return Value(); });

        // A new document is named LibroExcel1 when no name is passed.
        m("NEWDOC", [](Runtime&, HostObject& o, Args& a) -> Value { return xl(o).NewDoc(a.str(0, QStringLiteral("LibroExcel1"))); });
        m("ADDWORKBOOK", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).AddWorkBook(); });
        m("SAVEAS", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            // Write permission is checked on the name destino gives, which falls back to the
            // current file and may add .xlsx. SaveAs runs only when the check passes.
            return ScrEscrituraPermitida(rt, QStringLiteral("TEXCEL:SAVEAS"), destino(xl(o), a.str(0)))
                   && xl(o).SaveAs(ScrFicheroEscritura(a.str(0)), a.str(1));
        });
        m("SAVE", [](Runtime& rt, HostObject& o, Args&) -> Value {
            // Checks the current file, with .xlsx added if it has no suffix, before saving it.
            return ScrEscrituraPermitida(rt, QStringLiteral("TEXCEL:SAVE"), destino(xl(o), QString())) && xl(o).Save();
        });
        m("CLOSE", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            // Only a call whose first argument is true needs write permission. If that is refused,
            // Close is not called and false comes back.
            if (a.logical(0) && !ScrEscrituraPermitida(rt, QStringLiteral("TEXCEL:CLOSE"), destino(xl(o), QString())))
                return false;
            return xl(o).Close(a.logical(0));
        });
        m("ISREADONLY", [](Runtime&, HostObject& o, Args& a) -> Value { return xl(o).IsReadOnly(a.logical(0)); });
        m("PROTECT", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).Protect(a.str(0)); return Value(); });
        m("UNPROTECT", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).UnProtect(a.str(0)); return Value(); });
        m("PROTECTBOOK", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).ProtectBook(a.str(0)); return Value(); });
        m("UNPROTECTBOOK", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).UnProtectBook(a.str(0)); return Value(); });
        m("PROTECTSHEET", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).ProtectSheet(a.str(0)); return Value(); });
        m("UNPROTECTSHEET", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).UnProtectSheet(a.str(0)); return Value(); });
        m("DUPLICATEWORKBOOK", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).DuplicateWorkBook(); });
        m("COUNTBOOKS", [](Runtime&, HostObject& o, Args&) -> Value { return Value(xl(o).CountBooks()); });
        m("ARRAYOFBOOKS", [](Runtime&, HostObject& o, Args&) -> Value { return Value::fromVariant(xl(o).ArrayOfBooks()); });
        m("SEEKBOOK", [](Runtime&, HostObject& o, Args& a) -> Value { return Value(xl(o).SeekBook(a.str(0))); });
        m("ADDSHEET", [](Runtime&, HostObject& o, Args& a) -> Value { return xl(o).AddSheet(a.str(0)); });
        m("DELETESHEET", [](Runtime&, HostObject& o, Args& a) -> Value { return xl(o).DeleteSheet(a.str(0), a.logical(1)); });
        m("MOVESHEET", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).MoveSheet(); });
        m("SELECTSHEET", [](Runtime&, HostObject& o, Args& a) -> Value { return xl(o).SelectSheet(a.str(0)); });
        m("GETSHEETNAME", [](Runtime&, HostObject& o, Args&) -> Value { return Value(xl(o).GetSheetName()); });
        m("RENAMESHEET", [](Runtime&, HostObject& o, Args& a) -> Value { return xl(o).ReNameSheet(a.str(0), a.str(1)); });
        m("COUNTSHEETS", [](Runtime&, HostObject& o, Args&) -> Value { return Value(xl(o).CountSheets()); });
        m("ARRAYOFSHEETS", [](Runtime&, HostObject& o, Args&) -> Value { return Value::fromVariant(xl(o).ArrayOfSheets()); });
        m("SEEKSHEET", [](Runtime&, HostObject& o, Args& a) -> Value { return Value(xl(o).SeekSheet(a.str(0))); });

        // The default view mode is 2.
        m("VIEW", [](Runtime&, HostObject& o, Args& a) -> Value { return xl(o).View(int(a.integer(0, 2))); });
        m("HIDE", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).Hide(); });
        m("WEBPAGEPREVIEW", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).WebPagePreview(); });
        m("PREVIEW", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).Preview(); });
        m("PRINT", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).Print(); });
        m("CHECKSPELLING", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).CheckSpelling(); });
        m("FREEZEPANES", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).FreezePanes(a.logical(0, true)); return Value(); });

        m("SETLANDSCAPE", [](Runtime&, HostObject& o, Args&) -> Value { xl(o).SetLandScape(); return Value(); });
        m("SETPORTRAIT", [](Runtime&, HostObject& o, Args&) -> Value { xl(o).SetPortrait(); return Value(); });
        // The defaults are a zoom of 100 and, for SETPAGE, 9.
        m("ZOOM", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).Zoom(int(a.integer(0, 100))); return Value(); });
        m("SETPAGE", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).SetPage(int(a.integer(0, 9))); return Value(); });
        m("LCENTERH", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).lCenterH(a.logical(0)); return Value(); });
        m("LCENTERV", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).lCenterV(a.logical(0)); return Value(); });
        // The second argument defaults to the text "1" for both headers and footers.
        m("HEADERS", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).Headers(int(a.integer(0)), a.str(1, QStringLiteral("1"))); return Value(); });
        m("FOOTERS", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).Footers(int(a.integer(0)), a.str(1, QStringLiteral("1"))); return Value(); });
        m("MARGINS", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).Margins(int(a.integer(0)), a.num(1)); return Value(); });
        // Range arguments go through arg, so a NIL range reaches TExcel as an invalid QVariant.
        m("SETPRINTAREA", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).SetPrintArea(arg(a, 0)); return Value(); });
        m("TITLEROWS", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).TitleRows(arg(a, 0)); return Value(); });

        m("SETPOS", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).SetPos(arg(a, 0)); return Value(); });
        m("GOTO", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).Goto(arg(a, 0)); return Value(); });
        m("GETCELL", [](Runtime&, HostObject& o, Args&) -> Value { return Value(xl(o).GetCell()); });
        // COLUMNNUMBER and COLUMNLETTER convert between column letters and numbers with no
        // workbook state.
        m("COLUMNNUMBER", [](Runtime&, HostObject&, Args& a) -> Value { return Value(TExcel::ColumnNumber(a.str(0))); });
        m("COLUMNLETTER", [](Runtime&, HostObject&, Args& a) -> Value { return Value(TExcel::ColumnLetter(int(a.integer(0)))); });
        m("APOSITION", [](Runtime&, HostObject&, Args& a) -> Value {
            // QList::value gives 0 for a missing entry, so the answer always has two elements; if
            // aPosition returns fewer, the missing places are 0.
            const QList<int> p = TExcel::aPosition(a.str(0));
            return Value::newArray({Value(p.value(0)), Value(p.value(1))});
        });
        m("MERGE", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).Merge(arg(a, 0)); return Value(); });
        m("MULTILINE", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).MultiLine(arg(a, 0), a.logical(1, true)); return Value(); });
        m("PROTECTCELL", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).ProtectCell(arg(a, 0)); return Value(); });
        m("UNPROTECTCELL", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).UnProtectCell(arg(a, 0)); return Value(); });
        m("AUTOFIT", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).AutoFit(arg(a, 0)); return Value(); });
        m("INSERTROW", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).InsertRow(arg(a, 0)); return Value(); });
        m("INSERTCOLUMN", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).InsertColumn(arg(a, 0)); return Value(); });
        m("HIDDEROW", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).HiddeRow(arg(a, 0)); return Value(); });
        m("HIDDECOLUMN", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).HiddeColumn(arg(a, 0)); return Value(); });
        m("ROWHEIGHT", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).RowHeight(arg(a, 0), a.num(1)); return Value(); });
        m("COLUMNWIDTH", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).ColumnWidth(arg(a, 0), a.num(1)); return Value(); });
        m("COLFORMAT", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).ColFormat(arg(a, 0), a.str(1)); return Value(); });
        m("GET", [](Runtime&, HostObject& o, Args& a) -> Value { return Value::fromVariant(xl(o).Get(arg(a, 0))); });
        m("GETALL", [](Runtime&, HostObject& o, Args&) -> Value { return Value::fromVariant(xl(o).GetAll()); });
        // A NIL or non-list argument converts to an empty list before it is transposed.
        m("TRANSPOSE", [](Runtime&, HostObject&, Args& a) -> Value { return Value::fromVariant(TExcel::Transpose(arg(a, 0).toList())); });
        m("SAY", [](Runtime&, HostObject& o, Args& a) -> Value {
            // Takes up to 17 arguments in fixed positions. When not given, the format text is "0",
            // positions 3 and 14 are 0, position 5 is 1, positions 4 and 6 are TExcel::kBlanco,
            // and the two last flags are true and false.
            xl(o).Say(arg(a, 0), arg(a, 1), a.str(2, QStringLiteral("0")), int(a.integer(3, 0)), int(a.integer(4, TExcel::kBlanco)),
                      int(a.integer(5, 1)), int(a.integer(6, TExcel::kBlanco)), arg(a, 7), arg(a, 8), arg(a, 9), arg(a, 10),
                      arg(a, 11), arg(a, 12), arg(a, 13), int(a.integer(14, 0)), a.logical(15, true), a.logical(16, false));
            return Value();
        });
        m("SAY_SIMP", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).Say_Simp(arg(a, 0), arg(a, 1)); return Value(); });
        m("CELLFORMAT", [](Runtime&, HostObject& o, Args& a) -> Value {
            // Arguments 1 to 5 take the same defaults as SAY's arguments 2 to 6.
            xl(o).CellFormat(arg(a, 0), a.str(1, QStringLiteral("0")), int(a.integer(2, 0)), int(a.integer(3, TExcel::kBlanco)),
                             int(a.integer(4, 1)), int(a.integer(5, TExcel::kBlanco)));
            return Value();
        });
        m("CELLFONT", [](Runtime&, HostObject& o, Args& a) -> Value {
            xl(o).CellFont(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5));
            return Value();
        });
        m("CELLFONTBOLD", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).CellFontBold(arg(a, 0), a.logical(1)); return Value(); });
        m("BORDERS", [](Runtime&, HostObject& o, Args& a) -> Value {
            // Arguments 1 to 3 default to 1, 0 and 2; the five flags are false when not given.
            xl(o).Borders(arg(a, 0), int(a.integer(1, 1)), int(a.integer(2, 0)), int(a.integer(3, 2)), a.logical(4), a.logical(5),
                          a.logical(6), a.logical(7), a.logical(8));
            return Value();
        });
        m("RANGECOLOR", [](Runtime&, HostObject& o, Args& a) -> Value {
            xl(o).RangeColor(arg(a, 0), int(a.integer(1, 0)), int(a.integer(2, TExcel::kBlanco)), int(a.integer(3, TExcel::kBlanco)));
            return Value();
        });
        m("ADDCOMMENT", [](Runtime&, HostObject& o, Args& a) -> Value {
            // The two sizes default to 80 each.
            xl(o).AddComment(arg(a, 0), a.str(1), int(a.integer(2, 80)), int(a.integer(3, 80)), a.logical(4));
            return Value();
        });
        m("ADDPICTURE", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            // The picture file is the second argument and the one whose path is checked; the first
            // argument is the cell range.
            return ScrRutaPermitida(rt, QStringLiteral("TEXCEL:ADDPICTURE"), a.str(1)) && xl(o).AddPicture(arg(a, 0), ScrFicheroLectura(a.str(1)));
        });
        m("ADDPICTURE2", [](Runtime& rt, HostObject& o, Args& a) -> Value {
            // Here the file comes first, and the other four arguments default to 1, 1, 100 and
            // 100.
            return ScrRutaPermitida(rt, QStringLiteral("TEXCEL:ADDPICTURE2"), a.str(0)) &&
                   xl(o).AddPicture2(ScrFicheroLectura(a.str(0)), a.num(1, 1), a.num(2, 1), a.num(3, 100), a.num(4, 100));
        });
        m("FORMULA", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).Formula(arg(a, 0), a.str(1)); return Value(); });
        m("CLEAR", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).Clear(arg(a, 0)); return Value(); });
        m("STYLE", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).Style(arg(a, 0), a.str(1)); return Value(); });
        m("CELLALIGMENT", [](Runtime&, HostObject& o, Args& a) -> Value {
            // The two alignments default to -4131 and -4107 when not given.
            xl(o).CellAligment(arg(a, 0), int(a.integer(1, -4131)), int(a.integer(2, -4107)));
            return Value();
        });
        m("SELECTALL", [](Runtime&, HostObject& o, Args&) -> Value { xl(o).SelectAll(); return Value(); });
        m("SELECTROW", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).SelectRow(int(a.integer(0))); return Value(); });
        m("SELECTCOLUMN", [](Runtime&, HostObject& o, Args& a) -> Value { xl(o).SelectColumn(arg(a, 0)); return Value(); });
        m("UNSELECT", [](Runtime&, HostObject& o, Args&) -> Value { xl(o).UnSelect(); return Value(); });
        m("CUT", [](Runtime&, HostObject& o, Args& a) -> Value { return xl(o).Cut(arg(a, 0)); });
        m("COPY", [](Runtime&, HostObject& o, Args& a) -> Value { return xl(o).Copy(arg(a, 0)); });
        m("CUTALL", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).CutAll(); });
        m("COPYALL", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).CopyAll(); });
        m("PASTE", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).Paste(); });
        // The second argument defaults to 2.
        m("PASTESPECIAL", [](Runtime&, HostObject& o, Args& a) -> Value { return xl(o).PasteSpecial(arg(a, 0), int(a.integer(1, 2))); });
        m("FIND", [](Runtime&, HostObject& o, Args& a) -> Value { return xl(o).Find(a.str(0), a.logical(1), a.logical(2)); });
        m("FINDNEXT", [](Runtime&, HostObject& o, Args&) -> Value { return xl(o).FindNext(); });
        m("REPLACE", [](Runtime&, HostObject& o, Args& a) -> Value {
            // The count that Replace returns is handed back as a number.
            return Value(xl(o).Replace(a.str(0), a.str(1), a.logical(2), a.logical(3), a.logical(4), a.logical(5), int(a.integer(6, 0))));
        });
        m("CHART", [](Runtime&, HostObject& o, Args& a) -> Value {
            // The defaults are -4100 for the second argument and 40 and 20 for the last two.
            return xl(o).Chart(arg(a, 0), int(a.integer(1, -4100)), arg(a, 2), arg(a, 3), int(a.integer(4, 40)), int(a.integer(5, 20)));
        });
        // Anything else: the user is told, and the object answers.
        k->unknown([](Runtime&, HostObject& o, const QString& cName, Args&, Value& r) -> bool {
            // One leading underscore is dropped from the name shown, so _FOO is reported as FOO.
            const QString cMiembro = cName.startsWith(QLatin1Char('_')) ? cName.mid(1) : cName;
            VLMMSGINFO(QStringLiteral("La propiedad ") + cMiembro + QStringLiteral(" no existe "), QStringLiteral("Aviso al usuario"));
            // The object answers itself and the handler returns true, so an unknown member does
            // not stop the script and a chain of calls goes on.
            r = self(o);
            return true;
        });
        return HostClassPtr(k);
    }();
    return c;
}

} // namespace

void ScrRegistraExcel(Runtime& rt)
{
    // Each call to TEXCEL() makes a new TExcel with its own state, while all of them share the one
    // class from claseExcel.
    rt.registerFunction(QStringLiteral("TEXCEL"), [](Runtime&, Args&) -> Value {
        return Value(makeHostObject(claseExcel(), std::make_shared<TExcel>()));
    });
}
