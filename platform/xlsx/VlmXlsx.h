#pragma once
// Spreadsheets read without Excel: .xlsx (a zip of XML parts, read through
// libzip and QXmlStreamReader) and the older .xls (through libfreexl).
//
//   VlmXlsx::TLibro oLibro;
//   if (!VlmXlsx::Lee("Balance.xlsx", oLibro, &cError)) show(cError);
//   const VlmXlsx::THoja& o = oLibro.aHojas.first();
//   for (int f = 1; f <= o.nUltimaFila; ++f) use(o.Valor(f, 2));   // column B
//
// Cell values come out as QString (shared, inline and formula strings, and
// error codes such as "#N/A"), double, bool, QDate (a whole number under a
// date format) or QDateTime (a date format with a time part), in the 1900 or
// 1904 date system the workbook declares. Formulas give their cached value.
//
// Nothing in the file is trusted: each part is read up to a bound whatever
// size the archive declares for it, a part with a DTD or an entity is
// refused, and cell references and shared-string indexes are checked.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace VlmXlsx {

constexpr int kMaxFilas = 1048576;
constexpr int kMaxColumnas = 16384;

struct THoja {
    QString cNombre;
    // The cells that hold a value, by Clave(row, column); an empty cell is
    // absent. Kept sparse: a sheet with one value far to the right of each
    // row takes what its values take, not what the rows span.
    QHash<qint64, QVariant> hCeldas;
    // The number format of the cells that have one other than "General",
    // by Clave(row, column).
    QHash<qint64, QString> hFormatos;
    // The used range: the cells that hold a value (0 when none).
    int nPrimeraFila = 0, nPrimeraColumna = 0, nUltimaFila = 0, nUltimaColumna = 0;

    QVariant Valor(int nFila, int nColumna) const;   // 1-based
    QString Formato(int nFila, int nColumna) const;
    void Pon(int nFila, int nColumna, const QVariant& uValor, const QString& cFormato = QString());
    static qint64 Clave(int nFila, int nColumna) { return (qint64(nFila) << 16) | nColumna; }
    static int FilaDe(qint64 nClave) { return int(nClave >> 16); }
    static int ColumnaDe(qint64 nClave) { return int(nClave & 0xFFFF); }
};

struct TLibro {
    QList<THoja> aHojas;
    bool l1904 = false;
    // The sheet of that name (case-insensitive), or null.
    const THoja* Hoja(const QString& cNombre) const;
};

struct TLimites {
    qint64 nMaxParte = 256ll << 20;    // bytes of one unpacked XML part
    qint64 nMaxTotal = 1024ll << 20;   // bytes of all of them
    qint64 nMaxFichero = 512ll << 20;  // bytes of the file itself
};

// By the file's first bytes: a zip is read as .xlsx, an OLE2 compound file
// as .xls. False with the reason in Spanish in *pError.
bool Lee(const QString& cFichero, TLibro& oLibro, QString* pError = nullptr, const TLimites& oLim = TLimites());
bool LeeXlsx(const QByteArray& aDatos, TLibro& oLibro, QString* pError = nullptr, const TLimites& oLim = TLimites());
bool LeeXls(const QString& cFichero, TLibro& oLibro, QString* pError = nullptr);

// Excel's serial day number to a date in either date system, and back.
QDateTime DeSerie(double nSerie, bool l1904);
double ASerie(const QDateTime& d, bool l1904 = false);
// Whether a number format shows a date (built-in id or format code).
bool EsFormatoFecha(int nId, const QString& cCodigo);
// The column letters of a number (1 -> "A", 28 -> "AB") and back (0 when
// not letters or beyond the last column).
QString LetrasColumna(int nColumna);
int NumeroColumna(const QString& cLetras);
// "AB12" -> row 12, column 28; false for anything else or out of range.
bool Referencia(const QString& cRef, int& nFila, int& nColumna);

} // namespace VlmXlsx
