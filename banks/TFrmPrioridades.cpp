#include "banks/TFrmPrioridades.h"

#include "components/TVlmControls.h"
#include "services/TContaServicios.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

TFrmPrioridades::TFrmPrioridades(QWidget* oParent) : TForm(oParent)
{
    setObjectName(QStringLiteral("TFrmPrioridades"));
    setWindowTitle(QStringLiteral("Reorganización de prioridades"));
    lCentered = true;
    nHelpId = HelpId;
    auto* oLay = new QVBoxLayout(this);
    auto* oGrupo = new QGroupBox(QStringLiteral("Salto en valor de prioridad"), this);
    auto* l = new QHBoxLayout(oGrupo);
    l->addWidget(new QLabel(QStringLiteral("Valor:"), oGrupo));
    oSalto = new QSpinBox(oGrupo);
    oSalto->setObjectName(QStringLiteral("Salto"));
    oSalto->setRange(1, 1000);
    oSalto->setValue(10);
    l->addWidget(oSalto);
    l->addStretch(1);
    oLay->addWidget(oGrupo);
    auto* oNota = new QLabel(QStringLiteral("Esta opción permite reorganizar el campo prioridad de todos los registros "
                                            "estableciendo un valor de salto entre ellos de forma que sea fácil insertar un "
                                            "nuevo elemento."),
                             this);
    oNota->setWordWrap(true);
    oLay->addWidget(oNota);
    auto* oBotones = new QHBoxLayout;
    oBotones->addStretch(1);
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setObjectName(QStringLiteral("Aceptar"));
    auto* oCancel = new TVlmButton(QStringLiteral("Cancelar"), this);
    oBotones->addWidget(oBtnOk);
    oBotones->addWidget(oCancel);
    oLay->addLayout(oBotones);
    connect(oBtnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(oCancel, &QPushButton::clicked, this, [this] { done(2); });
    resize(420, sizeHint().height());
}

bool TFrmPrioridades::Run()
{
    if (ShowModal() != 1 || !OSRV)
        return false;
    return OSRV->BancosAutoPrioridad(oSalto->value());
}
