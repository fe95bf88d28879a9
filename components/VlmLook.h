#pragma once
// The program's look, set once at start-up: one font everywhere (DejaVu
// Sans, shipped by the system, in place of the Windows one), one style whose
// painting follows the theme colours, and the themed message box.

#include <QFont>

// DejaVu Sans at nPoints (10 by default).
QFont vlmProgramFont(int nPoints = 10);
// Font and style of the whole application.
void vlmApplyProgramLook();
// Look, message box presenter and theme manager with cTheme (empty: "Defecto").
void vlmInstallComponents(const QString& cTheme = QString());
