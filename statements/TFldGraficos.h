#pragma once
// The accounting charts page ("Graficos", several may be open): the monthly
// movements of an account or a grouping account against the year before, in
// lines or bars, and the share of the expense or income groups in a pie.

#include "shell/TFormFolder.h"

#include <QPointer>
#include <memory>

class TVlmPreviewDC;
class QStackedWidget;
class TEdCuenta;
class TRMChartX;
class TVlmButton;
class TVlmCheckBox;
class TVlmComboBox;
class TVlmRadio;
class TVlmUpDown;

class TFldGraficos : public TFormFolder {
    Q_OBJECT
public:
    explicit TFldGraficos(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    TVlmComboBox* oCbGrafico = nullptr;  // "Gráfico:"
    TVlmButton* oBtnCalcular = nullptr;
    QStackedWidget* oPaginas = nullptr;
    TRMChartX* oChart = nullptr;
    // One option page per chart kind.
    struct TOpciones {
        TVlmUpDown* oSpAnio = nullptr;
        TVlmCheckBox* oChkAnterior = nullptr;  // lines and bars only
        TVlmRadio* oRadLineas = nullptr;
        TVlmRadio* oRadBarras = nullptr;
        TVlmCheckBox* oChk3D = nullptr;
        TVlmCheckBox* oChkValores = nullptr;
    } aOpc[4];
    TEdCuenta* oCuenta = nullptr;
    TVlmComboBox* oCbAgrupacion = nullptr;

    void CreateForm() override;
    void SetOptionLists() override;
    void SetData() override;
    void PrintReport() override { Imprime(1); }
    void PreviewReport() override { Imprime(2); }

    // Draws the chosen chart; false when there was nothing to draw.
    bool Calcular();
    // 1 print, 2 preview; with cPdf the page is written there instead.
    bool Imprime(int nModo, const QString& cPdf = QString());
    // The chart on one landscape page titled "Tabulon Local - " + its caption.
    std::shared_ptr<TVlmPreviewDC> PaginaGrafico() const;
    void CambiaGrafico(int nIndice);

private:
    void habilitaCalcular();
};

// Registers "Graficos".
void RegistraPaginaGraficos();
