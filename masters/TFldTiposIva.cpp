#include "masters/TFldTiposIva.h"
#include "masters/TEdCuenta.h"

#include "components/TVlmControls.h"
#include "masters/Buscadores.h"
#include "masters/core/ReglasTiposIva.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "shell/TFormDataset.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString dosDecimales(const QVariant& u)
{
    return Importes::Formato(u.toDouble());
}

const QString kAyudaBusqueda = QStringLiteral(
    "<b>Búsqueda de cuentas</b><br>"
    "Un número busca las cuentas cuyo código empieza por él.<br>"
    "Un punto se sustituye por ceros hasta completar el código (43.1 es 4300000001).<br>"
    "Un texto busca las cuentas que lo contienen en el nombre.<br>"
    "Un texto acabado en % busca las cuentas cuyo nombre empieza por él.");

// A rate edit: two decimals with a decimal comma, up to 99,99.
QDoubleSpinBox* editPorcentaje(QWidget* oPadre, const QString& cCampo)
{
    struct TDbPorcentaje : public QDoubleSpinBox, public TVlmDataAware {
        using QDoubleSpinBox::QDoubleSpinBox;
    };
    auto* e = new TDbPorcentaje(oPadre);
    e->cDataField = cCampo;
    e->setObjectName(QStringLiteral("Ed") + cCampo);
    e->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    e->setDecimals(2);
    e->setRange(0, 99.99);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(80);
    return e;
}

}  // namespace

// ---------------------------------------------------------------- tab

TFldTiposIva::TFldTiposIva(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Tipos de IVA e IGIC"), QStringLiteral("TiposIva"), 103020,
                  QStringLiteral("TiposIva"), QStringLiteral("Codigo"), QStringLiteral("Codigo"))
{
    nAltoFila = 25;
    const Qt::Alignment nDcha = Qt::AlignRight | Qt::AlignVCenter;
    aColumnas = {{QStringLiteral("Código"), QStringLiteral("Codigo"), {}, nDcha},
                 {QStringLiteral("Tipo"), QStringLiteral("Tipo"), {}, Qt::AlignCenter},
                 {QStringLiteral("Clave"), QStringLiteral("Clave"), {}, Qt::AlignCenter},
                 {QStringLiteral("Hacienda"), QStringLiteral("ClaveHacienda"), {}, Qt::AlignCenter},
                 {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
                 {QStringLiteral("Cuota %"), QStringLiteral("Iva"), dosDecimales, nDcha},
                 {QStringLiteral("Rec %"), QStringLiteral("Recargo"), dosDecimales, nDcha},
                 {QStringLiteral("Cuenta Cuota"), QStringLiteral("CuentaIva")},
                 {QStringLiteral("Cuenta Rec."), QStringLiteral("CuentaRec")}};
    aAnchos = {7, 5, 6, 9, 42, 9, 8, 13, 13};
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir el tipo de IVA seleccionado?");
    cFraseDefecto = QStringLiteral("A través de esta opción se establecen los actuales tipos de IVA e IGIC como tipos "
                                   "de IVA e IGIC por defecto para nuevas empresas");
}

std::unique_ptr<TFormInput> TFldTiposIva::NuevoDialogo()
{
    return std::make_unique<TFrmTiposIva>(window(), oRSMain);
}

bool TFldTiposIva::PuedeBorrar()
{
    const QString c = ReglasTiposIva::MotivoNoBorrar(Actual(cClave).toInt());
    if (!c.isEmpty())
        VLMMSGINFO(c);
    return c.isEmpty();
}

std::unique_ptr<TReport> TFldTiposIva::Report()
{
    const QString cTitulo = QStringLiteral("Listado de tipos de IVA e IGIC");
    auto r = std::make_unique<TReport>(cTitulo);
    r->aTitle = {cTitulo};
    r->oHeader = {TRptLine{}};
    r->oDataset = oRSMain;
    const Qt::Alignment nDcha = Qt::AlignRight | Qt::AlignVCenter;
    auto campo = [](const char* c) { return TReport::Field(QString::fromLatin1(c)); };
    r->AddColumn(Columna(QStringLiteral("Código"), campo("Codigo"), 5, nDcha));
    r->AddColumn(Columna(
        QStringLiteral("Tipo"),
        [](const TRptRow& w) {
            return w.Field(QStringLiteral("Tipo")).toInt() == 1 ? QStringLiteral("Sop.") : QStringLiteral("Rep.");
        },
        4));
    r->AddColumn(Columna(QStringLiteral("Clave"), [](const TRptRow& w) { return w.Field(QStringLiteral("Clave")).toString(); },
                         5, nDcha));
    r->AddColumn(Columna(QStringLiteral("Hac."),
                         [](const TRptRow& w) { return w.Field(QStringLiteral("ClaveHacienda")).toString(); }, 4, nDcha));
    r->AddColumn(Columna(QStringLiteral("Nombre"), campo("Nombre"), 40));
    r->AddColumn(Columna(QStringLiteral("Cuota"), [](const TRptRow& w) { return dosDecimales(w.Field(QStringLiteral("Iva"))); },
                         8, Qt::AlignCenter));
    r->AddColumn(Columna(QStringLiteral("Recargo"),
                         [](const TRptRow& w) { return dosDecimales(w.Field(QStringLiteral("Recargo"))); }, 8,
                         Qt::AlignCenter));
    return r;
}

// ---------------------------------------------------------------- dialog

TVlmDbEdit* TFrmTiposIva::cuentaConBusqueda(const QString& cCampo, QToolButton*& oBtn, QWidget* oPadre)
{
    auto* e = new TVlmDbEdit(oPadre);
    e->cDataField = cCampo;
    e->setObjectName(QStringLiteral("Ed") + cCampo);
    e->setMaxLength(10);
    e->setFixedWidth(fontMetrics().averageCharWidth() * 12 + 16);
    e->setToolTip(kAyudaBusqueda);
    oBtn = new QToolButton(oPadre);
    oBtn->setText(QStringLiteral("…"));
    oBtn->setObjectName(QStringLiteral("Btn") + cCampo);
    oBtn->setToolTip(QStringLiteral("Buscar cuenta contable"));
    TEdCuenta::EnlazaEdit(e);
    connect(oBtn, &QToolButton::clicked, this, [e] {
        QString c = e->text();
        if (BUSCACUENTA(c, true))
            e->setText(c);
    });
    return e;
}

TFrmTiposIva::TFrmTiposIva(QWidget* oParent, std::shared_ptr<TFormDataset> oDs)
    : TFrmMaestro(oParent, std::move(oDs), QStringLiteral("Tipos de IVA e IGIC"), 103020)
{
    setObjectName(QStringLiteral("oVlmCargo1_BlackBlue"));
    // Code, kind, name and keys.
    oEdCodigo = CampoTexto(QStringLiteral("Código:"), QStringLiteral("Codigo"), 2, 4);
    oEdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), oEdCodigo));
    oRadTipo = new TVlmDbRadioMenu(this);
    oRadTipo->setObjectName(QStringLiteral("RadTipo"));
    oRadTipo->cDataField = QStringLiteral("Tipo");
    oRadTipo->setItems({QStringLiteral("Soportado"), QStringLiteral("Repercutido")});
    Fila(QStringLiteral("Tipo:"), oRadTipo);
    oEdNombre = CampoTexto(QStringLiteral("Nombre:"), QStringLiteral("Nombre"), 40, 40);
    oCboHac = new TVlmDbComboBox(this);
    oCboHac->setObjectName(QStringLiteral("CboHac"));
    oCboHac->cDataField = QStringLiteral("ClaveHacienda");
    oCboHac->setMinimumWidth(fontMetrics().averageCharWidth() * 56);
    Fila(QStringLiteral("Clave Hacienda:"), oCboHac);
    oCboClave = new TVlmDbComboBox(this);
    oCboClave->setObjectName(QStringLiteral("CboClave"));
    oCboClave->cDataField = QStringLiteral("Clave");
    for (int i = 0; i <= 9; ++i)
        oCboClave->addItem(QString::number(i), i);
    Fila(QStringLiteral("Clave Interna:"), oCboClave);

    auto grupo = [this](const QString& cTitulo, QGridLayout*& g) {
        auto* o = new TVlmGroupBox(cTitulo, this);
        g = new QGridLayout(o);
        g->setHorizontalSpacing(8);
        g->setColumnStretch(4, 1);
        return o;
    };
    // Quota and surcharge, side by side.
    auto* oImportes = new QHBoxLayout;
    QGridLayout* g = nullptr;
    // A rate and its account with the search button.
    auto importe = [&](const QString& cTitulo, const QString& cPor, const QString& cCta, QDoubleSpinBox*& oEdPor,
                       TVlmDbEdit*& oEdCta, QToolButton*& oBtn) {
        auto* o = grupo(cTitulo, g);
        oEdPor = editPorcentaje(o, cPor);
        oEdCta = cuentaConBusqueda(cCta, oBtn, o);
        g->addWidget(new TVlmLabel(QStringLiteral("%:"), o), 0, 0);
        g->addWidget(oEdPor, 0, 1);
        g->addWidget(new TVlmLabel(QStringLiteral("Cuenta contable:"), o), 0, 2);
        g->addWidget(oEdCta, 0, 3);
        g->addWidget(oBtn, 0, 4, Qt::AlignLeft);
        return o;
    };
    auto* oGrpCuota = importe(QStringLiteral("Cuota"), QStringLiteral("Iva"), QStringLiteral("CuentaIva"), oEdPorIva,
                              oEdCtaIva, oBtnCtaIva);
    oGrpRecargo = importe(QStringLiteral("Recargo"), QStringLiteral("Recargo"), QStringLiteral("CuentaRec"), oEdPorRec,
                          oEdCtaRec, oBtnCtaRec);
    oImportes->addWidget(oGrpCuota);
    oImportes->addWidget(oGrpRecargo);
    oCuerpo->addLayout(oImportes);

    // Options of each kind.
    auto* oOpciones = new QHBoxLayout;
    oGrpSoportado = grupo(QStringLiteral("Opciones adicionales para tipo Soportado"), g);
    oChkDeducible = new TVlmDbCheckBox(QStringLiteral("Deducible"), oGrpSoportado);
    oChkDeducible->cDataField = QStringLiteral("Deducible");
    oChkDeducible->setObjectName(QStringLiteral("ChkDeducible"));
    oChkDeducible->setToolTip(QStringLiteral("Un IVA no deducible se lleva a la misma cuenta de gasto que la base imponible"));
    oChkAutoRep = new TVlmDbCheckBox(QStringLiteral("Autorepercutido:"), oGrpSoportado);
    oChkAutoRep->cDataField = QStringLiteral("AutoRep");
    oChkAutoRep->setObjectName(QStringLiteral("ChkAutoRep"));
    QToolButton* oBtnAuto = nullptr;
    oEdCtaIvaAuto = cuentaConBusqueda(QStringLiteral("CuentaIvaAuto"), oBtnAuto, oGrpSoportado);
    oBtnCtaIvaAuto = oBtnAuto;
    oEdCtaIvaAuto->setToolTip(QStringLiteral("Cuenta contable de Iva Autorepercutido"));
    g->addWidget(oChkDeducible, 0, 0, 1, 3);
    g->addWidget(oChkAutoRep, 1, 0);
    g->addWidget(oEdCtaIvaAuto, 1, 1);
    g->addWidget(oBtnCtaIvaAuto, 1, 2, Qt::AlignLeft);
    g->setColumnStretch(4, 0);
    g->setColumnStretch(3, 1);

    oGrpCuotaCero = grupo(QStringLiteral("Opciones adicionales para tipo Repercutido cuota cero"), g);
    oEdSiiClave = new TVlmDbEdit(oGrpCuotaCero);
    oEdSiiClave->cDataField = QStringLiteral("SiiRepCuotaCeroClave");
    oEdSiiClave->setObjectName(QStringLiteral("EdSiiRepCuotaCeroClave"));
    oEdSiiClave->setMaxLength(2);
    oEdSiiClave->setFixedWidth(fontMetrics().averageCharWidth() * 4 + 16);
    oEdSiiClave->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,2}")), oEdSiiClave));
    connect(oEdSiiClave, &QLineEdit::textEdited, oEdSiiClave, [this](const QString& c) {
        if (c != c.toUpper())
            oEdSiiClave->setText(c.toUpper());
    });
    oEdSiiClave->setToolTip(QStringLiteral("E1: Exenta por el artículo 20\nE2: Exenta por el artículo 21\n"
                                           "E3: Exenta por el artículo 22\nE4: Exenta por los artículos 23 y 24\n"
                                           "E5: Exenta por el artículo 25\nE6: Exenta por otros"));
    oRadCuotaCero = new TVlmDbRadioMenu(oGrpCuotaCero);
    oRadCuotaCero->cDataField = QStringLiteral("SiiRepCuotaCeroTipo");
    oRadCuotaCero->setObjectName(QStringLiteral("RadCuotaCero"));
    oRadCuotaCero->setItems({QStringLiteral("No Sujeto"), QStringLiteral("Sujeto, pero Exento")});
    oChkExport = new TVlmDbCheckBox(QStringLiteral("Exportación"), oGrpCuotaCero);
    oChkExport->cDataField = QStringLiteral("SiiRepCuotaCeroExport");
    oChkExport->setObjectName(QStringLiteral("ChkExport"));
    g->addWidget(new TVlmLabel(QStringLiteral("Código SII:"), oGrpCuotaCero), 0, 0);
    g->addWidget(oEdSiiClave, 0, 1, Qt::AlignLeft);
    g->addWidget(oRadCuotaCero, 1, 0, 1, 2);
    g->addWidget(oChkExport, 2, 0, 1, 2);
    oOpciones->addWidget(oGrpSoportado, 1);
    oOpciones->addWidget(oGrpCuotaCero, 1);
    oCuerpo->addLayout(oOpciones);

    // On-line rates and the other options.
    auto* oAbajo = new QHBoxLayout;
    oGrpOnLine = grupo(QStringLiteral("Porcentajes para operaciones de comercio On-Line"), g);
    auto* oExplica = new TVlmLabelEx(QStringLiteral("<b>El formato es el siguiente</b>:<br> <br>Código de país (AA) ; "
                                                    "Porcentaje Iva ; Porcentaje Recargo"),
                                     oGrpOnLine);
    oMemOnLine = new TVlmDbMemo(oGrpOnLine);
    oMemOnLine->cDataField = QStringLiteral("OnLine");
    oMemOnLine->setObjectName(QStringLiteral("MemOnLine"));
    oMemOnLine->setFixedHeight(90);
    g->addWidget(oExplica, 0, 0);
    g->addWidget(oMemOnLine, 0, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 0);
    QGridLayout* gOtros = nullptr;
    auto* oGrpOtros = grupo(QStringLiteral("Otros"), gOtros);
    const QList<QPair<QString, QString>> aOtros = {{QStringLiteral("Incluir en 347"), QStringLiteral("IncluirEn347")},
                                                   {QStringLiteral("En desuso"), QStringLiteral("StandBy")},
                                                   {QStringLiteral("Incluir en 340"), QStringLiteral("IncluirEn340")},
                                                   {QStringLiteral("Es IGIC"), QStringLiteral("EsIgic")}};
    for (int i = 0; i < aOtros.size(); ++i) {
        auto* c = new TVlmDbCheckBox(aOtros[i].first, oGrpOtros);
        c->cDataField = aOtros[i].second;
        c->setObjectName(QStringLiteral("Chk") + aOtros[i].second);
        gOtros->addWidget(c, i % 2, i / 2);
    }
    oAbajo->addWidget(oGrpOnLine, 1);
    oAbajo->addWidget(oGrpOtros);
    oCuerpo->addLayout(oAbajo);
    Botones();

    // FormInitialize: both key lists.
    aClavesSop = ReglasTiposIva::ClavesHacienda(1);
    aClavesRep = ReglasTiposIva::ClavesHacienda(2);
    connect(oRadTipo->buttonGroup(), &QButtonGroup::idClicked, this, [this] { SetClavesHacienda(); });
    connect(oEdPorIva, &QDoubleSpinBox::valueChanged, this, [this] { SetAutoRep(); });
    connect(oChkDeducible, &QAbstractButton::toggled, this, [this] { SetAutoRep(); });
    connect(oChkAutoRep, &QAbstractButton::toggled, this, [this] { SetAutoRep(); });
    connect(oCboHac, &QComboBox::currentIndexChanged, this, [this] { SetAutoRep(); });
    connect(oEdCodigo, &QLineEdit::editingFinished, this, [this] {
        if (lAppend && isVisible())
            EdCodigoExit();
    });
}

int TFrmTiposIva::nTipo() const
{
    return oRadTipo->Value() == 2 ? 2 : 1;
}

void TFrmTiposIva::SetClavesHacienda()
{
    const QVariant uAntes = oCboHac->currentData();
    const QSignalBlocker b(oCboHac);
    oCboHac->clear();
    for (const auto& p : nTipo() == 1 ? aClavesSop : aClavesRep)
        oCboHac->addItem(p.first, p.second);
    oCboHac->setCurrentIndex(qMax(0, oCboHac->findData(uAntes)));
    SetAutoRep();
}

void TFrmTiposIva::SetAutoRep()
{
    ReglasTiposIva::TEstado e;
    e.nTipo = nTipo();
    e.nIva = oEdPorIva->value();
    e.lDeducible = oChkDeducible->isChecked();
    e.lAutoRep = oChkAutoRep->isChecked();
    e.nClaveHacienda = oCboHac->currentData().toInt();
    const ReglasTiposIva::TControles c = ReglasTiposIva::SetAutoRep(e);
    oGrpSoportado->setEnabled(c.lSoportado);
    oGrpCuotaCero->setEnabled(c.lCuotaCero);
    oGrpRecargo->setEnabled(c.lRecargo);
    oChkAutoRep->setEnabled(c.lAutoRep);
    if (oChkAutoRep->isChecked() != c.lAutoRepMarcado) {
        const QSignalBlocker b(oChkAutoRep);
        oChkAutoRep->setChecked(c.lAutoRepMarcado);
    }
    oEdCtaIvaAuto->setEnabled(c.lCuentaAuto);
    oBtnCtaIvaAuto->setEnabled(c.lCuentaAuto);
    oMemOnLine->setEnabled(c.lOnLine);
}

bool TFrmTiposIva::PreAppend()
{
    oRadTipo->setValue(1);
    oChkDeducible->setChecked(true);
    oCboClave->setCurrentIndex(0);
    for (const char* c : {"IncluirEn347", "IncluirEn340"})
        if (auto* o = qobject_cast<QAbstractButton*>(Control(QString::fromLatin1(c))))
            o->setChecked(true);
    SetClavesHacienda();
    return true;
}

bool TFrmTiposIva::PreEdit()
{
    oRadTipo->setValue(oRS->FieldGet(QStringLiteral("Tipo")).toInt() == 2 ? 2 : 1);
    SetClavesHacienda();
    SetDataControlValue(oCboHac, oRS->FieldGet(QStringLiteral("ClaveHacienda")));
    SetAutoRep();
    return true;
}

void TFrmTiposIva::EdCodigoExit()
{
    const TAviso o = ReglasTiposIva::CompruebaCodigo(oEdCodigo->text().toInt());
    if (!o.ok()) {
        VLMMSGINFO(o.cMensaje);
        oEdCodigo->setFocus();
    }
}

TAviso TFrmTiposIva::Comprueba()
{
    if (lAppend) {
        const TAviso o = ReglasTiposIva::CompruebaCodigo(oEdCodigo->text().toInt());
        if (!o.ok())
            return o;
    }
    ReglasTiposIva::TDatos d;
    d.nTipo = nTipo();
    d.nIva = oEdPorIva->value();
    d.nRecargo = oEdPorRec->value();
    d.cCuentaIva = oEdCtaIva->text().trimmed();
    d.cCuentaRec = oEdCtaRec->text().trimmed();
    d.nCuotaCeroTipo = oRadCuotaCero->Value();
    d.cSiiClave = oEdSiiClave->text().trimmed();
    d.lDeducible = oChkDeducible->isChecked();
    const TAviso o = ReglasTiposIva::Acepta(d);
    // What the rules cleared is cleared on screen too, so it is what is saved.
    oEdPorRec->setValue(d.nRecargo);
    oEdCtaRec->setText(d.cCuentaRec);
    oRadCuotaCero->setValue(d.nCuotaCeroTipo);
    if (d.nCuotaCeroTipo == 0 && oRadCuotaCero->buttonGroup()->checkedButton()) {
        oRadCuotaCero->buttonGroup()->setExclusive(false);
        oRadCuotaCero->buttonGroup()->checkedButton()->setChecked(false);
        oRadCuotaCero->buttonGroup()->setExclusive(true);
    }
    oEdSiiClave->setText(d.cSiiClave);
    if (!o.ok())
        return o;
    if (oEdNombre->text().trimmed().isEmpty())
        return {QStringLiteral("No puede dejar el campo 'Nombre' en blanco"), QStringLiteral("Nombre")};
    return {};
}
