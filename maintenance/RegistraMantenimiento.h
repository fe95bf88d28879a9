#pragma once
// Registers the maintenance dialogs the main window opens by action:
// "Verificar" (verification and repair) and "Backups" (backups).
void RegistraMantenimiento();
