/*
 * Shows one model's fields as a form of label and control rows, and keeps the model and the
 * controls in step. Run builds one row per visible field and keeps aControles index-aligned with
 * the model's aCampos, holding nullptr for hidden fields. ActModelo copies the edited controls
 * back into the field values, and Calcular, Exportar and Imprimir call it before they act.
 * Refresca rewrites only the read-only labels. While the editor is open, the script runtime's
 * console goes to the log memo, and it is handed back on close or destruction.
 */
#include "taxes/TFrmAeatModelo.h"

#include "components/TVlmControls.h"
#include "platform/fichero/Ficheros.h"
#include "platform/script/ScriptRuntime.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/CommonFunctions.h"
#include "shell/TIniFile.h"
#include "shell/TReport.h"
#include "taxes/core/TAeatModelo.h"

#include <cmath>

#include <QCloseEvent>
#include <QFont>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

using vscript::Value;

namespace {

// Placeholder for the log memo; Run puts it there only while the memo is still empty.
const QString kLogVacio = QStringLiteral(
    "En esta área se muestran las ejecuciones del comando ? <...> que haya introducido en los guiones de programación.");

// Display picture for TReport::Transform by field type: type 2 takes the field's own length with
// no decimals, types 3 to 5 and 7 use fixed sizes, and any other type gets an empty picture.
QString picture(int nTipo, int nLong)
{
    switch (nTipo) {
    case 2: return SMARTPICT(nLong, 0);
    case 3: return SMARTPICT(6, 2);
    case 4: return SMARTPICT(14, 2);
    case 5: return SMARTPICT(18, 2);
    // "Numérico (1,5)": the 390's "Índice cuota", 0,95000.
    case 7: return SMARTPICT(7, 5);
    default: return QString();
    }
}

// A number typed as the user reads amounts ("1.234,56") or plainly ("1234.56").
double numeroTecleado(const QString& cTexto)
{
    QString c = cTexto.trimmed();
    if (c.contains(QLatin1Char(','))) {
        c.remove(QLatin1Char('.'));
        c.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return c.toDouble();
}

// The value is dereferenced first: numbers become doubles, strings become QStrings, and anything
// else uses the value's own conversion.
QVariant variante(const Value& v)
{
    const Value& d = v.deref();
    if (d.isNumber())
        return d.toNumber();
    return d.isString() ? QVariant(d.toString()) : d.toVariant();
}

// The possible values of a field as the drop-down lists them: each line
// up to its comment.
QStringList lineasPosibles(const QString& cValores)
{
    QStringList a;
    for (QString l : cValores.split(QLatin1Char('\n'))) {
        l.remove(QLatin1Char('\r'));
        // Example: "1 Mensual // note\r" loses the \r and the comment and stays "1 Mensual " with
        // its trailing space. Trimming is only used to drop lines that are blank or only a
        // comment.
        const int n = l.indexOf(QStringLiteral("//"));
        if (n >= 0)
            l = l.left(n);
        if (!l.trimmed().isEmpty())
            a << l;
    }
    return a;
}

} // namespace

// Types 2 to 5 and 7 are formatted through their picture, type 6 prints with six decimals, and
// every other type is the value's text, trimmed.
QString TFrmAeatModelo::TextoCasilla(int nTipo, int nLong, const QVariant& uValor)
{
    if ((nTipo >= 2 && nTipo <= 5) || nTipo == 7)
        return TReport::Transform(uValor.toDouble(), picture(nTipo, nLong)).trimmed();
    if (nTipo == 6)
        return QString::number(uValor.toDouble(), 'f', 6);
    return uValor.toString().trimmed();
}

// Example: nCasilla 5 gives "[05] " plus the name, while 0 or a negative number gives the name
// alone.
QString TFrmAeatModelo::NombreCasilla(const TAeatModelo::TCampo& c)
{
    // The agency's form labels each box with its number; so does the editor.
    return c.nCasilla > 0 ? QStringLiteral("[%1] ").arg(c.nCasilla, 2, 10, QLatin1Char('0')) + c.cNombre : c.cNombre;
}

QString TFrmAeatModelo::TextoCampo(const TAeatModelo::TCampo& c, const QVariant& uValor)
{
    // A whole number that is no box (the year, a code) is an identifier:
    // its digits as they are, never "2.026".
    if (c.nTipo == 2 && c.nCasilla <= 0)
        return QString::number(qint64(std::llround(uValor.toDouble())));
    return TextoCasilla(c.nTipo, c.nImpLong, uValor);
}

// Buttons across the top; below them a vertical splitter gives the scrolling field rows four parts
// of the height and the log one part. The rows themselves are only built in Run.
TFrmAeatModelo::TFrmAeatModelo(QWidget* oParent) : TForm(oParent)
{
    setWindowTitle(QStringLiteral("Edición modelo Aeat"));
    setObjectName(QStringLiteral("TFrmAeatModelo"));
    nHelpId = 201050;
    auto* v = new QVBoxLayout(this);
    auto* oBarra = new QHBoxLayout;
    oBtnCalcular = new TVlmButton(QStringLiteral("&Recalcular"), this);
    oBtnCheck = new TVlmButton(QStringLiteral("&Validar"), this);
    oBtnExportar = new TVlmButton(QStringLiteral("&Exportar"), this);
    oBtnImprimir = new TVlmButton(QStringLiteral("&Imprimir"), this);
    oBtnSalir = new TVlmButton(QStringLiteral("&Salir"), this);
    for (TVlmButton* b : {oBtnCalcular, oBtnCheck, oBtnExportar, oBtnImprimir, oBtnSalir}) {
        // The width follows the caption's pixel width plus 40, so no label is clipped.
        b->setMinimumWidth(fontMetrics().horizontalAdvance(b->text()) + 40);
        oBarra->addWidget(b);
    }
    oBarra->addStretch(1);
    v->addLayout(oBarra);
    oSplitter = new QSplitter(Qt::Vertical, this);
    oScroll = new QScrollArea(oSplitter);
    oScroll->setWidgetResizable(true);
    oFilas = new QWidget(oScroll);
    oScroll->setWidget(oFilas);
    oMemLog = new TVlmMemo(oSplitter);
    oMemLog->setReadOnly(true);
    oMemLog->setObjectName(QStringLiteral("MemLog"));
    oSplitter->addWidget(oScroll);
    oSplitter->addWidget(oMemLog);
    oSplitter->setStretchFactor(0, 4);
    oSplitter->setStretchFactor(1, 1);
    v->addWidget(oSplitter, 1);
    connect(oBtnCalcular, &QPushButton::clicked, this, [this] { Calcular(); });
    connect(oBtnCheck, &QPushButton::clicked, this, [this] { Check(); });
    connect(oBtnExportar, &QPushButton::clicked, this, [this] { Exportar(); });
    connect(oBtnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { close(); });

    // The model's `?` output comes here while the editor is open; the
    // console the program had before gets it back when the editor closes.
    vscript::Runtime& rt = vscript::Runtime::instance();
    // The previous console is kept so that sueltaConsola can put it back. m_lConsola records that
    // it is still pending.
    m_bConsolaAnterior = rt.console();
    m_lConsola = true;
    // The callback can still be called after the memo is gone; the QPointer then reads null and
    // the text is dropped.
    QPointer<QPlainTextEdit> pLog(oMemLog);
    rt.setConsole([pLog](const QString& c) {
        if (pLog)
            pLog->appendPlainText(c);
    });
    resize(760, 620);
}

TFrmAeatModelo::~TFrmAeatModelo()
{
    sueltaConsola();
}

void TFrmAeatModelo::sueltaConsola()
{
    // closeEvent and the destructor both call this. The flag makes the restore happen once, so the
    // second call does not overwrite a console someone set in between.
    if (m_lConsola) {
        vscript::Runtime::instance().setConsole(m_bConsolaAnterior);
        m_lConsola = false;
    }
}

void TFrmAeatModelo::closeEvent(QCloseEvent* e)
{
    sueltaConsola();
    TForm::closeEvent(e);
}

// Expects a non-null model. oFilas gets its grid layout here, and aControles is rebuilt so that
// entry i always belongs to aCampos[i].
void TFrmAeatModelo::Run(TAeatModelo* oMod, bool lModal)
{
    oModelo = oMod;
    setWindowTitle(QStringLiteral("Edición modelo AEAT: ") + oModelo->Titulo());
    auto* g = new QGridLayout(oFilas);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(5);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);
    const int h = 28;
    aControles.clear();
    int nFila = 0;
    for (const TAeatModelo::TCampo& c : oModelo->aCampos) {
        if (!c.lVisible) {
            aControles << nullptr;
            continue;
        }
        auto* oNombre = new TVlmLabel(QLatin1Char(' ') + NombreCasilla(c), oFilas);
        oNombre->setMinimumHeight(h);
        oNombre->setWordWrap(true);
        QWidget* oCtrl = nullptr;
        // Types above 1 are numbers and are right-aligned, like amounts.
        const Qt::Alignment nAlin = c.nTipo > 1 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        const QVariant u = variante(c.uValor);
        if (c.lEditable && !c.cValoresPosibles.trimmed().isEmpty()) {
            auto* cb = new TVlmComboBox(oFilas);
            cb->view()->setMinimumWidth(500);
            const QStringList aItems = lineasPosibles(c.cValoresPosibles);
            cb->addItems(aItems);
            int nSel = -1;
            // For type 2 the value is printed with no decimals, so 3.0 becomes "3" and selects the
            // first item that starts with "3". When nothing matches, the value is taken as a
            // 1-based position: 3 selects index 2. A position out of range leaves no selection.
            const QString cValor = c.nTipo == 2 ? QString::number(u.toDouble(), 'f', 0) : u.toString().trimmed();
            for (int i = 0; i < aItems.size() && nSel < 0; ++i)
                if (aItems.at(i).startsWith(cValor))
                    nSel = i;
            if (nSel < 0)
                nSel = int(u.toDouble()) - 1;
            cb->setCurrentIndex(nSel >= 0 && nSel < aItems.size() ? nSel : -1);
            oCtrl = cb;
        } else if (c.lEditable) {
            auto* ed = new TVlmEdit(oFilas);
            ed->setAlignment(nAlin);
            ed->setText(TextoCampo(c, u));
            oCtrl = ed;
        } else {
            auto* lb = new TVlmLabel(TextoCampo(c, u), oFilas);
            lb->setAlignment(nAlin);
            lb->setFrameShape(QFrame::StyledPanel);
            oCtrl = lb;
        }
        oCtrl->setMinimumHeight(h);
        // Names count every field from 1, hidden ones included, because they follow the size of
        // aControles.
        oCtrl->setObjectName(QStringLiteral("Campo%1").arg(aControles.size() + 1));
        g->addWidget(oNombre, nFila, 0);
        g->addWidget(oCtrl, nFila, 1);
        ++nFila;
        aControles << oCtrl;
    }
    // The empty stretching row after the last field keeps the rows packed at the top.
    g->setRowStretch(nFila, 1);
    if (oMemLog->toPlainText().isEmpty())
        oMemLog->setPlainText(kLogVacio);
    resize(width() + 20, height());
    if (lModal)
        ShowModal();
}

void TFrmAeatModelo::ActModelo()
{
    if (!oModelo)
        return;
    for (int i = 0; i < oModelo->aCampos.size() && i < aControles.size(); ++i) {
        TAeatModelo::TCampo& c = oModelo->aCampos[i];
        QWidget* w = aControles.at(i);
        if (!c.lEditable || !w)
            continue;
        QString cTexto;
        if (auto* cb = qobject_cast<QComboBox*>(w))
            cTexto = cb->currentText().left(c.nImpLong > 0 ? c.nImpLong : cb->currentText().size());
        else if (auto* ed = qobject_cast<QLineEdit*>(w))
            cTexto = ed->text();
        else
            continue;
        // Numeric types are read with numeroTecleado and stored as numbers; the rest are stored as
        // text.
        const Value uNuevo = c.nTipo > 1 ? Value(numeroTecleado(cTexto)) : Value(cTexto);
        const Value& uAnt = c.uValor.deref();
        // The alert only appears when an earlier non-empty value changes type. The new value is
        // stored either way.
        const bool lVacio = uAnt.isNil() || (uAnt.isString() && uAnt.toString().isEmpty());
        if (!lVacio && uAnt.type() != uNuevo.type())
            VLMMSGALERT(QStringLiteral("Tipos incompatibles en clave ") + c.cNombre);
        c.uValor = uNuevo;
    }
}

void TFrmAeatModelo::Refresca()
{
    // Needs Run to have set oModelo. Editable controls are left as the user typed them.
    for (int i = 0; i < oModelo->aCampos.size() && i < aControles.size(); ++i) {
        const TAeatModelo::TCampo& c = oModelo->aCampos.at(i);
        if (auto* lb = qobject_cast<QLabel*>(aControles.at(i)); lb && !c.lEditable)
            lb->setText(TextoCampo(c, variante(c.uValor)));
    }
}

void TFrmAeatModelo::Calcular()
{
    if (!VLMMSGYESNO(QStringLiteral("A través de este proceso se recalculan todos los campos no editables. ¿Desea continuar? ")))
        return;
    // Edits go into the model before recalculation so the derived fields see them, and only then
    // are the labels refreshed.
    ActModelo();
    oModelo->Calculate(true);
    Refresca();
}

void TFrmAeatModelo::Check()
{
    // A check only reads the model: nothing to confirm before it.
    const QString cErrores = oModelo->Check();
    if (cErrores.isEmpty()) {
        VLMMSGINFO(QStringLiteral("Modelo correcto"));
        return;
    }
    // The report opens read-only with the desktop's own viewer; no command
    // line is built from the path.
    const QString cFichero = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                 .filePath(QStringLiteral("Tabulon - Check Modelo.txt"));
    // The report file is opened only when it was written.
    if (ficheros::EscribeEntero(cFichero, cErrores.toUtf8()))
        QDesktopServices::openUrl(QUrl::fromLocalFile(cFichero));
}

bool TFrmAeatModelo::Imprimir()
{
    ActModelo();
    std::unique_ptr<TReport> r = InformeModelo(*oModelo);
    // Returns the injected printer's answer when one is set, otherwise the preview's.
    return bImprime ? bImprime(*r) : r->Preview(this, true);
}

void TFrmAeatModelo::Exportar()
{
    if (!oModelo->lExportable) {
        VLMMSGALERT(QStringLiteral("Este modelo no es exportable. Imposible continuar"));
        return;
    }
    ActModelo();
    // Validation runs after the copy-back, so it checks what the user typed.
    if (!oModelo->Check().isEmpty()) {
        VLMMSGALERT(QStringLiteral("Se han encontrado errores en el modelo. Imposible continuar"));
        return;
    }
    const QString cExt = QString::number(oModelo->nModelo);
    TIniFile oIni(OSRV ? OSRV->cIniFile() : QString());
    const QString cCarpeta = oIni.GetText(QStringLiteral("Aeat"), QStringLiteral("Directorio"), QDir::homePath());
    // Example: model 111 gives the extension "111" and the file name NIF + ".111". Without OSRV
    // the ini path and the NIF are both empty.
    const QString cNombre = (OSRV ? OSRV->Nif() : QString()) + QLatin1Char('.') + cExt;
    const QString cFichero = bFichero ? bFichero(cCarpeta, cNombre, cExt)
                                      : QFileDialog::getSaveFileName(this, QStringLiteral("Archivo a exportar"),
                                                                     QDir(cCarpeta).filePath(cNombre),
                                                                     QStringLiteral("Modelos exportados Aeat (*.%1)").arg(cExt));
    if (cFichero.isEmpty())
        return;
    // The chosen folder is remembered before exporting, so it is kept even if the export fails.
    oIni.Set(QStringLiteral("Aeat"), QStringLiteral("Directorio"), QFileInfo(cFichero).absolutePath());
    if (oModelo->Export(cFichero, true))
        VLMMSGINFO(QStringLiteral("Exportación realizada con éxito"));
    else
        VLMMSGALERT(QStringLiteral("Error en exportación del modelo"));
}

std::unique_ptr<TReport> InformeModelo(const TAeatModelo& oModelo)
{
    auto r = std::make_unique<TReport>(oModelo.Titulo());
    r->aTitle = {oModelo.Titulo()};
    // The period is padded to four digits, so 26 becomes "0026".
    const QString cEmpresa = OSRV ? OSRV->Empresa() + QStringLiteral(" (") + QString::number(OSRV->Periodo()).rightJustified(4, QLatin1Char('0')) + QLatin1Char(')') : QString();
    r->oHeader = {TRptLine{[cEmpresa](int) { return cEmpresa; }, Qt::AlignLeft,
                           [](int nPag) { return QStringLiteral("Página: ") + QString::number(nPag); }}};
    r->oFooter = {};
    r->lGrid = true;
    r->lGrandTotal = false;
    r->oDataFont = QFont(QStringLiteral("Arial Narrow"), 10);
    // Each print line is a name and value pair that fills the two columns below.
    for (const auto& l : oModelo.LineasImpresion())
        r->AddLine({l.first, l.second});
    TRptColumn n;
    n.aTitles = {QStringLiteral("Nombre")};
    n.bData = TReport::Col(0);
    // The value column takes a cut text whole ("25 letters ..."), the names the rest.
    n.nWidth = 70;
    r->AddColumn(n);
    TRptColumn v;
    v.aTitles = {QStringLiteral("Valor")};
    v.bData = TReport::Col(1);
    v.nWidth = 30;
    v.nAlign = Qt::AlignRight | Qt::AlignVCenter;
    r->AddColumn(v);
    return r;
}
