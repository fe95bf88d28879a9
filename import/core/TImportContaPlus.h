#pragma once
// The other accounting product's books brought into the open company.
//
//   TImportContaPlus oImp("/ruta/Diario24.dbf");   // opens the journal and Subcta beside it
//   if (oImp.IsError()) return;                   // already told the user
//   oImp.nFPagoContado = "1: Contado";
//   oImp.nDiario = "1";
//   oImp.CheckValid();                            // every entry checked, states refreshed
//   if (oImp.TablaIvaCompleta()) oImp.Importar(); // every entry posted in one transaction
//   oImp.End();                                   // keeps the VAT conversion table
//
// The source journal is read in the order of its entry numbers and texts and
// cut into balanced entries (TApunteContaPlus). Each entry is checked, its
// accounts converted to ten digits (CONTAPLUSTRANSFORMCUENTA), the missing
// accounts and third parties created from the source's sub-account table, and
// it is posted as an invoice when it carries VAT, else as a plain entry.
//
// The journal keeps, in its unused PTADEBE column, each line's transfer state
// (0 to transfer, -1 discarded, -2 failed, 1 transferred). The import is one
// batch (TGrabacionMasiva): an entry refused on posting is left out and the
// others go on; the whole is committed at the end, after which the posted
// lines are marked transferred and flushed. A state that cannot be written,
// a save that failed half-written or a stop half-way leave the books as
// they were. The journal is locked while open.
//
// The marks are written after the commit, so a crash between the two would
// leave posted lines marked as waiting. The company therefore keeps, in
// ContaPlusImportados and inside the same transaction as the entries, the
// identity of every line posted (the journal's file name, the record and a
// digest of its bytes without the state); every pass reads it first and
// takes an entry whose lines are all there as transferred, mending its
// marks, so a run started again after any crash posts each line once.
//
// Messages go to aErrors; errors count in nErrors and warnings in nWarnings.

#include "platform/dbf/TDbfTabla.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class TImportContaPlus;

// States of a source line.
enum EstadoContaPlus { kPorTraspasar = 0, kDescartado = -1, kErrorTraspaso = -2, kTraspasado = 1 };

// One line of the source journal, as the entry keeps it.
struct TLineaContaPlus {
    int nRecno = 0;           // record of the journal (0-based)
    qint64 nAsien = 0;
    QDate dFecha;
    QString cSubcta;          // trimmed
    QString cConcepto;        // right-trimmed
    double nIva = 0;          // percentages
    double nRecEquiv = 0;
    QString cDocumento;       // right-trimmed
    qint64 nDebe = 0;         // cents
    qint64 nHaber = 0;
    qint64 nBase = 0;
    int nEstado = 0;
    bool EsDebe() const { return nDebe != 0; }
    qint64 Importe() const { return nDebe != 0 ? nDebe : nHaber; }
};

// One source entry: the lines of one entry number up to the point where
// debit and credit first agree.
class TApunteContaPlus {
public:
    explicit TApunteContaPlus(TImportContaPlus* oParent) : oParent(oParent) {}

    TImportContaPlus* oParent;
    QList<TLineaContaPlus> aLineas;
    QList<QPair<int, int>> aRecnos;   // record and state as read
    qint64 nAsiento = 0;
    qint64 nDebe = 0, nHaber = 0;     // cents
    bool lInvalido = true;
    bool lReten = false;
    bool lMultiFact = false;
    int nIvas = 0;
    qint64 nCuotaIva = 0;             // cents
    int nEstado = 0;

    // Reads the entry at the journal's position and moves past it.
    void Load();
    bool Importar();
    bool CheckValid();
    bool IsComplete() const { return !aLineas.isEmpty() && nDebe == nHaber; }
    bool IsIntraCom() const { return nIvas > 1 && nCuotaIva == 0; }
    bool IsFactura() const;
    bool IsRechazado() const { return aLineas.size() < 2 && nDebe == 0 && nHaber == 0; }
    // "R" issued or "S" received, from the first line with a base; empty
    // when that line is on neither VAT account. *pAbono: a credit note.
    QString TipoFactura(bool* pAbono = nullptr) const;
    // Writes the state on every line of the entry; false when the journal
    // could not be written (the message is in the importer's list).
    bool SetEstado(int nEstado);
    int GetEstado() const { return nEstado; }
    QString ToString() const;
    bool CheckFactura();
    bool CreaAsiento();
    bool CreaFactura();
    void AddError(const QString& cMsg, int nTipo = 1);
    void Complete();
    bool CheckCuenta(const QString& cCodigo);
    bool CreaCuenta(const QString& cCodigo);
    QString NomCuenta(const QString& cCodigo) const;
    void Reset();
    QString StrConv(const QString& cTexto) const;
    bool HayRecargo() const;
    // The surcharge line of the entry: a surcharge percentage whose quota on
    // the base is the credit amount.
    static bool EsLineaRecargo(const TLineaContaPlus& o);

private:
    qint64 m_nAsientoCreado = 0;  // the number the last save gave
};

class TImportContaPlus {
public:
    // Kinds of message.
    enum { kMensaje = 0, kError = 1, kAviso = 2 };

    // One row of the VAT conversion table.
    struct TIvaConv {
        int Codigo = 0;        // the company's VAT type; 0 not assigned yet
        double Iva = 0;
        double Rec = 0;
        bool Intra = false;
        QString Cuenta;        // the source VAT account
        bool ErrVis = false;   // already reported in this pass
    };

    TImportContaPlus() = default;
    explicit TImportContaPlus(const QString& cFichero) { Create(cFichero); }
    ~TImportContaPlus();
    TImportContaPlus(const TImportContaPlus&) = delete;
    TImportContaPlus& operator=(const TImportContaPlus&) = delete;

    // ------------------------------------------------------------ options and data
    QString cProceso;
    QString nFPagoContado;        // "<id>: <name>" of the cash payment method
    QString nDiario = QStringLiteral("1");
    int nErrors = 0, nWarnings = 0;
    bool lFullImport = false;
    bool lOemToAnsi = true;
    bool lReducirCta = false;
    bool lCheckCif = true;
    bool lForceApu = false;
    bool lCheckDirec = true;
    bool lCheckBlanco = true;
    bool lCheckAnyDate = false;
    bool lCapitalize = true;
    bool lFullCheck = false;      // a whole check has run since the options changed
    std::function<void(TImportContaPlus* oSender, int nPos, int nMax)> OnProgress;
    // Called at each step of an import ("confirmado": the entries are
    // committed and the journal's marks not yet written), so a failure or a
    // crash can be put right there.
    std::function<void(const QString& cPaso)> bPaso;
    TDbfTabla oDiario, oMayor;
    std::unique_ptr<TApunteContaPlus> oApunte;
    QList<TIvaConv> oIvaConv;
    QStringList aErrors;
    int nApuntes = 0, nExport = 0, nImport = 0;
    QList<QVariantList> aIvaSop, aIvaRep;
    QString cFicDiario, cFicMayor;

    // ------------------------------------------------------------ operations
    bool Create(const QString& cFichero);
    bool New(const QString& cFichero) { return Create(cFichero); }
    void End();
    bool CheckValid();
    QString Descartados();
    bool Importar();
    bool LimpiaEstado();
    bool IsError() const { return !aErrors.isEmpty(); }
    void DelErrors();
    bool EsValido() const { return lFullCheck; }
    bool TablaIvaCompleta() const;
    // The next entry of the journal into oApunte; false at the end.
    bool LoadApunte();
    bool CheckIva(double& nIva, double& nRec, const QString& cCuenta, bool lIntra, int& nCodigo);
    void AddError(const QString& cMsg, int nTipo = kError);
    bool OpenFiles();
    void LoadConversionIva();
    void SaveConversionIva();
    // The text form of the conversion table, as the settings keep it, and back.
    static QString ConversionATexto(const QList<TIvaConv>& aFilas);
    static QList<TIvaConv> ConversionDeTexto(const QString& cTexto);

    // ------------------------------------------------------------ for the entries
    // The line at a position of the journal's order.
    TLineaContaPlus LeeLinea(int nRecno) const;
    int NumOrden() const { return int(m_aOrden.size()); }
    bool FinDiario() const { return m_nPos >= m_aOrden.size(); }
    int RecnoActual() const { return m_aOrden.value(m_nPos, -1); }
    void Avanza() { ++m_nPos; }
    bool EscribeEstado(int nRecno, int nEstado);
    // The sub-account record of a source code, or -1.
    int RegistroSubcta(const QString& cCodigo) const { return m_hSubcta.value(cCodigo.trimmed(), -1); }
    QString CampoSubcta(int nReg, const char* cCampo) const;
    // The converted code (empty when it cannot be converted; *pError why).
    QString Convierte(const QString& cCodigo, QString* pError = nullptr);
    bool ExisteCuenta(const QString& cCuenta) const { return m_hCuentas.contains(cCuenta); }
    QString NombreCuenta(const QString& cCuenta) const { return m_hCuentas.value(cCuenta); }
    bool ExisteGrupo(const QString& cGrupo) const { return m_aGrupos.contains(cGrupo); }
    void CuentaCreada(const QString& cCuenta, const QString& cNombre);
    // The account check of a source code, kept for the pass: its messages
    // (none when it passes).
    const QStringList& ChequeoCuenta(const QString& cCodigo, const std::function<QStringList()>& bChequea);
    // Whether a received VAT type charges itself (no quota on the invoice).
    bool Autorepercutido(int nCodigo);
    bool FalloEstado() const { return m_lFalloEstado; }
    // An entry posted inside the import's transaction: its lines are marked
    // transferred once that commits.
    void Traspasado(const QList<QPair<int, int>>& aRecnos);
    // Whether every line of those records is already in the company's books
    // (posted by an earlier run whose marks were never written).
    bool YaImportado(const QList<QPair<int, int>>& aRecnos) const;
    // Notes the lines of those records as posted under that entry number,
    // in the transaction the entry was saved in; throws SqlError.
    void AnotaImportado(const QList<QPair<int, int>>& aRecnos, qint64 nAsiento);
    // The identity of a journal record: a digest of its bytes without the
    // transfer state.
    QString Huella(int nRecno) const;
    int nPeriodo = 0;  // the company year, read once per pass
    // The company's VAT type of that kind ("R" issued, else received) and code.
    const QVariantList* TipoIva(bool lRepercutido, int nCodigo) const;

private:
    bool recorre(const std::function<bool()>& bCadaApunte);
    void progreso(int nPos, int nMax);
    void leeMaestros();
    void codificacion();

    QList<int> m_aOrden;            // the journal's records by entry number and text, deleted left out
    int m_nPos = 0;
    QHash<QString, int> m_hSubcta;  // source code -> sub-account record
    QHash<QString, QString> m_hConvertidas;
    QHash<QString, QString> m_hCuentas;  // the company's accounts and names
    QHash<QString, QStringList> m_hChequeos;
    QHash<int, bool> m_hAutoRep;
    bool m_lFalloEstado = false;
    QList<int> m_aTraspasados;      // records posted, to mark after the commit
    QSet<QString> m_aImportados;    // "record:digest" of this journal's lines in the books
    QString ficheroClave() const;
    void leeImportados();
    QSet<QString> m_aGrupos;        // the company's grouping accounts
    bool m_lAbierto = false;
    // Columns of the journal.
    int m_fAsien = -1, m_fFecha = -1, m_fSubcta = -1, m_fContra = -1, m_fConcepto = -1, m_fFactura = -1, m_fIva = -1,
        m_fRecEquiv = -1, m_fDocumento = -1, m_fEstado = -1, m_fDebe = -1, m_fHaber = -1, m_fBase = -1, m_fPta = -1;
};
