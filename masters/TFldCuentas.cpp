#include "masters/TFldCuentas.h"

#include "components/TVlmControls.h"
#include "masters/TSelectores.h"
#include "masters/core/ReglasMaestros.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFormDataset.h"
#include "shell/TFrmMainLink.h"

#include <QRegularExpressionValidator>

namespace {

QString textoTipo(const QVariant& u)
{
    return u.toString() == QStringLiteral("D") ? QStringLiteral("Debe") : QStringLiteral("Haber");
}

QList<TModeloLista::TColumna> columnasCuentas()
{
    return {{QStringLiteral("Código"), QStringLiteral("Codigo")},
            {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
            {QStringLiteral("Tipo"), QStringLiteral("Tipo"), textoTipo, Qt::AlignCenter}};
}

std::unique_ptr<TReport> listadoCuentas(TFldMaestro& o, const QString& cTitulo, int nCodigo, int nNombre)
{
    auto r = std::make_unique<TReport>(cTitulo);
    r->aTitle = {cTitulo};
    r->oHeader = {TRptLine{}};
    r->oDataset = o.oRSMain;
    r->AddColumn(TFldMaestro::Columna(QStringLiteral("Código"), TReport::Field(QStringLiteral("Codigo")), nCodigo));
    r->AddColumn(TFldMaestro::Columna(QStringLiteral("Nombre"), TReport::Field(QStringLiteral("Nombre")), nNombre));
    r->AddColumn(TFldMaestro::Columna(
        QStringLiteral("Tipo"), [](const TRptRow& w) { return textoTipo(w.Field(QStringLiteral("Tipo"))); }, 5));
    return r;
}

}  // namespace

TVlmDbComboBox* CreaComboTipoCuenta(QWidget* oParent)
{
    auto* c = new TVlmDbComboBox(oParent);
    c->cDataField = QStringLiteral("Tipo");
    c->setObjectName(QStringLiteral("CboTipo"));
    c->addItem(QStringLiteral("Debe"), QStringLiteral("D"));
    c->addItem(QStringLiteral("Haber"), QStringLiteral("H"));
    c->setMinimumWidth(120);
    return c;
}

// ---------------------------------------------------------------- grouping accounts

TFldCtasAgrup::TFldCtasAgrup(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Cuentas agrupación"), QStringLiteral("CtasAgrup"), 103000,
                  QStringLiteral("CtasAgrup"), QStringLiteral("Codigo"), QStringLiteral("Codigo"))
{
    aColumnas = columnasCuentas();
    aAnchos = {10, 62, 8};
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir la cuenta de agrupación seleccionada?");
    cFraseDefecto = QStringLiteral("A través de esta opción se establece la actual configuración de cuentas de "
                                   "agrupación como configuración por defecto para nuevas empresas");
}

std::unique_ptr<TFormInput> TFldCtasAgrup::NuevoDialogo()
{
    return std::make_unique<TFrmCtasAgrup>(window(), oRSMain);
}

bool TFldCtasAgrup::PuedeBorrar()
{
    const QString c = ReglasMaestros::MotivoNoBorrarCtaAgrup(Actual(cClave).toString());
    if (!c.isEmpty())
        VLMMSGALERT(c);
    return c.isEmpty();
}

std::unique_ptr<TReport> TFldCtasAgrup::Report()
{
    return listadoCuentas(*this, QStringLiteral("Listado de cuentas de agrupación"), 6, 65);
}

TFrmCtasAgrup::TFrmCtasAgrup(QWidget* oParent, std::shared_ptr<TFormDataset> oDs)
    : TFrmMaestro(oParent, std::move(oDs), QStringLiteral("Cuentas de agrupación"), 103000)
{
    setObjectName(QStringLiteral("oVlmCargo1_BlackBlue"));
    oEdCodigo = CampoTexto(QStringLiteral("Código:"), QStringLiteral("Codigo"), 6, 8);
    oEdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), oEdCodigo));
    oEdNombre = CampoTexto(QStringLiteral("Nombre:"), QStringLiteral("Nombre"), 60, 48);
    oCboTipo = CreaComboTipoCuenta(this);
    Fila(QStringLiteral("Tipo:"), oCboTipo);
    Botones();
}

TAviso TFrmCtasAgrup::Comprueba()
{
    return ReglasMaestros::CompruebaCtaAgrup(lAppend, oEdCodigo->text().trimmed(), oEdNombre->text());
}

// ---------------------------------------------------------------- ledger accounts

TFldCuentas::TFldCuentas(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Cuentas contables"), QStringLiteral("Cuentas"), 103010,
                  QStringLiteral("Cuentas"), QStringLiteral("Codigo"), QStringLiteral("Codigo"))
{
    aColumnas = columnasCuentas();
    aAnchos = {12, 62, 8};
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir la cuenta contable?");
    cFraseDefecto = QStringLiteral("A través de esta opción se establecen las actuales cuentas como cuentas por "
                                   "defecto para nuevas empresas");
}

std::unique_ptr<TFormInput> TFldCuentas::NuevoDialogo()
{
    return std::make_unique<TFrmCuentas>(window(), oRSMain);
}

bool TFldCuentas::PuedeBorrar()
{
    const QString c = ReglasMaestros::MotivoNoBorrarCuenta(Actual(cClave).toString());
    if (!c.isEmpty())
        VLMMSGALERT(c);
    return c.isEmpty();
}

bool TFldCuentas::Borra()
{
    return OSRV && OSRV->BorraCuenta(Actual(cClave).toString());
}

void TFldCuentas::TrasCambio()
{
    CUENTASFORZARREFRESCO();
}

std::unique_ptr<TReport> TFldCuentas::Report()
{
    return listadoCuentas(*this, QStringLiteral("Listado de cuentas contables"), 10, 60);
}

TFrmCuentas::TFrmCuentas(QWidget* oParent, std::shared_ptr<TFormDataset> oDs)
    : TFrmMaestro(oParent, std::move(oDs), QStringLiteral("Cuentas contables"), 103010)
{
    oEdCodigo = CampoTexto(QStringLiteral("Código:"), QStringLiteral("Codigo"), 10, 12);
    // Digits, blanks and signs as people copy codes, and the "." shorthand.
    oEdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 +\\-.]{0,10}")),
                                                            oEdCodigo));
    oEdNombre = CampoTexto(QStringLiteral("Nombre:"), QStringLiteral("Nombre"), 60, 48);
    oCboTipo = CreaComboTipoCuenta(this);
    Fila(QStringLiteral("Tipo:"), oCboTipo);
    Botones();
    connect(oEdCodigo, &QLineEdit::editingFinished, this, [this] {
        if (lAppend && isVisible())
            EdCodigoExit();
    });
}

bool TFrmCuentas::PreAppend()
{
    oCboTipo->setCurrentIndex(-1);
    oBtnAceptar->setEnabled(false);
    return true;
}

void TFrmCuentas::EdCodigoExit()
{
    const QString c = ReglasMaestros::NormalizaCuenta(oEdCodigo->text());
    oEdCodigo->setText(c);
    const TAviso o = ReglasMaestros::CompruebaCodigoCuenta(c);
    if (!o.ok()) {
        oBtnAceptar->setEnabled(false);
        VLMMSGALERT(o.cMensaje);
        oEdCodigo->setFocus();
        oEdCodigo->selectAll();
        return;
    }
    oBtnAceptar->setEnabled(!SOLOLECTURA(false));
}

TAviso TFrmCuentas::Comprueba()
{
    if (lAppend) {
        const TAviso o = ReglasMaestros::CompruebaCodigoCuenta(ReglasMaestros::NormalizaCuenta(oEdCodigo->text()));
        if (!o.ok())
            return o;
    }
    if (oCboTipo->currentIndex() < 0)
        return {QStringLiteral("Debe seleccionar el tipo de la cuenta: Debe o Haber"), QStringLiteral("Tipo")};
    return {};
}
