/*
 * Holds the machinery shared by the pickers. The constructor builds the bar, the navigator and the
 * range list. The build steps add the buttons, the grid with its model, then the filter bar and a
 * dataset cursor that ties grid and navigator together. SetRango and refresca keep the range list,
 * model, cursor, current row and navigator in step with the list the subclass supplies through its
 * virtual methods. Select and Cancel end the modal run with 1 or 2, and eventFilter gives the grid
 * and every filter edit the same keys.
 */
#include "masters/TFrmSelector.h"
#include "components/TBarraFiltros.h"
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/TVlmNavigator.h"
#include "components/VlmIconos.h"
#include "services/Pitido.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

TFrmSelector::TFrmSelector(QWidget* oParent, const QString& cTitulo, int nAncho, int nAlto, const QStringList& aRangos)
    : TForm(oParent)
{
    setWindowTitle(cTitulo);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(nAncho, nAlto);

    m_oLayMain = new QVBoxLayout(this);
    m_oLayMain->setContentsMargins(0, 0, 0, 0);
    m_oLayMain->setSpacing(0);

    m_oBarra = new TVlmBevel(this);
    m_oLayBarra = new QHBoxLayout(m_oBarra);
    m_oLayBarra->setContentsMargins(6, 4, 6, 4);
    m_oNav = new TVlmNavigator(m_oBarra);
    // Only browsing, adding and refreshing stay; the list is never edited or deleted from the
    // picker.
    for (int n : {TVlmNavigator::BtnDelete, TVlmNavigator::BtnEdit, TVlmNavigator::BtnUpdate, TVlmNavigator::BtnCancel})
        m_oNav->SetVisibility(n, false);
    const QList<QPair<int, QString>> aTips = {{TVlmNavigator::BtnFirst, QStringLiteral("Inicio")},
                                              {TVlmNavigator::BtnPrevious, QStringLiteral("Anterior")},
                                              {TVlmNavigator::BtnNext, QStringLiteral("Siguiente")},
                                              {TVlmNavigator::BtnLast, QStringLiteral("Final")},
                                              {TVlmNavigator::BtnInsert, QStringLiteral("Añadir (Ins)")},
                                              {TVlmNavigator::BtnRefresh, QStringLiteral("Refrescar (F5)")}};
    for (const auto& t : aTips)
        if (auto* b = m_oNav->button(t.first))
            b->setToolTip(t.second);
    // The navigator's "+" and refresh buttons go to the picker's own Insert and DSRefresh
    // overrides.
    m_oNav->OnClickInsert = [this](TVlmNavigator*) -> std::optional<bool> { Insert(); return false; };
    m_oNav->OnClickRefresh = [this](TVlmNavigator*) -> std::optional<bool> { DSRefresh(); return false; };
    m_oLayBarra->addWidget(m_oNav);

    oCboRango = new TVlmComboBox(m_oBarra);
    oCboRango->addItems(aRangos);
    oCboRango->setToolTip(QStringLiteral("Modificar rango de cuentas visible\nA para anterior\nS para siguiente"));
    oCboRango->setMinimumWidth(190);
    connect(oCboRango, &QComboBox::currentIndexChanged, this, [this](int i) { SetRango(i + 1); });
    m_oLayBarra->addWidget(oCboRango);
}

void TFrmSelector::creaBotones()
{
    // The stretch pushes "Seleccionar" and "Salir" to the right end of the bar.
    m_oLayBarra->addStretch(1);
    oBtnOk = new TVlmButton(QStringLiteral("Seleccionar"), m_oBarra);
    oBtnOk->setToolTip(QStringLiteral("Seleccionar cuenta (Intro)"));
    oBtnOk->setDefault(true);
    connect(oBtnOk, &QPushButton::clicked, this, &TFrmSelector::Select);
    oBtnCancel = new TVlmButton(QStringLiteral("Salir"), m_oBarra);
    oBtnCancel->setIcon(vlmIcono(QStringLiteral("cancel"), palette().color(QPalette::ButtonText), 16));
    oBtnCancel->setToolTip(QStringLiteral("Salir sin seleccionar ninguna cuenta (Esc)"));
    connect(oBtnCancel, &QPushButton::clicked, this, &TFrmSelector::Cancel);
    m_oLayBarra->addWidget(oBtnOk);
    m_oLayBarra->addWidget(oBtnCancel);
    // The bar joins the main layout only here, so it sits above the filter bar and grid that
    // creaFiltros adds.
    m_oLayMain->addWidget(m_oBarra);
}

void TFrmSelector::creaRejilla(QList<TModeloLista::TColumna> aColumnas)
{
    oBrowse = new TVlmBrowse(this);
    m_oModelo = new TModeloLista(this);
    m_oModelo->SetColumnas(std::move(aColumnas));
    // oDsLista is virtual. Called from the subclass constructor, it reaches the subclass's list,
    // which the base constructor could not do.
    m_oModelo->SetDataset(oDsLista());
    oBrowse->setModel(m_oModelo);
    oBrowse->verticalHeader()->setDefaultSectionSize(25);
    connect(oBrowse, &QAbstractItemView::doubleClicked, this, &TFrmSelector::Select);
    // Key presses on the grid pass through eventFilter below.
    oBrowse->installEventFilter(this);
}

void TFrmSelector::creaFiltros(std::function<void(int nCol, const QString& cTexto)> bOnFiltro)
{
    // The filter bar is laid over the grid's columns, so it needs oBrowse and the model from
    // creaRejilla first.
    oFiltros = new TBarraFiltros(oBrowse, this);
    oFiltros->Crea();
    oFiltros->OnFiltro = std::move(bOnFiltro);
    // Each filter edit gets the same filter, so Intro, Ins and F5 also work while typing a filter.
    for (int c = 0; c < m_oModelo->columnCount(); ++c)
        oFiltros->Edit(c)->installEventFilter(this);
    m_oLayMain->addWidget(oFiltros);
    m_oLayMain->addWidget(oBrowse, 1);

    m_oCursor = new TVlmDatasetCursor(oDsLista(), this);
    // "+" makes a new account or party from the picker (the dialog it
    // opens checks the user's rights): it is offered wherever the picker
    // opens, in an entry too.
    m_oCursor->setReadOnly(false);
    // Cursor, grid and navigator share one dataset, so the navigator's first, previous, next and
    // last buttons move the grid's row.
    m_oCursor->linkGrid(oBrowse);
    m_oNav->SetDataSet(m_oCursor);
    oVlmComponent1 = new TVlmComponent(this);
}

void TFrmSelector::SetRango(int nRango)
{
    // The subclass may clamp the value; its lists turn anything outside 1 to 5 into 1. The range
    // list is then synced to the range really applied, with signals blocked so it does not call
    // back in here.
    aplicaRango(nRango);
    if (oCboRango->currentIndex() != nRangoLista() - 1) {
        QSignalBlocker b(oCboRango);
        oCboRango->setCurrentIndex(nRangoLista() - 1);
    }
    refresca();
}

void TFrmSelector::Select()
{
    // -1 when no row is current, e.g. after a filter leaves none. That case beeps and the window
    // stays open.
    const int n = nFila();
    if (n < 0) {
        Pitido();
        return;
    }
    // The values are taken before done() so they are in hand when ShowModal returns.
    eligeFila(n);
    done(1);
}

void TFrmSelector::Cancel()
{
    done(2);
}

int TFrmSelector::nFila() const
{
    const int n = oBrowse->currentIndex().row();
    // The current index can outlast a refresh that shrank the list, so the row is checked against
    // the dataset's count.
    return (n >= 0 && n < nFilasLista()) ? n : -1;
}

void TFrmSelector::SetFila(int nFila)
{
    // Out-of-range rows are ignored. An empty list reaches here as qMin(0, -1) = -1 from refresca,
    // and no row gets selected.
    if (nFila < 0 || nFila >= nFilasLista())
        return;
    const QModelIndex i = m_oModelo->index(nFila, 0);
    oBrowse->setCurrentIndex(i);
    oBrowse->scrollTo(i, m_nScroll);
}

void TFrmSelector::refresca(int nFila)
{
    // Column fields are set first so the model reset shows the right field. Then come the reset,
    // the cursor pointed at the dataset again, the row and the navigator's buttons.
    ajustaColumnas();
    m_oModelo->Refresca();
    m_oCursor->setDataset(oDsLista());
    // E.g. refresca(7) on a five-row list stands on row 4.
    SetFila(qMin(nFila, nFilasLista() - 1));
    m_oNav->Refresh();
}

bool TFrmSelector::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return TForm::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a filter, Enter shows the rows it leaves: the choice is made
        // on the list, never blind on whatever row comes first.
        if (o != oBrowse && nFilasLista() != 1) {
            oBrowse->setFocus();
            return true;
        }
        // Reached from the grid, or from a filter edit when exactly one row is left, which is
        // chosen directly.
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
        if (o == oBrowse && k->modifiers() == Qt::NoModifier) {
            // A steps back and S forward. Range 1 with A gives 0 and range 5 with S gives 6, and
            // both only beep. A and S with Shift or another modifier stay plain letters.
            const int nNuevo = nRangoLista() + (k->key() == Qt::Key_A ? -1 : 1);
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
