#pragma once
// The balance sheet page ("BalSit") and the profit-and-loss page ("PyG"):
// the layout's rows with the chosen year's and the year before's amounts,
// the row's configuration dialog and the print dialogs. The figures come
// from TEstadoContable; the pages only collect the year and month and show.

#include "shell/TForm.h"
#include "shell/TFormFolder.h"
#include "statements/core/TEstadoContable.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class TReport;
class TVlmButton;
class TVlmCheckBox;
class TVlmComboBox;
class TVlmEdit;
class TVlmMemo;
class TVlmProgressBar;
class TVlmUpDown;
class TModeloEstado;

class TFldEstado : public TFormFolder {
    Q_OBJECT
public:
    TFldEstado(TTipoEstado nTipo, TVlmTabsFolder* oFolder, TFormFolder* oFromPage);

    TEstadoContable oEstado;
    TVlmButton* oBtnCalcular = nullptr;
    TVlmUpDown* oSpAnio = nullptr;
    TVlmComboBox* oCbMes = nullptr;
    TVlmProgressBar* oProgreso = nullptr;
    QLabel* oLbCuentas = nullptr;

    int nAnio() const;
    int nMes() const;  // 1 to 12, or kMesRegularizado
    bool lCalculado() const { return oEstado.lCalculado; }
    void SetNoCalculado();

    void CreateForm() override;
    void SetOptionLists() override;
    void SetData() override;
    void EditRecord() override { EditRecordValue(); }
    void PrintReport() override { Report(1); }
    void PreviewReport() override { Report(2); }
    void ExcelReport() override { Report(3); }
    void SetDefault() override;

    void Calcular(bool lSoloTotales = false);
    void EditRecordValue();
    void EditRecordConfig();
    void CheckIntegridad();
    void Restore();
    void Report(int nTipo);
    // The row's detail text of an amount column (balance sheet), shown on a right click.
    void MuestraDetalle(int nFila, int nCol);

protected:
    void customEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void actualizaLinea();
    void copiaDefecto(const QString& cPregunta, const std::function<bool()>& bCopia);
    TModeloEstado* m_oModelo = nullptr;
};

class TFldBalSit : public TFldEstado {
    Q_OBJECT
public:
    explicit TFldBalSit(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
};

class TFldPyG : public TFldEstado {
    Q_OBJECT
public:
    explicit TFldPyG(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
};

// The row's accounts and note.
class TFrmBalConfig : public TForm {
    Q_OBJECT
public:
    TFrmBalConfig(const QString& cDescrip, const QString& cCuentas, const QString& cNota, bool lTotal, QWidget* oParent);
    TVlmMemo* oMemCuentas = nullptr;
    TVlmEdit* oEdNota = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;
};

// Print, preview or spreadsheet of a statement.
class TFrmEstadoImprimir : public TFormPrint {
    Q_OBJECT
public:
    TFrmEstadoImprimir(const TEstadoContable& oEstado, int nTipo, const QString& cMes, int nAnio, QWidget* oParent);
    TVlmCheckBox* oChkTraspaso = nullptr;  // balance sheet only
    TVlmCheckBox* oChkSinAnterior = nullptr;
    TVlmUpDown* oSpPagina = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;
    // Where the spreadsheet goes without asking (tests and picture tools).
    QString cFicheroExcel;
    // Run instead of printing (tests): the built listing.
    std::function<void(TReport&)> bSalida;

    std::unique_ptr<TReport> Listado() const;
    bool BtnOkClick();

private:
    const TEstadoContable& m_oEstado;
    int m_nTipo;
    QString m_cMes;
    int m_nAnio;
};

class TFrmBalImprimir : public TFrmEstadoImprimir {
    Q_OBJECT
public:
    using TFrmEstadoImprimir::TFrmEstadoImprimir;
};

class TFrmPyGImprimir : public TFrmEstadoImprimir {
    Q_OBJECT
public:
    using TFrmEstadoImprimir::TFrmEstadoImprimir;
};

// "Ir al primer registro" / "Ir al último registro" of a page's grid.
void IrAExtremo(TFormFolder* p, bool lUltimo);

// Registers "BalSit" and "PyG".
void RegistraPaginasEstadosContables();
