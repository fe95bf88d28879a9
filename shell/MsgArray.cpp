/*
 * Shows rows of values in a modal read-only grid and reports which row the user accepted. Each
 * cell's text comes from texto and numbers are right-aligned. The window is sized from the column
 * widths and the row count before ShowModal, and the grid's current row is read only when the
 * dialog closes with code 1.
 */
#include "shell/MsgArray.h"

#include "components/TVlmControls.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "shell/TForm.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Dates read dd-MM-yyyy and doubles go through Importes::Formato; every other type, integers
// included, uses QVariant's own text.
QString texto(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    case QMetaType::Double: return Importes::Formato(v.toDouble());
    default: return v.toString();
    }
}

}  // namespace

int MSGARRAY(const QList<QVariantList>& aData, const QStringList& aHeaders, const QString& cTitle, bool lOnlyClose)
{
    if (aData.isEmpty()) {
        VLMMSGINFO(QStringLiteral("Matriz sin datos, imposible continuar"), cTitle);
        return 0;
    }
    // There is always at least one column, even with no titles. A shorter row's missing cell comes
    // back from value(c) as an empty QVariant and shows blank, and cells beyond the titles are
    // dropped.
    const int nCols = std::max<int>(1, aHeaders.size());
    TForm oFrm;
    oFrm.setObjectName(QStringLiteral("MsgArray"));
    oFrm.setWindowTitle(cTitle);
    oFrm.lCentered = true;
    auto* oLay = new QVBoxLayout(&oFrm);
    auto* oGrid = new QTableWidget(int(aData.size()), nCols, &oFrm);
    oGrid->setObjectName(QStringLiteral("Rejilla"));
    oGrid->setHorizontalHeaderLabels(aHeaders);
    oGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    oGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    oGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oGrid->setAlternatingRowColors(true);
    oGrid->verticalHeader()->hide();
    for (int r = 0; r < aData.size(); ++r)
        for (int c = 0; c < nCols; ++c) {
            const QVariant v = aData.at(r).value(c);
            auto* it = new QTableWidgetItem(texto(v));
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            oGrid->setItem(r, c, it);
        }
    oGrid->resizeColumnsToContents();
    oGrid->selectRow(0);
    oLay->addWidget(oGrid, 1);
    auto* oBotones = new QHBoxLayout;
    oBotones->addStretch(1);
    auto* oOk = new TVlmButton(QStringLiteral("Aceptar"), &oFrm);
    oOk->setObjectName(QStringLiteral("Aceptar"));
    auto* oCancel = new TVlmButton(lOnlyClose ? QStringLiteral("Cerrar") : QStringLiteral("Cancelar"), &oFrm);
    oCancel->setObjectName(QStringLiteral("Cancelar"));
    oOk->setVisible(!lOnlyClose);
    oOk->setDefault(!lOnlyClose);
    oBotones->addWidget(oOk);
    oBotones->addWidget(oCancel);
    oLay->addLayout(oBotones);
    // done(1) marks acceptance and done(2) cancellation; only 1 leads to a row number.
    QObject::connect(oOk, &QPushButton::clicked, &oFrm, [&] { oFrm.done(1); });
    QObject::connect(oCancel, &QPushButton::clicked, &oFrm, [&] { oFrm.done(2); });
    QObject::connect(oGrid, &QTableWidget::cellDoubleClicked, &oFrm, [&] {
        if (!lOnlyClose)
            oFrm.done(1);
    });
    int nAncho = 40;
    for (int c = 0; c < nCols; ++c)
        nAncho += oGrid->columnWidth(c);
    // Width is 40 plus every column's width, kept within 450–1200; height is 120 plus 30 per row,
    // kept within 300–700, so 3 rows give 210, raised to 300.
    oFrm.resize(std::clamp(nAncho, 450, 1200), std::clamp(120 + 30 * int(aData.size()), 300, 700));
    if (oFrm.ShowModal() != 1 || lOnlyClose)
        return 0;
    return oGrid->currentRow() + 1;
}
