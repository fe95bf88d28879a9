#pragma once
// The rows MSGARRAY shows, free of windows: a list of single values becomes
// one-column rows, and every row is cut or padded with empty cells to the
// number of column titles.

#include <QList>
#include <QVariant>

QList<QVariantList> MsgArrayFilas(const QVariantList& aData, int nColumnas);
