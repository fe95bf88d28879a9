#pragma once
// Small pieces the portfolio classes share: the company connection, the
// line end of their messages and the text of the connection's last error.

#include <QString>

class TMyDataSource;

namespace cartera {

inline const QString kCrLf = QStringLiteral("\r\n");

// The open company's connection, or nullptr.
TMyDataSource* Conexion();
// The connection's last error message (empty when none).
QString UltimoError();
// Rolls back when a transaction is open; never throws.
void Deshace(TMyDataSource* oDs, bool lTrans);

} // namespace cartera
