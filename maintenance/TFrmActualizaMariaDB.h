#pragma once
// The server-edition updater's wizard, "Actualización de Tabulon": a note,
// the update with its status, and the closing note; over TActualizaMariaDB.
// The file edition never opens it.

#include "maintenance/core/TActualizaMariaDB.h"
#include "shell/TForm.h"

class QLabel;
class QProgressBar;
class QStackedWidget;
class TVlmButton;

class TFrmActualizaMariaDB : public TForm {
    Q_OBJECT
public:
    explicit TFrmActualizaMariaDB(const QString& cError = QString(), QWidget* oParent = nullptr);

    TActualizaMariaDB oAct;  // cError and lWorking live here
    int nPagina() const;     // 1 to 3
    int nResultado = 0;      // 1 updated, 2 aborted

    TVlmButton* oBtnLeft = nullptr;   // "Abortar", then "Anterior"
    TVlmButton* oBtnRight = nullptr;  // "Siguiente", finally "Finalizar"
    QLabel* oLblEstado = nullptr;
    QProgressBar* oProgreso = nullptr;
    QLabel* oLblFinal = nullptr;

public slots:
    void BtnRightClick();
    void BtnLeftClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void CreateForm();
    void irA(int nPagina);
    void Actualizar();
    QStackedWidget* m_oPages = nullptr;
};

// Shows the wizard; true when it ended with the update done, else false
// with cMsg replaced by the reason.
bool ACTUALIZAMARIADB(QString& cMsg, QWidget* oParent = nullptr);
