#pragma once
// The account picker: the company's accounts in a grid with a filter bar,
// a range list and a navigator. Made once, on first use, and hidden (not
// destroyed) when closed. BUSCACUENTA opens it; TFrmNuevaCuenta adds an
// account from it.

#include "masters/TSelectores.h"
#include "shell/TForm.h"
#include <QPointer>

class TBarraFiltros;
class TModeloLista;
class TVlmBevel;
class TVlmBrowse;
class TVlmButton;
class TVlmComboBox;
class TVlmComponent;
class TVlmDatasetCursor;
class TVlmNavigator;

class TFrmSelCuenta : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelCuenta(QWidget* oParent = nullptr);
    // The program's one picker, made on the main window at first use.
    static TFrmSelCuenta* Instancia();

    TListaCuentas oLista;
    TVlmBevel* oVlmBevel = nullptr;
    TVlmNavigator* oDbNav = nullptr;
    TVlmComboBox* oCboRango = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnCancel = nullptr;
    TVlmBrowse* oBrowse = nullptr;
    TBarraFiltros* oFiltros = nullptr;
    TVlmComponent* oVlmComponent1 = nullptr;

    // Shows the picker for a request; true when an account was chosen.
    bool Ejecuta(const TPeticionCuenta& oPeticion, QString& cCodigo, QString& cNombre);

    void Reset();
    void SetRango(int nRango);
    void DSRefresh();
    void Select();
    void Insert();
    void Cancel();
    // The row the cursor stands on (-1 none) and moving it.
    int nFila() const;
    void SetFila(int nFila);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void refresca(int nFila = 0);
    void ordena(int nCol);
    TModeloLista* m_oModelo = nullptr;
    TVlmDatasetCursor* m_oCursor = nullptr;
    QString m_cCodigo, m_cNombre;
    int m_nOrden = -1;  // column sorted by the user, -1 none (code order)
    bool m_lDesc = false;
};
