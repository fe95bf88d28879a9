#pragma once
// What the journal page (TFldApuntes) and the work-session page (TFldSesion)
// decide, without any window: which lines they show, the totals and the
// active account, what a row opens, the checks and questions before an
// entry or a whole day is deleted, and the colour of an entry. The pages
// only show this and pass the user's choices on.

#include "platform/sql/MemDataset.h"
#include <QDate>
#include <QString>
#include <memory>

class TVistaApuntes {
public:
    TVistaApuntes();
    virtual ~TVistaApuntes() = default;

    // The lines shown (the fields of the services' journal datasets).
    std::shared_ptr<vsql::MemDataset> oDs;

    // Totals of every line: side "D" adds to the debit, anything else to
    // the credit; the difference is debit minus credit.
    double nDebe = 0, nHaber = 0, nDifer = 0;
    // Active account: name and balance of the current row's account.
    QString cNomCta;
    double nSaldoCta = 0;

    // Reads the lines again; then the totals and the active account of row 0.
    virtual bool SetData() = 0;
    virtual void CalculaTotales();
    void GetCuentaInfo(int nFila);

    int nFilas() const { return oDs->rowCount(); }
    qint64 nAsiento(int nFila) const;
    QString cCuenta(int nFila) const;
    QString cDiario(int nFila) const;
    QDate dFecha(int nFila) const;
    qint64 nId(int nFila) const;

    // What editing a row opens: nothing (no such row), the invoice editor
    // for an invoice's line, the entry editor for any other.
    enum Destino { Nada, EditorAsiento, EditorFactura };
    virtual Destino DestinoEdicion(int nFila) const;

    // Asks and deletes the whole entry of the row; true when it was
    // deleted and the lines read again.
    virtual bool BorraAsiento(int nFila) = 0;

    // The entry of the row takes the colour code (0 clears it) in the books
    // and on every row of it; false (nothing changed) for a read-only user,
    // without rows or when the books refuse it.
    bool CambiaColor(int nFila, int nColor);

    // Reconciliation marks. A valid date reconciles the line and takes it as
    // the payment date; an empty one clears both. The row shows the result
    // only when the books took it. Lines without an id (the ledger's opening
    // row) are left out; nothing for a read-only user.
    bool CambiaConciliado(int nFila, const QDate& dPago);
    // Every row given, in one transaction: all of them or none.
    bool ConciliaFilas(const QList<int>& aFilas, const QDate& dPago);

    // Background of an entry colour code, as 0xRRGGBB; 0 and codes out of
    // range give white (no colour).
    static unsigned ColorFondo(int nCodigo);
    // Picture of the note column: "tag-clip" (note and tags), "tag" (tags
    // only), "document_attachment" (note only), empty for neither.
    static QString ImagenNota(bool lNota, int nEtiquetas);

protected:
    // The common end of SetData: totals, active account of the first row.
    void trasCarga();
    // The question and the delete through the services; true when deleted.
    bool preguntaYBorra(int nFila, bool lCartera);
};

// The journal page: every line of one journal on one date.
class TVistaDiario : public TVistaApuntes {
public:
    TVistaDiario();

    QString cTipo = QStringLiteral("1");  // journal code shown
    QDate dDia;                           // date shown

    // Today's day and month in the company year (29 February becomes the
    // 28th in a year without it).
    static QDate FechaInicial(int nPeriodo, const QDate& dHoy);

    bool SetData() override { return Carga(0); }
    // Step 0 reads the date shown; -1 or +1 first move to the previous or
    // next date with lines in the journal (a beep and no move when none).
    bool Carga(int nMover);

    // The date shown is in a year before the company year.
    bool lPeriodoCerrado() const;
    bool BorraAsiento(int nFila) override;
    // Every entry with lines in the journal on the date shown.
    bool BorraDiario();
    // The date a new entry takes: the page's, moved into the company year.
    QDate FechaNueva() const;
};

// The work-session page: the lines of the entries the logged user saved
// since the company was opened.
class TVistaSesion : public TVistaApuntes {
public:
    bool SetData() override;
    bool BorraAsiento(int nFila) override;
};
