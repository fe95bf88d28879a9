#pragma once
// Many entries saved as one: the journal of another product, a company's
// data brought back. Everything written while the batch is open is one
// transaction on the company connection, either confirmed whole or leaving
// the books as they were.
//
//   TGrabacionMasiva oLote(*OSRV->GetDSEmpresa(), nLineas);
//   for (…) {
//       oLote.EmpiezaUnidad();
//       oLote.TerminaUnidad(oAsi.GrabaAsiento(false));
//       if (oLote.Roto()) break;                       // a save failed half-written
//   }
//   if (!oLote.Confirma()) … oLote.cError             // nothing kept
//
// A unit is one save (an entry, an invoice). One refused before it wrote
// anything (its validation) is simply left out and its entry number goes
// back; one that failed after writing part of itself cannot be taken out
// alone without a savepoint per unit (which doubles the cost of every
// entry: each page a unit touches is copied, and encrypted, into the
// statement journal), so it breaks the batch and nothing is kept.
//
// What makes it fast:
// - one commit, so the disk is waited for once and every page is encrypted
//   once;
// - a page cache large enough for the indexes the lines go into, sized by
//   the lines the batch expects;
// - entry numbers handed out from memory (GetSiguienteAsiento asks the open
//   batch) and written to the counter once at the end;
// - the accounts read once (ExisteCuenta) and the line insert prepared once;
// - from kLineasSinDisparador expected lines on, the trigger that keeps
//   Saldos line by line is set aside inside the transaction and the years
//   the batch wrote are added up again once at the end. Being DDL inside the
//   transaction, a rollback brings the trigger back with everything else.
//
// What keeps it right:
// - every year a line of the batch went into or out of (inserted, deleted
//   or changed, whatever its ID) is noted by triggers of the connection's
//   own; those years are the ones added up again, and when the triggers
//   kept Saldos, Confirma compares each of them with the sum of its lines
//   and rolls everything back on a difference;
// - a batch whose every unit failed is not confirmed: nothing was saved and
//   the caller is told so;
// - the batch takes the write lock as it begins, waiting for another
//   program's write within the connection's busy timeout, and says in
//   Spanish that the company is busy when it cannot.

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

class TMyDataSource;
namespace vsql { class Statement; }

class TGrabacionMasiva {
public:
    // From this many lines adding the years up once beats the trigger.
    static constexpr qint64 kLineasSinDisparador = 20000;
    enum class Saldos { Automatico, Disparador, Regenera };

    // Begins the transaction; test lActiva (cError says why not).
    TGrabacionMasiva(TMyDataSource& oDs, qint64 nLineasPrevistas, Saldos nSaldos = Saldos::Automatico);
    // Not confirmed: everything since the start is rolled back.
    ~TGrabacionMasiva();
    TGrabacionMasiva(const TGrabacionMasiva&) = delete;
    TGrabacionMasiva& operator=(const TGrabacionMasiva&) = delete;

    // The batch open and active, if any; with oDs, only when it runs on
    // that connection.
    static TGrabacionMasiva* Actual(const TMyDataSource* oDs = nullptr);

    bool lActiva = false;
    QString cError;
    bool RegeneraSaldos() const { return m_lRegenera; }
    // Today as the batch began: the default date of the entries it builds,
    // read once instead of asking the system's time zone for every entry.
    QDate Hoy() const { return m_dHoy; }

    // One save: lOk false after it wrote something breaks the batch.
    void EmpiezaUnidad();
    void TerminaUnidad(bool lOk);
    bool Roto() const { return m_lRoto; }
    // Breaks the batch from outside a unit: something that had to go with
    // what was saved could not be written.
    void Rompe(const QString& cMotivo);

    // The next entry number of the company's counter (kPaso 1 or -1 for
    // the negative one), kept in memory until Confirma; 0, and the counter
    // unchanged, when it would pass nLimite (the last number it may reach).
    qint64 SiguienteAsiento(const QString& cColumna, int nPaso, qint64 nLimite);

    // Whether the company has that account, from one read of the chart;
    // accounts created inside the batch are told with CuentaCreada.
    bool ExisteCuenta(const QString& cCodigo);
    void CuentaCreada(const QString& cCodigo);

    // A statement prepared once for the whole batch.
    vsql::Statement& Sentencia(const QString& cSql);

    // Counters written, Saldos added up again for the years written when
    // the trigger was set aside, the trigger back, commit. False: the
    // batch was rolled back and cError says why.
    bool Confirma();

    // Saldos of one year added up again from its journal lines, in whole
    // cents as the trigger keeps them (for a caller inside its transaction).
    static void RegeneraSaldosPeriodo(TMyDataSource& oDs, int nPeriodo);
    // Whether Saldos of that year holds, to the cent, the sums of its lines
    // (a row of zeros and a missing row are the same); *pCuenta the first
    // account that differs.
    static bool SaldosCuadran(TMyDataSource& oDs, int nPeriodo, QString* pCuenta = nullptr);
    // The years the batch touched so far.
    QList<int> PeriodosTocados();

private:
    void deshaz();
    TMyDataSource& m_oDs;
    bool m_lRegenera = false;
    QString m_cDisparador;            // the SQL of the trigger set aside
    QDate m_dHoy;
    int m_nCacheAnterior = 0;
    QHash<QString, qint64> m_hContadores, m_hContadoresUnidad;
    QSet<QString> m_aCuentas;
    bool m_lCuentasLeidas = false;
    bool m_lEnUnidad = false;
    bool m_lRoto = false;
    qint64 m_nCambiosUnidad = 0;
    qint64 m_nUnidades = 0, m_nUnidadesBien = 0;
    QHash<QString, std::shared_ptr<vsql::Statement>> m_hSentencias;
};
