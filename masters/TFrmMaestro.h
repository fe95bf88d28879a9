#pragma once
// The record dialog every master-data tab opens: labelled rows of data-bound
// controls, "&Aceptar" and "Cancelar" at the foot. Accepting runs the
// dialog's checks (BtnOkClick); a refused one shows its message and puts the
// focus on the control of the column it names, and the dialog stays open.

#include "masters/core/ReglasMaestros.h"
#include "shell/TFormInput.h"

class QGridLayout;
class QBoxLayout;
class QSpinBox;
class TVlmButton;
class TVlmDbEdit;
class TVlmLabel;

class TFrmMaestro : public TFormInput {
    Q_OBJECT
public:
    TFrmMaestro(QWidget* oParent, std::shared_ptr<TFormDataset> oDs, const QString& cCaption, int nHelp);

    QGridLayout* oRejilla = nullptr;   // rows of label and control
    QBoxLayout* oCuerpo = nullptr;     // the rows, then any groups a dialog adds
    TVlmButton* oBtnAceptar = nullptr;
    TVlmButton* oBtnCancelar = nullptr;

    // A label and a data-bound edit on the next row of oGrid (default
    // oRejilla): nLargo characters at most, about nAncho characters wide.
    TVlmDbEdit* CampoTexto(const QString& cEtiqueta, const QString& cCampo, int nLargo, int nAncho,
                           QGridLayout* oGrid = nullptr);
    TVlmLabel* Etiqueta(const QString& cTexto, QGridLayout* oGrid = nullptr, int nFila = -1);
    // Adds a control beside a label on the next row of oGrid.
    void Fila(const QString& cEtiqueta, QWidget* oControl, QGridLayout* oGrid = nullptr);
    // The control bound to a column (any case), or nullptr.
    QWidget* Control(const QString& cCampo) const;
    // The text of the control bound to a column.
    QString Texto(const QString& cCampo) const;
    // Shows a refusal (VLMMSGINFO) and focuses its control; true when there was none.
    bool Muestra(const TAviso& oAviso);
    // A whole-number edit bound to a column, of at most nDigitos digits.
    static QSpinBox* EditNumero(QWidget* oPadre, const QString& cCampo, int nDigitos, const QString& cAyuda = QString());
    // Buttons row; call at the end of CreateForm.
    void Botones();

    // Accept: the dialog's checks, then the base saves.
    virtual TAviso Comprueba() { return {}; }
    void BtnOkClick();
};
