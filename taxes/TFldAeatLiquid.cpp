#include "taxes/TFldAeatLiquid.h"

#include "platform/fichero/Ficheros.h"
#include "masters/core/ReglasMaestros.h"
#include "platform/ui/VlmMsg.h"
#include "shell/TFormDataset.h"
#include "shell/TFormInput.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "taxes/TFrmAeatLiquid.h"
#include "taxes/core/DefModeloAeat.h"
#include "taxes/core/ModelosAeat.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString version(const QVariant& u) { return QString::number(u.toString().toDouble(), 'f', 2); }

QString origen(const QVariant& u)
{
    const int n = u.toInt();
    return n == 1 ? QStringLiteral("Facturas") : n == 2 ? QStringLiteral("Retenciones") : QStringLiteral("<error>");
}

} // namespace

TFldAeatLiquid::TFldAeatLiquid(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Liquidaciones con AEAT"), QStringLiteral("AeatLiquid"), 103060,
                  QStringLiteral("Modelos"), QStringLiteral("Modelo"), QStringLiteral("Modelo, Version DESC"))
{
    aColumnas = {{QStringLiteral("Modelo"), QStringLiteral("Modelo"), {}, Qt::AlignCenter},
                 {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
                 {QStringLiteral("Versión"), QStringLiteral("Version"), version, Qt::AlignRight | Qt::AlignVCenter},
                 {QStringLiteral("Origen datos"), QStringLiteral("OrigenDatos"), origen}};
    aAnchos = {8, 64, 10, 14};
    cPreguntaBorrar = QStringLiteral("¿Desea suprimir el modelo seleccionado?");
    cFraseDefecto = QStringLiteral("A través de esta opción se establecen los actuales modelos como modelos por defecto "
                                   "para nuevas empresas");
}

int TFldAeatLiquid::nModeloActual() const { return Actual(QStringLiteral("Modelo")).toString().toInt(); }

double TFldAeatLiquid::nVersionActual() const { return Actual(QStringLiteral("Version")).toString().toDouble(); }

void TFldAeatLiquid::SetOptionLists()
{
    SetBasicOptionLists(false, false);
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Otros,
                     {{QStringLiteral("Exportar modelo"), QStringLiteral("save"), [this] { ExportarModelo(); }},
                      {QStringLiteral("Establecer como defecto"), QStringLiteral("gears"), [this] { SetDefault(); }, true},
                      {QStringLiteral("&Refrescar datos"), QStringLiteral("refresh"), [this] { SetData(); }},
                      {QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                      {QStringLiteral("&Cerrar pestaña"), QStringLiteral("door"), [this] { Close(); }}});
}

void TFldAeatLiquid::abreModelo(bool lNuevo)
{
    const int nModelo = lNuevo ? 0 : nModeloActual();
    const double nVersion = lNuevo ? 0 : nVersionActual();
    if (!lNuevo && nModelo <= 0)
        return;
    TFrmAeatLiquid oFrm(window());
    oFrm.Abre(nModelo, nVersion);
    const bool lOk = bFormulario ? bFormulario(oFrm) : oFrm.Ejecuta();
    const int nGuardado = oFrm.oDef.nModelo;
    SetData();
    if (lOk)
        Selecciona(QString::number(nGuardado));
}

std::unique_ptr<TFormInput> TFldAeatLiquid::NuevoDialogo() { return nullptr; }

void TFldAeatLiquid::AddRecord() { abreModelo(true); }

void TFldAeatLiquid::EditRecord()
{
    if (nFilaActual() >= 0)
        abreModelo(false);
}

bool TFldAeatLiquid::Borra() { return BorraModeloAeat(nModeloActual(), nVersionActual()); }

void TFldAeatLiquid::SetDefault()
{
    if (SOLOLECTURA())
        return;
    if (!VLMMSGYESNO(ReglasMaestros::PreguntaDefecto(cFraseDefecto)))
        return;
    if (ModelosAeatComoDefecto())
        VLMMSGINFO(QStringLiteral("Proceso realizado correctamente"));
    else
        VLMMSGSTOP(QStringLiteral("Error en grabación de los datos"));
}

void TFldAeatLiquid::ExportarModelo()
{
    const int nModelo = nModeloActual();
    if (nFilaActual() < 0 || nModelo <= 0)
        return;
    const QString cNombre = QString::number(nModelo) + QStringLiteral(".xml");
    const QString cFichero =
        bFichero ? bFichero(cNombre)
                 : QFileDialog::getSaveFileName(
                       this, QStringLiteral("Exportación del modelo a formato XML"),
                       QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).filePath(cNombre),
                       QStringLiteral("Modelos exportados Aeat (*.xml)"));
    if (cFichero.isEmpty())
        return;
    TModeloXml oXml;
    TDefModeloAeat::XmlDeModelo(nModelo, nVersionActual(), oXml);
    ficheros::TSalidaSegura f(cFichero);
    if (!f.open(QIODevice::WriteOnly)) {
        VLMMSGSTOP(QStringLiteral("Error en creación de archivo ") + cFichero);
        return;
    }
    const QByteArray aXml = ModeloAXml(oXml);
    if (f.write(aXml) != aXml.size() || !f.commit()) {
        f.cancelWriting();
        VLMMSGSTOP(QStringLiteral("Error en cierre de archivo ") + cFichero);
        return;
    }
    VLMMSGINFO(QStringLiteral("Exportación realizada con éxito"));
}

std::unique_ptr<TReport> TFldAeatLiquid::Report()
{
    const QString cTitulo = QStringLiteral("Listado de Liquidaciones AEAT");
    auto r = std::make_unique<TReport>(cTitulo);
    r->aTitle = {cTitulo};
    for (int i = 0; i < oRSMain->rowCount(); ++i)
        r->AddLine({oRSMain->value(i, QStringLiteral("Modelo")), oRSMain->value(i, QStringLiteral("Nombre")),
                    oRSMain->value(i, QStringLiteral("Version")).toString().toDouble(),
                    origen(oRSMain->value(i, QStringLiteral("OrigenDatos")))});
    r->AddColumn(Columna(QStringLiteral("Modelo"), TReport::Col(0), 6));
    r->AddColumn(Columna(QStringLiteral("Nombre"), TReport::Col(1), 50));
    TRptColumn c = Columna(QStringLiteral("Versión"), TReport::Col(2), 8, Qt::AlignRight | Qt::AlignVCenter);
    c.cPicture = QStringLiteral("@E 9999.99");
    r->AddColumn(c);
    r->AddColumn(Columna(QStringLiteral("Origen datos"), TReport::Col(3), 12));
    r->lGrandTotal = false;
    return r;
}

void RegistraPaginaModelosAeat()
{
    RegisterPage<TFldAeatLiquid>(QStringLiteral("AeatLiquid"));
}
