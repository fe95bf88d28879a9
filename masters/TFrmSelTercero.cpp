#include "masters/TFrmSelTercero.h"
#include "masters/Buscadores.h"
#include "masters/TBarraFiltros.h"
#include "masters/TModeloLista.h"
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/TVlmNavigator.h"
#include "components/VlmIconos.h"
#include "services/Pitido.h"
#include "shell/TFrmMainLink.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
QPointer<TFrmSelTercero> g_oSelTercero;
}

TFrmSelTercero* TFrmSelTercero::Instancia()
{
    if (!g_oSelTercero)
        g_oSelTercero = new TFrmSelTercero(FrmMain() ? FrmMain()->widget() : nullptr);
    return g_oSelTercero;
}

std::function<bool(QWidget*, TCiHash&)>& TFrmSelTercero::AltaTercero()
{
    static std::function<bool(QWidget*, TCiHash&)> bAlta;
    return bAlta;
}

TFrmSelTercero::TFrmSelTercero(QWidget* oParent) : TForm(oParent)
{
    setWindowTitle(QStringLiteral("Selector de tercero"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    nHelpId = 103030;
    resize(793, 387);

    auto* oMain = new QVBoxLayout(this);
    oMain->setContentsMargins(0, 0, 0, 0);
    oMain->setSpacing(0);
    oReBar1 = new TVlmBevel(this);
    auto* oBar = new QHBoxLayout(oReBar1);
    oBar->setContentsMargins(6, 4, 6, 4);
    oDBNav = new TVlmNavigator(oReBar1);
    for (int n : {TVlmNavigator::BtnDelete, TVlmNavigator::BtnEdit, TVlmNavigator::BtnUpdate, TVlmNavigator::BtnCancel})
        oDBNav->SetVisibility(n, false);
    const QList<QPair<int, QString>> aTips = {{TVlmNavigator::BtnFirst, QStringLiteral("Inicio")},
                                              {TVlmNavigator::BtnPrevious, QStringLiteral("Anterior")},
                                              {TVlmNavigator::BtnNext, QStringLiteral("Siguiente")},
                                              {TVlmNavigator::BtnLast, QStringLiteral("Final")},
                                              {TVlmNavigator::BtnInsert, QStringLiteral("Añadir (Ins)")},
                                              {TVlmNavigator::BtnRefresh, QStringLiteral("Refrescar (F5)")}};
    for (const auto& t : aTips)
        if (auto* b = oDBNav->button(t.first))
            b->setToolTip(t.second);
    oDBNav->OnClickInsert = [this](TVlmNavigator*) -> std::optional<bool> { Insert(); return false; };
    oDBNav->OnClickRefresh = [this](TVlmNavigator*) -> std::optional<bool> { DSRefresh(); return false; };
    oBar->addWidget(oDBNav);
    oCboRango = new TVlmComboBox(oReBar1);
    oCboRango->addItems(TListaTerceros::Modos());
    oCboRango->setToolTip(QStringLiteral("Modificar rango de cuentas visible\nA para anterior\nS para siguiente"));
    oCboRango->setMinimumWidth(190);
    connect(oCboRango, &QComboBox::currentIndexChanged, this, [this](int i) { SetRango(i + 1); });
    oBar->addWidget(oCboRango);
    const QColor cTexto = palette().color(QPalette::ButtonText);
    oBtnClearFilter = new TVlmButton(oReBar1);
    oBtnClearFilter->setIcon(vlmIcono(QStringLiteral("refresh"), cTexto, 16));
    oBtnClearFilter->setToolTip(QStringLiteral("Eliminar actuales filtros de columna (F3)"));
    connect(oBtnClearFilter, &QPushButton::clicked, this, &TFrmSelTercero::BorrarFiltros);
    oBtnHelp = new TVlmButton(oReBar1);
    oBtnHelp->setIcon(vlmIcono(QStringLiteral("help"), cTexto, 16));
    oBtnHelp->setToolTip(QStringLiteral("Mostrar ayuda sobre posibilidades de búsqueda"));
    connect(oBtnHelp, &QPushButton::clicked, this, [] {
        if (FrmMain())
            FrmMain()->ShowHelp(294);
    });
    oBar->addWidget(oBtnClearFilter);
    oBar->addWidget(oBtnHelp);
    oBar->addStretch(1);
    oBtnOk = new TVlmButton(QStringLiteral("Seleccionar"), oReBar1);
    oBtnOk->setToolTip(QStringLiteral("Seleccionar cuenta (Intro)"));
    oBtnOk->setDefault(true);
    connect(oBtnOk, &QPushButton::clicked, this, &TFrmSelTercero::Select);
    oBtnCancel = new TVlmButton(QStringLiteral("Salir"), oReBar1);
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("delete"), cTexto, 16));
    oBtnCancel->setToolTip(QStringLiteral("Salir sin seleccionar ninguna cuenta (Esc)"));
    connect(oBtnCancel, &QPushButton::clicked, this, &TFrmSelTercero::Cancel);
    oBar->addWidget(oBtnOk);
    oBar->addWidget(oBtnCancel);
    oMain->addWidget(oReBar1);

    oBrowse = new TVlmBrowse(this);
    m_oModelo = new TModeloLista(this);
    m_oModelo->SetColumnas({{QStringLiteral("Código"), QStringLiteral("Codigo"),
                             [](const QVariant& u) { return QString::number(u.toLongLong()); },
                             Qt::AlignRight | Qt::AlignVCenter},
                            {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
                            {QStringLiteral("Cuenta contable"), oLista.cCampoCuenta()},
                            {QStringLiteral("CIF"), QStringLiteral("Cif")}});
    m_oModelo->SetDataset(oLista.oDs());
    oBrowse->setModel(m_oModelo);
    oBrowse->verticalHeader()->setDefaultSectionSize(25);
    oBrowse->horizontalHeader()->setFixedHeight(40);
    oBrowse->setColumnWidth(0, 80);
    oBrowse->setColumnWidth(1, 360);
    oBrowse->setColumnWidth(2, 130);
    connect(oBrowse, &QAbstractItemView::doubleClicked, this, &TFrmSelTercero::Select);
    oBrowse->installEventFilter(this);
    oFiltros = new TBarraFiltros(oBrowse, this);
    oFiltros->Crea();
    oFiltros->OnFiltro = [this](int nCol, const QString& cTexto) {
        oLista.SetFiltro(nCol, cTexto);
        refresca();
    };
    for (int c = 0; c < TListaTerceros::NUM_COLUMNAS; ++c)
        oFiltros->Edit(c)->installEventFilter(this);
    oMain->addWidget(oFiltros);
    oMain->addWidget(oBrowse, 1);

    m_oCursor = new TVlmDatasetCursor(oLista.oDs(), this);
    m_oCursor->linkGrid(oBrowse);
    oDBNav->SetDataSet(m_oCursor);
    oVlmComponent1 = new TVlmComponent(this);
}

std::optional<TCiHash> TFrmSelTercero::Ejecuta(const TPeticionTercero& oPeticion)
{
    oLista.CargaSiHaceFalta();
    oDBNav->SetVisibility(TVlmNavigator::BtnInsert, static_cast<bool>(AltaTercero()));
    oPeticion.Prepara(oLista);
    {
        QSignalBlocker b(oCboRango);
        oCboRango->setCurrentIndex(oLista.nModo() - 1);
    }
    muestraFiltros();
    refresca(0);
    if (!m_lCentrado) {
        lCentered = true;
        m_lCentrado = true;
    }
    m_oElegido.reset();
    const int nResult = ShowModal();
    std::optional<TCiHash> oResult = nResult == 1 ? m_oElegido : std::nullopt;
    oLista.Reset();
    return oResult;
}

void TFrmSelTercero::Reset()
{
    oLista.Reset();
    muestraFiltros();
    QSignalBlocker b(oCboRango);
    oCboRango->setCurrentIndex(0);
}

void TFrmSelTercero::SetRango(int nModo)
{
    oLista.SetRango(nModo);
    if (oCboRango->currentIndex() != oLista.nModo() - 1) {
        QSignalBlocker b(oCboRango);
        oCboRango->setCurrentIndex(oLista.nModo() - 1);
    }
    refresca();
}

void TFrmSelTercero::DSRefresh()
{
    oLista.Carga();
    refresca();
}

void TFrmSelTercero::BorrarFiltros()
{
    oLista.BorrarFiltros();
    muestraFiltros();
    refresca();
}

void TFrmSelTercero::Select()
{
    const int n = nFila();
    if (n < 0) {
        Pitido();
        return;
    }
    m_oElegido = oLista.Registro(n);
    done(1);
}

void TFrmSelTercero::Insert()
{
    if (!AltaTercero())
        return;
    TCiHash oNuevo;
    if (!AltaTercero()(this, oNuevo))
        return;
    oLista.BorrarFiltros();
    muestraFiltros();
    int n = oLista.Anade(oNuevo);
    if (n < 0) {
        SetRango(1);  // the new one is the last row of the whole list
        n = oLista.nFilas() - 1;
    }
    refresca(n);
}

void TFrmSelTercero::Cancel()
{
    done(2);
}

int TFrmSelTercero::nFila() const
{
    const int n = oBrowse->currentIndex().row();
    return (n >= 0 && n < oLista.nFilas()) ? n : -1;
}

void TFrmSelTercero::SetFila(int nFila)
{
    if (nFila < 0 || nFila >= oLista.nFilas())
        return;
    const QModelIndex i = m_oModelo->index(nFila, 0);
    oBrowse->setCurrentIndex(i);
    oBrowse->scrollTo(i);
}

void TFrmSelTercero::muestraFiltros()
{
    for (int c = 0; c < TListaTerceros::NUM_COLUMNAS; ++c)
        oFiltros->SetTexto(c, oLista.cFiltro(c));
}

void TFrmSelTercero::refresca(int nFila)
{
    m_oModelo->SetCampo(2, oLista.cCampoCuenta());
    oBrowse->setColumnHidden(2, !oLista.lCuentaVisible());
    m_oModelo->Refresca();
    m_oCursor->setDataset(oLista.oDs());
    SetFila(qMin(nFila, oLista.nFilas() - 1));
    oDBNav->Refresh();
}

void TFrmSelTercero::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    oBrowse->setFocus();
}

bool TFrmSelTercero::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return TForm::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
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
    case Qt::Key_F3:
        BorrarFiltros();
        return true;
    case Qt::Key_A:
    case Qt::Key_S:
        if (o == oBrowse && k->modifiers() == Qt::NoModifier) {
            const int nNuevo = oLista.nModo() + (k->key() == Qt::Key_A ? -1 : 1);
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

// ---------------------------------------------------------------- BUSCATERCERO

std::optional<TCiHash> BUSCATERCERO(const QVariant& xClave, bool lForce, int nModo)
{
    TPeticionTercero oPeticion;
    if (auto r = ResuelveTercero(xClave, lForce, nModo, oPeticion))
        return r;
    auto oResult = TFrmSelTercero::Instancia()->Ejecuta(oPeticion);
    if (!oResult && lForce && oPeticion.oEncontrado)
        return oPeticion.oEncontrado;
    return oResult;
}
