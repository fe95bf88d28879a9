/*
 * Lists the given company files in a read-only table of name, last access and size, where one
 * whole row at a time can be selected. Aceptar and a double-click both end the form with 1, and
 * Cancelar ends it with 2. ElegirEmpresaDialogo maps 1 to the name in the current row and anything
 * else to an empty string. The package password setting is read from the settings file and passed
 * on to ClavePaquete.
 */
#include "shell/TFrmSelEmpresa.h"

#include "components/TVlmControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmSelEmpresa::TFrmSelEmpresa(const QList<TEmpresaFichero>& aEmpresas, QWidget* oParent) : TForm(oParent)
{
    setWindowTitle(QStringLiteral("Selección de empresa activa"));
    nHelpId = 1000;
    lCentered = true;
    resize(560, 380);
    auto* l = new QVBoxLayout(this);
    oGrid = new QTableWidget(static_cast<int>(aEmpresas.size()), 3, this);
    oGrid->setHorizontalHeaderLabels({QStringLiteral("Nombre del fichero"), QStringLiteral("Último acceso"), QStringLiteral("Tamaño")});
    // The name takes what the date and the size leave: those are never cut.
    oGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    oGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    oGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    oGrid->verticalHeader()->hide();
    oGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    oGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < aEmpresas.size(); ++i) {
        oGrid->setItem(i, 0, new QTableWidgetItem(aEmpresas[i].cNombre));
        oGrid->setItem(i, 1, new QTableWidgetItem(aEmpresas[i].cFecha()));
        auto* oSize = new QTableWidgetItem(aEmpresas[i].cTamano());
        oSize->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        oGrid->setItem(i, 2, oSize);
    }
    // Preselecting the first row means Aceptar without a click still picks a file; with an empty
    // list nothing is current and the result is empty.
    if (!aEmpresas.isEmpty())
        oGrid->selectRow(0);
    l->addWidget(oGrid, 1);
    auto* b = new QHBoxLayout;
    auto* oOk = new TVlmButton(QStringLiteral("&Aceptar"), this);
    auto* oCancel = new TVlmButton(QStringLiteral("&Cancelar"), this);
    b->addStretch();
    b->addWidget(oOk);
    b->addWidget(oCancel);
    l->addLayout(b);
    oOk->setDefault(true);
    // The codes 1 and 2 are what ElegirEmpresaDialogo checks the ShowModal result against.
    connect(oOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(oCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(oGrid, &QTableWidget::cellDoubleClicked, this, [this] { done(1); });
}

QString TFrmSelEmpresa::cElegida() const
{
    const int n = oGrid->currentRow();
    // With no current row, or no item in its first column, the name is empty.
    return n >= 0 && oGrid->item(n, 0) ? oGrid->item(n, 0)->text() : QString();
}

QString ElegirEmpresaDialogo(const QList<TEmpresaFichero>& aEmpresas, QWidget* oParent)
{
    TFrmSelEmpresa oFrm(aEmpresas, oParent);
    return oFrm.ShowModal() == 1 ? oFrm.cElegida() : QString();
}

TIniEntry IniClavePaquete()
{
    return {QStringLiteral("Envio"), QStringLiteral("Clave"), QString()};
}

void AplicaClavePaquete(const TIniFile& oIni)
{
    ClavePaquete::setOverride(IniGet(oIni, IniClavePaquete()).toString());
}
