/*
 * Draws one of four accounting charts and prints it. The chart-type combo selects one of four
 * stacked option pages, and each page's controls live in aOpc at the same index. Calcular reads
 * the visible page's options, fetches monthly series or pie portions, and passes them to the
 * TRMChartX widget. Changing any option only re-enables the Calcular button; a calculation
 * disables it again. Imprime renders the drawn chart into a one-page preview document, which then
 * goes to a PDF file, the preview window or a printer.
 */
#include "statements/TFldGraficos.h"

#include "components/TVlmControls.h"
#include "components/TVlmPreview.h"
#include "platform/ui/VlmMsg.h"
#include "services/CursorOcupado.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "masters/TEdCuenta.h"
#include "statements/TRMChartX.h"
#include "statements/core/TGraficosDatos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// ARGB colours of the chosen year's series and of the year before's series in the monthly charts.
constexpr QRgb kSerieAnio = 0xFF0000FF;
constexpr QRgb kSerieAnterior = 0xFFDC143C;

} // namespace

TFldGraficos::TFldGraficos(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Gráficos contables"), oFromPage)
{
    // Must match the name passed to RegisterPage in RegistraPaginaGraficos.
    cKey = QStringLiteral("Graficos");
    nHelpId = 4140;
}

// The option pages are built in the same order as the combo items, so the combo index is both the
// stack index and the aOpc index. Only pages 0 and 1 (monthly) get the previous-year check and the
// line/bar radios. On pages 2 and 3 those controls are not created, which is why the connect loop
// below skips null pointers.
void TFldGraficos::CreateForm()
{
    auto* oLay = new QVBoxLayout(this);
    oLay->setContentsMargins(6, 6, 6, 6);
    auto* oBarra = new QHBoxLayout;
    oBarra->addWidget(new TVlmLabel(QStringLiteral("Gráfico:"), this));
    oCbGrafico = new TVlmComboBox(this);
    oCbGrafico->addItems({QStringLiteral("Cuenta contable"), QStringLiteral("Cuenta de agrupación"),
                          QStringLiteral("Peso de las distintas áreas de gasto"), QStringLiteral("Peso de las distintas áreas de ingreso")});
    oBarra->addWidget(oCbGrafico);
    oBtnCalcular = new TVlmButton(QStringLiteral("&Calcular"), this);
    oBtnCalcular->setObjectName(QStringLiteral("Calcular"));
    oBarra->addWidget(oBtnCalcular);
    oBarra->addStretch(1);
    oLay->addLayout(oBarra);

    auto* oSplit = new TVlmSplitter(this);
    oSplit->setOrientation(Qt::Horizontal);
    oPaginas = new QStackedWidget(oSplit);
    // The default year is the service's period, or the current calendar year when there is no
    // service.
    const int nAnio = OSRV ? OSRV->Periodo() : QDate::currentDate().year();
    for (int i = 0; i < 4; ++i) {
        auto* w = new QWidget(oPaginas);
        auto* v = new QVBoxLayout(w);
        TOpciones& o = aOpc[i];
        const bool lMensual = i < 2;
        auto* gb = new TVlmGroupBox(i == 0 ? QStringLiteral("Cuenta contable y periodo")
                                           : (i == 1 ? QStringLiteral("Cuenta de agrupación") : QStringLiteral("Periodo")),
                                    w);
        auto* g = new QGridLayout(gb);
        int f = 0;
        if (i == 0) {
            // The account edit exists only on page 0 and the grouping combo only on page 1. Both
            // must be created before the connects at the end of CreateForm, which dereference
            // them.
            oCuenta = new TEdCuenta(QString(), 4, gb);
            g->addWidget(oCuenta, f++, 0, 1, 2);
        } else if (i == 1) {
            oCbAgrupacion = new TVlmComboBox(gb);
            oCbAgrupacion->setMinimumContentsLength(24);
            oCbAgrupacion->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            g->addWidget(oCbAgrupacion, f++, 0, 1, 2);
        }
        g->addWidget(new TVlmLabel(QStringLiteral("Periodo:"), gb), f, 0);
        o.oSpAnio = new TVlmUpDown(gb);
        o.oSpAnio->setRange(1, 9999);
        o.oSpAnio->setValue(nAnio);
        g->addWidget(o.oSpAnio, f++, 1);
        if (lMensual) {
            o.oChkAnterior = new TVlmCheckBox(QStringLiteral("Incluir año anterior"), gb);
            o.oChkAnterior->setChecked(true);
            g->addWidget(o.oChkAnterior, f++, 0, 1, 2);
        }
        v->addWidget(gb);
        auto* gbG = new TVlmGroupBox(QStringLiteral("Gráfico"), w);
        auto* vg = new QVBoxLayout(gbG);
        if (lMensual) {
            o.oRadLineas = new TVlmRadio(QStringLiteral("Líneas"), gbG);
            o.oRadBarras = new TVlmRadio(QStringLiteral("Barras"), gbG);
            o.oRadLineas->setChecked(true);
            vg->addWidget(o.oRadLineas);
            vg->addWidget(o.oRadBarras);
            // Only the Líneas radio is connected. Choosing Barras also unchecks Líneas, so this
            // one signal covers both changes.
            connect(o.oRadLineas, &QAbstractButton::toggled, this, [this] { habilitaCalcular(); });
        }
        o.oChk3D = new TVlmCheckBox(QStringLiteral("3D"), gbG);
        o.oChk3D->setChecked(true);
        o.oChkValores = new TVlmCheckBox(QStringLiteral("Valores"), gbG);
        o.oChkValores->setChecked(true);
        vg->addWidget(o.oChk3D);
        vg->addWidget(o.oChkValores);
        v->addWidget(gbG);
        v->addStretch(1);
        oPaginas->addWidget(w);
        connect(o.oSpAnio, qOverload<int>(&QSpinBox::valueChanged), this, [this] { habilitaCalcular(); });
        for (TVlmCheckBox* c : {o.oChkAnterior, o.oChk3D, o.oChkValores})
            if (c)
                connect(c, &QAbstractButton::toggled, this, [this] { habilitaCalcular(); });
    }
    oChart = new TRMChartX(oSplit);
    oChart->setObjectName(QStringLiteral("Grafico"));
    // The chart starts hidden; CambiaGrafico and a failed calculation hide it again.
    oChart->setVisible(false);
    oSplit->addWidget(oPaginas);
    oSplit->addWidget(oChart);
    oSplit->setStretchFactor(1, 1);
    // The options need little room; the chart takes the rest.
    oPaginas->setMaximumWidth(330);
    oSplit->setSizes({260, 800});
    oLay->addWidget(oSplit, 1);

    connect(oCbGrafico, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int n) { CambiaGrafico(n); });
    connect(oBtnCalcular, &QPushButton::clicked, this, [this] { Calcular(); });
    connect(oCuenta->oEdit, &QLineEdit::textChanged, this, [this] { habilitaCalcular(); });
    // Picking a grouping recalculates at once instead of just enabling the button. The activated
    // signal fires only on a user pick, so SetData's clear and refill do not trigger a
    // calculation.
    connect(oCbAgrupacion, qOverload<int>(&QComboBox::activated), this, [this] { Calcular(); });
    // Fills the grouping list before the page is first shown.
    SetData();
}

// Refills the grouping list and keeps the previous selection by its text. If that text is no
// longer listed, findText gives -1 and the combo is left with no selection. An already drawn chart
// is redrawn with the current options.
void TFldGraficos::SetData()
{
    const QString cAntes = oCbAgrupacion->currentText();
    oCbAgrupacion->clear();
    oCbAgrupacion->addItems(ListaCuentasAgrupacion());
    oCbAgrupacion->setCurrentIndex(oCbAgrupacion->findText(cAntes));
    if (oChart->lDibujado())
        Calcular();
}

void TFldGraficos::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    // This page offers no maintenance options, so that list is emptied.
    o->SetOptionList(IFrmMain::Mantenimiento, {});
    o->SetOptionList(IFrmMain::Informes,
                     {{QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { Imprime(1); }},
                      {QStringLiteral("Pre&visualizar listado"), QStringLiteral("preview"), [this] { Imprime(2); }}});
    o->SetOptionList(IFrmMain::Otros, {{QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); }},
                                       {QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                                       {QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { Close(); }}});
    SetInfoGroup();
}

void TFldGraficos::habilitaCalcular()
{
    oBtnCalcular->setEnabled(true);
}

// The chart on screen belongs to the previous type's options, so it is hidden until the new type
// is calculated.
void TFldGraficos::CambiaGrafico(int nIndice)
{
    oPaginas->setCurrentIndex(nIndice);
    oChart->setVisible(false);
    habilitaCalcular();
}

// Returns true only when the chart widget reports success by returning 0. The button is disabled
// before any early return, so an empty account or missing data leaves it off until some option
// changes.
bool TFldGraficos::Calcular()
{
    const int nTipo = oCbGrafico->currentIndex();
    const TOpciones& o = aOpc[nTipo];
    const int nAnio = o.oSpAnio->value();
    const bool l3D = o.oChk3D->isChecked(), lValores = o.oChkValores->isChecked();
    const QString cEmpresa = OSRV ? OSRV->Empresa() : QString();
    oBtnCalcular->setEnabled(false);
    if (nTipo < 2) {
        QString cPrefijo, cTitulo;
        bool lAcreedora = false;
        if (nTipo == 0) {
            oCuenta->Sale();
            cPrefijo = oCuenta->cCuenta().trimmed();
            if (cPrefijo.isEmpty())
                return false;
            // An account whose type is "H" is treated as a credit account when the monthly data is
            // fetched.
            lAcreedora = OSRV && OSRV->GetCuentaTipo(cPrefijo) == QLatin1String("H");
            cTitulo = cPrefijo + QStringLiteral(": ") + oCuenta->cNombre();
        } else {
            cPrefijo = CodigoAgrupacion(oCbAgrupacion->currentText());
            if (cPrefijo.isEmpty())
                return false;
            // For groupings, the credit nature is read from a "(H)" mark in the combo text.
            lAcreedora = oCbAgrupacion->currentText().contains(QStringLiteral("(H)"));
            cTitulo = oCbAgrupacion->currentText();
        }
        std::optional<TDatosMensuales> oDatos;
        {
            // The busy cursor lasts only for the data query and is gone before any message box
            // appears.
            TCursorOcupado oCursor;
            oDatos = DatosMensuales(cPrefijo, nAnio, lAcreedora);
        }
        // An empty result clears and hides the chart, so no stale chart can be printed.
        if (!oDatos) {
            oChart->Reset();
            oChart->setVisible(false);
            VLMMSGINFO(QStringLiteral("No se encontró ningún dato de dicha cuenta"));
            return false;
        }
        // With year 2023 the series is labelled "Año 2023", and the optional second series is
        // labelled "Año 2022".
        QList<TRMChartX::TSerie> aSeries{{QStringLiteral("Año ") + QString::number(nAnio), oDatos->aAnio, QColor::fromRgba(kSerieAnio)}};
        if (o.oChkAnterior->isChecked())
            aSeries << TRMChartX::TSerie{QStringLiteral("Año ") + QString::number(nAnio - 1), oDatos->aAnterior,
                                         QColor::fromRgba(kSerieAnterior)};
        return oChart->DibujaMensual(cTitulo, cEmpresa, EtiquetasMeses(), aSeries, oDatos->cEje(), o.oRadBarras->isChecked(), l3D,
                                     lValores)
               == 0;
    }
    // Index 2 is the expense pie and index 3 the income pie.
    const bool lGastos = nTipo == 2;
    std::optional<QList<TPorcion>> aPorciones;
    {
        TCursorOcupado oCursor;
        aPorciones = DatosTarta(nAnio, lGastos);
    }
    if (!aPorciones) {
        oChart->Reset();
        oChart->setVisible(false);
        VLMMSGINFO(QStringLiteral("No hay datos sobre dicho periodo"));
        return false;
    }
    // Copies each label and amount into the chart's own portion type.
    QList<TRMChartX::TPorcion> a;
    for (const TPorcion& p : *aPorciones)
        a << TRMChartX::TPorcion{p.cEtiqueta, p.nImporte};
    return oChart->DibujaTarta(CaptionTarta(nAnio, lGastos), cEmpresa, a, l3D, lValores) == 0;
}

std::shared_ptr<TVlmPreviewDC> TFldGraficos::PaginaGrafico() const
{
    const QString cTitulo = QStringLiteral("Tabulon Local - ") + oChart->cTitulo();
    // One landscape A4 page in the preview's units (1/720 inch).
    const QSizeF oPagina(8419, 5953);
    // A 360-unit (half-inch) margin on every side leaves a drawing area of 7699 by 5233 units.
    const QRectF r(360, 360, oPagina.width() - 720, oPagina.height() - 720);
    auto oDC = std::make_shared<TVlmPreviewDC>();
    oDC->cTitle = cTitulo;
    QPicture oPic;
    {
        QPainter p(&oPic);
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(140);
        f.setBold(true);
        p.setFont(f);
        const double hTit = 300;
        // The title takes a 300-unit band at the top; the chart is drawn in the rest of the area
        // below it.
        p.drawText(QRectF(r.left(), r.top(), r.width(), hTit), Qt::AlignCenter, cTitulo);
        oChart->DibujaEn(p, r.adjusted(0, hTit, 0, 0));
    }
    // The bounding rect is set to the whole page so the margins are kept when the picture is
    // replayed.
    oPic.setBoundingRect(QRect(QPoint(0, 0), oPagina.toSize()));
    oDC->AddPage(oPic, oPagina);
    return oDC;
}

// A non-empty cPdf overrides nModo and writes the PDF. Otherwise mode 2 opens the preview and any
// other mode prints. Every path needs a chart that has been drawn.
bool TFldGraficos::Imprime(int nModo, const QString& cPdf)
{
    if (!oChart || !oChart->lDibujado()) {
        VLMMSGALERT(QStringLiteral("Gráfico aún no instanciado. Imposible continuar."));
        return false;
    }
    const std::shared_ptr<TVlmPreviewDC> oDC = PaginaGrafico();
    if (!cPdf.isEmpty())
        return vlmWritePdf(*oDC, cPdf);
    if (nModo == 2) {
        vlmShowPreview(oDC, this, true);
        return true;
    }
    const QStringList aNombres = QPrinterInfo::availablePrinterNames();
    if (aNombres.isEmpty()) {
        VLMMSGALERT(QStringLiteral("No hay ninguna impresora instalada"));
        return false;
    }
    // The page carries its own orientation: the printer's is left as it was.
    QPrinter oPrinter(QPrinter::HighResolution);
    oPrinter.setDocName(oDC->cTitle);
    // Prints the single page, 1 to 1.
    if (!vlmPrintPages(*oDC, &oPrinter, 1, 1)) {
        VLMMSGALERT(QStringLiteral("Error en generación de gráfico. Imposible continuar."));
        return false;
    }
    return true;
}

void RegistraPaginaGraficos()
{
    // Registers the page under the same key that the constructor stores in cKey.
    RegisterPage<TFldGraficos>(QStringLiteral("Graficos"));
}
