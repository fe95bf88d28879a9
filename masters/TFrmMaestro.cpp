/*
 * Builds and runs the shared layout of master-data record dialogs. The constructor sets up an
 * outer vertical layout holding oCuerpo, whose first item is the oRejilla grid. Etiqueta, Fila and
 * CampoTexto append label and control rows to that grid. Botones must come last, because it
 * appends to the outer layout. Accepting runs Comprueba, and Muestra turns a refusal into a
 * message and focus on the offending control.
 */
#include "masters/TFrmMaestro.h"

#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "platform/ui/VlmMsg.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

TFrmMaestro::TFrmMaestro(QWidget* oParent, std::shared_ptr<TFormDataset> oDs, const QString& cCaption, int nHelp)
    : TFormInput(oParent, std::move(oDs))
{
    nHelpId = nHelp;
    setWindowTitle(cCaption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(14, 14, 14, 10);
    oMain->setSpacing(10);
    oCuerpo = new QVBoxLayout;
    oCuerpo->setSpacing(8);
    oRejilla = new QGridLayout;
    oRejilla->setHorizontalSpacing(10);
    oRejilla->setVerticalSpacing(6);
    // Column 2 takes all spare width, so labels in column 0 and controls in column 1 keep their
    // natural size and stay packed to the left.
    oRejilla->setColumnStretch(2, 1);
    oCuerpo->addLayout(oRejilla);
    oMain->addLayout(oCuerpo);
}

TVlmLabel* TFrmMaestro::Etiqueta(const QString& cTexto, QGridLayout* oGrid, int nFila)
{
    QGridLayout* g = oGrid ? oGrid : oRejilla;
    auto* l = new TVlmLabel(cTexto, this);
    // A negative nFila means the grid's next free row, rowCount().
    g->addWidget(l, nFila < 0 ? g->rowCount() : nFila, 0, Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void TFrmMaestro::Fila(const QString& cEtiqueta, QWidget* oControl, QGridLayout* oGrid)
{
    QGridLayout* g = oGrid ? oGrid : oRejilla;
    // The row is taken once, before the label is added. Adding the label raises rowCount(), and
    // reading it afterwards would put the control one row below its label.
    const int n = g->rowCount();
    if (!cEtiqueta.isEmpty())
        Etiqueta(cEtiqueta, g, n);
    g->addWidget(oControl, n, 1, Qt::AlignLeft | Qt::AlignVCenter);
}

TVlmDbEdit* TFrmMaestro::CampoTexto(const QString& cEtiqueta, const QString& cCampo, int nLargo, int nAncho,
                                    QGridLayout* oGrid)
{
    auto* e = new TVlmDbEdit(this);
    e->cDataField = cCampo;
    e->setObjectName(QStringLiteral("Ed") + cCampo);
    if (nLargo > 0)
        e->setMaxLength(nLargo);
    const QFontMetrics fm(e->font());
    // The width fits nAncho plus one average characters and 16 pixels of frame. With a 7-pixel
    // average and nAncho 10 that is 7*11+16 = 93 pixels.
    e->setFixedWidth(fm.averageCharWidth() * (nAncho + 1) + 16);
    Fila(cEtiqueta, e, oGrid);
    return e;
}

QWidget* TFrmMaestro::Control(const QString& cCampo) const
{
    // Matching ignores case, so "codigo" finds the control bound to "CODIGO". The first match
    // wins.
    for (QWidget* w : DataControls())
        if (DataControlField(w).compare(cCampo, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

QString TFrmMaestro::Texto(const QString& cCampo) const
{
    const QWidget* w = Control(cCampo);
    return w ? DataControlValue(w).toString() : QString();
}

bool TFrmMaestro::Muestra(const TAviso& o)
{
    if (o.ok())
        return true;
    VLMMSGINFO(o.cMensaje);
    // The focus moves only when the refusal names a column that has a bound control. Otherwise
    // only the message is shown.
    if (QWidget* w = Control(o.cCampo)) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }
    return false;
}

void TFrmMaestro::Botones()
{
    auto* oFila = new QHBoxLayout;
    oFila->addStretch(1);
    const QColor oTinta = palette().color(QPalette::ButtonText);
    oBtnAceptar = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnAceptar->setObjectName(QStringLiteral("BtnOk"));
    oBtnAceptar->setIcon(vlmIcono(QStringLiteral("check"), oTinta, 18));
    oBtnAceptar->setDefault(true);
    oBtnAceptar->setMinimumWidth(110);
    oBtnCancelar = new TVlmButton(QStringLiteral("Cancelar"), this);
    oBtnCancelar->setObjectName(QStringLiteral("BtnCancel"));
    oBtnCancelar->setIcon(vlmIcono(QStringLiteral("cancel"), oTinta, 18));
    oBtnCancelar->setMinimumWidth(110);
    oFila->addWidget(oBtnAceptar);
    oFila->addWidget(oBtnCancelar);
    // This assumes layout() is the QVBoxLayout made in the constructor, so the row lands below
    // oCuerpo.
    static_cast<QBoxLayout*>(layout())->addLayout(oFila);
    oBtnOk = oBtnAceptar;
    connect(oBtnAceptar, &QAbstractButton::clicked, this, [this] { BtnOkClick(); });
    // Cancel closes with 2 and accept with 1, the result ShowModal callers compare against.
    connect(oBtnCancelar, &QAbstractButton::clicked, this, [this] { done(2); });
}

void TFrmMaestro::BtnOkClick()
{
    // done(1) is reached only when Comprueba returns an ok TAviso. Otherwise the dialog stays open
    // with the focus on the control Muestra chose.
    if (Muestra(Comprueba()))
        done(1);
}

QSpinBox* TFrmMaestro::EditNumero(QWidget* oPadre, const QString& cCampo, int nDigitos, const QString& cAyuda)
{
    // A local type that is both a QSpinBox and TVlmDataAware, so the spin box can carry cDataField
    // like the other bound controls.
    struct TDbNumero : public QSpinBox, public TVlmDataAware {
        using QSpinBox::QSpinBox;
    };
    auto* e = new TDbNumero(oPadre);
    e->cDataField = cCampo;
    e->setObjectName(QStringLiteral("Ed") + cCampo);
    int nMax = 1;
    for (int i = 0; i < nDigitos; ++i)
        nMax *= 10;
    // The range is 0 to 10^nDigitos - 1. For 3 digits that is 0 to 999, and for 0 digits the range
    // collapses to 0 to 0.
    e->setRange(0, nMax - 1);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setAlignment(Qt::AlignRight);
    // The width allows nDigitos plus one characters and 22 pixels. With a 7-pixel average and 4
    // digits that is 7*5+22 = 57 pixels.
    e->setFixedWidth(e->fontMetrics().averageCharWidth() * (nDigitos + 1) + 22);
    e->setToolTip(cAyuda);
    return e;
}
