#pragma once
// The invoice books page ("Facturas"): received ("Soportado") or issued
// ("Repercutido") invoices between two dates, with the totals of the rows
// shown under their columns, and the doors to the invoice editor, the VAT
// listings, an invoice's notes and the tax-agency windows. What it shows
// and changes is TVistaFacturas's; the tax windows of later work are
// reached by action name ("AeatLiquidFacturas", "AeatSII", "Aeat340",
// "Aeat347", "Aeat349") and say they are pending until installed.

#include "invoices/libros/LibroFacturas.h"
#include "shell/TFormFolder.h"

class QSortFilterProxyModel;
class TEnlacesPeriodo;
class TModeloApuntes;
class TPieFacturas;

class TFldFacturas : public TFormFolder {
    Q_OBJECT
public:
    explicit TFldFacturas(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    TVistaFacturas oLibro;
    double nTotalBase() const { return oLibro.nTotalBase; }
    double nTotalCuota() const { return oLibro.nTotalCuota; }

    TVlmRadioMenu* oRadTipo = nullptr;
    TVlmDateEdit* oDatFecIni = nullptr;
    TVlmDateEdit* oDatFecFin = nullptr;
    TEnlacesPeriodo* oEnlaces = nullptr;
    TPieFacturas* oPie = nullptr;

    void SetData() override;
    void SetRangoFechas(int nEnlace);
    // Totals of the rows the grid shows (its filter applies), then the footer.
    void CalculaTotales();
    // The footer's texts under "Base Imp.", "Cuotas" and "Total".
    QStringList aPie() const;

    Q_INVOKABLE void PostAdd(qint64 nAsiento);
    Q_INVOKABLE void PostEdit(qint64 nAsiento);
    Q_INVOKABLE void PostDelete(qint64 nAsiento);

    void AddRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
    void VerExtracto();
    void VerDiario();
    void SetOtrosDatos();
    void Report();
    void Informe();
    void Resumen();
    void AeatLiquid();
    void AeatSII();
    void Aeat340();
    void Aeat347();
    void Aeat349();
    void Aeat390();
    void PrintReport() override { Report(); }
    void SetOptionLists() override;
    // "Aeat-Resumen" folds or unfolds its four returns in the left bar.
    void AlternaResumen();

    // The dataset row under the grid's current row; -1 when none.
    int nFila() const;
    // The grid row (sorted view) of a dataset row.
    void SeleccionaFila(int nFila);

protected:
    void CreateForm() override;

private:
    void accion(const QString& cAccion);
    void refresca(int nFilaActual);
    void recarga(qint64 nAsiento);
    TModeloApuntes* m_oModelo = nullptr;
    QSortFilterProxyModel* m_oOrden = nullptr;
    bool m_lResumen = false;  // "Aeat-Resumen" unfolded
};

// Registers the page under its key ("Facturas").
void RegistraLibroFacturas();
