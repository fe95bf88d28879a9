#pragma once
// What the entry editor decides, without any window: its three modes (new
// entry, existing entry, bank movement), the running totals and when
// "Aceptar" may be pressed, the rules of each column when the user leaves
// a cell (accounts, concepts, the side that reduces the imbalance, the
// amount that balances the entry), when a new line starts by itself, the
// date check, the save, the reconciliation searches and the listing.
// TFldAsiento only shows this and passes the user's keys to it.
//
// The lines are the rows of oRSMain, the very dataset the entry saves
// (TAsientoContable::SetDataset), so the grid edits the entry directly.
// Amounts are added in whole cents.

#include "journal/TAsientoContable.h"
#include "platform/sql/MemDataset.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The bank movement an entry is made for, as the manual resolution of
// bank movements hands it to the editor.
struct TMovimientoBanco {
    QDate dFechaOp;        // operation date
    double nImporte = 0;   // amount
    QString cEntSal;       // "E" income, anything else payment
    QString cCuenta;       // the bank's ledger account
    QString cDiario;       // the journal of the bank form
    QString cDocumento;    // the movement's document text
};

class TAsientoEditor {
public:
    TAsientoEditor();

    // ---------------------------------------------------------------- state
    TAsientoContable oAsiento;                    // the entry being edited
    std::shared_ptr<vsql::MemDataset> oRSMain;    // its lines (bound)
    std::shared_ptr<vsql::MemDataset> oRsConcil;  // reconciliation candidates
    bool lAlta = false;     // new entry; after a save the next one is prepared
    bool lModify = false;   // something changed since the entry was shown
    bool lROnly = false;    // the entry may not be saved
    bool lBanco = false;    // bank mode: hand a copy back instead of saving
    QString cCaption;       // "Nuevo asiento", "Edición de asiento", "Asiento estándar"

    // Header values (the page's controls show and set them).
    QString cDiario = QStringLiteral("1");
    QDate dFecha;
    QStringList aEtiquetas;     // ticked tags
    qint64 nAsientoMostrado = 0;

    // What the page shows beside the lines.
    double nDebe = 0, nHaber = 0, nDifer = 0;
    bool lAceptar = false;       // "&Aceptar" enabled
    QString cCtaNombre;          // active account
    double nCtaSaldo = 0;
    bool lCtaSaldo = false;      // a balance to show
    double nBusImporte = 0;      // value under "Búsqueda por importe"
    QString cBusCuenta;          // value under "Búsqueda por cuenta"
    bool lBusImporte = false, lBusCuenta = false;  // those buttons enabled
    QString cConcilCaption = QStringLiteral("Posibles m&ovimientos a conciliar");
    bool lConcil = false;        // "Cambiar es&tado" and the candidate grid enabled

    // The read-only test of the logged user, without message; by default
    // the services object's flag.
    std::function<bool()> bSoloLectura;

    // ---------------------------------------------------------------- modes
    // New entry. False when the entry counter cannot be read (the page closes).
    bool Alta();
    // An existing entry. False when it cannot be loaded: the reason was
    // shown and the page ends (an invoice's entry is refused this way).
    bool Edit(qint64 nAsiento);
    // Bank mode: a new entry with the bank's line, or one built earlier.
    void DesdeBancos(const TMovimientoBanco& oMov, const TAsientoContable* pAsiento = nullptr);

    // ---------------------------------------------------------------- lines
    int nLineas() const { return oRSMain->rowCount(); }
    int nFilaNueva = -1;  // the row being appended, -1 none
    bool lAnadiendo() const { return nFilaNueva >= 0; }
    // Starts a line at the end; clears the active account. Its row.
    int IniciaLinea();
    // Drops the appended row when nothing was typed in it; true if dropped.
    bool CancelaLinea();
    // Deletes a line (the deferred step then recomputes).
    bool BorraLinea(int nFila);
    QVariant Valor(int nFila, TAsientoContable::Campo nCampo) const;

    // Leaving the account cell: the expanded code, then the lookup's result.
    static QString NormalizaCuenta(const QString& cTecleado);
    void AsignaCuenta(int nFila, const QString& cCodigo, const QString& cNombre, double nSaldo, bool lEncontrada);
    // Typing in the description: a two-character concept code gives the
    // concept's name and a blank; otherwise nullopt (the text stays).
    std::optional<QString> ConceptoTecleado(const QString& cTexto) const;
    // An entry of the concepts list chosen: its name and a blank.
    static QString ConceptoElegido(const QString& cEntrada);
    QStringList aConceptos;  // "code: name", as the drop-down shows them
    // Enter in an empty description: the text of the line before, when the
    // entry does not balance; nullopt otherwise.
    std::optional<QString> RepiteDescripcion(int nFila) const;
    // Stores a description; an empty one is refused (the cell keeps its text).
    bool SetDescripcion(int nFila, const QString& cTexto);
    // "+" is "D", "-" is "H"; other keys nullopt.
    static std::optional<QString> TeclaTipo(const QString& cTecla);
    // Leaving the side cell: "D" or "H"; anything else the side that
    // reduces the shown imbalance.
    QString SalidaTipo(int nFila, const QString& cTecleado);
    // Leaving the amount cell: 0 becomes what balances the other lines.
    double SalidaImporte(int nFila, double nTecleado);
    // Amount typed the Spanish way ("1.234,56", "100", "100,5"); nullopt
    // when it is no amount.
    static std::optional<double> LeeImporte(const QString& cTexto);
    static QString MuestraImporte(double n);  // "1.234,56"

    // ---------------------------------------------------------------- deferred work
    // After a row was saved (lGuardada) or deleted: totals and active
    // account again; true when a new line must start (a saved row, an
    // imbalance, new-entry mode).
    bool WMMorven(bool lGuardada, int nFilaActual);
    void ActualizaDatos(int nFilaActual) { ActualizaTotales(); ActualizaCuenta(nFilaActual); }
    void ActualizaTotales();
    void ActualizaCuenta(int nFila);
    void LimpiaCuenta();

    // ---------------------------------------------------------------- header
    // The date must lie between 1 January of the company year and 31
    // December of the next; otherwise the message to show.
    std::optional<QString> CompruebaFecha(const QDate& d) const;
    void Modificado() { lModify = true; }
    // Typed work not saved yet: a change since the entry was shown, or a new
    // entry with a line that holds an account or an amount. Never for an
    // entry that may not be saved.
    bool HayCambios() const;

    // ---------------------------------------------------------------- saving
    enum Resultado {
        Detenido,    // a check stopped it; nothing saved
        SinCambios,  // nothing to save: the page closes
        Devuelto,    // bank mode: the copy is in oCopia, the host closes
        Grabado,     // saved; new-entry mode prepared the next entry
        Fallido,     // the entry refused or the database failed (reported)
    };
    Resultado Graba();
    std::optional<TAsientoContable> oCopia;  // bank mode's copy

    // ---------------------------------------------------------------- reconciliation
    void BuscaPorImporte(int nFilaActual);
    void BuscaPorCuenta(int nFilaActual);
    // Flips the reconciled mark of a candidate; false when nothing changed.
    bool CambiaEstado(int nCandidato);
    // A candidate clicked: its account's name and balance.
    void CuentaCandidato(int nCandidato);

    // ---------------------------------------------------------------- listing
    struct TLineaListado {
        QString cCuenta, cDescrip;
        double nDebe = 0, nHaber = 0;
    };
    QString TituloListado() const;
    QList<TLineaListado> LineasListado() const;

private:
    void nuevaEntrada();
    qint64 sumaSin(int nFilaExcluida) const;  // debit minus credit in cents
    QString ladoOpuesto(int nFilaActual) const;
};
