/*
 * Builds the three balance print dialogs on one base. The base constructor creates the shared
 * controls for year, month, regularisation, zeros, first page and output, and wires the buttons.
 * Each subclass constructor creates only its own option widgets, stores them in the base's pointer
 * fields, and then calls Monta to lay everything out. Monta must run after those widgets exist,
 * because it places oCbMes only when it exists and puts the subclass's group between the period
 * box and the output box. On "&Aceptar", Opciones reads every existing control into a
 * TOpcionesBalance, and BtnOkClick hands it to ListadoBalance and sends the report to preview,
 * printer or spreadsheet.
 */
#include "statements/TFrmBalances.h"
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "services/TContaServicios.h"
#include "shell/TReport.h"
#include "masters/TEdCuenta.h"
#include "statements/TListadoBalance.h"
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The search hints of the account-range edits.
QString ayudaCuenta(bool lPrimera)
{
    // lPrimera picks the first sentence: true for the "Inicial" edit, where blank means from the
    // first account, and false for "Final"; the rest of the hint is shared by both.
    return QStringLiteral("Opciones de búsqueda\n")
        + (lPrimera ? QStringLiteral("Déjelo en blanco para desde primera cuenta")
                    : QStringLiteral("Déjelo en blanco para hasta última cuenta"))
        + QStringLiteral("\nSi introduce un número se buscará por cuenta contable que comience con dicho número."
                         "\nSi introduce '.' en la cuenta. Dicho '.' será sustituido por ceros hasta completar la longitud de la cuenta. "
                         "\nSi introduce un texto se buscará por el nombre de la cuenta en cualquier posición. "
                         "\n   Si desea forzar a que comience por ese texto incluya '%' al final");
}

} // namespace

// ---------------------------------------------------------------- the base

TFrmBalBase::TFrmBalBase(TTipoBalance nTipo, QWidget* oParent) : TFormPrint(oParent), m_nTipo(nTipo)
{
    // A temporary options value, used only to get the caption that matches nTipo for the window
    // title.
    TOpcionesBalance o;
    o.nTipo = nTipo;
    setWindowTitle(o.cCaption());
    nHelpId = 4030;  // one help page for the family
    oSpAnio = new TVlmUpDown(this);
    oSpAnio->setRange(2000, 2500);
    // The year defaults to the services object's period when there is one and it is at least 2000,
    // otherwise to the current calendar year; the spin's 2000 to 2500 range bounds either value.
    oSpAnio->setValue(OSRV && OSRV->Periodo() >= 2000 ? OSRV->Periodo() : QDate::currentDate().year());
    // The movements dialog has its own month range instead, so oCbMes stays null there; Monta and
    // Opciones both test it, and Opciones then reports month 12.
    if (nTipo != TTipoBalance::Movimientos)
        oCbMes = ComboMes(12, this);
    oChkAntesRegul = new TVlmCheckBox(QStringLiteral("Antes de regularización"), this);
    oChkAntesRegul->setChecked(true);
    oChkSinCeros = new TVlmCheckBox(QStringLiteral("No mostrar ceros en saldos"), this);
    oSpPagina = new TVlmUpDown(this);
    oSpPagina->setRange(1, 9999999);
    // Wide enough for eight digits plus room for the arrows, so the largest page, 9999999, shows
    // in full.
    oSpPagina->setMinimumWidth(oSpPagina->fontMetrics().horizontalAdvance(QStringLiteral("99999999")) + 30);
    // The page spin also serves as the base class's oEdNumPag.
    oEdNumPag = oSpPagina;
    oRadPreview = new TVlmRadio(QStringLiteral("Previsualización"), this);
    oRadImpresora = new TVlmRadio(QStringLiteral("Impresora directo"), this);
    oRadExcel = new TVlmRadio(QStringLiteral("Exportar a Excel"), this);
    oRadPreview->setChecked(true);
    // A spreadsheet has no page numbers, so the starting page is disabled while Excel is chosen;
    // BtnOkClick likewise records the last page only for preview and printer.
    connect(oRadExcel, &QRadioButton::toggled, this, [this](bool l) { oSpPagina->setEnabled(!l); });
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setDefault(true);
    oBtnOk->setMinimumWidth(100);
    oBtnCancel = new TVlmButton(QStringLiteral("Cancelar"), this);
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("cancel"), palette().color(QPalette::ButtonText), 16));
    oBtnCancel->setMinimumWidth(100);
    connect(oBtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    // Cancel closes with result 2; Aceptar closes with 1 through BtnOkClick.
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// nMes is 1-based and the combo is 0-based: ComboMes(12, ...) selects index 11, and Opciones adds
// the 1 back.
TVlmComboBox* TFrmBalBase::ComboMes(int nMes, QWidget* oParent) const
{
    auto* cb = new TVlmComboBox(oParent);
    cb->addItems(NombresMeses());
    cb->setCurrentIndex(nMes - 1);
    return cb;
}

// Grade runs from 1 to 6 and starts at 3; ListadoBalance subtotals on the first grade minus one
// digits, so 3 gives two-digit groups and 1 gives none.
TVlmUpDown* TFrmBalBase::SpinGrado(QWidget* oParent) const
{
    auto* sp = new TVlmUpDown(oParent);
    sp->setRange(1, 6);
    sp->setValue(3);
    return sp;
}

// Builds the whole layout from top to bottom: the period box, the subclass's extra widget (skipped
// when null), output and pagination side by side, then the buttons aligned right. Call it once, at
// the end of the subclass constructor, when every control exists.
void TFrmBalBase::Monta(QWidget* oExtra)
{
    auto* v = new QVBoxLayout(this);
    auto* gbPeriodo = new TVlmGroupBox(QStringLiteral("Periodo"), this);
    auto* g = new QGridLayout(gbPeriodo);
    g->addWidget(new TVlmLabel(QStringLiteral("Periodo:"), gbPeriodo), 0, 0);
    g->addWidget(oSpAnio, 0, 1);
    if (oCbMes) {
        g->addWidget(new TVlmLabel(QStringLiteral("Hasta mes:"), gbPeriodo), 0, 2);
        g->addWidget(oCbMes, 0, 3);
    }
    // The empty stretching column keeps year and month packed to the left.
    g->setColumnStretch(4, 1);
    g->addWidget(oChkAntesRegul, 1, 0, 1, 4);
    g->addWidget(oChkSinCeros, 2, 0, 1, 4);
    v->addWidget(gbPeriodo);
    if (oExtra)
        v->addWidget(oExtra);

    auto* h = new QHBoxLayout;
    auto* gbSalida = new TVlmGroupBox(QStringLiteral("Salida"), this);
    auto* vs = new QVBoxLayout(gbSalida);
    vs->addWidget(oRadPreview);
    vs->addWidget(oRadImpresora);
    vs->addWidget(oRadExcel);
    h->addWidget(gbSalida, 1);
    auto* gbPag = new TVlmGroupBox(QStringLiteral("Paginación"), this);
    auto* gp = new QGridLayout(gbPag);
    gp->addWidget(new TVlmLabel(QStringLiteral("Nº de página inicial:"), gbPag), 0, 0);
    gp->addWidget(oSpPagina, 1, 0);
    gp->setRowStretch(2, 1);
    h->addWidget(gbPag, 1);
    v->addLayout(h);

    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(oBtnOk);
    b->addWidget(oBtnCancel);
    v->addLayout(b);
    new TVlmComponent(this);
}

void TFrmBalBase::SetAnio(int nAnio)
{
    oSpAnio->setValue(nAnio);
}

// Example: with "Hasta mes" on March (index 2), nMes is 3; in the movements dialog, which has no
// oCbMes, nMes is 12 and the range comes from oCbMesDesde and oCbMesHasta. Fields whose control
// this dialog lacks keep the defaults of TOpcionesBalance.
TOpcionesBalance TFrmBalBase::Opciones() const
{
    TOpcionesBalance o;
    o.nTipo = m_nTipo;
    o.nAnio = oSpAnio->value();
    o.nMes = oCbMes ? oCbMes->currentIndex() + 1 : 12;
    o.lAntesRegul = oChkAntesRegul->isChecked();
    o.lSinCeros = oChkSinCeros->isChecked();
    o.nPagina = oSpPagina->value();
    if (oChkSdoAnt)
        o.lSdoAnt = oChkSdoAnt->isChecked();
    if (oChkNivel3)
        o.lSubNivel3 = oChkNivel3->isChecked();
    if (oChkNivel4)
        o.lSubNivel4 = oChkNivel4->isChecked();
    if (oCtaDesde)
        o.cCtaDesde = oCtaDesde->cCuenta();
    if (oCtaHasta)
        o.cCtaHasta = oCtaHasta->cCuenta();
    if (oSpGrado)
        o.nGrado = oSpGrado->value();
    if (oChkSubNivel)
        o.lSubNivel = oChkSubNivel->isChecked();
    if (oCbMesDesde)
        o.nMesDesde = oCbMesDesde->currentIndex() + 1;
    if (oCbMesHasta)
        o.nMesHasta = oCbMesHasta->currentIndex() + 1;
    return o;
}

bool TFrmBalBase::BtnOkClick()
{
    const TOpcionesBalance o = Opciones();
    std::unique_ptr<TReport> oRep;
    {
        // The busy cursor covers only building the report, not the interactive preview that
        // follows.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        oRep = ListadoBalance(o);
        QApplication::restoreOverrideCursor();
    }
    // When ListadoBalance returns nothing, the dialog stays open and false is returned without
    // calling done.
    if (!oRep)
        return false;
    bool lOk = false;
    if (oRadExcel->isChecked()) {
        lOk = oRep->ToExcel(cFicheroExcel);
    } else {
        lOk = oRadImpresora->isChecked() ? oRep->Print() : oRep->Preview(this, true);
        // The next official book goes on numbering after this one.
        if (lOk)
            SetUltimaPagina(oRep->nLastPage());
    }
    // The report is released before the dialog closes with result 1. It closes that way whether or
    // not the output succeeded; lOk carries that outcome to the caller.
    oRep.reset();
    done(1);
    return lOk;
}

// ---------------------------------------------------------------- trial balance

TFrmBalComprobacion::TFrmBalComprobacion(QWidget* oParent) : TFrmBalBase(TTipoBalance::Comprobacion, oParent)
{
    // Trial balance: the previous-year column and the level 3 and 4 subtotals; the account range,
    // grade and month range stay null.
    auto* gb = new TVlmGroupBox(QStringLiteral("Opciones"), this);
    auto* v = new QVBoxLayout(gb);
    oChkSdoAnt = new TVlmCheckBox(QStringLiteral("Incluir columna saldo año anterior"), gb);
    oChkNivel3 = new TVlmCheckBox(QStringLiteral("Subtotales a nivel 3"), gb);
    oChkNivel4 = new TVlmCheckBox(QStringLiteral("Subtotales a nivel 4"), gb);
    v->addWidget(oChkSdoAnt);
    v->addWidget(oChkNivel3);
    v->addWidget(oChkNivel4);
    Monta(gb);
}

// ---------------------------------------------------------------- sums and balances

TFrmBalSumas::TFrmBalSumas(QWidget* oParent) : TFrmBalBase(TTipoBalance::Sumas, oParent)
{
    // Sums and balances need two groups, so they are stacked in a container with no margins and
    // handed to Monta as one extra widget.
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto* gb = new TVlmGroupBox(QStringLiteral("Rango de cuentas"), w);
    auto* g = new QGridLayout(gb);
    oCtaDesde = new TEdCuenta(QStringLiteral("<PRIMERA>"), 1, gb);
    oCtaHasta = new TEdCuenta(QStringLiteral("<ULTIMA>"), 1, gb);
    oCtaDesde->oEdit->setToolTip(ayudaCuenta(true));
    oCtaHasta->oEdit->setToolTip(ayudaCuenta(false));
    g->addWidget(new TVlmLabel(QStringLiteral("Inicial:"), gb), 0, 0);
    g->addWidget(oCtaDesde, 0, 1);
    g->addWidget(new TVlmLabel(QStringLiteral("Final:"), gb), 1, 0);
    g->addWidget(oCtaHasta, 1, 1);
    v->addWidget(gb);
    auto* gbOp = new TVlmGroupBox(QStringLiteral("Opciones"), w);
    auto* go = new QGridLayout(gbOp);
    oSpGrado = SpinGrado(gbOp);
    oChkSubNivel = new TVlmCheckBox(QStringLiteral("Subtotal por nivel"), gbOp);
    // The subtotal by level starts on, so the default grade of 3 gives two-digit subtotals.
    oChkSubNivel->setChecked(true);
    oChkSdoAnt = new TVlmCheckBox(QStringLiteral("Incluir saldo año anterior"), gbOp);
    go->addWidget(new TVlmLabel(QStringLiteral("Grado:"), gbOp), 0, 0);
    go->addWidget(oSpGrado, 0, 1);
    go->addWidget(oChkSubNivel, 0, 2);
    go->addWidget(oChkSdoAnt, 1, 0, 1, 3);
    go->setColumnStretch(3, 1);
    v->addWidget(gbOp);
    Monta(w);
}

// ---------------------------------------------------------------- movements in a period

TFrmBalMovPeriodo::TFrmBalMovPeriodo(QWidget* oParent) : TFrmBalBase(TTipoBalance::Movimientos, oParent)
{
    // Movements in a period: a month range that defaults to the whole year (1 to 12), plus grade
    // and subtotal; there is no "Hasta mes" because the base skipped it for this type.
    auto* gb = new TVlmGroupBox(QStringLiteral("Opciones"), this);
    auto* g = new QGridLayout(gb);
    oCbMesDesde = ComboMes(1, gb);
    oCbMesHasta = ComboMes(12, gb);
    oSpGrado = SpinGrado(gb);
    oChkSubNivel = new TVlmCheckBox(QStringLiteral("Subtotal por nivel"), gb);
    oChkSubNivel->setChecked(true);
    g->addWidget(new TVlmLabel(QStringLiteral("Mes inicial:"), gb), 0, 0);
    g->addWidget(oCbMesDesde, 0, 1);
    g->addWidget(new TVlmLabel(QStringLiteral("Mes final:"), gb), 0, 2);
    g->addWidget(oCbMesHasta, 0, 3);
    g->addWidget(new TVlmLabel(QStringLiteral("Grado:"), gb), 1, 0);
    g->addWidget(oSpGrado, 1, 1);
    g->addWidget(oChkSubNivel, 1, 2, 1, 2);
    g->setColumnStretch(4, 1);
    Monta(gb);
}

