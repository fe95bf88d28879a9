/*
 * Shows the company's Terceros table, keyed by Codigo, through a proxy that keeps only the code,
 * name and tax id columns and formats the code. Adding and editing open TFrmTerceros on the tab's
 * own dataset. Deleting goes through TTerceroLogica's checks, then forces a refresh and reloads
 * the rows. Report builds a three-column listing, which print, preview and Excel each build anew.
 * RegistraPaginasTerceros registers the tab and gives the third-party picker an add callback that
 * works on a dataset of its own.
 */
#include "masters/terceros/TFldTerceros.h"

#include "components/TVlmControls.h"
#include "masters/Buscadores.h"
#include "masters/TFrmSelTercero.h"
#include "masters/TSelectores.h"
#include "masters/core/TTerceroLogica.h"
#include "masters/terceros/TFrmTerceros.h"
#include "platform/sql/DatasetModel.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TFormDataset.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Source columns the proxy keeps; they are matched in upper case against the source model's
// horizontal header captions, so the filter depends on those captions and not on column positions.
const QStringList kCampos{QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("CIF")};

// The three columns of the tab under their titles, the code with the
// thousands mark and right-aligned; sorted by a click on a title, on the
// stored values.
class TVistaTerceros : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Titles go by proxy position: 0 is the code, 1 the name, and any other position is titled
    // CIF, which fits because only three columns pass the filter.
    QVariant headerData(int s, Qt::Orientation o, int nRole) const override
    {
        if (o == Qt::Horizontal && nRole == Qt::DisplayRole)
            return s == 0 ? QStringLiteral("Código") : s == 1 ? QStringLiteral("Nombre") : QStringLiteral("CIF");
        if (o == Qt::Horizontal && nRole == Qt::TextAlignmentRole && s == 0)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QSortFilterProxyModel::headerData(s, o, nRole);
    }
    QVariant data(const QModelIndex& ix, int nRole) const override
    {
        // Only the code column is reformatted for display, with no decimals (1234 shows as
        // "1.234"). Sorting still compares the stored values, because the proxy's comparison reads
        // the source model's data.
        if (ix.column() == 0) {
            if (nRole == Qt::DisplayRole)
                return Importes::Formato(QSortFilterProxyModel::data(ix, nRole).toDouble(), 0);
            if (nRole == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return QSortFilterProxyModel::data(ix, nRole);
    }

protected:
    bool filterAcceptsColumn(int c, const QModelIndex&) const override
    {
        // A source column whose header caption is not in kCampos is hidden from the view.
        return kCampos.contains(sourceModel()->headerData(c, Qt::Horizontal).toString().toUpper());
    }
};

}  // namespace

TFldTerceros::TFldTerceros(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Terceros"), oFromPage)
{
    // Copies the member default (103030) into the help id the base class uses.
    nHelpId = HelpId;
    cKey = QStringLiteral("Terceros");
    cInfo = QStringLiteral("Cualquier persona física o jurídica que se relaciona con la empresa: clientes, "
                           "proveedores, deudores, acreedores, trabajadores y socios.");
    RSMainCreate();
}

void TFldTerceros::RSMainCreate()
{
    oRSMain = std::make_shared<TTableDataset>(QStringLiteral("Terceros"), QStringLiteral("Codigo"));
}

void TFldTerceros::CreateForm()
{
    auto* oMain = new QVBoxLayout(this);
    oBrowse = new TVlmDbBrowse(this);
    oBrowse->setObjectName(QStringLiteral("BrwTerceros"));
    auto* oVista = new TVistaTerceros(this);
    // Names are sorted without regard to case when the user clicks a title.
    oVista->setSortCaseSensitivity(Qt::CaseInsensitive);
    // In code order until the user clicks a title.
    SetBrowseView(oVista);
    oBrowse->horizontalHeader()->setStretchLastSection(true);
    oMain->addWidget(oBrowse, 1);
    // The columns exist once the page has opened its rows; a layout the
    // user saved has been restored by then and is kept.
    QTimer::singleShot(0, this, [this] {
        QHeaderView* h = oBrowse->horizontalHeader();
        if (h->count() == 3 && h->sectionSize(1) == h->defaultSectionSize()) {
            oBrowse->setColumnWidth(0, 90);
            oBrowse->setColumnWidth(1, 420);
        }
    });
}

void TFldTerceros::SetOptionLists()
{
    SetBasicOptionLists(false, true);
}

void TFldTerceros::AddRecord()
{
    // With no open dataset there is nothing to append to, so the dialog is not shown.
    if (!oRSMain || !oRSMain->IsOpen())
        return;
    TFrmTerceros oFrm(this, oRSMain);
    if (oFrm.Append()) {
        // The new row's code is read before SetData reloads the rows, so the selection can return
        // to it; with no current row, 0 is passed.
        const qint64 n = oRSMain->nRecNo() >= 0 ? oRSMain->value(oRSMain->nRecNo(), QStringLiteral("Codigo")).toLongLong() : 0;
        SetData();
        SeleccionaCodigo(n);
    }
}

void TFldTerceros::EditRecord()
{
    // The dialog is created inside the callback, and its Edit result is what EditaFilaActual
    // receives.
    EditaFilaActual([this] {
        TFrmTerceros oFrm(this, oRSMain);
        return oFrm.Edit();
    });
}

void TFldTerceros::DeleteRecord()
{
    // In read-only mode deletion is ignored without a message.
    if (SOLOLECTURA())
        return;
    const qint64 nCodigo = CodigoActual();
    // Goes on if there is either a positive code or a current row.
    if (nCodigo <= 0 && FilaActual() < 0)
        return;
    // The deletion checks run before the question, so the user is asked only about a third party
    // that can be deleted.
    if (!TTerceroLogica::PuedeBorrar(nCodigo))
        return;
    if (!VLMMSGYESNO(QStringLiteral("¿Desea suprimir el tercero seleccionado?")))
        return;
    // The refresh and reload happen only when the delete succeeded.
    if (TTerceroLogica::Borra(nCodigo)) {
        TERCEROSFORZARREFRESCO();
        SetData();
    }
}

std::unique_ptr<TReport> TFldTerceros::Report() const
{
    auto o = std::make_unique<TReport>(QStringLiteral("Listado de terceros relacionados con la empresa"));
    o->aTitle = {QStringLiteral("Listado de terceros relacionados con la empresa")};
    o->oDataset = oRSMain;
    // A single default header line, which the report fills with the company's header.
    o->oHeader = {TRptLine{}};  // the company's header
    // Each column uses one alignment for its title and its data; the widths passed are 6, 40 and
    // 10.
    auto columna = [&](const QString& cTitulo, const QString& cCampo, int nAncho, Qt::Alignment nAlign) {
        TRptColumn c;
        c.aTitles = {cTitulo};
        c.bData = TReport::Field(cCampo);
        c.nWidth = nAncho;
        c.nAlign = nAlign;
        c.nTitleAlign = nAlign;
        o->AddColumn(c);
    };
    columna(QStringLiteral("Código"), QStringLiteral("CODIGO"), 6, Qt::AlignRight);
    columna(QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 40, Qt::AlignLeft);
    columna(QStringLiteral("CIF"), QStringLiteral("CIF"), 10, Qt::AlignLeft);
    return o;
}

void TFldTerceros::PrintReport()
{
    // Each output builds a new report from the current dataset, and the temporary is destroyed
    // when the call ends.
    Report()->Print();
}

void TFldTerceros::PreviewReport()
{
    Report()->Preview(this, true);
}

void TFldTerceros::ExcelReport()
{
    Report()->ToExcel();
}

void RegistraPaginasTerceros()
{
    // The dialog's account fields and the third-party lookups open the pickers.
    RegistraSelectores();
    RegisterPage<TFldTerceros>(QStringLiteral("Terceros"));
    // Returns false when there is no service or company connection, when the table cannot be
    // opened (the error is shown first), when the user cancels, or when the new code's info cannot
    // be read. Only on success is oNuevo overwritten.
    TFrmSelTercero::AltaTercero() = [](QWidget* oParent, TCiHash& oNuevo) {
        if (!OSRV || !OSRV->GetDSEmpresa())
            return false;
        // A separate dataset on the company connection, not the tab's, so adding from the picker
        // does not depend on any open tab.
        auto oDs = std::make_shared<TTableDataset>(QStringLiteral("Terceros"), QString(), OSRV->GetDSEmpresa());
        try {
            oDs->Open();
        } catch (const vsql::SqlError&) {
            OSRV->ShowError(QStringLiteral("Terceros"));
            return false;
        }
        TFrmTerceros oFrm(oParent, oDs);
        if (!oFrm.Append())
            return false;
        // The appended row is the current one; with none, code 0 is looked up, which yields no
        // info and returns false.
        const qint64 nCodigo = oDs->nRecNo() >= 0 ? oDs->value(oDs->nRecNo(), QStringLiteral("Codigo")).toLongLong() : 0;
        const auto oReg = OSRV->GetTerceroInfo(QVariant(nCodigo));
        if (!oReg)
            return false;
        oNuevo = *oReg;
        return true;
    };
}
