#pragma once
// Three small reference tables with one shape of tab and dialog: journal
// types ("Tipos de diario"), accounting concepts ("Conceptos contables") and
// tags ("Etiquetas contables").

#include "masters/TFldMaestro.h"
#include "masters/TFrmMaestro.h"

class TVlmDbEdit;

class TFldDiarios : public TFldMaestro {
    Q_OBJECT
public:
    explicit TFldDiarios(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    std::unique_ptr<TReport> Report() override;

protected:
    std::unique_ptr<TFormInput> NuevoDialogo() override;
    bool PuedeEditar() override;
    bool PuedeBorrar() override;
};

class TFldConceptos : public TFldMaestro {
    Q_OBJECT
public:
    explicit TFldConceptos(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    std::unique_ptr<TReport> Report() override;

protected:
    std::unique_ptr<TFormInput> NuevoDialogo() override;
};

class TFldEtiquetas : public TFldMaestro {
    Q_OBJECT
public:
    explicit TFldEtiquetas(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    std::unique_ptr<TReport> Report() override;

protected:
    std::unique_ptr<TFormInput> NuevoDialogo() override;
    bool PuedeBorrar() override;
};

class TFrmDiarios : public TFrmMaestro {
    Q_OBJECT
public:
    TFrmDiarios(QWidget* oParent, std::shared_ptr<TFormDataset> oDs);
    TVlmDbEdit* oEdCodigo = nullptr;
    TVlmDbEdit* oEdNombre = nullptr;
    TAviso Comprueba() override;
    bool PreSave(bool lAppend) override;
};

// Also the bank concepts' dialog: cTabla names the table it edits.
class TFrmConceptos : public TFrmMaestro {
    Q_OBJECT
public:
    TFrmConceptos(QWidget* oParent, std::shared_ptr<TFormDataset> oDs, const QString& cTabla = QStringLiteral("Conceptos"));
    QString cTabla;
    TVlmDbEdit* oEdCodigo = nullptr;
    TVlmDbEdit* oEdNombre = nullptr;
    bool PreEdit() override;
    TAviso Comprueba() override;
    bool PreSave(bool lAppend) override;
};

class TFrmEtiquetas : public TFrmMaestro {
    Q_OBJECT
public:
    TFrmEtiquetas(QWidget* oParent, std::shared_ptr<TFormDataset> oDs);
    TVlmDbEdit* oEdNombre = nullptr;
    bool lEtiqUsada = false;
    QString cEtiqOld;
    bool PreEdit() override;
    TAviso Comprueba() override;
    // A new name is written here, with the entries' tags when the user says
    // so, in one transaction; the base then has nothing left to save.
    bool PreSave(bool lAppend) override;
};
