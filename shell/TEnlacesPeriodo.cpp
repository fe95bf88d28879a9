/*
 * Builds the date fields and the row of period links, and routes each link's click through Pulsa
 * to the owner's OnEnlace callback.
 */
#include "shell/TEnlacesPeriodo.h"

#include "components/TVlmControls.h"

#include <QDate>
#include <QHBoxLayout>

TVlmDateEdit* CampoFecha(QWidget* oParent, const QDate& d)
{
    auto* o = new TVlmDateEdit(oParent);
    o->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    o->setCalendarPopup(true);
    o->setDate(d);
    o->setMinimumWidth(125);
    return o;
}

TEnlacesPeriodo::TEnlacesPeriodo(QWidget* oParent, const QString& cRotulo) : QWidget(oParent)
{
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    if (!cRotulo.isEmpty())
        h->addWidget(new TVlmLabel(cRotulo, this));
    static const char* const aTips[] = {"Año completo", "Primer trimestre", "Segundo trimestre", "Tercer trimestre",
                                        "Cuarto trimestre"};
    for (int n = 0; n < 5; ++n) {
        m_aEnlaces[n] = new TVlmHyperlink(QString::number(n), this);
        m_aEnlaces[n]->setToolTip(QString::fromUtf8(aTips[n]));
        // n is captured by value, so each link reports its own number.
        m_aEnlaces[n]->OnClick = [this, n](TVlmHyperlink*) { Pulsa(n); };
        h->addWidget(m_aEnlaces[n]);
    }
    h->addStretch(1);
}

void TEnlacesPeriodo::Pulsa(int n)
{
    // Without an owner callback a click does nothing.
    if (OnEnlace)
        OnEnlace(n);
}
