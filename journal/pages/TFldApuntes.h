#pragma once
// The journal page ("Diario", key "Apuntes"): every line of one journal on
// one date, stepping to the previous or next date with lines (buttons or the
// keys "A" and "S"), totals, the active account and the entry colours; and
// the work-session page ("Sesión", key "Sesion"): the lines of the entries
// the logged user saved since the company was opened. Both start the entry
// editor for new and existing entries and refresh when it saves.
//
// Pages of other subsystems are reached by key and by method name, so these
// pages name none of them: "Factura" and "CobrosPagos" are put in new mode
// through their Q_INVOKABLE Alta(), "Extracto" loads an account through its
// Q_INVOKABLE CargaCuenta(QString code, QString name). While a key is not
// registered its entry in the option lists stays disabled. So do the
// operations whose dialogs are not part of the program yet (the journal
// print, the notes of an entry, the reconciliation date, the dates with
// notes).

#include "journal/pages/TModeloApuntes.h"
#include "journal/pages/TVistaApuntes.h"
#include "shell/TFormFolder.h"
#include "shell/TFrmMainLink.h"
#include <memory>

class TVlmNoEdit;

// What both pages share: the grid over the lines, the active account and
// the totals, opening the editors.
class TFldApuntesBase : public TFormFolder {
    Q_OBJECT
public:
    TFldApuntesBase(TVlmTabsFolder* oFolder, const QString& cCaption, TFormFolder* oFromPage);

    virtual TVistaApuntes& oVista() = 0;
    const TVistaApuntes& oVista() const { return const_cast<TFldApuntesBase*>(this)->oVista(); }
    TModeloApuntes* oModelo() const { return m_oModelo; }
    int nFilaActual() const;

    TVlmNoEdit* oEdNombre = nullptr;
    TVlmNoEdit* oEdSaldo = nullptr;
    TVlmNoEdit* oEdDebe = nullptr;
    TVlmNoEdit* oEdHaber = nullptr;
    TVlmNoEdit* oEdDifer = nullptr;

    void CalculaTotales();
    virtual void GetCuentaInfo();
    // New documents; nothing for a read-only user.
    void AddAsiento();
    void AddFactura();
    void AddCobroPago();
    void AddRecord() override { AddAsiento(); }
    void EditRecord() override;
    void DeleteRecord() override;
    void VerExtracto();

    // The editor page of a key, opened from this page (it refreshes this
    // one after saving); nullptr when the key has no page.
    TFormFolder* AbrePagina(const QString& cKey);

protected:
    // With the user's automatic refresh a page shown again reads its lines
    // again (entries may have been saved from other pages meanwhile).
    void showEvent(QShowEvent* e) override;
    // Journal and date a new document takes (an empty journal or date: the
    // editor's own default); a new entry may take another journal.
    virtual QString cDiarioNuevo() const = 0;
    virtual QString cDiarioAsiento() const { return cDiarioNuevo(); }
    virtual QDate dFechaNueva() const = 0;
    virtual bool lTotalesEnColor() const { return false; }
    // Builds the grid with these columns into the layout.
    void creaRejilla(QList<TModeloApuntes::TColumna> aCols);
    // The lines were read again: grid, totals, active account.
    void muestraDatos();
    QList<TOpcion> opcionesMantenimiento();
    TModeloApuntes* m_oModelo = nullptr;
};

class TFldApuntes : public TFldApuntesBase {
    Q_OBJECT
public:
    TFldApuntes(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    TVistaDiario oDiario;
    TVistaApuntes& oVista() override { return oDiario; }

    TVlmComboBox* oCboTipo = nullptr;
    TVlmDateEdit* oDatFecha = nullptr;
    TVlmButton* oBtnAnterior = nullptr;
    TVlmButton* oBtnSiguiente = nullptr;
    TVlmButton* oBtnNotas = nullptr;

    // Reads the lines of the journal and date shown.
    void SetData() override;
    void DiarioAnterior();
    void DiarioSiguiente();
    void DeleteDiario();
    void CambiaColor(int nColor);
    void SetOptionLists() override;
    // Shows one journal on one date (pages of other subsystems call it by name).
    Q_INVOKABLE void MuestraDiario(const QString& cDiario, const QDate& dFecha);

protected:
    void CreateForm() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    QString cDiarioNuevo() const override { return oDiario.cTipo; }
    QDate dFechaNueva() const override { return oDiario.FechaNueva(); }
    bool lTotalesEnColor() const override { return true; }

private:
    void carga(int nMover);
    void menuRejilla(const QPoint& oPos, int nCol, int nRow);
    bool m_lCargando = false;
};

class TReport;

class TFldSesion : public TFldApuntesBase {
    Q_OBJECT
public:
    TFldSesion(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);

    TVistaSesion oSesion;
    TVistaApuntes& oVista() override { return oSesion; }

    TVlmNoEdit* oEdTipo = nullptr;
    TVlmNoEdit* oEdFecha = nullptr;

    void SetData() override;
    // Journal, date, name and balance of the current row.
    void UpdControls();
    void GetCuentaInfo() override { UpdControls(); }
    void SetOptionLists() override;
    // The session's journal as a listing: two printed lines per journal
    // line (its text, then the account's name), debit and credit totalled.
    std::unique_ptr<TReport> Listado() const;
    // nTipo 1 prints, 2 previews, 3 exports to the spreadsheet.
    void Report(int nTipo);
    void PrintReport() override { Report(1); }
    void PreviewReport() override { Report(2); }
    void ExcelReport() override { Report(3); }

protected:
    void CreateForm() override;
    QString cDiarioNuevo() const override;
    QString cDiarioAsiento() const override { return {}; }
    QDate dFechaNueva() const override;
};

// Registers both pages under their keys ("Apuntes", "Sesion").
void RegistraPaginasApuntes();
