#pragma once
// Registers the master-data tabs by their keys, so the main window's menu
// entries open them.
void RegistraPaginasMaestros();
