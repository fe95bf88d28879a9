#pragma once
// The first row of a read on the company connection as a record, every
// column by its name. Shared by the services' lookups.
#include "services/TContaServicios.h"

#include <QString>
#include <QVariantList>

// nullopt without a company, without a row, and after ShowError when the
// read fails.
TContaServicios::TRegistro LeeRegistro(TContaServicios& oSrv, TMyDataSource* oDs, const QString& cSql,
                                       const QVariantList& aArgs);
