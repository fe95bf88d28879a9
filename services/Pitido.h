#pragma once
// The short sound the program makes where an action has nothing to do
// (stepping past the last day with lines). The services know no window, so
// the main window installs the platform's beep; until then it is silent.
#include <functional>

void Pitido();
// Installs the sound and returns the one it replaces.
std::function<void()> SetPitido(std::function<void()> bPitido);
