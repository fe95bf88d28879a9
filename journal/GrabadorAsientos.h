#pragma once
// Installs in the services object the entry saver its writers post through
// (the year's depreciation): one TAsientoContable saved inside the writer's
// transaction. Called once at start, before any such writer runs.

void RegistraGrabadorAsientos();
