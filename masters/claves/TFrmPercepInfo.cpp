/*
 * Read-only window with the withholding recipient keys on the left and, on the right, the subkeys
 * of the current key. Both lists come from TClavesAeat; the subkey list is a single dataset that
 * FiltraSubclaves filters in place each time the current key changes, after which it is handed to
 * its grid again.
 */
#include "masters/claves/TFrmPercepInfo.h"

#include "masters/claves/TRejillaClaves.h"
#include "masters/core/TClavesAeat.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TFrmPercepInfo::TFrmPercepInfo(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    setWindowTitle(QStringLiteral("Información sobre tipo de perceptores"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    oClaves = TClavesAeat::PerceptorClaves();
    oSubclaves = TClavesAeat::PerceptorSubclaves();

    auto* h = new QHBoxLayout(this);
    auto* v1 = new QVBoxLayout;
    v1->addWidget(new TVlmLabel(QStringLiteral("Clave:"), this));
    oBrwClaves = CreaRejillaClaves(this, oClaves,
                                   {{QStringLiteral("Clave"), QStringLiteral("CLAVE"), 50},
                                    {QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 0}},
                                   40);
    oBrwClaves->setObjectName(QStringLiteral("BrwClaves"));
    v1->addWidget(oBrwClaves, 1);
    auto* v2 = new QVBoxLayout;
    v2->addWidget(new TVlmLabel(QStringLiteral("Subclave:"), this));
    // Filtered before its grid is built, so the grid starts from filtered rows; ClaveChange below
    // filters again for the current key.
    TClavesAeat::FiltraSubclaves(*oSubclaves, QString());
    oBrwSubclaves = CreaRejillaClaves(this, oSubclaves,
                                      {{QStringLiteral("Subclave"), QStringLiteral("SUBCLAVE"), 70},
                                       {QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 0}},
                                      80);
    oBrwSubclaves->setObjectName(QStringLiteral("BrwSubclaves"));
    v2->addWidget(oBrwSubclaves, 1);
    // The keys' names are the longer ones: most fit in their two lines.
    h->addLayout(v1, 3);
    h->addLayout(v2, 2);
    connect(oBrwClaves->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ClaveChange(); });
    // Called by hand because the current index was already put on the first key when its grid was
    // built, before this connect, so no row change reports it.
    ClaveChange();
    setFixedSize(1180, 640);
}

void TFrmPercepInfo::ClaveChange()
{
    // With no current key the filter receives an empty key.
    const int nFila = oBrwClaves->currentIndex().isValid() ? oBrwClaves->currentIndex().row() : -1;
    const QString cClave = nFila >= 0 ? oClaves->value(nFila, QStringLiteral("CLAVE")).toString() : QString();
    TClavesAeat::FiltraSubclaves(*oSubclaves, cClave);
    oBrwSubclaves->setDataset(oSubclaves);  // the grid reads the filtered rows again
}
