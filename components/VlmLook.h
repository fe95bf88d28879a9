#pragma once
// The program's look, set once at start-up: one font everywhere (DejaVu
// Sans, shipped by the system, in place of the Windows one), one style whose
// painting follows the theme colours, and the themed message box.

#include <QFont>

// DejaVu Sans at nPoints (10 by default).
QFont vlmProgramFont(int nPoints = 10);
// The one place where the font names the screens and listings use ("Arial",
// "Courier New", "Arial Narrow", "Times New Roman", ...) become installed
// fonts of the same metrics class: DejaVu Sans, DejaVu Sans Mono, DejaVu
// Sans condensed, DejaVu Serif. Size, weight and style are kept; a family
// that is not one of those names is left as it is.
QFont vlmMapFont(const QFont& f);
// Font and style of the whole application.
void vlmApplyProgramLook();
// Look, message box presenter and theme manager with cTheme (empty: "Defecto").
void vlmInstallComponents(const QString& cTheme = QString());
