#include "services/Pitido.h"

namespace {
std::function<void()>& pitido()
{
    static std::function<void()> b;
    return b;
}
} // namespace

void Pitido()
{
    if (pitido())
        pitido()();
}

std::function<void()> SetPitido(std::function<void()> bPitido)
{
    std::function<void()> bAnterior = std::move(pitido());
    pitido() = std::move(bPitido);
    return bAnterior;
}
