#pragma once
// The bank movement record: what both statement readers produce and what the
// import page, the rules and their scripts work on. Amounts travel in whole
// cents inside the readers; the page's dataset holds them as two-decimal
// numbers made from those cents, so no binary fraction creeps in.

#include "platform/sql/MemDataset.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace bancos {

// Fields of the record, in their fixed order.
enum Campo {
    ENTIDAD = 0, OFICINA, CUENTA, FECHAOP, FECHAVAL, CPTOCOMUN, CPTOPROPIO, ENTSAL, IMPORTE, SDOINICIAL, DOCUM,
    REFER1, REFER2, CONCEPTO1, CONCEPTO2, DIARIO, CTACONTABCO, AUTO, ESTADO, OBJ, MSGERROR,
    // Reference 1 as the bank wrote it: Norma 43 allows letters there, which
    // the number REFER1 cannot hold. Last, so the fields before keep their places.
    REFER1TXT, NUM_CAMPOS
};

// States of a movement on the import page.
enum Estado { SIN_BUSCAR = 0, SIN_ASIGNACION = 1, REQUIERE_CORRECCION = 2, CORRECTO = 3 };

// The record's structure. OBJ holds the page's handle of the document built
// for the movement (0: none); AUTO keeps the whole alias of the rule.
QList<vsql::MemField> EstructuraRegistro();

} // namespace bancos

struct TMovBanco {
    QString cEntidad;
    QString cOficina;
    QString cCuenta;
    QDate dFechaOp;
    QDate dFechaVal;
    QString cCptoComun;
    QString cCptoPropio;
    QString cEntSal = QStringLiteral("E");   // "E" money in, "S" money out
    qint64 nImporte = 0;                       // cents, always positive
    qint64 nSdoInicial = 0;                    // cents: the file's balance before it
    qint64 nDocum = 0;
    qint64 nRefer1 = 0;
    QString cRefer1;                           // its text, letters included
    QString cRefer2;
    QString cConcepto1;                        // lines, each ending in CR LF
    QString cConcepto2;
    QString cDiario;
    QString cCtaContaBco;

    // The balance after the movement, in cents.
    qint64 SaldoDespues() const { return nSdoInicial + (cEntSal == QLatin1String("S") ? -nImporte : nImporte); }
    // Reference 1 as the user reads it: the number, or the bank's text when
    // that is not a number.
    QString Referencia1() const { return nRefer1 || cRefer1.isEmpty() ? QString::number(nRefer1) : cRefer1; }
    // The values in the record's order (AUTO empty, ESTADO 0, OBJ 0, MSGERROR empty).
    QVariantList Fila() const;
    // The movement of a row of a dataset with the record's structure.
    static TMovBanco DeFila(const vsql::AbstractDataset& oDs, int nRow);
};

// Six digits YYMMDD as a date whose century is that of the company's year
// (nPeriodo; 0 takes the open company's, or this year's without one). Text
// that is not six digits forming a date gives an empty date.
QDate BCOTODATE(const QString& cTexto, int nPeriodo = 0);
// Digits with two implied decimals ("00000000000045" -> 0.45).
double BCOTODECIMAL(const QString& cTexto);
