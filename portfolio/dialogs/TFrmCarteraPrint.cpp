#include "portfolio/dialogs/TFrmCarteraPrint.h"

#include "components/TVlmControls.h"
#include "journal/ledger/TVistaExtracto.h"
#include "platform/sql/Dataset.h"
#include "portfolio/CarteraPagina.h"
#include "portfolio/dialogs/CarteraControles.h"
#include "services/TContaServicios.h"
#include "shell/BotonesDialogo.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TReport.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

int anioEmpresa()
{
    return OSRV && OSRV->Periodo() > 0 ? OSRV->Periodo() : QDate::currentDate().year();
}

QListWidget* listaMarcas(QWidget* p)
{
    auto* l = new QListWidget(p);
    l->setMinimumSize(190, 150);
    return l;
}

void marcaTodos(QListWidget* l, bool lMarca)
{
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(lMarca ? Qt::Checked : Qt::Unchecked);
}

void llena(QListWidget* l, const QStringList& a)
{
    l->clear();
    for (const QString& c : a) {
        auto* it = new QListWidgetItem(c, l);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
}

QStringList nombres(const QListWidget* l)
{
    QStringList a;
    for (int i = 0; i < l->count(); ++i)
        a << l->item(i)->text();
    return a;
}

QList<bool> marcas(const QListWidget* l)
{
    QList<bool> a;
    for (int i = 0; i < l->count(); ++i)
        a << (l->item(i)->checkState() == Qt::Checked);
    return a;
}

QString fecha(const QVariant& u)
{
    const QDate d = CarteraPagina::Fecha(u);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

} // namespace

TFrmCarteraPrint::TFrmCarteraPrint(QWidget* oParent) : TFormPrint(oParent)
{
    setObjectName(QStringLiteral("TFrmCarteraPrint"));
    setWindowTitle(QStringLiteral("Informes de Cartera"));
    nHelpId = 2040;
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);

    TVlmGroupBox* gbTipo = CarteraControles::GrupoOperacion(this, QStringLiteral("Tipo"), oRadCobros, oRadPagos);
    oRadTipo = oRadCobros;
    oChkFinancieras = new TVlmCheckBox(QStringLiteral("Incluir cuentas financieras"), gbTipo);
    gbTipo->layout()->addWidget(oChkFinancieras);
    g->addWidget(gbTipo, 0, 0);

    auto* gbImp = new TVlmGroupBox(QStringLiteral("Impresión"), this);
    auto* hi = new QHBoxLayout(gbImp);
    oSpPagina = new TVlmUpDown(gbImp);
    oSpPagina->setRange(1, 9999999);
    oSpPagina->setValue(1);
    oSpPagina->setMinimumWidth(110);
    hi->addWidget(new TVlmLabel(QStringLiteral("Página inicial:"), gbImp));
    hi->addWidget(oSpPagina);
    hi->addStretch(1);
    oEdNumPag = oSpPagina;
    g->addWidget(gbImp, 1, 0);

    auto grupoLista = [&](const QString& cTitulo, QListWidget*& l, int nCol) {
        auto* gb = new TVlmGroupBox(cTitulo, this);
        auto* vl = new QVBoxLayout(gb);
        l = listaMarcas(gb);
        vl->addWidget(l);
        auto* hb = new QHBoxLayout;
        auto* b1 = new TVlmButton(QStringLiteral("Seleccionar todos"), gb);
        auto* b2 = new TVlmButton(QStringLiteral("Desseleccionar todos"), gb);
        b1->setToolTip(QStringLiteral("Marca todos los elementos de la lista"));
        b2->setToolTip(QStringLiteral("Desmarca todos los elementos de la lista"));
        QListWidget* pl = l;
        connect(b1, &QPushButton::clicked, this, [pl] { marcaTodos(pl, true); });
        connect(b2, &QPushButton::clicked, this, [pl] { marcaTodos(pl, false); });
        hb->addWidget(b1);
        hb->addWidget(b2);
        vl->addLayout(hb);
        g->addWidget(gb, 0, nCol, 3, 1);
    };
    grupoLista(QStringLiteral("Forma de pago"), oLstTipos, 1);
    grupoLista(QStringLiteral("Estados"), oLstEstados, 2);

    auto grupoFechas = [&](const QString& cTitulo, TVlmDateEdit*& d1, TVlmDateEdit*& d2, TEnlacesPeriodo*& e) {
        auto* gb = new TVlmGroupBox(cTitulo, this);
        auto* gf = new QGridLayout(gb);
        d1 = CampoFecha(gb, QDate::currentDate());
        d2 = CampoFecha(gb, QDate::currentDate());
        e = new TEnlacesPeriodo(gb);
        gf->addWidget(new TVlmLabel(QStringLiteral("Inicial:"), gb), 0, 0);
        gf->addWidget(d1, 0, 1);
        gf->addWidget(new TVlmLabel(QStringLiteral("Final:"), gb), 1, 0);
        gf->addWidget(d2, 1, 1);
        gf->addWidget(e, 2, 0, 1, 2);
        return std::make_pair(gb, gf);
    };
    QWidget* gbOp = grupoFechas(QStringLiteral("Fecha operación"), oDtFacIni, oDtFacFin, oEnlacesOp).first;
    g->addWidget(gbOp, 3, 0);
    auto [gbVto, gVto] = grupoFechas(QStringLiteral("Fecha de vencimiento"), oDtVtoIni, oDtVtoFin, oEnlacesVto);
    oChkFiltrar = new TVlmCheckBox(QStringLiteral("Filtrar"), gbVto);
    oChkFiltrar->setChecked(true);
    gVto->addWidget(oChkFiltrar, 3, 0, 1, 2);
    g->addWidget(gbVto, 3, 1);
    oEnlacesOp->OnEnlace = [this](int n) { SetRangoFechasOp(n); };
    oEnlacesVto->OnEnlace = [this](int n) { SetRangoFechasVto(n); };
    connect(oChkFiltrar, &QCheckBox::toggled, this, [this] { ChkFecVencimChange(); });

    auto* vOpc = new QVBoxLayout;
    auto* gbOpc = new TVlmGroupBox(QStringLiteral("Opciones"), this);
    auto* vo = new QVBoxLayout(gbOpc);
    oChkIncPag = new TVlmCheckBox(QStringLiteral("Incluir efectos pagados"), gbOpc);
    oChkRetenidos = new TVlmCheckBox(QStringLiteral("Sólo retenidos"), gbOpc);
    vo->addWidget(oChkIncPag);
    vo->addWidget(oChkRetenidos);
    vOpc->addWidget(gbOpc);
    auto* gbOrd = new TVlmGroupBox(QStringLiteral("Ordenación"), this);
    auto* vord = new QVBoxLayout(gbOrd);
    oRadOrdenOp = new TVlmRadio(QStringLiteral("Fecha de operación"), gbOrd);
    oRadOrdenVto = new TVlmRadio(QStringLiteral("Fecha de vencimiento"), gbOrd);
    oRadOrdenOp->setChecked(true);
    vord->addWidget(oRadOrdenOp);
    vord->addWidget(oRadOrdenVto);
    vOpc->addWidget(gbOrd);
    g->addLayout(vOpc, 3, 2);
    auto* gbSub = new TVlmGroupBox(QStringLiteral("Subtotales"), this);
    auto* hs = new QHBoxLayout(gbSub);
    oRadSubCuenta = new TVlmRadio(QStringLiteral("Por cuenta contable"), gbSub);
    oRadSubForma = new TVlmRadio(QStringLiteral("Por forma de pago"), gbSub);
    oRadSubNinguno = new TVlmRadio(QStringLiteral("Ninguno"), gbSub);
    oRadSubCuenta->setChecked(true);
    for (TVlmRadio* r : {oRadSubCuenta, oRadSubForma, oRadSubNinguno})
        hs->addWidget(r);
    hs->addStretch(1);
    g->addWidget(gbSub, 4, 0, 1, 3);

    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Aceptar"), QStringLiteral("Cancelar"), [this] { BtnOKClick(); });
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
    FormInitialize();
}

void TFrmCarteraPrint::SetOutput(int n)
{
    m_nOutput = n;
    setWindowTitle(n == 1   ? QStringLiteral("Previsualizacion de Informes de Cartera")
                   : n == 2 ? QStringLiteral("Impresión de Informes de Cartera")
                   : n == 3 ? QStringLiteral("Exporación a Excel de Informes de Cartera")
                            : QStringLiteral("Informes de Cartera"));
}

void TFrmCarteraPrint::FormInitialize()
{
    const auto [d1, d2] = TVistaExtracto::RangoPeriodo(anioEmpresa(), 0);
    for (TVlmDateEdit* d : {oDtFacIni, oDtVtoIni})
        d->setDate(d1);
    for (TVlmDateEdit* d : {oDtFacFin, oDtVtoFin})
        d->setDate(d2);
    llena(oLstTipos, OSRV ? OSRV->ArrayTipoEfectos(false) : QStringList());
    llena(oLstEstados, OSRV ? OSRV->ArrayEstadoEfectos(false) : QStringList());
}

void TFrmCarteraPrint::SetRangoFechasOp(int n)
{
    const auto [d1, d2] = TVistaExtracto::RangoPeriodo(anioEmpresa(), n);
    oDtFacIni->setDate(d1);
    oDtFacFin->setDate(d2);
}

void TFrmCarteraPrint::SetRangoFechasVto(int n)
{
    const auto [d1, d2] = TVistaExtracto::RangoPeriodo(anioEmpresa(), n);
    oDtVtoIni->setDate(d1);
    oDtVtoFin->setDate(d2);
}

void TFrmCarteraPrint::ChkFecVencimChange()
{
    oDtVtoIni->setEnabled(oChkFiltrar->isChecked());
    oDtVtoFin->setEnabled(oChkFiltrar->isChecked());
}

TOpcionesCartera TFrmCarteraPrint::Opciones() const
{
    TOpcionesCartera o;
    o.nTipo = oRadPagos->isChecked() ? 2 : 1;
    o.lFinancieras = oChkFinancieras->isChecked();
    o.aTiposNombres = nombres(oLstTipos);
    o.aTiposMarcados = marcas(oLstTipos);
    o.aEstadosNombres = nombres(oLstEstados);
    o.aEstadosMarcados = marcas(oLstEstados);
    o.lFiltrarVto = oChkFiltrar->isChecked();
    o.dVtoDesde = oDtVtoIni->date();
    o.dVtoHasta = oDtVtoFin->date();
    o.dDesde = oDtFacIni->date();
    o.dHasta = oDtFacFin->date();
    o.lPagados = oChkIncPag->isChecked();
    o.lSoloRetenidos = oChkRetenidos->isChecked();
    o.nOrden = oRadOrdenVto->isChecked() ? 2 : 1;
    o.nAgrupa = oRadSubCuenta->isChecked() ? 2 : oRadSubForma->isChecked() ? 3 : 0;
    return o;
}

std::unique_ptr<TReport> TFrmCarteraPrint::Informe()
{
    const TOpcionesCartera o = Opciones();
    auto oRep = std::make_unique<TReport>(QStringLiteral("Informe de cartera"));
    oRep->oDataset = CarteraListado::Filas(o);
    oRep->aTitle = CarteraListado::Titulos(o);
    oRep->nTitleBold = 0;
    oRep->oHeader = {TRptLine{}};  // the company's header and a blank line
    oRep->oTitleFont = QFont(QStringLiteral("Arial Narrow"), 12, QFont::Bold);
    oRep->oHeaderFont = QFont(QStringLiteral("Arial Narrow"), 8);
    oRep->oDataFont = QFont(QStringLiteral("Arial Narrow"), 10);
    oRep->nPage = qMax(1, oSpPagina->value());
    auto campo = [](const char* c) { return TReport::Field(QString::fromLatin1(c)); };
    auto col = [&](const QStringList& aTit, std::function<QVariant(const TRptRow&)> b, int nAncho, const QString& cPic = QString(),
                   bool lTotal = false) {
        TRptColumn c;
        c.aTitles = aTit;
        c.bData = std::move(b);
        c.nWidth = nAncho;
        c.cPicture = cPic;
        c.lTotal = lTotal;
        oRep->AddColumn(c);
    };
    if (o.nAgrupa == 2) {
        col({QStringLiteral("Cuenta")}, campo("CUENTA"), 11);
        TRptGroup gr;
        gr.bGroup = [](const TRptRow& r) {
            return QVariant(r.Field(QStringLiteral("CUENTA")).toString() + QStringLiteral(": ") + r.Field(QStringLiteral("NOMBRE")).toString());
        };
        gr.bFooter = [](const QVariant& u) { return QStringLiteral("Cuenta ") + u.toString(); };
        gr.lBlankAfter = true;
        oRep->AddGroup(gr);
    } else if (o.nAgrupa == 3) {
        col({QStringLiteral("Forma de pago")}, campo("FORMPAGO"), 11);
        TRptGroup gr;
        gr.bGroup = campo("FORMPAGO");
        gr.bFooter = [](const QVariant& u) { return QStringLiteral("Forma: ") + u.toString(); };
        gr.lBlankAfter = true;
        oRep->AddGroup(gr);
    }
    col({QStringLiteral("Fecha Op.")}, [](const TRptRow& r) { return QVariant(fecha(r.Field(QStringLiteral("FECHA")))); }, 10);
    col({QStringLiteral("Efecto/Estado")}, [](const TRptRow& r) {
        return QVariant(r.Field(QStringLiteral("TIPOEFECTO")).toString() + QLatin1Char('\n') + r.Field(QStringLiteral("ESTADOEFECTO")).toString());
    }, 19);
    const bool lPorCuenta = o.nAgrupa == 2;
    col({QStringLiteral("Descripción / Cuenta contable")}, [lPorCuenta](const TRptRow& r) {
        const QString cCta = lPorCuenta ? r.Field(QStringLiteral("NOMBRE")).toString()
                                        : r.Field(QStringLiteral("CUENTA")).toString() + QStringLiteral(": ") + r.Field(QStringLiteral("NOMBRE")).toString();
        return QVariant(r.Field(QStringLiteral("CONCEPTO")).toString() + QLatin1Char('\n') + cCta);
    }, 42);
    col({QStringLiteral("Importe")}, campo("IMPORTE"), 11, QStringLiteral("@E 999,999,999.99"), true);
    col({QStringLiteral("Vto / Pago")}, [](const TRptRow& r) {
        return QVariant(fecha(r.Field(QStringLiteral("FECVENCIM"))) + QLatin1Char('\n') + fecha(r.Field(QStringLiteral("FECPAGO"))));
    }, 10);
    col({QStringLiteral("Ret.")}, [](const TRptRow& r) {
        return QVariant(r.Field(QStringLiteral("RETENIDO")).toBool() ? QStringLiteral("Sí") : QString());
    }, 4);
    oRep->bStyle = [](const TRptRow&) {
        TRptStyle s;
        s.nHeight = 2;
        return s;
    };
    return oRep;
}

void TFrmCarteraPrint::BtnOKClick()
{
    std::unique_ptr<TReport> oRep = Informe();
    switch (m_nOutput) {
    case 1:
        if (bPrevisualiza)
            bPrevisualiza(*oRep);
        else
            oRep->Preview(this, true);
        break;
    case 3:
        // The spreadsheet's first line names the company and its year.
        oRep->ToExcel(cFicheroExcel);
        break;
    default:
        if (bImprime ? bImprime(*oRep) : oRep->Print())
            SetUltimaPagina(oRep->nLastPage());
        break;
    }
    done(1);
}
