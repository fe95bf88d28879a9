#pragma once
// What the account and third-party pickers have in common: a tool window
// with a top bar (navigator without edit buttons, the range list, then
// "Seleccionar" and "Salir"), a grid over an in-memory list with the
// filter bar above it, and the same keys (Intro chooses, Ins adds, F5
// reloads, A and S on the grid step through the ranges 1 to 5). Each
// picker builds its window in this order, adding its own widgets between
// the steps so the tab order stays the order of creation:
//   base constructor (bar, navigator, range list) -> own bar buttons ->
//   creaBotones() -> creaRejilla() -> own grid settings -> creaFiltros().

#include "masters/TModeloLista.h"
#include "platform/sql/MemDataset.h"
#include "shell/TForm.h"
#include <QAbstractItemView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QHBoxLayout;
class QVBoxLayout;
class TBarraFiltros;
class TVlmBevel;
class TVlmBrowse;
class TVlmButton;
class TVlmComboBox;
class TVlmComponent;
class TVlmDatasetCursor;
class TVlmNavigator;

class TFrmSelector : public TForm {
    Q_OBJECT
public:
    TVlmComboBox* oCboRango = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnCancel = nullptr;
    TVlmBrowse* oBrowse = nullptr;
    TBarraFiltros* oFiltros = nullptr;
    TVlmComponent* oVlmComponent1 = nullptr;

    // Applies a range of the list and shows it, the range list in step.
    void SetRango(int nRango);
    virtual void DSRefresh() = 0;
    // Chooses the row the cursor stands on (a beep when none).
    void Select();
    virtual void Insert() = 0;
    void Cancel();
    // The row the cursor stands on (-1 none) and moving it.
    int nFila() const;
    void SetFila(int nFila);

protected:
    TFrmSelector(QWidget* oParent, const QString& cTitulo, int nAncho, int nAlto, const QStringList& aRangos);

    // The list shown and its current range.
    virtual std::shared_ptr<vsql::MemDataset> oDsLista() const = 0;
    virtual int nRangoLista() const = 0;
    virtual void aplicaRango(int nRango) = 0;
    // Takes the chosen row's values before the window closes with 1.
    virtual void eligeFila(int nFila) = 0;
    // Column settings that depend on the list's state, before each refresh.
    virtual void ajustaColumnas() {}

    // Building steps (see above).
    void creaBotones();
    void creaRejilla(QList<TModeloLista::TColumna> aColumnas);
    void creaFiltros(std::function<void(int nCol, const QString& cTexto)> bOnFiltro);

    // Shows the list again standing on a row (clamped to the last one).
    void refresca(int nFila = 0);
    int nFilasLista() const { return oDsLista()->rowCount(); }

    bool eventFilter(QObject* o, QEvent* e) override;

    TVlmBevel* m_oBarra = nullptr;
    QHBoxLayout* m_oLayBarra = nullptr;
    TVlmNavigator* m_oNav = nullptr;
    TModeloLista* m_oModelo = nullptr;
    TVlmDatasetCursor* m_oCursor = nullptr;
    // How SetFila brings the row into view.
    QAbstractItemView::ScrollHint m_nScroll = QAbstractItemView::EnsureVisible;

private:
    QVBoxLayout* m_oLayMain = nullptr;
};
