#include "masters/TFrmSelCuenta.h"
#include "masters/Buscadores.h"
#include "masters/TBarraFiltros.h"
#include "masters/TFrmNuevaCuenta.h"
#include "masters/TModeloLista.h"
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/TVlmNavigator.h"
#include "components/VlmIconos.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
QPointer<TFrmSelCuenta> g_oSelCuenta;
}

TFrmSelCuenta* TFrmSelCuenta::Instancia()
{
    if (!g_oSelCuenta)
        g_oSelCuenta = new TFrmSelCuenta(FrmMain() ? FrmMain()->widget() : nullptr);
    return g_oSelCuenta;
}

TFrmSelCuenta::TFrmSelCuenta(QWidget* oParent) : TForm(oParent)
{
    setWindowTitle(QStringLiteral("Selector de cuenta contable"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    lCentered = true;
    resize(739, 619);

    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(0, 0, 0, 0);
    oMain->setSpacing(0);

    oVlmBevel = new TVlmBevel(this);
    auto* oBar = new QHBoxLayout(oVlmBevel);
    oBar->setContentsMargins(6, 4, 6, 4);
    oDbNav = new TVlmNavigator(oVlmBevel);
    for (int n : {TVlmNavigator::BtnDelete, TVlmNavigator::BtnEdit, TVlmNavigator::BtnUpdate, TVlmNavigator::BtnCancel})
        oDbNav->SetVisibility(n, false);
    const QList<QPair<int, QString>> aTips = {{TVlmNavigator::BtnFirst, QStringLiteral("Inicio")},
                                              {TVlmNavigator::BtnPrevious, QStringLiteral("Anterior")},
                                              {TVlmNavigator::BtnNext, QStringLiteral("Siguiente")},
                                              {TVlmNavigator::BtnLast, QStringLiteral("Final")},
                                              {TVlmNavigator::BtnInsert, QStringLiteral("Añadir (Ins)")},
                                              {TVlmNavigator::BtnRefresh, QStringLiteral("Refrescar (F5)")}};
    for (const auto& t : aTips)
        if (auto* b = oDbNav->button(t.first))
            b->setToolTip(t.second);
    oDbNav->OnClickInsert = [this](TVlmNavigator*) -> std::optional<bool> { Insert(); return false; };
    oDbNav->OnClickRefresh = [this](TVlmNavigator*) -> std::optional<bool> { DSRefresh(); return false; };
    oBar->addWidget(oDbNav);

    oCboRango = new TVlmComboBox(oVlmBevel);
    oCboRango->addItems(TListaCuentas::Rangos());
    oCboRango->setToolTip(QStringLiteral("Modificar rango de cuentas visible\nA para anterior\nS para siguiente"));
    oCboRango->setMinimumWidth(190);
    connect(oCboRango, &QComboBox::currentIndexChanged, this, [this](int i) { SetRango(i + 1); });
    oBar->addWidget(oCboRango);
    oBar->addStretch(1);

    oBtnOk = new TVlmButton(QStringLiteral("Seleccionar"), oVlmBevel);
    oBtnOk->setToolTip(QStringLiteral("Seleccionar cuenta (Intro)"));
    oBtnOk->setDefault(true);
    connect(oBtnOk, &QPushButton::clicked, this, &TFrmSelCuenta::Select);
    oBtnCancel = new TVlmButton(QStringLiteral("Salir"), oVlmBevel);
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("delete"), palette().color(QPalette::ButtonText), 16));
    oBtnCancel->setToolTip(QStringLiteral("Salir sin seleccionar ninguna cuenta (Esc)"));
    connect(oBtnCancel, &QPushButton::clicked, this, &TFrmSelCuenta::Cancel);
    oBar->addWidget(oBtnOk);
    oBar->addWidget(oBtnCancel);
    oMain->addWidget(oVlmBevel);

    oBrowse = new TVlmBrowse(this);
    m_oModelo = new TModeloLista(this);
    m_oModelo->SetColumnas({{QStringLiteral("Código"), QStringLiteral("CODIGO")}, {QStringLiteral("Nombre"), QStringLiteral("NOMBRE")}});
    m_oModelo->SetDataset(oLista.oDs());
    oBrowse->setModel(m_oModelo);
    oBrowse->verticalHeader()->setDefaultSectionSize(25);
    oBrowse->setShowGrid(true);
    oBrowse->setColumnWidth(0, 120);
    oBrowse->horizontalHeader()->setSectionsClickable(true);
    oBrowse->horizontalHeader()->setSortIndicatorShown(true);
    connect(oBrowse->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmSelCuenta::ordena);
    connect(oBrowse, &QAbstractItemView::doubleClicked, this, &TFrmSelCuenta::Select);
    oBrowse->installEventFilter(this);

    oFiltros = new TBarraFiltros(oBrowse, this);
    oFiltros->Crea();
    oFiltros->OnFiltro = [this](int nCol, const QString& cTexto) {
        if (nCol == 0)
            oLista.SetFiltroCodigo(cTexto);
        else
            oLista.SetFiltroNombre(cTexto);
        refresca();
    };
    for (int c = 0; c < 2; ++c)
        oFiltros->Edit(c)->installEventFilter(this);
    oMain->addWidget(oFiltros);
    oMain->addWidget(oBrowse, 1);

    m_oCursor = new TVlmDatasetCursor(oLista.oDs(), this);
    m_oCursor->linkGrid(oBrowse);
    oDbNav->SetDataSet(m_oCursor);

    oVlmComponent1 = new TVlmComponent(this);
}

bool TFrmSelCuenta::Ejecuta(const TPeticionCuenta& oPeticion, QString& cCodigo, QString& cNombre)
{
    oLista.CargaSiHaceFalta();
    Reset();
    const int nFila = oPeticion.Prepara(oLista);
    oFiltros->SetTexto(0, oLista.cFiltroCodigo());
    oFiltros->SetTexto(1, oLista.cFiltroNombre());
    {
        QSignalBlocker b(oCboRango);
        oCboRango->setCurrentIndex(oLista.nRango() - 1);
    }
    if (oPeticion.nClave == TPeticionCuenta::Codigo)
        oBrowse->setColumnWidth(0, 200);
    refresca(qMax(0, nFila));

    m_cCodigo.clear();
    m_cNombre.clear();
    const int nResult = ShowModal();
    const bool lOk = nResult == 1;
    cCodigo = lOk ? m_cCodigo : QString();
    cNombre = lOk ? m_cNombre : QString();
    // The list goes back to unfiltered for the next use.
    oLista.QuitaFiltros();
    return lOk;
}

void TFrmSelCuenta::Reset()
{
    if (m_nOrden >= 0) {
        oLista.oDs()->sort({{QStringLiteral("CODIGO"), false}});
        m_nOrden = -1;
        oBrowse->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    oLista.Reset();
    oFiltros->Vacia();
    QSignalBlocker b(oCboRango);
    oCboRango->setCurrentIndex(0);
}

void TFrmSelCuenta::SetRango(int nRango)
{
    oLista.SetRango(nRango);
    if (oCboRango->currentIndex() != oLista.nRango() - 1) {
        QSignalBlocker b(oCboRango);
        oCboRango->setCurrentIndex(oLista.nRango() - 1);
    }
    refresca();
}

void TFrmSelCuenta::DSRefresh()
{
    const int nRango = oLista.nRango();
    oLista.Carga();
    m_nOrden = -1;
    oBrowse->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    oLista.SetFiltroCodigo(QString());
    oLista.SetFiltroNombre(QString());
    oFiltros->Vacia();
    SetRango(nRango);
}

void TFrmSelCuenta::Select()
{
    const int n = nFila();
    if (n < 0) {
        Pitido();
        return;
    }
    m_cCodigo = oLista.cCodigo(n);
    m_cNombre = oLista.cNombre(n);
    done(1);
}

void TFrmSelCuenta::Insert()
{
    TFrmNuevaCuenta oNueva(this);
    if (oNueva.ShowModal() != 1)
        return;
    const QString cCodigo = oNueva.cCodigo();
    const QString cNombre = oNueva.cNombre();
    oLista.SetFiltroCodigo(QString());
    oLista.SetFiltroNombre(QString());
    oFiltros->Vacia();
    int n = oLista.Anade(cCodigo, cNombre, oNueva.cTipo());
    if (n < 0) {  // outside the range shown
        SetRango(1);
        n = oLista.Localiza(cCodigo);
    }
    refresca(n);
    m_cCodigo = cCodigo;
    m_cNombre = cNombre;
    done(1);
}

void TFrmSelCuenta::Cancel()
{
    done(2);
}

int TFrmSelCuenta::nFila() const
{
    const int n = oBrowse->currentIndex().row();
    return (n >= 0 && n < oLista.nFilas()) ? n : -1;
}

void TFrmSelCuenta::SetFila(int nFila)
{
    if (nFila < 0 || nFila >= oLista.nFilas())
        return;
    const QModelIndex i = m_oModelo->index(nFila, 0);
    oBrowse->setCurrentIndex(i);
    oBrowse->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void TFrmSelCuenta::refresca(int nFila)
{
    m_oModelo->Refresca();
    m_oCursor->setDataset(oLista.oDs());
    SetFila(qMin(nFila, oLista.nFilas() - 1));
    oDbNav->Refresh();
}

void TFrmSelCuenta::ordena(int nCol)
{
    m_lDesc = (m_nOrden == nCol) ? !m_lDesc : false;
    m_nOrden = nCol;
    oLista.oDs()->sort({{nCol == 0 ? QStringLiteral("CODIGO") : QStringLiteral("NOMBRE"), m_lDesc}});
    oLista.oDs()->refilter();
    oBrowse->horizontalHeader()->setSortIndicator(nCol, m_lDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
    refresca();
}

void TFrmSelCuenta::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    oBrowse->setMouseTracking(false);
    oBrowse->setFocus();
}

bool TFrmSelCuenta::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return TForm::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool lGrid = o == oBrowse;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Select();
        return true;
    case Qt::Key_Insert:
        Insert();
        return true;
    case Qt::Key_F5:
        DSRefresh();
        return true;
    case Qt::Key_A:
    case Qt::Key_S:
        // Range keys only on the grid: in a filter edit they are letters.
        if (lGrid && k->modifiers() == Qt::NoModifier) {
            const int nNuevo = oLista.nRango() + (k->key() == Qt::Key_A ? -1 : 1);
            if (nNuevo < 1 || nNuevo > 5)
                Pitido();
            else
                SetRango(nNuevo);
            return true;
        }
        break;
    default:
        break;
    }
    return TForm::eventFilter(o, e);
}

// ---------------------------------------------------------------- BUSCACUENTA

bool BUSCACUENTA(QString& cCodigo, QString& cNombre, double& nSaldo, bool lForce, int nRango)
{
    TPeticionCuenta oPeticion;
    if (ResuelveCuenta(cCodigo, cNombre, nSaldo, lForce, nRango, oPeticion))
        return true;
    QString cCod, cNom;
    if (TFrmSelCuenta::Instancia()->Ejecuta(oPeticion, cCod, cNom)) {
        cCodigo = cCod;
        cNombre = cNom;
        nSaldo = (cCod.isEmpty() || !OSRV) ? 0 : OSRV->GetSaldoCuenta(cCod);
        return true;
    }
    cCodigo.clear();
    cNombre.clear();
    nSaldo = 0;
    return false;
}

bool BUSCACUENTA(QString& cCodigo, bool lForce, int nRango)
{
    QString cNombre;
    double nSaldo = 0;
    return BUSCACUENTA(cCodigo, cNombre, nSaldo, lForce, nRango);
}
