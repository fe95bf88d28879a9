#pragma once
// The analytic search page ("InfAnal"): journal lines found by accounts,
// dates, amounts, side, journal, tags, text and colour, with their totals;
// named searches (TFrmConAnal) and the listing (TFrmInfAnalPrint).

#include "shell/TForm.h"
#include "shell/TFormFolder.h"
#include "statements/core/TConsultaAnalitica.h"

#include <functional>
#include <memory>

class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class TEdCuenta;
class TReport;
class TVlmButton;
class TVlmCheckBox;
class TVlmComboBox;
class TVlmDateEdit;
class TVlmEdit;
class TVlmRadio;
class TModeloAnalitica;
namespace vsql {
class MemDataset;
class DatasetModel;
}

class TFldInfAnal : public TFormFolder {
    Q_OBJECT
public:
    explicit TFldInfAnal(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    std::shared_ptr<vsql::MemDataset> oDs;
    QLabel* oLbTitulo = nullptr;
    TEdCuenta* oCtaDesde = nullptr;
    TEdCuenta* oCtaHasta = nullptr;
    TVlmDateEdit* oFecDesde = nullptr;
    TVlmDateEdit* oFecHasta = nullptr;
    QDoubleSpinBox* oImpDesde = nullptr;
    QDoubleSpinBox* oImpHasta = nullptr;
    TVlmRadio* aRadTipo[3] = {};
    TVlmComboBox* oCbDiario = nullptr;
    QListWidget* oLstEtiquetas = nullptr;
    TVlmEdit* oEdTexto = nullptr;
    TVlmComboBox* oCbColor = nullptr;
    TVlmButton* oBtnBuscar = nullptr;
    QLabel* oLbDebe = nullptr;
    QLabel* oLbHaber = nullptr;
    QLabel* oLbDiferencia = nullptr;

    void CreateForm() override;
    void SetOptionLists() override;
    void SetData() override {}
    void PrintReport() override { Report(1); }
    void PreviewReport() override { Report(2); }
    void ExcelReport() override { Report(3); }

    // The panel as a search, and back.
    TConsultaAnalitica Consulta() const;
    void PonConsulta(const TConsultaAnalitica& o);
    QString cTitulo() const;
    // The quarter links: 0 the whole year, 1 to 4 its quarters.
    void Trimestre(int n);
    bool Buscar();
    void MostrarDiario();
    // nModo 1 open, 2 save, 3 delete.
    void Consultas(int nModo);
    void Report(int nTipo);

private:
    void cambio();
    void totales();
    TModeloAnalitica* m_oModelo = nullptr;
};

// The saved searches: open, save or delete one.
class TFrmConAnal : public TForm {
    Q_OBJECT
public:
    TFrmConAnal(int nModo, const QString& cNombre, QWidget* oParent);
    QList<TConsultaAnalitica> aConsultas;
    QListWidget* oLista = nullptr;  // "Consultas guardadas:"
    TVlmEdit* oEdNombre = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;
    // The search chosen (open) or stored (save) after "&Aceptar".
    TConsultaAnalitica oElegida;
    // What "&Aceptar" stores when saving (the page's panel).
    TConsultaAnalitica oActual;
    bool BtnOkClick();

private:
    int m_nModo;
};

class TFrmInfAnalPrint : public TFormPrint {
    Q_OBJECT
public:
    TFrmInfAnalPrint(std::shared_ptr<vsql::MemDataset> oDs, const QString& cTitulo, int nTipo, QWidget* oParent);
    TVlmRadio* oRadFecha = nullptr;
    TVlmRadio* oRadCuenta = nullptr;
    TVlmCheckBox* oChkSubMes = nullptr;
    TVlmCheckBox* oChkSubCuenta = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;
    QString cFicheroExcel;
    std::function<void(TReport&)> bSalida;  // tests: instead of the output
    std::unique_ptr<TReport> Listado() const;
    bool BtnOkClick();

private:
    std::shared_ptr<vsql::MemDataset> m_oDs;
    QString m_cTitulo;
    int m_nTipo;
};

// Registers "InfAnal".
void RegistraPaginaInfAnal();
