// The main window's company actions: choose, maintain, send, receive, copy
// and update the company files.
#include "shell/TFrmMain.h"
#include "shell/TFrmMainInterno.h"

#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/TVlmPrinter.h"
#include "components/TVlmThemeManager.h"
#include "components/VlmIconos.h"
#include "components/VlmLook.h"
#include "platform/ui/VlmMsg.h"
#include "platform/zip/VlmZip.h"
#include "services/Actualiza.h"
#include "services/Pitido.h"
#include "services/TEmpresaUi.h"
#include "services/TContaServicios.h"
#include "shell/Publisher.h"
#include "shell/SettingsFiles.h"
#include "shell/StartUp.h"
#include "shell/TForm.h"
#include "shell/TFormFolder.h"
#include "shell/TFrmAbout.h"
#include "shell/TFrmCalculadora.h"
#include "shell/TFrmSelEmpresa.h"
#include "shell/TPageRegistry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>


using namespace frmmain;

// ------------------------------------------------------------------ company actions

void TFrmMain::SeleccionarEmpresa()
{
    // Open pages close first; when any of them refuses, the current company stays selected and
    // nothing else happens.
    if (!CloseTabs() || !OSRV)
        return;
    OSRV->SeleccionarEmpresa();
}

void TFrmMain::Empresas()
{
    // A missing services object is treated like a user without super rights.
    if (!OSRV || !OSRV->lUserSuper()) {
        VLMMSGSTOP(QStringLiteral("Sólo los super usuarios pueden acceder a esta opción"));
        return;
    }
    // When the companies page is not in the registry, the option does nothing and shows no
    // message.
    if (!TPageRegistry::HasPage(QStringLiteral("Empresas")))
        return;
    // The companies are kept with none of them open: the user is told
    // before the active one closes, and may stay with it.
    if (IsEmpresaActiva()
        && !VLMMSGYESNO(QStringLiteral("Para crear, modificar o suprimir empresas se cierra la empresa activa (")
                        + QFileInfo(RutaEmpresa()).fileName() + QStringLiteral(").") + kCrLf + kCrLf
                        + QStringLiteral("¿Desea continuar?")))
        return;
    // The tabs close only after the user agreed, and the company closes only once every tab did.
    if (!CloseTabs())
        return;
    OSRV->CerrarEmpresa(true);
    OpenFolderPage(QStringLiteral("Empresas"), true, false);
}

void TFrmMain::Usuarios()
{
    if (!OSRV || !OSRV->lUserAdmin()) {
        VLMMSGSTOP(QStringLiteral("Sólo los administradores pueden acceder a esta opción"));
        return;
    }
    OpenFolderPage(QStringLiteral("Usuarios"));
}

void TFrmMain::EnvioEmpresa()
{
    // Beyond an open company, the user must not carry the no-export restriction; the confirmation
    // comes last, so a refused user is never asked.
    if (!ChkEmpresaActiva())
        return;
    if (OSRV->lUserNoExport()) {
        VLMMSGSTOP(QStringLiteral("No tiene suficientes derechos para realizar esta acción"));
        return;
    }
    if (!VLMMSGYESNO(QStringLiteral("A través de este proceso se envían los datos de la empresa activa al escritorio")
                     + kCrLf + kCrLf + QStringLiteral("¿Desea continuar?")))
        return;
    // The services tell the user how it went, once; the busy cursor is
    // theirs and is off before any box shows.
    OSRV->EnvioEmpresaPaquete();
}

void TFrmMain::RecepcionEmpresa()
{
    if (!OSRV || !OSRV->lUserSuper()) {
        VLMMSGSTOP(QStringLiteral("Debe ser super usuario para poder utilizar esta opción"));
        return;
    }
    const QString cFile = QFileDialog::getOpenFileName(
        this, QStringLiteral("Archivo a importar"), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        QStringLiteral("Datos contables comprimidos (*.dbz)"));
    // An empty name means the dialog was cancelled; the tabs close only once a file is chosen, so
    // cancelling leaves the open pages alone.
    if (cFile.isEmpty() || !CloseTabs())
        return;
    // The chosen package goes to the services only after every tab has closed.
    OSRV->RecepcionEmpresa(cFile);
}

void TFrmMain::CopiaEmpresa()
{
    if (!ChkEmpresaActiva())
        return;
    QString cDestino = QFileDialog::getSaveFileName(this, QStringLiteral("Indique el nombre para el nuevo archivo"),
                                                    OSRV->cDataDir(),
                                                    QStringLiteral("Ficheros de datos de Tabulon (*.db)"));
    if (cDestino.isEmpty())
        return;
    // The extension test ignores case: 'copia' becomes 'copia.db', while 'copia.DB' is kept as
    // typed.
    if (!cDestino.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        cDestino += QStringLiteral(".db");
    const QString cActual = RutaEmpresa();
    // Both paths are made absolute and compared ignoring case, so a relative name or a different
    // letter case still cannot point the copy at the active company's own file.
    if (QFileInfo(cDestino).absoluteFilePath().compare(QFileInfo(cActual).absoluteFilePath(), Qt::CaseInsensitive) == 0) {
        VLMMSGALERT(QStringLiteral("Fichero coincidente con la empresa activa. Imposible de copiar"));
        return;
    }
    // The file name is taken while the company is still open, before the tabs close.
    const QString cFichero = QFileInfo(RutaEmpresa()).fileName();
    if (!CloseTabs())
        return;
    // The services close the company for the copy and open it again.
    if (OSRV->CopiarEmpresa(cFichero, cDestino))
        VLMMSGINFO(QStringLiteral("Copiado de empresa activa realizado con éxito"));
    else
        VLMMSGALERT(QStringLiteral("Error en copia de empresa activa"));
}

void TFrmMain::ForzarActualizacion()
{
    if (!OSRV || !OSRV->lUserSuper()) {
        VLMMSGSTOP(QStringLiteral("Sólo los super usuarios pueden acceder a esta opción"));
        return;
    }
    if (!CloseTabs())
        return;
    // The open company's file name is kept before closing it, so the same company can be reopened
    // after the update; it is empty when none was open.
    const QString cEmpresa = IsEmpresaActiva() ? QFileInfo(RutaEmpresa()).fileName() : QString();
    OSRV->CerrarEmpresa(true);
    OSRV->DesConectar();
    const QString cDefecto = OSRV->cDataDir() + QStringLiteral("Defecto.db");
    const QString cGeneral = OSRV->cDataDir() + QStringLiteral("General.db");
    // Defecto.db is made as a copy of General.db only when it does not exist, so an existing one
    // is never overwritten; cDataDir is joined to the names with no separator added.
    if (!QFileInfo::exists(cDefecto))
        QFile::copy(cGeneral, cDefecto);
    QString cMsg;
    // A wizard the user cancelled is no failure: nothing is reported.
    if (!CHECKACTUALIZA(*OSRV, cMsg, true) && cMsg != ActualizacionInterrumpida())
        VLMMSGSTOP(QStringLiteral("Error de instalación/actualización: ") + kCrLf + kCrLf + cMsg);
    // The connection is restored whether the update succeeded, failed or was cancelled.
    OSRV->Conectar();
    // The company the user was working on is open again afterwards.
    if (!cEmpresa.isEmpty() && QFileInfo::exists(OSRV->cDataDir() + cEmpresa))
        OSRV->AbrirEmpresa(cEmpresa);
}

void TFrmMain::EspecificarImpresora()
{
    QPrinter oPrinter;
    // The dialog starts on the printer chosen before, if any; a cancelled dialog, or one answering
    // no printer name, leaves cPrinter as it was.
    if (!cPrinter.isEmpty())
        oPrinter.setPrinterName(cPrinter);
    QPrintDialog oDlg(&oPrinter, this);
    oDlg.setWindowTitle(QStringLiteral("Especificar impresora"));
    if (oDlg.exec() == QDialog::Accepted && !oPrinter.printerName().isEmpty())
        cPrinter = oPrinter.printerName();
}

void TFrmMain::MostrarEmpresa(const QString& cTitulo, const QString& cRango)
{
    setWindowTitle(cTitulo);
    // The text is copied before replace because cRango is const; CR LF pairs become <br> so the
    // label, taking the text as rich text, breaks lines there.
    oLblRangoActivo->setText(QString(cRango).replace(kCrLf, QStringLiteral("<br>")));
}
