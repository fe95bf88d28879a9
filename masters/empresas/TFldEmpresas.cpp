#include "masters/empresas/TFldEmpresas.h"
#include "masters/Buscadores.h"

#include "components/TVlmControls.h"
#include "masters/empresas/TFrmEmpresas.h"
#include "platform/sql/Dataset.h"
#include "platform/sql/DatasetModel.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace {

// The list's columns under their titles; sorted by a click on a title.
class TOrdenEmpresas : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QVariant headerData(int nSection, Qt::Orientation o, int nRole) const override
    {
        if (o == Qt::Horizontal && nRole == Qt::DisplayRole)
            return nSection == 0 ? QStringLiteral("Nombre de la empresa") : QStringLiteral("Último acceso");
        return QSortFilterProxyModel::headerData(nSection, o, nRole);
    }
};

// Opening another company logs in to it and takes its user's rights; the
// tab keeps working with the rights it was opened with.
class TGuardaDerechos {
public:
    TGuardaDerechos()
        : m_lAdmin(OSRV && OSRV->lUserAdmin()), m_lSolo(!OSRV || OSRV->lUserReadOnly()),
          m_lNoExport(!OSRV || OSRV->lUserNoExport())
    {
    }
    ~TGuardaDerechos()
    {
        if (OSRV)
            OSRV->SetUserRights(m_lAdmin, m_lSolo, m_lNoExport);
    }
    TGuardaDerechos(const TGuardaDerechos&) = delete;
    TGuardaDerechos& operator=(const TGuardaDerechos&) = delete;

private:
    bool m_lAdmin, m_lSolo, m_lNoExport;
};

}  // namespace

TFldEmpresas::TFldEmpresas(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Empresas"), oFromPage)
{
    nHelpId = HelpId;
    cKey = QStringLiteral("Empresas");
    oLista = std::make_shared<vsql::Dataset>();
}

void TFldEmpresas::CreateForm()
{
    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(6, 6, 6, 6);
    oBrowse = new TVlmDbBrowse(this);
    m_oModelo = new vsql::DatasetModel(this);
    m_oOrden = new TOrdenEmpresas(this);
    m_oOrden->setSourceModel(m_oModelo);
    m_oOrden->setSortCaseSensitivity(Qt::CaseInsensitive);
    oBrowse->setModel(m_oOrden);
    oBrowse->setSortingEnabled(true);
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->verticalHeader()->hide();
    oMain->addWidget(oBrowse, 1);
    OnBrowseDblClick = [](TFormFolder* p) { p->EditRecord(); };
    SetData();
    oBrowse->sortByColumn(0, Qt::AscendingOrder);
    oBrowse->setColumnWidth(0, 420);
    oBrowse->horizontalHeader()->setStretchLastSection(true);
}

void TFldEmpresas::SetData()
{
    const QString cAntes = FicheroActual();
    vsql::Dataset oDs;
    if (OSRV)
        OSRV->LoadEmpresas(oDs);
    oLista = std::make_shared<vsql::Dataset>(oDs);
    if (m_oModelo)
        m_oModelo->setDataset(oLista);
    if (oBrowse && oBrowse->model() && oBrowse->model()->rowCount() > 0) {
        oBrowse->setCurrentIndex(oBrowse->model()->index(0, 0));
        if (!cAntes.isEmpty())
            SeleccionaFichero(cAntes);
    }
    lNeedRefresh = false;
}

void TFldEmpresas::SetOptionLists()
{
    SetBasicOptionLists();
    if (IFrmMain* o = oFrmMain())
        o->SetOptionList(IFrmMain::Otros,
                         {{QStringLiteral("Copiar empresa"), QStringLiteral("empresa"), [this] { CopiaEmpresa(); }, true},
                          {QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); }},
                          {QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                          {QStringLiteral("&Cerrar pestaña"), QStringLiteral("door"), [this] { Close(); }}});
}

QString TFldEmpresas::FicheroActual() const
{
    if (!oBrowse || !m_oOrden || !oBrowse->currentIndex().isValid())
        return {};
    const QModelIndex ix = m_oOrden->mapToSource(oBrowse->currentIndex());
    return oLista ? oLista->value(ix.row(), 0).toString() : QString();
}

void TFldEmpresas::SeleccionaFichero(const QString& cFichero)
{
    if (!oBrowse || !m_oOrden)
        return;
    for (int r = 0; r < m_oOrden->rowCount(); ++r)
        if (m_oOrden->index(r, 0).data().toString() == cFichero) {
            oBrowse->setCurrentIndex(m_oOrden->index(r, 0));
            return;
        }
}

bool TFldEmpresas::compruebaApertura(const QString& cFichero)
{
    // A file that cannot be opened (another version, a user without the
    // password) is neither edited nor deleted from here; nor is one whose
    // user may only read it.
    if (!OSRV)
        return false;
    TGuardaDerechos oDerechos;
    if (!OSRV->AbrirEmpresa(cFichero, false))
        return false;
    const bool lSolo = SOLOLECTURA();
    OSRV->CerrarEmpresa(false);
    return !lSolo;
}

void TFldEmpresas::AddRecord()
{
    if (SOLOLECTURA())
        return;
    TGuardaDerechos oDerechos;
    TFrmEmpresas oFrm(window(), this);
    if (oFrm.Alta()) {
        SetData();
        SeleccionaFichero(QFileInfo(oFrm.cFile).fileName());
    }
}

void TFldEmpresas::EditRecord()
{
    const QString cFichero = FicheroActual();
    if (cFichero.isEmpty() || SOLOLECTURA() || !compruebaApertura(cFichero))
        return;
    TGuardaDerechos oDerechos;
    TFrmEmpresas oFrm(window(), this);
    if (oFrm.Edicion(cFichero)) {
        SetData();
        SeleccionaFichero(QFileInfo(oFrm.cFile).fileName());
    }
}

void TFldEmpresas::DeleteRecord()
{
    const QString cFichero = FicheroActual();
    if (cFichero.isEmpty() || SOLOLECTURA() || !compruebaApertura(cFichero))
        return;
    if (!VLMMSGYESNO(QStringLiteral("¿Desea suprimir la empresa seleccionada con absolutamente TODOS sus datos?")))
        return;
    if (!OSRV->DestruirEmpresa(cFichero)) {
        VLMMSGSTOP(QStringLiteral("No se pudo suprimir el archivo de la empresa ") + cFichero);
        return;
    }
    SetData();
}

void TFldEmpresas::CopiaEmpresa()
{
    const QString cFichero = FicheroActual();
    if (cFichero.isEmpty() || !OSRV || SOLOLECTURA())
        return;
    if (!VLMMSGYESNO(QStringLiteral("A través de esta opción se copia la empresa seleccionada a otro archivo.")
                     + QStringLiteral("\n\n") + QStringLiteral("¿Desea continuar?")))
        return;
    const QString cDestino = bPideDestinoCopia
        ? bPideDestinoCopia(OSRV->cDataDir())
        : QFileDialog::getSaveFileName(this, QStringLiteral("Nuevo nombre de la base de datos"), OSRV->cDataDir(),
                                       QStringLiteral("Base de datos (*.db)"));
    if (cDestino.isEmpty())
        return;
    if (OSRV->CopiarEmpresa(cFichero, cDestino)) {
        VLMMSGINFO(QStringLiteral("Empresa copiada correctamente"));
        SetData();
    } else {
        VLMMSGSTOP(QStringLiteral("Error en el proceso de copia"));
    }
}

std::unique_ptr<TReport> TFldEmpresas::Report() const
{
    auto o = std::make_unique<TReport>(QStringLiteral("Listado de empresas"));
    o->aTitle = {QStringLiteral("Listado de empresas")};
    o->oDataset = oLista;
    o->oHeader = {TRptLine{}};
    auto columna = [&](const QString& cTitulo, const QString& cCampo, int nAncho) {
        TRptColumn c;
        c.aTitles = {cTitulo};
        c.bData = TReport::Field(cCampo);
        c.nWidth = nAncho;
        c.nAlign = Qt::AlignLeft;
        o->AddColumn(c);
    };
    columna(QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 60);
    columna(QStringLiteral("Último acceso"), QStringLiteral("FECHA"), 20);
    return o;
}

void TFldEmpresas::PrintReport()
{
    Report()->Print();
}

void TFldEmpresas::PreviewReport()
{
    Report()->Preview(this);
}

void TFldEmpresas::ExcelReport()
{
    Report()->ToExcel();
}

void RegistraPaginasEmpresas()
{
    // The company dialog's account fields open the picker.
    RegistraSelectores();
    RegisterPage<TFldEmpresas>(QStringLiteral("Empresas"));
}
