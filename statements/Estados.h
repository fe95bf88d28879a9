#pragma once
// The main-menu commands of the statements and the year-end, registered by
// action name for the main window (which checks the open company and, for
// the year-end, the user's write rights before it runs them).

class QWidget;

// The pages "BalSit", "PyG", "InfAnal" and "Graficos"; the commands "BalComprobacion", "BalSumas",
// "BalMovimientos", "Regularizacion",
// "AnulaRegularizacion", "Cierre" and "AnulaCierre".
void RegistraPaginasEstados();

// The year-end commands over the main window.
void ProcRegul(QWidget* oMain);
void ProcAnulRegul(QWidget* oMain);
void ProcCierre(QWidget* oMain);
void ProcAnulaCierre(QWidget* oMain);
