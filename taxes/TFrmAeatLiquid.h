#pragma once
// A return model's definition: its header, the fields of its ten pages in
// a grid with their derived offsets, its two event scripts, the trial run
// against the agency's own file and the model definition file.

#include "shell/TForm.h"
#include "taxes/core/DefModeloAeat.h"

#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QToolButton;
class TReport;
class TVlmButton;
class TVlmComboBox;
class TVlmEdit;
class TVlmMemo;

class TFrmAeatLiquid : public TForm {
    Q_OBJECT
public:
    explicit TFrmAeatLiquid(QWidget* oParent = nullptr);

    // A new model (nModelo 0) or the stored one; the form is ready to show.
    void Abre(int nModelo = 0, double nVersion = 0);
    // Modal; true when the model was saved with "&Aceptar".
    bool Ejecuta();

    TDefModeloAeat oDef;
    bool lNuevo = true;

    // Buttons and their work.
    void Anadir();
    void Insertar(bool lCopia = false);
    void Editar();
    void Borrar();
    void Subir();
    void Bajar();
    void InsertaMarcador();
    void CopiaDePagina(int nDesde);
    bool GuardarAhora();
    void ImportarXml();
    void ImportarDefecto();
    void Aceptar();
    void Prueba();
    void InformePrueba();
    void Comparar();
    // The trial printout of every page with fields.
    std::unique_ptr<TReport> ReportPrueba() const;

    int nPagina() const;
    int nFila() const;
    // The grid shows the current page again (row nSel current).
    void Refresca(int nSel = -1);
    // The header controls into oDef.
    void RecogeCabecera();

    TVlmEdit* oEdCodigo = nullptr;
    QDoubleSpinBox* oEdVersion = nullptr;
    TVlmEdit* oEdNombre = nullptr;
    TVlmComboBox* oCbOrigen = nullptr;
    QCheckBox* oChExportable = nullptr;
    QCheckBox* oChInactivo = nullptr;
    QTabWidget* oTabs = nullptr;
    QSpinBox* oSpPagina = nullptr;
    QTableWidget* oGrid = nullptr;
    TVlmButton* oBtnAnadir = nullptr;
    TVlmButton* oBtnInsertar = nullptr;
    TVlmButton* oBtnEditar = nullptr;
    TVlmButton* oBtnBorrar = nullptr;
    TVlmButton* oBtnSubir = nullptr;
    TVlmButton* oBtnBajar = nullptr;
    QToolButton* oBtnDesdePagina = nullptr;
    TVlmButton* oBtnMarcador = nullptr;
    QSpinBox* oSpEjercicio = nullptr;
    TVlmComboBox* oCbPeriodo = nullptr;
    TVlmButton* oBtnPrueba = nullptr;
    TVlmButton* oBtnInforme = nullptr;
    TVlmButton* oBtnComparar = nullptr;
    TVlmMemo* oMmPreCalc = nullptr;
    TVlmMemo* oMmPostCalc = nullptr;
    TVlmButton* oBtnXml = nullptr;
    TVlmButton* oBtnGuardar = nullptr;
    TVlmButton* oBtnDefecto = nullptr;
    TVlmButton* oBtnAceptar = nullptr;
    TVlmButton* oBtnCancelar = nullptr;

    // Where the trial file and the comparison go (the desktop).
    QString cCarpeta;
    // File choices (open: lGuardar false) and the field form; by default the
    // desktop's dialogs. Tests and picture tools answer them.
    std::function<QString(bool lGuardar, const QString& cTitulo, const QString& cFiltro, const QString& cNombre)> bFichero;
    std::function<bool(TAeatModelo::TCampo&)> bCampo;
    std::function<void(TReport&)> bInforme;

protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void muestraCabecera();
    void ajustaPeriodosPrueba();
    void estados();
    bool editaCampo(TAeatModelo::TCampo& c);
    // The bytes of a file the user opens; false when cancelled or unreadable (told).
    bool leeFichero(const QString& cTitulo, const QString& cFiltro, QByteArray& aBytes);
    QString fichero(bool lGuardar, const QString& cTitulo, const QString& cFiltro, const QString& cNombre);
    bool m_lAceptado = false;
    bool m_lCargando = false;
    QString m_cPeriodoPrevio;
};
