#include "banks/TFrmBancosAutoExport.h"

#include "banks/core/BancosAutoDatos.h"
#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Exportación de automatismos bancarios");
}

TFrmBancosAutoExport::TFrmBancosAutoExport(QWidget* oParent, const QList<QVariantList>& aReglas) : TForm(oParent)
{
    setObjectName(QStringLiteral("TFrmBancosAutoExport"));
    setWindowTitle(kTitulo);
    lCentered = true;
    nHelpId = HelpId;
    auto* oLay = new QVBoxLayout(this);
    auto* oGrEmp = new QGroupBox(QStringLiteral("Empresa destino"), this);
    auto* l1 = new QHBoxLayout(oGrEmp);
    oCbEmpresa = new TVlmComboBox(oGrEmp);
    oCbEmpresa->setObjectName(QStringLiteral("Empresa"));
    oCbEmpresa->addItems(bancos::EmpresasDestino());
    l1->addWidget(oCbEmpresa);
    oLay->addWidget(oGrEmp);
    auto* oGrLista = new QGroupBox(QStringLiteral("Automatismos a exportar"), this);
    auto* l2 = new QVBoxLayout(oGrLista);
    oLista = new QTableWidget(int(aReglas.size()), 2, oGrLista);
    oLista->setObjectName(QStringLiteral("Reglas"));
    oLista->setHorizontalHeaderLabels({QStringLiteral("Alias"), QStringLiteral("Nombre")});
    oLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    oLista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    oLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oLista->verticalHeader()->hide();
    oLista->horizontalHeader()->setStretchLastSection(true);
    oLista->setColumnWidth(0, 140);
    for (int i = 0; i < aReglas.size(); ++i)
        for (int c = 0; c < 2; ++c)
            oLista->setItem(i, c, new QTableWidgetItem(aReglas[i].value(c).toString()));
    l2->addWidget(oLista);
    auto* oNota = new QLabel(QStringLiteral("Para seleccionar más de un elemento deberá pulsar la tecla 'Control' al mismo tiempo "
                                            "que hace click sobre el registro. Para seleccionar un rango completo puede utilizar "
                                            "la tecla 'May'."),
                             oGrLista);
    oNota->setWordWrap(true);
    l2->addWidget(oNota);
    oLay->addWidget(oGrLista, 1);
    auto* oBotones = new QHBoxLayout;
    auto* oTodos = new TVlmButton(QStringLiteral("Todos"), this);
    auto* oNinguno = new TVlmButton(QStringLiteral("Ninguno"), this);
    oBtnOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setObjectName(QStringLiteral("Aceptar"));
    auto* oCancel = new TVlmButton(QStringLiteral("Cancelar"), this);
    oBotones->addWidget(oTodos);
    oBotones->addWidget(oNinguno);
    oBotones->addStretch(1);
    oBotones->addWidget(oBtnOk);
    oBotones->addWidget(oCancel);
    oLay->addLayout(oBotones);
    connect(oTodos, &QPushButton::clicked, oLista, &QTableWidget::selectAll);
    connect(oNinguno, &QPushButton::clicked, oLista, &QTableWidget::clearSelection);
    connect(oBtnOk, &QPushButton::clicked, this, [this] {
        if (Acepta())
            done(1);
    });
    connect(oCancel, &QPushButton::clicked, this, [this] { done(2); });
    resize(520, 480);
}

bool TFrmBancosAutoExport::Acepta()
{
    if (oCbEmpresa->currentText().isEmpty()) {
        VLMMSGALERT(QStringLiteral("No ha seleccionado ninguna empresa"), kTitulo);
        return false;
    }
    QStringList aAlias;
    for (int r = 0; r < oLista->rowCount(); ++r)
        if (oLista->item(r, 0)->isSelected())
            aAlias << oLista->item(r, 0)->text();
    QString cError;
    if (!bancos::CopiaReglas(OSRV->cDataDir() + oCbEmpresa->currentText(), aAlias, cError)) {
        VLMMSGALERT(cError, kTitulo);
        return false;
    }
    VLMMSGINFO(QStringLiteral("Proceso realizado correctamente"), kTitulo);
    return true;
}

bool TFrmBancosAutoExport::Run() { return ShowModal() == 1; }
