#pragma once
// "Verificación y reparación de datos": the five checks of the open
// company's year, one indicator each, over the logic of TRepara.

#include "shell/TForm.h"

#include <QList>
#include <functional>

class QCheckBox;
class TVlmButton;

class TFrmRepara : public TForm {
    Q_OBJECT
public:
    explicit TFrmRepara(QWidget* oParent = nullptr);

    QString cErrorLog;
    bool lWorking = false;

    QCheckBox* oChkRegenera = nullptr;
    QList<TVlmButton*> aPasos;  // oBtn1 to oBtn5
    TVlmButton* oBtnErrores = nullptr;
    TVlmButton* oBtnMain = nullptr;

    enum TEstado { Espera, EnCurso, Correcto, Fallido };
    TEstado Estado(int nPaso) const { return m_aEstados.value(nPaso, Espera); }
    bool lTerminado() const { return m_lTerminado; }

    // How "Errores" shows the log: the desktop's viewer for text files.
    // Replaceable, so tests do not start one.
    static std::function<void(const QString& cFichero)>& AbreFichero();
    // Told when a step starts, with its indicator already showing it.
    std::function<void(int nPaso)> OnPaso;

public slots:
    void BtnMainClick();
    void BtnErroresClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void CreateForm();
    void muestra(int nPaso, TEstado n);
    QList<TEstado> m_aEstados;
    bool m_lTerminado = false;
};
