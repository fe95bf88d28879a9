/*
 * A wizard dialog that creates or edits one bank automation rule from a single statement movement.
 * It has four stacked pages: the selection criteria, then the generation system and identity, then
 * the direct posting's accounts and description, then the script. The widgets hold no state of
 * their own. Lee copies them into oAsist before every step or test, and Muestra copies oAsist back
 * into them. Callers first pass the movement through SetRegBancoInfo, then call Alta or Edicion,
 * which block in ShowModal and return oAsist.lExito.
 */
#include "banks/TFrmAutomBcoAsist.h"

#include "banks/EditorScriptBancos.h"
#include "components/TVlmControls.h"
#include "invoices/TFacturaContable.h"
#include "journal/TAsientoContable.h"
#include "journal/notas/TFrmShowApunte.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Page titles, indexed by page number minus one in irA. Their order must match the order in which
// the constructor adds the pages.
const char* const kTitulos[] = {"Criterios de selección para el automatismo bancario",
                                "Generación del apunte contable de forma automática", "Sistema de generación directa",
                                "Sistema de generación por programación"};

// Builds the "Comentario" box at the foot of each page: one word-wrapped label inside a group box
// parented to oPadre.
QGroupBox* comentario(QWidget* oPadre, const QString& cTexto)
{
    auto* g = new QGroupBox(QStringLiteral("Comentario"), oPadre);
    auto* l = new QVBoxLayout(g);
    auto* t = new QLabel(cTexto, g);
    t->setWordWrap(true);
    l->addWidget(t);
    return g;
}

// Line edit capped at nMax characters. A non-empty pattern attaches a regular-expression validator
// owned by the edit, so input that cannot match is refused while typing; an empty pattern leaves
// the edit unvalidated.
QLineEdit* edit(QWidget* oPadre, int nMax, const QString& cPatron = QString())
{
    auto* e = new QLineEdit(oPadre);
    e->setMaxLength(nMax);
    if (!cPatron.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(cPatron), e));
    return e;
}


} // namespace

// Pages are added in order 1 to 4, so a page's stack index is its number minus one, which irA
// relies on.
TFrmAutomBcoAsist::TFrmAutomBcoAsist(QWidget* oParent) : TForm(oParent)
{
    setObjectName(QStringLiteral("TFrmAutomBcoAsist"));
    setWindowTitle(QStringLiteral("Asistente para la creación de automatismos bancarios"));
    nHelpId = HelpId;
    lCentered = true;
    auto* l = new QVBoxLayout(this);
    oLbTitulo = new QLabel(this);
    QFont f = oLbTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    oLbTitulo->setFont(f);
    l->addWidget(oLbTitulo);
    oPaginas = new QStackedWidget(this);
    oPaginas->addWidget(pagina1());
    oPaginas->addWidget(pagina2());
    oPaginas->addWidget(pagina3());
    oPaginas->addWidget(pagina4());
    l->addWidget(oPaginas, 1);
    auto* b = new QHBoxLayout;
    oBtnAnterior = new TVlmButton(QStringLiteral("Anterior"), this);
    oBtnSiguiente = new TVlmButton(QStringLiteral("Siguiente"), this);
    oBtnCancelar = new TVlmButton(QStringLiteral("Cancelar"), this);
    b->addStretch(1);
    b->addWidget(oBtnAnterior);
    b->addWidget(oBtnSiguiente);
    b->addWidget(oBtnCancelar);
    l->addLayout(b);
    connect(oBtnAnterior, &QPushButton::clicked, this, [this] { BtnAnteriorClick(); });
    connect(oBtnSiguiente, &QPushButton::clicked, this, [this] { BtnSiguienteClick(); });
    // Cancel closes with result 2, while finishing through Siguiente closes with result 1.
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { done(2); });
    // Shows a document built by a test. A posting is shown as is. An invoice is turned into a
    // posting from its lines dataset and shown that way. When there are no lines, or no document
    // at all, nothing is shown.
    oAsist.bMuestra = [this](const TDocBanco& d) {
        if (d.oAsiento) {
            SHOWAPUNTE(*d.oAsiento, this);
        } else if (d.oFactura) {
            TAsientoContable a;
            if (auto ds = d.Lineas()) {
                a.SetDataset(ds);
                SHOWAPUNTE(a, this);
            }
        }
    };
    resize(760, 600);
    // Starting on page 1 also hides Anterior and sets the Siguiente caption.
    irA(1);
}

TFrmAutomBcoAsist::~TFrmAutomBcoAsist() = default;

// Criteria page. Operation and common concept are disabled because they come from the movement and
// are only displayed.
QWidget* TFrmAutomBcoAsist::pagina1()
{
    auto* p = new QWidget(this);
    auto* v = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    int r = 0;
    oCboOperacion = new QComboBox(p);
    oCboOperacion->addItems({QStringLiteral("Cualquiera"), QStringLiteral("Entradas"), QStringLiteral("Salidas")});
    oCboOperacion->setEnabled(false);
    g->addWidget(new QLabel(QStringLiteral("Operación:"), p), r, 0);
    g->addWidget(oCboOperacion, r++, 1);
    oCboCptoComun = new QComboBox(p);
    // With no OSRV the combo stays empty, and Muestra then selects nothing.
    if (OSRV)
        oCboCptoComun->addItems(OSRV->ArrayConceptosBancarios());
    oCboCptoComun->setEnabled(false);
    g->addWidget(new QLabel(QStringLiteral("Concepto común:"), p), r, 0);
    g->addWidget(oCboCptoComun, r++, 1, 1, 2);
    // Checkbox index 0 to 3 maps to lCptoPropio, lEntidad, lOficina and lCuenta in both Lee and
    // Muestra. Their values are plain labels filled from the movement, not editable.
    const char* aChks[] = {"Concepto bancario:", "Entidad:", "Oficina:", "Cuenta:"};
    for (int i = 0; i < 4; ++i) {
        aChk[i] = new QCheckBox(QString::fromUtf8(aChks[i]), p);
        aLbValor[i] = new QLabel(p);
        aLbValor[i]->setFrameShape(QFrame::StyledPanel);
        aLbValor[i]->setMinimumWidth(120);
        g->addWidget(aChk[i], r, 0);
        g->addWidget(aLbValor[i], r++, 1);
    }
    // The first three rows (amount, document, reference 1) get numeric operators and the other
    // three get text operators. Lee stores the combo index plus one, so "--" is 1 and "Contiene"
    // is 4.
    const QStringList aNum = {QStringLiteral("--"), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("=")};
    const QStringList aTxt = {QStringLiteral("--"), QStringLiteral("Igual"), QStringLiteral("Comienza por"),
                              QStringLiteral("Contiene")};
    const char* aOps[] = {"Importe:", "Documento:", "Referencia 1:", "Referencia 2:", "Concepto 1:", "Concepto 2:"};
    // The amount accepts digits with an optional point or comma and at most two decimals: "12,5"
    // passes, "12.345" is refused. Document and reference 1 take digits only; the last three rows
    // have no validator. The lengths in aLargos pair with the rows by index.
    const QString aPatrones[] = {QStringLiteral("[0-9]*([.,][0-9]{0,2})?"), QStringLiteral("[0-9]*"),
                                 QStringLiteral("[0-9]*"), QString(), QString(), QString()};
    const int aLargos[] = {14, 10, 14, 16, 200, 200};
    for (int i = 0; i < 6; ++i) {
        aCboOp[i] = new QComboBox(p);
        aCboOp[i]->addItems(i < 3 ? aNum : aTxt);
        if (i >= 3)
            aCboOp[i]->setToolTip(QStringLiteral("No tiene en cuenta mayúsuculas y minúsculas"));
        aEdValor[i] = edit(p, aLargos[i], aPatrones[i]);
        g->addWidget(new QLabel(QString::fromUtf8(aOps[i]), p), r, 0);
        g->addWidget(aCboOp[i], r, 1);
        g->addWidget(aEdValor[i], r++, 2);
    }
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    v->addWidget(comentario(
        p, QStringLiteral("Marque los criterios que debe cumplir un movimiento para que se le aplique este automatismo. "
                          "Unos criterios demasiado estrictos harán que el automatismo sólo sirva para este movimiento; "
                          "unos demasiado amplios tampoco son aconsejables, porque tomarían movimientos que no le "
                          "corresponden. La operación y el concepto común vienen del movimiento y no pueden cambiarse. "
                          "El concepto propio del banco suele ser un buen criterio.")));
    v->addStretch(1);
    return p;
}

// Page for the generation type, priority and identity. The spin box starts hidden; Muestra shows
// either it or the Alta/Baja radios, depending on whether the rule is new.
QWidget* TFrmAutomBcoAsist::pagina2()
{
    auto* p = new QWidget(this);
    auto* v = new QVBoxLayout(p);
    auto* gs = new QGroupBox(QStringLiteral("Sistema de generación"), p);
    auto* ls = new QHBoxLayout(gs);
    oRadDirecto = new QRadioButton(QStringLiteral("Directo"), gs);
    oRadScript = new QRadioButton(QStringLiteral("Por programación"), gs);
    oRadDirecto->setChecked(true);
    ls->addWidget(oRadDirecto);
    ls->addWidget(oRadScript);
    ls->addStretch(1);
    auto* gp = new QGroupBox(QStringLiteral("Nivel de Prioridad"), p);
    auto* lp = new QHBoxLayout(gp);
    oRadAlta = new QRadioButton(QStringLiteral("Alta"), gp);
    oRadBaja = new QRadioButton(QStringLiteral("Baja"), gp);
    oRadAlta->setChecked(true);
    oSpnPrioridad = new QSpinBox(gp);
    oSpnPrioridad->setRange(0, 9999);
    oSpnPrioridad->setVisible(false);
    lp->addWidget(oRadAlta);
    lp->addWidget(oRadBaja);
    lp->addWidget(oSpnPrioridad);
    lp->addStretch(1);
    auto* fila = new QHBoxLayout;
    fila->addWidget(gs, 1);
    fila->addWidget(gp, 1);
    v->addLayout(fila);
    auto* gi = new QGroupBox(QStringLiteral("Identificación del automatismo"), p);
    auto* li = new QGridLayout(gi);
    // Alias: letters and digits only, up to 10. Muestra makes it read-only when an existing rule
    // is edited.
    oEdAlias = edit(gi, 10, QStringLiteral("[A-Za-z0-9]*"));
    oEdAlias->setMaximumWidth(140);
    oEdNombre = edit(gi, 60);
    li->addWidget(new QLabel(QStringLiteral("Alias:"), gi), 0, 0);
    li->addWidget(oEdAlias, 0, 1, Qt::AlignLeft);
    li->addWidget(new QLabel(QStringLiteral("Descripción:"), gi), 1, 0);
    li->addWidget(oEdNombre, 1, 1);
    v->addWidget(gi);
    v->addWidget(comentario(
        p, QStringLiteral("Directo: el apunte tiene dos líneas, la del banco y su contrapartida, con la descripción que "
                          "indique. Por programación: un script construye el apunte o la factura. Cuando varios "
                          "automatismos aceptan un mismo movimiento se aplica el de mayor prioridad, por lo que los más "
                          "restrictivos deben tener una prioridad más alta.")));
    v->addStretch(1);
    return p;
}

// Page for the direct system: the two accounts, a test, and the posting description with its merge
// fields.
QWidget* TFrmAutomBcoAsist::pagina3()
{
    auto* p = new QWidget(this);
    auto* v = new QVBoxLayout(p);
    auto* gc = new QGroupBox(QStringLiteral("Cuentas contables"), p);
    auto* lc = new QGridLayout(gc);
    // Places one account row in grid row r: label, code edit, lookup button and name label. The
    // name label is created first because the lookup fills it.
    auto cuenta = [&](int r, const QString& cEtiqueta, QLineEdit*& oEd, QPushButton*& oBtn, QLabel*& oNom) {
        // The account's button is made right after it: F2 in the field presses it.
        oNom = new QLabel(gc);
        oEd = edit(gc, 10);
        oEd->setMaximumWidth(130);
        oBtn = bancos::CuentaConBusqueda(oEd, oNom, gc);
        lc->addWidget(new QLabel(cEtiqueta, gc), r, 0);
        lc->addWidget(oEd, r, 1);
        lc->addWidget(oBtn, r, 2);
        lc->addWidget(oNom, r, 3);
    };
    cuenta(0, QStringLiteral("Debe:"), oEdDebe, oBtnDebe, oLbNomDebe);
    cuenta(1, QStringLiteral("Haber:"), oEdHaber, oBtnHaber, oLbNomHaber);
    lc->setColumnStretch(3, 1);
    oBtnTestDirecto = new TVlmButton(QStringLiteral("Test"), gc);
    // The test button spans both account rows in the last column.
    lc->addWidget(oBtnTestDirecto, 0, 4, 2, 1);
    v->addWidget(gc);
    auto* gd = new QGroupBox(QStringLiteral("Descripción del apunte"), p);
    auto* ld = new QGridLayout(gd);
    oEdDescrip = edit(gd, 60);
    ld->addWidget(oEdDescrip, 0, 0, 1, 3);
    oCboMacros = new QComboBox(gd);
    oCboMacros->addItems({QStringLiteral("<CPTO_COMUN>: Código concepto común bancario"),
                          QStringLiteral("<CPTO_BANCO>: Código concepto banco"),
                          QStringLiteral("<ENTIDAD>: Código de la entidad"), QStringLiteral("<OFICINA>: Código de la oficina"),
                          QStringLiteral("<CUENTA>: Código de la cuenta corriente"),
                          QStringLiteral("<DOCUMENTO>: Número de documento"), QStringLiteral("<REFERENCIA1>: Referencia 1"),
                          QStringLiteral("<REFERENCIA2>: Referencia 2"), QStringLiteral("<CONCEPTO1[?]>: Comentario 1"),
                          QStringLiteral("<CONCEPTO2[?]>: Comentario 2")});
    oBtnInsertar = new TVlmButton(QStringLiteral("Insertar"), gd);
    ld->addWidget(new QLabel(QStringLiteral("Inserción de campo de combinación:"), gd), 1, 0);
    ld->addWidget(oCboMacros, 1, 1);
    ld->addWidget(oBtnInsertar, 1, 2);
    ld->setColumnStretch(1, 1);
    // Inserts only the code before ": " at the cursor. For example, "<ENTIDAD>: Código de la
    // entidad" inserts "<ENTIDAD>". Focus then returns to the description so typing can continue.
    connect(oBtnInsertar, &QPushButton::clicked, this, [this] {
        oEdDescrip->insert(oCboMacros->currentText().section(QStringLiteral(": "), 0, 0));
        oEdDescrip->setFocus();
    });
    v->addWidget(gd);
    v->addWidget(comentario(
        p, QStringLiteral("La cuenta del banco ya figura en el lado que le corresponde (en el Debe para las entradas y en "
                          "el Haber para las salidas); sólo falta la cuenta de contrapartida y una descripción de hasta "
                          "60 caracteres. Los campos de combinación se sustituyen por los datos de cada movimiento; en "
                          "los comentarios, el número entre corchetes indica la línea (de 1 a 5) que se toma.")));
    v->addStretch(1);
    // Lee runs first so the checks see the current widget values. The test stops if ValidaDirecto
    // fails, or if the filters do not select the loaded movement, since the test is built from
    // that movement.
    connect(oBtnTestDirecto, &QPushButton::clicked, this, [this] {
        Lee();
        if (!oAsist.ValidaDirecto())
            return;
        if (!oAsist.ProbarFiltro()) {
            VLMMSGALERT(QStringLiteral("Los filtros establecidos no incluyen al registro actual. Imposible continuar."),
                        windowTitle());
            return;
        }
        oAsist.TestDirect(true);
    });
    return p;
}

// Script page: the editor, the buttons from bancos::BotonesScript, a cursor position label and a
// test button.
QWidget* TFrmAutomBcoAsist::pagina4()
{
    auto* p = new QWidget(this);
    auto* v = new QVBoxLayout(p);
    auto* b = new QHBoxLayout;
    oScript = new QPlainTextEdit(p);
    oScript->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    oScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    bancos::BotonesScript(b, p, oScript);
    b->addStretch(1);
    oLbPosicion = new QLabel(QStringLiteral("Fila: 0 - Col: 0"), p);
    b->addWidget(oLbPosicion);
    oBtnTestScript = new TVlmButton(QStringLiteral("Test"), p);
    b->addWidget(oBtnTestScript);
    v->addLayout(b);
    v->addWidget(oScript, 1);
    v->addWidget(comentario(
        p, QStringLiteral("Parta de los prototipos de apunte o de factura y adáptelos a su caso. Para cualquier duda "
                          "consulte con el servicio técnico.")));
    // Shows a 1-based line and column, so the first character of the first line reads "Línea: 1 -
    // Col: 1".
    connect(oScript, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor c = oScript->textCursor();
        oLbPosicion->setText(QStringLiteral("Línea: %1 - Col: %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
    });
    // The script test checks only the filter, without ValidaDirecto, because the accounts and
    // description belong to the direct system.
    connect(oBtnTestScript, &QPushButton::clicked, this, [this] {
        Lee();
        if (!oAsist.ProbarFiltro()) {
            VLMMSGALERT(QStringLiteral("Los filtros establecidos no incluyen al registro actual. Imposible continuar."),
                        windowTitle());
            return;
        }
        oAsist.TestScript(true);
    });
    return p;
}

// Hands the movement, bank name and bank account to oAsist, then refreshes every widget from it.
void TFrmAutomBcoAsist::SetRegBancoInfo(const TMovBanco& oRegistro, const QString& cBcoNombre, const QString& cBcoCuenta)
{
    oAsist.SetRegBancoInfo(oRegistro, cBcoNombre, cBcoCuenta);
    Muestra();
}

// lAlta must be set before Muestra so that the priority radios show and the alias stays editable.
// The result is whatever oAsist.lExito holds once the modal loop ends.
bool TFrmAutomBcoAsist::Alta()
{
    oAsist.lAlta = true;
    Muestra();
    irA(1);
    ShowModal();
    return oAsist.lExito;
}

// Loads the rule under cAlias into oAsist. If that fails, the method returns false without showing
// the dialog.
bool TFrmAutomBcoAsist::Edicion(const QString& cAlias)
{
    if (!oAsist.Edicion(cAlias))
        return false;
    Muestra();
    irA(1);
    ShowModal();
    return oAsist.lExito;
}

void TFrmAutomBcoAsist::Lee()
{
    TAutomBcoAsist& a = oAsist;
    a.lCptoPropio = aChk[0]->isChecked();
    a.lEntidad = aChk[1]->isChecked();
    a.lOficina = aChk[2]->isChecked();
    a.lCuenta = aChk[3]->isChecked();
    int* aOps[] = {&a.nImporteOp, &a.nDocumentoOp, &a.nReferencia1Op, &a.nReferencia2Op, &a.nComentario1Op, &a.nComentario2Op};
    QString* aVals[] = {&a.cImporte, &a.cDocumento, &a.cReferencia1, &a.cReferencia2, &a.cComentario1, &a.cComentario2};
    // Each operator is stored as its combo index plus one, matching Muestra's minus one; ">" on
    // the amount row becomes 2.
    for (int i = 0; i < 6; ++i) {
        *aOps[i] = aCboOp[i]->currentIndex() + 1;
        // The concepts keep their line ends: the edit shows them flattened.
        if (i < 4 || aEdValor[i]->isModified())
            *aVals[i] = aEdValor[i]->text();
    }
    // The type is stored as 1 for direct and 2 for script, the same mapping Muestra uses.
    a.nTipo = oRadDirecto->isChecked() ? 1 : 2;
    a.lPrioridadAlta = oRadAlta->isChecked();
    // The spin value is read even when the spin is hidden for a new rule; it then holds what
    // Muestra last set.
    a.nPrioridad = oSpnPrioridad->value();
    a.cAlias = oEdAlias->text();
    a.cNombre = oEdNombre->text();
    a.cDebe = oEdDebe->text();
    a.cHaber = oEdHaber->text();
    // The account names come from the labels that the account lookup fills, not from any edit.
    a.cNomDebe = oLbNomDebe->text();
    a.cNomHaber = oLbNomHaber->text();
    a.cDescrip = oEdDescrip->text();
    // Line ends are normalised in two passes: CRLF to LF, then every LF to CRLF. Mixed text
    // "a\r\nb\nc" becomes "a\r\nb\r\nc", with no doubled "\r\r\n".
    a.cScript = oScript->toPlainText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'),
                                                                                                  QStringLiteral("\r\n"));
}

// Copies oAsist and its movement into the widgets. It is called after loading a movement and
// before each modal run.
void TFrmAutomBcoAsist::Muestra()
{
    const TAutomBcoAsist& a = oAsist;
    const TMovBanco& m = a.oRegBanco;
    // nOperacion is 1-based, so 3 selects "Salidas".
    oCboOperacion->setCurrentIndex(a.nOperacion - 1);
    // Selects the first concept whose text starts with the movement's common concept code. An
    // empty code or no match leaves the selection unchanged.
    for (int i = 0; i < oCboCptoComun->count(); ++i)
        if (!m.cCptoComun.isEmpty() && oCboCptoComun->itemText(i).startsWith(m.cCptoComun)) {
            oCboCptoComun->setCurrentIndex(i);
            break;
        }
    const bool aChecks[] = {a.lCptoPropio, a.lEntidad, a.lOficina, a.lCuenta};
    const QString aValores[] = {m.cCptoPropio, m.cEntidad, m.cOficina, m.cCuenta};
    for (int i = 0; i < 4; ++i) {
        aChk[i]->setChecked(aChecks[i]);
        aLbValor[i]->setText(aValores[i]);
    }
    const int aOps[] = {a.nImporteOp, a.nDocumentoOp, a.nReferencia1Op, a.nReferencia2Op, a.nComentario1Op, a.nComentario2Op};
    const QString aVals[] = {a.cImporte, a.cDocumento, a.cReferencia1, a.cReferencia2, a.cComentario1, a.cComentario2};
    for (int i = 0; i < 6; ++i) {
        aCboOp[i]->setCurrentIndex(aOps[i] - 1);
        aEdValor[i]->setText(aVals[i]);
        // Clearing the modified flag is what lets Lee keep the stored concept text unless the user
        // types in the field.
        aEdValor[i]->setModified(false);
        // The concept rows show their full stored text as a tooltip, since the edit shows it on
        // one line.
        if (i >= 4)
            aEdValor[i]->setToolTip(aVals[i]);
    }
    (a.nTipo == 1 ? oRadDirecto : oRadScript)->setChecked(true);
    (a.lPrioridadAlta ? oRadAlta : oRadBaja)->setChecked(true);
    // New rules pick high or low priority; edited rules show the numeric priority instead.
    oRadAlta->setVisible(a.lAlta);
    oRadBaja->setVisible(a.lAlta);
    oSpnPrioridad->setVisible(!a.lAlta);
    oSpnPrioridad->setValue(a.nPrioridad);
    oEdAlias->setText(a.cAlias);
    oEdAlias->setReadOnly(!a.lAlta);
    oEdNombre->setText(a.cNombre);
    oEdDebe->setText(a.cDebe);
    oEdHaber->setText(a.cHaber);
    oLbNomDebe->setText(a.cNomDebe);
    oLbNomHaber->setText(a.cNomHaber);
    // Exactly one account side is editable. When lDebeFijo is set, Debe is locked and Haber is
    // open; otherwise it is the reverse.
    oEdDebe->setEnabled(!a.lDebeFijo);
    oBtnDebe->setEnabled(!a.lDebeFijo);
    oEdHaber->setEnabled(a.lDebeFijo);
    oBtnHaber->setEnabled(a.lDebeFijo);
    oEdDescrip->setText(a.cDescrip);
    // Setting the text only when it differs avoids resetting the editor's cursor and undo history
    // on every refresh.
    if (oScript->toPlainText() != a.cScript)
        oScript->setPlainText(a.cScript);
}

// Records the page in oAsist, then shows its stack page and title. Anterior is hidden on page 1,
// and Siguiente reads "Terminar" whenever oAsist reports the last page.
void TFrmAutomBcoAsist::irA(int nPagina)
{
    oAsist.nPagina = nPagina;
    oPaginas->setCurrentIndex(nPagina - 1);
    oLbTitulo->setText(QString::fromUtf8(kTitulos[nPagina - 1]));
    oBtnAnterior->setVisible(nPagina > 1);
    oBtnSiguiente->setText(oAsist.UltimaPagina() ? QStringLiteral("Terminar") : QStringLiteral("Siguiente"));
}

// Lee runs first so oAsist decides the step on the current values. Terminado closes with result 1;
// any other result shows the page oAsist now holds.
void TFrmAutomBcoAsist::BtnSiguienteClick()
{
    Lee();
    const TAutomBcoAsist::Paso n = oAsist.Siguiente();
    if (n == TAutomBcoAsist::Terminado) {
        done(1);
        return;
    }
    irA(oAsist.nPagina);
}

// The widgets are read before going back, so values typed on this page survive the move.
void TFrmAutomBcoAsist::BtnAnteriorClick()
{
    Lee();
    oAsist.Anterior();
    irA(oAsist.nPagina);
}
