#pragma once
// A bill with its state history, loaded from its journal line. State
// changes go through NuevoEstado (one TEfectoOper each) and the newest one
// can be undone with BorraUltimoEstado, one step at a time.
//
//   TEfecto oEf(nLinea);
//   if (!oEf.NuevoEstado(7, oEf.nEstadoID, QDate(2024, 5, 20), 1))   // bank code 1
//       show(oEf.cError);

#include "platform/sql/MemDataset.h"
#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

class TEfecto {
public:
    // New: Init, then the bill of that line when given.
    explicit TEfecto(qint64 nApunte = 0);
    void End() { Init(); }
    void Init();

    qint64 nApunte() const { return m_nApunte; }
    // Loads the bill (0: the current line again) and drops the log.
    void SetApunte(qint64 nId = -1);
    // The state log (Efectos with EstadoNewDes and EstadoOldDes), oldest
    // first; nullptr when no bill is loaded.
    std::shared_ptr<vsql::MemDataset> GetOpers(bool lRefresh = false);
    std::shared_ptr<vsql::MemDataset> oOpers() { return GetOpers(); }

    QString cCuenta, cNombre, cFPagoDes, cEstadoDes;
    QString cError;
    QDate dFechaOp, dFechaVencim, dFechaPago;
    int nTipo = 0;            // 1 receivable, 2 payable
    qint64 nAsiento = 0;
    int nFPagoID = 0;
    int nEstadoID = -1;       // -1: no bill loaded
    double nImporte = 0;
    bool lRetenido = false;

    // From state nViejo to nNuevo on dFecha (empty: today). xBanco is a
    // ledger account (text) or a bank code (number). lTrans false runs
    // inside the caller's transaction.
    bool NuevoEstado(int nNuevo, int nViejo, const QDate& dFecha = QDate(), const QVariant& xBanco = QVariant(),
                     bool lTrans = true);
    // Undoes the newest operation; the line gets back what it had before it.
    bool BorraUltimoEstado(bool lTrans = true);
    // The old state of the newest operation, or -1 (cError) with no log.
    int AnteriorEstado();

    bool IsError() const { return !cError.isEmpty(); }
    void ShowError(const QString& cTitulo) const;

private:
    qint64 m_nApunte = 0;
    std::shared_ptr<vsql::MemDataset> m_oOpers;
};
