#pragma once
// The printer side of the component layer: the installed printers, the
// alert when there is none, and the themed windows that previews and
// printing jobs show.

#include <QDialog>
#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <memory>

class QPrinter;
class TVlmLabelEx;

// The alert shown when the machine has no printer at all.
extern const char* const VLM_NO_PRINTER_TEXT;

// Names of the installed printers.
QStringList vlmPrinterNames();
// Tells the user (through the message presenter) when aNames is empty;
// true when there is at least one printer. It never waits for a printer.
bool vlmCheckPrinters(const QStringList& aNames);
bool VLMCHECKPRINTERS();
// Position (from 0) of cPrinter among aNames, letter case ignored; the
// first printer when it is not there; -1 when there are none.
int vlmPrinterIndex(const QString& cPrinter, const QStringList& aNames);

// A running print or export: its name, the pages made so far and the
// user's request to stop.
class TVlmPrintJob : public QObject {
    Q_OBJECT
public:
    explicit TVlmPrintJob(const QString& cName = QString(), QObject* pParent = nullptr)
        : QObject(pParent), cName(cName) {}
    QString cName;
    bool lCancel = false;
    int nPages() const { return m_nPages; }
    void setPages(int n) { m_nPages = n; emit pagesChanged(n); }
signals:
    void pagesChanged(int nPages);
private:
    int m_nPages = 0;
};

// Pictures of the printing window, 65 × 47.
QPixmap vlmPrinterPicture(bool lExcel);
// "1.234": whole numbers with dot thousands.
QString vlmThousands(qint64 n);

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    // The printer, made on first use; on a machine without printers it
    // writes PDF so that previews still work.
    QPrinter* printer();
    QString cJobTitle;

    // A form on oParent for a preview: 800 × 600, centred, captioned with
    // the job title.
    QDialog* PreviewForm(QWidget* oParent) const;
    // Puts the preview widget over the whole form and themes the form.
    QWidget* PreviewControl(QDialog* oForm, QWidget* oPreview) const;
    // The printing progress window; oParent is disabled until it closes.
    QDialog* PrintingForm(QWidget* oParent, TVlmPrintJob* oJob, bool lExcel) const;

private:
    std::unique_ptr<QPrinter> m_pPrinter;
};
