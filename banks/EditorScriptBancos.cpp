#include "banks/EditorScriptBancos.h"

#include "banks/core/ReglasBancos.h"
#include "components/TVlmControls.h"
#include "masters/Buscadores.h"
#include "platform/ui/VlmMsg.h"
#include "services/Cuentas.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// Tab in a script writes three blanks instead of leaving the editor.
class TTabBlancos : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab) {
            if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
                p->insertPlainText(QStringLiteral("   "));
                return true;
            }
        }
        return false;
    }
};

} // namespace

namespace bancos {

void BotonesScript(QBoxLayout* oBarra, QWidget* oPadre, QPlainTextEdit* oScript)
{
    auto* oBtnReg = new TVlmButton(QStringLiteral("Registro bancario"), oPadre);
    oBtnReg->setObjectName(QStringLiteral("RegistroBancario"));
    auto* oMenu = new QMenu(oBtnReg);
    for (const char* c : {"Entidad", "Oficina", "Cuenta", "FechaOp", "FechaVal", "CptoComun ('99')", "CptoPropio ('999')",
                          "EntSal (E/S)", "Importe", "SdoInicial", "Docum (N)", "Refer1 (N)", "Refer1Txt (C)", "Refer2 (C)", "Concepto1",
                          "Concepto2", "Diario", "CtaContaBco"}) {
        const QString cNombre = QString::fromLatin1(c);
        oMenu->addAction(cNombre, oScript, [oScript, cNombre] {
            oScript->insertPlainText(QStringLiteral("oRegistro:") + cNombre.section(QStringLiteral(" ("), 0, 0));
        });
    }
    oBtnReg->setMenu(oMenu);
    auto* oBtnApu = new TVlmButton(QStringLiteral("Prototipo Apunte"), oPadre);
    oBtnApu->setObjectName(QStringLiteral("PrototipoApunte"));
    auto* oBtnFac = new TVlmButton(QStringLiteral("Prototipo Factura"), oPadre);
    oBtnFac->setObjectName(QStringLiteral("PrototipoFactura"));
    QObject::connect(oBtnApu, &QPushButton::clicked, oScript, [oScript] { Prototipo(oScript, QStringLiteral("BancosAutoApunte")); });
    QObject::connect(oBtnFac, &QPushButton::clicked, oScript, [oScript] { Prototipo(oScript, QStringLiteral("BancosAutoFactura")); });
    oBarra->addWidget(oBtnReg);
    oBarra->addWidget(oBtnApu);
    oBarra->addWidget(oBtnFac);
    oScript->installEventFilter(new TTabBlancos(oScript));
}

void Prototipo(QPlainTextEdit* oScript, const QString& cNombre)
{
    const QString c = ScriptEjemplo(cNombre);
    if (c.isEmpty()) {
        VLMMSGSTOP(QStringLiteral("Error grave en búsqueda de recurso, consulte con Velmar Software"));
        return;
    }
    oScript->moveCursor(QTextCursor::End);
    oScript->insertPlainText(c);
}

void CuentaSale(QLineEdit* oEd, QLabel* oNombre)
{
    QString cCodigo = oEd->text().trimmed();
    if (cCodigo.isEmpty()) {
        oNombre->clear();
        return;
    }
    cCodigo = FORMATCUENTA(cCodigo);
    QString cNom;
    double nSaldo = 0;
    if (BUSCACUENTA(cCodigo, cNom, nSaldo)) {
        oEd->setText(cCodigo);
        oNombre->setText(cNom);
    } else {
        oEd->clear();
        oNombre->clear();
    }
}

QPushButton* CuentaConBusqueda(QLineEdit* oEd, QLabel* oNombre, QWidget* oPadre)
{
    oEd->setToolTip(AyudaCuenta());
    vlmSoloMayusculas(oEd);
    auto* oBtn = new TVlmButton(QStringLiteral("..."), oPadre);
    oBtn->setObjectName(oEd->objectName() + QStringLiteral("Buscar"));
    oBtn->setFixedWidth(32);
    oBtn->setToolTip(QStringLiteral("Buscar cuenta"));
    QObject::connect(oEd, &QLineEdit::editingFinished, oEd, [oEd, oNombre] { CuentaSale(oEd, oNombre); });
    QObject::connect(oBtn, &QPushButton::clicked, oEd, [oEd, oNombre] {
        oEd->setText(QStringLiteral(">") + oEd->text().trimmed());
        CuentaSale(oEd, oNombre);
    });
    return oBtn;
}

QString AyudaCuenta()
{
    return QStringLiteral("Opciones de búsqueda\n\nEscriba el código (un punto rellena con ceros: 572.1), el principio del "
                          "código o parte del nombre; el botón o \">\" delante del código abren el buscador de cuentas.");
}

} // namespace bancos
