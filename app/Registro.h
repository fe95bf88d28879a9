#pragma once
// Registers every page, dialog and action of the program with the main
// window's registry: the program does it before starting, and the tests that
// walk the whole program do the same.
void RegistraPrograma();
