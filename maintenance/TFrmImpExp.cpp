#include "maintenance/TFrmImpExp.h"

#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "maintenance/core/TImpExp.h"
#include "maintenance/core/TTraspaso.h"
#include "platform/ui/VlmMsg.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "shell/TReport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QString escritorio()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QListWidget* listaTablas(QWidget* oParent, const QStringList& aTablas, bool lMarcadas)
{
    auto* o = new TVlmListBox(oParent);
    for (const QString& t : aTablas) {
        auto* i = new QListWidgetItem(TImpExp::NombreTabla(t), o);
        i->setData(Qt::UserRole, t);
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        i->setCheckState(lMarcadas ? Qt::Checked : Qt::Unchecked);
    }
    return o;
}

// The table list with "Todas" and "Ninguna" under it.
QWidget* bloqueTablas(QWidget* oParent, QListWidget* oLst)
{
    auto* w = new TVlmGroupBox(oParent);
    w->setTitle(QStringLiteral("Tablas"));
    auto* l = new QVBoxLayout(w);
    l->addWidget(oLst, 1);
    auto* f = new QHBoxLayout;
    auto* a = new TVlmButton(QStringLiteral("Todas"), w);
    auto* n = new TVlmButton(QStringLiteral("Ninguna"), w);
    QObject::connect(a, &QPushButton::clicked, w, [oLst] { TFrmImpExp::MarcaTodas(oLst, true); });
    QObject::connect(n, &QPushButton::clicked, w, [oLst] { TFrmImpExp::MarcaTodas(oLst, false); });
    f->addWidget(a);
    f->addWidget(n);
    f->addStretch();
    l->addLayout(f);
    w->setMinimumWidth(230);
    return w;
}

TVlmGroupBox* grupo(QWidget* oParent, const QString& cTitulo, const QList<QWidget*>& aHijos)
{
    auto* g = new TVlmGroupBox(oParent);
    g->setTitle(cTitulo);
    auto* l = new QVBoxLayout(g);
    for (QWidget* w : aHijos) {
        w->setParent(g);
        l->addWidget(w);
    }
    return g;
}

// A file field with its button.
QHBoxLayout* campoFichero(TVlmEdit* oGet, TVlmButton* oBtn)
{
    auto* f = new QHBoxLayout;
    f->addWidget(oGet, 1);
    oBtn->setFixedWidth(34);
    f->addWidget(oBtn);
    return f;
}

}  // namespace

TFrmImpExp::TFrmImpExp(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    nHelpId = 5000;
    TMyDataSource* oMaster = OSRV ? OSRV->oDSGeneral() : nullptr;
    if (OSRV && (!oMaster || !oMaster->IsConnected())) {
        m_oMaster = OSRV->NuevoDataSource(OSRV->cDataDir() + QStringLiteral("General.db"));
        oMaster = m_oMaster.get();
    }
    if (OSRV && OSRV->GetDSEmpresa()) {
        m_oMotor = std::make_unique<TImpExp>(*OSRV->GetDSEmpresa(), oMaster, OSRV->DbPassword(), OSRV->oRSConfig());
        m_oMotor->bLinea = [this](const QString& c) { oMemLog->appendPlainText(c); };
        m_oMotor->bProcesa = [] { QCoreApplication::processEvents(); };
        m_oTraspaso = std::make_unique<TTraspaso>();
        m_oTraspaso->bLinea = m_oMotor->bLinea;
        m_oTraspaso->bProcesa = m_oMotor->bProcesa;
        m_oTraspaso->bProgreso = [this](int nMax, int nPos) {
            oPbTras->setMaximum(qMax(nMax, 1));
            oPbTras->setValue(nPos);
        };
    }
    CreateForm();
}

TFrmImpExp::~TFrmImpExp() = default;

bool TFrmImpExp::lWorking() const
{
    return (m_oMotor && m_oMotor->lWorking) || (m_oTraspaso && m_oTraspaso->lWorking);
}

QStringList TFrmImpExp::Marcadas(QListWidget* oLst)
{
    QStringList a;
    for (int i = 0; i < oLst->count(); ++i)
        if (oLst->item(i)->checkState() == Qt::Checked)
            a << oLst->item(i)->data(Qt::UserRole).toString();
    return a;
}

void TFrmImpExp::MarcaTodas(QListWidget* oLst, bool lMarca)
{
    for (int i = 0; i < oLst->count(); ++i)
        oLst->item(i)->setCheckState(lMarca ? Qt::Checked : Qt::Unchecked);
}

void TFrmImpExp::CreateForm()
{
    setWindowTitle(QStringLiteral("Importación y exportación de datos"));
    auto* l = new QVBoxLayout(this);
    oFld = new TVlmTabsFolder(this);
    // The log exists before the pages: the engine writes to it.
    auto* oGrpProceso = new TVlmGroupBox(this);
    oGrpProceso->setTitle(QStringLiteral("Proceso"));
    oMemLog = new TVlmMemo(oGrpProceso);
    oMemLog->setReadOnly(true);
    oMemLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    oMemLog->setMinimumHeight(150);
    oFld->addTab(paginaImportar(), QStringLiteral("Importar"));
    oFld->addTab(paginaExportar(), QStringLiteral("Exportar"));
    oFld->addTab(paginaTraspaso(), QStringLiteral("Traspasos entre empresas"));
    oFld->addTab(paginaNota(), QStringLiteral("Nota Importante"));
    l->addWidget(oFld, 3);

    auto* lp = new QHBoxLayout(oGrpProceso);
    lp->addWidget(oMemLog, 1);
    auto* lb = new QVBoxLayout;
    oBtnDiseno = new TVlmButton(QStringLiteral("Imprimir diseño de tablas"), oGrpProceso);
    oBtnDiseno->setIcon(vlmIcono(QStringLiteral("print"), QColor(0x1c, 0x2f, 0x5a)));
    oBtnIniciar = new TVlmButton(QStringLiteral("Iniciar"), oGrpProceso);
    oBtnIniciar->setIcon(vlmIcono(QStringLiteral("gears"), QColor(0x1c, 0x2f, 0x5a)));
    oBtnIniciar->setDefault(true);
    lb->addWidget(oBtnDiseno);
    lb->addStretch();
    lb->addWidget(oBtnIniciar);
    lp->addLayout(lb);
    l->addWidget(oGrpProceso, 2);
    connect(oBtnIniciar, &QPushButton::clicked, this, &TFrmImpExp::Iniciar);
    connect(oBtnDiseno, &QPushButton::clicked, this, &TFrmImpExp::ImprimirDiseno);
    resize(860, 640);
}

QWidget* TFrmImpExp::paginaImportar()
{
    auto* p = new QWidget(oFld);
    auto* l = new QHBoxLayout(p);
    const QStringList aTablas = m_oMotor ? m_oMotor->Tablas() : QStringList();
    oLstImp = listaTablas(p, aTablas, true);
    l->addWidget(bloqueTablas(p, oLstImp));
    auto* d = new QVBoxLayout;
    oRadImpXml = new TVlmRadio(QStringLiteral("Fichero XML"), p);
    oRadImpTxt = new TVlmRadio(QStringLiteral("Fichero plano con registros de longitud fija tipo ANSI"), p);
    oRadImpXml->setChecked(true);
    d->addWidget(grupo(p, QStringLiteral("Formato"), {oRadImpXml, oRadImpTxt}));
    oRadActualizar = new TVlmRadio(QStringLiteral("Actualizar registros existentes"), p);
    oRadDescartar = new TVlmRadio(QStringLiteral("Descartar registros existentes"), p);
    oRadCancelar = new TVlmRadio(QStringLiteral("Cancelar si registros existentes"), p);
    oRadActualizar->setChecked(true);
    d->addWidget(grupo(p, QStringLiteral("Opciones de actualización"), {oRadActualizar, oRadDescartar, oRadCancelar}));
    auto* g = new TVlmGroupBox(p);
    g->setTitle(QStringLiteral("Fichero a importar"));
    auto* lg = new QVBoxLayout(g);
    oGetFichImp = new TVlmEdit(g);
    auto* b = new TVlmButton(QStringLiteral("..."), g);
    lg->addLayout(campoFichero(oGetFichImp, b));
    d->addWidget(g);
    d->addStretch();
    l->addLayout(d, 1);
    connect(b, &QPushButton::clicked, this, [this] {
        const bool lXml = oRadImpXml->isChecked();
        const QString c = QFileDialog::getOpenFileName(
            this, QStringLiteral("Fichero a importar"), escritorio(),
            lXml ? QStringLiteral("Ficheros XML (*.xml);;Todos (*.*)") : QStringLiteral("Ficheros de texto (*.txt);;Todos (*.*)"));
        if (!c.isEmpty())
            oGetFichImp->setText(c);
    });
    return p;
}

QWidget* TFrmImpExp::paginaExportar()
{
    auto* p = new QWidget(oFld);
    auto* l = new QHBoxLayout(p);
    const QStringList aTablas = m_oMotor ? m_oMotor->Tablas() : QStringList();
    oLstExp = listaTablas(p, aTablas, false);
    l->addWidget(bloqueTablas(p, oLstExp));
    auto* d = new QVBoxLayout;
    oRadExpXml = new TVlmRadio(QStringLiteral("Fichero XML"), p);
    oRadExpTxt = new TVlmRadio(QStringLiteral("Fichero plano con registros de longitud fija tipo ANSI"), p);
    oRadExpXml->setChecked(true);
    d->addWidget(grupo(p, QStringLiteral("Formato"), {oRadExpXml, oRadExpTxt}));
    auto* g = new TVlmGroupBox(p);
    g->setTitle(QStringLiteral("Salida"));
    auto* lg = new QVBoxLayout(g);
    oRadUnico = new TVlmRadio(QStringLiteral("Fichero único para todas las tablas exportadas con el siguiente nombre:"), g);
    oGetFichExp = new TVlmEdit(g);
    auto* bf = new TVlmButton(QStringLiteral("..."), g);
    oRadDirectorio = new TVlmRadio(QStringLiteral("Un fichero por cada tabla exportada con el mismo nombre que la tabla y\n"
                                                  "extensión según formato en directorio:"),
                                   g);
    oGetDirExp = new TVlmEdit(g);
    auto* bd = new TVlmButton(QStringLiteral("..."), g);
    lg->addWidget(oRadUnico);
    lg->addLayout(campoFichero(oGetFichExp, bf));
    lg->addWidget(oRadDirectorio);
    lg->addLayout(campoFichero(oGetDirExp, bd));
    d->addWidget(g);
    d->addStretch();
    l->addLayout(d, 1);
    oRadUnico->setChecked(true);
    oGetDirExp->setEnabled(false);
    bd->setEnabled(false);
    auto cambia = [this, bf, bd] {
        const bool lUnico = oRadUnico->isChecked();
        oGetFichExp->setEnabled(lUnico);
        bf->setEnabled(lUnico);
        oGetDirExp->setEnabled(!lUnico);
        bd->setEnabled(!lUnico);
    };
    connect(oRadUnico, &QRadioButton::toggled, this, cambia);
    connect(bf, &QPushButton::clicked, this, [this] {
        const bool lXml = oRadExpXml->isChecked();
        const QString c = QFileDialog::getSaveFileName(
            this, QStringLiteral("Tabulon: Exportación de datos"),
            escritorio() + (lXml ? QStringLiteral("/Tabulon.xml") : QStringLiteral("/Tabulon.txt")),
            lXml ? QStringLiteral("Ficheros XML (*.xml)") : QStringLiteral("Ficheros de texto (*.txt)"));
        if (!c.isEmpty())
            oGetFichExp->setText(c);
    });
    connect(bd, &QPushButton::clicked, this, [this] {
        QFileDialog o(this, QStringLiteral("Tabulon: Exportación de datos"), escritorio());
        o.setFileMode(QFileDialog::Directory);
        o.setOption(QFileDialog::ShowDirsOnly);
        o.setLabelText(QFileDialog::LookIn, QStringLiteral("Seleccione el directorio de exportación"));
        if (o.exec() == QDialog::Accepted && !o.selectedFiles().isEmpty())
            oGetDirExp->setText(o.selectedFiles().constFirst());
    });
    return p;
}

QWidget* TFrmImpExp::paginaTraspaso()
{
    auto* p = new QWidget(oFld);
    auto* l = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    auto* lb = new QLabel(QStringLiteral("Empresa <b>origen</b>:"), p);
    oCboEmpOrg = new TVlmComboBox(p);
    if (OSRV && OSRV->GetDSEmpresa())
        oCboEmpOrg->addItems(TTraspaso::EmpresasOrigen(OSRV->cDataDir(), OSRV->GetDSEmpresa()->path()));
    g->addWidget(lb, 0, 0);
    g->addWidget(oCboEmpOrg, 0, 1, 1, 3);
    oDtFacIni = new TVlmDateEdit(p);
    oDtFacFin = new TVlmDateEdit(p);
    g->addWidget(new QLabel(QStringLiteral("Fecha inicial:"), p), 1, 0);
    g->addWidget(oDtFacIni, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha final:"), p), 1, 2);
    g->addWidget(oDtFacFin, 1, 3);
    auto* fl = new QHBoxLayout;
    fl->addStretch();
    for (int i = 0; i <= 4; ++i) {
        auto* h = new TVlmHyperlink(QString::number(i), p);
        h->setToolTip(i == 0 ? QStringLiteral("Todo el ejercicio") : QStringLiteral("Trimestre %1").arg(i));
        h->OnClick = [this, i](TVlmHyperlink*) { SetRangoFechasOp(i); };
        fl->addWidget(h);
        fl->addSpacing(6);
    }
    g->addLayout(fl, 1, 4);
    oChkAsiDup = new TVlmCheckBox(QStringLiteral("Indicar asientos duplicados"), p);
    g->addWidget(oChkAsiDup, 2, 1, 1, 3);
    g->setColumnStretch(4, 1);
    l->addLayout(g);
    oPbTras = new QProgressBar(p);
    oPbTras->setTextVisible(false);
    oPbTras->setMaximumHeight(12);
    oPbTras->setValue(0);
    l->addWidget(oPbTras);
    auto* n = new TVlmGroupBox(p);
    n->setTitle(QStringLiteral("Nota importante"));
    auto* ln = new QVBoxLayout(n);
    auto* t = new QLabel(n);
    t->setWordWrap(true);
    t->setTextFormat(Qt::RichText);
    t->setText(QStringLiteral(
        "El proceso de traspaso copiará en la empresa <b>actual</b> todas las facturas, apuntes contables, nuevos terceros y "
        "cualquier tabla auxiliar necesaria de la empresa origen en el rango de fechas seleccionado.  El proceso controla la "
        "existencia de registros duplicados y los descarta en dicho caso. No obstante todos los apuntes descartados serán "
        "notificados por su posterior evaluación si hiciera falta. La siguiente información no es traspasada: Remesas, "
        "Liquidaciones AEAT, configuración de Balances y de Pérdidas y ganancias e <b>histórico de amortizaciones</b>. "
        "<br><br><b>Este proceso es irreversible. Es muy importante que realice una copia de seguridad de la empresa destino "
        "(la actual) antes de proceder al traspaso</b>."));
    ln->addWidget(t);
    l->addWidget(n);
    l->addStretch();
    SetRangoFechasOp(0);
    return p;
}

void TFrmImpExp::SetRangoFechasOp(int nOp)
{
    const int nAnio = OSRV && OSRV->GetDSEmpresa() ? OSRV->Periodo() : QDate::currentDate().year();
    const auto r = TTraspaso::SetRangoFechasOp(nOp, nAnio);
    oDtFacIni->setDate(r.first);
    oDtFacFin->setDate(r.second);
}

QWidget* TFrmImpExp::paginaNota()
{
    auto* p = new QWidget(oFld);
    auto* l = new QVBoxLayout(p);
    auto* g = new TVlmGroupBox(p);
    g->setTitle(QStringLiteral("Importación de facturas"));
    auto* lg = new QVBoxLayout(g);
    auto* t = new QLabel(g);
    t->setWordWrap(true);
    t->setTextFormat(Qt::RichText);
    t->setText(QStringLiteral(
        "No es posible importar el diario y las facturas por separado: cada factura tiene su reflejo en el diario "
        "(sus apuntes contables, sus vencimientos y sus retenciones), de modo que importar sólo una de las dos partes "
        "dejaría la contabilidad descuadrada.<br><br>"
        "Para llevar a esta empresa las facturas y los apuntes de otra empresa utilice la opción "
        "<b>Traspasos entre empresas</b>, que vuelve a grabar cada factura y cada asiento con su propio número, "
        "sus saldos y sus vencimientos."));
    lg->addWidget(t);
    l->addWidget(g);
    l->addStretch();
    return p;
}

void TFrmImpExp::ocupado(bool lSi)
{
    oFld->setEnabled(!lSi);
    oBtnDiseno->setEnabled(!lSi);
    oBtnIniciar->setText(lSi ? QStringLiteral("Cancelar") : QStringLiteral("Iniciar"));
    oBtnIniciar->setIcon(vlmIcono(lSi ? QStringLiteral("cancel") : QStringLiteral("gears"), QColor(0x1c, 0x2f, 0x5a)));
}

void TFrmImpExp::Iniciar()
{
    if (!m_oMotor)
        return;
    if (lWorking()) {
        m_oMotor->lCancel = true;
        m_oTraspaso->lCancel = true;
        return;
    }
    const int nPag = oFld->currentIndex();
    if (nPag != PagImportar && nPag != PagExportar && nPag != PagTraspaso)
        return;
    m_oMotor->lCancel = false;
    ocupado(true);
    bool lCorrio = false;
    if (nPag == PagImportar) {
        lCorrio = m_oMotor->Import(Marcadas(oLstImp), oRadImpXml->isChecked() ? TImpExp::FormatoXML : TImpExp::FormatoTXT,
                                   oRadActualizar->isChecked()  ? TImpExp::OpActualizar
                                   : oRadDescartar->isChecked() ? TImpExp::OpDescartar
                                                                : TImpExp::OpCancelar,
                                   oGetFichImp->text().trimmed());
        if (lCorrio)
            Pitido();
    } else if (nPag == PagTraspaso) {
        m_oTraspaso->lCancel = false;
        m_oTraspaso->lAsiDup = oChkAsiDup->isChecked();
        if (m_oTraspaso->Traspaso(oCboEmpOrg->currentText(), oDtFacIni->date(), oDtFacFin->date()))
            Pitido();
    } else {
        const bool lUnico = oRadUnico->isChecked();
        lCorrio = m_oMotor->Export(Marcadas(oLstExp), oRadExpXml->isChecked() ? TImpExp::FormatoXML : TImpExp::FormatoTXT, lUnico,
                                   (lUnico ? oGetFichExp : oGetDirExp)->text().trimmed());
        if (!lCorrio)
            (lUnico ? oGetFichExp : oGetDirExp)->setFocus();
    }
    ocupado(false);
}

void TFrmImpExp::ImprimirDiseno()
{
    if (m_oMotor)
        Diseno()->Preview(this, true);
}

std::unique_ptr<TReport> TFrmImpExp::Diseno()
{
    const QStringList aTablas = Marcadas(oLstImp).isEmpty() ? m_oMotor->Tablas() : Marcadas(oLstImp);
    auto oRep = std::make_unique<TReport>(QStringLiteral("Diseño de tablas"));
    TReport& r = *oRep;
    for (const QString& t : aTablas) {
        for (const TImpExp::TDisenoCampo& c : m_oMotor->Diseno(t))
            r.AddLine({t, c.cCampo, c.cTipo, c.nLong, c.nDec, c.nOffset, c.lNuleable ? QStringLiteral("Sí") : QStringLiteral("No"),
                       c.lPrimaria ? QStringLiteral("Sí") : QStringLiteral("No"), c.cIntegridad, c.cClaveForanea});
    }
    const Qt::Alignment nCentro = Qt::AlignHCenter;
    r.AddColumn({{QStringLiteral("Campo")}, TReport::Col(1), 20});
    r.AddColumn({{QStringLiteral("Tipo")}, TReport::Col(2), 4, nCentro});
    r.AddColumn({{QStringLiteral("Long.")}, TReport::Col(3), 6, {}, QStringLiteral("@Z 9999"), true});
    r.AddColumn({{QStringLiteral("Dec.")}, TReport::Col(4), 4, {}, QStringLiteral("@Z 99")});
    r.AddColumn({{QStringLiteral("Offset")}, TReport::Col(5), 6, {}, QStringLiteral("9999")});
    r.AddColumn({{QStringLiteral("Nuleable")}, TReport::Col(6), 8, nCentro});
    r.AddColumn({{QStringLiteral("C. Primaria")}, TReport::Col(7), 10, nCentro});
    r.AddColumn({{QStringLiteral("Integridad")}, TReport::Col(8), 40});
    r.AddColumn({{QStringLiteral("Clave foránea")}, TReport::Col(9), 22});
    TRptGroup g;
    g.bGroup = TReport::Col(0);
    g.bHeader = [](const QVariant&) { return QString(); };
    g.bFooter = [](const QVariant& v) { return QStringLiteral("Total ") + v.toString(); };
    g.lEject = true;
    r.AddGroup(g);
    r.lGrandTotal = false;
    r.bPageTitle = [](QStringList& aTitulo, const TRptRow& o) {
        aTitulo = {QStringLiteral("*** Diseño de la tabla ") + TReport::Col(0)(o).toString() + QStringLiteral(" de Tabulon ***")};
    };
    return oRep;
}

void TFrmImpExp::closeEvent(QCloseEvent* e)
{
    if (lWorking()) {
        e->ignore();
        return;
    }
    TForm::closeEvent(e);
}

void TFrmImpExp::reject()
{
    if (!lWorking())
        TForm::reject();
}
