/*
 * Implements the account picker, a single dialog shared across uses and created by Instancia. It
 * shows accounts in a code and name grid with a filter per column, a range combo and clickable
 * headers that sort. Ejecuta prepares the list from the request and runs the dialog modally. Only
 * on result 1 does it return the code and name that eligeFila or Insert stored. RegistraSelectores
 * installs this picker and the third-party picker as the application's selector hooks.
 */
#include "masters/TFrmSelCuenta.h"
#include "masters/Buscadores.h"
#include "components/TBarraFiltros.h"
#include "masters/TFrmSelTercero.h"
#include "masters/TFrmNuevaCuenta.h"
#include "components/TVlmControls.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMainLink.h"

#include <QHeaderView>

namespace {
// QPointer becomes null once the dialog is destroyed, so Instancia builds a new one on the next
// call.
QPointer<TFrmSelCuenta> g_oSelCuenta;
}

TFrmSelCuenta* TFrmSelCuenta::Instancia()
{
    if (!g_oSelCuenta)
        g_oSelCuenta = new TFrmSelCuenta(FrmMain() ? FrmMain()->widget() : nullptr);
    return g_oSelCuenta;
}

TFrmSelCuenta::TFrmSelCuenta(QWidget* oParent)
    : TFrmSelector(oParent, QStringLiteral("Selector de cuenta contable"), 739, 619, TListaCuentas::Rangos())
{
    lCentered = true;
    m_nScroll = QAbstractItemView::PositionAtCenter;
    oVlmBevel = m_oBarra;
    oDbNav = m_oNav;
    creaBotones();

    creaRejilla({{QStringLiteral("Código"), QStringLiteral("CODIGO")}, {QStringLiteral("Nombre"), QStringLiteral("NOMBRE")}});
    oBrowse->setShowGrid(true);
    oBrowse->setColumnWidth(0, 120);
    oBrowse->horizontalHeader()->setSectionsClickable(true);
    oBrowse->horizontalHeader()->setSortIndicatorShown(true);
    connect(oBrowse->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmSelCuenta::ordena);

    // The callback receives the filter column: 0 filters by code, any other column by name, then
    // the grid is refreshed.
    creaFiltros([this](int nCol, const QString& cTexto) {
        if (nCol == 0)
            oLista.SetFiltroCodigo(cTexto);
        else
            oLista.SetFiltroNombre(cTexto);
        refresca();
    });
}

bool TFrmSelCuenta::Ejecuta(const TPeticionCuenta& oPeticion, QString& cCodigo, QString& cNombre)
{
    oLista.CargaSiHaceFalta();
    Reset();
    // Prepara applies the request to the list and returns the row to show first. A negative row is
    // clamped to 0 below.
    const int nFila = oPeticion.Prepara(oLista);
    oFiltros->SetTexto(0, oLista.cFiltroCodigo());
    oFiltros->SetTexto(1, oLista.cFiltroNombre());
    {
        // Blocked so that setting the index does not emit the combo's change signals.
        QSignalBlocker b(oCboRango);
        // The list's range is counted from 1 and the combo index from 0.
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
    // Cancelling, or any result other than 1, returns empty strings.
    cNombre = lOk ? m_cNombre : QString();
    // The list goes back to unfiltered for the next use.
    oLista.QuitaFiltros();
    return lOk;
}

void TFrmSelCuenta::Reset()
{
    if (m_nOrden >= 0) {
        // Restores ascending code order, but only after a header sort changed it.
        oLista.oDs()->sort({{QStringLiteral("CODIGO"), false}});
        m_nOrden = -1;
        oBrowse->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    oLista.Reset();
    oFiltros->Vacia();
    QSignalBlocker b(oCboRango);
    oCboRango->setCurrentIndex(0);
}

void TFrmSelCuenta::DSRefresh()
{
    // The current range is kept across the reload and applied again at the end, while sorting and
    // filters are cleared.
    const int nRango = oLista.nRango();
    oLista.Carga();
    m_nOrden = -1;
    oBrowse->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    oLista.SetFiltroCodigo(QString());
    oLista.SetFiltroNombre(QString());
    oFiltros->Vacia();
    SetRango(nRango);
}

void TFrmSelCuenta::eligeFila(int nFila)
{
    m_cCodigo = oLista.cCodigo(nFila);
    m_cNombre = oLista.cNombre(nFila);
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
        // Switches to range 1 and looks the new code up again, so the new account can be shown.
        SetRango(1);
        n = oLista.Localiza(cCodigo);
    }
    refresca(n);
    m_cCodigo = cCodigo;
    m_cNombre = cNombre;
    // Closing with 1 makes Ejecuta return the new account as the user's choice.
    done(1);
}

void TFrmSelCuenta::ordena(int nCol)
{
    // Clicking the sorted column again flips the direction, while a different column starts
    // ascending. Two clicks on Nombre therefore give descending name order.
    m_lDesc = (m_nOrden == nCol) ? !m_lDesc : false;
    m_nOrden = nCol;
    oLista.oDs()->sort({{nCol == 0 ? QStringLiteral("CODIGO") : QStringLiteral("NOMBRE"), m_lDesc}});
    // The dataset is filtered again after sorting, and the header indicator follows the new order.
    oLista.oDs()->refilter();
    oBrowse->horizontalHeader()->setSortIndicator(nCol, m_lDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
    refresca();
}

void TFrmSelCuenta::showEvent(QShowEvent* e)
{
    TFrmSelector::showEvent(e);
    oBrowse->setMouseTracking(false);
    oBrowse->setFocus();
}

// ---------------------------------------------------------------- picker hooks

void RegistraSelectores()
{
    // Each request reuses the shared picker, created on first use.
    SetSelectorCuenta([](const TPeticionCuenta& oPeticion, QString& cCodigo, QString& cNombre) {
        return TFrmSelCuenta::Instancia()->Ejecuta(oPeticion, cCodigo, cNombre);
    });
    SetSelectorTercero([](const TPeticionTercero& oPeticion) { return TFrmSelTercero::Instancia()->Ejecuta(oPeticion); });
}
