#pragma once
// The invoice editor page ("Factura"): kind, dates, document, third party,
// three VAT lines, the transfer of the bases, withholding, cash and dues,
// direct payment, till receipts, SII keys, cash basis and tags, typed with
// the keyboard alone. Every figure and check is TFacturaEditor's; the page
// shows its values, writes into them what the user types and runs its
// operations when a field is left.
//
// Keys: Tab (and Enter, when the user's Enter navigation is on) move on in
// the order of the form; the underlined letters of the captions jump to
// their fields; F2 (or F4) in the third party, transfer and direct-payment accounts
// opens the picker; amounts are typed "1234,5" (the keypad's point is a
// comma) and shown "1.234,50"; Alt+A accepts.
//
// Pages and dialogs of later subsystems are reached by name: "Pagos" opens
// the page "CriterioCaja" and the attachment button the action
// "EDITNOTAFACTURA" when they are registered, and stay disabled otherwise.

#include "invoices/editor/TFacturaEditor.h"
#include "shell/TFormFolder.h"
#include <QHash>
#include <QSet>
#include <array>
#include <functional>

class QDateEdit;
class QLineEdit;
class TVlmNoEdit;

class TFldFactura : public TFormFolder {
    Q_OBJECT
public:
    TFldFactura(TVlmTabsFolder* oFolder, TFormFolder* oFromPage = nullptr);
    ~TFldFactura() override;

    TFacturaEditor oEd;
    TFacturaContable& oFactura() { return oEd.oFactura; }

    TVlmRadio* oRadRecibida = nullptr;
    TVlmRadio* oRadEmitida = nullptr;
    TVlmDateEdit* oDatFecha = nullptr;
    TVlmDateEdit* oDatFecha2 = nullptr;
    TVlmEdit* oEdDocum = nullptr;
    TVlmEdit* oEdAbona = nullptr;
    TVlmLabel* oLblRectifica = nullptr;  // the visible mark of a rectifying invoice
    TVlmLabel* oLblSujeto = nullptr;
    TVlmEdit* oEdSujeto = nullptr;
    TVlmNoEdit* oEdSujCta = nullptr;
    TVlmNoEdit* oEdSujNom = nullptr;
    TVlmNoEdit* oEdSujCif = nullptr;
    TVlmNoEdit* oEdSujPais = nullptr;
    TVlmEdit* oEdConcep = nullptr;
    std::array<TVlmLabel*, 4> aLblImportes{};  // type, base, quota, surcharge headers
    std::array<TVlmComboBox*, 3> oCboTipIva{};
    std::array<TVlmEdit*, 3> oEdBase{}, oEdIva{}, oEdRec{};
    TVlmNoEdit* oEdTotalBase = nullptr;
    TVlmNoEdit* oEdTotalIva = nullptr;
    TVlmNoEdit* oEdTotalRec = nullptr;
    TVlmNoEdit* oEdTotalFra = nullptr;
    TVlmCheckBox* oChkIvaNoCalc = nullptr;
    std::array<TVlmEdit*, 3> oEdTrasCta{}, oEdTrasImp{};
    std::array<TVlmNoEdit*, 3> oEdTrasNom{};
    TVlmNoEdit* oEdTrasTotal = nullptr;
    TVlmEdit* oEdBaseRet = nullptr;
    TVlmEdit* oEdPorRet = nullptr;
    TVlmEdit* oEdCuotaRet = nullptr;
    TVlmNoEdit* oEdAsiento = nullptr;
    TVlmCheckBox* oChkNoAsiento = nullptr;
    TVlmComboBox* oCboFpago = nullptr;
    TVlmEdit* oEdContado = nullptr;
    TVlmCheckBox* oChkDirecto = nullptr;
    TVlmEdit* oEdCtaDirecto = nullptr;
    TVlmNoEdit* oDesCtaDirecto = nullptr;
    std::array<TVlmDateEdit*, 3> oDatVto{};
    std::array<TVlmEdit*, 3> oEdPago{};
    TVlmNoEdit* oEdTotalPagos = nullptr;
    TVlmCheckBox* oChkVtoNoCalc = nullptr;
    TVlmEdit* oEdTiqIni = nullptr;
    TVlmEdit* oEdTiqFin = nullptr;
    TVlmEdit* oEdClaveFac = nullptr;
    TVlmEdit* oEdClaveReg = nullptr;
    TVlmButton* oBtnClaveFac = nullptr;
    TVlmButton* oBtnClaveReg = nullptr;
    TVlmButton* oBtnAeatInfo = nullptr;
    TVlmCheckBox* oChkCriterioCaja = nullptr;
    TVlmButton* oBtnCriterioCaja = nullptr;
    TVlmListBox* oLbxEtiq = nullptr;
    TVlmHyperlink* oHypEtiq = nullptr;
    TVlmButton* oBtnOk = nullptr;
    TVlmButton* oBtnOkClip = nullptr;
    TVlmButton* oBtnCancel = nullptr;

    // Modes (the contract of the journal pages and EDITASIENTO). Alta takes
    // the issue date from the page's "dFecha" property when it holds one.
    Q_INVOKABLE bool Alta(const QString& cTipo = QStringLiteral("S"));
    Q_INVOKABLE bool Edit(qint64 nAsiento);
    // Inside the manual resolution of bank movements: Accept hands the
    // invoice to OnFacturaBanco, Cancel calls OnCerrarBanco.
    bool DesdeBancos(const TMovimientoBanco& oMov, const TFacturaContable* pFactura = nullptr);
    std::function<void(TFacturaContable oFactura)> OnFacturaBanco;
    std::function<void()> OnCerrarBanco;

    // The entry number saved, 0 when a check stopped it, -1 when saving
    // failed or the invoice was handed to the bank window.
    qint64 BtnOkClick();
    bool HayCambiosSinGuardar() const override;
    bool GuardaCambios() override;
    void BtnOkClipClick();
    // Recalculation from the event loop, after the current event.
    void ForzarRecalculo();
    void WMMorven(int nWParam);
    void VerDiario();
    void VerExtracto();
    void InvertColors();
    void SetOptionLists() override;
    // The form shown again from the editor's values.
    void Muestra();

protected:
    void CreateForm() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void lee();
    void salida(QWidget* w);
    void enfoca(TFacturaEditor::Foco n);
    void buscaSujeto();
    void buscaTrasCta(int i);
    void buscaCtaDirecto();
    void claveInfo(bool lRegimen);
    void aeatInfo();
    void pagosCaja();
    void cierra();
    void activaVentana();
    bool m_lMostrando = false;
    bool m_lEnSalida = false;
    QHash<QWidget*, std::function<void()>> m_hSalidas;
    QSet<QWidget*> m_aPendientes;  // exits queued, each run once
};

// Registers the page under its key ("Factura").
void RegistraPaginasFacturas();
