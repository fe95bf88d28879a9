// What the picture tools share: a throw-away data root with the master and
// the sample company "Empresa de Prueba" of 2024, plus each tool's own rows,
// and the small helpers that save a picture, wait and type as a user does.

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include "platform/ui/VlmMsg.h"
#include "shell/TFrmMain.h"

class QWidget;
class TFormFolder;
class TReport;

namespace shot {

// RUNONINIT, the window title and the components, in the chosen colour theme.
void inicia(const QString& cTema = QString());

// The output folder: the first argument or the current one, created.
QString carpetaSalida(int argc, char** argv);

// The master and the sample company in oRoot, OSRV connected. On failure the
// reason goes to stderr and false comes back.
bool creaRaiz(const QTemporaryDir& oRoot);

// Opens the sample company, runs aFilas and opens it again so the pages
// see the rows. lDiario adds a user with every right.
bool rellenaEmpresa(const QStringList& aFilas, bool lDiario);

// The data root of creaRaiz, boxes recorded instead of shown, and the main
// window at 1280 x 800 on screen; torn down in the reverse order.
struct Escena {
    QTemporaryDir oRoot;
    TScopedRecordingPresenter oQuiet;
    std::unique_ptr<TFrmMain> oMain;
    bool prepara();
};

bool guarda(QWidget* w, const QString& cFile);

// Opens the tab of cKey in the main window and takes its picture in cFile;
// nullptr (told on stderr, counted in nFallos) when it did not open.
TFormFolder* abrePestana(TFrmMain& oMain, const QString& cKey, const QString& cFile, int& nFallos);

// Runs bAbre, which opens a modal dialog; once it shows, bHaz gets it (to
// fill it and take its pictures) and the dialog is cancelled. A dialog that
// did not open is told on stderr under cNombre and counted in nFallos.
void dialogoModal(const std::function<void()>& bAbre, const std::function<void(QWidget*)>& bHaz, const QString& cNombre,
                  int& nFallos);
// A listing's preview over oParent, its first page saved, then closed.
void vistaPrevia(QWidget* oParent, TReport& oRep, const QString& cFile);
// A dialog shown at its own size, saved, then closed.
void dialogo(QWidget& o, const QString& cFile);

void espera(int nMs = 80);

// Types into whatever has the focus, then Enter. With SHOT_TRAZA set it
// prints where the focus went.
void teclea(const QString& c);

} // namespace shot
