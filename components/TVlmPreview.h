#pragma once
// The print preview: a listing drawn once, one picture per page, shown,
// printed and saved as PDF from those same pictures.
//
// TVlmPreviewDC holds the pages (each a QPicture in units of 1/720 inch with
// its page size), the job title and the PDF export settings.
// TVlmPreviewControl is the panel of the preview window: a toolbar (page
// buttons, PDF, print with its menu of choices, exit, page counter, zoom)
// above the view of one page.

#include <QList>
#include <QPicture>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include "components/TVlmControls.h"

class QPrinter;
class QScrollArea;
class TVlmNavigator;
class TVlmPreviewPage;

// The program's beep where an action has nothing to do; tests count it.
void vlmBeep();
std::function<void()> vlmSetBeep(std::function<void()> bBeep);

class TVlmPreviewDC {
public:
    static constexpr double kUnitsPerInch = 720.0;
    struct TExportInfo {
        QString cOwnerPassword;  // empty: the PDF is not protected
        bool lEdit = true;
        bool lCopy = true;
        bool lPrint = true;
    };
    QList<QPicture> aPages;
    QList<QSizeF> aSizes;  // page sizes in units
    QString cTitle;        // job title
    TExportInfo oExportInfo;

    int nPages() const { return static_cast<int>(aPages.size()); }
    bool lLandscape(int nPage) const;  // 1-based
    void AddPage(const QPicture& oPage, const QSizeF& oSize);
};

// Writes pages nFirst..nLast (1-based) as a PDF: vector pages with their
// text. With an owner password in the export settings the file is
// encrypted with those permissions. bPage, called after each page, may
// return false to stop: nothing is left then. False (and *pError) on failure.
bool vlmWritePdf(const TVlmPreviewDC& oDC, const QString& cFile, const std::function<bool(int)>& bPage = {},
                 QString* pError = nullptr, int nFirst = 1, int nLast = -1);
// Prints pages nFirst..nLast on oPrinter: each page in its own orientation,
// scaled to the paper keeping its proportions and centred on the other axis.
bool vlmPrintPages(const TVlmPreviewDC& oDC, QPrinter* oPrinter, int nFirst, int nLast);

class TVlmPreviewControl : public TVlmBevel {
    Q_OBJECT
public:
    explicit TVlmPreviewControl(std::shared_ptr<TVlmPreviewDC> oDC, QWidget* oParent = nullptr);
    ~TVlmPreviewControl() override;

    std::shared_ptr<TVlmPreviewDC> oPreviewDC;
    // The printer pages go to; a default one when none is set.
    QPrinter* oPrinter = nullptr;
    bool lBorder = false;

    int nPage() const { return m_nPage; }
    void SetPage(int n);
    int nZoomIndex() const;
    void SetZoomIndex(int n);
    // The zoom list's items, in order.
    static QStringList ZoomItems();
    // The zoom shown now, in percent.
    double nZoom() const;
    void UpdateBar();
    void SetZoom();
    double ZoomIn();
    double ZoomOut();
    // Prints by mode: none every page, n > 0 page n, 0 a range asked with
    // GetRange, -999 the print dialog, another negative number every page on
    // that printer of the list (1-based). False when nothing was printed.
    bool Print(std::optional<int> nMode = std::nullopt);
    // Asks first and last page; nullopt when cancelled.
    std::optional<QPair<int, int>> GetRange();
    // Replaces GetRange's dialog (tests answer it).
    std::function<std::optional<QPair<int, int>>()> OnGetRange;
    bool GenPDF(const QString& cFile = QString());

    // The toolbar.
    TVlmNavigator* oNav = nullptr;
    TVlmLabel* oLblPages = nullptr;
    TVlmLabel* oLblZoom = nullptr;
    TVlmComboBox* oCombo = nullptr;
    TVlmPopupMenu* oPrnMenu = nullptr;
    TVlmPreviewPage* oPreviewPage = nullptr;
    TVlmButton* oBtnFirst() const;
    TVlmButton* oBtnPrev() const;
    TVlmButton* oBtnNext() const;
    TVlmButton* oBtnLast() const;
    TVlmButton* oBtnPdf() const;
    TVlmButton* oBtnPrint() const;
    TVlmButton* oBtnExit() const;

signals:
    void exitRequested();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool printRange(int nFirst, int nLast, QPrinter* oPrinter);
    int m_nPage = 1;
    QScrollArea* m_oScroll = nullptr;
    std::unique_ptr<QPrinter> m_pOwnPrinter;
};

// The view of one page at a zoom (percent) or fitted to the width, the
// height or the whole page.
class TVlmPreviewPage : public QWidget {
public:
    enum Fit { FitNone, FitWidth, FitHeight, FitPage };
    TVlmPreviewPage(TVlmPreviewControl* oCtl, QScrollArea* oScroll);
    void setPage(int n);
    void setZoom(double nPercent);
    void setFit(Fit nFit);
    double zoom() const;  // effective percent
    Fit fit() const { return m_nFit; }
    void relayout();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TVlmPreviewControl* m_oCtl;
    QScrollArea* m_oScroll;
    int m_nPage = 1;
    double m_nZoom = 100;
    Fit m_nFit = FitPage;
};

// Shows the pages in a preview window over oParent; modal unless lModal is false.
QDialog* vlmShowPreview(std::shared_ptr<TVlmPreviewDC> oDC, QWidget* oParent, bool lModal = true);
