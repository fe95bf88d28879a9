#pragma once
// Registers the shell's own pages and dialogs opened by name from the main
// window: the "Usuarios" tab and the "Config", "BarButtons" and "Sugerencia" actions.
void RegistraDialogosComunes();
