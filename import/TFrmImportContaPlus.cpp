#include "import/TFrmImportContaPlus.h"

#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "platform/fichero/Ficheros.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TPageRegistry.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

const QString kBorrado = QStringLiteral("BORRADO TOTAL");
const QString kSinAsignar = QStringLiteral("0: Sin asignar");

QString miles(qint64 n)
{
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(n);
}

QIcon iconoEstado(const QColor& c)
{
    return QIcon(vlmLed(c));
}

QString escritorio()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

TCiHash& ajustes()
{
    return OSRV->ContaPlus();
}

bool opcion(const char* cClave, bool lDefecto)
{
    const QVariant u = ajustes().value(QLatin1String(cClave));
    return u.isValid() ? u.toBool() : lDefecto;
}

} // namespace

// ---------------------------------------------------------------- the journal grid

// The source journal as the grid shows it: the records in file order, the
// deleted ones left out.
class TModeloDiarioContaPlus : public QAbstractTableModel {
public:
    explicit TModeloDiarioContaPlus(QObject* o) : QAbstractTableModel(o) {}

    void Pon(TImportContaPlus* o)
    {
        beginResetModel();
        m_oImp = o;
        m_aRec.clear();
        if (o && o->oDiario.EstaAbierta()) {
            const TDbfTabla& t = o->oDiario;
            for (int i = 0; i < t.NumRegistros(); ++i)
                if (!t.Borrado(i))
                    m_aRec << i;
            const char* aCampos[] = {"ASIEN", "FECHA", "SUBCTA", "CONCEPTO", "EURODEBE", "EUROHABER",
                                     "DOCUMENTO", "BASEEURO", "IVA", "RECEQUIV", "PTADEBE"};
            m_aCampo.clear();
            for (const char* c : aCampos)
                m_aCampo << t.IndiceCampo(QLatin1String(c));
        }
        endResetModel();
    }
    void Refresca()
    {
        if (!m_aRec.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    // The first row of a source entry, or -1.
    int FilaAsiento(qint64 nAsiento) const
    {
        for (int i = 0; i < m_aRec.size(); ++i)
            if (m_oImp->oDiario.Centimos(m_aRec.at(i), m_aCampo.at(0)) / 100 == nAsiento)
                return i;
        return -1;
    }

    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(m_aRec.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 11; }
    QVariant headerData(int n, Qt::Orientation o, int nRole) const override
    {
        static const QStringList a = {"Asiento", "Fecha", "Cuenta", "Descripción", "Importe Debe", "Importe Haber",
                                      "Documento", "Base Imponible", "% IVA", "% Recargo", "Estado"};
        if (o == Qt::Horizontal && nRole == Qt::DisplayRole)
            return a.value(n);
        return {};
    }
    QVariant data(const QModelIndex& i, int nRole) const override
    {
        if (!m_oImp || !i.isValid())
            return {};
        const TDbfTabla& t = m_oImp->oDiario;
        const int nRec = m_aRec.at(i.row());
        const int nCampo = m_aCampo.value(i.column(), -1);
        if (nRole == Qt::BackgroundRole) {
            // Entries with an odd number shaded, so each entry stands apart.
            if ((t.Centimos(nRec, m_aCampo.at(0)) / 100) % 2 != 0)
                return QApplication::palette().color(QPalette::Button);
            return {};
        }
        if (i.column() == 10) {
            const int nEstado = int(t.Centimos(nRec, nCampo) / 100);
            if (nRole == Qt::DecorationRole)
                return iconoEstado(TFrmImportContaPlus::ColorEstado(nEstado));
            if (nRole == Qt::ToolTipRole)
                return TFrmImportContaPlus::TextoEstado(nEstado);
            return {};
        }
        if (nRole == Qt::TextAlignmentRole)
            return i.column() == 0 || i.column() >= 4 && i.column() != 6 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                          : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (nRole != Qt::DisplayRole || nCampo < 0)
            return {};
        switch (i.column()) {
        case 0: return QString::number(t.Centimos(nRec, nCampo) / 100);
        case 1: return t.Fecha(nRec, nCampo).toString(QStringLiteral("dd/MM/yyyy"));
        case 4:
        case 5:
        case 7: {
            const qint64 n = t.Centimos(nRec, nCampo);
            return n == 0 ? QString() : Importes::Formato(Importes::DeCentimos(n));
        }
        case 8:
        case 9: {
            const qint64 n = t.Centimos(nRec, nCampo);
            return n == 0 ? QString() : Importes::Formato(Importes::DeCentimos(n));
        }
        default: return t.Texto(nRec, nCampo);
        }
    }

private:
    TImportContaPlus* m_oImp = nullptr;
    QList<int> m_aRec;
    QList<int> m_aCampo;
};

// ---------------------------------------------------------------- the form

QString TFrmImportContaPlus::TextoEstado(int nEstado)
{
    switch (nEstado) {
    case kErrorTraspaso: return QStringLiteral("Error en traspaso");
    case kDescartado: return QStringLiteral("Descartado");
    case kTraspasado: return QStringLiteral("Traspasado");
    default: return QStringLiteral("Por traspasar");
    }
}

QColor TFrmImportContaPlus::ColorEstado(int nEstado)
{
    switch (nEstado) {
    case kErrorTraspaso: return QColor(0xd9, 0x30, 0x25);
    case kDescartado: return QColor(0x9a, 0x9a, 0x9a);
    case kTraspasado: return QColor(0x2e, 0xa0, 0x43);
    default: return QColor(0xf2, 0xc8, 0x1f);
    }
}

TFrmImportContaPlus::TFrmImportContaPlus(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    nHelpId = 275;
    CreateForm();
    FormInitialize();
}

TFrmImportContaPlus::~TFrmImportContaPlus()
{
    if (oImport)
        oImport->End();
}

void TFrmImportContaPlus::CreateForm()
{
    setWindowTitle(QStringLiteral("Traspaso de apuntes formato Conta Plus"));
    auto* l = new QVBoxLayout(this);
    oLeyenda = new QWidget(this);
    auto* lLey = new QHBoxLayout(oLeyenda);
    lLey->setContentsMargins(4, 0, 4, 0);
    lLey->addStretch();
    for (int n : {kDescartado, kPorTraspasar, kErrorTraspaso, kTraspasado}) {
        auto* i = new QLabel(oLeyenda);
        i->setPixmap(iconoEstado(ColorEstado(n)).pixmap(14, 14));
        lLey->addWidget(i);
        lLey->addWidget(new QLabel(TextoEstado(n), oLeyenda));
        lLey->addSpacing(12);
    }
    l->addWidget(oLeyenda);
    oFolder = new QTabWidget(this);
    oFolder->addTab(creaDiarios(), QStringLiteral("Importación de diarios"));
    oFolder->addTab(creaBalances(), QStringLiteral("Importación de balances"));
    oFolder->addTab(creaConfiguracion(), QStringLiteral("Configuración"));
    auto* oPers = new QLabel(
        QStringLiteral("<p>El traspaso desde Conta Plus cubre el diario de apuntes con sus facturas y el balance de "
                       "sumas y saldos.</p><p>Si su empresa necesita reglas propias (cuentas que se agrupan de otra "
                       "forma, textos que se corrigen, diarios que se reparten), puede encargarse una versión "
                       "personalizada del proceso que trabaje sobre los mismos ficheros. Consulte con su distribuidor "
                       "de Tabulon.</p>"),
        oFolder);
    oPers->setWordWrap(true);
    oPers->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    oPers->setMargin(16);
    oFolder->addTab(oPers, QStringLiteral("Personalización"));
    l->addWidget(oFolder, 1);
    connect(oFolder, &QTabWidget::currentChanged, this, &TFrmImportContaPlus::Folder1Change);
    resize(1040, 680);
}

QWidget* TFrmImportContaPlus::creaDiarios()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    oBtnImpDia = new TVlmButton(QStringLiteral("Seleccione primeramente el archivo de importación a traspasar"), w);
    l->addWidget(oBtnImpDia);
    connect(oBtnImpDia, &QPushButton::clicked, this, &TFrmImportContaPlus::BtnImpDiaClick);
    auto* oSplit = new QSplitter(Qt::Vertical, w);
    oBrwDia = new QTableView(oSplit);
    oModeloDia = new TModeloDiarioContaPlus(this);
    oBrwDia->setModel(oModeloDia);
    oBrwDia->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrwDia->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrwDia->verticalHeader()->setDefaultSectionSize(20);
    oBrwDia->verticalHeader()->hide();
    const int aAnchos[] = {55, 85, 90, 190, 95, 95, 80, 105, 50, 75, 55};
    for (int i = 0; i < 11; ++i)
        oBrwDia->setColumnWidth(i, aAnchos[i]);
    oBrwDia->horizontalHeader()->setStretchLastSection(true);
    auto* oAbajo = new QWidget(oSplit);
    auto* lA = new QVBoxLayout(oAbajo);
    lA->setContentsMargins(0, 4, 0, 0);
    auto* lBarra = new QHBoxLayout;
    oLblStatus = new QLabel(oAbajo);
    oLblStatus->setMinimumWidth(320);
    oPgBar = new QProgressBar(oAbajo);
    oPgBar->setRange(0, 100);
    oPgBar->setValue(0);
    oBtnOk1 = new TVlmButton(QStringLiteral("Validación"), oAbajo);
    oBtnSalir = new TVlmButton(QStringLiteral("Salir"), oAbajo);
    oBtnOk1->setMinimumWidth(110);
    oBtnSalir->setMinimumWidth(110);
    lBarra->addWidget(oLblStatus, 2);
    lBarra->addWidget(oPgBar, 1);
    lBarra->addWidget(oBtnOk1);
    lBarra->addWidget(oBtnSalir);
    lA->addLayout(lBarra);
    connect(oBtnOk1, &QPushButton::clicked, this, &TFrmImportContaPlus::BtnOk1Click);
    connect(oBtnSalir, &QPushButton::clicked, this, &TFrmImportContaPlus::reject);
    oPanelErrores = new QWidget(oAbajo);
    auto* lE = new QVBoxLayout(oPanelErrores);
    lE->setContentsMargins(0, 0, 0, 0);
    auto* lEb = new QHBoxLayout;
    lEb->addWidget(new QLabel(QStringLiteral("Errores encontrados:"), oPanelErrores));
    lEb->addStretch();
    oBtnSaveErrors = new TVlmButton(QStringLiteral("Guardar errores"), oPanelErrores);
    oBtnSaveErrors->setToolTip(QStringLiteral("<b>Guardar errores</b><br>Graba en disco la relación completa<br>de todos "
                                              "los errores encontrados"));
    oBtnSaveDiscard = new TVlmButton(QStringLiteral("Guardar descartados"), oPanelErrores);
    oBtnSaveDiscard->setToolTip(QStringLiteral(
        "<b>Guardar descartados</b><br>Guarda en disco la relación completa<br>de todos los asientos que no se van a "
        "<br>traspasar por existar algún problema<br>su importación"));
    lEb->addWidget(oBtnSaveErrors);
    lEb->addWidget(oBtnSaveDiscard);
    lE->addLayout(lEb);
    oMemErrors = new QPlainTextEdit(oPanelErrores);
    oMemErrors->setReadOnly(true);
    oMemErrors->setFont(QFont(QStringLiteral("Courier New"), 10));
    oMemErrors->setLineWrapMode(QPlainTextEdit::NoWrap);
    oMemErrors->viewport()->installEventFilter(this);
    lE->addWidget(oMemErrors, 1);
    lA->addWidget(oPanelErrores, 1);
    connect(oBtnSaveErrors, &QPushButton::clicked, this, &TFrmImportContaPlus::BtnSaveErrorsClick);
    connect(oBtnSaveDiscard, &QPushButton::clicked, this, &TFrmImportContaPlus::BtnSaveDiscardClick);
    oSplit->setStretchFactor(0, 3);
    oSplit->setStretchFactor(1, 2);
    l->addWidget(oSplit, 1);
    return w;
}

QWidget* TFrmImportContaPlus::creaBalances()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    oBtnSelExcel = new TVlmButton(QStringLiteral("Seleccione primeramente el archivo de importación a traspasar"), w);
    l->addWidget(oBtnSelExcel);
    connect(oBtnSelExcel, &QPushButton::clicked, this, &TFrmImportContaPlus::BtnSelExcelClick);
    oBrwBal = new QTableWidget(0, 6, w);
    oBrwBal->setHorizontalHeaderLabels({QStringLiteral("Cuenta"), QStringLiteral("Descripción"),
                                        QStringLiteral("Sdo. Inicial"), QStringLiteral("Periodo Debe"),
                                        QStringLiteral("Periodo Haber"), QStringLiteral("Sdo. Acumulado")});
    oBrwBal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrwBal->verticalHeader()->hide();
    oBrwBal->verticalHeader()->setDefaultSectionSize(20);
    oBrwBalPie = new QTableWidget(1, 6, w);
    oBrwBalPie->horizontalHeader()->hide();
    oBrwBalPie->verticalHeader()->hide();
    oBrwBalPie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrwBalPie->setFocusPolicy(Qt::NoFocus);
    oBrwBalPie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oBrwBalPie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oBrwBalPie->setFixedHeight(24);
    oBrwBalPie->setRowHeight(0, 22);
    const int aAnchos[] = {110, 330, 130, 130, 130, 130};
    for (int i = 0; i < 6; ++i) {
        oBrwBal->setColumnWidth(i, aAnchos[i]);
        oBrwBalPie->setColumnWidth(i, aAnchos[i]);
    }
    connect(oBrwBal->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int i, int, int n) { oBrwBalPie->setColumnWidth(i, n); });
    connect(oBrwBal->horizontalScrollBar(), &QScrollBar::valueChanged, oBrwBalPie->horizontalScrollBar(),
            &QScrollBar::setValue);
    l->addWidget(oBrwBal, 1);
    l->addWidget(oBrwBalPie);
    auto* lAbajo = new QHBoxLayout;
    auto* oNota = new QLabel(
        QStringLiteral("<b>Nota importante:</b> esta opción está pensada para el asiento de apertura del ejercicio en "
                       "curso, o para llevar los saldos de las cuentas vivas de un periodo pasado. Se recomienda "
                       "exportar el balance de sumas y saldos <b>antes de la regularización</b>, importarlo aquí y "
                       "hacer después la regularización y el cierre de ese ejercicio en Tabulon."),
        w);
    oNota->setWordWrap(true);
    oNota->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lAbajo->addWidget(oNota, 1);
    auto* oGrp = new TVlmGroupBox(QStringLiteral("Valores fijos para toda la importación"), w);
    auto* g = new QGridLayout(oGrp);
    g->addWidget(new QLabel(QStringLiteral("Diario:"), oGrp), 0, 0);
    oCbDiarioBal = new QComboBox(oGrp);
    for (int i = 1; i <= 9; ++i)
        oCbDiarioBal->addItem(QString::number(i));
    oCbDiarioBal->addItems({QStringLiteral("Apertura"), QStringLiteral("Cierre")});
    g->addWidget(oCbDiarioBal, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha:"), oGrp), 1, 0);
    oDtFechaBal = new QDateEdit(oGrp);
    oDtFechaBal->setCalendarPopup(true);
    oDtFechaBal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    oDtFechaBal->setSpecialValueText(QStringLiteral(" "));
    oDtFechaBal->setMinimumDate(QDate(1900, 1, 1));
    oDtFechaBal->setDate(oDtFechaBal->minimumDate());
    g->addWidget(oDtFechaBal, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Descripción:"), oGrp), 2, 0);
    oEdDescripBal = new QLineEdit(oGrp);
    oEdDescripBal->setMaxLength(60);
    oEdDescripBal->setMinimumWidth(280);
    g->addWidget(oEdDescripBal, 2, 1);
    lAbajo->addWidget(oGrp);
    auto* lBot = new QVBoxLayout;
    oBtnOkBal = new TVlmButton(QStringLiteral("Validación"), w);
    oBtnSalirBal = new TVlmButton(QStringLiteral("Salir"), w);
    oBtnOkBal->setMinimumWidth(110);
    lBot->addStretch();
    lBot->addWidget(oBtnOkBal);
    lBot->addWidget(oBtnSalirBal);
    lAbajo->addLayout(lBot);
    l->addLayout(lAbajo);
    connect(oBtnOkBal, &QPushButton::clicked, this, &TFrmImportContaPlus::BtnOkBalClick);
    connect(oBtnSalirBal, &QPushButton::clicked, this, &TFrmImportContaPlus::reject);
    return w;
}

QWidget* TFrmImportContaPlus::creaConfiguracion()
{
    auto* w = new QWidget(this);
    auto* l = new QGridLayout(w);
    auto* oConv = new TVlmGroupBox(QStringLiteral("Conversión"), w);
    auto* lC = new QVBoxLayout(oConv);
    oChkReducCtas = new QCheckBox(QStringLiteral("Reducir tamaño de cuentas de más de 10 dígitos"), oConv);
    oChkReducCtas->setToolTip(QStringLiteral("Ver nota inferior"));
    oChkCapitalize =
        new QCheckBox(QStringLiteral("Pasar a minúsculas los nombres de cuentas y la descripción de apuntes"), oConv);
    oChkOemToAnsi = new QCheckBox(QStringLiteral("Conversión de textos de formato Oem a Ansi "), oConv);
    oChkOemToAnsi->setToolTip(QStringLiteral("<b>Oem a Ansi</b><br>Si obseva que los acentos y la eñes no se<br>muestran "
                                             "correctamente, marque esta opción."));
    oChkForcedApu = new QCheckBox(
        QStringLiteral("Traspasar como apuntes contables movimientos de facturas irreconocibles"), oConv);
    oChkForcedApu->setToolTip(QStringLiteral("<b>Traspasar como apuntes contables facturas irreconocibles</b>"));
    for (QCheckBox* c : {oChkReducCtas, oChkCapitalize, oChkOemToAnsi, oChkForcedApu})
        lC->addWidget(c);
    lC->addWidget(new QLabel(QStringLiteral("Iva y recargo:"), oConv));
    oBrwConv = new QTableWidget(0, 5, oConv);
    oBrwConv->setHorizontalHeaderLabels({QStringLiteral("%IVA"), QStringLiteral("% REC"), QStringLiteral("Cuenta Iva"),
                                         QStringLiteral("IntraCom."), QStringLiteral("Tipo Iva en Tabulon")});
    oBrwConv->verticalHeader()->hide();
    oBrwConv->verticalHeader()->setDefaultSectionSize(24);
    oBrwConv->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrwConv->setColumnWidth(0, 55);
    oBrwConv->setColumnWidth(1, 55);
    oBrwConv->setColumnWidth(2, 95);
    oBrwConv->setColumnWidth(3, 70);
    oBrwConv->horizontalHeader()->setStretchLastSection(true);
    oBrwConv->installEventFilter(this);
    lC->addWidget(oBrwConv, 1);
    auto* lIva = new QHBoxLayout;
    oLblIva = new QLabel(oConv);
    QFont f = oLblIva->font();
    f.setBold(true);
    oLblIva->setFont(f);
    oLblIva->setStyleSheet(QStringLiteral("color: #b02418"));
    oBtnBorraConv = new TVlmButton(QStringLiteral("Borrar conversión"), oConv);
    lIva->addWidget(oLblIva, 1);
    lIva->addWidget(oBtnBorraConv);
    lC->addLayout(lIva);
    connect(oBtnBorraConv, &QPushButton::clicked, this, &TFrmImportContaPlus::BorraConversion);
    l->addWidget(oConv, 0, 0, 3, 1);

    auto* oVal = new TVlmGroupBox(QStringLiteral("Validaciones"), w);
    auto* lV = new QVBoxLayout(oVal);
    oChkCheckCif = new QCheckBox(QStringLiteral("Comprobar CIF y su integridad en facturas"), oVal);
    oChkCheckDirec = new QCheckBox(QStringLiteral("Comprobar dirección completa en proveedores/clientes"), oVal);
    oChkCheckBlanco = new QCheckBox(QStringLiteral("Comprobar que la descripción del apunte no está en blanco"), oVal);
    oChkAnyDate = new QCheckBox(QStringLiteral("Permitir apuntes fuera del periodo activo"), oVal);
    oChkAnyDate->setToolTip(QStringLiteral("<b>Permitir apuntes fuera del periodo activo</b><br>Los apuntes de otros "
                                           "ejercicios o fuera del rango de trabajo se traspasarán igualmente;<br>"
                                           "después será necesario repetir la regularización y el cierre de los "
                                           "ejercicios afectados."));
    for (QCheckBox* c : {oChkCheckCif, oChkCheckDirec, oChkCheckBlanco, oChkAnyDate})
        lV->addWidget(c);
    l->addWidget(oVal, 0, 1);

    auto* oFijos = new TVlmGroupBox(QStringLiteral("Valores fijos para toda la importación"), w);
    auto* lF = new QGridLayout(oFijos);
    lF->addWidget(new QLabel(QStringLiteral("Diario de importación asientos:"), oFijos), 0, 0);
    oCbDiario = new QComboBox(oFijos);
    for (int i = 1; i <= 9; ++i)
        oCbDiario->addItem(QString::number(i));
    lF->addWidget(oCbDiario, 0, 1);
    lF->addWidget(new QLabel(QStringLiteral("Forma de pago al contado:"), oFijos), 1, 0);
    oCbFPago = new QComboBox(oFijos);
    oCbFPago->setMinimumWidth(220);
    lF->addWidget(oCbFPago, 1, 1);
    lF->setColumnStretch(1, 1);
    l->addWidget(oFijos, 1, 1);

    auto* oBorr = new TVlmGroupBox(QStringLiteral("Borrado total previo"), w);
    auto* lB = new QVBoxLayout(oBorr);
    auto* oTxt = new QLabel(QStringLiteral("Introduzca el texto <b>BORRADO TOTAL</b> en el siguiente campo para realizar "
                                           "un borrado total de los movimientos contables."),
                            oBorr);
    oTxt->setWordWrap(true);
    lB->addWidget(oTxt);
    oEdBorrado = new QLineEdit(oBorr);
    oEdBorrado->setMaxLength(13);
    oEdBorrado->setMaximumWidth(160);
    connect(oEdBorrado, &QLineEdit::textEdited, this, [this](const QString& c) {
        const int n = oEdBorrado->cursorPosition();
        oEdBorrado->setText(c.toUpper());
        oEdBorrado->setCursorPosition(n);
    });
    lB->addWidget(oEdBorrado);
    l->addWidget(oBorr, 2, 1);

    auto* oNota = new TVlmGroupBox(QStringLiteral("Nota importante"), w);
    auto* lN = new QVBoxLayout(oNota);
    auto* oTxtNota = new QLabel(
        QStringLiteral(
            "El ficherro original de importación <b>es modificado</b> por Tabulon para marcar su estado de traspaso "
            "utilizando campos de pesetas en desuso. Se recomienda, no obstante, tener una copia del fichero de "
            "importación antes de iniciar cualquier modificación de la tabla o iniciación del proceso de traspaso."
            "\r\n\r\nLas cuentas contables en Tabulon siempre tienen 10 dígitos. Tabulon utiliza un sistema automático "
            "de relleno para facilitar la introducción de cuentas. Las cuentas a importar de menos de 10 dígitos se "
            "ampliarán a 10 dígitos automáticamente. Si tienen más de 10 dígitos deberá marcar la casilla de "
            "'Convertir cuentas de más de 10 dígitos' para poder importar dichos apuntes.\r\n\r\nEs necesario que "
            "exista una regla de conversión para establecer el código de tipo de IVA en destino en base al porcentaje "
            "y su cuenta contable de IVA. Establezca el tipo de IVA para los casos en los que no esté resuelto "
            "pulsando doble-clic en la rejilla de Iva y Recargo.")
            .replace(QStringLiteral("\r\n"), QStringLiteral("<br>")),
        oNota);
    oTxtNota->setWordWrap(true);
    oTxtNota->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lN->addWidget(oTxtNota);
    l->addWidget(oNota, 3, 0, 1, 2);
    l->setColumnStretch(0, 3);
    l->setColumnStretch(1, 2);
    l->setRowStretch(0, 1);
    return w;
}

void TFrmImportContaPlus::FormInitialize()
{
    aIvaSop = OSRV->ArrayTiposIva(QStringLiteral("S"));
    aIvaRep = OSRV->ArrayTiposIva(QStringLiteral("R"));
    oFolder->setCurrentIndex(0);
    oCbFPago->addItem(QString());
    oCbFPago->addItems(OSRV->ArrayFormasDePago());
    oChkReducCtas->setChecked(opcion("ReducCtas", true));
    oChkCapitalize->setChecked(opcion("Capitalize", true));
    oChkOemToAnsi->setChecked(opcion("OemToAnsi", false));
    oChkForcedApu->setChecked(opcion("ForcedApu", false));
    oChkCheckCif->setChecked(opcion("CheckCif", true));
    oChkCheckDirec->setChecked(opcion("CheckDirec", true));
    oChkCheckBlanco->setChecked(opcion("CheckBlanco", true));
    oChkAnyDate->setChecked(false);
    const int nDiario = oCbDiario->findText(ajustes().value(QStringLiteral("Diario"), QStringLiteral("1")).toString());
    oCbDiario->setCurrentIndex(qMax(0, nDiario));
    const int nFPago = oCbFPago->findText(ajustes().value(QStringLiteral("FPagoCont")).toString());
    oCbFPago->setCurrentIndex(qMax(0, nFPago));
    for (QCheckBox* c : {oChkReducCtas, oChkCapitalize, oChkOemToAnsi, oChkForcedApu, oChkCheckCif, oChkCheckDirec,
                         oChkCheckBlanco, oChkAnyDate})
        connect(c, &QCheckBox::toggled, this, &TFrmImportContaPlus::ValidChange);
    connect(oCbDiario, &QComboBox::currentIndexChanged, this, &TFrmImportContaPlus::ValidChange);
    connect(oCbFPago, &QComboBox::currentIndexChanged, this, &TFrmImportContaPlus::ValidChange);
    oBtnOk1->setEnabled(false);
    oBtnSaveErrors->setEnabled(false);
    oBtnSaveDiscard->setEnabled(false);
    oPanelErrores->setEnabled(false);
    oBtnOkBal->setEnabled(false);
    CheckIva();
}

// ---------------------------------------------------------------- journal tab

void TFrmImportContaPlus::BtnImpDiaClick()
{
    if (oImport) {
        oImport->End();
        oImport.reset();
        oModeloDia->Pon(nullptr);
    }
    const QString cDir = ajustes().value(QStringLiteral("Dir"), escritorio()).toString();
    const QString c = bFicheroDiario ? bFicheroDiario()
                                     : QFileDialog::getOpenFileName(
                                           this, QStringLiteral("Seleccione fichero de formato Conta Plus a importar"),
                                           cDir + QStringLiteral("/Diario.dbf"),
                                           QStringLiteral("Ficheros de importación de Conta Plus (Diario???.dbf) (*.dbf)"));
    if (c.isEmpty())  // the dialog closed: the user's choice, not a failure
        return;
    ajustes().insert(QStringLiteral("Dir"), QFileInfo(c).absolutePath());
    OSRV->ContaPlus(true);
    AbreDiario(c);
}

bool TFrmImportContaPlus::AbreDiario(const QString& cFichero)
{
    auto o = std::make_unique<TImportContaPlus>();
    copiaOpciones();
    o->lOemToAnsi = oChkOemToAnsi->isChecked();
    if (!o->Create(cFichero) || o->IsError()) {
        o->End();
        return false;
    }
    oImport = std::move(o);
    oImport->OnProgress = [this](TImportContaPlus*, int nPos, int nMax) { Progress(nPos, nMax); };
    oModeloDia->Pon(oImport.get());
    muestraConversion();
    oBtnOk1->setEnabled(true);
    oPanelErrores->setEnabled(true);
    botonValidar(oBtnOk1, QStringLiteral("Validar"));
    CheckIva();
    return true;
}

void TFrmImportContaPlus::copiaOpciones()
{
    if (!oImport)
        return;
    oImport->lReducirCta = oChkReducCtas->isChecked();
    oImport->lCapitalize = oChkCapitalize->isChecked();
    oImport->lOemToAnsi = oChkOemToAnsi->isChecked();
    oImport->lForceApu = oChkForcedApu->isChecked();
    oImport->lCheckCif = oChkCheckCif->isChecked();
    oImport->lCheckDirec = oChkCheckDirec->isChecked();
    oImport->lCheckBlanco = oChkCheckBlanco->isChecked();
    oImport->lCheckAnyDate = oChkAnyDate->isChecked();
    oImport->nDiario = oCbDiario->currentText();
    oImport->nFPagoContado = oCbFPago->currentText();
}

void TFrmImportContaPlus::botonValidar(QPushButton* o, const QString& cTexto)
{
    o->setText(cTexto);
}

void TFrmImportContaPlus::Progress(int nPos, int nMax)
{
    if (nPos == 0 && nMax == 0) {
        oLblStatus->setText(oImport ? oImport->cProceso : QString());
        oPgBar->setRange(0, 100);
        oPgBar->setValue(0);
    } else if (nPos == nMax) {
        oLblStatus->clear();
    } else {
        if (oPgBar->maximum() != nMax)
            oPgBar->setMaximum(nMax);
        oPgBar->setValue(nPos);
    }
    // The passes run on this thread: keep the window painting.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmImportContaPlus::Working(bool lOn)
{
    lWorking = lOn;
    if (lOn)
        oMemErrors->clear();
    for (QWidget* w : {static_cast<QWidget*>(oBtnOk1), static_cast<QWidget*>(oBtnSalir),
                       static_cast<QWidget*>(oBtnSaveErrors), static_cast<QWidget*>(oBrwDia),
                       static_cast<QWidget*>(oFolder->tabBar())})
        w->setEnabled(!lOn);
    oBtnSaveDiscard->setEnabled(!lOn && oImport && oImport->EsValido());
    if (lOn)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFrmImportContaPlus::BtnOk1Click()
{
    if (!oImport)
        return;
    if (oCbFPago->currentText().isEmpty()) {
        VLMMSGALERT(QStringLiteral("Debe establecer la forma de pago tipo 'Contado'"));
        oFolder->setCurrentIndex(2);
        oCbFPago->setFocus();
        return;
    }
    const bool lBorrado = oEdBorrado->text() == kBorrado;
    if (!oImport->EsValido()) {
        oBtnSalir->setText(QStringLiteral("Cancelar"));
        if (lBorrado) {
            oImport->LimpiaEstado();
            oModeloDia->Refresca();
        }
        Validacion();
        botonValidar(oBtnOk1, QStringLiteral("Importar"));
        oBtnSaveErrors->setEnabled(true);
        oBtnSaveDiscard->setEnabled(true);
        oBtnSalir->setText(QStringLiteral("Salir"));
        return;
    }
    // Importacion checks its conditions before any total reset empties the books.
    if (Importacion())
        oBtnOk1->setEnabled(false);
}

bool TFrmImportContaPlus::Validacion()
{
    copiaOpciones();
    Working(true);
    const bool lOk = oImport->CheckValid();
    for (const QString& c : oImport->aErrors)
        oMemErrors->appendPlainText(c);
    Working(false);
    oPgBar->setValue(0);
    muestraConversion();
    oBrwConv->scrollToTop();
    oModeloDia->Refresca();
    oLblStatus->setText(QStringLiteral("Se traspasarán un total de ") + miles(oImport->nExport) + QStringLiteral(" apuntes."));
    CheckIva();
    return lOk;
}

bool TFrmImportContaPlus::Importacion()
{
    bool lConfig = false;
    const bool lBorrado = oEdBorrado->text() == kBorrado;
    if (!oImport->EsValido() || !oImport->TablaIvaCompleta()) {
        // Refused before anything runs: ImportaDiarioContaPlus says why.
        ImportaDiarioContaPlus(*oImport, false, &lConfig);
        if (lConfig)
            oFolder->setCurrentIndex(2);
        return false;
    }
    Working(true);
    const bool lOk = ImportaDiarioContaPlus(*oImport, lBorrado, &lConfig);
    for (const QString& c : oImport->aErrors)
        oMemErrors->appendPlainText(c);
    Working(false);
    oPgBar->setValue(0);
    muestraConversion();
    oModeloDia->Refresca();
    QString c = QStringLiteral("Se han importado un total de ") + miles(oImport->nImport) + QStringLiteral(" apuntes.");
    if (oImport->nErrors > 0)
        c += QLatin1Char(' ') + miles(oImport->nErrors) + QStringLiteral(" quedaron descartados.");
    oLblStatus->setText(c);
    return lOk;
}

void TFrmImportContaPlus::ValidChange()
{
    botonValidar(oBtnOk1, QStringLiteral("Validar"));
    oBtnSaveErrors->setEnabled(false);
    oBtnSaveDiscard->setEnabled(false);
    if (oImport) {
        oImport->lFullCheck = false;
        oBtnOk1->setEnabled(true);
    }
}

void TFrmImportContaPlus::MemErrorsDblClick()
{
    const QString cLinea = oMemErrors->textCursor().block().text().trimmed();
    const qint64 n = cLinea.mid(cLinea.lastIndexOf(QLatin1Char(' ')) + 1).toLongLong();
    if (n <= 0)
        return;
    const int nFila = oModeloDia->FilaAsiento(n);
    if (nFila >= 0) {
        oBrwDia->selectRow(nFila);
        oBrwDia->scrollTo(oModeloDia->index(nFila, 0), QAbstractItemView::PositionAtTop);
    }
}

void TFrmImportContaPlus::guardaTexto(const QString& cNombre, const QString& cTexto)
{
    const QString c = bFicheroGuardar ? bFicheroGuardar(cNombre)
                                      : QFileDialog::getSaveFileName(this, QStringLiteral("Seleccione el fichero"),
                                                                     escritorio() + QLatin1Char('/') + cNombre,
                                                                     QStringLiteral("Ficheros de texto (*.txt)"));
    if (c.isEmpty())
        return;
    const QString cFichero = QFileInfo(c).suffix().isEmpty() ? c + QStringLiteral(".txt") : c;
    QString cError;
    if (!ficheros::EscribeEntero(cFichero, cTexto.toUtf8(), &cError))
        VLMMSGSTOP(QStringLiteral("No se pudo escribir el fichero ") + cFichero + QStringLiteral("\r\n") + cError);
}

void TFrmImportContaPlus::BtnSaveErrorsClick()
{
    if (!oMemErrors->toPlainText().isEmpty())
        guardaTexto(QStringLiteral("Errores de importación desde Conta Plus.txt"), oMemErrors->toPlainText());
}

void TFrmImportContaPlus::BtnSaveDiscardClick()
{
    if (!oImport)
        return;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString c = oImport->Descartados();
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (!c.isEmpty())
        guardaTexto(QStringLiteral("Apuntes descartados de importación desde Conta Plus.txt"), c);
}

void TFrmImportContaPlus::Folder1Change(int nTab)
{
    oLeyenda->setVisible(nTab == 0);
}

// ---------------------------------------------------------------- VAT conversion

void TFrmImportContaPlus::muestraConversion()
{
    m_lLlenandoConv = true;
    oBrwConv->setRowCount(0);
    if (oImport) {
        oBrwConv->setRowCount(int(oImport->oIvaConv.size()));
        for (int i = 0; i < oImport->oIvaConv.size(); ++i) {
            const TImportContaPlus::TIvaConv& o = oImport->oIvaConv.at(i);
            auto celda = [&](int c, const QString& t, Qt::Alignment a) {
                auto* it = new QTableWidgetItem(t);
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                it->setTextAlignment(a | Qt::AlignVCenter);
                oBrwConv->setItem(i, c, it);
            };
            celda(0, Importes::Formato(o.Iva), Qt::AlignRight);
            celda(1, Importes::Formato(o.Rec), Qt::AlignRight);
            celda(2, o.Cuenta, Qt::AlignLeft);
            celda(3, o.Intra ? QStringLiteral("✔") : QString(), Qt::AlignHCenter);
            auto* cb = new QComboBox(oBrwConv);
            cb->addItem(kSinAsignar, 0);
            const bool lRep = o.Cuenta.startsWith(QLatin1String("477"));
            for (const QVariantList& t : lRep ? aIvaRep : aIvaSop)
                cb->addItem(t.value(0).toString() + QStringLiteral(": ") + t.value(1).toString(), t.value(0).toInt());
            cb->setCurrentIndex(qMax(0, cb->findData(o.Codigo)));
            connect(cb, &QComboBox::currentIndexChanged, this, [this, cb, i] {
                if (m_lLlenandoConv || !oImport || i >= oImport->oIvaConv.size())
                    return;
                oImport->oIvaConv[i].Codigo = cb->currentData().toInt();
                BrwConvChange();
            });
            oBrwConv->setCellWidget(i, 4, cb);
        }
    }
    m_lLlenandoConv = false;
}

void TFrmImportContaPlus::BrwConvChange()
{
    CheckIva();
}

void TFrmImportContaPlus::BorraConversion()
{
    const int n = oBrwConv->currentRow();
    if (!oImport || n < 0 || n >= oImport->oIvaConv.size())
        return;
    oImport->oIvaConv.removeAt(n);
    muestraConversion();
    ValidChange();
    CheckIva();
}

void TFrmImportContaPlus::CheckIva()
{
    int n = 0;
    if (oImport)
        for (const TImportContaPlus::TIvaConv& o : oImport->oIvaConv)
            if (o.Codigo == 0)
                ++n;
    oLblIva->setVisible(n > 0);
    oLblIva->setText(n == 1 ? QStringLiteral("Existe un tipo de IVA sin asignar")
                            : QStringLiteral("Existen ") + QString::number(n) + QStringLiteral(" tipos de IVA sin asignar"));
}

// ---------------------------------------------------------------- balance tab

void TFrmImportContaPlus::BtnSelExcelClick()
{
    oBtnOkBal->setEnabled(false);
    oBalance.lBalanceValido = false;
    botonValidar(oBtnOkBal, QStringLiteral("Validación"));
    const QString cDir = ajustes().value(QStringLiteral("Dir"), escritorio()).toString();
    const QString c =
        bFicheroBalance ? bFicheroBalance()
                        : QFileDialog::getOpenFileName(this, QStringLiteral("Seleccione fichero de balance de Conta Plus a importar"),
                                                       cDir,
                                                       QStringLiteral("Ficheros de balance de sumas y saldos en Excel "
                                                                      "(*.xls *.xlsx)"));
    if (c.isEmpty())  // the dialog closed: the user's choice, not a failure
        return;
    CargaBalance(c);
}

bool TFrmImportContaPlus::CargaBalance(const QString& cFichero)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool lOk = oBalance.Carga(cFichero);
    QApplication::restoreOverrideCursor();
    muestraBalance();
    oBtnOkBal->setEnabled(lOk);
    return lOk;
}

void TFrmImportContaPlus::muestraBalance()
{
    oBrwBal->setRowCount(int(oBalance.aFilas.size()));
    auto celda = [](const QString& t, bool lDerecha) {
        auto* it = new QTableWidgetItem(t);
        it->setTextAlignment((lDerecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return it;
    };
    auto importe = [](qint64 n) { return Importes::Formato(Importes::DeCentimos(n)); };
    for (int i = 0; i < oBalance.aFilas.size(); ++i) {
        const TFilaBalance& o = oBalance.aFilas.at(i);
        oBrwBal->setItem(i, 0, celda(o.CUENTA, false));
        oBrwBal->setItem(i, 1, celda(o.CONCEPTO, false));
        oBrwBal->setItem(i, 2, celda(importe(o.SDOINI), true));
        oBrwBal->setItem(i, 3, celda(importe(o.DEBE), true));
        oBrwBal->setItem(i, 4, celda(importe(o.HABER), true));
        oBrwBal->setItem(i, 5, celda(importe(o.SDOACUM), true));
    }
    QFont f = oBrwBalPie->font();
    f.setBold(true);
    const QStringList aPie = {QStringLiteral("Totales"), QString(), QString(), importe(oBalance.nDebe),
                              importe(oBalance.nHaber), importe(oBalance.nAcumulado)};
    for (int i = 0; i < 6; ++i) {
        auto* it = celda(aPie.at(i), i >= 2);
        it->setFont(f);
        oBrwBalPie->setItem(0, i, it);
    }
}

void TFrmImportContaPlus::BtnOkBalClick()
{
    if (oCbFPago->currentText().isEmpty()) {
        VLMMSGALERT(QStringLiteral("Debe establecer la forma de pago tipo 'Contado'"));
        oFolder->setCurrentIndex(2);
        oCbFPago->setFocus();
        return;
    }
    const QDate d = oDtFechaBal->date();
    if (d == oDtFechaBal->minimumDate()) {
        VLMMSGALERT(QStringLiteral("Debe establecer la fecha del apunte"));
        oDtFechaBal->setFocus();
        return;
    }
    if (d.year() != OSRV->Periodo())
        VLMMSGINFO(QStringLiteral("El año del apunte no coincide con el de la empresa. No olvide leer la nota existente."));
    else if (!OSRV->FechaEnRango(d))
        VLMMSGINFO(QStringLiteral("La fecha del apunte no está en el rango que se permite para dicha empresa. No olvide "
                                  "leer la nota existente."));
    if (oEdDescripBal->text().trimmed().isEmpty()) {
        VLMMSGALERT(QStringLiteral("Debe establecer la descripción del apunte"));
        oEdDescripBal->setFocus();
        return;
    }
    if (!oBalance.lBalanceValido) {
        if (ValidacionBalance())
            botonValidar(oBtnOkBal, QStringLiteral("Importar"));
        return;
    }
    if (ImportacionBalance()) {
        oBtnOkBal->setEnabled(false);
        botonValidar(oBtnOkBal, QStringLiteral("Salir"));
    }
}

bool TFrmImportContaPlus::ValidacionBalance()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool lReducir = oChkReducCtas->isChecked(), lOem = oChkOemToAnsi->isChecked(),
               lCap = oChkCapitalize->isChecked();
    QApplication::restoreOverrideCursor();
    return oBalance.Validacion(lReducir, lOem, lCap);
}

bool TFrmImportContaPlus::ImportacionBalance()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QDate d = oDtFechaBal->date();
    const QString cDiario = oCbDiarioBal->currentText(), cDescrip = oEdDescripBal->text().trimmed();
    QApplication::restoreOverrideCursor();
    return oBalance.Importacion(d, cDiario, cDescrip);
}

// ---------------------------------------------------------------- closing

bool TFrmImportContaPlus::eventFilter(QObject* o, QEvent* e)
{
    if (o == oMemErrors->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        const bool r = QObject::eventFilter(o, e);
        // The cursor first goes to the clicked line.
        QMetaObject::invokeMethod(this, &TFrmImportContaPlus::MemErrorsDblClick, Qt::QueuedConnection);
        return r;
    }
    if (o == oBrwConv && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        BorraConversion();
        return true;
    }
    return TForm::eventFilter(o, e);
}

bool TFrmImportContaPlus::FormClose()
{
    if (lWorking)
        return false;
    if (m_lCerrando)
        return true;
    TCiHash& h = ajustes();
    h.insert(QStringLiteral("ReducCtas"), oChkReducCtas->isChecked());
    h.insert(QStringLiteral("Capitalize"), oChkCapitalize->isChecked());
    h.insert(QStringLiteral("OemToAnsi"), oChkOemToAnsi->isChecked());
    h.insert(QStringLiteral("ForcedApu"), oChkForcedApu->isChecked());
    h.insert(QStringLiteral("CheckCif"), oChkCheckCif->isChecked());
    h.insert(QStringLiteral("CheckDirec"), oChkCheckDirec->isChecked());
    h.insert(QStringLiteral("CheckBlanco"), oChkCheckBlanco->isChecked());
    h.insert(QStringLiteral("Diario"), oCbDiario->currentText());
    h.insert(QStringLiteral("FPagoCont"), oCbFPago->currentText());
    if (oImport) {
        // End stores the conversion table in the same settings.
        oImport->End();
        oImport.reset();
        oModeloDia->Pon(nullptr);
    }
    OSRV->ContaPlus(true);
    m_lCerrando = true;
    return true;
}

void TFrmImportContaPlus::closeEvent(QCloseEvent* e)
{
    if (!FormClose()) {
        e->ignore();
        return;
    }
    TForm::closeEvent(e);
}

void TFrmImportContaPlus::reject()
{
    if (FormClose())
        TForm::reject();
}

void RegistraImportacion()
{
    TPageRegistry::RegisterAction(QStringLiteral("ImportContaPlus"), [](QWidget* o) {
        TFrmImportContaPlus f(o);
        f.ShowModal();
    });
}
