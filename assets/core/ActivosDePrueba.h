#pragma once
// The sample company's fixed assets: premises, a van, a forklift, computers,
// furniture, installations and software bought in the first quarter of the
// year, each with its schedule computed by its method, and one asset
// already disposed. Runs on the open company (OSRV) in one transaction.

#include <QString>

bool ActivosDePrueba(int nPeriodo, QString* pMotivo = nullptr);
