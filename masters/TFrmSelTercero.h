#pragma once
// The third-party picker: the company's third parties in a grid with a
// filter bar, the role list ("Todos", "Clientes y deudores", ...) and a
// navigator. Made once, on first use, hidden when closed. BUSCATERCERO
// opens it.

#include "masters/TFrmSelector.h"
#include "masters/TSelectores.h"
#include <QPointer>
#include <functional>
#include <optional>

class TFrmSelTercero : public TFrmSelector {
    Q_OBJECT
public:
    explicit TFrmSelTercero(QWidget* oParent = nullptr);
    static TFrmSelTercero* Instancia();

    // The third-party record dialog, in append mode: fills the record of the
    // new third party and returns true once it is saved. The third-party
    // maintenance installs it; until then the picker offers no "Añadir".
    static std::function<bool(QWidget* oParent, TCiHash& oNuevo)>& AltaTercero();

    TListaTerceros oLista;
    TVlmBevel* oReBar1 = nullptr;
    TVlmNavigator* oDBNav = nullptr;
    TVlmButton* oBtnClearFilter = nullptr;
    TVlmButton* oBtnHelp = nullptr;

    // Shows the picker for a request; the chosen record or nullopt.
    std::optional<TCiHash> Ejecuta(const TPeticionTercero& oPeticion);

    void Reset();
    void DSRefresh() override;
    void Insert() override;
    void BorrarFiltros();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    std::shared_ptr<vsql::MemDataset> oDsLista() const override { return oLista.oDs(); }
    int nRangoLista() const override { return oLista.nModo(); }
    void aplicaRango(int nModo) override { oLista.SetRango(nModo); }
    void eligeFila(int nFila) override;
    void ajustaColumnas() override;

private:
    void muestraFiltros();
    std::optional<TCiHash> m_oElegido;
    bool m_lCentrado = false;
};
