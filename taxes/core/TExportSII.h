#pragma once
// The SII register message: the invoices of one book still to be sent,
// as the SOAP 1.1 envelope the tax agency's SII web services take
// (SuministroLR / SuministroInformacion, version 1.1), one supply element
// with its header and one register element per invoice.
//
// The invoices come from the services' DatasetSII (one book, by date);
// the sending page checks them before. Postponed (-1), not applicable (-4),
// accepted (above 0) and refused by that check (-2) invoices are left out.

#include "platform/sql/Dataset.h"
#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <functional>

// The Spanish tax id as the agency's records take it: without "-", a
// shortened id zero-padded to its 9 characters, upper-cased.
QString GETNIF(const QString& cCif);

class TExportSII {
public:
    // The agency's service paths, in their published order.
    static const QStringList aEndPoint;
    // The most register elements the service takes in one message.
    static constexpr int nMaxRegistros = 10000;

    const vsql::AbstractDataset* oFacs = nullptr;
    QString cTipo = QStringLiteral("R");                    // "R" issued, "S" received
    QString cLibro = QStringLiteral("FacturasEmitidas");  // or "FacturasRecibidas"
    // The company's name and tax id (the open company's when empty).
    QString cTitular, cNifTitular;
    // Raised with the number of the next row after each row.
    std::function<void(int nFila)> OnProgress;

    // The message of the invoices to send (the first one when they are
    // more than one message can carry).
    QString Generar();
    // Every message, each with up to nMaxRegistros invoices; a selection
    // with nothing to send gives one envelope with an empty body.
    QStringList Mensajes();
    // The same messages as the UTF-8 text that is written and sent: the one
    // way they are built (the others convert it).
    QList<QByteArray> MensajesUtf8();
    QString EndPoint() const;
    // Rows left out because a rectifying invoice of type "S" has no
    // rectified amounts (the agency refuses it without them).
    QList<int> aOmitidas;

    // The text rule: &, < and > escaped.
    static QString Texto(const QString& c);
    // Whether a row is still to send (its state is empty, 0, -2 or -3); the
    // message carries those the check did not refuse (all but -2).
    static bool lPorEnviar(const QVariant& uAeat);
    // Whether a row goes in the message: to send and not refused by the
    // check (empty, 0 or -3).
    static bool lEnMensaje(const QVariant& uAeat);
    // Whether an invoice of that type key may name no counterpart: an issued
    // simplified invoice, its rectification, or a summary entry of tickets.
    static bool lSinContraparte(const QString& cClaveFac, bool lEmitida);

private:
    // The selection's columns the builder reads, found once per run.
    enum Col {
        cAeat, cFecha, cNumDoc, cNombre, cCif, cCifTipo, cCifPais, cClaveFac, cClaveReg, cAbonaDoc, cFechaAbono, cTiqIni,
        cTiqFin, cTotal, cConcepto, cAeatExtra, cSituaInm, cRefCatastro, cTrasCta1, cCausa, cBaseAbono, cCuotaAbono,
        cRecAbono, cBase1, cTipoIva1, cTipoRec1, cIva1, cRec1, nCols = cBase1 + 15
    };
    void registro(int nFila, QByteArray& c) const;
    bool lOmitir(int nFila) const;
    QVariant v(int nFila, int nCol) const;
    int m_aCols[nCols] = {};
};
