#pragma once
// The sample company's own master data, beside the accounts its builder
// makes: more customers, suppliers and creditors, the bank sub-accounts and
// the expense and income accounts a small trading company uses every month,
// the tags its entries carry, a journal of its own and two concepts.

#include <QStringList>

// The rows as statements to run on the sample company's file.
QStringList MuestraMaestros();
