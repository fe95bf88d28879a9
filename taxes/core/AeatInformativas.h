#pragma once
// The informative returns as the agency's record files: the 347 (operations
// with third parties), the 349 (intra-community operations), the 190
// (withholdings paid) and the 340 (book register). Each file is a header
// record and one detail record per row, 500 characters each, back to back
// with no line ends, in ISO-8859-1.
//
// The texts are built from the data services' datasets and either come out
// whole or not at all: a record that cannot be produced (a figure too big
// for its zone) stops the file and names the third party, since a header
// whose counts and totals disagree with its records is a wrong return.
//
//   if (Aeat347Fichero(2024, QStringLiteral("T"), cRuta)) ...   // told to the user either way

#include "taxes/core/TAeatRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace vsql {
class MemDataset;
}

// What every header says of the company presenting the return.
struct TAeatDeclarante {
    QString cNif;
    QString cNombre;
    QString cTelefono;
    QString cContacto;
    QString cEmail;
    // The open company's settings.
    static TAeatDeclarante DeLaEmpresa();
};

class TAeatRec347_1 : public TAeatRecord {
public:
    TAeatRec347_1();
};
class TAeatRec347_2 : public TAeatRecord {
public:
    TAeatRec347_2();
};
class TAeatRec349_1 : public TAeatRecord {
public:
    TAeatRec349_1();
};
class TAeatRec349_2 : public TAeatRecord {
public:
    TAeatRec349_2();
};
// The 349's rectification of an earlier return: the operator as in the
// detail record, then the year and period rectified (147-152), the new
// base (153-165) and the base declared then (166-178).
class TAeatRec349_2R : public TAeatRecord {
public:
    TAeatRec349_2R();
};
class TAeatRec190_1 : public TAeatRecord {
public:
    TAeatRec190_1();
};
class TAeatRec190_2 : public TAeatRecord {
public:
    TAeatRec190_2();
};
class TAeatRec340_1 : public TAeatRecord {
public:
    TAeatRec340_1();
};
// Its members of group "E" serve the issued books, those of group "R" the
// received ones; both share positions 236 to 500.
class TAeatRec340_2 : public TAeatRecord {
public:
    TAeatRec340_2();
};

// The periods of the 349 and of the log of altered entries, as the lists
// show them ("01 - Enero" ... "0A - Periodicidad anual"); the code is the
// first two characters.
const QStringList& AeatPeriodos();
// The months alone ("01 - Enero" ... "12 - Diciembre").
QStringList AeatMeses();
// Position (from 1) of a period code in that list; 0 when it is none.
int AeatPosicionPeriodo(const QString& cCodigo);
// The code of the last quarter closed on dHoy within the year nAnio: "4T"
// for a past year; for the current one the quarter before today's ("1T"
// while the first is still running, and for a later year).
QString AeatPeriodoCerrado(const QDate& dHoy, int nAnio);

// "T" for an electronic presentation, "C" for a DVD.
QString AeatSoporte(const QString& cTexto);

// The texts of the files. Empty with the reason in cError when a record
// cannot be produced (cError names the party and the member).
QString Aeat347Texto(const vsql::MemDataset& oDs, int nAnio, const QString& cSoporte, const TAeatDeclarante& oDecl,
                     QString& cError);
// pRect: the rectifications (Aeat349Rectificaciones); cSoporte as for the
// other returns ("T" unless a DVD was chosen).
QString Aeat349Texto(const vsql::MemDataset& oDs, int nAnio, const QString& cPeriodo, int nPresentacion,
                     const TAeatDeclarante& oDecl, QString& cError, const vsql::MemDataset* pRect = nullptr,
                     const QString& cSoporte = QStringLiteral("T"));
// The 190 takes only its own keys: the rows without one are left out and
// named in *pSinClave. Empty with cError empty when no row is left.
QString Aeat190Texto(const vsql::MemDataset& oDetalle, int nAnio, const QString& cSoporte, const TAeatDeclarante& oDecl,
                     QString& cError, QStringList* pSinClave = nullptr);
QString Aeat340Texto(const vsql::MemDataset& oDs, int nAnio, int nMes, const QString& cSoporte, int nPresentacion,
                     const TAeatDeclarante& oDecl, QString& cError);

// The tax-id check of the 349's rows, one CR LF-ended message per fault;
// empty when every row can go. The year decides the United Kingdom: GB
// before 2021, Northern Ireland (XI) from then on.
QString Aeat349Errores(const vsql::MemDataset& oDs, int nAnio);
// The country code the agency reads ("GR" is written "EL").
QString Aeat349Pais(const QString& cPais);
// The code of the period holding that date, in the periodicity of the
// return's period (a month, a quarter or "0A").
QString Aeat349PeriodoDe(const QDate& dFecha, const QString& cPeriodo);
// The rectifications of earlier returns that the credit notes of the
// period make: one row per book, party, operation key, year and period
// rectified with EJERCICIO, PERIODO, BASEANTERIOR (the last figure declared
// for it: what that return declared after every later rectification of it
// before this period) and BASERECTIFICADA (that base with this period's
// credit notes taken off), besides the party's TIPO, SUJETO, NOMBRE, CIF,
// CIFPAIS, ASIENTO and CLAVE. nullptr after a reported failure.
std::shared_ptr<vsql::MemDataset> Aeat349Rectificaciones(int nAnio, const QString& cPeriodo);

// The whole processes: read the books, check, write the file at cFichero
// and tell the user the outcome. True when the file was written.
bool Aeat347Fichero(int nAnio, const QString& cSoporte, const QString& cFichero);
bool Aeat349Fichero(int nAnio, const QString& cPeriodo, int nPresentacion, const QString& cFichero,
                    const QString& cSoporte = QStringLiteral("T"));
bool Aeat190Fichero(int nAnio, const QString& cSoporte, const QString& cFichero);
bool Aeat340Fichero(int nAnio, int nMes, const QString& cSoporte, int nPresentacion, const QString& cFichero);
