#pragma once
// The sample company's own master data: the ledger accounts of a small
// trading company (its customers, suppliers, bank and the expense and income
// accounts it uses every month), the tags its entries carry and a journal of
// its own, on top of what every new company starts with.

#include <QStringList>

// The rows as statements to run on the sample company's file.
QStringList MuestraMaestros();
