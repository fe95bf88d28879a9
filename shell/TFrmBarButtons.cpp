#include "shell/TFrmBarButtons.h"

#include "components/TVlmControls.h"
#include "shell/BotonesDialogo.h"
#include "components/VlmIconos.h"
#include "shell/TFrmMain.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFrmBarButtons::TFrmBarButtons(QWidget* oParent, const QList<TBoton>& aBotones, const QString& cMascara)
    : TForm(oParent)
{
    lCentered = true;
    setWindowTitle(QStringLiteral("Botones de la barra principal"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    oLista = new TVlmListBox(this);
    oLista->setObjectName(QStringLiteral("LstBotones"));
    oLista->setIconSize(QSize(24, 24));
    for (int i = 0; i < aBotones.size(); ++i) {
        auto* it = new QListWidgetItem(aBotones.at(i).oIcon, aBotones.at(i).cCaption, oLista);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        it->setCheckState(Visible(cMascara, i) ? Qt::Checked : Qt::Unchecked);
    }
    oLista->setMinimumSize(300, std::min(16, int(aBotones.size())) * 30 + 8);
    v->addWidget(oLista, 1);
    const TBotonesDialogo b = BotonesDialogo(this, QStringLiteral("Aceptar"));
    oBtnOk = b.oOk;
    oBtnCancel = b.oCancel;
    v->addLayout(b.oFila);
}

bool TFrmBarButtons::Visible(const QString& cMascara, int i)
{
    return i >= cMascara.size() || cMascara.at(i) != QLatin1Char('0');
}

QString TFrmBarButtons::Mascara() const
{
    QString c;
    for (int i = 0; i < oLista->count(); ++i)
        c += oLista->item(i)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    return c;
}

void TFrmBarButtons::done(int r)
{
    cButtonsBar = Mascara();
    TForm::done(r);
}

void TFrmBarButtons::Ejecuta(QWidget* oMain)
{
    auto* o = qobject_cast<TFrmMain*>(oMain);
    if (!o)
        return;
    QList<TBoton> a;
    for (QToolButton* b : o->aButtons())
        a << TBoton{b->text(), b->icon()};
    TFrmBarButtons oFrm(o, a, o->cButtonsBar);
    if (oFrm.ShowModal() == 1)
        o->UpdButtonsBar(oFrm.cButtonsBar);
}
