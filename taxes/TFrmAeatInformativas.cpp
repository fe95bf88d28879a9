#include "taxes/TFrmAeatInformativas.h"

#include "components/TVlmControls.h"
#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/SettingsFiles.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include "taxes/core/AeatInformativas.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kImporte = QStringLiteral("@E 999,999,999.99");

QFont Narrow(int nPuntos, bool lNegrita = false)
{
    QFont f(QStringLiteral("Arial Narrow"), nPuntos);
    f.setBold(lNegrita);
    return f;
}

TRptColumn Columna(const QString& cTitulo, std::function<QVariant(const TRptRow&)> bDato, int nAncho,
                   const QString& cPicture = QString(), bool lTotal = false)
{
    TRptColumn c;
    c.aTitles = {cTitulo};
    c.bData = std::move(bDato);
    c.nWidth = nAncho;
    c.cPicture = cPicture;
    c.lTotal = lTotal;
    return c;
}

TRptGroup GrupoPorLado()
{
    TRptGroup g;
    g.bGroup = TReport::Field(QStringLiteral("TIPO"));
    g.bHeader = [](const QVariant& u) { return u.toString() == QLatin1String("S") ? QStringLiteral("SOPORTADO") : QStringLiteral("REPERCUTIDO"); };
    g.bFooter = [](const QVariant& u) {
        return QStringLiteral("Total ") + (u.toString() == QLatin1String("S") ? QStringLiteral("Soportado") : QStringLiteral("Repercutido"));
    };
    return g;
}

TVlmComboBox* Combo(QWidget* oPadre, const QStringList& aItems, const QString& cNombre)
{
    auto* o = new TVlmComboBox(oPadre);
    o->setObjectName(cNombre);
    o->addItems(aItems);
    o->setCurrentIndex(0);
    return o;
}

TVlmUpDown* Numero(QWidget* oPadre, int nDesde, int nHasta, int nValor, const QString& cNombre)
{
    auto* o = new TVlmUpDown(oPadre);
    o->setObjectName(cNombre);
    o->setRange(nDesde, nHasta);
    o->setValue(nValor);
    o->setAlignment(Qt::AlignRight);
    return o;
}

TVlmLabel* Nota(QWidget* oPadre, const QString& cTexto)
{
    auto* o = new TVlmLabel(cTexto, oPadre);
    o->setWordWrap(true);
    return o;
}

// A listing of a period's rows titled with the dialog's title, the year
// and the period's text; nullptr after cVacio when there is no row.
std::unique_ptr<TReport> ListadoDePeriodo(const std::shared_ptr<vsql::MemDataset>& oDs, const QString& cVacio, int nAnio,
                                          const QString& cPeriodo, const QString& cTitulo)
{
    if (!oDs)
        return nullptr;
    if (oDs->recordCount() == 0) {
        VLMMSGALERT(cVacio);
        return nullptr;
    }
    auto r = std::make_unique<TReport>(cTitulo);
    r->aTitle = {cTitulo + QStringLiteral(" (") + QString::number(nAnio) + QLatin1Char('-') + cPeriodo + QLatin1Char(')')};
    r->oDataset = oDs;
    return r;
}

} // namespace

// ---------------------------------------------------------------- listings

std::unique_ptr<TReport> Informe347(int nAnio, int nPaginaInicial)
{
    const auto oDs = OSRV ? OSRV->Aeat347(nAnio) : nullptr;
    if (!oDs)
        return nullptr;
    auto r = std::make_unique<TReport>(QStringLiteral("Aeat-347"));
    r->aTitle = {QStringLiteral("*** AEAT - MODELO 347 (Operaciones mayores de 3.005,06 euros) ***"), QString(),
                 QStringLiteral("( Periodo: ") + TReport::Transform(nAnio, QStringLiteral("@E 9,999")) + QStringLiteral(" )")};
    r->oTitleFont = Narrow(12, true);
    r->oHeaderFont = Narrow(8);
    r->oDataFont = Narrow(10);
    r->nAnio = nAnio;
    r->oHeader = {TReport::CabeceraEmpresa(nAnio)};
    r->oDataset = oDs;
    r->nPage = nPaginaInicial;
    r->AddGroup(GrupoPorLado());
    r->AddColumn(Columna(QStringLiteral("Tipo"),
                         [](const TRptRow& o) {
                             return o.Field(QStringLiteral("TIPO")).toString() == QLatin1String("S") ? QStringLiteral("Sop.")
                                                                                                    : QStringLiteral("Rep.");
                         },
                         4));
    r->AddColumn(Columna(QStringLiteral("Nombre"), TReport::Field(QStringLiteral("NOMBRE")), 34));
    r->AddColumn(Columna(QStringLiteral("Cif"), TReport::Field(QStringLiteral("CIF")), 10));
    r->AddColumn(Columna(QStringLiteral("C.Postal"), TReport::Field(QStringLiteral("CODPOSTAL")), 8));
    r->AddColumn(Columna(QStringLiteral("Provincia"), TReport::Field(QStringLiteral("PROVINCIA")), 10));
    for (int n = 1; n <= 4; ++n)
        r->AddColumn(Columna(QStringLiteral("Trim %1º").arg(n), TReport::Field(QStringLiteral("TOTAL347_%1").arg(n)), 12,
                             QStringLiteral("@EZ 999,999,999.99"), true));
    r->AddColumn(Columna(QStringLiteral("Total"), TReport::Field(QStringLiteral("TOTAL347")), 12, kImporte, true));
    r->AddColumn(Columna(QStringLiteral("Crit. Caja"), TReport::Field(QStringLiteral("TOTALCRITCAJA")), 12, kImporte, true));
    return r;
}

std::unique_ptr<TReport> Informe349(int nAnio, const QString& cPeriodo, const QString& cTitulo)
{
    auto r = ListadoDePeriodo(OSRV ? OSRV->Aeat349(nAnio, cPeriodo.left(2)) : nullptr, QStringLiteral("No hay ningún registro a exportar"), nAnio,
                              cPeriodo, cTitulo);
    if (!r)
        return nullptr;
    r->AddGroup(GrupoPorLado());
    r->AddColumn(Columna(QStringLiteral("CIF"),
                         [](const TRptRow& o) {
                             return QString(o.Field(QStringLiteral("CIFPAIS")).toString() + QLatin1Char(' ')
                                            + o.Field(QStringLiteral("CIF")).toString());
                         },
                         16));
    r->AddColumn(Columna(QStringLiteral("Nombre"), TReport::Field(QStringLiteral("NOMBRE")), 50));
    // A party with goods and services has a line per operation key.
    r->AddColumn(Columna(QStringLiteral("Clave"), TReport::Field(QStringLiteral("CLAVE")), 5));
    r->AddColumn(Columna(QStringLiteral("Base"), TReport::Field(QStringLiteral("BASE")), 13, kImporte, true));
    return r;
}

std::unique_ptr<TReport> Informe190(int nAnio)
{
    const auto oDs = OSRV ? OSRV->Aeat190Detalle(QDate(nAnio, 1, 1), QDate(nAnio, 12, 31)) : nullptr;
    if (!oDs)
        return nullptr;
    auto r = std::make_unique<TReport>(QStringLiteral("Informe de retencionea Aeat 190"));
    r->aTitle = {QStringLiteral("*** INFORME DE RETENCIONES AEAT 190 ***"), QString(),
                 QStringLiteral("Fechas: ") + QDate(nAnio, 1, 1).toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" -- ")
                     + QDate(nAnio, 12, 31).toString(QStringLiteral("dd-MM-yyyy"))};
    r->nAnio = nAnio;
    r->oHeader = {TReport::CabeceraEmpresa(nAnio)};
    r->oDataset = oDs;
    r->AddColumn(Columna(QStringLiteral("Cif"), TReport::Field(QStringLiteral("CIF")), 10));
    r->AddColumn(Columna(QStringLiteral("Nombre"), TReport::Field(QStringLiteral("NOMBRE")), 50));
    r->AddColumn(Columna(QStringLiteral("Clave"), TReport::Field(QStringLiteral("CLAVE")), 5));
    r->AddColumn(Columna(QStringLiteral("SubClave"), TReport::Field(QStringLiteral("SUBCLAVE")), 8));
    // 11 characters would cut "999.999.999,99"; the whole figure fits in 14.
    r->AddColumn(Columna(QStringLiteral("Base"), TReport::Field(QStringLiteral("BASE")), 14, kImporte, true));
    r->AddColumn(Columna(QStringLiteral("Cuota"), TReport::Field(QStringLiteral("CUOTA")), 14, kImporte, true));
    return r;
}

std::unique_ptr<TReport> InformeAeatLog(int nAnio, const QString& cPeriodo, const QString& cTitulo)
{
    auto r = ListadoDePeriodo(OSRV ? OSRV->AeatLog(nAnio, cPeriodo.left(2)) : nullptr, QStringLiteral("No hay ningún registro a imprimir"), nAnio,
                              cPeriodo, cTitulo);
    if (!r)
        return nullptr;
    r->lGrandTotal = false;
    auto centrada = Columna(QStringLiteral("Op."), TReport::Field(QStringLiteral("OPERACION")), 3);
    centrada.nAlign = Qt::AlignHCenter | Qt::AlignVCenter;
    r->AddColumn(centrada);
    r->AddColumn(Columna(QStringLiteral("Fecha As."), TReport::Field(QStringLiteral("FECHAASIENTO")), 10));
    r->AddColumn(Columna(QStringLiteral("Asiento"), TReport::Field(QStringLiteral("ASIENTO")), 8, QStringLiteral("@E 99999999")));
    r->AddColumn(Columna(QStringLiteral("Cuenta"), TReport::Field(QStringLiteral("CUENTA")), 10));
    r->AddColumn(Columna(QStringLiteral("Tipo"),
                         [](const TRptRow& o) {
                             return o.Field(QStringLiteral("TIPO")).toString() == QLatin1String("D") ? QStringLiteral("Debe")
                                                                                                    : QStringLiteral("Haber");
                         },
                         6));
    r->AddColumn(Columna(QStringLiteral("Importe"), TReport::Field(QStringLiteral("IMPORTE")), 14, kImporte));
    r->AddColumn(Columna(QStringLiteral("Información"),
                         [](const TRptRow& o) { return o.Field(QStringLiteral("INFO")).toString().left(80).simplified(); }, 50));
    r->AddColumn(Columna(QStringLiteral("Fecha Op."),
                         [](const TRptRow& o) {
                             const QDate d = QDate::fromString(o.Field(QStringLiteral("FECHA")).toString().left(10), Qt::ISODate);
                             return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
                         },
                         10));
    return r;
}

// ---------------------------------------------------------------- common dialog

TFrmAeatInformativa::TFrmAeatInformativa(QWidget* oParent) : TFormPrint(oParent)
{
    nHelpId = 201060;
    lCentered = true;
    setSizeGripEnabled(false);
}

TVlmUpDown* TFrmAeatInformativa::NuevoEjercicio(QWidget* oPadre)
{
    oSpEjercicio = Numero(oPadre, 2000, 3000, OSRV ? OSRV->Periodo() : QDate::currentDate().year(), QStringLiteral("SpEjercicio"));
    return oSpEjercicio;
}

void TFrmAeatInformativa::Botones(QBoxLayout* v)
{
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setObjectName(QStringLiteral("BtnOk"));
    oBtnCancel = new TVlmButton(QStringLiteral("Cancelar"), this);
    oBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton* o : {oBtnOk, oBtnCancel}) {
        o->setMinimumWidth(fontMetrics().horizontalAdvance(o->text()) + 50);
        b->addWidget(o);
    }
    v->addLayout(b);
    oBtnOk->setDefault(true);
    connect(oBtnOk, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

QString TFrmAeatInformativa::CarpetaInicial()
{
    // The folder last used, while it is there; otherwise the data folder,
    // never whatever folder the program happens to be working in.
    const QString c = IniGet(TIniFile(OSRV ? OSRV->cIniFile() : QString()), IniPrograma::DirectorioAeat()).toString();
    if (!c.isEmpty() && QFileInfo(c).isDir())
        return c;
    return OSRV && !OSRV->cRootDir().isEmpty() ? QDir::toNativeSeparators(OSRV->cRootDir()) : QDir::homePath();
}

QString TFrmAeatInformativa::PideFichero(const QString& cExt, const QString& cFiltro)
{
    TIniFile oIni(OSRV ? OSRV->cIniFile() : QString());
    const QString cCarpeta = CarpetaInicial();
    const QString cNombre = (OSRV ? OSRV->Nif().trimmed() : QString()) + QLatin1Char('.') + cExt;
    const QString cFichero
        = bFichero ? bFichero(cCarpeta, cNombre, cExt)
                   : QFileDialog::getSaveFileName(this, QStringLiteral("Archivo a exportar"), QDir(cCarpeta).filePath(cNombre),
                                                  cFiltro + QStringLiteral(" (*.") + cExt + QLatin1Char(')'));
    if (cFichero.isEmpty())
        return QString();
    IniSet(oIni, IniPrograma::DirectorioAeat(), QDir::toNativeSeparators(QFileInfo(cFichero).absolutePath()));
    // The save dialog adds no extension on every platform.
    return QFileInfo(cFichero).suffix().isEmpty() ? cFichero + QLatin1Char('.') + cExt : cFichero;
}

TVlmEdit* TFrmAeatInformativa::CajaFichero(QWidget* oPadre, QGridLayout* g, int nFila, const QString& cExt,
                                           const QString& cFiltro, QPushButton** pBoton)
{
    auto* oEd = new TVlmEdit(oPadre);
    oEd->setObjectName(QStringLiteral("EdFichero"));
    oEd->setMinimumWidth(fontMetrics().averageCharWidth() * 45);
    auto* oBtn = new TVlmButton(QStringLiteral("..."), oPadre);
    oBtn->setObjectName(QStringLiteral("BtnFichero"));
    oBtn->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("...")) + 30);
    g->addWidget(new TVlmLabel(QStringLiteral("Fichero:"), oPadre), nFila, 0, Qt::AlignRight);
    g->addWidget(oEd, nFila, 1, 1, 2);
    g->addWidget(oBtn, nFila, 3);
    connect(oBtn, &QPushButton::clicked, this, [this, oEd, cExt, cFiltro] {
        const QString c = PideFichero(cExt, cFiltro);
        if (!c.isEmpty())
            oEd->setText(QDir::toNativeSeparators(c));
    });
    if (pBoton)
        *pBoton = oBtn;
    return oEd;
}

bool TFrmAeatInformativa::Muestra(TReport& oRep)
{
    return bInforme ? bInforme(oRep) : oRep.Preview(this, true);
}

// ---------------------------------------------------------------- 347

TFrmAeat347Print::TFrmAeat347Print(QWidget* oParent) : TFrmAeatInformativa(oParent)
{
    setWindowTitle(QStringLiteral("Modelo AEAT - 347"));
    setObjectName(QStringLiteral("TFrmAeat347Print"));
    auto* v = new QVBoxLayout(this);
    auto* oGrp = new TVlmGroupBox(QStringLiteral("Periodo"), this);
    auto* g = new QGridLayout(oGrp);
    g->addWidget(new TVlmLabel(QStringLiteral("Ejercicio:"), oGrp), 0, 0, Qt::AlignRight);
    g->addWidget(NuevoEjercicio(oGrp), 0, 1, Qt::AlignLeft);
    oSpPagina = Numero(oGrp, 1, 9999999, 1, QStringLiteral("SpPagina"));
    oEdNumPag = oSpPagina;
    g->addWidget(new TVlmLabel(QStringLiteral("Nº de página inicial:"), oGrp), 0, 2, Qt::AlignRight);
    g->addWidget(oSpPagina, 0, 3, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    v->addWidget(oGrp);

    auto* oSal = new TVlmGroupBox(QStringLiteral("Salida"), this);
    auto* s = new QGridLayout(oSal);
    const QStringList aTextos{QStringLiteral("Previsualización"), QStringLiteral("Impresora directo"),
                              QStringLiteral("Exportar a Excel"), QStringLiteral("Fichero AEAT")};
    auto* oGrupo = new QButtonGroup(this);
    for (int n = 0; n < 4; ++n) {
        aSalida[n] = new TVlmRadio(aTextos.at(n), oSal);
        oGrupo->addButton(aSalida[n], n);
        s->addWidget(aSalida[n], n / 2, n % 2);
    }
    aSalida[0]->setChecked(true);
    oCbSoporte = Combo(oSal, {QStringLiteral("Telemático"), QStringLiteral("DVD")}, QStringLiteral("CbSoporte"));
    s->addWidget(new TVlmLabel(QStringLiteral("Soporte:"), oSal), 2, 0, Qt::AlignRight);
    s->addWidget(oCbSoporte, 2, 1);
    v->addWidget(oSal);
    Botones(v);
    connect(oGrupo, &QButtonGroup::idToggled, this, [this] { Habilita(); });
    Habilita();
}

void TFrmAeat347Print::Habilita()
{
    oSpPagina->setEnabled(aSalida[0]->isChecked() || aSalida[1]->isChecked());
    oCbSoporte->setEnabled(aSalida[3]->isChecked());
}

void TFrmAeat347Print::BtnOKClick()
{
    const int nAnio = oSpEjercicio->value();
    if (aSalida[3]->isChecked()) {
        const QString cFichero = PideFichero(QStringLiteral("347"));
        if (cFichero.isEmpty())
            return;
        Aeat347Fichero(nAnio, oCbSoporte->currentText(), cFichero);
        accept();
        return;
    }
    auto r = Informe347(nAnio, oSpPagina->value());
    if (!r)
        return;
    if (aSalida[2]->isChecked()) {
        if (!r->ToExcel(cExcel) && !r->cError().isEmpty())
            VLMMSGALERT(r->cError());
    } else {
        const bool lHecho = aSalida[0]->isChecked() ? Muestra(*r) : (bInforme ? bInforme(*r) : r->Print());
        if (lHecho)
            SetUltimaPagina(r->nLastPage());
    }
    accept();
}

// ---------------------------------------------------------------- 349

TFrmAeatPeriodoSalida::TFrmAeatPeriodoSalida(QWidget* oParent, const QString& cGrupoPeriodo) : TFrmAeatInformativa(oParent)
{
    m_oLayout = new QVBoxLayout(this);
    auto* oGrp = new TVlmGroupBox(cGrupoPeriodo, this);
    auto* g = new QGridLayout(oGrp);
    g->addWidget(new TVlmLabel(QStringLiteral("Ejercicio:"), oGrp), 0, 0, Qt::AlignRight);
    g->addWidget(NuevoEjercicio(oGrp), 0, 1, Qt::AlignLeft);
    oCbPeriodo = Combo(oGrp, AeatPeriodos(), QStringLiteral("CbPeriodo"));
    // The period to declare is the last one closed, not the year's first month.
    oCbPeriodo->setCurrentIndex(AeatPosicionPeriodo(AeatPeriodoCerrado(QDate::currentDate(), oSpEjercicio->value())) - 1);
    g->addWidget(oCbPeriodo, 0, 2, 1, 2);
    oSpPresentacion = Numero(oGrp, 1, 99, 1, QStringLiteral("SpPresentacion"));
    g->addWidget(new TVlmLabel(QStringLiteral("Nº presentación:"), oGrp), 1, 0, Qt::AlignRight);
    g->addWidget(oSpPresentacion, 1, 1, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    m_oLayout->addWidget(oGrp);

    auto* oSal = new TVlmGroupBox(QStringLiteral("Salida"), this);
    m_oSalida = oSal;
    m_oGridSalida = new QGridLayout(oSal);
    oRbPantalla = new TVlmRadio(QStringLiteral("Por pantalla"), oSal);
    oRbArchivo = new TVlmRadio(QStringLiteral("Por archivo"), oSal);
    oRbPantalla->setChecked(true);
    m_oGridSalida->addWidget(oRbPantalla, 0, 1);
    m_oGridSalida->addWidget(oRbArchivo, 0, 2);
    // Both propose a 349 file: the agency has not yet defined one for the log.
    oEdFichero = CajaFichero(oSal, m_oGridSalida, 1, QStringLiteral("349"), QStringLiteral("Modelos exportados Aeat"));
    m_oLayout->addWidget(oSal);
}

TFrmAeat349::TFrmAeat349(QWidget* oParent) : TFrmAeatPeriodoSalida(oParent, QStringLiteral("Periodo"))
{
    setWindowTitle(QStringLiteral("Modelo AEAT - 349"));
    setObjectName(QStringLiteral("TFrmAeat349"));
    oProgreso = new TVlmProgressBar(m_oSalida);
    oProgreso->setRange(0, 1);
    oProgreso->setValue(0);
    m_oGridSalida->addWidget(oProgreso, 2, 1, 1, 3);
    // The file's support type, telematic unless the user says otherwise.
    oCbSoporte = Combo(m_oSalida, {QStringLiteral("Telemático"), QStringLiteral("DVD")}, QStringLiteral("CbSoporte"));
    m_oGridSalida->addWidget(new TVlmLabel(QStringLiteral("Soporte:"), m_oSalida), 3, 0, Qt::AlignRight);
    m_oGridSalida->addWidget(oCbSoporte, 3, 1);
    m_oLayout->addWidget(Nota(this, QStringLiteral("Se incluyen las entregas (E) y adquisiciones (A) intracomunitarias y las prestaciones "
                                                   "(S) y adquisiciones (I) de servicios, con la clave que da cada tipo de IVA, y las "
                                                   "rectificaciones que hacen los abonos de facturas de periodos anteriores. "
                                                   "No se contemplan declaraciones complementarias o sustitutivas.")));
    Botones(m_oLayout);
}

void TFrmAeat349::BtnOKClick()
{
    const int nAnio = oSpEjercicio->value();
    const QString cPeriodo = oCbPeriodo->currentText();
    if (oRbArchivo->isChecked()) {
        const QString cFichero = oEdFichero->text().trimmed();
        if (cFichero.isEmpty()) {
            VLMMSGALERT(QStringLiteral("Debe indicar el nombre del archivo"));
            oEdFichero->setFocus();
            return;
        }
        oProgreso->setRange(0, 0);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const bool lOk = Aeat349Fichero(nAnio, cPeriodo.left(2), oSpPresentacion->value(), cFichero, oCbSoporte->currentText());
        oProgreso->setRange(0, 1);
        oProgreso->setValue(lOk ? 1 : 0);
        if (lOk)
            accept();
        return;
    }
    auto r = Informe349(nAnio, cPeriodo, windowTitle());
    if (r)
        Muestra(*r);
}

// ---------------------------------------------------------------- 190

TFrmAeat190::TFrmAeat190(QWidget* oParent) : TFrmAeatInformativa(oParent)
{
    setWindowTitle(QStringLiteral("Modelo AEAT - 190"));
    setObjectName(QStringLiteral("TFrmAeat190"));
    auto* v = new QVBoxLayout(this);
    auto* oGrp = new TVlmGroupBox(QStringLiteral("Periodo"), this);
    auto* g = new QGridLayout(oGrp);
    g->addWidget(new TVlmLabel(QStringLiteral("Ejercicio:"), oGrp), 0, 0, Qt::AlignRight);
    g->addWidget(NuevoEjercicio(oGrp), 0, 1, Qt::AlignLeft);
    oCbSoporte = Combo(oGrp, {QStringLiteral("Telemático"), QStringLiteral("DVD")}, QStringLiteral("CbSoporte"));
    g->addWidget(new TVlmLabel(QStringLiteral("Tipo de soporte:"), oGrp), 0, 2, Qt::AlignRight);
    g->addWidget(oCbSoporte, 0, 3);
    g->setColumnStretch(3, 1);
    v->addWidget(oGrp);

    auto* oSal = new TVlmGroupBox(QStringLiteral("Salida"), this);
    auto* s = new QGridLayout(oSal);
    oEdFichero = CajaFichero(oSal, s, 0, QStringLiteral("190"), QStringLiteral("Resúmenes exportados Aeat"));
    oChInforme = new TVlmCheckBox(QStringLiteral("Generar igualmente un informe a previsualizar"), oSal);
    oChInforme->setObjectName(QStringLiteral("ChInforme"));
    s->addWidget(oChInforme, 1, 1, 1, 3);
    v->addWidget(oSal);
    v->addWidget(Nota(this, QStringLiteral("El fichero sólo puede presentarse directamente cuando ningún perceptor tiene las claves "
                                           "A, B01, B02, C o D. En otro caso, impórtelo en la sede electrónica de la AEAT "
                                           "para completarlo antes de presentarlo.")));
    Botones(v);
}

void TFrmAeat190::BtnOKClick()
{
    const int nAnio = oSpEjercicio->value();
    const QString cFichero = oEdFichero->text().trimmed();
    if (cFichero.isEmpty() && !oChInforme->isChecked()) {
        VLMMSGALERT(QStringLiteral("Debe indicar el nombre del fichero de exportación"));
        oEdFichero->setFocus();
        return;
    }
    if (!cFichero.isEmpty() && !Aeat190Fichero(nAnio, oCbSoporte->currentText(), cFichero))
        return;
    if (oChInforme->isChecked()) {
        auto r = Informe190(nAnio);
        if (r)
            Muestra(*r);
    }
    accept();
}

// ---------------------------------------------------------------- 340

TFrmAeat340::TFrmAeat340(QWidget* oParent) : TFrmAeatInformativa(oParent)
{
    setWindowTitle(QStringLiteral("Modelo AEAT - 340"));
    setObjectName(QStringLiteral("TFrmAeat340"));
    auto* v = new QVBoxLayout(this);
    auto* oGrp = new TVlmGroupBox(QStringLiteral("Periodo"), this);
    auto* g = new QGridLayout(oGrp);
    g->addWidget(new TVlmLabel(QStringLiteral("Ejercicio:"), oGrp), 0, 0, Qt::AlignRight);
    g->addWidget(NuevoEjercicio(oGrp), 0, 1, Qt::AlignLeft);
    oCbMes = Combo(oGrp, AeatMeses(), QStringLiteral("CbMes"));
    g->addWidget(oCbMes, 0, 2, 1, 2);
    g->setColumnStretch(3, 1);
    v->addWidget(oGrp);

    auto* oSal = new TVlmGroupBox(QStringLiteral("Salida"), this);
    auto* s = new QGridLayout(oSal);
    oCbSoporte = Combo(oSal, {QStringLiteral("Telemática"), QStringLiteral("DVD")}, QStringLiteral("CbSoporte"));
    s->addWidget(new TVlmLabel(QStringLiteral("Soporte:"), oSal), 0, 0, Qt::AlignRight);
    s->addWidget(oCbSoporte, 0, 1);
    oSpPresentacion = Numero(oSal, 1, 99, 1, QStringLiteral("SpPresentacion"));
    s->addWidget(new TVlmLabel(QStringLiteral("Número de presentación:"), oSal), 0, 2, Qt::AlignRight);
    s->addWidget(oSpPresentacion, 0, 3);
    oEdFichero = CajaFichero(oSal, s, 1, QStringLiteral("340"), QStringLiteral("Modelos exportados Aeat"));
    oProgreso = new TVlmProgressBar(oSal);
    oProgreso->setRange(0, 1);
    oProgreso->setValue(0);
    s->addWidget(oProgreso, 2, 1, 1, 3);
    v->addWidget(oSal);
    Botones(v);
}

void TFrmAeat340::BtnOKClick()
{
    const QString cFichero = oEdFichero->text().trimmed();
    if (cFichero.isEmpty()) {
        VLMMSGALERT(QStringLiteral("Debe indicar el nombre del archivo"));
        oEdFichero->setFocus();
        return;
    }
    oProgreso->setRange(0, 0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool lOk = Aeat340Fichero(oSpEjercicio->value(), oCbMes->currentIndex() + 1, oCbSoporte->currentText(),
                                    oSpPresentacion->value(), cFichero);
    oProgreso->setRange(0, 1);
    oProgreso->setValue(lOk ? 1 : 0);
    if (lOk)
        accept();
}

// ---------------------------------------------------------------- log of altered entries

TFrmAeatLog::TFrmAeatLog(QWidget* oParent)
    : TFrmAeatPeriodoSalida(oParent, QStringLiteral("Periodo de apuntes alterados o borrados"))
{
    setWindowTitle(QStringLiteral("Registro de apuntes alterados o borrados para la AEAT"));
    setObjectName(QStringLiteral("TFrmAeatLog"));
    Botones(m_oLayout);
}

void TFrmAeatLog::BtnOKClick()
{
    if (oRbArchivo->isChecked()) {
        if (oEdFichero->text().trimmed().isEmpty())
            VLMMSGALERT(QStringLiteral("Debe indicar el nombre del archivo"));
        else
            VLMMSGINFO(QStringLiteral("En desarrollo por la propia AEAT"));
        return;
    }
    auto r = InformeAeatLog(oSpEjercicio->value(), oCbPeriodo->currentText(), windowTitle());
    if (r)
        Muestra(*r);
}

// ---------------------------------------------------------------- actions

void RegistraAeatInformativas()
{
    auto accion = [](auto bCrea) {
        return [bCrea](QWidget* oMain) {
            auto o = bCrea(oMain);
            o->ShowModal();
        };
    };
    TPageRegistry::RegisterAction(QStringLiteral("Aeat347"),
                                  accion([](QWidget* w) { return std::make_unique<TFrmAeat347Print>(w); }));
    TPageRegistry::RegisterAction(QStringLiteral("Aeat349"), accion([](QWidget* w) { return std::make_unique<TFrmAeat349>(w); }));
    TPageRegistry::RegisterAction(QStringLiteral("Aeat340"), accion([](QWidget* w) { return std::make_unique<TFrmAeat340>(w); }));
    TPageRegistry::RegisterAction(QStringLiteral("Aeat190"), accion([](QWidget* w) { return std::make_unique<TFrmAeat190>(w); }));
    TPageRegistry::RegisterAction(QStringLiteral("ApuntesAlterados"),
                                  accion([](QWidget* w) { return std::make_unique<TFrmAeatLog>(w); }));
}
