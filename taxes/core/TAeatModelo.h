#pragma once
// A periodic return model: the boxes of one model and version (tables
// Modelos and ModelosCampos), the figures of a year and period, the boxes
// calculated by the model's scripts, checked, and written as the file the
// agency's own program imports.
//
//   TAeatModelo o(303, 2024);              // New
//   if (o.IsError()) ...                   // unknown model or version
//   o.dFecha = dPresentacion;
//   o.LoadData(2024, "2T");                // the period's VAT figures
//   if (o.Calculate()) o.Export(cFichero); // asks before repeating, keeps the history
//
// While the boxes are calculated the model is the script variable Modelo
// (Modelo:RepCuota( 21, 0, .F., .T. ), Modelo:Casilla( 27 )). Scripts run in
// the model's own engine, under the engine's run limits, and see the books
// only through the services view.

#include "platform/script/ScriptValue.h"
#include "scripting/TScript.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace vsql {
class MemDataset;
}

class TAeatModelo {
public:
    // One field of the model (a row of ModelosCampos) with its box value.
    struct TCampo {
        int nPagina = 0;
        int nOrden = 0;
        QString cNombre;
        int nCasilla = 0;
        int nTipo = 1;
        bool lVisible = true;
        bool lEditable = false;
        bool lObligatorio = false;
        int nImpOffset = 0;
        int nImpLong = 0;
        QString cValorFijo;
        QString cValoresPosibles;
        QString cCalculo;
        int nCalcOrden = 0;
        vscript::Value uValor;
    };

    TAeatModelo(int nModelo, double nVersion);   // New
    ~TAeatModelo();
    TAeatModelo(const TAeatModelo&) = delete;
    TAeatModelo& operator=(const TAeatModelo&) = delete;

    void End();
    bool IsError() const { return aCampos.isEmpty(); }
    bool LoadData(int nEjercicio, const QString& cPeriodo);
    bool Calculate(bool lRecalc = false);
    bool CalcLevel(int nLevel, bool lRecalc);
    QString Check() const;
    bool Export(const QString& cFile, bool lAsk = true);
    QStringList ExportToArray();
    QString ExportPage(int nPage, int& nInsert);

    // Decimals a box of the type carries in the file: 2 for types 3 to 5,
    // 6 for type 6 ("Numérico (3,6)"), 5 for type 7 ("Numérico (1,5)", the
    // 390's "Índice cuota"), none for the others.
    static int Decimales(int nTipo);
    // The highest field type there is (the model files take 0 to this).
    static constexpr int kTipoMaximo = 7;
    // A field of type 0 on a page from 1 to 9 is that page's condition, not
    // an insertion point: the page is written only while its value is true,
    // not 0 and not blank. The design leaves some pages out when they have
    // nothing to say (the 303's page 04 unless exempt from the 390).
    static bool EsCondicionPagina(const TCampo& c);
    bool PaginaConContenido(int nPage) const;
    // Runs the conditions' scripts on the boxes as they stand.
    void CalculaCondiciones();

    // The file text of one box (types of the field table); a figure too big
    // for its length is refused: false with the reason in cError.
    static bool TextoCampo(const TCampo& oCampo, QString& cTexto, QString* pError = nullptr);
    // The model file text: page 0 with pages 1 to 9 inserted at the marker.
    // False (nothing to write) when a figure does not fit, with the reason.
    bool TextoFichero(QString& cTexto, QString* pError = nullptr);

    // ---- for the model's scripts and the editor
    QString Titulo() const;
    vscript::Value Casilla(int nCasilla) const;
    int CasillaTipo(int nCasilla) const;
    static vscript::Value Defecto(int nTipo);
    // The value saved for the box in the previous period; its default when none.
    vscript::Value CasillaAnt(int nCasilla) const;
    // {base, cuota} of the period's VAT summary (see the engine's rules).
    QPair<double, double> GetFactData(const QString& cTipo, double nPorcen, int nClave, bool lRecargo,
                                      const vscript::Value& uDeduc, const vscript::Value& uAutoRep) const;
    // {recipients, base, quota} of the period's withholdings.
    QList<double> GetRetenData(int nTipo, const QString& cClave, const QString& cSubClave) const;
    // The rows of the printout: name and value as shown, visible fields only.
    QList<QPair<QString, QString>> LineasImpresion() const;
    // The fields as a dataset (the columns of ModelosCampos, plus Valor as text).
    std::unique_ptr<vsql::MemDataset> DatasetCampos() const;
    static std::unique_ptr<vsql::MemDataset> DatasetDe(const QList<TCampo>& aCampos);
    // The script object `Modelo` for this model.
    vscript::Value AsValue();

    int nModelo = 0;
    double nVersion = 0;
    QString cNombre;
    int nOrigenDatos = 1;
    QString cPreCalc;
    QString cPostCalc;
    bool lExportable = false;
    int nEjercicio = 0;
    QString cPeriodo;
    QDate dFecIni;
    QDate dFecFin;
    QDate dFecha = QDate::currentDate();
    int nEjeAnt = 0;
    QString cPerAnt;
    int nInsertZone = 0;
    QList<TCampo> aCampos;                       // oRsCampos, by page and order
    std::shared_ptr<vsql::MemDataset> oRsData;   // the period's figures
    std::shared_ptr<vsql::MemDataset> oRsAnt;    // the previous period's values
    TScript oScript;

private:
    bool corre(const QString& cFuncion, QString& cError);
    // Runs the field's script into its value; false (the value as it was)
    // with the engine's error.
    bool calculaCampo(TCampo& c);
    int campoDeCasilla(int nCasilla) const;
    std::shared_ptr<TAeatModelo*> m_pVivo;
};

// The text of a period code ("1T" ... "4T", "01" ... "12", "A") with its
// previous period: false for a code that is none.
bool AeatPeriodoAnterior(int nEjercicio, const QString& cPeriodo, int& nEjeAnt, QString& cPerAnt);
