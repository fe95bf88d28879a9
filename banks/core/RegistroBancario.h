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
    REFER1, REFER2, CONCEPTO1, CONCEPTO2, DIARIO, CTACONTABCO, AUTO, ESTADO, OBJ, MSGERROR, NUM_CAMPOS
};

// States of a movement on the import page.
enum Estado { SIN_BUSCAR = 0, SIN_ASIGNACION = 1, REQUIERE_CORRECCION = 2, CORRECTO = 3 };

// The 21-field structure. OBJ holds the page's handle of the document built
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
    QString cRefer2;
    QString cConcepto1;                        // lines, each ending in CR LF
    QString cConcepto2;
    QString cDiario;
    QString cCtaContaBco;

    // The balance after the movement, in cents.
    qint64 SaldoDespues() const { return nSdoInicial + (cEntSal == QLatin1String("S") ? -nImporte : nImporte); }
    // The 21 values in the record's order (AUTO empty, ESTADO 0, OBJ 0, MSGERROR empty).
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
