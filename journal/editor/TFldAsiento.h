#pragma once
// The entry editor page: header (journal, date, number), the grid of lines
// typed with the keyboard alone, running totals, the active account, tags,
// and the panel of lines to reconcile. Every decision is TAsientoEditor's;
// the page shows it and passes the user's keys on.
//
// Keys of the grid: Enter or Tab accepts a cell and moves to the next one;
// after the amount the line is stored and, while a new entry does not
// balance, the next line starts by itself with the side and the amount that
// balance it. Enter on an empty grid (or Insert) starts a line, Escape in a
// line just started drops it, Delete removes the current line, "+" and "-"
// in the side column mean "D" and "H", F2 (or F4) in the account column opens
// the account picker. Alt+A saves.
//
// Pages of other subsystems are reached by key and by method name, so this
// page names none of them: EDITASIENTO opens "Factura" for an invoice's
// entry and calls its Q_INVOKABLE Edit(qint64); VerExtracto opens
// "Extracto" and calls its Q_INVOKABLE CargaCuenta(QString code, QString
// name). The manual resolution of bank movements hosts this page in bank
// mode (DesdeBancos) and receives the entry through OnAsientoBanco.

#include "journal/editor/TAsientoEditor.h"
#include "shell/TFormFolder.h"
#include <functional>
#include <memory>

class QAbstractItemModel;
class QStyledItemDelegate;
class TVlmNoEdit;
class TVlmComponent;
class TLineasModelo;
class TLineasDelegado;
class TModeloLista;
class TReport;

class TFldAsiento : public TFormFolder {
    Q_OBJECT
public:
    // Then New() builds it, as for every page.
    TFldAsiento(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    ~TFldAsiento() override;

    TAsientoEditor oEd;
    TAsientoContable& oAsiento() { return oEd.oAsiento; }

    // The lines grid (the page's own; the base's generic grid is not used
    // because these keys are the editor's).
    TVlmBrowse* oBrowse = nullptr;
    TVlmComboBox* oCboTipo = nullptr;
    TVlmDateEdit* oDatFecha = nullptr;
    TVlmNoEdit* oEdAsiento = nullptr;
    TVlmNoEdit* oEdCuenta = nullptr;
    TVlmNoEdit* oEdSaldo = nullptr;
    TVlmNoEdit* oEdDebe = nullptr;
    TVlmNoEdit* oEdHaber = nullptr;
    TVlmNoEdit* oEdDifer = nullptr;
    TVlmListBox* oLbxEtiq = nullptr;
    TVlmHyperlink* oHypEtiq = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnCancel = nullptr;
    TVlmBevel* oBvConcil = nullptr;
    TVlmSplitter* oSpAsi = nullptr;
    TVlmButton* oBtnBusImp = nullptr;
    TVlmNoEdit* oEdBusImp = nullptr;
    TVlmButton* oBtnBusCta = nullptr;
    TVlmNoEdit* oEdBusCta = nullptr;
    TVlmButton* oBtnConcil = nullptr;
    TVlmGroupBox* oGbConcil = nullptr;
    TVlmBrowse* oBrwConcil = nullptr;

    // Modes; false when the page could not open the entry (it then closes).
    Q_INVOKABLE bool Alta();
    Q_INVOKABLE bool Edit(qint64 nAsiento);
    bool DesdeBancos(const TMovimientoBanco& oMov, const TAsientoContable* pAsiento = nullptr);
    // Bank mode: the host receives the copy of the entry (Aceptar) and is
    // closed by Cancelar.
    std::function<void(TAsientoContable oCopia)> OnAsientoBanco;
    std::function<void()> OnCerrarBanco;

    void ActualizaDatos();
    void ActualizaTotales();
    void ActualizaCuenta();
    void VerExtracto();
    // The entry as a listing: account, text, debit and credit with totals.
    std::unique_ptr<TReport> Report() const;
    void PrintReport() override;
    void PreviewReport() override;
    void ExcelReport() override;
    void Conciliacion();
    bool CerrarPagina();
    void SetOptionLists() override;
    void BtnOkClick();
    bool HayCambiosSinGuardar() const override;
    bool GuardaCambios() override;
    // Deferred work after the grid stored (nWParam 1) or deleted a line.
    void WMMorven(int nWParam);

    // Grid operations (also the keys and the option list's entries).
    void AnadeLinea();
    void EditaLinea();
    void SuprimeLinea();
    int nFilaActual() const;

    // Called by the grid's cell editors.
    void SalidaCelda(int nFila, int nCol, bool lAdelante);
    void EscapeCelda(int nFila);
    void BuscaCuentaCelda(int nFila, const QString& cTexto);

protected:
    void CreateForm() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void muestraCabecera();
    void muestraTotales();
    void muestraCuenta();
    void editaCelda(int nFila, int nCol);
    // Back from the account picker: the page's window active again.
    void activaVentana();
    // Leaving the date (Enter, or Tab with lTab): checked, then on to the lines.
    void fechaSalida(bool lTab = false);
    void leeEtiquetas();
    void marcaEtiquetas();
    void cambiaEstado();
    void cierra();
    // "&Aceptar": true when the entry was saved (or had nothing to save).
    bool graba();
    TLineasModelo* m_oModelo = nullptr;
    TLineasDelegado* m_oDelegado = nullptr;
    TModeloLista* m_oModConcil = nullptr;
    bool m_lMostrando = false;  // header being filled: no lModify
    bool m_lCerrando = false;
};

// Registers the page under its key ("Asiento") in the page registry.
void RegistraPaginasDiario();

// Opens an entry for editing in the main window: the invoice editor for an
// invoice's entry, this editor otherwise. False (after telling the user)
// when the entry does not exist.
bool EDITASIENTO(qint64 nAsiento);
