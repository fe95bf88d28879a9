#pragma once
// The record dialog of one fixed asset: purchase data, type, depreciation
// method, the yearly schedule (computed by one of four methods or edited by
// hand), disposal and notes. The asset row and its schedule are saved in
// one transaction.

#include "assets/core/ActivosDatos.h"
#include "masters/TFrmMaestro.h"

#include <optional>

class QDateEdit;
class QDoubleSpinBox;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class TVlmButton;
class TVlmDbComboBox;
class TVlmDbDateEdit;
class TVlmLabel;

class TFrmActivos : public TFrmMaestro {
    Q_OBJECT
public:
    TFrmActivos(QWidget* oParent, std::shared_ptr<TFormDataset> oDs);

    bool lRecalc = false;  // the data the schedule comes from changed since it was computed
    bool lArren = false;   // the type is a financial lease
    bool lDeBaja = false;  // the asset was disposed when the dialog opened

    TVlmDbEdit* oEdCodigo = nullptr;
    TVlmLabel* oLblAuto = nullptr;
    TVlmDbDateEdit* oEdFecha = nullptr;
    TVlmDbEdit* oEdNombre = nullptr;
    QDoubleSpinBox* oEdCompra = nullptr;
    QDoubleSpinBox* oEdResidual = nullptr;
    TVlmLabel* oLblAmort = nullptr;
    TVlmDbComboBox* oCboTipo = nullptr;
    TVlmLabel* oLblLimites = nullptr;
    QTabWidget* oTabs = nullptr;
    TVlmDbComboBox* oCboMetodo = nullptr;
    QSpinBox* oEdAnios = nullptr;
    TVlmLabel* oLblRango = nullptr;
    QSpinBox* oEdHoras = nullptr;
    TVlmLabel* oLblCoef = nullptr;
    TVlmButton* oBtnCalcular = nullptr;
    QTableWidget* oTabla = nullptr;
    TVlmButton* oBtnAnadir = nullptr;
    TVlmButton* oBtnEditar = nullptr;
    TVlmButton* oBtnSuprimir = nullptr;
    TVlmLabel* oLblDescuadre = nullptr;
    TVlmLabel* oLblValorActual = nullptr;
    QDateEdit* oEdFechaBaja = nullptr;
    QDoubleSpinBox* oEdValorBaja = nullptr;
    TVlmLabel* oLblValorActualBaja = nullptr;
    TVlmDbEdit* oEdMotivoBaja = nullptr;

    enum Pestana { PesMetodo = 0, PesTabla, PesBaja, PesObserv, PesNota };

    // The schedule as edited.
    QList<ActivosDatos::TFila> aFilas;

    bool PreAppend() override;
    bool PreEdit() override;
    bool PreSave(bool lAppend) override;

    // The type chosen; refuses a lease while quotas are posted.
    bool CheckTipo();
    void BtnCalcularClick();
    void BtnOkClick();
    void Totales();
    void AnadeCuota();
    void EditaCuota();
    void SuprimeCuota();
    // The disposal date, empty while in service.
    QDate FechaBaja() const;
    void SetFechaBaja(const QDate& d);

private:
    Amortizacion::TDatos datos() const;
    std::optional<Amortizacion::TTipo> tipo() const;
    bool hayPosteadas() const;
    void cargaTabla();
    void celdaCambiada(int nFila, int nCol);
    void cambiaBaja();
    void inicio();
    QList<Amortizacion::TTipo> m_aTipos;
    int m_nTipoAnterior = -1;  // combo index before the last change
    bool m_lCargando = false;
};
