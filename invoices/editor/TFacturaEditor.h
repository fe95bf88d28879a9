#pragma once
// What the invoice editor decides, without any window: the VAT-type lists of
// the kind, the quotas with their per-country rates, the totals, the
// transfer of the bases, the withholding quota, the split of the amount into
// cash and up to three dues, when "Aceptar" may be pressed, the proposal of
// the two SII keys, the checks of "Aceptar", the save, the third party's
// remembered choices and the reset for the next invoice. TFldFactura shows
// these values and writes into them what the user types.
//
// Amounts are rounded through the one shared rounding and added in whole
// cents, so what the page shows adds up the way the books will.

#include "invoices/TFacturaContable.h"
#include "journal/editor/TAsientoEditor.h"
#include "services/TCiHash.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>

class TFacturaEditor {
public:
    TFacturaEditor();

    // Columns of a VAT-type row (as ArrayTiposIva gives them), 1-based.
    enum ColIva {
        Codigo = 1, Nombre, Iva, Recargo, CuentaIva, CuentaRec, AutoRep, CuentaIvaAuto, ClaveHacienda, OnLine,
        EsIGIC, SiiRepCuotaCeroTipo, SiiRepCuotaCeroClave, SiiRepCuotaCeroExport
    };

    // ---------------------------------------------------------------- lists
    QList<QVariantList> aIvaSop, aIvaRep;  // in use, by code
    QStringList aFormasPago;               // "code: name"
    QStringList aEtiquetasEmpresa;         // the company's tags
    // Reads the lists of the open company (the page's initialisation).
    void CargaListas();

    // ---------------------------------------------------------------- values of the page
    int nTipo = 0;  // 1 received, 2 issued, 0 not yet set
    QString cLblSujeto = QStringLiteral("&Proveedor:");
    QDate dFecha, dFecha2;
    QString cDocum, cAbona;
    std::optional<TCiHash> hAbono;
    QString cSujeto;  // the third party's search text (its code once found)
    std::optional<TCiHash> oSujeto;
    QString cSujCta, cSujNom, cSujCif, cSujPais;
    QString cConcep;
    QStringList aItemsIva;                   // the items of the three VAT lists
    std::array<int, 3> aPosIva{-1, -1, -1};  // chosen item of each list, -1 none
    std::array<double, 3> aBase{}, aIva{}, aRec{};
    QString cLblIva = QStringLiteral("Cuota"), cLblRec = QStringLiteral("Recargo");
    double nTotalBase = 0, nTotalIva = 0, nTotalRec = 0, nTotalFra = 0;
    bool lIvaNoCalc = false;
    std::array<QString, 3> aTrasCta, aTrasNom;
    std::array<double, 3> aTrasImp{};
    double nTrasTotal = 0;
    double nBaseRet = 0, nPorRet = 0, nCuotaRet = 0;
    int nPosFpago = -1;  // chosen payment method, -1 none
    double nContado = 0;
    std::array<QDate, 3> aVto;
    std::array<double, 3> aPago{};
    double nTotalPagos = 0;
    bool lVtoNoCalc = false;
    int nLastFpagoID = 0;
    bool lDirecto = false;
    QString cCtaDirecto, cDesCtaDirecto;
    qint64 nTiqIni = 0, nTiqFin = 0;
    QString cClaveFac, cClaveReg;
    bool lClaveFacUsuario = false, lClaveRegUsuario = false;  // typed, chosen or loaded
    bool lCriterioCaja = false;
    bool lPagosCaja = false;  // "Pagos" enabled
    QStringList aEtiquetas;   // ticked tags
    bool lSinAsiento = false;
    qint64 nAsientoMostrado = 0;

    bool lSujetoaIva = true, lSujetoaRec = false;
    bool lAlta = false, lModify = false, lROnly = false, lBanco = false;
    bool lAceptar = false;  // "&Aceptar" and the attachment button enabled
    // What keeps "&Aceptar" disabled, in the words the user reads beside
    // it; empty when it may be pressed.
    QString FaltaParaAceptar() const;
    QString cCaption = QStringLiteral("Facturas");
    QString cInfo;          // for the main window's information panel
    TFacturaContable oFactura;
    // The read-only test of the logged user, without message.
    std::function<bool()> bSoloLectura;

    QString cTipo() const { return nTipo == 2 ? QStringLiteral("R") : QStringLiteral("S"); }
    const QList<QVariantList>& aIvaTipo() const { return nTipo == 2 ? aIvaRep : aIvaSop; }
    QString TextoIva(int nLinea) const;  // 1..3: the list's shown text
    QString TextoFpago() const;
    // "Proveedor" / "Cliente" and their lower-case forms.
    QString cSujetoTitulo() const;
    QString cSujetoMinus() const;

    // ---------------------------------------------------------------- kind and rates
    void SetSoportado(bool lRecalcula = true);
    void SetRepercutido(bool lRecalcula = true);
    // The VAT-type row of a line (1..3), or its element at nCol when given;
    // an empty variant when the line has no known type.
    QVariant GetIvaInfo(int nLinea, int nCol = 0) const;
    std::optional<QVariantList> FilaIva(int nLinea) const;
    // The line's VAT rate for the country; sets the surcharge rate and the
    // column headers.
    double GetExCuotaIva(const QVariantList& aFila, const QString& cPais, double& nRecargo);
    static QString Cabecera(const QString& cTexto, double nPor);

    // ---------------------------------------------------------------- recalculation
    void CalculaImportes(bool lKeep = false);
    void CalculaIva(bool lKeep = false);
    void CalculaTraspaso(bool lKeep = false);
    void CalculaRetencion(bool lKeep = false);
    void CalculaVencimientos(bool lKeep = false);
    void CheckFactura();
    // Proposes the SII keys; nPos is the 1-based item of VAT list 1 (-1: the chosen one).
    void AeatCheck(int nPos = -1);

    // ---------------------------------------------------------------- typing and choosing
    void SetSujeto(const TCiHash& oTer);
    void LimpiaSujeto();
    void SetDocum();
    void ReglaRegimen();
    // A date typed: nullopt when it is within reach, else the message (the field is emptied).
    std::optional<QString> CompruebaFecha(const QDate& d) const;
    void BuscaAbono();
    void SinAsiento(bool lMarcado);
    void CambiaFpago(int nPos);
    // A transfer or direct-payment account looked up ("" empties both).
    void AsignaTrasCta(int nLinea, const QString& cCodigo, const QString& cNombre);
    // Leaving the third party field (or its button, lBoton): found, its
    // values, the concept, the recalculation and (not after the button) the
    // keys; not found, its fields emptied and the withholding rate 0 (the
    // button keeps what was typed). True when found.
    bool SalidaSujeto(const QString& cTexto, bool lBoton = false);
    // Leaving a transfer account (1..3; lBoton opens the picker) or the
    // direct-payment account: completed, looked up, shown or emptied.
    void SalidaTrasCta(int nLinea, const QString& cTexto, bool lBoton = false);
    void SalidaCtaDirecto(const QString& cTexto, bool lBoton = false);
    // The number at the start of a list text ("3: Transferencia" -> 3).
    static int NumeroInicial(const QString& cTexto);

    // ---------------------------------------------------------------- modes
    void Alta(const QString& cTipoFac = QStringLiteral("S"), const QDate& dPreset = QDate());
    bool Edit(qint64 nAsiento);
    void DesdeBancos(const TMovimientoBanco& oMov, const TFacturaContable* pFactura = nullptr);
    // Bank mode, new invoice: the base of line 1 that, with the VAT (and
    // surcharge) of its type, makes exactly the movement's amount; when no
    // base does, the VAT takes the cent left over. Called again when the
    // type of line 1 changes.
    void BaseDesdeBanco();
    double nImporteBanco = 0;   // the movement's amount (bank mode, new invoice)
    // The page filled from oFactura.
    void CargaFactura();
    void NuevaAlta();

    // ---------------------------------------------------------------- accepting
    enum Foco { SinFoco, FocoFecha, FocoDocum, FocoSujeto, FocoVto1, FocoCtaDirecto, FocoTrasCta1, FocoTrasCta2,
                FocoTrasCta3, FocoTrasImp1 };
    enum Resultado {
        Detenido,    // a check stopped it (nFoco says where to go)
        SinCambios,  // editing without a change: the page closes
        Devuelto,    // bank mode: oFactura is handed over
        Grabado,     // saved; adding prepared the next invoice
        Fallido,     // the save failed (the invoice told the user)
    };
    // The checks of "Aceptar" in order; false (message shown, nFoco set) at the first that stops.
    bool Comprueba();
    void CopiaAFactura();
    Resultado Graba();
    Foco nFoco = SinFoco;
    qint64 nAsientoGrabado = 0;

private:
    void preparaTipo(bool lEmitida);
    void limpiaImportes();
};
