#include "scripting/ventanas/TFldScript.h"

#include "platform/fichero/Ficheros.h"
#include "components/VlmIconos.h"
#include "components/VlmLook.h"
#include "platform/ui/VlmMsg.h"
#include "scripting/ventanas/MenuProcesos.h"
#include "scripting/ventanas/TFrmDebug.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "shell/ScreenFunctions.h"
#include "shell/TFrmMainLink.h"
#include "shell/TIniFile.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"

#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScrollBar>
#include <QSplitter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kRun = QStringLiteral("Ejecu&tar proceso");
const QString kStop = QStringLiteral("Parar proceso");

// The saved/changed light: green while saved, red while it holds changes.
QIcon luz(bool lCambiado)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = lCambiado ? QColor(210, 40, 40) : QColor(40, 170, 60);
    QRadialGradient g(QPointF(6, 6), 8);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.setPen(c.darker(140));
    p.drawEllipse(QRectF(2, 2, 12, 12));
    return QIcon(pm);
}

QString leeTexto(const QByteArray& a)
{
    // Process files written on other systems may be in the Windows code page.
    QStringDecoder d(QStringDecoder::Utf8);
    QString c = d.decode(a);
    if (d.hasError())
        c = QString::fromLatin1(a);
    return c.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

}  // namespace

QString FiltroQt(const QString& cFiltro)
{
    const QStringList a = cFiltro.split(QLatin1Char('|'));
    QStringList aOut;
    for (int i = 0; i + 1 < a.size(); i += 2)
        aOut << a.at(i).trimmed();
    return aOut.join(QStringLiteral(";;"));
}

void SCRIPTSETMEMO(QPlainTextEdit* oMemo)
{
    if (!oMemo) {
        TConsolaScript::SetTarget(nullptr, nullptr, nullptr);
        return;
    }
    QPointer<QPlainTextEdit> p(oMemo);
    TConsolaScript::SetTarget(
        oMemo,
        [p](const QString& cText) {
            if (!p)
                return;
            QString c = cText;
            c.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            QTextCursor oCur(p->document());
            oCur.movePosition(QTextCursor::End);
            oCur.insertText(c);
            p->verticalScrollBar()->setValue(p->verticalScrollBar()->maximum());
        },
        [p] {
            if (p)
                p->clear();
        });
}

TFldScript::TFldScript(TVlmTabsFolder* oFolder, TFormFolder* oFromPage)
    : TFormFolder(oFolder, QStringLiteral("Procesos de usuario"), oFromPage)
{
    nHelpId = HelpId;
    cKey = QStringLiteral("Script");
    cInfo = QStringLiteral("Procesos automáticos escritos por el usuario: ábralos, modifíquelos, compruebe su "
                           "sintaxis y ejecútelos. Use el comando <b>?</b> para mostrar información en la consola.");
    cPrgDir = OSRV ? OSRV->cScriptDir() : QString();
    if (OSRV)
        oMruFiles.Carga(TIniFile(OSRV->cUserFile()));
    OnClose = [this](TFormFolder*, bool& lCanClose) {
        if (oRun.lWorking) {
            if (VLMMSGYESNO(QStringLiteral("Hay un proceso en ejecución y la pestaña no puede cerrarse. "
                                           "¿Desea parar el proceso?")))
                oRun.lStop = true;
            lCanClose = false;
            return false;
        }
        if (OSRV) {
            TIniFile oIni(OSRV->cUserFile());
            oMruFiles.Guarda(oIni);
        }
        return true;
    };
}

TFldScript::~TFldScript()
{
    if (oFrmDebug)
        delete oFrmDebug.data();
}

void TFldScript::CreateForm()
{
    auto* oLay = new QVBoxLayout(this);
    oLay->setContentsMargins(4, 4, 4, 4);
    auto* oBar = new QHBoxLayout;
    oLblProceso = new QLabel(QStringLiteral("Proceso"), this);
    oLblProceso->setObjectName(QStringLiteral("oLblProceso"));
    QFont fBold = oLblProceso->font();
    fBold.setBold(true);
    oLblProceso->setFont(fBold);
    oLblProceso->setMinimumWidth(160);
    oBar->addWidget(oLblProceso, 1);
    oBtnRun = new TVlmButton(kRun, this);
    oBtnRun->setObjectName(QStringLiteral("oBtnRun"));
    oBtnTest = new TVlmButton(QStringLiteral("&Comprobar sintaxis"), this);
    oBtnTest->setObjectName(QStringLiteral("oBtnTest"));
    oBtnStep = new TVlmButton(QStringLiteral("&Paso a paso"), this);
    oBtnStep->setObjectName(QStringLiteral("oBtnStep"));
    for (TVlmButton* b : {oBtnRun, oBtnTest, oBtnStep}) {
        b->setMinimumWidth(140);
        oBar->addWidget(b);
    }
    oBtnRun->setIcon(vlmIcono(QStringLiteral("gears"), palette().color(QPalette::ButtonText), 16));
    oBtnTest->setIcon(vlmIcono(QStringLiteral("check"), palette().color(QPalette::ButtonText), 16));
    oBtnStep->setIcon(vlmIcono(QStringLiteral("view"), palette().color(QPalette::ButtonText), 16));
    oLblCursor = new QLabel(this);
    oLblCursor->setObjectName(QStringLiteral("oLblCursor"));
    oLblCursor->setTextFormat(Qt::RichText);
    oLblCursor->setMinimumWidth(150);
    oLblCursor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oBar->addWidget(oLblCursor);
    oBtnSave = new QToolButton(this);
    oBtnSave->setObjectName(QStringLiteral("oBtnSave"));
    oBtnSave->setAutoRaise(true);
    oBtnSave->setIconSize(QSize(16, 16));
    oBtnSave->setToolTip(QStringLiteral("Guardar proceso"));
    oBar->addWidget(oBtnSave);
    oLay->addLayout(oBar);

    auto* oSplit = new QSplitter(Qt::Vertical, this);
    oEditor = new QPlainTextEdit(oSplit);
    oEditor->setObjectName(QStringLiteral("oEditor"));
    oEditor->setFont(vlmMapFont(QFont(QStringLiteral("Courier New"), 10)));
    oEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    oEditor->setTabChangesFocus(false);
    oEditor->setTabStopDistance(oEditor->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 3);
    oEditor->installEventFilter(this);
    oEditor->viewport()->installEventFilter(this);
    oConsola = new QPlainTextEdit(oSplit);
    oConsola->setObjectName(QStringLiteral("oConsola"));
    oConsola->setReadOnly(true);
    oConsola->setFont(vlmMapFont(QFont(QStringLiteral("Courier New"), 10)));
    oConsola->setToolTip(QStringLiteral("<b>Consola de salida de información</b><br>Para mostrar información en esta "
                                        "consola utilice el comando <b>?</b> en sus procesos, por ejemplo: "
                                        "<tt>? \"Total:\", nTotal</tt>"));
    oSplit->addWidget(oEditor);
    oSplit->addWidget(oConsola);
    oSplit->setStretchFactor(0, 3);
    oSplit->setStretchFactor(1, 1);
    oLay->addWidget(oSplit, 1);

    connect(oBtnRun, &QPushButton::clicked, this, [this] {
        if (oRun.lWorking)
            oRun.lStop = true;
        else
            RunScript(false);
    });
    connect(oBtnTest, &QPushButton::clicked, this, [this] { TestScript(); });
    connect(oBtnStep, &QPushButton::clicked, this, [this] { RunScript(true); });
    connect(oBtnSave, &QToolButton::clicked, this, [this] { GuardaScript(false); });
    connect(oEditor, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_lCargando)
            setNeedSave(true);
        actualizaCursor();
    });
    connect(oEditor, &QPlainTextEdit::cursorPositionChanged, this, [this] { actualizaCursor(); });

    // The page's engine and the program's console.
    oRun.bDebug = [this](TScrLin& l, int n) { return DebugScript(l, n); };
    oRun.bAlEmpezar = [this] { setWorking(true); };
    SCRIPTSETMEMO(oConsola);
    setNeedSave(false);
    actualizaCursor();
}

void TFldScript::SetOptionLists()
{
    IFrmMain* o = oFrmMain();
    if (!o)
        return;
    o->SetOptionList(IFrmMain::Mantenimiento,
                     {{QStringLiteral("&Abrir proceso"), QStringLiteral("folder"), [this] { CargaScript(true); }},
                      {QStringLiteral("&Guardar proceso"), QStringLiteral("check"), [this] { GuardaScript(true); }},
                      {QStringLiteral("&Eliminar proceso"), QStringLiteral("delete"), [this] { BorraScript(); }, true},
                      {QStringLiteral("Abrir más &usados ..."), QStringLiteral("folder"), [this] {
                           const QList<TOpcion> a = aMruOpciones();
                           if (bMenuMru) {
                               bMenuMru(a);
                               return;
                           }
                           if (a.isEmpty()) {
                               Pitido();
                               return;
                           }
                           QMenu oMenu(this);
                           for (const TOpcion& op : a)
                               oMenu.addAction(op.cCaption, this, op.bAction);
                           oMenu.exec(QCursor::pos());
                       }}});
    o->SetOptionList(IFrmMain::Informes,
                     {{QStringLiteral("&Imprimir proceso"), QStringLiteral("printer"), [this] { Report(1, 1); }},
                      {QStringLiteral("Pre&visualizar proceso"), QStringLiteral("preview"), [this] { Report(2, 1); }},
                      {QStringLiteral("Imprimir consola"), QStringLiteral("printer"), [this] { Report(1, 2); }},
                      {QStringLiteral("Previsualizar consola"), QStringLiteral("preview"), [this] { Report(2, 2); }}});
    o->SetOptionList(IFrmMain::Otros,
                     {{QStringLiteral("&Refrescar proceso"), QStringLiteral("refresh"), [this] { SetData(); }},
                      {QStringLiteral("Abrir &carpeta contenedora"), QStringLiteral("folder"), [this] { OpenFileFolder(); }},
                      {QStringLiteral("&Borrar consola"), QStringLiteral("delete"), [this] { BorrarConsola(); }},
                      {QStringLiteral("Añadir al &menú de procesos"), QStringLiteral("procesos"), [this] { InsertMenuItem(); }, true},
                      {QStringLiteral("A&yuda"), QStringLiteral("help"), [this] { Ayuda(); }},
                      {QStringLiteral("Cerrar pesta&ña"), QStringLiteral("door"), [this] { Close(); }}});
    SetInfoGroup();
}

QList<TOpcion> TFldScript::aMruOpciones() const
{
    QList<TOpcion> a;
    const QStringList& aFiles = oMruFiles.aFiles();
    for (int i = 0; i < aFiles.size(); ++i) {
        const QString cFile = aFiles.at(i);
        QPointer<TFldScript> p(const_cast<TFldScript*>(this));
        a << TOpcion{TMruScript::Titulo(i, cFile), QStringLiteral("folder"), [p, cFile] {
                         if (p)
                             p->CargaScript(false, cFile);
                     }};
    }
    return a;
}

void TFldScript::SetData() { CargaScript(false); }

void TFldScript::LoadMru(bool)
{
    // The recent list lives in the left bar's "Mantenimiento" list, rebuilt
    // while this page is the one shown.
    if (oFolder() && oFolder()->currentWidget() == this)
        SetOptionLists();
}

// ---------------------------------------------------------------- state

void TFldScript::setNeedSave(bool lNeed)
{
    m_lNeedSave = lNeed;
    if (oBtnSave)
        oBtnSave->setIcon(luz(lNeed));
}

void TFldScript::setWorking(bool lWorking)
{
    oBtnRun->setText(lWorking ? kStop : kRun);
    oBtnRun->setIcon(vlmIcono(lWorking ? QStringLiteral("cancel") : QStringLiteral("gears"),
                              palette().color(QPalette::ButtonText), 16));
    oBtnTest->setEnabled(!lWorking);
    oBtnStep->setEnabled(!lWorking);
    oBtnSave->setEnabled(!lWorking);
}

void TFldScript::actualizaCursor()
{
    if (!oLblCursor || !oEditor)
        return;
    const QTextCursor c = oEditor->textCursor();
    oLblCursor->setText(QStringLiteral("Fila: <b>%1</b> - Col: <b>%2</b>").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
}

void TFldScript::vaALinea(int nLine)
{
    if (nLine <= 0)
        return;
    const QTextBlock b = oEditor->document()->findBlockByNumber(nLine - 1);
    if (!b.isValid())
        return;
    QTextCursor c(b);
    oEditor->setTextCursor(c);
    oEditor->centerCursor();
    oEditor->setFocus();
}

void TFldScript::muestraFichero()
{
    oLblProceso->setText(cPrgFile.isEmpty() ? QStringLiteral("Proceso: ") : QFileInfo(cPrgFile).fileName());
}

QString TFldScript::pideFichero(bool lSave)
{
    if (bFichero)
        return bFichero(lSave, cPrgDir, kFiltro);
    QFileDialog oDlg(this, lSave ? QStringLiteral("Guardar proceso") : QStringLiteral("Abrir proceso"), cPrgDir,
                     FiltroQt(kFiltro));
    oDlg.setAcceptMode(lSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    oDlg.setFileMode(lSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (lSave)
        oDlg.setDefaultSuffix(QStringLiteral("prg"));
    if (oDlg.exec() != QDialog::Accepted || oDlg.selectedFiles().isEmpty())
        return QString();
    return oDlg.selectedFiles().first();
}

// ---------------------------------------------------------------- files

bool TFldScript::CargaScript(bool lAsk, const QString& cFile)
{
    if (oRun.lWorking) {
        Pitido();
        return false;
    }
    if (m_lNeedSave && !VLMMSGYESNO(QStringLiteral("No ha guardado el proceso actual, ¿Desea continuar? ")))
        return false;
    QString cNuevo = cPrgFile;
    if (!cFile.isEmpty() && QFileInfo(cFile).isFile())
        cNuevo = cFile;
    if (lAsk || !QFileInfo(cNuevo).isFile()) {
        cNuevo = pideFichero(false);
        if (cNuevo.isEmpty())
            return false;
    }
    QFile f(cNuevo);
    QByteArray aBytes;
    if (!QFileInfo(cNuevo).isDir() && f.open(QIODevice::ReadOnly))
        aBytes = f.readAll();
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        // Not loaded at all, so an unreadable file is never saved over as empty.
        VLMMSGSTOP(QStringLiteral("No se pudo leer el fichero de proceso:\r\n\r\n") + cNuevo + QStringLiteral("\r\n\r\n")
                       + (QFileInfo(cNuevo).isDir() ? QStringLiteral("Es una carpeta") : f.errorString()),
                   QStringLiteral("Abrir proceso"));
        return false;
    }
    const QString cTexto = leeTexto(aBytes);
    cPrgFile = QFileInfo(cNuevo).absoluteFilePath();
    cPrgDir = QFileInfo(cPrgFile).absolutePath();
    m_lCargando = true;
    oEditor->setPlainText(cTexto);
    m_lCargando = false;
    setNeedSave(false);
    muestraFichero();
    oMruFiles.Anade(cPrgFile);
    LoadMru(true);
    oEditor->setEnabled(true);
    return true;
}

bool TFldScript::GuardaScript(bool lAsk)
{
    if (oRun.lWorking) {
        Pitido();
        return false;
    }
    QString cDestino = cPrgFile;
    if (lAsk || cDestino.isEmpty()) {
        cDestino = pideFichero(true);
        if (cDestino.isEmpty())
            return false;
    }
    QString cTexto = oEditor->toPlainText();
    cTexto.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // The file is replaced only once the whole text is written.
    ficheros::TSalidaSegura f(cDestino);
    const bool lOk = f.open(QIODevice::WriteOnly) && f.write(cTexto.toUtf8()) >= 0 && f.commit();
    if (!lOk) {
        VLMMSGSTOP(QStringLiteral("No se pudo guardar el proceso en el fichero:\r\n\r\n") + cDestino
                       + QStringLiteral("\r\n\r\n") + f.errorString(),
                   QStringLiteral("Guardar proceso"));
        return false;
    }
    cPrgFile = QFileInfo(cDestino).absoluteFilePath();
    cPrgDir = QFileInfo(cPrgFile).absolutePath();
    setNeedSave(false);
    muestraFichero();
    return true;
}

void TFldScript::BorraScript()
{
    if (oRun.lWorking || cPrgFile.isEmpty() || !QFileInfo(cPrgFile).isFile()) {
        Pitido();
        return;
    }
    if (VLMMSGYESNO(QStringLiteral("Desea eliminar el proceso actual"))) {
        if (QFile::remove(cPrgFile)) {
            cPrgFile.clear();
            m_lCargando = true;
            oEditor->clear();
            m_lCargando = false;
            setNeedSave(false);
            muestraFichero();
        } else {
            VLMMSGSTOP(QStringLiteral("Error al eliminar el fichero"));
        }
    }
    oEditor->setEnabled(true);
}

void TFldScript::OpenFileFolder()
{
    if (!cPrgFile.isEmpty() && QFileInfo(cPrgFile).isFile())
        MV_OPENFILEFOLDER(cPrgFile);
}

// ---------------------------------------------------------------- running

void TFldScript::RunScript(bool lStep)
{
    if (oRun.lWorking || TScript::IsRunning()) {
        Pitido();
        return;
    }
    QString cTexto = oEditor->toPlainText();
    if (TextoProceso::EnvuelveProcMain(cTexto)) {
        cTexto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        oEditor->setPlainText(cTexto);
        setNeedSave(true);
    }
    QPointer<TFldScript> p(this);
    const TEjecucionProceso::Resultado r = oRun.Ejecuta(cTexto, lStep);
    if (!p)
        return;
    setWorking(false);
    cierraDebug();
    // A run-time error is shown once, with its line and statement: a second
    // box would take the keys typed after the first.
    if (r == TEjecucionProceso::Abortado)
        VLMMSGALERT(QStringLiteral("Proceso abortado"));
    muestraError(r);
}

bool TFldScript::muestraError(int nResultado)
{
    switch (nResultado) {
    case TEjecucionProceso::Rechazado:
        Pitido();
        return true;
    case TEjecucionProceso::ErrorCompilacion:
    case TEjecucionProceso::ErrorEjecucion:
        oRun.oScript.MsgError();
        vaALinea(oRun.nLinea());
        return true;
    default:
        return nResultado == TEjecucionProceso::Abortado;
    }
}

void TFldScript::cierraDebug()
{
    if (oFrmDebug) {
        oFrmDebug->hide();
        oFrmDebug->deleteLater();
        oFrmDebug = nullptr;
    }
}

bool TFldScript::DebugScript(TScrLin& oLine, int nLine)
{
    if (!oFrmDebug)
        oFrmDebug = new TFrmDebug(this);
    const QList<TScrVarInfo> aVars = oLine.oFunction ? oLine.oFunction->GetVars() : QList<TScrVarInfo>();
    return oFrmDebug->Muestra(oLine.cLine, nLine, aVars);
}

void TFldScript::TestScript()
{
    if (oRun.lWorking) {
        Pitido();
        return;
    }
    if (!muestraError(oRun.Comprueba(oEditor->toPlainText())))
        VLMMSGINFO(QStringLiteral("No se encontraron errores de sintaxis en el Script"),
                   QStringLiteral("Comprobación de sintaxis del Script"));
}

// ---------------------------------------------------------------- printing, menu, console

std::unique_ptr<TReport> TFldScript::Informe(int nSource)
{
    TConsolaScript::Flush();
    const QString cTexto = nSource == 1 ? TextoProceso::TextoImpresion(cPrgFile, oEditor->toPlainText())
                                        : oConsola->toPlainText();
    const int nWidth = TextoProceso::AnchoLinea(cTexto);
    auto oRep = std::make_unique<TReport>(QStringLiteral("Procesos"));
    // No company header or footer: the text alone.
    oRep->Create();
    oRep->oHeader.clear();
    oRep->oFooter.clear();
    oRep->aTitle.clear();
    oRep->lGrandTotal = false;
    oRep->nTopMargin = 100;
    oRep->nBottomMargin = 100;
    oRep->oDataFont = QFont(QStringLiteral("Courier New"), 9);
    TRptColumn oCol;
    oCol.bData = TReport::Col(0);
    oCol.nWidth = nWidth;
    oCol.nAlign = Qt::AlignLeft;
    oRep->AddColumn(oCol);
    for (const QString& c : TextoProceso::Lineas(cTexto, nWidth))
        oRep->AddLine({c});
    return oRep;
}

void TFldScript::Report(int nMode, int nSource)
{
    if (oRun.lWorking) {
        Pitido();
        return;
    }
    std::unique_ptr<TReport> oRep = Informe(nSource);
    if (nMode == 1)
        oRep->Print();
    else
        oRep->Preview(this, true);
}

void TFldScript::InsertMenuItem()
{
    if (cPrgFile.isEmpty() || !QFileInfo(cPrgFile).isFile() || !OSRV) {
        Pitido();
        return;
    }
    TIniFile oIni(OSRV->cUserFile());
    bool lOk = false;
    const QList<TAtajoScript> a = AtajosScript::Anade(oIni, cPrgFile, &lOk);
    if (!lOk) {
        VLMMSGSTOP(QStringLiteral("No se pudo escribir el fichero de preferencias:\r\n\r\n") + oIni.fileName());
        return;
    }
    if (IFrmMain* o = oFrmMain())
        SetUserProcs(o->widget(), a);
    VLMMSGINFO(QStringLiteral("Opción de menú de usuario creada con éxito"));
}

void TFldScript::BorrarConsola()
{
    if (oConsola)
        oConsola->clear();
}

// ---------------------------------------------------------------- keys

bool TFldScript::eventFilter(QObject* o, QEvent* e)
{
    if (o == oEditor && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F9 && k->modifiers() == Qt::NoModifier) {
            if (m_lNeedSave && !GuardaScript(false))
                return true;
            RunScript(false);
            return true;
        }
        if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier) {
            oEditor->insertPlainText(QStringLiteral("   "));
            return true;
        }
    }
    if ((o == oEditor || (oEditor && o == oEditor->viewport()))
        && (e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonRelease))
        actualizaCursor();
    return TFormFolder::eventFilter(o, e);
}
