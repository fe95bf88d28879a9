/*
 * Builds and drives the third-party picker on top of the shared selector window. One instance is
 * kept in a guarded pointer. Its grid shows code, name, role account and CIF over a
 * TListaTerceros, and its filter edits write into that list and refresh. Ejecuta loads the list
 * when needed and lets the request set filters and mode. It then shows the window modally and
 * returns the record taken by eligeFila only when the window closed with 1, resetting the list
 * afterwards. Adding goes through the AltaTercero hook, and F3 clears every column filter.
 */
#include "masters/TFrmSelTercero.h"
#include "masters/Buscadores.h"
#include "components/TBarraFiltros.h"
#include "components/TVlmControls.h"
#include "components/TVlmNavigator.h"
#include "components/VlmIconos.h"
#include "shell/TFrmMainLink.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>

namespace {
// QPointer turns null if the window is destroyed, so Instancia builds a new one on its next call.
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
    // Function-local static: one slot shared by every caller. It stays empty until something
    // assigns it, and both Ejecuta and Insert test it.
    static std::function<bool(QWidget*, TCiHash&)> bAlta;
    return bAlta;
}

TFrmSelTercero::TFrmSelTercero(QWidget* oParent)
    : TFrmSelector(oParent, QStringLiteral("Selector de tercero"), 793, 387, TListaTerceros::Modos())
{
    nHelpId = 103030;
    oReBar1 = m_oBarra;
    oDBNav = m_oNav;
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
    // Added after the base's range list and before creaBotones, so they sit between the range list
    // and "Seleccionar" in the bar and in the tab order.
    m_oLayBarra->addWidget(oBtnClearFilter);
    m_oLayBarra->addWidget(oBtnHelp);
    creaBotones();

    // The code goes through toLongLong, so a code held as 4300.0 shows as "4300". Column 2 starts
    // on the list's current account field, and ajustaColumnas switches it on each refresh.
    creaRejilla({{QStringLiteral("Código"), QStringLiteral("Codigo"),
                  [](const QVariant& u) { return QString::number(u.toLongLong()); }, Qt::AlignRight | Qt::AlignVCenter},
                 {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
                 {QStringLiteral("Cuenta contable"), oLista.cCampoCuenta()},
                 {QStringLiteral("CIF"), QStringLiteral("Cif")}});
    oBrowse->horizontalHeader()->setFixedHeight(40);
    oBrowse->setColumnWidth(0, 80);
    oBrowse->setColumnWidth(1, 360);
    oBrowse->setColumnWidth(2, 130);
    // Each filter edit passes its column index straight to the list, then the grid refreshes
    // standing on row 0.
    creaFiltros([this](int nCol, const QString& cTexto) {
        oLista.SetFiltro(nCol, cTexto);
        refresca();
    });
}

std::optional<TCiHash> TFrmSelTercero::Ejecuta(const TPeticionTercero& oPeticion)
{
    oLista.CargaSiHaceFalta();
    // "Añadir" is shown only while the alta hook is installed.
    oDBNav->SetVisibility(TVlmNavigator::BtnInsert, static_cast<bool>(AltaTercero()));
    oPeticion.Prepara(oLista);
    {
        // The blocker keeps currentIndexChanged from calling SetRango a second time. The index is
        // the mode minus one, e.g. mode 2 selects "Clientes y deudores".
        QSignalBlocker b(oCboRango);
        oCboRango->setCurrentIndex(oLista.nModo() - 1);
    }
    muestraFiltros();
    refresca(0);
    if (!m_lCentrado) {
        lCentered = true;
        m_lCentrado = true;
    }
    // Cleared so that only a row chosen in this run can come back.
    m_oElegido.reset();
    const int nResult = ShowModal();
    // 1 comes only from Select; Salir (2) or closing the window gives nullopt.
    std::optional<TCiHash> oResult = nResult == 1 ? m_oElegido : std::nullopt;
    oLista.Reset();
    return oResult;
}

void TFrmSelTercero::Reset()
{
    oLista.Reset();
    muestraFiltros();
    // The blocker keeps SetRango from running, so the list is not refiltered and the grid is not
    // refreshed here.
    QSignalBlocker b(oCboRango);
    oCboRango->setCurrentIndex(0);
}

void TFrmSelTercero::DSRefresh()
{
    // Reloads whatever the flags say; Carga reapplies the current mode and filters.
    oLista.Carga();
    refresca();
}

void TFrmSelTercero::BorrarFiltros()
{
    oLista.BorrarFiltros();
    muestraFiltros();
    refresca();
}

void TFrmSelTercero::eligeFila(int nFila)
{
    m_oElegido = oLista.Registro(nFila);
}

void TFrmSelTercero::Insert()
{
    if (!AltaTercero())
        return;
    TCiHash oNuevo;
    if (!AltaTercero()(this, oNuevo))
        return;
    // Filters are cleared so they cannot hide the new row. If the current role still hides it,
    // Anade returns -1.
    oLista.BorrarFiltros();
    muestraFiltros();
    int n = oLista.Anade(oNuevo);
    if (n < 0) {
        SetRango(1);  // the new one is the last row of the whole list
        n = oLista.nFilas() - 1;
    }
    refresca(n);
}

void TFrmSelTercero::muestraFiltros()
{
    // Copies the list's filter texts into the edit boxes, e.g. the ones a request's Prepara set.
    for (int c = 0; c < TListaTerceros::NUM_COLUMNAS; ++c)
        oFiltros->SetTexto(c, oLista.cFiltro(c));
}

void TFrmSelTercero::ajustaColumnas()
{
    m_oModelo->SetCampo(2, oLista.cCampoCuenta());
    oBrowse->setColumnHidden(2, !oLista.lCuentaVisible());
}

void TFrmSelTercero::showEvent(QShowEvent* e)
{
    TFrmSelector::showEvent(e);
    // Focus goes to the grid so that Intro, A and S act on it at once.
    oBrowse->setFocus();
}

bool TFrmSelTercero::eventFilter(QObject* o, QEvent* e)
{
    // Checked before the base filter, so F3 works in the grid and in every filter edit alike.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        BorrarFiltros();
        return true;
    }
    return TFrmSelector::eventFilter(o, e);
}
