#pragma once
// A bank remittance: bills of one kind handed to one bank, moving through
// Creada -> Enviada -> Cobrada/Pagada -> Vencida. Each step changes the
// states of its bills (TEfecto) and posts the bank's entries, all in one
// transaction: the first failing bill or entry rolls the whole step back,
// the remittance keeps its state and cError tells why.
//
//   TRemesa oRem(nId);
//   if (oRem.Validar() && oRem.Enviar(QDate(2024, 4, 10)))
//       ...
//
// Kinds (nOperacion): 1 collection management, 2 discount (receivables);
// 3 confirming, 4 payment letters, 5 transfers (payables).

#include "platform/sql/MemDataset.h"
#include "services/TCiHash.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TMyDataSource;
class TBancoExport;

class TRemesa {
public:
    // New: the kind names and the settings, then the remittance when given.
    explicit TRemesa(qint64 nRemesaID = 0);
    ~TRemesa();
    TRemesa(const TRemesa&) = delete;
    TRemesa& operator=(const TRemesa&) = delete;
    void End() { Init(); }

    // ------------------------------------------------------------ properties
    // The bills (fields ID, CUENTA, Nombre, the beneficiary's Ter* fields,
    // FECHA, ASIENTO, TIPO, CONCEPTO, IMPORTE, FPAGOID, FECVENCIM, FECPAGO,
    // ESTADOID, RETENIDO, TERCEROID and the work field ESTADO), read on
    // first use.
    std::shared_ptr<vsql::MemDataset> GetEfectos(bool lRefresh = false);
    std::shared_ptr<vsql::MemDataset> oEfectos() { return GetEfectos(); }
    qint64 nRemesaID() const { return m_nRemesaID; }
    // Loads the remittance (cError when it or its bank is missing).
    void SetRemesaID(qint64 nId);
    int nTipo() const { return nOperacion < 3 ? 1 : 2; }

    QString cObserv;
    QDate dFecha = QDate::currentDate();
    int nBancoID = 0;
    int nEstado = 0;                     // 1 Creada .. 4 Vencida
    QStringList aEstados;                // "Creada", "Enviada", "Cobrada", "Pagada", "Vencida"
    QStringList aOpers;                  // kind names
    int nOperacion = 0;
    QDate dFecEnviada, dFecCobrada, dFecVencida;
    qint64 nAsiEnviada = 0, nAsiCobrada = 0, nAsiVencida = 0;
    QString cCtaServBco, cCtaIntDto, cCtaDeudDto;
    int nIvaSopBco = 0;
    qint64 nTerceroBco = 0;
    QString cFacturaBco;
    double nImpServBco = 0;
    QString cError;

    // ------------------------------------------------------------ operations
    // The state's name (state 3 by side) and, with lConFecha, " (dd-mm-yyyy)".
    QString Estado(int nEstado = -1, bool lConFecha = true) const;
    // Estado(1) .. Estado(nEstado) joined by CR LF.
    QString Historia() const;
    // The kind's name, or empty when out of range.
    QString Operacion(int nOperacion = -1) const;
    bool Suprimir();
    bool Grabar();
    bool Validar();
    bool Enviar(const QDate& dFecha = QDate());
    // A transfer remittance (kind 5): every bill that stays can go in its
    // file (amount, the beneficiary's IBAN); cError names each one that
    // cannot. Other kinds: true.
    bool CompruebaTransfer();
    bool CobrarGestionCobro(const QDate& dFecha, double nGastos, const QString& cFactura = QString());
    bool CobrarGestionDto(const QDate& dFecha, double nNominal, double nIntereses, double nGastos);
    bool PagarConfirming(const QDate& dFecha, double nGastos) { return Pagar(dFecha, nGastos, QStringLiteral("Confirming")); }
    bool PagarRecibos(const QDate& dFecha, double nGastos) { return Pagar(dFecha, nGastos, QStringLiteral("Carta de pago")); }
    bool PagarTransfer(const QDate& dFecha, double nGastos) { return Pagar(dFecha, nGastos, QStringLiteral("Transferencias")); }
    void ExportGestionCobro();
    // The Norma 34 transfer file (dFecha: execution date).
    bool ExportTransfer(const QString& cFichero, const QDate& dFecha = QDate(), bool lDetalle = false);
    // The transfer order letter, previewed; with cPdf saved there instead.
    // Lives in the portfolio's windows library (it draws a listing).
    bool PrintTransfer(const QDate& dFecha = QDate(), const QString& cPdf = QString());
    bool Pagar(const QDate& dFecha, double nGastos, const QString& cTexto);
    bool VencerGestionCobro(const QDate& dFecha = QDate());
    bool VencerGestionDto(const QDate& dFecha, double nGastos);
    bool VencerPagos(const QDate& dFecha = QDate());

    bool IsError() const { return !cError.isEmpty(); }
    void ShowError(const QString& cTitulo) const;

    // The bank's Bancos row (empty when missing).
    const std::optional<TCiHash>& oRecBco() const { return m_oRecBco; }
    // The bank's account text: CodBanco, CodSuc, CodDC, CodCuenta joined by blanks.
    QString CuentaBanco() const;

private:
    void Init();
    void CargaRemesa(qint64 nId);
    void ActualizaEstado(TMyDataSource& oDs, int n, const QDate& dFecha, qint64 nAsiento);
    // Runs one step in one transaction; false rolls back and restores the members.
    bool paso(const std::function<bool(TMyDataSource&)>& bCuerpo);
    bool asientoBanco(const QDate& dFecha, const QString& cTexto, const QList<std::pair<QString, qint64>>& aDebe,
                      const QList<std::pair<QString, qint64>>& aHaber, qint64& nAsiento);
    bool cambiaEstados(const QDate& dFecha, const std::function<int(int nFila)>& bNuevo, qint64* pDevueltos = nullptr);
    QString bancoCuenta() const;
    // The transfer file's ordering party and one transfer per bill (only
    // the bills that stay when lSoloQuedan).
    void llenaTransfer(TBancoExport& oExp, const QDate& dFecha, bool lSoloQuedan);
    QString numero() const { return QString::number(m_nRemesaID); }

    qint64 m_nRemesaID = 0;
    std::optional<TCiHash> m_oRecBco;
    std::shared_ptr<vsql::MemDataset> m_oEfectos;
};
