/*
 * Holds the single screen implementation that the services talk to, which starts as the quiet
 * default, and the package password, which falls back to the database key while no override text
 * is set.
 */
#include "services/TEmpresaUi.h"
#include "services/DbKey.h"

namespace {
std::unique_ptr<IEmpresaUi>& slot()
{
    static std::unique_ptr<IEmpresaUi> s_o = std::make_unique<IEmpresaUi>();
    return s_o;
}
QString& claveOverride()
{
    static QString s_c;
    return s_c;
}
} // namespace

IEmpresaUi& EmpresaUi()
{
    return *slot();
}

std::unique_ptr<IEmpresaUi> SetEmpresaUi(std::unique_ptr<IEmpresaUi> oUi)
{
    std::unique_ptr<IEmpresaUi> oOld = std::move(slot());
    // A null argument reinstalls the quiet default, so the slot is never empty when EmpresaUi()
    // dereferences it.
    slot() = oUi ? std::move(oUi) : std::make_unique<IEmpresaUi>();
    return oOld;
}

namespace ClavePaquete {
QString value()
{
    return claveOverride().isEmpty() ? DbKey::value() : claveOverride();
}
void setOverride(const QString& cClave)
{
    claveOverride() = cClave;
}
} // namespace ClavePaquete
