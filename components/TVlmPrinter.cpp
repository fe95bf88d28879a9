/*
 * Lists the installed printers, warns when there are none, finds a printer by name, writes counts
 * with dots between thousands and draws a small printer or spreadsheet picture. TPrinter creates
 * one high-resolution QPrinter on first use, builds the preview window around a preview widget,
 * and builds the printing dialog. That dialog disables its parent while it lives, lets a stop
 * button set the job's cancel flag, and keeps its page label current from the job's pagesChanged
 * signal.
 */
#include "components/TVlmPrinter.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QVBoxLayout>
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"

const char* const VLM_NO_PRINTER_TEXT =
    "No tiene ninguna impresora instalada en su PC. Es necesario la existencia de al menos una impresora, "
    "incluso para la previsualización.";

QStringList vlmPrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

bool vlmCheckPrinters(const QStringList& aNames)
{
    if (!aNames.isEmpty())
        return true;
    VLMMSGALERT(QString::fromUtf8(VLM_NO_PRINTER_TEXT));
    return false;
}

bool VLMCHECKPRINTERS()
{
    return vlmCheckPrinters(vlmPrinterNames());
}

// Returns -1 for an empty list, the index of a case-insensitive match, and otherwise 0, so an
// unknown name falls back to the first printer; for example "hp" in ["PDF", "HP"] gives 1.
int vlmPrinterIndex(const QString& cPrinter, const QStringList& aNames)
{
    if (aNames.isEmpty())
        return -1;
    for (int i = 0; i < aNames.size(); ++i)
        if (aNames.at(i).compare(cPrinter, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

// Works on the absolute value so the sign is not counted as a digit, then inserts a dot every
// three digits from the right: 1234567 gives "1.234.567" and -1234 gives "-1.234". Three digits or
// fewer get no dot, since the loop starts at size - 3 and needs i > 0.
QString vlmThousands(qint64 n)
{
    QString c = QString::number(std::abs(n));
    for (int i = static_cast<int>(c.size()) - 3; i > 0; i -= 3)
        c.insert(i, QLatin1Char('.'));
    return n < 0 ? QLatin1Char('-') + c : c;
}

QPixmap vlmPrinterPicture(bool lExcel)
{
    // 65×47 matches the fixed size of the label that shows this picture in PrintingForm.
    QPixmap px(65, 47);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    if (lExcel) {
        // A sheet with a green header row and a grid.
        p.setPen(QPen(QColor(0x1D, 0x6F, 0x42), 1.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(12, 3, 41, 41), 3, 3);
        p.fillRect(QRectF(12.75, 3.75, 39.5, 9), QColor(0x21, 0x73, 0x46));
        p.setPen(QPen(QColor(0x9C, 0xC5, 0xA9), 1));
        // Rows at y 21, 29 and 37 and columns at x 25, 38 and 51 stay inside the sheet frame,
        // which spans 12 to 53.
        for (int y = 21; y < 44; y += 8)
            p.drawLine(13, y, 52, y);
        for (int x = 25; x < 53; x += 13)
            p.drawLine(x, 13, x, 43);
        return px;
    }
    // A printer: paper in, body, paper out.
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(19, 2, 27, 14));
    p.setBrush(QColor(0x5A, 0x6B, 0x7D));
    p.drawRoundedRect(QRectF(6, 14, 53, 20), 4, 4);
    p.setBrush(QColor(0x44, 0xC0, 0x6A));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(49, 19, 4, 4));
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(17, 28, 31, 17));
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    for (int y = 33; y < 44; y += 4)
        p.drawLine(21, y, 44, y);
    return px;
}

TPrinter::TPrinter() = default;
TPrinter::~TPrinter() = default;

QPrinter* TPrinter::printer()
{
    // Built on the first call only, so the document name comes from cJobTitle as it was then;
    // later changes to cJobTitle do not reach this printer.
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // With no printer installed the QPrinter is set to write PDF, so it still has an output
        // format.
        if (vlmPrinterNames().isEmpty())
            m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
        m_pPrinter->setDocName(cJobTitle);
    }
    return m_pPrinter.get();
}

namespace {

// Uses w's current size, so it must run after w is resized. With no shown parent it centres on the
// primary screen's free area; with neither, w keeps its position.
void centre(QWidget* w, QWidget* oParent)
{
    QRect r;
    if (oParent && oParent->isVisible())
        r = oParent->window()->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        r = s->availableGeometry();
    if (r.isValid())
        w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

QDialog* TPrinter::PreviewForm(QWidget* oParent) const
{
    auto* f = new QDialog(oParent);
    f->setWindowTitle(cJobTitle);
    f->resize(800, 600);
    centre(f, oParent);
    return f;
}

QWidget* TPrinter::PreviewControl(QDialog* oForm, QWidget* oPreview) const
{
    // A layout with no margins makes the preview widget fill the whole form.
    auto* pLay = new QVBoxLayout(oForm);
    pLay->setContentsMargins(0, 0, 0, 0);
    oPreview->setParent(oForm);
    pLay->addWidget(oPreview);
    new TVlmComponent(oForm);
    return oPreview;
}

QDialog* TPrinter::PrintingForm(QWidget* oParent, TVlmPrintJob* oJob, bool lExcel) const
{
    auto* f = new QDialog(oParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    f->setWindowTitle(vlmAppTitle());
    f->setFixedSize(550, 220);
    centre(f, oParent);
    if (oParent) {
        // The dialog is re-enabled explicitly because a child of a disabled parent would be
        // disabled too. The parent's earlier state is restored both on finished and on destroyed,
        // so a dialog deleted without finishing still releases it. The QPointer skips this if the
        // parent is already gone.
        const bool lWasEnabled = oParent->isEnabled();
        oParent->setEnabled(false);
        f->setEnabled(true);
        QPointer<QWidget> pParent(oParent);
        QObject::connect(f, &QDialog::finished, f, [pParent, lWasEnabled] {
            if (pParent)
                pParent->setEnabled(lWasEnabled);
        });
        QObject::connect(f, &QObject::destroyed, oParent, [pParent, lWasEnabled] {
            if (pParent)
                pParent->setEnabled(lWasEnabled);
        });
    }

    auto* pBar = new TVlmBevel(f);
    // The button bar takes the bottom 75 px of the 220 px dialog; the group box above it is 220 -
    // 75 - 20 = 125 px high, leaving 10 px margins.
    pBar->setGeometry(0, 220 - 75, 550, 75);
    auto* pStop = new TVlmButton(QStringLiteral("Parar impresión"), pBar);
    pStop->setTransparent(true);
    pStop->setOpacity(2);
    pStop->setGeometry(90, 20, 550 - 180, 75 - 40);
    // Held through a QPointer, so a click after the job is deleted does nothing.
    QPointer<TVlmPrintJob> pJob(oJob);
    QObject::connect(pStop, &QPushButton::clicked, f, [pJob] {
        if (pJob)
            pJob->lCancel = true;
    });

    auto* pGroup = new TVlmGroupBox(QStringLiteral("Imprimiendo"), f);
    pGroup->setGeometry(10, 10, 530, 220 - 75 - 20);
    auto* pRow = new QHBoxLayout(pGroup);
    pRow->setContentsMargins(14, 18, 14, 10);
    auto* pPicture = new QLabel(pGroup);
    pPicture->setPixmap(vlmPrinterPicture(lExcel));
    pPicture->setFixedSize(65, 47);
    pRow->addWidget(pPicture, 0, Qt::AlignTop);
    auto* pTexts = new QVBoxLayout;
    pRow->addLayout(pTexts, 1);
    // The name is escaped because the label renders rich text with <b>.
    const QString cName = oJob ? oJob->cName.toHtmlEscaped() : QString();
    auto* pDoc = new TVlmLabelEx(QStringLiteral("Documento: <b>%1</b>").arg(cName), pGroup);
    pDoc->setObjectName(QStringLiteral("Documento"));
    pTexts->addWidget(pDoc);
    if (!lExcel) {
        auto* pPage = new TVlmLabelEx(
            QStringLiteral("Página actual: <b>%1</b>").arg(vlmThousands(oJob ? oJob->nPages() : 0)), pGroup);
        pPage->setObjectName(QStringLiteral("PaginaActual"));
        pTexts->addWidget(pPage);
        if (oJob)
            QObject::connect(oJob, &TVlmPrintJob::pagesChanged, pPage, [pPage](int n) {
                pPage->setText(QStringLiteral("Página actual: <b>%1</b>").arg(vlmThousands(n)));
            });
    }
    pTexts->addStretch(1);
    new TVlmComponent(f);
    return f;
}
