#pragma once
// The common array viewer: rows of values in a grid under their titles,
// one row to choose. The bank readers show a file's summary with it and
// ask with it which partial balance a statement continues from.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The number (from 1) of the row chosen with "Aceptar", 0 when cancelled
// or when there is nothing to show. A list of single values is one column;
// rows are cut or padded to the number of titles. With lOnlyClose there is
// only "Cerrar".
int MSGARRAY(const QList<QVariantList>& aData, const QStringList& aHeaders,
             const QString& cTitle = QStringLiteral("Tabulon: MsgArray function"), bool lOnlyClose = false);
