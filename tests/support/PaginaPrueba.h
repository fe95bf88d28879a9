#pragma once
// A tab page of the kind inside a folder of its own, built and its rows
// read, for the window tests:
//
//   TPagina<TFldCuentas> oPag;
//   oPag->Selecciona(QStringLiteral("4300000001"));

#include "components/TVlmControls.h"

template <class TPage>
struct TPagina {
    TVlmTabsFolder oFolder;
    TPage* p = nullptr;
    TPagina()
    {
        p = new TPage(&oFolder);
        p->New();
    }
    TPage* operator->() { return p; }
};
