#pragma once
// The pages' tests: the books of EstadosFixture, a user with every right,
// the statement pages registered and a tab folder to open them in.
#include "tests/statements/EstadosFixture.h"

#include "components/TVlmControls.h"
#include "components/TVlmThemeManager.h"
#include "shell/TPageRegistry.h"
#include "statements/Estados.h"

namespace est {

struct PaginasTest : EstadosTest {
    struct TFinTema {
        ~TFinTema() { vlmThemeManagerEnd(); }
    } oFinTema;
    TVlmTabsFolder oFolder;

    void SetUp() override
    {
        EstadosTest::SetUp();
        OSRV->SetUserRights(false, false, false);
        RegistraPaginasEstados();
    }
    template <class TPagina>
    TPagina* abre(const QString& cKey)
    {
        auto* p = static_cast<TPagina*>(TPageRegistry::Create(cKey, &oFolder));
        if (p)
            p->New();
        return p;
    }
};

} // namespace est
