#pragma once
// The SII invoice-type keys or regime keys of received or issued invoices,
// read only, opened by the information buttons beside the key fields of the
// invoice editor and of TFrmAeatExtra.

#include "shell/TForm.h"
#include "platform/sql/Dataset.h"
#include <memory>

class TVlmDbBrowse;

class TFrmClaveOpInfo : public TForm {
    Q_OBJECT
public:
    explicit TFrmClaveOpInfo(QWidget* oParent = nullptr);

    std::shared_ptr<vsql::Dataset> oLista;
    TVlmDbBrowse* oBrowse = nullptr;

    // nTipo 1 received, 2 issued; shown modally.
    void ShowClaveFactura(int nTipo);
    void ShowClaveRegimen(int nTipo);
    void ShowClave(const QString& cOrigen, int nTipo);
    // The caption and the list of ShowClave, without showing the window.
    void Prepara(const QString& cOrigen, int nTipo);
};
