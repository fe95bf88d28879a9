/*
 * The bank remittances tab: a filter bar (operation type, operation date range and a "live only"
 * check) drives SetData, which reloads the shared dataset oRs through the service and refreshes
 * the marking model behind the grid. Every filter control calls SetData on change, and SetData
 * does nothing while m_lCargando is set. Adding opens the new-remittance dialog and editing opens
 * the edit dialog on the current remittance. Deleting removes the current remittance only if it
 * has not been sent. Listado builds the report that Report previews, prints or exports.
 */
#include "portfolio/dialogs/TFldRemesas.h"
#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "portfolio/TRemesa.h"
#include "portfolio/TRemesaPasos.h"
#include "portfolio/dialogs/TFldCobroPago.h"
#include "portfolio/dialogs/TFrmRemesaEdit.h"
#include "portfolio/dialogs/TFrmRemesaNueva.h"
#include "portfolio/dialogs/TModeloMarcas.h"
#include "services/TContaServicios.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// Takes either a QDate or text whose first ten characters are an ISO date, so an ISO date followed
// by a time still parses. A null, empty or unparsable value gives an empty string, which callers
// read as "no date".
QString fecha(const QVariant& v)
{
    const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// True when column c of row r holds a valid date. Because it goes through fecha, an empty, null or
// unparsable value counts as no date.
bool conFecha(const vsql::MemDataset& o, int r, const QString& c) { return !fecha(o.value(r, o.fieldIndex(c))).isEmpty(); }


} // namespace

// The dataset exists from construction, so the model, the mark lambdas and the report can
// dereference oRs before the first load.
TFldRemesas::TFldRemesas(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Remesas bancarias"), oFromPage), oRs(std::make_shared<vsql::MemDataset>())
{
    nHelpId = 2050;
}

TFldRemesas::~TFldRemesas() = default;

void TFldRemesas::CreateForm()
{
    // Without the service the operation and bank lists stay empty, so the operation combo has no
    // items and SetData later returns early.
    if (OSRV) {
        aOpers = OSRV->ArrayTipoRemesas(false);
        aBancos = TRemesaPasos::NombresBancos();
    }
    // Blocks SetData while the form is being built.
    m_lCargando = true;
    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(5, 5, 5, 5);
    auto* oBarra = new QHBoxLayout;
    auto* gbOp = new TVlmGroupBox(QStringLiteral("Operación"), this);
    auto* ho = new QHBoxLayout(gbOp);
    oCboOper = new TVlmComboBox(gbOp);
    oCboOper->addItems(aOpers);
    oCboOper->setMinimumWidth(320);
    ho->addWidget(oCboOper);
    oBarra->addWidget(gbOp);
    auto* gbFe = new TVlmGroupBox(QStringLiteral("Fecha Operación"), this);
    auto* hf = new QHBoxLayout(gbFe);
    oDatDesde = CampoFecha(gbFe, QDate());
    oDatHasta = CampoFecha(gbFe, QDate());
    // The default range covers the whole year of the service's period, or the current year when
    // there is no service.
    const int nAnio = OSRV ? OSRV->Periodo() : QDate::currentDate().year();
    oDatDesde->setDate(QDate(nAnio, 1, 1));
    oDatHasta->setDate(QDate(nAnio, 12, 31));
    hf->addWidget(new TVlmLabel(QStringLiteral("Desde:"), gbFe));
    hf->addWidget(oDatDesde);
    hf->addWidget(new TVlmLabel(QStringLiteral("Hasta:"), gbFe));
    hf->addWidget(oDatHasta);
    oBarra->addWidget(gbFe);
    oChkVivas = new TVlmCheckBox(QStringLiteral("Sólo remesas vivas"), this);
    oChkVivas->setChecked(true);
    oChkVivas->setToolTip(QStringLiteral("<b>Sólo remesas vivas</b><br>Son remesas vivas aquellas que están pendientes<br>"
                                         "de ser enviadas, pagadas o vencidas."));
    oBarra->addWidget(oChkVivas, 0, Qt::AlignVCenter);
    oBarra->addStretch(1);
    oMain->addLayout(oBarra);

    oBrowse = new TVlmDbBrowse(this);
    m_oModelo = new TModeloMarcas(this);
    const Qt::Alignment nDcha = Qt::AlignRight | Qt::AlignVCenter;
    // Right-aligned code, the operation date formatted through fecha, and the raw bank code and
    // the three state-date columns.
    m_oModelo->SetColumnas({{QStringLiteral("Código"), QStringLiteral("REMESAID"), {}, nDcha},
                            {QStringLiteral("Fecha Op."), QStringLiteral("FECHA"), fecha},
                            {QStringLiteral("Banco"), QStringLiteral("BANCOID")},
                            {QStringLiteral("Enviada"), QStringLiteral("FECENVIADA")},
                            {QStringLiteral("Pagada"), QStringLiteral("FECCOBRADA")},
                            {QStringLiteral("Vencida"), QStringLiteral("FECVENCIDA")}});
    // The bank's name by its code, whatever the codes in use.
    m_oModelo->SetColumnas([this] {
        // Copies the columns set just above and replaces only the bank column's formatter. The
        // lambda reads aBancos at display time, so it sees the names reloaded by SetData. A code
        // missing from the hash shows as an empty string.
        auto a = m_oModelo->aColumnas();
        a[2].bFormato = [this](const QVariant& v) { return aBancos.value(v.toInt()); };
        return a;
    }());
    // Columns 3 to 5 (sent, paid, expired) are marked for a row when that row has the matching
    // date.
    m_oModelo->hMarcas.insert(3, [this](int r) { return conFecha(*oRs, r, QStringLiteral("FECENVIADA")); });
    m_oModelo->hMarcas.insert(4, [this](int r) { return conFecha(*oRs, r, QStringLiteral("FECCOBRADA")); });
    m_oModelo->hMarcas.insert(5, [this](int r) { return conFecha(*oRs, r, QStringLiteral("FECVENCIDA")); });
    m_oModelo->SetDataset(oRs);
    oBrowse->setModel(m_oModelo);
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->verticalHeader()->hide();
    // Widths for the six columns, in the same order as SetColumnas.
    for (const auto& [n, w] : {std::pair{0, 80}, {1, 100}, {2, 320}, {3, 80}, {4, 80}, {5, 80}})
        oBrowse->setColumnWidth(n, w);
    oMain->addWidget(oBrowse, 1);
    m_lCargando = false;

    // The connections are made after the first build, so only user changes or later code trigger
    // these reloads.
    connect(oCboOper, &QComboBox::currentIndexChanged, this, [this] { SetData(); });
    connect(oDatDesde, &QDateEdit::dateChanged, this, [this] { SetData(); });
    connect(oDatHasta, &QDateEdit::dateChanged, this, [this] { SetData(); });
    connect(oChkVivas, &QCheckBox::toggled, this, [this] { SetData(); });
    SetData();
}

// The grid row is used directly as the dataset row by every caller in this page.
int TFldRemesas::nFilaActual() const
{
    if (!oBrowse || !oBrowse->currentIndex().isValid())
        return -1;
    return oBrowse->currentIndex().row();
}

QString TFldRemesas::NombreBanco(int nFila) const
{
    return aBancos.value(oRs->value(nFila, oRs->fieldIndex(QStringLiteral("BANCOID"))).toInt());
}

void TFldRemesas::SetData()
{
    // Skips the reload during construction, before the form exists, or without a service.
    if (m_lCargando || !oCboOper || !OSRV)
        return;
    // The current row is taken before the reload so the cursor stays at the same position. For
    // example, row 7 with only 5 rows left is clamped to row 4, and no previous row selects row 0.
    const int nFila = nFilaActual();
    // Bank names are reloaded on every refresh so the grid and the listing show the current names.
    aBancos = TRemesaPasos::NombresBancos();
    OSRV->DatasetRemesa(*oRs, nOperacion(), oDatDesde->date(), oDatHasta->date(), oChkVivas->isChecked());
    m_oModelo->Refresca();
    if (oRs->rowCount() > 0)
        oBrowse->setCurrentIndex(m_oModelo->index(qBound(0, nFila < 0 ? 0 : nFila, oRs->rowCount() - 1), 0));
}

void TFldRemesas::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    // Moves to the first or the last row, and does nothing when the grid is empty.
    auto irA = [this](bool lUltimo) {
        if (oRs->rowCount() > 0)
            oBrowse->setCurrentIndex(m_oModelo->index(lUltimo ? oRs->rowCount() - 1 : 0, 0));
    };
    o->SetOptionList(IFrmMain::Mantenimiento,
                     {{QStringLiteral("&Añadir"), QStringLiteral("add"), [this] { AddRecord(); }},
                      {QStringLiteral("&Editar"), QStringLiteral("edit"), [this] { EditRecord(); }},
                      {QStringLiteral("&Suprimir"), QStringLiteral("delete"), [this] { DeleteRecord(); }},
                      {QStringLiteral("&Buscar (F3)"), QStringLiteral("view"), [this] { AlternaFiltro(); }},
                      {QStringLiteral("Ir al primer registro"), QStringLiteral("up"), [irA] { irA(false); }},
                      {QStringLiteral("Ir al último registro"), QStringLiteral("down"), [irA] { irA(true); }}});
    o->SetOptionList(IFrmMain::Informes,
                     {{QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { PrintReport(); }},
                      {QStringLiteral("&Previsualizar listado"), QStringLiteral("preview"), [this] { PreviewReport(); }},
                      {QStringLiteral("Exportar a E&xcel"), QStringLiteral("spreadsheet"), [this] { ExcelReport(); }}});
    o->SetOptionList(IFrmMain::Otros, {{QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); }},
                                       {QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                                       {QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { Close(); }}});
    SetInfoGroup();
}

void TFldRemesas::AddRecord()
{
    // A read-only session cannot create remittances.
    if (SOLOLECTURA())
        return;
    // The dialog starts with the selected operation, and with the grid's date range as both its
    // operation range and its due-date range.
    TFrmRemesaNueva oFrm(this, window());
    oFrm.SetOperacion(nOperacion());
    oFrm.oDatOpDesde->setDate(oDatDesde->date());
    oFrm.oDatOpHasta->setDate(oDatHasta->date());
    oFrm.oDatVtoDesde->setDate(oDatDesde->date());
    oFrm.oDatVtoHasta->setDate(oDatHasta->date());
    oFrm.ShowModal();
}

void TFldRemesas::EditRecord()
{
    const int r = nFilaActual();
    // Without a valid current row there is nothing to edit.
    if (r < 0 || r >= oRs->rowCount())
        return;
    // The dialog gets this page and the shared dataset before Edit loads the remittance by its
    // REMESAID.
    TFrmRemesaEdit oFrm(window());
    oFrm.New(this, oRs);
    oFrm.Edit(oRs->value(r, oRs->fieldIndex(QStringLiteral("REMESAID"))).toLongLong());
}

void TFldRemesas::DeleteRecord()
{
    const int r = nFilaActual();
    if (SOLOLECTURA() || r < 0 || r >= oRs->rowCount())
        return;
    // A remittance that already has a sent date cannot be deleted.
    if (conFecha(*oRs, r, QStringLiteral("FECENVIADA"))) {
        VLMMSGALERT(QStringLiteral("Sólo se puede suprimir remesas que aún no hayan sido enviadas"));
        return;
    }
    if (!VLMMSGYESNO(QStringLiteral("¿Desea borrar la remesa seleccionada?")))
        return;
    // The remittance is loaded by id. On a successful delete the grid is reloaded before the
    // confirmation message appears. A load or delete failure shows the object's cError text
    // instead.
    TRemesa oRem(oRs->value(r, oRs->fieldIndex(QStringLiteral("REMESAID"))).toLongLong());
    if (!oRem.IsError() && oRem.Suprimir()) {
        SetData();
        VLMMSGINFO(QStringLiteral("Remesa borrada correctamente"));
    } else
        VLMMSGALERT(oRem.cError, QStringLiteral("Error en supresión de remesa"));
}

std::unique_ptr<TReport> TFldRemesas::Listado() const
{
    // The title's third line repeats the active filters, so a printed listing shows which rows it
    // covers.
    auto r = std::make_unique<TReport>(QStringLiteral("Listado de Remesas"));
    QString cFiltro = QStringLiteral("Operación: ") + oCboOper->currentText() + QStringLiteral(" # Fechas: ") +
                      oDatDesde->date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" - ") +
                      oDatHasta->date().toString(QStringLiteral("dd-MM-yyyy"));
    if (oChkVivas->isChecked())
        cFiltro += QStringLiteral(" # Sólo remesas vivas");
    r->aTitle = {QStringLiteral("*** Listado de Remesas ***"), QString(), cFiltro};
    r->oHeader = {TRptLine{}};  // the company header line
    r->oDataFont = QFont(QStringLiteral("Arial Narrow"), 10);
    r->oTitleFont = QFont(QStringLiteral("Arial Narrow"), 12, QFont::Bold);
    r->oHeaderFont = QFont(QStringLiteral("Arial Narrow"), 8);
    r->nPage = 1;  // every listing numbers its own pages
    r->oDataset = oRs;
    r->lGrandTotal = false;
    // The bank names are copied by value, so the report's bank column does not depend on this page
    // after it is built.
    const QHash<int, QString> hBancos = aBancos;
    // Builds a column function that formats the named field through fecha, giving blank cells for
    // missing dates.
    auto campoFecha = [](const QString& c) { return [c](const TRptRow& o) { return QVariant(fecha(o.Field(c))); }; };
    TRptColumn cCod{{QStringLiteral("Código")},
                    [](const TRptRow& o) { return QVariant(QString::number(o.Field(QStringLiteral("REMESAID")).toLongLong())); },
                    6, Qt::AlignRight | Qt::AlignVCenter};
    r->AddColumn(cCod);
    r->AddColumn({{QStringLiteral("Fecha Op.")}, campoFecha(QStringLiteral("FECHA")), 10});
    r->AddColumn({{QStringLiteral("Banco")},
                  [hBancos](const TRptRow& o) { return QVariant(hBancos.value(o.Field(QStringLiteral("BANCOID")).toInt())); },
                  40});
    r->AddColumn({{QStringLiteral("Enviada")}, campoFecha(QStringLiteral("FECENVIADA")), 10});
    r->AddColumn({{QStringLiteral("Cobrada")}, campoFecha(QStringLiteral("FECCOBRADA")), 10});
    r->AddColumn({{QStringLiteral("Vencida")}, campoFecha(QStringLiteral("FECVENCIDA")), 10});
    return r;
}

void TFldRemesas::Report(int nOutput)
{
    auto r = Listado();
    // 1 previews and 2 prints; any other value exports to Excel. After a successful print, the
    // last printed page number is passed to the main window.
    if (nOutput == 1)
        r->Preview(this);
    else if (nOutput == 2) {
        if (r->Print())
            if (IFrmMain* o = oFrmMain())
                o->SetPrnPage(r->nLastPage());
    } else
        r->ToExcel();
}

// Registers the collection/payment page and this page under their keys.
void RegistraCobrosYRemesas()
{
    RegisterPage<TFldCobroPago>(QStringLiteral("CobroPago"));
    RegisterPage<TFldRemesas>(QStringLiteral("Remesas"));
}
