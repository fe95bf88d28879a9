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
QString Aeat349Texto(const vsql::MemDataset& oDs, int nAnio, const QString& cPeriodo, int nPresentacion,
                     const TAeatDeclarante& oDecl, QString& cError);
QString Aeat190Texto(const vsql::MemDataset& oDetalle, int nAnio, const QString& cSoporte, const TAeatDeclarante& oDecl,
                     QString& cError);
QString Aeat340Texto(const vsql::MemDataset& oDs, int nAnio, int nMes, const QString& cSoporte, int nPresentacion,
                     const TAeatDeclarante& oDecl, QString& cError);

// The tax-id check of the 349's rows, one CR LF-ended message per fault;
// empty when every row can go. The year decides the United Kingdom: GB
// before 2021, Northern Ireland (XI) from then on.
QString Aeat349Errores(const vsql::MemDataset& oDs, int nAnio);
// The country code the agency reads ("GR" is written "EL").
QString Aeat349Pais(const QString& cPais);

// The whole processes: read the books, check, write the file at cFichero
// and tell the user the outcome. True when the file was written.
bool Aeat347Fichero(int nAnio, const QString& cSoporte, const QString& cFichero);
bool Aeat349Fichero(int nAnio, const QString& cPeriodo, int nPresentacion, const QString& cFichero);
bool Aeat190Fichero(int nAnio, const QString& cSoporte, const QString& cFichero);
bool Aeat340Fichero(int nAnio, int nMes, const QString& cSoporte, int nPresentacion, const QString& cFichero);
