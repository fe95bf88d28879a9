#include "taxes/TFrmAeatLiqCampos.h"

#include "components/TVlmControls.h"
#include "taxes/core/DefModeloAeat.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

const QStringList kTipos = {QStringLiteral("Alfanumérico"), QStringLiteral("Numérico "), QStringLiteral("Numérico (3,2)"),
                            QStringLiteral("Numérico (11,2)"), QStringLiteral("Numérico (15,2)"),
                            QStringLiteral("Numérico (3,6)"), QStringLiteral("Numérico (1,5)")};

QSpinBox* numero(QWidget* p, int nMax, const char* cNombre)
{
    auto* o = new QSpinBox(p);
    o->setObjectName(QString::fromLatin1(cNombre));
    o->setRange(0, nMax);
    o->setButtonSymbols(QAbstractSpinBox::NoButtons);
    o->setAlignment(Qt::AlignRight);
    o->setFixedWidth(p->fontMetrics().averageCharWidth() * 6 + 16);
    return o;
}

} // namespace

int TFrmAeatLiqCampos::LongitudTipo(int nTipo)
{
    switch (nTipo) {
    case 3: return 5;
    case 4: return 13;
    case 5: return 17;
    case 6: return 9;
    case 7: return 6;
    default: return 0;
    }
}

TFrmAeatLiqCampos::TFrmAeatLiqCampos(QWidget* oParent, int nOrigen, bool lExportable) : TForm(oParent)
{
    setWindowTitle(QStringLiteral("Registro de liquidación AEAT"));
    setObjectName(QStringLiteral("TFrmAeatLiqCampos"));
    nHelpId = 103060;
    lCentered = true;
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    int nFila = 0;
    auto fila = [&](const QString& cEtiqueta, QWidget* o, int nSpan = 1) {
        auto* l = new TVlmLabel(cEtiqueta, this);
        g->addWidget(l, nFila, 0, Qt::AlignRight);
        g->addWidget(o, nFila++, 1, 1, nSpan, Qt::AlignLeft);
        return l;
    };
    oEdNombre = new TVlmEdit(this);
    oEdNombre->setObjectName(QStringLiteral("EdNombre"));
    oEdNombre->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    fila(QStringLiteral("Nombre:"), oEdNombre, 3);
    oEdCasilla = numero(this, 999, "EdCasilla");
    fila(QStringLiteral("Casilla:"), oEdCasilla);
    oCbTipo = new TVlmComboBox(this);
    oCbTipo->setObjectName(QStringLiteral("CbTipo"));
    oCbTipo->addItems(kTipos);
    fila(QStringLiteral("Tipo:"), oCbTipo);
    oChVisible = new QCheckBox(QStringLiteral("Visible"), this);
    oChEditable = new QCheckBox(QStringLiteral("Editable por el usuario"), this);
    oChObligatorio = new QCheckBox(QStringLiteral("Obligatorio que tenga algún valor"), this);
    auto* h = new QHBoxLayout;
    h->addWidget(oChVisible);
    h->addWidget(oChEditable);
    h->addWidget(oChObligatorio);
    h->addStretch();
    g->addLayout(h, nFila++, 1, 1, 3);
    oEdLongitud = numero(this, 999, "EdLongitud");
    oEdLongitud->setToolTip(QStringLiteral("Indica la longitud del campo en el archivo de exportación"));
    oLbLongitud = fila(QStringLiteral("Longitud:"), oEdLongitud);
    oLbLongitud->setVisible(lExportable);
    oEdLongitud->setVisible(lExportable);
    oEdValorFijo = new TVlmEdit(this);
    oEdValorFijo->setObjectName(QStringLiteral("EdValorFijo"));
    oEdValorFijo->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    fila(QStringLiteral("Valor fijo:"), oEdValorFijo);

    v->addWidget(new TVlmLabel(QStringLiteral("Valores posibles:  (utilize el símbolo '·' para BLANCO)"), this));
    oMmValores = new TVlmMemo(this);
    oMmValores->setObjectName(QStringLiteral("MmValores"));
    oMmValores->setToolTip(QStringLiteral("Debe introducir un valor posible por línea con el formato:\r\n"
                                          "'Valor'<espacio>'Descripción'\r\nUtilice '//' para poner comentarios"));
    oMmValores->setFixedHeight(fontMetrics().height() * 5);
    v->addWidget(oMmValores);

    auto* oGrpScript = new TVlmGroupBox(QStringLiteral("Script de cálculo"), this);
    auto* vs = new QVBoxLayout(oGrpScript);
    auto* hs = new QHBoxLayout;
    hs->addWidget(new TVlmLabel(QStringLiteral("Modelo:"), oGrpScript));
    oCbModelo = new TVlmComboBox(oGrpScript);
    oCbModelo->setObjectName(QStringLiteral("CbModelo"));
    oCbModelo->addItems(TDefModeloAeat::OpcionesScript(nOrigen));
    oCbModelo->setCurrentIndex(-1);
    oCbModelo->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    hs->addWidget(oCbModelo, 1);
    vs->addLayout(hs);
    oMmCalculo = new TVlmMemo(oGrpScript);
    oMmCalculo->setObjectName(QStringLiteral("MmCalculo"));
    QFont f(QStringLiteral("Courier New"), 8);
    f.setStyleHint(QFont::Monospace);
    oMmCalculo->setFont(f);
    oMmCalculo->setMinimumHeight(fontMetrics().height() * 8);
    vs->addWidget(oMmCalculo);
    auto* ho = new QHBoxLayout;
    ho->addWidget(new TVlmLabel(QStringLiteral("Orden de ejecución del cálculo:"), oGrpScript));
    oEdCalcOrden = numero(oGrpScript, 3, "EdCalcOrden");
    ho->addWidget(oEdCalcOrden);
    ho->addStretch();
    vs->addLayout(ho);
    v->addWidget(oGrpScript, 1);

    auto* hb = new QHBoxLayout;
    hb->addStretch();
    oBtnAceptar = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnCancelar = new TVlmButton(QStringLiteral("Cancelar"), this);
    oBtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    oBtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    oBtnAceptar->setDefault(true);
    hb->addWidget(oBtnAceptar);
    hb->addWidget(oBtnCancelar);
    v->addLayout(hb);

    connect(oBtnAceptar, &QPushButton::clicked, this, [this] {
        m_oCampo = Campo();
        accept();
    });
    connect(oBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(oCbTipo, &QComboBox::activated, this, [this](int n) {
        if (const int nLong = LongitudTipo(n + 1))
            oEdLongitud->setValue(nLong);
    });
    connect(oCbModelo, &QComboBox::activated, this, [this](int n) {
        oMmCalculo->setPlainText(TDefModeloAeat::AnadeOpcion(oMmCalculo->toPlainText(), oCbModelo->itemText(n)));
        oMmCalculo->moveCursor(QTextCursor::End);
        oMmCalculo->setFocus();
    });
}

void TFrmAeatLiqCampos::Carga(const TAeatModelo::TCampo& c)
{
    m_oCampo = c;
    oEdNombre->setText(c.cNombre);
    oEdCasilla->setValue(c.nCasilla);
    oCbTipo->setCurrentIndex(qBound(0, c.nTipo - 1, int(kTipos.size()) - 1));
    oChVisible->setChecked(c.lVisible);
    oChEditable->setChecked(c.lEditable);
    oChObligatorio->setChecked(c.lObligatorio);
    oEdLongitud->setValue(c.nImpLong);
    oEdValorFijo->setText(c.cValorFijo);
    oMmValores->setPlainText(c.cValoresPosibles);
    oMmCalculo->setPlainText(c.cCalculo);
    oEdCalcOrden->setValue(qBound(0, c.nCalcOrden, 3));
}

TAeatModelo::TCampo TFrmAeatLiqCampos::Campo() const
{
    TAeatModelo::TCampo c = m_oCampo;
    c.cNombre = oEdNombre->text();
    c.nCasilla = oEdCasilla->value();
    c.nTipo = oCbTipo->currentIndex() + 1;
    c.lVisible = oChVisible->isChecked();
    c.lEditable = oChEditable->isChecked();
    c.lObligatorio = oChObligatorio->isChecked();
    c.nImpLong = oEdLongitud->value();
    c.cValorFijo = oEdValorFijo->text();
    // The memos keep the program's own line ends, as the stored scripts have them.
    c.cValoresPosibles = oMmValores->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    c.cCalculo = oMmCalculo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    c.nCalcOrden = oEdCalcOrden->value();
    return c;
}

bool TFrmAeatLiqCampos::Edita(TAeatModelo::TCampo& c)
{
    Carga(c);
    if (ShowModal() != QDialog::Accepted)
        return false;
    c = m_oCampo;
    return true;
}
