#pragma once
// "Información sobre tipo de perceptores": the withholding recipient keys
// and, beside the current one, its subkeys. Read only; the user reads the
// key and types it. The invoice editor's windows of tax keys sit beside
// it: the third-party dialog, lower in the layers, opens this one.

#include "shell/TForm.h"
#include "platform/sql/MemDataset.h"
#include <memory>

class TVlmDbBrowse;

class TFrmPercepInfo : public TForm {
    Q_OBJECT
public:
    explicit TFrmPercepInfo(QWidget* oParent = nullptr);

    std::shared_ptr<vsql::MemDataset> oClaves;
    std::shared_ptr<vsql::MemDataset> oSubclaves;
    TVlmDbBrowse* oBrwClaves = nullptr;
    TVlmDbBrowse* oBrwSubclaves = nullptr;

    // Shows the subkeys of the current key.
    void ClaveChange();
};
