#pragma once
// The account picker: the company's accounts in a grid with a filter bar,
// a range list and a navigator. Made once, on first use, and hidden (not
// destroyed) when closed. BUSCACUENTA opens it; TFrmNuevaCuenta adds an
// account from it.

#include "masters/TFrmSelector.h"
#include "masters/TSelectores.h"
#include <QPointer>

class TFrmSelCuenta : public TFrmSelector {
    Q_OBJECT
public:
    explicit TFrmSelCuenta(QWidget* oParent = nullptr);
    // The program's one picker, made on the main window at first use.
    static TFrmSelCuenta* Instancia();

    TListaCuentas oLista;
    TVlmBevel* oVlmBevel = nullptr;
    TVlmNavigator* oDbNav = nullptr;

    // Shows the picker for a request; true when an account was chosen.
    bool Ejecuta(const TPeticionCuenta& oPeticion, QString& cCodigo, QString& cNombre);

    void Reset();
    void DSRefresh() override;
    void Insert() override;

protected:
    void showEvent(QShowEvent* e) override;
    std::shared_ptr<vsql::MemDataset> oDsLista() const override { return oLista.oDs(); }
    int nRangoLista() const override { return oLista.nRango(); }
    void aplicaRango(int nRango) override { oLista.SetRango(nRango); }
    void eligeFila(int nFila) override;

private:
    void ordena(int nCol);
    QString m_cCodigo, m_cNombre;
    int m_nOrden = -1;  // column sorted by the user, -1 none (code order)
    bool m_lDesc = false;
};
