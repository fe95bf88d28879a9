#pragma once
// The listing class every report of the program goes through: title,
// header and footer lines, columns sized in characters with number
// pictures and totals, groups with subtotals, a row filter and row colours.
// The pages are drawn once (one picture per page) and the same pages are
// shown in the preview, printed and saved as PDF; the spreadsheet export
// writes the same lines as cells.
//
//   TReport oRep(QStringLiteral("Extracto de cuentas"));
//   oRep.aTitle = {QStringLiteral("EXTRACTO"), QStringLiteral("Del 01-01-2024 al 31-12-2024")};
//   oRep.oDataset = oDs;
//   oRep.AddColumn({{"Fecha"}, TReport::Field("FECHA"), 10});
//   oRep.AddColumn({{"Debe"}, TReport::Field("DEBE"), 14, {}, "@E 999,999,999.99", true});
//   oRep.AddGroup({TReport::Field("CUENTA")});
//   oRep.Preview(this);

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class TVlmPreviewDC;
namespace vsql { class AbstractDataset; }

// The row being printed.
struct TRptRow {
    const vsql::AbstractDataset* pDs = nullptr;
    int nRow = -1;
    QVariant Field(const QString& cName) const;
};

struct TRptColumn {
    QStringList aTitles;                          // title lines
    std::function<QVariant(const TRptRow&)> bData;
    int nWidth = 10;                              // in characters
    Qt::Alignment nAlign = {};                    // empty: numbers right, the rest left
    QString cPicture;                             // "@E 999,999.99", "@Z 9999", "@!"
    bool lTotal = false;
    QString cTotalPicture;                        // empty: cPicture
    bool lBold = false;
    Qt::Alignment nTitleAlign = {};               // empty: as the data
    // A first title line that depends on the page: given the page's first row.
    std::function<QString(const TRptRow&)> bTitle;
};

struct TRptGroup {
    std::function<QVariant(const TRptRow&)> bGroup;
    // Header and footer texts of a group value; defaults: the value, and
    // "Total " + the value. A header block giving a null text prints no
    // header line (a group shown only by its subtotal).
    std::function<QString(const QVariant&)> bHeader;
    std::function<QString(const QVariant&)> bFooter;
    bool lEject = false;  // each group starts on a new page
    bool lBlankAfter = false;  // an empty line after the group's footer
    bool lNullNoFooter = false;  // a null footer text prints no footer line (nor lBlankAfter's line)
    std::function<void(const QVariant&)> bPostGroup;
};

// How one row prints, beyond its texts (TReport::bStyle).
struct TRptStyle {
    double nHeight = 1;      // in data lines
    int nKeep = 0;           // a new page first when fewer lines than this are left
    bool lNoTotal = false;   // its amounts add to no subtotal or total
    int nSpan = -1;          // this column's text may run to the right margin
};

// A header or footer line, evaluated per page (the page number is given).
struct TRptLine {
    std::function<QString(int nPage)> bText;
    Qt::Alignment nAlign = Qt::AlignLeft;
    std::function<QString(int nPage)> bRight;  // a second text at the right end
};

class TReport {
public:
    explicit TReport(const QString& cName = QString());
    ~TReport();

    // One of the row colours of the journal lines (index 1 to 6), as RGB.
    static QColor LineColor(int nIndex);
    // The page header of the company for the year nAnio (0 the company's),
    // page number at the right.
    static TRptLine CabeceraEmpresa(int nAnio = 0);
    // A data block reading a column of the dataset.
    static std::function<QVariant(const TRptRow&)> Field(const QString& cName);
    // A value shown through a picture: "@E" swaps the separators to the
    // Spanish ones, "@Z" leaves zero blank, "@!" upper-cases; 9 and # are
    // digits, "," the thousands mark, "." the decimal point.
    static QString Transform(const QVariant& uValue, const QString& cPicture);

    QString cName;
    QString cJobName() const { return QStringLiteral("Tabulon: ") + cName; }
    QStringList aTitle;
    QList<TRptLine> oHeader;
    // The year whose figures are listed, for the company line of the
    // spreadsheet export; 0 the company's year.
    int nAnio = 0;
    QList<TRptLine> oFooter;
    QList<TRptColumn> aColumns;
    QList<TRptGroup> aGroups;
    std::shared_ptr<vsql::AbstractDataset> oDataset;
    std::function<bool(const TRptRow&)> bFor;     // rows left out when false
    std::function<int(const TRptRow&)> bColor;    // row colour index (0 none) through ChangeLineColor
    // Per row: printed in bold, a rule drawn above it, a new page before it.
    std::function<bool(const TRptRow&)> bBold;
    std::function<bool(const TRptRow&)> bRule;
    std::function<bool(const TRptRow&)> bEject;
    QString cTotalText = QStringLiteral("Total general");
    bool lGrandTotal = true;  // false: no total line at the end
    // Fonts a cell may take instead of the data font: bFont gives an index
    // into aFonts (out of range: the data font).
    QList<QFont> aFonts;
    std::function<int(const TRptRow&, int nCol)> bFont;
    std::function<TRptStyle(const TRptRow&)> bStyle;
    // Title lines set per page from the first row the page prints.
    std::function<void(QStringList& aTitle, const TRptRow& oRow)> bPageTitle;
    int nTitleBold = 0;  // the title line printed in the title font
    bool lLandscape = false;  // forced; otherwise landscape only when the columns need it
    bool lGrid = false;       // thin rules between lines
    // Top and bottom margins of the page in tenths of a millimetre; below 0
    // the usual half inch.
    int nTopMargin = -1;
    int nBottomMargin = -1;
    int nPage = 1;            // number of the first page
    // A letter rather than a listing: the title lines go at the left margin
    // and only on the first page, and aCierre follows the last row after
    // two empty lines ("Atentamente,").
    bool lCarta = false;
    QStringList aCierre;
    // In page units (1/720 inch) or in points; "Arial", "Arial Narrow" and
    // "Courier New" print in the installed fonts of their class.
    QFont oTitleFont, oHeaderFont, oDataFont, oTotalFont;

    // Alternate-line shading (Windows colour values): positive shades every
    // second line of a page, negative every line, white none. A colour chosen
    // with ChangeLineColor before Create (or Build) is kept by it.
    qint64 nClrLined;
    qint64 nDefClrLined;
    void ChangeLineColor(int nIndex = 0);

    // Line by line instead of a dataset: each call adds one row whose
    // values the columns read with Col(n).
    // A row keeps the line colour chosen (ChangeLineColor) when it was added.
    void AddLine(const QVariantList& aValores)
    {
        m_aFeed << aValores;
        m_aFeedColor << m_nColor;
    }
    static std::function<QVariant(const TRptRow&)> Col(int nCol);

    void AddColumn(const TRptColumn& o) { aColumns << o; }
    void AddGroup(const TRptGroup& o) { aGroups << o; }

    // Shading from the user's preference, the company header (when the
    // header is one empty line) and the company footer. Run by Build when
    // not run before.
    void Create();
    // Lays the listing out and draws its pages.
    std::shared_ptr<TVlmPreviewDC> Build();
    int nPages();
    int nLastPage();  // number printed on the last page

    bool Preview(QWidget* oParent = nullptr, bool lModal = true);
    // Prints every page on oPrinter (default: the user's printer).
    bool Print(QPrinter* oPrinter = nullptr);
    bool GenPDF(const QString& cFile);
    // The spreadsheet: header line 1 the company and year, no footer, the
    // header and title lines from column B, the column titles and the lines.
    // With lNumeros numeric columns go as numbers. Without cFile a save
    // dialog asks for it.
    bool ToExcel(const QString& cFile = QString(), bool lNumeros = true);
    QString cError() const { return m_cError; }

    // The lines of the listing, as printed (for the export and for checks).
    struct TLinea {
        enum Tipo { Datos, CabGrupo, PieGrupo, Total };
        Tipo nTipo = Datos;
        QStringList aTextos;     // per column (a header/footer label in aTextos[0] of groups)
        QVariantList aValores;   // per column (numbers of totals)
        QString cEtiqueta;       // group header or footer text
        qint64 nColor = 0;       // shading in force
        bool lSalto = false;     // starts a new page
        int nPagina = 0;
        int nFila = -1;          // the dataset row (for footers: the group's last)
        QList<int> aFuentes;     // per column: an index into aFonts, -1 the data font
        TRptStyle oEstilo;
        bool lNegrita = false;   // a data line in bold
        bool lRegla = false;     // a rule above the line
    };
    const QList<TLinea>& aLineas();

private:
    void lineas();
    std::shared_ptr<TVlmPreviewDC> dibuja();
    bool m_lCreated = false;
    std::shared_ptr<TVlmPreviewDC> m_oDC;
    QList<TLinea> m_aLineas;
    QList<QVariantList> m_aFeed;
    QList<int> m_aFeedColor;   // the colour index of each AddLine row
    bool m_lDesdeFeed = false;  // the rows are those of AddLine
    int m_nColor = 0;           // the index ChangeLineColor chose last (0 none)
    QString m_cError;
};

// The company line of the spreadsheet export: name + " (" + year + ")",
// nAnio or, when 0, the company's year.
QString ReportEmpresaAnio(int nAnio = 0);
