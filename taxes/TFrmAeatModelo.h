#pragma once
// The box editor of a return model: the visible boxes one under the other
// (names on the left, editors on the right), the editable ones open to the
// user; recalculate, validate, print and write the file for presentation.
// The model's scripts write their `?` output to the log at the bottom.

#include "shell/TForm.h"
#include "taxes/core/TAeatModelo.h"

#include <QList>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QWidget;
class TReport;
class TVlmButton;

class TFrmAeatModelo : public TForm {
    Q_OBJECT
public:
    explicit TFrmAeatModelo(QWidget* oParent = nullptr);
    ~TFrmAeatModelo() override;

    // Builds the rows of the model and, with lModal, shows the editor modally.
    void Run(TAeatModelo* oModelo, bool lModal = true);
    void ActModelo();
    void Calcular();
    void Check();
    bool Imprimir();
    void Exportar();
    // Shows the values of the boxes that are not editable again.
    void Refresca();

    TAeatModelo* oModelo = nullptr;
    QPlainTextEdit* oMemLog = nullptr;
    QScrollArea* oScroll = nullptr;
    QWidget* oFilas = nullptr;
    QSplitter* oSplitter = nullptr;
    TVlmButton* oBtnCalcular = nullptr;
    TVlmButton* oBtnCheck = nullptr;
    TVlmButton* oBtnExportar = nullptr;
    TVlmButton* oBtnImprimir = nullptr;
    TVlmButton* oBtnSalir = nullptr;
    // The editor control of each field of the model, by field position
    // (nullptr for a field that is not shown).
    QList<QWidget*> aControles;

    // Where the listing goes; by default a modal preview. Tests and the
    // picture tools take the listing instead.
    std::function<bool(TReport&)> bImprime;
    // The file chosen for the export; by default a save dialog.
    std::function<QString(const QString& cCarpeta, const QString& cNombre, const QString& cExt)> bFichero;

    // The text a box shows (types 2 to 5 with their picture).
    static QString TextoCasilla(int nTipo, int nLong, const QVariant& uValor);
    // A field's name with its box number in front ("[27] Total cuota
    // devengada"), and its value as the editor shows it.
    static QString NombreCasilla(const TAeatModelo::TCampo& c);
    static QString TextoCampo(const TAeatModelo::TCampo& c, const QVariant& uValor);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::function<void(const QString&)> m_bConsolaAnterior;
    bool m_lConsola = false;
    void sueltaConsola();
};

// The listing of the model's visible boxes (title Titulo, "Nombre" and "Valor").
std::unique_ptr<TReport> InformeModelo(const TAeatModelo& oModelo);
