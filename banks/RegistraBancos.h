#pragma once
// Registers the statement import and the posting rules pages ("BancosImport",
// "BancosAuto") and the chooser of partial balances the readers ask.
void RegistraPaginasBancos();
