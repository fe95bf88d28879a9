/*
 * Builds the two data-bound edit controls the asset dialogs place in their grids: an amount spin
 * box that shows and reads amounts in the "1.234,56" form, and an account edit paired with a tool
 * button that opens the account search. Each control takes the column name as its cDataField and
 * gets an object name made of a prefix plus that column, "Ed" for edits and "Btn" for the button,
 * so the forms can bind it and find it by name.
 */
#include "assets/ControlesActivos.h"

#include "components/TVlmControls.h"
#include "masters/Buscadores.h"
#include "services/Importes.h"

#include <QDoubleSpinBox>
#include <QLocale>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>

namespace ControlesActivos {

QDoubleSpinBox* EditImporte(QWidget* oPadre, const QString& cCampo, double nMax)
{
    // Shown as every amount of the program ("2.000,00": the locale alone
    // leaves four-digit amounts without their thousands point); typed with
    // or without the points.
    struct TDbImporte : public QDoubleSpinBox, public TVlmDataAware {
        using QDoubleSpinBox::QDoubleSpinBox;
        // Display goes through Importes::Formato with the spin box's own decimals, so the
        // thousands points appear even where the locale alone would leave them out.
        QString textFromValue(double n) const override { return Importes::Formato(n, decimals()); }
        double valueFromText(const QString& c) const override
        {
            // Every point is dropped and the comma becomes the decimal point before conversion:
            // "1.234,56" reads as 1234.56 and "1234" as 1234.
            return QString(c).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        }
        QValidator::State validate(QString& c, int&) const override
        {
            // Accepts an optional minus, then digits and points in any position, then at most two
            // decimals after a single comma; "12,345" or a letter is refused while typing.
            static const QRegularExpression re(QStringLiteral("^-?[0-9.]*(,[0-9]{0,2})?$"));
            return re.match(c).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
        }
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
    // The width fits nMax as the program formats it, plus room for the frame, so the widest
    // allowed amount shows whole.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(Importes::Formato(nMax)) + 22);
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
        // The search starts from the text already typed and writes back only when it returns true,
        // so a cancelled search leaves the account as it was.
        if (BUSCACUENTA(c, true))
            e->setText(c);
    });
    return e;
}

}  // namespace ControlesActivos
