#include "scripting/ventanas/ScrVentanas.h"

#include "components/TVlmControls.h"
#include "components/TVlmThemeManager.h"
#include "journal/editor/TFldAsiento.h"
#include "platform/script/ScriptRuntime.h"
#include "platform/ui/VlmMsg.h"
#include "scripting/ScriptHost.h"
#include "scripting/ventanas/TEditCuenta.h"
#include "shell/BotonesDialogo.h"
#include "shell/ScreenFunctions.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmMsgInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vscript;

namespace {

// "dd-mm-yyyy", the program's date form; an empty text is an empty date.
bool leeFecha(const QString& cTexto, QDate& d)
{
    const QString c = cTexto.trimmed();
    // The mask leaves only its separators when nothing was typed.
    if (QString(c).remove(QLatin1Char('-')).trimmed().isEmpty()) {
        d = QDate();
        return true;
    }
    d = QDate::fromString(c, QStringLiteral("dd-MM-yyyy"));
    return d.isValid();
}

}  // namespace

TFrmProceso::TFrmProceso(TFormularioProceso& oForm, QWidget* oParent) : TForm(oParent), m_oForm(oForm)
{
    lCentered = true;
    nHelpId = 4040;
    setWindowTitle(oForm.cTitulo.isEmpty() ? QStringLiteral("Proceso") : oForm.cTitulo);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    v->addLayout(f);
    setMinimumWidth(420);
    for (const TCampoFormulario& c : oForm.aCampos) {
        QWidget* w = nullptr;
        QLabel* oSay = nullptr;
        switch (c.nTipo) {
        case TCampoFormulario::Etiqueta:
            oSay = new QLabel(c.cEtiqueta, this);
            oSay->setObjectName(c.cNombre);
            f->addRow(oSay);
            break;
        case TCampoFormulario::CheckList: {
            auto* e = new QListWidget(this);
            for (const QString& t : c.aItems)
                (new QListWidgetItem(t, e))->setCheckState(Qt::Unchecked);
            SETETIQUETAS(e, c.aMarcados);
            w = e;
            break;
        }
        case TCampoFormulario::Arbol: {
            auto* e = new QTreeWidget(this);
            e->setHeaderHidden(true);
            QList<QTreeWidgetItem*> aPadres;
            for (qsizetype i = 0; i < c.aItems.size(); ++i) {
                const int n = c.aNiveles.value(i);
                aPadres.resize(std::min<qsizetype>(aPadres.size(), n));
                auto* o = aPadres.isEmpty() ? new QTreeWidgetItem(e) : new QTreeWidgetItem(aPadres.last());
                o->setText(0, c.aItems.at(i));
                o->setCheckState(0, Qt::Unchecked);
                aPadres << o;
            }
            e->expandAll();
            SETETIQINTREE(e, c.aMarcados);
            w = e;
            break;
        }
        case TCampoFormulario::Texto: {
            auto* e = new TVlmEdit(this);
            e->setText(c.uValor.toString());
            if (c.nLongitud > 0)
                e->setMaxLength(c.nLongitud);
            w = e;
            break;
        }
        case TCampoFormulario::Numero: {
            auto* e = new TVlmEdit(this);
            e->setAlignment(Qt::AlignRight);
            e->setText(TNumPicture::parse(c.cPicture).format(c.uValor.toDouble()).trimmed());
            w = e;
            break;
        }
        case TCampoFormulario::Fecha: {
            auto* e = new TVlmEdit(this);
            e->setInputMask(QStringLiteral("99-99-9999;_"));
            e->setText(c.uValor.toDate().isValid() ? c.uValor.toDate().toString(QStringLiteral("dd-MM-yyyy")) : QString());
            w = e;
            break;
        }
        case TCampoFormulario::Combo: {
            auto* e = new TVlmComboBox(this);
            e->addItems(c.aItems);
            e->setCurrentIndex(std::max(0, int(c.aItems.indexOf(c.uValor.toString()))));
            w = e;
            break;
        }
        case TCampoFormulario::Check: {
            auto* e = new QCheckBox(c.cEtiqueta, this);
            e->setChecked(c.uValor.toBool());
            w = e;
            break;
        }
        case TCampoFormulario::Cuenta: {
            auto* e = new TEditCuenta(this);
            e->setText(c.uValor.toString());
            w = e;
            break;
        }
        }
        // The colour the process gave it, decided on this window's background.
        if (QWidget* oColor = w ? w : oSay) {
            if (c.cColor == QLatin1Char('B'))
                BOLDCOLOR(oColor);
            else if (c.cColor == QLatin1Char('P'))
                POSITIVECOLOR(oColor);
            else if (c.cColor == QLatin1Char('N'))
                NEGATIVECOLOR(oColor);
        }
        if (w) {
            w->setObjectName(c.cNombre);
            if (c.nTipo == TCampoFormulario::Check)
                f->addRow(QString(), w);
            else
                f->addRow(c.cEtiqueta, w);
        }
        aEditores << w;
    }
    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar"), [this] {
        if (Recoge())
            done(1);
    });
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
}

bool TFrmProceso::Recoge()
{
    // Every field is read first; the form changes only when all read well.
    QList<QVariant> aValores;
    for (qsizetype i = 0; i < m_oForm.aCampos.size(); ++i) {
        const TCampoFormulario& c = m_oForm.aCampos[i];
        QWidget* w = aEditores.value(i);
        QVariant u = c.uValor;
        switch (c.nTipo) {
        case TCampoFormulario::Etiqueta:
            break;
        case TCampoFormulario::Texto: {
            QString t = static_cast<QLineEdit*>(w)->text();
            if (c.cPicture.contains(QLatin1Char('!')))
                t = t.toUpper();
            u = t;
            break;
        }
        case TCampoFormulario::Numero: {
            double n = 0;
            const QString t = static_cast<QLineEdit*>(w)->text();
            if (!t.trimmed().isEmpty() && !TNumPicture::parse(c.cPicture).read(t, n)) {
                VLMMSGALERT(QStringLiteral("No es un número válido: ") + t, c.cEtiqueta);
                w->setFocus();
                return false;
            }
            u = n;
            break;
        }
        case TCampoFormulario::Fecha: {
            QDate d;
            const QString t = static_cast<QLineEdit*>(w)->text();
            if (!leeFecha(t, d)) {
                VLMMSGALERT(QStringLiteral("No es una fecha válida: ") + t, c.cEtiqueta);
                w->setFocus();
                return false;
            }
            u = d;
            break;
        }
        case TCampoFormulario::Combo:
            u = static_cast<QComboBox*>(w)->currentText();
            break;
        case TCampoFormulario::Check:
            u = static_cast<QCheckBox*>(w)->isChecked();
            break;
        case TCampoFormulario::CheckList:
            u = GETETIQUETAS(static_cast<QListWidget*>(w));
            break;
        case TCampoFormulario::Arbol:
            u = GETETIQINTREE(static_cast<QTreeWidget*>(w));
            break;
        case TCampoFormulario::Cuenta: {
            // What is typed and not left yet is resolved as leaving would.
            auto* e = static_cast<TEditCuenta*>(w);
            e->Sale();
            u = e->text();
            break;
        }
        }
        aValores << u;
    }
    for (qsizetype i = 0; i < m_oForm.aCampos.size(); ++i) {
        TCampoFormulario& c = m_oForm.aCampos[i];
        if (c.nTipo == TCampoFormulario::CheckList || c.nTipo == TCampoFormulario::Arbol)
            c.aMarcados = aValores[i].toStringList();
        else
            c.uValor = aValores[i];
    }
    return true;
}

void ScrRegistraVentanas()
{
    // The window of the forms: only where there is a screen to show it on.
    ScrMuestraFormulario() = [](TFormularioProceso& oForm) -> bool {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return false;
        TFrmProceso oFrm(oForm, QApplication::activeWindow() ? QApplication::activeWindow() : FrmMainWindow());
        return oFrm.ShowModal() == 1;
    };
    ScrFondoOscuro() = [] {
        const XVlmThemeManager* m = vlmThemeManagerIfAny();
        return m ? m->IsDarkTheme() : IsDarkBackground(nullptr);
    };
    auto& h = ScrFuncionesPantalla();
    // MsgInput( cTexto, cTitulo, @uValor, cImagen, cPicture )
    h.insert(QStringLiteral("MSGINPUT"), [](Runtime&, Args& a) -> Value {
        QVariant u = a[2].deref().toVariant();
        const bool lOk = MSGINPUT(a.str(0, QStringLiteral("Introduzca un valor")), a.str(1, QStringLiteral("¡ATENCIÓN!")), u,
                                  a.str(3), a.str(4, QStringLiteral("@E 999,999.99")));
        if (lOk) {
            // A list {value, minimum, maximum} gives back the value alone.
            const Value v = a[2].deref();
            if (v.isArray() && !v.array()->items.empty())
                v.array()->items[0] = Value::fromVariant(u);
            else
                a.set(2, Value::fromVariant(u));
        }
        return lOk;
    });
    h.insert(QStringLiteral("EDITASIENTO"), [](Runtime&, Args& a) -> Value { return EDITASIENTO(a.integer(0)); });
    h.insert(QStringLiteral("MV_OPENFILEFOLDER"), [](Runtime&, Args& a) -> Value { return qint64(MV_OPENFILEFOLDER(a.str(0))); });
    ScrRegistraListados(Runtime::instance());
}
