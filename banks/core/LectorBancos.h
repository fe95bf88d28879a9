#pragma once
// Readers of bank statement files: AEB Norma 43 (fixed-width 80-character
// records) and ISO 20022 camt.053 (XML). A reader checks the whole file
// before it hands back anything: a malformed, truncated or inconsistent
// file is refused with a Spanish message naming the line, and nothing of it
// is taken. Then the movements already posted are left out: the books'
// current balance of the bank must equal the file's balance before some
// movement, and only the movements from there on are returned.

#include "banks/core/RegistroBancario.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// One account's statement as a file holds it.
struct TCuentaExtracto {
    QString cEntidad;
    QString cOficina;
    QString cCuenta;       // Norma 43: the 10-digit account; camt.053: the IBAN
    QDate dInicial;
    QDate dFinal;
    qint64 nSaldoInicial = 0;   // cents
    qint64 nSaldoFinal = 0;
    int nNumDebe = 0;           // charges
    qint64 nTotalDebe = 0;
    int nNumHaber = 0;          // credits
    qint64 nTotalHaber = 0;
    QList<TMovBanco> aMov;      // in booking order, SDOINICIAL the running balance
};

namespace bancos {

// True when the content is XML (a camt.053 statement) in any of the
// encodings XML allows; the reader is chosen by what the file holds, never
// by its name.
bool EsXml(const QByteArray& cDatos);

// Every account of a Norma 43 file, checked whole. nPeriodo gives the
// century of the file's dates. False with the reason in cError.
bool LeeNorma43(const QByteArray& cDatos, int nPeriodo, QList<TCuentaExtracto>& aCuentas, QString& cError);
// Every statement ("Stmt") of a camt.053 file, checked whole. A file
// without any statement is refused.
bool LeeCamt053(const QByteArray& cDatos, QList<TCuentaExtracto>& aCuentas, QString& cError);

// A point of the file where its running balance equals the books' balance:
// the movements before it are taken as posted.
struct TPuntoSaldo {
    int nSaltados = 0;   // movements before the point
    QDate dFecha;        // date of the first movement taken
    qint64 nSaldo = 0;   // cents
};
// Asked when several points qualify: the index chosen, or -1 to cancel.
using TElegirPunto = std::function<int(const QList<TPuntoSaldo>& aPuntos)>;
// The windows install a chooser that shows the points; without one several
// points refuse the file, since guessing could post a movement twice.
void SetElegirPunto(TElegirPunto bElegir);
TElegirPunto ElegirPunto();

// Shared tail of both readers: the account's movements from the matching
// point on, as rows. Empty with the reason in cError when none is taken;
// cError empty then means the user cancelled. nSaltados gets the count left out.
QList<QVariantList> TomaPendientes(const QList<TMovBanco>& aMov, qint64 nSaldoActual, QString& cError, int& nSaltados);

// The books' balance of the bank's ledger account before a date.
using TSaldoLibros = std::function<double(const QDate& d)>;
// The refusal when no balance of the file is the books': with the figures
// compared, so the user sees which side is off.
QString MsgNingunSaldo(const QList<TMovBanco>& aMov, qint64 nSaldoActual, const TSaldoLibros& bSaldoLibros);

// An account's rows of a file, ready for the page; shows the skipped box.
QList<QVariantList> CargaCuenta(bool lCamt, const QByteArray& cDatos, const QString& cFile, QString& cCodCuenta,
                                double nSaldo, const QString& cDiario, const QString& cCtaConta, int nPeriodo = 0,
                                const TSaldoLibros& bSaldoLibros = {});

// Statement files are read whole into memory: one larger than this is
// refused before it is read. The setting LimiteMB of [Bancos] in the
// program's settings file changes it.
constexpr qint64 kLimiteFicheroDefecto = qint64(256) << 20;
qint64 LimiteFichero();
// The file's bytes. Only a regular file is read: a missing file, a folder
// or a named pipe is refused, and so is one over the limit, with the reason
// in cError.
bool LeeFichero(const QString& cFile, QByteArray& cDatos, QString& cError);

// Titles of the summary rows.
QStringList CabecerasInfo();
QString TituloInfo();

} // namespace bancos

// The readers by their program names. cCodCuenta carries the bank's account
// number in and, when the list is empty, the error text out.
QList<QVariantList> LOADFILENORMA43(const QString& cFile, QString& cCodCuenta, double nSaldo, const QString& cDiario,
                                    const QString& cCtaConta);
QList<QVariantList> LOADFILENORMACAMT053(const QString& cFile, QString& cCodCuenta, double nSaldo,
                                         const QString& cDiario, const QString& cCtaConta);
// Either reader, chosen by the file's content.
QList<QVariantList> LOADFILEBANCOS(const QString& cFile, QString& cCodCuenta, double nSaldo, const QString& cDiario,
                                   const QString& cCtaConta);
// Summary rows of 11 values per account; an empty list and cError when the
// file is refused.
QList<QVariantList> LOADFILEINFONORMA43(const QString& cFile, QString* pError = nullptr);
QList<QVariantList> LOADFILEINFONORMACAMT053(const QString& cFile, QString* pError = nullptr);
