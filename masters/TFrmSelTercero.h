#pragma once
// The third-party picker: the company's third parties in a grid with a
// filter bar, the role list ("Todos", "Clientes y deudores", ...) and a
// navigator. Made once, on first use, hidden when closed. BUSCATERCERO
// opens it.

#include "masters/TSelectores.h"
#include "shell/TForm.h"
#include <QPointer>
#include <functional>
#include <optional>

class TBarraFiltros;
class TModeloLista;
class TVlmBevel;
class TVlmBrowse;
class TVlmButton;
class TVlmComboBox;
class TVlmComponent;
class TVlmDatasetCursor;
class TVlmNavigator;

class TFrmSelTercero : public TForm {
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
    TVlmComboBox* oCboRango = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnCancel = nullptr;
    TVlmButton* oBtnClearFilter = nullptr;
    TVlmButton* oBtnHelp = nullptr;
    TVlmBrowse* oBrowse = nullptr;
    TBarraFiltros* oFiltros = nullptr;
    TVlmComponent* oVlmComponent1 = nullptr;

    // Shows the picker for a request; the chosen record or nullopt.
    std::optional<TCiHash> Ejecuta(const TPeticionTercero& oPeticion);

    void Reset();
    void SetRango(int nModo);
    void DSRefresh();
    void Select();
    void Insert();
    void Cancel();
    void BorrarFiltros();
    int nFila() const;
    void SetFila(int nFila);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void refresca(int nFila = 0);
    void muestraFiltros();
    TModeloLista* m_oModelo = nullptr;
    TVlmDatasetCursor* m_oCursor = nullptr;
    std::optional<TCiHash> m_oElegido;
    bool m_lCentrado = false;
};
