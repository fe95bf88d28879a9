#pragma once
// The tax agency's key lists kept in the master database, as the tax-key
// windows show them: the invoice-type and regime keys of the SII, the
// extra values of an invoice with the description of each, and the
// withholding recipient keys with their subkeys.

#include "platform/sql/Dataset.h"
#include "platform/sql/MemDataset.h"
#include <QString>
#include <memory>

class TClavesAeat {
public:
    // "SF" invoice-type keys, "SR" regime keys.
    static QString OrigenFactura() { return QStringLiteral("SF"); }
    static QString OrigenRegimen() { return QStringLiteral("SR"); }

    // The caption of the key list of an origin ("SF"/"SR") and invoice kind
    // (1 received, 2 issued).
    static QString CaptionClaveOp(const QString& cOrigen, int nTipo);
    // The keys of that origin and kind, ordered by key.
    static vsql::Dataset ClavesOp(const QString& cOrigen, int nTipo);

    // The text shown under an extra value: its description and, when it has
    // them, the values it may take.
    static QString DescripcionExtra(const QString& cDescrip, const QString& cValores);
    // The same for a row of the invoice's list of extra values.
    static QString DescripcionExtra(const vsql::AbstractDataset& oLista, int nFila);

    // Recipient keys (rows without subkey) and every subkey, read from the
    // master; columns CLAVE, SUBCLAVE, NOMBRE.
    static std::shared_ptr<vsql::MemDataset> PerceptorClaves();
    static std::shared_ptr<vsql::MemDataset> PerceptorSubclaves();
    // Shows only the subkeys of cClave.
    static void FiltraSubclaves(vsql::MemDataset& oSubclaves, const QString& cClave);
};
