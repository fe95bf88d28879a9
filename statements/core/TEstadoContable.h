#pragma once
// The balance sheet and the profit-and-loss account computed from their
// layout tables (BalanceNormal/Abreviado/Pyme, PygNormal/Abreviado/Pyme):
// leaves add the balances of their account prefixes, totals add other rows
// by identifier, level after level. The pages show what this computes; the
// printed listing, the integrity check and the copies to and from the
// master database are here too, so that all of it runs without a window.
//
// Amounts are added in whole cents and stored in the dataset as euros.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace vsql {
class MemDataset;
}

enum class TTipoEstado { BalSit, PyG };

// "Hasta mes:" item 13, "diciembre (después de regularización)".
constexpr int kMesRegularizado = 13;

// One account of the trial balance the statements read, in cents.
struct TSaldoCuenta {
    QString cCuenta;
    QString cNombre;
    qint64 nDebe = 0;
    qint64 nHaber = 0;
    qint64 nSdoAnt = 0;  // the year before up to the same month, debit - credit
};

// One printed line of a statement.
struct TLineaEstado {
    QString cTexto;        // indent, label and description
    QString cNota;
    QVariant uAct;         // euros, or null for an empty cell
    QVariant uAnt;
    bool lTotal = false;   // printed in bold
    bool lSalto = false;   // a new page starts before it
    bool lRegla = false;   // a horizontal rule is drawn before it
    bool lActivo = false;  // balance sheet: on the asset side
};

struct TOpcionesListadoEstado {
    bool lTraspaso = true;     // the result goes into the year's-result row
    bool lSinAnterior = false; // "No imprimir columna del año anterior"
};

class TEstadoContable {
public:
    explicit TEstadoContable(TTipoEstado nTipo);

    TTipoEstado nTipo;
    std::shared_ptr<vsql::MemDataset> oDs;  // the layout with its amounts
    QString cLog;                           // missing rows of the last calculation
    bool lCalculado = false;

    bool lBalance() const { return nTipo == TTipoEstado::BalSit; }
    // The active layout table of the company (Config.TipBalSit / TipPyG).
    QString cTabla() const;
    // Loads the active layout; false when it has no rows.
    bool Cargar();

    // Items of a leaf's account list: the text inside parentheses when there
    // are any, trimmed (signs kept), empty items dropped.
    static QStringList Items(const QString& cCuentas);
    // The prefix of an item without its final sign.
    static QString SinSigno(const QString& cItem);

    // The trial balance a calculation reads: the months up to nMes (1 to 12)
    // without regularisation and closing, or with kMesRegularizado the whole
    // year with the regularisation (never the closing) when
    // lConRegularizacion, and the year before.
    static QList<TSaldoCuenta> Saldos(int nAnio, int nMes, bool* pOk = nullptr, bool lConRegularizacion = true);
    // The year's running result in a trial balance, credit less debit of
    // groups 6 and 7: the year's and the year before's, in cents.
    static QPair<qint64, qint64> ResultadoEnCurso(const QList<TSaldoCuenta>& aSaldos);

    // The whole calculation; with lSoloTotales only the totals follow the
    // leaves as they stand (a typed amount). bProgreso gets each row done.
    // Returns the trial balance read (empty with lSoloTotales).
    QList<TSaldoCuenta> Calcular(int nAnio, int nMes, bool lSoloTotales = false,
                                 const std::function<void(int)>& bProgreso = {});
    // The amounts of a leaf's account list (and, on the balance sheet, the
    // accounts behind them, one line each).
    void GetSaldos(const QList<TSaldoCuenta>& aSaldos, const QString& cCuentas, qint64& nAct, qint64& nAnt,
                   QString* pDetAct = nullptr, QString* pDetAnt = nullptr) const;
    // The amounts of a total's formula; a missing row goes to cLog.
    void GetTotal(const QString& cCuentas, qint64& nAct, qint64& nAnt);
    // Every total, level 1 to 6, over the amounts the rows hold.
    void CalculaTotales();

    // The integrity check's messages (empty when none) for the year and month.
    QString CheckIntegridad(int nAnio, int nMes);
    QString cTituloIntegridad() const;
    QString cSinErrores() const;

    // Accounts and note of the row at nFila, in the dataset and the table.
    bool SetConfig(int nFila, const QString& cCuentas, const QString& cNota);
    // Copies the layout table's own columns to the master database.
    bool SetDefault();
    // Replaces the layout table with the master's copy, in one transaction,
    // and reloads; false (the table as it was) on any failure.
    bool Restore(QString* pError = nullptr);

    // The lines of the printed statement.
    QList<TLineaEstado> Listado(const TOpcionesListadoEstado& oOpc) const;

    // The grid's text of a row: indent, label, description.
    QString TextoRejilla(int nFila) const;
    // The listing's label of an identifier (with its indent).
    QString EtiquetaListado(const QString& cId) const;

    // Column numbers of the dataset.
    int nColId() const;
    int nColCalculo() const;
    int nColCuentas() const;
    int nColAct() const;
    int nColAnt() const;
    int nColDescrip() const;
    int nColNota() const;
    int nColCodigo() const;
    int nColRtdo() const;      // -1 on the profit-and-loss account
    int nColDetAct() const;    // -1 on the profit-and-loss account
    int nColDetAnt() const;

private:
    int filaDeId(const QString& cId) const;
    // The leaf flagged as the year's result, or -1.
    int filaResultado() const;
};

// "enero" ... "diciembre" and "diciembre (después de regularización)".
QStringList MesesEstado();
