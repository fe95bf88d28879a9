#pragma once
// A private temporary folder for one run of an action, named after the
// process that made it ("<prefix>-<pid>-XXXXXX"), so the next run of the
// same action removes the ones a killed run left behind: those of this
// user whose process no longer exists. A folder of a run still going, or of
// another user, is never touched.
//
//   auto oDir = CarpetaTemporal::Crea(QDir::tempPath(), "TabulonImp");
//   if (oDir->isValid()) use(oDir->filePath("Tabulon.db"));

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace CarpetaTemporal {

// Clears the leftovers of cPrefijo in cPadre, then makes a new folder there
// readable only by this user (test isValid()).
std::unique_ptr<QTemporaryDir> Crea(const QString& cPadre, const QString& cPrefijo);
// Only the clearing; how many folders went.
int LimpiaRestos(const QString& cPadre, const QString& cPrefijo);

}  // namespace CarpetaTemporal
