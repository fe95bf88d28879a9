#pragma once
// Writes the lines (Apuntes rows) and the tags (ApuntesEtiquetas rows) of one
// entry, inside a transaction the caller has begun on the company
// connection. The journal entry and the invoice both post through it, so an
// entry's rows look the same whoever wrote them.
//
// An entry is always rewritten whole: its stored lines and tags are deleted
// and the new ones inserted. What the user did not touch survives the
// rewrite:
//   - the entry's colour and note flag (Color, Nota) are read from the
//     stored lines before they go and written on every new line;
//   - the bill fields of a line (EstadoID, RemesaID, Retenido) are carried
//     from the stored line whose id the new line names in nIdAnterior, so a
//     bill keeps its state and stays in its remittance; a line without one
//     (a new line) takes the table's defaults.
// After Escribe every line's nId holds the id the database gave it, so a
// second rewrite of the same lines carries the same fields again.
//
// Errors are thrown (vsql::SqlError) to the caller's guarded block, which
// rolls the transaction back.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TMyDataSource;

struct TApunteFila {
    QString cCuenta;          // 10-digit account
    QString cConcepto;        // line text
    QString cTipo;            // "D" debit, "H" credit
    double nImporte = 0;      // stored rounded to the cent
    bool lPunteo = false;     // reconciled
    int nFPagoID = 0;         // payment method; 0 writes NULL
    QDate dFecVencim;         // due date; empty writes NULL
    QDate dFecPago;           // payment/reconciliation date; empty writes NULL
    qint64 nTerceroID = 0;    // third party of the line; 0 writes NULL
    qint64 nIdAnterior = 0;   // stored line this one replaces (0: a new line)
    qint64 nId = 0;           // out: the id the database gave the row
};

struct TApuntesCabecera {
    qint64 nAsiento = 0;
    QString cDiario;
    QDate dFecha;
    bool lIva = false;            // lines of an invoice's entry
    bool lRetencion = false;      // the entry carries a withholding record
    bool lCriterioCaja = false;   // the save recorded a cash-basis payment
    QString cUserName;            // who saves, upper case
};

class TApuntesWriter {
public:
    explicit TApuntesWriter(TMyDataSource& oDs) : m_oDs(oDs) {}

    // Rewrites the entry: with lReescribir its stored lines and tags are
    // deleted first (keeping colour, note flag and bill fields as above);
    // then one tag row per name of aEtiquet and one line per row of aFilas,
    // in order. Every line gets Etiquetas = the number of tags.
    void Escribe(const TApuntesCabecera& oCab, const QStringList& aEtiquet, QList<TApunteFila>& aFilas,
                 bool lReescribir);

    // Only the tags of a saved entry, and the tag count on its lines.
    void EscribeEtiquetas(qint64 nAsiento, const QStringList& aEtiquet);

    // For callers that build an entry's lines afresh (an invoice saved
    // again): gives each new line without nIdAnterior the id of a stored line
    // of the entry with the same account, side, amount and due date, taking
    // stored lines in order and each at most once, so its bill fields carry over.
    static void EmparejaAnteriores(TMyDataSource& oDs, qint64 nAsiento, QList<TApunteFila>& aFilas);

private:
    TMyDataSource& m_oDs;
};
