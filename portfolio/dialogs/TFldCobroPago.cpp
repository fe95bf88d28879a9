#include "portfolio/dialogs/TFldCobroPago.h"
#include "components/VlmTheme.h"
#include "journal/editor/TAsientoEditor.h"
#include "masters/Buscadores.h"
#include "masters/TModeloLista.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/ScreenFunctions.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kColFecha = 0, kColImporte = 3, kColMarca = 5;
const QString kFechaVacia = QStringLiteral("dd-MM-yyyy");

QString importe(double n) { return Importes::Formato(n); }

double leeImporte(const QLineEdit* e) { return TAsientoEditor::LeeImporte(e->text()).value_or(0.0); }

} // namespace

// The candidate grid: the list's fields, the amount editable, its colours
// and the tick.
class TModeloCobroPago : public TModeloLista {
public:
    TModeloCobroPago(TFldCobroPago* oPage) : TModeloLista(oPage), m_oPage(oPage)
    {
        auto fecha = [](const QVariant& v) { return v.toDate().toString(kFechaVacia); };
        SetColumnas({{QStringLiteral("Fecha"), QStringLiteral("FECHA"), fecha},
                     {QStringLiteral("Cuenta"), QStringLiteral("CUENTA")},
                     {QStringLiteral("Descripción"), QStringLiteral("CONCEPTO")},
                     {QStringLiteral("Importe"), QStringLiteral("IMPORTE"), [](const QVariant& v) { return importe(v.toDouble()); },
                      Qt::AlignRight | Qt::AlignVCenter},
                     {QStringLiteral("Vencimiento"), QStringLiteral("FECVENCIM"), fecha},
                     {QStringLiteral("C"), QStringLiteral("PUNTEO"), {}, Qt::AlignCenter, true}});
        SetDataset(oPage->oCP.oRs);
    }

    Qt::ItemFlags flags(const QModelIndex& ix) const override
    {
        Qt::ItemFlags f = TModeloLista::flags(ix);
        if (ix.column() == kColImporte)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& ix, int nRole) const override
    {
        if (ix.column() == kColImporte) {
            if (nRole == Qt::ForegroundRole)
                return vlmQColor(m_oPage->oCP.ColorImporte(ix.row(), m_oPage->lDarkTheme));
            if (nRole == Qt::BackgroundRole) {
                const qint64 n = m_oPage->oCP.FondoImporte(ix.row(), m_oPage->lDarkTheme);
                return n < 0 ? QVariant() : QVariant(vlmQColor(n));
            }
            if (nRole == Qt::EditRole)
                return m_oPage->oCP.oRs->value(ix.row(), TCobroPago::IMPORTE);
        }
        return TModeloLista::data(ix, nRole);
    }

    QVariant headerData(int nSec, Qt::Orientation o, int nRole) const override
    {
        if (o == Qt::Horizontal && nRole == Qt::ToolTipRole) {
            if (nSec == kColImporte)
                return QStringLiteral("El importe en color rojo significa que este movimiento ya ha sido conciliado");
            if (nSec == kColMarca)
                return QStringLiteral("Doble-click para conciliar");
        }
        return TModeloLista::headerData(nSec, o, nRole);
    }

    bool setData(const QModelIndex& ix, const QVariant& v, int nRole) override
    {
        if (nRole != Qt::EditRole || ix.column() != kColImporte)
            return false;
        if (!m_oPage->oCP.EditaImporte(ix.row(), v.toDouble()))
            return false;
        emit dataChanged(index(ix.row(), 0), index(ix.row(), columnCount() - 1));
        m_oPage->ForzarRecalculo();
        return true;
    }

private:
    TFldCobroPago* m_oPage;
};

namespace {

// The amount cell's editor: Spanish amounts, and a button that puts the
// line's full amount back.
class TDelegadoImporte : public QStyledItemDelegate {
public:
    TDelegadoImporte(TFldCobroPago* oPage) : QStyledItemDelegate(oPage), m_oPage(oPage) {}

    QWidget* createEditor(QWidget* oParent, const QStyleOptionViewItem&, const QModelIndex& ix) const override
    {
        auto* e = new QLineEdit(oParent);
        e->setAlignment(Qt::AlignRight);
        QAction* a = e->addAction(e->style()->standardIcon(QStyle::SP_BrowserReload), QLineEdit::TrailingPosition);
        a->setObjectName(QStringLiteral("oActRestaura"));
        a->setToolTip(QStringLiteral("Pulse el botón para recuperar el valor original"));
        const int nFila = ix.row();
        TFldCobroPago* oPage = m_oPage;
        QObject::connect(a, &QAction::triggered, e, [e, nFila, oPage] {
            e->setProperty("lRestaurado", true);
            QMetaObject::invokeMethod(
                oPage,
                [oPage, nFila] {
                    oPage->oGrid->closePersistentEditor(oPage->oGrid->currentIndex());
                    oPage->oCP.RestauraImporte(nFila);
                    oPage->CalculaImportes();
                },
                Qt::QueuedConnection);
            e->clearFocus();
        });
        return e;
    }

    void setEditorData(QWidget* oEd, const QModelIndex& ix) const override
    {
        static_cast<QLineEdit*>(oEd)->setText(importe(ix.data(Qt::EditRole).toDouble()));
        static_cast<QLineEdit*>(oEd)->selectAll();
    }

    void setModelData(QWidget* oEd, QAbstractItemModel* oModel, const QModelIndex& ix) const override
    {
        if (oEd->property("lRestaurado").toBool())
            return;
        const auto n = TAsientoEditor::LeeImporte(static_cast<QLineEdit*>(oEd)->text());
        if (!n) {
            VLMMSGALERT(QStringLiteral("Importe incorrecto"));
            return;
        }
        oModel->setData(ix, *n, Qt::EditRole);
    }

private:
    TFldCobroPago* m_oPage;
};

} // namespace

TFldCobroPago::TFldCobroPago(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Asiento de cobro o pago"), oFromPage)
{
    nHelpId = 2040;
}

TFldCobroPago::~TFldCobroPago() = default;

// ================================================================ form

void TFldCobroPago::CreateForm()
{
    lDarkTheme = IsDarkBackground(this);
    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(6, 6, 6, 6);
    oMain->setSpacing(6);

    auto nuevoImporte = [](QWidget* p, const QString& cPic) {
        auto* e = new TVlmNoEdit(p);
        e->setPicture(cPic);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMinimumWidth(110);
        return e;
    };

    // ---- journal, active account, entry number
    auto* oFila1 = new QHBoxLayout;
    auto* gbDia = new TVlmGroupBox(QStringLiteral("Diario"), this);
    auto* gD = new QGridLayout(gbDia);
    auto* lblTipo = new TVlmLabel(QStringLiteral("&Tipo:"), gbDia);
    oCboTipo = new TVlmComboBox(gbDia);
    oCboTipo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                        QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("A"),
                        QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("R")});
    lblTipo->setBuddy(oCboTipo);
    auto* lblFecha = new TVlmLabel(QStringLiteral("&Fecha:"), gbDia);
    oDatFecha = CampoFecha(gbDia, QDate());
    lblFecha->setBuddy(oDatFecha);
    gD->addWidget(lblTipo, 0, 0);
    gD->addWidget(oCboTipo, 0, 1);
    gD->addWidget(lblFecha, 0, 2);
    gD->addWidget(oDatFecha, 0, 3);
    oFila1->addWidget(gbDia);

    auto* gbAct = new TVlmGroupBox(QStringLiteral("Cuenta activa"), this);
    auto* gA = new QGridLayout(gbAct);
    oEdNombre = new TVlmNoEdit(gbAct);
    oEdNombre->setMinimumWidth(260);
    oEdSaldo = nuevoImporte(gbAct, QStringLiteral("@E 9,999,999.99"));
    gA->addWidget(new TVlmLabel(QStringLiteral("Nombre:"), gbAct), 0, 0);
    gA->addWidget(oEdNombre, 0, 1);
    gA->addWidget(new TVlmLabel(QStringLiteral("Saldo:"), gbAct), 0, 2);
    gA->addWidget(oEdSaldo, 0, 3);
    gA->setColumnStretch(1, 1);
    oFila1->addWidget(gbAct, 1);

    auto* gbAsi = new TVlmGroupBox(QStringLiteral("Asiento"), this);
    auto* gS = new QHBoxLayout(gbAsi);
    oEdAsiento = nuevoImporte(gbAsi, QStringLiteral("@E 9,999,999"));
    oEdAsiento->setMinimumWidth(80);
    auto* lblProb = new TVlmLabel(QStringLiteral("Probable"), gbAsi);
    QFont f = lblProb->font();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    lblProb->setFont(f);
    gS->addWidget(oEdAsiento);
    gS->addWidget(lblProb);
    oFila1->addWidget(gbAsi);
    oMain->addLayout(oFila1);

    // ---- operation
    auto* gbOp = new TVlmGroupBox(QStringLiteral("Operación"), this);
    auto* gO = new QHBoxLayout(gbOp);
    oRadCobro = new TVlmRadio(QStringLiteral("C&obro"), gbOp);
    oRadPago = new TVlmRadio(QStringLiteral("&Pago"), gbOp);
    oRadCobro->setChecked(true);
    auto* lblBanco = new TVlmLabel(QStringLiteral("&Banco o caja:"), gbOp);
    oEdBanco = new TVlmEdit(gbOp);
    oEdBanco->setMaxLength(10);
    oEdBanco->setFixedWidth(100);
    lblBanco->setBuddy(oEdBanco);
    oBtnBanco = new TVlmButton(QStringLiteral("..."), gbOp);
    oBtnBanco->setFixedWidth(30);
    oBtnBanco->setFocusPolicy(Qt::NoFocus);
    oEdNomBanco = new TVlmNoEdit(gbOp);
    oEdNomBanco->setMinimumWidth(200);
    oEdSdoBanco = nuevoImporte(gbOp, QStringLiteral("@E 9,999,999.99"));
    auto* lblImp = new TVlmLabel(QStringLiteral("&Importe:"), gbOp);
    oEdImporte = new TVlmEdit(gbOp);
    oEdImporte->setMaxLength(12);
    oEdImporte->setFixedWidth(110);
    oEdImporte->setAlignment(Qt::AlignRight);
    lblImp->setBuddy(oEdImporte);
    gO->addWidget(oRadCobro);
    gO->addWidget(oRadPago);
    gO->addSpacing(12);
    gO->addWidget(lblBanco);
    gO->addWidget(oEdBanco);
    gO->addWidget(oBtnBanco);
    gO->addWidget(oEdNomBanco, 1);
    gO->addWidget(new TVlmLabel(QStringLiteral("Saldo:"), gbOp));
    gO->addWidget(oEdSdoBanco);
    gO->addSpacing(12);
    gO->addWidget(lblImp);
    gO->addWidget(oEdImporte);
    oMain->addWidget(gbOp);

    // ---- candidates
    auto* gbPos = new TVlmGroupBox(QStringLiteral("Po&sibles para conciliación"), this);
    auto* gP = new QVBoxLayout(gbPos);
    oGrid = new TVlmBrowse(gbPos);
    m_oModelo = new TModeloCobroPago(this);
    oGrid->setModel(m_oModelo);
    oGrid->setItemDelegateForColumn(kColImporte, new TDelegadoImporte(this));
    oGrid->setAlternatingRowColors(true);
    oGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    oGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    oGrid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    oGrid->verticalHeader()->hide();
    oGrid->horizontalHeader()->setStretchLastSection(false);
    oGrid->setColumnWidth(0, 95);
    oGrid->setColumnWidth(1, 100);
    oGrid->setColumnWidth(2, 380);
    oGrid->setColumnWidth(3, 130);
    oGrid->setColumnWidth(4, 95);
    oGrid->setColumnWidth(5, 30);
    oGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    oGrid->installEventFilter(this);
    oGrid->viewport()->installEventFilter(this);
    gP->addWidget(oGrid, 1);
    auto* oBotones = new QHBoxLayout;
    oBotones->addWidget(new TVlmLabel(QStringLiteral("Búsqueda:"), gbPos));
    oBtnPorCuenta = new TVlmButton(QStringLiteral("Por código de c&uenta"), gbPos);
    oBtnPorTipo = new TVlmButton(QStringLiteral("Por cue&ntas tipo"), gbPos);
    oBtnPorImporte = new TVlmButton(QStringLiteral("Por i&mporte"), gbPos);
    oBtnConciliar = new TVlmButton(QStringLiteral("Co&nciliar"), gbPos);
    oBtnEditar = new TVlmButton(QStringLiteral("&Editar importe"), gbPos);
    oBtnEditar->setToolTip(QStringLiteral("<b>Edición del importe a conciliar</b><br>Si reduce el importe, el apunte se "
                                          "concilia y se crea un apunte nuevo con el resto no conciliado."));
    oBtnDescartar = new TVlmButton(QStringLiteral("Descartar"), gbPos);
    // Searches and the choice of what to show on one line, the work on the
    // chosen movement and the sum on the next: the page fits a 1280 screen.
    for (TVlmButton* b : {oBtnPorCuenta, oBtnPorTipo, oBtnPorImporte})
        oBotones->addWidget(b);
    oBotones->addStretch(1);
    oChkTodos = new TVlmCheckBox(QStringLiteral("Mostrar todos los movimientos (incluso los ya conciliados)"), gbPos);
    oBotones->addWidget(oChkTodos);
    gP->addLayout(oBotones);
    oBotones = new QHBoxLayout;
    for (TVlmButton* b : {oBtnConciliar, oBtnEditar, oBtnDescartar})
        oBotones->addWidget(b);
    oBotones->addStretch(1);
    oBotones->addWidget(new TVlmLabel(QStringLiteral("Suma:"), gbPos));
    oEdSuma = nuevoImporte(gbPos, QStringLiteral("@E 999,999,999.99"));
    oBotones->addWidget(oEdSuma);
    gP->addLayout(oBotones);
    oMain->addWidget(gbPos, 1);

    // ---- charges and text
    auto* oFila4 = new QHBoxLayout;
    auto* gbGas = new TVlmGroupBox(QStringLiteral("Gastos o comisiones"), this);
    auto* gG = new QGridLayout(gbGas);
    oEdCuentaMan = new TVlmEdit(gbGas);
    oEdCuentaMan->setMaxLength(10);
    oEdCuentaMan->setFixedWidth(100);
    oEdCuentaMan->setToolTip(QStringLiteral("<b>Opciones de búsqueda</b><br>Código de cuenta (el punto completa con "
                                            "ceros: 626.1 = 6260000001)<br>Parte del nombre de la cuenta"));
    oBtnCuentaMan = new TVlmButton(QStringLiteral("..."), gbGas);
    oBtnCuentaMan->setFixedWidth(30);
    oBtnCuentaMan->setFocusPolicy(Qt::NoFocus);
    oEdNomGastos = new TVlmNoEdit(gbGas);
    oEdNomGastos->setMinimumWidth(180);
    auto* lblGas = new TVlmLabel(QStringLiteral("Impo&rte:"), gbGas);
    oEdSdoManual = new TVlmEdit(gbGas);
    oEdSdoManual->setFixedWidth(100);
    oEdSdoManual->setAlignment(Qt::AlignRight);
    lblGas->setBuddy(oEdSdoManual);
    oChkGastosAparte = new TVlmCheckBox(QStringLiteral("No incluidos en el importe de la operación"), gbGas);
    gG->addWidget(oEdCuentaMan, 0, 0);
    gG->addWidget(oBtnCuentaMan, 0, 1);
    gG->addWidget(oEdNomGastos, 0, 2, 1, 3);
    gG->addWidget(lblGas, 1, 0);
    gG->addWidget(oEdSdoManual, 1, 1, 1, 2, Qt::AlignLeft);
    gG->addWidget(oChkGastosAparte, 1, 3, 1, 2);
    gG->setColumnStretch(4, 1);
    oFila4->addWidget(gbGas, 1);
    auto* gbDes = new TVlmGroupBox(QStringLiteral("&Descripción del apunte"), this);
    auto* gDe = new QVBoxLayout(gbDes);
    oEdConcepto = new TVlmEdit(gbDes);
    oEdConcepto->setMaxLength(60);
    gDe->addWidget(oEdConcepto);
    gDe->addStretch(1);
    oFila4->addWidget(gbDes, 1);
    oMain->addLayout(oFila4);

    // ---- difference and buttons
    auto* oFila5 = new QHBoxLayout;
    auto* gbDif = new TVlmGroupBox(QStringLiteral("Diferencia"), this);
    auto* gDi = new QHBoxLayout(gbDif);
    oEdDiferencia = nuevoImporte(gbDif, QStringLiteral("@E 999,999,999.99"));
    oEdDiferencia->setMinimumWidth(140);
    gDi->addWidget(oEdDiferencia);
    oFila5->addWidget(gbDif);
    oFila5->addStretch(1);
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnCancel = new TVlmButton(QStringLiteral("&Cancelar"), this);
    oBtnOk->setMinimumWidth(110);
    oBtnCancel->setMinimumWidth(110);
    oFila5->addWidget(oBtnOk, 0, Qt::AlignBottom);
    oFila5->addWidget(oBtnCancel, 0, Qt::AlignBottom);
    oMain->addLayout(oFila5);

    // ---- events
    for (QWidget* w : {static_cast<QWidget*>(oEdBanco), static_cast<QWidget*>(oEdImporte),
                       static_cast<QWidget*>(oEdCuentaMan), static_cast<QWidget*>(oEdSdoManual)})
        w->installEventFilter(this);
    oDatFecha->installEventFilter(this);
    connect(oBtnBanco, &QPushButton::clicked, this, [this] { EdBancoBtnClick(); });
    connect(oBtnCuentaMan, &QPushButton::clicked, this, [this] { EdCuentaManBtnClick(); });
    connect(oRadCobro, &QRadioButton::toggled, this, [this](bool l) {
        if (!m_lMostrando && l != oCP.lCobro)
            RadTipoChange();
    });
    connect(oChkTodos, &QCheckBox::toggled, this, [this] {
        if (!m_lMostrando)
            ChkTodosChange();
    });
    connect(oChkGastosAparte, &QCheckBox::toggled, this, [this] {
        if (!m_lMostrando)
            ChkGastosAparteChange();
    });
    connect(oBtnPorCuenta, &QPushButton::clicked, this, [this] { BuscaPorCuenta(); });
    connect(oBtnPorTipo, &QPushButton::clicked, this, [this] { BuscaPorCuentasTipo(); });
    connect(oBtnPorImporte, &QPushButton::clicked, this, [this] { BuscaPorImporte(); });
    connect(oBtnConciliar, &QPushButton::clicked, this, [this] { BtnConciliarClick(); });
    connect(oBtnEditar, &QPushButton::clicked, this, [this] { EditaImporte(); });
    connect(oBtnDescartar, &QPushButton::clicked, this, [this] { BtnDescartarClick(); });
    connect(oBtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(oGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& ix) {
        if (ix.column() == kColMarca)
            BtnConciliarClick();
    });
    connect(oGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { muestraCuentaActiva(); });
    connect(oEdConcepto, &QLineEdit::textEdited, this, [this](const QString& c) { oCP.cConcepto = c; });
    connect(oCboTipo, &QComboBox::currentTextChanged, this, [this](const QString& c) { oCP.cDiario = c; });
    connect(oDatFecha, &QDateEdit::dateChanged, this, [this](const QDate& d) { oCP.dFecha = d; });
    muestra();
}

// ================================================================ header values

QString TFldCobroPago::cDiario() const { return oCP.cDiario; }

void TFldCobroPago::SetDiario(const QString& c)
{
    if (c.isEmpty())
        return;
    oCP.cDiario = c;
    if (oCboTipo)
        oCboTipo->setCurrentText(c);
}

QDate TFldCobroPago::dFecha() const { return oCP.dFecha; }

void TFldCobroPago::SetFecha(const QDate& d)
{
    oCP.dFecha = d;
    if (oDatFecha && d.isValid())
        oDatFecha->setDate(d);
}

// ================================================================ modes

void TFldCobroPago::Alta()
{
    oCP.Alta();
    muestra();
    oCboTipo->setFocus();
}

void TFldCobroPago::DesdeBancos(IHostBancos& oHost)
{
    oCP.DesdeBancos(oHost);
    if (oFolder()) {
        const int n = oFolder()->indexOf(this);
        if (n >= 0)
            oFolder()->setTabText(n, oCP.cCaption);
    }
    setWindowTitle(oCP.cCaption);
    oRadCobro->setEnabled(false);
    oRadPago->setEnabled(false);
    oEdBanco->setEnabled(false);
    oBtnBanco->setEnabled(false);
    muestra();
    oBtnConciliar->setFocus();
}

// ================================================================ showing

void TFldCobroPago::muestra()
{
    m_lMostrando = true;
    oCboTipo->setCurrentText(oCP.cDiario);
    if (oCP.dFecha.isValid())
        oDatFecha->setDate(oCP.dFecha);
    oEdAsiento->setValue(oCP.nAsientoProbable);
    oRadCobro->setChecked(oCP.lCobro);
    oRadPago->setChecked(!oCP.lCobro);
    oEdBanco->setText(oCP.cBanco);
    oEdNomBanco->setValue(oCP.cNomBanco);
    oEdSdoBanco->setValue(oCP.cBanco.isEmpty() ? QVariant() : QVariant(oCP.nSaldoBanco));
    oEdImporte->setText(Importes::EsCero(oCP.nImporte) ? QString() : importe(oCP.nImporte));
    oEdCuentaMan->setText(oCP.cCtaGastos);
    oEdNomGastos->setValue(oCP.cNomGastos);
    oEdSdoManual->setText(Importes::EsCero(oCP.nGastos) ? QString() : importe(oCP.nGastos));
    oChkGastosAparte->setChecked(oCP.lGastosAparte);
    oChkTodos->setChecked(oCP.lTodos);
    m_lMostrando = false;
    CalculaImportes();
}

void TFldCobroPago::CalculaImportes()
{
    oCP.CalculaImportes();
    const int nFila = nFilaActual();
    m_oModelo->Refresca();
    if (oCP.nFilas() > 0)
        oGrid->setCurrentIndex(m_oModelo->index(qBound(0, nFila, oCP.nFilas() - 1), 0));
    oBtnConciliar->setEnabled(oCP.lHayFilas);
    oBtnEditar->setEnabled(oCP.lHayFilas);
    oBtnDescartar->setEnabled(oCP.lHayFilas);
    oEdConcepto->setText(oCP.cConcepto);
    oEdSuma->setValue(oCP.nSuma);
    oEdDiferencia->setValue(oCP.nDiferencia);
    oEdDiferencia->setColor(QStringLiteral("nClrText"), TCobroPago::ColorDiferencia(oCP.nDiferencia, lDarkTheme));
    oEdDiferencia->update();
    oBtnOk->setEnabled(oCP.lAceptar);
    muestraCuentaActiva();
}

void TFldCobroPago::muestraCuentaActiva()
{
    const int r = nFilaActual();
    if (r < 0 || r >= oCP.nFilas()) {
        oEdNombre->setValue(QString());
        oEdSaldo->setValue(QVariant());
        return;
    }
    oEdNombre->setValue(oCP.oRs->value(r, TCobroPago::CUENTA).toString() + QStringLiteral(": ") +
                        oCP.oRs->value(r, TCobroPago::NOMCTA).toString());
    oEdSaldo->setValue(oCP.oRs->value(r, TCobroPago::SALDOCTA));
}

int TFldCobroPago::nFilaActual() const { return oGrid ? oGrid->currentIndex().row() : -1; }

void TFldCobroPago::leeEntrada()
{
    oCP.cDiario = oCboTipo->currentText();
    oCP.dFecha = oDatFecha->date();
    oCP.nImporte = Importes::Redondea(leeImporte(oEdImporte));
    oCP.nGastos = Importes::Redondea(leeImporte(oEdSdoManual));
    oCP.lGastosAparte = oChkGastosAparte->isChecked();
}

// ================================================================ actions

void TFldCobroPago::ForzarRecalculo()
{
    // After the grid has stored the cell (the deferred message of old).
    QMetaObject::invokeMethod(this, [this] { WMMorven(1); }, Qt::QueuedConnection);
}

void TFldCobroPago::WMMorven(int nWParam)
{
    if (nWParam == 1)
        CalculaImportes();
}

void TFldCobroPago::BuscaPorImporte()
{
    leeEntrada();
    oEdImporte->setText(Importes::EsCero(oCP.nImporte) ? QString() : importe(oCP.nImporte));
    oCP.BuscaPorImporte();
    CalculaImportes();
    if (oCP.nFilas() > 0)
        oGrid->setCurrentIndex(m_oModelo->index(0, 0));
}

void TFldCobroPago::BuscaPorCuenta()
{
    leeEntrada();
    QString cCta, cNombre;
    double nSaldo = 0;
    if (!BUSCACUENTA(cCta, cNombre, nSaldo, true))
        return;
    oCP.BuscaPorCuenta(cCta);
    CalculaImportes();
    if (oCP.nFilas() > 0)
        oGrid->setCurrentIndex(m_oModelo->index(0, 0));
}

void TFldCobroPago::BuscaPorCuentasTipo()
{
    leeEntrada();
    oCP.BuscaPorCuentasTipo();
    CalculaImportes();
    if (oCP.nFilas() > 0)
        oGrid->setCurrentIndex(m_oModelo->index(0, 0));
}

void TFldCobroPago::BtnConciliarClick()
{
    leeEntrada();
    oCP.Conciliar(nFilaActual());
    CalculaImportes();
}

void TFldCobroPago::BtnDescartarClick()
{
    if (oCP.nFilas() == 0)
        return;
    leeEntrada();
    oCP.Descartar(nFilaActual());
    CalculaImportes();
}

void TFldCobroPago::EditaImporte()
{
    const int r = nFilaActual();
    if (r < 0)
        return;
    const QModelIndex ix = m_oModelo->index(r, kColImporte);
    oGrid->setCurrentIndex(ix);
    oGrid->edit(ix);
}

void TFldCobroPago::EdBancoExit()
{
    leeEntrada();
    if (!oCP.SaleBanco(oEdBanco->text())) {
        oEdBanco->clear();
        oEdNomBanco->setValue(QString());
        oEdSdoBanco->setValue(QVariant());
        oEdBanco->setFocus();
        return;
    }
    muestra();
}

void TFldCobroPago::EdBancoBtnClick()
{
    leeEntrada();
    oCP.BuscaBanco(oEdBanco->text());
    muestra();
}

void TFldCobroPago::EdCuentaManExit()
{
    leeEntrada();
    oCP.SaleGastos(oEdCuentaMan->text());
    muestra();
}

void TFldCobroPago::EdCuentaManBtnClick()
{
    leeEntrada();
    oCP.BuscaGastos(oEdCuentaMan->text());
    muestra();
}

void TFldCobroPago::EdSdoManualExit()
{
    leeEntrada();
    oEdSdoManual->setText(Importes::EsCero(oCP.nGastos) ? QString() : importe(oCP.nGastos));
    CalculaImportes();
}

void TFldCobroPago::RadTipoChange()
{
    leeEntrada();
    oCP.CambiaLado(oRadCobro->isChecked());
    CalculaImportes();
}

void TFldCobroPago::ChkTodosChange()
{
    leeEntrada();
    oCP.CambiaTodos(oChkTodos->isChecked(), nFilaActual());
    CalculaImportes();
}

void TFldCobroPago::ChkGastosAparteChange()
{
    leeEntrada();
    CalculaImportes();
}

bool TFldCobroPago::BtnOkClick()
{
    leeEntrada();
    oCP.cConcepto = oEdConcepto->text();
    const TCobroPago::Resultado n = oCP.Graba();
    switch (n) {
    case TCobroPago::FocoGastos:
        oEdCuentaMan->setFocus();
        return false;
    case TCobroPago::Devuelto:
        return true;
    case TCobroPago::Grabado:
        if (oFolderPage)
            oFolderPage->SetData();
        muestra();
        oDatFecha->setFocus();
        return true;
    default:
        return false;
    }
}

void TFldCobroPago::BtnCancelClick()
{
    if (oCP.lBanco) {
        oCP.Cancela();
        return;
    }
    Close();
}

bool TFldCobroPago::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && !m_lMostrando) {
        // Leaving an edit runs what leaving it means; a focus lost to
        // another window (the picker itself) does not.
        const auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason) {
            if (o == oEdBanco && oEdBanco->isModified()) {
                oEdBanco->setModified(false);
                EdBancoExit();
            } else if (o == oEdImporte && oEdImporte->isModified()) {
                oEdImporte->setModified(false);
                BuscaPorImporte();
            } else if (o == oEdCuentaMan && oEdCuentaMan->isModified()) {
                oEdCuentaMan->setModified(false);
                EdCuentaManExit();
            } else if (o == oEdSdoManual && oEdSdoManual->isModified()) {
                oEdSdoManual->setModified(false);
                EdSdoManualExit();
            }
        }
    }
    if (e->type() == QEvent::KeyPress && o == oGrid) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Space) {
            BtnConciliarClick();
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn && o == oDatFecha) {
        // Entering the date leaves no text selected.
        QMetaObject::invokeMethod(this, [this] {
            if (QLineEdit* le = oDatFecha->findChild<QLineEdit*>())
                le->deselect();
        }, Qt::QueuedConnection);
    }
    return TFormFolder::eventFilter(o, e);
}

void TFldCobroPago::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Mantenimiento, {});
    o->SetOptionList(IFrmMain::Informes, {});
    o->SetOptionList(IFrmMain::Otros, {{QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                                       {QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { BtnCancelClick(); }}});
    SetInfoGroup();
}
