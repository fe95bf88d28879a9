#pragma once
// The classes and functions of the returns, the banks, the transfers, the
// import and the screen that processes call by name (ScrAreas.cpp).
// RegistraProcesos registers them once.

namespace vscript {
class Runtime;
}

void ScrRegistraAreas(vscript::Runtime& rt);
