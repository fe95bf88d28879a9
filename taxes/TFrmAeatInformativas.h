#pragma once
// The dialogs of the informative returns (347, 349, 190, 340) and of the
// log of altered entries, and their listings. The dialogs collect the
// year, period, support and file and call the writers of
// taxes/core/AeatInformativas.h; the listings go through TReport.

#include "shell/TForm.h"

#include <functional>
#include <memory>

class QBoxLayout;
class QGridLayout;
class QPushButton;
class TReport;
class TVlmCheckBox;
class TVlmComboBox;
class TVlmEdit;
class TVlmLabel;
class TVlmProgressBar;
class TVlmRadio;
class TVlmUpDown;

// The listings, ready to show.
std::unique_ptr<TReport> Informe347(int nAnio, int nPaginaInicial = 1);
std::unique_ptr<TReport> Informe349(int nAnio, const QString& cPeriodo, const QString& cTitulo);
std::unique_ptr<TReport> Informe190(int nAnio);
// nullptr after "No hay ningún registro a imprimir" when the period has none.
std::unique_ptr<TReport> InformeAeatLog(int nAnio, const QString& cPeriodo, const QString& cTitulo);

// What the five dialogs share: the year, the save dialog that remembers its
// folder, and the way a listing is shown.
class TFrmAeatInformativa : public TFormPrint {
    Q_OBJECT
public:
    explicit TFrmAeatInformativa(QWidget* oParent = nullptr);

    // Asks for the file of the model (extension cExt) starting in the
    // remembered folder, and remembers the chosen one; "" when cancelled.
    QString PideFichero(const QString& cExt, const QString& cFiltro = QStringLiteral("Modelos exportados Aeat"));
    // Where the save dialog starts: the folder last chosen while it exists,
    // else the data folder.
    static QString CarpetaInicial();

    TVlmUpDown* oSpEjercicio = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;
    // Tests and picture tools answer the save dialog (folder, proposed
    // name, extension -> path) and look at a listing instead of its preview.
    std::function<QString(const QString&, const QString&, const QString&)> bFichero;
    std::function<bool(TReport&)> bInforme;

protected:
    TVlmUpDown* NuevoEjercicio(QWidget* oPadre);
    void Botones(QBoxLayout* oLayout);
    bool Muestra(TReport& oRep);
    // A file box with its browse button, in a row.
    TVlmEdit* CajaFichero(QWidget* oPadre, QGridLayout* g, int nFila, const QString& cExt, const QString& cFiltro,
                          QPushButton** pBoton = nullptr);
    virtual void BtnOKClick() = 0;
};

class TFrmAeat347Print : public TFrmAeatInformativa {
    Q_OBJECT
public:
    explicit TFrmAeat347Print(QWidget* oParent = nullptr);
    void BtnOKClick() override;

    TVlmUpDown* oSpPagina = nullptr;
    TVlmRadio* aSalida[4] = {};  // preview, printer, spreadsheet, file
    TVlmComboBox* oCbSoporte = nullptr;
    // The spreadsheet's path; empty: a save dialog asks.
    QString cExcel;

private:
    void Habilita();
};

// The 349 and the log of altered entries ask the same: a year, a period of
// the list, a presentation number and the output, screen or file.
class TFrmAeatPeriodoSalida : public TFrmAeatInformativa {
    Q_OBJECT
public:
    TFrmAeatPeriodoSalida(QWidget* oParent, const QString& cGrupoPeriodo);

    TVlmComboBox* oCbPeriodo = nullptr;
    TVlmUpDown* oSpPresentacion = nullptr;
    TVlmRadio* oRbPantalla = nullptr;
    TVlmRadio* oRbArchivo = nullptr;
    TVlmEdit* oEdFichero = nullptr;

protected:
    class QVBoxLayout* m_oLayout = nullptr;
    class QWidget* m_oSalida = nullptr;
    QGridLayout* m_oGridSalida = nullptr;
};

class TFrmAeat349 : public TFrmAeatPeriodoSalida {
    Q_OBJECT
public:
    explicit TFrmAeat349(QWidget* oParent = nullptr);
    void BtnOKClick() override;

    TVlmProgressBar* oProgreso = nullptr;
    TVlmComboBox* oCbSoporte = nullptr;
};

class TFrmAeat190 : public TFrmAeatInformativa {
    Q_OBJECT
public:
    explicit TFrmAeat190(QWidget* oParent = nullptr);
    void BtnOKClick() override;

    TVlmComboBox* oCbSoporte = nullptr;
    TVlmEdit* oEdFichero = nullptr;
    TVlmCheckBox* oChInforme = nullptr;
};

class TFrmAeat340 : public TFrmAeatInformativa {
    Q_OBJECT
public:
    explicit TFrmAeat340(QWidget* oParent = nullptr);
    void BtnOKClick() override;

    TVlmComboBox* oCbMes = nullptr;
    TVlmComboBox* oCbSoporte = nullptr;
    TVlmUpDown* oSpPresentacion = nullptr;
    TVlmEdit* oEdFichero = nullptr;
    TVlmProgressBar* oProgreso = nullptr;
};

class TFrmAeatLog : public TFrmAeatPeriodoSalida {
    Q_OBJECT
public:
    explicit TFrmAeatLog(QWidget* oParent = nullptr);
    void BtnOKClick() override;
};

// Registers the actions "Aeat347", "Aeat349", "Aeat340", "Aeat190" and
// "ApuntesAlterados".
void RegistraAeatInformativas();
