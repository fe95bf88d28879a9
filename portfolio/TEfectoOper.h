#pragma once
// One change of state of a bill (a journal line with a payment method): it
// checks the transition, posts the two-line entry that moves the bill's
// amount to the portfolio account of the new state (or to the bank), writes
// the Efectos log row and stores the new state on the line. Every screen,
// remittance, merge and script changes bill states only through this class
// (directly or through TEfecto).
//
//   TEfectoOper o;
//   o.SetTipo(1);                      // receivable
//   o.SetApunte(nLinea);
//   o.dFechaApu = QDate(2024, 5, 20);
//   o.dFechaPago = o.dFechaApu;        // needed for state 7
//   o.SetEstadoOld(4);
//   o.SetEstadoNew(7);
//   o.SetBanco(1);                     // or o.cBcoCuenta = "5720000001"
//   if (!o.GrabaEfecto())
//       show(o.cError);
//
// Setting the type, the line or either state drops an entry already built,
// so the entry always follows the last settings; the bank is set before the
// entry is first asked for.

#include <QDate>
#include <QString>
#include <memory>

class TAsientoContable;

class TEfectoOper {
public:
    // New: the discounted-bills account from the company settings, then Init.
    TEfectoOper();
    ~TEfectoOper();
    TEfectoOper(const TEfectoOper&) = delete;
    TEfectoOper& operator=(const TEfectoOper&) = delete;

    void End() { Init(); }
    void NuevoEfecto() { Init(); }
    // Drops the entry and resets every member; lConDetalle from the settings.
    void Init();

    // ------------------------------------------------------------ properties
    int nTipo() const { return m_nTipo; }          // 1 receivable, 2 payable
    qint64 nApunte() const { return m_nApunte; }   // the bill's line
    int nEstadoNew() const { return m_nEstadoNew; }
    int nEstadoOld() const { return m_nEstadoOld; }
    int nBancoID() const { return m_nBancoID; }
    void SetTipo(int n);
    // Loads the bill's line; an unknown line or one without payment method
    // leaves the message in cError and nApunte 0.
    void SetApunte(qint64 nId);
    void SetEstadoNew(int n);
    void SetEstadoOld(int n);
    // A bank code (Bancos.Codigo): its ledger account and account number.
    void SetBanco(int nCodigo);
    // The entry this operation posts, built on first use (nullptr when it
    // cannot be built; cError says why).
    TAsientoContable* GetAsiento();
    TAsientoContable* oAsiento() { return GetAsiento(); }

    // ------------------------------------------------------------ data
    QString cDiario;        // journal of the entry
    QString cApuDescrip;    // the bill's concept
    QString cApuCuenta;     // the bill's account
    QString cApuTipo;       // the bill's side, "D" or "H"
    QString cBcoCuenta;     // ledger account of the bank
    QString cBcoCCC;        // the bank's account number, its parts joined
    QString cCtaDeudDto;    // debts for discounted bills
    QString cLastCuenta;    // where the bill's amount sits now
    QDate dFechaApu;        // operation date (entry date and FechaOp)
    QDate dFechaPago;       // payment date
    qint64 nEfecto = 0;     // Efectos row to rewrite; 0: a new row
    qint64 nAsiento = 0;    // the bill's own entry
    qint64 nAsientoGen = 0; // entry posted by this operation (or the earlier one to replace)
    double nApuImporte = 0;
    int nFPagoID = 0;
    QString cError;
    bool lConDetalle = false;  // a portfolio sub-account per customer/supplier
    bool lEsEfecto = false;    // the payment method is a commercial bill
    bool lEsEfGirado = false;  // ... drawn on the customer

    // ------------------------------------------------------------ operations
    // The portfolio account for suffix cSufijo of the bill account cCuenta,
    // created when missing. A failure to create it sets cError; the code is
    // returned all the same.
    QString MezClaCuenta(const QString& cSufijo, const QString& cCuenta);
    // Whether the operation may be recorded; cError gets the messages.
    bool ValidaEfecto();
    // Posts the entry inside the caller's transaction.
    bool GrabaAsiento();
    // Records the operation: entry, log row and the line's state, in one
    // transaction (lTrans) or inside the caller's.
    bool GrabaEfecto(bool lTrans = true);

    bool IsError() const { return !cError.isEmpty(); }
    void ShowError(const QString& cTitulo) const;

private:
    void dropAsiento();
    QString ultimaCuenta();
    std::unique_ptr<TAsientoContable> m_oAsiento;
    int m_nTipo = 0;
    qint64 m_nApunte = 0;
    int m_nEstadoNew = 0;
    int m_nEstadoOld = 0;
    int m_nBancoID = 0;
};
