#pragma once
// The company dialog: creates a company file (Alta) or edits one (Edicion),
// showing its settings row in a header and nine pages. It opens the
// company it works on and closes it again whatever the outcome.

#include "masters/empresas/TDatosEmpresa.h"
#include "shell/TForm.h"

#include <QHash>
#include <QPointer>

class QButtonGroup;
class QLineEdit;
class QTabWidget;
class TFormFolder;
class TVlmButton;
class TVlmNoEdit;

class TFrmEmpresas : public TForm {
    Q_OBJECT
public:
    TFrmEmpresas(QWidget* oParent, TFormFolder* oFolder = nullptr);

    QPointer<TFormFolder> oFolder;  // the tab that opened it
    QString cFile;                  // the company file (after Alta/Edicion: its final path)
    int nEmp = 0;
    bool lAlta = false;
    int HelpId = 1010;
    QList<QVariantList> aTiposIvaSop, aTiposIvaRep;
    TDatosEmpresa oTable;           // the settings row being edited

    // A new company from the master template; true when accepted.
    bool Alta();
    // The company file cFileName of the data folder; true when accepted.
    bool Edicion(const QString& cFileName);

    // The control of a settings column (the five bank edits, the accounts...).
    QWidget* Control(const QString& cColumna) const { return m_hControles.value(cColumna.toUpper()); }
    QTabWidget* oPaginas = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnCancel = nullptr;
    TVlmNoEdit* oLblCifNube = nullptr;  // the FTP sub-folder: the tax id
    TVlmButton* oBtnTestFTP = nullptr;

    void BtnOkClick();
    void BtnCancelClick();
    // Writes a test file into the typed FTP folder and deletes it again.
    void BtnTestFTPClick();

private:
    void CreateForm();
    void FormInitialize();
    void MuestraValores();
    void RecogeValores();
    void AjustaCuenta(QLineEdit* oEd);
    void BuscaCuenta(QLineEdit* oEd);
    // Chooses among the company's VAT types of the edit's kind ("R" issued, "S" received).
    void BuscaCuentaIva(QLineEdit* oEd, const QString& cTag);
    void EdCifChange();
    void EdPeriodoChange();
    void Cargar();
    QWidget* creaControl(const TCampoEmpresa& o, QWidget* oPadre);
    QHash<QString, QWidget*> m_hControles;
    QHash<QString, QButtonGroup*> m_hOpciones;
    bool m_lCargando = false;
};
