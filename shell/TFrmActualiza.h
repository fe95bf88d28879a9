#pragma once
// The update wizard: four pages (note, companies to update, progress,
// closing note) over the update logic of services/Actualiza.h.

#include "services/Actualiza.h"
#include "shell/TForm.h"

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QTableWidget;
class TVlmButton;

class TFrmActualiza : public TForm {
    Q_OBJECT
public:
    TFrmActualiza(TActualizador::TEntorno oEntorno, const QString& cError = QString(), QWidget* oParent = nullptr);

    TActualizador oAct;   // nEmpresas, cError and lWorking live here
    int nPagina() const;  // 1 to 4

    // The wizard's pages, shared with the server-edition updater: a note in
    // a titled group (its label in *pTexto), and the status group with its
    // line and progress bar.
    static QWidget* PaginaNota(const QString& cTitulo, const QString& cHtml, QLabel** pTexto = nullptr);
    static QWidget* GrupoEstado(QWidget* oParent, QLabel*& oLabel, QProgressBar*& oBarra);
    // The row of the two buttons: "Abortar" on the left, "Siguiente" on the right.
    static QHBoxLayout* Botones(QWidget* oParent, TVlmButton*& oLeft, TVlmButton*& oRight);

    TVlmButton* oBtnLeft = nullptr;   // "Abortar", then "Anterior"
    TVlmButton* oBtnRight = nullptr;  // "Siguiente", finally "Salir"
    QTableWidget* oGrid = nullptr;    // companies found (page 2)
    QTableWidget* oGridEstado = nullptr;  // their states while updating (page 3)
    QLabel* oLblEstado2 = nullptr;
    QLabel* oLblEstado3 = nullptr;
    QProgressBar* oProgreso = nullptr;

public slots:
    void BtnRightClick();
    void BtnLeftClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void CreateForm();
    void irA(int nPagina);
    void llenaGrid(QTableWidget* oGrid, bool lEstados);
    void refresca();
    QStackedWidget* m_oPages = nullptr;
    bool m_lResultado = false;
};

// Installs the wizard as the one the install/update check runs.
void InstalaAsistenteActualiza();
