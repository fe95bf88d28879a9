#include "banks/TFldBancosAuto.h"

#include "banks/TFrmBancosAuto.h"
#include "banks/TFrmBancosAutoExport.h"
#include "banks/TFrmPrioridades.h"
#include "banks/core/BancosAutoDatos.h"
#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFormDataset.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const QString kTituloXml = QStringLiteral("Exportación de automatismos bancarios a formato XML");
const QString kTituloImp = QStringLiteral("Importación de automatismos bancarios desde formato XML");
const QString kFiltro = QStringLiteral("Automatismos bancarios (*.xml)");

// The rules as the grid shows them: alias, name, priority and kind.
class TModeloReglas : public QAbstractTableModel {
public:
    TModeloReglas(std::shared_ptr<TTableDataset> oRS, QObject* p) : QAbstractTableModel(p), m_oRS(std::move(oRS)) {}
    void recarga()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return m_oRS && m_oRS->IsOpen() ? m_oRS->rowCount() : 0; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 4; }
    QVariant headerData(int s, Qt::Orientation o, int nRole) const override
    {
        static const char* a[] = {"Alias", "Nombre", "Prioridad", "Tipo"};
        if (o == Qt::Horizontal && nRole == Qt::DisplayRole)
            return QString::fromLatin1(a[s]);
        return QVariant();
    }
    QVariant data(const QModelIndex& ix, int nRole) const override
    {
        if (nRole == Qt::TextAlignmentRole && ix.column() == 2)
            return int(Qt::AlignCenter);
        if (nRole != Qt::DisplayRole)
            return QVariant();
        switch (ix.column()) {
        case 0: return m_oRS->value(ix.row(), QStringLiteral("Alias"));
        case 1: return m_oRS->value(ix.row(), QStringLiteral("Nombre"));
        case 2: return m_oRS->value(ix.row(), QStringLiteral("Prioridad"));
        default: return m_oRS->value(ix.row(), QStringLiteral("Tipo")).toInt() == 1 ? QStringLiteral("Directo") : QStringLiteral("Script");
        }
    }

private:
    std::shared_ptr<TTableDataset> m_oRS;
};

// The records of an exchange file to import, every one ticked.
std::optional<QList<int>> eligeRegistros(QWidget* oParent, const QStringList& aLineas)
{
    QDialog d(oParent);
    d.setWindowTitle(QStringLiteral("Selecciones los regisros a importar"));
    d.setMinimumSize(450, 300);
    auto* l = new QVBoxLayout(&d);
    auto* oLista = new QListWidget(&d);
    for (const QString& c : aLineas) {
        auto* it = new QListWidgetItem(c, oLista);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    l->addWidget(oLista, 1);
    auto* b = new QHBoxLayout;
    auto marca = [oLista](Qt::CheckState s) {
        for (int i = 0; i < oLista->count(); ++i)
            oLista->item(i)->setCheckState(s);
    };
    auto* oTodos = new TVlmButton(QStringLiteral("Todos"), &d);
    auto* oNinguno = new TVlmButton(QStringLiteral("Ninguno"), &d);
    auto* oOk = new TVlmButton(QStringLiteral("&Aceptar"), &d);
    auto* oCancel = new TVlmButton(QStringLiteral("Cancelar"), &d);
    QObject::connect(oTodos, &QPushButton::clicked, &d, [marca] { marca(Qt::Checked); });
    QObject::connect(oNinguno, &QPushButton::clicked, &d, [marca] { marca(Qt::Unchecked); });
    QObject::connect(oOk, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(oCancel, &QPushButton::clicked, &d, &QDialog::reject);
    b->addWidget(oTodos);
    b->addWidget(oNinguno);
    b->addStretch(1);
    b->addWidget(oOk);
    b->addWidget(oCancel);
    l->addLayout(b);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    QList<int> a;
    for (int i = 0; i < oLista->count(); ++i)
        if (oLista->item(i)->checkState() == Qt::Checked)
            a << i;
    return a;
}

}  // namespace

TFldBancosAuto::TFldBancosAuto(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Automatismos bancarios"), oFromPage)
{
    nHelpId = HelpId;
    cKey = QStringLiteral("BancosAuto");
}

void TFldBancosAuto::CreateForm()
{
    // Not while a rule is open in the editor: what is typed there would go.
    OnClose = [this](TFormFolder*, bool& lCanClose) {
        if (m_oEditor) {
            lCanClose = false;
            m_oEditor->raise();
            m_oEditor->activateWindow();
        }
        return lCanClose;
    };
    auto* oLay = new QVBoxLayout(this);
    oLay->setContentsMargins(6, 6, 6, 6);
    auto* oBarra = new QHBoxLayout;
    oBtnSubir = new TVlmButton(QStringLiteral("Subir prioridad"), this);
    oBtnSubir->setObjectName(QStringLiteral("Subir"));
    oBtnBajar = new TVlmButton(QStringLiteral("Bajar prioridad"), this);
    oBtnBajar->setObjectName(QStringLiteral("Bajar"));
    const bool lLectura = SOLOLECTURA(false);
    oBtnSubir->setEnabled(!lLectura);
    oBtnBajar->setEnabled(!lLectura);
    oBarra->addWidget(oBtnSubir);
    oBarra->addWidget(oBtnBajar);
    oBarra->addStretch(1);
    oLay->addLayout(oBarra);
    oRS = std::make_shared<TTableDataset>(QStringLiteral("BancosAuto"), QStringLiteral("Prioridad DESC"),
                                          OSRV ? OSRV->GetDSEmpresa() : nullptr);
    oRSMain = oRS;
    oBrowse = new TVlmDbBrowse(this);
    oBrowse->setObjectName(QStringLiteral("Reglas"));
    oBrowse->setModel(new TModeloReglas(oRS, this));
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->verticalHeader()->hide();
    oBrowse->setColumnWidth(0, 140);
    oBrowse->setColumnWidth(1, 420);
    oBrowse->setColumnWidth(2, 90);
    oBrowse->horizontalHeader()->setStretchLastSection(true);
    oLay->addWidget(oBrowse, 1);
    connect(oBtnSubir, &QPushButton::clicked, this, [this] { SubirPrioridad(); });
    connect(oBtnBajar, &QPushButton::clicked, this, [this] { BajarPrioridad(); });
    OnBrowseDblClick = [](TFormFolder* p) { p->EditRecord(); };
    SetData();
}

void TFldBancosAuto::SetOptionLists()
{
    SetBasicOptionLists();
    if (IFrmMain* o = oFrmMain())
        o->SetOptionList(IFrmMain::Otros,
                         {{QStringLiteral("&Reorganizar prioridades"), QStringLiteral("view"), [this] { Reorganiza(); }},
                          {QStringLiteral("&Duplicar registro"), QStringLiteral("view"), [this] { Duplica(); }},
                          {QStringLiteral("Exportar a otra e&mpresa"), QStringLiteral("empresa"), [this] { ExportaEmpresa(); }},
                          {QStringLiteral("Exportar a XML"), QStringLiteral("spreadsheet"), [this] { ExportaXml(); }},
                          {QStringLiteral("Importar desde XML"), QStringLiteral("folder"), [this] { ImportaXml(); }},
                          {QStringLiteral("Establecer como defecto"), QStringLiteral("gears"), [this] { SetDefault(); }, true},
                          {QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); }},
                          {QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                          {QStringLiteral("&Cerrar pestaña"), QStringLiteral("door"), [this] { Close(); }}});
}

QString TFldBancosAuto::AliasActual() const
{
    if (!oBrowse || !oBrowse->currentIndex().isValid() || !oRS)
        return QString();
    return oRS->value(oBrowse->currentIndex().row(), QStringLiteral("Alias")).toString();
}

void TFldBancosAuto::IrAAlias(const QString& cAlias)
{
    for (int r = 0; r < oRS->rowCount(); ++r)
        if (oRS->value(r, QStringLiteral("Alias")).toString() == cAlias) {
            oBrowse->setCurrentIndex(oBrowse->model()->index(r, 0));
            oRS->GoTo(r);
            return;
        }
}

void TFldBancosAuto::SetData()
{
    const QString cAntes = AliasActual();
    try {
        if (oRS->IsOpen())
            oRS->Refresh();
        else
            oRS->Open();
    } catch (const std::exception&) {
        if (OSRV)
            OSRV->ShowError(QStringLiteral("Automatismos bancarios"));
    }
    static_cast<TModeloReglas*>(oBrowse->model())->recarga();
    if (oRS->rowCount() > 0) {
        oBrowse->setCurrentIndex(oBrowse->model()->index(0, 0));
        oRS->GoTo(0);
        if (!cAntes.isEmpty())
            IrAAlias(cAntes);
    }
    lNeedRefresh = false;
}

void TFldBancosAuto::AddRecord()
{
    TFrmBancosAuto oFrm(this, oRS);
    if (oFrm.Append()) {
        const QString cAlias = oFrm.Valores().value(QStringLiteral("Alias")).toString();
        SetData();
        IrAAlias(cAlias);
    }
}

void TFldBancosAuto::EditRecord()
{
    if (m_oEditor) {
        m_oEditor->raise();
        m_oEditor->activateWindow();
        return;
    }
    if (AliasActual().isEmpty())
        return;
    oRS->GoTo(oBrowse->currentIndex().row());
    // The editor stays beside the page without blocking the program; the
    // page waits for it, disabled, so the row under edit cannot change.
    auto* oFrm = new TFrmBancosAuto(window(), oRS);
    m_oEditor = oFrm;
    connect(oFrm, &QDialog::finished, this, [this, oFrm](int nResultado) {
        const bool lOk = nResultado == 1 && oFrm->Save();
        if (nResultado != 1 && oRS)
            oRS->Cancel();
        const QString cAlias = oFrm->Valores().value(QStringLiteral("Alias")).toString();
        oFrm->deleteLater();
        setEnabled(true);
        if (lOk) {
            SetData();
            IrAAlias(cAlias);
        }
    });
    setEnabled(false);
    oFrm->Edit(false);
    if (!oFrm->isVisible()) {
        // The row could not be edited: nothing was shown.
        setEnabled(true);
        oFrm->deleteLater();
    }
}

TFrmBancosAuto* TFldBancosAuto::Editor() const { return m_oEditor; }

void TFldBancosAuto::DeleteRecord()
{
    const QString cAlias = AliasActual();
    if (cAlias.isEmpty() || SOLOLECTURA())
        return;
    if (!VLMMSGYESNO(QStringLiteral("¿Desea suprimir el automatismo bancario seleccionado?")))
        return;
    OSRV->EnTransaccion(QStringLiteral("Automatismos bancarios"), true, [&](TMyDataSource& oDs) {
        oDs.run(QStringLiteral("DELETE FROM BancosAuto WHERE Alias = ?"), {cAlias});
    });
    SetData();
}

void TFldBancosAuto::cambia(int nDesplaza)
{
    if (!oBrowse->currentIndex().isValid() || SOLOLECTURA())
        return;
    const int r = oBrowse->currentIndex().row();
    const int o = r + nDesplaza;
    if (o < 0 || o >= oRS->rowCount())
        return;
    const QString cAlias = AliasActual();
    if (bancos::IntercambiaPrioridad(cAlias, oRS->value(o, QStringLiteral("Alias")).toString())) {
        SetData();
        IrAAlias(cAlias);
    }
}

void TFldBancosAuto::SubirPrioridad() { cambia(-1); }
void TFldBancosAuto::BajarPrioridad() { cambia(1); }

void TFldBancosAuto::Reorganiza()
{
    if (SOLOLECTURA())
        return;
    TFrmPrioridades oFrm(this);
    if (oFrm.Run())
        SetData();
}

void TFldBancosAuto::Duplica()
{
    const QString cAlias = AliasActual();
    if (cAlias.isEmpty() || SOLOLECTURA())
        return;
    QString cNuevo;
    if (!VLMMSGINPUT(QStringLiteral("Indique el nuevo nombre para el automatismo (10 caracteres)"),
                     QStringLiteral("Duplicado de registro"), cNuevo))
        return;
    QString cError;
    if (!bancos::DuplicaRegla(cAlias, cNuevo, cError)) {
        VLMMSGALERT(cError, QStringLiteral("Duplicado de registro"));
        return;
    }
    SetData();
    IrAAlias(cNuevo.left(10).trimmed());
}

void TFldBancosAuto::ExportaEmpresa()
{
    if (SOLOLECTURA())
        return;
    QList<QVariantList> a;
    for (int r = 0; r < oRS->rowCount(); ++r)
        a << QVariantList{oRS->value(r, QStringLiteral("Alias")), oRS->value(r, QStringLiteral("Nombre"))};
    TFrmBancosAutoExport oFrm(this, a);
    oFrm.Run();
}

void TFldBancosAuto::ExportaXml()
{
    if (oRS->rowCount() == 0)
        return;
    const QString cFile = bFicheroExporta
        ? bFicheroExporta()
        : QFileDialog::getSaveFileName(this, kTituloXml,
                                       QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                           + QStringLiteral("/AutomatismosBancarios.xml"),
                                       kFiltro);
    if (cFile.isEmpty())
        return;
    QString cError;
    if (bancos::ExportaXml(cFile, cError))
        VLMMSGINFO(QStringLiteral("Exportación realizada con éxito"), kTituloXml);
    else
        VLMMSGSTOP(cError, kTituloXml);
}

void TFldBancosAuto::ImportaXml()
{
    if (SOLOLECTURA())
        return;
    const QString cFile = bFicheroImporta ? bFicheroImporta()
                                          : QFileDialog::getOpenFileName(this, kTituloImp,
                                                                         QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                                                         kFiltro);
    if (cFile.isEmpty())
        return;
    QList<bancos::TRegistroXml> aRegistros;
    QString cError;
    if (!bancos::LeeXml(cFile, aRegistros, cError)) {
        VLMMSGALERT(cError, kTituloImp);
        return;
    }
    QStringList aLineas;
    for (const auto& r : aRegistros)
        aLineas << bancos::LineaRegistro(r);
    const std::optional<QList<int>> aElegidos = bEligeRegistros ? bEligeRegistros(aLineas) : eligeRegistros(this, aLineas);
    if (!aElegidos)
        return;
    QList<bancos::TRegistroXml> aImportar;
    for (int i : *aElegidos)
        aImportar << aRegistros.value(i);
    // Rules from a file are only stored: their scripts run, bounded, when a
    // statement is searched, never here.
    if (!bancos::ImportaXml(aImportar, cError)) {
        VLMMSGALERT(cError, kTituloImp);
        return;
    }
    SetData();
}

void TFldBancosAuto::SetDefault()
{
    if (SOLOLECTURA() || !OSRV)
        return;
    if (!VLMMSGYESNO(QStringLiteral("A través de esta opción se establecen los actuales automatismos como automatismos por "
                                    "defecto para nuevas empresas")
                     + QStringLiteral("\r\n\r\n") + QStringLiteral("¿Desea continuar?")))
        return;
    bool lOk = false;
    try {
        lOk = OSRV->EstablecerDefecto(OSRV->GetDSEmpresa()->query(QStringLiteral("SELECT * FROM BancosAuto")));
    } catch (const std::exception&) {
        lOk = false;
    }
    if (lOk)
        VLMMSGINFO(QStringLiteral("Proceso realizado correctamente"));
    else
        VLMMSGSTOP(QStringLiteral("Error en grabación de los datos"));
}

std::unique_ptr<TReport> TFldBancosAuto::Report() const
{
    auto o = std::make_unique<TReport>(QStringLiteral("Listado de automatismos bancarios"));
    o->aTitle = {QStringLiteral("Listado de automatismos bancarios")};
    o->oDataset = oRS;
    auto col = [&](const char* cTitulo, const char* cCampo, int nAncho, Qt::Alignment nAlin) {
        TRptColumn c;
        c.aTitles = {QString::fromLatin1(cTitulo)};
        c.bData = TReport::Field(QString::fromLatin1(cCampo));
        c.nWidth = nAncho;
        c.nAlign = nAlin;
        o->AddColumn(c);
    };
    col("Alias", "Alias", 10, Qt::AlignHCenter);
    col("Nombre", "Nombre", 40, Qt::AlignLeft);
    col("Prioridad", "Prioridad", 10, Qt::AlignRight);
    return o;
}

void TFldBancosAuto::PrintReport() { Report()->Print(); }
void TFldBancosAuto::PreviewReport() { Report()->Preview(this); }
void TFldBancosAuto::ExcelReport() { Report()->ToExcel(); }

void RegistraPaginasBancosAuto()
{
    RegisterPage<TFldBancosAuto>(QStringLiteral("BancosAuto"));
}
