/*
 * Edits one fixed asset together with its depreciation schedule. The fields bind to the asset row,
 * while the schedule is kept in aFilas, a list of TFila holding a quota and, once posted, its
 * entry number; cargaTabla rebuilds the table from aFilas after every change and Totales
 * recomputes the balances in cents. PreAppend and PreEdit load values with m_lCargando set and
 * finish through inicio, which applies the type, fills the table, sets the disposal controls and
 * clears lRecalc. Later changes to date, amounts, method, years or hours set lRecalc, and the
 * Calcular button rebuilds the schedule through Amortizacion::Calcula. BtnOkClick checks amounts,
 * balance and disposal before closing, and PreSave then assigns the code, writes the disposal
 * fields and stores the schedule through the services object.
 */
#include "assets/TFrmActivos.h"

#include "assets/ControlesActivos.h"
#include "components/TVlmControls.h"
#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TFormDataset.h"
#include "shell/TFrmMainLink.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Amortizacion;
using ActivosDatos::TFila;

namespace {

const QString kTituloBorrado = QStringLiteral("Borrado de cuota de amortización");
const QString kNota = QStringLiteral(
    "Sólo podrá recalcular la tabla de amortizaciones si no ha realizado ninguna dotación. No obstante, desde la "
    "pestaña de tabla podrá suprimir las dotaciones del periodo activo si lo desea. Los registros de la tabla que "
    "tienen algún número de asiento indican que el apunte contable ha sido realizado. \r\n\r\nSi modifica los "
    "importes, fecha de compra o el método de amortización es responsabilidad suya rehacer el cálculo de las "
    "amortizaciones.\r\n\r\nLos activos de tipo arrendamiento financiero deberá hacer su amortización manualmente."
    "\r\n\r\nLa baja de activos es totalmente flexible y la puede modificar cuantas veces lo desee. Sin embargo, todas "
    "las dotaciones no practicadas serán anuladas en cuanto pulse el botón de Aceptar del formulario.\r\n\r\nSerá "
    "responsabilidad suya la confección del apunte de alta y baja del activo");
// The disposal date edit's minimum; FechaBaja and SetFechaBaja translate between this date and an
// invalid QDate meaning "not disposed".
const QDate kSinFecha(1900, 1, 1);
// Column indexes of the schedule table; ColAsiento is never editable and ends the editable range.
enum Columna { ColPeriodo = 0, ColCuota, ColDias, ColAsiento };

QString importe(double n)
{
    return Importes::Formato(n);
}

// An amount typed in a cell: "1.234,56" or "1234.56".
double leeImporte(const QString& c)
{
    // With a comma present the points are thousands separators: "1.234,56" reads as 1234.56.
    // Without a comma the text is read as it is, so "1234.56" gives 1234.56 but "1.234" gives
    // 1.234 before rounding.
    QString t = c.trimmed();
    if (t.contains(QLatin1Char(',')))
        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return Importes::Redondea(t.toDouble());
}

// A framed, right-aligned label for a computed amount, wide enough for "999.999.999,99" so the
// largest amount shows whole.
TVlmLabel* valor(QWidget* oPadre, const QString& cNombre)
{
    auto* l = new TVlmLabel(QString(), oPadre);
    l->setObjectName(cNombre);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 16);
    return l;
}

}  // namespace

TFrmActivos::TFrmActivos(QWidget* oParent, std::shared_ptr<TFormDataset> oDs)
    : TFrmMaestro(oParent, std::move(oDs), QStringLiteral("Activos"), 2030)
{
    lPreSaveInTransaction = true;  // the schedule goes with the asset row
    // The types are loaded once; the type combo and every tipo() lookup use this copy for the life
    // of the dialog.
    m_aTipos = ActivosDatos::CargaTipos();

    // Code, purchase and type.
    oEdCodigo = new TVlmDbEdit(this);
    oEdCodigo->cDataField = QStringLiteral("ID");
    oEdCodigo->setObjectName(QStringLiteral("EdID"));
    oEdCodigo->setReadOnly(true);
    oEdCodigo->setAlignment(Qt::AlignRight);
    oEdCodigo->setFixedWidth(fontMetrics().averageCharWidth() * 7 + 16);
    oLblAuto = new TVlmLabel(QStringLiteral("<Auto>"), this);
    auto* oFilaCod = new QHBoxLayout;
    oFilaCod->addWidget(oEdCodigo);
    oFilaCod->addWidget(oLblAuto);
    oFilaCod->addStretch(1);
    Etiqueta(QStringLiteral("Código:"), nullptr, 0);
    oRejilla->addLayout(oFilaCod, 0, 1, 1, 3);

    oEdFecha = new TVlmDbDateEdit(this);
    oEdFecha->cDataField = QStringLiteral("FECHACOMPRA");
    oEdFecha->setObjectName(QStringLiteral("EdFECHACOMPRA"));
    Fila(QStringLiteral("Fecha de compra:"), oEdFecha);
    oEdNombre = CampoTexto(QStringLiteral("Nombre:"), QStringLiteral("NOMBRE"), 40, 40);
    // The name is moved so it spans columns 1 to 3 instead of only the first.
    oRejilla->removeWidget(oEdNombre);
    oRejilla->addWidget(oEdNombre, oRejilla->rowCount() - 1, 1, 1, 3, Qt::AlignLeft);

    oEdCompra = ControlesActivos::EditImporte(this, QStringLiteral("VALORCOMPRA"));
    oEdResidual = ControlesActivos::EditImporte(this, QStringLiteral("VALORRESIDUAL"));
    oLblAmort = valor(this, QStringLiteral("LblAmort"));
    const int nFilaImp = oRejilla->rowCount();
    Etiqueta(QStringLiteral("V. Compra:"), nullptr, nFilaImp);
    oRejilla->addWidget(oEdCompra, nFilaImp, 1, Qt::AlignLeft);
    oRejilla->addWidget(new TVlmLabel(QStringLiteral("V. Residual:"), this), nFilaImp, 2, Qt::AlignRight);
    oRejilla->addWidget(oEdResidual, nFilaImp, 3, Qt::AlignLeft);
    Etiqueta(QStringLiteral("V. Amort.:"), nullptr, nFilaImp + 1);
    oRejilla->addWidget(oLblAmort, nFilaImp + 1, 1, Qt::AlignLeft);

    oCboTipo = new TVlmDbComboBox(this);
    oCboTipo->cDataField = QStringLiteral("TIPO");
    oCboTipo->setObjectName(QStringLiteral("CboTipo"));
    for (const TTipo& o : std::as_const(m_aTipos))
        oCboTipo->addItem(ActivosDatos::TextoTipo(o), o.nActivoID);
    oCboTipo->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
    oLblLimites = new TVlmLabel(QString(), this);
    oLblLimites->setObjectName(QStringLiteral("LblLimites"));
    const int nFilaTipo = oRejilla->rowCount();
    Etiqueta(QStringLiteral("Tipo activo:"), nullptr, nFilaTipo);
    oRejilla->addWidget(oCboTipo, nFilaTipo, 1, Qt::AlignLeft);
    oRejilla->addWidget(oLblLimites, nFilaTipo, 2, 1, 2, Qt::AlignLeft);
    oRejilla->setColumnStretch(2, 0);
    oRejilla->setColumnStretch(4, 1);

    oTabs = new QTabWidget(this);
    oTabs->setObjectName(QStringLiteral("Tabs"));

    // Method.
    auto* oPagMetodo = new QWidget(oTabs);
    auto* vm = new QVBoxLayout(oPagMetodo);
    auto* gm = new QGridLayout;
    oCboMetodo = new TVlmDbComboBox(oPagMetodo);
    oCboMetodo->cDataField = QStringLiteral("METODO");
    oCboMetodo->setObjectName(QStringLiteral("CboMetodo"));
    const QStringList aMetodos{QStringLiteral("Lineal o de cuotas fijas según tablas"),
                               QStringLiteral("Del tanto fijo sobre una base amortizable decreciente"),
                               QStringLiteral("De los números dígitos creciente"),
                               QStringLiteral("De los números dígitos decreciente")};
    // The methods are stored as 1 to 4 in the order listed; datos() reads this number and the code
    // compares it with Lineal.
    for (int i = 0; i < aMetodos.size(); ++i)
        oCboMetodo->addItem(aMetodos.at(i), i + 1);
    gm->addWidget(oCboMetodo, 0, 0, 1, 4, Qt::AlignLeft);
    oEdAnios = TFrmMaestro::EditNumero(oPagMetodo, QStringLiteral("ANIOS"), 3);
    oLblRango = new TVlmLabel(QString(), oPagMetodo);
    oLblRango->setObjectName(QStringLiteral("LblRango"));
    gm->addWidget(new TVlmLabel(QStringLiteral("Años de vida:"), oPagMetodo), 1, 0, Qt::AlignRight);
    gm->addWidget(oEdAnios, 1, 1, Qt::AlignLeft);
    gm->addWidget(oLblRango, 1, 2, Qt::AlignLeft);
    gm->setColumnStretch(3, 1);
    vm->addLayout(gm);
    auto* oGrpLineal = new TVlmGroupBox(QStringLiteral("Sólo para método lineal o de cuotas fijas"), oPagMetodo);
    auto* gl = new QGridLayout(oGrpLineal);
    oEdHoras = TFrmMaestro::EditNumero(oGrpLineal, QStringLiteral("HORASDIA"), 2);
    oLblCoef = valor(oGrpLineal, QStringLiteral("LblCoef"));
    oLblCoef->setMinimumWidth(oLblCoef->fontMetrics().horizontalAdvance(QStringLiteral("999,99")) + 16);
    gl->addWidget(new TVlmLabel(QStringLiteral("Horas de uso diario:"), oGrpLineal), 0, 0, Qt::AlignRight);
    gl->addWidget(oEdHoras, 0, 1, Qt::AlignLeft);
    gl->addWidget(new TVlmLabel(QStringLiteral("Coef. resultante:"), oGrpLineal), 0, 2, Qt::AlignRight);
    gl->addWidget(oLblCoef, 0, 3, Qt::AlignLeft);
    gl->setColumnStretch(4, 1);
    auto* oTextoHoras = new TVlmLabel(
        QStringLiteral("Si indica unas horas de uso diario mayores de 8, el valor del campo años de vida no será tenido "
                       "en cuenta y se calculará el coeficiente resultante según el artículo 2.3 del RIS."),
        oGrpLineal);
    oTextoHoras->setWordWrap(true);
    gl->addWidget(oTextoHoras, 1, 0, 1, 5);
    vm->addWidget(oGrpLineal);
    auto* oFilaCalc = new QHBoxLayout;
    oBtnCalcular = new TVlmButton(QStringLiteral("Cálcular"), oPagMetodo);
    oBtnCalcular->setObjectName(QStringLiteral("BtnCalcular"));
    oBtnCalcular->setMinimumWidth(110);
    oFilaCalc->addStretch(1);
    oFilaCalc->addWidget(oBtnCalcular);
    vm->addLayout(oFilaCalc);
    vm->addStretch(1);
    oTabs->addTab(oPagMetodo, QStringLiteral("Método de amortización"));

    // Schedule.
    auto* oPagTabla = new QWidget(oTabs);
    auto* vt = new QVBoxLayout(oPagTabla);
    auto* ht = new QHBoxLayout;
    oTabla = new QTableWidget(0, 4, oPagTabla);
    oTabla->setObjectName(QStringLiteral("Tabla"));
    oTabla->setHorizontalHeaderLabels(
        {QStringLiteral("Periodo"), QStringLiteral("Cuota"), QStringLiteral("Dias"), QStringLiteral("Asiento")});
    oTabla->verticalHeader()->hide();
    oTabla->verticalHeader()->setDefaultSectionSize(25);
    oTabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    oTabla->setSelectionMode(QAbstractItemView::SingleSelection);
    oTabla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    const int nCar = fontMetrics().averageCharWidth();
    oTabla->setColumnWidth(ColPeriodo, nCar * 8 + 16);
    oTabla->setColumnWidth(ColCuota, nCar * 17 + 16);
    oTabla->setColumnWidth(ColDias, nCar * 6 + 16);
    oTabla->horizontalHeader()->setStretchLastSection(true);
    oTabla->setMinimumHeight(25 * 7);
    ht->addWidget(oTabla, 1);
    auto* vb = new QVBoxLayout;
    oBtnAnadir = new TVlmButton(QStringLiteral("Añadir"), oPagTabla);
    oBtnAnadir->setObjectName(QStringLiteral("BtnAnadir"));
    oBtnEditar = new TVlmButton(QStringLiteral("Editar"), oPagTabla);
    oBtnEditar->setObjectName(QStringLiteral("BtnEditar"));
    oBtnSuprimir = new TVlmButton(QStringLiteral("Suprimir"), oPagTabla);
    oBtnSuprimir->setObjectName(QStringLiteral("BtnSuprimir"));
    for (TVlmButton* b : {oBtnAnadir, oBtnEditar, oBtnSuprimir}) {
        b->setMinimumWidth(100);
        vb->addWidget(b);
    }
    vb->addStretch(1);
    ht->addLayout(vb);
    vt->addLayout(ht);
    auto* gt = new QGridLayout;
    oLblDescuadre = valor(oPagTabla, QStringLiteral("LblDescuadre"));
    oLblValorActual = valor(oPagTabla, QStringLiteral("LblValorActual"));
    gt->addWidget(new TVlmLabel(QStringLiteral("V. Compra - V. Residual  - V. Cuotas:"), oPagTabla), 0, 0, Qt::AlignRight);
    gt->addWidget(oLblDescuadre, 0, 1);
    gt->addWidget(new TVlmLabel(QStringLiteral("Valor Actual"), oPagTabla), 1, 0, Qt::AlignRight);
    gt->addWidget(oLblValorActual, 1, 1);
    gt->setColumnStretch(2, 1);
    vt->addLayout(gt);
    oTabs->addTab(oPagTabla, QStringLiteral("Tabla"));

    // Disposal.
    auto* oPagBaja = new QWidget(oTabs);
    auto* gb = new QGridLayout(oPagBaja);
    oEdFechaBaja = new TVlmDateEdit(oPagBaja);
    oEdFechaBaja->setObjectName(QStringLiteral("EdFECHABAJA"));
    // The lowest date stands for "no date": the field shows blank.
    oEdFechaBaja->setMinimumDate(kSinFecha);
    // The special text appears when the date equals the minimum, so an asset with no disposal
    // shows a blank field.
    oEdFechaBaja->setSpecialValueText(QStringLiteral(" "));
    oEdFechaBaja->setDate(kSinFecha);
    oEdValorBaja = ControlesActivos::EditImporte(oPagBaja, QStringLiteral("VALORBAJA"));
    oLblValorActualBaja = valor(oPagBaja, QStringLiteral("LblValorActualBaja"));
    oEdMotivoBaja = new TVlmDbEdit(oPagBaja);
    oEdMotivoBaja->cDataField = QStringLiteral("MOTIVOBAJA");
    oEdMotivoBaja->setObjectName(QStringLiteral("EdMOTIVOBAJA"));
    gb->addWidget(new TVlmLabel(QStringLiteral("Fecha:"), oPagBaja), 0, 0, Qt::AlignRight);
    gb->addWidget(oEdFechaBaja, 0, 1, Qt::AlignLeft);
    gb->addWidget(new TVlmLabel(QStringLiteral("Importe:"), oPagBaja), 1, 0, Qt::AlignRight);
    gb->addWidget(oEdValorBaja, 1, 1, Qt::AlignLeft);
    gb->addWidget(new TVlmLabel(QStringLiteral("Valor actual:"), oPagBaja), 2, 0, Qt::AlignRight);
    gb->addWidget(oLblValorActualBaja, 2, 1, Qt::AlignLeft);
    gb->addWidget(new TVlmLabel(QStringLiteral("Observaciones:"), oPagBaja), 3, 0, Qt::AlignRight);
    gb->addWidget(oEdMotivoBaja, 3, 1, 1, 2);
    gb->setColumnStretch(2, 1);
    gb->setRowStretch(4, 1);
    oTabs->addTab(oPagBaja, QStringLiteral("Baja"));

    // Notes and the important note.
    auto* oMemo = new TVlmDbMemo(oTabs);
    oMemo->cDataField = QStringLiteral("OBSERV");
    oMemo->setObjectName(QStringLiteral("EdOBSERV"));
    oTabs->addTab(oMemo, QStringLiteral("Observaciones"));
    auto* oPagNota = new QWidget(oTabs);
    auto* vn = new QVBoxLayout(oPagNota);
    auto* oNota = new TVlmLabel(QString(kNota).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), oPagNota);
    oNota->setObjectName(QStringLiteral("LblNota"));
    oNota->setWordWrap(true);
    oNota->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QFont f = oNota->font();
    f.setBold(true);
    oNota->setFont(f);
    QPalette p = oNota->palette();
    p.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    oNota->setPalette(p);
    vn->addWidget(oNota);
    vn->addStretch(1);
    oTabs->addTab(oPagNota, QStringLiteral("Nota importante"));
    oCuerpo->addWidget(oTabs, 1);
    setMinimumWidth(nCar * 92);

    Botones();
    // Accepting asks its own questions before the base saves.
    disconnect(oBtnAceptar, &QAbstractButton::clicked, this, nullptr);
    connect(oBtnAceptar, &QAbstractButton::clicked, this, [this] { BtnOkClick(); });

    // The schedule is marked stale only outside loading, so filling the fields in PreAppend or
    // PreEdit does not trigger the recalculation warning on accept.
    auto recalc = [this] {
        if (!m_lCargando)
            lRecalc = true;
    };
    connect(oEdFecha, &QDateEdit::dateChanged, this, recalc);
    // A change in the purchase or residual value also refreshes the balances straight away.
    connect(oEdCompra, &QDoubleSpinBox::valueChanged, this, [this, recalc] {
        recalc();
        Totales();
    });
    connect(oEdResidual, &QDoubleSpinBox::valueChanged, this, [this, recalc] {
        recalc();
        Totales();
    });
    connect(oCboMetodo, &QComboBox::currentIndexChanged, this, recalc);
    connect(oEdAnios, &QSpinBox::valueChanged, this, recalc);
    connect(oEdHoras, &QSpinBox::valueChanged, this, recalc);
    // Ignored while loading. When CheckTipo refuses the new type, the previous index is restored
    // with m_lCargando set, so this handler returns at once instead of checking again;
    // m_nTipoAnterior is updated only for an accepted type.
    connect(oCboTipo, &QComboBox::currentIndexChanged, this, [this] {
        if (m_lCargando)
            return;
        if (!CheckTipo()) {
            // The change is refused: the previous type stays.
            m_lCargando = true;
            oCboTipo->setCurrentIndex(m_nTipoAnterior);
            m_lCargando = false;
            return;
        }
        m_nTipoAnterior = oCboTipo->currentIndex();
        // A lease type disables the schedule tab, so the dialog moves off it if it is showing.
        if (lArren && oTabs->currentIndex() == PesTabla)
            oTabs->setCurrentIndex(PesMetodo);
        lRecalc = true;
    });
    connect(oBtnCalcular, &QAbstractButton::clicked, this, [this] { BtnCalcularClick(); });
    connect(oBtnAnadir, &QAbstractButton::clicked, this, [this] { AnadeCuota(); });
    connect(oBtnEditar, &QAbstractButton::clicked, this, [this] { EditaCuota(); });
    connect(oBtnSuprimir, &QAbstractButton::clicked, this, [this] { SuprimeCuota(); });
    connect(oTabla, &QTableWidget::cellChanged, this, [this](int r, int c) { celdaCambiada(r, c); });
    // A double-click on a posted quota only explains why it cannot be edited; the edit itself is
    // already blocked by the read-only cells cargaTabla creates.
    connect(oTabla, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        if (r >= 0 && r < aFilas.size() && aFilas.at(r).lPosteada())
            VLMMSGINFO(QStringLiteral("Sólo se pueden editar las cuotas no amortizadas"));
    });
    connect(oEdFechaBaja, &QDateEdit::dateChanged, this, [this] { cambiaBaja(); });
}

// ---------------------------------------------------------------- reading the controls

QDate TFrmActivos::FechaBaja() const
{
    // The minimum date comes back as an invalid QDate, the value the rest of the dialog tests with
    // isValid().
    return oEdFechaBaja->date() == kSinFecha ? QDate() : oEdFechaBaja->date();
}

void TFrmActivos::SetFechaBaja(const QDate& d)
{
    oEdFechaBaja->setDate(d.isValid() ? d : kSinFecha);
}

std::optional<TTipo> TFrmActivos::tipo() const
{
    // Returns no type when nothing is selected or when the selected id is not among the loaded
    // types.
    return ActivosDatos::BuscaTipo(m_aTipos, oCboTipo->currentData().toInt());
}

TDatos TFrmActivos::datos() const
{
    TDatos o;
    o.dCompra = oEdFecha->date();
    o.nCompra = oEdCompra->value();
    o.nResidual = oEdResidual->value();
    o.nMetodo = oCboMetodo->currentData().toInt();
    o.nAnios = oEdAnios->value();
    o.nHorasDia = oEdHoras->value();
    // Without a type, the coefficient and period limits keep TDatos's own values.
    if (const std::optional<TTipo> t = tipo()) {
        o.nCoefMax = t->nCoefMax;
        o.nPerMax = t->nPerMax;
    }
    return o;
}

bool TFrmActivos::hayPosteadas() const
{
    for (const TFila& f : aFilas)
        if (f.lPosteada())
            return true;
    return false;
}

// ---------------------------------------------------------------- opening

void TFrmActivos::inicio()
{
    // Records the opening type as the one to restore if a later change is refused; the opening
    // type itself is applied even if CheckTipo refuses it.
    m_nTipoAnterior = oCboTipo->currentIndex();
    CheckTipo();
    // On opening, the resulting coefficient is shown only for a linear, non-lease asset whose type
    // is known.
    if (!lArren && oCboMetodo->currentData().toInt() == Lineal && tipo())
        oLblCoef->setText(Importes::Formato(CoeficienteLineal(datos())));
    cargaTabla();
    Totales();
    cambiaBaja();
    // Both flags are cleared last, after every control change inicio causes, so the dialog opens
    // neither stale nor in loading mode.
    lRecalc = false;
    m_lCargando = false;
}

bool TFrmActivos::PreAppend()
{
    m_lCargando = true;
    // Code "0" means not yet numbered; PreSave replaces it with the next asset number.
    oEdCodigo->setText(QStringLiteral("0"));
    // The purchase date defaults to the first day of the company year, or to today when there is
    // no company year.
    oEdFecha->setDate(OSRV && OSRV->Periodo() > 0 ? QDate(OSRV->Periodo(), 1, 1) : QDate::currentDate());
    oCboTipo->setCurrentIndex(oCboTipo->count() > 0 ? 0 : -1);
    oCboMetodo->setCurrentIndex(0);
    oEdHoras->setValue(8);
    SetFechaBaja(QDate());
    lDeBaja = false;
    aFilas.clear();
    inicio();
    return true;
}

bool TFrmActivos::PreEdit()
{
    m_lCargando = true;
    oLblAuto->hide();
    // The stored disposal date is read from the first ten characters as "yyyy-MM-dd"; an empty or
    // unparseable value means not disposed.
    const QVariant uBaja = oRS->FieldGet(QStringLiteral("FECHABAJA"));
    const QDate dBaja = QDate::fromString(uBaja.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    SetFechaBaja(dBaja);
    // Remembers whether the asset was already disposed when opened, so accepting warns and drops
    // unposted quotas only for a new disposal.
    lDeBaja = dBaja.isValid();
    // The schedule is loaded from the detail rows of this asset's ID.
    aFilas = ActivosDatos::CargaDetalle(oRS->FieldGet(QStringLiteral("ID")).toLongLong());
    inicio();
    return true;
}

// ---------------------------------------------------------------- type

bool TFrmActivos::CheckTipo()
{
    // A lease type is refused when any quota is posted; otherwise it empties the whole schedule at
    // once. Any other type shows its limits and keeps the schedule.
    const std::optional<TTipo> oTipo = tipo();
    const bool lLease = oTipo && oTipo->lArrendamiento();
    if (lLease) {
        if (hayPosteadas()) {
            VLMMSGINFO(QStringLiteral(
                "No se ha podido convertir en un arrendamiento financiero por tener cuotas ya amortizadas"));
            return false;
        }
        aFilas.clear();
        cargaTabla();
        Totales();
    }
    // Without a type, or for a lease, the limits, range and coefficient labels are cleared.
    if (!oTipo || lLease) {
        oLblLimites->clear();
        oLblRango->clear();
        oLblCoef->clear();
        // The years reset to 0 for a lease or when a user change leaves no type; while loading an
        // untyped asset the stored years stay.
        if (!m_lCargando || lLease)
            oEdAnios->setValue(0);
    } else {
        oLblLimites->setText(TextoLimites(*oTipo));
        oLblRango->setText(TextoRango(*oTipo));
    }
    // A lease takes method, calculation, years and the schedule tab out of use, as its quotas are
    // entered by hand.
    lArren = lLease;
    oCboMetodo->setEnabled(!lArren);
    oBtnCalcular->setEnabled(!lArren);
    oEdAnios->setEnabled(!lArren);
    oTabs->setTabEnabled(PesTabla, !lArren);
    return true;
}

// ---------------------------------------------------------------- schedule

void TFrmActivos::BtnCalcularClick()
{
    const std::optional<TTipo> oTipo = tipo();
    const TDatos o = datos();
    // The check gets the typed data, the type or null, whether a disposal date is set and whether
    // any quota is posted; Muestra shows any warning and returns false when the calculation must
    // stop.
    const TAviso a = CompruebaCalculo(o, oTipo ? &*oTipo : nullptr, FechaBaja().isValid(), hayPosteadas());
    if (!Muestra(a))
        return;
    const TResultado r = Calcula(o);
    // The linear coefficient is shown even when the calculation then reports an error.
    if (o.nMetodo == Lineal)
        oLblCoef->setText(Importes::Formato(r.nCoef));
    if (!r.lOk) {
        VLMMSGINFO(r.cError);
        return;
    }
    // The computed quotas replace the whole schedule as new unposted rows; the schedule is no
    // longer stale and the table tab is shown.
    aFilas = ActivosDatos::Filas(r.aCuotas);
    lRecalc = false;
    cargaTabla();
    oTabs->setCurrentIndex(PesTabla);
    Totales();
}

void TFrmActivos::cargaTabla()
{
    // Without the blocker every setItem would raise cellChanged and run celdaCambiada while the
    // table is half built.
    const QSignalBlocker oBloqueo(oTabla);
    oTabla->setRowCount(static_cast<int>(aFilas.size()));
    for (int i = 0; i < aFilas.size(); ++i) {
        const TFila& f = aFilas.at(i);
        auto celda = [&](int nCol, const QString& c, Qt::Alignment nAlin) {
            auto* it = new QTableWidgetItem(c);
            it->setTextAlignment(nAlin | Qt::AlignVCenter);
            // Cells of posted quotas, and the entry column of every row, are read-only.
            if (f.lPosteada() || nCol == ColAsiento)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            oTabla->setItem(i, nCol, it);
        };
        celda(ColPeriodo, QString::number(f.oCuota.nPeriodo), Qt::AlignCenter);
        celda(ColCuota, importe(f.oCuota.nImporte), Qt::AlignRight);
        celda(ColDias, QString::number(f.oCuota.nDias), Qt::AlignCenter);
        // The entry number is shown with Spanish grouping, and only for posted quotas.
        celda(ColAsiento, f.lPosteada() ? QLocale(QLocale::Spanish, QLocale::Spain).toString(f.nAsiento) : QString(),
              Qt::AlignRight);
    }
}

void TFrmActivos::celdaCambiada(int nFila, int nCol)
{
    if (nFila < 0 || nFila >= aFilas.size())
        return;
    TFila& f = aFilas[nFila];
    // Zero or negative periods and days, and a zero amount, are refused with the column title and
    // " no válido"; the rebuild below then puts the old value back.
    const QString c = oTabla->item(nFila, nCol)->text();
    bool lCero = false;
    switch (nCol) {
    case ColPeriodo:
        lCero = c.trimmed().toInt() <= 0;
        if (!lCero)
            f.oCuota.nPeriodo = c.trimmed().toInt();
        break;
    case ColCuota:
        // Only a zero amount is refused here; a negative amount is kept.
        lCero = Importes::EsCero(leeImporte(c));
        if (!lCero)
            f.oCuota.nImporte = leeImporte(c);
        break;
    case ColDias:
        lCero = c.trimmed().toInt() <= 0;
        if (!lCero)
            f.oCuota.nDias = c.trimmed().toInt();
        break;
    default: return;
    }
    if (lCero)
        VLMMSGINFO(oTabla->horizontalHeaderItem(nCol)->text() + QStringLiteral(" no válido"));
    // Rebuilding also reformats what was typed, so "1234.5" comes back as "1.234,50".
    cargaTabla();
    Totales();
}

void TFrmActivos::AnadeCuota()
{
    TFila f;
    // A new quota follows the last period, or takes the purchase year when the schedule is empty,
    // with 365 days, and its amount cell opens for typing.
    f.oCuota.nPeriodo = aFilas.isEmpty() ? oEdFecha->date().year() : aFilas.last().oCuota.nPeriodo + 1;
    f.oCuota.nDias = 365;
    aFilas << f;
    cargaTabla();
    oTabla->setCurrentCell(static_cast<int>(aFilas.size()) - 1, ColCuota);
    oTabla->editItem(oTabla->item(static_cast<int>(aFilas.size()) - 1, ColCuota));
    Totales();
}

void TFrmActivos::EditaCuota()
{
    const int n = oTabla->currentRow();
    if (n < 0 || n >= aFilas.size())
        return;
    if (aFilas.at(n).lPosteada()) {
        VLMMSGINFO(QStringLiteral("Sólo se pueden editar las cuotas no amortizadas"));
        return;
    }
    // Edits the current cell's column when it is period, quota or days; with no column or the
    // entry column, the quota is edited.
    const int nCol = oTabla->currentColumn() >= 0 && oTabla->currentColumn() < ColAsiento ? oTabla->currentColumn() : ColCuota;
    oTabla->editItem(oTabla->item(n, nCol));
}

void TFrmActivos::SuprimeCuota()
{
    const int n = oTabla->currentRow();
    if (n < 0 || n >= aFilas.size())
        return;
    // A copy, since the row is removed from aFilas below.
    const TFila f = aFilas.at(n);
    if (f.lPosteada()) {
        // A posted quota from a period before the company year cannot be removed; one of the
        // current or a later period can, after confirmation.
        if (OSRV && f.oCuota.nPeriodo < OSRV->Periodo()) {
            VLMMSGINFO(QStringLiteral("Sólo se pueden borrar las cuotas no amortizadas o las amortizadas en el periodo en curso"),
                       kTituloBorrado);
            return;
        }
        if (!VLMMSGYESNO(QStringLiteral("Se procederá de forma inmediata al borrado de la dotación del ejercicio "
                                        "actual. Este proceso no es cancelable\r\n\r\n¿Desea continuar?"),
                         kTituloBorrado))
            return;
        QString cMotivo;
        // The posting is undone at once, before the row leaves the schedule, and a refusal shows
        // its reason and keeps the row.
        if (!ActivosDatos::BorraCuotaPosteada(f.nAsiento, f.nId, cMotivo)) {
            VLMMSGSTOP(cMotivo, kTituloBorrado);
            return;
        }
    }
    // Unposted quotas are only removed from the list; nothing is stored until the dialog saves.
    aFilas.removeAt(n);
    cargaTabla();
    Totales();
}

void TFrmActivos::Totales()
{
    // All balances are worked in whole cents. With purchase 10.000,00, residual 1.000,00 and three
    // quotas of 3.000,00, one posted: amortized 3.000,00, imbalance 0,00, current value 6.000,00.
    const qint64 nCompra = Importes::Centimos(oEdCompra->value());
    const qint64 nResidual = Importes::Centimos(oEdResidual->value());
    const qint64 nPosteado = ActivosDatos::PosteadoCentimos(aFilas);
    const qint64 nActual = nCompra - nPosteado - nResidual;
    oLblAmort->setText(importe(Importes::DeCentimos(nPosteado)));
    oLblDescuadre->setText(importe(Importes::DeCentimos(nCompra - ActivosDatos::TotalCentimos(aFilas) - nResidual)));
    oLblValorActual->setText(importe(Importes::DeCentimos(nActual)));
    oLblValorActualBaja->setText(importe(Importes::DeCentimos(nActual)));
}

void TFrmActivos::cambiaBaja()
{
    // Disposal value and remarks are usable only with a disposal date; removing the date also
    // resets the value to 0.
    const bool lBaja = FechaBaja().isValid();
    oEdValorBaja->setEnabled(lBaja);
    oEdMotivoBaja->setEnabled(lBaja);
    // The zeroed value matches what PreSave writes to VALORBAJA for an asset that is not disposed.
    if (!lBaja)
        oEdValorBaja->setValue(0);
}

// ---------------------------------------------------------------- accepting and saving

void TFrmActivos::BtnOkClick()
{
    // The purchase and residual values are checked first; a warning from that check stops
    // accepting.
    if (!Muestra(CompruebaImportes(oEdCompra->value(), oEdResidual->value())))
        return;
    // True only for a disposal date set in this session, not for an asset already disposed on
    // opening.
    const bool lBajaAhora = FechaBaja().isValid() && !lDeBaja;
    // Disposed and lease assets skip the balance check; any other asset needs purchase minus
    // residual minus all quotas to be exactly zero cents.
    if (!FechaBaja().isValid() && !lArren) {
        if (DescuadreCentimos(oEdCompra->value(), oEdResidual->value(), ActivosDatos::Cuotas(aFilas)) != 0) {
            VLMMSGINFO(QStringLiteral("No está cuadrada la tabla de amortizaciones. Imposible continuar"));
            return;
        }
        // A stale schedule only asks for confirmation; the user may accept without recalculating.
        if (lRecalc && !VLMMSGYESNO(QStringLiteral("Debería antes forzar un recálculo de las cuotas. ¿Desea continuar? ")))
            return;
    }
    // A new disposal asks before closing, since the unposted quotas will be dropped on save.
    if (lBajaAhora
        && !VLMMSGYESNO(QStringLiteral("Ha dado de baja el activo. Todas las cuotas no dotadas serán anuladas. ¿Desea continuar? ")))
        return;
    done(1);
}

bool TFrmActivos::PreSave(bool lAppendArg)
{
    // Every quota must pass CuotaValida before anything is written; one invalid quota stops the
    // whole save.
    for (const TFila& f : std::as_const(aFilas))
        if (!CuotaValida(f.oCuota)) {
            VLMMSGALERT(QStringLiteral("Dotación inválida"));
            return false;
        }
    // Code 0 marks a new asset and takes the next number from the services object; a code still
    // not positive stops the save.
    qint64 nId = oEdCodigo->text().toLongLong();
    if (nId == 0 && OSRV)
        nId = OSRV->GetSiguienteActivo();
    if (nId <= 0)
        return false;
    // The key is written only when adding; an existing asset keeps its ID.
    if (lAppendArg)
        oRS->FieldPut(QStringLiteral("ID"), nId);
    const QDate dBaja = FechaBaja();
    // The disposal date goes in as a date or as null; without it VALORBAJA is forced to 0. Only a
    // new disposal then drops the unposted quotas, while an asset disposed earlier keeps its
    // schedule as edited.
    oRS->FieldPut(QStringLiteral("FECHABAJA"), dBaja.isValid() ? QVariant(dBaja) : QVariant());
    if (!dBaja.isValid())
        oRS->FieldPut(QStringLiteral("VALORBAJA"), 0.0);
    // Disposing drops the quotas not posted yet; the posted ones stay.
    if (dBaja.isValid() && !lDeBaja)
        aFilas.removeIf([](const TFila& f) { return !f.lPosteada(); });
    // The remaining schedule is copied into an in-memory dataset and stored for this ID; with no
    // services object the save is refused.
    vsql::MemDataset oDet;
    ActivosDatos::LlenaDetalle(oDet, aFilas);
    return OSRV && OSRV->ActualizaActivosDetalle(oDet, nId, false);
}
