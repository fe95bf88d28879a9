#include "statements/TFldEstados.h"

#include "components/TVlmControls.h"
#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/CursorOcupado.h"
#include "services/Importes.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "shell/BotonesDialogo.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The deferred work a page posts itself after a grid edit is saved.
const QEvent::Type kEventoDiferido = static_cast<QEvent::Type>(QEvent::User + 1025);

const QString kPicImporte = QStringLiteral("@E 999,999,999.99");

// Windows colour values of the balance rows (0x00BBGGRR).
QColor deWin(quint32 n)
{
    return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF);
}

} // namespace

// The grid's view of the statement: description, the two years, the note.
class TModeloEstado : public QAbstractTableModel {
public:
    TModeloEstado(TFldEstado* oPagina) : QAbstractTableModel(oPagina), m_oPag(oPagina) {}
    TEstadoContable& e() const { return m_oPag->oEstado; }
    void recarga()
    {
        beginResetModel();
        endResetModel();
    }
    void cambiado()
    {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Horizontal, 1, 2);
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return e().oDs->rowCount(); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 4; }
    QVariant headerData(int s, Qt::Orientation o, int nRole) const override
    {
        if (o != Qt::Horizontal || nRole != Qt::DisplayRole)
            return QVariant();
        switch (s) {
        case 0: return QStringLiteral("Descripción");
        case 1: return QStringLiteral("Importe ") + QString::number(m_oPag->nAnio());
        case 2: return QStringLiteral("Importe ") + QString::number(m_oPag->nAnio() - 1);
        default: return QStringLiteral("Nota");
        }
    }
    bool lTotal(int r) const { return e().oDs->value(r, e().nColCalculo()).toInt() > 0; }
    Qt::ItemFlags flags(const QModelIndex& ix) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if ((ix.column() == 1 || ix.column() == 2) && !lTotal(ix.row()))
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex& ix, int nRole) const override
    {
        const int r = ix.row(), c = ix.column();
        const vsql::MemDataset& o = *e().oDs;
        switch (nRole) {
        case Qt::DisplayRole:
            if (c == 0)
                return e().TextoRejilla(r);
            if (c == 3)
                return o.value(r, e().nColNota()).toString().trimmed();
            return Importes::Formato(o.value(r, c == 1 ? e().nColAct() : e().nColAnt()).toDouble());
        case Qt::EditRole:
            if (c == 1 || c == 2)
                return o.value(r, c == 1 ? e().nColAct() : e().nColAnt()).toDouble();
            return data(ix, Qt::DisplayRole);
        case Qt::TextAlignmentRole:
            if (c == 1 || c == 2)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 3)
                return int(Qt::AlignCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::FontRole:
            if (lTotal(r)) {
                QFont f = m_oPag->font();
                f.setBold(true);
                return f;
            }
            return QVariant();
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            const std::optional<QColor> oFondo = fondo(r);
            if (!oFondo)
                return QVariant();
            return nRole == Qt::BackgroundRole ? QVariant(*oFondo) : QVariant(QColor(Qt::white));
        }
        default: return QVariant();
        }
    }
    bool setData(const QModelIndex& ix, const QVariant& v, int nRole) override
    {
        if (nRole != Qt::EditRole || !(flags(ix) & Qt::ItemIsEditable))
            return false;
        bool lOk = false;
        const double n = QLocale(QLocale::Spanish, QLocale::Spain).toDouble(v.toString(), &lOk);
        const double nValor = lOk ? n : v.toDouble();
        e().oDs->setValue(ix.row(), ix.column() == 1 ? e().nColAct() : e().nColAnt(), Importes::Redondea(nValor));
        emit dataChanged(ix, ix);
        // The totals follow once the grid has finished saving the cell.
        QCoreApplication::postEvent(m_oPag, new QEvent(kEventoDiferido));
        return true;
    }

private:
    // The colour band of a total row (the selected row keeps the selection's).
    std::optional<QColor> fondo(int r) const
    {
        if (!lTotal(r))
            return std::nullopt;
        const vsql::MemDataset& o = *e().oDs;
        const QString cId = o.value(r, e().nColId()).toString().trimmed();
        if (e().lBalance()) {
            const int nPuntos = static_cast<int>(cId.count(QLatin1Char('.')));
            if (nPuntos > 1 || cId.contains(QLatin1Char('-')))
                return std::nullopt;
            if (cId == QLatin1String("DIF"))
                return deWin(0x0000FF);
            return deWin(nPuntos == 0 ? 0x808000 : 0x808080);
        }
        if (o.value(r, e().nColCuentas()).toString().trimmed().isEmpty())
            return deWin(0x808080);
        return std::nullopt;
    }
    TFldEstado* m_oPag;
};

// ---------------------------------------------------------------- the pages

TFldEstado::TFldEstado(TTipoEstado nTipo, TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder,
                  nTipo == TTipoEstado::BalSit ? QStringLiteral("Balance de situación") : QStringLiteral("Pérdidas y ganancias"),
                  oFromPage),
      oEstado(nTipo)
{
    cKey = nTipo == TTipoEstado::BalSit ? QStringLiteral("BalSit") : QStringLiteral("PyG");
    nHelpId = nTipo == TTipoEstado::BalSit ? 4100 : 4110;
    cBrwIniTag = cKey;
}

TFldBalSit::TFldBalSit(TVlmTabsFolder* oFolder, TFormFolder* oFromPage) : TFldEstado(TTipoEstado::BalSit, oFolder, oFromPage) {}

TFldPyG::TFldPyG(TVlmTabsFolder* oFolder, TFormFolder* oFromPage) : TFldEstado(TTipoEstado::PyG, oFolder, oFromPage) {}

int TFldEstado::nAnio() const
{
    return oSpAnio ? oSpAnio->value() : (OSRV ? OSRV->Periodo() : 0);
}

int TFldEstado::nMes() const
{
    return oCbMes ? oCbMes->currentIndex() + 1 : 12;
}

void TFldEstado::SetNoCalculado()
{
    oEstado.lCalculado = false;
}

void TFldEstado::CreateForm()
{
    auto* oLay = new QVBoxLayout(this);
    oLay->setContentsMargins(6, 6, 6, 6);
    auto* oBarra = new QHBoxLayout;
    oBtnCalcular = new TVlmButton(QStringLiteral("Calcula&r"), this);
    oBtnCalcular->setObjectName(QStringLiteral("Calcular"));
    oSpAnio = new TVlmUpDown(this);
    oSpAnio->setRange(2000, 3000);
    oSpAnio->setValue(OSRV ? OSRV->Periodo() : QDate::currentDate().year());
    oCbMes = new TVlmComboBox(this);
    oCbMes->addItems(MesesEstado());
    oCbMes->setCurrentIndex(11);
    oProgreso = new TVlmProgressBar(this);
    oBarra->addWidget(oBtnCalcular);
    oBarra->addSpacing(12);
    oBarra->addWidget(new TVlmLabel(QStringLiteral("Periodo:"), this));
    oBarra->addWidget(oSpAnio);
    oBarra->addSpacing(12);
    oBarra->addWidget(new TVlmLabel(QStringLiteral("Hasta mes:"), this));
    oBarra->addWidget(oCbMes);
    oBarra->addSpacing(12);
    oBarra->addWidget(oProgreso, 1);
    oLay->addLayout(oBarra);

    oBrowse = new TVlmDbBrowse(this);
    oBrowse->setObjectName(QStringLiteral("Estado"));
    m_oModelo = new TModeloEstado(this);
    oBrowse->setModel(m_oModelo);
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->verticalHeader()->hide();
    // The description takes the room the amounts and the note leave.
    oBrowse->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    oBrowse->setColumnWidth(1, 130);
    oBrowse->setColumnWidth(2, 130);
    oBrowse->setColumnWidth(3, 70);
    oLay->addWidget(oBrowse, 1);

    oLbCuentas = new QLabel(this);
    oLbCuentas->setObjectName(QStringLiteral("Cuentas"));
    oLbCuentas->setToolTip(QStringLiteral("Muestra la configuración de cálculo de la fila en curso"));
    oLbCuentas->setFrameShape(QFrame::StyledPanel);
    oLbCuentas->setTextInteractionFlags(Qt::TextSelectableByMouse);
    oLay->addWidget(oLbCuentas);

    connect(oBtnCalcular, &QPushButton::clicked, this, [this] { Calcular(); });
    connect(oSpAnio, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
        SetNoCalculado();
        m_oModelo->cambiado();
    });
    connect(oCbMes, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { SetNoCalculado(); });
    connect(oBrowse->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { actualizaLinea(); });
    OnBrowseDblClick = [this](TFormFolder*) { EditRecordValue(); };
    OnBrowseContextMenu = [this](TFormFolder*, const QPoint&, int nCol, int nRow) { MuestraDetalle(nRow, nCol); };
    SetData();
}

void TFldEstado::SetData()
{
    {
        TCursorOcupado oCursor;
        oEstado.Cargar();
    }
    m_oModelo->recarga();
    if (m_oModelo->rowCount() > 0)
        oBrowse->setCurrentIndex(m_oModelo->index(0, 0));
    actualizaLinea();
}

void TFldEstado::actualizaLinea()
{
    const QModelIndex ix = oBrowse ? oBrowse->currentIndex() : QModelIndex();
    oLbCuentas->setText(ix.isValid() ? oEstado.oDs->value(ix.row(), oEstado.nColCuentas()).toString().trimmed() : QString());
}

void TFldEstado::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Mantenimiento,
                     {{QStringLiteral("&Editar valor"), QStringLiteral("edit"), [this] { EditRecordValue(); }},
                      {QStringLiteral("E&ditar configuración"), QStringLiteral("edit"), [this] { EditRecordConfig(); }},
                      {QStringLiteral("&Buscar (F3)"), QStringLiteral("view"), [this] { AlternaFiltro(); }},
                      {QStringLiteral("Ir al primer registro"), QStringLiteral("up"), [this] { IrAExtremo(this, false); }},
                      {QStringLiteral("Ir al último registro"), QStringLiteral("down"), [this] { IrAExtremo(this, true); }}});
    o->SetOptionList(IFrmMain::Informes,
                     {{QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { Report(1); }},
                      {QStringLiteral("&Previsualizar listado"), QStringLiteral("preview"), [this] { Report(2); }},
                      {QStringLiteral("Exportar a E&xcel"), QStringLiteral("spreadsheet"), [this] { Report(3); }}});
    o->SetOptionList(IFrmMain::Otros,
                     {{QStringLiteral("Establecer como defecto"), QStringLiteral("gears"), [this] { SetDefault(); }},
                      {QStringLiteral("Restablecer desde defecto"), QStringLiteral("gears"), [this] { Restore(); }},
                      {QStringLiteral("Comprobar integridad"), QStringLiteral("gears"), [this] { CheckIntegridad(); }, true},
                      {QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                      {QStringLiteral("&Cerrar pestaña"), QStringLiteral("door"), [this] { Close(); }}});
    SetInfoGroup();
}

void TFldEstado::Calcular(bool lSoloTotales)
{
    if (oBrowse)
        oBrowse->closePersistentEditor(oBrowse->currentIndex());
    const QModelIndex ixAntes = oBrowse->currentIndex();
    {
        TCursorOcupado oCursor;
        oProgreso->setMaximum(std::max(1, oEstado.oDs->rowCount()));
        oEstado.Calcular(nAnio(), nMes(), lSoloTotales, [this](int n) {
            oProgreso->setValue(n);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        oProgreso->setValue(0);
    }
    m_oModelo->cambiado();
    if (ixAntes.isValid())
        oBrowse->setCurrentIndex(ixAntes);
    if (!oEstado.cLog.isEmpty())
        VLMMSGALERT(oEstado.cLog);
}

bool TFldEstado::eventFilter(QObject* o, QEvent* e)
{
    // On the balance sheet Enter edits the amount, as a double click does.
    if (oEstado.lBalance() && oBrowse && o == oBrowse && e->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(e)->key();
        if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
            EditRecordValue();
            return true;
        }
    }
    return TFormFolder::eventFilter(o, e);
}

void TFldEstado::customEvent(QEvent* e)
{
    if (e->type() == kEventoDiferido) {
        Calcular(true);
        return;
    }
    TFormFolder::customEvent(e);
}

void TFldEstado::EditRecordValue()
{
    QModelIndex ix = oBrowse->currentIndex();
    if (!ix.isValid())
        return;
    if (m_oModelo->lTotal(ix.row())) {
        Pitido();
        return;
    }
    if (ix.column() != 1 && ix.column() != 2)
        ix = m_oModelo->index(ix.row(), 1);
    oBrowse->setCurrentIndex(ix);
    oBrowse->edit(ix);
}

void TFldEstado::EditRecordConfig()
{
    if (SOLOLECTURA())
        return;
    const QModelIndex ix = oBrowse->currentIndex();
    if (!ix.isValid())
        return;
    const int r = ix.row();
    const vsql::MemDataset& o = *oEstado.oDs;
    TFrmBalConfig oDlg(o.value(r, oEstado.nColDescrip()).toString().trimmed(), o.value(r, oEstado.nColCuentas()).toString().trimmed(),
                       o.value(r, oEstado.nColNota()).toString().trimmed(), m_oModelo->lTotal(r), this);
    if (oDlg.ShowModal() != 1)
        return;
    if (!oEstado.SetConfig(r, oDlg.oMemCuentas->toPlainText(), oDlg.oEdNota->text()))
        VLMMSGALERT(QStringLiteral("No se pudo actualizar la tabla de configuración"));
    m_oModelo->cambiado();
    actualizaLinea();
}

void TFldEstado::CheckIntegridad()
{
    QString cMsg;
    {
        TCursorOcupado oCursor;
        cMsg = oEstado.CheckIntegridad(nAnio(), nMes());
    }
    m_oModelo->cambiado();
    VLMMSGINFO(cMsg.isEmpty() ? oEstado.cSinErrores() : cMsg, oEstado.cTituloIntegridad());
}

// The copies to and from the master: the user's rights, the question, the
// copy under the busy cursor and its outcome.
void TFldEstado::copiaDefecto(const QString& cPregunta, const std::function<bool()>& bCopia)
{
    if (SOLOLECTURA() || !VLMMSGYESNO(cPregunta + QStringLiteral("\r\n\r\n¿Desea continuar?")))
        return;
    bool lOk = false;
    {
        TCursorOcupado oCursor;
        lOk = bCopia();
    }
    if (lOk)
        VLMMSGINFO(QStringLiteral("Proceso realizado correctamente"));
    else
        VLMMSGALERT(QStringLiteral("Error en grabación de los datos"));
}

void TFldEstado::SetDefault()
{
    copiaDefecto(oEstado.lBalance()
                     ? QStringLiteral("A través de esta opción se establece la actual configuración del balance como balance por defecto para nuevas empresas")
                     : QStringLiteral("A través de esta opción se establece la actual configuración de Pérdidas y ganancias como configuración por defecto para nuevas empresas"),
                 [this] { return oEstado.SetDefault(); });
}

void TFldEstado::Restore()
{
    copiaDefecto(
        oEstado.lBalance()
            ? QStringLiteral("A través de esta opción se restablece la actual configuración de Balance de Situación con la configuración por defecto")
            : QStringLiteral("A través de esta opción se restablece la actual configuración de Pérdidas y ganancias con la configuración por defecto"),
        [this] {
            const bool lOk = oEstado.Restore();
            m_oModelo->recarga();
            if (m_oModelo->rowCount() > 0)
                oBrowse->setCurrentIndex(m_oModelo->index(0, 0));
            actualizaLinea();
            return lOk;
        });
}

void TFldEstado::MuestraDetalle(int nFila, int nCol)
{
    if (!oEstado.lBalance() || nFila < 0 || nFila >= oEstado.oDs->rowCount() || (nCol != 1 && nCol != 2))
        return;
    const QString c = oEstado.oDs->value(nFila, nCol == 1 ? oEstado.nColDetAct() : oEstado.nColDetAnt()).toString();
    if (!c.trimmed().isEmpty())
        VLMMSGINFO(c);
}

void TFldEstado::Report(int nTipo)
{
    if (!oEstado.lCalculado)
        Calcular();
    const QModelIndex ix = oBrowse->currentIndex();
    const QString cMes = oCbMes->currentText();
    if (oEstado.lBalance()) {
        TFrmBalImprimir oDlg(oEstado, nTipo, cMes, nAnio(), this);
        oDlg.ShowModal();
    } else {
        TFrmPyGImprimir oDlg(oEstado, nTipo, cMes, nAnio(), this);
        oDlg.ShowModal();
    }
    if (ix.isValid())
        oBrowse->setCurrentIndex(ix);
}

// ---------------------------------------------------------------- row configuration

TFrmBalConfig::TFrmBalConfig(const QString& cDescrip, const QString& cCuentas, const QString& cNota, bool lTotal, QWidget* oParent)
    : TForm(oParent)
{
    setWindowTitle(QStringLiteral("Configuración: ") + cDescrip);
    nHelpId = 4120;
    lCentered = true;
    auto* v = new QVBoxLayout(this);
    v->addWidget(new TVlmLabel(QStringLiteral("Cuentas:"), this));
    oMemCuentas = new TVlmMemo(this);
    oMemCuentas->setObjectName(QStringLiteral("Cuentas"));
    oMemCuentas->setPlainText(cCuentas);
    oMemCuentas->setEnabled(!lTotal);
    oMemCuentas->setMinimumSize(460, 110);
    v->addWidget(oMemCuentas, 1);
    auto* h = new QHBoxLayout;
    h->addWidget(new TVlmLabel(QStringLiteral("Notas en Memoria:"), this));
    oEdNota = new TVlmEdit(this);
    oEdNota->setObjectName(QStringLiteral("Nota"));
    oEdNota->setMaxLength(10);
    oEdNota->setText(cNota);
    h->addWidget(oEdNota);
    h->addStretch(1);
    v->addLayout(h);
    const TBotonesDialogo b = BotonesDialogo(this);
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
}

// ---------------------------------------------------------------- printing

TFrmEstadoImprimir::TFrmEstadoImprimir(const TEstadoContable& oEstado, int nTipo, const QString& cMes, int nAnio, QWidget* oParent)
    : TFormPrint(oParent), m_oEstado(oEstado), m_nTipo(nTipo), m_cMes(cMes), m_nAnio(nAnio)
{
    nHelpId = 4130;
    const bool lBal = oEstado.lBalance();
    static const char* aBal[] = {"Impresión de Balance de situación", "Previsualización de Balance de situación",
                                 "Exportación a Excel de Balance de situación"};
    static const char* aPyG[] = {"Impresión de Pérdidas y ganancias", "Previsualización de Pérdidas y ganancias",
                                 "Exportación a Excel de Pérdidas y ganancias"};
    const int i = std::clamp(nTipo, 1, 3) - 1;
    setWindowTitle(QString::fromUtf8(lBal ? aBal[i] : aPyG[i]));
    auto* v = new QVBoxLayout(this);
    auto* gb = new TVlmGroupBox(QStringLiteral("Opciones"), this);
    auto* g = new QVBoxLayout(gb);
    if (lBal) {
        oChkTraspaso = new TVlmCheckBox(QStringLiteral("Traspasar el beneficio o perdida a la cuenta de resultados del ejercicio"), gb);
        oChkTraspaso->setChecked(true);
        g->addWidget(oChkTraspaso);
    }
    oChkSinAnterior = new TVlmCheckBox(QStringLiteral("No imprimir columna del año anterior"), gb);
    g->addWidget(oChkSinAnterior);
    auto* h = new QHBoxLayout;
    h->addWidget(new TVlmLabel(QStringLiteral("Número de página inicial:"), gb));
    oSpPagina = new TVlmUpDown(gb);
    oSpPagina->setRange(1, 9999);
    oSpPagina->setEnabled(nTipo != 3);
    oEdNumPag = oSpPagina;
    h->addWidget(oSpPagina);
    h->addStretch(1);
    g->addLayout(h);
    v->addWidget(gb);
    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Aceptar"), QStringLiteral("Cancelar"), [this] { BtnOkClick(); });
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
}

std::unique_ptr<TReport> TFrmEstadoImprimir::Listado() const
{
    const bool lBal = m_oEstado.lBalance();
    const bool lExcel = m_nTipo == 3;
    TOpcionesListadoEstado oOpc;
    oOpc.lTraspaso = lBal && oChkTraspaso->isChecked();
    oOpc.lSinAnterior = oChkSinAnterior->isChecked();
    auto oRep = std::make_unique<TReport>(lBal ? QStringLiteral("Balance de situación") : QStringLiteral("Pérdidas y ganancias"));
    const QString cTitulo = lBal ? QStringLiteral("Balance de situación")
                                 : (lExcel ? QStringLiteral("Cuentas de pérdidas y ganancias") : QStringLiteral("Cuenta de pérdidas y ganancias"));
    oRep->aTitle = {cTitulo, QString(), (lExcel ? QStringLiteral("Hasta: ") : QString()) + m_cMes + QLatin1Char(' ') + QString::number(m_nAnio)};
    oRep->oDataFont = QFont(QStringLiteral("Arial Narrow"), 10);
    oRep->oTotalFont = QFont(QStringLiteral("Arial Narrow"), 10, QFont::Bold);
    oRep->oHeaderFont = QFont(QStringLiteral("Arial Narrow"), 8);
    oRep->oTitleFont = QFont(QStringLiteral("Arial"), 12, QFont::Bold);
    oRep->lGrid = true;
    oRep->nPage = oSpPagina->value();
    oRep->nAnio = m_nAnio;
    oRep->oHeader = {TReport::CabeceraEmpresa(m_nAnio)};

    // The spreadsheet leaves the note column empty.
    for (const TLineaEstado& l : m_oEstado.Listado(oOpc))
        oRep->AddLine({l.cTexto, lExcel ? QString() : l.cNota, l.uAct, l.uAnt, l.lTotal, l.lSalto, l.lRegla, l.lActivo});

    TRptColumn c;
    c.aTitles = {QString()};
    c.bData = TReport::Col(0);
    // The models' longest line items print whole.
    c.nWidth = 80;
    c.nAlign = Qt::AlignLeft;
    if (lBal)
        c.bTitle = [](const TRptRow& r) {
            return TReport::Col(7)(r).toBool() ? QStringLiteral("Activo") : QStringLiteral("Patrimonio neto y pasivo");
        };
    oRep->AddColumn(c);
    TRptColumn n;
    n.aTitles = {QStringLiteral("Nota de la"), QStringLiteral("memoria")};
    n.bData = TReport::Col(1);
    // Wide enough for its title "Nota de la".
    n.nWidth = 10;
    n.nAlign = Qt::AlignHCenter;
    oRep->AddColumn(n);
    const auto anio = [lExcel](int nA) {
        return lExcel ? QStringLiteral("'") + QLocale(QLocale::Spanish, QLocale::Spain).toString(nA) : QString::number(nA);
    };
    TRptColumn a;
    a.aTitles = {anio(m_nAnio)};
    a.bData = TReport::Col(2);
    a.nWidth = 12;
    a.nAlign = Qt::AlignRight;
    a.cPicture = kPicImporte;
    oRep->AddColumn(a);
    if (!oOpc.lSinAnterior) {
        a.aTitles = {anio(m_nAnio - 1)};
        a.bData = TReport::Col(3);
        oRep->AddColumn(a);
    }
    oRep->bBold = [](const TRptRow& r) { return TReport::Col(4)(r).toBool(); };
    oRep->bEject = [](const TRptRow& r) { return TReport::Col(5)(r).toBool(); };
    oRep->bRule = [](const TRptRow& r) { return TReport::Col(6)(r).toBool(); };
    return oRep;
}

bool TFrmEstadoImprimir::BtnOkClick()
{
    std::unique_ptr<TReport> oRep;
    {
        TCursorOcupado oCursor;
        oRep = Listado();
    }
    bool lOk = true;
    if (bSalida) {
        bSalida(*oRep);
    } else if (m_nTipo == 3) {
        lOk = oRep->ToExcel(cFicheroExcel);
    } else {
        lOk = m_nTipo == 1 ? oRep->Print() : oRep->Preview(this, true);
        if (lOk)
            SetUltimaPagina(oRep->nLastPage());
    }
    done(1);
    return lOk;
}

void IrAExtremo(TFormFolder* p, bool lUltimo)
{
    QAbstractItemModel* m = p && p->oBrowse ? p->oBrowse->model() : nullptr;
    if (m && m->rowCount() > 0)
        p->oBrowse->setCurrentIndex(m->index(lUltimo ? m->rowCount() - 1 : 0, 0));
}

void RegistraPaginasEstadosContables()
{
    RegisterPage<TFldBalSit>(QStringLiteral("BalSit"));
    RegisterPage<TFldPyG>(QStringLiteral("PyG"));
}
