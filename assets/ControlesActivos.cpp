#include "assets/ControlesActivos.h"

#include "components/TVlmControls.h"
#include "masters/Buscadores.h"

#include <QDoubleSpinBox>
#include <QLocale>
#include <QSpinBox>
#include <QToolButton>

namespace ControlesActivos {

QDoubleSpinBox* EditImporte(QWidget* oPadre, const QString& cCampo, double nMax)
{
    struct TDbImporte : public QDoubleSpinBox, public TVlmDataAware {
        using QDoubleSpinBox::QDoubleSpinBox;
    };
    auto* e = new TDbImporte(oPadre);
    e->cDataField = cCampo;
    e->setObjectName(QStringLiteral("Ed") + cCampo);
    e->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    e->setGroupSeparatorShown(true);
    e->setDecimals(2);
    e->setRange(-nMax, nMax);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(e->locale().toString(nMax, 'f', 2)) + 22);
    return e;
}

TVlmDbEdit* EditCuenta(QWidget* oPadre, const QString& cCampo, QToolButton*& oBtn)
{
    auto* e = new TVlmDbEdit(oPadre);
    e->cDataField = cCampo;
    e->setObjectName(QStringLiteral("Ed") + cCampo);
    e->setMaxLength(10);
    e->setFixedWidth(e->fontMetrics().averageCharWidth() * 12 + 16);
    oBtn = new QToolButton(oPadre);
    oBtn->setText(QStringLiteral("…"));
    oBtn->setObjectName(QStringLiteral("Btn") + cCampo);
    oBtn->setToolTip(QStringLiteral("Opciones de búsqueda"));
    QObject::connect(oBtn, &QToolButton::clicked, e, [e] {
        QString c = e->text();
        if (BUSCACUENTA(c, true))
            e->setText(c);
    });
    return e;
}

}  // namespace ControlesActivos
