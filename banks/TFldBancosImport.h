#pragma once
// The statement import page: the movements of one statement with the state
// each rule left them in, the document built for the current one, and the
// posting of the first movement, one press at a time.

#include "banks/core/TBancosImportador.h"
#include "shell/TFormFolder.h"

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TReport;
class TModeloBancos;
class TFrmBancosImport;

class TFldBancosImport : public TFormFolder {
    Q_OBJECT
public:
    explicit TFldBancosImport(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    ~TFldBancosImport() override;

    int HelpId = 9102;
    TBancosImportador oImp;
    bool lDarkTheme = false;

    // The rule assistant: a new rule from the current movement (lNuevo) or
    // the current movement's rule edited; true when a rule was saved.
    std::function<bool(TFldBancosImport& oPag, bool lNuevo)> bAsistente;
    // The import dialog's run (tests replace the dialog).
    std::function<bool(QList<QVariantList>&, QString&, double&, QString&, QString&)> bRunImport;

    QLabel* oLbBanco = nullptr;
    QLabel* oLbSaldo = nullptr;
    QLabel* oLbDiario = nullptr;
    QPushButton* oBtnImporta = nullptr;
    QPushButton* oBtnResuelve = nullptr;
    QPushButton* oBtnEditaAuto = nullptr;
    QPushButton* oBtnQuitaAuto = nullptr;
    QPushButton* oBtnCreaAuto = nullptr;
    QProgressBar* oProgreso = nullptr;
    QTabWidget* oTabs = nullptr;
    QLabel* oLbConcepto1 = nullptr;
    QLabel* oLbConcepto2 = nullptr;
    QLabel* oLbCuentaActiva = nullptr;
    QPushButton* oBtnExtracto = nullptr;   // the ledger of the active account
    QTableWidget* oLineas = nullptr;
    QPlainTextEdit* oMemoErrores = nullptr;
    QPlainTextEdit* oMemoScript = nullptr;

    void CreateForm() override;
    void SetOptionLists() override;
    void SetData() override;
    void DeleteRecord() override;
    void EditRecord() override { BtnResuelve(); }
    void PrintReport() override;
    void PreviewReport() override;
    void ExcelReport() override;

    void CargaArchivo();
    void BuscaAuto(bool lSoloActual = false);
    bool FiltroAuto();
    void BorrarAuto(bool lBuscar = false);
    void BorrarAutoTodos();
    void BtnResuelve();
    void BtnImporta();
    void NuevoAutomatismo();
    void EditaAutomatismo();
    std::unique_ptr<TReport> Report() const;
    // The account of the "Cuenta activa" group: the current line's, else the
    // bank's ledger account.
    QString CuentaActiva() const;
    // The first and last dates of the statement's movements as loaded.
    QPair<QDate, QDate> FechasExtracto() const;
    // Opens the "Extracto" ledger page on the active account and the
    // statement's dates; the page, or none when nothing is loaded.
    TFormFolder* VerExtracto();

    // The current movement (row of oImp.oDs), and moving to one.
    int Actual() const;
    void IrA(int nRow);
    // Refreshes the grid, the labels and the detail tabs.
    void Refresca();

private:
    void muestraDetalle();
    void muestraCabecera();
    TModeloBancos* m_oModelo = nullptr;
    QString m_cCuentaLinea;   // the current line's account, when it exists
    QPair<QDate, QDate> m_aFechas;   // the loaded statement's first and last dates
};

// Registers the page under its key "BancosImport".
void RegistraPaginasBancosImport();
