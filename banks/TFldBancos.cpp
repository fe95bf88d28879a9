#include "banks/TFldBancos.h"

#include "banks/EditorScriptBancos.h"
#include "banks/core/BancosMaestro.h"
#include "banks/core/TAutomBcoAsist.h"
#include "components/TVlmControls.h"
#include "masters/Buscadores.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFormDataset.h"
#include "shell/TPageRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>

namespace {



void patron(QLineEdit* e, const char* cPatron)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(cPatron)), e));
}

TVlmDbEdit* campo(QWidget* oPadre, const char* cCampo, int nLargo)
{
    auto* e = new TVlmDbEdit(oPadre);
    e->cDataField = QString::fromLatin1(cCampo);
    e->setObjectName(QStringLiteral("Ed") + e->cDataField);
    e->setMaxLength(nLargo);
    e->setFixedWidth(e->fontMetrics().averageCharWidth() * (nLargo + 1) + 16);
    return e;
}

} // namespace

// ---------------------------------------------------------------- banks

TFldBancos::TFldBancos(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Bancos"), QStringLiteral("Bancos"), 9108, QStringLiteral("Bancos"),
                  QStringLiteral("Codigo"), QStringLiteral("Codigo"))
{
    aColumnas = {{QStringLiteral("Código"), QStringLiteral("Codigo"), {}, Qt::AlignCenter},
                 {QStringLiteral("Nombre"), QStringLiteral("Nombre")}};
    aAnchos = {8, 30};
    lConDefecto = false;
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir el banco seleccionado?");
}

std::unique_ptr<TFormInput> TFldBancos::NuevoDialogo() { return std::make_unique<TFrmBancos>(window(), oRSMain); }

bool TFldBancos::PuedeBorrar()
{
    const QString c = bancos::MotivoNoBorrarBanco(Actual(QStringLiteral("Codigo")));
    if (c.isEmpty())
        return true;
    VLMMSGSTOP(c, QStringLiteral("Bancos"));
    return false;
}

std::unique_ptr<TReport> TFldBancos::Report()
{
    auto r = NuevoListado(QStringLiteral("Listado de Bancos"));
    r->AddColumn(Columna(QStringLiteral("Código"), TReport::Field(QStringLiteral("Codigo")), 6, Qt::AlignCenter));
    r->AddColumn(Columna(QStringLiteral("Nombre"), TReport::Field(QStringLiteral("Nombre")), 35));
    r->AddColumn(Columna(
        QStringLiteral("Cuenta Bancaria"),
        [](const TRptRow& w) {
            auto t = [&w](const char* c) { return w.Field(QString::fromLatin1(c)).toString(); };
            return QVariant(bancos::CuentaBancaria(t("CodIban"), t("CodBanco"), t("CodSuc"), t("CodDC"), t("CodCuenta")));
        },
        24));
    r->AddColumn(Columna(QStringLiteral("Cuenta Contable"), TReport::Field(QStringLiteral("CtaConta")), 13));
    return r;
}

TFrmBancos::TFrmBancos(QWidget* oParent, std::shared_ptr<TFormDataset> oDs)
    : TFrmMaestro(oParent, std::move(oDs), QStringLiteral("Bancos"), 9108)
{
    setObjectName(QStringLiteral("TFrmBancos"));
    auto* oCod = CampoTexto(QStringLiteral("Código:"), QStringLiteral("Codigo"), 3, 4);
    patron(oCod, "\\d{0,3}");
    oCod->setToolTip(QStringLiteral("Código del banco"));
    CampoTexto(QStringLiteral("Nombre:"), QStringLiteral("Nombre"), 20, 24);
    CampoTexto(QStringLiteral("Plaza:"), QStringLiteral("Plaza"), 20, 24);
    // A BIC has 8 or 11 characters.
    vlmSoloMayusculas(CampoTexto(QStringLiteral("Bic/Swift:"), QStringLiteral("Swift"), 11, 12));
    patron(CampoTexto(QStringLiteral("Id. para remesas:"), QStringLiteral("SufRem"), 3, 4), "\\d{0,3}");

    // ---- bank account
    auto* gb = new QGroupBox(QStringLiteral("Cuenta bancaria"), this);
    auto* lb = new QVBoxLayout(gb);
    oChkExtranjera = new QCheckBox(QStringLiteral("Extranjera"), gb);
    oChkExtranjera->setObjectName(QStringLiteral("ChkExtranjera"));
    lb->addWidget(oChkExtranjera);
    auto* lf = new QHBoxLayout;
    oEdIban = campo(gb, "CodIban", 34);
    // Any country's IBAN: two letters, then up to 32 letters and digits.
    patron(oEdIban, "[A-Za-z]{0,2}[A-Za-z0-9]{0,32}");
    vlmSoloMayusculas(oEdIban);
    lf->addWidget(oEdIban);
    oNacional = new QWidget(gb);
    auto* ln = new QHBoxLayout(oNacional);
    ln->setContentsMargins(0, 0, 0, 0);
    for (const auto& p : {std::pair{"CodBanco", 4}, std::pair{"CodSuc", 4}, std::pair{"CodDC", 2}, std::pair{"CodCuenta", 10}}) {
        auto* e = campo(oNacional, p.first, p.second);
        patron(e, "\\d*");
        ln->addWidget(e);
    }
    lf->addWidget(oNacional);
    lf->addStretch(1);
    lb->addLayout(lf);
    oCuerpo->addWidget(gb);
    ChkExtranjeraChange();

    // ---- ledger account
    auto* gc = new QGroupBox(QStringLiteral("Cuenta contable"), this);
    auto* lc = new QHBoxLayout(gc);
    oEdCtaConta = campo(gc, "CtaConta", 10);
    oEdCtaConta->setToolTip(bancos::AyudaCuenta());
    vlmSoloMayusculas(oEdCtaConta);
    oBtnCtaConta = new TVlmButton(QStringLiteral("..."), gc);
    oBtnCtaConta->setFixedWidth(32);
    oLbNomCta = new TVlmLabel(QString(), gc);
    oLbNomCta->setMinimumWidth(260);
    lc->addWidget(oEdCtaConta);
    lc->addWidget(oBtnCtaConta);
    lc->addWidget(oLbNomCta, 1);
    oCuerpo->addWidget(gc);

    // ---- third party
    auto* gt = new QGroupBox(QStringLiteral("Tercero (en caso de que el Banco facture a la empresa)"), this);
    auto* lt = new QHBoxLayout(gt);
    oEdTercero = campo(gt, "Tercero", 6);
    patron(oEdTercero, "\\d*");
    oBtnTercero = new TVlmButton(QStringLiteral("..."), gt);
    oBtnTercero->setFixedWidth(32);
    oLbNomTercero = new TVlmLabel(QString(), gt);
    lt->addWidget(oEdTercero);
    lt->addWidget(oBtnTercero);
    lt->addWidget(oLbNomTercero, 1);
    oCuerpo->addWidget(gt);
    Botones();

    connect(oChkExtranjera, &QCheckBox::toggled, this, [this] { ChkExtranjeraChange(); });
    connect(oEdCtaConta, &QLineEdit::editingFinished, this, [this] { EdCtaContaExit(); });
    connect(oBtnCtaConta, &QPushButton::clicked, this, [this] {
        oEdCtaConta->setText(QStringLiteral(">") + oEdCtaConta->text().trimmed());
        EdCtaContaExit();
    });
    connect(oEdTercero, &QLineEdit::editingFinished, this, [this] { EdTerceroExit(); });
    connect(oBtnTercero, &QPushButton::clicked, this, [this] {
        if (auto t = BUSCATERCERO(oEdTercero->text(), true)) {
            oEdTercero->setText(t->value(QStringLiteral("Codigo")).toString());
            oLbNomTercero->setText(t->value(QStringLiteral("Nombre")).toString());
        }
    });
}

void TFrmBancos::ChkExtranjeraChange()
{
    const bool lExt = oChkExtranjera->isChecked();
    oNacional->setVisible(!lExt);
    // A domestic account shows only the country and check digits there.
    oEdIban->setFixedWidth(oEdIban->fontMetrics().averageCharWidth() * ((lExt ? 34 : 4) + 1) + 16);
}

void TFrmBancos::EdCtaContaExit() { bancos::CuentaSale(oEdCtaConta, oLbNomCta); }

void TFrmBancos::EdTerceroExit()
{
    if (oEdTercero->text().trimmed().isEmpty()) {
        oLbNomTercero->clear();
        return;
    }
    const qint64 n = bancos::TerceroBanco(oEdTercero->text());
    oEdTercero->setText(QString::number(n));
    const auto t = n ? OSRV->GetTerceroInfo(n) : std::nullopt;
    oLbNomTercero->setText(t ? t->value(QStringLiteral("Nombre")).toString() : QString());
}

bool TFrmBancos::PreEdit()
{
    oChkExtranjera->setChecked(oEdIban->text().trimmed().size() > 4);
    ChkExtranjeraChange();
    oLbNomCta->setText(TAutomBcoAsist::NombreCuenta(oEdCtaConta->text()));
    if (!oEdTercero->text().trimmed().isEmpty() && oEdTercero->text().trimmed() != QLatin1String("0"))
        EdTerceroExit();
    return true;
}

TAviso TFrmBancos::Comprueba()
{
    bancos::TDatosBanco d;
    d.lAlta = lAppend;
    d.cCodigo = Texto(QStringLiteral("Codigo"));
    d.cNombre = Texto(QStringLiteral("Nombre"));
    d.lExtranjera = oChkExtranjera->isChecked();
    d.cIban = Texto(QStringLiteral("CodIban"));
    d.cBanco = Texto(QStringLiteral("CodBanco"));
    d.cSucursal = Texto(QStringLiteral("CodSuc"));
    d.cDC = Texto(QStringLiteral("CodDC"));
    d.cCuenta = Texto(QStringLiteral("CodCuenta"));
    d.cCtaConta = Texto(QStringLiteral("CtaConta"));
    return bancos::CompruebaBanco(d);
}

bool TFrmBancos::PreSave(bool)
{
    // A foreign account is its IBAN alone; the domestic fields would
    // otherwise keep a number that is no longer the bank's.
    if (oChkExtranjera->isChecked())
        for (const char* c : {"CodBanco", "CodSuc", "CodDC", "CodCuenta"})
            oRS->FieldPut(QString::fromLatin1(c), QString());
    const QString cSuf = Texto(QStringLiteral("SufRem")).trimmed();
    oRS->FieldPut(QStringLiteral("SufRem"), cSuf.isEmpty() ? QString() : cSuf.rightJustified(3, QLatin1Char('0')));
    oRS->FieldPut(QStringLiteral("Tercero"), bancos::TerceroBanco(Texto(QStringLiteral("Tercero"))));
    return true;
}

// ---------------------------------------------------------------- bank concepts

TFldConceptosBancos::TFldConceptosBancos(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Conceptos bancarios"), QStringLiteral("ConceptosBancos"), 9109,
                  QStringLiteral("ConceptosBancarios"), QStringLiteral("Codigo"), QStringLiteral("Codigo"))
{
    aColumnas = {{QStringLiteral("Código"), QStringLiteral("Codigo"), {}, Qt::AlignCenter},
                 {QStringLiteral("Nombre"), QStringLiteral("Nombre")}};
    aAnchos = {8, 30};
    lConDefecto = false;
    lConRefresco = false;
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir el concepto bancario seleccionado?");
}

std::unique_ptr<TFormInput> TFldConceptosBancos::NuevoDialogo()
{
    return std::make_unique<TFrmConceptosBancos>(window(), oRSMain);
}

std::unique_ptr<TReport> TFldConceptosBancos::Report()
{
    auto r = NuevoListado(QStringLiteral("Listado de conceptos bancarios"));
    r->AddColumn(Columna(QStringLiteral("Código"), TReport::Field(QStringLiteral("Codigo")), 6, Qt::AlignCenter));
    r->AddColumn(Columna(QStringLiteral("Nombre"), TReport::Field(QStringLiteral("Nombre")), 40));
    return r;
}

TFrmConceptosBancos::TFrmConceptosBancos(QWidget* oParent, std::shared_ptr<TFormDataset> oDs)
    : TFrmConceptos(oParent, std::move(oDs), QStringLiteral("ConceptosBancarios"))
{
    setObjectName(QStringLiteral("TFrmConceptosBancos"));
    nHelpId = 9109;
}

void TFrmConceptosBancos::showEvent(QShowEvent* e)
{
    setWindowTitle(lAppend ? QStringLiteral("Alta de conceptos bancarios") : QStringLiteral("Edición de conceptos bancarios"));
    TFrmConceptos::showEvent(e);
}

void RegistraPaginasBancosMaestro()
{
    RegisterPage<TFldBancos>(QStringLiteral("Bancos"));
    RegisterPage<TFldConceptosBancos>(QStringLiteral("ConceptosBancos"));
}
