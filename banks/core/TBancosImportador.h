#pragma once
// What the statement import page does, without its windows: the movements
// of one statement, the rule search, the document each rule builds and its
// check against the movement, and the posting of the first movement.
// The page shows this object's dataset and calls these operations; the
// manual resolution and the rule assistant plug in through the hooks.

#include "banks/core/ReglasBancos.h"
#include "platform/script/ScriptValue.h"
#include "scripting/TScript.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>

class TAsientoContable;
class TFacturaContable;

// The entry or the invoice built for a movement (at most one of the two).
struct TDocBanco {
    std::shared_ptr<TAsientoContable> oAsiento;
    std::shared_ptr<TFacturaContable> oFactura;
    bool Vacio() const { return !oAsiento && !oFactura; }
    // The lines it would post: the entry's, or those of the invoice's entry.
    // nullptr, with the reason in *pMsg, when an invoice's lines cannot be made.
    std::shared_ptr<vsql::MemDataset> Lineas(QString* pMsg = nullptr) const;
};

class TBancosImportador {
public:
    TBancosImportador();
    ~TBancosImportador();
    TBancosImportador(const TBancosImportador&) = delete;
    TBancosImportador& operator=(const TBancosImportador&) = delete;

    // The movements (21-field records) and the statement's settings.
    vsql::MemDataset oDs;
    QString cBanco;          // the bank's name
    QString cDiario;         // journal chosen at load
    QString cCuenta;         // the bank's ledger account
    double nSaldo = 0;       // the ledger account's balance
    int nActual = 0;         // the current movement (row of oDs)

    // Called during a search of all movements, at most every few tenths of
    // a second and at the end (value, maximum): the page moves its bar and
    // lets the window breathe.
    std::function<void(int nValor, int nMaximo)> bProgreso;
    // The manual resolution window: gets the current document (may be empty)
    // and gives back the document the user built, or an empty one.
    std::function<TDocBanco(TBancosImportador& oImp, const TDocBanco& oActual)> bManual;

    // Loads the rows a reader returned; replaces every movement.
    void Carga(const QList<QVariantList>& aFilas, const QString& cDiarioCarga, const QString& cCuentaBanco);
    // Drops every movement and its document.
    void Vacia();
    bool Cargado() const { return m_lCargado; }
    int Filas() const { return oDs.rowCount(); }
    TMovBanco Movimiento(int nRow) const { return TMovBanco::DeFila(oDs, nRow); }
    int Estado(int nRow) const;
    QString Auto(int nRow) const;
    QString MsgError(int nRow) const;
    TDocBanco Documento(int nRow) const;
    // Replaces the movement's document (the old one is released).
    void SetDocumento(int nRow, const TDocBanco& oDoc);

    // Rule search and build for every movement, or the current one only;
    // movements already correct are left alone.
    void BuscaAuto(bool lSoloActual = false);
    // True when a rule takes the current movement; RuleActual() is that rule.
    bool FiltroAuto();
    const TReglaBanco* ReglaActual() const;
    // Builds and checks the current movement's document with the rule;
    // MSGERROR gets the reasons of a failure.
    TDocBanco RunAuto(const TReglaBanco& oRegla, bool lAsistido, bool& lError);
    // True when the document's lines on the bank's account do not carry
    // nImporte (positive money in, negative money out); cMsg says why.
    bool ValidaApunte(const TDocBanco& oDoc, double nImporte, QString& cMsg) const;
    // Clears the current movement's rule (state 1, no document, no error);
    // with lBuscar searches again for it alone.
    void BorrarAuto(bool lBuscar = false);
    void BorrarAutoTodos();
    // Resolve the current movement: its rule with the user's help, else by hand.
    void BtnResuelve();
    // Posts the first movement; true when it was posted and removed.
    bool BtnImporta();
    // Removes the current movement from the list; nothing is written.
    void QuitaActual();
    // The ledger account's balance as the books hold it (debit - credit).
    double SaldoBanco() const;
    // The movement's amount with its sign: positive in, negative out.
    static double ImporteFirmado(const TMovBanco& m);
    // The alias rows the rule search read last.
    const QList<TReglaBanco>& Reglas() const { return m_aReglas; }

    // The movement as scripts see it (oRegistro:Importe, oRegistro:FechaOp, ...).
    static vscript::Value RegistroScript(const TMovBanco& m);
    // The movement of a value RegistroScript made; none for any other value.
    static std::optional<TMovBanco> MovDeScript(const vscript::Value& v);

private:
    void pon(int nRow, int nCampo, const QVariant& v);
    void liberaDocumento(int nRow);
    bool buscaUno(int nRow);

    bool m_lCargado = false;
    QList<TReglaBanco> m_aReglas;
    int m_nRegla = -1;
    QHash<qint64, TDocBanco> m_hDocs;   // by the OBJ handle of the row
    qint64 m_nSigDoc = 1;
    TScript m_oScript;
};

namespace bancos {
// The two-line entry of a direct rule for the movement: the bank's ledger
// account on the side the movement's direction gives, each description
// passed through BCOCOMBINA.
std::shared_ptr<TAsientoContable> AsientoDirecto(const TReglaBanco& r, const TMovBanco& m, const QString& cDiario,
                                                 const QString& cCuentaBanco);
// Runs a rule script's ScriptBancos on the movement (the caller makes oConta
// visible). The document it returned, or an empty one with the reason in
// cMsg (ending in CR LF): a compile error with its line, a run error, or no
// document at all. The engine is reset afterwards.
TDocBanco EjecutaScript(TScript& oScript, const QString& cScript, const TMovBanco& m, bool lAsistido, QString& cMsg);
// An engine set up as every rule runner needs it (preprocessing, include
// path, the LogError translation).
void PreparaScript(TScript& oScript);
} // namespace bancos
