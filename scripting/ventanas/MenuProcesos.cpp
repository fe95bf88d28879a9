#include "scripting/ventanas/MenuProcesos.h"
#include "scripting/ventanas/ScrAreas.h"

#include "components/TExcel.h"
#include "components/VlmIconos.h"
#include "platform/script/Module.h"
#include "platform/ui/VlmMsg.h"
#include "scripting/ScriptHost.h"
#include "scripting/ventanas/ScrVentanas.h"
#include "scripting/ventanas/TFldScript.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMain.h"
#include "shell/TIniFile.h"
#include "shell/TPageRegistry.h"
#include "shell/VentanasProceso.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString scriptDir() { return OSRV ? OSRV->cScriptDir() : QString(); }

QString pideFichero(QWidget* oParent, const QString& cTitle, const QString& cDir, const QString& cFilter)
{
    if (DialogoFicheroProcesos())
        return DialogoFicheroProcesos()(cTitle, cDir, cFilter);
    QFileDialog oDlg(oParent, cTitle, cDir, FiltroQt(cFilter));
    oDlg.setFileMode(QFileDialog::ExistingFile);
    if (oDlg.exec() != QDialog::Accepted || oDlg.selectedFiles().isEmpty())
        return QString();
    return oDlg.selectedFiles().first();
}

QList<TAtajoScript> leeAtajos()
{
    return OSRV ? AtajosScript::Lee(TIniFile(OSRV->cUserFile())) : QList<TAtajoScript>();
}

}  // namespace

std::function<QString(const QString&, const QString&, const QString&)>& DialogoFicheroProcesos()
{
    static std::function<QString(const QString&, const QString&, const QString&)> b;
    return b;
}

// ================================================================ main window operations

void InitUserProcs(QWidget* oMain)
{
    // A data folder of its own (/D) gets the processes the program ships
    // on its first run and after each update, where it lacks them.
    ProcesosDeSerie::CopiaAlDirectorioDeDatos();
    const QList<TAtajoScript> a = leeAtajos();
    if (!a.isEmpty())
        SetUserProcs(oMain, a);
}

void SetUserProcs(QWidget* oMain, const QList<TAtajoScript>& aAtajos)
{
    auto* m = qobject_cast<TFrmMain*>(oMain);
    if (!m || !m->oProcMenu)
        return;
    QMenu* oMenu = m->oProcMenu;
    // The fixed part ("Editar este menú" and a separator) ends with a separator.
    while (!oMenu->actions().isEmpty() && !oMenu->actions().last()->isSeparator()) {
        QAction* a = oMenu->actions().last();
        oMenu->removeAction(a);
        a->deleteLater();
    }
    for (int i = 0; i < aAtajos.size(); ++i) {
        QAction* a = oMenu->addAction(aAtajos.at(i).cCaption);
        a->setObjectName(QStringLiteral("oAtajo%1").arg(i + 1));
        QObject::connect(a, &QAction::triggered, oMenu, BUILDUSEREXEC(oMain, aAtajos, i));
    }
}

TFldScript* ProcUsuario(QWidget* oMain)
{
    auto* m = qobject_cast<TFrmMain*>(oMain);
    return m ? qobject_cast<TFldScript*>(m->OpenFolderPage(QStringLiteral("Script"), false)) : nullptr;
}

void LoadScript(QWidget* oMain, const QString& cFile, bool lRun)
{
    TFldScript* p = ProcUsuario(oMain);
    if (!p || !p->CargaScript(false, cFile) || !lRun)
        return;
    p->oEditor->setEnabled(false);
    p->RunScript(false);
}

bool RunQcm(const QString& cFile)
{
    if (!QFileInfo(cFile).isFile()) {
        VLMMSGALERT(QStringLiteral("Fichero inexistente: \r\n\r\n") + cFile);
        return false;
    }
    if (TScript::IsRunning()) {
        Pitido();
        return false;
    }
    // A module is code: only one from the process folder or the program's own
    // folder is run, never one dropped anywhere else.
    if (!ModuloPermitido(cFile, scriptDir(), QCoreApplication::applicationDirPath())) {
        VLMMSGALERT(QStringLiteral("Error en carga de fichero: \r\n\r\n") + cFile);
        return false;
    }
    TScript oScript;
    oScript.SetDefaults();
    TConsolaScript::Instala();
    ScrSetConta();
    const bool lRan = vscript::qcmRun(cFile, vscript::Runtime::instance(), oScript);
    TConsolaScript::Flush();
    if (lRan && oScript.IsError())
        oScript.MsgError();
    return lRan;
}

void ProcExternos(QWidget* oMain)
{
    const QString cFile = pideFichero(oMain, QStringLiteral("Seleccione fichero de proceso externo"), scriptDir(),
                                      QStringLiteral("Ficheros de procesos automáticos (*.qcm)|*.qcm"));
    // Closing the file dialog is the user's own choice, not a failure.
    if (cFile.isEmpty())
        return;
    if (!QFileInfo(cFile).isFile()) {
        VLMMSGALERT(QStringLiteral("No ha seleccionado ningún fichero. Proceso abortado."));
        return;
    }
    RunQcm(cFile);
}

std::function<void()> BUILDUSEREXEC(QWidget* oMain, const QList<TAtajoScript>& aAtajos, int nIndex)
{
    if (nIndex < 0 || nIndex >= aAtajos.size())
        return [] {};
    const TAtajoScript o = aAtajos.at(nIndex);
    QPointer<QWidget> p(oMain);
    if (AtajosScript::EsProceso(o.cFile))
        return [p, o] {
            if (p)
                LoadScript(p, o.cFile, o.lRun);
        };
    return [o] { RunQcm(o.cFile); };
}

// ================================================================ entry dialog

TFrmUserProcEdit::TFrmUserProcEdit(QWidget* oParent, const TAtajoScript& oAtajo) : TForm(oParent)
{
    lCentered = true;
    setWindowTitle(QStringLiteral("Edición de proceso de usuario"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* oLay = new QGridLayout(this);
    oLay->addWidget(new QLabel(QStringLiteral("Nombre:"), this), 0, 0);
    oNombre = new QLineEdit(oAtajo.cCaption, this);
    oNombre->setObjectName(QStringLiteral("oNombre"));
    oLay->addWidget(oNombre, 0, 1, 1, 2);
    oLay->addWidget(new QLabel(QStringLiteral("Archivo:"), this), 1, 0);
    oArchivo = new QLineEdit(oAtajo.cFile, this);
    oArchivo->setObjectName(QStringLiteral("oArchivo"));
    oArchivo->setMinimumWidth(380);
    oLay->addWidget(oArchivo, 1, 1);
    oBtnArchivo = new QToolButton(this);
    oBtnArchivo->setObjectName(QStringLiteral("oBtnArchivo"));
    oBtnArchivo->setText(QStringLiteral("..."));
    oLay->addWidget(oBtnArchivo, 1, 2);
    oInmediata = new QCheckBox(QStringLiteral("Ejecución inmediata "), this);
    oInmediata->setObjectName(QStringLiteral("oInmediata"));
    oInmediata->setChecked(oAtajo.lRun);
    oLay->addWidget(oInmediata, 2, 1);
    auto* oBotones = new QHBoxLayout;
    oBotones->addStretch(1);
    oBtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oBtnAceptar->setObjectName(QStringLiteral("oBtnAceptar"));
    oBtnAceptar->setDefault(true);
    oBtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oBtnCancelar->setObjectName(QStringLiteral("oBtnCancelar"));
    oBotones->addWidget(oBtnAceptar);
    oBotones->addWidget(oBtnCancelar);
    oLay->addLayout(oBotones, 3, 0, 1, 3);
    connect(oBtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(oBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(oNombre, &QLineEdit::textChanged, this, [this] { Validate(); });
    connect(oBtnArchivo, &QToolButton::clicked, this, [this] {
        const QString c = pideFichero(this, QStringLiteral("Seleccione fichero de proceso"), scriptDir(), kFiltro);
        if (!c.isEmpty())
            oArchivo->setText(c);
        Validate();
    });
    Validate();
}

void TFrmUserProcEdit::showEvent(QShowEvent* e)
{
    Validate();
    TForm::showEvent(e);
}

void TFrmUserProcEdit::Validate() { oBtnAceptar->setEnabled(AtajosScript::Valido(oNombre->text(), oArchivo->text())); }

TAtajoScript TFrmUserProcEdit::Atajo() const
{
    return {oNombre->text().trimmed(), oArchivo->text().trimmed(), oInmediata->isChecked()};
}

// ================================================================ entry editor

TFrmProcMenu::TFrmProcMenu(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    setWindowTitle(QStringLiteral("Procesos de usuario"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    auto* oLay = new QHBoxLayout(this);
    oList = new QListWidget(this);
    oList->setObjectName(QStringLiteral("oList"));
    oList->setMinimumSize(280, 240);
    oLay->addWidget(oList, 1);
    auto* oCol = new QVBoxLayout;
    oBtnAnadir = new QPushButton(QStringLiteral("Añadir"), this);
    oBtnAnadir->setObjectName(QStringLiteral("oBtnAnadir"));
    oBtnEditar = new QPushButton(QStringLiteral("Editar"), this);
    oBtnEditar->setObjectName(QStringLiteral("oBtnEditar"));
    oBtnSuprimir = new QPushButton(QStringLiteral("Suprimir"), this);
    oBtnSuprimir->setObjectName(QStringLiteral("oBtnSuprimir"));
    oBtnSubir = new QToolButton(this);
    oBtnSubir->setObjectName(QStringLiteral("oBtnSubir"));
    oBtnSubir->setToolTip(QStringLiteral("Subir"));
    oBtnSubir->setIcon(vlmIcono(QStringLiteral("up"), palette().color(QPalette::ButtonText), 16));
    oBtnBajar = new QToolButton(this);
    oBtnBajar->setObjectName(QStringLiteral("oBtnBajar"));
    oBtnBajar->setToolTip(QStringLiteral("Bajar"));
    oBtnBajar->setIcon(vlmIcono(QStringLiteral("down"), palette().color(QPalette::ButtonText), 16));
    oBtnGuardar = new QPushButton(QStringLiteral("&Guardar"), this);
    oBtnGuardar->setObjectName(QStringLiteral("oBtnGuardar"));
    for (QWidget* w : {static_cast<QWidget*>(oBtnAnadir), static_cast<QWidget*>(oBtnEditar),
                       static_cast<QWidget*>(oBtnSuprimir)})
        oCol->addWidget(w);
    auto* oFlechas = new QHBoxLayout;
    oFlechas->addWidget(oBtnSubir);
    oFlechas->addWidget(oBtnBajar);
    oCol->addLayout(oFlechas);
    oCol->addStretch(1);
    oCol->addWidget(oBtnGuardar);
    oLay->addLayout(oCol);
    oLay->setSizeConstraint(QLayout::SetFixedSize);

    oLista.aAtajos = leeAtajos();
    refresca(-1);
    connect(oList, &QListWidget::currentRowChanged, this, [this] { estados(); });
    connect(oBtnAnadir, &QPushButton::clicked, this, [this] { edita(true); });
    connect(oBtnEditar, &QPushButton::clicked, this, [this] { edita(false); });
    connect(oList, &QListWidget::itemDoubleClicked, this, [this] { edita(false); });
    connect(oBtnSuprimir, &QPushButton::clicked, this, [this] {
        const int n = oList->currentRow();
        if (!oLista.PuedeEditar(n))
            return;
        if (VLMMSGYESNO(QStringLiteral("Desea suprimir el registro seleccionado"), QStringLiteral("Procesos de usuario"))) {
            oLista.aAtajos.removeAt(n);
            refresca(std::min(n, int(oLista.aAtajos.size()) - 1));
        }
    });
    connect(oBtnSubir, &QToolButton::clicked, this, [this] { refresca(oLista.Sube(oList->currentRow())); });
    connect(oBtnBajar, &QToolButton::clicked, this, [this] { refresca(oLista.Baja(oList->currentRow())); });
    connect(oBtnGuardar, &QPushButton::clicked, this, [this] { Guardar(); });
    oList->setFocus();
}

void TFrmProcMenu::refresca(int nSel)
{
    oList->clear();
    for (const TAtajoScript& o : oLista.aAtajos)
        oList->addItem(o.cCaption);
    oList->setCurrentRow(nSel);
    estados();
}

void TFrmProcMenu::estados()
{
    const int n = oList->currentRow();
    oBtnEditar->setEnabled(oLista.PuedeEditar(n));
    oBtnSuprimir->setEnabled(oLista.PuedeEditar(n));
    oBtnSubir->setEnabled(oLista.PuedeSubir(n));
    oBtnBajar->setEnabled(oLista.PuedeBajar(n));
}

void TFrmProcMenu::edita(bool lNuevo)
{
    const int n = oList->currentRow();
    if (!lNuevo && !oLista.PuedeEditar(n))
        return;
    TFrmUserProcEdit oDlg(this, lNuevo ? TAtajoScript{} : oLista.aAtajos.at(n));
    if (oDlg.exec() != QDialog::Accepted)
        return;
    if (lNuevo) {
        oLista.aAtajos << oDlg.Atajo();
        refresca(oLista.aAtajos.size() - 1);
    } else {
        oLista.aAtajos[n] = oDlg.Atajo();
        refresca(n);
    }
}

void TFrmProcMenu::Guardar()
{
    if (OSRV) {
        TIniFile oIni(OSRV->cUserFile());
        if (!AtajosScript::Guarda(oIni, oLista.aAtajos)) {
            VLMMSGSTOP(QStringLiteral("No se pudo escribir el fichero de preferencias:\r\n\r\n") + oIni.fileName(),
                       QStringLiteral("Procesos de usuario"));
            return;
        }
    }
    accept();
    if (oMain)
        SetUserProcs(oMain, oLista.aAtajos);
}

// ================================================================ registration

void RegistraProcesos()
{
    // Listings, forms and the screen's common functions for processes.
    ScrRegistraVentanas();
    // The returns, banks, transfers, import and screen classes by name.
    ScrRegistraAreas(vscript::Runtime::instance());
    RegisterPage<TFldScript>(QStringLiteral("Script"));
    TPageRegistry::RegisterAction(QStringLiteral("InitUserProcs"), [](QWidget* oMain) { InitUserProcs(oMain); });
    TPageRegistry::RegisterAction(QStringLiteral("ProcesosExternos"), [](QWidget* oMain) { ProcExternos(oMain); });
    TPageRegistry::RegisterAction(QStringLiteral("EditarMenuProcesos"), [](QWidget* oMain) {
        TFrmProcMenu oFrm(oMain);
        oFrm.oMain = oMain;
        oFrm.exec();
    });
    VentanasProceso().LoadScript = [](const QString& cFile, bool lRun) {
        if (TFrmMain* m = FrmMainWindow())
            LoadScript(m, cFile, lRun);
    };
    VentanasProceso().AyudaServicios = [] { return ScrAyudaServicios(); };
    // A block a process copies from a workbook can be pasted elsewhere.
    TExcel::SetPortapapelesSistema([](const QString& cTexto) {
        if (QClipboard* o = QGuiApplication::clipboard())
            o->setText(cTexto);
    });
}
