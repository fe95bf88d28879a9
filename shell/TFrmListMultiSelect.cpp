#include "shell/TFrmListMultiSelect.h"

#include "components/TVlmControls.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

TFrmListMultiSelect::TFrmListMultiSelect(QWidget* oParent) : TForm(oParent)
{
    lCentered = true;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(450, 300);
    // With delete-on-close off, the widget and its list still exist after the dialog ends, so
    // aMarcados can be read then.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* v = new QVBoxLayout(this);
    // Plain list: this window takes no colour theme.
    oLista = new QListWidget(this);
    oLista->setObjectName(QStringLiteral("LstItems"));
    v->addWidget(oLista, 1);
    auto* h = new QHBoxLayout;
    oBtnTodos = new QPushButton(QStringLiteral("Todos"), this);
    oBtnNinguno = new QPushButton(QStringLiteral("Ninguno"), this);
    oBtnOk = new QPushButton(QStringLiteral("&Aceptar"), this);
    oBtnOk->setDefault(true);
    oBtnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    h->addWidget(oBtnTodos);
    h->addWidget(oBtnNinguno);
    h->addStretch(1);
    h->addWidget(oBtnOk);
    h->addWidget(oBtnCancel);
    v->addLayout(h);
    connect(oBtnTodos, &QPushButton::clicked, this, [this] { MarcaTodos(true); });
    connect(oBtnNinguno, &QPushButton::clicked, this, [this] { MarcaTodos(false); });
    connect(oBtnOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(oBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

void TFrmListMultiSelect::AddItem(const QString& cTexto, bool lMarcado)
{
    auto* it = new QListWidgetItem(cTexto, oLista);
    // Items can be checked and selected but not edited, so aMarcados returns each text exactly as
    // it was added.
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    it->setCheckState(lMarcado ? Qt::Checked : Qt::Unchecked);
}

void TFrmListMultiSelect::MarcaTodos(bool lMarcar)
{
    for (int i = 0; i < oLista->count(); ++i)
        oLista->item(i)->setCheckState(lMarcar ? Qt::Checked : Qt::Unchecked);
}

QStringList TFrmListMultiSelect::aMarcados() const
{
    QStringList a;
    // The walk is in list order, so the result keeps the order in which items were added. An empty
    // list or no ticks gives an empty list.
    for (int i = 0; i < oLista->count(); ++i)
        if (oLista->item(i)->checkState() == Qt::Checked)
            a << oLista->item(i)->text();
    return a;
}
