#include "masters/TFldFormasDePago.h"

#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "shell/TFormDataset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>

TFldFormasDePago::TFldFormasDePago(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Formas de pago"), QStringLiteral("FormasDePago"), 104050,
                  QStringLiteral("FormasDePago"), QStringLiteral("FPagoID"), QStringLiteral("FPagoID"))
{
    lConRefresco = false;
    aColumnas = {{QStringLiteral("Código"), QStringLiteral("FPagoID"), {}, Qt::AlignCenter},
                 {QStringLiteral("Nombre"), QStringLiteral("Nombre")}};
    aAnchos = {8, 30};
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir la forma de pago seleccionada?");
    cFraseDefecto = QStringLiteral("A través de esta opción se establecen las actuales formas de pago como formas de "
                                   "pago por defecto para nuevas empresas");
}

std::unique_ptr<TFormInput> TFldFormasDePago::NuevoDialogo()
{
    return std::make_unique<TFrmFormasDePago>(window(), oRSMain);
}

bool TFldFormasDePago::PuedeBorrar()
{
    const QString c = ReglasMaestros::MotivoNoBorrarFormaDePago(Actual(cClave));
    if (!c.isEmpty())
        VLMMSGINFO(c);
    return c.isEmpty();
}

std::unique_ptr<TReport> TFldFormasDePago::Report()
{
    const QString cTitulo = QStringLiteral("Listado de formas de pago");
    auto r = std::make_unique<TReport>(cTitulo);
    r->aTitle = {cTitulo};
    r->oHeader = {TRptLine{}};
    std::shared_ptr<vsql::Dataset> oDs = OSRV ? OSRV->ListadoFormasDePago() : nullptr;
    if (!oDs)
        return nullptr;
    // Two lines a method, under two-line titles: the name over its bill
    // kind, the instalments over the offset, the interval over the cash part.
    const QLocale oEs(QLocale::Spanish, QLocale::Spain);
    for (int i = 0; i < oDs->rowCount(); ++i) {
        auto v = [&](const char* c) { return oDs->value(i, QString::fromLatin1(c)); };
        r->AddLine({v("FPagoID"), v("Nombre"), v("Vencimientos").toString(), v("Intervalo").toString()});
        r->AddLine({QString(), v("TipoEfecto"), v("Desplazamiento").toString(),
                    oEs.toString(v("Entrada").toDouble(), 'f', 0)});
    }
    const Qt::Alignment nDcha = Qt::AlignRight | Qt::AlignVCenter;
    r->AddColumn(Columna(QStringLiteral("Código"), TReport::Col(0), 6, Qt::AlignCenter));
    r->AddColumn(Columna(QStringLiteral("Nombre\nTipo"), TReport::Col(1), 40));
    // As wide as its longest title: twelve characters cut "Desplazamiento".
    r->AddColumn(Columna(QStringLiteral("Vencimientos\nDesplazamiento"), TReport::Col(2), 14, nDcha));
    r->AddColumn(Columna(QStringLiteral("Intervalo\n% Entrada"), TReport::Col(3), 10, nDcha));
    return r;
}

// ---------------------------------------------------------------- dialog

TFrmFormasDePago::TFrmFormasDePago(QWidget* oParent, std::shared_ptr<TFormDataset> oDs)
    : TFrmMaestro(oParent, std::move(oDs), QStringLiteral("Formas de pago"), 104050)
{
    oEdCodigo = CampoTexto(QStringLiteral("Código:"), QStringLiteral("FPagoID"), 6, 7);
    oEdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), oEdCodigo));
    oEdClaveHac = CampoTexto(QStringLiteral("Clave Hacienda:"), QStringLiteral("ClaveHacienda"), 1, 2);
    oEdClaveHac->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), oEdClaveHac));
    connect(oEdClaveHac, &QLineEdit::textEdited, oEdClaveHac, [this](const QString& c) {
        if (c != c.toUpper())
            oEdClaveHac->setText(c.toUpper());
    });
    oEdNombre = CampoTexto(QStringLiteral("Nombre:"), QStringLiteral("Nombre"), 20, 22);
    oCboTipo = new TVlmDbComboBox(this);
    oCboTipo->cDataField = QStringLiteral("TipoEfectoID");
    oCboTipo->setObjectName(QStringLiteral("CboTipo"));
    oCboTipo->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    Fila(QStringLiteral("Tipo:"), oCboTipo);

    // The terms: instalments on one row, cash and the maximum offset below.
    auto* oPlazos = new QGridLayout;
    oPlazos->setHorizontalSpacing(8);
    oEdVencimientos = TFrmMaestro::EditNumero(this, QStringLiteral("Vencimientos"), 1, QStringLiteral("Número total de vencimientos aplazados"));
    auto* oEdDesp = TFrmMaestro::EditNumero(this, QStringLiteral("Desplazamiento"), 2,
                               QStringLiteral("Días desde la emisión de la factura al primer cobro"));
    auto* oEdIntervalo = TFrmMaestro::EditNumero(this, QStringLiteral("Intervalo"), 2,
                                    QStringLiteral("Días entre vencimiento y vencimiento después del primero"));
    auto* oEdEntrada = TFrmMaestro::EditNumero(this, QStringLiteral("Entrada"), 3, QStringLiteral("Porcentaje de pago al contado"));
    oEdEntrada->setRange(0, 100);
    oEdDespMax = TFrmMaestro::EditNumero(this, QStringLiteral("DespMax"), 3,
                            QStringLiteral("Días máximos de cualquier vencimiento sobre la fecha de la factura; "
                                           "0 para no usar este campo"));
    oPlazos->addWidget(new TVlmLabel(QStringLiteral("Total vencimientos:"), this), 0, 0, Qt::AlignRight);
    oPlazos->addWidget(oEdVencimientos, 0, 1);
    oPlazos->addWidget(new TVlmLabel(QStringLiteral("Desplazamiento:"), this), 0, 2, Qt::AlignRight);
    oPlazos->addWidget(oEdDesp, 0, 3);
    oPlazos->addWidget(new TVlmLabel(QStringLiteral("Intervalo:"), this), 0, 4, Qt::AlignRight);
    oPlazos->addWidget(oEdIntervalo, 0, 5);
    oPlazos->addWidget(new TVlmLabel(QStringLiteral("% Entrada:"), this), 1, 0, Qt::AlignRight);
    oPlazos->addWidget(oEdEntrada, 1, 1);
    oPlazos->setColumnStretch(6, 1);
    oCuerpo->addLayout(oPlazos);
    auto* oFilaMax = new QHBoxLayout;
    oFilaMax->addWidget(new TVlmLabel(QStringLiteral("Desplazamiento máximo para cualquier vencimiento:"), this));
    oFilaMax->addWidget(oEdDespMax);
    oFilaMax->addStretch(1);
    oCuerpo->addLayout(oFilaMax);

    auto* oGrupos = new QHBoxLayout;
    auto* oGrpDias = new TVlmGroupBox(QStringLiteral("Días de pago (0 para no usar)"), this);
    oGrpDias->setMinimumWidth(fontMetrics().horizontalAdvance(oGrpDias->title()) + 40);
    auto* hDias = new QHBoxLayout(oGrpDias);
    for (int i = 1; i <= 3; ++i)
        hDias->addWidget(TFrmMaestro::EditNumero(oGrpDias, QStringLiteral("DiaPago%1").arg(i), 2, QStringLiteral("Día de pago %1").arg(i)));
    hDias->addStretch(1);
    auto* oGrpEfecto = new TVlmGroupBox(QStringLiteral("Efecto"), this);
    auto* vEfecto = new QVBoxLayout(oGrpEfecto);
    auto* oChkComercial = new TVlmDbCheckBox(QStringLiteral("Es un efecto comercial"), oGrpEfecto);
    oChkComercial->cDataField = QStringLiteral("EfectoComercial");
    oChkComercial->setObjectName(QStringLiteral("ChkEfectoComercial"));
    auto* oChkGirado = new TVlmDbCheckBox(QStringLiteral("Es un efecto con gestión de acepto"), oGrpEfecto);
    oChkGirado->cDataField = QStringLiteral("EfectoGirado");
    oChkGirado->setObjectName(QStringLiteral("ChkEfectoGirado"));
    vEfecto->addWidget(oChkComercial);
    vEfecto->addWidget(oChkGirado);
    oGrupos->addWidget(oGrpDias);
    oGrupos->addWidget(oGrpEfecto, 1);
    oCuerpo->addLayout(oGrupos);
    Botones();
    FormInitialize();
    for (QLineEdit* e : {static_cast<QLineEdit*>(oEdCodigo), static_cast<QLineEdit*>(oEdClaveHac)})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { EdCodigoExit(e); });
}

namespace {

// Entries "identifier: name", each bound to its identifier.
void llenaConCodigo(QComboBox* o, const QStringList& aEntradas)
{
    for (const QString& c : aEntradas)
        o->addItem(c, c.section(QLatin1Char(':'), 0, 0).trimmed().toInt());
}

}  // namespace

void LlenaComboFormasDePago(QComboBox* oCombo)
{
    if (OSRV)
        llenaConCodigo(oCombo, OSRV->ArrayFormasDePago());
}

void TFrmFormasDePago::FormInitialize()
{
    if (OSRV)
        llenaConCodigo(oCboTipo, OSRV->ArrayTipoEfectos(true));
}

void TFrmFormasDePago::EdCodigoExit(QLineEdit* oEdit)
{
    if (!isVisible() || !oEdit->isEnabled() || !oEdit->text().trimmed().isEmpty())
        return;
    // Leaving for the other buttons of the dialog (Cancelar) must stay possible.
    if (oBtnCancelar->hasFocus() || oBtnCancelar->underMouse())
        return;
    Pitido();
    QTimer::singleShot(0, oEdit, [oEdit] { oEdit->setFocus(); });
}

bool TFrmFormasDePago::PreAppend()
{
    oCboTipo->setCurrentIndex(oCboTipo->count() > 0 ? 0 : -1);
    return true;
}

TAviso TFrmFormasDePago::Comprueba()
{
    if (oEdClaveHac->text().trimmed().isEmpty())
        return {QStringLiteral("No puede dejar el campo 'Clave Hacienda' en blanco"), QStringLiteral("ClaveHacienda")};
    return ReglasMaestros::CompruebaFormaDePago(lAppend, oEdCodigo->text(), oEdNombre->text(), oEdVencimientos->value());
}

bool TFrmFormasDePago::PreSave(bool lAppendArg)
{
    // The identifier is a number.
    if (lAppendArg)
        oRS->FieldPut(QStringLiteral("FPagoID"), oEdCodigo->text().toLongLong());
    return true;
}
