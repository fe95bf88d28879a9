#include "masters/TFldDiarios.h"

#include "components/TVlmControls.h"
#include "masters/core/ReglasMaestros.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFormDataset.h"

#include <QRegularExpressionValidator>

namespace {



}  // namespace

// ---------------------------------------------------------------- journals

TFldDiarios::TFldDiarios(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Tipos de diario"), QStringLiteral("Diarios"), 104030,
                  QStringLiteral("Diarios"), QStringLiteral("Codigo"), QStringLiteral("Codigo"))
{
    nAltoFila = 25;
    TModeloLista::TColumna oSistema{QStringLiteral("De sistema"), QStringLiteral("Sistema"), {}, Qt::AlignCenter, true};
    oSistema.lMarcaNo = true;
    aColumnas = {{QStringLiteral("Código"), QStringLiteral("Codigo"), {}, Qt::AlignCenter},
                 {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
                 oSistema};
    aAnchos = {8, 26, 10};
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir el tipo de diario seleccionado?");
    cFraseDefecto = QStringLiteral("A través de esta opción se establecen los actuales tipos de diario como diarios "
                                   "por defecto para nuevas empresas");
}

std::unique_ptr<TFormInput> TFldDiarios::NuevoDialogo()
{
    return std::make_unique<TFrmDiarios>(window(), oRSMain);
}

bool TFldDiarios::PuedeEditar()
{
    if (!ReglasMaestros::EsDiarioSistema(Actual(cClave).toString()))
        return true;
    VLMMSGINFO(QStringLiteral("Registro no editable, proceso abortado"));
    return false;
}

bool TFldDiarios::PuedeBorrar()
{
    if (!ReglasMaestros::EsDiarioSistema(Actual(cClave).toString()))
        return true;
    VLMMSGINFO(QStringLiteral("Registro no borrable, proceso abortado"));
    return false;
}

std::unique_ptr<TReport> TFldDiarios::Report()
{
    auto r = NuevoListado(QStringLiteral("Listado de tipos de diario"));
    r->AddColumn(Columna(QStringLiteral("Código"), TReport::Field(QStringLiteral("Codigo")), 6, Qt::AlignCenter));
    r->AddColumn(Columna(QStringLiteral("Nombre"), TReport::Field(QStringLiteral("Nombre")), 40));
    r->AddColumn(Columna(
        QStringLiteral("De sistema"),
        [](const TRptRow& w) { return w.Field(QStringLiteral("Sistema")).toBool() ? QStringLiteral("Sí") : QStringLiteral("No"); },
        10, Qt::AlignCenter));
    return r;
}

TFrmDiarios::TFrmDiarios(QWidget* oParent, std::shared_ptr<TFormDataset> oDs)
    : TFrmMaestro(oParent, std::move(oDs), QStringLiteral("Tipos de diario"), 104030)
{
    oEdCodigo = CampoTexto(QStringLiteral("Código:"), QStringLiteral("Codigo"), 1, 2);
    oEdCodigo->setToolTip(QStringLiteral("Indique un número o letra para identificar el diario"));
    oEdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]?")), oEdCodigo));
    vlmSoloMayusculas(oEdCodigo);
    oEdNombre = CampoTexto(QStringLiteral("Nombre:"), QStringLiteral("Nombre"), 20, 22);
    Botones();
}

TAviso TFrmDiarios::Comprueba()
{
    return ReglasMaestros::CompruebaDiario(lAppend, oEdCodigo->text());
}

bool TFrmDiarios::PreSave(bool lAppendArg)
{
    if (lAppendArg)
        oRS->FieldPut(QStringLiteral("Codigo"), ReglasMaestros::NormalizaDiario(oEdCodigo->text()));
    return true;
}

// ---------------------------------------------------------------- concepts

TFldConceptos::TFldConceptos(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Conceptos contables"), QStringLiteral("Conceptos"), 104010,
                  QStringLiteral("Conceptos"), QStringLiteral("Codigo"), QStringLiteral("Codigo"))
{
    aColumnas = {{QStringLiteral("Código"), QStringLiteral("Codigo"), ReglasMaestros::TextoConcepto, Qt::AlignCenter},
                 {QStringLiteral("Nombre"), QStringLiteral("Nombre")}};
    aAnchos = {8, 30};
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir el concepto contable seleccionado?");
    nBotonBorrar = 2;
    cFraseDefecto = QStringLiteral("A través de esta opción se establecen los actuales conceptos como conceptos por "
                                   "defecto para nuevas empresas");
}

std::unique_ptr<TFormInput> TFldConceptos::NuevoDialogo()
{
    return std::make_unique<TFrmConceptos>(window(), oRSMain);
}

std::unique_ptr<TReport> TFldConceptos::Report()
{
    auto r = NuevoListado(QStringLiteral("Listado de conceptos contables"));
    r->AddColumn(Columna(
        QStringLiteral("Código"), [](const TRptRow& w) { return ReglasMaestros::TextoConcepto(w.Field(QStringLiteral("Codigo"))); },
        6, Qt::AlignCenter));
    r->AddColumn(Columna(QStringLiteral("Nombre"), TReport::Field(QStringLiteral("Nombre")), 40));
    return r;
}

TFrmConceptos::TFrmConceptos(QWidget* oParent, std::shared_ptr<TFormDataset> oDs, const QString& cTablaArg)
    : TFrmMaestro(oParent, std::move(oDs), QStringLiteral("Conceptos contables"), 104010), cTabla(cTablaArg)
{
    oEdCodigo = CampoTexto(QStringLiteral("Código:"), QStringLiteral("Codigo"), 2, 3);
    oEdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), oEdCodigo));
    oEdNombre = CampoTexto(QStringLiteral("Nombre:"), QStringLiteral("Nombre"), 20, 22);
    Botones();
}

bool TFrmConceptos::PreEdit()
{
    oEdCodigo->setText(ReglasMaestros::TextoConcepto(oRS->FieldGet(QStringLiteral("Codigo"))));
    return true;
}

TAviso TFrmConceptos::Comprueba()
{
    return ReglasMaestros::CompruebaConcepto(lAppend, oEdCodigo->text(), cTabla);
}

bool TFrmConceptos::PreSave(bool lAppendArg)
{
    if (lAppendArg) {
        // The accounting concepts keep a number, the bank ones two digits of text.
        const int n = ReglasMaestros::CodigoConcepto(oEdCodigo->text());
        oRS->FieldPut(QStringLiteral("Codigo"), cTabla.compare(QStringLiteral("Conceptos"), Qt::CaseInsensitive) == 0
                                                    ? QVariant(n)
                                                    : QVariant(ReglasMaestros::TextoConcepto(n)));
    }
    return true;
}

// ---------------------------------------------------------------- tags

TFldEtiquetas::TFldEtiquetas(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Etiquetas contables"), QStringLiteral("Etiquetas"), 104000,
                  QStringLiteral("Etiquetas"), QStringLiteral("Nombre"), QStringLiteral("Nombre"))
{
    aColumnas = {{QStringLiteral("Nombre"), QStringLiteral("Nombre")}};
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir la etiqueta seleccionada?");
    cFraseDefecto = QStringLiteral("A través de esta opción se establecen las actuales etiquetas como etiquetaso por "
                                   "defecto para nuevas empresas");
}

std::unique_ptr<TFormInput> TFldEtiquetas::NuevoDialogo()
{
    return std::make_unique<TFrmEtiquetas>(window(), oRSMain);
}

bool TFldEtiquetas::PuedeBorrar()
{
    if (!OSRV || !OSRV->EtiquetaUsada(Actual(cClave).toString()))
        return true;
    VLMMSGSTOP(QStringLiteral("Dicha etiqueta ya ha sido usada en algún apunte, imposible de borrar."));
    return false;
}

std::unique_ptr<TReport> TFldEtiquetas::Report()
{
    auto r = NuevoListado(QStringLiteral("Listado de etiquetas"));
    r->AddColumn(Columna(QStringLiteral("Nombre"), TReport::Field(QStringLiteral("Nombre")), 40));
    return r;
}

TFrmEtiquetas::TFrmEtiquetas(QWidget* oParent, std::shared_ptr<TFormDataset> oDs)
    : TFrmMaestro(oParent, std::move(oDs), QStringLiteral("Etiquetas contables"), 104000)
{
    lFirstDCDisabledOnEdit = false;
    oEdNombre = CampoTexto(QStringLiteral("Nombre:"), QStringLiteral("Nombre"), 20, 22);
    oEdNombre->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\p{L}\\p{N}]{0,20}")), oEdNombre));
    Botones();
}

bool TFrmEtiquetas::PreEdit()
{
    cEtiqOld = oRS->FieldGet(QStringLiteral("Nombre")).toString();
    lEtiqUsada = OSRV && OSRV->EtiquetaUsada(cEtiqOld);
    return true;
}

TAviso TFrmEtiquetas::Comprueba()
{
    return ReglasMaestros::CompruebaEtiqueta(lAppend, oEdNombre->text(), cEtiqOld);
}

bool TFrmEtiquetas::PreSave(bool lAppendArg)
{
    const QString cNueva = oEdNombre->text();
    if (lAppendArg || cNueva == cEtiqOld)
        return true;
    // The question comes before anything is written.
    const bool lApuntes =
        lEtiqUsada && VLMMSGYESNO(QStringLiteral("Dicha etiqueta ya ha sido usada en algún apunte. ¿Desea continuar?"));
    ReglasMaestros::RenombraEtiqueta(cEtiqOld, cNueva, lApuntes);
    return false;
}
