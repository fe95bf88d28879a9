#include "services/CursorOcupado.h"

namespace {
std::function<void(bool)>& hook()
{
    static std::function<void(bool)> b;
    return b;
}
int s_nActivos = 0;
} // namespace

TCursorOcupado::TCursorOcupado()
{
    if (s_nActivos++ == 0 && hook())
        hook()(true);
}

TCursorOcupado::~TCursorOcupado()
{
    if (--s_nActivos == 0 && hook())
        hook()(false);
}

std::function<void(bool)> TCursorOcupado::SetHook(std::function<void(bool)> bHook)
{
    std::function<void(bool)> bAnterior = std::move(hook());
    hook() = std::move(bHook);
    return bAnterior;
}

int TCursorOcupado::nActivos()
{
    return s_nActivos;
}

TCursorOcupado::TPausa::TPausa() : m_lActivo(s_nActivos > 0)
{
    if (m_lActivo && hook())
        hook()(false);
}

TCursorOcupado::TPausa::~TPausa()
{
    if (m_lActivo && s_nActivos > 0 && hook())
        hook()(true);
}
