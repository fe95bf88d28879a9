/*
 * Makes each value a row, a nested list as it stands and anything else one cell, then cuts or pads
 * it to nColumnas cells.
 */
#include "services/TMsgArrayDatos.h"

QList<QVariantList> MsgArrayFilas(const QVariantList& aData, int nColumnas)
{
    QList<QVariantList> a;
    a.reserve(aData.size());
    for (const QVariant& u : aData) {
        QVariantList r = u.typeId() == QMetaType::QVariantList ? u.toList() : QVariantList{u};
        if (r.size() > nColumnas)
            r.resize(nColumnas);
        while (r.size() < nColumnas)
            r << QString();
        a << r;
    }
    return a;
}
