#pragma once
// The journal entry as a unit: one number, one journal, one date, its lines,
// its tags and the earlier lines that saving it marks as reconciled. Every
// plain entry of the program (the editor, bills, remittances, bank rules,
// year-end, depreciation, imports, scripts) is built with this class and
// saved with GrabaAsiento, one transaction each. Invoices write their own
// lines and never come through here.
//
//   TAsientoContable oAsi;                       // a new entry, journal "1", today
//   oAsi.cDiario = "1";
//   oAsi.dFecha = QDate(2024, 3, 5);
//   oAsi.AddApunte("5720000000", "Cobro", "D", 121);
//   oAsi.AddApunte("4300000001", "Cobro", "H", 121);
//   if (oAsi.GrabaAsiento())                     // failures were already shown
//       use(oAsi.nAsiento);
//
// The lines live in a memory dataset (GetDataset) with the 14 fields of
// TAsientoContable::Campo; a grid bound to it edits the very lines the save
// writes. Loading and saving run on the services object's company
// connection (loading may read another data source through oDS).
//
// Rewriting an existing entry deletes its lines and inserts them again; the
// colour, note flag, bill state, remittance and third party of each line
// survive the rewrite (see TApuntesWriter).

#include "platform/sql/MemDataset.h"
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TMyDataSource;

class TAsientoContable {
public:
    // Fields of the line dataset, in order.
    enum Campo {
        CUENTA = 0,  // account, 10 digits
        DESCRIP,     // line text
        TIPO,        // "D" debit, "H" credit
        IMPORTE,     // amount
        ID,          // Apuntes.ID of a stored line, 0 on a new one
        NOMBRE,      // account name (display)
        SALDO,       // account balance, debit minus credit (display)
        PUNTEO,      // reconciled
        FPAGOID,     // payment method, 0 none
        FECVENCIM,   // due date
        FECPAGO,     // payment / reconciliation date
        TERCEROID,   // third party of the line, 0 none
        CONCILID,    // entry of a cash-basis invoice this line pays, 0 none
        CTABANCO,    // bank account of that payment
        NUM_CAMPOS
    };
    static QList<vsql::MemField> EstructuraLineas();

    // One line, for callers that prefer a typed row to the dataset.
    struct TApunte {
        QString cCuenta;
        QString cDescrip;
        QString cTipo;
        double nImporte = 0;
        qint64 nId = 0;
        QString cNombre;
        double nSaldo = 0;
        bool lPunteo = false;
        int nFPagoID = 0;
        QDate dFecVencim;
        QDate dFecPago;
        qint64 nTerceroID = 0;
        qint64 nConcilID = 0;
        QString cCtaBanco;
    };

    // A bank posting that must reconcile one of several candidate lines asks
    // the user through this: it gets the candidates (line id, account) and
    // returns the index chosen, or -1 when the user cancelled.
    using TElegirPunteo = std::function<int(const QList<QPair<qint64, QString>>& aCandidatos)>;
    // The choice Puntea asks in assisted mode when its caller gives none:
    // the assisted reconciliation window, installed by the journal's
    // windows (empty without a screen).
    static TElegirPunteo bElegirPorDefecto;

    TAsientoContable();
    // Loads that entry (CargaAsiento); test lError.
    explicit TAsientoContable(qint64 nAsiento);
    ~TAsientoContable();
    TAsientoContable(TAsientoContable&&) noexcept;
    TAsientoContable& operator=(TAsientoContable&&) noexcept;
    TAsientoContable(const TAsientoContable&) = delete;
    TAsientoContable& operator=(const TAsientoContable&) = delete;

    // ---------------------------------------------------------------- data
    TMyDataSource* oDS = nullptr;   // where loading reads; nullptr: the open company
    QStringList aEtiquet;           // tag names (Etiquetas.Nombre)
    QString cDiario;                // "1".."9", "A", "C", "M", "R"
    QDate dFecha;                   // date of every line
    qint64 nAsiento = 0;            // 0: not saved yet
    QString cError;                 // messages of the last failed load, validation or save
    bool lError = false;
    bool lCheckReten = true;        // saving keeps the withholding record of the entry
    bool lIva = false;              // the entry belongs to an invoice: no cash-basis record
    QList<qint64> aPunteos;         // lines of other entries this save marks as reconciled
    int nEtiquet = 0;               // tags the entry had when loaded
    bool lRetencion = false;        // the entry has a Retenciones row
    bool lReadOnly = false;         // its bills have portfolio operations (Efectos rows)

    // ---------------------------------------------------------------- lifecycle
    // Back to a new empty entry: journal "1", today, no lines, no number.
    // A dataset bound with SetDataset stays bound, emptied.
    TAsientoContable& Init();
    TAsientoContable& NuevoAsiento() { return Init(); }
    // A copy with its own lines, tags and marks (oDS is not copied).
    TAsientoContable Clone() const;

    // ---------------------------------------------------------------- lines
    // The lines as a dataset; edits through it are the entry's lines.
    std::shared_ptr<vsql::MemDataset> GetDataset() const;
    // Makes the entry keep its lines in oDataset (a grid's dataset): it gets
    // the 14 fields and the current lines. A null pointer gives the entry a
    // dataset of its own again, with the same lines.
    void SetDataset(std::shared_ptr<vsql::MemDataset> oDataset);
    int NumLineas() const;
    TApunte Apunte(int nLinea) const;                 // 0-based
    QList<TApunte> aApuntes() const;
    void SetApunte(int nLinea, const TApunte& oApunte);
    int AddApunte(const TApunte& oApunte);            // returns the 0-based line
    int AddApunte(const QString& cCuenta, const QString& cDescrip, const QString& cTipo, double nImporte);
    void BorraApuntes();
    // Fills NOMBRE and SALDO of every line from the chart of accounts.
    void ActualizaCuentas();

    // ---------------------------------------------------------------- operations
    // Loads the entry; the outcome is in lError / cError. An entry that
    // belongs to an invoice is refused with no lines loaded.
    void CargaAsiento(qint64 nNumero);
    // True when the entry may be saved; the messages, one per failing test
    // and each ending in CR LF, are left in cError (and in *pText).
    bool ValidaAsiento(QString* pText = nullptr);
    // Validates and saves the entry in one transaction (lTrans) or inside
    // the caller's (lTrans false: the caller commits or rolls back). A new
    // entry takes its number here. Failures are reported to the user under
    // "Grabar asiento contable" and give false.
    bool GrabaAsiento(bool lTrans = true);
    // Rewrites only the tags of a saved entry.
    bool GrabaEtiquetas(bool lTrans = true);
    // Picks the one open line of an account (prefix cCuenta) for nImporte,
    // on side cTipo when given and dated up to dHasta when given, and adds
    // it to aPunteos; cCuenta becomes its account. Several candidates are
    // resolved by bElegir when lAsistido (else cMsg tells why not).
    bool Puntea(QString& cCuenta, double nImporte, const QString& cTipo, const QDate& dHasta, QString& cMsg,
                bool lAsistido = false, const TElegirPunteo& bElegir = {});
    // Sets cError and lError and reports through the services object.
    void ShowError(const QString& cTitulo, const QString& cTexto);
    // oDS when set, else the company connection.
    TMyDataSource* oDataSource() const;

    // Side records of a save, run inside its transaction (GrabaAsiento
    // calls them; they throw on a database error).
    bool GrabarRetencion(QString& cInfo);
    bool GrabarCriterioCaja();

private:
    QVariant campo(int nLinea, Campo nCampo) const;
    vsql::MemDataset& lineas() const;
    mutable std::shared_ptr<vsql::MemDataset> m_oDataset;
    bool m_lAvisoRetencion = false;  // the last withholding check found something to review
    bool m_lNumeroNuevo = false;     // the save took its number just now: no side records can exist yet
};
