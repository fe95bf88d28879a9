/*
 * Builds the invoice editor's page and ties each widget to a TFacturaEditor (oEd), which holds
 * every value and makes every decision. Data always takes one round trip: lee() copies the widgets
 * into oEd, an oEd method recalculates or checks, and Muestra() writes oEd back into the widgets
 * with m_lMostrando set, so signals raised by that writing are not taken as the user's edits.
 * Leaving a field queues a focus-out exit: salida() finds the widget's action in m_hSalidas and
 * runs lee, the action and Muestra, with m_lEnSalida stopping a second exit while the first one
 * runs. "Aceptar" first leaves the focused field, then calls oEd.Graba() and acts on its
 * Resultado: it closes the page, prepares the next invoice, hands the invoice to the bank callback
 * or moves the focus to the field a check stopped at.
 */
#include "invoices/editor/TFldFactura.h"
#include "invoices/ventanas/TFldFacturas.h"
#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "journal/notas/TDatosAsiento.h"
#include "journal/pages/TFldApuntes.h"
#include "masters/Buscadores.h"
#include "masters/claves/TFrmAeatExtra.h"
#include "masters/claves/TFrmClaveOpInfo.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/Pitido.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "shell/ScreenFunctions.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

using E = TFacturaEditor;

namespace {

// The date edits' minimum, shown blank through their special value text. It stands for "no date",
// so a date edit can never hold this real day as a value.
const QDate kSinFecha(1900, 1, 1);

// A date edit at its minimum reads as an invalid QDate, so oEd never receives the placeholder day.
QDate fechaDe(const QDateEdit* e)
{
    return e->date() == e->minimumDate() ? QDate() : e->date();
}

// The inverse of fechaDe: an invalid date puts the edit at its minimum, which shows as blank.
void ponFecha(QDateEdit* e, const QDate& d)
{
    e->setDate(d.isValid() ? d : e->minimumDate());
}

// Every amount is shown through the shared formatting, so the page and the rest of the program
// show amounts the same way.
QString importe(double n)
{
    return Importes::Formato(n);
}

// Text that does not parse, including an empty field, reads as 0. A typo in an amount therefore
// becomes zero and raises no error.
double leeImporte(const QLineEdit* e)
{
    return TAsientoEditor::LeeImporte(e->text()).value_or(0.0);
}

QString mayusculas(const QString& c)
{
    return c.toUpper();
}

} // namespace

TFldFactura::TFldFactura(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Facturas"), oFromPage)
{
    nHelpId = 201010;
}

TFldFactura::~TFldFactura() = default;

// ================================================================ form

void TFldFactura::CreateForm()
{
    oEd.CargaListas();
    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(6, 6, 6, 6);
    oMain->setSpacing(4);

    // Builds a line edit of at most nMax characters. With lMayus, each edit the user makes is
    // turned to upper case in place. The cursor position is saved and put back because setText
    // moves the cursor to the end. setText does not emit textEdited, so this handler does not run
    // again on its own output.
    auto edit = [](QWidget* p, int nMax, bool lMayus = false) {
        auto* e = new TVlmEdit(p);
        e->setMaxLength(nMax);
        if (lMayus)
            QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& c) {
                if (c != mayusculas(c)) {
                    const int n = e->cursorPosition();
                    e->setText(mayusculas(c));
                    e->setCursorPosition(n);
                }
            });
        return e;
    };
    // Amount edits are marked with the "importe" property, which eventFilter reads to select the
    // whole text on entry and to make the keypad point type a comma. Thirteen characters is the
    // most an amount may take.
    auto importeEdit = [this](QWidget* p, int nAncho = 110) {
        auto* e = new TVlmEdit(p);
        e->setMaxLength(13);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMinimumWidth(nAncho);
        e->setMaximumWidth(nAncho + 20);
        e->installEventFilter(this);
        e->setProperty("importe", true);
        return e;
    };
    // Read-only fields. Amount fields are right-aligned and given a wider minimum so totals line
    // up under the amount columns.
    auto noEdit = [](QWidget* p, bool lImporte = false) {
        auto* e = new TVlmNoEdit(p);
        if (lImporte) {
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            e->setMinimumWidth(105);
        } else {
            // A long name is cut rather than widening the page past the screen.
            e->setMinimumWidth(70);
        }
        return e;
    };
    // Every date edit starts at kSinFecha, which its special value text shows as a blank. The
    // calendar popup lets a date be picked instead of typed.
    auto fecha = [](QWidget* p) {
        auto* d = new TVlmDateEdit(p);
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        d->setCalendarPopup(true);
        d->setMinimumDate(kSinFecha);
        d->setSpecialValueText(QStringLiteral(" "));
        d->setDate(kSinFecha);
        d->setMinimumWidth(115);
        return d;
    };
    // A buddy lets the label's '&' mnemonic move the focus to that field.
    auto etiqueta = [](const QString& c, QWidget* p, QWidget* oBuddy = nullptr) {
        auto* l = new TVlmLabel(c, p);
        if (oBuddy)
            l->setBuddy(oBuddy);
        return l;
    };

    // ---------------------------------------------------------------- top: general data, entry, buttons
    auto* oArriba = new QHBoxLayout;
    auto* gbGen = new TVlmGroupBox(QStringLiteral("Información general"), this);
    auto* gG = new QGridLayout(gbGen);
    gG->setVerticalSpacing(3);
    // The button ids 1 and 2 match oEd.nTipo (1 received, 2 issued). The idToggled handler uses
    // the id to choose between SetSoportado and SetRepercutido.
    oRadRecibida = new TVlmRadio(QStringLiteral("&Recibida"), gbGen);
    oRadEmitida = new TVlmRadio(QStringLiteral("&Emitida"), gbGen);
    auto* oGrupoTipo = new QButtonGroup(this);
    oGrupoTipo->addButton(oRadRecibida, 1);
    oGrupoTipo->addButton(oRadEmitida, 2);
    oRadRecibida->setChecked(true);
    oDatFecha = fecha(gbGen);
    oDatFecha2 = fecha(gbGen);
    // The operation date is reached by a click only. Leaving the issue date copies that date here,
    // so most invoices never need this field typed.
    oDatFecha2->setFocusPolicy(Qt::ClickFocus);
    oEdDocum = edit(gbGen, 100, true);
    oEdAbona = edit(gbGen, 100, true);
    // Typing here turns the invoice into a rectifying one: it is reached by
    // a click only, never by Tab on the way from the document to the party.
    oEdAbona->setFocusPolicy(Qt::ClickFocus);
    oLblRectifica = new TVlmLabel(QStringLiteral("Rectificativa (R1)"), gbGen);
    oLblRectifica->setObjectName(QStringLiteral("LblRectifica"));
    {
        QFont fR = oLblRectifica->font();
        fR.setBold(true);
        oLblRectifica->setFont(fR);
    }
    oLblRectifica->setToolTip(QStringLiteral("La factura abona a otra: es una factura rectificativa"));
    oLblRectifica->setVisible(false);
    oEdAbona->setToolTip(QStringLiteral("<b>Factura de abono</b><br>Debe introducir la factura a la que abona si es el "
                                        "caso. Si tiene obligación de realizar el Aeat-SII deberá indicar una única "
                                        "factura y dicha factura debe existir previamente."));
    // The third party's search text takes at most 10 characters, in upper case. Its code, name,
    // tax id and country are shown in the read-only fields beside it.
    oEdSujeto = edit(gbGen, 10, true);
    oEdSujeto->setMaximumWidth(120);
    oEdSujeto->setToolTip(QStringLiteral("<b>Opciones de búsqueda</b><br>Por código del tercero; por \".\" y los "
                                         "últimos dígitos de su cuenta; por su cuenta con \".\" rellenado con ceros; "
                                         "o por su nombre. F2 abre el buscador."));
    // The trailing search icon runs buscaSujeto, the same picker that F4 opens from eventFilter.
    QAction* aBusSuj = oEdSujeto->addAction(vlmIcono(QStringLiteral("busqueda"), palette().color(QPalette::Text), 16),
                                            QLineEdit::TrailingPosition);
    aBusSuj->setToolTip(QStringLiteral("Buscar tercero (F2)"));
    connect(aBusSuj, &QAction::triggered, this, [this] { buscaSujeto(); });
    // Muestra replaces this caption with oEd.cLblSujeto, so it follows the kind of invoice.
    oLblSujeto = etiqueta(QStringLiteral("&Proveedor:"), gbGen, oEdSujeto);
    oEdSujCta = noEdit(gbGen);
    oEdSujCta->setMinimumWidth(95);
    oEdSujNom = noEdit(gbGen);
    oEdSujCif = noEdit(gbGen);
    oEdSujPais = noEdit(gbGen);
    oEdConcep = edit(gbGen, 60);
    auto* hTipo = new QHBoxLayout;
    hTipo->addWidget(oRadRecibida);
    hTipo->addWidget(oRadEmitida);
    hTipo->addStretch(1);
    gG->addLayout(hTipo, 0, 0, 1, 2);
    gG->addWidget(etiqueta(QStringLiteral("&Fecha Expedición:"), gbGen, oDatFecha), 0, 2);
    gG->addWidget(oDatFecha, 0, 3);
    gG->addWidget(etiqueta(QStringLiteral("Fecha Operación:"), gbGen, oDatFecha2), 0, 4);
    gG->addWidget(oDatFecha2, 0, 5);
    gG->addWidget(etiqueta(QStringLiteral("&Documento:"), gbGen, oEdDocum), 1, 0);
    gG->addWidget(oEdDocum, 1, 1);
    gG->addWidget(etiqueta(QStringLiteral("Abona a:"), gbGen, oEdAbona), 1, 2);
    auto* hAbona = new QHBoxLayout;
    hAbona->addWidget(oEdAbona, 1);
    hAbona->addWidget(oLblRectifica);
    gG->addLayout(hAbona, 1, 3, 1, 3);
    gG->addWidget(oLblSujeto, 2, 0);
    gG->addWidget(oEdSujeto, 2, 1);
    auto* hSuj = new QHBoxLayout;
    hSuj->addWidget(oEdSujCta);
    hSuj->addWidget(oEdSujNom, 1);
    gG->addLayout(hSuj, 2, 2, 1, 4);
    gG->addWidget(etiqueta(QStringLiteral("NIF:"), gbGen), 3, 0);
    gG->addWidget(oEdSujCif, 3, 1);
    gG->addWidget(etiqueta(QStringLiteral("País:"), gbGen), 3, 2);
    gG->addWidget(oEdSujPais, 3, 3);
    gG->addWidget(etiqueta(QStringLiteral("C&oncepto:"), gbGen, oEdConcep), 4, 0);
    gG->addWidget(oEdConcep, 4, 1, 1, 5);
    gG->setColumnStretch(1, 2);
    gG->setColumnStretch(3, 1);
    gG->setColumnStretch(5, 1);
    oArriba->addWidget(gbGen, 1);

    auto* vDer = new QVBoxLayout;
    auto* gbAsi = new TVlmGroupBox(QStringLiteral("Asiento"), this);
    auto* vA = new QVBoxLayout(gbAsi);
    // Shows oEd.nAsientoMostrado. When adding an invoice, the number is only the one that is
    // likely to be used.
    oEdAsiento = noEdit(gbAsi);
    oEdAsiento->setPicture(QStringLiteral("@E 9,999,999"));
    oEdAsiento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oEdAsiento->setToolTip(QStringLiteral("En altas, el número de asiento es tan sólo probable"));
    oChkNoAsiento = new TVlmCheckBox(QStringLiteral("&No crear asiento"), gbAsi);
    vA->addWidget(oEdAsiento);
    vA->addWidget(oChkNoAsiento);
    vDer->addWidget(gbAsi);
    // Both accept buttons start disabled. Muestra enables them from oEd.lAceptar, and the notes
    // button also needs the EDITNOTAFACTURA action to be registered.
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setEnabled(false);
    oBtnOk->setIcon(vlmIcono(QStringLiteral("ok"), palette().color(QPalette::ButtonText), 16));
    oBtnOkClip = new TVlmButton(this);
    oBtnOkClip->setIcon(vlmIcono(QStringLiteral("attach"), palette().color(QPalette::ButtonText), 16));
    oBtnOkClip->setText(QStringLiteral("Aceptar +"));
    oBtnOkClip->setToolTip(QStringLiteral("Aceptar factura añadiendo información adicional,\r\ncomo notas o documentos "
                                          "digitalizados."));
    oBtnOkClip->setEnabled(false);
    oBtnCancel = new TVlmButton(QStringLiteral("&Cancelar"), this);
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("cancel"), palette().color(QPalette::ButtonText), 16));
    vDer->addWidget(oBtnOk);
    vDer->addWidget(oBtnOkClip);
    vDer->addWidget(oBtnCancel);
    vDer->addStretch(1);
    oArriba->addLayout(vDer);
    oMain->addLayout(oArriba);

    // ---------------------------------------------------------------- amounts and transfer
    auto* oMedio = new QHBoxLayout;
    auto* gbImp = new TVlmGroupBox(QStringLiteral("Importes"), this);
    auto* gI = new QGridLayout(gbImp);
    gI->setVerticalSpacing(3);
    // Only the first two headers stay fixed. Muestra replaces the VAT and surcharge headers with
    // oEd.cLblIva and cLblRec, which carry the rate of the chosen type.
    const QStringList aCab = {QStringLiteral("&Tipo de IVA /IGIC"), QStringLiteral("Base Imp."),
                              QStringLiteral("Cuota"), QStringLiteral("Recargo")};
    for (int c = 0; c < 4; ++c) {
        aLblImportes[c] = new TVlmLabel(aCab[c], gbImp);
        aLblImportes[c]->setAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        aLblImportes[c]->setAutoFillBackground(true);
        aLblImportes[c]->setContentsMargins(4, 1, 4, 1);
        gI->addWidget(aLblImportes[c], 0, c);
    }
    // Three VAT lines. Their quota and surcharge edits take focus by click only and are left out
    // of the tab order, so Tab goes from type to base on each line and the computed quotas are
    // skipped.
    for (int i = 0; i < 3; ++i) {
        oCboTipIva[i] = new TVlmComboBox(gbImp);
        oCboTipIva[i]->setMinimumWidth(300);
        oCboTipIva[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        oCboTipIva[i]->setMinimumContentsLength(30);
        oEdBase[i] = importeEdit(gbImp, 100);
        oEdIva[i] = importeEdit(gbImp, 90);
        oEdRec[i] = importeEdit(gbImp, 90);
        oEdIva[i]->setFocusPolicy(Qt::ClickFocus);
        oEdRec[i]->setFocusPolicy(Qt::ClickFocus);
        gI->addWidget(oCboTipIva[i], i + 1, 0);
        gI->addWidget(oEdBase[i], i + 1, 1);
        gI->addWidget(oEdIva[i], i + 1, 2);
        gI->addWidget(oEdRec[i], i + 1, 3);
    }
    aLblImportes[0]->setBuddy(oCboTipIva[0]);
    oEdTotalBase = noEdit(gbImp, true);
    oEdTotalIva = noEdit(gbImp, true);
    oEdTotalRec = noEdit(gbImp, true);
    oEdTotalFra = noEdit(gbImp, true);
    // Ticking this stops the automatic calculation of the quotas. Its toggled handler recalculates
    // straight away, so the page shows the effect at once.
    oChkIvaNoCalc = new TVlmCheckBox(QStringLiteral("Evitar cálculos automáticos"), gbImp);
    oChkIvaNoCalc->setFocusPolicy(Qt::ClickFocus);
    gI->addWidget(etiqueta(QStringLiteral("Totales:"), gbImp), 4, 0, Qt::AlignRight);
    gI->addWidget(oEdTotalBase, 4, 1);
    gI->addWidget(oEdTotalIva, 4, 2);
    gI->addWidget(oEdTotalRec, 4, 3);
    gI->addWidget(oChkIvaNoCalc, 5, 0);
    gI->addWidget(etiqueta(QStringLiteral("Total factura:"), gbImp), 5, 1, 1, 2, Qt::AlignRight);
    gI->addWidget(oEdTotalFra, 5, 3);
    gI->setColumnStretch(0, 1);
    oMedio->addWidget(gbImp, 3);

    auto* gbTras = new TVlmGroupBox(QStringLiteral("Traspaso a contabilidad de la base imponible"), this);
    auto* gT = new QGridLayout(gbTras);
    gT->setVerticalSpacing(3);
    gT->addWidget(etiqueta(QStringLiteral("Cuenta"), gbTras), 0, 0);
    gT->addWidget(etiqueta(QStringLiteral("Importe"), gbTras), 0, 2, Qt::AlignRight);
    // Three transfer lines, each with an account (upper case, at most 10 characters, with a search
    // action), the account's name and the amount sent to it.
    for (int i = 0; i < 3; ++i) {
        oEdTrasCta[i] = edit(gbTras, 10, true);
        oEdTrasCta[i]->setMinimumWidth(125);
        oEdTrasCta[i]->setMaximumWidth(135);
        oEdTrasCta[i]->setToolTip(QStringLiteral("<b>Opciones de búsqueda</b><br>Código de la cuenta, con \".\" "
                                                 "rellenado con ceros, o parte de su nombre. F2 abre el buscador."));
        QAction* a = oEdTrasCta[i]->addAction(vlmIcono(QStringLiteral("busqueda"), palette().color(QPalette::Text), 16),
                                              QLineEdit::TrailingPosition);
        a->setToolTip(QStringLiteral("Buscar cuenta (F2)"));
        connect(a, &QAction::triggered, this, [this, i] { buscaTrasCta(i); });
        oEdTrasNom[i] = noEdit(gbTras);
        oEdTrasImp[i] = importeEdit(gbTras, 100);
        gT->addWidget(oEdTrasCta[i], i + 1, 0);
        gT->addWidget(oEdTrasNom[i], i + 1, 1);
        gT->addWidget(oEdTrasImp[i], i + 1, 2);
    }
    oEdTrasTotal = noEdit(gbTras, true);
    gT->addWidget(etiqueta(QStringLiteral("Total traspaso:"), gbTras), 4, 1, Qt::AlignRight);
    gT->addWidget(oEdTrasTotal, 4, 2);
    gT->setColumnStretch(1, 1);
    gT->setRowStretch(5, 1);
    oMedio->addWidget(gbTras, 2);
    oMain->addLayout(oMedio);

    // ---------------------------------------------------------------- withholding, payments, receipts, keys, tags
    auto* oAbajo = new QHBoxLayout;
    auto* vIzq = new QVBoxLayout;
    auto* gbRet = new TVlmGroupBox(QStringLiteral("IRPF"), this);
    auto* gR = new QGridLayout(gbRet);
    // Withholding: base, rate and quota. The rate edit is limited to 5 characters.
    oEdBaseRet = importeEdit(gbRet);
    oEdPorRet = importeEdit(gbRet, 60);
    oEdPorRet->setMaxLength(5);
    oEdCuotaRet = importeEdit(gbRet);
    gR->addWidget(etiqueta(QStringLiteral("Base:"), gbRet, oEdBaseRet), 0, 0);
    gR->addWidget(oEdBaseRet, 0, 1);
    gR->addWidget(etiqueta(QStringLiteral("% Retención:"), gbRet, oEdPorRet), 1, 0);
    gR->addWidget(oEdPorRet, 1, 1);
    gR->addWidget(etiqueta(QStringLiteral("Cuota:"), gbRet, oEdCuotaRet), 2, 0);
    gR->addWidget(oEdCuotaRet, 2, 1);
    vIzq->addWidget(gbRet);
    auto* gbTiq = new TVlmGroupBox(QStringLiteral("Tiques (inicial-final)"), this);
    auto* hTq = new QHBoxLayout(gbTiq);
    oEdTiqIni = edit(gbTiq, 11);
    oEdTiqFin = edit(gbTiq, 11);
    // Ticket numbers accept only digits from 0 to 999999999. lee reads an empty field as 0, and
    // Muestra writes the number back, so an empty field comes back as "0".
    for (TVlmEdit* e : {oEdTiqIni, oEdTiqFin}) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setValidator(new QIntValidator(0, 999999999, e));
        hTq->addWidget(e);
    }
    vIzq->addWidget(gbTiq);
    vIzq->addStretch(1);
    oAbajo->addLayout(vIzq);

    auto* gbVto = new TVlmGroupBox(QStringLiteral("&Vencimientos"), this);
    auto* gV = new QGridLayout(gbVto);
    gV->setVerticalSpacing(3);
    oCboFpago = new TVlmComboBox(gbVto);
    // The combo holds aFormasPago with no blank item in front. Its index is therefore
    // oEd.nPosFpago as it stands, unlike the VAT combos, which are offset by one.
    oCboFpago->addItems(oEd.aFormasPago);
    // The method's code and the start of its name; the page fits a 1280 screen.
    oCboFpago->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    oCboFpago->setMinimumContentsLength(14);
    oEdContado = importeEdit(gbVto);
    oChkDirecto = new TVlmCheckBox(QStringLiteral("Pago/Cobro directo:"), gbVto);
    oChkDirecto->setToolTip(QStringLiteral("Se realiza igualmente el apunte de cobro o pago sobre la \r\ncuenta contable "
                                           "definida en la configuración de la empresa"));
    // The direct-payment account stays disabled until "Pago/Cobro directo" is ticked, and it
    // always stays disabled in bank mode. The toggled handler and Muestra apply the same rule.
    oEdCtaDirecto = edit(gbVto, 10, true);
    oEdCtaDirecto->setMinimumWidth(125);
    oEdCtaDirecto->setMaximumWidth(135);
    oEdCtaDirecto->setEnabled(false);
    QAction* aDir = oEdCtaDirecto->addAction(vlmIcono(QStringLiteral("busqueda"), palette().color(QPalette::Text), 16),
                                             QLineEdit::TrailingPosition);
    aDir->setToolTip(QStringLiteral("Buscar cuenta (F2)"));
    connect(aDir, &QAction::triggered, this, [this] { buscaCtaDirecto(); });
    oDesCtaDirecto = noEdit(gbVto);
    gV->addWidget(etiqueta(QStringLiteral("Forma de pago:"), gbVto, oCboFpago), 0, 0);
    gV->addWidget(oCboFpago, 0, 1, 1, 2);
    gV->addWidget(etiqueta(QStringLiteral("Contado"), gbVto, oEdContado), 0, 3, Qt::AlignRight);
    gV->addWidget(oEdContado, 0, 4);
    gV->addWidget(oChkDirecto, 1, 0);
    gV->addWidget(oEdCtaDirecto, 1, 1);
    gV->addWidget(oDesCtaDirecto, 1, 2, 1, 3);
    gV->addWidget(etiqueta(QStringLiteral("Fecha"), gbVto), 2, 1);
    gV->addWidget(etiqueta(QStringLiteral("Importe"), gbVto), 2, 4, Qt::AlignRight);
    for (int i = 0; i < 3; ++i) {
        oDatVto[i] = fecha(gbVto);
        oEdPago[i] = importeEdit(gbVto);
        gV->addWidget(etiqueta(QStringLiteral("Vencimiento %1:").arg(i + 1), gbVto), i + 3, 0);
        gV->addWidget(oDatVto[i], i + 3, 1);
        gV->addWidget(oEdPago[i], i + 3, 4);
    }
    oEdTotalPagos = noEdit(gbVto, true);
    oChkVtoNoCalc = new TVlmCheckBox(QStringLiteral("Evitar cálculos automáticos"), gbVto);
    oChkVtoNoCalc->setFocusPolicy(Qt::ClickFocus);
    gV->addWidget(oChkVtoNoCalc, 6, 0, 1, 2);
    gV->addWidget(etiqueta(QStringLiteral("Total pagos:"), gbVto), 6, 3, Qt::AlignRight);
    gV->addWidget(oEdTotalPagos, 6, 4);
    gV->setColumnStretch(2, 1);
    oAbajo->addWidget(gbVto, 3);

    auto* vKeys = new QVBoxLayout;
    auto* gbAeat = new TVlmGroupBox(QStringLiteral("Aeat"), this);
    auto* gK = new QGridLayout(gbAeat);
    // The two SII keys take at most two characters each, in upper case. The "?" buttons beside
    // them only show the list of keys.
    oEdClaveFac = edit(gbAeat, 2, true);
    oEdClaveReg = edit(gbAeat, 2, true);
    for (TVlmEdit* e : {oEdClaveFac, oEdClaveReg})
        e->setMaximumWidth(45);
    oBtnClaveFac = new TVlmButton(QStringLiteral("?"), gbAeat);
    oBtnClaveReg = new TVlmButton(QStringLiteral("?"), gbAeat);
    for (TVlmButton* b : {oBtnClaveFac, oBtnClaveReg}) {
        b->setMaximumWidth(32);
        b->setFocusPolicy(Qt::ClickFocus);
    }
    oBtnClaveFac->setToolTip(QStringLiteral("Claves de tipo de factura"));
    oBtnClaveReg->setToolTip(QStringLiteral("Claves de régimen"));
    oBtnAeatInfo = new TVlmButton(QStringLiteral("Info. Adicional"), gbAeat);
    gK->addWidget(etiqueta(QStringLiteral("Clave Fac:"), gbAeat, oEdClaveFac), 0, 0);
    gK->addWidget(oEdClaveFac, 0, 1);
    gK->addWidget(oBtnClaveFac, 0, 2);
    gK->addWidget(etiqueta(QStringLiteral("Clave Reg:"), gbAeat, oEdClaveReg), 1, 0);
    gK->addWidget(oEdClaveReg, 1, 1);
    gK->addWidget(oBtnClaveReg, 1, 2);
    gK->addWidget(oBtnAeatInfo, 2, 0, 1, 3);
    vKeys->addWidget(gbAeat);
    auto* gbCaja = new TVlmGroupBox(QStringLiteral("Criterio de caja"), this);
    auto* hCj = new QHBoxLayout(gbCaja);
    oChkCriterioCaja = new TVlmCheckBox(QStringLiteral("Activo"), gbCaja);
    // "Pagos" starts disabled. Muestra enables it when oEd.lPagosCaja is set and the CriterioCaja
    // page is registered.
    oBtnCriterioCaja = new TVlmButton(QStringLiteral("Pagos"), gbCaja);
    oBtnCriterioCaja->setEnabled(false);
    hCj->addWidget(oChkCriterioCaja);
    hCj->addWidget(oBtnCriterioCaja);
    vKeys->addWidget(gbCaja);
    vKeys->addStretch(1);
    oAbajo->addLayout(vKeys);

    auto* gbEtq = new TVlmGroupBox(QStringLiteral("Etiquetas"), this);
    auto* vE = new QVBoxLayout(gbEtq);
    // One checkable item for each of the company's tags, all unchecked. The list is disabled when
    // the company has no tags.
    oLbxEtiq = new TVlmListBox(gbEtq);
    for (const QString& c : oEd.aEtiquetasEmpresa) {
        auto* it = new QListWidgetItem(c, oLbxEtiq);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    oLbxEtiq->setEnabled(!oEd.aEtiquetasEmpresa.isEmpty());
    oLbxEtiq->setMinimumWidth(100);
    oLbxEtiq->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oHypEtiq = new TVlmHyperlink(QStringLiteral("Desmarcar todas"), gbEtq);
    vE->addWidget(oLbxEtiq, 1);
    vE->addWidget(oHypEtiq);
    oAbajo->addWidget(gbEtq, 1);
    oMain->addLayout(oAbajo, 1);
    // Close enough that the editor, with the main window around it, fits
    // a 1280 by 800 screen with the program's own font.
    for (QGroupBox* g : findChildren<QGroupBox*>())
        if (QLayout* l = g->layout()) {
            l->setContentsMargins(6, 2, 6, 4);
            l->setSpacing(3);
        }

    // ---------------------------------------------------------------- tab order, as the form reads
    QList<QWidget*> aOrden = {oRadRecibida, oRadEmitida, oDatFecha, oEdDocum, oEdSujeto, oEdConcep};
    for (int i = 0; i < 3; ++i)
        aOrden << oCboTipIva[i] << oEdBase[i];
    for (int i = 0; i < 3; ++i)
        aOrden << oEdTrasCta[i] << oEdTrasImp[i];
    aOrden << oEdBaseRet << oEdPorRet << oEdCuotaRet << oChkNoAsiento << oCboFpago << oEdContado << oChkDirecto
           << oEdCtaDirecto;
    for (int i = 0; i < 3; ++i)
        aOrden << oDatVto[i] << oEdPago[i];
    aOrden << oEdTiqIni << oEdTiqFin << oEdClaveFac << oEdClaveReg << oBtnAeatInfo << oChkCriterioCaja
           << oBtnCriterioCaja << oLbxEtiq << oBtnOk << oBtnOkClip << oBtnCancel;
    // Each widget is chained to the next in the list, so the order of the list is the order of
    // Tab.
    for (int i = 1; i < aOrden.size(); ++i)
        setTabOrder(aOrden[i - 1], aOrden[i]);

    // ---------------------------------------------------------------- behaviour
    const auto modifica = [this] {
        if (!m_lMostrando)
            oEd.lModify = true;
    };
    // findChildren also reaches the inner line edit of each date edit. That is why eventFilter
    // maps such an inner edit to its date edit.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        connect(e, &QLineEdit::textEdited, this, modifica);
        e->installEventFilter(this);
    }
    for (QDateEdit* d : findChildren<QDateEdit*>()) {
        connect(d, &QDateEdit::dateChanged, this, modifica);
        d->installEventFilter(this);
    }
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, modifica);
    // Muestra's setCheckState also emits itemChanged, so the handler ignores it while Muestra
    // runs. Otherwise it would read back a list that is only partly written.
    connect(oLbxEtiq, &QListWidget::itemChanged, this, [this, modifica] {
        if (m_lMostrando)
            return;
        oEd.aEtiquetas = GETETIQUETAS(oLbxEtiq);
        modifica();
    });
    // Clears the ticked tags and lets Muestra untick every item. This counts as a change of the
    // invoice.
    oHypEtiq->OnClick = [this](TVlmHyperlink*) {
        oEd.aEtiquetas.clear();
        oEd.lModify = true;
        Muestra();
    };
    connect(oGrupoTipo, &QButtonGroup::idToggled, this, [this](int nId, bool lOn) {
        if (m_lMostrando || !lOn)
            return;
        lee();
        oEd.lModify = true;
        // RadTipoChange
        if (nId == 2)
            oEd.SetRepercutido();
        else
            oEd.SetSoportado();
        oEd.AeatCheck();
        Muestra();
    });
    for (int i = 0; i < 3; ++i)
        connect(oCboTipIva[i], &QComboBox::currentIndexChanged, this, [this, i](int n) {
            if (m_lMostrando)
                return;
            lee();
            oEd.aPosIva[i] = n - 1;
            oEd.lModify = true;
            // TipIvaChange: the line opens with its type; line 1 proposes the keys.
            if (i == 0) {
                oEd.AeatCheck(n);
                oEd.BaseDesdeBanco();
            }
            Muestra();
        });
    // The new payment method is passed by index. CambiaFpago decides the cash part and the dues
    // that follow from it.
    connect(oCboFpago, &QComboBox::currentIndexChanged, this, [this](int n) {
        if (m_lMostrando)
            return;
        lee();
        oEd.lModify = true;
        oEd.CambiaFpago(n);
        Muestra();
    });
    // Typing cash or a due amount ticks "Evitar cálculos automáticos" for the dues, so the split
    // the user typed is not recalculated on top of their work. Ticking it runs the toggled
    // handler, which sets lVtoNoCalc.
    for (QLineEdit* e : {static_cast<QLineEdit*>(oEdContado), static_cast<QLineEdit*>(oEdPago[0]),
                         static_cast<QLineEdit*>(oEdPago[1]), static_cast<QLineEdit*>(oEdPago[2])})
        connect(e, &QLineEdit::textEdited, this, [this] { oChkVtoNoCalc->setChecked(true); });  // EdPagoChange
    // A due date counts as the user's only while one of the three due dates has focus. Dates
    // written by Muestra or by a recalculation do not tick the box. The focus flags are added
    // together as integers, so the test passes if any one of them has focus.
    for (int i = 0; i < 3; ++i)
        connect(oDatVto[i], &QDateEdit::dateChanged, this, [this] {
            if (!m_lMostrando && oDatVto[0]->hasFocus() + oDatVto[1]->hasFocus() + oDatVto[2]->hasFocus())
                oChkVtoNoCalc->setChecked(true);
        });
    // Recalculates straight away with the new setting, so the quotas follow the box as soon as it
    // changes.
    connect(oChkIvaNoCalc, &QCheckBox::toggled, this, [this](bool l) {
        if (m_lMostrando)
            return;
        lee();
        oEd.lIvaNoCalc = l;
        oEd.CalculaImportes();
        Muestra();
    });
    // Ticking only records the setting. Unticking recalculates, so the dues return to the
    // automatic split.
    connect(oChkVtoNoCalc, &QCheckBox::toggled, this, [this](bool l) {
        if (m_lMostrando)
            return;
        oEd.lVtoNoCalc = l;
        if (!l) {
            lee();
            oEd.CalculaImportes();
            Muestra();
        }
    });
    // The editor decides what "No crear asiento" changes. The page only redisplays the result.
    connect(oChkNoAsiento, &QCheckBox::toggled, this, [this](bool l) {
        if (m_lMostrando)
            return;
        lee();
        oEd.SinAsiento(l);
        Muestra();
    });
    // No recalculation is needed here. Only the account field's enabled state follows the box, and
    // it never becomes enabled in bank mode.
    connect(oChkDirecto, &QCheckBox::toggled, this, [this](bool l) {
        if (m_lMostrando)
            return;
        oEd.lDirecto = l;
        oEdCtaDirecto->setEnabled(l && !oEd.lBanco);
    });
    // Cash accounting can change the regime key, so ReglaRegimen runs before the page is
    // redisplayed.
    connect(oChkCriterioCaja, &QCheckBox::toggled, this, [this](bool l) {
        if (m_lMostrando)
            return;
        lee();
        oEd.lCriterioCaja = l;
        oEd.ReglaRegimen();
        Muestra();
    });
    // A key typed by hand is marked as the user's own, the same way a key chosen in "Info.
    // Adicional" or loaded with the invoice is marked.
    for (QLineEdit* e : {static_cast<QLineEdit*>(oEdClaveFac), static_cast<QLineEdit*>(oEdClaveReg)})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            // EdClaveFacChar: a key typed is the user's.
            if (e == oEdClaveFac)
                oEd.lClaveFacUsuario = true;
            else
                oEd.lClaveRegUsuario = true;
        });
    // cAbona follows each edit at once, without waiting for the field to be left.
    connect(oEdAbona, &QLineEdit::textEdited, this, [this](const QString& c) { oEd.cAbona = c; });
    connect(oBtnClaveFac, &QPushButton::clicked, this, [this] { claveInfo(false); });
    connect(oBtnClaveReg, &QPushButton::clicked, this, [this] { claveInfo(true); });
    connect(oBtnAeatInfo, &QPushButton::clicked, this, [this] { aeatInfo(); });
    connect(oBtnCriterioCaja, &QPushButton::clicked, this, [this] { pagosCaja(); });
    connect(oBtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(oBtnOkClip, &QPushButton::clicked, this, [this] { BtnOkClipClick(); });
    // Cancel goes through cierra, so in bank mode the bank's callback decides instead of the page
    // simply closing.
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { cierra(); });

    // ---------------------------------------------------------------- what leaving each field does
    const auto fechaSalida = [this](QDateEdit* d) {
        if (auto c = oEd.CompruebaFecha(fechaDe(d))) {
            VLMMSGALERT(*c);
            ponFecha(d, QDate());
        }
        lee();
        if (d == oDatFecha && oEd.dFecha.isValid())
            oEd.dFecha2 = oEd.dFecha;
        oEd.CalculaVencimientos();
        oEd.CheckFactura();
    };
    m_hSalidas.insert(oDatFecha, [this, fechaSalida] { fechaSalida(oDatFecha); });
    m_hSalidas.insert(oDatFecha2, [this, fechaSalida] { fechaSalida(oDatFecha2); });
    // Shared by the document and both ticket fields, since each of them can change the invoice's
    // checks and the proposed keys.
    const auto docSalida = [this] {
        oEd.SetDocum();
        oEd.CheckFactura();
        oEd.AeatCheck();
    };
    m_hSalidas.insert(oEdDocum, docSalida);
    m_hSalidas.insert(oEdTiqIni, docSalida);
    m_hSalidas.insert(oEdTiqFin, docSalida);
    // Looks up the invoice being credited, then proposes the keys again.
    m_hSalidas.insert(oEdAbona, [this] {
        oEd.BuscaAbono();
        oEd.AeatCheck();
    });
    // When the third party already found has exactly the typed code, the field was left unchanged
    // and nothing is looked up again. The lookup may open a picker window, so the page's window
    // takes the keys back afterwards.
    m_hSalidas.insert(oEdSujeto, [this] {
        if (oEd.oSujeto && oEd.oSujeto->value(QStringLiteral("Codigo")).toString() == oEd.cSujeto)
            return;  // left without a change
        oEd.SalidaSujeto(oEd.cSujeto);
        activaVentana();
    });
    // Leaving any amount or type of a VAT line recalculates every total. Leaving a transfer
    // account looks it up as line i+1, because the editor numbers its lines from 1.
    for (int i = 0; i < 3; ++i) {
        m_hSalidas.insert(oEdBase[i], [this] { oEd.CalculaImportes(); });
        m_hSalidas.insert(oEdIva[i], [this] { oEd.CalculaImportes(); });
        m_hSalidas.insert(oEdRec[i], [this] { oEd.CalculaImportes(); });
        m_hSalidas.insert(oCboTipIva[i], [this] { oEd.CalculaImportes(); });
        m_hSalidas.insert(oEdTrasCta[i], [this, i] {
            oEd.SalidaTrasCta(i + 1, oEd.aTrasCta[i]);
            activaVentana();
        });
        // A typed transfer amount is recalculated with lKeep true, and the invoice is then checked
        // again.
        m_hSalidas.insert(oEdTrasImp[i], [this] { oEd.CalculaTraspaso(true); oEd.CheckFactura(); });
        m_hSalidas.insert(oEdPago[i], [this] { oEd.CalculaVencimientos(true); });
        // Empty exits still put these widgets in m_hSalidas. Leaving them therefore runs lee and
        // Muestra, so the page and oEd stay in step.
        m_hSalidas.insert(oDatVto[i], [] {});
    }
    m_hSalidas.insert(oEdContado, [this] { oEd.CalculaVencimientos(true); });
    // A change to the withholding base or rate recomputes the withholding with lKeep true, then
    // the dues that depend on it.
    const auto retSalida = [this] {
        oEd.CalculaRetencion(true);
        oEd.CalculaVencimientos();
    };
    m_hSalidas.insert(oEdBaseRet, retSalida);
    m_hSalidas.insert(oEdPorRet, retSalida);
    m_hSalidas.insert(oEdCuotaRet, [this] { oEd.CalculaVencimientos(); });
    m_hSalidas.insert(oEdCtaDirecto, [this] {
        oEd.SalidaCtaDirecto(oEd.cCtaDirecto);
        activaVentana();
    });
    m_hSalidas.insert(oEdClaveFac, [this] { oEd.AeatCheck(); });
    m_hSalidas.insert(oEdClaveReg, [this] { oEd.AeatCheck(); });
    m_hSalidas.insert(oEdConcep, [] {});

    // Every widget with an exit gets the filter, including the combo boxes, which the line-edit
    // pass above did not reach.
    for (auto it = m_hSalidas.constBegin(); it != m_hSalidas.constEnd(); ++it)
        it.key()->installEventFilter(this);
    // Cancel and the two radio buttons need the filter for the Tab wrap-around in eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(oBtnCancel), static_cast<QWidget*>(oRadRecibida),
                       static_cast<QWidget*>(oRadEmitida)})
        w->installEventFilter(this);
    // The widgets are written once from the editor's starting values, which also sets the buttons'
    // enabled states.
    InvertColors();
    Muestra();
}

// The header labels of the amounts get a fixed colour pair that depends on how dark the background
// is. Null entries are skipped in case this runs before CreateForm has built the labels.
void TFldFactura::InvertColors()
{
    const bool lOscuro = IsDarkBackground(this);
    const QString cCss = lOscuro ? QStringLiteral("color: white; background-color: rgb(64, 0, 64);")
                                 : QStringLiteral("color: black; background-color: rgb(173, 216, 230);");
    for (TVlmLabel* l : aLblImportes)
        if (l)
            l->setStyleSheet(cCss);
}

// Applied again on each show, so a change of palette between shows is picked up.
void TFldFactura::showEvent(QShowEvent* e)
{
    TFormFolder::showEvent(e);
    InvertColors();
}

// ================================================================ values in and out

void TFldFactura::lee()
{
    // Does nothing while Muestra runs, since the widgets may be only partly written at that point.
    // Otherwise it copies every field into oEd, trimming texts other than the concept.
    if (m_lMostrando)
        return;
    oEd.dFecha = fechaDe(oDatFecha);
    oEd.dFecha2 = fechaDe(oDatFecha2);
    oEd.cDocum = oEdDocum->text().trimmed();
    oEd.cAbona = oEdAbona->text().trimmed();
    oEd.cSujeto = oEdSujeto->text().trimmed();
    oEd.cConcep = oEdConcep->text();
    for (int i = 0; i < 3; ++i) {
        // The combo's item 0 is the blank, so index 0 reads as -1 (no type).
        oEd.aPosIva[i] = oCboTipIva[i]->currentIndex() - 1;
        oEd.aBase[i] = leeImporte(oEdBase[i]);
        oEd.aIva[i] = leeImporte(oEdIva[i]);
        oEd.aRec[i] = leeImporte(oEdRec[i]);
        oEd.aTrasCta[i] = oEdTrasCta[i]->text().trimmed();
        oEd.aTrasImp[i] = leeImporte(oEdTrasImp[i]);
        oEd.aVto[i] = fechaDe(oDatVto[i]);
        oEd.aPago[i] = leeImporte(oEdPago[i]);
    }
    oEd.lIvaNoCalc = oChkIvaNoCalc->isChecked();
    oEd.nBaseRet = leeImporte(oEdBaseRet);
    oEd.nPorRet = leeImporte(oEdPorRet);
    oEd.nCuotaRet = leeImporte(oEdCuotaRet);
    oEd.nPosFpago = oCboFpago->currentIndex();
    oEd.nContado = leeImporte(oEdContado);
    oEd.lVtoNoCalc = oChkVtoNoCalc->isChecked();
    oEd.lDirecto = oChkDirecto->isChecked();
    oEd.cCtaDirecto = oEdCtaDirecto->text().trimmed();
    // toLongLong returns 0 for an empty or unparsable text.
    oEd.nTiqIni = oEdTiqIni->text().toLongLong();
    oEd.nTiqFin = oEdTiqFin->text().toLongLong();
    oEd.cClaveFac = oEdClaveFac->text().trimmed();
    oEd.cClaveReg = oEdClaveReg->text().trimmed();
    oEd.lCriterioCaja = oChkCriterioCaja->isChecked();
    oEd.lSinAsiento = oChkNoAsiento->isChecked();
    oEd.aEtiquetas = GETETIQUETAS(oLbxEtiq);
}

void TFldFactura::Muestra()
{
    // The previous flag is saved and put back, so a Muestra started while another is running does
    // not clear the flag early.
    const bool lAntes = m_lMostrando;
    m_lMostrando = true;
    setWindowTitle(oEd.cCaption);
    if (oFolder())
        if (const int n = oFolder()->indexOf(this); n >= 0)
            oFolder()->setTabText(n, oEd.cCaption);
    (oEd.nTipo == 2 ? oRadEmitida : oRadRecibida)->setChecked(true);
    ponFecha(oDatFecha, oEd.dFecha);
    ponFecha(oDatFecha2, oEd.dFecha2);
    oEdDocum->setText(oEd.cDocum);
    oEdAbona->setText(oEd.cAbona);
    // The rectifying label shows whenever an invoice being credited is typed. It names the invoice
    // key when that key starts with 'R', and "R1" otherwise.
    oLblRectifica->setVisible(!oEd.cAbona.trimmed().isEmpty());
    oLblRectifica->setText(QStringLiteral("Rectificativa (%1)")
                               .arg(oEd.cClaveFac.startsWith(QLatin1Char('R')) ? oEd.cClaveFac : QStringLiteral("R1")));
    oLblSujeto->setText(oEd.cLblSujeto);
    oEdSujeto->setText(oEd.cSujeto);
    oEdSujCta->setValue(oEd.cSujCta);
    oEdSujNom->setValue(oEd.cSujNom);
    oEdSujCif->setValue(oEd.cSujCif);
    oEdSujPais->setValue(oEd.cSujPais);
    oEdConcep->setText(oEd.cConcep);
    aLblImportes[2]->setText(oEd.cLblIva);
    aLblImportes[3]->setText(oEd.cLblRec);
    // Each VAT combo gets a blank item followed by oEd.aItemsIva. The items are compared one by
    // one, and the combo is rebuilt only when they differ, so an unchanged list keeps its items.
    // setCurrentIndex of aPosIva+1 turns -1 into the blank item.
    for (int i = 0; i < 3; ++i) {
        QComboBox* cb = oCboTipIva[i];
        QStringList aItems{QString()};
        aItems << oEd.aItemsIva;
        bool lIguales = cb->count() == aItems.size();
        for (int j = 0; lIguales && j < aItems.size(); ++j)
            lIguales = cb->itemText(j) == aItems[j];
        if (!lIguales) {
            cb->clear();
            cb->addItems(aItems);
        }
        cb->setCurrentIndex(oEd.aPosIva[i] + 1);
        const bool lLinea = i == 0 || oEd.aPosIva[i] >= 0;
        oEdBase[i]->setEnabled(lLinea);
        oEdIva[i]->setEnabled(lLinea);
        oEdRec[i]->setEnabled(lLinea);
        oEdBase[i]->setText(importe(oEd.aBase[i]));
        oEdIva[i]->setText(importe(oEd.aIva[i]));
        oEdRec[i]->setText(importe(oEd.aRec[i]));
        oEdTrasCta[i]->setText(oEd.aTrasCta[i]);
        oEdTrasNom[i]->setValue(oEd.aTrasNom[i]);
        oEdTrasImp[i]->setText(importe(oEd.aTrasImp[i]));
        ponFecha(oDatVto[i], oEd.aVto[i]);
        oEdPago[i]->setText(importe(oEd.aPago[i]));
    }
    oEdTotalBase->setValue(importe(oEd.nTotalBase));
    oEdTotalIva->setValue(importe(oEd.nTotalIva));
    oEdTotalRec->setValue(importe(oEd.nTotalRec));
    oEdTotalFra->setValue(importe(oEd.nTotalFra));
    oChkIvaNoCalc->setChecked(oEd.lIvaNoCalc);
    oEdTrasTotal->setValue(importe(oEd.nTrasTotal));
    oEdBaseRet->setText(importe(oEd.nBaseRet));
    oEdPorRet->setText(importe(oEd.nPorRet));
    oEdCuotaRet->setText(importe(oEd.nCuotaRet));
    oEdAsiento->setValue(oEd.nAsientoMostrado);
    oChkNoAsiento->setChecked(oEd.lSinAsiento);
    // "No crear asiento" can be changed only when adding an invoice outside bank mode.
    oChkNoAsiento->setEnabled(oEd.lAlta && !oEd.lBanco);
    oCboFpago->setCurrentIndex(oEd.nPosFpago);
    oEdContado->setText(importe(oEd.nContado));
    oChkDirecto->setChecked(oEd.lDirecto);
    oChkDirecto->setEnabled(!oEd.lBanco);
    oEdCtaDirecto->setText(oEd.cCtaDirecto);
    oEdCtaDirecto->setEnabled(oEd.lDirecto && !oEd.lBanco);
    oDesCtaDirecto->setValue(oEd.cDesCtaDirecto);
    oEdTotalPagos->setValue(importe(oEd.nTotalPagos));
    oChkVtoNoCalc->setChecked(oEd.lVtoNoCalc);
    oEdTiqIni->setText(QString::number(oEd.nTiqIni));
    oEdTiqFin->setText(QString::number(oEd.nTiqFin));
    oEdClaveFac->setText(oEd.cClaveFac);
    oEdClaveReg->setText(oEd.cClaveReg);
    oChkCriterioCaja->setChecked(oEd.lCriterioCaja);
    // "Pagos" needs both the editor's permission and the CriterioCaja page being registered.
    oBtnCriterioCaja->setEnabled(oEd.lPagosCaja && TPageRegistry::HasPage(QStringLiteral("CriterioCaja")));
    for (int i = 0; i < oLbxEtiq->count(); ++i) {
        QListWidgetItem* it = oLbxEtiq->item(i);
        // Tag names are matched without regard to case, so a stored tag ticks the company's tag
        // even when it is spelt with different capitals.
        it->setCheckState(oEd.aEtiquetas.contains(it->text(), Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
    }
    oBtnOk->setEnabled(oEd.lAceptar);
    // A disabled "&Aceptar" says what it waits for.
    oBtnOk->setToolTip(oEd.lAceptar ? QString() : oEd.FaltaParaAceptar());
    oBtnOkClip->setEnabled(oEd.lAceptar && TPageRegistry::HasAction(QStringLiteral("EDITNOTAFACTURA")));
    m_lMostrando = lAntes;
}

// Ignored while Muestra runs and while another exit is running. A message box opened by an exit
// takes the focus away and raises a FocusOut, and that is not a second exit. Widgets without an
// entry in m_hSalidas have no exit.
void TFldFactura::salida(QWidget* w)
{
    if (m_lMostrando || m_lEnSalida)
        return;
    auto it = m_hSalidas.constFind(w);
    if (it == m_hSalidas.constEnd())
        return;
    // A message box shown by the exit takes the focus away: that is no second exit.
    m_lEnSalida = true;
    lee();
    it.value()();
    Muestra();
    m_lEnSalida = false;
}

// ================================================================ modes

bool TFldFactura::Alta(const QString& cTipo)
{
    // The opener can preset the date through the page's dynamic "dFecha" property. When it is
    // absent, the invalid QDate passes no date.
    const QDate d = property("dFecha").toDate();
    oEd.Alta(cTipo, d);
    Muestra();
    QPointer<TFldFactura> p(this);
    // The focus is set after the event loop turns, once the page is shown. The QPointer skips it
    // if the page was destroyed in the meantime. Selecting the day section makes typing replace
    // the day.
    QTimer::singleShot(0, this, [p] {
        if (p) {
            p->oDatFecha->setFocus();
            p->oDatFecha->setSelectedSection(QDateTimeEdit::DaySection);
        }
    });
    return true;
}

bool TFldFactura::Edit(qint64 nAsiento)
{
    const bool lOk = oEd.Edit(nAsiento);
    Muestra();
    // The main window's information panel is filled only when the invoice loaded and the editor
    // produced a text for it.
    if (lOk && !oEd.cInfo.isEmpty()) {
        cInfo = oEd.cInfo;
        SetInfoGroup(cInfo);
    }
    return lOk;
}

bool TFldFactura::DesdeBancos(const TMovimientoBanco& oMov, const TFacturaContable* pFactura)
{
    oEd.DesdeBancos(oMov, pFactura);
    Muestra();
    return true;
}

// ================================================================ accepting

void TFldFactura::enfoca(TFacturaEditor::Foco n)
{
    // Turns the Foco that Comprueba left in nFoco into its widget. SinFoco moves nothing.
    QWidget* w = nullptr;
    switch (n) {
    case E::FocoFecha: w = oDatFecha; break;
    case E::FocoDocum: w = oEdDocum; break;
    case E::FocoSujeto: w = oEdSujeto; break;
    case E::FocoVto1: w = oDatVto[0]; break;
    case E::FocoCtaDirecto: w = oEdCtaDirecto; break;
    case E::FocoTrasCta1: w = oEdTrasCta[0]; break;
    case E::FocoTrasCta2: w = oEdTrasCta[1]; break;
    case E::FocoTrasCta3: w = oEdTrasCta[2]; break;
    case E::FocoTrasImp1: w = oEdTrasImp[0]; break;
    case E::SinFoco: break;
    }
    if (w) {
        activaVentana();
        w->setFocus();
    }
}

// Returns 0 when the invoice cannot be accepted yet or a check stopped it, -1 when the save failed
// or the invoice went to the bank callback, and otherwise the entry number. Callers test these
// values, so a new outcome must keep them apart.
qint64 TFldFactura::BtnOkClick()
{
    // The field being typed in is left first, as a click elsewhere would.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        salida(f);
    lee();
    if (!oEd.lAceptar)
        return 0;
    // Graba can show messages that take the focus. The flag keeps those focus changes from
    // starting exits halfway through the save.
    m_lEnSalida = true;
    const E::Resultado r = oEd.Graba();
    m_lEnSalida = false;
    switch (r) {
    case E::Detenido:
        Muestra();
        enfoca(oEd.nFoco);
        return 0;
    case E::Fallido:
        Muestra();
        return -1;
    case E::SinCambios:
        Close();
        return oEd.nAsientoGrabado;
    case E::Devuelto:
        // In bank mode the invoice is not saved here: the bank page receives oFactura. The -1
        // return keeps BtnOkClipClick from opening notes and makes GuardaCambios report false.
        if (OnFacturaBanco)
            OnFacturaBanco(oEd.oFactura);
        return -1;
    case E::Grabado:
        break;
    }
    const qint64 n = oEd.nAsientoGrabado;
    // The opening page is told about the saved entry through a PostAdd or PostEdit slot taking
    // qint64 when it has one; otherwise its data is read again through SetData. indexOfMethod
    // needs the full signature, while invokeMethod needs only the name.
    if (oFolderPage) {
        // An invoice book is told which invoice changed; any other page reads its data again.
        const char* cMetodo = oEd.lAlta ? "PostAdd(qint64)" : "PostEdit(qint64)";
        if (oFolderPage->metaObject()->indexOfMethod(cMetodo) >= 0)
            QMetaObject::invokeMethod(oFolderPage, oEd.lAlta ? "PostAdd" : "PostEdit", Qt::DirectConnection,
                                      Q_ARG(qint64, n));
        else
            oFolderPage->SetData();
    }
    // When adding, the editor has already prepared the next invoice, so the page stays open with
    // the focus on the day of the date. An edit closes the page.
    if (oEd.lAlta) {
        Muestra();
        oDatFecha->setFocus();
        oDatFecha->setSelectedSection(QDateTimeEdit::DaySection);
    } else {
        Close();
    }
    return n;
}

void TFldFactura::BtnOkClipClick()
{
    const qint64 n = BtnOkClick();
    // Notes are opened only for a real entry number, never for 0 (stopped) or -1 (failed or handed
    // over).
    if (n != 0 && n != -1 && TPageRegistry::HasAction(QStringLiteral("EDITNOTAFACTURA"))) {
        // The notes dialog reads the entry and its title from the application.
        qApp->setProperty("nAsientoNota", n);
        qApp->setProperty("cTituloNota", QStringLiteral("Otros datos de la factura"));
        TPageRegistry::RunAction(QStringLiteral("EDITNOTAFACTURA"), window());
    }
}

bool TFldFactura::HayCambiosSinGuardar() const
{
    // A read-only user's changes are never treated as unsaved changes.
    return oEd.lModify && !oEd.lROnly;
}

// Used when the page is about to be closed with changes. An invoice that cannot be accepted yet
// shows what is missing, in lower case inside one sentence, and is not saved. Only a positive
// entry number counts as saved.
bool TFldFactura::GuardaCambios()
{
    lee();
    if (!oEd.lAceptar) {
        VLMMSGINFO(QStringLiteral("La factura no puede grabarse todavía: ") + oEd.FaltaParaAceptar().toLower() + QLatin1Char('.'));
        return false;
    }
    return BtnOkClick() > 0;
}

void TFldFactura::cierra()
{
    // In bank mode with a callback, the bank side decides what closing means, and the page does
    // not close itself here.
    if (oEd.lBanco && OnCerrarBanco) {
        OnCerrarBanco();
        return;
    }
    Close();
}

void TFldFactura::ForzarRecalculo()
{
    QPointer<TFldFactura> p(this);
    // The recalculation is queued, so it runs after whatever is happening now. The QPointer skips
    // it if the page is gone by then.
    QMetaObject::invokeMethod(this, [p] { if (p) p->WMMorven(1); }, Qt::QueuedConnection);
}

void TFldFactura::WMMorven(int nWParam)
{
    // Only the value 1 triggers the recalculation: read, recalculate the amounts and show.
    if (nWParam != 1)
        return;
    lee();
    oEd.CalculaImportes();
    Muestra();
}

// ================================================================ pickers and dialogs

void TFldFactura::activaVentana()
{
    // Back from a picker window the page's window must take the keys again.
    if (QWidget* w = window(); w && w->isVisible() && !w->isActiveWindow()) {
        // Both calls are made, so the window becomes active for the window system and for Qt's own
        // record of the active window.
        w->activateWindow();
        QApplication::setActiveWindow(w);
    }
}

// Runs the third party lookup as the button does (lBoton true). While the picker is open,
// m_lEnSalida keeps the field's own exit from running. When the party is found, the focus goes on
// to the concept; otherwise it returns to the party field.
void TFldFactura::buscaSujeto()
{
    lee();
    m_lEnSalida = true;
    const bool lOk = oEd.SalidaSujeto(oEd.cSujeto, true);
    m_lEnSalida = false;
    activaVentana();
    Muestra();
    (lOk ? static_cast<QWidget*>(oEdConcep) : static_cast<QWidget*>(oEdSujeto))->setFocus();
}

// The picker for transfer line i; the editor numbers that line i+1. The focus returns to the same
// account field.
void TFldFactura::buscaTrasCta(int i)
{
    lee();
    m_lEnSalida = true;
    oEd.SalidaTrasCta(i + 1, oEd.aTrasCta[i], true);
    m_lEnSalida = false;
    activaVentana();
    Muestra();
    oEdTrasCta[i]->setFocus();
}

// The same picker round trip for the direct-payment account.
void TFldFactura::buscaCtaDirecto()
{
    lee();
    m_lEnSalida = true;
    oEd.SalidaCtaDirecto(oEd.cCtaDirecto, true);
    m_lEnSalida = false;
    activaVentana();
    Muestra();
    oEdCtaDirecto->setFocus();
}

// Shows the list of invoice or regime keys for issued invoices (2) or received ones (1). An
// invoice whose kind is not yet set is shown as received.
void TFldFactura::claveInfo(bool lRegimen)
{
    TFrmClaveOpInfo oFrm(this);
    if (lRegimen)
        oFrm.ShowClaveRegimen(oEd.nTipo == 2 ? 2 : 1);
    else
        oFrm.ShowClaveFactura(oEd.nTipo == 2 ? 2 : 1);
    activaVentana();
}

// Opens the extra SII data with the invoice's stored list and the current keys. Only on acceptance
// (ShowModal returns 1) are the keys chosen there copied and marked as the user's, the list saved
// into oFactura, and the invoice marked as modified.
void TFldFactura::aeatInfo()
{
    lee();
    TFrmAeatExtra oFrm(this);
    oFrm.nTipo = oEd.nTipo == 2 ? 2 : 1;
    oFrm.SetLista(oEd.oFactura.LoadAeatExtra());
    oFrm.SetClaves(oEd.cClaveFac, oEd.cClaveReg);
    oFrm.BrwChange(true);
    if (oFrm.ShowModal() == 1) {
        if (oFrm.lClaveFacturaUsuario()) {
            oEd.cClaveFac = oFrm.ClaveFactura();
            oEd.lClaveFacUsuario = true;
        }
        if (oFrm.lClaveRegimenUsuario()) {
            oEd.cClaveReg = oFrm.ClaveRegimen();
            oEd.lClaveRegUsuario = true;
        }
        oEd.oFactura.SaveAeatExtra(*oFrm.oLista);
        oEd.lModify = true;
    }
    activaVentana();
    Muestra();
}

void TFldFactura::pagosCaja()
{
    // The cash-accounting payments page is opened, or the user hears a beep. The page is then
    // given the shown entry number and the kind "S" or "R".
    auto* oMain = dynamic_cast<TFrmMain*>(FrmMain());
    TFormFolder* p = oMain ? oMain->OpenFolderPage(QStringLiteral("CriterioCaja"), false) : nullptr;
    if (!p) {
        Pitido();
        return;
    }
    QMetaObject::invokeMethod(p, "CargaFactura", Qt::DirectConnection, Q_ARG(qint64, oEd.nAsientoMostrado),
                              Q_ARG(QString, oEd.cTipo()));
}

void TFldFactura::VerDiario()
{
    lee();
    auto* oMain = dynamic_cast<TFrmMain*>(FrmMain());
    // The journal needs a valid invoice date, the main window and the company configuration;
    // without any of them the user hears a beep. The journal's name comes from the configuration
    // entry for issued or received invoices.
    if (!oEd.dFecha.isValid() || !oMain || !OSRV || !OSRV->oRSConfig()) {
        Pitido();
        return;
    }
    const QString cDiario =
        OSRV->oRSConfig()->text(oEd.nTipo == 2 ? QStringLiteral("DiarioFacEmi") : QStringLiteral("DiarioFacRec"));
    // The entries page is pointed at that journal and the invoice's day before its data is read.
    auto* p = qobject_cast<TFldApuntes*>(oMain->OpenFolderPage(QStringLiteral("Apuntes"), false));
    if (!p)
        return;
    p->oDiario.cTipo = cDiario;
    p->oDiario.dDia = oEd.dFecha;
    p->SetData();
}

// The account comes from the focus: the third party's account when the party field has focus,
// otherwise the text of whichever line edit on this page has focus. An empty or unknown account
// falls back to the third party's account, and a beep follows when even that does not exist.
void TFldFactura::VerExtracto()
{
    lee();
    QString cCuenta;
    QWidget* f = QApplication::focusWidget();
    if (f == oEdSujeto)
        cCuenta = oEd.cSujCta;
    else if (auto* e = qobject_cast<QLineEdit*>(f); e && isAncestorOf(e))
        cCuenta = e->text().trimmed();
    if (cCuenta.isEmpty() || !OSRV || !OSRV->ExisteCuenta(cCuenta))
        cCuenta = oEd.cSujCta;
    auto* oMain = dynamic_cast<TFrmMain*>(FrmMain());
    if (cCuenta.isEmpty() || !OSRV || !OSRV->ExisteCuenta(cCuenta) || !oMain
        || !TPageRegistry::HasPage(QStringLiteral("Extracto"))) {
        Pitido();
        return;
    }
    if (TFormFolder* p = oMain->OpenFolderPage(QStringLiteral("Extracto"), false)) {
        QString cCod = cCuenta, cNom;
        double d = 0, h = 0;
        // Looked up only for the account's name, which the statement page receives together with
        // the code.
        OSRV->GetCuentaInfo(cCod, cNom, d, h);
        QMetaObject::invokeMethod(p, "CargaCuenta", Qt::DirectConnection, Q_ARG(QString, cCuenta), Q_ARG(QString, cNom));
    }
}

void TFldFactura::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    // The maintenance group offers the journal and the account statement. The reports group is
    // emptied for this page.
    o->SetOptionList(IFrmMain::Mantenimiento,
                     {{QStringLiteral("&Mostrar diario"), QStringLiteral("diario"), [this] { VerDiario(); }},
                      {QStringLiteral("&Mostrar extracto"), QStringLiteral("extractos"), [this] { VerExtracto(); }}});
    o->SetOptionList(IFrmMain::Informes, {});
    o->SetOptionList(IFrmMain::Otros,
                     {{QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                      {QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { cierra(); }}});
    SetInfoGroup();
}

// ================================================================ keys

bool TFldFactura::eventFilter(QObject* o, QEvent* e)
{
    // Events of objects that are not widgets go straight to the base class.
    if (!o->isWidgetType())
        return TFormFolder::eventFilter(o, e);
    auto* w = static_cast<QWidget*>(o);
    // A date edit's inner line edit reports for its date edit.
    if (auto* d = qobject_cast<QDateEdit*>(w->parentWidget()); d && m_hSalidas.contains(d))
        w = d;
    switch (e->type()) {
    case QEvent::FocusOut:
        // Each widget has at most one exit queued at a time: m_aPendientes ignores further
        // FocusOut events until the queued one has run. The QPointer drops the exit if the widget
        // is destroyed first.
        if (m_hSalidas.contains(w) && !m_lMostrando && !m_aPendientes.contains(w)) {
            QPointer<QWidget> p(w);
            m_aPendientes.insert(w);
            // After the focus has moved, so a message box opened by the exit
            // does not fight the move.
            QMetaObject::invokeMethod(
                this,
                [this, p, w] {
                    m_aPendientes.remove(w);
                    if (p)
                        salida(p);
                },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::FocusIn:
        // Selecting the whole text after the focus event, rather than during it, means the
        // selection is not undone by Qt's own cursor placement. Typing then replaces the amount.
        if (auto* le = qobject_cast<QLineEdit*>(o); le && le->property("importe").toBool())
            QTimer::singleShot(0, le, [le] { le->selectAll(); });
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // F4 with no modifier opens the picker of the party, transfer or direct-payment field it
        // is pressed in, and the key is consumed there.
        if (k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier) {
            if (w == oEdSujeto) {
                buscaSujeto();
                return true;
            }
            for (int i = 0; i < 3; ++i)
                if (w == oEdTrasCta[i]) {
                    buscaTrasCta(i);
                    return true;
                }
            if (w == oEdCtaDirecto) {
                buscaCtaDirecto();
                return true;
            }
        }
        // The keypad's point types the decimal comma.
        if (auto* le = qobject_cast<QLineEdit*>(o); le && le->property("importe").toBool() && k->key() == Qt::Key_Period
            && (k->modifiers() & Qt::KeypadModifier)) {
            le->insert(QStringLiteral(","));
            return true;
        }
        // Tab goes round the form, as in a dialog, never out to the tabs of the folder.
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier) && w == oBtnCancel) {
            (oRadEmitida->isChecked() ? oRadEmitida : oRadRecibida)->setFocus(Qt::TabFocusReason);
            return true;
        }
        if ((k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier)))
            && (w == oRadRecibida || w == oRadEmitida)) {
            oBtnCancel->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // A date is one stop of the form: Tab leaves it instead of walking its sections.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && qobject_cast<QDateEdit*>(w)) {
            if (k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier))
                focusNextChild();
            else
                focusPreviousChild();
            return true;
        }
        // Enter moves to the next field only when the application's lIntroNav property is set.
        // Otherwise the key goes on to the base class.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier
            && qApp->property("lIntroNav").toBool()) {
            focusNextChild();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return TFormFolder::eventFilter(o, e);
}

// ================================================================ registry

void RegistraPaginasFacturas()
{
    // Registers the pickers and the invoice book along with this page under the name "Factura".
    RegistraSelectores();
    RegisterPage<TFldFactura>(QStringLiteral("Factura"));
    RegistraLibroFacturas();
    // The notes dialog saves an invoice's tags as the invoice does: counted
    // on the invoice too.
    TDatosAsiento::bEtiquetasFactura = [](qint64 nAsiento, const QStringList& aEtiquet) {
        TFacturaContable o;
        o.nAsiento = nAsiento;
        o.aEtiquet = aEtiquet;
        return o.GrabaEtiquetas(false);
    };
}
