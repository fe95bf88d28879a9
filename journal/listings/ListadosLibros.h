#pragma once
// The two book listings of the journal: the ledgers of a range of accounts
// ("Extracto de cuentas") and the journal book of one journal ("Libro
// Diario"), each built as a TReport from the rows the services object reads
// and the choices of its print dialog.

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class TReport;
namespace vsql { class AbstractDataset; }

struct TOpcionesExtracto {
    QString cCtaIni, cCtaFin;   // empty: no bound
    QDate dDesde, dHasta;
    bool lColores = true;       // "Mostrar colores de apuntes"
    bool lSalto = true;         // "Salto de página entre cuentas" (never in the spreadsheet)
    bool lTachar = false;       // "Tachar movimientos conciliados"
    int nTipo = 1;              // 1 print, 2 preview, 3 spreadsheet
    int nPagina = 1;            // number of the first page
};

// The ledgers of the accounts in the range; nullptr when no account has lines
// in the dates (the rows are read through ListadoExtracto).
std::unique_ptr<TReport> ListadoExtractos(const TOpcionesExtracto& o);
// The same over rows already read (Cuenta, Nombre, Fecha, Diario, Asiento,
// Concepto, Tipo, Importe, COLOR, Punteo, ordered by account and date).
std::unique_ptr<TReport> ListadoExtractos(const TOpcionesExtracto& o, const vsql::AbstractDataset& oFilas);

struct TOpcionesDiario {
    QDate dDesde, dHasta;
    QString cDiario = QStringLiteral("1");
    bool lSubAsiento = false;   // "Subtotal por asiento"
    bool lSubFecha = false;     // "Subtotal por fecha"
    bool lSaltoFecha = false;   // "Salto de página entre fechas" (only with the date subtotal)
    bool lNumAsiento = false;   // "Incluir columna de nº de asiento"
    bool lColores = true;       // "Mostrar colores de apuntes"
    int nTipo = 1;
    int nPagina = 1;
};

// One journal's book over the rows of ListadoDiario (ASIENTO, DIARIO, FECHA,
// CUENTA, CONCEPTO, TIPO, IMPORTE, DOCUM, NOMCTA, COLOR); made even without rows.
std::unique_ptr<TReport> ListadoLibroDiario(const TOpcionesDiario& o, const vsql::AbstractDataset& oFilas);
// The journals "Todos" prints, in this order.
QStringList DiariosEnOrden();
// The first page of the next book listing after one that ended on nUltima:
// on a printer that prints both sides, always a front (odd) page.
int SiguientePaginaLibro(int nUltima, bool lDuplex);
// An amount of the spreadsheet's own rows: two decimals, a decimal comma and
// no thousands separator ("1234,50").
QString ImporteHoja(double n);
