/*
 * Provides the asset register page, the year's depreciation posting dialog and the registration of
 * both asset pages. The page is a TFldMaestro over the "Activos" table keyed by "ID", showing five
 * columns and putting its own report and process options in the main window; its record dialog is
 * TFrmActivos working on the same row set. The listing, deletion, posting and undoing of the
 * year's depreciation all go through the OSRV services object, and each step that can change data
 * ends with SetData so the grid shows the new rows. TFrmActivosDot asks for a date inside the
 * company year and runs the posting, moving a progress bar as it goes.
 */
#include "assets/TFldActivos.h"

#include "assets/TFldActivosTipo.h"
#include "assets/TFrmActivos.h"
#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/BotonesDialogo.h"
#include "shell/TFormDataset.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "shell/VentanasProceso.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// Takes only the first ten characters as a "yyyy-MM-dd" date, so any time part after them is
// ignored; a value that does not parse, an empty one included, shows as blank rather than as an
// invalid date.
QString fecha(const QVariant& u)
{
    const QDate d = QDate::fromString(u.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString importe(const QVariant& u)
{
    return Importes::Formato(u.toDouble());
}

const QString kMemoria = QStringLiteral(
    "Tabulon partiendo de la información contable es capaz de obtener toda la información de movimientos en "
    "inmovilizado material, inmaterial e inversiones inmobiliarias.\r\n\r\nDebido a que cada empresa puede utilizar "
    "distintos esquemas de agrupación en las cuentas involucradas, Tabulon suministra este informe a través de un "
    "proceso de usuario para que usted mismo puede amoldarlo a sus necesidades. Lo encontrará en la carpeta de "
    "'Informes' con el nombre 'MemoriaActivos.prg'. Dicho proceso se abrirá cuando cierre el presente formulario.");

}  // namespace

TFldActivos::TFldActivos(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFldMaestro(oFolder, oFromPage, QStringLiteral("Activos"), QStringLiteral("Activos"), 2030,
                  QStringLiteral("Activos"), QStringLiteral("ID"), QStringLiteral("Id"))
{
    lConDefecto = false;
    lConRefresco = false;
    nAltoFila = 25;
    const Qt::Alignment nDcha = Qt::AlignRight | Qt::AlignVCenter;
    // Each entry is title, column, optional formatter and alignment; dates and amounts pass
    // through the helpers above, and aAnchos gives the widths in the same order.
    aColumnas = {{QStringLiteral("Código"), QStringLiteral("ID"), {}, nDcha},
                 {QStringLiteral("Nombre"), QStringLiteral("NOMBRE")},
                 {QStringLiteral("Fec. Compra"), QStringLiteral("FECHACOMPRA"), fecha, Qt::AlignCenter},
                 {QStringLiteral("Valor Compra"), QStringLiteral("VALORCOMPRA"), importe, nDcha},
                 {QStringLiteral("Fec. Baja"), QStringLiteral("FECHABAJA"), fecha, Qt::AlignCenter}};
    aAnchos = {8, 40, 12, 16, 12};
}

std::unique_ptr<TFormInput> TFldActivos::NuevoDialogo()
{
    return std::make_unique<TFrmActivos>(window(), oRSMain);
}

void TFldActivos::SetOptionLists()
{
    SetBasicOptionLists(false, false);
    // Without a main window there is nowhere to put the lists, so only the basic ones set above
    // stay.
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Informes,
                     {{QStringLiteral("&Imprimir listado"), QStringLiteral("printer"), [this] { PrintReport(); }},
                      {QStringLiteral("&Previsualizar listado"), QStringLiteral("preview"), [this] { PreviewReport(); }},
                      {QStringLiteral("Exportar a E&xcel"), QStringLiteral("spreadsheet"), [this] { ExcelReport(); }},
                      {QStringLiteral("Resumen para Memoria"), QStringLiteral("procesos"), [this] { ResumenMemoria(); }}});
    o->SetOptionList(IFrmMain::Otros,
                     {{QStringLiteral("&Generar dotación del ej."), QStringLiteral("gears"), [this] { Dotacion(); }},
                      {QStringLiteral("A&nular dotación del ej."), QStringLiteral("delete"), [this] { AnularDotacion(); }, true},
                      {QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                      {QStringLiteral("&Cerrar pestaña"), QStringLiteral("door"), [this] { Close(); }}});
}

void TFldActivos::DeleteRecord()
{
    // A read-only company, no current row or no services object all end without asking anything.
    if (SOLOLECTURA())
        return;
    const int n = nFilaActual();
    if (n < 0 || !OSRV)
        return;
    // The warning about existing entries is chosen before asking, so the user confirms the
    // deletion knowing the entries will not go with it.
    const qint64 nActivo = Actual(cClave).toLongLong();
    const bool lUtilizado = OSRV->ActivoUtilizado(nActivo);
    QString cPregunta = QStringLiteral("¿Desea suprimir el activo seleccionado?");
    if (lUtilizado)
        cPregunta = QStringLiteral("Ya existen apuntes contables asignados a dicho activo. El borrado del activo no elimina "
                                   "de forma automática dichos apuntes. Es responsabilidad del usuario anular o realizar "
                                   "los contra-apuntes  necesarios para ello.\r\n\r\n")
            + cPregunta;
    if (!VLMMSGYESNO(cPregunta))
        return;
    // The user was told its entries stay: an asset with posted quotas goes too.
    if (OSRV->BorraActivo(nActivo, true, lUtilizado))
        SetData();
}

std::unique_ptr<TReport> TFldActivos::Report()
{
    // With no services object or no dataset the result is nullptr without a message; only an empty
    // listing is reported to the user, so callers need just test the pointer.
    std::shared_ptr<vsql::Dataset> oDs = OSRV ? OSRV->ListadoActivos() : nullptr;
    if (!oDs)
        return nullptr;
    if (oDs->rowCount() == 0) {
        VLMMSGINFO(QStringLiteral("Ningún dato a imprimir, proceso abortado"));
        return nullptr;
    }
    auto r = std::make_unique<TReport>(QStringLiteral("Libro de Activos"));
    r->aTitle = {QStringLiteral("*** Listado de Activos ***")};
    r->oHeader = {TRptLine{}};  // the company header line
    r->oFooter = {};
    r->oDataFont = QFont(QStringLiteral("Arial Narrow"), 10);
    r->oTitleFont = QFont(QStringLiteral("Arial Narrow"), 12, QFont::Bold);
    r->oHeaderFont = QFont(QStringLiteral("Arial Narrow"), 8);
    r->oTotalFont = r->oTitleFont;
    r->nPage = 1;  // every listing numbers its own pages
    r->oDataset = oDs;
    const QString cImporte = QStringLiteral("@E 999,999,999.99");
    // Every amount column is built the same way: sixteen characters wide, right-aligned, with the
    // shared picture and a running total.
    auto columna = [&](const QString& cTitulo, std::function<QVariant(const TRptRow&)> b) {
        // Wide enough for the titles and for totals of hundreds of millions.
        TRptColumn c = Columna(cTitulo, std::move(b), 16, Qt::AlignRight | Qt::AlignVCenter);
        c.cPicture = cImporte;
        c.lTotal = true;
        return c;
    };
    // The code as a whole number: the listing reads it as a double.
    TRptColumn cCod = Columna(QStringLiteral("Código"),
                              [](const TRptRow& o) { return QString::number(o.Field(QStringLiteral("Id")).toLongLong()); }, 6,
                              Qt::AlignRight | Qt::AlignVCenter);
    cCod.nTitleAlign = Qt::AlignCenter;
    r->AddColumn(cCod);
    r->AddColumn(Columna(QStringLiteral("Nombre"), TReport::Field(QStringLiteral("Nombre")), 40));
    r->AddColumn(Columna(QStringLiteral("Fec. Compra"),
                         [](const TRptRow& o) { return fecha(o.Field(QStringLiteral("FechaCompra"))); }, 12,
                         Qt::AlignCenter));
    r->AddColumn(columna(QStringLiteral("Valor compra"), TReport::Field(QStringLiteral("ValorCompra"))));
    r->AddColumn(columna(QStringLiteral("Valor residual"), TReport::Field(QStringLiteral("ValorResidual"))));
    r->AddColumn(columna(QStringLiteral("Valor Amortizado"), TReport::Field(QStringLiteral("Amortizado"))));
    r->AddColumn(columna(QStringLiteral("Valor Neto"),
                         [](const TRptRow& o) {
                             // The net value is subtracted in whole cents and converted back, so
                             // the result is exact to the cent and the column's total matches the
                             // total of purchase value minus the total amortized.
                             return Importes::DeCentimos(Importes::Centimos(o.Field(QStringLiteral("ValorCompra")).toDouble())
                                                         - Importes::Centimos(o.Field(QStringLiteral("Amortizado")).toDouble()));
                         }));
    TRptGroup g;
    g.bGroup = TReport::Field(QStringLiteral("Tipo"));
    // The group header scans the dataset for the first row whose Tipo equals the group value and
    // prints its DesTipo; when none matches, the raw type value is printed instead.
    g.bHeader = [oDs](const QVariant& u) {
        for (int i = 0; i < oDs->rowCount(); ++i)
            if (oDs->value(i, QStringLiteral("Tipo")) == u)
                return oDs->value(i, QStringLiteral("DesTipo")).toString();
        return u.toString();
    };
    g.bFooter = [](const QVariant&) { return QString(); };
    r->AddGroup(g);
    return r;
}

void TFldActivos::PrintReport()
{
    if (auto o = Report()) {
        // The main window is told the last page printed only when printing succeeds.
        if (o->Print() && FrmMain())
            FrmMain()->SetPrnPage(o->nLastPage());
    }
}

void TFldActivos::PreviewReport()
{
    if (auto o = Report())
        o->Preview(this);
}

void TFldActivos::ExcelReport()
{
    if (auto o = Report())
        o->ToExcel();
}

void TFldActivos::Dotacion()
{
    // Nothing to post for a read-only company or an empty register; otherwise the grid is reloaded
    // after the dialog closes, whether the posting ran or was cancelled.
    if (SOLOLECTURA() || !oRSMain || oRSMain->rowCount() == 0)
        return;
    TFrmActivosDot oFrm(window());
    oFrm.ShowModal();
    SetData();
}

void TFldActivos::AnularDotacion()
{
    if (SOLOLECTURA() || !oRSMain || oRSMain->rowCount() == 0 || !OSRV)
        return;
    if (!VLMMSGYESNO(QStringLiteral("¿Desea suprimir la amortización practicada en el presente ejercicio?")))
        return;
    // The success message appears only when the undo reports success, but the grid reloads in
    // either case.
    if (OSRV->ActivoAnulaDotEj())
        VLMMSGINFO(QStringLiteral("Proceso realizado correctamente"));
    SetData();
}

void TFldActivos::ResumenMemoria()
{
    VLMMSGINFO(kMemoria, QStringLiteral("Memoria Activos"));
    // The data root's copy first: the one users adapt, made from the
    // program's own by the first run; the program's when the root has none.
    const QString cRel = QStringLiteral("Procesos/Informes/MemoriaActivos.prg");
    QString cFichero = OSRV ? OSRV->cRootDir() + cRel : QString();
    // Falls back to the program folder's copy when there is no services object, which leaves the
    // path empty, or when the data root lacks the file.
    if (cFichero.isEmpty() || !QFileInfo::exists(cFichero))
        cFichero = QCoreApplication::applicationDirPath() + QLatin1Char('/') + cRel;
    cFichero = QDir::toNativeSeparators(cFichero);
    // A new process page opens the file, without running it.
    if (QFileInfo::exists(cFichero) && VentanasProceso().LoadScript) {
        VentanasProceso().LoadScript(cFichero, false);
        return;
    }
    VLMMSGINFO(QStringLiteral("No se encontró el fichero: \r\n\r\n") + cFichero);
}

// ---------------------------------------------------------------- posting dialog

TFrmActivosDot::TFrmActivosDot(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    nHelpId = 2030;
    setWindowTitle(QStringLiteral("Dotación del ejrecicio"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(14, 14, 14, 10);
    auto* oGrp = new TVlmGroupBox(QStringLiteral("Fecha de los apuntes"), this);
    auto* h = new QHBoxLayout(oGrp);
    oEdFecha = new TVlmDateEdit(oGrp);
    oEdFecha->setObjectName(QStringLiteral("EdFecha"));
    // The posting date defaults to the last day of the company year, or of the current calendar
    // year when there is no services object.
    const int nAnio = OSRV ? OSRV->Periodo() : QDate::currentDate().year();
    oEdFecha->setDate(QDate(nAnio, 12, 31));
    h->addWidget(oEdFecha);
    h->addStretch(1);
    v->addWidget(oGrp);
    oProgreso = new TVlmProgressBar(this);
    oProgreso->setObjectName(QStringLiteral("Progreso"));
    const std::shared_ptr<vsql::Dataset> oLibro = OSRV ? OSRV->ListadoActivos() : nullptr;
    // The bar starts sized to the number of assets in the listing; the progress callback in
    // BtnOkClick resets the maximum to whatever count the posting reports.
    oProgreso->setRange(0, oLibro ? oLibro->rowCount() : 0);
    oProgreso->setValue(0);
    v->addWidget(oProgreso);
    const TBotonesDialogo oBotones = BotonesDialogo(this, QStringLiteral("Aceptar"), QStringLiteral("Cancelar"),
                                                    [this] { BtnOkClick(); });
    oBtnAceptar = oBotones.oOk;
    oBtnCancelar = oBotones.oCancel;
    oBtnAceptar->setMinimumWidth(110);
    oBtnCancelar->setMinimumWidth(110);
    v->addLayout(oBotones.oFila);
    setFixedSize(sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 60, 0)));
    // The date is checked when the edit loses focus, but not when focus or the mouse is on Cancel,
    // so leaving with a bad date does not raise the message first.
    connect(oEdFecha, &QDateEdit::editingFinished, this, [this] {
        if (!oBtnCancelar->hasFocus() && !oBtnCancelar->underMouse())
            FechaValida();
    });
}

bool TFrmActivosDot::FechaValida()
{
    const int nAnio = OSRV ? OSRV->Periodo() : 0;
    const QDate d = oEdFecha->date();
    // Both ends count: the first and the last day of the company year are accepted.
    if (d >= QDate(nAnio, 1, 1) && d <= QDate(nAnio, 12, 31))
        return true;
    VLMMSGINFO(QStringLiteral("Fecha fuera de rango"));
    oEdFecha->setFocus();
    return false;
}

void TFrmActivosDot::BtnOkClick()
{
    if (!FechaValida() || !OSRV)
        return;
    // Accept is disabled during the run so a second click cannot start another posting while the
    // first is still going.
    oBtnAceptar->setEnabled(false);
    const bool lOk = OSRV->ActivoGeneraDotEj(oEdFecha->date(), [this](int n, int nMax) {
        oProgreso->setMaximum(nMax);
        oProgreso->setValue(n);
        // Lets the bar repaint between assets while keeping clicks and keys out, so the dialog
        // stays on screen but cannot be used mid-run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (lOk)
        VLMMSGINFO(QStringLiteral("Proceso realizado con éxito"));
    // The dialog closes with 1 after a successful posting and 2 otherwise; the register page
    // reloads in either case.
    done(lOk ? 1 : 2);
}

// ---------------------------------------------------------------- registration

void RegistraActivos()
{
    // Both asset pages become openable by key from the main window.
    RegisterPage<TFldActivosTipo>(QStringLiteral("ActivosTipo"));
    RegisterPage<TFldActivos>(QStringLiteral("Activos"));
}
