#pragma once
// The posting rules as data: the exchange file "AutomatismosBancarios"
// (written and read), the copy of rules into another company, priority
// swaps and duplicates. Rules that come from outside are only stored: no
// script of theirs is compiled or run here.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace bancos {

// One rule of an exchange file: (column, text) pairs in the file's order,
// the text as it will be stored (escapes of long texts undone).
using TRegistroXml = QList<QPair<QString, QString>>;

// The columns of BancosAuto in the open company, in table order.
QStringList ColumnasBancosAuto();

// Writes every rule (highest priority first) to cFile: ISO-8859-1 as
// declared, characters outside it as character references. False with the
// reason in cError.
bool ExportaXml(const QString& cFile, QString& cError);
// The same document as text, for a given set of rows (column names, rows).
QByteArray DocumentoXml(const QStringList& aColumnas, const QList<QVariantList>& aFilas);

// Reads an exchange file; false with the user's message in cError.
bool LeeXml(const QString& cFile, QList<TRegistroXml>& aRegistros, QString& cError);
bool LeeXml(const QByteArray& cDatos, QList<TRegistroXml>& aRegistros, QString& cError);
// The line a record shows in the selection list: first value (second value).
QString LineaRegistro(const TRegistroXml& r);
// Stores the chosen records in one transaction (INSERT OR REPLACE, values
// bound); a column unknown to the table or a failing statement rolls all
// back. False with the reason in cError.
bool ImportaXml(const QList<TRegistroXml>& aRegistros, QString& cError);

// Exchanges the priorities of two rules in one transaction.
bool IntercambiaPrioridad(const QString& cAlias1, const QString& cAlias2);
// A copy of the rule under a new alias (the first 10 characters of cNuevo,
// trailing blanks cut). False with the reason in cError.
bool DuplicaRegla(const QString& cAlias, const QString& cNuevo, QString& cError);
// The company files a rule may be copied to: the data folder's "*.db" but
// the master ("General*"), the update template "Defecto.db" and the open company.
QStringList EmpresasDestino();
// Copies the rules into another company's file in one transaction of that
// file. False with the destination's message in cError.
bool CopiaReglas(const QString& cFichero, const QStringList& aAlias, QString& cError);

} // namespace bancos
