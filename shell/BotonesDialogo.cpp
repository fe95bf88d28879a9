/*
 * Builds the right-aligned accept and cancel row. The buttons are parented to the dialog and
 * returned with their layout, which the caller must insert into its own layout.
 */
#include "shell/BotonesDialogo.h"

#include "components/TVlmControls.h"
#include "components/VlmIconos.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

TBotonesDialogo BotonesDialogo(QDialog* oDlg, const QString& cOk, const QString& cCancel, std::function<void()> bAceptar)
{
    TBotonesDialogo o;
    o.oFila = new QHBoxLayout;
    o.oFila->addStretch(1);
    const QColor oColor = oDlg->palette().color(QPalette::ButtonText);
    o.oOk = new TVlmButton(cOk, oDlg);
    o.oOk->setObjectName(QStringLiteral("BtnOk"));
    o.oOk->setIcon(vlmIcono(QStringLiteral("check"), oColor, 16));
    o.oOk->setDefault(true);
    o.oCancel = new TVlmButton(cCancel, oDlg);
    o.oCancel->setObjectName(QStringLiteral("BtnCancel"));
    o.oCancel->setIcon(vlmIcono(QStringLiteral("cancel"), oColor, 16));
    // The themed button draws its icon and text without the style's margin:
    // room for both, so "Cancelar" is never cut at the border.
    for (QPushButton* b : {o.oOk, o.oCancel})
        b->setMinimumWidth(b->sizeHint().width() + 12);
    o.oFila->addWidget(o.oOk);
    o.oFila->addWidget(o.oCancel);
    // A given bAceptar replaces done(1), so that callback must close the dialog itself.
    if (bAceptar)
        QObject::connect(o.oOk, &QPushButton::clicked, oDlg, std::move(bAceptar));
    else
        QObject::connect(o.oOk, &QPushButton::clicked, oDlg, [oDlg] { oDlg->done(1); });
    // Cancel ends with 2 instead of reject(), so exec() returns 2.
    QObject::connect(o.oCancel, &QPushButton::clicked, oDlg, [oDlg] { oDlg->done(2); });
    return o;
}
