#pragma once
// The read-only grids of the tax-key windows: chosen columns of a dataset
// under their own titles, rows of a fixed height, alternate colours, long
// texts wrapped.

#include "components/TVlmControls.h"
#include <QStringList>

struct TColumnaClave {
    QString cTitulo;
    QString cCampo;
    int nAncho = 0;  // 0: takes the rest of the width
};

// A grid over oDs showing aColumnas, rows nAlto pixels high.
TVlmDbBrowse* CreaRejillaClaves(QWidget* oPadre, std::shared_ptr<vsql::AbstractDataset> oDs,
                                const QList<TColumnaClave>& aColumnas, int nAlto);
