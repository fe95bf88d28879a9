/*
 * Builds the two year-end dialogs and passes their input to the services object. The
 * regularisation dialog proposes the last day of the company year, a default profit-and-loss
 * account when that account exists, and a description. On "&Aceptar" it checks that the date lies
 * in the year, then calls Regulariza under a busy cursor. The closing dialog takes the two entry
 * descriptions, asks for confirmation when groups 6 and 7 are not regularised, and calls Cierra
 * with the services' own error display off, showing any failure itself. Both close with 1 on
 * success and 2 otherwise, and report success only after closing.
 */
#include "statements/TFrmRegul.h"
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/VlmIconos.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/ScreenFunctions.h"
#include "masters/TEdCuenta.h"
#include "statements/core/Ejercicio.h"
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The default profit-and-loss account, put into the edit only when ExisteCuenta finds it.
const QString kResultado = QStringLiteral("1290000000");

// Wraps one widget in a titled group box; oDentro is reparented to the box, so the widget it was
// created under no longer owns it.
TVlmGroupBox* grupo(const QString& cTitulo, QWidget* oDentro, QWidget* oParent)
{
    auto* gb = new TVlmGroupBox(cTitulo, oParent);
    auto* l = new QVBoxLayout(gb);
    oDentro->setParent(gb);
    l->addWidget(oDentro);
    return gb;
}

// A bold label with word wrap, so the long notes break inside the group instead of widening the
// dialog.
TVlmLabel* nota(const QString& cTexto, QWidget* oParent)
{
    auto* o = new TVlmLabel(cTexto, oParent);
    o->setWordWrap(true);
    QFont f = o->font();
    f.setBold(true);
    o->setFont(f);
    return o;
}

// Creates both buttons through the reference parameters, so the caller's fields are set. Returns
// an unparented layout for the caller to add; Aceptar is the default button for Enter.
QHBoxLayout* botones(TVlmButton*& oOk, TVlmButton*& oCancel, QWidget* oParent)
{
    oOk = new TVlmButton(QStringLiteral("&Aceptar"), oParent);
    oOk->setDefault(true);
    oOk->setMinimumWidth(100);
    oCancel = new TVlmButton(QStringLiteral("Cancelar"), oParent);
    oCancel->setIcon(vlmIcono(QStringLiteral("cancel"), oParent->palette().color(QPalette::ButtonText), 16));
    oCancel->setMinimumWidth(100);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(oOk);
    b->addWidget(oCancel);
    return b;
}

// Keeps a control's text in one colour whatever theme comes later: the
// regularisation dialog is dark blue in every theme.
void textoFijo(QWidget* w, const QColor& c)
{
    // Widgets without themed support are left unchanged.
    if (TVlmThemed* t = vlmThemed(w)) {
        t->setColor(QStringLiteral("nClrText"), vlmColorFromQColor(c));
        t->OnGetTheme = [](QWidget*, TVlmThemeHash&) { return std::optional<bool>(false); };
    }
}

// Busy cursor while the services object posts.
struct TCursorEspera {
    // The destructor restores the cursor, so it comes back however the guarded block is left.
    TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---------------------------------------------------------------- TFrmRegul

TFrmRegul::TFrmRegul(QWidget* oParent) : TForm(oParent)
{
    setWindowTitle(QStringLiteral("Regularización contable"));
    setObjectName(QStringLiteral("FrmRegul"));
    lCentered = true;
    nHelpId = 4000;
    // Light text on a dark-blue gradient, whatever the theme.
    setStyleSheet(QStringLiteral(
        "#FrmRegul { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0a2a6b, stop:1 #000028); }"));

    // Without a services object, the current calendar year stands in for the company year.
    const int nAnio = OSRV ? OSRV->Periodo() : QDate::currentDate().year();
    oDatFecha = new TVlmDateEdit(this);
    // Proposes 31 December of the company year, the last date FechaSale accepts.
    oDatFecha->setDate(QDate(nAnio, 12, 31));
    oCuenta = new TEdCuenta(QString(), 4, this);
    if (OSRV && OSRV->ExisteCuenta(kResultado))
    {
        oCuenta->oEdit->setText(kResultado);
        // Runs the account edit's leave handling on the code just filled in, as BtnOkClick does
        // before reading cCuenta.
        oCuenta->Sale();
    }
    oEdDescrip = new TVlmEdit(this);
    oEdDescrip->setMaxLength(28);
    oEdDescrip->setText(QStringLiteral("Regularización del ejercicio"));
    // The description edit is at least as wide as 30 'n' characters.
    oEdDescrip->setMinimumWidth(oEdDescrip->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('n'))));
    oLblNota = nota(QStringLiteral("A través de este proceso se generarán de forma automática los apuntes necesarios para dejar "
                                   "el saldo a cero de las cuentas de los grupos 6 y 7 llevándose la diferencia a la cuenta de "
                                   "pérdidas y ganancias que indique."),
                    this);

    auto* v = new QVBoxLayout(this);
    auto* hFecha = new QWidget(this);
    auto* lf = new QHBoxLayout(hFecha);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->addWidget(oDatFecha);
    lf->addStretch(1);
    v->addWidget(grupo(QStringLiteral("Fecha del apunte"), hFecha, this));
    v->addWidget(grupo(QStringLiteral("Cuenta de pérdidas y ganancias"), oCuenta, this));
    auto* hDes = new QWidget(this);
    auto* ld = new QHBoxLayout(hDes);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(oEdDescrip);
    ld->addStretch(1);
    v->addWidget(grupo(QStringLiteral("Descripción del apunte"), hDes, this));
    v->addWidget(grupo(QStringLiteral("Nota importante"), oLblNota, this));
    v->addLayout(botones(oBtnOk, oBtnCancel, this));
    setMinimumWidth(520);

    // Light text on the dark pane; the note in the emphasis colour of dark backgrounds.
    for (QWidget* w : findChildren<TVlmGroupBox*>())
        textoFijo(w, QColor(240, 240, 240));
    textoFijo(oLblNota, QColor(240, 128, 128));

    connect(oDatFecha, &QDateEdit::editingFinished, this, [this] { FechaSale(); });
    // Any change of date clears the remembered warning, so a new out-of-range date is alerted
    // again.
    connect(oDatFecha, &QDateEdit::dateChanged, this, [this] { m_dAvisada = QDate(); });
    connect(oBtnOk, &QPushButton::clicked, this, &TFrmRegul::BtnOkClick);
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    new TVlmComponent(this);
}

// Example: with company year 2024, 2024-12-31 passes. 2025-01-02 alerts once and returns false; a
// second check of the same date, such as from Aceptar after editingFinished, only moves the focus
// back, with no second alert.
bool TFrmRegul::FechaSale()
{
    const int nAnio = OSRV ? OSRV->Periodo() : 0;
    const QDate d = oDatFecha->date();
    if (d >= QDate(nAnio, 1, 1) && d <= QDate(nAnio, 12, 31))
        return true;
    if (m_dAvisada != d) {
        m_dAvisada = d;
        VLMMSGALERT(QStringLiteral("Fecha fuera de rango"));
    }
    oDatFecha->setFocus();
    return false;
}

void TFrmRegul::BtnOkClick()
{
    // An out-of-range date stops here and leaves the dialog open.
    if (!FechaSale())
        return;
    // Finishes the account edit before its code is read.
    oCuenta->Sale();
    bool lOk = false;
    {
        TCursorEspera oCursor;
        lOk = OSRV && OSRV->Regulariza(oDatFecha->date(), oCuenta->cCuenta(), oEdDescrip->text());
    }
    // The dialog closes before the success message is shown; a failed post closes with 2 and shows
    // no message here.
    done(lOk ? 1 : 2);
    if (lOk)
        VLMMSGINFO(QStringLiteral("Proceso realizado con éxito"));
}

// ---------------------------------------------------------------- TFrmCierre

TFrmCierre::TFrmCierre(QWidget* oParent) : TForm(oParent)
{
    setWindowTitle(QStringLiteral("Cierre contable"));
    setObjectName(QStringLiteral("FrmCierre"));
    lCentered = true;
    nHelpId = 4020;
    oEdCierre = new TVlmEdit(this);
    oEdCierre->setMaxLength(20);
    oEdCierre->setText(QStringLiteral("Cierre del ejercicio"));
    oEdApertura = new TVlmEdit(this);
    oEdApertura->setMaxLength(22);
    oEdApertura->setText(QStringLiteral("Apertura del ejercicio"));
    // Both descriptions are at least as wide as 26 'n' characters.
    for (TVlmEdit* e : {oEdCierre, oEdApertura})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(26, QLatin1Char('n'))));
    oLblNota = nota(QStringLiteral("A través de este proceso se generarán de forma automática los apuntes necesarios para cerrar "
                                   "todas las cuentas contables al final del ejercicio y reapertura de las mismas para el "
                                   "ejercicio siguiente. \n\nEs importante que haya hecho la regularización del ejercicio antes "
                                   "de proceder al cierre.\n\nUna vez realizado el cierre no podrá introducir apuntes en el "
                                   "ejercicio actual.\n\nEl periodo activo de la empresa es incrementado en uno."),
                    this);

    auto* v = new QVBoxLayout(this);
    auto envuelve = [this](QWidget* e) {
        auto* w = new QWidget(this);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(e);
        l->addStretch(1);
        return w;
    };
    v->addWidget(grupo(QStringLiteral("Descripción del apunte de cierre"), envuelve(oEdCierre), this));
    v->addWidget(grupo(QStringLiteral("Descripción del apunte de apertura"), envuelve(oEdApertura), this));
    v->addWidget(grupo(QStringLiteral("Nota importante"), oLblNota, this));
    v->addLayout(botones(oBtnOk, oBtnCancel, this));
    setMinimumWidth(520);

    // This dialog has no fixed background, unlike the regularisation one, so the note's colour
    // follows the current background: light red on dark, blue on light.
    textoFijo(oLblNota, IsDarkBackground(oLblNota) ? QColor(240, 128, 128) : QColor(0, 0, 255));

    connect(oBtnOk, &QPushButton::clicked, this, &TFrmCierre::BtnOkClick);
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    new TVlmComponent(this);
}

void TFrmCierre::BtnOkClick()
{
    // Without a services object, Aceptar does nothing and the dialog stays open.
    if (!OSRV)
        return;
    // Income and expenses left open would be carried into the next year.
    if (ResultadosSinRegularizar()
        && !VLMMSGYESNO(QStringLiteral("Las cuentas de los grupos 6 y 7 tienen saldo: el ejercicio no está regularizado. "
                                       "¿Desea cerrarlo de todos modos?"),
                        QStringLiteral("Cierre contable"), 2))
        return;
    bool lOk = false;
    {
        TCursorEspera oCursor;
        // The failure is shown once, below, under this dialog's own title.
        const bool lMostrar = OSRV->lShowErrors;
        OSRV->lShowErrors = false;
        lOk = OSRV->Cierra(oEdCierre->text(), oEdApertura->text());
        // The flag is restored right after Cierra and before the branch below reads it, so that
        // branch sees the caller's own setting.
        OSRV->lShowErrors = lMostrar;
    }
    done(lOk ? 1 : 2);
    if (lOk) {
        // The active period has moved on, as the note says, so the shown company is refreshed
        // before the message.
        OSRV->MostrarEmpresaActiva();
        VLMMSGINFO(QStringLiteral("Proceso realizado con éxito"));
    } else if (OSRV->lShowErrors) {
        VLMMSGALERT(OSRV->cErrorMsg, QStringLiteral("Cierre del ejercicio"));
    }
}
