#pragma once
// The sample company of 2024, built in a temporary data root and open.

#include "muestra/TEmpresaPrueba.h"
#include "services/TContaServicios.h"
#include "tests/support/TTestCompany.h"

#include <gtest/gtest.h>

struct EmpresaDePrueba {
    TTestCompany oCo{[] {
        TTestCompany::TOptions o;
        o.lOpen = false;
        return o;
    }()};
    bool lAbierta = false;
    EmpresaDePrueba()
    {
        QString cError;
        lAbierta = oCo.isValid() && TEmpresaPrueba::Crea(2024, &cError) && OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero(), false);
        EXPECT_TRUE(lAbierta) << oCo.error().toStdString() << cError.toStdString();
    }
};
