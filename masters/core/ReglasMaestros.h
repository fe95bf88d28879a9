#pragma once
// The rules of the master-data dialogs and tabs, without windows: each check
// gives the message to show and the column whose control takes the focus
// (empty when the record may go on); the tabs' guards say why a row may not
// be deleted. The dialogs only show what these decide.

#include <QString>
#include <QVariant>

// A refused check: the message and the column of the control to focus.
struct TAviso {
    QString cMensaje;
    QString cCampo;
    bool ok() const { return cMensaje.isEmpty(); }
    static TAviso Bien() { return {}; }
};

namespace ReglasMaestros {

// ------------------------------------------------------------ accounts

// What the user typed as an account code, as it is kept: signs and blanks
// dropped, then the "." and short forms expanded.
QString NormalizaCuenta(const QString& cTexto);
// A new account's code (already normalised): ten digits, not in use, under
// an existing three-digit grouping account.
TAviso CompruebaCodigoCuenta(const QString& cCodigo);
// Why the account may not be deleted (it has journal lines); empty when it may.
QString MotivoNoBorrarCuenta(const QString& cCodigo);

// Grouping accounts: code of one to six digits, unique on adding, and a name.
TAviso CompruebaCtaAgrup(bool lAppend, const QString& cCodigo, const QString& cNombre);
// A three-digit heading still over ledger accounts may not go: every
// account needs its first three digits as a grouping account.
QString MotivoNoBorrarCtaAgrup(const QString& cCodigo);

// ------------------------------------------------------------ journals, concepts, tags

// A journal code is one character, kept in upper case.
QString NormalizaDiario(const QString& cTexto);
TAviso CompruebaDiario(bool lAppend, const QString& cCodigo);
bool EsDiarioSistema(const QString& cCodigo);

// The number of a concept code as typed ("5" and "05" are 5; 0 when it is
// not a number of one or two digits).
int CodigoConcepto(const QString& cTexto);
// Two digits, zero-filled: 5 -> "05".
QString TextoConcepto(const QVariant& uCodigo);
// cTabla: "Conceptos", or the bank concepts' table that shares the dialog.
TAviso CompruebaConcepto(bool lAppend, const QString& cTexto, const QString& cTabla = QStringLiteral("Conceptos"));

// Tag names: 1 to 20 letters and digits, no blanks nor punctuation.
bool EtiquetaValida(const QString& cNombre);
TAviso CompruebaEtiqueta(bool lAppend, const QString& cNombre, const QString& cAnterior = QString());
// Renames a tag; with lApuntes the entries carrying the old name take the
// new one too. One transaction: a failure leaves tag and entries as they
// were (reported to the user, false).
bool RenombraEtiqueta(const QString& cVieja, const QString& cNueva, bool lApuntes);

// ------------------------------------------------------------ payment methods

TAviso CompruebaFormaDePago(bool lAppend, const QVariant& uCodigo, const QString& cNombre, int nVencimientos);
QString MotivoNoBorrarFormaDePago(const QVariant& uCodigo);

// ------------------------------------------------------------ shared by the tabs

// Deletes the row whose cClave is uValor from one of the master tables, in
// its own transaction; a failure is reported under cTitulo.
bool BorraFila(const QString& cTabla, const QString& cClave, const QVariant& uValor, const QString& cTitulo);

// Copies the company's table over the master's default one, from which new
// companies are made; the master is left as it was on any failure.
bool EstableceDefecto(const QString& cTabla);

// The question of "Establecer como defecto": the tab's sentence, a blank
// line and "¿Desea continuar?".
QString PreguntaDefecto(const QString& cFrase);

}  // namespace ReglasMaestros
