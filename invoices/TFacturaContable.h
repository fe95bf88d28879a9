#pragma once
// The invoice: one Facturas row keyed by its entry number, its withholding
// row, its tags, its tax-agency extra values and, unless it is saved without
// entry, its own journal lines (flagged as invoice lines). Whoever records an
// invoice (the editor, bank posting, remittances, imports, transfers, the
// cash-basis services) does it through this class.
//
//   TFacturaContable oFac;               // empty, cash basis from the company
//   oFac.cTipo = "S"; oFac.cDocum = "A-17"; ...
//   QString cMsg;
//   if (oFac.ValidaFactura(cMsg) && oFac.GrabarFactura())
//       ... oFac.nAsiento is the invoice's number
//
// Amounts are held as the books store them (two decimals) and every sum,
// quota and comparison is made in whole cents, so an entry that balances
// on screen balances in the file.
//
// Saving is one transaction: the invoice row, its journal lines, its
// withholding row and its cash-basis payment are all written or none is.
// An entry that would not balance, or a base with no account to post it on,
// is refused before anything is written.

#include "services/TCiHash.h"
#include "journal/TApuntesWriter.h"
#include "platform/sql/MemDataset.h"
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <QStringList>
#include <memory>
#include <optional>

class TMyDataSource;

class TFacturaContable {
public:
    // New: an empty invoice, or the invoice of nAsiento when it is not 0
    // (the caller tests lError). On this road lCriterCaja stays false.
    explicit TFacturaContable(qint64 nAsiento = 0, bool lSilencioso = false);

    // Back to an empty invoice, with the company's cash-basis setting.
    void Init();
    void NuevaFactura() { Init(); }
    void End() { Init(); }

    // ------------------------------------------------------------ members
    qint64 nAsiento = 0;      // 0 new; > 0 with its entry; < 0 saved without entry
    QString cTipo = QStringLiteral("S");  // "S" received, "R" issued
    QDate dFecha;             // issue date, also the date of every line
    QDate dFechaOp;           // operation date; empty takes dFecha on saving
    QString cDocum;           // document number
    QString cAbono;           // number of the invoice this one rectifies
    qint64 nSujeto = 0;       // third party (Terceros.Codigo)
    QString cCtaSujeto;       // the third party's account on this invoice
    QString cConcepto;        // text of every line
    int nCodIva1 = 0, nCodIva2 = 0, nCodIva3 = 0;
    double nBase1 = 0, nBase2 = 0, nBase3 = 0;
    double nIva1 = 0, nIva2 = 0, nIva3 = 0;
    double nRec1 = 0, nRec2 = 0, nRec3 = 0;
    QString cTrasCta1, cTrasCta2, cTrasCta3;  // expense/income accounts of the bases
    double nTrasImp1 = 0, nTrasImp2 = 0, nTrasImp3 = 0;
    int nFPagoID = 0;
    double nContado = 0;      // paid at the issue date
    double nPago1 = 0, nPago2 = 0, nPago3 = 0;
    QDate dVto1, dVto2, dVto3;
    bool lPagoDirect = false;  // the cash part is settled in the same entry
    QString cPagoDirect;       // its bank or cash account; empty: Config.CtaDirecto
    double nRetPor = 0, nRetBase = 0, nRetCuota = 0;  // withholding
    qint64 nTiqIni = 0, nTiqFin = 0;  // first and last till receipt of a summary invoice
    QString cClaveFac, cClaveReg;  // SII invoice-type and regime keys
    bool lCriterCaja = false;  // under the cash-basis VAT scheme
    bool lSinAsiento = false;  // saved without journal entry (negative number)
    QStringList aEtiquet;      // tag names
    int nEtiquet = 0;          // number of tags when loaded
    TCiHash hAeatExtra;        // tax-agency extra values, key -> text
    bool lReadOnly = false;    // its bills have portfolio operations
    bool lRetencion = false;   // it has a Retenciones row
    bool lPagoCCaja = false;   // the last save recorded the direct payment as a cash-basis payment
    bool lAlta = false;        // the last save created the invoice
    bool lError = false;
    QString cError;
    TMyDataSource* oDS = nullptr;  // where to load from; nullptr: the open company

    // ------------------------------------------------------------ operations
    bool CargaFactura(qint64 nAsiento, bool lSilencioso = false);
    // True when the invoice may be saved; cMsg gets one line (CR LF) per
    // failing check. Writes and shows nothing.
    bool ValidaFactura(QString& cMsg);
    // With lTrans in a transaction of its own; without it inside the
    // caller's, who rolls back on false.
    bool GrabarFactura(bool lTrans = true);
    bool GrabaEtiquetas(bool lTrans = true);

    // The entry lines the invoice would post (CUENTA, DESCRIP, TIPO, IMPORTE,
    // FPAGOID, FECVENCIM, FECPAGO, PUNTEO, TERCEROID), written nowhere. A
    // blank or unknown account throws TErrorBreak ("Cuenta contable en
    // blanco", "No existe la cuenta ...").
    std::shared_ptr<vsql::MemDataset> oDataset();
    std::shared_ptr<vsql::MemDataset> oRS;

    // The editable list of extra values (the "EX" keys of the tax agency
    // with a Valor column), and the edited list taken back.
    std::shared_ptr<vsql::MemDataset> LoadAeatExtra();
    void SaveAeatExtra(const vsql::AbstractDataset& oLista);
    // The value of an existing key (replaced by uValor when given); nothing
    // for an unknown key, which is not added.
    QVariant AeatExtra(const QString& cClave, const std::optional<QVariant>& uValor = std::nullopt);

    // The VAT and surcharge quotas of the three lines from their types:
    // base x rate / 100 rounded to the cent. A party not subject to VAT, and
    // a self-charged type, carry no VAT on the invoice (a self-charged
    // type's entry adds it); the surcharge only for a party that pays it.
    void CalculaIva(bool lSujetoaIva, bool lSujetoaRec, const QString& cPais = QStringLiteral("ES"));
    // Bases, VAT and surcharges of the three lines, in cents.
    qint64 TotalCentimos() const;

    bool EsFacturaZero() const;
    TMyDataSource* oDataSource() const;
    void ShowError(const QString& cTitulo, const QString& cMensaje);

    // Steps of saving, each given the line set being built.
    bool GrabarBases(QList<TApunteFila>& aRS);
    void GrabarPagos(QList<TApunteFila>& aRS);
    void GrabarIvas(QList<TApunteFila>& aRS);
    void GrabarRetApu(QList<TApunteFila>& aRS);
    // Throws TErrorBreak at the first line with a blank or unknown account.
    void CheckCuentas(const QList<TApunteFila>& aRS);
    // For a saved invoice: its journal lines written again from the members,
    // or its withholding row (kept exactly while the quota is not zero).
    // Each in one transaction of its own; false (lError, cError) when the
    // invoice is not saved, is read-only or a step fails, nothing changed.
    bool GrabarAsiento();
    bool GrabarRetencion();

private:
    bool grabaParte(const QString& cTitulo, const std::function<void(TMyDataSource&)>& fn);
    // The invoice's lines, checked: accounts, the base accounts, the
    // balance. Throws TErrorBreak with the reason when they cannot be posted.
    QList<TApunteFila> construyeApuntes();
    void escribeFila(TMyDataSource& oDs);
    void grabarAsiento(TMyDataSource& oDs, QList<TApunteFila>& aRS);
    void grabarRetencion(TMyDataSource& oDs);
    void linea(QList<TApunteFila>& aRS, const QString& cCuenta, const QString& cTipo, double nImporte) const;
    QString ladoFactura() const;
    QString ladoContrario() const;
};
