#include "taxes/TFrmAeatLiquid.h"

#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"
#include "shell/TReport.h"
#include "taxes/TFrmAeatLiqCampos.h"
#include "taxes/TFrmRunAeatLiquid.h"
#include "taxes/core/AeatModeloXml.h"
#include "taxes/core/TAeatRecord.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QStringList kPeriodosPrueba = {
    QStringLiteral("01 - Enero"), QStringLiteral("02 - Febrero"), QStringLiteral("03 - Marzo"), QStringLiteral("04 - Abril"),
    QStringLiteral("05 - Mayo"), QStringLiteral("06 - Junio"), QStringLiteral("07 - Julio"), QStringLiteral("08 - Agosto"),
    QStringLiteral("09 - Septiembre"), QStringLiteral("10 - Octubre"), QStringLiteral("11 - Noviembre"),
    QStringLiteral("12 - Diciembre"), QStringLiteral("1T - Primer trimestre"), QStringLiteral("2T - Segundo trimestre"),
    QStringLiteral("3T - Tercer trimestre"), QStringLiteral("4T - Cuarto trimestre"), QStringLiteral("0A - Periodicidad anual")};

enum Col { cNombre, cCasilla, cTipo, cVisible, cEditable, cObligatorio, cOffset, cLongitud, cCheck, nCols };

QString letraTipo(int nTipo)
{
    return nTipo == 0 ? QStringLiteral("X") : nTipo == 1 ? QStringLiteral("A") : QStringLiteral("N");
}

TVlmButton* boton(QWidget* p, const QString& cTexto, const char* cNombre)
{
    auto* b = new TVlmButton(cTexto, p);
    b->setObjectName(QString::fromLatin1(cNombre));
    return b;
}

} // namespace

TFrmAeatLiquid::TFrmAeatLiquid(QWidget* oParent) : TForm(oParent)
{
    setWindowTitle(QStringLiteral("Liquidación con AEAT"));
    setObjectName(QStringLiteral("TFrmAeatLiquid"));
    nHelpId = 103060;
    lCentered = true;
    cCarpeta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const int nCar = fontMetrics().averageCharWidth();
    auto* v = new QVBoxLayout(this);

    // ---- header
    auto* g = new QGridLayout;
    v->addLayout(g);
    oEdCodigo = new TVlmEdit(this);
    oEdCodigo->setObjectName(QStringLiteral("EdCodigo"));
    oEdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), oEdCodigo));
    oEdCodigo->setFixedWidth(nCar * 5 + 12);
    oEdVersion = new QDoubleSpinBox(this);
    oEdVersion->setObjectName(QStringLiteral("EdVersion"));
    oEdVersion->setRange(0, 9999.99);
    oEdVersion->setDecimals(2);
    oEdVersion->setButtonSymbols(QAbstractSpinBox::NoButtons);
    oEdVersion->setAlignment(Qt::AlignRight);
    oEdVersion->setFixedWidth(nCar * 9 + 16);
    oEdNombre = new TVlmEdit(this);
    oEdNombre->setObjectName(QStringLiteral("EdNombre"));
    oEdNombre->setMinimumWidth(nCar * 45);
    oCbOrigen = new TVlmComboBox(this);
    oCbOrigen->setObjectName(QStringLiteral("CbOrigen"));
    oCbOrigen->addItems({QStringLiteral("Facturas"), QStringLiteral("Retenciones")});
    oChExportable = new QCheckBox(QStringLiteral("El documento generado es exportable para su directa presentación a la AEAT"), this);
    oChExportable->setObjectName(QStringLiteral("ChExportable"));
    oChInactivo = new QCheckBox(QStringLiteral("Inactivo"), this);
    oChInactivo->setObjectName(QStringLiteral("ChInactivo"));
    g->addWidget(new TVlmLabel(QStringLiteral("Código:"), this), 0, 0, Qt::AlignRight);
    g->addWidget(oEdCodigo, 0, 1, Qt::AlignLeft);
    g->addWidget(new TVlmLabel(QStringLiteral("Versión:"), this), 0, 2, Qt::AlignRight);
    g->addWidget(oEdVersion, 0, 3, Qt::AlignLeft);
    g->addWidget(new TVlmLabel(QStringLiteral("Nombre:"), this), 1, 0, Qt::AlignRight);
    g->addWidget(oEdNombre, 1, 1, 1, 3);
    g->addWidget(new TVlmLabel(QStringLiteral("Origen de datos:"), this), 2, 0, Qt::AlignRight);
    g->addWidget(oCbOrigen, 2, 1, 1, 3, Qt::AlignLeft);
    g->addWidget(oChExportable, 3, 1, 1, 4);
    g->addWidget(oChInactivo, 4, 1, 1, 4);
    g->setColumnStretch(4, 1);

    // ---- tabs
    oTabs = new QTabWidget(this);
    oTabs->setObjectName(QStringLiteral("Tabs"));
    v->addWidget(oTabs, 1);
    auto* oDef0 = new QWidget(oTabs);
    auto* hd = new QHBoxLayout(oDef0);
    auto* vg = new QVBoxLayout;
    hd->addLayout(vg, 1);
    auto* hp = new QHBoxLayout;
    hp->addWidget(new TVlmLabel(QStringLiteral("Número de página:"), oDef0));
    oSpPagina = new QSpinBox(oDef0);
    oSpPagina->setObjectName(QStringLiteral("SpPagina"));
    oSpPagina->setRange(0, TDefModeloAeat::nPaginas - 1);
    hp->addWidget(oSpPagina);
    hp->addStretch();
    vg->addLayout(hp);
    oGrid = new QTableWidget(0, nCols, oDef0);
    oGrid->setObjectName(QStringLiteral("Grid"));
    oGrid->setHorizontalHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Casilla"), QStringLiteral("Tipo"),
                                      QStringLiteral("Visible"), QStringLiteral("Editable"), QStringLiteral("Obligatorio"),
                                      QStringLiteral("Offset"), QStringLiteral("Longitud"), QStringLiteral("Check")});
    oGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    oGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    oGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oGrid->setColumnWidth(cNombre, nCar * 42);
    for (int c : {cCasilla, cTipo, cOffset, cLongitud})
        oGrid->setColumnWidth(c, nCar * 8);
    for (int c : {cVisible, cEditable, cObligatorio})
        oGrid->setColumnWidth(c, nCar * 11);
    oGrid->setColumnWidth(cCheck, nCar * 22);
    // No title cut: a column is at least as wide as its title.
    for (int c = cCasilla; c < cCheck; ++c)
        oGrid->setColumnWidth(c, qMax(oGrid->columnWidth(c),
                                      oGrid->horizontalHeader()->fontMetrics().horizontalAdvance(
                                          oGrid->horizontalHeaderItem(c)->text()) + 24));
    // The names are the long texts: their column takes the room left.
    oGrid->horizontalHeader()->setSectionResizeMode(cNombre, QHeaderView::Stretch);
    oGrid->setMinimumWidth(nCar * 130);
    oGrid->setMinimumHeight(fontMetrics().height() * 16);
    vg->addWidget(oGrid, 1);

    auto* vb = new QVBoxLayout;
    hd->addLayout(vb);
    oBtnAnadir = boton(oDef0, QStringLiteral("Añadir"), "BtnAnadir");
    oBtnInsertar = boton(oDef0, QStringLiteral("Insertar"), "BtnInsertar");
    oBtnInsertar->setToolTip(QStringLiteral("Pulse Control+Insert para realizar un alta copiando los datos del registro actual"));
    oBtnEditar = boton(oDef0, QStringLiteral("Editar"), "BtnEditar");
    oBtnBorrar = boton(oDef0, QStringLiteral("Borrar"), "BtnBorrar");
    oBtnSubir = boton(oDef0, QStringLiteral("&Subir"), "BtnSubir");
    oBtnBajar = boton(oDef0, QStringLiteral("&Bajar"), "BtnBajar");
    for (TVlmButton* b : {oBtnAnadir, oBtnInsertar, oBtnEditar, oBtnBorrar, oBtnSubir, oBtnBajar})
        vb->addWidget(b);
    oBtnDesdePagina = new QToolButton(oDef0);
    oBtnDesdePagina->setObjectName(QStringLiteral("BtnDesdePagina"));
    oBtnDesdePagina->setText(QStringLiteral("Importar definición\ndesde otra página"));
    oBtnDesdePagina->setToolButtonStyle(Qt::ToolButtonTextOnly);
    oBtnDesdePagina->setPopupMode(QToolButton::InstantPopup);
    oBtnDesdePagina->setMenu(new QMenu(oBtnDesdePagina));
    oBtnDesdePagina->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    vb->addWidget(oBtnDesdePagina);
    oBtnMarcador = boton(oDef0, QStringLiteral("Insertar sección\nde contenido\nde resto de\npáginas"), "BtnMarcador");
    oBtnMarcador->setMinimumHeight(fontMetrics().height() * 4 + 12);
    vb->addWidget(oBtnMarcador);
    vb->addStretch();

    auto* oGrpCheck = new TVlmGroupBox(QStringLiteral("Check"), oDef0);
    auto* vc = new QVBoxLayout(oGrpCheck);
    oSpEjercicio = new QSpinBox(oGrpCheck);
    oSpEjercicio->setObjectName(QStringLiteral("SpEjercicio"));
    oSpEjercicio->setRange(2000, 3000);
    oSpEjercicio->setValue(OSRV ? OSRV->Periodo() : QDate::currentDate().year());
    oCbPeriodo = new TVlmComboBox(oGrpCheck);
    oCbPeriodo->setObjectName(QStringLiteral("CbPeriodo"));
    oCbPeriodo->addItems(kPeriodosPrueba);
    oBtnPrueba = boton(oGrpCheck, QStringLiteral("Ejecutar"), "BtnPrueba");
    oBtnPrueba->setToolTip(QStringLiteral("Ejecución de prueba: genera el fichero Tabulon_test en el escritorio"));
    oBtnInforme = boton(oGrpCheck, QStringLiteral("Informe"), "BtnInforme");
    oBtnInforme->setToolTip(QStringLiteral("Informe de valores del registro de exportación"));
    oBtnComparar = boton(oGrpCheck, QStringLiteral("Comparar"), "BtnComparar");
    oBtnComparar->setToolTip(QStringLiteral("Comparación con archivo real de la AEAT"));
    for (QWidget* w : std::initializer_list<QWidget*>{oSpEjercicio, oCbPeriodo, oBtnPrueba, oBtnInforme, oBtnComparar})
        vc->addWidget(w);
    vb->addWidget(oGrpCheck);
    oTabs->addTab(oDef0, QStringLiteral("Definición"));

    auto* oEventos = new QWidget(oTabs);
    auto* ve = new QVBoxLayout(oEventos);
    QFont fScript(QStringLiteral("Courier New"), 9);
    fScript.setStyleHint(QFont::Monospace);
    ve->addWidget(new TVlmLabel(QStringLiteral("Pre cálculo:"), oEventos));
    oMmPreCalc = new TVlmMemo(oEventos);
    oMmPreCalc->setObjectName(QStringLiteral("MmPreCalc"));
    oMmPreCalc->setFont(fScript);
    ve->addWidget(oMmPreCalc, 1);
    ve->addWidget(new TVlmLabel(QStringLiteral("Post cálculo:"), oEventos));
    oMmPostCalc = new TVlmMemo(oEventos);
    oMmPostCalc->setObjectName(QStringLiteral("MmPostCalc"));
    oMmPostCalc->setFont(fScript);
    ve->addWidget(oMmPostCalc, 1);
    oTabs->addTab(oEventos, QStringLiteral("Eventos"));

    // ---- foot
    auto* hb = new QHBoxLayout;
    oBtnXml = boton(this, QStringLiteral("Importar de fichero XML externo"), "BtnXml");
    oBtnGuardar = boton(this, QStringLiteral("&Guardar ahora"), "BtnGuardar");
    oBtnDefecto = boton(this, QStringLiteral("Importar de configuración por defecto"), "BtnDefecto");
    oBtnAceptar = boton(this, QStringLiteral("&Aceptar"), "BtnAceptar");
    oBtnCancelar = boton(this, QStringLiteral("Cancelar"), "BtnCancelar");
    hb->addWidget(oBtnXml);
    hb->addWidget(oBtnGuardar);
    hb->addWidget(oBtnDefecto);
    hb->addStretch();
    hb->addWidget(oBtnAceptar);
    hb->addWidget(oBtnCancelar);
    v->addLayout(hb);

    connect(oSpPagina, &QSpinBox::valueChanged, this, [this] { Refresca(0); });
    connect(oGrid, &QTableWidget::currentCellChanged, this, [this] { estados(); });
    connect(oGrid, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
    connect(oBtnAnadir, &QPushButton::clicked, this, &TFrmAeatLiquid::Anadir);
    connect(oBtnInsertar, &QPushButton::clicked, this, [this] { Insertar(false); });
    connect(oBtnEditar, &QPushButton::clicked, this, &TFrmAeatLiquid::Editar);
    connect(oBtnBorrar, &QPushButton::clicked, this, &TFrmAeatLiquid::Borrar);
    connect(oBtnSubir, &QPushButton::clicked, this, &TFrmAeatLiquid::Subir);
    connect(oBtnBajar, &QPushButton::clicked, this, &TFrmAeatLiquid::Bajar);
    connect(oBtnMarcador, &QPushButton::clicked, this, &TFrmAeatLiquid::InsertaMarcador);
    connect(oBtnPrueba, &QPushButton::clicked, this, &TFrmAeatLiquid::Prueba);
    connect(oBtnInforme, &QPushButton::clicked, this, &TFrmAeatLiquid::InformePrueba);
    connect(oBtnComparar, &QPushButton::clicked, this, &TFrmAeatLiquid::Comparar);
    connect(oBtnXml, &QPushButton::clicked, this, &TFrmAeatLiquid::ImportarXml);
    connect(oBtnGuardar, &QPushButton::clicked, this, &TFrmAeatLiquid::GuardarAhora);
    connect(oBtnDefecto, &QPushButton::clicked, this, &TFrmAeatLiquid::ImportarDefecto);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFrmAeatLiquid::Aceptar);
    connect(oBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(oChExportable, &QCheckBox::toggled, this, [this](bool l) {
        oGrid->setColumnHidden(cOffset, !l);
        oGrid->setColumnHidden(cLongitud, !l);
    });
    auto cambiado = [this] {
        if (!m_lCargando)
            oDef.lCambiado = true;
    };
    connect(oEdCodigo, &QLineEdit::textEdited, this, cambiado);
    connect(oEdVersion, &QDoubleSpinBox::valueChanged, this, cambiado);
    connect(oEdNombre, &QLineEdit::textEdited, this, cambiado);
    connect(oCbOrigen, &QComboBox::currentIndexChanged, this, cambiado);
    connect(oChExportable, &QCheckBox::toggled, this, cambiado);
    connect(oChInactivo, &QCheckBox::toggled, this, cambiado);
    connect(oMmPreCalc, &QPlainTextEdit::textChanged, this, cambiado);
    connect(oMmPostCalc, &QPlainTextEdit::textChanged, this, cambiado);
}

void TFrmAeatLiquid::Abre(int nModelo, double nVersion)
{
    lNuevo = nModelo <= 0;
    if (lNuevo) {
        oDef = TDefModeloAeat();
        oDef.nVersion = OSRV ? OSRV->Periodo() : QDate::currentDate().year();
        oDef.nOrigenDatos = 1;
    } else {
        oDef.Carga(nModelo, nVersion);
    }
    oEdVersion->setEnabled(lNuevo);
    oEdCodigo->setEnabled(lNuevo);
    oGrid->setColumnHidden(cCheck, true);
    oSpEjercicio->setValue(OSRV ? OSRV->Periodo() : QDate::currentDate().year());
    muestraCabecera();
    oSpPagina->setValue(0);
    Refresca(0);
    oDef.lCambiado = false;
    if (SOLOLECTURA(false))
        oBtnAceptar->setEnabled(false);
}

bool TFrmAeatLiquid::Ejecuta()
{
    m_lAceptado = false;
    ShowModal();
    return m_lAceptado;
}

void TFrmAeatLiquid::muestraCabecera()
{
    m_lCargando = true;
    oEdCodigo->setText(oDef.nModelo > 0 ? QString::number(oDef.nModelo) : QString());
    oEdVersion->setValue(oDef.nVersion);
    oEdNombre->setText(oDef.cNombre);
    oCbOrigen->setCurrentIndex(oDef.nOrigenDatos == 2 ? 1 : 0);
    oChExportable->setChecked(oDef.lExportable);
    oGrid->setColumnHidden(cOffset, !oDef.lExportable);
    oGrid->setColumnHidden(cLongitud, !oDef.lExportable);
    oChInactivo->setChecked(oDef.lInactivo);
    oMmPreCalc->setPlainText(oDef.cPreCalc);
    oMmPostCalc->setPlainText(oDef.cPostCalc);
    m_lCargando = false;
}

void TFrmAeatLiquid::RecogeCabecera()
{
    oDef.nModelo = oEdCodigo->text().toInt();
    oDef.nVersion = Importes::Redondea(oEdVersion->value(), 2);
    oDef.cNombre = oEdNombre->text();
    oDef.nOrigenDatos = oCbOrigen->currentIndex() == 1 ? 2 : 1;
    oDef.lExportable = oChExportable->isChecked();
    oDef.lInactivo = oChInactivo->isChecked();
    oDef.cPreCalc = oMmPreCalc->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    oDef.cPostCalc = oMmPostCalc->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

int TFrmAeatLiquid::nPagina() const { return oSpPagina->value(); }

int TFrmAeatLiquid::nFila() const { return oGrid->currentRow(); }

void TFrmAeatLiquid::ajustaPeriodosPrueba()
{
    // An annual model is tried for the whole year only.
    PonPeriodos(oCbPeriodo, oDef.EsAnual() ? QStringList{kPeriodosPrueba.last()} : kPeriodosPrueba, m_cPeriodoPrevio);
}

void TFrmAeatLiquid::Refresca(int nSel)
{
    ajustaPeriodosPrueba();
    const QList<TAeatModelo::TCampo>& a = oDef.aPaginas[nPagina()];
    oGrid->setRowCount(int(a.size()));
    const QColor oMorado(128, 0, 128);
    for (int i = 0; i < a.size(); ++i) {
        const TAeatModelo::TCampo& c = a.at(i);
        auto celda = [&](int nCol, const QString& t, Qt::Alignment n = Qt::AlignLeft | Qt::AlignVCenter) {
            auto* it = new QTableWidgetItem(t);
            it->setTextAlignment(n);
            if (c.nTipo == 0)
                it->setForeground(oMorado);
            oGrid->setItem(i, nCol, it);
            return it;
        };
        const Qt::Alignment nDer = Qt::AlignRight | Qt::AlignVCenter;
        celda(cNombre, c.cNombre)->setToolTip(c.cNombre);
        celda(cCasilla, c.nCasilla > 0 ? QString::number(c.nCasilla) : QString(), nDer);
        celda(cTipo, letraTipo(c.nTipo), Qt::AlignCenter);
        const bool aMarcas[] = {c.lVisible, c.lEditable, c.lObligatorio};
        for (int m = 0; m < 3; ++m)
            celda(cVisible + m, QString(), Qt::AlignCenter)->setCheckState(aMarcas[m] ? Qt::Checked : Qt::Unchecked);
        celda(cOffset, TReport::Transform(c.nImpOffset, QStringLiteral("@E 9,999")).trimmed(), nDer);
        celda(cLongitud, QString::number(c.nImpLong), nDer);
        celda(cCheck, oDef.TextoPrueba(nPagina(), i));
    }
    // The page menu offers every other page; page 0 takes the marker instead.
    QMenu* m = oBtnDesdePagina->menu();
    m->clear();
    for (int p = 0; p < TDefModeloAeat::nPaginas; ++p)
        if (p != nPagina())
            m->addAction(QStringLiteral("Desde página ") + QString::number(p), this, [this, p] { CopiaDePagina(p); });
    oBtnDesdePagina->setVisible(nPagina() > 0);
    oBtnMarcador->setVisible(nPagina() == 0);
    if (!a.isEmpty())
        oGrid->setCurrentCell(qBound(0, nSel, int(a.size()) - 1), 0);
    estados();
}

void TFrmAeatLiquid::estados()
{
    const int n = nFila();
    const int nTotal = oGrid->rowCount();
    oBtnEditar->setEnabled(n >= 0);
    oBtnBorrar->setEnabled(n >= 0);
    oBtnSubir->setEnabled(n > 0);
    oBtnBajar->setEnabled(n >= 0 && n < nTotal - 1);
    oBtnInforme->setEnabled(oDef.lPrueba);
    oBtnComparar->setEnabled(oDef.lPrueba);
}

bool TFrmAeatLiquid::editaCampo(TAeatModelo::TCampo& c)
{
    if (bCampo)
        return bCampo(c);
    TFrmAeatLiqCampos oFrm(this, oCbOrigen->currentIndex() == 1 ? 2 : 1, oChExportable->isChecked());
    return oFrm.Edita(c);
}

void TFrmAeatLiquid::Anadir()
{
    TAeatModelo::TCampo c = TDefModeloAeat::CampoNuevo(nPagina());
    c.nCalcOrden = 0;
    if (!editaCampo(c))
        return;
    oDef.Anade(nPagina(), c);
    Refresca(int(oDef.aPaginas[nPagina()].size()) - 1);
}

void TFrmAeatLiquid::Insertar(bool lCopia)
{
    const int n = qMax(0, nFila());
    TAeatModelo::TCampo c = TDefModeloAeat::CampoNuevo(nPagina());
    if (lCopia && nFila() >= 0)
        c = oDef.aPaginas[nPagina()].at(nFila());
    if (!editaCampo(c))
        return;
    oDef.Inserta(nPagina(), n, c);
    Refresca(n);
}

void TFrmAeatLiquid::Editar()
{
    const int n = nFila();
    if (n < 0)
        return;
    TAeatModelo::TCampo c = oDef.aPaginas[nPagina()].at(n);
    if (c.nTipo == 0) {
        VLMMSGINFO(QStringLiteral("Campo no editable"));
        return;
    }
    if (!editaCampo(c))
        return;
    oDef.Cambia(nPagina(), n, c);
    Refresca(n);
}

void TFrmAeatLiquid::Borrar()
{
    const int n = nFila();
    if (n < 0)
        return;
    oDef.Borra(nPagina(), n);
    Refresca(n);
}

void TFrmAeatLiquid::Subir()
{
    const int n = nFila();
    if (oDef.Sube(nPagina(), n))
        Refresca(n - 1);
}

void TFrmAeatLiquid::Bajar()
{
    const int n = nFila();
    if (oDef.Baja(nPagina(), n))
        Refresca(n + 1);
}

void TFrmAeatLiquid::InsertaMarcador()
{
    if (nPagina() != 0)
        return;
    const int n = nFila();
    oDef.InsertaMarcador(n);
    Refresca(oDef.aPaginas[0].size() == 1 ? 0 : n + 1);
}

void TFrmAeatLiquid::CopiaDePagina(int nDesde)
{
    oDef.CopiaDePagina(nPagina(), nDesde);
    Refresca(0);
}

bool TFrmAeatLiquid::GuardarAhora()
{
    if (SOLOLECTURA())
        return false;
    RecogeCabecera();
    QString cError;
    if (!oDef.GuardaCampos(cError)) {
        VLMMSGSTOP(cError);
        return false;
    }
    return true;
}

QString TFrmAeatLiquid::fichero(bool lGuardar, const QString& cTitulo, const QString& cFiltro, const QString& cNombre)
{
    if (bFichero)
        return bFichero(lGuardar, cTitulo, cFiltro, cNombre);
    const QString cInicial = QDir(cCarpeta).filePath(cNombre);
    return lGuardar ? QFileDialog::getSaveFileName(this, cTitulo, cInicial, cFiltro)
                    : QFileDialog::getOpenFileName(this, cTitulo, cCarpeta, cFiltro);
}

bool TFrmAeatLiquid::leeFichero(const QString& cTitulo, const QString& cFiltro, QByteArray& aBytes)
{
    const QString cFichero = fichero(false, cTitulo, cFiltro, QString());
    if (cFichero.isEmpty())
        return false;
    QString cError;
    if (!LeeFicheroModelo(cFichero, aBytes, &cError)) {
        VLMMSGSTOP(cError);
        return false;
    }
    return true;
}

void TFrmAeatLiquid::ImportarXml()
{
    QByteArray aBytes;
    if (!leeFichero(QStringLiteral("Importación del modelo desde formato XML"), QStringLiteral("Modelos exportados Aeat (*.xml)"),
                    aBytes))
        return;
    TModeloXml oXml;
    QString cError;
    if (!ModeloDeXml(aBytes, oXml, &cError)) {
        VLMMSGSTOP(cError);
        return;
    }
    RecogeCabecera();
    oDef.TomaXml(oXml);
    muestraCabecera();
    oDef.lCambiado = true;
    Refresca(0);
}

void TFrmAeatLiquid::ImportarDefecto()
{
    if (SOLOLECTURA())
        return;
    if (!VLMMSGYESNO(QStringLiteral("A través de esta opción se restablece el actual modelo con la configuración por defecto "
                                    "más actual.\r\n\r\n¿Desea continuar?")))
        return;
    RecogeCabecera();
    QString cError;
    if (!oDef.TomaDefecto(cError)) {
        VLMMSGSTOP(cError);
        return;
    }
    muestraCabecera();
    oDef.lCambiado = true;
    Refresca(0);
}

void TFrmAeatLiquid::Aceptar()
{
    if (SOLOLECTURA())
        return;
    RecogeCabecera();
    QString cError;
    if (!oDef.Guarda(lNuevo, cError)) {
        VLMMSGSTOP(cError);
        return;
    }
    m_lAceptado = true;
    accept();
}

void TFrmAeatLiquid::Prueba()
{
    // The trial saves the fields first: not for a user who may only read.
    if (SOLOLECTURA())
        return;
    RecogeCabecera();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString cError;
    const bool lOk = oDef.Prueba(oSpEjercicio->value(), oCbPeriodo->currentText(), cCarpeta, cError);
    QApplication::restoreOverrideCursor();
    if (!lOk) {
        if (!cError.isEmpty())
            VLMMSGALERT(cError);
        return;
    }
    oGrid->setColumnHidden(cCheck, false);
    Refresca(qMax(0, nFila()));
}

std::unique_ptr<TReport> TFrmAeatLiquid::ReportPrueba() const
{
    auto r = std::make_unique<TReport>(QStringLiteral("Check AEAT"));
    r->lGrandTotal = false;
    for (int p = 0; p < TDefModeloAeat::nPaginas; ++p)
        for (int i = 0; i < oDef.aPaginas[p].size(); ++i) {
            const TAeatModelo::TCampo& c = oDef.aPaginas[p].at(i);
            r->AddLine({p, i + 1, TDefModeloAeat::NombreListado(c.cNombre), c.nImpOffset, c.nImpLong, oDef.ValorListado(p, i)});
        }
    TRptGroup g;
    g.bGroup = TReport::Col(0);
    g.bHeader = [](const QVariant&) { return QString(); };
    g.bFooter = [](const QVariant&) { return QString(); };
    g.lNullNoFooter = true;
    g.lEject = true;
    r->AddGroup(g);
    const TDefModeloAeat* pDef = &oDef;
    r->bStyle = [](const TRptRow& oFila) {
        TRptStyle s;
        s.nHeight = TReport::Col(2)(oFila).toString().contains(QLatin1Char('\n')) ? 2 : 1;
        return s;
    };
    r->aTitle = {QString(), oDef.TituloListado(0)};
    r->bPageTitle = [pDef](QStringList& aTitulo, const TRptRow& oFila) {
        aTitulo = {QString(), pDef->TituloListado(TReport::Col(0)(oFila).toInt())};
    };
    auto col = [&](const QString& cTitulo, int nCol, int nAncho, Qt::Alignment n = {}) {
        TRptColumn c;
        c.aTitles = {cTitulo};
        c.bData = TReport::Col(nCol);
        c.nWidth = nAncho;
        c.nAlign = n;
        r->AddColumn(c);
    };
    col(QStringLiteral("#"), 1, 3, Qt::AlignRight);
    col(QStringLiteral("Nombre"), 2, 40);
    col(QStringLiteral("Offset"), 3, 6, Qt::AlignRight);
    col(QStringLiteral("Long."), 4, 6, Qt::AlignRight);
    col(QStringLiteral("Valor"), 5, 25);
    return r;
}

void TFrmAeatLiquid::InformePrueba()
{
    if (!oDef.lPrueba)
        return;
    const std::unique_ptr<TReport> r = ReportPrueba();
    if (bInforme)
        bInforme(*r);
    else
        r->Preview(this, true);
}

void TFrmAeatLiquid::Comparar()
{
    if (!oDef.lPrueba)
        return;
    const QString n = QString::number(oDef.nModelo);
    QByteArray aAgencia;
    if (!leeFichero(QStringLiteral("Elija el fichero real de la a AEAT a comparar"),
                    QStringLiteral("Modelos exportables AEAT (*.") + n + QStringLiteral(")"), aAgencia))
        return;
    const QString cDiferencias = oDef.Comparacion(aAgencia);
    if (cDiferencias.isEmpty()) {
        VLMMSGINFO(QStringLiteral("Ficheros idénticos"));
        return;
    }
    const QString cSalida = QDir(cCarpeta).filePath(QStringLiteral("Comparación Tabulon vs Aeat.txt"));
    QString cError;
    if (!AeatGrabaFichero(cSalida, cDiferencias, &cError)) {
        VLMMSGSTOP(QStringLiteral("Error en creación de archivo ") + cSalida);
        return;
    }
    VLMMSGINFO(QStringLiteral("El fichero: 'Comparación Tabulon vs Aeat.txt' ha sido grabado en el escritorio con las "
                              "diferencias encontradas."));
}

void TFrmAeatLiquid::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Insert && oTabs->currentIndex() == 0) {
        if (e->modifiers() & Qt::ControlModifier)
            Insertar(true);
        else
            Anadir();
        return;
    }
    TForm::keyPressEvent(e);
}

void TFrmAeatLiquid::done(int r)
{
    if (r != QDialog::Accepted && !m_lAceptado && oDef.lCambiado
        && !VLMMSGYESNO(QStringLiteral("No ha grabado los cambios. ¿Desea cancelar?")))
        return;
    TForm::done(r);
}
