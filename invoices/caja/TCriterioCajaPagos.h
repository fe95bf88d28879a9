#pragma once
// The payments of one cash-basis invoice while the user corrects them: an
// in-memory copy of its CriterioCaja rows, the VAT types of its kind and
// the payment methods to choose from, and the save that replaces the
// invoice's rows in one transaction. Nothing reaches the books before Graba.

#include "platform/sql/MemDataset.h"
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class TCriterioCajaPagos {
public:
    // One payment as the dialog edits it.
    struct TPago {
        qint64 nAsientoFac = 0;
        qint64 nAsientoPag = 0;  // 0: entered by hand
        QDate dFecha;
        qint64 nCodIva = 0;
        qint64 nFPago = 0;       // the payment method's code
        double nBase = 0;
        double nIva = 0;
        QString cCuenta;
        QString cCheque;
        QString cIvaDes;
        QString cFpaDes;
    };
    struct TTipo {
        qint64 nCodigo = 0;
        QString cNombre;
        double nIva = 0;
        double nRec = 0;
        QString cTexto;  // "code: name ( Iva %: rate- Rec %: rate)"
    };
    struct TForma {
        qint64 nCodigo = 0;
        QString cNombre;
        QString cTexto;  // "code: name"
    };

    // Reads the invoice's rows, the VAT types of its kind ("S"/"R") and the
    // payment methods; false when the rows cannot be read.
    bool Carga(qint64 nAsientoFac, const QString& cIvaTipo);

    qint64 nAsientoFac() const { return m_nAsientoFac; }
    QString cIvaTipo() const { return m_cIvaTipo; }
    bool lModificado() const { return m_lModificado; }
    const QList<TTipo>& aTiposIva() const { return m_aTipos; }
    const QList<TForma>& aFormasPago() const { return m_aFormas; }
    std::shared_ptr<vsql::MemDataset> oFilas() const { return m_oDs; }

    int nPagos() const;
    TPago Pago(int nFila) const;
    // A new payment: by hand (entry 0) of this invoice, dated dHoy, with the
    // first VAT type and the first payment method.
    TPago PagoNuevo(const QDate& dHoy = QDate::currentDate()) const;

    // Positions in the lists (-1 when absent).
    int PosTipo(qint64 nCodigo) const;
    int PosForma(qint64 nCodigo) const;
    // VAT of a base at a type's rate, rounded once (0 for an unknown type).
    double CuotaDe(double nBase, qint64 nCodIva) const;
    static double Cuota(double nBase, double nPorcentaje);

    // Change the in-memory rows; descriptions are taken from the lists.
    void Anade(const TPago& oPago);
    bool Cambia(int nFila, const TPago& oPago);
    bool Suprime(int nFila);

    // Replaces every stored payment of the invoice by the in-memory rows in
    // one transaction (nothing when unchanged); false when it failed, with
    // the stored rows as they were.
    bool Graba();

private:
    void escribe(int nFila, const TPago& oPago);
    qint64 m_nAsientoFac = 0;
    QString m_cIvaTipo;
    bool m_lModificado = false;
    std::shared_ptr<vsql::MemDataset> m_oDs;
    QList<TTipo> m_aTipos;
    QList<TForma> m_aFormas;
};
