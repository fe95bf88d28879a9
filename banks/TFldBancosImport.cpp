#include "banks/TFldBancosImport.h"

#include "banks/TFrmAutomBcoAsist.h"
#include "banks/TFrmBancosImport.h"
#include "banks/TFrmBancosManual.h"
#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "invoices/TFacturaContable.h"
#include "journal/ledger/TFldExtracto.h"
#include "journal/TAsientoContable.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "banks/core/LectorBancos.h"
#include "shell/TFrmBrwSelect.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace bancos;

namespace {

const QPixmap& ledEstado(int nEstado)
{
    static const QPixmap aLeds[] = {QPixmap(), vlmLed(QColor(220, 40, 40)), vlmLed(QColor(235, 200, 30)), vlmLed(QColor(40, 170, 60))};
    return aLeds[std::clamp(nEstado, 0, 3)];
}

QString importe(double n) { return Importes::Formato(n); }

}  // namespace

// The movements as the grid shows them.
class TModeloBancos : public QAbstractTableModel {
public:
    TModeloBancos(TBancosImportador& oImp, QObject* p) : QAbstractTableModel(p), m_oImp(oImp) {}
    bool lOscuro = false;
    int rowCount(const QModelIndex& = QModelIndex()) const override { return m_oImp.Filas(); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 11; }
    void recarga()
    {
        beginResetModel();
        endResetModel();
    }
    QVariant headerData(int s, Qt::Orientation o, int nRole) const override
    {
        static const char* aTitulos[] = {"Fecha", "CC", "CB", "E/S", "Importe", "Documento", "Referencia 1",
                                         "Referencia 2", "Automatismo", "E", "Saldo"};
        static const char* aAyudas[] = {"Fecha de operación", "Concepto común", "Concepto bancario", "Entrada o salida",
                                        "Importe", "Documento", "Referencia 1", "Referencia 2",
                                        "Nombre del automatismo a utilizar", "Estado", "Saldo después de aplicar el importe"};
        if (o == Qt::Vertical)
            return nRole == Qt::DisplayRole ? QVariant(QStringLiteral("%1 ").arg(s + 1, 3, 10, QLatin1Char('0'))) : QVariant();
        if (nRole == Qt::DisplayRole)
            return QString::fromUtf8(aTitulos[s]);
        if (nRole == Qt::ToolTipRole)
            return QString::fromUtf8(aAyudas[s]);
        return QVariant();
    }
    QVariant data(const QModelIndex& ix, int nRole) const override
    {
        const int r = ix.row();
        const vsql::MemDataset& d = m_oImp.oDs;
        const bool lSalida = d.value(r, ENTSAL).toString() == QLatin1String("S");
        if (nRole == Qt::DisplayRole) {
            switch (ix.column()) {
            case 0: return d.value(r, FECHAOP).toDate().toString(QStringLiteral("dd-MM-yyyy"));
            case 1: return d.value(r, CPTOCOMUN);
            case 2: return d.value(r, CPTOPROPIO);
            case 3: return d.value(r, ENTSAL);
            case 4: return importe(d.value(r, IMPORTE).toDouble());
            case 5: return d.value(r, DOCUM);
            case 6: return TMovBanco::DeFila(d, r).Referencia1();
            case 7: return d.value(r, REFER2);
            case 8: return d.value(r, AUTO);
            case 10: {
                const double n = d.value(r, SDOINICIAL).toDouble() + (lSalida ? -1 : 1) * d.value(r, IMPORTE).toDouble();
                return importe(Importes::Redondea(n));
            }
            default: return QVariant();
            }
        }
        if (nRole == Qt::DecorationRole && ix.column() == 9)
            return ledEstado(int(d.value(r, ESTADO).toLongLong()));
        if (nRole == Qt::ForegroundRole && ix.column() == 4)
            return lOscuro ? (lSalida ? QColor(0xFF, 0xB6, 0xC1) : QColor(0x00, 0xFF, 0xFF))
                           : (lSalida ? QColor(0xFF, 0, 0) : QColor(0, 0, 0xFF));
        if (nRole == Qt::TextAlignmentRole) {
            switch (ix.column()) {
            case 1: case 2: case 3: case 9: return int(Qt::AlignCenter);
            case 4: case 5: case 6: case 10: return int(Qt::AlignRight | Qt::AlignVCenter);
            default: return int(Qt::AlignLeft | Qt::AlignVCenter);
            }
        }
        return QVariant();
    }

private:
    TBancosImportador& m_oImp;
};

TFldBancosImport::TFldBancosImport(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Importación de apuntes bancarios"), oFromPage)
{
    nHelpId = HelpId;
    cKey = QStringLiteral("BancosImport");
    lDarkTheme = palette().color(QPalette::Window).lightness() < 127;
    oImp.bProgreso = [this](int nValor, int nMax) {
        if (!oProgreso)
            return;
        oProgreso->setMaximum(std::max(1, nMax));
        oProgreso->setValue(nValor);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    oImp.bManual = [this](TBancosImportador&, const TDocBanco& oDoc) { return TFrmBancosManual::Run(this, oDoc); };
    bAsistente = [](TFldBancosImport& oPag, bool lNuevo) {
        TFrmAutomBcoAsist o(&oPag);
        o.SetRegBancoInfo(oPag.oImp.Movimiento(oPag.Actual()), oPag.oLbBanco ? oPag.oLbBanco->text() : oPag.oImp.cBanco,
                          oPag.oImp.cCuenta);
        return lNuevo ? o.Alta() : o.Edicion(oPag.oImp.Auto(oPag.Actual()));
    };
}

TFldBancosImport::~TFldBancosImport() = default;

void TFldBancosImport::CreateForm()
{
    auto* oLay = new QVBoxLayout(this);
    oLay->setContentsMargins(6, 6, 6, 6);

    // Bank, actions and balance.
    auto* oBarra = new QHBoxLayout;
    oLbBanco = new QLabel(QStringLiteral("Banco sin asignar"), this);
    oLbBanco->setObjectName(QStringLiteral("Banco"));
    QFont f = oLbBanco->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    oLbBanco->setFont(f);
    oBarra->addWidget(oLbBanco, 1);
    auto boton = [&](const QString& c, const char* cNombre) {
        auto* b = new TVlmButton(c, this);
        b->setObjectName(QString::fromLatin1(cNombre));
        oBarra->addWidget(b);
        return b;
    };
    oBtnImporta = boton(QStringLiteral("Importar"), "Importar");
    oBtnImporta->setToolTip(QStringLiteral("Importa el pimer registro de la lista si es correcto"));
    oBtnResuelve = boton(QStringLiteral("Resolver"), "Resolver");
    oBtnEditaAuto = boton(QStringLiteral("Editar Auto."), "EditarAuto");
    oBtnQuitaAuto = boton(QStringLiteral("Quitar Auto."), "QuitarAuto");
    oBtnCreaAuto = boton(QStringLiteral("Crear Auto."), "CrearAuto");
    oBarra->addSpacing(16);
    oBarra->addWidget(new QLabel(QStringLiteral("Saldo:"), this));
    oLbSaldo = new QLabel(importe(0), this);
    oLbSaldo->setObjectName(QStringLiteral("Saldo"));
    oLbSaldo->setMinimumWidth(110);
    oLbSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oLbSaldo->setFont(f);
    oBarra->addWidget(oLbSaldo);
    oLay->addLayout(oBarra);

    // Legend, journal and progress.
    auto* oLeyenda = new QHBoxLayout;
    const QStringList aTextos = {QStringLiteral("Sin asignación"), QStringLiteral("Requiere corrección"), QStringLiteral("Correcto")};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setPixmap(ledEstado(i + 1));
        oLeyenda->addWidget(l);
        oLeyenda->addWidget(new QLabel(aTextos[i], this));
        oLeyenda->addSpacing(12);
    }
    oLbDiario = new QLabel(QStringLiteral("Diario:"), this);
    oLbDiario->setObjectName(QStringLiteral("Diario"));
    oLeyenda->addWidget(oLbDiario);
    oLeyenda->addSpacing(12);
    oProgreso = new QProgressBar(this);
    oProgreso->setObjectName(QStringLiteral("Progreso"));
    oProgreso->setTextVisible(false);
    oProgreso->setValue(0);
    oLeyenda->addWidget(oProgreso, 1);
    oLay->addLayout(oLeyenda);

    auto* oSplit = new QSplitter(Qt::Vertical, this);
    oTabs = new QTabWidget(oSplit);
    oTabs->setObjectName(QStringLiteral("Detalle"));
    auto* oPag1 = new QWidget(oTabs);
    auto* l1 = new QGridLayout(oPag1);
    oLbConcepto1 = new QLabel(oPag1);
    oLbConcepto2 = new QLabel(oPag1);
    for (QLabel* l : {oLbConcepto1, oLbConcepto2}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    }
    l1->addWidget(new QLabel(QStringLiteral("Concepto 1:"), oPag1), 0, 0, Qt::AlignTop);
    l1->addWidget(oLbConcepto1, 0, 1);
    l1->addWidget(new QLabel(QStringLiteral("Concepto 2:"), oPag1), 0, 2, Qt::AlignTop);
    l1->addWidget(oLbConcepto2, 0, 3);
    l1->setColumnStretch(1, 1);
    l1->setColumnStretch(3, 1);
    oTabs->addTab(oPag1, QStringLiteral("Datos adicionales del registro bancario"));

    auto* oPag2 = new QWidget(oTabs);
    auto* l2 = new QVBoxLayout(oPag2);
    auto* oGrCta = new QGroupBox(QStringLiteral("Cuenta activa"), oPag2);
    auto* lc = new QHBoxLayout(oGrCta);
    oLbCuentaActiva = new QLabel(oGrCta);
    oLbCuentaActiva->setObjectName(QStringLiteral("CuentaActiva"));
    lc->addWidget(oLbCuentaActiva, 1);
    oBtnExtracto = new TVlmButton(QStringLiteral("Ver e&xtracto"), oGrCta);
    oBtnExtracto->setObjectName(QStringLiteral("VerExtracto"));
    oBtnExtracto->setToolTip(QStringLiteral("Abre el extracto de la cuenta activa en las fechas del extracto bancario"));
    oBtnExtracto->setEnabled(false);
    lc->addWidget(oBtnExtracto);
    l2->addWidget(oGrCta);
    oLineas = new QTableWidget(0, 4, oPag2);
    oLineas->setObjectName(QStringLiteral("Lineas"));
    oLineas->setHorizontalHeaderLabels({QStringLiteral("Cuenta"), QStringLiteral("Descripción"), QStringLiteral("Tipo"),
                                        QStringLiteral("Importe")});
    oLineas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oLineas->setSelectionBehavior(QAbstractItemView::SelectRows);
    oLineas->verticalHeader()->hide();
    oLineas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    oLineas->setColumnWidth(0, 100);
    oLineas->setColumnWidth(2, 50);
    oLineas->setColumnWidth(3, 110);
    l2->addWidget(oLineas, 1);
    oTabs->addTab(oPag2, QStringLiteral("Descripción del apunte a importar"));

    oMemoErrores = new QPlainTextEdit(oTabs);
    oMemoErrores->setObjectName(QStringLiteral("Errores"));
    oMemoErrores->setReadOnly(true);
    oTabs->addTab(oMemoErrores, QStringLiteral("Errores de ejecución"));
    oMemoScript = new QPlainTextEdit(oTabs);
    oMemoScript->setObjectName(QStringLiteral("Automatismo"));
    oMemoScript->setReadOnly(true);
    oMemoScript->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    oTabs->addTab(oMemoScript, QStringLiteral("Automatismo"));

    oBrowse = new TVlmDbBrowse(oSplit);
    oBrowse->setObjectName(QStringLiteral("Movimientos"));
    m_oModelo = new TModeloBancos(oImp, this);
    m_oModelo->lOscuro = lDarkTheme;
    oBrowse->setModel(m_oModelo);
    oBrowse->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrowse->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->verticalHeader()->setFixedWidth(50);
    oBrowse->horizontalHeader()->setStretchLastSection(true);
    const int aAnchos[] = {90, 34, 40, 36, 110, 90, 110, 140, 100, 30, 110};
    for (int i = 0; i < 11; ++i)
        oBrowse->setColumnWidth(i, aAnchos[i]);
    oSplit->addWidget(oTabs);
    oSplit->addWidget(oBrowse);
    oSplit->setStretchFactor(0, 0);
    oSplit->setStretchFactor(1, 1);
    oSplit->setSizes({150, 440});
    oLay->addWidget(oSplit, 1);

    connect(oBrowse->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { muestraDetalle(); });
    connect(oLineas, &QTableWidget::currentCellChanged, this, [this](int r) {
        const TDocBanco d = oImp.Documento(Actual());
        const auto l = d.Lineas();
        m_cCuentaLinea.clear();
        if (!l || r < 0 || r >= l->rowCount()) {
            oLbCuentaActiva->clear();
            return;
        }
        QString cCodigo = l->value(r, l->fieldIndex(QStringLiteral("CUENTA"))).toString(), cNombre;
        double nDebe = 0, nHaber = 0;
        if (OSRV && OSRV->GetCuentaInfo(cCodigo, cNombre, nDebe, nHaber)) {
            oLbCuentaActiva->setText(QStringLiteral("%1  %2    Saldo: %3").arg(cCodigo, cNombre, importe(nDebe - nHaber)));
            m_cCuentaLinea = cCodigo;
        } else {
            oLbCuentaActiva->clear();
        }
    });
    connect(oBtnExtracto, &QPushButton::clicked, this, [this] { VerExtracto(); });
    connect(oBtnImporta, &QPushButton::clicked, this, [this] { BtnImporta(); });
    connect(oBtnResuelve, &QPushButton::clicked, this, [this] { BtnResuelve(); });
    connect(oBtnEditaAuto, &QPushButton::clicked, this, [this] { EditaAutomatismo(); });
    connect(oBtnQuitaAuto, &QPushButton::clicked, this, [this] { BorrarAuto(false); });
    connect(oBtnCreaAuto, &QPushButton::clicked, this, [this] { NuevoAutomatismo(); });
    OnBrowseDblClick = [](TFormFolder* p) { p->EditRecord(); };
    muestraCabecera();
    muestraDetalle();
}

void TFldBancosImport::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Mantenimiento,
                     {{QStringLiteral("&Abrir archivo"), QStringLiteral("folder"), [this] { CargaArchivo(); }},
                      {QStringLiteral("&Eliminar registro"), QStringLiteral("delete"), [this] { DeleteRecord(); }}});
    o->SetOptionList(IFrmMain::Informes,
                     {{QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { PrintReport(); }},
                      {QStringLiteral("&Previsualizar listado"), QStringLiteral("preview"), [this] { PreviewReport(); }},
                      {QStringLiteral("Exportar a E&xcel"), QStringLiteral("spreadsheet"), [this] { ExcelReport(); }}});
    o->SetOptionList(IFrmMain::Otros,
                     {{QStringLiteral("&Buscar automatismos"), QStringLiteral("view"), [this] { BuscaAuto(false); }},
                      {QStringLiteral("&Quitar automatismos"), QStringLiteral("delete"), [this] { BorrarAutoTodos(); }, true},
                      {QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                      {QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { Close(); }}});
    SetInfoGroup();
}

void TFldBancosImport::SetData() { Refresca(); }

int TFldBancosImport::Actual() const
{
    return oBrowse && oBrowse->currentIndex().isValid() ? oBrowse->currentIndex().row() : (oImp.Filas() > 0 ? 0 : -1);
}

void TFldBancosImport::IrA(int nRow)
{
    if (!oBrowse || nRow < 0 || nRow >= oImp.Filas())
        return;
    oBrowse->setCurrentIndex(m_oModelo->index(nRow, 0));
}

void TFldBancosImport::Refresca()
{
    if (!m_oModelo)
        return;
    const int nAntes = std::max(0, Actual());
    m_oModelo->recarga();
    if (oImp.Filas() > 0)
        IrA(std::min(nAntes, oImp.Filas() - 1));
    muestraCabecera();
    muestraDetalle();
}

void TFldBancosImport::muestraCabecera()
{
    if (!oLbBanco)
        return;
    oLbBanco->setText(oImp.Cargado() ? oImp.cBanco : QStringLiteral("Banco sin asignar"));
    oLbSaldo->setText(importe(oImp.nSaldo));
    oLbDiario->setText(QStringLiteral("Diario: ") + oImp.cDiario);
    oBtnExtracto->setEnabled(m_aFechas.first.isValid());
}

void TFldBancosImport::muestraDetalle()
{
    if (!oLineas)
        return;
    const int r = Actual();
    oLineas->setRowCount(0);
    oLbCuentaActiva->clear();
    m_cCuentaLinea.clear();
    if (r < 0) {
        oLbConcepto1->clear();
        oLbConcepto2->clear();
        oMemoErrores->clear();
        oMemoScript->clear();
        return;
    }
    oImp.nActual = r;
    const TMovBanco m = oImp.Movimiento(r);
    oLbConcepto1->setText(m.cConcepto1.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    oLbConcepto2->setText(m.cConcepto2.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    oMemoErrores->setPlainText(oImp.MsgError(r));
    QString cScript;
    if (!oImp.Auto(r).isEmpty() && OSRV) {
        if (const auto oReg = OSRV->BancosAutoInfo(oImp.Auto(r)))
            cScript = oReg->value(QStringLiteral("Script")).toString();
    }
    oMemoScript->setPlainText(cScript);
    const TDocBanco d = oImp.Documento(r);
    const auto l = d.Lineas();
    if (!l)
        return;
    const int nCta = l->fieldIndex(QStringLiteral("CUENTA")), nDes = l->fieldIndex(QStringLiteral("DESCRIP")),
              nTipo = l->fieldIndex(QStringLiteral("TIPO")), nImp = l->fieldIndex(QStringLiteral("IMPORTE"));
    oLineas->setRowCount(l->rowCount());
    for (int i = 0; i < l->rowCount(); ++i) {
        oLineas->setItem(i, 0, new QTableWidgetItem(l->value(i, nCta).toString()));
        oLineas->setItem(i, 1, new QTableWidgetItem(l->value(i, nDes).toString()));
        auto* t = new QTableWidgetItem(l->value(i, nTipo).toString());
        t->setTextAlignment(Qt::AlignCenter);
        oLineas->setItem(i, 2, t);
        auto* n = new QTableWidgetItem(importe(l->value(i, nImp).toDouble()));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        oLineas->setItem(i, 3, n);
    }
}

void TFldBancosImport::CargaArchivo()
{
    if (SOLOLECTURA())
        return;
    QList<QVariantList> aFilas;
    QString cBanco, cDiario, cCuenta;
    double nSaldo = 0;
    bool lOk = false;
    if (bRunImport) {
        lOk = bRunImport(aFilas, cBanco, nSaldo, cDiario, cCuenta);
    } else {
        TFrmBancosImport oFrm(window());
        lOk = oFrm.Run(aFilas, cBanco, nSaldo, cDiario, cCuenta);
    }
    if (!lOk) {
        oImp.Vacia();
        oImp.cBanco.clear();
        oImp.cDiario.clear();
        oImp.nSaldo = 0;
        m_aFechas = {};
        Refresca();
        return;
    }
    oImp.Carga(aFilas, cDiario, cCuenta);
    oImp.cBanco = cBanco;
    oImp.nSaldo = nSaldo;
    m_aFechas = FechasExtracto();
    Refresca();
    IrA(0);
    BuscaAuto(false);
}

void TFldBancosImport::BuscaAuto(bool lSoloActual)
{
    if (!oImp.Cargado())
        return;
    const int nAntes = std::max(0, Actual());
    oImp.nActual = nAntes;
    oImp.BuscaAuto(lSoloActual);
    Refresca();
    IrA(nAntes);
}

bool TFldBancosImport::FiltroAuto()
{
    oImp.nActual = Actual();
    return oImp.FiltroAuto();
}

void TFldBancosImport::BorrarAuto(bool lBuscar)
{
    if (Actual() < 0)
        return;
    oImp.nActual = Actual();
    oImp.BorrarAuto(lBuscar);
    Refresca();
}

void TFldBancosImport::BorrarAutoTodos()
{
    oImp.BorrarAutoTodos();
    Refresca();
}

void TFldBancosImport::BtnResuelve()
{
    if (Actual() < 0)
        return;
    oImp.nActual = Actual();
    oImp.BtnResuelve();
    if (oImp.Estado(oImp.nActual) == REQUIERE_CORRECCION && oTabs)
        oTabs->setCurrentIndex(2);
    Refresca();
}

void TFldBancosImport::BtnImporta()
{
    if (oImp.Filas() == 0)
        return;
    oImp.BtnImporta();
    Refresca();
}

void TFldBancosImport::DeleteRecord()
{
    if (Actual() < 0)
        return;
    if (!VLMMSGYESNO(QStringLiteral("Esta opción permite borrar registros a importar del fichero externo. Su uso sólo tiene "
                                    "sentido cuando se vayan a borrar dos o más movimientos cuya eliminación no provoquen "
                                    "realmente ningún cambio en el saldo bancario.")
                         + QStringLiteral("\r\n\r\n")
                         + QStringLiteral("Utilice está opción con mucha cautela para no provocar errores en los saldos bancarios.")
                         + QStringLiteral("\r\n\r\n") + QStringLiteral("¿Desea continuar?"),
                     QStringLiteral("Eliminación de registro bancario")))
        return;
    oImp.nActual = Actual();
    oImp.QuitaActual();
    Refresca();
}

void TFldBancosImport::NuevoAutomatismo()
{
    if (Actual() < 0)
        return;
    if (!VLMMSGYESNO(QStringLiteral("Este proceso permite construir un automatismo en base a la resolución del apunte actual, "
                                    "¿Desea continuar?")))
        return;
    if (bAsistente && bAsistente(*this, true))
        BorrarAuto(true);
}

void TFldBancosImport::EditaAutomatismo()
{
    if (Actual() < 0)
        return;
    const QString cAlias = oImp.Auto(Actual());
    if (cAlias.isEmpty()) {
        VLMMSGINFO(QStringLiteral("No existe ningún automatismo en este registro"));
        return;
    }
    if (!OSRV || !OSRV->BancosAutoInfo(cAlias)) {
        VLMMSGSTOP(QStringLiteral("No se encontró el automatismo '%1'. Imposible continuar.").arg(cAlias));
        return;
    }
    if (bAsistente && bAsistente(*this, false))
        BorrarAuto(true);
}

std::unique_ptr<TReport> TFldBancosImport::Report() const
{
    auto o = std::make_unique<TReport>(QStringLiteral("Listado de registros bancarios"));
    o->aTitle = {QStringLiteral("Listado de registros bancarios")};
    o->oDataset = std::make_shared<vsql::MemDataset>(oImp.oDs);
    auto col = [&](const char* cTitulo, const char* cCampo, int nAncho, Qt::Alignment nAlin, const QString& cPic = QString(),
                   bool lTotal = false) {
        TRptColumn c;
        c.aTitles = {QString::fromUtf8(cTitulo)};
        c.bData = TReport::Field(QString::fromLatin1(cCampo));
        c.nWidth = nAncho;
        c.nAlign = nAlin;
        c.cPicture = cPic;
        c.lTotal = lTotal;
        o->AddColumn(c);
    };
    // Wide enough for "dd-mm-yyyy" in the listing's fonts.
    col("Fecha", "FECHAOP", 10, Qt::AlignLeft);
    col("CC", "CPTOCOMUN", 2, Qt::AlignHCenter);
    col("CB", "CPTOPROPIO", 3, Qt::AlignHCenter);
    col("E/S", "ENTSAL", 3, Qt::AlignHCenter);
    // Money out and money in apart, and the signed net, as the statement
    // itself totals them: a plain sum of the amounts would add both.
    const auto salida = [](const TRptRow& r) { return r.Field(QStringLiteral("ENTSAL")).toString() == QLatin1String("S"); };
    const auto centimos = [](const TRptRow& r) { return Importes::Centimos(r.Field(QStringLiteral("IMPORTE")).toDouble()); };
    const QString cPic = QStringLiteral("@E 999,999,999.99");
    const QString cPicZ = QStringLiteral("@EZ 999,999,999.99");
    auto importe = [&](const char* cTitulo, std::function<QVariant(const TRptRow&)> b, const QString& cPicture) {
        TRptColumn c;
        c.aTitles = {QString::fromUtf8(cTitulo)};
        c.bData = std::move(b);
        c.nWidth = 13;
        c.nAlign = Qt::AlignRight;
        c.cPicture = cPicture;
        c.cTotalPicture = cPic;
        c.lTotal = true;
        o->AddColumn(c);
    };
    importe("Salidas", [=](const TRptRow& r) { return Importes::DeCentimos(salida(r) ? centimos(r) : 0); }, cPicZ);
    importe("Entradas", [=](const TRptRow& r) { return Importes::DeCentimos(salida(r) ? 0 : centimos(r)); }, cPicZ);
    importe("Neto", [=](const TRptRow& r) { return Importes::DeCentimos(salida(r) ? -centimos(r) : centimos(r)); }, cPic);
    col("Documento", "DOCUM", 10, Qt::AlignRight);
    // The reference as the grid shows it: the bank's letters (REFER1TXT),
    // which its number would turn into 0.
    col("Referencia 1", "REFER1TXT", 13, Qt::AlignRight);
    o->aColumns.last().bData = [](const TRptRow& r) -> QVariant {
        return r.pDs ? TMovBanco::DeFila(*r.pDs, r.nRow).Referencia1() : QString();
    };
    col("Referencia 2", "REFER2", 16, Qt::AlignLeft);
    return o;
}

void TFldBancosImport::PrintReport() { Report()->Print(); }
void TFldBancosImport::PreviewReport() { Report()->Preview(this); }
void TFldBancosImport::ExcelReport() { Report()->ToExcel(); }

void RegistraPaginasBancosImport()
{
    RegisterPage<TFldBancosImport>(QStringLiteral("BancosImport"));
    // Several partial balances equal to the books': the user says which one.
    SetElegirPunto([](const QList<TPuntoSaldo>& aPuntos) {
        QVariantList a;
        for (const TPuntoSaldo& p : aPuntos)
            a.append(QVariant(QVariantList{p.dFecha, Importes::DeCentimos(p.nSaldo), p.nSaltados}));
        const int n = MSGARRAY(a, {QStringLiteral("Fecha"), QStringLiteral("Saldo"), QStringLiteral("Movimientos saltados")},
                               QStringLiteral("Varios saldos parciales coinciden con el saldo del banco: elija desde dónde importar"));
        return n - 1;
    });
}

QString TFldBancosImport::CuentaActiva() const
{
    return m_cCuentaLinea.isEmpty() ? oImp.cCuenta.trimmed() : m_cCuentaLinea;
}

QPair<QDate, QDate> TFldBancosImport::FechasExtracto() const
{
    // Those of the whole statement as loaded, though some are posted since.
    if (m_aFechas.first.isValid())
        return m_aFechas;
    QDate d1, d2;
    for (int r = 0; r < oImp.Filas(); ++r) {
        const QDate d = oImp.oDs.value(r, bancos::FECHAOP).toDate();
        if (!d.isValid())
            continue;
        if (!d1.isValid() || d < d1)
            d1 = d;
        if (!d2.isValid() || d > d2)
            d2 = d;
    }
    return {d1, d2};
}

TFormFolder* TFldBancosImport::VerExtracto()
{
    const QString cCodigo = CuentaActiva();
    const auto [d1, d2] = FechasExtracto();
    if (cCodigo.isEmpty() || !d1.isValid())
        return nullptr;
    auto* p = dynamic_cast<TFldExtracto*>(TFldApuntesBase::AbrePaginaDesde(this, QStringLiteral("Extracto")));
    if (!p || !p->oDtDesde || !p->oDtHasta)
        return p;
    // Dates first: the account is read once, on them.
    p->oDtDesde->setDate(d1);
    p->oDtHasta->setDate(d2);
    QString cCod = cCodigo, cNombre;
    double nDebe = 0, nHaber = 0;
    if (OSRV)
        OSRV->GetCuentaInfo(cCod, cNombre, nDebe, nHaber);
    p->CargaCuenta(cCodigo, cNombre);
    return p;
}
