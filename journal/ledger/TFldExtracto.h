#pragma once
// The account ledger page ("Extracto", key "Extracto"): the movements of one
// account between two dates with the running balance from the opening row,
// stepping to the previous or next account with lines (buttons or the keys
// "A" and "S"), the period links, reconciliation marks and colours, the
// entry and journal of a row, and the print dialog of the ledgers.

#include "journal/ledger/TVistaExtracto.h"
#include "journal/pages/TFldApuntes.h"

class TEdCuenta;
class TEnlacesPeriodo;

class TFldExtracto : public TFldApuntesBase {
    Q_OBJECT
public:
    TFldExtracto(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    TVistaExtracto oExtracto;
    TVistaApuntes& oVista() override { return oExtracto; }

    TEdCuenta* oEdCuenta = nullptr;  // "&Código:" with its search button and name
    TVlmDateEdit* oDtDesde = nullptr;
    TVlmDateEdit* oDtHasta = nullptr;
    TVlmButton* oBtnAnterior = nullptr;
    TVlmButton* oBtnSiguiente = nullptr;
    TEnlacesPeriodo* oEnlaces = nullptr;
    TVlmNoEdit* oEdSaldoFin = nullptr;  // "Saldo:"

    // Shows the account and reads its ledger (the other pages call it by name).
    Q_INVOKABLE void CargaCuenta(const QString& cCodigo, const QString& cNombre);
    // Reads the rows again keeping the grid's position.
    void SetData() override;
    void CuentaAnterior();
    void CuentaSiguiente();
    void SetPeriodo(int nEnlace);
    // Shows the totals the view added up when it read the rows.
    void CalculaTotales() override;
    void GetCuentaInfo() override {}
    // A new journal page on the row's journal and date.
    void ShowDiario();
    void SetOtrosDatos();
    void EstadoConciliado();
    void ConciliarExtracto();
    void CambiaColor(int nColor) override;
    void ConciliaFila() override { EstadoConciliado(); }
    void Report(int nTipo);
    void PrintReport() override { Report(1); }
    void PreviewReport() override { Report(2); }
    void ExcelReport() override { Report(3); }
    void SetOptionLists() override;

protected:
    void CreateForm() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    QString cDiarioNuevo() const override { return QStringLiteral("1"); }
    QDate dFechaNueva() const override { return {}; }

private:
    void cuentaCambiada(const QString& cCodigo, const QString& cNombre);
    bool m_lCargando = false;
};
