#include "banks/TFrmBancosAuto.h"

#include "banks/EditorScriptBancos.h"
#include "banks/core/ReglasBancos.h"
#include "components/TVlmControls.h"
#include "masters/Buscadores.h"
#include "platform/ui/VlmMsg.h"
#include "services/Cuentas.h"
#include "services/TContaServicios.h"
#include "shell/TFormDataset.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

const QStringList kOpNum = {QStringLiteral("--"), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("=")};
const QStringList kOpTexto = {QStringLiteral("--"), QStringLiteral("Igual"), QStringLiteral("Comienza por"),
                              QStringLiteral("Contiene")};
const QString kTitulo = QStringLiteral("Automatismos bancarios norma 43");

}  // namespace

TFrmBancosAuto::TFrmBancosAuto(QWidget* oParent, std::shared_ptr<TFormDataset> oDataset)
    : TFormInput(oParent, std::move(oDataset))
{
    setObjectName(QStringLiteral("TFrmBancosAuto"));
    setWindowTitle(kTitulo);
    nHelpId = HelpId;
    lFirstDCDisabledOnEdit = false;   // the alias may be changed
    auto* oLay = new QVBoxLayout(this);
    oTabs = new QTabWidget(this);
    oLay->addWidget(oTabs, 1);

    // ---- selection criteria
    auto* oPag = new QWidget(oTabs);
    auto* g = new QGridLayout(oPag);
    int nFila = 0;
    auto edit = [&](const char* cCampo, int nMax, const QString& cPatron = QString()) {
        auto* e = new TVlmDbEdit(oPag);
        e->cDataField = QString::fromLatin1(cCampo);
        e->setObjectName(e->cDataField);
        if (nMax > 0)
            e->setMaxLength(nMax);
        if (!cPatron.isEmpty())
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(cPatron), e));
        return e;
    };
    auto combo = [&](const char* cCampo, const QStringList& aTextos, bool lEnteros = false) {
        auto* c = new TVlmDbComboBox(oPag);
        c->cDataField = QString::fromLatin1(cCampo);
        c->setObjectName(c->cDataField);
        for (int i = 0; i < aTextos.size(); ++i)
            c->addItem(aTextos[i], lEnteros ? QVariant(i + 1) : QVariant(QString::number(i + 1)));
        return c;
    };
    auto fila = [&](const QString& cEtiqueta, QWidget* a, QWidget* b = nullptr) {
        g->addWidget(new QLabel(cEtiqueta, oPag), nFila, 0);
        if (b) {
            g->addWidget(a, nFila, 1);
            g->addWidget(b, nFila, 2, 1, 2);
        } else {
            g->addWidget(a, nFila, 1, 1, 3);
        }
        ++nFila;
    };
    fila(QStringLiteral("Alias:"), edit("Alias", 20, QStringLiteral("[A-Za-z0-9]*")));
    fila(QStringLiteral("Nombre:"), edit("Nombre", 60));
    auto* oTipo = combo("Tipo", {QStringLiteral("Directo"), QStringLiteral("Con script")}, true);
    auto* oPrioridad = edit("Prioridad", 3, QStringLiteral("[0-9]*"));
    fila(QStringLiteral("Tipo:"), oTipo, oPrioridad);
    g->addWidget(new QLabel(QStringLiteral("Prioridad:"), oPag), nFila - 1, 2, Qt::AlignRight);
    g->addWidget(oPrioridad, nFila - 1, 3);
    auto* oCpto = new TVlmDbComboBox(oPag);
    oCpto->cDataField = QStringLiteral("CptoComun");
    oCpto->setObjectName(oCpto->cDataField);
    if (OSRV)
        for (const QString& c : OSRV->ArrayConceptosBancarios())
            oCpto->addItem(c, c.left(2));
    fila(QStringLiteral("Concepto común:"), oCpto);
    auto* oPropio = edit("CptoPropio", 3);
    connect(oPropio, &QLineEdit::textEdited, oPropio, [oPropio](const QString& t) {
        if (t != t.toUpper())
            oPropio->setText(t.toUpper());
    });
    fila(QStringLiteral("Cpto. Banco:"), oPropio);
    fila(QStringLiteral("Entidad:"), edit("Entidad", 4, QStringLiteral("[0-9]*")));
    fila(QStringLiteral("Oficina:"), edit("Oficina", 4, QStringLiteral("[0-9]*")));
    fila(QStringLiteral("Nº de cuenta:"), edit("Cuenta", 10, QStringLiteral("[0-9]*")));
    fila(QStringLiteral("Operación:"), combo("Operacion", {QStringLiteral("Cualquiera"), QStringLiteral("Entradas"),
                                                             QStringLiteral("Salidas")}));
    fila(QStringLiteral("Importe:"), combo("ImporteOp", kOpNum), edit("Importe", 15, QStringLiteral("[0-9]*([.,][0-9]{0,2})?")));
    auto* oDocOp = combo("DocumentoOp", kOpNum);
    oDocOp->setToolTip(QStringLiteral("No tiene en cuenta mayúsuculas y minúsculas"));
    fila(QStringLiteral("Documento:"), oDocOp, edit("Documento", 10, QStringLiteral("[0-9]*")));
    fila(QStringLiteral("Referencia 1:"), combo("Referencia1Op", kOpNum), edit("Referencia1", 14, QStringLiteral("[0-9]*")));
    for (const auto& p : {std::pair{"Referencia2", "Referencia 2:"}, std::pair{"Comentario1", "Concepto 1:"},
                          std::pair{"Comentario2", "Concepto 2:"}}) {
        auto* c = combo((QByteArray(p.first) + "Op").constData(), kOpTexto);
        c->setToolTip(QStringLiteral("No tiene en cuenta mayúsuculas y minúsculas"));
        fila(QString::fromUtf8(p.second), c, edit(p.first, 200));
    }

    auto* oGrupo = new QGroupBox(QStringLiteral("Cuentas contables (de contrapartida) y descripción para operaciones de tipo directo"),
                                 oPag);
    oGrupo->setObjectName(QStringLiteral("GrupoCuentas"));
    auto* gc = new QGridLayout(oGrupo);
    oLbNomDebe = new QLabel(oGrupo);
    oLbNomHaber = new QLabel(oGrupo);
    int k = 0;
    for (const auto& p : {std::tuple{"ContraDebe", "DescripDebe", "Debe:"}, std::tuple{"ContraHaber", "DescripHaber", "Haber:"}}) {
        auto* oCta = new TVlmDbEdit(oGrupo);
        oCta->cDataField = QString::fromLatin1(std::get<0>(p));
        oCta->setObjectName(oCta->cDataField);
        oCta->setMaxLength(10);
        // The account's button is made right after it: F2 in the field presses it.
        QLabel* oNom = k == 0 ? oLbNomDebe : oLbNomHaber;
        QPushButton* oBtn = bancos::CuentaConBusqueda(oCta, oNom, oGrupo);
        auto* oDes = new TVlmDbEdit(oGrupo);
        oDes->cDataField = QString::fromLatin1(std::get<1>(p));
        oDes->setObjectName(oDes->cDataField);
        gc->addWidget(new QLabel(QString::fromUtf8(std::get<2>(p)), oGrupo), k, 0);
        gc->addWidget(oCta, k, 1);
        gc->addWidget(oBtn, k, 2);
        gc->addWidget(oNom, k, 3);
        gc->addWidget(oDes, k, 4);
        ++k;
    }
    gc->setColumnStretch(3, 1);
    gc->setColumnStretch(4, 2);
    g->addWidget(oGrupo, nFila++, 0, 1, 4);
    auto* oNota = new QLabel(QStringLiteral("Deje en blanco aquellos campos por los cuales no desee filtrar. El concepto común es "
                                            "obligatorio."),
                             oPag);
    oNota->setStyleSheet(QStringLiteral("color: #B00000;"));
    oNota->setWordWrap(true);
    g->addWidget(oNota, nFila++, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 2);
    oTabs->addTab(oPag, QStringLiteral("Filtro de selección"));

    // ---- script
    auto* oPagS = new QWidget(oTabs);
    auto* ls = new QVBoxLayout(oPagS);
    auto* oBarraS = new QHBoxLayout;
    ls->addLayout(oBarraS);
    auto* oMemo = new TVlmDbMemo(oPagS);
    oMemo->cDataField = QStringLiteral("Script");
    oMemo->setObjectName(oMemo->cDataField);
    oMemo->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    oMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    oScript = oMemo;
    bancos::BotonesScript(oBarraS, oPagS, oMemo);
    oBarraS->addStretch(1);
    ls->addWidget(oMemo, 1);
    oTabs->addTab(oPagS, QStringLiteral("Script de programación"));

    // ---- buttons
    auto* oBotones = new QHBoxLayout;
    auto* oBtnCampos = new TVlmButton(QStringLiteral("Campos de combinación para descripción del apunte"), this);
    oBtnCampos->setObjectName(QStringLiteral("Campos"));
    connect(oBtnCampos, &QPushButton::clicked, this, [] {
        VLMMSGINFO(QStringLiteral("<CPTO_COMUN>: Código concepto común bancario\n<CPTO_BANCO>: Código concepto banco\n"
                                  "<ENTIDAD>: Código de la entidad\n<OFICINA>: Código de la oficina\n"
                                  "<CUENTA>: Código de la cuenta corriente\n<DOCUMENTO>: Número de documento\n"
                                  "<REFERENCIA1>: Referencia 1\n<REFERENCIA2>: Referencia 2\n"
                                  "<CONCEPTO1[Linea*]>: Comentario 1\n<CONCEPTO2[Linea*]>: Comentario 2\n\n"
                                  "* Indica el número de línea del campo [1-5]"),
                   QStringLiteral("Campos de combinación para descripción del apunte en operaciones de tipo directo"));
    });
    auto* oOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oOk->setObjectName(QStringLiteral("Aceptar"));
    auto* oCancel = new TVlmButton(QStringLiteral("Cancelar"), this);
    oCancel->setObjectName(QStringLiteral("Cancelar"));
    oBtnGuardar = new TVlmButton(QStringLiteral("&Guardar ahora"), this);
    oBtnGuardar->setObjectName(QStringLiteral("GuardarAhora"));
    oBotones->addWidget(oBtnCampos);
    oBotones->addStretch(1);
    oBotones->addWidget(oBtnGuardar);
    oBotones->addWidget(oOk);
    oBotones->addWidget(oCancel);
    oLay->addLayout(oBotones);
    oBtnOk = oOk;
    connect(oOk, &QPushButton::clicked, this, [this] {
        if (Valida())
            done(1);
    });
    connect(oCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(oBtnGuardar, &QPushButton::clicked, this, [this] { guardaAhora(); });
    for (const char* c : {"Tipo", "ImporteOp", "DocumentoOp", "Referencia1Op", "Referencia2Op", "Comentario1Op", "Comentario2Op"})
        if (auto* cb = qobject_cast<QComboBox*>(Control(QString::fromLatin1(c))))
            connect(cb, &QComboBox::currentIndexChanged, this, [this] { Habilita(); });
    resize(820, 700);
}

QWidget* TFrmBancosAuto::Control(const QString& cCampo) const
{
    for (QWidget* w : DataControls())
        if (DataControlField(w).compare(cCampo, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

TCiHash TFrmBancosAuto::Valores() const
{
    TCiHash h;
    for (QWidget* w : DataControls())
        h.insert(DataControlField(w), DataControlValue(w));
    return h;
}

void TFrmBancosAuto::InitDCValues()
{
    // A new rule: direct, priority 1, every list on its first item, and the
    // script holding the contract's reminder.
    for (QWidget* w : DataControls())
        if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentIndex(0);
    if (auto* e = qobject_cast<QLineEdit*>(Control(QStringLiteral("Prioridad"))))
        e->setText(QStringLiteral("1"));
    oScript->setPlainText(bancos::ScriptNuevo());
    oBtnGuardar->hide();
    oLbNomDebe->clear();
    oLbNomHaber->clear();
    Habilita();
}

bool TFrmBancosAuto::PreEdit()
{
    oBtnGuardar->show();
    // An operator left empty (a rule from elsewhere) reads as "--".
    for (QWidget* w : DataControls())
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->currentIndex() < 0 && c->count() > 0
                                                   && (DataControlField(w).endsWith(QLatin1String("Op"))
                                                       || DataControlField(w) == QLatin1String("Operacion")))
            c->setCurrentIndex(0);
    for (const auto& p : {std::pair{"ContraDebe", oLbNomDebe}, std::pair{"ContraHaber", oLbNomHaber}}) {
        QString cCodigo = DataControlValue(Control(QString::fromLatin1(p.first))).toString().trimmed(), cNombre;
        double nDebe = 0, nHaber = 0;
        p.second->setText(!cCodigo.isEmpty() && OSRV && OSRV->GetCuentaInfo(cCodigo, cNombre, nDebe, nHaber) ? cNombre : QString());
    }
    Habilita();
    return true;
}

bool TFrmBancosAuto::PreSave(bool lAlta)
{
    // Scripts keep CR LF line ends, as script files and the exchange file do.
    QString c = oScript->toPlainText();
    c.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    oRS->FieldPut(QStringLiteral("Script"), c);
    return true;
}

void TFrmBancosAuto::Habilita()
{
    for (const char* c : {"Importe", "Documento", "Referencia1", "Referencia2", "Comentario1", "Comentario2"}) {
        const QString cCampo = QString::fromLatin1(c);
        auto* cb = qobject_cast<QComboBox*>(Control(cCampo + QStringLiteral("Op")));
        if (QWidget* w = Control(cCampo))
            w->setEnabled(cb && cb->currentIndex() > 0);
    }
    auto* oTipo = qobject_cast<QComboBox*>(Control(QStringLiteral("Tipo")));
    if (auto* oGrupo = findChild<QGroupBox*>(QStringLiteral("GrupoCuentas")))
        oGrupo->setEnabled(oTipo && oTipo->currentIndex() == 0);
}

bool TFrmBancosAuto::Valida()
{
    QStringList aUsados;
    if (lAppend)
        for (int r = 0; r < oRS->rowCount(); ++r)
            aUsados << oRS->value(r, QStringLiteral("Alias")).toString();
    QString cCampo;
    const QString cMsg = bancos::ValidaRegla(Valores(), lAppend, aUsados, cCampo);
    if (cMsg.isEmpty())
        return true;
    VLMMSGALERT(cMsg, kTitulo);
    if (QWidget* w = Control(cCampo)) {
        oTabs->setCurrentIndex(0);
        w->setFocus();
    }
    return false;
}

void TFrmBancosAuto::Prototipo(const QString& cNombre) { bancos::Prototipo(oScript, cNombre); }

void TFrmBancosAuto::guardaAhora()
{
    if (!Valida())
        return;
    if (Save() && oRS->Edit()) {
        AsignaDataset();
        PreEdit();
    }
}
