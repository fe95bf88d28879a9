#pragma once
// The portfolio tab "Cartera" (key "CobrosPagos", several may be open): the
// open and settled items of collections or payments with their filters, the
// due-date colours, the totals of the rows considered and the bill actions
// (bulk creation, editing, accepting, holding back, direct reconciliation,
// merging, splitting and the listing).

#include "shell/TFormFolder.h"

#include <QDate>
#include <QStringList>
#include <memory>

class QAbstractTableModel;
class QSortFilterProxyModel;
class TEnlacesPeriodo;
namespace vsql { class MemDataset; }

class TFldCobrosPagos : public TFormFolder {
    Q_OBJECT
public:
    TFldCobrosPagos(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    ~TFldCobrosPagos() override;

    int nImage = 27;
    bool lItemAceptar = false;   // "Aceptar el efecto" available
    bool lItemDirecto = false;   // "Cambiar estado conciliado" available
    QStringList aEstados;        // state names by number
    bool lDarkTheme = false;
    std::shared_ptr<vsql::MemDataset> oRSBrw;  // the rows shown

    TVlmRadio* oRadCobros = nullptr;
    TVlmRadio* oRadPagos = nullptr;
    TVlmComboBox* oCboTipoEfecto = nullptr;
    TVlmCheckBox* oChkFinancieras = nullptr;
    TVlmCheckBox* oChkFecVencim = nullptr;
    TVlmDateEdit* oDtOpIni = nullptr;
    TVlmDateEdit* oDtOpFin = nullptr;
    TVlmDateEdit* oDtVtoIni = nullptr;
    TVlmDateEdit* oDtVtoFin = nullptr;
    TEnlacesPeriodo* oEnlacesOp = nullptr;
    TEnlacesPeriodo* oEnlacesVto = nullptr;
    TVlmComboBox* oCboEstado = nullptr;
    TVlmCheckBox* oChkPendientes = nullptr;
    TVlmComboBox* oCboTotales = nullptr;
    TVlmNoEdit* oEdTotal = nullptr;
    TVlmLabel* oLblCuenta = nullptr;

    int nTipo() const;  // 1 collections, 2 payments
    // The dataset row of the grid's current row (-1 when none) and the
    // dataset rows of the selected grid rows.
    int nFilaActual() const;
    QList<int> FilasSeleccionadas() const;
    // Grid columns in order, for tests and the picture tool.
    static QStringList Columnas();

    void SetOptionLists() override;
    void SetData() override;
    void SetTotales();
    void BrowseChange();
    void RadTipoChange();
    void ChkFecVencimChange();
    void SetRangoFechasOp(int nEnlace);
    void SetRangoFechasVto(int nEnlace);
    // Redraws the row after a dialog changed it.
    void RefrescaFila();

    void EditRecord() override;
    void AsignarEstado();
    void Retener();
    void Aceptar();
    void Fusion();
    void EstadoConciliado();
    void Desdoblar();
    void Report(int nOutput);
    void PreviewReport() override { Report(1); }
    void PrintReport() override { Report(2); }
    void ExcelReport() override { Report(3); }

    // The quick reconciliation dialog (date, or empty); replaced by tests.
    std::function<bool(QWidget*, QDate&)> bPideFechaPago;

protected:
    void CreateForm() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormInitialize();
    void recarga();
    // The name column takes the room the other columns leave, never less
    // than its own width (m_nAnchoNombre).
    void ajustaNombre();
    int m_nAnchoNombre = 0;
    QAbstractTableModel* m_oModelo = nullptr;
    QSortFilterProxyModel* m_oVista = nullptr;
    bool m_lCargando = false;
};

// Registers the page under its key.
void RegistraCobrosPagos();
