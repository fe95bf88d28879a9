#pragma once
// What the account and third-party pickers decide, apart from their
// windows: how a typed key is resolved (a code, a "." shorthand, a name
// fragment, ">" to position instead of filter), when exactly one record
// answers without any window, and the in-memory lists the windows show,
// with their ranges and column filters. Plain QtCore: tested without a
// display. The windows (TFrmSelCuenta, TFrmSelTercero) only show these.
//
// Column filters work as the pickers' filter bar does: a text matches
// anywhere in the column's value, and a text ending in "%" matches only
// values that begin with the text before it. Letter case and Spanish
// accents are ignored; "%" and "_" elsewhere in the text are plain
// characters.

#include "platform/sql/MemDataset.h"
#include "services/TCiHash.h"
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// Whether a column value passes a column filter (see above).
bool FiltroColumnaCoincide(const QString& cValor, const QString& cFiltro);
// Text folded for comparisons: lower case, accents dropped.
QString PliegaTexto(const QString& cTexto);

// ---------------------------------------------------------------- accounts

// The account picker's list: CODIGO, NOMBRE, TIPO of every account, by code.
class TListaCuentas {
public:
    // Captions of the ranges 1 to 5.
    static QStringList Rangos();

    TListaCuentas();
    std::shared_ptr<vsql::MemDataset> oDs() const { return m_oDs; }
    // Reloads from the company (DatasetCuentas) and applies the range again.
    void Carga();
    bool lCargada() const { return m_lCargada; }
    // Loads the list on first use, or again when its reload flag was raised
    // or another company was opened since; clears the flag.
    void CargaSiHaceFalta();

    int nRango() const { return m_nRango; }
    // 1 all, 2 customers (43, 44), 3 suppliers (40, 41), 4 expenses (6), 5 income (7).
    void SetRango(int nRango);
    QString cFiltroCodigo() const { return m_cFiltroCodigo; }
    QString cFiltroNombre() const { return m_cFiltroNombre; }
    void SetFiltroCodigo(const QString& cFiltro);
    void SetFiltroNombre(const QString& cFiltro);
    // Range back to 1 without applying it, column filters emptied.
    void Reset();
    // Drops every filter (range and columns).
    void QuitaFiltros();

    int nFilas() const { return m_oDs->rowCount(); }
    QString cCodigo(int nFila) const;
    QString cNombre(int nFila) const;
    // First visible row whose code begins with the text; -1 when none.
    int Localiza(const QString& cPrefijo) const;
    // A new account added to the list without reloading it; its row.
    int Anade(const QString& cCodigo, const QString& cNombre, const QString& cTipo);

private:
    void aplica();
    std::shared_ptr<vsql::MemDataset> m_oDs;
    bool m_lCargada = false;
    int m_nEmpresa = 0;
    int m_nRango = 1;
    QString m_cFiltroCodigo;
    QString m_cFiltroNombre;
};

// How the picker is to be shown when a key does not resolve by itself.
struct TPeticionCuenta {
    enum Clave { Vacia, Codigo, Nombre };
    Clave nClave = Vacia;
    QString cClave;        // the key, without the ">" of locate mode
    bool lLocalizar = false;
    int nRango = 0;        // 0: leave the range alone
    // Applies the pre-filter to the list (after its Reset) and gives the
    // row to stand on (-1: the first).
    int Prepara(TListaCuentas& oLista) const;
};

// Steps that need no window: true when the key names exactly one account
// (by code prefix or, for text, by the start of its name) and lForce does
// not ask for the picker; then code, name and balance hold the account.
// Otherwise false, and oPeticion says how to open the picker.
bool ResuelveCuenta(QString& cCodigo, QString& cNombre, double& nSaldo, bool lForce, int nRango,
                    TPeticionCuenta& oPeticion);

// ---------------------------------------------------------------- third parties

// The third-party picker's list: every column of Terceros, by code.
class TListaTerceros {
public:
    // Captions of the modes 1 to 5.
    static QStringList Modos();
    // Role flag and role account column of a mode 2..5 (empty otherwise).
    static QString CampoRol(int nModo);
    static QString CampoCuenta(int nModo);

    TListaTerceros();
    std::shared_ptr<vsql::MemDataset> oDs() const { return m_oDs; }
    void Carga();
    bool lCargada() const { return m_lCargada; }
    void CargaSiHaceFalta();

    int nModo() const { return m_nModo; }
    // Applies a mode, keeping the column filters typed.
    void SetRango(int nModo);
    // The account column shows this field and is visible, or not.
    QString cCampoCuenta() const { return m_cCampoCuenta; }
    bool lCuentaVisible() const { return m_lCuentaVisible; }

    // Column filters: 0 code, 1 name, 2 account, 3 tax id.
    enum Columna { ColCodigo = 0, ColNombre, ColCuenta, ColCif, NUM_COLUMNAS };
    QString cFiltro(int nCol) const { return m_aFiltros[nCol]; }
    void SetFiltro(int nCol, const QString& cFiltro);
    void BorrarFiltros();
    // Mode to 1 without applying it, every filter dropped; the account
    // column keeps the field and visibility it had.
    void Reset();

    int nFilas() const { return m_oDs->rowCount(); }
    QVariant Valor(int nFila, const QString& cCampo) const;
    // The row's whole record, by column name.
    TCiHash Registro(int nFila) const;
    // A new third party added without reloading; its row.
    int Anade(const TCiHash& oRegistro);

private:
    void aplica();
    std::shared_ptr<vsql::MemDataset> m_oDs;
    bool m_lCargada = false;
    int m_nEmpresa = 0;
    int m_nModo = 1;
    QString m_cCampoCuenta;
    bool m_lCuentaVisible = false;
    QString m_aFiltros[NUM_COLUMNAS];
};

struct TPeticionTercero {
    QString cClave;          // the key after the shorthand and normalisation
    bool lNumerica = true;
    bool lCuenta = false;    // account-like: filters the account column
    int nModo = 0;
    std::optional<TCiHash> oEncontrado;  // found by the shorthand (lForce)
    void Prepara(TListaTerceros& oLista) const;
};

// Steps that need no window: the record when the key names a third party
// (shorthand, code or role account) and lForce does not ask for the
// picker; otherwise nullopt and oPeticion says how to open it.
std::optional<TCiHash> ResuelveTercero(const QVariant& xClave, bool lForce, int nModo, TPeticionTercero& oPeticion);

// Raise the reload flags of the two pickers' lists (after an account or a
// third party is saved or deleted); opening a company raises both.
bool CUENTASFORZARREFRESCO();
bool TERCEROSFORZARREFRESCO();
